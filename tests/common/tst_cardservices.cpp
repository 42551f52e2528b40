/*
 * Tests the shared card, cash-receipt, room look-up, local settings and post-pay detail routines
 * against a database built by CommonTestDb, whose data module those routines read through.
 * initTestCase swaps the reference rows of group Z0023 for the kPrefixes table, so card analysis
 * depends only on those rows, and tests that need other rows insert them into the shared database.
 * QtTest runs the slots in declaration order, and cleanup fails any test that left a message box
 * shown. The last test replaces the data module with one on a database without tables to check
 * each routine's result on failed reads, then reopens the normal one.
 */
#include "CommonTestDb.h"

#include "common/CardServices.h"
#include "framework/controls/CodeCombo.h"
#include "core/Globals.h"
#include "common/LocalIni.h"
#include "common/PostPayDetail.h"
#include "common/widgets/RoomFillers.h"
#include "common/RoomServices.h"

#include <QTemporaryDir>
#include <QtTest>

// Card-number analysis against the prefix table, valid card approvals of a bill, cash
// receipts issued, hotel-room look-ups, the local settings file and the post-paid detail hook.

namespace {

// Sale date used for every approval and receipt row and for every query on them, in yyyymmdd form.
const QString kDay = QStringLiteral("20240603");

// The prefix table of the test (replaces the reference rows of group Z0023).
struct Prefix
{
    // Written to DETAIL. A blank value marks a row the card analysis skips, as the prefix "9" case
    // in analyzeCardNo_data shows.
    const char *detail;
    // Written to ITEM1: the leading digits a card number must start with. An empty prefix matches
    // no number.
    const char *prefix;
    // Written to ITEM2 and reported as CardCompanyCode; the name comes back as CardCompanyName.
    const char *acquirer;
    // Written to ITEM3 and reported as IssueCompanyCode with its name.
    const char *issuer;
    // Written to ITEM4: the card-number length the row accepts. A number that matches the prefix
    // but has another length does not use the row.
    const char *length;
};

// Trace: "1234567890123456" has 16 digits and starts with 123456, 1234 and 12. The first row wants
// 15 digits and the third wants 14, so only the 1234 row fits and acquirer 02 is reported.
const Prefix kPrefixes[] = {
    {"101", "123456", "01", "11", "15"},
    {"102", "1234", "02", "02", "16"},
    {"103", "12", "03", "03", "14"},
    {"104", "5555", "04", "04", "16"},   // same prefix, two card lengths
    {"105", "5555", "05", "05", "15"},
    {"  ", "9", "06", "06", "16"},       // blank DETAIL: not a prefix row
    {"106", "", "07", "07", "16"},       // no prefix: matches nothing
};

} // namespace

// QtTest runs initTestCase first, each other private slot in declaration order, cleanup after
// every test function and cleanupTestCase last.
class TestCardServices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void analyzeCardNo_data();
    void analyzeCardNo();
    void analyzeCardNoEmpty();
    void analyzeCardNoResetsEarlierValues();
    void cardJoinNo();

    void cardApprovals();
    void cardApprovalsLimit();
    void cashReceiptIssued();

    void hotelCombos();
    void roomGuest_data();
    void roomGuest();
    void roomTransfer_data();
    void roomTransfer();

    void localIni();
    void postPayDetailHook();

    void failuresGiveDocumentedResults();

private:
    // Shared by all tests, and rows persist between them. cardApprovalsLimit reads the approval
    // rows that cardApprovals leaves behind, so the two must stay in this order.
    CommonTestDb m_db;
    // Holds the local settings file during localIni. QTemporaryDir removes the folder when the
    // test object is destroyed.
    QTemporaryDir m_folder;
};

void TestCardServices::initTestCase()
{
    // If the schema or the data module cannot be created, initTestCase fails with the creation
    // error, and QtTest then runs none of the tests.
    COMMON_DB_INIT(m_db);
    // Removes the group's reference rows from the schema so that only kPrefixes rows can match a
    // card number.
    m_db.db().exec(QStringLiteral("DELETE FROM ZX010MS WHERE HEAD = 'Z0023'"));
    for (const Prefix &p : kPrefixes) {
        // One reference row per Prefix entry. DETAIL_NAME is built from the prefix, and the ITEM
        // columns take the prefix, acquirer, issuer and length in that order.
        m_db.insert("ZX010MS", {{"HEAD", "Z0023"},
                                {"DETAIL", QString::fromLatin1(p.detail)},
                                {"DETAIL_NAME", QStringLiteral("카드 %1").arg(p.prefix)},
                                {"ITEM1", QString::fromLatin1(p.prefix)},
                                {"ITEM2", QString::fromLatin1(p.acquirer)},
                                {"ITEM3", QString::fromLatin1(p.issuer)},
                                {"ITEM4", QString::fromLatin1(p.length)}});
    }
}

void TestCardServices::cleanupTestCase()
{
    m_db.destroy();
}

void TestCardServices::cleanup()
{
    // A routine that showed a message box where none was expected fails the test here.
    // MessageSeam::clear then empties the record for the next test.
    QCOMPARE(MessageSeam::shown().size(), 0);
    MessageSeam::clear();
}

void TestCardServices::analyzeCardNo_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("keyIn");
    QTest::addColumn<QString>("cardNo");
    QTest::addColumn<QString>("validThru");
    QTest::addColumn<QString>("trackTwo");
    // For a card that matches a row, both codes come from the row and both names are looked up.
    // With no match, the result is the "other" list below.
    QTest::addColumn<QStringList>("company");   // acquirer code, name, issuer code, name
    QTest::addColumn<QString>("joinNo");

    // Fallback when no prefix row fits: acquirer code 999 with its name, and issuer code and name
    // left empty. The join number is then empty too.
    const QStringList other{"999", "기타", "", ""};
    // Fifteen digits starting with 123456 fit only the first row, giving acquirer 01 and issuer
    // 11.
    QTest::newRow("six-digit prefix, fifteen digits")
        << "123456789012345" << true << "123456789012345" << "" << ""
        << QStringList{"01", "비씨카드", "11", "우리카드"} << "00987654101";
    QTest::newRow("six-digit prefix wants 15: falls to four digits with 16")
        << "1234567890123456" << true << "1234567890123456" << "" << ""
        << QStringList{"02", "KB국민카드", "02", "KB국민카드"} << "00987654102";
    QTest::newRow("two-digit prefix, fourteen digits")
        << "12999999999999" << true << "12999999999999" << "" << ""
        << QStringList{"03", "하나카드", "03", "하나카드"} << "00987654103";
    // "1299999999999999" starts with 12 only, not 1234. The 12 row wants 14 digits and this number
    // has 16, so no row applies.
    QTest::newRow("prefixes match, no length does: other")
        << "1299999999999999" << true << "1299999999999999" << "" << "" << other << "";
    // Both 5555 rows match the prefix, and the length alone chooses between them: 16 digits picks
    // acquirer 04, 15 picks 05.
    QTest::newRow("equal prefixes, sixteen digits")
        << "5555000011112222" << true << "5555000011112222" << "" << ""
        << QStringList{"04", "삼성카드", "04", "삼성카드"} << "00987654104";
    QTest::newRow("equal prefixes, fifteen digits")
        << "555500001111222" << true << "555500001111222" << "" << ""
        << QStringList{"05", "신한카드", "05", "신한카드"} << "00987654105";
    // Only the prefix-9 row could match, and its blank DETAIL excludes it.
    QTest::newRow("blank code row is no prefix")
        << "9000000000000000" << true << "9000000000000000" << "" << "" << other << "";
    QTest::newRow("unknown prefix") << "4000000000000000" << true << "4000000000000000" << ""
                                    << "" << other << "";
    // Text with '=' counts as a swiped track, so KeyIn is false. CardNo is the text before '=',
    // ValidThru the next four characters, and TrackTwo the whole text.
    QTest::newRow("swiped track text")
        << "1234567890123456=27121010000" << false << "1234567890123456" << "2712"
        << "1234567890123456=27121010000"
        << QStringList{"02", "KB국민카드", "02", "KB국민카드"} << "00987654102";
    // Only two characters follow '=', so ValidThru holds just those two.
    QTest::newRow("track with short rest") << "123456789012345=27" << false
                                           << "123456789012345" << "27"
                                           << "123456789012345=27"
                                           << QStringList{"01", "비씨카드", "11", "우리카드"}
                                           << "00987654101";
}

void TestCardServices::analyzeCardNo()
{
    QFETCH(QString, text);
    QFETCH(bool, keyIn);
    QFETCH(QString, cardNo);
    QFETCH(QString, validThru);
    QFETCH(QString, trackTwo);
    QFETCH(QStringList, company);
    QFETCH(QString, joinNo);

    TCardInfo card;
    // Starts KeyIn at the opposite of the expected value, so the comparison proves AnalyzeCardNo
    // writes the flag rather than leaving it alone.
    card.KeyIn = !keyIn;
    QVERIFY(AnalyzeCardNo(text, card));
    QCOMPARE(card.KeyIn, keyIn);
    QCOMPARE(card.CardNo, cardNo);
    QCOMPARE(card.ValidThru, validThru);
    QCOMPARE(card.TrackTwo, trackTwo);
    QCOMPARE(QStringList({card.CardCompanyCode, card.CardCompanyName, card.IssueCompanyCode,
                          card.IssueCompanyName}),
             company);
    QCOMPARE(card.CardJoinNo, joinNo);
}

void TestCardServices::analyzeCardNoEmpty()
{
    // Empty text returns false and leaves every field as it was, including CardNo.
    TCardInfo card;
    card.CardNo = QStringLiteral("keep");
    QVERIFY(!AnalyzeCardNo(QString(), card));
    QCOMPARE(card.CardNo, QStringLiteral("keep"));
}

// A second analysis on the same TCardInfo must overwrite the track, valid-thru, issuer and
// join-number values left by the first. This holds even when the new number falls back to the
// "other" result.
void TestCardServices::analyzeCardNoResetsEarlierValues()
{
    TCardInfo card;
    QVERIFY(AnalyzeCardNo(QStringLiteral("1234567890123456=2712"), card));
    QCOMPARE(card.IssueCompanyCode, QStringLiteral("02"));
    QVERIFY(AnalyzeCardNo(QStringLiteral("4000000000000000"), card));
    QVERIFY(card.KeyIn);
    QVERIFY(card.TrackTwo.isEmpty() && card.ValidThru.isEmpty());
    QCOMPARE(card.CardCompanyCode, QStringLiteral("999"));
    QVERIFY(card.IssueCompanyCode.isEmpty() && card.IssueCompanyName.isEmpty());
    QVERIFY(card.CardJoinNo.isEmpty());
}

void TestCardServices::cardJoinNo()
{
    // Looks up the join number by the given code. An unknown or empty code gives an empty string,
    // not an error.
    QCOMPARE(GetCardJoinNo(QStringLiteral("06")), QStringLiteral("00987654106"));
    QCOMPARE(GetCardJoinNo(QStringLiteral("99")), QString());
    QCOMPARE(GetCardJoinNo(QString()), QString());
}

void TestCardServices::cardApprovals()
{
    // Both tables are emptied first, so the counts below see only the rows inserted here.
    m_db.clear({"IA030MS", "IA030DT"});
    // A negative amount stands for a cancellation, and its SALE_YN and AGREE_YN are set to N. Only
    // row 2 gets a HALBU_MONTH other than 0.
    auto card = [&](const QString &bill, int seq, qint64 amount, const QString &cardNo,
                    const QString &agreeNo, const QString &orgAgreeNo, const QString &normal) {
        m_db.insert("IA030MS", {{"SALE_DATE", kDay}, {"UPJANG_CODE", "2001"}, {"POS_NO", "01"},
                                {"BILL_NO", bill}, {"PAY_SEQ", QString::number(seq)},
                                {"SALE_YN", amount < 0 ? "N" : "Y"},
                                {"AGREE_YN", amount < 0 ? "N" : "Y"},
                                {"SALE_AMT", QString::number(amount)}, {"CARD_NO", cardNo},
                                {"VALID_THRU", "2712"}, {"HALBU_MONTH", seq == 2 ? "3" : "0"},
                                {"AGREE_NO", agreeNo}, {"ORG_AGREE_NO", orgAgreeNo},
                                {"CARD_COMPANY_NAME", "KB국민카드"},
                                {"CARD_JOIN_NO", "00987654102"},
                                {"NORMAL_AGREE_YN", normal}});
    };
    const QString c1 = QStringLiteral("1234567890123456");
    const QString c2 = QStringLiteral("5555000011112222");
    // Bill "0212D": locker 021, visit 2, fee settlement.
    card("0212D", 1, 10000, c1, "A0001", "", "Y");     // valid
    card("0212D", 2, 20000, c2, "A0002", "", "Y");     // cancelled by row 3
    card("0212D", 3, -20000, c2, "C0003", "A0002", "Y");
    card("0212D", 4, 30000, c1, "A0004", "", "N");     // approved elsewhere
    card("0212D", 5, 40000, c1, "A0005", "", "Y");     // valid: row 6 is another card
    card("0212D", 6, -40000, c2, "C0006", "A0005", "Y");
    card("0212P", 7, 50000, c1, "A0007", "", "Y");     // prepaid bill of the visit
    // Row 8 shares approval number A0001 with row 1 but uses card c2. Row 9 on bill D names A0001
    // with card c2, so it matches neither row 1 (other card) nor row 8 (other bill).
    card("0212P", 8, 10000, c2, "A0001", "", "Y");     // its cancellation is on another bill
    card("0212D", 9, -10000, c2, "C0009", "A0001", "Y");
    // The single detail row for PAY_SEQ 1 carries the sign image, so only the first loaded
    // approval should have one.
    m_db.insert("IA030DT", {{"SALE_DATE", kDay}, {"UPJANG_CODE", "2001"}, {"POS_NO", "01"},
                            {"BILL_NO", "0212D"}, {"SALE_YN", "Y"}, {"PAY_SEQ", "1"}});
    {
        db::Query q(m_db.db());
        q.setSql(QStringLiteral("UPDATE IA030DT SET SIGN_IMAGE = :IMG WHERE PAY_SEQ = 1"));
        // The explicit length of 12 keeps every byte; a QByteArray built from the pointer alone
        // would stop at the first zero byte.
        q.bindBytes(QStringLiteral("IMG"), QByteArray("\x89PNG\r\n\x00\x01sign", 12));
        QCOMPARE(q.exec(), 1);
    }

    // The bill number joins locker, visit and unit: "021" + "2" + "D" gives "0212D".
    QCOMPARE(CardBillNo(QStringLiteral("021"), QStringLiteral("2"), QStringLiteral("D")),
             QStringLiteral("0212D"));
    // Valid: rows 1 and 5 and the negative rows 3, 6 and 9. Row 2 is cancelled by row 3 (same
    // card, its approval number as original); rows 6 and 9 name approvals of other cards; row 4
    // was approved elsewhere; rows 7 and 8 belong to the prepaid bill.
    QCOMPARE(CountCardApprovals(kDay, QStringLiteral("021"), QStringLiteral("2"),
                                QStringLiteral("D")),
             5);
    // Prepaid bill "0212P" holds rows 7 and 8. Neither is cancelled on its own bill, so both
    // count.
    QCOMPARE(CountCardApprovals(kDay, QStringLiteral("021"), QStringLiteral("2"),
                                QStringLiteral("P")),
             2);
    // Visit 1 gives bill "0211D", which has no rows.
    QCOMPARE(CountCardApprovals(kDay, QStringLiteral("021"), QStringLiteral("1"),
                                QStringLiteral("D")),
             0);

    QList<TCardInfo> cards;
    QVERIFY(LoadCardApprovals(kDay, QStringLiteral("021"), QStringLiteral("2"),
                              QStringLiteral("D"), cards));
    QStringList agreeNos;
    for (const TCardInfo &c : cards)
        agreeNos << c.AgreeNo;
    // Entries come back in PAY_SEQ order, 1, 3, 5, 6, 9, and leave out the cancelled row 2 and the
    // externally approved row 4.
    QCOMPARE(agreeNos, (QStringList{"A0001", "C0003", "A0005", "C0006", "C0009"}));
    QVERIFY(!agreeNos.contains(QStringLiteral("A0002")));
    const TCardInfo &first = cards.first();
    QCOMPARE(first.SaleAmt, qint64(10000));
    QCOMPARE(first.CardCompanyName, QStringLiteral("KB국민카드"));
    QCOMPARE(first.CardJoinNo, QStringLiteral("00987654102"));
    // The loaded number masks the last four digits: "1234567890123456" becomes "123456789012****".
    QCOMPARE(first.CardNo, QStringLiteral("123456789012****"));   // display form
    QCOMPARE(first.ValidThru, QStringLiteral("2712"));
    QCOMPARE(first.HalbuMonth, 0);
    QCOMPARE(first.SignImage, QByteArray("\x89PNG\r\n\x00\x01sign", 12));
    // The second entry is row 3, a cancellation with a negative amount and no detail row, so its
    // image is empty.
    QCOMPARE(cards.at(1).SaleAmt, qint64(-20000));
    QVERIFY(cards.at(1).SignImage.isEmpty());
}

void TestCardServices::cardApprovalsLimit()
{
    QList<TCardInfo> cards;
    cards.append(TCardInfo());
    // Bill D has five valid approvals against a limit of 2. The call returns false and leaves two
    // entries in the list.
    QVERIFY(!LoadCardApprovals(kDay, QStringLiteral("021"), QStringLiteral("2"),
                               QStringLiteral("D"), cards, 2));
    QCOMPARE(cards.size(), 2);
    // The prepaid bill has exactly two approvals, within the limit, so the call succeeds.
    QVERIFY(LoadCardApprovals(kDay, QStringLiteral("021"), QStringLiteral("2"),
                              QStringLiteral("P"), cards, 2));
    QCOMPARE(cards.size(), 2);
    // An unknown locker still succeeds, and the list comes back empty. The entries from earlier
    // calls are not kept.
    QVERIFY(LoadCardApprovals(kDay, QStringLiteral("999"), QStringLiteral("1"),
                              QStringLiteral("D"), cards));
    QVERIFY(cards.isEmpty());
}

void TestCardServices::cashReceiptIssued()
{
    auto receipt = [&](const QString &bill, int seq, const QString &saleYn, qint64 amount) {
        m_db.insert("IA035MS", {{"SALE_DATE", kDay}, {"UPJANG_CODE", "2001"}, {"POS_NO", "01"},
                                {"BILL_NO", bill}, {"PAY_SEQ", QString::number(seq)},
                                {"SALE_YN", saleYn}, {"AGREE_AMT", QString::number(amount)}});
    };
    receipt("0101D", 1, "Y", 5000);
    receipt("0101D", 2, "Y", 3000);
    receipt("0101D", 3, "N", -3000);
    receipt("0102D", 1, "Y", -2000);
    // Bill 0101D gives 8000 from the two Y rows (5000 + 3000). The N row of -3000 does not reduce
    // it.
    QCOMPARE(GetCashReceiptIssued(kDay, "2001", "01", "0101D"), qint64(8000));
    // The lone Y row of -2000 on bill 0102D yields 0, not -2000. Another POS number or an unknown
    // bill also gives 0.
    QCOMPARE(GetCashReceiptIssued(kDay, "2001", "01", "0102D"), qint64(0));
    QCOMPARE(GetCashReceiptIssued(kDay, "2001", "02", "0101D"), qint64(0));
    QCOMPARE(GetCashReceiptIssued(kDay, "2001", "01", "0103D"), qint64(0));
}

void TestCardServices::hotelCombos()
{
    m_db.insert("JA010MS", {{"UPJANG_CODE", "3001"}, {"UPJANG_NAME", "리조트 호텔"}});
    m_db.insert("JA010MS", {{"UPJANG_CODE", "3002"}, {"UPJANG_NAME", "콘도"}});
    m_db.insert("JA010MS", {{"UPJANG_CODE", "3003"}, {"UPJANG_NAME", "부속동"}});
    const char *rows[][4] = {{"3002", "A", "본동", "Y"},
                             {"3001", "B", "별관", "Y"},
                             {"3001", "A", "본관", "Y"},
                             {"3001", "C", "부대시설", "N"},
                             {"3003", "A", "창고", "N"}};
    for (const auto &r : rows)
        m_db.insert("DZ021MS", {{"UPJANG_CODE", r[0]}, {"DONG_GUBUN", r[1]},
                                {"DONG_NAME", r[2]}, {"EXIST_ROOM", r[3]}});
    TCodeCombo combo;
    // A preset item that must be gone after the fill, proving the combo is cleared before new
    // items are added.
    combo.addItem(QStringLiteral("old "), QStringLiteral("X"));
    QVERIFY(FillHotelCombo(&combo));
    // Only outlets with a building whose EXIST_ROOM is Y are listed, in code order. 3003 has only
    // an N building and is left out. Each display text ends with a space.
    QCOMPARE(combo.valueList(), (QStringList{"3001", "3002"}));
    QCOMPARE(combo.displayList(), (QStringList{"리조트 호텔 ", "콘도 "}));

    QVERIFY(FillBuildingCombo(QStringLiteral("3001"), &combo));
    // Buildings of 3001 with rooms, in code order. C is excluded by its N flag.
    QCOMPARE(combo.valueList(), (QStringList{"A", "B"}));
    QCOMPARE(combo.displayList(), (QStringList{"본관 ", "별관 "}));
    QVERIFY(FillBuildingCombo(QStringLiteral("3003"), &combo));
    // An outlet with no room-bearing building still returns true, with an empty combo.
    QCOMPARE(combo.count(), 0);
}

void TestCardServices::roomGuest_data()
{
    QTest::addColumn<QString>("room");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("guest");

    QTest::newRow("guest in house") << "A0301" << true << "김투숙";
    QTest::newRow("guest has left") << "A0710" << false << "";
    QTest::newRow("empty room") << "A0999" << false << "";
}

void TestCardServices::roomGuest()
{
    // QtTest calls this function once per data row. The flag makes the guest rows go in only once,
    // instead of as duplicates on each row.
    static bool seeded = false;
    if (!seeded) {
        seeded = true;
        m_db.insert("DA010MS", {{"UPJANG_CODE", "3001"}, {"RSV_NO", "H001"}, {"MANAGE_NO", "01"},
                                {"ROOM_NO", "A0301"}, {"OUT_YN", "N"},
                                {"MEMBER_NO", "0012345600"}, {"MEMBER_NAME", "김회원"},
                                {"GUEST_NAME", "김투숙"}, {"CHECKIN_DATE", "20240602"},
                                {"CHECKOUT_DATE", "20240604"}, {"MOBILE_TEL", "010-1234-5678"}});
        m_db.insert("DA010MS", {{"UPJANG_CODE", "3001"}, {"RSV_NO", "H002"}, {"MANAGE_NO", "01"},
                                {"ROOM_NO", "A0710"}, {"OUT_YN", "Y"}, {"GUEST_NAME", "이퇴실"}});
    }
    QFETCH(QString, room);
    QFETCH(bool, found);
    QFETCH(QString, guest);

    TRoomInfo info;
    // Both the guest name and the message are preset, so the checks show the routine overwrites
    // them on success and on failure.
    info.GuestName = QStringLiteral("이전 값");
    QString message = QStringLiteral("이전 메시지");
    QCOMPARE(LoadRoomGuest(QStringLiteral("3001"), room, info, message), found);
    QCOMPARE(info.GuestName, guest);
    if (found) {
        QVERIFY(message.isEmpty());
        QCOMPARE(QStringList({info.UpjangCode, info.RsvNo, info.ManageNo, info.MemberNo,
                              info.MemberName, info.CheckinDate, info.CheckoutDate,
                              info.MobileTel}),
                 QStringList({"3001", "H001", "01", "0012345600", "김회원", "20240602",
                              "20240604", "010-1234-5678"}));
    } else {
        // A guest who has checked out (OUT_YN Y) and a room with no row give the same result and
        // message.
        QCOMPARE(message, QStringLiteral("선택하신 객실은 재실중이 아닙니다"));
        // On failure the other guest fields stay empty too, so nothing from a previous look-up can
        // leak into the result.
        QVERIFY(info.UpjangCode.isEmpty() && info.RsvNo.isEmpty() && info.MobileTel.isEmpty());
    }
}

void TestCardServices::roomTransfer_data()
{
    QTest::addColumn<QString>("rsvNo");
    QTest::addColumn<QString>("manageNo");
    QTest::addColumn<QStringList>("target");

    QTest::newRow("transfer to own folio") << "H001" << "01"
                                           << QStringList{"3001", "H001", "01"};
    QTest::newRow("transfer to another room") << "H003" << "02"
                                              << QStringList{"3001", "H001", "01"};
    // H004's only transfer row has MENU_CODE 2002, while the rows that succeed have 2001. The
    // routine reports this case as no transfer.
    QTest::newRow("transfer for another outlet only") << "H004" << "01" << QStringList{};
    QTest::newRow("no transfer") << "H005" << "01" << QStringList{};
}

void TestCardServices::roomTransfer()
{
    // Seeded once for all data rows, for the same reason as in roomGuest.
    static bool seeded = false;
    if (!seeded) {
        seeded = true;
        auto transfer = [&](const char *rsv, const char *manage, const char *menu,
                            const char *toRsv, const char *toManage) {
            m_db.insert("DA050DT", {{"UPJANG_CODE", "3001"}, {"RSV_NO", rsv},
                                    {"MANAGE_NO", manage}, {"MENU_CODE", menu},
                                    {"TO_UPJANG_CODE", "3001"}, {"TO_RSV_NO", toRsv},
                                    {"TO_MANAGE_NO", toManage}});
        };
        transfer("H001", "01", "2001", "H001", "01");
        transfer("H003", "02", "2001", "H001", "01");
        transfer("H004", "01", "2002", "H004", "01");
    }
    QFETCH(QString, rsvNo);
    QFETCH(QString, manageNo);
    QFETCH(QStringList, target);

    TRoomInfo info;
    info.ToRsvNo = QStringLiteral("이전 값");
    info.GuestName = QStringLiteral("그대로");
    QString message = QStringLiteral("이전 메시지");
    QCOMPARE(LoadRoomTransfer(QStringLiteral("3001"), rsvNo, manageNo, message, info),
             !target.isEmpty());
    // Only the To fields are written. The untouched guest name shows that the rest of TRoomInfo is
    // kept.
    QCOMPARE(info.GuestName, QStringLiteral("그대로"));
    if (target.isEmpty()) {
        QCOMPARE(message, QStringLiteral("선택하신 객실은 재실중이나 이체설정이 되어있지 "
                                         "않습니다. 객실프론트에 문의하십시요"));
        // With no transfer found, the To fields are cleared, so the earlier "이전 값" in ToRsvNo does
        // not survive.
        QVERIFY(info.ToUpjangCode.isEmpty() && info.ToRsvNo.isEmpty()
                && info.ToManageNo.isEmpty());
    } else {
        QVERIFY(message.isEmpty());
        QCOMPARE(QStringList({info.ToUpjangCode, info.ToRsvNo, info.ToManageNo}), target);
    }
}

void TestCardServices::localIni()
{
    QVERIFY(m_folder.isValid());
    const QString saved = AppFolder;
    // Points the global AppFolder at the temporary folder, so the settings file is read and
    // written there. It is restored at the end of the test.
    AppFolder = m_folder.path() + QLatin1Char('/');
    // The file does not exist yet, so the given default comes back.
    QCOMPARE(ReadLocalIni(QStringLiteral("LOCKER"), QStringLiteral("BU_GUBUN"),
                          QStringLiteral("1")),
             QStringLiteral("1"));
    // Writing creates Tavo_H.ini in AppFolder, and the next read returns the stored value instead
    // of the default.
    WriteLocalIni(QStringLiteral("LOCKER"), QStringLiteral("BU_GUBUN"), QStringLiteral("2"));
    QVERIFY(QFile::exists(m_folder.filePath(QStringLiteral("Tavo_H.ini"))));
    QCOMPARE(ReadLocalIni(QStringLiteral("LOCKER"), QStringLiteral("BU_GUBUN"),
                          QStringLiteral("1")),
             QStringLiteral("2"));
    // A key missing from another section with no default given returns an empty string.
    QCOMPARE(ReadLocalIni(QStringLiteral("PAD"), QStringLiteral("BU_GUBUN")), QString());
    AppFolder = saved;
}

void TestCardServices::postPayDetailHook()
{
    // An empty opener means no hook: HasPostPayDetailOpener is false, and ShowPostPayDetail
    // returns false without doing anything.
    SetPostPayDetailOpener({});
    QVERIFY(!HasPostPayDetailOpener());
    QVERIFY(!ShowPostPayDetail("A", kDay, "021", "2"));

    QList<TPostPayDetailKey> opened;
    SetPostPayDetailOpener([&opened](const TPostPayDetailKey &key) { opened.append(key); });
    QVERIFY(HasPostPayDetailOpener());
    // With an opener set, the call passes one key built from its four arguments, in order, and
    // returns true.
    QVERIFY(ShowPostPayDetail("B", kDay, "021", "2"));
    QCOMPARE(opened.size(), 1);
    QCOMPARE(QStringList({opened.at(0).PayUnit, opened.at(0).SaleDate, opened.at(0).LockerNo,
                          opened.at(0).LockerSeq}),
             QStringList({"B", kDay, "021", "2"}));
    // An empty pay unit or an empty locker number returns false without calling the opener, as the
    // unchanged count shows.
    QVERIFY(!ShowPostPayDetail("", kDay, "021", "2"));
    QVERIFY(!ShowPostPayDetail("A", kDay, "", "2"));
    QCOMPARE(opened.size(), 1);
    // Resets the hook so that no later code calls the lambda, which captures the local list.
    SetPostPayDetailOpener({});
}

void TestCardServices::failuresGiveDocumentedResults()
{
    // The broken module replaces the shared one, and reopen at the end brings the shared one back.
    m_db.destroy();   // one data module at a time
    {
        BrokenTestDb broken;
        QString error;
        QVERIFY2(broken.create(&error), qPrintable(error));
        TCardInfo card;
        card.IssueCompanyCode = QStringLiteral("02");
        // With no prefix table to read, analysis still succeeds but reports the "other" result:
        // acquirer 999 and its name. The preset issuer code is cleared.
        QVERIFY(AnalyzeCardNo(QStringLiteral("1234567890123456"), card));
        QCOMPARE(card.CardCompanyCode, QStringLiteral("999"));
        QCOMPARE(card.CardCompanyName, QStringLiteral("기타"));
        QVERIFY(card.IssueCompanyCode.isEmpty());
        QCOMPARE(GetCardJoinNo(QStringLiteral("02")), QString());
        // Each read on the tableless database gives its empty result instead of an error: 0, an
        // empty string, false with an empty list, or false for the combos.
        QCOMPARE(CountCardApprovals(kDay, "021", "2", "D"), 0);
        QList<TCardInfo> cards;
        QVERIFY(!LoadCardApprovals(kDay, "021", "2", "D", cards));
        QVERIFY(cards.isEmpty());
        QCOMPARE(GetCashReceiptIssued(kDay, "2001", "01", "0101D"), qint64(0));
        TCodeCombo combo;
        QVERIFY(!FillHotelCombo(&combo));
        QVERIFY(!FillBuildingCombo(QStringLiteral("3001"), &combo));
        TRoomInfo room;
        QString message;
        QVERIFY(!LoadRoomGuest(QStringLiteral("3001"), QStringLiteral("A0301"), room, message));
        // A failed room read gives the same message as a room without a guest.
        QCOMPARE(message, QStringLiteral("선택하신 객실은 재실중이 아닙니다"));
    }
    QVERIFY(m_db.reopen());
}

QTEST_MAIN(TestCardServices)
#include "tst_cardservices.moc"
