// The fee settlement's operations through the screen, as a cashier runs them: merge and 1/N
// writing the bill, payment with cash and a card at the terminal stand-in followed by the
// receipts (read back from their PDF), the whole-bill and single-locker cancellations, the card
// discount panel, the remarks, a deposit team, and a payment whose save fails after a card was
// approved. After each sequence the books must balance: the tender lines of every bill add up
// to its paid lines, each tender line has its mirror, and every valid card approval is used.

#include "CashierFixture.h"
#include "SettlementFixture.h"

#include "cardgateway/CardGateway.h"
#include "core/Globals.h"
#include "framework/controls/CodeCombo.h"
#include "framework/controls/MaskEdit.h"
#include "framework/controls/NumEdit.h"
#include "framework/grid/RealGrid.h"
#include "framework/report/ReportSettings.h"
#include "payments/TfamHZF000.h"
#include "payments/TfrmHZH110.h"
#include "payments/TfrmHZH120.h"
#include "payments/TfrmHZH140.h"
#include "payments/TfrmHZH180.h"
#include "server/BillLedger.h"
#include "settlement/ChargeQuery.h"
#include "settlement/TfrmHAI030.h"
#include "shell/MessageBoxes.h"
#include "shell/TfrmZZD000.h"
#include "support/PdfText.h"
#include "support/TestDb.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

using fixture::kDay;
namespace col = settlement::col;

namespace {

// Prefix of the message shown when a write is refused. Tests look for it in a step's messages to
// tell a completed cancellation from a refused one, and the refusal test checks that the full
// message begins with it plus a period.
const QString kSaveError = QStringLiteral("자료를 저장하지 못했습니다");

// Texts of every message MessageSeam recorded since its last clear, in the order shown. An empty
// list proves a step ran without any prompt, and the last entry is the message that ended the
// step.
QStringList messagesShown()
{
    QStringList out;
    for (const MessageSeam::Shown &s : MessageSeam::shown())
        out << s.message;
    return out;
}

// The payment dialog with its cash receipt recorded instead of opened.
class PaymentUnderTest : public TfrmHZH120
{
public:
    using TfrmHZH120::TfrmHZH120;
    // Where issued cash receipt amounts are appended. The screen's createPaymentDialog points it
    // at its own cashReceipts list; left null, the amounts are dropped.
    QList<qint64> *receipts = nullptr;

protected:
    // Called with the cash part only. In payMergedTeamWithCardAndCash, a bill of total won paid
    // with a 100,000 won card records exactly total - 100,000 here.
    void issueCashReceipt(qint64 cashAmt) override
    {
        if (receipts)
            *receipts << cashAmt;
    }
};

// The screen with its dialogs driven by the test: each kind of dialog goes to its handler, a
// dialog without one is closed as if cancelled.
class ScreenUnderTest : public TfrmHAI030
{
public:
    // One handler per dialog type. An unset handler makes execDialog return false, so a test that
    // expects no dialog can leave it empty and still see any dialog in opened.
    std::function<bool(TfrmHZH120 &)> onPayment;
    std::function<bool(TfrmHZH140 &)> onSplit;
    std::function<bool(TfrmHZH180 &)> onCashReceipt;
    std::function<bool(TfrmHZH110 &)> onCardCancel;
    // Object names of every dialog passed to execDialog, handled or not, in order. Tests clear it
    // before a step and compare it to an empty list to prove the step stopped before any dialog.
    QStringList opened;
    // Amounts recorded by the PaymentUnderTest dialogs this screen creates, one per issued cash
    // receipt.
    QList<qint64> cashReceipts;

protected:
    bool execDialog(QDialog &dialog) override
    {
        // Recorded before dispatch, so a dialog that is closed by returning false is still listed.
        opened << dialog.objectName();
        if (auto d = qobject_cast<TfrmHZH120 *>(&dialog))
            return onPayment && onPayment(*d);
        if (auto d = qobject_cast<TfrmHZH140 *>(&dialog))
            return onSplit && onSplit(*d);
        if (auto d = qobject_cast<TfrmHZH180 *>(&dialog))
            return onCashReceipt && onCashReceipt(*d);
        if (auto d = qobject_cast<TfrmHZH110 *>(&dialog))
            return onCardCancel && onCardCancel(*d);
        return false;
    }
    // Every payment dialog the screen builds comes from here, so each one records its cash receipt
    // into this screen's list instead of issuing it.
    std::unique_ptr<TfrmHZH120> createPaymentDialog() override
    {
        auto dialog = std::make_unique<PaymentUnderTest>(this);
        dialog->receipts = &cashReceipts;
        return dialog;
    }
};

} // namespace

// Each slot runs on a freshly seeded day and on a new screen built in init. The helpers drive the
// screen as a cashier would and read the books back with SQL.
class TestTfrmHAI030Pay : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void mergeFoldsUnpaidRowsIntoTarget();
    void mergeRefusals_data();
    void mergeRefusals();
    void splitWritesTheBill_data();
    void splitWritesTheBill();
    void payMergedTeamWithCardAndCash();
    void payRowByRowThenCancelWholeBill();
    void singleLockerCancelOfMergeTargetReopensMerged();
    void cashReceiptLeftBlocksCancellation();
    void failedSaveOffersTheApprovedCardAgain();
    void depositTeamPaysWithWhatIsLeft();
    void cancellationRefusedBeforeAnyRefund_data();
    void cancellationRefusedBeforeAnyRefund();
    void failedWriteAfterRefundsIsReported();
    void mergedRowCancelledOnlyWithItsTarget();
    void lockerPaidAgainAfterItsCancellation();
    void cardDiscountPanel_data();
    void cardDiscountPanel();
    void closingPanelRecordsAnExistingDiscount_data();
    void closingPanelRecordsAnExistingDiscount();
    void remarksSavedForTheTeam();

private:
    void search(const QString &locker, const QString &unit = QStringLiteral("A"));
    int rowOf(const QString &locker) const;
    void select(const QString &locker);
    QString one(const QString &sql);
    QString booksFault();
    // The bill as the books hold it: lines, tender lines and mirrors, card and receipt rows.
    QString bookState();
    // 101's team merged onto 101 and paid with cards of 30,000 and 20,000 won and cash; a cash
    // receipt of 10,000 won stands on 101's key.
    void payTeamWithTwoCards();
    void setCardDiscountPrice(qint64 price);
    // A payment handler: cash for what is left, after an optional card of `card` won.
    std::function<bool(TfrmHZH120 &)> pay(qint64 card = 0, bool *sawDialog = nullptr);

    // Data module connection, opened once for the whole run in initTestCase and released in
    // cleanupTestCase.
    std::unique_ptr<TfrmZZD000> m_dm;
    CashierFixture m_cashier;
    // A QPointer, so it reads null once cleanup deletes the screen, until the next init assigns a
    // new one.
    QPointer<ScreenUnderTest> m_form;
};

void TestTfrmHAI030Pay::initTestCase()
{
    // MessageSeam is set up before any screen can show a message. From here on, message boxes are
    // recorded for messagesShown and questions take answers queued with queueAnswer; an unanswered
    // question counts as No, as payRowByRowThenCancelWholeBill shows.
    MessageSeam::script();
    EmpNo = QStringLiteral("1001");
    LocalIp = QStringLiteral("10.0.0.1");
    // A separate connection creates the schema and yields the connection target, then closes, so
    // that TfrmZZD000 opens the database through its own connection.
    db::Database setup(QStringLiteral("hai030pay_setup"));
    QString error;
    QVERIFY2(TestDb::openWithSchema(setup, &error), qPrintable(error));
    const db::ConnectTarget target = TestDb::targetOf(setup);
    setup.close();
    m_dm = std::make_unique<TfrmZZD000>(target);
    QVERIFY(m_dm->ok());

    // The cashier fixture is started once with a fixed timestamp string; each test then only
    // enters and leaves it.
    QVERIFY2(m_cashier.start(QStringLiteral("20261214140510")),
             "the terminal stand-in did not start");
}

void TestTfrmHAI030Pay::cleanupTestCase()
{
    // Torn down in the reverse order of initTestCase: the cashier first, then the data module,
    // then MessageSeam.
    m_cashier.stop();
    m_dm.reset();
    MessageSeam::stop();
}

void TestTfrmHAI030Pay::init()
{
    // Seeds the day, then empties the tender, mark, card and counter tables so no test sees
    // another's payments. HA070MS is not emptied here, and locker 501's stored bill lives there;
    // counts below therefore filter LOCKER_NO < '500', compared as strings, which keeps '101' to
    // '401' and leaves out '501'.
    fixture::seedDay(dbsDB());
    for (const char *table : {"HA050MS", "HA071MS", "HA100MS", "HA101MS", "HA080MS", "HA081MS",
                              "HA082MS", "NUMBER_COUNTER"})
        dbsDB().exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    // Resets the card discount item to having no menu price, so only tests that ask for a price
    // see one.
    setCardDiscountPrice(0);
    MessageSeam::clear();
    // Pairs with leave in cleanup.
    QVERIFY(m_cashier.enter());
    // A new screen for each test, shown and waited on until exposed before the work date is set.
    m_form = new ScreenUnderTest;
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    m_form->mdtWorkDate->setText(kDay);
}

void TestTfrmHAI030Pay::cleanup()
{
    // Deleting the screen nulls m_form; the cashier is then left, pairing with enter in init.
    delete m_form;
    m_cashier.leave();
}

// Leaving the locker field lets the screen look the locker up. Only when that leaves the screen in
// search mode are the payer unit and Search applied; otherwise nothing more happens. Unit "A" is
// the default, and closingPanelRecordsAnExistingDiscount passes "B".
void TestTfrmHAI030Pay::search(const QString &locker, const QString &unit)
{
    m_form->edtLockerNo->setText(locker);
    m_form->edtExit(m_form->edtLockerNo);
    if (m_form->isSearchMode()) {
        m_form->cboPayUnit->setValue(unit);
        m_form->bbtSearch->click();
    }
}

// Linear scan of the locker column, compared trimmed. Returns -1 when the locker is absent; select
// turns that into a failure, while other callers pass it straight to the grid.
int TestTfrmHAI030Pay::rowOf(const QString &locker) const
{
    for (int r = 0; r < m_form->rgrGrid->rowCount(); ++r) {
        if (m_form->rgrGrid->cell(r, col::LockerNo).trimmed() == locker)
            return r;
    }
    return -1;
}

// Records a failure naming the locker when it is not on the grid.
void TestTfrmHAI030Pay::select(const QString &locker)
{
    const int row = rowOf(locker);
    QVERIFY2(row >= 0, qPrintable(locker));
    m_form->rgrGrid->setCurrentRow(row);
}

// First column of the first row, trimmed. Counts and sums come back as text, so callers compare
// against strings such as "3" or QString::number(total).
QString TestTfrmHAI030Pay::one(const QString &sql)
{
    return dbsDB().scalar(sql).trimmed();
}

// Empty when the books balance: per bill the tender lines = the paid lines, one mirror per
// tender line, every valid approval used by a card line.
QString TestTfrmHAI030Pay::booksFault()
{
    // Three checks; each problem found adds one line of text to the result.
    QStringList faults;
    db::Query q(dbsDB());
    // For each bill of the day: the sum of PAY_TOT_AMT over its paid lines, against the sum of its
    // tender lines (0 when it has none).
    q.setSql(QStringLiteral(
        "SELECT B.PAY_NO, B.PAID, COALESCE((SELECT SUM(T.PAY_AMT) FROM HA050MS T WHERE "
        "T.SALE_DATE = :D AND T.PAY_NO = B.PAY_NO), 0) FROM (SELECT PAY_NO, SUM(CASE WHEN "
        "PAY_YN = 'Y' THEN PAY_TOT_AMT ELSE 0 END) AS PAID FROM HA070MS WHERE SALE_DATE = :D "
        "GROUP BY PAY_NO) B"));
    q.bind(QStringLiteral("D"), kDay);
    q.open();
    while (q.next()) {
        // A bill whose tender sum is 0 is passed over, whatever its paid lines hold. Otherwise the
        // two sums must be equal: paid lines of 150,000 against tenders of 100,000 are reported.
        if (q.value(1).toLongLong() != q.value(2).toLongLong() && q.value(2).toLongLong() != 0)
            faults << QStringLiteral("bill %1: lines %2, tenders %3")
                          .arg(q.value(0), q.value(1), q.value(2));
    }
    q.close();
    // Counts tender lines whose date, bill number, locker and locker sequence match no bill line.
    const QString orphans = one(QStringLiteral(
        "SELECT COUNT(*) FROM HA050MS T WHERE NOT EXISTS (SELECT 1 FROM HA070MS L WHERE "
        "L.SALE_DATE = T.SALE_DATE AND L.PAY_NO = T.PAY_NO AND L.LOCKER_NO = T.LOCKER_NO AND "
        "L.LOCKER_SEQ = T.LOCKER_SEQ)"));
    if (orphans != QLatin1String("0"))
        faults << QStringLiteral("%1 tender lines without their bill line").arg(orphans);
    // Compares row counts only: each tender line must have one mirror row in IA020MS for unit
    // 2001. Amounts are not compared, and the counts run over all dates.
    if (one(QStringLiteral("SELECT COUNT(*) FROM HA050MS"))
        != one(QStringLiteral("SELECT COUNT(*) FROM IA020MS WHERE UPJANG_CODE = '2001'")))
        faults << QStringLiteral("tender lines and mirrors differ");
    // The server's own card check for the day; each mismatch it returns becomes one line.
    for (const server::CardMismatch &m : server::cardMismatches(dbsDB(), kDay))
        faults << QStringLiteral("cards of %1: %2 approvals, %3 lines")
                      .arg(m.billNo)
                      .arg(m.approvalSum)
                      .arg(m.tenderSum);
    // Joined with newlines, so a QCOMPARE against an empty QString prints every problem when the
    // books do not balance.
    return faults.join(u'\n');
}


// Builds a handler for onPayment. card and sawDialog are captured by value, so the bool the
// pointer names must outlive the click that runs the handler. Cash is the total less the deposit
// less the card tenders: a 150,000 won bill with no deposit and a 100,000 won card gets 50,000 in
// cash. The handler returns whether OK really accepted the dialog.
std::function<bool(TfrmHZH120 &)> TestTfrmHAI030Pay::pay(qint64 card, bool *sawDialog)
{
    return [this, card, sawDialog](TfrmHZH120 &d) {
        // Set before anything else, so a test can tell whether the screen got as far as opening
        // the payment dialog.
        if (sawDialog)
            *sawDialog = true;
        d.show();
        TfamHZF000 *f = d.famIpgum;
        // With card 0 no approval is made, and the whole remainder is paid in cash.
        if (card > 0)
            approveCardIn(f, card);
        f->selectTender(TfamHZF000::Cash);
        f->wneCashAmt->setValue(f->wnlPayTotAmt->value() - f->wnlRsvAmt->value()
                                - f->tenderAmount(TfamHZF000::Card));
        d.bbtOK->click();
        return d.result() == QDialog::Accepted;
    };
}

// --- Merge ---------------------------------------------------------------------------------

void TestTfrmHAI030Pay::mergeFoldsUnpaidRowsIntoTarget()
{
    // The team of 101 comes back as three rows: 101, 102 and 103.
    search(QStringLiteral("101"));
    QCOMPARE(m_form->rgrGrid->rowCount(), 3);
    // Footers taken before the merge. Column 10 has no named constant, and its footer must come
    // through the merge just as PayTot's does.
    const qint64 total = m_form->rgrGrid->footerAmount(col::PayTot).value_or(-1);
    const qint64 postPaid = m_form->rgrGrid->footerAmount(10).value_or(-1);
    select(QStringLiteral("102"));
    // Merges onto the selected locker, 102, so the target does not have to be the locker that was
    // searched.
    m_form->bbtHapsan->click();
    QVERIFY2(messagesShown().isEmpty(), qPrintable(messagesShown().join(u'|')));

    TRealGrid *g = m_form->rgrGrid;
    const int target = rowOf(QStringLiteral("102"));
    // The target takes the whole team's amounts and lists every merged locker in LockerNoPlus. It
    // stays unpaid, since it now carries the bill.
    QCOMPARE(g->cell(target, col::PayTot).toLongLong(), total);
    QCOMPARE(g->cell(target, 10).toLongLong(), postPaid);
    QCOMPARE(g->cell(target, col::LockerNoPlus), QStringLiteral("101,102,103"));
    QCOMPARE(g->cell(target, col::PayYn), QStringLiteral("N"));
    // Folded rows are marked paid with nothing owed, so they cannot be paid on their own; column
    // 22 is cleared on them.
    for (const QString &other : {QStringLiteral("101"), QStringLiteral("103")}) {
        const int r = rowOf(other);
        QCOMPARE(g->cell(r, col::PayYn), QStringLiteral("Y"));
        QCOMPARE(g->cell(r, col::PayTot).toLongLong(), 0);
        QVERIFY(g->cell(r, 22).isEmpty());
    }
    // Footers unchanged; the bill written, one number on every row and line.
    QCOMPARE(g->footerAmount(col::PayTot).value_or(-1), total);
    // The merge writes the bill at once: one PAY_NO on every row and three HA070MS lines under it.
    // Their sum still equals the team total, because the folded lines carry 0.
    const QString payNo = g->cell(0, col::PayNo).trimmed();
    QVERIFY(!payNo.isEmpty());
    for (int r = 0; r < g->rowCount(); ++r)
        QCOMPARE(g->cell(r, col::PayNo).trimmed(), payNo);
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA070MS WHERE PAY_NO = %1").arg(payNo)),
             QStringLiteral("3"));
    QCOMPARE(one(QStringLiteral("SELECT LOCKER_NO_PLUS FROM HA070MS WHERE LOCKER_NO = '102'")),
             QStringLiteral("101,102,103"));
    QCOMPARE(one(QStringLiteral("SELECT SUM(PAY_TOT_AMT) FROM HA070MS WHERE PAY_NO = %1")
                     .arg(payNo)),
             QString::number(total));
    // A second merge has nothing left to fold.
    m_form->bbtHapsan->click();
    // Same refusal text as mergeRefusals' one-unpaid-row case, and the target keeps its amount.
    QCOMPARE(MessageSeam::lastMessage(),
             QStringLiteral("정산되지 않은 락카가 한개밖에 남지않아 합산을 할수 없습니다."));
    QCOMPARE(g->cell(target, col::PayTot).toLongLong(), total);
}

void TestTfrmHAI030Pay::mergeRefusals_data()
{
    // message is the refusal expected as the last message. billWritten says whether the HA070MS
    // line count below '500' must change even though the merge was refused.
    QTest::addColumn<QString>("case_");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("billWritten");
    QTest::newRow("outlet sale after the search")
        << "late sale" << "정산 적용이 안된 락카후불 매출이 존재합니다. 확인하시기 바랍니다."
        << false;
    // The target is marked paid only in the grid, and the line count still changes: this refusal
    // comes after the bill has been written.
    QTest::newRow("paid target") << "paid target"
                                 << "정산되어 있는 락카입니다. 정산되어있지 않은 락카번호를 "
                                    "선택하세요."
                                 << true;
    QTest::newRow("one unpaid row") << "one left"
                                    << "정산되지 않은 락카가 한개밖에 남지않아 합산을 할수 "
                                       "없습니다."
                                    << false;
}

void TestTfrmHAI030Pay::mergeRefusals()
{
    QFETCH(QString, case_);
    QFETCH(QString, message);
    QFETCH(bool, billWritten);
    // Row 101's cell texts before any change, used to prove the refusal leaves its amount alone.
    search(QStringLiteral("101"));
    QCOMPARE(m_form->rgrGrid->rowCount(), 3);
    TRealGrid *g = m_form->rgrGrid;
    const QStringList before = TPaymentDialog::RowsOfGrid(g).value(rowOf("101"));
    if (case_ == QLatin1String("late sale")) {
        // A shade-house sale of 101 rung up after the list was computed.
        dbsDB().exec(QStringLiteral("INSERT INTO HA030MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, "
                                    "SALE_YN, SEQ_NO, SALE_AMT, DECI_LOCKER_NO, DECI_LOCKER_SEQ) "
                                    "VALUES (:D, '2003', '01', 'B9', 'Y', '1', 7000, '101', 1)"),
                     {{QStringLiteral("D"), kDay}});
    } else if (case_ == QLatin1String("paid target")) {
        // Only the grid cell changes; the server's line for 101 stays as it was.
        g->setCell(rowOf("101"), col::PayYn, QStringLiteral("Y"));
    } else {
        // With 101 and 102 marked paid, 103 is the only unpaid row of the three.
        g->setCell(rowOf("101"), col::PayYn, QStringLiteral("Y"));
        g->setCell(rowOf("102"), col::PayYn, QStringLiteral("Y"));
    }
    select(QStringLiteral("101"));
    // Counts only lines below '500', compared as strings, which leaves out the seeded 501 bill.
    const QString linesBefore = one(QStringLiteral("SELECT COUNT(*) FROM HA070MS WHERE LOCKER_NO < '500'"));
    m_form->bbtHapsan->click();
    QCOMPARE(MessageSeam::lastMessage(), message);
    QCOMPARE(g->cell(rowOf("101"), col::PayTot), before.value(col::PayTot));
    const QString linesAfter = one(QStringLiteral("SELECT COUNT(*) FROM HA070MS WHERE LOCKER_NO < '500'"));
    // Checks whether the count moved, not by how much.
    QCOMPARE(linesAfter != linesBefore, billWritten);
}

// --- 1/N -----------------------------------------------------------------------------------

void TestTfrmHAI030Pay::splitWritesTheBill_data()
{
    // confirm decides whether the split dialog's handler accepts the dialog or cancels it.
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirmed, 102 left with nothing") << true;
    QTest::newRow("cancelled") << false;
}

void TestTfrmHAI030Pay::splitWritesTheBill()
{
    QFETCH(bool, confirm);
    search(QStringLiteral("101"));
    TRealGrid *g = m_form->rgrGrid;
    const qint64 total = g->footerAmount(col::PayTot).value_or(-1);
    // 102's own amount, expected back unchanged when the split is cancelled.
    const qint64 row102 = g->cell(rowOf("102"), col::PayTot).toLongLong();
    // The split dialog's grid rows are addressed with the screen grid's row numbers, so this
    // handler takes both grids to list the lockers in the same order.
    m_form->onSplit = [&](TfrmHZH140 &d) {
        if (!confirm)
            return false;
        // The cashier moves everything 102 owes onto 101.
        const int from = rowOf("102");
        const int to = rowOf("101");
        for (int c : {int(TfrmHZH140::colCartAmt), int(TfrmHZH140::colShadeHouse1T),
                      int(TfrmHZH140::colGolfEtc), int(TfrmHZH140::colGolfShop)}) {
            // Each of the four amount columns is added onto 101 and zeroed on 102, so 102 is left
            // owing 0.
            d.rgrGrid->setCell(to, c, QString::number(d.Amount(to, c) + d.Amount(from, c)));
            d.rgrGrid->setCell(from, c, QStringLiteral("0"));
        }
        return true;
    };
    select(QStringLiteral("101"));
    m_form->bbt1aN->click();
    // The split dialog opens in both cases; only the handler's answer differs.
    QVERIFY(m_form->opened.contains(QStringLiteral("frmHZH140")));
    QCOMPARE(g->footerAmount(col::PayTot).value_or(-1), total);
    // A share of 0 counts as paid. When confirmed, 102 turns Y with 0; when cancelled, it keeps N
    // and its own amount.
    QCOMPARE(g->cell(rowOf("102"), col::PayYn), confirm ? QStringLiteral("Y") : QStringLiteral("N"));
    QCOMPARE(g->cell(rowOf("102"), col::PayTot).toLongLong(), confirm ? 0 : row102);
    // Written either way, under one number.
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA070MS WHERE SALE_DATE = '%1' AND "
                                "PAY_NO = %2")
                     .arg(kDay, g->cell(0, col::PayNo).trimmed())),
             QStringLiteral("3"));
    QCOMPARE(one(QStringLiteral("SELECT PAY_YN FROM HA070MS WHERE LOCKER_NO = '102'")),
             confirm ? QStringLiteral("Y") : QStringLiteral("N"));

    // Each share paid on its own: the bill balances once every share is paid.
    m_form->onPayment = pay();
    for (int r = 0; r < g->rowCount(); ++r) {
        if (g->cell(r, col::PayYn) == QLatin1String("Y"))
            continue;
        g->setCurrentRow(r);
        m_form->bbtIpgum->click();
        QCOMPARE(g->cell(r, col::PayYn), QStringLiteral("Y"));
    }
    QVERIFY2(messagesShown().isEmpty(), qPrintable(messagesShown().join(u'|')));
    // The tender sum equals the team total, whichever way the split went.
    QCOMPARE(one(QStringLiteral("SELECT SUM(PAY_AMT) FROM HA050MS")), QString::number(total));
    QCOMPARE(booksFault(), QString());
}

// --- Payment, receipts and the whole-bill cancellation ---------------------------------------

void TestTfrmHAI030Pay::payMergedTeamWithCardAndCash()
{
    // Merged onto 101; the target's amount afterwards is the whole bill.
    search(QStringLiteral("101"));
    select(QStringLiteral("101"));
    m_form->bbtHapsan->click();
    const qint64 total = m_form->rgrGrid->cell(rowOf("101"), col::PayTot).toLongLong();
    // A 100,000 won card, and cash for the rest.
    m_form->onPayment = pay(100000);
    m_form->bbtIpgum->click();
    QVERIFY2(messagesShown().isEmpty(), qPrintable(messagesShown().join(u'|')));
    TRealGrid *g = m_form->rgrGrid;
    for (int r = 0; r < g->rowCount(); ++r)
        QCOMPARE(g->cell(r, col::PayYn), QStringLiteral("Y"));
    QCOMPARE(m_form->reprintFlag(), QStringLiteral("N"));
    // Exactly one cash receipt, for the cash part only: total - 100,000.
    QCOMPARE(m_form->cashReceipts, QList<qint64>{total - 100000});
    QCOMPARE(booksFault(), QString());
    // The tender lines with code '120' add up to the card amount.
    QCOMPARE(one(QStringLiteral("SELECT SUM(PAY_AMT) FROM HA050MS WHERE PAY_CODE = '120'")),
             QStringLiteral("100000"));

    // The receipts read back: the settlement receipt with the bill's amount and both tenders.
    QVERIFY2(m_form->lastReceipts().ok(), qPrintable(m_form->lastReceipts().error));
    QVERIFY(!m_form->lastReceipts().printouts.isEmpty());
    QString text;
    for (const ReceiptPrintout &p : m_form->lastReceipts().printouts)
        text += pdfText(p.file);
    // Two spellings of the total are accepted: the system locale's grouped form, and the C
    // locale's form with any period turned into a comma.
    const QString money = QLocale(QLocale::C).toString(total).replace(u'.', u',');
    QVERIFY2(text.contains(QStringLiteral("%L1").arg(total)) || text.contains(money),
             qPrintable(text));
    // Both the card amount and the cash amount (total - 100,000) must appear in the receipt text.
    QVERIFY2(text.contains(QStringLiteral("100,000")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("%L1").arg(total - 100000)), qPrintable(text));

    // Whole-bill cancellation: the card cancelled at the terminal, then everything goes.
    MessageSeam::queueAnswer(true);
    // Runs when the screen opens the card cancellation dialog. It waits up to 60 seconds for the
    // dialog to have run at least once and finished, then confirms; on a timeout it returns false,
    // as if the dialog were cancelled.
    m_form->onCardCancel = [](TfrmHZH110 &d) {
        // The dialog cancels row by row once it is painted.
        d.show();
        d.activateWindow();
        if (!QTest::qWaitFor([&] { return d.runCount() > 0 && !d.isRunning(); }, 60000))
            return false;
        d.bbtOK->click();
        return true;
    };
    m_form->bbtPayCancel->click();
    QVERIFY2(!messagesShown().join(u'|').contains(kSaveError), qPrintable(messagesShown().join(u'|')));
    QVERIFY(m_form->opened.contains(QStringLiteral("frmHZH110")));
    // Mode "2" after a whole-bill cancellation, against "3" after a single locker in
    // singleLockerCancelOfMergeTargetReopensMerged.
    QCOMPARE(m_form->cancelMode(), QStringLiteral("2"));
    // The screen goes back to search mode with an empty grid.
    QVERIFY(m_form->isSearchMode());
    QCOMPARE(m_form->rgrGrid->rowCount(), 0);
    // For the three lockers, bill lines, tenders, HA071MS rows and the marks in HA090MS are all
    // gone. The IA020MS mirrors are gone entirely, and no team row in HA010MS stays paid.
    for (const char *table : {"HA070MS", "HA050MS", "HA071MS", "HA090MS"})
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE LOCKER_NO IN ('101', '102', "
                                    "'103')")
                         .arg(QLatin1String(table))),
                 QStringLiteral("0"));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM IA020MS")), QStringLiteral("0"));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA010MS WHERE PAY_YN = 'Y' AND "
                                "LOCKER_NO IN ('101', '102', '103')")),
             QStringLiteral("0"));
    // The approval is cancelled at the terminal: nothing of it stands, nothing is unused.
    QCOMPARE(server::unusedCardApprovals(dbsDB(), kDay, QStringLiteral("101"),
                                         QStringLiteral("1"), QStringLiteral("D"))
                 .size(),
             0);
    // The terminal cancellation leaves exactly one negative row in IA030MS.
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM IA030MS WHERE SALE_AMT < 0")),
             QStringLiteral("1"));

    // And paid again.
    search(QStringLiteral("101"));
    select(QStringLiteral("101"));
    m_form->bbtHapsan->click();
    m_form->bbtIpgum->click();
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA070MS WHERE PAY_YN = 'Y' AND LOCKER_NO < '500'")),
             QStringLiteral("3"));
    QCOMPARE(booksFault(), QString());
}

void TestTfrmHAI030Pay::payRowByRowThenCancelWholeBill()
{
    // Each locker is paid on its own in cash, and 102 stays unpaid.
    search(QStringLiteral("101"));
    const qint64 total = m_form->rgrGrid->footerAmount(col::PayTot).value_or(-1);
    m_form->onPayment = pay();
    for (const QString &locker : {QStringLiteral("101"), QStringLiteral("103")}) {
        select(locker);
        m_form->bbtIpgum->click();
        QCOMPARE(m_form->rgrGrid->cell(rowOf(locker), col::PayYn), QStringLiteral("Y"));
    }
    // A paid row is not paid twice.
    select(QStringLiteral("101"));
    bool opened = false;
    // sawDialog stays false when the screen refuses before building the payment dialog.
    m_form->onPayment = pay(0, &opened);
    m_form->bbtIpgum->click();
    QVERIFY(!opened);
    QCOMPARE(MessageSeam::lastMessage(), QStringLiteral("입금이 완료된 락카번호 입니다"));
    // Row-by-row payments of one team still land on a single bill number.
    QCOMPARE(one(QStringLiteral("SELECT COUNT(DISTINCT PAY_NO) FROM HA070MS WHERE LOCKER_NO IN "
                                "('101', '102', '103')")),
             QStringLiteral("1"));
    QCOMPARE(booksFault(), QString());

    // Cancelled whole; a "No" first changes nothing.
    m_form->bbtPayCancel->click();
    // With no answer queued the question counts as No, so both tender lines, one per paid locker,
    // remain.
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA050MS")), QStringLiteral("2"));
    MessageSeam::queueAnswer(true);
    m_form->bbtPayCancel->click();
    // Answered Yes: every line and tender of the bill goes, 102's line included.
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA070MS WHERE LOCKER_NO < '500'")), QStringLiteral("0"));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA050MS")), QStringLiteral("0"));
    // The team owes what it owed before: searched again, the same charges, nothing paid.
    search(QStringLiteral("101"));
    QCOMPARE(m_form->rgrGrid->rowCount(), 3);
    // The same total as before any payment, so the cancellation gave the team back its charges.
    QCOMPARE(m_form->rgrGrid->footerAmount(col::PayTot).value_or(-1), total);
    for (int r = 0; r < m_form->rgrGrid->rowCount(); ++r)
        QCOMPARE(m_form->rgrGrid->cell(r, col::PayYn), QStringLiteral("N"));
}

void TestTfrmHAI030Pay::singleLockerCancelOfMergeTargetReopensMerged()
{
    search(QStringLiteral("101"));
    // Merge onto 103 this time.
    select(QStringLiteral("103"));
    m_form->bbtHapsan->click();
    m_form->onPayment = pay();
    m_form->bbtIpgum->click();
    QCOMPARE(booksFault(), QString());

    select(QStringLiteral("103"));
    // Double-clicking a paid row opens panCancel in cancellation mode for that locker, with the
    // grid disabled until the panel closes.
    m_form->rgrGridDblClick();
    QVERIFY(m_form->panCancel->isVisible());
    QCOMPARE(m_form->lbl_DcCancelGubun->text(), QStringLiteral("정산취소"));
    QCOMPARE(m_form->panLockerNumber->text(), QStringLiteral("103"));
    QVERIFY(!m_form->rgrGrid->isEnabled());
    // Yes cancels 103 and, along with it, 101 and 102, which were folded into it.
    m_form->bbtYesCancel->click();
    QVERIFY2(!messagesShown().join(u'|').contains(kSaveError), qPrintable(messagesShown().join(u'|')));
    QVERIFY(!m_form->panCancel->isVisible());
    QVERIFY(m_form->rgrGrid->isEnabled());
    QCOMPARE(m_form->cancelMode(), QStringLiteral("3"));

    // The target and the lockers merged into it are open again, their lines gone.
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA070MS WHERE LOCKER_NO < '500'")), QStringLiteral("0"));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA050MS")), QStringLiteral("0"));
    // No team row in HA010MS stays paid.
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA010MS WHERE PAY_YN = 'Y' AND "
                                "LOCKER_NO IN ('101', '102', '103')")),
             QStringLiteral("0"));
    // The screen read the unit again: every row unpaid with its own charges.
    TRealGrid *g = m_form->rgrGrid;
    QCOMPARE(g->rowCount(), 3);
    for (int r = 0; r < g->rowCount(); ++r) {
        QCOMPARE(g->cell(r, col::PayYn), QStringLiteral("N"));
        // Each row carries its own nonzero charge again, not the 0 the merge left on folded rows;
        // the row's cells are printed on failure.
        QVERIFY2(g->cell(r, col::PayTot).toLongLong() != 0,
                 qPrintable(TPaymentDialog::RowsOfGrid(g).value(r).join(u'|')));
    }
    // And paid again.
    select(QStringLiteral("101"));
    // Merges onto 101 and pays with pay(), still set from above.
    m_form->bbtHapsan->click();
    m_form->bbtIpgum->click();
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA070MS WHERE PAY_YN = 'Y' AND LOCKER_NO < '500'")),
             QStringLiteral("3"));
    QCOMPARE(booksFault(), QString());
}

void TestTfrmHAI030Pay::cashReceiptLeftBlocksCancellation()
{
    search(QStringLiteral("101"));
    select(QStringLiteral("101"));
    m_form->bbtHapsan->click();
    m_form->onPayment = pay();
    m_form->bbtIpgum->click();
    // A cash receipt stands for 101's key; the cashier closes its dialog without cancelling.
    dbsDB().exec(QStringLiteral("INSERT INTO IA035MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, "
                                "PAY_SEQ, SALE_YN, AGREE_AMT) VALUES (:D, '2001', '01', '1011', "
                                "1, 'Y', 10000)"),
                 {{QStringLiteral("D"), kDay}});
    bool onCancelPage = false;
    // Records whether the cash receipt dialog opened on its cancellation page, then closes it
    // without cancelling by returning false.
    m_form->onCashReceipt = [&](TfrmHZH180 &d) {
        onCancelPage = d.PageControl->currentWidget() == d.tbs_Agree_Cancel;
        return false;
    };
    const QString tenders = one(QStringLiteral("SELECT COUNT(*) FROM HA050MS"));
    // The question is answered Yes, so the refusal comes from the standing receipt and not from
    // the question.
    MessageSeam::queueAnswer(true);
    m_form->bbtPayCancel->click();
    QVERIFY(onCancelPage);
    // The screen refuses: bill lines and tenders keep their counts, and the team stays on the
    // grid.
    QCOMPARE(MessageSeam::lastMessage(),
             QStringLiteral("현금영수증 발행된 금액이 존재합니다. 다시 시도하세요"));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA070MS WHERE LOCKER_NO < '500'")), QStringLiteral("3"));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA050MS")), tenders);
    QVERIFY(!m_form->isSearchMode());

    // The same for one locker.
    select(QStringLiteral("101"));
    m_form->rgrGridDblClick();
    // onCashReceipt still returns false, so the single-locker path meets the same refusal.
    m_form->bbtYesCancel->click();
    QCOMPARE(MessageSeam::lastMessage(),
             QStringLiteral("현금영수증 발행된 금액이 존재합니다. 다시 시도하세요"));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA070MS WHERE LOCKER_NO < '500'")), QStringLiteral("3"));
    QCOMPARE(m_form->rgrGrid->cell(rowOf("101"), col::PayYn), QStringLiteral("Y"));
}

// The save fails after the card was approved: the cashier is told, and the next payment of the
// bill shows that approval again, so that it is used (or cancelled) and not lost.
void TestTfrmHAI030Pay::failedSaveOffersTheApprovedCardAgain()
{
    search(QStringLiteral("101"));
    select(QStringLiteral("101"));
    m_form->bbtHapsan->click();
    const qint64 total = m_form->rgrGrid->cell(rowOf("101"), col::PayTot).toLongLong();
    // The marks vanish under the screen (a support person cleared them): the save is refused.
    m_form->onPayment = [&](TfrmHZH120 &d) {
        const bool ok = pay(60000)(d);
        dbsDB().exec(QStringLiteral("DELETE FROM HA090MS"));
        return ok;
    };
    m_form->bbtIpgum->click();
    const QStringList shown = messagesShown();
    // The save error is shown, and the last message names the one approved card.
    QVERIFY2(shown.join(u'|').contains(kSaveError), qPrintable(shown.join(u'|')));
    QVERIFY2(shown.last().contains(QStringLiteral("승인된 신용카드 1건")), qPrintable(shown.last()));
    // Nothing is written, yet the approval stays unused, and the day's card check lists the bill.
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA050MS")), QStringLiteral("0"));
    const QList<server::CardApprovalRow> unused = server::unusedCardApprovals(
        dbsDB(), kDay, QStringLiteral("101"), QStringLiteral("1"), QStringLiteral("D"));
    QCOMPARE(unused.size(), 1);
    QVERIFY(!server::cardMismatches(dbsDB(), kDay).isEmpty());

    // Searched again, paid again: the approval is in the card list and pays its part.
    MessageSeam::clear();
    // Leaves the team so that the search looks it up afresh.
    m_form->bbtCancel->click();
    search(QStringLiteral("101"));
    select(QStringLiteral("101"));
    m_form->bbtHapsan->click();
    qint64 standing = -1;
    bool closeRefused = false;
    // Reads the card tender already on the dialog and tries Close, which must leave the dialog
    // open while that approval stands. Then it pays the rest in cash.
    m_form->onPayment = [&](TfrmHZH120 &d) {
        d.show();
        TfamHZF000 *f = d.famIpgum;
        standing = f->tenderAmount(TfamHZF000::Card);
        d.bbtClose->click();
        closeRefused = d.isVisible();
        f->selectTender(TfamHZF000::Cash);
        f->wneCashAmt->setValue(total - standing);
        d.bbtOK->click();
        return d.result() == QDialog::Accepted;
    };
    m_form->bbtIpgum->click();
    // The earlier 60,000 won approval is offered again and, together with the cash, pays the bill,
    // leaving no approval unused.
    QCOMPARE(standing, 60000);
    QVERIFY(closeRefused);
    QCOMPARE(m_form->rgrGrid->cell(rowOf("101"), col::PayYn), QStringLiteral("Y"));
    QCOMPARE(booksFault(), QString());
    QCOMPARE(server::unusedCardApprovals(dbsDB(), kDay, QStringLiteral("101"), QStringLiteral("1"),
                                         QStringLiteral("D"))
                 .size(),
             0);
}

void TestTfrmHAI030Pay::depositTeamPaysWithWhatIsLeft()
{
    // Locker 401's team has a single row and a deposit.
    search(QStringLiteral("401"));
    QCOMPARE(m_form->rgrGrid->rowCount(), 1);
    select(QStringLiteral("401"));
    qint64 deposit = -1;
    // Reads the deposit shown on the dialog, then pays with pay(), which subtracts it: cash =
    // total - 50,000.
    m_form->onPayment = [&](TfrmHZH120 &d) {
        deposit = d.famIpgum->wnlRsvAmt->value();
        return pay()(d);
    };
    m_form->bbtIpgum->click();
    QCOMPARE(deposit, 50000);
    // The deposit becomes its own tender line, under code '440', for 50,000.
    QCOMPARE(one(QStringLiteral("SELECT PAY_AMT FROM HA050MS WHERE PAY_CODE = '440'")),
             QStringLiteral("50000"));
    QCOMPARE(booksFault(), QString());
}

// --- Row panel ---------------------------------------------------------------------------------

void TestTfrmHAI030Pay::cardDiscountPanel_data()
{
    // locker is the row whose panel is opened; apply says whether the discount is applied (Yes) or
    // removed (No); change is the shift expected on the row's three amounts; dcAfter is DcYn
    // afterwards.
    QTest::addColumn<QString>("locker");
    QTest::addColumn<bool>("apply");
    QTest::addColumn<qint64>("change");
    QTest::addColumn<QString>("dcAfter");
    QTest::addColumn<qint64>("price");   // the item's menu price; 0: none (8,000 won)
    QTest::newRow("apply to 101") << "101" << true << qint64(-8000) << "Y" << qint64(0);
    // 103 starts with the discount, so removing it gives back 8,000 and empties DcYn.
    QTest::newRow("remove from 103") << "103" << false << qint64(8000) << "" << qint64(0);
    QTest::newRow("apply at the menu price")
        << "101" << true << qint64(-12000) << "Y" << qint64(12000);
    // Removal gives back 8,000 even though a menu price of 12,000 is now set.
    QTest::newRow("remove what was posted, whatever the price now")
        << "103" << false << qint64(8000) << "" << qint64(12000);
}

void TestTfrmHAI030Pay::cardDiscountPanel()
{
    QFETCH(QString, locker);
    QFETCH(bool, apply);
    QFETCH(qint64, change);
    QFETCH(QString, dcAfter);
    QFETCH(qint64, price);
    // The price is set before the team is searched.
    setCardDiscountPrice(price);
    search(QStringLiteral("101"));
    TRealGrid *g = m_form->rgrGrid;
    const int row = rowOf(locker);
    // SaleTot, column 9 and PayTot before the change; all three must move by the same amount.
    const qint64 before[] = {g->cell(row, col::SaleTot).toLongLong(), g->cell(row, 9).toLongLong(),
                             g->cell(row, col::PayTot).toLongLong()};
    select(locker);
    // On these unpaid rows the double-click opens the panel in card-discount mode, whereas on a
    // paid row it opens in cancellation mode.
    m_form->rgrGridDblClick();
    QCOMPARE(m_form->lbl_DcCancelGubun->text(), QStringLiteral("카드할인"));
    QCOMPARE(m_form->bbtYesCancel->text(), QStringLiteral("할인적용"));
    // Only the applicable answer.
    QCOMPARE(m_form->bbtYesCancel->isEnabled(), apply);
    QCOMPARE(m_form->bbtNoCancel->isEnabled(), !apply);
    (apply ? m_form->bbtYesCancel : m_form->bbtNoCancel)->click();
    QVERIFY2(messagesShown().isEmpty(), qPrintable(messagesShown().join(u'|')));
    QCOMPARE(g->cell(row, col::DcYn), dcAfter);
    // With no menu price, applying to 101 takes 8,000 from each of the three amounts; for example,
    // a PayTot of 50,000 becomes 42,000.
    QCOMPARE(g->cell(row, col::SaleTot).toLongLong(), before[0] + change);
    QCOMPARE(g->cell(row, 9).toLongLong(), before[1] + change);
    QCOMPARE(g->cell(row, col::PayTot).toLongLong(), before[2] + change);
    // The server holds the same: a fresh search shows the same row.
    m_form->bbtCancel->click();
    search(QStringLiteral("101"));
    QCOMPARE(m_form->rgrGrid->cell(rowOf(locker), col::DcYn), dcAfter);
    QCOMPARE(m_form->rgrGrid->cell(rowOf(locker), col::PayTot).toLongLong(), before[2] + change);
    QCOMPARE(m_form->rgrGrid->cell(rowOf(locker), 9).toLongLong(), before[1] + change);
}

void TestTfrmHAI030Pay::closingPanelRecordsAnExistingDiscount_data()
{
    QTest::addColumn<qint64>("price");   // the item's menu price; 0: none (8,000 won)
    // The expected discount: the menu price, or 8,000 when there is none.
    QTest::addColumn<qint64>("discount");
    QTest::newRow("without a menu price") << qint64(0) << qint64(8000);
    QTest::newRow("at the menu price") << qint64(12000) << qint64(12000);
}

void TestTfrmHAI030Pay::closingPanelRecordsAnExistingDiscount()
{
    QFETCH(qint64, price);
    QFETCH(qint64, discount);
    setCardDiscountPrice(price);
    // 501's stored bill: paid, its rental less the discount, but no discount row.
    dbsDB().exec(QStringLiteral("UPDATE HA070MS SET PAY_RENT_AMT = :A WHERE LOCKER_NO = '501'"),
                 {{QStringLiteral("A"), QString::number(-discount)}});
    // (Searched by payer group, the partly paid group falls back to the team, with its box.)
    search(QStringLiteral("501"), QStringLiteral("B"));
    // The search's own messages are cleared, so only the panel's messages would show.
    MessageSeam::clear();
    select(QStringLiteral("501"));
    // No discount is recorded yet.
    QCOMPARE(m_form->rgrGrid->cell(rowOf("501"), col::DcYn), QString());
    m_form->rgrGridDblClick();
    QCOMPARE(m_form->lbl_DcCancelGubun->text(), QStringLiteral("정산취소"));
    // Closing the cancellation panel without cancelling records the discount the stored bill
    // already carries. DcYn turns Y, and the discount item's sales for 501 add up to minus the
    // discount, e.g. -12,000 at a menu price of 12,000.
    m_form->bbt_Close2->click();
    QVERIFY(!m_form->panCancel->isVisible());
    QVERIFY2(messagesShown().isEmpty(), qPrintable(messagesShown().join(u'|')));
    QCOMPARE(m_form->rgrGrid->cell(rowOf("501"), col::DcYn), QStringLiteral("Y"));
    QCOMPARE(one(QStringLiteral("SELECT SUM(SALE_AMT) FROM HA020MS WHERE LOCKER_NO = '501' AND "
                                "MENU_CODE = '2001210001'")),
             QString::number(-discount));
}

void TestTfrmHAI030Pay::remarksSavedForTheTeam()
{
    search(QStringLiteral("101"));
    // Saved on every team row of HA010MS, four rows, although the grid shows three.
    m_form->edt_Remaks->setText(QStringLiteral("캐디피 별도"));
    m_form->bbt_RemarkSave->click();
    QVERIFY2(messagesShown().isEmpty(), qPrintable(messagesShown().join(u'|')));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA010MS WHERE REMARKS = '캐디피 별도'")),
             QStringLiteral("4"));
    // The remarks travel with the bill.
    select(QStringLiteral("101"));
    // Merging writes the bill, and its three lines carry the same remarks.
    m_form->bbtHapsan->click();
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA070MS WHERE REMARKS = '캐디피 별도'")),
             QStringLiteral("3"));
}

void TestTfrmHAI030Pay::setCardDiscountPrice(qint64 price)
{
    // The item row is removed first, so a price of 0 leaves no row, which the data comments
    // describe as the 8,000 won default.
    dbsDB().exec(QStringLiteral("DELETE FROM JB010MS WHERE UPJANG_CODE = '2001' AND MENU_CODE = "
                                "'2001210001'"));
    if (price > 0) {
        dbsDB().exec(QStringLiteral("INSERT INTO JB010MS (UPJANG_CODE, MENU_CODE, "
                                    "MENU_GUBUN_CODE, MENU_NAME, UNIT_AMT, USE_YN) VALUES "
                                    "('2001', '2001210001', '20', '카드할인', :A, 'Y')"),
                     {{QStringLiteral("A"), QString::number(price)}});
    }
}

QString TestTfrmHAI030Pay::bookState()
{
    // Each table's listed columns, ordered by all of them, so two snapshots of the same books
    // compare equal. Each row becomes "TABLE|v1|v2...".
    QStringList out;
    const std::pair<const char *, const char *> queries[] = {
        {"HA070MS", "LOCKER_NO, PAY_NO, PAY_YN, PAY_TOT_AMT"},
        {"HA050MS", "LOCKER_NO, SEQ_NO, PAY_CODE, PAY_AMT"},
        {"IA020MS", "BILL_NO, PAY_SEQ, PAY_CODE, SALE_AMT"},
        {"IA030MS", "BILL_NO, PAY_SEQ, AGREE_NO, SALE_AMT"},
        {"IA035MS", "BILL_NO, PAY_SEQ, AGREE_YN, AGREE_AMT"},
        {"HA010MS", "LOCKER_NO, LOCKER_SEQ, PAY_YN"},
    };
    for (const auto &[table, columns] : queries) {
        db::Query q(dbsDB());
        // %1 appears twice: once for the column list and once for ORDER BY.
        q.setSql(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1")
                     .arg(QLatin1String(columns), QLatin1String(table)));
        q.open();
        while (q.next()) {
            QStringList row{QLatin1String(table)};
            for (int i = 0; i < q.fieldCount(); ++i)
                row << q.value(i);
            out << row.join(u'|');
        }
    }
    return out.join(u'\n');
}

void TestTfrmHAI030Pay::payTeamWithTwoCards()
{
    // Merged onto 101, then paid with two approvals and cash for the rest.
    search(QStringLiteral("101"));
    select(QStringLiteral("101"));
    m_form->bbtHapsan->click();
    m_form->onPayment = [](TfrmHZH120 &d) {
        d.show();
        TfamHZF000 *f = d.famIpgum;
        approveCardIn(f, 30000);
        approveCardIn(f, 20000);
        f->selectTender(TfamHZF000::Cash);
        f->wneCashAmt->setValue(f->wnlPayTotAmt->value() - f->wnlRsvAmt->value()
                                - f->tenderAmount(TfamHZF000::Card));
        d.bbtOK->click();
        return d.result() == QDialog::Accepted;
    };
    m_form->bbtIpgum->click();
    QVERIFY2(messagesShown().isEmpty(), qPrintable(messagesShown().join(u'|')));
    // Both approvals stand as positive rows in IA030MS under bill '1011D'.
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM IA030MS WHERE BILL_NO = '1011D' AND "
                                "SALE_AMT > 0")),
             QStringLiteral("2"));
    QCOMPARE(booksFault(), QString());
    // The cash receipt row is inserted directly, as approved, for 10,000 won under bill '1011'.
    dbsDB().exec(QStringLiteral("INSERT INTO IA035MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, "
                                "PAY_SEQ, SALE_YN, AGREE_YN, AGREE_NO, AGREE_AMT) VALUES (:D, "
                                "'2001', '01', '1011', 1, 'Y', 'Y', 'R0001', 10000)"),
                 {{QStringLiteral("D"), kDay}});
}

void TestTfrmHAI030Pay::cancellationRefusedBeforeAnyRefund_data()
{
    // reason is a part that the refusal message must contain.
    QTest::addColumn<QString>("cause");
    QTest::addColumn<bool>("wholeBill");
    QTest::addColumn<QString>("reason");
    QTest::newRow("whole bill, day closed") << "closed" << true << "마감";
    // Deleting the marks in HA090MS makes the server refuse, giving this reason.
    QTest::newRow("whole bill, marks gone")
        << "marks" << true << "정산중으로 등록되어 있지 않습니다";
    QTest::newRow("one locker, day closed") << "closed" << false << "마감";
}

// Two card approvals and a cash receipt stand on the bill; the server would refuse the
// cancellation: nothing reaches the terminal, no dialog opens, the cashier is told why.
void TestTfrmHAI030Pay::cancellationRefusedBeforeAnyRefund()
{
    QFETCH(QString, cause);
    QFETCH(bool, wholeBill);
    QFETCH(QString, reason);
    payTeamWithTwoCards();
    // Closing the day in HC010MS, or deleting the marks, makes the server refuse the cancellation.
    if (cause == QLatin1String("closed")) {
        dbsDB().exec(QStringLiteral("INSERT INTO HC010MS (SALE_DATE, CLOSE_YN) VALUES (:D, 'Y')"),
                     {{QStringLiteral("D"), kDay}});
    } else {
        // A support person cleared the marks under the screen.
        dbsDB().exec(QStringLiteral("DELETE FROM HA090MS"));
    }
    // Terminal cancellations and a snapshot of the books before the attempt; both must be
    // unchanged after it.
    const int refundsBefore = m_cashier.terminalCancellations();
    const QString books = bookState();
    MessageSeam::clear();
    m_form->opened.clear();
    // These handlers would run the cancellation if reached; opened staying empty proves they never
    // were.
    m_form->onCardCancel = [](TfrmHZH110 &d) {
        d.FormPaint();
        return true;
    };
    m_form->onCashReceipt = [](TfrmHZH180 &) { return false; };
    if (wholeBill) {
        MessageSeam::queueAnswer(true);
        m_form->bbtPayCancel->click();
    } else {
        select(QStringLiteral("101"));
        m_form->rgrGridDblClick();
        m_form->bbtYesCancel->click();
    }

    QCOMPARE(m_form->opened, QStringList());
    QCOMPARE(m_cashier.terminalCancellations(), refundsBefore);
    const QString error = MessageSeam::lastMessage();
    // The refusal text: the save error prefix and carriage returns, then the server's reason and a
    // note that the card approvals and the cash receipt were not cancelled either.
    QVERIFY2(error.startsWith(QStringLiteral("자료를 저장하지 못했습니다.\r\r에러내용:\r")),
             qPrintable(error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("카드 승인과 현금영수증도 취소하지 않았습니다")),
             qPrintable(error));
    // The snapshot text is the same, so no row of the six tables changed.
    QCOMPARE(bookState(), books);
    QVERIFY(!m_form->isSearchMode());
    QCOMPARE(m_form->rgrGrid->cell(rowOf("101"), col::PayYn), QStringLiteral("Y"));
}

// The server accepted the cancellation when asked, the cards were refunded, and then the write
// failed (the day was closed in between): the screen and the daily log name each refund, and
// the bill stays, its card lines without approvals, as the day's card check reports it.
void TestTfrmHAI030Pay::failedWriteAfterRefundsIsReported()
{
    payTeamWithTwoCards();
    // The cash receipt is removed, so only the two cards stand.
    dbsDB().exec(QStringLiteral("DELETE FROM IA035MS"));
    // The approval numbers of bill '1011D', one per card.
    const QStringList agreeNos =
        CashierFixture::approvalNumbers(dbsDB(), QStringLiteral("1011D"));
    QCOMPARE(agreeNos.size(), 2);
    const int refundsBefore = m_cashier.terminalCancellations();
    MessageSeam::clear();
    m_form->opened.clear();
    // FormPaint runs the refunds, and the day is then closed before the screen writes, so the
    // write fails after the terminal has already cancelled both cards.
    m_form->onCardCancel = [](TfrmHZH110 &d) {
        d.FormPaint();
        dbsDB().exec(QStringLiteral("INSERT INTO HC010MS (SALE_DATE, CLOSE_YN) VALUES (:D, 'Y')"),
                     {{QStringLiteral("D"), kDay}});
        return true;
    };
    MessageSeam::queueAnswer(true);
    m_form->bbtPayCancel->click();

    QCOMPARE(m_form->opened, QStringList{QStringLiteral("frmHZH110")});
    // Both cards were refunded at the terminal.
    QCOMPARE(m_cashier.terminalCancellations(), refundsBefore + 2);
    const QString error = MessageSeam::lastMessage();
    QVERIFY2(error.contains(QStringLiteral("마감")), qPrintable(error));
    const QString log = m_cashier.dailyLog();
    // Each approval number appears in both the message and the cashier's daily log, and so do both
    // amounts, 30,000 and 20,000 won.
    for (const QString &no : agreeNos) {
        QVERIFY2(error.contains(QStringLiteral("승인번호 %1").arg(no)), qPrintable(error));
        QVERIFY2(log.contains(QStringLiteral("승인번호 %1").arg(no)), qPrintable(log));
    }
    for (const QString &amount : {QStringLiteral("30,000원"), QStringLiteral("20,000원")})
        QVERIFY2(error.contains(amount) && log.contains(amount), qPrintable(error));
    // The bill stands; its card lines have lost their approvals, which the card check reports.
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA070MS WHERE PAY_YN = 'Y' AND "
                                "LOCKER_NO < '500'")),
             QStringLiteral("3"));
    bool reported = false;
    // The day's card check reports bill '1011D' with no approvals left against 50,000 won of card
    // lines: 30,000 + 20,000.
    for (const server::CardMismatch &m : server::cardMismatches(dbsDB(), kDay))
        reported = reported || (m.billNo == QLatin1String("1011D") && m.approvalCount == 0
                                && m.tenderSum == 50000);
    QVERIFY(reported);
    QVERIFY(!m_form->isSearchMode());
}

// A locker merged into another one's line cannot be cancelled alone (it would be open again
// while the target keeps its money): the screen names the target and changes nothing, and the
// target's cancellation takes it along, after which the team pays again.
void TestTfrmHAI030Pay::mergedRowCancelledOnlyWithItsTarget()
{
    search(QStringLiteral("101"));
    select(QStringLiteral("103"));
    // Merged onto 103 and paid with a 40,000 won card.
    m_form->bbtHapsan->click();
    m_form->onPayment = pay(40000);
    m_form->bbtIpgum->click();
    QCOMPARE(booksFault(), QString());
    const QString books = bookState();
    const int refundsBefore = m_cashier.terminalCancellations();
    // Would run the refund if reached; for 101 and 102 it must not be.
    m_form->onCardCancel = [](TfrmHZH110 &d) {
        d.FormPaint();
        return true;
    };
    for (const QString &merged : {QStringLiteral("101"), QStringLiteral("102")}) {
        MessageSeam::clear();
        m_form->opened.clear();
        select(merged);
        m_form->rgrGridDblClick();
        QCOMPARE(m_form->lbl_DcCancelGubun->text(), QStringLiteral("정산취소"));
        m_form->bbtYesCancel->click();
        // The message names the selected locker and the target, 103. No dialog opens, no refund is
        // made, and the books and the grid stay unchanged.
        QCOMPARE(MessageSeam::lastMessage(),
                 QStringLiteral("%1번 락카는 103번 락카에 합산되어 정산되었습니다.\r"
                                "103번 락카의 정산을 취소하십시오(합산된 락카가 함께 "
                                "취소됩니다).")
                     .arg(merged));
        QCOMPARE(m_form->opened, QStringList());
        QCOMPARE(m_cashier.terminalCancellations(), refundsBefore);
        QCOMPARE(bookState(), books);
        QCOMPARE(m_form->rgrGrid->cell(rowOf(merged), col::PayYn), QStringLiteral("Y"));
    }

    // The target goes with the lockers merged into it, its card refunded.
    MessageSeam::clear();
    select(QStringLiteral("103"));
    m_form->rgrGridDblClick();
    // Cancelling 103 refunds its one card and removes all three lines.
    m_form->bbtYesCancel->click();
    QVERIFY2(!messagesShown().join(u'|').contains(kSaveError),
             qPrintable(messagesShown().join(u'|')));
    QCOMPARE(m_cashier.terminalCancellations(), refundsBefore + 1);
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA070MS WHERE LOCKER_NO < '500'")),
             QStringLiteral("0"));
    QCOMPARE(booksFault(), QString());
    // And the team pays again.
    select(QStringLiteral("101"));
    // Paid again in cash, after merging onto 101.
    m_form->onPayment = pay();
    m_form->bbtHapsan->click();
    m_form->bbtIpgum->click();
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA070MS WHERE PAY_YN = 'Y' AND "
                                "LOCKER_NO < '500'")),
             QStringLiteral("3"));
    QCOMPARE(booksFault(), QString());
}

// One locker of a team paid row by row is cancelled (its card refunded) and paid again; a
// second cancellation of it, its card long cancelled, opens no empty card dialog.
void TestTfrmHAI030Pay::lockerPaidAgainAfterItsCancellation()
{
    // 101 is paid on its own with a 50,000 won card and 103 in cash, while 102 stays unpaid.
    search(QStringLiteral("101"));
    select(QStringLiteral("101"));
    m_form->onPayment = pay(50000);
    m_form->bbtIpgum->click();
    select(QStringLiteral("103"));
    m_form->onPayment = pay();
    m_form->bbtIpgum->click();
    QCOMPARE(booksFault(), QString());
    // 101's due amount, taken from its bill line, to check that each repayment charges the same.
    const qint64 due101 = one(QStringLiteral("SELECT PAY_TOT_AMT FROM HA070MS WHERE "
                                             "LOCKER_NO = '101'"))
                              .toLongLong();
    m_form->onCardCancel = [](TfrmHZH110 &d) {
        d.FormPaint();
        return true;
    };
    // Two rounds of cancelling and repaying. The round-0 repayment is in cash, so round 1 has no
    // approval to cancel.
    for (int round = 0; round < 2; ++round) {
        MessageSeam::clear();
        m_form->opened.clear();
        select(QStringLiteral("101"));
        m_form->rgrGridDblClick();
        m_form->bbtYesCancel->click();
        QVERIFY2(!messagesShown().join(u'|').contains(kSaveError),
                 qPrintable(messagesShown().join(u'|')));
        // The card dialog only while an approval stands: the first time.
        QCOMPARE(m_form->opened.contains(QStringLiteral("frmHZH110")), round == 0);
        QCOMPARE(m_form->rgrGrid->cell(rowOf("101"), col::PayYn), QStringLiteral("N"));
        // Only 101's line goes; 103's line stays paid.
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA070MS WHERE LOCKER_NO = '101'")),
                 QStringLiteral("0"));
        QCOMPARE(one(QStringLiteral("SELECT PAY_YN FROM HA070MS WHERE LOCKER_NO = '103'")),
                 QStringLiteral("Y"));
        QCOMPARE(booksFault(), QString());
        // Paid again, in cash, for what it owed.
        select(QStringLiteral("101"));
        m_form->onPayment = pay();
        m_form->bbtIpgum->click();
        QCOMPARE(m_form->rgrGrid->cell(rowOf("101"), col::PayYn), QStringLiteral("Y"));
        // The repayment charges the same amount as the first payment did.
        QCOMPARE(one(QStringLiteral("SELECT PAY_TOT_AMT FROM HA070MS WHERE LOCKER_NO = '101'"))
                     .toLongLong(),
                 due101);
        QCOMPARE(booksFault(), QString());
    }
}

// The class is declared in this source file, so its moc output is included right after the main
// that QTEST_MAIN defines.
QTEST_MAIN(TestTfrmHAI030Pay)
#include "tst_tfrmhai030pay.moc"
