/*
 * Turns each numbered step into statements and runs them: stepText reads the step's SQL from the
 * Qt resources, splitStatements cuts it into statements, and applySchemaStep fills in {BLOB},
 * skips column additions already made and binds :NOW. The step list is a function-local static
 * that is built once and returned by reference. applySchemaStep opens no transaction; the caller
 * supplies one.
 */
#include "server/SchemaSteps.h"

#include <QFile>
#include <QPair>
#include <QRegularExpression>

namespace server {

namespace {

const QString kBlob = QStringLiteral("{BLOB}");
const QString kNow = QStringLiteral("NOW");

QString stepText(const SchemaStep &step)
{
    // A step listed in schemaSteps() whose file is not compiled in under ":/schema/" fails here
    // with db::DbError.
    QFile file(QStringLiteral(":/schema/") + QLatin1String(step.file));
    if (!file.open(QIODevice::ReadOnly))
        throw db::DbError(QStringLiteral("스키마 %1단계의 내용(%2)이 프로그램에 없습니다.")
                              .arg(step.version)
                              .arg(QLatin1String(step.file)));
    // Line ends as released (a checkout may have turned them into CR LF).
    return QString::fromUtf8(file.readAll()).remove(QLatin1Char('\r'));
}

// The same rules as db::Database::execScript, so that each statement runs as that would run it.
QStringList splitStatements(const QString &text)
{
    QStringList out;
    QString current;
    bool inDollar = false;
    // Trims the collected text, drops one closing ";" and keeps the rest only if something is
    // left, so a lone ";" adds nothing.
    auto finish = [&] {
        QString statement = current.trimmed();
        if (statement.endsWith(QLatin1Char(';'))) statement.chop(1);
        if (!statement.trimmed().isEmpty()) out.append(statement.trimmed());
        current.clear();
    };
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!inDollar && (trimmed.isEmpty() || trimmed.startsWith(QLatin1String("--")))) continue;
        current += line + QLatin1Char('\n');
        // An odd count of "$$" opens or closes a body. "AS $$ SELECT 1 $$;" has two, so it leaves
        // the state alone and ends at its ";".
        if (line.count(QLatin1String("$$")) % 2 == 1) inDollar = !inDollar;
        if (!inDollar && trimmed.endsWith(QLatin1Char(';'))) finish();
    }
    // A last statement without a closing ";" is still kept.
    finish();
    return out;
}

// "ALTER TABLE t ADD COLUMN c ...": the table and the column; empty when it is another statement.
QPair<QString, QString> addedColumn(const QString &statement)
{
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*ALTER\s+TABLE\s+(\w+)\s+ADD\s+COLUMN\s+(\w+)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(statement);
    if (!m.hasMatch()) return {};
    return {m.captured(1), m.captured(2)};
}

bool hasColumn(db::Database &db, const QString &table, const QString &column)
{
    const QString sql = db.dialect().isPostgres()
        ? QStringLiteral("SELECT COUNT(*) FROM information_schema.columns "
                         "WHERE table_schema = current_schema() AND table_name = LOWER(:T) "
                         "AND column_name = LOWER(:C)")
        : QStringLiteral("SELECT COUNT(*) FROM pragma_table_info(:T) WHERE UPPER(name) = UPPER(:C)");
    return db.scalar(sql, {{QStringLiteral("T"), table}, {QStringLiteral("C"), column}}).toInt() > 0;
}

}  // namespace

const QList<SchemaStep> &schemaSteps()
{
    static const QList<SchemaStep> list{
        {1, "01-tables.sql", false},
        {2, "02-functions-pg.sql", true},
        {3, "03-fee-tables.sql", false},
        {4, "04-number-counter.sql", false},
        {5, "05-frontdesk-records.sql", false},
        {6, "06-team-record.sql", false},
        {7, "07-settings.sql", false},
        {8, "08-prepaid-topups.sql", false},
        {9, "09-settlement-marks.sql", false},
        {10, "10-gift-certificates.sql", false},
    };
    return list;
}

QStringList schemaStepStatements(const SchemaStep &step) { return splitStatements(stepText(step)); }

void applySchemaStep(db::Database &db, const SchemaStep &step)
{
    if (step.postgresOnly && !db.dialect().isPostgres()) return;
    // Fetched at most once per step, so every :NOW statement of one step gets the same time.
    QString now;
    for (QString statement : schemaStepStatements(step)) {
        statement.replace(kBlob, db.dialect().blobType());
        const QPair<QString, QString> added = addedColumn(statement);
        if (!added.first.isEmpty() && hasColumn(db, added.first, added.second)) continue;
        const QStringList names = db::parseNamedSql(statement).names;
        if (names.isEmpty()) {
            db.execScript(statement);
            continue;
        }
        // A bind name other than NOW stops the step with db::DbError before this statement runs.
        if (names != QStringList{kNow})
            throw db::DbError(QStringLiteral("스키마 %1단계의 문장에 알 수 없는 값이 있습니다: %2")
                                  .arg(step.version)
                                  .arg(names.join(QStringLiteral(", "))));
        if (now.isEmpty()) now = db.scalar(QStringLiteral("SELECT ") + db.dialect().nowText());
        db.exec(statement, {{kNow, now}});
    }
}

}  // namespace server
