/*
 * Lists carts in four grid columns, mirrored by four entry fields bound with bindField. The search
 * takes no parameters. Saving walks the rows bottom-up, removing empty ones and giving a blank
 * RUN_YN the value "Y", then hands over to the base save through PR_HGI010_01. ShowCurrentRow
 * locks the cart number on stored rows and shows "Y" in the run combo for a blank flag.
 */
#include "course/TfrmHGI010.h"

#include "common/widgets/CodeFillers.h"
#include "framework/FormHelpers.h"
#include "framework/controls/CodeCombo.h"
#include "framework/grid/RealGrid.h"

#include <QSignalBlocker>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Code head that fills both the RUN_YN grid column and cboRunYn, so grid and combo offer the same
// flags.
const QString kRunHead = QStringLiteral("H0027");
// Flag written to any cart saved with an empty RUN_YN, and shown for such a row in ShowCurrentRow.
const QString kRunning = QStringLiteral("Y");
// Row column whose value "Y" marks a stored cart.
const QString kStored = QStringLiteral("TEMP");

} // namespace

TfrmHGI010::TfrmHGI010(QWidget *parent)
    : TRecordListScreen(QStringLiteral("frmHGI010"), parent)
    , edtCartNo(MakeEdit(panBody, QStringLiteral("edtCartNo"), 4))
    , edtCartName(MakeEdit(panBody, QStringLiteral("edtCartName"), 20))
    , cboRunYn(Named(new TCodeCombo(panBody), QStringLiteral("cboRunYn")))
    , edtRemark(MakeEdit(panBody, QStringLiteral("edtRemark"), 40))
{
    setWindowTitle(QStringLiteral("카트등록"));
    // No search conditions: the search panel holds only its buttons.
    buildGrid();
    buildBody();
    prcSaveData.setName(QStringLiteral("PR_HGI010_01"));
    SetSearchMode(true);
}

void TfrmHGI010::buildGrid()
{
    rgrGrid->setColumns({
        TRealColumn(QStringLiteral("CART_NO"), QStringLiteral("카트번호"), 70).center().maxLen(4),
        TRealColumn(QStringLiteral("CART_NAME"), QStringLiteral("카트명"), 140).maxLen(20),
        TRealColumn(QStringLiteral("RUN_YN"), QStringLiteral("운행여부"), 70).center(),
        TRealColumn(QStringLiteral("REMARK"), QStringLiteral("비고"), 220).maxLen(40),
    });
    FillCodeColumn(rgrGrid, rgrGrid->columnIndex(QStringLiteral("RUN_YN")), kRunHead);
    setKeyColumn(QStringLiteral("CART_NO"));
    // The number of a stored cart is drawn read-only.
    rgrGrid->setCellStyleHook([this](int row, int col, QColor &bg, QColor &) {
        if (isKeyColumn(col) && rgrGrid->cell(row, kStored) == QLatin1String("Y"))
            bg = rgrGrid->colors().readOnlyCell;
    });
}

void TfrmHGI010::buildBody()
{
    FillCodeCombo(cboRunYn, kRunHead);
    // Caption and field in display order. Each pair becomes one row of the form and is bound under
    // its caption.
    const struct
    {
        const char16_t *title;
        QWidget *field;
    } fields[] = {
        {u"카트번호", edtCartNo},
        {u"카트명", edtCartName},
        {u"운행여부", cboRunYn},
        {u"비고", edtRemark},
    };
    auto grid = new QGridLayout(panBody);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(8);
    int row = 0;
    for (const auto &f : fields) {
        const QString title = QString::fromUtf16(f.title);
        bindField(f.field, title);
        grid->addWidget(MakeCaption(panBody, title), row, 0);
        grid->addWidget(f.field, row, 1);
        ++row;
    }
    // The stretch row below the last field keeps the form at the top. Column 1 takes the spare
    // width.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
}

QString TfrmHGI010::querySql()
{
    return QStringLiteral("SELECT CART_NO, CART_NAME, RUN_YN, REMARK FROM HG010MS "
                          "ORDER BY CART_NO");
}

void TfrmHGI010::bbtSearchClick()
{
    qryQuery.setSql(querySql());
    TfrmHZI000::bbtSearchClick();
}

bool TfrmHGI010::SaveChanges()
{
    // Empty rows are no carts; a new cart runs unless another flag was chosen.
    for (int r = rgrGrid->rowCount() - 1; r >= 0; --r) {
        if (rgrGrid->isRowEmpty(r)) {
            removeRowQuietly(r);
            continue;
        }
        if (rgrGrid->cell(r, QStringLiteral("RUN_YN")).isEmpty())
            rgrGrid->setCell(r, QStringLiteral("RUN_YN"), kRunning);
    }
    return TRecordListScreen::SaveChanges();
}

void TfrmHGI010::ShowCurrentRow()
{
    TfrmHZI000::ShowCurrentRow();
    // The number is typed on carts not stored yet, however the row became current.
    const int row = rgrGrid->currentRow();
    if (row >= 0 && row < rgrGrid->rowCount()) {
        enableKeyFields(rgrGrid->cell(row, kStored) != QLatin1String("Y"));
        // A new cart shows what it is saved with unless another flag is chosen: running.
        if (rgrGrid->cell(row, QStringLiteral("RUN_YN")).isEmpty()) {
            // Blocks the combo's signals while "Y" is shown, so nothing listening for combo
            // changes is told of this display value.
            const QSignalBlocker quiet(cboRunYn);
            cboRunYn->setValue(kRunning);
        }
    }
}
