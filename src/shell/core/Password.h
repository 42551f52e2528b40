#pragma once
#include <QString>

// Employee passwords are stored as salted PBKDF2-SHA256 hashes:
// "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>". They are verified, never decoded.
QString hashPassword(const QString &password, int iterations = 60000);
bool verifyPassword(const QString &password, const QString &stored);
