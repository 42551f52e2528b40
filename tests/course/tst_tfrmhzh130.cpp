/*
 * Tests the caddy and cart assignment dialog against a test database created from the schema.
 * initTestCase opens one data module for the whole run and sets the employee number and IP that
 * saved slots must carry. init empties and reseeds the caddy, cart, code and slot tables before
 * every test: two caddy slots and one cart slot for the tested team, and more slots for another
 * team at the same time. Each test opens a fresh dialog with open, fills slots with pick (which
 * calls the search and selection directly instead of using keys), and checks the grids, the
 * messages MessageSeam recorded, and what stored reads back. cleanup deletes the dialog and clears
 * the assign hook so neither carries into the next test.
 */
#include "core/Globals.h"
#include "course/TfrmHZH130.h"
#include "framework/grid/RealGrid.h"
#include "shell/MessageBoxes.h"
#include "shell/TfrmZZD000.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

// The caddy and cart assignment dialog: its controls, the team's slots (and no other team's),
// the searches, the Enter path that puts a caddy (cart) into the current slot keeping the
// caddy amount, the history panes listing the caddy's (cart's) other teams of the day, the
// incomplete assignment that keeps the dialog open, OK storing every slot, a refusal rolling
// everything back and keeping the dialog open with the message, and the opener with its hook.

namespace {

const QString kDate = QStringLiteral("20250611");
// The team under test: kDate, course IC, tee time 0800.
const TTeamKey kTeam{kDate, QStringLiteral("IC"), QStringLiteral("0800")};

// Inserts `caddies` caddy slots and `carts` cart slots for the course and time on kDate, without a
// caddy or cart number. SEQ_NO is padded to two digits ("01", "02"), and the caddy amount is
// 120000 + i×10000, so slot 01 holds 130000 and slot 02 holds 140000. These are the amounts the
// stored strings expect.
void addSlots(db::Database &db, const QString &course, const QString &time, int caddies,
              int carts)
{
    for (int i = 1; i <= caddies; ++i)
        db.exec(QStringLiteral("INSERT INTO HA011MS (POST_DATE, POST_COURSE, POST_TIME, SEQ_NO, "
                               "CADY_AMT) VALUES (:D, :C, :T, :S, :A)"),
                {{"D", kDate}, {"C", course}, {"T", time},
                 {"S", QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'))},
                 {"A", QString::number(120000 + i * 10000)}});
    for (int i = 1; i <= carts; ++i)
        db.exec(QStringLiteral("INSERT INTO HA012MS (POST_DATE, POST_COURSE, POST_TIME, SEQ_NO) "
                               "VALUES (:D, :C, :T, :S)"),
                {{"D", kDate}, {"C", course}, {"T", time},
                 {"S", QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'))}});
}

// All values of one field, in row order.
QStringList column(const TRealGrid *grid, const QString &field)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->cell(r, field);
    return out;
}

void enter(QWidget *w)
{
    QTest::keyClick(w, Qt::Key_Return);
}

} // namespace

class TestTfrmHZH130 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void controls();
    void slotsOfTheTeam();
    void caddySearch_data();
    void caddySearch();
    void cartSearch_data();
    void cartSearch();
    void enterPathFillsSlots();
    void historyListsOtherTeams();
    void incompleteKeepsOpen_data();
    void incompleteKeepsOpen();
    void okStoresEverySlot();
    void refusalKeepsOpen();
    void openerWithHook();

private:
    void open();
    void pick(const QString &side, int slot, const QString &no);
    QString stored();

    // Lives for the whole run; it is reset in cleanupTestCase before MessageSeam::stop.
    std::unique_ptr<TfrmZZD000> m_dm;
    // Created by open and deleted by cleanup. openerWithHook points it at a stack dialog only
    // while the hook runs, then nulls it so cleanup does not delete that dialog.
    TfrmHZH130 *m_form = nullptr;
};

void TestTfrmHZH130::initTestCase()
{
    MessageSeam::script();
    // A separate connection creates the schema and is closed; the data module then connects to the
    // same target.
    db::Database setup(QStringLiteral("hzh130_setup"));
    QString error;
    QVERIFY2(TestDb::openWithSchema(setup, &error), qPrintable(error));
    const db::ConnectTarget target = TestDb::targetOf(setup);
    setup.close();
    m_dm = std::make_unique<TfrmZZD000>(target);
    QVERIFY(m_dm->ok());
    // okStoresEverySlot expects these in U_EMP_NO and U_IP of the saved slots.
    EmpNo = QStringLiteral("1001");
    LocalIp = QStringLiteral("10.0.0.9");
}

void TestTfrmHZH130::cleanupTestCase()
{
    m_dm.reset();
    MessageSeam::stop();
}

void TestTfrmHZH130::init()
{
    MessageSeam::clear();
    db::Database &db = dbsDB();
    // Every test starts from these tables only, so slots added by the history and refusal tests do
    // not carry over.
    for (const char *table : {"HA010MS", "HA011MS", "HA012MS", "HE010MS", "HG010MS"})
        db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    db.exec(QStringLiteral("DELETE FROM ZX010MS WHERE HEAD = 'H0010'"));
    // Code head H0010 names the caddy grades; the search shows '01' as 정캐디 in CADY_GUBUN_NAME.
    db.exec(QStringLiteral("INSERT INTO ZX010MS (HEAD, DETAIL, DETAIL_NAME) VALUES "
                           "('H0010', '01', '정캐디'), ('H0010', '02', '수습')"));
    // 000301 has JAEJIK_GUBUN 'H' and the searches leave it out; the other three have 'C'.
    const struct { const char *no, *name, *rider, *team, *grade, *jaejik; } caddies[] = {
        {"000101", "김민지", "12", "1", "01", "C"},
        {"000102", "김수현", "13", "2", "02", "C"},
        {"000201", "이하늘", "12", "1", "01", "C"},
        {"000301", "김퇴직", "10", "3", "01", "H"},
    };
    for (const auto &c : caddies)
        db.exec(QStringLiteral("INSERT INTO HE010MS (CADY_NO, CADY_NAME, RIDER, TEAM, "
                               "CADY_GUBUN, JAEJIK_GUBUN) VALUES (:N, :M, :R, :T, :G, :J)"),
                {{"N", c.no}, {"M", QString::fromUtf8(c.name)}, {"R", c.rider}, {"T", c.team},
                 {"G", c.grade}, {"J", c.jaejik}});
    // C02 has RUN_YN 'N' but is still listed by the cart search.
    const struct { const char *no, *name, *run; } carts[] = {
        {"C01", "전동카트1", "Y"}, {"C02", "전동카트2", "N"}, {"D01", "수동카트1", "Y"}};
    for (const auto &c : carts)
        db.exec(QStringLiteral("INSERT INTO HG010MS (CART_NO, CART_NAME, RUN_YN) "
                               "VALUES (:N, :M, :R)"),
                {{"N", c.no}, {"M", QString::fromUtf8(c.name)}, {"R", c.run}});
    addSlots(db, kTeam.PostCourse, kTeam.PostTime, 2, 1);
    // Three caddy slots and two cart slots at OC 0800, which a save for IC 0800 must not touch.
    addSlots(db, QStringLiteral("OC"), QStringLiteral("0800"), 3, 2);   // another team
}

void TestTfrmHZH130::cleanup()
{
    delete m_form;
    m_form = nullptr;
    SetAssignDialogHook({});
}

void TestTfrmHZH130::open()
{
    // Team is set before show; the tests read the slot grids right after open with no other call.
    m_form = new TfrmHZH130;
    m_form->Team = kTeam;
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    // QApplication::focusWidget only reports focus inside the active window, and the focus checks
    // depend on it.
    QApplication::setActiveWindow(m_form);
}

// Puts `no` into slot row `slot` of the side ("cady"/"cart") through the search and Enter.
void TestTfrmHZH130::pick(const QString &side, int slot, const QString &no)
{
    const bool cady = side == QLatin1String("cady");
    TRealGrid *post = cady ? m_form->rgrCadyPost : m_form->rgrCartPost;
    TRealGrid *list = cady ? m_form->rgrCady : m_form->rgrCart;
    QLineEdit *noField = cady ? m_form->edtCadyNo : m_form->edtCartNo;
    // The current slot row is the one the selection fills.
    post->setCurrentRow(slot);
    // The number field takes five characters: the caddy number's last five find it.
    noField->setText(no.right(5));
    (cady ? m_form->edtCadyName : m_form->edtCartName)->clear();
    cady ? m_form->bbtCadySearchClick() : m_form->bbtCartSearchClick();
    // The search must return exactly one row, so the selection cannot pick another caddy or cart.
    QCOMPARE(list->rowCount(), 1);
    cady ? m_form->SelectCady() : m_form->SelectCart();
}

// The tested team's slots as "SEQ|NO|NAME|AMT" joined by ';', caddies first, with an empty fourth
// field for carts. Example: "01|000101|김민지|130000;02|...;01|C02|전동카트2|".
QString TestTfrmHZH130::stored()
{
    QStringList out;
    for (const char *sql : {"SELECT SEQ_NO, CADY_NO, CADY_NAME, CADY_AMT FROM HA011MS "
                            "WHERE POST_COURSE = 'IC' AND POST_TIME = '0800' ORDER BY SEQ_NO",
                            "SELECT SEQ_NO, CART_NO, CART_NAME, '' FROM HA012MS "
                            "WHERE POST_COURSE = 'IC' AND POST_TIME = '0800' ORDER BY SEQ_NO"}) {
        db::Query q(dbsDB());
        q.setSql(QLatin1String(sql));
        q.open();
        while (q.next())
            out << QStringList{q.value(0), q.value(1), q.value(2), q.value(3)}.join(u'|');
    }
    return out.join(u';');
}

void TestTfrmHZH130::controls()
{
    open();
    QCOMPARE(m_form->windowTitle(), QStringLiteral("캐디,카트 배치"));
    QCOMPARE(m_form->programId(), QStringLiteral("HZH130"));
    QCOMPARE(m_form->findChild<QPushButton *>("bbtOK")->text(), QStringLiteral("배치(F10)"));
    QCOMPARE(m_form->findChild<QPushButton *>("bbtClose")->text(), QStringLiteral("종료(F12)"));
    QCOMPARE(m_form->findChild<QLabel *>("lblCadyHeading")->text(),
             QStringLiteral(" 캐디 배치[F5]]"));
    QCOMPARE(m_form->findChild<QLabel *>("lblCartHeading")->text(),
             QStringLiteral(" 카트 배치[F6]"));
    QCOMPARE(m_form->findChild<QLabel *>("lblCadyHistory")->text(), QStringLiteral(" 캐디배치 내역"));
    QCOMPARE(m_form->findChild<QLabel *>("lblCartHistory")->text(), QStringLiteral(" 카트배치 내역"));
    const QHash<QString, QStringList> titles{
        {"rgrCadyPost", {"순번", "캐디번호", "캐디명", "캐디금액"}},
        {"rgrCady", {"캐디번호", "캐디명", "기수", "조", "직급"}},
        {"rgrCadyPostHistory", {"코스", "티업시간", "내장객1", "내장객2", "내장객3", "내장객4"}},
        {"rgrCartPost", {"순번", "카트번호", "카트명"}},
        {"rgrCart", {"카트번호", "카트명", "운행여부", "비고"}},
        {"rgrCartPostHistory", {"코스", "티업시간", "내장객1", "내장객2", "내장객3", "내장객4"}},
    };
    for (auto it = titles.begin(); it != titles.end(); ++it) {
        auto grid = m_form->findChild<TRealGrid *>(it.key());
        QVERIFY2(grid, qPrintable(it.key()));
        QStringList got;
        for (int c = 0; c < grid->columnCount(); ++c)
            got << grid->columnTitle(c);
        QCOMPARE(got, it.value());
    }
    // The number fields accept 5 characters and the name fields 30.
    QCOMPARE(m_form->edtCadyNo->maxLength(), 5);
    QCOMPARE(m_form->edtCadyName->maxLength(), 30);
    QCOMPARE(m_form->edtCartNo->maxLength(), 5);
    QCOMPARE(m_form->edtCartName->maxLength(), 30);
    QCOMPARE(m_form->findChild<QPushButton *>("bbtCadySearch")->text(), QStringLiteral("조회"));
    QCOMPARE(m_form->findChild<QPushButton *>("bbtCartSearch")->text(), QStringLiteral("조회"));
}

void TestTfrmHZH130::slotsOfTheTeam()
{
    open();
    QCOMPARE(column(m_form->rgrCadyPost, "SEQ_NO"), QStringList({"01", "02"}));
    // The grid shows the amount with a thousands separator, while the cell holds the raw 140000
    // that enterPathFillsSlots checks.
    QCOMPARE(m_form->rgrCadyPost->displayText(1, "CADY_AMT"), QStringLiteral("140,000"));
    QCOMPARE(column(m_form->rgrCartPost, "SEQ_NO"), QStringList({"01"}));
    // Focus starts in the caddy slot grid.
    QCOMPARE(QApplication::focusWidget(), m_form->rgrCadyPost);

    // The active slot grid (tag 1) paints its current row in its colours; the other does not.
    auto colourOf = [](TRealGrid *g, int row) {
        return g->model()->data(g->model()->index(row, 1), Qt::BackgroundRole).value<QColor>();
    };
    QCOMPARE(m_form->activeSlotGrid(), m_form->rgrCadyPost);
    QCOMPARE(m_form->rgrCadyPost->property("tag").toInt(), 1);
    QCOMPARE(colourOf(m_form->rgrCadyPost, 0), QColor(0xE8, 0xCE, 0x9F));
    QCOMPARE(m_form->rgrCadyPost->model()
                 ->data(m_form->rgrCadyPost->model()->index(0, 1), Qt::ForegroundRole)
                 .value<QColor>(),
             QColor(0x2B, 0x21, 0xD6));
    QVERIFY(colourOf(m_form->rgrCadyPost, 1) != QColor(0xE8, 0xCE, 0x9F));
    // Moving focus to the cart slot grid moves both the tag and the highlight there.
    m_form->rgrCartPost->setFocus();
    QCOMPARE(m_form->activeSlotGrid(), m_form->rgrCartPost);
    QCOMPARE(m_form->rgrCadyPost->property("tag").toInt(), 0);
    QCOMPARE(colourOf(m_form->rgrCartPost, 0), QColor(0xE8, 0xCE, 0x9F));
    QVERIFY(colourOf(m_form->rgrCadyPost, 0) != QColor(0xE8, 0xCE, 0x9F));
}

void TestTfrmHZH130::caddySearch_data()
{
    QTest::addColumn<QString>("no");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("expected");
    // Empty fields list every employed caddy. Number and name match as substrings ("02" finds
    // 000102 and 000201), and both fields must match together: "1" with "수현" leaves only 000102.
    QTest::newRow("empty fields: every employed caddy")
        << "" << "" << QStringList({"000101", "000102", "000201"});
    QTest::newRow("part of the number") << "02" << "" << QStringList({"000102", "000201"});
    QTest::newRow("part of the name") << "" << "김" << QStringList({"000101", "000102"});
    QTest::newRow("both") << "1" << "수현" << QStringList({"000102"});
    // "00301" matches only 000301, which is resigned, so the list is empty.
    QTest::newRow("resigned caddy not offered") << "00301" << "" << QStringList();
}

void TestTfrmHZH130::caddySearch()
{
    QFETCH(QString, no);
    QFETCH(QString, name);
    QFETCH(QStringList, expected);
    open();
    m_form->edtCadyNo->setText(no);
    m_form->edtCadyName->setText(name);
    m_form->bbtCadySearchClick();
    QCOMPARE(column(m_form->rgrCady, "CADY_NO"), expected);
    // After a search, focus goes to the result grid.
    QCOMPARE(QApplication::focusWidget(), m_form->rgrCady);
    if (expected.contains("000101")) {
        QCOMPARE(m_form->rgrCady->cell(0, "CADY_GUBUN_NAME"), QStringLiteral("정캐디"));
        QCOMPARE(m_form->rgrCady->cell(0, "RIDER"), QStringLiteral("12"));
    }
}

void TestTfrmHZH130::cartSearch_data()
{
    QTest::addColumn<QString>("no");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("empty fields: every cart, running or not")
        << "" << "" << QStringList({"C01", "C02", "D01"});
    // Number and name filters work as for caddies; "C" matches C01 and C02, running or not.
    QTest::newRow("number") << "C" << "" << QStringList({"C01", "C02"});
    QTest::newRow("name") << "" << "수동" << QStringList({"D01"});
}

void TestTfrmHZH130::cartSearch()
{
    QFETCH(QString, no);
    QFETCH(QString, name);
    QFETCH(QStringList, expected);
    open();
    m_form->edtCartNo->setText(no);
    m_form->edtCartName->setText(name);
    m_form->bbtCartSearchClick();
    QCOMPARE(column(m_form->rgrCart, "CART_NO"), expected);
    QCOMPARE(QApplication::focusWidget(), m_form->rgrCart);
}

void TestTfrmHZH130::enterPathFillsSlots()
{
    open();
    // Caddies: slot grid -> number -> name -> search -> list -> back into the slot.
    m_form->rgrCadyPost->setCurrentRow(1);
    enter(m_form->rgrCadyPost);
    QCOMPARE(QApplication::focusWidget(), m_form->edtCadyNo);
    QTest::keyClicks(m_form->edtCadyNo, "0002");
    enter(m_form->edtCadyNo);
    QCOMPARE(QApplication::focusWidget(), m_form->edtCadyName);
    enter(m_form->edtCadyName);
    QCOMPARE(QApplication::focusWidget(), m_form->rgrCady);
    QCOMPARE(column(m_form->rgrCady, "CADY_NO"), QStringList({"000201"}));
    enter(m_form->rgrCady);
    QCOMPARE(QApplication::focusWidget(), m_form->rgrCadyPost);
    QCOMPARE(m_form->rgrCadyPost->cell(1, "CADY_NO"), QStringLiteral("000201"));
    QCOMPARE(m_form->rgrCadyPost->cell(1, "CADY_NAME"), QStringLiteral("이하늘"));
    // The amount is the slot's own 140000 from addSlots; assigning a caddy does not change it.
    QCOMPARE(m_form->rgrCadyPost->cell(1, "CADY_AMT"), QStringLiteral("140000"));
    // Slot 01 was not the current row, so it stays empty.
    QVERIFY(m_form->rgrCadyPost->cell(0, "CADY_NO").isEmpty());

    // Choosing again for the same slot replaces the caddy; the amount stays.
    pick("cady", 1, "000102");
    QCOMPARE(m_form->rgrCadyPost->cell(1, "CADY_NO"), QStringLiteral("000102"));
    QCOMPARE(m_form->rgrCadyPost->cell(1, "CADY_AMT"), QStringLiteral("140000"));

    // Carts the same way.
    m_form->rgrCartPost->setFocus();
    enter(m_form->rgrCartPost);
    QCOMPARE(QApplication::focusWidget(), m_form->edtCartNo);
    // "D" matches only D01.
    QTest::keyClicks(m_form->edtCartNo, "D");
    enter(m_form->edtCartNo);
    enter(m_form->edtCartName);
    QCOMPARE(QApplication::focusWidget(), m_form->rgrCart);
    enter(m_form->rgrCart);
    QCOMPARE(QApplication::focusWidget(), m_form->rgrCartPost);
    QCOMPARE(m_form->rgrCartPost->cell(0, "CART_NO"), QStringLiteral("D01"));
    QCOMPARE(m_form->rgrCartPost->cell(0, "CART_NAME"), QStringLiteral("수동카트1"));
    // The whole path shows no message.
    QVERIFY(MessageSeam::shown().isEmpty());
}

void TestTfrmHZH130::historyListsOtherTeams()
{
    db::Database &db = dbsDB();
    // Caddy 000101 and cart C01 went out with the 06:10 team, 000101 also with the OUT 07:00.
    addSlots(db, "IC", "0610", 1, 1);
    addSlots(db, "OC", "0700", 1, 0);
    db.exec("UPDATE HA011MS SET CADY_NO = '000101' WHERE POST_TIME IN ('0610', '0700')");
    db.exec("UPDATE HA012MS SET CART_NO = 'C01' WHERE POST_TIME = '0610'");
    // Five guests for IC 0610, of whom only the first four fit the history's four name columns.
    const char *names[] = {"가손님", "나손님", "다손님", "라손님", "마손님"};
    for (int i = 0; i < 5; ++i)
        db.exec(QStringLiteral("INSERT INTO HA010MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, "
                               "COME_COURSE, COME_TIME, COME_SEQ, COME_NAME) VALUES (:D, :L, 1, "
                               "'IC', '0610', :S, :N)"),
                {{"D", kDate}, {"L", QStringLiteral("30%1").arg(i)},
                 {"S", QString::number(i + 1)}, {"N", QString::fromUtf8(names[i])}});
    open();
    // "00101" is a substring of 000101 only. Its search fills the history pane with that caddy's
    // teams, ordered by tee time and shown as HH:MM.
    m_form->edtCadyNo->setText("00101");
    m_form->bbtCadySearchClick();
    TRealGrid *history = m_form->rgrCadyPostHistory;
    QCOMPARE(column(history, "TEE_TIME"), QStringList({"06:10", "07:00"}));
    // The course name comes from code head C0101 when a row exists, otherwise the code itself;
    // init seeds no such row, so 'IC' is expected.
    const QString inName = db.scalar("SELECT COALESCE(MAX(DETAIL_NAME), 'IC') FROM ZX010MS "
                                     "WHERE HEAD = 'C0101' AND DETAIL = 'IC'");
    QCOMPARE(history->cell(0, "COURSE_NAME"), inName);
    QCOMPARE(QStringList({history->cell(0, "COME_NAME1"), history->cell(0, "COME_NAME2"),
                          history->cell(0, "COME_NAME3"), history->cell(0, "COME_NAME4")}),
             QStringList({"가손님", "나손님", "다손님", "라손님"}));
    // The OC 0700 team has no guests, so its name columns stay empty.
    QVERIFY(history->cell(1, "COME_NAME1").isEmpty());

    // A caddy out with no other team: an empty pane.
    m_form->edtCadyNo->setText("00102");
    m_form->bbtCadySearchClick();
    QCOMPARE(history->rowCount(), 0);

    m_form->edtCartNo->setText("C01");
    m_form->bbtCartSearchClick();
    // "C01" matches only cart C01, whose only other team is 06:10.
    QCOMPARE(column(m_form->rgrCartPostHistory, "TEE_TIME"), QStringList({"06:10"}));

    // Once put into a slot of this team, the slot grid's row shows the same history.
    pick("cady", 0, "000101");
    // Moving the current row away and back refreshes the history from the slot's caddy. The tested
    // team's own slot is not listed, although 000101 is now in it.
    m_form->rgrCadyPost->setCurrentRow(1);
    m_form->rgrCadyPost->setCurrentRow(0);
    QCOMPARE(column(history, "TEE_TIME"), QStringList({"06:10", "07:00"}));
}

void TestTfrmHZH130::incompleteKeepsOpen_data()
{
    QTest::addColumn<int>("caddies");   // slots filled
    QTest::addColumn<int>("carts");
    QTest::addColumn<QString>("message");
    // Caddy slots are checked before the cart slot, so with neither kind filled the caddy message
    // is shown.
    QTest::newRow("a caddy slot empty") << 1 << 1 << "배치되지 않은 캐디가 존재합니다";
    QTest::newRow("no caddy at all") << 0 << 0 << "배치되지 않은 캐디가 존재합니다";
    QTest::newRow("the cart slot empty") << 2 << 0 << "배치되지 않은 카트가 존재합니다";
}

void TestTfrmHZH130::incompleteKeepsOpen()
{
    QFETCH(int, caddies);
    QFETCH(int, carts);
    QFETCH(QString, message);
    open();
    // A snapshot taken before any pick; it must be unchanged after the refused OK.
    const QString before = stored();
    const QStringList cadyNos{"000101", "000102"};
    for (int i = 0; i < caddies; ++i)
        pick("cady", i, cadyNos.at(i));
    for (int i = 0; i < carts; ++i)
        pick("cart", i, "C01");
    // Clears earlier messages so lastMessage is the one raised by OK.
    MessageSeam::clear();
    QTest::mouseClick(m_form->bbtOK, Qt::LeftButton);
    QCOMPARE(MessageSeam::lastMessage(), message);
    QVERIFY(m_form->isVisible());
    // The dialog's result stays Rejected.
    QCOMPARE(m_form->result(), int(QDialog::Rejected));
    QCOMPARE(stored(), before);
}

void TestTfrmHZH130::okStoresEverySlot()
{
    open();
    pick("cady", 0, "000101");
    pick("cady", 1, "000101");   // the same caddy twice is the starter's choice
    pick("cart", 0, "C02");
    // F10 on the dialog has the same effect as clicking OK.
    QTest::keyClick(m_form, Qt::Key_F10);
    QVERIFY(MessageSeam::shown().isEmpty());
    QVERIFY(!m_form->isVisible());
    QCOMPARE(m_form->result(), int(QDialog::Accepted));
    // Each slot keeps its own amount (130000, 140000), even with the same caddy in both.
    QCOMPARE(stored(), QStringLiteral("01|000101|김민지|130000;02|000101|김민지|140000;"
                                      "01|C02|전동카트2|"));
    QCOMPARE(dbsDB().scalar("SELECT MIN(U_EMP_NO) || '|' || MAX(U_IP) FROM HA011MS "
                            "WHERE POST_COURSE = 'IC'"),
             QStringLiteral("1001|10.0.0.9"));
    // The other team's slots are untouched.
    QCOMPARE(dbsDB().scalar("SELECT COUNT(CADY_NO) + COUNT(*) FROM HA011MS WHERE POST_COURSE = "
                            "'OC'"),
             QStringLiteral("3"));
}

void TestTfrmHZH130::refusalKeepsOpen()
{
    // While the dialog is open another starter sends caddy 000102 out with the IN 09:00 team.
    open();
    db::Database &db = dbsDB();
    // Added after the dialog opened, so its grids do not know of this team.
    addSlots(db, "IC", "0900", 1, 0);
    db.exec("UPDATE HA011MS SET CADY_NO = '000102' WHERE POST_TIME = '0900'");
    // stored filters on 0800, so the added 0900 slot does not appear in the snapshot.
    const QString before = stored();
    pick("cady", 0, "000101");
    pick("cady", 1, "000102");
    pick("cart", 0, "C01");
    MessageSeam::clear();
    QTest::mouseClick(m_form->bbtOK, Qt::LeftButton);
    const QList<MessageSeam::Shown> shown = MessageSeam::shown();
    // Exactly one message, of kind "error", combining the save failure with the team already
    // holding the caddy.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().kind, QStringLiteral("error"));
    QVERIFY2(shown.first().message.startsWith(QStringLiteral("자료를 저장하지 못했습니다.")),
             qPrintable(shown.first().message));
    QVERIFY2(shown.first().message.contains(QStringLiteral("이미 IN 09:00 팀에")),
             qPrintable(shown.first().message));
    QVERIFY(m_form->isVisible());
    // Nothing stored, not even the slots before the refused one; the choices stay on screen.
    QCOMPARE(stored(), before);
    // The dialog's grids keep both choices, so only the refused slot has to be changed.
    QCOMPARE(column(m_form->rgrCadyPost, "CADY_NO"), QStringList({"000101", "000102"}));

    // The starter picks another caddy and confirms.
    pick("cady", 1, "000201");
    MessageSeam::clear();
    QTest::mouseClick(m_form->bbtOK, Qt::LeftButton);
    QVERIFY(MessageSeam::shown().isEmpty());
    QCOMPARE(m_form->result(), int(QDialog::Accepted));
    QCOMPARE(stored(), QStringLiteral("01|000101|김민지|130000;02|000201|이하늘|140000;"
                                      "01|C01|전동카트1|"));
}

void TestTfrmHZH130::openerWithHook()
{
    // The hook fills the slots and confirms: the opener reports OK.
    SetAssignDialogHook([this](TfrmHZH130 *dialog) {
        m_form = dialog;
        QCOMPARE(dialog->Team, kTeam);
        QVERIFY(dialog->isVisible());
        pick("cady", 0, "000101");
        pick("cady", 1, "000102");
        pick("cart", 0, "D01");
        QTest::mouseClick(dialog->bbtOK, Qt::LeftButton);
        m_form = nullptr;
    });
    {
        TfrmHZH130 dialog;
        dialog.Team = kTeam;
        // RunAssignDialog returns true when the dialog was accepted.
        QVERIFY(RunAssignDialog(dialog));
    }
    QCOMPARE(stored(), QStringLiteral("01|000101|김민지|130000;02|000102|김수현|140000;"
                                      "01|D01|수동카트1|"));

    // A hook that leaves the dialog open: closed with Cancel, nothing stored.
    dbsDB().exec("UPDATE HA011MS SET CADY_NO = NULL, CADY_NAME = NULL");
    bool ran = false;
    SetAssignDialogHook([&ran](TfrmHZH130 *) { ran = true; });
    {
        TfrmHZH130 dialog;
        dialog.Team = kTeam;
        // The hook returns without confirming, and the opener returns false.
        QVERIFY(!RunAssignDialog(dialog));
    }
    QVERIFY(ran);
    // No caddy is stored in any slot.
    QCOMPARE(dbsDB().scalar("SELECT COUNT(CADY_NO) FROM HA011MS"), QStringLiteral("0"));
}

QTEST_MAIN(TestTfrmHZH130)
#include "tst_tfrmhzh130.moc"
