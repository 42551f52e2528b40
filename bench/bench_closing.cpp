// The daily closing of a 600-team day against the bare SQL sums it is made of, in one run
// (goal <= 2x):
//   <backend>Close600      what the closing screen and the server do for the day: the search
//                          (PR_HBI010_03 committed, the four counters, the sales and payment
//                          summaries) and the close (the day check, then PR_HBI010_01
//                          committed).
//   <backend>BareSums600   the same reads as plain statements in one read transaction: the
//                          counters, the two summaries, the bills' lines and tenders summed per
//                          bill, the card tenders and approvals per bill key, the cash receipts
//                          and the cash per visit, the marks and unpaid visits, the sales per
//                          item; every row fetched.
// The day: 600 teams of four, all settled (one bill per team; a fifth of the teams with a
// prepaid green fee; cash with a cash receipt, a card with its approval, a prepaid card and
// cash, a card approved elsewhere, in turn). Between rounds, with the timer paused, the day is
// opened again and its lines put back under their first codes, so that every round recodes and
// posts as much as the first.
//
// SQLite: a fresh file. PostgreSQL, when GOLF_PG_PORT is set: a fresh test database.

#include "BenchRatio.h"
#include "common/LockerServices.h"
#include "core/Db.h"
#include "core/Procedures.h"
#include "server/DayCheck.h"
#include "shell/TfrmZZD000.h"
#include "support/TestDb.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

namespace {

// Seeds a day of 600 settled four-player teams in a fresh database, then times the full closing
// path against the same reads issued as bare statements in one read transaction. The closing path
// is the search procedure, the four counters, the two summaries, the day check and the closing
// procedure. One Fixture per backend seeds the day, runs one closing and checks its posted total,
// then reopens the day. closeDay times close and calls reopen with the timer paused, so every
// round starts from the seeded state. Only one Fixture exists at a time because the counters read
// through the single data module, and main passes both backend pairs to benchratio::run with a
// ratio of 2.0.
const QString kDate = QStringLiteral("20260610");
const QString kEmp = QStringLiteral("1001");
const QString kIp = QStringLiteral("10.0.0.7");
constexpr int kTeams = 600;
constexpr int kPlayers = 4;
// Each player is charged kGreen under menu 21 and kCart under menu 22, so a full closing posts 600
// × 4 × 120000 = 288,000,000, the total the fixture checks after its first closing.
constexpr qint64 kGreen = 100000;
constexpr qint64 kCart = 20000;

using Params = QHash<QString, QString>;

QString num(qint64 v)
{
    return QString::number(v);
}

// One prepared INSERT, bound by position.
class Insert
{
public:
    // Names each bind after its column, so HA071MS with SALE_DATE, PAY_GUBUN, PAY_NO gives "INSERT
    // INTO HA071MS (SALE_DATE, PAY_GUBUN, PAY_NO) VALUES (:SALE_DATE, :PAY_GUBUN, :PAY_NO)"; the
    // SQL is set once here and reused by every add.
    Insert(db::Database &db, const QString &table, const QStringList &columns)
        : m_query(db), m_columns(columns)
    {
        QStringList binds;
        for (const QString &c : columns)
            binds << u':' + c;
        m_query.setSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(table, columns.join(QStringLiteral(", ")),
                                binds.join(QStringLiteral(", "))));
    }
    // values must hold one entry per column, in column order; entry i is bound to column i's named
    // parameter and the row is executed at once.
    void add(const QStringList &values)
    {
        for (int i = 0; i < m_columns.size(); ++i)
            m_query.bind(m_columns.at(i), values.at(i));
        m_query.exec();
    }

private:
    db::Query m_query;
    QStringList m_columns;
};

// The closing screen's summaries (TfrmHBI010.cpp).
const char *kSalesSql =
    "SELECT Z.DETAIL_NAME, SUM(S.SALE_AMT) FROM HA020MS S LEFT JOIN ZX010MS Z "
    "ON Z.HEAD = :CCH_MENU_GUBUN AND Z.DETAIL = S.MENU_GUBUN "
    "WHERE S.SALE_DATE = :SALE_DATE GROUP BY S.MENU_GUBUN, Z.DETAIL_NAME "
    "UNION ALL "
    "SELECT J.UPJANG_NAME, SUM(H.SALE_AMT) FROM HA030MS H LEFT JOIN JA010MS J "
    "ON J.UPJANG_CODE = H.UPJANG_CODE WHERE H.SALE_DATE = :SALE_DATE "
    "GROUP BY H.UPJANG_CODE, J.UPJANG_NAME";
// Sums prepaid tenders (HA040MS) and bill tenders (HA050MS) per pay code, each named under the
// :CCH_PAY_CODE head, then merges the two per code so a code used in both tables yields one row,
// ordered by code.
const char *kPaymentsSql =
    "SELECT PAY_CODE_NAME, SUM(PAY_AMT) FROM ("
    "SELECT P.PAY_CODE, Z.DETAIL_NAME AS PAY_CODE_NAME, SUM(P.PAY_AMT) AS PAY_AMT "
    "FROM HA040MS P LEFT JOIN ZX010MS Z ON Z.HEAD = :CCH_PAY_CODE "
    "AND Z.DETAIL = P.PAY_CODE WHERE P.SALE_DATE = :SALE_DATE "
    "GROUP BY P.PAY_CODE, Z.DETAIL_NAME "
    "UNION ALL "
    "SELECT P.PAY_CODE, Z.DETAIL_NAME, SUM(P.PAY_AMT) "
    "FROM HA050MS P LEFT JOIN ZX010MS Z ON Z.HEAD = :CCH_PAY_CODE "
    "AND Z.DETAIL = P.PAY_CODE WHERE P.SALE_DATE = :SALE_DATE "
    "GROUP BY P.PAY_CODE, Z.DETAIL_NAME) T "
    "GROUP BY PAY_CODE, PAY_CODE_NAME ORDER BY PAY_CODE";

// Reads every row of a statement; the number of rows.
int readAll(db::Database &db, const QString &sql, const Params &params)
{
    // Binds every named parameter, steps through all rows touching only column 0 (kept from being
    // optimized away so each row is really fetched) and returns the row count.
    db::Query q(db);
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.bind(it.key(), it.value());
    q.open();
    int rows = 0;
    while (q.next()) {
        benchmark::DoNotOptimize(q.value(0));
        ++rows;
    }
    q.close();
    return rows;
}

// Builds the benchmark's database and data module in its constructor and holds them for its
// lifetime. ready becomes true only after the seed, one checked closing and a reopen have all
// succeeded. Otherwise error holds the reason, and it stays empty when PostgreSQL was asked for
// without a port. The static seed, close, reopen and bareSums take the database explicitly, so the
// timed loops call them on dbsDB() directly.
struct Fixture
{
    std::unique_ptr<TfrmZZD000> dm;
    QString error;
    bool ready = false;

    explicit Fixture(bool pg)
    {
        // qEnvironmentVariableIntValue gives 0 for an unset or non-numeric variable, so both leave
        // error empty and ready false, which ready() reports as a missing server.
        if (pg && qEnvironmentVariableIntValue("GOLF_PG_PORT") == 0)
            return;
        // The backend choice is placed in the environment before the setup connection opens, and
        // each backend gets its own connection name.
        qputenv("GOLF_TEST_BACKEND", pg ? "pg" : "sqlite");
        db::Database setup(pg ? QStringLiteral("bench_closing_pg_setup")
                              : QStringLiteral("bench_closing_setup"));
        if (!TestDb::openWithSchema(setup, &error))
            return;
        // Only the target is kept: the setup connection closes and the data module opens its own
        // connection to the same database.
        const db::ConnectTarget target = TestDb::targetOf(setup);
        setup.close();
        dm = std::make_unique<TfrmZZD000>(target);
        if (!dm->ok()) {
            error = QStringLiteral("no data module");
            return;
        }
        db::Database &db = dbsDB();
        // The call context for the closing's calls: the employee, the IP and the screen id.
        db.setCallContext({kEmp, kIp, QStringLiteral("HBI010")});
        // Any DbError from seeding, the first closing or the reopen is kept as the error text and
        // leaves ready false.
        try {
            seed(db);
            // A day's work leaves statistics behind (autovacuum analyzes tables that grew).
            if (pg)
                db.exec(QStringLiteral("ANALYZE"));
            // One closing as the rounds will do it, checked: all the day's sales posted.
            close(db);
            // Reads back what the first closing posted for the day; anything but 288,000,000 stops
            // the fixture with that figure in the error.
            const qint64 posted = db.scalar(QStringLiteral("SELECT SUM(SALE_AMT) FROM IA010MS "
                                                           "WHERE SALE_DATE = :D"),
                                            {{QStringLiteral("D"), kDate}})
                                      .toLongLong();
            if (posted != kTeams * kPlayers * (kGreen + kCart)) {
                error = QStringLiteral("the closing posted %1").arg(posted);
                return;
            }
            // Undoes the check run so the first timed round closes the same day the later rounds
            // do.
            reopen(db);
        } catch (const db::DbError &e) {
            error = e.text();
            return;
        }
        ready = true;
    }

    // Inserts the whole day in one transaction, committed once. Each team gets four visits with
    // two charges each, a bill line, a receipt item and a summary row. When the team index is a
    // multiple of five, its first player's green fee is prepaid, adding a prepaid line, a "P"
    // register entry, a prepaid tender and its mirror. Every team then gets one "D" register entry
    // and tenders chosen by team index modulo 4, each tender mirrored into IA020MS.
    static void seed(db::Database &db)
    {
        db::Transaction tx(db);
        Insert visits(db, QStringLiteral("HA010MS"),
                      {"SALE_DATE", "LOCKER_NO", "LOCKER_SEQ", "COME_COURSE", "COME_TIME",
                       "COME_SEQ", "PAY_YN"});
        Insert charges(db, QStringLiteral("HA020MS"),
                       {"SALE_DATE", "LOCKER_NO", "LOCKER_SEQ", "SEQ_NO", "MENU_GUBUN",
                        "SALE_AMT", "SALE_QTY", "PREPAY_GUBUN"});
        Insert lines(db, QStringLiteral("HA070MS"),
                     {"SALE_DATE", "LOCKER_NO", "LOCKER_SEQ", "SALE_TOT_AMT", "PREPAY_ENTR_AMT",
                      "PREPAY_TOT_AMT", "PAY_ENTR_AMT", "PAY_CART_AMT", "PAY_RENT_AMT",
                      "PAY_TOT_AMT", "PAY_YN", "PAY_NO"});
        Insert prepaid(db, QStringLiteral("HA060MS"),
                       {"SALE_DATE", "LOCKER_NO", "LOCKER_SEQ", "SALE_TOT_AMT", "PREPAY_TOT_AMT",
                        "PREPAY_ENTR_AMT", "PREPAY_CART_AMT", "PREPAY_RENT_AMT", "PAY_YN",
                        "PAY_NO", "PREPAY_ENTR"});
        // The bill numbers' register and each paid line's receipt items, as the dialogs save.
        Insert register_(db, QStringLiteral("HA071MS"), {"SALE_DATE", "PAY_GUBUN", "PAY_NO"});
        Insert items(db, QStringLiteral("HA100MS"),
                     {"SALE_DATE", "LOCKER_NO", "LOCKER_SEQ", "ITEM_SEQ", "ITEM_AMT"});
        Insert summary(db, QStringLiteral("HA101MS"),
                       {"SALE_DATE", "LOCKER_NO", "LOCKER_SEQ", "ITEM_SEQ", "ITEM_AMT"});
        Insert tenders(db, QStringLiteral("HA050MS"),
                       {"SALE_DATE", "LOCKER_NO", "LOCKER_SEQ", "SEQ_NO", "PAY_CODE", "PAY_AMT",
                        "PAY_NO", "REMARKS"});
        Insert prepaidTenders(db, QStringLiteral("HA040MS"),
                              {"SALE_DATE", "LOCKER_NO", "LOCKER_SEQ", "SEQ_NO", "PAY_CODE",
                               "PAY_AMT", "PAY_NO", "REMARKS"});
        Insert mirrors(db, QStringLiteral("IA020MS"),
                       {"SALE_DATE", "UPJANG_CODE", "POS_NO", "BILL_NO", "PAY_SEQ", "PAY_CODE",
                        "SALE_AMT", "REMARKS"});
        Insert approvals(db, QStringLiteral("IA030MS"),
                         {"SALE_DATE", "UPJANG_CODE", "POS_NO", "BILL_NO", "PAY_SEQ", "SALE_YN",
                          "AGREE_YN", "SALE_AMT", "CARD_NO", "AGREE_NO", "NORMAL_AGREE_YN"});
        Insert receipts(db, QStringLiteral("IA035MS"),
                        {"SALE_DATE", "UPJANG_CODE", "POS_NO", "BILL_NO", "PAY_SEQ", "SALE_YN",
                         "AGREE_YN", "AGREE_AMT"});
        // Prepaid bills are numbered on their own, 1 to 120 (teams 0, 5, … 595), apart from the
        // team bills, whose number is team index + 1.
        int prepaidNo = 0;
        for (int t = 0; t < kTeams; ++t) {
            // Even teams take IC and odd teams OC, and each pair starts two minutes after the
            // previous one: teams 0 and 1 at "0600", teams 2 and 3 at "0602", team 599 at 360 +
            // 299 × 2 = 958 minutes, "1558". Every team thus has its own course and time.
            const QString course = t % 2 ? QStringLiteral("OC") : QStringLiteral("IC");
            const int minutes = 6 * 60 + (t / 2) * 2;
            const QString time = QStringLiteral("%1%2")
                                     .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                                     .arg(minutes % 60, 2, 10, QLatin1Char('0'));
            const QString payNo = num(t + 1);
            qint64 billTotal = 0;
            QString first;
            for (int p = 0; p < kPlayers; ++p) {
                // Team t's players hold lockers 1000 + 4t to 1003 + 4t, so team 0 holds 1000–1003
                // and every locker is used once; the first locker keys the team's bill.
                const QString locker = num(1000 + t * kPlayers + p);
                if (p == 0)
                    first = locker;
                const bool prepays = p == 0 && t % 5 == 0;
                visits.add({kDate, locker, "1", course, time, num(p + 1), "Y"});
                // The green fee line is marked "P" when prepaid and "D" otherwise; the cart line
                // is always "D".
                charges.add({kDate, locker, "1", "1", "21", num(kGreen), "1",
                             prepays ? "P" : "D"});
                charges.add({kDate, locker, "1", "2", "22", num(kCart), "1", "D"});
                // A prepaying player owes only the cart, 20000; the others owe 120000, so a
                // prepaying team's bill is 20000 + 3 × 120000 = 380000 and any other team's is
                // 480000.
                const qint64 pre = prepays ? kGreen : 0;
                const qint64 pays = kGreen + kCart - pre;
                billTotal += pays;
                lines.add({kDate, locker, "1", num(kGreen + kCart), num(pre), num(pre),
                           num(kGreen - pre), num(kCart), "0", num(pays), "Y", payNo});
                items.add({kDate, locker, "1", "1", num(pays)});
                summary.add({kDate, locker, "1", "1", num(pays)});
                if (prepays) {
                    const QString no = num(++prepaidNo);
                    prepaid.add({kDate, locker, "1", num(kGreen + kCart), num(kGreen), num(kGreen),
                                 "0", "0", "Y", no, "Y"});
                    register_.add({kDate, "P", no});
                    prepaidTenders.add({kDate, locker, "1", "1", "110", num(kGreen), no, ""});
                    // Bill keys are the locker followed by locker seq "1" and "P" for prepaid or
                    // "D" for the team bill, as in "10001P" and "10001D".
                    mirrors.add({kDate, "2001", "01", locker + "1P", "1", "110", num(kGreen), ""});
                }
            }
            register_.add({kDate, "D", payNo});
            QList<std::tuple<QString, qint64, QString>> pays;
            // Team index modulo 4 picks the payment: 0 one cash tender with a cash receipt row; 1
            // one card tender with an approval marked normal; 2 two cash tenders, 200000 with
            // remarks and the rest (180000 or 280000), no approval; 3 one card tender with remarks
            // and an approval marked not normal.
            switch (t % 4) {
            case 0:
                pays = {{"110", billTotal, ""}};
                // The receipt's approved amount is the fixed "100000", whatever the bill total is.
                receipts.add({kDate, "2001", "01", first + "1", "1", "Y", "Y", "100000"});
                break;
            case 1:
                pays = {{"120", billTotal, ""}};
                approvals.add({kDate, "2001", "01", first + "1D", "1", "Y", "Y", num(billTotal),
                               "9410", QStringLiteral("A%1").arg(t), "Y"});
                break;
            case 2:
                pays = {{"110", 200000, "1642750000000001"}, {"110", billTotal - 200000, ""}};
                break;
            default:
                pays = {{"120", billTotal, QStringLiteral("이지체크")}};
                approvals.add({kDate, "2001", "01", first + "1D", "1", "Y", "Y", num(billTotal),
                               "", QStringLiteral("E%1").arg(t), "N"});
                break;
            }
            // Tender sequence numbers restart at 1 for each bill, and each tender is written to
            // HA050MS and mirrored under the bill's "D" key.
            int seq = 0;
            for (const auto &[code, amount, remarks] : pays) {
                ++seq;
                tenders.add({kDate, first, "1", num(seq), code, num(amount), payNo, remarks});
                mirrors.add({kDate, "2001", "01", first + "1D", num(seq), code, num(amount),
                             remarks});
            }
        }
        tx.commit();
    }

    // The closing screen: search, then close.
    static void close(db::Database &db)
    {
        // The parameters shared by both procedures: the day, the employee and the IP.
        const Params proc{{QStringLiteral("ASALE_DATE"), kDate},
                          {QStringLiteral("AU_EMP_NO"), kEmp},
                          {QStringLiteral("AU_IP"), kIp}};
        // Each procedure runs in its own transaction; a failure is thrown as DbError before the
        // commit, which ends the round.
        const auto run = [&db, &proc](const QString &name) {
            db::Transaction tx(db);
            db::StoredProc p(db);
            p.setName(name);
            for (auto it = proc.begin(); it != proc.end(); ++it)
                p.setParam(it.key(), it.value());
            p.exec();
            if (p.failed())
                throw db::DbError(p.errorText());
            tx.commit();
        };
        // The search procedure is committed before the counters and summaries read the day.
        run(QStringLiteral("PR_HBI010_03"));
        // The four counters are summed only so the calls cannot be optimized away.
        int counted = CountVisitors(kDate) + CountTeams(kDate) + CountPaidTeams(kDate)
                      + CountUnpaidTeams(kDate);
        benchmark::DoNotOptimize(counted);
        // Sales per menu code named under the J0001 head, followed by HA030MS sales per
        // UPJANG_CODE with its name.
        readAll(db, QLatin1String(kSalesSql),
                {{QStringLiteral("CCH_MENU_GUBUN"), QStringLiteral("J0001")},
                 {QStringLiteral("SALE_DATE"), kDate}});
        readAll(db, QLatin1String(kPaymentsSql),
                {{QStringLiteral("CCH_PAY_CODE"), QStringLiteral("Z0016")},
                 {QStringLiteral("SALE_DATE"), kDate}});
        // Any finding stops the closing before PR_HBI010_01 runs, reporting the first finding's
        // description.
        const QList<server::DayFinding> findings = server::checkDay(db, kDate);
        if (!findings.isEmpty())
            throw db::DbError(QStringLiteral("day check: ") + findings.first().description);
        run(QStringLiteral("PR_HBI010_01"));
    }

    // Back to the day before its closing, its lines under their first codes.
    static void reopen(db::Database &db)
    {
        // One transaction puts the day back as seeded. CLOSE_YN goes back to 'N', the posted
        // IA010MS rows are deleted, and in each tender table and the mirror codes 170 return to
        // 110 and 125 to 120.
        db::Transaction tx(db);
        const Params d{{QStringLiteral("D"), kDate}};
        db.exec(QStringLiteral("UPDATE HC010MS SET CLOSE_YN = 'N' WHERE SALE_DATE = :D"), d);
        db.exec(QStringLiteral("DELETE FROM IA010MS WHERE SALE_DATE = :D"), d);
        for (const char *table : {"HA040MS", "HA050MS", "IA020MS"}) {
            db.exec(QStringLiteral("UPDATE %1 SET PAY_CODE = '110' WHERE SALE_DATE = :D "
                                   "AND PAY_CODE = '170'")
                        .arg(QLatin1String(table)),
                    d);
            db.exec(QStringLiteral("UPDATE %1 SET PAY_CODE = '120' WHERE SALE_DATE = :D "
                                   "AND PAY_CODE = '125'")
                        .arg(QLatin1String(table)),
                    d);
        }
        tx.commit();
    }

    // The reads the closing is made of, as bare statements.
    static void bareSums(db::Database &db)
    {
        // All reads run in one transaction. The team-count template is filled with nothing, the
        // paid filter or the unpaid filter, for example " AND PAY_YN = 'Y'".
        db::Transaction tx(db);
        const Params d{{QStringLiteral("D"), kDate}};
        const QString teams = QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT COME_COURSE, "
                                             "COME_TIME FROM HA010MS WHERE SALE_DATE = :D%1) T");
        readAll(db, QStringLiteral("SELECT COUNT(LOCKER_NO) FROM HA010MS WHERE SALE_DATE = :D"), d);
        readAll(db, teams.arg(QString()), d);
        readAll(db, teams.arg(QStringLiteral(" AND PAY_YN = 'Y'")), d);
        readAll(db, teams.arg(QStringLiteral(" AND PAY_YN = 'N'")), d);
        readAll(db, QLatin1String(kSalesSql),
                {{QStringLiteral("CCH_MENU_GUBUN"), QStringLiteral("J0001")},
                 {QStringLiteral("SALE_DATE"), kDate}});
        readAll(db, QLatin1String(kPaymentsSql),
                {{QStringLiteral("CCH_PAY_CODE"), QStringLiteral("Z0016")},
                 {QStringLiteral("SALE_DATE"), kDate}});
        // The per-bill sums of lines, tenders, prepaid lines and prepaid tenders; the card mirrors
        // and the normal approvals per bill key; the receipts per bill; the cash per visit; the
        // marks and unpaid visits; the fee totals of paid lines and prepaid lines.
        for (const char *sql :
             {"SELECT PAY_NO, SUM(PAY_TOT_AMT) FROM HA070MS WHERE SALE_DATE = :D GROUP BY PAY_NO",
              "SELECT PAY_NO, SUM(PAY_AMT) FROM HA050MS WHERE SALE_DATE = :D GROUP BY PAY_NO",
              "SELECT PAY_NO, SUM(PREPAY_TOT_AMT) FROM HA060MS WHERE SALE_DATE = :D GROUP BY PAY_NO",
              "SELECT PAY_NO, SUM(PAY_AMT) FROM HA040MS WHERE SALE_DATE = :D GROUP BY PAY_NO",
              "SELECT BILL_NO, PAY_SEQ, SALE_AMT FROM IA020MS WHERE SALE_DATE = :D "
              "AND PAY_CODE = '120' ORDER BY BILL_NO, PAY_SEQ",
              "SELECT BILL_NO, PAY_SEQ, SALE_AMT FROM IA030MS WHERE SALE_DATE = :D "
              "AND NORMAL_AGREE_YN = 'Y' ORDER BY BILL_NO, PAY_SEQ",
              "SELECT BILL_NO, SUM(AGREE_AMT) FROM IA035MS WHERE SALE_DATE = :D GROUP BY BILL_NO",
              "SELECT LOCKER_NO, LOCKER_SEQ, SUM(PAY_AMT) FROM HA050MS WHERE SALE_DATE = :D "
              "AND PAY_CODE = '110' GROUP BY LOCKER_NO, LOCKER_SEQ",
              "SELECT LOCKER_NO, LOCKER_SEQ FROM HA090MS WHERE SALE_DATE = :D",
              "SELECT LOCKER_NO, LOCKER_SEQ FROM HA010MS WHERE SALE_DATE = :D "
              "AND COALESCE(PAY_YN, 'N') <> 'Y'",
              "SELECT SUM(PAY_ENTR_AMT), SUM(PAY_CART_AMT), SUM(PAY_RENT_AMT) FROM HA070MS "
              "WHERE SALE_DATE = :D AND PAY_YN = 'Y'",
              "SELECT SUM(PREPAY_ENTR_AMT), SUM(PREPAY_CART_AMT), SUM(PREPAY_RENT_AMT) "
              "FROM HA060MS WHERE SALE_DATE = :D AND PAY_YN = 'Y'"})
            readAll(db, QLatin1String(sql), d);
        tx.commit();
    }
};

// One fixture at a time: the counters read through the one data module.
Fixture &fixture(bool pg)
{
    // Lives for the whole run; a backend switch replaces it.
    static std::unique_ptr<Fixture> current;
    static bool currentPg = false;
    if (!current || currentPg != pg) {
        // Destroys the old fixture, and its data module, before the new one builds its own, so two
        // never coexist.
        current.reset();
        current = std::make_unique<Fixture>(pg);
        currentPg = pg;
    }
    return *current;
}

bool ready(benchmark::State &state, Fixture &f, bool pg)
{
    if (f.ready)
        return true;
    // An empty error on PostgreSQL means the port check returned early; every other failure
    // reports its error text.
    const QString why = f.error.isEmpty() && pg
                            ? QStringLiteral("no PostgreSQL server (set GOLF_PG_PORT)")
                            : QStringLiteral("no database: ") + f.error;
    state.SkipWithError(why.toStdString().c_str());
    return false;
}

void closeDay(benchmark::State &state, bool pg)
{
    Fixture &f = fixture(pg);
    if (!ready(state, f, pg))
        return;
    try {
        // Only close is timed; the reopen that restores the day for the next round runs with the
        // timer paused.
        for (auto _ : state) {
            Fixture::close(dbsDB());
            state.PauseTiming();
            Fixture::reopen(dbsDB());
            state.ResumeTiming();
        }
    } catch (const db::DbError &e) {
        state.SkipWithError(e.text().toStdString().c_str());
    }
}

// The bare reads change nothing, so no reopen is needed between rounds.
void bareSums(benchmark::State &state, bool pg)
{
    Fixture &f = fixture(pg);
    if (!ready(state, f, pg))
        return;
    try {
        for (auto _ : state)
            Fixture::bareSums(dbsDB());
    } catch (const db::DbError &e) {
        state.SkipWithError(e.text().toStdString().c_str());
    }
}

void sqliteClose600(benchmark::State &s) { closeDay(s, false); }
void sqliteBareSums600(benchmark::State &s) { bareSums(s, false); }
void pgClose600(benchmark::State &s) { closeDay(s, true); }
void pgBareSums600(benchmark::State &s) { bareSums(s, true); }

} // namespace

// Times are reported in milliseconds.
BENCHMARK(sqliteClose600)->Unit(benchmark::kMillisecond);
BENCHMARK(sqliteBareSums600)->Unit(benchmark::kMillisecond);
BENCHMARK(pgClose600)->Unit(benchmark::kMillisecond);
BENCHMARK(pgBareSums600)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // The application object exists for the whole run, before any fixture builds its data module;
    // each backend's close is compared with its bare sums.
    QApplication app(argc, argv);
    return benchratio::run(argc, argv,
                           {{"sqliteClose600", "sqliteBareSums600", 2.0},
                            {"pgClose600", "pgBareSums600", 2.0}});
}
