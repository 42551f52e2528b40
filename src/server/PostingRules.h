#pragma once
// Rules every posting procedure shares (PostingProcedures.cpp, TenderProcedures.cpp).

#include <QString>

namespace db {
class Database;
class ProcCall;
}

namespace server {

// The day's status under a shared lock: the daily closing changes that row, so it waits for the
// postings that read it open, and a posting after the closing sees it closed. A day without its
// status row has nothing to lock, so PostgreSQL also takes the day's key shared
// ("HC010MS|<date>"), for a closing that takes it exclusively. Returns the refusal for a
// closed day, "" for an open one.
QString closedDayRefusal(db::Database &db, const QString &saleDate);
// The same, throwing db::DbError with the refusal.
void requireOpenDay(db::Database &db, const QString &saleDate);
// The daily closing's side of the day lock: PostgreSQL takes the day's key ("HC010MS|<date>")
// exclusively, so it waits for every posting that holds it shared and every later posting
// waits for the closing; then the day's status row, created when missing, is locked for
// update. Returns the row's CLOSE_YN ("" when it was missing). SQLite's writer serializes.
QString lockDayForClosing(db::Database &db, const QString &saleDate);
// A transaction-scoped exclusive lock on a key (PostgreSQL; SQLite's writer already
// serializes).
void advisoryLock(db::Database &db, const QString &key);

// Whether the caller holds the in-settlement mark (HA090MS, PR_HAI030_06) of the visit: same
// employee and workstation, taken by the fee settlement (rows from before PROGRAM_ID count as
// the settlement's). A mark only the settlement inquiry holds lets nobody write a bill.
bool holdsSettlementMark(db::ProcCall &call, const QString &saleDate, const QString &lockerNo,
                         const QString &lockerSeq);

} // namespace server
