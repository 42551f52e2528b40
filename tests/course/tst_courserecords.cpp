/*
 * Drives the cart screen TfrmHGI010 and the course particulars screen TfrmHFI010 through their
 * buttons and fields, then checks the tables with direct SQL. One TfrmZZD000 is built in
 * initTestCase from the target of a schema-loaded connection and lives for the whole run; the
 * tests read and write through dbsDB(). Before each test, init wipes and reseeds the carts, the
 * holes and the H0027 and C0101 code lists. MessageSeam is scripted so questions are answered from
 * a queue and shown boxes are recorded.
 */
#include "core/Db.h"
#include "course/TfrmHFI010.h"
#include "course/TfrmHGI010.h"
#include "framework/controls/CodeCombo.h"
#include "framework/controls/NumEdit.h"
#include "framework/grid/RealGrid.h"
#include "shell/MessageBoxes.h"
#include "shell/TfrmZZD000.h"
#include "support/TestDb.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

// The cart screen and the course particulars screen: search, edit, new rows, delete, save,
// the key fields locked on stored rows, a refused save that writes nothing, and the empty row
// left after a save that empties the list.

class TestCourseRecords : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void cartsEditedAndSaved();
    void cartKeyLockedOnStoredRows();
    void duplicateCartRefused();
    void cartListEmptiedKeepsEntryRow();
    void courseHoles_data();
    void courseHoles();
    void holeAddedUnderSearchedCourse();

private:
    void save();
    // Returns the query's single result as text; a COUNT(*) of two comes back as "2".
    QString value(const QString &sql) { return dbsDB().scalar(sql); }
    std::unique_ptr<TfrmZZD000> m_dm;
};

void TestCourseRecords::initTestCase()
{
    // Message boxes are scripted before any form is created.
    MessageSeam::script();
    db::Database setup(QStringLiteral("courserecords_setup"));
    QString error;
    QVERIFY2(TestDb::openWithSchema(setup, &error), qPrintable(error));
    const db::ConnectTarget target = TestDb::targetOf(setup);
    // The setup connection only loads the schema and yields its target; it is closed before
    // TfrmZZD000 opens its own connection from that target.
    setup.close();
    m_dm = std::make_unique<TfrmZZD000>(target);
    QVERIFY(m_dm->ok());
}

void TestCourseRecords::cleanupTestCase()
{
    // The data module is released before MessageSeam stops, the reverse of the setup order.
    m_dm.reset();
    MessageSeam::stop();
}

void TestCourseRecords::init()
{
    db::Database &db = dbsDB();
    // The data tables are cleared in full, while ZX010MS loses only the two code heads reseeded
    // below, so other codes survive.
    for (const char *table : {"HG010MS", "HF010MS", "HA012MS"})
        db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    db.exec(QStringLiteral("DELETE FROM ZX010MS WHERE HEAD IN ('H0027', 'C0101')"));
    db.exec(QStringLiteral("INSERT INTO ZX010MS (HEAD, DETAIL, DETAIL_NAME) VALUES "
                           "('H0027', 'Y', '운행'), ('H0027', 'N', '운행중지'), "
                           "('C0101', 'IC', 'IN'), ('C0101', 'OC', 'OUT')"));
    // Cart 002 is inserted before 001, so the 001, 002 order the tests expect comes from the
    // screen's search, not from insertion.
    db.exec(QStringLiteral("INSERT INTO HG010MS (CART_NO, CART_NAME, RUN_YN, REMARK) VALUES "
                           "('002', '2호', 'N', '수리'), ('001', '1호', 'Y', NULL)"));
    db.exec(QStringLiteral("INSERT INTO HF010MS (COURSE_GUBUN, HOLE, PAR, YDS) VALUES "
                           "('IC', '2', 3, 180), ('IC', '1', 4, 400)"));
    // Each test starts with no recorded messages.
    MessageSeam::clear();
}

void TestCourseRecords::save()
{
    // Queues the yes to the save question; call it right before bbtSave is clicked.
    MessageSeam::queueAnswer(true);
}

void TestCourseRecords::cartsEditedAndSaved()
{
    TfrmHGI010 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), QStringLiteral("카트등록"));
    form.bbtSearch->click();
    QVERIFY(!form.isSearchMode());
    QCOMPARE(form.rgrGrid->rowCount(), 2);
    QCOMPARE(form.rgrGrid->cell(0, QStringLiteral("CART_NO")), QStringLiteral("001"));
    // The cell holds the raw code N, while displayText shows its H0027 name.
    QCOMPARE(form.rgrGrid->displayText(1, QStringLiteral("RUN_YN")), QStringLiteral("운행중지"));
    QCOMPARE(form.edtCartName->text(), QStringLiteral("1호"));
    // Edit the first cart, add a third, delete the second.
    form.edtCartName->setText(QStringLiteral("1호 카트"));
    form.bbtAdd->click();
    QCOMPARE(form.rgrGrid->rowCount(), 3);
    form.edtCartNo->setText(QStringLiteral("003"));
    form.edtCartName->setText(QStringLiteral("3호 카트"));
    form.cboRunYn->setValue(QStringLiteral("Y"));
    // Moving to row 1 leaves the pending edits of rows 0 and 2 in the grid until the save.
    form.rgrGrid->setCurrentRow(1);
    QCOMPARE(form.edtCartNo->text(), QStringLiteral("002"));
    // This yes answers the delete question, separate from the one save() queues.
    MessageSeam::queueAnswer(true);
    form.bbtDelete->click();
    save();
    form.bbtSave->click();
    // Two rows remain: 001 edited, 003 added and 002 deleted.
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM HG010MS")), QStringLiteral("2"));
    QCOMPARE(value(QStringLiteral("SELECT CART_NAME FROM HG010MS WHERE CART_NO = '001'")),
             QStringLiteral("1호 카트"));
    QCOMPARE(value(QStringLiteral("SELECT CART_NAME || '/' || RUN_YN FROM HG010MS "
                                  "WHERE CART_NO = '003'")),
             QStringLiteral("3호 카트/Y"));
    QCOMPARE(form.statusMessage(), QStringLiteral("자료를 저장했습니다."));
}

void TestCourseRecords::cartKeyLockedOnStoredRows()
{
    TfrmHGI010 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.bbtSearch->click();
    // After a search the key of a stored row is locked, while the other fields stay editable.
    QVERIFY(!form.edtCartNo->isEnabled());
    QVERIFY(form.edtCartName->isEnabled());
    form.bbtAdd->click();
    QVERIFY(form.edtCartNo->isEnabled());
    // Add on the empty new row does nothing; leaving it removes it.
    form.bbtAdd->click();
    QCOMPARE(form.rgrGrid->rowCount(), 3);
    form.rgrGrid->setCurrentRow(0);
    // Leaving the empty new row drops it, back to the two stored carts.
    QCOMPARE(form.rgrGrid->rowCount(), 2);
    QVERIFY(!form.edtCartNo->isEnabled());
}

void TestCourseRecords::duplicateCartRefused()
{
    TfrmHGI010 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.bbtSearch->click();
    form.bbtAdd->click();
    form.edtCartNo->setText(QStringLiteral("001"));
    form.edtCartName->setText(QStringLiteral("중복"));
    save();
    form.bbtSave->click();
    // The save question and the refusal box are both recorded, with the refusal last.
    const auto shown = MessageSeam::shown();
    QVERIFY(shown.size() >= 2);
    QVERIFY2(shown.last().message.contains(QStringLiteral("카트번호 001은(는) 이미 등록되어 있습니다.")),
             qPrintable(shown.last().message));
    // Cart 001 keeps its name, so the refused save wrote nothing.
    QCOMPARE(value(QStringLiteral("SELECT CART_NAME FROM HG010MS WHERE CART_NO = '001'")),
             QStringLiteral("1호"));
}

void TestCourseRecords::cartListEmptiedKeepsEntryRow()
{
    TfrmHGI010 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.bbtSearch->click();
    // Each delete asks once, and each removes the current row, so two passes remove both carts.
    for (int i = 0; i < 2; ++i) {
        MessageSeam::queueAnswer(true);
        form.bbtDelete->click();
    }
    save();
    form.bbtSave->click();
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM HG010MS")), QStringLiteral("0"));
    // An emptied list leaves one blank entry row with its key field open for typing.
    QCOMPARE(form.rgrGrid->rowCount(), 1);
    QVERIFY(form.rgrGrid->isRowEmpty(0));
    QVERIFY(form.edtCartNo->isEnabled());
    QVERIFY(form.edtCartNo->text().isEmpty());
}

void TestCourseRecords::courseHoles_data()
{
    QTest::addColumn<QString>("course");
    QTest::addColumn<QStringList>("holes");
    QTest::newRow("IN course") << "IC" << QStringList{"1", "2"};
    // A course with no holes shows one blank row whose HOLE cell is the empty string.
    QTest::newRow("course without holes") << "OC" << QStringList{""};
}

void TestCourseRecords::courseHoles()
{
    QFETCH(QString, course);
    QFETCH(QStringList, holes);
    TfrmHFI010 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), QStringLiteral("코스제원등록"));
    QCOMPARE(form.cboCourse->value(), QStringLiteral("IC"));
    QCOMPARE(form.rgrGrid->columnTitle(0), QStringLiteral("홀번호"));
    // holeColumns is static and is checked before any search.
    QCOMPARE(TfrmHFI010::holeColumns().size(), 40);
    QCOMPARE(form.field(QStringLiteral("HOLE"))->maxLength(), 1);
    form.cboCourse->setValue(course);
    form.bbtSearch->click();
    // The course combo locks after a search, so a later save goes under the searched course.
    QVERIFY(!form.cboCourse->isEnabled());
    QStringList shown;
    for (int r = 0; r < form.rgrGrid->rowCount(); ++r)
        shown << form.rgrGrid->cell(r, QStringLiteral("HOLE"));
    QCOMPARE(shown, holes);
    // The hole is typed only on a row that is not stored.
    QCOMPARE(form.field(QStringLiteral("HOLE"))->isEnabled(), holes.first().isEmpty());
    QVERIFY(form.field(QStringLiteral("PAR"))->isEnabled());
}

void TestCourseRecords::holeAddedUnderSearchedCourse()
{
    TfrmHFI010 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.bbtSearch->click();
    // The search lands on IC hole 1, seeded with PAR 4.
    QCOMPARE(form.field(QStringLiteral("PAR"))->valueText(), QStringLiteral("4"));
    // YDS of the stored hole 1 is changed before Add; the save below must write 410 for it as
    // well.
    form.field(QStringLiteral("YDS"))->setValue(410);
    form.bbtAdd->click();
    form.field(QStringLiteral("HOLE"))->setValue(3);
    form.field(QStringLiteral("PAR"))->setValue(5);
    form.field(QStringLiteral("GREEN_AREA"))->setValue(600);
    // The combo is locked; the save goes under the course of the search.
    save();
    form.bbtSave->click();
    QCOMPARE(value(QStringLiteral("SELECT COURSE_GUBUN || '/' || PAR || '/' || GREEN_AREA FROM HF010MS "
                                  "WHERE HOLE = '3'")),
             QStringLiteral("IC/5/600"));
    QCOMPARE(value(QStringLiteral("SELECT YDS FROM HF010MS WHERE COURSE_GUBUN = 'IC' AND HOLE = '1'")),
             QStringLiteral("410"));
    // A par of 0 is refused and nothing is written.
    form.bbtAdd->click();
    form.field(QStringLiteral("HOLE"))->setValue(4);
    form.field(QStringLiteral("YDS"))->setValue(300);
    // Clearing first makes last() the box raised by this save.
    MessageSeam::clear();
    save();
    form.bbtSave->click();
    QVERIFY(MessageSeam::shown().last().message.contains(QStringLiteral("4번 홀의 PAR을(를) 입력하십시오.")));
    // Still three rows: IC holes 1 and 2 and the new hole 3.
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM HF010MS")), QStringLiteral("3"));
    // Delete the stored hole 2.
    form.bbtCancel->click();
}

QTEST_MAIN(TestCourseRecords)
#include "tst_courserecords.moc"
