#include "server/DemoDataParts.h"

#include "core/Procedures.h"
#include "server/Numbers.h"
#include "server/Settings.h"

// Two finished days before the demo day for the daily closing (HBI010) and `golf-admin check`:
// - four days before: every team settled at the cashier's through the posting procedures
//   (marks, stamps, bill lines, prepaid line, tenders: cash, a card with its gateway approval,
//   a prepaid card, a card approved on another terminal), one cash receipt, then closed with
//   PR_HBI010_01;
// - five days before: settled the same way, then one fault of each kind the day check finds
//   (a tender line gone, an approval no bill uses, a cash receipt above the cash, a mark left
//   behind, a visit paid without a line, a charge prepaid without a prepaid line) and a team
//   still open; not closed.
// Seeded once, with a new demo club (no visits before its first day yet).

namespace server::demo {

namespace {

using Params = QHash<QString, QString>;

constexpr int kClosedDay = -4;
constexpr int kFaultyDay = -5;
const QString kCashier = QStringLiteral("1001");
const QString kDesk = QStringLiteral("10.0.0.21");
const QString kCharge = QStringLiteral("00");   // every demo player of these days: a member rate

struct DemoTeam
{
    QString course;
    QString time;
    QList<CashierLine> players;
    QList<CashierTender> tenders;
    CashierTeam cashier() const { return {course, time, QStringLiteral("A"), players, tenders}; }
};

void checkIn(db::Database &db, const QString &date, const DemoTeam &team)
{
    int comeSeq = 0;
    for (const CashierLine &p : team.players) {
        const Params v{{QStringLiteral("D"), date},
                       {QStringLiteral("L"), p.locker},
                       {QStringLiteral("C"), team.course},
                       {QStringLiteral("T"), team.time},
                       {QStringLiteral("S"), num(++comeSeq)},
                       {QStringLiteral("N"), p.name},
                       {QStringLiteral("J"), team.players.first().locker},
                       {QStringLiteral("G"), kCharge},
                       {QStringLiteral("E"), kSeedEmp},
                       {QStringLiteral("IP"), kSeedIp},
                       {QStringLiteral("U060000"), date + QStringLiteral("060000")}};
        db.exec(QStringLiteral("INSERT INTO HA010MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, "
                               "COME_COURSE, COME_TIME, COME_SEQ, COME_NAME, JIBUL_LOCKER_NO, "
                               "JIBUL_LOCKER_SEQ, CHARGE_GUBUN, CHECKIN_TIME, PAY_YN, U_EMP_NO, "
                               "U_IP, U_DATE) VALUES (:D, :L, 1, :C, :T, :S, :N, :J, 1, :G, "
                               ":T, 'N', :E, :IP, :U060000)"),
                v);
        int seq = 0;
        const std::pair<QString, qint64> items[] = {{QStringLiteral("21"), p.green.saleAmt},
                                                    {QStringLiteral("22"), p.cart},
                                                    {QStringLiteral("23"), p.rent}};
        for (const auto &[menu, amount] : items) {
            if (amount <= 0)
                continue;
            // The green fee split into its taxes as the server splits it; the others carry VAT.
            TaxBreakdown b;
            if (menu == QLatin1String("21")) {
                b = p.green;
            } else {
                b.vatAmt = (amount + 5) / 11;
                b.netAmt = amount - b.vatAmt;
            }
            db.exec(QStringLiteral("INSERT INTO HA020MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, "
                                   "SEQ_NO, COME_COURSE, COME_TIME, MENU_GUBUN, MENU_CODE, "
                                   "UNIT_AMT, SALE_QTY, DC_RATE, DC_AMT, SALE_AMT, PAY_YN, "
                                   "NET_AMT, VAT_AMT, EXCISE_AMT, EDU_AMT, VILLAGE_AMT, "
                                   "SPORTS_AMT, U_EMP_NO, U_IP, U_DATE) VALUES (:D, :L, 1, :Q, "
                                   ":C, :T, :M, :M, :A, 1, 0, 0, :A, 'N', :NET, :VAT, :EXCISE, "
                                   ":EDU, :VILLAGE, :SPORTS, :E, :IP, :U060000)"),
                    {{QStringLiteral("D"), date},
                     {QStringLiteral("L"), p.locker},
                     {QStringLiteral("Q"), num(++seq)},
                     {QStringLiteral("C"), team.course},
                     {QStringLiteral("T"), team.time},
                     {QStringLiteral("M"), menu},
                     {QStringLiteral("A"), num(amount)},
                     {QStringLiteral("NET"), num(b.netAmt)},
                     {QStringLiteral("VAT"), num(b.vatAmt)},
                     {QStringLiteral("EXCISE"), num(b.exciseAmt)},
                     {QStringLiteral("EDU"), num(b.eduAmt)},
                     {QStringLiteral("VILLAGE"), num(b.villageAmt)},
                     {QStringLiteral("SPORTS"), num(b.sportsAmt)},
                     {QStringLiteral("E"), kSeedEmp},
                     {QStringLiteral("IP"), kSeedIp},
                     {QStringLiteral("U060000"), date + QStringLiteral("060000")}});
        }
    }
}

void issueCashReceipt(db::Database &db, const QString &date, const QString &locker, qint64 amount)
{
    const qint64 seq = drawNextIn(db, QStringLiteral("IA035MS"), QStringLiteral("PAY_SEQ"),
                                  {{QStringLiteral("SALE_DATE"), date},
                                   {QStringLiteral("UPJANG_CODE"), QStringLiteral("2001")},
                                   {QStringLiteral("POS_NO"), QStringLiteral("01")},
                                   {QStringLiteral("BILL_NO"), locker + QStringLiteral("1")}});
    db.exec(QStringLiteral("INSERT INTO IA035MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, "
                           "PAY_SEQ, SALE_YN, AGREE_YN, INDIVIDUAL_YN, CARD_NO, AGREE_AMT, "
                           "AGREE_NO, AGREE_DATE, U_EMP_NO, U_IP, U_DATE) VALUES (:D, '2001', "
                           "'01', :B, :Q, 'Y', 'Y', 'Y', '01012345678', :A, :N, :D, :E, :IP, "
                           ":U130000)"),
            {{QStringLiteral("D"), date},
             {QStringLiteral("B"), locker + QStringLiteral("1")},
             {QStringLiteral("Q"), num(seq)},
             {QStringLiteral("A"), num(amount)},
             {QStringLiteral("N"), QStringLiteral("C%1").arg(pad(seq, 8))},
             {QStringLiteral("E"), kCashier},
             {QStringLiteral("IP"), kDesk},
             {QStringLiteral("U130000"), date + QStringLiteral("130000")}});
}

QList<CashierLine> players(db::Database &db, int firstLocker, int count, qint64 green,
                           int renterIndex = -1)
{
    QList<CashierLine> list;
    for (int i = 0; i < count; ++i) {
        CashierLine p;
        p.locker = num(firstLocker + i);
        p.name = QStringLiteral("손님%1").arg(p.locker);
        // The green fee split into its taxes as the server splits it.
        p.green = greenFeeBreakdown(db, kCharge, green);
        p.cart = kCartFeePerTeam / count;
        p.rent = i == renterIndex ? 20000 : 0;
        list.append(p);
    }
    return list;
}

bool dayIsFree(db::Database &db, const QString &date)
{
    const Params d{{QStringLiteral("D"), date}};
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM HA010MS WHERE SALE_DATE = :D"), d)
               .startsWith(QLatin1Char('0'))
           && db.scalar(QStringLiteral("SELECT COUNT(*) FROM CX032MS WHERE USE_DATE = :D"), d)
                  .startsWith(QLatin1Char('0'));
}

void seedClosedDay(db::Database &db, const QString &date)
{
    const QString prefix = settingText(db, QStringLiteral("SUNBUL_CARD_PREFIX"));
    QList<DemoTeam> teams;
    {
        DemoTeam t{QStringLiteral("IC"), QStringLiteral("0700"), players(db, 301, 4, 180000, 1),
                   {}};
        t.players[2].prepaysGreen = true;
        t.tenders = {{QStringLiteral("110"), 0, {}, {}}};
        teams << t;
    }
    teams << DemoTeam{QStringLiteral("IC"), QStringLiteral("0707"), players(db, 305, 4, 180000),
                      {{QStringLiteral("120"), 0, {}, {}}}};
    teams << DemoTeam{QStringLiteral("OC"), QStringLiteral("0700"),
                      players(db, 309, 3, 150000, 0),
                      {{QStringLiteral("110"), 300000, prefix + QStringLiteral("0000012345"), {}},
                       {QStringLiteral("110"), 0, {}, {}}}};
    teams << DemoTeam{QStringLiteral("OC"), QStringLiteral("0707"), players(db, 312, 3, 150000),
                      {{QStringLiteral("120"), 0, QStringLiteral("이지체크"), {}}}};
    for (const DemoTeam &t : teams)
        checkIn(db, date, t);
    DemoCashier cashier(db, date, kCashier, kDesk);
    for (const DemoTeam &t : teams)
        cashier.settle(t.cashier());
    issueCashReceipt(db, date, QStringLiteral("301"), 200000);
    cashier.call(QStringLiteral("PR_HBI010_01"), {{QStringLiteral("ASALE_DATE"), date}});
}

// Settled like the closed day, then one fault of each kind below, each on a bill or visit of
// its own where it does not bring another kind with it.
void seedFaultyDay(db::Database &db, const QString &date)
{
    const DemoTeam first{QStringLiteral("IC"), QStringLiteral("0700"), players(db, 401, 3, 180000),
                         {{QStringLiteral("110"), 100000, {}, {}},
                          {QStringLiteral("110"), 0, {}, {}}}};
    const DemoTeam second{QStringLiteral("IC"), QStringLiteral("0707"),
                          players(db, 404, 3, 180000), {{QStringLiteral("110"), 0, {}, {}}}};
    DemoTeam open{QStringLiteral("OC"), QStringLiteral("0700"), players(db, 407, 2, 150000), {}};
    // A player whose locker and sequence read as another visit's bill key: "40" + "11" is
    // "401" + "1".
    CashierLine clash = open.players.first();
    clash.locker = QStringLiteral("40");
    clash.seq = 11;
    clash.name = QStringLiteral("손님40");
    for (const DemoTeam &t : {first, second, open})
        checkIn(db, date, t);
    {
        DemoTeam extra{open.course, open.time, {clash}, {}};
        checkIn(db, date, extra);
        db.exec(QStringLiteral("UPDATE HA010MS SET LOCKER_SEQ = 11, COME_SEQ = 3 WHERE "
                               "SALE_DATE = :D AND LOCKER_NO = '40'"),
                {{QStringLiteral("D"), date}});
        db.exec(QStringLiteral("UPDATE HA020MS SET LOCKER_SEQ = 11 WHERE SALE_DATE = :D "
                               "AND LOCKER_NO = '40'"),
                {{QStringLiteral("D"), date}});
    }
    DemoCashier cashier(db, date, kCashier, kDesk);
    cashier.settle(first.cashier());
    cashier.settle(second.cashier());

    const Params d{{QStringLiteral("D"), date}};
    // bill-unbalanced: a tender line of the first bill lost with its mirror.
    db.exec(QStringLiteral("DELETE FROM IA020MS WHERE SALE_DATE = :D AND BILL_NO = '4011D' "
                           "AND PAY_SEQ = (SELECT MIN(SEQ_NO) FROM HA050MS WHERE SALE_DATE = :D "
                           "AND LOCKER_NO = '401')"),
            d);
    db.exec(QStringLiteral("DELETE FROM HA050MS WHERE SALE_DATE = :D AND LOCKER_NO = '401' "
                           "AND SEQ_NO = (SELECT MIN(SEQ_NO) FROM HA050MS WHERE SALE_DATE = :D "
                           "AND LOCKER_NO = '401')"),
            d);
    // card-mismatch: an approval the network took that no bill shows.
    db.exec(QStringLiteral("INSERT INTO IA030MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, "
                           "PAY_SEQ, SALE_YN, AGREE_YN, SALE_AMT, CARD_NO, AGREE_NO, "
                           "NORMAL_AGREE_YN, AGREE_DATE, U_EMP_NO, U_IP, U_DATE) VALUES (:D, "
                           "'2001', '01', '4041D', 1, 'Y', 'Y', 55000, '9410123412341234', "
                           "'30000099', 'Y', :D, '1001', '10.0.0.21', :U120000)"),
            {{QStringLiteral("D"), date}, {QStringLiteral("U120000"), date + QStringLiteral("120000")}});
    // card-cancel-unpaired: a cancellation naming an approval the bill does not have.
    db.exec(QStringLiteral("INSERT INTO IA030MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, "
                           "PAY_SEQ, SALE_YN, AGREE_YN, SALE_AMT, CARD_NO, AGREE_NO, "
                           "ORG_AGREE_NO, NORMAL_AGREE_YN, AGREE_DATE, U_EMP_NO, U_IP, U_DATE) "
                           "VALUES (:D, '2001', '01', '4021D', 1, 'N', 'N', -30000, "
                           "'9410123412341234', '30000101', '30000100', 'Y', :D, '1001', "
                           "'10.0.0.21', :U121000)"),
            {{QStringLiteral("D"), date},
             {QStringLiteral("U121000"), date + QStringLiteral("121000")}});
    // cash-receipt-over: a cash receipt on a player who paid no cash himself.
    issueCashReceipt(db, date, QStringLiteral("405"), 50000);
    // mark-left: a mark left behind by a cashier.
    cashier.call(QStringLiteral("PR_HAI030_06"),
                 {{QStringLiteral("ASALE_DATE"), date},
                  {QStringLiteral("ALOCKER_NO"), QStringLiteral("406")},
                  {QStringLiteral("ALOCKER_SEQ"), QStringLiteral("1")},
                  {QStringLiteral("AEDITSTATUS"), QStringLiteral("1")}});
    // paid-without-line and prepaid-without-line: the open team, one player paid by hand, one
    // charge prepaid by hand.
    db.exec(QStringLiteral("UPDATE HA010MS SET PAY_YN = 'Y' WHERE SALE_DATE = :D "
                           "AND LOCKER_NO = '407'"),
            d);
    db.exec(QStringLiteral("UPDATE HA020MS SET PREPAY_GUBUN = 'P' WHERE SALE_DATE = :D "
                           "AND LOCKER_NO = '408' AND MENU_GUBUN = '21'"),
            d);
    // tender-without-mirror: the mirror of the second bill's cash line gone.
    db.exec(QStringLiteral("DELETE FROM IA020MS WHERE SALE_DATE = :D AND BILL_NO = '4041D'"), d);
    // stray-mirror: a payment of the open player 407 with no tender line behind it.
    db.exec(QStringLiteral("INSERT INTO IA020MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, "
                           "PAY_SEQ, PAY_CODE, SALE_AMT, REMARKS, U_EMP_NO, U_IP, U_DATE) "
                           "VALUES (:D, '2001', '01', '4071D', 1, '110', 10000, '', '1001', "
                           "'10.0.0.21', :U)"),
            {{QStringLiteral("D"), date}, {QStringLiteral("U"), date + QStringLiteral("123000")}});
    // register-empty: a bill number drawn for a save that never came.
    nextBillNo(db, date, QStringLiteral("D"));
    // line-arithmetic: a prepaid part on 403's line that its prepaid total does not show.
    db.exec(QStringLiteral("UPDATE HA070MS SET PREPAY_CART_AMT = 1000 WHERE SALE_DATE = :D "
                           "AND LOCKER_NO = '403'"),
            d);
    // charges-not-taken: a gate sale ("1901") entered on 402 after the bill was paid.
    db.exec(QStringLiteral("INSERT INTO HA030MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, "
                           "SALE_YN, SEQ_NO, SALE_AMT, TEMP_LOCKER_NO, TEMP_LOCKER_SEQ, "
                           "DECI_LOCKER_NO, DECI_LOCKER_SEQ, U_EMP_NO, U_IP, U_DATE) VALUES (:D, "
                           "'1901', '01', '0000000001', 'Y', '1', 12000, '402', 1, '402', 1, "
                           "'1001', '10.0.0.21', :U)"),
            {{QStringLiteral("D"), date}, {QStringLiteral("U"), date + QStringLiteral("140000")}});
    // receipt-items: an item of 406's receipt lost.
    db.exec(QStringLiteral("DELETE FROM HA100MS WHERE SALE_DATE = :D AND LOCKER_NO = '406' "
                           "AND ITEM_SEQ = 1"),
            d);
}

} // namespace

void seedClosingDays(db::Database &db, const QDate &today)
{
    // Only with a new demo club: a later seeding (another today) finds earlier days and keeps
    // its history to itself, and the volume history fills days before it.
    if (!db.scalar(QStringLiteral("SELECT COUNT(*) FROM HA010MS WHERE SALE_DATE < :D"),
                   {{QStringLiteral("D"), ymd(today)}})
             .startsWith(QLatin1Char('0')))
        return;
    const QString closed = ymd(today.addDays(kClosedDay));
    if (dayIsFree(db, closed))
        seedClosedDay(db, closed);
    const QString faulty = ymd(today.addDays(kFaultyDay));
    if (dayIsFree(db, faulty))
        seedFaultyDay(db, faulty);
}

} // namespace server::demo
