#pragma once
// The start-up steps between the process entry and the main window.

#include "core/Db.h"

#include <QLocalServer>
#include <QLockFile>
#include <QObject>

#include <functional>
#include <memory>

// One instance per workstation: a lock file plus a local socket through which a second start
// brings the running main window forward.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(const QString &name, QObject *parent = nullptr);
    ~SingleInstance() override;
    // True when this process is the only instance; otherwise the running one has been asked
    // to come forward and this process should end.
    bool acquire();
    QString name() const { return m_name; }

Q_SIGNALS:
    void activationRequested();

private:
    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};

namespace Startup {

// Reads the workstation's card terminal row ("2001"/"01") into CardTerminalId and
// ReceiptRemark. Without a terminal id it shows the information box and returns false.
bool checkCardTerminal(db::Database &db);

// The sign-pad port from Tavo_H.ini [PAD] SIGNPADPORT: a key present with an empty value
// deletes the whole file; a missing file is written with SIGNPADPORT=0. Text that is not a
// whole number counts as 0.
int readSignPadPort(const QString &iniPath);

// The signature control's working folder, created when missing.
QString kiccFolder();
// The signature control's registration step. There is no COM on this platform: the program
// carries the signature pad support itself, so the step only records that the control file
// was seen. Returns true when a registration was recorded now.
bool registerSignatureControl(const QString &appFolder);

// The card gateway's start-up entry, installed by the program (the shell does not link the
// gateway). Called with the program folder.
void setCardTerminalStarter(std::function<void(const QString &)> starter);

// Steps 6 and 7 of start-up: card terminal row, card and sign-pad environment. Returns false
// when the program must end.
bool prepareWorkstation(db::Database &db);

} // namespace Startup
