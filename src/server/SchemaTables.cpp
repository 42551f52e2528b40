/*
 * Expands the compact notation of SchemaTableDef and SchemaViewDef into the SchemaColumn and
 * SchemaIndex lists that Schema.h hands out, and finds entries by name. expandColumns parses
 * column text token by token. tableColumns splits that text at "|" around the audit columns and
 * marks key columns NOT NULL, while viewColumns drops types and marks. Nothing here touches a
 * database.
 */
#include "server/SchemaTables.h"

#include <QRegularExpression>
#include <QStringList>

namespace server {

namespace {

// Expands the column text of a table or view (SchemaTables.h) into its columns, in order.
QList<SchemaColumn> expandColumns(const QString &columnText)
{
    // Captures the text before "{", the two bounds and the text after "}". "IN_HOLE_{1-9}" gives
    // IN_HOLE_1 to IN_HOLE_9; reversed bounds such as {9-1} add nothing.
    static const QRegularExpression range(QStringLiteral("^(.*)\\{(\\d+)-(\\d+)\\}(.*)$"));
    QList<SchemaColumn> out;
    const QStringList tokens = columnText.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString name : tokens) {
        bool notNull = false;
        // "!" is taken off the end first, so it must follow the type mark: "NAME:I!" works, while
        // "NAME!:I" leaves "I!" as the mark.
        if (name.endsWith(QLatin1Char('!'))) {
            name.chop(1);
            notNull = true;
        }
        QString type = QStringLiteral("TEXT");
        const qsizetype colon = name.indexOf(QLatin1Char(':'));
        if (colon >= 0) {
            const QStringView mark = QStringView(name).mid(colon + 1);
            Q_ASSERT_X(mark == u"I" || mark == u"B", "expandColumns", qPrintable(name));
            type = mark == u"I" ? QStringLiteral("BIGINT") : QStringLiteral("BLOB");
            name.truncate(colon);
        }
        const QRegularExpressionMatch m = range.match(name);
        if (m.hasMatch()) {
            for (int i = m.captured(2).toInt(); i <= m.captured(3).toInt(); ++i)
                out.append({m.captured(1) + QString::number(i) + m.captured(4), type, notNull});
        } else {
            out.append({name, type, notNull});
        }
    }
    return out;
}

QStringList splitList(const char *text, char sep)
{
    // SkipEmptyParts turns "" into an empty list, so an empty key or index field yields nothing.
    return QString::fromLatin1(text).split(QLatin1Char(sep), Qt::SkipEmptyParts);
}

template <typename Def>
const Def *findByName(std::span<const Def> list, const QString &name)
{
    for (const Def &d : list) {
        // The first case-insensitive match wins, found by a linear scan.
        if (name.compare(QLatin1String(d.name), Qt::CaseInsensitive) == 0) return &d;
    }
    return nullptr;
}

}  // namespace

QList<SchemaColumn> tableColumns(const SchemaTableDef &table)
{
    // The columns the table was made with, then the audit columns, then those added later.
    const QString text = QString::fromLatin1(table.columns);
    // With no "|", bar is -1: left(-1) returns the whole text and the later part is skipped.
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    QList<SchemaColumn> cols = expandColumns(text.left(bar));
    if (table.audit) {
        // Audit columns are TEXT and nullable. Columns "A B|C" with key "A" give A (NOT NULL), B,
        // U_EMP_NO, U_IP, U_DATE, C.
        for (const char *audit : {"U_EMP_NO", "U_IP", "U_DATE"})
            cols.append({QString::fromLatin1(audit), QStringLiteral("TEXT")});
    }
    if (bar >= 0) cols << expandColumns(text.mid(bar + 1));
    const QStringList key = splitList(table.key, ',');
    // A key name marks a column only if it matches exactly, case included.
    for (SchemaColumn &c : cols) c.notNull = c.notNull || key.contains(c.name);
    return cols;
}

QList<SchemaIndex> tableIndexes(const SchemaTableDef &table)
{
    const QString name = QString::fromLatin1(table.name);
    QList<SchemaIndex> out;
    if (*table.key) out.append({QStringLiteral("PK_") + name, true, splitList(table.key, ',')});
    int n = 0;
    for (const QString &u : splitList(table.uniques, ';'))
        out.append({QStringLiteral("UX_%1_%2").arg(name).arg(++n), true, u.split(u',')});
    // Unique and plain indexes are numbered separately, each from 1.
    n = 0;
    for (const QString &i : splitList(table.indexes, ';'))
        out.append({QStringLiteral("IX_%1_%2").arg(name).arg(++n), false, i.split(u',')});
    return out;
}

QList<SchemaColumn> viewColumns(const SchemaViewDef &view)
{
    QList<SchemaColumn> cols = expandColumns(QString::fromLatin1(view.columns));
    // A "!" or type mark in a view's text is accepted but cleared here.
    for (SchemaColumn &c : cols) {
        c.type.clear();
        c.notNull = false;
    }
    return cols;
}

const SchemaTableDef *findSchemaTable(std::span<const SchemaTableDef> list, const QString &name)
{
    return findByName(list, name);
}

const SchemaViewDef *findSchemaView(std::span<const SchemaViewDef> list, const QString &name)
{
    return findByName(list, name);
}

}  // namespace server
