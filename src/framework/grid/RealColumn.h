#pragma once
// One column of a TRealGrid: its field, headings, look and behaviour.
//
// Build columns with the chainable setters:
//   grid->addColumn(TRealColumn("LOCKER_NO", "락카번호", 60).center());
//   grid->addColumn(TRealColumn("PAY_AMT", "금액").right().numberFormat("#,##0").sumFooter());
//   grid->addColumn(TRealColumn("SEX_GUBUN", "성별").picks({"남", "여"}, {"M", "F"}));
//   grid->addColumn(TRealColumn("SEL_YN", "선택", 40).checkBox());
//   grid->addColumn(TRealColumn("RowID").hide());

#include <QColor>
#include <QString>
#include <QStringList>
#include <Qt>

struct TRealColumn
{
    enum Kind { Text, Check, PickList };
    enum Footer { NoFooter, SumFooter, CountFooter, TextFooter };

    TRealColumn() = default;
    explicit TRealColumn(const QString &field, const QString &title = {}, int width = 80)
        : fieldName(field), title(title.isNull() ? field : title), width(width)
    {}

    QString fieldName;          // addresses the column; compared without regard to case
    QString title;              // lowest heading row
    QStringList groups;         // upper heading rows, outermost first (at most two)
    int width = 80;
    bool visible = true;
    bool readOnly = false;      // drawn in the read-only colour, never edited
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    Kind kind = Text;
    QStringList pickDisplay;    // pick list: what the cell shows
    QStringList pickValues;     // pick list: what the cell stores
    QString checkedValue = QStringLiteral("Y");
    QString uncheckedValue = QStringLiteral("N");
    Footer footer = NoFooter;
    QString footerFormat = QStringLiteral("#,##0");
    QString displayFormat;      // number format of the cells ("#,##0"); empty: text as stored
    QString editMask;           // display mask of the cells ("99:99;0; "); empty: none
    int maxLength = 0;          // 0: no limit
    QColor color;               // cell background (invalid: the grid's colour)
    QColor fontColor;           // cell text (invalid: the grid's colour)

    TRealColumn &right() { alignment = Qt::AlignRight | Qt::AlignVCenter; return *this; }
    TRealColumn &center() { alignment = Qt::AlignHCenter | Qt::AlignVCenter; return *this; }
    TRealColumn &hide() { visible = false; return *this; }
    TRealColumn &lock() { readOnly = true; return *this; }
    TRealColumn &under(const QStringList &upper) { groups = upper; return *this; }
    TRealColumn &picks(const QStringList &display, const QStringList &values)
    {
        kind = PickList; pickDisplay = display; pickValues = values; return *this;
    }
    TRealColumn &checkBox(const QString &on = QStringLiteral("Y"),
                          const QString &off = QStringLiteral("N"))
    {
        kind = Check; checkedValue = on; uncheckedValue = off;
        alignment = Qt::AlignHCenter | Qt::AlignVCenter; return *this;
    }
    TRealColumn &sumFooter(const QString &format = QStringLiteral("#,##0"))
    {
        footer = SumFooter; footerFormat = format; return *this;
    }
    TRealColumn &countFooter(const QString &format = QStringLiteral("#,##0"))
    {
        footer = CountFooter; footerFormat = format; return *this;
    }
    TRealColumn &textFooter() { footer = TextFooter; return *this; }
    TRealColumn &numberFormat(const QString &format) { displayFormat = format; return *this; }
    TRealColumn &mask(const QString &m) { editMask = m; return *this; }
    TRealColumn &maxLen(int n) { maxLength = n; return *this; }
    TRealColumn &colored(const QColor &bg, const QColor &fg = {})
    {
        color = bg; fontColor = fg; return *this;
    }
};

// The colours of a grid; a screen switches whole sets at run time (active/inactive lists).
struct TRealColors
{
    QColor cell = QColor(Qt::white);
    QColor text = QColor(Qt::black);
    QColor title = QColor(0xf0, 0xf0, 0xf0);
    QColor titleText = QColor(Qt::black);
    QColor selection = QColor(0x00, 0x78, 0xd7);
    QColor selectionText = QColor(Qt::white);
    QColor readOnlyCell = QColor(236, 236, 236);
    QColor footer = QColor(0xf0, 0xf0, 0xf0);
    QColor footerText = QColor(Qt::blue);
    QColor rowMarker = QColor(0xf0, 0xf0, 0xf0);
    QColor rowMarkerText = QColor(Qt::black);

    // The golf bases: selected row 136,136,255 / white, titles 102,102,255 / white, cells 204,204,255.
    static TRealColors golf();
    // Everything in the button-face colour (an inactive list).
    static TRealColors buttonFace();
};
