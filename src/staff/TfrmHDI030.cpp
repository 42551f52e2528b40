/*
 * Edits the penalties of one caddy in one month. A search requires both the month and the caddy
 * number, remembers the number, and lists HE030MS rows joined to ZX010MS for the code's name and
 * penalty. WORK_DATE and SEQ_NO are key columns of the list. Each saved row is given the searched
 * caddy number as ACADY_NO, since the list has no caddy column.
 */
#include "staff/TfrmHDI030.h"

#include "framework/FormHelpers.h"
#include "framework/controls/MaskEdit.h"
#include "framework/grid/RealGrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

TfrmHDI030::TfrmHDI030(QWidget *parent)
    : TCaddyInputScreen(QStringLiteral("frmHDI030"), parent)
    , mdtWorkMonth(Named(new TMaskEdit(QStringLiteral("9999-99;0; "), panSearch),
                         QStringLiteral("mdtWorkMonth")))
    , edtCadyNo(MakeEdit(panSearch, QStringLiteral("edtCadyNo"), 6))
    , bbtCadyNo(MakeSpeedButton(panSearch, QStringLiteral("bbtCadyNo"), QStringLiteral("…"),
                                QStringLiteral("캐디번호")))
    , mdtJobDate(Named(new TMaskEdit(QStringLiteral("9999-99-99;0; "), panBody),
                       QStringLiteral("mdtJobDate")))
    , wlbSeqNo(MakeValueLabel(panBody, QStringLiteral("wlbSeqNo")))
    , edtPenaltyGubun(MakeEdit(panBody, QStringLiteral("edtPenaltyGubun"), 2))
    , bbtPenaltyGubun(MakeSpeedButton(panBody, QStringLiteral("bbtPenaltyGubun"),
                                      QStringLiteral("…"), QStringLiteral("PENALTY코드")))
    , edtPenaltyName(MakeEdit(panBody, QStringLiteral("edtPenaltyName"), 100, true))
    , edtPenalty(MakeEdit(panBody, QStringLiteral("edtPenalty"), 100, true))
    , edtRemark(MakeEdit(panBody, QStringLiteral("edtRemark"), 60))
{
    setWindowTitle(QStringLiteral("캐디PENALTY 등록"));
    mdtWorkMonth->setFixedWidth(70);
    edtCadyNo->setFixedWidth(70);
    bbtCadyNo->setFocusPolicy(Qt::NoFocus);
    bbtPenaltyGubun->setFocusPolicy(Qt::NoFocus);
    // Kept as members so ShowMissingInput can name the empty search field.
    m_monthCaption = MakeCaption(panSearch, QStringLiteral("등록년월"));
    m_cadyCaption = MakeCaption(panSearch, QStringLiteral("캐디번호"));
    addSearchField(m_monthCaption);
    addSearchField(mdtWorkMonth);
    addSearchField(m_cadyCaption);
    addSearchField(edtCadyNo);
    addSearchField(bbtCadyNo);

    rgrGrid->setColumns({
        TRealColumn(QStringLiteral("WORK_DATE"), QStringLiteral("등록일자"), 80).center(),
        TRealColumn(QStringLiteral("SEQ_NO"), QStringLiteral("순번"), 40).center(),
        TRealColumn(QStringLiteral("PENALTY_GUBUN"), QStringLiteral("PENALTY코드"), 80).center(),
        TRealColumn(QStringLiteral("PENALTY_NAME"), QStringLiteral("PENALTY명"), 120),
        TRealColumn(QStringLiteral("PENALTY"), QStringLiteral("PENALTY"), 60).right(),
        TRealColumn(QStringLiteral("REMARK"), QStringLiteral("비고"), 200),
    });
    // A stored penalty is found by its date and number: they are typed on new rows only.
    setKeyColumn(QStringLiteral("WORK_DATE"));
    setKeyColumn(QStringLiteral("SEQ_NO"));

    auto grid = new QGridLayout(panBody);
    grid->setContentsMargins(12, 12, 12, 12);
    const struct
    {
        const char16_t *title;
        QWidget *field;
    } fields[] = {{u"등록일자", mdtJobDate},       {u"순번", wlbSeqNo},
                  {u"PENALTY코드", edtPenaltyGubun}, {u"PENALTY명", edtPenaltyName},
                  {u"PENALTY", edtPenalty},         {u"비고", edtRemark}};
    int row = 0;
    for (const auto &f : fields) {
        const QString title = QString::fromUtf16(f.title);
        bindField(f.field, title);
        grid->addWidget(MakeCaption(panBody, title), row, 0);
        // The code edit and its button share one cell, with the edit taking the stretch.
        if (f.field == edtPenaltyGubun) {
            auto line = new QHBoxLayout;
            line->addWidget(edtPenaltyGubun, 1);
            line->addWidget(bbtPenaltyGubun);
            grid->addLayout(line, row, 1);
        } else {
            grid->addWidget(f.field, row, 1);
        }
        ++row;
    }
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);

    prcSaveData.setName(QStringLiteral("PR_HDI030_01"));
    SetSearchMode(true);
}

void TfrmHDI030::bbtSearchClick()
{
    if (!IsButtonUsable(bbtSearch))
        return;
    // Compared with the first six characters of WORK_DATE, so only a six-character text can match
    // any row.
    const QString month = mdtWorkMonth->text().trimmed();
    // An empty month is reported against its caption and the month box before anything is queried;
    // the caddy number is checked the same way next.
    if (month.isEmpty()) {
        ShowMissingInput(m_monthCaption, mdtWorkMonth);
        Abort();
    }
    const QString cadyNo = edtCadyNo->text().trimmed();
    if (cadyNo.isEmpty()) {
        ShowMissingInput(m_cadyCaption, edtCadyNo);
        Abort();
    }
    // Set only after both checks pass; BeforeSaveRow sends it with every row.
    m_cadyNo = cadyNo;
    // Inner join: a penalty whose code has no ZX010MS entry under head H0022 is not listed.
    qryQuery.setSql(QStringLiteral(
        "SELECT A.WORK_DATE, A.SEQ_NO, A.PENALTY_GUBUN, C.DETAIL_NAME AS PENALTY_NAME, "
        "C.ITEM1 AS PENALTY, A.REMARK FROM HE030MS A JOIN ZX010MS C "
        "ON C.HEAD = :CCH_PENALTY_GUBUN_CODE AND C.DETAIL = A.PENALTY_GUBUN "
        "WHERE A.CADY_NO = :CADY_NO AND SUBSTR(A.WORK_DATE, 1, 6) = :WORK_MONTH "
        "ORDER BY A.WORK_DATE, A.SEQ_NO"));
    qryQuery.bind(QStringLiteral("WORK_MONTH"), month);
    qryQuery.bind(QStringLiteral("CADY_NO"), cadyNo);
    qryQuery.bind(QStringLiteral("CCH_PENALTY_GUBUN_CODE"), QStringLiteral("H0022"));
    TCaddyInputScreen::bbtSearchClick();
}

void TfrmHDI030::BeforeSaveRow(const TChangeEntry &)
{
    // Rows carry no caddy number of their own, so the searched one is attached on save.
    prcSaveData.setParam(QStringLiteral("ACADY_NO"), m_cadyNo);
}
