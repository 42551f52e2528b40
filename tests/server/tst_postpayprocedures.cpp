/*
 * Tests the stored procedure PR_HAI040_01, which inserts, updates (moves) and deletes post-pay
 * bill rows in HA030MS and ties each bill to the open visit of its paying locker in HA010MS.
 * Before every test, init rebuilds one sale day: five registered lockers, visits that are open,
 * paid, or held in settlement through an HA090MS row, and three bills. The call and moveParams
 * helpers turn a Bill plus an edit status into the procedure's named parameters, while snapshot
 * and deciSeqOf read back what was written. The single-connection cases check where a bill lands
 * and that refusals leave HA030MS untouched. The race cases call init again on every round, run
 * two desks on their own connections from TestDb::targetOf, and then check the bill's single row
 * against the workstation address recorded on it.
 */
#include "core/Procedures.h"
#include "support/Desks.h"
#include "support/TestDb.h"

#include <QtTest>

// PR_HAI040_01: a bill moved from the temporary locker "999" joins the open visit of its
// locker; bills are never moved onto or off a paid visit or one held in settlement, never
// onto a locker without an open visit or an unknown one, and a refusal writes nothing.
// Two desks moving one bill at once take turns on the bill's row: it ends on one visit, the
// locker of the desk that saved last; a bill moved while the cashier settles its visit is
// refused or was moved before the settlement began.

using race::Desk;

namespace {

// Every fixture row and every call carries this one sale date, so the procedure's lookups by date
// meet the rows that init wrote.
const QString kDay = QStringLiteral("20261214");

using Params = QHash<QString, QString>;

// Brace-initialised by position in member order (business place, POS, bill, sequence, sale flag,
// amount, temporary locker, paying locker), so the fields must not be reordered.
struct Bill
{
    QString upjang;
    QString pos;
    QString billNo;
    QString seqNo;
    // Used only when an initialiser stops early; a void row passes N explicitly, as
    // deleteRemovesOneRow does.
    QString saleYn = QStringLiteral("Y");
    // Kept as text because it goes straight into ASALE_AMT; a void carries a negative amount such
    // as -3000.
    QString amount;
    // The locker the bill was first rung up on, which is 999 for T1; a move leaves it as it was.
    QString tempLocker;
    // The locker the bill is to be paid at; an empty value asks for a bill with no visit.
    QString deciLocker;
};

} // namespace

// Each test slot runs on the fixture that init has just rebuilt; a slot ending in _data supplies
// the rows for the slot of the same name.
class TestPostPayProcedures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void moveFromTemporaryLocker_data();
    void moveFromTemporaryLocker();
    void insertJoinsOpenVisit();
    void updateKeepsVisitWhileLockerStays();
    void deleteRemovesOneRow();
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void listSequenceIsIgnored();

    void twoDesksMoveOneBill_data();
    void twoDesksMoveOneBill();
    void moveWhileCashierSettles_data();
    void moveWhileCashierSettles();

private:
    static Params moveParams(const Bill &bill, const QString &deciLocker, const QString &ip);
    // An empty deciSeq sends ADECI_LOCKER_SEQ empty; only listSequenceIsIgnored passes a value, to
    // show that the procedure does not take it.
    void call(const QString &status, const Bill &bill, const QString &deciSeq = QString());
    // Used as a before/after fingerprint of HA030MS for the refusal cases.
    QString snapshot();
    QString deciSeqOf(const QString &billNo);

    // The main connection. The race desks open their own connections to the same database through
    // TestDb::targetOf, so they see what this connection commits.
    db::Database m_db{QStringLiteral("postpay_procs")};
};

void TestPostPayProcedures::initTestCase()
{
    QString error;
    // On failure the test case stops and prints the reason that openWithSchema filled in.
    QVERIFY2(TestDb::openWithSchema(m_db, &error), qPrintable(error));
    // Set once for the whole run; init does not touch it, so every case shares this caller
    // identity.
    m_db.setCallContext({QStringLiteral("E0001"), QStringLiteral("10.0.0.1"),
                         QStringLiteral("HAI040")});
}

void TestPostPayProcedures::cleanupTestCase()
{
    m_db.close();
}

// The race tests call this directly at the start of each round, so it must commit a complete day
// by itself.
void TestPostPayProcedures::init()
{
    // One transaction: the race cases set the day up again for every round.
    db::Transaction tx(m_db);
    // HC010MS is cleared as well, so a closed day inserted by one refusal row does not carry over
    // into the next case.
    for (const char *table : {"HA030MS", "HA010MS", "HA090MS", "HA200MS", "JA010MS", "HC010MS"})
        m_db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    // Only 2002 and 2003 exist, so the 9999 refusal row meets an unknown business place.
    m_db.exec(QStringLiteral("INSERT INTO JA010MS (UPJANG_CODE, UPJANG_NAME) VALUES "
                             "('2002', '골프라운지'), ('2003', '그늘집1T')"));
    // Lockers 101 to 105 are registered and 555 is not, which is what the unknown-locker refusal
    // relies on.
    for (const char *locker : {"101", "102", "103", "104", "105"})
        m_db.exec(QStringLiteral("INSERT INTO HA200MS (LOCKER_NO, LOCKER_STAT, BU_GUBUN) "
                                 "VALUES (:L, 'I', '0')"),
                  {{QStringLiteral("L"), QLatin1String(locker)}});
    // 101-1 open; 102-1 paid; 103-1 open but in settlement; 104-1 paid, 104-2 open;
    // 105 has no visit.
    const struct
    {
        const char *locker;
        const char *seq;
        const char *payYn;
    } visits[] = {{"101", "1", "N"}, {"102", "1", "Y"}, {"103", "1", "N"},
                  {"104", "1", "Y"}, {"104", "2", "N"}};
    // Locker 104 gets a paid first visit and an open second one, so a lookup that took the first
    // or lowest sequence would land on the paid visit.
    for (const auto &v : visits)
        m_db.exec(QStringLiteral("INSERT INTO HA010MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, PAY_YN) "
                                 "VALUES (:D, :L, :S, :P)"),
                  {{QStringLiteral("D"), kDay},
                   {QStringLiteral("L"), QLatin1String(v.locker)},
                   {QStringLiteral("S"), QLatin1String(v.seq)},
                   {QStringLiteral("P"), QLatin1String(v.payYn)}});
    // Visit 103-1 stays PAY_YN N; only this HA090MS row marks it as held in settlement.
    m_db.exec(QStringLiteral("INSERT INTO HA090MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, U_EMP_NO) "
                             "VALUES (:D, '103', 1, 'E0009')"),
              {{QStringLiteral("D"), kDay}});
    // T1: on the temporary locker; P1: on the paid visit 102-1; O1: on the open visit 101-1.
    m_db.exec(QStringLiteral(
                  "INSERT INTO HA030MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, SALE_YN, SEQ_NO, "
                  "UPJANG_NAME, SALE_AMT, SAVE_GUBUN, TEMP_LOCKER_NO, DECI_LOCKER_NO, "
                  "DECI_LOCKER_SEQ) VALUES "
                  "(:D, '2002', '01', 'T1', 'Y', '1', '골프라운지', 12000, '02', '999', NULL, NULL), "
                  "(:D, '2003', '01', 'P1', 'Y', '1', '그늘집1T', 8000, '01', '102', '102', 1), "
                  "(:D, '2002', '01', 'O1', 'Y', '1', '골프라운지', 5000, '01', '101', '101', 1)"),
              {{QStringLiteral("D"), kDay}});
    // Committed, so that race desks on other connections can read the fixture.
    tx.commit();
}

// Employee and address are fixed for these single-connection calls; AEDITSTATUS 1 moves, 2 inserts
// and 3 deletes, as the cases below use it.
void TestPostPayProcedures::call(const QString &status, const Bill &bill, const QString &deciSeq)
{
    db::StoredProc proc(m_db);
    proc.setName(QStringLiteral("PR_HAI040_01"));
    proc.setParam(QStringLiteral("ASALE_DATE"), kDay);
    proc.setParam(QStringLiteral("AUPJANG_CODE"), bill.upjang);
    proc.setParam(QStringLiteral("APOS_NO"), bill.pos);
    proc.setParam(QStringLiteral("ABILL_NO"), bill.billNo);
    proc.setParam(QStringLiteral("ASALE_YN"), bill.saleYn);
    proc.setParam(QStringLiteral("ASEQ_NO"), bill.seqNo);
    proc.setParam(QStringLiteral("ASALE_AMT"), bill.amount);
    proc.setParam(QStringLiteral("ATEMP_LOCKER_NO"), bill.tempLocker);
    proc.setParam(QStringLiteral("ADECI_LOCKER_NO"), bill.deciLocker);
    proc.setParam(QStringLiteral("ADECI_LOCKER_SEQ"), deciSeq);
    proc.setParam(QStringLiteral("AU_EMP_NO"), QStringLiteral("E0001"));
    proc.setParam(QStringLiteral("AU_IP"), QStringLiteral("10.0.0.1"));
    proc.setParam(QStringLiteral("AEDITSTATUS"), status);
    // A refusal surfaces here as a thrown db::DbError, which refusalsWriteNothing catches to read
    // its text.
    proc.exec();
}

// Rows are ordered by key, so equal tables give equal text. U_DATE is included, so even a rewrite
// with the same values would change the result.
QString TestPostPayProcedures::snapshot()
{
    db::Query q(m_db);
    q.setSql(QStringLiteral("SELECT UPJANG_CODE, POS_NO, BILL_NO, SALE_YN, SEQ_NO, SALE_AMT, "
                            "TEMP_LOCKER_NO, DECI_LOCKER_NO, DECI_LOCKER_SEQ, U_DATE FROM HA030MS "
                            "ORDER BY BILL_NO, SEQ_NO, SALE_YN"));
    q.open();
    QStringList rows;
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < q.fieldCount(); ++i)
            row << q.value(i);
        rows << row.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char('\n'));
}

// A NULL sequence comes back as empty text, which is how insertJoinsOpenVisit checks that N2 has
// no visit.
QString TestPostPayProcedures::deciSeqOf(const QString &billNo)
{
    return m_db.scalar(QStringLiteral("SELECT DECI_LOCKER_SEQ FROM HA030MS WHERE BILL_NO = :B"),
                       {{QStringLiteral("B"), billNo}});
}

// Covers the locker's only visit (101 gives 1) and the open visit after a paid one (104 gives 2,
// not 1).
void TestPostPayProcedures::moveFromTemporaryLocker_data()
{
    QTest::addColumn<QString>("locker");
    QTest::addColumn<QString>("seq");
    QTest::newRow("the locker's only visit") << "101" << "1";
    QTest::newRow("the open visit after a paid one") << "104" << "2";
}

void TestPostPayProcedures::moveFromTemporaryLocker()
{
    QFETCH(QString, locker);
    QFETCH(QString, seq);
    // T1 keeps its key and amount and changes only its paying locker, from none to the row's
    // locker.
    call(QStringLiteral("1"), {QStringLiteral("2002"), QStringLiteral("01"), QStringLiteral("T1"),
                               QStringLiteral("1"), QStringLiteral("Y"), QStringLiteral("12000"),
                               QStringLiteral("999"), locker});
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT DECI_LOCKER_NO FROM HA030MS WHERE BILL_NO = 'T1'")),
             locker);
    QCOMPARE(deciSeqOf(QStringLiteral("T1")), seq);
    // The temporary locker survives the move, so it is still known where the bill was rung up.
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT TEMP_LOCKER_NO FROM HA030MS WHERE BILL_NO = 'T1'")),
             QStringLiteral("999"));
    // The writer is recorded from AU_EMP_NO.
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT U_EMP_NO FROM HA030MS WHERE BILL_NO = 'T1'")),
             QStringLiteral("E0001"));
}

void TestPostPayProcedures::insertJoinsOpenVisit()
{
    // N1 is new, has no temporary locker and goes onto 104, so it must take 104's open second
    // visit.
    call(QStringLiteral("2"), {QStringLiteral("2003"), QStringLiteral("02"), QStringLiteral("N1"),
                               QStringLiteral("1"), QStringLiteral("Y"), QStringLiteral("3000"),
                               QString(), QStringLiteral("104")});
    QCOMPARE(deciSeqOf(QStringLiteral("N1")), QStringLiteral("2"));
    // The business place's name comes from its master, whatever the list holds.
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT UPJANG_NAME FROM HA030MS WHERE BILL_NO = 'N1'")),
             QStringLiteral("그늘집1T"));
    // A bill without a paying locker stays without a visit.
    call(QStringLiteral("2"), {QStringLiteral("2002"), QStringLiteral("01"), QStringLiteral("N2"),
                               QStringLiteral("1"), QStringLiteral("N"), QStringLiteral("-3000"),
                               QStringLiteral("999"), QString()});
    // N2 is a void on the temporary locker with no paying locker, so DECI_LOCKER_SEQ stays NULL.
    QCOMPARE(deciSeqOf(QStringLiteral("N2")), QString());
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT SALE_AMT FROM HA030MS WHERE BILL_NO = 'N2'")),
             QStringLiteral("-3000"));
}

// AHOTEL_RSV_NO is set by hand because call() does not send it; the amount and lockers equal P1's
// stored values.
void TestPostPayProcedures::updateKeepsVisitWhileLockerStays()
{
    // A paid visit's bill may still take its room fields: nothing of its money changes.
    db::StoredProc proc(m_db);
    proc.setName(QStringLiteral("PR_HAI040_01"));
    const QHash<QString, QString> values{
        {QStringLiteral("ASALE_DATE"), kDay},      {QStringLiteral("AUPJANG_CODE"), "2003"},
        {QStringLiteral("APOS_NO"), "01"},         {QStringLiteral("ABILL_NO"), "P1"},
        {QStringLiteral("ASALE_YN"), "Y"},         {QStringLiteral("ASEQ_NO"), "1"},
        {QStringLiteral("ASALE_AMT"), "8000"},     {QStringLiteral("AHOTEL_RSV_NO"), "R100"},
        {QStringLiteral("ATEMP_LOCKER_NO"), "102"}, {QStringLiteral("ADECI_LOCKER_NO"), "102"},
        {QStringLiteral("AEDITSTATUS"), "1"}};
    // setParam works by name, so the unspecified QHash iteration order does not matter.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        proc.setParam(it.key(), it.value());
    proc.exec();
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT HOTEL_RSV_NO FROM HA030MS WHERE BILL_NO = 'P1'")),
             QStringLiteral("R100"));
    // The locker is unchanged, so P1 keeps its paid visit 102-1 rather than being refused or moved
    // to another sequence.
    QCOMPARE(deciSeqOf(QStringLiteral("P1")), QStringLiteral("1"));
}

void TestPostPayProcedures::deleteRemovesOneRow()
{
    // A sale and its void under one receipt line: the flag sent picks the row.
    m_db.exec(QStringLiteral(
                  "INSERT INTO HA030MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, SALE_YN, SEQ_NO, "
                  "SALE_AMT, TEMP_LOCKER_NO) VALUES (:D, '2002', '01', 'T1', 'N', '1', -12000, "
                  "'999')"),
              {{QStringLiteral("D"), kDay}});
    // The two T1 rows differ only in SALE_YN, so the N sent here picks the void.
    call(QStringLiteral("3"), {QStringLiteral("2002"), QStringLiteral("01"), QStringLiteral("T1"),
                               QStringLiteral("1"), QStringLiteral("N"), QStringLiteral("-12000"),
                               QStringLiteral("999"), QString()});
    // One row is left and it is the sale, so the delete matched on SALE_YN and not only on bill
    // and sequence.
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM HA030MS WHERE BILL_NO = 'T1'")),
             QStringLiteral("1"));
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT SALE_YN FROM HA030MS WHERE BILL_NO = 'T1'")),
             QStringLiteral("Y"));
    // Deleting from an open visit (101-1) is allowed, unlike deleting P1 from its paid visit.
    call(QStringLiteral("3"), {QStringLiteral("2002"), QStringLiteral("01"), QStringLiteral("O1"),
                               QStringLiteral("1"), QStringLiteral("Y"), QStringLiteral("5000"),
                               QStringLiteral("101"), QStringLiteral("101")});
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM HA030MS WHERE BILL_NO = 'O1'")),
             QStringLiteral("0"));
}

// The message column is matched as a substring of the refusal text, so each row names only the
// part that identifies the cause.
void TestPostPayProcedures::refusalsWriteNothing_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("billNo");
    QTest::addColumn<QString>("upjang");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("deciLocker");
    QTest::addColumn<bool>("closeDay");
    QTest::addColumn<QString>("message");

    QTest::newRow("target visit paid")
        << "1" << "T1" << "2002" << "12000" << "102" << false << "이미 정산이 끝났습니다";
    // Visit 103-1 is unpaid, but init's HA090MS row holds it in settlement.
    QTest::newRow("target in settlement")
        << "1" << "T1" << "2002" << "12000" << "103" << false << "103번 락카(순번 1)는 현재 정산중";
    QTest::newRow("insert onto a visit in settlement")
        << "2" << "X1" << "2002" << "1000" << "103" << false << "현재 정산중";
    QTest::newRow("source visit paid, moved off")
        << "1" << "P1" << "2003" << "8000" << "101" << false
        << "102번 락카(순번 1)는 이미 정산이 끝난 내장객";
    // An empty paying locker still counts as moving P1 off its paid visit.
    QTest::newRow("source visit paid, back to no locker")
        << "1" << "P1" << "2003" << "8000" << "" << false << "이미 정산이 끝난 내장객";
    // The locker stays at 102, but changing the amount of a paid visit's bill is refused.
    QTest::newRow("source visit paid, amount changed")
        << "1" << "P1" << "2003" << "9000" << "102" << false << "이미 정산이 끝난 내장객";
    QTest::newRow("source visit paid, deleted")
        << "3" << "P1" << "2003" << "8000" << "102" << false << "이미 정산이 끝난 내장객";
    QTest::newRow("unknown locker")
        << "1" << "T1" << "2002" << "12000" << "555" << false << "555번은 등록되지 않은 락카번호";
    QTest::newRow("locker without a visit")
        << "1" << "T1" << "2002" << "12000" << "105" << false << "정산되지 않은 내장객이 없습니다";
    // Business place 9999 is missing from JA010MS.
    QTest::newRow("unknown business place")
        << "2" << "X1" << "9999" << "1000" << "101" << false << "등록되지 않은 영업장";
    // O1 already exists with this key, so an insert is refused.
    QTest::newRow("bill already there")
        << "2" << "O1" << "2002" << "5000" << "101" << false << "이미 등록된 후불 전표";
    // Z9 was never inserted, so there is nothing to update.
    QTest::newRow("bill gone") << "1" << "Z9" << "2002" << "5000" << "101" << false
                               << "후불 전표가 없습니다";
    QTest::newRow("closed day")
        << "1" << "T1" << "2002" << "12000" << "101" << true << "마감된 영업일자";
}

void TestPostPayProcedures::refusalsWriteNothing()
{
    QFETCH(QString, status);
    QFETCH(QString, billNo);
    QFETCH(QString, upjang);
    QFETCH(QString, amount);
    QFETCH(QString, deciLocker);
    QFETCH(bool, closeDay);
    QFETCH(QString, message);
    // The closing row goes into HC010MS, which snapshot does not read, so it does not disturb the
    // before/after comparison.
    if (closeDay)
        m_db.exec(QStringLiteral("INSERT INTO HC010MS (SALE_DATE, CLOSE_YN) VALUES (:D, 'Y')"),
                  {{QStringLiteral("D"), kDay}});
    const QString before = snapshot();
    QString error;
    try {
        // Every row sends the temporary locker 999, sequence 1 and a sale; the status, bill,
        // business place, amount and target come from the row.
        call(status, {upjang, QStringLiteral("01"), billNo, QStringLiteral("1"),
                      QStringLiteral("Y"), amount, QStringLiteral("999"), deciLocker});
    } catch (const db::DbError &e) {
        error = e.text();
    }
    // If nothing is thrown, error stays empty; every expected message is non-empty, so a call that
    // was not refused fails here.
    QVERIFY2(error.contains(message), qPrintable(error));
    // Equal snapshots mean the refusal wrote nothing to HA030MS, including U_DATE.
    QCOMPARE(snapshot(), before);
    // The procedure's refusal must not leave a transaction open on the caller's connection.
    QVERIFY(!m_db.inTransaction());
}

void TestPostPayProcedures::listSequenceIsIgnored()
{
    // The sequence the list sends is never taken: the open visit decides.
    call(QStringLiteral("1"),
         {QStringLiteral("2002"), QStringLiteral("01"), QStringLiteral("T1"), QStringLiteral("1"),
          QStringLiteral("Y"), QStringLiteral("12000"), QStringLiteral("999"),
          QStringLiteral("104")},
         QStringLiteral("1"));
    // The list sent sequence 1, but 104-1 is paid, so the procedure's own lookup gives 2.
    QCOMPARE(deciSeqOf(QStringLiteral("T1")), QStringLiteral("2"));
}

// The list's save of `bill` moved to `deciLocker`, from workstation `ip`.
Params TestPostPayProcedures::moveParams(const Bill &bill, const QString &deciLocker,
                                         const QString &ip)
{
    // No ADECI_LOCKER_SEQ is sent, so the procedure finds the sequence itself. AU_IP differs per
    // desk, and that is how the checks tell which desk wrote the row last.
    return {{"ASALE_DATE", kDay},           {"AUPJANG_CODE", bill.upjang},
            {"APOS_NO", bill.pos},          {"ABILL_NO", bill.billNo},
            {"ASALE_YN", bill.saleYn},      {"ASEQ_NO", bill.seqNo},
            {"ASALE_AMT", bill.amount},     {"ATEMP_LOCKER_NO", bill.tempLocker},
            {"ADECI_LOCKER_NO", deciLocker}, {"AU_EMP_NO", "E0001"},
            {"AU_IP", ip},                  {"AEDITSTATUS", "1"}};
}

// The fourth row has desk A sending O1 to its current locker 101 while desk B moves it to 105.
void TestPostPayProcedures::twoDesksMoveOneBill_data()
{
    QTest::addColumn<QString>("billNo");
    QTest::addColumn<QString>("lockerA");
    QTest::addColumn<QString>("lockerB");
    QTest::newRow("from the temporary locker") << "T1" << "101" << "104";
    QTest::newRow("off an open visit") << "O1" << "104" << "105";
    QTest::newRow("both to one locker") << "T1" << "104" << "104";
    QTest::newRow("one keeps it where it is") << "O1" << "101" << "105";
}

void TestPostPayProcedures::twoDesksMoveOneBill()
{
    QFETCH(QString, billNo);
    QFETCH(QString, lockerA);
    QFETCH(QString, lockerB);
    // These match the fixture rows of T1 and O1, so the desks change nothing but the paying
    // locker.
    const Bill bills[] = {{"2002", "01", "T1", "1", "Y", "12000", "999", ""},
                          {"2002", "01", "O1", "1", "Y", "5000", "101", "101"}};
    const Bill bill = billNo == QLatin1String("T1") ? bills[0] : bills[1];
    // The open visit of each locker.
    const QHash<QString, QString> openSeq{{"101", "1"}, {"104", "2"}, {"105", "1"}};
    const QStringList ips{QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.2")};
    const db::ConnectTarget target = TestDb::targetOf(m_db);
    // Each round rebuilds the day and races again, since one run may not hit the interleaving that
    // matters.
    for (int round = 0; round < race::rounds(); ++round) {
        init();
        // init gives 105 no visit, so without this row a move to 105 would be refused.
        m_db.exec(QStringLiteral("INSERT INTO HA010MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, PAY_YN) "
                                 "VALUES (:D, '105', 1, 'N')"),
                  {{"D", kDay}});
        // In SQL, || joins text, giving for example "2/20000" for the bills other than T1, which
        // later checks use to confirm they were untouched.
        const QString others = m_db.scalar(QStringLiteral(
            "SELECT COUNT(*) || '/' || SUM(SALE_AMT) FROM HA030MS WHERE BILL_NO <> :B"),
            {{"B", billNo}});
        QSemaphore ready, go;
        // The lambda runs on desk A's own connection and returns the refusal text from race::call,
        // empty when the save went through.
        Desk a(target, 1, ready, go, [&](db::Database &db) {
            return race::call(db, QStringLiteral("PR_HAI040_01"),
                              moveParams(bill, lockerA, ips[0]));
        });
        Desk b(target, 2, ready, go, [&](db::Database &db) {
            return race::call(db, QStringLiteral("PR_HAI040_01"),
                              moveParams(bill, lockerB, ips[1]));
        });
        QVERIFY(race::runTogether(ready, go, {&a, &b}));
        // A failure is an error other than a refusal; any failure ends the test.
        QVERIFY2(a.failure.isEmpty(), qPrintable(a.failure));
        QVERIFY2(b.failure.isEmpty(), qPrintable(b.failure));
        // The second desk moves the bill on from where the first one put it.
        QVERIFY2(a.refusal.isEmpty() && b.refusal.isEmpty(),
                 qPrintable(QStringLiteral("round %1: '%2' / '%3'")
                                .arg(round).arg(a.refusal, b.refusal)));

        // Read through the main connection after both desks have finished.
        db::Query q(m_db);
        q.setSql(QStringLiteral("SELECT DECI_LOCKER_NO, DECI_LOCKER_SEQ, U_IP, SALE_AMT, "
                                "TEMP_LOCKER_NO FROM HA030MS WHERE BILL_NO = :B"));
        q.bind("B", billNo);
        q.open();
        QVERIFY(q.next());
        const QString locker = q.value(0), seq = q.value(1), savedBy = q.value(2);
        // Neither desk changes the amount or the temporary locker, so both must match the fixture.
        QCOMPARE(q.value(3), bill.amount);
        QCOMPARE(q.value(4), bill.tempLocker);
        // A second row would mean one desk inserted instead of updating.
        QVERIFY2(!q.next(), "the bill is there twice");
        q.close();
        QVERIFY2(ips.contains(savedBy), qPrintable(savedBy));
        // The row is whole: its locker belongs to the same desk as its recorded address, so no mix
        // of the two saves is accepted.
        QCOMPARE(locker, savedBy == ips[0] ? lockerA : lockerB);
        // The sequence is the open visit of the final locker, for example 104 gives 2.
        QCOMPARE(seq, openSeq.value(locker));
        // The other bills are compared against the count and sum read before the race.
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT COUNT(*) || '/' || SUM(SALE_AMT) FROM HA030MS "
                                            "WHERE BILL_NO <> :B"),
                             {{"B", billNo}}),
                 others);
    }
}

// Each row pairs the desk's move with the cashier either settling visit 101-1 or marking it as
// held in settlement.
void TestPostPayProcedures::moveWhileCashierSettles_data()
{
    QTest::addColumn<QString>("billNo");
    QTest::addColumn<QString>("deciLocker");   // where the desk moves the bill
    QTest::addColumn<bool>("settles");         // the cashier settles 101-1, else holds it
    QTest::newRow("onto a visit being settled") << "T1" << "101" << true;
    QTest::newRow("onto a visit taken into settlement") << "T1" << "101" << false;
    // O1 starts on 101-1, the visit the cashier takes, and the desk moves it to 104.
    QTest::newRow("off a visit being settled") << "O1" << "104" << true;
    QTest::newRow("off a visit taken into settlement") << "O1" << "104" << false;
}

// Across rounds either result is accepted; the count of refused rounds is only reported.
void TestPostPayProcedures::moveWhileCashierSettles()
{
    QFETCH(QString, billNo);
    QFETCH(QString, deciLocker);
    QFETCH(bool, settles);
    const Bill bills[] = {{"2002", "01", "T1", "1", "Y", "12000", "999", ""},
                          {"2002", "01", "O1", "1", "Y", "5000", "101", "101"}};
    const Bill bill = billNo == QLatin1String("T1") ? bills[0] : bills[1];
    const db::ConnectTarget target = TestDb::targetOf(m_db);
    int refused = 0;
    for (int round = 0; round < race::rounds(); ++round) {
        init();
        // Gives the bill's place as locker-sequence, for example 101-1 for O1; COALESCE turns a
        // missing sequence into 0.
        const QString where = QStringLiteral("SELECT DECI_LOCKER_NO || '-' || "
                                             "COALESCE(DECI_LOCKER_SEQ, 0) FROM HA030MS "
                                             "WHERE BILL_NO = :B");
        const QString before = m_db.scalar(where, {{"B", billNo}});
        QSemaphore ready, go;
        Desk desk(target, 1, ready, go, [&](db::Database &db) {
            return race::call(db, QStringLiteral("PR_HAI040_01"),
                              moveParams(bill, deciLocker, QStringLiteral("10.0.0.1")));
        });
        // The cashier takes visit 101-1 and settles it, or marks it as in settlement.
        Desk cashier(target, 2, ready, go, [&](db::Database &db) {
            // Used only by the HA090MS insert; the UPDATE binds its own map because it also needs
            // the flag.
            const Params visit{{"D", kDay}};
            // When not settling, this writes N over N, so both branches touch visit 101-1's row.
            db.exec(QStringLiteral("UPDATE HA010MS SET PAY_YN = :P WHERE SALE_DATE = :D "
                                   "AND LOCKER_NO = '101' AND LOCKER_SEQ = 1"),
                    {{"D", kDay}, {"P", settles ? "Y" : "N"}});
            // Holding in settlement is shown by the HA090MS row, the same way init marks 103-1.
            if (!settles)
                db.exec(QStringLiteral("INSERT INTO HA090MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, "
                                       "U_EMP_NO) VALUES (:D, '101', 1, 'E0009')"),
                        visit);
            return QString();
        });
        QVERIFY(race::runTogether(ready, go, {&desk, &cashier}));
        QVERIFY2(desk.failure.isEmpty(), qPrintable(desk.failure));
        QVERIFY2(cashier.failure.isEmpty(), qPrintable(cashier.failure));
        // The cashier's statements are plain writes and must not be refused.
        QCOMPARE(cashier.refusal, QString());
        const QString now = m_db.scalar(where, {{"B", billNo}});
        if (desk.refusal.isEmpty()) {
            // The move came first: the settlement begins with the bill where the desk put it.
            QCOMPARE(now, deciLocker + QStringLiteral("-") + (deciLocker == "104" ? "2" : "1"));
        } else {
            ++refused;
            // The refusal must contain a word that both the paid and the in-settlement refusal
            // messages share.
            QVERIFY2(desk.refusal.contains(QStringLiteral("정산")), qPrintable(desk.refusal));
            // A refused move leaves the bill where it was before the race.
            QCOMPARE(now, before);
        }
    }
    qInfo("the desk was refused in %d of %d rounds", refused, race::rounds());
}

QTEST_GUILESS_MAIN(TestPostPayProcedures)
#include "tst_postpayprocedures.moc"
