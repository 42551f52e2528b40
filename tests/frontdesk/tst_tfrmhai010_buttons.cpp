/*
 * Covers the check-in screen's further buttons with the same per-test screen and kDay reset as the
 * main test, plus an employee with a password for the fee-change dialog. Dialogs the screen opens
 * are driven through CheckinDialogs::setShownHook, whose lambda fills and confirms or leaves each
 * dialog. The hook is cleared in init, cleanup and cleanupTestCase so that no lambda, which
 * captures test locals, outlives its test. The SettleLocker global connects the fee change to the
 * save that follows it, so it is cleared before and after each test.
 */
#include "../server/tst_feefixture.h"
#include "CheckinFixture.h"

#include "core/Globals.h"
#include "framework/controls/CodeCombo.h"
#include "framework/controls/MaskEdit.h"
#include "framework/controls/NumEdit.h"
#include "framework/grid/RealGrid.h"
#include "frontdesk/CheckinDialogs.h"
#include "frontdesk/TfrmHAI010.h"
#include "frontdesk/TfrmHZH030.h"
#include "frontdesk/TfrmHZH040.h"
#include "frontdesk/TfrmHZH050.h"
#include "server/Server.h"
#include "shell/MessageBoxes.h"
#include "shell/TfrmZZD000.h"
#include "support/TestDb.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

// The further buttons of the check-in screen: the fee change of a player (its refusals, the
// locker under settlement that the following save names to the cart charge, a cancelled
// dialog), rentals, the game progress confirmed and withdrawn (and the procedure's refusals
// with the buttons left as they were), the reservation remarks with the meal mark (and their
// refusals), locker tags and the 400 rule, the package coupons and the reservation check.

using namespace feetest;
using checkintest::CheckinScreen;
using checkintest::messages;

namespace {

const QString kDay = kWeekday;
const QString kEmp = QStringLiteral("1001");
// The password set for kEmp in initTestCase and typed into the fee-change dialog.
const QString kPassword = QStringLiteral("Desk#Mgr-7730");
const QString kIp = QStringLiteral("10.0.0.21");
using checkintest::kRsvNo;
// The MENU_CODE of the rental row that rentShowsCharge marks as rented.
const QString kClubs = QStringLiteral("2001230001");

} // namespace

// Same structure as the main test class: the _data slots feed their same-named tests, and the
// helpers forward to checkintest.
class TestTfrmHAI010Buttons : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void feeChangeRefusals_data();
    void feeChangeRefusals();
    void feeChangeOfSettlingLocker_data();
    void feeChangeOfSettlingLocker();
    void feeChangeOfOpenVisit();
    void rentRefusals_data();
    void rentRefusals();
    void rentShowsCharge();
    void gameProgressConfirmAndWithdraw();
    void gameProgressRefusals_data();
    void gameProgressRefusals();
    void remarkRefusals_data();
    void remarkRefusals();
    void remarkSaved_data();
    void remarkSaved();
    void lockerTag_data();
    void lockerTag();
    void tagsStopAt400();
    void couponAndReservationCheck();

private:
    void search();
    void chooseTeeTime(const QString &course, const QString &time);
    void typePlayer(const QString &name, const QString &locker);
    void save();
    QString value(const QString &sql, const QHash<QString, QString> &params = {});
    void addVisit(const QString &locker, int comeSeq, const QString &name,
                  const QString &course = QStringLiteral("IC"),
                  const QString &time = QStringLiteral("0807"), int lockerSeq = 1);

    std::unique_ptr<TfrmZZD000> m_dm;
    CheckinScreen *m_form = nullptr;
};

void TestTfrmHAI010Buttons::initTestCase()
{
    MessageSeam::script();
    server::registerServer();
    db::Database setup(QStringLiteral("hai010_buttons_setup"));
    QString error;
    QVERIFY2(openFeeDb(setup, &error), qPrintable(error));
    checkintest::addFrontMenus(setup);
    // An employee row for kEmp with a password, so the fee-change dialog can accept kEmp with
    // kPassword.
    setup.exec(QStringLiteral("INSERT INTO ZA010MS (EMP_NO, EMP_NAME) VALUES (:N, '김지배')"),
               {{"N", kEmp}});
    QVERIFY(server::setEmployeePassword(setup, kEmp, kPassword));
    const db::ConnectTarget target = TestDb::targetOf(setup);
    setup.close();
    m_dm = std::make_unique<TfrmZZD000>(target);
    QVERIFY(m_dm->ok());
    EmpNo = kEmp;
    LocalIp = kIp;
    // The call context carries kEmp and kIp. remarkSaved expects them as U_EMP_NO and U_IP on the
    // reservation, and feeChangeOfSettlingLocker expects kIp on the cart charge row.
    dbsDB().setCallContext({kEmp, kIp, {}});
}

void TestTfrmHAI010Buttons::cleanupTestCase()
{
    CheckinDialogs::setShownHook({});
    m_dm.reset();
    MessageSeam::stop();
}

void TestTfrmHAI010Buttons::init()
{
    db::Database &db = dbsDB();
    checkintest::resetDay(db, kDay);
    // Blocks: even lockers "A", odd ones "B", from 400 on "C".
    for (int n : {100, 101, 102, 103, 104, 105, 401, 402}) {
        // Lockers 100, 102 and 104 fall in "A", 101, 103 and 105 in "B" (101 % 2 is 1), and 401
        // and 402 in "C". lockerTag and tagsStopAt400 read these blocks back as DivideCode.
        checkintest::addLocker(db, n,
                               n >= 400 ? QStringLiteral("C")
                                        : (n % 2 ? QStringLiteral("B") : QStringLiteral("A")));
    }
    MessageSeam::clear();
    SettleLocker.clear();
    // A hook left by a failed test would otherwise run inside this test's dialogs.
    CheckinDialogs::setShownHook({});
    m_form = checkintest::showScreen();
    QVERIFY(m_form->isActiveWindow());
}

void TestTfrmHAI010Buttons::cleanup()
{
    CheckinDialogs::setShownHook({});
    delete m_form;
    m_form = nullptr;
    // Fee-change tests leave SettleLocker set when they pass, so it is cleared here as well as in
    // init.
    SettleLocker.clear();
}

QString TestTfrmHAI010Buttons::value(const QString &sql, const QHash<QString, QString> &params)
{
    return dbsDB().scalar(sql, params);
}

// Unlike the main test's helper, the course, time and locker sequence are chosen here, the rate
// code is "00", and the visit is always unsettled.
void TestTfrmHAI010Buttons::addVisit(const QString &locker, int comeSeq, const QString &name,
                                     const QString &course, const QString &time, int lockerSeq)
{
    dbsDB().exec(QStringLiteral(
                     "INSERT INTO HA010MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, COME_COURSE, "
                     "COME_TIME, COME_SEQ, COME_NAME, JIBUL_LOCKER_NO, JIBUL_LOCKER_SEQ, "
                     "CHARGE_GUBUN, RATE_GUBUN, ROUND_GUBUN, DOME_GUBUN, SEX_GUBUN, GUEST_TYPE, "
                     "BUSINESS_GUBUN, DETAIL_GUBUN, PAY_YN, RSV_NO) VALUES (:D, :L, :Q, :C, :T, "
                     ":S, :N, :L, :Q, '99', '00', 'A2', '1', '1', '100', '02', '01', 'N', '')"),
                 {{"D", kDay}, {"L", locker}, {"Q", QString::number(lockerSeq)}, {"C", course},
                  {"T", time}, {"S", QString::number(comeSeq)}, {"N", name}});
    dbsDB().exec(QStringLiteral("UPDATE HA200MS SET LOCKER_STAT = 'I' WHERE LOCKER_NO = :L"),
                 {{"L", locker}});
}

void TestTfrmHAI010Buttons::search()
{
    // Every test here needs a successful search, so leaving search mode is asserted once in this
    // helper.
    checkintest::search(m_form, kDay);
    QVERIFY(!m_form->isSearchMode());
}

void TestTfrmHAI010Buttons::chooseTeeTime(const QString &course, const QString &time)
{
    QVERIFY(checkintest::chooseTeeTime(m_form, course, time));
}

void TestTfrmHAI010Buttons::typePlayer(const QString &name, const QString &locker)
{
    checkintest::typePlayer(m_form, name, locker);
}

void TestTfrmHAI010Buttons::save()
{
    checkintest::save(m_form);
}

// --- Fee change

void TestTfrmHAI010Buttons::feeChangeRefusals_data()
{
    // Two refusals that must come before any dialog: no player name, and a player whose charge
    // code has been cleared.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("clearCharge");
    QTest::addColumn<QString>("message");
    QTest::newRow("no name") << QString() << false
                             << QStringLiteral("내장객명 등록후 처리하십시요");
    QTest::newRow("no charge") << QStringLiteral("요금없음") << true
                               << QStringLiteral("요금설정후 처리하십시요");
}

void TestTfrmHAI010Buttons::feeChangeRefusals()
{
    QFETCH(QString, name);
    QFETCH(bool, clearCharge);
    QFETCH(QString, message);
    search();
    // An empty name row skips typing altogether, so the grid keeps only its default row.
    if (!name.isEmpty())
        typePlayer(name, QStringLiteral("101"));
    if (clearCharge)
        m_form->edtChargeCode->clear();
    SettleLocker = QStringLiteral("1051");   // left over from an earlier change
    int dialogs = 0;
    CheckinDialogs::setShownHook([&](QDialog *) { ++dialogs; });
    MessageSeam::clear();
    m_form->sbtChargeChange->click();
    QCOMPARE(messages(), QStringList{message});
    QCOMPARE(dialogs, 0);
    // Even a refused fee change empties SettleLocker, and no history row is written to HA015HS.
    QVERIFY(SettleLocker.isEmpty());
    QCOMPARE(value("SELECT COUNT(*) FROM HA015HS"), QStringLiteral("0"));
}

void TestTfrmHAI010Buttons::feeChangeOfSettlingLocker_data()
{
    // With lockerSeq 10 the locker name becomes "101" + "10" = "10110", which shows that the
    // sequence is appended as text and not padded.
    QTest::addColumn<int>("lockerSeq");
    QTest::addColumn<bool>("yes");         // the answer to the question
    QTest::addColumn<bool>("confirm");     // OK in the dialog (else it is cancelled)
    QTest::addColumn<QString>("charge");   // the charge kind chosen in the dialog ("" keeps it)
    QTest::addColumn<QString>("stored");   // the visit's charge, rate, round and guest type
    QTest::newRow("no") << 1 << false << false << "" << "99/00/A2/100";
    QTest::newRow("yes, dialog cancelled") << 1 << true << false << "" << "99/00/A2/100";
    QTest::newRow("first visit") << 1 << true << true << "" << "99/50/A1/100";
    QTest::newRow("tenth visit") << 10 << true << true << "" << "99/50/A1/100";
    QTest::newRow("charge kind with its guest type")
        << 1 << true << true << "95" << "95/50/A1/200";
}

// A visit of locker 101 at 08:00 that the cashier has begun to settle. The fee change asks first,
// names the locker in SettleLocker while the dialog is open, and the following save uses that name
// to charge the cart on the visit.
void TestTfrmHAI010Buttons::feeChangeOfSettlingLocker()
{
    QFETCH(int, lockerSeq);
    QFETCH(bool, yes);
    QFETCH(bool, confirm);
    QFETCH(QString, charge);
    QFETCH(QString, stored);
    const QString seq = QString::number(lockerSeq);
    addVisit(QStringLiteral("101"), 1, QStringLiteral("정산중"), QStringLiteral("IC"),
             QStringLiteral("0800"), lockerSeq);
    // The cashier has begun to settle the visit: its bill and its settlement mark.
    dbsDB().exec(QStringLiteral("INSERT INTO HA070MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, "
                                "PAY_ENTR_AMT, PAY_YN) VALUES (:D, '101', :Q, 190000, 'N')"),
                 {{"D", kDay}, {"Q", seq}});
    dbsDB().exec(QStringLiteral("INSERT INTO HA090MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ) "
                                "VALUES (:D, '101', :Q)"),
                 {{"D", kDay}, {"Q", seq}});
    // Charge, rate, round and guest type of the visit, joined with "/". They are compared with the
    // row's stored column.
    const QString visitCodes = QStringLiteral(
        "SELECT CHARGE_GUBUN || '/' || RATE_GUBUN || '/' || ROUND_GUBUN || '/' || GUEST_TYPE "
        "FROM HA010MS WHERE LOCKER_NO = '101'");
    search();
    // The search lands on the 08:00 reservation, whose team includes the settling visit, so locker
    // and sequence are already loaded.
    QCOMPARE(m_form->context().RsvNo, kRsvNo);
    QCOMPARE(m_form->edtLockerNo->text(), QStringLiteral("101"));
    QCOMPARE(m_form->edtLockerSeq->text(), seq);

    QStringList seen;   // what the dialog was opened with
    TfrmHZH050::TFeeResult result;
    // The hook records the fields the dialog was opened with and the SettleLocker value at that
    // moment. It then sets rate "50", round "A1", the employee, password and remark, and clicks OK
    // only when confirm is set.
    CheckinDialogs::setShownHook([&](QDialog *dialog) {
        auto change = qobject_cast<TfrmHZH050 *>(dialog);
        QVERIFY(change);
        seen << change->saleDate << change->comeCourse << change->comeTime << change->lockerNo
             << change->lockerSeq << change->comeName << change->chargeGubun
             << change->roundGubun;
        // The locker is named while the dialog is open.
        seen << SettleLocker;
        if (!charge.isEmpty())
            QVERIFY(change->cboCharge->setValue(charge));
        QVERIFY(change->cboRate->setValue(QStringLiteral("50")));
        QVERIFY(change->cboRound->setValue(QStringLiteral("A1")));
        change->edtEmpNo->setText(kEmp);
        change->edtPassWork->setText(kPassword);
        change->memRemark->setPlainText(QStringLiteral("정산중 요금변경"));
        if (!confirm)
            return;
        change->bbtOK->click();
        QCOMPARE(change->result(), int(QDialog::Accepted));
        result = change->feeResult();
    });
    MessageSeam::clear();
    // The queued answer goes to the first message, which must be the settling-locker question of
    // kind "question".
    MessageSeam::queueAnswer(yes);
    m_form->sbtChargeChange->click();
    QCOMPARE(messages().value(0), QStringLiteral("정산중인 락카입니다. 요금변경 하시겠습니까?"));
    QCOMPARE(MessageSeam::shown().value(0).kind, QStringLiteral("question"));
    const QString settle = QStringLiteral("101") + seq;
    // Answering no means the hook never runs, so seen stays empty.
    if (yes)
        QCOMPARE(seen, (QStringList{kDay, "IC", "0800", "101", seq, "정산중", "99", "A2", settle}));
    else
        QVERIFY(seen.isEmpty());

    // One cart is requested in both branches, so each save below tries to charge a cart.
    m_form->wnePostCart->setValue(1);
    if (!confirm) {
        // No fee change: the locker is not named, and the desk may not touch the settling
        // visit's cart charge.
        QVERIFY(SettleLocker.isEmpty());
        QCOMPARE(m_form->edtRateCode->text(), QStringLiteral("00"));
        QCOMPARE(m_form->cboRound->value(), QStringLiteral("A2"));
        QCOMPARE(value("SELECT COUNT(*) FROM HA015HS"), QStringLiteral("0"));
        MessageSeam::clear();
        save();
        // The save names the settling visit as "101-" followed by its sequence, and writes no cart
        // charge row; the visit's codes stay "99/00/A2/100".
        QVERIFY2(!messages().filter(QStringLiteral("정산중인 락카(101-%1)").arg(seq)).isEmpty(),
                 qPrintable(messages().join(QLatin1Char('|'))));
        QCOMPARE(value("SELECT COUNT(*) FROM HA020MS WHERE MENU_GUBUN = '22'"),
                 QStringLiteral("0"));
        QCOMPARE(value(visitCodes), stored);
        return;
    }
    // After a confirmed change SettleLocker stays set until the next save.
    QCOMPARE(SettleLocker, settle);
    QVERIFY(m_form->bbtSave->isEnabled());
    // The screen takes the dialog's round and five codes.
    QCOMPARE(m_form->cboRound->value(), QStringLiteral("A1"));
    QCOMPARE(result.RateGubun, QStringLiteral("50"));
    QCOMPARE((QStringList{m_form->edtChargeCode->text(), m_form->edtRateCode->text(),
                          m_form->edtGuestType->text(), m_form->edtBusinessCode->text(),
                          m_form->edtDetailCode->text()}),
             (QStringList{result.ChargeGubun, result.RateGubun, result.GuestType,
                          result.BusinessGubun, result.DetailGubun}));
    // The guest type shown is the fourth field of stored: "100" for most rows, "200" when charge
    // "95" was chosen.
    QCOMPARE(m_form->edtGuestType->text(), stored.section(QLatin1Char('/'), 3));
    QCOMPARE(m_form->wlbRateCodeName->text(), result.RateGubunName);
    // The fee change itself writes a history row in HA015HS with the new rate and round, before
    // any save.
    QCOMPARE(value("SELECT AFTER_RATE_GUBUN || '/' || AFTER_ROUND_GUBUN FROM HA015HS "
                   "WHERE LOCKER_NO = '101' AND LOCKER_SEQ = :Q",
                   {{"Q", seq}}),
             QStringLiteral("50/A1"));

    // The save names the settling visit to the cart charge, which may then charge it.
    MessageSeam::clear();
    save();
    // The fee change stored the new guest type with the codes, so the save that follows
    // changes nothing of the visit under settlement.
    QCOMPARE(messages().join(QLatin1Char('|')), QStringLiteral("저장 하시겠습니까?"));
    // The settling visit served this save only.
    QCOMPARE(SettleLocker, QString());
    // The cart charge row sits on the settling visit's own sequence, with the one-cart amount and
    // this desk's IP.
    QCOMPARE(value("SELECT LOCKER_SEQ || '/' || SALE_AMT || '/' || U_IP FROM HA020MS "
                   "WHERE MENU_GUBUN = '22'"),
             QString(seq + QStringLiteral("/90000/") + kIp));
    // The codes stored by the fee change are still there after the save.
    QCOMPARE(value(visitCodes), stored);
    QCOMPARE(value("SELECT CART_CNT FROM HA016MS"), QStringLiteral("1"));
}

// Open visit on locker 102, with no settlement started on it.
void TestTfrmHAI010Buttons::feeChangeOfOpenVisit()
{
    // A visit nobody settles: no question, the dialog opens at once and SettleLocker stays empty.
    addVisit(QStringLiteral("102"), 1, QStringLiteral("일반손님"), QStringLiteral("IC"),
             QStringLiteral("0800"));
    // The locker's bill of an earlier visit, settled.
    dbsDB().exec(QStringLiteral("INSERT INTO HA070MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, "
                                "PAY_ENTR_AMT, PAY_YN) VALUES (:D, '102', 9, 190000, 'Y')"),
                 {{"D", kDay}});
    search();
    QCOMPARE(m_form->edtLockerNo->text(), QStringLiteral("102"));
    int dialogs = 0;
    CheckinDialogs::setShownHook([&](QDialog *dialog) {
        ++dialogs;
        auto change = qobject_cast<TfrmHZH050 *>(dialog);
        QVERIFY(change);
        QVERIFY(change->cboCharge->setValue(QStringLiteral("95")));
        change->edtEmpNo->setText(kEmp);
        change->edtPassWork->setText(kPassword);
        change->bbtOK->click();
    });
    MessageSeam::clear();
    m_form->sbtChargeChange->click();
    QCOMPARE(dialogs, 1);
    QCOMPARE(messages(), QStringList());
    QVERIFY(SettleLocker.isEmpty());
    // Charge "95" brings guest type "200" with it, the same pair as in feeChangeOfSettlingLocker.
    QCOMPARE(m_form->edtChargeCode->text(), QStringLiteral("95"));
    QCOMPARE(m_form->edtGuestType->text(), QStringLiteral("200"));
    // Cancel in the dialog leaves the screen's codes alone.
    CheckinDialogs::setShownHook([&](QDialog *) { ++dialogs; });
    m_form->sbtChargeChange->click();
    QCOMPARE(dialogs, 2);
    QCOMPARE(m_form->edtChargeCode->text(), QStringLiteral("95"));
    QCOMPARE(value("SELECT COUNT(*) FROM HA015HS"), QStringLiteral("1"));
    save();
    QCOMPARE(value("SELECT CHARGE_GUBUN || '/' || GUEST_TYPE FROM HA010MS "
                   "WHERE LOCKER_NO = '102'"),
             QStringLiteral("95/200"));
}

// --- Rentals

void TestTfrmHAI010Buttons::rentRefusals_data()
{
    // Refusals for renting: no player, a player without a locker, and a player typed but not yet
    // saved.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("locker");
    QTest::addColumn<QString>("message");
    const QString first = QStringLiteral("내장객명, 락카번호를 먼저 등록후 처리하십시요");
    QTest::newRow("no name") << QString() << QString() << first;
    QTest::newRow("no locker") << QStringLiteral("대여손님") << QString() << first;
    QTest::newRow("not saved") << QStringLiteral("대여손님") << QStringLiteral("101")
                               << QStringLiteral("현재 편집중인 자료입니다. 저장후 처리하십시요");
}

void TestTfrmHAI010Buttons::rentRefusals()
{
    QFETCH(QString, name);
    QFETCH(QString, locker);
    QFETCH(QString, message);
    search();
    if (!name.isEmpty())
        typePlayer(name, locker);
    QCOMPARE(m_form->edtLockerNo->text(), locker);
    int dialogs = 0;
    CheckinDialogs::setShownHook([&](QDialog *) { ++dialogs; });
    MessageSeam::clear();
    m_form->bbtRent->click();
    QCOMPARE(messages(), QStringList{message});
    QCOMPARE(dialogs, 0);
    // No rental charge row (MENU_GUBUN "23") is written for a refusal.
    QCOMPARE(value("SELECT COUNT(*) FROM HA020MS WHERE MENU_GUBUN = '23'"), QStringLiteral("0"));
}

void TestTfrmHAI010Buttons::rentShowsCharge()
{
    // Locker 102 served a morning player already: today's second visit of the locker.
    addVisit(QStringLiteral("102"), 1, QStringLiteral("새벽손님"), QStringLiteral("OC"),
             QStringLiteral("0800"));
    // With the earlier visit settled and every locker free ("V"), locker 102 can be picked again.
    // Its new visit takes sequence 2.
    dbsDB().exec(QStringLiteral("UPDATE HA010MS SET PAY_YN = 'Y'"));
    dbsDB().exec(QStringLiteral("UPDATE HA200MS SET LOCKER_STAT = 'V'"));
    search();
    typePlayer(QStringLiteral("가선수"), QStringLiteral("101"));
    m_form->bbtAdd->click();
    typePlayer(QStringLiteral("나선수"), QStringLiteral("102"));
    save();
    QCOMPARE(value("SELECT COUNT(*) FROM HA010MS WHERE COME_COURSE = 'IC'"), QStringLiteral("2"));
    m_form->rgrGrid->setFocus();
    m_form->rgrGrid->setCurrentRow(1);
    QCOMPARE(m_form->edtLockerNo->text(), QStringLiteral("102"));
    QCOMPARE(m_form->edtLockerSeq->text(), QStringLiteral("2"));

    QStringList seen;
    // The hook records what the rental dialog was opened with, marks the row of kClubs as rented
    // and confirms.
    CheckinDialogs::setShownHook([&](QDialog *dialog) {
        auto rent = qobject_cast<TfrmHZH030 *>(dialog);
        QVERIFY(rent);
        seen << rent->saleDate << rent->lockerNo << rent->lockerSeq << rent->comeCourse
             << rent->comeTime << rent->comeName;
        int row = -1;
        for (int r = 0; r < rent->rgrGrid->rowCount(); ++r) {
            if (rent->rgrGrid->cell(r, QStringLiteral("MENU_CODE")) == kClubs)
                row = r;
        }
        QVERIFY(row >= 0);
        rent->rgrGrid->setCell(row, QStringLiteral("RENT_YN"), QStringLiteral("Y"));
        rent->bbtOK->click();
        QCOMPARE(rent->result(), int(QDialog::Accepted));
    });
    MessageSeam::clear();
    m_form->bbtRent->click();
    // The dialog receives the second player's locker 102 at sequence 2, on the In course at 08:00.
    QCOMPARE(seen, (QStringList{kDay, "102", "2", "IC", "0800", "나선수"}));
    QCOMPARE(messages(), QStringList());
    QCOMPARE(value("SELECT LOCKER_NO || '-' || LOCKER_SEQ || '/' || SALE_AMT FROM HA020MS "
                   "WHERE MENU_GUBUN = '23'"),
             QStringLiteral("102-2/30000"));
    // The charges list shows the rental on the second player only.
    QCOMPARE(m_form->rgrCharge->rowCount(), 2);
    QCOMPARE(m_form->rgrCharge->cell(1, QStringLiteral("LOCKER_NO")), QStringLiteral("102"));
    QCOMPARE(m_form->rgrCharge->cell(1, QStringLiteral("RENT_FEE")), QStringLiteral("30000"));
    QCOMPARE(m_form->rgrCharge->cell(0, QStringLiteral("RENT_FEE")), QStringLiteral("0"));
}

// --- Game progress

void TestTfrmHAI010Buttons::gameProgressConfirmAndWithdraw()
{
    addVisit(QStringLiteral("101"), 1, QStringLiteral("가선수"));
    addVisit(QStringLiteral("102"), 2, QStringLiteral("나선수"));
    search();
    chooseTeeTime(QStringLiteral("IC"), QStringLiteral("0807"));
    QVERIFY(m_form->sbtRoundSave->isEnabled());
    QVERIFY(!m_form->sbtRoundDelete->isEnabled());
    QVERIFY(m_form->antRound->isRunning());
    m_form->wnePostCady->setValue(2);
    m_form->wnePostCart->setValue(1);

    // F10 is bound to the confirm action. hotkey returns null when no action has that key, which
    // the QVERIFY catches.
    QAction *f10 = m_form->hotkey(QKeySequence(Qt::Key_F10));
    QVERIFY(f10);
    MessageSeam::clear();
    f10->trigger();
    QCOMPARE(messages(),
             QStringList{QStringLiteral("경기진행정보가 정상적으로 확정처리 되었습니다")});
    QVERIFY(!m_form->sbtRoundSave->isEnabled());
    QVERIFY(m_form->sbtRoundDelete->isEnabled());
    QVERIFY(!m_form->antRound->isRunning());
    // Counts the caddy slots and cart slots of this team's tee time as "caddy/cart".
    const auto slotCounts = [this]() -> QString {
        return value("SELECT COUNT(*) FROM HA011MS WHERE POST_DATE = :D AND POST_COURSE = 'IC' "
                     "AND POST_TIME = '0807'",
                     {{"D", kDay}})
               + QLatin1Char('/')
               + value("SELECT COUNT(*) FROM HA012MS WHERE POST_DATE = :D AND POST_COURSE = 'IC' "
                       "AND POST_TIME = '0807'",
                       {{"D", kDay}});
    };
    // "2/1" matches the two caddies and one cart entered, with slot numbers "01" and "02".
    QCOMPARE(slotCounts(), QStringLiteral("2/1"));
    QCOMPARE(value("SELECT MIN(SEQ_NO) || '-' || MAX(SEQ_NO) FROM HA011MS"),
             QStringLiteral("01-02"));

    // Confirmed once: neither the button nor F10 confirms again.
    MessageSeam::clear();
    // Once the progress is confirmed, both F10 and the button do nothing and show no message.
    f10->trigger();
    m_form->sbtRoundSave->click();
    QCOMPARE(messages(), QStringList());
    QCOMPARE(slotCounts(), QStringLiteral("2/1"));

    // The team loaded again shows the progress as confirmed.
    chooseTeeTime(QStringLiteral("IC"), QStringLiteral("0800"));
    QVERIFY(m_form->sbtRoundSave->isEnabled());
    chooseTeeTime(QStringLiteral("IC"), QStringLiteral("0807"));
    QVERIFY(!m_form->sbtRoundSave->isEnabled());
    QVERIFY(m_form->sbtRoundDelete->isEnabled());

    MessageSeam::clear();
    m_form->sbtRoundDelete->click();
    QCOMPARE(messages(),
             QStringList{QStringLiteral("경기진행정보가 정상적으로 취소처리 되었습니다")});
    QVERIFY(m_form->sbtRoundSave->isEnabled());
    QVERIFY(!m_form->sbtRoundDelete->isEnabled());
    QVERIFY(m_form->antRound->isRunning());
    // Withdrawing removes every slot row of the tee time and restores the unconfirmed buttons.
    QCOMPARE(slotCounts(), QStringLiteral("0/0"));
}

void TestTfrmHAI010Buttons::gameProgressRefusals_data()
{
    QTest::addColumn<QString>("setup");   // visits | none | assigned caddy | assigned cart
    // Number of caddies entered before the click. Zero is outside the accepted range of 1 to 99.
    QTest::addColumn<int>("caddies");
    QTest::addColumn<QString>("message");
    QTest::newRow("team without visits")
        << "none" << 1 << "내장객이 등록되지 않은 팀입니다. 내장객을 먼저 저장하십시오.";
    QTest::newRow("no caddies") << "visits" << 0
                                << "배치캐디는 1명에서 99명 사이로 입력하십시오.";
    QTest::newRow("caddy assigned")
        << "assigned caddy" << 1
        << "캐디가 배정되어(C07) 경기진행 정보를 취소할 수 없습니다.\r스타트에서 배정을 먼저 "
           "취소하십시오.";
    QTest::newRow("cart assigned")
        << "assigned cart" << 1
        << "카트가 배정되어(K12) 경기진행 정보를 취소할 수 없습니다.\r스타트에서 배정을 먼저 "
           "취소하십시오.";
}

// Each case must be refused with its message and leave the buttons, the animation and the slot
// counts exactly as they were.
void TestTfrmHAI010Buttons::gameProgressRefusals()
{
    QFETCH(QString, setup);
    QFETCH(int, caddies);
    QFETCH(QString, message);
    if (setup != QLatin1String("none"))
        addVisit(QStringLiteral("101"), 1, QStringLiteral("가선수"));
    search();
    chooseTeeTime(QStringLiteral("IC"), QStringLiteral("0807"));
    m_form->wnePostCady->setValue(caddies);
    m_form->wnePostCart->setValue(1);
    const bool withdraw = setup.startsWith(QLatin1String("assigned"));
    // The assigned cases confirm first, then put a caddy or cart number on the slot rows, so the
    // click below is a withdrawal.
    if (withdraw) {
        m_form->sbtRoundSave->click();
        QVERIFY(m_form->sbtRoundDelete->isEnabled());
        if (setup == QLatin1String("assigned caddy"))
            dbsDB().exec(QStringLiteral("UPDATE HA011MS SET CADY_NO = 'C07'"));
        else
            dbsDB().exec(QStringLiteral("UPDATE HA012MS SET CART_NO = 'K12'"));
    }
    const QString before = value("SELECT COUNT(*) FROM HA011MS") + QLatin1Char('/')
                           + value("SELECT COUNT(*) FROM HA012MS");
    MessageSeam::clear();
    (withdraw ? m_form->sbtRoundDelete : m_form->sbtRoundSave)->click();
    QCOMPARE(messages(), QStringList{message});
    // The buttons stay as they were, and so do the slots.
    QCOMPARE(m_form->sbtRoundSave->isEnabled(), !withdraw);
    QCOMPARE(m_form->sbtRoundDelete->isEnabled(), withdraw);
    QCOMPARE(m_form->antRound->isRunning(), !withdraw);
    QCOMPARE(QString(value("SELECT COUNT(*) FROM HA011MS") + QLatin1Char('/')
                     + value("SELECT COUNT(*) FROM HA012MS")),
             before);
}

// --- Reservation remarks

void TestTfrmHAI010Buttons::remarkRefusals_data()
{
    // An empty remark, here only whitespace, is refused as info. A tee time without a reservation
    // is refused as an error.
    QTest::addColumn<QString>("teeTime");
    QTest::addColumn<QString>("remarks");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("kind");
    QTest::newRow("empty") << "0800" << "  \n\t " << "저장할 참고사항을 먼저 입력하십시요"
                           << "info";
    QTest::newRow("no reservation")
        << "0807" << "예약 없음"
        << "자료를 저장하지 못했습니다.\r\r에러내용:\r예약번호가 없습니다. 예약된 티업시간을 "
           "선택하십시오."
        << "error";
}

void TestTfrmHAI010Buttons::remarkRefusals()
{
    QFETCH(QString, teeTime);
    QFETCH(QString, remarks);
    QFETCH(QString, message);
    QFETCH(QString, kind);
    search();
    chooseTeeTime(QStringLiteral("IC"), teeTime);
    // The status is cleared first so that a refusal can be told apart from an earlier "saved"
    // status.
    m_form->SetStatusMessage(QString());
    m_form->memRsvRemark->setPlainText(remarks);
    m_form->chk_PkgFoodYN->setChecked(true);
    MessageSeam::clear();
    m_form->sbtRemarkSave->click();
    QCOMPARE(messages(), QStringList{message});
    QCOMPARE(MessageSeam::shown().first().kind, kind);
    QCOMPARE(m_form->statusMessage(), QString());
    // The reservation keeps its fixture remark, no reservation is added, no package row is
    // created, and the typed text stays on the screen.
    QCOMPARE(value("SELECT REMARKS FROM CA020MS WHERE RSV_NO = :N", {{"N", kRsvNo}}),
             QStringLiteral("오전 라운드"));
    QCOMPARE(value("SELECT COUNT(*) FROM CA020MS"), QStringLiteral("1"));
    QCOMPARE(value("SELECT COUNT(*) FROM CA022MS"), QStringLiteral("0"));
    QCOMPARE(m_form->memRsvRemark->toPlainText(), remarks);
}

void TestTfrmHAI010Buttons::remarkSaved_data()
{
    // stored is the FOOD_YN expected on the package row, where "" means empty or null; "-" means
    // no package row exists after the save.
    QTest::addColumn<QString>("remarks");
    QTest::addColumn<bool>("food");
    QTest::addColumn<bool>("packageRow");   // a package row of the reservation exists
    QTest::addColumn<QString>("stored");    // FOOD_YN of the package rows, "-" for none
    QTest::newRow("quotes, meal")
        << QStringLiteral("O'Brien \"VIP\"; 우천시 식사 -- 확인") << true << false << "Y";
    QTest::newRow("hangul lines, no meal")
        << QStringLiteral("똠방각하 햏\n둘째 줄") << false << false << "-";
    QTest::newRow("meal taken back") << QStringLiteral("식사 취소") << false << true << "";
    QTest::newRow("meal on package row") << QStringLiteral("패키지") << true << true << "Y";
}

// A package row of the reservation makes the meal box start checked. Saving the remark updates the
// reservation and adds, updates or leaves out the package row to match the box.
void TestTfrmHAI010Buttons::remarkSaved()
{
    QFETCH(QString, remarks);
    QFETCH(bool, food);
    QFETCH(bool, packageRow);
    QFETCH(QString, stored);
    if (packageRow) {
        dbsDB().exec(QStringLiteral("INSERT INTO CA022MS (RSV_NO, UPJANG_CODE, FOOD_YN) "
                                    "VALUES (:N, '3001', 'Y')"),
                     {{"N", kRsvNo}});
    }
    search();
    QCOMPARE(m_form->chk_PkgFoodYN->isChecked(), packageRow);
    m_form->memRsvRemark->setPlainText(remarks);
    m_form->chk_PkgFoodYN->setChecked(food);
    MessageSeam::clear();
    m_form->sbtRemarkSave->click();
    QCOMPARE(messages(), QStringList());
    QCOMPARE(m_form->statusMessage(), QStringLiteral("자료를 저장했습니다."));
    QCOMPARE(value("SELECT REMARKS FROM CA020MS WHERE RSV_NO = :N", {{"N", kRsvNo}}), remarks);
    QCOMPARE(value("SELECT U_EMP_NO || '/' || U_IP FROM CA020MS WHERE RSV_NO = :N",
                   {{"N", kRsvNo}}),
             QString(kEmp + QLatin1Char('/') + kIp));
    // Without a package row and with the box unchecked, the save creates no package row.
    if (stored == QLatin1String("-")) {
        QCOMPARE(value("SELECT COUNT(*) FROM CA022MS"), QStringLiteral("0"));
    } else {
        QCOMPARE(value("SELECT COUNT(*) FROM CA022MS WHERE RSV_NO = :N", {{"N", kRsvNo}}),
                 QStringLiteral("1"));
        // COALESCE makes an empty and a null FOOD_YN both compare as "", which is what the row
        // where the meal is taken back expects.
        QCOMPARE(value("SELECT COALESCE(FOOD_YN, '') FROM CA022MS WHERE RSV_NO = :N",
                       {{"N", kRsvNo}}),
                 stored);
    }
    // The list was read again: it holds the stored text, and so does the tab on return.
    QCOMPARE(m_form->rgrInCourse->cell(0, QStringLiteral("REMARKS")), remarks);
    QCOMPARE(m_form->context().RsvNo, kRsvNo);
    chooseTeeTime(QStringLiteral("IC"), QStringLiteral("0807"));
    QCOMPARE(m_form->memRsvRemark->toPlainText(), QString());
    chooseTeeTime(QStringLiteral("IC"), QStringLiteral("0800"));
    QCOMPARE(m_form->memRsvRemark->toPlainText(), remarks);
    QCOMPARE(m_form->chk_PkgFoodYN->isChecked(), food);
}

// --- Locker tags

void TestTfrmHAI010Buttons::lockerTag_data()
{
    // block follows the rule in init; IN or OUT follows the course of the visit.
    QTest::addColumn<QString>("course");
    QTest::addColumn<QString>("locker");
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("inOut");
    QTest::newRow("100 in") << "IC" << "100" << "A" << "IN";
    QTest::newRow("101 in") << "IC" << "101" << "B" << "IN";
    QTest::newRow("101 out") << "OC" << "101" << "B" << "OUT";
}

void TestTfrmHAI010Buttons::lockerTag()
{
    QFETCH(QString, course);
    QFETCH(QString, locker);
    QFETCH(QString, block);
    QFETCH(QString, inOut);
    addVisit(locker, 1, QStringLiteral("태그손님"), course, QStringLiteral("0814"));
    search();
    chooseTeeTime(course, QStringLiteral("0814"));
    QCOMPARE(m_form->activeCourseList(),
             course == QLatin1String("OC") ? m_form->rgrOutCourse : m_form->rgrInCourse);
    // lockerTagOf builds the tag of a grid row. The print button then adds exactly that one tag to
    // printed, without any message.
    const TLockerTag tag = m_form->lockerTagOf(0);
    QCOMPARE(tag.LockerNo, locker);
    QCOMPARE(tag.InOut, inOut);
    QCOMPARE(tag.ComeName, QStringLiteral("태그손님"));
    QCOMPARE(tag.ComeTime, QStringLiteral("0814"));
    QCOMPARE(tag.ComeDate, kDay);
    MessageSeam::clear();
    m_form->sbtviewprint->click();
    QCOMPARE(messages(), QStringList());
    QCOMPARE(m_form->printed.size(), 1);
    const TLockerTag &p = m_form->printed.first();
    QCOMPARE((QStringList{p.LockerNo, p.DivideCode, p.InOut, p.ComeTime, p.ComeDate, p.ComeName}),
             (QStringList{locker, block, inOut, "0814", kDay, "태그손님"}));
}

// Lockers from 400 up cannot be printed starting from their own row, but a print-all from an
// earlier row still includes them.
void TestTfrmHAI010Buttons::tagsStopAt400()
{
    addVisit(QStringLiteral("101"), 1, QStringLiteral("가선수"));
    addVisit(QStringLiteral("401"), 2, QStringLiteral("나선수"));
    search();
    chooseTeeTime(QStringLiteral("IC"), QStringLiteral("0807"));
    QCOMPARE(m_form->rgrGrid->rowCount(), 2);
    // Lists the printed tags as "locker:block", in the order they were printed.
    const auto printedLockers = [this] {
        QStringList out;
        for (const TLockerTag &t : std::as_const(m_form->printed))
            out << t.LockerNo + QLatin1Char(':') + t.DivideCode;
        return out;
    };

    // From the row of 101 every row is printed, 401 included.
    m_form->rgrGrid->setFocus();
    m_form->rgrGrid->setCurrentRow(0);
    m_form->sbtviewprint_All->click();
    QCOMPARE(printedLockers(), (QStringList{"101:B", "401:C"}));

    // From the row of 401 nothing is printed.
    for (QPushButton *button : {m_form->sbtviewprint, m_form->sbtviewprint_All}) {
        m_form->printed.clear();
        m_form->rgrGrid->setCurrentRow(1);
        QCOMPARE(m_form->edtLockerNo->text(), QStringLiteral("401"));
        MessageSeam::clear();
        button->click();
        QCOMPARE(messages(), QStringList{QStringLiteral("400번부터는 출력할수 없습니다.")});
        QCOMPARE(MessageSeam::shown().first().kind, QStringLiteral("error"));
        QVERIFY2(m_form->printed.isEmpty(), qPrintable(button->objectName()));
    }

    // A row without a locker is left out; printing from it prints the others.
    m_form->printed.clear();
    m_form->rgrGrid->setCurrentRow(0);
    // Add puts a third row with a name and no locker after the two visits. Printing all skips it,
    // and printing from it prints nothing.
    m_form->bbtAdd->click();
    QCOMPARE(m_form->rgrGrid->rowCount(), 3);
    QVERIFY(m_form->edtLockerNo->text().isEmpty());
    m_form->edtComeName->setText(QStringLiteral("락카없음"));
    MessageSeam::clear();
    m_form->sbtviewprint_All->click();
    QCOMPARE(messages(), QStringList());
    QCOMPARE(printedLockers(), (QStringList{"101:B", "401:C"}));
    m_form->printed.clear();
    m_form->sbtviewprint->click();
    QVERIFY(m_form->printed.isEmpty());
}

// --- Package coupons and the reservation check

void TestTfrmHAI010Buttons::couponAndReservationCheck()
{
    search();
    QCOMPARE(m_form->wlbRsvNo->text(), kRsvNo);
    m_form->btnPkgCoupon->click();
    QCOMPARE(m_form->coupons, QStringList{kRsvNo + QStringLiteral("/G")});

    QStringList dialogs;
    CheckinDialogs::setShownHook([&](QDialog *dialog) {
        dialogs << QString::fromLatin1(dialog->metaObject()->className());
        QVERIFY(qobject_cast<TfrmHZH040 *>(dialog));
    });
    m_form->bbtRsvInfo->click();
    QCOMPARE(dialogs, QStringList{QStringLiteral("TfrmHZH040")});
}

// As in the main test, this builds the application and runs the slots; the moc include comes from
// the Q_OBJECT class in this file.
QTEST_MAIN(TestTfrmHAI010Buttons)
#include "tst_tfrmhai010_buttons.moc"
