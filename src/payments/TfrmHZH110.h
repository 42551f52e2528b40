#pragma once
// "신용카드 정보[승인취소]": the card approvals that still stand on one bill, each cancelled
// through the card gateway in turn when the dialog is displayed. Every cancellation is recorded
// (PR_HZI010_03, a negative row paired with its approval), its signature stored, and its
// voucher TfrmHAR110 printed twice ("제출용", then "고객용"). The settlement screens open it when
// a settlement is cancelled (suffix "D" fee settlement, "P" prepaid).
//
// The caller sets SaleDate, LockerNo, LockerSeq and PayGubun and the header labels
// `wlbLockerNo` / `wlbComeName`, shows the dialog modally and frees it; the modal result means
// nothing (the effects are in the database and on the printer).
//
// The run (load the list, then cancel row by row) starts from the dialog's paint: on its first
// display, and again when the window is painted after the cashier has been in another window,
// so that coming back retries what the network refused. A run never starts while another is in
// progress (its message boxes and printing cannot start a second one over the same list).
//
// Outcome column "승인취소여부": "정상" once a cancellation is both made and recorded; empty when
// the network refused it, and empty when the network cancelled but the row could not be
// recorded: the cashier is then told so, the gateway's journal keeps the transaction open, and
// the run stops there.

#include "common/CardInfo.h"
#include "framework/TfrmZZH000.h"
#include "receipts/ReceiptPrinting.h"

class QLabel;
class QPushButton;
class TRealGrid;

class TfrmHZH110 : public TfrmZZH000
{
    Q_OBJECT
public:
    // The list's columns, in order.
    enum Column {
        colCardNo, colCardCompanyName, colValidThru, colHalbuMonth, colSaleAmt, colAgreeNo,
        colSaleYN, colAgreeYN, colOrgAgreeNo, colCardCompanyCode, colIssueCompanyCode,
        colIssueCompanyName, colCardJoinNo, colAgreeDate, colNormalAgreeYN, colTrackTwo,
        colCancelYN
    };

    explicit TfrmHZH110(QWidget *parent = nullptr);

    // Inputs, set before the dialog is shown.
    QString SaleDate;
    QString LockerNo;
    QString LockerSeq;
    QString PayGubun;   // bill suffix: "D" fee settlement, "P" prepaid

    QLabel *const wlbLockerNo;
    QLabel *const wlbComeName;
    TRealGrid *const rgrGrid;
    QPushButton *const bbtRetry;

    // Sets the inputs and the header labels for the bill of one visit.
    void SetBill(const QString &saleDate, const QString &lockerNo, const QString &lockerSeq,
                 const QString &payGubun, const QString &comeName);
    // The bill number: locker number + locker sequence + suffix.
    QString BillNo() const;
    // The list statement (parameters SALE_DATE, UPJANG_CODE, POS_NO, LOCKER_NO, LOCKER_SEQ,
    // CCD_PAY_GUBUN).
    static QString listSql();

    // One run: the list loaded, then every row cancelled. Does nothing while a run is going on.
    void FormPaint();
    // Reloads the list; an error keeps the rows read before it.
    void LoadList();

    // OK and Close wait for a run to end.
    void bbtOKClick() override;
    void bbtCloseClick() override;

    bool isRunning() const { return m_running; }
    int runCount() const { return m_runs; }
    // The vouchers printed by this dialog, in order (with PDF output, their files).
    const QList<ReceiptPrintout> &printouts() const { return m_printouts; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Records a cancellation the network has made (PR_HZI010_03 through the gateway, which
    // keeps the journal entry open until the row is written); returns its payment sequence.
    // Throws db::DbError when the row could not be written.
    virtual QString writeCardRow(const QHash<QString, QString> &inputs);

private:
    void buildForm();
    void fillCard(int row);
    QHash<QString, QString> cancelInputs(int row) const;
    // Cancels one row; false when the run must stop.
    bool cancelRow(int row);
    void printVoucher();

    TCardInfo m_card;
    QList<ReceiptPrintout> m_printouts;
    bool m_running = false;
    bool m_queued = false;
    bool m_armed = true;   // the next paint starts a run
    int m_runs = 0;
};
