#include "server/FrontDeskProcedures.h"

#include "core/BusinessCodes.h"
#include "server/Numbers.h"

#include <QRegularExpression>

// PR_HAH011_01: one meal coupon of a golf-and-stay package, sent to a mobile phone.
//
// Each saved row of the package coupon screen names a golf reservation of the package
// (ARSV_NO; its coupon row in CA022MS has business place 2001) and the typed phone number
// (ATEL_NO). The call
//  - refuses an empty or malformed phone number (Korean mobile: 010, 011, 016, 017, 018 or 019
//    and 7 or 8 more digits, hyphens optional), naming the reservation; nothing is written;
//  - gives the row its coupon number when it has none: "C" + the server's date yyyymmdd + a
//    six-digit running number of that date (counter "COUPON|yyyymmdd" of the number
//    allocator), so two desks saving at once never share a number; a number once given stays,
//    whatever the screen sends in ACOUPON_NO;
//  - stores the phone number (written 010-1234-5678) and the coupon number on the row;
//  - queues the coupon's text message in the outbox SM010MS (kind "COUPON", state "W"), which
//    the messaging service sends and marks "S".
//
// A coupon is queued once. Saving it again does nothing more while its last message goes (or
// went) to the same number. A new number is served so:
//  - the last message still waits (not taken by the sender yet): it is redirected to the new
//    number, so the old number never receives it;
//  - the last message was sent, or the sender gave up on it ("F"): one more message is queued
//    with the reference "<coupon>#2", "#3", ... (the outbox key is kind + reference).
// A coupon whose last message failed for good is queued again by a save with any number.

namespace server {
namespace {

const QString kCouponKind = QStringLiteral("COUPON");
const QString kSent(biz::kMessageSent);
const QString kWaiting(biz::kMessageWaiting);

// The phone number in its stored form "010-1234-5678", or empty when it is no mobile number.
QString normalMobile(const QString &typed)
{
    static const QRegularExpression re(
        QStringLiteral("^(01[016789])-?([0-9]{3,4})-?([0-9]{4})$"));
    const QRegularExpressionMatch m = re.match(typed.trimmed());
    if (!m.hasMatch())
        return {};
    return m.captured(1) + QLatin1Char('-') + m.captured(2) + QLatin1Char('-') + m.captured(3);
}

QString displayDate(const QString &ymd)
{
    return ymd.size() == 8 ? ymd.left(4) + QLatin1Char('-') + ymd.mid(4, 2) + QLatin1Char('-')
                                 + ymd.mid(6, 2)
                           : ymd;
}

struct CouponRow
{
    QString pkgRsvNo;
    QString remarks;
    QString chargeGubun;
    QString comeDate;
    QString guestName;
    QString couponNo;
};

// The coupon row of the reservation, locked for the rest of the save (PostgreSQL; SQLite's
// write transaction already holds the file).
bool lockCouponRow(db::Database &db, const QString &rsvNo, CouponRow *row)
{
    db::Query q(db);
    q.setSql(QStringLiteral("SELECT PKG_RSV_NO, REMARKS, CHARGE_GUBUN, COME_DATE, GUEST_NAME, "
                            "COUPON_NO FROM CA022MS WHERE RSV_NO = :RSV_NO "
                            "AND UPJANG_CODE = :UPJANG_CODE%1")
                 .arg(db.dialect().forUpdate()));
    q.bind(QStringLiteral("RSV_NO"), rsvNo)
        .bind(QStringLiteral("UPJANG_CODE"), QString(biz::kFrontUpjang));
    q.open();
    if (!q.next())
        return false;
    row->pkgRsvNo = q.value(0);
    row->remarks = q.value(1);
    row->chargeGubun = q.value(2);
    row->comeDate = q.value(3);
    row->guestName = q.value(4);
    row->couponNo = q.value(5).trimmed();
    q.close();
    return true;
}

// The meal of the coupon, by the rule of the coupon list: dinner at 소담한식당 for a first
// round charged 42 or 43 and for a second round on the package's check-in date, breakfast at
// the golf lounge otherwise.
QString mealText(db::Database &db, const CouponRow &row)
{
    const QString dinner = QStringLiteral("소담한식당(석식)");
    const QString breakfast = QStringLiteral("골프라운지(조식)");
    if (row.remarks == QLatin1String("1R"))
        return row.chargeGubun == QLatin1String("42") || row.chargeGubun == QLatin1String("43")
                   ? dinner
                   : breakfast;
    if (row.remarks == QLatin1String("2R")) {
        const QString checkIn = db.scalar(
            QStringLiteral("SELECT CHECKIN_DATE FROM CA010MS WHERE PKG_RSV_NO = :PKG_RSV_NO"),
            {{QStringLiteral("PKG_RSV_NO"), row.pkgRsvNo}});
        return !row.comeDate.isEmpty() && row.comeDate == checkIn ? dinner : breakfast;
    }
    return QStringLiteral("식사");
}

QString newCouponNo(db::Database &db)
{
    const QString today = db.scalar(QStringLiteral("SELECT ") + db.dialect().todayYmd());
    const QString prefix = QStringLiteral("C") + today;
    // Numbers stored before the counter existed (or by hand) are never handed out again.
    const QString highest = db.scalar(
        QStringLiteral("SELECT MAX(COUPON_NO) FROM CA022MS WHERE COUPON_NO LIKE :PREFIX"),
        {{QStringLiteral("PREFIX"), prefix + QLatin1Char('%')}});
    bool ok = false;
    qint64 floor = highest.size() == prefix.size() + 6 ? highest.mid(prefix.size()).toLongLong(&ok)
                                                       : 0;
    if (!ok)
        floor = 0;
    const qint64 seq = drawNumber(db, QStringLiteral("COUPON|") + today, floor);
    if (seq > 999999)
        throw db::DbError(QStringLiteral("오늘 발급할 수 있는 쿠폰번호를 모두 사용했습니다."));
    return prefix + QStringLiteral("%1").arg(seq, 6, 10, QLatin1Char('0'));
}

struct LastMessage
{
    qint64 msgNo = 0;
    QString phoneNo;
    QString status;
    int count = 0;     // messages of the coupon so far
};

LastMessage lastMessageOf(db::Database &db, const QString &couponNo)
{
    LastMessage last;
    db::Query q(db);
    q.setSql(QStringLiteral("SELECT MSG_NO, PHONE_NO, STATUS FROM SM010MS "
                            "WHERE MSG_KIND = :MSG_KIND AND (REF_KEY = :REF_KEY "
                            "OR REF_KEY LIKE :REF_LIKE) ORDER BY MSG_NO"));
    q.bind(QStringLiteral("MSG_KIND"), kCouponKind)
        .bind(QStringLiteral("REF_KEY"), couponNo)
        .bind(QStringLiteral("REF_LIKE"), couponNo + QStringLiteral("#%"));
    q.open();
    while (q.next()) {
        ++last.count;
        last.msgNo = q.value(0).toLongLong();
        last.phoneNo = q.value(1);
        last.status = q.value(2);
    }
    q.close();
    return last;
}

void queueMessage(db::ProcCall &call, const QString &refKey, const QString &phone,
                  const QString &text)
{
    db::Database &db = call.db();
    const qint64 msgNo = drawNextIn(db, QStringLiteral("SM010MS"), QStringLiteral("MSG_NO"), {});
    db::Query q(db);
    q.setSql(QStringLiteral("INSERT INTO SM010MS (MSG_NO, MSG_KIND, REF_KEY, PHONE_NO, MSG_TEXT, "
                            "STATUS, TRY_CNT, CREATED_DATE, U_EMP_NO, U_IP, U_DATE) VALUES "
                            "(:MSG_NO, :MSG_KIND, :REF_KEY, :PHONE_NO, :MSG_TEXT, :STATUS, 0, "
                            "%1, :U_EMP_NO, :U_IP, %1)")
                 .arg(db.dialect().nowText()));
    q.bind(QStringLiteral("MSG_NO"), msgNo)
        .bind(QStringLiteral("MSG_KIND"), kCouponKind)
        .bind(QStringLiteral("REF_KEY"), refKey)
        .bind(QStringLiteral("PHONE_NO"), phone)
        .bind(QStringLiteral("MSG_TEXT"), text)
        .bind(QStringLiteral("STATUS"), kWaiting)
        .bind(QStringLiteral("U_EMP_NO"), call.empNo())
        .bind(QStringLiteral("U_IP"), call.ip());
    q.exec();
}

// Redirects a message the sender has not taken yet; false when it was taken meanwhile.
bool redirectWaiting(db::ProcCall &call, qint64 msgNo, const QString &phone, const QString &text)
{
    db::Database &db = call.db();
    db::Query q(db);
    q.setSql(QStringLiteral("UPDATE SM010MS SET PHONE_NO = :PHONE_NO, MSG_TEXT = :MSG_TEXT, "
                            "U_EMP_NO = :U_EMP_NO, U_IP = :U_IP, U_DATE = %1 "
                            "WHERE MSG_NO = :MSG_NO AND STATUS = :STATUS")
                 .arg(db.dialect().nowText()));
    q.bind(QStringLiteral("PHONE_NO"), phone)
        .bind(QStringLiteral("MSG_TEXT"), text)
        .bind(QStringLiteral("U_EMP_NO"), call.empNo())
        .bind(QStringLiteral("U_IP"), call.ip())
        .bind(QStringLiteral("MSG_NO"), msgNo)
        .bind(QStringLiteral("STATUS"), kWaiting);
    return q.exec() == 1;
}

void sendCoupon(db::ProcCall &call, const QString &couponNo, const QString &phone,
                const QString &text)
{
    const LastMessage last = lastMessageOf(call.db(), couponNo);
    if (last.count == 0) {
        queueMessage(call, couponNo, phone, text);
        return;
    }
    const bool alive = last.status == kWaiting || last.status == kSent;
    if (alive && last.phoneNo == phone)
        return;   // queued or sent to this number already
    if (last.status == kWaiting && redirectWaiting(call, last.msgNo, phone, text))
        return;
    queueMessage(call, couponNo + QStringLiteral("#%1").arg(last.count + 1), phone, text);
}

} // namespace

void registerCouponProcedures(db::ProcRegistry &registry)
{
    db::ProcDecl p(QStringLiteral("PR_HAH011_01"), db::ProcKind::Write);
    p.in("AUPJANG_CODE");
    p.in("AGUBUN");
    const db::InParam rsvNo = p.in("ARSV_NO");
    p.in("ACHARGE_NAME");
    p.in("ACOME_DATE");
    p.in("ACOME_TIME");
    p.in("AGUEST_NAME");
    const db::InParam telNo = p.in("ATEL_NO");
    p.in("ACOUPON_NO");
    p.in("AREMARKS");
    p.in("AU_EMP_NO");
    p.in("AU_IP");
    const db::InParam editStatus = p.in("AEDITSTATUS");
    registry.add(p, [=](db::ProcCall &call) {
        const QString rsv = call.text(rsvNo).trimmed();
        if (rsv.isEmpty())
            throw db::DbError(QStringLiteral("쿠폰을 보낼 예약번호가 없습니다."));
        const QString state = call.text(editStatus).trimmed();
        if (state == QLatin1String("3"))
            throw db::DbError(
                QStringLiteral("예약번호 %1: 패키지 쿠폰은 삭제할 수 없습니다.").arg(rsv));
        if (!state.isEmpty() && state != QLatin1String("1") && state != QLatin1String("2"))
            throw db::DbError(
                QStringLiteral("예약번호 %1: 처리구분 '%2'은(는) 알 수 없습니다.").arg(rsv, state));
        const QString typed = call.text(telNo).trimmed();
        if (typed.isEmpty())
            throw db::DbError(
                QStringLiteral("예약번호 %1: 쿠폰을 보낼 핸드폰번호를 입력하십시오.").arg(rsv));
        const QString phone = normalMobile(typed);
        if (phone.isEmpty())
            throw db::DbError(QStringLiteral("예약번호 %1: 핸드폰번호가 올바르지 않습니다.\r"
                                             "010-1234-5678과 같이 입력하십시오.")
                                  .arg(rsv));

        db::Database &db = call.db();
        CouponRow row;
        if (!lockCouponRow(db, rsv, &row))
            throw db::DbError(
                QStringLiteral("예약번호 %1: 패키지 쿠폰 자료가 없습니다.").arg(rsv));
        const QString couponNo = row.couponNo.isEmpty() ? newCouponNo(db) : row.couponNo;

        db::Query q(db);
        q.setSql(QStringLiteral("UPDATE CA022MS SET TEL_NO = :TEL_NO, COUPON_NO = :COUPON_NO, "
                                "U_EMP_NO = :U_EMP_NO, U_IP = :U_IP, U_DATE = %1 "
                                "WHERE RSV_NO = :RSV_NO AND UPJANG_CODE = :UPJANG_CODE")
                     .arg(db.dialect().nowText()));
        q.bind(QStringLiteral("TEL_NO"), phone)
            .bind(QStringLiteral("COUPON_NO"), couponNo)
            .bind(QStringLiteral("U_EMP_NO"), call.empNo())
            .bind(QStringLiteral("U_IP"), call.ip())
            .bind(QStringLiteral("RSV_NO"), rsv)
            .bind(QStringLiteral("UPJANG_CODE"), QString(biz::kFrontUpjang));
        q.exec();

        const QString name = row.guestName.trimmed();
        const QString text = QStringLiteral("[패키지 식사쿠폰] %1%2 %3 쿠폰번호 %4")
                                 .arg(name.isEmpty() ? QString() : name + QStringLiteral("님 "),
                                      displayDate(row.comeDate), mealText(db, row), couponNo);
        sendCoupon(call, couponNo, phone, text);
    });
}

} // namespace server
