/*
 * Shows a rendered report one page at a time, with page navigation, zoom, printing and PDF export.
 * FileOpen looks up a renderer by the file name of the address and runs it with the parsed
 * parameters, then keeps the resulting Report. If that fails, it puts a message in place of the
 * page area naming the address, the parameters and the reason. relayout turns the zoom or fit mode
 * into m_dpi and sizes PageView, and PageView paints whatever pageImage returns. pageImage renders
 * the current page at m_dpi times the device pixel ratio and reuses that image until the page, dpi
 * or ratio changes. updateControls keeps the buttons and labels in step with m_report and m_page.
 */
#include "standins/reportviewer/Rdviewer.h"

#include "shell/MessageBoxes.h"
#include "standins/reportviewer/ViewerParams.h"
#include "standins/reportviewer/ViewerRegistry.h"
#include "framework/report/Report.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

namespace {
constexpr qreal kMmPerInch = 25.4;
constexpr qreal kScreenDpi = 96;
constexpr int kPaperMargin = 12; // screen pixels of grey around the paper
// The steps must stay in ascending order, because zoomStep searches them in order.
const int kZoomSteps[] = {10, 25, 50, 75, 90, 100, 125, 150, 200, 300, 400};

const QString kNoDefinition = QStringLiteral("이 보고서의 정의를 사용할 수 없습니다.");
const QString kRendererFailed = QStringLiteral("보고서를 만들지 못했습니다.");

// 100% is 96 dpi; for example, 150% gives 144 dpi.
qreal dpiForZoom(int percent)
{
    return kScreenDpi * percent / 100.0;
}

// The paper on the scroll area's grey: the viewer's current page image with a thin border.
class PageView : public QWidget
{
public:
    explicit PageView(const TRdviewer40 *viewer)
        : m_viewer(viewer)
    {
        setObjectName(QStringLiteral("pageView"));
    }

protected:
    // Draws the image at the margin offset, at its device-independent size. On a display with
    // ratio 2, an image with twice the pixels therefore fills the same area that relayout sized.
    // The border is drawn one pixel outside the paper.
    void paintEvent(QPaintEvent *) override
    {
        const QImage image = m_viewer->pageImage();
        if (image.isNull())
            return;
        QPainter painter(this);
        const QRectF paper(QPointF(kPaperMargin, kPaperMargin), image.deviceIndependentSize());
        painter.drawImage(paper.topLeft(), image);
        painter.setPen(QColor(128, 128, 128));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(paper.adjusted(-1, -1, 0, 0));
    }

private:
    const TRdviewer40 *m_viewer;
};
} // namespace

TRdviewer40::TRdviewer40(QWidget *parent)
    : QWidget(parent)
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("toolBar"));
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 2, 4, 2);
    barLayout->setSpacing(2);

    m_first = addButton(QStringLiteral("btnFirst"), QStringLiteral("처음"),
                        QStyle::SP_MediaSkipBackward);
    m_prev = addButton(QStringLiteral("btnPrev"), QStringLiteral("이전"), QStyle::SP_ArrowLeft);
    m_pageLabel = new QLabel(bar);
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));
    m_pageLabel->setAlignment(Qt::AlignCenter);
    m_pageLabel->setMinimumWidth(70);
    m_next = addButton(QStringLiteral("btnNext"), QStringLiteral("다음"), QStyle::SP_ArrowRight);
    m_last = addButton(QStringLiteral("btnLast"), QStringLiteral("끝"),
                       QStyle::SP_MediaSkipForward);
    // Passing -1 as the icon gives a text-only button.
    m_zoomOut = addButton(QStringLiteral("btnZoomOut"), QStringLiteral("축소"), -1);
    m_zoomLabel = new QLabel(bar);
    m_zoomLabel->setObjectName(QStringLiteral("lblZoom"));
    m_zoomLabel->setAlignment(Qt::AlignCenter);
    m_zoomLabel->setMinimumWidth(50);
    m_zoomIn = addButton(QStringLiteral("btnZoomIn"), QStringLiteral("확대"), -1);
    m_print = addButton(QStringLiteral("btnPrint"), QStringLiteral("인쇄"), -1);
    m_save = addButton(QStringLiteral("btnSave"), QStringLiteral("PDF 저장"),
                       QStyle::SP_DialogSaveButton);

    barLayout->addWidget(m_first);
    barLayout->addWidget(m_prev);
    barLayout->addWidget(m_pageLabel);
    barLayout->addWidget(m_next);
    barLayout->addWidget(m_last);
    barLayout->addSpacing(16);
    barLayout->addWidget(m_zoomOut);
    barLayout->addWidget(m_zoomLabel);
    barLayout->addWidget(m_zoomIn);
    barLayout->addSpacing(16);
    barLayout->addWidget(m_print);
    barLayout->addWidget(m_save);
    barLayout->addStretch(1);
    // A narrow window cuts the tool bar off at the right instead of refusing to get narrower.
    bar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrPage"));
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setWidgetResizable(false);
    m_pageView = new PageView(this);
    m_scroll->setWidget(m_pageView);
    // Viewport resizes reach eventFilter, which refits the page in the fit modes.
    m_scroll->viewport()->installEventFilter(this);

    m_messageLabel = new QLabel(this);
    m_messageLabel->setObjectName(QStringLiteral("lblMessage"));
    m_messageLabel->setTextFormat(Qt::PlainText);
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_messageLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_messageLabel->setMargin(16);
    m_messageLabel->setAutoFillBackground(true);
    m_messageLabel->setBackgroundRole(QPalette::Base);
    m_messageLabel->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_scroll, 1);
    // The scroll area and the message label share the space; only one of them is shown at a time.
    layout->addWidget(m_messageLabel, 1);

    connect(m_first, &QToolButton::clicked, this, [this] { setCurrentPage(0); });
    // Prev, next and last pass pages that may be out of range; setCurrentPage bounds them.
    connect(m_prev, &QToolButton::clicked, this, [this] { setCurrentPage(m_page - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { setCurrentPage(m_page + 1); });
    connect(m_last, &QToolButton::clicked, this, [this] { setCurrentPage(pageCount() - 1); });
    connect(m_zoomOut, &QToolButton::clicked, this, [this] { zoomStep(-1); });
    connect(m_zoomIn, &QToolButton::clicked, this, [this] { zoomStep(+1); });
    connect(m_print, &QToolButton::clicked, this, [this] { printReport(); });
    connect(m_save, &QToolButton::clicked, this, [this] { savePdf(); });

    // With no report yet, this sizes the page view to 0x0 and shows the stored zoom.
    relayout();
    updateControls();
}

TRdviewer40::~TRdviewer40() = default;

QToolButton *TRdviewer40::addButton(const QString &name, const QString &text, int icon)
{
    auto *button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(text);
    button->setAutoRaise(true);
    if (icon >= 0) {
        button->setIcon(style()->standardIcon(QStyle::StandardPixmap(icon)));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    } else {
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    return button;
}

// Clamps to the zoom limits. The fit mode is left as it is, so while a fit mode is on, the new
// zoom has no effect on the page until the mode is turned off.
void TRdviewer40::setZoomRatio(int percent)
{
    percent = qBound(kMinZoom, percent, kMaxZoom);
    if (percent == m_zoom)
        return;
    m_zoom = percent;
    relayout();
}

void TRdviewer40::setAutoAdjust(int mode)
{
    // Any unknown mode value is treated as AdjustNone.
    if (mode != AdjustPage && mode != AdjustWidth)
        mode = AdjustNone;
    if (mode == m_adjust)
        return;
    m_adjust = mode;
    relayout();
}

// With a report the zoom comes from m_dpi, so a fitted page reports its real scale; for example,
// 120 dpi gives 125%. Without a report it is the stored zoom.
int TRdviewer40::effectiveZoom() const
{
    if (!m_report)
        return m_zoom;
    return qRound(m_dpi * 100.0 / kScreenDpi);
}

int TRdviewer40::pageCount() const
{
    return m_report ? m_report->pageCount() : 0;
}

// The previous report and the cached image are dropped first, so a failed open leaves no old pages
// on screen. Any exception from the renderer counts as a failure. A std::exception supplies the
// text shown, while other exceptions get the generic message. A report without a document name
// takes the viewer's title, and it is prepared before it is kept. On success the view starts at
// page 0, scrolled to the top left.
bool TRdviewer40::FileOpen(const QString &address, const QString &paramText)
{
    m_address = address;
    m_paramText = paramText;
    m_report.reset();
    m_page = 0;
    m_imagePage = -1;
    m_image = QImage();

    const QString fileName = viewerFileName(address);
    const ViewerRenderer renderer = viewerRenderer(fileName);
    if (!renderer) {
        showMessage(kNoDefinition);
        return false;
    }

    QString error;
    std::unique_ptr<Report> report;
    try {
        report = renderer(parseViewerParams(paramText), &error);
    } catch (const std::exception &e) {
        report.reset();
        error = QString::fromLocal8Bit(e.what());
    } catch (...) {
        report.reset();
    }
    if (!report) {
        showMessage(error.trimmed().isEmpty() ? kRendererFailed : error);
        return false;
    }

    if (report->documentName().isEmpty())
        report->setDocumentName(viewerReportTitle(fileName));
    if (!report->isPrepared())
        report->prepare();
    m_report = std::move(report);

    m_message.clear();
    m_messageLabel->clear();
    m_messageLabel->hide();
    m_scroll->show();
    relayout();
    m_scroll->horizontalScrollBar()->setValue(0);
    m_scroll->verticalScrollBar()->setValue(0);
    updateControls();
    Q_EMIT currentPageChanged(m_page);
    return true;
}

// Hides the page area. relayout then sees no report, and updateControls disables every button.
void TRdviewer40::showMessage(const QString &reason)
{
    m_message = QStringLiteral("보고서: ") + m_address + QLatin1Char('\n')
                + QStringLiteral("매개변수: ") + m_paramText + QStringLiteral("\n\n") + reason;
    m_messageLabel->setText(m_message);
    m_scroll->hide();
    m_messageLabel->show();
    relayout();
    updateControls();
}

void TRdviewer40::setCurrentPage(int page)
{
    if (!m_report)
        return;
    // Example: with 5 pages, page 7 becomes 4 and -1 becomes 0. Repainting is enough, because the
    // page size comes from the report's single paper size and pageImage's cache is tied to the
    // page number.
    page = qBound(0, page, pageCount() - 1);
    if (page == m_page)
        return;
    m_page = page;
    m_pageView->update();
    m_scroll->verticalScrollBar()->setValue(0);
    updateControls();
    Q_EMIT currentPageChanged(m_page);
}

// The paper size is in millimetres, and the room is the viewport minus the margins. Example: a
// viewport 820 px wide leaves 796 px, and A4's 210 mm gives 796 × 25.4 / 210 ≈ 96.3 dpi. Page mode
// takes the smaller of the width fit and the height fit. The result is clamped to the dpi of the
// minimum and maximum zoom. This is only called while a report is open.
qreal TRdviewer40::fittedDpi() const
{
    const QSizeF paper = m_report->paperSize();
    const QSize room = m_scroll->viewport()->size() - QSize(2 * kPaperMargin, 2 * kPaperMargin);
    qreal dpi = room.width() * kMmPerInch / paper.width();
    if (m_adjust == AdjustPage)
        dpi = qMin(dpi, room.height() * kMmPerInch / paper.height());
    return qBound(dpiForZoom(kMinZoom), dpi, dpiForZoom(kMaxZoom));
}

void TRdviewer40::relayout()
{
    // Fitting the width keeps the vertical scroll bar, fitting the page needs none: the room
    // for the page must not change with the page's own size.
    switch (m_adjust) {
    case AdjustWidth:
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        break;
    case AdjustPage:
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        break;
    default:
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        break;
    }

    if (!m_report) {
        m_pageView->setFixedSize(0, 0);
        m_zoomLabel->setText(QString::number(m_zoom) + QLatin1Char('%'));
        return;
    }
    // The fit modes recompute the dpi from the current viewport each time.
    m_dpi = m_adjust == AdjustNone ? dpiForZoom(m_zoom) : fittedDpi();
    const QSizeF paper = m_report->paperSize();
    // The small addition keeps a product that lands a hair under a whole number from losing a
    // pixel when truncated. For example, A4 at 96 dpi gives 793.7, so 793 px wide.
    const QSize pixels(int(paper.width() * m_dpi / kMmPerInch + 0.001),
                       int(paper.height() * m_dpi / kMmPerInch + 0.001));
    m_pageView->setFixedSize(pixels + QSize(2 * kPaperMargin, 2 * kPaperMargin));
    m_pageView->update();
    m_zoomLabel->setText(QString::number(effectiveZoom()) + QLatin1Char('%'));
}

// Example: 3 pages on page 0 shows "1 / 3", with first and previous disabled and next and last
// enabled.
void TRdviewer40::updateControls()
{
    const int count = pageCount();
    const bool shown = m_report != nullptr;
    m_pageLabel->setText(shown ? QStringLiteral("%1 / %2").arg(m_page + 1).arg(count)
                               : QStringLiteral("0 / 0"));
    m_first->setEnabled(shown && m_page > 0);
    m_prev->setEnabled(shown && m_page > 0);
    m_next->setEnabled(shown && m_page < count - 1);
    m_last->setEnabled(shown && m_page < count - 1);
    m_zoomOut->setEnabled(shown);
    m_zoomIn->setEnabled(shown);
    m_print->setEnabled(shown);
    m_save->setEnabled(shown);
}

// Zooming in takes the first step above the current zoom; zooming out keeps the last step below
// it, since the steps ascend. Example: fitted at 117%, in gives 125 and out gives 100. At 400,
// zooming in stays at 400. Fit mode is switched off so the chosen zoom takes effect.
void TRdviewer40::zoomStep(int direction)
{
    // From the zoom in use, so zooming out of a fitted page starts where the page is.
    const int current = effectiveZoom();
    int target = current;
    if (direction > 0) {
        for (int step : kZoomSteps) {
            if (step > current) {
                target = step;
                break;
            }
        }
    } else {
        for (int step : kZoomSteps) {
            if (step < current)
                target = step;
        }
    }
    m_zoom = qBound(kMinZoom, target, kMaxZoom);
    m_adjust = AdjustNone;
    relayout();
}

// Returns the cached image when it matches. Otherwise it renders at m_dpi times the device pixel
// ratio; for example, 96 dpi at ratio 1.5 gives 144 physical dpi.
QImage TRdviewer40::pageImage() const
{
    if (!m_report)
        return {};
    const qreal ratio = devicePixelRatioF();
    if (!m_image.isNull() && m_imagePage == m_page && qFuzzyCompare(m_imageDpi, m_dpi)
        && qFuzzyCompare(m_imageRatio, ratio))
        return m_image;

    const QSizeF paper = m_report->paperSize();
    const qreal dpi = m_dpi * ratio;
    const QSize pixels(int(paper.width() * dpi / kMmPerInch + 0.001),
                       int(paper.height() * dpi / kMmPerInch + 0.001));
    QImage image(pixels, QImage::Format_RGB32);
    // Fonts are sized in points against the image's resolution, which is a whole number of
    // dots per inch; the page is drawn at that resolution and scaled by the small rest.
    const int base = qMax(1, int(dpi));
    image.setDotsPerMeterX(qRound(base / kMmPerInch * 1000));
    image.setDotsPerMeterY(qRound(base / kMmPerInch * 1000));
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        // Example: dpi 150.5 gives base 150 and a scale of about 1.0033. The report receives
        // pixels per millimetre at the base resolution.
        painter.scale(dpi / base, dpi / base);
        m_report->renderPage(painter, m_page, base / kMmPerInch);
    }
    // The ratio set here makes PageView paint the image at its logical size.
    image.setDevicePixelRatio(ratio);

    m_image = image;
    m_imagePage = m_page;
    m_imageDpi = m_dpi;
    m_imageRatio = ratio;
    return m_image;
}

bool TRdviewer40::printReport()
{
    if (!m_report)
        return false;
    // A failed print shows an error and returns false.
    if (!m_report->print()) {
        ShowError(QStringLiteral("인쇄하지 못했습니다."));
        return false;
    }
    return true;
}

bool TRdviewer40::exportPdf(const QString &path)
{
    // A blank path is refused without calling the report.
    if (!m_report || path.trimmed().isEmpty())
        return false;
    return m_report->exportPdf(path);
}

void TRdviewer40::savePdf()
{
    if (!m_report)
        return;
    // The dialog starts in the documents folder, or the home folder when there is none, with the
    // document name as the file name.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    const QString suggested = QDir(folder).filePath(m_report->documentName()
                                                    + QStringLiteral(".pdf"));
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("PDF 저장"), suggested,
                                                QStringLiteral("PDF 파일 (*.pdf)"));
    // A cancelled dialog returns an empty path, and nothing is saved.
    if (path.isEmpty())
        return;
    // A name without a suffix gets ".pdf" added.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    if (!exportPdf(path))
        ShowError(QStringLiteral("PDF 파일을 저장하지 못했습니다."));
}

// Only viewport resizes trigger a relayout, and only in a fit mode with a report open. Every event
// is still passed on to the base filter.
bool TRdviewer40::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize
        && m_adjust != AdjustNone && m_report)
        relayout();
    return QWidget::eventFilter(watched, event);
}
