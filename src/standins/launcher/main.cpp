// Tavo: stand-in for the launcher (the main program). Signs the staff member on and starts
// Tavo_H with the database, the database user, the employee number and name.
//   Tavo [--db <database>] [--emp <employee no>]

#include "standins/launcher/Tfrm_0Main.h"

#include <QApplication>
#include <QFont>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("골프 관리"));
    QApplication::setApplicationName(QStringLiteral("Tavo"));
    QApplication::setFont(QFont(QStringLiteral("NanumGothic"), 9));

    const LauncherSettings settings = LauncherSettings::read(
        QCoreApplication::applicationDirPath() + QStringLiteral("/Tavo.ini"),
        QCoreApplication::arguments().mid(1));
    Tfrm_0Main window(settings);
    window.listen();
    window.show();
    return app.exec();
}
