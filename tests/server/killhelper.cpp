// A workstation that dies in the middle of a save: writes a card row (committed at once), then
// opens the payment save, draws a bill number, writes a bill row, says "HALF" and waits to be
// killed. Arguments: target [user]; the PostgreSQL password comes from PGPASSWORD.

#include "core/Db.h"
#include "server/Numbers.h"
#include "core/Procedures.h"
#include "server/Server.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    server::registerServer();
    db::Database db(QStringLiteral("killhelper"));
    db.setTarget(db::ConnectTarget::parse(args.value(1), args.value(2),
                                          qEnvironmentVariable("PGPASSWORD")));
    QString error;
    if (!db.open(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    try {
        db::StoredProc card(db);
        card.setName(QStringLiteral("PR_HZI010_03"));
        card.setParam(QStringLiteral("ASALE_DATE"), QStringLiteral("20261214"));
        card.setParam(QStringLiteral("AUPJANG_CODE"), QStringLiteral("2001"));
        card.setParam(QStringLiteral("APOS_NO"), QStringLiteral("01"));
        card.setParam(QStringLiteral("ABILL_NO"), QStringLiteral("0101D"));
        card.setParam(QStringLiteral("AAGREE_NO"), QStringLiteral("7000") + args.value(3));
        card.setParam(QStringLiteral("ASALE_AMT"), QStringLiteral("50000"));
        card.setParam(QStringLiteral("AEDITSTATUS"), QStringLiteral("1"));
        card.exec();
        db.begin();
        const qint64 no = server::nextBillNo(db, QStringLiteral("20261214"), QStringLiteral("D"));
        db.exec(QStringLiteral("INSERT INTO HA070MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, PAY_NO, "
                               "PAY_TOT_AMT) VALUES ('20261214', '0101', 1, :N, 50000)"),
                {{QStringLiteral("N"), QString::number(no)}});
    } catch (const db::DbError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
    std::printf("HALF\n");
    std::fflush(stdout);
    QThread::sleep(600);
    return 0;
}
