/*
 * Drives the fee-module test screen TfrmHXS010 through its widgets against a seeded test database,
 * and reads the results back from named labels and the message memo. initTestCase builds the
 * database once and opens the TfrmZZD000 connection that every test then shares. init and cleanup
 * give each test a fresh form that is shown and active. The helpers fill the inputs, press the
 * call button and read labels by object name, so the tests depend on the form's object names.
 * MessageSeam collects the message boxes the form raises, so tests can count them and read them.
 */
#include "server/FeeDemo.h"
#include "server/FeeEngine.h"
#include "server/FeeSchema.h"
#include "shell/MessageBoxes.h"
#include "support/TestDb.h"
#include "frontdesk/TfrmHXS010.h"
#include "shell/TfrmZZD000.h"
#include "framework/controls/CodeCombo.h"
#include "framework/controls/MaskEdit.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

// The fee-module test screen: its controls, its four input messages, the call with every
// output shown, the tax breakdown of the fee (a net amount below zero shown with its sign), a
// second call replacing the first, and a database error.

namespace {

// Both dates are written as eight bare digits, the way fill() puts them into the date mask. In
// secondCallReplacesFirst, the Saturday date gives different codes and fees than the Wednesday
// one.
const QString kWednesday = QStringLiteral("20250611");
const QString kSaturday = QStringLiteral("20250614");

} // namespace

class TestTfrmHXS010 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void controls();
    void inputMessages_data();
    void inputMessages();
    void callShowsEveryOutput_data();
    void callShowsEveryOutput();
    void callShowsBreakdown_data();
    void callShowsBreakdown();
    void secondCallReplacesFirst();
    void databaseError();

private:
    // Sets every input field. The rate argument feeds the discount-kind edit, and an empty string
    // leaves a field blank.
    void fill(const QString &date, const QString &member, const QString &charge,
              const QString &rate, const QString &time);
    void call();
    QString label(const char *name) const;
    QStringList breakdown() const;

    // Opened in initTestCase and kept until cleanupTestCase, where it is released before
    // MessageSeam is stopped.
    std::unique_ptr<TfrmZZD000> m_dm;
    // Owned by the test: created in init and deleted in cleanup, so each test sees a new form with
    // the combos at their defaults.
    TfrmHXS010 *m_form = nullptr;
};

void TestTfrmHXS010::initTestCase()
{
    // Set up before any form or connection exists and stopped only in cleanupTestCase, so every
    // message the form shows during the run is collected.
    MessageSeam::script();
    // A separate setup connection creates the schema and the seed rows. After it closes, its
    // target is handed to TfrmZZD000.
    db::Database setup(QStringLiteral("hxs010_setup"));
    QString error;
    QVERIFY2(TestDb::openWithSchema(setup, &error), qPrintable(error));
    server::seedFeeDemo(setup, QDate(2025, 6, 11));
    // The one known member, sent by the member cases. Number 0000099999 is absent and triggers the
    // unknown-member message. USE_DATE_TO lies beyond every test date.
    setup.exec(QStringLiteral("INSERT INTO BB010MS (MEMBER_NO, MEMBER_NAME, GOLF_CODE, "
                              "USE_DATE_TO) VALUES ('0000000100', '회원', '00', '20991231')"));
    const db::ConnectTarget dbTarget = TestDb::targetOf(setup);
    // Closed before TfrmZZD000 connects to the same target, so only the shared connection stays
    // open during the tests.
    setup.close();
    m_dm = std::make_unique<TfrmZZD000>(dbTarget);
    // A failed connection stops the run here instead of failing each test separately.
    QVERIFY(m_dm->ok());
}

void TestTfrmHXS010::cleanupTestCase()
{
    // Drops the connection first and then MessageSeam, the reverse of the order in initTestCase.
    m_dm.reset();
    MessageSeam::stop();
}

void TestTfrmHXS010::init()
{
    // Clears the collected messages, so each test counts from zero.
    MessageSeam::clear();
    m_form = new TfrmHXS010;
    m_form->show();
    // Exposure and activation are both awaited because inputMessages reads
    // QApplication::focusWidget(), which needs the form to be the active window.
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form));
}

void TestTfrmHXS010::cleanup()
{
    delete m_form;
    m_form = nullptr;
}

void TestTfrmHXS010::fill(const QString &date, const QString &member, const QString &charge,
                          const QString &rate, const QString &time)
{
    m_form->mdtSaleDate->setText(date);
    m_form->edtMemberNo->setText(member);
    m_form->edtChargeGubun->setText(charge);
    m_form->edtRateGubun->setText(rate);
    m_form->mdtComeTime->setText(time);
    // Eighteen holes unless a case chooses otherwise (the combo starts on its first entry, 9).
    m_form->cboRoundGubun->setValue(QStringLiteral("A2"));
}

void TestTfrmHXS010::call()
{
    // Found by object name, so a renamed button fails the QVERIFY instead of crashing. The click
    // goes through the button's normal clicked path.
    auto button = m_form->findChild<QPushButton *>(QStringLiteral("bbtCall"));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

QString TestTfrmHXS010::label(const char *name) const
{
    auto l = m_form->findChild<QLabel *>(QString::fromLatin1(name));
    // A missing label yields a placeholder that names it, so the comparison fails showing which
    // label is absent instead of dereferencing null.
    return l ? l->text() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
}

QStringList TestTfrmHXS010::breakdown() const
{
    // Six labels in a fixed order. callShowsBreakdown sums them, and databaseError compares them
    // against six empty strings.
    return {label("wlbNetAmt"), label("wlbVatAmt"), label("wlbExciseAmt"), label("wlbEduAmt"),
            label("wlbVillageAmt"), label("wlbSportsAmt")};
}

void TestTfrmHXS010::controls()
{
    QCOMPARE(m_form->windowTitle(), QStringLiteral("요금모듈테스트"));
    QCOMPARE(m_form->programId(), QStringLiteral("HXS010"));
    auto date = m_form->findChild<TMaskEdit *>(QStringLiteral("mdtSaleDate"));
    QVERIFY(date);
    // The masked text holds digits only: fill() sets "20250611" and "0900" with no dashes or
    // colon.
    QCOMPARE(date->editMask(), QStringLiteral("9999-99-99;0; "));
    auto time = m_form->findChild<TMaskEdit *>(QStringLiteral("mdtComeTime"));
    QVERIFY(time);
    QCOMPARE(time->editMask(), QStringLiteral("99:99;0; "));
    // All three code edits accept at most ten characters, the length of a member number such as
    // 0000000100.
    for (const char *name : {"edtMemberNo", "edtChargeGubun", "edtRateGubun"}) {
        auto edit = m_form->findChild<QLineEdit *>(QString::fromLatin1(name));
        QVERIFY2(edit, name);
        QCOMPARE(edit->maxLength(), 10);
    }
    // The code combos list their code groups with the first entry chosen.
    auto round = m_form->findChild<TCodeCombo *>(QStringLiteral("cboRoundGubun"));
    QVERIFY(round);
    QCOMPARE(round->valueList(), (QStringList{"A1", "A2", "A3", "A4"}));
    QCOMPARE(round->currentIndex(), 0);
    auto course = m_form->findChild<TCodeCombo *>(QStringLiteral("cboCourseGubun"));
    QVERIFY(course);
    QCOMPARE(course->valueList(), (QStringList{"IC", "OC"}));
    QCOMPARE(course->value(), QStringLiteral("IC"));
    // Every output label must exist under its name, because label() falls back to a placeholder
    // instead of failing.
    for (const char *name :
         {"wlbChargeGubun", "wlbChargeGubunName", "wlbRateGubun", "wlbRateGubunName",
          "wlbGuestType", "wlbGuestTypeName", "wlbBusinessGubun", "wlbBusinessGubunName",
          "wlbDetailGubun", "wlbDetailGubunName", "wlbGreenFee", "wlbNetAmt", "wlbVatAmt",
          "wlbExciseAmt", "wlbEduAmt", "wlbVillageAmt", "wlbSportsAmt"})
        QVERIFY2(m_form->findChild<QLabel *>(QString::fromLatin1(name)), name);
    QVERIFY(m_form->findChild<QPlainTextEdit *>(QStringLiteral("memMsg")));
    QCOMPARE(m_form->findChild<QPushButton *>(QStringLiteral("bbtCall"))->text(),
             QStringLiteral("호출"));
    // Each field carries its caption and the parameter it feeds.
    QStringList captions;
    // Captions are matched against the text of every label on the form, so where they sit is not
    // checked.
    for (QLabel *l : m_form->findChildren<QLabel *>())
        captions << l->text();
    for (const char *c : {"일자", "(Sale_Date)", "회원번호", "(Member_No)", "요금구분",
                          "(Charge_Gubun)", "할인구분", "(Rate_Gubun)", "라운드구분",
                          "(Round_Gubun)", "내장코스", "(Come_Course)", "내장시간", "(Come_Time)",
                          "골프제약할인구분", "우대구분", "영업구분", "세부구분", "입장료",
                          "공급가액", "부가세", "개별소비세", "교육세", "농어촌특별세",
                          "체육진흥기금", "메세지"})
        QVERIFY2(captions.contains(QString::fromUtf8(c)), c);
}

void TestTfrmHXS010::inputMessages_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("charge");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // Each row makes only its target field wrong and keeps the earlier fields acceptable, so the
    // row shows which check fires. An empty member number or fee kind passes; only a wrong length
    // is refused.
    QTest::newRow("no date") << "" << "" << "" << "0900" << "영업일자를 입력하십시요"
                             << "mdtSaleDate";
    QTest::newRow("invalid date") << "20250230" << "" << "" << "0900"
                                  << "영업일자를 정확히 입력하십시요" << "mdtSaleDate";
    QTest::newRow("half a date") << "202506" << "" << "" << "0900"
                                 << "영업일자를 정확히 입력하십시요" << "mdtSaleDate";
    // Nine characters, one short of a full member number, are refused.
    QTest::newRow("short member number") << kWednesday << "000000010" << "" << "0900"
                                         << "회원번호를 정확히 입력하십시요" << "edtMemberNo";
    // The fee kind is refused at one character and at three, while two characters ("99", "00")
    // pass in other rows.
    QTest::newRow("one-character fee kind") << kWednesday << "" << "9" << "0900"
                                            << "요금구분을 정확히 입력하십시요" << "edtChargeGubun";
    QTest::newRow("three-character fee kind") << kWednesday << "0000000100" << "990" << "0900"
                                              << "요금구분을 정확히 입력하십시요"
                                              << "edtChargeGubun";
    // A valid two-character fee kind lets this row get past the earlier checks and reach the time
    // check.
    QTest::newRow("no tee time") << kWednesday << "" << "99" << "" << "내장시간을 입력하십시요"
                                 << "mdtComeTime";
}

void TestTfrmHXS010::inputMessages()
{
    QFETCH(QString, date);
    QFETCH(QString, member);
    QFETCH(QString, charge);
    QFETCH(QString, time);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    // Earlier memo text that must survive, showing that the refused input never reached the call.
    m_form->memMsg->setPlainText(QStringLiteral("이전 메세지"));
    fill(date, member, charge, QString(), time);
    call();
    // A refusal raises exactly one info message: the checks stop at the first wrong field.
    QCOMPARE(MessageSeam::shown().size(), 1);
    QCOMPARE(MessageSeam::shown().first().kind, QStringLiteral("info"));
    QCOMPARE(MessageSeam::lastMessage(), message);
    QVERIFY(QApplication::focusWidget());
    // Focus moves to the field the message is about.
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    // Nothing was called.
    QCOMPARE(label("wlbGreenFee"), QString());
    QCOMPARE(m_form->memMsg->toPlainText(), QStringLiteral("이전 메세지"));
}

void TestTfrmHXS010::callShowsEveryOutput_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("charge");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("round");
    QTest::addColumn<QStringList>("outputs");
    QTest::addColumn<QString>("message");
    // A blank member number and fee kind still produce a full answer: here, the 190000 guest fee
    // for Wednesday at A2.
    QTest::newRow("empty member number and fee kind are sent empty")
        << "" << "" << "" << "A2"
        << QStringList{"99", "일반", "00", "정상", "100", "일반", "02", "비회원영업", "01", "일반",
                       "190000"}
        << "";
    QTest::newRow("member") << "0000000100" << "" << "" << "A2"
                            << QStringList{"00", "정회원", "00", "정상", "100", "일반", "01",
                                           "회원영업", "01", "일반", "40000"}
                            << "";
    // A ten-character discount kind is sent as typed and shown back. Its name label stays empty,
    // and the memo carries the unknown-rate message.
    QTest::newRow("discount kind of any length")
        << "" << "99" << "ABCDEFGHIJ" << "A2"
        << QStringList{"99", "일반", "ABCDEFGHIJ", "", "100", "일반", "02", "비회원영업", "01",
                       "일반", "190000"}
        << server::FeeMessages::unknownRate;
    // The unknown member is reported in the memo, not in a box, and the fee still applies the
    // rate: 190000 less 20% is 152000.
    QTest::newRow("refusal still fills the codes")
        << "0000099999" << "" << "20" << "A2"
        << QStringList{"99", "일반", "20", "20%할인", "100", "일반", "02", "비회원영업", "01",
                       "일반", "152000"}
        << server::FeeMessages::unknownMember;
    // A1 in place of A2 changes only the fee, to 110000 instead of 190000.
    QTest::newRow("the chosen round kind is sent")
        << "" << "" << "" << "A1"
        << QStringList{"99", "일반", "00", "정상", "100", "일반", "02", "비회원영업", "01", "일반",
                       "110000"}
        << "";
}

void TestTfrmHXS010::callShowsEveryOutput()
{
    QFETCH(QString, member);
    QFETCH(QString, charge);
    QFETCH(QString, rate);
    QFETCH(QString, round);
    QFETCH(QStringList, outputs);
    QFETCH(QString, message);
    fill(kWednesday, member, charge, rate, QStringLiteral("0900"));
    // QVERIFY checks that each round code exists in the combo's value list.
    QVERIFY(m_form->cboRoundGubun->setValue(round));
    call();
    // Results go to labels and the memo, so a successful call raises no message box even when it
    // returns a message.
    QCOMPARE(MessageSeam::shown().size(), 0);
    const QStringList shown{label("wlbChargeGubun"), label("wlbChargeGubunName"),
                            label("wlbRateGubun"), label("wlbRateGubunName"),
                            label("wlbGuestType"), label("wlbGuestTypeName"),
                            label("wlbBusinessGubun"), label("wlbBusinessGubunName"),
                            label("wlbDetailGubun"), label("wlbDetailGubunName"),
                            label("wlbGreenFee")};
    QCOMPARE(shown, outputs);
    QCOMPARE(m_form->memMsg->toPlainText(), message);
}

void TestTfrmHXS010::callShowsBreakdown_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("greenFee");
    QTest::addColumn<QStringList>("parts");   // net, VAT, excise, education, rural, fund
    // Guest: 150800 + 17000 + 12000 + 3600 + 3600 + 3000 = 190000.
    QTest::newRow("guest") << "" << "" << "190000"
                           << QStringList{"150800", "17000", "12000", "3600", "3600", "3000"};
    // Member, with no fund part: 17164 + 3636 + 12000 + 3600 + 3600 = 40000.
    QTest::newRow("member, no fund") << "0000000100" << "" << "40000"
                                     << QStringList{"17164", "3636", "12000", "3600", "3600", "0"};
    // The levies per entrant stay whole under any discount: the net amount goes below zero.
    QTest::newRow("free guest round") << "" << "99" << "0"
                                      << QStringList{"-22200", "0", "12000", "3600", "3600",
                                                     "3000"};
    // With rate 99, both fees are 0. The member pays no fund, so the net is -(12000 + 3600 + 3600)
    // = -19200, against -22200 for the guest, who also pays the 3000 fund.
    QTest::newRow("free member round") << "0000000100" << "99" << "0"
                                       << QStringList{"-19200", "0", "12000", "3600", "3600",
                                                      "0"};
}

void TestTfrmHXS010::callShowsBreakdown()
{
    QFETCH(QString, member);
    QFETCH(QString, rate);
    QFETCH(QString, greenFee);
    QFETCH(QStringList, parts);
    fill(kWednesday, member, QString(), rate, QStringLiteral("0900"));
    call();
    QCOMPARE(MessageSeam::shown().size(), 0);
    QCOMPARE(label("wlbGreenFee"), greenFee);
    QCOMPARE(breakdown(), parts);
    // The parts add up to the fee, the net amount read back with its sign.
    qint64 sum = 0;
    for (const QString &p : breakdown()) {
        bool ok = false;
        sum += p.toLongLong(&ok);
        QVERIFY2(ok, qPrintable(p));
    }
    QCOMPARE(sum, greenFee.toLongLong());
}

void TestTfrmHXS010::secondCallReplacesFirst()
{
    // First call: an unknown member, which sets both the memo and the fee.
    fill(kWednesday, QStringLiteral("0000099999"), QString(), QString(), QStringLiteral("0900"));
    call();
    QCOMPARE(m_form->memMsg->toPlainText(), server::FeeMessages::unknownMember);
    QCOMPARE(label("wlbGreenFee"), QStringLiteral("190000"));

    // Saturday, fee kind 00 and no member. The memo now holds only the new message, and the charge
    // code shown is 99, not the 00 that was typed.
    fill(kSaturday, QString(), QStringLiteral("00"), QString(), QStringLiteral("0900"));
    call();
    QCOMPARE(m_form->memMsg->toPlainText(), server::FeeMessages::memberOnlyCharge);
    QCOMPARE(label("wlbGreenFee"), QStringLiteral("240000"));
    QCOMPARE(label("wlbChargeGubun"), QStringLiteral("99"));

    // A call without a message leaves the memo without one.
    fill(kSaturday, QString(), QString(), QString(), QStringLiteral("0630"));
    call();
    QCOMPARE(m_form->memMsg->toPlainText(), QString());
    // At 0630 on Saturday, the code and fee change again, to 88 and 170000.
    QCOMPARE(label("wlbChargeGubun"), QStringLiteral("88"));
    QCOMPARE(label("wlbGreenFee"), QStringLiteral("170000"));
    QCOMPARE(MessageSeam::shown().size(), 0);
}

void TestTfrmHXS010::databaseError()
{
    fill(kWednesday, QString(), QString(), QString(), QStringLiteral("0900"));
    call();
    QCOMPARE(label("wlbGreenFee"), QStringLiteral("190000"));
    // Renaming the table makes the next call fail inside the database. It is renamed back before
    // any check, so a failing QCOMPARE cannot leave the schema broken for later tests.
    dbsDB().exec(QStringLiteral("ALTER TABLE HK010MS RENAME TO HK010MS_AWAY"));
    call();
    dbsDB().exec(QStringLiteral("ALTER TABLE HK010MS_AWAY RENAME TO HK010MS"));
    // One error box, whose text names the missing table in any case.
    QCOMPARE(MessageSeam::shown().size(), 1);
    QCOMPARE(MessageSeam::shown().first().kind, QStringLiteral("error"));
    QVERIFY(MessageSeam::lastMessage().contains(QStringLiteral("hk010ms"), Qt::CaseInsensitive));
    // The labels show what the outputs hold: nothing, the call failed before its answer.
    QCOMPARE(label("wlbGreenFee"), QString());
    QCOMPARE(label("wlbChargeGubun"), QString());
    QCOMPARE(breakdown(), QStringList(6, QString()));
    // And the screen works again.
    call();
    QCOMPARE(label("wlbGreenFee"), QStringLiteral("190000"));
    QCOMPARE(label("wlbNetAmt"), QStringLiteral("150800"));
}

QTEST_MAIN(TestTfrmHXS010)
#include "tst_tfrmhxs010.moc"
