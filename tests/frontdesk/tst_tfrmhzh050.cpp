/*
 * Drives the fee-change dialog against a test database seeded once for the whole run. initTestCase
 * builds the schema, the demo fee tables, a green-fee menu and two employees with passwords. It
 * then hands the connection to the shared data module and makes the clerk the signed-in employee.
 * init resets the visit, its posted green fee and the change history before each slot, so each
 * case starts from one visit priced at the default codes; cleanup deletes whatever dialog open()
 * created. Results are read from MessageSeam for messages, from dbsDB for what was written, and
 * from the dialog's fields and feeResult for what a caller would take back.
 */
#include "common/CodeTables.h"
#include "core/Globals.h"
#include "framework/controls/CodeCombo.h"
#include "frontdesk/TfrmHZH050.h"
#include "server/FeeDemo.h"
#include "server/FeePosting.h"
#include "server/Server.h"
#include "shell/MessageBoxes.h"
#include "shell/TfrmZZD000.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

// The fee-change dialog: its controls and defaults, the fee determined again at each change of
// the three combos (its message shown, a database failure told), the changer's checks on OK
// with their messages and focus, the change recorded (history, visit, green fee), a refusal of
// the server that keeps the dialog open with its input, Enter moving on, and the password kept
// out of the history.

namespace {

// The dialog receives this sale date in open(), and the same date is the key passed to
// postVisitGreenFee in init, so the lookup and the update find the visit row seeded there.
const QString kDate = QStringLiteral("20250611");
const QString kEmp = QStringLiteral("1001");
const QString kEmpName = QStringLiteral("김지배");
// kEmp is the changer who confirms successfully. Its password differs from the clerk's, so the
// "another's password" row of okChecks shows that the password is checked against the named
// changer, not against any employee.
const QString kPassword = QStringLiteral("Desk#Mgr-5521");
// The clerk becomes the signed-in employee in initTestCase. Because of that, edtEmpNo starts with
// this number and the history's U_EMP_NO comes from it, even when kEmp is the one who confirms.
const QString kClerk = QStringLiteral("1002");
const QString kClerkName = QStringLiteral("이접수");
const QString kClerkPassword = QStringLiteral("Clerk#Pw-3390");

} // namespace

// Each slot opens its own dialog through open(); m_dm lives for the whole run, while m_form lives
// for one slot only and is freed in cleanup.
class TestTfrmHZH050 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void controls();
    void noChangeLeavesFeeEmpty();
    void comboChangeRecomputes_data();
    void comboChangeRecomputes();
    void determinationMessageShown();
    void determinationFailure();
    void okChecks_data();
    void okChecks();
    void okRecordsChange();
    void refusalKeepsInput();
    void enterMovesOn();
    void remarkLimited();
    void passwordNotInHistory();

private:
    void open();
    void activate();
    QString text(const char *name) const;
    int historyCount();
    QString visitCodes();

    std::unique_ptr<TfrmZZD000> m_dm;
    TfrmHZH050 *m_form = nullptr;
};

void TestTfrmHZH050::initTestCase()
{
    // Messages are routed through MessageSeam from here on, so slots read what was shown from
    // shown() and lastMessage() instead of waiting on a box; cleanupTestCase stops it again.
    MessageSeam::script();
    // The seeding connection is separate and is closed before the data module opens its own
    // connection through the same target.
    db::Database setup(QStringLiteral("hzh050_setup"));
    QString error;
    QVERIFY2(TestDb::openWithSchema(setup, &error), qPrintable(error));
    // The demo fee tables are the source of every green fee the slots expect, such as 150000 for
    // charge 95, 95000 for rate 50 and 110000 for round A1.
    server::seedFeeDemo(setup, QDate(2025, 6, 11));
    // Menu group '21' matters because visitCodes joins HA020MS on MENU_GUBUN = '21' to find the
    // visit's green-fee line; 190000 is the starting fee that okRecordsChange finds as
    // BEFORE_GREEN_FEE.
    setup.exec(QStringLiteral("INSERT INTO JB010MS (UPJANG_CODE, MENU_CODE, MENU_GUBUN_CODE, "
                              "MENU_NAME, UNIT_AMT) VALUES ('2001', '2001211001', '21', "
                              "'그린피', 190000)"));
    const QString emp = QStringLiteral("INSERT INTO ZA010MS (EMP_NO, EMP_NAME) VALUES (:N, :M)");
    setup.exec(emp, {{"N", kEmp}, {"M", kEmpName}});
    setup.exec(emp, {{"N", kClerk}, {"M", kClerkName}});
    QVERIFY(server::setEmployeePassword(setup, kEmp, kPassword));
    QVERIFY(server::setEmployeePassword(setup, kClerk, kClerkPassword));
    const db::ConnectTarget target = TestDb::targetOf(setup);
    setup.close();
    m_dm = std::make_unique<TfrmZZD000>(target);
    QVERIFY(m_dm->ok());
    // EmpNo and LocalIp are globals the dialog reads: controls() expects the changer to default to
    // the clerk, and okRecordsChange expects CHANGE_IP and U_EMP_NO to come from these two values.
    EmpNo = kClerk;
    LocalIp = QStringLiteral("10.0.0.9");
}

void TestTfrmHZH050::cleanupTestCase()
{
    m_dm.reset();
    MessageSeam::stop();
}

void TestTfrmHZH050::init()
{
    MessageSeam::clear();
    db::Database &db = dbsDB();
    // All three tables are emptied so that historyCount() starts at 0, CHANGE_SEQ starts at 1, and
    // visitCodes() finds exactly one visit row.
    db.exec(QStringLiteral("DELETE FROM HA015HS"));
    db.exec(QStringLiteral("DELETE FROM HA020MS"));
    db.exec(QStringLiteral("DELETE FROM HA010MS"));
    // A guest at 08:00 on a Wednesday: 190,000 won.
    db.exec(QStringLiteral(
        "INSERT INTO HA010MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, COME_COURSE, COME_TIME, "
        "COME_SEQ, COME_NAME, CHARGE_GUBUN, RATE_GUBUN, ROUND_GUBUN, GUEST_TYPE, BUSINESS_GUBUN, "
        "DETAIL_GUBUN, PAY_YN) VALUES ('20250611', '102', 1, 'IC', '0800', 1, '홍길동', '99', "
        "'00', 'A2', '100', '02', '01', 'N')"));
    // Posting the visit's green fee creates the HA020MS line that visitCodes joins to; without it,
    // the "before" strings compared in okChecks and refusalKeepsInput would be empty.
    server::postVisitGreenFee(db, {kDate, QStringLiteral("102"), 1}, {});
}

void TestTfrmHZH050::cleanup()
{
    // Deleting a null pointer does nothing, so slots that never call open() pass through here as
    // well.
    delete m_form;
    m_form = nullptr;
}

void TestTfrmHZH050::open()
{
    // The visit fields mirror the HA010MS row seeded in init, so the dialog starts on the visit's
    // own codes and names.
    m_form = new TfrmHZH050;
    m_form->saleDate = kDate;
    m_form->comeCourse = QStringLiteral("IC");
    m_form->comeTime = QStringLiteral("0800");
    m_form->lockerNo = QStringLiteral("102");
    m_form->lockerSeq = QStringLiteral("1");
    m_form->comeName = QStringLiteral("홍길동");
    m_form->memberNo = QString();
    m_form->guestType = QStringLiteral("100");
    m_form->businessGubun = QStringLiteral("02");
    m_form->chargeGubun = QStringLiteral("99");
    m_form->rateGubun = QStringLiteral("00");
    m_form->roundGubun = QStringLiteral("A2");
    m_form->detailGubun = QStringLiteral("01");
    // SetFeeCodes puts round, charge and rate into the three combos. controls() and
    // noChangeLeavesFeeEmpty show that this neither determines a fee nor shows a message.
    m_form->SetFeeCodes(QStringLiteral("A2"), QStringLiteral("99"), QStringLiteral("00"));
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
}

void TestTfrmHZH050::activate()
{
    // Focus only settles in an active window. For that reason, slots that check focus or send keys
    // call this after open().
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form));
}

QString TestTfrmHZH050::text(const char *name) const
{
    // The label is tried first, then a line edit. A missing widget returns a marker naming it, so
    // a QCOMPARE fails with a readable value instead of dereferencing null.
    const QString n = QString::fromLatin1(name);
    if (auto l = m_form->findChild<QLabel *>(n))
        return l->text();
    if (auto e = m_form->findChild<QLineEdit *>(n))
        return e->text();
    return QStringLiteral("<missing %1>").arg(n);
}

int TestTfrmHZH050::historyCount()
{
    return dbsDB().scalar(QStringLiteral("SELECT COUNT(*) FROM HA015HS")).toInt();
}

QString TestTfrmHZH050::visitCodes()
{
    // Returns one string per visit, for example "99/00/A2/02/01/190000" for the seeded guest: the
    // five codes joined by '/', followed by the green-fee amount. Comparing it before and after a
    // click shows whether the visit or its fee was touched.
    return dbsDB().scalar(QStringLiteral(
        "SELECT V.CHARGE_GUBUN || '/' || V.RATE_GUBUN || '/' || V.ROUND_GUBUN || '/' || "
        "V.BUSINESS_GUBUN || '/' || V.DETAIL_GUBUN || '/' || G.SALE_AMT FROM HA010MS V "
        "JOIN HA020MS G ON G.LOCKER_NO = V.LOCKER_NO AND G.MENU_GUBUN = '21' "
        "WHERE V.LOCKER_NO = '102'"));
}

void TestTfrmHZH050::controls()
{
    open();
    QCOMPARE(m_form->windowTitle(), QStringLiteral("요금변경"));
    QCOMPARE(m_form->programId(), QStringLiteral("HZH050"));
    // An empty value list skips the list check. cboCharge uses it because its list comes from the
    // code table and is only checked for containing 95.
    const struct { const char *name; QStringList values; QString current; } combos[] = {
        {"cboRound", {"A1", "A2", "A3", "A4"}, "A2"},
        {"cboCharge", {}, "99"},
        {"cboRate", {"00", "10", "20", "30", "50", "99"}, "00"},
    };
    for (const auto &c : combos) {
        auto combo = m_form->findChild<TCodeCombo *>(QString::fromLatin1(c.name));
        QVERIFY2(combo, c.name);
        if (!c.values.isEmpty())
            QCOMPARE(combo->valueList(), c.values);
        QCOMPARE(combo->value(), c.current);
    }
    auto charge = m_form->findChild<TCodeCombo *>(QStringLiteral("cboCharge"));
    QVERIFY(charge->valueList().contains(QStringLiteral("95")));
    QCOMPARE(charge->currentText().trimmed(), QStringLiteral("일반"));
    QCOMPARE(text("wlbComeName"), QStringLiteral("홍길동"));
    QCOMPARE(text("wlbMemberNo"), QString());
    // The changer starts as the signed-in employee, the name following the number.
    auto empNo = m_form->findChild<QLineEdit *>(QStringLiteral("edtEmpNo"));
    QVERIFY(empNo);
    QCOMPARE(empNo->maxLength(), 8);
    QCOMPARE(empNo->text(), kClerk);
    QCOMPARE(text("wlbEmpName"), kClerkName);
    // The name label follows edtEmpNo as soon as the text changes; an unknown number such as "99"
    // clears the label instead of keeping the previous name.
    empNo->setText(kEmp);
    QCOMPARE(text("wlbEmpName"), kEmpName);
    empNo->setText(QStringLiteral("99"));
    QCOMPARE(text("wlbEmpName"), QString());
    auto pass = m_form->findChild<QLineEdit *>(QStringLiteral("edtPassWork"));
    QVERIFY(pass);
    QCOMPARE(pass->maxLength(), 40);
    QCOMPARE(pass->echoMode(), QLineEdit::Password);
    QVERIFY(m_form->findChild<QPlainTextEdit *>(QStringLiteral("memRemark")));
    QCOMPARE(m_form->bbtOK->text(), QStringLiteral("확인(F10)"));
    QCOMPARE(m_form->bbtClose->text(), QStringLiteral("종료(F12)"));
    // Filling the combos determined nothing.
    QCOMPARE(MessageSeam::shown().size(), 0);
}

void TestTfrmHZH050::noChangeLeavesFeeEmpty()
{
    open();
    // With no combo changed since opening, feeResult stays empty and roundValue still reports the
    // visit's own round.
    QVERIFY(m_form->feeResult().isEmpty());
    QCOMPARE(m_form->feeResult().GreenFee, QString());
    QCOMPARE(m_form->roundValue(), QStringLiteral("A2"));
}

void TestTfrmHZH050::comboChangeRecomputes_data()
{
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("expected");   // charge, rate, guest, business, detail, fee
    // Worked values: charge 95 moves the guest type to 200 and the fee to 150000; rate 50 on the
    // default charge halves 190000 to 95000; round A1 alone gives 110000.
    QTest::newRow("charge") << "cboCharge" << "95"
                            << QStringList{"95", "00", "200", "02", "01", "150000"};
    QTest::newRow("rate") << "cboRate" << "50"
                          << QStringList{"99", "50", "100", "02", "01", "95000"};
    QTest::newRow("round") << "cboRound" << "A1"
                           << QStringList{"99", "00", "100", "02", "01", "110000"};
}

void TestTfrmHZH050::comboChangeRecomputes()
{
    QFETCH(QString, combo);
    QFETCH(QString, value);
    QFETCH(QStringList, expected);
    open();
    auto box = m_form->findChild<TCodeCombo *>(combo);
    QVERIFY(box);
    // The fee is read right after setValue, so each change of a combo determines the fee again
    // before setValue returns.
    QVERIFY(box->setValue(value));
    const TfrmHZH050::TFeeResult &fee = m_form->feeResult();
    QCOMPARE((QStringList{fee.ChargeGubun, fee.RateGubun, fee.GuestType, fee.BusinessGubun,
                          fee.DetailGubun, fee.GreenFee}),
             expected);
    // The names must match GetCodeName for code groups B0003 and B0021, so the dialog takes them
    // from the same code tables.
    QCOMPARE(fee.ChargeGubunName, GetCodeName(QStringLiteral("B0003"), expected.at(0)));
    QCOMPARE(fee.RateGubunName, GetCodeName(QStringLiteral("B0021"), expected.at(1)));
    QVERIFY(!fee.GuestTypeName.isEmpty());
    QVERIFY(!fee.BusinessGubunName.isEmpty());
    QVERIFY(!fee.DetailGubunName.isEmpty());
    QCOMPARE(fee.Msg, QString());
    QCOMPARE(MessageSeam::shown().size(), 0);
    QCOMPARE(m_form->roundValue(), m_form->cboRound->value());
}

void TestTfrmHZH050::determinationMessageShown()
{
    open();
    // A member's kind for a guest: refused, priced as the guest default, and said so.
    QVERIFY(m_form->cboCharge->setValue(QStringLiteral("00")));
    QCOMPARE(MessageSeam::shown().size(), 1);
    QCOMPARE(MessageSeam::shown().first().kind, QStringLiteral("info"));
    QCOMPARE(MessageSeam::lastMessage(),
             QStringLiteral("회원이 아닌 분에게는 적용할 수 없는 요금구분입니다."));
    // The outputs are kept all the same.
    QCOMPARE(m_form->feeResult().Msg, MessageSeam::lastMessage());
    QCOMPARE(m_form->feeResult().ChargeGubun, QStringLiteral("99"));
    QCOMPARE(m_form->feeResult().GreenFee, QStringLiteral("190000"));
}

void TestTfrmHZH050::determinationFailure()
{
    open();
    QVERIFY(m_form->cboCharge->setValue(QStringLiteral("95")));
    QCOMPARE(m_form->feeResult().GreenFee, QStringLiteral("150000"));
    // The rename goes through the same dbsDB connection the dialog uses. This makes the next
    // determination fail, and the table is renamed back at once so later steps and slots find it.
    dbsDB().exec(QStringLiteral("ALTER TABLE HK010MS RENAME TO HK010MS_AWAY"));
    QVERIFY(m_form->cboRate->setValue(QStringLiteral("50")));
    dbsDB().exec(QStringLiteral("ALTER TABLE HK010MS_AWAY RENAME TO HK010MS"));
    QCOMPARE(MessageSeam::shown().size(), 1);
    QCOMPARE(MessageSeam::shown().first().kind, QStringLiteral("error"));
    QCOMPARE(MessageSeam::lastMessage(), QStringLiteral("골프요금 정보를 가져오지 못했습니다"));
    // The last result stands; the next change works again.
    QCOMPARE(m_form->feeResult().GreenFee, QStringLiteral("150000"));
    // Rate 00 with charge 95 gives 150000 again, and rate 50 then gives 75000, half of 150000.
    // This shows that determination works again after the failure.
    QVERIFY(m_form->cboRate->setValue(QStringLiteral("00")));
    QCOMPARE(m_form->feeResult().GreenFee, QStringLiteral("150000"));
    QVERIFY(m_form->cboRate->setValue(QStringLiteral("50")));
    QCOMPARE(m_form->feeResult().GreenFee, QStringLiteral("75000"));
}

void TestTfrmHZH050::okChecks_data()
{
    QTest::addColumn<QString>("empNo");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // Blank spaces count as no changer at all. An unknown number gets the "exactly" message. Both
    // password rows, the empty one and the wrong one, send focus to edtPassWork instead of
    // edtEmpNo.
    QTest::newRow("no changer") << "" << kPassword << "변경자ID을(를) 먼저 입력하십시오."
                                << "edtEmpNo";
    QTest::newRow("blank changer") << "   " << kPassword << "변경자ID을(를) 먼저 입력하십시오."
                                   << "edtEmpNo";
    QTest::newRow("unknown changer") << "9999" << kPassword
                                     << "변경자ID을(를) 정확히 입력하십시오." << "edtEmpNo";
    QTest::newRow("no password") << kEmp << "" << "비밀번호을(를) 정확히 입력하십시오."
                                 << "edtPassWork";
    QTest::newRow("wrong password") << kEmp << "Desk#Mgr-5520"
                                    << "비밀번호을(를) 정확히 입력하십시오." << "edtPassWork";
    QTest::newRow("another's password") << kEmp << kClerkPassword
                                        << "비밀번호을(를) 정확히 입력하십시오."
                                        << "edtPassWork";
}

void TestTfrmHZH050::okChecks()
{
    QFETCH(QString, empNo);
    QFETCH(QString, password);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    open();
    activate();
    // A fee is determined first, so the only thing OK can stop on is the changer check, not the
    // server refusal shown in refusalKeepsInput.
    QVERIFY(m_form->cboCharge->setValue(QStringLiteral("95")));
    const QString before = visitCodes();
    m_form->edtEmpNo->setText(empNo);
    m_form->edtPassWork->setText(password);
    // Focus is parked on the remark so that the focus check proves the dialog moved focus to the
    // offending field.
    m_form->memRemark->setFocus();
    QTest::mouseClick(m_form->bbtOK, Qt::LeftButton);
    QCOMPARE(MessageSeam::shown().size(), 1);
    QCOMPARE(MessageSeam::shown().first().kind, QStringLiteral("info"));
    QCOMPARE(MessageSeam::lastMessage(), message);
    QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                             : QString(),
                 focus);
    QVERIFY(m_form->isVisible());
    // A refused check writes nothing: no history row, and the visit and its fee are unchanged.
    QCOMPARE(historyCount(), 0);
    QCOMPARE(visitCodes(), before);
}

void TestTfrmHZH050::okRecordsChange()
{
    open();
    QVERIFY(m_form->cboCharge->setValue(QStringLiteral("95")));
    // Charge 95 together with round A1 prices at 90000, and that is the value the history and the
    // visit must carry afterwards.
    QVERIFY(m_form->cboRound->setValue(QStringLiteral("A1")));
    m_form->edtEmpNo->setText(kEmp);
    m_form->edtPassWork->setText(kPassword);
    m_form->memRemark->setPlainText(QStringLiteral("회원 동반 확인"));
    QTest::mouseClick(m_form->bbtOK, Qt::LeftButton);
    QCOMPARE(MessageSeam::shown().size(), 0);
    QCOMPARE(m_form->result(), int(QDialog::Accepted));
    QVERIFY(!m_form->isVisible());
    // No transaction may stay open after a successful change.
    QVERIFY(!dbsDB().inTransaction());
    // What the caller takes.
    QCOMPARE(m_form->roundValue(), QStringLiteral("A1"));
    QCOMPARE(m_form->feeResult().ChargeGubun, QStringLiteral("95"));
    QCOMPARE(m_form->feeResult().GreenFee, QStringLiteral("90000"));
    // The history, the visit and its green fee.
    db::Query q(dbsDB());
    q.setSql(QStringLiteral("SELECT * FROM HA015HS"));
    q.open();
    QVERIFY(q.next());
    // CHANGE_SEQ is 1 because init emptied the history and this is the visit's first change.
    QCOMPARE(q.value("CHANGE_SEQ"), QStringLiteral("1"));
    QCOMPARE(q.value("COME_NAME"), QStringLiteral("홍길동"));
    QCOMPARE(q.value("BEFORE_CHARGE_GUBUN"), QStringLiteral("99"));
    QCOMPARE(q.value("BEFORE_ROUND_GUBUN"), QStringLiteral("A2"));
    QCOMPARE(q.value("AFTER_CHARGE_GUBUN"), QStringLiteral("95"));
    QCOMPARE(q.value("AFTER_ROUND_GUBUN"), QStringLiteral("A1"));
    QCOMPARE(q.value("BEFORE_GREEN_FEE"), QStringLiteral("190000"));
    QCOMPARE(q.value("AFTER_GREEN_FEE"), QStringLiteral("90000"));
    // The changer columns hold the employee who confirmed, while U_EMP_NO holds the signed-in
    // clerk.
    QCOMPARE(q.value("CHANGE_EMP_NO"), kEmp);
    QCOMPARE(q.value("CHANGE_EMP_NAME"), kEmpName);
    QCOMPARE(q.value("CHANGE_REMARK"), QStringLiteral("회원 동반 확인"));
    QCOMPARE(q.value("CHANGE_IP"), QStringLiteral("10.0.0.9"));
    QCOMPARE(q.value("U_EMP_NO"), kClerk);
    QVERIFY(!q.next());
    q.close();
    QCOMPARE(visitCodes(), QStringLiteral("95/00/A1/02/01/90000"));
}

void TestTfrmHZH050::refusalKeepsInput()
{
    open();
    // Confirmed without any recomputed fee: the server refuses, the dialog stays as it was.
    m_form->edtEmpNo->setText(kEmp);
    m_form->edtPassWork->setText(kPassword);
    m_form->memRemark->setPlainText(QStringLiteral("사유"));
    const QString before = visitCodes();
    QTest::mouseClick(m_form->bbtOK, Qt::LeftButton);
    QCOMPARE(MessageSeam::shown().size(), 1);
    QCOMPARE(MessageSeam::shown().first().kind, QStringLiteral("error"));
    // The error text combines a save-failure prefix with the server's reason, separated by
    // carriage returns.
    QCOMPARE(MessageSeam::lastMessage(),
             QStringLiteral("자료를 저장하지 못했습니다.\r\r에러내용:\r변경된 요금 정보가 "
                            "없습니다.\r요금구분, 제약할인구분 또는 라운드구분을 선택하여 요금을 "
                            "다시 계산한 뒤 확인하십시오."));
    QVERIFY(m_form->isVisible());
    // A result of 0 means the dialog was neither accepted nor closed.
    QCOMPARE(m_form->result(), 0);
    QVERIFY(!dbsDB().inTransaction());
    QCOMPARE(historyCount(), 0);
    QCOMPARE(visitCodes(), before);
    // The changer, password and remark survive the refusal, so the user can confirm again without
    // retyping.
    QCOMPARE(m_form->edtEmpNo->text(), kEmp);
    QCOMPARE(m_form->edtPassWork->text(), kPassword);
    QCOMPARE(m_form->memRemark->toPlainText(), QStringLiteral("사유"));

    // With a fee determined the same input goes through.
    MessageSeam::clear();
    // Rate 10 on the default codes gives 190000 less 10%, that is 171000. The kept input then goes
    // through unchanged.
    QVERIFY(m_form->cboRate->setValue(QStringLiteral("10")));
    QTest::mouseClick(m_form->bbtOK, Qt::LeftButton);
    QCOMPARE(MessageSeam::shown().size(), 0);
    QCOMPARE(m_form->result(), int(QDialog::Accepted));
    QCOMPARE(historyCount(), 1);
    QCOMPARE(visitCodes(), QStringLiteral("99/10/A2/02/01/171000"));
}

void TestTfrmHZH050::enterMovesOn()
{
    open();
    activate();
    // Expected Enter order: the three combos, then changer, password and remark.
    const QStringList order{"cboRound", "cboCharge", "cboRate", "edtEmpNo", "edtPassWork",
                            "memRemark"};
    m_form->cboRound->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_form->cboRound));
    for (int i = 1; i < order.size(); ++i) {
        // Each key goes to whichever widget the previous Enter reached, so a broken step stops the
        // chain at that widget.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), order.at(i));
    }
    // Enter never confirms the dialog.
    QVERIFY(m_form->isVisible());
    QCOMPARE(MessageSeam::shown().size(), 0);
    QCOMPARE(m_form->memRemark->toPlainText(), QString());
}

void TestTfrmHZH050::remarkLimited()
{
    open();
    // 250 characters are cut to 200. Each Hangul syllable here is one QChar, so the limit counts
    // characters.
    m_form->memRemark->setPlainText(QString(250, QChar(u'가')));
    QCOMPARE(m_form->memRemark->toPlainText().size(), 200);
}

void TestTfrmHZH050::passwordNotInHistory()
{
    open();
    QVERIFY(m_form->cboCharge->setValue(QStringLiteral("95")));
    m_form->edtEmpNo->setText(kEmp);
    m_form->edtPassWork->setText(kPassword);
    QTest::mouseClick(m_form->bbtOK, Qt::LeftButton);
    QCOMPARE(m_form->result(), int(QDialog::Accepted));
    db::Query q(dbsDB());
    q.setSql(QStringLiteral("SELECT * FROM HA015HS"));
    q.open();
    int rows = 0;
    while (q.next()) {
        ++rows;
        for (int i = 0; i < q.fieldCount(); ++i) {
            // Every column of every history row is scanned, and the failing column's name is
            // printed. The fragment check also catches a password stored only in part.
            QVERIFY2(!q.value(i).contains(kPassword), qPrintable(q.fieldNames().at(i)));
            QVERIFY(!q.value(i).contains(QStringLiteral("Mgr-5521")));
        }
    }
    QCOMPARE(rows, 1);
    // Nor does the dialog's procedure object keep it after the call.
    QCOMPARE(m_form->prcFeeChange.param(QStringLiteral("ACHANGE_PASSWORD")), QString());
}

// QTEST_MAIN creates the QApplication that the widgets and focus checks need.
QTEST_MAIN(TestTfrmHZH050)
#include "tst_tfrmhzh050.moc"
