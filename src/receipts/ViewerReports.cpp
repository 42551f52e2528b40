/*
 * Builds the report viewer's usage-detail receipts and its reservation confirmation from the
 * database, and registers them with the viewer. Each builder checks its parameter list, reads rows
 * with readReportTable, rewrites dates and tee times for display, then fills a TfrmHZP000 list
 * layout and hands that layout's report to the caller through handOver. buildUsageDetail serves
 * all three usage units; unitText only picks the title and the join that decides which visits
 * share the requested visit's unit. registerReceiptViewerReports binds each viewer class's file
 * name to its builder, and createReceiptViewerWindows makes one window per viewer class.
 */
#include "receipts/ViewerReports.h"

#include "receipts/ReportQuery.h"
#include "framework/TfrmHZP000.h"
#include "core/BusinessCodes.h"
#include "core/Utils.h"
#include "standins/reportviewer/ViewerRegistry.h"

namespace {

// Cell alignments of the list columns, each centred vertically.
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCenter = Qt::AlignHCenter | Qt::AlignVCenter;
// Thousands-separated amount format, so 192000 shows as 192,000.
const QString kAmount = QStringLiteral("#,##0");

// A list layout handed to the viewer: the report leaves the layout, which then lives as the
// report's child (its hooks stay valid as long as the report).
std::unique_ptr<Report> handOver(TfrmHZP000 *layout)
{
    // prepare runs while the layout still holds its report; the report is detached before the
    // layout is put under it, so the two never parent each other and the returned pointer owns
    // both.
    layout->prepare();
    Report *report = layout->qrpReport;
    report->setParent(nullptr);
    layout->setParent(report);
    return std::unique_ptr<Report>(report);
}

// Tee time "0710" becomes "07:10"; a trimmed value of any other length, such as "710", is returned
// as it is.
QString hhmm(const QString &time)
{
    const QString t = time.trimmed();
    return t.size() == 4 ? t.left(2) + QLatin1Char(':') + t.mid(2) : t;
}

// The formatted date, followed by a space and the weekday name only when WeekdayName gives one.
QString dateWithWeekday(const QString &ymd)
{
    const QString weekday = WeekdayName(ymd);
    return FormatYmd(ymd) + (weekday.isEmpty() ? QString() : QLatin1Char(' ') + weekday);
}

// A usage unit's report title and the join condition tying the listed visits T to the requested
// visit V.
struct UnitText
{
    const char *title;
    const char *join;
};

UnitText unitText(UsageUnit unit)
{
    switch (unit) {
    case UsageUnit::Team:
        return {"팀 이용내역 영수증",
                "T.COME_COURSE = V.COME_COURSE AND T.COME_TIME = V.COME_TIME"};
    case UsageUnit::PayingLocker:
        return {"지불락카 이용내역 영수증",
                "T.JIBUL_LOCKER_NO = V.JIBUL_LOCKER_NO AND T.JIBUL_LOCKER_SEQ = V.JIBUL_LOCKER_SEQ"};
    case UsageUnit::Group:
        return {"단체 이용내역 영수증",
                "T.EVENT_NO = V.EVENT_NO AND COALESCE(V.EVENT_NO, '') <> ''"};
    }
    // A value outside the enum joins nothing, so the caller reports that no usage exists.
    return {"", "1 = 0"};
}

// The sum of a visit's sales of the menu kinds bound to the named parameters `menus`.
QString chargeSum(const char *menus, const char *alias)
{
    // menus is pasted into the IN list, so several named parameters can be passed, as in
    // ":MENU_OTHER_RENT, :MENU_RENT"; COALESCE turns a visit without such sales into 0 instead of
    // NULL.
    return QStringLiteral("COALESCE((SELECT SUM(G.SALE_AMT) FROM HA020MS G "
                          "WHERE G.SALE_DATE = T.SALE_DATE AND G.LOCKER_NO = T.LOCKER_NO "
                          "AND G.LOCKER_SEQ = T.LOCKER_SEQ AND G.MENU_GUBUN IN (%1)), 0) AS %2")
        .arg(QString::fromLatin1(menus), QString::fromLatin1(alias));
}

} // namespace

std::unique_ptr<Report> buildUsageDetail(UsageUnit unit, const QStringList &params,
                                         QString *error)
{
    // A missing entry reads as an empty string, so fewer than three parameters fail the check
    // below.
    const QString date = params.value(0).trimmed();
    const QString lockerNo = params.value(1).trimmed();
    const QString lockerSeq = params.value(2).trimmed();
    if (!IsValidYmd(date) || lockerNo.isEmpty() || lockerSeq.isEmpty()) {
        *error = QStringLiteral("영업일자, 락카번호, 락카순번이 필요합니다.");
        return nullptr;
    }
    const UnitText text = unitText(unit);
    // One row per visit of V's unit: its names from the code tables, the green, cart and rental
    // fees from HA020MS, and as HUBL_AMT the HA030MS sales whose DECI_LOCKER_NO and
    // DECI_LOCKER_SEQ are that visit's.
    const QString sql =
        QStringLiteral("SELECT T.LOCKER_NO, T.COME_NAME, "
                       "FN_GET_CODE_NAME('B0003', T.CHARGE_GUBUN) AS CHARGE_NAME, "
                       "FN_GET_CODE_NAME('C0101', T.COME_COURSE) AS COURSE_NAME, T.COME_TIME, ")
        + chargeSum(":MENU_GREEN", "GREEN_FEE") + QStringLiteral(", ")
        + chargeSum(":MENU_CART", "CART_FEE") + QStringLiteral(", ")
        + chargeSum(":MENU_OTHER_RENT, :MENU_RENT", "RENT_FEE")
        + QStringLiteral(", COALESCE((SELECT SUM(S.SALE_AMT) FROM HA030MS S "
                         "WHERE S.SALE_DATE = T.SALE_DATE AND S.DECI_LOCKER_NO = T.LOCKER_NO "
                         "AND S.DECI_LOCKER_SEQ = T.LOCKER_SEQ), 0) AS HUBL_AMT "
                         "FROM HA010MS V JOIN HA010MS T ON T.SALE_DATE = V.SALE_DATE AND ")
        + QString::fromLatin1(text.join)
        + QStringLiteral(" WHERE V.SALE_DATE = :SALE_DATE AND V.LOCKER_NO = :LOCKER_NO "
                         "AND V.LOCKER_SEQ = :LOCKER_SEQ "
                         "ORDER BY T.COME_COURSE, T.COME_TIME, T.COME_SEQ, T.LOCKER_NO");
    ReportTable table;
    // The menu codes are bound as parameters rather than pasted into the statement.
    if (!readReportTable(sql, {{QStringLiteral("SALE_DATE"), date},
                               {QStringLiteral("LOCKER_NO"), lockerNo},
                               {QStringLiteral("LOCKER_SEQ"), lockerSeq},
                               {QStringLiteral("MENU_GREEN"), QString(biz::kMenuGreenFee)},
                               {QStringLiteral("MENU_CART"), QString(biz::kMenuCartFee)},
                               {QStringLiteral("MENU_OTHER_RENT"), QString(biz::kMenuOtherRent)},
                               {QStringLiteral("MENU_RENT"), QString(biz::kMenuRentFee)}},
                         table)) {
        *error = QStringLiteral("이용내역을 읽지 못했습니다.");
        return nullptr;
    }
    // With the Group join, a visit without an event number matches nothing and also ends here.
    if (table.rows.isEmpty()) {
        *error = QStringLiteral("%1 %2-%3 의 이용내역이 없습니다.")
                     .arg(FormatYmd(date), lockerNo, lockerSeq);
        return nullptr;
    }
    // Tee time as hh:mm and the total of each visit.
    const int time = table.columnIndex(QStringLiteral("COME_TIME"));
    // TOTAL_AMT is appended to the columns and to each row in the same position, so the new cell
    // lines up with its header.
    table.columns << QStringLiteral("TOTAL_AMT");
    for (QStringList &row : table.rows) {
        row[time] = hhmm(row.at(time));
        qint64 total = 0;
        // Unreadable amounts count as 0; for example 150000 + 30000 + 0 + 12000 gives 192000.
        for (const char *c : {"GREEN_FEE", "CART_FEE", "RENT_FEE", "HUBL_AMT"})
            total += parseReportAmount(row.value(table.columnIndex(QLatin1String(c)))).value_or(0);
        row << QString::number(total);
    }

    // The layout name follows the unit's enum value: Team 0 gives frmHAR035, PayingLocker
    // frmHAR036 and Group frmHAR037, matching the viewer classes.
    auto *layout = new TfrmHZP000(QStringLiteral("frmHAR03%1").arg(int(unit) + 5));
    layout->setLabelText(QStringLiteral("qrlTitle"), QString::fromUtf8(text.title));
    layout->setLabelText(QStringLiteral("qrlCondition"),
                         QStringLiteral("영업일자 :  %1     락카번호 :  %2-%3")
                             .arg(dateWithWeekday(date), lockerNo, lockerSeq));
    layout->setColumns({{QStringLiteral("락카번호"), QStringLiteral("LOCKER_NO"), 8, kCenter},
                        {QStringLiteral("내장객명"), QStringLiteral("COME_NAME"), 13, kLeft},
                        {QStringLiteral("요금구분"), QStringLiteral("CHARGE_NAME"), 11, kLeft},
                        {QStringLiteral("코스"), QStringLiteral("COURSE_NAME"), 8, kCenter},
                        {QStringLiteral("티업시간"), QStringLiteral("COME_TIME"), 8, kCenter},
                        {QStringLiteral("그린피"), QStringLiteral("GREEN_FEE"), 12, kRight, {},
                         kAmount, true},
                        {QStringLiteral("카트료"), QStringLiteral("CART_FEE"), 11, kRight, {},
                         kAmount, true},
                        {QStringLiteral("대여료"), QStringLiteral("RENT_FEE"), 10, kRight, {},
                         kAmount, true},
                        {QStringLiteral("업장이용"), QStringLiteral("HUBL_AMT"), 11, kRight, {},
                         kAmount, true},
                        {QStringLiteral("합계"), QStringLiteral("TOTAL_AMT"), 13, kRight, {},
                         kAmount, true}},
                       QStringLiteral("합  계"));
    layout->setData(table);
    return handOver(layout);
}

std::unique_ptr<Report> buildReservationConfirmation(const QStringList &params, QString *error)
{
    // An empty name becomes the LIKE pattern %, which matches every guest; a given name is used as
    // its own pattern, so %name% matches part of a name.
    QString name = params.value(0).trimmed();
    if (name.isEmpty())
        name = QStringLiteral("%");
    // Missing bounds widen to 00000000 and 99999999, which span every yyyymmdd date in the BETWEEN
    // comparison.
    const QString from = params.value(1).trimmed().isEmpty() ? QStringLiteral("00000000")
                                                             : params.value(1).trimmed();
    const QString to = params.value(2).trimmed().isEmpty() ? QStringLiteral("99999999")
                                                           : params.value(2).trimmed();
    ReportTable table;
    // Only reservations whose status code has ITEM7 = 'Y' in code table C0103 are listed, newest
    // date first.
    if (!readReportTable(
            QStringLiteral("SELECT R.COME_DATE, FN_GET_CODE_NAME('C0101', R.COURSE_CODE) "
                           "AS COURSE_NAME, R.COME_TIME, R.RSV_NO, R.GUEST_NAME, R.MEMBER_NO, "
                           "FN_GET_CODE_NAME('B0003', R.CHARGE_GUBUN) AS CHARGE_NAME, "
                           "R.PERSON_CNT, FN_DZH030_02(R.RSV_NO) AS RSV_AMT, R.REMARKS "
                           "FROM CA020MS R WHERE R.GUEST_NAME LIKE :GUEST_NAME "
                           "AND R.COME_DATE BETWEEN :COME_DATE_FROM AND :COME_DATE_TO "
                           "AND R.STATUS_CODE IN (SELECT Z.DETAIL FROM ZX010MS Z "
                           "WHERE Z.HEAD = 'C0103' AND Z.ITEM7 = 'Y') "
                           "ORDER BY R.COME_DATE DESC, R.COURSE_CODE, R.COME_TIME"),
            {{QStringLiteral("GUEST_NAME"), name},
             {QStringLiteral("COME_DATE_FROM"), from},
             {QStringLiteral("COME_DATE_TO"), to}},
            table)) {
        *error = QStringLiteral("예약 내역을 읽지 못했습니다.");
        return nullptr;
    }
    // Dates and tee times are reformatted in place for display.
    const int date = table.columnIndex(QStringLiteral("COME_DATE"));
    const int time = table.columnIndex(QStringLiteral("COME_TIME"));
    for (QStringList &row : table.rows) {
        row[date] = FormatYmd(row.at(date));
        row[time] = hhmm(row.at(time));
    }
    // The condition line shows the name without %, so %김% shows as 김 and the match-all % as 전체;
    // default bounds are left blank.
    QString shownName = name;
    shownName.remove(QLatin1Char('%'));
    auto *layout = new TfrmHZP000(QStringLiteral("frmHZR040"));
    layout->setLabelText(QStringLiteral("qrlTitle"), QStringLiteral("예약자 확인"));
    layout->setLabelText(
        QStringLiteral("qrlCondition"),
        QStringLiteral("예약자명 :  %1     예약일자 :  %2 ~ %3")
            .arg(shownName.isEmpty() ? QStringLiteral("전체") : shownName,
                 from == QLatin1String("00000000") ? QString() : FormatYmd(from),
                 to == QLatin1String("99999999") ? QString() : FormatYmd(to)));
    layout->setColumns({{QStringLiteral("예약일자"), QStringLiteral("COME_DATE"), 11, kCenter},
                        {QStringLiteral("코스"), QStringLiteral("COURSE_NAME"), 8, kCenter},
                        {QStringLiteral("티업시간"), QStringLiteral("COME_TIME"), 8, kCenter},
                        {QStringLiteral("예약번호"), QStringLiteral("RSV_NO"), 14, kCenter},
                        {QStringLiteral("예약자명"), QStringLiteral("GUEST_NAME"), 12, kLeft},
                        {QStringLiteral("회원번호"), QStringLiteral("MEMBER_NO"), 12, kCenter},
                        {QStringLiteral("요금구분"), QStringLiteral("CHARGE_NAME"), 10, kLeft},
                        {QStringLiteral("인원"), QStringLiteral("PERSON_CNT"), 5, kRight},
                        {QStringLiteral("예약금"), QStringLiteral("RSV_AMT"), 10, kRight, {},
                         kAmount},
                        {QStringLiteral("비고"), QStringLiteral("REMARKS"), 13, kLeft}});
    layout->setData(table);
    return handOver(layout);
}

void registerReceiptViewerReports()
{
    // usage makes a builder bound to one unit, so the three usage-detail files share
    // buildUsageDetail.
    auto usage = [](UsageUnit unit) {
        return [unit](const QStringList &params, QString *error) {
            return buildUsageDetail(unit, params, error);
        };
    };
    registerViewerReport(TfrmHAR035::file(), usage(UsageUnit::Team));
    registerViewerReport(TfrmHAR036::file(), usage(UsageUnit::PayingLocker));
    registerViewerReport(TfrmHAR037::file(), usage(UsageUnit::Group));
    registerViewerReport(TfrmHZR040::file(), buildReservationConfirmation);
}

// One window for each of the four viewer classes.
void createReceiptViewerWindows()
{
    createViewer<TfrmHAR036>();
    createViewer<TfrmHZR040>();
    createViewer<TfrmHAR037>();
    createViewer<TfrmHAR035>();
}
