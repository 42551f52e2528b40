#pragma once
// "캐디,카트 배치": puts caddies into one team's caddy slots (HA011MS) and carts into its cart
// slots (HA012MS), opened by the starter's board for the team in `Team`.
//
// The caller sets `Team` before exec(). On show the slot grids `rgrCadyPost` and `rgrCartPost`
// hold the team's slots (assigned or not). Enter walks slot grid -> number field -> name field
// -> "조회"; the result lists `rgrCady` (employed caddies only) and `rgrCart` (every cart) take
// the focus, and Enter there copies the chosen caddy (cart) into the current slot row of that
// side, keeping a caddy slot's amount. The history panes list the other teams of the day that
// the caddy (cart) under the cursor already goes out with.
//
// OK ("배치(F10)") needs every slot filled, then stores every caddy slot (PR_HCI010_01) and
// every cart slot (PR_HCI010_02) in one transaction; a refusal rolls everything back, says
// why and keeps the dialog open with the choices made.

#include "core/Procedures.h"
#include "course/TeamKey.h"
#include "framework/TfrmZZH000.h"

#include <functional>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class TRealGrid;

class TfrmHZH130 : public TfrmZZH000
{
    Q_OBJECT
public:
    explicit TfrmHZH130(QWidget *parent = nullptr);

    // The team whose slots are filled, set by the caller.
    TTeamKey Team;

    // Caddies (left half).
    QLabel *const lblCadyHeading;
    TRealGrid *const rgrCadyPost;
    QLineEdit *const edtCadyNo;
    QLineEdit *const edtCadyName;
    QPushButton *const bbtCadySearch;
    TRealGrid *const rgrCady;
    TRealGrid *const rgrCadyPostHistory;

    // Carts (right half).
    QLabel *const lblCartHeading;
    TRealGrid *const rgrCartPost;
    QLineEdit *const edtCartNo;
    QLineEdit *const edtCartName;
    QPushButton *const bbtCartSearch;
    TRealGrid *const rgrCart;
    TRealGrid *const rgrCartPostHistory;

    db::StoredProc prcSaveCady;
    db::StoredProc prcSaveCart;

    // Loads both slot grids for `Team`; false (after the message) when a query failed.
    bool LoadSlots();
    void bbtCadySearchClick();
    void bbtCartSearchClick();
    // Enter in a result list: the chosen caddy (cart) into the current slot row of its side.
    void SelectCady();
    void SelectCart();
    // Fills the history pane with the day's other teams of the caddy (cart) numbered `no`.
    void LoadCadyHistory(const QString &cadyNo);
    void LoadCartHistory(const QString &cartNo);

    // The slot grid that last had the focus (its tag is 1), or nullptr before either had it.
    TRealGrid *activeSlotGrid() const;

    void bbtOKClick() override;
    // Enter walks number field -> name field -> "조회" on each side.
    bool edtKeyDown(QWidget *field, QKeyEvent *event) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SaveSlots();
    void setActiveSlotGrid(TRealGrid *grid);
    bool m_loaded = false;
};

// Runs the dialog modally; true when it closed with OK (the team's slots are then stored).
bool RunAssignDialog(TfrmHZH130 &dialog);

// Test seam: while set, RunAssignDialog calls the hook with its dialog once the dialog runs
// modally. The hook drives the dialog; a dialog the hook leaves open is then closed with
// Cancel, so that a test never waits on it. An empty function removes the hook.
void SetAssignDialogHook(std::function<void(TfrmHZH130 *)> hook);
