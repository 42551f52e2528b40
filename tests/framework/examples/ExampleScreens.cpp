/*
 * Implements example screens, each built on a different framework base and all working on
 * TEST_ITEM and PR_HXI900_01. Each constructor places its widgets into the panels the base
 * provides (panSearch, panMain, panBody, panButtons, rgrGrid). It then registers search fields,
 * grid columns, the query statement or the procedure name. The overridden handlers mostly adjust
 * state or SQL and then defer to the base. Counters and fault fields let tests see how often
 * handlers ran and make failures happen at chosen steps.
 */
#include "ExampleScreens.h"

#include "shell/MessageBoxes.h"
#include "framework/controls/MaskEdit.h"
#include "framework/controls/NumEdit.h"
#include "framework/grid/RealGrid.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QDialog>
#include <QPushButton>

// Each .cpp has its own static copy of this helper, which creates the widget under parent and
// gives it an object name.
template<typename T>
static T *named(QWidget *parent, const QString &name)
{
    auto w = new T(parent);
    w->setObjectName(name);
    return w;
}

// --- TfrmZXI900

TfrmZXI900::TfrmZXI900(QWidget *parent)
    : TfrmZZI010(QStringLiteral("frmZXI900"), parent)
{
    wlbFindCode = named<QLabel>(panSearch, QStringLiteral("wlbFindCode"));
    wlbFindCode->setText(QStringLiteral("품목코드"));
    edtFindCode = named<QLineEdit>(panSearch, QStringLiteral("edtFindCode"));
    addSearchField(wlbFindCode);
    addSearchField(edtFindCode);

    auto form = new QFormLayout(panMain);
    wlbName = named<QLabel>(panMain, QStringLiteral("wlbName"));
    wlbName->setText(QStringLiteral("품목명"));
    edtName = named<QLineEdit>(panMain, QStringLiteral("edtName"));
    form->addRow(wlbName, edtName);
    SetSearchMode(true);
}

void TfrmZXI900::bbtSearchClick()
{
    // The base runs first and the counter follows, so searches also counts searches that stop on
    // empty input.
    TfrmZZI010::bbtSearchClick();
    ++searches;
    if (edtFindCode->text().isEmpty()) {
        // The message is built from the label, so it names "품목코드".
        ShowInfo(MissingInputMessage(wlbFindCode));
        edtFindCode->setFocus();
        Abort();   // stays in search mode
    }
    // This is reached only past the empty check. For example, a code of "A001" puts "A001" into
    // edtName.
    edtName->setText(edtFindCode->text());
}

void TfrmZXI900::bbtSaveClick()
{
    TfrmZZI010::bbtSaveClick();
    ++saves;
}

// --- TfrmZXI920

TfrmZXI920::TfrmZXI920(QWidget *parent)
    : TfrmZZI000(QStringLiteral("frmZXI920"), parent)
{
    auto form = new QFormLayout(panMain);
    edtName = named<QLineEdit>(panMain, QStringLiteral("edtName"));
    form->addRow(QStringLiteral("품목명"), edtName);
    bbtOK = MakeButton(panButtons, QStringLiteral("bbtOK"), QStringLiteral("확인(F10)"));
    addButton(bbtOK);
    // Both the button and F10 lead to the same handler.
    ConnectClick(bbtOK, [this] { bbtOKClick(); });
    addHotkey(Qt::Key_F10, QStringLiteral("확인"), [this] { bbtOKClick(); });
}

void TfrmZXI920::bbtOKClick()
{
    // beginHandler(bbtOK) runs before the window closes with Accepted.
    beginHandler(bbtOK);
    closeModal(QDialog::Accepted);
}

// --- TfrmHXI900

static const char *const kItemSql =
    "SELECT ITEM_CODE, ITEM_NAME, ITEM_QTY FROM TEST_ITEM WHERE ITEM_CODE >= :CODE_FROM "
    "ORDER BY ITEM_CODE";

TfrmHXI900::TfrmHXI900(QWidget *parent)
    : TfrmHZI000(QStringLiteral("frmHXI900"), parent)
{
    edtCodeFrom = named<QLineEdit>(panSearch, QStringLiteral("edtCodeFrom"));
    addSearchField(edtCodeFrom);

    // The quantity column is right-aligned, and setKeyColumn makes ITEM_CODE the column that
    // identifies rows.
    rgrGrid->setColumns({TRealColumn(QStringLiteral("ITEM_CODE"), QStringLiteral("품목코드"), 80),
                         TRealColumn(QStringLiteral("ITEM_NAME"), QStringLiteral("품목명"), 160),
                         TRealColumn(QStringLiteral("ITEM_QTY"), QStringLiteral("수량"), 60)
                             .right()});
    setKeyColumn(QStringLiteral("ITEM_CODE"));

    auto form = new QFormLayout(panBody);
    edtItemCode = named<QLineEdit>(panBody, QStringLiteral("edtItemCode"));
    edtItemName = named<QLineEdit>(panBody, QStringLiteral("edtItemName"));
    wneItemQty = named<TNumEdit>(panBody, QStringLiteral("wneItemQty"));
    // The second argument matches the column captions given in setColumns, which ties each editor
    // to its grid column.
    bindField(edtItemCode, QStringLiteral("품목코드"));
    bindField(edtItemName, QStringLiteral("품목명"));
    bindField(wneItemQty, QStringLiteral("수량"));
    form->addRow(QStringLiteral("품목코드"), edtItemCode);
    form->addRow(QStringLiteral("품목명"), edtItemName);
    form->addRow(QStringLiteral("수량"), wneItemQty);

    // Saves go to the handler that ExampleDb registers, so registerProcedure must have run before
    // a save.
    prcSaveData.setName(QStringLiteral("PR_HXI900_01"));
    SetSearchMode(true);
}

void TfrmHXI900::bbtSearchClick()
{
    // The statement is set before every search; the code is bound only when given.
    qryQuery.setSql(QString::fromUtf8(kItemSql));
    // For example, entering "A002" lists A002 and later codes in code order.
    if (!edtCodeFrom->text().isEmpty())
        qryQuery.bind(QStringLiteral("CODE_FROM"), edtCodeFrom->text());
    TfrmHZI000::bbtSearchClick();
}

bool TfrmHXI900::CanLeaveRow(int row)
{
    // A name made only of spaces counts as empty. In that case the row is kept without asking the
    // base, and focus moves to the name editor.
    if (requireName && rgrGrid->cell(row, QStringLiteral("ITEM_NAME")).trimmed().isEmpty()) {
        ShowInfo(MissingInputMessage(QStringLiteral("품목명")));
        edtItemName->setFocus();
        return false;
    }
    return TfrmHZI000::CanLeaveRow(row);
}

bool TfrmHXI900::AfterSave()
{
    // "after save" throws before the base AfterSave runs. Any other value apart from "reload"
    // defers straight to the base.
    if (faultAfterCommit == QLatin1String("after save"))
        throw db::DbError(QStringLiteral("후처리 오류"));
    if (faultAfterCommit == QLatin1String("reload"))
        qryQuery.setSql(QStringLiteral("SELECT NO_SUCH_COLUMN FROM TEST_ITEM"));
    return TfrmHZI000::AfterSave();
}

// --- TfrmHXI910

TfrmHXI910::TfrmHXI910(QWidget *parent)
    : TfrmZZI080(QStringLiteral("frmHXI910"), parent)
{
    // ITEM_QTY gets a sum footer. The query is fixed here, unlike TfrmHXI900, which sets it on
    // every search.
    rgrGrid->setColumns({TRealColumn(QStringLiteral("ITEM_CODE"), QStringLiteral("품목코드"), 80),
                         TRealColumn(QStringLiteral("ITEM_NAME"), QStringLiteral("품목명"), 160),
                         TRealColumn(QStringLiteral("ITEM_QTY"), QStringLiteral("수량"), 60)
                             .right()
                             .sumFooter()});
    qryQuery.setSql(QStringLiteral("SELECT ITEM_CODE, ITEM_NAME, ITEM_QTY FROM TEST_ITEM "
                                   "ORDER BY ITEM_CODE"));
    prcProc.setName(QStringLiteral("PR_HXI900_01"));
}

// --- TfrmHXI930

TfrmHXI930::TfrmHXI930(QWidget *parent)
    : TfrmHZI020(QStringLiteral("frmHXI930"), parent)
{
    rgrGrid->setColumns({TRealColumn(QStringLiteral("ITEM_CODE"), QStringLiteral("품목코드"), 80),
                         TRealColumn(QStringLiteral("ITEM_NAME"), QStringLiteral("품목명"), 160),
                         TRealColumn(QStringLiteral("ITEM_QTY"), QStringLiteral("수량"), 60)
                             .right()});
    // This screen uses the same statement and procedure as TfrmHXI910, but its grid has no footer.
    qryQuery.setSql(QStringLiteral("SELECT ITEM_CODE, ITEM_NAME, ITEM_QTY FROM TEST_ITEM "
                                   "ORDER BY ITEM_CODE"));
    prcProc.setName(QStringLiteral("PR_HXI900_01"));
}

// --- TfrmHXS900

TfrmHXS900::TfrmHXS900(QWidget *parent)
    : TfrmHZS000(QStringLiteral("frmHXS900"), parent)
{
    mdtWorkDate = new TMaskEdit(QStringLiteral("9999-99-99;0; "), panSearch);
    mdtWorkDate->setObjectName(QStringLiteral("mdtWorkDate"));
    wlbYoil = named<QLabel>(panSearch, QStringLiteral("wlbYoil"));
    mdtWorkDateTo = new TMaskEdit(QStringLiteral("9999-99-99;0; "), panSearch);
    mdtWorkDateTo->setObjectName(QStringLiteral("mdtWorkDateTo"));
    wlbYoilTo = named<QLabel>(panSearch, QStringLiteral("wlbYoilTo"));
    // The two date edits and their labels become search fields in from, label, to, label order.
    for (QWidget *w : {static_cast<QWidget *>(mdtWorkDate), static_cast<QWidget *>(wlbYoil),
                       static_cast<QWidget *>(mdtWorkDateTo), static_cast<QWidget *>(wlbYoilTo)})
        addSearchField(w);

    rgrGrid->setColumns({TRealColumn(QStringLiteral("ITEM_CODE"), QStringLiteral("품목코드"), 80),
                         TRealColumn(QStringLiteral("ITEM_NAME"), QStringLiteral("품목명"), 160),
                         TRealColumn(QStringLiteral("ITEM_QTY"), QStringLiteral("수량"), 60)
                             .right()
                             .sumFooter()});
    rgrGrid->setFooterVisible(true);
    // prepareDates is called last, after the date edits exist.
    prepareDates();
}

void TfrmHXS900::bbtSearchClick()
{
    // The date fields do not appear in the statement, so every search lists all rows.
    qryQuery.setSql(QStringLiteral("SELECT ITEM_CODE, ITEM_NAME, ITEM_QTY FROM TEST_ITEM "
                                   "ORDER BY ITEM_CODE"));
    TfrmHZS000::bbtSearchClick();
}

// --- TfrmHXH900

TfrmHXH900::TfrmHXH900(QWidget *parent)
    : TfrmHZH000(QStringLiteral("frmHXH900"), parent)
{
    edtName = named<QLineEdit>(panSearch, QStringLiteral("edtName"));
    addSearchField(edtName);
    rgrGrid->setColumns({TRealColumn(QStringLiteral("ITEM_CODE"), QStringLiteral("품목코드"), 80),
                         TRealColumn(QStringLiteral("ITEM_NAME"), QStringLiteral("품목명"), 160)});
}

void TfrmHXH900::bbtSearchClick()
{
    // The base runs before the statement is set, and OpenQuery then runs the query with the bound
    // name.
    TfrmHZH000::bbtSearchClick();
    qryQuery.setSql(QStringLiteral("SELECT ITEM_CODE, ITEM_NAME FROM TEST_ITEM "
                                   "WHERE ITEM_NAME LIKE :NAME ORDER BY ITEM_CODE"));
    // The trailing % makes this a prefix match: "품목" finds every name starting with it, and empty
    // input gives "%", which matches every non-null name.
    qryQuery.bind(QStringLiteral("NAME"), edtName->text() + QLatin1Char('%'));
    OpenQuery();
}

void TfrmHXH900::bbtOKClick()
{
    beginHandler(bbtOK);
    // Column 0 is ITEM_CODE. With no current row (index below zero), selectedCode is set to an
    // empty string. It is set before the base OK runs, so the caller can read it afterwards.
    selectedCode = rgrGrid->currentRow() >= 0 ? rgrGrid->cell(rgrGrid->currentRow(), 0)
                                              : QString();
    TfrmHZH000::bbtOKClick();
}
