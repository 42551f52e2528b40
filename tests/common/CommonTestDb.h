#pragma once
// A fresh database with the schema and the reference codes, and the data module on it: the
// shared routines read through the data module's connection.

#include "core/Db.h"
#include "shell/MessageBoxes.h"
#include "support/TestDb.h"
#include "shell/TfrmZZD000.h"

#include <QDate>
#include <QPair>
#include <QtTest>

#include <memory>

class CommonTestDb
{
public:
    using Values = QList<QPair<QString, QString>>;

    // Creates the database (schema and codes) and the data module on it.
    bool create(QString *error)
    {
        MessageSeam::script();
        db::Database setup(QStringLiteral("common_setup"));
        if (!TestDb::openWithSchema(setup, error))
            return false;
        m_target = TestDb::targetOf(setup);
        setup.close();
        return reopen(error);
    }

    // A data module on the database again (after a test pointed the program elsewhere).
    bool reopen(QString *error = nullptr)
    {
        m_dm.reset();
        m_dm = std::make_unique<TfrmZZD000>(m_target);
        if (!m_dm->ok() && error)
            *error = MessageSeam::lastMessage();
        return m_dm->ok();
    }

    void destroy() { m_dm.reset(); }

    db::Database &db() { return m_dm->dbsDB; }
    const db::ConnectTarget &dbTarget() const { return m_target; }
    TfrmZZD000 *dataModule() { return m_dm.get(); }

    void insert(const QString &table, const Values &values)
    {
        QStringList cols;
        QStringList params;
        QHash<QString, QString> bound;
        for (const auto &v : values) {
            cols << v.first;
            params << QLatin1Char(':') + v.first;
            bound.insert(v.first, v.second);
        }
        db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(table, cols.join(QStringLiteral(", ")),
                           params.join(QStringLiteral(", "))),
                  bound);
    }

    void clear(const QStringList &tables)
    {
        for (const QString &t : tables)
            db().exec(QStringLiteral("DELETE FROM ") + t);
    }

    // The server's date, yyyymmdd, shifted by days.
    QString serverDay(int days = 0)
    {
        const QString today = db().scalar(QStringLiteral("SELECT ") + db().dialect().todayYmd());
        return QDate::fromString(today, QStringLiteral("yyyyMMdd"))
            .addDays(days)
            .toString(QStringLiteral("yyyyMMdd"));
    }

private:
    db::ConnectTarget m_target;
    std::unique_ptr<TfrmZZD000> m_dm;
};

// A data module on a database without any table: every read fails.
class BrokenTestDb
{
public:
    bool create(QString *error)
    {
        db::Database empty(QStringLiteral("common_empty"));
        if (!TestDb::open(empty, error))
            return false;
        const db::ConnectTarget dbTarget = TestDb::targetOf(empty);
        empty.close();
        m_dm = std::make_unique<TfrmZZD000>(dbTarget);
        return m_dm->ok();
    }

private:
    std::unique_ptr<TfrmZZD000> m_dm;
};

#define COMMON_DB_INIT(fixture)                                                                    \
    do {                                                                                           \
        QString error_;                                                                            \
        QVERIFY2((fixture).create(&error_), qPrintable(error_));                                   \
    } while (false)
