/*
 * Shares a party's sale items among its unpaid players on the fee settlement screen, on top of
 * `TBillSplitDialog`. The constructor hands the base the nine shareable columns, builds the
 * 23-column list and colours each row through `RowColor`. `splitColumns` reports the ticked item
 * checkboxes, and `takesPart` and `refusesRow` keep paid rows out of the base's work. The merge
 * buttons add a column up into the selected row or fold the shade houses, and every path skips
 * rows whose paid mark is "Y".
 */
#include "payments/TfrmHZH140.h"

#include "core/Money.h"
#include "framework/FormHelpers.h"
#include "framework/grid/RealGrid.h"
#include "payments/BillSplit.h"
#include "shell/MessageBoxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Groups after the 30th get no colour, and `RowColor` stops counting once it passes this number.
const int kLastColouredGroup = 30;

TRealColumn amountColumn(const QString &field, const QString &title)
{
    // Amount columns are 80 wide, right-aligned, with thousands separators and a footer sum.
    return TRealColumn(field, title, 80).right().numberFormat(QStringLiteral("0,")).textFooter();
}

TRealColumn hiddenColumn(const QString &field, const QString &title)
{
    return TRealColumn(field, title).hide();
}

QCheckBox *makeCheck(QWidget *parent, const QString &name, const QString &caption, bool on)
{
    auto box = Named(new QCheckBox(caption, parent), name);
    box->setChecked(on);
    return box;
}

QPushButton *makeMergeButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto button = MakeButton(parent, name, caption);
    button->setToolTip(QStringLiteral("선택한 고객으로 합산"));
    button->setMinimumWidth(100);
    return button;
}

} // namespace

const QString TfrmHZH140::kPaidRow = QStringLiteral("이미 정산되어 있는 락카번호입니다.");
const QString TfrmHZH140::kNoCurrentRow = QStringLiteral("합산할 고객을 먼저 선택해주세요.");
const QColor TfrmHZH140::kEvenGroup(255, 251, 240);

// The item checkboxes start ticked for cart, lounge, the three shade houses and others, and
// unticked for entry, rental and golf shop, so 1/N shares only the ticked columns.
TfrmHZH140::TfrmHZH140(QWidget *parent)
    : TBillSplitDialog(QStringLiteral("frmHZH140"),
                       {colEntrAmt, colCartAmt, colRentAmt, colGolfLounge, colShadeHouse1T,
                        colShadeHouse5T, colShadeHouse15T, colGolfEtc, colGolfShop},
                       parent)
    , chkEntrAmt(makeCheck(panMain, QStringLiteral("chkEntrAmt"), QStringLiteral("입장금액"), false))
    , chkCartAmt(makeCheck(panMain, QStringLiteral("chkCartAmt"), QStringLiteral("카트금액"), true))
    , chkRentAmt(makeCheck(panMain, QStringLiteral("chkRentAmt"), QStringLiteral("대여금액"), false))
    , chkGolfLounge(makeCheck(panMain, QStringLiteral("chkGolfLounge"),
                              QStringLiteral("골프라운지"), true))
    , chkShadeHouse1T(makeCheck(panMain, QStringLiteral("chkShadeHouse1T"),
                                QStringLiteral("그늘집1T"), true))
    , chkShadeHouse5T(makeCheck(panMain, QStringLiteral("chkShadeHouse5T"),
                                QStringLiteral("그늘집5T"), true))
    , chkShadeHouse15T(makeCheck(panMain, QStringLiteral("chkShadeHouse15T"),
                                 QStringLiteral("그늘집15T"), true))
    , chkGolfEtc(makeCheck(panMain, QStringLiteral("chkGolfEtc"), QStringLiteral("기타"), true))
    , chkGolfShop(makeCheck(panMain, QStringLiteral("chkGolfShop"), QStringLiteral("골프용품점"),
                            false))
    , btn_Entr(makeMergeButton(panButtons, QStringLiteral("btn_Entr"),
                               QStringLiteral("입장금액 합산")))
    , btn_Cart(makeMergeButton(panButtons, QStringLiteral("btn_Cart"),
                               QStringLiteral("카트금액 합산")))
    , btn_GolfLounge(makeMergeButton(panButtons, QStringLiteral("btn_GolfLounge"),
                                     QStringLiteral("라운지 합산")))
    , btn_ShadeHouse(makeMergeButton(panButtons, QStringLiteral("btn_ShadeHouse"),
                                     QStringLiteral("그늘집1T로 합산")))
{
    resize(980, 520);
    // The column order must match `Column`, since every access goes by enum index; `PAY_YN` is the
    // 20th column, so `colPayYn` is 19.
    rgrGrid->setColumns({
        TRealColumn(QStringLiteral("LOCKER_NO"), QStringLiteral("락카번호"), 60).center()
            .textFooter(),
        TRealColumn(QStringLiteral("COME_NAME"), QStringLiteral("내장객명"), 80),
        amountColumn(QStringLiteral("ENTR_AMT"), QStringLiteral("입장금액")),
        amountColumn(QStringLiteral("CART_AMT"), QStringLiteral("카트금액")),
        amountColumn(QStringLiteral("RENT_AMT"), QStringLiteral("대여금액")),
        amountColumn(QStringLiteral("LOUNGE_AMT"), QStringLiteral("골프라운지")),
        amountColumn(QStringLiteral("SHADE_HOUSE1T_AMT"), QStringLiteral("그늘집1T")),
        amountColumn(QStringLiteral("SHADE_HOUSE5T_AMT"), QStringLiteral("그늘집5T")),
        amountColumn(QStringLiteral("SHADE_HOUSE15T_AMT"), QStringLiteral("그늘집15T")),
        amountColumn(QStringLiteral("ETC_AMT"), QStringLiteral("기타")),
        hiddenColumn(QStringLiteral("SALE_QTY"), QStringLiteral("수량")),
        hiddenColumn(QStringLiteral("NET_AMT"), QStringLiteral("단가")),
        hiddenColumn(QStringLiteral("VAT_AMT"), QStringLiteral("부가세")),
        hiddenColumn(QStringLiteral("EXCISE_AMT"), QStringLiteral("특소세")),
        hiddenColumn(QStringLiteral("EDU_AMT"), QStringLiteral("교육세")),
        hiddenColumn(QStringLiteral("VILLAGE_AMT"), QStringLiteral("농특세")),
        hiddenColumn(QStringLiteral("SPORTS_AMT"), QStringLiteral("체육기금")),
        hiddenColumn(QStringLiteral("ETCSALE_FEE"), QStringLiteral("기타매출")),
        hiddenColumn(QStringLiteral("VIRTUALENTR_FEE"), QStringLiteral("입국료")),
        TRealColumn(QStringLiteral("PAY_YN"), QStringLiteral("입금여부"), 60).center(),
        amountColumn(QStringLiteral("GOLFSHOP_AMT"), QStringLiteral("골프용품점")),
        TRealColumn(QStringLiteral("GUBUN"), QStringLiteral("구분"), 50).center(),
        TRealColumn(QStringLiteral("COME_TIME"), QStringLiteral("시간"), 50).center(),
    });
    // Only a valid colour replaces the background; otherwise the list's own colour stays, and the
    // text colour is never changed.
    rgrGrid->setCellStyleHook([this](int row, int, QColor &bg, QColor &) {
        const QColor colour = RowColor(row);
        if (colour.isValid())
            bg = colour;
    });

    auto layout = new QVBoxLayout(panMain);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addWidget(rgrGrid, 1);
    auto options = new QHBoxLayout;
    options->addWidget(makeGroup(QStringLiteral("grpItems"), QStringLiteral("1/N 항목선택"),
                                 {chkEntrAmt, chkCartAmt, chkRentAmt, chkGolfLounge,
                                  chkShadeHouse1T, chkShadeHouse5T, chkShadeHouse15T, chkGolfEtc,
                                  chkGolfShop}));
    options->addStretch(1);
    layout->addLayout(options);
    auto second = new QHBoxLayout;
    second->addWidget(rdgUnit);
    second->addWidget(makeGroup(QStringLiteral("grpEtc"), QStringLiteral("기타"),
                                {chkAssignAmtDev}));
    second->addStretch(1);
    second->addWidget(bbt1aNExec);
    layout->addLayout(second);

    for (QPushButton *button : {btn_Entr, btn_Cart, btn_GolfLounge, btn_ShadeHouse})
        addButton(button);
    ConnectClick(btn_Entr, [this] { btn_EntrClick(); });
    ConnectClick(btn_Cart, [this] { btn_CartClick(); });
    ConnectClick(btn_GolfLounge, [this] { btn_GolfLoungeClick(); });
    ConnectClick(btn_ShadeHouse, [this] { btn_ShadeHouseClick(); });
}

bool TfrmHZH140::IsPaid(int row) const
{
    // Only an exact "Y" counts as paid; "y", " Y" or an empty cell are unpaid.
    return Cell(row, colPayYn) == QLatin1String("Y");
}

QColor TfrmHZH140::RowColor(int row) const
{
    // Paid rows take the palette's Dark colour before any group colouring.
    if (IsPaid(row))
        return QApplication::palette().color(QPalette::Dark);
    // The group of the row: a new one starts where course or tee time differs from the row
    // before.
    int group = 1;
    // Take rows with (course, time) A/07:00, A/07:00, B/07:00, B/07:10: they fall in groups 1, 1,
    // 2 and 3, so only row 2 is coloured. Paid rows still count when the groups are formed.
    for (int r = 1; r <= row && group <= kLastColouredGroup; ++r) {
        if (Cell(r, colGubun) != Cell(r - 1, colGubun)
            || Cell(r, colComeTime) != Cell(r - 1, colComeTime))
            ++group;
    }
    if (group <= kLastColouredGroup && group % 2 == 0)
        return kEvenGroup;
    return {};
}

QList<int> TfrmHZH140::splitColumns() const
{
    // The result follows this table's order, not the order in which the boxes were ticked.
    const std::pair<QCheckBox *, int> items[] = {
        {chkEntrAmt, colEntrAmt},           {chkCartAmt, colCartAmt},
        {chkRentAmt, colRentAmt},           {chkGolfLounge, colGolfLounge},
        {chkShadeHouse1T, colShadeHouse1T}, {chkShadeHouse5T, colShadeHouse5T},
        {chkShadeHouse15T, colShadeHouse15T}, {chkGolfEtc, colGolfEtc},
        {chkGolfShop, colGolfShop}};
    QList<int> columns;
    for (const auto &[box, col] : items) {
        if (box->isChecked())
            columns.append(col);
    }
    return columns;
}

bool TfrmHZH140::takesPart(int row) const
{
    return !IsPaid(row);
}

bool TfrmHZH140::refusesRow(int row)
{
    if (!IsPaid(row))
        return false;
    ShowInfo(kPaidRow);
    return true;
}

void TfrmHZH140::mergeInto(QPushButton *button, int col)
{
    beginHandler(button);
    // With no selected row the merge stops at once, and a paid selection is refused before
    // anything is summed.
    const int target = rgrGrid->currentRow();
    if (target < 0) {
        ShowInfo(kNoCurrentRow);
        rgrGrid->setFocus();
        return;
    }
    if (IsPaid(target)) {
        ShowInfo(kPaidRow);
        rgrGrid->setFocus();
        return;
    }
    // The sum is built fully, with overflow checked, before any cell changes. On overflow the
    // message shows and the list is left as it was.
    qint64 sum = 0;
    for (int row = 0; row < RowCount(); ++row) {
        if (IsPaid(row))
            continue;
        const std::optional<qint64> total = money::add(sum, Amount(row, col));
        if (!total) {
            ShowInfo(BillSplit::kTooLarge);
            rgrGrid->setFocus();
            return;
        }
        sum = *total;
    }
    // Unpaid cart amounts 10,000, 20,000 and 5,000, with row 1 selected, become 0, 35,000 and 0.
    // Paid rows keep theirs, so the column total is unchanged.
    for (int row = 0; row < RowCount(); ++row) {
        if (!IsPaid(row))
            setAmount(row, col, row == target ? sum : 0);
    }
    rgrGrid->setFocus();
}

void TfrmHZH140::btn_EntrClick()
{
    mergeInto(btn_Entr, colEntrAmt);
}

void TfrmHZH140::btn_CartClick()
{
    mergeInto(btn_Cart, colCartAmt);
}

void TfrmHZH140::btn_GolfLoungeClick()
{
    mergeInto(btn_GolfLounge, colGolfLounge);
}

void TfrmHZH140::btn_ShadeHouseClick()
{
    beginHandler(btn_ShadeHouse);
    for (int row = 0; row < RowCount(); ++row) {
        if (IsPaid(row))
            continue;
        // Each unpaid row's 1T takes its own 5T and 15T: 3,000 + 2,000 + 0 gives 1T 5,000, with 5T
        // and 15T set to 0.
        const qint64 folded = Amount(row, colShadeHouse1T) + Amount(row, colShadeHouse5T)
                              + Amount(row, colShadeHouse15T);
        setAmount(row, colShadeHouse1T, folded);
        setAmount(row, colShadeHouse5T, 0);
        setAmount(row, colShadeHouse15T, 0);
    }
    rgrGrid->setFocus();
}
