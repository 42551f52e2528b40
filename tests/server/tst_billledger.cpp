/*
 * Checks the server's card ledger against rows seeded directly into IA030MS approvals and IA020MS
 * tender lines for one sale date. Each data row of ledger() seeds bill 1011D through addApproval
 * and addTender. It then compares the sequence numbers that unusedCardApprovals returns, and the
 * single CardMismatch that cardMismatches reports, with compact expected texts. init() empties
 * both tables before every test function and reseeds two neighbouring rows that must never show up
 * in any result. approvalShownAsTheGridNeedsIt checks which columns a returned row carries, and in
 * what form.
 */
#include "server/BillLedger.h"
#include "support/TestDb.h"

#include <QtTest>

// The card ledger of a bill: which valid approvals of a bill key no card tender line uses
// (matched by amount, earliest approval first), and the day's bill keys where the approvals
// and the card tender lines disagree.

namespace {

using Params = QHash<QString, QString>;

const QString kDate = QStringLiteral("20261214");
const QString kCard = QStringLiteral("9410123456783456");
const QString kOtherCard = QStringLiteral("5310123412341234");

} // namespace

class TestBillLedger : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_db.close(); }
    void init();

    void ledger_data();
    void ledger();
    void approvalShownAsTheGridNeedsIt();

private:
    // "seq:amount:agree[:cancels][:card]" — a negative amount is a cancellation naming
    // `cancels`; `card` "other" is another card number.
    void addApproval(const QString &billNo, const QString &fields, const QString &upjang = "2001");
    // "seq:code:amount[:remarks]"
    void addTender(const QString &billNo, const QString &fields);

    // Opened with the schema once in initTestCase and shared by every test function, so each
    // function must start from tables that init() has wiped.
    db::Database m_db{QStringLiteral("bill_ledger")};
};

void TestBillLedger::initTestCase()
{
    QString error;
    QVERIFY2(TestDb::openWithSchema(m_db, &error), qPrintable(error));
}

void TestBillLedger::init()
{
    m_db.exec("DELETE FROM IA030MS");
    m_db.exec("DELETE FROM IA020MS");
    // Beside the bill under test: a prepaid bill whose card is paid in full, and a row of the
    // same key at another business place, which is not the front desk's.
    addApproval("1021P", "1:5000:P0001");
    // The line of 5000 balances 1021P, so a day-wide mismatch query still finds nothing in the
    // data rows that expect consistency.
    addTender("1021P", "1:120:5000");
    // Seq 9 of 77000 sits on bill 1011D but at place 3001. No expected list or count includes it,
    // so both queries must leave that place's rows out.
    addApproval("1011D", "9:77000:X0001", "3001");
}

void TestBillLedger::addApproval(const QString &billNo, const QString &fields, const QString &upjang)
{
    // The first three fields are required because at() has no fallback. value() yields an empty
    // string for the optional cancels and card parts.
    const QStringList f = fields.split(u':');
    // The sign decides the row's kind. A negative amount gets SALE_YN 'N' and an ORG_AGREE_NO
    // naming the cancelled AGREE_NO; a positive one gets 'Y' and an empty ORG_AGREE_NO. For
    // example, "2:-30000:C1:G1" is seq 2 cancelling the approval numbered G1.
    const bool cancel = f.at(1).toLongLong() < 0;
    m_db.exec("INSERT INTO IA030MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, PAY_SEQ, SALE_YN, "
              "AGREE_YN, SALE_AMT, CARD_NO, VALID_THRU, HALBU_MONTH, AGREE_NO, ORG_AGREE_NO, "
              "CARD_COMPANY_CODE, CARD_COMPANY_NAME, ISSUE_COMPANY_CODE, ISSUE_COMPANY_NAME, "
              "CARD_JOIN_NO, AGREE_DATE, AGREE_TIME, NORMAL_AGREE_YN) VALUES (:D, :U, '01', :B, "
              ":S, :Y, 'Y', :A, :C, '2812', '3', :G, :O, '01', 'BC카드', '11', '우리카드', "
              "'00123456', :D, '101500', 'Y')",
              {{"D", kDate}, {"U", upjang}, {"B", billNo}, {"S", f.at(0)},
               {"Y", cancel ? "N" : "Y"}, {"A", f.at(1)},
               {"C", f.value(4) == QLatin1String("other") ? kOtherCard : kCard},
               {"G", f.at(2)}, {"O", cancel ? f.value(3) : QString()}});
}

void TestBillLedger::addTender(const QString &billNo, const QString &fields)
{
    // Tender lines always go to place 2001. REMARKS stays empty unless a fourth field is given.
    const QStringList f = fields.split(u':');
    m_db.exec("INSERT INTO IA020MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, PAY_SEQ, PAY_CODE, "
              "SALE_AMT, REMARKS) VALUES (:D, '2001', '01', :B, :S, :P, :A, :R)",
              {{"D", kDate}, {"B", billNo}, {"S", f.at(0)}, {"P", f.at(1)}, {"A", f.at(2)},
               {"R", f.value(3)}});
}

void TestBillLedger::ledger_data()
{
    QTest::addColumn<QStringList>("approvals");   // of bill 1011D
    QTest::addColumn<QStringList>("tenders");     // of bill 1011D
    QTest::addColumn<QString>("unused");          // PAY_SEQs, comma-joined
    QTest::addColumn<QString>("mismatch");        // "count/sum approvals, count/sum tenders,
                                                  // unmatched tender amounts"; "" consistent

    QTest::newRow("approval used") << QStringList{"1:30000:G1"} << QStringList{"1:120:30000"}
                                   << "" << "";
    // G1 matches the line of 30000 and seq 2 is left, giving 2/50000 against 1/30000. No line
    // lacks an approval, hence '-'.
    QTest::newRow("approval unused")
        << QStringList{"1:30000:G1", "2:20000:G2"} << QStringList{"1:120:30000"} << "2"
        << "2/50000 1/30000 -";
    QTest::newRow("approval cancelled by a negative row")
        << QStringList{"1:30000:G1", "2:-30000:C1:G1"} << QStringList{} << "" << "";
    // The cancellation takes G1 out, so the approvals count 0/0 and the line of 30000 has nothing
    // to match.
    QTest::newRow("cancelled approval whose line stayed")
        << QStringList{"1:30000:G1", "2:-30000:C1:G1"} << QStringList{"1:120:30000"} << ""
        << "0/0 1/30000 30000";
    // The cancelling row carries the other card, so G1 stays valid and unused. The negative row
    // itself is not counted, giving 1/30000.
    QTest::newRow("cancellation of another card cancels nothing")
        << QStringList{"1:30000:G1", "2:-30000:C1:G1:other"} << QStringList{} << "1"
        << "1/30000 0/0 -";
    QTest::newRow("tender line without an approval")
        << QStringList{} << QStringList{"1:120:25000"} << "" << "0/0 1/25000 25000";
    // Equal amounts are taken in approval order: seq 1 takes the line and seq 2 is left.
    QTest::newRow("two approvals of one amount, one line: the later one is left")
        << QStringList{"1:10000:G1", "2:10000:G2"} << QStringList{"1:120:10000"} << "2"
        << "2/20000 1/10000 -";
    // Matching is by amount, not by sum. Neither 10000 nor 20000 meets a line of 15000, so both
    // approvals stay unused and both lines unmatched, although each side totals 30000.
    QTest::newRow("amounts differ although the sums agree")
        << QStringList{"1:10000:G1", "2:20000:G2"} << QStringList{"1:120:15000", "2:120:15000"}
        << "1,2" << "2/30000 2/30000 15000,15000";
    // The order of the lines doesn't matter: 20000 and 10000 still find their approvals.
    QTest::newRow("lines in another order than the approvals")
        << QStringList{"1:10000:G1", "2:20000:G2"} << QStringList{"1:120:20000", "2:120:10000"}
        << "" << "";
    // Only the first line enters the comparison. The empty results show that the line with remarks
    // and the line of code 110 are left out.
    QTest::newRow("cards approved elsewhere and cash are not the gateway's")
        << QStringList{"1:30000:G1"}
        << QStringList{"1:120:30000", QStringLiteral("2:120:12000:이지체크"), "3:110:5000"} << ""
        << "";
}

void TestBillLedger::ledger()
{
    QFETCH(QStringList, approvals);
    QFETCH(QStringList, tenders);
    QFETCH(QString, unused);
    QFETCH(QString, mismatch);

    for (const QString &a : approvals)
        addApproval("1011D", a);
    for (const QString &t : tenders)
        addTender("1011D", t);

    QStringList seqs;
    // Querying with these three parts returns bill 1011D's rows. The seqs are compared in the
    // order returned.
    for (const server::CardApprovalRow &r :
         server::unusedCardApprovals(m_db, kDate, "101", "1", "D"))
        seqs << QString::number(r.paySeq);
    QCOMPARE(seqs.join(u','), unused);
    // The prepaid bill from init() is paid in full, so its query is empty in every data row.
    QVERIFY(server::unusedCardApprovals(m_db, kDate, "102", "1", "P").isEmpty());

    const QList<server::CardMismatch> found = server::cardMismatches(m_db, kDate);
    if (mismatch.isEmpty()) {
        QCOMPARE(found.size(), 0);
        return;
    }
    QCOMPARE(found.size(), 1);
    const server::CardMismatch &m = found.first();
    QCOMPARE(m.billNo, QStringLiteral("1011D"));
    QStringList unmatched;
    for (qint64 t : m.unmatchedTenders)
        unmatched << QString::number(t);
    // The mismatch is rebuilt in the data column's format, with '-' for no unmatched lines, e.g.
    // "2/50000 1/30000 -".
    QCOMPARE(QStringLiteral("%1/%2 %3/%4 %5")
                 .arg(m.approvalCount)
                 .arg(m.approvalSum)
                 .arg(m.tenderCount)
                 .arg(m.tenderSum)
                 .arg(unmatched.isEmpty() ? QStringLiteral("-") : unmatched.join(u',')),
             mismatch);
    // The mismatch carries the same leftovers, in the same order, as unusedCardApprovals.
    QStringList mismatchSeqs;
    for (const server::CardApprovalRow &r : m.unusedApprovals)
        mismatchSeqs << QString::number(r.paySeq);
    QCOMPARE(mismatchSeqs.join(u','), unused);
}

void TestBillLedger::approvalShownAsTheGridNeedsIt()
{
    addApproval("1011D", "4:42000:G4");
    const QList<server::CardApprovalRow> rows =
        server::unusedCardApprovals(m_db, kDate, "101", "1", "D");
    QCOMPARE(rows.size(), 1);
    const server::CardApprovalRow &r = rows.first();
    QCOMPARE(r.paySeq, qint64(4));
    QCOMPARE(r.saleAmt, qint64(42000));
    // The number as the screens show it, never the stored one.
    QVERIFY(r.cardNo != kCard);
    // The expected card number comes from the database function itself, so the test follows
    // whatever form that function produces.
    QCOMPARE(r.cardNo, m_db.scalar("SELECT FN_ZA010MS_04(:C)", {{"C", kCard}}));
    // agreeDate equals the sale date because addApproval binds AGREE_DATE to the same :D value.
    QCOMPARE(QStringList({r.cardCompanyCode, r.cardCompanyName, r.issueCompanyCode,
                          r.issueCompanyName, r.validThru, r.halbuMonth, r.agreeNo, r.agreeDate,
                          r.agreeTime, r.joinNo}),
             QStringList({"01", QStringLiteral("BC카드"), "11", QStringLiteral("우리카드"), "2812",
                          "3", "G4", kDate, "101500", "00123456"}));
}

QTEST_GUILESS_MAIN(TestBillLedger)
#include "tst_billledger.moc"
