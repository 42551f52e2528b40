/*
 * Converts the database password to and from a 64-hex-digit stored text in two layers. The inner
 * layer is a running-key cipher whose bytes are written as upper-case hex and padded with spaces
 * to 32 characters. The outer layer shifts each of those 32 bytes by the table entry at the same
 * index and hex-encodes the result again. ScrambleParams supplies the table and three 16-bit
 * constants, built in or overridden key by key from an ini file.
 */
#include "core/Scramble.h"

#include <QSettings>

ScrambleParams ScrambleParams::defaults()
{
    ScrambleParams p;
    static const quint8 table[32] = {0x11, 0x5e, 0x27, 0x03, 0x6a, 0x39, 0x48, 0x1c,
                                     0x72, 0x05, 0x33, 0x60, 0x2b, 0x0e, 0x57, 0x41,
                                     0x19, 0x66, 0x0a, 0x4d, 0x24, 0x7b, 0x36, 0x08,
                                     0x52, 0x2f, 0x6d, 0x13, 0x45, 0x38, 0x0c, 0x61};
    std::copy(std::begin(table), std::end(table), p.table.begin());
    p.key = 0x5A3C;
    p.mult = 0xCE6D;
    p.add = 0x58BF;
    return p;
}

ScrambleParams ScrambleParams::fromIni(const QString &iniPath)
{
    ScrambleParams p = defaults();
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("SCRAMBLE"));
    bool ok = false;
    const QByteArray table = QByteArray::fromHex(ini.value(QStringLiteral("TABLE")).toString().toLatin1());
    // A TABLE that does not decode to exactly 32 bytes is ignored as a whole, keeping the built-in
    // table.
    if (table.size() == 32) {
        for (int i = 0; i < 32; ++i)
            p.table[size_t(i)] = quint8(table.at(i));
    }
    auto number = [&](const char *key, quint16 &target) {
        const QString v = ini.value(QLatin1String(key)).toString().trimmed();
        if (v.isEmpty())
            return;
        const uint n = v.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
                           ? v.mid(2).toUInt(&ok, 16) : v.toUInt(&ok, 10);
        // Values that do not parse or exceed 0xFFFF leave the default in place.
        if (ok && n <= 0xFFFF)
            target = quint16(n);
    };
    number("KEY", p.key);
    number("MULT", p.mult);
    number("ADD", p.add);
    return p;
}

namespace {
bool isHex(const QString &s)
{
    for (QChar c : s) {
        if (!std::isxdigit(static_cast<unsigned char>(c.toLatin1())))
            return false;
    }
    // Empty or odd-length text is refused, so each pair of digits makes one byte.
    return !s.isEmpty() && s.size() % 2 == 0;
}
} // namespace

QString DescramblePass(const QString &stored, quint16 key, const ScrambleParams &p)
{
    const QString s = stored.trimmed();
    if (s.size() != 64 || !isHex(s))
        return {};
    QByteArray bytes = QByteArray::fromHex(s.toLatin1());
    for (int i = 0; i < 32; ++i)
        bytes[i] = char(quint8(quint8(bytes.at(i)) + p.table[size_t(i)]));
    const QString inner = QString::fromLatin1(bytes).trimmed();
    if (!isHex(inner))
        return {};
    const QByteArray cipher = QByteArray::fromHex(inner.toLatin1());
    QByteArray plain;
    plain.reserve(cipher.size());
    for (char ch : cipher) {
        const quint8 c = quint8(ch);
        plain.append(char(c ^ quint8(key >> 8)));
        // The key advances from the cipher byte, the same as in ScramblePass, so both directions
        // follow one key sequence. The arithmetic wraps to 16 bits.
        key = quint16((quint32(c) + key) * p.mult + p.add);
    }
    return QString::fromLatin1(plain);
}

QString DescramblePass(const QString &stored, const ScrambleParams &p)
{
    return DescramblePass(stored, p.key, p);
}

QString ScramblePass(const QString &password, const ScrambleParams &p)
{
    const QByteArray plain = password.toLatin1();
    // Sixteen bytes give 32 inner hex digits, the most the outer layer holds. The round-trip
    // comparison refuses characters outside Latin-1.
    if (plain.size() > 16 || password != QString::fromLatin1(plain))
        return {};
    quint16 key = p.key;
    QByteArray cipher;
    for (char ch : plain) {
        const quint8 c = quint8(quint8(ch) ^ quint8(key >> 8));
        cipher.append(char(c));
        key = quint16((quint32(c) + key) * p.mult + p.add);
    }
    QByteArray inner = cipher.toHex().toUpper();
    inner = inner.leftJustified(32, ' ');
    for (int i = 0; i < 32; ++i)
        inner[i] = char(quint8(quint8(inner.at(i)) - p.table[size_t(i)]));
    return QString::fromLatin1(inner.toHex().toUpper());
}
