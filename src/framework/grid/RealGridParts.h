#pragma once
// Inner parts of TRealGrid: the grouped heading, the footer row and the cell delegate.

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QWidget>

class TRealGrid;

// Headings of one to three rows. Upper rows come from the columns' groups; neighbouring
// visible columns with the same group path share one cell.
class TRealHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit TRealHeader(TRealGrid *grid);
    void setRowHeight(int height);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    // The run of visible neighbours (visual indexes) sharing the column's groups down to level.
    void spanOf(int logicalIndex, int level, int *firstVisual, int *lastVisual) const;

    TRealGrid *m_grid;
    int m_rowHeight = 21;
};

class TRealFooterBar : public QWidget
{
    Q_OBJECT
public:
    explicit TRealFooterBar(TRealGrid *grid);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TRealGrid *m_grid;
};

class TRealDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit TRealDelegate(TRealGrid *grid);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    TRealGrid *m_grid;
};
