/*
 * Drives the daily closing screen TfrmHBI010 through a subclass whose dialog hook lets each test
 * answer the manager's confirmation, against a day seeded before every test function and data row.
 * Messages the screen shows are read back through MessageSeam as kind:message, so tests compare
 * their order and how each starts. Each test searches the day first, because search fills the
 * counters and grids and decides which of the close and close-cancel buttons is enabled. Clicks
 * then run the closing, whose effects are read from HC010MS and IA010MS through one().
 */
#include "closing/TfrmHBI010.h"
#include "core/Globals.h"
#include "core/Utils.h"
#include "framework/controls/MaskEdit.h"
#include "framework/controls/NumEdit.h"
#include "framework/grid/RealGrid.h"
#include "payments/TfrmHZH150.h"
#include "server/Settings.h"
#include "shell/MessageBoxes.h"
#include "shell/TfrmZZD000.h"
#include "support/TestDb.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

// The daily closing screen: what a search shows and which closing button it leaves usable, the
// closing's own refusals before the server is asked, the warnings it goes on after, the
// server's refusal, the closing cancel with and without the manager's confirmation, Cancel.

namespace {

// The only sale day seeded; one() and every :D placeholder bind to it.
const QString kDay = QStringLiteral("20261210");

using Params = QHash<QString, QString>;
using Prepare = std::function<void(db::Database &)>;

// Three players in two teams, all settled: sales 390,000 (green fees, cart fees, a lounge bill)
// and payments 390,000 (cash, a card approved elsewhere, a prepaid card).
void seedDay(db::Database &db)
{
    // Cleared first, IA010MS and HC010MS included, so a closing written by an earlier test is
    // gone.
    for (const char *table : {"HA010MS", "HA020MS", "HA030MS", "HA040MS", "HA050MS", "HA060MS",
                              "HA070MS", "HA071MS", "HA090MS", "HA100MS", "HA101MS", "HC010MS",
                              "IA010MS", "IA020MS", "IA030MS", "IA035MS", "JA010MS"})
        db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    // An empty value here; closeCancel later sets it to a day past the test day to block a cancel.
    server::setSettingValue(db, "ACCOUNTING_CLOSED_THROUGH", "", "1001", "10.0.0.1");
    const Params d{{"D", kDay}};
    // Three paid visits: 101 and 102 share course and time, 103 starts at another time, which
    // makes two teams.
    db.exec("INSERT INTO HA010MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, COME_COURSE, COME_TIME, "
            "COME_NAME, PAY_YN) VALUES (:D, '101', 1, 'IC', '0700', '가', 'Y'), "
            "(:D, '102', 1, 'IC', '0700', '나', 'Y'), (:D, '103', 1, 'IC', '0707', '다', 'Y')",
            d);
    // Each visit gets a 100,000 line of menu '21' and a 20,000 line of '22': 300,000 and 60,000
    // over the three.
    for (const char *locker : {"101", "102", "103"}) {
        const Params v{{"D", kDay}, {"L", QLatin1String(locker)}};
        db.exec("INSERT INTO HA020MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, SEQ_NO, MENU_GUBUN, "
                "SALE_AMT, SALE_QTY, PREPAY_GUBUN) VALUES (:D, :L, 1, 1, '21', 100000, 1, 'D'), "
                "(:D, :L, 1, 2, '22', 20000, 1, 'D')",
                v);
    }
    // Names outlet 2002, so the lounge sale shows under that name in the sales grid.
    db.exec("INSERT INTO JA010MS (UPJANG_CODE, UPJANG_NAME) VALUES ('2002', '골프 라운지')");
    // The 30,000 lounge bill of 101, bringing sales to 300,000 + 60,000 + 30,000 = 390,000.
    db.exec("INSERT INTO HA030MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, SALE_YN, SEQ_NO, "
            "SALE_AMT, DECI_LOCKER_NO, DECI_LOCKER_SEQ) VALUES (:D, '2002', '01', 'B1', 'Y', '1', "
            "30000, '101', 1)",
            d);
    // Settlement lines: 101 at 150,000 (30,000 of it lounge) and 102 at 120,000 on pay number 1,
    // and 103 at 120,000 on pay number 2.
    db.exec("INSERT INTO HA070MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, SALE_TOT_AMT, PAY_ENTR_AMT, "
            "PAY_CART_AMT, PAY_HUBL_AMT, LOUNGE_AMT, PAY_TOT_AMT, PAY_YN, PAY_NO) VALUES "
            "(:D, '101', 1, 150000, 100000, 20000, 30000, 30000, 150000, 'Y', 1), "
            "(:D, '102', 1, 120000, 100000, 20000, 0, 0, 120000, 'Y', 1), "
            "(:D, '103', 1, 120000, 100000, 20000, 0, 0, 120000, 'Y', 2)",
            d);
    // The books behind the bills, as the payment dialog leaves them: the bill numbers in their
    // register, the receipt items of each paid line, the record of the card approved elsewhere.
    db.exec("INSERT INTO HA071MS (SALE_DATE, PAY_GUBUN, PAY_NO) VALUES (:D, 'D', 1), "
            "(:D, 'D', 2)",
            d);
    // The same items in both tables, one line per visit at its SALE_TOT_AMT.
    for (const char *table : {"HA100MS", "HA101MS"})
        db.exec(QStringLiteral("INSERT INTO %1 (SALE_DATE, LOCKER_NO, LOCKER_SEQ, ITEM_SEQ, "
                               "ITEM_NAME, ITEM_AMT) VALUES (:D, '101', 1, 1, 'A', 150000), "
                               "(:D, '102', 1, 1, 'A', 120000), (:D, '103', 1, 1, 'A', 120000)")
                    .arg(QLatin1String(table)),
                d);
    // The 120,000 approval with NORMAL_AGREE_YN 'N' on 1011D, matching 101's code 120 tender.
    db.exec("INSERT INTO IA030MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, PAY_SEQ, SALE_YN, "
            "AGREE_YN, SALE_AMT, AGREE_NO, NORMAL_AGREE_YN) VALUES (:D, '2001', '01', '1011D', 1, "
            "'Y', 'Y', 120000, 'E1', 'N')",
            d);
    // Pay number 1 gets 150,000 + 120,000 = 270,000 for 101 and 102, and pay number 2 gets 120,000
    // for 103, so payments total 390,000, like sales.
    const struct
    {
        const char *locker;
        int seq;
        const char *code;
        qint64 amount;
        const char *remarks;
        int payNo;
    } tenders[] = {{"101", 1, "110", 150000, "", 1},
                   {"101", 2, "120", 120000, "이지체크", 1},
                   {"103", 1, "110", 120000, "1642750000000001", 2}};
    for (const auto &t : tenders) {
        const Params p{{"D", kDay}, {"L", QLatin1String(t.locker)},
                       {"S", QString::number(t.seq)}, {"C", QLatin1String(t.code)},
                       {"A", QString::number(t.amount)}, {"R", QString::fromUtf8(t.remarks)},
                       {"N", QString::number(t.payNo)}};
        // The tender line, under its visit and pay number.
        db.exec("INSERT INTO HA050MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, SEQ_NO, PAY_CODE, "
                "PAY_AMT, PAY_NO, REMARKS) VALUES (:D, :L, 1, :S, :C, :A, :N, :R)",
                p);
        // The mirror reuses the same values: pay number and locker are removed from the bindings,
        // which then hold exactly the mirror's placeholders, and the bill number is locker + '1D'
        // (101 gives 1011D).
        Params m = p;
        m.remove("N");
        m.insert("B", QLatin1String(t.locker) + QStringLiteral("1D"));
        m.remove("L");
        db.exec("INSERT INTO IA020MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, PAY_SEQ, "
                "PAY_CODE, SALE_AMT, REMARKS) VALUES (:D, '2001', '01', :B, :S, :C, :A, :R)",
                m);
    }
}

// The screen with the manager's confirmation answered by the test.
class Screen : public TfrmHBI010
{
public:
    // Set by a test before a click; while empty, every dialog is answered no.
    std::function<bool(TfrmHZH150 &)> answer;
    // Counts every dialog opened, whatever its type.
    int dialogs = 0;

protected:
    // Stands in for running the dialog: only a TfrmHZH150 can be accepted, and only when answer
    // returns true; any other dialog gets false.
    bool execDialog(QDialog &dialog) override
    {
        ++dialogs;
        auto *confirm = qobject_cast<TfrmHZH150 *>(&dialog);
        return confirm && answer && answer(*confirm);
    }
};

// Every recorded message as kind:message, in the order shown; an info message becomes 'info:'
// followed by its text.
QStringList messages()
{
    QStringList out;
    for (const MessageSeam::Shown &s : MessageSeam::shown())
        out << s.kind + QLatin1Char(':') + s.message;
    return out;
}

} // namespace

class TestTfrmHBI010 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void controls();
    void search_data();
    void search();
    void weekday_data();
    void weekday();
    void closeRefusedOnScreen_data();
    void closeRefusedOnScreen();
    void closing_data();
    void closing();
    void closeCancel_data();
    void closeCancel();
    void cancel();

private:
    void searchDay();
    QStringList rows(TRealGrid *grid) const;
    // The first column of the first row of sql, with :D bound to the test day.
    QString one(const QString &sql) { return dbsDB().scalar(sql, {{"D", kDay}}); }

    std::unique_ptr<TfrmZZD000> m_dm;
    // A QPointer, so it reads null once the form is destroyed.
    QPointer<Screen> m_form;
};

void TestTfrmHBI010::initTestCase()
{
    MessageSeam::script();
    // The same employee number and address that seedDay passes to setSettingValue.
    EmpNo = QStringLiteral("1001");
    LocalIp = QStringLiteral("10.0.0.1");
    // This connection only creates the schema and reports the target; it is closed before the data
    // module opens its own.
    db::Database setup(QStringLiteral("hbi010_setup"));
    QString error;
    QVERIFY2(TestDb::openWithSchema(setup, &error), qPrintable(error));
    const db::ConnectTarget target = TestDb::targetOf(setup);
    setup.close();
    m_dm = std::make_unique<TfrmZZD000>(target);
    // Stops the test case if the data module could not connect.
    QVERIFY(m_dm->ok());
}

void TestTfrmHBI010::cleanupTestCase()
{
    m_dm.reset();
    MessageSeam::stop();
}

void TestTfrmHBI010::init()
{
    // Reseeds, then clears messages, so a test sees only what happens after init; a new visible
    // form is made each time.
    seedDay(dbsDB());
    MessageSeam::clear();
    m_form = new Screen;
    m_form->show();
}

void TestTfrmHBI010::cleanup()
{
    // The form is recreated in init, so no screen state carries into the next test.
    delete m_form.data();
}

void TestTfrmHBI010::searchDay()
{
    m_form->mdtWorkDate->setText(kDay);
    m_form->runSearch();
}

QStringList TestTfrmHBI010::rows(TRealGrid *grid) const
{
    QStringList out;
    // Each row as title=amount, the amount being the number TextToInt64 reads from cell 1.
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->cell(r, 0) + QLatin1Char('=') + QString::number(TextToInt64(grid->cell(r, 1)));
    return out;
}

void TestTfrmHBI010::controls()
{
    QCOMPARE(m_form->windowTitle(), QStringLiteral("일일영업 마감작업"));
    QCOMPARE(m_form->programId(), QStringLiteral("HBI010"));
    // A new form opens on today's date, in search mode, with both closing buttons off until a
    // search.
    QCOMPARE(m_form->mdtWorkDate->text(), TodayYmd());
    QCOMPARE(m_form->bbtSaleClose->text(), QStringLiteral("마감"));
    QCOMPARE(m_form->bbtSaleCloseCancel->text(), QStringLiteral("마감취소"));
    QVERIFY(!m_form->bbtSave->isVisible());
    QVERIFY(m_form->isSearchMode());
    QVERIFY(m_form->mdtWorkDate->isEnabled());
    QVERIFY(m_form->bbtSearch->isEnabled());
    QVERIFY(!m_form->bbtSaleClose->isEnabled());
    QVERIFY(!m_form->bbtSaleCloseCancel->isEnabled());
    QCOMPARE(m_form->rgrSale->columnTitle(0), QStringLiteral("매출항목"));
    QCOMPARE(m_form->rgrIpgum->columnTitle(0), QStringLiteral("입금항목"));
    QStringList texts;
    // Static labels are found by their text anywhere on the form, not by object name.
    for (QLabel *l : m_form->findChildren<QLabel *>())
        texts << l->text();
    for (const char *t : {"내장총인원", "내장팀", "정산팀", "미정산팀", "매 출 현 황", "입 금 현 황",
                          "0%", "50%", "100%", "일마감 작업시 골프프론트의 매출을 확정합니다.",
                          "골프 프론트의 마감작업은 영업회계 시스템의 일마감작업 전에만 가능합니다."})
        QVERIFY2(texts.contains(QString::fromUtf8(t)), t);
}

void TestTfrmHBI010::search_data()
{
    QTest::addColumn<Prepare>("prepare");
    QTest::addColumn<QList<int>>("counters");
    QTest::addColumn<QStringList>("sales");
    QTest::addColumn<QStringList>("payments");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QStringList>("shown");
    // After the payment-code update: the card approved elsewhere and the prepaid card under
    // their own kinds.
    const QStringList sales{"그린피=300000", "카트피=60000", "골프 라운지=30000"};
    const QStringList paid{"현금=150000", "이지체크=120000", "외상=120000"};
    // Counters in order: players, teams, settled teams, unsettled teams; 3 players in 2 teams,
    // since 101 and 102 share a start time.
    QTest::newRow("open day") << Prepare([](db::Database &) {}) << QList<int>{3, 2, 2, 0}
                              << sales << paid << false << QStringList{};
    // Unsettling 102 alone raises the unsettled count to 1, while the totals stay as seeded.
    QTest::newRow("a team partly settled")
        << Prepare([](db::Database &db) {
               db.exec("UPDATE HA010MS SET PAY_YN = 'N' WHERE LOCKER_NO = '102'");
           })
        << QList<int>{3, 2, 2, 1} << sales << paid << false << QStringList{};
    // As the server's closing counts it: a visit without its paid flag is not settled.
    QTest::newRow("a visit without its paid flag")
        << Prepare([](db::Database &db) {
               db.exec("UPDATE HA010MS SET PAY_YN = NULL WHERE LOCKER_NO = '102'");
           })
        << QList<int>{3, 2, 2, 1} << sales << paid << false << QStringList{};
    // A closed HC010MS row: payments show by code kind, 150,000 + 120,000 = 270,000 under one kind
    // and 120,000 under the other; close is off, close-cancel on, and one info message appears.
    QTest::newRow("closed day: no recoding, the update's refusal shown")
        << Prepare([](db::Database &db) {
               db.exec("INSERT INTO HC010MS (SALE_DATE, CLOSE_YN) VALUES (:D, 'Y')",
                       {{"D", kDay}});
           })
        << QList<int>{3, 2, 2, 0} << sales << QStringList{"현금=270000", "신용카드=120000"}
        << true << QStringList{"info:2026-12-10은(는) 마감된 영업일자입니다."};
    // Without visits, charges, lounge bills and tenders, all counters are 0 and both grids are
    // empty.
    QTest::newRow("no players")
        << Prepare([](db::Database &db) {
               for (const char *t : {"HA010MS", "HA020MS", "HA030MS", "HA050MS"})
                   db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
           })
        << QList<int>{0, 0, 0, 0} << QStringList{} << QStringList{} << false << QStringList{};
}

void TestTfrmHBI010::search()
{
    QFETCH(Prepare, prepare);
    QFETCH(QList<int>, counters);
    QFETCH(QStringList, sales);
    QFETCH(QStringList, payments);
    QFETCH(bool, closed);
    QFETCH(QStringList, shown);
    // Prepare runs after init's seed and before the search.
    prepare(dbsDB());
    searchDay();
    QCOMPARE((QList<int>{int(m_form->wneComeCount->value()), int(m_form->wneComeTeamCount->value()),
                         int(m_form->wnePayTeamCount->value()),
                         int(m_form->wneNoPayTeamCount->value())}),
             counters);
    QCOMPARE(rows(m_form->rgrSale), sales);
    QCOMPARE(rows(m_form->rgrIpgum), payments);
    // A search always leaves search mode and locks the date, whatever the day holds.
    QVERIFY(!m_form->isSearchMode());
    // Close is offered on an open day and close-cancel on a closed one, never both.
    QCOMPARE(m_form->bbtSaleClose->isEnabled(), !closed);
    QCOMPARE(m_form->bbtSaleCloseCancel->isEnabled(), closed);
    QVERIFY(!m_form->mdtWorkDate->isEnabled());
    const QStringList seen = messages();
    // The same number of messages, each starting with its expected text.
    QCOMPARE(seen.size(), shown.size());
    for (int i = 0; i < shown.size(); ++i)
        QVERIFY2(seen.at(i).startsWith(shown.at(i)), qPrintable(seen.at(i)));
}

void TestTfrmHBI010::weekday_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("named");
    QTest::newRow("a real day") << "20261210" << true;
    QTest::newRow("day 32") << "20261232" << false;
    QTest::newRow("29 February, no leap year") << "20250229" << false;
    QTest::newRow("29 February, leap year") << "20240229" << true;
}

// A date that is no day leaves the weekday empty; the search still runs with the digits.
void TestTfrmHBI010::weekday()
{
    QFETCH(QString, date);
    QFETCH(bool, named);
    m_form->mdtWorkDate->setText(date);
    // workDate returns the typed digits even when they name no day.
    QCOMPARE(m_form->workDate(), date);
    QCOMPARE(!m_form->wlbYoil->text().isEmpty(), named);
    // A date that names no day still searches, and finds no players.
    if (!named) {
        m_form->runSearch();
        QCOMPARE(m_form->wneComeCount->value(), qint64(0));
    }
}

void TestTfrmHBI010::closeRefusedOnScreen_data()
{
    QTest::addColumn<Prepare>("prepare");
    QTest::addColumn<QString>("says");
    // IA010MS rows for the day mean the accounting side has it, so the screen refuses on its own.
    QTest::newRow("the accounting has the day")
        << Prepare([](db::Database &db) {
               db.exec("INSERT INTO IA010MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, BILL_SEQ, "
                       "SALE_AMT) VALUES (:D, '2001', '01', '1011D', 1, 1000)",
                       {{"D", kDay}});
           })
        << TfrmHBI010::kAlreadyClosed;
    QTest::newRow("unsettled teams")
        << Prepare([](db::Database &db) {
               db.exec("UPDATE HA010MS SET PAY_YN = 'N' WHERE LOCKER_NO = '103'");
           })
        << TfrmHBI010::kUnsettledTeams;
    // The screen refuses what the server would: a visit whose paid flag is missing.
    QTest::newRow("a visit without its paid flag")
        << Prepare([](db::Database &db) {
               db.exec("UPDATE HA010MS SET PAY_YN = NULL WHERE LOCKER_NO = '103'");
           })
        << TfrmHBI010::kUnsettledTeams;
}

// Refused by the screen itself: one message, no procedure called, nothing written.
void TestTfrmHBI010::closeRefusedOnScreen()
{
    QFETCH(Prepare, prepare);
    QFETCH(QString, says);
    prepare(dbsDB());
    searchDay();
    // Cleared after the search, so only the click's messages count.
    MessageSeam::clear();
    m_form->bbtSaleClose->click();
    QCOMPARE(messages(), QStringList{QStringLiteral("info:") + says});
    // No HC010MS row is written, the gauge stays at 0, and the close button stays usable for
    // another try.
    QCOMPARE(one("SELECT COUNT(*) FROM HC010MS WHERE SALE_DATE = :D"), QStringLiteral("0"));
    QCOMPARE(m_form->gagPrcGauge->value(), 0);
    QVERIFY(m_form->bbtSaleClose->isEnabled());
}

void TestTfrmHBI010::closing_data()
{
    QTest::addColumn<Prepare>("prepare");
    QTest::addColumn<QStringList>("shown");   // each message starts so, in order
    QTest::addColumn<bool>("closed");
    // A clean day gives one message, the closed text.
    QTest::newRow("clean") << Prepare([](db::Database &) {}) << QStringList{TfrmHBI010::kClosed}
                           << true;
    // A rental entered after the bill was paid: the totals differ and the check names the line.
    QTest::newRow("sales above payments: a warning")
        << Prepare([](db::Database &db) {
               // A 5,000 rental after payment: sales 395,000 against payments 390,000, so the
               // totals warning comes, then the day check's warning, and the closing still goes
               // through.
               db.exec("INSERT INTO HA020MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, SEQ_NO, "
                       "MENU_GUBUN, SALE_AMT, SALE_QTY) VALUES (:D, '103', 1, 3, '23', 5000, 1)",
                       {{"D", kDay}});
           })
        << QStringList{TfrmHBI010::kTotalsDiffer, TfrmHBI010::kCheckFindings,
                       TfrmHBI010::kClosed}
        << true;
    QTest::newRow("a finding of the day check: a warning")
        << Prepare([](db::Database &db) {
               db.exec("INSERT INTO IA035MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, PAY_SEQ, "
                       "SALE_YN, AGREE_YN, AGREE_AMT) VALUES (:D, '2001', '01', '1031', 1, 'Y', "
                       "'Y', 110000)",  // above 90% of 103's 120,000 by the prepaid card
                       {{"D", kDay}});
           })
        << QStringList{TfrmHBI010::kCheckFindings, TfrmHBI010::kClosed} << true;
    // A mark left on 102: the check warns, then the server refuses and names the locker as 102-1;
    // nothing is closed.
    QTest::newRow("a mark left: warned, then refused by the server")
        << Prepare([](db::Database &db) {
               db.exec("INSERT INTO HA090MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, U_EMP_NO, U_IP) "
                       "VALUES (:D, '102', 1, '2002', '10.0.0.9')",
                       {{"D", kDay}});
           })
        << QStringList{TfrmHBI010::kCheckFindings,
                       QStringLiteral("2026-12-10 영업일자에 정산이 끝나지 않은 내장객이 있어 "
                                      "마감할 수 없습니다.\r정산중인 락카 1개 (102-1)")}
        << false;
}

void TestTfrmHBI010::closing()
{
    QFETCH(Prepare, prepare);
    QFETCH(QStringList, shown);
    QFETCH(bool, closed);
    prepare(dbsDB());
    searchDay();
    MessageSeam::clear();
    m_form->bbtSaleClose->click();
    const QStringList seen = messages();
    QCOMPARE(seen.size(), shown.size());
    for (int i = 0; i < shown.size(); ++i)
        QVERIFY2(seen.at(i).startsWith(QStringLiteral("info:") + shown.at(i)),
                 qPrintable(seen.at(i)));
    // COALESCE turns a missing HC010MS row into 'N'.
    QCOMPARE(one("SELECT COALESCE(MAX(CLOSE_YN), 'N') FROM HC010MS WHERE SALE_DATE = :D"),
             closed ? QStringLiteral("Y") : QStringLiteral("N"));
    // The gauge reads 100 only after a closing and 0 after a refusal.
    QCOMPARE(m_form->gagPrcGauge->value(), closed ? 100 : 0);
    QCOMPARE(m_form->bbtSaleClose->isEnabled(), !closed);
    QVERIFY(!m_form->bbtSaleCloseCancel->isEnabled());
    // A closing writes IA010MS rows for the day.
    if (closed)
        QVERIFY(one("SELECT COUNT(*) FROM IA010MS WHERE SALE_DATE = :D") != QLatin1String("0"));
}

void TestTfrmHBI010::closeCancel_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QString>("accounting");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("closeYn");
    // Without confirmation the close stays and nothing is shown; the dialog still opens once.
    QTest::newRow("not confirmed: nothing called, nothing shown") << false << "" << QStringList{}
                                                                   << "Y";
    // Confirmed while the accounting setting is empty: CLOSE_YN becomes 'N', with the confirming
    // employee stored on the row.
    QTest::newRow("confirmed") << true << "" << QStringList{TfrmHBI010::kReopened} << "N";
    // The accounting setting reaches past the test day, so the cancel is refused even after
    // confirmation.
    QTest::newRow("confirmed, the accounting has the day")
        << true << "20261231"
        << QStringList{QStringLiteral("영업회계 시스템이 2026-12-31까지 일마감을 하였습니다. "
                                      "2026-12-10 영업일자의 마감은 취소할 수 없습니다.")}
        << "Y";
}

void TestTfrmHBI010::closeCancel()
{
    QFETCH(bool, confirmed);
    QFETCH(QString, accounting);
    QFETCH(QStringList, shown);
    QFETCH(QString, closeYn);
    // The day is closed first, so there is something to cancel.
    searchDay();
    m_form->bbtSaleClose->click();
    QCOMPARE(one("SELECT CLOSE_YN FROM HC010MS WHERE SALE_DATE = :D"), QStringLiteral("Y"));
    // The setting is written only after the close, so the close runs with seedDay's empty value.
    server::setSettingValue(dbsDB(), "ACCOUNTING_CLOSED_THROUGH", accounting, "1001", "10.0.0.1");
    // runCancel returns the form to search mode, so the second search can show the closed day.
    m_form->runCancel();
    searchDay();
    QVERIFY(m_form->bbtSaleCloseCancel->isEnabled());
    MessageSeam::clear();
    // U_DATE and CLOSE_YN before the click, to prove the row is unchanged when nothing is
    // cancelled.
    const QString stamp = one("SELECT COALESCE(U_DATE, '') || CLOSE_YN FROM HC010MS WHERE SALE_DATE = :D");
    m_form->answer = [confirmed](TfrmHZH150 &dialog) {
        if (!confirmed)
            return false;
        // The values the confirmation hands back as the manager allowing the cancel.
        dialog.ConfirmEmpNo = QStringLiteral("9001");
        dialog.ConfirmEmpName = QStringLiteral("김지배");
        return true;
    };
    m_form->bbtSaleCloseCancel->click();
    // The confirmation opens exactly once in every row, the refused one included.
    QCOMPARE(m_form->dialogs, 1);
    QStringList expected;
    for (const QString &s : shown)
        expected << QStringLiteral("info:") + s;
    QCOMPARE(messages(), expected);
    QCOMPARE(one("SELECT CLOSE_YN FROM HC010MS WHERE SALE_DATE = :D"), closeYn);
    // When cancelled, the confirming employee's number and name are on the row; otherwise U_DATE
    // and CLOSE_YN are as they were before the click.
    if (closeYn == QLatin1String("N"))
        QCOMPARE(one("SELECT CANCEL_EMP_NO || ' ' || CANCEL_EMP_NAME FROM HC010MS "
                     "WHERE SALE_DATE = :D"),
                 QStringLiteral("9001 김지배"));
    else
        QCOMPARE(one("SELECT COALESCE(U_DATE, '') || CLOSE_YN FROM HC010MS WHERE SALE_DATE = :D"),
                 stamp);
    // The buttons keep their states until the next search.
    QVERIFY(!m_form->bbtSaleClose->isEnabled());
    QVERIFY(m_form->bbtSaleCloseCancel->isEnabled());
}

void TestTfrmHBI010::cancel()
{
    searchDay();
    // A search first, so there is something for the cancel to clear.
    QVERIFY(m_form->rgrSale->rowCount() > 0);
    // Cancel empties counters, grids and gauge, returns to search mode and turns both closing
    // buttons off.
    m_form->runCancel();
    QVERIFY(m_form->isSearchMode());
    for (TNumLabel *l : {m_form->wneComeCount, m_form->wneComeTeamCount, m_form->wnePayTeamCount,
                         m_form->wneNoPayTeamCount})
        QCOMPARE(l->value(), qint64(0));
    QCOMPARE(m_form->rgrSale->rowCount(), 0);
    QCOMPARE(m_form->rgrIpgum->rowCount(), 0);
    QCOMPARE(m_form->gagPrcGauge->value(), 0);
    QVERIFY(!m_form->bbtSaleClose->isEnabled());
    QVERIFY(!m_form->bbtSaleCloseCancel->isEnabled());
}

// QTEST_MAIN rather than the GUI-less form, since the screen needs a widget application.
QTEST_MAIN(TestTfrmHBI010)
#include "tst_tfrmhbi010.moc"
