#pragma once
#include <QString>
#include <QStringList>

// The parameter text the report windows hand to the viewer: "/rp " and then the values, each in
// square brackets, one blank between them:
//   "/rp [20240603] [101] [1]"    "/rp [%홍길동%] [20240601] [20240630]"    "/rp [] [Y]  "
// Returns the bracketed values in order, exactly as written (blanks and "%" kept, "[]" is an
// empty value). Text outside the brackets, the "/rp" prefix included, is ignored. A bracket that
// is never closed takes the rest of the text as its value. Inside a value "[" is an ordinary
// character; a value cannot hold "]".
QStringList parseViewerParams(const QString &text);

// The report file named by a report address: its last path segment, percent-decoded
// ("http://host/REPORT/%EA%B3%A8.../%ED%8C%80...mrd" -> "팀...mrd"). A query or fragment is
// dropped; "\" separates segments as "/" does, so a plain file path works too.
QString viewerFileName(const QString &address);

// The report's name for titles and documents: the file name without its ".mrd" extension.
QString viewerReportTitle(const QString &fileName);
