/*
 * Checks the check-in screen's parameters and writes visits and walk-in reservations inside the
 * caller's save transaction. Every parameter passes through textOf and its typed wrappers, and any
 * failed check throws Refusal before that call writes anything. PR_HAI010_01 dispatches on the
 * edit status to insertVisit, updateVisit or deleteVisit. Each of these first takes the day's
 * status row with requireOpenDay, then locks the locker or visit rows (claimLocker, findVisit,
 * resolvePayer), and only then writes. PR_CAI020_01 follows the same order with the tee-sheet row.
 * The registered lambdas catch Refusal and turn it into each procedure's own kind of failure.
 */
#include "server/FrontDeskProcedures.h"

#include "core/BusinessCodes.h"

#include "server/FeePosting.h"
#include "server/Numbers.h"
#include "core/Utils.h"

#include <optional>

// The check-in screen's save: PR_HAI010_01 writes one visit (HA010MS) per changed player row
// and PR_CAI020_01 creates the walk-in reservation of a tee time that has none.
//
// Who wins when two desks save at once is decided here, under row locks taken in one order:
// the day's status row (HC010MS, shared), then the locker (HA200MS) or the tee-sheet row
// (CX032MS), then the visits. On SQLite the write transaction itself serializes the desks.
//
// A visit that is settled (PAY_YN "Y" or a settled charge line), prepaid, held in settlement by
// a cashier (HA090MS) or billed (HA070MS) is never changed or removed from the check-in screen;
// PAY_YN is the cashier's and is never taken from the screen.

namespace server {

namespace {

// Edit-status codes the screen sends in AEDITSTATUS: "1" update, "2" insert, "3" delete;
// PR_HAI010_01 refuses any other value, and PR_CAI020_01 accepts only kInsert.
const QString kUpdate = QStringLiteral("1");
const QString kInsert = QStringLiteral("2");
const QString kDelete = QStringLiteral("3");
// Locker number that deleteVisit writes into HA030MS.TEMP_LOCKER_NO when it detaches the bills a
// deleted visit had been chosen to pay.
const QString kTempLocker(biz::kTempLocker);
// Status and kind that a walk-in reservation gets when the screen leaves those fields empty.
const QString kWalkInStatus = QStringLiteral("WI");
const QString kWalkInKind = QStringLiteral("10");
// AMSGCODE answered after a walk-in reservation is stored.
const QString kOk = QStringLiteral("0000");

// A refusal found before anything is written. PR_HAI010_01 throws it on as a database error,
// PR_CAI020_01 answers it through AMSG.
struct Refusal
{
    QString text;
};

// Unwinds straight to the catch in the registered procedure, so the rest of the checks and the
// writes of that call are skipped.
[[noreturn]] void refuse(const QString &text)
{
    throw Refusal{text};
}

// --- Parameter texts

int codePoints(const QString &text)
{
    // Counts a surrogate pair as one character, so maxChars limits characters rather than UTF-16
    // units: a 30-character name holding one emoji is 31 units but counts 30 and passes a limit of
    // 30. A lone surrogate counts as one character here, and textOf refuses it separately.
    int n = 0;
    for (auto it = text.cbegin(); it != text.cend(); ++it) {
        if (it->isHighSurrogate() && it + 1 != text.cend() && (it + 1)->isLowSurrogate())
            ++it;
        ++n;
    }
    return n;
}

// The text of a parameter as typed (trimmed for codes), refused when it cannot be stored as
// typed or is longer than the field: never cut.
QString textOf(const db::ProcCall &call, const db::InParam &param, const QString &caption,
               int maxChars, bool trim = true)
{
    QString value = call.text(param);
    // Names and free text pass trim=false and are checked and stored with their spaces as typed.
    if (trim)
        value = value.trimmed();
    // Refuses broken surrogates, such as a high surrogate with no low one after it.
    if (!value.isValidUtf16())
        refuse(QStringLiteral("%1(%2)에 저장할 수 없는 문자가 있습니다.").arg(caption, param.name));
    // Tab, CR and LF fall below 0x20, so a multi-line value is refused rather than stored.
    for (QChar c : value) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            refuse(QStringLiteral("%1(%2)에 저장할 수 없는 제어문자가 있습니다.")
                       .arg(caption, param.name));
        }
    }
    // The length is measured after trimming, so surrounding spaces on a code do not count toward
    // its limit.
    const int n = codePoints(value);
    if (n > maxChars) {
        refuse(QStringLiteral("%1(%2)은(는) %3자를 넘을 수 없습니다. (입력 %4자)")
                   .arg(caption, param.name)
                   .arg(maxChars)
                   .arg(n));
    }
    return value;
}

QString requiredText(const db::ProcCall &call, const db::InParam &param, const QString &caption,
                     int maxChars, bool trim = true)
{
    // The emptiness test trims even when trim is false, so a name of only spaces is refused while
    // a name with a leading space is stored as typed.
    const QString value = textOf(call, param, caption, maxChars, trim);
    if (value.trimmed().isEmpty())
        refuse(QStringLiteral("%1을(를) 먼저 입력하십시오.").arg(caption));
    return value;
}

// Accepts ASCII 0-9 only, so full-width digits and signs fail. Empty text returns true, which is
// why every caller tests emptiness or size first.
bool allDigits(const QString &text)
{
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

QString dateOf(const db::ProcCall &call, const db::InParam &param, const QString &caption)
{
    // The limit of 8 makes a longer value fail in textOf with the length message before the date
    // checks run.
    const QString value = textOf(call, param, caption, 8);
    if (value.isEmpty())
        refuse(QStringLiteral("%1을(를) 먼저 입력하십시오.").arg(caption));
    // The value must be exactly 8 ASCII digits and also pass IsDateText. A failure reports the
    // value as typed.
    if (value.size() != 8 || !allDigits(value) || !IsDateText(value))
        refuse(QStringLiteral("%1을(를) 정확히 입력하십시오. (%2)").arg(caption, value));
    return value;
}

// hhmm; "hh:mm" is taken as hhmm. Empty only when allowed.
QString timeOf(const db::ProcCall &call, const db::InParam &param, const QString &caption,
               bool allowEmpty)
{
    // A limit of 5 lets "09:30" through, and the colon is dropped only at index 2, giving "0930".
    // "9:30" keeps its colon, fails allDigits and is refused.
    QString value = textOf(call, param, caption, 5);
    if (value.size() == 5 && value.at(2) == QLatin1Char(':'))
        value.remove(2, 1);
    if (value.isEmpty()) {
        if (allowEmpty)
            return value;
        refuse(QStringLiteral("%1을(를) 먼저 입력하십시오.").arg(caption));
    }
    // Hours 00-23 and minutes 00-59: "2400" and "1260" are refused, "2359" passes.
    if (value.size() != 4 || !allDigits(value) || value.left(2).toInt() > 23
        || value.mid(2).toInt() > 59) {
        refuse(QStringLiteral("%1을(를) 정확히 입력하십시오. (%2)").arg(caption, value));
    }
    return value;
}

// A whole number from 0 to maxValue; empty is nothing.
std::optional<qint64> numberOf(const db::ProcCall &call, const db::InParam &param,
                               const QString &caption, qint64 maxValue)
{
    // textOf allows 18 characters, but more than 12 digits is refused before TextToInt64 runs,
    // which keeps the number well inside qint64 for the maxValue comparison. "0042" is read as 42;
    // a minus sign fails allDigits.
    const QString value = textOf(call, param, caption, 18);
    if (value.isEmpty())
        return std::nullopt;
    if (!allDigits(value) || value.size() > 12 || TextToInt64(value) > maxValue)
        refuse(QStringLiteral("%1(%2)을(를) 정확히 입력하십시오. (%3)").arg(caption, param.name, value));
    return TextToInt64(value);
}

QString lockerOf(const db::ProcCall &call, const db::InParam &param, const QString &caption,
                 bool required)
{
    // Only the length of 3 is checked here, not the characters. Whether the locker exists is
    // decided by lockLocker when the locker is claimed.
    const QString value = textOf(call, param, caption, 3);
    if (value.isEmpty()) {
        if (required)
            refuse(QStringLiteral("%1을(를) 먼저 입력하십시오.").arg(caption));
        return value;
    }
    if (value.size() != 3)
        refuse(QStringLiteral("%1을(를) 정확히 입력하십시오. (%2)").arg(caption, value));
    return value;
}

// --- Locks and states

// The day's status under a shared lock: the closing changes that row, so it waits for the
// saves that read it open, and a save that comes after the closing sees it closed.
void requireOpenDay(db::Database &db, const QString &saleDate)
{
    // No HC010MS row for the date counts as open. Only "Y", after trimming, means closed. FOR
    // SHARE is added on PostgreSQL only; other dialects read the row without a lock clause.
    db::Query q(db);
    q.setSql(QStringLiteral("SELECT CLOSE_YN FROM HC010MS WHERE SALE_DATE = :SALE_DATE%1")
                 .arg(db.dialect().isPostgres() ? QStringLiteral(" FOR SHARE") : QString()));
    q.bind(QStringLiteral("SALE_DATE"), saleDate);
    q.open();
    const bool closed = q.next() && q.value(0).trimmed() == QLatin1String("Y");
    q.close();
    if (closed)
        refuse(QStringLiteral("%1은(는) 마감된 영업일자입니다. 내장객 정보를 저장할 수 없습니다.")
                   .arg(FormatYmd(saleDate)));
}

// Locks the locker's master row: two desks registering one locker wait for each other here.
void lockLocker(db::Database &db, const QString &lockerNo)
{
    // The dialect's forUpdate() clause is appended. A locker missing from HA200MS is refused
    // rather than created.
    db::Query q(db);
    q.setSql(QStringLiteral("SELECT LOCKER_NO FROM HA200MS WHERE LOCKER_NO = :LOCKER_NO%1")
                 .arg(db.dialect().forUpdate()));
    q.bind(QStringLiteral("LOCKER_NO"), lockerNo);
    q.open();
    const bool found = q.next();
    q.close();
    if (!found)
        refuse(QStringLiteral("등록되지 않은 락카번호입니다: %1").arg(lockerNo));
}

// The stored values that the lock checks and updateVisit compare against. payYn and prepayTime are
// trimmed when read; the code fields are kept raw, so their comparisons trim them.
struct StoredVisit
{
    VisitKey key;
    QString comeCourse, comeTime, comeName, memberNo, jibulNo, chargeGubun, rateGubun,
        roundGubun, domeGubun, sexGubun, checkinTime, payYn, guestType, businessGubun,
        detailGubun, prepayTime;
    qint64 jibulSeq = 0;
};

std::optional<StoredVisit> lockVisit(db::Database &db, const VisitKey &key)
{
    // An empty locker or a sequence below 1 cannot name a stored visit. Rows sent without a
    // sequence (value_or(0)) therefore count as not found without a query.
    if (key.lockerNo.isEmpty() || key.lockerSeq < 1)
        return std::nullopt;
    db::Query q(db);
    q.setSql(QStringLiteral(
                 "SELECT COME_COURSE, COME_TIME, COME_NAME, MEMBER_NO, JIBUL_LOCKER_NO, "
                 "JIBUL_LOCKER_SEQ, CHARGE_GUBUN, RATE_GUBUN, ROUND_GUBUN, DOME_GUBUN, "
                 "SEX_GUBUN, CHECKIN_TIME, PAY_YN, GUEST_TYPE, BUSINESS_GUBUN, DETAIL_GUBUN, "
                 "PREPAY_TIME FROM HA010MS WHERE SALE_DATE = :SALE_DATE "
                 "AND LOCKER_NO = :LOCKER_NO AND LOCKER_SEQ = :LOCKER_SEQ%1")
                 .arg(db.dialect().forUpdate()));
    q.bind(QStringLiteral("SALE_DATE"), key.saleDate)
        .bind(QStringLiteral("LOCKER_NO"), key.lockerNo)
        .bind(QStringLiteral("LOCKER_SEQ"), key.lockerSeq);
    q.open();
    if (!q.next())
        return std::nullopt;
    StoredVisit v;
    v.key = key;
    v.comeCourse = q.value(0);
    v.comeTime = q.value(1);
    v.comeName = q.value(2);
    v.memberNo = q.value(3);
    v.jibulNo = q.value(4);
    v.jibulSeq = TextToInt64(q.value(5));
    v.chargeGubun = q.value(6);
    v.rateGubun = q.value(7);
    v.roundGubun = q.value(8);
    v.domeGubun = q.value(9);
    v.sexGubun = q.value(10);
    v.checkinTime = q.value(11);
    v.payYn = q.value(12).trimmed();
    v.guestType = q.value(13);
    v.businessGubun = q.value(14);
    v.detailGubun = q.value(15);
    v.prepayTime = q.value(16).trimmed();
    q.close();
    return v;
}

QHash<QString, QString> keyParams(const VisitKey &key)
{
    return {{QStringLiteral("SALE_DATE"), key.saleDate},
            {QStringLiteral("LOCKER_NO"), key.lockerNo},
            {QStringLiteral("LOCKER_SEQ"), QString::number(key.lockerSeq)}};
}

qint64 countOf(db::Database &db, const QString &sql, const QHash<QString, QString> &params)
{
    return TextToInt64(db.scalar(sql, params));
}

QString visitName(const VisitKey &key)
{
    return QStringLiteral("%1번 락카(순번 %2)").arg(key.lockerNo).arg(key.lockerSeq);
}

// Why the check-in screen may no longer change the visit; empty when it may.
QString lockedReason(db::Database &db, const StoredVisit &v)
{
    // The checks run in this order, so a visit that is both settled and billed is reported as
    // settled. Each condition also looks at the visit's charge lines in HA020MS, not only its own
    // flags.
    const QHash<QString, QString> p = keyParams(v.key);
    const QString where = QStringLiteral(
        "SALE_DATE = :SALE_DATE AND LOCKER_NO = :LOCKER_NO AND LOCKER_SEQ = :LOCKER_SEQ");
    if (v.payYn == QLatin1String("Y")
        || countOf(db, QStringLiteral("SELECT COUNT(*) FROM HA020MS WHERE %1 AND PAY_YN = 'Y'")
                           .arg(where), p) > 0) {
        return QStringLiteral("정산이 완료된 내장객입니다");
    }
    if (!v.prepayTime.isEmpty()
        || countOf(db, QStringLiteral("SELECT COUNT(*) FROM HA020MS WHERE %1 "
                                      "AND PREPAY_GUBUN = 'P'").arg(where), p) > 0) {
        return QStringLiteral("선불 정산된 내장객입니다");
    }
    if (countOf(db, QStringLiteral("SELECT COUNT(*) FROM HA090MS WHERE %1").arg(where), p) > 0)
        return QStringLiteral("현재 정산중인 내장객입니다");
    if (countOf(db, QStringLiteral("SELECT COUNT(*) FROM HA070MS WHERE %1").arg(where), p) > 0)
        return QStringLiteral("정산서가 발행된 내장객입니다");
    return {};
}

// The unpaid visit of a locker on the date (the latest), if any.
std::optional<qint64> openSeqOf(db::Database &db, const QString &saleDate, const QString &lockerNo)
{
    // A NULL PAY_YN counts as unpaid. MAX over no matching rows yields an empty value, which means
    // the locker has no open visit that day.
    const QString seq = db.scalar(
        QStringLiteral("SELECT MAX(LOCKER_SEQ) FROM HA010MS WHERE SALE_DATE = :SALE_DATE "
                       "AND LOCKER_NO = :LOCKER_NO AND COALESCE(PAY_YN, 'N') <> 'Y'"),
        {{QStringLiteral("SALE_DATE"), saleDate}, {QStringLiteral("LOCKER_NO"), lockerNo}});
    if (seq.isEmpty())
        return std::nullopt;
    return TextToInt64(seq);
}

// A locker taken for a new visit (a registration or a locker change): locked, without an
// unpaid visit, and the visit takes the locker's next sequence. The sequence the screen shows
// must be that one: the rows of the same save name it as their payer.
VisitKey claimLocker(db::Database &db, const QString &saleDate, const QString &lockerNo,
                     std::optional<qint64> screenSeq)
{
    // The locker is locked before its sequences are read. Without this, two desks could both
    // compute the same next sequence and insert the same key.
    lockLocker(db, lockerNo);
    // The locker's unpaid visit (if any) and its highest sequence, in one reading.
    db::Query seqs(db);
    // The CASE gives NULL for paid rows, so the first MAX sees only unpaid visits. COALESCE makes
    // the second column 0 for a locker unused that day. Sequences 1 and 2 both paid give open
    // empty and next 3; sequence 2 unpaid makes the locker busy.
    seqs.setSql(QStringLiteral(
        "SELECT MAX(CASE WHEN COALESCE(PAY_YN, 'N') <> 'Y' THEN LOCKER_SEQ END), "
        "COALESCE(MAX(LOCKER_SEQ), 0) FROM HA010MS "
        "WHERE SALE_DATE = :SALE_DATE AND LOCKER_NO = :LOCKER_NO"));
    seqs.bind(QStringLiteral("SALE_DATE"), saleDate);
    seqs.bind(QStringLiteral("LOCKER_NO"), lockerNo);
    seqs.open();
    // An aggregate without GROUP BY always returns exactly one row, so the result of next() needs
    // no check.
    seqs.next();
    const QString open = seqs.value(0);
    const qint64 next = TextToInt64(seqs.value(1)) + 1;
    seqs.close();
    if (!open.isEmpty()) {
        refuse(QStringLiteral("입력하신 락카번호는 현재 사용중입니다. (%1번 락카, 순번 %2)\r"
                              "다시 조회하십시오.")
                   .arg(lockerNo)
                   .arg(TextToInt64(open)));
    }
    // An absent or 0 screen sequence accepts whatever comes next. Otherwise it must match: the
    // screen showed 3, another desk took 3, the current next is 4, so the save is refused.
    if (screenSeq && *screenSeq != 0 && *screenSeq != next) {
        refuse(QStringLiteral("%1번 락카의 순번이 바뀌었습니다. (화면 %2, 현재 %3)\r"
                              "다시 조회하십시오.")
                   .arg(lockerNo)
                   .arg(*screenSeq)
                   .arg(next));
    }
    return {saleDate, lockerNo, next};
}

// The payer visit of `self`: the visit itself when the payer locker is empty or its own; else
// an unpaid visit of that date (the locker's open one when the screen sends no sequence).
// `formerKeys` are the keys the visit had before a locker change (as stored, as the screen
// loaded it): naming one of them means the visit itself.
VisitKey resolvePayer(db::Database &db, const VisitKey &self, const QString &payerNo,
                      std::optional<qint64> payerSeq, const QList<VisitKey> &formerKeys = {})
{
    // With no payer locker given, the visit pays for itself.
    if (payerNo.isEmpty())
        return self;
    const qint64 seq = payerSeq.value_or(0);
    // A sequence of 0 matches any sequence of the named locker.
    if (payerNo == self.lockerNo && (seq == 0 || seq == self.lockerSeq))
        return self;
    // After a locker change from 101-1 to 205-1, a row still naming 101 (sequence 0 or 1) keeps
    // the visit paying for itself instead of pointing at its old key.
    for (const VisitKey &former : formerKeys) {
        if (payerNo == former.lockerNo && (seq == 0 || seq == former.lockerSeq))
            return self;
    }
    VisitKey payer{self.saleDate, payerNo, seq};
    // With no sequence, the payer is the locker's latest unpaid visit. If it has none, the payer
    // is refused.
    if (seq == 0) {
        const std::optional<qint64> open = openSeqOf(db, self.saleDate, payerNo);
        if (!open) {
            refuse(QStringLiteral("입력하신 지불락카번호는 정산이 완료되었거나 존재하지 않는 "
                                  "락카번호입니다. (%1)")
                       .arg(payerNo));
        }
        payer.lockerSeq = *open;
    }
    // Read with the dialect's lock clause, so the payer's row is held while this visit is made to
    // point at it.
    const std::optional<StoredVisit> v = lockVisit(db, payer);
    if (!v) {
        refuse(QStringLiteral("지불락카 %1의 내장객이 없습니다. 다시 조회하십시오.")
                   .arg(visitName(payer)));
    }
    // This matters mostly for an explicit sequence, since openSeqOf already skips paid visits.
    if (v->payYn == QLatin1String("Y")) {
        refuse(QStringLiteral("지불락카 %1은(는) 정산이 완료된 내장객입니다.")
                   .arg(visitName(payer)));
    }
    return payer;
}

// --- PR_HAI010_01

struct VisitParams
{
    // Parameter handles declared once at registration and copied into the procedure's lambda.
    db::InParam saleDate, comeCourse, comeTime, rsvNo, vipYn, rsvGubun, comeName, memberNo,
        eventNo, lockerNo, jibulLockerNo, chargeGubun, rateGubun, roundGubun, domeGubun,
        sexGubun, checkinTime, checkoutTime, payYn, comeSeq, lockerSeq, jibulLockerSeq,
        guestType, businessGubun, detailGubun, oldLockerNo, oldLockerSeq, empNo, ip, editStatus;
};

// The row as the screen sends it, checked.
struct VisitRow
{
    // The screen row after the checks: codes are trimmed, while names and texts are kept as typed.
    // Each optional number is empty when the screen sent an empty value.
    QString saleDate, comeCourse, comeTime, rsvNo, vipYn, rsvGubun, comeName, memberNo, eventNo,
        lockerNo, jibulNo, chargeGubun, rateGubun, roundGubun, domeGubun, sexGubun,
        checkinTime, checkoutTime, guestType, businessGubun, detailGubun, oldLockerNo;
    std::optional<qint64> comeSeq, lockerSeq, jibulSeq, oldLockerSeq;
};

// With keyOnly (a delete), only the fields findVisit needs are read. A delete is then never
// refused over an invalid value in a field it ignores.
VisitRow readRow(const db::ProcCall &call, const VisitParams &p, bool keyOnly)
{
    VisitRow r;
    r.saleDate = dateOf(call, p.saleDate, QStringLiteral("영업일자"));
    r.comeCourse = requiredText(call, p.comeCourse, QStringLiteral("코스"), 10);
    r.comeTime = timeOf(call, p.comeTime, QStringLiteral("티업시간"), false);
    r.lockerNo = lockerOf(call, p.lockerNo, QStringLiteral("락카번호"), true);
    r.lockerSeq = numberOf(call, p.lockerSeq, QStringLiteral("락카순번"), 9999);
    r.oldLockerNo = lockerOf(call, p.oldLockerNo, QStringLiteral("구락카번호"), false);
    r.oldLockerSeq = numberOf(call, p.oldLockerSeq, QStringLiteral("구락카순번"), 9999);
    r.comeSeq = numberOf(call, p.comeSeq, QStringLiteral("내장순번"), 999);
    if (keyOnly)
        return r;
    r.rsvNo = textOf(call, p.rsvNo, QStringLiteral("예약번호"), 20);
    r.vipYn = textOf(call, p.vipYn, QStringLiteral("VIP여부"), 10);
    r.rsvGubun = textOf(call, p.rsvGubun, QStringLiteral("예약구분"), 10);
    // Trim is false, so the name is stored with its spaces. changesOnlyPosition compares it
    // untrimmed for the same reason.
    r.comeName = requiredText(call, p.comeName, QStringLiteral("내장객명"), 30, false);
    r.memberNo = textOf(call, p.memberNo, QStringLiteral("회원번호"), 10);
    r.eventNo = textOf(call, p.eventNo, QStringLiteral("연회번호"), 20);
    r.jibulNo = lockerOf(call, p.jibulLockerNo, QStringLiteral("지불락카번호"), false);
    r.jibulSeq = numberOf(call, p.jibulLockerSeq, QStringLiteral("지불락카순번"), 9999);
    r.chargeGubun = textOf(call, p.chargeGubun, QStringLiteral("요금구분"), 10);
    // The charge code is required even though textOf allows empty. The name in the message tells
    // the desk which row lacks it.
    if (r.chargeGubun.isEmpty())
        refuse(QStringLiteral("골프요금 정보가 없습니다. (%1)").arg(r.comeName));
    r.rateGubun = textOf(call, p.rateGubun, QStringLiteral("할인구분"), 10);
    r.roundGubun = textOf(call, p.roundGubun, QStringLiteral("라운드구분"), 10);
    r.domeGubun = textOf(call, p.domeGubun, QStringLiteral("내외구분"), 10);
    r.sexGubun = textOf(call, p.sexGubun, QStringLiteral("성별"), 10);
    // Both times may be empty. The insert and update paths decide what an empty check-in becomes.
    r.checkinTime = timeOf(call, p.checkinTime, QStringLiteral("CHECK IN"), true);
    r.checkoutTime = timeOf(call, p.checkoutTime, QStringLiteral("CHECK OUT"), true);
    r.guestType = textOf(call, p.guestType, QStringLiteral("우대구분"), 10);
    r.businessGubun = textOf(call, p.businessGubun, QStringLiteral("영업구분"), 10);
    r.detailGubun = textOf(call, p.detailGubun, QStringLiteral("세부구분"), 10);
    textOf(call, p.payYn, QStringLiteral("정산여부"), 10);   // checked, never stored
    return r;
}

// Shared by the insert and the update. The payer columns take the resolved payer, never the
// screen's raw values. The caller chooses the check-in time, and a missing come sequence binds an
// empty text.
void bindFields(db::Query &q, const VisitRow &r, const VisitKey &payer, const QString &checkin,
                const db::ProcCall &call)
{
    q.bind(QStringLiteral("COME_COURSE"), r.comeCourse)
        .bind(QStringLiteral("COME_TIME"), r.comeTime)
        .bind(QStringLiteral("COME_SEQ"), r.comeSeq ? QString::number(*r.comeSeq) : QString())
        .bind(QStringLiteral("COME_NAME"), r.comeName)
        .bind(QStringLiteral("MEMBER_NO"), r.memberNo)
        .bind(QStringLiteral("JIBUL_LOCKER_NO"), payer.lockerNo)
        .bind(QStringLiteral("JIBUL_LOCKER_SEQ"), payer.lockerSeq)
        .bind(QStringLiteral("CHARGE_GUBUN"), r.chargeGubun)
        .bind(QStringLiteral("RATE_GUBUN"), r.rateGubun)
        .bind(QStringLiteral("ROUND_GUBUN"), r.roundGubun)
        .bind(QStringLiteral("DOME_GUBUN"), r.domeGubun)
        .bind(QStringLiteral("SEX_GUBUN"), r.sexGubun)
        .bind(QStringLiteral("CHECKIN_TIME"), checkin)
        .bind(QStringLiteral("CHECKOUT_TIME"), r.checkoutTime)
        .bind(QStringLiteral("GUEST_TYPE"), r.guestType)
        .bind(QStringLiteral("BUSINESS_GUBUN"), r.businessGubun)
        .bind(QStringLiteral("DETAIL_GUBUN"), r.detailGubun)
        .bind(QStringLiteral("EVENT_NO"), r.eventNo)
        .bind(QStringLiteral("RSV_NO"), r.rsvNo)
        .bind(QStringLiteral("VIP_YN"), r.vipYn)
        .bind(QStringLiteral("RSV_GUBUN"), r.rsvGubun)
        .bind(QStringLiteral("U_EMP_NO"), call.empNo())
        .bind(QStringLiteral("U_IP"), call.ip());
}

QString nowHhmm(db::Database &db)
{
    // Takes characters 8 to 11 of the database's current-time text as hhmm.
    return db.scalar(QStringLiteral("SELECT %1").arg(db.dialect().nowText())).mid(8, 4);
}

void insertVisit(db::ProcCall &call, const VisitRow &r)
{
    db::Database &db = call.db();
    // The lock order is the day row, then the locker (inside claimLocker), then the payer visit.
    // This keeps the order given for concurrent desks.
    requireOpenDay(db, r.saleDate);
    const VisitKey key = claimLocker(db, r.saleDate, r.lockerNo, r.lockerSeq);
    // The payer is resolved against the newly claimed key, so naming the visit's own locker makes
    // it its own payer.
    const VisitKey payer = resolvePayer(db, key, r.jibulNo, r.jibulSeq);
    db::Query q(db);
    q.setSql(QStringLiteral(
                 "INSERT INTO HA010MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, COME_COURSE, COME_TIME, "
                 "COME_SEQ, COME_NAME, MEMBER_NO, JIBUL_LOCKER_NO, JIBUL_LOCKER_SEQ, "
                 "CHARGE_GUBUN, RATE_GUBUN, ROUND_GUBUN, DOME_GUBUN, SEX_GUBUN, CHECKIN_TIME, "
                 "CHECKOUT_TIME, PAY_YN, GUEST_TYPE, BUSINESS_GUBUN, DETAIL_GUBUN, EVENT_NO, "
                 "RSV_NO, VIP_YN, RSV_GUBUN, U_EMP_NO, U_IP, U_DATE) VALUES (:SALE_DATE, "
                 ":LOCKER_NO, :LOCKER_SEQ, :COME_COURSE, :COME_TIME, :COME_SEQ, :COME_NAME, "
                 ":MEMBER_NO, :JIBUL_LOCKER_NO, :JIBUL_LOCKER_SEQ, :CHARGE_GUBUN, :RATE_GUBUN, "
                 ":ROUND_GUBUN, :DOME_GUBUN, :SEX_GUBUN, :CHECKIN_TIME, :CHECKOUT_TIME, 'N', "
                 ":GUEST_TYPE, :BUSINESS_GUBUN, :DETAIL_GUBUN, :EVENT_NO, :RSV_NO, :VIP_YN, "
                 ":RSV_GUBUN, :U_EMP_NO, :U_IP, %1)")
                 .arg(db.dialect().nowText()));
    q.bind(QStringLiteral("SALE_DATE"), key.saleDate)
        .bind(QStringLiteral("LOCKER_NO"), key.lockerNo)
        .bind(QStringLiteral("LOCKER_SEQ"), key.lockerSeq);
    // An empty check-in time on a new visit becomes the server's current time.
    bindFields(q, r, payer,
               r.checkinTime.isEmpty() ? nowHhmm(db) : r.checkinTime, call);
    q.exec();
    // Runs after the insert, so the posting finds the visit row under its final key.
    postVisitGreenFee(db, key, PostAudit{call.empNo(), call.ip()});
}

// The stored visit a changed or deleted row names: by the key it was loaded with, or by its
// new key when an earlier call of the same save already moved it. It must be of the team.
VisitKey loadedKey(const VisitRow &r)
{
    // An empty old locker means the screen loaded the visit under the key it sends now. A missing
    // sequence becomes 0, which lockVisit treats as no visit.
    if (r.oldLockerNo.isEmpty())
        return {r.saleDate, r.lockerNo, r.lockerSeq.value_or(0)};
    return {r.saleDate, r.oldLockerNo, r.oldLockerSeq.value_or(0)};
}

StoredVisit findVisit(db::Database &db, const VisitRow &r)
{
    const VisitKey loaded = loadedKey(r);
    std::optional<StoredVisit> v = lockVisit(db, loaded);
    if (!v) {
        // The second lookup covers a visit that an earlier call of the same save already moved to
        // its new key. It is tried only when that key differs from the loaded one.
        const VisitKey moved{r.saleDate, r.lockerNo, r.lockerSeq.value_or(0)};
        if (moved.lockerNo != loaded.lockerNo || moved.lockerSeq != loaded.lockerSeq)
            v = lockVisit(db, moved);
    }
    if (!v) {
        refuse(QStringLiteral("내장객 정보가 없습니다. 다시 조회하십시오. (%1)")
                   .arg(visitName(loaded)));
    }
    // Guards against the key now belonging to a visit of another tee time, for example after
    // another desk reused the locker.
    if (v->comeCourse != r.comeCourse || v->comeTime != r.comeTime) {
        refuse(QStringLiteral("%1은(는) 다른 팀(%2 %3)의 내장객입니다. 다시 조회하십시오.")
                   .arg(visitName(v->key), v->comeCourse, v->comeTime));
    }
    return *v;
}

// True when the row asks for nothing but what a settled visit may still take (its position in
// the list after a row above it was removed).
bool changesOnlyPosition(const StoredVisit &v, const VisitRow &r)
{
    // The payer counts as unchanged when the row sends none, or sends the same payer locker with
    // no sequence or the same sequence. Course, times, come sequence and reservation fields are
    // not compared.
    const bool payerSame = r.jibulNo.isEmpty()
                           || (r.jibulNo == v.jibulNo
                               && (r.jibulSeq.value_or(0) == 0
                                   || *r.jibulSeq == v.jibulSeq));
    return r.lockerNo == v.key.lockerNo && payerSame && r.comeName == v.comeName
           && r.memberNo == v.memberNo.trimmed() && r.chargeGubun == v.chargeGubun.trimmed()
           && r.rateGubun == v.rateGubun.trimmed() && r.roundGubun == v.roundGubun.trimmed()
           && r.domeGubun == v.domeGubun.trimmed() && r.sexGubun == v.sexGubun.trimmed()
           && r.guestType == v.guestType.trimmed()
           && r.businessGubun == v.businessGubun.trimmed()
           && r.detailGubun == v.detailGubun.trimmed();
}

// Moves everything of a visit from one key to another: its charge lines, the post-pay bills it
// pays, the payer keys of other visits, its fee-change history, and the visit itself.
void rekeyVisit(db::Database &db, const VisitKey &from, const VisitKey &to)
{
    // Order matters. Charge lines, bills, payer references and fee history move first, and the
    // visit row moves last. The payer update also catches the visit itself when it pays for
    // itself: with 101-1 paying for itself and for 102-1, a move to 205-1 leaves both with payer
    // 205-1.
    QHash<QString, QString> p = keyParams(from);
    p.insert(QStringLiteral("NEW_LOCKER_NO"), to.lockerNo);
    p.insert(QStringLiteral("NEW_LOCKER_SEQ"), QString::number(to.lockerSeq));
    db.exec(QStringLiteral("UPDATE HA020MS SET LOCKER_NO = :NEW_LOCKER_NO, "
                           "LOCKER_SEQ = :NEW_LOCKER_SEQ WHERE SALE_DATE = :SALE_DATE "
                           "AND LOCKER_NO = :LOCKER_NO AND LOCKER_SEQ = :LOCKER_SEQ"),
            p);
    db.exec(QStringLiteral("UPDATE HA030MS SET DECI_LOCKER_NO = :NEW_LOCKER_NO, "
                           "DECI_LOCKER_SEQ = :NEW_LOCKER_SEQ WHERE SALE_DATE = :SALE_DATE "
                           "AND DECI_LOCKER_NO = :LOCKER_NO AND DECI_LOCKER_SEQ = :LOCKER_SEQ"),
            p);
    db.exec(QStringLiteral("UPDATE HA010MS SET JIBUL_LOCKER_NO = :NEW_LOCKER_NO, "
                           "JIBUL_LOCKER_SEQ = :NEW_LOCKER_SEQ WHERE SALE_DATE = :SALE_DATE "
                           "AND JIBUL_LOCKER_NO = :LOCKER_NO AND JIBUL_LOCKER_SEQ = :LOCKER_SEQ"),
            p);
    db.exec(QStringLiteral("UPDATE HA015HS SET LOCKER_NO = :NEW_LOCKER_NO, "
                           "LOCKER_SEQ = :NEW_LOCKER_SEQ WHERE SALE_DATE = :SALE_DATE "
                           "AND LOCKER_NO = :LOCKER_NO AND LOCKER_SEQ = :LOCKER_SEQ"),
            p);
    db.exec(QStringLiteral("UPDATE HA010MS SET LOCKER_NO = :NEW_LOCKER_NO, "
                           "LOCKER_SEQ = :NEW_LOCKER_SEQ WHERE SALE_DATE = :SALE_DATE "
                           "AND LOCKER_NO = :LOCKER_NO AND LOCKER_SEQ = :LOCKER_SEQ"),
            p);
}

bool hasGreenFee(db::Database &db, const VisitKey &key)
{
    // True when at least one charge line of the green-fee menu exists for the key.
    QHash<QString, QString> p = keyParams(key);
    p.insert(QStringLiteral("MENU_GUBUN"), kMenuGreenFee);
    return countOf(db, QStringLiteral("SELECT COUNT(*) FROM HA020MS WHERE SALE_DATE = :SALE_DATE "
                                      "AND LOCKER_NO = :LOCKER_NO AND LOCKER_SEQ = :LOCKER_SEQ "
                                      "AND MENU_GUBUN = :MENU_GUBUN"),
                   p)
           > 0;
}

void updateVisit(db::ProcCall &call, const VisitRow &r)
{
    db::Database &db = call.db();
    // Day row first, then the visit row (locked in findVisit), then any new locker or payer, then
    // the writes.
    requireOpenDay(db, r.saleDate);
    const StoredVisit v = findVisit(db, r);
    const QString locked = lockedReason(db, v);
    if (!locked.isEmpty()) {
        if (!changesOnlyPosition(v, r)) {
            refuse(QStringLiteral("%1: %2. 내장객 정보를 수정할 수 없습니다.")
                       .arg(visitName(v.key), locked));
        }
        // Only the position in the list is written. The audit columns and every other field keep
        // their stored values.
        db::Query q(db);
        q.setSql(QStringLiteral("UPDATE HA010MS SET COME_SEQ = :COME_SEQ WHERE "
                                "SALE_DATE = :SALE_DATE AND LOCKER_NO = :LOCKER_NO "
                                "AND LOCKER_SEQ = :LOCKER_SEQ"));
        q.bind(QStringLiteral("COME_SEQ"), r.comeSeq ? QString::number(*r.comeSeq) : QString())
            .bind(QStringLiteral("SALE_DATE"), v.key.saleDate)
            .bind(QStringLiteral("LOCKER_NO"), v.key.lockerNo)
            .bind(QStringLiteral("LOCKER_SEQ"), v.key.lockerSeq);
        q.exec();
        return;
    }

    VisitKey key = v.key;
    // A new locker number claims that locker's next sequence. Keeping the same number keeps the
    // stored sequence, whatever sequence the screen sends.
    if (r.lockerNo != v.key.lockerNo)
        key = claimLocker(db, r.saleDate, r.lockerNo, r.lockerSeq);
    // A payer that changed its locker earlier in the same save took its payees along; a row
    // that still names the payer's former key keeps the payer it has now.
    QString payerNo = r.jibulNo;
    std::optional<qint64> payerSeq = r.jibulSeq;
    // True when the visit pays through another visit rather than through itself.
    const bool paysElsewhere = !v.jibulNo.isEmpty()
                               && !(v.jibulNo == v.key.lockerNo && v.jibulSeq == v.key.lockerSeq);
    // Example: 102-1 is paid by 101-1, and 101-1 moved to 205-1 earlier in this save, which
    // already set 102-1's payer to 205-1. The row for 102 still sends 101/1, no visit 101-1 exists
    // any more, so the stored payer 205-1 is kept.
    if (paysElsewhere && !payerNo.isEmpty() && payerSeq.value_or(0) > 0
        && payerNo != v.jibulNo && payerNo != r.lockerNo && payerNo != v.key.lockerNo
        && !lockVisit(db, {r.saleDate, payerNo, *payerSeq})) {
        payerNo = v.jibulNo;
        payerSeq = v.jibulSeq;
    }
    // Both the stored key and the key the screen loaded count as the visit itself.
    const VisitKey payer = resolvePayer(db, key, payerNo, payerSeq, {v.key, loadedKey(r)});
    // The rekey comes after every check, so a refused payer moves nothing. It also comes before
    // the update, which targets the new key.
    if (!(key.lockerNo == v.key.lockerNo && key.lockerSeq == v.key.lockerSeq))
        rekeyVisit(db, v.key, key);

    db::Query q(db);
    q.setSql(QStringLiteral(
                 "UPDATE HA010MS SET COME_COURSE = :COME_COURSE, COME_TIME = :COME_TIME, "
                 "COME_SEQ = :COME_SEQ, COME_NAME = :COME_NAME, MEMBER_NO = :MEMBER_NO, "
                 "JIBUL_LOCKER_NO = :JIBUL_LOCKER_NO, JIBUL_LOCKER_SEQ = :JIBUL_LOCKER_SEQ, "
                 "CHARGE_GUBUN = :CHARGE_GUBUN, RATE_GUBUN = :RATE_GUBUN, "
                 "ROUND_GUBUN = :ROUND_GUBUN, DOME_GUBUN = :DOME_GUBUN, SEX_GUBUN = :SEX_GUBUN, "
                 "CHECKIN_TIME = :CHECKIN_TIME, CHECKOUT_TIME = :CHECKOUT_TIME, "
                 "GUEST_TYPE = :GUEST_TYPE, BUSINESS_GUBUN = :BUSINESS_GUBUN, "
                 "DETAIL_GUBUN = :DETAIL_GUBUN, EVENT_NO = :EVENT_NO, RSV_NO = :RSV_NO, "
                 "VIP_YN = :VIP_YN, RSV_GUBUN = :RSV_GUBUN, U_EMP_NO = :U_EMP_NO, "
                 "U_IP = :U_IP, U_DATE = %1 WHERE SALE_DATE = :SALE_DATE "
                 "AND LOCKER_NO = :LOCKER_NO AND LOCKER_SEQ = :LOCKER_SEQ")
                 .arg(db.dialect().nowText()));
    q.bind(QStringLiteral("SALE_DATE"), key.saleDate)
        .bind(QStringLiteral("LOCKER_NO"), key.lockerNo)
        .bind(QStringLiteral("LOCKER_SEQ"), key.lockerSeq);
    // An empty check-in time keeps the stored one rather than stamping the current time.
    bindFields(q, r, payer, r.checkinTime.isEmpty() ? v.checkinTime : r.checkinTime, call);
    q.exec();

    // A change of only the gender, domestic/foreign, guest type or business code does not repost.
    // A visit without any green-fee line is always posted.
    const bool feeCodesChanged = r.memberNo != v.memberNo.trimmed()
                                 || r.chargeGubun != v.chargeGubun.trimmed()
                                 || r.rateGubun != v.rateGubun.trimmed()
                                 || r.roundGubun != v.roundGubun.trimmed();
    if (feeCodesChanged || !hasGreenFee(db, key))
        postVisitGreenFee(db, key, PostAudit{call.empNo(), call.ip()});
}

void deleteVisit(db::ProcCall &call, const VisitRow &r)
{
    db::Database &db = call.db();
    requireOpenDay(db, r.saleDate);
    const StoredVisit v = findVisit(db, r);
    const QString locked = lockedReason(db, v);
    // The same lock rules as the update apply, but with no exception for a change of position.
    if (!locked.isEmpty())
        refuse(QStringLiteral("%1: %2. 삭제할 수 없습니다.").arg(visitName(v.key), locked));
    QHash<QString, QString> p = keyParams(v.key);
    // Other visits paying through this one: a settled one keeps the deletion from happening,
    // an open one pays for itself again.
    const qint64 settledPayees = countOf(
        db, QStringLiteral("SELECT COUNT(*) FROM HA010MS WHERE SALE_DATE = :SALE_DATE "
                           "AND JIBUL_LOCKER_NO = :LOCKER_NO AND JIBUL_LOCKER_SEQ = :LOCKER_SEQ "
                           "AND NOT (LOCKER_NO = :LOCKER_NO AND LOCKER_SEQ = :LOCKER_SEQ) "
                           "AND PAY_YN = 'Y'"),
        p);
    if (settledPayees > 0) {
        refuse(QStringLiteral("%1은(는) 정산이 끝난 내장객의 지불락카입니다. 삭제할 수 없습니다.")
                   .arg(visitName(v.key)));
    }
    // Open payees become their own payers again. The visit's own row is changed too, but it is
    // deleted below.
    db.exec(QStringLiteral("UPDATE HA010MS SET JIBUL_LOCKER_NO = LOCKER_NO, "
                           "JIBUL_LOCKER_SEQ = LOCKER_SEQ WHERE SALE_DATE = :SALE_DATE "
                           "AND JIBUL_LOCKER_NO = :LOCKER_NO AND JIBUL_LOCKER_SEQ = :LOCKER_SEQ"),
            p);
    // Charge lines go before the visit so that none are left under a key that no longer exists.
    db.exec(QStringLiteral("DELETE FROM HA020MS WHERE SALE_DATE = :SALE_DATE "
                           "AND LOCKER_NO = :LOCKER_NO AND LOCKER_SEQ = :LOCKER_SEQ"),
            p);
    // Post-pay bills the visit had been chosen to pay are parked under the temporary locker with
    // no deciding visit, and stamped with this desk's user and IP.
    QHash<QString, QString> bills = p;
    bills.insert(QStringLiteral("TEMP_LOCKER_NO"), kTempLocker);
    bills.insert(QStringLiteral("U_EMP_NO"), call.empNo());
    bills.insert(QStringLiteral("U_IP"), call.ip());
    db.exec(QStringLiteral("UPDATE HA030MS SET TEMP_LOCKER_NO = :TEMP_LOCKER_NO, "
                           "TEMP_LOCKER_SEQ = NULL, DECI_LOCKER_NO = NULL, "
                           "DECI_LOCKER_SEQ = NULL, U_EMP_NO = :U_EMP_NO, U_IP = :U_IP, "
                           "U_DATE = %1 WHERE SALE_DATE = :SALE_DATE "
                           "AND DECI_LOCKER_NO = :LOCKER_NO AND DECI_LOCKER_SEQ = :LOCKER_SEQ")
                .arg(db.dialect().nowText()),
            bills);
    db.exec(QStringLiteral("DELETE FROM HA010MS WHERE SALE_DATE = :SALE_DATE "
                           "AND LOCKER_NO = :LOCKER_NO AND LOCKER_SEQ = :LOCKER_SEQ"),
            p);
}

void registerSaveVisit(db::ProcRegistry &registry)
{
    // One call per changed player row of the check-in screen, inside the screen's save
    // transaction; a refusal is a database error, so the whole save rolls back.
    db::ProcDecl d(QStringLiteral("PR_HAI010_01"), db::ProcKind::Write);
    VisitParams p;
    p.saleDate = d.in("ASALE_DATE");
    p.comeCourse = d.in("ACOME_COURSE");
    p.comeTime = d.in("ACOME_TIME");
    p.rsvNo = d.in("ARSV_NO");
    p.vipYn = d.in("AVIP_YN");
    p.rsvGubun = d.in("ARSV_GUBUN");
    p.comeName = d.in("ACOME_NAME");
    p.memberNo = d.in("AMEMBER_NO");
    p.eventNo = d.in("AEVENT_NO");
    p.lockerNo = d.in("ALOCKER_NO");
    p.jibulLockerNo = d.in("AJIBUL_LOCKER_NO");
    p.chargeGubun = d.in("ACHARGE_GUBUN");
    p.rateGubun = d.in("ARATE_GUBUN");
    p.roundGubun = d.in("AROUND_GUBUN");
    p.domeGubun = d.in("ADOME_GUBUN");
    p.sexGubun = d.in("ASEX_GUBUN");
    p.checkinTime = d.in("ACHECKIN_TIME");
    p.checkoutTime = d.in("ACHECKOUT_TIME");
    p.payYn = d.in("APAY_YN");   // the cashier's: never taken from the screen
    p.comeSeq = d.in("ACOME_SEQ");
    p.lockerSeq = d.in("ALOCKER_SEQ");
    p.jibulLockerSeq = d.in("AJIBUL_LOCKER_SEQ");
    p.guestType = d.in("AGUEST_TYPE");
    p.businessGubun = d.in("ABUSINESS_GUBUN");
    p.detailGubun = d.in("ADETAIL_GUBUN");
    p.oldLockerNo = d.in("AOLD_LOCKER_NO");
    p.oldLockerSeq = d.in("AOLD_LOCKER_SEQ");
    p.empNo = d.in("AU_EMP_NO");
    p.ip = d.in("AU_IP");
    p.editStatus = d.in("AEDITSTATUS");
    registry.add(d, [=](db::ProcCall &call) {
        try {
            // Employee number and IP are only checked here. The stored audit values come from
            // call.empNo() and call.ip().
            textOf(call, p.empNo, QStringLiteral("사번"), 20);
            textOf(call, p.ip, QStringLiteral("IP"), 64);
            const QString status = call.text(p.editStatus).trimmed();
            if (status == kInsert)
                insertVisit(call, readRow(call, p, false));
            else if (status == kUpdate)
                updateVisit(call, readRow(call, p, false));
            else if (status == kDelete)
                deleteVisit(call, readRow(call, p, true));
            else
                refuse(QStringLiteral("처리구분이 올바르지 않습니다: %1").arg(status));
        } catch (const Refusal &r) {
            throw db::DbError(r.text);
        }
    });
}

// --- PR_CAI020_01

QString nextRsvNo(db::Database &db, const QString &comeDate)
{
    // Reservation numbers are the visit date followed by 4 digits, and the four underscores match
    // exactly that shape. A highest number ending in "0007" gives a floor of 7.
    const QString highest = db.scalar(
        QStringLiteral("SELECT MAX(RSV_NO) FROM CA020MS WHERE RSV_NO LIKE :PATTERN"),
        {{QStringLiteral("PATTERN"), comeDate + QStringLiteral("____")}});
    const QString tail = highest.mid(8);
    // A tail that is not all digits, or an empty result, starts the floor at 0.
    const qint64 floor = allDigits(tail) ? TextToInt64(tail) : 0;
    for (;;) {
        // The counter key is per date. The highest stored tail is passed as the floor.
        const qint64 n = drawNumber(db, QStringLiteral("CA020MS.RSV_NO|") + comeDate, floor);
        const QString no = comeDate + QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
        // A drawn number that already exists is skipped and another is drawn, until an unused one
        // is found.
        if (countOf(db, QStringLiteral("SELECT COUNT(*) FROM CA020MS WHERE RSV_NO = :RSV_NO"),
                    {{QStringLiteral("RSV_NO"), no}})
            == 0) {
            return no;
        }
    }
}

void registerWalkIn(db::ProcRegistry &registry)
{
    // The walk-in reservation of a tee time that has none, made in the check-in save's
    // transaction. The tee-sheet row is locked first, so that of two desks saving the same
    // tee time the second one finds the first one's reservation and is told so.
    db::ProcDecl d(QStringLiteral("PR_CAI020_01"), db::ProcKind::Write);
    const db::OutParam rsvNoOut = d.out("ARSV_NO");
    const db::InParam statusCode = d.in("ASTATUS_CODE");
    const db::InParam acceptNo = d.in("AACCEPT_NO");
    const db::InParam memberNo = d.in("AMEMBER_NO");
    const db::InParam guestType = d.in("AGUEST_TYPE");
    const db::InParam chargeGubun = d.in("ACHARGE_GUBUN");
    const db::InParam rateGubun = d.in("ARATE_GUBUN");
    const db::InParam comeDate = d.in("ACOME_DATE");
    const db::InParam comeTime = d.in("ACOME_TIME");
    const db::InParam courseCode = d.in("ACOURSE_CODE");
    const db::InParam guestName = d.in("AGUEST_NAME");
    const db::InParam guestIdNo = d.in("AGUEST_ID_NO");
    const db::InParam guestTelNo = d.in("AGUEST_TEL_NO");
    const db::InParam vipYn = d.in("AVIP_YN");
    const db::InParam mobileNo = d.in("AMOBILE_NO");
    const db::InParam personCnt = d.in("APERSON_CNT");
    const db::InParam acceptName = d.in("AACCEPT_NAME");
    const db::InParam acceptTelNo = d.in("AACCEPT_TEL_NO");
    const db::InParam rsvGubun = d.in("ARSV_GUBUN");
    const db::InParam rsvWay = d.in("ARSV_WAY");
    const db::InParam autoCancelYn = d.in("AAUTO_CANCEL_YN");
    const db::InParam remarks = d.in("AREMARKS");
    const db::InParam empNo = d.in("AU_EMP_NO");
    const db::InParam ip = d.in("AU_IP");
    const db::InParam editStatus = d.in("AEDITSTATUS");
    const db::OutParam msgCode = d.out("AMSGCODE");
    const db::OutParam msg = d.out("AMSG");
    registry.add(d, [=](db::ProcCall &call) {
        db::Database &db = call.db();
        try {
            const QString status = call.text(editStatus).trimmed();
            // Only a new reservation is accepted. The status check comes before every other
            // parameter check.
            if (status != kInsert)
                refuse(QStringLiteral("W/I 예약은 신규(2)로만 등록합니다. (처리구분 %1)").arg(status));
            textOf(call, empNo, QStringLiteral("사번"), 20);
            textOf(call, ip, QStringLiteral("IP"), 64);
            const QString date = dateOf(call, comeDate, QStringLiteral("내장일자"));
            const QString time = timeOf(call, comeTime, QStringLiteral("티업시간"), false);
            const QString course = requiredText(call, courseCode, QStringLiteral("코스"), 10);
            QString state = textOf(call, statusCode, QStringLiteral("예약상태"), 10);
            if (state.isEmpty())
                state = kWalkInStatus;
            QString kind = textOf(call, rsvGubun, QStringLiteral("예약구분"), 10);
            if (kind.isEmpty())
                kind = kWalkInKind;
            const QString name = requiredText(call, guestName, QStringLiteral("내장객명"), 30,
                                              false);
            const QString member = textOf(call, memberNo, QStringLiteral("회원번호"), 10);
            const QString accept = textOf(call, acceptNo, QStringLiteral("신청번호"), 20);
            const QString guest = textOf(call, guestType, QStringLiteral("우대구분"), 10);
            const QString charge = textOf(call, chargeGubun, QStringLiteral("요금구분"), 10);
            const QString rate = textOf(call, rateGubun, QStringLiteral("할인구분"), 10);
            const QString idNo = textOf(call, guestIdNo, QStringLiteral("주민번호"), 20);
            const QString tel = textOf(call, guestTelNo, QStringLiteral("전화번호"), 20);
            const QString vip = textOf(call, vipYn, QStringLiteral("VIP여부"), 10);
            const QString mobile = textOf(call, mobileNo, QStringLiteral("휴대폰번호"), 20);
            // Person count from 0 to 99, or empty, which stores an empty value.
            const std::optional<qint64> persons = numberOf(call, personCnt,
                                                           QStringLiteral("예약인원"), 99);
            const QString applicant = textOf(call, acceptName, QStringLiteral("신청자명"), 30,
                                             false);
            const QString applicantTel = textOf(call, acceptTelNo,
                                                QStringLiteral("신청자연락처"), 20);
            const QString way = textOf(call, rsvWay, QStringLiteral("예약방법"), 10);
            const QString autoCancel = textOf(call, autoCancelYn,
                                              QStringLiteral("자동취소여부"), 1);
            const QString note = textOf(call, remarks, QStringLiteral("참고사항"), 200, false);

            // The status must be one that code group C0103 marks with ITEM7 "Y". Later in this
            // call, ITEM7 is also the mark of a live reservation.
            const qint64 liveState = countOf(
                db, QStringLiteral("SELECT COUNT(*) FROM ZX010MS WHERE HEAD = 'C0103' "
                                   "AND DETAIL = :DETAIL AND ITEM7 = 'Y'"),
                {{QStringLiteral("DETAIL"), state}});
            if (liveState == 0)
                refuse(QStringLiteral("예약상태 %1은(는) 예약으로 등록할 수 없는 상태입니다.")
                           .arg(state));

            // The day row is taken before the tee-sheet row, keeping the lock order shared with
            // PR_HAI010_01.
            requireOpenDay(db, date);
            db::Query sheet(db);
            sheet.setSql(QStringLiteral("SELECT STATUS_CODE FROM CX032MS WHERE USE_DATE = "
                                        ":USE_DATE AND COURSE_CODE = :COURSE_CODE "
                                        "AND TEE_TIME = :TEE_TIME%1")
                             .arg(db.dialect().forUpdate()));
            sheet.bind(QStringLiteral("USE_DATE"), date)
                .bind(QStringLiteral("COURSE_CODE"), course)
                .bind(QStringLiteral("TEE_TIME"), time);
            sheet.open();
            // A tee time with no CX032MS row for the date and course has not been prepared and is
            // refused.
            if (!sheet.next()) {
                refuse(QStringLiteral("%1 %2 %3: 예약준비 작업이 되어있지 않은 티업시간입니다.")
                           .arg(FormatYmd(date), course, time));
            }
            const QString sheetState = sheet.value(0).trimmed();
            sheet.close();
            // The tee sheet's current status must be one that C0103 marks with ITEM4 "Y".
            const qint64 usable = countOf(
                db, QStringLiteral("SELECT COUNT(*) FROM ZX010MS WHERE HEAD = 'C0103' "
                                   "AND DETAIL = :DETAIL AND ITEM4 = 'Y'"),
                {{QStringLiteral("DETAIL"), sheetState}});
            if (usable == 0) {
                refuse(QStringLiteral("%1 %2 %3: 사용할 수 없는 티업시간입니다. (상태 %4)")
                           .arg(FormatYmd(date), course, time, sheetState));
            }

            db::Query live(db);
            // Any live reservation at the same date, course and time blocks the walk-in. The
            // lowest reservation number is the one reported.
            live.setSql(QStringLiteral(
                "SELECT RSV_NO, GUEST_NAME FROM CA020MS WHERE COME_DATE = :COME_DATE "
                "AND COURSE_CODE = :COURSE_CODE AND COME_TIME = :COME_TIME AND STATUS_CODE IN "
                "(SELECT DETAIL FROM ZX010MS WHERE HEAD = 'C0103' AND ITEM7 = 'Y') "
                "ORDER BY RSV_NO"));
            live.bind(QStringLiteral("COME_DATE"), date)
                .bind(QStringLiteral("COURSE_CODE"), course)
                .bind(QStringLiteral("COME_TIME"), time);
            live.open();
            if (live.next()) {
                const QString other = live.value(0);
                const QString otherName = live.value(1);
                live.close();
                refuse(QStringLiteral("이미 예약(예약번호 %1, %2)이 있는 티업시간입니다.\r"
                                      "다시 조회하십시오.")
                           .arg(other, otherName));
            }
            live.close();

            // The number is drawn only after every check has passed.
            const QString no = nextRsvNo(db, date);
            db::Query q(db);
            // The I_ columns bind the same employee, IP and time as the U_ columns, so a new row's
            // creation and update stamps are equal.
            q.setSql(QStringLiteral(
                         "INSERT INTO CA020MS (RSV_NO, COME_DATE, COURSE_CODE, COME_TIME, "
                         "STATUS_CODE, GUEST_NAME, MEMBER_NO, CHARGE_GUBUN, RATE_GUBUN, VIP_YN, "
                         "GUEST_TYPE, PERSON_CNT, RSV_GUBUN, ACCEPT_NO, ACCEPT_NAME, "
                         "ACCEPT_TEL_NO, MOBILE_NO, REMARKS, GUEST_ID_NO, GUEST_TEL_NO, RSV_WAY, "
                         "AUTO_CANCEL_YN, I_EMP_NO, I_IP, I_DATE, U_EMP_NO, U_IP, U_DATE) "
                         "VALUES (:RSV_NO, :COME_DATE, :COURSE_CODE, :COME_TIME, :STATUS_CODE, "
                         ":GUEST_NAME, :MEMBER_NO, :CHARGE_GUBUN, :RATE_GUBUN, :VIP_YN, "
                         ":GUEST_TYPE, :PERSON_CNT, :RSV_GUBUN, :ACCEPT_NO, :ACCEPT_NAME, "
                         ":ACCEPT_TEL_NO, :MOBILE_NO, :REMARKS, :GUEST_ID_NO, :GUEST_TEL_NO, "
                         ":RSV_WAY, :AUTO_CANCEL_YN, :U_EMP_NO, :U_IP, %1, :U_EMP_NO, :U_IP, %1)")
                         .arg(db.dialect().nowText()));
            q.bind(QStringLiteral("RSV_NO"), no)
                .bind(QStringLiteral("COME_DATE"), date)
                .bind(QStringLiteral("COURSE_CODE"), course)
                .bind(QStringLiteral("COME_TIME"), time)
                .bind(QStringLiteral("STATUS_CODE"), state)
                .bind(QStringLiteral("GUEST_NAME"), name)
                .bind(QStringLiteral("MEMBER_NO"), member)
                .bind(QStringLiteral("CHARGE_GUBUN"), charge)
                .bind(QStringLiteral("RATE_GUBUN"), rate)
                .bind(QStringLiteral("VIP_YN"), vip)
                .bind(QStringLiteral("GUEST_TYPE"), guest)
                .bind(QStringLiteral("PERSON_CNT"),
                      persons ? QString::number(*persons) : QString())
                .bind(QStringLiteral("RSV_GUBUN"), kind)
                .bind(QStringLiteral("ACCEPT_NO"), accept)
                .bind(QStringLiteral("ACCEPT_NAME"), applicant)
                .bind(QStringLiteral("ACCEPT_TEL_NO"), applicantTel)
                .bind(QStringLiteral("MOBILE_NO"), mobile)
                .bind(QStringLiteral("REMARKS"), note)
                .bind(QStringLiteral("GUEST_ID_NO"), idNo)
                .bind(QStringLiteral("GUEST_TEL_NO"), tel)
                .bind(QStringLiteral("RSV_WAY"), way)
                .bind(QStringLiteral("AUTO_CANCEL_YN"), autoCancel)
                .bind(QStringLiteral("U_EMP_NO"), call.empNo())
                .bind(QStringLiteral("U_IP"), call.ip());
            q.exec();
            // On success the reservation number and kOk are answered, with an empty message.
            call.set(rsvNoOut, no);
            call.set(msgCode, kOk);
            call.set(msg, QString());
        } catch (const Refusal &r) {
            // A refusal answers no reservation number.
            call.set(rsvNoOut, QString());
            call.refuse(r.text);
        }
    });
}

} // namespace

void registerCheckinProcedures(db::ProcRegistry &registry)
{
    // Both procedures are registered together under their own names.
    registerSaveVisit(registry);
    registerWalkIn(registry);
}

} // namespace server
