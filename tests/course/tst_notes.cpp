/*
 * Drives the member-note screen TfrmHCI050 and the accident screen TfrmHCI060 by finding their
 * controls by object name, then checks HD040MS and HD050MS with SQL. One TfrmZZD000 from
 * initTestCase holds the connection for all tests. Before each test, init empties the note,
 * accident, member and number-counter tables and seeds two members, of whom only kKim has a
 * profile. MessageSeam records each box and answers questions from a queue. The CheckinDialogs
 * shown hook lets a test act inside the member look-up dialog, and cleanupTestCase resets it.
 * rows() flattens a query to text so whole rows compare in one QCOMPARE.
 */
#include "core/Db.h"
#include "course/TfrmHCI050.h"
#include "course/TfrmHCI060.h"
#include "framework/controls/CodeCombo.h"
#include "framework/controls/MaskEdit.h"
#include "framework/controls/NumEdit.h"
#include "framework/grid/RealGrid.h"
#include "frontdesk/CheckinDialogs.h"
#include "shell/MessageBoxes.h"
#include "shell/TfrmZZD000.h"
#include "support/TestDb.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <memory>

// The member-note screen (search, save and delete through one handler without a question,
// Cancel, the member look-ups, the save error box) and the accident screen (rows saved,
// reloaded and deleted, numbers from the server, registration numbers listed masked and kept
// when they come back masked, the save error box). Controls are found by their names.

namespace {

const QString kDay = QStringLiteral("20250611");
const QString kHong = QStringLiteral("0012345600");      // no profile
const QString kKim = QStringLiteral("0012345601");       // with a profile
const QString kLossId = QStringLiteral("7203151234567");
// The save error boxes checked below start with this text, and the reason follows after the two
// carriage returns.
const QString kSaveError = QStringLiteral("자료를 저장하지 못했습니다.\r\r에러내용:\r");

// Finds a named child of type T; a missing control logs a warning and yields null, so a misnamed
// control shows up in the log before the test fails where it is used.
template<typename T>
T *child(QWidget *form, const QString &name)
{
    auto w = form->findChild<T *>(name);
    if (!w)
        qWarning("no control %s", qPrintable(name));
    return w;
}

QLineEdit *edit(QWidget *form, const QString &name) { return child<QLineEdit>(form, name); }
QPushButton *button(QWidget *form, const QString &name) { return child<QPushButton>(form, name); }

} // namespace

class TestNotes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void profileSavedReloadedDeleted();
    void profileWithoutRowKeepsFields();
    void profileSaveRefused_data();
    void profileSaveRefused();
    void memberLookups();

    void accidentsSavedReloadedDeleted();
    void maskedNumberThroughScreen_data();
    void maskedNumberThroughScreen();
    void accidentSaveRefused();

private:
    QString value(const QString &sql) { return dbsDB().scalar(sql); }
    QString rows(const QString &sql);
    void openProfile(TfrmHCI050 &form, const QString &memberNo);
    void openDay(TfrmHCI060 &form);
    std::unique_ptr<TfrmZZD000> m_dm;
};

void TestNotes::initTestCase()
{
    MessageSeam::script();
    db::Database setup(QStringLiteral("notes_setup"));
    QString error;
    QVERIFY2(TestDb::openWithSchema(setup, &error), qPrintable(error));
    const db::ConnectTarget target = TestDb::targetOf(setup);
    setup.close();
    m_dm = std::make_unique<TfrmZZD000>(target);
    QVERIFY(m_dm->ok());
}

void TestNotes::cleanupTestCase()
{
    CheckinDialogs::setShownHook({});
    m_dm.reset();
    MessageSeam::stop();
}

void TestNotes::init()
{
    db::Database &db = dbsDB();
    for (const char *table : {"HD040MS", "HD050MS", "BB010MS", "NUMBER_COUNTER"})
        db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    db.exec(QStringLiteral("INSERT INTO BB010MS (MEMBER_NO, MEMBER_NAME, USE_DATE_TO) VALUES "
                           "(:H, '홍길동', '99991231'), (:K, '김영희', '99991231')"),
            {{"H", kHong}, {"K", kKim}});
    // kKim's profile sets CHARACTER_GUBUN and LANG_USE_GUBUN to 03 and SPEED_GUBUN to 02, values
    // profileWithoutRowKeepsFields reads back.
    db.exec(QStringLiteral("INSERT INTO HD040MS (MEMBER_NO, MEMBER_NAME, CAR_NO, DRIVER_ROAD_1, "
                           "IRON_ROAD, CHARACTER_GUBUN, SPEED_GUBUN, LANG_USE_GUBUN, "
                           "MEMBER_REMARK) VALUES (:K, '김영희', '34나7890', 215, 140, '03', "
                           "'02', '03', '허리 부상 이력')"),
            {{"K", kKim}});
    MessageSeam::clear();
}

// Joins a row's fields with ':' and the rows with ','; a field that reads empty leaves an empty
// segment, so runs of colons mark blank columns.
QString TestNotes::rows(const QString &sql)
{
    db::Query q(dbsDB());
    q.setSql(sql);
    q.open();
    QStringList out;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.fieldCount(); ++i)
            cells << q.value(i);
        out << cells.join(QLatin1Char(':'));
    }
    q.close();
    return out.join(QLatin1Char(','));
}

void TestNotes::openProfile(TfrmHCI050 &form, const QString &memberNo)
{
    // The member number goes in as given, empty included, so refusals can be tested through the
    // same path.
    edit(&form, QStringLiteral("edtMemberNo"))->setText(memberNo);
    button(&form, QStringLiteral("bbtSearch"))->click();
}

// --- Member notes

void TestNotes::profileSavedReloadedDeleted()
{
    TfrmHCI050 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), QStringLiteral("회원특기사항 등록"));
    // The five code combos, each on its first entry.
    const QStringList combos{"cboCharacterGubun", "cboSpeedGubun", "cboRoundingGubun",
                             "cboCadyCareGubun", "cboLangUseGubun"};
    for (const QString &name : combos) {
        auto combo = child<TCodeCombo>(&form, name);
        QVERIFY(combo);
        QCOMPARE(combo->currentIndex(), 0);
    }
    // Before a search the profile fields are locked.
    QVERIFY(!edit(&form, QStringLiteral("edtCarNo"))->isEnabled());

    openProfile(form, kHong);
    // edtExit is called directly to run the leave-the-field look-up that fills the member name.
    form.edtExit(edit(&form, QStringLiteral("edtMemberNo")));
    QCOMPARE(child<QLabel>(&form, QStringLiteral("wlbMemberName"))->text(),
             QStringLiteral("홍길동"));
    QVERIFY(!form.isSearchMode());
    QVERIFY(edit(&form, QStringLiteral("edtCarNo"))->isEnabled());
    edit(&form, QStringLiteral("edtCarNo"))->setText(QStringLiteral("12가3456"));
    edit(&form, QStringLiteral("edtDriver2"))->setText(QStringLiteral("TSR2"));
    child<TNumEdit>(&form, QStringLiteral("wneDriverRoad1"))->setValue(230);
    edit(&form, QStringLiteral("edtApproachRoad"))->setText(QStringLiteral("80"));
    child<TCodeCombo>(&form, QStringLiteral("cboSpeedGubun"))->setValue(QStringLiteral("03"));
    child<QPlainTextEdit>(&form, QStringLiteral("mmoMemberRemark"))
        ->setPlainText(QStringLiteral("그린에서 신중함\n퍼팅 라인 확인 요청"));
    button(&form, QStringLiteral("bbtSave"))->click();
    // Saved without a question or a box.
    QCOMPARE(MessageSeam::shown().size(), 0);
    // DRIVER_ROAD_2, never set, is saved as 0, and CHARACTER_GUBUN, left on its first entry, is
    // saved as 01; the newline in the remark is stored as typed.
    QCOMPARE(rows(QStringLiteral("SELECT MEMBER_NO, MEMBER_NAME, CAR_NO, DRIVER_2, "
                                 "DRIVER_ROAD_1, DRIVER_ROAD_2, APPROACH_ROAD, CHARACTER_GUBUN, "
                                 "SPEED_GUBUN, MEMBER_REMARK FROM HD040MS WHERE MEMBER_NO = '")
                  + kHong + "'"),
             kHong + QStringLiteral(":홍길동:12가3456:TSR2:230:0:80:01:03:"
                                    "그린에서 신중함\n퍼팅 라인 확인 요청"));
    QVERIFY(!form.isSearchMode());

    // Cancel empties the texts and zeroes the numbers; Search reads the profile back.
    button(&form, QStringLiteral("bbtCancel"))->click();
    QVERIFY(form.isSearchMode());
    QCOMPARE(edit(&form, QStringLiteral("edtCarNo"))->text(), QString());
    QCOMPARE(child<TNumEdit>(&form, QStringLiteral("wneDriverRoad1"))->value(), 0);
    QCOMPARE(child<QPlainTextEdit>(&form, QStringLiteral("mmoMemberRemark"))->toPlainText(),
             QString());
    // The member number survives Cancel, so Search reloads the same profile.
    button(&form, QStringLiteral("bbtSearch"))->click();
    QCOMPARE(edit(&form, QStringLiteral("edtCarNo"))->text(), QStringLiteral("12가3456"));
    QCOMPARE(child<TNumEdit>(&form, QStringLiteral("wneDriverRoad1"))->value(), 230);
    QCOMPARE(edit(&form, QStringLiteral("edtApproachRoad"))->text(), QStringLiteral("80"));
    QCOMPARE(child<TCodeCombo>(&form, QStringLiteral("cboSpeedGubun"))->value(),
             QStringLiteral("03"));

    // Delete runs the same handler with "2": the profile is gone, again without a question.
    button(&form, QStringLiteral("bbtDelete"))->click();
    QCOMPARE(MessageSeam::shown().size(), 0);
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM HD040MS WHERE MEMBER_NO = '") + kHong
                   + "'"),
             QStringLiteral("0"));
    // kKim's seeded profile remains, so only kHong's row was deleted.
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM HD040MS")), QStringLiteral("1"));
}

void TestNotes::profileWithoutRowKeepsFields()
{
    TfrmHCI050 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    openProfile(form, kKim);
    QCOMPARE(edit(&form, QStringLiteral("edtCarNo"))->text(), QStringLiteral("34나7890"));
    QCOMPARE(edit(&form, QStringLiteral("edtIronRoad"))->text(), QStringLiteral("140"));
    QCOMPARE(child<TCodeCombo>(&form, QStringLiteral("cboCharacterGubun"))->value(),
             QStringLiteral("03"));
    QCOMPARE(child<TCodeCombo>(&form, QStringLiteral("cboLangUseGubun"))->value(),
             QStringLiteral("03"));
    // A member without a profile: the texts as Cancel left them, the combos as they were.
    button(&form, QStringLiteral("bbtCancel"))->click();
    // kHong has no HD040MS row, so the search puts nothing into the fields.
    openProfile(form, kHong);
    QVERIFY(!form.isSearchMode());
    QCOMPARE(edit(&form, QStringLiteral("edtCarNo"))->text(), QString());
    QCOMPARE(edit(&form, QStringLiteral("edtIronRoad"))->text(), QString());
    // The combos keep kKim's 03 and 02, because Cancel resets only texts and numbers.
    QCOMPARE(child<TCodeCombo>(&form, QStringLiteral("cboCharacterGubun"))->value(),
             QStringLiteral("03"));
    QCOMPARE(child<TCodeCombo>(&form, QStringLiteral("cboSpeedGubun"))->value(),
             QStringLiteral("02"));
}

void TestNotes::profileSaveRefused_data()
{
    QTest::addColumn<QString>("memberNo");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("error");
    QTest::newRow("save, unknown member") << "0099999900" << "bbtSave"
                                          << "회원번호 0099999900은(는) 등록된 회원이 아닙니다.";
    QTest::newRow("save, no number") << "" << "bbtSave" << "회원번호을(를) 먼저 입력하십시오.";
    QTest::newRow("delete, no number") << "" << "bbtDelete" << "회원번호을(를) 먼저 입력하십시오.";
}

void TestNotes::profileSaveRefused()
{
    QFETCH(QString, memberNo);
    QFETCH(QString, button);
    QFETCH(QString, error);
    TfrmHCI050 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    openProfile(form, memberNo);
    edit(&form, QStringLiteral("edtCarNo"))->setText(QStringLiteral("99허9999"));
    // A snapshot of the whole table, compared after the click to show that nothing was written.
    const QString before = rows(QStringLiteral("SELECT * FROM HD040MS"));
    ::button(&form, button)->click();
    const auto shown = MessageSeam::shown();
    // Exactly one box, the error; neither save nor delete asks a question first.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().kind, QStringLiteral("error"));
    QCOMPARE(shown.first().message, kSaveError + error);
    QCOMPARE(rows(QStringLiteral("SELECT * FROM HD040MS")), before);
    QVERIFY(!form.isSearchMode());
}

void TestNotes::memberLookups()
{
    TfrmHCI050 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto number = edit(&form, QStringLiteral("edtMemberNo"));
    auto name = child<QLabel>(&form, QStringLiteral("wlbMemberName"));
    // Leaving the number shows its member's name; typing empties it.
    number->setText(kKim);
    form.edtExit(number);
    QCOMPARE(name->text(), QStringLiteral("김영희"));
    // Any edit of the number clears the shown name until the next look-up.
    QTest::keyClick(number, Qt::Key_Backspace);
    QCOMPARE(name->text(), QString());

    // The search button: the dialog seeded with the number; OK takes the member and searches.
    QString seeded;
    // The hook runs while the dialog is open: it records the seeded name field, selects kKim's row
    // and presses Return to accept.
    CheckinDialogs::setShownHook([&](QDialog *dialog) {
        auto field = dialog->findChild<QLineEdit *>(QStringLiteral("edtMemberName"));
        seeded = field ? field->text() : QStringLiteral("?");
        auto grid = dialog->findChild<TRealGrid *>(QStringLiteral("rgrGrid"));
        QVERIFY(grid && grid->rowCount() == 2);   // the whole membership of the number
        for (int r = 0; r < grid->rowCount(); ++r) {
            if (grid->cell(r, QStringLiteral("MEMBER_NO")) == kKim)
                grid->setCurrentRow(r);
        }
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Return);
    });
    number->setText(kKim);
    child<QToolButton>(&form, QStringLiteral("bbtMemberNo"))->click();
    // Reset at once so later dialogs open without the hook.
    CheckinDialogs::setShownHook({});
    QCOMPARE(seeded, kKim);
    QCOMPARE(number->text(), kKim);
    QCOMPARE(name->text(), QStringLiteral("김영희"));
    // Accepting the dialog also ran the search, so kKim's profile is on screen.
    QVERIFY(!form.isSearchMode());
    QCOMPARE(edit(&form, QStringLiteral("edtCarNo"))->text(), QStringLiteral("34나7890"));
}

// --- Accidents

void TestNotes::openDay(TfrmHCI060 &form)
{
    child<TMaskEdit>(&form, QStringLiteral("mdtWorkDate"))->setText(kDay);
    button(&form, QStringLiteral("bbtSearch"))->click();
}

void TestNotes::accidentsSavedReloadedDeleted()
{
    TfrmHCI060 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), QStringLiteral("골프사고기록 등록"));
    openDay(form);
    auto grid = child<TRealGrid>(&form, QStringLiteral("rgrGrid"));
    // An empty day offers one empty row.
    QCOMPARE(grid->rowCount(), 1);
    edit(&form, QStringLiteral("edtTrobName"))->setText(QStringLiteral("타구 사고"));
    // The time is typed as four digits, hours then minutes.
    child<TMaskEdit>(&form, QStringLiteral("mdtTrobTime"))->setText(QStringLiteral("1035"));
    child<TCodeCombo>(&form, QStringLiteral("cboTrobCourse"))->setValue(QStringLiteral("OC"));
    edit(&form, QStringLiteral("edtTrobHole"))->setText(QStringLiteral("4"));
    edit(&form, QStringLiteral("edtLossName"))->setText(QStringLiteral("박영호"));
    child<TMaskEdit>(&form, QStringLiteral("mdtLossIdNo"))->setText(kLossId);
    child<TMaskEdit>(&form, QStringLiteral("mdtLossZipCode"))->setText(QStringLiteral("135080"));
    edit(&form, QStringLiteral("edtOffenseName"))->setText(QStringLiteral("이준석"));
    edit(&form, QStringLiteral("edtTrobAfter"))->setText(QStringLiteral("병원 이송"));
    // Add moves to a new row while the first row's entries stay in the grid.
    button(&form, QStringLiteral("bbtAdd"))->click();
    QCOMPARE(grid->rowCount(), 2);
    edit(&form, QStringLiteral("edtTrobName"))->setText(QStringLiteral("낙뢰"));
    edit(&form, QStringLiteral("edtComeName2"))->setText(QStringLiteral("정다은"));
    // A row without a course shows none chosen: what it is saved with.
    QCOMPARE(child<TCodeCombo>(&form, QStringLiteral("cboTrobCourse"))->currentIndex(), -1);
    MessageSeam::queueAnswer(true);
    button(&form, QStringLiteral("bbtSave"))->click();
    // Unlike the member-note screen, the accident save asks first.
    QCOMPARE(MessageSeam::lastMessage(), QStringLiteral("저장 하시겠습니까?"));
    // The second row has only its name and COME_NAME2, so its other columns come back as empty
    // segments.
    QCOMPARE(rows(QStringLiteral("SELECT TROB_DATE, SEQ_NO, TROB_NAME, TROB_TIME, TROB_COURSE, "
                                 "TROB_HOLE, LOSS_NAME, LOSS_ID_NO, LOSS_ZIP_CODE, OFFENSE_NAME, "
                                 "TROB_AFTER, COME_NAME2 FROM HD050MS ORDER BY SEQ_NO")),
             QStringLiteral("20250611:1:타구 사고:1035:OC:4:박영호:7203151234567:135080:이준석:"
                            "병원 이송:,20250611:2:낙뢰:::::::::정다은"));

    // The reloaded list: numbers from the server, the registration number masked.
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->cell(0, QStringLiteral("SEQ_NO")), QStringLiteral("1"));
    QCOMPARE(grid->cell(1, QStringLiteral("SEQ_NO")), QStringLiteral("2"));
    // The grid holds the masked form, and the edit shows it through its field mask with a dash.
    QCOMPARE(grid->cell(0, QStringLiteral("LOSS_ID_NO")), QStringLiteral("7203151******"));
    grid->setCurrentRow(0);
    QCOMPARE(child<QLabel>(&form, QStringLiteral("wlbSeqNo"))->text(), QStringLiteral("1"));
    QCOMPARE(child<TMaskEdit>(&form, QStringLiteral("mdtLossIdNo"))->editText(),
             QStringLiteral("720315-1******"));

    // The first accident deleted.
    MessageSeam::queueAnswer(true);
    button(&form, QStringLiteral("bbtDelete"))->click();
    MessageSeam::queueAnswer(true);
    button(&form, QStringLiteral("bbtSave"))->click();
    QCOMPARE(rows(QStringLiteral("SELECT SEQ_NO, TROB_NAME FROM HD050MS")),
             QStringLiteral("2:낙뢰"));
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(form.statusMessage(), QStringLiteral("자료를 저장했습니다."));
}

void TestNotes::maskedNumberThroughScreen_data()
{
    QTest::addColumn<QString>("typed");      // typed into the field; "-" = left as shown
    QTest::addColumn<QString>("stored");
    // The masked number goes back untouched, and the full stored number must be kept.
    QTest::newRow("masked number left as shown") << "-" << kLossId;
    QTest::newRow("new number typed") << "8512312345678" << "8512312345678";
    // A cleared field clears the stored number.
    QTest::newRow("number cleared") << "" << "";
}

void TestNotes::maskedNumberThroughScreen()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    // Seeded directly so the screen loads both id numbers from the database, masked.
    dbsDB().exec(QStringLiteral("INSERT INTO HD050MS (TROB_DATE, SEQ_NO, TROB_NAME, LOSS_ID_NO, "
                                "OFFENSE_ID_NO) VALUES (:D, 1, '타구 사고', :L, '6811021234567')"),
                 {{"D", kDay}, {"L", kLossId}});
    TfrmHCI060 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    openDay(form);
    // OFFENSE_ID_NO is never edited, and its full value must survive the save in every row of the
    // table.
    QCOMPARE(child<TMaskEdit>(&form, QStringLiteral("mdtOffenseIdNo"))->text(),
             QStringLiteral("6811021******"));
    edit(&form, QStringLiteral("edtTrobInjury"))->setText(QStringLiteral("왼쪽 어깨 타박상"));
    if (typed != QLatin1String("-"))
        child<TMaskEdit>(&form, QStringLiteral("mdtLossIdNo"))->setText(typed);
    MessageSeam::queueAnswer(true);
    button(&form, QStringLiteral("bbtSave"))->click();
    QCOMPARE(MessageSeam::shown().size(), 1);   // the question only
    QCOMPARE(rows(QStringLiteral("SELECT TROB_INJURY, LOSS_ID_NO, OFFENSE_ID_NO FROM HD050MS")),
             QStringLiteral("왼쪽 어깨 타박상:%1:6811021234567").arg(stored));
}

void TestNotes::accidentSaveRefused()
{
    TfrmHCI060 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    openDay(form);
    edit(&form, QStringLiteral("edtTrobName"))->setText(QStringLiteral("카트 전복"));
    // An hour of 25 makes 2590 an invalid time, so the save is refused after the question.
    child<TMaskEdit>(&form, QStringLiteral("mdtTrobTime"))->setText(QStringLiteral("2590"));
    MessageSeam::queueAnswer(true);
    button(&form, QStringLiteral("bbtSave"))->click();
    const auto shown = MessageSeam::shown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.last().kind, QStringLiteral("error"));
    QCOMPARE(shown.last().message, kSaveError + QStringLiteral("사고시간을(를) 정확히 입력하십시오."));
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM HD050MS")), QStringLiteral("0"));
    // The refused save takes no number from the counter either.
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM NUMBER_COUNTER")), QStringLiteral("0"));
}

QTEST_MAIN(TestNotes)
#include "tst_notes.moc"
