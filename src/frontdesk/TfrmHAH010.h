#pragma once
// The locker board: a modal picker over the lockers of one sex (HA200MS) in one of four states.
// The check-in screen sets the player's current locker, the business date and the sex text,
// shows the board with showModal() and reads the chosen locker when it ends with Accepted.
//
// Search panel: the sex caption `wlbSex` ("남자"/"여자", also the window title), the state tabs
// `tabLockerStat` ("공실(선택)", "재실", "등록중(락)", "고장"), the day-part buttons `sbtBu1`
// "1부" and `sbtBu2` "2부" (Tavo_H.ini [HAH010] BU_GUBUN, read on show, written on close),
// the number field `edtLockerNo_1` (F5; Enter finds the locker) and `bbtSearch`.
// Grid `rgrGrid` (read only): block letter, "락카번호", "참고사항" (the time of the last change
// on the registering and out-of-order tabs), hidden "U_EMP_NO".
//
// Vacancy on the first two tabs follows the day's unpaid visits (HA010MS.PAY_YN = 'N'), not the
// stored state: a locker in "I" without an unpaid visit is vacant and can be chosen.
// Choosing (double click or Enter, vacant tab only) locks the locker for this desk ("M",
// automatic), releases the caller's previous locker and closes with Accepted. The right-click
// menu `popLocker` changes states by hand. Esc and F12 close with Rejected and no output.

#include "framework/TfrmZZI080.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTabBar;
class QToolButton;

class TfrmHAH010 : public TfrmZZI080
{
    Q_OBJECT
public:
    enum Tab {
        TabVacant = 0,
        TabOccupied = 1,
        TabRegistering = 2,
        TabOutOfOrder = 3
    };

    explicit TfrmHAH010(QWidget *parent = nullptr);

    QLabel *const wlbSex;
    QTabBar *const tabLockerStat;
    QToolButton *const sbtBu1;
    QToolButton *const sbtBu2;
    QLineEdit *const edtLockerNo_1;
    QMenu *const popLocker;
    QAction *const mniStatM;   // "(M) 등록중 변경"
    QAction *const mniStatO;   // "(O) 고장 변경"
    QAction *const mniStatV;   // "(V) 공실 변경"
    QAction *const mniStatI;   // "(I) 재실 변경" (no action; never offered)

    // --- Inputs, set before the board is shown
    // The player's current locker (may be empty): released when another one is chosen.
    void setCurrentLockerNo(const QString &lockerNo) { m_currentLockerNo = lockerNo; }
    QString currentLockerNo() const { return m_currentLockerNo; }
    // Business date yyyymmdd.
    void setSaleDate(const QString &saleDate) { m_saleDate = saleDate; }
    QString saleDate() const { return m_saleDate; }
    // "여" for women, anything else for men.
    void setSexText(const QString &sex) { m_sexText = sex; }
    QString sexText() const { return m_sexText; }

    // --- Output: the chosen locker number, empty when nothing was chosen.
    QString chosenLockerNo() const { return m_chosenLockerNo; }

    Tab currentTab() const;
    void setCurrentTab(Tab tab);
    // "1" (first part of the day) or "2".
    QString buGubun() const;
    bool isWomen() const { return m_sexText == QStringLiteral("여"); }

    // --- Handlers
    void bbtSearchClick() override;
    void GridKeyDown(QKeyEvent *event) override;
    bool edtKeyDown(QWidget *field, QKeyEvent *event) override;
    void SetSearchMode(bool search) override;
    // The current row of the vacant tab: ask, lock it, release the previous locker, close.
    virtual void ChooseLocker();
    virtual void tabLockerStatChange();
    virtual void sbtBuClick();
    // F5: the number field.
    virtual void FocusLockerNo();
    // Enter in the number field: three digits, and the grid to that locker.
    virtual void LocateLockerNo();
    // Shows the menu items that fit the tab and the rows (the right-click menu calls it).
    void updatePopupMenu();
    virtual void mniStatMClick();
    virtual void mniStatOClick();
    virtual void mniStatVClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool FormCloseQuery() override;
    void afterSearchClick() override;

private:
    void buildForm();
    void search();
    void setBuGubun(const QString &buGubun);
    QString currentLocker() const;
    void changeByHand(const QString &question, const QString &from, const QString &to,
                      const QString &failure);

    QString m_currentLockerNo;
    QString m_saleDate;
    QString m_sexText;
    QString m_chosenLockerNo;
};
