/*
 * Registers four write procedures that store, beside a bill's or a visit's tender lines, the
 * detail a payment dialog collected: card approvals, gift certificate uses, a group's deferred
 * amounts and a room post-pay. Each registration declares its input names, then adds a lambda that
 * reads them through the call, checks the status code, takes the day and a named advisory lock,
 * and only then reads and writes. The card and certificate procedures share openBill, tenderTotal
 * and the Bill key, and certificates also use requireBillCancelled before giving balances back.
 * Three procedures refuse by throwing db::DbError, while the room transfer returns each refusal
 * through call.refuse.
 */
#include "core/Procedures.h"

#include "server/Numbers.h"
#include "server/PostingRules.h"
#include "core/Utils.h"

#include <QHash>
#include <QMap>

#include <optional>
#include <utility>

// The tenders the payment dialogs record beside the settlement's tender lines, once those lines
// (PR_HAI030_03 / PR_HAI020_03) are written in the same transaction:
// - PR_HZI010_04: cards approved on another terminal ("이지체크"), kept in the card ledger
//   IA030MS with NORMAL_AGREE_YN 'N'. A cancellation of the bill removes those rows only: rows
//   the card gateway wrote ('Y') record what the network did and stay.
// - PR_HZI010_05: gift certificates, one HA080MS row per certificate used. A certificate of our
//   own (K0006 ITEM2 'Y') must be in the registry HA083MS and pays at most what is left on it;
//   the use is taken off in one conditional update, so two cashiers using the same certificate
//   at once never take it below zero. Other companies' certificates are only recorded. A
//   cancellation gives our own certificates back what the bill used of them.
// - PR_HZI010_06: group post-pay, the event's ledger HA081MS kept in line with the group's
//   "150" tender lines. A cancellation without a group number has nothing to do.
// - PR_HZI010_07: room post-pay sent to an in-house guest's folio (HA082MS); refusals in
//   AERROR_MSG, as the dialog reads them.
// All follow the posting model of PostingProcedures.cpp: they run in the caller's transaction,
// refuse on a closed day under the day's shared lock, lock the bill after the day, draw their
// line numbers from the allocator, and find every refusal before their first write. The amounts
// recorded for a bill never exceed its tender lines of the same kind (their mirrors in
// IA020MS under the bill key). Every cancellation mode ("2" a whole bill, "3" one locker's line)
// of a bill or visit that has no rows of their own is a no-op, not a refusal: the settlement's
// cancellation calls them all for each row it cancels.

namespace server {

namespace {

using Params = QHash<QString, QString>;

// The AEDITSTATUS codes every procedure here accepts; any other code is refused before the day is
// checked or a lock is taken.
const QString kSave = QStringLiteral("1");
const QString kCancelBill = QStringLiteral("2");
const QString kCancelLine = QStringLiteral("3");
// Compared with IA020MS.REMARKS, so that only the bill's card tender lines marked this way count
// toward the limit for approvals made elsewhere.
const QString kEasyCheck = QStringLiteral("이지체크");

// Throws and leaves the procedure at once; openBill, positiveAmount, requireBillCancelled and the
// card, certificate and group procedures all refuse through it.
[[noreturn]] void refuse(const QString &text)
{
    throw db::DbError(text);
}

// The bill key of one call, read and trimmed once by openBill and then handed to every query on
// that bill.
struct Bill
{
    QString saleDate;
    QString upjang;
    QString pos;
    QString billNo;
    // The key as named bind values that match kBillWhere; the INSERTs copy it and add their own
    // columns.
    Params params() const
    {
        return {{QStringLiteral("SALE_DATE"), saleDate},
                {QStringLiteral("UPJANG_CODE"), upjang},
                {QStringLiteral("POS_NO"), pos},
                {QStringLiteral("BILL_NO"), billNo}};
    }
    // The same four columns as an ordered list, the form drawNextIn takes for the scope within
    // which it numbers rows.
    QList<std::pair<QString, QString>> scope() const
    {
        return {{QStringLiteral("SALE_DATE"), saleDate},
                {QStringLiteral("UPJANG_CODE"), upjang},
                {QStringLiteral("POS_NO"), pos},
                {QStringLiteral("BILL_NO"), billNo}};
    }
};

// Binds exactly the names Bill::params supplies, so any query built on it runs with bill.params()
// or with a copy extended by its own values.
const QString kBillWhere = QStringLiteral("SALE_DATE = :SALE_DATE AND UPJANG_CODE = :UPJANG_CODE "
                                          "AND POS_NO = :POS_NO AND BILL_NO = :BILL_NO");

// Checks the status and the bill key, then takes the day and the bill (in that order).
Bill openBill(db::ProcCall &call, const QString &status, const db::InParam &date,
              const db::InParam &upjang, const db::InParam &pos, const db::InParam &billNo,
              const QString &ledger)
{
    db::Database &db = call.db();
    db.requireTransaction(call.name());
    // The status is checked first, so a call with a wrong code is refused before the day is
    // checked or the bill is locked.
    if (status != kSave && status != kCancelBill && status != kCancelLine)
        refuse(QStringLiteral("%1: 처리구분(%2)이 올바르지 않습니다.").arg(call.name(), status));
    Bill bill{call.date(date), call.text(upjang).trimmed(), call.text(pos).trimmed(),
              call.text(billNo).trimmed()};
    // The sale date goes through call.date; only the three text parts are checked here, and a
    // value of blanks trims to empty and is refused.
    if (bill.upjang.isEmpty() || bill.pos.isEmpty() || bill.billNo.isEmpty())
        refuse(QStringLiteral("업장, POS, 전표번호를 정확히 입력하십시오."));
    requireOpenDay(db, bill.saleDate);
    // The lock name starts with the ledger table, so the card and certificate procedures on one
    // bill use different names and do not wait on each other, while two calls for the same ledger
    // and bill share one name.
    advisoryLock(db, QStringLiteral("%1|%2|%3|%4|%5")
                         .arg(ledger, bill.saleDate, bill.upjang, bill.pos, bill.billNo));
    return bill;
}

// A positive amount in won; `what` names it in the refusal.
qint64 positiveAmount(const db::ProcCall &call, const db::InParam &param, const QString &what)
{
    const QString text = call.text(param).trimmed();
    bool ok = false;
    // toLongLong takes no separators or decimals: " 500 " becomes 500 after trimming, "12,000" and
    // "1.5" fail to parse, and "0" or "-100" parse but are refused as not positive.
    const qint64 amount = text.toLongLong(&ok);
    if (!ok || amount <= 0)
        refuse(QStringLiteral("%1(%2)을(를) 0보다 큰 원 단위 숫자로 입력하십시오.").arg(what, text));
    return amount;
}

// What the bill's tender lines of `payCode` (with `remarks` when given) pay: their IA020MS mirrors.
qint64 tenderTotal(db::Database &db, const Bill &bill, const QString &payCode,
                   const QString &remarks = QString())
{
    // Sums SALE_AMT over the bill's IA020MS rows of one pay code; with no such rows COALESCE gives
    // 0, so a check against it refuses any positive amount.
    Params params = bill.params();
    params.insert(QStringLiteral("PAY_CODE"), payCode);
    QString sql = QStringLiteral("SELECT COALESCE(SUM(SALE_AMT), 0) FROM IA020MS WHERE ")
                  + kBillWhere + QStringLiteral(" AND PAY_CODE = :PAY_CODE");
    // An empty remarks adds no filter: with lines of 30,000 and 20,000 under "160", the result is
    // 50,000 whatever their REMARKS say.
    if (!remarks.isEmpty()) {
        sql += QStringLiteral(" AND REMARKS = :REMARKS");
        params.insert(QStringLiteral("REMARKS"), remarks);
    }
    return db.scalar(sql, params).toLongLong();
}

// A cancellation gives back what a bill recorded beside its tender lines of `payCode` only once
// those lines are gone (the bill's cancellation removes them first), and, for a settlement
// bill, only to the cashier who holds the bill's visit: else a paid bill would keep its tender
// lines while the certificate, say, is given back. The visit is found by its bill key (locker
// + sequence + "D"); where two visits' keys read alike, holding one of them is enough.
void requireBillCancelled(db::ProcCall &call, const Bill &bill, const QString &payCode,
                          const QString &what)
{
    db::Database &db = call.db();
    Params lines = bill.params();
    lines.insert(QStringLiteral("PAY_CODE"), payCode);
    // Any remaining IA020MS row of the pay code refuses the cancellation, whatever its amount; a
    // bill whose lines are already gone moves on.
    if (TextToInt64(db.scalar(QStringLiteral("SELECT COUNT(*) FROM IA020MS WHERE ") + kBillWhere
                                  + QStringLiteral(" AND PAY_CODE = :PAY_CODE"),
                              lines))
        > 0)
        refuse(QStringLiteral("전표 %1의 %2 입금 내역이 남아 있어 %2 사용을 취소할 수 없습니다. "
                              "정산을 먼저 취소하십시오.")
                   .arg(bill.billNo, what));
    // Only a bill number ending in "D" under upjang "2001" goes on to the visit check; every other
    // bill is cleared by the line check alone.
    if (!bill.billNo.endsWith(u'D') || bill.upjang != QLatin1String("2001"))
        return;
    db::Query q(db);
    q.setSql(QStringLiteral("SELECT LOCKER_NO, LOCKER_SEQ FROM HA010MS WHERE SALE_DATE = "
                            ":SALE_DATE AND LOCKER_NO || CAST(LOCKER_SEQ AS TEXT) = :KEY"));
    q.bind(QStringLiteral("SALE_DATE"), bill.saleDate);
    // The number without its last character is compared with LOCKER_NO followed by LOCKER_SEQ as
    // text: bill "1015D" gives "1015", which matches locker "101" sequence 5 and locker "10"
    // sequence 15 alike.
    q.bind(QStringLiteral("KEY"), bill.billNo.chopped(1));
    q.open();
    // The matches are copied out and the query is closed before holdsSettlementMark runs, so no
    // cursor of this function is open during its reads.
    QList<std::pair<QString, QString>> visits;
    while (q.next())
        visits.append({q.value(0).trimmed(), q.value(1).trimmed()});
    q.close();
    // One held mark among the matches is enough; when nothing matches, or no match is held, the
    // cancellation is refused.
    for (const auto &[locker, seq] : visits) {
        if (holdsSettlementMark(call, bill.saleDate, locker, seq))
            return;
    }
    refuse(QStringLiteral("전표 %1의 락카는 이 화면에서 정산중으로 등록되어 있지 않습니다. "
                          "다시 조회하십시오.")
               .arg(bill.billNo));
}

// --- Cards approved elsewhere (PR_HZI010_04) ---------------------------------------------------

void registerEasyCheck(db::ProcRegistry &registry)
{
    db::ProcDecl p(QStringLiteral("PR_HZI010_04"), db::ProcKind::Write);
    const db::InParam saleDate = p.in("ASALE_DATE");
    const db::InParam upjang = p.in("AUPJANG_CODE");
    const db::InParam posNo = p.in("APOS_NO");
    const db::InParam billNo = p.in("ABILL_NO");
    const db::InParam saleYn = p.in("ASALE_YN");
    const db::InParam agreeYn = p.in("AAGREE_YN");
    const db::InParam saleAmt = p.in("ASALE_AMT");
    const db::InParam cardNo = p.in("ACARD_NO");
    const db::InParam validThru = p.in("AVALID_THRU");
    const db::InParam halbu = p.in("AHALBU_MONTH");
    const db::InParam agreeNo = p.in("AAGREE_NO");
    const db::InParam orgAgreeNo = p.in("AORG_AGREE_NO");
    const db::InParam companyCode = p.in("ACARD_COMPANY_CODE");
    const db::InParam companyName = p.in("ACARD_COMPANY_NAME");
    const db::InParam issueCode = p.in("AISSUE_COMPANY_CODE");
    const db::InParam issueName = p.in("AISSUE_COMPANY_NAME");
    const db::InParam joinNo = p.in("ACARD_JOIN_NO");
    const db::InParam agreeDate = p.in("AAGREE_DATE");
    p.in("ANORMAL_AGREE_YN");
    const db::InParam trackTwo = p.in("ATRACK_TWO");
    p.in("AU_EMP_NO");
    p.in("AU_IP");
    const db::InParam editStatus = p.in("AEDITSTATUS");
    // The declared parameters are captured by value, so they stay valid inside the registered
    // lambda after this function returns.
    registry.add(p, [=](db::ProcCall &call) {
        const QString status = call.text(editStatus).trimmed();
        const Bill bill = openBill(call, status, saleDate, upjang, posNo, billNo,
                                   QStringLiteral("IA030MS"));
        db::Database &db = call.db();
        // Both cancel modes delete the same rows: a line cancellation ("3") also clears every 'N'
        // row of the bill, and a bill with none deletes nothing and succeeds.
        if (status != kSave) {
            // Only the rows of approvals made elsewhere: the gateway's rows stay.
            db.exec(QStringLiteral("DELETE FROM IA030MS WHERE ") + kBillWhere
                        + QStringLiteral(" AND NORMAL_AGREE_YN = 'N'"),
                    bill.params());
            return;
        }
        // The amount, the instalment months and the approval number are checked, then the bill
        // total; every refusal comes before PAY_SEQ is drawn or a row is written.
        const qint64 amount = positiveAmount(call, saleAmt, QStringLiteral("승인금액"));
        const qint64 months = call.number(halbu);
        // Only a negative count is refused; 0 passes and is stored as 0.
        if (months < 0)
            refuse(QStringLiteral("할부개월을 정확히 입력하십시오."));
        const QString agree = call.text(agreeNo).trimmed();
        if (agree.isEmpty())
            refuse(QStringLiteral("이지체크 승인번호를 입력하십시오."));
        // Only earlier 'N' rows of this bill count against the limit; the gateway's 'Y' rows are
        // not added.
        const qint64 recorded =
            db.scalar(QStringLiteral("SELECT COALESCE(SUM(SALE_AMT), 0) FROM IA030MS WHERE ")
                          + kBillWhere + QStringLiteral(" AND NORMAL_AGREE_YN = 'N'"),
                      bill.params())
                .toLongLong();
        // The day's payment-code update files these lines under "125"; before it they are "120".
        const qint64 paid = tenderTotal(db, bill, QStringLiteral("120"), kEasyCheck)
                            + tenderTotal(db, bill, QStringLiteral("125"), kEasyCheck);
        // With an easy-check line of 50,000 and an earlier row of 30,000, an approval of 20,000
        // passes, while 20,001 gives 50,001 > 50,000 and is refused.
        if (recorded + amount > paid)
            refuse(QStringLiteral("이지체크 승인금액 %1원이 전표 %2의 이지체크 입금액 %3원을 "
                                  "넘습니다. (이미 기록된 금액 %4원)")
                       .arg(amount).arg(bill.billNo).arg(paid).arg(recorded));

        // PAY_SEQ is numbered within the bill's key and is drawn only after every check, so a
        // refused call draws no number.
        const qint64 seq = drawNextIn(db, QStringLiteral("IA030MS"), QStringLiteral("PAY_SEQ"),
                                      bill.scope());
        Params row = bill.params();
        row.insert({{QStringLiteral("PAY_SEQ"), QString::number(seq)},
                    {QStringLiteral("SALE_YN"), call.text(saleYn).trimmed()},
                    {QStringLiteral("AGREE_YN"), call.text(agreeYn).trimmed()},
                    {QStringLiteral("SALE_AMT"), QString::number(amount)},
                    {QStringLiteral("CARD_NO"), call.text(cardNo).trimmed()},
                    {QStringLiteral("VALID_THRU"), call.text(validThru).trimmed()},
                    {QStringLiteral("HALBU_MONTH"), QString::number(months)},
                    {QStringLiteral("AGREE_NO"), agree},
                    {QStringLiteral("ORG_AGREE_NO"), call.text(orgAgreeNo).trimmed()},
                    {QStringLiteral("CARD_COMPANY_CODE"), call.text(companyCode).trimmed()},
                    {QStringLiteral("CARD_COMPANY_NAME"), call.text(companyName).trimmed()},
                    {QStringLiteral("ISSUE_COMPANY_CODE"), call.text(issueCode).trimmed()},
                    {QStringLiteral("ISSUE_COMPANY_NAME"), call.text(issueName).trimmed()},
                    {QStringLiteral("CARD_JOIN_NO"), call.text(joinNo).trimmed()},
                    {QStringLiteral("AGREE_DATE"), call.text(agreeDate).trimmed()},
                    {QStringLiteral("TRACK_TWO"), call.text(trackTwo)},
                    {QStringLiteral("U_EMP_NO"), call.empNo()},
                    {QStringLiteral("U_IP"), call.ip()}});
        // NORMAL_AGREE_YN is always 'N' here: that is what marks the row as approved elsewhere.
        db.exec(QStringLiteral(
                    "INSERT INTO IA030MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, PAY_SEQ, "
                    "SALE_YN, AGREE_YN, SALE_AMT, CARD_NO, VALID_THRU, HALBU_MONTH, AGREE_NO, "
                    "ORG_AGREE_NO, CARD_COMPANY_CODE, CARD_COMPANY_NAME, ISSUE_COMPANY_CODE, "
                    "ISSUE_COMPANY_NAME, CARD_JOIN_NO, AGREE_DATE, NORMAL_AGREE_YN, TRACK_TWO, "
                    "U_EMP_NO, U_IP, U_DATE) VALUES (:SALE_DATE, :UPJANG_CODE, :POS_NO, "
                    ":BILL_NO, :PAY_SEQ, :SALE_YN, :AGREE_YN, :SALE_AMT, :CARD_NO, :VALID_THRU, "
                    ":HALBU_MONTH, :AGREE_NO, :ORG_AGREE_NO, :CARD_COMPANY_CODE, "
                    ":CARD_COMPANY_NAME, :ISSUE_COMPANY_CODE, :ISSUE_COMPANY_NAME, "
                    ":CARD_JOIN_NO, :AGREE_DATE, 'N', :TRACK_TWO, :U_EMP_NO, :U_IP, %1)")
                    .arg(db.dialect().nowText()),
                row);
    });
}

// --- Gift certificates (PR_HZI010_05) ----------------------------------------------------------

void registerCertificates(db::ProcRegistry &registry)
{
    db::ProcDecl p(QStringLiteral("PR_HZI010_05"), db::ProcKind::Write);
    const db::InParam saleDate = p.in("ASALE_DATE");
    const db::InParam upjang = p.in("AUPJANG_CODE");
    const db::InParam posNo = p.in("APOS_NO");
    const db::InParam billNo = p.in("ABILL_NO");
    const db::InParam pubNo = p.in("APUB_NO");
    const db::InParam pubKind = p.in("APUB_KIND");
    const db::InParam pubAmt = p.in("APUB_AMT");
    const db::InParam useAmt = p.in("AUSE_AMT");
    p.in("AU_EMP_NO");
    p.in("AU_IP");
    const db::InParam editStatus = p.in("AEDITSTATUS");
    registry.add(p, [=](db::ProcCall &call) {
        const QString status = call.text(editStatus).trimmed();
        const Bill bill = openBill(call, status, saleDate, upjang, posNo, billNo,
                                   QStringLiteral("HA080MS"));
        db::Database &db = call.db();
        // Read once and written into each UPDATE and INSERT of the call as the time expression for
        // U_DATE.
        const QString now = db.dialect().nowText();
        if (status != kSave) {
            // Our own certificates get back what this bill used of them, then the uses go.
            const qint64 usedRows = TextToInt64(db.scalar(
                QStringLiteral("SELECT COUNT(*) FROM HA080MS WHERE ") + kBillWhere, bill.params()));
            if (usedRows > 0)
                requireBillCancelled(call, bill, QStringLiteral("160"), QStringLiteral("상품권"));
            db::Query q(db);
            // Uses are summed per certificate, so two uses of one certificate on the bill come
            // back to it as one amount.
            q.setSql(QStringLiteral("SELECT PUB_NO, SUM(USE_AMT) FROM HA080MS WHERE ")
                     + kBillWhere + QStringLiteral(" GROUP BY PUB_NO ORDER BY PUB_NO"));
            const Params key = bill.params();
            // Query is bound name by name here, while db.exec takes the whole hash.
            for (auto it = key.cbegin(); it != key.cend(); ++it)
                q.bind(it.key(), it.value());
            q.open();
            QList<std::pair<QString, QString>> uses;
            while (q.next())
                uses.append({q.value(0), q.value(1)});
            q.close();
            // Each certificate the bill used is credited, our own or not; a number with no HA083MS
            // row matches no row and changes nothing, which leaves other companies' certificates
            // untouched.
            for (const auto &[number, used] : uses) {
                db.exec(QStringLiteral("UPDATE HA083MS SET REMAIN_AMT = REMAIN_AMT + :USE_AMT, "
                                       "U_EMP_NO = :U_EMP_NO, U_IP = :U_IP, U_DATE = %1 "
                                       "WHERE PUB_NO = :PUB_NO")
                            .arg(now),
                        {{QStringLiteral("USE_AMT"), used},
                         {QStringLiteral("PUB_NO"), number},
                         {QStringLiteral("U_EMP_NO"), call.empNo()},
                         {QStringLiteral("U_IP"), call.ip()}});
            }
            // The uses are deleted only after every balance is restored, because the sums above
            // are read from these rows.
            db.exec(QStringLiteral("DELETE FROM HA080MS WHERE ") + kBillWhere, bill.params());
            return;
        }

        // The first three characters of the number are its kind, so "ABC0001" is of kind "ABC"; a
        // number shorter than three has no kind and is refused.
        const QString number = call.text(pubNo).trimmed();
        if (number.size() < 3)
            refuse(QStringLiteral("상품권번호(%1)를 정확히 입력하십시오.").arg(number));
        const QString kind = number.left(3);
        const QString sentKind = call.text(pubKind).trimmed();
        // A kind sent by the dialog only has to agree with the number; when it is empty, the
        // number's own prefix is used without a check.
        if (!sentKind.isEmpty() && sentKind != kind)
            refuse(QStringLiteral("상품권번호 %1은(는) 상품권종류 %2의 번호가 아닙니다.")
                       .arg(number, sentKind));
        const qint64 use = positiveAmount(call, useAmt, QStringLiteral("상품권 사용금액"));
        const QString faceText = call.text(pubAmt).trimmed();
        bool faceOk = false;
        // An empty face amount means none was given: face stays 0 and no face limit applies, while
        // "abc" or a negative value is refused.
        const qint64 face = faceText.isEmpty() ? 0 : faceText.toLongLong(&faceOk);
        if (!faceText.isEmpty() && (!faceOk || face < 0))
            refuse(QStringLiteral("상품권 액면금액(%1)을 원 단위 숫자로 입력하십시오.").arg(faceText));
        // With a face of 50,000, a use of 60,000 is refused here; our own certificates are also
        // checked against the registry's remaining amount below.
        if (face > 0 && use > face)
            refuse(QStringLiteral("상품권 %1의 사용금액 %2원이 액면금액 %3원을 넘습니다.")
                       .arg(number).arg(use).arg(face));

        // The K0006 row for the kind supplies three things: ITEM1 must be 'Y' for any use, ITEM2
        // 'Y' marks our own certificate, and DETAIL_NAME only names it in refusals.
        db::Query k(db);
        k.setSql(QStringLiteral("SELECT ITEM1, ITEM2, DETAIL_NAME FROM ZX010MS "
                                "WHERE HEAD = 'K0006' AND DETAIL = :KIND"));
        k.bind(QStringLiteral("KIND"), kind);
        k.open();
        if (!k.next())
            refuse(QStringLiteral("상품권종류 %1이(가) 등록되어 있지 않습니다. (%2)").arg(kind, number));
        const bool usable = k.value(0).trimmed() == QLatin1String("Y");
        const bool own = k.value(1).trimmed() == QLatin1String("Y");
        const QString kindName = k.value(2).trimmed();
        k.close();
        if (!usable)
            refuse(QStringLiteral("%1(%2)은(는) 사용할 수 없는 상품권입니다.").arg(kindName, kind));

        // All certificate uses of the bill count together against its "160" lines, whatever their
        // kind.
        const qint64 recorded =
            db.scalar(QStringLiteral("SELECT COALESCE(SUM(USE_AMT), 0) FROM HA080MS WHERE ")
                          + kBillWhere,
                      bill.params())
                .toLongLong();
        const qint64 paid = tenderTotal(db, bill, QStringLiteral("160"));
        if (recorded + use > paid)
            refuse(QStringLiteral("상품권 사용금액 %1원이 전표 %2의 상품권 입금액 %3원을 넘습니다. "
                                  "(이미 기록된 금액 %4원)")
                       .arg(use).arg(bill.billNo).arg(paid).arg(recorded));

        // For another company's certificate the face sent is stored, 0 when none was given; for
        // our own, the registry's face replaces it.
        qint64 storedFace = face;
        if (own) {
            // The certificate's row, locked: a second cashier waits here and then sees the
            // remaining amount the first one left.
            db::Query q(db);
            q.setSql(QStringLiteral("SELECT FACE_AMT, REMAIN_AMT FROM HA083MS WHERE PUB_NO = "
                                    ":PUB_NO%1")
                         .arg(db.dialect().forUpdate()));
            q.bind(QStringLiteral("PUB_NO"), number);
            q.open();
            // Our own certificate must have a registry row; a number the registry lacks is refused
            // even though its kind is our own.
            if (!q.next())
                refuse(QStringLiteral("발행되지 않은 자사상품권 번호입니다. (%1)").arg(number));
            storedFace = q.value(0).toLongLong();
            const qint64 remain = q.value(1).toLongLong();
            q.close();
            // Remain 30,000 and use 20,000 passes and leaves 10,000; a second cashier then reads
            // 10,000, so a use of 20,000 is refused below and 10,000 passes and leaves 0, after
            // which every further use stops here.
            if (remain <= 0)
                refuse(QStringLiteral("자사상품권 %1은(는) 이미 모두 사용되었습니다.").arg(number));
            if (use > remain)
                refuse(QStringLiteral("자사상품권 %1의 잔액은 %2원입니다. %3원을 사용할 수 "
                                      "없습니다.")
                           .arg(number).arg(remain).arg(use));
            // Conditional on what is left, so that the balance never goes below zero.
            const int taken = db.exec(
                QStringLiteral("UPDATE HA083MS SET REMAIN_AMT = REMAIN_AMT - :USE_AMT, "
                               "U_EMP_NO = :U_EMP_NO, U_IP = :U_IP, U_DATE = %1 "
                               "WHERE PUB_NO = :PUB_NO AND REMAIN_AMT >= :USE_MIN")
                    .arg(now),
                {{QStringLiteral("USE_AMT"), QString::number(use)},
                 {QStringLiteral("USE_MIN"), QString::number(use)},
                 {QStringLiteral("PUB_NO"), number},
                 {QStringLiteral("U_EMP_NO"), call.empNo()},
                 {QStringLiteral("U_IP"), call.ip()}});
            // The update returns the number of rows it changed; any count other than one means the
            // balance no longer covered the use, and the call is refused before an HA080MS row is
            // written.
            if (taken != 1)
                refuse(QStringLiteral("자사상품권 %1의 잔액이 부족합니다.").arg(number));
        }

        // SEQ_NO is numbered within the bill's key, after the balance has been taken.
        const qint64 seq = drawNextIn(db, QStringLiteral("HA080MS"), QStringLiteral("SEQ_NO"),
                                      bill.scope());
        Params row = bill.params();
        row.insert({{QStringLiteral("SEQ_NO"), QString::number(seq)},
                    {QStringLiteral("PUB_NO"), number},
                    {QStringLiteral("PUB_KIND"), kind},
                    {QStringLiteral("PUB_AMT"), QString::number(storedFace)},
                    {QStringLiteral("USE_AMT"), QString::number(use)},
                    {QStringLiteral("U_EMP_NO"), call.empNo()},
                    {QStringLiteral("U_IP"), call.ip()}});
        db.exec(QStringLiteral("INSERT INTO HA080MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, "
                               "SEQ_NO, PUB_NO, PUB_KIND, PUB_AMT, USE_AMT, U_EMP_NO, U_IP, "
                               "U_DATE) VALUES (:SALE_DATE, :UPJANG_CODE, :POS_NO, :BILL_NO, "
                               ":SEQ_NO, :PUB_NO, :PUB_KIND, :PUB_AMT, :USE_AMT, :U_EMP_NO, "
                               ":U_IP, %1)")
                    .arg(now),
                row);
    });
}

// --- Group post-pay (PR_HZI010_06) ------------------------------------------------------------

// The event's ledger HA081MS follows the group's post-pay tender lines ("150" in HA050MS, written
// with the group number as member number): one row per visit with what its lines defer. Saving
// and cancelling both bring the ledger in line with the lines as they stand in the caller's
// transaction, so a cancellation (which has removed one team's lines before) takes out that
// team's rows only and never another team's post-pay.
void registerGroupPostPay(db::ProcRegistry &registry)
{
    db::ProcDecl p(QStringLiteral("PR_HZI010_06"), db::ProcKind::Write);
    const db::InParam saleDate = p.in("ASALE_DATE");
    const db::InParam eventNo = p.in("AEVENT_NO");
    p.in("AU_EMP_NO");
    p.in("AU_IP");
    const db::InParam editStatus = p.in("AEDITSTATUS");
    registry.add(p, [=](db::ProcCall &call) {
        db::Database &db = call.db();
        // This procedure has no bill key, so it does not go through openBill; its status check,
        // day check and lock are on the day and the event number instead.
        db.requireTransaction(call.name());
        const QString status = call.text(editStatus).trimmed();
        if (status != kSave && status != kCancelBill && status != kCancelLine)
            refuse(QStringLiteral("%1: 처리구분(%2)이 올바르지 않습니다.").arg(call.name(), status));
        const QString date = call.date(saleDate);
        const QString event = call.text(eventNo).trimmed();
        // The settlement's cancellation calls this for every row, teams without a group too.
        if (event.isEmpty() && status != kSave)
            return;
        // A save without an event number is refused, while a cancellation without one has already
        // returned before the day check, so it succeeds even on a closed day.
        if (event.isEmpty())
            refuse(QStringLiteral("단체번호가 존재하지 않습니다."));
        requireOpenDay(db, date);
        // One lock per day and event, so settlements of two teams in the same group reconcile the
        // ledger one at a time.
        advisoryLock(db, QStringLiteral("HA081MS|%1|%2").arg(date, event));
        const Params key{{QStringLiteral("SALE_DATE"), date}, {QStringLiteral("EVENT_NO"), event}};

        // Only a save checks the event: it must exist in FA010MS with an empty CANCEL_DATE,
        // whereas a cancellation reconciles even a cancelled or unknown event.
        if (status == kSave) {
            db::Query e(db);
            e.setSql(QStringLiteral("SELECT CANCEL_DATE FROM FA010MS WHERE EVENT_NO = :EVENT_NO"));
            e.bind(QStringLiteral("EVENT_NO"), event);
            e.open();
            if (!e.next())
                refuse(QStringLiteral("등록되지 않은 단체번호입니다. (%1)").arg(event));
            const bool cancelled = !e.value(0).trimmed().isEmpty();
            e.close();
            if (cancelled)
                refuse(QStringLiteral("취소된 단체입니다. 단체후불로 처리할 수 없습니다. (%1)")
                           .arg(event));
        }

        // One visit's deferral, filled either from the tender lines (pay number, amount, member
        // name) or from a ledger row (sequence, pay number, amount).
        struct Deferral
        {
            QString seqNo;  // of the ledger row; empty for a visit not yet in the ledger
            // The highest PAY_NO among the visit's lines, or the one stored on the ledger row.
            qint64 payNo = 0;
            // The sum of the visit's PAY_AMT, or the ledger row's DEFERED_AMT.
            qint64 amount = 0;
            // The largest MEMBER_NAME of the visit's lines, stored as REMARKS when a new ledger
            // row is written.
            QString name;
        };
        // Keyed by locker and visit sequence, so the tender lines and the ledger can be matched
        // visit by visit.
        QMap<std::pair<QString, qint64>, Deferral> lines;
        db::Query q(db);
        // Only "150" lines whose MEMBER_NO is the event number belong to the group.
        q.setSql(QStringLiteral("SELECT LOCKER_NO, LOCKER_SEQ, MAX(PAY_NO), SUM(PAY_AMT), "
                                "MAX(MEMBER_NAME) FROM HA050MS WHERE SALE_DATE = :SALE_DATE "
                                "AND PAY_CODE = '150' AND MEMBER_NO = :EVENT_NO "
                                "GROUP BY LOCKER_NO, LOCKER_SEQ"));
        q.bind(QStringLiteral("SALE_DATE"), date).bind(QStringLiteral("EVENT_NO"), event);
        q.open();
        while (q.next())
            lines.insert({q.value(0), q.value(1).toLongLong()},
                         {{}, q.value(2).toLongLong(), q.value(3).toLongLong(), q.value(4)});
        q.close();
        // A save needs at least one line; a cancellation that left none goes on and deletes every
        // ledger row of the event.
        if (status == kSave && lines.isEmpty())
            refuse(QStringLiteral("단체 %1의 단체후불 입금내역이 없습니다.").arg(event));

        QMap<std::pair<QString, qint64>, Deferral> ledger;
        q.setSql(QStringLiteral("SELECT LOCKER_NO, LOCKER_SEQ, SEQ_NO, PAY_NO, DEFERED_AMT "
                                "FROM HA081MS WHERE SALE_DATE = :SALE_DATE AND EVENT_NO = "
                                ":EVENT_NO"));
        q.bind(QStringLiteral("SALE_DATE"), date).bind(QStringLiteral("EVENT_NO"), event);
        q.open();
        while (q.next())
            ledger.insert({q.value(0), q.value(1).toLongLong()},
                          {q.value(2), q.value(3).toLongLong(), q.value(4).toLongLong(), {}});
        q.close();

        const QString now = db.dialect().nowText();
        // With lines for (A10,1) 50,000 and (A11,1) 30,000 against ledger rows for (A10,1) 50,000
        // and (A12,1) 20,000, the A12 row is deleted, A10 is left as it is, and the second loop
        // adds A11.
        for (auto it = ledger.cbegin(); it != ledger.cend(); ++it) {
            Params row = key;
            row.insert(QStringLiteral("SEQ_NO"), it->seqNo);
            const auto line = lines.constFind(it.key());
            // A ledger row whose visit no longer has any "150" line is deleted by its SEQ_NO.
            if (line == lines.cend()) {
                db.exec(QStringLiteral("DELETE FROM HA081MS WHERE SALE_DATE = :SALE_DATE AND "
                                       "EVENT_NO = :EVENT_NO AND SEQ_NO = :SEQ_NO"),
                        row);
            } else if (line->amount != it->amount || line->payNo != it->payNo) {
                // A visit whose amount or pay number changed is rewritten in place and keeps its
                // SEQ_NO; an unchanged row is not touched, so its U_ columns keep their earlier
                // values.
                row.insert({{QStringLiteral("PAY_NO"), QString::number(line->payNo)},
                            {QStringLiteral("DEFERED_AMT"), QString::number(line->amount)},
                            {QStringLiteral("U_EMP_NO"), call.empNo()},
                            {QStringLiteral("U_IP"), call.ip()}});
                db.exec(QStringLiteral("UPDATE HA081MS SET PAY_NO = :PAY_NO, DEFERED_AMT = "
                                       ":DEFERED_AMT, U_EMP_NO = :U_EMP_NO, U_IP = :U_IP, "
                                       "U_DATE = %1 WHERE SALE_DATE = :SALE_DATE AND EVENT_NO = "
                                       ":EVENT_NO AND SEQ_NO = :SEQ_NO")
                            .arg(now),
                        row);
            }
        }
        // Each visit that has lines but no ledger row gets one, and its SEQ_NO is drawn within the
        // day and event.
        for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
            if (ledger.contains(it.key()))
                continue;
            const qint64 seq = drawNextIn(db, QStringLiteral("HA081MS"), QStringLiteral("SEQ_NO"),
                                          {{QStringLiteral("SALE_DATE"), date},
                                           {QStringLiteral("EVENT_NO"), event}});
            Params row = key;
            row.insert({{QStringLiteral("SEQ_NO"), QString::number(seq)},
                        {QStringLiteral("LOCKER_NO"), it.key().first},
                        {QStringLiteral("LOCKER_SEQ"), QString::number(it.key().second)},
                        {QStringLiteral("PAY_NO"), QString::number(it->payNo)},
                        {QStringLiteral("DEFERED_AMT"), QString::number(it->amount)},
                        {QStringLiteral("REMARKS"), it->name},
                        {QStringLiteral("U_EMP_NO"), call.empNo()},
                        {QStringLiteral("U_IP"), call.ip()}});
            db.exec(QStringLiteral("INSERT INTO HA081MS (SALE_DATE, EVENT_NO, SEQ_NO, LOCKER_NO, "
                                   "LOCKER_SEQ, PAY_NO, DEFERED_AMT, REMARKS, U_EMP_NO, U_IP, "
                                   "U_DATE) VALUES (:SALE_DATE, :EVENT_NO, :SEQ_NO, :LOCKER_NO, "
                                   ":LOCKER_SEQ, :PAY_NO, :DEFERED_AMT, :REMARKS, :U_EMP_NO, "
                                   ":U_IP, %1)")
                        .arg(now),
                    row);
        }
    });
}

// --- Hotel folio transfer (PR_HZI010_07) ------------------------------------------------------

// A visit's room post-pay ("130") goes to the in-house guest's folio: one HA082MS row per call,
// with the room (raise), the reservation that pays (CO: the room itself or the reservation its
// golf transfer is set up to, DA050DT menu "2001") and the first room of the chain. Refusals
// come back in AERROR_MSG, before anything is written; a cancellation removes the visit's rows.
void registerRoomTransfer(db::ProcRegistry &registry)
{
    db::ProcDecl p(QStringLiteral("PR_HZI010_07"), db::ProcKind::Write);
    const db::InParam upjang = p.in("AUPJANG_CODE");
    const db::InParam rsvNo = p.in("ARSV_NO");
    const db::InParam manageNo = p.in("AMANAGE_NO");
    const db::InParam taskDate = p.in("ATASK_DATE");
    const db::InParam raiseUpjang = p.in("ARAISE_UPJANG_CODE");
    const db::InParam lockerNo = p.in("ALOCKER_NO");
    const db::InParam lockerSeq = p.in("ALOCKER_SEQ");
    const db::InParam deferedAmt = p.in("ADEFERED_AMT");
    const db::InParam coUpjang = p.in("ACO_UPJANG_CODE");
    const db::InParam coRsvNo = p.in("ACO_RSV_NO");
    const db::InParam coManageNo = p.in("ACO_MANAGE_NO");
    const db::InParam coTaskDate = p.in("ACO_TASK_DATE");
    const db::InParam firstUpjang = p.in("AFIRST_UPJANG_CODE");
    const db::InParam firstRsvNo = p.in("AFIRST_RSV_NO");
    const db::InParam firstManageNo = p.in("AFIRST_MANAGE_NO");
    const db::InParam firstTaskDate = p.in("AFIRST_TASK_DATE");
    p.in("AU_EMP_NO");
    p.in("AU_IP");
    const db::InParam editStatus = p.in("AEDITSTATUS");
    // Each refusal below goes through call.refuse and returns, rather than throwing as the other
    // three procedures do.
    p.out("AERROR_MSG");
    registry.add(p, [=](db::ProcCall &call) {
        db::Database &db = call.db();
        db.requireTransaction(call.name());
        const QString status = call.text(editStatus).trimmed();
        if (status != kSave && status != kCancelBill && status != kCancelLine)
            return call.refuse(
                QStringLiteral("%1: 처리구분(%2)이 올바르지 않습니다.").arg(call.name(), status));
        const QString date = call.date(taskDate);
        const QString raise = call.text(raiseUpjang).trimmed();
        const QString locker = call.text(lockerNo).trimmed();
        const QString seqText = call.text(lockerSeq).trimmed();
        bool seqOk = false;
        const qint64 seq = seqText.toLongLong(&seqOk);
        // LOCKER_SEQ must parse as a whole number of 1 or more; "0", "-1" or "2a" are refused, and
        // the text is quoted as sent.
        if (raise.isEmpty() || locker.isEmpty() || !seqOk || seq < 1)
            return call.refuse(QStringLiteral("발생업장, 락카번호와 순번을 정확히 입력하십시오. "
                                              "(%1 %2-%3)")
                                   .arg(raise, locker, seqText));
        // An empty text means the day is open; a closed day's refusal text is passed back
        // unchanged.
        const QString closed = closedDayRefusal(db, date);
        if (!closed.isEmpty())
            return call.refuse(closed);
        // The lock name holds the day, locker and sequence but not RAISE_UPJANG_CODE, so calls for
        // one visit under any raising upjang wait on one another.
        advisoryLock(db, QStringLiteral("HA010MS|%1|%2|%3").arg(date, locker).arg(seq));
        Params visit{{QStringLiteral("TASK_DATE"), date},
                     {QStringLiteral("RAISE_UPJANG_CODE"), raise},
                     {QStringLiteral("LOCKER_NO"), locker},
                     {QStringLiteral("LOCKER_SEQ"), QString::number(seq)}};
        const QString visitWhere = QStringLiteral(
            "TASK_DATE = :TASK_DATE AND RAISE_UPJANG_CODE = :RAISE_UPJANG_CODE AND LOCKER_NO = "
            ":LOCKER_NO AND LOCKER_SEQ = :LOCKER_SEQ");
        // Both cancel modes remove every row of the visit regardless of amounts; a visit with no
        // rows deletes nothing and succeeds.
        if (status != kSave) {
            db.exec(QStringLiteral("DELETE FROM HA082MS WHERE ") + visitWhere, visit);
            return;
        }

        const QString amountText = call.text(deferedAmt).trimmed();
        bool amountOk = false;
        const qint64 amount = amountText.toLongLong(&amountOk);
        // "0", "-500" or "1,000" are refused; the room is not read until the amount has passed.
        if (!amountOk || amount <= 0)
            return call.refuse(QStringLiteral("객실후불 금액(%1)을 0보다 큰 원 단위 숫자로 "
                                              "입력하십시오.")
                                   .arg(amountText));
        const QString room[3] = {call.text(upjang).trimmed(), call.text(rsvNo).trimmed(),
                                 call.text(manageNo).trimmed()};
        if (room[0].isEmpty() || room[1].isEmpty() || room[2].isEmpty())
            return call.refuse(QStringLiteral("투숙객이 존재하지 않습니다. 객실을 선택하십시오."));

        // The guest of the room, locked: the hotel's check-out changes that row.
        auto guest = [&](const QString &u, const QString &r, const QString &m) {
            db::Query g(db);
            g.setSql(QStringLiteral("SELECT OUT_YN, ROOM_NO FROM DA010MS WHERE UPJANG_CODE = "
                                    ":UPJANG_CODE AND RSV_NO = :RSV_NO AND MANAGE_NO = "
                                    ":MANAGE_NO%1")
                         .arg(db.dialect().forUpdate()));
            g.bind(QStringLiteral("UPJANG_CODE"), u)
                .bind(QStringLiteral("RSV_NO"), r)
                .bind(QStringLiteral("MANAGE_NO"), m);
            g.open();
            std::optional<std::pair<bool, QString>> found;
            if (g.next())
                found = std::pair<bool, QString>{g.value(0).trimmed() == QLatin1String("N"),
                                                 g.value(1).trimmed()};
            g.close();
            return found;
        };
        const auto roomGuest = guest(room[0], room[1], room[2]);
        if (!roomGuest)
            return call.refuse(QStringLiteral("투숙객이 존재하지 않습니다. (%1 %2-%3)")
                                   .arg(room[0], room[1], room[2]));
        if (!roomGuest->first)
            return call.refuse(QStringLiteral("%1호 투숙객은 이미 퇴실하였습니다. 객실후불로 "
                                              "처리할 수 없습니다.")
                                   .arg(roomGuest->second));

        QString co[3] = {call.text(coUpjang).trimmed(), call.text(coRsvNo).trimmed(),
                         call.text(coManageNo).trimmed()};
        // When no paying reservation is given, the room pays for itself and no transfer check
        // runs; a partly filled one is compared exactly as sent.
        if (co[0].isEmpty() && co[1].isEmpty() && co[2].isEmpty()) {
            for (int i = 0; i < 3; ++i)
                co[i] = room[i];
        }
        const bool transferred = co[0] != room[0] || co[1] != room[1] || co[2] != room[2];
        if (transferred) {
            // A transfer needs a DA050DT row of menu "2001" that points from this room to exactly
            // that reservation.
            const QString set = db.scalar(
                QStringLiteral("SELECT COUNT(*) FROM DA050DT WHERE UPJANG_CODE = :UPJANG_CODE "
                               "AND RSV_NO = :RSV_NO AND MANAGE_NO = :MANAGE_NO AND MENU_CODE = "
                               "'2001' AND TO_UPJANG_CODE = :TO_UPJANG_CODE AND TO_RSV_NO = "
                               ":TO_RSV_NO AND TO_MANAGE_NO = :TO_MANAGE_NO"),
                {{QStringLiteral("UPJANG_CODE"), room[0]},
                 {QStringLiteral("RSV_NO"), room[1]},
                 {QStringLiteral("MANAGE_NO"), room[2]},
                 {QStringLiteral("TO_UPJANG_CODE"), co[0]},
                 {QStringLiteral("TO_RSV_NO"), co[1]},
                 {QStringLiteral("TO_MANAGE_NO"), co[2]}});
            if (set.toLongLong() < 1)
                return call.refuse(QStringLiteral("%1호는 골프 요금을 이관하도록 설정되어 있지 "
                                                  "않습니다. (이관 예약 %2-%3)")
                                       .arg(roomGuest->second, co[1], co[2]));
            // The paying reservation is locked and checked the same way: it must exist and still
            // be in house.
            const auto payer = guest(co[0], co[1], co[2]);
            if (!payer || !payer->first)
                return call.refuse(QStringLiteral("이관받을 객실(%1-%2)의 투숙객이 없거나 이미 "
                                                  "퇴실하였습니다.")
                                       .arg(co[1], co[2]));
        }

        // No more than the visit's room post-pay lines.
        const Params lineKey{{QStringLiteral("SALE_DATE"), date},
                             {QStringLiteral("LOCKER_NO"), locker},
                             {QStringLiteral("LOCKER_SEQ"), QString::number(seq)}};
        // The visit's "130" lines are matched on SALE_DATE equal to the task date, the locker and
        // the sequence; the raising upjang is not part of this match.
        const qint64 paid =
            db.scalar(QStringLiteral("SELECT COALESCE(SUM(PAY_AMT), 0) FROM HA050MS WHERE "
                                     "SALE_DATE = :SALE_DATE AND LOCKER_NO = :LOCKER_NO AND "
                                     "LOCKER_SEQ = :LOCKER_SEQ AND PAY_CODE = '130'"),
                      lineKey)
                .toLongLong();
        const qint64 recorded =
            db.scalar(QStringLiteral("SELECT COALESCE(SUM(DEFERED_AMT), 0) FROM HA082MS WHERE ")
                          + visitWhere,
                      visit)
                .toLongLong();
        // With lines of 80,000 and 50,000 already sent, 30,000 passes and 30,001 is refused.
        if (recorded + amount > paid)
            return call.refuse(QStringLiteral("객실후불 금액 %1원이 %2-%3의 객실후불 입금액 "
                                              "%4원을 넘습니다. (이미 이관된 금액 %5원)")
                                   .arg(amount)
                                   .arg(locker)
                                   .arg(seq)
                                   .arg(paid)
                                   .arg(recorded));

        // Empty CO or FIRST task dates fall back to the task date when the row is written.
        const QString coDate = call.text(coTaskDate).trimmed();
        const QString firstDate = call.text(firstTaskDate).trimmed();
        QString first[3] = {call.text(firstUpjang).trimmed(), call.text(firstRsvNo).trimmed(),
                            call.text(firstManageNo).trimmed()};
        // When no first room is given, the chain starts at this room.
        if (first[0].isEmpty() && first[1].isEmpty() && first[2].isEmpty()) {
            for (int i = 0; i < 3; ++i)
                first[i] = room[i];
        }
        // SEQ_NO is numbered within the visit's four-part key, after every refusal.
        const qint64 seqNo = drawNextIn(db, QStringLiteral("HA082MS"), QStringLiteral("SEQ_NO"),
                                        {{QStringLiteral("TASK_DATE"), date},
                                         {QStringLiteral("RAISE_UPJANG_CODE"), raise},
                                         {QStringLiteral("LOCKER_NO"), locker},
                                         {QStringLiteral("LOCKER_SEQ"), QString::number(seq)}});
        Params row = visit;
        row.insert({{QStringLiteral("SEQ_NO"), QString::number(seqNo)},
                    {QStringLiteral("UPJANG_CODE"), room[0]},
                    {QStringLiteral("RSV_NO"), room[1]},
                    {QStringLiteral("MANAGE_NO"), room[2]},
                    {QStringLiteral("DEFERED_AMT"), QString::number(amount)},
                    {QStringLiteral("CO_UPJANG_CODE"), co[0]},
                    {QStringLiteral("CO_RSV_NO"), co[1]},
                    {QStringLiteral("CO_MANAGE_NO"), co[2]},
                    {QStringLiteral("CO_TASK_DATE"), coDate.isEmpty() ? date : coDate},
                    {QStringLiteral("FIRST_UPJANG_CODE"), first[0]},
                    {QStringLiteral("FIRST_RSV_NO"), first[1]},
                    {QStringLiteral("FIRST_MANAGE_NO"), first[2]},
                    {QStringLiteral("FIRST_TASK_DATE"), firstDate.isEmpty() ? date : firstDate},
                    {QStringLiteral("U_EMP_NO"), call.empNo()},
                    {QStringLiteral("U_IP"), call.ip()}});
        db.exec(QStringLiteral("INSERT INTO HA082MS (TASK_DATE, RAISE_UPJANG_CODE, LOCKER_NO, "
                               "LOCKER_SEQ, SEQ_NO, UPJANG_CODE, RSV_NO, MANAGE_NO, DEFERED_AMT, "
                               "CO_UPJANG_CODE, CO_RSV_NO, CO_MANAGE_NO, CO_TASK_DATE, "
                               "FIRST_UPJANG_CODE, FIRST_RSV_NO, FIRST_MANAGE_NO, "
                               "FIRST_TASK_DATE, U_EMP_NO, U_IP, U_DATE) VALUES (:TASK_DATE, "
                               ":RAISE_UPJANG_CODE, :LOCKER_NO, :LOCKER_SEQ, :SEQ_NO, "
                               ":UPJANG_CODE, :RSV_NO, :MANAGE_NO, :DEFERED_AMT, "
                               ":CO_UPJANG_CODE, :CO_RSV_NO, :CO_MANAGE_NO, :CO_TASK_DATE, "
                               ":FIRST_UPJANG_CODE, :FIRST_RSV_NO, :FIRST_MANAGE_NO, "
                               ":FIRST_TASK_DATE, :U_EMP_NO, :U_IP, %1)")
                    .arg(db.dialect().nowText()),
                row);
    });
}

} // namespace

// Adds the four procedures to the registry; each registration only declares and captures, so
// nothing touches the database until a procedure is called.
void registerTenderProcedures(db::ProcRegistry &registry)
{
    registerEasyCheck(registry);
    registerCertificates(registry);
    registerGroupPostPay(registry);
    registerRoomTransfer(registry);
}

} // namespace server
