#pragma once
// "현금영수증": issues and cancels the cash receipts of one settlement (the receipt key is the
// locker number + locker sequence) through the card gateway, records them (PR_DZM000_20) and
// prints the customer's copy. The payment dialog opens it on the issue tab after a cash
// payment (mode "R"); the settlement screen on the cancellation tab when a settlement with
// issued receipts is cancelled. The caller sets the inputs, runs it modally and frees it.
//
// Two figures come from the database (PR_HZH180_02), by the server's one rule for the receipts
// of a bill (server/CashReceipts.h): the issuable amount, the bill's committed cash and 90% of
// what the club's prepaid cards paid, less the receipts already standing for it, so one payment
// never gets two receipts; and the issued amount, the net sum of the bill's receipts. An issue
// above the issuable amount (with 90% of a prepaid-card amount ticked under "추가선불카드",
// which is recorded with the receipt) is refused here, in mode "R" too, and again by the server
// (two cashiers at one bill); a cancellation above the issued amount likewise.
//
// The network and the database stay in step:
// - an issue whose row cannot be written is cancelled at the network at once;
// - a cancellation whose row cannot be written is written again; when it still fails the card
//   journal keeps the cancellation open for the cashier, and the receipt is issued anew only
//   when the cashier confirms it.
// Identification numbers (telephone, registration, business or cash-receipt card numbers) are
// checked before anything is sent: digits only, of a length such a number has.

#include "framework/TfrmZZH000.h"
#include "receipts/ReceiptPrinting.h"

#include <QHash>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TCodeCombo;
class TNumEdit;
class TRealGrid;
struct TCashInfo;

class TfrmHZH180 : public TfrmZZH000
{
    Q_OBJECT
public:
    explicit TfrmHZH180(QWidget *parent = nullptr);

    // Inputs, set before the dialog is shown.
    QString UpjangCode = QStringLiteral("2001");
    QString LockerNo;
    QString LockerSeq;
    QString SaleDate;
    QString PosNo = QStringLiteral("01");
    QString BillNo;      // receipt key: locker number + locker sequence
    QString ComeName;
    QString ComeCourse;
    QString ComeTime;
    QString Mode;        // "R" from the payment dialog, else empty
    QString CashAmt;     // the payment dialog's cash amount (mode "R")
    // The payment dialog's prepaid-card number and prepaid amount.
    QString SunbulCardNo;
    QString SunbulAmt;

    // Sets the inputs for the cash receipts of one visit of the front desk (business place
    // "2001", POS "01", receipt key locker number + sequence).
    void SetVisit(const QString &saleDate, const QString &lockerNo, const QString &lockerSeq,
                  const QString &comeName, const QString &comeCourse, const QString &comeTime);

    QTabWidget *const PageControl;
    QWidget *const tbs_Agree_Ok;
    QWidget *const tbs_Agree_Cancel;
    QLineEdit *const AG_TwoTrack;
    QLineEdit *const AGC_TwoTrack;
    QLineEdit *const AG_TwoTrack_Ora;
    QLineEdit *const AGC_TwoTrack_Ora;
    TNumEdit *const AG_CASH_AMT;
    TNumEdit *const AGC_CASH_AMT;
    TCodeCombo *const cboIndividual;
    TCodeCombo *const cboCIndividual;
    QPushButton *const bbt_Agree_OK;
    QPushButton *const bbt_Agree_Cancel;
    QCheckBox *const chk_SunbulChk;
    TNumEdit *const edtSunbulAmt;
    QLineEdit *const edtSunbulCardNo;
    QLabel *const panCancelWait;
    TRealGrid *const rgrSummary;
    QPushButton *const sbtBillPrint;

    // The figures of the last reading.
    qint64 IssuableAmount() const { return m_issuable; }
    qint64 IssuedAmount() const { return m_issued; }
    // The number a receipt goes to when the customer gives none (a club setting).
    QString DefaultIdentNo() const { return m_defaultIdent; }

    void Reset();
    void Reload();
    // Reads the two figures and the settings; false (after the message) when that failed.
    bool LoadFigures();

    void bbt_Agree_OKClick();
    void bbt_Agree_CancelClick();
    void sbtBillPrintClick();

    // What the cashier typed or a reader sent, as the identification number: trimmed; without
    // "=" the part after the first "*" up to before the first "+"; with "=" (card track data)
    // unchanged.
    static QString IdentText(const QString &input);
    // Why the number cannot carry a cash receipt, empty when it can. `business`: issued to a
    // business (business registration or cash-receipt card numbers only).
    static QString IdentProblem(const QString &identNo, bool business);
    // VAT included in a cash amount: amount less the whole-won part of amount / 1.1.
    static qint64 CashVat(qint64 amount);

    // The receipts printed by this dialog, in order (with PDF output, their files).
    const QList<ReceiptPrintout> &printouts() const { return m_printouts; }

    bool edtKeyDown(QWidget *field, QKeyEvent *event) override;
    void edtEnter(QWidget *field) override;
    void edtExit(QWidget *field) override;

protected:
    void showEvent(QShowEvent *event) override;
    // Records one receipt row (PR_DZM000_20, committed at once); returns its payment sequence.
    // Throws db::DbError when the row was not written (AERROR_MSG included).
    virtual QString writeReceipt(const QHash<QString, QString> &inputs);

private:
    void buildForm();
    void setBusy(bool busy, bool cancelling);
    void PageControlChange();
    void rgrSummaryRowChange();
    void chk_SunbulChkClick(bool checked);
    void edtSunbulAmtChange();
    bool onCancelTab() const;
    QHash<QString, QString> receiptInputs(const TCashInfo &cash, bool issue,
                                          const QString &identText) const;
    // Writes the row, retrying `attempts` times; the payment sequence, or empty with `error`.
    QString recordReceipt(const QHash<QString, QString> &inputs, int attempts, QString *error);
    void markJournal(const QString &entryId, const QString &resolution = QString());
    void printReceipt(const QString &paySeq);
    // The stored identification number of the current history row.
    QString storedIdentOfCurrentRow() const;

    qint64 m_issuable = 0;
    qint64 m_issued = 0;
    QString m_defaultIdent;
    QList<ReceiptPrintout> m_printouts;
    bool m_shown = false;
};
