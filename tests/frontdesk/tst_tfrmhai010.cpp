/*
 * Drives the check-in screen from end to end against a fee database, with one fresh screen per
 * test. initTestCase seeds a member and the front menus on a setup connection, builds the data
 * module from that connection's target, and sets the EmpNo and LocalIp globals. init resets kDay,
 * adds lockers 100 to 110 and closes the Out course's 08:14 tee time. Each test then uses the
 * search, chooseTeeTime, typePlayer and save helpers, which forward to checkintest. Results are
 * read back with value and GetLockerStat, and MessageSeam records every message shown. Answers to
 * questions must be queued before the click that asks them.
 */
#include "../server/tst_feefixture.h"
#include "CheckinFixture.h"

#include "common/LockerServices.h"
#include "core/Globals.h"
#include "framework/controls/CodeCombo.h"
#include "framework/controls/MaskEdit.h"
#include "framework/controls/NumEdit.h"
#include "framework/grid/RealGrid.h"
#include "frontdesk/CheckinDialogs.h"
#include "frontdesk/TfrmHAI010.h"
#include "server/Server.h"
#include "shell/MessageBoxes.h"
#include "shell/TfrmZZD000.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

// The check-in screen: the date search and its refusals, the two course lists, a team
// registered row by row (name, member look-up, fee, locker board, payer) and saved with its
// reservation or as a walk-in (both answers), the row check, duplicate lockers, edits, the
// delete that renumbers, the team's cart charge read back so that a re-save changes nothing,
// a team settled by the cashier while the desk edits it, the holds released on Cancel, on an
// empty tee time and on close, and names typed with quotes, Hangul and 4-byte characters.

using namespace feetest;
using checkintest::CheckinScreen;
using checkintest::messages;

namespace {

// The single business day used by every reset, search and inserted visit, so rows from one test
// never land on another day.
const QString kDay = kWeekday;
const QString kEmp = QStringLiteral("1001");
// Becomes LocalIp, which holdsReleased expects to find as the holder of a locker the screen has
// picked.
const QString kIp = QStringLiteral("10.0.0.21");
using checkintest::kRsvNo;

} // namespace

// Qt Test runs the private slots in declaration order and wraps each one in init and cleanup; a
// slot ending in _data supplies the rows of the test with the same name.
class TestTfrmHAI010 : public QObject
{
    Q_OBJECT
private slots:
    // Run once for the whole binary. Per-test state belongs in init and cleanup.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void controls();
    void searchRefusals_data();
    void searchRefusals();
    void searchShowsTeeTimes();
    void registerTeamWithReservation();
    void walkIn_data();
    void walkIn();
    void rowCheck_data();
    void rowCheck();
    void blankRows();
    void duplicateLockerBlocksSave();
    void payerOfAnotherRow();
    void editAndDeleteRenumbers();
    void cartChargeReadBack();
    void cashierSettledMeanwhile();
    void settledTeamLocked();
    void holdsReleased_data();
    void holdsReleased();
    void closedDay();
    void memberClassRules();
    void memberLookUps();
    void typedTextStoredAsTyped_data();
    void typedTextStoredAsTyped();

private:
    // With no argument this searches kDay. searchRefusals passes its own dates to reach the
    // refusals.
    void search(const QString &date = kDay);
    void chooseTeeTime(const QString &course, const QString &time);
    void typePlayer(const QString &name, const QString &locker, const QString &memberNo = {});
    // Both flags go to checkintest::save. yes answers the save question, and walkIn uses more to
    // answer the walk-in question that comes after it.
    void save(bool yes = true, QList<bool> more = {});
    QString value(const QString &sql, const QHash<QString, QString> &params = {});
    // Inserts one checked-in visit directly in the database; pay "Y" makes it a settled visit.
    void addVisit(const QString &locker, int comeSeq, const QString &name,
                  const QString &time = QStringLiteral("0807"), const QString &pay = "N");

    // Owns the data module for the whole run. It is released in cleanupTestCase before the message
    // seam stops.
    std::unique_ptr<TfrmZZD000> m_dm;
    // Owned by the test: created in init and deleted in cleanup, so no screen state carries from
    // one test to the next.
    CheckinScreen *m_form = nullptr;
};

void TestTfrmHAI010::initTestCase()
{
    // The seam is started before any connection or screen exists and is stopped last in
    // cleanupTestCase, so it brackets every message of the run.
    MessageSeam::script();
    server::registerServer();
    // The setup connection only seeds data and supplies its connect target. It is closed before
    // the data module opens its own connection on that target.
    db::Database setup(QStringLiteral("hai010_setup"));
    QString error;
    QVERIFY2(openFeeDb(setup, &error), qPrintable(error));
    // memberClassRules and memberLookUps depend on this member number, class "00".
    addMember(setup, QStringLiteral("0000000100"), QStringLiteral("00"));
    checkintest::addFrontMenus(setup);
    const db::ConnectTarget target = TestDb::targetOf(setup);
    setup.close();
    // The ok() check stops the run here if the data module cannot connect, before any test uses
    // dbsDB().
    m_dm = std::make_unique<TfrmZZD000>(target);
    QVERIFY(m_dm->ok());
    // The screen reads these globals; registerTeamWithReservation and holdsReleased compare saved
    // or held values against kIp.
    EmpNo = kEmp;
    LocalIp = kIp;
}

void TestTfrmHAI010::cleanupTestCase()
{
    m_dm.reset();
    MessageSeam::stop();
}

void TestTfrmHAI010::init()
{
    db::Database &db = dbsDB();
    // Every test starts from the same tee sheet and reservation state of kDay, whatever the
    // previous test saved.
    checkintest::resetDay(db, kDay);
    // Eleven lockers, 100 through 110, all in block "A". Tests pick from 101 to 105 and 108.
    for (int n = 100; n <= 110; ++n)
        checkintest::addLocker(db, n, QStringLiteral("A"));
    // A tee time closed on the sheet is not listed.
    db.exec(QStringLiteral("UPDATE CX032MS SET STATUS_CODE = 'CL' WHERE TEE_TIME = '0814' "
                           "AND COURSE_CODE = 'OC'"));
    // Clears the recorded messages and the SettleLocker global so nothing left by the previous
    // test can satisfy a check in this one.
    MessageSeam::clear();
    SettleLocker.clear();
    // The active-window check comes before the tests' setFocus and edtExit steps.
    m_form = checkintest::showScreen();
    QVERIFY(m_form->isActiveWindow());
    // Fills the work date up front; the search helper still passes its own date.
    m_form->mdtWorkDate->setText(kDay);
}

void TestTfrmHAI010::cleanup()
{
    delete m_form;
    m_form = nullptr;
}

// Returns the first column of the first row as a string, so counts are compared as text such as
// "2" and concatenated SQL results as "A211/A211".
QString TestTfrmHAI010::value(const QString &sql, const QHash<QString, QString> &params)
{
    return dbsDB().scalar(sql, params);
}

// The visit sits on the In course at locker sequence 1 and is its own payer (JIBUL_LOCKER_NO =
// LOCKER_NO). Its comeSeq and time are chosen by the caller.
void TestTfrmHAI010::addVisit(const QString &locker, int comeSeq, const QString &name,
                              const QString &time, const QString &pay)
{
    dbsDB().exec(QStringLiteral(
                     "INSERT INTO HA010MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, COME_COURSE, "
                     "COME_TIME, COME_SEQ, COME_NAME, JIBUL_LOCKER_NO, JIBUL_LOCKER_SEQ, "
                     "CHARGE_GUBUN, RATE_GUBUN, ROUND_GUBUN, DOME_GUBUN, SEX_GUBUN, GUEST_TYPE, "
                     "BUSINESS_GUBUN, DETAIL_GUBUN, PAY_YN, RSV_NO) VALUES (:D, :L, 1, 'IC', :T, "
                     ":S, :N, :L, 1, '99', '', 'A2', '1', '1', '100', '02', '01', :P, '')"),
                 {{"D", kDay}, {"L", locker}, {"T", time}, {"S", QString::number(comeSeq)},
                  {"N", name}, {"P", pay}});
    // Marks the locker "I", the same status a save leaves (see registerTeamWithReservation), so
    // the screen treats the locker as in use.
    dbsDB().exec(QStringLiteral("UPDATE HA200MS SET LOCKER_STAT = 'I' WHERE LOCKER_NO = :L"),
                 {{"L", locker}});
}

void TestTfrmHAI010::search(const QString &date)
{
    checkintest::search(m_form, date);
}

void TestTfrmHAI010::chooseTeeTime(const QString &course, const QString &time)
{
    // QVERIFY inside a helper only returns from the helper. A failed choice is still recorded, and
    // Qt Test aborts the test once the helper returns.
    QVERIFY(checkintest::chooseTeeTime(m_form, course, time));
}

void TestTfrmHAI010::typePlayer(const QString &name, const QString &locker,
                                const QString &memberNo)
{
    checkintest::typePlayer(m_form, name, locker, memberNo);
}

void TestTfrmHAI010::save(bool yes, QList<bool> more)
{
    checkintest::save(m_form, yes, more);
}

// Checks the fixed layout: the title, the program id, and the visible column titles of the team
// grid and the In list, in order.
void TestTfrmHAI010::controls()
{
    QCOMPARE(m_form->windowTitle(), QStringLiteral("내장객 등록"));
    QCOMPARE(m_form->programId(), QStringLiteral("HAI010"));
    QCOMPARE(m_form->lblInCourse->text(),
             QStringLiteral(" In Course [F5]            화상정보[F1]"));
    QStringList titles;
    for (int c : m_form->rgrGrid->visibleColumns())
        titles << m_form->rgrGrid->columnTitle(c);
    QCOMPARE(titles, (QStringList{"내장객명", "회원번호", "락카번호", "지불락카", "요금구분",
                                  "할인구분", "라운드구분", "내외구분", "성별", "CHECK IN",
                                  "CHECK OUT", "정산여부"}));
    // At least 20 columns but only 12 visible titles, so the grid also has hidden columns.
    QCOMPARE(m_form->rgrGrid->columnCount() >= 20, true);
    QStringList course;
    for (int c : m_form->rgrInCourse->visibleColumns())
        course << m_form->rgrInCourse->columnTitle(c);
    QCOMPARE(course, (QStringList{"티업시간", "예약자", "회원번호", "요금구분", "내장여부",
                                  "차수"}));
    // The locker number cannot be typed. registerTeamWithReservation fills it from the locker
    // board when the sex combo is left.
    QVERIFY(!m_form->edtLockerNo->isEnabled());
    // The round starts on its second entry, in/out and sex on their first.
    QCOMPARE(m_form->cboRound->currentIndex(), 1);
    QCOMPARE(m_form->cboDome->currentIndex(), 0);
    QCOMPARE(m_form->cboSex->currentIndex(), 0);
    // A freshly opened screen waits for a search before any team can be edited.
    QVERIFY(m_form->isSearchMode());
}

// Three ways a search is refused: no date, a day that does not exist in its month, and a real day
// with no tee sheet prepared.
void TestTfrmHAI010::searchRefusals_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << QString() << QStringLiteral("영업일자을(를) 먼저 입력하십시오.");
    QTest::newRow("not a date") << QStringLiteral("20250231")
                                << QStringLiteral("영업일자을(를) 정확히 입력하십시오.");
    QTest::newRow("no tee sheet")
        << QStringLiteral("20250612")
        << QStringLiteral("선택하신 영업일자에 예약준비 작업이 되어있지 않습니다");
}

// A refused search leaves the screen in search mode with an empty In list.
void TestTfrmHAI010::searchRefusals()
{
    QFETCH(QString, date);
    QFETCH(QString, message);
    search(date);
    QCOMPARE(MessageSeam::lastMessage(), message);
    QVERIFY(m_form->isSearchMode());
    QCOMPARE(m_form->rgrInCourse->rowCount(), 0);
}

// One checked-in team at 08:07 on locker 105 makes the second In row read "Y", while the
// reservation at 08:00 stays unchecked.
void TestTfrmHAI010::searchShowsTeeTimes()
{
    addVisit(QStringLiteral("105"), 1, QStringLiteral("박선수"));
    search();
    QVERIFY(!m_form->isSearchMode());
    TRealGrid *in = m_form->rgrInCourse;
    // The In list has three tee times. The Out list has two because init closed its 08:14.
    QCOMPARE(in->rowCount(), 3);
    QCOMPARE(m_form->rgrOutCourse->rowCount(), 2);   // 08:14 is closed on the sheet
    QCOMPARE(in->cell(0, QStringLiteral("GUEST_NAME")), QStringLiteral("김예약"));
    QCOMPARE(in->cell(0, QStringLiteral("RSV_NO")), kRsvNo);
    QCOMPARE(in->cell(0, QStringLiteral("CHECKIN_YN")).trimmed(), QString());
    QCOMPARE(in->cell(1, QStringLiteral("CHECKIN_YN")), QStringLiteral("Y"));
    // The stored time "0800" is displayed as "08:00".
    QCOMPARE(in->displayText(0, 0), QStringLiteral("08:00"));
    // The In list is active and its first tee time loaded: the reservation, one empty row.
    QCOMPARE(m_form->activeCourseList(), in);
    // The tag property marks the active list with 1 and the other with 0.
    QCOMPARE(in->property("tag").toInt(), 1);
    QCOMPARE(m_form->rgrOutCourse->property("tag").toInt(), 0);
    QCOMPARE(m_form->context().RsvNo, kRsvNo);
    QCOMPARE(m_form->wlbRsvNo->text(), kRsvNo);
    QCOMPARE(m_form->wlbAcceptName->text(), QStringLiteral("김신청"));
    QCOMPARE(m_form->memRsvRemark->toPlainText(), QStringLiteral("오전 라운드"));
    QCOMPARE(m_form->rgrGrid->rowCount(), 1);
    QVERIFY(m_form->rgrGrid->isRowEmpty(0)
            || m_form->rgrGrid->cell(0, QStringLiteral("COME_NAME")).isEmpty());
    // Game progress is not confirmed yet, so only the confirm button is enabled and the animation
    // runs.
    QVERIFY(m_form->sbtRoundSave->isEnabled());
    QVERIFY(!m_form->sbtRoundDelete->isEnabled());
    QVERIFY(m_form->antRound->isRunning());
    // The checked-in team of 08:07 shows its player and charges.
    chooseTeeTime(QStringLiteral("IC"), QStringLiteral("0807"));
    QCOMPARE(m_form->rgrGrid->rowCount(), 1);
    QCOMPARE(m_form->edtComeName->text(), QStringLiteral("박선수"));
    QCOMPARE(m_form->rgrCharge->rowCount(), 1);
}

// A full team on the reservation: the first player comes from the reservation, the second is
// typed, and both are saved.
void TestTfrmHAI010::registerTeamWithReservation()
{
    search();
    // Enter on the reservation fills the first row from it.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    m_form->rgrCourseKeyDown(m_form->rgrInCourse, &enter);
    QCOMPARE(m_form->edtComeName->text(), QStringLiteral("김예약"));
    // The round code "A2" and one cart come from the reservation, not from the combo defaults.
    QCOMPARE(m_form->cboRound->value(), QStringLiteral("A2"));
    QCOMPARE(m_form->wnePostCart->value(), 1);
    QVERIFY(!m_form->edtChargeCode->text().isEmpty());
    // boardAnswers queues the locker the board hands back. Leaving cboSex opens the board, which
    // takes "101" and shows the chosen sex.
    m_form->boardAnswers << QStringLiteral("101");
    m_form->edtExit(m_form->cboSex);
    QCOMPARE(m_form->edtLockerNo->text(), QStringLiteral("101"));
    QCOMPARE(m_form->edtLockerSeq->text(), QStringLiteral("1"));
    QCOMPARE(m_form->boardSexTexts.value(0), QStringLiteral("남"));
    // Leaving the payer field with no entry gives the player's own locker, 101-1, as payer.
    m_form->edtJibulLockerNo->setFocus();
    m_form->edtExit(m_form->edtJibulLockerNo);
    QCOMPARE(m_form->edtJibulLockerNo->text(), QStringLiteral("101"));
    QCOMPARE(m_form->edtJibulLockerSeq->text(), QStringLiteral("1"));
    // "M" marks a locker picked but not yet saved. The save below turns it into "I".
    QCOMPARE(GetLockerStat(QStringLiteral("101")), QStringLiteral("M"));

    // Add appends a second row whose COME_SEQ is 2, one past the first.
    m_form->bbtAdd->click();
    QCOMPARE(m_form->rgrGrid->rowCount(), 2);
    QCOMPARE(m_form->rgrGrid->cell(1, QStringLiteral("COME_SEQ")), QStringLiteral("2"));
    typePlayer(QStringLiteral("이동반"), QStringLiteral("102"));
    // pickedLockers lists the held lockers in the order they were picked.
    QCOMPARE(m_form->pickedLockers(), (QStringList{"101", "102"}));

    save();
    // No message containing the error word was shown during the save.
    QCOMPARE(messages().filter(QStringLiteral("에러")), QStringList());
    QCOMPARE(value("SELECT COUNT(*) FROM HA010MS WHERE RSV_NO = :N", {{"N", kRsvNo}}),
             QStringLiteral("2"));
    QCOMPARE(value("SELECT COME_NAME FROM HA010MS WHERE COME_SEQ = 2"),
             QStringLiteral("이동반"));
    // What the combos showed is what was saved.
    QCOMPARE(value("SELECT MIN(ROUND_GUBUN || DOME_GUBUN || SEX_GUBUN) || '/' || "
                   "MAX(ROUND_GUBUN || DOME_GUBUN || SEX_GUBUN) FROM HA010MS"),
             QStringLiteral("A211/A211"));
    QCOMPARE(GetLockerStat(QStringLiteral("101")), QStringLiteral("I"));
    QCOMPARE(GetLockerStat(QStringLiteral("102")), QStringLiteral("I"));
    // After a save nothing is held any more. Both lockers moved from "M" to "I".
    QVERIFY(m_form->pickedLockers().isEmpty());
    // One cart at 90,000 won, on the first player.
    QCOMPARE(value("SELECT SUM(SALE_AMT) FROM HA020MS WHERE MENU_GUBUN = '22'"),
             QStringLiteral("90000"));
    // The grid keeps both rows after the save, and the charges list has one row per player.
    QCOMPARE(m_form->rgrGrid->rowCount(), 2);
    QCOMPARE(m_form->rgrCharge->rowCount(), 2);
    // The reservation's In row now reads checked in, and the context stays on the 08:00 team.
    QCOMPARE(m_form->rgrInCourse->cell(0, QStringLiteral("CHECKIN_YN")), QStringLiteral("Y"));
    QCOMPARE(m_form->context().ComeTime, QStringLiteral("0800"));
    QCOMPARE(m_form->statusMessage(), QStringLiteral("자료를 저장했습니다."));
}

void TestTfrmHAI010::walkIn_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

// The Out course's 08:07 has no reservation. After the save question, the save therefore asks
// whether to register the team as a walk-in.
void TestTfrmHAI010::walkIn()
{
    QFETCH(bool, yes);
    search();
    chooseTeeTime(QStringLiteral("OC"), QStringLiteral("0807"));
    QVERIFY(m_form->context().RsvNo.isEmpty());
    typePlayer(QStringLiteral("최워크"), QStringLiteral("103"));
    m_form->bbtAdd->click();
    typePlayer(QStringLiteral("정워크"), QStringLiteral("104"));
    MessageSeam::clear();
    save(true, {yes});
    QVERIFY(messages().contains(QStringLiteral("W/I으로 등록하시겠습니까?")));
    // Answering no saves nothing: HA010MS stays empty and CA020MS holds only the fixture's one
    // reservation.
    if (!yes) {
        QCOMPARE(value("SELECT COUNT(*) FROM HA010MS"), QStringLiteral("0"));
        QCOMPARE(value("SELECT COUNT(*) FROM CA020MS"), QStringLiteral("1"));
        // The rows stay as typed.
        QCOMPARE(m_form->rgrGrid->rowCount(), 2);
        QCOMPARE(m_form->rgrGrid->cell(1, QStringLiteral("COME_NAME")),
                 QStringLiteral("정워크"));
        QVERIFY(m_form->context().RsvNo.isEmpty());
        return;
    }
    // Answering yes creates a reservation with status "WI" that counts both players and is named
    // after the first one; both visits carry its number.
    const QString rsvNo = value("SELECT RSV_NO FROM CA020MS WHERE STATUS_CODE = 'WI'");
    QVERIFY(!rsvNo.isEmpty());
    QCOMPARE(value("SELECT PERSON_CNT FROM CA020MS WHERE RSV_NO = :N", {{"N", rsvNo}}),
             QStringLiteral("2"));
    QCOMPARE(value("SELECT GUEST_NAME FROM CA020MS WHERE RSV_NO = :N", {{"N", rsvNo}}),
             QStringLiteral("최워크"));
    QCOMPARE(value("SELECT COUNT(*) FROM HA010MS WHERE RSV_NO = :N AND COME_COURSE = 'OC'",
                   {{"N", rsvNo}}),
             QStringLiteral("2"));
    // The screen takes the new reservation number and RsvGubun "10" into its context.
    QCOMPARE(m_form->context().RsvNo, rsvNo);
    QCOMPARE(m_form->context().RsvGubun, QStringLiteral("10"));
    // The next save of the team updates it: no second walk-in.
    m_form->rgrGrid->setCurrentRow(0);
    m_form->edtComeName->setText(QStringLiteral("최워크2"));
    save();
    QCOMPARE(value("SELECT COUNT(*) FROM CA020MS WHERE STATUS_CODE = 'WI'"),
             QStringLiteral("1"));
    QCOMPARE(value("SELECT COUNT(*) FROM HA010MS WHERE COME_NAME = '최워크2'"),
             QStringLiteral("1"));
}

// Each row names a line edit and an optional value after "=". The edit is set to that value, or
// cleared when there is no "=". For example, "edtJibulLockerNo=10" sets the payer to "10", which
// is too short to be a locker.
void TestTfrmHAI010::rowCheck_data()
{
    QTest::addColumn<QString>("clear");
    QTest::addColumn<QString>("message");
    QTest::newRow("name") << QStringLiteral("edtComeName")
                          << QStringLiteral("내장객명을(를) 먼저 입력하십시오.");
    QTest::newRow("payer") << QStringLiteral("edtJibulLockerNo")
                           << QStringLiteral("지불락카번호을(를) 먼저 입력하십시오.");
    QTest::newRow("charge") << QStringLiteral("edtChargeCode")
                            << QStringLiteral("골프요금 정보가 없습니다");
    QTest::newRow("payer short") << QStringLiteral("edtJibulLockerNo=10")
                                 << QStringLiteral("지불락카번호을(를) 정확히 입력하십시오.");
    QTest::newRow("payer sequence") << QStringLiteral("edtJibulLockerSeq")
                                    << QStringLiteral("사용가능한 지불락카번호를 입력하십시요");
    QTest::newRow("locker sequence") << QStringLiteral("edtLockerSeq")
                                     << QStringLiteral("사용가능한 락카번호를 입력하십시요[중복락카]");
}

// One valid player is typed, then one field is broken. Both Add and Save must refuse with that
// field's message.
void TestTfrmHAI010::rowCheck()
{
    QFETCH(QString, clear);
    QFETCH(QString, message);
    search();
    typePlayer(QStringLiteral("홍길동"), QStringLiteral("101"));
    // section(1) of a text with no "=" is empty, so those rows clear the field.
    const QString name = clear.section(QLatin1Char('='), 0, 0);
    auto edit = m_form->findChild<QLineEdit *>(name);
    QVERIFY(edit);
    edit->setText(clear.section(QLatin1Char('='), 1));
    MessageSeam::clear();
    m_form->bbtAdd->click();
    QCOMPARE(MessageSeam::lastMessage(), message);
    // The refused Add leaves the grid at one row.
    QCOMPARE(m_form->rgrGrid->rowCount(), 1);
    // Save stops on the same check, before its question and before the lockers are taken.
    MessageSeam::clear();
    m_form->bbtSave->click();
    // The refusal must be the only message shown: the save question never appears, the locker is
    // still only held ("M"), and nothing is written.
    QCOMPARE(messages(), QStringList{message});
    QCOMPARE(GetLockerStat(QStringLiteral("101")), QStringLiteral("M"));
    QCOMPARE(value("SELECT COUNT(*) FROM HA010MS"), QStringLiteral("0"));
}

// An untouched default row does not count as a player or as a pending change, either for Add or
// for moving away from it.
void TestTfrmHAI010::blankRows()
{
    search();
    // A row with only its defaults is no player: Add does nothing, with no message.
    MessageSeam::clear();
    m_form->bbtAdd->click();
    QCOMPARE(m_form->rgrGrid->rowCount(), 1);
    QCOMPARE(messages(), QStringList());
    QVERIFY(!m_form->HasPendingChanges());
    typePlayer(QStringLiteral("가선수"), QStringLiteral("101"));
    QVERIFY(m_form->HasPendingChanges());
    m_form->bbtAdd->click();
    QCOMPARE(m_form->rgrGrid->rowCount(), 2);
    // Left untouched, the added row goes away; the typed one stays.
    m_form->rgrGrid->setFocus();
    m_form->rgrGrid->setCurrentRow(0);
    QCOMPARE(m_form->rgrGrid->rowCount(), 1);
    QCOMPARE(m_form->edtComeName->text(), QStringLiteral("가선수"));
    QCOMPARE(messages(), QStringList());
}

// Two rows claiming locker 101-1 must stop the save before its question, with only the duplicate
// message shown and nothing written.
void TestTfrmHAI010::duplicateLockerBlocksSave()
{
    search();
    typePlayer(QStringLiteral("가선수"), QStringLiteral("101"));
    m_form->bbtAdd->click();
    typePlayer(QStringLiteral("나선수"), QStringLiteral("102"));
    // A typed locker that another row holds.
    m_form->edtLockerNo->setText(QStringLiteral("101"));
    m_form->edtLockerSeq->setText(QStringLiteral("1"));
    MessageSeam::clear();
    m_form->bbtSave->click();
    QCOMPARE(messages(), QStringList{QStringLiteral("입력하신 정보중 중복락카번호가 발견되었습니다")});
    QCOMPARE(value("SELECT COUNT(*) FROM HA010MS"), QStringLiteral("0"));
}

void TestTfrmHAI010::payerOfAnotherRow()
{
    // The settled visit on locker 108 at 08:14 gives a locker that has been used today but can no
    // longer pay.
    addVisit(QStringLiteral("108"), 1, QStringLiteral("정산끝"), QStringLiteral("0814"), "Y");
    search();
    typePlayer(QStringLiteral("가선수"), QStringLiteral("101"));
    m_form->bbtAdd->click();
    typePlayer(QStringLiteral("나선수"), QStringLiteral("102"));
    // The first row's locker, not saved yet: its sequence.
    m_form->edtJibulLockerNo->setText(QStringLiteral("101"));
    m_form->edtExit(m_form->edtJibulLockerNo);
    QCOMPARE(m_form->edtJibulLockerSeq->text(), QStringLiteral("1"));
    // A locker whose latest visit is settled is refused.
    MessageSeam::clear();
    m_form->edtJibulLockerNo->setText(QStringLiteral("108"));
    m_form->edtExit(m_form->edtJibulLockerNo);
    QCOMPARE(MessageSeam::lastMessage(),
             QStringLiteral("입력하신 지불락카번호는 정산이 완료되었거나 존재하지 않는 락카번호입니다"));
    // A refused payer also clears the payer sequence.
    QVERIFY(m_form->edtJibulLockerSeq->text().isEmpty());
    m_form->edtJibulLockerNo->setText(QStringLiteral("101"));
    m_form->edtExit(m_form->edtJibulLockerNo);
    save();
    // The second player is saved with the first player's locker and sequence as payer.
    QCOMPARE(value("SELECT JIBUL_LOCKER_NO || '-' || JIBUL_LOCKER_SEQ FROM HA010MS "
                   "WHERE LOCKER_NO = '102'"),
             QStringLiteral("101-1"));
}

// Three players are saved, the middle one is deleted over its post-pay bill, and the first is
// renamed in the same save. The later players must move down.
void TestTfrmHAI010::editAndDeleteRenumbers()
{
    search();
    typePlayer(QStringLiteral("가선수"), QStringLiteral("101"));
    // The names are UTF-8 literals and the locker numbers plain ASCII, hence fromUtf8 and
    // fromLatin1.
    for (const auto &p : {std::pair{"나선수", "102"}, std::pair{"다선수", "103"}}) {
        m_form->bbtAdd->click();
        typePlayer(QString::fromUtf8(p.first), QString::fromLatin1(p.second));
    }
    save();
    QCOMPARE(value("SELECT COUNT(*) FROM HA010MS"), QStringLiteral("3"));
    // A post-pay bill on the second player's locker: deleting it warns, then renumbers.
    dbsDB().exec(QStringLiteral(
                     "INSERT INTO HA030MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, SALE_YN, "
                     "SEQ_NO, SALE_AMT, TEMP_LOCKER_NO, DECI_LOCKER_NO, DECI_LOCKER_SEQ) VALUES "
                     "(:D, '2002', '01', 'B1', 'Y', '1', 5000, '102', '102', 1)"),
                 {{"D", kDay}});
    m_form->rgrGrid->setFocus();
    m_form->rgrGrid->setCurrentRow(1);
    MessageSeam::clear();
    // The queued yes answers the delete question. The bill warning follows it as a plain message.
    MessageSeam::queueAnswer(true);   // 현재 자료를 삭제하시겠습니까?
    m_form->bbtDelete->click();
    QVERIFY(messages().contains(QStringLiteral("업장후불내역이 존재합니다. 확인하시기 바랍니다.")));
    // The third player moves up to row 1 and takes COME_SEQ 2. Locker 102 is released to "V" at
    // once, before any save.
    QCOMPARE(m_form->rgrGrid->rowCount(), 2);
    QCOMPARE(m_form->rgrGrid->cell(1, QStringLiteral("COME_SEQ")), QStringLiteral("2"));
    QCOMPARE(GetLockerStat(QStringLiteral("102")), QStringLiteral("V"));
    // An edit of the first player in the same save.
    m_form->rgrGrid->setCurrentRow(0);
    m_form->edtComeName->setText(QStringLiteral("가선수2"));
    // This save both removes the deleted visit and stores the rename. HA010MS goes from 3 rows to
    // 2, and locker 103 is stored with COME_SEQ 2.
    save();
    QCOMPARE(value("SELECT COUNT(*) FROM HA010MS"), QStringLiteral("2"));
    QCOMPARE(value("SELECT COME_SEQ FROM HA010MS WHERE LOCKER_NO = '103'"), QStringLiteral("2"));
    QCOMPARE(value("SELECT COME_NAME FROM HA010MS WHERE LOCKER_NO = '101'"),
             QStringLiteral("가선수2"));
    // The deleted visit's bill went back to the temporary locker.
    QCOMPARE(value("SELECT TEMP_LOCKER_NO FROM HA030MS WHERE BILL_NO = 'B1'"),
             QStringLiteral("999"));
    // Deleting the last row gives no warning.
    m_form->rgrGrid->setCurrentRow(1);
    MessageSeam::clear();
    MessageSeam::queueAnswer(true);
    m_form->bbtDelete->click();
    // Locker 103 has no bill, so the only message is the delete question.
    QCOMPARE(messages(), QStringList{QStringLiteral("현재 자료를 삭제하시겠습니까?")});
}

// Two carts at discount 50 are saved and reloaded. A later save of only a name must not rewrite
// the cart charge.
void TestTfrmHAI010::cartChargeReadBack()
{
    search();
    typePlayer(QStringLiteral("가선수"), QStringLiteral("101"));
    m_form->bbtAdd->click();
    typePlayer(QStringLiteral("나선수"), QStringLiteral("102"));
    m_form->wnePostCart->setValue(2);
    m_form->wneCartDC->setValue(50);
    save();
    // Even with two carts and discount 50, the cart charge rows sum to 90000, the same sum as one
    // cart without discount in registerTeamWithReservation. The count and discount are stored
    // separately in HA016MS.
    QCOMPARE(value("SELECT SUM(SALE_AMT) FROM HA020MS WHERE MENU_GUBUN = '22'"),
             QStringLiteral("90000"));
    QCOMPARE(value("SELECT CART_CNT || '/' || CART_DC_RATE FROM HA016MS"), QStringLiteral("2/50"));
    // Loaded again, the team shows its numbers; a save of a name leaves the cart rows alone.
    chooseTeeTime(QStringLiteral("IC"), QStringLiteral("0807"));
    chooseTeeTime(QStringLiteral("IC"), QStringLiteral("0800"));
    QCOMPARE(m_form->wnePostCart->value(), 2);
    QCOMPARE(m_form->wneCartDC->value(), 50);
    // The row count and sum before the rename are the baseline the second save must leave
    // unchanged.
    const QString before = value("SELECT COUNT(*) || '/' || SUM(SALE_AMT) FROM HA020MS "
                                 "WHERE MENU_GUBUN = '22'");
    m_form->edtComeName->setText(QStringLiteral("가선수2"));
    save();
    QCOMPARE(value("SELECT COUNT(*) || '/' || SUM(SALE_AMT) FROM HA020MS WHERE MENU_GUBUN = '22'"),
             before);
}

// A team is settled on another connection between the desk's load and its save. The save must fail
// without overwriting the settled visit.
void TestTfrmHAI010::cashierSettledMeanwhile()
{
    search();
    typePlayer(QStringLiteral("가선수"), QStringLiteral("101"));
    save();
    chooseTeeTime(QStringLiteral("IC"), QStringLiteral("0807"));
    chooseTeeTime(QStringLiteral("IC"), QStringLiteral("0800"));
    // The desk edits the loaded team; the cashier settles it on another connection.
    m_form->edtComeName->setText(QStringLiteral("바뀐이름"));
    {
        db::Database cashier(QStringLiteral("cashier"));
        cashier.setTarget(TestDb::targetOf(dbsDB()));
        QVERIFY(cashier.open());
        cashier.exec(QStringLiteral("UPDATE HA010MS SET PAY_YN = 'Y'"));
        cashier.close();
    }
    MessageSeam::clear();
    save();
    const QStringList shown = messages();
    QVERIFY2(!shown.filter(QStringLiteral("자료를 저장하지 못했습니다")).isEmpty(),
             qPrintable(shown.join(QLatin1Char('|'))));
    // The database keeps the old name with PAY_YN "Y", while the screen still shows the unsaved
    // edit.
    QCOMPARE(value("SELECT COME_NAME || '/' || PAY_YN FROM HA010MS"),
             QStringLiteral("가선수/Y"));
    // The edit stays on the screen.
    QCOMPARE(m_form->edtComeName->text(), QStringLiteral("바뀐이름"));
}

// A settled team at 08:07 disables renting, adding, deleting and saving. Moving to the unsettled
// 08:00 team enables them again.
void TestTfrmHAI010::settledTeamLocked()
{
    addVisit(QStringLiteral("105"), 1, QStringLiteral("정산끝"), QStringLiteral("0807"), "Y");
    search();
    QVERIFY(m_form->bbtSave->isEnabled());
    chooseTeeTime(QStringLiteral("IC"), QStringLiteral("0807"));
    QCOMPARE(m_form->wlbTeamInfo->text(), QStringLiteral("정산 완료 팀"));
    for (QPushButton *b : {m_form->bbtRent, m_form->bbtAdd, m_form->bbtDelete, m_form->bbtSave})
        QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    chooseTeeTime(QStringLiteral("IC"), QStringLiteral("0800"));
    QCOMPARE(m_form->wlbTeamInfo->text(), QString());
    QVERIFY(m_form->bbtSave->isEnabled());
}

// Three ways to leave a picked but unsaved locker, each of which must release it.
void TestTfrmHAI010::holdsReleased_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("cancel") << QStringLiteral("cancel");
    QTest::newRow("empty tee time") << QStringLiteral("empty");
    QTest::newRow("close") << QStringLiteral("close");
}

// Locker 101 is picked but not saved. It is held by this screen's IP with status "M", and every
// way out must set it back to "V" and empty the picked list.
void TestTfrmHAI010::holdsReleased()
{
    QFETCH(QString, way);
    search();
    typePlayer(QStringLiteral("가선수"), QStringLiteral("101"));
    QCOMPARE(GetLockerStat(QStringLiteral("101")), QStringLiteral("M"));
    QCOMPARE(GetLockerHolder(QStringLiteral("101")).ip, kIp);
    if (way == QLatin1String("cancel")) {
        MessageSeam::queueAnswer(true);
        // Cancel, once confirmed, returns to search mode and empties the In list.
        m_form->bbtCancel->click();
        QVERIFY(m_form->isSearchMode());
        QCOMPARE(m_form->rgrInCourse->rowCount(), 0);
    } else if (way == QLatin1String("empty")) {
        MessageSeam::queueAnswer(true);   // leave the unsaved row
        // In this test 08:07 has no visits, so the screen moves to an empty tee time after the
        // leave question is answered.
        chooseTeeTime(QStringLiteral("IC"), QStringLiteral("0807"));
    } else {
        MessageSeam::queueAnswer(true);
        // FormCloseQuery returns true, allowing the close after the answer.
        QVERIFY(m_form->FormCloseQuery());
    }
    QCOMPARE(GetLockerStat(QStringLiteral("101")), QStringLiteral("V"));
    QVERIFY(m_form->pickedLockers().isEmpty());
}

// A day marked closed in HC010MS makes the team read-only. Return on a reservation is refused with
// the closed message and fills nothing.
void TestTfrmHAI010::closedDay()
{
    dbsDB().exec(QStringLiteral("INSERT INTO HC010MS (SALE_DATE, CLOSE_YN) VALUES (:D, 'Y')"),
                 {{"D", kDay}});
    search();
    for (QPushButton *b : {m_form->bbtRent, m_form->bbtAdd, m_form->bbtDelete, m_form->bbtSave})
        QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    MessageSeam::clear();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    m_form->rgrCourseKeyDown(m_form->rgrInCourse, &enter);
    QCOMPARE(messages(), QStringList{QStringLiteral("선택하신 영업일자는 마감이 완료되었습니다")});
    QVERIFY(m_form->edtComeName->text().isEmpty());
}

void TestTfrmHAI010::memberClassRules()
{
    // A reservation of member class "41": its member number survives a name change and
    // replaces a typed one on leaving the field.
    dbsDB().exec(QStringLiteral("UPDATE CA020MS SET MEMBER_NO = '4100000001', "
                                "CHARGE_GUBUN = '40'"));
    search();
    m_form->edtComeName->setFocus();
    m_form->edtMemberNo->setText(QStringLiteral("4100000001"));
    m_form->edtComeName->setText(QStringLiteral("의전손님"));
    QCOMPARE(m_form->edtMemberNo->text(), QStringLiteral("4100000001"));
    // A number that does not match the reservation's is cleared on the next name change.
    m_form->edtMemberNo->setText(QStringLiteral("1234"));
    m_form->edtComeName->setText(QStringLiteral("의전손님2"));
    QCOMPARE(m_form->edtMemberNo->text(), QString());
    m_form->edtMemberNo->setFocus();
    // On leaving the member field, the number typed here, the member seeded in initTestCase, is
    // replaced by the reservation's number. The reservation's charge "40" and guest type "310"
    // come with it.
    m_form->edtMemberNo->setText(QStringLiteral("0000000100"));
    m_form->edtExit(m_form->edtMemberNo);
    QCOMPARE(m_form->edtMemberNo->text(), QStringLiteral("4100000001"));
    QCOMPARE(m_form->edtChargeCode->text(), QStringLiteral("40"));
    QCOMPARE(m_form->edtGuestType->text(), QStringLiteral("310"));

    // A restricted member is warned about at each change of the number.
    dbsDB().exec(QStringLiteral("INSERT INTO CC060MS (MEMBER_NO, SEQ_NO, CANCEL_YN, "
                                "LIMIT_BGN_DATE, LIMIT_END_DATE) VALUES ('0000000100', 1, 'N', "
                                "'20000101', '20991231')"));
    // The restriction row's period covers kDay. The warning appears on setText alone, with no
    // edtExit.
    MessageSeam::clear();
    m_form->edtMemberNo->setText(QStringLiteral("0000000100"));
    QCOMPARE(MessageSeam::lastMessage(),
             QStringLiteral("골프 예약제한된 골프회원입니다. 확인하시기 바랍니다."));
}

// Looks a member up by name: one match fills the number, none clears it, and two open the member
// search.
void TestTfrmHAI010::memberLookUps()
{
    addMember(dbsDB(), QStringLiteral("0000000200"), QStringLiteral("00"));
    addMember(dbsDB(), QStringLiteral("1000000100"), QStringLiteral("03"));   // a second 회원100
    search();
    // One active member of that name: his number on leaving the name.
    m_form->edtComeName->setFocus();
    m_form->edtComeName->setText(QStringLiteral("회원200"));
    m_form->edtExit(m_form->edtComeName);
    QCOMPARE(m_form->edtMemberNo->text(), QStringLiteral("0000000200"));
    // None: no number.
    m_form->edtComeName->setText(QStringLiteral("비회원손님"));
    m_form->edtExit(m_form->edtComeName);
    QCOMPARE(m_form->edtMemberNo->text(), QString());
    // Two: the member search opens with the name; the one chosen fills name and number, and
    // the fee is determined for him.
    QString seeded;
    // The hook runs when a dialog is shown. It records the name the search was opened with ("?" if
    // that field is missing), selects the row of 1000000100 and presses Return to choose it.
    CheckinDialogs::setShownHook([&](QDialog *dialog) {
        auto name = dialog->findChild<QLineEdit *>(QStringLiteral("edtMemberName"));
        seeded = name ? name->text() : QStringLiteral("?");
        auto grid = dialog->findChild<TRealGrid *>(QStringLiteral("rgrGrid"));
        QVERIFY(grid && grid->rowCount() == 2);
        for (int r = 0; r < grid->rowCount(); ++r) {
            if (grid->cell(r, QStringLiteral("MEMBER_NO")) == QLatin1String("1000000100"))
                grid->setCurrentRow(r);
        }
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Return);
    });
    m_form->edtComeName->setText(QStringLiteral("회원100"));
    m_form->edtExit(m_form->edtComeName);
    // The hook is removed at once so that no later dialog in this test runs it.
    CheckinDialogs::setShownHook({});
    QCOMPARE(seeded, QStringLiteral("회원100"));
    QCOMPARE(m_form->edtMemberNo->text(), QStringLiteral("1000000100"));
    QCOMPARE(m_form->edtComeName->text(), QStringLiteral("회원100"));
    QVERIFY(!m_form->edtChargeCode->text().isEmpty());
    // Leaving the name again keeps the chosen member (the name alone cannot tell the two).
    m_form->edtExit(m_form->edtComeName);
    QCOMPARE(m_form->edtMemberNo->text(), QStringLiteral("1000000100"));
}

// Names that test the save path: SQL-like quotes and semicolons, Hangul syllables outside cp949,
// characters needing surrogate pairs in a QString, and thirty repeats of one Hangul syllable.
void TestTfrmHAI010::typedTextStoredAsTyped_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("quotes") << QStringLiteral("O'Brien \"Jr\"; DROP TABLE X;--");
    QTest::newRow("hangul outside cp949") << QStringLiteral("똠방각하 햏");
    QTest::newRow("four-byte") << QStringLiteral("김𠀀🏌️");
    QTest::newRow("thirty characters") << QString(30, QChar(0xAC00));
}

// Each name must come back from HA010MS exactly as typed and must still be shown on the screen
// after the save.
void TestTfrmHAI010::typedTextStoredAsTyped()
{
    QFETCH(QString, name);
    search();
    typePlayer(name, QStringLiteral("101"));
    save();
    QCOMPARE(value("SELECT COME_NAME FROM HA010MS WHERE LOCKER_NO = '101'"), name);
    QCOMPARE(m_form->edtComeName->text(), name);
}

// Builds the application object and runs every private slot of the class. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestTfrmHAI010)
#include "tst_tfrmhai010.moc"
