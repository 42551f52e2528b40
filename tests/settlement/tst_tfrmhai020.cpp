// The prepaid settlement screen as a cashier runs it: the unit's charges of the ticked kinds,
// merge and 1/N on the list, payment row by row through the prepaid payment dialog (cash, and a
// card at the terminal stand-in) with the receipts read back from their PDF, the stored bill
// of a prepaid visit, Cancel and Close while the list is partly paid, and the cancellation of
// a whole prepaid settlement. What the database holds is checked after each step.

#include "CashierFixture.h"

#include "cardgateway/CardGateway.h"
#include "common/CardServices.h"
#include "core/Globals.h"
#include "core/Utils.h"
#include "framework/controls/CodeCombo.h"
#include "framework/controls/MaskEdit.h"
#include "framework/controls/NumEdit.h"
#include "framework/grid/RealGrid.h"
#include "framework/report/ReportSettings.h"
#include "payments/TfamHZF000.h"
#include "payments/TfrmHZH070.h"
#include "payments/TfrmHZH090.h"
#include "payments/TfrmHZH110.h"
#include "payments/TfrmHZH180.h"
#include "server/BillLedger.h"
#include "settlement/TfrmHAI020.h"
#include "shell/MessageBoxes.h"
#include "shell/TfrmZZD000.h"
#include "support/PdfText.h"
#include "support/TestDb.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace col = prepaid::col;

namespace {

const QString kDay = QStringLiteral("20261214");
// A second day used only for a stored bill that shares pay number 5 with the test day's bill, so a
// search that ignored the date would show a third row.
const QString kOtherDay = QStringLiteral("20261213");
// The text the screen shows when Cancel or Close is pressed while some rows of the list are marked
// paid and others are not; the list and the window stay.
const QString kInProgress = QStringLiteral("정산이 진행중입니다");
// The refusal that merge and 1/N both give once any row of the list is marked paid, whether a
// merge marked it or a real payment did.
const QString kPaidInList = QStringLiteral("입금이 완료된 락카번호가 존재합니다");

// The day of the prepaid tests.
//
// IN 08:00  201/1 (pays for 201 and 203; group E2), 202/1 (group E2), 203/1, 204/1,
//           205/1 (no charge rows: never listed)
// OUT 09:00 301/1 (group E2)
//
// Charges (item 21 green, 22 cart, 23 rental; outlets 1901 other golf sales, 7901 gate entry,
// 2002 lounge which the prepaid entry fee does not count):
//   201  green 100000, cart 20000, rental 10000; 1901 5000, 7901 2000   entry 107000
//   202  green  90000, cart 20000;                2002 30000            entry  90000
//   203  green  80000, cart 20000, rental 5000                          entry  80000
//   204  green  70000, cart 20000                                       entry  70000
//   301  green  50000, cart 10000                                       entry  50000
void seedDay(db::Database &db)
{
    // Every table the screen reads or writes is emptied, the number counter too, so counts such as
    // "SELECT COUNT(*) FROM HA060MS" see only what the current test wrote.
    for (const char *table : {"HA010MS", "HA020MS", "HA030MS", "HA040MS", "HA050MS", "HA060MS",
                              "HA070MS", "HA071MS", "HA090MS", "HC010MS", "IA020MS", "IA030MS",
                              "IA035MS", "NUMBER_COUNTER"})
        db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    // The single named parameter :D, bound by each insert below so every seeded row lands on the
    // test day.
    const QHash<QString, QString> day{{QStringLiteral("D"), kDay}};
    // JIBUL_LOCKER_NO and EVENT_NO are what the pay units group on in the tests: unit B for 201
    // finds 201 and 203 (203's paying locker is 201), and unit C finds 201, 202 and 301 across
    // both courses. Locker 205 has a visit but no charge rows, so the team search for 201 lists
    // four rows, not five.
    db.exec(QStringLiteral(
                "INSERT INTO HA010MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, COME_COURSE, COME_TIME, "
                "COME_SEQ, COME_NAME, MEMBER_NO, JIBUL_LOCKER_NO, JIBUL_LOCKER_SEQ, CHARGE_GUBUN, "
                "EVENT_NO, RSV_NO, PAY_YN) VALUES "
                "(:D, '201', 1, 'IC', '0800', 1, '강하나', 'M201', '201', 1, '00', 'E2', 'R1', 'N'), "
                "(:D, '202', 1, 'IC', '0800', 2, '강둘', '', '202', 1, '00', 'E2', 'R1', 'N'), "
                "(:D, '203', 1, 'IC', '0800', 3, '강셋', 'M203', '201', 1, '00', '', 'R1', 'N'), "
                "(:D, '204', 1, 'IC', '0800', 4, '강넷', '', '204', 1, '00', '', 'R1', 'N'), "
                "(:D, '205', 1, 'IC', '0800', 5, '강다섯', '', '205', 1, '00', '', 'R1', 'N'), "
                "(:D, '301', 1, 'OC', '0900', 1, '오삼', '', '301', 1, '00', 'E2', 'R3', 'N')"),
            day);
    // Per visit, the sales total adds these charge rows to the outlet rows below. For 201: 100000
    // + 20000 + 10000 = 130000 here, plus 5000 + 2000 from the outlets, gives the 137000 the list
    // expects; its entry fee is 100000 + 5000 + 2000 = 107000.
    db.exec(QStringLiteral(
                "INSERT INTO HA020MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, SEQ_NO, MENU_GUBUN, "
                "MENU_CODE, SALE_QTY, SALE_AMT, NET_AMT, VAT_AMT, EXCISE_AMT, EDU_AMT, "
                "VILLAGE_AMT, SPORTS_AMT) VALUES "
                "(:D, '201', 1, 1, '21', 'G', 1, 100000, 70000, 7000, 12000, 4000, 5000, 2000), "
                "(:D, '201', 1, 2, '22', 'C', 1, 20000, 0, 0, 0, 0, 0, 0), "
                "(:D, '201', 1, 3, '23', 'R', 1, 10000, 0, 0, 0, 0, 0, 0), "
                "(:D, '202', 1, 1, '21', 'G', 1, 90000, 60000, 6000, 12000, 4000, 6000, 2000), "
                "(:D, '202', 1, 2, '22', 'C', 1, 20000, 0, 0, 0, 0, 0, 0), "
                "(:D, '203', 1, 1, '21', 'G', 1, 80000, 50000, 5000, 12000, 4000, 7000, 2000), "
                "(:D, '203', 1, 2, '22', 'C', 1, 20000, 0, 0, 0, 0, 0, 0), "
                "(:D, '203', 1, 3, '23', 'R', 1, 5000, 0, 0, 0, 0, 0, 0), "
                "(:D, '204', 1, 1, '21', 'G', 1, 70000, 40000, 4000, 12000, 4000, 8000, 2000), "
                "(:D, '204', 1, 2, '22', 'C', 1, 20000, 0, 0, 0, 0, 0, 0), "
                "(:D, '301', 1, 1, '21', 'G', 1, 50000, 30000, 3000, 9000, 3000, 3000, 2000), "
                "(:D, '301', 1, 2, '22', 'C', 1, 10000, 0, 0, 0, 0, 0, 0)"),
            day);
    // Outlet sales hang on a visit through DECI_LOCKER_NO/SEQ. The 30000 on 202 from outlet 2002
    // shows in neither 202's entry nor its sales total in the expected rows, which stay at 90000
    // and 110000.
    db.exec(QStringLiteral(
                "INSERT INTO HA030MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, SALE_YN, SEQ_NO, "
                "SALE_AMT, DECI_LOCKER_NO, DECI_LOCKER_SEQ) VALUES "
                "(:D, '1901', '01', 'B1', 'Y', '1', 5000, '201', 1), "
                "(:D, '7901', '01', 'B2', 'Y', '1', 2000, '201', 1), "
                "(:D, '2002', '01', 'B3', 'Y', '1', 30000, '202', 1)"),
            day);
}

// Expected list row: sales total, prepaid total, entry, cart, rental.
using Amounts = QList<qint64>;
using Expected = QMap<QString, Amounts>;

// English locale grouping gives the form the receipt text is searched for, for example 117000
// becomes "117,000".
QString won(qint64 amount)
{
    return QLocale(QLocale::English).toString(amount);
}

// The texts of all messages recorded since the last MessageSeam::clear, in the order shown. Tests
// compare whole lists, so any extra message fails them.
QStringList messagesShown()
{
    QStringList out;
    for (const MessageSeam::Shown &s : MessageSeam::shown())
        out << s.message;
    return out;
}

// The screen with its dialogs driven by the test; a dialog without a handler is cancelled.
class ScreenUnderTest : public TfrmHAI020
{
public:
    // Whatever the handler returns is what execDialog returns, and the screen goes on as if the
    // dialog were accepted (true) or cancelled (false).
    std::function<bool(TfrmHZH090 &)> onPayment;
    std::function<bool(TfrmHZH070 &)> onSplit;
    std::function<bool(TfrmHZH110 &)> onCardCancel;
    std::function<bool(TfrmHZH180 &)> onCashReceipt;
    // Object names of every dialog the screen tried to run, recorded before dispatch, so a test
    // can prove that no dialog opened even when no handler is set.
    QStringList opened;

protected:
    // Each modal dialog of the screen passes through here instead of a real event loop; the dialog
    // is matched by qobject_cast, and an unset handler or an unknown dialog counts as cancelled.
    bool execDialog(QDialog &dialog) override
    {
        opened << dialog.objectName();
        if (auto d = qobject_cast<TfrmHZH090 *>(&dialog))
            return onPayment && onPayment(*d);
        if (auto d = qobject_cast<TfrmHZH180 *>(&dialog))
            return onCashReceipt && onCashReceipt(*d);
        if (auto d = qobject_cast<TfrmHZH070 *>(&dialog))
            return onSplit && onSplit(*d);
        if (auto d = qobject_cast<TfrmHZH110 *>(&dialog))
            return onCardCancel && onCardCancel(*d);
        return false;
    }
};

} // namespace

// One test per behaviour of the screen, each run on a freshly seeded day and a new screen; the
// private helpers search, read rows, pay rows and snapshot the books for the tests to share.
class TestTfrmHAI020 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void creation();
    void searchRefusals_data();
    void searchRefusals();
    void enterKeysLeadToSearch();
    void chargesByUnitAndKind_data();
    void chargesByUnitAndKind();
    void mergeOntoThirdOfFour();
    void mergeAndSplitRefusedWithPaidRow_data();
    void mergeAndSplitRefusedWithPaidRow();
    void splitDialog_data();
    void splitDialog();
    void payRowByRow();
    void mergedRowPaysForTheUnit();
    void prepaidVisitShowsStoredBill_data();
    void prepaidVisitShowsStoredBill();
    void cancellationReturnsEverything();
    void failedCancellationKeepsTheBill();
    void cancellationOfAPartlyPaidList();
    void cancellationRefusedBeforeAnyRefund_data();
    void cancellationRefusedBeforeAnyRefund();
    void failedWriteAfterRefundsIsReported();
    void cancelledCardsOpenNoCardDialog();

private:
    // Types the locker, fires the field's exit by hand as Enter would, sets the pay unit and
    // presses Search; any refusal lands in the message seam.
    void search(const QString &locker, const QString &unit = QStringLiteral("A"));
    int rowOf(const QString &locker) const;
    Amounts amounts(int row) const;
    QString one(const QString &sql, const QHash<QString, QString> &params = {});
    // Builds a payment dialog handler that pays an optional card of the given amount and the rest
    // in cash.
    std::function<bool(TfrmHZH090 &)> pay(qint64 card = 0);
    // Makes the row current, installs a pay() handler and presses the payment button, so the
    // payment goes through the screen's own path.
    void payRow(int row, qint64 card = 0);
    // Pays the two rows of 201's payer group: 201 with cards of 30,000 and 20,000 won and cash,
    // 203 in cash; a cash receipt of 10,000 won stands on 201's key.
    void payGroupWithTwoCards();
    // The bill as the books hold it: prepaid lines, tender lines, card and receipt rows.
    QString bookState();

    // The data module, built on the test database's connect target and kept for the whole run;
    // cleanupTestCase resets it after the fixture stops.
    std::unique_ptr<TfrmZZD000> m_dm;
    CashierFixture m_cashier;
    // A guarded pointer that becomes null if the screen is destroyed, which lets payRowByRow prove
    // that a refused Close left the window alive.
    QPointer<ScreenUnderTest> m_form;
};

void TestTfrmHAI020::initTestCase()
{
    // Message boxes are scripted: they are recorded instead of shown, and a confirm is answered
    // "no" unless queueAnswer set an answer.
    MessageSeam::script();
    EmpNo = QStringLiteral("1001");
    LocalIp = QStringLiteral("10.0.0.2");
    // A setup connection creates the schema and yields the connect target, and is closed again;
    // the data module then opens its own connection to the same database.
    db::Database setup(QStringLiteral("hai020_setup"));
    QString error;
    QVERIFY2(TestDb::openWithSchema(setup, &error), qPrintable(error));
    const db::ConnectTarget target = TestDb::targetOf(setup);
    setup.close();
    m_dm = std::make_unique<TfrmZZD000>(target);
    QVERIFY(m_dm->ok());

    QVERIFY2(m_cashier.start(QStringLiteral("20261214081510")),
             "the terminal stand-in did not start");
}

void TestTfrmHAI020::cleanupTestCase()
{
    // Torn down in the reverse order of initTestCase: terminal, data module, message seam.
    m_cashier.stop();
    m_dm.reset();
    MessageSeam::stop();
}

void TestTfrmHAI020::init()
{
    // The day is reseeded before the screen exists, so nothing the screen loads at construction
    // can come from an earlier test.
    seedDay(dbsDB());
    MessageSeam::clear();
    QVERIFY(m_cashier.enter());
    m_form = new ScreenUnderTest;
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    // The work date is set after the window is exposed, because a fresh screen starts on today's
    // date (the creation test checks this) and the seed is on the test day.
    m_form->mdtWorkDate->setText(kDay);
}

void TestTfrmHAI020::cleanup()
{
    // A list left partly paid refuses Close, never the destruction.
    delete m_form;
    // The fixture is left only after the screen is gone, the reverse of init.
    m_cashier.leave();
}

void TestTfrmHAI020::search(const QString &locker, const QString &unit)
{
    // setText alone does not leave the field, so edtExit is called directly; it fills the visit
    // labels just as Enter does in enterKeysLeadToSearch.
    m_form->edtLockerNo->setText(locker);
    m_form->edtExit(m_form->edtLockerNo);
    m_form->cboPayUnit->setValue(unit);
    m_form->bbtSearch->click();
}

int TestTfrmHAI020::rowOf(const QString &locker) const
{
    // A linear scan on the trimmed locker column; it returns -1 when the locker is not listed,
    // which callers check with QVERIFY2 before using the row.
    for (int r = 0; r < m_form->rgrGrid->rowCount(); ++r) {
        if (m_form->rgrGrid->cell(r, col::LockerNo).trimmed() == locker)
            return r;
    }
    return -1;
}

Amounts TestTfrmHAI020::amounts(int row) const
{
    Amounts out;
    // Reads every column from SaleTot to Rent inclusive. This relies on those five columns being
    // adjacent and in the order of Amounts: sales total, prepaid total, entry, cart, rental.
    for (int c = col::SaleTot; c <= col::Rent; ++c)
        out << TextToInt64(m_form->rgrGrid->cell(row, c));
    return out;
}

QString TestTfrmHAI020::one(const QString &sql, const QHash<QString, QString> &params)
{
    // The first value of the query, trimmed so it compares equal to a plain string.
    return dbsDB().scalar(sql, params).trimmed();
}


// A payment handler: an optional card of `card` won, cash for the rest, OK.
std::function<bool(TfrmHZH090 &)> TestTfrmHAI020::pay(qint64 card)
{
    // card is captured by value and this by pointer, so the handler stays valid after pay()
    // returns and can run during any later click.
    return [this, card](TfrmHZH090 &d) {
        // The dialog is shown first so its tender controls are live before they are set.
        d.show();
        TfamHZF000 *f = d.famIpgum;
        if (card > 0)
            approveCardIn(f, card);
        f->selectTender(TfamHZF000::Cash);
        // Cash is the due amount less the card tenders: for 201 with cart unticked, 117000 due and
        // a 50000 card leave 67000 in cash, so OK finds nothing unpaid.
        f->wneCashAmt->setValue(f->wnlPayTotAmt->value() - f->tenderAmount(TfamHZF000::Card));
        d.bbtOK->click();
        return d.result() == QDialog::Accepted;
    };
}

void TestTfrmHAI020::payRow(int row, qint64 card)
{
    m_form->rgrGrid->setCurrentRow(row);
    m_form->onPayment = pay(card);
    m_form->bbtIpgum->click();
}

// --- Creation and search ---------------------------------------------------------------------

void TestTfrmHAI020::creation()
{
    // A fresh screen is in search mode on unit "A" with all three kinds ticked; the later tests
    // depend on these defaults.
    QCOMPARE(m_form->windowTitle(), QStringLiteral("선불정산"));
    QCOMPARE(m_form->programId(), QStringLiteral("HAI020"));
    QVERIFY(m_form->isSearchMode());
    QCOMPARE(m_form->cboPayUnit->currentIndex(), 0);
    QCOMPARE(m_form->cboPayUnit->value(), QStringLiteral("A"));
    for (QCheckBox *box : {m_form->ckbEntrAmt, m_form->ckbCartAmt, m_form->ckbRentAmt})
        QVERIFY(box->isChecked());
    // A second screen, built without init's date, shows today's date.
    ScreenUnderTest fresh;
    QCOMPARE(fresh.mdtWorkDate->text(), TodayYmd());
    // The inherited Save: the payment's caption, out of sight, and F2 does nothing.
    QCOMPARE(m_form->bbtSave->text(), QStringLiteral("입금처리(F2)"));
    QVERIFY(!m_form->bbtSave->isVisible());
    const QStringList captions{"합산", "1/N", "정산취소", "입금처리", "영수증재발행", "취소(F8)",
                               "종료(F12)"};
    QList<QPushButton *> buttons{m_form->bbtHapsan, m_form->bbt1aN, m_form->bbtPayCancel,
                                 m_form->bbtIpgum, m_form->bbtBillPrint, m_form->bbtCancel,
                                 m_form->bbtClose};
    // Each caption must match in turn and each button must sit to the right of the one before, so
    // the toolbar order left to right is the list order.
    for (int i = 0; i < buttons.size(); ++i) {
        QCOMPARE(buttons.at(i)->text(), captions.at(i));
        if (i > 0)
            QVERIFY(buttons.at(i - 1)->x() < buttons.at(i)->x());
    }
    // Every change of the locker number empties the visit labels and the summary.
    search(QStringLiteral("201"));
    QCOMPARE(m_form->wlbComeName->text(), QStringLiteral("강하나"));
    QVERIFY(!m_form->wlbPrePayInfo->text().isEmpty());
    // Cancel empties the list, then a two-digit number that matches no visit must leave every
    // visit label and the summary blank.
    m_form->bbtCancel->click();
    m_form->edtLockerNo->setText(QStringLiteral("20"));
    for (QLabel *l : {m_form->wlbLockerSeq, m_form->wlbComeName, m_form->wlbMemberNo,
                      m_form->wlbComeCourse, m_form->wlbComeTime, m_form->wlbPrePayInfo})
        QVERIFY2(l->text().isEmpty(), qPrintable(l->objectName()));
}

void TestTfrmHAI020::searchRefusals_data()
{
    QTest::addColumn<QString>("locker");
    QTest::addColumn<bool>("anyKind");
    QTest::addColumn<QString>("message");
    // One refusal per row: a locker with no visit on the day, and a search with no kind ticked.
    QTest::newRow("locker without a visit")
        << "999" << true << QStringLiteral("락카번호을(를) 정확히 입력하십시오.");
    QTest::newRow("no kind ticked")
        << "201" << false << QStringLiteral("선불처리할 매출을 선택하십시요");
}

void TestTfrmHAI020::searchRefusals()
{
    QFETCH(QString, locker);
    QFETCH(bool, anyKind);
    QFETCH(QString, message);
    for (QCheckBox *box : {m_form->ckbEntrAmt, m_form->ckbCartAmt, m_form->ckbRentAmt})
        box->setChecked(anyKind);
    search(locker);
    // Exactly one message; the screen stays in search mode with an empty list.
    QCOMPARE(messagesShown(), QStringList{message});
    QVERIFY(m_form->isSearchMode());
    QCOMPARE(m_form->rgrGrid->rowCount(), 0);
}

void TestTfrmHAI020::enterKeysLeadToSearch()
{
    // Key clicks move focus only in the active window, so the test waits until the screen is
    // active.
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form));
    m_form->edtLockerNo->setFocus();
    QTest::keyClicks(m_form->edtLockerNo, QStringLiteral("203"));
    // Enter leaves the locker field: its visit is shown, then on to the unit.
    QTest::keyClick(m_form->edtLockerNo, Qt::Key_Return);
    QCOMPARE(m_form->wlbLockerSeq->text(), QStringLiteral("1"));
    QCOMPARE(m_form->wlbComeName->text(), QStringLiteral("강셋"));
    QCOMPARE(m_form->wlbMemberNo->text(), QStringLiteral("M203"));
    QCOMPARE(m_form->wlbComeTime->text(), QStringLiteral("08:00"));
    QVERIFY(!m_form->wlbComeCourse->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), m_form->cboPayUnit);
    // Enter in the unit reaches Search, which is pressed.
    QTest::keyClick(m_form->cboPayUnit, Qt::Key_Return);
    QVERIFY(!m_form->isSearchMode());
    // Four rows, 201 to 204: 205 has no charges and 301 came in on the other course.
    QCOMPARE(m_form->rgrGrid->rowCount(), 4);
}

void TestTfrmHAI020::chargesByUnitAndKind_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("kinds");   // entry, cart, rental: "Y"/"N"
    QTest::addColumn<Expected>("rows");
    QTest::addColumn<QString>("summary");
    // The unit as the combo shows it: the code name and a blank.
    const QString gap(10, u' ');
    const QString five(5, u' ');
    QTest::newRow("team, every kind")
        << "A" << "YYY"
        << Expected{{"201", {137000, 137000, 107000, 20000, 10000}},
                    {"202", {110000, 110000, 90000, 20000, 0}},
                    {"203", {105000, 105000, 80000, 20000, 5000}},
                    {"204", {90000, 90000, 70000, 20000, 0}}}
        << QStringLiteral("정산단위: 팀 ") + gap + QStringLiteral("매출종류: 입장금액") + five
               + QStringLiteral("카트금액") + five + QStringLiteral("대여금액") + five;
    // With cart unticked, the prepaid total is entry plus rental: 201 gives 107000 + 10000 =
    // 117000, and the cart column shows 0 although the cart was charged.
    QTest::newRow("team, cart unticked")
        << "A" << "YNY"
        << Expected{{"201", {137000, 117000, 107000, 0, 10000}},
                    {"202", {110000, 90000, 90000, 0, 0}},
                    {"203", {105000, 85000, 80000, 0, 5000}},
                    {"204", {90000, 70000, 70000, 0, 0}}}
        << QStringLiteral("정산단위: 팀 ") + gap + QStringLiteral("매출종류: 입장금액") + five
               + QStringLiteral("대여금액") + five;
    // Unit B lists only 201 and 203, the visits that 201 pays for; with cart alone ticked each
    // prepays 20000 while the sales totals stay 137000 and 105000.
    QTest::newRow("paying locker, cart only")
        << "B" << "NYN"
        << Expected{{"201", {137000, 20000, 0, 20000, 0}}, {"203", {105000, 20000, 0, 20000, 0}}}
        << QStringLiteral("정산단위: 지불락카 ") + gap + QStringLiteral("매출종류: 카트금액")
               + five;
    // Unit C crosses courses through the group: 301's sales total is 50000 + 10000 = 60000, and
    // its prepaid total is the 50000 entry, since it has no rental.
    QTest::newRow("group across courses, entry and rental")
        << "C" << "YNY"
        << Expected{{"201", {137000, 117000, 107000, 0, 10000}},
                    {"202", {110000, 90000, 90000, 0, 0}},
                    {"301", {60000, 50000, 50000, 0, 0}}}
        << QStringLiteral("정산단위: 단체 ") + gap + QStringLiteral("매출종류: 입장금액") + five
               + QStringLiteral("대여금액") + five;
}

void TestTfrmHAI020::chargesByUnitAndKind()
{
    QFETCH(QString, unit);
    QFETCH(QString, kinds);
    QFETCH(Expected, rows);
    QFETCH(QString, summary);
    m_form->ckbEntrAmt->setChecked(kinds.at(0) == u'Y');
    m_form->ckbCartAmt->setChecked(kinds.at(1) == u'Y');
    m_form->ckbRentAmt->setChecked(kinds.at(2) == u'Y');
    search(QStringLiteral("201"), unit);
    QCOMPARE(messagesShown(), QStringList());
    QVERIFY(!m_form->isSearchMode());
    TRealGrid *g = m_form->rgrGrid;
    QCOMPARE(g->rowCount(), rows.size());
    // The expected rows are summed column by column and compared with the grid footer; for the
    // team row with every kind the prepaid footer is 137000 + 110000 + 105000 + 90000 = 442000.
    Amounts sums(5, 0);
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        const int r = rowOf(it.key());
        QVERIFY2(r >= 0, qPrintable(it.key()));
        QCOMPARE(amounts(r), it.value());
        QCOMPARE(g->cell(r, col::PayYn), QStringLiteral("N"));
        QCOMPARE(g->cell(r, col::LockerSeq), QStringLiteral("1"));
        QVERIFY(g->cell(r, col::PayNo).isEmpty());
        for (int i = 0; i < 5; ++i)
            sums[i] += it.value().at(i);
    }
    for (int i = 0; i < 5; ++i)
        QCOMPARE(g->footerAmount(col::SaleTot + i).value_or(-1), sums.at(i));
    QCOMPARE(g->footerText(col::LockerNo), QStringLiteral("Sum"));
    // The cell holds the bare number while the displayed text carries the thousands separator.
    QCOMPARE(g->displayText(rowOf("201"), col::SaleTot), QStringLiteral("137,000"));
    QCOMPARE(m_form->wlbPrePayInfo->text(), summary);
    // Open charges: merge, 1/N and payment; nothing to cancel yet.
    QVERIFY(m_form->bbtHapsan->isEnabled());
    QVERIFY(m_form->bbt1aN->isEnabled());
    QVERIFY(m_form->bbtIpgum->isEnabled());
    QVERIFY(!m_form->bbtPayCancel->isEnabled());

    // The payment dialog gets the row, the kinds and the unit; cancelling it writes nothing.
    const int row = rowOf(QStringLiteral("201"));
    g->setCurrentRow(row);
    QStringList seen;
    // The handler records what the dialog was given and returns false, so the screen treats the
    // payment as cancelled.
    m_form->onPayment = [&](TfrmHZH090 &d) {
        seen << d.SaleDate << d.LockerNo << d.LockerSeq << d.MemberNo << d.ComeName
             << d.EntrYN + d.CartYN + d.RentYN << d.PayUnit
             << QString::number(d.famIpgum->wnlPayTotAmt->value())
             << QString::number(d.famIpgum->payNoAmt());
        return false;
    };
    m_form->bbtIpgum->click();
    // Both the dialog's pay total and its unpaid amount equal 201's prepaid total, for example
    // 117000 with cart unticked, because nothing has been paid yet.
    const QString due = QString::number(rows.value(QStringLiteral("201")).at(1));
    QCOMPARE(seen, (QStringList{kDay, "201", "1", "M201", "강하나", kinds, unit, due, due}));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA060MS")), QStringLiteral("0"));
    QCOMPARE(g->cell(row, col::PayYn), QStringLiteral("N"));
}

// --- Merge and 1/N ---------------------------------------------------------------------------

void TestTfrmHAI020::mergeOntoThirdOfFour()
{
    search(QStringLiteral("201"));
    TRealGrid *g = m_form->rgrGrid;
    QCOMPARE(g->rowCount(), 4);
    QList<Amounts> before;
    for (int r = 0; r < 4; ++r)
        before << amounts(r);
    // Merging onto row 2 moves every prepaid, entry, cart and rental amount of the list onto that
    // row; the other rows keep their sales totals, show zeros and are marked Y without any write.
    g->setCurrentRow(2);
    m_form->bbtHapsan->click();
    QCOMPARE(messagesShown(), QStringList());
    for (int r = 0; r < 4; ++r) {
        QCOMPARE(TextToInt64(g->cell(r, col::SaleTot)), before.at(r).at(0));
        for (int c = col::PrepayTot; c <= col::Rent; ++c) {
            qint64 sum = 0;
            for (const Amounts &a : before)
                sum += a.at(c - col::SaleTot);
            QCOMPARE(TextToInt64(g->cell(r, c)), r == 2 ? sum : 0);
        }
        QCOMPARE(g->cell(r, col::PayYn), r == 2 ? QStringLiteral("N") : QStringLiteral("Y"));
    }
    // The merged prepaid total is the whole unit's: 137000 + 110000 + 105000 + 90000 = 442000.
    QCOMPARE(g->footerAmount(col::PrepayTot).value_or(-1), 442000);
    // Nothing written; Cancel refuses the partly "paid" list.
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA060MS")), QStringLiteral("0"));
    // The rows marked Y by the merge make the list partly paid, so Cancel is refused even though
    // nothing is stored.
    m_form->bbtCancel->click();
    QCOMPARE(MessageSeam::lastMessage(), kInProgress);
    QCOMPARE(g->rowCount(), 4);
    QVERIFY(!m_form->isSearchMode());
}

void TestTfrmHAI020::mergeAndSplitRefusedWithPaidRow_data()
{
    QTest::addColumn<QString>("paidBy");
    QTest::addColumn<QString>("operation");
    // Four rows cross how a row came to be marked Y (by a merge or by a real payment) with which
    // operation is then tried.
    for (const char *paidBy : {"merge", "payment"}) {
        for (const char *operation : {"merge", "1/N"}) {
            QTest::addRow("%s row, %s", paidBy, operation) << paidBy << operation;
        }
    }
}

void TestTfrmHAI020::mergeAndSplitRefusedWithPaidRow()
{
    QFETCH(QString, paidBy);
    QFETCH(QString, operation);
    search(QStringLiteral("201"));
    TRealGrid *g = m_form->rgrGrid;
    if (paidBy == QLatin1String("merge")) {
        g->setCurrentRow(0);
        m_form->bbtHapsan->click();
    } else {
        payRow(1);
        QCOMPARE(g->cell(1, col::PayYn), QStringLiteral("Y"));
    }
    // Messages from the setup are cleared, so the comparison below sees only the refusal.
    MessageSeam::clear();
    QList<Amounts> before;
    for (int r = 0; r < g->rowCount(); ++r)
        before << amounts(r);
    g->setCurrentRow(3);
    // opened is cleared so the check below proves that 1/N refused before its dialog opened.
    m_form->opened.clear();
    (operation == QLatin1String("merge") ? m_form->bbtHapsan : m_form->bbt1aN)->click();
    QCOMPARE(messagesShown(), QStringList{kPaidInList});
    QVERIFY(m_form->opened.isEmpty());
    for (int r = 0; r < g->rowCount(); ++r)
        QCOMPARE(amounts(r), before.at(r));
}

void TestTfrmHAI020::splitDialog_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("202 left with nothing") << true;
    QTest::newRow("cancelled") << false;
}

void TestTfrmHAI020::splitDialog()
{
    QFETCH(bool, confirm);
    search(QStringLiteral("201"));
    TRealGrid *g = m_form->rgrGrid;
    QList<Amounts> before;
    for (int r = 0; r < g->rowCount(); ++r)
        before << amounts(r);
    // The rows are found by locker, not by index; the handler below uses these same indexes in the
    // dialog, which is valid only because the dialog lists the rows in list order, as checked
    // after the click.
    const int from = rowOf(QStringLiteral("202"));
    const int to = rowOf(QStringLiteral("204"));
    QStringList dialogRows;
    m_form->onSplit = [&](TfrmHZH070 &d) {
        for (int r = 0; r < d.RowCount(); ++r)
            dialogRows << QStringList{d.Cell(r, TfrmHZH070::colLockerNo),
                                      d.Cell(r, TfrmHZH070::colComeName),
                                      QString::number(d.Amount(r, TfrmHZH070::colEntrAmt)),
                                      QString::number(d.Amount(r, TfrmHZH070::colCartAmt)),
                                      QString::number(d.Amount(r, TfrmHZH070::colRentAmt))}
                              .join(u'|');
        // The cashier moves all that 202 owes onto 204.
        for (int c : {int(TfrmHZH070::colEntrAmt), int(TfrmHZH070::colCartAmt),
                      int(TfrmHZH070::colRentAmt)}) {
            // Moving 202 onto 204: entry 70000 + 90000 = 160000, cart 20000 + 20000 = 40000,
            // rental 0 + 0; 202's cells become 0.
            d.rgrGrid->setCell(to, c, QString::number(d.Amount(to, c) + d.Amount(from, c)));
            d.rgrGrid->setCell(from, c, QStringLiteral("0"));
        }
        return confirm;
    };
    g->setCurrentRow(0);
    m_form->bbt1aN->click();
    // The dialog got every row in list order.
    QCOMPARE(dialogRows.size(), 4);
    for (int r = 0; r < 4; ++r) {
        QCOMPARE(dialogRows.at(r),
                 QStringList({g->cell(r, col::LockerNo), g->cell(r, col::ComeName),
                              QString::number(before.at(r).at(2)),
                              QString::number(before.at(r).at(3)),
                              QString::number(before.at(r).at(4))})
                     .join(u'|'));
    }
    // A cancelled dialog changes neither the amounts nor the paid marks, even though the handler
    // edited the dialog's grid.
    if (!confirm) {
        for (int r = 0; r < g->rowCount(); ++r) {
            QCOMPARE(amounts(r), before.at(r));
            QCOMPARE(g->cell(r, col::PayYn), QStringLiteral("N"));
        }
        return;
    }
    // 202 keeps its 110000 sales total but prepays nothing and is marked Y; 204 prepays 200000.
    // The footer stays at 442000, so amounts moved and none were created, and nothing was written.
    QCOMPARE(amounts(from), (Amounts{110000, 0, 0, 0, 0}));
    QCOMPARE(g->cell(from, col::PayYn), QStringLiteral("Y"));
    QCOMPARE(amounts(to), (Amounts{90000, 200000, 160000, 40000, 0}));
    QCOMPARE(g->cell(to, col::PayYn), QStringLiteral("N"));
    QCOMPARE(g->footerAmount(col::PrepayTot).value_or(-1), 442000);
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA060MS")), QStringLiteral("0"));
}

// --- Payment ---------------------------------------------------------------------------------

void TestTfrmHAI020::payRowByRow()
{
    // Entry and rental prepaid, the cart left for the fee settlement.
    m_form->ckbCartAmt->setChecked(false);
    search(QStringLiteral("201"));
    TRealGrid *g = m_form->rgrGrid;
    const int first = rowOf(QStringLiteral("201"));
    payRow(first);
    QCOMPARE(messagesShown(), QStringList());
    QCOMPARE(g->cell(first, col::PayYn), QStringLiteral("Y"));
    // The first payment gives one pay number to every row of the list, not only to the paid row.
    const QString payNo = g->cell(first, col::PayNo).trimmed();
    QVERIFY(!payNo.isEmpty());
    for (int r = 0; r < g->rowCount(); ++r) {
        QCOMPARE(g->cell(r, col::PayNo).trimmed(), payNo);
        if (r != first)
            QCOMPARE(g->cell(r, col::PayYn), QStringLiteral("N"));
    }
    QVERIFY(m_form->bbtPayCancel->isEnabled());
    QVERIFY(m_form->bbtIpgum->isEnabled());
    const QHash<QString, QString> day{{QStringLiteral("D"), kDay}};
    // The whole list is the bill, one number; only the paid visit is prepaid.
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA060MS WHERE SALE_DATE = :D AND PAY_NO = "
                                "%1").arg(payNo), day),
             QStringLiteral("4"));
    // The concatenation reads Y (paid), A (team), Y/N/Y for entry, cart and rental, then 107000 +
    // 10000 = 117000.
    QCOMPARE(one(QStringLiteral("SELECT PAY_YN || PAY_UNIT || PREPAY_ENTR || PREPAY_CART || "
                                "PREPAY_RENT || '/' || PREPAY_TOT_AMT FROM HA060MS WHERE "
                                "LOCKER_NO = '201'")),
             QStringLiteral("YAYNY/117000"));
    // Only the paid visit gets a prepay time, although the bill holds all four visits.
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA010MS WHERE SALE_DATE = :D AND "
                                "COALESCE(PREPAY_TIME, '') <> ''"), day),
             QStringLiteral("1"));
    QCOMPARE(one(QStringLiteral("SELECT COALESCE(PREPAY_TIME, '') FROM HA010MS WHERE "
                                "LOCKER_NO = '201'")).isEmpty(), false);
    QCOMPARE(one(QStringLiteral("SELECT SUM(PAY_AMT) FROM HA040MS WHERE LOCKER_NO = '201'")),
             QStringLiteral("117000"));
    // Its ticked kinds marked prepaid, the cart not.
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA020MS WHERE PREPAY_GUBUN = 'P' AND "
                                "LOCKER_NO = '201' AND MENU_GUBUN IN ('21', '23')")),
             QStringLiteral("2"));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA020MS WHERE PREPAY_GUBUN = 'P' AND "
                                "(LOCKER_NO <> '201' OR MENU_GUBUN = '22')")),
             QStringLiteral("0"));

    // The receipt: the prepaid receipt twice, read back.
    const ReceiptRun &run = m_form->lastReceipts();
    QVERIFY2(run.ok(), qPrintable(run.error));
    QCOMPARE(run.printouts.size(), 2);
    // The first printout is the copy to be submitted and the second the customer's; only the first
    // file is read back.
    QCOMPARE(run.printouts.at(0).copy, QStringLiteral("제출용"));
    QCOMPARE(run.printouts.at(1).copy, QStringLiteral("고객용"));
    const QString text = pdfText(run.printouts.at(0).file);
    QVERIFY2(text.contains(won(117000)), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("201")), qPrintable(text));

    // Partly paid: neither Cancel nor Close.
    MessageSeam::clear();
    m_form->bbtCancel->click();
    m_form->bbtClose->click();
    QCOMPARE(messagesShown(), (QStringList{kInProgress, kInProgress}));
    // The guarded pointer still holds the screen, so the refused Close did not destroy it.
    QVERIFY(m_form);
    QVERIFY(m_form->isVisible());
    QCOMPARE(g->rowCount(), 4);

    // A paid row is not paid twice.
    m_form->opened.clear();
    g->setCurrentRow(first);
    m_form->bbtIpgum->click();
    QCOMPARE(MessageSeam::lastMessage(), QStringLiteral("입금이 완료된 락카번호 입니다"));
    QVERIFY(m_form->opened.isEmpty());

    // The others one after another, under the same number.
    for (int r = 0; r < g->rowCount(); ++r) {
        if (r != first)
            payRow(r);
    }
    for (int r = 0; r < g->rowCount(); ++r)
        QCOMPARE(g->cell(r, col::PayYn), QStringLiteral("Y"));
    // One distinct pay number, with all four bill rows now paid.
    QCOMPARE(one(QStringLiteral("SELECT COUNT(DISTINCT PAY_NO) || '/' || SUM(CASE WHEN PAY_YN = "
                                "'Y' THEN 1 ELSE 0 END) FROM HA060MS")),
             QStringLiteral("1/4"));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA010MS WHERE COALESCE(PREPAY_TIME, '') "
                                "<> ''")),
             QStringLiteral("4"));
    // 117000 + 90000 + 85000 + 70000 = 362000, the prepaid totals with cart unticked.
    QCOMPARE(one(QStringLiteral("SELECT SUM(PAY_AMT) FROM HA040MS")), QStringLiteral("362000"));
    // Six charge rows are marked: green and rental for 201 and 203, green for 202 and 204; the
    // four cart rows stay open.
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA020MS WHERE PREPAY_GUBUN = 'P'")),
             QStringLiteral("6"));
    // All paid: Cancel clears the list.
    m_form->bbtCancel->click();
    QVERIFY(m_form->isSearchMode());
    QCOMPARE(g->rowCount(), 0);
}

void TestTfrmHAI020::mergedRowPaysForTheUnit()
{
    search(QStringLiteral("201"));
    TRealGrid *g = m_form->rgrGrid;
    g->setCurrentRow(2);
    // The locker is read before the merge, since the stored bill is looked up by it afterwards.
    const QString target = g->cell(2, col::LockerNo);
    m_form->bbtHapsan->click();
    // A single payment of the merged row settles the whole unit: 442000, with every other row
    // already marked Y by the merge.
    payRow(2);
    // The merge target carries the whole unit on its own sales total.
    QVERIFY2(!messagesShown().join(u'|').contains(QStringLiteral("저장하지")),
             qPrintable(messagesShown().join(u'|')));
    for (int r = 0; r < g->rowCount(); ++r)
        QCOMPARE(g->cell(r, col::PayYn), QStringLiteral("Y"));
    QCOMPARE(one(QStringLiteral("SELECT PREPAY_TOT_AMT FROM HA060MS WHERE LOCKER_NO = :L"),
                 {{QStringLiteral("L"), target}}),
             QStringLiteral("442000"));
    QCOMPARE(one(QStringLiteral("SELECT SUM(PAY_AMT) FROM HA040MS")), QStringLiteral("442000"));
    // Every visit of the unit prepaid.
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA010MS WHERE COALESCE(PREPAY_TIME, '') "
                                "<> ''")),
             QStringLiteral("4"));
}

// --- A prepaid visit -------------------------------------------------------------------------

void TestTfrmHAI020::prepaidVisitShowsStoredBill_data()
{
    QTest::addColumn<QString>("locker");
    // Searching from either visit of the stored bill, paid or not, must bring up the same bill.
    QTest::newRow("the paid row") << "201";
    QTest::newRow("the row left unpaid") << "203";
}

void TestTfrmHAI020::prepaidVisitShowsStoredBill()
{
    QFETCH(QString, locker);
    // Bill 5 of the day, paid as unit "B" for the cart only; bill 5 of the day before (another
    // visit) must not appear.
    dbsDB().exec(QStringLiteral(
                     "INSERT INTO HA060MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, MEMBER_NO, "
                     "COME_NAME, PAY_UNIT, SALE_TOT_AMT, PREPAY_TOT_AMT, PREPAY_ENTR, "
                     "PREPAY_CART, PREPAY_RENT, PREPAY_ENTR_AMT, PREPAY_CART_AMT, "
                     "PREPAY_RENT_AMT, PAY_YN, PAY_NO) VALUES "
                     "(:D, '201', 1, 'M201', '강하나', 'B', 137000, 40000, 'N', 'Y', 'N', 0, "
                     "40000, 0, 'Y', 5), "
                     "(:D, '203', 1, 'M203', '강셋', 'B', 105000, 0, 'N', 'Y', 'N', 0, 0, 0, "
                     "'N', 5), "
                     "(:O, '202', 1, '', '어제', 'A', 1, 1, 'Y', 'Y', 'Y', 1, 0, 0, 'Y', 5)"),
                 {{QStringLiteral("D"), kDay}, {QStringLiteral("O"), kOtherDay}});
    // A prepay time on the visits makes the search load the stored bill instead of the open
    // charges.
    dbsDB().exec(QStringLiteral("UPDATE HA010MS SET PREPAY_TIME = '20261214073000' WHERE "
                                "LOCKER_NO IN ('201', '203')"));
    // Unit C is asked for on purpose; the stored bill's unit B replaces it, and its other-day row
    // with the same pay number stays out, leaving two rows.
    m_form->cboPayUnit->setValue(QStringLiteral("C"));
    search(locker, QStringLiteral("C"));
    QCOMPARE(messagesShown(), QStringList());
    TRealGrid *g = m_form->rgrGrid;
    QCOMPARE(g->rowCount(), 2);
    // The whole row in column order: locker, name, sales total, prepaid, entry, cart, rental, paid
    // mark, visit sequence, member number, pay number.
    QCOMPARE(g->rowValues(rowOf("201")),
             (QStringList{"201", "강하나", "137000", "40000", "0", "40000", "0", "Y", "1", "M201",
                          "5"}));
    QCOMPARE(g->rowValues(rowOf("203")).mid(col::PrepayTot),
             (QStringList{"0", "0", "0", "0", "N", "1", "M203", "5"}));
    // The stored unit and kinds; only the cancellation and the reprint.
    QCOMPARE(m_form->cboPayUnit->value(), QStringLiteral("B"));
    QVERIFY(!m_form->ckbEntrAmt->isChecked());
    QVERIFY(m_form->ckbCartAmt->isChecked());
    QVERIFY(!m_form->ckbRentAmt->isChecked());
    QCOMPARE(m_form->wlbPrePayInfo->text(), QStringLiteral("정산단위: 지불락카 ") + QString(10, u' ')
                                                + QStringLiteral("매출종류: 카트금액")
                                                + QString(5, u' '));
    // A stored bill can only be cancelled or reprinted: merge, 1/N and payment are disabled.
    QVERIFY(!m_form->bbtHapsan->isEnabled());
    QVERIFY(!m_form->bbt1aN->isEnabled());
    QVERIFY(!m_form->bbtIpgum->isEnabled());
    QVERIFY(m_form->bbtPayCancel->isEnabled());
    QVERIFY(m_form->bbtBillPrint->isEnabled());
    // The reprint of the current row.
    g->setCurrentRow(rowOf("201"));
    m_form->bbtBillPrint->click();
    QCOMPARE(m_form->lastReceipts().printouts.size(), 2);
}

// --- Cancellation ----------------------------------------------------------------------------

void TestTfrmHAI020::cancellationReturnsEverything()
{
    // Paid with entry and rental ticked: the first row partly by card.
    m_form->ckbCartAmt->setChecked(false);
    search(QStringLiteral("201"));
    TRealGrid *g = m_form->rgrGrid;
    const int carded = rowOf(QStringLiteral("201"));
    // 201 is paid with a 50000 card and 67000 in cash, so exactly one row of the bill carries an
    // approval.
    payRow(carded, 50000);
    QCOMPARE(CountCardApprovals(kDay, QStringLiteral("201"), QStringLiteral("1"),
                                QStringLiteral("P")),
             1);
    for (int r = 0; r < g->rowCount(); ++r) {
        if (r != carded)
            payRow(r);
    }
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA060MS WHERE PAY_YN = 'Y'")),
             QStringLiteral("4"));
    m_form->bbtCancel->click();
    QVERIFY(m_form->isSearchMode());

    // Searched again: the stored bill with its kinds; then the boxes ticked differently.
    search(QStringLiteral("203"), QStringLiteral("C"));
    QCOMPARE(g->rowCount(), 4);
    QVERIFY(m_form->ckbEntrAmt->isChecked() && !m_form->ckbCartAmt->isChecked()
            && m_form->ckbRentAmt->isChecked());
    m_form->ckbEntrAmt->setChecked(false);
    m_form->ckbCartAmt->setChecked(true);

    // "No" changes nothing.
    MessageSeam::clear();
    m_form->opened.clear();
    // No answer is queued, so the confirm is answered "no", and nothing is opened or deleted.
    m_form->bbtPayCancel->click();
    QCOMPARE(MessageSeam::shown().size(), 1);
    QCOMPARE(MessageSeam::shown().at(0).kind, QStringLiteral("confirm"));
    QCOMPARE(MessageSeam::lastMessage(), QStringLiteral("정말 정산취소 하시겠습니까?"));
    QVERIFY(m_form->opened.isEmpty());
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA060MS")), QStringLiteral("4"));

    // The next confirm is answered "yes"; the card dialog handler paints the dialog and accepts
    // it.
    MessageSeam::queueAnswer(true);
    m_form->onCardCancel = [](TfrmHZH110 &d) {
        d.FormPaint();
        return true;
    };
    m_form->bbtPayCancel->click();
    // None of the shown texts carries the fragment that starts the write-failure message checked
    // in failedCancellationKeepsTheBill.
    QVERIFY2(!messagesShown().join(u'|').contains(QStringLiteral("저장하지")),
             qPrintable(messagesShown().join(u'|')));
    // The card cancellation opened once, for the row with the approval.
    QCOMPARE(m_form->opened, QStringList{QStringLiteral("frmHZH110")});
    // The approval has its cancellation at the network, recorded on the bill key. (The gateway's
    // rows stay; CountCardApprovals counts the negative row itself, so it is not asked here.)
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM IA030MS A WHERE A.BILL_NO = '2011P' AND "
                                "A.SALE_AMT > 0 AND NOT EXISTS (SELECT 1 FROM IA030MS X WHERE "
                                "X.BILL_NO = A.BILL_NO AND X.SALE_AMT = -A.SALE_AMT AND "
                                "X.ORG_AGREE_NO = A.AGREE_NO AND X.CARD_NO = A.CARD_NO)")),
             QStringLiteral("0"));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM IA030MS WHERE BILL_NO = '2011P' AND "
                                "SALE_AMT < 0")),
             QStringLiteral("1"));
    // Everything of the prepaid settlement gone, whatever the boxes say now.
    for (const char *table : {"HA060MS", "HA040MS", "IA020MS"})
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))),
                 QStringLiteral("0"));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA020MS WHERE PREPAY_GUBUN = 'P'")),
             QStringLiteral("0"));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA010MS WHERE COALESCE(PREPAY_TIME, '') "
                                "<> ''")),
             QStringLiteral("0"));
    // Cancel followed: the list is cleared.
    QVERIFY(m_form->isSearchMode());
    QCOMPARE(g->rowCount(), 0);

    // The unit's charges are open again.
    m_form->ckbEntrAmt->setChecked(true);
    search(QStringLiteral("201"));
    QCOMPARE(g->rowCount(), 4);
    QVERIFY(m_form->bbtIpgum->isEnabled());
    QVERIFY(!m_form->bbtPayCancel->isEnabled());
}

void TestTfrmHAI020::failedCancellationKeepsTheBill()
{
    // Unit B gives two rows, 201 and 203, and both are paid before the day is closed.
    search(QStringLiteral("201"), QStringLiteral("B"));
    TRealGrid *g = m_form->rgrGrid;
    QCOMPARE(g->rowCount(), 2);
    payRow(0);
    payRow(1);
    // The day is closed meanwhile: the server refuses, nothing of the bill goes.
    dbsDB().exec(QStringLiteral("INSERT INTO HC010MS (SALE_DATE, CLOSE_YN) VALUES (:D, 'Y')"),
                 {{QStringLiteral("D"), kDay}});
    MessageSeam::clear();
    MessageSeam::queueAnswer(true);
    m_form->bbtPayCancel->click();
    const QStringList shown = messagesShown();
    // Two messages: the confirm, then the error naming the close.
    QCOMPARE(shown.size(), 2);
    QVERIFY2(shown.at(1).startsWith(QStringLiteral("자료를 저장하지 못했습니다.\r\r에러내용:\r")),
             qPrintable(shown.at(1)));
    QVERIFY2(shown.at(1).contains(QStringLiteral("마감")), qPrintable(shown.at(1)));
    // Both bills stay paid and both visits keep their prepay times, so the refusal left the bill
    // whole.
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA060MS WHERE PAY_YN = 'Y'")),
             QStringLiteral("2"));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA010MS WHERE COALESCE(PREPAY_TIME, '') "
                                "<> ''")),
             QStringLiteral("2"));
    // The list stays on screen after the failure.
    QVERIFY(!m_form->isSearchMode());
    QCOMPARE(g->rowCount(), 2);
}

// One row of four paid, then the settlement cancelled: the bill is gone, so the screen leaves
// the list although it showed a paid row (Cancel alone is refused on a partly paid list).
void TestTfrmHAI020::cancellationOfAPartlyPaidList()
{
    search(QStringLiteral("201"));
    TRealGrid *g = m_form->rgrGrid;
    payRow(rowOf(QStringLiteral("201")));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA060MS WHERE PAY_YN = 'Y'")),
             QStringLiteral("1"));
    MessageSeam::clear();
    MessageSeam::queueAnswer(true);
    m_form->bbtPayCancel->click();
    QVERIFY2(!messagesShown().join(u'|').contains(QStringLiteral("저장하지")),
             qPrintable(messagesShown().join(u'|')));
    // The cancellation clears the partly paid list itself, without the in-progress refusal that
    // Cancel alone would give.
    QVERIFY(!messagesShown().contains(kInProgress));
    QVERIFY(m_form->isSearchMode());
    QCOMPARE(g->rowCount(), 0);
    for (const char *table : {"HA060MS", "HA040MS", "IA020MS"})
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))),
                 QStringLiteral("0"));
}

// --- Nothing refunded that the server refuses ---------------------------------------------------

void TestTfrmHAI020::payGroupWithTwoCards()
{
    search(QStringLiteral("201"), QStringLiteral("B"));
    TRealGrid *g = m_form->rgrGrid;
    QCOMPARE(g->rowCount(), 2);
    g->setCurrentRow(rowOf(QStringLiteral("201")));
    // 201 under unit B with every kind owes 137000: two cards of 30000 and 20000, then 87000 in
    // cash.
    m_form->onPayment = [](TfrmHZH090 &d) {
        d.show();
        TfamHZF000 *f = d.famIpgum;
        approveCardIn(f, 30000);
        approveCardIn(f, 20000);
        f->selectTender(TfamHZF000::Cash);
        f->wneCashAmt->setValue(f->wnlPayTotAmt->value() - f->tenderAmount(TfamHZF000::Card));
        d.bbtOK->click();
        return d.result() == QDialog::Accepted;
    };
    m_form->bbtIpgum->click();
    payRow(rowOf(QStringLiteral("203")));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA060MS WHERE PAY_YN = 'Y'")),
             QStringLiteral("2"));
    // The two approvals stand on bill key 2011P; the tests below cancel or refund against them.
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM IA030MS WHERE BILL_NO = '2011P' AND "
                                "SALE_AMT > 0")),
             QStringLiteral("2"));
    dbsDB().exec(QStringLiteral("INSERT INTO IA035MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, "
                                "PAY_SEQ, SALE_YN, AGREE_YN, AGREE_NO, AGREE_AMT) VALUES (:D, "
                                "'2001', '01', '2011', 1, 'Y', 'Y', 'R0001', 10000)"),
                 {{QStringLiteral("D"), kDay}});
}

QString TestTfrmHAI020::bookState()
{
    // A snapshot of six tables, each row prefixed with its table name, for comparing the books
    // before and after a refused cancellation.
    QStringList out;
    const std::pair<const char *, const char *> queries[] = {
        {"HA060MS", "LOCKER_NO, PAY_NO, PAY_YN, PREPAY_TOT_AMT"},
        {"HA040MS", "LOCKER_NO, SEQ_NO, PAY_CODE, PAY_AMT"},
        {"IA020MS", "BILL_NO, PAY_SEQ, PAY_CODE, SALE_AMT"},
        {"IA030MS", "BILL_NO, PAY_SEQ, AGREE_NO, SALE_AMT"},
        {"IA035MS", "BILL_NO, PAY_SEQ, AGREE_YN, AGREE_AMT"},
        {"HA010MS", "LOCKER_NO, LOCKER_SEQ, PREPAY_TIME"},
    };
    for (const auto &[table, columns] : queries) {
        db::Query q(dbsDB());
        // Ordered by all the selected columns, so equal contents give equal strings whatever order
        // the rows were inserted in.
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

void TestTfrmHAI020::cancellationRefusedBeforeAnyRefund_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("reason");
    // Each row makes the server refuse for another reason: the visit settled by another cashier,
    // or the day closed.
    QTest::newRow("visit settled meanwhile") << "settled" << "이미 정산되어";
    QTest::newRow("day closed meanwhile") << "closed" << "마감";
}

// Two card approvals and a cash receipt stand on the prepaid bill; the server would refuse the
// cancellation: nothing reaches the terminal, no dialog opens, the cashier is told why.
void TestTfrmHAI020::cancellationRefusedBeforeAnyRefund()
{
    QFETCH(QString, cause);
    QFETCH(QString, reason);
    payGroupWithTwoCards();
    if (cause == QLatin1String("settled")) {
        // Another cashier settled 201 at the fee settlement meanwhile.
        dbsDB().exec(QStringLiteral("INSERT INTO HA070MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, "
                                    "PAY_NO, PAY_YN, PAY_TOT_AMT) VALUES (:D, '201', 1, 9, 'Y', "
                                    "0)"),
                     {{QStringLiteral("D"), kDay}});
    } else {
        dbsDB().exec(QStringLiteral("INSERT INTO HC010MS (SALE_DATE, CLOSE_YN) VALUES (:D, 'Y')"),
                     {{QStringLiteral("D"), kDay}});
    }
    // Terminal refunds and the books are read before the click, so any refund or write caused by
    // the click shows up.
    const int refundsBefore = m_cashier.terminalCancellations();
    const QString books = bookState();
    MessageSeam::clear();
    m_form->opened.clear();
    m_form->onCardCancel = [](TfrmHZH110 &d) {
        d.FormPaint();
        return true;
    };
    // The cash receipt handler refuses, but it is there so that a dialog reached by mistake would
    // appear in opened.
    m_form->onCashReceipt = [](TfrmHZH180 &) { return false; };
    MessageSeam::queueAnswer(true);
    m_form->bbtPayCancel->click();

    // No dialog opened and the terminal saw no refund: the refusal came before either.
    QCOMPARE(m_form->opened, QStringList());
    QCOMPARE(m_cashier.terminalCancellations(), refundsBefore);
    const QStringList shown = messagesShown();
    // Two messages: the confirm, then the error with the reason and the note that the approvals
    // and the receipt stayed.
    QCOMPARE(shown.size(), 2);
    QVERIFY2(shown.at(1).startsWith(QStringLiteral("자료를 저장하지 못했습니다.\r\r에러내용:\r")),
             qPrintable(shown.at(1)));
    QVERIFY2(shown.at(1).contains(reason), qPrintable(shown.at(1)));
    QVERIFY2(shown.at(1).contains(QStringLiteral("카드 승인과 현금영수증도 취소하지 않았습니다")),
             qPrintable(shown.at(1)));
    // The books are identical to the snapshot.
    QCOMPARE(bookState(), books);
    QVERIFY(!m_form->isSearchMode());
    QCOMPARE(m_form->rgrGrid->rowCount(), 2);
}

// The server accepted the cancellation when asked, the cards were refunded, and then the write
// failed (the day was closed in between): the screen and the daily log name each refund, and
// the bill stays, its card lines without approvals, as the day's card check reports it.
void TestTfrmHAI020::failedWriteAfterRefundsIsReported()
{
    payGroupWithTwoCards();
    // The receipt was cancelled beforehand; only the cards are left to refund.
    dbsDB().exec(QStringLiteral("DELETE FROM IA035MS"));
    // Both approval numbers are read before the cancellation, to be found later in the error text
    // and the daily log.
    const QStringList agreeNos =
        CashierFixture::approvalNumbers(dbsDB(), QStringLiteral("2011P"));
    QCOMPARE(agreeNos.size(), 2);
    const int refundsBefore = m_cashier.terminalCancellations();
    MessageSeam::clear();
    m_form->opened.clear();
    // The day is closed while the card dialog is open, that is, after the server has accepted the
    // cancellation and before the write.
    m_form->onCardCancel = [](TfrmHZH110 &d) {
        d.FormPaint();
        dbsDB().exec(QStringLiteral("INSERT INTO HC010MS (SALE_DATE, CLOSE_YN) VALUES (:D, 'Y')"),
                     {{QStringLiteral("D"), kDay}});
        return true;
    };
    MessageSeam::queueAnswer(true);
    m_form->bbtPayCancel->click();

    QCOMPARE(m_form->opened, QStringList{QStringLiteral("frmHZH110")});
    // The terminal refunded both cards, so the failed write comes after real refunds.
    QCOMPARE(m_cashier.terminalCancellations(), refundsBefore + 2);
    const QString error = MessageSeam::lastMessage();
    QVERIFY2(error.startsWith(QStringLiteral("자료를 저장하지 못했습니다.\r\r에러내용:\r")),
             qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("마감")), qPrintable(error));
    const QString log = m_cashier.dailyLog();
    // Each approval number appears in both the error and the daily log.
    for (const QString &no : agreeNos) {
        QVERIFY2(error.contains(QStringLiteral("승인번호 %1").arg(no)), qPrintable(error));
        QVERIFY2(log.contains(QStringLiteral("승인번호 %1").arg(no)), qPrintable(log));
    }
    // Amounts appear grouped with a currency suffix, one per card.
    for (const QString &amount : {QStringLiteral("30,000원"), QStringLiteral("20,000원")}) {
        QVERIFY2(error.contains(amount), qPrintable(error));
        QVERIFY2(log.contains(amount), qPrintable(log));
    }
    // The bill stands as it was; its card lines have lost their approvals.
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA060MS WHERE PAY_YN = 'Y'")),
             QStringLiteral("2"));
    // The card tender lines still add up to 30000 + 20000 = 50000 though their approvals are gone.
    QCOMPARE(one(QStringLiteral("SELECT SUM(PAY_AMT) FROM HA040MS WHERE PAY_CODE = '120'")),
             QStringLiteral("50000"));
    // The day's card check must report bill 2011P with no approvals against a card tender of
    // 50000.
    bool reported = false;
    for (const server::CardMismatch &m : server::cardMismatches(dbsDB(), kDay))
        reported = reported || (m.billNo == QLatin1String("2011P") && m.approvalCount == 0
                                && m.tenderSum == 50000);
    QVERIFY(reported);
    QVERIFY(!m_form->isSearchMode());
}

// A bill whose cards are all cancelled (their cancellation rows stand beside them) opens no
// card cancellation dialog: there is nothing left to list.
void TestTfrmHAI020::cancelledCardsOpenNoCardDialog()
{
    payGroupWithTwoCards();
    dbsDB().exec(QStringLiteral("DELETE FROM IA035MS"));
    // Both approvals were cancelled at the terminal (from the payment's own card list, say).
    dbsDB().exec(QStringLiteral(
                     "INSERT INTO IA030MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, PAY_SEQ, "
                     "SALE_YN, AGREE_YN, SALE_AMT, CARD_NO, AGREE_NO, ORG_AGREE_NO, "
                     "NORMAL_AGREE_YN) SELECT SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, PAY_SEQ + "
                     "100, 'N', 'N', -SALE_AMT, CARD_NO, 'C' || AGREE_NO, AGREE_NO, 'Y' FROM "
                     "IA030MS WHERE BILL_NO = '2011P'"));
    m_form->opened.clear();
    MessageSeam::clear();
    MessageSeam::queueAnswer(true);
    m_form->bbtPayCancel->click();
    QVERIFY2(!messagesShown().join(u'|').contains(QStringLiteral("저장하지")),
             qPrintable(messagesShown().join(u'|')));
    // No card dialog opened, yet the bill was removed and the screen went back to search mode.
    QCOMPARE(m_form->opened, QStringList());
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA060MS")), QStringLiteral("0"));
    QVERIFY(m_form->isSearchMode());
}

// Creates the application object that the widgets need and runs every private slot of the test
// class.
QTEST_MAIN(TestTfrmHAI020)
#include "tst_tfrmhai020.moc"
