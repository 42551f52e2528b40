/*
 * Creates, fills and reads back the TEST_ITEM table, and registers a handler for PR_HXI900_01 with
 * the procedure registry. createTable must run before fillTable or any save, because both the
 * filler and the handler run SQL against TEST_ITEM. The handler first appends its inputs to the
 * process-wide list returned by calls() and only then writes to the table. Tests can therefore
 * check both what reached the procedure and, through nameInDb and rowCount, what it changed.
 */
#include "ExampleDb.h"

#include "core/Procedures.h"

namespace ExampleDb {

void createTable(db::Database &db)
{
    db.exec(QStringLiteral("CREATE TABLE TEST_ITEM (ITEM_CODE VARCHAR(10) PRIMARY KEY, "
                           "ITEM_NAME VARCHAR(40), ITEM_QTY VARCHAR(10))"));
}

void fillTable(db::Database &db, int rows)
{
    // The delete and all inserts run inside one transaction, which is committed only after the
    // last insert.
    db::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM TEST_ITEM"));
    for (int i = 1; i <= rows; ++i) {
        // The code is padded to three digits, so i = 7 gives "A007" and i = 12 gives "A012". rows
        // = 3 yields A001/품목1/1 through A003/품목3/3, and a rows value of zero or less leaves the
        // table empty.
        db.exec(QStringLiteral("INSERT INTO TEST_ITEM (ITEM_CODE, ITEM_NAME, ITEM_QTY) "
                               "VALUES (:CODE, :NAME, :QTY)"),
                {{QStringLiteral("CODE"), QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0'))},
                 {QStringLiteral("NAME"), QStringLiteral("품목%1").arg(i)},
                 {QStringLiteral("QTY"), QString::number(i)}});
    }
    tx.commit();
}

QList<Call> &calls()
{
    // A function-local static is built on first use and shared by every caller. Nothing here
    // clears it, so entries pile up until a caller clears the returned list.
    static QList<Call> list;
    return list;
}

void registerProcedure()
{
    auto &registry = db::ProcRegistry::instance();
    // A second call finds the name already present and returns, so the handler is added only once
    // per process.
    if (registry.contains(QStringLiteral("PR_HXI900_01")))
        return;
    registry.add(QStringLiteral("PR_HXI900_01"),
                 {QStringLiteral("AITEM_CODE"), QStringLiteral("AITEM_NAME"),
                  QStringLiteral("AITEM_QTY"), QStringLiteral("AEDITSTATUS"),
                  QStringLiteral("AU_EMP_NO"), QStringLiteral("AU_IP")},
                 [](db::ProcCall &call) {
                     // AU_IP is declared as a parameter but is not read into Call; only five
                     // inputs are recorded.
                     Call c{call.in(QStringLiteral("AITEM_CODE")),
                            call.in(QStringLiteral("AITEM_NAME")),
                            call.in(QStringLiteral("AITEM_QTY")),
                            call.in(QStringLiteral("AEDITSTATUS")),
                            call.in(QStringLiteral("AU_EMP_NO"))};
                     // The call is recorded before the FAIL check, so refused calls also show up
                     // in calls().
                     calls().append(c);
                     if (c.name == QLatin1String("FAIL"))
                         throw db::DbError(QStringLiteral("품목명이 올바르지 않습니다."));
                     const QHash<QString, QString> p{{QStringLiteral("CODE"), c.code},
                                                     {QStringLiteral("NAME"), c.name},
                                                     {QStringLiteral("QTY"), c.qty}};
                     // Status "2" with code A004 inserts a new row, and "3" deletes by code alone.
                     // Any other status value only records the call.
                     if (c.status == QLatin1String("1"))
                         call.db().exec(QStringLiteral("UPDATE TEST_ITEM SET ITEM_NAME = :NAME, "
                                                       "ITEM_QTY = :QTY WHERE ITEM_CODE = :CODE"),
                                        p);
                     else if (c.status == QLatin1String("2"))
                         call.db().exec(QStringLiteral("INSERT INTO TEST_ITEM (ITEM_CODE, "
                                                       "ITEM_NAME, ITEM_QTY) VALUES (:CODE, "
                                                       ":NAME, :QTY)"),
                                        p);
                     else if (c.status == QLatin1String("3"))
                         call.db().exec(QStringLiteral("DELETE FROM TEST_ITEM "
                                                       "WHERE ITEM_CODE = :CODE"),
                                        {{QStringLiteral("CODE"), c.code}});
                 });
}

QString nameInDb(db::Database &db, const QString &code)
{
    return db.scalar(QStringLiteral("SELECT ITEM_NAME FROM TEST_ITEM WHERE ITEM_CODE = :CODE"),
                     {{QStringLiteral("CODE"), code}});
}

int rowCount(db::Database &db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM TEST_ITEM")).toInt();
}

} // namespace ExampleDb
