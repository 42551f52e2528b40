#include "common/SettlementCalls.h"

#include <utility>

namespace settlementcalls {

namespace {
const QString kUpjang = QStringLiteral("2001");
const QString kPos = QStringLiteral("01");
} // namespace

Params billLineParams(const QStringList &row)
{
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
    for (const auto &[param, col] : lineColumns)
        p.insert(QLatin1String(param), row.value(col).trimmed());
    return p;
}

void cancelRow(const Call &call, const QString &saleDate, const QString &lockerNo,
               const QString &lockerSeq, const QString &payNo, const QString &eventNo,
               const QString &mode)
{
    const Params visit{{QStringLiteral("ASALE_DATE"), saleDate},
                       {QStringLiteral("ALOCKER_NO"), lockerNo},
                       {QStringLiteral("ALOCKER_SEQ"), lockerSeq},
                       {QStringLiteral("AEDITSTATUS"), mode}};
    const Params bill{{QStringLiteral("ASALE_DATE"), saleDate},
                      {QStringLiteral("AUPJANG_CODE"), kUpjang},
                      {QStringLiteral("APOS_NO"), kPos},
                      {QStringLiteral("ABILL_NO"), lockerNo + lockerSeq + QStringLiteral("D")},
                      {QStringLiteral("AEDITSTATUS"), mode}};
    call(QStringLiteral("PR_HAI030_01"), visit);
    // A row without a bill number has no bill to remove.
    if (!payNo.isEmpty()) {
        Params p{{QStringLiteral("ASALE_DATE"), saleDate},
                 {QStringLiteral("APAY_NO"), payNo},
                 {QStringLiteral("AEDITSTATUS"), mode}};
        if (mode == QLatin1String("3")) {
            p.insert(QStringLiteral("ALOCKER_NO"), lockerNo);
            p.insert(QStringLiteral("ALOCKER_SEQ"), lockerSeq);
        }
        call(QStringLiteral("PR_HAI030_02"), p);
    }
    call(QStringLiteral("PR_HZI010_04"), bill);
    call(QStringLiteral("PR_HZI010_07"), {{QStringLiteral("ATASK_DATE"), saleDate},
                                          {QStringLiteral("ARAISE_UPJANG_CODE"), kUpjang},
                                          {QStringLiteral("ALOCKER_NO"), lockerNo},
                                          {QStringLiteral("ALOCKER_SEQ"), lockerSeq},
                                          {QStringLiteral("AEDITSTATUS"), mode}});
    call(QStringLiteral("PR_HZI010_06"), {{QStringLiteral("ASALE_DATE"), saleDate},
                                          {QStringLiteral("AEVENT_NO"), eventNo},
                                          {QStringLiteral("AEDITSTATUS"), mode}});
    call(QStringLiteral("PR_HZI010_05"), bill);
    call(QStringLiteral("PR_HAI030_03"), visit);
}

} // namespace settlementcalls
