/*
 * Main window of the program: each program id is looked up in ProgramTable and its screen is
 * embedded through EmbedScreen.
 */
#include "app/TfrmH0Main.h"

#include "app/ProgramTable.h"
#include "framework/TfrmZZI000.h"

TfrmH0Main::TfrmH0Main(QWidget *parent) : TfrmZZMain(parent)
{
    setObjectName(QStringLiteral("frmH0Main"));
    m_ok = FormCreate();
}

TfrmZZI000 *TfrmH0Main::CreateProgramForm(const QString &programId)
{
    TfrmZZI000 *screen = ProgramTable::create(programId);
    if (!screen)
        return nullptr;
    return EmbedScreen(screen);
}
