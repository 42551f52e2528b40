/*
 * Runs PR_HAH011_01 from two desks at once and checks the coupon rows and message queue it leaves
 * behind. initTestCase seeds one package reservation and two coupon rows, R1 and R2. init clears
 * only the columns the procedure fills and empties SM010MS. Each data row names the rows and
 * phones the two desks send, and whether the coupon was sent once before. The test repeats for
 * race::rounds() rounds, resetting state at the start of each. The desks run on their own
 * connections, while m_db sets up each round and reads the results afterwards.
 */
#include "core/Procedures.h"
#include "support/Desks.h"
#include "support/TestDb.h"

#include <QtTest>

// PR_HAH011_01 on two desks at once: the coupon row is taken under its lock, so a coupon gets
// one number however many desks send it, its text message is queued once (redirected, not
// doubled, when the desks typed other numbers), and the row keeps the number of the desk that
// saved last, the one its message goes to. Coupons of two rows sent at once get two numbers.

using race::Desk;

namespace {

using Params = QHash<QString, QString>;

// The same come date goes into the seeded rows and into every call's parameters, so the calls
// match the rows that were seeded.
const QString kComeDate = QStringLiteral("20261214");

// ACOUPON_NO is always sent empty, so any coupon number the checks find on a row was written by
// the procedure, not by this test.
Params coupon(const QString &rsvNo, const QString &phone, const QString &ip)
{
    return {{"AUPJANG_CODE", "2001"},    {"AGUBUN", "1"},          {"ARSV_NO", rsvNo},
            {"ACHARGE_NAME", "패키지"},  {"ACOME_DATE", kComeDate}, {"ACOME_TIME", "0700"},
            {"AGUEST_NAME", "김일"},     {"ATEL_NO", phone},        {"ACOUPON_NO", ""},
            {"AREMARKS", "1R"},          {"AU_EMP_NO", "E0001"},   {"AU_IP", ip},
            {"AEDITSTATUS", "1"}};
}

} // namespace

class TestCouponProcedures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_db.close(); }
    void init();

    void twoDesksSendCoupons_data();
    void twoDesksSendCoupons();

private:
    // Every result comes back as a string, which is why counts are compared with "1" or "2" rather
    // than numbers.
    QString value(const QString &sql, const Params &params = {})
    {
        return m_db.scalar(sql, params);
    }
    // The desks do not share this connection; each opens its own from TestDb::targetOf(m_db).
    db::Database m_db{QStringLiteral("couponprocs")};
};

void TestCouponProcedures::initTestCase()
{
    QString error;
    // QVERIFY2 returns on failure, so the seeding below never runs against a database without the
    // schema.
    QVERIFY2(TestDb::openWithSchema(m_db, &error), qPrintable(error));
    m_db.setCallContext({QStringLiteral("E0001"), QStringLiteral("10.0.0.7"),
                         QStringLiteral("HAH011")});
    // Package reservation P1, which both coupon rows point to through PKG_RSV_NO.
    m_db.exec(QStringLiteral("INSERT INTO CA010MS (PKG_RSV_NO, GUEST_NAME, CHECKIN_DATE, "
                             "CHECKOUT_DATE) VALUES ('P1', '김일', :D, '20261216')"),
              {{"D", kComeDate}});
    // Both rows use UPJANG_CODE 2001, the code every later SELECT filters on.
    for (const char *rsv : {"R1", "R2"})
        m_db.exec(QStringLiteral("INSERT INTO CA022MS (RSV_NO, UPJANG_CODE, PKG_RSV_NO, REMARKS, "
                                 "CHARGE_GUBUN, COME_DATE, COME_TIME, GUEST_NAME) VALUES (:R, "
                                 "'2001', 'P1', '1R', '42', :D, '0700', '김일')"),
                  {{"R", QLatin1String(rsv)}, {"D", kComeDate}});
}

void TestCouponProcedures::init()
{
    // Rows R1 and R2 stay; only the phone, number and saving IP are cleared. Qt runs this before
    // each data row, and the test also calls it at the start of each round.
    m_db.exec(QStringLiteral("UPDATE CA022MS SET TEL_NO = NULL, COUPON_NO = NULL, U_IP = NULL"));
    m_db.exec(QStringLiteral("DELETE FROM SM010MS"));
}

void TestCouponProcedures::twoDesksSendCoupons_data()
{
    QTest::addColumn<QString>("rsvA");
    QTest::addColumn<QString>("phoneA");
    QTest::addColumn<QString>("rsvB");
    QTest::addColumn<QString>("phoneB");
    QTest::addColumn<bool>("sentBefore");   // the coupon went to 010-9999-0000 already
    // Both desks send the same phone, once with dashes and once without, so the saved phone must
    // match either one after dashes are removed.
    QTest::newRow("one row, one phone") << "R1" << "010-1234-5678" << "R1" << "01012345678"
                                        << false;
    QTest::newRow("one row, two phones") << "R1" << "010-1111-2222" << "R1" << "011-333-4444"
                                         << false;
    QTest::newRow("sent before, one new phone")
        << "R1" << "010-1234-5678" << "R1" << "010-1234-5678" << true;
    QTest::newRow("sent before, two new phones")
        << "R1" << "010-1111-2222" << "R1" << "010-3333-4444" << true;
    // Only this row uses two different rows, so it is the only one that expects two coupon numbers
    // and two messages.
    QTest::newRow("two rows") << "R1" << "010-1111-2222" << "R2" << "010-3333-4444" << false;
}

void TestCouponProcedures::twoDesksSendCoupons()
{
    QFETCH(QString, rsvA);
    QFETCH(QString, phoneA);
    QFETCH(QString, rsvB);
    QFETCH(QString, phoneB);
    QFETCH(bool, sentBefore);
    const QStringList ips{QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.2")};
    const db::ConnectTarget target = TestDb::targetOf(m_db);
    // Repeating the race gives the two desks more chances to interleave in different orders.
    for (int round = 0; round < race::rounds(); ++round) {
        init();
        QString before;
        // The first send goes through m_db from a third IP, and every queued message is then
        // marked 'S'. The desks' calls therefore become second sends, and the number they must
        // keep is stored in before.
        if (sentBefore) {
            QCOMPARE(race::call(m_db, QStringLiteral("PR_HAH011_01"),
                                coupon(rsvA, QStringLiteral("010-9999-0000"), "10.0.0.7")),
                     QString());
            m_db.exec(QStringLiteral("UPDATE SM010MS SET STATUS = 'S'"));
            before = value("SELECT COUPON_NO FROM CA022MS WHERE RSV_NO = :R "
                           "AND UPJANG_CODE = '2001'",
                           {{"R", rsvA}});
        }
        // Both desks share ready and go, which race::runTogether uses to start their calls
        // together.
        QSemaphore ready, go;
        Desk a(target, 1, ready, go, [&](db::Database &db) {
            return race::call(db, QStringLiteral("PR_HAH011_01"), coupon(rsvA, phoneA, ips[0]));
        });
        Desk b(target, 2, ready, go, [&](db::Database &db) {
            return race::call(db, QStringLiteral("PR_HAH011_01"), coupon(rsvB, phoneB, ips[1]));
        });
        QVERIFY(race::runTogether(ready, go, {&a, &b}));
        // A failure and a refusal are checked separately; in every data row here, both desks must
        // succeed.
        QVERIFY2(a.failure.isEmpty(), qPrintable(a.failure));
        QVERIFY2(b.failure.isEmpty(), qPrintable(b.failure));
        QVERIFY2(a.refusal.isEmpty() && b.refusal.isEmpty(),
                 qPrintable(QStringLiteral("round %1: '%2' / '%3'")
                                .arg(round).arg(a.refusal, b.refusal)));

        // With a single row, rsvs holds one entry, so the checks and the final count are not
        // doubled.
        QStringList rsvs{rsvA};
        if (rsvB != rsvA)
            rsvs << rsvB;
        QStringList numbers;
        for (const QString &rsv : rsvs) {
            const Params key{{"R", rsv}};
            const QString number = value("SELECT COUPON_NO FROM CA022MS WHERE RSV_NO = :R "
                                         "AND UPJANG_CODE = '2001'",
                                         key);
            // For example, a valid number is 15 characters long and begins with 'C'.
            QVERIFY2(number.size() == 15 && number.startsWith(u'C'), qPrintable(number));
            if (sentBefore)
                QCOMPARE(number, before);
            numbers << number;
            // The row holds the phone of the desk that saved it last, written out.
            const QString savedBy = value("SELECT U_IP FROM CA022MS WHERE RSV_NO = :R "
                                          "AND UPJANG_CODE = '2001'",
                                          key);
            QVERIFY2(ips.contains(savedBy), qPrintable(savedBy));
            const QString typed = savedBy == ips[0] ? phoneA : phoneB;
            const QString phone = value("SELECT TEL_NO FROM CA022MS WHERE RSV_NO = :R "
                                        "AND UPJANG_CODE = '2001'",
                                        key);
            // Dashes are stripped on both sides, so "010-1234-5678" and "01012345678" count as the
            // same phone.
            QCOMPARE(QString(phone).remove(u'-'), QString(typed).remove(u'-'));
            // One message waits for it, to that phone: the first one, or the one after the
            // message already sent.
            const Params ref{{"C", number}, {"L", number + QStringLiteral("#%")}};
            // Two messages when sent before, the one marked 'S' plus the new one; otherwise
            // exactly one.
            QCOMPARE(value("SELECT COUNT(*) FROM SM010MS WHERE MSG_KIND = 'COUPON' "
                           "AND (REF_KEY = :C OR REF_KEY LIKE :L)",
                           ref),
                     sentBefore ? QStringLiteral("2") : QStringLiteral("1"));
            // Exactly one message is waiting, and its phone equals the phone the row holds, for
            // example "1:01012345678".
            QCOMPARE(value("SELECT COUNT(*) || ':' || MAX(PHONE_NO) FROM SM010MS "
                           "WHERE MSG_KIND = 'COUPON' AND STATUS = 'W' "
                           "AND (REF_KEY = :C OR REF_KEY LIKE :L)",
                           ref),
                     QStringLiteral("1:") + phone);
            // The waiting message's key is the bare number on a first send and number#2 after one
            // earlier send.
            QCOMPARE(value("SELECT REF_KEY FROM SM010MS WHERE STATUS = 'W' "
                           "AND (REF_KEY = :C OR REF_KEY LIKE :L)",
                           ref),
                     sentBefore ? number + QStringLiteral("#2") : number);
            QVERIFY(value("SELECT MSG_TEXT FROM SM010MS WHERE STATUS = 'W' "
                          "AND (REF_KEY = :C OR REF_KEY LIKE :L)",
                          ref)
                        .contains(number));
        }
        // A number for each row, none shared, and no message of another coupon.
        QCOMPARE(QSet<QString>(numbers.begin(), numbers.end()).size(), rsvs.size());
        // The whole queue holds nothing else; for example, "two rows" expects 2 × 1 = 2 rows, and
        // "sent before" with one row expects 1 × 2 = 2.
        QCOMPARE(value("SELECT COUNT(*) FROM SM010MS"),
                 QString::number(rsvs.size() * (sentBefore ? 2 : 1)));
    }
}

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestCouponProcedures)
#include "tst_couponprocedures.moc"
