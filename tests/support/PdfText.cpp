/*
 * Reads printed PDFs back by running the pdftotext and pdfinfo tools as child processes, waiting
 * at most 60 seconds for each, and parsing what they print. pdfPageSize reads pdfInfo's "Page
 * size" field through a pattern.
 */
#include "support/PdfText.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

QString pdfText(const QString &path, int page)
{
    QStringList args{QStringLiteral("-layout")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
             << QString::number(page);
    args << path << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    // A timeout or nonzero exit returns a marker text rather than an empty one, so a caller's
    // contains() check fails and prints the tool's error output.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed: %1>")
            .arg(QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfInfo(const QString &path, const QString &field)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    if (!p.waitForFinished(60000))
        return {};
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n');
    for (const QString &line : lines) {
        if (line.startsWith(field + QLatin1Char(':')))
            return line.mid(field.size() + 1).trimmed();
    }
    return {};
}

QSizeF pdfPageSize(const QString &path)
{
    static const QRegularExpression re(QStringLiteral("([0-9.]+) x ([0-9.]+) pts"));
    const auto m = re.match(pdfInfo(path, QStringLiteral("Page size")));
    // For "595.276 x 841.89 pts (A4)" this gives 595.276 by 841.89; when the pattern does not
    // match, the result is an invalid QSizeF.
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}
