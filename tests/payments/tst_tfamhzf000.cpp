// The payment frame: the selector keys and clicks, the running totals, the prepaid card, gift
// certificates, cards approved elsewhere and room post-pay; credit-card approvals and their
// cancellation against the card-terminal stand-in, with the rows they leave in the database and
// the card journal, the survival of a card row across the host's rolled-back save, and an
// approval whose row cannot be written cancelled again at the network.

#include "../cardgateway/StandInFixture.h"
#include "../common/CommonTestDb.h"

#include "cardgateway/CardGateway.h"
#include "cardgateway/CardJournal.h"
#include "common/CardServices.h"
#include "core/Globals.h"
#include "framework/FormHelpers.h"
#include "framework/controls/CodeCombo.h"
#include "framework/controls/MaskEdit.h"
#include "framework/controls/NumEdit.h"
#include "framework/grid/RealGrid.h"
#include "framework/report/ReportSettings.h"
#include "payments/TfamHZF000.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// Drives the payment frame TfamHZF000 through Qt Test with real key presses and mouse clicks. It
// runs against a test database and a card terminal run by standin::Terminal, and checks focus
// moves, field colours, running totals, grid rows, rows in IA030MS and IA030DT, the CardJournal
// and the terminal's state file. initTestCase starts the terminal once and sets the receipt output
// and the globals. init gives each test empty card tables, a fresh program folder holding the
// client module, rewritten terminal settings and a new frame; cleanup deletes the frame and checks
// the terminal still runs. FrameUnderTest overrides the frame's unfinished-card check and its
// card-row write, and MessageSeam records messages and answers the frame's yes/no questions from a
// queue.
const QString kDay = QStringLiteral("20261214");
const QString kLocker = QStringLiteral("101");
const QString kSeq = QStringLiteral("1");
// The bill number the card rows are expected to carry: kLocker, kSeq and the suffix "D" set in
// init, written side by side.
const QString kBill = QStringLiteral("1011D");

using Tender = TfamHZF000::Tender;

// The frame with its two seams open: the check for unfinished card transactions and the write
// of a card row (a test may change the inputs, or the terminal's settings, just before it).
class FrameUnderTest : public TfamHZF000
{
public:
    using TfamHZF000::TfamHZF000;

    // Called on a copy of the inputs just before the frame's own write, so a test can change what
    // reaches the database, or the terminal's settings, without touching the frame's hash; when
    // empty the inputs pass unchanged.
    std::function<void(QHash<QString, QString> &)> beforeWrite;
    // Returned by the overridden check while realResolve is false; false stops the approval before
    // any request goes out, as unfinishedCardsStopApproval shows.
    bool resolveAnswer = true;
    bool realResolve = false;   // the frame's own check of the journal
    // Counts every call of the check, whichever answer it gives, so a test can see it ran exactly
    // once per approval.
    int resolveCalls = 0;

protected:
    // Counts the call, then either runs the frame's own journal check or returns the fixed answer
    // without looking at the journal.
    bool resolveUnfinishedCards() override
    {
        ++resolveCalls;
        return realResolve ? TfamHZF000::resolveUnfinishedCards() : resolveAnswer;
    }
    // Copies the inputs so beforeWrite edits only what is passed on to the frame's own write,
    // whose result is returned as it is.
    QString writeCardRow(const QHash<QString, QString> &inputs) override
    {
        QHash<QString, QString> sent = inputs;
        if (beforeWrite)
            beforeWrite(sent);
        return TfamHZF000::writeCardRow(sent);
    }
};

// Collects the text of every message MessageSeam has recorded since its last clear, in the order
// MessageSeam::shown() keeps them.
QStringList messagesShown()
{
    QStringList out;
    for (const MessageSeam::Shown &s : MessageSeam::shown())
        out << s.message;
    return out;
}

// True if any recorded message holds part as a substring; used where the frame shows several
// messages and only their presence matters, not their order.
bool anyMessageContains(const QString &part)
{
    for (const QString &m : messagesShown()) {
        if (m.contains(part))
            return true;
    }
    return false;
}

} // namespace

// Each private slot is one Qt Test case; each _data slot supplies the rows run through the case of
// the same name.
class TestTfamHZF000 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // Keys, clicks and totals.
    void selectorMoves_data();
    void selectorMoves();
    void enterAndEscapeOnEveryTender_data();
    void enterAndEscapeOnEveryTender();
    void speedButtonSelectsTender();
    void totalsFollowEveryAmountLabel();
    void prepaidCard_data();
    void prepaidCard();

    // Tenders collected in the frame.
    void giftCertificates_data();
    void giftCertificates();
    void certificateCountAddsRows();
    void easyCheck_data();
    void easyCheck();
    void roomLookup_data();
    void roomLookup();

    // Credit cards.
    void badCardInputSendsNothing_data();
    void badCardInputSendsNothing();
    void cardApprovalWritesRowAndGridRow();
    void signedApprovalStoresSignature();
    void unfinishedCardsStopApproval();
    void refusedApprovalLeavesGridAlone();
    void cancelThroughRowMarker_data();
    void cancelThroughRowMarker();
    void cardRowSurvivesRolledBackSave_data();
    void cardRowSurvivesRolledBackSave();
    void unwrittenApprovalIsCancelled_data();
    void unwrittenApprovalIsCancelled();

private:
    // Rewrites the terminal's settings file with the approval time, the state file and, once a
    // program folder exists, the sign folder, followed by extra; tests pass RefuseAmounts here to
    // make the terminal refuse a given amount.
    void terminalSettings(const QList<QPair<QString, QVariant>> &extra = {});
    void typeAmount(TNumEdit *edit, qint64 amount);
    void enter(QWidget *field);
    // Selects the card tender, types the amount and presses Enter on it and then on the instalment
    // months, which is the Enter that asks for approval; the focus check between them fails the
    // test if the amount itself was refused.
    void approveCard(qint64 amount);
    void clickMarker(TRealGrid *grid, int row);
    int cardRows(const QString &where = QString(), const QHash<QString, QString> &params = {});
    bool terminalCancelled(const QString &agreeNo) const;
    // Reads the journal in the current program folder, which init renews, so it sees only this
    // test's card requests.
    QList<CardJournal::Entry> journal() const { return CardJournal(m_folder).entries(); }

    CommonTestDb m_db;
    // Holds the terminal's settings, its state file and the receipt output for the whole run, not
    // per test.
    QTemporaryDir m_terminalDir;
    // Started once in initTestCase and kept across tests; cleanup fails any test that leaves it
    // stopped.
    std::unique_ptr<standin::Terminal> m_terminal;
    QString m_terminalIni;
    // The file the terminal records its transactions in; terminalCancelled reads cancellations
    // back from it.
    QString m_stateFile;
    // A new temporary program folder for each test, so the client module, the journal and any
    // signature picture never carry over.
    std::unique_ptr<QTemporaryDir> m_program;
    // Path of m_program with a trailing slash, so file names such as the client module or sign.bmp
    // can be appended directly.
    QString m_folder;
    // Owns the frame; resetting it in cleanup deletes the frame, which is why m_frame is cleared
    // right after.
    std::unique_ptr<QWidget> m_host;
    // Raw pointer to one of m_host's children, valid only between init and cleanup.
    FrameUnderTest *m_frame = nullptr;
};

// --- Fixture

void TestTfamHZF000::initTestCase()
{
    COMMON_DB_INIT(m_db);
    QVERIFY(m_terminalDir.isValid());
    m_terminalIni = m_terminalDir.filePath(QStringLiteral("KSCAT.ini"));
    m_stateFile = m_terminalDir.filePath(QStringLiteral("state"));
    // Written before the terminal starts; m_folder is still empty here, so no sign folder goes
    // into the settings.
    terminalSettings();
    m_terminal = std::make_unique<standin::Terminal>(m_terminalIni);
    QVERIFY2(m_terminal->start(), "the terminal stand-in did not start");
    // Receipts go to PDF files in a print folder under the terminal directory;
    // cancelThroughRowMarker counts those files to see a cancellation voucher printed.
    ReportSettings::setIniPath(m_terminalDir.filePath(QStringLiteral("receipt.ini")));
    QSettings ini(ReportSettings::iniPath(), QSettings::IniFormat);
    ini.setValue(QStringLiteral("Receipt/Output"), QStringLiteral("pdf"));
    ini.setValue(QStringLiteral("Receipt/Paper"), QStringLiteral("80mm"));
    ini.setValue(QStringLiteral("Receipt/PdfFolder"),
                 m_terminalDir.filePath(QStringLiteral("print")));
    ini.sync();
    // Globals the frame reads when it talks to the terminal and writes card rows; the employee
    // number comes back as U_EMP_NO in cardApprovalWritesRowAndGridRow.
    EmpNo = QStringLiteral("1001");
    LocalIp = QStringLiteral("10.0.0.5");
    CardTerminalId = QStringLiteral("ABC");
    // No sign pad by default; only signedApprovalStoresSignature turns it on, and cleanup turns it
    // off again.
    SignPadPort = 0;
}

void TestTfamHZF000::cleanupTestCase()
{
    m_terminal.reset();
    // Clears the receipt path set in initTestCase, since the folder it points into is removed
    // along with m_terminalDir.
    ReportSettings::setIniPath(QString());
    m_db.destroy();
    MessageSeam::stop();
}

void TestTfamHZF000::terminalSettings(const QList<QPair<QString, QVariant>> &extra)
{
    QList<QPair<QString, QVariant>> values{
        {QStringLiteral("ApprovalDateTime"), QStringLiteral("20261214140510")},
        {QStringLiteral("StateFile"), m_stateFile},
    };
    // Where the signature picture goes when the terminal cannot tell the client's folder.
    if (!m_folder.isEmpty())
        values.append({QStringLiteral("SignFolder"), m_folder});
    // Extra values follow the defaults, so a test can add keys such as RefuseAmounts while the
    // approval time and state file stay as they were.
    values += extra;
    standin::writeSettings(m_terminalIni, values);
}

void TestTfamHZF000::init()
{
    // Only the card tables are emptied for every test; tests needing hotel or room data clear and
    // fill those tables themselves.
    m_db.clear({QStringLiteral("IA030MS"), QStringLiteral("IA030DT")});
    m_program = std::make_unique<QTemporaryDir>();
    m_folder = m_program->path() + QLatin1Char('/');
    // Each test's folder gets its own copy of the client module under the name
    // CardGateway::clientModule() gives, before the folder becomes the current directory.
    QVERIFY(standin::copyFile(standin::modulePath(), m_folder + CardGateway::clientModule()));
    QVERIFY(QDir::setCurrent(m_folder));
    // AppFolder, the working directory and m_folder now all name one folder, the one
    // CardJournal(m_folder) reads and where sign.bmp is looked for.
    AppFolder = m_folder;
    // Rewritten now that m_folder is set; this also drops any RefuseAmounts left behind by the
    // previous test.
    terminalSettings();
    MessageSeam::clear();

    m_host = std::make_unique<QWidget>();
    m_host->resize(1100, 720);
    auto layout = new QVBoxLayout(m_host.get());
    m_frame = new FrameUnderTest(m_host.get());
    layout->addWidget(m_frame);
    // Sale date, locker, sequence and suffix identify the bill; with 80000 due and nothing paid
    // the totals start at 80000 due and 80000 unpaid.
    m_frame->setSaleDate(kDay);
    m_frame->setLockerNo(kLocker);
    m_frame->setLockerSeq(kSeq);
    m_frame->setBillSuffix(QStringLiteral("D"));
    m_frame->setPayTotAmt(80000);
    // Key clicks and focus checks need the window active, hence the wait before any test runs.
    m_host->show();
    m_host->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
}

void TestTfamHZF000::cleanup()
{
    // Reset here as well so a test that turns the sign pad on cannot pass it to the next one, even
    // if it fails halfway.
    SignPadPort = 0;
    m_host.reset();
    m_frame = nullptr;
    // Leaves the program folder before the next init replaces m_program and so deletes that
    // folder.
    QDir::setCurrent(QDir::tempPath());
    // A test that stopped or crashed the terminal fails here rather than in whichever test runs
    // next.
    QVERIFY(m_terminal->running());
}

void TestTfamHZF000::typeAmount(TNumEdit *edit, qint64 amount)
{
    // Selects any existing text so the typed digits replace it, then checks that the edit parsed
    // exactly the number typed.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::number(amount));
    QCOMPARE(edit->value(), amount);
}

void TestTfamHZF000::enter(QWidget *field)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
}

void TestTfamHZF000::approveCard(qint64 amount)
{
    m_frame->selectTender(TfamHZF000::Card);
    typeAmount(m_frame->wneCardAmt, amount);
    enter(m_frame->wneCardAmt);
    QCOMPARE(QApplication::focusWidget(), m_frame->wneCardHalbuMonth);
    enter(m_frame->wneCardHalbuMonth);
}

void TestTfamHZF000::clickMarker(TRealGrid *grid, int row)
{
    // The row marker sits in the vertical header; the click lands at mid-width, five pixels below
    // the top of the row's section, so it hits that row and not its neighbour.
    QHeaderView *vh = grid->verticalHeader();
    QVERIFY(vh->isVisible());
    QTest::mouseClick(vh->viewport(), Qt::LeftButton, {},
                      QPoint(vh->width() / 2, vh->sectionViewportPosition(row) + 5));
}

int TestTfamHZF000::cardRows(const QString &where, const QHash<QString, QString> &params)
{
    // Counts all IA030MS rows, or only those matching where with named parameters bound from
    // params; an empty where gives the whole count.
    return m_db.db()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM IA030MS") +
                    (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                params)
        .toInt();
}

bool TestTfamHZF000::terminalCancelled(const QString &agreeNo) const
{
    QFile state(m_stateFile);
    // False without an approval number or a readable state file, so an empty agreeNo never matches
    // any line.
    if (agreeNo.isEmpty() || !state.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // Only a line beginning with this prefix, the exact approval number and a closing bar counts,
    // so one number cannot match another that merely begins the same way.
    const QString prefix = QStringLiteral("C|IC|") + agreeNo + QLatin1Char('|');
    while (!state.atEnd()) {
        if (QString::fromUtf8(state.readLine()).startsWith(prefix))
            return true;
    }
    return false;
}

// --- Keys, clicks and totals

void TestTfamHZF000::selectorMoves_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");
    // Each row starts the prepaid box in the opposite state to the one expected, so the move is
    // seen both to show it, on reaching Cash, and to hide it, on reaching any other tender.
    QTest::addColumn<bool>("prepaidBox");

    // Cash is first and Credit last among the selectors, so Up and Down wrap between them.
    QTest::newRow("Up from Cash wraps to Credit")
        << int(TfamHZF000::Cash) << int(Qt::Key_Up) << int(TfamHZF000::Credit) << false;
    QTest::newRow("Down from Credit wraps to Cash, box shown")
        << int(TfamHZF000::Credit) << int(Qt::Key_Down) << int(TfamHZF000::Cash) << true;
    QTest::newRow("Up from Card to Cash, box shown")
        << int(TfamHZF000::Card) << int(Qt::Key_Up) << int(TfamHZF000::Cash) << true;
    QTest::newRow("Down from Cash to Card")
        << int(TfamHZF000::Cash) << int(Qt::Key_Down) << int(TfamHZF000::Card) << false;
    QTest::newRow("Up from certificates to group")
        << int(TfamHZF000::Tiket) << int(Qt::Key_Up) << int(TfamHZF000::Event) << false;
}

void TestTfamHZF000::selectorMoves()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    QFETCH(bool, prepaidBox);

    QLineEdit *start = m_frame->selector(Tender(from));
    QLineEdit *target = m_frame->selector(Tender(to));
    start->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), start);
    // Set before the key press, so the expected state can only come from the move itself.
    m_frame->gbxSunbulCard->setHidden(prepaidBox);

    QTest::keyClick(start, Qt::Key(key));
    QTRY_COMPARE(QApplication::focusWidget(), target);
    // The detail stack follows the selection to the target tender's panel.
    QCOMPARE(m_frame->stkDetail->currentWidget(), m_frame->detailPanel(Tender(to)));
    // The selected tender turns white and the one just left returns to kSelectorIdle.
    QCOMPARE(FieldColor(target), QColor(Qt::white));
    QCOMPARE(FieldColor(start), TfamHZF000::kSelectorIdle);
    QCOMPARE(!m_frame->gbxSunbulCard->isHidden(), prepaidBox);
}

void TestTfamHZF000::enterAndEscapeOnEveryTender_data()
{
    QTest::addColumn<int>("tender");
    QTest::addColumn<QString>("firstInput");

    // firstInput is the object name of the widget Enter should land on in each tender's detail
    // panel; for certificates that is the issuer combo, not an amount.
    QTest::newRow("cash") << int(TfamHZF000::Cash) << "wneCashAmt";
    QTest::newRow("card") << int(TfamHZF000::Card) << "wneCardAmt";
    QTest::newRow("approved elsewhere") << int(TfamHZF000::EasyCheck) << "wneEasyCheckAmt";
    QTest::newRow("room") << int(TfamHZF000::Room) << "wneRoomAmt";
    QTest::newRow("group") << int(TfamHZF000::Event) << "wneEventAmt";
    QTest::newRow("certificate") << int(TfamHZF000::Tiket) << "cboTiketGubun";
    QTest::newRow("credit") << int(TfamHZF000::Credit) << "wneCreditAmt";
}

void TestTfamHZF000::enterAndEscapeOnEveryTender()
{
    QFETCH(int, tender);
    QFETCH(QString, firstInput);

    QLineEdit *sel = m_frame->selector(Tender(tender));
    sel->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), sel);
    QTest::keyClick(sel, Qt::Key_Return);
    QWidget *input = m_frame->findChild<QWidget *>(firstInput);
    QVERIFY(input);
    QTRY_COMPARE(QApplication::focusWidget(), input);
    // The input must sit inside that tender's own panel, so a widget of the same name elsewhere
    // could not pass.
    QVERIFY(m_frame->detailPanel(Tender(tender))->isAncestorOf(input));
    QCOMPARE(FieldColor(sel), QColor(Qt::white));  // the tender being entered

    // Escape from the first input gives focus back to the selector it came from.
    QTest::keyClick(input, Qt::Key_Escape);
    QTRY_COMPARE(QApplication::focusWidget(), sel);
}

void TestTfamHZF000::speedButtonSelectsTender()
{
    // The room tender fills its combos from JA010MS and DZ021MS, so both hold exactly one hotel
    // and one building.
    m_db.clear({QStringLiteral("DZ021MS"), QStringLiteral("JA010MS")});
    m_db.insert(QStringLiteral("JA010MS"),
                {{"UPJANG_CODE", "3001"}, {"UPJANG_NAME", "리조트 호텔"}});
    m_db.insert(
        QStringLiteral("DZ021MS"),
        {{"UPJANG_CODE", "3001"}, {"DONG_GUBUN", "A"}, {"DONG_NAME", "본관"}, {"EXIST_ROOM", "Y"}});
    // Focus starts on another selector, so only the speed button can have moved it to Room.
    m_frame->selector(TfamHZF000::Card)->setFocus();
    QTest::mouseClick(m_frame->findChild<QToolButton *>(QStringLiteral("sbtRoom")), Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), m_frame->wneRoomAmt);
    QCOMPARE(m_frame->stkDetail->currentWidget(), m_frame->panRoomDetail);
    // Only the Room selector may be white; every other one is checked for kSelectorIdle.
    for (int t = 0; t < TfamHZF000::TenderCount; ++t) {
        QCOMPARE(FieldColor(m_frame->selector(Tender(t))),
                 t == TfamHZF000::Room ? QColor(Qt::white) : TfamHZF000::kSelectorIdle);
    }
    // Entering the room tender fills the hotels, and the hotel its buildings.
    QCOMPARE(m_frame->cboHotelGubun->valueList(), QStringList{"3001"});
    QCOMPARE(m_frame->cboDongGubun->value(), QStringLiteral("A"));
}

void TestTfamHZF000::totalsFollowEveryAmountLabel()
{
    // Due, deposit, paid and unpaid, in that order.
    auto totals = [this] {
        return QList<qint64>{m_frame->wnlPayTotAmt->value(), m_frame->wnlRsvAmt->value(),
                             m_frame->wnlPayIpgumAmt->value(), m_frame->wnlPayNoAmt->value()};
    };
    // Nothing paid yet, so unpaid equals the 80000 due.
    QCOMPARE(totals(), (QList<qint64>{80000, 0, 0, 80000}));

    typeAmount(m_frame->wneCashAmt, 50000);
    QCOMPARE(m_frame->wnlCashAmt->value(), qint64(50000));
    // Unpaid is due less deposit less paid: 80000 - 0 - 50000 = 30000.
    QCOMPARE(totals(), (QList<qint64>{80000, 0, 50000, 30000}));

    approveCard(30000);
    QCOMPARE(m_frame->wnlCardAmt->value(), qint64(30000));
    // With the card added: 80000 - 0 - (50000 + 30000) = 0.
    QCOMPARE(totals(), (QList<qint64>{80000, 0, 80000, 0}));

    // A deposit counts as paid: the tenders now cover more than is due.
    m_frame->setRsvAmt(10000);
    // Paid stays 80000 because the deposit is kept apart from it, and unpaid becomes 80000 - 10000
    // - 80000 = -10000.
    QCOMPARE(totals(), (QList<qint64>{80000, 10000, 80000, -10000}));
    typeAmount(m_frame->wneCashAmt, 40000);
    // The cash now 40000: paid 40000 + 30000 = 70000, unpaid 80000 - 10000 - 70000 = 0.
    QCOMPARE(totals(), (QList<qint64>{80000, 10000, 70000, 0}));

    // Every other amount edit feeds its label.
    for (auto [edit, tender] : {std::pair{m_frame->wneRoomAmt, TfamHZF000::Room},
                                std::pair{m_frame->wneEventAmt, TfamHZF000::Event},
                                std::pair{m_frame->wneCreditAmt, TfamHZF000::Credit}}) {
        // Set rather than typed; each amount goes back to 0 before the next, so unpaid is still 0
        // after the loop.
        edit->setValue(1000);
        QCOMPARE(m_frame->tenderAmount(tender), qint64(1000));
        edit->setValue(0);
    }
    QCOMPARE(m_frame->payNoAmt(), qint64(0));
}

void TestTfamHZF000::prepaidCard_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("accepted");

    // Only exactly sixteen digits pass; the dash and blank rows are sixteen characters long but
    // not all digits, and the other is one digit short.
    QTest::newRow("sixteen digits") << "1234567890123456" << true;
    QTest::newRow("fifteen digits") << "123456789012345" << false;
    QTest::newRow("sixteen with dashes") << "1234-5678-9012-3" << false;
    QTest::newRow("sixteen with blanks") << "1234 5678 9012 3" << false;
}

void TestTfamHZF000::prepaidCard()
{
    QFETCH(QString, number);
    QFETCH(bool, accepted);

    typeAmount(m_frame->wneCashAmt, 10000);
    // Ticking the box moves focus to the number field.
    m_frame->chkSunbulCardNo->setChecked(true);
    QTRY_COMPARE(QApplication::focusWidget(), m_frame->edtSunbulCardNo);
    QTest::keyClicks(m_frame->edtSunbulCardNo, number);
    // Enter on the number moves on to the prepaid amount in every row, valid or not; the number is
    // checked later.
    QTest::keyClick(m_frame->edtSunbulCardNo, Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), m_frame->wneSunbulAmt);

    m_frame->wneSunbulCashAmt->setValue(5000);  // nothing without a valid number
    // Cleared so the only message left is the one the next amount causes.
    MessageSeam::clear();
    // Entering the prepaid amount is what checks the number.
    m_frame->wneSunbulAmt->setValue(30000);
    if (accepted) {
        QVERIFY(MessageSeam::shown().isEmpty());
        // The 2000 step from 35000 to 37000 matches the other prepaid field going from 5000 to
        // 7000, so the cash label follows that field one for one.
        QCOMPARE(m_frame->wnlCashAmt->value(), qint64(35000));
        m_frame->wneSunbulCashAmt->setValue(7000);
        QCOMPARE(m_frame->wnlCashAmt->value(), qint64(37000));
    } else {
        QCOMPARE(MessageSeam::lastMessage(),
                 QStringLiteral("선불카드 번호가 올바르지 않습니다. 확인바랍니다"));
        // On a bad number the cash label keeps the 10000 typed first and focus returns to the
        // number.
        QCOMPARE(m_frame->wnlCashAmt->value(), qint64(10000));
        QTRY_COMPARE(QApplication::focusWidget(), m_frame->edtSunbulCardNo);
    }

    // Unticking drops the number and goes back to the cash amount.
    m_frame->chkSunbulCardNo->setChecked(false);
    QVERIFY(m_frame->edtSunbulCardNo->text().isEmpty());
    QTRY_COMPARE(QApplication::focusWidget(), m_frame->wneCashAmt);
}

// --- Tenders collected in the frame

void TestTfamHZF000::giftCertificates_data()
{
    QTest::addColumn<QString>("gubun");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("number");
    QTest::addColumn<qint64>("useAmt");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    // Each row gives issuer flag, kind, number, amount used (-1 leaves that field alone), count,
    // the expected message (empty for none) and the object name where focus must end up.
    QTest::newRow("own certificate without number")
        << "Y"
        << "101"
        << "" << qint64(50000) << qint64(1) << "상품권번호를 입력하십시요"
        << "edtTiketNo";
    QTest::newRow("own certificate without kind")
        << "Y"
        << ""
        << "1010000001" << qint64(0) << qint64(1) << "발행금액이 존재하지 않습니다"
        << "edtTiketNo";
    // With N the number and amount come from the kind, so none is typed and the zero count is the
    // only fault.
    QTest::newRow("count 0") << "N"
                             << "202"
                             << "" << qint64(-1) << qint64(0) << "사용매수를 입력하십시요"
                             << "wneTiketCount";
    QTest::newRow("own certificate used above its face")
        << "Y"
        << "101"
        << "1010000001" << qint64(60000) << qint64(1) << "사용금액이 잔여금액보다 많습니다."
        << "wneTiketUseAmt";
    // The one row that passes: the grid row shows kind name, number, face, rest and the 30000
    // used, and focus goes back to the issuer combo for the next certificate.
    QTest::newRow("own certificate used in part")
        << "Y"
        << "102"
        << "1020000007" << qint64(30000) << qint64(1) << ""
        << "cboTiketGubun";
}

void TestTfamHZF000::giftCertificates()
{
    QFETCH(QString, gubun);
    QFETCH(QString, kind);
    QFETCH(QString, number);
    QFETCH(qint64, useAmt);
    QFETCH(qint64, count);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    m_frame->selectTender(TfamHZF000::Tiket);
    // setValue reports whether the code exists in the combo, so a missing issuer or kind fails
    // here instead of later.
    QVERIFY(m_frame->cboTiketGubun->setValue(gubun));
    if (!kind.isEmpty())
        QVERIFY(m_frame->cboTiketKind->setValue(kind));
    // Other issuers' certificates take number and amount from their kind, read-only.
    QCOMPARE(m_frame->edtTiketNo->isReadOnly(), gubun == QLatin1String("N"));
    QCOMPARE(m_frame->wneTiketUseAmt->isReadOnly(), gubun == QLatin1String("N"));
    if (gubun == QLatin1String("Y"))
        m_frame->edtTiketNo->setText(number);
    if (useAmt >= 0)
        m_frame->wneTiketUseAmt->setValue(useAmt);
    m_frame->wneTiketCount->setValue(count);

    // Enter on the count is what adds the certificate or shows the message for what is wrong.
    enter(m_frame->wneTiketCount);
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), focus);
    if (message.isEmpty()) {
        QVERIFY(MessageSeam::shown().isEmpty());
        QCOMPARE(m_frame->rgrTiket->rowCount(), 1);
        QCOMPARE(m_frame->rgrTiket->rowValues(0),
                 (QStringList{"자사상품권 10만원", number, "100000", "100000", "30000"}));
        QCOMPARE(m_frame->wnlTiketAmt->value(), useAmt);
        // After a row is added the number clears and the count goes back to 1, ready for the next
        // certificate.
        QVERIFY(m_frame->edtTiketNo->text().isEmpty());
        QCOMPARE(m_frame->wneTiketCount->value(), qint64(1));
    } else {
        QCOMPARE(MessageSeam::lastMessage(), message);
        QCOMPARE(m_frame->rgrTiket->rowCount(), 0);
        QCOMPARE(m_frame->wnlTiketAmt->value(), qint64(0));
    }
}

void TestTfamHZF000::certificateCountAddsRows()
{
    m_frame->selectTender(TfamHZF000::Tiket);
    QVERIFY(m_frame->cboTiketGubun->setValue(QStringLiteral("N")));
    QVERIFY(m_frame->cboTiketKind->setValue(QStringLiteral("201")));
    // Choosing an other-issuer kind fills number, face, rest and use amount from the kind itself,
    // 50000 each here.
    QCOMPARE(m_frame->edtTiketNo->text(), QStringLiteral("2010000000"));
    QCOMPARE(m_frame->wnlTiketPubAmt->value(), qint64(50000));
    QCOMPARE(m_frame->wnlTiketRestAmt->value(), qint64(50000));
    QCOMPARE(m_frame->wneTiketUseAmt->value(), qint64(50000));
    typeAmount(m_frame->wneTiketCount, 3);
    // A count of 3 adds three identical rows rather than one row for three.
    enter(m_frame->wneTiketCount);

    QCOMPARE(m_frame->rgrTiket->rowCount(), 3);
    for (int r = 0; r < 3; ++r) {
        QCOMPARE(m_frame->rgrTiket->rowValues(r),
                 (QStringList{"롯데상품권 5만원", "2010000000", "50000", "50000", "50000"}));
        QCOMPARE(m_frame->rgrTiket->rowMarker(r), QStringLiteral("삭제"));
    }
    // 3 × 50000 = 150000, all of it counted as paid.
    QCOMPARE(m_frame->wnlTiketAmt->value(), qint64(150000));
    QCOMPARE(m_frame->payIpgumAmt(), qint64(150000));

    // The row marker removes one row after asking; No keeps it.
    for (bool yes : {false, true}) {
        // The queued answer replies to the delete question the click raises: first No, leaving 3
        // rows, then Yes, leaving 2.
        MessageSeam::queueAnswer(yes);
        clickMarker(m_frame->rgrTiket, 1);
        QCOMPARE(MessageSeam::lastMessage(), QStringLiteral("선택하신 상품권을 삭제하시겠습니까?"));
        QCOMPARE(m_frame->rgrTiket->rowCount(), yes ? 2 : 3);
    }
    // 2 × 50000 = 100000 once one row has gone.
    QCOMPARE(m_frame->wnlTiketAmt->value(), qint64(100000));
}

void TestTfamHZF000::easyCheck_data()
{
    QTest::addColumn<QString>("cardNo");
    QTest::addColumn<QString>("validThru");
    QTest::addColumn<QString>("agreeNo");
    QTest::addColumn<QString>("message");

    // Each failing row leaves one field empty or wrong, and the message names that field.
    QTest::newRow("card number missing") << ""
                                         << "2812"
                                         << "12345678"
                                         << "카드번호을(를) 먼저 입력하십시오.";
    QTest::newRow("validity missing") << "943012"
                                      << ""
                                      << "12345678"
                                      << "유효기간을(를) 먼저 입력하십시오.";
    QTest::newRow("approval number missing") << "943012"
                                             << "2812"
                                             << ""
                                             << "승인번호을(를) 먼저 입력하십시오.";
    // Month 13 fails the YY-MM check with the same message the card tender uses.
    QTest::newRow("validity month 13") << "943012"
                                       << "2813"
                                       << "12345678"
                                       << "유효기간은 년월(YY-MM) 네 자리로 입력하십시오.";
    QTest::newRow("complete") << "943012"
                              << "2812"
                              << "12345678"
                              << "";
}

void TestTfamHZF000::easyCheck()
{
    QFETCH(QString, cardNo);
    QFETCH(QString, validThru);
    QFETCH(QString, agreeNo);
    QFETCH(QString, message);

    m_frame->selectTender(TfamHZF000::EasyCheck);
    typeAmount(m_frame->wneEasyCheckAmt, 20000);
    enter(m_frame->wneEasyCheckAmt);
    QTRY_COMPARE(QApplication::focusWidget(), m_frame->edtEasyCheckCardNo);
    m_frame->edtEasyCheckCardNo->setText(cardNo);
    m_frame->mdtEasyCheckValidThru->setText(validThru);
    // Months are set, not typed, and must come back in the row as 3.
    m_frame->wneEasyCheckHalbuMonth->setValue(3);
    // The approval number is typed, and Enter on it adds the row.
    QTest::keyClicks(m_frame->edtEasyCheckAgreeNo, agreeNo);
    enter(m_frame->edtEasyCheckAgreeNo);

    TRealGrid *grid = m_frame->rgrEasyCheck;
    if (!message.isEmpty()) {
        QCOMPARE(MessageSeam::lastMessage(), message);
        QCOMPARE(grid->rowCount(), 0);
        return;
    }
    QVERIFY(MessageSeam::shown().isEmpty());
    QCOMPARE(grid->rowCount(), 1);
    const TCardInfo row = m_frame->cardOfRow(grid, 0);
    QCOMPARE(row.CardNo, cardNo);
    QCOMPARE(row.ValidThru, validThru);
    QCOMPARE(row.HalbuMonth, 3);
    QCOMPARE(row.SaleAmt, qint64(20000));
    QCOMPARE(row.AgreeNo, agreeNo);
    // Marked sold and approved but with NormalAgreeYN N, unlike the network approval in
    // cardApprovalWritesRowAndGridRow, and dated the sale day.
    QCOMPARE(QStringList({row.SaleYN, row.AgreeYN, row.NormalAgreeYN, row.AgreeDate}),
             QStringList({"Y", "Y", "N", kDay}));
    QVERIFY(row.OrgAgreeNo.isEmpty() && row.TrackTwo.isEmpty());
    QCOMPARE(grid->rowMarker(0), QStringLiteral("삭제"));
    QCOMPARE(m_frame->wnlEasyCheckAmt->value(), qint64(20000));
    // Approval number and amount clear for the next card.
    QVERIFY(m_frame->edtEasyCheckAgreeNo->text().isEmpty());
    QCOMPARE(m_frame->wneEasyCheckAmt->value(), qint64(0));
    // Nothing goes to the network or the database.
    QVERIFY(journal().isEmpty());
    QCOMPARE(cardRows(), 0);

    // Yes to the delete question removes the row and its 20000 from the label.
    MessageSeam::queueAnswer(true);
    clickMarker(grid, 0);
    QCOMPARE(MessageSeam::lastMessage(),
             QStringLiteral("선택하신 이지체크 카드건을 삭제하시겠습니까?"));
    QCOMPARE(grid->rowCount(), 0);
    QCOMPARE(m_frame->wnlEasyCheckAmt->value(), qint64(0));
}

void TestTfamHZF000::roomLookup_data()
{
    QTest::addColumn<QString>("roomNo");
    QTest::addColumn<QString>("message");

    // 0301 with building A matches the in-house guest in room A0301 of hotel 3001, who has a
    // transfer row; 0302 has a guest but no DA050DT row; 0999 has no guest at all.
    QTest::newRow("guest in house with transfer") << "0301"
                                                  << "";
    QTest::newRow("nobody in the room") << "0999" << QString::fromUtf16(kRoomNotInHouse);
    QTest::newRow("guest without transfer") << "0302" << QString::fromUtf16(kRoomNoTransfer);
}

void TestTfamHZF000::roomLookup()
{
    QFETCH(QString, roomNo);
    QFETCH(QString, message);

    m_db.clear({"DZ021MS", "JA010MS", "DA010MS", "DA050DT"});
    m_db.insert("JA010MS", {{"UPJANG_CODE", "3001"}, {"UPJANG_NAME", "리조트 호텔"}});
    m_db.insert(
        "DZ021MS",
        {{"UPJANG_CODE", "3001"}, {"DONG_GUBUN", "A"}, {"DONG_NAME", "본관"}, {"EXIST_ROOM", "Y"}});
    m_db.insert("DA010MS", {{"UPJANG_CODE", "3001"},
                            {"RSV_NO", "H001"},
                            {"MANAGE_NO", "01"},
                            {"ROOM_NO", "A0301"},
                            {"OUT_YN", "N"},
                            {"MEMBER_NO", "0012345600"},
                            {"MEMBER_NAME", "김회원"},
                            {"GUEST_NAME", "김투숙"},
                            {"CHECKIN_DATE", "20261213"},
                            {"CHECKOUT_DATE", "20261215"},
                            {"MOBILE_TEL", "010-1234-5678"}});
    m_db.insert("DA010MS", {{"UPJANG_CODE", "3001"},
                            {"RSV_NO", "H002"},
                            {"MANAGE_NO", "01"},
                            {"ROOM_NO", "A0302"},
                            {"OUT_YN", "N"},
                            {"GUEST_NAME", "이투숙"}});
    // The transfer row sends the guest's charges back to the same reservation H001, manage number
    // 01.
    m_db.insert("DA050DT", {{"UPJANG_CODE", "3001"},
                            {"RSV_NO", "H001"},
                            {"MANAGE_NO", "01"},
                            {"MENU_CODE", "2001"},
                            {"TO_UPJANG_CODE", "3001"},
                            {"TO_RSV_NO", "H001"},
                            {"TO_MANAGE_NO", "01"}});

    m_frame->selectTender(TfamHZF000::Room);
    // Selecting the room tender already chose the only building, so only the room number is typed.
    QCOMPARE(m_frame->cboDongGubun->value(), QStringLiteral("A"));
    QTest::keyClicks(m_frame->edtRoomNo, roomNo);
    enter(m_frame->edtRoomNo);

    const TRoomInfo &room = m_frame->roomInfo();
    if (!message.isEmpty()) {
        QCOMPARE(MessageSeam::lastMessage(), message);
        QTRY_COMPARE(QApplication::focusWidget(), m_frame->edtRoomNo);
        // A failed lookup leaves the room info and its labels empty and focus on the room number.
        QVERIFY(room.RsvNo.isEmpty() && room.ToRsvNo.isEmpty());
        QVERIFY(m_frame->wlbRoomGuestName->text().isEmpty());
        return;
    }
    QVERIFY(MessageSeam::shown().isEmpty());
    QTRY_COMPARE(QApplication::focusWidget(), m_frame->wneRoomAmt);
    QCOMPARE(QStringList({room.UpjangCode, room.RsvNo, room.GuestName, room.ToUpjangCode,
                          room.ToRsvNo, room.ToManageNo}),
             QStringList({"3001", "H001", "김투숙", "3001", "H001", "01"}));
    // The labels show the stored YYYYMMDD check-in and check-out dates as YYYY-MM-DD.
    QCOMPARE(QStringList({m_frame->wlbRoomRsvNo->text(), m_frame->wlbRoomMemberName->text(),
                          m_frame->wlbRoomCheckinDate->text(), m_frame->wlbRoomCheckoutDate->text(),
                          m_frame->wlbRoomMobileTel->text()}),
             QStringList({"H001", "김회원", "2026-12-13", "2026-12-15", "010-1234-5678"}));
}

// --- Credit cards

void TestTfamHZF000::badCardInputSendsNothing_data()
{
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<QString>("cardNo");
    QTest::addColumn<QString>("validThru");
    QTest::addColumn<QString>("message");

    const QString badNumber = QStringLiteral("카드번호는 공백이나 '-' 없이 숫자로만 입력하십시오.");
    const QString badValidity = QStringLiteral("유효기간은 년월(YY-MM) 네 자리로 입력하십시오.");
    // The amount rows fail on the last Enter; 90000 is above the 80000 unpaid set in init.
    QTest::newRow("amount 0") << qint64(0) << ""
                              << ""
                              << "결제금액을(를) 먼저 입력하십시오.";
    QTest::newRow("amount above what is unpaid")
        << qint64(90000) << ""
        << ""
        << "결제금액(90,000원)이 미입금액(80,000원)보다 많습니다.";
    // Number rows fail on Enter in the number field; validity rows get past the number and fail in
    // the validity field.
    QTest::newRow("number with dashes") << qint64(30000) << "9430-1212-3456-1234"
                                        << "" << badNumber;
    QTest::newRow("number with blanks") << qint64(30000) << "9430 1212 3456 1234"
                                        << "" << badNumber;
    QTest::newRow("number too short") << qint64(30000) << "94301"
                                      << "" << badNumber;
    // Month 13 and a three-digit value both break the four-digit YY-MM rule.
    QTest::newRow("validity month 13") << qint64(30000) << "9430121234561234"
                                       << "2713" << badValidity;
    QTest::newRow("validity of three digits") << qint64(30000) << "9430121234561234"
                                              << "271" << badValidity;
}

void TestTfamHZF000::badCardInputSendsNothing()
{
    QFETCH(qint64, amount);
    QFETCH(QString, cardNo);
    QFETCH(QString, validThru);
    QFETCH(QString, message);

    m_frame->selectTender(TfamHZF000::Card);
    m_frame->wneCardAmt->setValue(amount);
    // Without a card number the test goes straight to the months' Enter, so only the amount checks
    // run.
    if (cardNo.isEmpty()) {
        // The last Enter of the chain, the one that would approve.
        enter(m_frame->wneCardHalbuMonth);
    } else {
        m_frame->edtCardNo->setText(cardNo);
        enter(m_frame->edtCardNo);
        if (!validThru.isEmpty()) {
            QTRY_COMPARE(QApplication::focusWidget(), m_frame->wmeCardValidThru);
            m_frame->wmeCardValidThru->setText(validThru);
            enter(m_frame->wmeCardValidThru);
            // A bad validity keeps focus in the validity field.
            QTRY_COMPARE(QApplication::focusWidget(), m_frame->wmeCardValidThru);
        } else {
            QTRY_COMPARE(QApplication::focusWidget(), m_frame->edtCardNo);
        }
    }
    // None of these may reach the terminal, the grid or the database.
    QCOMPARE(MessageSeam::lastMessage(), message);
    QVERIFY(journal().isEmpty());
    QCOMPARE(m_frame->rgrCard->rowCount(), 0);
    QCOMPARE(cardRows(), 0);
}

void TestTfamHZF000::cardApprovalWritesRowAndGridRow()
{
    approveCard(30000);
    QVERIFY2(MessageSeam::shown().isEmpty(), qPrintable(messagesShown().join(" / ")));
    // The unfinished-card check ran once, before the request went out.
    QCOMPARE(m_frame->resolveCalls, 1);

    TRealGrid *grid = m_frame->rgrCard;
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(grid->rowMarker(0), QStringLiteral("취소"));
    const TCardInfo row = m_frame->cardOfRow(grid, 0);
    QCOMPARE(row.CardNo, QStringLiteral("943012******1234"));  // as the network returns it
    QCOMPARE(row.SaleAmt, qint64(30000));
    // A network approval: sold, approved and NormalAgreeYN Y, dated the sale day.
    QCOMPARE(QStringList({row.SaleYN, row.AgreeYN, row.NormalAgreeYN, row.AgreeDate}),
             QStringList({"Y", "Y", "Y", kDay}));
    QCOMPARE(row.CardCompanyName, QStringLiteral("신한카드"));
    QVERIFY(!row.AgreeNo.isEmpty());
    QCOMPARE(m_frame->wnlCardAmt->value(), qint64(30000));

    QCOMPARE(cardRows(), 1);
    // The row carries the sale day, the bill number, the amount, the flags, the employee number
    // from initTestCase and the approval number read back from the grid.
    QCOMPARE(cardRows(QStringLiteral("SALE_DATE = :D AND UPJANG_CODE = '2001' AND POS_NO = '01' "
                                     "AND BILL_NO = :BILL AND SALE_AMT = 30000 AND SALE_YN = 'Y' "
                                     "AND NORMAL_AGREE_YN = 'Y' AND U_EMP_NO = '1001' "
                                     "AND AGREE_NO = :NO"),
                      {{"D", kDay}, {"BILL", kBill}, {"NO", row.AgreeNo}}),
             1);
    // CountCardApprovals finds the one approval for this bill by day, locker, sequence and suffix.
    QCOMPARE(CountCardApprovals(kDay, kLocker, kSeq, QStringLiteral("D")), 1);
    // The journal let go of the approval once its row was in.
    QVERIFY(CardJournal(m_folder).unfinished().isEmpty());

    // The inputs are ready for the next card.
    QCOMPARE(m_frame->wneCardAmt->value(), qint64(0));
    QCOMPARE(m_frame->wneCardHalbuMonth->value(), qint64(0));
    // Amount and months are back at 0 and focus is on the amount for the next card.
    QTRY_COMPARE(QApplication::focusWidget(), m_frame->wneCardAmt);
}

void TestTfamHZF000::signedApprovalStoresSignature()
{
    SignPadPort = 1;  // the terminal signs approvals above 50,000 won
    approveCard(60000);
    QVERIFY2(MessageSeam::shown().isEmpty(), qPrintable(messagesShown().join(" / ")));
    QCOMPARE(m_frame->rgrCard->rowCount(), 1);
    const QString agreeNo = m_frame->cardOfRow(m_frame->rgrCard, 0).AgreeNo;
    // PAY_SEQ links the IA030MS row to the IA030DT row that holds the signature.
    const QString paySeq = m_db.db().scalar(
        QStringLiteral("SELECT PAY_SEQ FROM IA030MS WHERE BILL_NO = :BILL AND AGREE_NO = :NO"),
        {{"BILL", kBill}, {"NO", agreeNo}});
    QVERIFY(!paySeq.isEmpty());
    // Exactly one IA030DT row for that bill, pay sequence, approval number and 60000.
    QCOMPARE(m_db.db().scalar(QStringLiteral("SELECT COUNT(*) FROM IA030DT WHERE BILL_NO = :BILL "
                                             "AND PAY_SEQ = :SEQ AND SALE_YN = 'Y' "
                                             "AND AGREE_NO = :NO AND SALE_AMT = 60000"),
                              {{"BILL", kBill}, {"SEQ", paySeq}, {"NO", agreeNo}}),
             QStringLiteral("1"));
    // The picture is in the database now, not in the program folder.
    QVERIFY(!QFile::exists(m_folder + QStringLiteral("sign.bmp")));
}

void TestTfamHZF000::unfinishedCardsStopApproval()
{
    // The check reports unfinished cards, so the approval must stop before any request.
    m_frame->resolveAnswer = false;
    approveCard(30000);
    QCOMPARE(m_frame->resolveCalls, 1);
    QVERIFY(journal().isEmpty());  // no request went out
    QCOMPARE(m_frame->rgrCard->rowCount(), 0);
    QCOMPARE(cardRows(), 0);
}

void TestTfamHZF000::refusedApprovalLeavesGridAlone()
{
    // Makes the terminal refuse an amount of 30000.
    terminalSettings({{QStringLiteral("RefuseAmounts"), QStringLiteral("30000")}});
    m_frame->selectTender(TfamHZF000::Card);
    typeAmount(m_frame->wneCardAmt, 30000);
    // Months set to 3 so their reset to 0 after the refusal can be seen.
    m_frame->wneCardHalbuMonth->setValue(3);
    enter(m_frame->wneCardHalbuMonth);

    // The gateway told the network's reason; the months are asked for again.
    QCOMPARE(MessageSeam::lastMessage(), QStringLiteral("8035\r한도초과\r거래거절"));
    // Nothing is added; the amount stays for a retry while the months return to 0.
    QCOMPARE(m_frame->rgrCard->rowCount(), 0);
    QCOMPARE(m_frame->wnlCardAmt->value(), qint64(0));
    QCOMPARE(m_frame->wneCardHalbuMonth->value(), qint64(0));
    QCOMPARE(m_frame->wneCardAmt->value(), qint64(30000));
    QTRY_COMPARE(QApplication::focusWidget(), m_frame->wneCardHalbuMonth);
    QCOMPARE(cardRows(), 0);
    // A refused approval leaves nothing open in the journal.
    QVERIFY(CardJournal(m_folder).unfinished().isEmpty());
}

void TestTfamHZF000::cancelThroughRowMarker_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("terminalRefuses");
    QTest::newRow("cashier confirms") << true << false;
    QTest::newRow("cashier declines") << false << false;
    QTest::newRow("terminal refuses the cancellation") << true << true;
}

void TestTfamHZF000::cancelThroughRowMarker()
{
    QFETCH(bool, confirm);
    QFETCH(bool, terminalRefuses);

    approveCard(30000);
    QCOMPARE(m_frame->rgrCard->rowCount(), 1);
    const QString agreeNo = m_frame->cardOfRow(m_frame->rgrCard, 0).AgreeNo;
    const QDir prints(m_terminalDir.filePath(QStringLiteral("print")));
    // Receipt files before the cancel, so a new voucher shows as exactly one more file.
    const qsizetype printed = prints.entryList(QDir::Files).size();
    if (terminalRefuses)
        terminalSettings({{QStringLiteral("RefuseAmounts"), QStringLiteral("30000")}});
    MessageSeam::clear();

    MessageSeam::queueAnswer(confirm);
    clickMarker(m_frame->rgrCard, 0);
    // The first message is the cancel question, asked in every row.
    QCOMPARE(MessageSeam::shown().value(0).message,
             QStringLiteral("선택하신 신용카드건을 승인취소 하시겠습니까?"));
    if (!confirm || terminalRefuses) {
        // The approval stands, in the grid and in the database.
        QCOMPARE(m_frame->rgrCard->rowCount(), 1);
        QCOMPARE(m_frame->wnlCardAmt->value(), qint64(30000));
        QCOMPARE(cardRows(), 1);
        QVERIFY(!terminalCancelled(agreeNo));
        // No voucher is printed while the approval stands.
        QCOMPARE(prints.entryList(QDir::Files).size(), printed);
        if (terminalRefuses)
            QCOMPARE(MessageSeam::lastMessage(), QStringLiteral("8035\r한도초과\r거래거절"));
        return;
    }
    QCOMPARE(MessageSeam::shown().size(), 1);  // no error on the way
    QVERIFY(terminalCancelled(agreeNo));
    QCOMPARE(m_frame->rgrCard->rowCount(), 0);
    QCOMPARE(m_frame->wnlCardAmt->value(), qint64(0));
    // The approval's 30000 comes off, so the whole 80000 is unpaid again.
    QCOMPARE(m_frame->payNoAmt(), qint64(80000));

    // A negative row of the same bill names the approval it cancels.
    QCOMPARE(cardRows(), 2);
    // Negative amount, SALE_YN N, AGREE_YN N, ORG_AGREE_NO naming the cancelled approval, and an
    // approval number of its own.
    QCOMPARE(cardRows(QStringLiteral("BILL_NO = :BILL AND SALE_AMT = -30000 AND SALE_YN = 'N' "
                                     "AND AGREE_YN = 'N' AND NORMAL_AGREE_YN = 'Y' "
                                     "AND ORG_AGREE_NO = :NO AND AGREE_NO <> :NO"),
                      {{"BILL", kBill}, {"NO", agreeNo}}),
             1);
    // The pair matches: the approval is no longer listed as valid for the bill.
    QList<TCardInfo> valid;
    // LoadCardApprovals must succeed and leave out the approval whose cancellation row matches it.
    QVERIFY(LoadCardApprovals(kDay, kLocker, kSeq, QStringLiteral("D"), valid));
    for (const TCardInfo &c : valid)
        QVERIFY2(c.AgreeNo != agreeNo, "the cancelled approval is still listed");
    QVERIFY(CardJournal(m_folder).unfinished().isEmpty());
    // The customer's cancellation voucher.
    QCOMPARE(prints.entryList(QDir::Files).size(), printed + 1);
}

void TestTfamHZF000::cardRowSurvivesRolledBackSave_data()
{
    QTest::addColumn<bool>("approveInsideSave");
    QTest::newRow("approved before the save") << false;
    QTest::newRow("approved while the save is open") << true;
}

void TestTfamHZF000::cardRowSurvivesRolledBackSave()
{
    QFETCH(bool, approveInsideSave);

    db::Database &db = m_db.db();
    // A write of the host's own inside the save; it must vanish with the rollback.
    const QString hostWrite =
        QStringLiteral("INSERT INTO JA010MS (UPJANG_CODE, UPJANG_NAME) VALUES ('9901', '저장 중')");
    if (!approveInsideSave)
        approveCard(30000);
    {
        // Opens a transaction on the test's database handle as the host's save, rolled back below.
        db::Transaction save(db);
        db.exec(hostWrite);
        if (approveInsideSave)
            approveCard(30000);
        // Rolled back explicitly; the card row must not be undone with it.
        save.rollback();
    }
    // The host's own write is gone.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM JA010MS WHERE UPJANG_CODE = '9901'")),
             QStringLiteral("0"));

    // SQLite has one writer: while the save holds it the row cannot be written, and the
    // approval is cancelled at once instead of being left without its row.
    const bool rowWritten = !(approveInsideSave && !TestDb::isPostgres());
    const QList<CardJournal::Entry> entries = journal();
    QVERIFY(!entries.isEmpty());
    // The first journal entry is the approval in both cases.
    const QString agreeNo = entries.first().agreeNo;
    QCOMPARE(cardRows(QStringLiteral("SALE_AMT = 30000")), rowWritten ? 1 : 0);
    QCOMPARE(m_frame->rgrCard->rowCount(), rowWritten ? 1 : 0);
    QCOMPARE(terminalCancelled(agreeNo), !rowWritten);
    QCOMPARE(anyMessageContains(QStringLiteral("카드를 준비해 주세요")), !rowWritten);
    // Either way nothing is left open in the journal.
    QVERIFY(CardJournal(m_folder).unfinished().isEmpty());
}

void TestTfamHZF000::unwrittenApprovalIsCancelled_data()
{
    QTest::addColumn<bool>("cancelRefused");
    QTest::newRow("cancelled at the network") << false;
    QTest::newRow("cancellation refused too") << true;
}

void TestTfamHZF000::unwrittenApprovalIsCancelled()
{
    QFETCH(bool, cancelRefused);

    // Counts calls so the test can see the frame wrote once and did not retry.
    int writes = 0;
    m_frame->beforeWrite = [&](QHash<QString, QString> &inputs) {
        ++writes;
        // A date the procedure refuses: the row cannot be written.
        inputs.insert(QStringLiteral("ASALE_DATE"), QStringLiteral("20261399"));
        // Changed after the approval and before the write, so the approval passes but the terminal
        // refuses the cancellation of 30000.
        if (cancelRefused)
            terminalSettings({{QStringLiteral("RefuseAmounts"), QStringLiteral("30000")}});
    };
    approveCard(30000);
    QCOMPARE(writes, 1);

    const QList<CardJournal::Entry> entries = journal();
    QCOMPARE(entries.size(), 2);  // the approval and its cancellation
    const CardJournal::Entry &approval = entries.at(0);
    QVERIFY(approval.approve);
    QCOMPARE(approval.outcome, QStringLiteral("approved"));
    QVERIFY(!entries.at(1).approve);
    // The cancellation names the approval through orgNo.
    QCOMPARE(entries.at(1).orgNo, approval.agreeNo);

    // Shown in both rows, whether or not the cancellation then goes through.
    QVERIFY(anyMessageContains(QStringLiteral("카드를 준비해 주세요")));
    QCOMPARE(cardRows(), 0);
    QCOMPARE(m_frame->rgrCard->rowCount(), 0);
    QCOMPARE(m_frame->wnlCardAmt->value(), qint64(0));
    // Focus returns to the amount for a new try.
    QTRY_COMPARE(QApplication::focusWidget(), m_frame->wneCardAmt);

    const QList<CardJournal::Entry> open = CardJournal(m_folder).unfinished();
    if (!cancelRefused) {
        // Once the network cancellation went through, nothing is open and the contact message is
        // never shown.
        QVERIFY(terminalCancelled(approval.agreeNo));
        QVERIFY(open.isEmpty());
        QVERIFY(!anyMessageContains(QStringLiteral("카드사에 연락")));
        return;
    }
    // The charge stands: the journal keeps it open and the cashier is told what to do.
    QVERIFY(!terminalCancelled(approval.agreeNo));
    // Only the approval stays open, found by its journal id.
    QCOMPARE(open.size(), 1);
    QCOMPARE(open.first().id, approval.id);
    QVERIFY(anyMessageContains(QStringLiteral("카드사에 연락하여 아래 승인을 취소하십시오.")));
    // The message carries the approval number so the cashier can quote it.
    QVERIFY(anyMessageContains(approval.agreeNo));

    // The next approval of the same bill waits until the open one is settled: nothing is sent.
    m_frame->beforeWrite = nullptr;
    // The frame's own journal check now runs and finds the open approval.
    m_frame->realResolve = true;
    // Default settings again, so the terminal would approve if asked.
    terminalSettings();
    approveCard(30000);
    QVERIFY(anyMessageContains(QStringLiteral("마치지 못한 카드 거래가 있습니다")));
    // Still two entries: no request went out.
    QCOMPARE(journal().size(), 2);
    QCOMPARE(cardRows(), 0);
    // Settled by hand, the bill takes cards again.
    QVERIFY(CheckedUnfinishedCard(m_folder, approval.id));
    approveCard(30000);
    // With nothing open the approval goes through and its row is written.
    QCOMPARE(cardRows(), 1);
    QCOMPARE(m_frame->rgrCard->rowCount(), 1);
}

QTEST_MAIN(TestTfamHZF000)
#include "tst_tfamhzf000.moc"
