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

struct Player
{
    QString locker;
    qint64 green = 0;
    qint64 cart = 0;
    qint64 rent = 0;
    bool prepaysGreen = false;   // the green fee paid at check-in (prepaid bill)
    qint64 total() const { return green + cart + rent; }
};

struct Tender
{
    QString code;
    qint64 amount = 0;   // 0: what is left of the bill
    QString remarks;
};

struct DemoTeam
{
    QString course;
    QString time;
    QList<Player> players;
    QList<Tender> tenders;
};

void call(db::Database &db, const QString &name, const Params &params)
{
    db::StoredProc proc(db);
    proc.setName(name);
    for (auto it = params.begin(); it != params.end(); ++it)
        proc.setParam(it.key(), it.value());
    proc.setParam(QStringLiteral("AU_EMP_NO"), kCashier);
    proc.setParam(QStringLiteral("AU_IP"), kDesk);
    proc.exec();
    if (proc.failed())
        throw db::DbError(QStringLiteral("%1: %2").arg(name, proc.errorText()));
}

Params visitParams(const QString &date, const Player &p)
{
    return {{QStringLiteral("ASALE_DATE"), date},
            {QStringLiteral("ALOCKER_NO"), p.locker},
            {QStringLiteral("ALOCKER_SEQ"), QStringLiteral("1")}};
}

void checkIn(db::Database &db, const QString &date, const DemoTeam &team)
{
    int comeSeq = 0;
    for (const Player &p : team.players) {
        const Params v{{QStringLiteral("D"), date},
                       {QStringLiteral("L"), p.locker},
                       {QStringLiteral("C"), team.course},
                       {QStringLiteral("T"), team.time},
                       {QStringLiteral("S"), num(++comeSeq)},
                       {QStringLiteral("N"), QStringLiteral("손님%1").arg(p.locker)},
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
        const std::pair<QString, qint64> items[] = {{QStringLiteral("21"), p.green},
                                                    {QStringLiteral("22"), p.cart},
                                                    {QStringLiteral("23"), p.rent}};
        for (const auto &[menu, amount] : items) {
            if (amount <= 0)
                continue;
            // The green fee split into its taxes as the server splits it; the others carry VAT.
            TaxBreakdown b;
            if (menu == QLatin1String("21")) {
                b = greenFeeBreakdown(db, kCharge, amount);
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

// The prepaid desk: the green fee of the player paid in cash on a prepaid bill.
void prepayGreen(db::Database &db, const QString &date, const Player &p)
{
    const qint64 no = nextBillNo(db, date, QStringLiteral("P"));
    Params line = visitParams(date, p);
    line.insert({{QStringLiteral("ACOME_NAME"), QStringLiteral("손님%1").arg(p.locker)},
                 {QStringLiteral("APAY_UNIT"), QStringLiteral("A")},
                 {QStringLiteral("ASALE_TOT_AMT"), num(p.total())},
                 {QStringLiteral("APREPAY_TOT_AMT"), num(p.green)},
                 {QStringLiteral("APREPAY_ENTR"), QStringLiteral("Y")},
                 {QStringLiteral("APREPAY_ENTR_AMT"), num(p.green)},
                 {QStringLiteral("APREPAY_CART"), QStringLiteral("N")},
                 {QStringLiteral("APREPAY_CART_AMT"), QStringLiteral("0")},
                 {QStringLiteral("APREPAY_RENT"), QStringLiteral("N")},
                 {QStringLiteral("APREPAY_RENT_AMT"), QStringLiteral("0")},
                 {QStringLiteral("APAY_YN"), QStringLiteral("Y")},
                 {QStringLiteral("APAY_NO"), num(no)},
                 {QStringLiteral("AEDITSTATUS"), QStringLiteral("1")}});
    call(db, QStringLiteral("PR_HAI020_02"), line);
    Params tender = visitParams(date, p);
    tender.insert({{QStringLiteral("APAY_CODE"), QStringLiteral("110")},
                   {QStringLiteral("APAY_AMT"), num(p.green)},
                   {QStringLiteral("AEDITSTATUS"), QStringLiteral("1")}});
    call(db, QStringLiteral("PR_HAI020_03"), tender);
}

// The fee settlement of a whole team on one bill, as the settlement screen and its payment
// dialog save it: marks, stamps, lines, tenders on the first player, marks released. A card
// tender gets its gateway approval first. Returns the bill number.
qint64 settle(db::Database &db, const QString &date, const DemoTeam &team, bool releaseMarks = true)
{
    for (const Player &p : team.players) {
        if (p.prepaysGreen)
            prepayGreen(db, date, p);
    }
    for (const Player &p : team.players) {
        Params mark = visitParams(date, p);
        mark.insert(QStringLiteral("AEDITSTATUS"), QStringLiteral("1"));
        call(db, QStringLiteral("PR_HAI030_06"), mark);
        call(db, QStringLiteral("PR_HAI030_01"), mark);
    }
    const qint64 no = nextBillNo(db, date, QStringLiteral("D"));
    qint64 billTotal = 0;
    for (const Player &p : team.players) {
        const qint64 prepaid = p.prepaysGreen ? p.green : 0;
        const qint64 pays = p.total() - prepaid;
        billTotal += pays;
        const TaxBreakdown green = greenFeeBreakdown(db, kCharge, p.green - prepaid);
        Params line = visitParams(date, p);
        line.insert({{QStringLiteral("ACOME_NAME"), QStringLiteral("손님%1").arg(p.locker)},
                     {QStringLiteral("APAY_UNIT"), QStringLiteral("A")},
                     {QStringLiteral("ASALE_TOT_AMT"), num(p.total())},
                     {QStringLiteral("APREPAY_ENTR_AMT"), num(prepaid)},
                     {QStringLiteral("APREPAY_TOT_AMT"), num(prepaid)},
                     {QStringLiteral("APAY_ENTR_AMT"), num(p.green - prepaid)},
                     {QStringLiteral("APAY_CART_AMT"), num(p.cart)},
                     {QStringLiteral("APAY_RENT_AMT"), num(p.rent)},
                     {QStringLiteral("APAY_TOT_AMT"), num(pays)},
                     {QStringLiteral("APAY_YN"), QStringLiteral("Y")},
                     {QStringLiteral("APAY_NO"), num(no)},
                     {QStringLiteral("ASALE_QTY"), QStringLiteral("1")},
                     {QStringLiteral("ANET_AMT"), num(green.netAmt)},
                     {QStringLiteral("AVAT_AMT"), num(green.vatAmt)},
                     {QStringLiteral("AEXCISE_AMT"), num(green.exciseAmt)},
                     {QStringLiteral("AEDU_AMT"), num(green.eduAmt)},
                     {QStringLiteral("AVILLAGE_AMT"), num(green.villageAmt)},
                     {QStringLiteral("ASPORTS_AMT"), num(green.sportsAmt)},
                     {QStringLiteral("AGUBUN"), team.course},
                     {QStringLiteral("ACOME_TIME"), team.time},
                     {QStringLiteral("AEDITSTATUS"), QStringLiteral("1")}});
        call(db, QStringLiteral("PR_HAI030_02"), line);
    }
    const Player &payer = team.players.first();
    const QString billKey = payer.locker + QStringLiteral("1D");
    qint64 left = billTotal;
    for (const Tender &t : team.tenders) {
        const qint64 amount = t.amount > 0 ? t.amount : left;
        left -= amount;
        if (t.code == QLatin1String("120") && t.remarks.isEmpty()) {
            const qint64 seq = drawNextIn(db, QStringLiteral("IA030MS"), QStringLiteral("PAY_SEQ"),
                                          {{QStringLiteral("SALE_DATE"), date},
                                           {QStringLiteral("UPJANG_CODE"), QStringLiteral("2001")},
                                           {QStringLiteral("POS_NO"), QStringLiteral("01")},
                                           {QStringLiteral("BILL_NO"), billKey}});
            db.exec(QStringLiteral("INSERT INTO IA030MS (SALE_DATE, UPJANG_CODE, POS_NO, "
                                   "BILL_NO, PAY_SEQ, SALE_YN, AGREE_YN, SALE_AMT, CARD_NO, "
                                   "VALID_THRU, HALBU_MONTH, AGREE_NO, CARD_COMPANY_CODE, "
                                   "CARD_COMPANY_NAME, AGREE_DATE, AGREE_TIME, NORMAL_AGREE_YN, "
                                   "U_EMP_NO, U_IP, U_DATE) VALUES (:D, '2001', '01', :B, :Q, "
                                   "'Y', 'Y', :A, '9410123412341234', '2812', '0', :N, '999', "
                                   "'기타', :D, '120000', 'Y', :E, :IP, :U120000)"),
                    {{QStringLiteral("D"), date},
                     {QStringLiteral("B"), billKey},
                     {QStringLiteral("Q"), num(seq)},
                     {QStringLiteral("A"), num(amount)},
                     {QStringLiteral("N"), QStringLiteral("3%1").arg(pad(seq, 7))},
                     {QStringLiteral("E"), kCashier},
                     {QStringLiteral("IP"), kDesk},
                     {QStringLiteral("U120000"), date + QStringLiteral("120000")}});
        }
        Params tender = visitParams(date, payer);
        tender.insert({{QStringLiteral("APAY_CODE"), t.code},
                       {QStringLiteral("APAY_AMT"), num(amount)},
                       {QStringLiteral("AREMARKS"), t.remarks},
                       {QStringLiteral("AEDITSTATUS"), QStringLiteral("1")}});
        call(db, QStringLiteral("PR_HAI030_03"), tender);
    }
    if (releaseMarks) {
        for (const Player &p : team.players) {
            Params mark = visitParams(date, p);
            mark.insert(QStringLiteral("AEDITSTATUS"), QStringLiteral("2"));
            call(db, QStringLiteral("PR_HAI030_06"), mark);
        }
    }
    return no;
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

QList<Player> players(int firstLocker, int count, qint64 green, int renterIndex = -1)
{
    QList<Player> list;
    for (int i = 0; i < count; ++i) {
        Player p;
        p.locker = num(firstLocker + i);
        p.green = green;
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
        DemoTeam t{QStringLiteral("IC"), QStringLiteral("0700"), players(301, 4, 180000, 1), {}};
        t.players[2].prepaysGreen = true;
        t.tenders = {{QStringLiteral("110"), 0, {}}};
        teams << t;
    }
    teams << DemoTeam{QStringLiteral("IC"), QStringLiteral("0707"), players(305, 4, 180000),
                      {{QStringLiteral("120"), 0, {}}}};
    teams << DemoTeam{QStringLiteral("OC"), QStringLiteral("0700"), players(309, 3, 150000, 0),
                      {{QStringLiteral("110"), 300000, prefix + QStringLiteral("0000012345")},
                       {QStringLiteral("110"), 0, {}}}};
    teams << DemoTeam{QStringLiteral("OC"), QStringLiteral("0707"), players(312, 3, 150000),
                      {{QStringLiteral("120"), 0, QStringLiteral("이지체크")}}};
    for (const DemoTeam &t : teams)
        checkIn(db, date, t);
    for (const DemoTeam &t : teams)
        settle(db, date, t);
    issueCashReceipt(db, date, QStringLiteral("301"), 200000);
    call(db, QStringLiteral("PR_HBI010_01"), {{QStringLiteral("ASALE_DATE"), date}});
}

void seedFaultyDay(db::Database &db, const QString &date)
{
    const DemoTeam first{QStringLiteral("IC"), QStringLiteral("0700"), players(401, 3, 180000),
                         {{QStringLiteral("110"), 100000, {}}, {QStringLiteral("110"), 0, {}}}};
    const DemoTeam second{QStringLiteral("IC"), QStringLiteral("0707"), players(404, 3, 180000),
                          {{QStringLiteral("110"), 0, {}}}};
    const DemoTeam open{QStringLiteral("OC"), QStringLiteral("0700"), players(407, 2, 150000), {}};
    for (const DemoTeam &t : {first, second, open})
        checkIn(db, date, t);
    settle(db, date, first);
    settle(db, date, second);

    const Params d{{QStringLiteral("D"), date}};
    // A tender line of the first bill lost with its mirror.
    db.exec(QStringLiteral("DELETE FROM IA020MS WHERE SALE_DATE = :D AND BILL_NO = '4011D' "
                           "AND PAY_SEQ = (SELECT MIN(SEQ_NO) FROM HA050MS WHERE SALE_DATE = :D "
                           "AND LOCKER_NO = '401')"),
            d);
    db.exec(QStringLiteral("DELETE FROM HA050MS WHERE SALE_DATE = :D AND LOCKER_NO = '401' "
                           "AND SEQ_NO = (SELECT MIN(SEQ_NO) FROM HA050MS WHERE SALE_DATE = :D "
                           "AND LOCKER_NO = '401')"),
            d);
    // An approval the network took that no bill shows.
    db.exec(QStringLiteral("INSERT INTO IA030MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, "
                           "PAY_SEQ, SALE_YN, AGREE_YN, SALE_AMT, CARD_NO, AGREE_NO, "
                           "NORMAL_AGREE_YN, AGREE_DATE, U_EMP_NO, U_IP, U_DATE) VALUES (:D, "
                           "'2001', '01', '4041D', 1, 'Y', 'Y', 55000, '9410123412341234', "
                           "'30000099', 'Y', :D, '1001', '10.0.0.21', :U120000)"),
            {{QStringLiteral("D"), date}, {QStringLiteral("U120000"), date + QStringLiteral("120000")}});
    // A cash receipt on a player who paid no cash himself.
    issueCashReceipt(db, date, QStringLiteral("405"), 50000);
    // A mark left behind by a cashier.
    call(db, QStringLiteral("PR_HAI030_06"),
         {{QStringLiteral("ASALE_DATE"), date}, {QStringLiteral("ALOCKER_NO"), QStringLiteral("406")},
          {QStringLiteral("ALOCKER_SEQ"), QStringLiteral("1")},
          {QStringLiteral("AEDITSTATUS"), QStringLiteral("1")}});
    // The open team: one player paid by hand, one charge prepaid by hand.
    db.exec(QStringLiteral("UPDATE HA010MS SET PAY_YN = 'Y' WHERE SALE_DATE = :D "
                           "AND LOCKER_NO = '407'"),
            d);
    db.exec(QStringLiteral("UPDATE HA020MS SET PREPAY_GUBUN = 'P' WHERE SALE_DATE = :D "
                           "AND LOCKER_NO = '408' AND MENU_GUBUN = '21'"),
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
    const db::CallContext before = db.callContext();
    db.setCallContext({kCashier, kDesk, QStringLiteral("HAI030")});
    try {
        const QString closed = ymd(today.addDays(kClosedDay));
        if (dayIsFree(db, closed))
            seedClosedDay(db, closed);
        const QString faulty = ymd(today.addDays(kFaultyDay));
        if (dayIsFree(db, faulty))
            seedFaultyDay(db, faulty);
    } catch (...) {
        db.setCallContext(before);
        throw;
    }
    db.setCallContext(before);
}

} // namespace server::demo
