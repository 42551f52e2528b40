#include "core/Procedures.h"

// The in-settlement marks of the cashier's screens (HA090MS, one row per visit under its key):
//
//   PR_HAI030_06  "1" marks the visit as being settled by the caller, "2" removes the caller's
//                 own mark of the visit
//
// A mark belongs to one cashier: the workstation and employee of the call (AU_IP, AU_EMP_NO,
// else the call context) and the screen that took it (PROGRAM_ID, the call context's program:
// HAI030 the fee settlement, HAS030 the settlement inquiry).
//
// "1" takes the mark in one statement under the table's key: an insert that, when the visit
// is already marked, only refreshes the mark if the caller holds it. A mark the caller's fee
// settlement holds stays the settlement's when the caller's inquiry marks the visit too, so that
// leaving the inquiry never frees it. When another cashier holds the visit the fee settlement
// is refused with "<n>번 락카가 현재 정산중입니다." (the caller rolls back its whole
// registration); the inquiry, which takes no payment, then simply goes without a mark of its
// own and leaves the other cashier's mark alone.
//
// Two workstations marking one visit at once are served one after the other by the key: on
// PostgreSQL the second insert waits for the first transaction and then sees its row, on SQLite
// the write transaction holds the whole file. Never read-then-write.
//
// "2" removes the mark only when the caller's screen holds it; another cashier's mark, or the
// settlement's mark seen from the inquiry, is left in place.
//
// The mark is what lets a cashier write: PR_HAI030_02 writes or cancels a bill line only for a
// visit the caller holds here as the fee settlement (PostingProcedures.cpp), and PR_HAI030_08
// leaves the card discount of a visit another cashier holds alone.

namespace server {

namespace {

const QString kMark = QStringLiteral("1");
const QString kUnmark = QStringLiteral("2");
const QString kSettlement = QStringLiteral("HAI030");
const QString kInquiry = QStringLiteral("HAS030");

using Params = QHash<QString, QString>;

// The screen a call comes from: the inquiry, or else the fee settlement (which the tools, such
// as golf-admin removing a dead workstation's marks, act for).
QString programOf(const db::ProcCall &call)
{
    const QString program = call.context().program.trimmed().toUpper();
    return program == kInquiry ? kInquiry : kSettlement;
}

} // namespace

void registerSettlementProcedures(db::ProcRegistry &registry)
{
    db::ProcDecl p(QStringLiteral("PR_HAI030_06"), db::ProcKind::Write);
    const db::InParam saleDate = p.in("ASALE_DATE");
    const db::InParam lockerNo = p.in("ALOCKER_NO");
    const db::InParam lockerSeq = p.in("ALOCKER_SEQ");
    p.in("AU_EMP_NO");
    p.in("AU_IP");
    const db::InParam editStatus = p.in("AEDITSTATUS");
    registry.add(p, [=](db::ProcCall &call) {
        const QString status = call.text(editStatus).trimmed();
        if (status != kMark && status != kUnmark) {
            return call.refuse(
                QStringLiteral("처리구분은 '1'(정산등록) 또는 '2'(정산해제)만 가능합니다. (%1)")
                    .arg(status));
        }
        const QString date = call.date(saleDate);
        const QString locker = call.text(lockerNo).trimmed();
        if (locker.isEmpty())
            return call.refuse(QStringLiteral("락카번호을(를) 먼저 입력하십시오."));
        const qint64 seq = call.number(lockerSeq);
        db::Database &db = call.db();
        db.requireTransaction(QStringLiteral("정산중 등록"));
        const QString program = programOf(call);
        Params params{{QStringLiteral("SALE_DATE"), date},
                      {QStringLiteral("LOCKER_NO"), locker},
                      {QStringLiteral("LOCKER_SEQ"), QString::number(seq)},
                      {QStringLiteral("U_EMP_NO"), call.empNo()},
                      {QStringLiteral("U_IP"), call.ip()},
                      {QStringLiteral("PROGRAM_ID"), program}};
        if (status == kUnmark) {
            db.exec(QStringLiteral("DELETE FROM HA090MS WHERE SALE_DATE = :SALE_DATE "
                                   "AND LOCKER_NO = :LOCKER_NO AND LOCKER_SEQ = :LOCKER_SEQ "
                                   "AND U_EMP_NO = :U_EMP_NO AND U_IP = :U_IP "
                                   "AND COALESCE(NULLIF(PROGRAM_ID, ''), 'HAI030') = :PROGRAM_ID"),
                    params);
            return;
        }
        params.insert(QStringLiteral("SETTLEMENT"), kSettlement);
        const int taken = db.exec(
            QStringLiteral("INSERT INTO HA090MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, U_EMP_NO, "
                           "U_IP, U_DATE, PROGRAM_ID) VALUES (:SALE_DATE, :LOCKER_NO, "
                           ":LOCKER_SEQ, :U_EMP_NO, :U_IP, %1, :PROGRAM_ID) "
                           "ON CONFLICT (SALE_DATE, LOCKER_NO, LOCKER_SEQ) DO UPDATE "
                           "SET U_DATE = EXCLUDED.U_DATE, PROGRAM_ID = CASE "
                           "WHEN HA090MS.PROGRAM_ID = :SETTLEMENT THEN HA090MS.PROGRAM_ID "
                           "ELSE EXCLUDED.PROGRAM_ID END "
                           "WHERE HA090MS.U_EMP_NO = EXCLUDED.U_EMP_NO "
                           "AND HA090MS.U_IP = EXCLUDED.U_IP")
                .arg(db.dialect().nowText()),
            params);
        if (taken == 0 && program != kInquiry)
            call.refuse(QStringLiteral("%1번 락카가 현재 정산중입니다.").arg(locker));
    });
}

} // namespace server
