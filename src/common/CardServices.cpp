/*
 * Looks up card data for the front desk. A card text is split into number and validity and matched
 * against the prefix rows of ZX010MS. A visit's bill is looked up in IA030MS through one WHERE
 * clause that the count and the list share, so both see the same approvals. billParams turns
 * locker number, sequence and suffix into that clause's four binds. Every query goes through
 * common::forEachRow or common::firstValue, and no state is kept between calls.
 */
#include "common/CardServices.h"

#include "common/SharedQuery.h"

#include <optional>

using common::Params;

namespace {

// One prefix row as read, before matching. cardLength is 0 when ITEM4 is blank or not a number, so
// such a row never matches a card number of any length.
struct PrefixRow
{
    QString prefix;
    int cardLength = 0;
    QString acquirer, acquirerName, issuer, issuerName;
};

// Resets the acquirer to the catch-all and clears issuer and merchant number, so nothing from a
// card analysed earlier survives into a card that no row matches.
void setCardDefaults(TCardInfo &card)
{
    card.CardCompanyCode = QStringLiteral("999");
    card.CardCompanyName = QStringLiteral("기타");
    card.IssueCompanyCode.clear();
    card.IssueCompanyName.clear();
    card.CardJoinNo.clear();
}

// The card rows of a bill, as A.
const QLatin1StringView kApprovalsFrom("FROM IA030MS A ");

// The signature row of each card row A, as S (none when no signature was written).
const QLatin1StringView kSignatureJoin(
    "LEFT JOIN IA030DT S ON S.SALE_DATE = A.SALE_DATE "
    "AND S.UPJANG_CODE = A.UPJANG_CODE AND S.POS_NO = A.POS_NO "
    "AND S.BILL_NO = A.BILL_NO AND S.SALE_YN = A.SALE_YN "
    "AND S.PAY_SEQ = A.PAY_SEQ ");

// Keeps the approvals of the bill that no cancellation row of the same bill names.
QString approvalsWhere()
{
    // An approval drops out once a negative row of the same bill and card names its AGREE_NO as
    // ORG_AGREE_NO; a cancellation on another card leaves it in.
    return QStringLiteral(
        "WHERE A.SALE_DATE = :SALE_DATE AND A.UPJANG_CODE = :UPJANG_CODE "
        "AND A.POS_NO = :POS_NO AND A.BILL_NO = :BILL_NO AND A.NORMAL_AGREE_YN = 'Y' "
        "AND NOT EXISTS (SELECT 1 FROM IA030MS X WHERE X.SALE_DATE = A.SALE_DATE "
        "AND X.UPJANG_CODE = A.UPJANG_CODE AND X.POS_NO = A.POS_NO AND X.BILL_NO = A.BILL_NO "
        "AND X.NORMAL_AGREE_YN = 'Y' AND X.SALE_AMT < 0 AND X.CARD_NO = A.CARD_NO "
        "AND X.ORG_AGREE_NO = A.AGREE_NO)");
}

// The binds of approvalsWhere: locker "12", sequence "3" and suffix "D" bind BILL_NO "123D".
Params billParams(const QString &date, const QString &lockerNo, const QString &lockerSeq,
                  const QString &suffix)
{
    return {{QStringLiteral("SALE_DATE"), date},
            {QStringLiteral("UPJANG_CODE"), QString(kGolfFrontUpjang)},
            {QStringLiteral("POS_NO"), QString(kGolfFrontPos)},
            {QStringLiteral("BILL_NO"), CardBillNo(lockerNo, lockerSeq, suffix)}};
}

} // namespace

QString CardBillNo(const QString &lockerNo, const QString &lockerSeq, const QString &suffix)
{
    return lockerNo + lockerSeq + suffix;
}

bool AnalyzeCardNo(const QString &text, TCardInfo &card)
{
    if (text.isEmpty())
        return false;
    // A '=' marks track-2 data: the number is what precedes it and the validity is the next four
    // characters, fewer if the text ends sooner.
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq >= 0) {
        card.TrackTwo = text;
        card.KeyIn = false;
        card.CardNo = text.left(eq);
        card.ValidThru = text.mid(eq + 1, 4);
    } else {
        card.TrackTwo.clear();
        card.KeyIn = true;
        card.CardNo = text;
        card.ValidThru.clear();
    }
    setCardDefaults(card);

    // Rows are collected first and matched afterwards, so GetCardJoinNo's own query starts only
    // after forEachRow has finished.
    QList<PrefixRow> rows;
    // Ordering by prefix length descending makes the first matching row the longest prefix. With
    // rows "4" and "4571", both of length 16, a 16-digit number starting 4571 takes "4571"; ties
    // fall back to SORT_SEQ, then DETAIL.
    const bool ok = common::forEachRow(
        QStringLiteral("SELECT TRIM(ITEM1), ITEM2, FN_GET_CODE_NAME('Z0021', ITEM2), ITEM3, "
                       "FN_GET_CODE_NAME('Z0022', ITEM3), ITEM4 FROM ZX010MS "
                       "WHERE HEAD = 'Z0023' AND TRIM(DETAIL) <> '' "
                       "ORDER BY LENGTH(TRIM(ITEM1)) DESC, SORT_SEQ, DETAIL"),
        {}, [&rows](db::Query &q) {
            PrefixRow r;
            r.prefix = q.value(0);
            r.acquirer = q.value(1);
            r.acquirerName = q.value(2);
            r.issuer = q.value(3);
            r.issuerName = q.value(4);
            r.cardLength = q.value(5).trimmed().toInt();
            rows.append(r);
            return true;
        });
    if (!ok)
        return true;   // the defaults stand
    // Prefix and exact length must both fit. A 15-digit number skips a row whose ITEM4 is 16, even
    // when the prefix fits, and the search goes on to shorter prefixes.
    for (const PrefixRow &r : rows) {
        if (r.prefix.isEmpty() || !card.CardNo.startsWith(r.prefix)
            || r.cardLength != card.CardNo.size())
            continue;
        card.CardCompanyCode = r.acquirer;
        card.CardCompanyName = r.acquirerName;
        card.IssueCompanyCode = r.issuer;
        card.IssueCompanyName = r.issuerName;
        card.CardJoinNo = GetCardJoinNo(r.acquirer);
        break;
    }
    return true;
}

QString GetCardJoinNo(const QString &acquirerCode)
{
    return common::firstValue(QStringLiteral("SELECT ITEM2 FROM ZX010MS WHERE HEAD = 'Z0021' "
                                             "AND TRIM(DETAIL) = :CODE"),
                              {{QStringLiteral("CODE"), acquirerCode.trimmed()}});
}

int CountCardApprovals(const QString &date, const QString &lockerNo, const QString &lockerSeq,
                       const QString &suffix)
{
    bool ok = false;
    const int n = common::firstValue(QStringLiteral("SELECT COUNT(*) ") + kApprovalsFrom
                                         + approvalsWhere(),
                                     billParams(date, lockerNo, lockerSeq, suffix),
                                     QStringLiteral("0"), QStringLiteral("0"))
                      .toInt(&ok);
    // Text that does not parse as a number gives 0.
    return ok ? n : 0;
}

bool LoadCardApprovals(const QString &date, const QString &lockerNo, const QString &lockerSeq,
                       const QString &suffix, QList<TCardInfo> &cards, int maxCount)
{
    cards.clear();
    bool more = false;
    const bool ok = common::forEachRow(
        QStringLiteral("SELECT A.SALE_AMT, A.CARD_COMPANY_NAME, A.CARD_JOIN_NO, "
                       "FN_ZA010MS_04(A.CARD_NO) AS CARD_NO, A.AGREE_NO, A.VALID_THRU, "
                       "A.HALBU_MONTH, S.SIGN_IMAGE ")
            + kApprovalsFrom + kSignatureJoin + approvalsWhere()
            + QStringLiteral(" ORDER BY A.PAY_SEQ"),
        billParams(date, lockerNo, lockerSeq, suffix), [&](db::Query &q) {
            // The limit is tested before a row is stored, so it only fails on a further row. With
            // maxCount 2, two approvals give true and three give false, with the first two kept;
            // maxCount 0 fails on the first approval.
            if (maxCount >= 0 && cards.size() >= maxCount) {
                more = true;
                return false;
            }
            TCardInfo c;
            c.SaleAmt = q.value(0).toLongLong();
            c.CardCompanyName = q.value(1);
            c.CardJoinNo = q.value(2);
            c.CardNo = q.value(3);
            c.AgreeNo = q.value(4);
            c.ValidThru = q.value(5);
            c.HalbuMonth = q.value(6).trimmed().toInt();
            // Empty when the left join found no signature row.
            c.SignImage = q.bytes(QStringLiteral("SIGN_IMAGE"));
            cards.append(c);
            return true;
        });
    return ok && !more;
}

qint64 GetCashReceiptIssued(const QString &saleDate, const QString &upjangCode,
                            const QString &posNo, const QString &billNo)
{
    const qint64 amount =
        common::firstValue(QStringLiteral("SELECT SUM(AGREE_AMT) FROM IA035MS "
                                          "WHERE SALE_DATE = :SALE_DATE "
                                          "AND UPJANG_CODE = :UPJANG_CODE AND POS_NO = :POS_NO "
                                          "AND BILL_NO = :BILL_NO AND SALE_YN = 'Y'"),
                           {{QStringLiteral("SALE_DATE"), saleDate},
                            {QStringLiteral("UPJANG_CODE"), upjangCode},
                            {QStringLiteral("POS_NO"), posNo},
                            {QStringLiteral("BILL_NO"), billNo}})
            .toLongLong();
    // A sum over no rows gives an empty value; it and a negative total both come out as 0.
    return amount > 0 ? amount : 0;
}
