/*
 * Drives the check-in stored procedures through db::StoredProc against a fee database opened once,
 * and checks the rows they leave in the visit, charge, history, post-pay bill, reservation and
 * counter tables. initTestCase seeds the fixed data: a member, two menu lines, lockers 101 to 110,
 * and a tee sheet. init empties the per-test tables before every test function, so each test
 * starts with no visits and builds its own team through seedTeam. Rows are built by newRow,
 * loadedRow and walkIn the way the screens send them, and passed through run, which turns an
 * exception or error output into a refusal string. Refusal tests compare a text snapshot of the
 * tables before and after the call. The race tests run two Desk connections per round and require
 * that exactly one of them is refused.
 */
#include "server/FeeTax.h"
#include "server/Server.h"
#include "core/Procedures.h"
#include "core/Utils.h"
#include "support/Desks.h"
#include "tst_feefixture.h"

#include <QtTest>

// The check-in save: PR_HAI010_01 registers a visit with its green fee, changes it (a locker
// change carries its charges, the post-pay bills it pays and the payer keys of other visits),
// removes it (its post-pay bills go back to the temporary locker "999"), and never touches a
// visit that is settled, prepaid, held in settlement or billed; PR_CAI020_01 makes the walk-in
// reservation of a tee time. A refusal leaves the database as it was; two desks saving the
// same locker or the same tee time at once end with one visit, one reservation.

using namespace feetest;
using race::Desk;

namespace {

using Params = QHash<QString, QString>;

// Sale date of every seeded and sent row; field() only ever reads visits under this date, so a row
// saved under another date would not be found by it.
const QString kDay = kWeekday;   // a Wednesday of the demo fee table
// Tee time of the seeded team and the default walk-in slot; 0800 is open on both courses after
// initTestCase, so a walk-in here succeeds unless the test books it first.
const QString kTime = QStringLiteral("0800");
// Sent as AU_EMP_NO and also placed in the call context; the tests compare U_EMP_NO and I_EMP_NO
// against it.
const QString kEmp = QStringLiteral("1001");
// Sent as AU_IP and in the call context; the "marked" refusal setup uses a different address so
// that the settlement mark belongs to another desk.
const QString kIp = QStringLiteral("10.0.0.7");

// Declared parameters of PR_HAI010_01 in registry order; declaredParameters compares the whole
// list, so order matters, and newRow supplies a value for each of these 30 names.
const QStringList kVisitParams{
    "ASALE_DATE",     "ACOME_COURSE",     "ACOME_TIME",       "ARSV_NO",
    "AVIP_YN",        "ARSV_GUBUN",       "ACOME_NAME",       "AMEMBER_NO",
    "AEVENT_NO",      "ALOCKER_NO",       "AJIBUL_LOCKER_NO", "ACHARGE_GUBUN",
    "ARATE_GUBUN",    "AROUND_GUBUN",     "ADOME_GUBUN",      "ASEX_GUBUN",
    "ACHECKIN_TIME",  "ACHECKOUT_TIME",   "APAY_YN",          "ACOME_SEQ",
    "ALOCKER_SEQ",    "AJIBUL_LOCKER_SEQ", "AGUEST_TYPE",     "ABUSINESS_GUBUN",
    "ADETAIL_GUBUN",  "AOLD_LOCKER_NO",   "AOLD_LOCKER_SEQ",  "AU_EMP_NO",
    "AU_IP",          "AEDITSTATUS"};

// Declared parameters of PR_CAI020_01; walkIn supplies 25 of the 27 and leaves out AMSGCODE and
// AMSG, which the walk-in tests read back as outputs.
const QStringList kWalkInParams{
    "ARSV_NO",     "ASTATUS_CODE",  "AACCEPT_NO",     "AMEMBER_NO",  "AGUEST_TYPE",
    "ACHARGE_GUBUN", "ARATE_GUBUN", "ACOME_DATE",     "ACOME_TIME",  "ACOURSE_CODE",
    "AGUEST_NAME", "AGUEST_ID_NO",  "AGUEST_TEL_NO",  "AVIP_YN",     "AMOBILE_NO",
    "APERSON_CNT", "AACCEPT_NAME",  "AACCEPT_TEL_NO", "ARSV_GUBUN",  "ARSV_WAY",
    "AAUTO_CANCEL_YN", "AREMARKS",  "AU_EMP_NO",      "AU_IP",       "AEDITSTATUS",
    "AMSGCODE",    "AMSG"};

// A new player row as the check-in screen sends it: a guest on 18 holes paying for himself.
Params newRow(const QString &locker, const QString &seq = QStringLiteral("1"),
              const QString &name = QStringLiteral("홍길동"))
{
    // AEDITSTATUS "2" marks a new row and AOLD_LOCKER_* stay empty because nothing was loaded; the
    // payer locker and sequence equal the row's own, so the visit pays for itself. ACHARGE_GUBUN
    // "99" is the fee code greenFeeBreakdown is asked about, and an empty ACHECKIN_TIME leaves the
    // time to the server.
    return {{"ASALE_DATE", kDay},        {"ACOME_COURSE", "IC"},   {"ACOME_TIME", kTime},
            {"ARSV_NO", "202506110001"}, {"AVIP_YN", "N"},         {"ARSV_GUBUN", "01"},
            {"ACOME_NAME", name},        {"AMEMBER_NO", ""},       {"AEVENT_NO", ""},
            {"ALOCKER_NO", locker},      {"AJIBUL_LOCKER_NO", locker}, {"ACHARGE_GUBUN", "99"},
            {"ARATE_GUBUN", ""},         {"AROUND_GUBUN", "A2"},   {"ADOME_GUBUN", "1"},
            {"ASEX_GUBUN", "1"},         {"ACHECKIN_TIME", ""},    {"ACHECKOUT_TIME", ""},
            {"APAY_YN", "N"},            {"ACOME_SEQ", "1"},       {"ALOCKER_SEQ", seq},
            {"AJIBUL_LOCKER_SEQ", seq},  {"AGUEST_TYPE", "100"},   {"ABUSINESS_GUBUN", "02"},
            {"ADETAIL_GUBUN", "01"},     {"AOLD_LOCKER_NO", ""},   {"AOLD_LOCKER_SEQ", ""},
            {"AU_EMP_NO", kEmp},         {"AU_IP", kIp},           {"AEDITSTATUS", "2"}};
}

// The same row as loaded from the database, to be saved as changed ("1") or deleted ("3").
Params loadedRow(const QString &locker, const QString &seq, const QString &status,
                 const QString &name = QStringLiteral("홍길동"))
{
    // The AOLD_LOCKER_* pair records the key the row was loaded under; when ALOCKER_* then differs
    // from it, the tests treat the save as a locker change.
    Params p = newRow(locker, seq, name);
    p["AOLD_LOCKER_NO"] = locker;
    p["AOLD_LOCKER_SEQ"] = seq;
    p["AEDITSTATUS"] = status;
    return p;
}

// An empty ARSV_NO asks the procedure to number the reservation and send the number back;
// ASTATUS_CODE "WI" and AEDITSTATUS "2" are the values walkInRefused alters to provoke the state
// refusals.
Params walkIn(const QString &time = kTime, const QString &name = QStringLiteral("김워크"))
{
    return {{"ARSV_NO", ""},          {"ASTATUS_CODE", "WI"},     {"AACCEPT_NO", ""},
            {"AMEMBER_NO", ""},       {"AGUEST_TYPE", "100"},     {"ACHARGE_GUBUN", "99"},
            {"ARATE_GUBUN", ""},      {"ACOME_DATE", kDay},       {"ACOME_TIME", time},
            {"ACOURSE_CODE", "IC"},   {"AGUEST_NAME", name},      {"AGUEST_ID_NO", ""},
            {"AGUEST_TEL_NO", "0000000000"}, {"AVIP_YN", ""},     {"AMOBILE_NO", ""},
            {"APERSON_CNT", "3"},     {"AACCEPT_NAME", ""},       {"AACCEPT_TEL_NO", ""},
            {"ARSV_GUBUN", "10"},     {"ARSV_WAY", ""},           {"AAUTO_CANCEL_YN", ""},
            {"AREMARKS", "W/I 내장"}, {"AU_EMP_NO", kEmp},        {"AU_IP", kIp},
            {"AEDITSTATUS", "2"}};
}

// Runs a procedure on `db`; returns the refusal (exception text or error output), "" on success.
QString run(db::Database &db, const QString &name, const Params &params, Params *outputs = nullptr)
{
    // A fresh StoredProc for each call; parameters are set by name from the hash, so the hash
    // order doesn't matter, and any name absent from the hash is simply not set here.
    db::StoredProc proc(db);
    proc.setName(name);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        proc.setParam(it.key(), it.value());
    // Both an exception and error output count as a refusal; an exception with empty text still
    // comes back as a non-empty marker, so a caller's isEmpty() check never mistakes it for
    // success.
    try {
        proc.exec();
    } catch (const db::DbError &e) {
        return e.text().isEmpty() ? QStringLiteral("(empty error)") : e.text();
    }
    // Outputs are copied only after exec returns normally; walkInRefused expects AMSG to hold the
    // message, so walk-in refusals have to arrive here as error output, not as an exception, which
    // would leave the hash empty.
    if (outputs) {
        for (const db::ProcParam &p : proc.params()) {
            if (p.output)
                outputs->insert(p.name, proc.param(p.name));
        }
    }
    // Empty on success; a non-empty error output after a normal exec is a refusal too.
    return proc.errorText();
}

} // namespace

// Qt Test runs the slots in declaration order and calls init() before each one; lockers, menus,
// the member and the tee sheet come from initTestCase and are kept across tests, while visits,
// charges, bills, reservations and counters are cleared.
class TestCheckinProcedures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_db.close(); }
    void init();

    void declaredParameters();
    void insertPostsGreenFee_data();
    void insertPostsGreenFee();
    void insertTakesNextSequence();
    void payerOfAnotherRow();
    void editChangesFields_data();
    void editChangesFields();
    void rekeyCarriesDependents_data();
    void rekeyCarriesDependents();
    void rekeyFoundByNewKey();
    void deleteReturnsPostPayToTemporaryLocker();
    void refusalsLeaveDatabaseUnchanged_data();
    void refusalsLeaveDatabaseUnchanged();
    void payFlagIgnored_data();
    void payFlagIgnored();
    void visitTexts_data();
    void visitTexts();
    // Checks that a refusal inside a caller's own transaction takes the earlier successful calls
    // with it.
    void refusalDoomsCallersSave();

    void walkInCreatesReservation();
    void walkInRefused_data();
    void walkInRefused();
    void walkInTexts_data();
    void walkInTexts();

    // The race tests repeat their setup for every round, calling init() themselves, because one
    // test function loops over many rounds.
    void twoDesksRegisterOneLocker();
    void twoDesksWalkInOneTeeTime();

private:
    // Runs the visit save on the shared connection and discards any outputs; returns "" on
    // success.
    QString visit(const Params &p) { return run(m_db, QStringLiteral("PR_HAI010_01"), p); }
    QString value(const QString &sql, const Params &params = {}) { return m_db.scalar(sql, params); }
    // Reads one column of the visit keyed by kDay, locker and sequence; the sequence defaults to
    // the first visit.
    QString field(const QString &column, const QString &locker, const QString &seq = "1");
    // Text image of the checked tables, used to prove that a refused call changed nothing.
    QString snapshot();
    void seedTeam();
    // Named connection shared by all tests; the race tests reach the same database through its
    // connect target.
    db::Database m_db{QStringLiteral("checkinprocs")};
};

void TestCheckinProcedures::initTestCase()
{
    server::registerServer();
    QString error;
    // The whole suite stops here if the fee database can't be opened, with the error printed.
    QVERIFY2(openFeeDb(m_db, &error), qPrintable(error));
    // Every call on m_db carries kEmp, kIp and the screen code HAI010.
    m_db.setCallContext({kEmp, kIp, QStringLiteral("HAI010")});
    // The member used by the "member: fee again" row of editChangesFields.
    addMember(m_db, QStringLiteral("0000000100"), QStringLiteral("00"));
    // Two menu lines in outlet 2001: kind 21 is the green fee, the kind the tests use to pick the
    // fee line out of HA020MS, and kind 23 is a rental at 30000, the amount of the line seedTeam
    // posts for 101.
    const QString menu = QStringLiteral(
        "INSERT INTO JB010MS (UPJANG_CODE, MENU_CODE, MENU_GUBUN_CODE, MENU_NAME, UNIT_AMT) "
        "VALUES ('2001', :CODE, :KIND, :NAME, :AMT)");
    m_db.exec(menu, {{"CODE", "2001211001"}, {"KIND", "21"}, {"NAME", "그린피"}, {"AMT", "0"}});
    m_db.exec(menu, {{"CODE", "2001230001"}, {"KIND", "23"}, {"NAME", "골프채 대여"},
                     {"AMT", "30000"}});
    // Registers lockers 101 to 110 as vacant; 777, the two-character "10" and the temporary "999"
    // are not registered.
    for (int n = 101; n <= 110; ++n)
        m_db.exec(QStringLiteral("INSERT INTO HA200MS (LOCKER_NO, LOCKER_STAT) VALUES (:L, 'V')"),
                  {{"L", QString::number(n)}});
    // Opens four tee times on both courses, eight slots in all; 0900 has no slot at all, which
    // gives the "no tee sheet" refusal.
    for (const char *t : {"0800", "0807", "0814", "0821"}) {
        for (const char *c : {"IC", "OC"})
            m_db.exec(QStringLiteral("INSERT INTO CX032MS (USE_DATE, COURSE_CODE, TEE_TIME, "
                                     "STATUS_CODE) VALUES (:D, :C, :T, 'OP')"),
                      {{"D", kDay}, {"C", QLatin1String(c)}, {"T", QLatin1String(t)}});
    }
    // Closes IC 0821 only, for the "closed tee time" refusal; OC 0821 stays open.
    m_db.exec(QStringLiteral("UPDATE CX032MS SET STATUS_CODE = 'CL' WHERE TEE_TIME = '0821' "
                             "AND COURSE_CODE = 'IC'"));
}

void TestCheckinProcedures::init()
{
    // Also clears NUMBER_COUNTER and HC010MS, so reservation numbering and a closed day set by one
    // test don't carry over into the next.
    for (const char *t : {"NUMBER_COUNTER", "HA010MS", "HA020MS", "HA030MS", "HA015HS", "HA070MS",
                          "HA090MS", "HC010MS", "CA020MS"})
        m_db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
}

QString TestCheckinProcedures::field(const QString &column, const QString &locker,
                                     const QString &seq)
{
    // Only the column name is formatted into the SQL; the key values are bound as parameters.
    return value(QStringLiteral("SELECT %1 FROM HA010MS WHERE SALE_DATE = :D AND LOCKER_NO = :L "
                                "AND LOCKER_SEQ = :S").arg(column),
                 {{"D", kDay}, {"L", locker}, {"S", seq}});
}

QString TestCheckinProcedures::snapshot()
{
    QStringList out;
    // HA070MS, HA090MS and HC010MS aren't in this list, so a change to them would not show in the
    // comparison.
    for (const char *t : {"HA010MS", "HA020MS", "HA030MS", "HA015HS", "CA020MS", "HA200MS",
                          "NUMBER_COUNTER"}) {
        db::Query q(m_db);
        q.setSql(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(t)));
        q.open();
        QStringList rows;
        // Each row becomes its field values joined by '|'; a NULL field's text depends on q.value
        // and is compared as such.
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < q.fieldCount(); ++i)
                row << q.value(i);
            rows << row.join(QLatin1Char('|'));
        }
        // Sorting makes the text independent of the order in which the database returns rows, so
        // only a difference in content fails the comparison.
        rows.sort();
        // The table name comes first and its sorted rows follow, for example "HA010MS", then
        // "row1", then "row2", all joined with newlines at the end.
        out << QLatin1String(t) << rows;
    }
    return out.join(QLatin1Char('\n'));
}

// A team at 08:00 on IC: 101 pays for itself and for 102; 101 has a rental, a fee change in
// its history and a post-pay bill of the lounge; 103 is settled, 104 has a paid first visit
// and nothing open.
void TestCheckinProcedures::seedTeam()
{
    // 101 is saved as a new row paying for itself, which also posts its green-fee line of kind 21.
    QCOMPARE(visit(newRow("101")), QString());
    Params second = newRow("102", "1", QStringLiteral("이순신"));
    // ACOME_SEQ orders the players within the team; 102's payer is set to 101's first visit.
    second["ACOME_SEQ"] = "2";
    second["AJIBUL_LOCKER_NO"] = "101";
    second["AJIBUL_LOCKER_SEQ"] = "1";
    QCOMPARE(visit(second), QString());
    Params third = newRow("103", "1", QStringLiteral("강감찬"));
    third["ACOME_SEQ"] = "3";
    QCOMPARE(visit(third), QString());
    // Settlement is written directly into both the visit and its charge lines, so 103 counts as
    // settled in both tables.
    m_db.exec(QStringLiteral("UPDATE HA010MS SET PAY_YN = 'Y' WHERE LOCKER_NO = '103'"));
    m_db.exec(QStringLiteral("UPDATE HA020MS SET PAY_YN = 'Y' WHERE LOCKER_NO = '103'"));
    // Rental line number 2 after the green-fee line, with PREPAY_GUBUN 'D' like the fee line and
    // not the 'P' the "prepaid line" setup uses; editChangesFields expects it to stay at 30000.
    m_db.exec(QStringLiteral(
                  "INSERT INTO HA020MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, SEQ_NO, COME_COURSE, "
                  "COME_TIME, MENU_GUBUN, MENU_CODE, SALE_AMT, PREPAY_GUBUN, PAY_YN) VALUES "
                  "(:D, '101', 1, 2, 'IC', '0800', '23', '2001230001', 30000, 'D', 'N')"),
              {{"D", kDay}});
    // One fee-change history row of 101/1; rekeyCarriesDependents expects it to move with the
    // visit.
    m_db.exec(QStringLiteral("INSERT INTO HA015HS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, CHANGE_SEQ, "
                             "CHANGE_REMARK) VALUES (:D, '101', '1', 1, '요금변경')"),
              {{"D", kDay}});
    // B1 comes from another outlet and is decided on 101/1; B2 sits on temporary locker 999 with
    // no sequence and is decided on 102/1, so a change or delete of 101 must move B1 and leave B2
    // alone.
    m_db.exec(QStringLiteral(
                  "INSERT INTO HA030MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, SALE_YN, SEQ_NO, "
                  "SALE_AMT, TEMP_LOCKER_NO, TEMP_LOCKER_SEQ, DECI_LOCKER_NO, DECI_LOCKER_SEQ) "
                  "VALUES (:D, '2002', '01', 'B1', 'Y', '1', 12000, '101', 1, '101', 1), "
                  "(:D, '2003', '01', 'B2', 'Y', '1', 8000, '999', NULL, '102', 1)"),
              {{"D", kDay}});
    // 104's first visit is inserted directly as paid at OC 0700 with no charge lines, so a new 104
    // visit has to use sequence 2, and sequence 1 is refused.
    m_db.exec(QStringLiteral("INSERT INTO HA010MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, COME_COURSE, "
                             "COME_TIME, COME_NAME, PAY_YN) VALUES (:D, '104', 1, 'OC', '0700', "
                             "'이른손님', 'Y')"),
              {{"D", kDay}});
}

void TestCheckinProcedures::declaredParameters()
{
    // Collects the declared parameter names in registry order, for the ordered comparison against
    // the lists above.
    const auto names = [](const QString &proc) {
        QStringList out;
        for (const db::ProcParam &p : db::ProcRegistry::instance().params(proc))
            out << p.name;
        return out;
    };
    QCOMPARE(names(QStringLiteral("PR_HAI010_01")), kVisitParams);
    QCOMPARE(names(QStringLiteral("PR_CAI020_01")), kWalkInParams);
    // The visit save must be registered as a writing procedure.
    QCOMPARE(db::ProcRegistry::instance().kind(QStringLiteral("PR_HAI010_01")),
             db::ProcKind::Write);
    const QList<db::ProcParam> walk = db::ProcRegistry::instance().params("PR_CAI020_01");
    // first() is ARSV_NO, because both lists put it first.
    QVERIFY(walk.first().output);   // the reservation number comes back in ARSV_NO
}

void TestCheckinProcedures::insertPostsGreenFee_data()
{
    QTest::addColumn<QString>("round");
    QTest::addColumn<QString>("checkin");
    QTest::addColumn<qint64>("fee");
    // The fee column is the expected SALE_AMT of the green-fee line for code 99 on kDay: 190000
    // for A2 and 110000 for A1; a time typed as "07:50" is stored as "0750".
    QTest::newRow("18 holes, time from the server") << "A2" << "" << qint64(190000);
    QTest::newRow("9 holes, time as typed") << "A1" << "0745" << qint64(110000);
    QTest::newRow("time typed hh:mm") << "A2" << "07:50" << qint64(190000);
}

void TestCheckinProcedures::insertPostsGreenFee()
{
    QFETCH(QString, round);
    QFETCH(QString, checkin);
    QFETCH(qint64, fee);
    Params p = newRow("105");
    p["AROUND_GUBUN"] = round;
    p["ACHECKIN_TIME"] = checkin;
    QCOMPARE(visit(p), QString());
    // The desk sends APAY_YN "N" anyway; payFlagIgnored shows that the stored flag does not come
    // from it.
    QCOMPARE(field("PAY_YN", "105"), QStringLiteral("N"));
    QCOMPARE(field("COME_NAME", "105"), QStringLiteral("홍길동"));
    // "105" followed by "1" gives "1051": the visit is its own payer.
    QCOMPARE(field("JIBUL_LOCKER_NO", "105") + field("JIBUL_LOCKER_SEQ", "105"),
             QStringLiteral("1051"));
    QCOMPARE(field("RSV_NO", "105"), QStringLiteral("202506110001"));
    QCOMPARE(field("U_EMP_NO", "105"), kEmp);
    const QString time = field("CHECKIN_TIME", "105");
    // With no typed time the server fills one in; only its four-character shape is checked, since
    // the value depends on the clock.
    if (checkin.isEmpty())
        QVERIFY2(time.size() == 4, qPrintable(time));
    else
        QCOMPARE(time, QString(checkin).remove(QLatin1Char(':')));

    // The tax split is compared with greenFeeBreakdown for the same code and fee, so a change in
    // the tax rules moves both sides together.
    db::Query q(m_db);
    q.setSql(QStringLiteral("SELECT SALE_AMT, NET_AMT, VAT_AMT, EXCISE_AMT, EDU_AMT, "
                            "VILLAGE_AMT, SPORTS_AMT, SALE_QTY, PAY_YN, PREPAY_GUBUN FROM HA020MS "
                            "WHERE LOCKER_NO = '105' AND MENU_GUBUN = '21'"));
    q.open();
    QVERIFY(q.next());
    const server::TaxBreakdown tax = server::greenFeeBreakdown(m_db, QStringLiteral("99"), fee);
    QCOMPARE(TextToInt64(q.value(0)), fee);
    QCOMPARE(TextToInt64(q.value(1)), tax.netAmt);
    QCOMPARE(TextToInt64(q.value(2)), tax.vatAmt);
    QCOMPARE(TextToInt64(q.value(3)), tax.exciseAmt);
    QCOMPARE(TextToInt64(q.value(4)), tax.eduAmt);
    QCOMPARE(TextToInt64(q.value(5)), tax.villageAmt);
    QCOMPARE(TextToInt64(q.value(6)), tax.sportsAmt);
    QCOMPARE(q.value(8), QStringLiteral("N"));
    // 'D' rather than 'P', so the new line is not prepaid and can still be changed or removed.
    QCOMPARE(q.value(9), QStringLiteral("D"));
    // Exactly one green-fee line per new visit.
    QVERIFY(!q.next());
}

void TestCheckinProcedures::insertTakesNextSequence()
{
    seedTeam();
    // 104's first visit is settled: the locker is free again and the visit is its second.
    QCOMPARE(visit(newRow("104", "2")), QString());
    QCOMPARE(field("COME_TIME", "104", "2"), kTime);
    // The screen may leave the sequence to the server.
    QCOMPARE(visit(newRow("106", "")), QString());
    // An empty ALOCKER_SEQ on a vacant locker gives sequence 1, and the payer sequence follows it.
    QCOMPARE(field("JIBUL_LOCKER_SEQ", "106", "1"), QStringLiteral("1"));
}

void TestCheckinProcedures::payerOfAnotherRow()
{
    seedTeam();
    // A payer locker without a sequence pays through its open visit.
    Params p = newRow("105");
    // Payer 102 with no sequence resolves to its open visit 1, so the stored payer key reads "102"
    // followed by "1".
    p["AJIBUL_LOCKER_NO"] = "102";
    p["AJIBUL_LOCKER_SEQ"] = "";
    QCOMPARE(visit(p), QString());
    QCOMPARE(field("JIBUL_LOCKER_NO", "105") + field("JIBUL_LOCKER_SEQ", "105"),
             QStringLiteral("1021"));
    // An empty payer locker: the visit pays for itself.
    p = newRow("106");
    // An empty payer locker falls back to the visit's own locker.
    p["AJIBUL_LOCKER_NO"] = "";
    p["AJIBUL_LOCKER_SEQ"] = "";
    QCOMPARE(visit(p), QString());
    QCOMPARE(field("JIBUL_LOCKER_NO", "106"), QStringLiteral("106"));
}

void TestCheckinProcedures::editChangesFields_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("param");
    QTest::addColumn<QString>("newValue");
    QTest::addColumn<qint64>("greenFee");
    QTest::addColumn<bool>("reposted");
    // reposted tells whether the green-fee line is written again, seen through U_DATE losing the
    // 'old' marker; a greenFee of -1 means the amount is not compared.
    QTest::newRow("name only") << "COME_NAME" << "ACOME_NAME" << "홍길순" << qint64(190000)
                               << false;
    QTest::newRow("sex only") << "SEX_GUBUN" << "ASEX_GUBUN" << "2" << qint64(190000) << false;
    QTest::newRow("round: fee again") << "ROUND_GUBUN" << "AROUND_GUBUN" << "A1"
                                      << qint64(110000) << true;
    QTest::newRow("member: fee again") << "MEMBER_NO" << "AMEMBER_NO" << "0000000100"
                                       << qint64(-1) << true;
}

void TestCheckinProcedures::editChangesFields()
{
    QFETCH(QString, column);
    QFETCH(QString, param);
    QFETCH(QString, newValue);
    QFETCH(qint64, greenFee);
    QFETCH(bool, reposted);
    seedTeam();
    // Marks the current fee line so that a rewrite can be told apart from an untouched line by its
    // U_DATE.
    m_db.exec(QStringLiteral("UPDATE HA020MS SET U_DATE = 'old' WHERE LOCKER_NO = '101' "
                             "AND MENU_GUBUN = '21'"));
    Params p = loadedRow("101", "1", "1");
    p[param] = newValue;
    QCOMPARE(visit(p), QString());
    QCOMPARE(field(column, "101"), newValue);
    // Still one green-fee line after a change: a repost replaces the line and does not add a
    // second one.
    QCOMPARE(value("SELECT COUNT(*) FROM HA020MS WHERE LOCKER_NO = '101' AND MENU_GUBUN = '21'"),
             QStringLiteral("1"));
    const QString udate = value("SELECT U_DATE FROM HA020MS WHERE LOCKER_NO = '101' "
                                "AND MENU_GUBUN = '21'");
    // For "name only" and "sex only" the line must keep 'old'; for the round and member rows it
    // must not.
    QCOMPARE(udate != QLatin1String("old"), reposted);
    const qint64 fee = TextToInt64(value("SELECT SALE_AMT FROM HA020MS WHERE LOCKER_NO = '101' "
                                         "AND MENU_GUBUN = '21'"));
    if (greenFee >= 0)
        QCOMPARE(fee, greenFee);
    // The rental stays as it was.
    QCOMPARE(value("SELECT SALE_AMT FROM HA020MS WHERE LOCKER_NO = '101' AND MENU_GUBUN = '23'"),
             QStringLiteral("30000"));
}

void TestCheckinProcedures::rekeyCarriesDependents_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("seq");
    // Locker 105 has no visit, so the move takes sequence 1; 104 already has a settled first
    // visit, so moving there takes sequence 2.
    QTest::newRow("vacant locker") << "105" << "1";
    QTest::newRow("locker with a settled visit") << "104" << "2";
}

void TestCheckinProcedures::rekeyCarriesDependents()
{
    QFETCH(QString, target);
    QFETCH(QString, seq);
    seedTeam();
    // Counts all of 101's charge lines, green fee and rental, before the move; afterwards the same
    // count must sit under the target key.
    const QString rowsBefore = value("SELECT COUNT(*) FROM HA020MS WHERE LOCKER_NO = '101'");
    // The locker board changed the locker; the payer field still names the old one.
    Params p = loadedRow("101", "1", "1");
    p["ALOCKER_NO"] = target;
    p["ALOCKER_SEQ"] = seq;
    QCOMPARE(visit(p), QString());

    // No visit stays under the old locker.
    QCOMPARE(value("SELECT COUNT(*) FROM HA010MS WHERE LOCKER_NO = '101'"), QStringLiteral("0"));
    QCOMPARE(field("COME_NAME", target, seq), QStringLiteral("홍길동"));
    // The moved visit now pays for itself under its new key, although the row still named 101/1 as
    // its payer.
    QCOMPARE(field("JIBUL_LOCKER_NO", target, seq) + "-" + field("JIBUL_LOCKER_SEQ", target, seq),
             target + "-" + seq);
    // Charges, history, post-pay bill and the other player's payer key follow.
    QCOMPARE(value("SELECT COUNT(*) FROM HA020MS WHERE LOCKER_NO = '101'"), QStringLiteral("0"));
    QCOMPARE(value("SELECT COUNT(*) FROM HA020MS WHERE LOCKER_NO = :L AND LOCKER_SEQ = :S",
                   {{"L", target}, {"S", seq}}),
             rowsBefore);
    // The single history row now carries the new key.
    QCOMPARE(value("SELECT LOCKER_NO || '-' || LOCKER_SEQ FROM HA015HS"), target + "-" + seq);
    // B1's decided key follows the visit.
    QCOMPARE(value("SELECT DECI_LOCKER_NO || '-' || DECI_LOCKER_SEQ FROM HA030MS "
                   "WHERE BILL_NO = 'B1'"),
             target + "-" + seq);
    // 102 paid through 101/1 and now points at the new key.
    QCOMPARE(field("JIBUL_LOCKER_NO", "102") + "-" + field("JIBUL_LOCKER_SEQ", "102"),
             target + "-" + seq);
    // 102 changed in the same save still names its payer's former key: it keeps the payer.
    Params payee = loadedRow("102", "1", "1", QStringLiteral("이순신"));
    payee["ACOME_SEQ"] = "2";
    payee["ASEX_GUBUN"] = "2";
    payee["AJIBUL_LOCKER_NO"] = "101";
    payee["AJIBUL_LOCKER_SEQ"] = "1";
    QCOMPARE(visit(payee), QString());
    QCOMPARE(field("SEX_GUBUN", "102"), QStringLiteral("2"));
    QCOMPARE(field("JIBUL_LOCKER_NO", "102") + "-" + field("JIBUL_LOCKER_SEQ", "102"),
             target + "-" + seq);
    // The bill of another visit stays where it is.
    QCOMPARE(value("SELECT DECI_LOCKER_NO FROM HA030MS WHERE BILL_NO = 'B2'"),
             QStringLiteral("102"));
    // Moving it back is a locker change like any other.
    Params back = loadedRow(target, seq, "1");
    back["ALOCKER_NO"] = "101";
    back["ALOCKER_SEQ"] = "1";
    QCOMPARE(visit(back), QString());
    QCOMPARE(field("JIBUL_LOCKER_NO", "102"), QStringLiteral("101"));
    QCOMPARE(value("SELECT DECI_LOCKER_NO FROM HA030MS WHERE BILL_NO = 'B1'"),
             QStringLiteral("101"));
}

void TestCheckinProcedures::rekeyFoundByNewKey()
{
    seedTeam();
    Params p = loadedRow("101", "1", "1");
    // ALOCKER_SEQ stays "1", so the move goes to 105/1.
    p["ALOCKER_NO"] = "105";
    QCOMPARE(visit(p), QString());
    // A second call of the same save with the key as loaded finds the visit under its new key.
    p["ACOME_NAME"] = "홍길동2";
    // The same row is sent again, with AOLD still 101/1 and the target 105/1; the save must update
    // 105/1 instead of refusing because 101/1 is gone, or creating a second visit.
    QCOMPARE(visit(p), QString());
    QCOMPARE(field("COME_NAME", "105"), QStringLiteral("홍길동2"));
    // Only the moved visit exists, under 105.
    QCOMPARE(value("SELECT COUNT(*) FROM HA010MS WHERE LOCKER_NO IN ('101', '105')"),
             QStringLiteral("1"));
}

void TestCheckinProcedures::deleteReturnsPostPayToTemporaryLocker()
{
    seedTeam();
    // Status "3" deletes the loaded visit 101/1.
    QCOMPARE(visit(loadedRow("101", "1", "3")), QString());
    QCOMPARE(value("SELECT COUNT(*) FROM HA010MS WHERE LOCKER_NO = '101'"), QStringLiteral("0"));
    QCOMPARE(value("SELECT COUNT(*) FROM HA020MS WHERE LOCKER_NO = '101'"), QStringLiteral("0"));
    // COALESCE turns NULL into 0 or '', so "999|0||0" means B1 went back to temporary locker 999
    // with no sequence and no decided locker.
    QCOMPARE(value("SELECT TEMP_LOCKER_NO || '|' || COALESCE(TEMP_LOCKER_SEQ, 0) || '|' "
                   "|| COALESCE(DECI_LOCKER_NO, '') || '|' || COALESCE(DECI_LOCKER_SEQ, 0) "
                   "FROM HA030MS WHERE BILL_NO = 'B1'"),
             QStringLiteral("999|0||0"));
    // The bill keeps its amount; only its keys change.
    QCOMPARE(value("SELECT SALE_AMT FROM HA030MS WHERE BILL_NO = 'B1'"), QStringLiteral("12000"));
    // 102 paid through 101: it pays for itself again.
    QCOMPARE(field("JIBUL_LOCKER_NO", "102") + "-" + field("JIBUL_LOCKER_SEQ", "102"),
             QStringLiteral("102-1"));
    // The other bill and visit are untouched.
    QCOMPARE(value("SELECT DECI_LOCKER_NO FROM HA030MS WHERE BILL_NO = 'B2'"),
             QStringLiteral("102"));
    // The locker can be registered again, as its first visit.
    QCOMPARE(visit(newRow("101")), QString());
}

void TestCheckinProcedures::refusalsLeaveDatabaseUnchanged_data()
{
    QTest::addColumn<QString>("setup");      // extra state before the call
    QTest::addColumn<Params>("row");
    QTest::addColumn<QString>("message");    // words the refusal holds

    // Takes the row by value, so every data row is built from a fresh newRow or loadedRow.
    auto with = [](Params p, const QString &k, const QString &v) {
        p[k] = v;
        return p;
    };
    // 101 still holds its open first visit from seedTeam, so a new visit 101/2 is refused.
    QTest::newRow("new: locker in use") << "" << newRow("101", "2") << "사용중";
    // 107 is registered and vacant but has no visit to pay through.
    QTest::newRow("new: payer without visit")
        << "" << with(with(newRow("105"), "AJIBUL_LOCKER_NO", "107"), "AJIBUL_LOCKER_SEQ", "1")
        << "지불락카";
    // 108 has no visit and no sequence is given, so no open visit can be found for it.
    QTest::newRow("new: payer without open visit")
        << "" << with(with(newRow("105"), "AJIBUL_LOCKER_NO", "108"), "AJIBUL_LOCKER_SEQ", "")
        << "지불락카번호";
    QTest::newRow("new: payer settled")
        << "" << with(newRow("105"), "AJIBUL_LOCKER_NO", "103") << "정산이 완료";
    // The "closed" setup writes a closing row for kDay into HC010MS before the call.
    QTest::newRow("new: closed day") << "closed" << newRow("105") << "마감";
    // 777 is not in HA200MS.
    QTest::newRow("new: unknown locker") << "" << newRow("777") << "등록되지 않은 락카";
    // 104's visit 1 is already settled, so a new visit has to take sequence 2.
    QTest::newRow("new: sequence moved on") << "" << newRow("104", "1") << "순번이 바뀌었습니다";
    QTest::newRow("new: no fee code") << "" << with(newRow("105"), "ACHARGE_GUBUN", "")
                                      << "골프요금";
    // "9" is none of the edit states 1, 2 and 3 used by these rows.
    QTest::newRow("new: bad edit state") << "" << with(newRow("105"), "AEDITSTATUS", "9")
                                         << "처리구분";
    QTest::newRow("edit: settled") << "" << loadedRow("103", "1", "1", "다른이름") << "정산이 완료";
    // The "prepaid" setup gives 101's visit a PREPAY_TIME.
    QTest::newRow("edit: prepaid") << "prepaid" << loadedRow("101", "1", "1", "다른이름")
                                   << "선불";
    // The "marked" setup puts 101/1 in HA090MS under another desk's address.
    QTest::newRow("edit: in settlement") << "marked" << loadedRow("101", "1", "1", "다른이름")
                                         << "정산중";
    // The "billed" setup adds an unpaid HA070MS row for 101/1.
    QTest::newRow("edit: billed") << "billed" << loadedRow("101", "1", "1", "다른이름")
                                  << "정산서";
    // 106 has no stored visit to change.
    QTest::newRow("edit: gone") << "" << loadedRow("106", "1", "1") << "내장객 정보가 없습니다";
    // 102 is stored at 0800 but is sent with tee time 0807.
    QTest::newRow("edit: other team")
        << "" << with(loadedRow("102", "1", "1"), "ACOME_TIME", "0807") << "다른 팀";
    // 102 already has an open visit, so 101 can't move onto it.
    QTest::newRow("edit: to a locker in use")
        << "" << with(loadedRow("101", "1", "1"), "ALOCKER_NO", "102") << "사용중";
    QTest::newRow("edit: payer without visit")
        << "" << with(with(loadedRow("101", "1", "1"), "AJIBUL_LOCKER_NO", "107"),
                      "AJIBUL_LOCKER_SEQ", "1")
        << "지불락카";
    // 103 is settled, so 102 can't switch to paying through it.
    QTest::newRow("edit: payer settled")
        << "" << with(with(loadedRow("102", "1", "1"), "AJIBUL_LOCKER_NO", "103"),
                      "AJIBUL_LOCKER_SEQ", "1")
        << "정산이 완료";
    QTest::newRow("edit: closed day") << "closed" << loadedRow("101", "1", "1", "다른이름")
                                      << "마감";
    QTest::newRow("delete: settled") << "" << loadedRow("103", "1", "3") << "정산이 완료";
    // The "prepaid line" setup marks only 101's green-fee line with 'P'; the visit itself is left
    // as seeded.
    QTest::newRow("delete: prepaid line") << "prepaid line" << loadedRow("101", "1", "3")
                                          << "선불";
    QTest::newRow("delete: in settlement") << "marked" << loadedRow("101", "1", "3") << "정산중";
    QTest::newRow("delete: billed") << "billed" << loadedRow("101", "1", "3") << "정산서";
    // 102 pays through 101 and is marked paid, so 101 can't be deleted.
    QTest::newRow("delete: payer of a settled visit")
        << "settled payee" << loadedRow("101", "1", "3") << "지불락카";
    QTest::newRow("delete: closed day") << "closed" << loadedRow("101", "1", "3") << "마감";
}

void TestCheckinProcedures::refusalsLeaveDatabaseUnchanged()
{
    QFETCH(QString, setup);
    QFETCH(Params, row);
    QFETCH(QString, message);
    seedTeam();
    const Params d{{"D", kDay}};
    if (setup == QLatin1String("closed"))
        m_db.exec(QStringLiteral("INSERT INTO HC010MS (SALE_DATE, CLOSE_YN) VALUES (:D, 'Y')"), d);
    else if (setup == QLatin1String("prepaid"))
        m_db.exec(QStringLiteral("UPDATE HA010MS SET PREPAY_TIME = '0750' WHERE LOCKER_NO = '101'"));
    else if (setup == QLatin1String("prepaid line"))
        m_db.exec(QStringLiteral("UPDATE HA020MS SET PREPAY_GUBUN = 'P' WHERE LOCKER_NO = '101' "
                                 "AND MENU_GUBUN = '21'"));
    else if (setup == QLatin1String("marked"))
        m_db.exec(QStringLiteral("INSERT INTO HA090MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, U_IP) "
                                 "VALUES (:D, '101', 1, '10.0.0.9')"), d);
    else if (setup == QLatin1String("billed"))
        m_db.exec(QStringLiteral("INSERT INTO HA070MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, PAY_YN, "
                                 "PAY_NO) VALUES (:D, '101', 1, 'N', 7)"), d);
    else if (setup == QLatin1String("settled payee"))
        m_db.exec(QStringLiteral("UPDATE HA010MS SET PAY_YN = 'Y' WHERE LOCKER_NO = '102'"));
    // Taken after the setup, so only changes made by the call itself are compared.
    const QString before = snapshot();
    const QString refusal = visit(row);
    QVERIFY2(refusal.contains(message), qPrintable(refusal));
    QCOMPARE(snapshot(), before);
    // No transaction is left open on the connection after a refusal.
    QVERIFY(!m_db.inTransaction());
}

void TestCheckinProcedures::payFlagIgnored_data()
{
    QTest::addColumn<QString>("locker");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("stored");
    // Status "2" means a new row; in all three rows the stored flag is the opposite of what the
    // desk sent.
    QTest::newRow("settled team, desk sends N") << "103" << "1" << "N" << "Y";
    QTest::newRow("open visit, desk sends Y") << "101" << "1" << "Y" << "N";
    QTest::newRow("new visit, desk sends Y") << "105" << "2" << "Y" << "N";
}

void TestCheckinProcedures::payFlagIgnored()
{
    QFETCH(QString, locker);
    QFETCH(QString, status);
    QFETCH(QString, sent);
    QFETCH(QString, stored);
    seedTeam();
    // Existing visits keep their stored names, so only the pay flag, and for 103 also its place in
    // the list, differs from what is stored.
    Params p = status == QLatin1String("2") ? newRow(locker)
                                            : loadedRow(locker, "1", status,
                                                        locker == QLatin1String("103")
                                                            ? QStringLiteral("강감찬")
                                                            : QStringLiteral("홍길동"));
    p["APAY_YN"] = sent;
    if (locker == QLatin1String("103")) {
        // A row above was removed: the settled visit only moves up in the list.
        p["ACOME_SEQ"] = "2";
    }
    QCOMPARE(visit(p), QString());
    // The stored flag follows the visit's real state, not APAY_YN.
    QCOMPARE(field("PAY_YN", locker), stored);
    if (locker == QLatin1String("103"))
        QCOMPARE(field("COME_SEQ", locker), QStringLiteral("2"));
}

void TestCheckinProcedures::visitTexts_data()
{
    QTest::addColumn<QString>("param");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refusal");   // empty: stored exactly as typed
    // Quote and comment characters must be stored exactly as sent.
    const QString quote = QStringLiteral("O'Brien\"; DROP TABLE X;--");
    QTest::newRow("quotes") << "ACOME_NAME" << quote << "";
    QTest::newRow("4-byte characters") << "ACOME_NAME" << QStringLiteral("김😀철𠀀") << "";
    // The name limit counts characters, not UTF-16 units: 30 emoji, which are 60 UTF-16 units, are
    // accepted, while 31 characters of either kind are refused.
    QTest::newRow("30 characters") << "ACOME_NAME" << QString(30, QChar(0xAC00)) << "";
    QTest::newRow("30 emoji") << "ACOME_NAME" << QStringLiteral("😀").repeated(30) << "";
    QTest::newRow("31 characters") << "ACOME_NAME" << QString(31, QChar(0xAC00)) << "내장객명";
    QTest::newRow("31 emoji") << "ACOME_NAME" << QStringLiteral("😀").repeated(31) << "내장객명";
    // Control characters, NUL and a lone surrogate are refused along with blank names.
    QTest::newRow("control character") << "ACOME_NAME" << QStringLiteral("홍\x01길동")
                                       << "내장객명";
    QTest::newRow("NUL") << "ACOME_NAME" << QString(QStringLiteral("홍")) + QChar(0) + "동"
                         << "내장객명";
    QTest::newRow("lone surrogate") << "ACOME_NAME" << QString(QChar(0xD800)) + "x" << "내장객명";
    QTest::newRow("blank name") << "ACOME_NAME" << "   " << "내장객명";
    // Eleven digits, one more than the ten of the member seeded in initTestCase.
    QTest::newRow("member number 11") << "AMEMBER_NO" << "00000001001" << "회원번호";
    QTest::newRow("event number") << "AEVENT_NO" << "E'2025-01" << "";
    QTest::newRow("locker of 2") << "ALOCKER_NO" << "10" << "락카번호";
    QTest::newRow("locker seq text") << "ALOCKER_SEQ" << "1x" << "락카순번";
    QTest::newRow("come seq text") << "ACOME_SEQ" << "x" << "내장순번";
    // Hour 25 is not a valid check-in time.
    QTest::newRow("check-in 25h") << "ACHECKIN_TIME" << "2561" << "CHECK IN";
    QTest::newRow("tee time") << "ACOME_TIME" << "08:0" << "티업시간";
    // 31 February is not a real date.
    QTest::newRow("date") << "ASALE_DATE" << "20250231" << "영업일자";
    // Eleven characters for the course and, below, for the pay flag are refused.
    QTest::newRow("course long") << "ACOME_COURSE" << QString(11, QLatin1Char('C')) << "코스";
    QTest::newRow("pay flag long") << "APAY_YN" << QString(11, QLatin1Char('Y')) << "정산여부";
}

void TestCheckinProcedures::visitTexts()
{
    QFETCH(QString, param);
    QFETCH(QString, text);
    QFETCH(QString, refusal);
    Params p = newRow("105");
    p[param] = text;
    const QString before = snapshot();
    const QString answer = visit(p);
    if (refusal.isEmpty()) {
        QCOMPARE(answer, QString());
        // The column is the parameter name without its leading 'A', e.g. ACOME_NAME gives
        // COME_NAME.
        const QString column = param.mid(1);
        QCOMPARE(field(column, "105"), text);
        return;
    }
    QVERIFY2(answer.contains(refusal), qPrintable(answer));
    // A refused text leaves every table as it was.
    QCOMPARE(snapshot(), before);
}

void TestCheckinProcedures::refusalDoomsCallersSave()
{
    // Inside the screen's save a refusal of the third row takes the first two with it.
    const QString before = snapshot();
    {
        // The caller's transaction wraps three calls; once tx leaves scope without a commit, the
        // test expects the two successful inserts to be gone with the refused third one.
        db::Transaction tx(m_db);
        QCOMPARE(visit(newRow("105")), QString());
        QCOMPARE(visit(newRow("106")), QString());
        // 777 is not a registered locker.
        QVERIFY(visit(newRow("777")).contains(QStringLiteral("락카")));
    }
    QCOMPARE(snapshot(), before);
}

void TestCheckinProcedures::walkInCreatesReservation()
{
    // A reservation of the day numbered by hand already: the number goes on from it.
    m_db.exec(QStringLiteral("INSERT INTO CA020MS (RSV_NO, COME_DATE, COURSE_CODE, COME_TIME, "
                             "STATUS_CODE) VALUES ('202506110007', :D, 'OC', '0800', 'RS'), "
                             "('202506110009', :D, 'IC', '0807', 'RC')"),
              {{"D", kDay}});
    // The next number follows the highest number of the day, 0009 giving 0010, and the cancelled
    // RC reservation counts as well.
    Params out;
    QCOMPARE(run(m_db, "PR_CAI020_01", walkIn(), &out), QString());
    // On success AMSGCODE is "0000" and AMSG is empty.
    QCOMPARE(out.value("AMSGCODE"), QStringLiteral("0000"));
    QCOMPARE(out.value("AMSG"), QString());
    QCOMPARE(out.value("ARSV_NO"), QStringLiteral("202506110010"));
    db::Query q(m_db);
    q.setSql(QStringLiteral("SELECT COME_DATE, COURSE_CODE, COME_TIME, STATUS_CODE, GUEST_NAME, "
                            "PERSON_CNT, RSV_GUBUN, REMARKS, GUEST_TEL_NO, CHARGE_GUBUN, "
                            "I_EMP_NO FROM CA020MS WHERE RSV_NO = '202506110010'"));
    q.open();
    QVERIFY(q.next());
    QCOMPARE(q.value(0), kDay);
    QCOMPARE(q.value(1), QStringLiteral("IC"));
    QCOMPARE(q.value(2), kTime);
    QCOMPARE(q.value(3), QStringLiteral("WI"));
    QCOMPARE(q.value(4), QStringLiteral("김워크"));
    QCOMPARE(q.value(5), QStringLiteral("3"));
    QCOMPARE(q.value(6), QStringLiteral("10"));
    QCOMPARE(q.value(7), QStringLiteral("W/I 내장"));
    QCOMPARE(q.value(8), QStringLiteral("0000000000"));
    QCOMPARE(q.value(9), QStringLiteral("99"));
    // I_EMP_NO comes from AU_EMP_NO, which is kEmp.
    QCOMPARE(q.value(10), kEmp);
    q.close();
    // A cancelled reservation does not hold its tee time.
    QCOMPARE(run(m_db, "PR_CAI020_01", walkIn("0807"), &out), QString());
    QCOMPARE(out.value("ARSV_NO"), QStringLiteral("202506110011"));
    // The visits of the team then carry the new number.
    Params row = newRow("105");
    row["ARSV_NO"] = out.value("ARSV_NO");
    row["ACOME_TIME"] = "0807";
    QCOMPARE(visit(row), QString());
    QCOMPARE(field("RSV_NO", "105"), QStringLiteral("202506110011"));
}

void TestCheckinProcedures::walkInRefused_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<Params>("params");
    QTest::addColumn<QString>("message");
    auto with = [](Params p, const QString &k, const QString &v) {
        p[k] = v;
        return p;
    };
    // A reservation in state RS or WI at IC 0800 holds the slot, and both are refused with the
    // same words.
    QTest::newRow("booked") << "booked" << walkIn() << "이미 예약";
    QTest::newRow("walked in") << "walked in" << walkIn() << "이미 예약";
    // No tee-sheet slot exists at 0900.
    QTest::newRow("no tee sheet") << "" << walkIn("0900") << "예약준비";
    QTest::newRow("closed tee time") << "" << walkIn("0821") << "사용할 수 없는 티업시간";
    QTest::newRow("closed day") << "closed" << walkIn() << "마감";
    QTest::newRow("not new") << "" << with(walkIn(), "AEDITSTATUS", "1") << "신규";
    QTest::newRow("cancel state") << "" << with(walkIn(), "ASTATUS_CODE", "RC") << "예약상태";
    // "4명" is not a plain number.
    QTest::newRow("bad party size") << "" << with(walkIn(), "APERSON_CNT", "4명") << "예약인원";
    QTest::newRow("no name") << "" << with(walkIn(), "AGUEST_NAME", "") << "내장객명";
    // 201 characters are refused, while walkInTexts stores 200.
    QTest::newRow("long remarks") << "" << with(walkIn(), "AREMARKS", QString(201, QChar(0xAC00)))
                                  << "참고사항";
    // Seven digits can't form a date.
    QTest::newRow("bad date") << "" << with(walkIn(), "ACOME_DATE", "2025061") << "내장일자";
}

void TestCheckinProcedures::walkInRefused()
{
    QFETCH(QString, setup);
    QFETCH(Params, params);
    QFETCH(QString, message);
    const Params d{{"D", kDay}};
    if (setup == QLatin1String("booked") || setup == QLatin1String("walked in"))
        m_db.exec(QStringLiteral("INSERT INTO CA020MS (RSV_NO, COME_DATE, COURSE_CODE, COME_TIME, "
                                 "STATUS_CODE, GUEST_NAME) VALUES ('202506110001', :D, 'IC', "
                                 "'0800', :S, '먼저온팀')"),
                  {{"D", kDay}, {"S", setup == QLatin1String("booked") ? "RS" : "WI"}});
    else if (setup == QLatin1String("closed"))
        m_db.exec(QStringLiteral("INSERT INTO HC010MS (SALE_DATE, CLOSE_YN) VALUES (:D, 'Y')"), d);
    const QString before = snapshot();
    Params out;
    const QString refusal = run(m_db, "PR_CAI020_01", params, &out);
    QVERIFY2(refusal.contains(message), qPrintable(refusal));
    // A refusal must also come back through the outputs: a code other than "0000", the message in
    // AMSG and no reservation number.
    QVERIFY(out.value("AMSGCODE") != QLatin1String("0000"));
    QVERIFY(out.value("AMSG").contains(message));
    QCOMPARE(out.value("ARSV_NO"), QString());
    QCOMPARE(snapshot(), before);
}

void TestCheckinProcedures::walkInTexts_data()
{
    QTest::addColumn<QString>("param");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");
    QTest::newRow("quotes") << "AGUEST_NAME" << "GUEST_NAME" << "D'Arcy \"팀\"";
    QTest::newRow("4-byte") << "AGUEST_NAME" << "GUEST_NAME" << QStringLiteral("𠀀😀");
    QTest::newRow("remarks 200") << "AREMARKS" << "REMARKS" << QString(200, QChar(0xAC00));
    QTest::newRow("applicant") << "AACCEPT_NAME" << "ACCEPT_NAME" << "';--";
}

void TestCheckinProcedures::walkInTexts()
{
    QFETCH(QString, param);
    QFETCH(QString, column);
    QFETCH(QString, text);
    Params p = walkIn();
    p[param] = text;
    Params out;
    QCOMPARE(run(m_db, "PR_CAI020_01", p, &out), QString());
    // Each text must read back exactly as sent, under the number the procedure returned.
    QCOMPARE(value(QStringLiteral("SELECT %1 FROM CA020MS WHERE RSV_NO = :N").arg(column),
                   {{"N", out.value("ARSV_NO")}}),
             text);
}

void TestCheckinProcedures::twoDesksRegisterOneLocker()
{
    // Connect target of m_db, so each Desk reaches the same database through a connection of its
    // own.
    const db::ConnectTarget target = TestDb::targetOf(m_db);
    for (int round = 0; round < race::rounds(); ++round) {
        // init() runs by hand because each round starts from empty tables within this one test
        // function.
        init();
        QSemaphore ready, go;
        // Both desks save locker 105/1, each under its own name, so the stored name shows which
        // desk won.
        auto work = [](const QString &name) {
            return [name](db::Database &db) {
                return run(db, QStringLiteral("PR_HAI010_01"), newRow("105", "1", name));
            };
        };
        Desk a(target, 1, ready, go, work(QStringLiteral("가데스크")));
        Desk b(target, 2, ready, go, work(QStringLiteral("나데스크")));
        QVERIFY(race::runTogether(ready, go, {&a, &b}));
        // failure must stay empty for both desks; the procedure's answer is kept apart in refusal.
        QVERIFY2(a.failure.isEmpty(), qPrintable(a.failure));
        QVERIFY2(b.failure.isEmpty(), qPrintable(b.failure));
        // Exactly one desk must be refused in every round.
        QVERIFY2(a.refusal.isEmpty() != b.refusal.isEmpty(),
                 qPrintable(QStringLiteral("round %1: '%2' / '%3'")
                                .arg(round).arg(a.refusal, b.refusal)));
        const QString refusal = a.refusal + b.refusal;
        // The losing desk gets the locker-in-use refusal, not some other error.
        QVERIFY2(refusal.contains(QStringLiteral("사용중")), qPrintable(refusal));
        // One visit and one green-fee line remain, with nothing doubled.
        QCOMPARE(value("SELECT COUNT(*) FROM HA010MS WHERE LOCKER_NO = '105'"),
                 QStringLiteral("1"));
        QCOMPARE(value("SELECT COUNT(*) FROM HA020MS WHERE LOCKER_NO = '105'"),
                 QStringLiteral("1"));
        // The stored name belongs to the desk that was not refused.
        QCOMPARE(field("COME_NAME", "105"),
                 a.refusal.isEmpty() ? QStringLiteral("가데스크") : QStringLiteral("나데스크"));
    }
}

void TestCheckinProcedures::twoDesksWalkInOneTeeTime()
{
    const db::ConnectTarget target = TestDb::targetOf(m_db);
    for (int round = 0; round < race::rounds(); ++round) {
        init();
        QSemaphore ready, go;
        // A success without a reservation number is turned into a refusal text, so the exactly-one
        // check fails if the procedure returns neither a number nor a refusal.
        auto work = [](db::Database &db) {
            Params out;
            const QString refusal = run(db, QStringLiteral("PR_CAI020_01"), walkIn(), &out);
            if (refusal.isEmpty() && out.value("ARSV_NO").isEmpty())
                return QStringLiteral("no number");
            return refusal;
        };
        Desk a(target, 1, ready, go, work);
        Desk b(target, 2, ready, go, work);
        QVERIFY(race::runTogether(ready, go, {&a, &b}));
        QVERIFY2(a.failure.isEmpty(), qPrintable(a.failure));
        QVERIFY2(b.failure.isEmpty(), qPrintable(b.failure));
        QVERIFY2(a.refusal.isEmpty() != b.refusal.isEmpty(),
                 qPrintable(QStringLiteral("round %1: '%2' / '%3'")
                                .arg(round).arg(a.refusal, b.refusal)));
        // The losing desk is refused with the already-booked message.
        QVERIFY2(QString(a.refusal + b.refusal).contains(QStringLiteral("이미 예약")),
                 qPrintable(a.refusal + b.refusal));
        // Only one reservation holds IC 0800 after the race.
        QCOMPARE(value("SELECT COUNT(*) FROM CA020MS WHERE COME_DATE = :D AND COURSE_CODE = 'IC' "
                       "AND COME_TIME = :T",
                       {{"D", kDay}, {"T", kTime}}),
                 QStringLiteral("1"));
    }
}

// Creates a QCoreApplication without a GUI and runs every slot of the class.
QTEST_GUILESS_MAIN(TestCheckinProcedures)
#include "tst_checkinprocedures.moc"
