/*
 * Checks the locker ticket report: the label texts its setters produce, the fonts and layout of
 * its labels, and printing, which goes to a PDF in a temporary folder or to a named printer as the
 * report ini says. initTestCase points ReportSettings at an ini inside a temporary directory, and
 * setOutput rewrites the output, printer and PDF folder keys before a print reads them. Each PDF
 * is then checked for its page count, its page size in points and its text.
 */
#include "framework/report/ReportSettings.h"
#include "frontdesk/TfrmHAH012.h"
#include "support/PdfText.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// The locker ticket: its labels as the check-in fills them, the sex rule of the locker number,
// and the printout (to a PDF file by the settings): paper 78.1 x 91.3 mm, one page, its text.

class TestTfrmHAH012 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void labels_data();
    void labels();
    void fixedTexts();
    void printsToPdf_data();
    void printsToPdf();
    void printerMissing();

private:
    void setOutput(const QString &output, const QString &printer = {});
    // Holds the ini and the print folder; removed at the end unless GOLF_KEEP_PRINTS is set.
    QTemporaryDir m_dir;
};

void TestTfrmHAH012::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // When the variable is set, the printouts outlive the run and their folder is logged.
    if (qEnvironmentVariableIsSet("GOLF_KEEP_PRINTS")) {
        m_dir.setAutoRemove(false);
        qInfo("printouts kept in %s", qPrintable(m_dir.path()));
    }
    // The report settings of the whole run come from this file; the path is cleared again in
    // cleanupTestCase.
    ReportSettings::setIniPath(m_dir.filePath(QStringLiteral("ticket.ini")));
    setOutput(QStringLiteral("pdf"));
}

void TestTfrmHAH012::cleanupTestCase()
{
    ReportSettings::setIniPath(QString());
}

void TestTfrmHAH012::setOutput(const QString &output, const QString &printer)
{
    // Opened on the path ReportSettings now uses, so the ticket finds these keys when it prints.
    QSettings ini(ReportSettings::iniPath(), QSettings::IniFormat);
    ini.setValue(QStringLiteral("LockerTicket/Output"), output);
    ini.setValue(QStringLiteral("LockerTicket/Printer"), printer);
    // PDFs land in a print subfolder of the temporary directory, where printsToPdf looks for them.
    ini.setValue(QStringLiteral("Report/PdfFolder"), m_dir.filePath(QStringLiteral("print")));
    // Flushes to the file now rather than when ini goes out of scope.
    ini.sync();
}

void TestTfrmHAH012::labels_data()
{
    QTest::addColumn<QString>("lockerNo");
    QTest::addColumn<QString>("divide");
    QTest::addColumn<QString>("course");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("lockerText");
    QTest::addColumn<QString>("courseText");
    QTest::addColumn<QString>("timeText");

    // Locker numbers up to 100 get 여 and higher ones get 남; the divide letter goes before the
    // number and an empty one adds nothing, so 400 with no divide gives 남 400.
    QTest::newRow("women's 007") << "007"
                                 << "A"
                                 << "IN"
                                 << "0712"
                                 << "여 A007"
                                 << "IN 코스"
                                 << "07:12 티오프";
    // A four-digit time gets a colon (0712 gives 07:12); 13:05 already has one and is shown as it
    // is.
    QTest::newRow("100 is women's") << "100"
                                    << "B"
                                    << "OUT"
                                    << "13:05"
                                    << "여 B100"
                                    << "OUT 코스"
                                    << "13:05 티오프";
    QTest::newRow("101 is men's") << "101"
                                  << "C"
                                  << "IN"
                                  << "0600"
                                  << "남 C101"
                                  << "IN 코스"
                                  << "06:00 티오프";
    QTest::newRow("400 is men's") << "400"
                                  << ""
                                  << "OUT"
                                  << "1459"
                                  << "남 400"
                                  << "OUT 코스"
                                  << "14:59 티오프";
}

void TestTfrmHAH012::labels()
{
    QFETCH(QString, lockerNo);
    QFETCH(QString, divide);
    QFETCH(QString, course);
    QFETCH(QString, time);
    QFETCH(QString, lockerText);
    QFETCH(QString, courseText);
    QFETCH(QString, timeText);

    TfrmHAH012 ticket;
    ticket.setComeName(QStringLiteral("홍길동"));
    ticket.setComeDate(QStringLiteral("20250611"));
    ticket.setComeCourse(course);
    ticket.setComeTime(time);
    ticket.setLocker(lockerNo, divide);
    // The name gets 님, the yyyyMMdd date 20250611 becomes 2025-06-11, the course gets 코스 and the
    // time gets 티오프.
    QCOMPARE(ticket.labelText(QStringLiteral("qrlComeName")), QStringLiteral("홍길동 님"));
    QCOMPARE(ticket.labelText(QStringLiteral("qrlComeDate")), QStringLiteral("2025-06-11"));
    QCOMPARE(ticket.labelText(QStringLiteral("qrlComeCourse")), courseText);
    QCOMPARE(ticket.labelText(QStringLiteral("qrlComeTime")), timeText);
    QCOMPARE(ticket.labelText(QStringLiteral("qrlLockerNo")), lockerText);
}

void TestTfrmHAH012::fixedTexts()
{
    TfrmHAH012 ticket;
    QCOMPARE(ticket.objectName(), QStringLiteral("frmHAH012"));
    const ReportLabel *number = ticket.label(QStringLiteral("qrlLockerNo"));
    QVERIFY(number);
    // Locker number: 43 pt, at least bold, centred over the full paper width.
    QCOMPARE(number->font.pointSizeF(), 43.0);
    QVERIFY(number->font.weight() >= QFont::Bold);
    QVERIFY(number->alignment & Qt::AlignHCenter);
    QCOMPARE(number->rect.width(), TfrmHAH012::kPaperWidth);
    QCOMPARE(ticket.label(QStringLiteral("qrlComeName"))->font.pointSizeF(), 16.0);
    QVERIFY(ticket.label(QStringLiteral("qrlComeName"))->font.bold());
    QCOMPARE(ticket.label(QStringLiteral("qrlComeName"))->font.family(),
             QStringLiteral("NanumGothic"));
    QCOMPARE(ticket.label(QStringLiteral("qrlComeDate"))->font.pointSizeF(), 9.0);
    const ReportLabel *logo = ticket.label(QStringLiteral("qrImgLOGO"));
    QVERIFY(logo);
    // The logo label exists but carries no image.
    QVERIFY(logo->image.isNull());
    // No page margins, so labels sit on the bare paper.
    QCOMPARE(ticket.qrpReport->margins(), QMarginsF(0, 0, 0, 0));
}

void TestTfrmHAH012::printsToPdf_data()
{
    QTest::addColumn<QString>("lockerNo");
    QTest::addColumn<QString>("lockerText");
    QTest::newRow("women") << "055"
                           << "여 A055";
    QTest::newRow("men") << "215"
                         << "남 A215";
}

void TestTfrmHAH012::printsToPdf()
{
    QFETCH(QString, lockerNo);
    QFETCH(QString, lockerText);

    TfrmHAH012 ticket;
    ticket.setComeName(QStringLiteral("김철수"));
    ticket.setComeDate(QStringLiteral("20250611"));
    ticket.setComeCourse(QStringLiteral("OUT"));
    ticket.setComeTime(QStringLiteral("0735"));
    ticket.setLocker(lockerNo, QStringLiteral("A"));
    // The ini sends this print to PDF; on failure lastError gives the reason.
    QVERIFY2(ticket.print(), qPrintable(ticket.lastError()));
    const QString file = ticket.lastOutputFile();
    QVERIFY(QFileInfo::exists(file));
    // The file sits in the folder named by Report/PdfFolder.
    QCOMPARE(QFileInfo(file).absolutePath(), QDir(m_dir.filePath("print")).absolutePath());

    QCOMPARE(pdfInfo(file, QStringLiteral("Pages")), QStringLiteral("1"));
    // 78.1 mm is 78.1 / 25.4 × 72 ≈ 221.4 pt and 91.3 mm is ≈ 258.8 pt; each may be off by less
    // than 0.5 pt.
    const QSizeF size = pdfPageSize(file);   // points
    QVERIFY2(qAbs(size.width() - 78.1 / 25.4 * 72) < 0.5,
             qPrintable(QString::number(size.width())));
    QVERIFY2(qAbs(size.height() - 91.3 / 25.4 * 72) < 0.5,
             qPrintable(QString::number(size.height())));

    const QString text = pdfText(file);
    // Spaces are removed from both the extracted text and each expected line, so spacing added or
    // dropped by the extraction does not matter.
    const QString flat = QString(text).remove(QLatin1Char(' '));
    // Besides the labels that vary, the fixed lines of the ticket must appear in the text.
    for (const QString &expected :
         {QStringLiteral("김철수 님"), QStringLiteral("2025-06-11"), QStringLiteral("OUT 코스"),
          QStringLiteral("07:35 티오프"), QStringLiteral("LOCKER No."), lockerText,
          QStringLiteral("*CLOSE / OPEN : 비밀번호 4자리 입력+OK"),
          QStringLiteral("귀중품은 프론트에 맡겨주세요")}) {
        QVERIFY2(flat.contains(QString(expected).remove(QLatin1Char(' '))),
                 qPrintable(expected + QStringLiteral(" not in:\n") + text));
    }
}

void TestTfrmHAH012::printerMissing()
{
    // A printer name that does not exist: print fails and gives a reason.
    setOutput(QStringLiteral("printer"), QStringLiteral("NoSuchTicketPrinter"));
    TfrmHAH012 ticket;
    ticket.setLocker(QStringLiteral("101"), QStringLiteral("A"));
    QVERIFY(!ticket.print());
    QVERIFY(!ticket.lastError().isEmpty());
    // Back to PDF output for the ini left behind.
    setOutput(QStringLiteral("pdf"));
}

QTEST_MAIN(TestTfrmHAH012)
#include "tst_tfrmhah012.moc"
