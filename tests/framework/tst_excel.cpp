// The Excel export: records read back byte by byte, the number-cell rule, the file name rules,
// the questions and the messages.

#include "framework/excel/ExcelExport.h"
#include "framework/excel/XlsWriter.h"
#include "framework/grid/RealGrid.h"

#include "core/Cp949.h"
#include "shell/MessageBoxes.h"
#include "core/Utils.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

// One record as read back from the file: its little-endian id word and the data bytes that its
// length word covers, without the 4-byte header.
struct Record
{
    quint16 id = 0;
    QByteArray data;
};

// Splits a file into its records; fails when a length runs past the end.
bool readRecords(const QByteArray &bytes, QList<Record> *out)
{
    // Each record is a 4-byte header (id word, then length word, both little-endian) followed by
    // len data bytes, and pos steps from one header to the next. For example, the four bytes 0a 00
    // 00 00 give one record with id 0x000A and empty data, and pos ends at 4, equal to the size.
    // Records appended before a failure stay in out.
    int pos = 0;
    while (pos < bytes.size()) {
        // A trailing fragment of one to three bytes cannot hold a header, so the split fails
        // instead of reading past the end.
        if (pos + 4 > bytes.size())
            return false;
        Record r;
        r.id = qFromLittleEndian<quint16>(bytes.constData() + pos);
        const int len = qFromLittleEndian<quint16>(bytes.constData() + pos + 2);
        // The length comes from the file, so it is checked against the bytes that remain before
        // mid copies them.
        if (pos + 4 + len > bytes.size())
            return false;
        r.data = bytes.mid(pos + 4, len);
        out->append(r);
        pos += 4 + len;
    }
    return true;
}

// Reads a little-endian 16-bit value at byte offset at. It does no bounds check, so at + 2 must
// not exceed data.size().
quint16 word(const QByteArray &data, int at)
{
    return qFromLittleEndian<quint16>(data.constData() + at);
}

struct Cell
{
    bool number = false;
    QString text;
    double value = 0;
    // Holds the length word from the record, not the decoded string's length. In CP949 each Hangul
    // syllable takes two bytes, so "락카번호" gives 8.
    int textBytes = 0;
};

// row, column -> cell, from the LABEL and NUMBER records.
QMap<QPair<int, int>, Cell> cellsOf(const QList<Record> &records)
{
    // LABEL layout as read here: row word at 0, column at 2, format at 4, text length at 6, then
    // the CP949 text from byte 8. NUMBER layout: the same three words, then an 8-byte
    // little-endian double at byte 6.
    QMap<QPair<int, int>, Cell> cells;
    for (const Record &r : records) {
        Cell c;
        if (r.id == 0x0204) {
            const int n = word(r.data, 6);
            c.textBytes = n;
            c.text = fromCp949(r.data.mid(8, n));
        } else if (r.id == 0x0203) {
            c.number = true;
            c.value = qFromLittleEndian<double>(r.data.constData() + 6);
        } else {
            // The start, code page and end records carry no cell and are skipped.
            continue;
        }
        // A later record for the same row and column replaces the earlier one in the map.
        cells.insert({word(r.data, 0), word(r.data, 2)}, c);
    }
    return cells;
}

// Returns an empty array when the file cannot be opened, and readRecords turns that into zero
// records.
QByteArray fileBytes(const QString &name)
{
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace

class TestExcel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void recordsByteByByte();
    void numberCellRule_data();
    void numberCellRule();
    void columnsInDisplayOrder();
    void fileNameRule_data();
    void fileNameRule();
    void overwriteQuestion_data();
    void overwriteQuestion();
    void noResultNoName_data();
    void noResultNoName();
    void writeFailure();
    void openQuestion_data();
    void openQuestion();
    void writerOutOfRange();
    void writerBatchesKeepOrder();

private:
    void makeGrid(TRealGrid &grid);
    QString exportTo(TRealGrid &grid, const QString &name, const QString &caption = "조회");

    // One temporary directory serves every test function in the run, so files from earlier tests
    // stay in it. Tests that need a fresh file remove it first.
    QTemporaryDir m_dir;
    // The name that the export offers to the file name hook, captured by exportTo.
    QString m_initialName;
};

void TestExcel::init()
{
    // Runs before each test, so the checks on MessageSeam::shown() and its answers only concern
    // that test's own messages.
    MessageSeam::script();
    MessageSeam::clear();
    m_initialName.clear();
}

void TestExcel::cleanup()
{
    // Runs after each test. The hooks installed in noResultNoName and openQuestion capture locals
    // by reference, so they must not stay in ExcelSeam once those locals are gone.
    ExcelSeam::clear();
}

void TestExcel::makeGrid(TRealGrid &grid)
{
    // Four columns are added: LOCKER_NO is centred, PAY_AMT is right-aligned, and RowID is
    // right-aligned but hidden.
    grid.addColumn(TRealColumn("LOCKER_NO", "락카번호").center());
    grid.addColumn(TRealColumn("COME_NAME", "내장객명"));
    grid.addColumn(TRealColumn("PAY_AMT", "금액").right());
    grid.addColumn(TRealColumn("RowID").right().hide());
    grid.fill({"LOCKER_NO", "COME_NAME", "PAY_AMT", "RowID"},
              [n = 0](QStringList &row) mutable {
                  // The fill callback runs once per row and stops the fill by returning false, so
                  // the grid gets exactly two rows.
                  if (n == 2)
                      return false;
                  // With n = 1 the row is 102, Kim, 30000, 2.
                  row << QString::number(101 + n) << (n == 0 ? "홍길동" : "Kim")
                      << QString::number((n + 1) * 15000) << QString::number(n + 1);
                  ++n;
                  return true;
              });
}

QString TestExcel::exportTo(TRealGrid &grid, const QString &name, const QString &caption)
{
    // The hook stands in for the user picking a file. It records the offered name and answers with
    // name, whatever that name is.
    ExcelSeam::setFileNameHook([this, name](const QString &initial) {
        m_initialName = initial;
        return name;
    });
    ExcelExportContext c;
    c.grid = &grid;
    c.caption = caption;
    c.programId = "HAS010";
    // Returns the name written, or an empty string when nothing was written; the tests compare it
    // with one or the other.
    return ExportGridToExcel(c);
}

void TestExcel::recordsByteByByte()
{
    TRealGrid grid;
    makeGrid(grid);
    const QString name = m_dir.filePath("records.xls");
    const QString caption = QStringLiteral("락카별 정산 조회");
    QCOMPARE(exportTo(grid, name, caption), name);
    // The name offered to the user is the programId of the context.
    QCOMPARE(m_initialName, QStringLiteral("HAS010"));
    const QByteArray bytes = fileBytes(name);

    // Start record, then the code page, exactly.
    const QByteArray head = QByteArray::fromHex("0908 0800 0000 1000 0000 0000"
                                                "4200 0200 b503");
    QCOMPARE(bytes.left(head.size()).toHex(), head.toHex());
    // The end record is id 0x000A with a zero length.
    QCOMPARE(bytes.right(4).toHex(), QByteArray("0a000000"));   // end record, nothing after

    QList<Record> records;
    QVERIFY(readRecords(bytes, &records));
    QCOMPARE(records.first().id, quint16(0x0809));
    QCOMPARE(records.at(1).id, quint16(0x0042));
    QCOMPARE(word(records.at(1).data, 0), quint16(949));
    QCOMPARE(records.last().id, quint16(0x000A));
    QCOMPARE(records.last().data.size(), 0);

    // The caption: a text cell at 0,0 counted in CP949 bytes (two per Hangul syllable).
    const Record &cap = records.at(2);
    QCOMPARE(cap.id, quint16(0x0204));
    const QByteArray capBytes = toCp949(caption);
    // The caption has seven Hangul syllables and two ASCII spaces, so 7 * 2 + 2 = 16 bytes.
    QCOMPARE(capBytes.size(), 7 * 2 + 2);
    // The 8 bytes of row, column, format and length come before the text, so the data is 24 bytes.
    QCOMPARE(cap.data.size(), 8 + capBytes.size());
    QCOMPARE(word(cap.data, 0), quint16(0));   // row
    QCOMPARE(word(cap.data, 2), quint16(0));   // column
    QCOMPARE(word(cap.data, 4), quint16(0));   // format
    QCOMPARE(word(cap.data, 6), quint16(capBytes.size()));
    QCOMPARE(cap.data.mid(8), capBytes);

    // Titles of the visible columns in row 2, then the rows from row 3; three + 3 * 2 + 1.
    const auto cells = cellsOf(records);
    // The count is start and code page (2), caption (1), three visible titles (3), two rows of
    // three visible cells (3 * 2), and end (1), giving 13.
    QCOMPARE(records.size(), 2 + 1 + 3 + 3 * 2 + 1);
    QCOMPARE(cells.value({2, 0}).text, QStringLiteral("락카번호"));
    QCOMPARE(cells.value({2, 0}).textBytes, 8);
    QCOMPARE(cells.value({2, 1}).text, QStringLiteral("내장객명"));
    QCOMPARE(cells.value({2, 2}).text, QStringLiteral("금액"));
    QVERIFY(!cells.contains({2, 3}));   // the hidden RowID column stays out
    // LOCKER_NO holds digits but is centred, so it is written as text. PAY_AMT is right-aligned
    // and becomes a number.
    QCOMPARE(cells.value({3, 0}).text, QStringLiteral("101"));   // centred: text
    QVERIFY(!cells.value({3, 0}).number);
    QCOMPARE(cells.value({3, 1}).text, QStringLiteral("홍길동"));
    QVERIFY(cells.value({3, 2}).number);
    QCOMPARE(cells.value({3, 2}).value, 15000.0);
    QCOMPARE(cells.value({4, 1}).text, QStringLiteral("Kim"));
    QCOMPARE(cells.value({4, 2}).value, 30000.0);

    // A number record is exactly 14 bytes of data with the IEEE double at its end.
    for (const Record &r : records) {
        if (r.id == 0x0203)
            QCOMPARE(r.data.size(), 14);
    }
}

void TestExcel::numberCellRule_data()
{
    // Each row gives the cell text, whether its column is right-aligned, and the expected kind and
    // value of the written cell.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("right");
    QTest::addColumn<bool>("number");
    QTest::addColumn<double>("value");
    QTest::newRow("1,234 is text") << "1,234" << true << false << 0.0;
    QTest::newRow("12.5 is text") << "12.5" << true << false << 0.0;
    QTest::newRow("-1234 right is a number") << "-1234" << true << true << -1234.0;
    QTest::newRow("-1234 left is text") << "-1234" << false << false << 0.0;
    // Leading zeros are lost once the text is written as a number, so "0012" becomes 12.
    QTest::newRow("digits right") << "0012" << true << true << 12.0;
    QTest::newRow("minus inside is text") << "12-34" << true << false << 0.0;
    QTest::newRow("blank stays text") << "" << true << false << 0.0;
    QTest::newRow("minus alone is text") << "-" << true << false << 0.0;
    QTest::newRow("spaces are text") << " 12" << true << false << 0.0;
}

void TestExcel::numberCellRule()
{
    QFETCH(QString, text);
    QFETCH(bool, right);
    QFETCH(bool, number);
    QFETCH(double, value);
    TRealGrid grid;
    TRealColumn c("AMT", "금액");
    if (right)
        c.right();
    grid.addColumn(c);
    grid.fill({"AMT"}, [text, done = false](QStringList &row) mutable {
        if (done)
            return false;
        row << text;
        done = true;
        return true;
    });
    // Each data row writes its own file, named after its tag.
    const QString name = m_dir.filePath(QStringLiteral("rule%1.xls").arg(QTest::currentDataTag()));
    QCOMPARE(exportTo(grid, name), name);
    QList<Record> records;
    QVERIFY(readRecords(fileBytes(name), &records));
    const auto cells = cellsOf(records);
    // The single data row always lands at row 3, below the caption at row 0 and the titles at row
    // 2.
    QVERIFY(cells.contains({3, 0}));
    const Cell cell = cells.value({3, 0});
    QCOMPARE(cell.number, number);
    if (number)
        QCOMPARE(cell.value, value);
    else
        QCOMPARE(cell.text, text);
    // isNumberText checks only the text; the export adds the alignment condition on top of it.
    QCOMPARE(XlsWriter::isNumberText(text) && right, number);
    // The rule as worded: the text equals its DigitsOnly (blank and a lone "-" excepted).
    QCOMPARE(XlsWriter::isNumberText(text), !text.isEmpty() && text != "-" && text == DigitsOnly(text));
}

void TestExcel::columnsInDisplayOrder()
{
    TRealGrid grid;
    grid.addColumn(TRealColumn("A", "가"));
    grid.addColumn(TRealColumn("B", "나"));
    // picks pairs the shown labels with the stored codes. The row stores "120", so the export
    // should write the label 카드.
    grid.addColumn(TRealColumn("C", "다").picks({"현금", "카드"}, {"110", "120"}));
    grid.fill({"A", "B", "C"}, [done = false](QStringList &row) mutable {
        if (done)
            return false;
        row << "a" << "b" << "120";
        done = true;
        return true;
    });
    // Moves logical column C to visual position 0; the export must follow this visual order, not
    // the order of addColumn.
    grid.horizontalHeader()->moveSection(2, 0);   // 다 가 나
    grid.setColumnVisible("B", false);            // 다 가
    const QString name = m_dir.filePath("order.xls");
    QCOMPARE(exportTo(grid, name), name);
    QList<Record> records;
    QVERIFY(readRecords(fileBytes(name), &records));
    const auto cells = cellsOf(records);
    QCOMPARE(cells.value({2, 0}).text, QStringLiteral("다"));
    QCOMPARE(cells.value({2, 1}).text, QStringLiteral("가"));
    // B is hidden, so only two title cells exist.
    QVERIFY(!cells.contains({2, 2}));
    QCOMPARE(cells.value({3, 0}).text, QStringLiteral("카드"));   // what the list shows
    QCOMPARE(cells.value({3, 1}).text, QStringLiteral("a"));
}

void TestExcel::fileNameRule_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    // typed is what the file name hook answers; written is the file the export actually creates.
    QTest::newRow("txt replaced") << "out.txt" << "out.xls";
    QTest::newRow("none added") << "out" << "out.xls";
    // An existing .XLS suffix is accepted whatever its case.
    QTest::newRow("upper case kept") << "OUT.XLS" << "OUT.XLS";
    // Only the last suffix is replaced.
    QTest::newRow("two dots") << "a.b.csv" << "a.b.xls";
}

void TestExcel::fileNameRule()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    TRealGrid grid;
    makeGrid(grid);
    const QString name = m_dir.filePath(written);
    // The directory is shared by all rows, so a file left by an earlier row would bring up the
    // overwrite question and a message.
    QFile::remove(name);
    QCOMPARE(exportTo(grid, m_dir.filePath(typed)), name);
    QVERIFY(QFileInfo::exists(name));
    // No file appears under the typed name unless it is the written name itself.
    QVERIFY(!QFileInfo::exists(m_dir.filePath(typed)) || typed == written);
    QVERIFY(MessageSeam::shown().isEmpty());
}

void TestExcel::overwriteQuestion_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes overwrites") << true;
    QTest::newRow("no keeps the file") << false;
}

void TestExcel::overwriteQuestion()
{
    QFETCH(bool, answer);
    TRealGrid grid;
    makeGrid(grid);
    const QString name = m_dir.filePath("exists.xls");
    {
        QFile f(name);
        // Creates the file beforehand so that the export finds it already present and asks before
        // overwriting.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("old");
    }
    // The queued answer is the one given to the question that follows.
    MessageSeam::queueAnswer(answer);
    // Answering no makes the export return an empty string.
    QCOMPARE(exportTo(grid, name), answer ? name : QString());
    QCOMPARE(MessageSeam::shown().size(), 1);
    QCOMPARE(MessageSeam::shown().first().kind, QStringLiteral("question"));
    QCOMPARE(MessageSeam::lastMessage(),
             QStringLiteral("이미 존재하는 파일입니다.\r새 내용으로 덮어쓸까요?"));
    const QByteArray bytes = fileBytes(name);
    // The old content survives only when the answer is no.
    QCOMPARE(bytes == "old", !answer);
}

void TestExcel::noResultNoName_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("status");
    QTest::newRow("no result") << false << "x.xls"
                               << "조회 결과가 없습니다. 조회를 먼저 하십시오.";
    QTest::newRow("no name") << true << "" << "저장할 파일 이름을 지정하지 않았습니다.";
}

void TestExcel::noResultNoName()
{
    QFETCH(bool, open);
    QFETCH(QString, fileName);
    QFETCH(QString, status);
    TRealGrid grid;
    makeGrid(grid);
    // A closed grid has no result, so the export stops before asking for a file name, and asked
    // stays false.
    if (!open)
        grid.close();
    bool asked = false;
    ExcelSeam::setFileNameHook([&](const QString &) {
        asked = true;
        return fileName.isEmpty() ? QString() : m_dir.filePath(fileName);
    });
    QString shownStatus;
    ExcelExportContext c;
    c.grid = &grid;
    c.programId = "HAS010";
    // Both failures are reported through setStatus and not by a message box; shown() stays empty.
    c.setStatus = [&](const QString &t) { shownStatus = t; };
    // This goes through RunExcelExport, whose failures are read back here as status text.
    QCOMPARE(RunExcelExport(c), QString());
    QCOMPARE(shownStatus, status);
    QCOMPARE(asked, open);
    QVERIFY(MessageSeam::shown().isEmpty());
}

void TestExcel::writeFailure()
{
    TRealGrid grid;
    makeGrid(grid);
    // The folder does not exist, so the file cannot be created.
    const QString name = m_dir.filePath("no/such/folder/out.xls");
    // A failed write returns an empty string and shows a single error message.
    QCOMPARE(exportTo(grid, name), QString());
    QCOMPARE(MessageSeam::shown().size(), 1);
    QCOMPARE(MessageSeam::shown().first().kind, QStringLiteral("error"));
    QCOMPARE(MessageSeam::lastMessage(), QStringLiteral("Excel 파일로 저장할 수 없습니다."));
}

void TestExcel::openQuestion_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes opens") << true;
    QTest::newRow("no leaves it") << false;
}

void TestExcel::openQuestion()
{
    QFETCH(bool, answer);
    TRealGrid grid;
    makeGrid(grid);
    // Moves the current cell before the export, so the check below can show that the export puts
    // it back.
    grid.setCurrentCell(1, 1);
    const QString name = m_dir.filePath("open.xls");
    QFile::remove(name);
    // Both hooks capture locals by reference; cleanup resets ExcelSeam once the test ends.
    ExcelSeam::setFileNameHook([&](const QString &) { return name; });
    QStringList opened;
    // The open hook records the file instead of opening it, so "yes" only adds it to opened.
    ExcelSeam::setOpenHook([&](const QString &f) { opened << f; });
    MessageSeam::queueAnswer(answer);
    ExcelExportContext c;
    c.grid = &grid;
    c.caption = "조회";
    QCOMPARE(RunExcelExport(c), name);
    // The question names the file without its folder.
    QCOMPARE(MessageSeam::lastMessage(), QStringLiteral("저장한 파일(open.xls)을 Excel로 불러올까요?"));
    QCOMPARE(opened, answer ? QStringList{name} : QStringList{});
    QCOMPARE(grid.currentRow(), 1);   // the current row is restored
    // The export leaves no override cursor behind.
    QVERIFY(!QApplication::overrideCursor());
}

void TestExcel::writerOutOfRange()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    XlsWriter w(&buffer);
    w.begin();
    // kMaxRow is the last row the writer accepts.
    w.writeNumber(XlsWriter::kMaxRow, 0, 1);
    QVERIFY(w.ok());
    // One row past the last sets ok() to false and skips that cell.
    w.writeText(XlsWriter::kMaxRow + 1, 0, "x");
    QVERIFY(!w.ok());
    w.end();
    QList<Record> records;
    QVERIFY(readRecords(buffer.data(), &records));
    // end still writes the end record after the failure.
    QCOMPARE(records.size(), 4);   // start, code page, number, end: the bad cell not written
}

void TestExcel::writerBatchesKeepOrder()
{
    // Many cells of ASCII, Hangul, numbers and empty texts interleaved: every one comes back
    // where it was written, across several flushes of the record buffer; characters the code
    // page lacks become "?".
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        XlsWriter w(&buffer);
        w.begin();
        // The loop writes 10000 cells in turn across four columns: cell i goes to row i / 4,
        // column i % 4. For example, i = 4 writes "내장객4" at row 1, column 0.
        for (int i = 0; i < 10000; ++i) {
            switch (i % 4) {
            case 0: w.writeText(i / 4, 0, QStringLiteral("내장객%1").arg(i)); break;
            case 1: w.writeText(i / 4, 1, QStringLiteral("K%1").arg(i)); break;
            case 2: w.writeNumber(i / 4, 2, i); break;
            default: w.writeText(i / 4, 3, QString()); break;
            }
        }
        // This extra cell goes to row 3000, past the 2500 rows the loop fills.
        w.writeText(3000, 0, QStringLiteral("A\u00e9\U0001F600각"));
        w.end();
        QVERIFY(w.ok());
    }
    QList<Record> records;
    QVERIFY(readRecords(buffer.data(), &records));
    // The count is 2 + 10000 cells + 1 extra cell + 1 end record = 10004.
    QCOMPARE(records.size(), 2 + 10000 + 1 + 1);
    // The text is compared with toCp949 of the same string, so characters without a CP949 code
    // must come out exactly as toCp949 replaces them.
    QCOMPARE(records.at(records.size() - 2).data.mid(8), toCp949(QStringLiteral("A\u00e9\U0001F600각")));
    for (int i = 0; i < 10000; ++i) {
        const Record &r = records.at(2 + i);
        QCOMPARE(int(word(r.data, 0)), i / 4);
        QCOMPARE(int(word(r.data, 2)), i % 4);
        switch (i % 4) {
        case 0:
            QCOMPARE(fromCp949(r.data.mid(8)), QStringLiteral("내장객%1").arg(i));
            // 내장객 takes 6 bytes, plus one byte per ASCII digit; for i = 1000 that is 6 + 4 = 10.
            QCOMPARE(int(word(r.data, 6)), 6 + QString::number(i).size());
            break;
        // K and ASCII digits have the same bytes in CP949 as in Latin-1.
        case 1: QCOMPARE(r.data.mid(8), QStringLiteral("K%1").arg(i).toLatin1()); break;
        case 2: QCOMPARE(qFromLittleEndian<double>(r.data.constData() + 6), double(i)); break;
        // An empty text leaves only the 8 header bytes, with a length of 0.
        default: QCOMPARE(r.data.size(), 8); break;
        }
    }
}

QTEST_MAIN(TestExcel)
#include "tst_excel.moc"
