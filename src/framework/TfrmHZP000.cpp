/*
 * Builds a report layout on the framework's report. The constructor adds two empty condition
 * labels to the title band and routes each detail row through a virtual check. setColumns() turns
 * a list of column descriptions into heading, detail and summary labels, scaled to the width
 * between the margins. Each call to setColumns() empties the header, detail and summary bands
 * first, then records each column's rectangle for columnRect().
 */
#include "framework/TfrmHZP000.h"

#include "framework/report/ReportFont.h"

namespace {
// The font family that mappedFont receives for every label built here.
const QString kFontName = QStringLiteral("굴림");
// Light grey background for the heading and group cells.
const QColor kHeadingShade(220, 220, 220);
} // namespace

// Portrait, by delegating to the protected constructor.
TfrmHZP000::TfrmHZP000(const QString &name, QObject *parent)
    : TfrmHZP000(name, QPageLayout::Portrait, parent)
{
}

TfrmHZP000::TfrmHZP000(const QString &name, QPageLayout::Orientation orientation,
                       QObject *parent)
    : TfrmZZP010(name, orientation, parent)
{
    buildBands();
    // The report calls this hook while printing, after construction has finished, so the virtual
    // call reaches a derived layout's override.
    qrpReport->setDetailHook([this](ReportBand &detail, const ReportRow &row) {
        return qrbDetailBeforePrint(detail, row);
    });
}

bool TfrmHZP000::qrbDetailBeforePrint(ReportBand &, const ReportRow &)
{
    // Every row prints unless an override says otherwise.
    return true;
}

void TfrmHZP000::buildBands()
{
    ReportBand &title = qrpReport->band(ReportBand::Title);
    const qreal width = contentWidth();
    const QFont font = mappedFont(kFontName, 10);
    // Each condition line is 5 high, at 21.5 and at 27. The second ends at 32, inside the 33-high
    // title band set below.
    addLabel(ReportBand::Title, QStringLiteral("qrlCondition1"), QRectF(0, 21.5, width, 5),
             QString(), font);
    addLabel(ReportBand::Title, QStringLiteral("qrlCondition2"), QRectF(0, 27, width, 5),
             QString(), font);
    title.height = 33;
    // Until the layout adds its cells the other bands stay empty but printable.
    qrpReport->band(ReportBand::ColumnHeader).height = 0;
    qrpReport->band(ReportBand::Detail).height = 5.5;
    qrpReport->band(ReportBand::Summary).height = 0;
}

QRectF TfrmHZP000::columnRect(int column) const
{
    // QList::value gives an empty QRectF for an index outside the last layout, and for any index
    // before setColumns has run.
    return m_columnRects.value(column);
}

void TfrmHZP000::setColumns(const QList<Column> &columns, const QString &summaryCaption,
                            qreal rowHeight)
{
    ReportBand &header = qrpReport->band(ReportBand::ColumnHeader);
    ReportBand &detail = qrpReport->band(ReportBand::Detail);
    ReportBand &summary = qrpReport->band(ReportBand::Summary);
    // Clearing first makes a second call replace the earlier layout instead of adding to it.
    header.labels.clear();
    detail.labels.clear();
    summary.labels.clear();
    m_columnRects.clear();

    qreal total = 0;
    bool grouped = false;
    // A caption on its own is enough to produce a summary row, even when no column is summed.
    bool summed = !summaryCaption.isEmpty();
    for (const Column &c : columns) {
        total += c.width;
        grouped = grouped || !c.group.isEmpty();
        summed = summed || c.sum;
    }
    // With no columns, or a total width of zero or less, the bands keep their emptied labels and
    // their previous heights.
    if (total <= 0)
        return;
    // Example: contentWidth 190 and widths 10, 20, 10 give a total of 40 and a scale of 4.75, so
    // the columns are 47.5, 95 and 47.5 wide.
    const qreal scale = contentWidth() / total;
    const qreal headRow = rowHeight;
    // A grouped header is two rows: the group row above the heading row. Otherwise the header is
    // at least 8.4 high so that a two-line heading fits; with the default row height of 5.5 it is
    // 8.4.
    const qreal headHeight = grouped ? 2 * headRow : qMax<qreal>(headRow, 2 * 4.2);
    const QFont headFont = mappedFont(kFontName, 9, true);
    const QFont cellFont = mappedFont(kFontName, 9);

    // Every cell is vertically centred and framed on all sides by a 0.15 line.
    auto cell = [](const QString &name, const QRectF &rect, const QString &text,
                   const QFont &font, Qt::Alignment alignment) {
        ReportLabel l;
        l.name = name;
        l.rect = rect;
        l.text = text;
        l.font = font;
        l.alignment = alignment | Qt::AlignVCenter;
        l.frame = ReportLabel::FrameAll;
        l.frameWidth = 0.15;
        return l;
    };

    qreal x = 0;
    for (int i = 0; i < columns.size(); ++i) {
        const Column &c = columns.at(i);
        const qreal w = c.width * scale;
        // Recorded with y = 0 and the detail row height, for columnRect().
        m_columnRects.append(QRectF(x, 0, w, rowHeight));
        // Heading: under its group's row, or across the whole header.
        const QRectF headRect = c.group.isEmpty() ? QRectF(x, 0, w, headHeight)
                                                  : QRectF(x, headRow, w, headRow);
        ReportLabel head = cell(QStringLiteral("qrlHead%1").arg(i), headRect, c.heading,
                                headFont, Qt::AlignHCenter);
        head.background = kHeadingShade;
        head.wordWrap = true;
        header.add(head);
        // Group heading over the run of neighbouring columns sharing it.
        if (!c.group.isEmpty() && (i == 0 || columns.at(i - 1).group != c.group)) {
            qreal gw = 0;
            // Example: A (47.5) and B (95) share group "G", so one group cell 142.5 wide starts at
            // A's x.
            for (int j = i; j < columns.size() && columns.at(j).group == c.group; ++j)
                gw += columns.at(j).width * scale;
            ReportLabel group = cell(QStringLiteral("qrlGroup%1").arg(i),
                                     QRectF(x, 0, gw, headRow), c.group, headFont,
                                     Qt::AlignHCenter);
            group.background = kHeadingShade;
            header.add(group);
        }
        // The name uses the field, or the column index when there is no field.
        ReportLabel data = cell(QStringLiteral("qdt") + (c.field.isEmpty()
                                                             ? QString::number(i) : c.field),
                                QRectF(x, 0, w, rowHeight), QString(), cellFont, c.alignment);
        data.field = c.field;
        data.format = c.format;
        data.shrinkToFit = true; // a long value is drawn smaller rather than cut off
        detail.add(data);
        // When there is a summary row, every column gets a summary cell, so the summary has one
        // cell per column. Only summed columns get a sumField.
        if (summed) {
            ReportLabel s = cell(QStringLiteral("qrlSum") + (c.field.isEmpty()
                                                                 ? QString::number(i) : c.field),
                                 QRectF(x, 0, w, rowHeight), QString(), headFont,
                                 c.alignment);
            if (c.sum) {
                s.sumField = c.field;
                // Summed columns without a format of their own use "#,##0".
                s.format = c.format.isEmpty() ? QStringLiteral("#,##0") : c.format;
            }
            summary.add(s);
        }
        x += w;
    }
    header.height = headHeight;
    detail.height = rowHeight;
    if (summed) {
        summary.height = rowHeight;
        if (!summaryCaption.isEmpty() && !summary.labels.isEmpty()) {
            // The caption takes the leading columns up to the first summed one.
            int span = 0;
            // Example: columns name, date, amount (summed) and fee (summed) give span 2, so the
            // caption covers the name and date widths. With no summed column the caption spans
            // every column; qMax keeps the span at least 1.
            while (span < columns.size() && !columns.at(span).sum)
                ++span;
            span = qMax(1, span);
            // Removes the summary cells of the spanned columns, which sit at the front because
            // each column added exactly one.
            summary.labels.erase(summary.labels.begin(), summary.labels.begin() + span);
            qreal w = 0;
            for (int j = 0; j < span; ++j)
                w += columns.at(j).width * scale;
            ReportLabel caption = cell(QStringLiteral("qrlSumCaption"), QRectF(0, 0, w, rowHeight),
                                       summaryCaption, headFont, Qt::AlignHCenter);
            summary.labels.prepend(caption);
        }
        // The caption and all sum cells get a lighter grey than the headings.
        for (ReportLabel &l : summary.labels)
            l.background = QColor(240, 240, 240);
    }
}
