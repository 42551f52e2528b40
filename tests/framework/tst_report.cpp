/*
 * Checks the report engine end to end. A layout receives columns and rows, prepare() lays the rows
 * out into pages and fills computed labels such as the page total and column sums, and exportPdf
 * writes a PDF that the pdfText, pdfInfo and pdfPageSize helpers read back for the assertions.
 * TfrmHZP000 is the portrait list and TfrmHZP010 the landscape layout derived from it, while bare
 * Report objects are built band by band for custom paper. initTestCase points the settings at an
 * ini file in the temporary directory and fixes the clock so that footers are predictable, and
 * tests that write Report keys remove them again. Page counts and labels are read after prepare(),
 * while exportPdf prepares on its own.
 */
#include "core/Clock.h"
#include "framework/TfrmHZP000.h"
#include "framework/TfrmHZP010.h"
#include "framework/TfrmZZP010.h"
#include "framework/report/Report.h"
#include "framework/report/ReportFont.h"
#include "framework/report/ReportSettings.h"

#include "support/PdfText.h"

#include <QFontInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Matches "page / total" as separate words, so for page 2 of 3 the text "2 / 3" matches but "12 /
// 3" or "2 / 30" does not; MultilineOption lets ^ and $ match at every line of the extracted text.
bool hasPageFooter(const QString &text, int page, int total)
{
    const QRegularExpression re(QStringLiteral("(^|\\s)%1\\s+/\\s+%2(\\s|$)").arg(page).arg(total),
                                QRegularExpression::MultilineOption);
    return re.match(text).hasMatch();
}

// Builds count rows with locker numbers from 101, names numbered from 1 and amounts of i*1000, so
// 100 rows sum to 5,050,000; a count of 0 gives the columns with no rows.
ReportTable visitors(int count)
{
    ReportTable t;
    t.columns = {QStringLiteral("LOCKER_NO"), QStringLiteral("COME_NAME"),
                 QStringLiteral("SALE_AMT")};
    for (int i = 1; i <= count; ++i)
        t.rows << QStringList{QString::number(100 + i), QStringLiteral("홍길동%1").arg(i),
                              QString::number(i * 1000)};
    return t;
}

// A golf list layout with three columns and a summed amount.
class TfrmTestList : public TfrmHZP000
{
public:
    // The amount column is right aligned, formatted #,##0 and summed into the qrlSumSALE_AMT label
    // that the tests read.
    explicit TfrmTestList(const QString &name = QStringLiteral("frmHAP999"))
        : TfrmHZP000(name)
    {
        setLabelText(QStringLiteral("qrlTitle"), QStringLiteral("내장현황"));
        setColumns({{QStringLiteral("락카번호"), QStringLiteral("LOCKER_NO"), 20,
                     Qt::AlignHCenter},
                    {QStringLiteral("내장객명"), QStringLiteral("COME_NAME"), 40},
                    {QStringLiteral("금액"), QStringLiteral("SALE_AMT"), 30, Qt::AlignRight,
                     QString(), QStringLiteral("#,##0"), true}},
                   QStringLiteral("계"));
    }
    // Decides per detail row whether it prints; while it is empty, every row prints.
    std::function<bool(ReportBand &, const ReportRow &)> hook;
    // Counts report preparations, so tests can check that exporting, printing and previewing don't
    // prepare more than once.
    int beforePrintCalls = 0;

protected:
    // Forwards the engine's per-row callback to the hook; returning false leaves the row out of
    // both the printout and the sums.
    bool qrbDetailBeforePrint(ReportBand &detail, const ReportRow &row) override
    {
        return hook ? hook(detail, row) : true;
    }
    void qrpReportBeforePrint() override { ++beforePrintCalls; }
};

} // namespace

class tst_Report : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void fontMapping_data();
    void fontMapping();
    void nanumFontsResolve();
    void numberFormat_data();
    void numberFormat();

    void pageCount_data();
    void pageCount();
    void emptyReportPrintsOnePageWithHeadings();
    void threePagesShowTheirNumbers();
    void koreanTextIsRealText();
    void footerShowsDateProgramAndOperator();

    void paperSize_data();
    void paperSize();
    void rollPaperGrowsWithContent();

    void growingTextMakesItsRowTaller();
    void detailHookSkipsAndChangesRows();
    void severalPrintedLinesPerRecord();
    void rowSourceCallback();
    void missingColumnPrintsEmpty();
    void summaryLabelsFilledByCaller();
    void groupHeadings();

    void printAndPreviewFollowTheSettings();

private:
    QString pdfPath(const QString &name) const { return m_dir.filePath(name + ".pdf"); }
    // Holds every PDF and the settings file; QTemporaryDir removes it with its contents when the
    // test object is destroyed.
    QTemporaryDir m_dir;
};

void tst_Report::initTestCase()
{
    QVERIFY(m_dir.isValid());
    ReportSettings::setIniPath(m_dir.filePath(QStringLiteral("test.ini")));
    // A fixed clock makes the date and time printed in footers known in advance.
    Clock::setFixed(QDateTime(QDate(2024, 5, 1), QTime(10, 20, 30)));
}

void tst_Report::cleanupTestCase()
{
    // Restores the real clock and clears the ini path so that nothing points into the directory
    // about to be removed.
    Clock::reset();
    ReportSettings::setIniPath(QString());
}

void tst_Report::fontMapping_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("mapped");
    QTest::addColumn<int>("minWeight");
    // System families map to Nanum families; the heavy family also maps to NanumGothic but must
    // come out at least ExtraBold, and families without a mapping pass through unchanged.
    QTest::newRow("gulim") << "굴림" << "NanumGothic" << int(QFont::Normal);
    QTest::newRow("gulimche") << "굴림체" << "NanumGothicCoding" << int(QFont::Normal);
    QTest::newRow("batang") << "바탕" << "NanumMyeongjo" << int(QFont::Normal);
    QTest::newRow("hy-gyeongothic") << "HY견고딕" << "NanumGothic" << int(QFont::ExtraBold);
    QTest::newRow("other family unchanged") << "Arial" << "Arial" << int(QFont::Normal);
}

void tst_Report::fontMapping()
{
    QFETCH(QString, family);
    QFETCH(QString, mapped);
    QFETCH(int, minWeight);
    QCOMPARE(mapFontFamily(family), mapped);
    const QFont font = mappedFont(family, 12);
    QCOMPARE(font.family(), mapped);
    QCOMPARE(font.pointSizeF(), 12.0);
    QVERIFY(font.weight() >= minWeight);
    // The bold flag must raise any family to at least Bold.
    QVERIFY(mappedFont(family, 10, true).weight() >= QFont::Bold);
}

void tst_Report::nanumFontsResolve()
{
    // The printouts need the Nanum fonts installed; otherwise Korean text would fall back.
    for (const QString &family : {QStringLiteral("굴림"), QStringLiteral("굴림체"),
                                  QStringLiteral("바탕")}) {
        // QFontInfo reports the family actually resolved rather than the one requested, so a
        // substituted font makes the comparison fail.
        const QFontInfo info(mappedFont(family, 10));
        QCOMPARE(info.family(), mapFontFamily(family));
    }
}

void tst_Report::numberFormat_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    QTest::newRow("grouped") << 1234567.0 << "#,##0" << "1,234,567";
    QTest::newRow("grouped zero") << 0.0 << "#,##0" << "0";
    // #,### leaves zero blank, where #,##0 prints 0.
    QTest::newRow("blank zero") << 0.0 << "#,###" << "";
    QTest::newRow("blank-zero format, value") << 45000.0 << "#,###" << "45,000";
    QTest::newRow("negative") << -1234.0 << "#,##0" << "-1,234";
    QTest::newRow("plain") << 1234.0 << "0" << "1234";
    QTest::newRow("decimals") << 1234.5 << "#,##0.00" << "1,234.50";
    QTest::newRow("rounds") << 2.6 << "#,##0" << "3";
}

void tst_Report::numberFormat()
{
    QFETCH(double, value);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(formatReportNumber(value, format), expected);
    // Blank output can't be parsed back, so those rows skip the round trip.
    if (!expected.isEmpty()) {
        bool ok = false;
        // Parsing yields the printed value, so the comparison uses the value rounded the way the
        // format rounds: two decimals when the format has a point, whole numbers otherwise, e.g.
        // 2.6 printed as 3 parses to 3.
        const qreal scale = format.contains(QLatin1Char('.')) ? 100 : 1;
        QCOMPARE(parseReportNumber(expected, &ok), std::round(value * scale) / scale);
        QVERIFY(ok);
    }
}

void tst_Report::pageCount_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<int>("pages");
    // A4 portrait: 41 rows fit under the title, 47 on each further page; landscape 25.
    QTest::newRow("empty") << 0 << false << 1;
    QTest::newRow("one row") << 1 << false << 1;
    QTest::newRow("first page full") << 41 << false << 1;
    QTest::newRow("one more") << 42 << false << 2;
    // 41 + 47 = 88 rows fill two pages exactly, so 100 rows leave 12 for a third.
    QTest::newRow("second page full") << 88 << false << 2;
    QTest::newRow("three pages") << 100 << false << 3;
    QTest::newRow("landscape first page full") << 25 << true << 1;
    QTest::newRow("landscape is shorter") << 26 << true << 2;
}

void tst_Report::pageCount()
{
    QFETCH(int, rows);
    QFETCH(bool, landscape);
    QFETCH(int, pages);
    std::unique_ptr<TfrmHZP000> layout;
    if (landscape)
        layout = std::make_unique<TfrmHZP010>();
    else
        layout = std::make_unique<TfrmHZP000>();
    layout->setColumns({{QStringLiteral("락카번호"), QStringLiteral("LOCKER_NO"), 20},
                        {QStringLiteral("금액"), QStringLiteral("SALE_AMT"), 30}});
    layout->setData(visitors(rows));
    // prepare() returns the page count and also writes it into qrlPageTotal.
    QCOMPARE(layout->prepare(), pages);
    QCOMPARE(layout->labelText(QStringLiteral("qrlPageTotal")), QString::number(pages));
    // Without a detail hook every row is printed.
    QCOMPARE(layout->qrpReport->printedRows(), rows);
    const QString path = pdfPath(QStringLiteral("pagecount"));
    QVERIFY(layout->exportPdf(path));
    QCOMPARE(pdfInfo(path, QStringLiteral("Pages")), QString::number(pages));
}

void tst_Report::emptyReportPrintsOnePageWithHeadings()
{
    TfrmTestList layout;
    layout.setLabelText(QStringLiteral("qrlCondition"), QStringLiteral("영업일자 :  2024-05-01 수요일"));
    layout.setData(visitors(0));
    const QString path = pdfPath(QStringLiteral("empty"));
    QVERIFY(layout.exportPdf(path)); // prepares by itself
    // With no rows the report still has one page carrying title, condition and column headings.
    QCOMPARE(layout.pageCount(), 1);
    QCOMPARE(layout.labelText(QStringLiteral("qrlPageTotal")), QStringLiteral("1"));
    QCOMPARE(pdfInfo(path, QStringLiteral("Pages")), QStringLiteral("1"));
    const QString text = pdfText(path);
    QVERIFY2(hasPageFooter(text, 1, 1), qPrintable(text));
    for (const QString &expected : {QStringLiteral("내장현황"), QStringLiteral("영업일자"),
                                    QStringLiteral("락카번호"), QStringLiteral("내장객명"),
                                    QStringLiteral("금액")})
        QVERIFY2(text.contains(expected), qPrintable(expected + " missing in:\n" + text));
    // The summary row of an empty list adds up to 0.
    QCOMPARE(layout.labelText(QStringLiteral("qrlSumSALE_AMT")), QStringLiteral("0"));
    // Exporting prepared the report once, so the before-print callback ran once.
    QCOMPARE(layout.beforePrintCalls, 1);
}

void tst_Report::threePagesShowTheirNumbers()
{
    TfrmTestList layout;
    layout.setData(visitors(100));
    QCOMPARE(layout.prepare(), 3);
    const QString path = pdfPath(QStringLiteral("three"));
    QVERIFY(layout.exportPdf(path));
    QCOMPARE(pdfInfo(path, QStringLiteral("Pages")), QStringLiteral("3"));
    // Each page is extracted on its own so that the footer number and the headings can be tied to
    // that page.
    for (int page = 1; page <= 3; ++page) {
        const QString text = pdfText(path, page);
        QVERIFY2(hasPageFooter(text, page, 3), qPrintable(text));
        // The column headings repeat on every page, the title only on the first.
        QVERIFY2(text.contains(QStringLiteral("내장객명")), qPrintable(text));
        QCOMPARE(text.contains(QStringLiteral("내장현황")), page == 1);
    }
    // Every row printed once, in order; the sum comes on the last page.
    const QString all = pdfText(path);
    // The trailing space stops the first name from matching inside the tenth or hundredth names,
    // which begin with the same text.
    QVERIFY(all.indexOf(QStringLiteral("홍길동1 ")) < all.indexOf(QStringLiteral("홍길동100")));
    QCOMPARE(all.count(QStringLiteral("홍길동")), 100);
    // Amounts from 1,000 to 100,000 in steps of 1,000 sum to 5,050,000, printed in the column's
    // #,##0 format.
    QVERIFY2(pdfText(path, 3).contains(QStringLiteral("5,050,000")), qPrintable(pdfText(path, 3)));
    QCOMPARE(layout.qrpReport->sum(QStringLiteral("SALE_AMT")), 5050000.0);
}

void tst_Report::koreanTextIsRealText()
{
    TfrmHZP010 layout(QStringLiteral("frmHCP120"));
    layout.setLabelText(QStringLiteral("qrlTitle"), QStringLiteral("골프사고기록현황"));
    layout.setLabelText(QStringLiteral("qrlCondition2"), QStringLiteral("대회명 :  클럽 챔피언십"));
    const QString path = pdfPath(QStringLiteral("korean"));
    QVERIFY(layout.exportPdf(path));
    const QString text = pdfText(path);
    // Finding the title in the extracted text shows that the PDF carries the characters, not just
    // their shapes.
    QVERIFY2(text.contains(QStringLiteral("골프사고기록현황")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("클럽 챔피언십")), qPrintable(text));
    // The program id printed is the layout name without its frm prefix.
    QVERIFY2(text.contains(QStringLiteral("HCP120")), qPrintable(text));
}

void tst_Report::footerShowsDateProgramAndOperator()
{
    {
        // The block closes the QSettings so the keys are written before the layout reads them.
        QSettings ini(ReportSettings::iniPath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Report/Company"), QStringLiteral("해솔리아 컨트리클럽"));
        ini.setValue(QStringLiteral("Report/CompanyEng"), QStringLiteral("Haesolia CC"));
    }
    TfrmZZP010 layout(QStringLiteral("frmHAP071"));
    QCOMPARE(layout.programId(), QStringLiteral("HAP071"));
    QCOMPARE(layout.labelText(QStringLiteral("qrlProgramID")), QStringLiteral("HAP071"));
    // A new layout starts with its default title text.
    QCOMPARE(layout.labelText(QStringLiteral("qrlTitle")), QStringLiteral("제목"));
    const QString path = pdfPath(QStringLiteral("footer"));
    QVERIFY(layout.exportPdf(path));
    const QString text = pdfText(path);
    // The footer carries the fixed clock time from initTestCase, the program id and both company
    // names from the ini file.
    for (const QString &expected : {QStringLiteral("Date :"), QStringLiteral("2024-05-01 10:20:30"),
                                    QStringLiteral("HAP071"), QStringLiteral("해솔리아 컨트리클럽"),
                                    QStringLiteral("Haesolia CC"), QStringLiteral("제목")})
        QVERIFY2(text.contains(expected), qPrintable(expected + " missing in:\n" + text));
    QVERIFY2(hasPageFooter(text, 1, 1), qPrintable(text));
    // Removing the Report group keeps these names out of later tests.
    QSettings(ReportSettings::iniPath(), QSettings::IniFormat).remove(QStringLiteral("Report"));
}

void tst_Report::paperSize_data()
{
    QTest::addColumn<int>("kind");       // 0 A4 portrait, 1 A4 landscape, 2 custom
    QTest::addColumn<QSizeF>("custom");  // mm
    QTest::addColumn<QSizeF>("points");
    // A4 is 210 x 297 mm, which at 72 points per 25.4 mm gives 595.3 x 841.9 points.
    QTest::newRow("A4 portrait") << 0 << QSizeF() << QSizeF(595.3, 841.9);
    QTest::newRow("A4 landscape") << 1 << QSizeF() << QSizeF(841.9, 595.3);
    // Custom sizes convert the same way: 78.1 mm gives 221.4 points; the check allows 1 point
    // either way.
    QTest::newRow("locker ticket") << 2 << QSizeF(78.1, 91.3) << QSizeF(221.4, 258.8);
    QTest::newRow("team sheet") << 2 << QSizeF(105, 100) << QSizeF(297.6, 283.5);
}

void tst_Report::paperSize()
{
    QFETCH(int, kind);
    QFETCH(QSizeF, custom);
    QFETCH(QSizeF, points);
    const QString path = pdfPath(QStringLiteral("paper"));
    if (kind == 0) {
        TfrmHZP000 layout;
        QVERIFY(layout.exportPdf(path));
    } else if (kind == 1) {
        TfrmHZP010 layout;
        QCOMPARE(layout.qrpReport->orientation(), QPageLayout::Landscape);
        QVERIFY(layout.exportPdf(path));
    } else {
        // A sheet with labels placed in millimetres from the paper's corner, no margins.
        Report report;
        report.setPageSize(custom);
        report.setMargins(QMarginsF());
        ReportBand &sheet = report.band(ReportBand::Title);
        // The title band fills the whole sheet, so the page holds just these labels.
        sheet.height = custom.height();
        ReportLabel locker;
        locker.name = QStringLiteral("qrlLockerNo");
        // The label spans the full width starting 40 mm down and centres its text.
        locker.rect = QRectF(0, 40, custom.width(), 20);
        locker.text = QStringLiteral("남 A123");
        locker.font = mappedFont(QStringLiteral("HY견고딕"), 43);
        locker.alignment = Qt::AlignCenter;
        sheet.add(locker);
        ReportLabel dashes;
        dashes.kind = ReportLabel::Line;
        dashes.lineStyle = Qt::DashLine;
        dashes.rect = QRectF(2, 65, custom.width() - 4, 1);
        sheet.add(dashes);
        // A report with only a title band still prepares to one page.
        QCOMPARE(report.prepare(), 1);
        QVERIFY(report.exportPdf(path));
        QVERIFY2(pdfText(path).contains(QStringLiteral("남 A123")), qPrintable(pdfText(path)));
    }
    const QSizeF size = pdfPageSize(path);
    QVERIFY2(qAbs(size.width() - points.width()) < 1.0 && qAbs(size.height() - points.height()) < 1.0,
             qPrintable(pdfInfo(path, QStringLiteral("Page size"))));
}

void tst_Report::rollPaperGrowsWithContent()
{
    auto build = [](Report &report, int rows) {
        // A page height of 0 lets the page grow with the content instead of breaking into pages.
        report.setPageSize(QSizeF(80, 0));
        report.setMargins(QMarginsF(2, 2, 2, 2));
        report.band(ReportBand::Title).height = 20;
        report.band(ReportBand::Detail).height = 5;
        ReportLabel item;
        item.field = QStringLiteral("COME_NAME");
        item.rect = QRectF(0, 0, 76, 5);
        item.font = mappedFont(QStringLiteral("굴림체"), 9);
        report.band(ReportBand::Detail).add(item);
        report.setData(visitors(rows));
    };
    Report shortRoll;
    build(shortRoll, 3);
    Report longRoll;
    build(longRoll, 200); // would take several A4 pages
    QCOMPARE(shortRoll.prepare(), 1);
    QCOMPARE(longRoll.prepare(), 1);
    // The height is top margin plus title plus rows times detail height plus bottom margin: 2 + 20
    // + 3 × 5 + 2 = 39 mm, and 1024 mm for 200 rows.
    QCOMPARE(shortRoll.paperSize(), QSizeF(80, 2 + 20 + 3 * 5 + 2));
    QCOMPARE(longRoll.paperSize(), QSizeF(80, 2 + 20 + 200 * 5 + 2));
    const QString path = pdfPath(QStringLiteral("roll"));
    QVERIFY(shortRoll.exportPdf(path));
    const QSizeF size = pdfPageSize(path);
    // 80 mm is 226.8 points wide, and 39 mm is about 110.6 points high.
    QVERIFY2(qAbs(size.width() - 226.8) < 1.0 && qAbs(size.height() - 39 / 25.4 * 72) < 1.0,
             qPrintable(pdfInfo(path, QStringLiteral("Page size"))));
    QVERIFY(pdfText(path).contains(QStringLiteral("홍길동3")));
}

void tst_Report::growingTextMakesItsRowTaller()
{
    Report report;
    report.setPageSize(QSizeF(80, 0));
    report.setMargins(QMarginsF());
    report.band(ReportBand::Detail).height = 5;
    ReportLabel remark;
    remark.field = QStringLiteral("REMARK");
    remark.rect = QRectF(0, 0, 40, 5);
    remark.font = mappedFont(QStringLiteral("굴림"), 9);
    remark.wordWrap = true;
    // With wordWrap and canGrow the label may wrap onto more lines and make its row taller than
    // the band's 5 mm.
    remark.canGrow = true;
    report.band(ReportBand::Detail).add(remark);
    ReportTable table;
    table.columns = {QStringLiteral("REMARK")};
    table.rows = {{QStringLiteral("짧음")},
                  {QStringLiteral("카트 도로 옆 벙커에서 공을 치다가 넘어져 발목을 다쳤으며 "
                                  "프론트에 연락하여 응급 조치를 받았습니다")}};
    report.setData(table);
    report.prepare();
    const qreal height = report.paperSize().height();
    // Two rows at 5 mm would give 10 mm; more than 19 mm means the long remark wrapped over
    // several lines.
    QVERIFY2(height > 5 + 5 + 3 * 3, qPrintable(QString::number(height))); // several lines
    const QString path = pdfPath(QStringLiteral("grow"));
    QVERIFY(report.exportPdf(path));
    // simplified() turns the line breaks from wrapping into single spaces before the search.
    const QString text = pdfText(path).simplified();
    QVERIFY2(text.contains(QStringLiteral("넘어져")) && text.contains(QStringLiteral("받았습니다")),
             qPrintable(text));
}

void tst_Report::detailHookSkipsAndChangesRows()
{
    TfrmTestList layout;
    layout.setData(visitors(6));
    QStringList seen;
    // The hook sees every row in order, including the ones it skips, and may edit the detail band
    // before that row prints.
    layout.hook = [&seen](ReportBand &detail, const ReportRow &row) {
        seen << row.value(QStringLiteral("LOCKER_NO"));
        // Bound cells already hold the row's values.
        if (detail.label(QStringLiteral("qdtLOCKER_NO"))->text != row.value(0))
            return true;
        // Row indexes count from 0, so indexes 1, 3 and 5 (lockers 102, 104 and 106) are skipped.
        if (row.index % 2 == 1)
            return false; // skip every second row
        if (row.index == 2)
            detail.label(QStringLiteral("qdtCOME_NAME"))->text = QStringLiteral("변경된이름");
        // The frame is set on each printed row, so index 4 gets a top frame and the others none.
        detail.frame = row.index == 4 ? ReportLabel::FrameTop : ReportLabel::NoFrame;
        return true;
    };
    layout.prepare();
    QCOMPARE(seen, QStringList({"101", "102", "103", "104", "105", "106"}));
    QCOMPARE(layout.qrpReport->printedRows(), 3);
    // Only printed rows are summed: 1000 + 3000 + 5000.
    QCOMPARE(layout.labelText(QStringLiteral("qrlSumSALE_AMT")), QStringLiteral("9,000"));
    const QString path = pdfPath(QStringLiteral("hook"));
    QVERIFY(layout.exportPdf(path));
    const QString text = pdfText(path);
    QVERIFY(text.contains(QStringLiteral("홍길동1")));
    QVERIFY(!text.contains(QStringLiteral("홍길동2")));
    QVERIFY(!text.contains(QStringLiteral("홍길동3")));
    QVERIFY(text.contains(QStringLiteral("변경된이름")));
    QVERIFY(text.contains(QStringLiteral("홍길동5")));
    QVERIFY(text.contains(QStringLiteral("9,000")));
}

void tst_Report::severalPrintedLinesPerRecord()
{
    TfrmHZP010 layout(QStringLiteral("frmHHP050"));
    ReportBand &detail = layout.qrpReport->band(ReportBand::Detail);
    // Two 5 mm cells stacked in a 10 mm band give each record two printed lines.
    detail.height = 10;
    for (int line = 0; line < 2; ++line) {
        ReportLabel cell;
        cell.name = QStringLiteral("qdtLine%1").arg(line);
        cell.field = line == 0 ? QStringLiteral("COME_NAME") : QStringLiteral("SALE_AMT");
        cell.format = line == 0 ? QString() : QStringLiteral("#,###");
        // The name sits at 0 mm across and 0 mm down, the amount at 50 mm across and 5 mm down, so
        // the extracted text puts the amount on the line after the name.
        cell.rect = QRectF(line * 50, line * 5, 50, 5);
        cell.font = mappedFont(QStringLiteral("굴림"), 9);
        cell.frame = ReportLabel::FrameAll;
        detail.add(cell);
    }
    layout.setData(visitors(2));
    QCOMPARE(layout.prepare(), 1);
    const QString path = pdfPath(QStringLiteral("twolines"));
    QVERIFY(layout.exportPdf(path));
    const QStringList lines = pdfText(path).split('\n');
    const int first = lines.indexOf(QRegularExpression(QStringLiteral(".*홍길동1.*")));
    QVERIFY(first >= 0);
    QVERIFY2(lines.value(first + 1).contains(QStringLiteral("1,000")), qPrintable(lines.join('\n')));
    QVERIFY(!lines.at(first).contains(QStringLiteral("1,000")));
}

void tst_Report::rowSourceCallback()
{
    TfrmTestList layout;
    int next = 0;
    // The callback fills one row per call and returns false to end the data, here after five rows.
    layout.setRowSource({QStringLiteral("LOCKER_NO"), QStringLiteral("COME_NAME"),
                         QStringLiteral("SALE_AMT")},
                        [&next](QStringList &row) {
                            if (next == 5)
                                return false;
                            ++next;
                            row = {QString::number(next), QStringLiteral("콜백%1").arg(next),
                                   QStringLiteral("1,500")};
                            return true;
                        });
    QCOMPARE(layout.prepare(), 1);
    // The rows are pulled during prepare() and kept in the report's data.
    QCOMPARE(layout.qrpReport->data().rowCount(), 5);
    // The text amounts of 1,500 are parsed for the sum: 5 × 1,500 = 7,500.
    QCOMPARE(layout.labelText(QStringLiteral("qrlSumSALE_AMT")), QStringLiteral("7,500"));
    // Printing later does not pull the rows again.
    const QString path = pdfPath(QStringLiteral("source"));
    QVERIFY(layout.exportPdf(path));
    QCOMPARE(next, 5);
    // Each of the five pulled rows prints once.
    QCOMPARE(pdfText(path).count(QStringLiteral("콜백")), 5);
}

void tst_Report::missingColumnPrintsEmpty()
{
    TfrmHZP000 layout;
    // A field missing from the data prints an empty cell while its heading still prints, and
    // preparing still succeeds.
    layout.setColumns({{QStringLiteral("내장객명"), QStringLiteral("COME_NAME"), 40},
                       {QStringLiteral("비고"), QStringLiteral("NO_SUCH_COLUMN"), 40}});
    layout.setData(visitors(1));
    layout.prepare();
    const QString path = pdfPath(QStringLiteral("missing"));
    QVERIFY(layout.exportPdf(path));
    const QString text = pdfText(path);
    QVERIFY(text.contains(QStringLiteral("홍길동1")));
    QVERIFY(text.contains(QStringLiteral("비고")));
}

void tst_Report::summaryLabelsFilledByCaller()
{
    // A layout whose summary labels the screen fills (reservation totals, day columns).
    TfrmHZP000 layout(QStringLiteral("frmHAP100"));
    ReportBand &summary = layout.qrpReport->band(ReportBand::Summary);
    summary.height = 6;
    ReportLabel caption;
    caption.rect = QRectF(0, 0, 30, 6);
    caption.text = QStringLiteral("예약총팀수:");
    caption.font = mappedFont(QStringLiteral("굴림"), 10);
    summary.add(caption);
    // The copy keeps the caption's font and height; only the name, position and text change.
    ReportLabel count = caption;
    count.name = QStringLiteral("qrlRsvTotCount");
    count.rect = QRectF(30, 0, 20, 6);
    count.text.clear();
    summary.add(count);
    // Labels added to a band can be filled by name through the layout, and label() returns null
    // for an unknown name.
    layout.setLabelText(QStringLiteral("qrlRsvTotCount"), QStringLiteral("57"));
    QVERIFY(layout.label(QStringLiteral("qrlRsvTotCount")));
    QVERIFY(!layout.label(QStringLiteral("qrlNoSuchLabel")));
    const QString path = pdfPath(QStringLiteral("summary"));
    QVERIFY(layout.exportPdf(path));
    // The pattern allows any whitespace between the caption and the filled count.
    QVERIFY2(pdfText(path).contains(QRegularExpression(QStringLiteral("예약총팀수:\\s+57"))),
             qPrintable(pdfText(path)));
}

void tst_Report::groupHeadings()
{
    TfrmHZP010 layout;
    // Adjacent columns with the same group text share one group heading placed above their column
    // headings.
    layout.setColumns({{QStringLiteral("코스"), QStringLiteral("COURSE"), 15},
                       {QStringLiteral("예약자명"), QStringLiteral("NAME_IN"), 30, Qt::AlignLeft,
                        QStringLiteral("IN COURSE")},
                       {QStringLiteral("회원번호"), QStringLiteral("NO_IN"), 30, Qt::AlignLeft,
                        QStringLiteral("IN COURSE")},
                       {QStringLiteral("예약자명"), QStringLiteral("NAME_OUT"), 30, Qt::AlignLeft,
                        QStringLiteral("OUT COURSE")}});
    const ReportBand &header = layout.qrpReport->band(ReportBand::ColumnHeader);
    const ReportLabel *in = header.label(QStringLiteral("qrlGroup1"));
    QVERIFY(in);
    QCOMPARE(in->text, QStringLiteral("IN COURSE"));
    // The group spans its two columns exactly.
    QCOMPARE(in->rect.left(), layout.columnRect(1).left());
    QVERIFY(qAbs(in->rect.right() - layout.columnRect(2).right()) < 1e-9);
    // The last column ends at the report's content width.
    QVERIFY(qAbs(layout.columnRect(3).right() - layout.qrpReport->contentWidth()) < 1e-9);
    // There is no qrlGroup2 label, although the OUT COURSE heading still prints, as checked below.
    QVERIFY(!header.label(QStringLiteral("qrlGroup2")));
    const QString path = pdfPath(QStringLiteral("groups"));
    QVERIFY(layout.exportPdf(path));
    const QString text = pdfText(path);
    QVERIFY(text.contains(QStringLiteral("IN COURSE")));
    QVERIFY(text.contains(QStringLiteral("OUT COURSE")));
}

void tst_Report::printAndPreviewFollowTheSettings()
{
    // PDF output goes to a folder inside the temporary directory.
    const QString folder = m_dir.filePath(QStringLiteral("out"));
    {
        QSettings ini(ReportSettings::iniPath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Report/Output"), QStringLiteral("pdf"));
        ini.setValue(QStringLiteral("Report/PdfFolder"), folder);
    }
    // ReportSettings reads the ini written above; removing the group at the end turns PDF output
    // off again.
    QVERIFY(ReportSettings::pdfOutput());
    QCOMPARE(ReportSettings::pdfFolder(), folder);

    TfrmTestList layout(QStringLiteral("frmHAP050"));
    layout.setData(visitors(2));
    // print() writes a PDF into the configured folder, and lastOutputFile() names it.
    QVERIFY(layout.print());
    const QString printed = layout.lastOutputFile();
    QVERIFY(printed.startsWith(folder));
    QVERIFY(QFileInfo::exists(printed));
    QVERIFY(pdfText(printed).contains(QStringLiteral("홍길동2")));

    // Preview writes its own, separate file.
    QVERIFY(layout.preview());
    QVERIFY(layout.lastOutputFile() != printed);
    QVERIFY(QFileInfo::exists(layout.lastOutputFile()));
    QCOMPARE(layout.beforePrintCalls, 1); // prepared once for both

    QSettings(ReportSettings::iniPath(), QSettings::IniFormat).remove(QStringLiteral("Report"));
    QVERIFY(!ReportSettings::pdfOutput());
}

QTEST_MAIN(tst_Report)
#include "tst_report.moc"
