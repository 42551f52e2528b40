/*
 * Lays out and paints a banded report: prepare() pulls the rows, fills the bound detail labels row
 * by row, measures grown bands and splits them into pages of placed bands, then adds up the
 * summary columns. renderPage() and drawBand() turn those placed bands into painter calls, scaling
 * millimetres by the device's dots per millimetre. printTo(), exportPdf(), print() and preview()
 * configure a QPrinter with zero margins and call paintAll(), which renders every page once per
 * copy. Setters that change the paper or the data clear m_prepared, so the next output lays the
 * pages out again.
 */
#include "framework/report/Report.h"

#include "core/Clock.h"
#include "core/Money.h"
#include "framework/report/ReportSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextLayout>
#include <limits>

namespace {
// Millimetres per inch, used to turn a device resolution in dots per inch into dots per
// millimetre.
constexpr qreal kMmPerInch = 25.4;
constexpr qreal kTextPadding = 0.6; // mm between a left/right aligned text and its frame

// Band creation order; the constructor appends bands in this order so that a band's index in
// m_bands equals its Kind value.
const ReportBand::Kind kBandOrder[] = {ReportBand::Title, ReportBand::ColumnHeader,
                                       ReportBand::Detail, ReportBand::Summary,
                                       ReportBand::PageFooter};

// A device to measure wrapped texts in millimetres (1200 dots per inch).
const QImage &measureDevice()
{
    // Built once on first use; 1200 / 25.4 * 1000 rounds to 47244 dots per metre, which is 47.244
    // dots per millimetre when divided by 1000.
    static const QImage image = [] {
        QImage img(1, 1, QImage::Format_Mono);
        const int dpm = qRound(1200 / kMmPerInch * 1000);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return image;
}

// Qt::Alignment values are drawText flags, so the label's alignment is passed through and word
// wrap is added when the label asks for it.
int textFlags(const ReportLabel &label)
{
    int flags = int(label.alignment);
    if (label.wordWrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

// Shrinks the rectangle only horizontally by the padding; at 47.244 dots/mm the 0.6 mm pad is
// about 28.3 dots on each side, and the vertical extent is left as is.
QRectF textRect(const QRectF &rect, qreal dotsPerMm)
{
    const qreal pad = kTextPadding * dotsPerMm;
    return rect.adjusted(pad, 0, -pad, 0);
}

// Height a growing label needs for its text, mm.
qreal neededHeight(const ReportLabel &label)
{
    // Measures on the fixed high-resolution image instead of the output device, so the grown
    // height is the same for preview, printer and PDF.
    const QImage &device = measureDevice();
    const qreal dpm = device.dotsPerMeterX() / 1000.0;
    QFontMetricsF metrics(label.font, &device);
    // The 1e7 dot height leaves the box effectively unbounded so the bounding rectangle reports
    // the full wrapped height; word wrap is forced below even when the label itself does not wrap.
    const QRectF area = textRect(QRectF(0, 0, label.rect.width() * dpm, 1e7), dpm);
    const QRectF used = metrics.boundingRect(area, textFlags(label) | Qt::TextWordWrap,
                                             label.text);
    // Converts dots back to millimetres and adds 0.4 mm so the last line is not clipped at the
    // frame.
    return used.height() / dpm + 0.4;
}

// Draws a text without ever emitting a space glyph. The PDF writer maps each glyph back to the
// first code point the font gives it; the Nanum fonts give the space glyph to control
// characters as well, so spaces would read back as U+0001. Each run between spaces is drawn
// at its own position instead; text extraction sees the gaps as spaces.
void drawTextRuns(QPainter &painter, const QRectF &rect, int flags, const QString &text)
{
    // Text without spaces has no space glyph to avoid, so it is drawn in one call with the normal
    // flags.
    if (!text.contains(QLatin1Char(' '))) {
        painter.drawText(rect, flags, text);
        return;
    }
    const QFontMetricsF metrics(painter.font(), painter.device());
    QStringList lines;
    // Wrapped text is broken into lines by QTextLayout at the rectangle's width, so the line
    // breaks match what drawText would have produced.
    if (flags & Qt::TextWordWrap) {
        for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
            QTextLayout layout(paragraph, painter.font(), painter.device());
            QTextOption option;
            option.setWrapMode(QTextOption::WordWrap);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(rect.width());
                lines << paragraph.mid(line.textStart(), line.textLength());
            }
            layout.endLayout();
            // An empty paragraph is added as an empty line so that a blank line between paragraphs
            // keeps its height in the block.
            if (paragraph.isEmpty())
                lines << QString();
        }
    } else {
        lines = text.split(QLatin1Char('\n'));
    }
    const qreal lineHeight = metrics.lineSpacing();
    // The block is the line count times the line spacing, less the leading after the last line; it
    // positions the block for bottom and vertical-centre alignment.
    const qreal blockHeight = lines.size() * lineHeight - metrics.leading();
    qreal y = rect.top();
    if (flags & Qt::AlignBottom)
        y = rect.bottom() - blockHeight;
    else if (flags & Qt::AlignVCenter)
        y = rect.top() + (rect.height() - blockHeight) / 2;
    for (const QString &raw : std::as_const(lines)) {
        // A wrapped line can keep the space at which it was broken; trimming it keeps right and
        // centre alignment from being shifted by that space.
        const QString line = (flags & Qt::TextWordWrap) ? raw.trimmed() : raw;
        const qreal width = metrics.horizontalAdvance(line);
        qreal x = rect.left();
        if (flags & Qt::AlignRight)
            x = rect.right() - width;
        else if (flags & Qt::AlignHCenter)
            x = rect.left() + (rect.width() - width) / 2;
        const qreal baseline = y + metrics.ascent();
        int start = 0;
        // Walks the line in runs of non-space characters; each run starts at the advance of the
        // text before it, so the gaps keep the font's own space width without a space being drawn.
        while (start < line.size()) {
            while (start < line.size() && line.at(start) == QLatin1Char(' '))
                ++start;
            int end = start;
            while (end < line.size() && line.at(end) != QLatin1Char(' '))
                ++end;
            if (end > start)
                painter.drawText(QPointF(x + metrics.horizontalAdvance(line.left(start)), baseline),
                                 line.mid(start, end - start));
            start = end;
        }
        y += lineHeight;
    }
}

void drawFrame(QPainter &painter, const QRectF &r, int frame, qreal width, const QColor &color,
               qreal dotsPerMm)
{
    if (frame == ReportLabel::NoFrame)
        return;
    QPen pen(color);
    // The pen is at least one device pixel wide, so a thin frame stays visible on a low-resolution
    // device.
    pen.setWidthF(qMax<qreal>(width * dotsPerMm, 1.0));
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Frame is a bit set; each side is drawn separately, so FrameAll (15) draws all four edges and
    // NoFrame draws nothing.
    if (frame & ReportLabel::FrameTop)
        painter.drawLine(r.topLeft(), r.topRight());
    if (frame & ReportLabel::FrameBottom)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
    if (frame & ReportLabel::FrameLeft)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (frame & ReportLabel::FrameRight)
        painter.drawLine(r.topRight(), r.bottomRight());
}
} // namespace

qreal fittedPointSize(const QFont &font, const QString &text, qreal widthMm)
{
    // A font without a point size (pixel-sized, giving -1) is treated as 10 pt.
    const qreal own = font.pointSizeF() > 0 ? font.pointSizeF() : 10.0;
    const QImage &device = measureDevice();
    const qreal dpm = device.dotsPerMeterX() / 1000.0;
    // The label's width in measurement dots, less the padding on both sides that textRect removes
    // when drawing.
    const qreal available = (widthMm - 2 * kTextPadding) * dpm;
    const qreal width = QFontMetricsF(font, &device).horizontalAdvance(text);
    // Text that already fits, and empty text with zero width, keep the font's own size.
    if (width <= available || width <= 0)
        return own;
    // Glyph widths do not scale exactly with the size: step down until it fits.
    qreal size = qMax<qreal>(5.0, own * available / width);
    QFont f(font);
    while (size > 5.0) {
        f.setPointSizeF(size);
        if (QFontMetricsF(f, &device).horizontalAdvance(text) <= available)
            break;
        // Stops at 5 pt; text that is still too wide at 5 pt is returned at 5 pt and overflows.
        size = qMax<qreal>(5.0, size - 0.25);
    }
    return size;
}

// ---------------------------------------------------------------------------------------------

ReportLabel *ReportBand::label(const QString &name)
{
    // The name match ignores case and the first matching label in the band wins.
    for (ReportLabel &l : labels) {
        if (l.name.compare(name, Qt::CaseInsensitive) == 0)
            return &l;
    }
    return nullptr;
}

const ReportLabel *ReportBand::label(const QString &name) const
{
    // The const overload reuses the non-const search; the label is only returned through a const
    // pointer.
    return const_cast<ReportBand *>(this)->label(name);
}

ReportLabel &ReportBand::add(const ReportLabel &label)
{
    labels.append(label);
    // Returns a reference into the list; it stays valid only until the band's label list next
    // grows.
    return labels.last();
}

// ---------------------------------------------------------------------------------------------

Report::Report(QObject *parent)
    : QObject(parent)
    , m_pageSize(QPageSize::A4)
{
    // One band of each kind is created up front, so band() can index m_bands directly without a
    // lookup.
    for (ReportBand::Kind kind : kBandOrder) {
        ReportBand b;
        b.kind = kind;
        m_bands.append(b);
    }
}

Report::~Report() = default;

void Report::setPageSize(QPageSize::PageSizeId id)
{
    m_pageSize = QPageSize(id);
    // A standard size always ends roll paper mode, and every layout change forces a new
    // preparation.
    m_rollWidth = 0;
    m_prepared = false;
}

void Report::setPageSize(const QSizeF &millimetres)
{
    // A height of 0 or less selects roll paper; the square page of the roll width is only a
    // placeholder until prepare() sets the roll's real height.
    if (millimetres.height() <= 0) {
        m_rollWidth = millimetres.width();
        m_pageSize = QPageSize(QSizeF(m_rollWidth, m_rollWidth), QPageSize::Millimeter,
                               QString(), QPageSize::ExactMatch);
    } else {
        m_rollWidth = 0;
        m_pageSize = QPageSize(millimetres, QPageSize::Millimeter, QString(),
                               QPageSize::ExactMatch);
    }
    m_prepared = false;
}

void Report::setOrientation(QPageLayout::Orientation orientation)
{
    m_orientation = orientation;
    m_prepared = false;
}

void Report::setMargins(const QMarginsF &millimetres)
{
    m_margins = millimetres;
    m_prepared = false;
}

QSizeF Report::paperSize() const
{
    // Roll paper ignores the orientation; before preparation its height falls back to its width.
    if (isRollPaper())
        return QSizeF(m_rollWidth, m_rollHeight > 0 ? m_rollHeight : m_rollWidth);
    const QSizeF size = m_pageSize.size(QPageSize::Millimeter);
    // Landscape swaps width and height of the portrait page size.
    return m_orientation == QPageLayout::Landscape ? size.transposed() : size;
}

qreal Report::contentWidth() const
{
    return paperSize().width() - m_margins.left() - m_margins.right();
}

ReportBand &Report::band(ReportBand::Kind kind)
{
    // Relies on the constructor's order, where the index of each band is its Kind value.
    return m_bands[int(kind)];
}

const ReportBand &Report::band(ReportBand::Kind kind) const
{
    return m_bands.at(int(kind));
}

ReportLabel *Report::label(const QString &name)
{
    // Searches the bands in Kind order, so a name used in two bands resolves to the one in the
    // earlier band.
    for (ReportBand &b : m_bands) {
        if (ReportLabel *l = b.label(name))
            return l;
    }
    return nullptr;
}

const ReportLabel *Report::label(const QString &name) const
{
    return const_cast<Report *>(this)->label(name);
}

bool Report::setText(const QString &name, const QString &text)
{
    ReportLabel *l = label(name);
    if (!l)
        return false;
    l->text = text;
    return true;
}

QString Report::text(const QString &name) const
{
    const ReportLabel *l = label(name);
    return l ? l->text : QString();
}

void Report::setData(const ReportTable &table)
{
    m_data = table;
    // A table set directly replaces any pending row source, so prepare() will not pull rows over
    // it.
    m_rowSource = nullptr;
    m_prepared = false;
}

void Report::setRowSource(const QStringList &columns, const ReportRowSource &source)
{
    m_data = ReportTable();
    m_data.columns = columns;
    m_rowSource = source;
    m_prepared = false;
}

int Report::pageCount() const
{
    return m_prepared ? int(m_pages.size()) : 0;
}

double Report::sum(const QString &column) const
{
    // Sums are stored under the upper-cased column name, so the lookup ignores case; a column that
    // no summary label sums gives 0.
    return m_sums.value(column.toUpper(), 0.0);
}

bool Report::shouldPlace(ReportBand::Kind kind) const
{
    const ReportBand &b = band(kind);
    return b.enabled && b.height > 0;
}

qreal Report::bandHeight(const ReportBand &b) const
{
    qreal height = b.height;
    for (const ReportLabel &l : b.labels) {
        // Only visible, growing text labels with some text can make the band taller.
        if (l.kind != ReportLabel::Text || !l.canGrow || !l.visible || l.text.isEmpty())
            continue;
        // The band grows by the largest overflow of its labels: with an 8 mm band and a 6 mm label
        // needing 10.4 mm, extra is 4.4 mm and the band becomes 12.4 mm.
        const qreal extra = neededHeight(l) - l.rect.height();
        if (extra > 0)
            height = qMax(height, b.height + extra);
    }
    return height;
}

int Report::prepare()
{
    // Emitted before anything is laid out, so handlers can still change texts, data or bands for
    // this preparation.
    Q_EMIT beforePrint();

    if (m_rowSource) {
        m_data.rows.clear();
        QStringList row;
        // The source fills the row and returns true while rows remain; the row is cleared each
        // time so one row's values do not carry into the next.
        while (m_rowSource(row)) {
            m_data.rows.append(row);
            row.clear();
        }
        m_rowSource = nullptr; // pulled once; the rows stay for later output
    }

    // Taken once, so every page's print-time label shows the same moment.
    m_printTime = Clock::now();
    m_pages.clear();
    m_sums.clear();
    m_printedRows = 0;

    const bool roll = isRollPaper();
    // Roll paper has no page bottom, so detail rows never force a page break.
    const qreal paperHeight = roll ? std::numeric_limits<qreal>::max() : paperSize().height();
    const qreal footerHeight = shouldPlace(ReportBand::PageFooter)
                                   ? band(ReportBand::PageFooter).height : 0.0;
    // On paged paper the footer's height is reserved above the bottom margin; detail and summary
    // must end above it.
    const qreal limit = roll ? paperHeight : paperHeight - m_margins.bottom() - footerHeight;

    qreal top = m_margins.top();
    bool pageHasDetail = false;
    // Appends a fixed-height band to the current last page at the running top and moves top below
    // it; disabled or zero-height bands are skipped.
    auto placeFixed = [&](ReportBand::Kind kind) {
        if (!shouldPlace(kind))
            return;
        Placed p;
        p.kind = kind;
        p.top = top;
        m_pages.last().bands.append(p);
        top += band(kind).height;
    };
    auto newPage = [&] {
        m_pages.append(Page());
        top = m_margins.top();
        pageHasDetail = false;
        // The title goes only on the first page; the column header repeats at the top of every
        // page.
        if (m_pages.size() == 1)
            placeFixed(ReportBand::Title);
        placeFixed(ReportBand::ColumnHeader);
    };
    newPage();

    // Columns the summary adds up.
    ReportBand &summary = band(ReportBand::Summary);
    QList<QPair<QString, int>> sumColumns;
    for (const ReportLabel &l : std::as_const(summary.labels)) {
        if (!l.sumField.isEmpty())
            sumColumns.append({l.sumField.toUpper(), m_data.columnIndex(l.sumField)});
    }
    // Whole amounts add up exactly; a column with decimals (or a sum beyond qint64) is
    // printed from its double sum.
    QHash<QString, std::optional<qint64>> wholeSums;
    for (const auto &c : std::as_const(sumColumns)) {
        m_sums.insert(c.first, 0.0);
        // Every summed column starts as an exact whole-number sum; the first value with decimals
        // switches the column to its double sum.
        wholeSums.insert(c.first, qint64(0));
    }

    ReportBand &detail = band(ReportBand::Detail);
    if (shouldPlace(ReportBand::Detail)) {
        // Label-to-column pairs are worked out once before the row loop instead of looking up each
        // field for each row.
        QList<QPair<int, int>> bound; // label index -> column index
        for (int i = 0; i < detail.labels.size(); ++i) {
            if (!detail.labels.at(i).field.isEmpty())
                bound.append({i, m_data.columnIndex(detail.labels.at(i).field)});
        }
        for (int r = 0; r < m_data.rowCount(); ++r) {
            for (const auto &b : std::as_const(bound)) {
                ReportLabel &l = detail.labels[b.first];
                const QString value = m_data.value(r, b.second);
                // A label without a format shows the raw value; otherwise a whole amount is
                // formatted exactly, any other number through its double, and a value that is not
                // a number stays as it is.
                if (l.format.isEmpty()) {
                    l.text = value;
                } else if (const std::optional<qint64> amount = parseReportAmount(value)) {
                    l.text = formatReportAmount(*amount, l.format);
                } else {
                    bool ok = false;
                    const double number = parseReportNumber(value, &ok);
                    l.text = ok ? formatReportNumber(number, l.format) : value;
                }
            }
            // The hook runs after the bound labels took the row's values; a row it skips is
            // neither placed, counted nor summed.
            if (m_detailHook && !m_detailHook(detail, ReportRow{&m_data, r}))
                continue;
            const qreal height = bandHeight(detail);
            // A new page starts only when the current page already holds a detail row, so a row
            // taller than the page is still placed on a page of its own instead of breaking pages
            // without end.
            if (top + height > limit && pageHasDetail)
                newPage();
            Placed p;
            p.kind = ReportBand::Detail;
            p.top = top;
            // The placed band keeps a copy of the detail band as it stands for this row, with its
            // grown height, since the live band is overwritten by the next row.
            p.detail = detail;
            p.detail.height = height;
            m_pages.last().bands.append(p);
            top += height;
            pageHasDetail = true;
            ++m_printedRows;
            for (const auto &c : std::as_const(sumColumns)) {
                const QString value = m_data.value(r, c.second);
                if (const std::optional<qint64> amount = parseReportAmount(value)) {
                    m_sums[c.first] += double(*amount);
                    std::optional<qint64> &whole = wholeSums[c.first];
                    // Once a column has left exact mode its optional stays empty, and later whole
                    // amounts only add to the double sum.
                    if (whole)
                        whole = money::add(*whole, *amount);
                } else {
                    bool ok = false;
                    const double number = parseReportNumber(value, &ok);
                    m_sums[c.first] += number;
                    // A value that parses as a number but not as a whole amount ends exact summing
                    // for the column.
                    if (ok)
                        wholeSums[c.first].reset();
                }
            }
        }
    }

    // Summary texts are filled even when the summary band is not placed, so they can still be read
    // through text().
    for (ReportLabel &l : summary.labels) {
        if (l.sumField.isEmpty())
            continue;
        const QString column = l.sumField.toUpper();
        // Sums without their own format are shown with thousands separators.
        const QString format = l.format.isEmpty() ? QStringLiteral("#,##0") : l.format;
        const std::optional<qint64> whole = wholeSums.value(column);
        l.text = whole ? formatReportAmount(*whole, format)
                       : formatReportNumber(m_sums.value(column), format);
    }
    if (shouldPlace(ReportBand::Summary)) {
        // The summary moves to a new page only when the current page holds detail rows or is not
        // the first page; on a first page without rows it stays even if it overflows.
        if (top + summary.height > limit && (pageHasDetail || m_pages.size() > 1))
            newPage();
        placeFixed(ReportBand::Summary);
    }

    if (roll)
        m_rollHeight = top + footerHeight + m_margins.bottom();

    if (shouldPlace(ReportBand::PageFooter)) {
        // Uses paperSize() after the roll height is set, so on a roll the footer follows the
        // content (180 - 10 - 20 = 150 mm in the example above).
        const qreal footerTop = paperSize().height() - m_margins.bottom() - footerHeight;
        for (Page &page : m_pages) {
            Placed p;
            p.kind = ReportBand::PageFooter;
            p.top = footerTop;
            page.bands.append(p);
        }
    }
    m_prepared = true;
    return int(m_pages.size());
}

QString Report::labelText(const ReportLabel &label, int page) const
{
    switch (label.system) {
    case ReportLabel::PageNumber:
        // Pages are counted from 1 in print while page indexes start at 0.
        return QString::number(page + 1);
    case ReportLabel::PageCount:
        return QString::number(m_pages.size());
    case ReportLabel::PrintDateTime:
        return m_printTime.toString(label.dateFormat);
    case ReportLabel::NoValue:
        break;
    }
    return label.text;
}

void Report::drawBand(QPainter &painter, const ReportBand &b, qreal top, int page,
                      qreal dotsPerMm) const
{
    const qreal left = m_margins.left();
    // For a placed detail band this is the grown height from prepare(); for other kinds it is the
    // configured height.
    const qreal bandHeightMm = b.height; // a placed detail band holds its grown height
    const QRectF bandRect(left * dotsPerMm, top * dotsPerMm, contentWidth() * dotsPerMm,
                          bandHeightMm * dotsPerMm);
    if (b.background.isValid())
        painter.fillRect(bandRect, b.background);
    // How far a placed band exceeds the configured band of its kind: 12.4 mm placed against 8 mm
    // configured gives 4.4 mm, which each growing label is stretched by.
    const qreal grown = bandHeightMm - band(b.kind).height;

    for (const ReportLabel &l : b.labels) {
        if (!l.visible)
            continue;
        QRectF r((left + l.rect.x()) * dotsPerMm, (top + l.rect.y()) * dotsPerMm,
                 l.rect.width() * dotsPerMm, l.rect.height() * dotsPerMm);
        if (l.canGrow && grown > 0)
            r.setHeight(r.height() + grown * dotsPerMm);
        switch (l.kind) {
        case ReportLabel::Box: {
            // A box without its own background is filled with its colour; its frame is also drawn
            // in its colour.
            painter.fillRect(r, l.background.isValid() ? l.background : l.color);
            drawFrame(painter, r, l.frame, l.frameWidth, l.color, dotsPerMm);
            break;
        }
        case ReportLabel::Line: {
            QPen pen(l.color);
            pen.setWidthF(qMax<qreal>(l.frameWidth * dotsPerMm, 1.0));
            pen.setStyle(l.lineStyle);
            painter.setPen(pen);
            // A line runs through the middle of its rectangle along its longer side, horizontal
            // when width and height are equal.
            if (r.width() >= r.height())
                painter.drawLine(QPointF(r.left(), r.center().y()),
                                 QPointF(r.right(), r.center().y()));
            else
                painter.drawLine(QPointF(r.center().x(), r.top()),
                                 QPointF(r.center().x(), r.bottom()));
            break;
        }
        case ReportLabel::Image: {
            if (!l.image.isNull()) {
                // The image is scaled to fit the rectangle with its aspect ratio kept and centred
                // in it.
                QSizeF size = QSizeF(l.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                QRectF target(QPointF(), size);
                target.moveCenter(r.center());
                painter.drawImage(target, l.image);
            }
            drawFrame(painter, r, l.frame, l.frameWidth, Qt::black, dotsPerMm);
            break;
        }
        case ReportLabel::Text: {
            if (l.background.isValid())
                painter.fillRect(r, l.background);
            const QString text = labelText(l, page);
            if (!text.isEmpty()) {
                QFont font = l.font;
                // Shrinking applies only to single-line, non-wrapped text and measures against the
                // label's configured width.
                if (l.shrinkToFit && !l.wordWrap && !text.contains(QLatin1Char('\n')))
                    font.setPointSizeF(fittedPointSize(l.font, text, l.rect.width()));
                painter.setFont(font);
                painter.setPen(l.color);
                drawTextRuns(painter, textRect(r, dotsPerMm), textFlags(l), text);
            }
            drawFrame(painter, r, l.frame, l.frameWidth, Qt::black, dotsPerMm);
            break;
        }
        }
    }
    // The band frame is drawn last, on top of the band's labels.
    drawFrame(painter, bandRect, b.frame, b.frameWidth, Qt::black, dotsPerMm);
}

void Report::renderPage(QPainter &painter, int page, qreal dotsPerMm) const
{
    // A page index outside the prepared pages draws nothing.
    if (page < 0 || page >= m_pages.size())
        return;
    for (const Placed &p : m_pages.at(page).bands) {
        // Detail bands are drawn from their per-row copies; other kinds use the live band, so
        // their changes after preparation still show.
        const ReportBand &b = p.kind == ReportBand::Detail ? p.detail : band(p.kind);
        drawBand(painter, b, p.top, page, dotsPerMm);
    }
}

QPageLayout Report::pageLayout() const
{
    if (isRollPaper()) {
        const QPageSize size(paperSize(), QPageSize::Millimeter, QString(),
                             QPageSize::ExactMatch);
        // Roll paper gets an exact custom page of its prepared size, always in portrait.
        return QPageLayout(size, QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
    }
    return QPageLayout(m_pageSize, m_orientation, QMarginsF(), QPageLayout::Millimeter);
}

void Report::setUpPrinter(QPrinter &printer) const
{
    // Full page with zero margins puts the painter's origin at the paper edge, because drawBand
    // places every band with the report's own margins.
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout());
    printer.setPageMargins(QMarginsF(), QPageLayout::Millimeter);
    if (!m_documentName.isEmpty())
        printer.setDocName(m_documentName);
}

bool Report::paintAll(QPrinter &printer) const
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Device dots per millimetre: a 1200 dpi printer gives about 47.24.
    const qreal dotsPerMm = printer.resolution() / kMmPerInch;
    // A printer that makes the copies itself gets each page once.
    const int copies = printer.supportsMultipleCopies() ? 1 : m_copies;
    bool first = true;
    for (int c = 0; c < copies; ++c) {
        for (int page = 0; page < m_pages.size(); ++page) {
            // A new page is started between pages, never before the first; if it fails, painting
            // ends and false is returned.
            if (!first && !printer.newPage()) {
                painter.end();
                return false;
            }
            first = false;
            renderPage(painter, page, dotsPerMm);
        }
    }
    return painter.end();
}

bool Report::printTo(QPrinter &printer)
{
    // Prepares only when needed, so an already prepared layout is printed without emitting
    // beforePrint again.
    if (!m_prepared)
        prepare();
    setUpPrinter(printer);
    // The copy count is passed to a printer that makes copies itself, matching paintAll painting
    // each page only once for such a printer.
    if (printer.supportsMultipleCopies())
        printer.setCopyCount(m_copies);
    return paintAll(printer);
}

bool Report::exportPdf(const QString &path)
{
    m_lastError.clear();
    if (path.isEmpty()) {
        m_lastError = tr("PDF 파일 이름이 없습니다.");
        return false;
    }
    // The target folder is created first, including missing parents, so a new output folder does
    // not make the export fail.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        m_lastError = tr("폴더를 만들 수 없습니다: %1").arg(QFileInfo(path).absolutePath());
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setCreator(QCoreApplication::applicationName());
    if (!printTo(printer)) {
        m_lastError = tr("PDF 파일을 쓸 수 없습니다: %1").arg(path);
        return false;
    }
    // The path is recorded only after the file was written.
    m_lastOutputFile = path;
    return true;
}

QString Report::nextPdfPath() const
{
    // The serial is shared by every report and increases on each attempt, so two names made within
    // the same millisecond still differ.
    static int serial = 0;
    const QString base = m_documentName.isEmpty() ? QStringLiteral("report") : m_documentName;
    const QString folder = ReportSettings::pdfFolder(m_outputSection);
    QString path;
    do {
        // The name is the base, the time to the millisecond and the serial padded to four digits
        // (7 becomes 0007); it is rebuilt until no file of that name exists.
        path = folder + QLatin1Char('/') + base + QLatin1Char('_')
               + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"))
               + QLatin1Char('_') + QString::number(++serial).rightJustified(4, QLatin1Char('0'))
               + QStringLiteral(".pdf");
    } while (QFileInfo::exists(path));
    return path;
}

bool Report::print()
{
    m_lastError.clear();
    if (ReportSettings::pdfOutput(m_outputSection))
        return exportPdf(nextPdfPath());
    QPrinter printer(QPrinter::HighResolution);
    const QString name = ReportSettings::printerName(m_outputSection);
    if (!name.isEmpty())
        printer.setPrinterName(name);
    // A name that matches no printer leaves an invalid printer, and a printer set to a non-native
    // output format is turned down too; the message then names the missing printer or says there
    // is none.
    if (!printer.isValid() || printer.outputFormat() != QPrinter::NativeFormat) {
        m_lastError = name.isEmpty()
                          ? tr("사용할 수 있는 프린터가 없습니다.")
                          : tr("프린터 \"%1\"을(를) 찾을 수 없습니다.").arg(name);
        return false;
    }
    if (!printTo(printer)) {
        m_lastError = tr("프린터로 보내지 못했습니다.");
        return false;
    }
    return true;
}

bool Report::preview(QWidget *parent)
{
    m_lastError.clear();
    if (ReportSettings::pdfOutput(m_outputSection))
        return exportPdf(nextPdfPath());
    // Preparation happens before the dialog opens, so every repaint of the preview uses the same
    // layout.
    if (!m_prepared)
        prepare();
    QPrinter printer(QPrinter::HighResolution);
    const QString name = ReportSettings::printerName(m_outputSection);
    if (!name.isEmpty())
        printer.setPrinterName(name);
    setUpPrinter(printer);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(m_documentName);
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter *target) { paintAll(*target); });
    dialog.exec();
    // Returns true whatever the user does in the dialog; only the PDF route can report failure.
    return true;
}
