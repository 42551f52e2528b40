// Tavo_H: the clubhouse program. Started by the launcher with four parameters:
// database, database user, employee number, employee name.

#include "Globals.h"
#include "MessageBoxes.h"
#include "Startup.h"
#include "TfrmH0Main.h"
#include "TfrmZZC010.h"
#include "TfrmZZD000.h"

#ifdef GOLF_HAVE_CARDGATEWAY
#include "CardGateway.h"
#endif
#ifdef GOLF_HAVE_RECEIPTS
#include "ViewerReports.h"
#endif

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(GOLF_VERSION));
    const QString exeName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();

    // 1. One instance per workstation.
    SingleInstance instance(exeName);
    if (!instance.acquire())
        return 0;

    // 2. The title of every message box.
    QApplication::setApplicationDisplayName(QStringLiteral("골프 관리"));
    QApplication::setApplicationName(exeName);
    QApplication::setFont(QFont(QStringLiteral("NanumGothic"), 9));

    // 3. Splash.
    auto *splash = new TfrmZZC010;
    splash->loadImages(QCoreApplication::applicationDirPath() + QStringLiteral("/MainImg.rcc"));
    splash->show();
    QApplication::processEvents();

    // 4. Data module: launch parameters and the connection.
    const QStringList params = QCoreApplication::arguments().mid(1);
    TfrmZZD000 dataModuleInstance(params);
    if (!dataModuleInstance.ok()) {
        delete splash;
        return 0;
    }
    // The card terminal program leaves its signature picture in the current folder.
    QDir::setCurrent(AppFolder);

    // 6-7. Card terminal row, card and sign-pad environment.
#ifdef GOLF_HAVE_CARDGATEWAY
    Startup::setCardTerminalStarter([](const QString &folder) { StartCardTerminal(folder); });
#endif
    if (!Startup::prepareWorkstation(dataModuleInstance.dbsDB)) {
        delete splash;
        return 0;
    }

    // 5, 8. Main window.
    TfrmH0Main mainWindow;
    if (!mainWindow.ok()) {
        delete splash;
        return 0;
    }
    QObject::connect(&instance, &SingleInstance::activationRequested, &mainWindow, [&mainWindow] {
        mainWindow.showMaximized();
        mainWindow.raise();
        mainWindow.activateWindow();
    });

    // 9. The shared report windows (the reports are drawn from this database); splash away;
    // the main window shows maximised.
#ifdef GOLF_HAVE_RECEIPTS
    registerReceiptViewerReports();
    createReceiptViewerWindows();
#endif
    delete splash;
    mainWindow.showMaximized();
    // For measuring start-up: close the main window (the ordinary way, with its closing
    // notice) as soon as it is shown.
    if (qEnvironmentVariableIsSet("GOLF_EXIT_AFTER_SHOW")) {
        QTimer::singleShot(0, &mainWindow, [&app, &mainWindow] {
            mainWindow.close();
            app.quit();
        });
    }

    // 10. Message loop.
    app.exec();
    return 0;
}
