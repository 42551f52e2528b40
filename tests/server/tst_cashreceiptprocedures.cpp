/*
 * Tests the cash-receipt procedure PR_DZM000_20, the figures procedure PR_HZH180_02, the prepaid
 * top-up procedure PR_HZH180_01 and the CashReceiptOver findings of server::checkDay against the
 * same data. payLine seeds tender lines into HA040MS or HA050MS, receipt builds one issue or
 * cancellation row, issue runs it and returns the refusal and APAY_SEQ, and readFigures reads the
 * bill's issuable amount, issued amount and identification number. init empties the ledger,
 * tender, top-up and counter tables and resets two GOLF_SETTING values before every test and data
 * row. The concurrency test starts this executable again with "--cash-desk", and main sends that
 * flag to deskMain.
 */
#include "core/Db.h"
#include "core/Procedures.h"
#include "server/DayCheck.h"
#include "server/Server.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QProcess>
#include <QtTest>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

// The cash-receipt ledger PR_DZM000_20: issues numbered per bill and bounded by what the bill
// may still issue from what is committed, cancellations stored negative so the issued sum nets
// to what stands, the refusals (nothing written), a row sent twice, a prepaid-card payment
// recorded with its receipt; the figures of PR_HZH180_02 with the club's settings, and the day
// check holding the same rule; the prepaid top-ups of PR_HZH180_01; and two workstation
// processes issuing for one bill at the same moment.
//
// The test program doubles as such a workstation: started with "--cash-desk" it opens the
// database, says READY, waits for GO on its input, sends one issue and prints the answer.

namespace {

const QString kDay = QStringLiteral("20261214");
const QString kLocker = QStringLiteral("101");
const QString kSeq = QStringLiteral("1");
// Equals kLocker + kSeq ("101" + "1"), which is how receipt and readFigures form the bill number.
// Queries on kBill depend on that.
const QString kBill = QStringLiteral("1011");
const QString kPrepaidCard = QStringLiteral("1642751234567890");
const QString kIdent = QStringLiteral("8001011234567");
const QString kShownIdent = QStringLiteral("8001011******");   // FN_ZA010MS_04 of it
using Params = QHash<QString, QString>;

// AAGREE_YN is "Y" for an issue and "N" for a cancellation, while ASALE_YN stays "Y". The amount
// is sent positive both ways, and the stored cancellation rows show it negative. The prepaid-card
// fields are empty unless a test sets them with `with`.
Params receipt(bool issue, const QString &agreeNo, qint64 amount,
               const QString &identNo = kIdent, const QString &locker = kLocker)
{
    return {{"ASALE_DATE", kDay},
            {"AUPJANG_CODE", "2001"},
            {"APOS_NO", "01"},
            {"ABILL_NO", locker + kSeq},
            {"ASALE_YN", "Y"},
            {"AAGREE_YN", issue ? "Y" : "N"},
            {"AINDIVIDUAL_YN", "Y"},
            {"ACARD_NO", identNo},
            {"ATRACK_TWO", ""},
            {"AAGREE_AMT", QString::number(amount)},
            {"AAGREE_NO", agreeNo},
            {"AAGREE_DATE", kDay},
            {"AU_EMP_NO", "1001"},
            {"AU_IP", "10.0.0.7"},
            {"ALOCKER_NO", locker},
            {"ALOCKER_SEQ", kSeq},
            {"ASUNBUL_AMT", ""},
            {"ASUNBUL_CARDNO", ""}};
}

// Takes its map by value, so chained calls leave the original row unchanged for reuse.
Params with(Params p, const QString &name, const QString &value)
{
    p.insert(name, value);
    return p;
}

// Runs a procedure: its refusal ("" when it went through); the outputs into `out`.
QString send(db::Database &db, const QString &name, const Params &params, Params *out = nullptr)
{
    // Same convention as the card test: a thrown DbError and a non-empty errorText are both
    // refusals. Every parameter the call lists is copied into out, inputs included.
    db::StoredProc proc(db);
    proc.setName(name);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        proc.setParam(it.key(), it.value());
    try {
        proc.exec();
    } catch (const db::DbError &e) {
        return e.text();
    }
    if (out) {
        for (const db::ProcParam &p : proc.params())
            out->insert(p.name, proc.param(p.name));
    }
    return proc.errorText();
}

QString issue(db::Database &db, const Params &row, QString *paySeq = nullptr)
{
    Params out;
    const QString refusal = send(db, QStringLiteral("PR_DZM000_20"), row, &out);
    if (paySeq)
        *paySeq = out.value(QStringLiteral("APAY_SEQ"));
    return refusal;
}

void payLine(db::Database &db, const QString &table, int seqNo, const QString &payCode,
             qint64 amount, const QString &remarks = {}, const QString &locker = kLocker)
{
    // The table name is formatted into the SQL text, while every value is bound. Callers pass
    // HA040MS, HA050MS or, in figures, whatever first field a line names. REMARKS carries the
    // prepaid card number where a line has one.
    db.exec(QStringLiteral("INSERT INTO %1 (SALE_DATE, LOCKER_NO, LOCKER_SEQ, SEQ_NO, PAY_CODE, "
                           "PAY_AMT, REMARKS) VALUES (:D, :L, :S, :N, :C, :A, :R)")
                .arg(table),
            {{"D", kDay}, {"L", locker}, {"S", kSeq}, {"N", QString::number(seqNo)},
             {"C", payCode}, {"A", QString::number(amount)}, {"R", remarks}});
}

QString targetText(const db::ConnectTarget &t)
{
    return t.backend == db::Backend::SQLite
               ? t.database
               : QStringLiteral("pg://%1:%2/%3").arg(t.host).arg(t.port).arg(t.database);
}

// The workstation process: args target, user, locker, approval number, amount.
int deskMain(const QStringList &args)
{
    // Arguments: target at 2, user at 3, locker at 4, approval number at 5, amount at 6. The
    // identification number is always kIdent.
    server::registerServer();
    db::Database db(QStringLiteral("cashdesk"));
    db.setTarget(db::ConnectTarget::parse(args.value(2), args.value(3),
                                          qEnvironmentVariable("PGPASSWORD")));
    QString error;
    if (!db.open(&error)) {
        std::printf("FAILED=%s\n", qPrintable(error));
        return 1;
    }
    db.setCallContext({QStringLiteral("1001"), QStringLiteral("10.0.0.8"),
                       QStringLiteral("HZH180")});
    const Params row = receipt(true, args.value(5), args.value(6).toLongLong(), kIdent,
                               args.value(4));
    db.autonomous();   // the receipt row's own connection, opened before the start
    std::printf("READY\n");
    std::fflush(stdout);
    std::string go;
    std::getline(std::cin, go);
    QString paySeq;
    const QString refusal = issue(db, row, &paySeq);
    if (refusal.isEmpty())
        std::printf("PAYSEQ=%s\n", qPrintable(paySeq));
    else
        std::printf("REFUSED\n");
    std::fflush(stdout);
    return 0;
}

} // namespace

class TestCashReceiptProcedures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void figures_data();
    void figures();
    void issueAndCancelNet();
    void refusedWritesNothing_data();
    void refusedWritesNothing();
    void sentTwiceWritesOnce_data();
    void sentTwiceWritesOnce();
    void prepaidCardRecordedWithItsReceipt();
    void dayCheckHoldsTheSameRule_data();
    void dayCheckHoldsTheSameRule();
    void topUpStoredMasked();
    void topUpRefused_data();
    void topUpRefused();
    void twoProcessesIssueForOneBill_data();
    void twoProcessesIssueForOneBill();

private:
    // "PAY_SEQ|AGREE_YN|AGREE_AMT|CARD_NO|AGREE_NO" per row of the bill.
    QString rows(const QString &bill = kBill);
    Params readFigures(const QString &locker = kLocker);
    db::Database m_db{QStringLiteral("cashprocs")};
};

void TestCashReceiptProcedures::initTestCase()
{
    QString error;
    QVERIFY2(TestDb::openWithSchema(m_db, &error), qPrintable(error));
    m_db.setCallContext({QStringLiteral("1001"), QStringLiteral("10.0.0.7"),
                         QStringLiteral("HZH180")});
}

void TestCashReceiptProcedures::cleanupTestCase()
{
    m_db.close();
}

void TestCashReceiptProcedures::init()
{
    // The settings are reset because figures and dayCheck rows overwrite them. The values match
    // the defaults that the "settings not well formed" row expects.
    for (const char *table : {"IA035MS", "HA040MS", "HA050MS", "PREPAID_TOPUP", "NUMBER_COUNTER"})
        m_db.exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    m_db.exec(QStringLiteral("UPDATE GOLF_SETTING SET SETTING_VALUE = '164275' "
                             "WHERE SETTING_KEY = 'SUNBUL_CARD_PREFIX'"));
    m_db.exec(QStringLiteral("UPDATE GOLF_SETTING SET SETTING_VALUE = '0100001234' "
                             "WHERE SETTING_KEY = 'CASH_RECEIPT_IDENT_NO'"));
}

QString TestCashReceiptProcedures::rows(const QString &bill)
{
    db::Query q(m_db);
    q.setSql(QStringLiteral("SELECT PAY_SEQ, AGREE_YN, AGREE_AMT, CARD_NO, AGREE_NO FROM IA035MS "
                            "WHERE BILL_NO = :BILL ORDER BY PAY_SEQ"));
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

// The bill is locker + kSeq, as in receipt. A refusal is stored under the key "REFUSAL" so figures
// can assert there was none.
Params TestCashReceiptProcedures::readFigures(const QString &locker)
{
    Params out;
    const QString refusal = send(m_db, QStringLiteral("PR_HZH180_02"),
                                 {{"ASALE_DATE", kDay}, {"AUPJANG_CODE", "2001"},
                                  {"APOS_NO", "01"}, {"ABILL_NO", locker + kSeq},
                                  {"ALOCKER_NO", locker}, {"ALOCKER_SEQ", kSeq}},
                                 &out);
    if (!refusal.isEmpty())
        out.insert(QStringLiteral("REFUSAL"), refusal);
    return out;
}

void TestCashReceiptProcedures::figures_data()
{
    QTest::addColumn<QStringList>("lines");     // "table|code|amount|remarks"
    QTest::addColumn<QStringList>("settings");  // "key=value"
    QTest::addColumn<QString>("issuable");
    QTest::addColumn<QString>("issued");
    QTest::addColumn<QString>("identNo");
    QTest::newRow("nothing paid") << QStringList() << QStringList() << "0" << "0"
                                  << "0100001234";
    // 3000 prepaid plus 30000 settlement cash gives 33000. The code 120 line of 50000 does not
    // count.
    QTest::newRow("prepaid and settlement cash, card ignored")
        << QStringList{"HA040MS|110|3000|", "HA050MS|110|30000|", "HA050MS|120|50000|"}
        << QStringList() << "33000" << "0" << "0100001234";
    // 30000 cash plus 90% of the 20000 paid by the prepaid card (18000) gives 48000.
    QTest::newRow("prepaid-card cash gives a receipt for 90% of it")
        << QStringList{"HA050MS|110|30000|", "HA050MS|110|20000|" + kPrepaidCard}
        << QStringList() << "48000" << "0" << "0100001234";
    QTest::newRow("recoded by the closing: the same figure")
        << QStringList{"HA050MS|110|30000|", "HA050MS|170|20000|" + kPrepaidCard}
        << QStringList() << "48000" << "0" << "0100001234";
    // 90% of 10000 plus 90% of 10001 comes to 18000.9 before the fraction is dropped, and the
    // expected figure is 18000.
    QTest::newRow("prepaid bill by prepaid card, before and after the recoding")
        << QStringList{"HA040MS|110|10000|" + kPrepaidCard, "HA040MS|170|10001|" + kPrepaidCard}
        << QStringList() << "18000" << "0" << "0100001234";
    // Code 170 without a card in the remarks adds nothing, so only the 30000 counts.
    QTest::newRow("credit on account gives no receipt")
        << QStringList{"HA050MS|110|30000|", "HA050MS|170|20000|"} << QStringList() << "30000"
        << "0" << "0100001234";
    // 1000 cash plus 90% of the 50000 top-up (45000) gives 46000.
    QTest::newRow("prepaid-card amount recorded with a receipt")
        << QStringList{"HA050MS|110|1000|", "PREPAID_TOPUP|50000"} << QStringList() << "46000"
        << "0" << "0100001234";
    // With the prefix changed to 999999, 90% of 5000 (4500) counts for that card, and the old
    // card's 20000 counts as cash: 30000 + 20000 + 4500 = 54500.
    QTest::newRow("another prefix set: that card at 90%, this one is cash")
        << QStringList{"HA050MS|110|30000|", "HA050MS|110|20000|" + kPrepaidCard,
                       "HA050MS|110|5000|9999990000000001"}
        << QStringList{"SUNBUL_CARD_PREFIX=999999"} << "54500" << "0" << "0100001234";
    // Both settings are malformed, a five-digit prefix and an identification number containing a
    // letter. The expected figures are those of the defaults set in init.
    QTest::newRow("settings not well formed: the defaults")
        << QStringList{"HA050MS|110|30000|", "HA050MS|110|20000|" + kPrepaidCard}
        << QStringList{"SUNBUL_CARD_PREFIX=16427", "CASH_RECEIPT_IDENT_NO=01000O1234"}
        << "48000" << "0" << "0100001234";
    QTest::newRow("another visit's lines stay out")
        << QStringList{"HA050MS|110|30000|", "OTHER|110|70000|"} << QStringList() << "30000"
        << "0" << "0100001234";
    QTest::newRow("another identification number")
        << QStringList() << QStringList{"CASH_RECEIPT_IDENT_NO=0101231234"} << "0" << "0"
        << "0101231234";
    // Issued is 20000 + 5000 - 5000 = 20000, and 33000 - 20000 leaves 13000.
    QTest::newRow("receipts issued and one cancelled")
        << QStringList{"HA050MS|110|33000|", "IA035MS|Y|20000|", "IA035MS|Y|5000|",
                       "IA035MS|N|-5000|"}
        << QStringList() << "13000" << "20000" << "0100001234";
    // 10000 - 15000 would be negative, and the expected issuable amount is held at 0.
    QTest::newRow("more issued than paid: nothing left, never below 0")
        << QStringList{"HA050MS|110|10000|", "IA035MS|Y|15000|"} << QStringList() << "0"
        << "15000" << "0100001234";
    // Issued would be -3000, yet it shows 0 and the issuable amount stays at the full 10000.
    QTest::newRow("cancelled beyond issued (written by hand): issued shows 0")
        << QStringList{"HA050MS|110|10000|", "IA035MS|N|-3000|"} << QStringList() << "10000"
        << "0" << "0100001234";
}

void TestCashReceiptProcedures::figures()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, settings);
    QFETCH(QString, issuable);
    QFETCH(QString, issued);
    QFETCH(QString, identNo);
    // One counter across all line kinds keeps SEQ_NO and PAY_SEQ distinct within the row.
    int seq = 0;
    for (const QString &line : lines) {
        const QStringList f = line.split(QLatin1Char('|'));
        if (f[0] == QLatin1String("PREPAID_TOPUP")) {
            // The top-up line stores only a masked card number and takes its amount from the
            // second field.
            m_db.exec(QStringLiteral("INSERT INTO PREPAID_TOPUP (SALE_DATE, LOCKER_NO, "
                                     "LOCKER_SEQ, SEQ_NO, BILL_NO, SUNBUL_AMT, SUNBUL_CARDNO) "
                                     "VALUES (:D, :L, 1, :N, :B, :A, '164275123456****')"),
                      {{"D", kDay}, {"L", kLocker}, {"N", QString::number(++seq)},
                       {"B", kBill}, {"A", f[1]}});
        } else if (f[0] == QLatin1String("OTHER")) {
            // Locker 102 gives this payment another visit, outside the bill being read.
            payLine(m_db, QStringLiteral("HA050MS"), ++seq, f[1], f[2].toLongLong(), f[3],
                    QStringLiteral("102"));
        } else if (f[0] == QLatin1String("IA035MS")) {
            // AGREE_NO is bound to the same :N as PAY_SEQ, so each inserted receipt gets a
            // distinct approval number.
            m_db.exec(QStringLiteral("INSERT INTO IA035MS (SALE_DATE, UPJANG_CODE, POS_NO, "
                                     "BILL_NO, PAY_SEQ, SALE_YN, AGREE_YN, AGREE_AMT, AGREE_NO) "
                                     "VALUES (:D, '2001', '01', :B, :N, 'Y', :Y, :A, :N)"),
                      {{"D", kDay}, {"B", kBill}, {"N", QString::number(++seq)}, {"Y", f[1]},
                       {"A", f[2]}});
        } else {
            payLine(m_db, f[0], ++seq, f[1], f[2].toLongLong(), f[3]);
        }
    }
    // Settings are applied after the lines, and init restores them before the next row.
    for (const QString &s : settings) {
        const QStringList kv = s.split(QLatin1Char('='));
        m_db.exec(QStringLiteral("UPDATE GOLF_SETTING SET SETTING_VALUE = :V "
                                 "WHERE SETTING_KEY = :K"),
                  {{"K", kv[0]}, {"V", kv[1]}});
    }
    const Params out = readFigures();
    QCOMPARE(out.value("REFUSAL"), QString());
    QCOMPARE(out.value("AISSUABLE_AMT"), issuable);
    QCOMPARE(out.value("AISSUED_AMT"), issued);
    QCOMPARE(out.value("AIDENT_NO"), identNo);
}

void TestCashReceiptProcedures::issueAndCancelNet()
{
    // Trace: 33000 cash. Issuing 20000 leaves 13000, and issuing 13000 leaves 0.
    payLine(m_db, QStringLiteral("HA050MS"), 1, QStringLiteral("110"), 33000);
    QString seq;
    QCOMPARE(issue(m_db, receipt(true, "C0001", 20000), &seq), QString());
    QCOMPARE(seq, QStringLiteral("1"));
    QCOMPARE(readFigures().value("AISSUABLE_AMT"), QStringLiteral("13000"));
    QCOMPARE(issue(m_db, receipt(true, "C0002", 13000), &seq), QString());
    QCOMPARE(seq, QStringLiteral("2"));
    QCOMPARE(readFigures().value("AISSUABLE_AMT"), QStringLiteral("0"));

    // The cancellation comes back with the list's display form of the number; the row keeps
    // the stored one and a negative amount.
    QCOMPARE(issue(m_db, receipt(false, "X0001", 20000, kShownIdent), &seq), QString());
    QCOMPARE(seq, QStringLiteral("3"));
    QCOMPARE(rows(), QStringLiteral("1|Y|20000|%1|C0001\n2|Y|13000|%1|C0002\n3|N|-20000|%1|X0001")
                         .arg(kIdent));
    Params out = readFigures();
    QCOMPARE(out.value("AISSUED_AMT"), QStringLiteral("13000"));
    QCOMPARE(out.value("AISSUABLE_AMT"), QStringLiteral("20000"));
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT U_EMP_NO || '/' || U_IP FROM IA035MS "
                                        "WHERE AGREE_NO = 'X0001'")),
             QStringLiteral("1001/10.0.0.7"));

    // What is left can be cancelled to the last won, and then nothing more.
    QCOMPARE(issue(m_db, receipt(false, "X0002", 13000, kShownIdent), &seq), QString());
    QCOMPARE(readFigures().value("AISSUED_AMT"), QStringLiteral("0"));
    QVERIFY(issue(m_db, receipt(false, "X0003", 1, kShownIdent))
                .contains(QStringLiteral("기 발행 영수증 금액보다 많은 금액을 취소할수 없습니다!")));

    // Only what is committed counts: 40,000 on 33,000 of cash is refused until the payment
    // behind it is stored.
    QVERIFY(!issue(m_db, receipt(true, "C0003", 40000)).isEmpty());
    payLine(m_db, QStringLiteral("HA050MS"), 2, QStringLiteral("110"), 7000);
    QCOMPARE(issue(m_db, receipt(true, "C0003", 40000), &seq), QString());
    QCOMPARE(seq, QStringLiteral("5"));
}

void TestCashReceiptProcedures::refusedWritesNothing_data()
{
    QTest::addColumn<Params>("row");
    QTest::addColumn<QString>("message");
    // The setup in refusedWritesNothing leaves 33000 cash and 20000 issued, so the room is 13000
    // and 13001 is one won over. A cancellation may go up to the 20000 issued.
    QTest::newRow("issue above what the bill may issue")
        << receipt(true, "C0009", 13001) << "현금 영수증 발행가능한 금액보다 많은 금액을";
    QTest::newRow("cancellation above what was issued")
        << receipt(false, "X0009", 20001) << "기 발행 영수증 금액보다 많은 금액을 취소할수 없습니다!";
    // Bill 2021 on locker 202 has no tender lines and no receipts.
    QTest::newRow("cancellation on a bill without receipts")
        << with(with(receipt(false, "X0009", 1000), "ABILL_NO", "2021"), "ALOCKER_NO", "202")
        << "기 발행 영수증 금액보다";
    QTest::newRow("issue of nothing") << receipt(true, "C0009", 0) << "영수증 발행 금액을 입력해주세요!";
    QTest::newRow("cancellation of nothing")
        << receipt(false, "X0009", 0) << "영수증 취소 발행 금액을 입력해주세요!";
    QTest::newRow("unknown kind") << with(receipt(true, "C0009", 100), "AAGREE_YN", "X")
                                  << "승인구분(X)";
    QTest::newRow("no approval number") << receipt(true, "", 100) << "AAGREE_NO";
    QTest::newRow("issue without its visit")
        << with(receipt(true, "C0009", 100), "ALOCKER_NO", "") << "락카번호와 락카순번이 없어";
    // Bill 1021 does not equal locker 101 + sequence 1.
    QTest::newRow("bill of another visit")
        << with(receipt(true, "C0009", 100), "ABILL_NO", "1021") << "영수증번호 1021";
    QTest::newRow("900,000 on the cash paid")
        << receipt(true, "C0009", 900000) << "현금 영수증 발행가능한 금액보다 많은 금액을";
    // The room becomes 13000 + 90% of 10000 = 22000, and 22001 is one won over.
    QTest::newRow("prepaid-card amount beyond its 90%")
        << with(with(receipt(true, "C0009", 13001 + 9000), "ASUNBUL_AMT", "10000"),
                "ASUNBUL_CARDNO", kPrepaidCard)
        << "현금 영수증 발행가능한 금액보다 많은 금액을";
    QTest::newRow("prepaid-card number of 15 digits")
        << with(with(receipt(true, "C0009", 100), "ASUNBUL_AMT", "10000"), "ASUNBUL_CARDNO",
                kPrepaidCard.left(15))
        << "선불카드가 올바르게";
    QTest::newRow("prepaid-card amount with a cancellation")
        << with(with(receipt(false, "X0009", 100), "ASUNBUL_AMT", "10000"), "ASUNBUL_CARDNO",
                kPrepaidCard)
        << "선불카드 금액";
    QTest::newRow("amount not a number")
        << with(receipt(true, "C0009", 100), "AAGREE_AMT", "1,000") << "숫자가 아닙니다";
}

void TestCashReceiptProcedures::refusedWritesNothing()
{
    QFETCH(Params, row);
    QFETCH(QString, message);
    // The accepted issue takes 1, so the check at the end expects 2.
    payLine(m_db, QStringLiteral("HA050MS"), 1, QStringLiteral("110"), 33000);
    QCOMPARE(issue(m_db, receipt(true, "C0001", 20000)), QString());
    const QString before = rows() + rows(QStringLiteral("2021"));
    const QString refusal = issue(m_db, row);
    QVERIFY2(refusal.contains(message), qPrintable(refusal));
    QCOMPARE(rows() + rows(QStringLiteral("2021")), before);
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM PREPAID_TOPUP")),
             QStringLiteral("0"));
    // The counter did not move either: the next row follows on.
    QString seq;
    QCOMPARE(issue(m_db, receipt(true, "C0002", 1000), &seq), QString());
    QCOMPARE(seq, QStringLiteral("2"));
}

void TestCashReceiptProcedures::sentTwiceWritesOnce_data()
{
    QTest::addColumn<bool>("isIssue");
    QTest::addColumn<QString>("paySeq");
    QTest::newRow("issue") << true << "2";
    QTest::newRow("cancellation") << false << "2";
}

void TestCashReceiptProcedures::sentTwiceWritesOnce()
{
    QFETCH(bool, isIssue);
    QFETCH(QString, paySeq);
    payLine(m_db, QStringLiteral("HA050MS"), 1, QStringLiteral("110"), 33000);
    QCOMPARE(issue(m_db, receipt(true, "C0001", 20000)), QString());
    QString first;
    QString second;
    // Issue case: C0002 takes 2 and leaves 3000 of room, so the resend of 10000 could not pass as
    // a new issue and must be answered from the stored row. Cancellation case: C0002 cancels 10000
    // of the 20000 issued.
    const Params row = receipt(isIssue, "C0002", 10000);
    QCOMPARE(issue(m_db, row, &first), QString());
    QCOMPARE(first, paySeq);
    const QString stored = rows();
    // Sent again: also when the bill could not take it a second time.
    QCOMPARE(issue(m_db, row, &second), QString());
    QCOMPARE(second, first);
    QCOMPARE(rows(), stored);
    QString next;
    // 1000 fits in either case (3000 or 23000 of room) and takes 3, which shows the resend drew no
    // number.
    QCOMPARE(issue(m_db, receipt(true, "C0003", 1000), &next), QString());
    QCOMPARE(next, QStringLiteral("3"));
}

// A payment by one of the club's prepaid cards that no tender line carries: recorded with the
// receipt for 90% of it, in its transaction; a receipt refused records nothing.
void TestCashReceiptProcedures::prepaidCardRecordedWithItsReceipt()
{
    // No tender lines at all: the only room is 90% of 50000, which is 45000.
    const Params card = with(with(receipt(true, "C0001", 45001), "ASUNBUL_AMT", "50000"),
                             "ASUNBUL_CARDNO", kPrepaidCard);
    QVERIFY(issue(m_db, card).contains(QStringLiteral("발행가능한 금액보다 많은 금액")));
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM PREPAID_TOPUP")),
             QStringLiteral("0"));

    QString seq;
    QCOMPARE(issue(m_db, with(card, "AAGREE_AMT", "45000"), &seq), QString());
    QCOMPARE(seq, QStringLiteral("1"));
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT SALE_DATE || '|' || BILL_NO || '|' || "
                                        "SUNBUL_AMT || '|' || SUNBUL_CARDNO FROM PREPAID_TOPUP")),
             QStringLiteral("%1|1011|50000|164275123456****").arg(kDay));
    // Sent again after a lost answer: neither row twice.
    QCOMPARE(issue(m_db, with(card, "AAGREE_AMT", "45000"), &seq), QString());
    QCOMPARE(seq, QStringLiteral("1"));
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM PREPAID_TOPUP")),
             QStringLiteral("1"));
    const Params out = readFigures();
    // The top-up brought 45000 of room and all of it is issued, so the 1 won issue below is
    // refused.
    QCOMPARE(out.value("AISSUABLE_AMT"), QStringLiteral("0"));
    QCOMPARE(out.value("AISSUED_AMT"), QStringLiteral("45000"));
    QVERIFY(!issue(m_db, receipt(true, "C0002", 1)).isEmpty());
}

// The day check finds a key's receipts above what the rule allows, and nothing on a key the
// procedure could have issued for: what the dialog shows as issuable is exactly the room left.
void TestCashReceiptProcedures::dayCheckHoldsTheSameRule_data()
{
    QTest::addColumn<QStringList>("lines");   // "table|code|amount|remarks"
    QTest::addColumn<qint64>("receipt");      // written as the procedure would not
    QTest::addColumn<bool>("found");
    // Code 110 with a prepaid card in the remarks counts at 90% like code 170, so 45001 over 45000
    // is found. Code 170 without a card gives no room, so even 1 is found.
    QTest::newRow("cash, receipt within") << QStringList{"HA050MS|110|375000|"} << qint64(375000)
                                          << false;
    QTest::newRow("cash, 900,000 on 375,000") << QStringList{"HA050MS|110|375000|"}
                                              << qint64(900000) << true;
    QTest::newRow("prepaid card, 90% of it")
        << QStringList{"HA050MS|170|50000|" + kPrepaidCard} << qint64(45000) << false;
    QTest::newRow("prepaid card, a won above 90% of it")
        << QStringList{"HA050MS|110|50000|" + kPrepaidCard} << qint64(45001) << true;
    QTest::newRow("credit on account") << QStringList{"HA050MS|170|50000|"} << qint64(1) << true;
}

void TestCashReceiptProcedures::dayCheckHoldsTheSameRule()
{
    QFETCH(QStringList, lines);
    QFETCH(qint64, receipt);
    QFETCH(bool, found);
    int seq = 0;
    for (const QString &line : lines) {
        const QStringList f = line.split(QLatin1Char('|'));
        payLine(m_db, f[0], ++seq, f[1], f[2].toLongLong(), f[3]);
    }
    const qint64 issuable = readFigures().value("AISSUABLE_AMT").toLongLong();
    // readFigures must agree with the expected finding before the receipt is inserted by SQL,
    // bypassing the procedure's check.
    QCOMPARE(issuable >= receipt, !found);
    m_db.exec(QStringLiteral("INSERT INTO IA035MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, "
                             "PAY_SEQ, SALE_YN, AGREE_YN, AGREE_AMT, AGREE_NO) "
                             "VALUES (:D, '2001', '01', :B, 1, 'Y', 'Y', :A, 'C0001')"),
              {{"D", kDay}, {"B", kBill}, {"A", QString::number(receipt)}});
    QStringList over;
    // Only CashReceiptOver findings are kept. Their key is expected to be the bill number.
    for (const server::DayFinding &f : server::checkDay(m_db, kDay)) {
        if (f.kind == server::DayFinding::Kind::CashReceiptOver)
            over << f.key;
    }
    QCOMPARE(over, found ? QStringList{kBill} : QStringList());
}

void TestCashReceiptProcedures::topUpStoredMasked()
{
    const Params topUp{{"ASALE_DATE", kDay}, {"ALOCKER_NO", kLocker}, {"ALOCKER_SEQ", kSeq},
                       {"ASUNBUL_AMT", "50000"}, {"ASUNBUL_CARDNO", kPrepaidCard},
                       {"AU_EMP_NO", "1002"}, {"AU_IP", "10.0.0.9"}};
    // BILL_NO is not sent. The expected rows show 1011 built from locker and sequence, and the two
    // top-ups on one locker numbered 1 and 2.
    QCOMPARE(send(m_db, QStringLiteral("PR_HZH180_01"), topUp), QString());
    QCOMPARE(send(m_db, QStringLiteral("PR_HZH180_01"), with(topUp, "ASUNBUL_AMT", "30000")),
             QString());
    db::Query q(m_db);
    q.setSql(QStringLiteral("SELECT SEQ_NO, BILL_NO, SUNBUL_AMT, SUNBUL_CARDNO, U_EMP_NO, U_IP, "
                            "LENGTH(U_DATE) FROM PREPAID_TOPUP ORDER BY SEQ_NO"));
    q.open();
    QStringList got;
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < q.fieldCount(); ++i)
            row << q.value(i);
        got << row.join(QLatin1Char('|'));
    }
    QCOMPARE(got, (QStringList{"1|1011|50000|164275123456****|1002|10.0.0.9|14",
                               "2|1011|30000|164275123456****|1002|10.0.0.9|14"}));
    // The whole number is nowhere in the table.
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM PREPAID_TOPUP "
                                        "WHERE SUNBUL_CARDNO LIKE '%7890%'")),
             QStringLiteral("0"));
}

void TestCashReceiptProcedures::topUpRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("fifteen digits") << "ASUNBUL_CARDNO" << "164275123456789" << "선불카드가";
    QTest::newRow("a letter") << "ASUNBUL_CARDNO" << "16427512345678A0" << "선불카드가";
    QTest::newRow("no amount") << "ASUNBUL_AMT" << "0" << "선불카드 금액";
    QTest::newRow("no locker") << "ALOCKER_NO" << "" << "락카번호와 순번";
    // Month 13 makes an invalid date.
    QTest::newRow("not a date") << "ASALE_DATE" << "20261314" << "날짜";
}

void TestCashReceiptProcedures::topUpRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, message);
    const Params topUp{{"ASALE_DATE", kDay}, {"ALOCKER_NO", kLocker}, {"ALOCKER_SEQ", kSeq},
                       {"ASUNBUL_AMT", "50000"}, {"ASUNBUL_CARDNO", kPrepaidCard},
                       {"AU_EMP_NO", "1002"}, {"AU_IP", "10.0.0.9"}};
    const QString refusal = send(m_db, QStringLiteral("PR_HZH180_01"), with(topUp, name, value));
    QVERIFY2(refusal.contains(message), qPrintable(refusal));
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM PREPAID_TOPUP")),
             QStringLiteral("0"));
}

// Two cashiers issue against one bill with 33,000 cash at the same moment: one receipt is
// recorded, the other refused, and the bill never holds more than its cash.
void TestCashReceiptProcedures::twoProcessesIssueForOneBill_data()
{
    QTest::addColumn<qint64>("amount");
    QTest::newRow("20,000 each") << qint64(20000);
    QTest::newRow("the whole cash each") << qint64(33000);
}

void TestCashReceiptProcedures::twoProcessesIssueForOneBill()
{
    QFETCH(qint64, amount);
    const db::ConnectTarget t = TestDb::targetOf(m_db);
    // GOLF_RACE_ROUNDS sets the count, at least 1, and the loop runs at least 3 rounds whatever it
    // holds.
    const int rounds = qMax(1, qEnvironmentVariableIntValue("GOLF_RACE_ROUNDS"));
    for (int round = 1; round <= qMax(rounds, 3); ++round) {
        // A fresh locker each round (301, 302, and so on) gives each round its own bill with 33000
        // cash.
        const QString locker = QString::number(300 + round);
        payLine(m_db, QStringLiteral("HA050MS"), 1, QStringLiteral("110"), 33000, {}, locker);
        std::unique_ptr<QProcess> desks[2];
        for (int i = 0; i < 2; ++i) {
            desks[i] = std::make_unique<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("PGPASSWORD"), t.password);
            desks[i]->setProcessEnvironment(env);
            // Each desk gets a distinct approval number "R<round>-<desk>", so the second desk is a
            // competing issue, not a resend.
            desks[i]->start(QCoreApplication::applicationFilePath(),
                            {QStringLiteral("--cash-desk"), targetText(t), t.userName, locker,
                             QStringLiteral("R%1-%2").arg(round).arg(i), QString::number(amount)});
            QVERIFY(desks[i]->waitForStarted());
        }
        QByteArray said[2];
        for (int i = 0; i < 2; ++i) {
            while (!said[i].contains("READY") && desks[i]->state() == QProcess::Running) {
                desks[i]->waitForReadyRead(1000);
                said[i] += desks[i]->readAllStandardOutput();
            }
            QVERIFY2(said[i].contains("READY"), said[i].constData());
        }
        for (auto &desk : desks)
            desk->write("GO\n");
        for (int i = 0; i < 2; ++i) {
            QVERIFY(desks[i]->waitForFinished(120000));
            said[i] += desks[i]->readAllStandardOutput();
            // Everything read so far is kept and cut after "READY" plus its newline (six bytes),
            // leaving just the answer line.
            said[i] = said[i].mid(said[i].indexOf("READY") + 6).trimmed();
        }
        QStringList answers{QString::fromLatin1(said[0]), QString::fromLatin1(said[1])};
        // Sorting removes which desk won. The winner gets 1, and the loser is refused because the
        // room left (13000 or 0) is below its amount.
        answers.sort();
        QCOMPARE(answers, (QStringList{"PAYSEQ=1", "REFUSED"}));
        const Params out = readFigures(locker);
        QCOMPARE(out.value("AISSUED_AMT"), QString::number(amount));
        QCOMPARE(out.value("AISSUABLE_AMT"), QString::number(33000 - amount));
    }
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The desk flag is checked before QTest sees the arguments, so a child process only issues its
    // one receipt.
    if (argc > 1 && qstrcmp(argv[1], "--cash-desk") == 0)
        return deskMain(app.arguments());
    TestCashReceiptProcedures test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cashreceiptprocedures.moc"
