/*
 * Drives the scorecard screen TfrmHCI020, the golf record screen TfrmHCI030 and the tournament
 * screen TfrmHCI040 through their buttons, controls and grids against a test database, then checks
 * what each one stored with SQL. initTestCase creates the schema once and keeps a TfrmZZD000 built
 * on that connection target for the whole run; the tests reach the database through dbsDB(). init
 * empties the score tables before every test and seeds the course list, the pars of IC and OC, and
 * one member. Message boxes go through MessageSeam: an answer is queued before a button that asks
 * a question, and shownMessages reads back the kind and text of every box in the order they
 * appeared.
 */
#include "core/Db.h"
#include "course/TfrmHCI020.h"
#include "course/TfrmHCI030.h"
#include "course/TfrmHCI040.h"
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
#include <QPushButton>
#include <QtTest>

#include <memory>

// The records of play on the screens: the scorecard (search, strokes against the pars, save,
// reload, delete, the refusal without a member number, a failed save), the golf records (rows
// numbered by the server, the identification number shown masked and kept), the tournament
// results (the search messages, the courses, the row totals, save, reload, delete) and the
// over-par rows of the scorecard and of the tournament, which count in opposite directions.

namespace {

// Game date for every test; the SQL checks repeat it as the literal '20260412', so changing it
// means changing those strings too.
const QString kDay = QStringLiteral("20260412");
// Tournament name; the queries in the tournament tests repeat it as a literal.
const QString kGame = QStringLiteral("봄 월례회");
// Stored in full; the golf record grid shows only its first seven characters followed by
// asterisks.
const QString kIdNo = QStringLiteral("7203151234567");
// Pars of holes 1 to 9 of IC, summing to 36; hole 4 is the only par 5 among the first four, which
// the tests use for the -5 over value. The list also serves as a round played exactly to par.
const QList<int> kInPars{4, 4, 3, 5, 4, 4, 3, 4, 5};   // IC
// Pars of OC, also summing to 36, so the two courses together give the 72 total that the screens
// show.
const QList<int> kOutPars{4, 5, 4, 3, 4, 4, 5, 3, 4};  // OC

// Looks up a named child of the given type. On a miss it logs the name and returns nullptr;
// callers dereference the result directly, so the logged name is the clue when a control is not
// found.
template<class T>
T *child(QWidget *form, const QString &name)
{
    T *w = form->findChild<T *>(name);
    if (!w)
        qWarning("no control %s", qPrintable(name));
    return w;
}

// Tries a TNumLabel first and then a TNumEdit, so one call reads both computed values (wnl…) and
// editable ones (wne…).
qint64 num(QWidget *form, const QString &name)
{
    if (auto label = form->findChild<TNumLabel *>(name))
        return label->value();
    if (auto edit = form->findChild<TNumEdit *>(name))
        return edit->value();
    qWarning("no number %s", qPrintable(name));
    // None of the expected values in these tests is -9999, so a missing control makes the
    // comparison fail instead of passing by accident.
    return -9999;
}

} // namespace

class TestScores : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void scorecardSavedReloadedDeleted();
    void scorecardCourses_data();
    void scorecardCourses();
    void scorecardWithoutMemberRefused();
    void scorecardSaveFailure();
    void scorecardMemberLookupSeeded();

    void golfRecordsSavedReloadedDeleted();

    void tournamentSearchMessages_data();
    void tournamentSearchMessages();
    void tournamentSavedReloadedDeleted();
    void tournamentStoredCourses();
    void tournamentLookup_data();
    void tournamentLookup();

    void overRowsOppositeSigns_data();
    void overRowsOppositeSigns();

private:
    // scalar returns one value as text, which is why the queries join several columns with '/' to
    // compare a whole row in a single QCOMPARE.
    QString value(const QString &sql) { return dbsDB().scalar(sql); }
    QStringList shownMessages() const;
    // Owned for the whole run and reset in cleanupTestCase before MessageSeam is stopped.
    std::unique_ptr<TfrmZZD000> m_dm;
};

void TestScores::initTestCase()
{
    // Scripting starts before any form exists, so no real message box can block the run.
    MessageSeam::script();
    db::Database setup(QStringLiteral("scores_setup"));
    QString error;
    QVERIFY2(TestDb::openWithSchema(setup, &error), qPrintable(error));
    const db::ConnectTarget target = TestDb::targetOf(setup);
    // The setup connection is needed only to build the schema and read its target; the module is
    // built from the target, not from this connection.
    setup.close();
    m_dm = std::make_unique<TfrmZZD000>(target);
    QVERIFY(m_dm->ok());
}

void TestScores::cleanupTestCase()
{
    m_dm.reset();
    MessageSeam::stop();
}

void TestScores::init()
{
    db::Database &db = dbsDB();
    // NUMBER_COUNTER is emptied with the data, so every test starts from the same server-side
    // numbering; the golf record test expects its rows to be numbered 1 and 2.
    for (const char *table : {"HD010MS", "HD020MS", "HD030MS", "HD030DT", "HF010MS",
                              "NUMBER_COUNTER", "BB010MS"})
        db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    // Only the C0101 list is replaced: IC, OC and EC in sort order. EC has no pars in HF010MS,
    // which gives a course whose pars are all 0; scorecardSaveFailure withdraws it mid-edit.
    db.exec(QStringLiteral("DELETE FROM ZX010MS WHERE HEAD = 'C0101'"));
    db.exec(QStringLiteral("INSERT INTO ZX010MS (HEAD, DETAIL, DETAIL_NAME, SORT_SEQ) VALUES "
                           "('C0101', 'IC', 'IN', 1), ('C0101', 'OC', 'OUT', 2), "
                           "('C0101', 'EC', '동코스', 3)"));
    // Nine holes per course, numbered 1 to 9, each par bound as a parameter from the lists above.
    for (int h = 0; h < 9; ++h) {
        db.exec(QStringLiteral("INSERT INTO HF010MS (COURSE_GUBUN, HOLE, PAR) VALUES "
                               "('IC', :H, :P)"),
                {{QStringLiteral("H"), QString::number(h + 1)},
                 {QStringLiteral("P"), QString::number(kInPars.at(h))}});
        db.exec(QStringLiteral("INSERT INTO HF010MS (COURSE_GUBUN, HOLE, PAR) VALUES "
                               "('OC', :H, :P)"),
                {{QStringLiteral("H"), QString::number(h + 1)},
                 {QStringLiteral("P"), QString::number(kOutPars.at(h))}});
    }
    // The one member; typing 00123 on the scorecard fills wlbMemberName with this name.
    db.exec(QStringLiteral("INSERT INTO BB010MS (MEMBER_NO, MEMBER_NAME) VALUES "
                           "('00123', '홍길동')"));
    // Cleared after seeding so that boxes or answers from an earlier test cannot leak into this
    // one.
    MessageSeam::clear();
}

// Produces "kind:message" entries in order, so comparing whole lists checks the box type, the text
// and that no other box appeared.
QStringList TestScores::shownMessages() const
{
    QStringList out;
    for (const MessageSeam::Shown &s : MessageSeam::shown())
        out << s.kind + QLatin1Char(':') + s.message;
    return out;
}

// --- Scorecard

void TestScores::scorecardSavedReloadedDeleted()
{
    // Every test builds its form on the stack and waits for it to be exposed before any input.
    TfrmHCI020 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), QStringLiteral("스코어카드 등록"));
    QCOMPARE(form.bbtDelete->text(), QStringLiteral("삭제(F9)"));
    form.mdtWorkDate->setText(kDay);
    // The member name is filled in as soon as the number is typed, before any search.
    form.edtMemberNo->setText(QStringLiteral("00123"));
    QCOMPARE(form.wlbMemberName->text(), QStringLiteral("홍길동"));
    // The search enters edit mode even though nothing is stored for this member and day.
    form.bbtSearch->click();
    QVERIFY(!form.isSearchMode());
    // No card yet: zeros on the first and second course, each unplayed hole minus its par.
    QCOMPARE(form.inNine.course->value(), QStringLiteral("IC"));
    QCOMPARE(form.outNine.course->value(), QStringLiteral("OC"));
    // Empty card: strokes are 0 and the pars come from HF010MS. Hole 4 of IC has par 5, so its
    // over value is 0 - 5 = -5; wnlStdTot is 36 + 36 = 72, and the stroke total is 0.
    QCOMPARE(num(&form, "wneInCoursePar1"), 0);
    QCOMPARE(num(&form, "wnlInCourseStd4"), 5);
    QCOMPARE(num(&form, "wnlInCourseOver4"), -5);
    QCOMPARE(num(&form, "wnlStdTot"), 72);
    QCOMPARE(num(&form, "wnlParTot"), 0);

    // IN 1 played in 5 against par 4 gives +1, and OUT 9 played in 3 against par 4 gives -1.
    // wnlParTot sums the strokes, 5 + 3 = 8, even though its name says par.
    child<TNumEdit>(&form, "wneInCoursePar1")->setValue(5);
    child<TNumEdit>(&form, "wneOutCoursePar9")->setValue(3);
    form.edtScoreRemark->setText(QStringLiteral("첫 버디"));
    QCOMPARE(num(&form, "wnlInCourseOver1"), 1);
    QCOMPARE(num(&form, "wneInCourseParTot"), 5);
    QCOMPARE(num(&form, "wnlOutCourseOver9"), -1);
    QCOMPARE(num(&form, "wnlParTot"), 8);

    // The answer is queued before the click; the save asks exactly one question and stays in edit
    // mode afterwards.
    MessageSeam::queueAnswer(true);
    form.bbtSave->click();
    QCOMPARE(shownMessages(), QStringList{QStringLiteral("question:저장 하시겠습니까?")});
    QVERIFY(!form.isSearchMode());
    // The unplayed IN hole 2 is stored as 0, and the member name is stored with the card.
    QCOMPARE(value("SELECT MEMBER_NAME || '/' || IN_COURSE_GUBUN || '/' || IN_HOLE_1 || '/' || "
                   "IN_HOLE_2 || '/' || OUT_COURSE_GUBUN || '/' || OUT_HOLE_9 || '/' || "
                   "SCORE_REMARK FROM HD010MS WHERE GAME_DATE = '20260412' "
                   "AND MEMBER_NO = '00123'"),
             QStringLiteral("홍길동/IC/5/0/OC/3/첫 버디"));

    // Cancel empties the card; the card is read again as it was stored.
    form.bbtCancel->click();
    // Cancel returns to search mode and clears the strokes, the pars, the member name and the
    // remark.
    QVERIFY(form.isSearchMode());
    QCOMPARE(num(&form, "wneInCoursePar1"), 0);
    QCOMPARE(num(&form, "wnlInCourseStd1"), 0);
    QVERIFY(form.wlbMemberName->text().isEmpty());
    QVERIFY(form.edtScoreRemark->text().isEmpty());
    form.edtMemberNo->setText(QStringLiteral("00123"));
    form.bbtSearch->click();
    // The reloaded card shows the stored strokes and recomputes the over value from the pars.
    QCOMPARE(num(&form, "wneInCoursePar1"), 5);
    QCOMPARE(num(&form, "wneOutCoursePar9"), 3);
    QCOMPARE(num(&form, "wnlInCourseOver1"), 1);
    QCOMPARE(form.edtScoreRemark->text(), QStringLiteral("첫 버디"));

    // Declined, nothing happens; confirmed, the card is gone and the screen is back to search.
    MessageSeam::clear();
    form.bbtDelete->click();
    QCOMPARE(shownMessages(),
             QStringList{QStringLiteral("question:현재 자료를 삭제하시겠습니까?")});
    QCOMPARE(value("SELECT COUNT(*) FROM HD010MS"), QStringLiteral("1"));
    QVERIFY(!form.isSearchMode());
    // With yes queued, the second delete removes the only row and resets the card to search mode
    // with zero strokes.
    MessageSeam::queueAnswer(true);
    form.bbtDelete->click();
    QCOMPARE(value("SELECT COUNT(*) FROM HD010MS"), QStringLiteral("0"));
    QVERIFY(form.isSearchMode());
    QCOMPARE(num(&form, "wneInCoursePar1"), 0);
}

// Each row stores a card whose IN hole 1 has 100 strokes, so firstOver is 100 minus the par of
// hole 1 on the IN course. Swapped courses: OC hole 1 par 4 gives 96. EC has no pars, so its total
// is 0 and the over value stays 100.
void TestScores::scorecardCourses_data()
{
    QTest::addColumn<QString>("inCourse");
    QTest::addColumn<QString>("outCourse");
    QTest::addColumn<int>("inParTotal");
    QTest::addColumn<int>("outParTotal");
    QTest::addColumn<int>("firstOver");   // IN hole 1 played in 100 strokes
    QTest::newRow("stored courses swapped") << "OC" << "IC" << 36 << 36 << 96;
    QTest::newRow("course without particulars") << "EC" << "OC" << 0 << 36 << 100;
}

void TestScores::scorecardCourses()
{
    QFETCH(QString, inCourse);
    QFETCH(QString, outCourse);
    QFETCH(int, inParTotal);
    QFETCH(int, outParTotal);
    QFETCH(int, firstOver);
    // Inserted directly so that the search loads the stored courses instead of the defaults.
    dbsDB().exec(QStringLiteral("INSERT INTO HD010MS (GAME_DATE, MEMBER_NO, IN_COURSE_GUBUN, "
                                "OUT_COURSE_GUBUN, IN_HOLE_1) VALUES ('20260412', '00123', :I, "
                                ":O, 100)"),
                 {{QStringLiteral("I"), inCourse}, {QStringLiteral("O"), outCourse}});
    TfrmHCI020 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.mdtWorkDate->setText(kDay);
    form.edtMemberNo->setText(QStringLiteral("00123"));
    form.bbtSearch->click();
    QCOMPARE(form.inNine.course->value(), inCourse);
    QCOMPARE(form.outNine.course->value(), outCourse);
    QCOMPARE(num(&form, "wnlInCourseStdTot"), inParTotal);
    QCOMPARE(num(&form, "wnlOutCourseStdTot"), outParTotal);
    QCOMPARE(num(&form, "wnlInCourseOver1"), firstOver);
    QCOMPARE(num(&form, "wnlStdTot"), inParTotal + outParTotal);
    // Changing a course takes its pars and recomputes the nine over-par values.
    form.inNine.course->setValue(QStringLiteral("IC"));
    QCOMPARE(num(&form, "wnlInCourseStd4"), 5);
    QCOMPARE(num(&form, "wnlInCourseOver1"), 96);
    QCOMPARE(num(&form, "wnlInCourseOver4"), -5);
    QCOMPARE(num(&form, "wnlInCourseOverTot"), 100 - 36);
}

void TestScores::scorecardWithoutMemberRefused()
{
    TfrmHCI020 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // No member number; the search still enters edit mode.
    form.mdtWorkDate->setText(kDay);
    form.bbtSearch->click();
    QVERIFY(!form.isSearchMode());
    child<TNumEdit>(&form, "wneInCoursePar1")->setValue(4);
    // The queued yes is never used, because the refusal comes before the question.
    MessageSeam::queueAnswer(true);
    form.bbtSave->click();
    // Refused before the question: a card is kept per member.
    QCOMPARE(shownMessages(),
             QStringList{QStringLiteral("info:회원번호을(를) 먼저 입력하십시오.")});
    QCOMPARE(value("SELECT COUNT(*) FROM HD010MS"), QStringLiteral("0"));
    // Nothing is stored, and the form stays in edit mode so the entry can be completed.
    QVERIFY(!form.isSearchMode());
}

void TestScores::scorecardSaveFailure()
{
    TfrmHCI020 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.mdtWorkDate->setText(kDay);
    form.edtMemberNo->setText(QStringLiteral("00123"));
    form.bbtSearch->click();
    // EC is still in the list at this point, so the combo accepts it.
    form.inNine.course->setValue(QStringLiteral("EC"));
    // The course is withdrawn from the list meanwhile: the server refuses the card.
    dbsDB().exec(QStringLiteral("DELETE FROM ZX010MS WHERE HEAD = 'C0101' AND DETAIL = 'EC'"));
    MessageSeam::queueAnswer(true);
    form.bbtSave->click();
    const QStringList shown = shownMessages();
    // Three boxes: the save question, the database error, and the screen's own message asking for
    // a new search.
    QCOMPARE(shown.size(), 3);
    QVERIFY2(shown.at(1).startsWith(QStringLiteral("error:자료를 저장하지 못했습니다.\r\r에러내용:\r")),
             qPrintable(shown.at(1)));
    // The database error text must name the IN course with its code EC.
    QVERIFY2(shown.at(1).contains(QStringLiteral("IN 코스(EC)")), qPrintable(shown.at(1)));
    QCOMPARE(shown.at(2), QStringLiteral("error:스코어 정보를 저장하는중에 문제가 발생했습니다. "
                                         "다시 조회하십시요"));
    QCOMPARE(value("SELECT COUNT(*) FROM HD010MS"), QStringLiteral("0"));
    // The failed save stores nothing and leaves the form in edit mode.
    QVERIFY(!form.isSearchMode());
}

void TestScores::scorecardMemberLookupSeeded()
{
    TfrmHCI020 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.mdtWorkDate->setText(kDay);
    form.edtMemberNo->setText(QStringLiteral("00123"));
    QStringList seeds;
    // The visitor-member search opens on the date and the name shown; closed, nothing changes.
    CheckinDialogs::setShownHook([&](QDialog *dialog) {
        seeds << dialog->findChild<TMaskEdit *>(QStringLiteral("mdtWorkDate"))->text()
              << dialog->findChild<QLineEdit *>(QStringLiteral("edtMemberName"))->text();
    });
    form.edtMemberNo->setFocus();
    // F1 on the member number field opens the visitor-member lookup.
    QTest::keyClick(form.edtMemberNo, Qt::Key_F1);
    // Reset right away, so no later dialog runs this hook.
    CheckinDialogs::setShownHook({});
    QCOMPARE(seeds, (QStringList{kDay, QStringLiteral("홍길동")}));
    QCOMPARE(form.edtMemberNo->text(), QStringLiteral("00123"));
    QCOMPARE(form.wlbMemberName->text(), QStringLiteral("홍길동"));
    // Closing the lookup without a choice keeps the typed number and name and does not search.
    QVERIFY(form.isSearchMode());
}

// --- Golf records

void TestScores::golfRecordsSavedReloadedDeleted()
{
    TfrmHCI030 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), QStringLiteral("골프기록 등록"));
    form.mdtWorkDate->setText(kDay);
    form.bbtSearch->click();
    // A search on a day with no records gives one blank row to type into.
    QCOMPARE(form.rgrGrid->rowCount(), 1);
    // Each lambda fetches the editor that the form binds to a grid column by name; qobject_cast
    // yields nullptr if the editor is of another type.
    auto edit = [&form](const char *column) {
        return qobject_cast<QLineEdit *>(form.field(QLatin1String(column)));
    };
    auto combo = [&form](const char *column) {
        return qobject_cast<TCodeCombo *>(form.field(QLatin1String(column)));
    };
    edit("MEMBER_NAME")->setText(QStringLiteral("김홀인"));
    combo("RECORD_GUBUN")->setValue(QStringLiteral("01"));
    edit("RECORD_HOLE")->setText(QStringLiteral("3"));
    qobject_cast<TMaskEdit *>(form.field(QStringLiteral("RECORD_TIME")))
        ->setText(QStringLiteral("0930"));
    qobject_cast<TNumEdit *>(form.field(QStringLiteral("RECORD_ROAD")))->setValue(165);
    edit("ID_NO")->setText(kIdNo);
    // Add appends a second row and moves the editors to it, so the name typed next belongs to row
    // 2.
    form.bbtAdd->click();
    QCOMPARE(form.rgrGrid->rowCount(), 2);
    edit("MEMBER_NAME")->setText(QStringLiteral("이이글"));
    combo("ISSUE_YN")->setValue(QStringLiteral("N"));
    MessageSeam::queueAnswer(true);
    // A single save writes both rows, numbered 1 and 2 in row order.
    form.bbtSave->click();
    QCOMPARE(value("SELECT COUNT(*) FROM HD020MS WHERE GAME_DATE = '20260412'"),
             QStringLiteral("2"));
    // Row 1 never touched ISSUE_YN and is stored as Y; its identification number is stored
    // unmasked.
    QCOMPARE(value("SELECT MEMBER_NAME || '/' || RECORD_GUBUN || '/' || RECORD_HOLE || '/' || "
                   "RECORD_TIME || '/' || RECORD_ROAD || '/' || ID_NO || '/' || ISSUE_YN "
                   "FROM HD020MS WHERE SEQ_NO = 1"),
             QStringLiteral("김홀인/01/3/0930/165/%1/Y").arg(kIdNo));
    QCOMPARE(value("SELECT MEMBER_NAME || '/' || ISSUE_YN FROM HD020MS WHERE SEQ_NO = 2"),
             QStringLiteral("이이글/N"));

    // Reloaded: numbered, the identification number masked; a change keeps the stored number.
    QCOMPARE(form.rgrGrid->rowCount(), 2);
    form.rgrGrid->setCurrentRow(0);
    QCOMPARE(qobject_cast<QLabel *>(form.field(QStringLiteral("SEQ_NO")))->text(),
             QStringLiteral("1"));
    // The reloaded editor shows the number masked after its seventh character.
    QCOMPARE(edit("ID_NO")->text(), QStringLiteral("7203151******"));
    edit("MEMBER_NAME")->setText(QStringLiteral("김홀인원"));
    // Row 0's name is edited and then row 1 is deleted; one save commits both changes after two
    // questions.
    form.rgrGrid->setCurrentRow(1);
    MessageSeam::clear();
    MessageSeam::queueAnswer(true);
    form.bbtDelete->click();
    MessageSeam::queueAnswer(true);
    form.bbtSave->click();
    QCOMPARE(shownMessages(), (QStringList{QStringLiteral("question:현재 자료를 삭제하시겠습니까?"),
                                           QStringLiteral("question:저장 하시겠습니까?")}));
    QCOMPARE(value("SELECT COUNT(*) FROM HD020MS"), QStringLiteral("1"));
    // The stored number is still the full one although the editor showed it masked, so the masked
    // text is not written back on save.
    QCOMPARE(value("SELECT MEMBER_NAME || '/' || ID_NO FROM HD020MS WHERE SEQ_NO = 1"),
             QStringLiteral("김홀인원/%1").arg(kIdNo));
}

// --- Tournament results

void TestScores::tournamentSearchMessages_data()
{
    // Checked in this order: name present, then date present, then a real date; 20260231 is a day
    // that does not exist.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("message");
    QTest::newRow("no name") << "" << kDay << "대회명을(를) 먼저 입력하십시오.";
    QTest::newRow("no date") << kGame << "" << "대회일자을(를) 먼저 입력하십시오.";
    QTest::newRow("date not valid") << kGame << "20260231" << "대회일자을(를) 정확히 입력하십시오.";
}

void TestScores::tournamentSearchMessages()
{
    QFETCH(QString, name);
    QFETCH(QString, date);
    QFETCH(QString, message);
    TfrmHCI040 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.edtGameName->setText(name);
    form.mdtWorkDate->setText(date);
    form.bbtSearch->click();
    // Exactly one info box, and the form stays in search mode.
    QCOMPARE(shownMessages(), QStringList{QStringLiteral("info:") + message});
    QVERIFY(form.isSearchMode());
}

void TestScores::tournamentSavedReloadedDeleted()
{
    TfrmHCI040 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), QStringLiteral("대회기록 등록"));
    // The form opens with a date already filled in.
    QVERIFY(!form.mdtWorkDate->text().isEmpty());
    // A name typed anew empties the date.
    form.edtGameName->setText(kGame);
    QVERIFY(form.mdtWorkDate->text().isEmpty());
    form.mdtWorkDate->setText(kDay);
    form.bbtSearch->click();
    // No tournament is stored, so the search opens a new one.
    QVERIFY(!form.isSearchMode());
    // A new tournament: the first course as IN, the second as OUT, one empty row.
    QCOMPARE(form.inNine.course->value(), QStringLiteral("IC"));
    QCOMPARE(form.outNine.course->value(), QStringLiteral("OC"));
    QCOMPARE(form.rgrGrid->rowCount(), 1);
    form.edtPlayName->setText(QStringLiteral("가선수"));
    // All 18 holes are played to par, then IN 1 is raised to 5. The tournament over value is par -
    // strokes = 4 - 5 = -1, the IN total is 36 + 1 = 37, and the overall total is 37 + 36 = 73.
    for (int h = 1; h <= 9; ++h) {
        child<TNumEdit>(&form, QStringLiteral("wneInHole%1").arg(h))->setValue(kInPars.at(h - 1));
        child<TNumEdit>(&form, QStringLiteral("wneOutHole%1").arg(h))->setValue(kOutPars.at(h - 1));
    }
    child<TNumEdit>(&form, "wneInHole1")->setValue(5);
    QCOMPARE(num(&form, "wnlInCourseOver1"), -1);
    QCOMPARE(num(&form, "wnlInHoleTot"), 37);
    QCOMPARE(num(&form, "wnlHoleTot"), 73);
    // The grid row follows the totals as the strokes change, before any save.
    QCOMPARE(form.rgrGrid->cell(0, QStringLiteral("IN_HOLE_TOT")), QStringLiteral("37"));
    QCOMPARE(form.rgrGrid->cell(0, QStringLiteral("HOLE_TOT")), QStringLiteral("73"));
    // The second participant plays only OUT hole 2, in 6 strokes, giving totals of 0, 6 and 6.
    form.bbtAdd->click();
    form.edtPlayName->setText(QStringLiteral("나선수"));
    child<TNumEdit>(&form, "wneOutHole2")->setValue(6);
    MessageSeam::queueAnswer(true);
    form.bbtSave->click();
    // The courses are kept once in the master row; each participant is a detail row numbered in
    // grid order.
    QCOMPARE(value("SELECT IN_COURSE_GUBUN || '/' || OUT_COURSE_GUBUN FROM HD030MS "
                   "WHERE GAME_NAME = '봄 월례회' AND GAME_DATE = '20260412'"),
             QStringLiteral("IC/OC"));
    QCOMPARE(value("SELECT PLAY_NAME || '/' || IN_HOLE_1 || '/' || IN_HOLE_TOT || '/' || "
                   "OUT_HOLE_TOT || '/' || HOLE_TOT FROM HD030DT WHERE SEQ_NO = 1"),
             QStringLiteral("가선수/5/37/36/73"));
    QCOMPARE(value("SELECT PLAY_NAME || '/' || IN_HOLE_TOT || '/' || OUT_HOLE_TOT || '/' || "
                   "HOLE_TOT FROM HD030DT WHERE SEQ_NO = 2"),
             QStringLiteral("나선수/0/6/6"));

    // Reloaded; the first participant corrected, the second deleted, the courses changed.
    QCOMPARE(form.rgrGrid->rowCount(), 2);
    // After the save the grid holds both stored participants.
    form.rgrGrid->setCurrentRow(0);
    QCOMPARE(form.edtPlayName->text(), QStringLiteral("가선수"));
    QCOMPARE(num(&form, "wnlInCourseOver1"), -1);
    // IN 1 goes back to 4, the second participant is deleted and the courses are swapped; one save
    // commits all three.
    child<TNumEdit>(&form, "wneInHole1")->setValue(4);
    form.rgrGrid->setCurrentRow(1);
    MessageSeam::queueAnswer(true);
    form.bbtDelete->click();
    form.inNine.course->setValue(QStringLiteral("OC"));
    form.outNine.course->setValue(QStringLiteral("IC"));
    MessageSeam::queueAnswer(true);
    form.bbtSave->click();
    QCOMPARE(value("SELECT IN_COURSE_GUBUN || '/' || OUT_COURSE_GUBUN FROM HD030MS"),
             QStringLiteral("OC/IC"));
    // One detail is left. Its total is 72, the sum of the strokes as entered, which the course
    // swap does not change.
    QCOMPARE(value("SELECT COUNT(*) || '/' || MIN(IN_HOLE_1) || '/' || MIN(HOLE_TOT) "
                   "FROM HD030DT"),
             QStringLiteral("1/4/72"));
}

void TestScores::tournamentStoredCourses()
{
    // The IN course is stored as OC, and the OUT course as ZZ, a code missing from the C0101 list.
    dbsDB().exec(QStringLiteral("INSERT INTO HD030MS (GAME_NAME, GAME_DATE, IN_COURSE_GUBUN, "
                                "OUT_COURSE_GUBUN) VALUES ('봄 월례회', '20260412', 'OC', 'ZZ')"));
    TfrmHCI040 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.edtGameName->setText(kGame);
    form.mdtWorkDate->setText(kDay);
    form.bbtSearch->click();
    QCOMPARE(form.inNine.course->value(), QStringLiteral("OC"));
    // Hole 2 of OC has par 5, which shows the stored IN course was applied.
    QCOMPARE(num(&form, "wnlInCourseStd2"), 5);
    // A stored code that is not in the list selects nothing: pars of nothing are 0.
    QCOMPARE(form.outNine.course->currentIndex(), -1);
    QCOMPARE(num(&form, "wnlOutCourseStdTot"), 0);
}

void TestScores::tournamentLookup_data()
{
    // chosen clicks the dialog's OK; otherwise the hook leaves the dialog to be closed without a
    // choice.
    QTest::addColumn<bool>("chosen");
    QTest::newRow("tournament chosen") << true;
    QTest::newRow("look-up closed") << false;
}

void TestScores::tournamentLookup()
{
    QFETCH(bool, chosen);
    db::Database &db = dbsDB();
    // One stored game with one participant who took 6 strokes on IN hole 1.
    db.exec(QStringLiteral("INSERT INTO HD030MS (GAME_NAME, GAME_DATE, IN_COURSE_GUBUN, "
                           "OUT_COURSE_GUBUN) VALUES ('봄 월례회', '20260412', 'IC', 'OC')"));
    db.exec(QStringLiteral("INSERT INTO HD030DT (GAME_NAME, GAME_DATE, SEQ_NO, PLAY_NAME, "
                           "IN_HOLE_1, IN_HOLE_TOT, OUT_HOLE_TOT, HOLE_TOT) VALUES "
                           "('봄 월례회', '20260412', 1, '가선수', 6, 6, 0, 6)"));
    QString seed;
    // Installed before the form is created; it records the name the lookup opens with.
    CheckinDialogs::setShownHook([&](QDialog *dialog) {
        seed = dialog->findChild<QLineEdit *>(QStringLiteral("edtGameName"))->text();
        if (chosen)
            dialog->findChild<QPushButton *>(QStringLiteral("bbtOK"))->click();
    });
    TfrmHCI040 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The partial name typed before F1 becomes the lookup's search text.
    form.edtGameName->setText(QStringLiteral("봄"));
    form.edtGameName->setFocus();
    QTest::keyClick(form.edtGameName, Qt::Key_F1);
    CheckinDialogs::setShownHook({});
    QCOMPARE(seed, QStringLiteral("봄"));
    QCOMPARE(form.isSearchMode(), !chosen);
    if (chosen) {
        QCOMPARE(form.edtGameName->text(), kGame);
        QCOMPARE(form.mdtWorkDate->text(), kDay);
        QCOMPARE(form.rgrGrid->rowCount(), 1);
        QCOMPARE(form.edtPlayName->text(), QStringLiteral("가선수"));
        // Choosing the game loads its date and participant; the over value is par 4 - 6 = -2.
        QCOMPARE(num(&form, "wnlInCourseOver1"), -2);
    } else {
        QCOMPARE(form.edtGameName->text(), QStringLiteral("봄"));
    }
}

// --- Both screens

void TestScores::overRowsOppositeSigns_data()
{
    // Strokes for the IN nine on IC; over is strokes - par as the scorecard shows it, and the
    // tournament screen must show each value negated.
    QTest::addColumn<QList<int>>("strokes");   // IN nine, on course IC
    QTest::addColumn<QList<int>>("over");      // strokes - par, as the scorecard shows it
    QTest::newRow("par on every hole") << kInPars << QList<int>(9, 0);
    // Hole 1 is a bogey (5 - 4 = +1); every unplayed hole gives 0 - par.
    QTest::newRow("bogey, then nothing played")
        << QList<int>{5, 0, 0, 0, 0, 0, 0, 0, 0} << QList<int>{1, -4, -3, -5, -4, -4, -3, -4, -5};
    // Eight birdies, then 100 strokes on the par-5 ninth hole, giving 95.
    QTest::newRow("birdies and three digits")
        << QList<int>{3, 3, 2, 4, 3, 3, 2, 3, 100}
        << QList<int>{-1, -1, -1, -1, -1, -1, -1, -1, 95};
}

void TestScores::overRowsOppositeSigns()
{
    QFETCH(QList<int>, strokes);
    QFETCH(QList<int>, over);
    // Both forms are open at once on the same day, so their inputs can be compared hole by hole.
    TfrmHCI020 card;
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    card.mdtWorkDate->setText(kDay);
    card.edtMemberNo->setText(QStringLiteral("00123"));
    card.bbtSearch->click();
    TfrmHCI040 game;
    game.show();
    QVERIFY(QTest::qWaitForWindowExposed(&game));
    game.edtGameName->setText(kGame);
    game.mdtWorkDate->setText(kDay);
    game.bbtSearch->click();
    game.edtPlayName->setText(QStringLiteral("가선수"));
    // total is the sum of the expected over values for the row, e.g. 8 × -1 + 95 = 87 for the last
    // row.
    int total = 0;
    for (int h = 1; h <= 9; ++h) {
        child<TNumEdit>(&card, QStringLiteral("wneInCoursePar%1").arg(h))
            ->setValue(strokes.at(h - 1));
        child<TNumEdit>(&game, QStringLiteral("wneInHole%1").arg(h))->setValue(strokes.at(h - 1));
        total += over.at(h - 1);
    }
    for (int h = 1; h <= 9; ++h) {
        QCOMPARE(num(&card, QStringLiteral("wnlInCourseOver%1").arg(h)), over.at(h - 1));
        QCOMPARE(num(&game, QStringLiteral("wnlInCourseOver%1").arg(h)), -over.at(h - 1));
    }
    QCOMPARE(num(&card, "wnlInCourseOverTot"), total);
    QCOMPARE(num(&game, "wnlInCourseOverTot"), -total);
    // Both screens sum the same strokes, e.g. 36 for a round played to par.
    QCOMPARE(num(&card, "wneInCourseParTot"), num(&game, "wnlInHoleTot"));
}

QTEST_MAIN(TestScores)
#include "tst_scores.moc"
