/*
 * Implements two admin commands over the fee tables: loading a fee CSV through server::loadFeeCsv,
 * and printing the fee table in force on a date. The printer checks the date and upgrades the
 * schema. It names the day kind and any holiday, then lists each effective rule with its green fee
 * split by server::greenFeeBreakdown into net amount and taxes, in fixed-width columns padded by
 * display width. Both commands return 0 on success and 1 on any failure, with messages going to
 * err.
 */
#include "FeeCommands.h"

#include "core/Cp949.h"
#include "server/FeeCsv.h"
#include "server/FeeEngine.h"
#include "server/FeeTax.h"
#include "server/Schema.h"
#include "core/Utils.h"

#include <QFile>

#include <algorithm>

namespace feeadmin {

// Fragments of the program's usage text in two columns aligned by spaces; the load-fees entry runs
// over two lines.
const char *const kUsage =
    "  load-fees     --db TARGET --csv FILE  load fee rules, holidays, charge kinds and tax\n"
    "                                     rules from a CSV file (UTF-8 or CP949)\n"
    "  fee-table     --db TARGET [--date YMD] the fee table in force on a date\n";

namespace {

// Pads to a display width: a Hangul syllable takes two columns, as in code page 949.
QString pad(const QString &text, int width, bool right = false)
{
    // Text already wider than width gets no fill and is not cut. Taking the rule above, a
    // two-syllable Hangul label counts 4 columns, so padding it to width 8 adds 4 spaces, after
    // the text or, with right set, before it.
    const int fill = std::max(0, width - cp949Length(text));
    return right ? QString(fill, u' ') + text : text + QString(fill, u' ');
}

QString money(qint64 v)
{
    // Groups the digits of the absolute value by thousands from the right, then puts the sign
    // back. Trace for -1234567: digits 1234567 (7 long), commas go in at positions 4 and then 1,
    // giving -1,234,567; 999 gets none.
    QString digits = QString::number(v < 0 ? -v : v);
    for (int i = int(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(i, u',');
    return v < 0 ? QStringLiteral("-") + digits : digits;
}

QString dayName(const QString &kind)
{
    // Maps the three day-kind constants to Korean labels; any other kind, an empty one included,
    // falls through to the every-day label.
    if (kind == server::kDayWeekday)
        return QStringLiteral("주중");
    if (kind == server::kDayWeekend)
        return QStringLiteral("주말");
    if (kind == server::kDayHoliday)
        return QStringLiteral("공휴일");
    return QStringLiteral("매일");
}

QString timeBand(const QString &from, const QString &to)
{
    // Times are four-digit HHMM strings. The full span 0000 to 2400 gets the all-day label;
    // otherwise 0600 and 1130 become 06:00-11:30.
    if (from == QLatin1String("0000") && to == QLatin1String("2400"))
        return QStringLiteral("종일");
    return QStringLiteral("%1:%2-%3:%4").arg(from.left(2), from.mid(2), to.left(2), to.mid(2));
}

} // namespace

int loadFees(db::Database &db, const QString &csvPath, QTextStream &out, QTextStream &err)
{
    // Returns 1 without touching the database when --csv is missing or the file cannot be opened.
    // The whole file goes to the loader as raw bytes, so the loader decides the encoding; a
    // db::DbError from it also returns 1.
    if (csvPath.isEmpty()) {
        err << "golf-admin: --csv is required" << Qt::endl;
        return 1;
    }
    QFile file(csvPath);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "golf-admin: cannot read " << csvPath << ": " << file.errorString() << Qt::endl;
        return 1;
    }
    try {
        const server::FeeCsvResult r = server::loadFeeCsv(db, file.readAll());
        out << csvPath << ": " << r.feeRules << " fee rules, " << r.holidays << " holidays, "
            << r.chargeKinds << " charge kinds, " << r.taxRules << " tax rules loaded";
        // The replacement note is printed only when the file carried fee rules.
        if (r.feeRules > 0)
            out << " (the fee rules replace the previous table)";
        out << Qt::endl;
    } catch (const db::DbError &e) {
        err << "golf-admin: " << csvPath << ": " << e.text() << Qt::endl
            << "nothing was loaded" << Qt::endl;
        return 1;
    }
    return 0;
}

int printFeeTable(db::Database &db, const QString &ymd, QTextStream &out, QTextStream &err)
{
    // The length check comes first, so only an eight-character string reaches IsValidYmd.
    if (ymd.size() != 8 || !IsValidYmd(ymd)) {
        err << "golf-admin: --date must be yyyymmdd" << Qt::endl;
        return 1;
    }
    try {
        // The schema is brought up to date before the queries that read it.
        server::upgradeSchema(db);
        QString holiday;
        // dayKindOf returns the day kind and fills holiday with a name when one applies; an empty
        // name prints nothing after the kind.
        const QString day = server::dayKindOf(db, ymd, &holiday);
        out << FormatYmd(ymd) << " (" << WeekdayName(ymd) << ") " << dayName(day);
        if (!holiday.isEmpty())
            out << " " << holiday;
        out << Qt::endl << Qt::endl;
        const QList<server::FeeTableRow> rows = server::effectiveFeeTable(db, ymd);
        // An empty table is not a failure: the command still returns 0.
        if (rows.isEmpty()) {
            out << "no fee rules apply on this date" << Qt::endl;
            return 0;
        }
        out << pad(QStringLiteral("요금구분"), 22) << pad(QStringLiteral("요일"), 8)
            << pad(QStringLiteral("라운드"), 8) << pad(QStringLiteral("코스"), 6)
            << pad(QStringLiteral("시간대"), 13) << pad(QStringLiteral("적용"), 6)
            << pad(QStringLiteral("할인"), 6) << pad(QStringLiteral("우대"), 6)
            << pad(QStringLiteral("영업"), 6) << pad(QStringLiteral("세부"), 6)
            << pad(QStringLiteral("입장료"), 10, true) << pad(QStringLiteral("공급가"), 10, true)
            << pad(QStringLiteral("부가세"), 9, true) << pad(QStringLiteral("개소세"), 9, true)
            << pad(QStringLiteral("교육세"), 8, true) << pad(QStringLiteral("농특세"), 8, true)
            << pad(QStringLiteral("체육기금"), 9, true) << Qt::endl;
        for (const server::FeeTableRow &r : rows) {
            // Taxes are worked out for the applied charge kind when the rule names one, otherwise
            // for the rule's own kind, while the first column still shows the rule's own kind and
            // name.
            const QString applied = r.applyChargeGubun.isEmpty() ? r.chargeGubun
                                                                 : r.applyChargeGubun;
            const server::TaxBreakdown t = server::greenFeeBreakdown(db, applied, r.greenFee);
            out << pad(r.chargeGubun + u' ' + r.chargeGubunName, 22)
                << pad(dayName(r.dayGubun), 8)
                << pad(r.roundGubun == server::kAnyValue ? QStringLiteral("-") : r.roundGubun, 8)
                << pad(r.courseCode == server::kAnyValue ? QStringLiteral("-") : r.courseCode, 6)
                << pad(timeBand(r.timeFrom, r.timeTo), 13) << pad(r.applyChargeGubun, 6)
                << pad(r.rateGubun, 6) << pad(r.guestType, 6) << pad(r.businessGubun, 6)
                << pad(r.detailGubun, 6) << pad(money(r.greenFee), 10, true)
                << pad(money(t.netAmt), 10, true) << pad(money(t.vatAmt), 9, true)
                << pad(money(t.exciseAmt), 9, true) << pad(money(t.eduAmt), 8, true)
                << pad(money(t.villageAmt), 8, true) << pad(money(t.sportsAmt), 9, true)
                << Qt::endl;
        }
        out << Qt::endl << rows.size() << " rules" << Qt::endl;
    } catch (const db::DbError &e) {
        err << "golf-admin: " << e.text() << Qt::endl;
        return 1;
    }
    return 0;
}

} // namespace feeadmin
