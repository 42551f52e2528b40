// The check-in screen's further buttons: fee change, rentals, game progress, reservation
// remarks, locker tags, the reservation check and the package coupons.

#include "frontdesk/TfrmHAI010.h"

#include "common/LockerServices.h"
#include "common/SharedQuery.h"
#include "core/Globals.h"
#include "core/Utils.h"
#include "framework/controls/CodeCombo.h"
#include "framework/controls/MaskEdit.h"
#include "framework/controls/NumEdit.h"
#include "framework/grid/RealGrid.h"
#include "frontdesk/CheckinDialogs.h"
#include "frontdesk/TfrmHAH011.h"
#include "frontdesk/TfrmHAH012.h"
#include "frontdesk/TfrmHZH030.h"
#include "frontdesk/TfrmHZH050.h"
#include "shell/MessageBoxes.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <memory>

namespace {

// Reads a player-list cell by its field name, turning the C string name into a QString as Latin-1.
QString cellOf(const TRealGrid *grid, int row, const char *name)
{
    return grid->cell(row, QString::fromLatin1(name));
}

} // namespace

// --- Fee change

void TfrmHAI010::sbtChargeChangeClick()
{
    // Cleared on every click, even in search mode, so the only settling locker a later save can
    // see is one confirmed during this click.
    SettleLocker.clear();
    if (isSearchMode())
        return;
    if (edtComeName->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("내장객명 등록후 처리하십시요"));
        return;
    }
    if (edtChargeCode->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("요금설정후 처리하십시요"));
        return;
    }
    const QString locker = edtLockerNo->text();
    // Reads the entry amount still unpaid (PAY_YN 'N') for this locker on the work date, falling
    // back to "0" when nothing comes back.
    const QString entryAmount = common::firstValue(
        QStringLiteral("SELECT PAY_ENTR_AMT FROM HA070MS WHERE SALE_DATE = :SALE_DATE "
                       "AND LOCKER_NO = :LOCKER_NO AND PAY_YN = 'N'"),
        {{QStringLiteral("SALE_DATE"), workDate()}, {QStringLiteral("LOCKER_NO"), locker}},
        QStringLiteral("0"), QStringLiteral("0"), common::SharedQuery::Temp);
    // A positive amount means the locker is being settled. After the desk agrees, Save is enabled
    // and the locker number followed by its sequence is kept; for example, locker "105" with
    // sequence "1" gives "1051".
    if (TextToInt64(entryAmount) > 0) {
        if (!AskYesNo(QStringLiteral("정산중인 락카입니다. 요금변경 하시겠습니까?")))
            return;
        bbtSave->setEnabled(true);
        SettleLocker = locker + edtLockerSeq->text();
    }
    // The dialog starts from the tee time of the context and the current player's fee codes as
    // they stand in the bound fields.
    TfrmHZH050 dialog(window());
    dialog.saleDate = m_context.SaleDate;
    dialog.comeCourse = m_context.ComeCourse;
    dialog.comeTime = m_context.ComeTime;
    dialog.lockerNo = locker;
    dialog.lockerSeq = edtLockerSeq->text();
    dialog.comeName = edtComeName->text();
    dialog.memberNo = edtMemberNo->text();
    dialog.guestType = edtGuestType->text();
    dialog.businessGubun = edtBusinessCode->text();
    dialog.chargeGubun = edtChargeCode->text();
    dialog.rateGubun = edtRateCode->text();
    dialog.roundGubun = cboRound->value();
    dialog.detailGubun = edtDetailCode->text();
    dialog.SetFeeCodes(cboRound->value(), edtChargeCode->text(), edtRateCode->text());
    if (!RunCheckinDialog(dialog)) {
        // No fee was changed: the save names no settling locker to the cart charge.
        SettleLocker.clear();
        return;
    }
    // Only an accepted dialog reaches here: its round value and fee result replace the current
    // row's codes through setCodes.
    cboRound->setValue(dialog.roundValue());
    setCodes(dialog.feeResult());
}

// --- Rentals

void TfrmHAI010::bbtRentClick()
{
    beginHandler(bbtRent);
    const int row = rgrGrid->currentRow();
    // Rentals need a name and a locker in the bound fields before anything else is checked.
    if (edtComeName->text().trimmed().isEmpty() || edtLockerNo->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("내장객명, 락카번호를 먼저 등록후 처리하십시요"));
        return;
    }
    // A row counts as saved only when its TEMP cell is "Y". With no current row, or a row still
    // being edited, the desk is told to save first.
    if (row < 0 || cellOf(rgrGrid, row, "TEMP") != QLatin1String("Y")) {
        ShowInfo(QStringLiteral("현재 편집중인 자료입니다. 저장후 처리하십시요"));
        return;
    }
    TfrmHZH030 dialog(window());
    dialog.lockerNo = edtLockerNo->text();
    dialog.comeName = edtComeName->text();
    dialog.saleDate = m_context.SaleDate;
    dialog.comeCourse = m_context.ComeCourse;
    dialog.comeTime = m_context.ComeTime;
    dialog.lockerSeq = edtLockerSeq->text();
    dialog.guestType = edtGuestType->text();
    dialog.memberNo = edtMemberNo->text();
    // Charges are reloaded only after an accepted dialog, so rgrCharge then shows the rental.
    if (RunCheckinDialog(dialog))
        loadCharges();
}

// --- Game progress

void TfrmHAI010::sbtRoundSaveClick()
{
    beginHandler(sbtRoundSave);
    // Status "2" confirms the game progress of the chosen tee time.
    callRoundInfo(QStringLiteral("2"));
}

void TfrmHAI010::sbtRoundDeleteClick()
{
    beginHandler(sbtRoundDelete);
    // Status "3" withdraws it.
    callRoundInfo(QStringLiteral("3"));
}

// Sends the tee time, the caddie and cart counts from the team panel, the status, and the employee
// and IP to PR_HAI010_04. Without a chosen tee time nothing is sent.
void TfrmHAI010::callRoundInfo(const QString &status)
{
    if (m_context.isEmpty())
        return;
    QString msg;
    try {
        prcRoundInfo.clearParams();
        prcRoundInfo.setParam(QStringLiteral("APOST_DATE"), m_context.SaleDate);
        prcRoundInfo.setParam(QStringLiteral("APOST_COURSE"), m_context.ComeCourse);
        prcRoundInfo.setParam(QStringLiteral("APOST_TIME"), m_context.ComeTime);
        prcRoundInfo.setParam(QStringLiteral("APOST_CADY_CNT"), wnePostCady->value());
        prcRoundInfo.setParam(QStringLiteral("APOST_CART_CNT"), wnePostCart->value());
        prcRoundInfo.setParam(QStringLiteral("APOST_STATUS"), status);
        prcRoundInfo.setParam(QStringLiteral("AU_EMP_NO"), EmpNo);
        prcRoundInfo.setParam(QStringLiteral("AU_IP"), LocalIp);
        prcRoundInfo.exec();
        // AMSG is the procedure's own answer. When it is not empty it is shown as it stands and
        // the round buttons keep their state.
        msg = prcRoundInfo.param(QStringLiteral("AMSG"));
    } catch (const db::DbError &) {
        // A database error shows a general message and also leaves the buttons unchanged.
        ShowInfo(QStringLiteral("경기진행정보 생성중 오류가 발생했습니다"));
        return;
    }
    if (!msg.isEmpty()) {
        ShowInfo(msg);
        return;
    }
    const bool confirmed = status == QLatin1String("2");
    ShowInfo(confirmed ? QStringLiteral("경기진행정보가 정상적으로 확정처리 되었습니다")
                       : QStringLiteral("경기진행정보가 정상적으로 취소처리 되었습니다"));
    // After a confirmation the buttons are set for a recorded round; after a withdrawal they are
    // set for a missing one.
    setRoundButtons(confirmed);
}

// --- Reservation remarks

void TfrmHAI010::sbtRemarkSaveClick()
{
    beginHandler(sbtRemarkSave);
    const QString remarks = memRsvRemark->toPlainText();
    // Remarks that are empty or only spaces are refused before any database call.
    if (remarks.trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("저장할 참고사항을 먼저 입력하십시요"));
        return;
    }
    // A failure reported by the procedure is thrown as a db::DbError. It therefore leaves the
    // lambda by the same path as an error raised by exec itself.
    SaveInTransaction(screenDb(), [&] {
        prcRsvRemark.clearParams();
        prcRsvRemark.setParam(QStringLiteral("ARSV_NO"), m_context.RsvNo);
        prcRsvRemark.setParam(QStringLiteral("AREMARKS"), remarks);
        // The food flag is "Y" when the box is checked and an empty string otherwise.
        prcRsvRemark.setParam(QStringLiteral("AFOOD_YN"),
                              chk_PkgFoodYN->isChecked() ? QStringLiteral("Y") : QString());
        prcRsvRemark.setParam(QStringLiteral("AU_EMP_NO"), EmpNo);
        prcRsvRemark.setParam(QStringLiteral("AU_IP"), LocalIp);
        prcRsvRemark.exec();
        if (prcRsvRemark.failed())
            throw db::DbError(prcRsvRemark.errorText());
    });
    // The lists show the remarks as stored.
    if (fillCourseLists()) {
        // After the lists are refilled, the tee time of the context is selected again and its
        // reservation tabs are shown from the refreshed row.
        reselectContext();
        if (TRealGrid *list = activeCourseList(); list && list->currentRow() >= 0)
            showReservation(list, list->currentRow());
    }
    SetStatusMessage(QStringLiteral("자료를 저장했습니다."));
}

// --- Locker tags

TLockerTag TfrmHAI010::lockerTagOf(int row) const
{
    // DivideCode stays empty here; printTags fills it in before printing.
    TLockerTag tag;
    tag.ComeDate = m_context.SaleDate;
    tag.ComeName = cellOf(rgrGrid, row, "COME_NAME");
    // "OUT" only when the out-course list is active. Before any list has been entered the tag says
    // "IN".
    tag.InOut = activeCourseList() == rgrOutCourse ? QStringLiteral("OUT")
                                                   : QStringLiteral("IN");
    tag.ComeTime = m_context.ComeTime;
    tag.LockerNo = cellOf(rgrGrid, row, "LOCKER_NO");
    return tag;
}

// Prints the current row only; with no current row nothing is printed.
void TfrmHAI010::sbtviewprintClick()
{
    beginHandler(sbtviewprint);
    const int row = rgrGrid->currentRow();
    if (row >= 0)
        printTags({row});
}

// Passes every row of the player list in order; rows without a locker are skipped later.
void TfrmHAI010::sbtviewprint_AllClick()
{
    beginHandler(sbtviewprint_All);
    QList<int> rows;
    for (int r = 0; r < rgrGrid->rowCount(); ++r)
        rows.append(r);
    printTags(rows);
}

void TfrmHAI010::printTags(const QList<int> &rows)
{
    // The printed tags stop at locker 400: the rule looks at the current row.
    if (edtLockerNo->text() >= QStringLiteral("400")) {
        // The check runs once before the loop. When printing all rows, the current row's locker
        // therefore decides for every tag.
        ShowError(QStringLiteral("400번부터는 출력할수 없습니다."));
        return;
    }
    for (int row : rows) {
        TLockerTag tag = lockerTagOf(row);
        // A player without a locker gets no tag.
        if (tag.LockerNo.isEmpty())
            continue;
        tag.DivideCode = lockerDivideCode(tag.LockerNo);
        QString error;
        // The first failure stops the rows that remain, and the printer's error follows the
        // message after a carriage return.
        if (!PrintLockerTag(tag, error)) {
            ShowError(QStringLiteral("락카표를 출력하지 못했습니다.\r") + error);
            return;
        }
    }
}

// The default prints one TfrmHAH012 ticket filled from the tag; when it fails, `error` receives
// the ticket's last error.
bool TfrmHAI010::PrintLockerTag(const TLockerTag &tag, QString &error)
{
    TfrmHAH012 ticket;
    ticket.setComeDate(tag.ComeDate);
    ticket.setComeName(tag.ComeName);
    ticket.setComeCourse(tag.InOut);
    ticket.setComeTime(tag.ComeTime);
    ticket.setLocker(tag.LockerNo, tag.DivideCode);
    if (ticket.print())
        return true;
    error = ticket.lastError();
    return false;
}

// --- Reservation check and package coupons

void TfrmHAI010::bbtRsvInfoClick()
{
    beginHandler(bbtRsvInfo);
    ShowReservationCheck();
}

void TfrmHAI010::btnPkgCouponClick()
{
    beginHandler(btnPkgCoupon);
    // The coupons are those of the reservation number shown on the reservation tab, opened with
    // gubun "G".
    OpenCouponScreen(wlbRsvNo->text(), QStringLiteral("G"));
}

void TfrmHAI010::OpenCouponScreen(const QString &rsvNo, const QString &gubun)
{
    // The coupon screen is destroyed when the unique_ptr goes out of scope at the end of this
    // method.
    auto screen = std::make_unique<TfrmHAH011>();
    screen->RsvNo = rsvNo;
    screen->Gubun = gubun;
    screen->showModal(window());
}
