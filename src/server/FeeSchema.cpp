#include "server/FeeSchema.h"

namespace server {

namespace {

// The fee tables as step 3 of the schema creates them (schema/03-fee-tables.sql), for the
// schema's checks. Columns are written "NAME" (TEXT), "NAME:I" (BIGINT) or "NAME!" (TEXT NOT
// NULL); every table also carries the audit columns U_EMP_NO, U_IP and U_DATE.
struct FeeTable
{
    const char *name;
    const char *columns;
    const char *key;
    const char *unique;   // one unique index, or ""
};

const FeeTable kFeeTables[] = {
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
    {"HK020MS", "HOLIDAY_DATE HOLIDAY_NAME DAY_GUBUN!", "HOLIDAY_DATE", ""},
    // MEMBER_YN "Y": only for an active member; OWN_CLASS_YN "Y": only for the member whose
    // class (GOLF_CODE) it is; DEFAULT_YN "Y": the kind of a guest who asks for none.
    {"HK030MS", "CHARGE_GUBUN MEMBER_YN OWN_CLASS_YN DEFAULT_YN REMARKS", "CHARGE_GUBUN", ""},
    // Per player: EXCISE_AMT (individual consumption tax), SPORTS_AMT (sports promotion
    // fund); per-mille: EDU_RATE and VILLAGE_RATE of the excise, VAT_RATE of the taxable
    // supply.
    {"HK040MS",
     "MENU_GUBUN CHARGE_PATTERN EXCISE_AMT:I EDU_RATE:I VILLAGE_RATE:I SPORTS_AMT:I "
     "VAT_RATE:I REMARKS",
     "MENU_GUBUN,CHARGE_PATTERN", ""},
};

QList<SchemaColumn> columnsOf(const FeeTable &t)
{
    QList<SchemaColumn> out;
    for (QString token : QString::fromLatin1(t.columns).split(u' ', Qt::SkipEmptyParts)) {
        QString type = QStringLiteral("TEXT");
        if (token.endsWith(QLatin1String(":I"))) {
            token.chop(2);
            type = QStringLiteral("BIGINT");
        } else if (token.endsWith(u'!')) {
            token.chop(1);
        }
        out.append({token, type});
    }
    for (const char *audit : {"U_EMP_NO", "U_IP", "U_DATE"})
        out.append({QString::fromLatin1(audit), QStringLiteral("TEXT")});
    return out;
}

QList<SchemaIndex> indexesOf(const FeeTable &t)
{
    const QString name = QString::fromLatin1(t.name);
    QList<SchemaIndex> out{
        {QStringLiteral("PK_") + name, true, QString::fromLatin1(t.key).split(u',')}};
    if (*t.unique) {
        out.append(
            {QStringLiteral("UX_%1_1").arg(name), true, QString::fromLatin1(t.unique).split(u',')});
    }
    return out;
}

} // namespace

QStringList feeSchemaObjects()
{
    QStringList out;
    for (const FeeTable &t : kFeeTables)
        out << QString::fromLatin1(t.name);
    return out;
}

QList<SchemaColumn> feeSchemaColumns(const QString &object)
{
    for (const FeeTable &t : kFeeTables) {
        if (object.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            return columnsOf(t);
    }
    return {};
}

QList<SchemaIndex> feeSchemaIndexes(const QString &object)
{
    for (const FeeTable &t : kFeeTables) {
        if (object.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0) return indexesOf(t);
    }
    return {};
}

} // namespace server
