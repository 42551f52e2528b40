/*
 * Lists the front desk's rental menu for one visit, ticks what the visit already rents and, on OK,
 * writes the ticked set back. showEvent fills the header labels and loads the list only on the
 * first show. LoadRentals first fills all menu rows with RENT_YN 'N', then reads the visit's
 * rented menu codes and sets 'Y' on matching rows. bbtOKClick posts the grid and runs SaveRentals
 * inside SaveInTransaction, which calls PR_HAI010_05 once to clear the visit and once more per
 * ticked menu; the dialog closes only after that returns.
 */
#include "frontdesk/TfrmHZH030.h"

#include "framework/FormHelpers.h"
#include "core/BusinessCodes.h"
#include "core/Globals.h"
#include "framework/TfrmZZI000.h"
#include "framework/grid/RealGrid.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// These names are both grid column keys and SQL column names, so they must match the query aliases
// in LoadRentals.
const QString kMenuCode = QStringLiteral("MENU_CODE");
const QString kRentYn = QStringLiteral("RENT_YN");
// AEDITSTATUS values for PR_HAI010_05: kAddRental for one menu, kRemoveRentals for all of the
// visit.
const QString kAddRental = QStringLiteral("2");
const QString kRemoveRentals = QStringLiteral("3");

} // namespace

TfrmHZH030::TfrmHZH030(QWidget *parent)
    : TfrmZZH000(QStringLiteral("frmHZH030"), parent)
    , wlbLockerNo(MakeValueLabel(panMain, QStringLiteral("wlbLockerNo")))
    , wlbComeName(MakeValueLabel(panMain, QStringLiteral("wlbComeName")))
    , rgrGrid(new TRealGrid(panMain))
    , prcRental(screenDb())
{
    setWindowTitle(QStringLiteral("물품대여"));
    bbtOK->setText(QStringLiteral("대여(F10)"));
    resize(440, 380);

    rgrGrid->setObjectName(QStringLiteral("rgrGrid"));
    rgrGrid->setColors(TRealColors::golf());
    rgrGrid->setColumns({
        TRealColumn(kMenuCode, QStringLiteral("대여메뉴코드"), 100).center().lock(),
        TRealColumn(QStringLiteral("MENU_NAME"), QStringLiteral("대여메뉴명"), 150).lock(),
        TRealColumn(QStringLiteral("UNIT_AMT"), QStringLiteral("단가"), 80)
            .right()
            .numberFormat(QStringLiteral("#,##0"))
            .lock(),
        TRealColumn(kRentYn, QStringLiteral("대여여부"), 60).checkBox(),
    });
    rgrGrid->setSortOnTitleClick(false);

    auto layout = new QVBoxLayout(panMain);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    auto head = new QGridLayout;
    head->addWidget(MakeCaption(panMain, QStringLiteral("락카번호")), 0, 0);
    head->addWidget(wlbLockerNo, 0, 1);
    head->addWidget(MakeCaption(panMain, QStringLiteral("성명")), 0, 2);
    head->addWidget(wlbComeName, 0, 3);
    head->setColumnStretch(1, 1);
    head->setColumnStretch(3, 2);
    layout->addLayout(head);
    layout->addWidget(rgrGrid, 1);
}

void TfrmHZH030::showEvent(QShowEvent *event)
{
    TfrmZZH000::showEvent(event);
    // Loading only once keeps the user's ticks when the dialog is shown again.
    if (m_loaded)
        return;
    m_loaded = true;
    wlbLockerNo->setText(lockerNo);
    wlbComeName->setText(comeName);
    LoadRentals();
    // Puts the current cell on the check-box column of the first row; an empty list skips this.
    if (rgrGrid->rowCount() > 0)
        rgrGrid->setCurrentCell(0, rgrGrid->columnIndex(kRentYn));
    rgrGrid->setFocus();
}

void TfrmHZH030::LoadRentals()
{
    // Cleared before the database check, so a closed database leaves an empty list rather than old
    // rows.
    rgrGrid->clearRows();
    db::Database &db = screenDb();
    if (!db.isOpen())
        return;
    try {
        db::Query menus(db);
        // The constant 'N' AS RENT_YN gives every row an unticked check box in the same fillAll
        // call.
        menus.setSql(QStringLiteral(
            "SELECT MENU_CODE, MENU_NAME, UNIT_AMT, 'N' AS RENT_YN FROM JB010MS "
            "WHERE UPJANG_CODE = :UPJANG_CODE AND MENU_GUBUN_CODE = :MENU_GUBUN_CODE "
            "ORDER BY MENU_CODE"));
        menus.bind(QStringLiteral("UPJANG_CODE"), QString(biz::kFrontUpjang));
        menus.bind(QStringLiteral("MENU_GUBUN_CODE"), QString(biz::kMenuRentFee));
        menus.open();
        rgrGrid->fillAll(menus);

        db::Query rented(db);
        rented.setSql(QStringLiteral(
            "SELECT DISTINCT MENU_CODE FROM HA020MS WHERE SALE_DATE = :SALE_DATE "
            "AND COME_COURSE = :COME_COURSE AND COME_TIME = :COME_TIME "
            "AND LOCKER_NO = :LOCKER_NO AND LOCKER_SEQ = :LOCKER_SEQ "
            "AND MENU_GUBUN = :MENU_GUBUN"));
        rented.bind(QStringLiteral("SALE_DATE"), saleDate)
            .bind(QStringLiteral("COME_COURSE"), comeCourse)
            .bind(QStringLiteral("COME_TIME"), comeTime)
            .bind(QStringLiteral("LOCKER_NO"), lockerNo)
            .bind(QStringLiteral("LOCKER_SEQ"), lockerSeq)
            .bind(QStringLiteral("MENU_GUBUN"), QString(biz::kMenuRentFee));
        rented.open();
        QSet<QString> codes;
        // A set, so membership tests are cheap and a code returned twice counts once.
        while (rented.next())
            codes.insert(rented.value(0));
        rented.close();
        // A rented code with no row in the menu list has nothing to tick, so it is not shown and
        // OK does not add it back.
        for (int row = 0; row < rgrGrid->rowCount(); ++row) {
            if (codes.contains(rgrGrid->cell(row, kMenuCode)))
                rgrGrid->setCell(row, kRentYn, QStringLiteral("Y"));
        }
        rgrGrid->resetRowStates();
    } catch (const db::DbError &) {
        // The dialog opens with what could be read.
    }
}

QStringList TfrmHZH030::checkedMenus() const
{
    QStringList codes;
    for (int row = 0; row < rgrGrid->rowCount(); ++row) {
        // Only the exact value "Y" counts as ticked.
        if (rgrGrid->cell(row, kRentYn) == QLatin1String("Y"))
            codes << rgrGrid->cell(row, kMenuCode);
    }
    return codes;
}

void TfrmHZH030::SaveRentals()
{
    // prcRental is reused for every call, so its name and parameters are reset before each exec.
    prcRental.setName(QStringLiteral("PR_HAI010_05"));
    prcRental.clearParams();
    prcRental.setParam(QStringLiteral("ASALE_DATE"), saleDate);
    prcRental.setParam(QStringLiteral("ALOCKER_NO"), lockerNo);
    prcRental.setParam(QStringLiteral("ALOCKER_SEQ"), lockerSeq);
    prcRental.setParam(QStringLiteral("ACOME_COURSE"), comeCourse);
    prcRental.setParam(QStringLiteral("ACOME_TIME"), comeTime);
    // The clearing call carries no menu code and must run before the adds; in the other order it
    // would remove the rows just added.
    prcRental.setParam(QStringLiteral("AEDITSTATUS"), kRemoveRentals);
    prcRental.exec();

    // With no ticks only the clearing call runs, leaving the visit with no rentals.
    for (const QString &menu : checkedMenus()) {
        prcRental.clearParams();
        prcRental.setParam(QStringLiteral("ASALE_DATE"), saleDate);
        prcRental.setParam(QStringLiteral("ALOCKER_NO"), lockerNo);
        prcRental.setParam(QStringLiteral("ALOCKER_SEQ"), lockerSeq);
        prcRental.setParam(QStringLiteral("AMENU_CODE"), menu);
        prcRental.setParam(QStringLiteral("ACOME_COURSE"), comeCourse);
        prcRental.setParam(QStringLiteral("ACOME_TIME"), comeTime);
        prcRental.setParam(QStringLiteral("AGUEST_TYPE"), guestType);
        prcRental.setParam(QStringLiteral("AMEMBER_NO"), memberNo);
        prcRental.setParam(QStringLiteral("AU_EMP_NO"), EmpNo);
        prcRental.setParam(QStringLiteral("AU_IP"), LocalIp);
        prcRental.setParam(QStringLiteral("AEDITSTATUS"), kAddRental);
        prcRental.exec();
    }
}

void TfrmHZH030::bbtOKClick()
{
    beginHandler(bbtOK);
    // SaveRentals reads the ticks from the grid cells, so the grid is posted before the save.
    rgrGrid->post();
    // A failure rolls back, shows the save error box and stops here: the dialog stays open.
    SaveInTransaction(screenDb(), [this] { SaveRentals(); });
    // The base OK runs only when SaveInTransaction returned.
    TfrmZZH000::bbtOKClick();
}
