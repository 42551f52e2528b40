#pragma once
// The program's main window: the framework main window with the program's dispatch table.

#include "framework/TfrmZZMain.h"

class TfrmH0Main : public TfrmZZMain
{
    Q_OBJECT
public:
    // Runs the framework set-up of the main window (menu, caption, RFID reader). The start-up
    // checks before it (card terminal row, card and sign-pad environment) run in main().
    explicit TfrmH0Main(QWidget *parent = nullptr);
    // False when start-up must end (the database connection is not open).
    bool ok() const { return m_ok; }

    // The screen of a program id from the dispatch table, embedded in the last tab; nullptr
    // for an id without a screen.
    TfrmZZI000 *CreateProgramForm(const QString &programId) override;

private:
    bool m_ok = false;
};
