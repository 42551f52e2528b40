/*
 * Registers four write procedures for the caddy master, the daily attendance and the penalties.
 * Each handler first reads and checks its parameters, then branches on the edit status to delete,
 * insert or update. It serializes work on a key with lockKey before running its existence checks
 * and inserts. The caddy master handler builds its column, bind and SET lists from kCaddyColumns.
 * On change, it merges any personal values sent back masked with the stored values.
 */
#include "server/CourseProcedures.h"

#include "server/Masking.h"
#include "server/Numbers.h"
#include "core/Utils.h"

#include <QHash>
#include <QRegularExpression>

// The caddies' records: the caddy master HE010MS (PR_HDI010_01), the daily attendance HE020MS
// (PR_HDI020_01 creates a day, PR_HDI020_02 saves its rows) and the penalties HE030MS
// (PR_HDI030_01). Every save procedure takes AEDITSTATUS "1" changed, "2" new, "3" deleted.
//
// Personal data (identification number, account number, addresses, phones) reaches the screens
// through FN_ZA010MS_04 and may come back in its masked display form: a value that is only the
// masked form of the stored one leaves the stored one in place (keepUnmasked).

namespace server {

namespace {

using Params = QHash<QString, QString>;

// These edit-status codes are compared after trimming; editStatusOf refuses any value other than
// these three.
const QString kChanged = QStringLiteral("1");
const QString kNew = QStringLiteral("2");
const QString kDeleted = QStringLiteral("3");
const QString kInService = QStringLiteral("C");    // H0009 재직
const QString kAtWork = QStringLiteral("01");      // H0013 출근
const QString kPenaltyHead = QStringLiteral("H0022");
constexpr int kCaddyNoWidth = 4;

// ColumnKind decides how registerCaddyRecord treats each sent value. Text is stored untrimmed as
// sent. Date is trimmed and checked with IsValidYmd unless empty. Number is passed through
// call.number and stored as its decimal text.
enum class ColumnKind { Text, Date, Number };

struct CaddyColumn
{
    // The column name is used unchanged in the SQL and as the bind name. Prefixed with "A", it
    // also becomes the procedure's parameter name.
    const char *name;
    ColumnKind kind;
    bool personal;   // shown masked: a masked value sent back keeps the stored one
    // The caption is shown only in the refusal for an invalid date.
    const char16_t *caption;
};

// The caddy master's columns after CADY_NO, in the order of the list and of the procedure.
const CaddyColumn kCaddyColumns[] = {
    {"CADY_NAME", ColumnKind::Text, false, u"캐디명"},
    {"ID_NO", ColumnKind::Text, true, u"주민등록번호"},
    {"BIRTHDAY", ColumnKind::Date, false, u"생년월일"},
    {"BIRTHDAY_GUBUN", ColumnKind::Text, false, u"생년월일구분"},
    {"BANK_CODE", ColumnKind::Text, false, u"은행코드"},
    {"ACCT_NO", ColumnKind::Text, true, u"계좌번호"},
    {"JAEJIK_GUBUN", ColumnKind::Text, false, u"재직구분"},
    {"IPSA_DATE", ColumnKind::Date, false, u"입사일자"},
    {"TOISA_DATE", ColumnKind::Date, false, u"퇴사일자"},
    {"GISUK_GUBUN", ColumnKind::Text, false, u"기숙사구분"},
    {"GISUK_HOSIL", ColumnKind::Text, false, u"호실"},
    {"CAR_NO", ColumnKind::Text, false, u"차량번호"},
    {"GISUK_IPSO_DATE", ColumnKind::Date, false, u"기숙사입소일자"},
    {"GISUK_TOISO_DATE", ColumnKind::Date, false, u"기숙사퇴소일자"},
    {"CHUL_AREA", ColumnKind::Text, false, u"출신지역"},
    {"SKILL_GD", ColumnKind::Text, false, u"숙련도"},
    {"RIDER", ColumnKind::Text, false, u"기수"},
    {"TEAM", ColumnKind::Text, false, u"조"},
    {"CADY_GUBUN", ColumnKind::Text, false, u"캐디직급구분"},
    {"HOME_ZIP_CODE", ColumnKind::Text, false, u"우편번호(현주소)"},
    {"HOME_ADDR1", ColumnKind::Text, true, u"주소1(현주소)"},
    {"HOME_ADDR2", ColumnKind::Text, true, u"주소2(현주소)"},
    {"TEL_NO", ColumnKind::Text, true, u"전화번호"},
    {"MOBILE_NO", ColumnKind::Text, true, u"핸드폰번호"},
    {"HOME_LIST", ColumnKind::Text, false, u"가족사항"},
    {"PARENT_STAT", ColumnKind::Text, false, u"부모여부"},
    {"PARENT_JOB_GUBUN", ColumnKind::Text, false, u"부모직업"},
    {"PARENT_ZIP_CODE", ColumnKind::Text, false, u"우편번호(부모주소)"},
    {"PARENT_ADDR1", ColumnKind::Text, false, u"주소1(부모주소)"},
    {"PARENT_ADDR2", ColumnKind::Text, false, u"주소2(부모주소)"},
    {"WINTER_WORK_GUBUN", ColumnKind::Text, false, u"동계근무처"},
    {"CAREER", ColumnKind::Text, false, u"경력사항"},
    {"LAST_SCHOOL", ColumnKind::Text, false, u"최종학교"},
    {"JUNGONG", ColumnKind::Text, false, u"전공"},
    {"HEIGHT", ColumnKind::Number, false, u"신장"},
    {"WEIGHT", ColumnKind::Number, false, u"체중"},
    {"EYESIGHT_LEFT", ColumnKind::Text, false, u"시력(좌)"},
    {"EYESIGHT_RIGHT", ColumnKind::Text, false, u"시력(우)"},
    {"WEDDING_YN", ColumnKind::Text, false, u"결혼여부"},
    {"ENG_LEVEL", ColumnKind::Text, false, u"영어구사능력"},
    {"JAP_LEVEL", ColumnKind::Text, false, u"일어구사능력"},
    {"TEUKGI", ColumnKind::Text, false, u"특기"},
    {"CHIME", ColumnKind::Text, false, u"취미"},
};

// Returns the trimmed status and refuses anything other than "1", "2" or "3".
QString editStatusOf(db::ProcCall &call, const db::InParam &status)
{
    const QString s = call.text(status).trimmed();
    if (s != kChanged && s != kNew && s != kDeleted)
        call.refuse(QStringLiteral("저장구분(%1)이 올바르지 않습니다.").arg(s));
    return s;
}

// Serializes the work on one key across workstations: a transaction-scoped advisory lock on
// PostgreSQL; on SQLite the write transaction already holds the whole file.
void lockKey(db::Database &db, const QString &key)
{
    // Every caller runs inside a transaction, so the PostgreSQL lock is held until commit or
    // rollback.
    db.requireTransaction(QStringLiteral("캐디 자료 잠금"));
    if (!db.dialect().isPostgres())
        return;
    // hashtext reduces the key to an integer, so two different keys can share a lock. When that
    // happens they only wait for each other.
    db.scalar(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(:LOCK_KEY))"),
              {{QStringLiteral("LOCK_KEY"), key}});
}

// The highest caddy number made of digits only (numbers typed by hand may hold other text).
qint64 highestCaddyNo(db::Database &db)
{
    db::Query q(db);
    q.setSql(QStringLiteral("SELECT CADY_NO FROM HE010MS"));
    q.open();
    // The limit of 1 to 18 digits guarantees that toLongLong cannot overflow a qint64. For
    // example, "0012" counts as 12, while "A12" and "12-1" are ignored.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,18}$"));
    qint64 highest = 0;
    while (q.next()) {
        const QString no = q.value(0).trimmed();
        if (digits.match(no).hasMatch())
            highest = qMax(highest, no.toLongLong());
    }
    q.close();
    return highest;
}

bool caddyExists(db::Database &db, const QString &cadyNo)
{
    // An empty scalar result means no row has this exact CADY_NO.
    return !db.scalar(QStringLiteral("SELECT CADY_NO FROM HE010MS WHERE CADY_NO = :CADY_NO"),
                      {{QStringLiteral("CADY_NO"), cadyNo}})
                .isEmpty();
}

// --- Caddy master ---------------------------------------------------------------------------

void registerCaddyRecord(db::ProcRegistry &registry)
{
    db::ProcDecl p(QStringLiteral("PR_HDI010_01"), db::ProcKind::Write);
    const db::InParam cadyNo = p.in("ACADY_NO");
    QList<db::InParam> values;
    for (const CaddyColumn &c : kCaddyColumns)
        values.append(p.in(QByteArray("A").append(c.name).constData()));
    // AU_EMP_NO and AU_IP are declared but not read; the handler takes these values from
    // call.empNo() and call.ip().
    p.in("AU_EMP_NO");
    p.in("AU_IP");
    const db::InParam editStatus = p.in("AEDITSTATUS");
    registry.add(p, [=](db::ProcCall &call) {
        db::Database &db = call.db();
        const QString status = editStatusOf(call, editStatus);
        QString no = call.text(cadyNo).trimmed();

        if (status == kDeleted) {
            if (no.isEmpty())
                call.refuse(QStringLiteral("삭제할 캐디번호가 없습니다."));
            // The delete takes the same lock key as a new caddy entered with a hand-typed number.
            lockKey(db, QStringLiteral("HE010MS|") + no);
            db::Query q(db);
            // This finds the caddy's assignments in HA011MS whose team, matched by date, course
            // and time in HA010MS, is not marked paid. A team whose PAY_YN is NULL counts as
            // unpaid.
            q.setSql(QStringLiteral("SELECT S.POST_DATE, S.POST_COURSE, S.POST_TIME "
                                    "FROM HA011MS S WHERE S.CADY_NO = :CADY_NO AND EXISTS "
                                    "(SELECT 1 FROM HA010MS V WHERE V.SALE_DATE = S.POST_DATE "
                                    "AND V.COME_COURSE = S.POST_COURSE "
                                    "AND V.COME_TIME = S.POST_TIME "
                                    "AND COALESCE(V.PAY_YN, 'N') <> 'Y') "
                                    "ORDER BY S.POST_DATE, S.POST_TIME, S.POST_COURSE"));
            q.bind(QStringLiteral("CADY_NO"), no);
            q.open();
            // Only the earliest such team, by date, time and course, is named in the refusal.
            if (q.next()) {
                const QString team = QStringLiteral("%1 %2 %3")
                                         .arg(FormatYmd(q.value(0)), q.value(1), q.value(2));
                q.close();
                call.refuse(QStringLiteral("캐디번호 %1은(는) 경기가 끝나지 않은 팀(%2)에 "
                                           "배정되어 있어 삭제할 수 없습니다.\r"
                                           "스타트에서 배정을 먼저 취소하십시오.")
                                .arg(no, team));
            }
            q.close();
            db.exec(QStringLiteral("DELETE FROM HE010MS WHERE CADY_NO = :CADY_NO"),
                    {{QStringLiteral("CADY_NO"), no}});
            return;
        }

        // The values to store, checked before anything is written.
        Params row;
        // Every value is converted and checked here, before any lock or write.
        for (int i = 0; i < values.size(); ++i) {
            const CaddyColumn &c = kCaddyColumns[i];
            const QString column = QLatin1String(c.name);
            QString value = call.text(values.at(i));
            if (c.kind == ColumnKind::Date) {
                value = value.trimmed();
                if (!value.isEmpty() && !IsValidYmd(value)) {
                    call.refuse(QStringLiteral("%1을(를) 정확히 입력하십시오.")
                                    .arg(QString::fromUtf16(c.caption)));
                }
            } else if (c.kind == ColumnKind::Number) {
                value = QString::number(call.number(values.at(i)));
            }
            row.insert(column, value);
        }
        // The name is checked after trimming, but it is stored as sent.
        if (row.value(QStringLiteral("CADY_NAME")).trimmed().isEmpty())
            call.refuse(QStringLiteral("캐디명을(를) 먼저 입력하십시오."));
        row.insert(QStringLiteral("U_EMP_NO"), call.empNo());
        row.insert(QStringLiteral("U_IP"), call.ip());
        const QString now = db.dialect().nowText();

        if (status == kNew) {
            if (no.isEmpty()) {
                // The next number: the counter row serializes the desks adding at once.
                const qint64 next = drawNumber(db, QStringLiteral("HE010MS.CADY_NO"),
                                               highestCaddyNo(db));
                // The drawn number is padded to four digits, so 37 becomes "0037". A number of
                // five or more digits is left at full length.
                no = QString::number(next).rightJustified(kCaddyNoWidth, QLatin1Char('0'));
            } else {
                // A hand-typed number is locked so that two desks entering the same number are
                // serialized before the existence check below.
                lockKey(db, QStringLiteral("HE010MS|") + no);
            }
            if (caddyExists(db, no))
                call.refuse(QStringLiteral("캐디번호 %1은(는) 이미 등록되어 있습니다.").arg(no));
            row.insert(QStringLiteral("CADY_NO"), no);
            // The column list and the bind list are built from the same array, so they stay in
            // step with the keys of row.
            QStringList columns{QStringLiteral("CADY_NO")}, binds{QStringLiteral(":CADY_NO")};
            for (const CaddyColumn &c : kCaddyColumns) {
                columns << QLatin1String(c.name);
                binds << QLatin1Char(':') + QLatin1String(c.name);
            }
            // The U_DATE expression comes from the dialect and is spliced into the SQL rather than
            // bound.
            db.exec(QStringLiteral("INSERT INTO HE010MS (%1, U_EMP_NO, U_IP, U_DATE) "
                                   "VALUES (%2, :U_EMP_NO, :U_IP, %3)")
                        .arg(columns.join(QStringLiteral(", ")),
                             binds.join(QStringLiteral(", ")), now),
                    row);
            return;
        }

        // Changed: the stored row, locked, gives the values the masked ones stand for.
        if (no.isEmpty())
            call.refuse(QStringLiteral("캐디번호을(를) 먼저 입력하십시오."));
        // Only the columns flagged personal are read back. Their order in this list is also the
        // order of q.value(i) below.
        QStringList personal;
        for (const CaddyColumn &c : kCaddyColumns) {
            if (c.personal)
                personal << QLatin1String(c.name);
        }
        db::Query q(db);
        // forUpdate comes from the dialect. It locks the stored row on a dialect that needs it
        // before the masked values are resolved.
        q.setSql(QStringLiteral("SELECT %1 FROM HE010MS WHERE CADY_NO = :CADY_NO%2")
                     .arg(personal.join(QStringLiteral(", ")), db.dialect().forUpdate()));
        q.bind(QStringLiteral("CADY_NO"), no);
        q.open();
        if (!q.next()) {
            q.close();
            call.refuse(QStringLiteral("캐디번호 %1의 신상 자료가 없습니다. 다시 조회하십시오.")
                            .arg(no));
        }
        // keepUnmasked chooses between the value sent and the stored value, so a masked display
        // value does not overwrite the real one.
        for (int i = 0; i < personal.size(); ++i)
            row[personal.at(i)] = keepUnmasked(row.value(personal.at(i)), q.value(i));
        q.close();
        row.insert(QStringLiteral("CADY_NO"), no);
        QStringList sets;
        for (const CaddyColumn &c : kCaddyColumns)
            sets << QStringLiteral("%1 = :%1").arg(QLatin1String(c.name));
        // The UPDATE writes every master column, not only the personal ones.
        db.exec(QStringLiteral("UPDATE HE010MS SET %1, U_EMP_NO = :U_EMP_NO, U_IP = :U_IP, "
                               "U_DATE = %2 WHERE CADY_NO = :CADY_NO")
                    .arg(sets.join(QStringLiteral(", ")), now),
                row);
    });
}

// --- Attendance -----------------------------------------------------------------------------

void registerAttendanceCreation(db::ProcRegistry &registry)
{
    // The day's attendance: one row per caddy in service who had joined by that day, marked
    // at work. A day is created once: a day that has rows already is left as it is, and two
    // desks opening the same new day wait for each other on the day's lock.
    db::ProcDecl p(QStringLiteral("PR_HDI020_01"), db::ProcKind::Write);
    // Only the work date is read; the user and address come from call.empNo() and call.ip().
    const db::InParam workDate = p.in("AWORK_DATE");
    p.in("AU_EMP_NO");
    p.in("AU_IP");
    registry.add(p, [=](db::ProcCall &call) {
        db::Database &db = call.db();
        const QString day = call.date(workDate);
        // The lock key is the same one used by PR_HDI020_02's insert, so a single new row waits
        // for a day being created.
        lockKey(db, QStringLiteral("HE020MS|") + day);
        const Params dayParam{{QStringLiteral("WORK_DATE"), day}};
        // A day with any row at all is treated as already created, and nothing is added.
        if (TextToInt64(db.scalar(
                QStringLiteral("SELECT COUNT(*) FROM HE020MS WHERE WORK_DATE = :WORK_DATE"),
                dayParam))
            > 0)
            return;
        // COALESCE makes an empty join date compare as text below every work date, so such a caddy
        // is included. ON CONFLICT skips any pair that already exists.
        db.exec(QStringLiteral("INSERT INTO HE020MS (WORK_DATE, CADY_NO, WORK_GUBUN, REMARK, "
                               "U_EMP_NO, U_IP, U_DATE) "
                               "SELECT :WORK_DATE, C.CADY_NO, :WORK_GUBUN, NULL, :U_EMP_NO, "
                               ":U_IP, %1 FROM HE010MS C WHERE C.JAEJIK_GUBUN = :JAEJIK_GUBUN "
                               "AND COALESCE(C.IPSA_DATE, '') <= :WORK_DATE "
                               "ON CONFLICT (WORK_DATE, CADY_NO) DO NOTHING")
                    .arg(db.dialect().nowText()),
                {{QStringLiteral("WORK_DATE"), day},
                 {QStringLiteral("WORK_GUBUN"), kAtWork},
                 {QStringLiteral("JAEJIK_GUBUN"), kInService},
                 {QStringLiteral("U_EMP_NO"), call.empNo()},
                 {QStringLiteral("U_IP"), call.ip()}});
    });
}

void registerAttendanceSave(db::ProcRegistry &registry)
{
    db::ProcDecl p(QStringLiteral("PR_HDI020_02"), db::ProcKind::Write);
    const db::InParam workDate = p.in("AWORK_DATE");
    const db::InParam cadyNo = p.in("ACADY_NO");
    // The name, team and grade parameters are declared but not read by the handler.
    p.in("ACADY_NAME");
    p.in("ATEAM");
    p.in("ACADY_GUBUN_NAME");
    const db::InParam workGubun = p.in("AWORK_GUBUN");
    const db::InParam remark = p.in("AREMARK");
    p.in("AU_EMP_NO");
    p.in("AU_IP");
    const db::InParam editStatus = p.in("AEDITSTATUS");
    registry.add(p, [=](db::ProcCall &call) {
        db::Database &db = call.db();
        const QString status = editStatusOf(call, editStatus);
        const QString day = call.date(workDate);
        const QString no = call.text(cadyNo).trimmed();
        if (no.isEmpty())
            call.refuse(QStringLiteral("캐디번호을(를) 먼저 입력하십시오."));
        Params key{{QStringLiteral("WORK_DATE"), day}, {QStringLiteral("CADY_NO"), no}};
        // The delete does not refuse when no row matches.
        if (status == kDeleted) {
            db.exec(QStringLiteral("DELETE FROM HE020MS WHERE WORK_DATE = :WORK_DATE "
                                   "AND CADY_NO = :CADY_NO"),
                    key);
            return;
        }
        Params row = key;
        row.insert(QStringLiteral("WORK_GUBUN"), call.text(workGubun).trimmed());
        row.insert(QStringLiteral("REMARK"), call.text(remark));
        row.insert(QStringLiteral("U_EMP_NO"), call.empNo());
        row.insert(QStringLiteral("U_IP"), call.ip());
        const QString now = db.dialect().nowText();
        if (status == kChanged) {
            const int changed = db.exec(
                QStringLiteral("UPDATE HE020MS SET WORK_GUBUN = :WORK_GUBUN, REMARK = :REMARK, "
                               "U_EMP_NO = :U_EMP_NO, U_IP = :U_IP, U_DATE = %1 "
                               "WHERE WORK_DATE = :WORK_DATE AND CADY_NO = :CADY_NO")
                    .arg(now),
                row);
            // Zero updated rows means the day's row for this caddy does not exist, and the caller
            // is told to query again.
            if (changed == 0) {
                call.refuse(QStringLiteral("캐디번호 %1의 %2 근태 자료가 없습니다. 다시 "
                                           "조회하십시오.")
                                .arg(no, FormatYmd(day)));
            }
            return;
        }
        // Only an insert checks that the caddy exists in the master.
        if (!caddyExists(db, no))
            call.refuse(QStringLiteral("캐디번호 %1은(는) 등록되지 않은 캐디입니다.").arg(no));
        // The day's lock is taken before the duplicate check, so two desks adding the same caddy
        // on the same day cannot both pass it.
        lockKey(db, QStringLiteral("HE020MS|") + day);
        if (!db.scalar(QStringLiteral("SELECT CADY_NO FROM HE020MS WHERE WORK_DATE = :WORK_DATE "
                                      "AND CADY_NO = :CADY_NO"),
                       key)
                 .isEmpty()) {
            call.refuse(QStringLiteral("캐디번호 %1의 %2 근태는 이미 등록되어 있습니다.")
                            .arg(no, FormatYmd(day)));
        }
        db.exec(QStringLiteral("INSERT INTO HE020MS (WORK_DATE, CADY_NO, WORK_GUBUN, REMARK, "
                               "U_EMP_NO, U_IP, U_DATE) VALUES (:WORK_DATE, :CADY_NO, "
                               ":WORK_GUBUN, :REMARK, :U_EMP_NO, :U_IP, %1)")
                    .arg(now),
                row);
    });
}

// --- Penalties ------------------------------------------------------------------------------

void registerPenalty(db::ProcRegistry &registry)
{
    // A penalty of a caddy on a day. Its code must be a penalty code (H0022): the stored
    // penalty is the code's ITEM1, and the list shows only rows whose code is known, so a row
    // saved with another code could never be seen or corrected again.
    db::ProcDecl p(QStringLiteral("PR_HDI030_01"), db::ProcKind::Write);
    const db::InParam cadyNo = p.in("ACADY_NO");
    const db::InParam workDate = p.in("AWORK_DATE");
    const db::InParam seqNo = p.in("ASEQ_NO");
    const db::InParam penaltyGubun = p.in("APENALTY_GUBUN");
    p.in("APENALTY_NAME");
    p.in("APENALTY");
    const db::InParam remark = p.in("AREMARK");
    p.in("AU_EMP_NO");
    p.in("AU_IP");
    const db::InParam editStatus = p.in("AEDITSTATUS");
    registry.add(p, [=](db::ProcCall &call) {
        db::Database &db = call.db();
        const QString status = editStatusOf(call, editStatus);
        const QString no = call.text(cadyNo).trimmed();
        if (no.isEmpty())
            call.refuse(QStringLiteral("캐디번호을(를) 먼저 입력하십시오."));
        // The date is checked with IsValidYmd after trimming, and an empty date is refused before
        // that check.
        const QString day = call.text(workDate).trimmed();
        if (day.isEmpty())
            call.refuse(QStringLiteral("등록일자을(를) 먼저 입력하십시오."));
        if (!IsValidYmd(day))
            call.refuse(QStringLiteral("등록일자을(를) 정확히 입력하십시오."));
        // A delete or change uses this sequence number as the row key. For an insert, zero or less
        // means draw the next free number.
        qint64 seq = call.number(seqNo);
        Params key{{QStringLiteral("WORK_DATE"), day}, {QStringLiteral("CADY_NO"), no}};

        // Delete needs only the key; the penalty code is not looked up.
        if (status == kDeleted) {
            key.insert(QStringLiteral("SEQ_NO"), QString::number(seq));
            db.exec(QStringLiteral("DELETE FROM HE030MS WHERE WORK_DATE = :WORK_DATE "
                                   "AND CADY_NO = :CADY_NO AND SEQ_NO = :SEQ_NO"),
                    key);
            return;
        }
        const QString code = call.text(penaltyGubun).trimmed();
        if (code.isEmpty())
            call.refuse(QStringLiteral("PENALTY코드을(를) 먼저 입력하십시오."));
        db::Query q(db);
        // Both the code and its ITEM1 are read. A NULL ITEM1 is stored as an empty penalty.
        q.setSql(QStringLiteral("SELECT DETAIL, COALESCE(ITEM1, '') FROM ZX010MS "
                                "WHERE HEAD = :HEAD AND DETAIL = :DETAIL"));
        q.bind(QStringLiteral("HEAD"), kPenaltyHead).bind(QStringLiteral("DETAIL"), code);
        q.open();
        if (!q.next()) {
            q.close();
            call.refuse(QStringLiteral("PENALTY코드(%1)은(는) 등록되지 않은 코드입니다.")
                            .arg(code));
        }
        // The stored penalty is always this ITEM1. The APENALTY_NAME and APENALTY parameters sent
        // by the screen are not read.
        const QString penalty = q.value(1);
        q.close();

        Params row = key;
        row.insert(QStringLiteral("PENALTY_GUBUN"), code);
        row.insert(QStringLiteral("PENALTY"), penalty);
        row.insert(QStringLiteral("REMARK"), call.text(remark));
        row.insert(QStringLiteral("U_EMP_NO"), call.empNo());
        row.insert(QStringLiteral("U_IP"), call.ip());
        const QString now = db.dialect().nowText();
        if (status == kChanged) {
            row.insert(QStringLiteral("SEQ_NO"), QString::number(seq));
            const int changed = db.exec(
                QStringLiteral("UPDATE HE030MS SET PENALTY_GUBUN = :PENALTY_GUBUN, "
                               "PENALTY = :PENALTY, REMARK = :REMARK, U_EMP_NO = :U_EMP_NO, "
                               "U_IP = :U_IP, U_DATE = %1 WHERE WORK_DATE = :WORK_DATE "
                               "AND CADY_NO = :CADY_NO AND SEQ_NO = :SEQ_NO")
                    .arg(now),
                row);
            if (changed == 0) {
                call.refuse(QStringLiteral("캐디번호 %1의 %2 PENALTY(순번 %3) 자료가 없습니다. "
                                           "다시 조회하십시오.")
                                .arg(no, FormatYmd(day))
                                .arg(seq));
            }
            return;
        }
        if (!caddyExists(db, no))
            call.refuse(QStringLiteral("캐디번호 %1은(는) 등록되지 않은 캐디입니다.").arg(no));
        // drawNextIn is scoped to the day and the caddy, so numbering restarts for each caddy on
        // each day. A positive sequence number that is sent is used as it is.
        if (seq <= 0) {
            seq = drawNextIn(db, QStringLiteral("HE030MS"), QStringLiteral("SEQ_NO"),
                             {{QStringLiteral("WORK_DATE"), day},
                              {QStringLiteral("CADY_NO"), no}});
        }
        row.insert(QStringLiteral("SEQ_NO"), QString::number(seq));
        db.exec(QStringLiteral("INSERT INTO HE030MS (WORK_DATE, CADY_NO, SEQ_NO, PENALTY_GUBUN, "
                               "PENALTY, REMARK, U_EMP_NO, U_IP, U_DATE) VALUES (:WORK_DATE, "
                               ":CADY_NO, :SEQ_NO, :PENALTY_GUBUN, :PENALTY, :REMARK, "
                               ":U_EMP_NO, :U_IP, %1)")
                    .arg(now),
                row);
    });
}

} // namespace

// Registers the four procedures; each handler runs only when its procedure is called.
void registerCaddyProcedures(db::ProcRegistry &registry)
{
    registerCaddyRecord(registry);
    registerAttendanceCreation(registry);
    registerAttendanceSave(registry);
    registerPenalty(registry);
}

} // namespace server
