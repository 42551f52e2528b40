/*
 * Runs a fixed set of consistency checks over one sale date's records and returns each discrepancy
 * as a DayFinding holding a kind, a key and a Korean description. checkDay calls every check in
 * turn, each appending to one shared list, then stable-sorts that list by the order
 * dayFindingKinds gives. Most checks run SQL through eachRow with the date bound as :SALE_DATE and
 * turn each returned row into a finding. Others first gather sums into maps and compare them in
 * C++. kBillKinds drives the checks that cover both bill kinds, and visitSalesSql is exported and
 * also embedded by chargeFindings.
 */
#include "server/DayCheck.h"

#include "core/Money.h"
#include "core/Utils.h"
#include "server/BillLedger.h"
#include "server/CashReceipts.h"
#include "server/Settings.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <array>
#include <functional>

namespace server {

namespace {

using Params = QHash<QString, QString>;

// Names the tables and column one kind of bill uses. The checks build the same SQL once per kind
// from these names and join the pieces with UNION ALL.
struct BillKind
{
    // Compared with the KIND column the queries emit and with PAY_GUBUN in HA071MS, and appended
    // to bill keys by billKeyOf.
    const char *suffix;       // "D" / "P"
    // Table of the kind's paid lines, read for PAY_NO, PAY_YN, LOCKER_NO and LOCKER_SEQ.
    const char *lineTable;
    // Column of lineTable summed as the billed amount of a bill.
    const char *totalColumn;
    // Table of the kind's tender lines, read for PAY_NO, SEQ_NO, PAY_CODE and PAY_AMT.
    const char *tenderTable;
    const char *name;         // in the description
};
// Each loop over this array emits one SQL part per entry, in this order. "D" comes first, so its
// parts precede "P" in every union.
const BillKind kBillKinds[] = {
    {"D", "HA070MS", "PAY_TOT_AMT", "HA050MS", "정산"},
    {"P", "HA060MS", "PREPAY_TOT_AMT", "HA040MS", "선불"},
};

// Runs a query of the day and hands each row to `row`.
void eachRow(db::Database &db, const QString &sql, const Params &params,
             const std::function<void(const db::Query &)> &row)
{
    // Opens one query per call, so each check pays its own round trip.
    db::Query q(db);
    q.setSql(sql);
    // Binds every entry by name. The SQL may use :SALE_DATE several times, and all the checks here
    // bind only that one name.
    for (auto it = params.begin(); it != params.end(); ++it)
        q.bind(it.key(), it.value());
    // Row callbacks read columns by index, so changing the SELECT list of any caller's SQL means
    // changing its indexes too.
    q.open();
    // The callback sees the query positioned on each row in turn and must not keep it past the
    // call.
    while (q.next())
        row(q);
    // Closed after the last row; a callback that throws would skip this.
    q.close();
}

// Trims both parts and joins them with a dash. For example, " 12" and "3 " give "12-3". Most
// findings use this text as their key.
QString visitText(const QString &locker, const QString &seq)
{
    return QStringLiteral("%1-%2").arg(locker.trimmed(), seq.trimmed());
}

// The bill kind's name ("정산" / "선불") from its suffix.
QString kindName(const QString &suffix)
{
    // Matches the trimmed suffix against each entry's suffix exactly.
    for (const BillKind &k : kBillKinds) {
        if (suffix.trimmed() == QLatin1String(k.suffix))
            return QString::fromUtf8(k.name);
    }
    // A suffix no entry knows comes back trimmed rather than empty. For example, "X " gives "X".
    return suffix.trimmed();
}

// Reports each bill whose billed total differs from the sum of its tender lines, for both bill
// kinds.
void unbalancedBills(db::Database &db, const QString &date, QList<DayFinding> &out)
{
    // Both kinds of bill in one read: paid lines against tender lines, summed per bill.
    QStringList parts;
    // Per kind, line rows contribute their total only when PAY_YN is 'Y' (others contribute 0),
    // and tender rows contribute PAY_AMT. A null amount counts as 0 on either side.
    for (const BillKind &k : kBillKinds) {
        parts << QStringLiteral("SELECT '%1' AS KIND, PAY_NO, CASE WHEN PAY_YN = 'Y' THEN "
                                "COALESCE(%2, 0) ELSE 0 END AS BILLED, 0 AS TENDERED FROM %3 "
                                "WHERE SALE_DATE = :SALE_DATE "
                                "UNION ALL SELECT '%1', PAY_NO, 0, COALESCE(PAY_AMT, 0) FROM %4 "
                                "WHERE SALE_DATE = :SALE_DATE")
                     .arg(QLatin1String(k.suffix), QLatin1String(k.totalColumn),
                          QLatin1String(k.lineTable), QLatin1String(k.tenderTable));
    }
    // Groups by kind and PAY_NO and keeps only unequal sums. For example, bill D 100 billed 50,000
    // against tenders 30,000 and 15,000 gives sums 50,000 and 45,000, so a finding with a
    // difference of 5,000. A bill with tenders but no paid line shows billed 0.
    eachRow(db,
            QStringLiteral("SELECT KIND, PAY_NO, SUM(BILLED), SUM(TENDERED) FROM (%1) X "
                           "GROUP BY KIND, PAY_NO HAVING SUM(BILLED) <> SUM(TENDERED) "
                           "ORDER BY KIND, PAY_NO")
                .arg(parts.join(QStringLiteral(" UNION ALL "))),
            {{QStringLiteral("SALE_DATE"), date}}, [&](const db::Query &q) {
                // KIND is always one of the suffix literals written into the SQL, so the loop
                // below always finds a name.
                const QString kind = q.value(0).trimmed();
                const char *name = "";
                for (const BillKind &k : kBillKinds) {
                    if (kind == QLatin1String(k.suffix))
                        name = k.name;
                }
                // Sums come back as text and are converted here.
                const qint64 billed = TextToInt64(q.value(2));
                const qint64 tendered = TextToInt64(q.value(3));
                // The key is suffix plus number, e.g. "D100". The difference is billed minus
                // tendered, so it is negative when more was tendered than billed.
                out.append({DayFinding::Kind::BillUnbalanced, kind + q.value(1).trimmed(),
                            QStringLiteral("%1번호 %2: 정산금액 %3원, 입금액 %4원 (차이 %5원)")
                                .arg(QString::fromUtf8(name), q.value(1).trimmed(),
                                     money::format(billed), money::format(tendered),
                                     money::format(billed - tendered))});
            });
}

// Turns each CardMismatch that cardMismatches returns for the date into one finding keyed by its
// bill number.
void cardMismatchFindings(db::Database &db, const QString &date, QList<DayFinding> &out)
{
    for (const CardMismatch &m : cardMismatches(db, date)) {
        // The counts and sums always open the message, and the optional lists below follow, joined
        // by "; ".
        QStringList parts;
        parts << QStringLiteral("유효 승인 %1건 %2원, 카드입금 %3건 %4원")
                     .arg(m.approvalCount)
                     .arg(money::format(m.approvalSum))
                     .arg(m.tenderCount)
                     .arg(money::format(m.tenderSum));
        // The list of approvals no tender used is added only when there is one.
        if (!m.unusedApprovals.isEmpty()) {
            QStringList agree;
            // Each unused approval is shown as its approval number and amount.
            for (const CardApprovalRow &a : m.unusedApprovals)
                agree << QStringLiteral("%1 %2원").arg(a.agreeNo, money::format(a.saleAmt));
            parts << QStringLiteral("입금에 쓰이지 않은 승인: %1").arg(agree.join(QStringLiteral(", ")));
        }
        // Likewise, card tender amounts with no approval are listed only when present.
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

// Reports receipt keys whose net issued cash-receipt amount exceeds what cashReceiptLimit allows.
void cashReceiptsOver(db::Database &db, const QString &date, QList<DayFinding> &out)
{
    // Each receipt key of the day held against what its receipts may add up to, by the rule the
    // receipt rows are written under (CashReceipts.h).
    QStringList keys;
    // Reads only the fixed outlet '2001' and POS '01', rows with SALE_YN 'Y'. DISTINCT makes each
    // key appear once.
    eachRow(db,
            QStringLiteral("SELECT DISTINCT BILL_NO FROM IA035MS WHERE SALE_DATE = :SALE_DATE "
                           "AND UPJANG_CODE = '2001' AND POS_NO = '01' AND SALE_YN = 'Y' "
                           "ORDER BY BILL_NO"),
            {{QStringLiteral("SALE_DATE"), date}},
            [&](const db::Query &q) { keys << q.value(0).trimmed(); });
    // Makes one cashReceiptLimit call per key with the same outlet and POS, so the number of
    // queries grows with the day's keys.
    for (const QString &key : keys) {
        const CashReceiptLimit limit = cashReceiptLimit(db, date, QStringLiteral("2001"),
                                                        QStringLiteral("01"), key);
        // Equal amounts pass. A finding needs issuedNet strictly above receiptable().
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
    // Column K tags which branch produced a row, and ordering by K first keeps the three kinds
    // apart. Branch 3 casts its count and sum to text so that all branches share column types in
    // the union.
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
                // Every branch returns locker and seq in columns 1 and 2, so the visit key is
                // built before the branch is chosen.
                const QString visit = visitText(q.value(1), q.value(2));
                // Only 1 and 2 are matched explicitly. Any other K value, which here can only be
                // 3, is handled as an unpaid prepaid charge.
                switch (q.value(0).trimmed().toInt()) {
                case 1:
                    // Columns 3 and 4 carry the HA090MS U_EMP_NO and U_IP values, empty when null.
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
                    // Columns 3 and 4 carry the charge count and summed SALE_AMT for the visit.
                    out.append({DayFinding::Kind::PrepaidWithoutLine, visit,
                                QStringLiteral("락카 %1의 매출 %2건(%3원)이 선불로 되어 있으나 "
                                               "선불 정산 내역이 없습니다.")
                                    .arg(visit, q.value(3).trimmed(),
                                         money::format(TextToInt64(q.value(4))))});
                    break;
                }
            });
}

// --- Tender lines and their mirrors ----------------------------------------------------------

// The bill key of a tender or bill line under alias `t`, with the kind's suffix.
QString billKeyOf(const QString &alias, const char *suffix)
{
    // Builds an SQL expression, not a value. With alias "T." and suffix "D" it gives T.LOCKER_NO
    // || CAST(T.LOCKER_SEQ AS TEXT) || 'D', so locker 12 seq 3 yields "123D". There is no
    // separator, which is why billKeyFindings looks for visits whose locker and seq run together
    // into the same text.
    return QStringLiteral("%1LOCKER_NO || CAST(%1LOCKER_SEQ AS TEXT) || '%2'")
        .arg(alias, QLatin1String(suffix));
}

// Checks tender lines against the IA020MS rows that mirror them, in both directions.
void mirrorFindings(db::Database &db, const QString &date, QList<DayFinding> &out)
{
    // Shared by all three reads below, which bind only the date.
    const Params day{{QStringLiteral("SALE_DATE"), date}};
    // Tender lines without a mirror of their code and amount.
    QStringList parts;
    // Per kind, each tender line is left-joined to the mirror with the same bill key and PAY_SEQ
    // equal to SEQ_NO, for outlet '2001' and POS '01'. A row is kept when there is no mirror, or
    // when the code or amount differs. FOUND tells which case holds.
    for (const BillKind &k : kBillKinds) {
        parts << QStringLiteral("SELECT %1 AS BILL_KEY, T.SEQ_NO, T.PAY_CODE, T.PAY_AMT, "
                                "M.PAY_CODE AS M_CODE, M.SALE_AMT AS M_AMT, "
                                "CASE WHEN M.BILL_NO IS NULL THEN 0 ELSE 1 END AS FOUND "
                                "FROM %2 T LEFT JOIN IA020MS M ON M.SALE_DATE = T.SALE_DATE "
                                "AND M.UPJANG_CODE = '2001' AND M.POS_NO = '01' "
                                "AND M.BILL_NO = %1 AND M.PAY_SEQ = T.SEQ_NO "
                                "WHERE T.SALE_DATE = :SALE_DATE AND (M.BILL_NO IS NULL "
                                "OR COALESCE(M.PAY_CODE, '') <> COALESCE(T.PAY_CODE, '') "
                                "OR COALESCE(M.SALE_AMT, 0) <> COALESCE(T.PAY_AMT, 0))")
                     .arg(billKeyOf(QStringLiteral("T."), k.suffix),
                          QLatin1String(k.tenderTable));
    }
    // Ordered by bill key, then SEQ_NO, across both kinds.
    eachRow(db,
            QStringLiteral("SELECT BILL_KEY, SEQ_NO, PAY_CODE, PAY_AMT, M_CODE, M_AMT, FOUND "
                           "FROM (%1) X ORDER BY BILL_KEY, SEQ_NO")
                .arg(parts.join(QStringLiteral(" UNION ALL "))),
            day, [&](const db::Query &q) {
                // Key is bill key and sequence, e.g. "123D/1".
                const QString key = q.value(0).trimmed() + u'/' + q.value(1).trimmed();
                // FOUND "1" means a mirror exists but differs, so its code and amount are shown.
                // Otherwise the fixed no-mirror text is used.
                const QString mirror =
                    q.value(6).trimmed() == QLatin1String("1")
                        ? QStringLiteral("%1 %2원").arg(q.value(4).trimmed(),
                                                       money::format(TextToInt64(q.value(5))))
                        : QStringLiteral("없음");
                out.append({DayFinding::Kind::TenderWithoutMirror, key,
                            QStringLiteral("전표 %1의 입금 %2번(%3 %4원)에 같은 입금구분과 금액의 "
                                           "입금내역(IA020MS)이 없습니다. (IA020MS: %5)")
                                .arg(q.value(0).trimmed(), q.value(1).trimmed(),
                                     q.value(2).trimmed(), money::format(TextToInt64(q.value(3))),
                                     mirror)});
            });

    // Mirrors of the front's bill keys that no tender line stands for: the day's tender line
    // keys in one read, held against the mirrors in another (a key made of columns cannot use
    // an index, so no statement joins them row by row).
    QSet<QString> tenders;
    // Collects every tender line key of the day for both kinds as "billkey/seq" text, in the same
    // form the mirror loop builds.
    for (const BillKind &k : kBillKinds) {
        eachRow(db,
                QStringLiteral("SELECT %1, T.SEQ_NO FROM %2 T WHERE T.SALE_DATE = :SALE_DATE")
                    .arg(billKeyOf(QStringLiteral("T."), k.suffix), QLatin1String(k.tenderTable)),
                day, [&](const db::Query &q) {
                    // Trimming both parts keeps this text comparable with the mirror side, which
                    // is trimmed the same way.
                    tenders.insert(q.value(0).trimmed() + u'/' + q.value(1).trimmed());
                });
    }
    // Reads all of the day's mirrors for outlet '2001' and POS '01'.
    eachRow(db,
            QStringLiteral("SELECT M.BILL_NO, M.PAY_SEQ, M.PAY_CODE, M.SALE_AMT FROM IA020MS M "
                           "WHERE M.SALE_DATE = :SALE_DATE AND M.UPJANG_CODE = '2001' "
                           "AND M.POS_NO = '01' ORDER BY M.BILL_NO, M.PAY_SEQ"),
            day, [&](const db::Query &q) {
                // The bill number is kept separately because only its suffix decides whether it is
                // checked.
                const QString bill = q.value(0).trimmed();
                // Same "bill/seq" form as the set entries, e.g. "123D/1".
                const QString key = bill + u'/' + q.value(1).trimmed();
                // Mirrors whose bill number does not end in D or P are skipped. A mirror is stray
                // only when its key is absent from the set.
                if (!(bill.endsWith(u'D') || bill.endsWith(u'P')) || tenders.contains(key))
                    return;
                out.append({DayFinding::Kind::StrayMirror, key,
                            QStringLiteral("전표 %1의 입금내역 %2번(%3 %4원)에 해당하는 입금이 "
                                           "없습니다.")
                                .arg(bill, q.value(1).trimmed(), q.value(2).trimmed(),
                                     money::format(TextToInt64(q.value(3))))});
            });
}

// --- Paid flags and the bill-number register -------------------------------------------------

void flagAndRegisterFindings(db::Database &db, const QString &date, QList<DayFinding> &out)
{
    // Both reads below bind only the date.
    const Params day{{QStringLiteral("SALE_DATE"), date}};
    // Paid lines whose visit is not paid. A null visit flag counts as not paid. The inner join
    // leaves out lines that have no visit row at all.
    eachRow(db,
            QStringLiteral("SELECT L.LOCKER_NO, L.LOCKER_SEQ, L.PAY_NO, COALESCE(V.PAY_YN, '') "
                           "FROM HA070MS L JOIN HA010MS V ON V.SALE_DATE = L.SALE_DATE "
                           "AND V.LOCKER_NO = L.LOCKER_NO AND V.LOCKER_SEQ = L.LOCKER_SEQ "
                           "WHERE L.SALE_DATE = :SALE_DATE AND L.PAY_YN = 'Y' "
                           "AND COALESCE(V.PAY_YN, 'N') <> 'Y' ORDER BY L.LOCKER_NO, L.LOCKER_SEQ"),
            day, [&](const db::Query &q) {
                // Columns 0 and 1 are the line's locker and seq, formatted as the visit key.
                const QString visit = visitText(q.value(0), q.value(1));
                // An empty visit flag is shown with the fixed none text instead of a blank.
                out.append({DayFinding::Kind::LineOpenVisitPaid, visit,
                            QStringLiteral("락카 %1은(는) 정산번호 %2에 정산되어 있으나 내장객은 "
                                           "미정산(%3)으로 되어 있습니다.")
                                .arg(visit, q.value(2).trimmed(),
                                     q.value(3).trimmed().isEmpty() ? QStringLiteral("없음")
                                                                    : q.value(3).trimmed())});
            });

    // Per kind, line PAY_NOs with no HA071MS register row of that kind. DISTINCT gives one row per
    // bill even when it has several lines.
    QStringList missing;
    // Per kind, a clause matching register rows of that kind that have no line. The clauses are
    // OR'd, so one read covers both kinds.
    QStringList empty;
    for (const BillKind &k : kBillKinds) {
        missing << QStringLiteral("SELECT DISTINCT '%1' AS KIND, L.PAY_NO FROM %2 L "
                                  "WHERE L.SALE_DATE = :SALE_DATE AND NOT EXISTS (SELECT 1 "
                                  "FROM HA071MS R WHERE R.SALE_DATE = L.SALE_DATE "
                                  "AND R.PAY_GUBUN = '%1' AND R.PAY_NO = L.PAY_NO)")
                       .arg(QLatin1String(k.suffix), QLatin1String(k.lineTable));
        // Each clause restricts PAY_GUBUN to its own suffix, so a register row is held only
        // against its own kind's line table.
        empty << QStringLiteral("(R.PAY_GUBUN = '%1' AND NOT EXISTS (SELECT 1 FROM %2 L "
                                "WHERE L.SALE_DATE = R.SALE_DATE AND L.PAY_NO = R.PAY_NO))")
                     .arg(QLatin1String(k.suffix), QLatin1String(k.lineTable));
    }
    // Ordered by kind, then number.
    eachRow(db,
            QStringLiteral("SELECT KIND, PAY_NO FROM (%1) X ORDER BY KIND, PAY_NO")
                .arg(missing.join(QStringLiteral(" UNION ALL "))),
            day, [&](const db::Query &q) {
                // The key is suffix plus number, e.g. "P45", as in the unbalanced-bill check.
                const QString key = q.value(0).trimmed() + q.value(1).trimmed();
                out.append({DayFinding::Kind::BillNotRegistered, key,
                            QStringLiteral("%1번호 %2이(가) 정산번호 대장(HA071MS)에 없습니다.")
                                .arg(kindName(q.value(0)), q.value(1).trimmed())});
            });
    // Columns 2 and 3 carry the register row's U_EMP_NO and U_IP, empty when null.
    eachRow(db,
            QStringLiteral("SELECT R.PAY_GUBUN, R.PAY_NO, COALESCE(R.U_EMP_NO, ''), "
                           "COALESCE(R.U_IP, '') FROM HA071MS R WHERE R.SALE_DATE = :SALE_DATE "
                           "AND (%1) ORDER BY R.PAY_GUBUN, R.PAY_NO")
                .arg(empty.join(QStringLiteral(" OR "))),
            day, [&](const db::Query &q) {
                // Same suffix-plus-number key as the missing-register findings above.
                out.append({DayFinding::Kind::RegisterEmpty,
                            q.value(0).trimmed() + q.value(1).trimmed(),
                            QStringLiteral("정산번호 대장의 %1번호 %2에 정산 내역이 없습니다. "
                                           "(사원 %3, %4)")
                                .arg(kindName(q.value(0)), q.value(1).trimmed(),
                                     q.value(2).trimmed(), q.value(3).trimmed())});
            });
}

// --- Line arithmetic --------------------------------------------------------------------------

QString sumText(const QList<std::pair<const char *, qint64>> &parts)
{
    // Formats each pair as its name and amount and joins them with " + ". An empty list gives
    // empty text.
    QStringList texts;
    for (const auto &[name, amount] : parts)
        texts << QStringLiteral("%1 %2").arg(QString::fromUtf8(name), money::format(amount));
    return texts.join(QStringLiteral(" + "));
}

qint64 sumOf(const QList<std::pair<const char *, qint64>> &parts)
{
    // Plain running total. An empty list gives 0.
    qint64 sum = 0;
    for (const auto &part : parts)
        sum += part.second;
    return sum;
}

// Checks the stored totals on each line against their parts, then each settlement bill's sale
// total against its prepaid and settled totals.
void arithmeticFindings(db::Database &db, const QString &date, QList<DayFinding> &out)
{
    const Params day{{QStringLiteral("SALE_DATE"), date}};
    // Running totals for one PAY_NO across all of its HA070MS lines.
    struct BillSum
    {
        // Running totals of SALE_TOT_AMT, PREPAY_TOT_AMT and PAY_TOT_AMT.
        qint64 sale = 0, prepaid = 0, settled = 0;
    };
    // Keyed by the numeric pay number, so bill findings come out in ascending number order.
    QMap<qint64, BillSum> bills;
    // Line findings are gathered apart so that they can be sorted by key before the bill findings
    // follow them.
    QList<DayFinding> lines;
    // Appends a finding only when the stored value differs from the sum of its named parts.
    const auto check = [&](const QString &visit, const char *total, qint64 value,
                           const QList<std::pair<const char *, qint64>> &parts) {
        if (value == sumOf(parts))
            return;
        lines.append({DayFinding::Kind::LineArithmetic, visit,
                      QStringLiteral("락카 %1의 %2 %3원이 %4 = %5원과 다릅니다.")
                          .arg(visit, QString::fromUtf8(total), money::format(value),
                               sumText(parts), money::format(sumOf(parts)))});
    };
    // Reads every line of the day, paid or not, ordered by locker and seq.
    eachRow(db,
            QStringLiteral("SELECT LOCKER_NO, LOCKER_SEQ, PAY_NO, SALE_TOT_AMT, PREPAY_ENTR_AMT, "
                           "PREPAY_CART_AMT, PREPAY_RENT_AMT, PREPAY_TOT_AMT, PAY_ENTR_AMT, "
                           "PAY_CART_AMT, PAY_RENT_AMT, PAY_HUBL_AMT, PAY_TOT_AMT, LOUNGE_AMT, "
                           "SHADE_HOUSE1T_AMT, SHADE_HOUSE5T_AMT, SHADE_HOUSE15T_AMT, ETC_AMT, "
                           "GOLF_SHOP FROM HA070MS WHERE SALE_DATE = :SALE_DATE "
                           "ORDER BY LOCKER_NO, LOCKER_SEQ"),
            day, [&](const db::Query &q) {
                // Columns 0 and 1 are the line's locker and seq.
                const QString visit = visitText(q.value(0), q.value(1));
                QList<qint64> a;
                // a.at(i) holds column i+3: 0 sale total, 1 to 3 prepaid entry, cart and rental, 4
                // prepaid total, 5 to 7 paid entry, cart and rental, 8 post-pay amount, 9 pay
                // total, 10 to 15 the six outlet amounts.
                for (int i = 3; i <= 18; ++i)
                    a << TextToInt64(q.value(i));
                // For example, prepaid parts 60,000, 30,000 and 0 require a prepaid total of
                // 90,000.
                check(visit, "선불합계", a.at(4),
                      {{"선불입장료", a.at(1)}, {"선불카트료", a.at(2)}, {"선불대여료", a.at(3)}});
                // The post-pay amount must equal the lounge, the three shade houses, other and the
                // golf shop together.
                check(visit, "후불금액", a.at(8),
                      {{"골프라운지", a.at(10)}, {"그늘집1T", a.at(11)}, {"그늘집5T", a.at(12)},
                       {"그늘집15T", a.at(13)}, {"기타", a.at(14)}, {"골프샵", a.at(15)}});
                // For example, entry 100,000, cart 40,000, rental 0 and post-pay 25,000 require
                // 165,000. A stored 160,000 gives a finding.
                check(visit, "정산합계", a.at(9),
                      {{"입장료", a.at(5)}, {"카트료", a.at(6)}, {"대여료", a.at(7)},
                       {"후불금액", a.at(8)}});
                // Every line adds to its PAY_NO regardless of PAY_YN. A bill balances when sale
                // equals prepaid plus settled, e.g. 200,000 = 80,000 + 120,000.
                BillSum &b = bills[TextToInt64(q.value(2))];
                b.sale += a.at(0);
                b.prepaid += a.at(4);
                b.settled += a.at(9);
            });
    // Checks the prepaid lines' own totals against their three parts, for every prepaid line of
    // the day.
    eachRow(db,
            QStringLiteral("SELECT LOCKER_NO, LOCKER_SEQ, PREPAY_TOT_AMT, PREPAY_ENTR_AMT, "
                           "PREPAY_CART_AMT, PREPAY_RENT_AMT FROM HA060MS WHERE SALE_DATE = "
                           ":SALE_DATE ORDER BY LOCKER_NO, LOCKER_SEQ"),
            day, [&](const db::Query &q) {
                // The "P" suffix keeps these keys apart from the same visit's settlement line,
                // e.g. "12-3P" beside "12-3".
                check(visitText(q.value(0), q.value(1)) + u'P', "선불합계",
                      TextToInt64(q.value(2)),
                      {{"선불입장료", TextToInt64(q.value(3))},
                       {"선불카트료", TextToInt64(q.value(4))},
                       {"선불대여료", TextToInt64(q.value(5))}});
            });
    // Sorts by key text, so both findings for a visit sit together with "12-3" before "12-3P".
    // Text order puts "12-3" before "2-1". Being stable, it keeps the read order for equal keys.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const DayFinding &x, const DayFinding &y) { return x.key < y.key; });
    // All line findings come before the bill findings.
    out += lines;
    for (auto it = bills.cbegin(); it != bills.cend(); ++it) {
        // Bills whose sale total equals prepaid plus settled produce nothing.
        if (it->sale == it->prepaid + it->settled)
            continue;
        // The key is "D" plus the pay number.
        out.append({DayFinding::Kind::LineArithmetic, QStringLiteral("D%1").arg(it.key()),
                    QStringLiteral("정산번호 %1의 매출합계 %2원이 선불합계 %3원 + 정산합계 %4원 "
                                   "= %5원과 다릅니다.")
                        .arg(it.key())
                        .arg(money::format(it->sale), money::format(it->prepaid),
                             money::format(it->settled),
                             money::format(it->prepaid + it->settled))});
    }
}

// --- Charges against the paid lines -----------------------------------------------------------

void chargeFindings(db::Database &db, const QString &date, QList<DayFinding> &out)
{
    // Compares each paid line's stored sale total with the total visitSalesSql computes now.
    // Because of the left join, a visit with no computed row counts as 0. The embedded SQL also
    // uses :SALE_DATE, so the one binding serves both.
    eachRow(db,
            QStringLiteral("SELECT L.LOCKER_NO, L.LOCKER_SEQ, L.PAY_NO, "
                           "COALESCE(L.SALE_TOT_AMT, 0), COALESCE(F.SALE_TOT_AMT, 0) "
                           "FROM HA070MS L LEFT JOIN (%1) F ON F.LOCKER_NO = L.LOCKER_NO "
                           "AND F.LOCKER_SEQ = L.LOCKER_SEQ WHERE L.SALE_DATE = :SALE_DATE "
                           "AND L.PAY_YN = 'Y' AND COALESCE(L.SALE_TOT_AMT, 0) "
                           "<> COALESCE(F.SALE_TOT_AMT, 0) ORDER BY L.LOCKER_NO, L.LOCKER_SEQ")
                .arg(visitSalesSql()),
            {{QStringLiteral("SALE_DATE"), date}}, [&](const db::Query &q) {
                // Columns 0 and 1 are the line's locker and seq.
                const QString visit = visitText(q.value(0), q.value(1));
                const qint64 billed = TextToInt64(q.value(3));
                // The current computed total, 0 when the visit has no computed row.
                const qint64 now = TextToInt64(q.value(4));
                // The last amount is now minus billed. It is positive when charges were added
                // after settling and negative when they were removed.
                out.append({DayFinding::Kind::ChargesNotTaken, visit,
                            QStringLiteral("락카 %1은(는) 매출 %2원으로 정산(정산번호 %3)되었으나 "
                                           "현재 매출은 %4원입니다. (정산 후 %5원)")
                                .arg(visit, money::format(billed), q.value(2).trimmed(),
                                     money::format(now), money::format(now - billed))});
            });
}

// The prepaid side of each paid prepaid line's visit: kinds not prepaid carry nothing, and
// each prepaid bill's kind amounts are the charges it marked prepaid.
void prepaidFindings(db::Database &db, const QString &date, QList<DayFinding> &out)
{
    // One paid prepaid line, plus the prepaid charges and entry sales found for its visit.
    struct Visit
    {
        // The visitText form used to look the visit up while reading charges and sales.
        QString key;
        // Bills are summed by this number further down.
        qint64 payNo = 0;
        bool flags[3] = {false, false, false};   // entry, cart, rental
        // The line's PREPAY_ENTR_AMT, PREPAY_CART_AMT and PREPAY_RENT_AMT, in the same order as
        // flags.
        qint64 amounts[3] = {0, 0, 0};
        qint64 charged[3] = {0, 0, 0};           // charges marked prepaid
        qint64 entrySales = 0;                   // "1901" / "7901"
    };
    // Keyed by visit text. A second paid prepaid line for the same visit replaces the first on
    // insert.
    QMap<QString, Visit> visits;
    const Params day{{QStringLiteral("SALE_DATE"), date}};
    eachRow(db,
            QStringLiteral("SELECT LOCKER_NO, LOCKER_SEQ, PAY_NO, PREPAY_ENTR, PREPAY_CART, "
                           "PREPAY_RENT, PREPAY_ENTR_AMT, PREPAY_CART_AMT, PREPAY_RENT_AMT "
                           "FROM HA060MS WHERE SALE_DATE = :SALE_DATE AND PAY_YN = 'Y'"),
            day, [&](const db::Query &q) {
                // Filled from one paid prepaid line. charged and entrySales start at zero and are
                // summed in by the next two reads.
                Visit v;
                v.key = visitText(q.value(0), q.value(1));
                v.payNo = TextToInt64(q.value(2));
                for (int i = 0; i < 3; ++i) {
                    // Only a trimmed "Y" sets a flag. Null or any other text leaves the kind
                    // unprepaid.
                    v.flags[i] = q.value(3 + i).trimmed() == QLatin1String("Y");
                    v.amounts[i] = TextToInt64(q.value(6 + i));
                }
                visits.insert(v.key, v);
            });
    // With no paid prepaid lines there is nothing to compare, so the two charge reads are skipped.
    if (visits.isEmpty())
        return;
    // Sums prepaid-marked charges per visit and menu.
    eachRow(db,
            QStringLiteral("SELECT LOCKER_NO, LOCKER_SEQ, MENU_GUBUN, SUM(COALESCE(SALE_AMT, 0)) "
                           "FROM HA020MS WHERE SALE_DATE = :SALE_DATE AND PREPAY_GUBUN = 'P' "
                           "GROUP BY LOCKER_NO, LOCKER_SEQ, MENU_GUBUN"),
            day, [&](const db::Query &q) {
                // Charges are matched to lines by the same visitText form.
                auto it = visits.find(visitText(q.value(0), q.value(1)));
                if (it == visits.end())
                    return;   // PrepaidWithoutLine
                // Menus map to kinds: "21" to entry, "22" to cart, "23" or "20" to rental. Any
                // other menu gets -1 and is ignored.
                const QString menu = q.value(2).trimmed();
                const int kind = menu == QLatin1String("21")   ? 0
                                 : menu == QLatin1String("22") ? 1
                                 : menu == QLatin1String("23") || menu == QLatin1String("20")
                                     ? 2
                                     : -1;
                if (kind >= 0)
                    it->charged[kind] += TextToInt64(q.value(3));
            });
    // Sums the '1901' and '7901' outlet sales per visit, keyed by the DECI_ locker columns.
    eachRow(db,
            QStringLiteral("SELECT DECI_LOCKER_NO, DECI_LOCKER_SEQ, SUM(COALESCE(SALE_AMT, 0)) "
                           "FROM HA030MS WHERE SALE_DATE = :SALE_DATE "
                           "AND UPJANG_CODE IN ('1901', '7901') "
                           "GROUP BY DECI_LOCKER_NO, DECI_LOCKER_SEQ"),
            day, [&](const db::Query &q) {
                auto it = visits.find(visitText(q.value(0), q.value(1)));
                // Sales of visits with no paid prepaid line are dropped.
                if (it != visits.end())
                    it->entrySales += TextToInt64(q.value(2));
            });

    // Indexed like flags, amounts and charged.
    static const char *const names[] = {"입장료", "카트료", "대여료"};
    QMap<qint64, std::array<qint64, 6>> bills;   // amounts, then the charges they stand for
    QList<DayFinding> found;
    // Runs in visit-key order, so the per-visit findings come out sorted by visit.
    for (const Visit &v : visits) {
        // Several visits can share one prepaid bill, so their figures add up under the same
        // PAY_NO.
        std::array<qint64, 6> &b = bills[v.payNo];
        for (int i = 0; i < 3; ++i) {
            b[i] += v.amounts[i];
            // The gate's entry sales go with a prepaid green fee (the prepaid list counts them
            // into its entry fee).
            b[3 + i] += v.charged[i] + (i == 0 && v.flags[0] ? v.entrySales : 0);
            // Prepaid kinds are checked only at bill level below.
            if (v.flags[i])
                continue;
            // An unprepaid kind must carry neither an amount nor a prepaid-marked charge. Either
            // being non-zero gives a finding.
            if (v.amounts[i] != 0 || v.charged[i] != 0)
                found.append({DayFinding::Kind::PrepaidKinds, v.key,
                              QStringLiteral("락카 %1은(는) %2을(를) 선불하지 않았으나 선불 "
                                             "%3원, 선불로 표시된 매출 %4원이 있습니다.")
                                  .arg(v.key, QString::fromUtf8(names[i]),
                                       money::format(v.amounts[i]),
                                       money::format(v.charged[i]))});
        }
    }
    // Per-visit findings come before the per-bill ones.
    out += found;
    // Every kind is compared here, flagged or not. A bill gives one finding that lists each
    // differing kind.
    for (auto it = bills.cbegin(); it != bills.cend(); ++it) {
        QStringList differ;
        for (int i = 0; i < 3; ++i) {
            if (it->at(i) != it->at(3 + i))
                differ << QStringLiteral("%1 선불 %2원, 선불 매출 %3원")
                              .arg(QString::fromUtf8(names[i]), money::format(it->at(i)),
                                   money::format(it->at(3 + i)));
        }
        // Bills whose three kinds all agree produce nothing.
        if (differ.isEmpty())
            continue;
        // The key is "P" plus the pay number, kept in ascending number order by the map.
        out.append({DayFinding::Kind::PrepaidKinds, QStringLiteral("P%1").arg(it.key()),
                    QStringLiteral("선불번호 %1의 선불금액이 선불로 표시된 매출과 다릅니다. (%2)")
                        .arg(it.key())
                        .arg(differ.join(QStringLiteral("; ")))});
    }
}

// --- Card cancellations and the tenders recorded beside the lines -----------------------------

void cardCancelFindings(db::Database &db, const QString &date, QList<DayFinding> &out)
{
    // Groups the cancellations, rows with a negative amount, by bill, original approval number and
    // card. The subquery counts positive rows of the same bill whose AGREE_NO equals that original
    // number and whose card matches, with null cards counting as empty. ORDER BY 2 orders by the
    // second output column.
    eachRow(db,
            QStringLiteral("SELECT C.BILL_NO, COALESCE(C.ORG_AGREE_NO, ''), COUNT(*), "
                           "(SELECT COUNT(*) FROM IA030MS A WHERE A.SALE_DATE = C.SALE_DATE "
                           "AND A.UPJANG_CODE = C.UPJANG_CODE AND A.POS_NO = C.POS_NO "
                           "AND A.BILL_NO = C.BILL_NO AND A.SALE_AMT > 0 "
                           "AND A.AGREE_NO = COALESCE(C.ORG_AGREE_NO, '') "
                           "AND COALESCE(A.CARD_NO, '') = COALESCE(C.CARD_NO, '')) "
                           "FROM IA030MS C WHERE C.SALE_DATE = :SALE_DATE "
                           "AND C.UPJANG_CODE = '2001' AND C.POS_NO = '01' AND C.SALE_AMT < 0 "
                           "GROUP BY C.SALE_DATE, C.UPJANG_CODE, C.POS_NO, C.BILL_NO, "
                           "C.ORG_AGREE_NO, C.CARD_NO ORDER BY C.BILL_NO, 2"),
            {{QStringLiteral("SALE_DATE"), date}}, [&](const db::Query &q) {
                // Column 2 is the cancellation count and column 3 the matching approval count.
                const qint64 cancels = TextToInt64(q.value(2));
                const qint64 approvals = TextToInt64(q.value(3));
                // For example, two cancellations against one matching approval give a finding. One
                // against one does not.
                if (cancels <= approvals)
                    return;
                // The key is the bill and the original approval number, e.g. "123D/4567".
                out.append({DayFinding::Kind::CardCancelUnpaired,
                            q.value(0).trimmed() + u'/' + q.value(1).trimmed(),
                            QStringLiteral("전표 %1의 원승인번호 %2 카드 취소가 %3건인데 짝이 "
                                           "되는 같은 카드의 승인은 %4건입니다.")
                                .arg(q.value(0).trimmed(), q.value(1).trimmed())
                                .arg(cancels)
                                .arg(approvals)});
            });
}

// A ledger beside the tender lines against those lines: per key, the ledger's sum and the
// lines' sum (the SQL gives KEY_TEXT, LEDGER, LINES rows, summed here).
void ledgerFindings(db::Database &db, const QString &date, const QString &sql,
                    DayFinding::Kind kind, const QString &what, QList<DayFinding> &out)
{
    // Keyed by trimmed key text, so rows from both sides with the same key merge and results come
    // out in text order. A key present on only one side gets 0 on the other.
    QMap<QString, std::pair<qint64, qint64>> sums;
    // The SQL must bind only :SALE_DATE and return the key, ledger amount and line amount in that
    // column order.
    eachRow(db, sql, {{QStringLiteral("SALE_DATE"), date}}, [&](const db::Query &q) {
        auto &s = sums[q.value(0).trimmed()];
        // first is the ledger sum and second the lines' sum.
        s.first += TextToInt64(q.value(1));
        s.second += TextToInt64(q.value(2));
    });
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        if (it->first == it->second)
            continue;
        out.append({kind, it.key(),
                    QStringLiteral("%1의 %2 기록 %3원이 입금액 %4원과 다릅니다.")
                        .arg(it.key(), what, money::format(it->first),
                             money::format(it->second))});
    }
}

// Runs four ledger comparisons: two per bill key and two per visit.
void tenderLedgerFindings(db::Database &db, const QString &date, QList<DayFinding> &out)
{
    // Per bill key: the tender lines of a code (with remarks when given) and a ledger's rows.
    const auto perBill = [](const QString &codes, const QString &remarks,
                            const QString &ledger) {
        // The ledger SQL comes first, then one tender part per kind with the codes and an optional
        // remarks clause. The tender key comes from billKeyOf, so a ledger's BILL_NO only matches
        // when written in that same form.
        QStringList parts{ledger};
        for (const BillKind &k : kBillKinds) {
            parts << QStringLiteral("SELECT %1, 0, PAY_AMT FROM %2 T WHERE T.SALE_DATE = "
                                    ":SALE_DATE AND T.PAY_CODE IN (%3)%4")
                         .arg(billKeyOf(QStringLiteral("T."), k.suffix),
                              QLatin1String(k.tenderTable), codes, remarks);
        }
        // The parts are joined with UNION ALL, so the ledger SELECT must return three columns to
        // line up with them.
        return parts.join(QStringLiteral(" UNION ALL "));
    };
    // Ledger rows from IA030MS with NORMAL_AGREE_YN 'N', against tenders coded '120' or '125' that
    // carry the fixed remark.
    ledgerFindings(db, date,
                   perBill(QStringLiteral("'120', '125'"),
                           QStringLiteral(" AND T.REMARKS = '이지체크'"),
                           QStringLiteral("SELECT BILL_NO, SALE_AMT, 0 FROM IA030MS WHERE "
                                          "SALE_DATE = :SALE_DATE AND UPJANG_CODE = '2001' AND "
                                          "POS_NO = '01' AND NORMAL_AGREE_YN = 'N'")),
                   DayFinding::Kind::EasyCheckMismatch, QStringLiteral("이지체크 승인"), out);
    // HA080MS USE_AMT against tenders coded '160', with no remarks filter.
    ledgerFindings(db, date,
                   perBill(QStringLiteral("'160'"), QString(),
                           QStringLiteral("SELECT BILL_NO, USE_AMT, 0 FROM HA080MS WHERE "
                                          "SALE_DATE = :SALE_DATE AND UPJANG_CODE = '2001' AND "
                                          "POS_NO = '01'")),
                   DayFinding::Kind::CertificateMismatch, QStringLiteral("상품권 사용"), out);
    // Per visit: the group and room post-pay lines of the settlement.
    const auto perVisit = [](const QString &code, const QString &ledger) {
        // Appends only HA050MS tender lines of one code, keyed as locker, dash, seq. Unlike
        // visitText, the SQL does not trim these parts.
        return QStringLiteral("%1 UNION ALL SELECT LOCKER_NO || '-' || CAST(LOCKER_SEQ AS TEXT), "
                              "0, PAY_AMT FROM HA050MS WHERE SALE_DATE = :SALE_DATE "
                              "AND PAY_CODE = '%2'")
            .arg(ledger, code);
    };
    // HA081MS DEFERED_AMT per visit against HA050MS lines coded '150'.
    ledgerFindings(db, date,
                   perVisit(QStringLiteral("150"),
                            QStringLiteral("SELECT LOCKER_NO || '-' || CAST(LOCKER_SEQ AS TEXT), "
                                           "DEFERED_AMT, 0 FROM HA081MS WHERE SALE_DATE = "
                                           ":SALE_DATE")),
                   DayFinding::Kind::GroupMismatch, QStringLiteral("단체후불"), out);
    // HA082MS rows are filtered by TASK_DATE, not SALE_DATE, and by RAISE_UPJANG_CODE '2001', then
    // held against HA050MS lines coded '130'.
    ledgerFindings(db, date,
                   perVisit(QStringLiteral("130"),
                            QStringLiteral("SELECT LOCKER_NO || '-' || CAST(LOCKER_SEQ AS TEXT), "
                                           "DEFERED_AMT, 0 FROM HA082MS WHERE TASK_DATE = "
                                           ":SALE_DATE AND RAISE_UPJANG_CODE = '2001'")),
                   DayFinding::Kind::RoomMismatch, QStringLiteral("객실후불 이관"), out);
}

// --- Certificate balances and deposits --------------------------------------------------------

void limitFindings(db::Database &db, const QString &date, QList<DayFinding> &out)
{
    // Both reads below bind only the date.
    const Params day{{QStringLiteral("SALE_DATE"), date}};
    // Takes only certificates used on the day, but sums each one's USE_AMT over every date, since
    // the inner sum has no date filter.
    eachRow(db,
            QStringLiteral("SELECT C.PUB_NO, C.FACE_AMT, C.REMAIN_AMT, (SELECT "
                           "COALESCE(SUM(U.USE_AMT), 0) FROM HA080MS U WHERE U.PUB_NO = "
                           "C.PUB_NO) FROM HA083MS C WHERE EXISTS (SELECT 1 FROM HA080MS D "
                           "WHERE D.SALE_DATE = :SALE_DATE AND D.PUB_NO = C.PUB_NO) "
                           "ORDER BY C.PUB_NO"),
            day, [&](const db::Query &q) {
                const qint64 face = TextToInt64(q.value(1));
                const qint64 remain = TextToInt64(q.value(2));
                const qint64 used = TextToInt64(q.value(3));
                // A certificate passes only when its balance is non-negative and balance plus use
                // stays within face value. For example, face 100,000, balance 40,000 and use
                // 70,000 total 110,000, which gives a finding.
                if (remain >= 0 && remain + used <= face)
                    return;
                out.append({DayFinding::Kind::CertificateOverFace, q.value(0).trimmed(),
                            QStringLiteral("상품권 %1의 잔액 %2원과 사용액 %3원의 합이 액면금액 "
                                           "%4원을 넘습니다.")
                                .arg(q.value(0).trimmed(), money::format(remain),
                                     money::format(used), money::format(face))});
            });
    // Each deposit line against its reservation: the one of its remarks, else its visit's.
    eachRow(db,
            QStringLiteral("SELECT R.RSV_NO, R.USED, (SELECT COALESCE(SUM(D.DEPOSIT_AMT), 0) "
                           "FROM CA030MS D WHERE D.RSV_NO = R.RSV_NO) FROM (SELECT "
                           "CASE WHEN COALESCE(P.REMARKS, '') <> '' THEN P.REMARKS "
                           "ELSE COALESCE(V.RSV_NO, '') END AS RSV_NO, SUM(P.PAY_AMT) AS USED "
                           "FROM HA050MS P LEFT JOIN HA010MS V ON V.SALE_DATE = P.SALE_DATE "
                           "AND V.LOCKER_NO = P.LOCKER_NO AND V.LOCKER_SEQ = P.LOCKER_SEQ "
                           "WHERE P.SALE_DATE = :SALE_DATE AND P.PAY_CODE = '440' GROUP BY "
                           "CASE WHEN COALESCE(P.REMARKS, '') <> '' THEN P.REMARKS "
                           "ELSE COALESCE(V.RSV_NO, '') END) R ORDER BY R.RSV_NO"),
            day, [&](const db::Query &q) {
                // The reservation is the tender remark when it is non-empty, else the visit's
                // RSV_NO. Lines with neither group under an empty key. used is the day's sum of
                // '440' lines, while paidIn is every deposit recorded for that reservation on any
                // date.
                const qint64 used = TextToInt64(q.value(1));
                const qint64 paidIn = TextToInt64(q.value(2));
                // Equal amounts pass. Only use above what was paid in is reported.
                if (used <= paidIn)
                    return;
                out.append({DayFinding::Kind::DepositOver, q.value(0).trimmed(),
                            QStringLiteral("예약번호 %1의 예약금 사용액 %2원이 입금액 %3원을 "
                                           "넘습니다.")
                                .arg(q.value(0).trimmed(), money::format(used),
                                     money::format(paidIn))});
            });
}

// --- Receipt items and bill keys --------------------------------------------------------------

void receiptFindings(db::Database &db, const QString &date, QList<DayFinding> &out)
{
    // The correlation used by both subqueries. arg replaces every %1, so both subqueries receive
    // it.
    const QString visitOf = QStringLiteral("X.SALE_DATE = L.SALE_DATE AND X.LOCKER_NO = "
                                           "L.LOCKER_NO AND X.LOCKER_SEQ = L.LOCKER_SEQ");
    // Paid lines whose HA100MS item sum or HA101MS summary sum differs from PAY_TOT_AMT. A visit
    // with no items sums to 0.
    eachRow(db,
            QStringLiteral("SELECT LOCKER_NO, LOCKER_SEQ, TOTAL, ITEMS, SUMMARY FROM (SELECT "
                           "L.LOCKER_NO, L.LOCKER_SEQ, COALESCE(L.PAY_TOT_AMT, 0) AS TOTAL, "
                           "(SELECT COALESCE(SUM(X.ITEM_AMT), 0) FROM HA100MS X WHERE %1) "
                           "AS ITEMS, (SELECT COALESCE(SUM(X.ITEM_AMT), 0) FROM HA101MS X "
                           "WHERE %1) AS SUMMARY FROM HA070MS L WHERE L.SALE_DATE = :SALE_DATE "
                           "AND L.PAY_YN = 'Y') T WHERE ITEMS <> TOTAL OR SUMMARY <> TOTAL "
                           "ORDER BY LOCKER_NO, LOCKER_SEQ")
                .arg(visitOf),
            {{QStringLiteral("SALE_DATE"), date}}, [&](const db::Query &q) {
                // Columns 0 and 1 are the line's locker and seq.
                const QString visit = visitText(q.value(0), q.value(1));
                out.append({DayFinding::Kind::ReceiptItemsMismatch, visit,
                            QStringLiteral("락카 %1의 영수증 항목 %2원, 요약 항목 %3원이 "
                                           "정산합계 %4원과 다릅니다.")
                                .arg(visit, money::format(TextToInt64(q.value(3))),
                                     money::format(TextToInt64(q.value(4))),
                                     money::format(TextToInt64(q.value(2))))});
            });
}

// Finds visits whose locker and seq texts run together into the same text, which is the form
// billKeyOf builds bill keys from. For example, locker "1" seq "23" and locker "12" seq "3" both
// give "123".
void billKeyFindings(db::Database &db, const QString &date, QList<DayFinding> &out)
{
    // Maps each run-together text to the visits that produce it.
    QMap<QString, QStringList> keys;
    eachRow(db,
            QStringLiteral("SELECT LOCKER_NO, LOCKER_SEQ FROM HA010MS WHERE SALE_DATE = "
                           ":SALE_DATE ORDER BY LOCKER_NO, LOCKER_SEQ"),
            {{QStringLiteral("SALE_DATE"), date}}, [&](const db::Query &q) {
                // Trimmed parts, no separator, matching billKeyOf's concatenation.
                keys[q.value(0).trimmed() + q.value(1).trimmed()]
                    << visitText(q.value(0), q.value(1));
            });
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        // A key with a single visit is fine. Two or more give one finding that lists them all.
        if (it->size() < 2)
            continue;
        out.append({DayFinding::Kind::BillKeyClash, it.key(),
                    QStringLiteral("락카 %1의 전표번호가 %2(으)로 같습니다.")
                        .arg(it->join(QStringLiteral(", ")), it.key())});
    }
}

} // namespace

// Order in which checkDay groups findings. A kind missing here would get index -1 and sort before
// all others.
const QList<DayFinding::Kind> &dayFindingKinds()
{
    using K = DayFinding::Kind;
    // Built once on first call. It lists 23 kinds, the same set dayFindingKindName names.
    static const QList<K> kinds{
        K::BillUnbalanced,      K::CardMismatch,         K::CashReceiptOver,
        K::MarkLeft,            K::PaidWithoutLine,      K::PrepaidWithoutLine,
        K::TenderWithoutMirror, K::StrayMirror,          K::LineOpenVisitPaid,
        K::BillNotRegistered,   K::RegisterEmpty,        K::LineArithmetic,
        K::ChargesNotTaken,     K::PrepaidKinds,         K::CardCancelUnpaired,
        K::EasyCheckMismatch,   K::CertificateMismatch,  K::GroupMismatch,
        K::RoomMismatch,        K::CertificateOverFace,  K::DepositOver,
        K::ReceiptItemsMismatch, K::BillKeyClash,
    };
    // Returned by reference to the function-local static, so it stays valid for the whole program.
    return kinds;
}

// Maps each kind to a fixed lowercase text name.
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
    case DayFinding::Kind::TenderWithoutMirror:
        return QStringLiteral("tender-without-mirror");
    case DayFinding::Kind::StrayMirror:
        return QStringLiteral("stray-mirror");
    case DayFinding::Kind::LineOpenVisitPaid:
        return QStringLiteral("line-paid-visit-open");
    case DayFinding::Kind::BillNotRegistered:
        return QStringLiteral("bill-not-registered");
    case DayFinding::Kind::RegisterEmpty:
        return QStringLiteral("register-empty");
    case DayFinding::Kind::LineArithmetic:
        return QStringLiteral("line-arithmetic");
    case DayFinding::Kind::ChargesNotTaken:
        return QStringLiteral("charges-not-taken");
    case DayFinding::Kind::PrepaidKinds:
        return QStringLiteral("prepaid-kinds");
    case DayFinding::Kind::CardCancelUnpaired:
        return QStringLiteral("card-cancel-unpaired");
    case DayFinding::Kind::EasyCheckMismatch:
        return QStringLiteral("easy-check-mismatch");
    case DayFinding::Kind::CertificateMismatch:
        return QStringLiteral("certificate-mismatch");
    case DayFinding::Kind::GroupMismatch:
        return QStringLiteral("group-mismatch");
    case DayFinding::Kind::RoomMismatch:
        return QStringLiteral("room-mismatch");
    case DayFinding::Kind::CertificateOverFace:
        return QStringLiteral("certificate-over-face");
    case DayFinding::Kind::DepositOver:
        return QStringLiteral("deposit-over");
    case DayFinding::Kind::ReceiptItemsMismatch:
        return QStringLiteral("receipt-items");
    case DayFinding::Kind::BillKeyClash:
        return QStringLiteral("bill-key-clash");
    }
    // Reached only for a value outside the enumerators handled above.
    return QStringLiteral("unknown");
}

QString visitSalesSql()
{
    // As the settlement's charge list counts them: the green fee with the "1901"/"7901" sales
    // on the side that has one, cart, rental ("23", and "20"), the other outlet sales.
    const auto side = [](const QString &test, const QString &items) {
        return QStringLiteral("SUM(CASE WHEN %1 AND S.MENU_GUBUN IN (%2) "
                              "THEN COALESCE(S.SALE_AMT, 0) ELSE 0 END)")
            .arg(test, items);
    };
    // A null PREPAY_GUBUN counts as deferred, so every row lands on exactly one side.
    const QString prepaid = QStringLiteral("COALESCE(S.PREPAY_GUBUN, '') = 'P'");
    const QString deferred = QStringLiteral("COALESCE(S.PREPAY_GUBUN, '') <> 'P'");
    // Four sums per visit: green fee and other charges, each for the prepaid side and the deferred
    // side.
    const QString charges =
        QStringLiteral("SELECT S.LOCKER_NO, S.LOCKER_SEQ, %1 AS P_GREEN, %2 AS P_OTHER, "
                       "%3 AS D_GREEN, %4 AS D_OTHER FROM HA020MS S "
                       "WHERE S.SALE_DATE = :SALE_DATE GROUP BY S.LOCKER_NO, S.LOCKER_SEQ")
            .arg(side(prepaid, QStringLiteral("'21'")),
                 side(prepaid, QStringLiteral("'22', '23', '20'")),
                 side(deferred, QStringLiteral("'21'")),
                 side(deferred, QStringLiteral("'22', '23', '20'")));
    // Per visit, the '1901' and '7901' outlet sales as ENTRY and all other outlet sales as HUBL.
    const QString outlets = QStringLiteral(
        "SELECT H.DECI_LOCKER_NO, H.DECI_LOCKER_SEQ, SUM(CASE WHEN H.UPJANG_CODE IN ('1901', "
        "'7901') THEN COALESCE(H.SALE_AMT, 0) ELSE 0 END) AS ENTRY, SUM(CASE WHEN "
        "H.UPJANG_CODE IN ('1901', '7901') THEN 0 ELSE COALESCE(H.SALE_AMT, 0) END) AS HUBL "
        "FROM HA030MS H WHERE H.SALE_DATE = :SALE_DATE "
        "GROUP BY H.DECI_LOCKER_NO, H.DECI_LOCKER_SEQ");
    // Visits without outlet sales count 0.
    const QString entry = QStringLiteral("COALESCE(O.ENTRY, 0)");
    // Entry sales are added to a side's green fee only when that side's green fee is non-zero. For
    // example, prepaid green 0, deferred green 80,000 and entry 10,000 give a deferred green part
    // of 90,000. The inner join returns only visits with HA020MS charges, and the text uses
    // :SALE_DATE, which the caller must bind.
    return QStringLiteral(
               "SELECT V.LOCKER_NO, V.LOCKER_SEQ, "
               "CASE WHEN C.P_GREEN = 0 THEN 0 ELSE C.P_GREEN + %1 END + C.P_OTHER "
               "+ CASE WHEN C.D_GREEN = 0 THEN 0 ELSE C.D_GREEN + %1 END + C.D_OTHER "
               "+ COALESCE(O.HUBL, 0) AS SALE_TOT_AMT "
               "FROM HA010MS V JOIN (%2) C ON C.LOCKER_NO = V.LOCKER_NO "
               "AND C.LOCKER_SEQ = V.LOCKER_SEQ LEFT JOIN (%3) O ON O.DECI_LOCKER_NO = "
               "V.LOCKER_NO AND O.DECI_LOCKER_SEQ = V.LOCKER_SEQ "
               "WHERE V.SALE_DATE = :SALE_DATE")
        .arg(entry, charges, outlets);
}

// Counts distinct COME_COURSE and COME_TIME pairs among visits not paid, with a null flag counted
// as unpaid. Four unpaid visits sharing a course and time count as one. The scalar comes back as
// text and is converted.
int unsettledTeamCount(db::Database &db, const QString &saleDate)
{
    return int(TextToInt64(
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT COME_COURSE, COME_TIME "
                                 "FROM HA010MS WHERE SALE_DATE = :SALE_DATE "
                                 "AND COALESCE(PAY_YN, 'N') <> 'Y') T"),
                  {{QStringLiteral("SALE_DATE"), saleDate}})));
}

// Every check appends to the same list, and each kind is produced by one check. A day with no
// records gives an empty list.
QList<DayFinding> checkDay(db::Database &db, const QString &saleDate)
{
    // Starts empty and is filled by the checks below.
    QList<DayFinding> findings;
    unbalancedBills(db, saleDate, findings);
    cardMismatchFindings(db, saleDate, findings);
    cashReceiptsOver(db, saleDate, findings);
    visitFindings(db, saleDate, findings);
    mirrorFindings(db, saleDate, findings);
    flagAndRegisterFindings(db, saleDate, findings);
    arithmeticFindings(db, saleDate, findings);
    chargeFindings(db, saleDate, findings);
    prepaidFindings(db, saleDate, findings);
    cardCancelFindings(db, saleDate, findings);
    tenderLedgerFindings(db, saleDate, findings);
    limitFindings(db, saleDate, findings);
    receiptFindings(db, saleDate, findings);
    billKeyFindings(db, saleDate, findings);
    // Grouped by kind in their order; each kind keeps the order it was found in.
    const QList<DayFinding::Kind> &order = dayFindingKinds();
    // Stable, so findings of one kind keep the order their check appended them in. indexOf
    // searches the kind list on every comparison.
    std::stable_sort(findings.begin(), findings.end(),
                     [&](const DayFinding &a, const DayFinding &b) {
                         return order.indexOf(a.kind) < order.indexOf(b.kind);
                     });
    return findings;
}

} // namespace server
