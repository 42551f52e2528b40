#pragma once
#include <QByteArray>
#include <QString>
#include <array>

// The program's own scrambled form of the database password in TKUpdate.ini [PROGRAM] PASS.
// The offset table, the initial key and the constants M and A must match the tool that writes
// PASS. They are settings (TKUpdate.ini [SCRAMBLE] TABLE, KEY, MULT, ADD) with defaults.
struct ScrambleParams
{
    std::array<quint8, 32> table{};
    quint16 key = 0;
    quint16 mult = 0;
    quint16 add = 0;

    static ScrambleParams defaults();
    // Reads the [SCRAMBLE] section of the ini file; keys that are missing or malformed keep
    // their defaults.
    static ScrambleParams fromIni(const QString &iniPath);
};

// Stored text -> password. Returns an empty text when the stored value is malformed.
QString DescramblePass(const QString &stored, quint16 key, const ScrambleParams &p);
QString DescramblePass(const QString &stored, const ScrambleParams &p);
// Password -> stored text (64 hexadecimal digits). Passwords longer than 16 bytes do not fit
// and give an empty text.
QString ScramblePass(const QString &password, const ScrambleParams &p);
