#pragma once
// The hidden change list of the grid-input bases: the rows edited since the last load, each
// entry a copy of a list row with its state ("1" changed, "2" new, "3" deleted) and, in the
// editable-grid bases, the RowID of the grid row it stands for.

#include <QList>
#include <QString>
#include <QStringList>

struct TChangeEntry
{
    QStringList values;   // one per column
    QString state;        // "1", "2", "3"
    int rowId = 0;        // editable-grid bases: the grid row's RowID
};

class TChangeList
{
public:
    QStringList columns;          // titles
    QList<TChangeEntry> entries;

    int count() const { return int(entries.size()); }
    bool isEmpty() const { return entries.isEmpty(); }
    void clear() { entries.clear(); }
    int columnIndex(const QString &title) const
    {
        for (int i = 0; i < columns.size(); ++i) {
            if (columns.at(i).compare(title, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }
    QString value(int entry, const QString &column) const
    {
        const int c = columnIndex(column);
        return c >= 0 ? entries.at(entry).values.value(c) : QString();
    }
    int indexOfRowId(int rowId) const
    {
        for (int i = 0; i < entries.size(); ++i) {
            if (entries.at(i).rowId == rowId)
                return i;
        }
        return -1;
    }
};
