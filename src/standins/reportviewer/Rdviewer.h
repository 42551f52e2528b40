#pragma once
#include <QImage>
#include <QString>
#include <QWidget>
#include <memory>

class QLabel;
class QScrollArea;
class QToolButton;
class Report;

// Our replacement for the report-viewer control the report windows embed (class TRdviewer40,
// one per window as `Rdviewer401`). The original downloads a report definition from the report
// server and runs it; here the report file name picks a renderer registered in ViewerRegistry,
// which builds the report locally from the parameter text's values.
//
// Above the page: first / previous / next / last page (`btnFirst`, `btnPrev`, `btnNext`,
// `btnLast`), the page label `lblPage` ("2 / 3"), zoom out / in (`btnZoomOut`, `btnZoomIn`)
// with the zoom in use in `lblZoom`, "인쇄" (`btnPrint`) and "PDF 저장" (`btnSave`).
// The page is drawn as white paper in a scroll area (`scrPage`, page widget `pageView`); when
// nothing could be drawn the label `lblMessage` says why instead.
class TRdviewer40 : public QWidget
{
    Q_OBJECT
    // Zoom in per cent of the paper's size at 96 dpi (10 to 400), used while AutoAdjust is 0.
    Q_PROPERTY(int ZoomRatio READ ZoomRatio WRITE setZoomRatio)
    // 0 = ZoomRatio, 1 = the whole page in the window, 2 = the page width in the window.
    // Other values count as 0. The fitted modes keep fitting when the window is resized.
    Q_PROPERTY(int AutoAdjust READ AutoAdjust WRITE setAutoAdjust)

public:
    enum Adjust { AdjustNone = 0, AdjustPage = 1, AdjustWidth = 2 };
    static constexpr int kMinZoom = 10;
    static constexpr int kMaxZoom = 400;

    explicit TRdviewer40(QWidget *parent = nullptr);
    ~TRdviewer40() override;

    int ZoomRatio() const { return m_zoom; }
    void setZoomRatio(int percent);
    int AutoAdjust() const { return m_adjust; }
    void setAutoAdjust(int mode);
    // The zoom the page is drawn at, per cent: ZoomRatio, or what the fitting chose.
    int effectiveZoom() const;

    // Opens a report: the renderer registered for the address's file name gets the values of
    // the parameter text ("/rp [20240603] [101]"); the report is prepared and page 1 shown.
    // False when no renderer is registered for the file or the renderer fails; the viewer then
    // shows the address, the parameter text and the reason. Any earlier report is dropped.
    bool FileOpen(const QString &address, const QString &paramText);

    QString address() const { return m_address; }
    QString paramText() const { return m_paramText; }
    // The report shown; nullptr when none.
    Report *report() const { return m_report.get(); }
    int pageCount() const;
    // 0-based; 0 when there is no report.
    int currentPage() const { return m_page; }
    // Out-of-range pages are clamped to the first or the last.
    void setCurrentPage(int page);
    // The text shown instead of a report; empty while a report is shown.
    QString message() const { return m_message; }

    // The current page as drawn on the screen (white paper at the zoom in use); null when
    // there is no report.
    QImage pageImage() const;

    // "인쇄": prints through the report settings' printer (or PDF output); on failure says
    // "인쇄하지 못했습니다." and returns false.
    bool printReport();
    // Writes every page into a PDF file; false when there is no report or the file cannot be
    // written. "PDF 저장" asks for the path and then calls this.
    bool exportPdf(const QString &path);

Q_SIGNALS:
    void currentPageChanged(int page);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QToolButton *addButton(const QString &name, const QString &text, int icon);
    void showMessage(const QString &reason);
    void relayout();
    void updateControls();
    void zoomStep(int direction);
    void savePdf();
    qreal fittedDpi() const;

    std::unique_ptr<Report> m_report;
    QString m_address;
    QString m_paramText;
    QString m_message;
    int m_zoom = 100;
    int m_adjust = AdjustNone;
    int m_page = 0;
    qreal m_dpi = 96;            // logical dots per inch of the page on the screen

    QToolButton *m_first = nullptr;
    QToolButton *m_prev = nullptr;
    QToolButton *m_next = nullptr;
    QToolButton *m_last = nullptr;
    QToolButton *m_zoomOut = nullptr;
    QToolButton *m_zoomIn = nullptr;
    QToolButton *m_print = nullptr;
    QToolButton *m_save = nullptr;
    QLabel *m_pageLabel = nullptr;
    QLabel *m_zoomLabel = nullptr;
    QLabel *m_messageLabel = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_pageView = nullptr;

    // The last drawn page, kept while page, scale and report stay.
    mutable QImage m_image;
    mutable int m_imagePage = -1;
    mutable qreal m_imageDpi = 0;
    mutable qreal m_imageRatio = 0;
};
