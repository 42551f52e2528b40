/*
 * Seeds the demo club into a test database for one fixed day and checks that the shared look-ups
 * find real rows in it. The cases are card-number prefixes mapped to acquirer codes, card
 * approvals for one visit with the cancelled one left out, rooms with a guest, events with and
 * without golf remarks, gift-certificate kinds and the day's lockers. All slots read the same
 * seeded data with no reset in between, so they only read and never write.
 */
#include "CommonTestDb.h"

#include "server/CommonDemoData.h"
#include "common/widgets/CodeFillers.h"
#include "common/CommonServices.h"
#include "framework/controls/CodeCombo.h"
#include "server/DemoData.h"
#include "common/widgets/RoomFillers.h"

#include <QtTest>

// The demo club (golf-admin seed-demo) gives every shared look-up something real to find.

class TestCommonDemo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cardPrefixes_data();
    void cardPrefixes();
    void cancelledApprovalLeftOut();
    void roomsInHouse();
    void eventsWithAndWithoutRemarks();
    void giftCertificateKinds();
    void todaysLockers();

private:
    CommonTestDb m_db;
    // m_today and m_date must name the same day: the QDate feeds the seed routines, and the
    // yyyyMMdd string feeds the queries.
    QDate m_today;
    QString m_date;
};

void TestCommonDemo::initTestCase()
{
    COMMON_DB_INIT(m_db);
    m_today = QDate(2024, 6, 3);
    m_date = QStringLiteral("20240603");
    // seedDemo runs first, and both seed routines get the same day, so the rows the queries look
    // for fall on m_date.
    server::seedDemo(m_db.db(), m_today);
    server::seedCommonDemo(m_db.db(), m_today);
    // If the second run added rows, the COUNT of the two approvals in cancelledApprovalLeftOut
    // would no longer be 2.
    server::seedCommonDemo(m_db.db(), m_today);   // a second run adds nothing
}

void TestCommonDemo::cleanupTestCase()
{
    m_db.destroy();
}

void TestCommonDemo::cardPrefixes_data()
{
    QTest::addColumn<QString>("cardNo");
    QTest::addColumn<QString>("acquirer");

    QTest::newRow("BC") << "9400123412341234" << "01";
    // Both prefixes map to the same code; the longer one must be tried before the shorter.
    QTest::newRow("Woori BC (longer prefix first)") << "9410123412341234" << "01";
    QTest::newRow("KB") << "4579123412341234" << "02";
    QTest::newRow("Samsung") << "5310123412341234" << "04";
    QTest::newRow("Shinhan") << "4048123412341234" << "05";
    QTest::newRow("Hyundai") << "5409123412341234" << "06";
    // The same leading digits map to 06 at fifteen digits but to 999 at sixteen, so length is part
    // of the match.
    QTest::newRow("Hyundai Amex, fifteen digits") << "376012341234123" << "06";
    QTest::newRow("Amex prefix with sixteen digits") << "3760123412341234" << "999";
    QTest::newRow("Lotte") << "4670123412341234" << "07";
    QTest::newRow("NH") << "5461123412341234" << "08";
}

void TestCommonDemo::cardPrefixes()
{
    QFETCH(QString, cardNo);
    QFETCH(QString, acquirer);
    TCardInfo card;
    // AnalyzeCardNo returns true even for an unmatched number; 999 is the code it reports then.
    QVERIFY(AnalyzeCardNo(cardNo, card));
    QCOMPARE(card.CardCompanyCode, acquirer);
    // CardJoinNo is empty exactly when the company is 999.
    QCOMPARE(card.CardJoinNo.isEmpty(), acquirer == QLatin1String("999"));
}

void TestCommonDemo::cancelledApprovalLeftOut()
{
    // The cancelled approval 90000001 is expected on a bill number ending in D.
    const QString bill = m_db.db().scalar(
        QStringLiteral("SELECT BILL_NO FROM IA030MS WHERE SALE_DATE = :D AND AGREE_NO = "
                       "'90000001'"),
        {{QStringLiteral("D"), m_date}});
    QVERIFY(bill.endsWith(QLatin1Char('D')));
    // Both approvals exist in IA030MS, so leaving one out must come from the loader, not from a
    // missing row.
    QCOMPARE(m_db.db().scalar(QStringLiteral("SELECT COUNT(*) FROM IA030MS WHERE AGREE_NO IN "
                                             "('90000001', '90000002')")),
             QStringLiteral("2"));
    // The payer's visit: locker number and sequence of the bill number.
    const QString locker = bill.left(3);
    // The first three characters are the locker and the last is the D suffix. For a bill
    // "105012D", the size is 7, so mid(3, 3) gives the sequence "012".
    const QString seq = bill.mid(3, bill.size() - 4);
    QList<TCardInfo> cards;
    // Both calls take the same day, locker, sequence and suffix, so their results must agree.
    QVERIFY(LoadCardApprovals(m_date, locker, seq, QStringLiteral("D"), cards));
    QCOMPARE(CountCardApprovals(m_date, locker, seq, QStringLiteral("D")), int(cards.size()));
    QStringList agreeNos;
    for (const TCardInfo &c : cards)
        agreeNos << c.AgreeNo;
    QVERIFY(!agreeNos.contains(QStringLiteral("90000001")));
    QVERIFY(agreeNos.contains(QStringLiteral("90000002")));
}

void TestCommonDemo::roomsInHouse()
{
    TCodeCombo hotels;
    QVERIFY(FillHotelCombo(&hotels));
    QVERIFY(hotels.count() >= 1);
    TCodeCombo buildings;
    // The first hotel's buildings; at least one hotel was verified above.
    QVERIFY(FillBuildingCombo(hotels.valueAt(0), &buildings));
    QVERIFY(buildings.count() >= 1);
    // The first room whose OUT_YN is N; ORDER BY makes the choice repeatable.
    const QString room = m_db.db().scalar(
        QStringLiteral("SELECT ROOM_NO FROM DA010MS WHERE OUT_YN = 'N' ORDER BY ROOM_NO"));
    QVERIFY(!room.isEmpty());
    TRoomInfo info;
    QString message;
    QVERIFY(LoadRoomGuest(hotels.valueAt(0), room, info, message));
    QVERIFY(!info.GuestName.isEmpty());
    // Takes the keys that LoadRoomGuest filled into info and writes its results back into the same
    // info.
    QVERIFY(LoadRoomTransfer(info.UpjangCode, info.RsvNo, info.ManageNo, message, info));
}

void TestCommonDemo::eventsWithAndWithoutRemarks()
{
    db::Query q(m_db.db());
    // With the LEFT JOIN, H.EVENT_NO is null for an event without a FA010HH row, so the second
    // column tells which case to expect.
    q.setSql(QStringLiteral("SELECT E.EVENT_NO, H.EVENT_NO FROM FA010MS E "
                            "LEFT JOIN FA010HH H ON H.EVENT_NO = E.EVENT_NO ORDER BY E.EVENT_NO"));
    q.open();
    int with = 0;
    int without = 0;
    while (q.next()) {
        const TEventInfo e = LoadEventInfo(q.value(0));
        QVERIFY(!e.EventName.isEmpty());
        QVERIFY(!e.MemberName.isEmpty());
        if (q.value(1).isEmpty()) {
            QVERIFY(e.GolfRemarks.isEmpty());
            ++without;
        } else {
            QVERIFY(!e.GolfRemarks.isEmpty());
            ++with;
        }
    }
    // The demo must hold both kinds of event, or one branch above would never run.
    QVERIFY(with > 0);
    QVERIFY(without > 0);
}

void TestCommonDemo::giftCertificateKinds()
{
    TCodeCombo kinds;
    // The single-element list is the ITEM1 filter; only kinds with ITEM1 = Y are listed.
    QVERIFY(FillCodeCombo(&kinds, QStringLiteral("K0006"), {QStringLiteral("Y")}));
    QVERIFY(kinds.count() >= 2);
    // The first listed kind must have a positive amount.
    QVERIFY(LoadTicketKind(kinds.valueAt(0)).TiketAmt > 0);
}

void TestCommonDemo::todaysLockers()
{
    QVERIFY(CountVisitors(m_date) > 0);
    QVERIFY(CountPaidTeams(m_date) > 0);
    QVERIFY(CountUnpaidTeams(m_date) > 0);
    QVERIFY(HasTeeTimes(m_date));
    // The first unpaid locker of the day in LOCKER_NO order.
    const QString locker = m_db.db().scalar(
        QStringLiteral("SELECT LOCKER_NO FROM HA010MS WHERE SALE_DATE = :D AND PAY_YN = 'N' "
                       "ORDER BY LOCKER_NO"),
        {{QStringLiteral("D"), m_date}});
    const TLockerInfo info = LoadLockerInfo(m_date, locker);
    QCOMPARE(info.PayYN, QStringLiteral("N"));
    QVERIFY(!info.ComeCourseName.isEmpty());
    QVERIFY(!GetOpenLockerSeq(m_date, locker).isEmpty());
    // GetLockerStat takes no date; it reports the locker's current status.
    QCOMPARE(GetLockerStat(locker), QStringLiteral("I"));
}

QTEST_MAIN(TestCommonDemo)
#include "tst_commondemo.moc"
