/*
 * Qt Test cases for the settlement inquiry form, run against a schema-built test database with
 * message boxes captured by MessageSeam and reports written as PDF files into a temporary folder.
 * Each test gets a freshly seeded day and a newly shown form, and drives it through the search
 * helper, which fills the work date, locker and unit before pressing search. Locker marks in
 * HA090MS are read back through marks() to check what the inquiry takes and frees. A second
 * database connection stands in for another cashier, and a settlement form (TfrmHAI030) is opened
 * beside the inquiry to check that marks of the same cashier are kept. seedPayments adds payment,
 * card and cash-receipt rows on which the payment list and the reprint depend.
 */
#include "SettlementFixture.h"

#include "core/Globals.h"
#include "framework/controls/CodeCombo.h"
#include "framework/controls/MaskEdit.h"
#include "framework/grid/RealGrid.h"
#include "framework/report/ReportSettings.h"
#include "settlement/ChargeQuery.h"
#include "settlement/TfrmHAI030.h"
#include "settlement/TfrmHAS030.h"
#include "receipts/ViewerReports.h"
#include "support/PdfText.h"
#include "shell/MessageBoxes.h"
#include "shell/TfrmZZD000.h"
#include "support/TestDb.h"

#include <QCheckBox>
#include <QDir>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The settlement inquiry: the lookup without the fee settlement's parts, another cashier's mark
// as a warning only, its own marks taken and freed without touching the same cashier's fee
// settlement, the payments of the current row (cash receipts by their exact bill number) and
// the receipt reprint.

using fixture::kDay;

class TestTfrmHAS030 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void controls();
    void storedBillAndUnit();
    void otherCashierIsAWarning();
    void settlementMarksOutliveTheInquiry_data();
    void settlementMarksOutliveTheInquiry();
    void paymentList_data();
    void paymentList();
    void reprint_data();
    void reprint();
    void teamAmountsPreview();
    void usageReportOfTheUnit_data();
    void usageReportOfTheUnit();

private:
    // Sets the work date and locker, then runs the locker field's exit handler before the unit is
    // chosen. The unit is set last, so it is the value the combo holds when search is clicked.
    void search(TfrmHAI030 *form, const QString &locker, const QString &unit = "A");
    // Reads the marks as "locker:employee:program", sorted by locker and sequence and joined by
    // spaces. An empty table gives an empty string, and settlementMarksOutliveTheInquiry compares
    // against that.
    QString marks();
    void seedPayments();

    QTemporaryDir m_dir;
    // Owns the data module built on the test database target for the whole run.
    std::unique_ptr<TfrmZZD000> m_dm;
    // Second connection to the same target, used to place marks as a different cashier.
    std::unique_ptr<db::Database> m_other;
    // QPointer becomes null if the form is destroyed elsewhere, so deleting it in cleanup is then
    // a no-op.
    QPointer<TfrmHAS030> m_form;
};

void TestTfrmHAS030::initTestCase()
{
    // Message capture is started before any form exists, so that every message box in the run is
    // recorded by MessageSeam.
    MessageSeam::script();
    QVERIFY(m_dir.isValid());
    // Report output is sent to PDF inside the temporary directory. teamAmountsPreview looks for
    // its file in the "print" folder configured here.
    ReportSettings::setIniPath(m_dir.filePath(QStringLiteral("inquiry.ini")));
    QSettings ini(ReportSettings::iniPath(), QSettings::IniFormat);
    ini.setValue(QStringLiteral("Report/Output"), QStringLiteral("pdf"));
    ini.setValue(QStringLiteral("Report/PdfFolder"), m_dir.filePath(QStringLiteral("print")));
    ini.sync();
    // The current cashier is employee 1001; the expected marks below name this number.
    EmpNo = QStringLiteral("1001");
    LocalIp = QStringLiteral("10.0.0.1");
    // The setup connection only builds the schema and supplies the target. It is closed before the
    // data module and the second connection open on that target.
    db::Database setup(QStringLiteral("has030_setup"));
    QString error;
    QVERIFY2(TestDb::openWithSchema(setup, &error), qPrintable(error));
    const db::ConnectTarget target = TestDb::targetOf(setup);
    setup.close();
    m_dm = std::make_unique<TfrmZZD000>(target);
    QVERIFY(m_dm->ok());
    m_other = std::make_unique<db::Database>(QStringLiteral("has030_other"));
    m_other->setTarget(target);
    QVERIFY(m_other->open(&error));
}

void TestTfrmHAS030::cleanupTestCase()
{
    // The second connection is released first, then the data module. After that the global ini
    // path is cleared so no later code writes into the deleted temporary directory.
    m_other.reset();
    m_dm.reset();
    ReportSettings::setIniPath(QString());
    MessageSeam::stop();
}

void TestTfrmHAS030::init()
{
    // Every test starts from a freshly seeded day, with an empty message log.
    fixture::seedDay(dbsDB());
    MessageSeam::clear();
    m_form = new TfrmHAS030;
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
}

void TestTfrmHAS030::cleanup()
{
    delete m_form;
}

void TestTfrmHAS030::search(TfrmHAI030 *form, const QString &locker, const QString &unit)
{
    // The work date is filled before the locker, and the locker field's exit handler is called
    // directly because setText alone does not leave the field.
    form->mdtWorkDate->setText(kDay);
    form->edtLockerNo->setText(locker);
    form->edtExit(form->edtLockerNo);
    form->cboPayUnit->setValue(unit);
    form->bbtSearch->click();
}

QString TestTfrmHAS030::marks()
{
    db::Query q(dbsDB());
    // Ordering by locker and then sequence keeps the string stable, so tests can compare whole
    // strings.
    q.setSql(QStringLiteral("SELECT LOCKER_NO, U_EMP_NO, PROGRAM_ID FROM HA090MS "
                            "ORDER BY LOCKER_NO, LOCKER_SEQ"));
    q.open();
    QStringList out;
    while (q.next())
        out << q.value(0) + u':' + q.value(1) + u':' + q.value(2);
    return out.join(u' ');
}

void TestTfrmHAS030::controls()
{
    QCOMPARE(m_form->windowTitle(), QStringLiteral("요금정산조회 및 에러수정"));
    QCOMPARE(m_form->programId(), QStringLiteral("HAS030"));
    // Column 29 is the last of the 30 grid columns.
    QCOMPARE(m_form->rgrGrid->columnCount(), 30);
    QCOMPARE(m_form->rgrGrid->fieldName(29), QStringLiteral("GOLF_VIRTUALENTR_FEE"));
    QCOMPARE(m_form->RealGrid1->columnCount(), 7);
    QCOMPARE(m_form->RealGrid1->columnTitle(4), QStringLiteral("결제금액"));
    // None of these widgets may exist on the inquiry, since it has none of the fee settlement's
    // parts.
    for (const char *absent : {"rgrGrid_In", "rgrGrid_Out", "chkArray", "edt_Remaks"})
        QVERIFY2(!m_form->findChild<QWidget *>(QLatin1String(absent)), absent);
    search(m_form, QStringLiteral("101"));
    QVERIFY(!m_form->isSearchMode());
    // After a search, the settlement actions stay hidden on the inquiry while the bill reprint
    // stays enabled.
    for (QPushButton *b : {m_form->bbtHapsan, m_form->bbt1aN, m_form->bbtPayCancel,
                           m_form->bbtIpgum})
        QVERIFY2(!b->isVisible(), qPrintable(b->objectName()));
    QVERIFY(m_form->bbtBillPrint->isEnabled());
    QCOMPARE(m_form->rgrGrid->footerText(0), QStringLiteral("Sum"));
}

void TestTfrmHAS030::storedBillAndUnit()
{
    // Locker 501 is searched with unit C, but the combo ends up on B. The unit stored with the
    // bill replaces the one requested, and the result shows two rows whose first total is 180000.
    search(m_form, QStringLiteral("501"), QStringLiteral("C"));
    QCOMPARE(m_form->cboPayUnit->value(), QStringLiteral("B"));
    QCOMPARE(m_form->rgrGrid->rowCount(), 2);
    QCOMPARE(m_form->rgrGrid->cell(0, settlement::col::PayTot), QStringLiteral("180000"));
}

void TestTfrmHAS030::otherCashierIsAWarning()
{
    // Locker 101 is marked by employee 2002 from another address under program HAI030, on the
    // other connection.
    settlement::callMarks(*m_other, kDay, {{QStringLiteral("101"), QStringLiteral("1")}},
                          QStringLiteral("1"), QStringLiteral("2002"), QStringLiteral("10.0.0.9"),
                          QStringLiteral("HAI030"));
    search(m_form, QStringLiteral("101"));
    // There is exactly one message, of kind error, yet the search still completes.
    QCOMPARE(MessageSeam::shown().size(), 1);
    QCOMPARE(MessageSeam::shown().first().kind, QStringLiteral("error"));
    QCOMPARE(MessageSeam::lastMessage(),
             QStringLiteral("101번 락카가 현재 정산중입니다.\r확인하시기 바랍니다."));
    // The unit is shown; the other cashier keeps 101, the inquiry marks the rest.
    QVERIFY(!m_form->isSearchMode());
    QCOMPARE(m_form->rgrGrid->rowCount(), 3);
    QCOMPARE(marks(), QStringLiteral("101:2002:HAI030 102:1001:HAS030 103:1001:HAS030"));
    m_form->bbtCancel->click();
    QCOMPARE(marks(), QStringLiteral("101:2002:HAI030"));
}

// The inquiry is left in one of three ways: its cancel button, its close button, or closing the
// window itself.
void TestTfrmHAS030::settlementMarksOutliveTheInquiry_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("cancel") << "cancel";
    QTest::newRow("close button") << "close";
    QTest::newRow("tab closed") << "tab";
}

void TestTfrmHAS030::settlementMarksOutliveTheInquiry()
{
    QFETCH(QString, how);
    // The cashier settles the team of 101 and looks at the payer group of 101 meanwhile.
    QPointer<TfrmHAI030> settlement = new TfrmHAI030;
    settlement->show();
    search(settlement, QStringLiteral("101"));
    const QString held = QStringLiteral("101:1001:HAI030 102:1001:HAI030 103:1001:HAI030");
    QCOMPARE(marks(), held);
    search(m_form, QStringLiteral("101"), QStringLiteral("B"));
    QVERIFY2(MessageSeam::shown().isEmpty(), qPrintable(MessageSeam::lastMessage()));
    // The inquiry takes only locker 100 for unit B, and shows no message, because lockers 101 to
    // 103 are held by the same cashier's settlement.
    QCOMPARE(marks(), QStringLiteral("100:1001:HAS030 ") + held);
    if (how == QLatin1String("cancel"))
        m_form->bbtCancel->click();
    else if (how == QLatin1String("close"))
        m_form->bbtClose->click();
    else
        m_form->close();
    // The inquiry's own mark goes, the settlement's stay.
    QCOMPARE(marks(), held);
    settlement->bbtCancel->click();
    // Cancelling the settlement frees its three marks, which leaves the table empty.
    QCOMPARE(marks(), QString());
    // The settlement form was created without an owner, so the test deletes it itself.
    delete settlement;
}

void TestTfrmHAS030::seedPayments()
{
    db::Database &db = dbsDB();
    // Binds :D to the fixture's day in every insert below.
    const QHash<QString, QString> day{{QStringLiteral("D"), kDay}};
    // Bill 101/1 ("1011D"): cash, card, credit. Bill 101/10 ("10110D") shares the first four
    // characters of the key and must never show on 101/1's lines.
    db.exec(QStringLiteral(
                "INSERT INTO IA020MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, PAY_SEQ, PAY_CODE, "
                "SALE_AMT) VALUES "
                "(:D, '2001', '01', '1011D', 1, '110', 50000), "
                "(:D, '2001', '01', '1011D', 2, '120', 120000), "
                "(:D, '2001', '01', '1011D', 3, '170', 50000), "
                "(:D, '2001', '01', '10110D', 1, '110', 9000)"),
            day);
    // Bill 101/1 also took two payments by the club's prepaid card, one recoded by the
    // closing; the team of 501 paid on 501's bill for 502 as well.
    db.exec(QStringLiteral(
                "INSERT INTO IA020MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, PAY_SEQ, PAY_CODE, "
                "SALE_AMT, REMARKS) VALUES "
                "(:D, '2001', '01', '1011D', 4, '170', 40000, '1642751234567890'), "
                "(:D, '2001', '01', '1011D', 5, '110', 7000, '1642750000001111'), "
                "(:D, '2001', '01', '5011D', 1, '110', 180000, '')"),
            day);
    // Sets the prepaid card number prefix. The two payments whose REMARKS begin with it are
    // expected as prepaid card lines, even the one stored under pay code 110.
    db.exec(QStringLiteral("UPDATE GOLF_SETTING SET SETTING_VALUE = '164275' "
                           "WHERE SETTING_KEY = 'SUNBUL_CARD_PREFIX'"));
    // Card approval for pay sequence 2 of bill 1011D, which matches the 120000 card payment.
    db.exec(QStringLiteral(
                "INSERT INTO IA030MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, PAY_SEQ, SALE_YN, "
                "AGREE_YN, SALE_AMT, CARD_NO, VALID_THRU, HALBU_MONTH, AGREE_NO, "
                "CARD_COMPANY_NAME, CARD_JOIN_NO, NORMAL_AGREE_YN) VALUES "
                "(:D, '2001', '01', '1011D', 2, 'Y', 'Y', 120000, '9410123456781234', '2812', "
                "'00', 'C7001', '테스트카드', '77001', 'Y')"),
            day);
    // Cash receipts are keyed by the bill number without the trailing letter. Rows under "1011"
    // must match exactly, so the "10110" row (9000, Z900) never reaches bill 1011D.
    db.exec(QStringLiteral(
                "INSERT INTO IA035MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, PAY_SEQ, SALE_YN, "
                "AGREE_YN, INDIVIDUAL_YN, CARD_NO, AGREE_AMT, AGREE_NO) VALUES "
                "(:D, '2001', '01', '1011', 1, 'Y', 'Y', 'Y', '01012345678', 30000, 'R100'), "
                "(:D, '2001', '01', '1011', 2, 'Y', 'Y', 'Y', '01012345678', 20000, 'R200'), "
                "(:D, '2001', '01', '1011', 3, 'Y', 'N', 'Y', '01012345678', -20000, 'R200'), "
                "(:D, '2001', '01', '10110', 1, 'Y', 'Y', 'Y', '01099998888', 9000, 'Z900')"),
            day);
}

void TestTfrmHAS030::paymentList_data()
{
    QTest::addColumn<QString>("searched");
    QTest::addColumn<QString>("locker");
    QTest::addColumn<QString>("bill");       // the bill the payments are of
    // Each row is four fields joined by "|": payment kind, amount, masked card number and approval
    // number.
    QTest::addColumn<QStringList>("rows");   // kind|amount|card|approval
    // Credit on account carries no cash receipt; a prepaid card's line is told from it, before
    // and after the closing's recoding, with its number masked.
    QTest::newRow("cash, card, credit and prepaid card of 101")
        << "101" << "101" << "1011D"
        << QStringList{"현금|50000||R100", "신용카드|120000|9410-12**-****-1234|C7001",
                       "외상|50000||", "선불카드|40000|1642-75**-****-7890|R100",
                       "선불카드|7000|1642-75**-****-1111|R100"};
    // Locker 102 has no payments, so the list stays empty and no bill is checked.
    QTest::newRow("a row without payments") << "101" << "102" << "" << QStringList{};
    QTest::newRow("502 merged into 501: the payer's payments")
        << "501" << "502" << "5011D" << QStringList{"현금|180000||"};
    QTest::newRow("the payer itself") << "501" << "501" << "5011D" << QStringList{"현금|180000||"};
}

void TestTfrmHAS030::paymentList()
{
    QFETCH(QString, searched);
    QFETCH(QString, locker);
    QFETCH(QString, bill);
    QFETCH(QStringList, rows);
    seedPayments();
    search(m_form, searched, QStringLiteral("A"));
    TRealGrid *grid = m_form->rgrGrid;
    int row = -1;
    // If several rows match, the last one is used.
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (grid->cell(r, 0) == locker)
            row = r;
    }
    // At least two rows are required, because the list is refreshed only when the current row
    // changes.
    QVERIFY2(row >= 0 && grid->rowCount() > 1, qPrintable(locker));
    // The row change refills the list.
    grid->setCurrentRow(row == 0 ? 1 : 0);
    grid->setCurrentRow(row);
    QStringList shown;
    TRealGrid *g = m_form->RealGrid1;
    for (int r = 0; r < g->rowCount(); ++r) {
        // Every listed payment must carry the searched day, the expected shop code and the
        // expected bill number.
        QCOMPARE(g->cell(r, 0), kDay);
        QCOMPARE(g->cell(r, 1), QStringLiteral("2001"));
        QCOMPARE(g->cell(r, 2), bill);
        shown << QStringList{g->cell(r, 3), g->cell(r, 4), g->cell(r, 5), g->cell(r, 6)}.join(u'|');
    }
    // Card numbers are shown masked by the server: never whole; compare all but their form.
    auto unmasked = [](const QString &line) -> QString {
        // A non-empty card field is replaced by "*", so "a|1|x|y" becomes "a|1|*|y". A line with
        // an empty card field is returned unchanged.
        return line.section(u'|', 2, 2).isEmpty()
                   ? line
                   : line.section(u'|', 0, 1) + QStringLiteral("|*|") + line.section(u'|', 3);
    };
    for (QString &line : shown) {
        // No full card number from seedPayments may appear anywhere on a shown line.
        for (const char *digits : {"9410123456781234", "1642751234567890", "1642750000001111"})
            QVERIFY2(!line.contains(QLatin1String(digits)), qPrintable(line));
        line = unmasked(line);
    }
    // Expected rows are normalized the same way, so only the presence of a card number is
    // compared, not its masked form.
    for (QString &line : rows)
        line = unmasked(line);
    QCOMPARE(shown, rows);
}

void TestTfrmHAS030::reprint_data()
{
    QTest::addColumn<bool>("withCard");
    QTest::addColumn<QStringList>("printouts");
    // A card approval adds an HAR033 printout ahead of HAR032. Without approvals, only HAR032 is
    // printed.
    QTest::newRow("with a card approval") << true
                                          << QStringList{"HAR033 고객용", "HAR032 고객용"};
    QTest::newRow("without card approvals") << false << QStringList{"HAR032 고객용"};
}

void TestTfrmHAS030::reprint()
{
    QFETCH(bool, withCard);
    QFETCH(QStringList, printouts);
    // The no-card case uses only the day seeded in init.
    if (withCard)
        seedPayments();
    search(m_form, QStringLiteral("101"));
    m_form->rgrGrid->setCurrentRow(0);
    m_form->bbtBillPrint->click();
    // The reprint must finish without any message box.
    QVERIFY2(MessageSeam::shown().isEmpty(), qPrintable(MessageSeam::lastMessage()));
    QCOMPARE(m_form->lastPrintouts(), printouts);
    // Every file the form reports as printed must exist on disk.
    for (const QString &file : m_form->lastPrintFiles())
        QVERIFY2(QFileInfo::exists(file), qPrintable(file));
}

void TestTfrmHAS030::teamAmountsPreview()
{
    search(m_form, QStringLiteral("101"));
    QDir print(m_dir.filePath(QStringLiteral("print")));
    // PDFs already in the folder are noted first, so that exactly one new file can be found after
    // the preview.
    const QStringList before = print.entryList({QStringLiteral("*.pdf")});
    m_form->sbtviewprint->click();
    // The team preview fits on one page.
    QCOMPARE(m_form->lastPreviewPages(), 1);
    QStringList files = print.entryList({QStringLiteral("*.pdf")});
    for (const QString &f : before)
        files.removeAll(f);
    QCOMPARE(files.size(), 1);
    const QString text = pdfText(print.filePath(files.first()));
    QVERIFY2(text.contains(QStringLiteral("2026-12-14")), qPrintable(text));
    // The settled amounts of the list: entry 305,000 ... total 421,000.
    QVERIFY2(text.contains(QStringLiteral("305,000")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("421,000")), qPrintable(text));
}

void TestTfrmHAS030::usageReportOfTheUnit_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("file");
    // Each unit opens its own viewer: A with TfrmHAR035, B with TfrmHAR036 and C with TfrmHAR037.
    QTest::newRow("team") << "A" << TfrmHAR035::file();
    QTest::newRow("payer group") << "B" << TfrmHAR036::file();
    QTest::newRow("group") << "C" << TfrmHAR037::file();
}

void TestTfrmHAS030::usageReportOfTheUnit()
{
    QFETCH(QString, unit);
    QFETCH(QString, file);
    search(m_form, QStringLiteral("103"), unit);
    QVERIFY(!m_form->isSearchMode());
    m_form->sbtBillPrint->click();
    TfrmReportViewer *viewer = nullptr;
    if (unit == QLatin1String("A"))
        viewer = viewerInstance<TfrmHAR035>();
    else if (unit == QLatin1String("B"))
        viewer = viewerInstance<TfrmHAR036>();
    else
        viewer = viewerInstance<TfrmHAR037>();
    QVERIFY(viewer);
    QCOMPARE(viewer->reportFile(), file);
    // The expected parameter string carries the work day in compact form and the searched locker
    // 103, whatever the unit.
    QCOMPARE(viewer->ParamText, QStringLiteral("/rp [20261214] [103] [1]"));
    QVERIFY(viewer->isVisible());
    // The viewer is deleted here so that the next data row starts without it.
    delete viewer;
}

QTEST_MAIN(TestTfrmHAS030)
#include "tst_tfrmhas030.moc"
