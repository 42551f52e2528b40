#include "server/DemoDataParts.h"

#include "core/BusinessCodes.h"

#include <QHash>

// Visits and bills: the players of a day with their charges, post-paid bills at the lounge
// and the shade house, settlement bills, payments and card approvals. Today's first teams for
// the demo, whole days of them for the volume history.

namespace server::demo {

namespace {

struct Tender
{
    QString payCode;
    qint64 amount = 0;
    QString remarks;
    bool card = false;      // a card approved at the terminal: `approval` stands for it
    CashierCard approval;
};

// A card number that the prefix table analyses back to `pick` (a number drawn for a short
// prefix must not fall under a longer one).
QString cardNumberFor(Rng &rng, const QList<CardPick> &picks, const CardPick &pick)
{
    QString no;
    for (int attempt = 0; attempt < 20; ++attempt) {
        no = pick.prefix + rng.digits(pick.length - int(pick.prefix.size()));
        for (const CardPick &p : picks) {
            if (no.startsWith(p.prefix) && no.size() == p.length) {
                if (p.prefix == pick.prefix && p.acquirer == pick.acquirer)
                    return no;
                break;
            }
        }
    }
    return no;
}

// What the terminal answers for a card: the stored number is whole (the display form masks
// it).
CashierCard drawCard(Rng &rng, const QList<CardPick> &picks, qint64 amount)
{
    const CardPick &c = rng.pick(picks);
    CashierCard card;
    card.cardNo = cardNumberFor(rng, picks, c);
    card.validThru = pad(rng.range(26, 31), 2) + pad(rng.range(1, 12), 2);
    card.halbuMonth = amount >= 500000 && rng.chance(30) ? QStringLiteral("3")
                                                         : QStringLiteral("0");
    card.agreeNo = rng.digits(8);
    card.companyCode = c.acquirer;
    card.companyName = c.acquirerName;
    card.issueCode = c.issuer;
    card.issueName = c.issuerName;
    card.joinNo = c.joinNo;
    return card;
}

// How a bill amount is paid: cards (one or two), cash, another company's certificate with a
// card for the rest, or credit.
QList<Tender> planTenders(Rng &rng, const QList<CardPick> &picks, qint64 amount)
{
    QList<Tender> tenders;
    if (amount <= 0)
        return tenders;
    const int r = rng.range(0, 99);
    if (r < 60) {
        tenders.append({biz::kPayCard, amount, {}, true, {}});
    } else if (r < 70) {
        const qint64 first = (amount / 2 / 1000) * 1000;
        tenders.append({biz::kPayCard, first, {}, true, {}});
        tenders.append({biz::kPayCard, amount - first, {}, true, {}});
    } else if (r < 92) {
        tenders.append({biz::kPayCash, amount, {}, false, {}});
    } else if (r < 96) {
        const qint64 cert = qMin<qint64>(amount, 100000);
        tenders.append({biz::kPayGiftCertificate, cert, QStringLiteral("GT1") + rng.digits(7),
                        false, {}});
        if (amount > cert)
            tenders.append({biz::kPayCard, amount - cert, {}, true, {}});
    } else {
        tenders.append({biz::kPayCredit, amount, {}, false, {}});
    }
    for (Tender &t : tenders) {
        if (t.card)
            t.approval = drawCard(rng, picks, t.amount);
    }
    return tenders;
}

// Splits a bill amount into tenders and writes them on the paying visit.
void payBill(Writers &w, Rng &rng, const QList<CardPick> &picks, const QString &date,
             const Visit &payer, qint64 amount, int payNo, const QString &unit,
             const QString &stamp)
{
    w.billNumbers.add({date, biz::kBillSettlement, num(payNo), payer.locker, num(payer.seq),
                       unit});
    const QString billNo = payer.locker + num(payer.seq) + biz::kBillSettlement;
    int paySeq = 0;
    int line = 0;
    for (const Tender &t : planTenders(rng, picks, amount)) {
        w.payments.add({date, payer.locker, num(payer.seq), num(++line), t.payCode,
                        num(t.amount), num(payNo), t.remarks, payer.memberNo, payer.name,
                        kDemoEmpNo, kSeedIp, stamp});
        if (!t.card)
            continue;
        const CashierCard &c = t.approval;
        w.cards.add({date, biz::kFrontUpjang, biz::kFrontPos, billNo, num(++paySeq),
                     QStringLiteral("Y"), QStringLiteral("Y"), num(t.amount), c.cardNo,
                     c.validThru, c.halbuMonth, c.agreeNo, QString(), c.companyCode,
                     c.companyName, c.issueCode, c.issueName, c.joinNo, date, QStringLiteral("Y"),
                     QString()});
    }
}

// The team paid at the cashier's through the posting procedures: one bill, the tenders drawn
// as payBill draws them.
void settleTeam(db::Database &db, Rng &rng, const QList<CardPick> &picks, const QString &date,
                const Team &team)
{
    CashierTeam bill;
    bill.course = team.course;
    bill.time = hhmm(team.tee);
    qint64 total = 0;
    for (const Visit &v : team.visits) {
        CashierLine l;
        l.locker = v.locker;
        l.seq = v.seq;
        l.name = v.name;
        l.memberNo = v.memberNo;
        l.green = v.green;
        l.cart = v.cart;
        l.rent = v.rent;
        l.lounge = v.lounge;
        l.shade = v.shade;
        bill.lines.append(l);
        total += v.total();
    }
    for (const Tender &t : planTenders(rng, picks, total))
        bill.tenders.append({t.payCode, t.amount, t.remarks, t.approval});
    DemoCashier cashier(db, date, kDemoEmpNo, kSeedIp);
    cashier.settle(bill);
}

// Hands out locker keys for one day: women "001"-"100", men "101"-"352", spare keys from
// "400" for both once a range is full. A key comes back when its player has left.
class LockerPool
{
public:
    explicit LockerPool(Rng &rng) : m_rng(rng) {}

    // Returns the locker and sets its sequence of the day.
    QString take(bool female, int from, int until, int *seq)
    {
        const int lo = female ? 1 : 101;
        const int hi = female ? 100 : 352;
        for (int attempt = 0; attempt < 40; ++attempt) {
            const int n = m_rng.range(lo, hi);
            if (tryTake(n, from, until, seq))
                return pad(n, 3);
        }
        for (int n = lo; n <= hi; ++n) {
            if (tryTake(n, from, until, seq))
                return pad(n, 3);
        }
        for (int n = 400; n < 1000; ++n) {
            if (tryTake(n, from, until, seq))
                return pad(n, 3);
        }
        throw db::DbError(QStringLiteral("demo data: no locker left"));
    }

private:
    bool tryTake(int n, int from, int until, int *seq)
    {
        if (m_busyUntil.value(n, -1) >= from)
            return false;
        m_busyUntil.insert(n, until);
        const int s = m_seq.value(n, 0) + 1;
        m_seq.insert(n, s);
        *seq = s;
        return true;
    }

    Rng &m_rng;
    QHash<int, int> m_busyUntil;
    QHash<int, int> m_seq;
};

// The green fee and its taxes under the tax rule of its charge kind, split as every posting
// of a green-fee row splits it (greenFeeBreakdown); the rules are read once per kind.
class GreenFeeTaxes
{
public:
    explicit GreenFeeTaxes(db::Database &db) : m_db(db) {}

    TaxBreakdown operator()(const QString &charge, qint64 greenFee)
    {
        auto it = m_rules.constFind(charge);
        if (it == m_rules.constEnd())
            it = m_rules.insert(charge, taxRuleFor(m_db, kMenuGreenFee, charge));
        return breakdownCharge(*it, greenFee);
    }

private:
    db::Database &m_db;
    QHash<QString, TaxRule> m_rules;
};

// Builds the players of a team: members bring their charge kind, their guests pay the
// member-companion fee, other teams pay the normal or early-bird fee.
// A given lead (the reservation's guest) plays first.
void fillTeam(Team &team, Rng &rng, GreenFeeTaxes &greenFeeTaxes,
              const QList<MemberRef> &members, int players, bool weekend, int &rentalCount,
              const MemberRef *lead = nullptr)
{
    const bool memberTeam = lead ? !lead->no.isEmpty()
                                 : !members.isEmpty() && rng.chance(35);
    for (int i = 0; i < players; ++i) {
        Visit v;
        v.comeSeq = i + 1;
        if (i == 0 && lead) {
            v.name = lead->name;
            v.memberNo = lead->no;
            v.charge = lead->charge;
            v.female = lead->female;
        } else if (memberTeam && (i == 0 || rng.chance(30))) {
            const MemberRef &m = rng.pick(members);
            v.name = m.name;
            v.memberNo = m.no;
            v.charge = m.charge;
            v.female = m.female;
        } else {
            v.female = rng.chance(22);
            v.name = personName(rng, v.female);
            if (team.rsvGubun == QLatin1String("03"))
                v.charge = QStringLiteral("30");   // group fee
            else if (memberTeam)
                v.charge = QStringLiteral("95");
            else if (team.tee < 7 * 60)
                v.charge = QStringLiteral("88");
            else
                v.charge = QStringLiteral("99");
        }
        v.green = greenFeeTaxes(v.charge, greenFeeFor(v.charge, weekend));
        if (rng.chance(12)) {
            const Rental &r = kRentals[rentalCount++ % std::size(kRentals)];
            v.rent = r.amount;
            v.rentMenu = QString::fromUtf16(r.code);
        }
        team.visits.append(v);
    }
    // The cart fee is the team's, shared out; the first player takes the remainder.
    const qint64 share = kCartFeePerTeam / players;
    for (int i = 0; i < players; ++i)
        team.visits[i].cart = share + (i == 0 ? kCartFeePerTeam - share * players : 0);
}

} // namespace

namespace {

// The starter's side of today: the caddies' attendance, and the caddy and cart slots of the
// teams in (`teams` in tee-time order, the settled ones first). Each stage of a team's day is
// there: settled (finished, its caddy and cart still on its slots), out on the course (the
// first unsettled team: assigned, its tee time the earliest), assigned, slots made but nobody
// assigned yet, and waiting (checked in, no slots: the later teams).
void seedTodayCourseOperations(db::Database &db, const QString &date,
                               const QList<QPair<Team, bool>> &teams, const QString &stamp)
{
    const QHash<QString, QString> dayParam{{QStringLiteral("D"), date}};
    // Attendance: most caddies at work, some off, late, absent or sick.
    QStringList atWork;
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM HE020MS WHERE WORK_DATE = :D"), dayParam)
            .startsWith(QLatin1Char('0'))) {
        QStringList employed;
        db::Query q(db);
        q.setSql(QStringLiteral("SELECT CADY_NO FROM HE010MS WHERE JAEJIK_GUBUN = 'C' "
                                "ORDER BY CADY_NO"));
        q.open();
        while (q.next())
            employed.append(q.value(0));
        q.close();
        Inserter attendance(db, QStringLiteral("HE020MS"),
                            {QStringLiteral("WORK_DATE"), QStringLiteral("CADY_NO"),
                             QStringLiteral("WORK_GUBUN"), QStringLiteral("REMARK"),
                             QStringLiteral("U_EMP_NO"), QStringLiteral("U_IP"),
                             QStringLiteral("U_DATE")});
        for (int i = 0; i < employed.size(); ++i) {
            // 01 at work, 02 day off, 03 absent, 04 late, 06 sick.
            QString kind = QStringLiteral("01");
            QString remark;
            if (i % 9 == 4) {
                kind = QStringLiteral("02");
            } else if (i == 7) {
                kind = QStringLiteral("03");
                remark = QStringLiteral("연락 두절");
            } else if (i == 11) {
                kind = QStringLiteral("04");
                remark = QStringLiteral("08:10 출근");
            } else if (i == 16) {
                kind = QStringLiteral("06");
                remark = QStringLiteral("진단서 제출 예정");
            }
            attendance.add({date, employed.at(i), kind, remark, kSeedEmp, kSeedIp, stamp});
            if (kind == QLatin1String("01") || kind == QLatin1String("04"))
                atWork.append(employed.at(i));
        }
    }
    QStringList running;
    {
        db::Query q(db);
        q.setSql(QStringLiteral("SELECT CART_NO FROM HG010MS WHERE RUN_YN = 'Y' ORDER BY CART_NO"));
        q.open();
        while (q.next())
            running.append(q.value(0));
    }
    auto nameOf = [&db](const QString &sql, const QString &no) {
        return db.scalar(sql, {{QStringLiteral("N"), no}});
    };
    const qint64 caddyFee = 150000;
    int caddy = 0, cart = 0, unsettled = 0;
    for (const auto &entry : teams) {
        const Team &team = entry.first;
        const bool settled = entry.second;
        // Stages of the unsettled teams in tee-time order: out, assigned, slots, then waiting.
        const int stage = settled ? 0 : ++unsettled;
        if (stage >= 4)
            continue;   // waiting: the desk has not made the slots yet
        const bool assigned = stage <= 2;
        QString cadyNo, cadyName, cartNo, cartName;
        if (assigned && caddy < atWork.size()) {
            cadyNo = atWork.at(caddy++);
            cadyName = nameOf(QStringLiteral("SELECT CADY_NAME FROM HE010MS WHERE CADY_NO = :N"),
                              cadyNo);
        }
        if (assigned && cart < running.size()) {
            cartNo = running.at(cart++);
            cartName = nameOf(QStringLiteral("SELECT CART_NAME FROM HG010MS WHERE CART_NO = :N"),
                              cartNo);
        }
        QHash<QString, QString> slot{
            {QStringLiteral("D"), date},
            {QStringLiteral("C"), team.course},
            {QStringLiteral("T"), hhmm(team.tee)},
            {QStringLiteral("E"), kSeedEmp},
            {QStringLiteral("IP"), kSeedIp},
            {QStringLiteral("S"), stamp},
        };
        QHash<QString, QString> caddySlot = slot;
        caddySlot.insert(QStringLiteral("N"), cadyNo);
        caddySlot.insert(QStringLiteral("M"), cadyName);
        caddySlot.insert(QStringLiteral("A"), num(caddyFee));
        slot.insert(QStringLiteral("N"), cartNo);
        slot.insert(QStringLiteral("M"), cartName);
        // Unassigned slots hold no number (NULL), as the starter's board reads them.
        db.exec(QStringLiteral("INSERT INTO HA011MS (POST_DATE, POST_COURSE, POST_TIME, SEQ_NO, "
                               "CADY_NO, CADY_NAME, CADY_AMT, U_EMP_NO, U_IP, U_DATE) VALUES "
                               "(:D, :C, :T, '01', NULLIF(:N, ''), NULLIF(:M, ''), :A, :E, "
                               ":IP, :S)"),
                caddySlot);
        db.exec(QStringLiteral("INSERT INTO HA012MS (POST_DATE, POST_COURSE, POST_TIME, SEQ_NO, "
                               "CART_NO, CART_NAME, U_EMP_NO, U_IP, U_DATE) VALUES "
                               "(:D, :C, :T, '01', NULLIF(:N, ''), NULLIF(:M, ''), :E, :IP, "
                               ":S)"),
                slot);
    }
}

} // namespace

// Today's players already in: four teams on the IN course from 06:00, the first settled.
void seedTodayVisits(db::Database &db, Writers &w, Rng &rng, const QDate &today,
                     const QList<MemberRef> &members, const QList<CardPick> &picks)
{
    const QString date = ymd(today);
    const bool weekend = today.dayOfWeek() >= 6;
    // The reservations of the first four IN tee times (made by seedDemoDay).
    db::Query q(db);
    q.setSql(QStringLiteral("SELECT RSV_NO, COURSE_CODE, COME_TIME, RSV_GUBUN, MEMBER_NO, "
                            "GUEST_NAME, CHARGE_GUBUN, PERSON_CNT FROM CA020MS "
                            "WHERE COME_DATE = :D AND STATUS_CODE IN (SELECT DETAIL "
                            "FROM ZX010MS WHERE HEAD = 'C0103' AND ITEM7 = 'Y') "
                            "ORDER BY COME_TIME, COURSE_CODE"));
    q.bind(QStringLiteral("D"), date);
    q.open();
    QList<Team> teams;
    QList<MemberRef> leads;
    QList<int> sizes;
    int inTeams = 0;
    while (q.next()) {
        Team t;
        t.course = q.value(1);
        const bool isWalkIn = q.value(3) == QLatin1String("10");
        if (!isWalkIn && (t.course != QLatin1String("IC") || inTeams >= 4))
            continue;
        if (!isWalkIn)
            ++inTeams;
        const QString time = q.value(2);
        t.tee = time.left(2).toInt() * 60 + time.mid(2, 2).toInt();
        t.rsvNo = q.value(0);
        t.rsvGubun = q.value(3);
        MemberRef lead{q.value(4), q.value(5), q.value(6), looksFemale(q.value(5))};
        if (t.rsvGubun == QLatin1String("03")) {
            t.eventNo = q.value(4);
            lead.no.clear();
            lead.name = personName(rng, false);
            lead.charge = QStringLiteral("30");
        }
        if (lead.charge.isEmpty())
            lead.charge = QStringLiteral("99");
        teams.append(t);
        leads.append(lead);
        sizes.append(qBound(2, q.value(7).toInt(), 4));
    }
    q.close();

    // A fresh pool for the day; the lockers that are out of order are passed over.
    Rng lockerRng(4242);
    LockerPool pool(lockerRng);
    GreenFeeTaxes greenFeeTaxes(db);
    int rentalCount = 0;
    int billSeq = 0;
    const QString stamp = date + QStringLiteral("060000");
    QList<QPair<Team, bool>> courseTeams;
    for (int i = 0; i < teams.size(); ++i) {
        Team &team = teams[i];
        fillTeam(team, rng, greenFeeTaxes, members, sizes.at(i), weekend, rentalCount,
                 &leads.at(i));
        const bool paid = i == 0;
        for (Visit &v : team.visits) {
            do {
                v.locker = pool.take(v.female, team.tee - 50, 24 * 60, &v.seq);
            } while (outOfOrderLockers().contains(v.locker.toInt())
                     || heldLockers().contains(v.locker.toInt()));
            v.checkin = team.tee - rng.range(25, 50);
            v.checkout = paid ? team.tee + 290 : 0;
        }
        // The team pays on its first player's locker.
        for (Visit &v : team.visits) {
            v.jibulLocker = team.visits.first().locker;
            v.jibulSeq = team.visits.first().seq;
        }
        if (paid)
            team.visits[1].lounge = 48000;
        for (const Visit &v : team.visits) {
            w.addVisit(date, team, v, paid, stamp);
            w.addCharges(date, team, v, paid);
            w.addPostPaid(date, v, billSeq);
        }
        // The team record behind the check-in's team panel: one caddy and the one cart
        // whose fee the players share, so that a save at the desk keeps that charge.
        db.exec(QStringLiteral("INSERT INTO HA016MS (SALE_DATE, COME_COURSE, COME_TIME, "
                               "CADY_CNT, CART_CNT, CART_DC_RATE, U_EMP_NO, U_IP, U_DATE) "
                               "VALUES (:D, :C, :T, 1, 1, 0, 'SYS', '127.0.0.1', :S)"),
                {{QStringLiteral("D"), date},
                 {QStringLiteral("C"), team.course},
                 {QStringLiteral("T"), QStringLiteral("%1%2")
                                           .arg(team.tee / 60, 2, 10, QLatin1Char('0'))
                                           .arg(team.tee % 60, 2, 10, QLatin1Char('0'))},
                 {QStringLiteral("S"), stamp}});
        courseTeams.append({team, paid});
        if (paid) {
            settleTeam(db, rng, picks, date, team);
        } else {
            for (const Visit &v : team.visits) {
                db.exec(QStringLiteral("UPDATE HA200MS SET LOCKER_STAT = 'I', U_EMP_NO = 'SYS', "
                                       "U_IP = :IP, U_DATE = :D WHERE LOCKER_NO = :L"),
                        {{QStringLiteral("IP"), kSeedIp}, {QStringLiteral("D"), stamp},
                         {QStringLiteral("L"), v.locker}});
            }
        }
    }
    // The settled team first, then the others by tee time.
    std::stable_sort(courseTeams.begin(), courseTeams.end(), [](const auto &a, const auto &b) {
        if (a.second != b.second)
            return a.second;
        return a.first.tee < b.first.tee;
    });
    seedTodayCourseOperations(db, date, courseTeams, stamp);
}

void seedTodayPostPaid(db::Database &db, const QDate &today)
{
    const QString date = ymd(today);
    const QHash<QString, QString> dayParam{{QStringLiteral("D"), date}};
    if (!db.scalar(QStringLiteral("SELECT COUNT(*) FROM HA030MS WHERE SALE_DATE = :D "
                                  "AND TEMP_LOCKER_NO = '999'"), dayParam)
             .startsWith(QLatin1Char('0')))
        return;
    Rng rng(quint32(today.toJulianDay()) ^ 0x2002u);

    // The sales items of each place; a price of 0 is the open-price item.
    struct Item
    {
        QString code;
        qint64 price = 0;
    };
    QHash<QString, QList<Item>> items;
    QHash<QString, QString> openItem;
    {
        db::Query q(db);
        q.setSql(QStringLiteral("SELECT UPJANG_CODE, MENU_CODE, UNIT_AMT FROM JB010MS "
                                "WHERE UPJANG_CODE IN ('2002', '2003', '2004', '2005') "
                                "ORDER BY UPJANG_CODE, UNIT_AMT DESC, MENU_CODE"));
        q.open();
        while (q.next()) {
            const qint64 price = q.value(2).toLongLong();
            if (price > 0)
                items[q.value(0)].append({q.value(1), price});
            else
                openItem.insert(q.value(0), q.value(1));
        }
    }
    const QString stamp = date + QStringLiteral("113000");
    Inserter lines(db, QStringLiteral("IA010MS"),
                   {QStringLiteral("SALE_DATE"), QStringLiteral("UPJANG_CODE"),
                    QStringLiteral("POS_NO"), QStringLiteral("BILL_NO"),
                    QStringLiteral("BILL_SEQ"), QStringLiteral("SALE_YN"),
                    QStringLiteral("MENU_CODE"), QStringLiteral("UNIT_AMT"),
                    QStringLiteral("SALE_QTY"), QStringLiteral("DC_RATE"),
                    QStringLiteral("DC_AMT"), QStringLiteral("SALE_AMT"),
                    QStringLiteral("NET_AMT"), QStringLiteral("VAT_AMT"),
                    QStringLiteral("COOK_METHOD"), QStringLiteral("U_EMP_NO"),
                    QStringLiteral("U_IP"), QStringLiteral("U_DATE")});
    Inserter tenders(db, QStringLiteral("IA020MS"),
                     {QStringLiteral("SALE_DATE"), QStringLiteral("UPJANG_CODE"),
                      QStringLiteral("POS_NO"), QStringLiteral("BILL_NO"),
                      QStringLiteral("PAY_SEQ"), QStringLiteral("PAY_CODE"),
                      QStringLiteral("SALE_AMT"), QStringLiteral("REMARKS"),
                      QStringLiteral("U_EMP_NO"), QStringLiteral("U_IP"),
                      QStringLiteral("U_DATE")});
    auto addLine = [&](const QString &upjang, const QString &pos, const QString &bill, int seq,
                       const QString &menu, qint64 unit, int qty) {
        const qint64 amount = unit * qty;
        const qint64 vat = (amount + 5) / 11;
        lines.add({date, upjang, pos, bill, num(seq), QStringLiteral("Y"), menu, num(unit),
                   num(qty), QStringLiteral("0"), QStringLiteral("0"), num(amount),
                   num(amount - vat), num(vat), QStringLiteral("N"), kSeedEmp, kSeedIp, stamp});
    };
    // Lines for a given amount: the dearest items that fit, the rest on the open-price item.
    auto linesFor = [&](const QString &upjang, const QString &pos, const QString &bill,
                        qint64 amount) {
        qint64 left = amount;
        int seq = 0;
        for (const Item &it : items.value(upjang)) {
            const int qty = int(qMin<qint64>(left / it.price, 4));
            if (qty > 0) {
                addLine(upjang, pos, bill, ++seq, it.code, it.price, qty);
                left -= it.price * qty;
            }
        }
        if (left > 0)
            addLine(upjang, pos, bill, ++seq, openItem.value(upjang), left, 1);
    };

    // The bills already on today's lockers get their POS lines.
    {
        db::Query q(db);
        q.setSql(QStringLiteral("SELECT H.UPJANG_CODE, H.POS_NO, H.BILL_NO, H.SALE_AMT "
                                "FROM HA030MS H WHERE H.SALE_DATE = :D AND NOT EXISTS "
                                "(SELECT 1 FROM IA010MS I WHERE I.SALE_DATE = H.SALE_DATE "
                                "AND I.UPJANG_CODE = H.UPJANG_CODE AND I.POS_NO = H.POS_NO "
                                "AND I.BILL_NO = H.BILL_NO) "
                                "ORDER BY H.UPJANG_CODE, H.POS_NO, H.BILL_NO"));
        q.bind(QStringLiteral("D"), date);
        q.open();
        QList<QStringList> bills;
        while (q.next())
            bills.append({q.value(0), q.value(1), q.value(2), q.value(3)});
        q.close();
        for (const QStringList &b : bills)
            linesFor(b.at(0), b.at(1), b.at(2), b.at(3).toLongLong());
    }

    // Today's open visits a bill can move to.
    QList<QStringList> open;   // locker, seq
    {
        db::Query q(db);
        q.setSql(QStringLiteral("SELECT LOCKER_NO, LOCKER_SEQ FROM HA010MS WHERE SALE_DATE = :D "
                                "AND PAY_YN = 'N' ORDER BY LOCKER_NO, LOCKER_SEQ"));
        q.bind(QStringLiteral("D"), date);
        q.open();
        while (q.next())
            open.append({q.value(0), q.value(1)});
    }

    // New bills at the lounge (POS 02) and the shade houses, entered on the temporary locker:
    // the first few are already given to a locker, the others wait for the desk.
    Inserter postPaid(db, QStringLiteral("HA030MS"),
                      {QStringLiteral("SALE_DATE"), QStringLiteral("UPJANG_CODE"),
                       QStringLiteral("POS_NO"), QStringLiteral("BILL_NO"),
                       QStringLiteral("SALE_YN"), QStringLiteral("SEQ_NO"),
                       QStringLiteral("UPJANG_NAME"), QStringLiteral("SALE_AMT"),
                       QStringLiteral("SAVE_GUBUN"), QStringLiteral("TEMP_LOCKER_NO"),
                       QStringLiteral("TEMP_LOCKER_SEQ"), QStringLiteral("DECI_LOCKER_NO"),
                       QStringLiteral("DECI_LOCKER_SEQ"), QStringLiteral("U_EMP_NO"),
                       QStringLiteral("U_IP"), QStringLiteral("U_DATE")});
    const struct { const char *upjang; const char16_t *name; const char *pos; } places[] = {
        {"2002", u"골프 라운지", "02"}, {"2003", u"그늘집 1T", "01"},
        {"2004", u"그늘집 5T", "01"}, {"2005", u"그늘집 15T", "01"},
    };
    const QString billBase = today.toString(QStringLiteral("MMdd"));
    for (int n = 0; n < 12; ++n) {
        const auto &p = places[n % 4];
        const QString upjang = QString::fromLatin1(p.upjang);
        const QString pos = QString::fromLatin1(p.pos);
        const QString bill = billBase + pad(9001 + n, 6);
        // The bill: one to three items, one to three of each.
        qint64 amount = 0;
        const QList<Item> &menu = items.value(upjang);
        if (menu.isEmpty())
            continue;
        const int count = rng.range(1, 3);
        int seq = 0;
        for (int i = 0; i < count; ++i) {
            const Item &it = menu.at((n + i) % menu.size());
            const int qty = rng.range(1, 3);
            addLine(upjang, pos, bill, ++seq, it.code, it.price, qty);
            amount += it.price * qty;
        }
        const bool moved = n < 4 && n < open.size();
        postPaid.add({date, upjang, pos, bill, QStringLiteral("Y"), QStringLiteral("1"),
                      QString::fromUtf16(p.name), num(amount), QStringLiteral("1"),
                      QStringLiteral("999"), QStringLiteral("1"),
                      moved ? open.at(n * 3 % open.size()).at(0) : QString(),
                      moved ? open.at(n * 3 % open.size()).at(1) : QString(), kSeedEmp,
                      kSeedIp, stamp});
        // Some bills were settled at the counter in cash and by card as well.
        if (n % 3 == 0) {
            const qint64 cash = qMin<qint64>(amount, 5000);
            tenders.add({date, upjang, pos, bill, QStringLiteral("1"), biz::kPayCash, num(cash),
                         QString(), kSeedEmp, kSeedIp, stamp});
            if (amount > cash)
                tenders.add({date, upjang, pos, bill, QStringLiteral("2"), biz::kPayCard,
                             num(amount - cash), QString(), kSeedEmp, kSeedIp, stamp});
        }
    }
}

qint64 seedVolumeDay(db::Database &db, const QDate &day, const VolumeContext &context)
{
    const QList<MemberRef> &members = context.members;
    const TeeCodes &codes = context.codes;
    const QList<CardPick> &picks = context.picks;
    const QList<int> &tees = context.tees;
    const QString date = ymd(day);
    Rng rng(quint32(day.toJulianDay()) * 2654435761u);
    const bool weekend = day.dayOfWeek() >= 6;
    db::Transaction tx(db);
    Writers w(db);
    LockerPool pool(rng);
    const QString stamp = ymd(day.addDays(-3)) + QStringLiteral("100000");
    const QString payStamp = date + QStringLiteral("150000");

    // About 400 players: choose the booked tee times, then the team sizes.
    int target = rng.range(weekend ? 400 : 360, weekend ? 440 : 410);
    GreenFeeTaxes greenFeeTaxes(db);
    int rsvSeq = 0, rentalCount = 0, postBill = 0, payNo = 0;
    for (int tee : tees) {
        for (const QString &course : {QStringLiteral("IC"), QStringLiteral("OC")}) {
            // Fill the sheet evenly so that the target is met by the last tee time.
            const int slotsLeft = int(tees.size()) * 2
                                  - (int(tees.indexOf(tee)) * 2
                                     + (course == QLatin1String("OC") ? 1 : 0));
            const int wantTeams = (target + 3) / 4;
            const bool booked = target > 0 && rng.range(1, slotsLeft) <= wantTeams + 1;
            w.teeSheet.add({date, course, hhmm(tee), booked ? codes.booked : codes.open,
                            buCode(tee)});
            if (!booked)
                continue;
            Team team;
            team.course = course;
            team.tee = tee;
            team.rsvNo = rsvNumber(day, ++rsvSeq);
            const int r = rng.range(0, 99);
            const int players = qMin(target, r < 72 ? 4 : (r < 92 ? 3 : 2));
            if (players <= 0)
                continue;
            target -= players;
            fillTeam(team, rng, greenFeeTaxes, members, players, weekend, rentalCount);
            for (Visit &v : team.visits) {
                v.checkin = tee - rng.range(20, 60);
                v.checkout = tee + rng.range(270, 320);
                v.locker = pool.take(v.female, v.checkin, v.checkout, &v.seq);
                if (rng.chance(18))
                    v.lounge = 1000 * rng.range(12, 90);
                if (rng.chance(12))
                    v.shade = 1000 * rng.range(5, 30);
            }
            const Visit &first = team.visits.first();
            w.addReservation(date, team, codes.booked, first.name, first.memberNo,
                             first.charge, players, first.name, mobile(rng), QString(),
                             stamp);
            const bool teamBill = rng.chance(65);
            for (Visit &v : team.visits) {
                v.jibulLocker = teamBill ? first.locker : v.locker;
                v.jibulSeq = teamBill ? first.seq : v.seq;
            }
            for (const Visit &v : team.visits) {
                w.addVisit(date, team, v, true, stamp);
                w.addCharges(date, team, v, true);
                w.addPostPaid(date, v, postBill);
            }
            if (teamBill) {
                ++payNo;
                qint64 total = 0;
                for (const Visit &v : team.visits) {
                    w.addBillLine(date, team, v, QStringLiteral("A"), payNo);
                    total += v.total();
                }
                payBill(w, rng, picks, date, first, total, payNo, QStringLiteral("A"),
                        payStamp);
            } else {
                for (const Visit &v : team.visits) {
                    w.addBillLine(date, team, v, QStringLiteral("B"), ++payNo);
                    payBill(w, rng, picks, date, v, v.total(), payNo, QStringLiteral("B"),
                            payStamp);
                }
            }
        }
    }
    w.dayStatus.add({date, QStringLiteral("Y"), kDemoEmpNo, date + QStringLiteral("213000")});
    tx.commit();
    return w.rows();
}

} // namespace server::demo
