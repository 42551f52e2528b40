// Tavo_H: the clubhouse program. Started by the launcher with four parameters:
// database, database user, employee number, employee name.
// It ends with one of the codes of ExitCodes.h.

#include "cardgateway/CardGateway.h"
#include "app/ExitCodes.h"
#include "framework/FormHelpers.h"
#include "core/Globals.h"
#include "common/LockerServices.h"
#include "shell/MessageBoxes.h"
#include "core/Procedures.h"
#include "server/Server.h"
#include "shell/Startup.h"
#include "app/TfrmH0Main.h"
#include "frontdesk/TfrmHZH160.h"
#include "shell/TfrmZZC010.h"
#include "shell/TfrmZZD000.h"
#include "receipts/ViewerReports.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>

namespace {

// For running the program as a process in tests: with GOLF_SCRIPT_MESSAGES set no message box
// is shown (one would wait for a click nobody makes); each message is written to standard
// error as "<kind>: <text>" when the program ends, and questions are answered No.
class ScriptedMessages
{
public:
    ScriptedMessages() : m_on(qEnvironmentVariableIsSet("GOLF_SCRIPT_MESSAGES"))
    {
        if (m_on)
            MessageSeam::script();
    }
    ~ScriptedMessages()
    {
        if (!m_on)
            return;
        for (const MessageSeam::Shown &m : MessageSeam::shown()) {
            QString text = m.message;
            text.replace(QLatin1Char('\r'), QLatin1Char(' '));
            text.replace(QLatin1Char('\n'), QLatin1Char(' '));
            std::fprintf(stderr, "%s: %s\n", qPrintable(m.kind), text.toUtf8().constData());
        }
        std::fflush(stderr);
    }
    ScriptedMessages(const ScriptedMessages &) = delete;
    ScriptedMessages &operator=(const ScriptedMessages &) = delete;

private:
    bool m_on;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(GOLF_VERSION));
    const QString exeName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    const ScriptedMessages scripted;

    // 1. One instance per workstation: a second start brings the running one forward.
    SingleInstance instance(exeName);
    if (!instance.acquire())
        return ExitCode::Normal;

    // 2. The title of every message box.
    QApplication::setApplicationDisplayName(QStringLiteral("골프 관리"));
    QApplication::setApplicationName(exeName);
    QApplication::setFont(QFont(QStringLiteral("NanumGothic"), 9));

    // 3. Splash.
    auto *splash = new TfrmZZC010;
    splash->loadImages(QCoreApplication::applicationDirPath() + QStringLiteral("/MainImg.rcc"));
    splash->show();
    QApplication::processEvents();

    // 4. The server's procedures and SQLite functions (a procedure registered twice is a fault
    // of this build, not something to run with), then the data module: launch parameters, the
    // connection and the schema version.
    try {
        server::registerServer();
    } catch (const db::ProcRegistryError &e) {
        ShowError(QStringLiteral("프로그램 구성 오류로 시작할 수 없습니다.\r\r%1")
                      .arg(QString::fromUtf8(e.what())));
        delete splash;
        return ExitCode::DataModuleFailed;
    }
    const QStringList params = QCoreApplication::arguments().mid(1);
    TfrmZZD000 dataModuleInstance(params);
    // Weekday labels name the day as the server's calendar does.
    SetDayNameFunction([](const QString &ymd) { return ServerDayName(ymd); });
    // The settlement screens open the front desk's post-paid detail through common.
    RegisterPostPayDetail();
    if (!dataModuleInstance.ok()) {
        delete splash;
        return ExitCode::DataModuleFailed;
    }
    // The card terminal program leaves its signature picture in the current folder.
    QDir::setCurrent(AppFolder);

    // 6-7. Card terminal row, card and sign-pad environment.
    Startup::setCardTerminalStarter([](const QString &folder) { StartCardTerminal(folder); });
    if (!Startup::prepareWorkstation(dataModuleInstance.dbsDB)) {
        delete splash;
        return ExitCode::WorkstationFailed;
    }

    // 5, 8. Main window.
    TfrmH0Main mainWindow;
    if (!mainWindow.ok()) {
        delete splash;
        return ExitCode::MainWindowFailed;
    }
    QObject::connect(&instance, &SingleInstance::activationRequested, &mainWindow, [&mainWindow] {
        mainWindow.showMaximized();
        mainWindow.raise();
        mainWindow.activateWindow();
    });

    // 9. The shared report windows (the reports are drawn from this database); splash away;
    // the main window shows maximised.
    registerReceiptViewerReports();
    createReceiptViewerWindows();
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
    return app.exec();
}
