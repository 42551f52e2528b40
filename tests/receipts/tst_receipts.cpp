/*
 * Qt Test suite that prints settlement, prepaid, cash receipt and card cancel receipts through the
 * receipt code, then checks the PDF files read back as text. initTestCase() builds the fixture
 * once for the whole run and sets the global ReceiptRemark. init() runs before each test: it
 * clears recorded messages, restores PDF output on 80mm paper and re-inserts three approvals on
 * bill 1051D, so every test starts from the same cards. Tests that change shared rows or settings
 * depend on that reset, or restore the rows themselves.
 */
#include "ReceiptFixture.h"

#include "core/Globals.h"
#include "core/Procedures.h"
#include "receipts/ListReports.h"
#include "receipts/ReceiptForms.h"
#include "receipts/ReceiptPrinting.h"

#include <QRegularExpression>
#include <QtTest>

// The settlement receipts and vouchers as printed (PDF files read back with pdftotext).

using namespace fixture;

namespace {

// Produces one "form/copy" string per printout in print order, e.g. "HAP031/고객용", so QCOMPARE
// checks the forms, their order and their count at once.
QStringList formsOf(const ReceiptRun &run)
{
    QStringList forms;
    for (const ReceiptPrintout &p : run.printouts)
        forms << p.form + QLatin1Char('/') + p.copy;
    return forms;
}

// Any run of 13 or more digits, blanks and dashes left out.
bool showsLongCardNumber(const QString &text)
{
    // Blanks and dashes are removed first, so a number printed as "1234 5678 9012 3456" still
    // counts as 16 digits. A masked card keeps only 12 digits before "****", so it does not match.
    static const QRegularExpression digits(QStringLiteral("\\d{13,}"));
    QString compact = text;
    compact.remove(QRegularExpression(QStringLiteral("[ -]")));
    return digits.match(compact).hasMatch();
}

// The printed lines of a receipt form as "item|count|unit|amount".
QStringList linesOf(const ReceiptForm &form)
{
    // Empty cells become nothing between the bars, e.g. "합계|||208,200".
    QStringList lines;
    for (const QStringList &row : form.rows().rows)
        lines << row.join(QLatin1Char('|'));
    return lines;
}

} // namespace

class TestReceipts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void settlementWithThreeCards_data();
    void settlementWithThreeCards();
    void settlementWithoutCards_data();
    void settlementWithoutCards();
    void cancelledApprovalLeftOut();
    void prepaidTwoCardsFourPages();
    void receiptLines_data();
    void receiptLines();
    void itemsAddUpToTheLine_data();
    void itemsAddUpToTheLine();
    void cashReceipt_data();
    void cashReceipt();
    void cashReceiptWithoutRow();
    void cancelVoucher();
    void paperSizes_data();
    void paperSizes();
    void printerFailureTold();
    void reprintNeverOverwrites();
    void teamSettlementList();

private:
    // A single fixture serves the whole run, so its database rows and temporary folder carry over
    // from test to test.
    ReceiptFixture m_fx;
};

// A failed create() aborts the suite with the database error. ReceiptRemark is global, and
// cashReceipt expects it printed on the receipt.
void TestReceipts::initTestCase()
{
    QString error;
    QVERIFY2(m_fx.create(&error), qPrintable(error));
    ReceiptRemark = QStringLiteral("홍 대 표");
}

void TestReceipts::cleanupTestCase()
{
    m_fx.destroy();
}

// Output is reset here because paperSizes and printerFailureTold change it. The three approvals
// are 100000, 50000 and 30000, with months 0, 3 and 0.
void TestReceipts::init()
{
    MessageSeam::clear();
    m_fx.setOutput(QStringLiteral("pdf"), QStringLiteral("80mm"));
    m_fx.clearApprovals();
    m_fx.approval("1051D", 1, kCard1, "30001111", 100000, 0);
    m_fx.approval("1051D", 2, kCard2, "30002222", 50000, 3);
    m_fx.approval("1051D", 3, kCard3, "30003333", 30000, 0);
}

// Without newReceipt, one HAP030 carries the first card and one HAP031 follows for each further
// card, whatever reprint says. With newReceipt, each card gets one HAR033, and reprint adds a
// single HAR032 after the first.
void TestReceipts::settlementWithThreeCards_data()
{
    QTest::addColumn<bool>("newReceipt");
    QTest::addColumn<bool>("reprint");
    QTest::addColumn<QStringList>("forms");
    QTest::newRow("receipt and two vouchers")
        << false << false << QStringList{"HAP030/고객용", "HAP031/고객용", "HAP031/고객용"};
    QTest::newRow("reprint flag alone changes nothing")
        << false << true << QStringList{"HAP030/고객용", "HAP031/고객용", "HAP031/고객용"};
    QTest::newRow("new receipt: three approval vouchers")
        << true << false << QStringList{"HAR033/고객용", "HAR033/고객용", "HAR033/고객용"};
    QTest::newRow("new receipt reprinted: summary after the first")
        << true << true
        << QStringList{"HAR033/고객용", "HAR032/고객용", "HAR033/고객용", "HAR033/고객용"};
}

void TestReceipts::settlementWithThreeCards()
{
    QFETCH(bool, newReceipt);
    QFETCH(bool, reprint);
    QFETCH(QStringList, forms);
    const ReceiptRun run = PrintSettlementReceipts(kDay, QStringLiteral("홍길동"),
                                                   QStringLiteral("1"), QStringLiteral("105"),
                                                   QStringLiteral("07:12"),
                                                   QStringLiteral("IN코스"), newReceipt, reprint);
    QVERIFY2(run.ok(), qPrintable(run.error));
    QCOMPARE(formsOf(run), forms);

    // Each card appears on its own printout, masked after 12 characters.
    const QStringList masked{kCard1.left(12) + "****", kCard2.left(12) + "****",
                             kCard3.left(12) + "****"};
    // Counts only card printouts and indexes masked in approval order. The HAR032 summary carries
    // no card and is skipped without advancing.
    int card = 0;
    for (const ReceiptPrintout &p : run.printouts) {
        const QString text = pdfText(p.file);
        QVERIFY2(!showsLongCardNumber(text), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("고객용")), qPrintable(p.file));
        if (p.form == QLatin1String("HAR032")) {
            QVERIFY(text.contains(QStringLiteral("결제금액")));
            continue;
        }
        QVERIFY2(text.contains(masked.at(card)), qPrintable(text));
        // In the runs without newReceipt the first printout is the HAP030 receipt, which also
        // prints the team section.
        if (card == 0 && !newReceipt)
            QVERIFY(text.contains(QStringLiteral("[팀이용내역(제세금포함)]")));
        if (p.form == QLatin1String("HAR033"))
            QVERIFY(text.contains(QStringLiteral("신용카드 승인전표")));
        // The first card's amount carries separators, the further ones are plain numbers.
        QVERIFY2(text.contains(card == 0 ? QStringLiteral("100,000")
                                         : card == 1 ? QStringLiteral("50000")
                                                     : QStringLiteral("30000")),
                 qPrintable(text));
        ++card;
    }
    // All three approvals must each have appeared exactly once, in every data row.
    QCOMPARE(card, 3);
}

void TestReceipts::settlementWithoutCards_data()
{
    QTest::addColumn<bool>("newReceipt");
    QTest::addColumn<bool>("reprint");
    QTest::addColumn<QStringList>("forms");
    QTest::newRow("receipt with an empty card block") << false << false << QStringList{"HAP030/고객용"};
    QTest::newRow("new receipt prints nothing") << true << false << QStringList{};
    QTest::newRow("new receipt reprinted: summary only") << true << true << QStringList{"HAR032/고객용"};
}

void TestReceipts::settlementWithoutCards()
{
    QFETCH(bool, newReceipt);
    QFETCH(bool, reprint);
    QFETCH(QStringList, forms);
    // Removes the approvals init() inserted, so the receipt code finds no card for bill 1051D.
    m_fx.clearApprovals();
    const ReceiptRun run = PrintSettlementReceipts(kDay, QStringLiteral("홍길동"),
                                                   QStringLiteral("1"), QStringLiteral("105"),
                                                   QStringLiteral("07:12"),
                                                   QStringLiteral("IN코스"), newReceipt, reprint);
    QVERIFY2(run.ok(), qPrintable(run.error));
    QCOMPARE(formsOf(run), forms);
    // 신한카드 is the card company name every approval row carries, so its absence shows that no card
    // block was filled.
    for (const ReceiptPrintout &p : run.printouts)
        QVERIFY(!pdfText(p.file).contains(QStringLiteral("신한카드")));
}

// Reprint is passed as true but newReceipt as false, so the forms follow the HAP030/HAP031 path.
void TestReceipts::cancelledApprovalLeftOut()
{
    // The second card was cancelled afterwards (a row of the same bill with a negative amount).
    m_fx.approval("1051D", 4, kCard2, "40004444", -50000, 3, "30002222");
    const ReceiptRun run = PrintSettlementReceipts(kDay, QStringLiteral("홍길동"),
                                                   QStringLiteral("1"), QStringLiteral("105"),
                                                   QStringLiteral("07:12"),
                                                   QStringLiteral("IN코스"), false, true);
    QVERIFY2(run.ok(), qPrintable(run.error));
    // The cancelled 50000 approval and its cancellation both drop out, leaving cards 1 and 3: the
    // receipt and one voucher.
    QCOMPARE(formsOf(run), (QStringList{"HAP030/고객용", "HAP031/고객용"}));
    QString all;
    for (const ReceiptPrintout &p : run.printouts)
        all += pdfText(p.file);
    QVERIFY(!all.contains(QStringLiteral("30002222")));
    QVERIFY(!all.contains(QStringLiteral("40004444")));
    QVERIFY(!all.contains(kCard2.left(12)));
    QVERIFY(all.contains(QStringLiteral("30003333")));
}

// The two approvals go on bill 1051P, apart from the settlement bill 1051D that init() fills.
void TestReceipts::prepaidTwoCardsFourPages()
{
    m_fx.approval("1051P", 1, kCard1, "50001111", 300000, 0);
    m_fx.approval("1051P", 2, kCard3, "50002222", 45000, 2);
    const ReceiptRun run = PrintPrepaidReceipts(kDay, QStringLiteral("홍길동"), QStringLiteral("7"),
                                                QStringLiteral("1"), QStringLiteral("105"),
                                                QStringLiteral("07:12"), QStringLiteral("IN코스"));
    QVERIFY2(run.ok(), qPrintable(run.error));
    // Each form is printed twice, the 제출용 copy before the 고객용 copy.
    QCOMPARE(formsOf(run), (QStringList{"HAP020/제출용", "HAP020/고객용", "HAP031/제출용",
                                        "HAP031/고객용"}));
    for (int i = 0; i < run.printouts.size(); ++i) {
        const ReceiptPrintout &p = run.printouts.at(i);
        QCOMPARE(pdfInfo(p.file, QStringLiteral("Pages")), QStringLiteral("1"));
        const QString text = pdfText(p.file);
        QVERIFY2(text.contains(p.copy), qPrintable(text));
        QVERIFY(!showsLongCardNumber(text));
        // The first two printouts are the HAP020 receipt with card 1, and the last two are HAP031
        // vouchers with card 3 and its plain amount 45000.
        QVERIFY2(text.contains((i < 2 ? kCard1 : kCard3).left(12) + "****"), qPrintable(text));
        QVERIFY(text.contains(i < 2 ? QStringLiteral("영수증(선불정산)")
                                    : QStringLiteral("45000")));
    }
}

// Worked totals for the team section: 정회원 300,000 = 2 × 150,000; 카트료 60,000 = 3 × 20,000; 라운지&그늘집
// 33,000 = 25,000 + 8,000. For the prepaid receipt, 이용료계 306,400 = 240,000 + 24,000 + 7,200 +
// 7,200 + 4,000 + 24,000. Then 기타이용료계 45,000 = 40,000 + 5,000, and 총합계 = 351,400.
void TestReceipts::receiptLines_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("settlement receipt") << "HAP030" << QStringList{
        "그린피|1|150,000|150,000", "특소세|1|12,000|12,000", "교육세|1|3,600|3,600",
        "농특세|1|3,600|3,600", "체육기금|1|2,000|2,000", "이용료부가세|||15,000",
        "카트료|1|20,000|20,000", "카트료부가세|||2,000", "합계|||208,200",
        "[타업장대체(부가세포함)]|||", "객실Coupon|||10,000", "골프라운지|||25,000",
        "그늘집1T|||8,000", "청구금액|||251,200", "결제금액|||251,200", "현금|||51,200",
        "신용카드|||200,000", "[팀이용내역(제세금포함)]|||", "정회원|2||300,000",
        "부회원|1||180,000", "카트료|||60,000", "라운지&그늘집|||33,000"};
    // The zero item is left out.
    QTest::newRow("summary receipt") << "HAR032" << QStringList{
        "인       원 :|||1명", "그  린  피 :|||150,000원", "카  트  피 :|||20,000원",
        "골프라운지 :|||25,000원", "결제금액 :|||251,200원", "현금 :|||51,200원",
        "신용카드 :|||200,000원"};
    // Lockers 105 and 106 of bill 7; locker 107 (deferred charges) is not on it.
    QTest::newRow("prepaid receipt") << "HAP020" << QStringList{
        "정회원|2|120,000|240,000", "특소세|||24,000", "농특세|||7,200", "교육세|||7,200",
        "체육진흥기금|||4,000", "부가세|||24,000", "이용료계|||306,400",
        "카트(1인)|2|20,000|40,000", "입장료(게이트)|||5,000", "기타이용료계|||45,000",
        "총합계|||351,400", "결제금액|||345,000", "신용카드|||345,000"};
}

// Any name other than HAP030 or HAR032 builds the prepaid HAP020 form. All three forms receive the
// same four parameters, including PAY_NO 7 for the prepaid bill.
void TestReceipts::receiptLines()
{
    QFETCH(QString, form);
    QFETCH(QStringList, expected);
    std::unique_ptr<ReceiptForm> receipt;
    if (form == QLatin1String("HAP030"))
        receipt = std::make_unique<TfrmHAP030>();
    else if (form == QLatin1String("HAR032"))
        receipt = std::make_unique<TfrmHAR032>();
    else
        receipt = std::make_unique<TfrmHAP020>();
    receipt->setParam("SALE_DATE", kDay);
    receipt->setParam("LOCKER_NO", "105");
    receipt->setParam("LOCKER_SEQ", "1");
    receipt->setParam("PAY_NO", "7");
    QVERIFY2(receipt->prepare(), qPrintable(receipt->lastError()));
    QCOMPARE(linesOf(*receipt), expected);
}

// A paid line whose receipt items are made by the server (PR_HAI030_05) prints items that add
// up to the line to the won, on the receipt and on the summary receipt, read back from the PDF:
// outlet sales "1901"/"7901" inside the entry fee, the card discount as a negative rental, and
// lockers merged into the line.
void TestReceipts::itemsAddUpToTheLine_data()
{
    QTest::addColumn<qint64>("etcSale");      // "1901" in the entry fee
    QTest::addColumn<qint64>("virtualEntr");  // "7901" in the entry fee
    QTest::addColumn<qint64>("rent");         // the card discount below 0
    QTest::addColumn<int>("merged");          // lockers merged into the line
    QTest::newRow("green fee and cart only") << qint64(0) << qint64(0) << qint64(0) << 0;
    QTest::newRow("outlet sales in the entry fee") << qint64(7000) << qint64(5000) << qint64(0)
                                                   << 0;
    QTest::newRow("card discount") << qint64(0) << qint64(0) << qint64(-8000) << 0;
    QTest::newRow("two lockers merged, outlets and discount")
        << qint64(7000) << qint64(5000) << qint64(-8000) << 2;
}

// Rows for lockers starting with 3 are deleted from six tables first, because each data row adds
// them again. Worked example for the last row: heads = 3, entr = 330003 + 7000 + 5000 = 342003,
// cart = 60000, and total = 342003 + 60000 - 8000 + 13000 = 407003.
void TestReceipts::itemsAddUpToTheLine()
{
    QFETCH(qint64, etcSale);
    QFETCH(qint64, virtualEntr);
    QFETCH(qint64, rent);
    QFETCH(int, merged);
    CommonTestDb &db = m_fx.db();
    db.db().exec(QStringLiteral("DELETE FROM HA010MS WHERE LOCKER_NO LIKE '3%'"));
    for (const char *t : {"HA020MS", "HA070MS", "HA100MS", "HA101MS", "HA050MS"})
        db.db().exec(QStringLiteral("DELETE FROM %1 WHERE LOCKER_NO LIKE '3%'")
                         .arg(QLatin1String(t)));
    // Each visit: green fee 110,001 (taxes that do not divide evenly), cart 20,000.
    QStringList lockers{QStringLiteral("301")};
    for (int i = 0; i < merged; ++i)
        lockers << QString::number(302 + i);
    // Green fee 110001 split as 80001 + 10000 + 12000 + 3600 + 3600 + 800; all lockers are full
    // members paying on settlement ("D").
    for (const QString &locker : lockers) {
        db.insert("HA010MS", {{"SALE_DATE", kDay}, {"LOCKER_NO", locker}, {"LOCKER_SEQ", "1"},
                              {"COME_COURSE", "OC"}, {"COME_TIME", "0900"},
                              {"COME_NAME", QStringLiteral("손님") + locker},
                              {"CHARGE_GUBUN", "00"}, {"PAY_YN", "Y"}});
        db.insert("HA020MS", {{"SALE_DATE", kDay}, {"LOCKER_NO", locker}, {"LOCKER_SEQ", "1"},
                              {"SEQ_NO", "1"}, {"MENU_GUBUN", "21"}, {"SALE_QTY", "1"},
                              {"SALE_AMT", "110001"}, {"PREPAY_GUBUN", "D"},
                              {"NET_AMT", "80001"}, {"VAT_AMT", "10000"},
                              {"EXCISE_AMT", "12000"}, {"EDU_AMT", "3600"},
                              {"VILLAGE_AMT", "3600"}, {"SPORTS_AMT", "800"}});
    }
    const qint64 heads = lockers.size();
    const qint64 entr = 110001 * heads + etcSale + virtualEntr;
    const qint64 cart = 20000 * heads;
    const qint64 lounge = 13000;
    const qint64 total = entr + cart + rent + lounge;
    const QString payNo = QStringLiteral("901");
    // Only locker 301 pays. It carries every amount, PAY_YN Y and the merged lockers in
    // LOCKER_NO_PLUS, e.g. "302,303". The merged lockers get zeros and PAY_YN N.
    for (const QString &locker : lockers) {
        const bool payer = locker == lockers.first();
        const auto amount = [payer](qint64 v) { return QString::number(payer ? v : 0); };
        db.insert("HA070MS",
                  {{"SALE_DATE", kDay}, {"LOCKER_NO", locker}, {"LOCKER_SEQ", "1"},
                   {"COME_NAME", QStringLiteral("손님") + locker}, {"PAY_NO", payNo},
                   {"SALE_QTY", amount(heads)}, {"PAY_ENTR_AMT", amount(entr)},
                   {"PAY_CART_AMT", amount(cart)}, {"PAY_RENT_AMT", amount(rent)},
                   {"PAY_HUBL_AMT", amount(lounge)}, {"LOUNGE_AMT", amount(lounge)},
                   {"ETCSALE_FEE", amount(etcSale)}, {"VIRTUALENTR_FEE", amount(virtualEntr)},
                   {"PAY_TOT_AMT", amount(total)}, {"SALE_TOT_AMT", amount(total)},
                   {"PAY_YN", payer ? "Y" : "N"},
                   {"LOCKER_NO_PLUS", payer ? lockers.mid(1).join(u',') : QString()}});
    }
    // A single payment with code 110 covers the whole total.
    db.insert("HA050MS", {{"SALE_DATE", kDay}, {"LOCKER_NO", "301"}, {"LOCKER_SEQ", "1"},
                          {"SEQ_NO", "1"}, {"PAY_CODE", "110"},
                          {"PAY_AMT", QString::number(total)}});
    {
        // Every procedure parameter is set to "0" first, so none is left unset, then the date,
        // locker, employee and address are filled in. The transaction is committed only when the
        // call did not fail.
        db::Transaction tx(db.db());
        db::StoredProc items(db.db());
        items.setName(QStringLiteral("PR_HAI030_05"));
        for (const db::ProcParam &p : items.params())
            items.setParam(p.name, QStringLiteral("0"));
        items.setParam(QStringLiteral("ASALE_DATE"), kDay);
        items.setParam(QStringLiteral("ALOCKER_NO"), QStringLiteral("301"));
        items.setParam(QStringLiteral("ALOCKER_SEQ"), QStringLiteral("1"));
        items.setParam(QStringLiteral("AU_EMP_NO"), QStringLiteral("1001"));
        items.setParam(QStringLiteral("AU_IP"), QStringLiteral("10.0.0.5"));
        items.exec();
        QVERIFY2(!items.failed(), qPrintable(items.errorText()));
        tx.commit();
    }

    // The settlement receipt: the usage items make its 합계, with the other businesses'
    // items its 청구금액, and that is the line.
    TfrmHAP030 receipt;
    receipt.setParam("SALE_DATE", kDay);
    receipt.setParam("LOCKER_NO", "301");
    receipt.setParam("LOCKER_SEQ", "1");
    QVERIFY2(receipt.prepare(), qPrintable(receipt.lastError()));
    // Rows before the first [section] are usage items, and 합계 must equal their running sum. Rows
    // in a section containing 타업장 are then added until 청구금액 is read. This excludes the payment
    // lines and the team section, so at the end both usage and billed must equal total.
    qint64 usage = 0;
    qint64 billed = 0;
    QString section;
    for (const QStringList &row : receipt.rows().rows) {
        const QString name = row.value(0);
        const qint64 amount = row.value(3).remove(u',').toLongLong();
        if (name.startsWith(u'['))
            section = name;
        else if (name == QStringLiteral("합계"))
            QCOMPARE(amount, usage);
        else if (name == QStringLiteral("청구금액"))
            billed = amount;
        else if (section.isEmpty())
            usage += amount;
        else if (billed == 0 && section.contains(QStringLiteral("타업장")))
            usage += amount;
    }
    QVERIFY2(billed == total && usage == total, qPrintable(linesOf(receipt).join(u'\n')));

    // Printed: the same figures on the PDFs, the summary receipt's lines adding up as well.
    const ReceiptRun run = PrintSettlementReceipts(kDay, QStringLiteral("손님301"),
                                                   QStringLiteral("1"), QStringLiteral("301"),
                                                   QStringLiteral("09:00"),
                                                   QStringLiteral("OUT코스"), true, true);
    QVERIFY2(run.ok(), qPrintable(run.error));
    QCOMPARE(formsOf(run), QStringList{"HAR032/고객용"});
    const QString summary = pdfText(run.printouts.first().file);
    // Matches "name : amount원", e.g. "카  트  피 : 20,000원" gives "카 트 피" after simplified() and
    // 20000. "인원 : 1명" does not match because it ends in 명.
    static const QRegularExpression line(QStringLiteral("([^:\\n]+?)\\s*:\\s*(-?[\\d,]+)원"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    qint64 summed = 0;
    qint64 paid = 0;
    QStringList names;
    for (auto it = line.globalMatch(summary); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(1).simplified();
        const qint64 amount = m.captured(2).remove(u',').toLongLong();
        // Lines before 결제금액 are the items and must add up to the total. The payment lines after it
        // are ignored.
        if (name == QStringLiteral("결제금액"))
            paid = amount;
        else if (paid == 0)
            summed += amount, names << name;
    }
    QVERIFY2(summed == total, qPrintable(summary));
    QCOMPARE(paid, total);
    // The card discount must appear as its own negative amount followed by 원.
    if (rent != 0)
        QVERIFY2(summary.contains(receiptAmount(rent) + QStringLiteral("원")), qPrintable(summary));
}

// Pay sequence 1 holds a four-character number, masked whole to "****". Sequence 2 holds an
// 11-character number, shown as its first 7 characters followed by "****", and is a cancellation.
void TestReceipts::cashReceipt_data()
{
    QTest::addColumn<QString>("paySeq");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("idNo");
    QTest::addColumn<QString>("kind");
    QTest::newRow("four characters") << "1" << "현금 승인 영수증" << "****" << "소득공제";
    QTest::newRow("telephone, cancelled")
        << "2" << "현금 승인 취소 영수증" << "0109876****" << "지출증빙";
}

void TestReceipts::cashReceipt()
{
    QFETCH(QString, paySeq);
    QFETCH(QString, title);
    QFETCH(QString, idNo);
    QFETCH(QString, kind);
    const ReceiptRun run = PrintCashReceipt(kDay, QStringLiteral("홍길동"), QStringLiteral("IN코스"),
                                            paySeq, QStringLiteral("1"), QStringLiteral("105"),
                                            QStringLiteral("07:12"));
    QVERIFY2(run.ok(), qPrintable(run.error));
    QCOMPARE(formsOf(run), QStringList{"HAP032/고객용"});
    const QString text = pdfText(run.printouts.first().file);
    QVERIFY2(text.contains(title), qPrintable(text));
    // pdftotext closes up the blanks between the caption's letters.
    QString compact = text;
    compact.remove(QLatin1Char(' '));
    QVERIFY2(compact.contains(QStringLiteral("식별번호:") + idNo + QLatin1Char('\n')),
             qPrintable(text));
    QVERIFY(text.contains(kind));
    // kDay, stored as 20241012, must print in yyyy-MM-dd form.
    QVERIFY(text.contains(QStringLiteral("2024-10-12")));
    QVERIFY(text.contains(QStringLiteral("현금영수증 관련 국세청 문의안내")));
    QVERIFY(text.contains(QStringLiteral("홍 대 표")));
}

// A blank pay sequence ends quietly, and a sequence with no cash receipt row fails with a message.
// In neither case is anything printed.
void TestReceipts::cashReceiptWithoutRow()
{
    // No payment sequence: nothing at all.
    ReceiptRun run = PrintCashReceipt(kDay, "홍길동", "IN코스", "  ", "1", "105", "07:12");
    QVERIFY(run.ok());
    QVERIFY(run.printouts.isEmpty());
    QVERIFY(MessageSeam::shown().isEmpty());
    // A payment without a cash receipt is not printed as an empty one.
    run = PrintCashReceipt(kDay, "홍길동", "IN코스", "9", "1", "105", "07:12");
    QVERIFY(!run.ok());
    QVERIFY(run.printouts.isEmpty());
    QVERIFY(MessageSeam::lastMessage().contains(QStringLiteral("현금영수증 승인내역이 없습니다.")));
}

// The date, company, merchant number, months, expiry, approval number, amount and card are passed
// directly, not read from the database. The amount 1234567 must print with separators, and the
// date 20241013 as given.
void TestReceipts::cancelVoucher()
{
    const ReceiptRun run = PrintCardCancelVoucher(QStringLiteral("20241013"),
                                                  QStringLiteral("신한카드"),
                                                  QStringLiteral("0011223344"), 3,
                                                  QStringLiteral("2812"),
                                                  QStringLiteral("30002222"), 1234567,
                                                  kCard2);
    QVERIFY2(run.ok(), qPrintable(run.error));
    QCOMPARE(formsOf(run), QStringList{"HAR110/고객용"});
    const QString text = pdfText(run.printouts.first().file);
    QVERIFY(text.contains(QStringLiteral("신용카드 취소전표")));
    QVERIFY(text.contains(QStringLiteral("20241013")));
    QVERIFY(text.contains(QStringLiteral("1,234,567")));
    QVERIFY(text.contains(kCard2.left(12) + "****"));
    QVERIFY(!showsLongCardNumber(text));
    QVERIFY(!text.contains(QStringLiteral("고객정보")));
    // The months stay empty on the cancellation.
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("할부기간 :\\s*\\n"))), qPrintable(text));
}

// 80 mm is 80 / 25.4 × 72 ≈ 226.77 pt and A4 is 595.276 pt. The test compares both after rounding,
// i.e. 227 and 595.
void TestReceipts::paperSizes_data()
{
    QTest::addColumn<QString>("paper");
    QTest::addColumn<double>("widthPt");
    QTest::newRow("80 mm roll") << "80mm" << 80 / 25.4 * 72;
    QTest::newRow("A4") << "A4" << 595.276;
}

void TestReceipts::paperSizes()
{
    QFETCH(QString, paper);
    QFETCH(double, widthPt);
    m_fx.setOutput(QStringLiteral("pdf"), paper);
    // The largest amounts still print whole on the narrow paper.
    m_fx.db().db().exec(QStringLiteral("UPDATE HA100MS SET ITEM_AMT = 1234567890, UNIT_AMT = "
                                       "987654321, ITEM_QTY = 1000 WHERE LOCKER_NO = '105' "
                                       "AND ITEM_SEQ = 1"));
    // The print runs between the two updates, and item 1 is restored before any check can return
    // early. The large amounts therefore never leak into later tests.
    const ReceiptRun run = PrintSettlementReceipts(kDay, QStringLiteral("홍길동"),
                                                   QStringLiteral("1"), QStringLiteral("105"),
                                                   QStringLiteral("07:12"),
                                                   QStringLiteral("IN코스"), false, false);
    m_fx.db().db().exec(QStringLiteral("UPDATE HA100MS SET ITEM_AMT = 150000, UNIT_AMT = 150000, "
                                       "ITEM_QTY = 1 WHERE LOCKER_NO = '105' AND ITEM_SEQ = 1"));
    QVERIFY2(run.ok(), qPrintable(run.error));
    const QString file = run.printouts.first().file;
    QCOMPARE(qRound(pdfPageSize(file).width()), qRound(widthPt));
    const QString text = pdfText(file);
    // The expected 합계 is 1,234,626,090 = 208,200 − 150,000 + 1,234,567,890.
    for (const char *amount : {"1,234,567,890", "987,654,321", "1,234,626,090"})
        QVERIFY2(text.contains(QString::fromLatin1(amount)), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("홍길동")));
}

void TestReceipts::printerFailureTold()
{
    // Sends output to a printer name that the print code cannot use; init() switches back to PDF
    // for the next test.
    m_fx.setOutput(QStringLiteral("printer"), QStringLiteral("80mm"),
                   QStringLiteral("없는프린터"));
    const ReceiptRun run = PrintSettlementReceipts(kDay, QStringLiteral("홍길동"),
                                                   QStringLiteral("1"), QStringLiteral("105"),
                                                   QStringLiteral("07:12"),
                                                   QStringLiteral("IN코스"), false, false);
    QVERIFY(!run.ok());
    QVERIFY(run.printouts.isEmpty());
    const QList<MessageSeam::Shown> shown = MessageSeam::shown();
    // The failure must be told exactly once, as an error message, with no printout left in the
    // run.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().kind, QStringLiteral("error"));
    QVERIFY(shown.first().message.startsWith(QStringLiteral("영수증을 출력하지 못했습니다.")));
}

// Three prints with identical arguments must give three different files that all still exist, so
// no print overwrote an earlier one.
void TestReceipts::reprintNeverOverwrites()
{
    QStringList files;
    for (int i = 0; i < 3; ++i) {
        const ReceiptRun run = PrintCardCancelVoucher(kDay, "신한카드", "0011223344", 0, "2812",
                                                      "30001111", 1000, kCard1);
        QVERIFY(run.ok());
        files << run.printouts.first().file;
    }
    files.removeDuplicates();
    QCOMPARE(files.size(), 3);
    for (const QString &f : files)
        QVERIFY(QFileInfo::exists(f));
}

void TestReceipts::teamSettlementList()
{
    // The parameter names are passed in the mixed case the report is given here. The condition and
    // sum labels are set by the test, not computed, before prepare() is expected to return 1.
    TfrmHAP038 report;
    report.setParam("sale_date", kDay);
    report.setParam("Locker_No", "105");
    report.setParam("locker_seq", "1");
    QVERIFY(report.open());
    report.setLabelText("qrlCondition", "영업일자 :  2024-10-12 토");
    report.setLabelText("qrlSum1", "196,200");
    report.setLabelText("qrlSum5", "251,200");
    QCOMPARE(report.prepare(), 1);
    QTemporaryDir dir;
    const QString file = dir.filePath("hap038.pdf");
    QVERIFY(report.exportPdf(file));
    const QString text = pdfText(file);
    QVERIFY(text.contains(QStringLiteral("팀 정산금액내역")));
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("105\\s+홍길동\\s+251,200"))));
    // "합  ?계" accepts the caption with one or two blanks between its letters.
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("합  ?계.*196,200.*251,200"))));
}

QTEST_MAIN(TestReceipts)
#include "tst_receipts.moc"
