/*
 * Splits the viewer's parameter text into bracketed values, and derives a report's file name and
 * title from its address. The three functions share no state. TfrmReportViewer::FormShow uses
 * viewerReportTitle to title its window.
 */
#include "standins/reportviewer/ViewerParams.h"

#include <QUrl>

QStringList parseViewerParams(const QString &text)
{
    QStringList values;
    qsizetype pos = 0;
    while (true) {
        // Each pass starts after the last closing bracket, so a "[" inside a value is plain text:
        // "[a[b]" gives "a[b".
        const qsizetype open = text.indexOf(QLatin1Char('['), pos);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0) {
            // An unclosed bracket ends the scan: "/rp [1] [2" yields "1" and "2".
            values.append(text.mid(open + 1));
            break;
        }
        // The length close - open - 1 leaves out both brackets, so "[]" (close = open + 1) gives
        // an empty value.
        values.append(text.mid(open + 1, close - open - 1));
        pos = close + 1;
    }
    return values;
}

QString viewerFileName(const QString &address)
{
    QString path = address.trimmed();
    // Query and fragment come after the path; an encoded "?" or "#" in the name is still
    // "%3F"/"%23" here and survives.
    for (const QChar c : {QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype end = path.indexOf(c);
        if (end >= 0)
            path.truncate(end);
    }
    // Whichever separator comes last wins. With none, both give -1 and mid(0) keeps the whole
    // path.
    const qsizetype slash = qMax(path.lastIndexOf(QLatin1Char('/')),
                                 path.lastIndexOf(QLatin1Char('\\')));
    const QString segment = path.mid(slash + 1);
    // Decoding runs only after the split, so an encoded "%2F" stays inside the name instead of
    // cutting it.
    return QUrl::fromPercentEncoding(segment.toUtf8());
}

QString viewerReportTitle(const QString &fileName)
{
    const QString ext = QStringLiteral(".mrd");
    // The check ignores case, so "A.MRD" becomes "A"; other names come back unchanged.
    if (fileName.endsWith(ext, Qt::CaseInsensitive))
        return fileName.left(fileName.size() - ext.size());
    return fileName;
}
