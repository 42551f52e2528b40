#include "server/FeeSchema.h"

#include "server/SchemaTables.h"

namespace server {

namespace {

// The fee tables as step 3 of the schema creates them (schema/03-fee-tables.sql), in the
// notation of SchemaTables.h.
const SchemaTableDef kFeeTables[] = {
    // DAY_GUBUN "1" weekday, "2" weekend, "3" holiday, "*" any day; ROUND_GUBUN and
    // COURSE_CODE "*" any; TIME_FROM <= tee time < TIME_TO ("0000" to "2400");
    // DATE_FROM <= date <= DATE_TO ("00000000" to "99999999"). APPLY_CHARGE_GUBUN: the kind
    // that applies instead of the one priced (early bird); RATE_GUBUN: the discount kind when
    // neither the desk nor the member's record names one. USE_YN "N" switches a rule off.
    {"HK010MS",
     "RULE_NO:I CHARGE_GUBUN! DAY_GUBUN! ROUND_GUBUN! COURSE_CODE! TIME_FROM! TIME_TO! "
     "DATE_FROM! DATE_TO! APPLY_CHARGE_GUBUN RATE_GUBUN GUEST_TYPE BUSINESS_GUBUN "
     "DETAIL_GUBUN GREEN_FEE:I USE_YN REMARKS",
     "RULE_NO",
     "CHARGE_GUBUN,DAY_GUBUN,ROUND_GUBUN,COURSE_CODE,TIME_FROM,TIME_TO,DATE_FROM"},
    {"HK020MS", "HOLIDAY_DATE HOLIDAY_NAME DAY_GUBUN!", "HOLIDAY_DATE"},
    // MEMBER_YN "Y": only for an active member; OWN_CLASS_YN "Y": only for the member whose
    // class (GOLF_CODE) it is; DEFAULT_YN "Y": the kind of a guest who asks for none.
    {"HK030MS", "CHARGE_GUBUN MEMBER_YN OWN_CLASS_YN DEFAULT_YN REMARKS", "CHARGE_GUBUN"},
    // Per player: EXCISE_AMT (individual consumption tax), SPORTS_AMT (sports promotion
    // fund); per-mille: EDU_RATE and VILLAGE_RATE of the excise, VAT_RATE of the taxable
    // supply.
    {"HK040MS",
     "MENU_GUBUN CHARGE_PATTERN EXCISE_AMT:I EDU_RATE:I VILLAGE_RATE:I SPORTS_AMT:I "
     "VAT_RATE:I REMARKS",
     "MENU_GUBUN,CHARGE_PATTERN"},
};

} // namespace

std::span<const SchemaTableDef> feeSchemaTables() { return kFeeTables; }

QStringList feeSchemaObjects()
{
    QStringList out;
    for (const SchemaTableDef &t : kFeeTables) out << QString::fromLatin1(t.name);
    return out;
}

QList<SchemaColumn> feeSchemaColumns(const QString &object)
{
    const SchemaTableDef *t = findSchemaTable(kFeeTables, object);
    return t ? tableColumns(*t) : QList<SchemaColumn>();
}

QList<SchemaIndex> feeSchemaIndexes(const QString &object)
{
    const SchemaTableDef *t = findSchemaTable(kFeeTables, object);
    return t ? tableIndexes(*t) : QList<SchemaIndex>();
}

} // namespace server
