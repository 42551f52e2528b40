/*
 * Supplies the grid's column header, footer bar and cell delegate, each reading columns and
 * colours back from the owning TRealGrid. The header stacks group captions above each column title
 * and merges neighbouring columns that share a group path into one caption. The footer paints each
 * visible column's footer text in the column's own horizontal alignment. The delegate chooses an
 * editor from the column kind, moves values between editor and model as stored text, and paints
 * and toggles check columns itself.
 */
#include "framework/grid/RealGridParts.h"

#include "framework/grid/RealGrid.h"
#include "framework/controls/MaskEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

// --- TRealHeader

TRealHeader::TRealHeader(TRealGrid *grid)
    : QHeaderView(Qt::Horizontal, grid), m_grid(grid)
{
    // Sections report clicks; highlighting is off because paintSection draws every section in
    // title colours without the style's section states.
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
}

void TRealHeader::setRowHeight(int height)
{
    // Each heading level is one row of this height; the 8-pixel floor keeps every level tall
    // enough to draw.
    m_rowHeight = qMax(8, height);
    updateGeometry();
    viewport()->update();
}

QSize TRealHeader::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    // Height is one row per heading level; with 20-pixel rows and 3 levels the header is 60 pixels
    // high.
    s.setHeight(m_rowHeight * m_grid->headingLevels());
    return s;
}

// Finds the visual run of columns sharing this column's group path up to level, walking outward
// until a visible column with a different path. Groups [A,B] and [A,C] share level 0 but not level
// 1; a column with fewer than level+1 groups never joins a run.
void TRealHeader::spanOf(int logical, int level, int *firstVisual, int *lastVisual) const
{
    const QStringList path = m_grid->column(logical).groups.mid(0, level + 1);
    auto same = [&](int other) {
        const QStringList g = m_grid->column(other).groups;
        return g.size() > level && g.mid(0, level + 1) == path;
    };
    const int v = visualIndex(logical);
    int first = v;
    int last = v;
    // Hidden sections between two members do not break the run.
    for (int i = v - 1; i >= 0; --i) {
        const int other = logicalIndex(i);
        if (isSectionHidden(other))
            continue;
        if (!same(other))
            break;
        first = i;
    }
    for (int i = v + 1; i < count(); ++i) {
        const int other = logicalIndex(i);
        if (isSectionHidden(other))
            continue;
        if (!same(other))
            break;
        last = i;
    }
    *firstVisual = first;
    *lastVisual = last;
}

void TRealHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid() || logicalIndex < 0 || logicalIndex >= m_grid->columnCount())
        return;
    const TRealColors &colors = m_grid->colors();
    const TRealColumn &column = m_grid->column(logicalIndex);
    const int levels = m_grid->headingLevels();
    const QColor line = colors.title.darker(150);
    auto drawCell = [&](const QRect &r, const QString &text) {
        painter->fillRect(r, colors.title);
        painter->setPen(line);
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->setPen(colors.titleText);
        painter->drawText(r.adjusted(2, 0, -2, 0), Qt::AlignCenter | Qt::TextSingleLine, text);
    };
    // A column shows at most levels-1 group captions and its title fills the remaining height, so
    // a column with fewer groups gets a taller title cell.
    const int groupsHere = qMin(int(column.groups.size()), levels - 1);
    for (int level = 0; level < groupsHere; ++level) {
        int first = 0;
        int last = 0;
        spanOf(logicalIndex, level, &first, &last);
        // Every member of a run redraws the same merged caption over the whole span, from the
        // first member's left edge to the last member's right edge, so the text stays centred
        // across the group.
        const int x0 = sectionViewportPosition(this->logicalIndex(first));
        const int lastLogical = this->logicalIndex(last);
        const int x1 = sectionViewportPosition(lastLogical) + sectionSize(lastLogical);
        drawCell(QRect(x0, rect.top() + level * m_rowHeight, x1 - x0, m_rowHeight),
                 column.groups.at(level));
    }
    const QRect titleRect(rect.left(), rect.top() + groupsHere * m_rowHeight, rect.width(),
                          rect.height() - groupsHere * m_rowHeight);
    drawCell(titleRect, column.title);
    // The sort arrow is drawn by hand as a small triangle 8 pixels from the title's right edge,
    // pointing up for ascending and down for descending.
    if (isSortIndicatorShown() && sortIndicatorSection() == logicalIndex) {
        const int s = 4;
        const QPoint c(titleRect.right() - 8, titleRect.center().y());
        QPolygon tri;
        if (sortIndicatorOrder() == Qt::AscendingOrder)
            tri << QPoint(c.x() - s, c.y() + s / 2) << QPoint(c.x() + s, c.y() + s / 2)
                << QPoint(c.x(), c.y() - s / 2);
        else
            tri << QPoint(c.x() - s, c.y() - s / 2) << QPoint(c.x() + s, c.y() - s / 2)
                << QPoint(c.x(), c.y() + s / 2);
        painter->setBrush(colors.titleText);
        painter->setPen(Qt::NoPen);
        painter->drawPolygon(tri);
    }
}

// --- TRealFooterBar

TRealFooterBar::TRealFooterBar(TRealGrid *grid)
    : QWidget(grid), m_grid(grid)
{
    // paintEvent fills the whole bar, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TRealFooterBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const TRealColors &colors = m_grid->colors();
    p.fillRect(rect(), colors.footer);
    // Column positions are viewport coordinates; offset, the gap between the viewport's and this
    // bar's left edges, shifts them into the bar.
    const int offset = m_grid->viewport()->geometry().left() - geometry().left();
    const QColor line = colors.footer.darker(140);
    for (int col : m_grid->visibleColumns()) {
        const int x = m_grid->columnViewportPosition(col) + offset;
        const int w = m_grid->horizontalHeader()->sectionSize(col);
        const QRect r(x, 0, w, height());
        // Columns lying wholly outside the bar are skipped, divider included.
        if (r.right() < 0 || r.left() > width())
            continue;
        p.setPen(line);
        p.drawLine(r.topRight(), r.bottomRight());
        const QString text = m_grid->footerText(col);
        if (text.isEmpty())
            continue;
        p.setPen(colors.footerText);
        // Only the column's horizontal alignment is kept; footer text is always centred
        // vertically.
        const Qt::Alignment h = m_grid->column(col).alignment & Qt::AlignHorizontal_Mask;
        p.drawText(r.adjusted(3, 0, -3, 0), h | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
    p.setPen(line);
    p.drawLine(rect().topLeft(), rect().topRight());
}

// --- TRealDelegate

TRealDelegate::TRealDelegate(TRealGrid *grid)
    : QStyledItemDelegate(grid), m_grid(grid)
{
}

// Pick lists get a combo of display labels in pickValues order; check columns get no editor
// because clicks toggle them; masked columns get a mask edit; others take the default editor,
// limited to maxLength and aligned like the cell.
QWidget *TRealDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    const TRealColumn &c = m_grid->column(index.column());
    if (c.kind == TRealColumn::PickList) {
        auto *combo = new QComboBox(parent);
        combo->addItems(c.pickDisplay);
        combo->setFrame(false);
        return combo;
    }
    if (c.kind == TRealColumn::Check)
        return nullptr;
    if (!c.editMask.isEmpty()) {
        auto *edit = new TMaskEdit(c.editMask, parent);
        edit->setFrame(false);
        return edit;
    }
    QWidget *w = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        if (c.maxLength > 0)
            edit->setMaxLength(c.maxLength);
        edit->setAlignment(c.alignment);
    }
    return w;
}

void TRealDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const TRealColumn &c = m_grid->column(index.column());
    const QString value = index.data(Qt::EditRole).toString();
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // A stored value not in pickValues gives index -1, which leaves the combo with nothing
        // selected.
        combo->setCurrentIndex(c.pickValues.indexOf(value));
        return;
    }
    if (auto *mask = qobject_cast<TMaskEdit *>(editor)) {
        mask->setText(value);
        return;
    }
    if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        edit->setText(value);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void TRealDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                 const QModelIndex &index) const
{
    const TRealColumn &c = m_grid->column(index.column());
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        const int i = combo->currentIndex();
        // With nothing selected an empty value is written; otherwise the stored value at the
        // chosen label's position.
        model->setData(index, i >= 0 ? c.pickValues.value(i) : QString(), Qt::EditRole);
        return;
    }
    if (auto *mask = qobject_cast<TMaskEdit *>(editor)) {
        model->setData(index, mask->text(), Qt::EditRole);
        return;
    }
    if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        model->setData(index, edit->text(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void TRealDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const
{
    const TRealColumn &c = m_grid->column(index.column());
    if (c.kind != TRealColumn::Check) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // A check box centred in its cell.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // Selected cells use the palette highlight; others use the model's background, which already
    // includes cell overrides and the style hook.
    const bool selected = opt.state & QStyle::State_Selected;
    const QColor bg = selected ? opt.palette.color(QPalette::Highlight)
                               : index.data(Qt::BackgroundRole).value<QColor>();
    painter->fillRect(opt.rect, bg);
    QStyleOptionButton box;
    const QStyle *style = m_grid->style();
    // Only the indicator's size is taken from the style; the box is then centred in the cell.
    const QRect ind = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, m_grid);
    box.rect = QRect(opt.rect.center().x() - ind.width() / 2, opt.rect.center().y() - ind.height() / 2,
                     ind.width(), ind.height());
    box.state = QStyle::State_Enabled;
    box.state |= index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On
                                                                         : QStyle::State_Off;
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, m_grid);
}

bool TRealDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const TRealColumn &c = m_grid->column(index.column());
    if (c.kind != TRealColumn::Check)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    // When the model marks the cell as not checkable, the delegate consumes nothing, so the click
    // has no effect.
    if (!(index.flags() & Qt::ItemIsUserCheckable))
        return false;
    // A click anywhere in the cell toggles it; Space is handled by the grid.
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        // Only a left-button release inside the cell toggles, by flipping the current check state
        // through setData.
        if (me->button() != Qt::LeftButton || !option.rect.contains(me->position().toPoint()))
            return false;
        const bool on = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        model->setData(index, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        return true;
    }
    // Double clicks are reported as handled so the view does not act on them.
    if (event->type() == QEvent::MouseButtonDblClick)
        return true;
    return false;
}
