/*
 * Builds a path in the program folder, taking AppFolder when set or else the executable's
 * directory.
 */
#include "core/Globals.h"

#include <QCoreApplication>
#include <QDir>

QString appFile(const QString &fileName)
{
    QString folder = AppFolder;
    if (folder.isEmpty()) {
        folder = QCoreApplication::applicationDirPath();
        // Callers append a bare file name, so the folder must end in '/'.
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
    }
    return folder + fileName;
}
