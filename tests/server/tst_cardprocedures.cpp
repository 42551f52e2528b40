/*
 * Drives the stored procedure PR_HZI010_03 through db::StoredProc and checks exactly what it
 * leaves in IA030MS. cardRow builds the full parameter set for one card row, send runs it and
 * returns the refusal text, and rows renders a bill's stored rows as one string so a test can
 * compare them whole. init empties IA030MS and NUMBER_COUNTER before every test function and data
 * row, so payment sequences start again at 1 for each bill. The concurrency tests start this same
 * executable again with "--card-desk". main sends that flag to deskMain, and startDesk and
 * answerOf talk to the child over its standard input and output.
 */
#include "core/Db.h"
#include "core/Procedures.h"
#include "server/Server.h"
#include "support/Desks.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QProcess>
#include <QtTest>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

// The card ledger PR_HZI010_03: approvals numbered per bill, cancellations stored negative and
// paired with their approval (carrying its stored card number, whatever form the screen sent),
// the refusals (nothing written), a row sent twice, and two workstation processes sending one
// approval or one cancellation at the same moment.
//
// The test program doubles as such a workstation: started with "--card-desk" it opens the
// database, says READY, waits for GO on its input, sends one card row and prints the answer.

namespace {

const QString kDay = QStringLiteral("20261214");
const QString kBill = QStringLiteral("1011D");
// The number approvals store. Every cancellation is expected to end up with this value in CARD_NO,
// whatever card number it was sent with.
const QString kStoredCard = QStringLiteral("9430121234561234");
const QString kShownCard = QStringLiteral("943012123456****");   // FN_ZA010MS_04 of it
// Only approvals send this track. The cancellation rows in cancellationCarriesStoredCard are
// expected to store it as well.
const QString kStoredTrack = QStringLiteral("9430121234561234=2812101");
using Params = QHash<QString, QString>;

// Status "1" gives an approval with the sale and agree flags set to "Y" and the stored track. Any
// other status gives "N" flags and an empty track: "2" for a cancellation, and "3" to provoke the
// unknown-kind refusal. orgAgreeNo defaults to empty, which suits an approval.
Params cardRow(const QString &status, const QString &agreeNo, const QString &amount,
               const QString &cardNo = kStoredCard, const QString &orgAgreeNo = {},
               const QString &bill = kBill)
{
    const bool approval = status == QLatin1String("1");
    return {{"ASALE_DATE", kDay},
            {"AUPJANG_CODE", "2001"},
            {"APOS_NO", "01"},
            {"ABILL_NO", bill},
            {"ASALE_YN", approval ? "Y" : "N"},
            {"AAGREE_YN", approval ? "Y" : "N"},
            {"ASALE_AMT", amount},
            {"ACARD_NO", cardNo},
            {"AVALID_THRU", "2812"},
            {"AHALBU_MONTH", "0"},
            {"AAGREE_NO", agreeNo},
            {"AORG_AGREE_NO", orgAgreeNo},
            {"ACARD_COMPANY_CODE", "04"},
            {"ACARD_COMPANY_NAME", "신한카드"},
            {"AISSUE_COMPANY_CODE", "01"},
            {"AISSUE_COMPANY_NAME", "KB국민카드"},
            {"ACARD_JOIN_NO", "00912345678"},
            {"AAGREE_DATE", kDay},
            {"ANORMAL_AGREE_YN", "Y"},
            {"ATRACK_TWO", approval ? kStoredTrack : QString()},
            {"AU_EMP_NO", "1001"},
            {"AU_IP", "10.0.0.7"},
            {"AEDITSTATUS", status}};
}

// Runs the procedure: its refusal ("" when it went through) and the payment sequence.
QString send(db::Database &db, const Params &params, QString *paySeq = nullptr)
{
    // A refusal can come back two ways: a thrown db::DbError or a non-empty errorText. send folds
    // both into one string, and an empty string means the row went through. APAYSEQ is read after
    // any exec that did not throw.
    db::StoredProc proc(db);
    proc.setName(QStringLiteral("PR_HZI010_03"));
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        proc.setParam(it.key(), it.value());
    try {
        proc.exec();
    } catch (const db::DbError &e) {
        return e.text();
    }
    if (paySeq)
        *paySeq = proc.param(QStringLiteral("APAYSEQ"));
    return proc.errorText();
}

QString targetText(const db::ConnectTarget &t)
{
    return t.backend == db::Backend::SQLite
               ? t.database
               : QStringLiteral("pg://%1:%2/%3").arg(t.host).arg(t.port).arg(t.database);
}

// The workstation process: args target, user, status, agree no, org agree no, card no.
int deskMain(const QStringList &args)
{
    server::registerServer();
    db::Database db(QStringLiteral("carddesk"));
    db.setTarget(db::ConnectTarget::parse(args.value(2), args.value(3),
                                          qEnvironmentVariable("PGPASSWORD")));
    QString error;
    if (!db.open(&error)) {
        std::printf("FAILED=%s\n", qPrintable(error));
        return 1;
    }
    db.setCallContext({QStringLiteral("1001"), QStringLiteral("10.0.0.8"),
                       QStringLiteral("HZH110")});
    // cardRow takes the card before the original number, so index 7 (card) comes before index 6
    // (original approval number) here.
    const Params row = cardRow(args.value(4), args.value(5), QStringLiteral("30000"),
                               args.value(7), args.value(6));
    db.autonomous();   // the card row's own connection, opened before the start
    // READY is printed and flushed before the desk blocks on GO. The parent can therefore bring
    // both desks up fully, connections open, and release them together.
    std::printf("READY\n");
    std::fflush(stdout);
    std::string go;
    std::getline(std::cin, go);
    QString paySeq;
    const QString refusal = send(db, row, &paySeq);
    // Exactly one answer line, PAYSEQ= or REFUSED=. answerOf compares it trimmed.
    if (refusal.isEmpty())
        std::printf("PAYSEQ=%s\n", qPrintable(paySeq));
    else
        std::printf("REFUSED=%s\n", qPrintable(refusal));
    std::fflush(stdout);
    return 0;
}

} // namespace

// Each slot after init is one scenario against the shared connection m_db. Tests that need a
// second session use either a child desk process or a separate db::Database.
class TestCardProcedures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void approvalsNumberedPerBill();
    void cancellationCarriesStoredCard_data();
    void cancellationCarriesStoredCard();
    void cancellationPairsByCard();
    void refusedWritesNothing_data();
    void refusedWritesNothing();
    void sentTwiceWritesOnce_data();
    void sentTwiceWritesOnce();
    void twoProcessesSendOneRow_data();
    void twoProcessesSendOneRow();
    void resendWaitsForCallInProgress();

private:
    // A workstation process ready to send one card row; false when it did not start.
    bool startDesk(QProcess &desk, const QString &status, const QString &agreeNo,
                   const QString &orgAgreeNo);
    static QByteArray answerOf(QProcess &desk);
    QString rows(const QString &bill = kBill);
    // Counts rows across every bill, not just kBill.
    int rowCount() { return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM IA030MS")).toInt(); }
    db::Database m_db{QStringLiteral("cardprocs")};
};

void TestCardProcedures::initTestCase()
{
    QString error;
    QVERIFY2(TestDb::openWithSchema(m_db, &error), qPrintable(error));
    m_db.setCallContext({QStringLiteral("1001"), QStringLiteral("10.0.0.7"),
                         QStringLiteral("HZH110")});
}

void TestCardProcedures::cleanupTestCase()
{
    m_db.close();
}

void TestCardProcedures::init()
{
    // The counter is cleared together with the rows. Without this, numbers drawn in one test would
    // carry into the next and break the expected "1", "2", "3".
    m_db.exec(QStringLiteral("DELETE FROM IA030MS"));
    m_db.exec(QStringLiteral("DELETE FROM NUMBER_COUNTER"));
}

// "PAY_SEQ|SALE_AMT|CARD_NO|AGREE_NO|ORG_AGREE_NO|NORMAL_AGREE_YN|TRACK_TWO" per row.
QString TestCardProcedures::rows(const QString &bill)
{
    // ORDER BY PAY_SEQ makes the string deterministic. A bill without rows yields an empty string,
    // which refusedWritesNothing relies on for bill 3031D.
    db::Query q(m_db);
    q.setSql(QStringLiteral("SELECT PAY_SEQ, SALE_AMT, CARD_NO, AGREE_NO, ORG_AGREE_NO, "
                            "NORMAL_AGREE_YN, TRACK_TWO FROM IA030MS WHERE BILL_NO = :BILL "
                            "ORDER BY PAY_SEQ"));
    q.bind(QStringLiteral("BILL"), bill);
    q.open();
    QStringList out;
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < q.fieldCount(); ++i)
            row << q.value(i);
        out << row.join(QLatin1Char('|'));
    }
    return out.join(QLatin1Char('\n'));
}

void TestCardProcedures::approvalsNumberedPerBill()
{
    QString seq;
    // Trace: 10000001 takes 1 and 10000002 takes 2 on 1011D. 10000003 on 2021D takes 1 again. The
    // cancellation on 1011D then takes 3, continuing after the approvals.
    QCOMPARE(send(m_db, cardRow("1", "10000001", "30000"), &seq), QString());
    QCOMPARE(seq, QStringLiteral("1"));
    QCOMPARE(send(m_db, cardRow("1", "10000002", "20000"), &seq), QString());
    QCOMPARE(seq, QStringLiteral("2"));
    // Another bill counts on its own.
    QCOMPARE(send(m_db, cardRow("1", "10000003", "5000", kStoredCard, {}, "2021D"), &seq),
             QString());
    QCOMPARE(seq, QStringLiteral("1"));
    // A cancellation takes the next number of its bill.
    QCOMPARE(send(m_db, cardRow("2", "20000001", "20000", kShownCard, "10000002"), &seq),
             QString());
    QCOMPARE(seq, QStringLiteral("3"));
    // The audit columns must hold the employee and IP that both the row and the connection carry.
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT U_EMP_NO || '/' || U_IP FROM IA030MS "
                                        "WHERE AGREE_NO = '20000001'")),
             QStringLiteral("1001/10.0.0.7"));
}

void TestCardProcedures::cancellationCarriesStoredCard_data()
{
    QTest::addColumn<QString>("sentCard");
    QTest::addColumn<QString>("sentAmount");
    // What a screen may send back for the card: the display form of its list, a number
    // masked another way, nothing, or the stored number itself.
    QTest::newRow("display form") << kShownCard << "30000";
    QTest::newRow("masked with dashes") << "9430-12**-****-1234" << "30000";
    QTest::newRow("empty") << QString() << "30000";
    QTest::newRow("stored form") << kStoredCard << "30000";
    QTest::newRow("negative amount") << kShownCard << "-30000";
}

// Every data row expects the same stored pair. The cancellation is stored as -30000 whether it was
// sent positive or negative, and it carries the approval's stored card and track, not the masked
// forms it was sent with.
void TestCardProcedures::cancellationCarriesStoredCard()
{
    QFETCH(QString, sentCard);
    QFETCH(QString, sentAmount);
    QCOMPARE(send(m_db, cardRow("1", "10000001", "30000")), QString());
    Params cancel = cardRow("2", "20000001", sentAmount, sentCard, "10000001");
    cancel.insert("ATRACK_TWO", "943012123456****=*******");   // the list's display form
    QCOMPARE(send(m_db, cancel), QString());
    QCOMPARE(rows(), QStringLiteral("1|30000|%1|10000001||Y|%2\n"
                                    "2|-30000|%1|20000001|10000001|Y|%2")
                         .arg(kStoredCard, kStoredTrack));
    // The approval no longer counts as valid on its bill.
    QCOMPARE(m_db.scalar(QStringLiteral(
                 "SELECT COUNT(*) FROM IA030MS A WHERE A.BILL_NO = :B AND A.NORMAL_AGREE_YN = 'Y' "
                 "AND NOT EXISTS (SELECT 1 FROM IA030MS C WHERE C.BILL_NO = A.BILL_NO "
                 "AND C.NORMAL_AGREE_YN = 'Y' AND C.SALE_AMT < 0 AND C.CARD_NO = A.CARD_NO "
                 "AND C.ORG_AGREE_NO = A.AGREE_NO) AND A.SALE_AMT > 0"),
                             {{QStringLiteral("B"), kBill}}),
             QStringLiteral("0"));
}

void TestCardProcedures::cancellationPairsByCard()
{
    // Two cards of one bill whose approvals carry the same number (two card companies): the
    // card the screen shows decides which one is cancelled.
    const QString other = QStringLiteral("5570209876543210");
    // Stored as the ledger of another program may hold them.
    m_db.exec(QStringLiteral("INSERT INTO IA030MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, "
                             "PAY_SEQ, SALE_AMT, CARD_NO, AGREE_NO, NORMAL_AGREE_YN) VALUES "
                             "(:D, '2001', '01', :B, 1, 10000, :C1, '555', 'Y'), "
                             "(:D, '2001', '01', :B, 2, 20000, :C2, '555', 'Y')"),
              {{"D", kDay}, {"B", kBill}, {"C1", kStoredCard}, {"C2", other}});
    // The sent card's visible leading digits match only the second stored card, and the stored
    // cancellation must take that card's full number.
    QCOMPARE(send(m_db, cardRow("2", "777", "20000", QStringLiteral("557020987654****"), "555")),
             QString());
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT CARD_NO FROM IA030MS WHERE AGREE_NO = '777'")),
             other);
    // The other card's approval is next, whatever mask the screen sends.
    QCOMPARE(send(m_db, cardRow("2", "778", "10000", QStringLiteral("****"), "555")), QString());
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT CARD_NO FROM IA030MS WHERE AGREE_NO = '778'")),
             kStoredCard);
}

void TestCardProcedures::refusedWritesNothing_data()
{
    QTest::addColumn<Params>("row");
    QTest::addColumn<QString>("message");
    // Each row is paired with a fragment of the expected refusal, matched with contains. The setup
    // in refusedWritesNothing leaves 10000001 open and 10000002 already cancelled on kBill, and
    // bill 3031D empty.
    QTest::newRow("cancellation without approval on the bill")
        << cardRow("2", "20000009", "30000", kShownCard, "10000001", "3031D")
        << "전표 3031D(20261214)에 원승인번호 10000001의 신용카드 승인내역이 없습니다.";
    QTest::newRow("cancellation of an unknown approval number")
        << cardRow("2", "20000009", "30000", kShownCard, "99999999")
        << "원승인번호 99999999의 신용카드 승인내역이 없습니다.";
    QTest::newRow("cancellation without original number")
        << cardRow("2", "20000009", "30000", kShownCard, QString())
        << "원승인번호가 없어 신용카드 취소를 기록할 수 없습니다.";
    QTest::newRow("second cancellation of one approval")
        << cardRow("2", "20000009", "30000", kShownCard, "10000002")
        << "원승인번호 10000002 신용카드 승인은 이미 취소되어 있습니다.";
    QTest::newRow("cancellation of nothing")
        << cardRow("2", "20000009", "0", kShownCard, "10000001") << "취소금액을 정확히";
    QTest::newRow("approval of nothing") << cardRow("1", "10000009", "0") << "승인금액을 정확히";
    QTest::newRow("negative approval") << cardRow("1", "10000009", "-100") << "승인금액을 정확히";
    QTest::newRow("unknown kind") << cardRow("3", "10000009", "100") << "처리구분(3)";
    QTest::newRow("no approval number") << cardRow("1", QString(), "100") << "AAGREE_NO";
}

void TestCardProcedures::refusedWritesNothing()
{
    QFETCH(Params, row);
    QFETCH(QString, message);
    // Three accepted rows take pay sequences 1 to 3, so an untouched counter gives 4 to the next
    // row.
    QCOMPARE(send(m_db, cardRow("1", "10000001", "30000")), QString());
    QCOMPARE(send(m_db, cardRow("1", "10000002", "20000")), QString());
    QCOMPARE(send(m_db, cardRow("2", "20000002", "20000", kShownCard, "10000002")), QString());
    // Bill 3031D is included so that a stray row written to the refused cancellation's own bill
    // would also show up.
    const QString before = rows() + rows(QStringLiteral("3031D"));
    const QString refusal = send(m_db, row);
    QVERIFY2(refusal.contains(message), qPrintable(refusal));
    QCOMPARE(rows() + rows(QStringLiteral("3031D")), before);
    // The counter did not move either: the next row follows on.
    QString seq;
    QCOMPARE(send(m_db, cardRow("1", "10000003", "1000"), &seq), QString());
    QCOMPARE(seq, QStringLiteral("4"));
}

void TestCardProcedures::sentTwiceWritesOnce_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("agreeNo");
    QTest::addColumn<QString>("orgAgreeNo");
    QTest::addColumn<QString>("paySeq");
    // 10000001 already exists from the setup, so the "first" send is itself a resend: it answers 1
    // and adds no row. Both cancellation rows are new and take 3.
    QTest::newRow("approval") << "1" << "10000001" << QString() << "1";
    QTest::newRow("cancellation") << "2" << "20000001" << "10000001" << "3";
    // The same number with the other sign is another row: a cancellation numbered like an
    // approval of the bill still pairs with its own original.
    QTest::newRow("number of an approval, sent as cancellation")
        << "2" << "10000002" << "10000001" << "3";
}

void TestCardProcedures::sentTwiceWritesOnce()
{
    QFETCH(QString, status);
    QFETCH(QString, agreeNo);
    QFETCH(QString, orgAgreeNo);
    QFETCH(QString, paySeq);
    QCOMPARE(send(m_db, cardRow("1", "10000001", "30000")), QString());
    QCOMPARE(send(m_db, cardRow("1", "10000002", "20000")), QString());
    const int before = rowCount();
    QString first;
    QString second;
    QCOMPARE(send(m_db, cardRow(status, agreeNo, "30000", kShownCard, orgAgreeNo), &first),
             QString());
    QCOMPARE(first, paySeq);
    const QString stored = rows();
    QCOMPARE(send(m_db, cardRow(status, agreeNo, "30000", kShownCard, orgAgreeNo), &second),
             QString());
    QCOMPARE(second, first);
    QCOMPARE(rows(), stored);
    // Only the cases expecting sequence 3 write a new row. The resend of an existing approval
    // writes nothing.
    QCOMPARE(rowCount(), before + (paySeq == QLatin1String("3") ? 1 : 0));
    // Nothing was drawn for the resend.
    QString next;
    QCOMPARE(send(m_db, cardRow("1", "10000005", "1000"), &next), QString());
    // The next number is the bill's row count plus one. For example, three stored rows contain two
    // newlines, and 2 + 2 gives 4.
    QCOMPARE(next, QString::number(stored.count(QLatin1Char('\n')) + 2));
}

void TestCardProcedures::twoProcessesSendOneRow_data()
{
    QTest::addColumn<QString>("status");
    QTest::newRow("approval") << "1";
    QTest::newRow("cancellation") << "2";
}

void TestCardProcedures::twoProcessesSendOneRow()
{
    QFETCH(QString, status);
    const bool cancellation = status == QLatin1String("2");
    // The approval number is "3000" followed by the round padded to four digits, for example
    // "30000002" in round 2.
    const int rounds = race::rounds(4);
    for (int round = 1; round <= rounds; ++round) {
        const QString approvalNo = QStringLiteral("3000%1").arg(round, 4, 10, QLatin1Char('0'));
        const QString cancelNo = QStringLiteral("4000%1").arg(round, 4, 10, QLatin1Char('0'));
        // For cancellations the parent first writes that round's approval. In round r the bill
        // already holds 2(r-1) rows, so the approval takes 2r-1 and the cancellation 2r, which
        // matches the expected value.
        if (cancellation)
            QCOMPARE(send(m_db, cardRow("1", approvalNo, "30000")), QString());
        // Both desks send the identical row. Each is started and waits at READY before either gets
        // GO, so both connections exist before the calls meet.
        std::unique_ptr<QProcess> desks[2];
        for (auto &desk : desks) {
            desk = std::make_unique<QProcess>();
            QVERIFY(startDesk(*desk, status, cancellation ? cancelNo : approvalNo,
                              cancellation ? approvalNo : QString()));
        }
        for (auto &desk : desks)
            desk->write("GO\n");
        QByteArray said[2];
        for (int i = 0; i < 2; ++i)
            said[i] = answerOf(*desks[i]);
        const QByteArray expected = cancellation ? "PAYSEQ=" + QByteArray::number(2 * round)
                                                 : "PAYSEQ=" + QByteArray::number(round);
        QCOMPARE(said[0], expected);
        QCOMPARE(said[1], expected);
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM IA030MS WHERE AGREE_NO = :N"),
                             {{QStringLiteral("N"), cancellation ? cancelNo : approvalNo}}),
                 QStringLiteral("1"));
    }
    // Approvals leave one row per round. Cancellations leave the approval plus one cancellation
    // per round.
    QCOMPARE(rowCount(), cancellation ? 2 * rounds : rounds);
}

bool TestCardProcedures::startDesk(QProcess &desk, const QString &status,
                                   const QString &agreeNo, const QString &orgAgreeNo)
{
    // The password goes through the child's environment rather than its argument list.
    const db::ConnectTarget t = TestDb::targetOf(m_db);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), t.password);
    desk.setProcessEnvironment(env);
    desk.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--card-desk"), targetText(t), t.userName, status, agreeNo,
                orgAgreeNo, kShownCard});
    if (!desk.waitForStarted())
        return false;
    QByteArray said;
    // Reads until READY appears or the child exits, for example after printing FAILED=. READY is
    // consumed here, so answerOf later sees only the answer line.
    while (!said.contains("READY") && desk.state() == QProcess::Running) {
        desk.waitForReadyRead(1000);
        said += desk.readAllStandardOutput();
    }
    return said.contains("READY");
}

QByteArray TestCardProcedures::answerOf(QProcess &desk)
{
    // "NO ANSWER" after 120 seconds makes the caller's QCOMPARE fail with a readable value instead
    // of hanging.
    if (!desk.waitForFinished(120000))
        return "NO ANSWER";
    return desk.readAllStandardOutput().trimmed();
}

void TestCardProcedures::resendWaitsForCallInProgress()
{
    // A workstation's call is in the middle of writing an approval (its transaction open, the
    // row written, not committed) when another workstation sends the same approval. The second
    // waits for the first and then answers with the first one's payment sequence.
    QCOMPARE(send(m_db, cardRow("1", "10000001", "30000")), QString());
    // A second connection to the same target. Its transaction stays open while the desk process
    // sends the same approval.
    db::Database first(QStringLiteral("cardprocs_first"));
    first.setTarget(TestDb::targetOf(m_db));
    QVERIFY(first.open());
    first.setCallContext(m_db.callContext());
    first.begin();
    QHash<QString, QString> values = cardRow("1", "10000002", "30000");
    const QList<db::ProcParam> params =
        db::ProcRegistry::instance().params(QStringLiteral("PR_HZI010_03"));
    // The registered body is called directly inside first's open transaction. The row is written
    // with APAYSEQ but stays uncommitted until first.commit().
    db::ProcCall call(first, QStringLiteral("PR_HZI010_03"), params, values);
    db::ProcRegistry::instance().body(QStringLiteral("PR_HZI010_03"))(call);
    // The body writes its outputs back into values. 10000001 already took 1, so 10000002 gets 2.
    QCOMPARE(values.value(QStringLiteral("APAYSEQ")), QStringLiteral("2"));

    QProcess second;
    QVERIFY(startDesk(second, QStringLiteral("1"), QStringLiteral("10000002"), QString()));
    second.write("GO\n");
    // On PostgreSQL the test waits until some session in this database is waiting on a lock, which
    // shows the desk is blocked behind first. Other backends only check the final answer.
    if (TestDb::isPostgres()) {
        // The second call is seen waiting for a lock before the first one commits.
        QTRY_VERIFY_WITH_TIMEOUT(
            m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE "
                                       "datname = current_database() "
                                       "AND wait_event_type = 'Lock'"))
                    .toInt()
                > 0,
            60000);
    }
    first.commit();
    QCOMPARE(answerOf(second), QByteArray("PAYSEQ=2"));
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM IA030MS WHERE AGREE_NO = "
                                        "'10000002'")),
             QStringLiteral("1"));
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The desk flag is checked before QTest sees the arguments, so a child process never runs the
    // test slots.
    if (argc > 1 && qstrcmp(argv[1], "--card-desk") == 0)
        return deskMain(app.arguments());
    TestCardProcedures test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cardprocedures.moc"
