// Helper process of the recovery tests: approves one card through the gateway exactly as the
// payment frame does, then, where the frame would write the card row, waits for a line on its
// standard input. The test kills it there (SIGKILL), so the approval stands at the network and
// in the journal with no row behind it.
//
//   cardgateway_approve_then_wait <program folder> <amount> <locker> <sequence> <bill>
//
// Prints "APPROVED <approval number> <approval date>" (or "REFUSED <code>") once the answer is
// in. The terminal's port comes from GOLF_KSCAT_PORT, as for the program.

#include "cardgateway/CardGateway.h"
#include "core/Globals.h"
#include "shell/MessageBoxes.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6) {
        std::fprintf(stderr, "usage: %s <folder> <amount> <locker> <sequence> <bill>\n", argv[0]);
        return 2;
    }
    MessageSeam::script();
    AppFolder = args[1];
    if (!AppFolder.endsWith(QLatin1Char('/')))
        AppFolder += QLatin1Char('/');
    QDir::setCurrent(AppFolder);
    CardTerminalId = QStringLiteral("ABC");

    TCardInfo card;
    card.SaleYN = QStringLiteral("Y");
    card.AgreeYN = QStringLiteral("Y");
    card.NormalAgreeYN = QStringLiteral("Y");
    card.SaleAmt = args[2].toLongLong();
    if (!CardApprove(args[3], args[4], QStringLiteral("20260303"), card, args[5])) {
        std::printf("REFUSED %s\n", qPrintable(card.ResultCode));
        std::fflush(stdout);
        return 1;
    }
    std::printf("APPROVED %s %s\n", qPrintable(card.AgreeNo), qPrintable(card.AgreeDate));
    std::fflush(stdout);

    // Here the payment frame writes the card row. Wait.
    std::string line;
    std::getline(std::cin, line);
    return 3;
}
