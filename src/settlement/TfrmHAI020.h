#pragma once
// "선불정산": payment in advance, usually before the round, for chosen kinds of the charges of a
// settlement unit (team, paying locker or group, ChargeQuery.h): the entry fee (green fee with
// the other golf sales and the gate entry fee), the cart fee and the rental fee.
//
// The cashier types a locker number; the screen lists one row per visit of the unit with its
// charges of the ticked kinds (PrepaidQuery.h), or, once the visit is prepaid, the stored
// prepaid bill with the unit and kinds it was paid with. The rows can be merged onto one row
// (합산) or shared out (1/N, TfrmHZH070) before they are paid one by one through the prepaid
// payment dialog (TfrmHZH090), which writes the whole list as one prepaid bill; the receipts
// are printed after each payment. A prepaid settlement is cancelled whole (정산취소): the server
// is asked first (the cancellation calls run and are rolled back), so that nothing is refunded
// that it would refuse; then the cash receipts of the visits and their card approvals are
// cancelled at the network, and the bill is removed.
//
// The list is the only state: a row is paid when column 7 holds "Y". While the list mixes
// paid and unpaid rows neither Cancel nor Close works.

#include "common/SettlementCalls.h"
#include "framework/TfrmZZI010.h"
#include "framework/grid/RealGrid.h"
#include "receipts/ReceiptPrinting.h"
#include "settlement/PrepaidQuery.h"

#include <memory>

class QCheckBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TCodeCombo;
class TfrmHZH090;
class TMaskEdit;
struct TLockerInfo;

class TfrmHAI020 : public TfrmZZI010
{
    Q_OBJECT
public:
    explicit TfrmHAI020(QWidget *parent = nullptr);
    ~TfrmHAI020() override;

    // Search panel.
    QLabel *const lblWorkDate;
    TMaskEdit *const mdtWorkDate;
    QLabel *const wlbYoil;
    QLabel *const lblLockerNo;
    QLineEdit *const edtLockerNo;
    QToolButton *const sbtLockNo;
    QLabel *const wlbLockerSeq;
    QLabel *const wlbComeName;
    QLabel *const wlbMemberNo;
    QLabel *const wlbComeCourse;
    QLabel *const wlbComeTime;
    QLabel *const wlbEventNo;      // the group labels: shown, never filled
    QLabel *const wlbEventName;
    TCodeCombo *const cboPayUnit;
    QCheckBox *const ckbEntrAmt;
    QCheckBox *const ckbCartAmt;
    QCheckBox *const ckbRentAmt;
    QLabel *const wlbPrePayInfo;

    // The prepaid list (columns prepaid::col).
    TRealGrid *const rgrGrid;

    // Buttons, from the left.
    QPushButton *const bbtHapsan;
    QPushButton *const bbt1aN;
    QPushButton *const bbtPayCancel;
    QPushButton *const bbtIpgum;
    QPushButton *const bbtBillPrint;

    // The searched visit.
    QString workDate() const;
    QString lockerNo() const;
    QString lockerSeq() const;
    QString payUnit() const;
    // "Y" or "N" for each kind box.
    QString entrYn() const;
    QString cartYn() const;
    QString rentYn() const;
    // The summary line of the unit and the kinds as the boxes stand now.
    QString prePayInfoText() const;

    void SetSearchMode(bool search) override;
    void bbtSearchClick() override;
    void bbtCancelClick() override;
    void bbtSaveClick() override;
    void edtExit(QWidget *field) override;
    bool edtKeyDown(QWidget *field, QKeyEvent *event) override;

    void mdtWorkDateChange();
    void sbtLockNoClick();
    void bbtHapsanClick();
    void bbt1aNClick();
    void bbtIpgumClick();
    void bbtPayCancelClick();
    void bbtBillPrintClick();

    // The receipts of the last payment or reprint.
    const ReceiptRun &lastReceipts() const { return m_lastReceipts; }

protected:
    bool FormCloseQuery() override;

    // Runs a dialog of the operations modally; true when it closed with OK (the 1/N dialog
    // through RunSplitDialog). Tests drive the dialogs here.
    virtual bool execDialog(QDialog &dialog);
    virtual std::unique_ptr<TfrmHZH090> createPaymentDialog();

private:
    void buildSearchPanel();
    void buildList();
    void buildButtons();
    void clearVisitLabels();
    void showVisit(const TLockerInfo &info);
    void lockerEntered();
    void applyButtonStates();

    // Fills the list from `sql` (the searched visit bound); see the failure rules in the .cpp.
    void fillList(const QString &sql);
    // The unticked kinds set to 0, column 3 their sum.
    void applyKinds();
    void refreshSummary();

    // True when every row is paid or none is.
    bool paidAllOrNone() const;
    bool anyRowPaid() const;
    int currentListRow() const;
    qint64 amountAt(int row, int col) const;
    void setAmountAt(int row, int col, qint64 amount);
    QString cellAt(int row, int col) const;

    void callProc(const QString &name, const QHash<QString, QString> &params);
    void cancelCardApprovals(int row, const settlementcalls::NetworkMoney &money);
    bool cashReceiptsCancelled(int row);
    // The four cancellation calls of one row, in the caller's transaction.
    void cancelCalls(int row);
    void printReceipts(int row);

    bool m_inLockerExit = false;
    bool m_prepaidShown = false;     // the list shows a stored prepaid bill
    bool m_cancelOffered = false;    // bbtPayCancel usable in edit mode
    ReceiptRun m_lastReceipts;
};
