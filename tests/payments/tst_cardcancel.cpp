// The card cancellation dialog TfrmHZH110 against the card-terminal stand-in: which approvals
// it lists, the "card ready" prompts, refusals by the network, the rows it leaves in the
// database, the vouchers it prints, a cancellation whose row cannot be written, and a retry
// when the cashier comes back to the window. Then the manager confirmation TfrmHZH150.

#include "../cardgateway/StandInFixture.h"
#include "../common/CommonTestDb.h"

#include "cardgateway/CardGateway.h"
#include "cardgateway/CardJournal.h"
#include "core/Globals.h"
#include "framework/grid/RealGrid.h"
#include "framework/report/ReportSettings.h"
#include "payments/TfrmHZH110.h"
#include "payments/TfrmHZH150.h"
#include "server/Server.h"
#include "support/PdfText.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <memory>

namespace {

// Sale day, locker, locker sequence and bill number shared by every row that approve records and
// by the query in cancellationRows; run points the dialog at the same day, locker and sequence, so
// the dialog and the queries read the same bill.
const QString kDay = QStringLiteral("20261214");
const QString kLocker = QStringLiteral("101");
const QString kSeq = QStringLiteral("1");
const QString kBill = QStringLiteral("1011D");
const QString kCard1 = QStringLiteral("9430121234561234");
const QString kCard2 = QStringLiteral("5570209876543210");
// Employee inserted into ZA010MS in initTestCase and given a server-side password, so TfrmHZH150
// can look up the name and check the password.
const QString kManager = QStringLiteral("8001");
const QString kManagerName = QStringLiteral("김지배");
const QString kManagerPassword = QStringLiteral("Mgr#2024");

// The dialog with its write seam open: a test may change what is sent for a row.
class CancelUnderTest : public TfrmHZH110
{
public:
    // Called on a copy of the row inputs just before the base class writes them. When it is left
    // empty, rows go through unchanged.
    std::function<void(QHash<QString, QString> &)> beforeWrite;

protected:
    // Copies the inputs so the hook can edit them without touching the caller's hash, then returns
    // whatever the real write returns.
    QString writeCardRow(const QHash<QString, QString> &inputs) override
    {
        QHash<QString, QString> sent = inputs;
        if (beforeWrite)
            beforeWrite(sent);
        return TfrmHZH110::writeCardRow(sent);
    }
};

// Texts of the messages captured by MessageSeam whose kind matches, in the order shown. Tests call
// MessageSeam::clear before the action they check, so earlier messages don't count.
QStringList shown(const QString &kind)
{
    QStringList out;
    for (const MessageSeam::Shown &s : MessageSeam::shown()) {
        if (s.kind == kind)
            out << s.message;
    }
    return out;
}

// Expected "card ready" text for one card, built from the masked number as the grid shows it.
QString prompt(const QString &shownCard)
{
    return shownCard + QStringLiteral(" 카드를 준비해 주세요.");
}

} // namespace

class TestCardCancel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void layout();
    void cancelsEveryStandingApproval_data();
    void cancelsEveryStandingApproval();
    void refusedCancellationLeavesOutcomeEmpty();
    void voucherNamesOriginalApproval();
    void unrecordedCancellationIsReported();

    void managerConfirmation_data();
    void managerConfirmation();

private:
    void terminalSettings(const QList<QPair<QString, QVariant>> &extra = {});
    // An approval made at the stand-in and recorded as the payment frame records it.
    QString approve(qint64 amount, const QString &card);
    // Shows the dialog and waits until its first run has ended.
    void run(CancelUnderTest &dialog);
    // Cancel-outcome cell of each grid row, top to bottom. An empty cell means that approval was
    // not cancelled and recorded.
    QStringList outcomes(const TfrmHZH110 &dialog) const;
    // "SALE_AMT|CARD_NO|AGREE_NO|ORG_AGREE_NO" of the bill's cancellation rows.
    QStringList cancellationRows();

    // Shared by the whole run; init empties only the three tables the tests fill, so the employee
    // row from initTestCase stays.
    CommonTestDb m_db;
    QTemporaryDir m_terminalDir;
    QString m_terminalIni;
    QString m_stateFile;
    // Started once in initTestCase; cleanup checks after each test that it is still running.
    std::unique_ptr<standin::Terminal> m_terminal;
    // A new temporary folder per test, holding a copy of the client module. It becomes the current
    // directory and AppFolder, and CardJournal reads it, so each test starts from a folder no
    // earlier test used.
    std::unique_ptr<QTemporaryDir> m_program;
    QString m_folder;
};

void TestCardCancel::initTestCase()
{
    COMMON_DB_INIT(m_db);
    QVERIFY(m_terminalDir.isValid());
    m_terminalIni = m_terminalDir.filePath(QStringLiteral("KSCAT.ini"));
    m_stateFile = m_terminalDir.filePath(QStringLiteral("state"));
    terminalSettings();
    m_terminal = std::make_unique<standin::Terminal>(m_terminalIni);
    QVERIFY2(m_terminal->start(), "the terminal stand-in did not start");
    // Receipts are written as PDF files under the temporary directory, so the voucher test can
    // read their text back with pdfText.
    ReportSettings::setIniPath(m_terminalDir.filePath(QStringLiteral("receipt.ini")));
    QSettings ini(ReportSettings::iniPath(), QSettings::IniFormat);
    ini.setValue(QStringLiteral("Receipt/Output"), QStringLiteral("pdf"));
    ini.setValue(QStringLiteral("Receipt/Paper"), QStringLiteral("80mm"));
    ini.setValue(QStringLiteral("Receipt/PdfFolder"),
                 m_terminalDir.filePath(QStringLiteral("print")));
    ini.sync();
    // Globals that the dialog and the gateway read: employee, local address, terminal id, the
    // remark printed on vouchers, and no sign-pad port.
    EmpNo = QStringLiteral("1001");
    LocalIp = QStringLiteral("10.0.0.5");
    CardTerminalId = QStringLiteral("ABC");
    ReceiptRemark = QStringLiteral("대표이사 홍대표");
    SignPadPort = 0;
    // Employee row and password that TfrmHZH150 checks in managerConfirmation.
    m_db.insert(QStringLiteral("ZA010MS"), {{"EMP_NO", kManager}, {"EMP_NAME", kManagerName}});
    QVERIFY(server::setEmployeePassword(m_db.db(), kManager, kManagerPassword));
}

void TestCardCancel::cleanupTestCase()
{
    // Stops the terminal before the database goes and before message capture stops.
    m_terminal.reset();
    ReportSettings::setIniPath(QString());
    m_db.destroy();
    MessageSeam::stop();
}

void TestCardCancel::terminalSettings(const QList<QPair<QString, QVariant>> &extra)
{
    QList<QPair<QString, QVariant>> values{
        {QStringLiteral("ApprovalDateTime"), QStringLiteral("20261214140510")},
        {QStringLiteral("StateFile"), m_stateFile},
    };
    values += extra;
    standin::writeSettings(m_terminalIni, values);
}

void TestCardCancel::init()
{
    // Empties the tables that approvals, cancellations and visit rows go into, so one test's bill
    // doesn't show in the next.
    m_db.clear({QStringLiteral("IA030MS"), QStringLiteral("IA030DT"), QStringLiteral("HA010MS")});
    // Replacing the pointer deletes the previous test's folder; cleanup has already moved the
    // current directory out of it.
    m_program = std::make_unique<QTemporaryDir>();
    m_folder = m_program->path() + QLatin1Char('/');
    QVERIFY(standin::copyFile(standin::modulePath(), m_folder + CardGateway::clientModule()));
    QVERIFY(QDir::setCurrent(m_folder));
    AppFolder = m_folder;
    // Back to the plain terminal settings, in case a test ended with extra keys such as
    // RefuseAmounts.
    terminalSettings();
    MessageSeam::clear();
}

void TestCardCancel::cleanup()
{
    // Leaves the program folder so it is not the current directory when the next init deletes it.
    QDir::setCurrent(QDir::tempPath());
    QVERIFY(m_terminal->running());
}

QString TestCardCancel::approve(qint64 amount, const QString &card)
{
    terminalSettings({{QStringLiteral("CardNo"), card}});
    TCardInfo c;
    c.SaleYN = QStringLiteral("Y");
    c.AgreeYN = QStringLiteral("Y");
    c.NormalAgreeYN = QStringLiteral("Y");
    c.SaleAmt = amount;
    // On success, CardApprove has filled the reply fields of c that go into the row below: card
    // number, approval number, companies, join number and approval date.
    if (!CardApprove(kLocker, kSeq, kDay, c))
        return QString();
    // Approval rows use edit status 1 and no original approval; the rows for earlier cancellations
    // in cancelsEveryStandingApproval use status 2 and carry AORG_AGREE_NO.
    RecordCardRow(m_db.db(), m_folder,
                  {{"ASALE_DATE", kDay}, {"AUPJANG_CODE", "2001"}, {"APOS_NO", "01"},
                   {"ABILL_NO", kBill}, {"ASALE_YN", "Y"}, {"AAGREE_YN", "Y"},
                   {"ASALE_AMT", QString::number(amount)}, {"ACARD_NO", c.ReplyCardNo},
                   {"AHALBU_MONTH", "3"}, {"AVALID_THRU", "2812"}, {"AAGREE_NO", c.AgreeNo},
                   {"ACARD_COMPANY_CODE", c.CardCompanyCode},
                   {"ACARD_COMPANY_NAME", c.CardCompanyName},
                   {"AISSUE_COMPANY_CODE", c.IssueCompanyCode},
                   {"AISSUE_COMPANY_NAME", c.IssueCompanyName}, {"ACARD_JOIN_NO", c.CardJoinNo},
                   {"AAGREE_DATE", c.AgreeDate}, {"ANORMAL_AGREE_YN", "Y"},
                   {"AU_EMP_NO", "1001"}, {"AU_IP", "10.0.0.5"}, {"AEDITSTATUS", "1"}});
    // Drops the CardNo key again, so later calls don't inherit this card.
    terminalSettings();
    return c.AgreeNo;
}

// The key fields are set before show, because the test only waits after activation for the first
// run to end.
void TestCardCancel::run(CancelUnderTest &dialog)
{
    dialog.SaleDate = kDay;
    dialog.LockerNo = kLocker;
    dialog.LockerSeq = kSeq;
    dialog.PayGubun = QStringLiteral("D");
    dialog.wlbLockerNo->setText(kLocker);
    dialog.wlbComeName->setText(QStringLiteral("홍길동"));
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // Passes once at least one run has happened and none is in progress. Two minutes leave room
    // for a run's terminal round trips and printing.
    QTRY_VERIFY_WITH_TIMEOUT(dialog.runCount() > 0 && !dialog.isRunning(), 120000);
}

QStringList TestCardCancel::outcomes(const TfrmHZH110 &dialog) const
{
    QStringList out;
    for (int r = 0; r < dialog.rgrGrid->rowCount(); ++r)
        out << dialog.rgrGrid->cell(r, TfrmHZH110::colCancelYN);
    return out;
}

QStringList TestCardCancel::cancellationRows()
{
    QStringList out;
    db::Query q(m_db.db());
    // Only negative amounts are cancellations. Ordering by PAY_SEQ gives write order, which the
    // tests match against the order of the approvals.
    q.setSql(QStringLiteral("SELECT SALE_AMT, CARD_NO, AGREE_NO, ORG_AGREE_NO FROM IA030MS "
                            "WHERE BILL_NO = :BILL AND SALE_AMT < 0 ORDER BY PAY_SEQ"));
    q.bind(QStringLiteral("BILL"), kBill);
    q.open();
    while (q.next())
        out << QStringList{q.value(0), q.value(1), q.value(2), q.value(3)}.join(QLatin1Char('|'));
    return out;
}

void TestCardCancel::layout()
{
    TfrmHZH110 dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("신용카드 정보[승인취소]"));
    QCOMPARE(dialog.programId(), QStringLiteral("HZH110"));
    TRealGrid *grid = dialog.findChild<TRealGrid *>(QStringLiteral("rgrGrid"));
    QVERIFY(grid);
    QStringList titles;
    for (int c : grid->visibleColumns())
        titles << grid->columnTitle(c);
    QCOMPARE(titles, (QStringList{"카드번호", "카드사명", "유효기간", "할부기간", "결제금액",
                                  "승인번호", "승인취소여부"}));
    // Seventeen columns in all but seven visible titles, so ten columns stay hidden.
    QCOMPARE(grid->columnCount(), 17);
    QCOMPARE(grid->footerText(0), QStringLiteral("합계"));
    QVERIFY(grid->isReadOnly());
    auto retry = dialog.findChild<QPushButton *>(QStringLiteral("bbtRetry"));
    QVERIFY(retry);
    QCOMPARE(retry->text(), QStringLiteral("재시도"));
    QCOMPARE(dialog.bbtOK->text(), QStringLiteral("확인(F10)"));
    // A bill without approvals: nothing listed, nothing asked; F12 still closes.
    CancelUnderTest empty;
    run(empty);
    QCOMPARE(empty.rgrGrid->rowCount(), 0);
    QVERIFY(MessageSeam::shown().isEmpty());
    // F12 closes the dialog as rejected even when nothing was listed.
    QTest::keyClick(&empty, Qt::Key_F12);
    QVERIFY(!empty.isVisible());
    QCOMPARE(empty.result(), int(QDialog::Rejected));
}

void TestCardCancel::cancelsEveryStandingApproval_data()
{
    // cancelledBefore counts approvals, from the first, that the payment frame already cancelled.
    // In the last row the only approval is cancelled, so the dialog lists nothing and does
    // nothing.
    QTest::addColumn<QList<qint64>>("amounts");
    QTest::addColumn<int>("cancelledBefore");
    QTest::newRow("one approval: no prompt") << QList<qint64>{30000} << 0;
    QTest::newRow("two approvals: a prompt before each") << QList<qint64>{30000, 20000} << 0;
    QTest::newRow("one of two cancelled before") << QList<qint64>{30000, 20000} << 1;
    QTest::newRow("all cancelled before: nothing listed") << QList<qint64>{30000} << 1;
}

void TestCardCancel::cancelsEveryStandingApproval()
{
    QFETCH(QList<qint64>, amounts);
    QFETCH(int, cancelledBefore);
    const QStringList cards{kCard1, kCard2};
    const QStringList shownCards{QStringLiteral("943012123456****"),
                                 QStringLiteral("557020987654****")};
    QStringList agreeNos;
    for (int i = 0; i < amounts.size(); ++i) {
        agreeNos << approve(amounts[i], cards[i]);
        QVERIFY(!agreeNos.last().isEmpty());
    }
    // Cancelled earlier (by the payment frame), first approvals first.
    for (int i = 0; i < cancelledBefore; ++i) {
        TCardInfo c;
        c.SaleAmt = amounts[i];
        c.OrgAgreeNo = agreeNos[i];
        QVERIFY(CardCancel(kLocker, kSeq, kDay, c));
        RecordCardRow(m_db.db(), m_folder,
                      {{"ASALE_DATE", kDay}, {"AUPJANG_CODE", "2001"}, {"APOS_NO", "01"},
                       {"ABILL_NO", kBill}, {"ASALE_AMT", QString::number(amounts[i])},
                       {"ACARD_NO", shownCards[i]}, {"AAGREE_NO", c.AgreeNo},
                       {"AORG_AGREE_NO", agreeNos[i]}, {"ANORMAL_AGREE_YN", "Y"},
                       {"AAGREE_DATE", kDay}, {"AEDITSTATUS", "2"}});
    }
    const int before = cancelledBefore;
    // Kept so the test can check that the dialog leaves earlier cancellation rows as they were.
    const QStringList rowsBefore = cancellationRows();
    MessageSeam::clear();

    CancelUnderTest dialog;
    run(dialog);

    // Example: amounts {30000, 20000} with one cancelled before gives listed = 1, so no prompt,
    // two printouts and two cancellation rows.
    const int listed = int(amounts.size()) - before;
    QCOMPARE(dialog.rgrGrid->rowCount(), listed);
    QCOMPARE(outcomes(dialog), QStringList(listed, QStringLiteral("정상")));
    QStringList prompts;
    // Prompts appear only when more than one approval is listed, one per listed card in grid
    // order.
    if (listed > 1) {
        for (int i = before; i < amounts.size(); ++i)
            prompts << prompt(shownCards[i]);
    }
    QCOMPARE(shown(QStringLiteral("info")), prompts);
    QVERIFY2(shown(QStringLiteral("error")).isEmpty(),
             qPrintable(shown(QStringLiteral("error")).join('\n')));
    // Two vouchers per cancelled approval; voucherNamesOriginalApproval checks that they are the
    // submission copy and the customer copy.
    QCOMPARE(dialog.printouts().size(), 2 * listed);

    // Every approval now has its cancellation row: negative, the stored card number, the
    // cancellation's approval number with the original as AORG_AGREE_NO.
    const QStringList rows = cancellationRows();
    QCOMPARE(rows.size(), int(amounts.size()));
    QCOMPARE(rows.mid(0, before), rowsBefore);
    for (int i = before; i < amounts.size(); ++i) {
        const QStringList f = rows[i].split(QLatin1Char('|'));
        QCOMPARE(f.value(0), QString::number(-amounts[i]));
        QCOMPARE(f.value(1), cards[i]);
        QVERIFY(!f.value(2).isEmpty());
        // The cancellation gets its own approval number, and the original goes into ORG_AGREE_NO.
        QVERIFY(f.value(2) != agreeNos[i]);
        QCOMPARE(f.value(3), agreeNos[i]);
    }
    // Nothing stands any more: a reload lists nothing, and the journal has nothing open.
    dialog.LoadList();
    QCOMPARE(dialog.rgrGrid->rowCount(), 0);
    QCOMPARE(dialog.rgrGrid->footerText(TfrmHZH110::colSaleAmt), QStringLiteral("0"));
    QCOMPARE(CardJournal(m_folder).unfinished().size(), 0);
}

void TestCardCancel::refusedCancellationLeavesOutcomeEmpty()
{
    const QString a = approve(30000, kCard1);
    const QString b = approve(25000, kCard2);
    const QString c = approve(10000, kCard1);
    // The network refuses the 25,000 won cancellation.
    terminalSettings({{QStringLiteral("RefuseAmounts"), QStringLiteral("25000")}});
    MessageSeam::clear();
    CancelUnderTest dialog;
    run(dialog);
    // The refused row keeps an empty outcome, and the run goes on to the third approval rather
    // than stopping.
    QCOMPARE(outcomes(dialog), (QStringList{"정상", "", "정상"}));
    // The network's refusal is shown as one error whose parts are separated by carriage returns.
    QCOMPARE(shown(QStringLiteral("error")), QStringList{QStringLiteral("8035\r한도초과\r거래거절")});
    // Three approvals are listed, so there are three prompts, including one for the card that was
    // then refused.
    QCOMPARE(shown(QStringLiteral("info")).size(), 3);
    QStringList originals;
    for (const QString &row : cancellationRows())
        originals << row.section(QLatin1Char('|'), 3, 3);
    QCOMPARE(originals, (QStringList{a, c}));
    // Four vouchers: two for each successful cancellation, none for the refused one.
    QCOMPARE(dialog.printouts().size(), 4);

    // The cashier settles it with the card company, goes to another window and comes back:
    // the dialog tries again, with the refused approval only.
    terminalSettings();
    MessageSeam::clear();
    // The test expects a second run after this round trip: a child window is activated and closed,
    // and the dialog is made active again.
    QDialog other(&dialog);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    other.close();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.update();
    // Exactly two runs: coming back starts one retry, not several.
    QTRY_VERIFY_WITH_TIMEOUT(dialog.runCount() == 2 && !dialog.isRunning(), 120000);
    // The retry lists only the approval still standing, b, and cancels it.
    QCOMPARE(outcomes(dialog), QStringList{QStringLiteral("정상")});
    QCOMPARE(dialog.rgrGrid->cell(0, TfrmHZH110::colAgreeNo), b);
    QCOMPARE(cancellationRows().size(), 3);
    // Only one approval is listed on the retry, so no prompt is shown.
    QVERIFY(shown(QStringLiteral("info")).isEmpty());
}

void TestCardCancel::voucherNamesOriginalApproval()
{
    // A visit row gives the voucher the customer name, course and arrival time; the time 0712 is
    // printed as 07:12.
    m_db.insert(QStringLiteral("HA010MS"),
                {{"SALE_DATE", kDay}, {"LOCKER_NO", kLocker}, {"LOCKER_SEQ", kSeq},
                 {"COME_NAME", "홍길동"}, {"COME_COURSE", "IC"}, {"COME_TIME", "0712"},
                 {"PAY_YN", "N"}});
    // The amount is large enough to check the thousands separators: 1234500 prints as 1,234,500.
    const QString original = approve(1234500, kCard1);
    CancelUnderTest dialog;
    run(dialog);
    const QStringList rows = cancellationRows();
    QCOMPARE(rows.size(), 1);
    const QString cancelNo = rows[0].section(QLatin1Char('|'), 2, 2);
    // Negative amount, full card number, the cancellation's own number and the original approval,
    // in that order.
    QCOMPARE(rows[0], QStringLiteral("-1234500|%1|%2|%3").arg(kCard1, cancelNo, original));

    QCOMPARE(dialog.printouts().size(), 2);
    // The first printout is the submission copy and the second is the customer copy.
    const QStringList copies{QStringLiteral("제출용"), QStringLiteral("고객용")};
    for (int i = 0; i < 2; ++i) {
        const ReceiptPrintout &p = dialog.printouts()[i];
        QCOMPARE(p.form, QStringLiteral("HAR110"));
        QCOMPARE(p.copy, copies[i]);
        const QString text = pdfText(p.file);
        for (const QString &part :
             {QStringLiteral("신용카드 취소전표"), copies[i], original, kDay,
              QStringLiteral("943012123456****"), QStringLiteral("1,234,500"),
              QStringLiteral("홍길동"), QStringLiteral("IC"), QStringLiteral("07:12"),
              QStringLiteral("신한카드"), QStringLiteral("00912345678"),
              QStringLiteral("대표이사 홍대표")})
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" not in:\n") + text));
        // Neither the cancellation's own number nor the full card number may appear on a printed
        // voucher.
        QVERIFY2(!text.contains(cancelNo), qPrintable(text));
        QVERIFY(!text.contains(kCard1));
    }
}

void TestCardCancel::unrecordedCancellationIsReported()
{
    approve(30000, kCard1);
    approve(20000, kCard2);
    MessageSeam::clear();
    CancelUnderTest dialog;
    // The row sent for the first cancellation names an approval the bill does not have.
    dialog.beforeWrite = [](QHash<QString, QString> &inputs) {
        inputs.insert(QStringLiteral("AORG_AGREE_NO"), QStringLiteral("99999999"));
    };
    run(dialog);
    // Neither row is marked: the first was cancelled at the network but not recorded, and the run
    // stopped before the second.
    QCOMPARE(outcomes(dialog), (QStringList{"", ""}));
    // The first card was prompted and cancelled at the network; the run stopped there.
    QCOMPARE(shown(QStringLiteral("info")),
             QStringList{prompt(QStringLiteral("943012123456****"))});
    const QStringList errors = shown(QStringLiteral("error"));
    QCOMPARE(errors.size(), 1);
    // The error starts by saying the card company processed the cancellation but it could not be
    // recorded, then gives the server's reason, which names the original approval number that was
    // sent.
    QVERIFY2(errors[0].startsWith(QStringLiteral("신용카드 취소승인은 카드사에서 처리되었으나 "
                                                 "취소내역을 자료에 기록하지 못했습니다.")),
             qPrintable(errors[0]));
    QVERIFY2(errors[0].contains(QStringLiteral("원승인번호 99999999의 신용카드 승인내역이 없습니다")),
             qPrintable(errors[0]));
    // The message must not carry the full card number.
    QVERIFY(!errors[0].contains(kCard1));
    QVERIFY(cancellationRows().isEmpty());
    // The customer still has the voucher; the journal keeps the cancellation for follow-up.
    QCOMPARE(dialog.printouts().size(), 2);
    const QList<CardJournal::Entry> open = CardJournal(m_folder).unfinished();
    QCOMPARE(open.size(), 1);
    // The one unfinished journal entry is the cancellation, not an approval, and the error names
    // its approval number, which ties the message to the entry for follow-up.
    QVERIFY(!open[0].approve);
    QVERIFY(errors[0].contains(open[0].agreeNo));
}

void TestCardCancel::managerConfirmation_data()
{
    QTest::addColumn<QString>("empNo");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("retype");   // the number typed again, the key pressed in it
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("accepted");
    const int f10 = Qt::Key_F10;
    QTest::newRow("number missing") << QString() << kManagerPassword << false << f10
                                    << "취소자ID을(를) 먼저 입력하십시오." << "edtEmpNo" << false;
    QTest::newRow("unknown number") << "9999" << kManagerPassword << false << f10
                                    << "취소자ID을(를) 정확히 입력하십시오." << "edtEmpNo" << false;
    // F10 is pressed while still in the number field after retyping it. The edit cleared the name,
    // so the number counts as not confirmed.
    QTest::newRow("F10 without leaving the number")
        << kManager << kManagerPassword << true << f10 << "취소자ID을(를) 정확히 입력하십시오."
        << "edtEmpNo" << false;
    QTest::newRow("password missing") << kManager << QString() << false << f10
                                      << "비밀번호을(를) 먼저 입력하십시오." << "edtPassWork"
                                      << false;
    // The password check is case-sensitive: only the case differs from the stored password.
    QTest::newRow("password of other case") << kManager << "mgr#2024" << false << f10
                                            << "비밀번호가 일치하지 않습니다" << "edtPassWork"
                                            << false;
    QTest::newRow("confirmed") << kManager << kManagerPassword << false << f10 << QString()
                               << QString() << true;
    // F12 closes without a message and leaves the dialog rejected with nothing confirmed.
    QTest::newRow("closed with F12") << kManager << kManagerPassword << false
                                     << int(Qt::Key_F12) << QString() << QString() << false;
}

void TestCardCancel::managerConfirmation()
{
    QFETCH(QString, empNo);
    QFETCH(QString, password);
    QFETCH(bool, retype);
    QFETCH(int, key);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(bool, accepted);
    TfrmHZH150 dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("담당자 확인"));
    auto number = dialog.findChild<QLineEdit *>(QStringLiteral("edtEmpNo"));
    auto secret = dialog.findChild<QLineEdit *>(QStringLiteral("edtPassWork"));
    auto name = dialog.findChild<QLabel *>(QStringLiteral("wlbEmpName"));
    QVERIFY(number && secret && name);
    QCOMPARE(number->maxLength(), 8);
    QCOMPARE(secret->maxLength(), 40);
    QCOMPARE(secret->echoMode(), QLineEdit::Password);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // Cleared after showing, so only messages caused by the keys below are counted.
    MessageSeam::clear();

    // Number, Enter (on to the password, the name shown), password.
    number->setFocus();
    QTest::keyClicks(number, empNo);
    QCOMPARE(name->text(), QString());
    // Enter moves to the password field and looks up the name. An unknown or empty number leaves
    // the name empty.
    QTest::keyClick(number, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), secret);
    QCOMPARE(name->text(), empNo == kManager ? kManagerName : QString());
    QTest::keyClicks(secret, password);
    if (retype) {
        // Back to the number and typed again: the change clears the name until it is left.
        number->setFocus();
        number->selectAll();
        QTest::keyClicks(number, empNo);
        QCOMPARE(name->text(), QString());
    }
    // The key goes to whichever field has focus: the password field, or the number field after
    // retyping.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));

    QCOMPARE(shown(QStringLiteral("info")),
             message.isEmpty() ? QStringList() : QStringList{message});
    // The dialog stays open exactly when a message was shown, and focus moves to the field named
    // in the row.
    QCOMPARE(dialog.isVisible(), !message.isEmpty());
    if (!message.isEmpty())
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(dialog.result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
    // Number and name are filled only when the dialog is accepted; a refusal or F12 leaves both
    // empty.
    QCOMPARE(dialog.ConfirmEmpNo, accepted ? kManager : QString());
    QCOMPARE(dialog.ConfirmEmpName, accepted ? kManagerName : QString());
    // The password is not kept once it has been checked successfully.
    if (accepted)
        QCOMPARE(secret->text(), QString());
}

// QTEST_MAIN creates the QApplication that the widgets need, then runs each private slot, with
// init and cleanup around each test.
QTEST_MAIN(TestCardCancel)
#include "tst_cardcancel.moc"
