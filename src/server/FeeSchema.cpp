#include "FeeSchema.h"

#include <QRegularExpression>

namespace server {

namespace {

// Columns are written "NAME" (TEXT), "NAME:I" (BIGINT) or "NAME!" (TEXT NOT NULL); every
// table also carries the audit columns U_EMP_NO, U_IP and U_DATE.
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

QStringList statementsOf(const FeeTable &t)
{
    const QString name = QString::fromLatin1(t.name);
    const QStringList key = QString::fromLatin1(t.key).split(u',');
    QStringList notNull = key;
    for (const QString &token : QString::fromLatin1(t.columns).split(u' ', Qt::SkipEmptyParts)) {
        if (token.endsWith(u'!'))
            notNull.append(token.chopped(1));
    }
    QStringList lines;
    for (const SchemaColumn &c : columnsOf(t)) {
        lines << QStringLiteral("    %1 %2%3")
                     .arg(c.name, c.type,
                          notNull.contains(c.name) ? QStringLiteral(" NOT NULL") : QString());
    }
    lines << QStringLiteral("    CONSTRAINT PK_%1 PRIMARY KEY (%2)").arg(name, key.join(u','));
    QStringList out;
    out << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (\n%2\n)")
               .arg(name, lines.join(QStringLiteral(",\n")));
    if (*t.unique) {
        out << QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS UX_%1_1 ON %1 (%2)")
                   .arg(name, QString::fromLatin1(t.unique));
    }
    return out;
}

// The defaults a new database starts with: the charge kinds of the reference codes and the
// Korean taxes of a members' course.
struct ChargeKind
{
    const char *code;
    const char *member;
    const char *ownClass;
    const char *isDefault;
    const char16_t *remarks;
};

const ChargeKind kChargeKinds[] = {
    {"00", "Y", "Y", "N", u"정회원"},
    {"01", "Y", "Y", "N", u"부회원"},
    {"02", "Y", "Y", "N", u"준회원"},
    {"03", "Y", "Y", "N", u"주중회원"},
    {"04", "Y", "N", "N", u"위임장: 회원번호로 회원 아닌 분이 이용"},
    {"05", "Y", "Y", "N", u"가족회원"},
    {"20", "N", "N", "N", u"골프패키지"},
    {"21", "N", "N", "N", u"숙박패키지"},
    {"22", "N", "N", "N", u"조식패키지"},
    {"30", "N", "N", "N", u"단체"},
    {"40", "N", "N", "N", u"의전"},
    {"41", "N", "N", "N", u"의전(임원)"},
    {"42", "N", "N", "N", u"디너패키지"},
    {"43", "N", "N", "N", u"디너패키지(2인)"},
    {"88", "N", "N", "N", u"조조할인"},
    {"95", "N", "N", "N", u"회원동반"},
    {"99", "N", "N", "Y", u"일반: 요청이 없는 비회원"},
};

struct TaxDefault
{
    const char *menu;
    const char *pattern;
    qint64 excise, eduRate, villageRate, sports, vatRate;
    const char16_t *remarks;
};

const TaxDefault kTaxDefaults[] = {
    {"21", "%", 12000, 300, 300, 3000, 100,
     u"그린피(비회원): 개별소비세 12,000원, 교육세·농어촌특별세 각 30%, 체육진흥기금 3,000원, "
     u"부가세 10%"},
    {"21", "0%", 12000, 300, 300, 0, 100, u"그린피(회원): 체육진흥기금 없음"},
    {"22", "%", 0, 0, 0, 0, 100, u"카트료: 부가세 10%"},
    {"23", "%", 0, 0, 0, 0, 100, u"대여료: 부가세 10%"},
    {"20", "%", 0, 0, 0, 0, 100, u"기타대여·카드할인: 부가세 10%"},
};

void stepFeeTables(db::Database &db)
{
    for (const FeeTable &t : kFeeTables) {
        for (const QString &s : statementsOf(t))
            db.execScript(s);
    }
    const QString now = db.dialect().nowText();
    db::Query kind(db);
    kind.setSql(QStringLiteral(
        "INSERT INTO HK030MS (CHARGE_GUBUN, MEMBER_YN, OWN_CLASS_YN, DEFAULT_YN, REMARKS, "
        "U_EMP_NO, U_DATE) VALUES (:CHARGE_GUBUN, :MEMBER_YN, :OWN_CLASS_YN, :DEFAULT_YN, "
        ":REMARKS, 'SYS', %1) ON CONFLICT (CHARGE_GUBUN) DO NOTHING").arg(now));
    for (const ChargeKind &k : kChargeKinds) {
        kind.bind(QStringLiteral("CHARGE_GUBUN"), k.code)
            .bind(QStringLiteral("MEMBER_YN"), k.member)
            .bind(QStringLiteral("OWN_CLASS_YN"), k.ownClass)
            .bind(QStringLiteral("DEFAULT_YN"), k.isDefault)
            .bind(QStringLiteral("REMARKS"), QString::fromUtf16(k.remarks));
        kind.exec();
    }
    db::Query tax(db);
    tax.setSql(QStringLiteral(
        "INSERT INTO HK040MS (MENU_GUBUN, CHARGE_PATTERN, EXCISE_AMT, EDU_RATE, VILLAGE_RATE, "
        "SPORTS_AMT, VAT_RATE, REMARKS, U_EMP_NO, U_DATE) VALUES (:MENU_GUBUN, :CHARGE_PATTERN, "
        ":EXCISE_AMT, :EDU_RATE, :VILLAGE_RATE, :SPORTS_AMT, :VAT_RATE, :REMARKS, 'SYS', %1) "
        "ON CONFLICT (MENU_GUBUN, CHARGE_PATTERN) DO NOTHING").arg(now));
    for (const TaxDefault &t : kTaxDefaults) {
        tax.bind(QStringLiteral("MENU_GUBUN"), t.menu)
            .bind(QStringLiteral("CHARGE_PATTERN"), t.pattern)
            .bind(QStringLiteral("EXCISE_AMT"), t.excise)
            .bind(QStringLiteral("EDU_RATE"), t.eduRate)
            .bind(QStringLiteral("VILLAGE_RATE"), t.villageRate)
            .bind(QStringLiteral("SPORTS_AMT"), t.sports)
            .bind(QStringLiteral("VAT_RATE"), t.vatRate)
            .bind(QStringLiteral("REMARKS"), QString::fromUtf16(t.remarks));
        tax.exec();
    }
}

} // namespace

QList<std::function<void(db::Database &)>> feeSchemaSteps()
{
    return {stepFeeTables};
}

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

void ensureFeeSchema(db::Database &db)
{
    const QStringList have = db.tables();
    bool complete = true;
    for (const QString &t : feeSchemaObjects())
        complete = complete && have.contains(t, Qt::CaseInsensitive);
    if (complete)
        return;
    for (const auto &step : feeSchemaSteps()) {
        db::Transaction tx(db);
        step(db);
        tx.commit();
    }
}

} // namespace server
