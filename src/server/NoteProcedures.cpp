/*
 * Registers the procedures PR_HCI050_01 and PR_HCI060_01 on the procedure registry. Each declares
 * its inputs in the order of a column table, so the InParam list stays parallel to that table:
 * index i of both names the same column. The same table then builds the column, bind and SET lists
 * of the SQL. Each handler normalizes and checks the values into a Params map and then issues one
 * INSERT, UPDATE or DELETE. It takes a lock on the row's key where the write depends on an earlier
 * read. fail refuses and throws, so a failed check ends the handler.
 */
#include "server/CourseProcedures.h"

#include "server/Masking.h"
#include "server/Numbers.h"
#include "core/Utils.h"

#include <QHash>

// The notes the course keeps besides the play: a member's profile of habits and preferences
// (PR_HCI050_01, HD040MS) and the accidents of a day (PR_HCI060_01, HD050MS).
//
// The member profile is one row per member: AEDITSTATUS "1" writes it (a new row or over the
// stored one), "2" deletes it. The accidents are saved row by row with "1" changed, "2" new,
// "3" deleted; a new accident takes the next number of its day from the counter, so two desks
// adding accidents of one day at once get numbers of their own.
//
// The resident registration numbers of victim and offender reach the screen through
// FN_ZA010MS_04 and come back in that masked form: a masked number that stands for the stored
// one keeps the stored one; any other text with hidden digits is refused, never stored.
//
// Neither procedure has an error output: a refusal is the database error the screen shows.
// Every refusal comes before the first write.

namespace server {

namespace {

using Params = QHash<QString, QString>;

// Edit codes of the accident procedure; "1" means changed here but save in the profile procedure
// below.
const QString kChanged = QStringLiteral("1");
const QString kNew = QStringLiteral("2");
const QString kDeleted = QStringLiteral("3");
const QString kProfileSave = QStringLiteral("1");
const QString kProfileDelete = QStringLiteral("2");

// [[noreturn]] lets callers use fail inside an if without an else; the throw ensures control never
// comes back to the handler.
[[noreturn]] void fail(db::ProcCall &call, const QString &message)
{
    call.refuse(message);
    throw db::DbError(message);   // the procedures here have no error output: refuse threw
}

// Serializes the work on one key across workstations: a transaction-scoped advisory lock on
// PostgreSQL; on SQLite the write transaction already holds the whole file.
void lockKey(db::Database &db, const QString &key)
{
    // An open transaction is demanded first because pg_advisory_xact_lock is held until that
    // transaction ends, covering the read and the write that follow.
    db.requireTransaction(QStringLiteral("자료 잠금"));
    if (!db.dialect().isPostgres())
        return;
    // hashtext turns the text key into the integer the lock needs; two keys that hash alike only
    // wait for each other.
    db.scalar(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(:LOCK_KEY))"),
              {{QStringLiteral("LOCK_KEY"), key}});
}

bool isCode(db::Database &db, const QString &head, const QString &detail)
{
    // COUNT(*) comes back as text, so a result starting with 0 means no row; the stored DETAIL is
    // trimmed in SQL, and callers pass an already trimmed value.
    return !db.scalar(QStringLiteral("SELECT COUNT(*) FROM ZX010MS WHERE HEAD = :HEAD "
                                     "AND TRIM(DETAIL) = :DETAIL"),
                      {{QStringLiteral("HEAD"), head}, {QStringLiteral("DETAIL"), detail}})
                .startsWith(QLatin1Char('0'));
}

void checkLength(db::ProcCall &call, const QString &value, int maxLength, const QString &caption)
{
    // A maxLength of 0 disables the check; length counts UTF-16 units, so each Hangul syllable
    // counts as one.
    if (maxLength > 0 && value.size() > maxLength)
        fail(call, QStringLiteral("%1은(는) %2자까지 입력할 수 있습니다.").arg(caption).arg(maxLength));
}

bool allDigits(const QString &text)
{
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// --- Member profile

enum class Kind { Text, Number, Code };

// kind picks the normalization before storing: Number values are rewritten from call.number, Code
// values are trimmed and looked up in ZX010MS, and Text values are kept exactly as sent.
struct ProfileColumn
{
    const char *name;
    Kind kind;
    const char *head;        // code group of a Code column
    const char16_t *caption;
};

// The profile fields in the order of the table and of the procedure.
const ProfileColumn kProfileColumns[] = {
    {"CAR_NO", Kind::Text, "", u"차량번호"},
    {"EVENT_NAME", Kind::Text, "", u"단체명"},
    {"DRIVER_1", Kind::Text, "", u"드라이버1"},
    {"DRIVER_2", Kind::Text, "", u"드라이버2"},
    {"DRIVER_3", Kind::Text, "", u"드라이버3"},
    {"IRON_1", Kind::Text, "", u"아이언1"},
    {"IRON_2", Kind::Text, "", u"아이언2"},
    {"IRON_3", Kind::Text, "", u"아이언3"},
    {"PUTTER_1", Kind::Text, "", u"퍼터1"},
    {"PUTTER_2", Kind::Text, "", u"퍼터2"},
    {"PUTTER_3", Kind::Text, "", u"퍼터3"},
    {"DRIVER_ROAD_1", Kind::Number, "", u"드라이버 비거리1"},
    {"DRIVER_ROAD_2", Kind::Number, "", u"드라이버 비거리2"},
    {"IRON_ROAD", Kind::Number, "", u"아이언 비거리"},
    {"APPROACH_ROAD", Kind::Number, "", u"어프로치 비거리"},
    {"USE_WEDGE", Kind::Text, "", u"사용웨지"},
    {"USE_CADYBAG", Kind::Text, "", u"캐디백"},
    {"USE_BALL", Kind::Text, "", u"애용볼"},
    {"CHARACTER_GUBUN", Kind::Code, "H0015", u"고객의성격"},
    {"SPEED_GUBUN", Kind::Code, "H0016", u"진행속도"},
    {"ROUNDING_GUBUN", Kind::Code, "H0017", u"라운딩성격"},
    {"CALL_CADYNAME", Kind::Text, "", u"캐디호칭"},
    {"CADY_CARE_GUBUN", Kind::Code, "H0025", u"캐디배려수준"},
    {"LANG_USE_GUBUN", Kind::Code, "H0025", u"언어구사수준"},
    {"ROUNDING_ATMO", Kind::Text, "", u"라운딩분위기"},
    {"CADY_SERV_GUBUN", Kind::Text, "", u"캐디서비스반응"},
    {"MEMBER_REMARK", Kind::Text, "", u"회원특기"},
};

void registerProfileProcedure(db::ProcRegistry &registry)
{
    db::ProcDecl p(QStringLiteral("PR_HCI050_01"));
    // Parameters are declared in the order the caller passes them: member number, name, the
    // profile columns, the audit pair, and the edit status last.
    const db::InParam memberNo = p.in("AMEMBER_NO");
    const db::InParam memberName = p.in("AMEMBER_NAME");
    QList<db::InParam> values;
    for (const ProfileColumn &c : kProfileColumns)
        values.append(p.in(QByteArray("A").append(c.name).constData()));
    p.in("AU_EMP_NO");
    p.in("AU_IP");
    const db::InParam editStatus = p.in("AEDITSTATUS");
    // The lambda captures the InParam handles by value, so it keeps working after this
    // registration function returns.
    registry.add(p, [=](db::ProcCall &call) {
        db::Database &db = call.db();
        // The status is checked first, so an unknown code is refused even before a delete.
        const QString status = call.text(editStatus).trimmed();
        if (status != kProfileSave && status != kProfileDelete)
            fail(call, QStringLiteral("저장구분(%1)이 올바르지 않습니다.").arg(status));
        const QString no = call.text(memberNo).trimmed();
        if (no.isEmpty())
            fail(call, QStringLiteral("회원번호을(를) 먼저 입력하십시오."));
        // The lock comes before both the delete and the count-then-write below, so two desks
        // saving one member cannot both see no row and both insert.
        lockKey(db, QStringLiteral("HD040MS|") + no);
        const Params key{{QStringLiteral("MEMBER_NO"), no}};

        if (status == kProfileDelete) {
            // Deleting a member that has no profile row changes nothing and is not refused.
            db.exec(QStringLiteral("DELETE FROM HD040MS WHERE MEMBER_NO = :MEMBER_NO"), key);
            return;
        }

        db::Query member(db);
        member.setSql(
            QStringLiteral("SELECT MEMBER_NAME FROM BB010VE WHERE MEMBER_NO = :MEMBER_NO"));
        member.bind(QStringLiteral("MEMBER_NO"), no);
        member.open();
        // A member number absent from BB010VE is refused, even when a profile row already exists
        // for it.
        const bool known = member.next();
        const QString registered = known ? member.value(0) : QString();
        member.close();
        if (!known)
            fail(call, QStringLiteral("회원번호 %1은(는) 등록된 회원이 아닙니다.").arg(no));
        Params row = key;
        const QString name = call.text(memberName).trimmed();
        // A blank name falls back to the registered name.
        row.insert(QStringLiteral("MEMBER_NAME"), name.isEmpty() ? registered : name);
        for (int i = 0; i < values.size(); ++i) {
            const ProfileColumn &c = kProfileColumns[i];
            const QString caption = QString::fromUtf16(c.caption);
            QString value = call.text(values.at(i));
            switch (c.kind) {
            case Kind::Number: {
                const qint64 n = call.number(values.at(i));
                // The value is rewritten as the decimal digits of the number call.number returns;
                // a negative is refused.
                if (n < 0)
                    fail(call, QStringLiteral("%1에는 0보다 작은 값을 입력할 수 없습니다.")
                                   .arg(caption));
                value = QString::number(n);
                break;
            }
            case Kind::Code:
                value = value.trimmed();
                // An empty code is allowed and stored empty; H0025 serves two columns, which
                // therefore share one code group.
                if (!value.isEmpty() && !isCode(db, QLatin1String(c.head), value))
                    fail(call, QStringLiteral("%1(%2)이(가) 등록되지 않은 코드입니다.")
                                   .arg(caption, value));
                break;
            // Text values keep their blanks as sent.
            case Kind::Text:
                break;
            }
            row.insert(QLatin1String(c.name), value);
        }
        row.insert(QStringLiteral("U_EMP_NO"), call.empNo());
        row.insert(QStringLiteral("U_IP"), call.ip());
        // nowText is spliced into the SQL as an expression, not bound, so each dialect supplies
        // its own current-time form.
        const QString now = db.dialect().nowText();
        QStringList columns, binds, sets;
        // These lists come from the same table as row's keys, so every :NAME in the SQL has a
        // value to bind.
        for (const ProfileColumn &c : kProfileColumns) {
            const QString column = QLatin1String(c.name);
            columns << column;
            binds << QLatin1Char(':') + column;
            sets << QStringLiteral("%1 = :%1").arg(column);
        }
        // Update or insert is chosen by a count taken after the lock on this member.
        const bool stored = !db.scalar(QStringLiteral("SELECT COUNT(*) FROM HD040MS "
                                                      "WHERE MEMBER_NO = :MEMBER_NO"),
                                       key)
                                 .startsWith(QLatin1Char('0'));
        if (stored)
            db.exec(QStringLiteral("UPDATE HD040MS SET MEMBER_NAME = :MEMBER_NAME, %1, "
                                   "U_EMP_NO = :U_EMP_NO, U_IP = :U_IP, U_DATE = %2 "
                                   "WHERE MEMBER_NO = :MEMBER_NO")
                        .arg(sets.join(QStringLiteral(", ")), now),
                    row);
        else
            db.exec(QStringLiteral("INSERT INTO HD040MS (MEMBER_NO, MEMBER_NAME, %1, U_EMP_NO, "
                                   "U_IP, U_DATE) VALUES (:MEMBER_NO, :MEMBER_NAME, %2, "
                                   ":U_EMP_NO, :U_IP, %3)")
                        .arg(columns.join(QStringLiteral(", ")), binds.join(QStringLiteral(", ")),
                             now),
                    row);
    });
}

// --- Accidents

enum class Check { None, Time, Course, Hole, IdNo, Zip };

struct AccidentColumn
{
    const char *name;
    int length;              // characters at most (0: no limit)
    Check check;
    const char16_t *caption;
};

// The accident's columns after SEQ_NO, in the order of the table and of the procedure.
const AccidentColumn kAccidentColumns[] = {
    {"TROB_NAME", 40, Check::None, u"사고명"},
    {"TROB_TIME", 4, Check::Time, u"사고시간"},
    {"TROB_COURSE", 0, Check::Course, u"사고코스"},
    {"TROB_HOLE", 1, Check::Hole, u"사고홀"},
    {"TROB_PLACE", 40, Check::None, u"사고장소"},
    {"CADY_NAME", 30, Check::None, u"배치캐디"},
    {"LOSS_NAME", 30, Check::None, u"피해자명(피해자)"},
    {"LOSS_JOB", 40, Check::None, u"직업(피해자)"},
    {"LOSS_TEL_NO", 20, Check::None, u"연락처(피해자)"},
    {"LOSS_ID_NO", 0, Check::IdNo, u"주민등록번호(피해자)"},
    {"LOSS_ZIP_CODE", 0, Check::Zip, u"우편번호(피해자)"},
    {"LOSS_ADDR1", 60, Check::None, u"주소1(피해자)"},
    {"LOSS_ADDR2", 60, Check::None, u"주소2(피해자)"},
    {"OFFENSE_NAME", 30, Check::None, u"가해자명(가해자)"},
    {"OFFENSE_JOB", 40, Check::None, u"직업(가해자)"},
    {"OFFENSE_TEL_NO", 20, Check::None, u"연락처(가해자)"},
    {"OFFENSE_ID_NO", 0, Check::IdNo, u"주민등록번호(가해자)"},
    {"OFFENSE_ZIP_CODE", 0, Check::Zip, u"우편번호(가해자)"},
    {"OFFENSE_ADDR1", 60, Check::None, u"주소1(가해자)"},
    {"OFFENSE_ADDR2", 60, Check::None, u"주소2(가해자)"},
    {"TROB_REMARK", 60, Check::None, u"사건개요"},
    {"TROB_INJURY", 60, Check::None, u"부상부위"},
    {"TROB_AFTER", 60, Check::None, u"조치사항"},
    {"COME_NAME1", 30, Check::None, u"동반자1"},
    {"COME_NAME2", 30, Check::None, u"동반자2"},
    {"COME_NAME3", 30, Check::None, u"동반자3"},
};

// A registration number as it is compared and stored: without the dash and the blanks.
QString bareIdNo(const QString &text)
{
    // Removes every dash and every whitespace character, not only blanks: "123456 - 1234567"
    // becomes "1234561234567".
    QString out;
    for (QChar c : text) {
        if (c != QLatin1Char('-') && !c.isSpace())
            out.append(c);
    }
    return out;
}

// The registration number to store: the stored one when the text is its masked form (with or
// without the dash), otherwise the typed number, which must be 13 digits.
QString idNoToStore(db::ProcCall &call, const QString &incoming, const QString &stored,
                    const QString &caption)
{
    const QString bare = bareIdNo(incoming);
    // An empty or all-blank entry stores an empty number without further checks.
    if (bare.isEmpty())
        return QString();
    // Example: stored "123456-1234567" bares to "1234561234567" and masks to "1234561******"; the
    // screen's "123456-1******" bares to exactly that, so the stored value is kept with its own
    // formatting.
    if (!stored.isEmpty() && isMaskedFormOf(bare, bareIdNo(stored)))
        return stored;
    // Any other text, including a masked form of a different number, fails here because * is not a
    // digit.
    if (bare.size() != 13 || !allDigits(bare))
        fail(call, QStringLiteral("%1을(를) 정확히 입력하십시오.").arg(caption));
    // A typed number is stored bare, without the dash.
    return bare;
}

bool isValidHhmm(const QString &text)
{
    if (text.size() != 4 || !allDigits(text))
        return false;
    // Hours 00 to 23 and minutes 00 to 59: "2359" passes, "2400" and "1260" fail.
    return text.left(2).toInt() < 24 && text.mid(2).toInt() < 60;
}

void registerAccidentProcedure(db::ProcRegistry &registry)
{
    db::ProcDecl p(QStringLiteral("PR_HCI060_01"));
    const db::InParam trobDate = p.in("ATROB_DATE");
    const db::InParam seqNo = p.in("ASEQ_NO");
    QList<db::InParam> values;
    for (const AccidentColumn &c : kAccidentColumns)
        values.append(p.in(QByteArray("A").append(c.name).constData()));
    p.in("AU_EMP_NO");
    p.in("AU_IP");
    const db::InParam editStatus = p.in("AEDITSTATUS");
    registry.add(p, [=](db::ProcCall &call) {
        db::Database &db = call.db();
        const QString status = call.text(editStatus).trimmed();
        if (status != kChanged && status != kNew && status != kDeleted)
            fail(call, QStringLiteral("저장구분(%1)이 올바르지 않습니다.").arg(status));
        const QString date = call.text(trobDate).trimmed();
        // The date must pass IsValidYmd; it is part of every key, including new rows' numbering
        // scope.
        if (!IsValidYmd(date))
            fail(call, QStringLiteral("사고일자을(를) 정확히 입력하십시오."));
        const QString seqText = call.text(seqNo).trimmed();
        // A new row needs no sequence number because one is drawn below; changed and deleted rows
        // must give theirs in digits.
        if (status != kNew && (seqText.isEmpty() || !allDigits(seqText)))
            fail(call, QStringLiteral("순번(%1)이 올바르지 않습니다. 다시 조회하십시오.")
                           .arg(seqText));
        // toLongLong normalizes the number, so "007" becomes "7"; for a new row an empty entry
        // becomes "0" and is never used.
        const Params key{{QStringLiteral("TROB_DATE"), date},
                         {QStringLiteral("SEQ_NO"), QString::number(seqText.toLongLong())}};

        if (status == kDeleted) {
            // A missing row deletes nothing and is not refused.
            db.exec(QStringLiteral("DELETE FROM HD050MS WHERE TROB_DATE = :TROB_DATE "
                                   "AND SEQ_NO = :SEQ_NO"),
                    key);
            return;
        }

        // The values to store, checked before anything is written.
        Params row;
        // Every column is normalized and checked in table order before any write, so the first
        // failing column is the one reported.
        for (int i = 0; i < values.size(); ++i) {
            const AccidentColumn &c = kAccidentColumns[i];
            const QString caption = QString::fromUtf16(c.caption);
            QString value = call.text(values.at(i));
            switch (c.check) {
            case Check::Time:
                value = value.trimmed();
                if (!value.isEmpty() && !isValidHhmm(value))
                    fail(call, QStringLiteral("%1을(를) 정확히 입력하십시오.").arg(caption));
                break;
            case Check::Course:
                value = value.trimmed();
                if (!value.isEmpty() && !isCode(db, QStringLiteral("C0101"), value))
                    fail(call, QStringLiteral("%1(%2)이(가) 등록되지 않은 코드입니다.")
                                   .arg(caption, value));
                break;
            case Check::Hole:
                value = value.trimmed();
                // A hole is one digit, 0 to 9.
                if (!value.isEmpty() && (value.size() != 1 || !allDigits(value)))
                    fail(call, QStringLiteral("%1을(를) 정확히 입력하십시오.").arg(caption));
                break;
            case Check::Zip:
                // Dashes anywhere are dropped before the six-digit test, so "123-456" is stored as
                // "123456".
                value = value.trimmed().remove(QLatin1Char('-'));
                if (!value.isEmpty() && (value.size() != 6 || !allDigits(value)))
                    fail(call, QStringLiteral("%1을(를) 정확히 입력하십시오.").arg(caption));
                break;
            case Check::IdNo:   // compared with the stored number below
            case Check::None:
                break;
            }
            // Length is checked on the normalized value; the 0 limits of course, ID and zip
            // columns skip it because their own checks bound the size.
            checkLength(call, value, c.length, caption);
            row.insert(QLatin1String(c.name), value);
        }

        // This stays empty for new rows, so an ID number there must be typed in full.
        QHash<QString, QString> storedIds;   // column -> stored number (changed rows)
        if (status == kChanged) {
            const QString seq = key.value(QStringLiteral("SEQ_NO"));
            // The lock comes before the read, so the stored numbers compared below cannot change
            // before the update commits; forUpdate adds a row lock where the dialect supplies one.
            lockKey(db, QStringLiteral("HD050MS|%1|%2").arg(date, seq));
            db::Query q(db);
            q.setSql(QStringLiteral("SELECT LOSS_ID_NO, OFFENSE_ID_NO FROM HD050MS "
                                    "WHERE TROB_DATE = :TROB_DATE AND SEQ_NO = :SEQ_NO%1")
                         .arg(db.dialect().forUpdate()));
            q.bind(QStringLiteral("TROB_DATE"), date);
            q.bind(QStringLiteral("SEQ_NO"), key.value(QStringLiteral("SEQ_NO")));
            q.open();
            // A changed row that no longer exists is refused before anything is written.
            if (!q.next()) {
                q.close();
                fail(call, QStringLiteral("%1 순번 %2의 사고 기록이 없습니다. 다시 조회하십시오.")
                               .arg(FormatYmd(date), key.value(QStringLiteral("SEQ_NO"))));
            }
            storedIds.insert(QStringLiteral("LOSS_ID_NO"), q.value(0));
            storedIds.insert(QStringLiteral("OFFENSE_ID_NO"), q.value(1));
            q.close();
        }
        // The ID columns are resolved in a second pass because the stored numbers are known only
        // after the locked read.
        for (const AccidentColumn &c : kAccidentColumns) {
            if (c.check != Check::IdNo)
                continue;
            const QString column = QLatin1String(c.name);
            // row.value holds the raw text sent, since IdNo columns were not normalized in the
            // first pass.
            row[column] = idNoToStore(call, row.value(column), storedIds.value(column),
                                      QString::fromUtf16(c.caption));
        }
        row.insert(QStringLiteral("U_EMP_NO"), call.empNo());
        row.insert(QStringLiteral("U_IP"), call.ip());
        const QString now = db.dialect().nowText();
        QStringList columns, binds, sets;
        for (const AccidentColumn &c : kAccidentColumns) {
            const QString column = QLatin1String(c.name);
            columns << column;
            binds << QLatin1Char(':') + column;
            sets << QStringLiteral("%1 = :%1").arg(column);
        }

        if (status == kNew) {
            // The day's next number: the counter row serializes the desks adding at once.
            const qint64 next = drawNextIn(db, QStringLiteral("HD050MS"), QStringLiteral("SEQ_NO"),
                                           {{QStringLiteral("TROB_DATE"), date}});
            row.insert(QStringLiteral("TROB_DATE"), date);
            row.insert(QStringLiteral("SEQ_NO"), QString::number(next));
            db.exec(QStringLiteral("INSERT INTO HD050MS (TROB_DATE, SEQ_NO, %1, U_EMP_NO, U_IP, "
                                   "U_DATE) VALUES (:TROB_DATE, :SEQ_NO, %2, :U_EMP_NO, :U_IP, "
                                   "%3)")
                        .arg(columns.join(QStringLiteral(", ")), binds.join(QStringLiteral(", ")),
                             now),
                    row);
            return;
        }
        // Adds TROB_DATE and the normalized SEQ_NO for the WHERE clause.
        row.insert(key);
        db.exec(QStringLiteral("UPDATE HD050MS SET %1, U_EMP_NO = :U_EMP_NO, U_IP = :U_IP, "
                               "U_DATE = %2 WHERE TROB_DATE = :TROB_DATE AND SEQ_NO = :SEQ_NO")
                    .arg(sets.join(QStringLiteral(", ")), now),
                row);
    });
}

} // namespace

void registerNoteProcedures(db::ProcRegistry &registry)
{
    registerProfileProcedure(registry);
    registerAccidentProcedure(registry);
}

} // namespace server
