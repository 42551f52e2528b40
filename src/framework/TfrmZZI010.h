#pragma once
// Search-then-edit screens: the search panel `panSearch` with `bbtSearch` "조회(F3)" above
// `panMain`, and `bbtSave` "저장(F2)" and `bbtCancel` "취소(F8)" beside Close.
//
// The screen alternates between search mode (after creation and Cancel: the search fields and
// Search usable, the data fields, Save and Cancel not) and edit mode (after a successful
// Search: the reverse). Close always works.
//
// Search: a screen overrides bbtSearchClick(), calls the base first (clear, guard), then runs
// its own search. When the handler ends normally and Search is still enabled and shown, the
// screen switches to edit mode (afterSearchClick()). A search that should stay in search mode
// ends with Abort().

#include "framework/TfrmZZI000.h"

class TfrmZZI010 : public TfrmZZI000
{
    Q_OBJECT
public:
    explicit TfrmZZI010(const QString &name = QStringLiteral("frmZZI010"),
                        QWidget *parent = nullptr);

    QFrame *const panSearch;
    QPushButton *const bbtSearch;
    QPushButton *const bbtSave;
    QPushButton *const bbtCancel;

    // Enables the controls inside panMain and the buttons of panButtons when `search` is
    // false, everything else (the search panel and its fields) when it is true.
    virtual void SetSearchMode(bool search);
    bool isSearchMode() const { return m_searchMode; }

    // Puts a field into the search panel, left of Search.
    void addSearchField(QWidget *widget, int stretch = 0);

    virtual void bbtSearchClick();
    virtual void bbtSaveClick();
    virtual void bbtCancelClick();

    // What Search, Save and Cancel and their keys run (the handler and its completion).
    void runSearch();
    void runSave();
    void runCancel();

protected:
    // After a Search handler that ran to its end: edit mode when Search is still usable.
    virtual void afterSearchClick();

private:
    bool m_searchMode = true;
};
