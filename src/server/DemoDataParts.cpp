/*
 * Helpers shared by every area of the demo and volume seeding: fixed string formats for dates,
 * times and numbers, the seeded generator's digit strings, a reusable prepared INSERT, weighted
 * name pools, the green-fee table, and `Writers`, which bundles one `Inserter` per visit, charge,
 * bill, payment, card, reservation, tee-sheet, day-status and bill-number table. Callers build
 * `Team` and `Visit` values and pass them to the `Writers::add*` methods. Each method turns them
 * into a string list in the exact column order given in the constructor. All draws go through one
 * `Rng`, so the order of calls decides the generated data.
 */
#include "server/DemoDataParts.h"

#include "core/BusinessCodes.h"

// The helpers every area of the demo seeding uses: formats, the seeded generator, the
// inserter, names, fees, and the writers of visits, charges, bills and reservations.

namespace server::demo {

// Employee number that seedDemo counts in ZA010MS to decide whether the masters are already
// seeded.
const QString kDemoEmpNo = QStringLiteral("1001");
// Written with kSeedEmp into the U_IP and U_EMP_NO columns of the visit rows that addVisit writes.
const QString kSeedIp = QStringLiteral("127.0.0.1");
const QString kSeedEmp = QStringLiteral("SYS");
// Written by addReservation as both the inserting and the updating employee of each reservation.
const QString kReservationDesk = QStringLiteral("1005");

// Dates are stored and compared as eight-digit strings, e.g. 2024-06-01 gives "20240601"; seedDemo
// and seedVolume bind days in this form to test whether a day exists.
QString ymd(const QDate &d)
{
    return d.toString(QStringLiteral("yyyyMMdd"));
}

QString hhmm(int minutes)
{
    // Clamps to 00:00..23:59 first, so -5 gives "0000" and 2000 gives "2359"; 375 gives "0615".
    minutes = qBound(0, minutes, 23 * 60 + 59);
    return QStringLiteral("%1%2").arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString num(qint64 v)
{
    return QString::number(v);
}

QString pad(qint64 v, int width)
{
    // The width is a minimum with zero fill: pad(7, 4) gives "0007", but pad(12345, 4) gives
    // "12345" untruncated.
    return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0'));
}

QList<int> teeTimes()
{
    // From 360 in steps of 7 while not past 900: 78 times, the last 899 (14:59), so 15:00 itself
    // never appears.
    QList<int> out;
    for (int t = kFirstTee; t <= kLastTee; t += kTeeStep)
        out.append(t);
    return out;
}

QString buCode(int minutes)
{
    // Boundaries are exclusive upward: 599 gives "1", 600 gives "2", 779 gives "2", 780 and later
    // give "3".
    if (minutes < 10 * 60)
        return QStringLiteral("1");
    if (minutes < 13 * 60)
        return QStringLiteral("2");
    return QStringLiteral("3");
}

QString rsvNumber(const QDate &date, int seq)
{
    // The day's eight digits followed by the sequence padded to four, e.g. 2024-06-01 and 12 give
    // "202406010012"; a sequence above 9999 makes the number longer.
    return ymd(date) + pad(seq, 4);
}

QString Rng::digits(int n)
{
    QString s;
    s.reserve(n);
    // One draw per character, so leading zeros are possible and the result always has exactly n
    // characters; n of zero or less gives an empty string and no draws.
    for (int i = 0; i < n; ++i)
        s.append(QChar(u'0' + range(0, 9)));
    return s;
}

Inserter::Inserter(db::Database &db, const QString &table, const QStringList &columns)
    : m_query(db), m_columns(columns)
{
    // Each column becomes a named parameter of the same name, e.g. table T with A, B gives "INSERT
    // INTO T (A, B) VALUES (:A, :B)"; add binds by these names.
    QStringList params;
    for (const QString &c : columns)
        params.append(QLatin1Char(':') + c);
    m_query.setSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(table, columns.join(QStringLiteral(", ")),
                            params.join(QStringLiteral(", "))));
}

void Inserter::add(const QStringList &values)
{
    // Checked before any binding, so a short or long list writes nothing and throws; only the
    // count is checked, so values in the wrong order are still inserted in the wrong columns.
    if (values.size() != m_columns.size()) {
        throw db::DbError(QStringLiteral("demo data: %1 values for %2 columns (%3)")
                              .arg(values.size()).arg(m_columns.size())
                              .arg(m_columns.join(QLatin1Char(','))));
    }
    for (int i = 0; i < values.size(); ++i)
        m_query.bind(m_columns.at(i), values.at(i));
    m_query.exec();
    // Counted only after exec returns, so the total reflects executed inserts.
    ++m_rows;
}

// ---------------------------------------------------------------------------------------------
// Names

namespace {

const QList<QString> &familyNames()
{
    // Repeated by rough frequency so that 김, 이 and 박 dominate as they do.
    static const QList<QString> names = [] {
        QList<QString> out;
        const struct { const char16_t *name; int weight; } table[] = {
            {u"김", 21}, {u"이", 15}, {u"박", 8}, {u"최", 5}, {u"정", 5}, {u"강", 2}, {u"조", 2},
            {u"윤", 2}, {u"장", 2}, {u"임", 2}, {u"한", 1}, {u"오", 1}, {u"서", 1}, {u"신", 1},
            {u"권", 1}, {u"황", 1}, {u"안", 1}, {u"송", 1}, {u"류", 1}, {u"전", 1}, {u"홍", 1},
            {u"고", 1}, {u"문", 1}, {u"양", 1}, {u"손", 1}, {u"배", 1}, {u"백", 1}, {u"허", 1},
            {u"유", 1}, {u"남", 1}, {u"심", 1}, {u"노", 1},
        };
        for (const auto &e : table) {
            for (int i = 0; i < e.weight; ++i)
                out.append(QString::fromUtf16(e.name));
        }
        return out;
    }();
    return names;
}

const QList<QString> &maleNames()
{
    // Split once on first use; the same list object is returned on every call.
    static const QList<QString> names = splitNames(
        u"민준 서준 도윤 예준 시우 하준 주원 지호 지후 준우 성민 영수 영호 정훈 상철 성호 동현 재원 "
        u"현우 민수 진호 광수 병철 종민 태호 승현 재훈 상우 정민 기현 영철 경호 대현 준호 성진 "
        u"동욱 형준 창민 용준 석진 재석 태윤 우진 한결 건우 인호 상훈 종현 진우 명수");
    return names;
}

const QList<QString> &femaleNames()
{
    static const QList<QString> names = splitNames(
        u"서연 지우 서현 민서 하은 지민 수빈 영희 미경 은정 혜진 지영 수진 정희 미숙 경희 은영 "
        u"현주 선영 소연 유진 지현 나연 예은 수정 혜원 윤아 다은 미영 은주 정아 보람 연희 희정");
    return names;
}

} // namespace

QList<QString> splitNames(const char16_t *text)
{
    // Empty parts are skipped, so doubled spaces or a trailing space add no empty name.
    return QString::fromUtf16(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

bool looksFemale(const QString &name)
{
    // Drops the first character as the family name and looks up the rest, so only one-character
    // family names can match; an empty or one-character name gives false.
    return femaleNames().contains(name.mid(1));
}

QString personName(Rng &rng, bool female)
{
    // Two draws in a fixed order, family name first, which keeps the sequence reproducible for a
    // given seed.
    return rng.pick(familyNames()) + rng.pick(female ? femaleNames() : maleNames());
}

QString mobile(Rng &rng)
{
    // Always two draws of four digits each, e.g. "010-0382-7719".
    return QStringLiteral("010-%1-%2").arg(rng.digits(4), rng.digits(4));
}

// ---------------------------------------------------------------------------------------------
// Fees and sales items

qint64 greenFeeFor(const QString &charge, bool weekend)
{
    // Checks run in order: exact "00" to "03", then any code starting with '4', then "95" and
    // "88", and anything else, including an empty code, takes the last and highest fee; e.g.
    // ("03", true) gives 150000, ("41", false) gives 40000, ("99", false) gives 190000.
    if (charge == QLatin1String("00"))
        return 40000;
    if (charge == QLatin1String("01") || charge == QLatin1String("02"))
        return weekend ? 70000 : 60000;
    if (charge == QLatin1String("03"))
        return weekend ? 150000 : 80000;
    if (charge.startsWith(QLatin1Char('4')))
        return 40000;
    if (charge == QLatin1String("95"))
        return weekend ? 190000 : 150000;
    if (charge == QLatin1String("88"))
        return weekend ? 170000 : 130000;
    return weekend ? 240000 : 190000;
}

// Code, name and price of each rental item; the code is a menu code like kCartMenu.
const Rental kRentals[4] = {
    {u"2001230001", u"골프채 대여", 30000},
    {u"2001230002", u"골프화 대여", 10000},
    {u"2001230003", u"우산 대여", 5000},
    {u"2001230004", u"골프백 대여", 10000},
};

// Menu codes addCharges writes on the green-fee and cart lines; the rental line takes its code
// from Visit::rentMenu instead.
const QString kGreenFeeMenu = QStringLiteral("2001211001");
const QString kCartMenu = QStringLiteral("2001220001");

const QSet<int> &outOfOrderLockers()
{
    // Function-local statics, built on first call and shared by every caller.
    static const QSet<int> lockers{17, 58, 144, 233, 301, 415};
    return lockers;
}

const QSet<int> &heldLockers()
{
    static const QSet<int> lockers{62, 205};
    return lockers;
}

const QString kHoldingDeskIp = QStringLiteral("192.168.10.23");
const QString kHoldingDeskEmp = QStringLiteral("1003");

// ---------------------------------------------------------------------------------------------
// The table writers shared by the demo days and the volume history

Writers::Writers(db::Database &db)
    : visits(db, QStringLiteral("HA010MS"),
             {QStringLiteral("SALE_DATE"), QStringLiteral("LOCKER_NO"),
              QStringLiteral("LOCKER_SEQ"), QStringLiteral("COME_COURSE"),
              QStringLiteral("COME_TIME"), QStringLiteral("COME_SEQ"),
              QStringLiteral("COME_NAME"), QStringLiteral("MEMBER_NO"),
              QStringLiteral("JIBUL_LOCKER_NO"), QStringLiteral("JIBUL_LOCKER_SEQ"),
              QStringLiteral("CHARGE_GUBUN"), QStringLiteral("RATE_GUBUN"),
              QStringLiteral("ROUND_GUBUN"), QStringLiteral("DOME_GUBUN"),
              QStringLiteral("SEX_GUBUN"), QStringLiteral("CHECKIN_TIME"),
              QStringLiteral("CHECKOUT_TIME"), QStringLiteral("PAY_YN"),
              QStringLiteral("GUEST_TYPE"), QStringLiteral("BUSINESS_GUBUN"),
              QStringLiteral("DETAIL_GUBUN"), QStringLiteral("EVENT_NO"),
              QStringLiteral("RSV_NO"), QStringLiteral("VIP_YN"),
              QStringLiteral("RSV_GUBUN"), QStringLiteral("U_EMP_NO"),
              QStringLiteral("U_IP"), QStringLiteral("U_DATE")})
    , charges(db, QStringLiteral("HA020MS"),
              {QStringLiteral("SALE_DATE"), QStringLiteral("COME_COURSE"),
               QStringLiteral("COME_TIME"), QStringLiteral("LOCKER_NO"),
               QStringLiteral("LOCKER_SEQ"), QStringLiteral("SEQ_NO"),
               QStringLiteral("MENU_GUBUN"), QStringLiteral("MENU_CODE"),
               QStringLiteral("UNIT_AMT"), QStringLiteral("PAY_YN"),
               QStringLiteral("SALE_AMT"),
               QStringLiteral("PREPAY_GUBUN"), QStringLiteral("SALE_QTY"),
               QStringLiteral("NET_AMT"), QStringLiteral("VAT_AMT"),
               QStringLiteral("EXCISE_AMT"), QStringLiteral("EDU_AMT"),
               QStringLiteral("VILLAGE_AMT"), QStringLiteral("SPORTS_AMT")})
    , postPaid(db, QStringLiteral("HA030MS"),
               {QStringLiteral("SALE_DATE"), QStringLiteral("UPJANG_CODE"),
                QStringLiteral("POS_NO"), QStringLiteral("BILL_NO"),
                QStringLiteral("SALE_YN"), QStringLiteral("SEQ_NO"),
                QStringLiteral("UPJANG_NAME"), QStringLiteral("SALE_AMT"),
                QStringLiteral("TEMP_LOCKER_NO"),
                QStringLiteral("TEMP_LOCKER_SEQ"), QStringLiteral("DECI_LOCKER_NO"),
                QStringLiteral("DECI_LOCKER_SEQ")})
    , bills(db, QStringLiteral("HA070MS"),
            {QStringLiteral("SALE_DATE"), QStringLiteral("LOCKER_NO"),
             QStringLiteral("LOCKER_SEQ"), QStringLiteral("MEMBER_NO"),
             QStringLiteral("COME_NAME"), QStringLiteral("PAY_UNIT"),
             QStringLiteral("SALE_TOT_AMT"), QStringLiteral("PREPAY_ENTR_AMT"),
             QStringLiteral("PREPAY_CART_AMT"), QStringLiteral("PREPAY_RENT_AMT"),
             QStringLiteral("PREPAY_TOT_AMT"), QStringLiteral("PAY_ENTR_AMT"),
             QStringLiteral("PAY_CART_AMT"), QStringLiteral("PAY_RENT_AMT"),
             QStringLiteral("PAY_HUBL_AMT"), QStringLiteral("PAY_TOT_AMT"),
             QStringLiteral("PAY_YN"), QStringLiteral("PAY_NO"),
             QStringLiteral("LOUNGE_AMT"), QStringLiteral("SHADE_HOUSE1T_AMT"),
             QStringLiteral("SHADE_HOUSE5T_AMT"), QStringLiteral("SHADE_HOUSE15T_AMT"),
             QStringLiteral("ETC_AMT"), QStringLiteral("SALE_QTY"),
             QStringLiteral("NET_AMT"), QStringLiteral("VAT_AMT"),
             QStringLiteral("EXCISE_AMT"), QStringLiteral("EDU_AMT"),
             QStringLiteral("VILLAGE_AMT"), QStringLiteral("SPORTS_AMT"),
             QStringLiteral("ETCSALE_FEE"), QStringLiteral("VIRTUALENTR_FEE"),
             QStringLiteral("LOCKER_NO_PLUS"), QStringLiteral("GOLF_SHOP"),
             QStringLiteral("REMARKS"), QStringLiteral("IO_GUBUN"),
             QStringLiteral("COME_TIME")})
    , payments(db, QStringLiteral("HA050MS"),
               {QStringLiteral("SALE_DATE"), QStringLiteral("LOCKER_NO"),
                QStringLiteral("LOCKER_SEQ"), QStringLiteral("SEQ_NO"),
                QStringLiteral("PAY_CODE"), QStringLiteral("PAY_AMT"),
                QStringLiteral("PAY_NO"), QStringLiteral("REMARKS"),
                QStringLiteral("MEMBER_NO"), QStringLiteral("MEMBER_NAME"),
                QStringLiteral("U_EMP_NO"), QStringLiteral("U_IP"),
                QStringLiteral("U_DATE")})
    , cards(db, QStringLiteral("IA030MS"),
            {QStringLiteral("SALE_DATE"), QStringLiteral("UPJANG_CODE"),
             QStringLiteral("POS_NO"), QStringLiteral("BILL_NO"),
             QStringLiteral("PAY_SEQ"), QStringLiteral("SALE_YN"),
             QStringLiteral("AGREE_YN"), QStringLiteral("SALE_AMT"),
             QStringLiteral("CARD_NO"), QStringLiteral("VALID_THRU"),
             QStringLiteral("HALBU_MONTH"), QStringLiteral("AGREE_NO"),
             QStringLiteral("ORG_AGREE_NO"), QStringLiteral("CARD_COMPANY_CODE"),
             QStringLiteral("CARD_COMPANY_NAME"), QStringLiteral("ISSUE_COMPANY_CODE"),
             QStringLiteral("ISSUE_COMPANY_NAME"), QStringLiteral("CARD_JOIN_NO"),
             QStringLiteral("AGREE_DATE"), QStringLiteral("NORMAL_AGREE_YN"),
             QStringLiteral("TRACK_TWO")})
    , reservations(db, QStringLiteral("CA020MS"),
                   {QStringLiteral("RSV_NO"), QStringLiteral("COME_DATE"),
                    QStringLiteral("COURSE_CODE"), QStringLiteral("COME_TIME"),
                    QStringLiteral("STATUS_CODE"), QStringLiteral("GUEST_NAME"),
                    QStringLiteral("MEMBER_NO"), QStringLiteral("CHARGE_GUBUN"),
                    QStringLiteral("RATE_GUBUN"), QStringLiteral("VIP_YN"),
                    QStringLiteral("GUEST_TYPE"), QStringLiteral("PERSON_CNT"),
                    QStringLiteral("RSV_GUBUN"), QStringLiteral("ACCEPT_NAME"),
                    QStringLiteral("ACCEPT_TEL_NO"), QStringLiteral("MOBILE_NO"),
                    QStringLiteral("REMARKS"), QStringLiteral("I_EMP_NO"),
                    QStringLiteral("I_IP"), QStringLiteral("I_DATE"),
                    QStringLiteral("U_EMP_NO"), QStringLiteral("U_IP"),
                    QStringLiteral("U_DATE")})
    , teeSheet(db, QStringLiteral("CX032MS"),
               {QStringLiteral("USE_DATE"), QStringLiteral("COURSE_CODE"),
                QStringLiteral("TEE_TIME"), QStringLiteral("STATUS_CODE"),
                QStringLiteral("BU_CODE")})
    , dayStatus(db, QStringLiteral("HC010MS"),
                {QStringLiteral("SALE_DATE"), QStringLiteral("CLOSE_YN"),
                 QStringLiteral("CLOSE_EMP_NO"), QStringLiteral("CLOSE_DATE")})
    , billNumbers(db, QStringLiteral("HA071MS"),
                  {QStringLiteral("SALE_DATE"), QStringLiteral("PAY_GUBUN"),
                   QStringLiteral("PAY_NO"), QStringLiteral("LOCKER_NO"),
                   QStringLiteral("LOCKER_SEQ"), QStringLiteral("PAY_UNIT")})
{
}

qint64 Writers::rows() const
{
    // The sum of all ten inserters' counters, i.e. every row these writers have inserted so far.
    return visits.rows() + charges.rows() + postPaid.rows() + bills.rows() + payments.rows()
           + cards.rows() + reservations.rows() + teeSheet.rows() + dayStatus.rows()
           + billNumbers.rows();
}

void Writers::addVisit(const QString &date, const Team &team, const Visit &v, bool paid,
                       const QString &stamp)
{
    // A team counts as an event only when it carries an event number; otherwise EVENT_NO is
    // written empty.
    const bool event = !team.eventNo.isEmpty();
    // Values follow the HA010MS column order from the constructor; a checkout of 0 leaves
    // CHECKOUT_TIME empty, and GUEST_TYPE is "100" without a member number, "310" with one.
    visits.add({date, v.locker, num(v.seq), team.course, hhmm(team.tee), num(v.comeSeq),
                v.name, v.memberNo, v.jibulLocker, num(v.jibulSeq), v.charge, QString(),
                QStringLiteral("A2"), QStringLiteral("1"),
                v.female ? QStringLiteral("2") : QStringLiteral("1"), hhmm(v.checkin),
                v.checkout > 0 ? hhmm(v.checkout) : QString(),
                paid ? QStringLiteral("Y") : QStringLiteral("N"),
                v.memberNo.isEmpty() ? QStringLiteral("100") : QStringLiteral("310"),
                QString(), QString(), event ? team.eventNo : QString(), team.rsvNo,
                QStringLiteral("N"), team.rsvGubun, kSeedEmp, kSeedIp, stamp});
}

void Writers::addCharges(const QString &date, const Team &team, const Visit &v, bool paid)
{
    const QString time = hhmm(team.tee);
    const QString payYn = paid ? QStringLiteral("Y") : QStringLiteral("N");
    const TaxBreakdown &g = v.green;
    // Lines of one visit are numbered from 1: the green fee is always 1, the cart and rental lines
    // follow only when their amounts are positive, so a rental line is 2 or 3.
    int seq = 0;
    charges.add({date, team.course, time, v.locker, num(v.seq), num(++seq),
                 biz::kMenuGreenFee, kGreenFeeMenu, num(g.saleAmt), payYn,
                 num(g.saleAmt), biz::kBillSettlement, QStringLiteral("1"),
                 num(g.netAmt), num(g.vatAmt), num(g.exciseAmt), num(g.eduAmt),
                 num(g.villageAmt), num(g.sportsAmt)});
    if (v.cart > 0) {
        // The price includes VAT, so VAT is one eleventh rounded to nearest: a cart of 100000
        // gives (100005)/11 = 9091 VAT and 90909 net; the other tax columns stay "0".
        const qint64 vat = (v.cart + 5) / 11;
        charges.add({date, team.course, time, v.locker, num(v.seq), num(++seq),
                     biz::kMenuCartFee, kCartMenu, num(v.cart), payYn, num(v.cart),
                     biz::kBillSettlement, QStringLiteral("1"),
                     num(v.cart - vat), num(vat), QStringLiteral("0"), QStringLiteral("0"),
                     QStringLiteral("0"), QStringLiteral("0")});
    }
    if (v.rent > 0) {
        const qint64 vat = (v.rent + 5) / 11;
        charges.add({date, team.course, time, v.locker, num(v.seq), num(++seq),
                     biz::kMenuRentFee, v.rentMenu, num(v.rent), payYn, num(v.rent),
                     biz::kBillSettlement, QStringLiteral("1"),
                     num(v.rent - vat), num(vat), QStringLiteral("0"), QStringLiteral("0"),
                     QStringLiteral("0"), QStringLiteral("0")});
    }
}

void Writers::addPostPaid(const QString &date, const Visit &v, int &billSeq)
{
    // billSeq is shared by reference across calls and grows only for positive amounts, so bill
    // numbers stay consecutive for the caller's whole day; e.g. billSeq 4 with lounge 12000 and
    // shade 0 writes one bill "0000000005" and leaves billSeq at 5.
    auto one = [&](const QString &upjang, const QString &name, qint64 amount) {
        if (amount <= 0)
            return;
        const QString bill = pad(++billSeq, 10);
        // The temporary and the final locker columns get the same locker and sequence, so each
        // bill is already assigned to the visit.
        postPaid.add({date, upjang, biz::kFrontPos, bill, QStringLiteral("Y"),
                      QStringLiteral("1"), name, num(amount), v.locker, num(v.seq), v.locker,
                      num(v.seq)});
    };
    one(biz::kLoungeUpjang, QStringLiteral("골프 라운지"), v.lounge);
    one(biz::kShadeHouse1TUpjang, QStringLiteral("그늘집 1T"), v.shade);
}

void Writers::addBillLine(const QString &date, const Team &team, const Visit &v,
                          const QString &unit, int payNo)
{
    const TaxBreakdown &g = v.green;
    // Lounge and shade-house amounts are combined into PAY_HUBL_AMT, and also written apart in
    // LOUNGE_AMT and SHADE_HOUSE1T_AMT.
    const qint64 hubl = v.lounge + v.shade;
    // All prepay columns are zero and both the sale total and the pay total are v.total(); e.g.
    // green 190000, cart 25000, rent 0, lounge 12000, shade 8000 gives hubl 20000 and 235000 in
    // both totals.
    bills.add({date, v.locker, num(v.seq), v.memberNo, v.name, unit, num(v.total()),
               QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
               QStringLiteral("0"), num(g.saleAmt), num(v.cart), num(v.rent), num(hubl),
               num(v.total()), QStringLiteral("Y"), num(payNo), num(v.lounge), num(v.shade),
               QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
               QStringLiteral("1"), num(g.netAmt), num(g.vatAmt), num(g.exciseAmt),
               num(g.eduAmt), num(g.villageAmt), num(g.sportsAmt), QStringLiteral("0"),
               QStringLiteral("0"), v.locker, QStringLiteral("0"), QString(), team.course,
               hhmm(team.tee)});
}

void Writers::addReservation(const QString &date, const Team &team, const QString &status,
                             const QString &guest, const QString &memberNo,
                             const QString &charge, int persons, const QString &acceptName,
                             const QString &tel, const QString &remarks, const QString &stamp)
{
    // GUEST_TYPE is "100" when there is no member number or it starts with "41", otherwise "310";
    // the one phone number fills both ACCEPT_TEL_NO and MOBILE_NO, and the same desk, address and
    // stamp fill the insert and update columns.
    reservations.add({team.rsvNo, date, team.course, hhmm(team.tee), status, guest,
                      memberNo, charge, QString(), QStringLiteral("N"),
                      memberNo.isEmpty() || memberNo.startsWith(QLatin1String("41"))
                          ? QStringLiteral("100") : QStringLiteral("310"),
                      num(persons), team.rsvGubun, acceptName, tel, tel, remarks,
                      kReservationDesk, kSeedIp, stamp, kReservationDesk, kSeedIp, stamp});
}

} // namespace server::demo
