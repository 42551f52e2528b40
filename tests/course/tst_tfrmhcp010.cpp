/*
 * Tests the team sheet report: its page setup, the font, position and emptiness of every label,
 * how date and time inputs are formatted, what clearing the lines keeps, and where each value
 * lands on the printed PDF. initTestCase points ReportSettings at an INI in a temporary directory
 * that sets the team sheet's output to pdf and the PDF folder inside that directory. Each test
 * builds its own sheet, and the filled helper gives clearLines and printsAtTheirPlaces the same
 * data. printsAtTheirPlaces reads the words back with pdftotext and checks them in millimetres
 * against the label positions that layout asserts.
 */
#include "course/TfrmHCP010.h"
#include "framework/report/ReportSettings.h"
#include "support/PdfText.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// The team sheet: paper 105 x 100 mm without margins, "굴림" 10 pt mapped to NanumGothic, the
// values printed where the stationery's boxes are (read back from the PDF with their
// positions), the line labels emptied before a new team, and nothing beyond four lines.

namespace {

// One word from the PDF, with the top-left corner of its box converted from points to millimetres.
struct Word
{
    QString text;
    qreal left = 0;   // mm
    qreal top = 0;    // mm
};

// The words of a PDF's first page with their positions (pdftotext -bbox).
QList<Word> pdfWords(const QString &path)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                QStringLiteral("-l"), QStringLiteral("1"), path, QStringLiteral("-")});
    // If pdftotext cannot start or run within 30 s, an empty list comes back, and the caller's
    // isEmpty check then fails and shows the PDF's text instead.
    if (!tool.waitForFinished(30000))
        return {};
    const QString html = QString::fromUtf8(tool.readAllStandardOutput());
    // Only xMin, yMin and the text are captured; the right and bottom edges are matched but not
    // used.
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    QList<Word> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // Points to millimetres is ×25.4/72, e.g. xMin 45.64 pt gives 16.10 mm, the left edge of
        // the date label.
        words.append({m.captured(3), m.captured(1).toDouble() * 25.4 / 72,
                      m.captured(2).toDouble() * 25.4 / 72});
    }
    return words;
}

} // namespace

class TestTfrmHCP010 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void layout();
    void values_data();
    void values();
    void clearLines();
    void printsAtTheirPlaces();

private:
    TfrmHCP010 *filled(TfrmHCP010 &sheet);
    // Holds both sheet.ini and the print folder, so each run writes into a fresh place.
    QTemporaryDir m_dir;
};

void TestTfrmHCP010::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The path is set before the INI is written so ReportSettings::iniPath returns this file, both
    // here and later for the sheet.
    ReportSettings::setIniPath(m_dir.filePath(QStringLiteral("sheet.ini")));
    QSettings ini(ReportSettings::iniPath(), QSettings::IniFormat);
    ini.setValue(QStringLiteral("TeamSheet/Output"), QStringLiteral("pdf"));
    ini.setValue(QStringLiteral("Report/PdfFolder"), m_dir.filePath(QStringLiteral("print")));
    // Flushes to disk so the sheet sees both keys when it reads the settings.
    ini.sync();
}

void TestTfrmHCP010::cleanupTestCase()
{
    ReportSettings::setIniPath(QString());
}

TfrmHCP010 *TestTfrmHCP010::filled(TfrmHCP010 &sheet)
{
    sheet.setComeDate(QStringLiteral("20261214"));
    sheet.setComeCourse(QStringLiteral("IN"));
    sheet.setComeTime(QStringLiteral("0730"));
    sheet.setPlayer(0, QStringLiteral("김하나"), QStringLiteral("M001"), QStringLiteral("101"));
    sheet.setPlayer(3, QStringLiteral("최넷"), QStringLiteral("M004"), QStringLiteral("104"));
    sheet.setCady(0, QStringLiteral("C01"), QStringLiteral("한캐디"));
    sheet.setCady(2, QStringLiteral("C03"), QStringLiteral("세캐디"));
    sheet.setCart(1, QStringLiteral("K07"));
    return &sheet;
}

void TestTfrmHCP010::layout()
{
    TfrmHCP010 sheet;
    QCOMPARE(sheet.objectName(), QStringLiteral("frmHCP010"));
    QCOMPARE(sheet.qrpReport->margins(), QMarginsF(0, 0, 0, 0));
    QCOMPARE(sheet.qrpReport->copies(), 1);
    QCOMPARE(sheet.qrpReport->orientation(), QPageLayout::Portrait);
    QCOMPARE(sheet.qrpReport->paperSize(), QSizeF(105, 100));
    QCOMPARE(sheet.lineLabelNames().size(), 24);
    // Each of the 24 line labels and the three header labels must exist, use NanumGothic at 10 pt
    // and start with no text.
    for (const QString &name : sheet.lineLabelNames() + QStringList{"qrlComeDate", "qrlComeCourse",
                                                                     "qrlComeTime"}) {
        const ReportLabel *l = sheet.label(name);
        QVERIFY2(l, qPrintable(name));
        QCOMPARE(l->font.family(), QStringLiteral("NanumGothic"));
        QCOMPARE(l->font.pointSizeF(), 10.0);
        QVERIFY(l->text.isEmpty());
    }
    QCOMPARE(sheet.label("qrlComeDate")->rect.topLeft(), QPointF(16.1, 5.6));
    QCOMPARE(sheet.label("qrlComeCourse")->rect.topLeft(), QPointF(16.1, 10.6));
    QCOMPARE(sheet.label("qrlComeTime")->rect.topLeft(), QPointF(16.1, 16.1));
    QCOMPARE(sheet.label("qrlComeTime")->rect.width(), 27.5);
    QCOMPARE(sheet.label("qrlComeName2")->rect.topLeft(), QPointF(8.2, 46.3));
    QCOMPARE(sheet.label("qrlMemberNo1")->rect.topLeft(), QPointF(23.3, 41.0));
    QCOMPARE(sheet.label("qrlLockerNo3")->rect.topLeft(), QPointF(44.5, 52.1));
    QCOMPARE(sheet.label("qrlCadyNo0")->rect.width(), 13.5);
    QCOMPARE(sheet.label("qrlCadyName0")->rect.left(), 71.2);
    QCOMPARE(sheet.label("qrlCartNo3")->rect.width(), 12.7);
    // Line indices run 0 to 3, so no label carries the suffix 4.
    QVERIFY(!sheet.label("qrlComeName4"));
}

void TestTfrmHCP010::values_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("dateText");
    QTest::addColumn<QString>("timeText");
    // Digit-only input gets separators, so "20261214" shows as "2026-12-14" and "0730" as "07:30";
    // input that already has them is shown unchanged.
    QTest::newRow("digits") << "20261214" << "0730" << "2026-12-14" << "07:30";
    QTest::newRow("formatted") << "2026-01-02" << "13:05" << "2026-01-02" << "13:05";
}

void TestTfrmHCP010::values()
{
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QString, dateText);
    QFETCH(QString, timeText);
    TfrmHCP010 sheet;
    sheet.setComeDate(date);
    sheet.setComeTime(time);
    QCOMPARE(sheet.labelText("qrlComeDate"), dateText);
    QCOMPARE(sheet.labelText("qrlComeTime"), timeText);
    // A fifth line does not exist on the stationery.
    sheet.setPlayer(4, QStringLiteral("다섯"), QStringLiteral("M5"), QStringLiteral("105"));
    // setPlayer with index 4 must leave every line label empty.
    for (const QString &name : sheet.lineLabelNames())
        QVERIFY(sheet.labelText(name).isEmpty());
}

void TestTfrmHCP010::clearLines()
{
    TfrmHCP010 sheet;
    filled(sheet);
    sheet.clearLines();
    for (const QString &name : sheet.lineLabelNames())
        QVERIFY2(sheet.labelText(name).isEmpty(), qPrintable(name));
    // clearLines empties only the line labels; header values such as the course remain.
    QCOMPARE(sheet.labelText("qrlComeCourse"), QStringLiteral("IN"));
}

void TestTfrmHCP010::printsAtTheirPlaces()
{
    TfrmHCP010 sheet;
    filled(sheet);
    QVERIFY2(sheet.print(), qPrintable(sheet.lastError()));
    const QString file = sheet.lastOutputFile();
    QVERIFY(QFileInfo::exists(file));
    QCOMPARE(pdfInfo(file, QStringLiteral("Pages")), QStringLiteral("1"));
    const QSizeF size = pdfPageSize(file);
    // 105 mm is 297.6 pt and 100 mm is 283.5 pt; the page size may differ by less than 0.5 pt.
    QVERIFY2(qAbs(size.width() - 105 / 25.4 * 72) < 0.5, qPrintable(QString::number(size.width())));
    QVERIFY2(qAbs(size.height() - 100 / 25.4 * 72) < 0.5,
             qPrintable(QString::number(size.height())));

    // Each value starts at its label's left edge, within its label's height.
    const QList<Word> words = pdfWords(file);
    QVERIFY2(!words.isEmpty(), qPrintable(pdfText(file)));
    const struct
    {
        const char *text;
        qreal left;
        qreal top;
    } expected[] = {
        {"2026-12-14", 16.1, 5.6}, {"IN", 16.1, 10.6},   {"07:30", 16.1, 16.1},
        {"김하나", 8.2, 35.2},     {"M001", 23.3, 35.5}, {"101", 44.5, 35.2},
        {"C01", 56.4, 35.2},       {"한캐디", 71.2, 35.2}, {"K07", 87.8, 40.7},
        {"C03", 56.4, 46.3},       {"세캐디", 71.2, 46.3}, {"최넷", 8.2, 52.1},
        {"M004", 23.3, 52.4},      {"104", 44.5, 52.1},
    };
    for (const auto &e : expected) {
        const QString text = QString::fromUtf8(e.text);
        // Each expected text occurs once, so taking the first word with that text is unambiguous.
        const auto it = std::find_if(words.begin(), words.end(),
                                     [&](const Word &w) { return w.text == text; });
        QVERIFY2(it != words.end(), qPrintable(text + QStringLiteral(" not printed")));
        // A value may start up to 0.2 mm left of its label's edge or up to 2 mm right of it, and
        // its top may lie 0.5 mm above to 4.6 mm below the label's top.
        QVERIFY2(it->left >= e.left - 0.2 && it->left <= e.left + 2.0,
                 qPrintable(QStringLiteral("%1 at left %2").arg(text).arg(it->left)));
        QVERIFY2(it->top >= e.top - 0.5 && it->top <= e.top + 4.6,
                 qPrintable(QStringLiteral("%1 at top %2").arg(text).arg(it->top)));
    }
    // The total word count equals the table's 14 entries, so nothing else is printed, such as text
    // in the empty lines.
    QCOMPARE(words.size(), int(std::size(expected)));
}

QTEST_MAIN(TestTfrmHCP010)
#include "tst_tfrmhcp010.moc"
