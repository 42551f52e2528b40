/*
 * Drives the package coupon form against a test database seeded once with two packages and their
 * reservations. It checks the list the form shows for a reservation and how a phone number typed
 * on the first row spreads to rows made current. It also checks what a confirmed save writes to
 * CA022MS and queues in SM010MS. Each test opens a fresh form through open(), edits the grid
 * through its model as a user would, and queues the answer to the save's question before clicking.
 * init() clears stored phones, coupon numbers and the message queue so no test sees another's
 * saves, and cleanup() deletes the form.
 */
#include "core/Globals.h"
#include "framework/grid/RealGrid.h"
#include "frontdesk/TfrmHAH011.h"
#include "shell/MessageBoxes.h"
#include "shell/TfrmZZD000.h"
#include "support/TestDb.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <memory>

// The package coupon screen: the package-wide list with its outlet and meal rules, the phone
// number of the first row carried to the rows visited, the save that gives each coupon its
// number, stores the phone and queues one message per coupon (once), and the refusal of a
// missing or malformed phone number with nothing written.

namespace {

// Check-in date of package P1; against it the 2R rows split into one on the check-in date (R4) and
// one after it (R5).
const QString kCheckIn = QStringLiteral("20261214");
// The phone in its hyphenated form; saves store this form even when the digits are typed without
// hyphens, as saveIssuesAndQueuesOncePerCoupon shows.
const QString kPhone = QStringLiteral("010-1234-5678");

// One CA022MS row of the seed; each is inserted with business place 2001, the place whose rows the
// list shows, while the extra 2002 row of R1 is left out of it.
struct Seed
{
    const char *rsvNo;
    const char *pkg;
    // The round, 1R or 2R, which with the charge and the date picks the outlet checked in
    // outletAndMeal.
    const char *remarks;
    // Charge code, shown as it is in CHARGE_NAME and used by the 1R rule (42 and 43 against any
    // other code).
    const char *charge;
    // Date and time order the list, with the reservation number last.
    const char *date;
    const char *time;
    const char *name;
};

// Package P1 (check-in 14 Dec): five reservations. P2 is another package on the same days.
const Seed kSeeds[] = {
    {"R1", "P1", "1R", "42", "20261214", "0700", "김일"},
    {"R2", "P1", "1R", "43", "20261215", "0710", "김이"},
    {"R3", "P1", "1R", "11", "20261214", "0720", "김삼"},
    {"R4", "P1", "2R", "11", "20261214", "1300", "김사"},
    {"R5", "P1", "2R", "42", "20261215", "1310", "김오"},
    {"R9", "P2", "1R", "42", "20261214", "0700", "박구"},
};

// The list order: date, time, reservation.
const QStringList kPackageOrder{"R1", "R3", "R4", "R2", "R5"};

} // namespace

// QtTest runs the slots in declaration order, each between init() and cleanup(), and pairs every
// slot with its _data function; the helpers below act on the one open form in m_form.
class TestTfrmHAH011 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void controls();
    void packageWideList_data();
    void packageWideList();
    void outletAndMeal_data();
    void outletAndMeal();
    void phoneCopiedToVisitedRows();
    void shortFirstPhoneNotCopied();
    void saveIssuesAndQueuesOncePerCoupon();
    void savingAgainQueuesNothing();
    void changedPhone_data();
    void changedPhone();
    void refusedPhone_data();
    void refusedPhone();
    void nothingChanged();
    void answeredNo();

private:
    void open(const QString &rsvNo);
    TRealGrid *grid() const;
    int rowOf(const QString &rsvNo) const;
    void type(int row, const QString &phone);
    void visit(int row);
    void saveYes();
    void typeAndVisitAll(const QString &phone);
    int count(const QString &sql);
    QString value(const QString &sql, const QString &rsvNo = {});

    // Kept for the whole run and released before m_check closes.
    std::unique_ptr<TfrmZZD000> m_dm;
    // Connection the tests seed and read through; the module in m_dm is made on its target.
    db::Database m_check{QStringLiteral("hah011_check")};
    // Owned here: deleted by open() before a new form is made and by cleanup().
    TfrmHAH011 *m_form = nullptr;
};

void TestTfrmHAH011::initTestCase()
{
    // Messages go through the seam for the whole run, so tests can queue answers and read back
    // what was shown; stopped in cleanupTestCase.
    MessageSeam::script();
    // Employee and address globals, set before any form is made.
    EmpNo = QStringLiteral("E0001");
    LocalIp = QStringLiteral("10.0.0.7");
    QString error;
    // Stops the run if the schema cannot be made, with the reason as the message.
    QVERIFY2(TestDb::openWithSchema(m_check, &error), qPrintable(error));
    // P1 checks in on kCheckIn, the date outletAndMeal compares the 2R rows against.
    m_check.exec(QStringLiteral("INSERT INTO CA010MS (PKG_RSV_NO, GUEST_NAME, CHECKIN_DATE, "
                                "CHECKOUT_DATE) VALUES ('P1', '김일', :D, '20261216')"),
                 {{QStringLiteral("D"), kCheckIn}});
    // P2 stands apart, so its reservation R9 lists alone.
    m_check.exec(QStringLiteral("INSERT INTO CA010MS (PKG_RSV_NO, GUEST_NAME, CHECKIN_DATE, "
                                "CHECKOUT_DATE) VALUES ('P2', '박구', '20261213', '20261215')"));
    // Every seed row goes to business place 2001 with its own package, round, charge, date and
    // time.
    for (const Seed &s : kSeeds) {
        m_check.exec(
            QStringLiteral("INSERT INTO CA022MS (RSV_NO, UPJANG_CODE, PKG_RSV_NO, REMARKS, "
                           "CHARGE_GUBUN, COME_DATE, COME_TIME, GUEST_NAME) VALUES (:RSV, "
                           "'2001', :PKG, :REMARKS, :CHARGE, :DATE, :TIME, :NAME)"),
            {{QStringLiteral("RSV"), QString::fromUtf8(s.rsvNo)},
             {QStringLiteral("PKG"), QString::fromUtf8(s.pkg)},
             {QStringLiteral("REMARKS"), QString::fromUtf8(s.remarks)},
             {QStringLiteral("CHARGE"), QString::fromUtf8(s.charge)},
             {QStringLiteral("DATE"), QString::fromUtf8(s.date)},
             {QStringLiteral("TIME"), QString::fromUtf8(s.time)},
             {QStringLiteral("NAME"), QString::fromUtf8(s.name)}});
    }
    // A row of another business place of the same reservation is no coupon row.
    m_check.exec(QStringLiteral("INSERT INTO CA022MS (RSV_NO, UPJANG_CODE, PKG_RSV_NO, REMARKS) "
                                "VALUES ('R1', '2002', 'P1', '1R')"));
    // Made on the target of the check connection and verified usable before any test runs.
    m_dm = std::make_unique<TfrmZZD000>(TestDb::targetOf(m_check));
    QVERIFY(m_dm->ok());
}

void TestTfrmHAH011::cleanupTestCase()
{
    // Released before the check connection closes; the message seam is stopped last.
    m_dm.reset();
    m_check.close();
    MessageSeam::stop();
}

void TestTfrmHAH011::init()
{
    // Recorded messages are cleared so lastMessage and shown() concern this test only.
    MessageSeam::clear();
    // Undoes earlier saves: the seed rows keep their data but lose any stored phone and coupon
    // number.
    m_check.exec(QStringLiteral("UPDATE CA022MS SET TEL_NO = NULL, COUPON_NO = NULL"));
    // Empties the message queue, so counts start from zero (refusedPhone adds its own row first).
    m_check.exec(QStringLiteral("DELETE FROM SM010MS"));
}

void TestTfrmHAH011::cleanup()
{
    // Deleting a null pointer does nothing, so tests that never opened a form need no special
    // case.
    delete m_form;
    m_form = nullptr;
}

void TestTfrmHAH011::open(const QString &rsvNo)
{
    // A second open() in one test replaces the first form.
    delete m_form;
    m_form = new TfrmHAH011;
    // Reservation and Gubun are set before show(); controls expects the list to be read once the
    // form is shown.
    m_form->RsvNo = rsvNo;
    m_form->Gubun = QStringLiteral("G");
    m_form->show();
    // Waits until the window is exposed; a failure marks the calling test failed.
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
}

TRealGrid *TestTfrmHAH011::grid() const
{
    // Looked up by object name; null if the form has no such grid.
    return m_form->findChild<TRealGrid *>(QStringLiteral("rgrGrid"));
}

int TestTfrmHAH011::rowOf(const QString &rsvNo) const
{
    // Linear search on the RSV_NO cell; -1 when the reservation is not listed.
    for (int r = 0; r < grid()->rowCount(); ++r) {
        if (grid()->cell(r, QStringLiteral("RSV_NO")) == rsvNo)
            return r;
    }
    return -1;
}

// As typed: the model's user edit of the phone cell, the row current.
void TestTfrmHAH011::type(int row, const QString &phone)
{
    const int col = grid()->columnIndex(QStringLiteral("TEL_NO"));
    // The row is made current first, so the edit lands on the current row as a user's typing
    // would.
    grid()->setCurrentCell(row, col);
    // The value goes through the model's setData, the path a user edit takes.
    grid()->gridModel()->setData(grid()->gridModel()->index(row, col), phone);
}

void TestTfrmHAH011::visit(int row)
{
    // Only the current cell moves; phoneCopiedToVisitedRows shows that this alone carries row 0's
    // phone to a blank row.
    grid()->setCurrentCell(row, grid()->columnIndex(QStringLiteral("TEL_NO")));
}

void TestTfrmHAH011::saveYes()
{
    // The save asks for confirmation, so a yes is queued before the click.
    MessageSeam::queueAnswer(true);
    m_form->findChild<QPushButton *>(QStringLiteral("bbtSave"))->click();
}

void TestTfrmHAH011::typeAndVisitAll(const QString &phone)
{
    // Row 0 takes the phone and each later row is then made current, so every listed row ends up
    // with it.
    type(0, phone);
    for (int r = 1; r < grid()->rowCount(); ++r)
        visit(r);
}

int TestTfrmHAH011::count(const QString &sql)
{
    // A result that is not a number gives 0 through toInt().
    return m_check.scalar(sql).toInt();
}

QString TestTfrmHAH011::value(const QString &sql, const QString &rsvNo)
{
    // Without a reservation the SQL runs unbound and must not use :RSV; with one, :RSV is bound to
    // it.
    if (rsvNo.isEmpty())
        return m_check.scalar(sql);
    return m_check.scalar(sql, {{QStringLiteral("RSV"), rsvNo}});
}

// ---------------------------------------------------------------------------------------------

void TestTfrmHAH011::controls()
{
    open(QStringLiteral("R1"));
    QCOMPARE(m_form->programId(), QStringLiteral("HAH011"));
    QVERIFY(grid());
    // Eleven columns in this order; the loop checks the title, visibility and read-only flag of
    // each by index.
    const QStringList titles{"업장코드", "구분", "골프예약번호", "요금구분", "내장일자", "내장시간",
                             "고객명", "쿠폰발송 핸드폰번호", "쿠폰번호", "Remarks",
                             "저장핸드폰번호"};
    // Two columns exist but are hidden.
    const QStringList hidden{"요금구분", "Remarks"};
    for (int c = 0; c < titles.size(); ++c) {
        QCOMPARE(grid()->columnTitle(c), titles.at(c));
        QCOMPARE(grid()->isColumnVisible(c), !hidden.contains(titles.at(c)));
        // Only the phone number is typed.
        QVERIFY2(grid()->column(c).readOnly
                     == (titles.at(c) != QStringLiteral("쿠폰발송 핸드폰번호")),
                 qPrintable(titles.at(c)));
    }
    // Rows come only from the search: no insert, and the add and delete buttons are not shown.
    QVERIFY(!grid()->isInsertAllowed());
    QVERIFY(!m_form->findChild<QPushButton *>(QStringLiteral("bbtAdd"))->isVisibleTo(m_form));
    QVERIFY(!m_form->findChild<QPushButton *>(QStringLiteral("bbtDelete"))->isVisibleTo(m_form));
    // The header label shows the reservation the form was opened with.
    QCOMPARE(m_form->findChild<QLabel *>(QStringLiteral("wlbRsvNo"))->text(), QStringLiteral("R1"));
    // Shown, it has searched and is ready for the phone number.
    QVERIFY(grid()->isEnabled());
    QVERIFY(m_form->findChild<QPushButton *>(QStringLiteral("bbtSave"))->isEnabled());
}

void TestTfrmHAH011::packageWideList_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QStringList>("listed");
    // Any P1 reservation lists the whole package in kPackageOrder; R9 lists only itself and R0
    // lists nothing.
    QTest::newRow("first reservation") << "R1" << kPackageOrder;
    QTest::newRow("a middle one") << "R3" << kPackageOrder;
    QTest::newRow("a second round") << "R5" << kPackageOrder;
    QTest::newRow("another package") << "R9" << QStringList{"R9"};
    QTest::newRow("unknown reservation") << "R0" << QStringList{};
}

void TestTfrmHAH011::packageWideList()
{
    QFETCH(QString, given);
    QFETCH(QStringList, listed);
    open(given);
    QStringList shown;
    // Five rows for P1 also show that R1's 2002 row is left out.
    for (int r = 0; r < grid()->rowCount(); ++r)
        shown << grid()->cell(r, QStringLiteral("RSV_NO"));
    QCOMPARE(shown, listed);
    for (int r = 0; r < grid()->rowCount(); ++r) {
        // The phone column starts blank; nothing is stored yet.
        QCOMPARE(grid()->cell(r, QStringLiteral("TEL_NO")), QString());
        QCOMPARE(grid()->cell(r, QStringLiteral("SAVED_TEL_NO")), QString());
        QCOMPARE(grid()->cell(r, QStringLiteral("COUPON_NO")), QString());
    }
    // An empty result leaves a notice in the status line.
    if (listed.isEmpty())
        QCOMPARE(m_form->statusMessage(), QStringLiteral("조회할 내용이 없습니다."));
}

void TestTfrmHAH011::outletAndMeal_data()
{
    QTest::addColumn<QString>("rsvNo");
    QTest::addColumn<QString>("upjang");
    QTest::addColumn<QString>("gubun");
    QTest::addColumn<QString>("charge");
    // Rules traced by these rows: 1R with charge 42 or 43 goes to 2002 as 소담한식당(석식), and 1R with
    // any other charge to 2002 as 골프라운지(조식); 2R on 20261214, the check-in day, goes to 3016, and
    // 2R on a later day to 2002 as 골프라운지(조식).
    QTest::newRow("1R charge 42") << "R1" << "2002" << "소담한식당(석식)" << "42";
    QTest::newRow("1R charge 43, next day") << "R2" << "2002" << "소담한식당(석식)" << "43";
    QTest::newRow("1R other charge") << "R3" << "2002" << "골프라운지(조식)" << "11";
    QTest::newRow("2R on the check-in date") << "R4" << "3016" << "소담한식당(석식)" << "11";
    QTest::newRow("2R after the check-in date") << "R5" << "2002" << "골프라운지(조식)" << "42";
}

void TestTfrmHAH011::outletAndMeal()
{
    QFETCH(QString, rsvNo);
    QFETCH(QString, upjang);
    QFETCH(QString, gubun);
    QFETCH(QString, charge);
    // Opened on R2, a middle reservation; every row is found by its number in the package-wide
    // list.
    open(QStringLiteral("R2"));
    const int row = rowOf(rsvNo);
    QVERIFY(row >= 0);
    QCOMPARE(grid()->cell(row, QStringLiteral("UPJANG_CODE")), upjang);
    QCOMPARE(grid()->cell(row, QStringLiteral("GUBUN")), gubun);
    QCOMPARE(grid()->cell(row, QStringLiteral("CHARGE_NAME")), charge);
}

void TestTfrmHAH011::phoneCopiedToVisitedRows()
{
    open(QStringLiteral("R1"));
    // The list rows are R1, R3, R4, R2 and R5; row 0 is typed, and rows 1 and 3 are only made
    // current.
    type(0, kPhone);
    visit(1);
    visit(3);
    QCOMPARE(grid()->cell(0, QStringLiteral("TEL_NO")), kPhone);
    QCOMPARE(grid()->cell(1, QStringLiteral("TEL_NO")), kPhone);
    // Rows 2 and 4 were never current and stay blank.
    QCOMPARE(grid()->cell(2, QStringLiteral("TEL_NO")), QString());
    QCOMPARE(grid()->cell(3, QStringLiteral("TEL_NO")), kPhone);
    QCOMPARE(grid()->cell(4, QStringLiteral("TEL_NO")), QString());
    // The rows visited are changes of the save, the others are not.
    QSet<int> ids;
    for (const TChangeEntry &e : m_form->changeList().entries)
        ids << e.rowId;
    QCOMPARE(ids, (QSet<int>{1, 2, 4}));
}

void TestTfrmHAH011::shortFirstPhoneNotCopied()
{
    open(QStringLiteral("R1"));
    // A one-character first phone is not carried to the next row made current.
    type(0, QStringLiteral("0"));
    visit(1);
    QCOMPARE(grid()->cell(1, QStringLiteral("TEL_NO")), QString());
}

void TestTfrmHAH011::saveIssuesAndQueuesOncePerCoupon()
{
    // Opened on R4, the list is still the whole package; rows 0 to 2 are R1, R3 and R4.
    open(QStringLiteral("R4"));
    // Digits without hyphens; the stored phone must be kPhone, the hyphenated form.
    type(0, QStringLiteral("01012345678"));
    visit(1);
    visit(2);
    saveYes();
    QCOMPARE(MessageSeam::lastMessage(), QStringLiteral("쿠폰발송이 완료되었습니다."));

    // Three coupons, each with its own number, the phone stored in its written form.
    QStringList coupons;
    for (const QString &rsv : {QStringLiteral("R1"), QStringLiteral("R3"), QStringLiteral("R4")}) {
        const QString coupon = value(QStringLiteral("SELECT COUPON_NO FROM CA022MS WHERE "
                                                    "RSV_NO = :RSV AND UPJANG_CODE = '2001'"),
                                     rsv);
        // The number is C followed by fourteen digits, checked as eight plus six.
        QVERIFY2(QRegularExpression(QStringLiteral("^C[0-9]{8}[0-9]{6}$")).match(coupon).hasMatch(),
                 qPrintable(coupon));
        coupons << coupon;
        QCOMPARE(value(QStringLiteral("SELECT TEL_NO FROM CA022MS WHERE RSV_NO = :RSV AND "
                                      "UPJANG_CODE = '2001'"),
                       rsv),
                 kPhone);
    }
    // Three distinct numbers: no two coupons share one.
    QCOMPARE(QSet<QString>(coupons.begin(), coupons.end()).size(), 3);
    // Rows 3 and 4 were never visited and get no coupon.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CA022MS WHERE COUPON_NO IS NOT NULL")), 3);
    // One waiting message per coupon, keyed by its number.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SM010MS")), 3);
    for (const QString &coupon : coupons) {
        db::Query q(m_check);
        q.setSql(QStringLiteral("SELECT MSG_KIND, PHONE_NO, STATUS, TRY_CNT, MSG_TEXT FROM SM010MS "
                                "WHERE REF_KEY = :REF"));
        q.bind(QStringLiteral("REF"), coupon);
        q.open();
        // Each coupon has exactly one queue row: kind COUPON, the stored phone, status W, zero
        // tries and a text naming the coupon.
        QVERIFY(q.next());
        QCOMPARE(q.value(0), QStringLiteral("COUPON"));
        QCOMPARE(q.value(1), kPhone);
        QCOMPARE(q.value(2), QStringLiteral("W"));
        QCOMPARE(q.value(3), QStringLiteral("0"));
        QVERIFY(q.value(4).contains(coupon));
        QVERIFY(!q.next());
    }
    // The list is read again: numbers and stored phones shown, the phone column blank.
    QCOMPARE(grid()->rowCount(), 5);
    for (int r = 0; r < 3; ++r) {
        QVERIFY(coupons.contains(grid()->cell(r, QStringLiteral("COUPON_NO"))));
        QCOMPARE(grid()->cell(r, QStringLiteral("SAVED_TEL_NO")), kPhone);
        QCOMPARE(grid()->cell(r, QStringLiteral("TEL_NO")), QString());
    }
    QCOMPARE(grid()->cell(3, QStringLiteral("COUPON_NO")), QString());
    QVERIFY(m_form->changeList().isEmpty());
}

void TestTfrmHAH011::savingAgainQueuesNothing()
{
    // First save: all five rows get coupons, and five messages are queued.
    open(QStringLiteral("R1"));
    typeAndVisitAll(kPhone);
    saveYes();
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SM010MS")), 5);
    const QString before = value(QStringLiteral("SELECT COUPON_NO FROM CA022MS WHERE RSV_NO = "
                                                "'R2' AND UPJANG_CODE = '2001'"));

    // The same number again, written differently: the coupons and the queue stay as they are.
    MessageSeam::clear();
    // The same digits without hyphens count as the stored number, so no coupon or message changes.
    typeAndVisitAll(QStringLiteral("01012345678"));
    saveYes();
    QCOMPARE(MessageSeam::lastMessage(), QStringLiteral("쿠폰발송이 완료되었습니다."));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SM010MS")), 5);
    QCOMPARE(value(QStringLiteral("SELECT COUPON_NO FROM CA022MS WHERE RSV_NO = 'R2' AND "
                                  "UPJANG_CODE = '2001'")),
             before);
    // Still five distinct coupons across P1; none was replaced.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT COUPON_NO) FROM CA022MS WHERE "
                                  "UPJANG_CODE = '2001' AND PKG_RSV_NO = 'P1'")),
             5);

    // Sent meanwhile, saved once more: still nothing new.
    m_check.exec(QStringLiteral("UPDATE SM010MS SET STATUS = 'S'"));
    // A sent status alone brings no resend while the phone is unchanged.
    typeAndVisitAll(kPhone);
    saveYes();
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SM010MS")), 5);
}

void TestTfrmHAH011::changedPhone_data()
{
    QTest::addColumn<QString>("firstState");   // of the first message when the number changes
    QTest::addColumn<int>("messages");
    QTest::addColumn<QString>("oldMessagePhone");
    // Not taken by the sender yet: redirected, the old number gets nothing.
    QTest::newRow("waiting") << "W" << 1 << "010-9876-5432";
    // Sent already: one more message to the new number.
    QTest::newRow("sent") << "S" << 2 << "010-1234-5678";
    // Given up: tried again, to the new number.
    QTest::newRow("given up") << "F" << 2 << "010-1234-5678";
}

void TestTfrmHAH011::changedPhone()
{
    QFETCH(QString, firstState);
    QFETCH(int, messages);
    QFETCH(QString, oldMessagePhone);
    open(QStringLiteral("R1"));
    // Rows 0 and 1 (R1 and R3) get coupons and one waiting message each.
    type(0, kPhone);
    visit(1);
    saveYes();
    const QString coupon = value(QStringLiteral("SELECT COUPON_NO FROM CA022MS WHERE RSV_NO = "
                                                "'R1' AND UPJANG_CODE = '2001'"));
    // Only R1's message is put into the state of this data row.
    m_check.exec(QStringLiteral("UPDATE SM010MS SET STATUS = :S WHERE REF_KEY = :REF"),
                 {{QStringLiteral("S"), firstState}, {QStringLiteral("REF"), coupon}});

    // Only row 0 is edited this time, with no visit, so R1 is the only change.
    type(0, QStringLiteral("010-9876-5432"));
    saveYes();
    QCOMPARE(MessageSeam::lastMessage(), QStringLiteral("쿠폰발송이 완료되었습니다."));
    // The coupon number stays; only its phone changes.
    QCOMPARE(value(QStringLiteral("SELECT COUPON_NO FROM CA022MS WHERE RSV_NO = 'R1' AND "
                                  "UPJANG_CODE = '2001'")),
             coupon);
    QCOMPARE(value(QStringLiteral("SELECT TEL_NO FROM CA022MS WHERE RSV_NO = 'R1' AND "
                                  "UPJANG_CODE = '2001'")),
             QStringLiteral("010-9876-5432"));
    // A second message, if any, is keyed by the coupon number with #2 appended.
    const QHash<QString, QString> ref{{QStringLiteral("REF"), coupon},
                                      {QStringLiteral("REF2"), coupon + QStringLiteral("#2")}};
    QCOMPARE(m_check.scalar(QStringLiteral("SELECT COUNT(*) FROM SM010MS WHERE REF_KEY IN "
                                           "(:REF, :REF2)"),
                            ref)
                 .toInt(),
             messages);
    // For W the existing message now holds the new phone; for S and F it keeps the old one.
    QCOMPARE(m_check.scalar(QStringLiteral("SELECT PHONE_NO FROM SM010MS WHERE REF_KEY = :REF"),
                            {{QStringLiteral("REF"), coupon}}),
             oldMessagePhone);
    // Resend case: the #2 message goes to the new number and is waiting.
    if (messages == 2) {
        QCOMPARE(m_check.scalar(QStringLiteral("SELECT PHONE_NO FROM SM010MS WHERE REF_KEY = :REF"),
                                {{QStringLiteral("REF"), coupon + QStringLiteral("#2")}}),
                 QStringLiteral("010-9876-5432"));
        QCOMPARE(m_check.scalar(QStringLiteral("SELECT STATUS FROM SM010MS WHERE REF_KEY = :REF"),
                                {{QStringLiteral("REF"), coupon + QStringLiteral("#2")}}),
                 QStringLiteral("W"));
    }
    // The other coupon (R3) kept its one message.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SM010MS")), messages + 1);
}

void TestTfrmHAH011::refusedPhone_data()
{
    QTest::addColumn<QString>("firstPhone");   // typed on R1 (first row), not carried on
    QTest::addColumn<QString>("r4Phone");      // typed on R4 (third row)
    QTest::addColumn<QString>("named");        // reservation the message names
    QTest::addColumn<QString>("says");
    // Every case fails before anything is written, and the error names the reservation of the bad
    // row.
    const QString missing = QStringLiteral("쿠폰을 보낼 핸드폰번호를 입력하십시오.");
    const QString malformed = QStringLiteral("핸드폰번호가 올바르지 않습니다.");
    // In refusedPhone, x is typed and then cleared, leaving an edited but empty cell.
    QTest::newRow("emptied") << "x" << "" << "R1" << missing;
    QTest::newRow("blanks") << "   " << "" << "R1" << missing;
    QTest::newRow("landline") << "02-123-4567" << "" << "R1" << malformed;
    QTest::newRow("unknown mobile prefix") << "012-1234-5678" << "" << "R1" << malformed;
    QTest::newRow("too short") << "010-123-456" << "" << "R1" << malformed;
    QTest::newRow("too long") << "010-12345-6789" << "" << "R1" << malformed;
    QTest::newRow("letters") << "010-abcd-5678" << "" << "R1" << malformed;
    QTest::newRow("spaces") << "010 1234 5678" << "" << "R1" << malformed;
    // Longer than twenty characters, so the cell keeps only its first twenty.
    QTest::newRow("sql text") << "010'); DELETE FROM SM010MS; --" << "" << "R1" << malformed;
    // One good row and one bad one: the good one is not written either.
    QTest::newRow("second row bad") << kPhone << "010-1234" << "R4" << malformed;
}

void TestTfrmHAH011::refusedPhone()
{
    QFETCH(QString, firstPhone);
    QFETCH(QString, r4Phone);
    QFETCH(QString, named);
    QFETCH(QString, says);
    // An earlier coupon of the other package stays queued.
    m_check.exec(QStringLiteral("INSERT INTO SM010MS (MSG_NO, MSG_KIND, REF_KEY, PHONE_NO, "
                                "STATUS, TRY_CNT) VALUES (1, 'COUPON', 'C20261201000001', "
                                "'010-1111-2222', 'S', 0)"));
    open(QStringLiteral("R1"));
    type(0, firstPhone);
    // Typing x and then an empty string makes row 0 a change with nothing in it.
    if (firstPhone == QLatin1String("x"))
        type(0, QString());
    // Row 2 is R4; only the last case types there.
    if (!r4Phone.isEmpty())
        type(2, r4Phone);
    visit(1);
    saveYes();

    // Passes if any error shown has both the expected text and 예약번호 followed by the named
    // reservation; the success text must never appear.
    bool told = false;
    for (const MessageSeam::Shown &s : MessageSeam::shown()) {
        if (s.kind == QLatin1String("error") && s.message.contains(says)
            && s.message.contains(QStringLiteral("예약번호 ") + named))
            told = true;
        QVERIFY(s.message != QStringLiteral("쿠폰발송이 완료되었습니다."));
    }
    QVERIFY2(told, qPrintable(MessageSeam::lastMessage()));
    // Only the pre-inserted row for the other coupon remains, and no CA022MS row got a phone or a
    // coupon.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SM010MS")), 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CA022MS WHERE TEL_NO IS NOT NULL "
                                  "OR COUPON_NO IS NOT NULL")),
             0);
    // The typed numbers stay on the screen to be corrected.
    QCOMPARE(grid()->cell(0, QStringLiteral("TEL_NO")),
             firstPhone == QLatin1String("x") ? QString() : firstPhone.left(20));
}

void TestTfrmHAH011::nothingChanged()
{
    open(QStringLiteral("R1"));
    // No answer is queued: with no edits the save ends with its notice and queues nothing.
    m_form->findChild<QPushButton *>(QStringLiteral("bbtSave"))->click();
    QCOMPARE(MessageSeam::lastMessage(), QStringLiteral("변경된 데이타가 존재하지 않습니다."));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SM010MS")), 0);
}

void TestTfrmHAH011::answeredNo()
{
    open(QStringLiteral("R1"));
    typeAndVisitAll(kPhone);
    // A no to the confirmation: the question is the last message shown, and nothing is written.
    MessageSeam::queueAnswer(false);
    m_form->findChild<QPushButton *>(QStringLiteral("bbtSave"))->click();
    QCOMPARE(MessageSeam::lastMessage(), QStringLiteral("저장 하시겠습니까?"));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SM010MS")), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CA022MS WHERE COUPON_NO IS NOT NULL")), 0);
    // The typed numbers wait for the next save.
    QCOMPARE(grid()->cell(4, QStringLiteral("TEL_NO")), kPhone);
}

// QTEST_MAIN builds the application and runs the slots; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestTfrmHAH011)
#include "tst_tfrmhah011.moc"
