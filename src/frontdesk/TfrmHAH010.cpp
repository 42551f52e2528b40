/*
 * Provides a modal picker that lists one sex's lockers in one of four states and lets the clerk
 * lock a vacant one for a check-in or change states by hand through the right-click menu. The
 * caller sets the sale date, sex text and current locker before showing the form. Each
 * non-spontaneous show resets the tab, reads the day part from the local ini and searches. Every
 * tab or day-part change clears the number field and searches again through search(), whose
 * bbtSearchClick builds the SQL and binds the sale date and day part. ChooseLocker locks through
 * conditional SetLockerStat calls and confirms with GetLockerStat. It then releases the previous
 * locker, stores m_chosenLockerNo and closes with Accepted, and FormCloseQuery writes the day part
 * back.
 */
#include "frontdesk/TfrmHAH010.h"

#include "common/LocalIni.h"
#include "common/LockerServices.h"
#include "framework/FormHelpers.h"
#include "framework/grid/RealGrid.h"
#include "shell/MessageBoxes.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QShowEvent>
#include <QTabBar>
#include <QToolButton>

namespace {

// The ini section and key that hold the day part: showEvent reads them with "1" as the default,
// and FormCloseQuery writes them back.
const QString kIniSection = QStringLiteral("HAH010");
const QString kIniKey = QStringLiteral("BU_GUBUN");
// Shown on the status line after each show, because the context menu is the only way to change a
// state.
const QString kStatusHint = QStringLiteral("락카 상태변경은 마우스 우측메뉴로 변경하세요");
// The foreground colour that the style hook gives to rows locked by "SYS" on the registering tab.
const QColor kAutoLockColor(0x80, 0x80, 0x80);

// The board query. Only fixed texts are put together here; the date and the day part are
// bound parameters.
const char *const kSelectVisitsJoin =
    "FROM HA200MS T1 "
    "LEFT JOIN (SELECT DISTINCT LOCKER_NO FROM HA010MS "
    "WHERE SALE_DATE = :SALEDATE AND PAY_YN = 'N') T2 ON T2.LOCKER_NO = T1.LOCKER_NO ";
// Locker numbers are compared as text, so these ranges rely on three-character numbers like the
// ones LocateLockerNo builds: '099' <= '100' is women's, '101'..'352' is men's, and everything
// from '400' up appears in both lists.
const char *const kMenRange = "((T1.LOCKER_NO BETWEEN '101' AND '352') OR (T1.LOCKER_NO >= '400'))";
const char *const kWomenRange = "((T1.LOCKER_NO <= '100') OR (T1.LOCKER_NO >= '400'))";

// A checkable, auto-exclusive speed button: checking 1부 unchecks 2부 in the shared panel. buGubun
// reads only sbtBu2.
QToolButton *makeDayPartButton(QWidget *parent, const QString &name, const QString &text)
{
    QToolButton *button = MakeSpeedButton(parent, name, text, text);
    button->setText(text);
    button->setCheckable(true);
    button->setAutoExclusive(true);
    button->setMinimumWidth(44);
    return button;
}

// Adds an action to the menu and names it. The caller connects its triggered signal.
QAction *makeMenuItem(QMenu *menu, const QString &name, const QString &text)
{
    QAction *action = menu->addAction(text);
    action->setObjectName(name);
    return action;
}

}   // namespace

// Members are initialised in declaration order, and popLocker is declared before the four menu
// actions, so the menu exists when makeMenuItem adds to it. The search widgets are children of
// panSearch, and the menu is a child of the form.
TfrmHAH010::TfrmHAH010(QWidget *parent)
    : TfrmZZI080(QStringLiteral("frmHAH010"), parent),
      wlbSex(new QLabel(panSearch)),
      tabLockerStat(new QTabBar(panSearch)),
      sbtBu1(makeDayPartButton(panSearch, QStringLiteral("sbtBu1"), QStringLiteral("1부"))),
      sbtBu2(makeDayPartButton(panSearch, QStringLiteral("sbtBu2"), QStringLiteral("2부"))),
      edtLockerNo_1(new QLineEdit(panSearch)),
      popLocker(new QMenu(this)),
      mniStatM(
          makeMenuItem(popLocker, QStringLiteral("mniStatM"), QStringLiteral("(M) 등록중 변경"))),
      mniStatO(
          makeMenuItem(popLocker, QStringLiteral("mniStatO"), QStringLiteral("(O) 고장 변경"))),
      mniStatV(
          makeMenuItem(popLocker, QStringLiteral("mniStatV"), QStringLiteral("(V) 공실 변경"))),
      mniStatI(makeMenuItem(popLocker, QStringLiteral("mniStatI"), QStringLiteral("(I) 재실 변경")))
{
    // This is only a default: each search resets the title to "남자" or "여자" from isWomen.
    setWindowTitle(QStringLiteral("남자"));
    buildForm();
    // Calls the override, which keeps every search control and the grid enabled from the start.
    SetSearchMode(false);
}

void TfrmHAH010::buildForm()
{
    wlbSex->setObjectName(QStringLiteral("wlbSex"));
    wlbSex->setText(QStringLiteral("남자"));
    wlbSex->setMinimumWidth(40);
    wlbSex->setAlignment(Qt::AlignCenter);
    QFont bold = wlbSex->font();
    bold.setBold(true);
    wlbSex->setFont(bold);

    tabLockerStat->setObjectName(QStringLiteral("tabLockerStat"));
    tabLockerStat->addTab(QStringLiteral("공실(선택)"));
    tabLockerStat->addTab(QStringLiteral("재실"));
    tabLockerStat->addTab(QStringLiteral("등록중(락)"));
    tabLockerStat->addTab(QStringLiteral("고장"));
    tabLockerStat->setExpanding(false);
    tabLockerStat->setDrawBase(false);
    tabLockerStat->setUsesScrollButtons(false);  // all four tabs always in sight

    // The default day part. showEvent replaces it with the value stored in the ini.
    sbtBu1->setChecked(true);

    edtLockerNo_1->setObjectName(QStringLiteral("edtLockerNo_1"));
    // Three characters match the three-digit locker numbers that LocateLockerNo formats.
    edtLockerNo_1->setMaxLength(3);
    edtLockerNo_1->setMinimumWidth(48);
    edtLockerNo_1->setMaximumWidth(60);
    auto caption = new QLabel(QStringLiteral("락카번호(F5)"), panSearch);
    caption->setBuddy(edtLockerNo_1);

    addSearchField(wlbSex);
    addSearchField(tabLockerStat);
    addSearchField(sbtBu1);
    addSearchField(sbtBu2);
    addSearchField(caption);
    addSearchField(edtLockerNo_1);

    // A picker: nothing is added, deleted or saved here.
    for (QPushButton *button : {bbtAdd, bbtDelete, bbtSave, bbtCancel})
        button->hide();

    // ETC is blank on the first two tabs and holds U_DATE on the other two. The hidden U_EMP_NO
    // column is read by the style hook and by mniStatVClick to spot "SYS" locks.
    rgrGrid->setColumns(
        {TRealColumn(QStringLiteral("DIVIDE_CODE"), QString(""), 30).center(),
         TRealColumn(QStringLiteral("LOCKER_NO"), QStringLiteral("락카번호"), 80).center(),
         TRealColumn(QStringLiteral("ETC"), QStringLiteral("참고사항"), 150),
         TRealColumn(QStringLiteral("U_EMP_NO"), QStringLiteral("U_EMP_NO"), 60).hide()});
    rgrGrid->setReadOnly(true);
    rgrGrid->setRowSelect(true);
    rgrGrid->setInsertAllowed(false);
    rgrGrid->setDeleteAllowed(false);
    rgrGrid->setEnterMovesOn(false);
    rgrGrid->setBackgroundFetch(false);
    // Automatic locks ("SYS") of the registering tab in grey, the rest in black.
    rgrGrid->setCellStyleHook([this](int row, int, QColor &, QColor &fg) {
        const bool autoLock =
            currentTab() == TabRegistering &&
            rgrGrid->cell(row, QStringLiteral("U_EMP_NO")) == QLatin1String("SYS");
        fg = autoLock ? kAutoLockColor : QColor(Qt::black);
    });
    // A custom menu policy lets the lambda below move the current row first and decide whether
    // popLocker appears at all.
    rgrGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    resize(660, 600);

    // Like every handler here, the tab change runs through RunHandler.
    connect(tabLockerStat, &QTabBar::currentChanged, this,
            [this](int) { RunHandler([this] { tabLockerStatChange(); }); });
    ConnectClick(sbtBu1, [this] { sbtBuClick(); });
    ConnectClick(sbtBu2, [this] { sbtBuClick(); });
    connect(rgrGrid, &TRealGrid::cellDoubleClicked, this,
            [this](int, int) { RunHandler([this] { ChooseLocker(); }); });
    // Right-click first makes the row under the cursor current, so the mni handlers act on that
    // row. A click below the last row leaves the current row as it was.
    connect(rgrGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const QModelIndex index = rgrGrid->indexAt(pos);
        if (index.isValid())
            rgrGrid->setCurrentRow(index.row());
        updatePopupMenu();
        bool any = false;
        for (QAction *action : popLocker->actions())
            any = any || action->isVisible();
        // The menu pops up only if updatePopupMenu left an action visible. On the occupied tab, or
        // with an empty grid, nothing appears.
        if (any)
            popLocker->popup(rgrGrid->viewport()->mapToGlobal(pos));
    });
    connect(mniStatM, &QAction::triggered, this,
            [this] { RunHandler([this] { mniStatMClick(); }); });
    connect(mniStatO, &QAction::triggered, this,
            [this] { RunHandler([this] { mniStatOClick(); }); });
    connect(mniStatV, &QAction::triggered, this,
            [this] { RunHandler([this] { mniStatVClick(); }); });
    // F5 sends focus to the number field from anywhere in the form.
    addHotkey(Qt::Key_F5, QStringLiteral("락카번호"), [this] { FocusLockerNo(); });
}

// --- State of the board

TfrmHAH010::Tab TfrmHAH010::currentTab() const
{
    const int index = tabLockerStat->currentIndex();
    // Any index outside 0..3, such as -1 when the bar has no current tab, is treated as the vacant
    // tab.
    return index >= TabVacant && index <= TabOutOfOrder ? Tab(index) : TabVacant;
}

void TfrmHAH010::setCurrentTab(Tab tab)
{
    // Emits currentChanged, which starts a search unless the caller blocks the bar's signals, as
    // showEvent does.
    tabLockerStat->setCurrentIndex(int(tab));
}

QString TfrmHAH010::buGubun() const
{
    // Anything other than a checked 2부 counts as "1".
    return sbtBu2->isChecked() ? QStringLiteral("2") : QStringLiteral("1");
}

void TfrmHAH010::setBuGubun(const QString &buGubun)
{
    // Both buttons are blocked while their check changes, so no signal from them fires. Any value
    // other than "1", for example "2" or "x", selects 2부.
    const QSignalBlocker block1(sbtBu1);
    const QSignalBlocker block2(sbtBu2);
    if (buGubun == QLatin1String("1"))
        sbtBu1->setChecked(true);
    else
        sbtBu2->setChecked(true);
}

QString TfrmHAH010::currentLocker() const
{
    // An out-of-range row yields an empty number, and every caller treats empty as "nothing
    // selected".
    const int row = rgrGrid->currentRow();
    if (row < 0 || row >= rgrGrid->rowCount())
        return {};
    return rgrGrid->cell(row, QStringLiteral("LOCKER_NO"));
}

// The search controls and the grid stay usable all the time: the board is searched again
// after every change.
void TfrmHAH010::SetSearchMode(bool search)
{
    // The base call runs first, and everything it disabled is then enabled again. The board is
    // never locked against searching.
    TfrmZZI080::SetSearchMode(search);
    for (QWidget *w : panSearch->findChildren<QWidget *>())
        w->setEnabled(true);
    panSearch->setEnabled(true);
    rgrGrid->setEnabled(true);
}

void TfrmHAH010::afterSearchClick()
{
    // The base may switch modes after a search, so the override is applied again.
    TfrmZZI080::afterSearchClick();
    SetSearchMode(false);
}

// --- Show and close

void TfrmHAH010::showEvent(QShowEvent *event)
{
    TfrmZZI080::showEvent(event);
    // Shows that come from the window system leave the board as it was. Only shows from the
    // application reset it.
    if (event->spontaneous())
        return;
    {
        // Blocked so that setting the tab does not start a search before the day part is restored.
        // Exactly one search runs, at the end.
        const QSignalBlocker block(tabLockerStat);
        setCurrentTab(TabVacant);
    }
    // Cleared so a locker chosen in an earlier opening is not reported again when the board is
    // rejected.
    m_chosenLockerNo.clear();
    setBuGubun(ReadLocalIni(kIniSection, kIniKey, QStringLiteral("1")));
    edtLockerNo_1->clear();
    search();
    SetStatusMessage(kStatusHint);
    rgrGrid->setFocus();
}

bool TfrmHAH010::FormCloseQuery()
{
    // If the base refuses to close, nothing is written and the day part stays as it is.
    if (!TfrmZZI080::FormCloseQuery())
        return false;
    WriteLocalIni(kIniSection, kIniKey, buGubun());
    // The buttons go back to 1부 after saving. The next show reads the stored value again anyway.
    setBuGubun(QStringLiteral("1"));
    return true;
}

// --- Search

void TfrmHAH010::search()
{
    // Both steps run inside one RunHandler, so afterSearchClick follows every query, whether it
    // started from a show, a tab or a day part.
    RunHandler([this] {
        bbtSearchClick();
        afterSearchClick();
    });
}

void TfrmHAH010::bbtSearchClick()
{
    const bool women = isWomen();
    wlbSex->setText(women ? QStringLiteral("여자") : QStringLiteral("남자"));
    setWindowTitle(wlbSex->text());

    QString sql;
    // The vacant and occupied tabs return blank ETC and U_EMP_NO. The other two tabs return the
    // last change time and its user.
    switch (currentTab()) {
        case TabVacant:
        case TabOccupied:
            sql = QStringLiteral("SELECT T1.DIVIDE_CODE, T1.LOCKER_NO, '' AS ETC, '' AS U_EMP_NO ");
            break;
        case TabRegistering:
        case TabOutOfOrder:
            sql = QStringLiteral(
                "SELECT T1.DIVIDE_CODE, T1.LOCKER_NO, T1.U_DATE AS ETC, "
                "T1.U_EMP_NO ");
            break;
    }
    // The join marks each locker that has an unpaid visit on m_saleDate. A non-null T2.LOCKER_NO
    // is what "occupied" means on the first two tabs.
    sql += QString::fromLatin1(kSelectVisitsJoin);
    sql += QStringLiteral("WHERE ") + QString::fromLatin1(women ? kWomenRange : kMenRange);
    // Lockers of day part '0' are listed in both parts. With 2부 checked, the query takes '2' and
    // '0'.
    sql += QStringLiteral(" AND T1.BU_GUBUN IN (:BU_GUBUN, '0')");
    switch (currentTab()) {
        case TabVacant:
            sql += QStringLiteral(
                " AND COALESCE(T1.LOCKER_STAT, '') NOT IN ('M', 'O')"
                " AND T2.LOCKER_NO IS NULL");
            break;
        case TabOccupied:
            sql += QStringLiteral(
                " AND COALESCE(T1.LOCKER_STAT, '') NOT IN ('M', 'O')"
                " AND T2.LOCKER_NO IS NOT NULL");
            break;
        case TabRegistering:
            // The registering and out-of-order tabs go by the stored state alone, whatever the
            // visits are.
            sql += QStringLiteral(" AND T1.LOCKER_STAT = 'M'");
            break;
        case TabOutOfOrder:
            sql += QStringLiteral(" AND T1.LOCKER_STAT = 'O'");
            break;
    }
    sql += QStringLiteral(" ORDER BY T1.DISPLAY_SEQ, T1.LOCKER_NO");
    // Parameters are bound after setSql, once the statement that names them is in place.
    qryQuery.setSql(sql);
    qryQuery.bind(QStringLiteral("SALEDATE"), m_saleDate);
    qryQuery.bind(QStringLiteral("BU_GUBUN"), buGubun());
    TfrmZZI080::bbtSearchClick();
}

void TfrmHAH010::tabLockerStatChange()
{
    // The field is cleared because the grid is about to be replaced, so any number typed earlier
    // no longer points at a row.
    edtLockerNo_1->clear();
    search();
}

void TfrmHAH010::sbtBuClick()
{
    edtLockerNo_1->clear();
    search();
}

// --- The number field

void TfrmHAH010::FocusLockerNo()
{
    edtLockerNo_1->setFocus();
    edtLockerNo_1->selectAll();
}

void TfrmHAH010::LocateLockerNo()
{
    bool ok = false;
    // Surrounding blanks are trimmed first. Text that is not a number becomes 0.
    int number = edtLockerNo_1->text().trimmed().toInt(&ok);
    if (!ok)
        number = 0;
    // "%.3d" pads to three digits: "7" becomes "007", " 42 " becomes "042", and "abc" becomes
    // "000". The field shows the padded number, and if no row matches, the current row stays put
    // with no message.
    const QString lockerNo = QString::asprintf("%.3d", number);
    edtLockerNo_1->setText(lockerNo);
    for (int row = 0; row < rgrGrid->rowCount(); ++row) {
        if (rgrGrid->cell(row, QStringLiteral("LOCKER_NO")) == lockerNo) {
            rgrGrid->setCurrentRow(row);
            rgrGrid->scrollTo(rgrGrid->model()->index(row, 0));
            return;
        }
    }
}

bool TfrmHAH010::edtKeyDown(QWidget *field, QKeyEvent *event)
{
    // Enter in the number field is consumed here. Every other key, and every other field, goes to
    // the base.
    if (field == edtLockerNo_1 &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        LocateLockerNo();
        return true;
    }
    return TfrmZZI080::edtKeyDown(field, event);
}

// --- Choosing

void TfrmHAH010::GridKeyDown(QKeyEvent *event)
{
    // Enter on the grid chooses the current row instead of reaching the base handler.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        ChooseLocker();
        return;
    }
    TfrmZZI080::GridKeyDown(event);
}

void TfrmHAH010::ChooseLocker()
{
    // Double-click and Enter do nothing outside the vacant tab.
    if (currentTab() != TabVacant)
        return;
    const QString lockerNo = currentLocker();
    if (lockerNo.isEmpty())
        return;
    if (!AskYesNo(QStringLiteral("락커 ") + lockerNo +
                  QStringLiteral("\r\r등록중(Lock) 선택하시겠습니까?")))
        return;
    // Vacant here means V, or I without an unpaid visit of the day. Each attempt is one
    // conditional update; only the desk whose update took the locker goes on.
    bool taken = SetLockerStat(lockerNo, QStringLiteral("V"), QStringLiteral("M"), true);
    if (!taken)
        taken = SetLockerStat(lockerNo, QStringLiteral("I"), QStringLiteral("M"), true);
    // The state is read again because a successful update alone is not enough. If either update
    // failed, or the locker is not "M" now, the error shows the state that was read, for example
    // "(O)", and the board is searched again.
    const QString stat = GetLockerStat(lockerNo);
    if (taken && stat == QLatin1String("M")) {
        // The previous locker is released only when it differs from the new one. Choosing the same
        // locker again leaves it held.
        if (!m_currentLockerNo.isEmpty() && m_currentLockerNo != lockerNo) {
            // The previous choice of this check-in: released when this desk still holds it
            // (a hold lost to another desk is left alone), or when it was registered.
            SetLockerStat(m_currentLockerNo, QStringLiteral("M"), QStringLiteral("V"), true);
            // The second call covers a previous locker that has already reached "I". Only one of
            // the two conditional updates can match.
            SetLockerStat(m_currentLockerNo, QStringLiteral("I"), QStringLiteral("V"), true);
        }
        // Set before closing, so the caller can read chosenLockerNo once the dialog ends with
        // Accepted.
        m_chosenLockerNo = lockerNo;
        closeModal(QDialog::Accepted);
        return;
    }
    ShowError(QStringLiteral("락카번호 ") + lockerNo + QStringLiteral("\r\r공실이 아닙니다(") +
              stat + QStringLiteral("). 다른 락카를 선택해주세요."));
    // Searching again drops the locker that was lost from the vacant list.
    search();
}

// --- Changes by hand

void TfrmHAH010::updatePopupMenu()
{
    // With no rows, every item is hidden and the context menu does not pop up.
    const bool rows = rgrGrid->rowCount() > 0;
    const Tab tab = currentTab();
    mniStatM->setVisible(rows && tab == TabVacant);
    mniStatO->setVisible(rows && tab == TabVacant);
    // Only the registering and out-of-order tabs offer a return to vacant. mniStatI stays hidden
    // on every tab.
    mniStatV->setVisible(rows && (tab == TabRegistering || tab == TabOutOfOrder));
    mniStatI->setVisible(false);
}

void TfrmHAH010::changeByHand(const QString &question, const QString &from, const QString &to,
                              const QString &failure)
{
    // The row is captured before the question so removeRow later targets the row that was asked
    // about.
    const int row = rgrGrid->currentRow();
    const QString lockerNo = currentLocker();
    if (lockerNo.isEmpty())
        return;
    if (!AskYesNo(QStringLiteral("락커 ") + lockerNo + QStringLiteral("\r\r") + question))
        return;
    // A conditional from→to update. Success also requires the state read back to equal `to`.
    const bool changed = SetLockerStat(lockerNo, from, to, false);
    if (changed && GetLockerStat(lockerNo) == to) {
        // On success only this row is removed, without a new query. For example, V→O on the vacant
        // tab drops the row, and the locker appears on the out-of-order tab when that tab is
        // searched.
        rgrGrid->removeRow(row);
        return;
    }
    // On failure the message is shown and the whole board is queried again.
    ShowError(failure);
    search();
}

void TfrmHAH010::mniStatMClick()
{
    // The item is visible only on the vacant tab, and this guard repeats that rule.
    if (currentTab() != TabVacant)
        return;
    // The `from` state is "V". A vacant-tab row whose stored state is "I" fails the conditional
    // update and gets the failure message.
    changeByHand(QStringLiteral("등록중(락)으로 변경하시겠습니까?"), QStringLiteral("V"),
                 QStringLiteral("M"), QStringLiteral("상태변경으로 락카를 다시 선택 하십시오."));
}

void TfrmHAH010::mniStatOClick()
{
    if (currentTab() != TabVacant)
        return;
    changeByHand(QStringLiteral("고장으로 변경하시겠습니까?"), QStringLiteral("V"),
                 QStringLiteral("O"), QStringLiteral("상태변경으로 락카를 다시 선택 하십시오."));
}

void TfrmHAH010::mniStatVClick()
{
    // Without a current row there is nothing to change.
    const int row = rgrGrid->currentRow();
    if (row < 0)
        return;
    if (currentTab() == TabRegistering) {
        // A "SYS" lock gets an extra word in the question, so the clerk knows it was set
        // automatically.
        const bool autoLock =
            rgrGrid->cell(row, QStringLiteral("U_EMP_NO")) == QLatin1String("SYS");
        changeByHand((autoLock ? QStringLiteral("등록중(자동락) ") : QString()) +
                         QStringLiteral("공실로 강제 변경하시겠습니까?"),
                     QStringLiteral("M"), QStringLiteral("V"),
                     QStringLiteral("상태변경으로 락카를 다시 선택 하십시오."));
    } else if (currentTab() == TabOutOfOrder) {
        // The out-of-order tab returns "O" to "V". On other tabs the item does nothing.
        changeByHand(QStringLiteral("공실로 변경하시겠습니까?"), QStringLiteral("O"),
                     QStringLiteral("V"), QStringLiteral("상태변경으로 락카를 다시 선택하십시오."));
    }
}
