#pragma once
// The fee determination of a player (PR_HZI010_01): from the member number, the charge and
// discount kinds, the round and the tee time to the five codes of the visit and their names.
// The check-in screen calls it on the member number and the round, the fee-change dialog on
// each change of its combos.

#include "core/Procedures.h"

#include <QString>

// What the determination asks with.
struct TGolfChargeQuery
{
    QString SaleDate;
    QString MemberNo;
    QString ChargeGubun;
    QString RateGubun;
    QString RoundGubun;
    QString ComeCourse;
    QString ComeTime;
};

// Its outputs.
struct TGolfCharge
{
    QString ChargeGubun, ChargeGubunName;
    QString RateGubun, RateGubunName;
    QString GuestType, GuestTypeName;
    QString BusinessGubun, BusinessGubunName;
    QString DetailGubun, DetailGubunName;
    QString GreenFee;
    QString Msg;           // non-empty: why the determination failed
    // True while no determination has been made (all codes empty).
    bool isEmpty() const
    {
        return ChargeGubun.isEmpty() && RateGubun.isEmpty() && BusinessGubun.isEmpty()
               && DetailGubun.isEmpty();
    }
};

// Calls PR_HZI010_01 on `proc` and reads its outputs (whatever AMSG says: a refusal still
// gives its best answer). Throws db::DbError when the call fails.
TGolfCharge DetermineGolfCharge(db::StoredProc &proc, const TGolfChargeQuery &query);

// "골프요금 정보를 가져오지 못했습니다": the determination could not be called.
QString GolfChargeFailedMessage();
