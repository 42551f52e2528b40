/*
 * Tests the starter's board TfrmHCI010 through Board, a subclass whose assignment dialog is a
 * settable function with a call counter. initTestCase points ReportSettings at a temporary ini
 * that sends team sheets to PDF files inside a temporary folder, then builds the module on a test
 * database with its schema. init reseeds the tee sheet, the checked-in players, the caddy and cart
 * slots and the reservations for one day, then creates and shows a fresh Board that cleanup
 * deletes. The helpers find a row by the raw tee time in column 0, select it through
 * rgrCourseEnter, and count assigned caddies or carts with SQL; message boxes go through
 * MessageSeam.
 */
#include "core/Db.h"
#include "course/TfrmHCI010.h"
#include "course/TfrmHCP010.h"
#include "framework/RefreshTimer.h"
#include "framework/controls/MaskEdit.h"
#include "framework/grid/RealGrid.h"
#include "framework/report/ReportSettings.h"
#include "shell/MessageBoxes.h"
#include "shell/TfrmZZD000.h"
#include "support/TestDb.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

// The starter's board: the tee sheet and the checked-in teams on the two boards, the details
// of the selected team, the automatic refresh (fills the rows shown, adds none, rests while a
// dialog is open), the refusals of F10 and F11, the cancellation in one transaction and the
// team sheet's values.

namespace {

// The day under test; the rows dated '20261215' belong to the next day and must never appear on
// the board.
const QString kDay = QStringLiteral("20261214");

// The board with the assignment dialog replaced by a test step.
class Board : public TfrmHCI010
{
public:
    // When empty, the overridden dialog returns false, as if the dialog had been closed.
    std::function<bool(const TTeamKey &)> dialog;
    // Counts dialog openings, so a test can show that a refusal stopped before the dialog.
    int dialogs = 0;

protected:
    // Replaces the real dialog: it counts the call and returns whatever the test step decides.
    // Returning true makes the board behave as after OK, which reloads the team and prints its
    // sheet.
    bool OpenAssignDialog(const TTeamKey &team) override
    {
        ++dialogs;
        return dialog ? dialog(team) : false;
    }
};

} // namespace

class TestTfrmHCI010 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void controls();
    void searchRefusals_data();
    void searchRefusals();
    void boardsFromTeeSheet();
    void detailsOfSelectedTeam();
    void activeBoardColours();
    void refreshFillsShownRowsOnly();
    void refreshOff();
    void assignRefusals_data();
    void assignRefusals();
    void assignSuspendsRefresh_data();
    void assignSuspendsRefresh();
    void cancelRefusals_data();
    void cancelRefusals();
    void cancelClearsInOneTransaction();
    void cancelFailureRollsBack();
    void teamSheetValues();
    void cancelButton();

private:
    void search();
    int rowOf(TRealGrid *grid, const QString &time) const;
    QStringList rowText(TRealGrid *grid, const QString &time) const;
    void select(TRealGrid *grid, const QString &time);
    QString assigned(const QString &table, const QString &course, const QString &time);

    std::unique_ptr<TfrmZZD000> m_dm;
    // Holds the ini and the PDF output folder for the whole run.
    QTemporaryDir m_dir;
    // A new Board for every test, created in init and deleted in cleanup.
    Board *m_form = nullptr;
};

void TestTfrmHCI010::initTestCase()
{
    MessageSeam::script();
    QVERIFY(m_dir.isValid());
    // The ini path is set before the ini is written, so the report settings read these values.
    // Output pdf with a folder under m_dir turns every print into a file that the tests check with
    // QFileInfo::exists.
    ReportSettings::setIniPath(m_dir.filePath(QStringLiteral("board.ini")));
    QSettings ini(ReportSettings::iniPath(), QSettings::IniFormat);
    ini.setValue(QStringLiteral("TeamSheet/Output"), QStringLiteral("pdf"));
    ini.setValue(QStringLiteral("Report/PdfFolder"), m_dir.filePath(QStringLiteral("print")));
    // Writes the file to disk before any board reads it.
    ini.sync();
    db::Database setup(QStringLiteral("hci010_setup"));
    QString error;
    QVERIFY2(TestDb::openWithSchema(setup, &error), qPrintable(error));
    const db::ConnectTarget dbTarget = TestDb::targetOf(setup);
    setup.close();
    m_dm = std::make_unique<TfrmZZD000>(dbTarget);
    QVERIFY(m_dm->ok());
}

void TestTfrmHCI010::cleanupTestCase()
{
    m_dm.reset();
    // Reset to empty at the end of the run, so the settings no longer point into the temporary
    // folder.
    ReportSettings::setIniPath(QString());
    MessageSeam::stop();
}

void TestTfrmHCI010::init()
{
    db::Database &db = dbsDB();
    // Only the five tables these tests seed are emptied.
    for (const char *table : {"CX032MS", "HA010MS", "HA011MS", "HA012MS", "CA020MS"})
        db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    // One parameter map supplies :D to every insert.
    const QHash<QString, QString> day{{QStringLiteral("D"), kDay}};
    // Tee sheet: IC 0700, 0710 (no team), 0720 cancelled (not shown), 0730; OC 0700.
    db.exec(QStringLiteral("INSERT INTO CX032MS (USE_DATE, COURSE_CODE, TEE_TIME, STATUS_CODE) "
                           "VALUES (:D, 'IC', '0700', 'RS'), (:D, 'IC', '0710', 'OP'), "
                           "(:D, 'IC', '0720', 'RC'), (:D, 'IC', '0730', 'WI'), "
                           "(:D, 'OC', '0700', 'RS'), ('20261215', 'IC', '0700', 'RS')"),
            day);
    // Teams: IC 0700 five players (not ready... ready, nothing assigned), IC 0720 and IC 0745
    // not on the board, IC 0730 two players with caddy and cart, OC 0700 one player.
    db.exec(QStringLiteral(
                "INSERT INTO HA010MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, COME_COURSE, COME_TIME, "
                "COME_SEQ, COME_NAME, MEMBER_NO, CHARGE_GUBUN, SEX_GUBUN) VALUES "
                "(:D, '103', 1, 'IC', '0700', 3, '박셋', 'M003', NULL, NULL), "
                "(:D, '101', 1, 'IC', '0700', 1, '김하나', 'M001', NULL, NULL), "
                "(:D, '102', 1, 'IC', '0700', 2, '이둘', '', NULL, NULL), "
                "(:D, '104', 1, 'IC', '0700', 4, '최넷', 'M004', NULL, NULL), "
                "(:D, '105', 1, 'IC', '0700', 5, '정다섯', 'M005', NULL, NULL), "
                "(:D, '201', 1, 'IC', '0720', 1, '취소팀', '', NULL, NULL), "
                "(:D, '202', 1, 'IC', '0745', 1, '없는시간', '', NULL, NULL), "
                "(:D, '301', 1, 'IC', '0730', 1, '강일', 'M301', NULL, NULL), "
                "(:D, '302', 1, 'IC', '0730', 2, '강이', 'M302', NULL, NULL), "
                "(:D, '401', 1, 'OC', '0700', 1, '오코스', 'M401', NULL, NULL), "
                "('20261215', '501', 1, 'IC', '0700', 1, '다음날', '', NULL, NULL)"),
            day);
    // Caddy slots: IC 0700 and OC 0700 have a slot with no caddy number, meaning nothing is
    // assigned; IC 0730 has two assigned caddies.
    db.exec(QStringLiteral(
                "INSERT INTO HA011MS (POST_DATE, POST_COURSE, POST_TIME, SEQ_NO, CADY_NO, "
                "CADY_NAME, CADY_AMT) VALUES "
                "(:D, 'IC', '0700', '1', NULL, NULL, 150000), "
                "(:D, 'IC', '0730', '1', 'C01', '한캐디', 150000), "
                "(:D, 'IC', '0730', '2', 'C02', '두캐디', 130000), "
                "(:D, 'OC', '0700', '1', NULL, NULL, 150000)"),
            day);
    // Cart slots: IC 0700 has an empty slot, IC 0730 has cart K07, and OC 0700 has no cart row at
    // all.
    db.exec(QStringLiteral("INSERT INTO HA012MS (POST_DATE, POST_COURSE, POST_TIME, SEQ_NO, "
                           "CART_NO, CART_NAME) VALUES "
                           "(:D, 'IC', '0700', '1', NULL, NULL), "
                           "(:D, 'IC', '0730', '1', 'K07', '카트7')"),
            day);
    // Two active reservations and one with status RC for IC 0730; detailsOfSelectedTeam expects
    // only one remark in memRsvRemark.
    db.exec(QStringLiteral("INSERT INTO CA020MS (RSV_NO, COME_DATE, COURSE_CODE, COME_TIME, "
                           "STATUS_CODE, REMARKS) VALUES "
                           "('R1', :D, 'IC', '0730', 'RS', '가 우천시 연락'), "
                           "('R2', :D, 'IC', '0730', 'RS', '나 생일 축하'), "
                           "('R3', :D, 'IC', '0730', 'RC', '취소된 예약')"),
            day);

    MessageSeam::clear();
    m_form = new Board;
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    // The date is filled in, but no test starts with a search already done.
    m_form->mdtWorkDate->setText(kDay);
}

void TestTfrmHCI010::cleanup()
{
    delete m_form;
    m_form = nullptr;
}

void TestTfrmHCI010::search()
{
    m_form->bbtSearch->click();
}

// Compares the raw value in column 0 ("0700"), not the displayed "07:00"; returns -1 when no row
// matches.
int TestTfrmHCI010::rowOf(TRealGrid *grid, const QString &time) const
{
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (grid->cell(r, 0) == time)
            return r;
    }
    return -1;
}

QStringList TestTfrmHCI010::rowText(TRealGrid *grid, const QString &time) const
{
    const int r = rowOf(grid, time);
    // An empty list for a missing row, so comparisons against it fail instead of indexing out of
    // range.
    return r < 0 ? QStringList() : grid->rowValues(r);
}

void TestTfrmHCI010::select(TRealGrid *grid, const QString &time)
{
    const int r = rowOf(grid, time);
    QVERIFY(r >= 0);
    grid->setCurrentRow(r);
    // Calls the same handler as entering a row: it loads the team's details and makes this grid
    // the active one.
    m_form->rgrCourseEnter(grid);
}

// HA011MS counts caddy numbers; any other table name counts cart numbers in HA012MS. The table
// name is never put into the SQL as it was passed in.
QString TestTfrmHCI010::assigned(const QString &table, const QString &course, const QString &time)
{
    const QString no = table == QLatin1String("HA011MS") ? QStringLiteral("CADY_NO")
                                                         : QStringLiteral("CART_NO");
    const QString key = table == QLatin1String("HA011MS") ? QStringLiteral("HA011MS")
                                                          : QStringLiteral("HA012MS");
    // Counts only slots whose number is set, so empty slots read as "0".
    return dbsDB().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE POST_DATE = :D AND "
                                         "POST_COURSE = :C AND POST_TIME = :T AND %2 IS NOT NULL")
                              .arg(key, no),
                          {{QStringLiteral("D"), kDay},
                           {QStringLiteral("C"), course},
                           {QStringLiteral("T"), time}});
}

void TestTfrmHCI010::controls()
{
    // The board starts in search mode with automatic refresh checked at 30 seconds, allowed
    // between 10 and 360, and the timer not yet running.
    QCOMPARE(m_form->windowTitle(), QStringLiteral("경기진행 등록"));
    QCOMPARE(m_form->programId(), QStringLiteral("HCI010"));
    QVERIFY(m_form->isSearchMode());
    auto autoSearch = m_form->findChild<QCheckBox *>(QStringLiteral("chbAutoSearch"));
    auto seconds = m_form->findChild<QSpinBox *>(QStringLiteral("wneAutoSearchTime"));
    QVERIFY(autoSearch && seconds);
    QVERIFY(autoSearch->isChecked());
    QCOMPARE(seconds->value(), 30);
    QCOMPARE(seconds->minimum(), 10);
    QCOMPARE(seconds->maximum(), 360);
    QVERIFY(!m_form->tmeAutoSearch->isActive());
    TRealGrid *in = m_form->findChild<TRealGrid *>(QStringLiteral("rgrInCourse"));
    QVERIFY(in);
    QStringList titles;
    // Titles of the visible columns only. Column 8 holds the course code (rowText shows "IC"
    // there) and stays hidden.
    for (int c : in->visibleColumns())
        titles << in->columnTitle(c);
    QCOMPARE(titles, (QStringList{"티업시간", "내장자1", "내장자2", "내장자3", "내장자4",
                                  "내장객5", "캐디배치여부", "카트배치유무"}));
    QVERIFY(!in->isColumnVisible(8));
    // Save is hidden, and the three buttons stay disabled until a search.
    QVERIFY(!m_form->bbtSave->isVisible());
    for (const char *name : {"bbtTeamPrint", "bbtMemberInfo", "bbtRefresh"})
        QVERIFY2(!m_form->findChild<QPushButton *>(QLatin1String(name))->isEnabled(), name);
    QCOMPARE(m_form->bbtTeamPrint->text(), QStringLiteral("팀배정표출력(F4)"));
}

void TestTfrmHCI010::searchRefusals_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << "" << "경기일자을(를) 먼저 입력하십시오.";
    // Month 13 makes the date invalid.
    QTest::newRow("no such day") << "20261332" << "경기일자을(를) 정확히 입력하십시오.";
}

void TestTfrmHCI010::searchRefusals()
{
    QFETCH(QString, date);
    QFETCH(QString, message);
    m_form->mdtWorkDate->setText(date);
    search();
    QCOMPARE(MessageSeam::lastMessage(), message);
    QVERIFY(m_form->isSearchMode());
    // A refused search fills no rows and does not start the timer.
    QCOMPARE(m_form->rgrInCourse->rowCount(), 0);
    QVERIFY(!m_form->tmeAutoSearch->isActive());
}

void TestTfrmHCI010::boardsFromTeeSheet()
{
    search();
    QVERIFY(MessageSeam::shown().isEmpty());
    QVERIFY(!m_form->isSearchMode());
    TRealGrid *in = m_form->rgrInCourse;
    QStringList times;
    for (int r = 0; r < in->rowCount(); ++r)
        times << in->cell(r, 0);
    // 0720 has status RC and is left out; the 0745 team has no tee-sheet row; the next day's row
    // is excluded.
    QCOMPARE(times, (QStringList{"0700", "0710", "0730"}));
    // The cell holds 0700 while the grid displays 07:00.
    QCOMPARE(in->displayText(0, 0), QStringLiteral("07:00"));
    // Players come in COME_SEQ order even though 박셋 was inserted first. The caddy flag is N at
    // 0700 because its slot has no caddy number.
    QCOMPARE(rowText(in, "0700"),
             (QStringList{"0700", "김하나", "이둘", "박셋", "최넷", "정다섯", "N", "N", "IC"}));
    // A tee time with no team shows empty names and empty flags rather than N.
    QCOMPARE(rowText(in, "0710"), (QStringList{"0710", "", "", "", "", "", "", "", "IC"}));
    QCOMPARE(rowText(in, "0730"), (QStringList{"0730", "강일", "강이", "", "", "", "Y", "Y", "IC"}));
    QCOMPARE(m_form->rgrOutCourse->rowCount(), 1);
    QCOMPARE(rowText(m_form->rgrOutCourse, "0700"),
             (QStringList{"0700", "오코스", "", "", "", "", "N", "N", "OC"}));
    // The In board has rows: it is the active one, on its first team.
    QCOMPARE(m_form->activeGrid(), in);
    // The In board has rows, so it becomes active on its first team, and the refresh timer starts
    // at 30 seconds.
    QCOMPARE(m_form->selectedTeam(), (TTeamKey{kDay, "IC", "0700"}));
    QVERIFY(m_form->tmeAutoSearch->isActive());
    QCOMPARE(m_form->tmeAutoSearch->intervalSeconds(), 30);
}

void TestTfrmHCI010::detailsOfSelectedTeam()
{
    search();
    select(m_form->rgrInCourse, "0730");
    QCOMPARE(m_form->selectedTeam(), (TTeamKey{kDay, "IC", "0730"}));
    // Details of IC 0730: two players with their lockers, the remark, two caddies and one cart.
    QCOMPARE(m_form->rgrComeInfo->rowCount(), 2);
    QCOMPARE(m_form->rgrComeInfo->cell(0, QStringLiteral("COME_NAME")), QStringLiteral("강일"));
    QCOMPARE(m_form->rgrComeInfo->cell(1, QStringLiteral("LOCKER_NO")), QStringLiteral("302"));
    QCOMPARE(m_form->memRsvRemark->toPlainText(), QStringLiteral("나 생일 축하"));
    QCOMPARE(m_form->rgrCadyInfo->rowCount(), 2);
    QCOMPARE(m_form->rgrCadyInfo->cell(1, QStringLiteral("CADY_NAME")), QStringLiteral("두캐디"));
    QCOMPARE(m_form->rgrCartInfo->rowCount(), 1);
    QCOMPARE(m_form->rgrCartInfo->cell(0, QStringLiteral("CART_NO")), QStringLiteral("K07"));

    // A team without assignments: players only.
    select(m_form->rgrOutCourse, "0700");
    QCOMPARE(m_form->selectedTeam(), (TTeamKey{kDay, "OC", "0700"}));
    QCOMPARE(m_form->rgrComeInfo->rowCount(), 1);
    // The OC 0700 caddy slot has no number and is not listed, so only assigned caddies appear.
    QCOMPARE(m_form->rgrCadyInfo->rowCount(), 0);
    QCOMPARE(m_form->rgrCartInfo->rowCount(), 0);
    QVERIFY(m_form->memRsvRemark->toPlainText().isEmpty());
    QVERIFY(MessageSeam::shown().isEmpty());
}

void TestTfrmHCI010::activeBoardColours()
{
    search();
    select(m_form->rgrOutCourse, "0700");
    QCOMPARE(m_form->activeGrid(), m_form->rgrOutCourse);
    // The tag marks the active board with 1 and the other with 0. The colours are compared as
    // literal values, and the inactive board's cells use the buttonFace colours.
    QCOMPARE(m_form->rgrOutCourse->property("tag").toInt(), 1);
    QCOMPARE(m_form->rgrInCourse->property("tag").toInt(), 0);
    QCOMPARE(m_form->rgrOutCourse->colors().selection, QColor(0x42, 0x88, 0xD5));
    QCOMPARE(m_form->rgrOutCourse->colors().title, QColor(0xE0, 0xBE, 0x7E));
    QCOMPARE(m_form->rgrOutCourse->colors().cell, QColor(0xFB, 0xD6, 0xBD));
    QCOMPARE(m_form->rgrInCourse->colors().cell, TRealColors::buttonFace().cell);
    // Only the active course's label gets this window colour.
    QCOMPARE(m_form->lblOutCourse->palette().color(QPalette::Window), QColor(0x93, 0x91, 0xF2));
    QVERIFY(m_form->lblInCourse->palette().color(QPalette::Window) != QColor(0x93, 0x91, 0xF2));
}

void TestTfrmHCI010::refreshFillsShownRowsOnly()
{
    search();
    db::Database &db = dbsDB();
    const QHash<QString, QString> day{{QStringLiteral("D"), kDay}};
    // Meanwhile: a team checks in for 0710, OC 0700 gets a second player and a cart elsewhere,
    // a tee time 0800 opens with a team (not on the board until a new search).
    db.exec(QStringLiteral("INSERT INTO HA010MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, COME_COURSE, "
                           "COME_TIME, COME_SEQ, COME_NAME) VALUES "
                           "(:D, '110', 1, 'IC', '0710', 1, '늦은팀'), "
                           "(:D, '402', 1, 'OC', '0700', 2, '오둘'), "
                           "(:D, '120', 1, 'IC', '0800', 1, '새시간')"),
            day);
    db.exec(QStringLiteral("INSERT INTO CX032MS (USE_DATE, COURSE_CODE, TEE_TIME, STATUS_CODE) "
                           "VALUES (:D, 'IC', '0800', 'RS')"),
            day);
    db.exec(QStringLiteral("UPDATE HA012MS SET CART_NO = 'K09' WHERE POST_DATE = :D AND "
                           "POST_COURSE = 'IC' AND POST_TIME = '0700'"),
            day);
    // fireNow runs one refresh tick at once and reports whether a refresh happened.
    QVERIFY(m_form->tmeAutoSearch->fireNow());
    // Row counts are unchanged: the refresh fills existing rows only, so 0800 stays off until a
    // new search.
    QCOMPARE(m_form->rgrInCourse->rowCount(), 3);
    QCOMPARE(m_form->rgrOutCourse->rowCount(), 1);
    QCOMPARE(rowText(m_form->rgrInCourse, "0710").mid(1, 7),
             (QStringList{"늦은팀", "", "", "", "", "N", "N"}));
    // Setting K09 on the 0700 cart slot turns its cart flag to Y.
    QCOMPARE(rowText(m_form->rgrInCourse, "0700").mid(6, 2), (QStringList{"N", "Y"}));
    QCOMPARE(rowText(m_form->rgrOutCourse, "0700").mid(1, 2), (QStringList{"오코스", "오둘"}));
    QCOMPARE(rowOf(m_form->rgrInCourse, "0800"), -1);
    QVERIFY(MessageSeam::shown().isEmpty());
}

void TestTfrmHCI010::refreshOff()
{
    // Automatic refresh is switched off and set to 45 seconds before the search, so the search
    // never starts the timer.
    m_form->chbAutoSearch->setChecked(false);
    m_form->wneAutoSearchTime->setValue(45);
    search();
    QVERIFY(!m_form->tmeAutoSearch->isActive());
    QVERIFY(!m_form->tmeAutoSearch->fireNow());
    // A cancellation leaves it off.
    select(m_form->rgrInCourse, "0730");
    MessageSeam::queueAnswer(true);
    // Called directly on the In board with yes queued; the cancellation does not switch the
    // refresh back on.
    m_form->CancelAssignment(m_form->rgrInCourse);
    QVERIFY(!m_form->tmeAutoSearch->isActive());
}

void TestTfrmHCI010::assignRefusals_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("message");
    // 0730 already has caddies; 0710 has no team to assign.
    QTest::newRow("assigned already") << "0730" << "이미 배치작업이 확정되었습니다";
    QTest::newRow("time without a team")
        << "0710" << "경기진행 정보가 확정되지 않았습니다. 프론트에 문의하십시요";
}

void TestTfrmHCI010::assignRefusals()
{
    QFETCH(QString, time);
    QFETCH(QString, message);
    search();
    select(m_form->rgrInCourse, time);
    m_form->rgrInCourse->setFocus();
    QTest::keyClick(m_form->rgrInCourse, Qt::Key_F10);
    QCOMPARE(MessageSeam::lastMessage(), message);
    // Both refusals come before the dialog, and the refresh keeps running.
    QCOMPARE(m_form->dialogs, 0);
    QVERIFY(m_form->tmeAutoSearch->isActive());
}

void TestTfrmHCI010::assignSuspendsRefresh_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("closed") << false;
}

void TestTfrmHCI010::assignSuspendsRefresh()
{
    QFETCH(bool, ok);
    search();
    select(m_form->rgrInCourse, "0700");
    // Starts as true, so the assertion proves that fireNow ran inside the dialog and returned
    // false.
    bool refreshedWhileOpen = true;
    TTeamKey opened;
    // Stands in for the dialog: it records the team, changes a name on the OC board, tries a
    // refresh, and on OK assigns caddy C05 to the IC 0700 slot.
    m_form->dialog = [&](const TTeamKey &team) {
        opened = team;
        // Another desk's change must not reach the board while the dialog is open.
        dbsDB().exec(QStringLiteral("UPDATE HA010MS SET COME_NAME = '바뀐이름' WHERE "
                                    "SALE_DATE = :D AND LOCKER_NO = '401'"),
                     {{QStringLiteral("D"), kDay}});
        refreshedWhileOpen = m_form->tmeAutoSearch->fireNow();
        if (ok) {
            dbsDB().exec(QStringLiteral(
                             "UPDATE HA011MS SET CADY_NO = 'C05', CADY_NAME = '새캐디' WHERE "
                             "POST_DATE = :D AND POST_COURSE = 'IC' AND POST_TIME = '0700'"),
                         {{QStringLiteral("D"), kDay}});
        }
        return ok;
    };
    QTest::keyClick(m_form->rgrInCourse, Qt::Key_F10);
    QCOMPARE(m_form->dialogs, 1);
    QCOMPARE(opened, (TTeamKey{kDay, "IC", "0700"}));
    QVERIFY(!refreshedWhileOpen);
    // The OC row still shows the old name after the dialog returns.
    QCOMPARE(rowText(m_form->rgrOutCourse, "0700").at(1), QStringLiteral("오코스"));
    // The timer is running again once the dialog has closed.
    QVERIFY(m_form->tmeAutoSearch->isActive());
    QCOMPARE(rowText(m_form->rgrInCourse, "0700").mid(6, 2),
             ok ? (QStringList{"Y", "Y"}) : (QStringList{"N", "N"}));
    // After OK the details show the newly assigned caddy; after closing there are none.
    QCOMPARE(m_form->rgrCadyInfo->rowCount(), ok ? 1 : 0);
    // After OK the team sheet is printed (to a PDF file by the settings).
    QCOMPARE(!m_form->lastSheetFile().isEmpty(), ok);
    if (ok)
        QVERIFY(QFileInfo::exists(m_form->lastSheetFile()));
    QVERIFY(MessageSeam::shown().isEmpty());
}

void TestTfrmHCI010::cancelRefusals_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("message");
    // 0700 has slots but nothing assigned, 0710 has no team, and 0730 is refused when the question
    // is answered No.
    QTest::newRow("nothing assigned") << "0700" << true << "배치작업이 이루어지지 않았습니다";
    QTest::newRow("time without a team") << "0710" << true << "배치작업이 이루어지지 않았습니다";
    QTest::newRow("answered No") << "0730" << false << "정말 배치취소 하시겠습니까?";
}

void TestTfrmHCI010::cancelRefusals()
{
    QFETCH(QString, time);
    QFETCH(bool, answer);
    QFETCH(QString, message);
    search();
    select(m_form->rgrInCourse, time);
    MessageSeam::queueAnswer(answer);
    QTest::keyClick(m_form->rgrInCourse, Qt::Key_F11);
    // Exactly one box in every case.
    QCOMPARE(MessageSeam::shown().size(), 1);
    QCOMPARE(MessageSeam::lastMessage(), message);
    // The assignments at 0730 are untouched in every case, both in the database and in the board's
    // flags.
    QCOMPARE(assigned("HA011MS", "IC", "0730"), QStringLiteral("2"));
    QCOMPARE(assigned("HA012MS", "IC", "0730"), QStringLiteral("1"));
    QCOMPARE(rowText(m_form->rgrInCourse, "0730").mid(6, 2), (QStringList{"Y", "Y"}));
}

void TestTfrmHCI010::cancelClearsInOneTransaction()
{
    search();
    select(m_form->rgrInCourse, "0730");
    MessageSeam::queueAnswer(true);
    // Confirmed with yes: only the question appears, with no further message.
    QTest::keyClick(m_form->rgrInCourse, Qt::Key_F11);
    QCOMPARE(MessageSeam::shown().size(), 1);
    QCOMPARE(MessageSeam::shown().first().kind, QStringLiteral("question"));
    QCOMPARE(assigned("HA011MS", "IC", "0730"), QStringLiteral("0"));
    QCOMPARE(assigned("HA012MS", "IC", "0730"), QStringLiteral("0"));
    // Caddies and carts were cleared and no transaction is left open.
    QVERIFY(!dbsDB().inTransaction());
    QCOMPARE(rowText(m_form->rgrInCourse, "0730").mid(6, 2), (QStringList{"N", "N"}));
    QCOMPARE(m_form->rgrCadyInfo->rowCount(), 0);
    QCOMPARE(m_form->rgrCartInfo->rowCount(), 0);
    // The refresh timer keeps running after a cancellation.
    QVERIFY(m_form->tmeAutoSearch->isActive());
    // The slots stay: the team can be assigned again.
    MessageSeam::clear();
    // F10 now reaches the dialog instead of the "already assigned" refusal.
    m_form->dialog = [](const TTeamKey &) { return false; };
    QTest::keyClick(m_form->rgrInCourse, Qt::Key_F10);
    QCOMPARE(m_form->dialogs, 1);
}

void TestTfrmHCI010::cancelFailureRollsBack()
{
    db::Database &db = dbsDB();
    // The cart slots refuse every change: the caddies cleared before must come back.
    if (TestDb::isPostgres()) {
        db.exec(QStringLiteral("CREATE OR REPLACE FUNCTION hci010_refuse() RETURNS trigger AS $$ "
                               "BEGIN RAISE EXCEPTION '카트 자료 잠김'; END $$ LANGUAGE plpgsql"));
        db.exec(QStringLiteral("CREATE TRIGGER hci010_refuse BEFORE UPDATE OR DELETE ON HA012MS "
                               "FOR EACH ROW EXECUTE FUNCTION hci010_refuse()"));
    } else {
        db.exec(QStringLiteral("CREATE TRIGGER hci010_refuse_u BEFORE UPDATE ON HA012MS "
                               "BEGIN SELECT RAISE(ABORT, '카트 자료 잠김'); END"));
        db.exec(QStringLiteral("CREATE TRIGGER hci010_refuse_d BEFORE DELETE ON HA012MS "
                               "BEGIN SELECT RAISE(ABORT, '카트 자료 잠김'); END"));
    }
    search();
    select(m_form->rgrInCourse, "0730");
    MessageSeam::queueAnswer(true);
    QTest::keyClick(m_form->rgrInCourse, Qt::Key_F11);
    // The triggers are dropped right after the key press, so the checks and later tests run
    // without them.
    if (TestDb::isPostgres()) {
        db.exec(QStringLiteral("DROP TRIGGER hci010_refuse ON HA012MS"));
        db.exec(QStringLiteral("DROP FUNCTION hci010_refuse()"));
    } else {
        db.exec(QStringLiteral("DROP TRIGGER hci010_refuse_u"));
        db.exec(QStringLiteral("DROP TRIGGER hci010_refuse_d"));
    }
    const auto shown = MessageSeam::shown();
    // The question, then a database error that carries the trigger's text.
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.at(1).kind, QStringLiteral("error"));
    QVERIFY2(shown.at(1).message.startsWith(
                 QStringLiteral("자료를 저장하지 못했습니다.\r\r에러내용:\r")),
             qPrintable(shown.at(1).message));
    QVERIFY(shown.at(1).message.contains(QStringLiteral("카트 자료 잠김")));
    QCOMPARE(assigned("HA011MS", "IC", "0730"), QStringLiteral("2"));
    QCOMPARE(assigned("HA012MS", "IC", "0730"), QStringLiteral("1"));
    // The transaction is closed after the rollback, and the board row and the caddy grid still
    // show the assignment.
    QVERIFY(!db.inTransaction());
    QCOMPARE(rowText(m_form->rgrInCourse, "0730").mid(6, 2), (QStringList{"Y", "Y"}));
    QCOMPARE(m_form->rgrCadyInfo->rowCount(), 2);
    QVERIFY(m_form->tmeAutoSearch->isActive());
}

void TestTfrmHCI010::teamSheetValues()
{
    // Five players, five caddies and five carts: the sheet takes the first four of each.
    db::Database &db = dbsDB();
    // Matches only on POST_TIME, so the OC 0700 slots are removed as well; OC 0700 is then left
    // without caddies for the print check below.
    db.exec(QStringLiteral("DELETE FROM HA011MS WHERE POST_TIME = '0700'"));
    db.exec(QStringLiteral("DELETE FROM HA012MS WHERE POST_TIME = '0700'"));
    for (int i = 1; i <= 5; ++i) {
        // Caddies are C11 to C15 and carts K21 to K25; the cart names reuse the caddy names.
        const QHash<QString, QString> p{{QStringLiteral("D"), kDay},
                                        {QStringLiteral("S"), QString::number(i)},
                                        {QStringLiteral("C"), QStringLiteral("C1%1").arg(i)},
                                        {QStringLiteral("N"), QStringLiteral("캐디%1").arg(i)},
                                        {QStringLiteral("K"), QStringLiteral("K2%1").arg(i)}};
        // The caddy insert has no :K, so K is dropped from its copy of the parameters.
        QHash<QString, QString> cady = p;
        cady.remove(QStringLiteral("K"));
        db.exec(QStringLiteral("INSERT INTO HA011MS (POST_DATE, POST_COURSE, POST_TIME, SEQ_NO, "
                               "CADY_NO, CADY_NAME, CADY_AMT) VALUES (:D, 'IC', '0700', :S, :C, "
                               ":N, 100000)"),
                cady);
        db.exec(QStringLiteral("INSERT INTO HA012MS (POST_DATE, POST_COURSE, POST_TIME, SEQ_NO, "
                               "CART_NO, CART_NAME) VALUES (:D, 'IC', '0700', :S, :K, :N)"),
                {{QStringLiteral("D"), kDay}, {QStringLiteral("S"), p.value("S")},
                 {QStringLiteral("K"), p.value("K")}, {QStringLiteral("N"), p.value("N")}});
    }
    search();
    select(m_form->rgrInCourse, "0700");
    TfrmHCP010 sheet;
    // Slot 3 is filled in advance, so the checks show that FillTeamSheet overwrites it.
    sheet.setCady(3, QStringLiteral("OLD"), QStringLiteral("OLD"));
    m_form->FillTeamSheet(sheet);
    // The date is shown with dashes, the course by its name and the time with a colon.
    QCOMPARE(sheet.labelText("qrlComeDate"), QStringLiteral("2026-12-14"));
    QCOMPARE(sheet.labelText("qrlComeCourse"), QStringLiteral("IN"));
    QCOMPARE(sheet.labelText("qrlComeTime"), QStringLiteral("07:00"));
    // The first four players in COME_SEQ order, with lockers 101 to 104 and the caddies and carts
    // matched by index.
    const QStringList names{"김하나", "이둘", "박셋", "최넷"};
    for (int n = 0; n < 4; ++n) {
        QCOMPARE(sheet.labelText(QStringLiteral("qrlComeName%1").arg(n)), names.at(n));
        QCOMPARE(sheet.labelText(QStringLiteral("qrlLockerNo%1").arg(n)),
                 QStringLiteral("10%1").arg(n + 1));
        QCOMPARE(sheet.labelText(QStringLiteral("qrlCadyNo%1").arg(n)), QStringLiteral("C1%1").arg(n + 1));
        QCOMPARE(sheet.labelText(QStringLiteral("qrlCadyName%1").arg(n)),
                 QStringLiteral("캐디%1").arg(n + 1));
        QCOMPARE(sheet.labelText(QStringLiteral("qrlCartNo%1").arg(n)), QStringLiteral("K2%1").arg(n + 1));
    }
    QCOMPARE(sheet.labelText("qrlMemberNo0"), QStringLiteral("M001"));
    // 이둘 has an empty member number, which gives an empty label.
    QCOMPARE(sheet.labelText("qrlMemberNo1"), QString());
    // The sheet has no fifth-player label, so the fifth player is dropped.
    QVERIFY(!sheet.label("qrlComeName4"));

    // "팀배정표출력(F4)" prints the sheet when caddies are assigned, nothing otherwise.
    m_form->bbtTeamPrint->click();
    QVERIFY(QFileInfo::exists(m_form->lastSheetFile()));
    const QString first = m_form->lastSheetFile();
    select(m_form->rgrOutCourse, "0700");
    m_form->bbtTeamPrint->click();
    // OC 0700 lost its caddy slots above, so nothing is printed and the last file name does not
    // change.
    QCOMPARE(m_form->lastSheetFile(), first);
    QVERIFY(MessageSeam::shown().isEmpty());
}

void TestTfrmHCI010::cancelButton()
{
    search();
    select(m_form->rgrInCourse, "0730");
    // Cancel empties both boards and the details, clears the active board and stops the timer.
    m_form->bbtCancel->click();
    QVERIFY(m_form->isSearchMode());
    QCOMPARE(m_form->rgrInCourse->rowCount(), 0);
    QCOMPARE(m_form->rgrOutCourse->rowCount(), 0);
    QVERIFY(!m_form->activeGrid());
    QVERIFY(!m_form->tmeAutoSearch->isActive());
    QCOMPARE(m_form->rgrComeInfo->rowCount(), 0);
    QCOMPARE(m_form->rgrCadyInfo->rowCount(), 0);
    QVERIFY(m_form->memRsvRemark->toPlainText().isEmpty());
    // The automatic refresh checkbox is enabled again in search mode.
    QVERIFY(m_form->chbAutoSearch->isEnabled());
}

QTEST_MAIN(TestTfrmHCI010)
#include "tst_tfrmhci010.moc"
