/*
 * Takes the payment of one fee settlement and posts it. The constructor puts the header labels
 * above the payment frame `famIpgum` and guards its Credit tender. Each show started by the
 * program resets the frame's prepaid-card fields. `bbtOKClick` checks the tenders before the base
 * OK runs, and keeps the prepaid card for the cash receipt. `Save` works on a copy of the host's
 * rows through `runSave`, with `postSettlement` as the work. The copy replaces the rows, and the
 * cash receipt opens, only in the second callback.
 */
#include "payments/TfrmHZH120.h"

#include "common/SettlementCalls.h"
#include "framework/FormHelpers.h"
#include "framework/controls/CodeCombo.h"
#include "framework/controls/NumEdit.h"
#include "framework/grid/RealGrid.h"
#include "payments/TfrmHZH180.h"
#include "server/Numbers.h"
#include "shell/MessageBoxes.h"
#include "shell/TfrmZZD000.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Every tender line in `postSettlement` goes through this one procedure: it is passed to
// `postTender`, `postCash` and `postCardTenders` alike.
const QString kTenderProc = QStringLiteral("PR_HAI030_03");

} // namespace

TfrmHZH120::TfrmHZH120(QWidget *parent)
    : TPaymentDialog(QStringLiteral("frmHZH120"), QStringLiteral("D"), parent)
    , wlbLockerNo(MakeValueLabel(panMain, QStringLiteral("wlbLockerNo"), 60))
    , wlbRsvNo(MakeValueLabel(panMain, QStringLiteral("wlbRsvNo"), 100))
    , wlbEventNo(MakeValueLabel(panMain, QStringLiteral("wlbEventNo"), 80))
    , wlbEventName(MakeValueLabel(panMain, QStringLiteral("wlbEventName"), 140))
    , wlbMemberNo(MakeValueLabel(panMain, QStringLiteral("wlbMemberNo"), 100))
    , wlbComeName(MakeValueLabel(panMain, QStringLiteral("wlbComeName"), 100))
{
    // Two header rows hold captions in the even columns and values beside them; the group number
    // and group name share the one "단체" caption on row 0.
    auto header = new QGridLayout;
    header->addWidget(MakeCaption(panMain, QStringLiteral("락카번호")), 0, 0);
    header->addWidget(wlbLockerNo, 0, 1);
    header->addWidget(MakeCaption(panMain, QStringLiteral("예약번호")), 0, 2);
    header->addWidget(wlbRsvNo, 0, 3);
    header->addWidget(MakeCaption(panMain, QStringLiteral("단체")), 0, 4);
    header->addWidget(wlbEventNo, 0, 5);
    header->addWidget(wlbEventName, 0, 6);
    header->addWidget(MakeCaption(panMain, QStringLiteral("회원번호")), 1, 0);
    header->addWidget(wlbMemberNo, 1, 1);
    header->addWidget(MakeCaption(panMain, QStringLiteral("내장객")), 1, 2);
    header->addWidget(wlbComeName, 1, 3);
    auto layout = new QVBoxLayout(panMain);
    layout->addLayout(header);
    // The stretch factor 1 gives the payment frame any extra height, so the header keeps its
    // natural size.
    layout->addWidget(famIpgum, 1);

    setCloseByButtonsOnly(true);
    // Credit is chosen, by the mouse or by the keys, only for a credit member; a refused choice
    // goes back to Cash. OK asks again.
    famIpgum->setTenderGuard(TfamHZF000::Credit, [this] {
        // `allowed` starts false, so if `RunHandler` does not run `creditAllowed` to its end, the
        // guard still returns false and the Credit choice is refused.
        bool allowed = false;
        RunHandler([&] { allowed = creditAllowed(); });
        return allowed;
    });
}

void TfrmHZH120::showEvent(QShowEvent *event)
{
    // Only a show the program started (not one from the window system, such as a restore) resets
    // the frame, so each opening starts with no prepaid card and the first ticket kind.
    if (!event->spontaneous()) {
        wlbMemberNo->setText(MemberNo);
        wlbComeName->setText(ComeName);
        if (famIpgum->cboTiketGubun->count() > 0)
            famIpgum->cboTiketGubun->setCurrentIndex(0);
        famIpgum->chkSunbulCardNo->setChecked(false);
        famIpgum->edtSunbulCardNo->clear();
        // Clearing these keeps a prepaid card from an earlier opening out of this opening's cash
        // receipt.
        m_sunbulCardNo.clear();
        m_sunbulAmt.clear();
    }
    TPaymentDialog::showEvent(event);
}

bool TfrmHZH120::creditAllowed()
{
    // A member number must be longer than 9 characters after trimming: "123456789" is refused,
    // while "1234567890" goes on to the registration check.
    if (MemberNo.trimmed().size() <= 9) {
        ShowInfo(QStringLiteral("회원등록이 되어있지 않아 외상이 불가합니다."));
        return false;
    }
    db::Database &db = dbsDB();
    // Counts `KB010MS` rows for the member whose `DATE_TO` is not before today and whose
    // `TRUST_YN` is 'Y'. The dialect's today text is pasted into the statement, and the member
    // number is bound as a parameter.
    const int count = db.scalar(QStringLiteral("SELECT COUNT(*) FROM KB010MS WHERE MEMBER_NO = "
                                               ":MEMBER_NO AND DATE_TO >= %1 AND TRUST_YN = 'Y'")
                                    .arg(db.dialect().todayYmd()),
                                {{QStringLiteral("MEMBER_NO"), MemberNo.trimmed()}})
                          .toInt();
    // A NULL or empty scalar converts to 0 here and is refused as well.
    if (count <= 0) {
        ShowInfo(QStringLiteral("외상가능고객으로 등록되어 있지 않습니다. 재무팀에 확인바랍니다."));
        return false;
    }
    return true;
}

void TfrmHZH120::bbtOKClick()
{
    beginHandler(bbtOK);
    TfamHZF000 *f = famIpgum;
    checkSunbulCard();
    checkOffered();
    checkBalanced();
    // A group amount needs the group number from the header label, and a room amount needs a
    // reservation number in the frame's room information.
    if (f->tenderAmount(TfamHZF000::Event) > 0 && wlbEventNo->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("단체번호가 존재하지 않습니다"));
        Abort();
    }
    if (f->tenderAmount(TfamHZF000::Room) > 0 && f->roomInfo().RsvNo.trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("투숙객이 존재하지 않습니다"));
        Abort();
    }
    // However the amount came in, credit is taken only for a credit member, asked again now.
    if (f->tenderAmount(TfamHZF000::Credit) > 0 && !creditAllowed())
        Abort();
    // The prepaid card is kept only when cash is paid and the edit holds exactly 16 characters.
    // With 15 characters nothing is stored, and the cash receipt gets the empty values set on
    // show.
    if (f->tenderAmount(TfamHZF000::Cash) > 0 && f->edtSunbulCardNo->text().size() == 16) {
        m_sunbulCardNo = f->edtSunbulCardNo->text();
        m_sunbulAmt = QString::number(f->wneSunbulAmt->value());
    }
    // The prepaid values are stored before the base OK runs; `issueCashReceipt` later reads them.
    TfrmZZH000::bbtOKClick();
}

bool TfrmHZH120::Save(Rows &rows, int current)
{
    // An index outside the list returns false before anything is posted; for example, current -1
    // when no row is selected.
    if (current < 0 || current >= rows.size())
        return false;
    // The rows change only when the save has committed: a number drawn in a rolled-back save
    // was never issued.
    Rows work = rows;
    // Read once before the save, so the receipt gets the same cash amount the save posted.
    const qint64 cash = famIpgum->tenderAmount(TfamHZF000::Cash);
    return runSave([&] { postSettlement(work, current); },
                   [&] {
                       // The host's rows are replaced by the worked copy: padded to
                       // `SettleColumnCount` cells, with the current row marked paid and every row
                       // carrying the settlement number.
                       rows = work;
                       // Only now: a failed save and its retry must not issue two receipts.
                       if (cash > 0)
                           issueCashReceipt(cash);
                   });
}

void TfrmHZH120::postSettlement(Rows &rows, int current)
{
    // Padding to `SettleColumnCount` (35) keeps the direct indexing `rows[current][scPayYN]` and
    // `row[scPayNo]` in range. A row of 13 cells gains 22 empty ones.
    for (QStringList &row : rows) {
        while (row.size() < SettleColumnCount)
            row << QString();
    }
    // The first pass calls `PR_HAI030_01` once per row, with only the date, status "1", locker
    // number and locker sequence.
    const Params status{{QStringLiteral("ASALE_DATE"), SaleDate},
                        {QStringLiteral("AEDITSTATUS"), QStringLiteral("1")}};
    for (const QStringList &row : rows) {
        Params p = status;
        p.insert(QStringLiteral("ALOCKER_NO"), cell(row, scLockerNo));
        p.insert(QStringLiteral("ALOCKER_SEQ"), cell(row, scLockerSeq));
        callProc(QStringLiteral("PR_HAI030_01"), p);
    }

    // The current row is marked "Y" before the bill lines are written, so its line is posted as
    // paid, while the other rows go in with their own marks.
    rows[current][scPayYN] = QStringLiteral("Y");
    // The current row's settlement number is reused when present; otherwise one is drawn for the
    // sale date and suffix "D". Every row's bill line and `scPayNo` then carry that same number.
    QString payNo = cell(rows[current], scPayNo);
    if (payNo.isEmpty())
        payNo = QString::number(server::nextBillNo(dbsDB(), SaleDate, QStringLiteral("D")));
    for (const QStringList &row : rows) {
        Params p = BillLineParams(row);
        p.insert(status);
        p.insert(QStringLiteral("APAY_UNIT"), PayUnit);
        p.insert(QStringLiteral("APAY_NO"), payNo);
        callProc(QStringLiteral("PR_HAI030_02"), p);
    }
    for (QStringList &row : rows)
        row[scPayNo] = payNo;

    // The tenders, in the order the bill shows them.
    TfamHZF000 *f = famIpgum;
    // Tender codes, in order: "440" deposit with the reservation number, then cash, then cards,
    // "130" room, "150" group, "170" credit and "160" once per certificate row. The room number is
    // the building combo's value followed by the trimmed room number.
    if (f->wnlRsvAmt->value() > 0)
        postTender(kTenderProc, QStringLiteral("440"), f->wnlRsvAmt->value(),
                   wlbRsvNo->text().trimmed());
    postCash(kTenderProc);
    postCardTenders(kTenderProc);
    const qint64 room = f->tenderAmount(TfamHZF000::Room);
    const TRoomInfo &guest = f->roomInfo();
    if (room > 0)
        postTender(kTenderProc, QStringLiteral("130"), room, {},
                   {{QStringLiteral("AHOTEL_UPJANG_CODE"), guest.UpjangCode},
                    {QStringLiteral("AHOTEL_RSV_NO"), guest.RsvNo},
                    {QStringLiteral("AHOTEL_MANAGE_NO"), guest.ManageNo},
                    {QStringLiteral("AHOTEL_SEQ_NO"), QString()},
                    {QStringLiteral("AHOTEL_ROOM_NO"),
                     f->cboDongGubun->value() + f->edtRoomNo->text().trimmed()}});
    const qint64 group = f->tenderAmount(TfamHZF000::Event);
    if (group > 0)
        postTender(kTenderProc, QStringLiteral("150"), group, {},
                   {{QStringLiteral("AMEMBER_NO"), wlbEventNo->text().trimmed()},
                    {QStringLiteral("AMEMBER_NAME"), wlbEventName->text().trimmed()}});
    const qint64 credit = f->tenderAmount(TfamHZF000::Credit);
    if (credit > 0)
        postTender(kTenderProc, QStringLiteral("170"), credit);
    const TRealGrid *tikets = f->rgrTiket;
    for (int r = 0; r < tikets->rowCount(); ++r)
        postTender(kTenderProc, QStringLiteral("160"),
                   tikets->cell(r, TfamHZF000::colTiketUseAmt).toLongLong(),
                   tikets->cell(r, TfamHZF000::colTiketNo).trimmed());
    // `checkAllPosted` gets the deposit when it is positive, else 0; a deposit of -5 passes 0.
    checkAllPosted(f->wnlRsvAmt->value() > 0 ? f->wnlRsvAmt->value() : 0);

    // The receipt items of the settlement paid.
    const QStringList &cur = rows[current];
    // Maps each `PR_HAI030_05` parameter to its settlement column, read from the current row only;
    // the cart item comes from `scPayCart`, the paid cart amount.
    static const std::pair<const char *, int> itemColumns[] = {
        {"ALOCKER_NO", scLockerNo}, {"ALOCKER_SEQ", scLockerSeq}, {"ASALE_QTY", scSaleQty},
        {"AEXCISE_AMT", scExcise}, {"AEDU_AMT", scEdu}, {"AVILLAGE_AMT", scVillage},
        {"ASPORTS_AMT", scSports}, {"ACART_AMT", scPayCart}, {"AVAT_AMT", scVat},
        {"AETCSALE_FEE", scEtcSaleFee}, {"AVIRTUALENTR_FEE", scVirtualEntrFee},
        {"AGOLF_LOUNGE_AMT", scLounge}, {"ASHADE_HOUSE1T_AMT", scShade1T},
        {"ASHADE_HOUSE5T_AMT", scShade5T}, {"ASHADE_HOUSE15T_AMT", scShade15T},
        {"AGOLFETC_AMT", scEtc}};
    Params items{{QStringLiteral("ASALE_DATE"), SaleDate}};
    for (const auto &[param, col] : itemColumns)
        items.insert(QLatin1String(param), cell(cur, col));
    callProc(QStringLiteral("PR_HAI030_05"), items);

    // The tenders' own rows.
    postEasyChecks(false);
    // Room post-pay row: all task dates are the sale date, and the raising business unit is
    // "2001". The `ACO_` keys come from the guest's `To` fields, while the `AFIRST_` keys repeat
    // the guest's own.
    if (room > 0) {
        Params p{{QStringLiteral("AUPJANG_CODE"), guest.UpjangCode},
                 {QStringLiteral("ARSV_NO"), guest.RsvNo},
                 {QStringLiteral("AMANAGE_NO"), guest.ManageNo},
                 {QStringLiteral("ATASK_DATE"), SaleDate},
                 {QStringLiteral("ARAISE_UPJANG_CODE"), QStringLiteral("2001")},
                 {QStringLiteral("ALOCKER_NO"), LockerNo},
                 {QStringLiteral("ALOCKER_SEQ"), LockerSeq},
                 {QStringLiteral("ADEFERED_AMT"), QString::number(room)},
                 {QStringLiteral("ACO_UPJANG_CODE"), guest.ToUpjangCode},
                 {QStringLiteral("ACO_RSV_NO"), guest.ToRsvNo},
                 {QStringLiteral("ACO_MANAGE_NO"), guest.ToManageNo},
                 {QStringLiteral("ACO_TASK_DATE"), SaleDate},
                 {QStringLiteral("AFIRST_UPJANG_CODE"), guest.UpjangCode},
                 {QStringLiteral("AFIRST_RSV_NO"), guest.RsvNo},
                 {QStringLiteral("AFIRST_MANAGE_NO"), guest.ManageNo},
                 {QStringLiteral("AFIRST_TASK_DATE"), SaleDate},
                 {QStringLiteral("AEDITSTATUS"), QStringLiteral("1")}};
        callProc(QStringLiteral("PR_HZI010_07"), p);
    }
    // Group post-pay row, keyed by the sale date and the group number from the header.
    if (group > 0)
        callProc(QStringLiteral("PR_HZI010_06"),
                 {{QStringLiteral("ASALE_DATE"), SaleDate},
                  {QStringLiteral("AEVENT_NO"), wlbEventNo->text().trimmed()},
                  {QStringLiteral("AEDITSTATUS"), QStringLiteral("1")}});
    // One certificate row per certificate, under the bill number locker number + sequence + "D".
    // The kind is the number's first three characters: "GC1000123" gives "GC1".
    for (int r = 0; r < tikets->rowCount(); ++r) {
        const QString no = tikets->cell(r, TfamHZF000::colTiketNo).trimmed();
        callProc(QStringLiteral("PR_HZI010_05"),
                 {{QStringLiteral("ASALE_DATE"), SaleDate},
                  {QStringLiteral("AUPJANG_CODE"), QStringLiteral("2001")},
                  {QStringLiteral("APOS_NO"), QStringLiteral("01")},
                  {QStringLiteral("ABILL_NO"), LockerNo + LockerSeq + QStringLiteral("D")},
                  {QStringLiteral("APUB_NO"), no},
                  {QStringLiteral("APUB_KIND"), no.left(3)},
                  {QStringLiteral("APUB_AMT"), tikets->cell(r, TfamHZF000::colTiketPubAmt)},
                  {QStringLiteral("AUSE_AMT"), tikets->cell(r, TfamHZF000::colTiketUseAmt)},
                  {QStringLiteral("AEDITSTATUS"), QStringLiteral("1")}});
    }
}

TPaymentDialog::Params TfrmHZH120::BillLineParams(const QStringList &row)
{
    return settlementcalls::billLineParams(row);
}

void TfrmHZH120::issueCashReceipt(qint64 cashAmt)
{
    // A modal dialog in mode "R", with the cash as text and the prepaid values stored by OK;
    // `exec` returns only after the cashier closes it.
    TfrmHZH180 dlg(this);
    dlg.SetVisit(SaleDate, LockerNo, LockerSeq, ComeName, ComeCourse, ComeTime);
    dlg.Mode = QStringLiteral("R");
    dlg.CashAmt = QString::number(cashAmt);
    dlg.SunbulCardNo = m_sunbulCardNo;
    dlg.SunbulAmt = m_sunbulAmt;
    dlg.exec();
}
