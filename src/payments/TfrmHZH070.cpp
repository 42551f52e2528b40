/*
 * Sets up the 1/N dialog for entry, cart and rental amounts on top of TBillSplitDialog. The
 * constructor hands the three amount columns to the base, which sums them in the footer and lets
 * them be taken by double-click. The constructor also builds the grid and the option groups. The
 * two overrides choose which columns 1/N shares (the ticked boxes) and in which columns a partial
 * amount is asked for.
 */
#include "payments/TfrmHZH070.h"

#include "framework/FormHelpers.h"
#include "framework/grid/RealGrid.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

TRealColumn amountColumn(const QString &field, const QString &title)
{
    // Right-aligned, 90 wide, formatted with "0,", with a footer that CalcFooters fills with the
    // sum.
    return TRealColumn(field, title, 90).right().numberFormat(QStringLiteral("0,")).textFooter();
}

} // namespace

TfrmHZH070::TfrmHZH070(QWidget *parent)
    : TBillSplitDialog(QStringLiteral("frmHZH070"), {colEntrAmt, colCartAmt, colRentAmt}, parent)
    , chkCartAmt(Named(new QCheckBox(QStringLiteral("카트금액"), panMain),
                       QStringLiteral("chkCartAmt")))
    , chkRentAmt(Named(new QCheckBox(QStringLiteral("대여금액"), panMain),
                       QStringLiteral("chkRentAmt")))
{
    resize(520, 420);
    // The column order must match enum Column, because colEntrAmt, colCartAmt and colRentAmt index
    // these columns.
    rgrGrid->setColumns(
        {TRealColumn(QStringLiteral("LOCKER_NO"), QStringLiteral("락카번호"), 70).center()
             .textFooter(),
         TRealColumn(QStringLiteral("COME_NAME"), QStringLiteral("내장객명"), 100),
         amountColumn(QStringLiteral("ENTR_AMT"), QStringLiteral("입장금액")),
         amountColumn(QStringLiteral("CART_AMT"), QStringLiteral("카트금액")),
         amountColumn(QStringLiteral("RENT_AMT"), QStringLiteral("대여금액"))});
    chkCartAmt->setChecked(true);
    chkRentAmt->setChecked(true);

    auto layout = new QVBoxLayout(panMain);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addWidget(rgrGrid, 1);
    auto options = new QHBoxLayout;
    // makeGroup reparents the checkboxes into the new group box.
    options->addWidget(makeGroup(QStringLiteral("grpItems"), QStringLiteral("1/N 항목선택"),
                                 {chkCartAmt, chkRentAmt}));
    options->addWidget(rdgUnit);
    options->addWidget(makeGroup(QStringLiteral("grpEtc"), QStringLiteral("기타"),
                                 {chkAssignAmtDev}));
    options->addStretch(1);
    options->addWidget(bbt1aNExec);
    layout->addLayout(options);
}

int TfrmHZH070::AddRow(const QString &lockerNo, const QString &comeName, qint64 entrAmt,
                       qint64 cartAmt, qint64 rentAmt)
{
    // Amounts are written as plain numbers. The base AddRow pads or cuts the list to the grid's
    // column count.
    return AddRow(QStringList{lockerNo, comeName, QString::number(entrAmt),
                              QString::number(cartAmt), QString::number(rentAmt)});
}

QList<int> TfrmHZH070::splitColumns() const
{
    // The entry amount is never shared. With both boxes unticked, the list is empty and 1/N does
    // nothing.
    QList<int> columns;
    if (chkCartAmt->isChecked())
        columns.append(colCartAmt);
    if (chkRentAmt->isChecked())
        columns.append(colRentAmt);
    return columns;
}

bool TfrmHZH070::asksAmount(int col) const
{
    // An entry amount is taken whole, even with chkAssignAmtDev ticked.
    return col == colCartAmt || col == colRentAmt;
}
