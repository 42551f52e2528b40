/*
 * Calls the fee stored procedure with the query's fields as inputs and copies its named output
 * parameters into a TGolfCharge. The second function returns the fixed text shown when the call
 * itself fails.
 */
#include "frontdesk/GolfCharge.h"

TGolfCharge DetermineGolfCharge(db::StoredProc &proc, const TGolfChargeQuery &query)
{
    proc.setName(QStringLiteral("PR_HZI010_01"));
    // The parameters are cleared first, so values from an earlier call on the same proc object do
    // not carry over.
    proc.clearParams();
    proc.setParam(QStringLiteral("ASALE_DATE"), query.SaleDate);
    proc.setParam(QStringLiteral("AMEMBER_NO"), query.MemberNo);
    proc.setParam(QStringLiteral("ACHARGE_GUBUN"), query.ChargeGubun);
    proc.setParam(QStringLiteral("ARATE_GUBUN"), query.RateGubun);
    proc.setParam(QStringLiteral("AROUND_GUBUN"), query.RoundGubun);
    proc.setParam(QStringLiteral("ACOME_COURSE"), query.ComeCourse);
    proc.setParam(QStringLiteral("ACOME_TIME"), query.ComeTime);
    proc.exec();
    // The outputs are read by name after exec; a failing exec throws before anything is read.
    const auto out = [&proc](const char *name) { return proc.param(QString::fromLatin1(name)); };
    TGolfCharge fee;
    fee.ChargeGubun = out("ARETURN_CHARGE_GUBUN");
    fee.ChargeGubunName = out("ARETURN_CHARGE_GUBUN_NAME");
    fee.RateGubun = out("ARETURN_RATE_GUBUN");
    fee.RateGubunName = out("ARETURN_RATE_GUBUN_NAME");
    fee.GuestType = out("AGUEST_TYPE");
    fee.GuestTypeName = out("AGUEST_TYPE_NAME");
    fee.BusinessGubun = out("ABUSINESS_GUBUN");
    fee.BusinessGubunName = out("ABUSINESS_GUBUN_NAME");
    fee.DetailGubun = out("ADETAIL_GUBUN");
    fee.DetailGubunName = out("ADETAIL_GUBUN_NAME");
    fee.GreenFee = out("AGREEN_FEE");
    // Msg is copied like every other output, and what a non-empty message means is left to the
    // caller.
    fee.Msg = out("AMSG");
    return fee;
}

QString GolfChargeFailedMessage()
{
    return QStringLiteral("골프요금 정보를 가져오지 못했습니다");
}
