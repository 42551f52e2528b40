#pragma once
// The workstation's own settings file Tavo_H.ini in the program folder.

#include <QString>

// The value of [section] key, `defaultValue` when it is missing.
QString ReadLocalIni(const QString &section, const QString &key,
                     const QString &defaultValue = {});
// Writes [section] key = value (the file is created when missing).
void WriteLocalIni(const QString &section, const QString &key, const QString &value);
