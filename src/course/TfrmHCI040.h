#pragma once
// "대회기록 등록": the results of a tournament (HD030MS, HD030DT). The search panel takes the
// tournament's name and date (F1 or the button beside the name opens the tournament search;
// typing a name empties the date). The list holds one row per participant; the entry fields
// at the right show the participant and, for the nine holes of the IN and of the OUT course,
// the par ("기준", from the course particulars), the strokes ("PAR") and the strokes under
// par ("OVER타" = par - strokes), each with its total. The row's totals (IN, OUT, TOT) are
// computed whenever a field is stored into it. Save stores the tournament with its two courses
// (PR_HCI040_01, on every confirmed save), then the changed rows (PR_HCI040_02), in one
// transaction; a new participant is numbered by the server.

#include "core/Procedures.h"
#include "course/TRecordListScreen.h"

#include <QList>

class QLabel;
class QLineEdit;
class QToolButton;
class TCodeCombo;
class TMaskEdit;
class TNumEdit;
class TNumLabel;

class TfrmHCI040 : public TRecordListScreen
{
    Q_OBJECT
public:
    explicit TfrmHCI040(QWidget *parent = nullptr);

    QLabel *const lblGameName;
    QLineEdit *const edtGameName;
    QToolButton *const sbtGameName;
    QLabel *const lblWorkDate;
    TMaskEdit *const mdtWorkDate;
    QLabel *const wlbYoil;
    QLabel *const wlbSeqNo;
    QLineEdit *const edtPlayName;
    TNumLabel *const wnlHoleTot;

    // One nine: its course, the pars ("기준"), the strokes entered ("PAR", bound to the row)
    // and par - strokes ("OVER타"), each with its total.
    struct Nine
    {
        QString prefix;          // "IN" or "OUT": the row's columns IN_HOLE_1 ...
        TCodeCombo *course = nullptr;
        QList<TNumLabel *> pars;
        TNumLabel *parTot = nullptr;
        QList<TNumEdit *> strokes;
        TNumLabel *strokesTot = nullptr;
        QList<TNumLabel *> over;
        TNumLabel *overTot = nullptr;
    };
    Nine inNine;
    Nine outNine;

    db::Query qryMaster;
    db::StoredProc prcSaveMaster;

    static QString masterSql();
    static QString querySql();
    QString searchedName() const { return m_gameName; }
    QString searchedDate() const { return m_gameDate; }

    void bbtSearchClick() override;
    bool SaveChanges() override;
    void BeforeSaveRow(const TChangeEntry &entry) override;
    void ShowCurrentRow() override;
    void StoreFieldValue(QWidget *field) override;
    void edtChange(QWidget *field) override;

    void sbtGameNameClick();
    // A course chosen: the pars of that nine, then its over values.
    void cboCourseValueChange(Nine &nine);
    // The over values and the totals of a nine from its strokes.
    void wneStrokeChange(Nine &nine);

private:
    QWidget *buildNine(Nine &nine, const QString &prefix, const QString &title);
    void buildGrid();
    void buildBody();
    void selectCourse(TCodeCombo *combo, const QString &code, int fallback, bool found);

    QString m_gameName;   // the tournament of the list shown
    QString m_gameDate;
};
