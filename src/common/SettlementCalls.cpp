/*
 * Collects the stored-procedure calls of a settlement cancellation and the transaction wrappers
 * that run them. billLineParams and cancelRow only build parameters and pass them to the caller's
 * Call function in a fixed order. dryRun runs such calls in a transaction it always rolls back,
 * and commitCalls runs them in one that commits; both turn a db::DbError into text, so an empty
 * string always means success. readNetworkMoney reads the card approvals and cash receipts that
 * stand for a set of visits, and refundsBetween compares two such readings to list what was
 * refunded between them. The last two functions build the cashier's error text from a refusal or
 * from a failure that came after refunds.
 */
#include "common/SettlementCalls.h"

#include "core/Db.h"
#include "core/Money.h"
#include "core/Utils.h"

#include <QSet>

#include <cstdlib>

#include <utility>

namespace settlementcalls {

namespace {
// Every bill key, card query and receipt query in this file uses this one business place and POS.
const QString kUpjang = QStringLiteral("2001");
const QString kPos = QStringLiteral("01");
} // namespace

Params billLineParams(const QStringList &row)
{
    // Each procedure parameter is paired with its column in the settlement list row, not in column
    // order; column 15 is not among them. QStringList::value gives empty text for an index past
    // the end, so a short row yields empty parameters instead of failing.
    static const std::pair<const char *, int> lineColumns[] = {
        {"ALOCKER_NO", 0}, {"ALOCKER_SEQ", 13}, {"AMEMBER_NO", 14}, {"ACOME_NAME", 1},
        {"ASALE_TOT_AMT", 2}, {"APREPAY_ENTR_AMT", 3}, {"APREPAY_CART_AMT", 4},
        {"APREPAY_RENT_AMT", 5}, {"APREPAY_TOT_AMT", 6}, {"APAY_ENTR_AMT", 7},
        {"APAY_CART_AMT", 8}, {"APAY_RENT_AMT", 9}, {"APAY_HUBL_AMT", 10},
        {"APAY_TOT_AMT", 11}, {"APAY_YN", 12}, {"ALOUNGE_AMT", 16},
        {"ASHADE_HOUSE1T_AMT", 17}, {"ASHADE_HOUSE5T_AMT", 18}, {"ASHADE_HOUSE15T_AMT", 19},
        {"AETC_AMT", 20}, {"ASALE_QTY", 21}, {"ANET_AMT", 22}, {"AVAT_AMT", 23},
        {"AEXCISE_AMT", 24}, {"AEDU_AMT", 25}, {"AVILLAGE_AMT", 26}, {"ASPORTS_AMT", 27},
        {"AETCSALE_FEE", 28}, {"AVIRTUALENTR_FEE", 29}, {"ALOCKER_NO_PLUS", 30},
        {"AGOLFSHOP_AMT", 31}, {"AREMARKS", 32}, {"AGUBUN", 33}, {"ACOME_TIME", 34}};
    Params p;
    // Every value is trimmed before it is inserted.
    for (const auto &[param, col] : lineColumns)
        p.insert(QLatin1String(param), row.value(col).trimmed());
    return p;
}

void cancelRow(const Call &call, const QString &saleDate, const QString &lockerNo,
               const QString &lockerSeq, const QString &payNo, const QString &eventNo,
               const QString &mode)
{
    // Two parameter sets: `visit` is keyed by locker and sequence, and `bill` by a bill number
    // made of locker, sequence and "D". For example, locker "0123" with sequence "01" gives bill
    // number "012301D".
    const Params visit{{QStringLiteral("ASALE_DATE"), saleDate},
                       {QStringLiteral("ALOCKER_NO"), lockerNo},
                       {QStringLiteral("ALOCKER_SEQ"), lockerSeq},
                       {QStringLiteral("AEDITSTATUS"), mode}};
    const Params bill{{QStringLiteral("ASALE_DATE"), saleDate},
                      {QStringLiteral("AUPJANG_CODE"), kUpjang},
                      {QStringLiteral("APOS_NO"), kPos},
                      {QStringLiteral("ABILL_NO"), lockerNo + lockerSeq + QStringLiteral("D")},
                      {QStringLiteral("AEDITSTATUS"), mode}};
    // The calls go in this fixed order; if the Call function throws, as under dryRun or
    // commitCalls, the calls after it are not made.
    call(QStringLiteral("PR_HAI030_01"), visit);
    // A row without a bill number has no bill to remove.
    if (!payNo.isEmpty()) {
        Params p{{QStringLiteral("ASALE_DATE"), saleDate},
                 {QStringLiteral("APAY_NO"), payNo},
                 {QStringLiteral("AEDITSTATUS"), mode}};
        // With mode "3" (one locker) the call also names the locker and sequence; with other modes
        // it is keyed by the pay number alone.
        if (mode == QLatin1String("3")) {
            p.insert(QStringLiteral("ALOCKER_NO"), lockerNo);
            p.insert(QStringLiteral("ALOCKER_SEQ"), lockerSeq);
        }
        call(QStringLiteral("PR_HAI030_02"), p);
    }
    // PR_HZI010_04 and PR_HZI010_05 both get the same bill-number parameters built above.
    call(QStringLiteral("PR_HZI010_04"), bill);
    // This call is keyed by task date and raising business place rather than by bill number.
    call(QStringLiteral("PR_HZI010_07"), {{QStringLiteral("ATASK_DATE"), saleDate},
                                          {QStringLiteral("ARAISE_UPJANG_CODE"), kUpjang},
                                          {QStringLiteral("ALOCKER_NO"), lockerNo},
                                          {QStringLiteral("ALOCKER_SEQ"), lockerSeq},
                                          {QStringLiteral("AEDITSTATUS"), mode}});
    // This call is keyed by event number alone, with the sale date and the mode.
    call(QStringLiteral("PR_HZI010_06"), {{QStringLiteral("ASALE_DATE"), saleDate},
                                          {QStringLiteral("AEVENT_NO"), eventNo},
                                          {QStringLiteral("AEDITSTATUS"), mode}});
    call(QStringLiteral("PR_HZI010_05"), bill);
    call(QStringLiteral("PR_HAI030_03"), visit);
}

QString dryRun(db::Database &db, const std::function<void()> &calls)
{
    // Running inside a transaction that is already open would let the rollback below discard that
    // transaction's work, so the trial is refused with a message instead.
    if (db.inTransaction())
        return QStringLiteral("다른 작업이 저장 중이어서 취소 가능 여부를 확인하지 못했습니다.");
    QString refusal;
    db.begin();
    try {
        calls();
    } catch (const db::DbError &e) {
        // An empty error text becomes a placeholder, so an empty return always means every call
        // passed and never hides a refusal.
        refusal = e.text().isEmpty() ? QStringLiteral("(내용 없음)") : e.text();
    } catch (...) {
        // Any other exception still ends the trial transaction before it is rethrown, so no trial
        // work stays pending.
        db.rollback();
        throw;
    }
    // Reached after success and after a DbError alike, so nothing the calls wrote is ever kept.
    db.rollback();
    return refusal;
}

// Only db::DbError becomes text; any other exception leaves this function.
QString commitCalls(db::Database &db, const std::function<void()> &calls)
{
    try {
        db::inTransaction(db, calls);
    } catch (const db::DbError &e) {
        // The same placeholder as in dryRun keeps an empty return meaning a commit.
        return e.text().isEmpty() ? QStringLiteral("(내용 없음)") : e.text();
    }
    return {};
}

// Counts exact matches on billNo, which carries the card suffix, so "012301D" and "012301P" are
// counted apart.
int NetworkMoney::cardsOf(const QString &billNo) const
{
    int n = 0;
    for (const StandingCard &c : cards)
        n += c.billNo == billNo ? 1 : 0;
    return n;
}

// Each visit is keyed by its trimmed locker and sequence; an empty key, or one met before, is
// skipped, so ("0123 ", "01") and ("0123", "01") are read once as "012301".
NetworkMoney readNetworkMoney(db::Database &db, const QString &saleDate,
                              const QList<VisitKey> &visits, const QString &cardSuffix)
{
    NetworkMoney money;
    QSet<QString> seen;
    for (const auto &[locker, seq] : visits) {
        const QString key = locker.trimmed() + seq.trimmed();
        if (key.isEmpty() || seen.contains(key))
            continue;
        seen.insert(key);
        const QString billNo = key + cardSuffix;
        // One query per visit, closed after each statement so it can take the next SQL.
        db::Query q(db);
        // Approvals only: a cancellation row is no approval, and an approval that one names is
        // refunded already.
        q.setSql(QStringLiteral(
            "SELECT A.PAY_SEQ, FN_ZA010MS_04(A.CARD_NO), A.AGREE_NO, A.SALE_AMT FROM IA030MS A "
            "WHERE A.SALE_DATE = :SALE_DATE AND A.UPJANG_CODE = :UPJANG_CODE "
            "AND A.POS_NO = :POS_NO AND A.BILL_NO = :BILL_NO AND A.NORMAL_AGREE_YN = 'Y' "
            "AND A.SALE_AMT > 0 AND NOT EXISTS (SELECT 1 FROM IA030MS X WHERE "
            "X.SALE_DATE = A.SALE_DATE AND X.UPJANG_CODE = A.UPJANG_CODE AND X.POS_NO = A.POS_NO "
            "AND X.BILL_NO = A.BILL_NO AND X.NORMAL_AGREE_YN = 'Y' AND X.SALE_AMT < 0 "
            "AND X.CARD_NO = A.CARD_NO AND X.ORG_AGREE_NO = A.AGREE_NO) ORDER BY A.PAY_SEQ"));
        // Card approvals are looked up under the key plus `cardSuffix`.
        q.bind(QStringLiteral("SALE_DATE"), saleDate)
            .bind(QStringLiteral("UPJANG_CODE"), kUpjang)
            .bind(QStringLiteral("POS_NO"), kPos)
            .bind(QStringLiteral("BILL_NO"), billNo);
        q.open();
        // Each standing approval is recorded under the suffixed bill number, with the amount
        // converted from text.
        while (q.next()) {
            money.cards.append({billNo, TextToInt64(q.value(0)), q.value(1).trimmed(),
                                q.value(2).trimmed(), TextToInt64(q.value(3))});
        }
        q.close();
        // Receipts take every SALE_YN = 'Y' row, both issues and cancellations, for refundsBetween
        // to tell apart.
        q.setSql(QStringLiteral("SELECT PAY_SEQ, AGREE_YN, AGREE_NO, AGREE_AMT FROM IA035MS "
                                "WHERE SALE_DATE = :SALE_DATE AND UPJANG_CODE = :UPJANG_CODE "
                                "AND POS_NO = :POS_NO AND BILL_NO = :BILL_NO AND SALE_YN = 'Y' "
                                "ORDER BY PAY_SEQ"));
        // Receipts are looked up under the bare key, without the card suffix.
        q.bind(QStringLiteral("SALE_DATE"), saleDate)
            .bind(QStringLiteral("UPJANG_CODE"), kUpjang)
            .bind(QStringLiteral("POS_NO"), kPos)
            .bind(QStringLiteral("BILL_NO"), key);
        q.open();
        while (q.next()) {
            money.receipts.append({key, TextToInt64(q.value(0)), q.value(1).trimmed(),
                                   q.value(2).trimmed(), TextToInt64(q.value(3))});
        }
        q.close();
    }
    return money;
}

// Cards and receipts are identified by bill number plus pay sequence. A card present before but
// absent after is listed as refunded; a receipt row present after with AGREE_YN 'N' and absent
// before is a new cancellation. For example, a card "012301D" with pay sequence 2 that no longer
// stands gives one card line.
QStringList refundsBetween(const NetworkMoney &before, const NetworkMoney &after)
{
    QStringList lines;
    QSet<QString> standing;
    for (const StandingCard &c : after.cards)
        standing.insert(c.billNo + QLatin1Char('|') + QString::number(c.paySeq));
    for (const StandingCard &c : before.cards) {
        if (standing.contains(c.billNo + QLatin1Char('|') + QString::number(c.paySeq)))
            continue;
        lines << QStringLiteral("신용카드 승인취소: 카드 %1, 승인번호 %2, %3원 (%4)")
                     .arg(c.cardNo, c.agreeNo, money::format(c.amount), c.billNo);
    }
    QSet<QString> known;
    for (const ReceiptRow &r : before.receipts)
        known.insert(r.billNo + QLatin1Char('|') + QString::number(r.paySeq));
    for (const ReceiptRow &r : after.receipts) {
        // Only cancellation rows count, and only those whose key was not in the earlier reading.
        if (r.agreeYn != QLatin1String("N") || known.contains(r.billNo + u'|'
                                                              + QString::number(r.paySeq)))
            continue;
        // A cancellation row's amount is negative, so its absolute value is shown.
        lines << QStringLiteral("현금영수증 승인취소: 승인번호 %1, %2원 (%3)")
                     .arg(r.agreeNo, money::format(std::abs(r.amount)), r.billNo);
    }
    return lines;
}

// The refusal is placed between fixed texts, with "\r" as the line separator.
QString refusedBeforeRefunds(const QString &refusal)
{
    return QStringLiteral("자료를 저장하지 못했습니다.\r\r에러내용:\r") + refusal
           + QStringLiteral("\r\r정산취소를 하지 않았습니다. 카드 승인과 현금영수증도 "
                            "취소하지 않았습니다.");
}

// With no refunds only the error is shown; otherwise it adds each refund line, joined by "\r", and
// says the settlement stays as it was.
QString failedAfterRefunds(const QString &failure, const QStringList &refunds)
{
    QString text = QStringLiteral("자료를 저장하지 못했습니다.\r\r에러내용:\r") + failure;
    if (refunds.isEmpty())
        return text;
    text += QStringLiteral("\r\r아래 환불은 카드사와 국세청에 이미 처리되었습니다:\r")
            + refunds.join(QStringLiteral("\r"))
            + QStringLiteral("\r\r정산은 취소되지 않고 그대로 남아 있습니다(일일 점검에 "
                             "표시됩니다). 이 내용을 관리자에게 알려 주십시오.");
    return text;
}

} // namespace settlementcalls
