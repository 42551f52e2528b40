/*
 * Builds demo data for the fee tables and loads it through loadFeeCsv as a single CSV text with
 * employee "SYS". The fee rules are demoFeeCsv's fixed text and are included only while HK010MS is
 * empty, because any FEE line makes loadFeeCsv delete the whole rule table. Holiday lines come
 * from two tables: month-day dates repeated for the year before, the year of today and the year
 * after, plus full dates used as they stand. Each holiday is added only when its date has no
 * HK020MS row yet.
 */
#include "server/FeeDemo.h"

#include "server/FeeCsv.h"
#include "server/Schema.h"
#include "core/Utils.h"

namespace server {

namespace {

// charge, day, round, course, from, to, fee, apply, rate, guest type, business, detail
const char16_t kDemoRules[] =
    u"# 데모 요금표: 요일 1 주중, 2 주말, 3 공휴일(없으면 주말 요금), * 매일\n"
    u"KIND,요금구분,요일,라운드,코스,시작,종료,입장료,적용요금,할인,우대,영업,세부,시작일,종료일,비고\n"
    // Members: one price for every day, nine holes cheaper.
    u"FEE,00,*,,,,,40000,,,100,01,01,,,정회원\n"
    u"FEE,00,*,A1,,,,25000,,,100,01,01,,,정회원 9홀\n"
    u"FEE,01,1,,,,,60000,,,100,01,01,,,부회원 주중\n"
    u"FEE,01,2,,,,,70000,,,100,01,01,,,부회원 주말\n"
    u"FEE,01,*,A1,,,,35000,,,100,01,01,,,부회원 9홀\n"
    u"FEE,02,1,,,,,60000,,,100,01,01,,,준회원 주중\n"
    u"FEE,02,2,,,,,70000,,,100,01,01,,,준회원 주말\n"
    u"FEE,03,1,,,,,80000,,,100,01,01,,,주중회원 주중\n"
    u"FEE,03,2,,,,,150000,,,100,01,01,,,주중회원 주말\n"
    u"FEE,03,1,A1,,,,45000,,,100,01,01,,,주중회원 주중 9홀\n"
    u"FEE,03,2,A1,,,,85000,,,100,01,01,,,주중회원 주말 9홀\n"
    u"FEE,04,1,,,,,120000,,,100,01,01,,,위임장 주중\n"
    u"FEE,04,2,,,,,150000,,,100,01,01,,,위임장 주말\n"
    u"FEE,05,1,,,,,60000,,,100,01,01,,,가족회원 주중\n"
    u"FEE,05,2,,,,,70000,,,100,01,01,,,가족회원 주말\n"
    // Guests: weekday, weekend and holiday prices; the first tee times are the early bird.
    u"FEE,99,1,,,,,190000,,,100,02,01,,,일반 주중\n"
    u"FEE,99,2,,,,,240000,,,100,02,01,,,일반 주말\n"
    u"FEE,99,3,,,,,250000,,,100,02,01,,,일반 공휴일\n"
    u"FEE,99,1,,,0000,0700,130000,88,,100,02,01,,,조조할인 주중(07시 전)\n"
    u"FEE,99,2,,,0000,0700,170000,88,,100,02,01,,,조조할인 주말(07시 전)\n"
    u"FEE,99,1,A1,,,,110000,,,100,02,01,,,일반 주중 9홀\n"
    u"FEE,99,2,A1,,,,140000,,,100,02,01,,,일반 주말 9홀\n"
    u"FEE,88,1,,,0000,0700,130000,,,100,02,01,,,조조할인 주중\n"
    u"FEE,88,2,,,0000,0700,170000,,,100,02,01,,,조조할인 주말\n"
    u"FEE,95,1,,,,,150000,,,200,02,01,,,회원동반 주중\n"
    u"FEE,95,2,,,,,190000,,,200,02,01,,,회원동반 주말\n"
    u"FEE,95,*,A1,,,,90000,,,200,02,01,,,회원동반 9홀\n"
    // Groups and packages.
    u"FEE,30,1,,,,,170000,,,100,03,04,,,단체 주중\n"
    u"FEE,30,2,,,,,220000,,,100,03,04,,,단체 주말\n"
    u"FEE,20,1,,,,,160000,,,100,04,05,,,골프패키지 주중\n"
    u"FEE,20,2,,,,,210000,,,100,04,05,,,골프패키지 주말\n"
    u"FEE,21,1,,,,,160000,,,100,04,05,,,숙박패키지 주중\n"
    u"FEE,21,2,,,,,210000,,,100,04,05,,,숙박패키지 주말\n"
    u"FEE,22,1,,,,,175000,,,100,04,05,,,조식패키지 주중\n"
    u"FEE,22,2,,,,,225000,,,100,04,05,,,조식패키지 주말\n"
    u"FEE,42,1,,,,,180000,,,100,04,05,,,디너패키지 주중\n"
    u"FEE,42,2,,,,,230000,,,100,04,05,,,디너패키지 주말\n"
    u"FEE,43,1,,,,,180000,,,100,04,05,,,디너패키지(2인) 주중\n"
    u"FEE,43,2,,,,,230000,,,100,04,05,,,디너패키지(2인) 주말\n"
    // Protocol rounds.
    u"FEE,40,*,,,,,40000,,,701,05,01,,,의전\n"
    u"FEE,41,*,,,,,40000,,99,701,05,01,,,의전(임원) 무료\n";

// One entry of a holiday table, pairing a date with its display name.
struct Holiday
{
    const char *date;   // yyyymmdd, or mmdd for a date of every year
    const char16_t *name;
};

// Month-day entries that seedFeeDemo prefixes with each of three years, giving 24 dates per run.
const Holiday kFixedHolidays[] = {
    {"0101", u"신정"},   {"0301", u"삼일절"}, {"0505", u"어린이날"}, {"0606", u"현충일"},
    {"0815", u"광복절"}, {"1003", u"개천절"}, {"1009", u"한글날"},   {"1225", u"성탄절"},
};

// Full yyyymmdd dates, used as given whatever the current year.
const Holiday kLunarHolidays[] = {
    {"20240209", u"설날 연휴"},      {"20240210", u"설날"},          {"20240211", u"설날 연휴"},
    {"20240212", u"대체공휴일"},     {"20240515", u"부처님오신날"},  {"20240916", u"추석 연휴"},
    {"20240917", u"추석"},           {"20240918", u"추석 연휴"},     {"20250128", u"설날 연휴"},
    {"20250129", u"설날"},           {"20250130", u"설날 연휴"},     {"20250303", u"대체공휴일"},
    {"20250506", u"대체공휴일"},     {"20251005", u"추석 연휴"},     {"20251006", u"추석"},
    {"20251007", u"추석 연휴"},      {"20251008", u"대체공휴일"},    {"20260216", u"설날 연휴"},
    {"20260217", u"설날"},           {"20260218", u"설날 연휴"},     {"20260302", u"대체공휴일"},
    {"20260524", u"부처님오신날"},   {"20260525", u"대체공휴일"},    {"20260817", u"대체공휴일"},
    {"20260924", u"추석 연휴"},      {"20260925", u"추석"},          {"20260926", u"추석 연휴"},
    {"20261005", u"대체공휴일"},
};

} // namespace

// The demo text begins with a "#" comment and a KIND heading, and loadFeeCsv skips both.
QString demoFeeCsv()
{
    return QString::fromUtf16(kDemoRules);
}

// An invalid today falls back to the current system date's year.
void seedFeeDemo(db::Database &db, const QDate &today)
{
    upgradeSchema(db);
    const bool hasRules = TextToInt64(db.scalar(QStringLiteral("SELECT COUNT(*) FROM HK010MS")))
                          > 0;
    // Including no fee lines when rules exist keeps a club's own fee table from being wiped by the
    // replace-on-FEE behaviour of loadFeeCsv.
    QString csv = hasRules ? QString() : demoFeeCsv();
    QStringList holidays;
    const int year = today.isValid() ? today.year() : QDate::currentDate().year();
    for (int y = year - 1; y <= year + 1; ++y) {
        for (const Holiday &h : kFixedHolidays)
            holidays << QString::number(y) + QString::fromLatin1(h.date);
    }
    for (const Holiday &h : kLunarHolidays)
        holidays << QString::fromLatin1(h.date);
    // Holidays only added: a date the club has entered keeps its entry.
    const QString existing =
        QStringLiteral("SELECT COUNT(*) FROM HK020MS WHERE HOLIDAY_DATE = :D");
    // Full dates are matched exactly first. Otherwise a name is found by the last four digits, so
    // a prefixed month-day date such as year+"0815" maps back to its fixed entry.
    auto nameOf = [](const QString &date) {
        for (const Holiday &h : kLunarHolidays) {
            if (date == QLatin1String(h.date))
                return QString::fromUtf16(h.name);
        }
        for (const Holiday &h : kFixedHolidays) {
            if (date.endsWith(QLatin1String(h.date)))
                return QString::fromUtf16(h.name);
        }
        return QString();
    };
    for (const QString &date : holidays) {
        if (TextToInt64(db.scalar(existing, {{QStringLiteral("D"), date}})) > 0)
            continue;
        // Each added date gets day kind "3", the holiday kind that loadFeeCsv also uses by
        // default.
        csv += QStringLiteral("HOLIDAY,%1,%2,3\n").arg(date, nameOf(date));
    }
    // When rules exist and every holiday is already stored, the text is empty and loadFeeCsv is
    // not called at all.
    if (!csv.trimmed().isEmpty())
        loadFeeCsv(db, csv.toUtf8(), QStringLiteral("SYS"));
}

} // namespace server
