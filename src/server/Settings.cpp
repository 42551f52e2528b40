#include "server/Settings.h"

#include "core/Db.h"

namespace server {

const QList<SettingDef> &knownSettings()
{
    static const QList<SettingDef> list{
        {"ROUND_MINUTES", 300, 60, 720,
         "minutes a team is out on the course (caddy and cart double-booking check)"},
    };
    return list;
}

const SettingDef *findSetting(const QString &key)
{
    for (const SettingDef &def : knownSettings()) {
        if (key.compare(QLatin1String(def.key), Qt::CaseInsensitive) == 0)
            return &def;
    }
    return nullptr;
}

namespace {

const SettingDef &known(const QString &key)
{
    const SettingDef *def = findSetting(key);
    if (!def)
        throw db::DbError(QStringLiteral("알 수 없는 설정입니다: %1").arg(key));
    return *def;
}

bool inRange(const SettingDef &def, const QString &text, int *value)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < def.minimum || v > def.maximum)
        return false;
    *value = v;
    return true;
}

} // namespace

int settingValue(db::Database &db, const QString &key)
{
    const SettingDef &def = known(key);
    const QString stored = db.scalar(
        QStringLiteral("SELECT SETTING_VALUE FROM GOLF_SETTING WHERE SETTING_KEY = :K"),
        {{QStringLiteral("K"), QLatin1String(def.key)}});
    int value = def.defaultValue;
    return inRange(def, stored, &value) ? value : def.defaultValue;
}

QString setSettingValue(db::Database &db, const QString &key, const QString &value,
                        const QString &empNo, const QString &ip)
{
    const SettingDef &def = known(key);
    int v = 0;
    if (!inRange(def, value, &v))
        return QStringLiteral("%1은(는) %2부터 %3까지의 정수여야 합니다.")
            .arg(QLatin1String(def.key))
            .arg(def.minimum)
            .arg(def.maximum);
    const QHash<QString, QString> params{{QStringLiteral("K"), QLatin1String(def.key)},
                                         {QStringLiteral("V"), QString::number(v)},
                                         {QStringLiteral("E"), empNo},
                                         {QStringLiteral("IP"), ip}};
    const QString now = db.dialect().nowText();
    db::Transaction t(db);
    db::Query u(db);
    u.setSql(QStringLiteral("UPDATE GOLF_SETTING SET SETTING_VALUE = :V, U_EMP_NO = :E, "
                            "U_IP = :IP, U_DATE = %1 WHERE SETTING_KEY = :K")
                 .arg(now));
    for (auto it = params.begin(); it != params.end(); ++it)
        u.bind(it.key(), it.value());
    if (u.exec() == 0)
        db.exec(QStringLiteral("INSERT INTO GOLF_SETTING (SETTING_KEY, SETTING_VALUE, U_EMP_NO, "
                               "U_IP, U_DATE) VALUES (:K, :V, :E, :IP, %1)")
                    .arg(now),
                params);
    t.commit();
    return {};
}

int roundMinutes(db::Database &db)
{
    return settingValue(db, QStringLiteral("ROUND_MINUTES"));
}

} // namespace server
