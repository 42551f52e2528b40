/*
 * Exercises four tender procedures through race::call against a test database built from the
 * schema: PR_HZI010_04 easy-check approvals, _05 gift certificate uses, _06 group post-pay and _07
 * room transfers. init reseeds every table they read or write before each test, so each test
 * starts from the same bills, visits, registry and counters. Saves (AEDITSTATUS 1) and cancels (2,
 * 3) are checked by reading rows back as text. Refusals are checked by comparing a snapshot of
 * every written table taken before and after the call. One test races two Desk objects built from
 * the same connect target against one certificate, and another checks the demo certificate
 * seeding.
 */
#include "core/Procedures.h"
#include "server/DemoDataParts.h"
#include "support/Desks.h"
#include "support/TestDb.h"

#include <QtTest>

// PR_HZI010_04 to PR_HZI010_07, the tenders the payment dialogs record after the tender lines:
// each saves what its tender lines allow, refuses bad input, a closed day or a guest who has
// left with nothing written, and a cancellation takes away only what it owns (easy-check rows,
// not the gateway's; one team's group post-pay, not another's; certificate uses, given back to
// our own certificates). Two cashiers using one certificate at once never take it below zero.

using race::Desk;

namespace {

// The open business day that every default uses; init marks it CLOSE_YN 'N' in HC010MS.
const QString kDay = QStringLiteral("20261214");
// init marks this day CLOSE_YN 'Y', so any call dated to it must be refused, cancels included.
const QString kClosedDay = QStringLiteral("20261213");

using Params = QHash<QString, QString>;

// "AKEY=value;AKEY2=value" over the defaults.
Params with(Params params, const QString &overrides)
{
    // Pairs are split on ';' and empty pieces are skipped. insert replaces a default, so
    // "AAGREE_NO=" sets an empty value rather than removing the key, which is how tests blank a
    // field.
    for (const QString &pair : overrides.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Only the first '=' splits. A pair with none gives -1, and left(-1) and mid(0) both
        // return the whole pair, so it becomes both key and value.
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        params.insert(pair.left(eq), pair.mid(eq + 1));
    }
    return params;
}

// Defaults for bill 1011D. Its 30,000 easy-check tender line caps the approval total, so 10,000
// fits and 30,001 is refused.
Params easyCheck(const QString &overrides = QString())
{
    return with({{"ASALE_DATE", kDay}, {"AUPJANG_CODE", "2001"}, {"APOS_NO", "01"},
                 {"ABILL_NO", "1011D"}, {"ASALE_YN", "Y"}, {"AAGREE_YN", "Y"},
                 {"ASALE_AMT", "10000"}, {"ACARD_NO", "9410-12**-****-3456"},
                 {"AHALBU_MONTH", "0"}, {"AAGREE_NO", "E0001"}, {"ACARD_COMPANY_CODE", "01"},
                 {"ACARD_COMPANY_NAME", "BC카드"}, {"AAGREE_DATE", kDay},
                 {"ANORMAL_AGREE_YN", "N"}, {"AU_EMP_NO", "E0001"}, {"AU_IP", "10.0.0.1"},
                 {"AEDITSTATUS", "1"}},
                overrides);
}

// Defaults use 20,000 of own certificate 101000001, registered at 50,000, against bill 1011D's
// 100,000 certificate line, so the registry drops to 30,000.
Params certificate(const QString &overrides = QString())
{
    return with({{"ASALE_DATE", kDay}, {"AUPJANG_CODE", "2001"}, {"APOS_NO", "01"},
                 {"ABILL_NO", "1011D"}, {"APUB_NO", "101000001"}, {"APUB_KIND", "101"},
                 {"APUB_AMT", "50000"}, {"AUSE_AMT", "20000"}, {"AU_EMP_NO", "E0001"},
                 {"AU_IP", "10.0.0.1"}, {"AEDITSTATUS", "1"}},
                overrides);
}

// Group E001 has post-pay lines for two teams on kDay: 101-1 at 30,000 and 102-1 at 20,000.
Params groupPay(const QString &overrides = QString())
{
    return with({{"ASALE_DATE", kDay}, {"AEVENT_NO", "E001"}, {"AU_EMP_NO", "E0001"},
                 {"AU_IP", "10.0.0.1"}, {"AEDITSTATUS", "1"}},
                overrides);
}

// Visit 101-1 puts 25,000 on room R1/M1 of site 3001. The CO fields name R3/M3, the transfer
// DA050DT sets up for R1, and the FIRST fields name R1 itself.
Params roomPay(const QString &overrides = QString())
{
    return with({{"AUPJANG_CODE", "3001"}, {"ARSV_NO", "R1"}, {"AMANAGE_NO", "M1"},
                 {"ATASK_DATE", kDay}, {"ARAISE_UPJANG_CODE", "2001"}, {"ALOCKER_NO", "101"},
                 {"ALOCKER_SEQ", "1"}, {"ADEFERED_AMT", "25000"}, {"ACO_UPJANG_CODE", "3001"},
                 {"ACO_RSV_NO", "R3"}, {"ACO_MANAGE_NO", "M3"}, {"ACO_TASK_DATE", kDay},
                 {"AFIRST_UPJANG_CODE", "3001"}, {"AFIRST_RSV_NO", "R1"},
                 {"AFIRST_MANAGE_NO", "M1"}, {"AFIRST_TASK_DATE", kDay},
                 {"AU_EMP_NO", "E0001"}, {"AU_IP", "10.0.0.1"}, {"AEDITSTATUS", "1"}},
                overrides);
}

} // namespace

// Qt Test case. initTestCase opens the database once, init reseeds it before every test function
// and data row, and the private helpers turn table contents into text for QCOMPARE.
class TestTenderProcedures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void easyCheckCancelKeepsGatewayRows();
    void certificateUse_data();
    void certificateUse();
    void certificateCancelGivesBack();
    void certificateCancelNeedsBillAndMark_data();
    void certificateCancelNeedsBillAndMark();
    void groupPostPayCancelKeepsOtherTeam();
    void roomTransferSavedAndCancelled();
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void cancelWithoutRowsChangesNothing_data();
    void cancelWithoutRowsChangesNothing();
    void twoCashiersOneCertificate();
    void demoCertificatesCanBePaid();

private:
    QString call(const QString &name, const Params &params);
    QString rows(const QString &sql);
    QString snapshot();
    qint64 remainOf(const QString &pubNo);

    // One named connection shared by the tests. The race test builds its desks from this
    // connection's target instead of calling through it.
    db::Database m_db{QStringLiteral("tender_procs")};
};

void TestTenderProcedures::initTestCase()
{
    QString error;
    // Stops the whole run if the schema cannot be built; error carries the reason.
    QVERIFY2(TestDb::openWithSchema(m_db, &error), qPrintable(error));
    // The cashier, workstation and program set here match the HA090MS marks that init writes, and
    // the certificate cancellation checks those marks.
    m_db.setCallContext({QStringLiteral("E0001"), QStringLiteral("10.0.0.1"),
                         QStringLiteral("HAI030")});
}

void TestTenderProcedures::cleanupTestCase()
{
    m_db.close();
}

void TestTenderProcedures::init()
{
    // All reseeding runs in one transaction that is committed only after every insert.
    db::Transaction tx(m_db);
    for (const char *table : {"IA030MS", "IA020MS", "HA080MS", "HA083MS", "HA081MS", "HA082MS",
                              "HA050MS", "HC010MS", "FA010MS", "DA010MS", "DA050DT", "HA010MS",
                              "HA090MS"})
        m_db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    // Only the certificate kinds (head K0006) and the HA08/IA030MS number counters are cleared,
    // keeping other code rows and counters from the schema. Clearing the counters is what lets
    // each test expect sequence numbers starting at 1.
    m_db.exec(QStringLiteral("DELETE FROM ZX010MS WHERE HEAD = 'K0006'"));
    m_db.exec(QStringLiteral("DELETE FROM NUMBER_COUNTER WHERE COUNTER_KEY LIKE 'HA08%' OR "
                             "COUNTER_KEY LIKE 'IA030MS%'"));
    // 101 our own, 201 another company's, 301 our own but no longer accepted.
    m_db.exec(QStringLiteral(
        "INSERT INTO ZX010MS (HEAD, DETAIL, DETAIL_NAME, ITEM1, ITEM2, ITEM6, SORT_SEQ) VALUES "
        "('K0006', '101', '자사상품권 5만원', 'Y', 'Y', '50000', 1), "
        "('K0006', '201', '롯데상품권 5만원', 'Y', 'N', '50000', 2), "
        "('K0006', '301', '구 자사상품권', 'N', 'Y', '10000', 3)"));
    // Registry: 101000001 is whole at 50,000, 101000002 is used up (remain 0), and 301000001 is of
    // the kind no longer accepted. Another company's 201 numbers are never registered here.
    m_db.exec(QStringLiteral(
        "INSERT INTO HA083MS (PUB_NO, PUB_KIND, FACE_AMT, REMAIN_AMT, ISSUE_DATE) VALUES "
        "('101000001', '101', 50000, 50000, '20261101'), "
        "('101000002', '101', 50000, 0, '20261101'), "
        "('301000001', '301', 10000, 10000, '20201101')"));
    // The visits of the bills, all in this cashier's settlement (101-1 is the key of 1011D).
    m_db.exec(QStringLiteral("INSERT INTO HA010MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, PAY_YN) "
                             "VALUES (:D, '101', 1, 'N'), (:D, '102', 1, 'N'), "
                             "(:D, '103', 1, 'N'), (:D, '104', 1, 'N')"),
              {{"D", kDay}});
    // Marks every visit as held by this cashier, workstation and program. The certificate
    // cancellation cases remove or alter these marks.
    m_db.exec(QStringLiteral("INSERT INTO HA090MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, U_EMP_NO, "
                             "U_IP, PROGRAM_ID) SELECT SALE_DATE, LOCKER_NO, LOCKER_SEQ, 'E0001', "
                             "'10.0.0.1', 'HAI030' FROM HA010MS"));
    // kDay is open and kClosedDay is closed, for the closed-day refusals.
    m_db.exec(QStringLiteral("INSERT INTO HC010MS (SALE_DATE, CLOSE_YN) VALUES (:D, 'N'), "
                             "(:C, 'Y')"),
              {{"D", kDay}, {"C", kClosedDay}});
    // The mirrors of the tender lines: bill 1011D took 30,000 by easy check and 100,000 in
    // certificates; 1021D and 1031D 40,000 in certificates each.
    m_db.exec(QStringLiteral(
                  "INSERT INTO IA020MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, PAY_SEQ, "
                  "PAY_CODE, SALE_AMT, REMARKS) VALUES "
                  "(:D, '2001', '01', '1011D', 1, '120', 30000, '이지체크'), "
                  "(:D, '2001', '01', '1011D', 2, '120', 50000, ''), "
                  "(:D, '2001', '01', '1011D', 3, '160', 100000, '101000001'), "
                  "(:D, '2001', '01', '1021D', 1, '160', 40000, '101000001'), "
                  "(:D, '2001', '01', '1031D', 1, '160', 40000, '101000001')"),
              {{"D", kDay}});
    // The gateway's approval of the card paid on this terminal.
    m_db.exec(QStringLiteral(
                  "INSERT INTO IA030MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, PAY_SEQ, "
                  "SALE_YN, AGREE_YN, SALE_AMT, CARD_NO, AGREE_NO, NORMAL_AGREE_YN) VALUES "
                  "(:D, '2001', '01', '1011D', 1, 'Y', 'Y', 50000, '9410123456783456', "
                  "'G0001', 'Y')"),
              {{"D", kDay}});
    // E001 is live, E002 is cancelled (it has a CANCEL_DATE), and E003 is live but has no post-pay
    // lines.
    m_db.exec(QStringLiteral(
        "INSERT INTO FA010MS (EVENT_NO, EVENT_NAME, CANCEL_DATE, CONFIRM_DATE) VALUES "
        "('E001', '목요회', '', '20261101'), ('E002', '취소단체', '20261201', '20261101'), "
        "('E003', '빈단체', '', '20261101')"));
    // Two teams of E001 deferred to the group; 101-1 also put 25,000 on a room.
    m_db.exec(QStringLiteral(
                  "INSERT INTO HA050MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, SEQ_NO, PAY_CODE, "
                  "PAY_AMT, PAY_NO, MEMBER_NO, MEMBER_NAME) VALUES "
                  "(:D, '101', 1, 1, '150', 30000, 1, 'E001', '목요회'), "
                  "(:D, '101', 1, 2, '130', 25000, 1, '', ''), "
                  "(:D, '102', 1, 1, '150', 20000, 2, 'E001', '목요회')"),
              {{"D", kDay}});
    // R1 in house, its golf charges go to R3; R2 has checked out.
    m_db.exec(QStringLiteral(
        "INSERT INTO DA010MS (UPJANG_CODE, RSV_NO, MANAGE_NO, ROOM_NO, OUT_YN, GUEST_NAME) "
        "VALUES ('3001', 'R1', 'M1', 'A101', 'N', '김투숙'), "
        "('3001', 'R2', 'M2', 'A102', 'Y', '이퇴실'), "
        "('3001', 'R3', 'M3', 'A103', 'N', '박법인')"));
    // Only R1/M1 is set to transfer to R3/M3, so naming R2/M2 as the transfer target is refused.
    m_db.exec(QStringLiteral(
        "INSERT INTO DA050DT (UPJANG_CODE, RSV_NO, MANAGE_NO, MENU_CODE, TO_UPJANG_CODE, "
        "TO_RSV_NO, TO_MANAGE_NO) VALUES ('3001', 'R1', 'M1', '2001', '3001', 'R3', 'M3')"));
    tx.commit();
}

QString TestTenderProcedures::call(const QString &name, const Params &params)
{
    // Tests treat an empty return as success and read any other text as the refusal message.
    return race::call(m_db, name, params);
}

QString TestTenderProcedures::rows(const QString &sql)
{
    // Each row is rendered as its fields joined by '|', and rows are joined by newline, so an
    // empty result compares equal to an empty string.
    db::Query q(m_db);
    q.setSql(sql);
    q.open();
    QStringList out;
    while (q.next()) {
        QStringList fields;
        for (int i = 0; i < q.fieldCount(); ++i)
            fields << q.value(i);
        out << fields.join(QLatin1Char('|'));
    }
    q.close();
    return out.join(QLatin1Char('\n'));
}

QString TestTenderProcedures::snapshot()
{
    // Captures every table the four procedures write plus the number counters, split by '#' lines.
    // Equal snapshots mean nothing was written and no counter advanced.
    return rows(QStringLiteral("SELECT BILL_NO, PAY_SEQ, SALE_AMT, NORMAL_AGREE_YN FROM IA030MS "
                               "ORDER BY BILL_NO, PAY_SEQ"))
           + "\n#" + rows(QStringLiteral("SELECT BILL_NO, SEQ_NO, PUB_NO, USE_AMT FROM HA080MS "
                                         "ORDER BY BILL_NO, SEQ_NO"))
           + "\n#" + rows(QStringLiteral("SELECT PUB_NO, REMAIN_AMT FROM HA083MS ORDER BY PUB_NO"))
           + "\n#" + rows(QStringLiteral("SELECT EVENT_NO, SEQ_NO, LOCKER_NO, DEFERED_AMT FROM "
                                         "HA081MS ORDER BY EVENT_NO, SEQ_NO"))
           + "\n#" + rows(QStringLiteral("SELECT LOCKER_NO, SEQ_NO, DEFERED_AMT FROM HA082MS "
                                         "ORDER BY LOCKER_NO, SEQ_NO"))
           + "\n#" + rows(QStringLiteral("SELECT COUNTER_KEY, LAST_NO FROM NUMBER_COUNTER "
                                         "ORDER BY COUNTER_KEY"));
}

qint64 TestTenderProcedures::remainOf(const QString &pubNo)
{
    return m_db.scalar(QStringLiteral("SELECT REMAIN_AMT FROM HA083MS WHERE PUB_NO = :P"),
                       {{"P", pubNo}})
        .toLongLong();
}

void TestTenderProcedures::easyCheckCancelKeepsGatewayRows()
{
    // The first easy-check approval gets PAY_SEQ 2, after the gateway row at 1.
    QCOMPARE(call("PR_HZI010_04", easyCheck("ASALE_AMT=10000;AAGREE_NO=E0001")), QString());
    // Sent as 'Y' by mistake: still recorded as approved elsewhere.
    QCOMPARE(call("PR_HZI010_04",
                  easyCheck("ASALE_AMT=20000;AAGREE_NO=E0002;ANORMAL_AGREE_YN=Y")),
             QString());
    // Both new rows carry NORMAL_AGREE_YN 'N' while the gateway row stays 'Y'. 10,000 plus 20,000
    // exactly reaches the 30,000 easy-check line.
    QCOMPARE(rows("SELECT PAY_SEQ, SALE_AMT, NORMAL_AGREE_YN, AGREE_NO FROM IA030MS "
                  "ORDER BY PAY_SEQ"),
             QStringLiteral("1|50000|Y|G0001\n2|10000|N|E0001\n3|20000|N|E0002"));

    // Both cancel modes remove only the 'N' rows. The second pass finds nothing of its own left,
    // yet must still succeed and keep the gateway row.
    for (const char *mode : {"2", "3"}) {
        QCOMPARE(call("PR_HZI010_04", easyCheck(QStringLiteral("AEDITSTATUS=") + mode)),
                 QString());
        QCOMPARE(rows("SELECT PAY_SEQ, SALE_AMT, NORMAL_AGREE_YN FROM IA030MS"),
                 QStringLiteral("1|50000|Y"));
    }
}

void TestTenderProcedures::certificateUse_data()
{
    QTest::addColumn<QString>("params");
    QTest::addColumn<QString>("remains");   // of 101000001 after the use
    QTest::addColumn<QString>("recorded");  // the HA080MS row

    // The default use of 20,000 leaves 50,000 - 20,000 = 30,000, and the recorded row is the first
    // of 1011D.
    QTest::newRow("own, part of it") << "AUSE_AMT=20000" << "30000"
                                     << "1011D|1|101000001|101|50000|20000";
    QTest::newRow("own, all of it") << "AUSE_AMT=50000" << "0"
                                    << "1011D|1|101000001|101|50000|50000";
    // An empty APUB_AMT is filled from the registry's face amount, so 50,000 is still recorded.
    QTest::newRow("own, face from the registry")
        << "APUB_AMT=" << "30000" << "1011D|1|101000001|101|50000|20000";
    // Another company's number has no registry row, so 101000001 stays whole while the 50,000 use
    // is still recorded.
    QTest::newRow("another company's")
        << "APUB_NO=201777777;APUB_KIND=201;AUSE_AMT=50000" << "50000"
        << "1011D|1|201777777|201|50000|50000";
}

void TestTenderProcedures::certificateUse()
{
    QFETCH(QString, params);
    QFETCH(QString, remains);
    QFETCH(QString, recorded);
    QCOMPARE(call("PR_HZI010_05", certificate(params)), QString());
    QCOMPARE(QString::number(remainOf("101000001")), remains);
    QCOMPARE(rows("SELECT BILL_NO, SEQ_NO, PUB_NO, PUB_KIND, PUB_AMT, USE_AMT FROM HA080MS"),
             recorded);
}

void TestTenderProcedures::certificateCancelGivesBack()
{
    // The same certificate twice on the bill (two rows of the dialog), and another company's.
    QCOMPARE(call("PR_HZI010_05", certificate("AUSE_AMT=20000")), QString());
    QCOMPARE(call("PR_HZI010_05", certificate("AUSE_AMT=10000")), QString());
    QCOMPARE(call("PR_HZI010_05", certificate("APUB_NO=201777777;APUB_KIND=201")), QString());
    QCOMPARE(call("PR_HZI010_05", certificate("ABILL_NO=1021D;AUSE_AMT=5000")), QString());
    // 50,000 - 20,000 - 10,000 - 5,000 = 15,000. The 201 use touches no registry row.
    QCOMPARE(remainOf("101000001"), 15000);
    // The three uses on 1011D are numbered 1 to 3 within the bill.
    QCOMPARE(rows("SELECT SEQ_NO FROM HA080MS WHERE BILL_NO = '1011D' ORDER BY SEQ_NO"),
             QStringLiteral("1\n2\n3"));

    // The bill's cancellation takes its tender lines first; then the uses are given back.
    m_db.exec(QStringLiteral("DELETE FROM IA020MS WHERE BILL_NO = '1011D'"));
    // The cancel uses certificate defaults, so only the bill number 1011D picks the rows to give
    // back.
    QCOMPARE(call("PR_HZI010_05", certificate("AEDITSTATUS=2")), QString());
    // 1011D's 30,000 back; 1021D keeps its use.
    QCOMPARE(remainOf("101000001"), 45000);
    // All three 1011D rows go, including the 201 one, which gave nothing back.
    QCOMPARE(rows("SELECT BILL_NO, USE_AMT FROM HA080MS"), QStringLiteral("1021D|5000"));
}

void TestTenderProcedures::certificateCancelNeedsBillAndMark_data()
{
    // Giving a certificate back is the last step of a bill's cancellation: refused while the
    // bill's certificate lines stand (they would be paid by a certificate that is whole again)
    // and for a cashier who does not hold the bill's visit.
    QTest::addColumn<bool>("linesGone");
    QTest::addColumn<QString>("setup");   // SQL run before the call ("" none)
    QTest::addColumn<QString>("ip");      // the calling workstation
    QTest::addColumn<QString>("refusal"); // "" given back

    const QString mine = QStringLiteral("10.0.0.1");
    QTest::newRow("after the bill, by its cashier") << true << "" << mine << "";
    QTest::newRow("lines still stand") << false << "" << mine << "입금 내역이 남아";
    QTest::newRow("another workstation") << true << "" << "10.0.0.2" << "정산중으로 등록되어";
    // Changes the program on every mark, so the cashier and workstation still match but the
    // program does not.
    QTest::newRow("only the inquiry's mark")
        << true << "UPDATE HA090MS SET PROGRAM_ID = 'HAS030'" << mine << "정산중으로 등록되어";
    QTest::newRow("no mark at all") << true << "DELETE FROM HA090MS" << mine
                                    << "정산중으로 등록되어";
    // 10+11 reads as 1011 too: holding either visit of the key is enough.
    QTest::newRow("key shared with another visit")
        << true
        << "INSERT INTO HA010MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ) VALUES ('20261214', '10', 11)"
        << mine << "";
}

void TestTenderProcedures::certificateCancelNeedsBillAndMark()
{
    QFETCH(bool, linesGone);
    QFETCH(QString, setup);
    QFETCH(QString, ip);
    QFETCH(QString, refusal);
    // Leaves 30,000, so a give-back shows as a return to 50,000.
    QCOMPARE(call("PR_HZI010_05", certificate("AUSE_AMT=20000")), QString());
    QCOMPARE(remainOf("101000001"), 30000);
    if (linesGone)
        m_db.exec(QStringLiteral("DELETE FROM IA020MS WHERE BILL_NO = '1011D'"));
    if (!setup.isEmpty())
        m_db.exec(setup);
    // Taken after the setup SQL, so only the cancellation call itself is compared.
    const QString was = snapshot();
    QString got;
    {
        db::Transaction tx(m_db);
        // Runs inside a transaction that is committed only on success. A refusal must leave every
        // table as it was.
        got = call("PR_HZI010_05", certificate("AEDITSTATUS=2;AU_IP=" + ip));
        if (got.isEmpty())
            tx.commit();
    }
    if (refusal.isEmpty()) {
        QCOMPARE(got, QString());
        QCOMPARE(remainOf("101000001"), 50000);
    } else {
        QVERIFY2(got.contains(refusal), qPrintable(got));
        QCOMPARE(snapshot(), was);
    }
}

void TestTenderProcedures::groupPostPayCancelKeepsOtherTeam()
{
    // Saves each E001 post-pay line into HA081MS with its visit and PAY_NO.
    QCOMPARE(call("PR_HZI010_06", groupPay()), QString());
    const QString both = QStringLiteral("101|1|1|30000\n102|1|2|20000");
    const QString ledger = QStringLiteral(
        "SELECT LOCKER_NO, LOCKER_SEQ, PAY_NO, DEFERED_AMT FROM HA081MS WHERE EVENT_NO = 'E001' "
        "ORDER BY LOCKER_NO");
    QCOMPARE(rows(ledger), both);
    // Saved again (a second dialog of the group): nothing doubles.
    QCOMPARE(call("PR_HZI010_06", groupPay()), QString());
    QCOMPARE(rows(ledger), both);

    // Team 101 cancels: its tender lines go first (bill cancellation), then the group call.
    m_db.exec(QStringLiteral("DELETE FROM HA050MS WHERE LOCKER_NO = '101'"));
    // The cancel for E001 removes only the ledger row whose post-pay line is gone, so team 102
    // stays.
    QCOMPARE(call("PR_HZI010_06", groupPay("AEDITSTATUS=2")), QString());
    QCOMPARE(rows(ledger), QStringLiteral("102|1|2|20000"));
    // Mode 3 on the same group has nothing left to remove for 101 and must also keep 102.
    QCOMPARE(call("PR_HZI010_06", groupPay("AEDITSTATUS=3")), QString());
    QCOMPARE(rows(ledger), QStringLiteral("102|1|2|20000"));
}

void TestTenderProcedures::roomTransferSavedAndCancelled()
{
    // Transfers 15,000 of visit 101-1's 25,000 room line to R3, the reservation that R1 transfers
    // to.
    QCOMPARE(call("PR_HZI010_07", roomPay("ADEFERED_AMT=15000")), QString());
    // Without a linked reservation the room itself pays.
    QCOMPARE(call("PR_HZI010_07",
                  roomPay("ADEFERED_AMT=10000;ACO_UPJANG_CODE=;ACO_RSV_NO=;ACO_MANAGE_NO=")),
             QString());
    // SEQ_NO counts per visit: 1 for the transferred 15,000 and 2 for the 10,000 that R1 pays
    // itself. Together they reach the 25,000 line.
    QCOMPARE(rows("SELECT SEQ_NO, RSV_NO, CO_RSV_NO, FIRST_RSV_NO, DEFERED_AMT FROM HA082MS "
                  "ORDER BY SEQ_NO"),
             QStringLiteral("1|R1|R3|R1|15000\n2|R1|R1|R1|10000"));
    // The cancel passes no room or amount, only the visit and task date, and must still remove
    // both rows.
    QCOMPARE(call("PR_HZI010_07",
                  {{"ATASK_DATE", kDay}, {"ARAISE_UPJANG_CODE", "2001"}, {"ALOCKER_NO", "101"},
                   {"ALOCKER_SEQ", "1"}, {"AU_EMP_NO", "E0001"}, {"AU_IP", "10.0.0.1"},
                   {"AEDITSTATUS", "2"}}),
             QString());
    QCOMPARE(rows("SELECT COUNT(*) FROM HA082MS"), QStringLiteral("0"));
}

void TestTenderProcedures::refusalsWriteNothing_data()
{
    QTest::addColumn<QString>("proc");
    QTest::addColumn<QString>("params");
    QTest::addColumn<QString>("before");  // a call that goes through first ("" none)
    QTest::addColumn<QString>("refusal");

    const QString easy = QStringLiteral("PR_HZI010_04");
    const QString cert = QStringLiteral("PR_HZI010_05");
    const QString group = QStringLiteral("PR_HZI010_06");
    const QString room = QStringLiteral("PR_HZI010_07");
    // Room calls are dated by ATASK_DATE, so this ASALE_DATE override serves only the other three
    // procedures.
    const QString closed = QStringLiteral("ASALE_DATE=") + kClosedDay;

    QTest::newRow("easy: amount not a number") << easy << "ASALE_AMT=1만" << "" << "승인금액";
    QTest::newRow("easy: negative") << easy << "ASALE_AMT=-10000" << "" << "승인금액";
    QTest::newRow("easy: zero") << easy << "ASALE_AMT=0" << "" << "승인금액";
    // 30,001 exceeds 1011D's 30,000 easy-check line by one.
    QTest::newRow("easy: over the bill") << easy << "ASALE_AMT=30001" << "" << "넘습니다";
    // The 10,000 already approved plus 20,001 is 30,001, one over the line.
    QTest::newRow("easy: over with the earlier row")
        << easy << "ASALE_AMT=20001;AAGREE_NO=E0002" << "ASALE_AMT=10000" << "넘습니다";
    QTest::newRow("easy: no approval number") << easy << "AAGREE_NO=" << "" << "승인번호";
    QTest::newRow("easy: closed day") << easy << closed << "" << "마감";
    QTest::newRow("easy: closed day cancel") << easy << closed + ";AEDITSTATUS=2" << ""
                                             << "마감";
    QTest::newRow("easy: bad mode") << easy << "AEDITSTATUS=9" << "" << "처리구분";
    QTest::newRow("easy: no bill") << easy << "ABILL_NO=" << "" << "전표번호";

    QTest::newRow("cert: unknown own number") << cert << "APUB_NO=101999999" << ""
                                              << "발행되지 않은";
    QTest::newRow("cert: used up") << cert << "APUB_NO=101000002" << "" << "모두 사용";
    // After 20,000 is used the registry holds 30,000, which the refusal must quote.
    QTest::newRow("cert: over what is left")
        << cert << "AUSE_AMT=40000" << "AUSE_AMT=20000" << "잔액은 30000원";
    // 50,001 is over 101000001's face of 50,000.
    QTest::newRow("cert: over the face") << cert << "AUSE_AMT=50001" << "" << "액면금액";
    QTest::newRow("cert: kind not accepted") << cert << "APUB_NO=301000001;APUB_KIND=301" << ""
                                             << "사용할 수 없는";
    QTest::newRow("cert: unknown kind") << cert << "APUB_NO=999000001;APUB_KIND=999" << ""
                                        << "등록되어 있지 않습니다";
    // Number 101000001 is paired with kind 201.
    QTest::newRow("cert: kind and number differ") << cert << "APUB_KIND=201" << ""
                                                  << "상품권종류 201";
    // '2O000' has a letter O, not a zero.
    QTest::newRow("cert: amount not a number") << cert << "AUSE_AMT=2O000" << "" << "사용금액";
    QTest::newRow("cert: negative") << cert << "AUSE_AMT=-5000" << "" << "사용금액";
    // With no registry row and no face amount, only the bill's 100,000 certificate line limits the
    // use.
    QTest::newRow("cert: over the bill")
        << cert << "APUB_NO=201777777;APUB_KIND=201;APUB_AMT=;AUSE_AMT=100001" << ""
        << "입금액 100000원";
    QTest::newRow("cert: short number") << cert << "APUB_NO=10" << "" << "상품권번호";
    QTest::newRow("cert: closed day") << cert << closed << "" << "마감";
    QTest::newRow("cert: closed day cancel") << cert << closed + ";AEDITSTATUS=2" << "" << "마감";

    QTest::newRow("group: no group number") << group << "AEVENT_NO=" << "" << "단체번호";
    QTest::newRow("group: unknown group") << group << "AEVENT_NO=E999" << "" << "등록되지 않은";
    QTest::newRow("group: cancelled group") << group << "AEVENT_NO=E002" << "" << "취소된";
    QTest::newRow("group: no post-pay lines") << group << "AEVENT_NO=E003" << ""
                                              << "입금내역이 없습니다";
    QTest::newRow("group: closed day") << group << closed << "" << "마감";
    QTest::newRow("group: closed day cancel") << group << closed + ";AEDITSTATUS=2" << ""
                                              << "마감";

    QTest::newRow("room: guest checked out") << room << "ARSV_NO=R2;AMANAGE_NO=M2" << ""
                                             << "퇴실";
    QTest::newRow("room: unknown room") << room << "ARSV_NO=R9;AMANAGE_NO=M9" << ""
                                        << "투숙객이 존재하지 않습니다";
    QTest::newRow("room: no room") << room << "ARSV_NO=;AMANAGE_NO=" << ""
                                   << "투숙객이 존재하지 않습니다";
    // R2/M2 is not the transfer that DA050DT sets for R1.
    QTest::newRow("room: transfer not set up") << room << "ACO_RSV_NO=R2;ACO_MANAGE_NO=M2" << ""
                                               << "이관하도록";
    QTest::newRow("room: amount not a number") << room << "ADEFERED_AMT=x" << "" << "금액";
    QTest::newRow("room: negative") << room << "ADEFERED_AMT=-1" << "" << "금액";
    // 10,000 first, then 15,001: the total of 25,001 is one over the 25,000 room line.
    QTest::newRow("room: over the room lines") << room << "ADEFERED_AMT=15001"
                                               << "ADEFERED_AMT=10000" << "넘습니다";
    QTest::newRow("room: no locker") << room << "ALOCKER_NO=" << "" << "락카번호";
    QTest::newRow("room: closed day") << room << "ATASK_DATE=" + kClosedDay << "" << "마감";
}

void TestTenderProcedures::refusalsWriteNothing()
{
    QFETCH(QString, proc);
    QFETCH(QString, params);
    QFETCH(QString, before);
    QFETCH(QString, refusal);
    // Picks the defaults matching the procedure under test. Any name other than 04 to 06 gets room
    // defaults.
    const auto make = [&](const QString &overrides) {
        if (proc == QLatin1String("PR_HZI010_04"))
            return easyCheck(overrides);
        if (proc == QLatin1String("PR_HZI010_05"))
            return certificate(overrides);
        if (proc == QLatin1String("PR_HZI010_06"))
            return groupPay(overrides);
        return roomPay(overrides);
    };
    // The earlier call succeeds and is kept before the snapshot, so only the refused call is
    // compared.
    if (!before.isEmpty())
        QCOMPARE(call(proc, make(before)), QString());
    const QString was = snapshot();
    // In the dialog's transaction, as the save runs it. A refusal by error dooms it; one in
    // AERROR_MSG leaves it to the dialog, whose commit must then find nothing written.
    QString got;
    {
        db::Transaction tx(m_db);
        got = call(proc, make(params));
        // commit may throw when a refusal by error doomed the transaction. That is tolerated for
        // 04 to 06, but the room procedure must refuse only through its message.
        try {
            tx.commit();
        } catch (const db::DbError &) {
            QVERIFY(proc != QLatin1String("PR_HZI010_07"));
        }
    }
    // The text must contain the expected fragment, and the unchanged snapshot shows that nothing
    // was kept.
    QVERIFY2(got.contains(refusal), qPrintable(QStringLiteral("'%1'").arg(got)));
    QCOMPARE(snapshot(), was);
}

void TestTenderProcedures::cancelWithoutRowsChangesNothing_data()
{
    // The settlement's cancellation calls every procedure for every row it cancels, whether
    // the row has anything of that kind or not.
    QTest::addColumn<QString>("proc");
    QTest::addColumn<QString>("params");

    // Every case runs in both cancel modes, 2 and 3.
    for (const char *mode : {"2", "3"}) {
        const QString m = QStringLiteral(";AEDITSTATUS=") + QLatin1String(mode);
        // Names each row after its case and mode, and returns the new row so the columns can be
        // streamed onto it.
        const auto row = [&](const char *what) -> QTestData & {
            return QTest::newRow(qPrintable(QStringLiteral("%1, mode %2").arg(QLatin1String(what),
                                                                             QLatin1String(mode))));
        };
        row("team without a group") << QStringLiteral("PR_HZI010_06") << "AEVENT_NO=" + m;
        // Saving E003 is refused for having no post-pay lines, yet its cancel must succeed
        // quietly.
        row("group without post-pay") << QStringLiteral("PR_HZI010_06") << "AEVENT_NO=E003" + m;
        // Bill 1041D has no tender lines, approvals or certificate uses of its own.
        row("bill without cards approved elsewhere")
            << QStringLiteral("PR_HZI010_04") << "ABILL_NO=1041D" + m;
        row("bill without certificates") << QStringLiteral("PR_HZI010_05") << "ABILL_NO=1041D" + m;
        // Visit 104-1 has no room transfer.
        row("visit without a room transfer")
            << QStringLiteral("PR_HZI010_07") << "ALOCKER_NO=104" + m;
    }
}

void TestTenderProcedures::cancelWithoutRowsChangesNothing()
{
    QFETCH(QString, proc);
    QFETCH(QString, params);
    // Something of every kind on the other bills, which must stay.
    QCOMPARE(call("PR_HZI010_04", easyCheck("ASALE_AMT=10000")), QString());
    QCOMPARE(call("PR_HZI010_05", certificate("AUSE_AMT=20000")), QString());
    QCOMPARE(call("PR_HZI010_06", groupPay()), QString());
    QCOMPARE(call("PR_HZI010_07", roomPay("ADEFERED_AMT=15000")), QString());
    const QString was = snapshot();
    Params p;
    if (proc == QLatin1String("PR_HZI010_04"))
        p = easyCheck(params);
    else if (proc == QLatin1String("PR_HZI010_05"))
        p = certificate(params);
    else if (proc == QLatin1String("PR_HZI010_06"))
        p = groupPay(params);
    else
        p = roomPay(params);
    QString got;
    {
        db::Transaction tx(m_db);
        got = call(proc, p);
        // Commit is not guarded here, so a thrown error fails the test, just as any refusal text
        // would.
        tx.commit();
    }
    QCOMPARE(got, QString());
    QCOMPARE(snapshot(), was);
}

void TestTenderProcedures::twoCashiersOneCertificate()
{
    // The desks connect through this target rather than through m_db.
    const db::ConnectTarget target = TestDb::targetOf(m_db);
    for (int round = 0; round < race::rounds(); ++round) {
        // Reseeds each round so that 101000001 again holds 50,000.
        init();
        QSemaphore ready, go;
        // Desk a takes 40,000 for bill 1021D and desk b takes 40,000 for 1031D. Each bill has a
        // 40,000 certificate line, so either use fits alone, but both together exceed 50,000.
        Desk a(target, 1, ready, go, [&](db::Database &db) {
            return race::call(db, QStringLiteral("PR_HZI010_05"),
                              certificate("ABILL_NO=1021D;AUSE_AMT=40000"));
        });
        Desk b(target, 2, ready, go, [&](db::Database &db) {
            return race::call(db, QStringLiteral("PR_HZI010_05"),
                              certificate("ABILL_NO=1031D;AUSE_AMT=40000"));
        });
        // Both desks and runTogether share ready and go, and the call must return true.
        QVERIFY(race::runTogether(ready, go, {&a, &b}));
        QVERIFY2(a.failure.isEmpty(), qPrintable(a.failure));
        QVERIFY2(b.failure.isEmpty(), qPrintable(b.failure));
        // Exactly one desk is refused, whichever loses the race.
        QVERIFY2(a.refusal.isEmpty() != b.refusal.isEmpty(),
                 qPrintable(QStringLiteral("round %1: '%2' / '%3'")
                                .arg(round)
                                .arg(a.refusal, b.refusal)));
        // The loser's refusal quotes the 50,000 - 40,000 = 10,000 left.
        QVERIFY(QString(a.refusal + b.refusal).contains(QStringLiteral("잔액은 10000원")));
        QCOMPARE(remainOf("101000001"), 10000);
        // Expects a single use row of 40,000. SQL's || joins the count and the sum.
        QCOMPARE(rows("SELECT COUNT(*) || '/' || SUM(USE_AMT) FROM HA080MS"),
                 QStringLiteral("1/40000"));
    }
}

void TestTenderProcedures::demoCertificatesCanBePaid()
{
    // Empties the registry so that only seeded certificates are counted.
    m_db.exec(QStringLiteral("DELETE FROM HA083MS"));
    {
        db::Transaction tx(m_db);
        server::demo::seedGiftCertificates(m_db, QDate(2026, 12, 14));
        // A second call for the same day must add nothing, so the counts stay at five per kind.
        server::demo::seedGiftCertificates(m_db, QDate(2026, 12, 14));  // once only
        tx.commit();
    }
    // Five of each own kind (101 and 301 here), none of another company's.
    QCOMPARE(rows("SELECT PUB_KIND, COUNT(*), SUM(REMAIN_AMT) FROM HA083MS GROUP BY PUB_KIND "
                  "ORDER BY PUB_KIND"),
             QStringLiteral("101|5|175000\n301|5|35000"));
    // 101000004 was seeded with 25,000 left, so using all of it leaves 0.
    QCOMPARE(call("PR_HZI010_05", certificate("APUB_NO=101000004;AUSE_AMT=25000")), QString());
    QCOMPARE(remainOf("101000004"), 0);
    // 101000005 was seeded with nothing left, so even 1,000 is refused as used up.
    QVERIFY(call("PR_HZI010_05", certificate("APUB_NO=101000005;AUSE_AMT=1000"))
                .contains(QStringLiteral("모두 사용")));
}

// Runs the test class with a core application and no GUI.
QTEST_GUILESS_MAIN(TestTenderProcedures)
#include "tst_tenderprocedures.moc"
