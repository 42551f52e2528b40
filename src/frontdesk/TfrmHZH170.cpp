/*
 * Looks up tournaments in HD030MS by part of their name, newest date first. On OK it hands back
 * the current row's name and date, or clears both when the list is empty.
 */
#include "frontdesk/TfrmHZH170.h"

#include "framework/grid/RealGrid.h"

#include <QLineEdit>

TfrmHZH170::TfrmHZH170(QWidget *parent)
    : TCheckinLookup(QStringLiteral("frmHZH170"), parent)
    , edtGameName(new QLineEdit(panSearch))
{
    setWindowTitle(QStringLiteral("대회검색"));
    edtGameName->setObjectName(QStringLiteral("edtGameName"));
    edtGameName->setMaxLength(30);
    edtGameName->setMinimumWidth(180);
    addCaptionedField(QStringLiteral("대회명"), QStringLiteral("labGameName"), edtGameName);
    rgrGrid->setColumns(
        {TRealColumn(QStringLiteral("GAME_NAME"), QStringLiteral("대회명"), 260),
         TRealColumn(QStringLiteral("DSP_GAME_DATE"), QStringLiteral("대회일자"), 90).center(),
         TRealColumn(QStringLiteral("GAME_DATE")).hide()});
    setSearchFields({edtGameName}, {edtGameName});
}

void TfrmHZH170::bbtSearchClick()
{
    TCheckinLookup::bbtSearchClick();
    // GAME_DATE, stored as yyyymmdd, is shown as yyyy-mm-dd and also kept in a hidden column for
    // OK to read.
    qryQuery.setSql(QStringLiteral(
        "SELECT GAME_NAME, SUBSTR(GAME_DATE, 1, 4) || '-' || SUBSTR(GAME_DATE, 5, 2) || '-' || "
        "SUBSTR(GAME_DATE, 7, 2) AS DSP_GAME_DATE, GAME_DATE "
        "FROM HD030MS WHERE GAME_NAME LIKE :GAME_NAME ORDER BY GAME_DATE DESC, GAME_NAME"));
    qryQuery.bind(QStringLiteral("GAME_NAME"), ContainsPattern(edtGameName->text()));
    openLookup();
}

void TfrmHZH170::bbtOKClick()
{
    beginHandler(bbtOK);
    // Both results are cleared before aborting, so no earlier tournament is left for the caller.
    if (!hasRows()) {
        GameName.clear();
        GameDate.clear();
        Abort();
    }
    GameName = currentValue(QStringLiteral("GAME_NAME"));
    GameDate = currentValue(QStringLiteral("GAME_DATE"));
    TCheckinLookup::bbtOKClick();
}
