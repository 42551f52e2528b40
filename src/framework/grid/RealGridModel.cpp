/*
 * Holds grid rows as lists of text values, one per column, and serves them to Qt views through the
 * table-model interface. Column definitions decide how each value is shown (pick list, check box,
 * number format or edit mask), how it is edited and which colours it gets. Rows come either from
 * appendRow/insertRowAt or from a row source read in packets: setSource resets the model, maps
 * source fields to columns and reads the first packet, then fetchMore and fetchAll call readPacket
 * until the source reports its end and is dropped. Sorting rebuilds the row list and remaps
 * persistent indexes so they follow their rows.
 */
#include "framework/grid/RealGridModel.h"

#include "framework/controls/MaskEdit.h"
#include "framework/controls/NumberFormat.h"

#include <QCollator>

#include <algorithm>

// Preset with a blue selection and title and a pale blue cell background; fields not set here keep
// the defaults of a default-constructed TRealColors.
TRealColors TRealColors::golf()
{
    TRealColors c;
    c.selection = QColor(136, 136, 255);
    c.selectionText = QColor(Qt::white);
    c.title = QColor(102, 102, 255);
    c.titleText = QColor(Qt::white);
    c.cell = QColor(204, 204, 255);
    return c;
}

// Preset that paints cells, titles and selection in one light grey with black selection text, so
// selecting a cell does not change its background colour.
TRealColors TRealColors::buttonFace()
{
    const QColor face(0xf0, 0xf0, 0xf0);
    TRealColors c;
    c.cell = face;
    c.title = face;
    c.selection = face;
    c.selectionText = QColor(Qt::black);
    return c;
}

TRealGridModel::TRealGridModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

// Replaces every column in one reset; existing rows keep their leading values and are padded with
// empty strings or cut to the new width. Per-cell colours are dropped because they are keyed by
// column index.
void TRealGridModel::setColumns(const QList<TRealColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    for (Row &row : m_rows) {
        row.values.resize(m_columns.size());
        row.colors.clear();
    }
    endResetModel();
}

int TRealGridModel::addColumn(const TRealColumn &column)
{
    const int col = int(m_columns.size());
    // The new column goes last, so each existing row gets one empty value appended to keep its
    // value count equal to the column count.
    beginInsertColumns({}, col, col);
    m_columns.append(column);
    for (Row &row : m_rows)
        row.values.append(QString());
    endInsertColumns();
    return col;
}

// A new definition can change title, display text and colours, so both the header section and
// every cell of the column are announced as changed; an out-of-range col is ignored.
void TRealGridModel::setColumn(int col, const TRealColumn &column)
{
    if (col < 0 || col >= m_columns.size())
        return;
    m_columns[col] = column;
    emit headerDataChanged(Qt::Horizontal, col, col);
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, col), index(int(m_rows.size()) - 1, col));
}

// Linear, case-insensitive search by field name; when names repeat, the first matching column
// wins.
int TRealGridModel::columnIndex(const QString &field) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).fieldName.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TRealGridModel::value(int row, int col) const
{
    if (row < 0 || row >= m_rows.size() || col < 0 || col >= m_columns.size())
        return {};
    // values.value(col) gives an empty string instead of failing if a row holds fewer values than
    // there are columns.
    return m_rows.at(row).values.value(col);
}

bool TRealGridModel::setValue(int row, int col, const QString &value)
{
    if (row < 0 || row >= m_rows.size() || col < 0 || col >= m_columns.size())
        return false;
    QString &cell = m_rows[row].values[col];
    // Writing the same text returns true without emitting, so callers see success and views are
    // not repainted for nothing.
    if (cell == value)
        return true;
    cell = value;
    const QModelIndex i = index(row, col);
    emit dataChanged(i, i);
    return true;
}

// Pick lists map the stored value to its label by position (pickValues[i] is shown as
// pickDisplay[i]); check columns show no text because the delegate paints a box; text columns use
// the number format first, then the edit mask, then the raw value.
QString TRealGridModel::displayText(int row, int col) const
{
    if (col < 0 || col >= m_columns.size())
        return {};
    const TRealColumn &c = m_columns.at(col);
    const QString v = value(row, col);
    switch (c.kind) {
    case TRealColumn::PickList: {
        const int i = c.pickValues.indexOf(v);
        if (i >= 0)
            return c.pickDisplay.value(i);
        return v;
    }
    case TRealColumn::Check:
        return {};
    case TRealColumn::Text:
        break;
    }
    if (!c.displayFormat.isEmpty())
        return FormatNumberText(v, c.displayFormat);
    // Empty values are returned as empty instead of being passed to the mask formatter.
    if (!c.editMask.isEmpty() && !v.isEmpty())
        return TMaskEdit::formatWithMask(c.editMask, v);
    return v;
}

const QStringList &TRealGridModel::rowValues(int row) const
{
    // The function-local static gives out-of-range rows a reference that stays valid after return.
    static const QStringList none;
    if (row < 0 || row >= m_rows.size())
        return none;
    return m_rows.at(row).values;
}

bool TRealGridModel::isRowEmpty(int row) const
{
    const QStringList &values = rowValues(row);
    // An out-of-range row yields the empty list, which all_of counts as empty.
    return std::all_of(values.begin(), values.end(), [](const QString &v) { return v.isEmpty(); });
}

TRealGridModel::Row TRealGridModel::makeRow(const QStringList &values) const
{
    Row r;
    r.values = values;
    // Values beyond the column count are dropped and missing ones padded with empty strings.
    r.values.resize(m_columns.size());
    return r;
}

int TRealGridModel::appendRow(const QStringList &values)
{
    return insertRowAt(int(m_rows.size()), values);
}

int TRealGridModel::insertRowAt(int row, const QStringList &values)
{
    // Positions are clamped, so -1 inserts at the top and anything past the end appends; the
    // clamped position is returned.
    row = qBound(0, row, int(m_rows.size()));
    beginInsertRows({}, row, row);
    m_rows.insert(row, makeRow(values));
    endInsertRows();
    return row;
}

bool TRealGridModel::removeRowAt(int row)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    return true;
}

void TRealGridModel::clearRows()
{
    beginResetModel();
    m_rows.clear();
    // Clearing also drops any pending source and its field map, so canFetchMore turns false and no
    // later packet lands in the emptied grid.
    m_source = nullptr;
    m_fieldMap.clear();
    endResetModel();
}

TRealGridModel::RowState TRealGridModel::rowState(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return Unchanged;
    return m_rows.at(row).state;
}

void TRealGridModel::setRowState(int row, RowState state)
{
    // Only stores the state; no signal is emitted, and neither data() nor headerData() reads it.
    if (row >= 0 && row < m_rows.size())
        m_rows[row].state = state;
}

void TRealGridModel::resetRowStates()
{
    for (Row &r : m_rows)
        r.state = Unchanged;
}

QString TRealGridModel::rowMarker(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    return m_rows.at(row).marker;
}

void TRealGridModel::setRowMarker(int row, const QString &text)
{
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows[row].marker = text;
    // Markers are shown as vertical header text, so the header is told to repaint, not the cells.
    emit headerDataChanged(Qt::Vertical, row, row);
}

void TRealGridModel::clearRowMarkers()
{
    for (Row &r : m_rows)
        r.marker.clear();
    if (!m_rows.isEmpty())
        emit headerDataChanged(Qt::Vertical, 0, int(m_rows.size()) - 1);
}

void TRealGridModel::setCellColor(int row, int col, const QColor &bg, const QColor &fg)
{
    if (row < 0 || row >= m_rows.size() || col < 0 || col >= m_columns.size())
        return;
    // An invalid colour in the pair leaves that part at the column default; when both are invalid
    // the override is removed altogether.
    if (bg.isValid() || fg.isValid())
        m_rows[row].colors.insert(col, qMakePair(bg, fg));
    else
        m_rows[row].colors.remove(col);
    const QModelIndex i = index(row, col);
    emit dataChanged(i, i, {Qt::BackgroundRole, Qt::ForegroundRole});
}

void TRealGridModel::clearCellColors()
{
    for (Row &r : m_rows)
        r.colors.clear();
    // The guard keeps index() from being built with -1 on an empty grid.
    if (!m_rows.isEmpty() && !m_columns.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, int(m_columns.size()) - 1),
                         {Qt::BackgroundRole, Qt::ForegroundRole});
}

void TRealGridModel::setCellStyleHook(CellStyleHook hook)
{
    // The hook adjusts the colours computed in data(), so every cell is announced for the two
    // colour roles only.
    m_hook = std::move(hook);
    if (!m_rows.isEmpty() && !m_columns.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, int(m_columns.size()) - 1),
                         {Qt::BackgroundRole, Qt::ForegroundRole});
}

void TRealGridModel::setColors(const TRealColors &colors)
{
    m_colors = colors;
    if (!m_rows.isEmpty() && !m_columns.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, int(m_columns.size()) - 1),
                         {Qt::BackgroundRole, Qt::ForegroundRole});
}

// Sorts through an index permutation, and stable_sort keeps equal keys in their current order. Two
// whole numbers compare as 64-bit integers, two other parseable numbers as doubles, and anything
// else by locale collation. For example "9" against "10" compares 9 < 10, while "9" against "abc"
// falls to the collator.
void TRealGridModel::sortRows(int col, Qt::SortOrder order)
{
    if (col < 0 || col >= m_columns.size())
        return;
    QCollator collator;
    // With numeric mode off, text such as "a10" collates before "a9"; only values the number
    // parsers accept compare by magnitude.
    collator.setNumericMode(false);
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes are captured before reordering so they can be moved to their rows' new
    // positions.
    const QModelIndexList before = persistentIndexList();
    QList<int> order0(m_rows.size());
    for (int i = 0; i < order0.size(); ++i)
        order0[i] = i;
    auto key = [&](int r) { return m_rows.at(r).values.value(col); };
    std::stable_sort(order0.begin(), order0.end(), [&](int a, int b) {
        const QString x = key(a);
        const QString y = key(b);
        int cmp;
        const std::optional<qint64> wx = ParseWholeText(x);
        const std::optional<qint64> wy = ParseWholeText(y);
        if (wx && wy) {
            // Whole amounts compare exactly, also beyond a double's 53 bits.
            cmp = *wx < *wy ? -1 : (*wx > *wy ? 1 : 0);
        } else {
            bool okX = false;
            bool okY = false;
            const double nx = ParseNumberText(x, &okX);
            const double ny = ParseNumberText(y, &okY);
            if (okX && okY)
                cmp = nx < ny ? -1 : (nx > ny ? 1 : 0);
            else
                cmp = collator.compare(x, y);
        }
        // Descending tests cmp > 0 instead of negating the ascending result, which keeps a strict
        // ordering so equal keys stay in place.
        return order == Qt::AscendingOrder ? cmp < 0 : cmp > 0;
    });
    QList<Row> sorted;
    sorted.reserve(m_rows.size());
    QList<int> newPos(m_rows.size());
    for (int i = 0; i < order0.size(); ++i) {
        sorted.append(m_rows.at(order0.at(i)));
        // newPos maps old row to new row; for example order0 = [2,0,1] gives newPos[2]=0,
        // newPos[0]=1, newPos[1]=2.
        newPos[order0.at(i)] = i;
    }
    m_rows = sorted;
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &i : before)
        after.append(index(newPos.value(i.row(), i.row()), i.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Source field i goes to column m_fieldMap[i], or nowhere when it is -1. Names match columns
// case-insensitively; if no name matches any column, fields map by position instead, so three
// fields onto two columns give [0, 1, -1].
void TRealGridModel::buildFieldMap(const QStringList &fieldNames)
{
    m_fieldMap.clear();
    bool anyName = false;
    for (const QString &f : fieldNames) {
        const int c = columnIndex(f);
        m_fieldMap.append(c);
        anyName = anyName || c >= 0;
    }
    if (!anyName) {
        for (int i = 0; i < m_fieldMap.size(); ++i)
            m_fieldMap[i] = i < m_columns.size() ? i : -1;
    }
}

void TRealGridModel::setSource(const QStringList &fieldNames, RowSource source)
{
    // The reset empties the grid before the source is installed, and the first packet is read
    // after endResetModel so its rows arrive as a normal insert.
    beginResetModel();
    m_rows.clear();
    m_source = std::move(source);
    buildFieldMap(fieldNames);
    endResetModel();
    readPacket();
}

// Pulls up to m_packet records, scatters each into a full-width row through the field map, and
// appends them in one insert. m_fetching stops a nested call, for example from a slot on the
// insert signals, from reading the source again. At the end the source is dropped, so
// hasPendingRows and canFetchMore turn false, and fetchComplete follows packetLoaded.
void TRealGridModel::readPacket()
{
    if (!m_source || m_fetching)
        return;
    m_fetching = true;
    QList<Row> packet;
    packet.reserve(m_packet);
    QStringList in;
    bool ended = false;
    const int width = int(m_columns.size());
    while (packet.size() < m_packet) {
        in.clear();
        bool more = false;
        try {
            more = m_source(in);
        } catch (...) {
            // When the source throws, it is dropped and the guard cleared before rethrowing; rows
            // already read into this packet are discarded.
            m_source = nullptr;
            m_fetching = false;
            throw;
        }
        if (!more) {
            ended = true;
            break;
        }
        Row r;
        r.values.resize(width);
        // Fields past the end of the field map or mapped to -1 are skipped; columns that no field
        // maps to stay empty.
        for (int f = 0; f < in.size() && f < m_fieldMap.size(); ++f) {
            const int c = m_fieldMap.at(f);
            if (c >= 0)
                r.values[c] = in.at(f);
        }
        packet.append(std::move(r));
    }
    // The source is dropped before the insert, so views already see canFetchMore as false when the
    // last rows appear.
    if (ended)
        m_source = nullptr;
    if (!packet.isEmpty()) {
        const int first = int(m_rows.size());
        beginInsertRows({}, first, first + int(packet.size()) - 1);
        m_rows.append(packet);
        endInsertRows();
    }
    m_fetching = false;
    // Emitted even when the final packet is empty, carrying the total row count.
    emit packetLoaded(int(m_rows.size()));
    if (ended)
        emit fetchComplete();
}

void TRealGridModel::fetchAll()
{
    // Each pass reads one packet; the loop stops once readPacket drops the source at its end.
    while (m_source)
        readPacket();
}

void TRealGridModel::dropSource()
{
    m_source = nullptr;
}

int TRealGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TRealGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

// Colours resolve in layers: read-only columns use the palette's read-only colour, others the
// column's own colour or the palette cell colour; a per-cell override then replaces each valid
// part, and the style hook has the last word.
QVariant TRealGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_columns.size())
        return {};
    const int row = index.row();
    const int col = index.column();
    const TRealColumn &c = m_columns.at(col);
    switch (role) {
    case Qt::DisplayRole:
        return displayText(row, col);
    case Qt::EditRole:
    case ValueRole:
        return value(row, col);
    case Qt::CheckStateRole:
        if (c.kind == TRealColumn::Check)
            return value(row, col) == c.checkedValue ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        return int(c.alignment);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
        QColor bg = c.readOnly ? m_colors.readOnlyCell
                               : (c.color.isValid() ? c.color : m_colors.cell);
        QColor fg = c.fontColor.isValid() ? c.fontColor : m_colors.text;
        const auto it = m_rows.at(row).colors.constFind(col);
        if (it != m_rows.at(row).colors.constEnd()) {
            if (it->first.isValid())
                bg = it->first;
            if (it->second.isValid())
                fg = it->second;
        }
        if (m_hook)
            m_hook(row, col, bg, fg);
        return role == Qt::BackgroundRole ? QVariant(bg) : QVariant(fg);
    }
    default:
        return {};
    }
}

bool TRealGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    const TRealColumn &c = m_columns.at(index.column());
    if (role == Qt::CheckStateRole && c.kind == TRealColumn::Check) {
        // Toggling stores the column's checked or unchecked text, so the cell keeps holding the
        // column's own values instead of a Qt check state.
        const bool on = value.toInt() == Qt::Checked;
        return setValue(index.row(), index.column(), on ? c.checkedValue : c.uncheckedValue);
    }
    if (role == Qt::EditRole || role == ValueRole) {
        QString text = value.toString();
        // Text is cut to maxLength here as well as in the line editor, so every setData path
        // respects the limit.
        if (c.maxLength > 0)
            text = text.left(c.maxLength);
        return setValue(index.row(), index.column(), text);
    }
    return false;
}

Qt::ItemFlags TRealGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const TRealColumn &c = m_columns.at(index.column());
    // Editing needs both the grid-wide switch and a writable column; check columns become
    // checkable instead of editable so no text editor opens.
    if (m_editable && !c.readOnly) {
        if (c.kind == TRealColumn::Check)
            f |= Qt::ItemIsUserCheckable;
        else
            f |= Qt::ItemIsEditable;
    }
    return f;
}

QVariant TRealGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Horizontal headers show column titles; vertical headers show row markers, which are empty
    // until set.
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= m_columns.size())
            return {};
        if (role == Qt::DisplayRole)
            return m_columns.at(section).title;
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return {};
    }
    if (role == Qt::DisplayRole)
        return rowMarker(section);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

bool TRealGridModel::canFetchMore(const QModelIndex &parent) const
{
    // More rows exist exactly while a source is installed; readPacket drops it at the end.
    return !parent.isValid() && bool(m_source);
}

void TRealGridModel::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid())
        readPacket();
}
