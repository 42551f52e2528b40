/*
 * Tests the rental dialog TfrmHZH030 against a seeded database for one visit: locker 102, sequence
 * 1, on 20250611. init rebuilds that visit with only its green-fee row before each test. Starting
 * rentals are written directly through the stored procedure, and ticks are set in the grid cells.
 * Each test reads the outcome both from the dialog and from HA020MS through rentals(). Menu codes
 * key the grid, so row() maps a code to its row before any cell is read or set. EmpNo and LocalIp
 * are set once, and every rental row written is expected to carry them.
 */
#include "core/Globals.h"
#include "framework/grid/RealGrid.h"
#include "frontdesk/TfrmHZH030.h"
#include "server/FeeDemo.h"
#include "server/FeePosting.h"
#include "shell/MessageBoxes.h"
#include "shell/TfrmZZD000.h"
#include "support/TestDb.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

// The rental dialog: its controls, the rental menu with the visit's rentals ticked, the
// confirmation that replaces the visit's rentals by the ticked menus (none ticked removes them
// all), a refusal that rolls back and keeps the dialog open with its ticks, and Cancel.

namespace {

const QString kDate = QStringLiteral("20250611");
// The three front-desk rental menus, listed in the code order that the grid and rentals() both
// use.
const QString kClubs = QStringLiteral("2001230001");
const QString kShoes = QStringLiteral("2001230002");
const QString kUmbrella = QStringLiteral("2001230003");

void seedMenus(db::Database &db)
{
    const QString menu = QStringLiteral(
        "INSERT INTO JB010MS (UPJANG_CODE, MENU_CODE, MENU_GUBUN_CODE, MENU_NAME, UNIT_AMT) "
        "VALUES (:UPJANG, :CODE, :KIND, :NAME, :AMT)");
    // Inserted out of code order and mixed with other kinds and another UPJANG_CODE. controls()
    // then checks that the grid keeps only the kind-23 rows of 2001, sorted by code: three of the
    // six rows.
    const struct { const char *upjang, *code, *kind, *name, *amt; } menus[] = {
        {"2001", "2001211001", "21", "그린피", "190000"},
        {"2001", "2001230003", "23", "우산 대여", "3000"},
        {"2001", "2001230001", "23", "골프채 대여", "30000"},
        {"2001", "2001230002", "23", "골프화 대여", "10000"},
        {"2001", "2001210001", "20", "카드할인", "8000"},
        {"2002", "2002230001", "23", "라운지 대여", "5000"},
    };
    for (const auto &m : menus) {
        db.exec(menu, {{"UPJANG", m.upjang}, {"CODE", m.code}, {"KIND", m.kind},
                       {"NAME", QString::fromUtf8(m.name)}, {"AMT", m.amt}});
    }
}

} // namespace

class TestTfrmHZH030 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void controls();
    void ticksWhatTheVisitRents();
    void confirmReplacesRentals_data();
    void confirmReplacesRentals();
    void spaceTicksARow();
    void refusalKeepsDialogOpen();
    void cancelWritesNothing();

private:
    void open();
    void rentViaProc(const QString &menu);
    void tick(const QString &menu, bool on);
    QStringList rentals();
    int row(const QString &menu) const;

    // Created by each test through open() rather than in init, so a test can add rentals first;
    // deleted in cleanup.
    std::unique_ptr<TfrmZZD000> m_dm;
    TfrmHZH030 *m_form = nullptr;
};

void TestTfrmHZH030::initTestCase()
{
    MessageSeam::script();
    db::Database setup(QStringLiteral("hzh030_setup"));
    QString error;
    QVERIFY2(TestDb::openWithSchema(setup, &error), qPrintable(error));
    server::seedFeeDemo(setup, QDate(2025, 6, 11));
    seedMenus(setup);
    const db::ConnectTarget target = TestDb::targetOf(setup);
    setup.close();
    m_dm = std::make_unique<TfrmZZD000>(target);
    QVERIFY(m_dm->ok());
    // Globals used when rentals are written. confirmReplacesRentals expects them back as U_EMP_NO
    // and U_IP.
    EmpNo = QStringLiteral("1001");
    LocalIp = QStringLiteral("10.0.0.9");
}

void TestTfrmHZH030::cleanupTestCase()
{
    m_dm.reset();
    MessageSeam::stop();
}

void TestTfrmHZH030::init()
{
    MessageSeam::clear();
    db::Database &db = dbsDB();
    // Detail rows are cleared before the visit rows, and the visit is rebuilt unpaid (PAY_YN 'N'),
    // so every test starts with one visit and no rentals.
    db.exec(QStringLiteral("DELETE FROM HA020MS"));
    db.exec(QStringLiteral("DELETE FROM HA010MS"));
    db.exec(QStringLiteral(
        "INSERT INTO HA010MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, COME_COURSE, COME_TIME, "
        "COME_SEQ, COME_NAME, CHARGE_GUBUN, ROUND_GUBUN, GUEST_TYPE, PAY_YN) VALUES "
        "('20250611', '102', 1, 'IC', '0800', 1, '손님', '99', 'A2', '100', 'N')"));
    // Adds the green-fee row, which must survive every rental change.
    server::postVisitGreenFee(db, {kDate, QStringLiteral("102"), 1}, {});
}

void TestTfrmHZH030::cleanup()
{
    delete m_form;
    m_form = nullptr;
}

void TestTfrmHZH030::open()
{
    m_form = new TfrmHZH030;
    // All visit fields are assigned before show(). controls() reads the locker number and name
    // back from the labels.
    m_form->saleDate = kDate;
    m_form->lockerNo = QStringLiteral("102");
    m_form->lockerSeq = QStringLiteral("1");
    m_form->comeCourse = QStringLiteral("IC");
    m_form->comeTime = QStringLiteral("0800");
    m_form->guestType = QStringLiteral("100");
    m_form->memberNo = QString();
    m_form->comeName = QStringLiteral("손님");
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
}

void TestTfrmHZH030::rentViaProc(const QString &menu)
{
    // Writes a rental straight through PR_HAI010_05 with AEDITSTATUS 2, without the dialog, so a
    // test can begin with rentals already present.
    db::StoredProc proc(dbsDB());
    proc.setName(QStringLiteral("PR_HAI010_05"));
    proc.setParam("ASALE_DATE", kDate);
    proc.setParam("ALOCKER_NO", "102");
    proc.setParam("ALOCKER_SEQ", "1");
    proc.setParam("AMENU_CODE", menu);
    proc.setParam("AEDITSTATUS", "2");
    proc.exec();
}

int TestTfrmHZH030::row(const QString &menu) const
{
    // Searches the rows in order by menu code and returns -1 when the code is not in the grid.
    for (int r = 0; r < m_form->rgrGrid->rowCount(); ++r) {
        if (m_form->rgrGrid->cell(r, "MENU_CODE") == menu)
            return r;
    }
    return -1;
}

void TestTfrmHZH030::tick(const QString &menu, bool on)
{
    const int r = row(menu);
    // An unknown code fails here, with the code in the message.
    QVERIFY2(r >= 0, qPrintable(menu));
    // Sets the check cell's stored value, Y or N, directly, with no key or mouse events.
    // spaceTicksARow covers the keyboard.
    m_form->rgrGrid->setCell(r, "RENT_YN", on ? QStringLiteral("Y") : QStringLiteral("N"));
}

// The visit's rental rows as "code amount".
QStringList TestTfrmHZH030::rentals()
{
    db::Query q(dbsDB());
    // Reads only the visit's rental rows (MENU_GUBUN 23), ordered by code, so the expected lists
    // follow code order.
    q.setSql(QStringLiteral("SELECT MENU_CODE, SALE_AMT, NET_AMT, VAT_AMT FROM HA020MS "
                            "WHERE LOCKER_NO = '102' AND MENU_GUBUN = '23' ORDER BY MENU_CODE"));
    q.open();
    QStringList out;
    while (q.next()) {
        // Every row carries its tax parts, adding up to the amount.
        const qint64 sum = q.value(2).toLongLong() + q.value(3).toLongLong();
        // If a row's NET_AMT and VAT_AMT do not add up to SALE_AMT, or its VAT is zero or less, an
        // extra line is added so the comparison fails and names that menu.
        if (sum != q.value(1).toLongLong() || q.value(3).toLongLong() <= 0)
            out << QStringLiteral("bad tax parts of ") + q.value(0);
        out << q.value(0) + u' ' + q.value(1);
    }
    return out;
}

void TestTfrmHZH030::controls()
{
    open();
    QCOMPARE(m_form->windowTitle(), QStringLiteral("물품대여"));
    QCOMPARE(m_form->programId(), QStringLiteral("HZH030"));
    auto ok = m_form->findChild<QPushButton *>(QStringLiteral("bbtOK"));
    QVERIFY(ok);
    QCOMPARE(ok->text(), QStringLiteral("대여(F10)"));
    QCOMPARE(m_form->findChild<QPushButton *>(QStringLiteral("bbtClose"))->text(),
             QStringLiteral("종료(F12)"));
    QCOMPARE(m_form->findChild<QLabel *>(QStringLiteral("wlbLockerNo"))->text(),
             QStringLiteral("102"));
    QCOMPARE(m_form->findChild<QLabel *>(QStringLiteral("wlbComeName"))->text(),
             QStringLiteral("손님"));
    auto grid = m_form->findChild<TRealGrid *>(QStringLiteral("rgrGrid"));
    QVERIFY(grid);
    // Four columns, of which only the fourth, the check column, is editable.
    QCOMPARE(grid->columnCount(), 4);
    const QStringList titles{"대여메뉴코드", "대여메뉴명", "단가", "대여여부"};
    for (int c = 0; c < 4; ++c)
        QCOMPARE(grid->columnTitle(c), titles.at(c));
    QCOMPARE(grid->column(3).kind, TRealColumn::Check);
    QVERIFY(!grid->column(3).readOnly);
    QVERIFY(grid->column(0).readOnly && grid->column(1).readOnly && grid->column(2).readOnly);
    // The front desk's rental menus only, by code, with the price grouped by thousands.
    QCOMPARE(grid->rowCount(), 3);
    QCOMPARE(grid->cell(0, 0), kClubs);
    QCOMPARE(grid->cell(1, 0), kShoes);
    QCOMPARE(grid->cell(2, 0), kUmbrella);
    QCOMPARE(grid->cell(0, 1), QStringLiteral("골프채 대여"));
    // The cell holds the raw amount, while displayText shows it grouped: 30000 as 30,000.
    QCOMPARE(grid->displayText(0, 2), QStringLiteral("30,000"));
    QCOMPARE(grid->displayText(2, 2), QStringLiteral("3,000"));
    // There are no rentals yet, so no row is ticked.
    QCOMPARE(m_form->checkedMenus(), QStringList());
}

void TestTfrmHZH030::ticksWhatTheVisitRents()
{
    rentViaProc(kShoes);
    rentViaProc(kUmbrella);
    open();
    // Rentals already on the visit open ticked; the others start as N.
    QCOMPARE(m_form->rgrGrid->cell(row(kClubs), "RENT_YN"), QStringLiteral("N"));
    QCOMPARE(m_form->rgrGrid->cell(row(kShoes), "RENT_YN"), QStringLiteral("Y"));
    QCOMPARE(m_form->rgrGrid->cell(row(kUmbrella), "RENT_YN"), QStringLiteral("Y"));
    // checkedMenus lists the ticked codes in grid order.
    QCOMPARE(m_form->checkedMenus(), (QStringList{kShoes, kUmbrella}));
}

void TestTfrmHZH030::confirmReplacesRentals_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("untick");
    QTest::addColumn<QStringList>("tickOn");
    QTest::addColumn<QStringList>("expected");
    // Each row gives the rentals made before opening, the codes to untick, the codes to tick, and
    // the rental rows expected after OK, as code and unit price.
    QTest::newRow("none ticked removes every rental")
        << QStringList{kClubs, kShoes, kUmbrella} << QStringList{kClubs, kShoes, kUmbrella}
        << QStringList{} << QStringList{};
    QTest::newRow("first rentals")
        << QStringList{} << QStringList{} << QStringList{kClubs, kUmbrella}
        << QStringList{kClubs + " 30000", kUmbrella + " 3000"};
    // Shoes swapped for clubs: the old row is removed, and the new one carries the 30000 unit
    // price.
    QTest::newRow("one swapped for another")
        << QStringList{kShoes} << QStringList{kShoes} << QStringList{kClubs}
        << QStringList{kClubs + " 30000"};
    // Untouched ticks leave the shoes row as it was, with its 10000 amount.
    QTest::newRow("kept as they were")
        << QStringList{kShoes} << QStringList{} << QStringList{}
        << QStringList{kShoes + " 10000"};
    QTest::newRow("nothing at all") << QStringList{} << QStringList{} << QStringList{}
                                    << QStringList{};
}

void TestTfrmHZH030::confirmReplacesRentals()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, untick);
    QFETCH(QStringList, tickOn);
    QFETCH(QStringList, expected);
    for (const QString &menu : before)
        rentViaProc(menu);
    // Adds a card-discount row next to the green fee, so the count below covers both non-rental
    // rows.
    QVERIFY(server::applyCardDiscount(dbsDB(), {kDate, QStringLiteral("102"), 1}, {}));
    open();
    for (const QString &menu : untick)
        tick(menu, false);
    for (const QString &menu : tickOn)
        tick(menu, true);
    QTest::mouseClick(m_form->bbtOK, Qt::LeftButton);
    QCOMPARE(MessageSeam::shown().size(), 0);
    QCOMPARE(m_form->result(), int(QDialog::Accepted));
    // OK accepts and hides the dialog without raising any message.
    QVERIFY(!m_form->isVisible());
    QCOMPARE(rentals(), expected);
    // No transaction is left open after the write.
    QVERIFY(!dbsDB().inTransaction());
    // The card discount and the green fee are not rentals and stay.
    QCOMPARE(dbsDB().scalar("SELECT COUNT(*) FROM HA020MS WHERE MENU_GUBUN IN ('20', '21')"),
             QStringLiteral("2"));
    // Who rented is recorded.
    if (!expected.isEmpty()) {
        // Checked only when rental rows should remain.
        QCOMPARE(dbsDB().scalar("SELECT MIN(U_EMP_NO) || '/' || MIN(U_IP) FROM HA020MS "
                                "WHERE MENU_GUBUN = '23'"),
                 QStringLiteral("1001/10.0.0.9"));
    }
}

void TestTfrmHZH030::spaceTicksARow()
{
    open();
    // The window is made active first so the key events below reach the grid.
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form));
    TRealGrid *grid = m_form->rgrGrid;
    grid->setFocus();
    // Moves the current cell to the check column of the shoes row before Space is pressed.
    grid->setCurrentCell(row(kShoes), grid->columnIndex("RENT_YN"));
    QTest::keyClick(grid, Qt::Key_Space);
    QCOMPARE(grid->cell(row(kShoes), "RENT_YN"), QStringLiteral("Y"));
    // F10 is sent to the dialog rather than to the button and confirms like OK. QTRY_VERIFY polls
    // until the dialog hides.
    QTest::keyClick(m_form, Qt::Key_F10);
    QTRY_VERIFY(!m_form->isVisible());
    QCOMPARE(rentals(), QStringList{kShoes + " 10000"});
}

void TestTfrmHZH030::refusalKeepsDialogOpen()
{
    rentViaProc(kShoes);
    open();
    tick(kShoes, false);
    tick(kClubs, true);
    // Meanwhile the visit is settled at another desk: the rental is refused.
    dbsDB().exec(QStringLiteral("UPDATE HA010MS SET PAY_YN = 'Y' WHERE LOCKER_NO = '102'"));
    QTest::mouseClick(m_form->bbtOK, Qt::LeftButton);
    QCOMPARE(MessageSeam::shown().size(), 1);
    QCOMPARE(MessageSeam::shown().first().kind, QStringLiteral("error"));
    // The error text carries the refusal together with the date and the locker and sequence.
    QCOMPARE(MessageSeam::lastMessage(),
             QStringLiteral("자료를 저장하지 못했습니다.\r\r에러내용:\r정산이 끝난 내장객에게는 "
                            "물품을 대여할 수 없습니다. (20250611 락카 102-1)"));
    // On a refusal, the dialog stays shown with a single error box.
    QVERIFY(m_form->isVisible());
    // The dialog has been neither accepted nor rejected, so result stays 0.
    QCOMPARE(m_form->result(), 0);
    QVERIFY(!dbsDB().inTransaction());
    // The removal of the first call went back with the rest; the ticks are as they were set.
    QCOMPARE(rentals(), QStringList{kShoes + " 10000"});
    QCOMPARE(m_form->checkedMenus(), QStringList{kClubs});
}

void TestTfrmHZH030::cancelWritesNothing()
{
    rentViaProc(kShoes);
    open();
    tick(kShoes, false);
    tick(kUmbrella, true);
    // Close rejects the dialog, and the changed ticks are never written.
    QTest::mouseClick(m_form->bbtClose, Qt::LeftButton);
    QCOMPARE(m_form->result(), int(QDialog::Rejected));
    QVERIFY(!m_form->isVisible());
    QCOMPARE(rentals(), QStringList{kShoes + " 10000"});
}

QTEST_MAIN(TestTfrmHZH030)
#include "tst_tfrmhzh030.moc"
