// The cash-receipt dialog TfrmHZH180 against the card-terminal stand-in: its layout and text
// rules, the figures it shows, bad input that sends nothing to the network, an issue and a
// cancellation with the rows they leave, a failed write after an issue (cancelled at the
// network) and after a cancellation (written again; the cashier decides on a new receipt),
// another cashier issuing for the same bill, and a prepaid top-up.

#include "../cardgateway/StandInFixture.h"
#include "../common/CommonTestDb.h"

#include "cardgateway/CardGateway.h"
#include "cardgateway/CardJournal.h"
#include "core/Globals.h"
#include "core/Procedures.h"
#include "framework/FormHelpers.h"
#include "framework/controls/CodeCombo.h"
#include "framework/controls/NumEdit.h"
#include "framework/grid/RealGrid.h"
#include "framework/report/ReportSettings.h"
#include "payments/TfrmHZH180.h"
#include "server/Server.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <functional>
#include <memory>

namespace {

// The one bill every test works on: cash() files payments under kDay, kLocker and kSeq, open()
// hands all four and kBill to the dialog, and rows() and issued() read receipts back by kBill, so
// init() must clear the tables for each run to start empty.
const QString kDay = QStringLiteral("20261214");
const QString kLocker = QStringLiteral("101");
const QString kSeq = QStringLiteral("1");
const QString kBill = QStringLiteral("1011");
// kPhone has 11 digits. identProblem accepts it for a person but refuses it for a business, which
// needs 10.
const QString kPhone = QStringLiteral("01012345678");

// The dialog with its write seam open: a test may fail writes or act before one.
class CashReceiptUnderTest : public TfrmHZH180
{
public:
    // Counted down once per failing write, so a value of 2 fails two tries and lets the third
    // reach the real write.
    int failWrites = 0;                 // the next writes that fail
    // Counts every try, failed ones included; writeFailureAfterCancellation compares it with the
    // dialog's retry limit.
    int writes = 0;                     // writes tried
    // Runs before the failure check, so it fires on failing tries too.
    // secondCashierIssuedMeanwhile uses it to put another receipt into the database after the
    // network has approved this one but before its row is written.
    std::function<void()> beforeWrite;  // runs before each write

protected:
    // Counts the try, runs the hook, then either throws db::DbError while failures remain or
    // passes the inputs to the dialog's own write and returns its result.
    QString writeReceipt(const QHash<QString, QString> &inputs) override
    {
        ++writes;
        if (beforeWrite)
            beforeWrite();
        if (failWrites > 0) {
            --failWrites;
            // The first error box shows this text after the dialog's generic prefix, as
            // writeFailureAfterIssueCancelsIt checks.
            throw db::DbError(QStringLiteral("디스크 공간이 부족합니다"));
        }
        return TfrmHZH180::writeReceipt(inputs);
    }
};

// Returns the messages the dialog raised through MessageSeam that have the given kind ("error",
// "info", "confirm"), in the order shown. init() clears the record, so each run sees only its own
// messages.
QStringList shown(const QString &kind)
{
    QStringList out;
    for (const MessageSeam::Shown &s : MessageSeam::shown()) {
        if (s.kind == kind)
            out << s.message;
    }
    return out;
}

} // namespace

// Each slot with a _data twin runs once per row of that table, and init() and cleanup() wrap every
// run, so each row starts from empty tables and a fresh program folder.
class TestTfrmHZH180 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void layout();
    void identText_data();
    void identText();
    void identProblem_data();
    void identProblem();
    void cashVat_data();
    void cashVat();
    void amountsOnShow_data();
    void amountsOnShow();
    void badInputSendsNothing_data();
    void badInputSendsNothing();
    void issueThenCancel();
    void partialIssueLeavesTheRest();
    void writeFailureAfterIssueCancelsIt();
    void writeFailureAfterCancellation_data();
    void writeFailureAfterCancellation();
    void secondCashierIssuedMeanwhile_data();
    void secondCashierIssuedMeanwhile();
    void prepaidTopUpStoredMasked();
    void keysInTheIssueTab();
    void reprint();

private:
    // Rewrites the terminal's ini with the approval time and state file, then any extra pairs
    // appended after them.
    void terminalSettings(const QList<QPair<QString, QVariant>> &extra = {});
    // Adds one payment row to the bill. seqNo keeps two payments of the same bill apart, and
    // remarks carries a prepaid card number when the payment was made by one.
    void cash(qint64 amount, int seqNo = 1, const QString &remarks = {});
    // Shows the dialog on the bill (the cancellation tab when asked).
    void open(TfrmHZH180 &dialog, bool cancelTab = false, const QString &mode = {});
    // The gateway leaves one journal entry per request in this run's program folder, so 0 proves
    // nothing reached the network.
    int requests() const { return int(CardJournal(m_folder).entries().size()); }
    // "AGREE_YN|AGREE_AMT|CARD_NO" per row of the bill.
    QStringList rows();
    // Finds the button by object name; a missing one fails the test with that name.
    void click(TfrmHZH180 &dialog, const QString &button);
    // Total receipt amount on the bill, negative cancellation rows included.
    qint64 issued();

    // m_terminalDir lives for the whole run and holds the terminal ini, its state file, the
    // receipt ini and the print folder. m_program is replaced for every test.
    CommonTestDb m_db;
    QTemporaryDir m_terminalDir;
    QString m_terminalIni;
    QString m_stateFile;
    std::unique_ptr<standin::Terminal> m_terminal;
    std::unique_ptr<QTemporaryDir> m_program;
    QString m_folder;
};

// The terminal's ini is written before the terminal is built on that path, and the run stops at
// once if it does not start.
void TestTfrmHZH180::initTestCase()
{
    COMMON_DB_INIT(m_db);
    QVERIFY(m_terminalDir.isValid());
    m_terminalIni = m_terminalDir.filePath(QStringLiteral("KSCAT.ini"));
    m_stateFile = m_terminalDir.filePath(QStringLiteral("state"));
    terminalSettings();
    m_terminal = std::make_unique<standin::Terminal>(m_terminalIni);
    QVERIFY2(m_terminal->start(), "the terminal stand-in did not start");
    // Receipts are printed to PDF files in the print folder. This lets issueThenCancel check that
    // the printout file exists on disk.
    ReportSettings::setIniPath(m_terminalDir.filePath(QStringLiteral("receipt.ini")));
    QSettings ini(ReportSettings::iniPath(), QSettings::IniFormat);
    ini.setValue(QStringLiteral("Receipt/Output"), QStringLiteral("pdf"));
    ini.setValue(QStringLiteral("Receipt/Paper"), QStringLiteral("80mm"));
    ini.setValue(QStringLiteral("Receipt/PdfFolder"),
                 m_terminalDir.filePath(QStringLiteral("print")));
    ini.sync();
    // Globals the dialog reads. EmpNo is the value prepaidTopUpStoredMasked expects in
    // PREPAID_TOPUP.U_EMP_NO.
    EmpNo = QStringLiteral("1001");
    LocalIp = QStringLiteral("10.0.0.5");
    CardTerminalId = QStringLiteral("ABC");
    SignPadPort = 0;
}

void TestTfrmHZH180::cleanupTestCase()
{
    // The terminal is stopped before the database and the settings path are torn down.
    m_terminal.reset();
    ReportSettings::setIniPath(QString());
    m_db.destroy();
    MessageSeam::stop();
}

void TestTfrmHZH180::terminalSettings(const QList<QPair<QString, QVariant>> &extra)
{
    QList<QPair<QString, QVariant>> values{
        {QStringLiteral("ApprovalDateTime"), QStringLiteral("20261214140510")},
        {QStringLiteral("StateFile"), m_stateFile},
    };
    values += extra;
    standin::writeSettings(m_terminalIni, values);
}

// Empties every table a test writes to, including the number counter, so approval numbers and rows
// never carry over between runs.
void TestTfrmHZH180::init()
{
    m_db.clear({QStringLiteral("IA035MS"), QStringLiteral("HA040MS"), QStringLiteral("HA050MS"),
                QStringLiteral("PREPAID_TOPUP"), QStringLiteral("NUMBER_COUNTER")});
    // Replacing the pointer deletes the previous program folder with its journal, so requests()
    // and CardJournal see this run's entries only.
    m_program = std::make_unique<QTemporaryDir>();
    m_folder = m_program->path() + QLatin1Char('/');
    // The client module is copied under the name CardGateway expects. The folder becomes both the
    // working directory and AppFolder, where the gateway loads the module and keeps its journal.
    QVERIFY(standin::copyFile(standin::modulePath(), m_folder + CardGateway::clientModule()));
    QVERIFY(QDir::setCurrent(m_folder));
    AppFolder = m_folder;
    // Writing the defaults again drops any extra settings a previous run added.
    terminalSettings();
    MessageSeam::clear();
}

void TestTfrmHZH180::cleanup()
{
    // Leaves the program folder so it is not the working directory when the next init() deletes
    // it. Then it checks that the terminal survived the test.
    QDir::setCurrent(QDir::tempPath());
    QVERIFY(m_terminal->running());
}

void TestTfrmHZH180::cash(qint64 amount, int seqNo, const QString &remarks)
{
    // Each call adds one payment row under the bill's date, locker and locker sequence. Two calls
    // need different seqNo values.
    m_db.insert(QStringLiteral("HA050MS"),
                {{"SALE_DATE", kDay}, {"LOCKER_NO", kLocker}, {"LOCKER_SEQ", kSeq},
                 {"SEQ_NO", QString::number(seqNo)}, {"PAY_CODE", "110"},
                 {"PAY_AMT", QString::number(amount)}, {"REMARKS", remarks}});
}

void TestTfrmHZH180::open(TfrmHZH180 &dialog, bool cancelTab, const QString &mode)
{
    // Every field is set before show(), because the figures amountsOnShow checks right after
    // open() are already in place by then.
    dialog.SaleDate = kDay;
    dialog.LockerNo = kLocker;
    dialog.LockerSeq = kSeq;
    dialog.BillNo = kBill;
    dialog.ComeName = QStringLiteral("홍길동");
    dialog.ComeCourse = QStringLiteral("IN");
    dialog.ComeTime = QStringLiteral("0712");
    dialog.Mode = mode;
    // The cancellation tab is chosen before show(), so the dialog opens on it.
    if (cancelTab)
        dialog.PageControl->setCurrentWidget(dialog.tbs_Agree_Cancel);
    dialog.show();
    // Waits until the window is exposed, so later clicks and key presses reach a visible widget.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
}

QStringList TestTfrmHZH180::rows()
{
    QStringList out;
    db::Query q(m_db.db());
    // Ordered by PAY_SEQ, so an issue comes before the cancellation that follows it.
    q.setSql(QStringLiteral("SELECT AGREE_YN, AGREE_AMT, CARD_NO FROM IA035MS "
                            "WHERE BILL_NO = :BILL ORDER BY PAY_SEQ"));
    q.bind(QStringLiteral("BILL"), kBill);
    q.open();
    while (q.next())
        out << QStringList{q.value(0), q.value(1), q.value(2)}.join(QLatin1Char('|'));
    return out;
}

qint64 TestTfrmHZH180::issued()
{
    // The cancellation row has a negative amount and is still summed. After issueThenCancel,
    // 20,000 + (−20,000) gives 0.
    return m_db.db()
        .scalar(QStringLiteral("SELECT COALESCE(SUM(AGREE_AMT), 0) FROM IA035MS "
                               "WHERE BILL_NO = :B AND SALE_YN = 'Y'"),
                {{QStringLiteral("B"), kBill}})
        .toLongLong();
}

void TestTfrmHZH180::click(TfrmHZH180 &dialog, const QString &button)
{
    auto b = dialog.findChild<QPushButton *>(button);
    QVERIFY2(b, qPrintable(button));
    QTest::mouseClick(b, Qt::LeftButton);
}

void TestTfrmHZH180::layout()
{
    // Built without open(), so only the static layout is checked here.
    TfrmHZH180 dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("현금영수증"));
    QCOMPARE(dialog.programId(), QStringLiteral("HZH180"));
    auto pages = dialog.findChild<QTabWidget *>(QStringLiteral("PageControl"));
    QVERIFY(pages);
    QCOMPARE(pages->tabText(0), QStringLiteral("현금 영수증 승인(F5)"));
    QCOMPARE(pages->tabText(1), QStringLiteral("현금 영수증 승인취소(F6)"));
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("tbs_Agree_Ok"));
    // Both tabs have a person/business combo. Each lists two entries with trailing blanks and
    // starts on index 1.
    for (const char *name : {"cboIndividual", "cboCIndividual"}) {
        auto combo = dialog.findChild<TCodeCombo *>(QLatin1String(name));
        QVERIFY(combo);
        QCOMPARE(combo->displayList(), (QStringList{"사업자 ", "개인 "}));
        QCOMPARE(combo->currentIndex(), 1);
    }
    // The number edits ask for Latin digits from the input method, so a reader or keypad types
    // plain numbers.
    for (const char *name : {"AG_TwoTrack", "AGC_TwoTrack"}) {
        auto edit = dialog.findChild<QLineEdit *>(QLatin1String(name));
        QVERIFY(edit);
        QVERIFY(edit->inputMethodHints().testFlag(Qt::ImhLatinOnly));
        QVERIFY(edit->inputMethodHints().testFlag(Qt::ImhPreferNumbers));
    }
    // These widgets stay hidden until a prepaid top-up or a waiting cancellation needs them.
    for (const char *name : {"AG_TwoTrack_Ora", "AGC_TwoTrack_Ora", "edtSunbulAmt",
                             "edtSunbulCardNo", "panCancelWait"})
        QVERIFY2(dialog.findChild<QWidget *>(QLatin1String(name))->isHidden(), name);
    QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("bbt_Agree_OK"))->text(),
             QStringLiteral(" 현금영수증 승인"));
    QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("bbt_Agree_Cancel"))->text(),
             QStringLiteral(" 현금영수증 승인취소"));
    QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("sbtBillPrint"))->text(),
             QStringLiteral("영수증 재발행"));
    TRealGrid *grid = dialog.findChild<TRealGrid *>(QStringLiteral("rgrSummary"));
    QVERIFY(grid);
    QStringList titles;
    for (int c : grid->visibleColumns())
        titles << grid->columnTitle(c);
    QCOMPARE(titles, (QStringList{"금액", "신 상 정 보", "승인일자", "발행구분"}));
    // The grid has 12 columns; only the four titled above are visible.
    QCOMPARE(grid->columnCount(), 12);

    // Ticking the prepaid box shows its inputs; unticking hides and clears them.
    open(dialog);
    auto box = dialog.findChild<QCheckBox *>(QStringLiteral("chk_SunbulChk"));
    box->setChecked(true);
    QVERIFY(dialog.edtSunbulAmt->isVisible() && dialog.edtSunbulCardNo->isVisible());
    // A 50,000 top-up makes 45,000 issuable, 90% of it.
    dialog.edtSunbulAmt->setValue(50000);
    QCOMPARE(dialog.AG_CASH_AMT->value(), qint64(45000));
    dialog.edtSunbulCardNo->setText(QStringLiteral("1642751234567890"));
    // Unticking hides the inputs and also resets the amount and the card number, so a stale top-up
    // cannot be sent later.
    box->setChecked(false);
    QVERIFY(dialog.edtSunbulAmt->isHidden());
    QCOMPARE(dialog.edtSunbulAmt->value(), qint64(0));
    QCOMPARE(dialog.edtSunbulCardNo->text(), QString());
}

void TestTfrmHZH180::identText_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("ident");
    // The reader's '*' start mark and '+' end mark are stripped and blanks trimmed. Anything after
    // '+' goes (01012345678+99 gives 01012345678), but a value holding '=' is kept exactly as
    // read.
    QTest::newRow("framed by a reader") << "*01012345678+" << "01012345678";
    QTest::newRow("blanks around") << "  0100001234 " << "0100001234";
    QTest::newRow("start mark only") << "*8001011234567" << "8001011234567";
    QTest::newRow("end mark only") << "01012345678+99" << "01012345678";
    QTest::newRow("track data kept whole")
        << "*9410123456789012=2512+" << "*9410123456789012=2512+";
}

void TestTfrmHZH180::identText()
{
    QFETCH(QString, input);
    QFETCH(QString, ident);
    QCOMPARE(TfrmHZH180::IdentText(input), ident);
}

void TestTfrmHZH180::identProblem_data()
{
    QTest::addColumn<QString>("ident");
    QTest::addColumn<bool>("business");
    QTest::addColumn<QString>("problem");   // a part of the message, "" when accepted
    // The accepted lengths are 10, 11, 13 and 16 digits, plus track data with '='. Lengths of 7,
    // 12 and 20 digits are refused, and a business takes only the 10-digit form.
    QTest::newRow("mobile") << kPhone << false << "";
    QTest::newRow("the club's default number") << "0100001234" << false << "";
    QTest::newRow("registration number") << "8001011234567" << false << "";
    QTest::newRow("cash-receipt card") << "9410123456789012" << false << "";
    QTest::newRow("business number") << "1234567890" << true << "";
    QTest::newRow("card track data") << "9410123456789012=2512" << false << "";
    QTest::newRow("empty") << "" << false << "입력해주세요";
    QTest::newRow("letter among digits") << "0101234567O" << false << "숫자만";
    QTest::newRow("dashes") << "010-1234-5678" << false << "숫자만";
    QTest::newRow("too short") << "0101234" << false << "자릿수";
    QTest::newRow("twelve digits") << "010123456789" << false << "자릿수";
    QTest::newRow("too long") << "94101234567890123456" << false << "자릿수";
    QTest::newRow("mobile for a business") << kPhone << true << "사업자등록번호 10자리";
    QTest::newRow("track data with letters") << "94101234X6789012=2512" << false << "다시 읽혀";
}

void TestTfrmHZH180::identProblem()
{
    QFETCH(QString, ident);
    QFETCH(bool, business);
    QFETCH(QString, problem);
    // An empty return means the number is accepted; otherwise the message must contain the row's
    // text.
    const QString got = TfrmHZH180::IdentProblem(ident, business);
    if (problem.isEmpty())
        QCOMPARE(got, QString());
    else
        QVERIFY2(got.contains(problem), qPrintable(got));
}

void TestTfrmHZH180::cashVat_data()
{
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<qint64>("vat");
    // The rows fit amount / 11 rounded up: 11,000 gives 1,000, 10,000 / 11 = 909.09 gives 910, and
    // 1 won gives 1.
    QTest::newRow("11,000") << qint64(11000) << qint64(1000);
    QTest::newRow("10,000") << qint64(10000) << qint64(910);
    QTest::newRow("1 won") << qint64(1) << qint64(1);
    QTest::newRow("33,000") << qint64(33000) << qint64(3000);
}

void TestTfrmHZH180::cashVat()
{
    QFETCH(qint64, amount);
    QFETCH(qint64, vat);
    QCOMPARE(TfrmHZH180::CashVat(amount), vat);
}

void TestTfrmHZH180::amountsOnShow_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("sunbulCard");
    QTest::addColumn<QString>("sunbulAmt");
    QTest::addColumn<qint64>("issuedBefore");
    QTest::addColumn<qint64>("issueAmount");
    QTest::addColumn<qint64>("cancelAmount");
    // The bill: 33,000 cash and 20,000 by a prepaid card (90% of it may carry a receipt).
    QTest::newRow("nothing issued: 33,000 + 18,000") << "" << "" << "" << qint64(0)
                                                     << qint64(51000) << qint64(0);
    // 51,000 issuable less 20,000 already issued leaves 31,000, and the cancellation side offers
    // the 20,000.
    QTest::newRow("20,000 issued before") << "" << "" << "" << qint64(20000) << qint64(31000)
                                          << qint64(20000);
    // Mode R takes the caller's CashAmt of 30,000 instead of the bill's 51,000.
    QTest::newRow("mode R: the caller's cash") << "R" << "" << "" << qint64(0) << qint64(30000)
                                               << qint64(0);
    // With a prepaid card in mode R, the figure is 90% of SunbulAmt: 50,000 gives 45,000.
    QTest::newRow("mode R, 50,000 by prepaid card") << "R" << "1642751234567890" << "50000"
                                                    << qint64(0) << qint64(45000) << qint64(0);
    // A prepaid amount of 0 does not replace the figure; the bill's 51,000 stays.
    QTest::newRow("mode R, prepaid amount 0: issuable kept")
        << "R" << "1642751234567890" << "0" << qint64(0) << qint64(51000) << qint64(0);
    // 51,000 − 40,000 = 11,000 is less than the caller's 30,000, so what is left on the bill wins.
    QTest::newRow("mode R, most issued before: what is left")
        << "R" << "" << "" << qint64(40000) << qint64(11000) << qint64(40000);
}

void TestTfrmHZH180::amountsOnShow()
{
    QFETCH(QString, mode);
    QFETCH(QString, sunbulCard);
    QFETCH(QString, sunbulAmt);
    QFETCH(qint64, issuedBefore);
    QFETCH(qint64, issueAmount);
    QFETCH(qint64, cancelAmount);
    cash(33000);
    // The remarks carry a card number, which marks this payment as prepaid; 90% of its 20,000 is
    // 18,000.
    cash(20000, 2, QStringLiteral("1642759999999999"));   // paid by prepaid card
    // An earlier receipt is written straight to IA035MS, as the history the dialog reads on show.
    if (issuedBefore > 0)
        m_db.insert(QStringLiteral("IA035MS"),
                    {{"SALE_DATE", kDay}, {"UPJANG_CODE", "2001"}, {"POS_NO", "01"},
                     {"BILL_NO", kBill}, {"PAY_SEQ", "1"}, {"SALE_YN", "Y"}, {"AGREE_YN", "Y"},
                     {"INDIVIDUAL_YN", "Y"}, {"CARD_NO", kPhone},
                     {"AGREE_AMT", QString::number(issuedBefore)}, {"AGREE_NO", "77770001"},
                     {"AGREE_DATE", kDay}});
    TfrmHZH180 dialog;
    // The caller's figures are set before open(), because the dialog reads them when shown.
    dialog.CashAmt = QStringLiteral("30000");
    dialog.SunbulCardNo = sunbulCard;
    dialog.SunbulAmt = sunbulAmt;
    open(dialog, false, mode);
    QCOMPARE(dialog.AG_CASH_AMT->value(), issueAmount);
    // With no number typed, the issue tab is prefilled with the club's default number.
    QCOMPARE(dialog.AG_TwoTrack->text(), QStringLiteral("0100001234"));
    QCOMPARE(dialog.IssuedAmount(), cancelAmount);
    QCOMPARE(dialog.AGC_CASH_AMT->value(), cancelAmount);
    // The cancellation tab takes the history row's amount and masked number.
    dialog.PageControl->setCurrentWidget(dialog.tbs_Agree_Cancel);
    // Switching to the cancellation tab keeps the same amount and fills the number from the
    // history row.
    QCOMPARE(dialog.AGC_CASH_AMT->value(), cancelAmount);
    if (issuedBefore > 0)
        QCOMPARE(dialog.AGC_TwoTrack->text(), QStringLiteral("01012345678"));
    // Showing and switching tabs only read the database; no request is sent.
    QCOMPARE(requests(), 0);
}

void TestTfrmHZH180::badInputSendsNothing_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("cancelTab");
    QTest::addColumn<QString>("ident");
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<QString>("sunbulCard");
    QTest::addColumn<QString>("message");
    // 34,000 asked on 33,000 of cash.
    QTest::newRow("34,000 of 33,000")
        << "" << false << kPhone << qint64(34000) << ""
        << "현금 영수증 발행가능한 금액보다 많은 금액을 입력하였습니다!";
    QTest::newRow("no amount") << "" << false << kPhone << qint64(0) << ""
                               << "영수증 발행 금액을 입력해주세요!";
    QTest::newRow("letters in the number") << "" << false << "0101234567a" << qint64(1000) << ""
                                           << "숫자만";
    QTest::newRow("number too short") << "" << false << "0101234" << qint64(1000) << "" << "자릿수";
    // One digit short of the 16-digit prepaid card numbers the other tests use.
    QTest::newRow("prepaid number of 15 digits")
        << "" << false << kPhone << qint64(1000) << "164275123456789"
        << "선불카드가 올바르게 입력되지 않았습니다. 확인바랍니다.!";
    // The cancellation tab has nothing issued behind it, so any amount is more than can be
    // cancelled.
    QTest::newRow("cancellation with nothing issued")
        << "" << true << kPhone << qint64(1000) << ""
        << "기 발행 영수증 금액보다 많은 금액을 취소할수 없습니다!";
    // In mode R, CashAmt of 33,000 caps the issue, so 900,000 is refused.
    QTest::newRow("mode R: 900,000 on 33,000 of cash")
        << "R" << false << kPhone << qint64(900000) << ""
        << "현금 영수증 발행가능한 금액보다 많은 금액을 입력하였습니다!";
}

void TestTfrmHZH180::badInputSendsNothing()
{
    QFETCH(QString, mode);
    QFETCH(bool, cancelTab);
    QFETCH(QString, ident);
    QFETCH(qint64, amount);
    QFETCH(QString, sunbulCard);
    QFETCH(QString, message);
    cash(33000);
    TfrmHZH180 dialog;
    dialog.CashAmt = QStringLiteral("33000");
    open(dialog, cancelTab, mode);
    // Only the prepaid row ticks the box, with a fixed 1,000 top-up and the row's card number.
    if (!sunbulCard.isEmpty()) {
        dialog.chk_SunbulChk->setChecked(true);
        dialog.edtSunbulAmt->setValue(1000);
        dialog.edtSunbulCardNo->setText(sunbulCard);
    }
    (cancelTab ? dialog.AGC_TwoTrack : dialog.AG_TwoTrack)->setText(ident);
    (cancelTab ? dialog.AGC_CASH_AMT : dialog.AG_CASH_AMT)->setValue(amount);
    click(dialog, cancelTab ? QStringLiteral("bbt_Agree_Cancel") : QStringLiteral("bbt_Agree_OK"));
    // Exactly one error box, no journal entry and no row. The dialog also stays open with its tabs
    // enabled, so the cashier can correct the input.
    const QStringList errors = shown(QStringLiteral("error"));
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains(message), qPrintable(errors.first()));
    QCOMPARE(requests(), 0);
    QCOMPARE(rows(), QStringList());
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.PageControl->isEnabled());
}

void TestTfrmHZH180::issueThenCancel()
{
    cash(33000);
    {
        TfrmHZH180 dialog;
        open(dialog);
        // The reader-framed number is stripped before sending, so the row stores the plain phone
        // number.
        dialog.AG_TwoTrack->setText(QStringLiteral("*") + kPhone + QStringLiteral("+"));
        dialog.AG_CASH_AMT->setValue(20000);
        click(dialog, QStringLiteral("bbt_Agree_OK"));
        QCOMPARE(shown(QStringLiteral("error")), QStringList());
        // An issue closes the dialog as Accepted and prints exactly one receipt file.
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.printouts().size(), 1);
        QVERIFY(QFile::exists(dialog.printouts().first().file));
    }
    // The block has destroyed the first dialog; the row and one journal entry remain, none of them
    // unfinished.
    QCOMPARE(rows(), QStringList{"Y|20000|" + kPhone});
    QCOMPARE(requests(), 1);
    QCOMPARE(CardJournal(m_folder).unfinished().size(), 0);

    TfrmHZH180 dialog;
    open(dialog, true);
    // The summary grid lists the issued row, and the cancellation tab offers its 20,000.
    QCOMPARE(dialog.rgrSummary->rowCount(), 1);
    QCOMPARE(dialog.AGC_CASH_AMT->value(), qint64(20000));
    click(dialog, QStringLiteral("bbt_Agree_Cancel"));
    QCOMPARE(shown(QStringLiteral("error")), QStringList());
    // The cancellation keeps the dialog open, the row is negative and the bill nets to 0.
    QVERIFY(dialog.isVisible());
    QCOMPARE(rows(), (QStringList{"Y|20000|" + kPhone, "N|-20000|" + kPhone}));
    QCOMPARE(issued(), qint64(0));
    QCOMPARE(dialog.IssuedAmount(), qint64(0));
    QCOMPARE(dialog.AGC_CASH_AMT->value(), qint64(0));
    QCOMPARE(dialog.rgrSummary->rowCount(), 2);
    // The cancellation adds no printout and sends the second request.
    QCOMPARE(dialog.printouts().size(), 1);
    QCOMPARE(requests(), 2);
    QCOMPARE(CardJournal(m_folder).unfinished().size(), 0);

    // Nothing left to cancel: refused before the network.
    dialog.AGC_CASH_AMT->setValue(20000);
    dialog.rgrSummary->setCurrentRow(0);
    dialog.AGC_CASH_AMT->setValue(20000);
    click(dialog, QStringLiteral("bbt_Agree_Cancel"));
    QCOMPARE(shown(QStringLiteral("error")),
             QStringList{"기 발행 영수증 금액보다 많은 금액을 취소할수 없습니다!"});
    // Still two requests and two rows: the refusal happened before any network call.
    QCOMPARE(requests(), 2);
    QCOMPARE(rows().size(), 2);
}

void TestTfrmHZH180::partialIssueLeavesTheRest()
{
    cash(33000);
    {
        TfrmHZH180 dialog;
        open(dialog);
        dialog.AG_TwoTrack->setText(kPhone);
        dialog.AG_CASH_AMT->setValue(20000);
        click(dialog, QStringLiteral("bbt_Agree_OK"));
    }
    TfrmHZH180 dialog;
    open(dialog);
    // 33,000 of cash less the 20,000 issued by the first dialog leaves 13,000, which is also
    // offered as the amount.
    QCOMPARE(dialog.IssuableAmount(), qint64(13000));
    QCOMPARE(dialog.AG_CASH_AMT->value(), qint64(13000));
    // The same cash is not issued again.
    dialog.AG_TwoTrack->setText(kPhone);
    // One won over what is left is refused before any request.
    dialog.AG_CASH_AMT->setValue(13001);
    click(dialog, QStringLiteral("bbt_Agree_OK"));
    QCOMPARE(shown(QStringLiteral("error")),
             QStringList{"현금 영수증 발행가능한 금액보다 많은 금액을 입력하였습니다!"});
    QCOMPARE(requests(), 1);
    dialog.AG_CASH_AMT->setValue(13000);
    click(dialog, QStringLiteral("bbt_Agree_OK"));
    // 20,000 + 13,000 = 33,000, the whole of the bill's cash.
    QCOMPARE(issued(), qint64(33000));
    QCOMPARE(requests(), 2);
}

void TestTfrmHZH180::writeFailureAfterIssueCancelsIt()
{
    cash(33000);
    CashReceiptUnderTest dialog;
    // Only the first write fails; an issue is never written a second time.
    dialog.failWrites = 1;
    open(dialog);
    dialog.AG_TwoTrack->setText(kPhone);
    dialog.AG_CASH_AMT->setValue(10000);
    click(dialog, QStringLiteral("bbt_Agree_OK"));
    // Written once, not retried: the receipt is cancelled at the network at once.
    QCOMPARE(dialog.writes, 1);
    // The first box carries the database error after a generic prefix. The second says the row was
    // not saved and a cancellation is being requested.
    QCOMPARE(shown(QStringLiteral("error")),
             (QStringList{"오류가 발생되었습니다.\r\r디스크 공간이 부족합니다",
                          "현금영수증 승인후 데이타 저장시 오류가 발생되었습니다.\r\r데이타가 "
                          "저장되지 못한 관계로 승인취소 요청을 합니다."}));
    QCOMPARE(shown(QStringLiteral("info")), QStringList{"현금 영수증 승인이 취소되었습니다."});
    QCOMPARE(rows(), QStringList());
    // Two journal entries: the approval, then a cancellation whose orgNo is the approval's number.
    const QList<CardJournal::Entry> all = CardJournal(m_folder).entries();
    QCOMPARE(all.size(), 2);
    QVERIFY(all[0].approve && !all[1].approve);
    QCOMPARE(all[1].orgNo, all[0].agreeNo);
    // Both entries end as cancelled and none is left unfinished, so nothing waits for the cashier.
    for (const CardJournal::Entry &e : all)
        QCOMPARE(e.resolution, QStringLiteral("cancelled"));
    QCOMPARE(CardJournal(m_folder).unfinished().size(), 0);
    // A receipt cancelled at the network is never printed.
    QCOMPARE(dialog.printouts().size(), 0);
}

void TestTfrmHZH180::writeFailureAfterCancellation_data()
{
    QTest::addColumn<int>("failures");
    QTest::addColumn<bool>("reissue");
    QTest::addColumn<int>("requestsAfter");
    QTest::addColumn<int>("openAfter");
    // Two failures: the third write succeeds, giving two requests (issue and cancel) and nothing
    // left unfinished.
    QTest::newRow("written on the third try") << 2 << false << 2 << 0;
    // Three failures with no new receipt: still two requests, and the cancellation stays
    // unfinished in the journal.
    QTest::newRow("never written, cashier declines a new receipt") << 3 << false << 2 << 1;
    // Three failures and a new receipt: a third request goes out, and two entries stay unfinished.
    QTest::newRow("never written, cashier asks for a new receipt") << 3 << true << 3 << 2;
}

void TestTfrmHZH180::writeFailureAfterCancellation()
{
    QFETCH(int, failures);
    QFETCH(bool, reissue);
    QFETCH(int, requestsAfter);
    QFETCH(int, openAfter);
    cash(33000);
    {
        TfrmHZH180 dialog;
        open(dialog);
        dialog.AG_TwoTrack->setText(kPhone);
        dialog.AG_CASH_AMT->setValue(20000);
        click(dialog, QStringLiteral("bbt_Agree_OK"));
    }
    QCOMPARE(requests(), 1);
    // Drops the first dialog's messages and queues the cashier's answer to the one confirm box.
    MessageSeam::clear();
    MessageSeam::queueAnswer(reissue);

    CashReceiptUnderTest dialog;
    dialog.failWrites = failures;
    open(dialog, true);
    click(dialog, QStringLiteral("bbt_Agree_Cancel"));
    // The dialog writes at most three times: 2 failures gives 3 writes, and 3 failures also gives
    // 3.
    QCOMPARE(dialog.writes, qMin(failures + 1, 3));
    QCOMPARE(requests(), requestsAfter);
    // From here to the end of the function, `open` names this list and no longer the helper.
    const QList<CardJournal::Entry> open = CardJournal(m_folder).unfinished();
    QCOMPARE(open.size(), openAfter);
    // When a try succeeds, both rows are there and the cashier is never asked.
    if (failures < 3) {
        QCOMPARE(rows(), (QStringList{"Y|20000|" + kPhone, "N|-20000|" + kPhone}));
        QCOMPARE(shown(QStringLiteral("confirm")), QStringList());
        QCOMPARE(shown(QStringLiteral("error")), QStringList());
        return;
    }
    // The row could not be written: the journal keeps the cancellation for the cashier, and a
    // new receipt goes out only when the cashier says so.
    QCOMPARE(rows(), QStringList{"Y|20000|" + kPhone});
    QCOMPARE(shown(QStringLiteral("confirm")).size(), 1);
    QVERIFY(shown(QStringLiteral("error")).first().startsWith(
        QStringLiteral("현금영수증 취소 승인후 데이타 저장시 오류가 발생되었습니다.")));
    // The unfinished entry is a cancellation of kind 1 for 20,000, and its stored number does not
    // hold the full phone number.
    QVERIFY(!open.first().approve);
    QCOMPARE(open.first().kind, 1);
    QCOMPARE(open.first().amount, qint64(20000));
    QVERIFY(!open.first().maskedNo.contains(kPhone));
    // The information box appears only when the cashier asked for a new receipt.
    if (reissue)
        QCOMPARE(shown(QStringLiteral("info")),
                 QStringList{"현금 영수증 취소승인이 취소되었습니다."});
}

void TestTfrmHZH180::secondCashierIssuedMeanwhile_data()
{
    QTest::addColumn<bool>("beforeCheck");
    // The other cashier's receipt is in before this one is checked: refused, nothing sent.
    QTest::newRow("before the check") << true;
    // It comes in while this one is at the network: the server refuses this row and the
    // receipt is cancelled at the network again.
    QTest::newRow("while at the network") << false;
}

void TestTfrmHZH180::secondCashierIssuedMeanwhile()
{
    QFETCH(bool, beforeCheck);
    cash(33000);
    // A second connection to the same database target, so the other cashier's receipt is written
    // in a separate session.
    db::Database other(QStringLiteral("second_cashier"));
    other.setTarget(m_db.dbTarget());
    QVERIFY(other.open());
    // Writes a 20,000 receipt for the same bill through PR_DZM000_20, with another number and
    // approval number, and fails the test if the procedure fails.
    const auto otherIssues = [&other] {
        db::StoredProc proc(other);
        proc.setName(QStringLiteral("PR_DZM000_20"));
        const QHash<QString, QString> row{
            {"ASALE_DATE", kDay}, {"AUPJANG_CODE", "2001"}, {"APOS_NO", "01"},
            {"ABILL_NO", kBill}, {"ASALE_YN", "Y"}, {"AAGREE_YN", "Y"}, {"AINDIVIDUAL_YN", "Y"},
            {"ACARD_NO", "01099998888"}, {"AAGREE_AMT", "20000"}, {"AAGREE_NO", "99990001"},
            {"AAGREE_DATE", kDay}, {"ALOCKER_NO", kLocker}, {"ALOCKER_SEQ", kSeq}};
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            proc.setParam(it.key(), it.value());
        proc.exec();
        QVERIFY(!proc.failed());
    };

    CashReceiptUnderTest dialog;
    open(dialog);
    // The full 33,000 is offered before the other cashier's receipt exists.
    QCOMPARE(dialog.AG_CASH_AMT->value(), qint64(33000));
    dialog.AG_TwoTrack->setText(kPhone);
    dialog.AG_CASH_AMT->setValue(20000);
    // Issued first, the other receipt leaves 33,000 − 20,000 = 13,000, so this 20,000 is refused
    // with no request. As the hook, it lands after this one is approved, so the write is refused
    // and the approval is cancelled.
    if (beforeCheck)
        otherIssues();
    else
        dialog.beforeWrite = otherIssues;
    click(dialog, QStringLiteral("bbt_Agree_OK"));
    // Never more than the bill's cash.
    QCOMPARE(issued(), qint64(20000));
    QCOMPARE(rows(), QStringList{"Y|20000|01099998888"});
    // Either no request, or the approval and its cancellation, with nothing left unfinished.
    QCOMPARE(requests(), beforeCheck ? 0 : 2);
    QCOMPARE(CardJournal(m_folder).unfinished().size(), 0);
    if (!beforeCheck) {
        QVERIFY(shown(QStringLiteral("error")).first().contains(
            QStringLiteral("발행가능한 금액보다 많은 금액")));
        QCOMPARE(shown(QStringLiteral("info")), QStringList{"현금 영수증 승인이 취소되었습니다."});
    }
    // Closes the second session before the next run clears the tables.
    other.close();
}

void TestTfrmHZH180::prepaidTopUpStoredMasked()
{
    // No cash row is filed here; in mode R the top-up alone decides the amount.
    TfrmHZH180 dialog;
    open(dialog, false, QStringLiteral("R"));
    dialog.chk_SunbulChk->setChecked(true);
    dialog.edtSunbulAmt->setValue(50000);
    dialog.edtSunbulCardNo->setText(QStringLiteral("1642751234567890"));
    dialog.AG_TwoTrack->setText(kPhone);
    // 90% of the 50,000 top-up gives 45,000 issuable.
    QCOMPARE(dialog.AG_CASH_AMT->value(), qint64(45000));
    click(dialog, QStringLiteral("bbt_Agree_OK"));
    QCOMPARE(shown(QStringLiteral("error")), QStringList());
    QCOMPARE(rows(), QStringList{"Y|45000|" + kPhone});
    // Recorded with the receipt, under the business date.
    QCOMPARE(m_db.db().scalar(QStringLiteral("SELECT SALE_DATE || '|' || BILL_NO || '|' || "
                                             "SUNBUL_AMT || '|' || SUNBUL_CARDNO || '|' || "
                                             "U_EMP_NO FROM PREPAID_TOPUP")),
             kDay + QStringLiteral("|1011|50000|164275123456****|1001"));
}

void TestTfrmHZH180::keysInTheIssueTab()
{
    cash(33000);
    TfrmHZH180 dialog;
    open(dialog);
    // The window must be active for the hot keys sent to it to reach the dialog.
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // The hot keys switch the tabs.
    QTest::keyClick(&dialog, Qt::Key_F6);
    QCOMPARE(dialog.PageControl->currentWidget(), dialog.tbs_Agree_Cancel);
    QTest::keyClick(&dialog, Qt::Key_F5);
    QCOMPARE(dialog.PageControl->currentWidget(), dialog.tbs_Agree_Ok);
    // F5 goes back to the issue tab with the full 33,000 still offered.
    QCOMPARE(dialog.AG_CASH_AMT->value(), qint64(33000));
    dialog.AG_TwoTrack->setFocus();
    // Down on the number moves focus to the amount, and Up moves it back.
    QTest::keyClick(dialog.AG_TwoTrack, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog.AG_CASH_AMT));
    QTest::keyClick(dialog.AG_CASH_AMT, Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog.AG_TwoTrack));
    // Enter on the number presses the button only with an amount and a number.
    dialog.AG_CASH_AMT->setValue(0);
    QTest::keyClick(dialog.AG_TwoTrack, Qt::Key_Return);
    QCOMPARE(requests(), 0);
    // With the amount at 0, Enter does nothing at all: no request and not even a message.
    QCOMPARE(MessageSeam::shown().size(), 0);
    // A blank number with an amount is also ignored by Enter.
    dialog.AG_TwoTrack->setText(QStringLiteral(" "));
    dialog.AG_CASH_AMT->setValue(10000);
    QTest::keyClick(dialog.AG_TwoTrack, Qt::Key_Return);
    QCOMPARE(requests(), 0);
    dialog.AG_TwoTrack->setText(kPhone);
    // With both a number and an amount, Enter issues exactly as the button does.
    QTest::keyClick(dialog.AG_TwoTrack, Qt::Key_Return);
    QCOMPARE(requests(), 1);
    QCOMPARE(rows(), QStringList{"Y|10000|" + kPhone});
    // Leaving an amount gives it the button face.
    QCOMPARE(FieldColor(dialog.AG_CASH_AMT), FormColors::clBtnFace);
}

void TestTfrmHZH180::reprint()
{
    cash(33000);
    {
        TfrmHZH180 dialog;
        open(dialog);
        // Reprint before any receipt only says there is nothing to print.
        click(dialog, QStringLiteral("sbtBillPrint"));
        QCOMPARE(shown(QStringLiteral("info")), QStringList{"출력할 자료가 없습니다."});
        QCOMPARE(dialog.printouts().size(), 0);
        dialog.AG_TwoTrack->setText(kPhone);
        dialog.AG_CASH_AMT->setValue(10000);
        click(dialog, QStringLiteral("bbt_Agree_OK"));
    }
    // Drops the messages from issuing, so the reprint must raise none of its own.
    MessageSeam::clear();
    TfrmHZH180 dialog;
    open(dialog);
    click(dialog, QStringLiteral("sbtBillPrint"));
    // The reprint comes from the stored receipt: one printout, no message, no status text, the
    // button still enabled, and no new network request.
    QCOMPARE(MessageSeam::shown().size(), 0);
    QCOMPARE(dialog.printouts().size(), 1);
    QCOMPARE(dialog.statusMessage(), QString());
    QVERIFY(dialog.sbtBillPrint->isEnabled());
    QCOMPARE(requests(), 1);
}

// QTEST_MAIN builds the QApplication the widget tests need and runs the private slots in the order
// declared.
QTEST_MAIN(TestTfrmHZH180)
#include "tst_tfrmhzh180.moc"
