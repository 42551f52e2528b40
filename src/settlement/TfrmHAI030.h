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
// The settlement inquiry (TfrmHAS030) is the same lookup with fewer parts; it builds on this
// class through the protected constructor and the hooks below.

#include "framework/TfrmZZI010.h"
#include "framework/grid/RealGrid.h"
#include "settlement/ChargeQuery.h"

class QCheckBox;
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

    // The last summary preview's page count (0 before any).
    int lastPreviewPages() const { return m_lastPreviewPages; }

protected:
    // The inquiry's construction: its own name, without the fee settlement's own parts.
    TfrmHAI030(const QString &name, bool inquiry, QWidget *parent);

    bool FormCloseQuery() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    bool isInquiry() const { return m_inquiry; }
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

    bool m_inquiry = false;
    bool m_inLockerExit = false;
    int m_lastPreviewPages = 0;
    QList<settlement::VisitKey> m_marked;
    QList<int> m_evenBlockRows;
};
