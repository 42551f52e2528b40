/*
 * Drives the three caddy screens the way a user would, typing into widgets and clicking buttons,
 * with every confirmation answered from MessageSeam's queue and every shown message read back from
 * it. initTestCase builds the schema on a test database and creates one TfrmZZD000 on the same
 * target, kept alive for the whole run; cleanupTestCase destroys it before stopping the message
 * script. init wipes the caddy, attendance, penalty and counter tables and seeds three caddies
 * before every test, so no test depends on what ran before it. Each result is checked both in the
 * screen's grid and in the tables, which rows() reads through dbsDB().
 */
#include "core/Db.h"
#include "staff/TfrmHDI010.h"
#include "staff/TfrmHDI020.h"
#include "staff/TfrmHDI030.h"
#include "framework/controls/CodeCombo.h"
#include "framework/controls/MaskEdit.h"
#include "framework/grid/RealGrid.h"
#include "shell/MessageBoxes.h"
#include "shell/TfrmZZD000.h"
#include "support/TestDb.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

// The caddy record screens: the caddy list searched by part of the number with personal data
// shown masked and kept when another field is saved; the day's attendance made once by the
// first search; the penalty search's required fields and a penalty added.

class TestCaddyScreens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void caddySearch_data();
    void caddySearch();
    void maskedKeptOnSave();
    void deleteCaddy_data();
    void deleteCaddy();
    void attendanceMadeOnce();
    void penaltySearchNeedsFields();
    void penaltyAdded();

private:
    QString rows(const QString &sql);
    std::unique_ptr<TfrmZZD000> m_dm;
    int m_waits = 0;
};

void TestCaddyScreens::initTestCase()
{
    // Puts message boxes under script before any screen exists. Tests queue answers with
    // queueAnswer and read messages back with shown(), and cleanupTestCase stops the script only
    // after the data module is gone.
    MessageSeam::script();
    db::Database setup(QStringLiteral("hdi_setup"));
    QString error;
    // The setup connection only builds the schema and yields its target. It is closed before
    // TfrmZZD000 connects to that same target.
    QVERIFY2(TestDb::openWithSchema(setup, &error), qPrintable(error));
    const db::ConnectTarget target = TestDb::targetOf(setup);
    setup.close();
    m_dm = std::make_unique<TfrmZZD000>(target);
    QVERIFY(m_dm->ok());
    // Counts each time a day's attendance is created. init sets the count back to zero before
    // every test.
    TfrmHDI020::setCreationWait([this] { ++m_waits; });
}

void TestCaddyScreens::cleanupTestCase()
{
    m_dm.reset();
    MessageSeam::stop();
}

void TestCaddyScreens::init()
{
    db::Database &db = dbsDB();
    // Deleting all four tables and reseeding gives each test the same three caddies, whatever ran
    // before it.
    for (const char *table : {"HE010MS", "HE020MS", "HE030MS", "NUMBER_COUNTER"})
        db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    // 0001 carries an ID number and a mobile number for the masking test. 0001 and 0012 both
    // contain a 1 for the search rows. 0020 is the only caddy with JAEJIK_GUBUN H, and it is left
    // out of the two attendance rows that attendanceMadeOnce expects.
    db.exec(QStringLiteral("INSERT INTO HE010MS (CADY_NO, CADY_NAME, ID_NO, JAEJIK_GUBUN, TEAM, "
                           "CADY_GUBUN, MOBILE_NO) VALUES "
                           "('0001', '김캐디', '9001012345678', 'C', '1', '03', '010-1111-2222'), "
                           "('0012', '이캐디', '9102022345678', 'C', '2', '01', NULL), "
                           "('0020', '박캐디', NULL, 'H', '3', '03', NULL)"));
    MessageSeam::clear();
    m_waits = 0;
}

// Joins cells with ':' and rows with ',', giving for example "0001:03,0012:01". A query that
// returns nothing gives an empty string.
QString TestCaddyScreens::rows(const QString &sql)
{
    db::Query q(dbsDB());
    q.setSql(sql);
    q.open();
    QStringList out;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.fieldNames().size(); ++i)
            cells << q.value(i);
        out << cells.join(QLatin1Char(':'));
    }
    q.close();
    return out.join(QLatin1Char(','));
}

void TestCaddyScreens::caddySearch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("numbers");
    QTest::newRow("empty lists every caddy") << "" << "0001,0012,0020";
    // The search matches anywhere in the number: 1 finds 0001 and 0012 but not 0020.
    QTest::newRow("part of the number") << "1" << "0001,0012";
    QTest::newRow("none") << "9" << "";
}

void TestCaddyScreens::caddySearch()
{
    QFETCH(QString, text);
    QFETCH(QString, numbers);
    TfrmHDI010 form;
    form.show();
    form.edtCadyNo->setText(text);
    form.bbtSearch->click();
    QStringList found;
    for (int r = 0; r < form.rgrGrid->rowCount(); ++r)
        found << form.rgrGrid->cell(r, QStringLiteral("CADY_NO"));
    // Blank number cells, such as an empty entry row, are dropped so that only the caddies found
    // are compared.
    found.removeAll(QString());
    QCOMPARE(found.join(QLatin1Char(',')), numbers);
}

void TestCaddyScreens::maskedKeptOnSave()
{
    TfrmHDI010 form;
    form.show();
    form.bbtSearch->click();
    // The search selects the first row, which fills the detail fields from caddy 0001.
    QCOMPARE(form.rgrGrid->currentRow(), 0);
    auto idNo = form.findChild<QLineEdit *>(QStringLiteral("edtIdNo"));
    QVERIFY(idNo);
    // Of the 13 digits 9001012345678, the last six show as asterisks.
    QCOMPARE(idNo->text(), QStringLiteral("9001012******"));
    auto name = form.findChild<QLineEdit *>(QStringLiteral("edtCadyName"));
    QVERIFY(name);
    name->setText(QStringLiteral("김새이름"));
    MessageSeam::queueAnswer(true);
    form.bbtSave->click();
    // Only the name changes. The stored ID and mobile number keep their full values, even though
    // the editor showed the masked text.
    QCOMPARE(rows(QStringLiteral("SELECT CADY_NAME, ID_NO, MOBILE_NO FROM HE010MS "
                                 "WHERE CADY_NO = '0001'")),
             QStringLiteral("김새이름:9001012345678:010-1111-2222"));
    QCOMPARE(idNo->text(), QStringLiteral("9001012******"));
}

// Deleting a caddy through the screen: a free one goes; one assigned to a team with a player
// not yet paid out is refused with the team named, and stays; a paid-out team holds nobody.
void TestCaddyScreens::deleteCaddy_data()
{
    QTest::addColumn<QString>("payYn");   // the assigned team's visit, "" for no assignment
    QTest::addColumn<bool>("deleted");
    QTest::newRow("free caddy") << "" << true;
    QTest::newRow("on a team still out") << "N" << false;
    QTest::newRow("on a team paid out") << "Y" << true;
}

void TestCaddyScreens::deleteCaddy()
{
    QFETCH(QString, payYn);
    QFETCH(bool, deleted);
    db::Database &db = dbsDB();
    db.exec(QStringLiteral("DELETE FROM HA011MS"));
    db.exec(QStringLiteral("DELETE FROM HA010MS"));
    if (!payYn.isEmpty()) {
        // Assigns 0012 to the 2026-12-14 IC 0710 tee time and adds a visit at the same course and
        // time, whose PAY_YN comes from the data row.
        db.exec(QStringLiteral("INSERT INTO HA011MS (POST_DATE, POST_COURSE, POST_TIME, SEQ_NO, "
                               "CADY_NO) VALUES ('20261214', 'IC', '0710', '01', '0012')"));
        db.exec(QStringLiteral("INSERT INTO HA010MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, "
                               "COME_COURSE, COME_TIME, COME_SEQ, COME_NAME, PAY_YN) VALUES "
                               "('20261214', '101', 1, 'IC', '0710', 1, '손님', :P)"),
                {{QStringLiteral("P"), payYn}});
    }
    TfrmHDI010 form;
    form.show();
    form.bbtSearch->click();
    int row = -1;
    for (int r = 0; r < form.rgrGrid->rowCount(); ++r) {
        if (form.rgrGrid->cell(r, QStringLiteral("CADY_NO")) == QLatin1String("0012"))
            row = r;
    }
    QVERIFY(row >= 0);
    form.rgrGrid->setCurrentRow(row);
    // Clears the messages left by the search, so the refusal check at the end sees only those from
    // delete and save.
    MessageSeam::clear();
    MessageSeam::queueAnswer(true);   // delete the row?
    form.bbtDelete->click();
    MessageSeam::queueAnswer(true);   // save?
    form.bbtSave->click();
    QCOMPARE(rows(QStringLiteral("SELECT CADY_NO FROM HE010MS ORDER BY CADY_NO")),
             deleted ? QStringLiteral("0001,0020") : QStringLiteral("0001,0012,0020"));
    bool refused = false;
    for (const auto &m : MessageSeam::shown())
        refused = refused || m.message.contains(QStringLiteral("IC 0710")
                                                    .prepend(QStringLiteral("2026-12-14 ")));
    QCOMPARE(refused, !deleted);
    db.exec(QStringLiteral("DELETE FROM HA011MS"));
    db.exec(QStringLiteral("DELETE FROM HA010MS"));
}

void TestCaddyScreens::attendanceMadeOnce()
{
    TfrmHDI020 form;
    form.show();
    // The first search of a day that has no attendance creates it, and the hook counts that one
    // creation in m_waits.
    form.mdtWorkDate->setText(QStringLiteral("20250611"));
    form.bbtSearch->click();
    QCOMPARE(m_waits, 1);
    QVERIFY(form.panInfo->isHidden());
    // Only the two C caddies are listed. 0001 comes first, and its gubun 03 shows as a name rather
    // than a code.
    QCOMPARE(form.rgrGrid->rowCount(), 2);
    QCOMPARE(form.rgrGrid->cell(0, QStringLiteral("CCH_CADY_GUBUN")), QStringLiteral("일반캐디"));
    form.cboWork->setCurrentIndex(2);
    MessageSeam::queueAnswer(true);
    form.bbtSave->click();
    QCOMPARE(rows(QStringLiteral("SELECT CADY_NO, WORK_GUBUN FROM HE020MS ORDER BY CADY_NO")),
             QStringLiteral("0001:03,0012:01"));
    // Searching the day again does not make it again.
    MessageSeam::queueAnswer(true);
    // Cancel asks for confirmation, answered yes above, before the day is searched a second time.
    form.bbtCancel->click();
    form.bbtSearch->click();
    QCOMPARE(m_waits, 1);
    QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM HE020MS")), QStringLiteral("2"));
}

void TestCaddyScreens::penaltySearchNeedsFields()
{
    TfrmHDI030 form;
    form.show();
    form.bbtSearch->click();
    // The work month is demanded first. Once it is filled, the next search asks for the caddy
    // number, and shown() keeps both messages in order.
    QCOMPARE(MessageSeam::shown().value(0).message, QStringLiteral("등록년월을(를) 먼저 입력하십시오."));
    form.mdtWorkMonth->setText(QStringLiteral("202506"));
    form.bbtSearch->click();
    QCOMPARE(MessageSeam::shown().value(1).message, QStringLiteral("캐디번호을(를) 먼저 입력하십시오."));
    QVERIFY(form.isSearchMode());
}

void TestCaddyScreens::penaltyAdded()
{
    TfrmHDI030 form;
    form.show();
    form.mdtWorkMonth->setText(QStringLiteral("202506"));
    form.edtCadyNo->setText(QStringLiteral("0001"));
    form.bbtSearch->click();
    // With both month and caddy number filled, the form leaves search mode for entry.
    QVERIFY(!form.isSearchMode());
    form.mdtJobDate->setText(QStringLiteral("20250611"));
    form.edtPenaltyGubun->setText(QStringLiteral("02"));
    form.edtRemark->setText(QStringLiteral("무단"));
    MessageSeam::queueAnswer(true);
    form.bbtSave->click();
    // The test enters neither the penalty of 3 nor SEQ_NO 1; both come from the screen for penalty
    // type 02.
    QCOMPARE(rows(QStringLiteral("SELECT WORK_DATE, CADY_NO, SEQ_NO, PENALTY_GUBUN, PENALTY, "
                                 "REMARK FROM HE030MS")),
             QStringLiteral("20250611:0001:1:02:3:무단"));
    QCOMPARE(form.rgrGrid->rowCount(), 1);
    QCOMPARE(form.rgrGrid->cell(0, QStringLiteral("PENALTY_NAME")), QStringLiteral("무단결근"));
    // Deleting the last row and saving leaves one empty row ready for entry.
    MessageSeam::queueAnswer(true);
    form.bbtDelete->click();
    MessageSeam::queueAnswer(true);
    form.bbtSave->click();
    QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM HE030MS")), QStringLiteral("0"));
    QCOMPARE(form.rgrGrid->rowCount(), 1);
    // The single row left is a blank entry row.
    QVERIFY(form.rgrGrid->isRowEmpty(0));
}

QTEST_MAIN(TestCaddyScreens)
#include "tst_caddyscreens.moc"
