#include "core/Procedures.h"

#include "server/FeePosting.h"
#include "server/FeeTax.h"
#include "server/Numbers.h"
#include "server/PostingRules.h"
#include "core/Money.h"
#include "core/Utils.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <numeric>
#include <optional>

// The posting of a bill: what the payment dialogs write when the cashier presses OK.
//
// The posting model
// - A bill is (SALE_DATE, PAY_NO): settlement bills in HA070MS (kind "D"), prepaid bills in
//   HA060MS (kind "P"), one line per visit. Every bill number is entered in the register HA071MS
//   by the workstation that first writes a line under it; another workstation writing under a
//   number it did not issue is refused (two cashiers who drew the same next number).
// - Tender lines (HA050MS settlement, HA040MS prepaid) belong to the bill of the visit they are
//   posted under (PAY_NO copied from its line) and never exceed it: the tenders of a bill add up
//   to at most the totals of its paid lines, so a complete save balances exactly. Each tender
//   line has one mirror in IA020MS under business place "2001", POS "01", bill key locker +
//   sequence + "D"/"P" and PAY_SEQ = the line's SEQ_NO.
// - Who says "paid": only the bill line. PR_HAI030_02 writes the line and sets the visit's
//   PAY_YN from APAY_YN. A charge is on one side: deferred 'D' (as the fee posting writes it,
//   settled here) or prepaid 'P'. PR_HAI030_01 "1" puts a charge without a side on the
//   deferred side and never means paid; its cancellations leave the charges deferred, open
//   again on the unpaid visit. A paid line never moves to another bill number.
// - Prepaid: PR_HAI020_02 "1" marks the flagged kinds of the visit's charges prepaid ('P') and
//   sets the visit's PREPAY_TIME, only when it writes the line as paid; "2" (PR_HAI020_01 or
//   PR_HAI020_02) returns every prepaid charge of the visit to the deferred side and clears the
//   time, whatever kinds are flagged now.
// - Only the cashier who holds the visit writes its bill: PR_HAI030_02 writes a line ("1") or
//   cancels one ("3") only for a visit that carries the caller's in-settlement mark (HA090MS,
//   PR_HAI030_06: same employee and workstation, taken by the fee settlement HAI030 or an old
//   row without a screen; a mark of the settlement inquiry HAS030 does not count), and cancels a
//   whole bill ("2") only when the caller holds every visit on it. The mark is checked under the
//   visit's lock, before the first write.
// - Cancellation removes together what refers to each other: a bill's lines, its tender lines
//   and their mirrors, and its visits' receipt items; the visits fall back to open. "2" takes
//   the whole bill (a bill already gone is no error: the screen calls it for every row). "3"
//   takes one visit's line with the visit's own tender lines and receipt items; when that line
//   is the target of a merge (LOCKER_NO_PLUS, comma-joined locker numbers) the lines of the
//   lockers merged into it on the same bill go too, with theirs, and their charges are no
//   longer stamped. What stays of the bill must still cover its tenders, else "3" is refused and
//   the whole bill has to be cancelled. A line merged into another one's (named by that line's
//   LOCKER_NO_PLUS) is refused on its own, naming its target: it goes only with the target.
//   PR_HAI030_03 "2"/"3" removes a visit's tender lines.
// - Locks, in this order: the day's status row (HC010MS, shared; the closing updates it), the
//   visit, the bill, the reservation of a deposit. PostgreSQL takes transaction-scoped advisory
//   locks on those keys; on SQLite the write transaction holds the file. Every refusal is found
//   before the first write of the call; a refusal throws, so the dialog's save rolls back whole.
// - Receipt items (PR_HAI030_05) are rebuilt from the visit's paid line: the green fee it pays is
//   split into the taxes of the green-fee rows (HA020MS) of every locker merged into the line, in
//   proportion (1/N and merges alike), to the won, so the items add up to the line exactly.
// - Beside the bill: PR_HAI030_07 stores the team's remarks on every visit of the team
//   (HA010MS.REMARKS), PR_HAI030_08 posts, removes or records the visit's card discount through
//   FeePosting.h, under the visit's lock on an open day.
// - Every call runs in the caller's transaction; the line numbers (SEQ_NO, PAY_SEQ, ITEM_SEQ)
//   come from the allocator (server/Numbers.h), bill numbers from its nextBillNo on the
//   dialog's side; a bill whose last line is removed gives its register row back.

namespace server {

namespace {

using Params = QHash<QString, QString>;

const QString kSave = QStringLiteral("1");
const QString kCancelBill = QStringLiteral("2");
const QString kCancelLine = QStringLiteral("3");
const QString kDeposit = QStringLiteral("440");
const QString kUpjang = QStringLiteral("2001");
const QString kPos = QStringLiteral("01");
const QString kFeeSettlement = QStringLiteral("HAI030");

[[noreturn]] void refuse(const QString &text)
{
    throw db::DbError(text);
}

struct Visit
{
    QString saleDate;
    QString lockerNo;
    qint64 lockerSeq = 0;
    QString rsvNo;
    QString seqText() const { return QString::number(lockerSeq); }
    QString text() const { return QStringLiteral("%1-%2").arg(lockerNo).arg(lockerSeq); }
    Params key() const
    {
        return {{QStringLiteral("SALE_DATE"), saleDate},
                {QStringLiteral("LOCKER_NO"), lockerNo},
                {QStringLiteral("LOCKER_SEQ"), seqText()}};
    }
};

const QString kVisitWhere =
    QStringLiteral("SALE_DATE = :SALE_DATE AND LOCKER_NO = :LOCKER_NO AND LOCKER_SEQ = :LOCKER_SEQ");

// Locks the visit (after the day) and reads its reservation. Refuses an unknown visit.
void lockVisit(db::Database &db, Visit &v)
{
    advisoryLock(db, QStringLiteral("HA010MS|%1|%2|%3").arg(v.saleDate, v.lockerNo, v.seqText()));
    db::Query q(db);
    q.setSql(QStringLiteral("SELECT RSV_NO FROM HA010MS WHERE %1%2")
                 .arg(kVisitWhere, db.dialect().forUpdate()));
    const Params key = v.key();
    for (auto it = key.begin(); it != key.end(); ++it)
        q.bind(it.key(), it.value());
    q.open();
    if (!q.next())
        refuse(QStringLiteral("내장객 정보가 없습니다. (%1 %2)").arg(FormatYmd(v.saleDate), v.text()));
    v.rsvNo = q.value(0).trimmed();
    q.close();
}

// Checks the call's visit and the day, then locks the visit. Refuses an unknown visit.
Visit openVisit(db::ProcCall &call, const db::InParam &date, const db::InParam &locker,
                const db::InParam &seq)
{
    db::Database &db = call.db();
    db.requireTransaction(call.name());
    Visit v;
    v.saleDate = call.date(date);
    v.lockerNo = call.text(locker).trimmed();
    v.lockerSeq = call.number(seq);
    if (v.lockerNo.isEmpty() || v.lockerSeq < 1)
        refuse(QStringLiteral("락카번호와 순번을 정확히 입력하십시오. (%1)").arg(v.text()));
    requireOpenDay(db, v.saleDate);
    lockVisit(db, v);
    return v;
}

// The caller's own in-settlement mark of the visit (PostingRules.h).
bool holdsMark(db::ProcCall &call, const Visit &v)
{
    return holdsSettlementMark(call, v.saleDate, v.lockerNo, v.seqText());
}

void requireMark(db::ProcCall &call, const Visit &v)
{
    if (!holdsMark(call, v))
        refuse(QStringLiteral("%1번 락카는 이 화면에서 정산중으로 등록되어 있지 않습니다. "
                              "다시 조회하십시오.")
                   .arg(v.text()));
}

// A mark of the visit held by anyone but the caller (employee or workstation differ).
QString otherMarkHolder(db::ProcCall &call, const Visit &v)
{
    Params p = v.key();
    p.insert(QStringLiteral("U_EMP_NO"), call.empNo());
    p.insert(QStringLiteral("U_IP"), call.ip());
    return call.db()
        .scalar(QStringLiteral("SELECT MIN(U_IP) FROM HA090MS WHERE %1 AND (COALESCE(U_EMP_NO, "
                               "'') <> :U_EMP_NO OR COALESCE(U_IP, '') <> :U_IP)")
                    .arg(kVisitWhere),
                p)
        .trimmed();
}

QString editStatusOf(const db::ProcCall &call, const db::InParam &status, const QStringList &allowed)
{
    const QString s = call.text(status).trimmed();
    if (!allowed.contains(s))
        refuse(QStringLiteral("처리구분이 올바르지 않습니다. (%1)").arg(s));
    return s;
}

// An amount that must be a whole number of won and not below zero.
qint64 amountOf(const db::ProcCall &call, const db::InParam &param, const QString &caption)
{
    const qint64 value = call.number(param);
    if (value < 0)
        refuse(QStringLiteral("%1은(는) 0보다 작을 수 없습니다. (%2)").arg(caption).arg(value));
    return value;
}

// The two kinds of bill.
struct BillKind
{
    QString payGubun;     // HA071MS.PAY_GUBUN and the bill-key suffix
    QString lineTable;    // one line per visit
    QString totalColumn;  // the amount the tenders pay
    QString tenderTable;
};

const BillKind kSettlement{QStringLiteral("D"), QStringLiteral("HA070MS"),
                           QStringLiteral("PAY_TOT_AMT"), QStringLiteral("HA050MS")};
const BillKind kPrepaid{QStringLiteral("P"), QStringLiteral("HA060MS"),
                        QStringLiteral("PREPAY_TOT_AMT"), QStringLiteral("HA040MS")};

QString billKey(const Visit &v, const BillKind &kind)
{
    return v.lockerNo + v.seqText() + kind.payGubun;
}

void lockBill(db::Database &db, const QString &saleDate, const BillKind &kind, qint64 payNo)
{
    advisoryLock(db, QStringLiteral("HA071MS|%1|%2|%3").arg(saleDate, kind.payGubun).arg(payNo));
}

struct Line
{
    qint64 payNo = 0;
    bool paid = false;
};

std::optional<Line> lineOf(db::Database &db, const Visit &v, const BillKind &kind)
{
    db::Query q(db);
    q.setSql(QStringLiteral("SELECT PAY_NO, PAY_YN FROM %1 WHERE %2%3")
                 .arg(kind.lineTable, kVisitWhere, db.dialect().forUpdate()));
    const Params key = v.key();
    for (auto it = key.begin(); it != key.end(); ++it)
        q.bind(it.key(), it.value());
    q.open();
    if (!q.next())
        return std::nullopt;
    Line line{TextToInt64(q.value(0)), q.value(1).trimmed() == QLatin1String("Y")};
    q.close();
    return line;
}

// The bill number in the register: entered by the workstation that drew it (or that first
// writes under it); any other workstation may only write under it for a visit the bill already
// holds.
void registerBillNo(db::ProcCall &call, const Visit &v, const BillKind &kind, qint64 payNo,
                    bool visitOnBill)
{
    db::Database &db = call.db();
    const Params key{{QStringLiteral("SALE_DATE"), v.saleDate},
                     {QStringLiteral("PAY_GUBUN"), kind.payGubun},
                     {QStringLiteral("PAY_NO"), QString::number(payNo)}};
    db::Query q(db);
    q.setSql(QStringLiteral("SELECT U_IP FROM HA071MS WHERE SALE_DATE = :SALE_DATE "
                            "AND PAY_GUBUN = :PAY_GUBUN AND PAY_NO = :PAY_NO"));
    for (auto it = key.begin(); it != key.end(); ++it)
        q.bind(it.key(), it.value());
    q.open();
    if (q.next()) {
        const QString owner = q.value(0).trimmed();
        q.close();
        if (!visitOnBill && !owner.isEmpty() && owner != call.ip().trimmed())
            refuse(QStringLiteral("정산번호 %1은(는) 다른 정산에서 사용중입니다. 다시 정산하십시오.")
                       .arg(payNo));
        return;
    }
    q.close();
    // A number that did not come from the allocator (nextBillNo enters its numbers here) is
    // entered now, so that the allocator, which counts from the register, never issues it.
    Params p = key;
    p.insert(QStringLiteral("LOCKER_NO"), v.lockerNo);
    p.insert(QStringLiteral("LOCKER_SEQ"), v.seqText());
    p.insert(QStringLiteral("U_EMP_NO"), call.empNo());
    p.insert(QStringLiteral("U_IP"), call.ip());
    db.exec(QStringLiteral("INSERT INTO HA071MS (SALE_DATE, PAY_GUBUN, PAY_NO, LOCKER_NO, "
                           "LOCKER_SEQ, U_EMP_NO, U_IP, U_DATE) VALUES (:SALE_DATE, :PAY_GUBUN, "
                           ":PAY_NO, :LOCKER_NO, :LOCKER_SEQ, :U_EMP_NO, :U_IP, %1)")
                .arg(db.dialect().nowText()),
            p);
}

qint64 billNoOf(const db::ProcCall &call, const db::InParam &param)
{
    const qint64 payNo = call.number(param);
    if (payNo < 1)
        refuse(QStringLiteral("정산번호가 올바르지 않습니다. (%1)").arg(call.text(param).trimmed()));
    return payNo;
}

// Removes the tender lines of the rows matched by `where` and their mirrors.
void removeTenders(db::Database &db, const BillKind &kind, const QString &where, const Params &p)
{
    db::Query q(db);
    q.setSql(QStringLiteral("SELECT DISTINCT SALE_DATE, LOCKER_NO, LOCKER_SEQ FROM %1 WHERE %2")
                 .arg(kind.tenderTable, where));
    for (auto it = p.begin(); it != p.end(); ++it)
        q.bind(it.key(), it.value());
    q.open();
    QList<Visit> visits;
    while (q.next())
        visits.append({q.value(0), q.value(1), TextToInt64(q.value(2)), {}});
    q.close();
    for (const Visit &v : visits) {
        db.exec(QStringLiteral("DELETE FROM IA020MS WHERE SALE_DATE = :SALE_DATE AND UPJANG_CODE "
                               "= :UPJANG_CODE AND POS_NO = :POS_NO AND BILL_NO = :BILL_NO "
                               "AND PAY_SEQ IN (SELECT SEQ_NO FROM %1 WHERE %2)")
                    .arg(kind.tenderTable, where),
                [&] {
                    Params all = p;
                    all.insert(QStringLiteral("UPJANG_CODE"), kUpjang);
                    all.insert(QStringLiteral("POS_NO"), kPos);
                    all.insert(QStringLiteral("BILL_NO"), billKey(v, kind));
                    return all;
                }());
    }
    db.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(kind.tenderTable, where), p);
}

void removeReceiptItems(db::Database &db, const Visit &v)
{
    db.exec(QStringLiteral("DELETE FROM HA100MS WHERE %1").arg(kVisitWhere), v.key());
    db.exec(QStringLiteral("DELETE FROM HA101MS WHERE %1").arg(kVisitWhere), v.key());
}

void setVisitPaid(db::ProcCall &call, const Visit &v, const QString &payYn)
{
    Params p = v.key();
    p.insert(QStringLiteral("PAY_YN"), payYn);
    p.insert(QStringLiteral("U_EMP_NO"), call.empNo());
    p.insert(QStringLiteral("U_IP"), call.ip());
    call.db().exec(QStringLiteral("UPDATE HA010MS SET PAY_YN = :PAY_YN, U_EMP_NO = :U_EMP_NO, "
                                  "U_IP = :U_IP, U_DATE = %1 WHERE %2")
                       .arg(call.db().dialect().nowText(), kVisitWhere),
                   p);
}

// Every prepaid charge of the visit back to open, and the visit no longer prepaid.
void returnPrepaid(db::ProcCall &call, const Visit &v)
{
    db::Database &db = call.db();
    db.exec(QStringLiteral("UPDATE HA020MS SET PREPAY_GUBUN = 'D' WHERE %1 AND PREPAY_GUBUN = 'P'")
                .arg(kVisitWhere),
            v.key());
    db.exec(QStringLiteral("UPDATE HA010MS SET PREPAY_TIME = NULL WHERE %1").arg(kVisitWhere),
            v.key());
}

// The register row of a bill that no longer has any line: the number is free again.
void releaseBillNo(db::Database &db, const QString &saleDate, const BillKind &kind, qint64 payNo)
{
    db.exec(QStringLiteral("DELETE FROM HA071MS WHERE SALE_DATE = :SALE_DATE AND PAY_GUBUN = "
                           ":PAY_GUBUN AND PAY_NO = :PAY_NO AND NOT EXISTS (SELECT 1 FROM %1 L "
                           "WHERE L.SALE_DATE = :SALE_DATE AND L.PAY_NO = :PAY_NO)")
                .arg(kind.lineTable),
            {{QStringLiteral("SALE_DATE"), saleDate},
             {QStringLiteral("PAY_GUBUN"), kind.payGubun},
             {QStringLiteral("PAY_NO"), QString::number(payNo)}});
}

// The visits on bill `payNo`, each locked.
QList<Visit> billVisits(db::Database &db, const QString &saleDate, const BillKind &kind,
                        qint64 payNo)
{
    db::Query q(db);
    q.setSql(QStringLiteral("SELECT LOCKER_NO, LOCKER_SEQ FROM %1 WHERE SALE_DATE = :SALE_DATE "
                            "AND PAY_NO = :PAY_NO ORDER BY LOCKER_NO, LOCKER_SEQ")
                 .arg(kind.lineTable));
    q.bind(QStringLiteral("SALE_DATE"), saleDate).bind(QStringLiteral("PAY_NO"), payNo);
    q.open();
    QList<Visit> visits;
    while (q.next())
        visits.append({saleDate, q.value(0), TextToInt64(q.value(1)), {}});
    q.close();
    return visits;
}

// Removes a whole bill: its lines, its tender lines and their mirrors; its visits fall back to
// open (settlement) or lose their prepaid charges (prepaid).
void removeBill(db::ProcCall &call, const QString &saleDate, const BillKind &kind, qint64 payNo)
{
    db::Database &db = call.db();
    lockBill(db, saleDate, kind, payNo);
    const QList<Visit> visits = billVisits(db, saleDate, kind, payNo);
    const Params bill{{QStringLiteral("SALE_DATE"), saleDate},
                      {QStringLiteral("PAY_NO"), QString::number(payNo)}};
    removeTenders(db, kind, QStringLiteral("SALE_DATE = :SALE_DATE AND PAY_NO = :PAY_NO"), bill);
    db.exec(QStringLiteral("DELETE FROM %1 WHERE SALE_DATE = :SALE_DATE AND PAY_NO = :PAY_NO")
                .arg(kind.lineTable),
            bill);
    releaseBillNo(db, saleDate, kind, payNo);
    for (const Visit &v : visits) {
        if (&kind == &kSettlement) {
            setVisitPaid(call, v, QStringLiteral("N"));
            removeReceiptItems(db, v);
        } else {
            returnPrepaid(call, v);
        }
    }
}

struct BillSums
{
    qint64 paidTotal = 0;
    qint64 tendered = 0;
};

BillSums billSums(db::Database &db, const QString &saleDate, const BillKind &kind, qint64 payNo)
{
    const Params p{{QStringLiteral("SALE_DATE"), saleDate},
                   {QStringLiteral("PAY_NO"), QString::number(payNo)}};
    BillSums s;
    s.paidTotal = TextToInt64(db.scalar(
        QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM %2 WHERE SALE_DATE = :SALE_DATE AND "
                       "PAY_NO = :PAY_NO AND PAY_YN = 'Y'")
            .arg(kind.totalColumn, kind.lineTable),
        p));
    s.tendered = TextToInt64(db.scalar(
        QStringLiteral("SELECT COALESCE(SUM(PAY_AMT), 0) FROM %1 WHERE SALE_DATE = :SALE_DATE "
                       "AND PAY_NO = :PAY_NO")
            .arg(kind.tenderTable),
        p));
    return s;
}

// A paid line rewritten on its bill (newTotal, or -1 when it is written unpaid) must leave the
// bill's paid lines covering the tenders already taken.
void keepTendersCovered(db::Database &db, const Visit &v, const BillKind &kind, qint64 payNo,
                        qint64 newTotal)
{
    const BillSums sums = billSums(db, v.saleDate, kind, payNo);
    const qint64 oldTotal = TextToInt64(
        db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                      .arg(kind.totalColumn, kind.lineTable, kVisitWhere),
                  v.key()));
    const qint64 covered = sums.paidTotal - oldTotal + std::max<qint64>(newTotal, 0);
    if (sums.tendered <= covered)
        return;
    if (newTotal < 0)
        refuse(QStringLiteral("입금된 정산의 락카(%1)를 미정산으로 바꿀 수 없습니다.").arg(v.text()));
    refuse(QStringLiteral("정산금액을 이미 입금된 금액보다 적게 바꿀 수 없습니다. (%1: 입금 %2)")
               .arg(v.text(), money::format(sums.tendered)));
}

// --- Tender lines (PR_HAI030_03, PR_HAI020_03) -----------------------------------------------

struct TenderParams
{
    db::InParam saleDate, lockerNo, lockerSeq, payCode, payAmt, memberNo, memberName, hotelUpjang,
        hotelRsv, hotelManage, hotelSeq, hotelRoom, remarks, editStatus;
};

TenderParams declareTender(db::ProcDecl &p)
{
    TenderParams t;
    t.saleDate = p.in("ASALE_DATE");
    t.lockerNo = p.in("ALOCKER_NO");
    t.lockerSeq = p.in("ALOCKER_SEQ");
    t.payCode = p.in("APAY_CODE");
    t.payAmt = p.in("APAY_AMT");
    t.memberNo = p.in("AMEMBER_NO");
    t.memberName = p.in("AMEMBER_NAME");
    t.hotelUpjang = p.in("AHOTEL_UPJANG_CODE");
    t.hotelRsv = p.in("AHOTEL_RSV_NO");
    t.hotelManage = p.in("AHOTEL_MANAGE_NO");
    t.hotelSeq = p.in("AHOTEL_SEQ_NO");
    t.hotelRoom = p.in("AHOTEL_ROOM_NO");
    t.remarks = p.in("AREMARKS");
    p.in("AU_EMP_NO");
    p.in("AU_IP");
    t.editStatus = p.in("AEDITSTATUS");
    return t;
}

// A reservation deposit may be used up to what the reservation paid in (FN_DZH030_02), over all
// the deposit lines of the day's visits of that reservation.
void checkDeposit(db::Database &db, const Visit &v, const QString &remarks, qint64 amount)
{
    const QString rsvNo = remarks.isEmpty() ? v.rsvNo : remarks;
    if (rsvNo.isEmpty())
        refuse(QStringLiteral("예약번호가 없어 예약금을 사용할 수 없습니다. (%1)").arg(v.text()));
    advisoryLock(db, QStringLiteral("CA030MS|%1").arg(rsvNo));
    const Params p{{QStringLiteral("RSV_NO"), rsvNo}, {QStringLiteral("SALE_DATE"), v.saleDate},
                   {QStringLiteral("PAY_CODE"), kDeposit}};
    const qint64 paidIn =
        TextToInt64(db.scalar(QStringLiteral("SELECT FN_DZH030_02(:RSV_NO)"),
                              {{QStringLiteral("RSV_NO"), rsvNo}}));
    const qint64 used = TextToInt64(db.scalar(
        QStringLiteral("SELECT COALESCE(SUM(P.PAY_AMT), 0) FROM HA050MS P LEFT JOIN HA010MS V ON "
                       "V.SALE_DATE = P.SALE_DATE AND V.LOCKER_NO = P.LOCKER_NO AND V.LOCKER_SEQ "
                       "= P.LOCKER_SEQ WHERE P.SALE_DATE = :SALE_DATE AND P.PAY_CODE = :PAY_CODE "
                       "AND (P.REMARKS = :RSV_NO OR V.RSV_NO = :RSV_NO)"),
        p));
    if (used + amount > paidIn)
        refuse(QStringLiteral("예약금 사용액이 입금액을 초과합니다. (예약번호 %1, 입금 %2, 사용 %3, "
                              "이번 %4)")
                   .arg(rsvNo, money::format(paidIn), money::format(used), money::format(amount)));
}

void postTender(db::ProcCall &call, const TenderParams &t, const BillKind &kind)
{
    db::Database &db = call.db();
    // Settlement tenders go with a whole bill ("2") or with one locker's line ("3") alike.
    const QString status =
        editStatusOf(call, t.editStatus,
                     &kind == &kSettlement ? QStringList{kSave, kCancelBill, kCancelLine}
                                           : QStringList{kSave, kCancelBill});
    const Visit v = openVisit(call, t.saleDate, t.lockerNo, t.lockerSeq);
    if (status != kSave) {
        // Tender lines go only with their bill: after the bill's lines are gone (the
        // cancellation removes them first), and on the settlement's side only by the cashier
        // who holds the visit. Alone they would leave a paid bill without its money.
        if (&kind == &kSettlement)
            requireMark(call, v);
        const std::optional<Line> line = lineOf(db, v, kind);
        if (line && line->paid)
            refuse(QStringLiteral("%1번 락카의 %2 내역이 남아 있어 입금 내역만 취소할 수 "
                                  "없습니다. %2을(를) 먼저 취소하십시오.")
                       .arg(v.text(), &kind == &kSettlement ? QStringLiteral("정산")
                                                            : QStringLiteral("선불정산")));
        removeTenders(db, kind, kVisitWhere, v.key());
        return;
    }
    const QString payCode = call.text(t.payCode).trimmed();
    if (payCode.isEmpty())
        refuse(QStringLiteral("입금구분이 없습니다. (%1)").arg(v.text()));
    const qint64 amount = call.number(t.payAmt);
    if (amount <= 0)
        refuse(QStringLiteral("입금액은 0보다 커야 합니다. (%1)").arg(call.text(t.payAmt).trimmed()));
    const std::optional<Line> line = lineOf(db, v, kind);
    if (!line || !line->paid)
        refuse(QStringLiteral("%1번 락카의 정산 내역이 없어 입금할 수 없습니다.").arg(v.text()));
    lockBill(db, v.saleDate, kind, line->payNo);
    const BillSums sums = billSums(db, v.saleDate, kind, line->payNo);
    if (sums.tendered + amount > sums.paidTotal)
        refuse(QStringLiteral("입금액이 청구금액을 초과합니다. (청구 %1, 기입금 %2, 입금 %3)")
                   .arg(money::format(sums.paidTotal), money::format(sums.tendered),
                        money::format(amount)));
    const QString remarks = call.text(t.remarks).trimmed();
    if (&kind == &kSettlement && payCode == kDeposit)
        checkDeposit(db, v, remarks, amount);

    const qint64 seqNo = drawNextIn(db, kind.tenderTable, QStringLiteral("SEQ_NO"),
                                    {{QStringLiteral("SALE_DATE"), v.saleDate},
                                     {QStringLiteral("LOCKER_NO"), v.lockerNo},
                                     {QStringLiteral("LOCKER_SEQ"), v.seqText()}});
    Params p = v.key();
    p.insert(QStringLiteral("SEQ_NO"), QString::number(seqNo));
    p.insert(QStringLiteral("PAY_CODE"), payCode);
    p.insert(QStringLiteral("PAY_AMT"), QString::number(amount));
    p.insert(QStringLiteral("PAY_NO"), QString::number(line->payNo));
    p.insert(QStringLiteral("MEMBER_NO"), call.text(t.memberNo).trimmed());
    p.insert(QStringLiteral("MEMBER_NAME"), call.text(t.memberName).trimmed());
    p.insert(QStringLiteral("HOTEL_UPJANG_CODE"), call.text(t.hotelUpjang).trimmed());
    p.insert(QStringLiteral("HOTEL_RSV_NO"), call.text(t.hotelRsv).trimmed());
    p.insert(QStringLiteral("HOTEL_MANAGE_NO"), call.text(t.hotelManage).trimmed());
    p.insert(QStringLiteral("HOTEL_SEQ_NO"), call.text(t.hotelSeq).trimmed());
    p.insert(QStringLiteral("HOTEL_ROOM_NO"), call.text(t.hotelRoom).trimmed());
    p.insert(QStringLiteral("REMARKS"), remarks);
    p.insert(QStringLiteral("U_EMP_NO"), call.empNo());
    p.insert(QStringLiteral("U_IP"), call.ip());
    const QString now = db.dialect().nowText();
    db.exec(QStringLiteral("INSERT INTO %1 (SALE_DATE, LOCKER_NO, LOCKER_SEQ, SEQ_NO, PAY_CODE, "
                           "PAY_AMT, PAY_NO, MEMBER_NO, MEMBER_NAME, HOTEL_UPJANG_CODE, "
                           "HOTEL_RSV_NO, HOTEL_MANAGE_NO, HOTEL_SEQ_NO, HOTEL_ROOM_NO, REMARKS, "
                           "U_EMP_NO, U_IP, U_DATE) VALUES (:SALE_DATE, :LOCKER_NO, :LOCKER_SEQ, "
                           ":SEQ_NO, :PAY_CODE, :PAY_AMT, :PAY_NO, :MEMBER_NO, :MEMBER_NAME, "
                           ":HOTEL_UPJANG_CODE, :HOTEL_RSV_NO, :HOTEL_MANAGE_NO, :HOTEL_SEQ_NO, "
                           ":HOTEL_ROOM_NO, :REMARKS, :U_EMP_NO, :U_IP, %2)")
                .arg(kind.tenderTable, now),
            p);
    const Params mirror{{QStringLiteral("SALE_DATE"), v.saleDate},
                        {QStringLiteral("UPJANG_CODE"), kUpjang},
                        {QStringLiteral("POS_NO"), kPos},
                        {QStringLiteral("BILL_NO"), billKey(v, kind)},
                        {QStringLiteral("SEQ_NO"), QString::number(seqNo)},
                        {QStringLiteral("PAY_CODE"), payCode},
                        {QStringLiteral("PAY_AMT"), QString::number(amount)},
                        {QStringLiteral("REMARKS"), remarks},
                        {QStringLiteral("U_EMP_NO"), call.empNo()},
                        {QStringLiteral("U_IP"), call.ip()}};
    db.exec(QStringLiteral("INSERT INTO IA020MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, "
                           "PAY_SEQ, PAY_CODE, SALE_AMT, REMARKS, U_EMP_NO, U_IP, U_DATE) VALUES "
                           "(:SALE_DATE, :UPJANG_CODE, :POS_NO, :BILL_NO, :SEQ_NO, :PAY_CODE, "
                           ":PAY_AMT, :REMARKS, :U_EMP_NO, :U_IP, %1)")
                .arg(now),
            mirror);
}

// --- Settlement bill line (PR_HAI030_02) ------------------------------------------------------

// Parameters of the line and the columns they fill.
struct Column
{
    const char *param;
    const char *column;
    const char *caption;
};

const Column kLineAmounts[] = {
    {"ASALE_TOT_AMT", "SALE_TOT_AMT", "매출합계"},
    {"APREPAY_ENTR_AMT", "PREPAY_ENTR_AMT", "선불입장료"},
    {"APREPAY_CART_AMT", "PREPAY_CART_AMT", "선불카트료"},
    {"APREPAY_RENT_AMT", "PREPAY_RENT_AMT", "선불대여료"},
    {"APREPAY_TOT_AMT", "PREPAY_TOT_AMT", "선불합계"},
    {"APAY_ENTR_AMT", "PAY_ENTR_AMT", "정산입장료"},
    {"APAY_CART_AMT", "PAY_CART_AMT", "정산카트료"},
    {"APAY_RENT_AMT", "PAY_RENT_AMT", "정산대여료"},
    {"APAY_HUBL_AMT", "PAY_HUBL_AMT", "후불금액"},
    {"APAY_TOT_AMT", "PAY_TOT_AMT", "정산합계"},
    {"ALOUNGE_AMT", "LOUNGE_AMT", "골프라운지"},
    {"ASHADE_HOUSE1T_AMT", "SHADE_HOUSE1T_AMT", "그늘집1T"},
    {"ASHADE_HOUSE5T_AMT", "SHADE_HOUSE5T_AMT", "그늘집5T"},
    {"ASHADE_HOUSE15T_AMT", "SHADE_HOUSE15T_AMT", "그늘집15T"},
    {"AETC_AMT", "ETC_AMT", "기타"},
    {"ASALE_QTY", "SALE_QTY", "수량"},
    {"AVAT_AMT", "VAT_AMT", "부가세"},
    {"ASPORTS_AMT", "SPORTS_AMT", "체육기금"},
    {"AETCSALE_FEE", "ETCSALE_FEE", "기타이용료"},
    {"AVIRTUALENTR_FEE", "VIRTUALENTR_FEE", "입국료"},
    {"AGOLFSHOP_AMT", "GOLF_SHOP", "골프샵"},
};

// Text columns of the line, stored as sent (after a merge they hold comma-joined lists).
const Column kLineTexts[] = {
    {"AMEMBER_NO", "MEMBER_NO", ""},      {"ACOME_NAME", "COME_NAME", ""},
    {"APAY_UNIT", "PAY_UNIT", ""},        {"ANET_AMT", "NET_AMT", ""},
    {"AEXCISE_AMT", "EXCISE_AMT", ""},    {"AEDU_AMT", "EDU_AMT", ""},
    {"AVILLAGE_AMT", "VILLAGE_AMT", ""},  {"ALOCKER_NO_PLUS", "LOCKER_NO_PLUS", ""},
    {"AREMARKS", "REMARKS", ""},          {"AGUBUN", "IO_GUBUN", ""},
    {"ACOME_TIME", "COME_TIME", ""},
};

// The lockers a merge target's LOCKER_NO_PLUS names (comma-joined), its own locker left out.
QStringList mergedLockers(const QString &lockerNoPlus, const QString &own)
{
    QStringList lockers;
    for (const QString &l : lockerNoPlus.split(u',', Qt::SkipEmptyParts)) {
        const QString locker = l.trimmed();
        if (!locker.isEmpty() && locker != own && !lockers.contains(locker))
            lockers << locker;
    }
    return lockers;
}

// The locker whose merged line on bill `payNo` carries visit v (its LOCKER_NO_PLUS names v's
// locker); empty when v's line pays for itself.
QString mergeTargetOf(db::Database &db, const Visit &v, qint64 payNo)
{
    Params p = v.key();
    p.insert(QStringLiteral("PAY_NO"), QString::number(payNo));
    db::Query q(db);
    q.setSql(QStringLiteral("SELECT LOCKER_NO, LOCKER_NO_PLUS FROM HA070MS WHERE SALE_DATE = "
                            ":SALE_DATE AND PAY_NO = :PAY_NO AND NOT (LOCKER_NO = :LOCKER_NO AND "
                            "LOCKER_SEQ = :LOCKER_SEQ) ORDER BY LOCKER_NO, LOCKER_SEQ"));
    for (auto it = p.begin(); it != p.end(); ++it)
        q.bind(it.key(), it.value());
    q.open();
    QString target;
    while (target.isEmpty() && q.next()) {
        const QString locker = q.value(0).trimmed();
        if (mergedLockers(q.value(1), locker).contains(v.lockerNo))
            target = locker;
    }
    q.close();
    return target;
}

// Mode "3": one visit's line leaves its bill. With it go the visit's tender lines (and their
// mirrors) and receipt items, and, when the line is the target of a merge, the lines of the
// lockers merged into it on the same bill with theirs; every visit concerned is open again.
// The rest of the bill must still cover its tenders, else the whole bill has to be cancelled.
void cancelLine(db::ProcCall &call, const Visit &v)
{
    db::Database &db = call.db();
    const std::optional<Line> line = lineOf(db, v, kSettlement);
    if (!line)
        return;
    // A locker merged into another one's line is paid by that line: cancelled alone it would
    // be open again while the target still holds its money, and could never be paid again.
    // It goes only with its target (below, when the target's line is cancelled).
    const QString target = mergeTargetOf(db, v, line->payNo);
    if (!target.isEmpty())
        refuse(QStringLiteral("%1번 락카는 %2번 락카에 합산되어 정산되었습니다.\r"
                              "%2번 락카의 정산을 취소하십시오(합산된 락카가 함께 취소됩니다).")
                   .arg(v.lockerNo, target));
    const QString lockerNoPlus =
        db.scalar(QStringLiteral("SELECT LOCKER_NO_PLUS FROM HA070MS WHERE %1").arg(kVisitWhere),
                  v.key());
    QList<Visit> removed{v};
    const QStringList lockers = mergedLockers(lockerNoPlus, v.lockerNo);
    if (!lockers.isEmpty()) {
        Params p = v.key();
        p.insert(QStringLiteral("PAY_NO"), QString::number(line->payNo));
        QStringList binds;
        for (int i = 0; i < lockers.size(); ++i) {
            p.insert(QStringLiteral("L%1").arg(i), lockers.at(i));
            binds << QStringLiteral(":L%1").arg(i);
        }
        db::Query q(db);
        q.setSql(QStringLiteral("SELECT LOCKER_NO, LOCKER_SEQ FROM HA070MS WHERE SALE_DATE = "
                                ":SALE_DATE AND PAY_NO = :PAY_NO AND LOCKER_NO IN (%1) AND NOT "
                                "(LOCKER_NO = :LOCKER_NO AND LOCKER_SEQ = :LOCKER_SEQ) "
                                "ORDER BY LOCKER_NO, LOCKER_SEQ")
                     .arg(binds.join(QStringLiteral(", "))));
        for (auto it = p.begin(); it != p.end(); ++it)
            q.bind(it.key(), it.value());
        q.open();
        while (q.next())
            removed.append({v.saleDate, q.value(0), TextToInt64(q.value(1)), {}});
        q.close();
        // The merged visits change as much as the target: locked and held by the caller too.
        for (int i = 1; i < removed.size(); ++i) {
            lockVisit(db, removed[i]);
            requireMark(call, removed.at(i));
        }
    }
    lockBill(db, v.saleDate, kSettlement, line->payNo);

    const BillSums sums = billSums(db, v.saleDate, kSettlement, line->payNo);
    qint64 paidGone = 0;
    qint64 tenderedGone = 0;
    for (const Visit &r : removed) {
        Params p = r.key();
        p.insert(QStringLiteral("PAY_NO"), QString::number(line->payNo));
        paidGone += TextToInt64(db.scalar(
            QStringLiteral("SELECT COALESCE(SUM(PAY_TOT_AMT), 0) FROM HA070MS WHERE %1 AND "
                           "PAY_NO = :PAY_NO AND PAY_YN = 'Y'")
                .arg(kVisitWhere),
            p));
        tenderedGone += TextToInt64(db.scalar(
            QStringLiteral("SELECT COALESCE(SUM(PAY_AMT), 0) FROM HA050MS WHERE %1 AND "
                           "PAY_NO = :PAY_NO")
                .arg(kVisitWhere),
            p));
    }
    const qint64 paidLeft = sums.paidTotal - paidGone;
    const qint64 tenderedLeft = sums.tendered - tenderedGone;
    if (tenderedLeft > paidLeft)
        refuse(QStringLiteral("%1번 락카만 취소하면 정산번호 %2에 입금액 %3원이 남은 정산금액 "
                              "%4원보다 많아집니다. 정산 전체를 취소하십시오.")
                   .arg(v.text())
                   .arg(line->payNo)
                   .arg(money::format(tenderedLeft), money::format(paidLeft)));

    for (int i = 0; i < removed.size(); ++i) {
        const Visit &r = removed.at(i);
        removeTenders(db, kSettlement, kVisitWhere, r.key());
        db.exec(QStringLiteral("DELETE FROM HA070MS WHERE %1").arg(kVisitWhere), r.key());
        setVisitPaid(call, r, QStringLiteral("N"));
        removeReceiptItems(db, r);
    }
    releaseBillNo(db, v.saleDate, kSettlement, line->payNo);
}

void registerBillLine(db::ProcRegistry &registry)
{
    db::ProcDecl p(QStringLiteral("PR_HAI030_02"), db::ProcKind::Write);
    const db::InParam saleDate = p.in("ASALE_DATE");
    const db::InParam lockerNo = p.in("ALOCKER_NO");
    const db::InParam lockerSeq = p.in("ALOCKER_SEQ");
    for (const char *name :
         {"AMEMBER_NO", "ACOME_NAME", "APAY_UNIT", "ASALE_TOT_AMT", "APREPAY_ENTR_AMT",
          "APREPAY_CART_AMT", "APREPAY_RENT_AMT", "APREPAY_TOT_AMT", "APAY_ENTR_AMT",
          "APAY_CART_AMT", "APAY_RENT_AMT", "APAY_HUBL_AMT", "APAY_TOT_AMT"})
        p.in(name);
    const db::InParam payYn = p.in("APAY_YN");
    const db::InParam payNo = p.in("APAY_NO");
    for (const char *name :
         {"ALOUNGE_AMT", "ASHADE_HOUSE1T_AMT", "ASHADE_HOUSE5T_AMT", "ASHADE_HOUSE15T_AMT",
          "AETC_AMT", "ASALE_QTY", "ANET_AMT", "AVAT_AMT", "AEXCISE_AMT", "AEDU_AMT",
          "AVILLAGE_AMT", "ASPORTS_AMT", "AETCSALE_FEE", "AVIRTUALENTR_FEE", "ALOCKER_NO_PLUS",
          "AGOLFSHOP_AMT", "AREMARKS", "AGUBUN", "ACOME_TIME"})
        p.in(name);
    p.in("AU_EMP_NO");
    p.in("AU_IP");
    const db::InParam editStatus = p.in("AEDITSTATUS");
    registry.add(p, [=](db::ProcCall &call) {
        db::Database &db = call.db();
        const QString status =
            editStatusOf(call, editStatus, {kSave, kCancelBill, kCancelLine});
        if (status == kCancelBill) {
            db.requireTransaction(call.name());
            const QString date = call.date(saleDate);
            const qint64 no = billNoOf(call, payNo);
            requireOpenDay(db, date);
            // The screen calls this for every row of the bill: a bill already gone is no error.
            lockBill(db, date, kSettlement, no);
            for (const Visit &v : billVisits(db, date, kSettlement, no))
                requireMark(call, v);
            removeBill(call, date, kSettlement, no);
            return;
        }
        const Visit v = openVisit(call, saleDate, lockerNo, lockerSeq);
        requireMark(call, v);
        if (status == kCancelLine) {
            cancelLine(call, v);
            return;
        }
        const std::optional<Line> line = lineOf(db, v, kSettlement);

        const qint64 no = billNoOf(call, payNo);
        const QString paid = call.text(payYn).trimmed() == QLatin1String("Y")
                                 ? QStringLiteral("Y")
                                 : QStringLiteral("N");
        Params values = v.key();
        for (const Column &c : kLineAmounts) {
            const db::InParam in{QLatin1String(c.param)};
            // The rentals may fall below zero: the card discount is a negative rental item.
            const bool rental = QLatin1String(c.column).endsWith(QLatin1String("_RENT_AMT"));
            values.insert(QLatin1String(c.column),
                          QString::number(rental ? call.number(in)
                                                 : amountOf(call, in, QString::fromUtf8(c.caption))));
        }
        for (const Column &c : kLineTexts)
            values.insert(QLatin1String(c.column), call.in(QLatin1String(c.param)).trimmed());
        // A line may pay more than its own sales: a merge target pays for the lockers merged
        // into it, and a 1/N share for the others of its bill.
        const qint64 total = values.value(QStringLiteral("PAY_TOT_AMT")).toLongLong();
        if (line && line->paid && line->payNo != no)
            refuse(QStringLiteral("%1번 락카는 이미 정산번호 %2(으)로 정산되었습니다.")
                       .arg(v.text())
                       .arg(line->payNo));
        if (line && line->payNo != no) {
            // An open line moves to the new bill; the old bill must not keep tenders for it.
            lockBill(db, v.saleDate, kSettlement, line->payNo);
        }
        lockBill(db, v.saleDate, kSettlement, no);
        if (line && line->paid && line->payNo == no)
            keepTendersCovered(db, v, kSettlement, no, paid == QLatin1String("Y") ? total : -1);
        registerBillNo(call, v, kSettlement, no, line && line->payNo == no);

        values.insert(QStringLiteral("PAY_YN"), paid);
        values.insert(QStringLiteral("PAY_NO"), QString::number(no));
        values.insert(QStringLiteral("U_EMP_NO"), call.empNo());
        values.insert(QStringLiteral("U_IP"), call.ip());
        QStringList columns;
        for (auto it = values.begin(); it != values.end(); ++it) {
            if (!v.key().contains(it.key()))
                columns << it.key();
        }
        columns.sort();
        const QString now = db.dialect().nowText();
        if (line) {
            QStringList sets;
            for (const QString &c : columns)
                sets << QStringLiteral("%1 = :%1").arg(c);
            db.exec(QStringLiteral("UPDATE HA070MS SET %1, U_DATE = %2 WHERE %3")
                        .arg(sets.join(QStringLiteral(", ")), now, kVisitWhere),
                    values);
        } else {
            QStringList all{QStringLiteral("SALE_DATE"), QStringLiteral("LOCKER_NO"),
                            QStringLiteral("LOCKER_SEQ")};
            all += columns;
            QStringList binds;
            for (const QString &c : all)
                binds << u':' + c;
            db.exec(QStringLiteral("INSERT INTO HA070MS (%1, U_DATE) VALUES (%2, %3)")
                        .arg(all.join(QStringLiteral(", ")), binds.join(QStringLiteral(", ")),
                             now),
                    values);
        }
        // An open line that moved to another bill leaves its old number with no line: the
        // number goes back, as it does when a cancellation removes a bill's last line.
        if (line && line->payNo != no)
            releaseBillNo(db, v.saleDate, kSettlement, line->payNo);
        setVisitPaid(call, v, paid);
    });
}

// --- Visit charges taken into a settlement (PR_HAI030_01) -------------------------------------

void registerChargeStamp(db::ProcRegistry &registry)
{
    db::ProcDecl p(QStringLiteral("PR_HAI030_01"), db::ProcKind::Write);
    const db::InParam saleDate = p.in("ASALE_DATE");
    const db::InParam lockerNo = p.in("ALOCKER_NO");
    const db::InParam lockerSeq = p.in("ALOCKER_SEQ");
    p.in("AU_EMP_NO");
    p.in("AU_IP");
    const db::InParam editStatus = p.in("AEDITSTATUS");
    registry.add(p, [=](db::ProcCall &call) {
        const QString status =
            editStatusOf(call, editStatus, {kSave, kCancelBill, kCancelLine});
        const Visit v = openVisit(call, saleDate, lockerNo, lockerSeq);
        // A cancellation leaves the charges deferred ('D', as the fee posting writes them):
        // open again on the unpaid visit, listed by the settlement as before.
        if (status == kSave)
            call.db().exec(QStringLiteral("UPDATE HA020MS SET PREPAY_GUBUN = 'D' WHERE %1 AND "
                                          "(PREPAY_GUBUN IS NULL OR PREPAY_GUBUN = '')")
                               .arg(kVisitWhere),
                           v.key());
    });
}

// --- Prepaid bills (PR_HAI020_01, PR_HAI020_02, PR_HAI020_03) ----------------------------------

void markPrepaid(db::ProcCall &call, const Visit &v, bool entr, bool cart, bool rent)
{
    QStringList kinds;
    if (entr)
        kinds << QStringLiteral("21");
    if (cart)
        kinds << QStringLiteral("22");
    if (rent)
        kinds << QStringLiteral("20") << QStringLiteral("23");
    db::Database &db = call.db();
    Params p = v.key();
    QStringList binds;
    for (int i = 0; i < kinds.size(); ++i) {
        p.insert(QStringLiteral("K%1").arg(i), kinds.at(i));
        binds << QStringLiteral(":K%1").arg(i);
    }
    if (!kinds.isEmpty()) {
        db.exec(QStringLiteral("UPDATE HA020MS SET PREPAY_GUBUN = 'P' WHERE %1 AND MENU_GUBUN IN "
                               "(%2) AND (PREPAY_GUBUN IS NULL OR PREPAY_GUBUN IN ('', 'D'))")
                    .arg(kVisitWhere, binds.join(QStringLiteral(", "))),
                p);
    }
    db.exec(QStringLiteral("UPDATE HA010MS SET PREPAY_TIME = %1 WHERE %2")
                .arg(db.dialect().nowText(), kVisitWhere),
            v.key());
}

bool flag(const db::ProcCall &call, const db::InParam &param)
{
    return call.text(param).trimmed() == QLatin1String("Y");
}

void refuseSettled(db::Database &db, const Visit &v)
{
    const std::optional<Line> line = lineOf(db, v, kSettlement);
    if (line && line->paid)
        refuse(QStringLiteral("%1번 락카는 이미 정산되어 선불 내역을 바꿀 수 없습니다.").arg(v.text()));
}

void registerPrepaid(db::ProcRegistry &registry)
{
    {
        db::ProcDecl p(QStringLiteral("PR_HAI020_01"), db::ProcKind::Write);
        const db::InParam saleDate = p.in("ASALE_DATE");
        const db::InParam lockerNo = p.in("ALOCKER_NO");
        const db::InParam lockerSeq = p.in("ALOCKER_SEQ");
        p.in("APREPAY_ENTR_YN");
        p.in("APREPAY_CART_YN");
        p.in("APREPAY_RENT_YN");
        p.in("AU_EMP_NO");
        p.in("AU_IP");
        const db::InParam editStatus = p.in("AEDITSTATUS");
        registry.add(p, [=](db::ProcCall &call) {
            const QString status = editStatusOf(call, editStatus, {kSave, kCancelBill});
            const Visit v = openVisit(call, saleDate, lockerNo, lockerSeq);
            refuseSettled(call.db(), v);
            // "1": the kinds are marked by the bill line once it is written as paid.
            if (status == kCancelBill)
                returnPrepaid(call, v);
        });
    }
    {
        db::ProcDecl p(QStringLiteral("PR_HAI020_02"), db::ProcKind::Write);
        const db::InParam saleDate = p.in("ASALE_DATE");
        const db::InParam lockerNo = p.in("ALOCKER_NO");
        const db::InParam lockerSeq = p.in("ALOCKER_SEQ");
        const db::InParam memberNo = p.in("AMEMBER_NO");
        const db::InParam comeName = p.in("ACOME_NAME");
        const db::InParam payUnit = p.in("APAY_UNIT");
        const db::InParam saleTot = p.in("ASALE_TOT_AMT");
        const db::InParam prepayTot = p.in("APREPAY_TOT_AMT");
        const db::InParam entr = p.in("APREPAY_ENTR");
        const db::InParam entrAmt = p.in("APREPAY_ENTR_AMT");
        const db::InParam cart = p.in("APREPAY_CART");
        const db::InParam cartAmt = p.in("APREPAY_CART_AMT");
        const db::InParam rent = p.in("APREPAY_RENT");
        const db::InParam rentAmt = p.in("APREPAY_RENT_AMT");
        const db::InParam payYn = p.in("APAY_YN");
        const db::InParam payNo = p.in("APAY_NO");
        p.in("AU_EMP_NO");
        p.in("AU_IP");
        const db::InParam editStatus = p.in("AEDITSTATUS");
        registry.add(p, [=](db::ProcCall &call) {
            db::Database &db = call.db();
            const QString status = editStatusOf(call, editStatus, {kSave, kCancelBill});
            if (status == kCancelBill) {
                db.requireTransaction(call.name());
                const QString date = call.date(saleDate);
                const qint64 no = billNoOf(call, payNo);
                requireOpenDay(db, date);
                for (const Visit &v : billVisits(db, date, kPrepaid, no))
                    refuseSettled(db, v);
                removeBill(call, date, kPrepaid, no);
                return;
            }
            const Visit v = openVisit(call, saleDate, lockerNo, lockerSeq);
            refuseSettled(db, v);
            const qint64 no = billNoOf(call, payNo);
            const qint64 sale = amountOf(call, saleTot, QStringLiteral("매출합계"));
            const qint64 total = amountOf(call, prepayTot, QStringLiteral("선불합계"));
            const qint64 e = amountOf(call, entrAmt, QStringLiteral("선불입장료"));
            const qint64 c = amountOf(call, cartAmt, QStringLiteral("선불카트료"));
            const qint64 r = amountOf(call, rentAmt, QStringLiteral("선불대여료"));
            // As on the settlement's line: a merge target prepays for the lockers merged into it,
            // more than its own sales.
            // One prepaid bill per visit: a visit already on another prepaid bill (paid or
            // still being paid at another workstation) is refused, under the visit's lock.
            const std::optional<Line> line = lineOf(db, v, kPrepaid);
            if (line && line->paid && line->payNo != no)
                refuse(QStringLiteral("%1번 락카는 이미 선불번호 %2(으)로 정산되었습니다.")
                           .arg(v.text())
                           .arg(line->payNo));
            if (line && line->payNo != no)
                refuse(QStringLiteral("%1번 락카는 다른 곳에서 선불번호 %2(으)로 선불정산 중입니다. "
                                      "다시 조회하십시오.")
                           .arg(v.text())
                           .arg(line->payNo));
            lockBill(db, v.saleDate, kPrepaid, no);
            const bool paid = call.text(payYn).trimmed() == QLatin1String("Y");
            if (line && line->paid && line->payNo == no)
                keepTendersCovered(db, v, kPrepaid, no, paid ? total : -1);
            registerBillNo(call, v, kPrepaid, no, line && line->payNo == no);
            const auto yn = [&](const db::InParam &in) {
                return flag(call, in) ? QStringLiteral("Y") : QStringLiteral("N");
            };
            Params values = v.key();
            values.insert(QStringLiteral("MEMBER_NO"), call.text(memberNo).trimmed());
            values.insert(QStringLiteral("COME_NAME"), call.text(comeName).trimmed());
            values.insert(QStringLiteral("PAY_UNIT"), call.text(payUnit).trimmed());
            values.insert(QStringLiteral("SALE_TOT_AMT"), QString::number(sale));
            values.insert(QStringLiteral("PREPAY_TOT_AMT"), QString::number(total));
            values.insert(QStringLiteral("PREPAY_ENTR"), yn(entr));
            values.insert(QStringLiteral("PREPAY_CART"), yn(cart));
            values.insert(QStringLiteral("PREPAY_RENT"), yn(rent));
            values.insert(QStringLiteral("PREPAY_ENTR_AMT"), QString::number(e));
            values.insert(QStringLiteral("PREPAY_CART_AMT"), QString::number(c));
            values.insert(QStringLiteral("PREPAY_RENT_AMT"), QString::number(r));
            values.insert(QStringLiteral("PAY_YN"), paid ? QStringLiteral("Y") : QStringLiteral("N"));
            values.insert(QStringLiteral("PAY_NO"), QString::number(no));
            values.insert(QStringLiteral("U_EMP_NO"), call.empNo());
            values.insert(QStringLiteral("U_IP"), call.ip());
            db.exec(QStringLiteral("DELETE FROM HA060MS WHERE %1").arg(kVisitWhere), v.key());
            db.exec(QStringLiteral("INSERT INTO HA060MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, "
                                   "MEMBER_NO, COME_NAME, PAY_UNIT, SALE_TOT_AMT, PREPAY_TOT_AMT, "
                                   "PREPAY_ENTR, PREPAY_CART, PREPAY_RENT, PREPAY_ENTR_AMT, "
                                   "PREPAY_CART_AMT, PREPAY_RENT_AMT, PAY_YN, PAY_NO, U_EMP_NO, "
                                   "U_IP, U_DATE) VALUES (:SALE_DATE, :LOCKER_NO, :LOCKER_SEQ, "
                                   ":MEMBER_NO, :COME_NAME, :PAY_UNIT, :SALE_TOT_AMT, "
                                   ":PREPAY_TOT_AMT, :PREPAY_ENTR, :PREPAY_CART, :PREPAY_RENT, "
                                   ":PREPAY_ENTR_AMT, :PREPAY_CART_AMT, :PREPAY_RENT_AMT, "
                                   ":PAY_YN, :PAY_NO, :U_EMP_NO, :U_IP, %1)")
                        .arg(db.dialect().nowText()),
                    values);
            if (paid)
                markPrepaid(call, v, flag(call, entr), flag(call, cart), flag(call, rent));
        });
    }
    {
        db::ProcDecl p(QStringLiteral("PR_HAI020_03"), db::ProcKind::Write);
        const TenderParams t = declareTender(p);
        registry.add(p, [=](db::ProcCall &call) { postTender(call, t, kPrepaid); });
    }
}

// --- Receipt items (PR_HAI030_05) -------------------------------------------------------------

// Splits `amount` over `parts` in proportion to them, to the won: each share is the exact share
// rounded down, and the won left over go to the largest remainders (the earlier part on a tie),
// so the shares add up to `amount`. Without any weight the whole amount goes to part 0.
QList<qint64> allocate(const QList<qint64> &parts, qint64 amount)
{
    QList<qint64> shares(parts.size(), 0);
    const qint64 whole = std::accumulate(parts.begin(), parts.end(), qint64(0));
    if (parts.isEmpty())
        return shares;
    if (whole <= 0) {
        shares[0] = amount;
        return shares;
    }
    QList<std::pair<qint64, int>> remainders;
    qint64 given = 0;
    for (int i = 0; i < parts.size(); ++i) {
        const __int128 exact = static_cast<__int128>(parts.at(i)) * amount;
        __int128 q = exact / whole;
        if (exact % whole != 0 && exact < 0)
            --q;   // toward minus infinity, so the remainder is never negative
        shares[i] = static_cast<qint64>(q);
        given += shares[i];
        remainders.append({static_cast<qint64>(exact - q * whole), i});
    }
    std::stable_sort(remainders.begin(), remainders.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    for (qint64 left = amount - given, k = 0; left > 0; --left, ++k)
        ++shares[remainders.at(int(k % remainders.size())).second];
    return shares;
}

struct ReceiptItem
{
    QString name;
    qint64 amount = 0;
    qint64 qty = 1;
};

// The green-fee parts of the visits that `lockerNoPlus` names on the same bill, the visit itself
// always among them: net, VAT, excise, education, rural, sports.
QList<qint64> greenFeeParts(db::Database &db, const Visit &v, qint64 payNo,
                            const QString &lockerNoPlus)
{
    QStringList lockers;
    for (const QString &l : lockerNoPlus.split(u',', Qt::SkipEmptyParts))
        lockers << l.trimmed();
    Params p = v.key();
    QStringList binds;
    for (int i = 0; i < lockers.size(); ++i) {
        p.insert(QStringLiteral("L%1").arg(i), lockers.at(i));
        binds << QStringLiteral(":L%1").arg(i);
    }
    if (!binds.isEmpty())
        p.insert(QStringLiteral("PAY_NO"), QString::number(payNo));
    const QString merged =
        binds.isEmpty()
            ? QString()
            : QStringLiteral(" OR (C.LOCKER_NO IN (%1) AND EXISTS (SELECT 1 FROM HA070MS B "
                             "WHERE B.SALE_DATE = C.SALE_DATE AND B.LOCKER_NO = C.LOCKER_NO AND "
                             "B.LOCKER_SEQ = C.LOCKER_SEQ AND B.PAY_NO = :PAY_NO))")
                  .arg(binds.join(QStringLiteral(", ")));
    db::Query q(db);
    q.setSql(QStringLiteral("SELECT COALESCE(SUM(C.NET_AMT), 0), COALESCE(SUM(C.VAT_AMT), 0), "
                            "COALESCE(SUM(C.EXCISE_AMT), 0), COALESCE(SUM(C.EDU_AMT), 0), "
                            "COALESCE(SUM(C.VILLAGE_AMT), 0), COALESCE(SUM(C.SPORTS_AMT), 0) "
                            "FROM HA020MS C WHERE C.SALE_DATE = :SALE_DATE AND C.MENU_GUBUN = "
                            "'21' AND ((C.LOCKER_NO = :LOCKER_NO AND C.LOCKER_SEQ = :LOCKER_SEQ)%1)")
                 .arg(merged));
    for (auto it = p.begin(); it != p.end(); ++it)
        q.bind(it.key(), it.value());
    q.open();
    QList<qint64> parts;
    if (q.next()) {
        for (int i = 0; i < 6; ++i)
            parts << TextToInt64(q.value(i));
    }
    q.close();
    return parts;
}

void registerReceiptItems(db::ProcRegistry &registry)
{
    db::ProcDecl p(QStringLiteral("PR_HAI030_05"), db::ProcKind::Write);
    const db::InParam saleDate = p.in("ASALE_DATE");
    const db::InParam lockerNo = p.in("ALOCKER_NO");
    const db::InParam lockerSeq = p.in("ALOCKER_SEQ");
    QList<std::pair<db::InParam, QString>> amounts;
    const std::pair<const char *, const char *> declared[] = {
        {"ASALE_QTY", "수량"},          {"AEXCISE_AMT", "특소세"},
        {"AEDU_AMT", "교육세"},         {"AVILLAGE_AMT", "농특세"},
        {"ASPORTS_AMT", "체육기금"},    {"ACART_AMT", "카트료"},
        {"AVAT_AMT", "부가세"},         {"AETCSALE_FEE", "기타이용료"},
        {"AVIRTUALENTR_FEE", "입국료"}, {"AGOLF_LOUNGE_AMT", "골프라운지"},
        {"ASHADE_HOUSE1T_AMT", "그늘집1T"}, {"ASHADE_HOUSE5T_AMT", "그늘집5T"},
        {"ASHADE_HOUSE15T_AMT", "그늘집15T"}, {"AGOLFETC_AMT", "기타"},
    };
    for (const auto &[name, caption] : declared)
        amounts.append({p.in(name), QString::fromUtf8(caption)});
    p.in("AU_EMP_NO");
    p.in("AU_IP");
    registry.add(p, [=](db::ProcCall &call) {
        db::Database &db = call.db();
        // The screen's figures must be sound; the items themselves come from the stored line.
        for (const auto &[param, caption] : amounts)
            amountOf(call, param, caption);
        const Visit v = openVisit(call, saleDate, lockerNo, lockerSeq);
        db::Query q(db);
        q.setSql(QStringLiteral("SELECT PAY_NO, PAY_YN, SALE_QTY, PAY_ENTR_AMT, PAY_CART_AMT, "
                                "PAY_RENT_AMT, ETCSALE_FEE, VIRTUALENTR_FEE, LOUNGE_AMT, "
                                "SHADE_HOUSE1T_AMT, SHADE_HOUSE5T_AMT, SHADE_HOUSE15T_AMT, "
                                "ETC_AMT, GOLF_SHOP, LOCKER_NO_PLUS FROM HA070MS WHERE %1")
                     .arg(kVisitWhere));
        const Params key = v.key();
        for (auto it = key.begin(); it != key.end(); ++it)
            q.bind(it.key(), it.value());
        q.open();
        if (!q.next() || q.value(1).trimmed() != QLatin1String("Y"))
            refuse(QStringLiteral("%1번 락카의 정산 내역이 없어 영수증을 만들 수 없습니다.")
                       .arg(v.text()));
        const qint64 payNo = TextToInt64(q.value(0));
        const qint64 qty = std::max<qint64>(1, TextToInt64(q.value(2)));
        const qint64 entr = TextToInt64(q.value(3));
        const qint64 cart = TextToInt64(q.value(4));
        QList<qint64> line;
        for (int i = 5; i < 14; ++i)
            line << TextToInt64(q.value(i));
        const QString lockerNoPlus = q.value(14);
        q.close();

        // The entry fee holds the outlet sales "1901"/"7901" of a visit with a green fee; they
        // are items of their own, so only the rest is the green fee.
        const qint64 outlets = entr > 0 ? std::min(entr, line.at(1) + line.at(2)) : 0;
        line[1] = std::min(line.at(1), outlets);
        line[2] = outlets - line.at(1);
        const QList<qint64> green =
            allocate(greenFeeParts(db, v, payNo, lockerNoPlus), entr - outlets);
        const qint64 cartVat = roundedShare(cart, 100, 1100);
        const QList<ReceiptItem> items{
            {QStringLiteral("그린피"), green.value(0), qty},
            {QStringLiteral("특소세"), green.value(2)},
            {QStringLiteral("교육세"), green.value(3)},
            {QStringLiteral("농특세"), green.value(4)},
            {QStringLiteral("체육기금"), green.value(5)},
            {QStringLiteral("이용료부가세"), green.value(1)},
            {QStringLiteral("카트료"), cart - cartVat},
            {QStringLiteral("카트료부가세"), cartVat},
            {QStringLiteral("대여료"), line.at(0)},
            {QStringLiteral("기타이용료"), line.at(1)},
            {QStringLiteral("입국료"), line.at(2)},
            {QStringLiteral("골프라운지"), line.at(3)},
            {QStringLiteral("그늘집1T"), line.at(4)},
            {QStringLiteral("그늘집5T"), line.at(5)},
            {QStringLiteral("그늘집15T"), line.at(6)},
            {QStringLiteral("기타"), line.at(7) + line.at(8)},
        };
        removeReceiptItems(db, v);
        const QString now = db.dialect().nowText();
        const QList<std::pair<QString, QString>> scope{{QStringLiteral("SALE_DATE"), v.saleDate},
                                                      {QStringLiteral("LOCKER_NO"), v.lockerNo},
                                                      {QStringLiteral("LOCKER_SEQ"), v.seqText()}};
        for (const ReceiptItem &item : items) {
            if (item.amount == 0)
                continue;
            Params row = v.key();
            row.insert(QStringLiteral("ITEM_SEQ"),
                       QString::number(drawNextIn(db, QStringLiteral("HA100MS"),
                                                  QStringLiteral("ITEM_SEQ"), scope)));
            row.insert(QStringLiteral("ITEM_NAME"), item.name);
            row.insert(QStringLiteral("UNIT_AMT"), QString::number(item.amount / item.qty));
            row.insert(QStringLiteral("ITEM_QTY"), QString::number(item.qty));
            row.insert(QStringLiteral("ITEM_AMT"), QString::number(item.amount));
            row.insert(QStringLiteral("U_EMP_NO"), call.empNo());
            row.insert(QStringLiteral("U_IP"), call.ip());
            db.exec(QStringLiteral("INSERT INTO HA100MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, "
                                   "ITEM_SEQ, ITEM_NAME, UNIT_AMT, ITEM_QTY, ITEM_AMT, U_EMP_NO, "
                                   "U_IP, U_DATE) VALUES (:SALE_DATE, :LOCKER_NO, :LOCKER_SEQ, "
                                   ":ITEM_SEQ, :ITEM_NAME, :UNIT_AMT, :ITEM_QTY, :ITEM_AMT, "
                                   ":U_EMP_NO, :U_IP, %1)")
                        .arg(now),
                    row);
        }
        qint64 others = 0;
        for (int i = 0; i < line.size(); ++i)
            others += i == 0 ? 0 : line.at(i);
        const QList<ReceiptItem> summary{{QStringLiteral("그  린  피"), entr - outlets},
                                         {QStringLiteral("카  트  피"), cart},
                                         {QStringLiteral("대  여  료"), line.at(0)},
                                         {QStringLiteral("기      타"), others}};
        for (const ReceiptItem &item : summary) {
            if (item.amount == 0)   // a negative rental (the card discount) is a line too
                continue;
            Params row = v.key();
            row.insert(QStringLiteral("ITEM_SEQ"),
                       QString::number(drawNextIn(db, QStringLiteral("HA101MS"),
                                                  QStringLiteral("ITEM_SEQ"), scope)));
            row.insert(QStringLiteral("LOCKER_NO_PLUS"), v.lockerNo);
            row.insert(QStringLiteral("ITEM_NAME"), item.name);
            row.insert(QStringLiteral("ITEM_AMT"), QString::number(item.amount));
            row.insert(QStringLiteral("U_EMP_NO"), call.empNo());
            row.insert(QStringLiteral("U_IP"), call.ip());
            db.exec(QStringLiteral("INSERT INTO HA101MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, "
                                   "ITEM_SEQ, LOCKER_NO_PLUS, ITEM_NAME, ITEM_AMT, U_EMP_NO, U_IP, "
                                   "U_DATE) VALUES (:SALE_DATE, :LOCKER_NO, :LOCKER_SEQ, "
                                   ":ITEM_SEQ, :LOCKER_NO_PLUS, :ITEM_NAME, :ITEM_AMT, :U_EMP_NO, "
                                   ":U_IP, %1)")
                        .arg(now),
                    row);
        }
    });
}

// --- Team remarks (PR_HAI030_07) -----------------------------------------------------------------

// HA010MS.REMARKS is TEXT without a declared size; the visit's notes are held to the 200
// characters the check-in's notes allow (CheckinProcedures.cpp), so that every screen that
// shows them can.
constexpr int kRemarksChars = 200;

void registerTeamRemarks(db::ProcRegistry &registry)
{
    db::ProcDecl p(QStringLiteral("PR_HAI030_07"), db::ProcKind::Write);
    const db::InParam saleDate = p.in("ASALE_DATE");
    const db::InParam ioGubun = p.in("AIO_GUBUN");
    const db::InParam comeTime = p.in("ACOME_TIME");
    const db::InParam remarks = p.in("AREMARKS");
    p.in("AU_EMP_NO");
    p.in("AU_IP");
    registry.add(p, [=](db::ProcCall &call) {
        db::Database &db = call.db();
        db.requireTransaction(call.name());
        const QString date = call.date(saleDate);
        const QString course = call.text(ioGubun).trimmed().toUpper();
        const QString time = call.text(comeTime).trimmed();
        if (course.isEmpty() || time.isEmpty())
            refuse(QStringLiteral("팀의 코스와 시간을 정확히 입력하십시오. (%1 %2)").arg(course, time));
        const QString text = call.text(remarks).trimmed();
        const qsizetype chars = text.toUcs4().size();
        if (chars > kRemarksChars)
            refuse(QStringLiteral("비고는 %1자까지 입력할 수 있습니다. (입력 %2자)")
                       .arg(kRemarksChars)
                       .arg(chars));
        requireOpenDay(db, date);
        const Params team{{QStringLiteral("SALE_DATE"), date},
                          {QStringLiteral("COME_COURSE"), course},
                          {QStringLiteral("COME_TIME"), time}};
        const QString teamWhere = QStringLiteral(
            "SALE_DATE = :SALE_DATE AND COME_COURSE = :COME_COURSE AND COME_TIME = :COME_TIME");
        db::Query q(db);
        q.setSql(QStringLiteral("SELECT LOCKER_NO, LOCKER_SEQ FROM HA010MS WHERE %1 ORDER BY "
                                "LOCKER_NO, LOCKER_SEQ")
                     .arg(teamWhere));
        for (auto it = team.begin(); it != team.end(); ++it)
            q.bind(it.key(), it.value());
        q.open();
        QList<Visit> visits;
        while (q.next())
            visits.append({date, q.value(0), TextToInt64(q.value(1)), {}});
        q.close();
        if (visits.isEmpty())
            refuse(QStringLiteral("팀 정보가 없습니다. (%1 %2 %3)")
                       .arg(FormatYmd(date), course, time));
        // In key order, as every caller that takes more than one visit.
        for (Visit &v : visits)
            lockVisit(db, v);
        Params values = team;
        values.insert(QStringLiteral("REMARKS"), text);
        values.insert(QStringLiteral("U_EMP_NO"), call.empNo());
        values.insert(QStringLiteral("U_IP"), call.ip());
        db.exec(QStringLiteral("UPDATE HA010MS SET REMARKS = :REMARKS, U_EMP_NO = :U_EMP_NO, "
                               "U_IP = :U_IP, U_DATE = %1 WHERE %2")
                    .arg(db.dialect().nowText(), teamWhere),
                values);
    });
}

// --- Card discount (PR_HAI030_08) ---------------------------------------------------------------

// ACARD_DC "Y" posts the card-discount item (FeePosting.h: a negative rental line of
// kCardDiscountMenu, deferred) on an open visit, "N" takes it off again, and "E" records a
// discount the visit's paid bill line already carries (its rental less the discount) but that
// has no item row: the row is written then, taken into the settlement like the rest of the
// visit's charges, and a second "E" finds it and does nothing.
void registerCardDiscount(db::ProcRegistry &registry)
{
    db::ProcDecl p(QStringLiteral("PR_HAI030_08"), db::ProcKind::Write);
    const db::InParam saleDate = p.in("ASALE_DATE");
    const db::InParam lockerNo = p.in("ALOCKER_NO");
    const db::InParam lockerSeq = p.in("ALOCKER_SEQ");
    p.in("AU_EMP_NO");
    p.in("AU_IP");
    const db::InParam cardDc = p.in("ACARD_DC");
    registry.add(p, [=](db::ProcCall &call) {
        db::Database &db = call.db();
        const QString mode = call.text(cardDc).trimmed().toUpper();
        if (mode != QLatin1String("Y") && mode != QLatin1String("N") && mode != QLatin1String("E"))
            refuse(QStringLiteral("카드할인 구분은 'Y'(적용), 'N'(해제), 'E'(기존 할인 기록)만 "
                                  "가능합니다. (%1)")
                       .arg(mode));
        const Visit v = openVisit(call, saleDate, lockerNo, lockerSeq);
        const VisitKey key{v.saleDate, v.lockerNo, v.lockerSeq};
        const PostAudit audit{call.empNo(), call.ip()};
        const bool has = hasCardDiscount(db, key);
        if (mode == QLatin1String("E")) {
            if (has)
                return;
            const std::optional<Line> line = lineOf(db, v, kSettlement);
            if (!line || !line->paid)
                refuse(QStringLiteral("%1번 락카는 정산되지 않아 기존 카드할인을 기록할 수 "
                                      "없습니다.")
                           .arg(v.text()));
            applyCardDiscount(db, key, audit);
            return;
        }
        const bool paid =
            db.scalar(QStringLiteral("SELECT PAY_YN FROM HA010MS WHERE %1").arg(kVisitWhere),
                      v.key())
                .trimmed()
            == QLatin1String("Y");
        if (paid)
            refuse(QStringLiteral("%1번 락카는 이미 정산되어 카드할인을 바꿀 수 없습니다.")
                       .arg(v.text()));
        const QString holder = otherMarkHolder(call, v);
        if (!holder.isEmpty())
            refuse(QStringLiteral("%1번 락카는 다른 곳(%2)에서 정산중이어서 카드할인을 바꿀 수 "
                                  "없습니다.")
                       .arg(v.text(), holder));
        if (mode == QLatin1String("Y")) {
            if (has)
                refuse(QStringLiteral("%1번 락카는 이미 카드할인이 적용되어 있습니다.").arg(v.text()));
            applyCardDiscount(db, key, audit);
            return;
        }
        if (!has)
            refuse(QStringLiteral("%1번 락카에는 해제할 카드할인이 없습니다.").arg(v.text()));
        if (removeCardDiscount(db, key) == 0)
            refuse(QStringLiteral("%1번 락카의 카드할인은 정산 또는 선불 처리되어 해제할 수 "
                                  "없습니다.")
                       .arg(v.text()));
    });
}

} // namespace

void registerPostingProcedures(db::ProcRegistry &registry)
{
    registerChargeStamp(registry);
    registerBillLine(registry);
    {
        db::ProcDecl p(QStringLiteral("PR_HAI030_03"), db::ProcKind::Write);
        const TenderParams t = declareTender(p);
        registry.add(p, [=](db::ProcCall &call) { postTender(call, t, kSettlement); });
    }
    registerPrepaid(registry);
    registerReceiptItems(registry);
    registerTeamRemarks(registry);
    registerCardDiscount(registry);
}

} // namespace server
