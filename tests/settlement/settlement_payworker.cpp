// One cashier's workstation settling a team, as a process of its own, for the tests that run two
// cashiers at once or kill one in the middle:
//
//   settlement_payworker --db TARGET [--user NAME] --emp NO --ip ADDR --folder DIR
//                        --date YYYYMMDD --lockers 201,202,203,204 [--card AMOUNT]
//                        [--pause-after-list]
//
// The first locker is the one searched and paid; every visit of its team (ChargeQuery's team
// lookup, as the settlement screen lists it) is taken into one bill, the searched row merged
// ("합산") to carry the whole team, the other rows written unpaid under the same number. The
// steps are the screen's: the list, the in-settlement marks of every listed visit
// (PR_HAI030_06 "1" as HAI030), a card of AMOUNT approved in the payment frame through the card
// gateway (the terminal's port from GOLF_KSCAT_PORT, the journal under DIR), the rest in cash,
// OK, the dialog's Save, the marks removed. The PostgreSQL password comes from PGPASSWORD.
// --pause-after-list waits for a line on standard input between the list and the marks: a
// cashier who looked at the team and pressed on later.
//
// Prints, each line flushed at once: "LISTED <rows>", "MARKED", "CARD <approval no>",
// "SAVING", "SAVED <bill no>", "DONE". Refused (marks held by another cashier, the team already
// paid, the save refused, the card refused): "REFUSED <message>" and exit code 2. Other
// failures: "ERROR <message>" and exit code 1.

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QPushButton>
#include <cstdio>
#include <iostream>
#include <string>

#include "core/Db.h"
#include "core/Globals.h"
#include "core/Procedures.h"
#include "framework/controls/NumEdit.h"
#include "framework/grid/RealGrid.h"
#include "payments/TfrmHZH120.h"
#include "server/Server.h"
#include "settlement/ChargeQuery.h"
#include "shell/MessageBoxes.h"
#include "shell/TfrmZZD000.h"

namespace {

void say(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// The payment dialog without the cash-receipt dialog: nobody is there to answer it.
class WorkerPayment : public TfrmHZH120
{
public:
    using TfrmHZH120::TfrmHZH120;

protected:
    void issueCashReceipt(qint64) override {}
};

// Columns summed into the searched row when the team is merged: every amount of the list.
bool isAmountColumn(int col)
{
    using S = TfrmHZH120::SettleColumn;
    return (col >= S::scSaleTot && col <= S::scPayTot) ||
           (col >= S::scLounge && col <= S::scVirtualEntrFee) || col == S::scGolfShop;
}

class Refused
{
public:
    explicit Refused(QString text) : message(std::move(text)) {}
    QString message;
};

int run(const QCommandLineParser &args)
{
    const QString date = args.value(QStringLiteral("date"));
    const QStringList lockers = args.value(QStringLiteral("lockers")).split(QLatin1Char(','));
    const qint64 cardAmt = args.value(QStringLiteral("card")).toLongLong();
    const QString program = QStringLiteral("HAI030");

    db::Database &db = dbsDB();

    // 1. The search: the team of the first locker, as the screen lists it.
    TPaymentDialog::Rows rows;
    {
        db::Query q(db);
        q.setSql(settlement::chargeSql(settlement::Unit::Team, settlement::Order::LockerNo));
        settlement::bindAll(q, settlement::visitParams(date, lockers.first(), QStringLiteral("1")));
        q.open();
        while (q.next()) {
            QStringList row;
            for (int c = 0; c < TfrmHZH120::SettleColumnCount; ++c) row << q.value(c).trimmed();
            rows << row;
        }
        q.close();
    }
    say(QStringLiteral("LISTED %1").arg(rows.size()));
    if (args.isSet(QStringLiteral("pause-after-list"))) {
        std::string line;
        std::getline(std::cin, line);
    }
    if (rows.isEmpty()) throw Refused(QStringLiteral("내장객 정보가 없습니다."));
    int current = -1;
    for (int r = 0; r < rows.size(); ++r) {
        if (rows[r][TfrmHZH120::scLockerNo] == lockers.first()) current = r;
    }
    if (current < 0)
        throw Refused(QStringLiteral("%1번 락카가 목록에 없습니다.").arg(lockers.first()));

    // 2. The marks of every listed visit, all or none.
    QList<settlement::VisitKey> visits;
    for (const QStringList &row : rows)
        visits.append({row[TfrmHZH120::scLockerNo], row[TfrmHZH120::scLockerSeq]});
    try {
        settlement::callMarks(db, date, visits, QStringLiteral("1"), EmpNo, LocalIp, program);
    } catch (const db::DbError &e) {
        throw Refused(e.text());
    }
    say(QStringLiteral("MARKED"));
    const auto release = [&] {
        try {
            settlement::callMarks(db, date, visits, QStringLiteral("2"), EmpNo, LocalIp, program);
        } catch (const db::DbError &e) {
            say(QStringLiteral("ERROR marks not removed: %1").arg(e.text()));
        }
    };

    try {
        if (rows[current][TfrmHZH120::scPayYN] == QLatin1String("Y"))
            throw Refused(QStringLiteral("이미 정산된 락카입니다. (%1)").arg(lockers.first()));

        // 3. "합산": the searched row carries the whole team.
        QStringList plus;
        for (int r = 0; r < rows.size(); ++r) {
            plus << rows[r][TfrmHZH120::scLockerNo];
            if (r == current) continue;
            for (int c = 0; c < TfrmHZH120::SettleColumnCount; ++c) {
                if (!isAmountColumn(c)) continue;
                const qint64 sum = rows[current][c].toLongLong() + rows[r][c].toLongLong();
                rows[current][c] = QString::number(sum);
                rows[r][c] = QStringLiteral("0");
            }
            rows[r][TfrmHZH120::scLockerNoPlus] = rows[r][TfrmHZH120::scLockerNo];
        }
        rows[current][TfrmHZH120::scLockerNoPlus] = plus.join(QLatin1Char(','));
        const qint64 due = rows[current][TfrmHZH120::scPayTot].toLongLong();

        // 4. The payment dialog: the card at once, then the cash, then OK.
        WorkerPayment dlg;
        dlg.SaleDate = date;
        dlg.LockerNo = rows[current][TfrmHZH120::scLockerNo];
        dlg.LockerSeq = rows[current][TfrmHZH120::scLockerSeq];
        dlg.MemberNo = rows[current][TfrmHZH120::scMemberNo];
        dlg.ComeName = rows[current][TfrmHZH120::scComeName];
        dlg.PayUnit = QStringLiteral("A");
        dlg.famIpgum->setPayTotAmt(due);
        dlg.show();
        TfamHZF000 *f = dlg.famIpgum;
        if (cardAmt > 0) {
            f->selectTender(TfamHZF000::Card);
            f->wneCardAmt->setValue(cardAmt);
            f->wneCardHalbuMonth->setValue(0);
            f->wneCardHalbuMonthEnter();
            if (f->rgrCard->rowCount() != 1)
                throw Refused(MessageSeam::lastMessage().isEmpty()
                                  ? QStringLiteral("카드 승인이 되지 않았습니다.")
                                  : MessageSeam::lastMessage());
            say(QStringLiteral("CARD %1").arg(
                f->rgrCard->cell(0, TfamHZF000::colAgreeNo).trimmed()));
        }
        f->selectTender(TfamHZF000::Cash);
        f->wneCashAmt->setValue(due - f->tenderAmount(TfamHZF000::Card));
        MessageSeam::clear();
        dlg.bbtOK->click();
        if (dlg.result() != QDialog::Accepted) throw Refused(MessageSeam::lastMessage());

        say(QStringLiteral("SAVING"));
        if (!dlg.Save(rows, current))
            throw Refused(MessageSeam::lastMessage().replace(QLatin1Char('\r'), u' '));
        say(QStringLiteral("SAVED %1").arg(rows[current][TfrmHZH120::scPayNo]));
    } catch (...) {
        release();
        throw;
    }
    release();
    say(QStringLiteral("DONE"));
    return 0;
}

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    for (const char *name : {"db", "user", "emp", "ip", "folder", "date", "lockers", "card"})
        parser.addOption({QLatin1String(name), QLatin1String(name), QStringLiteral("VALUE")});
    parser.addOption({QStringLiteral("pause-after-list"), QStringLiteral("wait for stdin")});
    parser.process(app);
    for (const char *name : {"db", "emp", "ip", "folder", "date", "lockers"}) {
        if (parser.value(QLatin1String(name)).isEmpty()) {
            say(QStringLiteral("ERROR --%1 is required").arg(QLatin1String(name)));
            return 1;
        }
    }

    MessageSeam::script();
    server::registerServer();
    AppFolder = QDir(parser.value(QStringLiteral("folder"))).absolutePath() + QLatin1Char('/');
    QDir().mkpath(AppFolder);
    QDir::setCurrent(AppFolder);
    CardTerminalId = QStringLiteral("ABC");
    SignPadPort = 0;

    const db::ConnectTarget target = db::ConnectTarget::parse(parser.value(QStringLiteral("db")),
                                                              parser.value(QStringLiteral("user")),
                                                              qEnvironmentVariable("PGPASSWORD"));
    TfrmZZD000 dm(target);
    EmpNo = parser.value(QStringLiteral("emp"));
    LocalIp = parser.value(QStringLiteral("ip"));
    if (!dm.ok()) {
        say(QStringLiteral("ERROR %1").arg(MessageSeam::lastMessage()));
        return 1;
    }
    try {
        return run(parser);
    } catch (const Refused &r) {
        say(QStringLiteral("REFUSED %1").arg(r.message));
        return 2;
    } catch (const db::DbError &e) {
        say(QStringLiteral("ERROR %1").arg(e.text()));
        return 1;
    }
}
