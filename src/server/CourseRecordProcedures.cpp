/*
 * Registers the save procedures for the cart master and for the per-hole course particulars. Each
 * call trims and checks its edit status and key, then takes the per-key lock. It reads whether the
 * key row is stored and then deletes, inserts or updates. Every check reports through call.refuse
 * and returns at once, so a refused call writes nothing. The helpers are shared by both
 * procedures: lock, count-based existence test, code-table test, edit-status parse and length
 * limit.
 */
#include "server/CourseProcedures.h"

#include "core/Clock.h"

#include <QHash>

// The equipment masters: the carts (PR_HGI010_01, HG010MS) and the particulars of each hole
// of each course (PR_HFI010_01, HF010MS). Both are saved row by row with AEDITSTATUS "1"
// changed, "2" new, "3" deleted.
//
// The cart number and the course and hole are the keys of their rows and never change on a
// stored row: a change names the row by its key, and a row that is gone is refused rather than
// written anew. A new row whose key is already stored is refused, so two desks adding the same
// cart at once end with one cart and a message for the second. The rows of one key are
// serialized by a transaction-scoped advisory lock on PostgreSQL (taken before anything is
// read) and by the single writer on SQLite. Every refusal comes before the first write.

namespace server {

namespace {

// Edit status values compared after trimming; "1" updates a stored row, "2" inserts, "3" deletes.
const QString kChanged = QStringLiteral("1");
const QString kNew = QStringLiteral("2");
const QString kDeleted = QStringLiteral("3");

using Params = QHash<QString, QString>;

// Requires the caller's transaction. On PostgreSQL it blocks until no other transaction holds the
// same hashed key, and holds that lock until commit or rollback. Two different keys whose hashes
// collide also wait on each other.
void lockKey(db::Database &db, const QString &key)
{
    db.requireTransaction(QStringLiteral("자료 잠금"));
    if (!db.dialect().isPostgres())
        return;
    // The key carries the table name ("HG010MS|", "HF010MS|"), so a cart and a hole never share a
    // lock name.
    db.scalar(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(:KEY))"),
              {{QStringLiteral("KEY"), key}});
}

bool exists(db::Database &db, const QString &sql, const Params &params)
{
    // Meant for COUNT(*) queries: "0" reads as absent, "1" or "2" as present.
    return !db.scalar(sql, params).startsWith(QLatin1Char('0'));
}

bool isCode(db::Database &db, const QString &head, const QString &detail)
{
    // True when the code table ZX010MS holds the pair, e.g. head "H0027" with the typed run code.
    return exists(db,
                  QStringLiteral("SELECT COUNT(*) FROM ZX010MS WHERE HEAD = :HEAD "
                                 "AND DETAIL = :DETAIL"),
                  {{QStringLiteral("HEAD"), head}, {QStringLiteral("DETAIL"), detail}});
}

// The edit status of a call; anything but "1", "2" or "3" is refused.
bool editStatusOf(db::ProcCall &call, const db::InParam &param, QString *status)
{
    *status = call.text(param).trimmed();
    // " 2 " is accepted as new because the text is trimmed first; "4" or an empty status is
    // refused.
    if (*status == kChanged || *status == kNew || *status == kDeleted)
        return true;
    call.refuse(QStringLiteral("저장구분(%1)이 올바르지 않습니다.").arg(*status));
    return false;
}

// Counts QString characters, so each Hangul syllable counts as one; with a limit of 4, "A123"
// passes and "A1234" is refused.
bool tooLong(db::ProcCall &call, const QString &value, int maxLength, const QString &caption)
{
    if (value.size() <= maxLength)
        return false;
    call.refuse(QStringLiteral("%1은(는) %2자까지 입력할 수 있습니다.").arg(caption).arg(maxLength));
    return true;
}

// --- Carts

void registerCartProcedure(db::ProcRegistry &registry)
{
    db::ProcDecl p(QStringLiteral("PR_HGI010_01"));
    const db::InParam cartNo = p.in("ACART_NO");
    const db::InParam cartName = p.in("ACART_NAME");
    const db::InParam runYn = p.in("ARUN_YN");
    const db::InParam remark = p.in("AREMARK");
    p.in("AU_EMP_NO");
    p.in("AU_IP");
    const db::InParam editStatus = p.in("AEDITSTATUS");
    registry.add(p, [=](db::ProcCall &call) {
        QString status;
        if (!editStatusOf(call, editStatus, &status))
            return;
        db::Database &db = call.db();
        const QString no = call.text(cartNo).trimmed();
        if (no.isEmpty()) {
            call.refuse(QStringLiteral("카트번호을(를) 입력하십시오."));
            return;
        }
        // The cart number is its row key, limited to four characters.
        if (tooLong(call, no, 4, QStringLiteral("카트번호")))
            return;
        // The lock is taken before the existence check, so the check and the later write see the
        // same state for this cart.
        lockKey(db, QStringLiteral("HG010MS|") + no);
        const Params key{{QStringLiteral("CART_NO"), no}};
        const bool stored = exists(
            db, QStringLiteral("SELECT COUNT(*) FROM HG010MS WHERE CART_NO = :CART_NO"), key);

        if (status == kDeleted) {
            // Deleting a cart that is not stored succeeds without writing.
            if (!stored)
                return;   // already gone: nothing left to delete
            // A cart on a slot of one of today's teams that has not finished (a player not
            // settled yet) is out on the course or about to go: it stays.
            db::Query q(db);
            // Looks for a slot of today with this cart whose team (same date, course and tee time
            // in HA010MS) still has a visitor not settled. COALESCE counts a null PAY_YN as
            // unpaid.
            q.setSql(QStringLiteral(
                "SELECT S.POST_COURSE, S.POST_TIME FROM HA012MS S WHERE S.POST_DATE = :POST_DATE "
                "AND S.CART_NO = :CART_NO AND EXISTS (SELECT 1 FROM HA010MS V "
                "WHERE V.SALE_DATE = S.POST_DATE AND V.COME_COURSE = S.POST_COURSE "
                "AND V.COME_TIME = S.POST_TIME AND COALESCE(V.PAY_YN, 'N') <> 'Y') "
                "ORDER BY S.POST_TIME, S.POST_COURSE"));
            q.bind(QStringLiteral("POST_DATE"), Clock::today().toString(QStringLiteral("yyyyMMdd")));
            q.bind(QStringLiteral("CART_NO"), no);
            q.open();
            if (q.next()) {
                // Builds the team label from course and time, e.g. course "A" and time "0730" give
                // "A 07:30"; only the earliest such slot is named.
                const QString team = QStringLiteral("%1 %2:%3")
                                         .arg(q.value(0), q.value(1).left(2), q.value(1).mid(2));
                // The query is closed before refusing, so no result set stays open.
                q.close();
                call.refuse(QStringLiteral("카트번호 %1은(는) 경기가 끝나지 않은 오늘의 팀(%2)에 "
                                           "배치되어 있어 삭제할 수 없습니다.")
                                .arg(no, team));
                return;
            }
            q.close();
            db.exec(QStringLiteral("DELETE FROM HG010MS WHERE CART_NO = :CART_NO"), key);
            return;
        }

        const QString name = call.text(cartName).trimmed();
        const QString run = call.text(runYn).trimmed();
        const QString note = call.text(remark).trimmed();
        if (tooLong(call, name, 20, QStringLiteral("카트명"))
            || tooLong(call, note, 40, QStringLiteral("비고")))
            return;
        // An empty run code is allowed; any other value must be a registered H0027 code.
        if (!run.isEmpty() && !isCode(db, QStringLiteral("H0027"), run)) {
            call.refuse(QStringLiteral("운행여부(%1)가 등록되지 않은 코드입니다.").arg(run));
            return;
        }
        // The key checks come after field validation, so a too-long name is reported before a
        // duplicate cart.
        if (status == kNew && stored) {
            call.refuse(QStringLiteral("카트번호 %1은(는) 이미 등록되어 있습니다.").arg(no));
            return;
        }
        if (status == kChanged && !stored) {
            call.refuse(QStringLiteral("카트번호 %1은(는) 등록되어 있지 않습니다. 다시 조회하십시오.")
                            .arg(no));
            return;
        }
        Params p = key;
        p.insert(QStringLiteral("CART_NAME"), name);
        p.insert(QStringLiteral("RUN_YN"), run);
        p.insert(QStringLiteral("REMARK"), note);
        p.insert(QStringLiteral("U_EMP_NO"), call.empNo());
        p.insert(QStringLiteral("U_IP"), call.ip());
        // nowText is an SQL expression placed into the statement text, not a bound value.
        const QString now = db.dialect().nowText();
        if (status == kNew)
            db.exec(QStringLiteral("INSERT INTO HG010MS (CART_NO, CART_NAME, RUN_YN, REMARK, "
                                   "U_EMP_NO, U_IP, U_DATE) VALUES (:CART_NO, :CART_NAME, "
                                   ":RUN_YN, :REMARK, :U_EMP_NO, :U_IP, %1)")
                        .arg(now),
                    p);
        else
            db.exec(QStringLiteral("UPDATE HG010MS SET CART_NAME = :CART_NAME, RUN_YN = :RUN_YN, "
                                   "REMARK = :REMARK, U_EMP_NO = :U_EMP_NO, U_IP = :U_IP, "
                                   "U_DATE = %1 WHERE CART_NO = :CART_NO")
                        .arg(now),
                    p);
    });
}

// --- Course particulars

// The numeric columns after HOLE, in the order of the table.
const char *const kHoleColumns[] = {
    "PAR",          "YDS",          "AREA1",        "AREA2",          "GREEN_AREA",
    "GREEN_COL_AREA", "TEE_AREA_TOT", "TEE_YDS1",   "TEE_YDS2",       "TEE_YDS3",
    "TEE_YDS4",     "TEE_AREA1",    "TEE_AREA2",    "TEE_AREA3",      "TEE_AREA4",
    "FW_AREA",      "ROUGH_AREA_TOT", "ROUGH_AREA1", "ROUGH_AREA2",   "BUK_AREA_TOT",
    "BUK_GN_AREA1", "BUK_GN_AREA2", "BUK_GN_AREA3", "BUK_GN_AREA4",   "BUK_GN_AREA5",
    "BUK_FW_AREA1", "BUK_FW_AREA2", "BUK_FW_AREA3", "BUK_FW_AREA4",   "BUK_FW_AREA5",
    "POND_AREA",    "POND_TON",     "POND_DEEP",    "HAZARD",         "CCTV_QTY",
    "TOP_QTY",      "MAP_QTY",      "WASH_QTY",     "TONG_QTY",
};

void registerHoleProcedure(db::ProcRegistry &registry)
{
    db::ProcDecl p(QStringLiteral("PR_HFI010_01"));
    const db::InParam course = p.in("ACOURSE_GUBUN");
    const db::InParam hole = p.in("AHOLE");
    // Each column of kHoleColumns becomes an input named "A" + column, e.g. PAR is read from APAR.
    QList<QPair<QString, db::InParam>> numbers;
    for (const char *column : kHoleColumns)
        numbers.append({QLatin1String(column),
                        p.in(QStringLiteral("A%1").arg(QLatin1String(column)).toLatin1().constData())});
    p.in("AU_EMP_NO");
    p.in("AU_IP");
    const db::InParam editStatus = p.in("AEDITSTATUS");
    registry.add(p, [=](db::ProcCall &call) {
        QString status;
        if (!editStatusOf(call, editStatus, &status))
            return;
        db::Database &db = call.db();
        const QString courseCode = call.text(course).trimmed();
        if (courseCode.isEmpty()) {
            call.refuse(QStringLiteral("코스을(를) 먼저 선택하십시오."));
            return;
        }
        const QString holeText = call.text(hole).trimmed();
        bool holeOk = false;
        const int holeNo = holeText.toInt(&holeOk);
        // The hole must be exactly one digit from 1 to 9: "0" fails the range check, while "10"
        // and "03" fail the size check.
        if (!holeOk || holeNo < 1 || holeNo > 9 || holeText.size() != 1) {
            call.refuse(QStringLiteral("홀번호(%1)는 1부터 9까지 입력할 수 있습니다.").arg(holeText));
            return;
        }
        // e.g. course "A", hole 3 locks "HF010MS|A|3".
        lockKey(db, QStringLiteral("HF010MS|%1|%2").arg(courseCode).arg(holeNo));
        const Params key{{QStringLiteral("COURSE_GUBUN"), courseCode},
                         {QStringLiteral("HOLE"), QString::number(holeNo)}};
        const bool stored = exists(db,
                                   QStringLiteral("SELECT COUNT(*) FROM HF010MS WHERE "
                                                  "COURSE_GUBUN = :COURSE_GUBUN AND HOLE = :HOLE"),
                                   key);
        // Deleting skips the course-code and number checks, so a row of a course no longer in
        // C0101 can still be removed.
        if (status == kDeleted) {
            if (stored)
                db.exec(QStringLiteral("DELETE FROM HF010MS WHERE COURSE_GUBUN = :COURSE_GUBUN "
                                       "AND HOLE = :HOLE"),
                        key);
            return;
        }
        // The course must be a registered C0101 code before anything is inserted or changed.
        if (!isCode(db, QStringLiteral("C0101"), courseCode)) {
            call.refuse(QStringLiteral("코스(%1)가 등록되지 않은 코드입니다.").arg(courseCode));
            return;
        }
        Params values = key;
        for (const auto &n : numbers) {
            const qint64 v = call.number(n.second);   // refuses what is not a whole number
            // Every particular must be zero or more; the first negative one refuses the whole row.
            if (v < 0) {
                call.refuse(QStringLiteral("%1에는 0보다 작은 값을 입력할 수 없습니다.").arg(n.first));
                return;
            }
            values.insert(n.first, QString::number(v));
        }
        // PAR is required and must be 1 to 9: 0 is refused as missing, 10 as invalid.
        const qint64 par = values.value(QStringLiteral("PAR")).toLongLong();
        if (par <= 0) {
            call.refuse(QStringLiteral("%1번 홀의 PAR을(를) 입력하십시오.").arg(holeNo));
            return;
        }
        if (par > 9) {
            call.refuse(QStringLiteral("%1번 홀의 PAR(%2)이 올바르지 않습니다.").arg(holeNo).arg(par));
            return;
        }
        // A new hole already stored is refused, and so is a change to a hole that is gone.
        if (status == kNew && stored) {
            call.refuse(QStringLiteral("%1번 홀은 이미 등록되어 있습니다.").arg(holeNo));
            return;
        }
        if (status == kChanged && !stored) {
            call.refuse(QStringLiteral("%1번 홀은 등록되어 있지 않습니다. 다시 조회하십시오.")
                            .arg(holeNo));
            return;
        }
        values.insert(QStringLiteral("U_EMP_NO"), call.empNo());
        values.insert(QStringLiteral("U_IP"), call.ip());
        const QString now = db.dialect().nowText();
        // The column, bind and SET lists are built in one pass over the same list, so names and
        // placeholders stay aligned, e.g. "PAR", ":PAR" and "PAR = :PAR".
        QStringList columns, binds, sets;
        for (const auto &n : numbers) {
            columns << n.first;
            binds << QLatin1Char(':') + n.first;
            sets << QStringLiteral("%1 = :%1").arg(n.first);
        }
        // Status "2" inserts the full row, and "1" overwrites every particular of the stored row.
        if (status == kNew)
            db.exec(QStringLiteral("INSERT INTO HF010MS (COURSE_GUBUN, HOLE, %1, U_EMP_NO, U_IP, "
                                   "U_DATE) VALUES (:COURSE_GUBUN, :HOLE, %2, :U_EMP_NO, :U_IP, %3)")
                        .arg(columns.join(QStringLiteral(", ")), binds.join(QStringLiteral(", ")),
                             now),
                    values);
        else
            db.exec(QStringLiteral("UPDATE HF010MS SET %1, U_EMP_NO = :U_EMP_NO, U_IP = :U_IP, "
                                   "U_DATE = %2 WHERE COURSE_GUBUN = :COURSE_GUBUN AND HOLE = :HOLE")
                        .arg(sets.join(QStringLiteral(", ")), now),
                    values);
    });
}

} // namespace

void registerCourseRecordProcedures(db::ProcRegistry &registry)
{
    registerCartProcedure(registry);
    registerHoleProcedure(registry);
}

} // namespace server
