/*
 * Registers two write procedures on the front desk's visits: PR_HAI010_05 adds or removes rentals,
 * and PR_HAI010_06 changes a visit's fee codes. Both name the visit by sale date, locker number
 * and locker sequence through visitOf, and lock the visit's HA010MS row before touching its lines,
 * so desks changing one visit queue behind each other. A settled visit (PAY_YN 'Y') is refused by
 * the rental add and by the fee change. The fee change also verifies the changer's password and
 * appends a history row to HA015HS, whether or not the visit row is saved yet.
 */
#include "server/FrontDeskProcedures.h"

#include "server/FeeEngine.h"
#include "server/FeePosting.h"
#include "server/Numbers.h"
#include "server/Server.h"
#include "core/Utils.h"

#include <optional>

namespace server {

namespace {

// Edit-status codes sent by the rental dialog. Any other status is refused before the database is
// touched.
const QString kAddRental = QStringLiteral("2");
const QString kRemoveRentals = QStringLiteral("3");

// The visit as the fee change and the rentals need it, read under the row lock (FOR UPDATE on
// PostgreSQL) so that two desks changing one visit wait for each other.
struct VisitState
{
    // Compared with "Y" to refuse a visit that is already settled.
    QString payYn;
    // Kept as the new round when the fee change sends an empty round code.
    QString roundGubun;
};

// Returns nullopt when the visit has no row; otherwise the row lock stays held until the caller's
// transaction ends.
std::optional<VisitState> lockVisitRow(db::Database &db, const VisitKey &visit)
{
    db::Query q(db);
    q.setSql(QStringLiteral("SELECT PAY_YN, ROUND_GUBUN FROM HA010MS WHERE SALE_DATE = :SALE_DATE "
                            "AND LOCKER_NO = :LOCKER_NO AND LOCKER_SEQ = :LOCKER_SEQ%1")
                 .arg(db.dialect().forUpdate()));
    q.bind(QStringLiteral("SALE_DATE"), visit.saleDate)
        .bind(QStringLiteral("LOCKER_NO"), visit.lockerNo)
        .bind(QStringLiteral("LOCKER_SEQ"), visit.lockerSeq);
    q.open();
    if (!q.next())
        return std::nullopt;
    // Columns follow the SELECT order: PAY_YN first, then ROUND_GUBUN.
    VisitState v{q.value(0), q.value(1)};
    q.close();
    return v;
}

QString visitText(const VisitKey &visit)
{
    // Used only in refusal messages. For example, locker number 12 with sequence 2 ends the text
    // with "12-2".
    return QStringLiteral("%1 락카 %2-%3").arg(visit.saleDate, visit.lockerNo).arg(visit.lockerSeq);
}

// The visit named by ASALE_DATE, ALOCKER_NO and ALOCKER_SEQ; refused when incomplete.
VisitKey visitOf(const db::ProcCall &call, const db::InParam &saleDate,
                 const db::InParam &lockerNo, const db::InParam &lockerSeq)
{
    VisitKey key;
    // The date comes through the call's date conversion. The locker number is trimmed before the
    // empty check, so all-blank input is refused.
    key.saleDate = call.date(saleDate);
    key.lockerNo = call.text(lockerNo).trimmed();
    if (key.lockerNo.isEmpty())
        throw db::DbError(QStringLiteral("%1: 락카번호가 없습니다.").arg(call.name()));
    key.lockerSeq = call.number(lockerSeq);
    // A sequence of 0 or below is refused, and the message shows the raw text as typed rather than
    // the parsed number.
    if (key.lockerSeq < 1) {
        throw db::DbError(QStringLiteral("%1: 락카순번이 올바르지 않습니다: %2")
                              .arg(call.name(), call.text(lockerSeq)));
    }
    return key;
}

// True when the visit already holds a row of this rental menu (after a removal of its rentals
// only settled or prepaid ones are left): the menu is not charged a second time.
bool rentsMenu(db::Database &db, const VisitKey &visit, const QString &menuCode)
{
    // Counts the visit's rent-fee rows with this menu code. Any match makes an add a silent no-op
    // rather than a second charge.
    return TextToInt64(db.scalar(
               QStringLiteral("SELECT COUNT(*) FROM HA020MS WHERE SALE_DATE = :SALE_DATE "
                              "AND LOCKER_NO = :LOCKER_NO AND LOCKER_SEQ = :LOCKER_SEQ "
                              "AND MENU_GUBUN = :MENU_GUBUN AND MENU_CODE = :MENU_CODE"),
               {{QStringLiteral("SALE_DATE"), visit.saleDate},
                {QStringLiteral("LOCKER_NO"), visit.lockerNo},
                {QStringLiteral("LOCKER_SEQ"), QString::number(visit.lockerSeq)},
                {QStringLiteral("MENU_GUBUN"), kMenuRentFee},
                {QStringLiteral("MENU_CODE"), menuCode}}))
           > 0;
}

// The visit's green fee as its rows hold it now; nothing when it has no green-fee row.
std::optional<qint64> currentGreenFee(db::Database &db, const VisitKey &visit)
{
    db::Query q(db);
    // COUNT separates a visit with no green-fee rows from one whose rows sum to zero; SUM is
    // coalesced to 0 either way.
    q.setSql(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(SALE_AMT), 0) FROM HA020MS "
                            "WHERE SALE_DATE = :SALE_DATE AND LOCKER_NO = :LOCKER_NO "
                            "AND LOCKER_SEQ = :LOCKER_SEQ AND MENU_GUBUN = :MENU_GUBUN"));
    q.bind(QStringLiteral("SALE_DATE"), visit.saleDate)
        .bind(QStringLiteral("LOCKER_NO"), visit.lockerNo)
        .bind(QStringLiteral("LOCKER_SEQ"), visit.lockerSeq)
        .bind(QStringLiteral("MENU_GUBUN"), kMenuGreenFee);
    q.open();
    std::optional<qint64> fee;
    // For example, rows of 30000 and 0 give 30000, while no rows at all leave the result empty,
    // not 0.
    if (q.next() && TextToInt64(q.value(0)) > 0)
        fee = TextToInt64(q.value(1));
    q.close();
    return fee;
}

void registerRentals(db::ProcRegistry &registry)
{
    // The rental dialog: "3" removes the visit's rentals that are neither settled nor prepaid,
    // then "2" adds one rental per ticked menu, all in the dialog's transaction.
    db::ProcDecl p(QStringLiteral("PR_HAI010_05"), db::ProcKind::Write);
    const db::InParam saleDate = p.in("ASALE_DATE");
    const db::InParam lockerNo = p.in("ALOCKER_NO");
    const db::InParam lockerSeq = p.in("ALOCKER_SEQ");
    const db::InParam menuCode = p.in("AMENU_CODE");
    p.in("ACOME_COURSE");
    p.in("ACOME_TIME");
    p.in("AGUEST_TYPE");
    p.in("AMEMBER_NO");
    p.in("AU_EMP_NO");
    p.in("AU_IP");
    const db::InParam editStatus = p.in("AEDITSTATUS");
    registry.add(p, [=](db::ProcCall &call) {
        // The status is trimmed first, so " 2" is accepted as an add.
        const QString status = call.text(editStatus).trimmed();
        if (status != kAddRental && status != kRemoveRentals) {
            throw db::DbError(QStringLiteral("PR_HAI010_05: 처리구분은 '2'(대여) 또는 "
                                             "'3'(대여취소)만 가능합니다."));
        }
        db::Database &db = call.db();
        // The visit key is validated before any lock, so a malformed call fails without waiting on
        // another desk.
        const VisitKey visit = visitOf(call, saleDate, lockerNo, lockerSeq);
        if (status == kRemoveRentals) {
            // The visit first, as every posting to it: a second desk saving the same visit's
            // rentals waits here and then removes what the first one added (its save is the
            // one that stands), and a cashier settling the visit, who takes the visit before
            // its lines, is never waited for the other way round.
            lockVisitRow(db, visit);
            // The card-discount item is of another sales item and stays.
            removeRentals(db, visit);
            return;
        }

        // An empty menu code is refused before the visit row is locked.
        const QString code = call.text(menuCode).trimmed();
        if (code.isEmpty())
            throw db::DbError(QStringLiteral("대여메뉴코드을(를) 먼저 입력하십시오."));
        const std::optional<VisitState> state = lockVisitRow(db, visit);
        if (!state) {
            throw db::DbError(
                QStringLiteral("내장객 정보가 없습니다. (%1)").arg(visitText(visit)));
        }
        if (state->payYn == QLatin1String("Y")) {
            throw db::DbError(QStringLiteral("정산이 끝난 내장객에게는 물품을 대여할 수 없습니다. "
                                             "(%1)")
                                  .arg(visitText(visit)));
        }
        // The price is looked up under kFrontUpjang. The code must exist there and carry the
        // rent-fee menu kind.
        const MenuPrice menu = menuPrice(db, kFrontUpjang, code);
        if (!menu.found)
            throw db::DbError(QStringLiteral("등록되지 않은 대여메뉴입니다: %1").arg(code));
        if (menu.menuGubun != kMenuRentFee)
            throw db::DbError(QStringLiteral("대여메뉴가 아닙니다: %1").arg(code));
        // A menu the visit already rents returns success without posting, so a repeated tick
        // leaves exactly one row.
        if (rentsMenu(db, visit, code))
            return;
        // The audit fields are the calling user's, not the changer's.
        postRental(db, visit, code, PostAudit{call.empNo(), call.ip()});
    });
}

void registerFeeChange(db::ProcRegistry &registry)
{
    // The fee-change dialog: the changer is checked (employee and password), the change is kept
    // in the history HA015HS, and a visit already saved takes the new codes and its green fee
    // is posted again, so that the change stands without a further save of the check-in.
    // The password is only verified: it is never written and never part of a message.
    db::ProcDecl p(QStringLiteral("PR_HAI010_06"), db::ProcKind::Write);
    const db::InParam saleDate = p.in("ASALE_DATE");
    const db::InParam comeCourse = p.in("ACOME_COURSE");
    const db::InParam comeTime = p.in("ACOME_TIME");
    const db::InParam lockerNo = p.in("ALOCKER_NO");
    const db::InParam lockerSeq = p.in("ALOCKER_SEQ");
    const db::InParam comeName = p.in("ACOME_NAME");
    const db::InParam memberNo = p.in("AMEMBER_NO");
    const db::InParam guestType = p.in("AGUEST_TYPE");
    const db::InParam beforeBusiness = p.in("ABEFORE_BUSINESS_GUBUN");
    const db::InParam beforeCharge = p.in("ABEFORE_CHARGE_GUBUN");
    const db::InParam beforeRate = p.in("ABEFORE_RATE_GUBUN");
    const db::InParam beforeRound = p.in("ABEFORE_ROUND_GUGUN");
    const db::InParam beforeDetail = p.in("ABEFORE_DETAIL_GUBUN");
    const db::InParam afterBusiness = p.in("AAFTER_BUSINESS_GUBUN");
    const db::InParam afterCharge = p.in("AAFTER_CHARGE_GUBUN");
    const db::InParam afterRate = p.in("AAFTER_RATE_GUBUN");
    const db::InParam afterRound = p.in("AAFTER_ROUND_GUGUN");
    const db::InParam afterDetail = p.in("AAFTER_DETAIL_GUBUN");
    const db::InParam changeEmpNo = p.in("ACHANGE_EMP_NO");
    p.in("ACHANGE_EMP_NAME");
    const db::InParam changePassword = p.in("ACHANGE_PASSWORD");
    const db::InParam changeRemark = p.in("ACHANGE_REMARK");
    p.in("AU_EMP_NO");
    p.in("AU_IP");
    registry.add(p, [=](db::ProcCall &call) {
        db::Database &db = call.db();
        const VisitKey visit = visitOf(call, saleDate, lockerNo, lockerSeq);
        // Each new code is trimmed, and only the round is exempt from the check below.
        const QString charge = call.text(afterCharge).trimmed();
        const QString rate = call.text(afterRate).trimmed();
        const QString business = call.text(afterBusiness).trimmed();
        const QString detail = call.text(afterDetail).trimmed();
        const QString round = call.text(afterRound).trimmed();
        // A change of round alone is refused. For example, empty charge, rate, business and detail
        // codes with round "2" still raise the error.
        if (charge.isEmpty() && rate.isEmpty() && business.isEmpty() && detail.isEmpty()) {
            throw db::DbError(QStringLiteral(
                "변경된 요금 정보가 없습니다.\r요금구분, 제약할인구분 또는 라운드구분을 "
                "선택하여 요금을 다시 계산한 뒤 확인하십시오."));
        }

        // The changer: an employee of ZA010MS whose password is the one typed.
        const QString empNo = call.text(changeEmpNo).trimmed();
        // The changer must be an existing ZA010MS employee. The history stores the name read from
        // ZA010MS, not a name sent by the caller.
        if (empNo.isEmpty())
            throw db::DbError(QStringLiteral("변경자ID을(를) 먼저 입력하십시오."));
        db::Query emp(db);
        emp.setSql(QStringLiteral("SELECT EMP_NAME FROM ZA010MS WHERE EMP_NO = :EMP_NO"));
        emp.bind(QStringLiteral("EMP_NO"), empNo);
        emp.open();
        if (!emp.next())
            throw db::DbError(QStringLiteral("등록되지 않은 변경자ID입니다: %1").arg(empNo));
        const QString empName = emp.value(0);
        emp.close();
        // The password text goes to FN_ZA010MS_02 untrimmed, and only its pass or fail result is
        // used.
        if (!FN_ZA010MS_02(db, empNo, call.text(changePassword)))
            throw db::DbError(QStringLiteral("변경자의 비밀번호가 맞지 않습니다."));

        // The caller's own audit fields are recorded separately from the changer who authorized
        // the change.
        const PostAudit audit{call.empNo(), call.ip()};
        std::optional<qint64> beforeFee;
        qint64 afterFee = 0;
        // With a saved visit, the codes are updated and the green fee is posted again under the
        // row lock taken here.
        if (const std::optional<VisitState> state = lockVisitRow(db, visit)) {
            if (state->payYn == QLatin1String("Y")) {
                throw db::DbError(QStringLiteral("정산이 끝난 내장객의 요금은 변경할 수 "
                                                 "없습니다. (%1)")
                                      .arg(visitText(visit)));
            }
            // Read before the update and the repost, so it captures the fee the change replaces.
            beforeFee = currentGreenFee(db, visit);
            db::Query q(db);
            q.setSql(QStringLiteral(
                         "UPDATE HA010MS SET CHARGE_GUBUN = :CHARGE_GUBUN, "
                         "RATE_GUBUN = :RATE_GUBUN, ROUND_GUBUN = :ROUND_GUBUN, "
                         "BUSINESS_GUBUN = :BUSINESS_GUBUN, DETAIL_GUBUN = :DETAIL_GUBUN, "
                         "U_EMP_NO = :U_EMP_NO, U_IP = :U_IP, U_DATE = %1 "
                         "WHERE SALE_DATE = :SALE_DATE AND LOCKER_NO = :LOCKER_NO "
                         "AND LOCKER_SEQ = :LOCKER_SEQ")
                         .arg(db.dialect().nowText()));
            q.bind(QStringLiteral("CHARGE_GUBUN"), charge)
                .bind(QStringLiteral("RATE_GUBUN"), rate)
                .bind(QStringLiteral("ROUND_GUBUN"), round.isEmpty() ? state->roundGubun : round)
                .bind(QStringLiteral("BUSINESS_GUBUN"), business)
                .bind(QStringLiteral("DETAIL_GUBUN"), detail)
                .bind(QStringLiteral("U_EMP_NO"), audit.empNo)
                .bind(QStringLiteral("U_IP"), audit.ip)
                .bind(QStringLiteral("SALE_DATE"), visit.saleDate)
                .bind(QStringLiteral("LOCKER_NO"), visit.lockerNo)
                .bind(QStringLiteral("LOCKER_SEQ"), visit.lockerSeq);
            q.exec();
            // The visit's green fee is reposted from the updated codes, and the history's new fee
            // is the posted sale amount.
            const GreenFeePosting posted = postVisitGreenFee(db, visit, audit);
            afterFee = posted.tax.saleAmt;
            // The guest type follows the new charge kind (as the desk's screen shows it), so
            // that the desk's next save of the visit changes nothing the cashier holds.
            if (!posted.fee.guestType.isEmpty()) {
                db.exec(QStringLiteral("UPDATE HA010MS SET GUEST_TYPE = :GUEST_TYPE "
                                       "WHERE SALE_DATE = :SALE_DATE AND LOCKER_NO = :LOCKER_NO "
                                       "AND LOCKER_SEQ = :LOCKER_SEQ"),
                        {{QStringLiteral("GUEST_TYPE"), posted.fee.guestType},
                         {QStringLiteral("SALE_DATE"), visit.saleDate},
                         {QStringLiteral("LOCKER_NO"), visit.lockerNo},
                         {QStringLiteral("LOCKER_SEQ"), QString::number(visit.lockerSeq)}});
            }
        } else {
            // A check-in row not saved yet: the history keeps what the fee would be.
            FeeRequest req;
            req.saleDate = visit.saleDate;
            req.memberNo = call.text(memberNo).trimmed();
            req.chargeGubun = charge;
            req.rateGubun = rate;
            req.roundGubun = round;
            req.comeCourse = call.text(comeCourse).trimmed();
            req.comeTime = call.text(comeTime).trimmed();
            // The fee is computed from the dialog's codes, member number, course and time, as
            // determineFee resolves them.
            afterFee = determineFee(db, req).greenFee;
        }

        // CHANGE_SEQ is the next number within this visit's history rows.
        const qint64 seq = drawNextIn(db, QStringLiteral("HA015HS"), QStringLiteral("CHANGE_SEQ"),
                                      {{QStringLiteral("SALE_DATE"), visit.saleDate},
                                       {QStringLiteral("LOCKER_NO"), visit.lockerNo},
                                       {QStringLiteral("LOCKER_SEQ"),
                                        QString::number(visit.lockerSeq)}});
        db::Query q(db);
        // One dialect "now" expression fills both CHANGE_DATE and U_DATE.
        q.setSql(QStringLiteral(
                     "INSERT INTO HA015HS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, CHANGE_SEQ, "
                     "COME_COURSE, COME_TIME, COME_NAME, MEMBER_NO, GUEST_TYPE, "
                     "BEFORE_BUSINESS_GUBUN, BEFORE_CHARGE_GUBUN, BEFORE_RATE_GUBUN, "
                     "BEFORE_ROUND_GUBUN, BEFORE_DETAIL_GUBUN, AFTER_BUSINESS_GUBUN, "
                     "AFTER_CHARGE_GUBUN, AFTER_RATE_GUBUN, AFTER_ROUND_GUBUN, "
                     "AFTER_DETAIL_GUBUN, BEFORE_GREEN_FEE, AFTER_GREEN_FEE, CHANGE_EMP_NO, "
                     "CHANGE_EMP_NAME, CHANGE_REMARK, CHANGE_IP, CHANGE_DATE, U_EMP_NO, U_IP, "
                     "U_DATE) VALUES (:SALE_DATE, :LOCKER_NO, :LOCKER_SEQ, :CHANGE_SEQ, "
                     ":COME_COURSE, :COME_TIME, :COME_NAME, :MEMBER_NO, :GUEST_TYPE, "
                     ":BEFORE_BUSINESS_GUBUN, :BEFORE_CHARGE_GUBUN, :BEFORE_RATE_GUBUN, "
                     ":BEFORE_ROUND_GUBUN, :BEFORE_DETAIL_GUBUN, :AFTER_BUSINESS_GUBUN, "
                     ":AFTER_CHARGE_GUBUN, :AFTER_RATE_GUBUN, :AFTER_ROUND_GUBUN, "
                     ":AFTER_DETAIL_GUBUN, :BEFORE_GREEN_FEE, :AFTER_GREEN_FEE, :CHANGE_EMP_NO, "
                     ":CHANGE_EMP_NAME, :CHANGE_REMARK, :CHANGE_IP, %1, :U_EMP_NO, :U_IP, %1)")
                     .arg(db.dialect().nowText()));
        q.bind(QStringLiteral("SALE_DATE"), visit.saleDate)
            .bind(QStringLiteral("LOCKER_NO"), visit.lockerNo)
            .bind(QStringLiteral("LOCKER_SEQ"), QString::number(visit.lockerSeq))
            .bind(QStringLiteral("CHANGE_SEQ"), seq)
            .bind(QStringLiteral("COME_COURSE"), call.text(comeCourse).trimmed())
            .bind(QStringLiteral("COME_TIME"), call.text(comeTime).trimmed())
            .bind(QStringLiteral("COME_NAME"), call.text(comeName))
            .bind(QStringLiteral("MEMBER_NO"), call.text(memberNo).trimmed())
            .bind(QStringLiteral("GUEST_TYPE"), call.text(guestType).trimmed())
            .bind(QStringLiteral("BEFORE_BUSINESS_GUBUN"), call.text(beforeBusiness).trimmed())
            .bind(QStringLiteral("BEFORE_CHARGE_GUBUN"), call.text(beforeCharge).trimmed())
            .bind(QStringLiteral("BEFORE_RATE_GUBUN"), call.text(beforeRate).trimmed())
            .bind(QStringLiteral("BEFORE_ROUND_GUBUN"), call.text(beforeRound).trimmed())
            .bind(QStringLiteral("BEFORE_DETAIL_GUBUN"), call.text(beforeDetail).trimmed())
            .bind(QStringLiteral("AFTER_BUSINESS_GUBUN"), business)
            .bind(QStringLiteral("AFTER_CHARGE_GUBUN"), charge)
            .bind(QStringLiteral("AFTER_RATE_GUBUN"), rate)
            .bind(QStringLiteral("AFTER_ROUND_GUBUN"), round)
            .bind(QStringLiteral("AFTER_DETAIL_GUBUN"), detail)
            .bind(QStringLiteral("BEFORE_GREEN_FEE"),
                  beforeFee ? QString::number(*beforeFee) : QString())
            .bind(QStringLiteral("AFTER_GREEN_FEE"), afterFee)
            .bind(QStringLiteral("CHANGE_EMP_NO"), empNo)
            .bind(QStringLiteral("CHANGE_EMP_NAME"), empName)
            .bind(QStringLiteral("CHANGE_REMARK"), call.text(changeRemark))
            .bind(QStringLiteral("CHANGE_IP"), call.ip())
            .bind(QStringLiteral("U_EMP_NO"), audit.empNo)
            .bind(QStringLiteral("U_IP"), audit.ip);
        q.exec();
    });
}

} // namespace

void registerRentalProcedures(db::ProcRegistry &registry)
{
    // Registers the rental procedure and then the fee-change procedure into the same registry.
    registerRentals(registry);
    registerFeeChange(registry);
}

} // namespace server
