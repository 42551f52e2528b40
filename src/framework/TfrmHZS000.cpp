/*
 * Extends the grid inquiry with a Cancel button and F8 key, a footer query, golf grid colours and
 * a pair of from/to date fields. At the first show the date fields are found by object name, set
 * to today, and wired so that each edit updates the stored date and its weekday label. Search runs
 * the base search, then closes the footer query, zeroes the footers and reopens the main query.
 * Cancel closes the query and returns the focus to the search panel.
 */
#include "framework/TfrmHZS000.h"

#include "core/Utils.h"
#include "framework/controls/MaskEdit.h"
#include "framework/grid/RealGrid.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

TfrmHZS000::TfrmHZS000(const QString &name, QWidget *parent)
    : TfrmZZS020(name, parent)
    , bbtCancel(MakeButton(panButtons, QStringLiteral("bbtCancel"), QStringLiteral("취소(F8)")))
    , qryFooter(screenDb())
{
    registerQuery(&qryFooter);
    addButton(bbtCancel);
    ConnectClick(bbtCancel, [this] { bbtCancelClick(); });
    addHotkey(Qt::Key_F8, QStringLiteral("취소"), [this] { bbtCancelClick(); });
    rgrGrid->setColors(TRealColors::golf());
    // These defaults stand when a date field is absent; prepareDates replaces them with the
    // field's text.
    m_fromDate = TodayYmd();
    m_toDate = TodayYmd();
}

void TfrmHZS000::showEvent(QShowEvent *event)
{
    // Runs before the base show so the dates and weekday labels are set when the screen appears.
    prepareDates();
    TfrmZZS020::showEvent(event);
}

void TfrmHZS000::prepareDates()
{
    // The wiring happens once; without this flag each show would add another connection.
    if (m_prepared)
        return;
    m_prepared = true;
    if (auto from = findChild<TMaskEdit *>(QStringLiteral("mdtWorkDate"))) {
        connect(from, &QLineEdit::textChanged, this,
                [this] { RunHandler([this] { mdtWorkDateChange(); }); });
        from->setText(TodayYmd());
        mdtWorkDateChange();
    }
    if (auto to = findChild<TMaskEdit *>(QStringLiteral("mdtWorkDateTo"))) {
        connect(to, &QLineEdit::textChanged, this,
                [this] { RunHandler([this] { mdtWorkDateToChange(); }); });
        to->setText(TodayYmd());
        mdtWorkDateToChange();
    }
}

static void showDayName(QWidget *screen, const QString &labelName, const QString &ymd)
{
    // A partial or invalid date clears the label rather than leaving an old weekday.
    if (auto label = screen->findChild<QLabel *>(labelName))
        label->setText(IsValidYmd(ymd) ? DayNameOf(ymd) : QString());
}

void TfrmHZS000::mdtWorkDateChange()
{
    if (auto from = findChild<TMaskEdit *>(QStringLiteral("mdtWorkDate")))
        m_fromDate = from->text();
    showDayName(this, QStringLiteral("wlbYoil"), m_fromDate);
}

void TfrmHZS000::mdtWorkDateToChange()
{
    if (auto to = findChild<TMaskEdit *>(QStringLiteral("mdtWorkDateTo")))
        m_toDate = to->text();
    showDayName(this, QStringLiteral("wlbYoilTo"), m_toDate);
}

void TfrmHZS000::resetFooters()
{
    // Starts at column 1, leaving the first column's footer as it is.
    for (int col = 1; col < rgrGrid->columnCount(); ++col)
        rgrGrid->setFooterText(col, QStringLiteral("0"));
}

void TfrmHZS000::bbtSearchClick()
{
    TfrmZZS020::bbtSearchClick();
    // The footer query is closed and the footers zeroed before the main query reopens, so old
    // totals do not stay next to new rows.
    qryFooter.close();
    resetFooters();
    CloseQuery();
    OpenQuery();
    // With rows the grid takes the focus; with none the focus moves on from the current field.
    if (rgrGrid->rowCount() > 0)
        rgrGrid->setFocus();
    else if (QWidget *focus = focusWidget())
        FocusNext(focus);
}

void TfrmHZS000::bbtCancelClick()
{
    beginHandler(bbtCancel);
    CloseQuery();
    resetFooters();
    FocusFirstIn(panSearch);
}

bool TfrmHZS000::edtKeyDown(QWidget *field, QKeyEvent *event)
{
    // Only Enter and Return are consumed; any other key is left for normal handling.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    // When Enter moves the focus onto the Search button, the search runs at once.
    if (FocusNext(field) == bbtSearch)
        runSearch();
    return true;
}
