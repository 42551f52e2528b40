#pragma once
// The data module: the one database connection of the program and its shared datasets.

#include "core/Db.h"
#include "core/Procedures.h"

#include <QObject>
#include <QStringList>

class TfrmZZD000 : public QObject
{
    Q_OBJECT
public:
    // The creation handler: fills the process-wide values from the launch parameters, opens
    // the connection and checks the schema version. ok() tells whether start-up may go on.
    explicit TfrmZZD000(const QStringList &params, QObject *parent = nullptr);
    // A data module on an already described connection (tools and tests).
    explicit TfrmZZD000(const db::ConnectTarget &dbTarget, QObject *parent = nullptr);
    ~TfrmZZD000() override;

    bool ok() const { return m_ok; }
    static TfrmZZD000 *instance();

    db::Database dbsDB;
    db::Query qryQuery;     // shared read routines
    db::Query qryQuery2;    // menu
    db::StoredProc prcProc; // shared procedure calls
    db::Query qryTemp;      // locker status

private:
    // The database's schema version against this program's; on a mismatch says why and what
    // to do, closes the connection and answers false.
    bool schemaMatches();
    bool m_ok = false;
};

// The data module of the running program (null before start-up created it).
TfrmZZD000 *dataModule();
db::Database &dbsDB();

// The database password: TKUpdate.ini [PROGRAM] PASS descrambled, or the user name itself when
// PASS is empty or missing.
QString ReadDbPassword(const QString &userName);
// Opens dbsDB when it is not open; on failure shows the error box and returns false.
bool OpenConnection();
// The message OpenConnection shows for a failure text.
QString connectionErrorMessage(const QString &serverText);

// The error boxes of a failed save and of a failed shared procedure call.
QString saveErrorMessage(const QString &serverText);
QString procErrorMessage(const QString &serverText);
