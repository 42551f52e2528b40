// The grid: footers, pick lists, packets, insertion limit, read-only keys, check boxes,
// row markers, sorting, posting, colours and headings.

#include "framework/grid/RealGrid.h"

#include "core/Db.h"
#include "shell/MessageBoxes.h"
#include "support/TestDb.h"

#include <QSignalSpy>
#include <QtTest>

#include <limits>

namespace {

// A row source of n rows: field 0 = the row number, field 1 = its double.
TRealGrid::RowSource counter(int n, int *read = nullptr)
{
    // The position is kept in a shared int so that every copy of the returned callable advances
    // the same counter and none of them restarts at zero.
    auto next = std::make_shared<int>(0);
    // Each call appends one row's two fields and returns true. Once n rows have been produced it
    // returns false, which tells the grid that the source has no more data.
    return [next, n, read](QStringList &row) {
        if (*next >= n)
            return false;
        // Row 7, for example, yields the fields "7" and "14".
        row << QString::number(*next) << QString::number(*next * 2);
        ++*next;
        // read holds how many rows have been pulled so far, which lets packets() check that the
        // grid did not read ahead of what it shows.
        if (read)
            *read = *next;
        return true;
    };
}

} // namespace

// Each private slot is a Qt Test function. A slot ending in _data supplies the table of rows for
// the test of the same name, and that test runs once per row.
class TestGrid : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void footerSums_data();
    void footerSums();
    void footerSumsOfBigAmounts_data();
    void footerSumsOfBigAmounts();
    void footerFollowsEdits();
    void pickList_data();
    void pickList();
    void pickListEditorStoresValue();
    void packets_data();
    void packets();
    void packetsFromQuery();
    void insertLimit_data();
    void insertLimit();
    void readOnlyIgnoresTypedKeys();
    void editableTakesTypedKeys();
    void checkBoxColumn_data();
    void checkBoxColumn();
    void rowMarker();
    void sortOnTitleClick();
    void postAfterRowChange();
    void deleteWithConfirmation_data();
    void deleteWithConfirmation();
    void keyDownCanConsume();
    void colours();
    void headingsAndOrder();
    void doubleClickTellsColumn();
    void rowLeaveCheck_data();
    void rowLeaveCheck();
};

// Qt Test runs init before every test function, so each test starts with MessageSeam freshly
// scripted and cleared, and no queued answer or recorded message carries over from the test
// before.
void TestGrid::init()
{
    MessageSeam::script();
    MessageSeam::clear();
}

// Each row gives the raw AMT cell values, the sum format, and the footer texts expected for the
// sum column and the count column.
void TestGrid::footerSums_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("sum");
    QTest::addColumn<QString>("count");

    QTest::newRow("plain") << QStringList{"1000", "2000", "345"} << "#,##0" << "3,345" << "3";
    QTest::newRow("separators in cells")
        << QStringList{"1,000,000", "234,567"} << "#,##0" << "1,234,567" << "2";
    QTest::newRow("negative") << QStringList{"-1500", "500"} << "#,##0" << "-1,000" << "2";
    // The blank cell and "abc" add nothing to the sum, but the count still counts all three rows,
    // so the count shows 3.
    QTest::newRow("blank and text ignored")
        << QStringList{"", "abc", "12"} << "#,##0" << "12" << "3";
    // 0.4 × 3 = 1.2, and a format without decimals shows it as "1".
    QTest::newRow("whole number of decimals")
        << QStringList{"0.4", "0.4", "0.4"} << "#,##0" << "1" << "3";
    // 1.25 + 1000 = 1001.25, shown with two decimals and a thousands separator.
    QTest::newRow("two decimals") << QStringList{"1.25", "1000"} << "#,##0.00" << "1,001.25"
                                  << "2";
    // With no rows, both footers show "0" rather than an empty text.
    QTest::newRow("empty") << QStringList{} << "#,##0" << "0" << "0";
}

void TestGrid::footerSums()
{
    QFETCH(QStringList, values);
    QFETCH(QString, format);
    QFETCH(QString, sum);
    QFETCH(QString, count);

    // NAME has no footer, AMT sums and CNT counts. This lets the test check all three footer kinds
    // side by side.
    TRealGrid grid;
    grid.setFooterVisible(true);
    grid.addColumn(TRealColumn("NAME", "이름"));
    grid.addColumn(TRealColumn("AMT", "금액").right().sumFooter(format));
    grid.addColumn(TRealColumn("CNT", "건수").countFooter());
    // Spies on afterCalcFooters to confirm that the recalculation announces itself.
    QSignalSpy calc(&grid, &TRealGrid::afterCalcFooters);
    for (const QString &v : values)
        grid.appendRow({"x", v, ""});
    grid.calcFooters();
    // The test checks for at least one emission, not exactly one, because appending rows already
    // recalculates footers (see footerFollowsEdits).
    QVERIFY(calc.count() >= 1);
    QCOMPARE(grid.footerText("AMT"), sum);
    QCOMPARE(grid.footerText("CNT"), count);
    // A column without a footer reports an empty footer text.
    QCOMPARE(grid.footerText("NAME"), QString());
}

// Each row gives the cells, the expected sum text, whether footerAmount(0) yields an exact
// integer, and that integer.
void TestGrid::footerSumsOfBigAmounts_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("sum");
    QTest::addColumn<bool>("exact");   // footerAmount() holds the sum
    QTest::addColumn<qint64>("amount");

    // Each cell fits a double, the sum does not: a double sum would end in ...992.
    QTest::newRow("sum beyond 2^53")
        << QStringList{"4,503,599,627,370,497", "4,503,599,627,370,496"}
        << "9,007,199,254,740,993" << true << qint64(9007199254740993LL);
    // The first cell alone is past 2^53. The sum 9007199254740993 + 1000 − 1000 stays exact only
    // if it is added as integers.
    QTest::newRow("cell beyond 2^53")
        << QStringList{"9007199254740993", "1000", "-1000"} << "9,007,199,254,740,993" << true
        << qint64(9007199254740993LL);
    // 9,223,372,036,854,775,000 + 807 reaches the qint64 maximum exactly, without overflowing.
    QTest::newRow("up to the largest amount")
        << QStringList{"9,223,372,036,854,775,000", "807"} << "9,223,372,036,854,775,807"
        << true << std::numeric_limits<qint64>::max();
    // The cell 0.5 makes the sum 1000.5, which is not a whole amount, so footerAmount is empty.
    // The default format shows the sum rounded to "1,001".
    QTest::newRow("a cell with decimals sums as figures")
        << QStringList{"1,000", "0.5"} << "1,001" << false << qint64(0);
    // The qint64 maximum + 1 overflows qint64, so footerAmount is empty, yet the text still shows
    // the exact 9,223,372,036,854,775,808.
    QTest::newRow("beyond qint64 sums as figures")
        << QStringList{"9223372036854775807", "1"} << "9,223,372,036,854,775,808" << false
        << qint64(0);
}

void TestGrid::footerSumsOfBigAmounts()
{
    QFETCH(QStringList, values);
    QFETCH(QString, sum);
    QFETCH(bool, exact);
    QFETCH(qint64, amount);

    TRealGrid grid;
    grid.setFooterVisible(true);
    // sumFooter() without a format shows thousands separators and no decimals.
    grid.addColumn(TRealColumn("AMT", "금액").right().sumFooter());
    grid.addColumn(TRealColumn("CNT", "건수").countFooter());
    for (const QString &v : values)
        grid.appendRow({v, ""});
    grid.calcFooters();
    QCOMPARE(grid.footerText("AMT"), sum);
    // footerAmount yields the exact integer sum, or nullopt when the sum cannot be held as one.
    QCOMPARE(grid.footerAmount(0), exact ? std::optional<qint64>(amount) : std::nullopt);
    // The count column's amount is the number of rows, for example 3 in "cell beyond 2^53".
    QCOMPARE(grid.footerAmount(1), std::optional<qint64>(values.size()));
}

// No calcFooters call appears here. Each change of rows or cells must refresh the footer by
// itself.
void TestGrid::footerFollowsEdits()
{
    TRealGrid grid;
    grid.setFooterVisible(true);
    grid.addColumn(TRealColumn("AMT", "금액").right().sumFooter());
    grid.appendRow({"100"});
    grid.appendRow({"200"});
    // Appending the two rows already summed them: 100 + 200.
    QCOMPARE(grid.footerText("AMT"), QStringLiteral("300"));
    grid.setCell(1, "AMT", "1900");
    // setCell replaced 200 with 1900, so the footer shows 100 + 1900 = 2,000.
    QCOMPARE(grid.footerText("AMT"), QStringLiteral("2,000"));

    // A screen's own footer text (afterCalcFooters handler) is kept until the next change.
    connect(&grid, &TRealGrid::afterCalcFooters, &grid,
            [&] { grid.setFooterText(0, grid.footerText(0) + " 원"); });
    // Removing row 0 recalculates the footer to 1,900, and the handler then appends its suffix to
    // that text.
    grid.removeRow(0);
    QCOMPARE(grid.footerText("AMT"), QStringLiteral("1,900 원"));
    // footerValue keeps the numeric 1900 even though the handler changed the footer text.
    QCOMPARE(grid.footerValue(0), 1900.0);
}

// Each row gives the stored code and the text the column is expected to show for it.
void TestGrid::pickList_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("first") << "M" << "남";
    QTest::newRow("second") << "F" << "여";
    // A code that is not in the value list is displayed unchanged.
    QTest::newRow("not in the list shows itself") << "X" << "X";
    QTest::newRow("empty") << "" << "";
}

void TestGrid::pickList()
{
    QFETCH(QString, value);
    QFETCH(QString, shown);
    TRealGrid grid;
    // picks(labels, values) pairs the two lists by position: "M" shows the first label and "F" the
    // second.
    grid.addColumn(TRealColumn("SEX_GUBUN", "성별").picks({"남", "여"}, {"M", "F"}));
    grid.appendRow({value});
    // cell returns the stored code, while displayText returns the paired label.
    QCOMPARE(grid.cell(0, "SEX_GUBUN"), value);
    QCOMPARE(grid.displayText(0, "SEX_GUBUN"), shown);
    // The model serves the label under DisplayRole and the raw code under EditRole, so views and
    // editors read different roles.
    const QModelIndex i = grid.model()->index(0, 0);
    QCOMPARE(i.data(Qt::DisplayRole).toString(), shown);
    QCOMPARE(i.data(Qt::EditRole).toString(), value);
}

void TestGrid::pickListEditorStoresValue()
{
    TRealGrid grid;
    grid.addColumn(TRealColumn("SEX_GUBUN", "성별").picks({"남", "여"}, {"M", "F"}));
    grid.appendRow({"M"});
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    const QModelIndex i = grid.model()->index(0, 0);
    grid.setCurrentIndex(i);
    // Editing a pick-list cell opens a combo box inside the viewport, which the test then finds as
    // a child widget.
    grid.edit(i);
    auto *combo = grid.viewport()->findChild<QComboBox *>();
    QVERIFY(combo);
    // The combo starts on the label paired with the stored "M".
    QCOMPARE(combo->currentText(), QStringLiteral("남"));
    // Selects the second label in the combo.
    combo->setCurrentIndex(1);
    // post commits the open editor, and the model stores "F", the code paired with index 1.
    grid.post();
    QCOMPARE(grid.cell(0, 0), QStringLiteral("F"));
    QCOMPARE(grid.displayText(0, 0), QStringLiteral("여"));
}

// total is the number of rows in the source, and firstShown is how many rows fill shows at once.
// The packet size is 100 rows.
void TestGrid::packets_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("firstShown");
    QTest::newRow("1,000 rows") << 1000 << 100;
    QTest::newRow("exactly one packet") << 100 << 100;
    QTest::newRow("less than a packet") << 37 << 37;
    // With 101 rows, the first 100 appear and the 101st waits for the next packet.
    QTest::newRow("one more than a packet") << 101 << 100;
    // An empty source shows no rows, yet the grid still becomes active.
    QTest::newRow("none") << 0 << 0;
}

void TestGrid::packets()
{
    QFETCH(int, total);
    QFETCH(int, firstShown);

    // In the foreground: the first packet at once, the rest through fetchAll().
    {
        TRealGrid grid;
        // Background fetching is off, so only fetchAll loads the rows past the first packet.
        grid.setBackgroundFetch(false);
        grid.addColumn(TRealColumn("NO", "번호").right().sumFooter());
        grid.addColumn(TRealColumn("DOUBLE", "두배"));
        int read = 0;
        // fill maps the listed field names to the matching columns and reads from the counter.
        grid.fill({"NO", "DOUBLE"}, counter(total, &read));
        QCOMPARE(grid.rowCount(), firstShown);
        QCOMPARE(read, firstShown);            // no more was read than is shown
        QVERIFY(grid.isActive());
        // A full first packet cannot know yet whether more follow.
        QCOMPARE(grid.model()->canFetchMore({}), total >= 100);
        // fetchAll drains the source until it returns false.
        grid.fetchAll();
        QCOMPARE(grid.rowCount(), total);
        QVERIFY(!grid.hasPendingRows());
        for (int r = 0; r < total; ++r) {
            QCOMPARE(grid.cell(r, "NO"), QString::number(r));
            QCOMPARE(grid.cell(r, "DOUBLE"), QString::number(r * 2));
        }
        // The NO column sums 0 through total − 1, which is total × (total − 1) / 2. For example,
        // 1,000 rows give 499,500 and 0 rows give 0.
        QCOMPARE(grid.footerValue(0), double(total) * (total - 1) / 2);
    }
    // In the background: the event loop brings the rest, packet by packet, none lost.
    {
        TRealGrid grid;
        grid.addColumn(TRealColumn("NO", "번호"));
        // The background variant leaves fetching on and waits for fetchComplete.
        QSignalSpy done(&grid, &TRealGrid::fetchComplete);
        QSignalSpy packets(&grid, &TRealGrid::packetLoaded);
        grid.fill({"NO"}, counter(total));
        // Even with background fetching, the first packet arrives synchronously inside fill.
        QCOMPARE(grid.rowCount(), firstShown);
        // QTRY_COMPARE keeps the event loop running until fetchComplete has fired once or the
        // timeout expires.
        QTRY_COMPARE(done.count(), 1);
        QCOMPARE(grid.rowCount(), total);
        // Every full packet of 100 leads to one more read, so the count is total / 100 + 1. That
        // gives 11 for 1,000 rows, 2 for 100, 1 for 37, and still 1 for 0.
        QCOMPARE(packets.count(), total / 100 + 1);
        for (int r = 0; r < total; ++r)
            QCOMPARE(grid.cell(r, 0), QString::number(r));
    }
}

void TestGrid::packetsFromQuery()
{
    // Opens a test database under its own connection name, and reports the error text if opening
    // fails.
    db::Database database(QStringLiteral("gridtest"));
    QString error;
    QVERIFY2(TestDb::open(database, &error), qPrintable(error));
    database.exec("CREATE TABLE T_GRID (NO INTEGER, NAME TEXT, AMT BIGINT)");
    {
        // The 250 inserts run in one transaction, which is committed before the query reads them.
        db::Transaction tx(database);
        // Row i gets NO = i, a NAME ending in i, and AMT = i × 1000.
        for (int i = 0; i < 250; ++i)
            database.exec("INSERT INTO T_GRID VALUES (:NO, :NAME, :AMT)",
                          {{"NO", QString::number(i)}, {"NAME", QStringLiteral("이름%1").arg(i)},
                           {"AMT", QString::number(i * 1000)}});
        tx.commit();
    }
    db::Query q(database);
    q.setSql("SELECT NO, NAME, AMT FROM T_GRID ORDER BY NO");
    q.open();

    TRealGrid grid;
    // Foreground fetching lets the test check the state between the first packet and fetchAll.
    grid.setBackgroundFetch(false);
    // Columns in another order than the fields, with one more: fields go by name.
    grid.addColumn(TRealColumn("AMT", "금액").right().sumFooter());
    grid.addColumn(TRealColumn("NAME", "이름"));
    grid.addColumn(TRealColumn("NO", "번호"));
    // RowID matches no field, so its cells stay empty (see row 17 below).
    grid.addColumn(TRealColumn("RowID").hide());
    // Fields go to columns by name, and only the first packet of 100 rows is read.
    grid.fill(q);
    QCOMPARE(grid.rowCount(), 100);
    // The query stays open while unread rows remain.
    QVERIFY(q.isActive());
    grid.fetchAll();
    QCOMPARE(grid.rowCount(), 250);
    QVERIFY(!q.isActive());   // closed once every row was read
    QCOMPARE(grid.cell(249, "NAME"), QStringLiteral("이름249"));
    QCOMPARE(grid.cell(17, "AMT"), QStringLiteral("17000"));
    QCOMPARE(grid.cell(17, "RowID"), QString());
    // AMT sums to 1000 × (0 + … + 249) = 1000 × 31,125 = 31,125,000.
    QCOMPARE(grid.footerText("AMT"), QStringLiteral("31,125,000"));

    // No column names match: field i goes to column i.
    q.open();
    // Columns A and B match no field name, so fields fill columns by position and the third field
    // has no column.
    TRealGrid plain;
    plain.addColumn(TRealColumn("A"));
    plain.addColumn(TRealColumn("B"));
    // fillAll reads every row in one go, with no packets left pending.
    plain.fillAll(q);
    QCOMPARE(plain.rowCount(), 250);
    // Column B receives field 1, the NAME field, here for row 3.
    QCOMPARE(plain.cell(3, 1), QStringLiteral("이름3"));

    // A grid without columns takes them from the fields.
    q.open();
    // bare has no columns at all before it is filled.
    TRealGrid bare;
    bare.fillAll(q);
    // The three fields of the query become three columns.
    QCOMPARE(bare.columnCount(), 3);
    // The name is upper-cased so the check does not depend on the letter case the database
    // reports.
    QCOMPARE(bare.fieldName(2).toUpper(), QStringLiteral("AMT"));
}

// limit is the maximum number of rows for keyboard insertion (0 means no limit). The other columns
// give the rows before, the Down presses and the rows expected after.
void TestGrid::insertLimit_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("rowsBefore");
    QTest::addColumn<int>("downPresses");
    QTest::addColumn<int>("rowsAfter");
    // Starting from 1 row, Down on the last row adds rows until there are 4. The remaining presses
    // add nothing.
    QTest::newRow("stops at four") << 4 << 1 << 10 << 4;
    QTest::newRow("full already") << 4 << 4 << 3 << 4;
    // Without a limit, each of the 5 presses adds a row: 1 + 5 = 6.
    QTest::newRow("no limit") << 0 << 1 << 5 << 6;
    // In an empty grid, a single Down adds the first row.
    QTest::newRow("empty grid gets its first row") << 4 << 0 << 1 << 1;
}

void TestGrid::insertLimit()
{
    QFETCH(int, limit);
    QFETCH(int, rowsBefore);
    QFETCH(int, downPresses);
    QFETCH(int, rowsAfter);

    TRealGrid grid;
    grid.addColumn(TRealColumn("NAME", "이름"));
    grid.setInsertAllowed(true);
    grid.setMaxInsertRows(limit);
    for (int i = 0; i < rowsBefore; ++i)
        grid.appendRow({QStringLiteral("p%1").arg(i)});
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.setFocus();
    // An empty grid has no cell to make current, so the presses start with no current row.
    if (rowsBefore > 0)
        grid.setCurrentCell(rowsBefore - 1, 0);
    for (int i = 0; i < downPresses; ++i) {
        // Down on the last row appends a new row when insertion is allowed and the limit is not
        // yet reached.
        QTest::keyClick(&grid, Qt::Key_Down);
        // A new row is filled in before the next one may follow.
        if (grid.currentRow() >= 0 && grid.cell(grid.currentRow(), 0).isEmpty())
            grid.setCell(grid.currentRow(), 0, QStringLiteral("n%1").arg(i));
    }
    QCOMPARE(grid.rowCount(), rowsAfter);
    // The program itself may always add rows.
    grid.appendRow({"more"});
    // The limit applies only to keyboard insertion: appendRow still goes past it, giving 4 + 1 = 5
    // in the limited cases.
    QCOMPARE(grid.rowCount(), rowsAfter + 1);
}

void TestGrid::readOnlyIgnoresTypedKeys()
{
    TRealGrid grid;
    grid.setReadOnly(true);
    grid.addColumn(TRealColumn("NAME", "이름"));
    grid.appendRow({"apple"});
    grid.appendRow({"banana"});
    grid.appendRow({"cherry"});
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.setFocus();
    grid.setCurrentCell(0, 0);
    // Letters that begin other rows ("b", "c") are typed to check that a read-only grid neither
    // edits a cell nor searches for a row.
    QTest::keyClicks(&grid, "bc x");
    QCOMPARE(grid.currentRow(), 0);   // no jump to a matching row either
    // Typing opened no editor.
    QVERIFY(!grid.isEditing());
    QCOMPARE(grid.cell(0, 0), QStringLiteral("apple"));
    // Ctrl+Delete is the delete key combination (see deleteWithConfirmation). Here it removes
    // nothing.
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(grid.rowCount(), 3);
    // Arrow keys still move.
    QTest::keyClick(&grid, Qt::Key_Down);
    QCOMPARE(grid.currentRow(), 1);
    // Two more presses reach the last row and try to go past it, but a read-only grid adds no row
    // there.
    QTest::keyClick(&grid, Qt::Key_Down);
    QTest::keyClick(&grid, Qt::Key_Down);
    QCOMPARE(grid.rowCount(), 3);
}

void TestGrid::editableTakesTypedKeys()
{
    TRealGrid grid;
    grid.addColumn(TRealColumn("NAME", "이름"));
    // lock() makes CODE read-only, which the Enter move and the final keystroke both rely on.
    grid.addColumn(TRealColumn("CODE", "코드").lock());
    grid.addColumn(TRealColumn("MEMO", "메모"));
    grid.appendRow({"apple", "A", ""});
    // Marking the row as loaded makes the edit below turn its state into Changed.
    grid.resetRowStates();   // as loaded
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.setFocus();
    grid.setCurrentCell(0, 0);
    QSignalSpy edited(&grid, &TRealGrid::cellEdited);
    QTest::keyClick(&grid, 'k');   // the first key opens the editor
    auto *editor = grid.viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    // The rest of the word goes into the open editor, after the "k" that opened it.
    QTest::keyClicks(editor, "iwi");
    // Return commits the editor and moves to the next cell.
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(grid.cell(0, 0), QStringLiteral("kiwi"));
    QVERIFY(edited.count() >= 1);
    // A typed edit marks the row Changed.
    QCOMPARE(grid.rowState(0), TRealGridModel::Changed);
    // Enter moved on past the read-only column.
    QCOMPARE(grid.currentColumn(), 2);
    // A read-only column takes nothing.
    grid.setCurrentCell(0, 1);
    // A keystroke on the locked column neither opens an editor nor changes the cell.
    QTest::keyClicks(&grid, "z");
    QCOMPARE(grid.cell(0, 1), QStringLiteral("A"));
}

// readOnly marks the check-box column read-only. after is the cell value expected after pressing
// Space on "N".
void TestGrid::checkBoxColumn_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("after");
    QTest::newRow("editable toggles") << false << "Y";
    QTest::newRow("read-only column stays") << true << "N";
}

void TestGrid::checkBoxColumn()
{
    QFETCH(bool, readOnly);
    QFETCH(QString, after);
    TRealGrid grid;
    grid.setRowSelect(false);
    // The check-box column is 40 pixels wide and stores "Y" or "N".
    TRealColumn c = TRealColumn("SEL_YN", "선택", 40).checkBox();
    // The read-only flag is set directly on the column value before it is added.
    c.readOnly = readOnly;
    grid.addColumn(c);
    grid.addColumn(TRealColumn("NAME", "이름"));
    grid.appendRow({"N", "a"});
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.setFocus();
    grid.setCurrentCell(0, 0);
    QSignalSpy toggled(&grid, &TRealGrid::checkToggled);
    // Space toggles the current check-box cell: "N" becomes "Y" when the column is editable.
    QTest::keyClick(&grid, Qt::Key_Space);
    QCOMPARE(grid.cell(0, 0), after);
    QCOMPARE(toggled.count(), readOnly ? 0 : 1);
    // A click in the cell toggles too.
    const QRect r = grid.visualRect(grid.model()->index(0, 0));
    // The click toggles the editable cell back from "Y" to "N". A read-only cell stays "N".
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(grid.cell(0, 0), QStringLiteral("N"));   // back off, or never on
    QCOMPARE(toggled.count(), readOnly ? 0 : 2);
    // "N" appears to views as Qt::Unchecked under CheckStateRole.
    QCOMPARE(grid.model()->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
}

void TestGrid::rowMarker()
{
    TRealGrid grid;
    grid.addColumn(TRealColumn("NAME", "이름"));
    grid.appendRow({"a"});
    grid.appendRow({"b"});
    // Row markers are shown in the vertical header.
    grid.setRowMarkerVisible(true);
    grid.setRowMarker(1, "취소");
    QCOMPARE(grid.rowMarker(1), QStringLiteral("취소"));
    // A marker's text is the vertical header data for its row. An unmarked row yields an empty
    // string.
    QCOMPARE(grid.model()->headerData(1, Qt::Vertical).toString(), QStringLiteral("취소"));
    QCOMPARE(grid.model()->headerData(0, Qt::Vertical).toString(), QString());
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy clicked(&grid, &TRealGrid::rowMarkerClicked);
    QHeaderView *vh = grid.verticalHeader();
    // Clicks 5 pixels below the top of row 1's header section, halfway across the header.
    QTest::mouseClick(vh->viewport(), Qt::LeftButton, {},
                      QPoint(vh->width() / 2, vh->sectionViewportPosition(1) + 5));
    QCOMPARE(clicked.count(), 1);
    // The signal's first argument is the clicked row.
    QCOMPARE(clicked.first().first().toInt(), 1);
    grid.clearRowMarkers();
    QCOMPARE(grid.rowMarker(1), QString());
}

void TestGrid::sortOnTitleClick()
{
    TRealGrid grid;
    grid.addColumn(TRealColumn("NAME", "이름"));
    grid.addColumn(TRealColumn("AMT", "금액").right());
    grid.appendRow({"a", "1,000"});
    grid.appendRow({"b", "200"});
    grid.appendRow({"c", "30"});
    // A marker on row "a" checks that markers follow their rows through the sort.
    grid.setRowMarker(0, "삭제");
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy titles(&grid, &TRealGrid::titleClicked);
    QHeaderView *h = grid.horizontalHeader();
    // The click point is 10 pixels into the AMT title section.
    const QPoint at(h->sectionViewportPosition(1) + 10, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(titles.count(), 1);
    // Numbers compare as numbers, not as text.
    QCOMPARE(grid.cell(0, 0), QStringLiteral("c"));
    QCOMPARE(grid.cell(2, 0), QStringLiteral("a"));
    QCOMPARE(grid.rowMarker(2), QStringLiteral("삭제"));   // markers move with their rows
    // A second click on the same title reverses the order, so "a" (1,000) comes first.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(grid.cell(0, 0), QStringLiteral("a"));
    // With sorting switched off, the click still emits titleClicked but leaves the order as it
    // was, so there are three clicks and three signals in all.
    grid.setSortOnTitleClick(false);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(grid.cell(0, 0), QStringLiteral("a"));
    QCOMPARE(titles.count(), 3);
}

void TestGrid::postAfterRowChange()
{
    TRealGrid grid;
    grid.addColumn(TRealColumn("NAME", "이름"));
    for (const char *n : {"a", "b", "c"})
        grid.appendRow({n});
    grid.resetRowStates();
    grid.setCurrentCell(0, 0);
    QSignalSpy posted(&grid, &TRealGrid::afterPost);
    QSignalSpy entered(&grid, &TRealGrid::rowEnter);
    // Changing data through the model counts as an edit, but posting waits until the row is left.
    grid.model()->setData(grid.model()->index(0, 0), "x");   // as the editor does
    QCOMPARE(posted.count(), 0);
    // Leaving row 0 posts it, with row index 0 as the argument, and then enters row 1 once.
    grid.setCurrentCell(1, 0);
    QCOMPARE(posted.count(), 1);
    QCOMPARE(posted.first().first().toInt(), 0);
    QCOMPARE(entered.count(), 1);
    QCOMPARE(grid.rowState(0), TRealGridModel::Changed);
    QCOMPARE(grid.rowState(1), TRealGridModel::Unchanged);
    // A row left unchanged posts nothing; post() posts the current row.
    grid.setCurrentCell(2, 0);
    QCOMPARE(posted.count(), 1);
    // An edit on the current row is posted by post() without leaving the row.
    grid.model()->setData(grid.model()->index(2, 0), "z");
    grid.post();
    QCOMPARE(posted.count(), 2);
    QCOMPARE(posted.last().first().toInt(), 2);
    // Values set by the program are no edits.
    grid.setCell(1, 0, "code");
    grid.setCurrentCell(0, 0);
    QCOMPARE(posted.count(), 2);
}

// answer is the reply to the confirmation, and refuse makes beforeDelete deny the delete. Starting
// from 2 rows, rowsAfter is the expected count.
void TestGrid::deleteWithConfirmation_data()
{
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<int>("rowsAfter");
    QTest::newRow("yes") << true << false << 1;
    QTest::newRow("no") << false << false << 2;
    // The user says yes, but the beforeDelete handler refuses, so both rows remain.
    QTest::newRow("yes, refused before delete") << true << true << 2;
}

void TestGrid::deleteWithConfirmation()
{
    QFETCH(bool, answer);
    QFETCH(bool, refuse);
    QFETCH(int, rowsAfter);
    TRealGrid grid;
    grid.addColumn(TRealColumn("NAME", "이름"));
    grid.appendRow({"a"});
    grid.appendRow({"b"});
    grid.setDeleteAllowed(true);
    // The handler receives the row and a flag it may clear. It clears the flag only when refuse is
    // set.
    connect(&grid, &TRealGrid::beforeDelete, &grid, [refuse](int, bool *allow) {
        if (refuse)
            *allow = false;
    });
    grid.setCurrentCell(1, 0);
    // Queues the reply for the next message box the grid shows.
    MessageSeam::queueAnswer(answer);
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
    // The same confirmation text is shown in all three cases, including when beforeDelete refuses.
    QCOMPARE(MessageSeam::lastMessage(), QStringLiteral("현재 자료를 삭제하시겠습니까?"));
    QCOMPARE(grid.rowCount(), rowsAfter);
}

void TestGrid::keyDownCanConsume()
{
    TRealGrid grid;
    grid.setReadOnly(true);
    grid.addColumn(TRealColumn("NAME", "이름"));
    grid.appendRow({"a"});
    grid.appendRow({"b"});
    grid.setCurrentCell(0, 0);
    int seen = 0;
    // keyDown hands the key event to the handler, which consumes only Return by accepting it.
    connect(&grid, &TRealGrid::keyDown, &grid, [&](QKeyEvent *e) {
        if (e->key() == Qt::Key_Return) {
            ++seen;
            e->accept();
        }
    });
    // The consumed Return neither moves the current row nor does anything else.
    QTest::keyClick(&grid, Qt::Key_Return);
    QCOMPARE(seen, 1);
    QCOMPARE(grid.currentRow(), 0);
    QTest::keyClick(&grid, Qt::Key_Down);   // not consumed
    QCOMPARE(grid.currentRow(), 1);
}

void TestGrid::colours()
{
    TRealGrid grid;
    grid.addColumn(TRealColumn("NAME", "이름"));
    grid.addColumn(TRealColumn("CODE", "코드").lock());
    grid.addColumn(TRealColumn("AMT", "금액").colored(Qt::yellow, Qt::red));
    grid.appendRow({"a", "b", "c"});
    grid.appendRow({"d", "e", "f"});
    auto bg = [&](int r, int c) {
        return grid.model()->index(r, c).data(Qt::BackgroundRole).value<QColor>();
    };
    auto fg = [&](int r, int c) {
        return grid.model()->index(r, c).data(Qt::ForegroundRole).value<QColor>();
    };
    // The golf preset sets the colours for plain cells, locked cells and the selection. Columns
    // made with colored() keep their own colours.
    grid.setColors(TRealColors::golf());
    // A plain cell takes the preset's cell colour.
    QCOMPARE(bg(0, 0), QColor(204, 204, 255));
    // The locked CODE column gets its own grey.
    QCOMPARE(bg(0, 1), QColor(236, 236, 236));
    // colored() overrides both the background and the foreground of its column.
    QCOMPARE(bg(0, 2), QColor(Qt::yellow));
    QCOMPARE(fg(0, 2), QColor(Qt::red));
    // The preset also sets the inactive selection highlight in the palette.
    QCOMPARE(grid.palette().color(QPalette::Inactive, QPalette::Highlight), QColor(136, 136, 255));

    // A per-cell colour overrides the preset for that one cell.
    grid.setCellColor(1, 0, QColor(1, 2, 3), Qt::white);
    QCOMPARE(bg(1, 0), QColor(1, 2, 3));
    QCOMPARE(fg(1, 0), QColor(Qt::white));
    // The hook receives the computed colours by reference and may change them. Here it darkens row
    // 0, even over AMT's yellow.
    grid.setCellStyleHook([](int row, int, QColor &b, QColor &) {
        if (row == 0)
            b = QColor(9, 9, 9);
    });
    QCOMPARE(bg(0, 2), QColor(9, 9, 9));
    // Row 1 is left alone by the hook, so its per-cell colour remains.
    QCOMPARE(bg(1, 0), QColor(1, 2, 3));
    // With the hook removed and the cell colours cleared, row 1 falls back to the preset cell
    // colour.
    grid.setCellStyleHook(nullptr);
    grid.clearCellColors();
    QCOMPARE(bg(1, 0), QColor(204, 204, 255));

    // Switched at run time: the inactive list in the button face.
    TRealColors active;
    // Only cell, title and selection are set on this colour set.
    active.cell = QColor(0xFB, 0xD6, 0xBD);
    active.title = QColor(0xE0, 0xBE, 0x7E);
    active.selection = QColor(0x42, 0x88, 0xD5);
    grid.setColors(active);
    QCOMPARE(bg(0, 0), QColor(0xFB, 0xD6, 0xBD));
    // The selection colour becomes the active highlight in the palette.
    QCOMPARE(grid.palette().color(QPalette::Active, QPalette::Highlight), QColor(0x42, 0x88, 0xD5));
    // Switching to the buttonFace preset replaces the cell and title colours with the preset's own
    // values.
    grid.setColors(TRealColors::buttonFace());
    QCOMPARE(bg(0, 0), TRealColors::buttonFace().cell);
    QCOMPARE(grid.colors().title, TRealColors::buttonFace().title);
}

void TestGrid::headingsAndOrder()
{
    TRealGrid grid;
    grid.addColumn(TRealColumn("NAME", "이름"));
    // Both AMT columns sit under a shared group heading, so the header has two levels.
    grid.addColumn(TRealColumn("CADY_AMT", "캐디").under({"금액"}));
    grid.addColumn(TRealColumn("CART_AMT", "카트").under({"금액"}));
    QCOMPARE(grid.headingLevels(), 2);
    grid.addColumn(TRealColumn("X", "x").under({"a", "b", "c"}));
    QCOMPARE(grid.headingLevels(), 3);   // at most three rows
    // The hidden RowID column is left out of visibleColumns.
    grid.addColumn(TRealColumn("RowID").hide());
    QCOMPARE(grid.visibleColumns(), (QList<int>{0, 1, 2, 3}));
    // Moving logical column 0 to visual position 2 gives the display order 1, 2, 0, 3.
    grid.horizontalHeader()->moveSection(0, 2);
    QCOMPARE(grid.visibleColumns(), (QList<int>{1, 2, 0, 3}));
    // columnsInDisplayOrder includes hidden columns, so RowID (4) is at the end.
    QCOMPARE(grid.columnsInDisplayOrder(), (QList<int>{1, 2, 0, 3, 4}));
    // Hiding CART_AMT, logical column 2, drops it from the visible list.
    grid.setColumnVisible("CART_AMT", false);
    QCOMPARE(grid.visibleColumns(), (QList<int>{1, 0, 3}));
    QVERIFY(!grid.isColumnVisible(4));
    // Column names match regardless of letter case, and an unknown name gives −1.
    QCOMPARE(grid.columnIndex("rowid"), 4);
    QCOMPARE(grid.columnIndex("NONE"), -1);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // Three heading levels at 21 pixels each give a header 63 pixels tall.
    QCOMPARE(grid.horizontalHeader()->height(), 3 * 21);
    grid.grab();   // paints the grouped headings without trouble
}

void TestGrid::doubleClickTellsColumn()
{
    TRealGrid grid;
    grid.setReadOnly(true);
    grid.addColumn(TRealColumn("A", "a"));
    grid.addColumn(TRealColumn("B", "b"));
    grid.appendRow({"1", "2"});
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy dbl(&grid, &TRealGrid::cellDoubleClicked);
    const QRect r = grid.visualRect(grid.model()->index(0, 1));
    // Double-clicks the centre of row 0, column 1. The signal carries the row and then the column.
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(dbl.count(), 1);
    QCOMPARE(dbl.first().at(0).toInt(), 0);
    QCOMPARE(dbl.first().at(1).toInt(), 1);
}

// Every way of moving the current row asks the leave check first; a refusal keeps the row
// (and adds no row), an approval moves as before.
void TestGrid::rowLeaveCheck_data()
{
    // Every way is tried twice, refused and allowed. rowAfter is the row expected when the move is
    // allowed.
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("allow");
    QTest::addColumn<int>("rowAfter");   // when allowed
    const QStringList ways{"setCurrentRow", "moveNext", "movePrior", "moveFirst", "moveLast",
                           "key Down", "key PageDown", "mouse", "Enter", "enterNewRow",
                           "Down on last row"};
    // The targets are paired with ways by index: moveLast and mouse reach row 3, key PageDown from
    // row 1 reaches the last row (3), and enterNewRow or Down on the last row create row 4.
    const QList<int> targets{2, 2, 0, 0, 3, 2, 3, 3, 2, 4, 4};
    for (int i = 0; i < ways.size(); ++i) {
        const QByteArray name = ways.at(i).toUtf8();
        for (bool allow : {false, true}) {
            // Row names read like "moveNext refused".
            const QByteArray row = name + (allow ? " allowed" : " refused");
            QTest::newRow(row.constData()) << ways.at(i) << allow << targets.at(i);
        }
    }
}

void TestGrid::rowLeaveCheck()
{
    QFETCH(QString, way);
    QFETCH(bool, allow);
    QFETCH(int, rowAfter);

    TRealGrid grid;
    grid.addColumn(TRealColumn("NAME", "이름"));
    grid.setInsertAllowed(true);
    for (const char *n : {"a", "b", "c", "d"})
        grid.appendRow({n});
    grid.resize(300, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.setFocus();
    // Only "Down on last row" starts at row 3, so its Down adds row 4. Every other way starts at
    // row 1.
    const int start = way == QLatin1String("Down on last row") ? 3 : 1;
    grid.setCurrentCell(start, 0);
    QCOMPARE(grid.currentRow(), start);

    QList<int> asked;
    // The check records the row being left and answers with allow.
    connect(&grid, &TRealGrid::rowExiting, &grid, [&](int row, bool *ok) {
        asked.append(row);
        *ok = allow;
    });
    QSignalSpy exited(&grid, &TRealGrid::rowExit);
    if (way == "setCurrentRow")
        grid.setCurrentRow(2);
    else if (way == "moveNext")
        grid.moveNext();
    else if (way == "movePrior")
        grid.movePrior();
    else if (way == "moveFirst")
        grid.moveFirst();
    else if (way == "moveLast")
        grid.moveLast();
    else if (way == "key Down" || way == "Down on last row")
        QTest::keyClick(&grid, Qt::Key_Down);
    else if (way == "key PageDown")
        QTest::keyClick(&grid, Qt::Key_PageDown);
    else if (way == "Enter")
        QTest::keyClick(&grid, Qt::Key_Return);
    else if (way == "enterNewRow")
        QCOMPARE(grid.enterNewRow(), allow ? 4 : -1);
    else if (way == "mouse")
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                          grid.visualRect(grid.model()->index(3, 0)).center());

    // Every way asks exactly once, and always for the start row.
    QCOMPARE(asked, QList<int>{start});
    QCOMPARE(grid.currentRow(), allow ? rowAfter : start);
    QCOMPARE(exited.count(), allow ? 1 : 0);
    // Only an allowed move to row 4 adds a row, making 5 rows.
    QCOMPARE(grid.rowCount(), allow && rowAfter == 4 ? 5 : 4);
    // Whether the move was refused or allowed, the current row remains selected.
    QVERIFY(grid.selectionModel()->isRowSelected(grid.currentRow(), {}));

    // Moving to the current row itself, and removing rows, ask nothing.
    asked.clear();
    // Setting the row that is already current, and removing a row, must not trigger the leave
    // check.
    grid.setCurrentRow(grid.currentRow());
    grid.removeRow(0);
    QVERIFY(asked.isEmpty());
}

// QTEST_MAIN generates main, which creates the application object and runs every TestGrid test
// function.
QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
