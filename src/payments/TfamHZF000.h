#pragma once
// The tender-entry frame of the two payment dialogs (embedded as `famIpgum`): the amount due is
// split over seven tenders, each a row of a read-only selector edit, a speed button and an
// amount label, with a detail panel that holds the tender's inputs.
//
//   Cash (110)            edtCash / sbtCash / wnlCashAmt             panCashDetail
//   Credit card (120)     edtCard / sbtCard / wnlCardAmt             panCardDetail
//   Approved elsewhere    edtEasyCheck / sbtEasyCheck / wnlEasyCheckAmt  panEasyCheckDetail
//   Room post-pay (130)   edtRoom / sbtRoom / wnlRoomAmt             panRoomDetail
//   Group post-pay (150)  edtEvent / sbtEvent / wnlEventAmt          panEventDetail
//   Gift certificate (160) edtTiket / sbtTiket / wnlTiketAmt         panTiketDetail
//   Credit (170)          edtCredit / sbtCredit / wnlCreditAmt       panCreditDetail
//
// `panInfo` keeps the running totals: due (wnlPayTotAmt, set by the host), the reservation
// deposit (wnlRsvAmt, set by the host), the sum of the seven amount labels (wnlPayIpgumAmt) and
// what is still unpaid (wnlPayNoAmt = due - deposit - paid); the host confirms only at 0.
//
// Credit cards are approved and cancelled here at once through the card gateway, and each
// answered approval or cancellation is written as its card row (PR_HZI010_03) on the autonomous
// connection: the host's later payment save cannot take it back. An approval whose row cannot
// be written is cancelled at the network straight away; when that cancellation fails too the
// card journal keeps the approval open and the cashier is told to call the card company. Every
// other tender is only collected here; the host posts it when the cashier confirms.

#include "common/CardInfo.h"
#include "common/RoomServices.h"
#include "framework/TfrmZZF000.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;
class TCodeCombo;
class TMaskEdit;
class TNumEdit;
class TNumLabel;
class TRealGrid;

class TfamHZF000 : public TfrmZZF000
{
    Q_OBJECT
public:
    // The tenders in their fixed order (the order of the Up and Down keys).
    enum Tender { Cash, Card, EasyCheck, Room, Event, Tiket, Credit, TenderCount };

    // Columns of rgrCard and rgrEasyCheck (the same sixteen).
    enum CardColumn {
        colCardNo,
        colCardCompanyName,
        colValidThru,
        colHalbuMonth,
        colSaleAmt,
        colAgreeNo,
        colSaleYN,
        colAgreeYN,
        colOrgAgreeNo,
        colCardCompanyCode,
        colIssueCompanyCode,
        colIssueCompanyName,
        colCardJoinNo,
        colAgreeDate,
        colNormalAgreeYN,
        colTrackTwo,
        CardColumnCount
    };
    // Columns of rgrTiket.
    enum TiketColumn {
        colTiketKindName,
        colTiketNo,
        colTiketPubAmt,
        colTiketRestAmt,
        colTiketUseAmt,
        TiketColumnCount
    };

    // Idle colour of a selector that does not have the focus.
    static inline const QColor kSelectorIdle{202, 202, 253};

    explicit TfamHZF000(QWidget *parent = nullptr);
    ~TfamHZF000() override;

    // --- Totals (panInfo)
    QFrame *const panInfo;
    TNumLabel *const wnlPayTotAmt;    // 결제총액: due, set by the host
    TNumLabel *const wnlRsvAmt;       // 예약금: deposit counted as paid, set by the host
    TNumLabel *const wnlPayIpgumAmt;  // 총입금액: sum of the seven amount labels
    TNumLabel *const wnlPayNoAmt;     // 미입금액: due - deposit - paid

    // --- Tender rows (panBody)
    QFrame *const panBody;
    QLineEdit *const edtCash;
    QToolButton *const sbtCash;
    TNumLabel *const wnlCashAmt;
    QLineEdit *const edtCard;
    QToolButton *const sbtCard;
    TNumLabel *const wnlCardAmt;
    QLineEdit *const edtEasyCheck;
    QToolButton *const sbtEasyCheck;
    TNumLabel *const wnlEasyCheckAmt;
    QLineEdit *const edtRoom;
    QToolButton *const sbtRoom;
    TNumLabel *const wnlRoomAmt;
    QLineEdit *const edtEvent;
    QToolButton *const sbtEvent;
    TNumLabel *const wnlEventAmt;
    QLineEdit *const edtTiket;
    QToolButton *const sbtTiket;
    TNumLabel *const wnlTiketAmt;
    QLineEdit *const edtCredit;
    QToolButton *const sbtCredit;
    TNumLabel *const wnlCreditAmt;

    QStackedWidget *const stkDetail;

    // --- Cash and prepaid card
    QFrame *const panCashDetail;
    TNumEdit *const wneCashAmt;
    QGroupBox *const gbxSunbulCard;
    QCheckBox *const chkSunbulCardNo;
    QLineEdit *const edtSunbulCardNo;
    TNumEdit *const wneSunbulAmt;
    TNumEdit *const wneSunbulCashAmt;

    // --- Credit card
    QFrame *const panCardDetail;
    TNumEdit *const wneCardAmt;
    QLineEdit *const edtCardNo;
    TMaskEdit *const wmeCardValidThru;
    TNumEdit *const wneCardHalbuMonth;
    TRealGrid *const rgrCard;

    // --- Card approved elsewhere
    QFrame *const panEasyCheckDetail;
    TNumEdit *const wneEasyCheckAmt;
    QLabel *const lblEasyCheckCardNo;
    QLineEdit *const edtEasyCheckCardNo;
    QLabel *const lblEasyCheckValidThru;
    TMaskEdit *const mdtEasyCheckValidThru;
    TNumEdit *const wneEasyCheckHalbuMonth;
    QLabel *const lblEasyCheckAgreeNo;
    QLineEdit *const edtEasyCheckAgreeNo;
    QLabel *const wlbEasyCheckCardCompanyName;
    QLabel *const wlbEasyCheckJoinNo;
    TRealGrid *const rgrEasyCheck;

    // --- Hotel room post-pay
    QFrame *const panRoomDetail;
    TNumEdit *const wneRoomAmt;
    TCodeCombo *const cboHotelGubun;
    TCodeCombo *const cboDongGubun;
    QLineEdit *const edtRoomNo;
    QLabel *const wlbRoomRsvNo;
    QLabel *const wlbRoomMemberNo;
    QLabel *const wlbRoomMemberName;
    QLabel *const wlbRoomGuestName;
    QLabel *const wlbRoomCheckinDate;
    QLabel *const wlbRoomCheckoutDate;
    QLabel *const wlbRoomMobileTel;

    // --- Group post-pay
    QFrame *const panEventDetail;
    TNumEdit *const wneEventAmt;

    // --- Gift certificate
    QFrame *const panTiketDetail;
    TCodeCombo *const cboTiketGubun;
    TCodeCombo *const cboTiketKind;
    QLineEdit *const edtTiketNo;
    TNumLabel *const wnlTiketPubAmt;
    TNumLabel *const wnlTiketRestAmt;
    TNumEdit *const wneTiketUseAmt;
    TNumEdit *const wneTiketCount;
    TRealGrid *const rgrTiket;

    // --- Credit (on account)
    QFrame *const panCreditDetail;
    TNumEdit *const wneCreditAmt;
    QLineEdit *const edtCreditRemark;

    // --- What the host sets before the frame is used
    void setSaleDate(const QString &ymd) { m_saleDate = ymd; }
    QString saleDate() const { return m_saleDate; }
    void setLockerNo(const QString &lockerNo) { m_lockerNo = lockerNo; }
    QString lockerNo() const { return m_lockerNo; }
    void setLockerSeq(const QString &lockerSeq) { m_lockerSeq = lockerSeq; }
    QString lockerSeq() const { return m_lockerSeq; }
    // "D" from the settlement dialog, "P" from the prepaid dialog.
    void setBillSuffix(const QString &suffix) { m_billSuffix = suffix; }
    QString billSuffix() const { return m_billSuffix; }
    // Bill number of the card and signature rows: locker number + sequence + suffix.
    QString billNo() const;
    void setPayTotAmt(qint64 amount);
    void setRsvAmt(qint64 amount);

    // --- What the host reads
    qint64 payNoAmt() const;
    qint64 payIpgumAmt() const;
    qint64 tenderAmount(Tender tender) const;
    TNumLabel *amountLabel(Tender tender) const;
    QLineEdit *selector(Tender tender) const;
    QToolButton *speedButton(Tender tender) const;
    QWidget *detailPanel(Tender tender) const;
    // The first input of a tender (Enter on its selector and a click focus it).
    QWidget *firstInput(Tender tender) const;
    // The room found by the last successful room look-up (empty otherwise).
    const TRoomInfo &roomInfo() const { return m_room; }
    // The working records of the two card grids (filled by the Enter chain).
    const TCardInfo &cardRecord() const { return m_card; }
    const TCardInfo &easyCheckRecord() const { return m_easyCheck; }
    // A card-grid row as the record it was made from.
    TCardInfo cardOfRow(const TRealGrid *grid, int row) const;

    // A card approved for this bill before the frame was opened (a payment whose save failed)
    // and not yet used by a tender line: listed as if approved here, so that it is either used
    // by this payment or cancelled from its row marker (Close is refused while it stands).
    void addStandingCard(const TCardInfo &card);

    // Moves to a tender as a click on its selector does (to Cash when it may not be chosen).
    void selectTender(Tender tender);

    // A tender the host does not post is not offered: its row is hidden, clicks and keys pass
    // it by and its amount stays 0. Cash is always offered.
    void setTenderOffered(Tender tender, bool offered);
    bool tenderOffered(Tender tender) const;
    // A tender that may be chosen only when `guard` allows it. The guard is asked whenever the
    // tender would be chosen: a click on its selector or button, Enter on it, Up or Down onto
    // it (Tab only reaches its selector: its panel and inputs stay away); it tells the cashier
    // why when it refuses, and the choice goes back to Cash. Once allowed it is not asked again
    // while the frame lives.
    void setTenderGuard(Tender tender, std::function<bool()> guard);
    // Whether the tender may be chosen now (asks its guard when it has one not yet passed).
    bool mayChooseTender(Tender tender);

    // The shared handlers of the seven selector rows.
    void edtAccEnter(QWidget *selectorEdit);
    void edtAccExit(QWidget *selectorEdit);
    bool edtAccKeyUp(QWidget *selectorEdit, int key);
    void edtAccClick(QWidget *selectorEdit);
    void sbtAccClick(QToolButton *button);

    // Handlers the keys and clicks run (public so a host can run them as a key would).
    void wneCardHalbuMonthEnter();
    void rgrCardRowMarkerClick(int row);
    void edtEasyCheckAgreeNoEnter();
    void rgrEasyCheckRowMarkerClick(int row);
    void edtRoomNoEnter();
    void wneTiketCountEnter();
    void rgrTiketRowMarkerClick(int row);

    void edtEnter(QWidget *field) override;
    void edtExit(QWidget *field) override;
    bool edtKeyDown(QWidget *field, QKeyEvent *event) override;

signals:
    // wnlPayNoAmt was recomputed.
    void totalsChanged(qint64 payNoAmt);

protected:
    // Before a new card approval: unfinished card transactions of this bill are offered to the
    // cashier first (the recovery dialog). False stops the approval: one is still open.
    virtual bool resolveUnfinishedCards();
    // Writes the card row of an approval or cancellation the network has answered and returns
    // its payment sequence; throws db::DbError when the row could not be written.
    virtual QString writeCardRow(const QHash<QString, QString> &inputs);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TenderRow
    {
        QLineEdit *selector = nullptr;
        QToolButton *button = nullptr;
        TNumLabel *amount = nullptr;
        QWidget *panel = nullptr;
        QWidget *first = nullptr;
    };

    void buildLayout();
    void buildGrids();
    void connectHandlers();
    int tenderOfSelector(const QWidget *w) const;
    int tenderOfField(const QWidget *field) const;
    void moveSelector(int from, int to, bool up);
    void recalcIpgum();
    void recalcPayNo();

    // Credit card.
    bool checkCardAmount(TNumEdit *edit, qint64 amount);
    bool checkCardNoText(QLineEdit *edit);
    bool checkValidThru(TMaskEdit *edit);
    void wneCardAmtEnter();
    void edtCardNoEnter();
    void wmeCardValidThruEnter();
    void clearCardInputs();
    void addCardRow(TRealGrid *grid, const TCardInfo &card, const QString &firstColumn,
                    const QString &marker);
    QHash<QString, QString> cardRowInputs(const TCardInfo &card, const QString &cardNo,
                                          const QString &editStatus) const;
    void saveSignature(const TCardInfo &card, const QString &paySeq, const QString &saleYN,
                       const QString &failText);
    void showGatewayFailure(const TCardInfo &card);
    void reverseUnrecordedApproval(const TCardInfo &approval, const QString &journalId,
                                   const QString &errorText);

    // Card approved elsewhere.
    void wneEasyCheckAmtEnter();
    void edtEasyCheckCardNoEnter();
    void mdtEasyCheckValidThruEnter();
    void clearEasyCheckInputs();

    // Room.
    void fillHotels();
    void clearRoomLabels();

    // Certificates.
    void cboTiketGubunChange();
    void cboTiketKindChange();
    void resetTiketInputs();

    // Prepaid card.
    void chkSunbulCardNoClick(bool checked);
    void wneSunbulAmtChange();
    void wneSunbulCashAmtChange();

    TenderRow m_rows[TenderCount];
    bool m_offered[TenderCount] = {true, true, true, true, true, true, true};
    std::function<bool()> m_guards[TenderCount];
    bool m_allowed[TenderCount] = {};
    QString m_saleDate;
    QString m_lockerNo;
    QString m_lockerSeq;
    QString m_billSuffix;
    TCardInfo m_card;
    TCardInfo m_easyCheck;
    TRoomInfo m_room;
    QHash<QWidget *, std::function<void()>> m_enterChain;
};
