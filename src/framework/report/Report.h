#pragma once
#include "framework/report/ReportData.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QFont>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QObject>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QStringList>
#include <functional>

class QPainter;
class QPrinter;
class QWidget;

// One printed element of a band. Positions and sizes are millimetres from the band's top-left
// corner (the band's left edge is the page's left margin).
struct ReportLabel
{
    enum Kind { Text, Box, Line, Image };
    // Values the engine fills while printing.
    enum SystemValue { NoValue, PageNumber, PageCount, PrintDateTime };
    enum Frame { NoFrame = 0, FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8,
                 FrameAll = 15 };

    QString name;
    Kind kind = Text;
    QRectF rect;
    QString text;
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int frame = NoFrame;
    qreal frameWidth = 0.2;          // mm
    QColor background;               // invalid: transparent
    QColor color = Qt::black;        // text, line and box-frame colour
    Qt::PenStyle lineStyle = Qt::SolidLine;
    bool wordWrap = false;
    bool canGrow = false;            // a wrapped text taller than the label makes its band taller
    bool shrinkToFit = false;        // a one-line text wider than the label is drawn smaller
    bool visible = true;
    QString field;                   // detail: the bound column; its value is the text
    QString sumField;                // summary: the sum of this column over the printed rows
    QString format;                  // number format for field and sum ("#,##0", "#,###")
    SystemValue system = NoValue;
    QString dateFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    QImage image;
};

struct ReportBand
{
    enum Kind { Title, ColumnHeader, Detail, Summary, PageFooter };

    Kind kind = Detail;
    qreal height = 0;                // mm; a band of height 0 is not printed
    bool enabled = true;
    int frame = ReportLabel::NoFrame;
    qreal frameWidth = 0.2;
    QColor background;
    QList<ReportLabel> labels;

    // Pointers stay valid until a label is added to this band.
    ReportLabel *label(const QString &name);
    const ReportLabel *label(const QString &name) const;
    ReportLabel &add(const ReportLabel &label);
};

// The row the detail band is about to print.
struct ReportRow
{
    const ReportTable *table = nullptr;
    int index = -1;
    QString value(int column) const { return table ? table->value(index, column) : QString(); }
    QString value(const QString &column) const
    {
        return table ? table->value(index, column) : QString();
    }
};

// Called before each detail row prints, after the bound labels took the row's values.
// It may change the band (label texts, colours, frame); returning false skips the row.
using ReportDetailHook = std::function<bool(ReportBand &detail, const ReportRow &row)>;

// A banded page report: title (first page), column header (every page), detail (one band per
// row, as many printed lines as the band holds), summary (after the last row) and page
// footer (every page). Prepared once to lay out the pages, then painted on a printer, in a
// preview window or into a PDF file.
class Report : public QObject
{
    Q_OBJECT
public:
    explicit Report(QObject *parent = nullptr);
    ~Report() override;

    // Paper: a standard size or a custom one in millimetres (width x height, portrait).
    // A custom height of 0 makes roll paper: one page as long as its content.
    void setPageSize(QPageSize::PageSizeId id);
    void setPageSize(const QSizeF &millimetres);
    void setOrientation(QPageLayout::Orientation orientation);
    QPageLayout::Orientation orientation() const { return m_orientation; }
    void setMargins(const QMarginsF &millimetres);
    QMarginsF margins() const { return m_margins; }
    // The paper as printed (orientation applied; a roll's height once prepared), mm.
    QSizeF paperSize() const;
    qreal contentWidth() const;
    bool isRollPaper() const { return m_rollWidth > 0; }
    void setCopies(int copies) { m_copies = qMax(1, copies); }
    int copies() const { return m_copies; }
    void setDocumentName(const QString &name) { m_documentName = name; }
    QString documentName() const { return m_documentName; }
    // The settings section naming this printout's printer and output ("Receipt"); empty: [Report].
    void setOutputSection(const QString &section) { m_outputSection = section; }
    QString outputSection() const { return m_outputSection; }

    ReportBand &band(ReportBand::Kind kind);
    const ReportBand &band(ReportBand::Kind kind) const;
    // A label of any band by name; nullptr when there is none.
    ReportLabel *label(const QString &name);
    const ReportLabel *label(const QString &name) const;
    // Sets a label's text; false when there is no such label.
    bool setText(const QString &name, const QString &text);
    QString text(const QString &name) const;

    void setData(const ReportTable &table);
    // Rows are pulled from the callback when the report is prepared.
    void setRowSource(const QStringList &columns, const ReportRowSource &source);
    const ReportTable &data() const { return m_data; }
    void setDetailHook(const ReportDetailHook &hook) { m_detailHook = hook; }

    // Lays out the pages and returns their number (at least 1). Emits beforePrint first.
    int prepare();
    bool isPrepared() const { return m_prepared; }
    int pageCount() const;
    // Detail rows printed by the last preparation (rows the hook skipped are not counted).
    int printedRows() const { return m_printedRows; }
    // The sums of the summary labels of the last preparation, by column name.
    double sum(const QString &column) const;

    // Paints one page (0-based) with `dotsPerMm` device pixels per millimetre.
    void renderPage(QPainter &painter, int page, qreal dotsPerMm) const;
    // Prints every page (and copy) on the given printer; prepares first when needed.
    bool printTo(QPrinter &printer);
    bool exportPdf(const QString &path);
    // Print: to the printer of the settings, or a PDF file when the settings say so. A PDF file
    // is never overwritten: each printout gets a new name (document name, time, serial).
    bool print();
    // Why the last print, preview or export failed (empty after a success).
    QString lastError() const { return m_lastError; }
    // Preview window; when the settings send output to PDF, writes the PDF file instead.
    bool preview(QWidget *parent = nullptr);
    // The PDF file the last print or preview wrote (PDF output only).
    QString lastOutputFile() const { return m_lastOutputFile; }

Q_SIGNALS:
    void beforePrint();

private:
    // A band laid out on a page; detail bands keep their own copy as they stood for the row.
    struct Placed
    {
        ReportBand::Kind kind = ReportBand::Detail;
        qreal top = 0;
        ReportBand detail;
    };
    struct Page
    {
        QList<Placed> bands;
    };

    QPageLayout pageLayout() const;
    void setUpPrinter(QPrinter &printer) const;
    bool paintAll(QPrinter &printer) const;
    QString nextPdfPath() const;
    qreal bandHeight(const ReportBand &band) const;
    void drawBand(QPainter &painter, const ReportBand &band, qreal top, int page,
                  qreal dotsPerMm) const;
    QString labelText(const ReportLabel &label, int page) const;
    bool shouldPlace(ReportBand::Kind kind) const;

    QPageSize m_pageSize;
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    QMarginsF m_margins{10, 10, 10, 10};
    qreal m_rollWidth = 0;
    qreal m_rollHeight = 0;
    int m_copies = 1;
    QString m_documentName;
    QString m_outputSection;
    QList<ReportBand> m_bands;
    ReportTable m_data;
    ReportRowSource m_rowSource;
    ReportDetailHook m_detailHook;
    QList<Page> m_pages;
    QHash<QString, double> m_sums;
    QDateTime m_printTime;
    bool m_prepared = false;
    int m_printedRows = 0;
    QString m_lastOutputFile;
    QString m_lastError;
};

// The point size at which a one-line text fits a label `widthMm` wide (padding included): the
// font's own size when it fits already, never below 5 pt. Shrink-to-fit labels are drawn so.
qreal fittedPointSize(const QFont &font, const QString &text, qreal widthMm);
