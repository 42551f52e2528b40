/*
 * Reads and writes the club-wide settings kept in GOLF_SETTING, checking each one against a fixed
 * table of known definitions. Every read and every write first resolves the key through that
 * table, so an unknown key throws before the database is touched. A read falls back to the
 * setting's default whenever the stored text fails the check. A write checks the value first, then
 * updates the row or inserts it inside one transaction, and returns a Korean message instead of
 * throwing when the value is rejected.
 */
#include "server/Settings.h"

#include "core/Db.h"
#include "core/Utils.h"

namespace server {

const QList<SettingDef> &knownSettings()
{
    // The static list is built on first use and lives for the whole process, so findSetting can
    // hand out pointers into it.
    static const QList<SettingDef> list{
        {"ROUND_MINUTES", SettingDef::Number, "300", 60, 720,
         "minutes a team is out on the course (caddy and cart double-booking check)"},
        {"SUNBUL_CARD_PREFIX", SettingDef::Digits, "164275", 6, 6,
         "leading digits of the club's prepaid cards (cash lines paid by them get no cash "
         "receipt)"},
        {"CASH_RECEIPT_IDENT_NO", SettingDef::Digits, "0100001234", 10, 10,
         "number a cash receipt is issued to when the customer gives none"},
        {"ACCOUNTING_CLOSED_THROUGH", SettingDef::Date, "", 0, 0,
         "last business day the sales-accounting system has closed (the golf front can no "
         "longer close or re-open it); empty: none"},
    };
    return list;
}

bool SettingDef::accepts(const QString &text) const
{
    // A Date setting accepts the empty text, which means "none"; any other text must be a valid
    // yyyymmdd.
    if (kind == Date)
        return text.isEmpty() || IsValidYmd(text);
    if (kind == Digits) {
        // For Digits, minimum and maximum are both the required length. With 6 and 6, "164275"
        // passes and "16427" fails.
        if (text.size() < minimum || text.size() > maximum)
            return false;
        for (QChar c : text) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        }
        return true;
    }
    // A Number setting must parse as an integer within the range. For ROUND_MINUTES (60-720), "45"
    // and "abc" both fail and "300" passes.
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok && v >= minimum && v <= maximum;
}

QString SettingDef::rule() const
{
    if (kind == Date)
        return QStringLiteral("yyyymmdd or empty");
    return kind == Digits ? QStringLiteral("%1 digits").arg(minimum)
                          : QStringLiteral("%1-%2").arg(minimum).arg(maximum);
}

const SettingDef *findSetting(const QString &key)
{
    for (const SettingDef &def : knownSettings()) {
        // The match ignores case, so "round_minutes" finds ROUND_MINUTES.
        if (key.compare(QLatin1String(def.key), Qt::CaseInsensitive) == 0)
            return &def;
    }
    return nullptr;
}

namespace {

const SettingDef &known(const QString &key)
{
    const SettingDef *def = findSetting(key);
    // An unknown key is a programming or input error, so it throws instead of falling back to a
    // default.
    if (!def)
        throw db::DbError(QStringLiteral("알 수 없는 설정입니다: %1").arg(key));
    return *def;
}

} // namespace

QString settingText(db::Database &db, const QString &key)
{
    const SettingDef &def = known(key);
    const QString stored = db.scalar(
        QStringLiteral("SELECT SETTING_VALUE FROM GOLF_SETTING WHERE SETTING_KEY = :K"),
        {{QStringLiteral("K"), QLatin1String(def.key)}}).trimmed();
    // A missing row, a blank value or a malformed value all yield the default. For example, a
    // stored "abc" for ROUND_MINUTES reads back as "300".
    return def.accepts(stored) ? stored : QLatin1String(def.defaultValue);
}

int settingValue(db::Database &db, const QString &key)
{
    // The text has already passed the setting's check or is the default; text that does not parse
    // as an integer gives 0.
    return settingText(db, key).toInt();
}

QString setSettingValue(db::Database &db, const QString &key, const QString &value,
                        const QString &empNo, const QString &ip)
{
    const SettingDef &def = known(key);
    const QString v = value.trimmed();
    // Each setting kind gets its own rejection message. Nothing is written when the value fails
    // the check.
    if (!def.accepts(v)) {
        if (def.kind == SettingDef::Date)
            return QStringLiteral("%1은(는) yyyymmdd 형식의 날짜이거나 빈 값이어야 합니다.")
                .arg(QLatin1String(def.key));
        if (def.kind == SettingDef::Digits)
            return QStringLiteral("%1은(는) %2자리 숫자여야 합니다.")
                .arg(QLatin1String(def.key))
                .arg(def.minimum);
        return QStringLiteral("%1은(는) %2부터 %3까지의 정수여야 합니다.")
            .arg(QLatin1String(def.key))
            .arg(def.minimum)
            .arg(def.maximum);
    }
    // Number values are stored in normalized form, so "0300" is saved as "300". Digits and Date
    // values are stored exactly as trimmed, which keeps their leading zeros.
    const QHash<QString, QString> params{{QStringLiteral("K"), QLatin1String(def.key)},
                                         {QStringLiteral("V"), def.kind == SettingDef::Number
                                                                   ? QString::number(v.toInt())
                                                                   : v},
                                         {QStringLiteral("E"), empNo},
                                         {QStringLiteral("IP"), ip}};
    const QString now = db.dialect().nowText();
    // The update and the fallback insert run in one transaction, so they either both take effect
    // or neither does.
    db::Transaction t(db);
    db::Query u(db);
    u.setSql(QStringLiteral("UPDATE GOLF_SETTING SET SETTING_VALUE = :V, U_EMP_NO = :E, "
                            "U_IP = :IP, U_DATE = %1 WHERE SETTING_KEY = :K")
                 .arg(now));
    for (auto it = params.begin(); it != params.end(); ++it)
        u.bind(it.key(), it.value());
    // When no row exists for the key, the update changes nothing, and the same parameters are used
    // to insert a new row.
    if (u.exec() == 0)
        db.exec(QStringLiteral("INSERT INTO GOLF_SETTING (SETTING_KEY, SETTING_VALUE, U_EMP_NO, "
                               "U_IP, U_DATE) VALUES (:K, :V, :E, :IP, %1)")
                    .arg(now),
                params);
    t.commit();
    // An empty text tells the caller the value was stored.
    return {};
}

int roundMinutes(db::Database &db)
{
    return settingValue(db, QStringLiteral("ROUND_MINUTES"));
}

QString accountingClosedThrough(db::Database &db)
{
    return settingText(db, QStringLiteral("ACCOUNTING_CLOSED_THROUGH"));
}

bool accountingHasTaken(db::Database &db, const QString &saleDate)
{
    // An empty setting means no day has been taken, so every sale date gives false. Otherwise a
    // sale date up to and including the stored date gives true.
    const QString through = accountingClosedThrough(db);
    // yyyymmdd texts order like their dates.
    return !through.isEmpty() && saleDate <= through;
}

} // namespace server
