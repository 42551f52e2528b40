/*
 * Registers four write procedures: scorecards, golf records, tournaments and tournament results.
 * Each register function declares the procedure's inputs on a db::ProcDecl and keeps their
 * handles. It then gives db::ProcRegistry a lambda that captures those handles by value and runs
 * once per call against call.db(). Inside a call the inputs are read and checked through
 * db::ProcCall and gathered into a Params map keyed by column name. They are then bound by name
 * into SQL whose column and placeholder lists are joined at run time.
 */
#include "server/CourseProcedures.h"

#include "server/Masking.h"
#include "server/Numbers.h"
#include "core/Utils.h"

#include <QHash>
#include <QTime>

// What the course records of play keep: the members' scorecards HD010MS (PR_HCI020_01), the
// notable golf records of a day HD020MS (PR_HCI030_01), and the tournaments HD030MS
// (PR_HCI040_01) with their results HD030DT (PR_HCI040_02).
//
// - A scorecard is one per member and playing date: "1" stores it (created or replaced in one
//   statement), "3" deletes it. A card needs a member number.
// - Golf records and tournament results are saved row by row, "1" changed, "2" new, "3"
//   deleted. A new row takes the next SEQ_NO of its date (golf records) or of its tournament
//   (results) from the number allocator, so two desks adding at once get two numbers.
// - The tournament row itself is stored on every confirmed save (an upsert on name and date).
// - The totals of a result are the server's: IN and OUT are the sums of their nine holes and
//   the total their sum. A total sent that disagrees with its holes is refused; a total left
//   empty is filled in.
// - The golf records list the identification number through FN_ZA010MS_04: when its masked
//   form comes back unchanged the stored number stays (keepUnmasked).
// Every refusal comes before the first write of its call.

namespace server {

namespace {

using Params = QHash<QString, QString>;

// Save codes as sent in AEDITSTATUS, compared after trimming.
const QString kChanged = QStringLiteral("1");
const QString kNew = QStringLiteral("2");
const QString kDeleted = QStringLiteral("3");
// Code group in ZX010MS for course codes; the golf-record columns name their own groups in
// kRecordColumns.
const QString kCourseHead = QStringLiteral("C0101");
const QString kRecordHead = QStringLiteral("H0005");
// This also bounds a nine's sum at 8991 and a round's total at 17982.
constexpr qint64 kMaxStrokes = 999;   // three digits per hole

QString rowStatus(db::ProcCall &call, const db::InParam &param)
{
    // Refused unless exactly "1", "2" or "3" after trimming, so " 2 " passes as "2".
    const QString s = call.text(param).trimmed();
    if (s != kChanged && s != kNew && s != kDeleted)
        call.refuse(QStringLiteral("저장구분(%1)이 올바르지 않습니다.").arg(s));
    return s;
}

void checkLength(db::ProcCall &call, const QString &value, int maxLength, const QString &caption)
{
    // QString::size counts UTF-16 units, so each Hangul syllable counts as one: a 40-character
    // remark may hold 40 syllables.
    if (value.size() > maxLength)
        call.refuse(QStringLiteral("%1은(는) %2자까지 입력할 수 있습니다.").arg(caption).arg(maxLength));
}

// A course code of the course list, or empty.
void checkCode(db::ProcCall &call, const QString &head, const QString &code,
               const QString &caption)
{
    // An empty code is allowed and not looked up.
    if (code.isEmpty())
        return;
    const QString found = call.db().scalar(
        QStringLiteral("SELECT COUNT(*) FROM ZX010MS WHERE HEAD = :HEAD AND DETAIL = :DETAIL"),
        {{QStringLiteral("HEAD"), head}, {QStringLiteral("DETAIL"), code}});
    // The count comes back as text; one starting with "0" means no ZX010MS row has that HEAD and
    // DETAIL.
    if (found.startsWith(QLatin1Char('0')))
        call.refuse(QStringLiteral("%1(%2)가 등록되지 않은 코드입니다.").arg(caption, code));
}

// The strokes of one hole: a whole number from 0 to 999 (blank is 0).
qint64 strokesOf(db::ProcCall &call, const db::InParam &param, const QString &caption)
{
    // Checks the value ProcCall::number makes of the input; anything outside 0 to 999 is refused,
    // naming the hole in the message.
    const qint64 v = call.number(param);
    if (v < 0 || v > kMaxStrokes)
        call.refuse(QStringLiteral("%1의 타수(%2)가 올바르지 않습니다.").arg(caption).arg(v));
    return v;
}

QList<db::InParam> holeParams(db::ProcDecl &p, const char *prefix)
{
    QList<db::InParam> out;
    // For "IN" this declares AIN_HOLE_1 to AIN_HOLE_9, in that order, after the parameters
    // declared before it.
    for (int h = 1; h <= 9; ++h)
        out.append(p.in(QStringLiteral("A%1_HOLE_%2").arg(QLatin1String(prefix)).arg(h)
                            .toLatin1()
                            .constData()));
    return out;
}

// --- Scorecards -----------------------------------------------------------------------------

void registerScorecard(db::ProcRegistry &registry)
{
    db::ProcDecl p(QStringLiteral("PR_HCI020_01"), db::ProcKind::Write);
    const db::InParam gameDate = p.in("AGAME_DATE");
    const db::InParam memberNo = p.in("AMEMBER_NO");
    const db::InParam memberName = p.in("AMEMBER_NAME");
    const db::InParam inCourse = p.in("AIN_COURSE_GUBUN");
    const QList<db::InParam> inHoles = holeParams(p, "IN");
    const db::InParam outCourse = p.in("AOUT_COURSE_GUBUN");
    const QList<db::InParam> outHoles = holeParams(p, "OUT");
    const db::InParam remark = p.in("ASCORE_REMARK");
    // Declared so the procedure takes them; the stored audit values come from call.empNo() and
    // call.ip() instead.
    p.in("AU_EMP_NO");
    p.in("AU_IP");
    const db::InParam editStatus = p.in("AEDITSTATUS");
    registry.add(p, [=](db::ProcCall &call) {
        db::Database &db = call.db();
        // Only "1" and "3" are accepted: a new card goes through the same upsert as a changed one,
        // so "2" is refused.
        const QString status = call.text(editStatus).trimmed();
        if (status != kChanged && status != kDeleted)
            call.refuse(QStringLiteral("저장구분(%1)이 올바르지 않습니다.").arg(status));
        const QString day = call.date(gameDate);
        const QString member = call.text(memberNo).trimmed();
        if (member.isEmpty())
            call.refuse(QStringLiteral("회원번호을(를) 먼저 입력하십시오."));
        checkLength(call, member, 10, QStringLiteral("회원번호"));
        Params row{{QStringLiteral("GAME_DATE"), day}, {QStringLiteral("MEMBER_NO"), member}};
        // Removes the card of that date and member; if there is none, nothing changes.
        if (status == kDeleted) {
            db.exec(QStringLiteral("DELETE FROM HD010MS WHERE GAME_DATE = :GAME_DATE "
                                   "AND MEMBER_NO = :MEMBER_NO"),
                    row);
            return;
        }
        const QString in = call.text(inCourse).trimmed();
        const QString out = call.text(outCourse).trimmed();
        // Course codes are checked only when storing, never on the delete path above.
        checkCode(call, kCourseHead, in, QStringLiteral("IN 코스"));
        checkCode(call, kCourseHead, out, QStringLiteral("OUT 코스"));
        const QString note = call.text(remark);
        checkLength(call, note, 40, QStringLiteral("특기사항"));
        // columns and row are filled in step, so each ":name" built below has a value. Together
        // with GAME_DATE, MEMBER_NO and U_DATE, the statement names 27 columns: these 24 plus
        // three.
        QStringList columns{QStringLiteral("MEMBER_NAME"), QStringLiteral("IN_COURSE_GUBUN")};
        row.insert(QStringLiteral("MEMBER_NAME"), call.text(memberName).trimmed());
        row.insert(QStringLiteral("IN_COURSE_GUBUN"), in);
        for (int h = 0; h < 9; ++h) {
            const QString column = QStringLiteral("IN_HOLE_%1").arg(h + 1);
            columns << column;
            row.insert(column, QString::number(strokesOf(
                                   call, inHoles.at(h), QStringLiteral("IN %1홀").arg(h + 1))));
        }
        columns << QStringLiteral("OUT_COURSE_GUBUN");
        row.insert(QStringLiteral("OUT_COURSE_GUBUN"), out);
        for (int h = 0; h < 9; ++h) {
            const QString column = QStringLiteral("OUT_HOLE_%1").arg(h + 1);
            columns << column;
            row.insert(column, QString::number(strokesOf(
                                   call, outHoles.at(h), QStringLiteral("OUT %1홀").arg(h + 1))));
        }
        columns << QStringLiteral("SCORE_REMARK") << QStringLiteral("U_EMP_NO")
                << QStringLiteral("U_IP");
        row.insert(QStringLiteral("SCORE_REMARK"), note);
        row.insert(QStringLiteral("U_EMP_NO"), call.empNo());
        row.insert(QStringLiteral("U_IP"), call.ip());
        QStringList binds, sets;
        // sets makes the conflict path overwrite every non-key column, so a replaced card keeps no
        // value from the old one.
        for (const QString &c : columns) {
            binds << QLatin1Char(':') + c;
            sets << QStringLiteral("%1 = EXCLUDED.%1").arg(c);
        }
        // The dialect's current-time expression is spliced into the SQL text rather than bound, so
        // the database sets U_DATE.
        const QString now = db.dialect().nowText();
        // ON CONFLICT on GAME_DATE and MEMBER_NO turns a second store for the same date and member
        // into a replacement of the first card.
        db.exec(QStringLiteral("INSERT INTO HD010MS (GAME_DATE, MEMBER_NO, %1, U_DATE) "
                               "VALUES (:GAME_DATE, :MEMBER_NO, %2, %3) "
                               "ON CONFLICT (GAME_DATE, MEMBER_NO) DO UPDATE SET %4, "
                               "U_DATE = EXCLUDED.U_DATE")
                    .arg(columns.join(QStringLiteral(", ")), binds.join(QStringLiteral(", ")),
                         now, sets.join(QStringLiteral(", "))),
                row);
    });
}

// --- Golf records ---------------------------------------------------------------------------

enum class RecordKind { Text, Trimmed, Number, Time, Hole, Code, Flag };

// One golf-record column. Its procedure parameter is "A" plus name, its caption appears in
// refusals, and kind selects the check in recordValue.
struct RecordColumn
{
    const char *name;
    const char16_t *caption;
    int length;          // at most this many characters (0: no limit)
    RecordKind kind;
    // Read only for RecordKind::Code; empty for the other kinds.
    const char *head;    // code group of a code column
};

// The columns of a golf record after SEQ_NO, in the order of the table and the procedure.
const RecordColumn kRecordColumns[] = {
    {"MEMBER_NAME", u"내장객명", 30, RecordKind::Text, ""},
    {"MEMBER_NO", u"회원번호", 10, RecordKind::Trimmed, ""},
    {"RECORD_GUBUN", u"기록구분", 0, RecordKind::Code, "H0005"},
    {"RECORD_COURSE", u"코스", 0, RecordKind::Code, "C0101"},
    {"RECORD_HOLE", u"홀번호", 1, RecordKind::Hole, ""},
    {"RECORD_TIME", u"기록시간", 4, RecordKind::Time, ""},
    {"RECORD_ROAD", u"기록거리", 4, RecordKind::Number, ""},
    {"RECORD_WEATHER", u"날씨", 30, RecordKind::Text, ""},
    {"ID_NO", u"주민번호", 14, RecordKind::Trimmed, ""},
    {"TEL_NO", u"전화번호", 13, RecordKind::Trimmed, ""},
    {"ZIP_CODE", u"우편번호", 6, RecordKind::Trimmed, ""},
    {"ADDR1", u"주소1", 60, RecordKind::Text, ""},
    {"ADDR2", u"주소2", 0, RecordKind::Text, ""},
    {"CADY_NAME1", u"캐디1", 30, RecordKind::Text, ""},
    {"CADY_NAME2", u"캐디2", 30, RecordKind::Text, ""},
    {"CADY_NAME3", u"캐디3", 30, RecordKind::Text, ""},
    {"CADY_NAME4", u"캐디4", 30, RecordKind::Text, ""},
    {"COME_NAME1", u"동반자1", 30, RecordKind::Text, ""},
    {"COME_NAME2", u"동반자2", 30, RecordKind::Text, ""},
    {"COME_NAME3", u"동반자3", 30, RecordKind::Text, ""},
    {"USE_BALL", u"사용볼", 20, RecordKind::Text, ""},
    {"USE_CLUB", u"사용클럽", 20, RecordKind::Text, ""},
    {"RECORD_DETAIL", u"기념내역", 60, RecordKind::Text, ""},
    {"ISSUE_YN", u"증명서발급여부", 1, RecordKind::Flag, ""},
    {"RECORD_REMARK", u"적요사항", 60, RecordKind::Text, ""},
};

// The column whose stored value keepUnmasked may keep in place of the one sent.
const QString kIdNo = QStringLiteral("ID_NO");

// The value of one golf-record column as it is stored; refuses what is not valid.
QString recordValue(db::ProcCall &call, const RecordColumn &c, const db::InParam &param)
{
    const QString caption = QString::fromUtf16(c.caption);
    QString value = call.text(param);
    // Text columns keep their spaces, even for the length check. Every other kind is trimmed
    // first, so "  1234567890  " still fits MEMBER_NO's limit of 10.
    if (c.kind != RecordKind::Text)
        value = value.trimmed();
    // The length limit is checked before the kind's own check, for every kind.
    if (c.length > 0)
        checkLength(call, value, c.length, caption);
    switch (c.kind) {
    case RecordKind::Text:
    case RecordKind::Trimmed:
        break;
    case RecordKind::Number:
        if (!value.isEmpty()) {
            // Read again through call.number and stored in QString::number form; a negative value
            // is refused.
            const qint64 v = call.number(param);
            if (v < 0)
                call.refuse(QStringLiteral("%1에는 0보다 작은 값을 입력할 수 없습니다.").arg(caption));
            value = QString::number(v);
        }
        break;
    case RecordKind::Time:
        if (!value.isEmpty()) {
            // "0930" passes. "930" fails the size check and "2460" is not a valid time.
            const QTime t = QTime::fromString(value, QStringLiteral("HHmm"));
            if (value.size() != 4 || !t.isValid())
                call.refuse(QStringLiteral("%1을(를) 정확히 입력하십시오.").arg(caption));
        }
        break;
    case RecordKind::Hole:
        // After the one-character limit this compares a single character as text, so only "1" to
        // "9" pass; "0" and "A" are refused.
        if (!value.isEmpty() && (value < QLatin1String("1") || value > QLatin1String("9")))
            call.refuse(QStringLiteral("%1(%2)는 1부터 9까지 입력할 수 있습니다.").arg(caption, value));
        break;
    case RecordKind::Code:
        checkCode(call, QLatin1String(c.head), value, caption);
        break;
    case RecordKind::Flag:
        // Only "Y", "N" or empty are accepted.
        if (!value.isEmpty() && value != QLatin1String("Y") && value != QLatin1String("N"))
            call.refuse(QStringLiteral("%1(%2)이 올바르지 않습니다.").arg(caption, value));
        break;
    }
    return value;
}

void registerGolfRecord(db::ProcRegistry &registry)
{
    db::ProcDecl p(QStringLiteral("PR_HCI030_01"), db::ProcKind::Write);
    const db::InParam gameDate = p.in("AGAME_DATE");
    const db::InParam seqNo = p.in("ASEQ_NO");
    QList<db::InParam> values;
    // Parameters are declared in kRecordColumns order, so values[i] belongs to kRecordColumns[i];
    // the loop in the lambda relies on that pairing.
    for (const RecordColumn &c : kRecordColumns)
        values.append(p.in(QByteArray("A").append(c.name).constData()));
    p.in("AU_EMP_NO");
    p.in("AU_IP");
    const db::InParam editStatus = p.in("AEDITSTATUS");
    registry.add(p, [=](db::ProcCall &call) {
        db::Database &db = call.db();
        const QString status = rowStatus(call, editStatus);
        const QString day = call.date(gameDate);
        // Used by delete and change; the new-row path replaces it with a drawn number.
        qint64 seq = call.number(seqNo);
        Params row{{QStringLiteral("GAME_DATE"), day}};
        // Delete checks none of the other columns, and a missing row deletes nothing.
        if (status == kDeleted) {
            row.insert(QStringLiteral("SEQ_NO"), QString::number(seq));
            db.exec(QStringLiteral("DELETE FROM HD020MS WHERE GAME_DATE = :GAME_DATE "
                                   "AND SEQ_NO = :SEQ_NO"),
                    row);
            return;
        }
        // Every column is checked before anything is written; the first invalid one refuses the
        // call.
        for (int i = 0; i < values.size(); ++i) {
            const RecordColumn &c = kRecordColumns[i];
            row.insert(QLatin1String(c.name), recordValue(call, c, values.at(i)));
        }
        // The name is tested trimmed but stored as sent.
        if (row.value(QStringLiteral("MEMBER_NAME")).trimmed().isEmpty())
            call.refuse(QStringLiteral("내장객명을(를) 먼저 입력하십시오."));
        row.insert(QStringLiteral("U_EMP_NO"), call.empNo());
        row.insert(QStringLiteral("U_IP"), call.ip());
        const QString now = db.dialect().nowText();

        if (status == kChanged) {
            // A row without a positive sequence number has never been saved, so it cannot be
            // changed.
            if (seq <= 0)
                call.refuse(QStringLiteral("순번이 없는 기록은 변경할 수 없습니다. 다시 조회하십시오."));
            row.insert(QStringLiteral("SEQ_NO"), QString::number(seq));
            // Reads the stored ID_NO for keepUnmasked, with the dialect's row-lock clause
            // appended.
            db::Query q(db);
            q.setSql(QStringLiteral("SELECT ID_NO FROM HD020MS WHERE GAME_DATE = :GAME_DATE "
                                    "AND SEQ_NO = :SEQ_NO%1")
                         .arg(db.dialect().forUpdate()));
            q.bind(QStringLiteral("GAME_DATE"), day)
                .bind(QStringLiteral("SEQ_NO"), QString::number(seq));
            q.open();
            // A row deleted elsewhere is refused here rather than updated silently.
            if (!q.next()) {
                q.close();
                call.refuse(QStringLiteral("%1 골프기록(순번 %2)이 없습니다. 다시 조회하십시오.")
                                .arg(FormatYmd(day))
                                .arg(seq));
            }
            // The stored number (q.value(0)) is read while q is still open, and then q is closed.
            row[kIdNo] = keepUnmasked(row.value(kIdNo), q.value(0));
            q.close();
            QStringList sets;
            // Every record column is overwritten; GAME_DATE and SEQ_NO appear only in the WHERE
            // clause.
            for (const RecordColumn &c : kRecordColumns)
                sets << QStringLiteral("%1 = :%1").arg(QLatin1String(c.name));
            db.exec(QStringLiteral("UPDATE HD020MS SET %1, U_EMP_NO = :U_EMP_NO, U_IP = :U_IP, "
                                   "U_DATE = %2 WHERE GAME_DATE = :GAME_DATE AND SEQ_NO = :SEQ_NO")
                        .arg(sets.join(QStringLiteral(", ")), now),
                    row);
            return;
        }

        // New: the next number of the date, whatever the row carried.
        seq = drawNextIn(db, QStringLiteral("HD020MS"), QStringLiteral("SEQ_NO"),
                         {{QStringLiteral("GAME_DATE"), day}});
        row.insert(QStringLiteral("SEQ_NO"), QString::number(seq));
        QStringList columns, binds;
        // The insert lists the columns in kRecordColumns order; row already holds a value for each
        // of them.
        for (const RecordColumn &c : kRecordColumns) {
            columns << QLatin1String(c.name);
            binds << QLatin1Char(':') + QLatin1String(c.name);
        }
        db.exec(QStringLiteral("INSERT INTO HD020MS (GAME_DATE, SEQ_NO, %1, U_EMP_NO, U_IP, "
                               "U_DATE) VALUES (:GAME_DATE, :SEQ_NO, %2, :U_EMP_NO, :U_IP, %3)")
                    .arg(columns.join(QStringLiteral(", ")), binds.join(QStringLiteral(", ")),
                         now),
                row);
    });
}

// --- Tournaments ----------------------------------------------------------------------------

// The name and date of a tournament, checked.
Params tournamentKey(db::ProcCall &call, const db::InParam &name, const db::InParam &date)
{
    // A blank name is refused; the name is stored trimmed and limited to 30 characters.
    const QString game = call.text(name).trimmed();
    if (game.isEmpty())
        call.refuse(QStringLiteral("대회명을(를) 먼저 입력하십시오."));
    checkLength(call, game, 30, QStringLiteral("대회명"));
    // Returns only the two key columns, so callers add the rest to the same map.
    return {{QStringLiteral("GAME_NAME"), game}, {QStringLiteral("GAME_DATE"), call.date(date)}};
}

void registerTournament(db::ProcRegistry &registry)
{
    db::ProcDecl p(QStringLiteral("PR_HCI040_01"), db::ProcKind::Write);
    const db::InParam gameName = p.in("AGAME_NAME");
    const db::InParam gameDate = p.in("AGAME_DATE");
    const db::InParam inCourse = p.in("AIN_COURSE_GUBUN");
    const db::InParam outCourse = p.in("AOUT_COURSE_GUBUN");
    p.in("AU_EMP_NO");
    p.in("AU_IP");
    registry.add(p, [=](db::ProcCall &call) {
        db::Database &db = call.db();
        Params row = tournamentKey(call, gameName, gameDate);
        const QString in = call.text(inCourse).trimmed();
        const QString out = call.text(outCourse).trimmed();
        // Empty course codes are allowed here, as in checkCode.
        checkCode(call, kCourseHead, in, QStringLiteral("IN COURSE"));
        checkCode(call, kCourseHead, out, QStringLiteral("OUT COURSE"));
        row.insert(QStringLiteral("IN_COURSE_GUBUN"), in);
        row.insert(QStringLiteral("OUT_COURSE_GUBUN"), out);
        row.insert(QStringLiteral("U_EMP_NO"), call.empNo());
        row.insert(QStringLiteral("U_IP"), call.ip());
        // An upsert on GAME_NAME and GAME_DATE: storing the same tournament again updates its
        // courses and audit columns.
        db.exec(QStringLiteral("INSERT INTO HD030MS (GAME_NAME, GAME_DATE, IN_COURSE_GUBUN, "
                               "OUT_COURSE_GUBUN, U_EMP_NO, U_IP, U_DATE) VALUES (:GAME_NAME, "
                               ":GAME_DATE, :IN_COURSE_GUBUN, :OUT_COURSE_GUBUN, :U_EMP_NO, :U_IP, "
                               "%1) ON CONFLICT (GAME_NAME, GAME_DATE) DO UPDATE SET "
                               "IN_COURSE_GUBUN = EXCLUDED.IN_COURSE_GUBUN, "
                               "OUT_COURSE_GUBUN = EXCLUDED.OUT_COURSE_GUBUN, "
                               "U_EMP_NO = EXCLUDED.U_EMP_NO, U_IP = EXCLUDED.U_IP, "
                               "U_DATE = EXCLUDED.U_DATE")
                    .arg(db.dialect().nowText()),
                row);
    });
}

// The sum of a nine and the total sent for it: a total sent must be that sum.
qint64 nineTotal(db::ProcCall &call, const QList<db::InParam> &holes, const db::InParam &total,
                 const QString &nine, Params &row)
{
    // Writes each hole and the nine total into row as a side effect. For holes 4,5,3,4,4,5,3,4,4
    // the sum is 36.
    qint64 sum = 0;
    for (int h = 0; h < 9; ++h) {
        const qint64 v =
            strokesOf(call, holes.at(h), QStringLiteral("%1 %2홀").arg(nine).arg(h + 1));
        row.insert(QStringLiteral("%1_HOLE_%2").arg(nine).arg(h + 1), QString::number(v));
        sum += v;
    }
    // A blank total skips the comparison. With holes summing to 36, a total of "36" passes, "" is
    // filled with 36 and "35" is refused.
    if (!call.text(total).trimmed().isEmpty() && call.number(total) != sum)
        call.refuse(QStringLiteral("%1 합계(%2)가 홀별 타수의 합(%3)과 다릅니다.")
                        .arg(nine)
                        .arg(call.number(total))
                        .arg(sum));
    // The stored nine total is the computed sum, not the value sent.
    row.insert(nine + QStringLiteral("_HOLE_TOT"), QString::number(sum));
    return sum;
}

void registerTournamentResult(db::ProcRegistry &registry)
{
    db::ProcDecl p(QStringLiteral("PR_HCI040_02"), db::ProcKind::Write);
    const db::InParam gameName = p.in("AGAME_NAME");
    const db::InParam gameDate = p.in("AGAME_DATE");
    const db::InParam seqNo = p.in("ASEQ_NO");
    const db::InParam playName = p.in("APLAY_NAME");
    const QList<db::InParam> inHoles = holeParams(p, "IN");
    const db::InParam inTotal = p.in("AIN_HOLE_TOT");
    const QList<db::InParam> outHoles = holeParams(p, "OUT");
    const db::InParam outTotal = p.in("AOUT_HOLE_TOT");
    const db::InParam holeTotal = p.in("AHOLE_TOT");
    p.in("AU_EMP_NO");
    p.in("AU_IP");
    const db::InParam editStatus = p.in("AEDITSTATUS");
    registry.add(p, [=](db::ProcCall &call) {
        db::Database &db = call.db();
        const QString status = rowStatus(call, editStatus);
        // Checks the name even for a delete, so a blank or overlong name is refused before
        // anything is removed.
        Params row = tournamentKey(call, gameName, gameDate);
        qint64 seq = call.number(seqNo);
        // The delete path checks no player or holes; a missing row deletes nothing.
        if (status == kDeleted) {
            row.insert(QStringLiteral("SEQ_NO"), QString::number(seq));
            db.exec(QStringLiteral("DELETE FROM HD030DT WHERE GAME_NAME = :GAME_NAME "
                                   "AND GAME_DATE = :GAME_DATE AND SEQ_NO = :SEQ_NO"),
                    row);
            return;
        }
        const QString player = call.text(playName).trimmed();
        if (player.isEmpty())
            call.refuse(QStringLiteral("참가자을(를) 먼저 입력하십시오."));
        checkLength(call, player, 30, QStringLiteral("참가자"));
        row.insert(QStringLiteral("PLAY_NAME"), player);
        // All IN holes are checked before any OUT hole, so a bad IN hole is refused first. A total
        // sent in AHOLE_TOT must equal IN plus OUT, for example 36 + 38 = 74.
        const qint64 total = nineTotal(call, inHoles, inTotal, QStringLiteral("IN"), row)
                             + nineTotal(call, outHoles, outTotal, QStringLiteral("OUT"), row);
        if (!call.text(holeTotal).trimmed().isEmpty() && call.number(holeTotal) != total)
            call.refuse(QStringLiteral("TOT(%1)가 IN 합계와 OUT 합계의 합(%2)과 다릅니다.")
                            .arg(call.number(holeTotal))
                            .arg(total));
        row.insert(QStringLiteral("HOLE_TOT"), QString::number(total));
        // key holds only GAME_NAME and GAME_DATE, the two names the count query binds.
        const Params key = tournamentKey(call, gameName, gameDate);
        // Results may only be stored under a tournament that HD030MS already holds. This is
        // checked after the totals and before any write.
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM HD030MS WHERE GAME_NAME = :GAME_NAME "
                                     "AND GAME_DATE = :GAME_DATE"),
                      key)
                .startsWith(QLatin1Char('0')))
            call.refuse(QStringLiteral("대회(%1, %2)가 등록되어 있지 않습니다.")
                            .arg(row.value(QStringLiteral("GAME_NAME")),
                                 FormatYmd(row.value(QStringLiteral("GAME_DATE")))));
        row.insert(QStringLiteral("U_EMP_NO"), call.empNo());
        row.insert(QStringLiteral("U_IP"), call.ip());
        // Column order: PLAY_NAME, IN_HOLE_1 to 9, IN_HOLE_TOT, OUT_HOLE_1 to 9, OUT_HOLE_TOT,
        // HOLE_TOT. That is 22 names, matching the keys nineTotal and the lines above put into
        // row.
        QStringList columns{QStringLiteral("PLAY_NAME")};
        for (const QString &nine : {QStringLiteral("IN"), QStringLiteral("OUT")}) {
            for (int h = 1; h <= 9; ++h)
                columns << QStringLiteral("%1_HOLE_%2").arg(nine).arg(h);
            columns << nine + QStringLiteral("_HOLE_TOT");
        }
        columns << QStringLiteral("HOLE_TOT");
        const QString now = db.dialect().nowText();

        if (status == kChanged) {
            if (seq <= 0)
                call.refuse(QStringLiteral("순번이 없는 결과는 변경할 수 없습니다. 다시 조회하십시오."));
            row.insert(QStringLiteral("SEQ_NO"), QString::number(seq));
            QStringList sets;
            for (const QString &c : columns)
                sets << QStringLiteral("%1 = :%1").arg(c);
            // exec's result is the number of rows the update changed.
            const int changed = db.exec(
                QStringLiteral("UPDATE HD030DT SET %1, U_EMP_NO = :U_EMP_NO, U_IP = :U_IP, "
                               "U_DATE = %2 WHERE GAME_NAME = :GAME_NAME "
                               "AND GAME_DATE = :GAME_DATE AND SEQ_NO = :SEQ_NO")
                    .arg(sets.join(QStringLiteral(", ")), now),
                row);
            // No row matched the name, date and number, so nothing was changed before this
            // refusal.
            if (changed == 0)
                call.refuse(QStringLiteral("대회 결과(순번 %1)가 없습니다. 다시 조회하십시오.")
                                .arg(seq));
            return;
        }

        // New: the next number within the tournament.
        seq = drawNextIn(db, QStringLiteral("HD030DT"), QStringLiteral("SEQ_NO"),
                         {{QStringLiteral("GAME_NAME"), row.value(QStringLiteral("GAME_NAME"))},
                          {QStringLiteral("GAME_DATE"), row.value(QStringLiteral("GAME_DATE"))}});
        // Unlike a change, a new result takes its number from drawNextIn, not from ASEQ_NO.
        row.insert(QStringLiteral("SEQ_NO"), QString::number(seq));
        QStringList binds;
        for (const QString &c : columns)
            binds << QLatin1Char(':') + c;
        db.exec(QStringLiteral("INSERT INTO HD030DT (GAME_NAME, GAME_DATE, SEQ_NO, %1, U_EMP_NO, "
                               "U_IP, U_DATE) VALUES (:GAME_NAME, :GAME_DATE, :SEQ_NO, %2, "
                               ":U_EMP_NO, :U_IP, %3)")
                    .arg(columns.join(QStringLiteral(", ")), binds.join(QStringLiteral(", ")),
                         now),
                row);
    });
}

} // namespace

// Adds the four procedures to registry, one after another.
void registerScoreProcedures(db::ProcRegistry &registry)
{
    registerScorecard(registry);
    registerGolfRecord(registry);
    registerTournament(registry);
    registerTournamentResult(registry);
}

} // namespace server
