/*
 * Seeds one consistent day of golf-front books into a test database and runs server::checkDay over
 * it, first untouched and then with one fault applied per data row, comparing the single finding's
 * kind, key and a fragment of its description. seedDay runs in init before every test function and
 * data row, so each fault starts from the same day. A Fault is a callable over the database; sql
 * and sqls build one from statement texts passed through run, which binds :D to the test day.
 * golfAdminCheck runs the same check through the golf-admin executable as a child process and
 * reads its exit code and output.
 */
#include <QProcess>
#include <QtTest>
#include <functional>

#include "core/Db.h"
#include "server/DayCheck.h"
#include "support/TestDb.h"

// The day's consistency check: a consistent day has no finding; each fault is found once, by
// its kind and on its bill or visit, and nothing else is found with it; golf-admin check prints
// the findings and says by its exit code whether there were any.

namespace {

using Params = QHash<QString, QString>;
using Fault = std::function<void(db::Database &)>;

// The only day the seed writes; every :D placeholder binds to it, and faults() checks that the
// next day holds no finding.
const QString kDate = QStringLiteral("20250611");

// Three players settled and balanced on two bills, a fourth still open.
// - Bill D1 (101, 102): 101 pays its green fee and a lounge bill in cash and by a card with its
//   gateway approval (beside an approval cancelled at once), with a cash receipt within its
//   cash; 102's green fee was prepaid on bill P1 in cash, with its cash receipt.
// - Bill D2 (103, green fee and cart): a card approved on another terminal with its record, a
//   club certificate with its use, group and room post-pay with their ledger rows, and the
//   deposit of its reservation.
// Every bill number registered, every tender line mirrored, the receipt items of every paid
// line.
void seedDay(db::Database &db)
{
    // Emptied first so every test starts from exactly the rows below; HA090MS is cleared too, so a
    // mark written by an earlier fault never lingers.
    for (const char *table :
         {"HA010MS", "HA020MS", "HA030MS", "HA040MS", "HA050MS", "HA060MS", "HA070MS",
          "HA071MS", "HA080MS", "HA081MS", "HA082MS", "HA083MS", "HA090MS", "HA100MS",
          "HA101MS", "IA020MS", "IA030MS", "IA035MS", "HC010MS", "CA030MS"})
        db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    // One binding shared by every dated insert below.
    const Params d{{"D", kDate}};
    // Four visits: 101 and 102 share a course and time, 103 carries reservation R1 whose deposit
    // is in CA030MS, and 104 is the unpaid visit (PAY_YN 'N') that several faults turn paid,
    // marked or prepaid.
    db.exec(
        "INSERT INTO HA010MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, COME_COURSE, COME_TIME, "
        "PAY_YN, RSV_NO) VALUES (:D, '101', 1, 'IC', '0700', 'Y', ''), (:D, '102', 1, 'IC', "
        "'0700', 'Y', ''), (:D, '103', 1, 'IC', '0707', 'Y', 'R1'), (:D, '104', 1, 'OC', "
        "'0700', 'N', '')",
        d);
    // Charge lines: each visit has a 100,000 line of menu '21', and 103 also has a 50,000 line of
    // '22'; 102's line is flagged 'P' and 104's has no flag at all.
    db.exec(
        "INSERT INTO HA020MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, SEQ_NO, MENU_GUBUN, "
        "SALE_AMT, PREPAY_GUBUN) VALUES (:D, '101', 1, 1, '21', 100000, 'D'), "
        "(:D, '102', 1, 1, '21', 100000, 'P'), (:D, '103', 1, 1, '21', 100000, 'D'), "
        "(:D, '103', 1, 2, '22', 50000, 'D'), (:D, '104', 1, 1, '21', 100000, NULL)",
        d);
    // The 10,000 lounge sale of 101, on both its temp and decided locker; it is the 10,000 that
    // HA070MS carries for 101 as PAY_HUBL_AMT and LOUNGE_AMT.
    db.exec(
        "INSERT INTO HA030MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, SALE_YN, SEQ_NO, "
        "SALE_AMT, TEMP_LOCKER_NO, TEMP_LOCKER_SEQ, DECI_LOCKER_NO, DECI_LOCKER_SEQ) VALUES "
        "(:D, '2002', '02', '0000000001', 'Y', '1', 10000, '101', 1, '101', 1)",
        d);
    // Prepaid header of 102 on pay number 1: only the entry part is flagged 'Y', and its 100,000
    // equals both the sale total and the prepaid total.
    db.exec(
        "INSERT INTO HA060MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, SALE_TOT_AMT, "
        "PREPAY_TOT_AMT, PREPAY_ENTR, PREPAY_ENTR_AMT, PREPAY_CART, PREPAY_CART_AMT, "
        "PREPAY_RENT, PREPAY_RENT_AMT, PAY_YN, PAY_NO) VALUES (:D, '102', 1, 100000, "
        "100000, 'Y', 100000, 'N', 0, 'N', 0, 'Y', 1)",
        d);
    // The code 110 tender of 100,000 that pays prepaid bill 1 in full.
    db.exec(
        "INSERT INTO HA040MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, SEQ_NO, PAY_CODE, PAY_AMT, "
        "PAY_NO) VALUES (:D, '102', 1, 1, '110', 100000, 1)",
        d);
    // Settlement lines. Pay number 1 (bill D1) holds 101 and 102: sales 110,000 + 100,000 =
    // 210,000, met by 110,000 paid on 101 and 100,000 prepaid on 102. Pay number 2 (bill D2) is
    // 103: 100,000 entry + 50,000 cart = 150,000 paid.
    db.exec(
        "INSERT INTO HA070MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, SALE_TOT_AMT, "
        "PREPAY_ENTR_AMT, PREPAY_CART_AMT, PREPAY_RENT_AMT, PREPAY_TOT_AMT, PAY_ENTR_AMT, "
        "PAY_CART_AMT, PAY_RENT_AMT, PAY_HUBL_AMT, PAY_TOT_AMT, LOUNGE_AMT, PAY_YN, PAY_NO) "
        "VALUES (:D, '101', 1, 110000, 0, 0, 0, 0, 100000, 0, 0, 10000, 110000, 10000, 'Y', "
        "1), (:D, '102', 1, 100000, 100000, 0, 0, 100000, 0, 0, 0, 0, 0, 0, 'Y', 1), "
        "(:D, '103', 1, 150000, 0, 0, 0, 0, 100000, 50000, 0, 0, 150000, 0, 'Y', 2)",
        d);
    // Registers each bill by kind and number, one row each for D1, D2 and P1.
    db.exec(
        "INSERT INTO HA071MS (SALE_DATE, PAY_GUBUN, PAY_NO, LOCKER_NO, LOCKER_SEQ) VALUES "
        "(:D, 'D', 1, '101', 1), (:D, 'D', 2, '103', 1), (:D, 'P', 1, '102', 1)",
        d);
    // Tenders of the day bills. D1: 70,000 + 40,000 = 110,000. D2: 40,000 + 30,000 + 20,000 +
    // 20,000 + 40,000 = 150,000, with the certificate line tied to HA080MS/HA083MS by its remark,
    // the 150 line to event E1 by MEMBER_NO, and the 440 line to reservation R1 by its remark.
    db.exec(
        "INSERT INTO HA050MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, SEQ_NO, PAY_CODE, PAY_AMT, "
        "PAY_NO, REMARKS, MEMBER_NO) VALUES (:D, '101', 1, 1, '110', 70000, 1, '', ''), "
        "(:D, '101', 1, 2, '120', 40000, 1, '', ''), "
        "(:D, '103', 1, 1, '120', 40000, 2, '이지체크', ''), "
        "(:D, '103', 1, 2, '160', 30000, 2, 'GC1000001', ''), "
        "(:D, '103', 1, 3, '150', 20000, 2, '', 'E1'), "
        "(:D, '103', 1, 4, '130', 20000, 2, '', ''), "
        "(:D, '103', 1, 5, '440', 40000, 2, 'R1', '')",
        d);
    // One mirror per tender line and pay sequence, on bill numbers built as locker + locker seq +
    // kind (101, 1, D gives 1011D); 1021P mirrors the prepaid tender of HA040MS.
    db.exec(
        "INSERT INTO IA020MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, PAY_SEQ, PAY_CODE, "
        "SALE_AMT, REMARKS) VALUES (:D, '2001', '01', '1011D', 1, '110', 70000, ''), "
        "(:D, '2001', '01', '1011D', 2, '120', 40000, ''), "
        "(:D, '2001', '01', '1031D', 1, '120', 40000, '이지체크'), "
        "(:D, '2001', '01', '1031D', 2, '160', 30000, 'GC1000001'), "
        "(:D, '2001', '01', '1031D', 3, '150', 20000, ''), "
        "(:D, '2001', '01', '1031D', 4, '130', 20000, ''), "
        "(:D, '2001', '01', '1031D', 5, '440', 40000, 'R1'), "
        "(:D, '2001', '01', '1021P', 1, '110', 100000, '')",
        d);
    // Approvals on 1011D: A0 for 7,000 and C0 cancelling it (negative amount, ORG_AGREE_NO A0), so
    // the pair nets to zero beside A1, which matches the 40,000 card tender. On 1031D, E1 has
    // NORMAL_AGREE_YN 'N' and the same 40,000 as the tender with the matching remark.
    db.exec(
        "INSERT INTO IA030MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, PAY_SEQ, SALE_YN, "
        "AGREE_YN, SALE_AMT, CARD_NO, AGREE_NO, ORG_AGREE_NO, NORMAL_AGREE_YN) VALUES "
        "(:D, '2001', '01', '1011D', 1, 'Y', 'Y', 7000, '9410', 'A0', '', 'Y'), "
        "(:D, '2001', '01', '1011D', 2, 'N', 'N', -7000, '9410', 'C0', 'A0', 'Y'), "
        "(:D, '2001', '01', '1011D', 3, 'Y', 'Y', 40000, '9410', 'A1', '', 'Y'), "
        "(:D, '2001', '01', '1031D', 1, 'Y', 'Y', 40000, '5409', 'E1', '', 'N')",
        d);
    // The certificate keeps face = remaining + used: 100,000 = 70,000 + the 30,000 used on 1031D
    // below.
    db.exec(
        "INSERT INTO HA083MS (PUB_NO, PUB_KIND, FACE_AMT, REMAIN_AMT) VALUES "
        "('GC1000001', 'GC1', 100000, 70000)");
    db.exec(
        "INSERT INTO HA080MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, SEQ_NO, PUB_NO, "
        "PUB_KIND, PUB_AMT, USE_AMT) VALUES (:D, '2001', '01', '1031D', 1, 'GC1000001', "
        "'GC1', 100000, 30000)",
        d);
    // Group post-pay row for event E1, 20,000 on pay number 2, matching the 150 tender whose
    // MEMBER_NO is E1.
    db.exec(
        "INSERT INTO HA081MS (SALE_DATE, EVENT_NO, SEQ_NO, LOCKER_NO, LOCKER_SEQ, PAY_NO, "
        "DEFERED_AMT) VALUES (:D, 'E1', 1, '103', 1, 2, 20000)",
        d);
    // The 20,000 row matching 103's code 130 tender; the room fault changes it to 25,000.
    db.exec(
        "INSERT INTO HA082MS (TASK_DATE, RAISE_UPJANG_CODE, LOCKER_NO, LOCKER_SEQ, SEQ_NO, "
        "DEFERED_AMT) VALUES (:D, '2001', '103', 1, 1, 20000)",
        d);
    // Deposit of 50,000 for R1, above the 40,000 its 440 tender uses; the deposit fault lowers it
    // to 30,000.
    db.exec("INSERT INTO CA030MS (RSV_NO, SEQ_NO, DEPOSIT_AMT) VALUES ('R1', 1, 50000)");
    // Items of each paid day line sum to its SALE_TOT_AMT: 100,000 + 10,000 = 110,000 for 101,
    // 100,000 + 50,000 = 150,000 for 103.
    db.exec(
        "INSERT INTO HA100MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, ITEM_SEQ, ITEM_NAME, "
        "ITEM_AMT) VALUES (:D, '101', 1, 1, '그린피', 100000), (:D, '101', 1, 2, "
        "'골프라운지', 10000), (:D, '103', 1, 1, '그린피', 100000), (:D, '103', 1, 2, "
        "'카트료', 50000)",
        d);
    // A second item set with other names but the same amounts per line; one fault empties it for
    // 103.
    db.exec(
        "INSERT INTO HA101MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, ITEM_SEQ, ITEM_NAME, "
        "ITEM_AMT) VALUES (:D, '101', 1, 1, '그  린  피', 100000), (:D, '101', 1, 2, "
        "'기      타', 10000), (:D, '103', 1, 1, '그  린  피', 100000), (:D, '103', 1, 2, "
        "'카  트  피', 50000)",
        d);
    // Cash receipts on bill keys without the kind letter: 60,000 on 1011 stays within its 70,000
    // cash, and 100,000 on 1021 equals its prepaid cash.
    db.exec(
        "INSERT INTO IA035MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, PAY_SEQ, SALE_YN, "
        "AGREE_YN, AGREE_AMT) VALUES (:D, '2001', '01', '1011', 1, 'Y', 'Y', 60000), "
        "(:D, '2001', '01', '1021', 1, 'Y', 'Y', 100000)",
        d);
}

// Runs statements on the test day (:D, when they name it).
void run(db::Database &db, const char *text)
{
    // Decoded as UTF-8 so the non-ASCII literals in the statements reach the database intact.
    const QString sql = QString::fromUtf8(text);
    // Only statements that name :D get the binding; all others run with no parameters.
    if (sql.contains(QLatin1String(":D")))
        db.exec(sql, {{"D", kDate}});
    else
        db.exec(sql);
}

// Wraps one statement as a Fault; the lambda keeps only the pointer, so the text must outlive the
// Fault, as the string literals in faultCases do.
Fault sql(const char *text)
{
    return [text](db::Database &db) { run(db, text); };
}

// Runs several statements, in the given order, as one Fault.
Fault sqls(std::initializer_list<const char *> texts)
{
    // Copied into a QList because the array behind an initializer_list does not outlive the call,
    // while the Fault runs later.
    QList<const char *> all(texts);
    return [all](db::Database &db) {
        for (const char *text : all)
            run(db, text);
    };
}

// One fault of each kind seeded into the consistent day: the kind, the key and a piece of the
// description it is found with.
struct FaultCase
{
    const char *name;
    Fault fault;
    // The kind the single finding must have.
    server::DayFinding::Kind kind;
    // Expected key: a bill (D1, P1), a bill number with a pay seq or an approval (1031D/5,
    // 1011D/A0), a visit as locker-seq (104-1), a certificate or a reservation number.
    QString key;
    // A fragment the description must contain, not its whole text.
    QString says;
};

// Each case changes the seed so that exactly one finding results; where one change would break
// several rules, the rows that would also disagree are changed with it.
QList<FaultCase> faultCases()
{
    using K = server::DayFinding::Kind;
    // Worked cases: deleting 101's 70,000 tender leaves D1 at 110,000 against 40,000, and its
    // mirror and cash receipt go too; a 1,000 cart line on 103 is also written into its totals and
    // items, so only the 1,000 difference stays; visit 10 seq 11 gives key 1011, the same as 101
    // seq 1; late charges read 110,000 + 5,000 = 115,000, 150,000 + 20,000 = 170,000 and 110,000 +
    // 25,000 = 135,000.
    return {
        {"a tender line gone",
         sqls({"DELETE FROM HA050MS WHERE LOCKER_NO = '101' AND SEQ_NO = 1",
               "DELETE FROM IA020MS WHERE BILL_NO = '1011D' AND PAY_SEQ = 1",
               "DELETE FROM IA035MS WHERE BILL_NO = '1011'"}),
         K::BillUnbalanced, "D1", "정산번호 1: 정산금액 110,000원, 입금액 40,000원"},
        {"a paid line above its tenders",
         sqls({"INSERT INTO HA020MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, SEQ_NO, MENU_GUBUN, "
               "SALE_AMT, PREPAY_GUBUN) VALUES (:D, '103', 1, 3, '22', 1000, 'D')",
               "UPDATE HA070MS SET SALE_TOT_AMT = 151000, PAY_CART_AMT = 51000, "
               "PAY_TOT_AMT = 151000 WHERE LOCKER_NO = '103'",
               "UPDATE HA100MS SET ITEM_AMT = 51000 WHERE LOCKER_NO = '103' AND ITEM_SEQ = 2",
               "UPDATE HA101MS SET ITEM_AMT = 51000 WHERE LOCKER_NO = '103' AND ITEM_SEQ = 2"}),
         K::BillUnbalanced, "D2", "차이 1,000원"},
        {"a prepaid bill without its tender",
         sqls({"DELETE FROM HA040MS", "DELETE FROM IA020MS WHERE BILL_NO = '1021P'",
               "DELETE FROM IA035MS WHERE BILL_NO = '1021'"}),
         K::BillUnbalanced, "P1", "선불번호 1"},
        {"an approval no bill uses",
         sql("INSERT INTO IA030MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, PAY_SEQ, SALE_YN, "
             "AGREE_YN, SALE_AMT, CARD_NO, AGREE_NO, NORMAL_AGREE_YN) VALUES (:D, '2001', "
             "'01', '1011D', 9, 'Y', 'Y', 7000, '9410', 'A2', 'Y')"),
         K::CardMismatch, "1011D", "A2 7,000원"},
        {"a card line without its approval", sql("DELETE FROM IA030MS WHERE AGREE_NO = 'A1'"),
         K::CardMismatch, "1011D", "승인이 없는 카드입금: 40,000원"},
        {"a cash receipt above the cash",
         sql("UPDATE IA035MS SET AGREE_AMT = 70001 WHERE BILL_NO = '1011'"), K::CashReceiptOver,
         "1011", "70,001원"},
        {"a cash receipt on a card payment",
         sql("INSERT INTO IA035MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, PAY_SEQ, SALE_YN, "
             "AGREE_YN, AGREE_AMT) VALUES (:D, '2001', '01', '1031', 1, 'Y', 'Y', 1000)"),
         K::CashReceiptOver, "1031", "현금 입금액 0원"},
        {"a mark left",
         sql("INSERT INTO HA090MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, U_EMP_NO, U_IP) "
             "VALUES (:D, '104', 1, '2002', '10.0.0.9')"),
         K::MarkLeft, "104-1", "사원 2002"},
        {"paid without a line", sql("UPDATE HA010MS SET PAY_YN = 'Y' WHERE LOCKER_NO = '104'"),
         K::PaidWithoutLine, "104-1", "정산 내역이 없습니다"},
        {"a line not paid under a paid visit",
         sql("UPDATE HA070MS SET PAY_YN = 'N' WHERE LOCKER_NO = '102'"), K::PaidWithoutLine,
         "102-1", "102-1"},
        {"prepaid without a prepaid line",
         sql("UPDATE HA020MS SET PREPAY_GUBUN = 'P' WHERE LOCKER_NO = '104'"),
         K::PrepaidWithoutLine, "104-1", "100,000원"},
        {"a mirror of another amount",
         sql("UPDATE IA020MS SET SALE_AMT = 4000 WHERE BILL_NO = '1031D' AND PAY_SEQ = 5"),
         K::TenderWithoutMirror, "1031D/5", "(IA020MS: 440 4,000원)"},
        {"a tender line without a mirror", sql("DELETE FROM IA020MS WHERE BILL_NO = '1021P'"),
         K::TenderWithoutMirror, "1021P/1", "없음"},
        {"a mirror without a tender line",
         sql("INSERT INTO IA020MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, PAY_SEQ, PAY_CODE, "
             "SALE_AMT) VALUES (:D, '2001', '01', '1041D', 1, '110', 5000)"),
         K::StrayMirror, "1041D/1", "5,000원"},
        {"a paid line of an open visit",
         sql("UPDATE HA010MS SET PAY_YN = 'N' WHERE LOCKER_NO = '101'"), K::LineOpenVisitPaid,
         "101-1", "정산번호 1"},
        {"a bill number not registered",
         sql("DELETE FROM HA071MS WHERE PAY_GUBUN = 'D' AND PAY_NO = 2"), K::BillNotRegistered,
         "D2", "정산번호 2"},
        {"a register row without a bill",
         sql("INSERT INTO HA071MS (SALE_DATE, PAY_GUBUN, PAY_NO, U_EMP_NO, U_IP) VALUES (:D, "
             "'D', 3, '1001', '10.0.0.21')"),
         K::RegisterEmpty, "D3", "사원 1001"},
        {"a prepaid part outside its total",
         sql("UPDATE HA070MS SET PREPAY_CART_AMT = 5000 WHERE LOCKER_NO = '102'"),
         K::LineArithmetic, "102-1", "선불합계 100,000원"},
        {"a bill's sales beyond its two sides",
         sql("UPDATE HA070MS SET PREPAY_ENTR_AMT = 0, PREPAY_TOT_AMT = 0 WHERE LOCKER_NO = "
             "'102'"),
         K::LineArithmetic, "D1", "매출합계 210,000원"},
        {"a gate sale after the payment",
         sql("INSERT INTO HA030MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, SALE_YN, SEQ_NO, "
             "SALE_AMT, TEMP_LOCKER_NO, TEMP_LOCKER_SEQ, DECI_LOCKER_NO, DECI_LOCKER_SEQ) "
             "VALUES (:D, '1901', '01', '0000000009', 'Y', '1', 5000, '101', 1, '101', 1)"),
         K::ChargesNotTaken, "101-1", "현재 매출은 115,000원"},
        {"an entry fee after the payment",
         sql("INSERT INTO HA030MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, SALE_YN, SEQ_NO, "
             "SALE_AMT, TEMP_LOCKER_NO, TEMP_LOCKER_SEQ, DECI_LOCKER_NO, DECI_LOCKER_SEQ) "
             "VALUES (:D, '7901', '01', '0000000009', 'Y', '1', 3000, '103', 1, '103', 1)"),
         K::ChargesNotTaken, "103-1", "정산 후 3,000원"},
        {"a rental after the payment",
         sql("INSERT INTO HA020MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, SEQ_NO, MENU_GUBUN, "
             "SALE_AMT, PREPAY_GUBUN) VALUES (:D, '103', 1, 3, '23', 20000, 'D')"),
         K::ChargesNotTaken, "103-1", "170,000원"},
        {"a charge the settlement never took",
         sql("INSERT INTO HA020MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, SEQ_NO, MENU_GUBUN, "
             "SALE_AMT, PREPAY_GUBUN) VALUES (:D, '101', 1, 2, '22', 25000, NULL)"),
         K::ChargesNotTaken, "101-1", "135,000원"},
        {"a kind prepaid that was not",
         sql("UPDATE HA060MS SET PREPAY_ENTR = 'N' WHERE LOCKER_NO = '102'"), K::PrepaidKinds,
         "102-1", "입장료"},
        {"a cancellation twice",
         sql("INSERT INTO IA030MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, PAY_SEQ, SALE_YN, "
             "AGREE_YN, SALE_AMT, CARD_NO, AGREE_NO, ORG_AGREE_NO, NORMAL_AGREE_YN) VALUES "
             "(:D, '2001', '01', '1011D', 9, 'N', 'N', -7000, '9410', 'C1', 'A0', 'Y')"),
         K::CardCancelUnpaired, "1011D/A0", "취소가 2건"},
        {"a cancellation of an approval the bill does not have",
         sql("INSERT INTO IA030MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, PAY_SEQ, SALE_YN, "
             "AGREE_YN, SALE_AMT, CARD_NO, AGREE_NO, ORG_AGREE_NO, NORMAL_AGREE_YN) VALUES "
             "(:D, '2001', '01', '1011D', 9, 'N', 'N', -5000, '9410', 'C7', 'A7', 'Y')"),
         K::CardCancelUnpaired, "1011D/A7", "승인은 0건"},
        {"a card approved elsewhere recorded short",
         sql("UPDATE IA030MS SET SALE_AMT = 30000 WHERE NORMAL_AGREE_YN = 'N'"),
         K::EasyCheckMismatch, "1031D", "30,000원이 입금액 40,000원"},
        {"a certificate use lost", sql("DELETE FROM HA080MS"), K::CertificateMismatch, "1031D",
         "상품권 사용"},
        {"a group post-pay not in the ledger", sql("DELETE FROM HA081MS"), K::GroupMismatch,
         "103-1", "단체후불"},
        {"a room transfer of another amount", sql("UPDATE HA082MS SET DEFERED_AMT = 25000"),
         K::RoomMismatch, "103-1", "25,000원"},
        {"a certificate given back twice", sql("UPDATE HA083MS SET REMAIN_AMT = 80000"),
         K::CertificateOverFace, "GC1000001", "액면금액 100,000원"},
        {"a deposit used beyond what was paid in", sql("UPDATE CA030MS SET DEPOSIT_AMT = 30000"),
         K::DepositOver, "R1", "입금액 30,000원"},
        {"receipt items short", sql("DELETE FROM HA100MS WHERE LOCKER_NO = '101' AND ITEM_SEQ = 2"),
         K::ReceiptItemsMismatch, "101-1", "영수증 항목 100,000원"},
        {"summary lines missing", sql("DELETE FROM HA101MS WHERE LOCKER_NO = '103'"),
         K::ReceiptItemsMismatch, "103-1", "요약 항목 0원"},
        {"two visits with one bill key",
         sql("INSERT INTO HA010MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, COME_COURSE, COME_TIME, "
             "PAY_YN) VALUES (:D, '10', 11, 'OC', '0700', 'N')"),
         K::BillKeyClash, "1011", "10-11"},
    };
}

// Outcome of one golf-admin run; code stays -1 when the process times out or does not exit
// normally.
struct Run
{
    int code = -1;
    QString out;
    QString err;
};

}  // namespace

class TestDayCheck : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_db.close(); }
    // Reseeds before every test function and data row, so each fault starts from the consistent
    // day.
    void init() { seedDay(m_db); }

    void consistentDay();
    void faults_data();
    void faults();
    void everyKindSeeded();
    void golfAdminCheck_data();
    void golfAdminCheck();

private:
    // Runs golf-admin check against the database this test seeds and returns its exit code and
    // both output streams.
    Run admin(const QStringList &args);
    db::Database m_db{QStringLiteral("daycheck")};
    db::ConnectTarget m_target;
};

void TestDayCheck::initTestCase()
{
    QString error;
    // Fails the whole test case, with the schema error text, when the database cannot be opened.
    QVERIFY2(TestDb::openWithSchema(m_db, &error), qPrintable(error));
    // Kept so admin() can point golf-admin at this same database.
    m_target = TestDb::targetOf(m_db);
}

void TestDayCheck::consistentDay()
{
    // On the seed alone no finding may appear; the first finding's description is printed if one
    // does.
    const QList<server::DayFinding> findings = server::checkDay(m_db, kDate);
    QVERIFY2(findings.isEmpty(), qPrintable(findings.value(0).description));
}

void TestDayCheck::faults_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<server::DayFinding::Kind>("kind");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("says");
    // One row per case, named by its case name.
    for (const FaultCase &c : faultCases())
        QTest::newRow(c.name) << c.fault << c.kind << c.key << c.says;
}

void TestDayCheck::faults()
{
    QFETCH(Fault, fault);
    QFETCH(server::DayFinding::Kind, kind);
    QFETCH(QString, key);
    QFETCH(QString, says);
    // The fault is applied on top of the day init just seeded.
    fault(m_db);
    const QList<server::DayFinding> findings = server::checkDay(m_db, kDate);
    // All findings rendered as kind name, key and description, shown in any failure message.
    QStringList all;
    for (const server::DayFinding &f : findings)
        all << server::dayFindingKindName(f.kind) + u' ' + f.key + u' ' + f.description;
    // Exactly one finding, so a fault that also trips a second rule fails here.
    QVERIFY2(findings.size() == 1, qPrintable(all.join(u'\n')));
    QCOMPARE(findings.first().kind, kind);
    QCOMPARE(findings.first().key, key);
    // Contains, not equals: only the quoted fragment is fixed.
    QVERIFY2(findings.first().description.contains(says), qPrintable(all.first()));
    // Another day's books are not this day's.
    QVERIFY(server::checkDay(m_db, QStringLiteral("20250612")).isEmpty());
}

// The faults above cover every kind the check knows, and every kind has a name of its own.
void TestDayCheck::everyKindSeeded()
{
    QSet<int> seeded;
    // Kinds are kept as ints in the set.
    for (const FaultCase &c : faultCases()) seeded.insert(int(c.kind));
    QSet<QString> names;
    // Each kind dayFindingKinds lists must be seeded by some case; the failure message names the
    // missing kind.
    for (const server::DayFinding::Kind kind : server::dayFindingKinds()) {
        QVERIFY2(seeded.contains(int(kind)), qPrintable(server::dayFindingKindName(kind)));
        names.insert(server::dayFindingKindName(kind));
    }
    // Equal sizes mean no two kinds share a name.
    QCOMPARE(names.size(), server::dayFindingKinds().size());
    QVERIFY(!names.contains(QStringLiteral("unknown")));
}

Run TestDayCheck::admin(const QStringList &args)
{
    QStringList dbArgs;
    if (m_target.backend == db::Backend::SQLite)
        dbArgs = {QStringLiteral("--db"), m_target.database};
    else
        dbArgs = {QStringLiteral("--db"),
                  QStringLiteral("pg://%1:%2/%3")
                      .arg(m_target.host)
                      .arg(m_target.port)
                      .arg(m_target.database),
                  QStringLiteral("--user"), m_target.userName};
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password goes only through PGPASSWORD, on top of the inherited environment.
    env.insert(QStringLiteral("PGPASSWORD"), m_target.password);
    p.setProcessEnvironment(env);
    // GOLF_BIN_DIR must name the directory holding golf-admin; arguments are check, the database
    // ones, then the row's own.
    p.start(qEnvironmentVariable("GOLF_BIN_DIR") + QStringLiteral("/golf-admin"),
            QStringList{QStringLiteral("check")} + dbArgs + args);
    Run r;
    // Two-minute limit; on timeout the Run keeps code -1 and empty output.
    if (!p.waitForFinished(120000)) return r;
    // A crash also reads as -1, which no row expects.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

void TestDayCheck::golfAdminCheck_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("says");  // in the output (code 0 and 3) or the error text
    // The day as golf-admin takes it.
    const QStringList day{QStringLiteral("--date"), kDate};
    // Leaves the seed as it is.
    const Fault none = [](db::Database &) {};
    // Exit 0 and a line naming the day, dash-separated, as consistent.
    QTest::newRow("consistent") << none << day << 0 << QStringList{"2025-06-11: consistent"};
    // Two faults on visit 104 at once: it is marked paid without a line, and a mark is left on it.
    // Each finding prints as kind name, tab, key, tab, then a count line, and the exit code is 3.
    QTest::newRow("two findings") << Fault([](db::Database &db) {
        db.exec("UPDATE HA010MS SET PAY_YN = 'Y' WHERE LOCKER_NO = '104'");
        db.exec("INSERT INTO HA090MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ) VALUES (:D, '104', 1)",
                {{"D", kDate}});
    }) << day << 3
                                  << QStringList{"mark-left\t104-1\t", "paid-without-line\t104-1\t",
                                                 "2025-06-11: 2 finding(s)"};
    // A missing --date, or one that names no real day, is a usage error: exit 2, with --date named
    // on stderr.
    QTest::newRow("no date") << none << QStringList{} << 2 << QStringList{"--date"};
    QTest::newRow("not a date") << none << QStringList{"--date", "20250231"} << 2
                                << QStringList{"--date"};
}

void TestDayCheck::golfAdminCheck()
{
    QFETCH(Fault, fault);
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QStringList, says);
    fault(m_db);
    const Run r = admin(args);
    QCOMPARE(r.code, code);
    // Code 2 is checked on stderr, the others on stdout; a failure prints both.
    const QString text = code == 2 ? r.err : r.out;
    for (const QString &s : says) QVERIFY2(text.contains(s), qPrintable(r.out + r.err));
}

// No widgets are needed, only the check and the child process.
QTEST_GUILESS_MAIN(TestDayCheck)
#include "tst_daycheck.moc"
