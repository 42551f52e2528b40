// A cashier settling a four-player team with a card and cash, the way the settlement screen and
// the payment dialog do it, against the bare statements of the same writes, in one run
// (goal <= 3x):
//   <backend>SettleTeam   the team's list (ChargeQuery's team statement), the in-settlement
//                         marks (PR_HAI030_06 "1" as HAI030, one transaction), the card row of
//                         an approval (RecordCardRow: PR_HZI010_03 on the card connection, the
//                         journal told), the payment dialog TfrmHZH120 created headless with the
//                         card and the cash in its frame and its Save (stamps, four bill lines,
//                         two tender lines and their mirrors, receipt items: one transaction),
//                         the marks removed, then the settlement receipts to PDF
//                         (PrintSettlementReceipts with the PDF output of the receipt printer).
//                         Its counters give the mean milliseconds of each step.
//   <backend>SettleNoPdf  the same without the receipts, to show what the PDF costs.
//   <backend>BareWrites   the rows those steps leave behind, by plain statements with the values
//                         worked out beforehand: the four marks inserted (commit), the card row
//                         inserted (commit), then in one transaction the charges stamped and the
//                         visits marked paid (UPDATE), the register row, the bill lines, the
//                         tender lines, their mirrors and the receipt items inserted (commit),
//                         the marks deleted (commit). The values are those of a team settled
//                         through the dialog while the fixture is made.
// The card's exchange with the terminal is left out of both sides: it is the network's time,
// not the program's. Every round starts from the unpaid team (its rows removed, timer paused).
//
// SQLite: a fresh test database in a temporary folder. PostgreSQL, when GOLF_PG_PORT is set: a
// fresh test database on that server.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "BenchRatio.h"
#include "cardgateway/CardGateway.h"
#include "core/Db.h"
#include "core/Globals.h"
#include "core/Procedures.h"
#include "framework/controls/NumEdit.h"
#include "framework/grid/RealGrid.h"
#include "framework/report/ReportSettings.h"
#include "payments/TfrmHZH120.h"
#include "receipts/ReceiptPrinting.h"
#include "server/Server.h"
#include "settlement/ChargeQuery.h"
#include "shell/MessageBoxes.h"
#include "shell/TfrmZZD000.h"
#include "support/TestDb.h"

namespace {

const QString kDay = QStringLiteral("20261214");
const QString kEmp = QStringLiteral("1001");
const QString kIp = QStringLiteral("10.0.0.9");
const QString kProgram = QStringLiteral("HAI030");
const QString kBill = QStringLiteral("2011D");
const QStringList kLockers{QStringLiteral("201"), QStringLiteral("202"), QStringLiteral("203"),
                           QStringLiteral("204")};
constexpr qint64 kCardAmt = 30000;

// The tables a settlement writes rows into, and what tells the team's rows apart.
const char *const kWritten[] = {"HA071MS", "HA070MS", "HA050MS", "IA020MS",
                                "IA030MS", "HA100MS", "HA101MS"};

class BenchPayment : public TfrmHZH120
{
public:
    using TfrmHZH120::TfrmHZH120;

protected:
    void issueCashReceipt(qint64) override {}
};

struct TableRows
{
    QString table;
    QStringList columns;
    QList<QStringList> rows;
    QList<QList<bool>> nulls;
};

struct Fixture
{
    QTemporaryDir dir;
    std::unique_ptr<TfrmZZD000> dm;
    db::Database setup;
    bool ready = false;
    QString error;
    QList<TableRows> saved;  // the rows of one settlement, for the bare writes

    explicit Fixture(bool pg)
        : setup(pg ? QStringLiteral("pay_setup_pg") : QStringLiteral("pay_setup"))
    {
        if (pg && qEnvironmentVariableIntValue("GOLF_PG_PORT") == 0) return;
        qputenv("GOLF_TEST_BACKEND", pg ? "pg" : "sqlite");
        try {
            if (!TestDb::openWithSchema(setup, &error)) return;
            const db::ConnectTarget target = TestDb::targetOf(setup);
            setup.close();
            dm = std::make_unique<TfrmZZD000>(target);
            if (!dm->ok()) {
                error = MessageSeam::lastMessage();
                return;
            }
            seedTeam();
            ReportSettings::setIniPath(dir.filePath(QStringLiteral("receipt.ini")));
            QSettings ini(ReportSettings::iniPath(), QSettings::IniFormat);
            ini.setValue(QStringLiteral("Receipt/Output"), QStringLiteral("pdf"));
            ini.setValue(QStringLiteral("Receipt/Paper"), QStringLiteral("80mm"));
            ini.setValue(QStringLiteral("Receipt/PdfFolder"),
                         dir.filePath(QStringLiteral("print")));
            ini.sync();
            // One settlement through the dialog gives the rows the bare writes insert.
            QString why = settle(true);
            if (!why.isEmpty()) {
                error = why;
                return;
            }
            for (const char *table : kWritten) saved.append(readRows(QLatin1String(table)));
            reset();
            // The bare writes must leave the same number of rows as the settlement.
            bareWrites();
            for (const TableRows &t : saved) {
                const int n =
                    db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + t.table).toInt();
                if (n != t.rows.size()) {
                    error =
                        QStringLiteral("the bare writes differ from the settlement in ") + t.table;
                    return;
                }
                std::fprintf(stderr, "%s: %lld row(s) per settlement\n", qPrintable(t.table),
                             qint64(t.rows.size()));
            }
            reset();
            ready = true;
        } catch (const db::DbError &e) {
            error = e.text();
        }
    }

    db::Database &db() { return dm->dbsDB; }

    void seedTeam()
    {
        int seq = 0;
        for (const QString &locker : kLockers) {
            db().exec(QStringLiteral(
                          "INSERT INTO HA010MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, COME_COURSE, "
                          "COME_TIME, COME_SEQ, COME_NAME, MEMBER_NO, JIBUL_LOCKER_NO, "
                          "JIBUL_LOCKER_SEQ, CHARGE_GUBUN, EVENT_NO, RSV_NO, PAY_YN, REMARKS) "
                          "VALUES (:D, :L, 1, 'IC', '0900', :S, :N, '', :L, 1, '00', '', 'R20', "
                          "'N', '')"),
                      {{QStringLiteral("D"), kDay},
                       {QStringLiteral("L"), locker},
                       {QStringLiteral("S"), QString::number(++seq)},
                       {QStringLiteral("N"), QStringLiteral("손님") + locker}});
            db().exec(
                QStringLiteral(
                    "INSERT INTO HA020MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, SEQ_NO, "
                    "MENU_GUBUN, MENU_CODE, SALE_QTY, SALE_AMT, PREPAY_GUBUN, NET_AMT, "
                    "VAT_AMT, EXCISE_AMT, EDU_AMT, VILLAGE_AMT, SPORTS_AMT) VALUES "
                    "(:D, :L, 1, 1, '21', 'G', 1, 150000, 'D', 100000, 10000, 21120, 6330, "
                    "6330, 2000), (:D, :L, 1, 2, '22', 'C', 1, 25000, 'D', 0, 0, 0, 0, 0, 0)"),
                {{QStringLiteral("D"), kDay}, {QStringLiteral("L"), locker}});
        }
    }

    // Back to the unpaid team.
    void reset()
    {
        db::Transaction tx(db());
        for (const char *table : kWritten)
            db().exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        db().exec(QStringLiteral("DELETE FROM HA090MS"));
        db().exec(QStringLiteral("UPDATE HA010MS SET PAY_YN = 'N'"));
        tx.commit();
    }

    TableRows readRows(const QString &table)
    {
        TableRows t{table, {}, {}, {}};
        db::Query q(db());
        q.setSql(QStringLiteral("SELECT * FROM ") + table);
        q.open();
        for (const QString &field : q.fieldNames()) {
            const QString name = field.toUpper();
            if (name != QLatin1String("U_DATE")) t.columns << name;
        }
        while (q.next()) {
            QStringList row;
            QList<bool> nulls;
            for (const QString &c : t.columns) {
                row << q.value(c);
                nulls << q.isNull(c);
            }
            t.rows << row;
            t.nulls << nulls;
        }
        q.close();
        return t;
    }

    // The screen's way; "" when the team was settled. `steps`: the time of each step is
    // added there (nanoseconds by step name).
    QString settle(bool receipts, QHash<QString, qint64> *steps = nullptr)
    {
        QElapsedTimer clock;
        clock.start();
        const auto step = [&](const char *name) {
            if (steps) (*steps)[QLatin1String(name)] += clock.nsecsElapsed();
            clock.restart();
        };
        // The list.
        TPaymentDialog::Rows rows;
        {
            db::Query q(db());
            q.setSql(settlement::chargeSql(settlement::Unit::Team, settlement::Order::LockerNo));
            settlement::bindAll(
                q, settlement::visitParams(kDay, kLockers.first(), QStringLiteral("1")));
            q.open();
            while (q.next()) {
                QStringList row;
                for (int c = 0; c < TfrmHZH120::SettleColumnCount; ++c) row << q.value(c).trimmed();
                rows << row;
            }
            q.close();
        }
        if (rows.size() != kLockers.size())
            return QStringLiteral("the team lists %1 row(s)").arg(rows.size());
        step("list");
        // The marks.
        QList<settlement::VisitKey> visits;
        for (const QStringList &row : rows)
            visits.append({row[TfrmHZH120::scLockerNo], row[TfrmHZH120::scLockerSeq]});
        settlement::callMarks(db(), kDay, visits, QStringLiteral("1"), kEmp, kIp, kProgram);
        step("marks");
        // "합산": the first row carries the team.
        QStringList plus;
        for (int r = 0; r < rows.size(); ++r) {
            plus << rows[r][TfrmHZH120::scLockerNo];
            if (r == 0) continue;
            for (int c = TfrmHZH120::scSaleTot; c <= TfrmHZH120::scGolfShop; ++c) {
                if ((c > TfrmHZH120::scPayTot && c < TfrmHZH120::scLounge) ||
                    c == TfrmHZH120::scLockerNoPlus)
                    continue;
                rows[0][c] = QString::number(rows[0][c].toLongLong() + rows[r][c].toLongLong());
                rows[r][c] = QStringLiteral("0");
            }
            rows[r][TfrmHZH120::scLockerNoPlus] = rows[r][TfrmHZH120::scLockerNo];
        }
        rows[0][TfrmHZH120::scLockerNoPlus] = plus.join(QLatin1Char(','));
        const qint64 due = rows[0][TfrmHZH120::scPayTot].toLongLong();

        // The card's row as the frame writes it once the network has approved.
        static int agree = 0;
        const QString agreeNo = QString::number(40000000 + ++agree);
        const QHash<QString, QString> card{
            {QStringLiteral("ASALE_DATE"), kDay},
            {QStringLiteral("AUPJANG_CODE"), QStringLiteral("2001")},
            {QStringLiteral("APOS_NO"), QStringLiteral("01")},
            {QStringLiteral("ABILL_NO"), kBill},
            {QStringLiteral("ASALE_YN"), QStringLiteral("Y")},
            {QStringLiteral("AAGREE_YN"), QStringLiteral("Y")},
            {QStringLiteral("ASALE_AMT"), QString::number(kCardAmt)},
            {QStringLiteral("ACARD_NO"), QStringLiteral("9410-12**-****-1234")},
            {QStringLiteral("AHALBU_MONTH"), QStringLiteral("0")},
            {QStringLiteral("AAGREE_NO"), agreeNo},
            {QStringLiteral("ACARD_COMPANY_CODE"), QStringLiteral("01")},
            {QStringLiteral("ACARD_COMPANY_NAME"), QStringLiteral("비씨카드")},
            {QStringLiteral("AAGREE_DATE"), QStringLiteral("20261214")},
            {QStringLiteral("ANORMAL_AGREE_YN"), QStringLiteral("Y")},
            {QStringLiteral("AU_EMP_NO"), kEmp},
            {QStringLiteral("AU_IP"), kIp},
            {QStringLiteral("AEDITSTATUS"), QStringLiteral("1")}};
        RecordCardRow(db(), AppFolder, card);
        step("card");

        // The dialog: the card in its grid, the rest in cash, OK, Save.
        BenchPayment dlg;
        dlg.SaleDate = kDay;
        dlg.LockerNo = rows[0][TfrmHZH120::scLockerNo];
        dlg.LockerSeq = rows[0][TfrmHZH120::scLockerSeq];
        dlg.ComeName = rows[0][TfrmHZH120::scComeName];
        dlg.PayUnit = QStringLiteral("A");
        dlg.famIpgum->setPayTotAmt(due);
        dlg.show();
        TfamHZF000 *f = dlg.famIpgum;
        QStringList cardRow(TfamHZF000::CardColumnCount);
        cardRow[TfamHZF000::colCardNo] = card.value(QStringLiteral("ACARD_NO"));
        cardRow[TfamHZF000::colSaleAmt] = QString::number(kCardAmt);
        cardRow[TfamHZF000::colAgreeNo] = agreeNo;
        f->rgrCard->appendRow(cardRow);
        f->rgrCard->calcFooters();
        f->wneCashAmt->setValue(due - kCardAmt);
        dlg.famIpgum->selectTender(TfamHZF000::Cash);
        MessageSeam::clear();
        dlg.bbtOK->click();
        if (dlg.result() != QDialog::Accepted)
            return QStringLiteral("OK refused: ") + MessageSeam::lastMessage();
        step("dialog");
        const bool saved = dlg.Save(rows, 0);
        step("save");
        settlement::callMarks(db(), kDay, visits, QStringLiteral("2"), kEmp, kIp, kProgram);
        step("unmark");
        if (!saved) return QStringLiteral("the save failed: ") + MessageSeam::lastMessage();
        if (receipts) {
            const ReceiptRun run = PrintSettlementReceipts(kDay, dlg.ComeName, dlg.LockerSeq,
                                                           dlg.LockerNo, QStringLiteral("09:00"),
                                                           QStringLiteral("IN코스"), false, false);
            if (!run.ok() || run.printouts.isEmpty())
                return QStringLiteral("no receipt: ") + run.error;
            step("pdf");
        }
        return QString();
    }

    void insertRows(const TableRows &t)
    {
        QStringList params;
        for (int c = 0; c < t.columns.size(); ++c) params << QStringLiteral(":P%1").arg(c);
        db::Query q(db());
        q.setSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(t.table, t.columns.join(QStringLiteral(", ")),
                          params.join(QStringLiteral(", "))));
        // A column left without a value is written NULL.
        for (int r = 0; r < t.rows.size(); ++r) {
            for (int c = 0; c < t.columns.size(); ++c) {
                if (!t.nulls[r][c]) q.bind(QStringLiteral("P%1").arg(c), t.rows[r][c]);
            }
            q.exec();
        }
    }

    const TableRows &savedRows(const char *table) const
    {
        for (const TableRows &t : saved) {
            if (t.table == QLatin1String(table)) return t;
        }
        static const TableRows none;
        return none;
    }

    void bareWrites()
    {
        db::Database &d = db();
        {
            db::Transaction tx(d);
            db::Query mark(d);
            mark.setSql(
                QStringLiteral("INSERT INTO HA090MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, "
                               "U_EMP_NO, U_IP, PROGRAM_ID) VALUES (:D, :L, 1, :E, :I, :P)"));
            for (const QString &locker : kLockers) {
                mark.bind(QStringLiteral("D"), kDay).bind(QStringLiteral("L"), locker);
                mark.bind(QStringLiteral("E"), kEmp).bind(QStringLiteral("I"), kIp);
                mark.bind(QStringLiteral("P"), kProgram);
                mark.exec();
            }
            tx.commit();
        }
        {
            db::Transaction tx(d);
            insertRows(savedRows("IA030MS"));
            tx.commit();
        }
        {
            db::Transaction tx(d);
            db::Query stamp(d);
            stamp.setSql(
                QStringLiteral("UPDATE HA020MS SET PREPAY_GUBUN = 'D' WHERE SALE_DATE = "
                               ":D AND LOCKER_NO = :L AND LOCKER_SEQ = 1 AND "
                               "COALESCE(PREPAY_GUBUN, '') IN ('', 'D')"));
            db::Query paid(d);
            paid.setSql(
                QStringLiteral("UPDATE HA010MS SET PAY_YN = :Y, U_EMP_NO = :E, U_IP = :I "
                               "WHERE SALE_DATE = :D AND LOCKER_NO = :L AND LOCKER_SEQ = 1"));
            for (const QString &locker : kLockers) {
                stamp.bind(QStringLiteral("D"), kDay).bind(QStringLiteral("L"), locker);
                stamp.exec();
            }
            for (const char *table : {"HA071MS", "HA070MS"}) insertRows(savedRows(table));
            for (const QString &locker : kLockers) {
                paid.bind(QStringLiteral("Y"),
                          locker == kLockers.first() ? QStringLiteral("Y") : QStringLiteral("N"));
                paid.bind(QStringLiteral("E"), kEmp).bind(QStringLiteral("I"), kIp);
                paid.bind(QStringLiteral("D"), kDay).bind(QStringLiteral("L"), locker);
                paid.exec();
            }
            for (const char *table : {"HA050MS", "IA020MS", "HA100MS", "HA101MS"})
                insertRows(savedRows(table));
            tx.commit();
        }
        {
            db::Transaction tx(d);
            d.exec(QStringLiteral("DELETE FROM HA090MS WHERE SALE_DATE = :D AND U_IP = :I"),
                   {{QStringLiteral("D"), kDay}, {QStringLiteral("I"), kIp}});
            tx.commit();
        }
    }
};

Fixture &fixture(bool pg)
{
    static std::unique_ptr<Fixture> sqlite, postgres;
    std::unique_ptr<Fixture> &f = pg ? postgres : sqlite;
    if (!f) f = std::make_unique<Fixture>(pg);
    return *f;
}

template <typename Step>
void rounds(benchmark::State &state, bool pg, Step step)
{
    Fixture &f = fixture(pg);
    if (!f.ready) {
        state.SkipWithError(qPrintable(f.error.isEmpty() ? QStringLiteral("no server") : f.error));
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
        const QString why = step(f);
        if (!why.isEmpty()) {
            state.SkipWithError(qPrintable(why));
            return;
        }
    }
}

// The settlement with the mean time of each step as counters (ms).
void settleTeam(benchmark::State &s, bool pg)
{
    QHash<QString, qint64> steps;
    rounds(s, pg, [&](Fixture &f) { return f.settle(true, &steps); });
    for (auto it = steps.cbegin(); it != steps.cend(); ++it)
        s.counters[it.key().toStdString()] =
            benchmark::Counter(double(it.value()) / 1e6, benchmark::Counter::kAvgIterations);
}

void settleNoPdf(benchmark::State &s, bool pg)
{
    rounds(s, pg, [](Fixture &f) { return f.settle(false); });
}

void bareWrites(benchmark::State &s, bool pg)
{
    rounds(s, pg, [](Fixture &f) {
        f.bareWrites();
        return QString();
    });
}

void SqliteBareWrites(benchmark::State &s) { bareWrites(s, false); }
void SqliteSettleTeam(benchmark::State &s) { settleTeam(s, false); }
void SqliteSettleNoPdf(benchmark::State &s) { settleNoPdf(s, false); }
void PgBareWrites(benchmark::State &s) { bareWrites(s, true); }
void PgSettleTeam(benchmark::State &s) { settleTeam(s, true); }
void PgSettleNoPdf(benchmark::State &s) { settleNoPdf(s, true); }

// SQLite first, then PostgreSQL: the dialog works on the data module made last.
BENCHMARK(SqliteBareWrites)->Unit(benchmark::kMillisecond);
BENCHMARK(SqliteSettleTeam)->Unit(benchmark::kMillisecond);
BENCHMARK(SqliteSettleNoPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(PgBareWrites)->Unit(benchmark::kMillisecond);
BENCHMARK(PgSettleTeam)->Unit(benchmark::kMillisecond);
BENCHMARK(PgSettleNoPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MessageSeam::script();
    server::registerServer();
    QTemporaryDir folder;
    AppFolder = folder.path() + QLatin1Char('/');
    EmpNo = kEmp;
    LocalIp = kIp;
    return benchratio::run(argc, argv,
                           {{"SqliteSettleTeam", "SqliteBareWrites", 3.0},
                            {"SqliteSettleNoPdf", "SqliteBareWrites", 0},
                            {"PgSettleTeam", "PgBareWrites", 3.0},
                            {"PgSettleNoPdf", "PgBareWrites", 0}});
}
