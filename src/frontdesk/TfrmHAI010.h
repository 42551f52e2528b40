#pragma once
// "내장객 등록": the check-in of the day's teams.
//
// For one business date (`mdtWorkDate`, Search F3) the two course lists `rgrInCourse` and
// `rgrOutCourse` show every tee time of the sheet (CX032MS) with the reservation booked on it.
// Choosing a tee time loads its team: the players `rgrGrid` (one row each, edited in the bound
// fields of `panBody`), the team panel `panPost` (caddies, carts, cart discount, read from the
// team record HA016MS), the charges `rgrCharge` and the reservation tabs `pclInfo`.
//
// Save writes each changed player through PR_HAI010_01 in one transaction, first creating the
// walk-in reservation (PR_CAI020_01, after asking) when the tee time has none, and then posts
// the team's cart charge (PR_HAI010_03). Lockers are picked on the locker board (TfrmHAH010),
// which holds them for this desk ("M"); Save turns the picked lockers "I", Cancel, a tee time
// without players and closing the screen release them ("V").
//
// Further buttons: the fee change (`sbtChargeChange`, TfrmHZH050), rentals (`bbtRent`,
// TfrmHZH030), the game progress confirmed or withdrawn (`sbtRoundSave` F10, `sbtRoundDelete`
// F11, PR_HAI010_04) with the animation `antRound` running while it is missing, the
// reservation remarks (`sbtRemarkSave`, PR_HAI010_07), locker tags (`sbtviewprint`,
// `sbtviewprint_All`, TfrmHAH012), the reservation check (`bbtRsvInfo`) and the package
// coupons (`btnPkgCoupon`, TfrmHAH011).

#include "common/CodeTables.h"
#include "frontdesk/GolfCharge.h"
#include "framework/TfrmHZI000.h"

#include <QLabel>
#include <QStringList>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTimer;
class QToolButton;
class TCodeCombo;
class TMaskEdit;
class TNumEdit;
class TNumLabel;
class TRealGrid;

// A small running indicator: a bar of lit cells moving while it runs.
class TRoundAnimation : public QLabel
{
    Q_OBJECT
public:
    explicit TRoundAnimation(QWidget *parent = nullptr);
    void start();
    void stop();
    bool isRunning() const;
    int frame() const { return m_frame; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer *m_timer;
    int m_frame = 0;
};

// The tee time chosen in a course list.
struct TCheckinContext
{
    QString SaleDate;
    QString ComeCourse;     // "IC" or "OC"
    QString ComeTime;       // hhmm
    QString RsvNo;
    QString GuestName;
    QString MemberNo;       // the event number for event reservations
    QString ChargeGubun;
    QString RateGubun;
    QString VipYn;
    QString RsvGubun;
    bool isEmpty() const { return ComeCourse.isEmpty() || ComeTime.isEmpty(); }
    // Reservation kinds "03", "06" and "09" are events.
    bool isEvent() const;
};

// One locker tag: what the ticket is filled with.
struct TLockerTag
{
    QString ComeDate;    // yyyymmdd
    QString ComeName;    // the player's name (the ticket adds " 님")
    QString InOut;       // "IN" or "OUT": the active course list
    QString ComeTime;    // hhmm
    QString LockerNo;
    QString DivideCode;  // the locker's block letter
};

class TfrmHAI010 : public TfrmHZI000
{
    Q_OBJECT
public:
    explicit TfrmHAI010(QWidget *parent = nullptr);
    ~TfrmHAI010() override;

    // Search panel
    QLabel *const lblWorkDate;
    TMaskEdit *const mdtWorkDate;
    QLabel *const wlbYoil;

    // Course lists
    QFrame *const panCourse;
    QLabel *const lblInCourse;
    TRealGrid *const rgrInCourse;
    QLabel *const lblOutCourse;
    TRealGrid *const rgrOutCourse;

    // Player fields (panBody)
    QLabel *const lblComeName;
    QLineEdit *const edtComeName;
    QToolButton *const sbtComeName;
    QLabel *const lblMemberNo;
    QLineEdit *const edtMemberNo;
    QLabel *const lblLockerNo;
    QLineEdit *const edtLockerNo;
    QToolButton *const sbtLockerNo;
    QLineEdit *const edtLockerSeq;
    QLabel *const lblJibulLockerNo;
    QLineEdit *const edtJibulLockerNo;
    QLineEdit *const edtJibulLockerSeq;
    QLineEdit *const edtChargeCode;
    QLabel *const wlbChargeCodeName;
    QToolButton *const sbtChargeChange;
    QLineEdit *const edtRateCode;
    QLabel *const wlbRateCodeName;
    QLineEdit *const edtGuestType;
    QLabel *const wlbGuestTypeName;
    QLineEdit *const edtBusinessCode;
    QLabel *const wlbBusinessCodeName;
    QLineEdit *const edtDetailCode;
    QLabel *const wlbDetailCodeName;
    TCodeCombo *const cboRound;
    TCodeCombo *const cboDome;
    QLabel *const lblSex;
    TCodeCombo *const cboSex;

    // Team panel and game progress
    QFrame *const panPost;
    TNumEdit *const wnePostCady;
    TNumEdit *const wnePostCart;
    TNumEdit *const wneCartDC;
    QLabel *const wlbTeamInfo;
    QPushButton *const sbtRoundSave;
    QPushButton *const sbtRoundDelete;
    TRoundAnimation *const antRound;

    // Charges and reservation tabs
    TRealGrid *const rgrCharge;
    QTabWidget *const pclInfo;
    QLabel *const wlbRsvNo;
    TNumLabel *const wlbRsvAmt;
    QLabel *const wlbRsvCnt;
    QLabel *const wlbAcceptName;
    QLabel *const wlbAcceptTelNo;
    QLabel *const wlbInGuestName;
    QLabel *const wlbInGuestTelNo;
    QPlainTextEdit *const memRsvRemark;
    QPushButton *const sbtRemarkSave;
    QCheckBox *const chk_PkgFoodYN;
    QLabel *const wlbEventName;
    QLabel *const wlbEventDateFrom;
    QLabel *const wlbEventDateTo;
    QLabel *const wlbGroupNo;
    QLabel *const wlbGroupName;
    QLabel *const wlbContractEmpNo;
    QLabel *const wlbContractEmpName;
    QLabel *const wlbFacingEmpNo;
    QLabel *const wlbFacingEmpName;
    QLabel *const wlbEventCancelDate;
    QLabel *const wlbEventConFirmDate;
    QPlainTextEdit *const memEventRemark;

    // Buttons of the bottom row
    QPushButton *const bbtRent;
    QPushButton *const sbtviewprint;
    QPushButton *const sbtviewprint_All;
    QPushButton *const bbtRsvInfo;
    QPushButton *const btnPkgCoupon;

    db::Query qryInCourse;
    db::Query qryOutCourse;
    db::Query qryCharge;
    db::Query qryChargeGubun;
    db::Query qryFoodchk;
    db::Query qryTemp;
    db::StoredProc prcWalkIn;
    db::StoredProc prcGolfCharge;
    db::StoredProc prcCartFee;
    db::StoredProc prcRoundInfo;
    db::StoredProc prcRsvRemark;

    // The statements of the course lists, the player list and the charges (values bound).
    static QString courseListSql();
    static QString playerListSql();
    static QString chargeSql();

    const TCheckinContext &context() const { return m_context; }
    // The lockers picked on the board and not saved yet.
    const QStringList &pickedLockers() const { return m_pickedLockers; }
    // The active course list (the one last entered); nullptr before any.
    TRealGrid *activeCourseList() const { return m_activeCourse; }
    // Row of the player list whose row number is `comeSeq`.
    int rowOfComeSeq(int comeSeq) const;

    // --- Handlers
    void bbtSearchClick() override;
    void bbtSaveClick() override;
    void bbtCancelClick() override;
    void bbtAddClick() override;
    void bbtDeleteClick() override;
    bool SaveChanges() override;
    void BeforeSaveRow(const TChangeEntry &entry) override;
    void ShowCurrentRow() override;
    void SetSearchMode(bool search) override;
    // Also rows typed on the screen and not saved yet.
    bool HasPendingChanges() const override;
    bool CanLeaveRow(int row) override;
    void edtChange(QWidget *field) override;
    void edtExit(QWidget *field) override;
    bool edtKeyDown(QWidget *field, QKeyEvent *event) override;

    virtual void rgrCourseEnter(TRealGrid *list);
    virtual void rgrCourseRowEnter(TRealGrid *list);
    virtual void rgrCourseKeyDown(TRealGrid *list, QKeyEvent *event);
    virtual void sbtComeNameClick();
    virtual void sbtLockerNoClick();
    // The fee determination of the current row.
    virtual void DetermineFee();
    // The reservation rules applied on leaving the member number.
    virtual void ApplyReservationRules();
    // The check of the current row; false after its message.
    virtual bool CheckRow();

    virtual void sbtChargeChangeClick();
    virtual void bbtRentClick();
    virtual void sbtRoundSaveClick();
    virtual void sbtRoundDeleteClick();
    virtual void sbtRemarkSaveClick();
    virtual void sbtviewprintClick();
    virtual void sbtviewprint_AllClick();
    virtual void bbtRsvInfoClick();
    virtual void btnPkgCouponClick();

    // The tags of the rows printed by the two print buttons, as they would be printed.
    TLockerTag lockerTagOf(int row) const;

protected:
    // The windows the screen opens; tests replace them.
    // The locker board: true with `chosen` set when a locker was chosen.
    virtual bool ChooseLockerOnBoard(const QString &currentLocker, const QString &saleDate,
                                     const QString &sexText, QString &chosen);
    // Prints one tag at once; false with `error` when it could not.
    virtual bool PrintLockerTag(const TLockerTag &tag, QString &error);
    virtual void OpenCouponScreen(const QString &rsvNo, const QString &gubun);

    bool FormCloseQuery() override;
    void afterSearchClick() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildSearchPanel();
    void buildLayout();
    void buildCourseList(TRealGrid *list);
    void buildPlayerList();
    void buildBody();
    void buildTeamPanel(QWidget *parent);
    void buildChargeList();
    void buildInfoTabs();
    void buildButtons();
    void fillCombos();

    bool fillCourseLists();
    bool fillCourseList(TRealGrid *list, const QString &course);
    void markActive(TRealGrid *list);
    void clearContext();
    void loadContext(TRealGrid *list);
    void showReservation(TRealGrid *list, int row);
    void clearEventTab();
    void loadTeam();
    void loadTeamRecord();
    void loadCharges();
    void showTeamState();
    void setRoundButtons(bool recorded);
    void setEditButtons(bool enabled);
    void addEmptyRow();
    void setRowDefaults(int row);
    // No name, member number, locker or payer locker.
    bool isBlankRow(int row) const;
    void bindPlayerQuery();
    void refreshCodeLabels();
    void createWalkIn();
    void prefillFromReservation();
    void setCodes(const TGolfCharge &fee);
    void clearCodes();
    void setLockerSequence();
    void setPayerSequence();
    void onMemberNoChanged();
    void onNameExit();
    void onNameChanged();
    void warnRestrictedMember();
    void releasePickedLockers();
    void dropPickedLocker(const QString &lockerNo);
    void reselectContext();
    void printTags(const QList<int> &rows);
    void callRoundInfo(const QString &status);
    QString lockerDivideCode(const QString &lockerNo);
    bool focusIn(std::initializer_list<const QWidget *> widgets) const;
    void setRowCell(const QString &field, const QString &value);
    void setField(QLineEdit *edit, const QString &text);
    void postCartCharge();

    TCheckinContext m_context;
    QStringList m_pickedLockers;
    TRealGrid *m_activeCourse = nullptr;
    TEventInfo m_event;             // the event of an event reservation
    bool m_eventShown = false;
    bool m_dayClosed = false;
    bool m_suppressNameRule = false;  // the name was chosen in the member search
    bool m_settingName = false;
    bool m_courseLoading = false;
    bool m_cartPosted = false;       // the save reached the cart charge
};
