/*
 * Registers the write procedure PR_HAI040_01, which adds, changes or removes one post-paid
 * business-place bill in HA030MS per call. The handler checks the edit status, the key parts and
 * the sale flag, and refuses a closed day. It then reads the stored bill under its lock and works
 * out two visits from it and the sent locker number: the one the bill leaves and the one it joins.
 * Both go through requireOpenVisit before anything is written. Every refusal except the final
 * row-count test comes before the single INSERT, UPDATE or DELETE.
 */
#include "server/FrontDeskProcedures.h"

#include "core/Utils.h"

#include <optional>

// PR_HAI040_01: the day's post-paid business-place bills (HA030MS), edited row by row from the
// locker post-pay screen. A bill is named by (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, SEQ_NO);
// the list sends no old key, so the key of a stored bill never changes ("2" adds a bill, "1"
// changes the rest of it, "3" removes it).
//
// The visit that pays a bill (DECI_LOCKER_NO, DECI_LOCKER_SEQ) is decided here, never taken
// from the list: a bill moved to a locker joins the open, unpaid visit of that locker on the
// bill's date. A bill is never moved onto or off a visit that is paid (HA010MS.PAY_YN 'Y') or
// that a cashier holds in settlement (its HA090MS mark), and the amount or sale flag of a bill
// on such a visit does not change either: the cashier's sums would no longer hold.

namespace server {

namespace {

const QString kInsert = QStringLiteral("2");
const QString kUpdate = QStringLiteral("1");
const QString kDelete = QStringLiteral("3");

// The five parts that name one HA030MS row. bindKey binds all five under the column names used by
// every statement here, and billText shows the last four in messages.
struct BillKey
{
    QString saleDate;
    QString upjangCode;
    QString posNo;
    QString billNo;
    QString seqNo;
};

// The stored columns that decide whether an edit touches a visit's sums: the flag, the amount and
// the paying visit, whose locker columns are read trimmed.
struct StoredBill
{
    QString saleYn;
    qint64 saleAmt = 0;
    QString deciLockerNo;
    QString deciLockerSeq;   // "" when the bill pays with no visit yet
};

// A visit of the bill's date; an empty locker number is no visit.
struct Visit
{
    QString lockerNo;
    QString lockerSeq;
    bool isSet() const { return !lockerNo.isEmpty() && !lockerSeq.isEmpty(); }
    // Two unset visits compare equal, so a bill that has no visit and keeps none needs no visit
    // check.
    bool operator==(const Visit &o) const
    {
        return lockerNo == o.lockerNo && lockerSeq == o.lockerSeq;
    }
};

QString billText(const BillKey &key)
{
    return QStringLiteral("영업장 %1, POS %2, 영수증 %3, 순번 %4")
        .arg(key.upjangCode, key.posNo, key.billNo, key.seqNo);
}

void bindKey(db::Query &q, const BillKey &key)
{
    q.bind(QStringLiteral("SALE_DATE"), key.saleDate)
        .bind(QStringLiteral("UPJANG_CODE"), key.upjangCode)
        .bind(QStringLiteral("POS_NO"), key.posNo)
        .bind(QStringLiteral("BILL_NO"), key.billNo)
        .bind(QStringLiteral("SEQ_NO"), key.seqNo);
}

// Each refusal throws db::DbError carrying the screen's message, so no statement after a refuse
// call runs.
void refuse(const QString &message)
{
    throw db::DbError(message);
}

// The stored bill under its row lock. A bill kept twice under one key (a sale and its void
// under the same receipt line) is found by the sale flag the list sends.
std::optional<StoredBill> lockBill(db::Database &db, const BillKey &key, const QString &saleYn)
{
    db::Query q(db);
    // The ORDER BY ranks the row whose SALE_YN matches the sent flag first, and only the first row
    // is read: with a sale and its void under one key, flag "N" picks the void. When no row has
    // that flag, the other row is still returned. That is how an update from Y to N finds the
    // stored Y row.
    q.setSql(QStringLiteral("SELECT SALE_YN, SALE_AMT, DECI_LOCKER_NO, DECI_LOCKER_SEQ "
                            "FROM HA030MS WHERE SALE_DATE = :SALE_DATE "
                            "AND UPJANG_CODE = :UPJANG_CODE AND POS_NO = :POS_NO "
                            "AND BILL_NO = :BILL_NO AND SEQ_NO = :SEQ_NO "
                            "ORDER BY CASE WHEN SALE_YN = :SALE_YN THEN 0 ELSE 1 END%1")
                 .arg(db.dialect().forUpdate()));
    bindKey(q, key);
    q.bind(QStringLiteral("SALE_YN"), saleYn);
    q.open();
    if (!q.next())
        return std::nullopt;
    StoredBill bill{q.value(0), TextToInt64(q.value(1)), q.value(2).trimmed(),
                    q.value(3).trimmed()};
    q.close();
    return bill;
}

bool isDayClosed(db::Database &db, const QString &saleDate)
{
    // Only CLOSE_YN 'Y' counts as closed; any other value lets the edit go on.
    return db.scalar(QStringLiteral("SELECT CLOSE_YN FROM HC010MS WHERE SALE_DATE = :SALE_DATE"),
                     {{QStringLiteral("SALE_DATE"), saleDate}})
           == QLatin1String("Y");
}

bool lockerExists(db::Database &db, const QString &lockerNo)
{
    return TextToInt64(db.scalar(
               QStringLiteral("SELECT COUNT(*) FROM HA200MS WHERE LOCKER_NO = :LOCKER_NO"),
               {{QStringLiteral("LOCKER_NO"), lockerNo}}))
           > 0;
}

// The open, unpaid visit of the locker on the date (the latest when there are several).
Visit openVisitOf(db::Database &db, const QString &saleDate, const QString &lockerNo)
{
    // An unknown locker is refused before any visit is looked for. This keeps a wrong number apart
    // from a locker with no open visit.
    if (!lockerExists(db, lockerNo))
        refuse(QStringLiteral("%1번은 등록되지 않은 락카번호입니다.\r확정락카번호를 확인하십시오.")
                   .arg(lockerNo));
    db::Query q(db);
    // PAY_YN NULL counts as unpaid. With open visits 1 and 3 of the locker, the descending order
    // returns 3.
    q.setSql(QStringLiteral("SELECT LOCKER_SEQ FROM HA010MS WHERE SALE_DATE = :SALE_DATE "
                            "AND LOCKER_NO = :LOCKER_NO AND COALESCE(PAY_YN, 'N') <> 'Y' "
                            "ORDER BY LOCKER_SEQ DESC"));
    q.bind(QStringLiteral("SALE_DATE"), saleDate).bind(QStringLiteral("LOCKER_NO"), lockerNo);
    q.open();
    if (!q.next()) {
        q.close();
        // No unpaid visit was found, so every visit this count finds is a paid one. A count above
        // zero means the locker's guests already settled; zero means the locker had no visit that
        // day.
        const qint64 paid = TextToInt64(db.scalar(
            QStringLiteral("SELECT COUNT(*) FROM HA010MS WHERE SALE_DATE = :SALE_DATE "
                           "AND LOCKER_NO = :LOCKER_NO"),
            {{QStringLiteral("SALE_DATE"), saleDate}, {QStringLiteral("LOCKER_NO"), lockerNo}}));
        if (paid > 0)
            refuse(QStringLiteral("%1번 락카의 내장객은 이미 정산이 끝났습니다.\r"
                                  "후불 전표를 이 락카로 옮길 수 없습니다.")
                       .arg(lockerNo));
        refuse(QStringLiteral("%1번 락카에 정산되지 않은 내장객이 없습니다.\r"
                              "확정락카번호를 확인하십시오.")
                   .arg(lockerNo));
    }
    const Visit visit{lockerNo, q.value(0)};
    q.close();
    return visit;
}

// Refuses a paid visit or one held in settlement; `what` says how the bill touches it.
void requireOpenVisit(db::Database &db, const QString &saleDate, const Visit &visit,
                      const QString &what)
{
    db::Query q(db);
    // The visit row is read under its lock, so its PAY_YN and marks cannot change before this call
    // writes. A visit with no row passes the paid test, and only the mark test applies.
    q.setSql(QStringLiteral("SELECT PAY_YN FROM HA010MS WHERE SALE_DATE = :SALE_DATE "
                            "AND LOCKER_NO = :LOCKER_NO AND LOCKER_SEQ = :LOCKER_SEQ%1")
                 .arg(db.dialect().forUpdate()));
    q.bind(QStringLiteral("SALE_DATE"), saleDate)
        .bind(QStringLiteral("LOCKER_NO"), visit.lockerNo)
        .bind(QStringLiteral("LOCKER_SEQ"), visit.lockerSeq);
    q.open();
    const bool found = q.next();
    const QString payYn = found ? q.value(0) : QString();
    q.close();
    const QString name = QStringLiteral("%1번 락카(순번 %2)").arg(visit.lockerNo, visit.lockerSeq);
    if (payYn == QLatin1String("Y"))
        refuse(QStringLiteral("%1는 이미 정산이 끝난 내장객입니다.\r%2").arg(name, what));
    // Any HA090MS mark on the visit refuses, whoever holds it, the caller included.
    const qint64 marks = TextToInt64(db.scalar(
        QStringLiteral("SELECT COUNT(*) FROM HA090MS WHERE SALE_DATE = :SALE_DATE "
                       "AND LOCKER_NO = :LOCKER_NO AND LOCKER_SEQ = :LOCKER_SEQ"),
        {{QStringLiteral("SALE_DATE"), saleDate},
         {QStringLiteral("LOCKER_NO"), visit.lockerNo},
         {QStringLiteral("LOCKER_SEQ"), visit.lockerSeq}}));
    if (marks > 0)
        refuse(QStringLiteral("%1는 현재 정산중입니다.\r%2").arg(name, what));
}

QString upjangNameOf(db::Database &db, const QString &upjangCode)
{
    db::Query q(db);
    q.setSql(QStringLiteral("SELECT UPJANG_NAME FROM JA010MS WHERE UPJANG_CODE = :UPJANG_CODE"));
    q.bind(QStringLiteral("UPJANG_CODE"), upjangCode);
    q.open();
    if (!q.next())
        refuse(QStringLiteral("영업장코드 %1은(는) 등록되지 않은 영업장입니다.").arg(upjangCode));
    const QString name = q.value(0);
    q.close();
    return name;
}

} // namespace

void registerPostPayProcedures(db::ProcRegistry &registry)
{
    db::ProcDecl p(QStringLiteral("PR_HAI040_01"), db::ProcKind::Write);
    const db::InParam saleDate = p.in("ASALE_DATE");
    const db::InParam upjangCode = p.in("AUPJANG_CODE");
    // Declared but never read. The stored name comes from JA010MS through upjangNameOf, and the
    // employee and address come from call.empNo() and call.ip().
    p.in("AUPJANG_NAME");
    const db::InParam posNo = p.in("APOS_NO");
    const db::InParam billNo = p.in("ABILL_NO");
    const db::InParam saleYn = p.in("ASALE_YN");
    const db::InParam seqNo = p.in("ASEQ_NO");
    const db::InParam saleAmt = p.in("ASALE_AMT");
    const db::InParam hotelRsvNo = p.in("AHOTEL_RSV_NO");
    const db::InParam hotelManageNo = p.in("AHOTEL_MANAGE_NO");
    const db::InParam hotelSeqNo = p.in("AHOTEL_SEQ_NO");
    const db::InParam saveGubun = p.in("ASAVE_GUBUN");
    const db::InParam tempLockerNo = p.in("ATEMP_LOCKER_NO");
    const db::InParam deciLockerNo = p.in("ADECI_LOCKER_NO");
    const db::InParam tempLockerSeq = p.in("ATEMP_LOCKER_SEQ");
    p.in("ADECI_LOCKER_SEQ");   // decided here from the locker's open visit
    p.in("AU_EMP_NO");
    p.in("AU_IP");
    const db::InParam editStatus = p.in("AEDITSTATUS");

    registry.add(p, [=](db::ProcCall &call) {
        db::Database &db = call.db();
        const QString status = call.text(editStatus).trimmed();
        // The status is trimmed, so " 2" counts as an insert. Anything but the three codes is
        // refused before the day or the bill is read.
        if (status != kInsert && status != kUpdate && status != kDelete)
            refuse(QStringLiteral("처리구분이 올바르지 않습니다: %1").arg(status));

        BillKey key;
        key.saleDate = call.date(saleDate);
        key.upjangCode = call.text(upjangCode).trimmed();
        key.posNo = call.text(posNo).trimmed();
        key.billNo = call.text(billNo).trimmed();
        key.seqNo = call.text(seqNo).trimmed();
        // These are pointers into key, so each check sees the trimmed values just set. The sale
        // date is not in the list; it is taken through call.date.
        const struct
        {
            const QString *value;
            const char16_t *caption;
        } required[] = {{&key.upjangCode, u"영업장코드"},
                        {&key.posNo, u"POS번호"},
                        {&key.billNo, u"영수증번호"},
                        {&key.seqNo, u"순번"}};
        for (const auto &r : required) {
            if (r.value->isEmpty())
                refuse(QStringLiteral("%1을(를) 입력하십시오.").arg(QString::fromUtf16(r.caption)));
        }
        const QString flag = call.text(saleYn).trimmed();
        // A delete needs no valid flag. lockBill ranks the rows by whatever was sent, and the
        // DELETE uses the stored row's own flag.
        if (status != kDelete && flag != QLatin1String("Y") && flag != QLatin1String("N"))
            refuse(QStringLiteral("판매여부는 정상(Y) 또는 Void(N)만 가능합니다. (%1)")
                       .arg(billText(key)));
        // Checked for all three modes, before the bill is locked.
        if (isDayClosed(db, key.saleDate))
            refuse(QStringLiteral("%1은(는) 마감된 영업일자입니다.\r후불 전표를 수정할 수 없습니다.")
                       .arg(key.saleDate));

        const std::optional<StoredBill> stored = lockBill(db, key, flag);
        if (status == kInsert && stored)
            refuse(QStringLiteral("이미 등록된 후불 전표입니다.\r(%1)").arg(billText(key)));
        if (status != kInsert && !stored)
            refuse(QStringLiteral("후불 전표가 없습니다. 다시 조회하십시오.\r(%1)")
                       .arg(billText(key)));

        // An insert has no stored bill, so source stays unset and only the target can need a
        // check.
        const Visit source = stored ? Visit{stored->deciLockerNo, stored->deciLockerSeq} : Visit{};
        const QString moveOff = QStringLiteral("후불 전표를 옮기거나 고칠 수 없습니다. (%1)")
                                    .arg(billText(key));
        const QString moveOn = QStringLiteral("후불 전표를 이 락카로 옮길 수 없습니다. (%1)")
                                   .arg(billText(key));

        if (status == kDelete) {
            // A bill that pays no visit is removed without any visit check.
            if (source.isSet())
                requireOpenVisit(db, key.saleDate, source, moveOff);
            db::Query del(db);
            del.setSql(QStringLiteral("DELETE FROM HA030MS WHERE SALE_DATE = :SALE_DATE "
                                      "AND UPJANG_CODE = :UPJANG_CODE AND POS_NO = :POS_NO "
                                      "AND BILL_NO = :BILL_NO AND SEQ_NO = :SEQ_NO "
                                      "AND SALE_YN = :SALE_YN"));
            bindKey(del, key);
            // The stored flag, not the sent one, so only the row lockBill locked is removed and
            // its twin under the same key stays.
            del.bind(QStringLiteral("SALE_YN"), stored->saleYn);
            del.exec();
            return;
        }

        const qint64 amount = call.number(saleAmt);
        const QString name = upjangNameOf(db, key.upjangCode);

        // The paying visit: kept while the locker stays, else the locker's open visit.
        const QString deciNo = call.text(deciLockerNo).trimmed();
        // An empty locker number leaves target unset, which takes the bill off its visit. Example:
        // with source 105/2, a sent "105" keeps 105/2 even if a later open visit of 105 exists. A
        // sent "107" joins 107's latest unpaid visit, or is refused.
        Visit target;
        if (!deciNo.isEmpty()) {
            if (source.isSet() && deciNo == source.lockerNo)
                target = source;
            else
                target = openVisitOf(db, key.saleDate, deciNo);
        }
        // A move checks both ends, each under its own lock. A bill that stays is checked only when
        // its amount or flag changes, so columns such as the hotel numbers or the temporary locker
        // can still be edited on a paid or held visit.
        if (!(target == source)) {
            if (source.isSet())
                requireOpenVisit(db, key.saleDate, source, moveOff);
            if (target.isSet())
                requireOpenVisit(db, key.saleDate, target, moveOn);
        } else if (source.isSet() && (stored->saleAmt != amount || stored->saleYn != flag)) {
            requireOpenVisit(db, key.saleDate, source, moveOff);
        }

        // A temporary sequence of zero or below is stored as an empty value, not as 0.
        const qint64 tempSeq = call.number(tempLockerSeq);
        db::Query q(db);
        if (status == kInsert) {
            q.setSql(QStringLiteral(
                         "INSERT INTO HA030MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, SALE_YN, "
                         "SEQ_NO, UPJANG_NAME, SALE_AMT, HOTEL_RSV_NO, HOTEL_MANAGE_NO, "
                         "HOTEL_SEQ_NO, SAVE_GUBUN, TEMP_LOCKER_NO, TEMP_LOCKER_SEQ, "
                         "DECI_LOCKER_NO, DECI_LOCKER_SEQ, U_EMP_NO, U_IP, U_DATE) VALUES "
                         "(:SALE_DATE, :UPJANG_CODE, :POS_NO, :BILL_NO, :NEW_SALE_YN, :SEQ_NO, "
                         ":UPJANG_NAME, :SALE_AMT, :HOTEL_RSV_NO, :HOTEL_MANAGE_NO, "
                         ":HOTEL_SEQ_NO, :SAVE_GUBUN, :TEMP_LOCKER_NO, :TEMP_LOCKER_SEQ, "
                         ":DECI_LOCKER_NO, :DECI_LOCKER_SEQ, :U_EMP_NO, :U_IP, %1)")
                         .arg(db.dialect().nowText()));
        } else {
            q.setSql(QStringLiteral(
                         "UPDATE HA030MS SET SALE_YN = :NEW_SALE_YN, UPJANG_NAME = :UPJANG_NAME, "
                         "SALE_AMT = :SALE_AMT, HOTEL_RSV_NO = :HOTEL_RSV_NO, "
                         "HOTEL_MANAGE_NO = :HOTEL_MANAGE_NO, HOTEL_SEQ_NO = :HOTEL_SEQ_NO, "
                         "SAVE_GUBUN = :SAVE_GUBUN, TEMP_LOCKER_NO = :TEMP_LOCKER_NO, "
                         "TEMP_LOCKER_SEQ = :TEMP_LOCKER_SEQ, DECI_LOCKER_NO = :DECI_LOCKER_NO, "
                         "DECI_LOCKER_SEQ = :DECI_LOCKER_SEQ, U_EMP_NO = :U_EMP_NO, "
                         "U_IP = :U_IP, U_DATE = %1 WHERE SALE_DATE = :SALE_DATE "
                         "AND UPJANG_CODE = :UPJANG_CODE AND POS_NO = :POS_NO "
                         "AND BILL_NO = :BILL_NO AND SEQ_NO = :SEQ_NO AND SALE_YN = :OLD_SALE_YN")
                         .arg(db.dialect().nowText()));
            // OLD_SALE_YN names the row to rewrite and NEW_SALE_YN sets its new flag, so a change
            // from Y to N rewrites that same row.
            q.bind(QStringLiteral("OLD_SALE_YN"), stored->saleYn);
        }
        bindKey(q, key);
        q.bind(QStringLiteral("NEW_SALE_YN"), flag)
            .bind(QStringLiteral("UPJANG_NAME"), name)
            .bind(QStringLiteral("SALE_AMT"), amount)
            .bind(QStringLiteral("HOTEL_RSV_NO"), call.text(hotelRsvNo).trimmed())
            .bind(QStringLiteral("HOTEL_MANAGE_NO"), call.text(hotelManageNo).trimmed())
            .bind(QStringLiteral("HOTEL_SEQ_NO"), call.text(hotelSeqNo).trimmed())
            .bind(QStringLiteral("SAVE_GUBUN"), call.text(saveGubun).trimmed())
            .bind(QStringLiteral("TEMP_LOCKER_NO"), call.text(tempLockerNo).trimmed())
            .bind(QStringLiteral("TEMP_LOCKER_SEQ"),
                  tempSeq > 0 ? QString::number(tempSeq) : QString())
            .bind(QStringLiteral("DECI_LOCKER_NO"), target.lockerNo)
            .bind(QStringLiteral("DECI_LOCKER_SEQ"), target.lockerSeq)
            .bind(QStringLiteral("U_EMP_NO"), call.empNo())
            .bind(QStringLiteral("U_IP"), call.ip());
        // Any count other than one written row is refused. The throw comes after the statement
        // ran, so undoing it is left to the caller's transaction.
        if (q.exec() != 1)
            refuse(QStringLiteral("후불 전표를 저장하지 못했습니다. 다시 조회하십시오.\r(%1)")
                       .arg(billText(key)));
    });
}

} // namespace server
