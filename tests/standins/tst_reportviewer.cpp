// The report-viewer stand-in: the parameter text and report address it is handed, the report
// hosts, the registry of local renderers, the viewer control (opening, paging, zoom and fitting,
// printing, PDF) and the report windows built on it.

#include "shell/MessageBoxes.h"
#include "standins/reportviewer/Rdviewer.h"
#include "standins/reportviewer/TfrmReportViewer.h"
#include "standins/reportviewer/ViewerParams.h"
#include "standins/reportviewer/ViewerRegistry.h"
#include "standins/reportviewer/ViewerSettings.h"
#include "framework/report/Report.h"
#include "framework/report/ReportFont.h"
#include "framework/report/ReportSettings.h"

#include "support/PdfText.h"

#include <QtTest>

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QUrl>

#include <stdexcept>

namespace {

// The three report names registered in initTestCase: a working sample, one whose renderer returns
// no report, and one whose renderer throws.
const QString kSample = QStringLiteral("시험보고서.mrd");
const QString kFailing = QStringLiteral("실패보고서.mrd");
const QString kThrowing = QStringLiteral("예외보고서.mrd");
// Host that sampleAddress and the failure cases build report addresses on.
const QString kHost = QStringLiteral("http://10.0.0.5:8080");
// The viewer's message for a file name with no registered renderer, as openFailure's first row
// expects.
const QString kNoDefinition = QStringLiteral("이 보고서의 정의를 사용할 수 없습니다.");

// What the sample renderer was last called with.
QStringList g_lastParams;

// The sample report's address in written, not percent-encoded, form.
QString sampleAddress()
{
    return kHost + QStringLiteral("/REPORT/골프관리/") + kSample;
}

// A4, 10 mm margins. Title band (first page): a black box over 10..30 mm x 10..20 mm of the
// paper and the caption params[1]; detail bands 100 mm high, one per row, params[0] rows, the
// row's name 50 mm down the band.
// With 5 rows: two rows on page 1 (title 20 + 2 x 100), two on page 2, one on page 3.
std::unique_ptr<Report> sampleReport(const QStringList &params, QString *error)
{
    // The params are recorded even when they are rejected, so openRegistered and formShow can
    // check what FileOpen passed on.
    g_lastParams = params;
    bool ok = false;
    // params[0] must be a non-negative integer. 'x' or an empty list fails with this text and no
    // report.
    const int rows = params.value(0).toInt(&ok);
    if (!ok || rows < 0) {
        *error = QStringLiteral("행 수가 잘못되었습니다: ") + params.value(0);
        return nullptr;
    }
    auto report = std::make_unique<Report>();
    report->setPageSize(QPageSize::A4);
    report->setMargins(QMarginsF(10, 10, 10, 10));

    // The box rect is relative to the band, so with 10 mm margins it covers 10..30 mm by 10..20 mm
    // of the paper, which pageDrawn probes.
    ReportBand &title = report->band(ReportBand::Title);
    title.height = 20;
    ReportLabel box;
    box.name = QStringLiteral("box");
    box.kind = ReportLabel::Box;
    box.rect = QRectF(0, 0, 20, 10);
    box.background = Qt::black;
    title.add(box);
    ReportLabel caption;
    caption.name = QStringLiteral("caption");
    caption.rect = QRectF(40, 0, 120, 10);
    // params[1] is the caption; without it a default is used. exportPdf searches page 1's text for
    // it.
    caption.text = params.value(1, QStringLiteral("시험 보고서"));
    caption.font = mappedFont(QStringLiteral("굴림"), 12, true);
    title.add(caption);

    ReportBand &detail = report->band(ReportBand::Detail);
    // Usable height is 297 - 20 = 277 mm. Page 1 fits title 20 + 2 x 100 = 220 but not a third
    // band (320), and later pages take two bands each.
    detail.height = 100;
    ReportLabel name;
    name.name = QStringLiteral("name");
    // Each band's label takes its text from the row's NAME column and sits 50 mm down the band.
    name.rect = QRectF(0, 50, 100, 8);
    name.field = QStringLiteral("NAME");
    name.font = mappedFont(QStringLiteral("굴림"), 10);
    detail.add(name);

    ReportTable table;
    table.columns = {QStringLiteral("NAME")};
    // Rows are named with their number from 1. Zero rows give an empty table, which still yields
    // one page in exportPdf.
    for (int i = 1; i <= rows; ++i)
        table.rows.append({QStringLiteral("이용객%1").arg(i)});
    report->setData(table);
    return report;
}

bool isDark(const QImage &image, QPointF mm, qreal dotsPerMm)
{
    // Millimetres times dots per millimetre give the pixel, so at 100% (about 3.78 dots/mm) the
    // point (20, 15) mm is pixel (76, 57). Grey below 64 counts as dark, above 240 as white, so
    // edge pixels count as neither.
    const QPoint p((mm * dotsPerMm).toPoint());
    return qGray(image.pixel(p)) < 64;
}

bool isWhite(const QImage &image, QPointF mm, qreal dotsPerMm)
{
    const QPoint p((mm * dotsPerMm).toPoint());
    return qGray(image.pixel(p)) > 240;
}

template <class T>
T *child(QWidget *parent, const char *name)
{
    // A missing child produces a warning naming it, so a null result can be traced in the output.
    T *w = parent->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qWarning("no child %s", name);
    return w;
}

// A report window as the desk program declares them; host and fitting set by the test.
class TfrmTestViewer : public TfrmReportViewer
{
public:
    // The report file is fixed. reportBase uses the base class's host while base is empty, and
    // autoAdjust returns the fitting mode the test sets: 0 none, 1 whole page, 2 width.
    QString reportFile() const override { return kSample; }
    QString reportBase() const override
    {
        return base.isEmpty() ? TfrmReportViewer::reportBase() : base;
    }
    int autoAdjust() const override { return adjust; }

    QString base;
    int adjust = 0;
};

} // namespace

// m_dir holds the viewer.ini that writeIni points ReportSettings at, plus the print and out
// folders of the output cases.
class TestReportViewer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void params_data();
    void params();
    void fileName_data();
    void fileName();
    void address_data();
    void address();
    void settings_data();
    void settings();
    void registry();

    void openFailure_data();
    void openFailure();
    void openRegistered_data();
    void openRegistered();
    void paging_data();
    void paging();
    void pageDrawn_data();
    void pageDrawn();
    void zoomButtons_data();
    void zoomButtons();
    void fitting_data();
    void fitting();
    void print_data();
    void print();
    void exportPdf_data();
    void exportPdf();

    void formShow_data();
    void formShow();
    void openedTwice();
    void closeHides();
    void windowsGoWhenProgramEnds();

private:
    void writeIni(const QString &content);

    QTemporaryDir m_dir;
};

void TestReportViewer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Registered once for the whole run. registry() adds and removes only its own names.
    registerViewerReport(kSample, sampleReport);
    // Returns no report, with a reason unless params[0] is 'silent'. The silent case leaves the
    // viewer to use its own fallback text.
    registerViewerReport(kFailing, [](const QStringList &params, QString *error) {
        if (params.value(0) != QStringLiteral("silent"))
            *error = QStringLiteral("조회 기간이 잘못되었습니다.");
        return std::unique_ptr<Report>();
    });
    // The exception's text must end up in the viewer's message.
    registerViewerReport(kThrowing, [](const QStringList &, QString *) -> std::unique_ptr<Report> {
        throw std::runtime_error("database connection lost");
    });
}

void TestReportViewer::init()
{
    // Every case starts from this ini: Base with a trailing slash and SalesBase, but no
    // SecondBase.
    writeIni(QStringLiteral("[ReportServer]\nBase=http://10.0.0.5:8080/\n"
                            "SalesBase=http://10.0.0.5\n"));
    MessageSeam::script();
    MessageSeam::clear();
    g_lastParams.clear();
}

void TestReportViewer::cleanup()
{
    MessageSeam::stop();
    // ReportSettings stops pointing at this case's ini; init sets it again for the next case.
    ReportSettings::setIniPath(QString());
}

void TestReportViewer::writeIni(const QString &content)
{
    const QString path = m_dir.filePath(QStringLiteral("viewer.ini"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content.toUtf8());
    f.close();
    // Truncate drops any longer earlier content before the path is handed to ReportSettings.
    ReportSettings::setIniPath(path);
}

// --- parameter text, address, settings, registry -------------------------------------------

void TestReportViewer::params_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("values");

    // Values are the texts between [ and ]. The /rp prefix and anything outside brackets is
    // ignored.
    QTest::newRow("three values") << "/rp [20240603] [101] [1]"
                                  << QStringList{"20240603", "101", "1"};
    QTest::newRow("trailing blank") << "/rp [202406] " << QStringList{"202406"};
    QTest::newRow("trailing blanks after two") << "/rp [202406] [Y]  "
                                               << QStringList{"202406", "Y"};
    QTest::newRow("percent and Korean") << "/rp [%홍길동%] [20240601] [20240630]"
                                        << QStringList{"%홍길동%", "20240601", "20240630"};
    QTest::newRow("blanks inside a value kept") << "/rp [ 홍 길동 ] [1]"
                                                << QStringList{" 홍 길동 ", "1"};
    QTest::newRow("empty value") << "/rp [] [20240601]" << QStringList{"", "20240601"};
    QTest::newRow("only empty values") << "/rp [] []" << QStringList{"", ""};
    QTest::newRow("no prefix") << "[20240601] [20240630]"
                               << QStringList{"20240601", "20240630"};
    QTest::newRow("text between values ignored") << "/rp x[a] - [b]y" << QStringList{"a", "b"};
    // A ] with no open [ is skipped.
    QTest::newRow("stray closing bracket") << "/rp ] [a]" << QStringList{"a"};
    // An unclosed [ takes everything after it, trailing blanks included. At the very end of the
    // text it gives one empty value.
    QTest::newRow("unbalanced takes the rest") << "/rp [a] [b c " << QStringList{"a", "b c "};
    QTest::newRow("unbalanced at the end") << "/rp [" << QStringList{""};
    // Inside a value another [ is plain text; only ] closes it.
    QTest::newRow("opening bracket inside a value") << "[a[b] [c]" << QStringList{"a[b", "c"};
    QTest::newRow("prefix only") << "/rp " << QStringList{};
    QTest::newRow("empty text") << "" << QStringList{};
}

void TestReportViewer::params()
{
    QFETCH(QString, text);
    QFETCH(QStringList, values);
    QCOMPARE(parseViewerParams(text), values);
}

void TestReportViewer::fileName_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("fileName");

    // The file name is the last path segment, percent-decoded as UTF-8.
    QTest::newRow("Korean as written")
        << "http://10.0.0.5:8080/REPORT/골프관리/팀이용내역영수증.mrd" << "팀이용내역영수증.mrd";
    QTest::newRow("percent-encoded name")
        << "http://10.0.0.5:8080/REPORT/골프관리/%EC%98%88%EC%95%BD%EC%9E%90%ED%99%95%EC%9D%B8.mrd"
        << "예약자확인.mrd";
    QTest::newRow("whole path encoded")
        << "http://10.0.0.5/REPORT/%EA%B3%A8%ED%94%84%EA%B4%80%EB%A6%AC/"
           "%ED%8C%80%EC%9D%B4%EC%9A%A9%EB%82%B4%EC%97%AD%EC%98%81%EC%88%98%EC%A6%9D.mrd"
        << "팀이용내역영수증.mrd";
    QTest::newRow("encoded blank")
        << "http://h/REPORT/x/%EC%9B%94%EA%B0%84%20%EC%8B%9C%EA%B0%84%EB%8C%80%EB%B3%84.mrd"
        << "월간 시간대별.mrd";
    QTest::newRow("latin name") << "http://h:8080/REPORT/골프관리/GOLF_LOCKER2.mrd"
                                << "GOLF_LOCKER2.mrd";
    // Query and fragment are cut off before decoding, so an encoded ? in the next row survives as
    // part of the name.
    QTest::newRow("query dropped") << "http://h/REPORT/a/%EC%98%88.mrd?v=2#p1" << "예.mrd";
    QTest::newRow("encoded question mark kept") << "http://h/REPORT/a/x%3Fy.mrd" << "x?y.mrd";
    // Backslash paths give their last segment too.
    QTest::newRow("file path") << "C:\\Reports\\골프관리\\예약자확인.mrd" << "예약자확인.mrd";
    QTest::newRow("bare name") << "예약자확인.mrd" << "예약자확인.mrd";
    // An address ending in a slash gives an empty name.
    QTest::newRow("folder only") << "http://h/REPORT/" << "";
}

void TestReportViewer::fileName()
{
    QFETCH(QString, address);
    QFETCH(QString, fileName);
    QCOMPARE(viewerFileName(address), fileName);
}

void TestReportViewer::address_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("address");

    const QString receipt = QStringLiteral("팀이용내역영수증.mrd");
    const QString expected = QStringLiteral("http://10.0.0.5:8080/REPORT/골프관리/팀이용내역영수증.mrd");
    QTest::newRow("no trailing slash") << "http://10.0.0.5:8080" << receipt << expected;
    QTest::newRow("trailing slash") << "http://10.0.0.5:8080/" << receipt << expected;
    QTest::newRow("two trailing slashes") << "http://10.0.0.5:8080//" << receipt << expected;
    QTest::newRow("blanks around the base") << " http://10.0.0.5:8080/ " << receipt << expected;
    QTest::newRow("standard port") << "http://10.0.0.5" << "일자별골프매출현황.mrd"
                                   << "http://10.0.0.5/REPORT/골프관리/일자별골프매출현황.mrd";
}

void TestReportViewer::address()
{
    QFETCH(QString, base);
    QFETCH(QString, fileName);
    QFETCH(QString, address);
    // reportAddress trims the base, drops every trailing slash and adds the report folder and the
    // file name. The blanks, one-slash and two-slash rows therefore all give the same address.
    QCOMPARE(reportAddress(base, fileName), address);
    // The control gets the address as a URL would send it: the name comes back decoded.
    const QString encoded = QUrl(address).toString(QUrl::FullyEncoded);
    QVERIFY2(!encoded.contains(QStringLiteral("골프관리")), qPrintable(encoded));
    QCOMPARE(viewerFileName(encoded), fileName);
}

void TestReportViewer::settings_data()
{
    QTest::addColumn<QString>("ini");          // empty: no file at all
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("salesBase");
    QTest::addColumn<QString>("secondBase");

    // Without a settings file all three hosts fall back to local defaults: Base with port 8080,
    // the other two without a port.
    QTest::newRow("no settings file") << "" << "http://127.0.0.1:8080" << "http://127.0.0.1"
                                      << "http://127.0.0.1";
    QTest::newRow("all three set")
        << "[ReportServer]\nBase=http://10.0.0.5:8080\nSalesBase=http://10.0.0.5\n"
           "SecondBase=http://10.0.0.9:8081\n"
        << "http://10.0.0.5:8080" << "http://10.0.0.5" << "http://10.0.0.9:8081";
    // Empty or blank values count as unset and fall back, while SecondBase is taken as given.
    QTest::newRow("blank values fall back")
        << "[ReportServer]\nBase=\nSalesBase=  \nSecondBase=http://10.0.0.9\n"
        << "http://127.0.0.1:8080" << "http://127.0.0.1" << "http://10.0.0.9";
    // Only the [ReportServer] section is read; the Base of another section is ignored.
    QTest::newRow("keys of another section ignored")
        << "[Report]\nBase=http://wrong\n[ReportServer]\nSalesBase=http://10.0.0.5\n"
        << "http://127.0.0.1:8080" << "http://10.0.0.5" << "http://127.0.0.1";
}

void TestReportViewer::settings()
{
    QFETCH(QString, ini);
    QFETCH(QString, base);
    QFETCH(QString, salesBase);
    QFETCH(QString, secondBase);
    // An empty row points at a file that does not exist instead of writing an empty one.
    if (ini.isEmpty())
        ReportSettings::setIniPath(m_dir.filePath(QStringLiteral("missing.ini")));
    else
        writeIni(ini);
    QCOMPARE(ViewerSettings::base(), base);
    QCOMPARE(ViewerSettings::salesBase(), salesBase);
    QCOMPARE(ViewerSettings::secondBase(), secondBase);
}

void TestReportViewer::registry()
{
    int called = 0;
    const ViewerRenderer first = [&called](const QStringList &, QString *) {
        called = 1;
        return std::unique_ptr<Report>();
    };
    const ViewerRenderer second = [&called](const QStringList &, QString *) {
        called = 2;
        return std::unique_ptr<Report>();
    };
    QVERIFY(!viewerRenderer(QStringLiteral("Locker_Test.mrd")));

    // Lookup ignores case. The upper-case registration replaces the first renderer, the lower-case
    // lookup finds the second, and the name list keeps only the latest spelling.
    registerViewerReport(QStringLiteral("Locker_Test.mrd"), first);
    registerViewerReport(QStringLiteral("LOCKER_TEST.MRD"), second);
    const ViewerRenderer found = viewerRenderer(QStringLiteral("locker_test.mrd"));
    QVERIFY(found);
    QString error;
    found({}, &error);
    QCOMPARE(called, 2);
    QCOMPARE(viewerReportNames().filter(QStringLiteral("locker_test.mrd"), Qt::CaseInsensitive),
             QStringList{QStringLiteral("LOCKER_TEST.MRD")});
    QVERIFY(viewerReportNames().contains(kSample));

    // Registering an empty ViewerRenderer removes the entry, whatever spelling it was registered
    // under.
    registerViewerReport(QStringLiteral("locker_test.mrd"), ViewerRenderer());
    QVERIFY(!viewerRenderer(QStringLiteral("Locker_Test.mrd")));
    QVERIFY(!viewerReportNames().contains(QStringLiteral("LOCKER_TEST.MRD"), Qt::CaseInsensitive));
}

// --- the viewer control ----------------------------------------------------------------------

void TestReportViewer::openFailure_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("paramText");
    QTest::addColumn<QString>("reason");

    QTest::newRow("no renderer for the file") << "없는보고서.mrd" << "/rp [20240603] [101] [1]"
                                              << kNoDefinition;
    QTest::newRow("renderer refuses") << kFailing << "/rp [202406] "
                                      << "조회 기간이 잘못되었습니다.";
    // A refusal without a reason falls back to the viewer's own text.
    QTest::newRow("renderer refuses without a reason") << kFailing << "/rp [silent]"
                                                       << "보고서를 만들지 못했습니다.";
    QTest::newRow("renderer throws") << kThrowing << "/rp []" << "database connection lost";
    QTest::newRow("sample with a bad row count") << kSample << "/rp [x] [제목]"
                                                 << "행 수가 잘못되었습니다: x";
}

void TestReportViewer::openFailure()
{
    QFETCH(QString, fileName);
    QFETCH(QString, paramText);
    QFETCH(QString, reason);

    TRdviewer40 viewer;
    // A report shown before must not stay behind the failure.
    QVERIFY(viewer.FileOpen(sampleAddress(), QStringLiteral("/rp [5]")));

    const QString address = reportAddress(kHost, fileName);
    // A failure clears the report and the pages but keeps the address and the param text.
    QVERIFY(!viewer.FileOpen(address, paramText));
    QCOMPARE(viewer.report(), nullptr);
    QCOMPARE(viewer.pageCount(), 0);
    QCOMPARE(viewer.address(), address);
    QCOMPARE(viewer.paramText(), paramText);
    // The message names the address, the param text and the reason together.
    QVERIFY2(viewer.message().contains(address), qPrintable(viewer.message()));
    QVERIFY2(viewer.message().contains(paramText), qPrintable(viewer.message()));
    QVERIFY2(viewer.message().contains(reason), qPrintable(viewer.message()));

    // The message label is shown in place of the page area, the page label reads 0 / 0, and the
    // navigation, print, save and zoom buttons are disabled.
    auto *label = child<QLabel>(&viewer, "lblMessage");
    QVERIFY(label);
    QCOMPARE(label->text(), viewer.message());
    QVERIFY(label->isVisibleTo(&viewer));
    QVERIFY(!child<QScrollArea>(&viewer, "scrPage")->isVisibleTo(&viewer));
    QCOMPARE(child<QLabel>(&viewer, "lblPage")->text(), QStringLiteral("0 / 0"));
    for (const char *name : {"btnNext", "btnLast", "btnPrint", "btnSave", "btnZoomIn"})
        QVERIFY2(!child<QAbstractButton>(&viewer, name)->isEnabled(), name);
    QVERIFY(viewer.pageImage().isNull());
    // With no report, exportPdf refuses and writes no file.
    QVERIFY(!viewer.exportPdf(m_dir.filePath(QStringLiteral("none.pdf"))));
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("none.pdf"))));
    // Failures show in the label, never as a message box.
    QVERIFY(MessageSeam::shown().isEmpty());
}

void TestReportViewer::openRegistered_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("paramText");
    QTest::addColumn<QStringList>("values");

    QTest::newRow("address as written") << sampleAddress() << "/rp [5] [팀 이용]"
                                        << QStringList{"5", "팀 이용"};
    // The file name is decoded before the renderer lookup, so the encoded address finds kSample.
    QTest::newRow("percent-encoded address")
        << QString(kHost + "/REPORT/%EA%B3%A8%ED%94%84%EA%B4%80%EB%A6%AC/"
                           "%EC%8B%9C%ED%97%98%EB%B3%B4%EA%B3%A0%EC%84%9C.mrd")
        << "/rp [5] [%홍길동%]" << QStringList{"5", "%홍길동%"};
    // A capitalised extension still finds the lower-case registration, since lookups ignore case.
    QTest::newRow("extension in capitals") << QString(kHost + "/REPORT/골프관리/시험보고서.MRD")
                                           << "/rp [5] [Y]  " << QStringList{"5", "Y"};
}

void TestReportViewer::openRegistered()
{
    QFETCH(QString, address);
    QFETCH(QString, paramText);
    QFETCH(QStringList, values);

    TRdviewer40 viewer;
    // An earlier failure's message must go once a report opens.
    QVERIFY(!viewer.FileOpen(reportAddress(kHost, QStringLiteral("없음.mrd")), QString()));

    QVERIFY(viewer.FileOpen(address, paramText));
    // The params are parsed from the text and passed to the renderer unchanged.
    QCOMPARE(g_lastParams, values);
    QVERIFY(viewer.report());
    QVERIFY(viewer.report()->isPrepared());
    QCOMPARE(viewer.pageCount(), 3);
    QCOMPARE(viewer.currentPage(), 0);
    QCOMPARE(viewer.address(), address);
    QCOMPARE(viewer.paramText(), paramText);
    QCOMPARE(viewer.message(), QString());
    // documentName is the file name without its extension.
    QCOMPARE(viewer.report()->documentName(), QStringLiteral("시험보고서"));
    QCOMPARE(child<QLabel>(&viewer, "lblPage")->text(), QStringLiteral("1 / 3"));
    QVERIFY(!child<QLabel>(&viewer, "lblMessage")->isVisibleTo(&viewer));
    QVERIFY(child<QScrollArea>(&viewer, "scrPage")->isVisibleTo(&viewer));
}

void TestReportViewer::paging_data()
{
    // Steps: a button's object name, or "page N" for setCurrentPage(N).
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("backEnabled");     // btnFirst and btnPrev
    QTest::addColumn<bool>("forwardEnabled");  // btnNext and btnLast

    // page is zero-based and the label one-based.
    QTest::newRow("opened") << QStringList{} << "1 / 3" << 0 << false << true;
    QTest::newRow("next") << QStringList{"btnNext"} << "2 / 3" << 1 << true << true;
    QTest::newRow("next twice") << QStringList{"btnNext", "btnNext"} << "3 / 3" << 2 << true
                                << false;
    QTest::newRow("last") << QStringList{"btnLast"} << "3 / 3" << 2 << true << false;
    QTest::newRow("next at the end does nothing") << QStringList{"btnLast", "btnNext"} << "3 / 3"
                                                  << 2 << true << false;
    QTest::newRow("previous from the last") << QStringList{"btnLast", "btnPrev"} << "2 / 3" << 1
                                            << true << true;
    QTest::newRow("first") << QStringList{"btnLast", "btnFirst"} << "1 / 3" << 0 << false << true;
    QTest::newRow("previous at the start does nothing") << QStringList{"btnPrev"} << "1 / 3" << 0
                                                        << false << true;
    // setCurrentPage clamps into 0..pageCount-1, so 7 gives 2 and -4 gives 0.
    QTest::newRow("page beyond the end clamps") << QStringList{"page 7"} << "3 / 3" << 2 << true
                                                << false;
    QTest::newRow("negative page clamps") << QStringList{"btnLast", "page -4"} << "1 / 3" << 0
                                          << false << true;
}

void TestReportViewer::paging()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, label);
    QFETCH(int, page);
    QFETCH(bool, backEnabled);
    QFETCH(bool, forwardEnabled);

    TRdviewer40 viewer;
    QVERIFY(viewer.FileOpen(sampleAddress(), QStringLiteral("/rp [5]")));
    QCOMPARE(viewer.pageCount(), 3);
    for (const QString &step : steps) {
        if (step.startsWith(QStringLiteral("page "))) {
            // mid(5) strips the 'page ' prefix, so 'page -4' gives -4.
            viewer.setCurrentPage(step.mid(5).toInt());
        } else {
            auto *button = child<QAbstractButton>(&viewer, qPrintable(step));
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }
    QCOMPARE(viewer.currentPage(), page);
    QCOMPARE(child<QLabel>(&viewer, "lblPage")->text(), label);
    QCOMPARE(child<QAbstractButton>(&viewer, "btnFirst")->isEnabled(), backEnabled);
    QCOMPARE(child<QAbstractButton>(&viewer, "btnPrev")->isEnabled(), backEnabled);
    QCOMPARE(child<QAbstractButton>(&viewer, "btnNext")->isEnabled(), forwardEnabled);
    QCOMPARE(child<QAbstractButton>(&viewer, "btnLast")->isEnabled(), forwardEnabled);
}

void TestReportViewer::pageDrawn_data()
{
    QTest::addColumn<int>("zoom");
    QTest::newRow("50%") << 50;
    QTest::newRow("90%") << 90;
    QTest::newRow("150%") << 150;
}

void TestReportViewer::pageDrawn()
{
    QFETCH(int, zoom);

    TRdviewer40 viewer;
    // Set before opening. With no fitting the zoom is used as is.
    viewer.setZoomRatio(zoom);
    QVERIFY(viewer.FileOpen(sampleAddress(), QStringLiteral("/rp [5]")));
    QCOMPARE(viewer.effectiveZoom(), zoom);

    // A4 at `zoom` per cent of 96 dpi, within the rounding of the resolution.
    const qreal dotsPerMm = 96 / 25.4 * zoom / 100;
    const QImage first = viewer.pageImage();
    QVERIFY(!first.isNull());
    // At 50% there are about 1.89 dots/mm, so the width should be about 397 px, within 1% (about 4
    // px).
    QVERIFY2(qAbs(first.width() - 210 * dotsPerMm) <= 210 * dotsPerMm * 0.01,
             qPrintable(QString::number(first.width())));
    QVERIFY2(qAbs(first.height() - 297 * dotsPerMm) <= 297 * dotsPerMm * 0.01,
             qPrintable(QString::number(first.height())));

    // The title's black box sits at 10..30 x 10..20 mm of page 1 only.
    QVERIFY(isDark(first, {20, 15}, dotsPerMm));
    // 5 mm across lies in the left margin, and 25 mm down lies below the title box.
    QVERIFY(isWhite(first, {5, 15}, dotsPerMm));
    QVERIFY(isWhite(first, {20, 25}, dotsPerMm));
    viewer.setCurrentPage(2);
    const QImage last = viewer.pageImage();
    QCOMPARE(last.size(), first.size());
    // Page 3 has no title band, so the box's spot is white there.
    QVERIFY(isWhite(last, {20, 15}, dotsPerMm));
}

void TestReportViewer::zoomButtons_data()
{
    QTest::addColumn<int>("adjust");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("expected");    // 0: one step from the fitted zoom

    // The zoom steps include 75, 100 and 125. A button moves to the next step above or below, even
    // from a zoom between steps, so 110 goes to 125 or 100.
    QTest::newRow("in from 90") << 0 << 90 << "btnZoomIn" << 100;
    QTest::newRow("out from 90") << 0 << 90 << "btnZoomOut" << 75;
    QTest::newRow("in between steps") << 0 << 110 << "btnZoomIn" << 125;
    QTest::newRow("out between steps") << 0 << 110 << "btnZoomOut" << 100;
    // 400 and 10 are the limits; the button leaves the zoom there.
    QTest::newRow("in at the largest") << 0 << 400 << "btnZoomIn" << 400;
    QTest::newRow("out at the smallest") << 0 << 10 << "btnZoomOut" << 10;
    // With fitting on, the step starts from the fitted zoom, which depends on the window size, so
    // only the direction is checked.
    QTest::newRow("in from a fitted width") << 2 << 90 << "btnZoomIn" << 0;
    QTest::newRow("out from a fitted page") << 1 << 90 << "btnZoomOut" << 0;
}

void TestReportViewer::zoomButtons()
{
    QFETCH(int, adjust);
    QFETCH(int, zoom);
    QFETCH(QString, button);
    QFETCH(int, expected);

    TRdviewer40 viewer;
    // A shown window of known size gives fitting a real viewport.
    viewer.resize(700, 600);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    viewer.setZoomRatio(zoom);
    viewer.setAutoAdjust(adjust);
    QVERIFY(viewer.FileOpen(sampleAddress(), QStringLiteral("/rp [5]")));
    const int before = viewer.effectiveZoom();

    QTest::mouseClick(child<QAbstractButton>(&viewer, qPrintable(button)), Qt::LeftButton);
    // Zooming by hand ends the fitting.
    QCOMPARE(viewer.AutoAdjust(), 0);
    if (expected > 0) {
        QCOMPARE(viewer.ZoomRatio(), expected);
    } else if (button == QStringLiteral("btnZoomIn")) {
        QVERIFY2(viewer.ZoomRatio() > before, qPrintable(QString::number(before)));
    } else {
        QVERIFY2(viewer.ZoomRatio() < before, qPrintable(QString::number(before)));
    }
    QCOMPARE(viewer.effectiveZoom(), viewer.ZoomRatio());
    const int width = viewer.pageImage().width();
    // The page image is redrawn at the new zoom: its width matches A4 at ZoomRatio per cent of 96
    // dpi, within 1% plus one pixel.
    QVERIFY2(qAbs(width - 210 / 25.4 * 96 * viewer.ZoomRatio() / 100) <= width * 0.01 + 1,
             qPrintable(QString::number(width)));
    QCOMPARE(child<QLabel>(&viewer, "lblZoom")->text(),
             QString::number(viewer.ZoomRatio()) + QLatin1Char('%'));
}

void TestReportViewer::fitting_data()
{
    QTest::addColumn<int>("adjust");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("resized");

    // Each row resizes across the fitted dimension, so the fitted zoom has to change.
    QTest::newRow("width, window made wider") << 2 << QSize(600, 500) << QSize(900, 500);
    QTest::newRow("width, window made narrower") << 2 << QSize(900, 500) << QSize(500, 700);
    QTest::newRow("whole page, window made taller") << 1 << QSize(700, 400) << QSize(700, 800);
    QTest::newRow("whole page, wide window made narrow") << 1 << QSize(1200, 500)
                                                         << QSize(300, 500);
}

void TestReportViewer::fitting()
{
    QFETCH(int, adjust);
    QFETCH(QSize, size);
    QFETCH(QSize, resized);

    TRdviewer40 viewer;
    viewer.resize(size);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    viewer.setAutoAdjust(adjust);
    // 90 stays the stored ZoomRatio. Fitting changes only effectiveZoom, which is what the zoom
    // label shows.
    viewer.setZoomRatio(90);
    QVERIFY(viewer.FileOpen(sampleAddress(), QStringLiteral("/rp [5]")));
    auto *scroll = child<QScrollArea>(&viewer, "scrPage");
    QVERIFY(scroll);

    // The paper with its grey surround fits the viewport: no horizontal scrolling, and for the
    // whole page no vertical either; the fitted side takes nearly all of it.
    auto check = [&](const char *when) {
        const QSize room = scroll->viewport()->size();
        const QSize page = scroll->widget()->size();
        const QSize paper = viewer.pageImage().size();
        const QString where = QStringLiteral("%1: room %2x%3 page %4x%5 paper %6x%7")
                                  .arg(QLatin1String(when)).arg(room.width()).arg(room.height())
                                  .arg(page.width()).arg(page.height()).arg(paper.width())
                                  .arg(paper.height());
        QVERIFY2(page.width() <= room.width(), qPrintable(where));
        QVERIFY2(paper.width() < page.width(), qPrintable(where));
        if (adjust == 2) {
            // 60 px allows for the surround; the paper must fill the width to within it.
            QVERIFY2(paper.width() >= room.width() - 60, qPrintable(where));
        } else {
            QVERIFY2(page.height() <= room.height(), qPrintable(where));
            // For the whole page, whichever side limits the fit must come within 60 px of the
            // room.
            QVERIFY2(paper.width() >= room.width() - 60 || paper.height() >= room.height() - 60,
                     qPrintable(where));
        }
        QCOMPARE(viewer.ZoomRatio(), 90);
        QCOMPARE(child<QLabel>(&viewer, "lblZoom")->text(),
                 QString::number(viewer.effectiveZoom()) + QLatin1Char('%'));
    };
    check("opened");
    const int before = viewer.effectiveZoom();
    viewer.resize(resized);
    // The refit follows the resize, so the check polls until effectiveZoom changes.
    QTRY_VERIFY(viewer.effectiveZoom() != before);
    check("resized");
}

void TestReportViewer::print_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<bool>("printed");

    // Output=pdf sends printing to files in PdfFolder instead of a printer.
    QTest::newRow("output to PDF files")
        << QString("[Report]\nOutput=pdf\nPdfFolder=" + m_dir.filePath(QStringLiteral("print"))
                   + "\n")
        << true;
    // A printer name that does not exist makes printing fail with one error box.
    QTest::newRow("printer that does not exist")
        << "[Report]\nOutput=printer\nPrinter=골프시험_없는프린터\n" << false;
}

void TestReportViewer::print()
{
    QFETCH(QString, ini);
    QFETCH(bool, printed);
    writeIni(ini);
    // The print folder is emptied so the PDF count reflects only this click.
    QDir(m_dir.filePath(QStringLiteral("print"))).removeRecursively();

    TRdviewer40 viewer;
    QVERIFY(viewer.FileOpen(sampleAddress(), QStringLiteral("/rp [5] [인쇄 시험]")));
    QTest::mouseClick(child<QAbstractButton>(&viewer, "btnPrint"), Qt::LeftButton);

    const QStringList files = QDir(m_dir.filePath(QStringLiteral("print")))
                                  .entryList({QStringLiteral("*.pdf")}, QDir::Files);
    if (printed) {
        QVERIFY(MessageSeam::shown().isEmpty());
        QCOMPARE(files.size(), 1);
        // pdfText pulls the text out of the file so the caption from params[1] can be found.
        const QString text = pdfText(m_dir.filePath(QStringLiteral("print/")) + files.first());
        QVERIFY2(text.contains(QStringLiteral("인쇄 시험")), qPrintable(text));
    } else {
        QCOMPARE(MessageSeam::shown().size(), 1);
        QCOMPARE(MessageSeam::shown().first().kind, QStringLiteral("error"));
        QCOMPARE(MessageSeam::lastMessage(), QStringLiteral("인쇄하지 못했습니다."));
    }
}

void TestReportViewer::exportPdf_data()
{
    QTest::addColumn<QString>("paramText");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QStringList>("lastPageText");

    QTest::newRow("three pages") << "/rp [5] [팀 이용 내역]" << 3 << QStringList{"이용객5"};
    QTest::newRow("one page") << "/rp [2] [단체 이용]" << 1 << QStringList{"이용객1", "이용객2"};
    QTest::newRow("no rows still one page") << "/rp [0] [빈 보고서]" << 1 << QStringList{};
}

void TestReportViewer::exportPdf()
{
    QFETCH(QString, paramText);
    QFETCH(int, pages);
    QFETCH(QStringList, lastPageText);

    TRdviewer40 viewer;
    QVERIFY(viewer.FileOpen(sampleAddress(), paramText));
    // One file per data row, named after the row's tag.
    const QString path = m_dir.filePath(QStringLiteral("out/%1.pdf").arg(QTest::currentDataTag()));
    QFile::remove(path);
    QVERIFY(viewer.exportPdf(path));
    QVERIFY(QFile::exists(path));
    // 5 rows give 3 pages, 2 rows fit on 1, and 0 rows still give 1 page carrying only the title.
    QCOMPARE(pdfInfo(path, QStringLiteral("Pages")).toInt(), pages);
    const QString firstPage = pdfText(path, 1);
    // Page 1 carries the caption, params[1].
    QVERIFY2(firstPage.contains(parseViewerParams(paramText).at(1)), qPrintable(firstPage));
    const QString lastPage = pdfText(path, pages);
    for (const QString &text : lastPageText)
        QVERIFY2(lastPage.contains(text), qPrintable(lastPage));
    // The page shown is not what is exported: the whole report is.
    QCOMPARE(viewer.currentPage(), 0);
}

// --- the report windows ----------------------------------------------------------------------

void TestReportViewer::formShow_data()
{
    QTest::addColumn<int>("adjust");
    QTest::addColumn<QString>("base");        // empty: the window's default host
    QTest::addColumn<QString>("address");

    const QString tail = QStringLiteral("/REPORT/골프관리/") + kSample;
    QTest::newRow("default host, no fitting") << 0 << "" << QString("http://10.0.0.5:8080" + tail);
    QTest::newRow("whole page") << 1 << "" << QString("http://10.0.0.5:8080" + tail);
    // 'sales' makes the window use SalesBase, which has no port in init's ini, instead of its
    // default Base.
    QTest::newRow("width, sales host") << 2 << "sales" << QString("http://10.0.0.5" + tail);
}

void TestReportViewer::formShow()
{
    QFETCH(int, adjust);
    QFETCH(QString, base);
    QFETCH(QString, address);

    TfrmTestViewer window;
    window.adjust = adjust;
    if (base == QStringLiteral("sales"))
        window.base = ViewerSettings::salesBase();
    // Left as an earlier opening might have left them.
    window.Rdviewer401->setZoomRatio(150);
    // Fitting is set to the opposite of the row's, so showing must set it back to the window's
    // autoAdjust().
    window.Rdviewer401->setAutoAdjust(adjust == 0 ? 2 : 0);
    window.ParamText = QStringLiteral("/rp [5] [표시 시험]");
    // reportAddress joins the window's base with reportFile before anything is opened.
    QCOMPARE(window.reportAddress(), address);

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The title is the report's name without its extension.
    QCOMPARE(window.windowTitle(), QStringLiteral("시험보고서"));
    QCOMPARE(window.Rdviewer401->AutoAdjust(), adjust);
    // Showing sets the zoom back to 90, whatever was left before.
    QCOMPARE(window.Rdviewer401->ZoomRatio(), 90);
    QCOMPARE(window.Rdviewer401->address(), address);
    QCOMPARE(window.Rdviewer401->paramText(), window.ParamText);
    QCOMPARE(window.Rdviewer401->pageCount(), 3);
    QCOMPARE(g_lastParams, (QStringList{"5", "표시 시험"}));
    // Only without fitting does the displayed zoom equal 90.
    if (adjust == 0)
        QCOMPARE(window.Rdviewer401->effectiveZoom(), 90);
    // The viewer fills the window.
    QCOMPARE(window.Rdviewer401->geometry(), window.rect());

    // Shown again after hiding: opened again with the new text, fitting and zoom set again.
    window.hide();
    window.Rdviewer401->setZoomRatio(200);
    window.ParamText = QStringLiteral("/rp [2] [다시 표시]");
    window.show();
    // Zoom 200, set while hidden, is back at 90, and 2 rows now give one page.
    QCOMPARE(window.Rdviewer401->ZoomRatio(), 90);
    QCOMPARE(window.Rdviewer401->paramText(), window.ParamText);
    QCOMPARE(window.Rdviewer401->pageCount(), 1);
}

void TestReportViewer::openedTwice()
{
    // No window of this class exists before the first openViewer.
    QCOMPARE(viewerInstance<TfrmTestViewer>(), nullptr);
    // Each openViewer call makes a new window, and viewerInstance follows the latest one.
    QPointer<TfrmTestViewer> first = openViewer<TfrmTestViewer>(QStringLiteral("/rp [5] [첫째]"));
    QPointer<TfrmTestViewer> second = openViewer<TfrmTestViewer>(QStringLiteral("/rp [2] [둘째]"));
    QVERIFY(first && second);
    QVERIFY(first != second);
    QCOMPARE(viewerInstance<TfrmTestViewer>(), second.data());
    QVERIFY(first->isVisible());
    QVERIFY(second->isVisible());
    // The windows are top-level, without a parent, not modal, and not deleted on close.
    QVERIFY(first->isWindow());
    QCOMPARE(first->parentWidget(), nullptr);
    QVERIFY(!first->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(!second->isModal());
    QCOMPARE(first->ParamText, QStringLiteral("/rp [5] [첫째]"));
    QCOMPARE(second->Rdviewer401->paramText(), QStringLiteral("/rp [2] [둘째]"));

    // The earlier window keeps working with its own report.
    QCOMPARE(first->Rdviewer401->pageCount(), 3);
    QTest::mouseClick(child<QAbstractButton>(first, "btnNext"), Qt::LeftButton);
    QCOMPARE(child<QLabel>(first, "lblPage")->text(), QStringLiteral("2 / 3"));
    QCOMPARE(second->Rdviewer401->currentPage(), 0);

    // Destroying a window never leaves the instance pointing at it.
    delete first.data();
    QCOMPARE(viewerInstance<TfrmTestViewer>(), second.data());
    delete second.data();
    QCOMPARE(viewerInstance<TfrmTestViewer>(), nullptr);
}

void TestReportViewer::closeHides()
{
    QPointer<TfrmTestViewer> window = openViewer<TfrmTestViewer>(QStringLiteral("/rp [5]"));
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTest::mouseClick(child<QAbstractButton>(window, "btnLast"), Qt::LeftButton);

    // close() returns false: the window is only hidden. Flushing DeferredDelete would run any
    // pending deleteLater, so a still-valid QPointer shows none was queued.
    QVERIFY(!window->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window);
    QVERIFY(!window->isVisible());
    QCOMPARE(viewerInstance<TfrmTestViewer>(), window.data());
    // Nothing else happened to it: the report stays as it was until shown again.
    QCOMPARE(window->Rdviewer401->currentPage(), 2);

    window->show();
    QVERIFY(window->isVisible());
    // Showing again reopens the report on the first page.
    QCOMPARE(window->Rdviewer401->currentPage(), 0);
    delete window.data();
}

void TestReportViewer::windowsGoWhenProgramEnds()
{
    QPointer<TfrmTestViewer> shown = openViewer<TfrmTestViewer>(QStringLiteral("/rp [1]"));
    QPointer<TfrmTestViewer> hidden = openViewer<TfrmTestViewer>(QStringLiteral("/rp [1]"));
    // The closed window is only hidden, yet it must still be destroyed when the application quits.
    hidden->close();
    QVERIFY(shown && hidden);

    // quit is queued before exec, so the event loop starts and ends at once. Both windows must be
    // gone afterwards, leaving both QPointers null and no instance.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    qApp->exec();
    QVERIFY(!shown);
    QVERIFY(!hidden);
    QCOMPARE(viewerInstance<TfrmTestViewer>(), nullptr);
}

QTEST_MAIN(TestReportViewer)
#include "tst_reportviewer.moc"
