/*
 * Drives the fee settlement form TfrmHAI030 with Qt Test against a seeded database. initTestCase
 * opens the shared connection behind TfrmZZD000 and a second connection that acts as another
 * cashier. For every test or data row, init seeds the day again and builds a new, shown form, and
 * cleanup deletes it and clears the dialog hook. Tests type a locker, pick a unit and click Search
 * through the search helper, then read the grid column by column and the HA090MS mark rows as
 * 'locker:employee:program' strings. The other cashier's marks are written through
 * settlement::callMarks on its own connection, either before a search or at the same moment from a
 * race::Desk thread.
 */
#include "SettlementFixture.h"

#include "core/Globals.h"
#include "framework/controls/CodeCombo.h"
#include "framework/controls/MaskEdit.h"
#include "framework/controls/NumEdit.h"
#include "framework/grid/RealGrid.h"
#include "frontdesk/CheckinDialogs.h"
#include "settlement/ChargeQuery.h"
#include "settlement/TfrmHAI030.h"
#include "shell/MessageBoxes.h"
#include "shell/TfrmZZD000.h"
#include "support/Desks.h"
#include "support/TestDb.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <memory>

// The fee settlement lookup: the list of each settlement unit and order from the charges or the
// stored bill (amounts, hidden columns, footers, block colours), the visit labels and the
// deposit rule, the refusals and fallbacks of the search, the tee-time lists, and the cashier's
// in-settlement marks: taken for every row, refused as a whole when another cashier holds one
// (the list then stays empty in search mode) and released by Cancel, Close and closing the tab.

using fixture::kDay;

namespace {

// The second cashier's workstation and employee number. They differ from the LocalIp and EmpNo set
// in initTestCase, so marks() tells the two cashiers' rows apart: 2002 against 1001.
const QString kOtherIp = QStringLiteral("10.0.0.9");
const QString kOtherEmp = QStringLiteral("2002");

} // namespace

// Each private slot is one test case, and each *_data slot feeds the slot of the same name row by
// row; init and cleanup run around every row, so each row starts from fresh data and a new form.
class TestTfrmHAI030 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void controls();
    void unitLists_data();
    void unitLists();
    void chargeAmounts();
    void footersAndBlocks();
    void headCount();
    void visitLabels();
    void depositSearchesTeamAtOnce();
    void lockerUsedTwiceOpensPicker();
    void paidReservationShowsStoredBill();
    void searchRefusals_data();
    void searchRefusals();
    void payerGroupFallsBackToTeam_data();
    void payerGroupFallsBackToTeam();
    void marksTakenForEveryRow();
    void registrationRefusedAsAWhole();
    void marksReleased_data();
    void marksReleased();
    void teeTimeLists();
    void operationButtons();
    void twoCashiersSearchAtOnce();

private:
    void enterLocker(const QString &locker);
    // unit is the value for cboPayUnit: A, B or C, which the unitLists rows call team, payer group
    // and group. byLocker sets chkArray, which orders the list by locker number instead of tee
    // time.
    void search(const QString &locker, const QString &unit = QStringLiteral("A"),
                bool byLocker = false);
    QStringList column(int col) const;
    QString marks();
    void otherCashierMarks(const QStringList &lockers);

    std::unique_ptr<TfrmZZD000> m_dm;
    std::unique_ptr<db::Database> m_other;
    // Held as a QPointer because Close and closing the tab delete the form; the pointer then reads
    // null, and cleanup's delete of a null pointer does nothing.
    QPointer<TfrmHAI030> m_form;
};

void TestTfrmHAI030::initTestCase()
{
    // Message boxes the form raises are read back later through MessageSeam::lastMessage() and
    // shown(); capture stops in cleanupTestCase.
    MessageSeam::script();
    // This screen's cashier; these values appear as U_EMP_NO and U_IP in every mark the form
    // takes.
    EmpNo = QStringLiteral("1001");
    LocalIp = QStringLiteral("10.0.0.1");
    // This connection only creates the schema and yields its connect target, and it is closed
    // before the two lasting connections open on that target.
    db::Database setup(QStringLiteral("hai030_setup"));
    QString error;
    QVERIFY2(TestDb::openWithSchema(setup, &error), qPrintable(error));
    const db::ConnectTarget target = TestDb::targetOf(setup);
    setup.close();
    m_dm = std::make_unique<TfrmZZD000>(target);
    QVERIFY(m_dm->ok());
    // Another cashier's workstation on a connection of its own.
    m_other = std::make_unique<db::Database>(QStringLiteral("hai030_other"));
    // A separate connection, so the other cashier's marks and races go through a session that is
    // not the form's.
    m_other->setTarget(target);
    QVERIFY(m_other->open(&error));
}

void TestTfrmHAI030::cleanupTestCase()
{
    // The other cashier's connection is closed first, then the shared one, and message capture
    // stops last.
    m_other.reset();
    m_dm.reset();
    MessageSeam::stop();
}

void TestTfrmHAI030::init()
{
    // Seeded before the form exists, so every search in the test sees the kDay data.
    fixture::seedDay(dbsDB());
    // Cleared so lastMessage() and shown() hold only what this test raises.
    MessageSeam::clear();
    // Created with a raw new and kept in the QPointer; either the form's own close or cleanup ends
    // it, whichever comes first.
    m_form = new TfrmHAI030;
    m_form->show();
    // operationButtons checks isVisible(), which only holds once the window is really shown.
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    // Every search runs against kDay. searchRefusals overwrites this field when it needs a
    // business date the form refuses.
    m_form->mdtWorkDate->setText(kDay);
}

void TestTfrmHAI030::cleanup()
{
    // The picker hooks in unitLists and lockerUsedTwiceOpensPicker capture locals by reference, so
    // the hook must not outlive its test.
    CheckinDialogs::setShownHook({});
    delete m_form;
}

void TestTfrmHAI030::enterLocker(const QString &locker)
{
    m_form->edtLockerNo->setText(locker);
    // Calls the exit handler as leaving the field would. This looks up the visit and fills the
    // labels (visitLabels), and for a deposit team it runs the search at once.
    m_form->edtExit(m_form->edtLockerNo);
}

void TestTfrmHAI030::search(const QString &locker, const QString &unit, bool byLocker)
{
    enterLocker(locker);
    // The unit is set after the locker exit because that exit can force the combo; a deposit team
    // resets it to A.
    m_form->cboPayUnit->setValue(unit);
    m_form->chkArray->setChecked(byLocker);
    m_form->bbtSearch->click();
}

QStringList TestTfrmHAI030::column(int col) const
{
    QStringList out;
    // Rows are read in grid order, so comparisons check the sort order as well as the content.
    for (int r = 0; r < m_form->rgrGrid->rowCount(); ++r)
        out << m_form->rgrGrid->cell(r, col);
    return out;
}

QString TestTfrmHAI030::marks()
{
    db::Query q(dbsDB());
    // Ordered by locker and sequence so the joined string is stable; three held rows read
    // "101:1001:HAI030 102:1001:HAI030 103:1001:HAI030".
    q.setSql(QStringLiteral("SELECT LOCKER_NO, U_EMP_NO, PROGRAM_ID FROM HA090MS "
                            "ORDER BY LOCKER_NO, LOCKER_SEQ"));
    q.open();
    QStringList out;
    while (q.next())
        out << q.value(0) + u':' + q.value(1) + u':' + q.value(2);
    return out.join(u' ');
}

void TestTfrmHAI030::otherCashierMarks(const QStringList &lockers)
{
    QList<settlement::VisitKey> visits;
    // Each locker is taken with visit sequence 1, which matches the seeded visits marked here.
    for (const QString &l : lockers)
        visits.append({l, QStringLiteral("1")});
    // Runs on m_other with the second cashier's employee number and address, so the form must
    // treat these marks as held by someone else.
    settlement::callMarks(*m_other, kDay, visits, QStringLiteral("1"), kOtherEmp, kOtherIp,
                          QStringLiteral("HAI030"));
}

void TestTfrmHAI030::controls()
{
    QCOMPARE(m_form->windowTitle(), QStringLiteral("요금정산"));
    QCOMPARE(m_form->programId(), QStringLiteral("HAI030"));
    // Each name must resolve through findChild, so renaming an object breaks this check.
    for (const char *name :
         {"mdtWorkDate", "wlbYoil", "edtLockerNo", "sbtLockNo", "wlbLockerSeq", "wlbComeName",
          "wlbMemberNo", "wlbComeCourse", "wlbComeTime", "wlbEventNo", "wlbEventName", "wlbRsvNo",
          "wneRsvAmt", "cboPayUnit", "chkArray", "chk_receipt", "edt_Remaks", "bbt_RemarkSave",
          "sbtBillPrint", "rgrGrid_In", "rgrGrid_Out", "rgrGrid", "rgrCharge", "rgrIpgum",
          "bbtHubulDetailA", "bbtBillPrint", "sbtviewprint", "bbtHapsan", "bbt1aN",
          "bbtPayCancel", "bbtIpgum"})
        QVERIFY2(m_form->findChild<QWidget *>(QLatin1String(name)), name);
    // Three characters cover every locker used here, such as 101, 401 and 999.
    QCOMPARE(m_form->edtLockerNo->maxLength(), 3);
    // The three units in the order the combo lists them; the first, A (team), is selected when the
    // form opens.
    QCOMPARE(m_form->cboPayUnit->valueList(), QStringList({"A", "B", "C"}));
    QCOMPARE(m_form->cboPayUnit->currentIndex(), 0);

    // 36 columns; the prepaid group and columns 13 to 31 hidden.
    TRealGrid *g = m_form->rgrGrid;
    // Field names are checked at the first, the PayTot and the last index, because the
    // settlement::col constants and the numeric indexes in later tests depend on this layout.
    QCOMPARE(g->columnCount(), 36);
    QCOMPARE(g->fieldName(0), QStringLiteral("LOCKER_NO"));
    QCOMPARE(g->fieldName(11), QStringLiteral("PAY_TOT_AMT"));
    QCOMPARE(g->fieldName(35), QStringLiteral("DC_YN"));
    QStringList visible;
    // Only 13 of the 36 columns stay visible, and their titles must follow in this order.
    for (int c : g->visibleColumns())
        visible << g->columnTitle(c);
    QCOMPARE(visible, QStringList({"락카번호", "내장객명", "매출총액", "입장금액", "카트금액",
                                   "대여금액", "업장후불", "합계", "입금여부", "비고", "구분",
                                   "시간", "카드할인"}));
    // Column 7 opens the settled group and column 3 the prepaid group; the hidden column 22 sits
    // under the receipt group.
    QCOMPARE(g->column(7).groups, QStringList({"정산금액"}));
    QCOMPARE(g->column(3).groups, QStringList({"선불금액"}));
    QCOMPARE(g->column(22).groups, QStringList({"영수증"}));
    QVERIFY(g->isFooterVisible());
    QCOMPARE(g->footerText(0), QStringLiteral("Sum"));
}

void TestTfrmHAI030::unitLists_data()
{
    QTest::addColumn<QString>("locker");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<bool>("byLocker");
    QTest::addColumn<QStringList>("lockers");
    QTest::addColumn<QStringList>("paid");
    // lockers is the expected LOCKER_NO column in grid order, and paid is the PayYn column row by
    // row.
    QTest::newRow("team by tee time") << "102" << "A" << false
                                      << QStringList{"101", "102", "103"}
                                      << QStringList{"N", "N", "N"};
    QTest::newRow("team by locker") << "103" << "A" << true << QStringList{"101", "102", "103"}
                                    << QStringList{"N", "N", "N"};
    // Without a settled green fee 102 is left out of a payer group and a group.
    QTest::newRow("payer group by tee time") << "101" << "B" << false
                                             << QStringList{"101", "103", "100"}
                                             << QStringList{"N", "N", "N"};
    // The same payer group as the row above, ordered differently: by tee time 101 and 103 (07:00)
    // come before 100 (07:10), and by locker 100 comes first.
    QTest::newRow("payer group by locker") << "101" << "B" << true
                                           << QStringList{"100", "101", "103"}
                                           << QStringList{"N", "N", "N"};
    // Like the payer group, the group drops 102 and keeps 100 after 103 when ordered by tee time.
    QTest::newRow("group by tee time") << "103" << "C" << false << QStringList{"103", "100"}
                                       << QStringList{"N", "N"};
    QTest::newRow("group by locker") << "103" << "C" << true << QStringList{"100", "103"}
                                     << QStringList{"N", "N"};
    // Locker 301 has two visits that day, so the picker opens and the hook below chooses the
    // visit.
    QTest::newRow("visit of a locker used twice") << "301" << "A" << false
                                                  << QStringList{"301"} << QStringList{"N"};
}

void TestTfrmHAI030::unitLists()
{
    QFETCH(QString, locker);
    QFETCH(QString, unit);
    QFETCH(bool, byLocker);
    QFETCH(QStringList, lockers);
    QFETCH(QStringList, paid);
    // Only locker 301 has two visits, so only its row needs a picker handler.
    if (locker == QLatin1String("301")) {
        // The picker offers both visits; the later one is chosen.
        CheckinDialogs::setShownHook([](QDialog *dialog) {
            // The handler selects the row whose LOCKER_SEQ is 2, then presses OK.
            auto grid = dialog->findChild<TRealGrid *>();
            QVERIFY(grid);
            for (int r = 0; r < grid->rowCount(); ++r) {
                if (grid->cell(r, QStringLiteral("LOCKER_SEQ")) == QLatin1String("2"))
                    grid->setCurrentRow(r);
            }
            if (auto ok = dialog->findChild<QPushButton *>(QStringLiteral("bbtOK")))
                ok->click();
        });
    }
    search(locker, unit, byLocker);
    // The last message goes into the failure text, so a refused search says why.
    QVERIFY2(!m_form->isSearchMode(), qPrintable(MessageSeam::lastMessage()));
    QCOMPARE(column(settlement::col::LockerNo), lockers);
    QCOMPARE(column(settlement::col::PayYn), paid);
    // The rows stand for themselves until merged.
    QCOMPARE(column(settlement::col::LockerNoPlus), lockers);
}

void TestTfrmHAI030::chargeAmounts()
{
    search(QStringLiteral("101"));
    // Unit A with locker 101 lists the whole team, ordered by tee time.
    QCOMPARE(column(0), QStringList({"101", "102", "103"}));
    auto row = [&](int r, const QList<int> &cols) {
        QStringList out;
        for (int c : cols)
            out << m_form->rgrGrid->cell(r, c);
        return out.join(u'|');
    };
    // sale total, prepaid entry cart rental total, settled entry cart rental post-paid total
    const QList<int> amounts{2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    // Row 101: 155000+25000+10000+30000 = 220000 settled, with nothing prepaid, so the sale total
    // is also 220000.
    QCOMPARE(row(0, amounts), QStringLiteral("220000|0|0|0|0|155000|25000|10000|30000|220000"));
    // A side without green fee shows no entry fee although the gate sold to the visit.
    QCOMPARE(row(1, amounts), QStringLiteral("207000|153000|0|0|153000|0|25000|0|29000|54000"));
    // Row 103: 150000+0-3000+0 = 147000 settled, which is also the sale total.
    QCOMPARE(row(2, amounts), QStringLiteral("147000|0|0|0|0|150000|0|-3000|0|147000"));
    // Post-paid parts: lounge, shade houses, the rest; golf shop.
    const QList<int> outlets{16, 17, 18, 19, 20, 31};
    // The post-paid amount in column 10 is the sum of these columns: 30000 for 101 and
    // 8000+1000+20000 = 29000 for 102.
    QCOMPARE(row(0, outlets), QStringLiteral("30000|0|0|0|0|0"));
    QCOMPARE(row(1, outlets), QStringLiteral("0|8000|0|0|1000|20000"));
    // Green-fee taxes of the settled side (none for 102), other golf sales, gate entry.
    const QList<int> taxes{21, 22, 23, 24, 25, 26, 27, 28, 29};
    QCOMPARE(row(0, taxes), QStringLiteral("1|100000|10000|21120|6330|6330|2000|5000|0"));
    // Row 102 carries only the gate entry amount here, in column 29.
    QCOMPARE(row(1, taxes), QStringLiteral("0|0|0|0|0|0|0|0|3000"));
    // Bill number, remarks of the bill row, course, time, card discount.
    const QList<int> rest{13, 14, 15, 32, 33, 34, 35};
    QCOMPARE(row(0, rest), QStringLiteral("1|M101| ||IC|0700|"));
    // Row 103 has a visible remark and a Y in the card discount column, unlike row 101.
    QCOMPARE(row(2, rest), QStringLiteral("1|M103|3|메모|IC|0700|Y"));
}

void TestTfrmHAI030::footersAndBlocks()
{
    // Unit B with locker 101 gives the payer group 101, 103 and 100.
    search(QStringLiteral("101"), QStringLiteral("B"));
    TRealGrid *g = m_form->rgrGrid;
    QCOMPARE(column(0), QStringList({"101", "103", "100"}));
    // The footer adds the PayTot column over all rows: 220000+147000+140000 = 507000.
    QCOMPARE(g->footerAmount(settlement::col::PayTot).value_or(-1),
             qint64(220000 + 147000 + 140000));
    // Column 7 sums to 155000+150000+140000 = 445000.
    QCOMPARE(g->footerAmount(7).value_or(-1), qint64(155000 + 150000 + 140000));
    QCOMPARE(g->footerText(0), QStringLiteral("Sum"));
    // IN 07:00 is block 1, IN 07:10 block 2 (tinted).
    auto background = [g](int r) {
        return g->gridModel()
            ->data(g->gridModel()->index(r, 1), Qt::BackgroundRole)
            .value<QColor>();
    };
    // Rows 101 and 103 sit in the first block untinted; only 100, in the next block, gets the
    // tint.
    QVERIFY(background(0) != QColor(0xFF, 0xFB, 0xF0));
    QVERIFY(background(1) != QColor(0xFF, 0xFB, 0xF0));
    QCOMPARE(background(2), QColor(0xFF, 0xFB, 0xF0));
}

void TestTfrmHAI030::headCount()
{
    search(QStringLiteral("101"));
    TRealGrid *g = m_form->rgrCharge;
    QStringList rows;
    // Column 0 is the label of the member kind and column 2 its head count.
    for (int r = 0; r < g->rowCount(); ++r)
        rows << g->cell(r, 0) + u'|' + g->cell(r, 2);
    // Every visit of the team counts, 104 without charges too.
    QCOMPARE(rows, QStringList({"정회원|2", "부회원|2"}));
    // The team of 101 has no deposit, so the deposit grid stays empty.
    QCOMPARE(m_form->rgrIpgum->rowCount(), 0);
}

void TestTfrmHAI030::visitLabels()
{
    // Only leaves the locker field without searching; the labels fill while the form stays in
    // search mode.
    enterLocker(QStringLiteral("101"));
    QCOMPARE(m_form->wlbLockerSeq->text(), QStringLiteral("1"));
    QCOMPARE(m_form->wlbComeName->text(), QStringLiteral("김하나"));
    QCOMPARE(m_form->wlbMemberNo->text(), QStringLiteral("M101"));
    QCOMPARE(m_form->wlbComeTime->text(), QStringLiteral("07:00"));
    QCOMPARE(m_form->wlbRsvNo->text(), QStringLiteral("R1"));
    QCOMPARE(m_form->edt_Remaks->text(), QStringLiteral("일번 비고"));
    QVERIFY(m_form->cboPayUnit->isEnabled());
    QVERIFY(m_form->isSearchMode());
    // A change of the locker number forgets the visit.
    m_form->edtLockerNo->setText(QStringLiteral("10"));
    for (QLabel *l : {m_form->wlbLockerSeq, m_form->wlbComeName, m_form->wlbMemberNo,
                      m_form->wlbComeTime, m_form->wlbRsvNo})
        QCOMPARE(l->text(), QString());
    QCOMPARE(m_form->wneRsvAmt->value(), qint64(0));
}

void TestTfrmHAI030::depositSearchesTeamAtOnce()
{
    // Set to C first to show that leaving the locker field forces A for a deposit team.
    m_form->cboPayUnit->setValue(QStringLiteral("C"));
    enterLocker(QStringLiteral("401"));
    // The team's deposit shows, and the form is already out of search mode with the list built,
    // with no Search click.
    QCOMPARE(m_form->wneRsvAmt->value(), qint64(50000));
    QCOMPARE(m_form->cboPayUnit->value(), QStringLiteral("A"));
    QVERIFY(!m_form->cboPayUnit->isEnabled());
    QVERIFY(!m_form->isSearchMode());
    QCOMPARE(column(0), QStringList({"401"}));
    QCOMPARE(MessageSeam::lastMessage(),
             QStringLiteral("예약금이 존재한 팀입니다. 합산작업후 입금처리 하십시요"));
    // Cancel keeps the unit fixed until the next locker without deposit.
    m_form->bbtCancel->click();
    QVERIFY(!m_form->cboPayUnit->isEnabled());
    enterLocker(QStringLiteral("101"));
    QVERIFY(m_form->cboPayUnit->isEnabled());
}

void TestTfrmHAI030::lockerUsedTwiceOpensPicker()
{
    QString shown;
    // The hook only records the dialog's object name and presses nothing, so the picker ends
    // without a choice.
    CheckinDialogs::setShownHook([&](QDialog *dialog) { shown = dialog->objectName(); });
    enterLocker(QStringLiteral("301"));
    QCOMPARE(shown, QStringLiteral("frmHZH060"));
    // Cancelled: no visit, back to the locker field.
    QCOMPARE(m_form->wlbLockerSeq->text(), QString());
    QVERIFY(m_form->isSearchMode());
}

void TestTfrmHAI030::paidReservationShowsStoredBill()
{
    // Searched with unit A, yet the stored bill of 501 is shown in its own unit B.
    search(QStringLiteral("501"), QStringLiteral("A"));
    QVERIFY(!m_form->isSearchMode());
    // The bill of 501 whatever unit was chosen; the combo shows the bill's unit.
    QCOMPARE(m_form->cboPayUnit->value(), QStringLiteral("B"));
    QCOMPARE(column(0), QStringList({"501", "502"}));
    QCOMPARE(column(settlement::col::PayYn), QStringList({"Y", "N"}));
    QCOMPARE(column(settlement::col::PayNo), QStringList({"7", "7"}));
    // The paid bill row lists both lockers it covers, while 502 still stands only for itself and
    // shows 0 in PayTot.
    QCOMPARE(column(settlement::col::LockerNoPlus), QStringList({"501,502", "502"}));
    QCOMPARE(column(settlement::col::PayTot), QStringList({"180000", "0"}));
    // Marks are taken for both rows of the stored bill, the paid one included.
    QCOMPARE(marks(), QStringLiteral("501:1001:HAI030 502:1001:HAI030"));
}

void TestTfrmHAI030::searchRefusals_data()
{
    QTest::addColumn<QString>("locker");
    QTest::addColumn<QString>("otherHolds");   // a locker another cashier marks first
    QTest::addColumn<bool>("closeDay");
    QTest::addColumn<QString>("message");
    // The other cashier holds the very visit being searched.
    QTest::newRow("visit settled elsewhere") << "101" << "101" << false
                                             << "101번 락카가 현재 정산중입니다.\r확인하시기 바랍니다.";
    // The locker is valid; the business date is replaced after the locker exit so that only Search
    // meets a date it refuses.
    QTest::newRow("no business date") << "101" << "" << false
                                      << "영업일자을(를) 정확히 입력하십시오.";
    // No visit with this locker exists on kDay.
    QTest::newRow("no such visit") << "999" << "" << false << "락카번호을(를) 정확히 입력하십시오.";
    // A close row for kDay makes the day read as closed.
    QTest::newRow("closed day") << "101" << "" << true
                                << "선택하신 영업일자는 마감이 완료되었습니다";
}

void TestTfrmHAI030::searchRefusals()
{
    QFETCH(QString, locker);
    QFETCH(QString, otherHolds);
    QFETCH(bool, closeDay);
    QFETCH(QString, message);
    if (!otherHolds.isEmpty())
        otherCashierMarks({otherHolds});
    // Written straight into HC010MS with CLOSE_YN 'Y' for kDay.
    if (closeDay)
        dbsDB().exec(QStringLiteral("INSERT INTO HC010MS (SALE_DATE, CLOSE_YN) VALUES (:D, 'Y')"),
                     {{QStringLiteral("D"), kDay}});
    // Taken after the other cashier's marks, so the final check proves that the refused search
    // added none.
    const QString before = marks();
    enterLocker(locker);
    // Only the business date row begins its message with the business date label.
    if (message.startsWith(QStringLiteral("영업일자")))
        m_form->mdtWorkDate->setText(QStringLiteral("20261332"));
    m_form->bbtSearch->click();
    QCOMPARE(MessageSeam::lastMessage(), message);
    // Each refusal leaves the form in search mode with an empty list.
    QVERIFY(m_form->isSearchMode());
    QCOMPARE(m_form->rgrGrid->rowCount(), 0);
    QCOMPARE(marks(), before);
}

void TestTfrmHAI030::payerGroupFallsBackToTeam_data()
{
    QTest::addColumn<QString>("locker");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("otherHolds");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("lockers");
    // 502's payer group includes the paid 501, so the form reports it and lists the team of 501
    // and 502 instead.
    QTest::newRow("payer group partly paid") << "502" << "B" << ""
                                             << "501번 팀이 현재 정산되어 있습니다. \r확인하시기 바랍니다."
                                             << QStringList{"501", "502"};
    // Unit B would include 100, which the other cashier holds, so the form falls back to the team
    // of 101, which does not include 100.
    QTest::newRow("payer group busy elsewhere")
        << "101" << "B" << "100" << "이미 팀 정산중에 있습니다. \r확인하시고 정산하시기 바랍니다."
        << QStringList{"101", "102", "103"};
    // The group of 103 also takes in 100, so it falls back the same way to the team of 101.
    QTest::newRow("group of a busy payer group")
        << "103" << "C" << "100" << "이미 팀 정산중에 있습니다. \r확인하시고 정산하시기 바랍니다."
        << QStringList{"101", "102", "103"};
}

void TestTfrmHAI030::payerGroupFallsBackToTeam()
{
    QFETCH(QString, locker);
    QFETCH(QString, unit);
    QFETCH(QString, otherHolds);
    QFETCH(QString, message);
    QFETCH(QStringList, lockers);
    if (!otherHolds.isEmpty())
        otherCashierMarks({otherHolds});
    search(locker, unit);
    // The first message must be of kind "error", although the form then leaves search mode with
    // the team list.
    QVERIFY(!MessageSeam::shown().isEmpty());
    QCOMPARE(MessageSeam::shown().first().kind, QStringLiteral("error"));
    QCOMPARE(MessageSeam::shown().first().message, message);
    QVERIFY(!m_form->isSearchMode());
    QCOMPARE(column(0), lockers);
}

void TestTfrmHAI030::marksTakenForEveryRow()
{
    search(QStringLiteral("101"), QStringLiteral("B"));
    QCOMPARE(marks(), QStringLiteral("100:1001:HAI030 101:1001:HAI030 103:1001:HAI030"));
    // MIN and MAX of U_IP joined must equal this screen's address twice, which holds only if every
    // mark carries the same address.
    QCOMPARE(dbsDB().scalar(QStringLiteral("SELECT MIN(U_IP) || MAX(U_IP) FROM HA090MS")),
             QStringLiteral("10.0.0.110.0.0.1"));
    // One marked visit for each of the three rows.
    QCOMPARE(m_form->markedVisits().size(), 3);
}

void TestTfrmHAI030::registrationRefusedAsAWhole()
{
    // Another cashier holds one row of the unit, not the searched visit.
    otherCashierMarks({QStringLiteral("103")});
    // Unit A takes the team of 101, whose rows include 103.
    search(QStringLiteral("101"));
    QCOMPARE(MessageSeam::lastMessage(),
             QStringLiteral("자료를 저장하지 못했습니다.\r\r에러내용:\r103번 락카가 현재 정산중입니다."));
    // Nothing shown that this cashier does not hold, nothing held, back to search mode.
    QCOMPARE(m_form->rgrGrid->rowCount(), 0);
    QCOMPARE(m_form->rgrCharge->rowCount(), 0);
    QVERIFY(m_form->isSearchMode());
    QVERIFY(m_form->bbtSearch->isEnabled());
    // Only the other cashier's mark is left; none of this screen's rows stay held.
    QCOMPARE(marks(), QStringLiteral("103:2002:HAI030"));
}

void TestTfrmHAI030::marksReleased_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("cancel") << "cancel";
    QTest::newRow("close button") << "close";
    QTest::newRow("tab closed") << "tab";
}

void TestTfrmHAI030::marksReleased()
{
    QFETCH(QString, how);
    // 104 belongs to the team of 101 but has no grid row, so the other cashier's mark on it does
    // not block the search; it is the mark that must survive the release.
    otherCashierMarks({QStringLiteral("104")});
    search(QStringLiteral("101"));
    QCOMPARE(marks(), QStringLiteral("101:1001:HAI030 102:1001:HAI030 103:1001:HAI030 "
                                     "104:2002:HAI030"));
    if (how == QLatin1String("cancel")) {
        m_form->bbtCancel->click();
        // Cancel keeps the form open, back in search mode with the list emptied.
        QVERIFY(m_form->isSearchMode());
        QCOMPARE(m_form->rgrGrid->rowCount(), 0);
    } else if (how == QLatin1String("close")) {
        m_form->bbtClose->click();
    } else {
        // What the main window's tab close button does.
        m_form->close();
    }
    // Only this cashier's marks go.
    QCOMPARE(marks(), QStringLiteral("104:2002:HAI030"));
    // QTRY_VERIFY keeps processing events until the pointer clears, which also catches a deletion
    // queued for the event loop.
    if (how != QLatin1String("cancel"))
        QTRY_VERIFY(m_form.isNull());
}

void TestTfrmHAI030::teeTimeLists()
{
    search(QStringLiteral("101"));
    TRealGrid *in = m_form->rgrGrid_In;
    QStringList rows;
    // Only visible columns are joined, so hidden fields of the tee-time grid do not change the
    // expected strings.
    for (int r = 0; r < in->rowCount(); ++r) {
        QStringList cells;
        for (int c : in->visibleColumns())
            cells << in->cell(r, c);
        rows << cells.join(u'|');
    }
    // Each row shows a course, a time, the first visitor's name and up to four lockers, with empty
    // cells where a block has fewer.
    QCOMPARE(rows, QStringList({"IN|07:00|김하나|101|102|103|104", "IN|07:10|정백|100|||",
                                "IN|07:20|예약금|401|||", "IN|07:30|오일|501|502||"}));
    QCOMPARE(m_form->rgrGrid_Out->rowCount(), 1);
    // The locker whose bill row is paid in blue; an unpaid or missing bill row not.
    auto bg = [in](int r, const char *field) {
        const int c = in->columnIndex(QLatin1String(field));
        return in->gridModel()->data(in->gridModel()->index(r, c), Qt::BackgroundRole)
            .value<QColor>();
    };
    // Row 3 is the block of 501 and 502: 501's bill row is paid, 502's is not, and row 0's third
    // slot, 103, has an unpaid row.
    QCOMPARE(bg(3, "LOCKER_NO1"), QColor(0, 0, 255));
    QVERIFY(bg(3, "LOCKER_NO2") != QColor(0, 0, 255));
    QVERIFY(bg(0, "LOCKER_NO3") != QColor(0, 0, 255));
}

void TestTfrmHAI030::operationButtons()
{
    search(QStringLiteral("101"));
    QVERIFY(!m_form->isSearchMode());
    // After a normal search every settlement operation is on screen and usable.
    for (QPushButton *b : {m_form->bbtHapsan, m_form->bbt1aN, m_form->bbtPayCancel,
                           m_form->bbtIpgum, m_form->bbtBillPrint, m_form->bbt_RemarkSave,
                           m_form->bbtCash}) {
        QVERIFY2(b->isVisible(), qPrintable(b->objectName()));
        QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
    }
    // A deposit team is merged before it is paid: no 1/N.
    m_form->bbtCancel->click();
    search(QStringLiteral("401"));
    QVERIFY(!m_form->isSearchMode());
    // The deposit team can be merged and printed, but 1/N stays disabled.
    QVERIFY(m_form->bbtHapsan->isEnabled());
    QVERIFY(!m_form->bbt1aN->isEnabled());
    QVERIFY(m_form->sbtviewprint->isEnabled());
    QVERIFY(m_form->bbtHubulDetailA->isEnabled());
    QVERIFY(m_form->sbtBillPrint->isEnabled());
}

// This screen and another cashier's workstation (a connection of its own) take the team of 101
// at the same moment: one of them holds every mark, the other is told and holds none.
void TestTfrmHAI030::twoCashiersSearchAtOnce()
{
    const db::ConnectTarget target = TestDb::targetOf(dbsDB());
    const QList<settlement::VisitKey> unit{{QStringLiteral("101"), QStringLiteral("1")},
                                           {QStringLiteral("102"), QStringLiteral("1")},
                                           {QStringLiteral("103"), QStringLiteral("1")}};
    // Each round reruns the race from empty marks; the round count comes from race::rounds().
    const int rounds = race::rounds();
    int screenWon = 0;
    for (int r = 0; r < rounds; ++r) {
        // Marks left by the previous round's winner are wiped so both sides start equal.
        dbsDB().exec(QStringLiteral("DELETE FROM HA090MS"));
        MessageSeam::clear();
        enterLocker(QStringLiteral("101"));
        m_form->cboPayUnit->setValue(QStringLiteral("A"));
        // The desk thread signals ready, then waits for go, so its call and the Search click start
        // together.
        QSemaphore ready, go;
        // The desk returns the database error text as its refusal, or an empty string when it got
        // every mark.
        race::Desk other(target, 9, ready, go, [&](db::Database &db) {
            try {
                settlement::callMarks(db, kDay, unit, QStringLiteral("1"), kOtherEmp, kOtherIp,
                                      QStringLiteral("HAI030"));
            } catch (const db::DbError &e) {
                return e.text();
            }
            return QString();
        }, db::CallContext{kOtherEmp, kOtherIp, QStringLiteral("HAI030")});
        other.start();
        ready.acquire();
        go.release();
        m_form->bbtSearch->click();
        // Waits up to 60 seconds for the desk to finish; failure holds errors other than a
        // refusal.
        QVERIFY(other.wait(60000));
        QVERIFY2(other.failure.isEmpty(), qPrintable(other.failure));
        const bool screenHolds = !m_form->isSearchMode();
        // Exactly one side holds the unit: the screen holds it precisely when the desk was
        // refused.
        QVERIFY2(screenHolds != other.refusal.isEmpty(),
                 qPrintable(QStringLiteral("round %1: '%2' / '%3'")
                                .arg(r)
                                .arg(MessageSeam::lastMessage(), other.refusal)));
        if (screenHolds) {
            ++screenWon;
            QVERIFY2(other.refusal.contains(QStringLiteral("번 락카가 현재 정산중입니다.")),
                     qPrintable(other.refusal));
            QCOMPARE(marks(), QStringLiteral("101:1001:HAI030 102:1001:HAI030 103:1001:HAI030"));
            QCOMPARE(m_form->rgrGrid->rowCount(), 3);
            // Releasing the marks keeps this screen's cancel path exercised in the rounds it wins.
            m_form->bbtCancel->click();
        } else {
            QVERIFY2(MessageSeam::lastMessage().contains(QStringLiteral("번 락카가 현재 정산중입니다.")),
                     qPrintable(MessageSeam::lastMessage()));
            // When the desk wins, all three marks are the other cashier's, and the screen shows
            // and holds nothing.
            QCOMPARE(marks(), QStringLiteral("101:2002:HAI030 102:2002:HAI030 103:2002:HAI030"));
            QCOMPARE(m_form->rgrGrid->rowCount(), 0);
            QVERIFY(m_form->markedVisits().isEmpty());
        }
    }
    // Only logged; no minimum number of wins is required, so either winner passes.
    qInfo("the screen won %d of %d rounds", screenWon, rounds);
}

QTEST_MAIN(TestTfrmHAI030)
#include "tst_tfrmhai030.moc"
