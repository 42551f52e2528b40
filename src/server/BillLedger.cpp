/*
 * Reads one POS day's card payments from two tables and compares them bill by bill. readCards runs
 * an approvals query and a card tender query, filtered to one bill key or the whole day, and
 * groups both results by trimmed BILL_NO. match then pairs each tender amount with an approval of
 * equal amount. unusedCardApprovals returns the approvals left over for one key. cardMismatches
 * reports every D or P key where approvals are left over or tenders go unmatched.
 */
#include "server/BillLedger.h"

#include "core/Utils.h"

#include <QHash>
#include <QMap>

namespace server {

namespace {

using Params = QHash<QString, QString>;

const QString kUpjang = QStringLiteral("2001");
const QString kPos = QStringLiteral("01");
const QString kCardPayCode = QStringLiteral("120");
const QString kEasyCheck = QStringLiteral("이지체크");

// The approvals of the day (or of one bill key) that no cancellation row of the same bill and
// card names; a cancellation row itself is not an approval.
QString approvalsSql(bool oneBill)
{
    // The %1 slot adds the BILL_NO filter only for a single-key read. Ordering by BILL_NO and then
    // PAY_SEQ puts each bill's approvals in PAY_SEQ order, and match relies on that order to pick
    // the earliest approval.
    return QStringLiteral(
               "SELECT A.BILL_NO, A.PAY_SEQ, A.SALE_AMT, FN_ZA010MS_04(A.CARD_NO), "
               "A.CARD_COMPANY_CODE, A.CARD_COMPANY_NAME, A.ISSUE_COMPANY_CODE, "
               "A.ISSUE_COMPANY_NAME, A.VALID_THRU, A.HALBU_MONTH, A.AGREE_NO, A.AGREE_DATE, "
               "A.AGREE_TIME, A.CARD_JOIN_NO, A.SALE_YN, A.AGREE_YN FROM IA030MS A "
               "WHERE A.SALE_DATE = :SALE_DATE AND A.UPJANG_CODE = :UPJANG_CODE "
               "AND A.POS_NO = :POS_NO%1 AND A.NORMAL_AGREE_YN = 'Y' AND A.SALE_AMT > 0 "
               "AND NOT EXISTS (SELECT 1 FROM IA030MS X WHERE X.SALE_DATE = A.SALE_DATE "
               "AND X.UPJANG_CODE = A.UPJANG_CODE AND X.POS_NO = A.POS_NO "
               "AND X.BILL_NO = A.BILL_NO AND X.NORMAL_AGREE_YN = 'Y' AND X.SALE_AMT < 0 "
               "AND X.CARD_NO = A.CARD_NO AND X.ORG_AGREE_NO = A.AGREE_NO) "
               "ORDER BY A.BILL_NO, A.PAY_SEQ")
        .arg(oneBill ? QStringLiteral(" AND A.BILL_NO = :BILL_NO") : QString());
}

// The card tender lines (their IA020MS mirrors) of the day or of one bill key.
QString tendersSql(bool oneBill)
{
    // The COALESCE keeps tender lines whose REMARKS is NULL. Without it, NULL <> :EASY_CHECK would
    // yield NULL and drop those lines.
    return QStringLiteral("SELECT BILL_NO, PAY_SEQ, SALE_AMT FROM IA020MS WHERE SALE_DATE = "
                          ":SALE_DATE AND UPJANG_CODE = :UPJANG_CODE AND POS_NO = :POS_NO%1 "
                          "AND PAY_CODE = :PAY_CODE AND COALESCE(REMARKS, '') <> :EASY_CHECK "
                          "ORDER BY BILL_NO, PAY_SEQ")
        .arg(oneBill ? QStringLiteral(" AND BILL_NO = :BILL_NO") : QString());
}

struct BillCards
{
    QList<CardApprovalRow> approvals;
    QList<qint64> tenders;   // amounts, in PAY_SEQ order
};

// Binds every entry of p by name, so each query must name every key p holds at that moment.
void bindAll(db::Query &q, const Params &p)
{
    for (auto it = p.cbegin(); it != p.cend(); ++it)
        q.bind(it.key(), it.value());
}

// The approvals and card tender lines of the day, by bill key.
QMap<QString, BillCards> readCards(db::Database &db, const QString &saleDate,
                                   const QString &billNo = QString())
{
    // An empty billNo means the whole sale day.
    const bool oneBill = !billNo.isEmpty();
    Params p{{QStringLiteral("SALE_DATE"), saleDate},
             {QStringLiteral("UPJANG_CODE"), kUpjang},
             {QStringLiteral("POS_NO"), kPos}};
    if (oneBill)
        p.insert(QStringLiteral("BILL_NO"), billNo);
    QMap<QString, BillCards> bills;

    db::Query q(db);
    q.setSql(approvalsSql(oneBill));
    bindAll(q, p);
    q.open();
    while (q.next()) {
        CardApprovalRow r;
        r.paySeq = TextToInt64(q.value(1));
        r.saleAmt = TextToInt64(q.value(2));
        r.cardNo = q.value(3);
        r.cardCompanyCode = q.value(4).trimmed();
        r.cardCompanyName = q.value(5).trimmed();
        r.issueCompanyCode = q.value(6).trimmed();
        r.issueCompanyName = q.value(7).trimmed();
        r.validThru = q.value(8).trimmed();
        r.halbuMonth = q.value(9).trimmed();
        r.agreeNo = q.value(10).trimmed();
        r.agreeDate = q.value(11).trimmed();
        r.agreeTime = q.value(12).trimmed();
        r.joinNo = q.value(13).trimmed();
        r.saleYn = q.value(14).trimmed();
        r.agreeYn = q.value(15).trimmed();
        // The key is trimmed so it compares equal to the tender keys and to the trimmed key built
        // in unusedCardApprovals. A bill that has only approvals, or only tenders, still gets an
        // entry.
        bills[q.value(0).trimmed()].approvals.append(r);
    }
    q.close();

    // These two binds are added only after the approvals query has run, because that query names
    // neither of them.
    p.insert(QStringLiteral("PAY_CODE"), kCardPayCode);
    p.insert(QStringLiteral("EASY_CHECK"), kEasyCheck);
    q.setSql(tendersSql(oneBill));
    bindAll(q, p);
    q.open();
    while (q.next())
        bills[q.value(0).trimmed()].tenders.append(TextToInt64(q.value(2)));
    q.close();
    return bills;
}

struct Matching
{
    QList<CardApprovalRow> unused;
    QList<qint64> unmatched;
};

// Each tender line takes the earliest still unused approval of its amount.
Matching match(const BillCards &bill)
{
    // used[i] marks approval i as taken, so no single approval can stand for two tender lines.
    QList<bool> used(bill.approvals.size(), false);
    Matching m;
    // For approvals of 5000, 3000 and 5000 and tenders of 5000, 5000 and 2000, the first tender
    // takes approval 0 and the second takes approval 2. The 2000 tender is unmatched, and the 3000
    // approval is unused.
    for (qint64 amount : bill.tenders) {
        bool found = false;
        for (int i = 0; i < bill.approvals.size() && !found; ++i) {
            if (!used.at(i) && bill.approvals.at(i).saleAmt == amount) {
                used[i] = true;
                found = true;
            }
        }
        if (!found)
            m.unmatched.append(amount);
    }
    // Unused approvals keep the order they had in bill.approvals.
    for (int i = 0; i < bill.approvals.size(); ++i) {
        if (!used.at(i))
            m.unused.append(bill.approvals.at(i));
    }
    return m;
}

bool isBillKey(const QString &billNo)
{
    // A key needs at least two characters and must end in D or P. Any other key is skipped by
    // cardMismatches.
    return billNo.size() > 1
           && (billNo.endsWith(QLatin1Char('D')) || billNo.endsWith(QLatin1Char('P')));
}

} // namespace

QList<CardApprovalRow> unusedCardApprovals(db::Database &db, const QString &saleDate,
                                           const QString &lockerNo, const QString &lockerSeq,
                                           const QString &suffix)
{
    // The parts are trimmed and then joined, so "12 ", "3" and "D" give "123D". That is the same
    // trimmed form readCards uses for its keys.
    const QString billNo = lockerNo.trimmed() + lockerSeq.trimmed() + suffix.trimmed();
    const QMap<QString, BillCards> bills = readCards(db, saleDate, billNo);
    // If the key has neither approvals nor tenders, the result is empty.
    return bills.contains(billNo) ? match(bills.value(billNo)).unused : QList<CardApprovalRow>{};
}

QList<CardMismatch> cardMismatches(db::Database &db, const QString &saleDate)
{
    QList<CardMismatch> out;
    const QMap<QString, BillCards> bills = readCards(db, saleDate);
    for (auto it = bills.cbegin(); it != bills.cend(); ++it) {
        if (!isBillKey(it.key()))
            continue;
        const Matching m = match(it.value());
        // A bill whose approvals and tenders pair up exactly is left out of the report.
        if (m.unused.isEmpty() && m.unmatched.isEmpty())
            continue;
        CardMismatch c;
        c.billNo = it.key();
        // The counts and sums cover every approval and tender of the bill, matched or not, so the
        // two totals can be compared directly.
        c.approvalCount = int(it->approvals.size());
        for (const CardApprovalRow &a : it->approvals)
            c.approvalSum += a.saleAmt;
        c.tenderCount = int(it->tenders.size());
        for (qint64 t : it->tenders)
            c.tenderSum += t;
        c.unusedApprovals = m.unused;
        c.unmatchedTenders = m.unmatched;
        out.append(c);
    }
    return out;
}

} // namespace server
