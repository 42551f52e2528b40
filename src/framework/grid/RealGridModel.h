#pragma once
// The rows of a TRealGrid. Every value is text, as it crosses from the database.
// Rows can arrive in packets from a row source: the first packet at once, the rest through
// fetchMore() (the view asks when it scrolls near the end; the grid also fetches in the
// background on a zero timer).

#include "framework/grid/RealColumn.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QStringList>

#include <functional>

class TRealGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Fills `row` with the next record's values (in source field order); false at the end.
    using RowSource = std::function<bool(QStringList &row)>;
    using CellStyleHook = std::function<void(int row, int col, QColor &bg, QColor &fg)>;

    enum RowState { Unchanged = 0, Changed = 1, Inserted = 2 };
    enum Roles { ValueRole = Qt::UserRole + 1 };

    explicit TRealGridModel(QObject *parent = nullptr);

    // Columns
    void setColumns(const QList<TRealColumn> &columns);
    int addColumn(const TRealColumn &column);
    void setColumn(int col, const TRealColumn &column);
    const TRealColumn &column(int col) const { return m_columns.at(col); }
    TRealColumn &columnRef(int col) { return m_columns[col]; }
    const QList<TRealColumn> &columns() const { return m_columns; }
    int columnIndex(const QString &field) const;   // -1 when there is none

    // Values
    QString value(int row, int col) const;
    bool setValue(int row, int col, const QString &value);   // emits dataChanged
    QString displayText(int row, int col) const;
    const QStringList &rowValues(int row) const;
    bool isRowEmpty(int row) const;

    int appendRow(const QStringList &values = {});
    int insertRowAt(int row, const QStringList &values = {});
    bool removeRowAt(int row);
    void clearRows();

    RowState rowState(int row) const;
    void setRowState(int row, RowState state);
    void resetRowStates();

    QString rowMarker(int row) const;
    void setRowMarker(int row, const QString &text);
    void clearRowMarkers();

    void setCellColor(int row, int col, const QColor &bg, const QColor &fg = {});
    void clearCellColors();
    void setCellStyleHook(CellStyleHook hook);
    void setColors(const TRealColors &colors);
    const TRealColors &colors() const { return m_colors; }

    // Sorting reorders the rows themselves (row colours, markers and states move with them).
    // Numbers compare as numbers, anything else as text.
    void sortRows(int col, Qt::SortOrder order);

    // Packets
    void setSource(const QStringList &fieldNames, RowSource source);
    void setPacketSize(int rows) { m_packet = qMax(1, rows); }
    int packetSize() const { return m_packet; }
    bool hasPendingRows() const { return bool(m_source); }
    void fetchAll();
    void dropSource();   // forgets the rest of a source (rows read so far stay)
    // Where each source field goes: column index or -1.
    const QList<int> &fieldMap() const { return m_fieldMap; }

    void setEditable(bool editable) { m_editable = editable; }
    bool isEditable() const { return m_editable; }

    // QAbstractTableModel
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

signals:
    void packetLoaded(int rowsNow);
    void fetchComplete();

private:
    struct Row
    {
        QStringList values;
        QString marker;
        RowState state = Unchanged;
        QHash<int, QPair<QColor, QColor>> colors;
    };
    Row makeRow(const QStringList &values) const;
    void readPacket();
    void buildFieldMap(const QStringList &fieldNames);

    QList<TRealColumn> m_columns;
    QList<Row> m_rows;
    TRealColors m_colors;
    CellStyleHook m_hook;
    RowSource m_source;
    QList<int> m_fieldMap;
    int m_packet = 100;
    bool m_editable = true;
    bool m_fetching = false;
};
