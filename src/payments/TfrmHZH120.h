#pragma once
// "입금처리" of the fee settlement screen: takes the payment of one settlement in the payment
// frame (bill suffix "D") and posts it.
//
// Host API, besides TPaymentDialog's: the header labels wlbLockerNo, wlbRsvNo, wlbEventNo and
// wlbEventName (the reservation number goes with the deposit, the group number and name with
// the group post-pay; wlbMemberNo and wlbComeName are filled from MemberNo and ComeName on
// show), ComeCourse and ComeTime for the cash receipt, and the frame totals: due = the row's
// paid total, deposit = what is left of the reservation's deposit. Credit can be chosen only
// for a member (more than 9 characters) with a current credit registration (KB010MS), by click
// or by keys, and OK asks again when a credit amount stands.
//
// Save(rows, current): `rows` are the settlement screen's list, one QStringList per row indexed
// by SettleColumn (the screen's column order; RowsOfGrid reads them). Every row is taken into
// the settlement and written as a bill line under one settlement number: the current row's,
// else a newly drawn one; the current row is written paid. Then the tenders (HA050MS, each
// with its sales-tender copy), the receipt items of the current row and the tenders' own rows
// (cards approved elsewhere, room and group post-pay, certificates), all in one transaction.
// After a true return the host copies scPayYN and scPayNo back:
// WriteBack(grid, rows, {scPayYN, scPayNo}).
// After the commit, when cash was paid, the cash-receipt dialog opens (mode "R"): never
// before, so a failed save and its retry cannot issue two receipts for the same cash.

#include "payments/PaymentDialog.h"

class QLabel;

class TfrmHZH120 : public TPaymentDialog
{
    Q_OBJECT
public:
    enum SettleColumn {
        scLockerNo = 0, scComeName = 1, scSaleTot = 2, scPrepayEntr = 3, scPrepayCart = 4,
        scPrepayRent = 5, scPrepayTot = 6, scPayEntr = 7, scPayCart = 8, scPayRent = 9,
        scPayHubl = 10, scPayTot = 11, scPayYN = 12, scLockerSeq = 13, scMemberNo = 14,
        scPayNo = 15, scLounge = 16, scShade1T = 17, scShade5T = 18, scShade15T = 19, scEtc = 20,
        scSaleQty = 21, scNet = 22, scVat = 23, scExcise = 24, scEdu = 25, scVillage = 26,
        scSports = 27, scEtcSaleFee = 28, scVirtualEntrFee = 29, scLockerNoPlus = 30,
        scGolfShop = 31, scRemarks = 32, scGubun = 33, scComeTime = 34, SettleColumnCount
    };

    explicit TfrmHZH120(QWidget *parent = nullptr);

    QLabel *const wlbLockerNo;
    QLabel *const wlbRsvNo;
    QLabel *const wlbEventNo;
    QLabel *const wlbEventName;
    QLabel *const wlbMemberNo;
    QLabel *const wlbComeName;

    QString ComeCourse;
    QString ComeTime;

    // The prepaid-card number and amount handed to the cash-receipt dialog (cleared on show).
    QString SunbulCardNo() const { return m_sunbulCardNo; }
    QString SunbulAmt() const { return m_sunbulAmt; }

    bool Save(Rows &rows, int current);

    // The parameters of PR_HAI030_02 ("1") that come from one settlement row: every column of
    // the bill line (the host adds date, unit, bill number and status).
    static Params BillLineParams(const QStringList &row);

    void bbtOKClick() override;
    // Credit needs a member registered for credit; false (after the message) otherwise.
    bool creditAllowed();

protected:
    void showEvent(QShowEvent *event) override;
    // Opens the cash-receipt dialog for the cash just posted (after the commit).
    virtual void issueCashReceipt(qint64 cashAmt);

private:
    void postSettlement(Rows &rows, int current);

    QString m_sunbulCardNo;
    QString m_sunbulAmt;
};
