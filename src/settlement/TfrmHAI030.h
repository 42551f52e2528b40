#pragma once
// "요금정산": the cashier's settlement screen. The cashier types a locker number; the screen
// finds that player's visit of the business date and lists every visit of its settlement unit
// (team, paying locker or group, ChargeQuery.h), one row per visit, from the stored bill once
// the reservation is paid, else from a fresh computation of the charges. Beside it the teams
// of the day on both courses (a locker painted blue once its bill row is paid), the head count
// by charge kind and the printed summaries.
//
// While a unit is shown its visits carry this cashier's in-settlement marks (PR_HAI030_06):
// taken when the unit is searched, all or none, and removed on Cancel, Close and when the tab
// is closed. A visit that another cashier holds cannot be searched here; a registration that
// fails empties the list and leaves the screen in search mode, so that no row is shown that
// this cashier does not hold.
//
// The operations on the shown unit (TfrmHAI030Pay.cpp): merge, 1/N, payment through the payment
// dialog with the receipts after it, whole-bill and single-locker cancellation, the card
// discount and the row panel, the remarks, the standalone cash receipt and the reprint. Every
// write runs in one transaction on the screen's connection; the rows change only after it has
// committed, so a failed operation is repeated by repeating it. A cancellation asks the server
// first (its calls run and are rolled back) and refunds nothing at the network that the server
// would then refuse; a locker merged into another one's line is cancelled only with that line.
//
// The settlement inquiry (TfrmHAS030) is the same lookup with fewer parts; it builds on this
// class through the protected constructor and the hooks below.

#include "common/SettlementCalls.h"
#include "framework/TfrmZZI010.h"
#include "framework/grid/RealGrid.h"
#include "receipts/ReceiptPrinting.h"
#include "settlement/ChargeQuery.h"

#include <memory>
#include <optional>

class QCheckBox;
class QDialog;
class QFrame;
class TfrmHZH120;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TCodeCombo;
class TMaskEdit;
class TNumEdit;
struct TLockerInfo;

class TfrmHAI030 : public TfrmZZI010
{
    Q_OBJECT
public:
    explicit TfrmHAI030(QWidget *parent = nullptr);
    ~TfrmHAI030() override;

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
    QLabel *const wlbEventNo;
    QLabel *const wlbEventName;
    QLabel *const wlbRsvNo;
    TNumEdit *const wneRsvAmt;
    TCodeCombo *const cboPayUnit;
    QCheckBox *chkArray = nullptr;       // fee settlement only
    QCheckBox *chk_receipt = nullptr;    // fee settlement only

    // Lists.
    TRealGrid *rgrGrid_In = nullptr;     // fee settlement only
    TRealGrid *rgrGrid_Out = nullptr;    // fee settlement only
    TRealGrid *const rgrGrid;
    TRealGrid *const rgrCharge;
    TRealGrid *const rgrIpgum;

    // Detail panel and buttons.
    QLineEdit *edt_Remaks = nullptr;     // fee settlement only
    QPushButton *bbt_RemarkSave = nullptr;
    QToolButton *sbtBillPrint = nullptr;
    QPushButton *const bbtHubulDetailA;
    QPushButton *const bbtBillPrint;
    QPushButton *const sbtviewprint;
    QPushButton *const bbtHapsan;
    QPushButton *const bbt1aN;
    QPushButton *const bbtPayCancel;
    QPushButton *const bbtIpgum;
    QPushButton *bbtCash = nullptr;      // fee settlement only

    // The row panel (a double-click on a row): card discount of an unpaid row, cancellation of
    // a paid one.
    QFrame *panCancel = nullptr;
    QLabel *lbl_DcCancelGubun = nullptr;
    QLabel *Panel2 = nullptr;
    QLabel *panLockerNumber = nullptr;
    QLabel *panLockerSeq = nullptr;
    QPushButton *bbtYesCancel = nullptr;
    QPushButton *bbtNoCancel = nullptr;
    QPushButton *bbt_Close2 = nullptr;

    // The searched visit.
    QString workDate() const;
    QString lockerNo() const;
    QString lockerSeq() const;
    QString payUnit() const;
    // The visits this screen holds marks of (empty when none).
    const QList<settlement::VisitKey> &markedVisits() const { return m_marked; }

    void SetSearchMode(bool search) override;
    void bbtSearchClick() override;
    void bbtCancelClick() override;
    void edtExit(QWidget *field) override;
    bool edtKeyDown(QWidget *field, QKeyEvent *event) override;

    void sbtLockNoClick();
    void sbtviewprintClick();
    void sbtBillPrintClick();
    void bbtHubulDetailAClick();
    void mdtWorkDateChange();

    // Operations on the shown unit.
    void bbtHapsanClick();
    void bbt1aNClick();
    void bbtIpgumClick();
    void bbtPayCancelClick();
    void bbtBillPrintClick();
    void bbt_RemarkSaveClick();
    void bbtCashClick();
    void rgrGridDblClick();
    void bbtYesCancelClick();
    void bbtNoCancelClick();
    void bbt_Close2Click();

    // "2" whole bill, "3" one locker: the mode of the last cancellation.
    QString cancelMode() const { return m_cancelMode; }
    // "Y" after a reprint, "N" after a payment.
    QString reprintFlag() const { return m_reprint; }
    // The receipts of the last payment or reprint.
    const ReceiptRun &lastReceipts() const { return m_lastReceipts; }

    // The last summary preview's page count (0 before any).
    int lastPreviewPages() const { return m_lastPreviewPages; }

protected:
    // The inquiry's construction: its own name, without the fee settlement's own parts.
    TfrmHAI030(const QString &name, bool inquiry, QWidget *parent);

    bool FormCloseQuery() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    bool isInquiry() const { return m_inquiry; }
    // Runs a dialog of the operations modally; true when it closed with OK. Tests drive the
    // dialogs here.
    virtual bool execDialog(QDialog &dialog);
    virtual std::unique_ptr<TfrmHZH120> createPaymentDialog();
    // The visit of the locker field into the labels; the deposit rule.
    void lockerEntered();
    void showVisit(const TLockerInfo &info, bool allLabels);
    void clearVisitLabels();
    // Fills the settlement list; the mark check and registration around it.
    void fillList(bool fromBill, settlement::Unit unit);
    void fillHeadCount(settlement::Unit unit);
    void fillTeeTimes();
    // Registers every list row ("1"); on a failure the list is emptied, the error box shown
    // and the handler stopped in search mode.
    void registerRows();
    // Removes this screen's marks ("2"); a failure shows the error box and stops the handler.
    void releaseMarks();
    // Another cashier's mark of the searched visit: "" when none (or it is this screen's own).
    QString otherCashiersMark();
    // The inquiry's part of a search after the list is filled.
    virtual void afterListFilled() {}
    virtual void clearLists();

private:
    void build();
    void buildSearchPanel();
    void buildLists();
    void buildDetails();
    void buildButtons();
    void setupListGrid();
    void setupTeeGrid(TRealGrid *grid);
    void paintBlocks();
    bool payerGroupFallsBack();
    void buildRowPanel();

    // Operations (TfrmHAI030Pay.cpp).
    using Params = QHash<QString, QString>;
    using Rows = QList<QStringList>;
    void searchUnit();
    void callProc(const QString &name, Params params);
    bool postPaidCheckPasses();
    QString unitBillNo(int current) const;
    void writeRows(Rows &rows, int current);
    void cancelCalls(const QString &mode, int row, const QString &payNo);
    bool cashReceiptsCancelled(int row);
    void cancelCardApprovals(int row, const settlementcalls::NetworkMoney &money);
    QString mergeTargetOf(int row) const;
    bool cancelRows(const QList<int> &rows, const QString &mode);
    void printReceipts(int row);
    void hideRowPanel();
    std::optional<qint64> cardDiscount(int row, const QString &mode);
    qint64 postedDiscount(int row);
    void addToRow(int row, qint64 amount);
    qint64 amountAt(int row, int col) const;
    qint64 depositUsed();
    int currentListRow() const;

    bool m_noSplit = false;
    int m_panelRow = -1;
    bool m_panelDiscount = false;
    QString m_cancelMode;
    QString m_reprint;
    ReceiptRun m_lastReceipts;

    bool m_inquiry = false;
    bool m_inLockerExit = false;
    int m_lastPreviewPages = 0;
    QList<settlement::VisitKey> m_marked;
    QList<int> m_evenBlockRows;
};
