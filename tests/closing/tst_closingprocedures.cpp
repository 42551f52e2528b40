/*
 * Drives the server's daily-closing stored procedures against a schema-loaded test database and
 * checks both their refusal texts and the rows they leave behind. Before every test, init()
 * empties the front, accounting and closing tables, clears the accounting's closed-through setting
 * and adds three unpaid visits. The free helpers then post through the same procedures a cashier's
 * screens call: settle() inside one transaction, cancelBill() call by call. snapshot() serialises
 * the closing row, the accounting lines, every tender code and the marks, so a refusing call can
 * be shown to have written nothing. The race test opens two extra connections from the same target
 * and lets a bill cancellation and a closing start together.
 */
#include "core/Procedures.h"
#include "core/Utils.h"
#include "server/DayCheck.h"
#include "server/Numbers.h"
#include "server/Settings.h"
#include "support/Desks.h"
#include "support/TestDb.h"

#include <QtTest>

#include <functional>

// The daily closing on the server: the payment-code update (what it recodes, what it never
// touches, running it twice, the cash-receipt figures before and after it), the closing's
// refusals with nothing written, the closing and its cancellation with the accounting's
// boundary, the postings refused on a closed day, and a posting racing the closing.

using race::Desk;

namespace {

using Params = QHash<QString, QString>;

// The one sale date that every visit, tender line, closing, reopening and recoding in these tests
// uses.
const QString kDate = QStringLiteral("20250611");
const QString kEmp = QStringLiteral("1001");
const QString kIp = QStringLiteral("10.0.0.7");
// Card-number prefix: per recoding_data, a code-110 line whose remarks start with all six
// characters is recoded to 170, while five of them are not enough.
const QString kPrefix = QStringLiteral("164275");

// One locker of a team and its fees. The defaults, 100000 and 20000, equal the two sale lines that
// addVisit writes for every visit.
struct Player
{
    QString locker;
    qint64 green = 100000;
    qint64 cart = 20000;
    qint64 prepaid = 0;   // green fee paid on a prepaid bill first
    // By default 120000. settle() bills this less `prepaid` on the team's settlement bill.
    qint64 total() const { return green + cart; }
};

// Identifies a visit by date, locker and sequence 1, the only sequence addVisit writes, plus the
// employee and IP that every procedure here takes.
Params visitParams(const QString &locker)
{
    return {{"ASALE_DATE", kDate}, {"ALOCKER_NO", locker}, {"ALOCKER_SEQ", "1"},
            {"AU_EMP_NO", kEmp}, {"AU_IP", kIp}};
}

// A procedure call; a refusal (error output or DbError) throws.
void call(db::Database &db, const QString &name, const Params &params)
{
    // race::call reports a refusal as text, empty on success. Throwing it instead stops the
    // surrounding work at the first refusal, so refusalOf's transaction never reaches commit.
    const QString refusal = race::call(db, name, params);
    if (!refusal.isEmpty())
        throw db::DbError(refusal);
}

// Runs `work` in a transaction of its own: its refusal, "" when it committed.
QString refusalOf(db::Database &db, const std::function<void()> &work)
{
    try {
        // When work() throws, commit() is skipped, so none of the calls made so far in this work
        // are committed.
        db::Transaction tx(db);
        work();
        tx.commit();
    } catch (const db::DbError &e) {
        return e.text();
    }
    // An empty string is how callers tell a committed run from a refused one.
    return {};
}

// Writes one PR_HAI030_06 row per player with the given edit status. settle() and cancelBill()
// take the marks with "1" before posting and release them with "2" afterwards.
void marks(db::Database &db, const QList<Player> &players, const QString &status)
{
    for (const Player &p : players) {
        Params m = visitParams(p.locker);
        m.insert("AEDITSTATUS", status);
        call(db, "PR_HAI030_06", m);
    }
}

// The settlement of a team on one bill (and the prepaid bills before it), marks released:
// what the settlement screen and its payment dialogs save.
qint64 settle(db::Database &db, const QList<Player> &players, const QList<std::pair<QString, QString>> &tenders = {})
{
    // Stays 0 when the work is refused, and 0 is what settle() then returns.
    qint64 payNo = 0;
    const QString refusal = refusalOf(db, [&] {
        for (const Player &p : players) {
            // Only a player with a prepaid amount gets a prepaid bill, and each such player gets a
            // "P" bill number of their own.
            if (p.prepaid <= 0)
                continue;
            const qint64 no = server::nextBillNo(db, kDate, "P");
            Params line = visitParams(p.locker);
            line.insert({{"ASALE_TOT_AMT", QString::number(p.total())},
                         {"APREPAY_TOT_AMT", QString::number(p.prepaid)},
                         {"APREPAY_ENTR", "Y"},
                         {"APREPAY_ENTR_AMT", QString::number(p.prepaid)},
                         {"APAY_YN", "Y"},
                         {"APAY_NO", QString::number(no)},
                         {"AEDITSTATUS", "1"}});
            call(db, "PR_HAI020_02", line);
            Params t = visitParams(p.locker);
            t.insert({{"APAY_CODE", "110"}, {"APAY_AMT", QString::number(p.prepaid)},
                      {"AEDITSTATUS", "1"}});
            // The prepaid tender is always code 110 for the whole prepaid amount, so it balances
            // the prepaid line written just above.
            call(db, "PR_HAI020_03", t);
        }
        // The marks are taken inside the same transaction as the postings, so a refusal further on
        // rolls them back too.
        marks(db, players, "1");
        for (const Player &p : players) {
            Params s = visitParams(p.locker);
            s.insert("AEDITSTATUS", "1");
            // Stamps every visit with status 1 before any settlement line is written.
            call(db, "PR_HAI030_01", s);
        }
        // A single "D" bill number is shared by the whole team. Because init() empties
        // NUMBER_COUNTER, the first team settled in a test gets bill D1.
        payNo = server::nextBillNo(db, kDate, "D");
        qint64 total = 0;
        for (const Player &p : players) {
            // For a player with prepaid 100000 this is 120000 - 100000 = 20000, written as
            // APAY_ENTR_AMT 0 and APAY_CART_AMT 20000.
            const qint64 pays = p.total() - p.prepaid;
            total += pays;
            Params line = visitParams(p.locker);
            line.insert({{"ASALE_TOT_AMT", QString::number(p.total())},
                         {"APREPAY_ENTR_AMT", QString::number(p.prepaid)},
                         {"APREPAY_TOT_AMT", QString::number(p.prepaid)},
                         {"APAY_ENTR_AMT", QString::number(p.green - p.prepaid)},
                         {"APAY_CART_AMT", QString::number(p.cart)},
                         {"APAY_TOT_AMT", QString::number(pays)},
                         {"APAY_YN", "Y"},
                         {"APAY_NO", QString::number(payNo)},
                         {"AEDITSTATUS", "1"}});
            call(db, "PR_HAI030_02", line);
        }
        // Tenders: the listed (code, remarks) lines share the bill evenly, the last one takes
        // the rest; none listed: all in cash.
        const QList<std::pair<QString, QString>> lines =
            tenders.isEmpty() ? QList<std::pair<QString, QString>>{{"110", ""}} : tenders;
        qint64 left = total;
        for (int i = 0; i < lines.size(); ++i) {
            // Each listed tender gets an equal share of the total, and the last one takes whatever
            // is left. For 140000 and two tenders that is 70000 and 70000; for 100 and three
            // tenders it is 33, 33 and 34.
            const qint64 amount = i + 1 == lines.size() ? left : total / lines.size();
            left -= amount;
            // A share of zero or less is not posted. With a total of 1 and two tenders, the first
            // share is 0 and is skipped, and the last one takes the 1.
            if (amount <= 0)
                continue;
            // All tender lines of the bill are posted on the first player's locker.
            Params t = visitParams(players.first().locker);
            t.insert({{"APAY_CODE", lines.at(i).first}, {"APAY_AMT", QString::number(amount)},
                      {"AREMARKS", lines.at(i).second}, {"AEDITSTATUS", "1"}});
            call(db, "PR_HAI030_03", t);
        }
        // The receipt items of each paid line, as the payment dialog writes them for its row.
        for (const Player &p : players) {
            Params items = visitParams(p.locker);
            // All fourteen item amounts are posted as zero for every player.
            for (const char *name :
                 {"ASALE_QTY", "AEXCISE_AMT", "AEDU_AMT", "AVILLAGE_AMT", "ASPORTS_AMT",
                  "ACART_AMT", "AVAT_AMT", "AETCSALE_FEE", "AVIRTUALENTR_FEE", "AGOLF_LOUNGE_AMT",
                  "ASHADE_HOUSE1T_AMT", "ASHADE_HOUSE5T_AMT", "ASHADE_HOUSE15T_AMT",
                  "AGOLFETC_AMT"})
                items.insert(QLatin1String(name), QStringLiteral("0"));
            call(db, "PR_HAI030_05", items);
        }
        marks(db, players, "2");
    });
    // The refusal is only logged here. Callers that need the bill check for a non-zero return, and
    // closeRefused_data's preparations ignore it.
    if (!refusal.isEmpty())
        qWarning("settle: %s", qPrintable(refusal));
    return refusal.isEmpty() ? payNo : 0;
}

// The settlement screen's cancellation of a whole bill.
void cancelBill(db::Database &db, const QList<Player> &players, qint64 payNo)
{
    // Unlike settle(), this runs in no transaction of its own. A refusal throws straight to the
    // caller, possibly part way through the players.
    marks(db, players, "1");
    for (const Player &p : players) {
        Params v = visitParams(p.locker);
        v.insert("AEDITSTATUS", "2");
        call(db, "PR_HAI030_01", v);
        // The bill line is cancelled by its pay number alone, with no locker, so cancelling for
        // each player names the same bill each time.
        Params line{{"ASALE_DATE", kDate}, {"APAY_NO", QString::number(payNo)},
                    {"AU_EMP_NO", kEmp}, {"AU_IP", kIp}, {"AEDITSTATUS", "2"}};
        call(db, "PR_HAI030_02", line);
        call(db, "PR_HAI030_03", v);
    }
    marks(db, players, "2");
}

// Returns the closing's refusal text, or an empty string once the day is closed.
QString close(db::Database &db, const QString &date = kDate)
{
    return race::call(db, "PR_HBI010_01",
                      {{"ASALE_DATE", date}, {"AU_EMP_NO", kEmp}, {"AU_IP", kIp}});
}

// The manager number defaults to "9001", the value closeAndReopen then expects in CANCEL_EMP_NO.
// reopenRefused passes an empty number to get the "no manager" refusal.
QString reopen(db::Database &db, const QString &manager = QStringLiteral("9001"))
{
    return race::call(db, "PR_HBI010_02",
                      {{"ASALE_DATE", kDate}, {"ACLOSE_EMP_NO", manager},
                       {"ACLOSE_EMP_NAME", QStringLiteral("김지배")}, {"AU_EMP_NO", kEmp},
                       {"AU_IP", kIp}});
}

// The payment-code update for kDate. It returns an empty string when it has run, and a refusal
// text on a closed day.
QString recode(db::Database &db)
{
    return race::call(db, "PR_HBI010_03", {{"ASALE_DATE", kDate}, {"AU_EMP_NO", kEmp},
                                           {"AU_IP", kIp}});
}

// Plain lockers with the default fees. They match the visits init() adds: 101 and 102 at 0700, and
// 103 at 0707.
const QList<Player> kTeamA{{"101"}, {"102"}};
const QList<Player> kTeamB{{"103"}};

} // namespace

// A fixture over one database connection. Every slot that has a *_data twin runs once per data
// row, with init() run before each run.
class TestClosingProcedures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Closes the shared connection after the last test.
    void cleanupTestCase() { m_db.close(); }
    void init();

    void recoding_data();
    void recoding();
    void recodingKeepsCashReceiptFigures();
    void recodingRefusedOnClosedDay();
    void closeRefused_data();
    void closeRefused();
    void closeAndReopen();
    void reopenRefused_data();
    void reopenRefused();
    void accountingSetting_data();
    void accountingSetting();
    void postingsRefusedOnClosedDay_data();
    void postingsRefusedOnClosedDay();
    void cancellationRacesClosing();

private:
    void addVisit(const QString &locker, const QString &time);
    void addTenderLine(const QString &table, const QString &suffix, int seq, const QString &code,
                       const QString &remarks);
    // Runs a scalar query on the shared connection and returns its value as a string; the tests
    // compare counts and sums through it.
    QString one(const QString &sql, const Params &p = {}) { return m_db.scalar(sql, p); }
    // The day's status, accounting lines and every tender code: what a refusal must leave.
    QString snapshot();
    // Sets the accounting's closed-through date through the server; a refused value fails the
    // running test.
    void setAccounting(const QString &through);

    // The connection every test uses; the race test opens two further connections from its connect
    // target.
    db::Database m_db{QStringLiteral("closing_procs")};
};

void TestClosingProcedures::initTestCase()
{
    QString error;
    // Without the schema none of the procedures exist, so a failure to open stops the whole run
    // with the error text.
    QVERIFY2(TestDb::openWithSchema(m_db, &error), qPrintable(error));
    // Calls on this connection carry this employee, IP and screen; the race test's closer uses a
    // different context.
    m_db.setCallContext({kEmp, kIp, QStringLiteral("HAI030")});
}

void TestClosingProcedures::init()
{
    // Emptying NUMBER_COUNTER restarts the bill numbers, which closeAndReopen relies on when it
    // looks for bills D1 and P1.
    for (const char *table : {"NUMBER_COUNTER", "HA010MS", "HA020MS", "HA040MS", "HA050MS",
                              "HA060MS", "HA070MS", "HA071MS", "HA100MS", "HA101MS", "IA020MS",
                              "IA010MS", "IA030MS", "IA035MS", "HC010MS", "HA090MS"})
        m_db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    // An empty value means the accounting has taken no day, so only the tests that set it meet the
    // accounting's boundary.
    setAccounting({});
    addVisit("101", "0700");
    addVisit("102", "0700");
    // Locker 103 visits at a different time from 101 and 102.
    addVisit("103", "0707");
}

void TestClosingProcedures::addVisit(const QString &locker, const QString &time)
{
    // Lacks ":T", so it only serves the two sale-line inserts below.
    const Params p{{"D", kDate}, {"L", locker}};
    // The visit starts unpaid (PAY_YN 'N'); settle() is what marks it paid.
    m_db.exec("INSERT INTO HA010MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, COME_COURSE, COME_TIME, "
              "COME_NAME, PAY_YN) VALUES (:D, :L, 1, 'IC', :T, :L, 'N')",
              {{"D", kDate}, {"L", locker}, {"T", time}});
    // Menu '21' at 100000 and menu '22' at 20000 are the sale lines that closeAndReopen later
    // finds summed in IA010MS.
    m_db.exec("INSERT INTO HA020MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, SEQ_NO, MENU_GUBUN, "
              "SALE_AMT, SALE_QTY) VALUES (:D, :L, 1, 1, '21', 100000, 1)",
              p);
    m_db.exec("INSERT INTO HA020MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, SEQ_NO, MENU_GUBUN, "
              "SALE_AMT, SALE_QTY) VALUES (:D, :L, 1, 2, '22', 20000, 1)",
              p);
}

void TestClosingProcedures::addTenderLine(const QString &table, const QString &suffix, int seq,
                                          const QString &code, const QString &remarks)
{
    // Every tender line is on locker 101 with amount 1000 and pay number 1; only the table,
    // sequence, code and remarks vary.
    Params p{{"D", kDate}, {"S", QString::number(seq)}, {"C", code}, {"R", remarks}};
    m_db.exec(QStringLiteral("INSERT INTO %1 (SALE_DATE, LOCKER_NO, LOCKER_SEQ, SEQ_NO, "
                             "PAY_CODE, PAY_AMT, PAY_NO, REMARKS) VALUES (:D, '101', 1, :S, :C, "
                             "1000, 1, :R)")
                  .arg(table),
              p);
    // The mirror line in IA020MS goes on bill "1011" plus the suffix, which is how recoding
    // selects '1011D' and '1011P'.
    p.insert("B", QStringLiteral("1011") + suffix);
    m_db.exec("INSERT INTO IA020MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, PAY_SEQ, PAY_CODE, "
              "SALE_AMT, REMARKS) VALUES (:D, '2001', '01', :B, :S, :C, 1000, :R)",
              p);
}

// Returns one "table|col|..." line per row, in a fixed table order, and joins the lines with
// newlines.
QString TestClosingProcedures::snapshot()
{
    QStringList out;
    const std::pair<const char *, const char *> queries[] = {
        {"HC010MS", "SALE_DATE, CLOSE_YN, CLOSE_EMP_NO, CANCEL_EMP_NO"},
        {"IA010MS", "BILL_NO, BILL_SEQ, MENU_CODE, SALE_AMT"},
        {"HA040MS", "LOCKER_NO, SEQ_NO, PAY_CODE"},
        {"HA050MS", "LOCKER_NO, SEQ_NO, PAY_CODE"},
        {"IA020MS", "BILL_NO, PAY_SEQ, PAY_CODE"},
        {"HA090MS", "LOCKER_NO, LOCKER_SEQ"},
    };
    for (const auto &[table, columns] : queries) {
        db::Query q(m_db);
        // Ordering by the selected columns themselves makes equal contents compare equal, whatever
        // order the rows were written in.
        q.setSql(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1")
                     .arg(QLatin1String(columns), QLatin1String(table)));
        q.open();
        while (q.next()) {
            QStringList row{QLatin1String(table)};
            // The column count is the number of commas plus one; for "LOCKER_NO, SEQ_NO, PAY_CODE"
            // that is 3.
            for (int i = 0; i < QString::fromLatin1(columns).count(u',') + 1; ++i)
                row << q.value(i);
            out << row.join(u'|');
        }
        q.close();
    }
    return out.join(u'\n');
}

void TestClosingProcedures::setAccounting(const QString &through)
{
    QCOMPARE(server::setSettingValue(m_db, "ACCOUNTING_CLOSED_THROUGH", through, kEmp, kIp),
             QString());
}

// Only two rows change their code: a 110 line whose remarks start with the full prefix, and a 120
// line carrying the "approved elsewhere" remarks. Every other pairing keeps its code.
void TestClosingProcedures::recoding_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("remarks");
    QTest::addColumn<QString>("after");
    const QString card = kPrefix + QStringLiteral("0000123456");
    QTest::newRow("cash by a prepaid card") << "110" << card << "170";
    QTest::newRow("cash, another card number") << "110" << "9410000000001234" << "110";
    QTest::newRow("cash, the prefix cut short") << "110" << kPrefix.left(5) << "110";
    QTest::newRow("plain cash") << "110" << "" << "110";
    QTest::newRow("card approved elsewhere") << "120" << "이지체크" << "125";
    QTest::newRow("card through the gateway") << "120" << "" << "120";
    QTest::newRow("card, a prepaid card number") << "120" << card << "120";
    QTest::newRow("deposit with a prepaid card number") << "440" << card << "440";
    QTest::newRow("deposit, approved elsewhere") << "440" << "이지체크" << "440";
    QTest::newRow("credit") << "170" << "" << "170";
}

// Settlement and prepaid lines alike, each with its mirror; a second run changes nothing.
void TestClosingProcedures::recoding()
{
    QFETCH(QString, code);
    QFETCH(QString, remarks);
    QFETCH(QString, after);
    // The same code and remarks go on a settlement line and on a prepaid line, each with its
    // IA020MS mirror, so one run checks all four places.
    addTenderLine("HA050MS", "D", 1, code, remarks);
    addTenderLine("HA040MS", "P", 1, code, remarks);
    QCOMPARE(recode(m_db), QString());
    // Taken after the first run, so the second run has to reproduce it exactly for the update to
    // count as repeatable.
    const QString once = snapshot();
    for (const char *sql : {"SELECT PAY_CODE FROM HA050MS", "SELECT PAY_CODE FROM HA040MS",
                            "SELECT PAY_CODE FROM IA020MS WHERE BILL_NO = '1011D'",
                            "SELECT PAY_CODE FROM IA020MS WHERE BILL_NO = '1011P'"})
        QCOMPARE(one(QLatin1String(sql)), after);
    QCOMPARE(recode(m_db), QString());
    QCOMPARE(snapshot(), once);
}

// What a visit may still get cash receipts for is the same before and after the update: the
// lines paid by a prepaid card, prepaid or settlement, count at 90% whether "110" or "170".
void TestClosingProcedures::recodingKeepsCashReceiptFigures()
{
    // Player 101 pays 100000 on a prepaid bill and 20000 on the settlement bill.
    QList<Player> team{{"101"}};
    team[0].prepaid = 100000;
    // The settlement's single tender is code 110 with prefixed remarks.
    QVERIFY(settle(m_db, team, {{"110", kPrefix + "0000000001"}}) > 0);
    // The settlement's cart fee by a prepaid card; the prepaid green fee by one too.
    m_db.exec("UPDATE HA040MS SET REMARKS = :R", {{"R", kPrefix + "0000000002"}});
    m_db.exec("UPDATE IA020MS SET REMARKS = :R WHERE BILL_NO = '1011P'",
              {{"R", kPrefix + "0000000002"}});
    // Runs PR_HZH180_02 for locker 101 on bill "1011" and returns its AISSUABLE_AMT output.
    const auto issuable = [&] {
        db::StoredProc proc(m_db);
        proc.setName("PR_HZH180_02");
        proc.setParam("ASALE_DATE", kDate);
        proc.setParam("AUPJANG_CODE", "2001");
        proc.setParam("APOS_NO", "01");
        proc.setParam("ABILL_NO", "1011");
        proc.setParam("ALOCKER_NO", "101");
        proc.setParam("ALOCKER_SEQ", "1");
        proc.exec();
        return proc.param("AISSUABLE_AMT");
    };
    const QString before = issuable();
    // Both tenders count at 90%: 90000 for the prepaid line plus 18000 for the settlement line.
    QCOMPARE(before, QStringLiteral("108000"));   // 90% of 100,000 + 20,000
    QCOMPARE(recode(m_db), QString());
    QCOMPARE(one("SELECT COUNT(*) FROM HA040MS WHERE PAY_CODE = '170'"), QStringLiteral("1"));
    QCOMPARE(one("SELECT COUNT(*) FROM HA050MS WHERE PAY_CODE = '170'"), QStringLiteral("1"));
    QCOMPARE(issuable(), before);
    // The update leaves the day consistent: checkDay has no findings.
    QCOMPARE(server::checkDay(m_db, kDate).size(), 0);
}

void TestClosingProcedures::recodingRefusedOnClosedDay()
{
    addTenderLine("HA050MS", "D", 1, "120", "이지체크");
    // The closing row is written directly here, so only the closed flag, and not a real closing,
    // causes the refusal.
    m_db.exec("INSERT INTO HC010MS (SALE_DATE, CLOSE_YN) VALUES (:D, 'Y')", {{"D", kDate}});
    const QString refusal = recode(m_db);
    QVERIFY2(refusal.contains(QStringLiteral("마감된 영업일자")), qPrintable(refusal));
    // The refused update left the line's code as it was.
    QCOMPARE(one("SELECT PAY_CODE FROM HA050MS"), QStringLiteral("120"));
}

void TestClosingProcedures::closeRefused_data()
{
    // Each row prepares the day, and `says` lists fragments that must all appear in the closing's
    // refusal.
    QTest::addColumn<std::function<void(db::Database &)>>("prepare");
    QTest::addColumn<QStringList>("says");
    using Prepare = std::function<void(db::Database &)>;
    QTest::newRow("an unsettled team")
        << Prepare([](db::Database &db) { settle(db, kTeamA); })
        << QStringList{"마감할 수 없습니다", "미정산 1팀 1명 (락카 103-1)"};
    QTest::newRow("a team partly settled")
        << Prepare([](db::Database &db) {
               settle(db, kTeamB);
               // Settles only 101, leaving 102 of team A unsettled while team B is settled.
               settle(db, {kTeamA.first()});
           })
        << QStringList{"미정산 1팀 1명 (락카 102-1)"};
    // Counted alike by the closing screen (server::unsettledTeamCount): a visit without its
    // paid flag is not settled.
    QTest::newRow("a visit without its paid flag")
        << Prepare([](db::Database &db) {
               settle(db, kTeamA);
               settle(db, kTeamB);
               // The visit's other rows stay settled; only the missing flag makes it count as
               // open.
               db.exec("UPDATE HA010MS SET PAY_YN = NULL WHERE LOCKER_NO = '103'");
               QCOMPARE(server::unsettledTeamCount(db, kDate), 1);
           })
        << QStringList{"미정산 1팀 1명 (락카 103-1)"};
    QTest::newRow("a mark left")
        << Prepare([](db::Database &db) {
               settle(db, kTeamA);
               settle(db, kTeamB);
               // The marks are committed and never released.
               refusalOf(db, [&] { marks(db, kTeamB, "1"); });
           })
        << QStringList{"정산중인 락카 1개 (103-1)"};
    QTest::newRow("nothing settled, marks taken")
        << Prepare([](db::Database &db) { refusalOf(db, [&] { marks(db, kTeamA, "1"); }); })
        << QStringList{"미정산 2팀 3명", "정산중인 락카 2개 (101-1, 102-1)"};
    QTest::newRow("already closed")
        << Prepare([](db::Database &db) {
               settle(db, kTeamA);
               settle(db, kTeamB);
               db.exec("INSERT INTO HC010MS (SALE_DATE, CLOSE_YN) VALUES (:D, 'Y')",
                       {{"D", kDate}});
           })
        << QStringList{"이미 마감된 영업일자"};
    QTest::newRow("taken by the accounting")
        << Prepare([](db::Database &db) {
               settle(db, kTeamA);
               settle(db, kTeamB);
               // Written directly because the prepare function has only the database. The refusal
               // shows this date with dashes.
               server::setSettingValue(db, "ACCOUNTING_CLOSED_THROUGH", "20250611", kEmp, kIp);
           })
        << QStringList{"영업회계 시스템이 2025-06-11까지 일마감", "마감할 수 없습니다"};
}

// The refusal names what is open, and nothing of the closing is written (not even the
// recoding of the day's lines).
void TestClosingProcedures::closeRefused()
{
    QFETCH(std::function<void(db::Database &)>, prepare);
    QFETCH(QStringList, says);
    prepare(m_db);
    // An extra line that the recoding would change (seq 90), so a closing that recoded before
    // refusing would show up in the snapshot.
    addTenderLine("HA050MS", "D", 90, "120", "이지체크");
    const QString before = snapshot();
    const QString refusal = close(m_db);
    for (const QString &s : says)
        QVERIFY2(refusal.contains(s), qPrintable(refusal));
    QCOMPARE(snapshot(), before);
}

void TestClosingProcedures::closeAndReopen()
{
    QList<Player> teamA = kTeamA;
    // Locker 102 prepays its green fee, so bill 1 carries 120000 + 20000 = 140000, split as 70000
    // by code 110 and 70000 by code 120.
    teamA[1].prepaid = 100000;
    QVERIFY(settle(m_db, teamA, {{"110", kPrefix + "0000000001"}, {"120", "이지체크"}}) > 0);
    QVERIFY(settle(m_db, kTeamB) > 0);
    QCOMPARE(close(m_db), QString());

    QCOMPARE(one("SELECT CLOSE_YN || '|' || CLOSE_EMP_NO FROM HC010MS WHERE SALE_DATE = :D",
                 {{"D", kDate}}),
             QStringLiteral("Y|1001"));
    // The closing recoded both of team A's tenders; only team B's plain code-110 line keeps its
    // code.
    QCOMPARE(one("SELECT COUNT(*) FROM HA050MS WHERE PAY_CODE IN ('110', '120')"),
             QStringLiteral("1"));   // team B's cash
    QCOMPARE(one("SELECT COUNT(*) FROM IA020MS WHERE PAY_CODE IN ('170', '125')"),
             QStringLiteral("2"));
    // The front's sales for the accounting: per bill and item, adding up to the bills. Bill 1
    // (101, 102): green fee 100,000 (102's is prepaid), carts 40,000; bill 2 (103); the prepaid
    // bill of 102.
    QCOMPARE(one("SELECT COUNT(*) FROM IA010MS WHERE UPJANG_CODE = '2001'"), QStringLiteral("5"));
    // Three visits at 120000 each: 360000 in all across the five accounting lines.
    QCOMPARE(one("SELECT SUM(SALE_AMT) FROM IA010MS WHERE SALE_DATE = :D AND UPJANG_CODE = '2001'",
                 {{"D", kDate}}),
             QStringLiteral("360000"));
    QCOMPARE(one("SELECT SUM(SALE_AMT) FROM IA010MS WHERE MENU_CODE = '21'"),
             QStringLiteral("300000"));
    QCOMPARE(one("SELECT SALE_AMT FROM IA010MS WHERE BILL_NO = 'D1' AND MENU_CODE = '22'"),
             QStringLiteral("40000"));
    QCOMPARE(one("SELECT MENU_CODE || ' ' || SALE_AMT FROM IA010MS WHERE BILL_NO = 'P1'"),
             QStringLiteral("21 100000"));
    // 140000 + 120000 on the settlement bills plus 100000 on the prepaid bill add up to the same
    // 360000 as the accounting lines.
    QCOMPARE(one("SELECT (SELECT SUM(PAY_AMT) FROM HA050MS) + (SELECT SUM(PAY_AMT) FROM HA040MS)"),
             QStringLiteral("360000"));

    // Re-opened on a manager's word: the accounting lines go, the manager is recorded.
    QCOMPARE(reopen(m_db), QString());
    QCOMPARE(one("SELECT CLOSE_YN || '|' || CANCEL_EMP_NO || '|' || CANCEL_EMP_NAME FROM HC010MS"),
             QStringLiteral("N|9001|김지배"));
    QVERIFY(!one("SELECT CANCEL_DATE FROM HC010MS").isEmpty());
    // Reopening removes every accounting line the closing wrote.
    QCOMPARE(one("SELECT COUNT(*) FROM IA010MS"), QStringLiteral("0"));
    // A posting goes through again, and the day closes once more.
    QCOMPARE(recode(m_db), QString());
    QCOMPARE(close(m_db), QString());
    QCOMPARE(one("SELECT COUNT(*) FROM IA010MS"), QStringLiteral("5"));
    // Once the accounting has taken the day, it stays closed.
    setAccounting(kDate);
    const QString before = snapshot();
    QVERIFY(reopen(m_db).contains(QStringLiteral("마감은 취소할 수 없습니다")));
    QCOMPARE(snapshot(), before);
    setAccounting(QStringLiteral("20250610"));
    QCOMPARE(reopen(m_db), QString());
}

void TestClosingProcedures::reopenRefused_data()
{
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("manager");
    QTest::addColumn<QString>("accounting");
    QTest::addColumn<QString>("says");
    // An empty manager number is refused even though the day is closed.
    QTest::newRow("no manager") << true << "" << "" << "담당자가 없습니다";
    QTest::newRow("day not closed") << false << "9001" << "" << "마감되지 않은 영업일자";
    QTest::newRow("accounting took the day") << true << "9001" << "20250611"
                                             << "2025-06-11까지 일마감";
    QTest::newRow("accounting took later days") << true << "9001" << "20251231"
                                                << "마감은 취소할 수 없습니다";
}

void TestClosingProcedures::reopenRefused()
{
    QFETCH(bool, closed);
    QFETCH(QString, manager);
    QFETCH(QString, accounting);
    QFETCH(QString, says);
    settle(m_db, kTeamA);
    settle(m_db, kTeamB);
    if (closed)
        QCOMPARE(close(m_db), QString());
    // An empty value clears the setting, so those rows meet no accounting boundary.
    setAccounting(accounting);
    const QString before = snapshot();
    const QString refusal = reopen(m_db, manager);
    QVERIFY2(refusal.contains(says), qPrintable(refusal));
    QCOMPARE(snapshot(), before);
}

void TestClosingProcedures::accountingSetting_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("a date") << "20250611" << true;
    QTest::newRow("empty") << "" << true;
    // Eight digits alone are not enough: a date that does not exist on the calendar is refused.
    QTest::newRow("no such day") << "20250231" << false;
    QTest::newRow("with dashes") << "2025-06-11" << false;
    QTest::newRow("month only") << "202506" << false;
}

void TestClosingProcedures::accountingSetting()
{
    QFETCH(QString, value);
    QFETCH(bool, accepted);
    // Starts from a known date, so a refused value can be seen to leave it unchanged.
    setAccounting(QStringLiteral("20240101"));
    const QString why =
        server::setSettingValue(m_db, "ACCOUNTING_CLOSED_THROUGH", value, kEmp, kIp);
    QCOMPARE(why.isEmpty(), accepted);
    QCOMPARE(server::accountingClosedThrough(m_db),
             accepted ? value : QStringLiteral("20240101"));
    // Only an accepted non-empty value counts as taking kDate; here the only accepted date is
    // 20250611, kDate itself.
    QCOMPARE(server::accountingHasTaken(m_db, kDate), accepted && !value.isEmpty());
}

void TestClosingProcedures::postingsRefusedOnClosedDay_data()
{
    QTest::addColumn<QString>("proc");
    QTest::addColumn<Params>("params");
    Params line = visitParams("103");
    // A new settlement line for locker 103 on bill 9.
    line.insert({{"APAY_TOT_AMT", "1000"}, {"APAY_YN", "Y"}, {"APAY_NO", "9"},
                 {"AEDITSTATUS", "1"}});
    QTest::newRow("settlement line") << "PR_HAI030_02" << line;
    Params cancel = visitParams("101");
    // Cancels bill 1 by its pay number.
    cancel.insert({{"APAY_NO", "1"}, {"AEDITSTATUS", "2"}});
    QTest::newRow("bill cancellation") << "PR_HAI030_02" << cancel;
    Params tender = visitParams("101");
    tender.insert({{"APAY_CODE", "110"}, {"APAY_AMT", "1000"}, {"AEDITSTATUS", "1"}});
    QTest::newRow("settlement tender") << "PR_HAI030_03" << tender;
    QTest::newRow("prepaid tender") << "PR_HAI020_03" << tender;
    Params prepaid = visitParams("103");
    prepaid.insert({{"APREPAY_TOT_AMT", "1000"}, {"APREPAY_ENTR", "Y"},
                    {"APREPAY_ENTR_AMT", "1000"}, {"APAY_YN", "Y"}, {"APAY_NO", "9"},
                    {"AEDITSTATUS", "1"}});
    QTest::newRow("prepaid line") << "PR_HAI020_02" << prepaid;
    Params stamp = visitParams("103");
    stamp.insert("AEDITSTATUS", "1");
    QTest::newRow("charge stamp") << "PR_HAI030_01" << stamp;
    QTest::newRow("payment-code update")
        << "PR_HBI010_03" << Params{{"ASALE_DATE", kDate}, {"AU_EMP_NO", kEmp}, {"AU_IP", kIp}};
}

void TestClosingProcedures::postingsRefusedOnClosedDay()
{
    QFETCH(QString, proc);
    QFETCH(Params, params);
    settle(m_db, kTeamA);
    settle(m_db, kTeamB);
    QCOMPARE(close(m_db), QString());
    const QString before = snapshot();
    const QString refusal = refusalOf(m_db, [&] {
        // The marks are taken in the same transaction as the posting, so whichever call refuses,
        // the snapshot, marks included, has to come out unchanged.
        marks(m_db, kTeamA + kTeamB, "1");
        call(m_db, proc, params);
    });
    QVERIFY2(refusal.contains(QStringLiteral("마감된 영업일자")), qPrintable(refusal));
    QCOMPARE(snapshot(), before);
}

// A cashier cancels a settled team's bill while the closing runs. Either the closing is first
// (the cancellation is refused: the day is closed) or the cancellation (the closing is refused:
// a team is open again); never both, and the books balance after either.
void TestClosingProcedures::cancellationRacesClosing()
{
    // Each Desk opens its own connection from this target, so the two calls really run side by
    // side with the fixture's connection.
    const db::ConnectTarget target = TestDb::targetOf(m_db);
    int closingWon = 0;
    int cancelWon = 0;
    // race::rounds decides how many rounds run, given 6.
    const int rounds = race::rounds(6);
    for (int round = 0; round < rounds; ++round) {
        // Resets the tables each round, so every round starts from two freshly settled teams.
        init();
        settle(m_db, kTeamA);
        const qint64 payNo = settle(m_db, kTeamB);
        QVERIFY(payNo > 0);
        QSemaphore ready;
        QSemaphore go;
        // The cashier reports a cancellation's refusal as text instead of letting it throw out of
        // the desk.
        Desk cashier(target, 1, ready, go, [&](db::Database &db) {
            try {
                cancelBill(db, kTeamB, payNo);
            } catch (const db::DbError &e) {
                return e.text();
            }
            return QString();
        }, db::CallContext{kEmp, kIp, QStringLiteral("HAI030")});
        Desk closer(target, 2, ready, go, [&](db::Database &db) { return close(db); },
                    db::CallContext{QStringLiteral("2001"), QStringLiteral("10.0.0.8"),
                                    QStringLiteral("HBI010")});
        // Both desks wait on the semaphores and are released together.
        QVERIFY(race::runTogether(ready, go, {&cashier, &closer}));
        // `failure` is separate from `refusal` and has to stay empty: only a refusal is an
        // acceptable outcome of the race.
        QCOMPARE(cashier.failure, QString());
        QCOMPARE(closer.failure, QString());
        // Exactly one of the two is refused; two refusals or two successes both fail the test.
        QVERIFY2(cashier.refusal.isEmpty() != closer.refusal.isEmpty(),
                 qPrintable(cashier.refusal + " / " + closer.refusal));
        const bool closed = !cashier.refusal.isEmpty();
        if (closed) {
            ++closingWon;
            QVERIFY2(cashier.refusal.contains(QStringLiteral("마감된 영업일자")),
                     qPrintable(cashier.refusal));
            QCOMPARE(one("SELECT CLOSE_YN FROM HC010MS"), QStringLiteral("Y"));
            // All three visits are still paid, and the accounting holds the full 360000.
            QCOMPARE(one("SELECT COUNT(*) FROM HA010MS WHERE PAY_YN = 'Y'"), QStringLiteral("3"));
            QCOMPARE(one("SELECT SUM(SALE_AMT) FROM IA010MS"), QStringLiteral("360000"));
        } else {
            ++cancelWon;
            QVERIFY2(closer.refusal.contains(QStringLiteral("미정산 1팀 1명")),
                     qPrintable(closer.refusal));
            QCOMPARE(one("SELECT COALESCE(MAX(CLOSE_YN), 'N') FROM HC010MS"), QStringLiteral("N"));
            // Only team A's two visits are still paid, and the refused closing wrote no accounting
            // lines.
            QCOMPARE(one("SELECT COUNT(*) FROM HA010MS WHERE PAY_YN = 'Y'"), QStringLiteral("2"));
            QCOMPARE(one("SELECT COUNT(*) FROM IA010MS"), QStringLiteral("0"));
        }
        // Whichever side went first, the day has to pass the consistency check.
        const QList<server::DayFinding> findings = server::checkDay(m_db, kDate);
        QVERIFY2(findings.isEmpty(), qPrintable(findings.value(0).description));
    }
    // The counts are only logged; a round count where one side never goes first does not fail the
    // test.
    qInfo("closing first %d, cancellation first %d", closingWon, cancelWon);
}

QTEST_GUILESS_MAIN(TestClosingProcedures)
#include "tst_closingprocedures.moc"
