#pragma once
// "스코어카드 등록": one member's scorecard of one playing day (HD010MS). The search panel takes
// the date and the member (F1 or the button beside the number opens the visitor-member search);
// the card shows the strokes of the nine holes of the course played first ("IN 코스") and of the
// course played second ("OUT 코스"), the par of each hole from the course particulars
// (HF010MS) in the row "기준", the strokes over par per hole ("OVER타수" = strokes - par) and
// the totals. A card not stored yet reads as zeros on the first and second course of the list.
// Save stores the card (PR_HCI020_01 "1", created or replaced), "삭제(F9)" deletes it ("3");
// a card needs a member number.

#include "core/Procedures.h"
#include "framework/TfrmZZI010.h"

#include <QList>

class QLabel;
class QLineEdit;
class QToolButton;
class TCodeCombo;
class TMaskEdit;
class TNumEdit;
class TNumLabel;

class TfrmHCI020 : public TfrmZZI010
{
    Q_OBJECT
public:
    explicit TfrmHCI020(QWidget *parent = nullptr);

    QLabel *const lblWorkDate;
    TMaskEdit *const mdtWorkDate;
    QLabel *const wlbYoil;
    QLabel *const lblMemberNo;
    QLineEdit *const edtMemberNo;
    QToolButton *const sbtMemberNo;
    QLabel *const wlbMemberName;
    QPushButton *const bbtDelete;

    // One nine of the card: its course, the strokes typed ("PAR"), the pars ("기준") and the
    // strokes over par ("OVER타수"), each with its total.
    struct Nine
    {
        TCodeCombo *course = nullptr;
        QList<TNumEdit *> strokes;
        TNumEdit *strokesTot = nullptr;
        QList<TNumLabel *> pars;
        TNumLabel *parTot = nullptr;
        QList<TNumLabel *> over;
        TNumLabel *overTot = nullptr;
    };
    Nine inNine;
    Nine outNine;
    TNumLabel *const wnlStdTot;    // par of both nines
    TNumLabel *const wnlParTot;    // strokes of both nines
    QLineEdit *const edtScoreRemark;

    db::StoredProc prcSaveData;

    static QString querySql();

    void bbtSearchClick() override;
    void bbtSaveClick() override;
    void bbtCancelClick() override;
    void bbtDeleteClick();
    void sbtMemberNoClick();
    void edtMemberNoChange();
    // A course chosen: the pars of that nine, then its over-par values.
    void cboCourseValueChange(Nine &nine);
    // The over-par values and totals of a nine, then the card's totals.
    void wnlChange(Nine &nine);

private:
    QWidget *buildNine(Nine &nine, const QString &prefix, const QString &title);
    void buildLayout();
    void fillCard(db::Query &q);
    void clearCard();
    // Runs PR_HCI020_01 with the status in a transaction; false when it failed (said so).
    bool saveCard(const QString &status);
    bool hasMemberNo();
};
