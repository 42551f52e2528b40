/*
 * Edits one day's locker post-pay bills in a grid, with entry fields bound to its columns, and
 * saves them through a named procedure. A search builds the SELECT for the chosen locker kind,
 * binds the date and the temporary locker, and keeps the date in m_saleDate. SaveChanges later
 * stamps that date on new rows. Rows left empty are removed on rowExit, and m_removing keeps a
 * removal that moves the current row from removing again. ShowCurrentRow locks the key fields on
 * rows whose TEMP cell is "Y", and a typed four-character business-place code fills in its name.
 */
#include "frontdesk/TfrmHAI040.h"

#include "core/BusinessCodes.h"

#include "common/widgets/CodeFillers.h"
#include "core/Utils.h"
#include "framework/FormHelpers.h"
#include "framework/controls/CodeCombo.h"
#include "framework/controls/MaskEdit.h"
#include "framework/controls/NumEdit.h"
#include "framework/grid/RealGrid.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// Bound as :CCD_TEMP_LOCKER_NO on every search: kind '1' lists only bills on this locker, and any
// other kind lists only bills not on it.
const QString kTempLocker(biz::kTempLocker);   // bills not yet given to a locker
// These are the values of the two cboLockerGubun items; querySql tests only for kTempKind, so any
// other value takes the exclusion branch.
const QString kTempKind = QStringLiteral("1");
const QString kFinalKind = QStringLiteral("2");

} // namespace

// The members are const pointers and are built here in the header's declaration order. panSearch
// and panBody belong to the TfrmHZI000 base, which is constructed first, so they already exist as
// parents.
TfrmHAI040::TfrmHAI040(QWidget *parent)
    : TfrmHZI000(QStringLiteral("frmHAI040"), parent)
    , mdtWorkDate(Named(new TMaskEdit(QStringLiteral("9999-99-99;0; "), panSearch),
                        QStringLiteral("mdtWorkDate")))
    , wlbYoil(MakeValueLabel(panSearch, QStringLiteral("wlbYoil")))
    , cboLockerGubun(Named(new TCodeCombo(panSearch), QStringLiteral("cboLockerGubun")))
    , edtUpjangCode(MakeEdit(panBody, QStringLiteral("edtUpjangCode"), 4))
    , edtUpjangName(MakeEdit(panBody, QStringLiteral("edtUpjangName"), 0, true))
    , bbtUpjangCode(MakeSpeedButton(panBody, QStringLiteral("bbtUpjangCode"), QStringLiteral("…"),
                                    QStringLiteral("영업장코드")))
    , edtPosNo(MakeEdit(panBody, QStringLiteral("edtPosNo"), 2))
    , edtSeqNo(MakeEdit(panBody, QStringLiteral("edtSeqNo"), 4))
    , cboSaleYn(Named(new TCodeCombo(panBody), QStringLiteral("cboSaleYn")))
    , edtBillNo(MakeEdit(panBody, QStringLiteral("edtBillNo"), 10))
    , wneSaleAmt(Named(new TNumEdit(panBody), QStringLiteral("wneSaleAmt")))
    , wlbHotelRsvNo(MakeValueLabel(panBody, QStringLiteral("wlbHotelRsvNo")))
    , wlbHotelManageNo(MakeValueLabel(panBody, QStringLiteral("wlbHotelManageNo")))
    , wlbHotelSeqNo(MakeValueLabel(panBody, QStringLiteral("wlbHotelSeqNo")))
    , wlbSaveGubun(MakeValueLabel(panBody, QStringLiteral("wlbSaveGubun")))
    , edtTempLockerNo(MakeEdit(panBody, QStringLiteral("edtTempLockerNo"), 3))
    , edtDeciLockerNo(MakeEdit(panBody, QStringLiteral("edtDeciLockerNo"), 3))
    , edtTempLockerSeq(MakeEdit(panBody, QStringLiteral("edtTempLockerSeq"), 0, true))
    , edtDeciLockerSeq(MakeEdit(panBody, QStringLiteral("edtDeciLockerSeq"), 0, true))
{
    // The search panel, grid and body are built before the rowExit connection, so no grid signal
    // reaches removeEmptyRowLeft while the columns are still being set up.
    setWindowTitle(QStringLiteral("락카후불 등록"));
    buildSearchPanel();
    buildGrid();
    buildBody();
    // Only the procedure's name is set here; this file binds none of its parameters.
    prcSaveData.setName(QStringLiteral("PR_HAI040_01"));
    // A row left with nothing in it is removed once the list has moved on.
    connect(rgrGrid, &TRealGrid::rowExit, this,
            [this](int row) { RunHandler([&] { removeEmptyRowLeft(row); }); });
    // bbtSaveClick adds a blank row only outside search mode, so a form opened this way gets none
    // until the mode changes.
    SetSearchMode(true);
}

void TfrmHAI040::buildSearchPanel()
{
    mdtWorkDate->setFixedWidth(90);
    wlbYoil->setFixedWidth(40);
    wlbYoil->setAlignment(Qt::AlignCenter);
    cboLockerGubun->addItem(QStringLiteral("임시락카"), kTempKind);
    cboLockerGubun->addItem(QStringLiteral("확정락카"), kFinalKind);
    // The default kind is the final one, so a first search lists the bills already moved off the
    // temporary locker.
    cboLockerGubun->setValue(kFinalKind);
    cboLockerGubun->setFixedWidth(100);
    addSearchField(MakeCaption(panSearch, QStringLiteral("영업일자")));
    addSearchField(mdtWorkDate);
    addSearchField(wlbYoil);
    addSearchField(MakeCaption(panSearch, QStringLiteral("락카구분")));
    addSearchField(cboLockerGubun);
}

void TfrmHAI040::buildGrid()
{
    // Each field name here is also a column of querySql's SELECT list, so a column added here
    // needs the statement extended too; SALE_YN shows "정상" for Y and "Void" for N.
    rgrGrid->setColumns({
        TRealColumn(QStringLiteral("UPJANG_CODE"), QStringLiteral("영업장코드"), 70).center(),
        TRealColumn(QStringLiteral("UPJANG_NAME"), QStringLiteral("영업장명"), 100),
        TRealColumn(QStringLiteral("POS_NO"), QStringLiteral("POS번호"), 55).center(),
        TRealColumn(QStringLiteral("BILL_NO"), QStringLiteral("영수증번호"), 90).center(),
        TRealColumn(QStringLiteral("SALE_YN"), QStringLiteral("판매여부"), 60)
            .center()
            .picks({QStringLiteral("정상"), QStringLiteral("Void")},
                   {QStringLiteral("Y"), QStringLiteral("N")}),
        TRealColumn(QStringLiteral("SEQ_NO"), QStringLiteral("순번"), 45).center(),
        TRealColumn(QStringLiteral("SALE_AMT"), QStringLiteral("금액"), 80)
            .right()
            .numberFormat(QStringLiteral("0,")),
        TRealColumn(QStringLiteral("HOTEL_RSV_NO"), QStringLiteral("예약번호(객실)"), 100),
        TRealColumn(QStringLiteral("HOTEL_MANAGE_NO"), QStringLiteral("관리번호(객실)"), 100),
        TRealColumn(QStringLiteral("HOTEL_SEQ_NO"), QStringLiteral("일련번호(객실)"), 90),
        TRealColumn(QStringLiteral("SAVE_GUBUN"), QStringLiteral("저장구분"), 80),
        TRealColumn(QStringLiteral("TEMP_LOCKER_NO"), QStringLiteral("임시락카번호"), 80).center(),
        TRealColumn(QStringLiteral("DECI_LOCKER_NO"), QStringLiteral("확정락카번호"), 80).center(),
        TRealColumn(QStringLiteral("TEMP_LOCKER_SEQ"), QStringLiteral("임시락카순번"), 80).center(),
        TRealColumn(QStringLiteral("DECI_LOCKER_SEQ"), QStringLiteral("확정락카순번"), 80).center(),
        // The date each bill is saved under (the list's date for new rows).
        TRealColumn(QStringLiteral("SALE_DATE"), QStringLiteral("SALE_DATE"), 80).hide(),
    });
    // SAVE_GUBUN cells are filled from code head H0018 through the shared code-column filler.
    FillCodeColumn(rgrGrid, rgrGrid->columnIndex(QStringLiteral("SAVE_GUBUN")),
                   QStringLiteral("H0018"));
    // These four columns together identify one bill; setKeyColumn marks them for isKeyColumn in
    // the style hook below.
    const QStringList keys{QStringLiteral("UPJANG_CODE"), QStringLiteral("POS_NO"),
                           QStringLiteral("BILL_NO"), QStringLiteral("SEQ_NO")};
    for (const QString &key : keys)
        setKeyColumn(key);
    // The key cells of a stored bill are drawn read-only.
    rgrGrid->setCellStyleHook([this](int row, int col, QColor &bg, QColor &) {
        // Only the background is changed; the text colour is left alone. For example, the BILL_NO
        // cell of a row whose TEMP is "Y" gets readOnlyCell, while the same cell on a row with an
        // empty TEMP keeps its normal colour.
        if (isKeyColumn(col) && rgrGrid->cell(row, QStringLiteral("TEMP")) == QLatin1String("Y"))
            bg = rgrGrid->colors().readOnlyCell;
    });
}

void TfrmHAI040::buildBody()
{
    cboSaleYn->addItem(QStringLiteral("정상"), QStringLiteral("Y"));
    cboSaleYn->addItem(QStringLiteral("Void"), QStringLiteral("N"));
    wneSaleAmt->setDisplayFormat(QStringLiteral("0,"));
    // Tab skips the button.
    bbtUpjangCode->setFocusPolicy(Qt::NoFocus);   // no action of its own

    // The order of this table sets both the row order of the captions and the order in which
    // bindField is called; each field is bound under the same title its caption shows.
    const struct
    {
        const char16_t *title;
        QWidget *field;
    } fields[] = {
        {u"영업장코드", edtUpjangCode},     {u"영업장명", edtUpjangName},
        {u"POS번호", edtPosNo},             {u"영수증번호", edtBillNo},
        {u"순번", edtSeqNo},                {u"판매여부", cboSaleYn},
        {u"금액", wneSaleAmt},              {u"예약번호(객실)", wlbHotelRsvNo},
        {u"관리번호(객실)", wlbHotelManageNo}, {u"일련번호(객실)", wlbHotelSeqNo},
        {u"저장구분", wlbSaveGubun},        {u"임시락카번호", edtTempLockerNo},
        {u"확정락카번호", edtDeciLockerNo},  {u"임시락카순번", edtTempLockerSeq},
        {u"확정락카순번", edtDeciLockerSeq},
    };
    auto grid = new QGridLayout(panBody);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(8);
    int row = 0;
    for (const auto &f : fields) {
        const QString title = QString::fromUtf16(f.title);
        bindField(f.field, title);
        grid->addWidget(MakeCaption(panBody, title), row, 0);
        // The code edit and its button share column 1 through a nested row; stretch 1 gives the
        // edit the spare width.
        if (f.field == edtUpjangCode) {
            auto line = new QHBoxLayout;
            line->addWidget(edtUpjangCode, 1);
            line->addWidget(bbtUpjangCode);
            grid->addLayout(line, row, 1);
        } else {
            grid->addWidget(f.field, row, 1);
        }
        ++row;
    }
    // An empty stretching row after the last field keeps the fields packed at the top of the
    // panel.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
}

// Kind "1" yields "H.TEMP_LOCKER_NO = :CCD_TEMP_LOCKER_NO". Any other kind yields the COALESCE
// form, where a null locker number compares as '' and so is still listed; a plain <> would drop
// null rows under SQL's null comparison.
QString TfrmHAI040::querySql(const QString &lockerGubun)
{
    const QString tempCondition =
        lockerGubun == kTempKind
            ? QStringLiteral("H.TEMP_LOCKER_NO = :CCD_TEMP_LOCKER_NO")
            : QStringLiteral("COALESCE(H.TEMP_LOCKER_NO, '') <> :CCD_TEMP_LOCKER_NO");
    // Only the locker condition is spliced in through %1; the date and locker number stay bound
    // parameters. Rows sharing all four key columns end up ordered by SALE_YN.
    return QStringLiteral(
               "SELECT H.UPJANG_CODE, J.UPJANG_NAME, H.POS_NO, H.BILL_NO, H.SALE_YN, H.SEQ_NO, "
               "H.SALE_AMT, H.HOTEL_RSV_NO, H.HOTEL_MANAGE_NO, H.HOTEL_SEQ_NO, H.SAVE_GUBUN, "
               "H.TEMP_LOCKER_NO, H.DECI_LOCKER_NO, H.TEMP_LOCKER_SEQ, H.DECI_LOCKER_SEQ, "
               "H.SALE_DATE "
               "FROM HA030MS H JOIN JA010MS J ON J.UPJANG_CODE = H.UPJANG_CODE "
               "WHERE H.SALE_DATE = :SALE_DATE AND %1 "
               "ORDER BY H.UPJANG_CODE, H.POS_NO, H.BILL_NO, H.SEQ_NO, H.SALE_YN")
        .arg(tempCondition);
}

// The date is taken before the query runs, so SaveChanges stamps new rows with the date of the
// list on screen rather than one typed in later.
void TfrmHAI040::bbtSearchClick()
{
    m_saleDate = workDate();
    qryQuery.setSql(querySql(cboLockerGubun->value()));
    qryQuery.bind(QStringLiteral("SALE_DATE"), m_saleDate);
    qryQuery.bind(QStringLiteral("CCD_TEMP_LOCKER_NO"), kTempLocker);
    // The base search runs qryQuery, so the SQL and both bindings must be set before this call.
    TfrmHZI000::bbtSearchClick();
}

// The row is skipped during a quiet removal, while rows are loading, when its index is no longer
// in the grid, or when it holds any value.
void TfrmHAI040::removeEmptyRowLeft(int row)
{
    if (m_removing || isLoading() || row < 0 || row >= rgrGrid->rowCount()
        || !rgrGrid->isRowEmpty(row))
        return;
    removeRowQuietly(row);
}

void TfrmHAI040::removeRowQuietly(int row)
{
    // Removing the current row moves the list to another row while this one still exists:
    // that move must not remove it a second time.
    const bool wasRemoving = m_removing;
    m_removing = true;
    rgrGrid->removeRow(row);
    // Restoring the previous value rather than false keeps the guard up when this runs inside
    // another quiet removal.
    m_removing = wasRemoving;
}

// Going from the last row down means removing row r never shifts a row not yet visited. For
// example, with rows 0 to 2 and row 2 empty, row 2 is removed and rows 1 and 0 keep their indexes.
bool TfrmHAI040::SaveChanges()
{
    // Empty rows are no bills; new rows are saved under the list's date.
    for (int r = rgrGrid->rowCount() - 1; r >= 0; --r) {
        if (rgrGrid->isRowEmpty(r)) {
            removeRowQuietly(r);
            continue;
        }
        // Rows loaded by a search carry their own SALE_DATE, so only rows typed in get the list's
        // date.
        if (rgrGrid->cell(r, QStringLiteral("SALE_DATE")).isEmpty())
            rgrGrid->setCell(r, QStringLiteral("SALE_DATE"), m_saleDate);
        // A new row shows "정상" until another flag is chosen.
        if (rgrGrid->cell(r, QStringLiteral("SALE_YN")).isEmpty())
            rgrGrid->setCell(r, QStringLiteral("SALE_YN"), QStringLiteral("Y"));
    }
    // The base save runs only after every remaining row has its date and sale flag.
    return TfrmHZI000::SaveChanges();
}

void TfrmHAI040::bbtSaveClick()
{
    TfrmHZI000::bbtSaveClick();
    // After a save leaves the list empty outside search mode, a blank row is added so entry can go
    // on.
    if (!isSearchMode() && rgrGrid->rowCount() == 0)
        addEmptyRow();
}

void TfrmHAI040::addEmptyRow()
{
    // The new row is made current and shown explicitly, so ShowCurrentRow enables the key fields
    // for it.
    const int row = rgrGrid->appendRow();
    rgrGrid->setCurrentRow(row);
    ShowCurrentRow();
}

void TfrmHAI040::ShowCurrentRow()
{
    // The base shows the row's values first, and the key fields are set after that. When the grid
    // has no current row, the key fields keep their previous state.
    TfrmHZI000::ShowCurrentRow();
    // The key is typed on rows not stored yet, however the row became current.
    const int row = rgrGrid->currentRow();
    if (row >= 0 && row < rgrGrid->rowCount())
        enableKeyFields(rgrGrid->cell(row, QStringLiteral("TEMP")) != QLatin1String("Y"));
}

void TfrmHAI040::edtChange(QWidget *field)
{
    TfrmHZI000::edtChange(field);
    // The lookup is skipped while a row is loading, so filling the fields from the grid runs no
    // query.
    if (field == edtUpjangCode && !isLoading())
        fillUpjangName();
}

void TfrmHAI040::fillUpjangName()
{
    // A code that is not exactly four characters after trimming, or a closed database, leaves the
    // name empty and clears the name field. For example, "A01" clears it, and so does a code with
    // no JA010MS row.
    const QString code = edtUpjangCode->text().trimmed();
    QString name;
    if (code.size() == 4 && screenDb().isOpen()) {
        try {
            db::Query q(screenDb());
            q.setSql(QStringLiteral(
                "SELECT UPJANG_NAME FROM JA010MS WHERE UPJANG_CODE = :UPJANG_CODE"));
            q.bind(QStringLiteral("UPJANG_CODE"), code);
            q.open();
            if (q.next())
                name = q.value(0);
            q.close();
        } catch (const db::DbError &) {
            // The name is only shown; the save checks the business place.
        }
    }
    // The name field is written only when its text differs.
    if (edtUpjangName->text() != name)
        edtUpjangName->setText(name);
}
