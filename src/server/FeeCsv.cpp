/*
 * Reads a CSV upload of fee, holiday, charge-kind and tax rows and writes them into the HK010MS,
 * HK020MS, HK030MS and HK040MS tables. decodeCsvText turns the bytes into text, and splitCsvLine
 * splits each line into fields. Every line becomes a Line before the database is touched, so an
 * unknown kind fails before any write. loadFeeCsv then runs two passes inside one transaction:
 * CHARGE, TAX and HOLIDAY rows are upserted first, and then FEE rows replace the fee-rule table.
 * Code fields are checked against ZX010MS through one reused CodeCheck query, and every error goes
 * through lineError so its message names the line.
 */
#include "server/FeeCsv.h"

#include "core/Cp949.h"
#include "server/Schema.h"
#include "core/Utils.h"

#include <QStringDecoder>

namespace server {

namespace {

// One non-skipped record of the file, with its kind already upper-cased so that "fee" and "FEE"
// are treated alike.
struct Line
{
    // 1-based physical line in the decoded text, counting the blank, comment and heading lines
    // that were skipped, so it matches what an editor shows.
    int number = 0;
    QString kind;
    QStringList fields;   // after the kind
};

// Every validation failure goes through here, and the "번째 줄:" text it produces is what the catch
// blocks in loadFeeCsv test to avoid prefixing a line number twice.
[[noreturn]] void lineError(const Line &l, const QString &what)
{
    throw db::DbError(QStringLiteral("%1번째 줄: %2").arg(l.number).arg(what));
}

// A missing trailing field reads as an empty string, so optional columns at the end of a row may
// simply be left off.
QString field(const Line &l, int i)
{
    return l.fields.value(i).trimmed();
}

bool isYn(const QString &v)
{
    return v == QLatin1String("Y") || v == QLatin1String("N");
}

// Accepts exactly four digits as hhmm: "0759" passes, "0760" fails on minutes and "2400" passes
// only when allow2400 is set, which lets it serve as an end time.
bool validHhmm(const QString &t, bool allow2400)
{
    if (t.size() != 4)
        return false;
    for (QChar c : t) {
        if (!c.isDigit())
            return false;
    }
    if (allow2400 && t == QLatin1String("2400"))
        return true;
    return t.left(2).toInt() <= 23 && t.mid(2).toInt() <= 59;
}

// A whole number of won or per-mille: digits, optionally with thousands commas.
qint64 amountOf(const Line &l, int i, const QString &label)
{
    // Commas are removed wherever they appear, so "190,000" becomes 190000. An empty or
    // sign-bearing value is rejected, so amounts can never be negative.
    QString v = field(l, i);
    v.remove(u',');
    bool ok = !v.isEmpty();
    for (QChar c : v)
        ok = ok && c.isDigit();
    if (!ok)
        lineError(l, QStringLiteral("%1이(가) 숫자가 아닙니다: \"%2\"").arg(label, field(l, i)));
    return v.toLongLong();
}

// Wraps one prepared count query on the ZX010MS code table and reuses it for every lookup during a
// load, rebinding HEAD and DETAIL on each call.
class CodeCheck
{
public:
    explicit CodeCheck(db::Database &db) : m_query(db)
    {
        m_query.setSql(QStringLiteral(
            "SELECT COUNT(*) FROM ZX010MS WHERE HEAD = :HEAD AND DETAIL = :DETAIL"));
    }
    bool exists(const QString &head, const QString &code)
    {
        m_query.bind(QStringLiteral("HEAD"), head).bind(QStringLiteral("DETAIL"), code);
        return TextToInt64(m_query.scalar()) > 0;
    }
    // An empty code passes without a lookup, so optional code columns may be left blank. A
    // non-empty code must exist under the given head.
    void require(const Line &l, const QString &head, const QString &code, const QString &label)
    {
        if (!code.isEmpty() && !exists(head, code))
            lineError(l, QStringLiteral("%1 코드가 없습니다(%2): \"%3\"").arg(label, head, code));
    }

private:
    db::Query m_query;
};

} // namespace

// A leading UTF-8 byte-order mark is stripped first, so it reaches neither the UTF-8 attempt nor
// the CP949 fallback.
QString decodeCsvText(const QByteArray &bytes)
{
    QByteArray b = bytes;
    if (b.startsWith("\xEF\xBB\xBF"))
        b.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(b);
    if (!utf8.hasError())
        return text;
    // Any UTF-8 decoding error discards the whole UTF-8 result and decodes the same bytes as code
    // page 949 instead.
    return fromCp949(b);
}

// A quote opens a quoted field only when nothing but blanks precedes it in the field, and a
// doubled quote inside yields one quote. Text after the closing quote is appended to the field: a,
// "b,c" ,d gives "a", "b,c " and "d". The result always holds at least one field, even for an
// empty line.
QStringList splitCsvLine(const QString &line)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    bool wasQuoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < line.size() && line.at(i + 1) == u'"') {
                    cur += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cur += c;
            }
        } else if (c == u'"' && cur.trimmed().isEmpty()) {
            quoted = true;
            wasQuoted = true;
            cur.clear();
        } else if (c == u',') {
            // Quoted fields keep their spaces here, and field() trims them later anyway.
            out << (wasQuoted ? cur : cur.trimmed());
            cur.clear();
            wasQuoted = false;
        } else {
            cur += c;
        }
    }
    out << (wasQuoted ? cur : cur.trimmed());
    return out;
}

FeeCsvResult loadFeeCsv(db::Database &db, const QByteArray &content, const QString &empNo)
{
    QList<Line> lines;
    // Splitting on LF and then chopping a trailing CR handles both LF and CRLF files while keeping
    // the line count right.
    const QStringList raw = decodeCsvText(content).split(u'\n');
    for (int n = 0; n < raw.size(); ++n) {
        QString text = raw.at(n);
        if (text.endsWith(u'\r'))
            text.chop(1);
        if (text.trimmed().isEmpty() || text.trimmed().startsWith(u'#'))
            continue;
        QStringList fields = splitCsvLine(text);
        Line l;
        l.number = n + 1;
        l.kind = fields.takeFirst().trimmed().toUpper();
        l.fields = fields;
        // Any line whose first field is KIND is treated as a heading and skipped, wherever it
        // appears.
        if (l.kind == QLatin1String("KIND"))
            continue;
        // All lines are checked for a known kind before the schema upgrade or the transaction
        // starts.
        if (!QStringList{"FEE", "HOLIDAY", "CHARGE", "TAX"}.contains(l.kind))
            lineError(l, QStringLiteral("알 수 없는 줄 종류입니다: \"%1\"").arg(l.kind));
        lines.append(l);
    }

    upgradeSchema(db);
    FeeCsvResult result;
    db::Transaction tx(db);
    CodeCheck codes(db);
    // The dialect's current-time expression is spliced into each INSERT as SQL text rather than
    // bound, so U_DATE is evaluated by the database.
    const QString now = db.dialect().nowText();

    // Charge kinds, taxes and holidays first: the fee rules may name a kind added here.
    db::Query q(db);
    // CHARGE, TAX and HOLIDAY rows are upserted by their key columns, so repeating a key within
    // the file leaves the last line's values.
    for (const Line &l : lines) {
        try {
            if (l.kind == QLatin1String("CHARGE")) {
                const QString code = field(l, 0);
                if (code.isEmpty())
                    lineError(l, QStringLiteral("요금구분이 없습니다."));
                codes.require(l, QStringLiteral("B0003"), code, QStringLiteral("요금구분"));
                for (int i = 1; i <= 3; ++i) {
                    if (!isYn(field(l, i)))
                        lineError(l, QStringLiteral("%1번째 값은 Y 또는 N이어야 합니다.").arg(i + 1));
                }
                q.setSql(QStringLiteral(
                    "INSERT INTO HK030MS (CHARGE_GUBUN, MEMBER_YN, OWN_CLASS_YN, DEFAULT_YN, "
                    "REMARKS, U_EMP_NO, U_DATE) VALUES (:C, :M, :O, :D, :R, :E, %1) "
                    "ON CONFLICT (CHARGE_GUBUN) DO UPDATE SET MEMBER_YN = EXCLUDED.MEMBER_YN, "
                    "OWN_CLASS_YN = EXCLUDED.OWN_CLASS_YN, DEFAULT_YN = EXCLUDED.DEFAULT_YN, "
                    "REMARKS = EXCLUDED.REMARKS, U_EMP_NO = EXCLUDED.U_EMP_NO, "
                    "U_DATE = EXCLUDED.U_DATE").arg(now));
                q.bind("C", code).bind("M", field(l, 1)).bind("O", field(l, 2))
                    .bind("D", field(l, 3)).bind("R", field(l, 4)).bind("E", empNo);
                q.exec();
                ++result.chargeKinds;
            } else if (l.kind == QLatin1String("TAX")) {
                const QString menu = field(l, 0);
                const QString pattern = field(l, 1);
                // require skips an empty menu, and the emptiness check on the next line reports it
                // instead.
                codes.require(l, QStringLiteral("J0001"), menu, QStringLiteral("매출항목"));
                if (menu.isEmpty() || pattern.isEmpty())
                    lineError(l, QStringLiteral("매출항목과 요금구분 형식이 필요합니다."));
                q.setSql(QStringLiteral(
                    "INSERT INTO HK040MS (MENU_GUBUN, CHARGE_PATTERN, EXCISE_AMT, EDU_RATE, "
                    "VILLAGE_RATE, SPORTS_AMT, VAT_RATE, REMARKS, U_EMP_NO, U_DATE) "
                    "VALUES (:M, :P, :X, :E, :V, :S, :T, :R, :U, %1) "
                    "ON CONFLICT (MENU_GUBUN, CHARGE_PATTERN) DO UPDATE SET "
                    "EXCISE_AMT = EXCLUDED.EXCISE_AMT, EDU_RATE = EXCLUDED.EDU_RATE, "
                    "VILLAGE_RATE = EXCLUDED.VILLAGE_RATE, SPORTS_AMT = EXCLUDED.SPORTS_AMT, "
                    "VAT_RATE = EXCLUDED.VAT_RATE, REMARKS = EXCLUDED.REMARKS, "
                    "U_EMP_NO = EXCLUDED.U_EMP_NO, U_DATE = EXCLUDED.U_DATE").arg(now));
                q.bind("M", menu).bind("P", pattern)
                    .bind("X", amountOf(l, 2, QStringLiteral("개별소비세")))
                    .bind("E", amountOf(l, 3, QStringLiteral("교육세율")))
                    .bind("V", amountOf(l, 4, QStringLiteral("농특세율")))
                    .bind("S", amountOf(l, 5, QStringLiteral("체육진흥기금")))
                    .bind("T", amountOf(l, 6, QStringLiteral("부가세율")))
                    .bind("R", field(l, 7)).bind("U", empNo);
                q.exec();
                ++result.taxRules;
            } else if (l.kind == QLatin1String("HOLIDAY")) {
                const QString date = field(l, 0);
                if (date.size() != 8 || !IsValidYmd(date))
                    lineError(l, QStringLiteral("일자가 올바르지 않습니다: \"%1\"").arg(date));
                // The day kind sits in the third field and defaults to "3" when the field is blank
                // or absent.
                QString day = field(l, 2);
                if (day.isEmpty())
                    day = QStringLiteral("3");
                if (!QStringList{"1", "2", "3"}.contains(day))
                    lineError(l, QStringLiteral("요일구분은 1, 2, 3 중 하나입니다: \"%1\"").arg(day));
                q.setSql(QStringLiteral(
                    "INSERT INTO HK020MS (HOLIDAY_DATE, HOLIDAY_NAME, DAY_GUBUN, U_EMP_NO, "
                    "U_DATE) "
                    "VALUES (:D, :N, :K, :E, %1) ON CONFLICT (HOLIDAY_DATE) DO UPDATE SET "
                    "HOLIDAY_NAME = EXCLUDED.HOLIDAY_NAME, DAY_GUBUN = EXCLUDED.DAY_GUBUN, "
                    "U_EMP_NO = EXCLUDED.U_EMP_NO, U_DATE = EXCLUDED.U_DATE").arg(now));
                q.bind("D", date).bind("N", field(l, 1)).bind("K", day).bind("E", empNo);
                q.exec();
                ++result.holidays;
            }
        } catch (const db::DbError &e) {
            // Errors raised by lineError already carry a line number and are rethrown unchanged.
            // Database errors from exec are rethrown with this line's number added.
            if (e.text().contains(QStringLiteral("번째 줄:")))
                throw;
            lineError(l, e.text());
        }
    }

    bool replaced = false;
    qint64 ruleNo = 0;
    for (const Line &l : lines) {
        if (l.kind != QLatin1String("FEE"))
            continue;
        // The delete runs only when the file has at least one FEE line, so a file of only holidays
        // or taxes keeps the existing fee rules.
        if (!replaced) {
            db.exec(QStringLiteral("DELETE FROM HK010MS"));
            replaced = true;
        }
        try {
            const QString charge = field(l, 0);
            if (charge.isEmpty())
                lineError(l, QStringLiteral("요금구분이 없습니다."));
            // A charge kind is accepted when it has an HK030MS row, which may come from a CHARGE
            // line earlier in this same load. Otherwise it must exist as a B0003 code.
            const bool kind = TextToInt64(db.scalar(
                QStringLiteral("SELECT COUNT(*) FROM HK030MS WHERE CHARGE_GUBUN = :C"),
                {{QStringLiteral("C"), charge}})) > 0;
            if (!kind)
                codes.require(l, QStringLiteral("B0003"), charge, QStringLiteral("요금구분"));
            const QString day = field(l, 1);
            if (!QStringList{"1", "2", "3", "*"}.contains(day))
                lineError(l, QStringLiteral("요일구분은 1, 2, 3, * 중 하나입니다: \"%1\"").arg(day));
            // Empty round and course become "*", and "*" itself skips the code lookup.
            QString round = field(l, 2);
            if (round.isEmpty())
                round = QStringLiteral("*");
            else if (round != QLatin1String("*"))
                codes.require(l, QStringLiteral("H0002"), round, QStringLiteral("라운드구분"));
            QString course = field(l, 3);
            if (course.isEmpty())
                course = QStringLiteral("*");
            else if (course != QLatin1String("*"))
                codes.require(l, QStringLiteral("C0101"), course, QStringLiteral("코스"));
            QString from = DigitsOnly(field(l, 4));
            QString to = DigitsOnly(field(l, 5));
            // Blank times mean the whole day, 0000 to 2400. Both values are four digits, so the
            // string comparison below orders them like times: "0000" to "0700" passes, while
            // "0700" to "0700" fails.
            if (from.isEmpty())
                from = QStringLiteral("0000");
            if (to.isEmpty())
                to = QStringLiteral("2400");
            if (!validHhmm(from, false) || !validHhmm(to, true) || from >= to) {
                lineError(l, QStringLiteral("시간대가 올바르지 않습니다: %1 ~ %2")
                                 .arg(field(l, 4), field(l, 5)));
            }
            const qint64 fee = amountOf(l, 6, QStringLiteral("입장료"));
            const QString apply = field(l, 7);
            codes.require(l, QStringLiteral("B0003"), apply, QStringLiteral("적용 요금구분"));
            codes.require(l, QStringLiteral("B0021"), field(l, 8), QStringLiteral("할인구분"));
            codes.require(l, QStringLiteral("Z0006"), field(l, 9), QStringLiteral("우대구분"));
            codes.require(l, QStringLiteral("C0021"), field(l, 10), QStringLiteral("영업구분"));
            codes.require(l, QStringLiteral("C0102"), field(l, 11), QStringLiteral("세부구분"));
            QString dateFrom = DigitsOnly(field(l, 12));
            QString dateTo = DigitsOnly(field(l, 13));
            if (!dateFrom.isEmpty() && !IsValidYmd(dateFrom))
                lineError(l, QStringLiteral("시작일자가 올바르지 않습니다: \"%1\"").arg(dateFrom));
            if (!dateTo.isEmpty() && !IsValidYmd(dateTo))
                lineError(l, QStringLiteral("종료일자가 올바르지 않습니다: \"%1\"").arg(dateTo));
            // Open dates become "00000000" and "99999999", so the string comparison and any stored
            // range checks need no null handling.
            if (dateFrom.isEmpty())
                dateFrom = QStringLiteral("00000000");
            if (dateTo.isEmpty())
                dateTo = QStringLiteral("99999999");
            if (dateFrom > dateTo)
                lineError(l, QStringLiteral("기간이 올바르지 않습니다: %1 ~ %2").arg(dateFrom, dateTo));
            q.setSql(QStringLiteral(
                "INSERT INTO HK010MS (RULE_NO, CHARGE_GUBUN, DAY_GUBUN, ROUND_GUBUN, COURSE_CODE, "
                "TIME_FROM, TIME_TO, DATE_FROM, DATE_TO, APPLY_CHARGE_GUBUN, RATE_GUBUN, "
                "GUEST_TYPE, BUSINESS_GUBUN, DETAIL_GUBUN, GREEN_FEE, USE_YN, REMARKS, U_EMP_NO, "
                "U_DATE) VALUES (:NO, :CHARGE, :DAY, :ROUND, :COURSE, :TF, :TT, :DF, :DT, :APPLY, "
                ":RATE, :GUEST, :BUSINESS, :DETAIL, :FEE, 'Y', :REMARKS, :EMP, %1)").arg(now));
            // Rule numbers restart at 1 on every load and follow the order of FEE lines in the
            // file, because the table was emptied first.
            q.bind("NO", ++ruleNo).bind("CHARGE", charge).bind("DAY", day).bind("ROUND", round)
                .bind("COURSE", course).bind("TF", from).bind("TT", to).bind("DF", dateFrom)
                .bind("DT", dateTo).bind("APPLY", apply).bind("RATE", field(l, 8))
                .bind("GUEST", field(l, 9)).bind("BUSINESS", field(l, 10))
                .bind("DETAIL", field(l, 11)).bind("FEE", fee).bind("REMARKS", field(l, 14))
                .bind("EMP", empNo);
            q.exec();
            ++result.feeRules;
        } catch (const db::DbError &e) {
            if (e.text().contains(QStringLiteral("번째 줄:")))
                throw;
            lineError(l, e.text());
        }
    }
    // Commit is reached only after every line has been written, and any throw above leaves the
    // transaction uncommitted.
    tx.commit();
    return result;
}

} // namespace server
