#include "server/DayCheck.h"

#include "core/Money.h"
#include "core/Utils.h"
#include "server/BillLedger.h"
#include "server/CashReceipts.h"
#include "server/Settings.h"

#include <QHash>
#include <QMap>
#include <cstdio>
#include <QStringList>

namespace server {

namespace {

using Params = QHash<QString, QString>;

struct BillKind
{
    const char *suffix;       // "D" / "P"
    const char *lineTable;
    const char *totalColumn;
    const char *tenderTable;
    const char *name;         // in the description
};
const BillKind kBillKinds[] = {
    {"D", "HA070MS", "PAY_TOT_AMT", "HA050MS", "정산"},
    {"P", "HA060MS", "PREPAY_TOT_AMT", "HA040MS", "선불"},
};

// Runs a query of the day and hands each row to `row`.
void eachRow(db::Database &db, const QString &sql, const Params &params,
             const std::function<void(const db::Query &)> &row)
{
    db::Query q(db);
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.bind(it.key(), it.value());
    q.open();
    while (q.next())
        row(q);
    q.close();
}

QString visitText(const QString &locker, const QString &seq)
{
    return QStringLiteral("%1-%2").arg(locker.trimmed(), seq.trimmed());
}

void unbalancedBills(db::Database &db, const QString &date, QList<DayFinding> &out)
{
    // Both kinds of bill in one read: paid lines against tender lines, summed per bill.
    QStringList parts;
    for (const BillKind &k : kBillKinds) {
        parts << QStringLiteral("SELECT '%1' AS KIND, PAY_NO, CASE WHEN PAY_YN = 'Y' THEN "
                                "COALESCE(%2, 0) ELSE 0 END AS BILLED, 0 AS TENDERED FROM %3 "
                                "WHERE SALE_DATE = :SALE_DATE "
                                "UNION ALL SELECT '%1', PAY_NO, 0, COALESCE(PAY_AMT, 0) FROM %4 "
                                "WHERE SALE_DATE = :SALE_DATE")
                     .arg(QLatin1String(k.suffix), QLatin1String(k.totalColumn),
                          QLatin1String(k.lineTable), QLatin1String(k.tenderTable));
    }
    eachRow(db,
            QStringLiteral("SELECT KIND, PAY_NO, SUM(BILLED), SUM(TENDERED) FROM (%1) X "
                           "GROUP BY KIND, PAY_NO HAVING SUM(BILLED) <> SUM(TENDERED) "
                           "ORDER BY KIND, PAY_NO")
                .arg(parts.join(QStringLiteral(" UNION ALL "))),
            {{QStringLiteral("SALE_DATE"), date}}, [&](const db::Query &q) {
                const QString kind = q.value(0).trimmed();
                const char *name = "";
                for (const BillKind &k : kBillKinds) {
                    if (kind == QLatin1String(k.suffix))
                        name = k.name;
                }
                const qint64 billed = TextToInt64(q.value(2));
                const qint64 tendered = TextToInt64(q.value(3));
                out.append({DayFinding::Kind::BillUnbalanced, kind + q.value(1).trimmed(),
                            QStringLiteral("%1번호 %2: 정산금액 %3원, 입금액 %4원 (차이 %5원)")
                                .arg(QString::fromUtf8(name), q.value(1).trimmed(),
                                     money::format(billed), money::format(tendered),
                                     money::format(billed - tendered))});
            });
}

void cardMismatchFindings(db::Database &db, const QString &date, QList<DayFinding> &out)
{
    for (const CardMismatch &m : cardMismatches(db, date)) {
        QStringList parts;
        parts << QStringLiteral("유효 승인 %1건 %2원, 카드입금 %3건 %4원")
                     .arg(m.approvalCount)
                     .arg(money::format(m.approvalSum))
                     .arg(m.tenderCount)
                     .arg(money::format(m.tenderSum));
        if (!m.unusedApprovals.isEmpty()) {
            QStringList agree;
            for (const CardApprovalRow &a : m.unusedApprovals)
                agree << QStringLiteral("%1 %2원").arg(a.agreeNo, money::format(a.saleAmt));
            parts << QStringLiteral("입금에 쓰이지 않은 승인: %1").arg(agree.join(QStringLiteral(", ")));
        }
        if (!m.unmatchedTenders.isEmpty()) {
            QStringList amounts;
            for (qint64 a : m.unmatchedTenders)
                amounts << money::format(a) + QStringLiteral("원");
            parts << QStringLiteral("승인이 없는 카드입금: %1").arg(amounts.join(QStringLiteral(", ")));
        }
        out.append({DayFinding::Kind::CardMismatch, m.billNo,
                    QStringLiteral("전표 %1의 카드입금과 카드승인이 다릅니다. %2")
                        .arg(m.billNo, parts.join(QStringLiteral("; ")))});
    }
}

void cashReceiptsOver(db::Database &db, const QString &date, QList<DayFinding> &out)
{
    // Each receipt key of the day held against what its receipts may add up to, by the rule the
    // receipt rows are written under (CashReceipts.h).
    QStringList keys;
    eachRow(db,
            QStringLiteral("SELECT DISTINCT BILL_NO FROM IA035MS WHERE SALE_DATE = :SALE_DATE "
                           "AND UPJANG_CODE = '2001' AND POS_NO = '01' AND SALE_YN = 'Y' "
                           "ORDER BY BILL_NO"),
            {{QStringLiteral("SALE_DATE"), date}},
            [&](const db::Query &q) { keys << q.value(0).trimmed(); });
    for (const QString &key : keys) {
        const CashReceiptLimit limit = cashReceiptLimit(db, date, QStringLiteral("2001"),
                                                        QStringLiteral("01"), key);
        if (limit.issuedNet <= limit.receiptable())
            continue;
        out.append({DayFinding::Kind::CashReceiptOver, key,
                    QStringLiteral("영수증번호(락카+순번) %1의 현금영수증 발행액 %2원이 "
                                   "발행가능액 %3원(현금 입금액 %4원, 선불카드 결제 %5원의 90%)보다 "
                                   "많습니다.")
                        .arg(key, money::format(limit.issuedNet),
                             money::format(limit.receiptable()), money::format(limit.cash),
                             money::format(limit.prepaidCard))});
    }
}

// Marks left (1), visits paid without a paid line (2), charges prepaid without a paid prepaid
// line (3), in one read.
void visitFindings(db::Database &db, const QString &date, QList<DayFinding> &out)
{
    eachRow(db,
            QStringLiteral(
                "SELECT 1 AS K, LOCKER_NO, LOCKER_SEQ, COALESCE(U_EMP_NO, '') AS A, "
                "COALESCE(U_IP, '') AS B FROM HA090MS WHERE SALE_DATE = :SALE_DATE "
                "UNION ALL SELECT 2, V.LOCKER_NO, V.LOCKER_SEQ, '', '' FROM HA010MS V "
                "WHERE V.SALE_DATE = :SALE_DATE AND V.PAY_YN = 'Y' "
                "AND NOT EXISTS (SELECT 1 FROM HA070MS L WHERE L.SALE_DATE = V.SALE_DATE "
                "AND L.LOCKER_NO = V.LOCKER_NO AND L.LOCKER_SEQ = V.LOCKER_SEQ "
                "AND L.PAY_YN = 'Y') "
                "UNION ALL SELECT 3, C.LOCKER_NO, C.LOCKER_SEQ, CAST(COUNT(*) AS TEXT), "
                "CAST(COALESCE(SUM(C.SALE_AMT), 0) AS TEXT) FROM HA020MS C "
                "WHERE C.SALE_DATE = :SALE_DATE AND C.PREPAY_GUBUN = 'P' "
                "AND NOT EXISTS (SELECT 1 FROM HA060MS L WHERE L.SALE_DATE = C.SALE_DATE "
                "AND L.LOCKER_NO = C.LOCKER_NO AND L.LOCKER_SEQ = C.LOCKER_SEQ "
                "AND L.PAY_YN = 'Y') GROUP BY C.LOCKER_NO, C.LOCKER_SEQ "
                "ORDER BY K, LOCKER_NO, LOCKER_SEQ"),
            {{QStringLiteral("SALE_DATE"), date}}, [&](const db::Query &q) {
                const QString visit = visitText(q.value(1), q.value(2));
                switch (q.value(0).trimmed().toInt()) {
                case 1:
                    out.append({DayFinding::Kind::MarkLeft, visit,
                                QStringLiteral("락카 %1이(가) 아직 정산중으로 표시되어 있습니다. "
                                               "(사원 %2, %3)")
                                    .arg(visit, q.value(3).trimmed(), q.value(4).trimmed())});
                    break;
                case 2:
                    out.append({DayFinding::Kind::PaidWithoutLine, visit,
                                QStringLiteral("락카 %1은(는) 정산완료로 되어 있으나 정산 내역이 "
                                               "없습니다.")
                                    .arg(visit)});
                    break;
                default:
                    out.append({DayFinding::Kind::PrepaidWithoutLine, visit,
                                QStringLiteral("락카 %1의 매출 %2건(%3원)이 선불로 되어 있으나 "
                                               "선불 정산 내역이 없습니다.")
                                    .arg(visit, q.value(3).trimmed(),
                                         money::format(TextToInt64(q.value(4))))});
                    break;
                }
            });
}

} // namespace

QString dayFindingKindName(DayFinding::Kind kind)
{
    switch (kind) {
    case DayFinding::Kind::BillUnbalanced:
        return QStringLiteral("bill-unbalanced");
    case DayFinding::Kind::CardMismatch:
        return QStringLiteral("card-mismatch");
    case DayFinding::Kind::CashReceiptOver:
        return QStringLiteral("cash-receipt-over");
    case DayFinding::Kind::MarkLeft:
        return QStringLiteral("mark-left");
    case DayFinding::Kind::PaidWithoutLine:
        return QStringLiteral("paid-without-line");
    case DayFinding::Kind::PrepaidWithoutLine:
        return QStringLiteral("prepaid-without-line");
    }
    return QStringLiteral("unknown");
}

QList<DayFinding> checkDay(db::Database &db, const QString &saleDate)
{
    QList<DayFinding> findings;
    unbalancedBills(db, saleDate, findings);
    cardMismatchFindings(db, saleDate, findings);
    cashReceiptsOver(db, saleDate, findings);
    visitFindings(db, saleDate, findings);
    return findings;
}

} // namespace server
