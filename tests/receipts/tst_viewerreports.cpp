/*
 * Checks three usage-detail report viewers (team, paying locker, group) and the reservation
 * confirmation viewer against a shared receipt fixture. Each test opens a viewer with "/rp [..]"
 * parameters, exports what it shows to PDF in a temporary directory, collapses blanks and looks
 * for the expected rows and totals in the text. Refused parameters are checked through the
 * viewer's message, with no report loaded. initTestCase must run first: it builds the fixture,
 * registers the viewer reports and links lockers 105 and 107 into one group.
 */
#include "ReceiptFixture.h"

#include "receipts/ViewerReports.h"

#include <QRegularExpression>
#include <QtTest>

// The usage-detail receipts and the reservation confirmation as the report viewer shows them.

using namespace fixture;

namespace {

// The text of what a viewer window shows, written out as PDF.
QString shownText(TfrmReportViewer *window, const QTemporaryDir &dir)
{
    // The counter gives every export its own file (shown1.pdf, shown2.pdf, ...) in the shared
    // directory, so a test never reads a PDF written by an earlier one.
    static int n = 0;
    const QString file = dir.filePath(QStringLiteral("shown%1.pdf").arg(++n));
    // When the export fails, the placeholder carries the viewer's message, so the later contains()
    // checks fail and print why nothing was shown.
    if (!window->Rdviewer401->exportPdf(file))
        return QStringLiteral("<nothing shown: %1>").arg(window->Rdviewer401->message());
    return pdfText(file);
}

} // namespace

class TestViewerReports : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void usageDetail_data();
    void usageDetail();
    void usageDetailRefusesBadParameters_data();
    void usageDetailRefusesBadParameters();
    void reservationConfirmation();

private:
    ReceiptFixture m_fx;
    QTemporaryDir m_dir;
};

void TestViewerReports::initTestCase()
{
    QString error;
    QVERIFY2(m_fx.create(&error), qPrintable(error));
    registerReceiptViewerReports();
    // Lockers 105 and 107 came as one group.
    m_fx.db().db().exec(QStringLiteral("UPDATE HA010MS SET EVENT_NO = 'E0001' "
                                       "WHERE LOCKER_NO IN ('105', '107')"));
}

void TestViewerReports::cleanupTestCase()
{
    m_fx.destroy();
}

void TestViewerReports::usageDetail_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("locker");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("total");
    // Green fee, cart, rental, outlet sales (lounge, shade house, entry fee), total per visit.
    const QString l105 = QStringLiteral("105 홍길동 정회원 IN 07:12 150,000 20,000 0 30,000 200,000");
    const QString l106 = QStringLiteral("106 김철수 정회원 IN 07:12 150,000 20,000 0 8,000 178,000");
    const QString l107 = QStringLiteral("107 이영희 부회원 IN 07:12 180,000 20,000 0 0 200,000");
    // Team totals: green fees 150,000 + 150,000 + 180,000 = 480,000, carts 3 × 20,000 = 60,000,
    // sales 30,000 + 8,000 + 0 = 38,000, and 200,000 + 178,000 + 200,000 = 578,000. The group row
    // keeps only 105 and 107, which share an event number, giving 330,000 and 400,000.
    QTest::newRow("team") << int(UsageUnit::Team) << "106" << QStringList{l105, l106, l107}
                          << "480,000 60,000 0 38,000 578,000";
    QTest::newRow("paying locker") << int(UsageUnit::PayingLocker) << "106" << QStringList{l106}
                                   << "150,000 20,000 0 8,000 178,000";
    QTest::newRow("group") << int(UsageUnit::Group) << "107" << QStringList{l105, l107}
                           << "330,000 40,000 0 30,000 400,000";
}

void TestViewerReports::usageDetail()
{
    QFETCH(int, unit);
    QFETCH(QString, locker);
    QFETCH(QStringList, lines);
    QFETCH(QString, total);
    // The three bracketed values are the day, the locker and sequence 1. All three viewers get the
    // same string, and only the viewer type decides whether the team, the single locker or the
    // group is shown.
    const QString params = QStringLiteral("/rp [") + kDay + "] [" + locker + "] [1]";
    TfrmReportViewer *window = nullptr;
    switch (UsageUnit(unit)) {
    case UsageUnit::Team:
        window = openViewer<TfrmHAR035>(params);
        break;
    case UsageUnit::PayingLocker:
        window = openViewer<TfrmHAR036>(params);
        break;
    case UsageUnit::Group:
        window = openViewer<TfrmHAR037>(params);
        break;
    }
    QVERIFY(window->Rdviewer401->report());
    // The loaded report must be the file the window names, taken from the 골프관리 report folder.
    QVERIFY(window->Rdviewer401->address().endsWith(QStringLiteral("/REPORT/골프관리/")
                                                    + window->reportFile()));
    QString text = shownText(window, m_dir);
    // One blank between the cells, as the lines are compared.
    text.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    // Each expected row must appear whole after blanks are collapsed. On failure, the row and the
    // full text are printed.
    for (const QString &line : lines)
        QVERIFY2(text.contains(line), qPrintable(line + QStringLiteral("\n---\n") + text));
    // The total row's label is followed by the five sums, in the same column order as the rows.
    QVERIFY2(text.contains(QStringLiteral("합 계 ") + total), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("2024-10-12")));
    delete window;
}

void TestViewerReports::usageDetailRefusesBadParameters_data()
{
    QTest::addColumn<QString>("params");
    QTest::addColumn<QString>("message");
    QTest::newRow("no sequence") << "/rp [20241012] [105]" << "락카순번이 필요합니다.";
    // A dashed date is expected to give the same message as a missing sequence.
    QTest::newRow("not a date") << "/rp [2024-10-12] [105] [1]" << "락카순번이 필요합니다.";
    QTest::newRow("no such visit") << "/rp [20241012] [999] [1]" << "이용내역이 없습니다.";
}

void TestViewerReports::usageDetailRefusesBadParameters()
{
    QFETCH(QString, params);
    QFETCH(QString, message);
    TfrmHAR035 *window = openViewer<TfrmHAR035>(params);
    QVERIFY(!window->Rdviewer401->report());
    QVERIFY2(window->Rdviewer401->message().contains(message),
             qPrintable(window->Rdviewer401->message()));
    // The refusal also repeats the parameter string it was given.
    QVERIFY(window->Rdviewer401->message().contains(params));
    delete window;
}

void TestViewerReports::reservationConfirmation()
{
    // Emptying both reservation tables first keeps fixture rows out of the name search.
    m_fx.db().clear({QStringLiteral("CA020MS"), QStringLiteral("CA030MS")});
    const QList<QStringList> reservations{
        {"R001", "20241012", "IC", "0712", "RS", "홍길동", "4"},
        {"R002", "20241020", "OC", "1304", "WI", "홍길동", "3"},
        {"R003", "20241015", "IC", "0800", "RC", "홍길동", "4"},  // cancelled
        {"R004", "20241016", "IC", "0815", "RS", "김철수", "4"},  // another guest
        {"R005", "20241130", "IC", "0815", "RS", "홍길동", "2"}}; // after the period
    // Every row has the same CHARGE_GUBUN, so only date, status and name decide what shows.
    for (const QStringList &r : reservations)
        m_fx.db().insert("CA020MS", {{"RSV_NO", r[0]}, {"COME_DATE", r[1]}, {"COURSE_CODE", r[2]},
                                     {"COME_TIME", r[3]}, {"STATUS_CODE", r[4]},
                                     {"GUEST_NAME", r[5]}, {"PERSON_CNT", r[6]},
                                     {"CHARGE_GUBUN", "00"}});
    m_fx.db().insert("CA030MS", {{"RSV_NO", "R001"}, {"SEQ_NO", "1"}, {"DEPOSIT_AMT", "100000"}});
    // The pattern %길동% over 20241001–20241031 should keep R001 and R002. It should leave out R003
    // (status RC), R004 (another name) and R005 (November).
    TfrmHZR040 *window = openViewer<TfrmHZR040>(
        QStringLiteral("/rp [%길동%] [20241001] [20241031]"));
    QString text = shownText(window, m_dir);
    text.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    // Latest first.
    const int r2 = text.indexOf(QStringLiteral("2024-10-20 OUT 13:04 R002 홍길동"));
    const int r1 = text.indexOf(QStringLiteral("2024-10-12 IN 07:12 R001 홍길동"));
    QVERIFY2(r2 >= 0 && r1 > r2, qPrintable(text));
    // R001's party of 4 and its 100000 deposit from CA030MS, printed as 100,000, must be on its
    // row.
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("R001 홍길동 .*4 100,000"))));
    for (const char *left : {"R003", "R004", "R005"})
        QVERIFY2(!text.contains(QLatin1String(left)), left);
    // The header shows the requested period in dashed form.
    QVERIFY(text.contains(QStringLiteral("2024-10-01 ~ 2024-10-31")));
    delete window;
}

QTEST_MAIN(TestViewerReports)
#include "tst_viewerreports.moc"
