#pragma once
// The first example of the request layout: a credit-card approval of 12,000 won with no
// instalments, terminal "ABC", at 3 March 14:05:09.371, written out field by field.

#include <QByteArray>
#include <QDateTime>

inline QDateTime exampleMoment()
{
    return QDateTime(QDate(2026, 3, 3), QTime(14, 5, 9, 371));
}

inline QByteArray exampleRequest()
{
    QByteArray m;
    m += "0452";
    m += '\x02';
    m += "IC";
    m += "01";
    m += "0200";
    m += "N";
    m += "ABC" + QByteArray(7, ' ');
    m += QByteArray(4, ' ');
    m += "030314050937";
    m += ' ';
    m += QByteArray(40 + 1 + 72 + 37, ' ');
    m += '\x1C';
    m += "00";
    m += "000000012000";
    m += "000000000000";
    m += "000000001090";
    m += "000000000000";
    m += "000000000000";
    m += QByteArray(18 + 18 + 163, ' ');
    m += "X";
    m += '\x03';
    m += '\x0D';
    return m;
}

// Bytes at a 1-based position.
inline QByteArray at(const QByteArray &m, int pos, int len)
{
    return m.mid(pos - 1, len);
}
