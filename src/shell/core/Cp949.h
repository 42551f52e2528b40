#pragma once
#include <QByteArray>
#include <QString>

// Code page 949 (Korean, a superset of EUC-KR) through glibc iconv. Card messages and the
// Excel export count positions and lengths in bytes of this encoding: a Hangul syllable
// takes two bytes. Characters the code page lacks become '?'.
QByteArray toCp949(const QString &text);
QString fromCp949(const QByteArray &bytes);
// Byte length of the text in code page 949.
int cp949Length(const QString &text);
