// The payment dialogs of the settlement and prepaid screens: the OK and Close checks with their
// messages, and the saves against the posting procedures: one transaction, the books balanced,
// a failed save leaving nothing and issuing no cash receipt, the cash receipt only after the
// commit, and a card approved in the frame kept across a failed save.

#include "../cardgateway/StandInFixture.h"
#include "../common/CommonTestDb.h"

#include "cardgateway/CardGateway.h"
#include "framework/report/ReportSettings.h"

#include "core/Globals.h"
#include "core/Procedures.h"
#include "framework/controls/NumEdit.h"
#include "framework/grid/RealGrid.h"
#include "payments/TfrmHZH090.h"
#include "payments/TfrmHZH120.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

#include <memory>

namespace {

// The sale date every visit, charge and dialog uses; the closed-day row in HC010MS is keyed on it
// as well, so inserting that row closes the very day the saves post to.
const QString kDay = QStringLiteral("20261214");
// Every visit carries this reservation number, and the settlement dialog shows it. A CA030MS
// deposit under it is expected first among the tenders, with this number as its remarks.
const QString kRsv = QStringLiteral("R20261214001");
// Tender rows for the prepaid-card part carry this number in REMARKS. okChecks enters a shorter
// number to draw the refusal at OK.
const QString kPrepaidCard = QStringLiteral("9410123412341234");
// Failed saves are checked with startsWith against this text, so the message shown may carry more
// after it.
const QString kSaveError = QStringLiteral("자료를 저장하지 못했습니다");

// The settlement dialog with its cash receipt recorded instead of opened.
class SettlementUnderTest : public TfrmHZH120
{
public:
    using TfrmHZH120::TfrmHZH120;
    // Each amount passed to issueCashReceipt, in call order. Comparing with a one-element list
    // proves one receipt per good save, and an empty list proves none after a failed save.
    QList<qint64> receipts;
    // Optional hook run inside the receipt call, so a test can look at the database at the moment
    // the receipt is issued; when empty, nothing runs.
    std::function<void()> atReceipt;

protected:
    // Records the amount and runs the hook, and does nothing else, so a test can compare receipts
    // exactly.
    void issueCashReceipt(qint64 cashAmt) override
    {
        receipts << cashAmt;
        if (atReceipt)
            atReceipt();
    }
};

// Keeps only the text of each message MessageSeam recorded since its last clear, in the order
// shown, so tests compare plain string lists.
QStringList messagesShown()
{
    QStringList out;
    for (const MessageSeam::Shown &s : MessageSeam::shown())
        out << s.message;
    return out;
}

// A settlement list row (the columns of TfrmHZH120::SettleColumn).
QStringList settleRow(const QString &locker, qint64 paidTotal, const QString &payNo = {})
{
    // Sized to SettleColumnCount so every column index exists; columns not set here stay empty
    // strings.
    QStringList row(TfrmHZH120::SettleColumnCount);
    row[TfrmHZH120::scLockerNo] = locker;
    row[TfrmHZH120::scComeName] = QStringLiteral("손님") + locker;
    // 105000 is the sum of the three charges addVisit writes: 90000 + 10000 + 5000.
    row[TfrmHZH120::scSaleTot] = QStringLiteral("105000");
    // The paid amount goes into both the entry and the pay-total columns. Callers give the first
    // row the whole bill and the others 0, so the lines of one bill sum to its tenders.
    row[TfrmHZH120::scPayEntr] = QString::number(paidTotal);
    row[TfrmHZH120::scPayTot] = QString::number(paidTotal);
    // Starts unpaid; a good save sets the paid row's flag to "Y", as settlementSave checks on row
    // 0.
    row[TfrmHZH120::scPayYN] = QStringLiteral("N");
    row[TfrmHZH120::scLockerSeq] = QStringLiteral("1");
    // An empty number means none yet: the save draws one and writes it back into every row passed.
    row[TfrmHZH120::scPayNo] = payNo;
    row[TfrmHZH120::scSaleQty] = QStringLiteral("1");
    row[TfrmHZH120::scLockerNoPlus] = QString();   // no lockers merged into it, as listed
    return row;
}

QStringList prepayRow(const QString &locker, qint64 prepaid)
{
    // The prepaid counterpart of settleRow, sized to PrepayColumnCount, with the amount in both
    // the prepay-total and entry columns.
    QStringList row(TfrmHZH090::PrepayColumnCount);
    row[TfrmHZH090::pcLockerNo] = locker;
    row[TfrmHZH090::pcComeName] = QStringLiteral("손님") + locker;
    row[TfrmHZH090::pcSaleTot] = QStringLiteral("105000");
    row[TfrmHZH090::pcPrepayTot] = QString::number(prepaid);
    row[TfrmHZH090::pcEntr] = QString::number(prepaid);
    row[TfrmHZH090::pcPayYN] = QStringLiteral("N");
    row[TfrmHZH090::pcLockerSeq] = QStringLiteral("1");
    return row;
}

} // namespace

// Each test builds its dialog through settlement() or prepaid(), which hand it to m_dialog, so
// only one dialog lives at a time and cleanup deletes it.
class TestPayDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void okChecks_data();
    void okChecks();
    void closeRefusedWithCardRows_data();
    void closeRefusedWithCardRows();
    void closeBoxOnlyThroughButtons();
    void creditNeedsCreditMember_data();
    void creditNeedsCreditMember();
    void prepaidOffersWhatItPosts();

    void settlementSave_data();
    void settlementSave();
    void failedSaveLeavesNothing_data();
    void failedSaveLeavesNothing();
    void prepaidSave();
    void noAcceptedTenderLost_data();
    void noAcceptedTenderLost();
    void prepaidRefusesWhatItDoesNotPost_data();
    void prepaidRefusesWhatItDoesNotPost();
    void cardRowSurvivesFailedSave();

private:
    void addVisit(const QString &locker);
    SettlementUnderTest *settlement(qint64 due);
    TfrmHZH090 *prepaid(qint64 due);
    // Returns the first column of the first row as text; count() builds on it by appending a table
    // name, so it is only called with fixed names.
    QString one(const QString &sql) { return m_db.db().scalar(sql); }
    int count(const QString &table) { return one("SELECT COUNT(*) FROM " + table).toInt(); }
    // Tenders of each bill against its paid lines: empty when every bill balances.
    QString booksFault(const QString &lines, const QString &tenders);

    // Drives the card tender by keys: the amount is typed, Return must move focus to the
    // instalment-month field, and a second Return completes it. Afterwards the card grid and
    // IA030MS each hold one row, as cardRowSurvivesFailedSave checks.
    void approveCard(TfamHZF000 *f, qint64 amount);

    // Database for the whole run; init empties its tables before each test.
    CommonTestDb m_db;
    // Lives for the whole run and holds the terminal settings and state file, the receipt settings
    // and the PDF folder.
    QTemporaryDir m_terminalDir;
    std::unique_ptr<standin::Terminal> m_terminal;
    // A fresh folder per test. It becomes the current directory and AppFolder, and the card client
    // module is copied into it.
    std::unique_ptr<QTemporaryDir> m_program;
    // Owns the dialog under test; resetting it deletes the previous dialog.
    std::unique_ptr<TPaymentDialog> m_dialog;
};

void TestPayDialogs::initTestCase()
{
    COMMON_DB_INIT(m_db);
    // Globals the dialogs and procedures read. They are set before any dialog is built; init
    // passes EmpNo and LocalIp to PR_HAI030_06 as AU_EMP_NO and AU_IP.
    EmpNo = QStringLiteral("1001");
    LocalIp = QStringLiteral("10.0.0.5");
    CardTerminalId = QStringLiteral("ABC");
    SignPadPort = 0;
    QVERIFY(m_terminalDir.isValid());
    const QString ini = m_terminalDir.filePath(QStringLiteral("KSCAT.ini"));
    // Writes the settings file m_terminal reads at start: the approval time it reports and where
    // it keeps its state file, both inside the temporary folder.
    standin::writeSettings(ini, {{QStringLiteral("ApprovalDateTime"),
                                  QStringLiteral("20261214140510")},
                                 {QStringLiteral("StateFile"),
                                  m_terminalDir.filePath(QStringLiteral("state"))}});
    m_terminal = std::make_unique<standin::Terminal>(ini);
    // Every card test depends on the terminal, so the whole case stops here if it does not start.
    QVERIFY2(m_terminal->start(), "the terminal stand-in did not start");
    // Points receipt output at an ini in the temporary folder, with PDF output into a print folder
    // there. sync() writes the file before any dialog reads it.
    ReportSettings::setIniPath(m_terminalDir.filePath(QStringLiteral("receipt.ini")));
    QSettings receipt(ReportSettings::iniPath(), QSettings::IniFormat);
    receipt.setValue(QStringLiteral("Receipt/Output"), QStringLiteral("pdf"));
    receipt.setValue(QStringLiteral("Receipt/PdfFolder"),
                     m_terminalDir.filePath(QStringLiteral("print")));
    receipt.sync();
}

void TestPayDialogs::cleanupTestCase()
{
    // The dialog goes first, then the terminal, the receipt settings path, the database and
    // finally the message recording.
    m_dialog.reset();
    m_terminal.reset();
    ReportSettings::setIniPath(QString());
    m_db.destroy();
    MessageSeam::stop();
}

void TestPayDialogs::init()
{
    // Empties every table the tests read or write, NUMBER_COUNTER included, so each test starts
    // from three unpaid visits, 101 to 103, and a fresh number sequence.
    m_db.clear({"NUMBER_COUNTER", "HA010MS", "HA020MS", "HA040MS", "HA050MS", "HA060MS",
                "HA070MS", "HA071MS", "HA100MS", "HA101MS", "IA020MS", "HC010MS", "KB010MS",
                "IA030MS", "CA030MS", "HA090MS"});
    for (const char *locker : {"101", "102", "103"})
        addVisit(QLatin1String(locker));
    // The fee settlement holds the visits it shows (PR_HAI030_06), as before any payment.
    for (const char *locker : {"101", "102", "103"}) {
        // Runs PR_HAI030_06 with edit status "1" for each visit, so the visits start in the state
        // the settlement expects. A failure stops the test and shows the procedure's error text.
        db::StoredProc mark(m_db.db());
        mark.setName(QStringLiteral("PR_HAI030_06"));
        mark.setParam(QStringLiteral("ASALE_DATE"), kDay);
        mark.setParam(QStringLiteral("ALOCKER_NO"), QLatin1String(locker));
        mark.setParam(QStringLiteral("ALOCKER_SEQ"), QStringLiteral("1"));
        mark.setParam(QStringLiteral("AU_EMP_NO"), EmpNo);
        mark.setParam(QStringLiteral("AU_IP"), LocalIp);
        mark.setParam(QStringLiteral("AEDITSTATUS"), QStringLiteral("1"));
        mark.exec();
        QVERIFY2(!mark.failed(), qPrintable(mark.errorText()));
    }
    // Drops whatever setup recorded, so each test compares only its own messages.
    MessageSeam::clear();
    m_program = std::make_unique<QTemporaryDir>();
    // The trailing slash is kept on the folder, so AppFolder and the copied module path are the
    // folder plus a file name.
    const QString folder = m_program->path() + QLatin1Char('/');
    // The card client module is copied under the name CardGateway::clientModule() returns, into
    // the folder that becomes current.
    QVERIFY(standin::copyFile(standin::modulePath(), folder + CardGateway::clientModule()));
    QVERIFY(QDir::setCurrent(folder));
    AppFolder = folder;
}

void TestPayDialogs::cleanup()
{
    m_dialog.reset();
    // Leaves the per-test folder, so it is no longer the current directory when the next init
    // replaces m_program and the old temporary folder is removed.
    QDir::setCurrent(QDir::tempPath());
}

void TestPayDialogs::approveCard(TfamHZF000 *f, qint64 amount)
{
    f->selectTender(TfamHZF000::Card);
    f->wneCardAmt->setFocus();
    f->wneCardAmt->selectAll();
    QTest::keyClicks(f->wneCardAmt, QString::number(amount));
    QTest::keyClick(f->wneCardAmt, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), f->wneCardHalbuMonth);
    QTest::keyClick(f->wneCardHalbuMonth, Qt::Key_Return);
}

void TestPayDialogs::addVisit(const QString &locker)
{
    // One unpaid visit in HA010MS under the shared reservation, named after its locker the same
    // way settleRow and prepayRow name their rows.
    m_db.insert("HA010MS", {{"SALE_DATE", kDay}, {"LOCKER_NO", locker}, {"LOCKER_SEQ", "1"},
                            {"COME_COURSE", "IC"}, {"COME_TIME", "0800"},
                            {"COME_NAME", QStringLiteral("손님") + locker}, {"PAY_YN", "N"},
                            {"RSV_NO", kRsv}});
    // Three charge lines with SEQ_NO 1 to 3, totalling the 105000 sale total that the rows carry.
    const std::pair<const char *, const char *> charges[] = {
        {"21", "90000"}, {"22", "10000"}, {"23", "5000"}};
    int seq = 0;
    for (const auto &[menu, amount] : charges)
        m_db.insert("HA020MS", {{"SALE_DATE", kDay}, {"LOCKER_NO", locker}, {"LOCKER_SEQ", "1"},
                                {"SEQ_NO", QString::number(++seq)}, {"MENU_GUBUN", menu},
                                {"SALE_AMT", amount}, {"SALE_QTY", "1"}});
}

SettlementUnderTest *TestPayDialogs::settlement(qint64 due)
{
    // Owned by m_dialog from here on; the previous dialog, if any, is deleted by the reset.
    auto dlg = new SettlementUnderTest;
    m_dialog.reset(dlg);
    dlg->SaleDate = kDay;
    dlg->LockerNo = QStringLiteral("101");
    dlg->LockerSeq = QStringLiteral("1");
    dlg->ComeName = QStringLiteral("손님101");
    dlg->PayUnit = QStringLiteral("01");
    dlg->wlbRsvNo->setText(kRsv);
    // The amount the tenders must meet at OK. With 80000 due, okChecks sees 80000 accepted and
    // 79999 or 80001 refused.
    dlg->famIpgum->setPayTotAmt(due);
    dlg->show();
    // The prepaid helper does not ask for activation; tests that send keys to either dialog still
    // wait with qWaitForWindowActive.
    dlg->activateWindow();
    return dlg;
}

TfrmHZH090 *TestPayDialogs::prepaid(qint64 due)
{
    // Built directly, with no receipt override, so prepaid saves are checked through the tables
    // alone.
    auto dlg = new TfrmHZH090;
    m_dialog.reset(dlg);
    dlg->SaleDate = kDay;
    dlg->LockerNo = QStringLiteral("101");
    dlg->LockerSeq = QStringLiteral("1");
    dlg->ComeName = QStringLiteral("손님101");
    dlg->PayUnit = QStringLiteral("01");
    // Ticks the kind that is prepaid. prepaidSave expects exactly one charge of the paid visit
    // marked 'P'.
    dlg->EntrYN = QStringLiteral("Y");
    dlg->famIpgum->setPayTotAmt(due);
    dlg->show();
    return dlg;
}

QString TestPayDialogs::booksFault(const QString &lines, const QString &tenders)
{
    db::Query q(m_db.db());
    q.setSql(QStringLiteral("SELECT l.PAY_NO, l.PAID, COALESCE(t.TOT, 0) FROM "
                            "(SELECT PAY_NO, SUM(%3) AS PAID FROM %1 WHERE PAY_YN = 'Y' "
                            "GROUP BY PAY_NO) l LEFT JOIN (SELECT PAY_NO, SUM(PAY_AMT) AS TOT "
                            "FROM %2 GROUP BY PAY_NO) t ON t.PAY_NO = l.PAY_NO")
                 .arg(lines, tenders,
                      lines == QLatin1String("HA070MS") ? QStringLiteral("PAY_TOT_AMT")
                                                        : QStringLiteral("PREPAY_TOT_AMT")));
    q.open();
    QStringList faults;
    int bills = 0;
    while (q.next()) {
        ++bills;
        if (q.value(1).toLongLong() != q.value(2).toLongLong())
            faults << QStringLiteral("bill %1: lines %2, tenders %3")
                          .arg(q.value(0), q.value(1), q.value(2));
    }
    // An empty result counts as a fault, so a save that wrote no paid line cannot pass as
    // balanced.
    if (bills == 0)
        faults << QStringLiteral("no paid bill");
    return faults.join(u'\n');
}

// --- OK and Close

void TestPayDialogs::okChecks_data()
{
    QTest::addColumn<bool>("settlementDialog");
    QTest::addColumn<qint64>("cash");
    // An empty value leaves the prepaid-card box unticked.
    QTest::addColumn<QString>("prepaidNo");   // empty: box not ticked
    QTest::addColumn<qint64>("group");
    QTest::addColumn<QString>("message");     // empty: closes with OK

    const QString unpaid = QStringLiteral("입금액이 정확하지 않습니다");
    // 80000 is due in every row. Cash 1 won under or 1 won over the due amount draws the same
    // message.
    QTest::newRow("settlement balanced") << true << qint64(80000) << QString() << qint64(0)
                                         << QString();
    QTest::newRow("settlement 1 won unpaid") << true << qint64(79999) << QString() << qint64(0)
                                             << unpaid;
    QTest::newRow("settlement 1 won over") << true << qint64(80001) << QString() << qint64(0)
                                           << unpaid;
    // A number shorter than kPrepaidCard is refused even though the cash balances.
    QTest::newRow("prepaid number short")
        << true << qint64(80000) << QStringLiteral("941012341234") << qint64(0)
        << QStringLiteral("선불카드번호 입력이 잘못되었습니다. 확인해보세요.");
    // 70000 cash + 10000 group meets the 80000 due, but with no group number the row is still
    // refused.
    QTest::newRow("group without number") << true << qint64(70000) << QString() << qint64(10000)
                                          << QStringLiteral("단체번호가 존재하지 않습니다");
    QTest::newRow("prepaid balanced") << false << qint64(80000) << QString() << qint64(0)
                                      << QString();
    QTest::newRow("prepaid 1 won unpaid") << false << qint64(79999) << QString() << qint64(0)
                                          << unpaid;
    QTest::newRow("prepaid 1 won over") << false << qint64(80001) << QString() << qint64(0)
                                        << unpaid;
}

void TestPayDialogs::okChecks()
{
    QFETCH(bool, settlementDialog);
    QFETCH(qint64, cash);
    QFETCH(QString, prepaidNo);
    QFETCH(qint64, group);
    QFETCH(QString, message);

    // Both helpers return different subclasses, so one side is cast to the common base to give the
    // conditional operator a single type.
    TPaymentDialog *dlg = settlementDialog ? static_cast<TPaymentDialog *>(settlement(80000))
                                           : prepaid(80000);
    TfamHZF000 *f = dlg->famIpgum;
    if (!prepaidNo.isEmpty()) {
        f->chkSunbulCardNo->setChecked(true);
        f->edtSunbulCardNo->setText(prepaidNo);
    }
    f->wneCashAmt->setValue(cash);
    f->wneEventAmt->setValue(group);
    // Clearing here means only the messages caused by the OK click are compared.
    MessageSeam::clear();
    QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("bbtOK")), Qt::LeftButton);

    // A refused OK shows exactly one message and leaves the dialog shown; an accepted OK hides it
    // with Accepted.
    QCOMPARE(messagesShown(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(dlg->isVisible(), !message.isEmpty());
    if (message.isEmpty())
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
}

void TestPayDialogs::closeRefusedWithCardRows_data()
{
    QTest::addColumn<bool>("settlementDialog");
    QTest::newRow("settlement") << true;
    QTest::newRow("prepaid") << false;
}

void TestPayDialogs::closeRefusedWithCardRows()
{
    QFETCH(bool, settlementDialog);
    TPaymentDialog *dlg = settlementDialog ? static_cast<TPaymentDialog *>(settlement(80000))
                                           : prepaid(80000);
    // A row in the card grid counts as an approved card. Close is refused while it is there, and
    // the dialog closes as Rejected once the row is removed.
    dlg->famIpgum->rgrCard->appendRow({QStringLiteral("9410-****-****-1234")});
    auto close = dlg->findChild<QPushButton *>(QStringLiteral("bbtClose"));
    QTest::mouseClick(close, Qt::LeftButton);
    QCOMPARE(messagesShown(),
             QStringList{QStringLiteral("신용카드 승인건이 존재합니다. 취소후 다시 시도하십시요")});
    QVERIFY(dlg->isVisible());

    dlg->famIpgum->rgrCard->removeRow(0);
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!dlg->isVisible());
    QCOMPARE(dlg->result(), int(QDialog::Rejected));
}

void TestPayDialogs::closeBoxOnlyThroughButtons()
{
    TfrmHZH120 *dlg = settlement(80000);
    // The settlement dialog refuses its close box, and Escape leaves it shown too.
    QVERIFY(!dlg->close());
    QTest::keyClick(dlg, Qt::Key_Escape);
    QVERIFY(dlg->isVisible());

    // The prepaid dialog closes by its close box as by Close.
    TfrmHZH090 *pre = prepaid(80000);
    // The prepaid dialog accepts its close box.
    QVERIFY(pre->close());
}

void TestPayDialogs::creditNeedsCreditMember_data()
{
    QTest::addColumn<QString>("memberNo");
    QTest::addColumn<QString>("trustYn");
    QTest::addColumn<int>("daysValid");
    QTest::addColumn<QString>("message");

    // The member row is inserted by the test with DATE_TO set daysValid days from the server day.
    // Day 0 is still accepted, -1 is expired, and TRUST_YN "N" is refused with the same message.
    const QString notCredit =
        QStringLiteral("외상가능고객으로 등록되어 있지 않습니다. 재무팀에 확인바랍니다.");
    // This number is not in KB010MS, so the no-member message is shown instead.
    QTest::newRow("no member") << QStringLiteral("123456789") << QStringLiteral("Y") << 1
                               << QStringLiteral("회원등록이 되어있지 않아 외상이 불가합니다.");
    QTest::newRow("credit member") << QStringLiteral("M000000001") << QStringLiteral("Y") << 0
                                   << QString();
    QTest::newRow("not trusted") << QStringLiteral("M000000001") << QStringLiteral("N") << 1
                                 << notCredit;
    QTest::newRow("expired") << QStringLiteral("M000000001") << QStringLiteral("Y") << -1
                             << notCredit;
}

void TestPayDialogs::creditNeedsCreditMember()
{
    QFETCH(QString, memberNo);
    QFETCH(QString, trustYn);
    QFETCH(int, daysValid);
    QFETCH(QString, message);

    m_db.insert("KB010MS", {{"MEMBER_NO", "M000000001"}, {"MEMBER_NAME", QStringLiteral("회원")},
                            {"DATE_TO", m_db.serverDay(daysValid)}, {"TRUST_YN", trustYn}});
    TfrmHZH120 *dlg = settlement(80000);
    // Key clicks and the focus checks below need the window active.
    QVERIFY(QTest::qWaitForWindowActive(dlg));
    dlg->MemberNo = memberNo;
    TfamHZF000 *f = dlg->famIpgum;
    // The expected messages for one choice of Credit: exactly the one message, or none.
    const QStringList once = message.isEmpty() ? QStringList() : QStringList{message};
    // Every way of choosing Credit, by the mouse and by the keys.
    const std::pair<const char *, std::function<void()>> ways[] = {
        {"click on the button", [f] { QTest::mouseClick(f->sbtCredit, Qt::LeftButton); }},
        {"click on the selector", [f] { QTest::mouseClick(f->edtCredit, Qt::LeftButton); }},
        {"Up from Cash", [f] { QTest::keyClick(f->edtCash, Qt::Key_Up); }},
        {"Down from the certificates",
         [f] {
             // The certificate row is selected and messages are cleared, so only the Down key's
             // result is compared.
             f->selectTender(TfamHZF000::Tiket);
             MessageSeam::clear();
             f->edtTiket->setFocus();
             QTest::keyClick(f->edtTiket, Qt::Key_Down);
         }},
        {"Tab onto the selector, then Enter",
         [f, &message] {
             // After focusing, nothing is shown and a refused member is not on the credit panel;
             // only Return runs the check.
             f->edtCredit->setFocus();   // as Tab reaches it: nothing asked, nothing shown
             QCOMPARE(messagesShown(), QStringList());
             if (!message.isEmpty())
                 QVERIFY(f->stkDetail->currentWidget() != f->panCreditDetail);
             QTest::keyClick(f->edtCredit, Qt::Key_Return);
         }},
    };
    // Each way starts from Cash with focus on its selector and no messages. A refusal leaves focus
    // on the cash amount; an acceptance shows the credit panel.
    for (const auto &[way, choose] : ways) {
        f->selectTender(TfamHZF000::Cash);
        f->edtCash->setFocus();
        MessageSeam::clear();
        choose();
        QVERIFY2(messagesShown() == once, way);
        QVERIFY2((f->stkDetail->currentWidget() == f->panCreditDetail) == message.isEmpty(), way);
        if (!message.isEmpty())
            QVERIFY2(QApplication::focusWidget() == f->wneCashAmt, way);
    }

    // OK asks again, however the amount came in.
    f->wneCreditAmt->setValue(80000);
    MessageSeam::clear();
    QTest::mouseClick(dlg->bbtOK, Qt::LeftButton);
    QCOMPARE(messagesShown(), once);
    QCOMPARE(dlg->isVisible(), !message.isEmpty());
}

// The prepaid dialog offers cash, card and card approved elsewhere only: the other rows are
// not shown and neither the keys nor a host's choice reach them.
void TestPayDialogs::prepaidOffersWhatItPosts()
{
    // Focus and the key checks need the window active.
    TfrmHZH090 *dlg = prepaid(80000);
    QVERIFY(QTest::qWaitForWindowActive(dlg));
    TfamHZF000 *f = dlg->famIpgum;
    for (int t = 0; t < TfamHZF000::TenderCount; ++t) {
        const auto tender = TfamHZF000::Tender(t);
        // A tender is offered exactly when its index is at most EasyCheck, so the enum lists the
        // offered tenders first. The loop checks the selector, the button and the amount label of
        // each tender.
        const bool offered = t <= TfamHZF000::EasyCheck;
        QCOMPARE(f->tenderOffered(tender), offered);
        QCOMPARE(f->selector(tender)->isVisible(), offered);
        QCOMPARE(f->speedButton(tender)->isVisible(), offered);
        QCOMPARE(f->amountLabel(tender)->isVisible(), offered);
    }
    // Up from Cash wraps to the last tender offered, Down from it back to Cash.
    f->edtCash->setFocus();
    QTest::keyClick(f->edtCash, Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f->edtEasyCheck));
    QTest::keyClick(f->edtEasyCheck, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f->edtCash));
    // Selecting a tender that is not offered leaves the cash detail showing and shows no message.
    f->selectTender(TfamHZF000::Credit);
    QCOMPARE(f->stkDetail->currentWidget(), static_cast<QWidget *>(f->panCashDetail));
    QCOMPARE(messagesShown(), QStringList());
}

// --- Saves

void TestPayDialogs::settlementSave_data()
{
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<QString>("payNo");
    QTest::addColumn<qint64>("deposit");
    QTest::addColumn<qint64>("prepaidAmt");
    // Each entry reads code:amount:remarks; cash has empty remarks.
    QTest::addColumn<QStringList>("tenders");   // code:amount:remarks in posting order

    QTest::newRow("cash, number drawn")
        << 1 << QString() << qint64(0) << qint64(0) << QStringList{"110:80000:"};
    QTest::newRow("three rows, one number drawn for all")
        << 3 << QString() << qint64(0) << qint64(0) << QStringList{"110:80000:"};
    // 30000 of the 80000 comes from the deposit and is posted first with the reservation as its
    // remarks; cash covers the other 50000.
    QTest::newRow("deposit first, then cash")
        << 1 << QString() << qint64(30000) << qint64(0)
        << QStringList{"440:30000:" + kRsv, "110:50000:"};
    // 7000 on the prepaid card, with its number as remarks, then 73000 = 80000 - 7000 in cash.
    QTest::newRow("prepaid card part of the cash")
        << 1 << QString() << qint64(0) << qint64(7000)
        << QStringList{"110:7000:" + kPrepaidCard, "110:73000:"};
}

void TestPayDialogs::settlementSave()
{
    QFETCH(int, rowCount);
    QFETCH(QString, payNo);
    QFETCH(qint64, deposit);
    QFETCH(qint64, prepaidAmt);
    QFETCH(QStringList, tenders);

    // The deposit is stored under the reservation, and setRsvAmt gives the frame the same amount.
    if (deposit > 0)
        m_db.insert("CA030MS", {{"RSV_NO", kRsv}, {"SEQ_NO", "1"}, {"PAY_CODE", "110"},
                                {"DEPOSIT_AMT", QString::number(deposit)}});
    SettlementUnderTest *dlg = settlement(80000);
    TfamHZF000 *f = dlg->famIpgum;
    f->setRsvAmt(deposit);
    if (prepaidAmt > 0) {
        f->chkSunbulCardNo->setChecked(true);
        f->edtSunbulCardNo->setText(kPrepaidCard);
        f->wneSunbulAmt->setValue(prepaidAmt);
        // The cash beside the prepaid card is the remainder: 80000 - 0 - 7000 = 73000.
        f->wneSunbulCashAmt->setValue(80000 - deposit - prepaidAmt);
    } else {
        f->wneCashAmt->setValue(80000 - deposit);
    }
    QTest::mouseClick(dlg->bbtOK, Qt::LeftButton);
    QCOMPARE(messagesShown(), QStringList());
    QCOMPARE(dlg->result(), int(QDialog::Accepted));

    // The first row pays the whole 80000. Extra rows, lockers 102 and 103, pay 0 but share the
    // bill.
    TPaymentDialog::Rows rows{settleRow("101", 80000, payNo)};
    for (int i = 1; i < rowCount; ++i)
        rows << settleRow(QString::number(101 + i), 0, payNo);
    const qint64 cash = 80000 - deposit;
    // Captured by reference and run during Save, at the moment the receipt is issued.
    dlg->atReceipt = [&] {
        // The receipt comes after the commit: another connection already sees the bill.
        QVERIFY(!m_db.db().inTransaction());
        QCOMPARE(count("HA070MS"), rowCount);
    };
    // On failure the recorded messages are shown, joined by '|'.
    QVERIFY2(dlg->Save(rows, 0), qPrintable(messagesShown().join(u'|')));
    QCOMPARE(messagesShown(), QStringList());
    // One receipt of 80000 - deposit. With the prepaid card that is still 80000, since the card
    // part is not subtracted.
    QCOMPARE(dlg->receipts, QList<qint64>{cash});

    // One number, in every row and every line.
    QCOMPARE(one("SELECT COUNT(DISTINCT PAY_NO) FROM HA070MS"), QStringLiteral("1"));
    // Save writes back into the rows, so every row must carry the drawn number, the rows paying 0
    // included.
    const QString drawn = one("SELECT MAX(PAY_NO) FROM HA070MS");
    for (const QStringList &row : rows)
        QCOMPARE(row[TfrmHZH120::scPayNo], drawn);
    QCOMPARE(rows[0][TfrmHZH120::scPayYN], QStringLiteral("Y"));
    // Only the visit paid is marked paid; every row's charges are taken into the settlement.
    QCOMPARE(one("SELECT COUNT(*) FROM HA010MS WHERE PAY_YN = 'Y'"), QStringLiteral("1"));
    QCOMPARE(one("SELECT PAY_YN FROM HA010MS WHERE LOCKER_NO = '101'"), QStringLiteral("Y"));
    QCOMPARE(one("SELECT COUNT(DISTINCT LOCKER_NO) FROM HA020MS WHERE PREPAY_GUBUN = 'D'"),
             QString::number(rowCount));

    // The tenders in order, each with its sales-tender copy, and the books balance.
    QStringList posted;
    // Tender rows are read in SEQ_NO order and compared after trimming the remarks.
    db::Query q(m_db.db());
    q.setSql("SELECT PAY_CODE, PAY_AMT, REMARKS FROM HA050MS ORDER BY SEQ_NO");
    q.open();
    while (q.next())
        posted << QStringLiteral("%1:%2:%3").arg(q.value(0), q.value(1), q.value(2).trimmed());
    QCOMPARE(posted, tenders);
    // One IA020MS row is expected per tender row.
    QCOMPARE(count("IA020MS"), tenders.size());
    QCOMPARE(booksFault("HA070MS", "HA050MS"), QString());
}

void TestPayDialogs::failedSaveLeavesNothing_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("closed day") << QStringLiteral("closed");
    QTest::newRow("tender above the bill") << QStringLiteral("over");
}

void TestPayDialogs::failedSaveLeavesNothing()
{
    QFETCH(QString, fault);

    // A closed-day row for kDay makes the save fail.
    if (fault == QLatin1String("closed"))
        m_db.insert("HC010MS", {{"SALE_DATE", kDay}, {"CLOSE_YN", "Y"}});
    SettlementUnderTest *dlg = settlement(80000);
    dlg->famIpgum->wneCashAmt->setValue(80000);
    QTest::mouseClick(dlg->bbtOK, Qt::LeftButton);
    // OK passes, because both faults show only at save time.
    QCOMPARE(dlg->result(), int(QDialog::Accepted));

    // "over": the line pays less than the tenders.
    const qint64 linePaid = fault == QLatin1String("over") ? 60000 : 80000;
    TPaymentDialog::Rows rows{settleRow("101", linePaid), settleRow("102", 0)};
    // A copy to prove a failed save writes no pay number or paid flag back into the rows.
    const TPaymentDialog::Rows before = rows;
    QVERIFY(!dlg->Save(rows, 0));
    QCOMPARE(rows, before);
    QVERIFY(dlg->receipts.isEmpty());
    const QStringList shown = messagesShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().startsWith(kSaveError), qPrintable(shown.first()));
    // After the failure no transaction is open, every posting table is empty, no visit is paid and
    // no charge is marked.
    QVERIFY(!m_db.db().inTransaction());
    for (const char *table : {"HA070MS", "HA071MS", "HA050MS", "IA020MS", "HA100MS"})
        QCOMPARE(count(QLatin1String(table)), 0);
    QCOMPARE(one("SELECT COUNT(*) FROM HA010MS WHERE PAY_YN = 'Y'"), QStringLiteral("0"));
    QCOMPARE(one("SELECT COUNT(*) FROM HA020MS WHERE COALESCE(PREPAY_GUBUN, '') <> ''"),
             QStringLiteral("0"));

    // Put right, the same payment saves once and gets one receipt.
    m_db.clear({"HC010MS"});
    rows = {settleRow("101", 80000), settleRow("102", 0)};
    QVERIFY2(dlg->Save(rows, 0), qPrintable(messagesShown().join(u'|')));
    QCOMPARE(dlg->receipts, QList<qint64>{80000});
    QCOMPARE(booksFault("HA070MS", "HA050MS"), QString());
}

void TestPayDialogs::prepaidSave()
{
    TfrmHZH090 *dlg = prepaid(90000);
    dlg->famIpgum->wneCashAmt->setValue(90000);
    QTest::mouseClick(dlg->bbtOK, Qt::LeftButton);
    QCOMPARE(dlg->result(), int(QDialog::Accepted));

    // Locker 101 pays 90000 and 102 pays 0. Both get an HA060MS row under one drawn number, and
    // the zero row gets the number too.
    TPaymentDialog::Rows rows{prepayRow("101", 90000), prepayRow("102", 0)};
    QVERIFY2(dlg->Save(rows, 0), qPrintable(messagesShown().join(u'|')));
    QCOMPARE(messagesShown(), QStringList());
    QCOMPARE(one("SELECT COUNT(DISTINCT PAY_NO) FROM HA060MS"), QStringLiteral("1"));
    QCOMPARE(count("HA060MS"), 2);
    const QString drawn = one("SELECT MAX(PAY_NO) FROM HA060MS");
    QCOMPARE(rows[1][TfrmHZH090::pcPayNo], drawn);
    QCOMPARE(rows[0][TfrmHZH090::pcPayYN], QStringLiteral("Y"));
    // The entry fee (the kind ticked) of the paid visit is marked prepaid, nothing else.
    QCOMPARE(one("SELECT COUNT(*) FROM HA020MS WHERE PREPAY_GUBUN = 'P'"), QStringLiteral("1"));
    QCOMPARE(one("SELECT LOCKER_NO FROM HA020MS WHERE PREPAY_GUBUN = 'P'"),
             QStringLiteral("101"));
    // A single cash tender row of 90000, with one IA020MS row beside it.
    QCOMPARE(one("SELECT PAY_CODE || ':' || PAY_AMT FROM HA040MS"), QStringLiteral("110:90000"));
    QCOMPARE(count("IA020MS"), 1);
    QCOMPARE(booksFault("HA060MS", "HA040MS"), QString());
}

// Whatever the dialog takes is posted, line by line, and the books balance.
void TestPayDialogs::noAcceptedTenderLost_data()
{
    QTest::addColumn<bool>("settlementDialog");
    QTest::addColumn<QStringList>("taken");     // tender:amount
    QTest::addColumn<QStringList>("tenders");   // code:amount:remarks in posting order

    // Every row's takings sum to the 90000 due: 50000 + 30000 + 10000, 7000 + 83000, and 30000 +
    // 10000 + 50000.
    QTest::newRow("prepaid: cash, card, card approved elsewhere")
        << false << QStringList{"cash:50000", "card:30000", "easy:10000"}
        << QStringList{"110:50000:", "120:30000:", "120:10000:이지체크"};
    QTest::newRow("prepaid: prepaid card and cash")
        << false << QStringList{"sunbul:7000", "sunbulcash:83000"}
        << QStringList{"110:7000:" + kPrepaidCard, "110:83000:"};
    QTest::newRow("settlement: cash, card elsewhere, credit")
        << true << QStringList{"cash:30000", "easy:10000", "credit:50000"}
        << QStringList{"110:30000:", "120:10000:이지체크", "170:50000:"};
}

void TestPayDialogs::noAcceptedTenderLost()
{
    QFETCH(bool, settlementDialog);
    QFETCH(QStringList, taken);
    QFETCH(QStringList, tenders);

    // A trusted member valid for 30 more days, so credit is accepted in the settlement row.
    const QString member = QStringLiteral("M000000001");
    m_db.insert("KB010MS", {{"MEMBER_NO", member}, {"MEMBER_NAME", QStringLiteral("회원")},
                            {"DATE_TO", m_db.serverDay(30)}, {"TRUST_YN", "Y"}});
    const qint64 due = 90000;
    TPaymentDialog *dlg = settlementDialog ? static_cast<TPaymentDialog *>(settlement(due))
                                           : prepaid(due);
    dlg->MemberNo = member;
    QVERIFY(QTest::qWaitForWindowActive(dlg));
    TfamHZF000 *f = dlg->famIpgum;
    // Each entry splits at ':' into a kind and an amount, for example "card:30000" gives card and
    // 30000.
    for (const QString &t : taken) {
        const QString kind = t.section(u':', 0, 0);
        const qint64 amount = t.section(u':', 1).toLongLong();
        if (kind == QLatin1String("cash")) {
            f->wneCashAmt->setValue(amount);
        } else if (kind == QLatin1String("card")) {
            approveCard(f, amount);
        } else if (kind == QLatin1String("easy")) {
            // A card approved elsewhere is added as an approved grid row dated kDay. calcFooters()
            // refreshes the grid totals so its amount counts toward the payment.
            QStringList row(TfamHZF000::CardColumnCount);
            row[TfamHZF000::colCardNo] = QStringLiteral("941012");
            row[TfamHZF000::colSaleAmt] = QString::number(amount);
            row[TfamHZF000::colAgreeNo] = QStringLiteral("12345678");
            row[TfamHZF000::colSaleYN] = QStringLiteral("Y");
            row[TfamHZF000::colAgreeYN] = QStringLiteral("Y");
            row[TfamHZF000::colAgreeDate] = kDay;
            row[TfamHZF000::colNormalAgreeYN] = QStringLiteral("N");
            f->rgrEasyCheck->appendRow(row);
            f->rgrEasyCheck->calcFooters();
        } else if (kind == QLatin1String("sunbul")) {
            f->chkSunbulCardNo->setChecked(true);
            f->edtSunbulCardNo->setText(kPrepaidCard);
            f->wneSunbulAmt->setValue(amount);
        } else if (kind == QLatin1String("sunbulcash")) {
            f->wneSunbulCashAmt->setValue(amount);
        } else if (kind == QLatin1String("credit")) {
            // Choosing Credit must put focus on its amount, which is then typed.
            f->selectTender(TfamHZF000::Credit);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f->wneCreditAmt));
            QTest::keyClicks(f->wneCreditAmt, QString::number(amount));
        }
    }
    // The takings are checked to leave payNoAmt() at 0 before OK.
    QCOMPARE(f->payNoAmt(), qint64(0));
    QTest::mouseClick(dlg->bbtOK, Qt::LeftButton);
    QCOMPARE(messagesShown(), QStringList());
    QCOMPARE(dlg->result(), int(QDialog::Accepted));

    const QString lines = settlementDialog ? QStringLiteral("HA070MS") : QStringLiteral("HA060MS");
    const QString tenderTable =
        settlementDialog ? QStringLiteral("HA050MS") : QStringLiteral("HA040MS");
    bool saved = false;
    if (settlementDialog) {
        TPaymentDialog::Rows rows{settleRow("101", due)};
        // The cast reaches the subclass Save for the dialog built.
        saved = static_cast<TfrmHZH120 *>(dlg)->Save(rows, 0);
    } else {
        TPaymentDialog::Rows rows{prepayRow("101", due)};
        saved = static_cast<TfrmHZH090 *>(dlg)->Save(rows, 0);
    }
    QVERIFY2(saved, qPrintable(messagesShown().join(u'|')));
    QStringList posted;
    db::Query q(m_db.db());
    // Tenders are read from HA050MS for the settlement and HA040MS for prepaid, in posting order.
    q.setSql("SELECT PAY_CODE, PAY_AMT, REMARKS FROM " + tenderTable + " ORDER BY SEQ_NO");
    q.open();
    while (q.next())
        posted << QStringLiteral("%1:%2:%3").arg(q.value(0), q.value(1), q.value(2).trimmed());
    QCOMPARE(posted, tenders);
    QCOMPARE(count("IA020MS"), tenders.size());
    QCOMPARE(booksFault(lines, tenderTable), QString());
}

// An amount on a tender the prepaid dialog does not post (set as a host or a stray key might)
// is refused at OK, and a save called all the same writes nothing.
void TestPayDialogs::prepaidRefusesWhatItDoesNotPost_data()
{
    QTest::addColumn<int>("tender");
    QTest::newRow("room") << int(TfamHZF000::Room);
    QTest::newRow("group") << int(TfamHZF000::Event);
    QTest::newRow("certificate") << int(TfamHZF000::Tiket);
    QTest::newRow("credit") << int(TfamHZF000::Credit);
}

void TestPayDialogs::prepaidRefusesWhatItDoesNotPost()
{
    QFETCH(int, tender);
    TfrmHZH090 *dlg = prepaid(90000);
    TfamHZF000 *f = dlg->famIpgum;
    f->wneCashAmt->setValue(60000);
    // An amount is set straight on a tender that is not offered. 60000 + 30000 meets the 90000
    // due, so only that tender can cause the refusal.
    f->amountLabel(TfamHZF000::Tender(tender))->setValue(30000);
    QCOMPARE(f->payNoAmt(), qint64(0));
    QTest::mouseClick(dlg->bbtOK, Qt::LeftButton);
    const QStringList shown = messagesShown();
    QCOMPARE(shown.size(), 1);
    // The message must contain that tender's selector text together with the refusal phrase.
    QVERIFY2(shown.first().contains(f->selector(TfamHZF000::Tender(tender))->text())
                 && shown.first().contains(QStringLiteral("받을 수 없습니다")),
             qPrintable(shown.first()));
    QVERIFY(dlg->isVisible());

    MessageSeam::clear();
    TPaymentDialog::Rows rows{prepayRow("101", 90000)};
    // Save called anyway fails with the save error and writes no prepay, tender or sales-tender
    // row.
    QVERIFY(!dlg->Save(rows, 0));
    QCOMPARE(messagesShown().size(), 1);
    QVERIFY(messagesShown().first().startsWith(kSaveError));
    for (const char *table : {"HA060MS", "HA040MS", "IA020MS"})
        QCOMPARE(count(QLatin1String(table)), 0);
}

void TestPayDialogs::cardRowSurvivesFailedSave()
{
    // The day is closed before the card is taken, so the save fails with the card already
    // approved.
    m_db.insert("HC010MS", {{"SALE_DATE", kDay}, {"CLOSE_YN", "Y"}});
    SettlementUnderTest *dlg = settlement(80000);
    QVERIFY(QTest::qWaitForWindowActive(dlg));
    TfamHZF000 *f = dlg->famIpgum;
    approveCard(f, 30000);
    QCOMPARE(f->rgrCard->rowCount(), 1);
    // The approval writes its IA030MS row at once, before any save.
    QCOMPARE(count("IA030MS"), 1);
    f->wneCashAmt->setValue(50000);
    QTest::mouseClick(dlg->bbtOK, Qt::LeftButton);
    QCOMPARE(dlg->result(), int(QDialog::Accepted));

    TPaymentDialog::Rows rows{settleRow("101", 80000)};
    QVERIFY(!dlg->Save(rows, 0));
    // The failed save keeps the approval row and the grid row, and posts no tender.
    QCOMPARE(count("IA030MS"), 1);
    QCOMPARE(count("HA050MS"), 0);
    QCOMPARE(f->rgrCard->rowCount(), 1);

    // Saved again on an open day, the card is one of the tenders and the books balance.
    m_db.clear({"HC010MS"});
    // On the reopened day the same rows save and the 30000 card becomes a tender. IA030MS stays at
    // one row, and the receipt is for the 50000 cash only.
    QVERIFY2(dlg->Save(rows, 0), qPrintable(messagesShown().join(u'|')));
    QCOMPARE(one("SELECT COUNT(*) FROM HA050MS WHERE PAY_CODE = '120' AND PAY_AMT = 30000"),
             QStringLiteral("1"));
    QCOMPARE(count("IA030MS"), 1);
    QCOMPARE(dlg->receipts, QList<qint64>{50000});
    QCOMPARE(booksFault("HA070MS", "HA050MS"), QString());
}

// Creates the application and runs every slot; the moc include is needed because Q_OBJECT is
// declared in this source file.
QTEST_MAIN(TestPayDialogs)
#include "tst_paydialogs.moc"
