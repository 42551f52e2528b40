#pragma once
#include "framework/TfrmZZP010.h"

// Golf report layout, A4 portrait: the framework layout plus two more condition lines
// (`qrlCondition1`, `qrlCondition2`), a column header band, a detail band and a summary band.
// A layout class describes its columns with setColumns() (or places labels itself) and may
// override qrbDetailBeforePrint, called before each detail row.
class TfrmHZP000 : public TfrmZZP010
{
    Q_OBJECT
public:
    explicit TfrmHZP000(const QString &name = QStringLiteral("frmHZP000"),
                        QObject *parent = nullptr);

    // One printed column: its heading (a "\n" makes two lines), the bound query column, the
    // relative width, alignment, an optional group heading shared by neighbouring columns, a
    // number format and whether the summary row adds it up.
    struct Column
    {
        Column() = default;
        Column(const QString &heading, const QString &field, qreal width,
               Qt::Alignment alignment = Qt::AlignLeft, const QString &group = QString(),
               const QString &format = QString(), bool sum = false)
            : heading(heading), field(field), width(width), alignment(alignment), group(group)
            , format(format), sum(sum)
        {}

        QString heading;
        QString field;
        qreal width = 10;
        Qt::Alignment alignment = Qt::AlignLeft;
        QString group;
        QString format;
        bool sum = false;
    };

    // Lays out the column header (with a group row when any column has a group), the detail
    // cells (`qdt` + field) and, when any column is summed or a caption is given, a summary row
    // (`qrlSumCaption`, `qrlSum` + field). Widths are scaled to the width between the margins.
    void setColumns(const QList<Column> &columns, const QString &summaryCaption = QString(),
                    qreal rowHeight = 5.5);
    // Left edge and width of a column laid out by setColumns, mm.
    QRectF columnRect(int column) const;

protected:
    TfrmHZP000(const QString &name, QPageLayout::Orientation orientation, QObject *parent);

    // Before each detail row, after its bound cells took the row's values; returning false
    // skips the row. Default: print it.
    virtual bool qrbDetailBeforePrint(ReportBand &detail, const ReportRow &row);

private:
    void buildBands();
    QList<QRectF> m_columnRects;
};
