#pragma once
// The small table and save procedure the example screens work on.
//
//   TEST_ITEM (ITEM_CODE key, ITEM_NAME, ITEM_QTY)
//   PR_HXI900_01 (AITEM_CODE, AITEM_NAME, AITEM_QTY, AEDITSTATUS, AU_EMP_NO, AU_IP)
//     "1" updates, "2" inserts, "3" deletes; a name "FAIL" is refused with a database error.
// Every call is recorded so that tests can see what reached the procedure.

#include "core/Db.h"

#include <QList>
#include <QString>

namespace ExampleDb {

struct Call
{
    QString code;
    QString name;
    QString qty;
    QString status;
    QString empNo;
};

// Creates TEST_ITEM (empty).
void createTable(db::Database &db);
// Replaces its rows with `rows` rows ("A001".., "품목1".., quantity = the number).
void fillTable(db::Database &db, int rows = 3);
// Registers PR_HXI900_01 (once per process).
void registerProcedure();
QList<Call> &calls();
// ITEM_NAME of a code in the database ("" when missing).
QString nameInDb(db::Database &db, const QString &code);
int rowCount(db::Database &db);

} // namespace ExampleDb
