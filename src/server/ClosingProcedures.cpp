#include "core/Procedures.h"

#include "core/Money.h"
#include "core/Utils.h"
#include "server/PostingRules.h"
#include "server/Settings.h"

#include <QHash>
#include <QSet>
#include <QStringList>

// The daily closing of the golf front (screen HBI010).
//
//   PR_HBI010_03  the day's payment-code update, run at every search of the closing screen:
//                 settlement and prepaid tender lines (HA050MS, HA040MS) and their IA020MS
//                 mirrors posted as cash "110" but paid by one of the club's prepaid cards
//                 (REMARKS the card number, starting with SUNBUL_CARD_PREFIX) become "170", the
//                 daily reports' "외상 (선불카드)"; card lines "120" approved on another
//                 terminal (REMARKS "이지체크") become "125". Only lines still under their old
//                 code match, so a second run changes nothing. The deposit "440" and every other
//                 code are left alone. Refused on a closed day.
//   PR_HBI010_01  closes the day: under the day lock taken exclusively (PostingRules.h), so that
//                 no posting runs while the day closes and none after it, counts again what is
//                 open (visits not paid, in-settlement marks of HA090MS) and refuses naming it;
//                 otherwise applies the payment-code update once more (lines posted since the
//                 last search), sets HC010MS.CLOSE_YN 'Y' with who and when, and posts the
//                 front's own sales of the day for the sales-accounting system: under business
//                 place "2001", POS "01", one IA010MS line per bill and sales item (green fee
//                 "21", cart "22", rental "23"), bill number "D" + PAY_NO for a settlement bill
//                 (the PAY_* amounts of its paid HA070MS lines) or "P" + PAY_NO for a prepaid
//                 bill (PREPAY_* of HA060MS). The business places' post-paid sales are theirs
//                 and stay out (their POS posts them under their own codes).
//   PR_HBI010_02  re-opens a closed day on a manager's confirmation: refused once the
//                 sales-accounting system has taken the day (ACCOUNTING_CLOSED_THROUGH);
//                 otherwise removes the day's "2001" lines, sets CLOSE_YN 'N' and records the
//                 manager (CANCEL_EMP_NO, CANCEL_EMP_NAME, CANCEL_DATE).
//
// Every refusal comes through AERR_MSG and is found before the first write; each call runs in
// the caller's transaction.

namespace server {

namespace {

using Params = QHash<QString, QString>;

const QString kUpjang = QStringLiteral("2001");
const QString kPos = QStringLiteral("01");
const QString kCash = QStringLiteral("110");
const QString kPrepaidCard = QStringLiteral("170");
const QString kCard = QStringLiteral("120");
const QString kEasyCheckCode = QStringLiteral("125");
const QString kEasyCheck = QStringLiteral("이지체크");
// Lockers named in a refusal at most; the rest are counted.
constexpr int kNamedLockers = 10;

struct TenderTable
{
    const char *table;
    const char *suffix;   // of the mirror's bill number
};
const TenderTable kTenderTables[] = {{"HA050MS", "D"}, {"HA040MS", "P"}};

// The payment-code update of the day (PR_HBI010_03; again inside the closing): per tender
// table one statement for the mirrors, whose keys come from the matching tender lines worked
// out once, then one for the lines, both rules at a time. Only lines under their old codes
// match. Returns the tender lines changed.
int recodeDay(db::Database &db, const QString &saleDate, bool lookFirst = false)
{
    const QString prefix = settingText(db, QStringLiteral("SUNBUL_CARD_PREFIX"));
    // Rules on a tender line (its columns under `alias`).
    const auto rules = [&prefix](const QString &alias) {
        return QStringLiteral("((%1PAY_CODE = :CASH AND SUBSTR(COALESCE(%1REMARKS, ''), 1, %2) "
                              "= :PREFIX) OR (%1PAY_CODE = :CARD AND COALESCE(%1REMARKS, '') "
                              "= :EASY_CHECK))")
            .arg(alias)
            .arg(prefix.size());
    };
    const QString newCode =
        QStringLiteral("CASE WHEN PAY_CODE = :CASH THEN :PREPAID_CARD ELSE :EASY_CHECK_CODE END");
    const Params matching{{QStringLiteral("SALE_DATE"), saleDate},
                          {QStringLiteral("CASH"), kCash},
                          {QStringLiteral("CARD"), kCard},
                          {QStringLiteral("PREFIX"), prefix},
                          {QStringLiteral("EASY_CHECK"), kEasyCheck}};
    // One read instead of the four updates when the lines are most likely recoded already.
    if (lookFirst
        && db.scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM HA050MS WHERE SALE_DATE = "
                                    ":SALE_DATE AND %1) + (SELECT COUNT(*) FROM HA040MS WHERE "
                                    "SALE_DATE = :SALE_DATE AND %1)")
                         .arg(rules(QString())),
                     matching)
               .startsWith(QLatin1Char('0')))
        return 0;
    int changed = 0;
    for (const TenderTable &t : kTenderTables) {
        Params p{{QStringLiteral("SALE_DATE"), saleDate},
                 {QStringLiteral("CASH"), kCash},
                 {QStringLiteral("CARD"), kCard},
                 {QStringLiteral("PREFIX"), prefix},
                 {QStringLiteral("EASY_CHECK"), kEasyCheck},
                 {QStringLiteral("PREPAID_CARD"), kPrepaidCard},
                 {QStringLiteral("EASY_CHECK_CODE"), kEasyCheckCode}};
        Params mirror = p;
        mirror.insert(QStringLiteral("UPJANG_CODE"), kUpjang);
        mirror.insert(QStringLiteral("POS_NO"), kPos);
        mirror.insert(QStringLiteral("SUFFIX"), QLatin1String(t.suffix));
        db.exec(QStringLiteral("UPDATE IA020MS SET PAY_CODE = %1 WHERE SALE_DATE = :SALE_DATE "
                               "AND UPJANG_CODE = :UPJANG_CODE AND POS_NO = :POS_NO "
                               "AND PAY_CODE IN (:CASH, :CARD) AND (BILL_NO, PAY_SEQ) IN ("
                               "SELECT T.LOCKER_NO || CAST(T.LOCKER_SEQ AS TEXT) || :SUFFIX, "
                               "T.SEQ_NO FROM %2 T WHERE T.SALE_DATE = :SALE_DATE AND %3)")
                    .arg(newCode, QLatin1String(t.table), rules(QStringLiteral("T."))),
                mirror);
        changed += db.exec(QStringLiteral("UPDATE %1 SET PAY_CODE = %2 WHERE SALE_DATE = "
                                          ":SALE_DATE AND %3")
                               .arg(QLatin1String(t.table), newCode, rules(QString())),
                           p);
    }
    return changed;
}

// "101-1, 102-1 외 3개" from visit keys.
QString lockerList(const QStringList &lockers, int total)
{
    QString text = lockers.mid(0, kNamedLockers).join(QStringLiteral(", "));
    if (total > kNamedLockers)
        text += QStringLiteral(" 외 %1개").arg(total - kNamedLockers);
    return text;
}

// What keeps the day from closing, counted on the server: visits not paid (by team: a visit
// whose PAY_YN is anything but 'Y', as server::unsettledTeamCount and the closing screen's
// counter count them) and in-settlement marks. "" when nothing is open.
QString openWork(db::Database &db, const QString &saleDate)
{
    // Visits not paid ("V") and marks ("M") in one read.
    db::Query q(db);
    q.setSql(QStringLiteral(
        "SELECT 'V' AS SRC, LOCKER_NO, LOCKER_SEQ, COME_COURSE, COME_TIME FROM HA010MS "
        "WHERE SALE_DATE = :SALE_DATE AND COALESCE(PAY_YN, 'N') <> 'Y' "
        "UNION ALL SELECT 'M', LOCKER_NO, LOCKER_SEQ, '', '' FROM HA090MS "
        "WHERE SALE_DATE = :SALE_DATE "
        "ORDER BY SRC, COME_TIME, COME_COURSE, LOCKER_NO, LOCKER_SEQ"));
    q.bind(QStringLiteral("SALE_DATE"), saleDate);
    q.open();
    QStringList unpaid;
    QStringList marked;
    QSet<QString> teams;
    int visits = 0;
    int marks = 0;
    while (q.next()) {
        const QString visit = QStringLiteral("%1-%2").arg(q.value(1).trimmed(), q.value(2).trimmed());
        if (q.value(0) == QLatin1String("V")) {
            if (unpaid.size() < kNamedLockers)
                unpaid << visit;
            ++visits;
            teams.insert(q.value(3).trimmed() + u'|' + q.value(4).trimmed());
        } else {
            if (marked.size() < kNamedLockers)
                marked << visit;
            ++marks;
        }
    }
    q.close();
    QStringList reasons;
    if (visits > 0)
        reasons << QStringLiteral("미정산 %1팀 %2명 (락카 %3)")
                       .arg(teams.size())
                       .arg(visits)
                       .arg(lockerList(unpaid, visits));
    if (marks > 0)
        reasons << QStringLiteral("정산중인 락카 %1개 (%2)").arg(marks).arg(lockerList(marked, marks));
    if (reasons.isEmpty())
        return {};
    return QStringLiteral("%1 영업일자에 정산이 끝나지 않은 내장객이 있어 마감할 수 없습니다.\r%2")
        .arg(FormatYmd(saleDate), reasons.join(QStringLiteral("\r")));
}

// The front's own sales of the day into IA010MS under "2001": per paid bill (settlement "D" +
// PAY_NO from HA070MS, prepaid "P" + PAY_NO from HA060MS) one line per sales item with an
// amount: green fee "21", cart "22", rental "23", each the sum of the bill's paid lines.
void postSales(db::ProcCall &call, const QString &saleDate)
{
    db::Database &db = call.db();
    struct Bills
    {
        const char *table;
        const char *kind;
        const char *amounts[3];   // green fee, cart, rental
    };
    static const Bills bills[] = {
        {"HA070MS", "D", {"PAY_ENTR_AMT", "PAY_CART_AMT", "PAY_RENT_AMT"}},
        {"HA060MS", "P", {"PREPAY_ENTR_AMT", "PREPAY_CART_AMT", "PREPAY_RENT_AMT"}},
    };
    static const char *const menus[] = {"21", "22", "23"};
    const Params day{{QStringLiteral("SALE_DATE"), saleDate},
                     {QStringLiteral("UPJANG_CODE"), kUpjang}};
    db.exec(QStringLiteral("DELETE FROM IA010MS WHERE SALE_DATE = :SALE_DATE "
                           "AND UPJANG_CODE = :UPJANG_CODE"),
            day);
    QStringList items;
    Params p = day;
    for (const Bills &b : bills) {
        for (int i = 0; i < 3; ++i)
            items << QStringLiteral("SELECT '%1' AS KIND, PAY_NO, %2 AS ITEM_SEQ, '%3' AS MENU_CODE, "
                                    "SUM(COALESCE(%4, 0)) AS AMT FROM %5 WHERE SALE_DATE = "
                                    ":SALE_DATE AND PAY_YN = 'Y' GROUP BY PAY_NO")
                         .arg(QLatin1String(b.kind))
                         .arg(i + 1)
                         .arg(QLatin1String(menus[i]), QLatin1String(b.amounts[i]),
                              QLatin1String(b.table));
    }
    p.insert(QStringLiteral("POS_NO"), kPos);
    p.insert(QStringLiteral("U_EMP_NO"), call.empNo());
    p.insert(QStringLiteral("U_IP"), call.ip());
    db.exec(QStringLiteral("INSERT INTO IA010MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, "
                           "BILL_SEQ, SALE_YN, MENU_CODE, UNIT_AMT, SALE_QTY, DC_RATE, DC_AMT, "
                           "SALE_AMT, COOK_METHOD, U_EMP_NO, U_IP, U_DATE) "
                           "SELECT :SALE_DATE, :UPJANG_CODE, :POS_NO, "
                           "KIND || CAST(PAY_NO AS TEXT), ITEM_SEQ, 'Y', MENU_CODE, AMT, 1, 0, 0, "
                           "AMT, 'N', :U_EMP_NO, :U_IP, %1 FROM (%2) X WHERE AMT <> 0")
                .arg(db.dialect().nowText(), items.join(QStringLiteral(" UNION ALL "))),
            p);
}

void registerPayCodeUpdate(db::ProcRegistry &registry)
{
    db::ProcDecl p(QStringLiteral("PR_HBI010_03"), db::ProcKind::Write);
    const db::InParam saleDate = p.in("ASALE_DATE");
    p.in("AU_EMP_NO");
    p.in("AU_IP");
    p.out("AERR_MSG");
    registry.add(p, [=](db::ProcCall &call) {
        db::Database &db = call.db();
        const QString date = call.date(saleDate);
        // A posting's lock of the day: the lines of a closed day stay as the closing left them.
        if (!closedDayRefusal(db, date).isEmpty())
            return call.refuse(QStringLiteral("%1은(는) 마감된 영업일자입니다. 입금구분은 "
                                              "마감 때 정리된 그대로 조회합니다.")
                                   .arg(FormatYmd(date)));
        recodeDay(db, date);
    });
}

void registerSaleClose(db::ProcRegistry &registry)
{
    db::ProcDecl p(QStringLiteral("PR_HBI010_01"), db::ProcKind::Write);
    const db::InParam saleDate = p.in("ASALE_DATE");
    p.in("AU_EMP_NO");
    p.in("AU_IP");
    p.out("AERR_MSG");
    registry.add(p, [=](db::ProcCall &call) {
        db::Database &db = call.db();
        const QString date = call.date(saleDate);
        const QString closeYn = lockDayForClosing(db, date);
        if (closeYn == QLatin1String("Y"))
            return call.refuse(QStringLiteral("%1은(는) 이미 마감된 영업일자입니다.")
                                   .arg(FormatYmd(date)));
        if (accountingHasTaken(db, date))
            return call.refuse(QStringLiteral("영업회계 시스템이 %1까지 일마감을 하였습니다. "
                                              "%2 영업일자는 마감할 수 없습니다.")
                                   .arg(FormatYmd(accountingClosedThrough(db)),
                                        FormatYmd(date)));
        const QString open = openWork(db, date);
        if (!open.isEmpty())
            return call.refuse(open);

        // Lines posted since the last search, recoded as the search would have.
        recodeDay(db, date, true);
        db.exec(QStringLiteral("UPDATE HC010MS SET CLOSE_YN = 'Y', CLOSE_EMP_NO = :EMP, "
                               "CLOSE_DATE = %1, U_EMP_NO = :EMP, U_IP = :IP, U_DATE = %1 "
                               "WHERE SALE_DATE = :SALE_DATE")
                    .arg(db.dialect().nowText()),
                {{QStringLiteral("SALE_DATE"), date},
                 {QStringLiteral("EMP"), call.empNo()},
                 {QStringLiteral("IP"), call.ip()}});
        postSales(call, date);
    });
}

void registerSaleCloseCancel(db::ProcRegistry &registry)
{
    db::ProcDecl p(QStringLiteral("PR_HBI010_02"), db::ProcKind::Write);
    const db::InParam saleDate = p.in("ASALE_DATE");
    const db::InParam closeEmpNo = p.in("ACLOSE_EMP_NO");
    const db::InParam closeEmpName = p.in("ACLOSE_EMP_NAME");
    p.in("AU_EMP_NO");
    p.in("AU_IP");
    p.out("AERR_MSG");
    registry.add(p, [=](db::ProcCall &call) {
        db::Database &db = call.db();
        const QString date = call.date(saleDate);
        const QString manager = call.text(closeEmpNo).trimmed();
        if (manager.isEmpty())
            return call.refuse(QStringLiteral("마감취소를 확인한 담당자가 없습니다."));
        if (accountingHasTaken(db, date))
            return call.refuse(QStringLiteral("영업회계 시스템이 %1까지 일마감을 하였습니다. "
                                              "%2 영업일자의 마감은 취소할 수 없습니다.")
                                   .arg(FormatYmd(accountingClosedThrough(db)),
                                        FormatYmd(date)));
        const QString closeYn = lockDayForClosing(db, date);
        if (closeYn != QLatin1String("Y"))
            return call.refuse(QStringLiteral("%1은(는) 마감되지 않은 영업일자입니다.")
                                   .arg(FormatYmd(date)));
        db.exec(QStringLiteral("DELETE FROM IA010MS WHERE SALE_DATE = :SALE_DATE "
                               "AND UPJANG_CODE = :UPJANG_CODE"),
                {{QStringLiteral("SALE_DATE"), date}, {QStringLiteral("UPJANG_CODE"), kUpjang}});
        db.exec(QStringLiteral("UPDATE HC010MS SET CLOSE_YN = 'N', CANCEL_EMP_NO = :MANAGER, "
                               "CANCEL_EMP_NAME = :MANAGER_NAME, CANCEL_DATE = %1, "
                               "U_EMP_NO = :EMP, U_IP = :IP, U_DATE = %1 "
                               "WHERE SALE_DATE = :SALE_DATE")
                    .arg(db.dialect().nowText()),
                {{QStringLiteral("SALE_DATE"), date},
                 {QStringLiteral("MANAGER"), manager},
                 {QStringLiteral("MANAGER_NAME"), call.text(closeEmpName).trimmed()},
                 {QStringLiteral("EMP"), call.empNo()},
                 {QStringLiteral("IP"), call.ip()}});
    });
}

} // namespace

void registerClosingProcedures(db::ProcRegistry &registry)
{
    registerPayCodeUpdate(registry);
    registerSaleClose(registry);
    registerSaleCloseCancel(registry);
}

} // namespace server
