/*
 * Looks up the visits of one business date whose player name matches the typed text and that carry
 * a member number, and passes the chosen row's member number and player name to the caller. The
 * constructor adds the name and date fields and a two-column list; bbtSearchClick runs the base
 * search step, then sets and binds the query and opens the list; bbtOKClick reads the current row.
 */
#include "frontdesk/TfrmHZH011.h"

#include "framework/controls/MaskEdit.h"
#include "framework/grid/RealGrid.h"

#include <QLineEdit>

TfrmHZH011::TfrmHZH011(QWidget *parent)
    : TCheckinLookup(QStringLiteral("frmHZH011"), parent)
    , edtMemberName(new QLineEdit(panSearch))
    , mdtWorkDate(new TMaskEdit(QStringLiteral("9999-99-99;0; "), panSearch))
{
    setWindowTitle(QStringLiteral("내장객회원검색"));
    edtMemberName->setObjectName(QStringLiteral("edtMemberName"));
    edtMemberName->setMaxLength(30);
    mdtWorkDate->setObjectName(QStringLiteral("mdtWorkDate"));
    mdtWorkDate->setFixedWidth(90);
    addCaptionedField(QStringLiteral("회원명"), QStringLiteral("labMemberName"), edtMemberName);
    addCaptionedField(QStringLiteral("영업일자"), QStringLiteral("labWorkDate"), mdtWorkDate);
    rgrGrid->setColumns(
        {TRealColumn(QStringLiteral("MEMBER_NO"), QStringLiteral("MEMBER_NO"), 110).center(),
         TRealColumn(QStringLiteral("COME_NAME"), QStringLiteral("COME_NAME"), 160)});
    setSearchFields({edtMemberName, mdtWorkDate}, {edtMemberName});
}

void TfrmHZH011::bbtSearchClick()
{
    TCheckinLookup::bbtSearchClick();
    // COALESCE makes a NULL member number compare like an empty one, so visits without a member
    // are left out either way.
    qryQuery.setSql(QStringLiteral("SELECT MEMBER_NO, COME_NAME FROM HA010MS "
                                   "WHERE SALE_DATE = :SALE_DATE AND COME_NAME LIKE :COME_NAME "
                                   "AND COALESCE(MEMBER_NO, '') <> ''"));
    qryQuery.bind(QStringLiteral("SALE_DATE"), mdtWorkDate->text());
    // The typed name is passed through ContainsPattern before it is bound to the LIKE.
    qryQuery.bind(QStringLiteral("COME_NAME"), ContainsPattern(edtMemberName->text()));
    openLookup();
}

void TfrmHZH011::bbtOKClick()
{
    beginHandler(bbtOK);
    // With an empty list both outputs are cleared before Abort, so a value left from an earlier OK
    // is not handed back.
    if (!hasRows()) {
        MemberNo.clear();
        MemberName.clear();
        Abort();
    }
    MemberNo = currentValue(QStringLiteral("MEMBER_NO"));
    MemberName = currentValue(QStringLiteral("COME_NAME"));
    TCheckinLookup::bbtOKClick();
}
