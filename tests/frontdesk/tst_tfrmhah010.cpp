/*
 * Drives the TfrmHAH010 locker board through QtTest against a CommonTestDb with two tables:
 * HA200MS, seeded from kLockers before every test function, and HA010MS, holding three visits that
 * decide which stored states count as occupied. init restores this desk's identity globals,
 * deletes the local ini file and clears captured messages, so each test starts from the same rows
 * and from the 1부 default. cleanup closes and deletes the board made by openBoard. Dialog answers
 * are queued on MessageSeam before the action that asks, and the shown messages are read back
 * afterwards. Another desk is imitated by swapping EmpNo and LocalIp around SetLockerStat, while
 * setStat only rewrites LOCKER_STAT in HA200MS.
 */
#include "../common/CommonTestDb.h"

#include "common/LocalIni.h"
#include "common/LockerServices.h"
#include "core/Globals.h"
#include "framework/grid/RealGrid.h"
#include "frontdesk/TfrmHAH010.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSettings>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

// The locker board: the lists of the four tabs for each sex and day part, choosing a vacant
// locker (I -> M too) and releasing the previous one, finding a number, the right-click state
// changes and their failures when another desk was first, grey automatic locks, Esc/F12, the
// day-part setting, and a grid that takes no typed characters.

namespace {

// Sale date given to every board; the visits in init compare their SALE_DATE against it, so only
// visits on this day can make a locker occupied.
const QString kDay = QStringLiteral("20250611");
// Sex texts passed to setSexText; lists_data shows that any text other than kWomen, even an empty
// one, gives the men's board.
const QString kWomen = QStringLiteral("여");
const QString kMen = QStringLiteral("남");

// One seeded HA200MS row; all rows use DIVIDE_CODE "A" and the same U_DATE, which the last two
// tabs show in their remark column.
struct Locker
{
    const char *no;
    const char *stat;
    // Day part of the locker: by lists_data, "0" rows appear in both parts, "1" only in 1부 and "2"
    // only in 2부; for example the men's 2부 list drops 101 and 352 and gains 450.
    const char *bu;
    // "SYS" marks an automatic lock: 120 is drawn grey and its release question names the
    // automatic lock, while 121, held by "1002", stays black.
    const char *empNo;   // U_EMP_NO
};

// DISPLAY_SEQ follows the number. Lockers "201" and "202" get visits below.
const Locker kLockers[] = {
    {"007", "V", "1", ""},     {"030", "O", "0", "1001"}, {"050", "V", "2", ""},
    {"100", "V", "0", ""},     {"101", "V", "1", ""},     {"120", "M", "0", "SYS"},
    {"121", "M", "0", "1002"}, {"130", "O", "0", "1002"}, {"200", "I", "0", "SYS"},
    {"201", "I", "0", "SYS"},  {"202", "V", "0", ""},     {"203", "V", "0", ""},
    {"352", "V", "1", ""},     {"353", "V", "1", ""},     {"399", "V", "0", ""},
    {"400", "V", "0", ""},     {"450", "V", "2", ""},
};

}   // namespace

class TestTfrmHAH010 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void controls();
    void lists_data();
    void lists();
    void dayPartSetting_data();
    void dayPartSetting();
    void chooseOccupiedWithoutVisit();
    void chooseAgainKeeps();
    void chooseReleasesPrevious_data();
    void chooseReleasesPrevious();
    void chooseAnsweredNo();
    void chooseTakenMeanwhile();
    void chooseOnlyOnVacantTab();
    void chooseModal();
    void locate_data();
    void locate();
    void menuItems_data();
    void menuItems();
    void changeByHand_data();
    void changeByHand();
    void changeByHandFailure_data();
    void changeByHandFailure();
    void greyAutomaticLocks();
    void cancel_data();
    void cancel();
    void gridTakesNoTypedCharacters();
    void tabChangeClearsNumber();

private:
    // Creates the board, stores it in m_form for cleanup to delete, and sets sex, kDay and the
    // player's current locker before show(), so the first search already uses them.
    TfrmHAH010 *openBoard(const QString &sex, const QString &current = {});
    // Reads LOCKER_NO of each grid row top to bottom; comparisons against it check both membership
    // and DISPLAY_SEQ order.
    QStringList listed() const;
    // Returns -1 when the locker is not on the current tab, which several tests use to prove a
    // re-search removed a row.
    int rowOf(const QString &lockerNo) const;
    QString stat(const QString &lockerNo) { return GetLockerStat(lockerNo); }
    // Writes the state straight into HA200MS, imitating a change made elsewhere without going
    // through SetLockerStat or the board.
    void setStat(const QString &lockerNo, const QString &stat);

    CommonTestDb m_db;
    QTemporaryDir m_dir;
    // Only the board from openBoard goes here; the modal tests own their boards through QPointer
    // and delete them themselves.
    TfrmHAH010 *m_form = nullptr;
};

void TestTfrmHAH010::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Points the ini file at the temporary directory, so day-part settings read and written by the
    // board stay inside the test run.
    AppFolder = m_dir.path() + QLatin1Char('/');
    COMMON_DB_INIT(m_db);
    // Identity of this desk; tests that play another desk switch these and must restore them, and
    // init resets them again in case a test failed before that.
    EmpNo = QStringLiteral("1001");
    LocalIp = QStringLiteral("10.0.0.7");
}

void TestTfrmHAH010::cleanupTestCase()
{
    m_db.destroy();
    // Stops the message capture only after the last test, so message boxes never reach the screen
    // during a run.
    MessageSeam::stop();
}

void TestTfrmHAH010::init()
{
    EmpNo = QStringLiteral("1001");
    LocalIp = QStringLiteral("10.0.0.7");
    // Without the ini file the board falls back to 1부, which dayPartSetting's "-" row relies on.
    QFile::remove(AppFolder + QStringLiteral("Tavo_H.ini"));
    // Both tables are emptied before inserting, so rows changed by the previous test never survive
    // into the next one.
    m_db.clear({"HA200MS", "HA010MS"});
    for (const Locker &l : kLockers) {
        m_db.insert("HA200MS", {{"LOCKER_NO", l.no},
                                {"DIVIDE_CODE", "A"},
                                {"LOCKER_STAT", l.stat},
                                {"BU_GUBUN", l.bu},
                                {"DISPLAY_SEQ", QString::number(QString::fromLatin1(l.no).toInt())},
                                {"U_EMP_NO", l.empNo},
                                {"U_DATE", "20250611093000"}});
    }
    // 201: an unpaid visit of the day (occupied). 202: unpaid, but another day. 203: paid.
    const struct
    {
        const char *locker;
        const char *date;
        const char *payYn;
    } visits[] = {{"201", "20250611", "N"}, {"202", "20250610", "N"}, {"203", "20250611", "Y"}};
    // The same COME_COURSE and COME_TIME on all three rows leave SALE_DATE and PAY_YN as the only
    // differences: only 201's visit is both today's and unpaid, so lists_data puts 201 alone on
    // the occupied tab and 202 and 203 on the vacant one.
    for (const auto &v : visits)
        m_db.insert("HA010MS", {{"SALE_DATE", v.date},
                                {"LOCKER_NO", v.locker},
                                {"LOCKER_SEQ", "1"},
                                {"PAY_YN", v.payYn},
                                {"COME_COURSE", "IC"},
                                {"COME_TIME", "0700"}});
    // Messages shown while seeding or by an earlier test must not count in this test's
    // MessageSeam::shown().
    MessageSeam::clear();
}

void TestTfrmHAH010::cleanup()
{
    if (m_form) {
        // Closing first lets the board run its close handling (writing the day part, resetting to
        // 1부) before it is deleted.
        m_form->close();
        delete m_form;
        m_form = nullptr;
    }
    MessageSeam::clear();
}

TfrmHAH010 *TestTfrmHAH010::openBoard(const QString &sex, const QString &current)
{
    m_form = new TfrmHAH010;
    m_form->setSexText(sex);
    m_form->setSaleDate(kDay);
    m_form->setCurrentLockerNo(current);
    m_form->show();
    return m_form;
}

QStringList TestTfrmHAH010::listed() const
{
    QStringList out;
    for (int r = 0; r < m_form->rgrGrid->rowCount(); ++r)
        out << m_form->rgrGrid->cell(r, QStringLiteral("LOCKER_NO"));
    return out;
}

int TestTfrmHAH010::rowOf(const QString &lockerNo) const
{
    return listed().indexOf(lockerNo);
}

void TestTfrmHAH010::setStat(const QString &lockerNo, const QString &stat)
{
    m_db.db().exec(QStringLiteral("UPDATE HA200MS SET LOCKER_STAT = :S WHERE LOCKER_NO = :N"),
                   {{QStringLiteral("S"), stat}, {QStringLiteral("N"), lockerNo}});
}

// Checks the fixed layout: four tabs, the two day-part buttons, the number field, grid titles, a
// hidden U_EMP_NO column and a hidden save button.
void TestTfrmHAH010::controls()
{
    openBoard(kMen);
    QCOMPARE(m_form->objectName(), QStringLiteral("frmHAH010"));
    QCOMPARE(m_form->tabLockerStat->count(), 4);
    const QStringList tabs{"공실(선택)", "재실", "등록중(락)", "고장"};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(m_form->tabLockerStat->tabText(i), tabs.at(i));
    QCOMPARE(m_form->sbtBu1->text(), QStringLiteral("1부"));
    QCOMPARE(m_form->sbtBu2->text(), QStringLiteral("2부"));
    QVERIFY(m_form->findChild<QLineEdit *>(QStringLiteral("edtLockerNo_1")));
    QVERIFY(m_form->findChild<TRealGrid *>(QStringLiteral("rgrGrid")));
    QCOMPARE(m_form->rgrGrid->columnTitle(1), QStringLiteral("락카번호"));
    QCOMPARE(m_form->rgrGrid->columnTitle(2), QStringLiteral("참고사항"));
    QVERIFY(!m_form->rgrGrid->isColumnVisible(m_form->rgrGrid->columnIndex("U_EMP_NO")));
    QCOMPARE(m_form->currentTab(), TfrmHAH010::TabVacant);
    QCOMPARE(m_form->statusMessage(),
             QStringLiteral("락카 상태변경은 마우스 우측메뉴로 변경하세요"));
    // Either the grid has focus or no widget is focused at all, since an offscreen run may give no
    // window focus.
    QVERIFY(m_form->rgrGrid->hasFocus() || !QApplication::focusWidget());
    // After a search the search controls stay usable.
    for (QWidget *w :
         {static_cast<QWidget *>(m_form->tabLockerStat), static_cast<QWidget *>(m_form->sbtBu1),
          static_cast<QWidget *>(m_form->sbtBu2), static_cast<QWidget *>(m_form->edtLockerNo_1),
          static_cast<QWidget *>(m_form->bbtSearch)})
        QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
    QVERIFY(m_form->rgrGrid->isEnabled());
    QVERIFY(!m_form->bbtSave->isVisible());
}

void TestTfrmHAH010::lists_data()
{
    QTest::addColumn<QString>("sex");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("bu");
    QTest::addColumn<QStringList>("lockers");
    QTest::addColumn<QString>("caption");

    // Women's 1부: 007 (part 1) plus 100 and 400 (part 0); 050 and 450 only appear after switching
    // to 2부.
    QTest::newRow("women, vacant, 1부")
        << kWomen << 0 << "1" << QStringList{"007", "100", "400"} << "여자";
    QTest::newRow("women, vacant, 2부")
        << kWomen << 0 << "2" << QStringList{"050", "100", "400", "450"} << "여자";
    QTest::newRow("women, out of order") << kWomen << 3 << "1" << QStringList{"030"} << "여자";
    QTest::newRow("men, vacant, 1부")
        << kMen << 0 << "1" << QStringList{"101", "200", "202", "203", "352", "400"} << "남자";
    QTest::newRow("men, vacant, 2부")
        << kMen << 0 << "2" << QStringList{"200", "202", "203", "400", "450"} << "남자";
    QTest::newRow("any other sex text is men")
        << "" << 0 << "1" << QStringList{"101", "200", "202", "203", "352", "400"} << "남자";
    // Only 201 has an unpaid visit on kDay; 202's visit is on another day and 203's is paid, so
    // both stay vacant.
    QTest::newRow("men, occupied") << kMen << 1 << "1" << QStringList{"201"} << "남자";
    QTest::newRow("men, registering") << kMen << 2 << "2" << QStringList{"120", "121"} << "남자";
    QTest::newRow("men, out of order") << kMen << 3 << "1" << QStringList{"130"} << "남자";
    QTest::newRow("women, registering: none") << kWomen << 2 << "1" << QStringList{} << "여자";
}

// Picks the part before the tab, so each list is searched with the chosen part already in force.
void TestTfrmHAH010::lists()
{
    QFETCH(QString, sex);
    QFETCH(int, tab);
    QFETCH(QString, bu);
    QFETCH(QStringList, lockers);
    QFETCH(QString, caption);

    openBoard(sex);
    // The board opens on 1부 because init removed the ini file, so only 2부 needs a click.
    if (bu == QLatin1String("2"))
        m_form->sbtBu2->click();
    m_form->tabLockerStat->setCurrentIndex(tab);
    QCOMPARE(listed(), lockers);
    QCOMPARE(m_form->windowTitle(), caption);
    QCOMPARE(m_form->wlbSex->text(), caption);
    if (lockers.isEmpty())
        QCOMPARE(m_form->statusMessage(), QStringLiteral("조회할 내용이 없습니다."));
    // The remark column holds the time of the last change on the last two tabs only.
    if (!lockers.isEmpty())
        QCOMPARE(m_form->rgrGrid->cell(0, QStringLiteral("ETC")),
                 tab >= 2 ? QStringLiteral("20250611093000") : QString());
}

// Each row gives the stored part, which part the board opens on, whether the clerk switches, and
// the value expected in the ini after close.
void TestTfrmHAH010::dayPartSetting_data()
{
    QTest::addColumn<QString>("stored");   // "-": no setting
    QTest::addColumn<bool>("second");   // 2부 shown
    QTest::addColumn<bool>("switchPart");   // the clerk switches to the other part
    QTest::addColumn<QString>("written");

    QTest::newRow("no setting: 1부") << "-" << false << false << "1";
    QTest::newRow("stored 1") << "1" << false << false << "1";
    QTest::newRow("stored 2") << "2" << true << false << "2";
    QTest::newRow("1부, switched to 2부") << "1" << false << true << "2";
    QTest::newRow("2부, switched to 1부") << "2" << true << true << "1";
}

void TestTfrmHAH010::dayPartSetting()
{
    QFETCH(QString, stored);
    QFETCH(bool, second);
    QFETCH(bool, switchPart);
    QFETCH(QString, written);

    // "-" leaves the ini file missing, so the board must default to 1부.
    if (stored != QLatin1String("-"))
        WriteLocalIni(QStringLiteral("HAH010"), QStringLiteral("BU_GUBUN"), stored);
    openBoard(kMen);
    QCOMPARE(m_form->sbtBu2->isChecked(), second);
    QCOMPARE(m_form->sbtBu1->isChecked(), !second);
    // 450 is a part-2 locker, so its presence in the list proves which part was actually searched,
    // not just which button is checked.
    QCOMPARE(listed().contains(QStringLiteral("450")), second);
    if (switchPart)
        (second ? m_form->sbtBu1 : m_form->sbtBu2)->click();
    // After a switch the list follows the new part: opened on 1부 and switched gives 450 listed,
    // opened on 2부 and switched hides it.
    QCOMPARE(listed().contains(QStringLiteral("450")), second != switchPart);
    QVERIFY(m_form->close());
    // The part in use at close is saved, whether it came from the ini or from a click.
    QCOMPARE(ReadLocalIni(QStringLiteral("HAH010"), QStringLiteral("BU_GUBUN")), written);
    QVERIFY(m_form->sbtBu1->isChecked());   // reset to 1부 on close
    // Reads the file directly to confirm the value lands under section HAH010, key BU_GUBUN in
    // Tavo_H.ini inside AppFolder.
    QSettings ini(AppFolder + QStringLiteral("Tavo_H.ini"), QSettings::IniFormat);
    QCOMPARE(ini.value(QStringLiteral("HAH010/BU_GUBUN")).toString(), written);
}

void TestTfrmHAH010::chooseOccupiedWithoutVisit()
{
    // "200" is stored as occupied but has no unpaid visit today: vacant, and it can be chosen.
    openBoard(kMen);
    const int row = rowOf(QStringLiteral("200"));
    QVERIFY(row >= 0);
    m_form->rgrGrid->setCurrentRow(row);
    // The answer is queued before Return, because the question is asked synchronously inside the
    // key handling.
    MessageSeam::queueAnswer(true);
    QTest::keyClick(m_form->rgrGrid, Qt::Key_Return);
    QCOMPARE(MessageSeam::shown().size(), 1);
    QCOMPARE(MessageSeam::shown().first().kind, QStringLiteral("question"));
    QCOMPARE(MessageSeam::shown().first().message,
             QStringLiteral("락커 200\r\r등록중(Lock) 선택하시겠습니까?"));
    QCOMPARE(m_form->chosenLockerNo(), QStringLiteral("200"));
    QCOMPARE(stat(QStringLiteral("200")), QStringLiteral("M"));
    QCOMPARE(GetLockerHolder(QStringLiteral("200")), CurrentLockerDesk());
    // Choosing changes the state to M and records this desk as holder, but leaves U_EMP_NO as
    // seeded, unlike the right-click changes, which write EmpNo.
    QCOMPARE(
        m_db.db().scalar(QStringLiteral("SELECT U_EMP_NO FROM HA200MS WHERE LOCKER_NO = '200'")),
        QStringLiteral("SYS"));
}

// Choosing the locker the player already has still asks and locks it; it is not released as a
// previous locker.
void TestTfrmHAH010::chooseAgainKeeps()
{
    // The player's locker "101" was typed in by hand (vacant): choosing it again keeps it.
    openBoard(kMen, QStringLiteral("101"));
    m_form->rgrGrid->setCurrentRow(rowOf(QStringLiteral("101")));
    MessageSeam::queueAnswer(true);
    m_form->ChooseLocker();
    QCOMPARE(m_form->chosenLockerNo(), QStringLiteral("101"));
    QCOMPARE(stat(QStringLiteral("101")), QStringLiteral("M"));
    QCOMPARE(GetLockerHolder(QStringLiteral("101")), CurrentLockerDesk());
}

void TestTfrmHAH010::chooseReleasesPrevious_data()
{
    QTest::addColumn<QString>("previousStat");
    QTest::addColumn<bool>("heldHere");
    QTest::addColumn<QString>("previousAfter");

    // The previous locker 352 goes back to V when this desk holds its M lock or when it was I; a
    // lock held by another desk and an O locker are left alone.
    QTest::newRow("previous locked here") << "M" << true << "V";
    QTest::newRow("previous registered") << "I" << false << "V";
    QTest::newRow("previous now held by another desk") << "M" << false << "M";
    QTest::newRow("previous out of order") << "O" << false << "O";
}

void TestTfrmHAH010::chooseReleasesPrevious()
{
    QFETCH(QString, previousStat);
    QFETCH(bool, heldHere);
    QFETCH(QString, previousAfter);

    const QString previous = QStringLiteral("352");
    // An M lock is taken through SetLockerStat under the identity of whichever desk should hold
    // it, then this desk's identity is restored before the board opens.
    if (previousStat == QLatin1String("M")) {
        if (!heldHere) {
            EmpNo = QStringLiteral("1002");
            LocalIp = QStringLiteral("10.0.0.8");
        }
        QVERIFY(SetLockerStat(previous, QStringLiteral("V"), QStringLiteral("M"), true));
        EmpNo = QStringLiteral("1001");
        LocalIp = QStringLiteral("10.0.0.7");
    } else {
        setStat(previous, previousStat);
    }
    openBoard(kMen, previous);
    m_form->rgrGrid->setCurrentRow(rowOf(QStringLiteral("203")));
    MessageSeam::queueAnswer(true);
    m_form->ChooseLocker();
    QCOMPARE(m_form->chosenLockerNo(), QStringLiteral("203"));
    QCOMPARE(stat(QStringLiteral("203")), QStringLiteral("M"));
    QCOMPARE(stat(previous), previousAfter);
    // Releasing the previous locker asks nothing further; only the choice question is shown.
    QCOMPARE(MessageSeam::shown().size(), 1);   // the question only
}

void TestTfrmHAH010::chooseAnsweredNo()
{
    openBoard(kMen, QStringLiteral("352"));
    m_form->rgrGrid->setCurrentRow(rowOf(QStringLiteral("101")));
    MessageSeam::queueAnswer(false);
    // A double click on the number cell of 101 is another way to choose; the center of that cell's
    // rectangle is clicked in the viewport.
    QTest::mouseDClick(
        m_form->rgrGrid->viewport(), Qt::LeftButton, {},
        m_form->rgrGrid
            ->visualRect(m_form->rgrGrid->model()->index(rowOf(QStringLiteral("101")), 1))
            .center());
    QCOMPARE(MessageSeam::shown().size(), 1);
    QCOMPARE(MessageSeam::lastMessage(),
             QStringLiteral("락커 101\r\r등록중(Lock) 선택하시겠습니까?"));
    QCOMPARE(m_form->chosenLockerNo(), QString());
    // Answering No changes neither locker: 101 stays vacant, 352 keeps its state, and the board
    // stays open.
    QCOMPARE(stat(QStringLiteral("101")), QStringLiteral("V"));
    QCOMPARE(stat(QStringLiteral("352")), QStringLiteral("V"));
    QVERIFY(m_form->isVisible());
}

void TestTfrmHAH010::chooseTakenMeanwhile()
{
    // Listed as vacant, then taken by another desk before this one chose it.
    openBoard(kMen, QStringLiteral("352"));
    m_form->rgrGrid->setCurrentRow(rowOf(QStringLiteral("101")));
    EmpNo = QStringLiteral("1002");
    LocalIp = QStringLiteral("10.0.0.8");
    // Another desk locks 101 between the search and the choice; SetLockerStat must succeed here
    // for the test to be meaningful.
    QVERIFY(SetLockerStat(QStringLiteral("101"), QStringLiteral("V"), QStringLiteral("M"), true));
    EmpNo = QStringLiteral("1001");
    LocalIp = QStringLiteral("10.0.0.7");
    MessageSeam::queueAnswer(true);
    m_form->ChooseLocker();
    QCOMPARE(MessageSeam::shown().size(), 2);
    QCOMPARE(MessageSeam::shown().last().kind, QStringLiteral("error"));
    QCOMPARE(MessageSeam::lastMessage(),
             QStringLiteral("락카번호 101\r\r공실이 아닙니다(M). 다른 락카를 선택해주세요."));
    QCOMPARE(m_form->chosenLockerNo(), QString());
    QCOMPARE(GetLockerHolder(QStringLiteral("101")).ip, QStringLiteral("10.0.0.8"));
    QCOMPARE(stat(QStringLiteral("352")), QStringLiteral("V"));   // previous untouched
    // After the error the board searches again, so 101, now M, no longer appears on the vacant
    // tab, and the previous locker 352 stays V.
    QCOMPARE(rowOf(QStringLiteral("101")), -1);   // searched again
}

void TestTfrmHAH010::chooseOnlyOnVacantTab()
{
    openBoard(kMen);
    m_form->setCurrentTab(TfrmHAH010::TabOccupied);
    QCOMPARE(listed(), QStringList{QStringLiteral("201")});
    m_form->rgrGrid->setCurrentRow(0);
    MessageSeam::queueAnswer(true);
    QTest::keyClick(m_form->rgrGrid, Qt::Key_Return);
    m_form->ChooseLocker();
    QCOMPARE(MessageSeam::shown().size(), 0);
    QCOMPARE(stat(QStringLiteral("201")), QStringLiteral("I"));
    QCOMPARE(m_form->chosenLockerNo(), QString());
}

void TestTfrmHAH010::chooseModal()
{
    QWidget owner;
    owner.show();
    QPointer<TfrmHAH010> board = new TfrmHAH010;
    board->setSexText(kWomen);
    board->setSaleDate(kDay);
    bool acted = false;
    // Runs once the modal loop has started; passing board as context drops the call if the board
    // is destroyed first.
    QTimer::singleShot(0, board, [&] {
        acted = true;
        board->rgrGrid->setFocus();
        for (int r = 0; r < board->rgrGrid->rowCount(); ++r) {
            if (board->rgrGrid->cell(r, QStringLiteral("LOCKER_NO")) == QLatin1String("100"))
                board->rgrGrid->setCurrentRow(r);
        }
        MessageSeam::queueAnswer(true);
        // Key_Enter on the keypad chooses like Return; choosing with Yes ends the modal with
        // Accepted.
        QTest::keyClick(board->rgrGrid, Qt::Key_Enter);
        // Fallback so a failed choice cannot leave showModal waiting forever; its -1 result would
        // then fail the Accepted check.
        if (board->isVisible())
            board->closeModal(-1);
    });
    const int result = board->showModal(&owner);
    QVERIFY(acted);
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(board->chosenLockerNo(), QStringLiteral("100"));
    QCOMPARE(stat(QStringLiteral("100")), QStringLiteral("M"));
    delete board;
}

// typed is entered after F5, shown is the field's text after Return, found is the locker of the
// current row, which starts at 100.
void TestTfrmHAH010::locate_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("found");   // locker of the current row afterwards

    // Digits are padded to three places: "7" becomes "007", and that row becomes current.
    QTest::newRow("7 finds 007") << "7"
                                 << "007"
                                 << "007";
    QTest::newRow("400") << "400"
                         << "400"
                         << "400";
    // "050" is a part-2 locker and the women's board is on 1부, so the current row stays on 100.
    QTest::newRow("not on the board") << "50"
                                      << "050"
                                      << "100";
    // Letters give "000", which matches no locker, so the current row does not move.
    QTest::newRow("not a number") << "ab"
                                  << "000"
                                  << "100";
}

void TestTfrmHAH010::locate()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, found);

    openBoard(kWomen);
    QVERIFY(QTest::qWaitForWindowActive(m_form));
    m_form->rgrGrid->setCurrentRow(rowOf(QStringLiteral("100")));
    m_form->rgrGrid->setFocus();
    // F5 in the grid moves focus to the number field, as the next check confirms.
    QTest::keyClick(m_form->rgrGrid, Qt::Key_F5);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_form->edtLockerNo_1));
    QTest::keyClicks(m_form->edtLockerNo_1, typed);
    QTest::keyClick(m_form->edtLockerNo_1, Qt::Key_Return);
    QCOMPARE(m_form->edtLockerNo_1->text(), shown);
    QCOMPARE(m_form->rgrGrid->cell(m_form->rgrGrid->currentRow(), QStringLiteral("LOCKER_NO")),
             found);
}

// Visible actions per tab: vacant offers M and O, registering and out-of-order offer V, occupied
// offers none, and a registering tab with no rows offers none either.
void TestTfrmHAH010::menuItems_data()
{
    QTest::addColumn<QString>("sex");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("items");

    QTest::newRow("vacant") << kMen << 0 << QStringList{"(M) 등록중 변경", "(O) 고장 변경"};
    QTest::newRow("occupied") << kMen << 1 << QStringList{};
    QTest::newRow("registering") << kMen << 2 << QStringList{"(V) 공실 변경"};
    QTest::newRow("out of order") << kMen << 3 << QStringList{"(V) 공실 변경"};
    QTest::newRow("registering without rows") << kWomen << 2 << QStringList{};
}

void TestTfrmHAH010::menuItems()
{
    QFETCH(QString, sex);
    QFETCH(int, tab);
    QFETCH(QStringList, items);

    openBoard(sex);
    m_form->tabLockerStat->setCurrentIndex(tab);
    // Called directly because the menu is only shown on right-click; it decides which actions are
    // visible for the current tab and row.
    m_form->updatePopupMenu();
    QStringList shown;
    for (QAction *a : m_form->popLocker->actions()) {
        if (a->isVisible())
            shown << a->text();
    }
    QCOMPARE(shown, items);
}

void TestTfrmHAH010::changeByHand_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("locker");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("after");

    QTest::newRow("vacant to registering") << 0 << "101"
                                           << "mniStatM"
                                           << "락커 101\r\r등록중(락)으로 변경하시겠습니까?"
                                           << "M";
    QTest::newRow("vacant to out of order") << 0 << "101"
                                            << "mniStatO"
                                            << "락커 101\r\r고장으로 변경하시겠습니까?"
                                            << "O";
    // Releasing 120, whose U_EMP_NO is "SYS", asks a question naming the automatic lock, while
    // 121's question does not.
    QTest::newRow("automatic lock released")
        << 2 << "120"
        << "mniStatV"
        << "락커 120\r\r등록중(자동락) 공실로 강제 변경하시겠습니까?"
        << "V";
    QTest::newRow("lock by hand released") << 2 << "121"
                                           << "mniStatV"
                                           << "락커 121\r\r공실로 강제 변경하시겠습니까?"
                                           << "V";
    QTest::newRow("repaired") << 3 << "130"
                              << "mniStatV"
                              << "락커 130\r\r공실로 변경하시겠습니까?"
                              << "V";
}

void TestTfrmHAH010::changeByHand()
{
    QFETCH(int, tab);
    QFETCH(QString, locker);
    QFETCH(QString, item);
    QFETCH(QString, question);
    QFETCH(QString, after);

    openBoard(kMen);
    // The integer column is cast to TfrmHAH010::Tab, so 0 to 3 follow the tab order checked in
    // controls.
    m_form->setCurrentTab(TfrmHAH010::Tab(tab));
    const QStringList before = listed();
    m_form->rgrGrid->setCurrentRow(rowOf(locker));
    m_form->updatePopupMenu();
    auto action = m_form->findChild<QAction *>(item);
    QVERIFY(action && action->isVisible());

    // No: nothing happens.
    MessageSeam::queueAnswer(false);
    // With No the same question is asked but the list, and so the state, stay as before.
    action->trigger();
    QCOMPARE(MessageSeam::lastMessage(), question);
    QCOMPARE(listed(), before);

    MessageSeam::clear();
    MessageSeam::queueAnswer(true);
    action->trigger();
    QCOMPARE(MessageSeam::shown().size(), 1);
    QCOMPARE(MessageSeam::lastMessage(), question);
    QCOMPARE(stat(locker), after);
    // After Yes the board searches the same tab again, so the changed locker is expected to drop
    // out while all other rows keep their order.
    QStringList expected = before;
    expected.removeAll(locker);
    QCOMPARE(listed(), expected);   // the row removed
    // A right-click change writes this desk's EmpNo into U_EMP_NO, so 120's "SYS" is also replaced
    // by "1001".
    QCOMPARE(m_db.db().scalar(QStringLiteral("SELECT U_EMP_NO FROM HA200MS WHERE LOCKER_NO = :N"),
                              {{QStringLiteral("N"), locker}}),
             QStringLiteral("1001"));
    // Held by this desk when locked by hand, no holder otherwise.
    QCOMPARE(GetLockerHolder(locker).isEmpty(), after != QLatin1String("M"));
}

// Each row sets, straight in the table, a state that no longer matches the chosen tab before the
// menu action runs; the expected messages differ only in one space.
void TestTfrmHAH010::changeByHandFailure_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("locker");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("meanwhile");   // state another desk set first
    QTest::addColumn<QString>("message");

    QTest::newRow("to registering, broken meanwhile") << 0 << "101"
                                                      << "mniStatM"
                                                      << "O"
                                                      << "상태변경으로 락카를 다시 선택 하십시오.";
    QTest::newRow("to out of order, locked meanwhile") << 0 << "101"
                                                       << "mniStatO"
                                                       << "M"
                                                       << "상태변경으로 락카를 다시 선택 하십시오.";
    QTest::newRow("release, released meanwhile") << 2 << "120"
                                                 << "mniStatV"
                                                 << "V"
                                                 << "상태변경으로 락카를 다시 선택 하십시오.";
    QTest::newRow("repair, locked meanwhile") << 3 << "130"
                                              << "mniStatV"
                                              << "V"
                                              << "상태변경으로 락카를 다시 선택하십시오.";
}

void TestTfrmHAH010::changeByHandFailure()
{
    QFETCH(int, tab);
    QFETCH(QString, locker);
    QFETCH(QString, item);
    QFETCH(QString, meanwhile);
    QFETCH(QString, message);

    openBoard(kMen);
    m_form->setCurrentTab(TfrmHAH010::Tab(tab));
    m_form->rgrGrid->setCurrentRow(rowOf(locker));
    // Changed after the row is selected but before the menu is built, as another desk would do
    // while this board still shows the old list.
    setStat(locker, meanwhile);
    m_form->updatePopupMenu();
    MessageSeam::queueAnswer(true);
    m_form->findChild<QAction *>(item)->trigger();
    // Two messages: the confirmation, answered Yes, then the error; the locker keeps the state set
    // meanwhile.
    QCOMPARE(MessageSeam::shown().size(), 2);
    QCOMPARE(MessageSeam::shown().last().kind, QStringLiteral("error"));
    QCOMPARE(MessageSeam::lastMessage(), message);
    QCOMPARE(stat(locker), meanwhile);
    // The failure also re-searches, so the row disappears from the current tab.
    QCOMPARE(rowOf(locker), -1);   // searched again: no longer on this tab
}

// On the registering tab 120 ("SYS") is drawn grey and 121 black; on the out-of-order tab 130 is
// black although U_EMP_NO is not shown.
void TestTfrmHAH010::greyAutomaticLocks()
{
    openBoard(kMen);
    m_form->setCurrentTab(TfrmHAH010::TabRegistering);
    QCOMPARE(listed(), (QStringList{"120", "121"}));
    auto colour = [this](int row) {
        return m_form->rgrGrid->model()->index(row, 1).data(Qt::ForegroundRole).value<QColor>();
    };
    // Read through Qt::ForegroundRole of column 1, the number column.
    QCOMPARE(colour(0), QColor(0x80, 0x80, 0x80));
    QCOMPARE(colour(1), QColor(Qt::black));
    m_form->setCurrentTab(TfrmHAH010::TabOutOfOrder);
    QCOMPARE(colour(0), QColor(Qt::black));
}

void TestTfrmHAH010::cancel_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Esc") << int(Qt::Key_Escape);
    QTest::newRow("F12") << int(Qt::Key_F12);
}

// Esc and F12 both close the modal board with Rejected, choosing nothing and asking nothing.
void TestTfrmHAH010::cancel()
{
    QFETCH(int, key);
    QWidget owner;
    owner.show();
    QPointer<TfrmHAH010> board = new TfrmHAH010;
    board->setSexText(kMen);
    board->setSaleDate(kDay);
    board->setCurrentLockerNo(QStringLiteral("352"));
    bool ended = false;
    bool active = false;
    // The lambda records whether the window became active and whether the key closed the board,
    // and closes it itself otherwise, so showModal always returns.
    QTimer::singleShot(0, board, [&] {
        active = QTest::qWaitForWindowActive(board);
        board->sbtBu2->click();
        board->rgrGrid->setFocus();
        QTest::keyClick(board->rgrGrid, Qt::Key(key));
        ended = !board->isVisible();
        if (!ended)
            board->closeModal(-1);
    });
    const int result = board->showModal(&owner);
    QVERIFY(active);
    QVERIFY(ended);
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(board->chosenLockerNo(), QString());
    QCOMPARE(MessageSeam::shown().size(), 0);
    // The part switched to before cancelling is still saved, so cancelling does not skip the close
    // handling.
    QCOMPARE(ReadLocalIni(QStringLiteral("HAH010"), QStringLiteral("BU_GUBUN")),
             QStringLiteral("2"));
    // Only the seeded 120 and 121 are M, so cancelling neither locked a locker nor changed 352.
    QCOMPARE(
        m_db.db().scalar(QStringLiteral("SELECT COUNT(*) FROM HA200MS WHERE LOCKER_STAT = 'M'")),
        QStringLiteral("2"));
    delete board;
}

void TestTfrmHAH010::gridTakesNoTypedCharacters()
{
    openBoard(kMen);
    const QStringList before = listed();
    m_form->rgrGrid->setCurrentRow(0);
    m_form->rgrGrid->setFocus();
    // Typing into the grid opens no editor, starts no search and shows no message.
    QTest::keyClicks(m_form->rgrGrid, QStringLiteral("9x"));
    QVERIFY(!m_form->rgrGrid->isEditing());
    QCOMPARE(listed(), before);
    QCOMPARE(MessageSeam::shown().size(), 0);
}

// Both a tab change and a day-part change empty the number field, because both start a new search.
void TestTfrmHAH010::tabChangeClearsNumber()
{
    openBoard(kMen);
    m_form->edtLockerNo_1->setText(QStringLiteral("101"));
    m_form->setCurrentTab(TfrmHAH010::TabOutOfOrder);
    QCOMPARE(m_form->edtLockerNo_1->text(), QString());
    m_form->edtLockerNo_1->setText(QStringLiteral("130"));
    m_form->sbtBu2->click();
    QCOMPARE(m_form->edtLockerNo_1->text(), QString());
}

// QTEST_MAIN builds the QApplication the widgets need; the moc include is required since the test
// class is declared in this .cpp.
QTEST_MAIN(TestTfrmHAH010)
#include "tst_tfrmhah010.moc"
