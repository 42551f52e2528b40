/*
 * Finds the visits of one business date (HA010MS, with the group name from FA010MS) by player
 * name, locker number or either, and hands the chosen row back in LockerInfo. The constructor adds
 * the two search fields and the grid's columns. bbtSearchClick builds the statement's tail from
 * whichever fields are filled and binds only the placeholders that tail used. bbtOKClick copies
 * the current row's fields by name. SaleDate has to be set before a search, since every statement
 * filters on it.
 */
#include "frontdesk/TfrmHZH060.h"

#include "core/Utils.h"
#include "framework/grid/RealGrid.h"

#include <QLineEdit>

TfrmHZH060::TfrmHZH060(QWidget *parent)
    : TCheckinLookup(QStringLiteral("frmHZH060"), parent)
    , edtComeName(new QLineEdit(panSearch))
    , edtLockerNo(new QLineEdit(panSearch))
{
    setWindowTitle(QStringLiteral("락카번호"));
    resize(820, 400);
    edtComeName->setObjectName(QStringLiteral("edtComeName"));
    edtComeName->setMaxLength(30);
    edtLockerNo->setObjectName(QStringLiteral("edtLockerNo"));
    edtLockerNo->setMaxLength(3);
    edtLockerNo->setFixedWidth(50);
    addCaptionedField(QStringLiteral("내장객명"), QStringLiteral("labComeName"), edtComeName);
    addCaptionedField(QStringLiteral("락카번호"), QStringLiteral("labLockerNo"), edtLockerNo);

    // Hidden columns keep fields such as LOCKER_SEQ, COME_COURSE, COME_TIME and RSV_NO under the
    // names bbtOKClick reads with currentValue, without showing them.
    const auto hidden = [](const char *field) {
        return TRealColumn(QString::fromLatin1(field)).hide();
    };
    rgrGrid->setColumns({
        TRealColumn(QStringLiteral("LOCKER_NO"), QStringLiteral("락카번호"), 55).center(),
        hidden("LOCKER_SEQ"),
        TRealColumn(QStringLiteral("COME_NAME"), QStringLiteral("내장객명"), 80),
        TRealColumn(QStringLiteral("MEMBER_NO"), QStringLiteral("회원번호"), 80).center(),
        TRealColumn(QStringLiteral("EVENT_NO"), QStringLiteral("단체번호"), 70).center(),
        TRealColumn(QStringLiteral("EVENT_NAME"), QStringLiteral("단체명"), 100),
        hidden("CHARGE_GUBUN"),
        TRealColumn(QStringLiteral("CHARGE_NAME"), QStringLiteral("요금구분"), 70),
        hidden("COME_COURSE"),
        TRealColumn(QStringLiteral("COURSE_NAME"), QStringLiteral("내장코스"), 55).center(),
        hidden("COME_TIME"),
        TRealColumn(QStringLiteral("DSP_COME_TIME"), QStringLiteral("티업시간"), 55).center(),
        hidden("RSV_NO"),
        hidden("RSV_AMT"),
        hidden("JIBUL_LOCKER_NO"),
        hidden("JIBUL_LOCKER_SEQ"),
        TRealColumn(QStringLiteral("PREPAY_TIME"), QStringLiteral("선불정산시간"), 85).center(),
        TRealColumn(QStringLiteral("PAY_YN"), QStringLiteral("정산여부"), 55).center(),
    });
    setSearchFields({edtComeName, edtLockerNo}, {edtComeName, edtLockerNo});
}

void TfrmHZH060::bbtSearchClick()
{
    TCheckinLookup::bbtSearchClick();
    // The name is used as typed while the locker number is trimmed, so a name of spaces alone
    // still adds the name condition.
    const QString name = edtComeName->text();
    const QString lockerNo = edtLockerNo->text().trimmed();
    QString condition;
    // With both fields filled a visit matches by either, not both: a name part "김" with locker
    // "12" lists every matching name plus locker 12. With neither filled the tail stays empty and
    // the whole date is listed.
    if (!name.isEmpty() && !lockerNo.isEmpty())
        condition = QStringLiteral(
            " AND (H.COME_NAME LIKE :COME_NAME OR H.LOCKER_NO = :LOCKER_NO)");
    else if (!name.isEmpty())
        condition = QStringLiteral(" AND H.COME_NAME LIKE :COME_NAME");
    else if (!lockerNo.isEmpty())
        condition = QStringLiteral(" AND H.LOCKER_NO = :LOCKER_NO");
    // DSP_COME_TIME turns a time such as "0730" into "07:30". The left join keeps visits that
    // belong to no group, with an empty group name.
    qryQuery.setSql(
        QStringLiteral(
            "SELECT H.LOCKER_NO, H.LOCKER_SEQ, H.COME_NAME, H.MEMBER_NO, H.EVENT_NO, "
            "E.EVENT_NAME, H.CHARGE_GUBUN, "
            "FN_GET_CODE_NAME('B0003', H.CHARGE_GUBUN) AS CHARGE_NAME, "
            "H.COME_COURSE, FN_GET_CODE_NAME('C0101', H.COME_COURSE) AS COURSE_NAME, "
            "H.COME_TIME, SUBSTR(H.COME_TIME, 1, 2) || ':' || SUBSTR(H.COME_TIME, 3, 2) "
            "AS DSP_COME_TIME, H.RSV_NO, FN_DZH030_02(H.RSV_NO) AS RSV_AMT, "
            "H.JIBUL_LOCKER_NO, H.JIBUL_LOCKER_SEQ, H.PREPAY_TIME, H.PAY_YN "
            "FROM HA010MS H LEFT JOIN FA010MS E ON E.EVENT_NO = H.EVENT_NO "
            "WHERE H.SALE_DATE = :SALE_DATE")
        + condition);
    qryQuery.bind(QStringLiteral("SALE_DATE"), SaleDate);
    // Each search value is bound only when the chosen tail put its placeholder into the statement.
    if (qryQuery.hasParam(QStringLiteral("COME_NAME")))
        qryQuery.bind(QStringLiteral("COME_NAME"), ContainsPattern(name));
    if (qryQuery.hasParam(QStringLiteral("LOCKER_NO")))
        qryQuery.bind(QStringLiteral("LOCKER_NO"), lockerNo);
    openLookup();
}

void TfrmHZH060::bbtOKClick()
{
    beginHandler(bbtOK);
    if (!hasRows()) {
        // The result is cleared before aborting, so an OK on an empty list leaves no earlier
        // choice behind.
        LockerInfo = TLockerInfo();
        Abort();
    }
    const auto v = [this](const char *field) { return currentValue(QString::fromLatin1(field)); };
    TLockerInfo info;
    info.LockerNo = v("LOCKER_NO");
    info.LockerSeq = v("LOCKER_SEQ");
    info.ComeCourse = v("COME_COURSE");
    info.ComeCourseName = v("COURSE_NAME");
    info.ComeTime = v("COME_TIME");
    info.ComeTimeText = v("DSP_COME_TIME");
    info.ComeName = v("COME_NAME");
    info.MemberNo = v("MEMBER_NO");
    info.EventNo = v("EVENT_NO");
    info.EventName = v("EVENT_NAME");
    info.ChargeGubun = v("CHARGE_GUBUN");
    info.ChargeName = v("CHARGE_NAME");
    info.RsvNo = v("RSV_NO");
    info.RsvDeposit = TextToInt64(v("RSV_AMT"));
    info.JibulLockerNo = v("JIBUL_LOCKER_NO");
    info.JibulLockerSeq = v("JIBUL_LOCKER_SEQ");
    info.PrepayTime = v("PREPAY_TIME");
    info.PayYN = v("PAY_YN");
    // Filled in a local and assigned whole, before the base OK handler runs, so the caller finds
    // every field of one row.
    LockerInfo = info;
    TCheckinLookup::bbtOKClick();
}
