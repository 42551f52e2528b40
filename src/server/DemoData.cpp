#include "server/DemoData.h"

#include "server/CommonDemoData.h"

#include "core/Password.h"

#include <QHash>
#include <QSet>

#include <random>

// Demo and volume data. Everything here is made up: names, numbers, cards and amounts are
// generated from a fixed seed, so two runs on the same day give the same club.

namespace server {

namespace {

const QString kProject = QStringLiteral("TAVO_H");
const QString kDemoEmpNo = QStringLiteral("1001");
const QString kDemoPassword = QStringLiteral("1234");
const QString kSeedIp = QStringLiteral("127.0.0.1");
const QString kSeedEmp = QStringLiteral("SYS");
const QString kFront = QStringLiteral("2001");
const QString kPos = QStringLiteral("01");
const QString kReservationDesk = QStringLiteral("1005");   // the employee who takes bookings

// First and last tee time of the sheet (minutes after midnight) and its interval.
constexpr int kFirstTee = 6 * 60;
constexpr int kLastTee = 15 * 60;
constexpr int kTeeStep = 7;

QString ymd(const QDate &d)
{
    return d.toString(QStringLiteral("yyyyMMdd"));
}

QString hhmm(int minutes)
{
    minutes = qBound(0, minutes, 23 * 60 + 59);
    return QStringLiteral("%1%2").arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString num(qint64 v)
{
    return QString::number(v);
}

QString pad(qint64 v, int width)
{
    return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0'));
}

QList<int> teeTimes()
{
    QList<int> out;
    for (int t = kFirstTee; t <= kLastTee; t += kTeeStep)
        out.append(t);
    return out;
}

// Day part of a tee time: "1" early morning, "2" late morning, "3" afternoon.
QString buCode(int minutes)
{
    if (minutes < 10 * 60)
        return QStringLiteral("1");
    if (minutes < 13 * 60)
        return QStringLiteral("2");
    return QStringLiteral("3");
}

class Rng
{
public:
    explicit Rng(quint32 seed) : m_gen(seed) {}
    int range(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_gen); }
    bool chance(int percent) { return range(0, 99) < percent; }
    template<typename T>
    const T &pick(const QList<T> &list) { return list.at(range(0, int(list.size()) - 1)); }
    QString digits(int n)
    {
        QString s;
        s.reserve(n);
        for (int i = 0; i < n; ++i)
            s.append(QChar(u'0' + range(0, 9)));
        return s;
    }

private:
    std::mt19937 m_gen;
};

// One prepared INSERT per table, reused for every row.
class Inserter
{
public:
    Inserter(db::Database &db, const QString &table, const QStringList &columns)
        : m_query(db), m_columns(columns)
    {
        QStringList params;
        for (const QString &c : columns)
            params.append(QLatin1Char(':') + c);
        m_query.setSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(table, columns.join(QStringLiteral(", ")),
                                params.join(QStringLiteral(", "))));
    }

    void add(const QStringList &values)
    {
        if (values.size() != m_columns.size()) {
            throw db::DbError(QStringLiteral("demo data: %1 values for %2 columns (%3)")
                                  .arg(values.size()).arg(m_columns.size())
                                  .arg(m_columns.join(QLatin1Char(','))));
        }
        for (int i = 0; i < values.size(); ++i)
            m_query.bind(m_columns.at(i), values.at(i));
        m_query.exec();
        ++m_rows;
    }

    qint64 rows() const { return m_rows; }

private:
    db::Query m_query;
    QStringList m_columns;
    qint64 m_rows = 0;
};

// ---------------------------------------------------------------------------------------------
// Names

const QList<QString> &familyNames()
{
    // Repeated by rough frequency so that 김, 이 and 박 dominate as they do.
    static const QList<QString> names = [] {
        QList<QString> out;
        const struct { const char16_t *name; int weight; } table[] = {
            {u"김", 21}, {u"이", 15}, {u"박", 8}, {u"최", 5}, {u"정", 5}, {u"강", 2}, {u"조", 2},
            {u"윤", 2}, {u"장", 2}, {u"임", 2}, {u"한", 1}, {u"오", 1}, {u"서", 1}, {u"신", 1},
            {u"권", 1}, {u"황", 1}, {u"안", 1}, {u"송", 1}, {u"류", 1}, {u"전", 1}, {u"홍", 1},
            {u"고", 1}, {u"문", 1}, {u"양", 1}, {u"손", 1}, {u"배", 1}, {u"백", 1}, {u"허", 1},
            {u"유", 1}, {u"남", 1}, {u"심", 1}, {u"노", 1},
        };
        for (const auto &e : table) {
            for (int i = 0; i < e.weight; ++i)
                out.append(QString::fromUtf16(e.name));
        }
        return out;
    }();
    return names;
}

QList<QString> splitNames(const char16_t *text)
{
    return QString::fromUtf16(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

const QList<QString> &maleNames()
{
    static const QList<QString> names = splitNames(
        u"민준 서준 도윤 예준 시우 하준 주원 지호 지후 준우 성민 영수 영호 정훈 상철 성호 동현 재원 "
        u"현우 민수 진호 광수 병철 종민 태호 승현 재훈 상우 정민 기현 영철 경호 대현 준호 성진 "
        u"동욱 형준 창민 용준 석진 재석 태윤 우진 한결 건우 인호 상훈 종현 진우 명수");
    return names;
}

const QList<QString> &femaleNames()
{
    static const QList<QString> names = splitNames(
        u"서연 지우 서현 민서 하은 지민 수빈 영희 미경 은정 혜진 지영 수진 정희 미숙 경희 은영 "
        u"현주 선영 소연 유진 지현 나연 예은 수정 혜원 윤아 다은 미영 은주 정아 보람 연희 희정");
    return names;
}

bool looksFemale(const QString &name)
{
    return femaleNames().contains(name.mid(1));
}

QString personName(Rng &rng, bool female)
{
    return rng.pick(familyNames()) + rng.pick(female ? femaleNames() : maleNames());
}

const QList<QString> &companies()
{
    static const QList<QString> names = splitNames(
        u"(주)한빛전자 (주)대성건설 (주)미래물산 (주)동방해운 (주)서해화학 (주)태양금속 "
        u"(주)청솔제약 (주)가람식품 (주)누리통신 (주)백두기계 (주)아라상사 (주)호반산업");
    return names;
}

const QList<QString> &addresses()
{
    static const QList<QString> names = splitNames(
        u"서울특별시_강남구_테헤란로 서울특별시_서초구_반포대로 서울특별시_송파구_올림픽로 "
        u"경기도_성남시_분당구_판교역로 경기도_용인시_수지구_포은대로 경기도_수원시_영통구_광교로 "
        u"인천광역시_연수구_센트럴로 서울특별시_마포구_월드컵북로 경기도_고양시_일산동구_중앙로");
    return names;
}

QString address(Rng &rng)
{
    return QString(rng.pick(addresses())).replace(QLatin1Char('_'), QLatin1Char(' '))
           + QLatin1Char(' ') + num(rng.range(1, 480));
}

QString mobile(Rng &rng)
{
    return QStringLiteral("010-%1-%2").arg(rng.digits(4), rng.digits(4));
}

QString idNo(Rng &rng, bool female)
{
    const int year = rng.range(45, 99);
    const QDate birth(1900 + year, rng.range(1, 12), rng.range(1, 28));
    return birth.toString(QStringLiteral("yyMMdd"))
           + (female ? QLatin1Char('2') : QLatin1Char('1')) + rng.digits(6);
}

// ---------------------------------------------------------------------------------------------
// Code table look-ups (the codes themselves come from the reference seeding)

QStringList codesWhere(db::Database &db, const QString &head, const QString &item = {},
                       const QString &value = {})
{
    db::Query q(db);
    QString sql = QStringLiteral("SELECT DETAIL FROM ZX010MS WHERE HEAD = :HEAD");
    if (!item.isEmpty())
        sql += QStringLiteral(" AND %1 = :VALUE").arg(item);   // item is a program constant
    sql += QStringLiteral(" ORDER BY DETAIL");
    q.setSql(sql);
    q.bind(QStringLiteral("HEAD"), head);
    if (!item.isEmpty())
        q.bind(QStringLiteral("VALUE"), value);
    q.open();
    QStringList out;
    while (q.next()) {
        const QString d = q.value(0).trimmed();
        if (!d.isEmpty())
            out.append(d);
    }
    return out;
}

bool codeExists(db::Database &db, const QString &head, const QString &detail)
{
    return !db.scalar(QStringLiteral("SELECT COUNT(*) FROM ZX010MS WHERE HEAD = :HEAD "
                                     "AND DETAIL = :DETAIL"),
                      {{QStringLiteral("HEAD"), head}, {QStringLiteral("DETAIL"), detail}})
                .startsWith(QLatin1Char('0'));
}

// Adds a code row unless the group already has that code. items: ITEM1, ITEM2, ...
void ensureCode(db::Database &db, const QString &head, const QString &detail,
                const QString &name, const QStringList &items = {})
{
    if (codeExists(db, head, detail))
        return;
    QString cols = QStringLiteral("HEAD, DETAIL, DETAIL_NAME");
    QString vals = QStringLiteral(":HEAD, :DETAIL, :DETAIL_NAME");
    QHash<QString, QString> params{{QStringLiteral("HEAD"), head},
                                   {QStringLiteral("DETAIL"), detail},
                                   {QStringLiteral("DETAIL_NAME"), name}};
    for (int i = 0; i < items.size() && i < 15; ++i) {
        const QString col = QStringLiteral("ITEM%1").arg(i + 1);
        cols += QStringLiteral(", ") + col;
        vals += QStringLiteral(", :") + col;
        params.insert(col, items.at(i));
    }
    db.exec(QStringLiteral("INSERT INTO ZX010MS (%1) VALUES (%2)").arg(cols, vals), params);
}

QString firstOr(const QStringList &list, const QString &fallback)
{
    return list.isEmpty() ? fallback : list.first();
}

struct TeeCodes
{
    QString open;       // a tee-time state that is shown and not booked
    QString booked;     // a reservation state that counts (ITEM7 'Y')
    QString walkIn = QStringLiteral("WI");
};

TeeCodes teeCodes(db::Database &db)
{
    TeeCodes c;
    const QStringList shown = codesWhere(db, QStringLiteral("C0103"), QStringLiteral("ITEM4"),
                                         QStringLiteral("Y"));
    const QStringList counting = codesWhere(db, QStringLiteral("C0103"), QStringLiteral("ITEM7"),
                                            QStringLiteral("Y"));
    for (const QString &s : shown) {
        if (!counting.contains(s) && s != QLatin1String("RC")) {
            c.open = s;
            break;
        }
    }
    if (c.open.isEmpty())
        c.open = firstOr(shown, QStringLiteral("00"));
    for (const QString &s : counting) {
        if (s != QLatin1String("WI") && s != QLatin1String("RC")) {
            c.booked = s;
            break;
        }
    }
    if (c.booked.isEmpty())
        c.booked = firstOr(counting, QStringLiteral("RR"));
    return c;
}

// ---------------------------------------------------------------------------------------------
// Card companies and prefixes

struct CardCompany
{
    const char16_t *code;
    const char16_t *name;
    const char16_t *joinNo;   // merchant number of the club at that acquirer
};

const CardCompany kCardCompanies[] = {
    {u"01", u"비씨카드", u"00951231001"},   {u"02", u"KB국민카드", u"00951231002"},
    {u"03", u"신한카드", u"00951231003"},   {u"04", u"삼성카드", u"00951231004"},
    {u"05", u"현대카드", u"00951231005"},   {u"06", u"롯데카드", u"00951231006"},
    {u"07", u"하나카드", u"00951231007"},   {u"08", u"NH농협카드", u"00951231008"},
    {u"09", u"우리카드", u"00951231009"},   {u"10", u"씨티카드", u"00951231010"},
};

struct CardPrefix
{
    const char16_t *prefix;
    const char16_t *acquirer;
    const char16_t *issuer;
    int length;
};

// Demo prefixes: one or two per company, a 15-digit family, and two prefixes that share
// their first digits with different lengths (the longest-prefix rule has something to do).
const CardPrefix kCardPrefixes[] = {
    {u"941012", u"01", u"01", 16}, {u"9410", u"01", u"01", 16},
    {u"457973", u"02", u"02", 16}, {u"9490", u"02", u"02", 16},
    {u"451842", u"03", u"03", 16}, {u"9420", u"03", u"03", 16},
    {u"531070", u"04", u"04", 16}, {u"9430", u"04", u"04", 16},
    {u"404825", u"05", u"05", 16}, {u"9440", u"05", u"05", 16},
    {u"401762", u"06", u"06", 16}, {u"9450", u"06", u"06", 16},
    {u"459930", u"07", u"07", 16}, {u"9460", u"07", u"07", 16},
    {u"546112", u"08", u"08", 16}, {u"9470", u"08", u"08", 16},
    {u"538920", u"09", u"09", 16}, {u"9480", u"09", u"09", 16},
    {u"376293", u"04", u"04", 15}, {u"3762", u"10", u"10", 16},
};

struct CardPick
{
    QString prefix;
    int length = 16;
    QString acquirer, acquirerName, issuer, issuerName, joinNo;
};

// The prefix table as the card analysis reads it (longest prefix first), with the names of
// acquirer and issuer and the merchant number.
QList<CardPick> cardPicks(db::Database &db)
{
    QList<CardPick> out;
    db::Query q(db);
    q.setSql(QStringLiteral(
        "SELECT P.ITEM1, P.ITEM4, P.ITEM2, A.DETAIL_NAME, A.ITEM2, P.ITEM3, I.DETAIL_NAME "
        "FROM ZX010MS P "
        "LEFT JOIN ZX010MS A ON A.HEAD = 'Z0021' AND A.DETAIL = P.ITEM2 "
        "LEFT JOIN ZX010MS I ON I.HEAD = 'Z0022' AND I.DETAIL = P.ITEM3 "
        "WHERE P.HEAD = 'Z0023' ORDER BY P.DETAIL"));
    q.open();
    while (q.next()) {
        CardPick k;
        k.prefix = q.value(0).trimmed();
        k.length = q.value(1).toInt();
        k.acquirer = q.value(2);
        k.acquirerName = q.value(3).isEmpty() ? QStringLiteral("기타") : q.value(3);
        k.joinNo = q.value(4);
        k.issuer = q.value(5);
        k.issuerName = q.value(6);
        if (!k.prefix.isEmpty() && k.length > k.prefix.size())
            out.append(k);
    }
    std::stable_sort(out.begin(), out.end(), [](const CardPick &a, const CardPick &b) {
        return a.prefix.size() > b.prefix.size();
    });
    return out;
}

// A card number that the prefix table analyses back to `pick` (a number drawn for a short
// prefix must not fall under a longer one).
QString cardNumberFor(Rng &rng, const QList<CardPick> &picks, const CardPick &pick)
{
    QString no;
    for (int attempt = 0; attempt < 20; ++attempt) {
        no = pick.prefix + rng.digits(pick.length - int(pick.prefix.size()));
        for (const CardPick &p : picks) {
            if (no.startsWith(p.prefix) && no.size() == p.length) {
                if (p.prefix == pick.prefix && p.acquirer == pick.acquirer)
                    return no;
                break;
            }
        }
    }
    return no;
}

// Card companies and prefixes, for a database whose reference codes have none.
void seedCardCodes(db::Database &db)
{
    if (!codesWhere(db, QStringLiteral("Z0023")).isEmpty())
        return;
    for (const CardCompany &c : kCardCompanies) {
        ensureCode(db, QStringLiteral("Z0021"), QString::fromUtf16(c.code),
                   QString::fromUtf16(c.name), {QString(), QString::fromUtf16(c.joinNo)});
        ensureCode(db, QStringLiteral("Z0022"), QString::fromUtf16(c.code),
                   QString::fromUtf16(c.name));
    }
    int seq = 1;
    for (const CardPrefix &p : kCardPrefixes) {
        const QString prefix = QString::fromUtf16(p.prefix);
        ensureCode(db, QStringLiteral("Z0023"), pad(seq++, 3), prefix + QStringLiteral(" 카드"),
                   {prefix, QString::fromUtf16(p.acquirer), QString::fromUtf16(p.issuer),
                    num(p.length)});
    }
}

// ---------------------------------------------------------------------------------------------
// Fees. Green fees carry the Korean golf taxes per round: special excise 12,000 won, education
// tax and rural special tax 30% of it each, the sports fund 3,000 won, and VAT on the rest.

struct GreenFee
{
    qint64 total = 0, net = 0, vat = 0, excise = 0, edu = 0, village = 0, sports = 0;
};

GreenFee splitGreenFee(qint64 total)
{
    GreenFee f;
    f.total = total;
    if (total <= 0)
        return f;
    f.sports = 3000;
    f.excise = 12000;
    f.edu = 3600;
    f.village = 3600;
    const qint64 vatBase = total - f.sports;   // net + excise + edu + village + VAT
    f.vat = (vatBase + 5) / 11;
    f.net = total - f.vat - f.excise - f.edu - f.village - f.sports;
    return f;
}

qint64 greenFeeFor(const QString &charge, bool weekend)
{
    if (charge == QLatin1String("00"))
        return 40000;
    if (charge == QLatin1String("01") || charge == QLatin1String("02"))
        return weekend ? 70000 : 60000;
    if (charge == QLatin1String("03"))
        return weekend ? 150000 : 80000;
    if (charge.startsWith(QLatin1Char('4')))
        return 40000;
    if (charge == QLatin1String("95"))
        return weekend ? 190000 : 150000;
    if (charge == QLatin1String("88"))
        return weekend ? 170000 : 130000;
    return weekend ? 240000 : 190000;
}

constexpr qint64 kCartFeePerTeam = 100000;

struct Rental
{
    const char16_t *code;
    const char16_t *name;
    qint64 amount;
};

const Rental kRentals[] = {
    {u"2001230001", u"골프채 대여", 30000},
    {u"2001230002", u"골프화 대여", 10000},
    {u"2001230003", u"우산 대여", 5000},
    {u"2001230004", u"골프백 대여", 10000},
};

const QString kGreenFeeMenu = QStringLiteral("2001211001");
const QString kCartMenu = QStringLiteral("2001220001");

// ---------------------------------------------------------------------------------------------
// The table writers shared by the demo days and the volume history

struct Visit
{
    QString locker;
    int seq = 1;
    QString name;
    QString memberNo;
    QString charge;
    bool female = false;
    int comeSeq = 1;
    int checkin = 0;
    int checkout = 0;
    GreenFee green;
    qint64 cart = 0;
    qint64 rent = 0;
    QString rentMenu;
    qint64 lounge = 0;      // post-paid at the lounge ("2002")
    qint64 shade = 0;       // post-paid at shade house 1T ("2003")
    QString jibulLocker;
    int jibulSeq = 1;
    qint64 total() const { return green.total + cart + rent + lounge + shade; }
};

struct Team
{
    QString course;
    int tee = 0;
    QString rsvNo;
    QString rsvGubun = QStringLiteral("01");
    QString eventNo;
    QList<Visit> visits;
};

struct Tender
{
    QString payCode;
    qint64 amount = 0;
    QString remarks;
};

class Writers
{
public:
    explicit Writers(db::Database &db)
        : visits(db, QStringLiteral("HA010MS"),
                 {QStringLiteral("SALE_DATE"), QStringLiteral("LOCKER_NO"),
                  QStringLiteral("LOCKER_SEQ"), QStringLiteral("COME_COURSE"),
                  QStringLiteral("COME_TIME"), QStringLiteral("COME_SEQ"),
                  QStringLiteral("COME_NAME"), QStringLiteral("MEMBER_NO"),
                  QStringLiteral("JIBUL_LOCKER_NO"), QStringLiteral("JIBUL_LOCKER_SEQ"),
                  QStringLiteral("CHARGE_GUBUN"), QStringLiteral("RATE_GUBUN"),
                  QStringLiteral("ROUND_GUBUN"), QStringLiteral("DOME_GUBUN"),
                  QStringLiteral("SEX_GUBUN"), QStringLiteral("CHECKIN_TIME"),
                  QStringLiteral("CHECKOUT_TIME"), QStringLiteral("PAY_YN"),
                  QStringLiteral("GUEST_TYPE"), QStringLiteral("BUSINESS_GUBUN"),
                  QStringLiteral("DETAIL_GUBUN"), QStringLiteral("EVENT_NO"),
                  QStringLiteral("RSV_NO"), QStringLiteral("VIP_YN"),
                  QStringLiteral("RSV_GUBUN"), QStringLiteral("U_EMP_NO"),
                  QStringLiteral("U_IP"), QStringLiteral("U_DATE")})
        , charges(db, QStringLiteral("HA020MS"),
                  {QStringLiteral("SALE_DATE"), QStringLiteral("COME_COURSE"),
                   QStringLiteral("COME_TIME"), QStringLiteral("LOCKER_NO"),
                   QStringLiteral("LOCKER_SEQ"), QStringLiteral("SEQ_NO"),
                   QStringLiteral("MENU_GUBUN"), QStringLiteral("MENU_CODE"),
                   QStringLiteral("UNIT_AMT"), QStringLiteral("PAY_YN"),
                   QStringLiteral("SALE_AMT"),
                   QStringLiteral("PREPAY_GUBUN"), QStringLiteral("SALE_QTY"),
                   QStringLiteral("NET_AMT"), QStringLiteral("VAT_AMT"),
                   QStringLiteral("EXCISE_AMT"), QStringLiteral("EDU_AMT"),
                   QStringLiteral("VILLAGE_AMT"), QStringLiteral("SPORTS_AMT")})
        , postPaid(db, QStringLiteral("HA030MS"),
                   {QStringLiteral("SALE_DATE"), QStringLiteral("UPJANG_CODE"),
                    QStringLiteral("POS_NO"), QStringLiteral("BILL_NO"),
                    QStringLiteral("SALE_YN"), QStringLiteral("SEQ_NO"),
                    QStringLiteral("UPJANG_NAME"), QStringLiteral("SALE_AMT"),
                    QStringLiteral("TEMP_LOCKER_NO"),
                    QStringLiteral("TEMP_LOCKER_SEQ"), QStringLiteral("DECI_LOCKER_NO"),
                    QStringLiteral("DECI_LOCKER_SEQ")})
        , bills(db, QStringLiteral("HA070MS"),
                {QStringLiteral("SALE_DATE"), QStringLiteral("LOCKER_NO"),
                 QStringLiteral("LOCKER_SEQ"), QStringLiteral("MEMBER_NO"),
                 QStringLiteral("COME_NAME"), QStringLiteral("PAY_UNIT"),
                 QStringLiteral("SALE_TOT_AMT"), QStringLiteral("PREPAY_ENTR_AMT"),
                 QStringLiteral("PREPAY_CART_AMT"), QStringLiteral("PREPAY_RENT_AMT"),
                 QStringLiteral("PREPAY_TOT_AMT"), QStringLiteral("PAY_ENTR_AMT"),
                 QStringLiteral("PAY_CART_AMT"), QStringLiteral("PAY_RENT_AMT"),
                 QStringLiteral("PAY_HUBL_AMT"), QStringLiteral("PAY_TOT_AMT"),
                 QStringLiteral("PAY_YN"), QStringLiteral("PAY_NO"),
                 QStringLiteral("LOUNGE_AMT"), QStringLiteral("SHADE_HOUSE1T_AMT"),
                 QStringLiteral("SHADE_HOUSE5T_AMT"), QStringLiteral("SHADE_HOUSE15T_AMT"),
                 QStringLiteral("ETC_AMT"), QStringLiteral("SALE_QTY"),
                 QStringLiteral("NET_AMT"), QStringLiteral("VAT_AMT"),
                 QStringLiteral("EXCISE_AMT"), QStringLiteral("EDU_AMT"),
                 QStringLiteral("VILLAGE_AMT"), QStringLiteral("SPORTS_AMT"),
                 QStringLiteral("ETCSALE_FEE"), QStringLiteral("VIRTUALENTR_FEE"),
                 QStringLiteral("LOCKER_NO_PLUS"), QStringLiteral("GOLF_SHOP"),
                 QStringLiteral("REMARKS"), QStringLiteral("IO_GUBUN"),
                 QStringLiteral("COME_TIME")})
        , payments(db, QStringLiteral("HA050MS"),
                   {QStringLiteral("SALE_DATE"), QStringLiteral("LOCKER_NO"),
                    QStringLiteral("LOCKER_SEQ"), QStringLiteral("SEQ_NO"),
                    QStringLiteral("PAY_CODE"), QStringLiteral("PAY_AMT"),
                    QStringLiteral("PAY_NO"), QStringLiteral("REMARKS"),
                    QStringLiteral("MEMBER_NO"), QStringLiteral("MEMBER_NAME"),
                    QStringLiteral("U_EMP_NO"), QStringLiteral("U_IP"),
                    QStringLiteral("U_DATE")})
        , cards(db, QStringLiteral("IA030MS"),
                {QStringLiteral("SALE_DATE"), QStringLiteral("UPJANG_CODE"),
                 QStringLiteral("POS_NO"), QStringLiteral("BILL_NO"),
                 QStringLiteral("PAY_SEQ"), QStringLiteral("SALE_YN"),
                 QStringLiteral("AGREE_YN"), QStringLiteral("SALE_AMT"),
                 QStringLiteral("CARD_NO"), QStringLiteral("VALID_THRU"),
                 QStringLiteral("HALBU_MONTH"), QStringLiteral("AGREE_NO"),
                 QStringLiteral("ORG_AGREE_NO"), QStringLiteral("CARD_COMPANY_CODE"),
                 QStringLiteral("CARD_COMPANY_NAME"), QStringLiteral("ISSUE_COMPANY_CODE"),
                 QStringLiteral("ISSUE_COMPANY_NAME"), QStringLiteral("CARD_JOIN_NO"),
                 QStringLiteral("AGREE_DATE"), QStringLiteral("NORMAL_AGREE_YN"),
                 QStringLiteral("TRACK_TWO")})
        , reservations(db, QStringLiteral("CA020MS"),
                       {QStringLiteral("RSV_NO"), QStringLiteral("COME_DATE"),
                        QStringLiteral("COURSE_CODE"), QStringLiteral("COME_TIME"),
                        QStringLiteral("STATUS_CODE"), QStringLiteral("GUEST_NAME"),
                        QStringLiteral("MEMBER_NO"), QStringLiteral("CHARGE_GUBUN"),
                        QStringLiteral("RATE_GUBUN"), QStringLiteral("VIP_YN"),
                        QStringLiteral("GUEST_TYPE"), QStringLiteral("PERSON_CNT"),
                        QStringLiteral("RSV_GUBUN"), QStringLiteral("ACCEPT_NAME"),
                        QStringLiteral("ACCEPT_TEL_NO"), QStringLiteral("MOBILE_NO"),
                        QStringLiteral("REMARKS"), QStringLiteral("I_EMP_NO"),
                        QStringLiteral("I_IP"), QStringLiteral("I_DATE"),
                        QStringLiteral("U_EMP_NO"), QStringLiteral("U_IP"),
                        QStringLiteral("U_DATE")})
        , teeSheet(db, QStringLiteral("CX032MS"),
                   {QStringLiteral("USE_DATE"), QStringLiteral("COURSE_CODE"),
                    QStringLiteral("TEE_TIME"), QStringLiteral("STATUS_CODE"),
                    QStringLiteral("BU_CODE")})
        , dayStatus(db, QStringLiteral("HC010MS"),
                    {QStringLiteral("SALE_DATE"), QStringLiteral("CLOSE_YN"),
                     QStringLiteral("CLOSE_EMP_NO"), QStringLiteral("CLOSE_DATE")})
        , billNumbers(db, QStringLiteral("HA071MS"),
                      {QStringLiteral("SALE_DATE"), QStringLiteral("PAY_GUBUN"),
                       QStringLiteral("PAY_NO"), QStringLiteral("LOCKER_NO"),
                       QStringLiteral("LOCKER_SEQ"), QStringLiteral("PAY_UNIT")})
    {
    }

    qint64 rows() const
    {
        return visits.rows() + charges.rows() + postPaid.rows() + bills.rows() + payments.rows()
               + cards.rows() + reservations.rows() + teeSheet.rows() + dayStatus.rows()
               + billNumbers.rows();
    }

    void addVisit(const QString &date, const Team &team, const Visit &v, bool paid,
                  const QString &stamp)
    {
        const bool event = !team.eventNo.isEmpty();
        visits.add({date, v.locker, num(v.seq), team.course, hhmm(team.tee), num(v.comeSeq),
                    v.name, v.memberNo, v.jibulLocker, num(v.jibulSeq), v.charge, QString(),
                    QStringLiteral("A2"), QStringLiteral("1"),
                    v.female ? QStringLiteral("2") : QStringLiteral("1"), hhmm(v.checkin),
                    v.checkout > 0 ? hhmm(v.checkout) : QString(),
                    paid ? QStringLiteral("Y") : QStringLiteral("N"),
                    v.memberNo.isEmpty() ? QStringLiteral("100") : QStringLiteral("310"),
                    QString(), QString(), event ? team.eventNo : QString(), team.rsvNo,
                    QStringLiteral("N"), team.rsvGubun, kSeedEmp, kSeedIp, stamp});
    }

    void addCharges(const QString &date, const Team &team, const Visit &v, bool paid)
    {
        const QString time = hhmm(team.tee);
        const QString payYn = paid ? QStringLiteral("Y") : QStringLiteral("N");
        const GreenFee &g = v.green;
        int seq = 0;
        charges.add({date, team.course, time, v.locker, num(v.seq), num(++seq),
                     QStringLiteral("21"), kGreenFeeMenu, num(g.total), payYn,
                     num(g.total), QStringLiteral("D"), QStringLiteral("1"),
                     num(g.net), num(g.vat), num(g.excise), num(g.edu), num(g.village),
                     num(g.sports)});
        if (v.cart > 0) {
            const qint64 vat = (v.cart + 5) / 11;
            charges.add({date, team.course, time, v.locker, num(v.seq), num(++seq),
                         QStringLiteral("22"), kCartMenu, num(v.cart), payYn, num(v.cart),
                         QStringLiteral("D"), QStringLiteral("1"),
                         num(v.cart - vat), num(vat), QStringLiteral("0"), QStringLiteral("0"),
                         QStringLiteral("0"), QStringLiteral("0")});
        }
        if (v.rent > 0) {
            const qint64 vat = (v.rent + 5) / 11;
            charges.add({date, team.course, time, v.locker, num(v.seq), num(++seq),
                         QStringLiteral("23"), v.rentMenu, num(v.rent), payYn, num(v.rent),
                         QStringLiteral("D"), QStringLiteral("1"),
                         num(v.rent - vat), num(vat), QStringLiteral("0"), QStringLiteral("0"),
                         QStringLiteral("0"), QStringLiteral("0")});
        }
    }

    void addPostPaid(const QString &date, const Visit &v, int &billSeq)
    {
        auto one = [&](const QString &upjang, const QString &name, qint64 amount) {
            if (amount <= 0)
                return;
            const QString bill = pad(++billSeq, 10);
            postPaid.add({date, upjang, kPos, bill, QStringLiteral("Y"), QStringLiteral("1"),
                          name, num(amount), v.locker, num(v.seq), v.locker, num(v.seq)});
        };
        one(QStringLiteral("2002"), QStringLiteral("골프 라운지"), v.lounge);
        one(QStringLiteral("2003"), QStringLiteral("그늘집 1T"), v.shade);
    }

    // One settlement-bill row for the visit, fully paid.
    void addBillLine(const QString &date, const Team &team, const Visit &v, const QString &unit,
                     int payNo)
    {
        const GreenFee &g = v.green;
        const qint64 hubl = v.lounge + v.shade;
        bills.add({date, v.locker, num(v.seq), v.memberNo, v.name, unit, num(v.total()),
                   QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                   QStringLiteral("0"), num(g.total), num(v.cart), num(v.rent), num(hubl),
                   num(v.total()), QStringLiteral("Y"), num(payNo), num(v.lounge), num(v.shade),
                   QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                   QStringLiteral("1"), num(g.net), num(g.vat), num(g.excise), num(g.edu),
                   num(g.village), num(g.sports), QStringLiteral("0"), QStringLiteral("0"),
                   v.locker, QStringLiteral("0"), QString(), team.course, hhmm(team.tee)});
    }

    void addReservation(const QString &date, const Team &team, const QString &status,
                        const QString &guest, const QString &memberNo, const QString &charge,
                        int persons, const QString &acceptName, const QString &tel,
                        const QString &remarks, const QString &stamp)
    {
        reservations.add({team.rsvNo, date, team.course, hhmm(team.tee), status, guest,
                          memberNo, charge, QString(), QStringLiteral("N"),
                          memberNo.isEmpty() || memberNo.startsWith(QLatin1String("41"))
                              ? QStringLiteral("100") : QStringLiteral("310"),
                          num(persons), team.rsvGubun, acceptName, tel, tel, remarks,
                          kReservationDesk, kSeedIp, stamp, kReservationDesk, kSeedIp, stamp});
    }

    Inserter visits, charges, postPaid, bills, payments, cards, reservations, teeSheet, dayStatus,
        billNumbers;
};

// A card approval: the stored number is whole (the display form masks it).
void addCardApproval(Writers &w, Rng &rng, const QList<CardPick> &picks, const QString &date,
                     const QString &billNo, int paySeq, qint64 amount)
{
    const CardPick &c = rng.pick(picks);
    const QString cardNo = cardNumberFor(rng, picks, c);
    const QString validThru = pad(rng.range(26, 31), 2) + pad(rng.range(1, 12), 2);
    w.cards.add({date, kFront, kPos, billNo, num(paySeq), QStringLiteral("Y"),
                 QStringLiteral("Y"), num(amount), cardNo, validThru,
                 amount >= 500000 && rng.chance(30) ? QStringLiteral("3") : QStringLiteral("0"),
                 rng.digits(8), QString(), c.acquirer, c.acquirerName, c.issuer, c.issuerName,
                 c.joinNo, date, QStringLiteral("Y"), QString()});
}

// Splits a bill amount into tenders and writes them on the paying visit.
void payBill(Writers &w, Rng &rng, const QList<CardPick> &picks, const QString &date,
             const Visit &payer, qint64 amount, int payNo, const QString &unit,
             const QString &stamp)
{
    w.billNumbers.add({date, QStringLiteral("D"), num(payNo), payer.locker, num(payer.seq), unit});
    if (amount <= 0)
        return;
    const QString billNo = payer.locker + num(payer.seq) + QStringLiteral("D");
    QList<Tender> tenders;
    const int r = rng.range(0, 99);
    if (r < 60) {
        tenders.append({QStringLiteral("120"), amount, {}});
    } else if (r < 70) {
        const qint64 first = (amount / 2 / 1000) * 1000;
        tenders.append({QStringLiteral("120"), first, {}});
        tenders.append({QStringLiteral("120"), amount - first, {}});
    } else if (r < 92) {
        tenders.append({QStringLiteral("110"), amount, {}});
    } else if (r < 96) {
        const qint64 cert = qMin<qint64>(amount, 100000);
        tenders.append({QStringLiteral("160"), cert, QStringLiteral("102") + rng.digits(7)});
        if (amount > cert)
            tenders.append({QStringLiteral("120"), amount - cert, {}});
    } else {
        tenders.append({QStringLiteral("170"), amount, {}});
    }
    int paySeq = 0;
    int line = 0;
    for (const Tender &t : tenders) {
        w.payments.add({date, payer.locker, num(payer.seq), num(++line), t.payCode,
                        num(t.amount), num(payNo), t.remarks, payer.memberNo, payer.name,
                        kDemoEmpNo, kSeedIp, stamp});
        if (t.payCode == QLatin1String("120"))
            addCardApproval(w, rng, picks, date, billNo, ++paySeq, t.amount);
    }
}

// Hands out locker keys for one day: women "001"-"100", men "101"-"352", spare keys from
// "400" for both once a range is full. A key comes back when its player has left.
class LockerPool
{
public:
    explicit LockerPool(Rng &rng) : m_rng(rng) {}

    // Returns the locker and sets its sequence of the day.
    QString take(bool female, int from, int until, int *seq)
    {
        const int lo = female ? 1 : 101;
        const int hi = female ? 100 : 352;
        for (int attempt = 0; attempt < 40; ++attempt) {
            const int n = m_rng.range(lo, hi);
            if (tryTake(n, from, until, seq))
                return pad(n, 3);
        }
        for (int n = lo; n <= hi; ++n) {
            if (tryTake(n, from, until, seq))
                return pad(n, 3);
        }
        for (int n = 400; n < 1000; ++n) {
            if (tryTake(n, from, until, seq))
                return pad(n, 3);
        }
        throw db::DbError(QStringLiteral("demo data: no locker left"));
    }

private:
    bool tryTake(int n, int from, int until, int *seq)
    {
        if (m_busyUntil.value(n, -1) >= from)
            return false;
        m_busyUntil.insert(n, until);
        const int s = m_seq.value(n, 0) + 1;
        m_seq.insert(n, s);
        *seq = s;
        return true;
    }

    Rng &m_rng;
    QHash<int, int> m_busyUntil;
    QHash<int, int> m_seq;
};

struct MemberRef
{
    QString no;
    QString name;
    QString charge;
    bool female = false;
};

QList<MemberRef> loadMembers(db::Database &db)
{
    QList<MemberRef> out;
    db::Query q(db);
    q.setSql(QStringLiteral("SELECT MEMBER_NO, MEMBER_NAME, GOLF_CODE, SEX_CODE FROM BB010MS "
                            "WHERE (MEMBER_NO LIKE '00%' OR MEMBER_NO LIKE '10%') "
                            "AND CANCEL_DATE IS NULL ORDER BY MEMBER_NO"));
    q.open();
    while (q.next()) {
        out.append({q.value(0), q.value(1),
                    q.value(2).isEmpty() ? QStringLiteral("00") : q.value(2),
                    q.value(3) == QLatin1String("2")});
    }
    return out;
}

// Builds the players of a team: members bring their charge kind, their guests pay the
// member-companion fee, other teams pay the normal or early-bird fee.
// A given lead (the reservation's guest) plays first.
void fillTeam(Team &team, Rng &rng, const QList<MemberRef> &members, int players, bool weekend,
              int &rentalCount, const MemberRef *lead = nullptr)
{
    const bool memberTeam = lead ? !lead->no.isEmpty()
                                 : !members.isEmpty() && rng.chance(35);
    for (int i = 0; i < players; ++i) {
        Visit v;
        v.comeSeq = i + 1;
        if (i == 0 && lead) {
            v.name = lead->name;
            v.memberNo = lead->no;
            v.charge = lead->charge;
            v.female = lead->female;
        } else if (memberTeam && (i == 0 || rng.chance(30))) {
            const MemberRef &m = rng.pick(members);
            v.name = m.name;
            v.memberNo = m.no;
            v.charge = m.charge;
            v.female = m.female;
        } else {
            v.female = rng.chance(22);
            v.name = personName(rng, v.female);
            if (team.rsvGubun == QLatin1String("03"))
                v.charge = QStringLiteral("30");   // group fee
            else if (memberTeam)
                v.charge = QStringLiteral("95");
            else if (team.tee < 7 * 60)
                v.charge = QStringLiteral("88");
            else
                v.charge = QStringLiteral("99");
        }
        v.green = splitGreenFee(greenFeeFor(v.charge, weekend));
        if (rng.chance(12)) {
            const Rental &r = kRentals[rentalCount++ % std::size(kRentals)];
            v.rent = r.amount;
            v.rentMenu = QString::fromUtf16(r.code);
        }
        team.visits.append(v);
    }
    // The cart fee is the team's, shared out; the first player takes the remainder.
    const qint64 share = kCartFeePerTeam / players;
    for (int i = 0; i < players; ++i)
        team.visits[i].cart = share + (i == 0 ? kCartFeePerTeam - share * players : 0);
}

// ---------------------------------------------------------------------------------------------
// Demo: master data

void seedSite(db::Database &db)
{
    ensureCode(db, QStringLiteral("Z9999"), QStringLiteral("GOLF"),
               QStringLiteral("데모 컨트리클럽"));
    ensureCode(db, QStringLiteral("Z9999"), QStringLiteral("TVUSER"),
               QStringLiteral("데모 컨트리클럽"));
    ensureCode(db, QStringLiteral("C0101"), QStringLiteral("IC"), QStringLiteral("IN"));
    ensureCode(db, QStringLiteral("C0101"), QStringLiteral("OC"), QStringLiteral("OUT"));
}

struct Program
{
    const char *id;
    const char16_t *name;
};

struct MenuGroup
{
    const char *id;
    const char16_t *name;
    QList<Program> programs;
};

const QList<MenuGroup> &menuGroups()
{
    static const QList<MenuGroup> groups = {
        {"10", u"프론트(&F)",
         {{"HAI010", u"내장객 등록"}, {"HAI040", u"락카후불 등록"}}},
        {"20", u"정산(&S)",
         {{"HAI030", u"요금정산"}, {"HAI020", u"선불정산"},
          {"HAS030", u"요금정산조회 및 에러수정"}}},
        {"30", u"마감(&C)",
         {{"HBI010", u"일일영업 마감작업"}, {"HBS020", u"일일영업현황 조회"},
          {"HBS030", u"일일업무보고서 출력"}, {"HBS040", u"일일 매출현황 조회"}}},
        {"40", u"경기진행(&G)",
         {{"HCI010", u"경기진행 등록"}, {"HCI020", u"스코어카드 등록"},
          {"HCI030", u"골프기록 등록"}, {"HCI040", u"대회기록 등록"},
          {"HCI050", u"회원특기사항 등록"}, {"HCI060", u"골프사고기록 등록"}}},
        {"50", u"캐디(&D)",
         {{"HDI010", u"캐디신상 등록"}, {"HDI020", u"캐디근태 등록"},
          {"HDI030", u"캐디PENALTY 등록"}, {"HDS040", u"캐디 신상현황 조회"},
          {"HDS050", u"캐디 퇴사현황 조회"}, {"HDS060", u"캐디 배치현황 조회"},
          {"HDS070", u"캐디 출역현황(월별) 조회"}, {"HDS080", u"캐디 출역현황(년별) 조회"},
          {"HDS090", u"캐디 PENALTY현황 조회"}}},
        {"60", u"코스/카트(&K)",
         {{"HFI010", u"코스제원등록"}, {"HGI010", u"카트등록"},
          {"HGS020", u"카트 운행이력 조회"}}},
        {"70", u"조회(&Q)",
         {{"HAS050", u"내장현황 조회"}, {"HAS060", u"단체내장객 현황 조회"},
          {"HAS070", u"선불정산현황"}, {"HAS071", u"요금정산현황"},
          {"HAS072", u"요금정산현황 팀별조회"}, {"HAS080", u"물품대여현황 조회"},
          {"HAS090", u"미정산 락카현황 조회"}, {"HAS100", u"예약지 현황 조회"},
          {"HAS110", u"과거 내장 현황"}, {"HAS120", u"회원별 CHECK_IN_OUT현황"},
          {"HAS130", u"골프 예약팀별 예상매출현황"}, {"HCS070", u"스코어 카드현황 조회"},
          {"HCS080", u"골프 기록현황 조회"}, {"HCS090", u"대회 기록현황 조회"},
          {"HCS100", u"회원 특기사항 조회"}, {"HCS110", u"일자별 회원특기사항 조회"},
          {"HCS120", u"골프사고 기록현황 조회"}}},
        {"80", u"통계(&T)",
         {{"HES010", u"회원실적(전체)"}, {"HES020", u"회원실적(개별)"},
          {"HES030", u"단체실적(전체)"}, {"HES040", u"단체실적(개별)"},
          {"HHS010", u"체육진흥기금별 현황"}, {"HHS020", u"항목별 내장객 현황"},
          {"HHS030", u"요금구분별현황"}, {"HHS040", u"요금구분별이용현황"},
          {"HHS050", u"요금구분별 매출현황"}, {"HHS051", u"영업메뉴구분별 매출현황"},
          {"HHS060", u"이용객 현황"}, {"HHS070", u"이용매출 현황"},
          {"HHS071", u"이용매출 현황"}, {"HHS210", u"체육진흥기금 일자별 현황"},
          {"HHS260", u"시간대별 월간 이용현황"}, {"HHS270", u"락카 월간 이용현황"}}},
        {"90", u"관리(&M)",
         {{"HID010", u"정산중 표시 정리"}, {"HID020", u"정산기록 정리"},
          {"HID030", u"내장팀 삭제"}, {"HXS010", u"요금모듈테스트"}}},
    };
    return groups;
}

struct Employee
{
    const char *no;
    const char16_t *name;
    const char *level;
};

const Employee kEmployees[] = {
    {"1001", u"홍길동", "9"},    // the demo front desk, with every program
    {"1002", u"김영희", "9"},    // manager
    {"1003", u"이순신", "1"},    // front desk and cashier
    {"1004", u"강감찬", "2"},    // starter: course operations
    {"1005", u"유관순", "1"},
};

// Programs of a level: "9" everything except the maintenance screens and the fee test
// (which the demo employee receives by grant), "1" front desk, settlement, closing and
// inquiries, "2" course, caddies and carts.
bool levelHas(const QString &level, const QString &groupId, const QString &programId)
{
    if (level == QLatin1String("9"))
        return groupId != QLatin1String("90");
    if (level == QLatin1String("1"))
        return QStringList{"10", "20", "30", "70"}.contains(groupId);
    if (level == QLatin1String("2"))
        return QStringList{"40", "50", "60"}.contains(groupId) || programId == "HAS050";
    return false;
}

void seedEmployeesAndMenus(db::Database &db)
{
    Inserter emp(db, QStringLiteral("ZA010MS"),
                 {QStringLiteral("EMP_NO"), QStringLiteral("EMP_NAME"),
                  QStringLiteral("PASSWORD_CODE")});
    // One hash for all demo employees would give them the same salt; hash each.
    for (const Employee &e : kEmployees)
        emp.add({QString::fromLatin1(e.no), QString::fromUtf16(e.name),
                 hashPassword(kDemoPassword, 20000)});

    Inserter groups(db, QStringLiteral("ZA040MS"),
                    {QStringLiteral("PROJECT_ID"), QStringLiteral("MENU_ID"),
                     QStringLiteral("MENU_NAME"), QStringLiteral("DISPLAY_SEQ")});
    Inserter programs(db, QStringLiteral("ZA050MS"),
                      {QStringLiteral("PROJECT_ID"), QStringLiteral("MENU_ID"),
                       QStringLiteral("PROGRAM_ID"), QStringLiteral("PROGRAM_NAME"),
                       QStringLiteral("DISPLAY_SEQ")});
    Inserter levelPrograms(db, QStringLiteral("ZA140MS"),
                           {QStringLiteral("PROJECT_ID"), QStringLiteral("PROJECT_LEVEL"),
                            QStringLiteral("PROGRAM_ID")});
    int groupSeq = 0;
    for (const MenuGroup &g : menuGroups()) {
        const QString gid = QString::fromLatin1(g.id);
        groups.add({kProject, gid, QString::fromUtf16(g.name), num(++groupSeq)});
        int seq = 0;
        for (const Program &p : g.programs) {
            const QString pid = QString::fromLatin1(p.id);
            programs.add({kProject, gid, pid, QString::fromUtf16(p.name), num(++seq)});
            for (const char *level : {"1", "2", "9"}) {
                if (levelHas(QString::fromLatin1(level), gid, pid))
                    levelPrograms.add({kProject, QString::fromLatin1(level), pid});
            }
        }
    }
    // A hidden group (DISPLAY_SEQ 0) is never shown.
    groups.add({kProject, QStringLiteral("99"), QStringLiteral("개발"), QStringLiteral("0")});

    Inserter levels(db, QStringLiteral("ZA130MS"),
                    {QStringLiteral("EMP_NO"), QStringLiteral("PROJECT_ID"),
                     QStringLiteral("PROJECT_LEVEL")});
    for (const Employee &e : kEmployees)
        levels.add({QString::fromLatin1(e.no), kProject, QString::fromLatin1(e.level)});

    Inserter grants(db, QStringLiteral("ZA150MS"),
                    {QStringLiteral("EMP_NO"), QStringLiteral("PROJECT_ID"),
                     QStringLiteral("PROGRAM_ID"), QStringLiteral("ADD_YN")});
    // The demo employee gets the maintenance screens and the fee test by grant.
    for (const char *id : {"HID010", "HID020", "HID030", "HXS010"})
        grants.add({kDemoEmpNo, kProject, QString::fromLatin1(id), QStringLiteral("Y")});
    // The second desk may not close the day nor correct settlements, but sees the lockers'
    // post-pay screen of the maintenance group.
    grants.add({QStringLiteral("1003"), kProject, QStringLiteral("HBI010"), QStringLiteral("N")});
    grants.add({QStringLiteral("1003"), kProject, QStringLiteral("HAS030"), QStringLiteral("N")});
    grants.add({QStringLiteral("1005"), kProject, QStringLiteral("HID010"), QStringLiteral("Y")});
}

void seedBusinessPlaces(db::Database &db)
{
    Inserter places(db, QStringLiteral("JA010MS"),
                    {QStringLiteral("UPJANG_CODE"), QStringLiteral("UPJANG_NAME")});
    const struct { const char *code; const char16_t *name; } table[] = {
        {"2001", u"골프 프론트"}, {"2002", u"골프 라운지"}, {"2003", u"그늘집 1T"},
        {"2004", u"그늘집 5T"}, {"2005", u"그늘집 15T"}, {"2006", u"골프샵"},
        {"1901", u"골프 기타매출"}, {"7901", u"입장료"}, {"3016", u"소담한식당"},
        {"3001", u"데모 호텔"},
    };
    for (const auto &p : table)
        places.add({QString::fromLatin1(p.code), QString::fromUtf16(p.name)});

    Inserter pos(db, QStringLiteral("JA010DT"),
                 {QStringLiteral("UPJANG_CODE"), QStringLiteral("POS_NO"),
                  QStringLiteral("CARD_TID"), QStringLiteral("RECEIPT_REMARK1")});
    pos.add({kFront, kPos, QStringLiteral("DEMO000001"), QStringLiteral("홍 대 표")});

    Inserter menus(db, QStringLiteral("JB010MS"),
                   {QStringLiteral("UPJANG_CODE"), QStringLiteral("MENU_GUBUN_CODE"),
                    QStringLiteral("MENU_CODE"), QStringLiteral("MENU_NAME"),
                    QStringLiteral("UNIT_AMT")});
    menus.add({kFront, QStringLiteral("21"), kGreenFeeMenu, QStringLiteral("그린피"),
               QStringLiteral("190000")});
    menus.add({kFront, QStringLiteral("22"), kCartMenu, QStringLiteral("카트료"),
               num(kCartFeePerTeam)});
    // The card-discount item is not a rental: its own kind keeps it off the rental list.
    menus.add({kFront, QStringLiteral("20"), QStringLiteral("2001210001"),
               QStringLiteral("카드할인"), QStringLiteral("8000")});
    for (const Rental &r : kRentals)
        menus.add({kFront, QStringLiteral("23"), QString::fromUtf16(r.code),
                   QString::fromUtf16(r.name), num(r.amount)});
    menus.add({QStringLiteral("2002"), QStringLiteral("11"), QStringLiteral("2002110001"),
               QStringLiteral("해장국"), QStringLiteral("15000")});
    menus.add({QStringLiteral("2002"), QStringLiteral("11"), QStringLiteral("2002110002"),
               QStringLiteral("비빔밥"), QStringLiteral("14000")});
    menus.add({QStringLiteral("2003"), QStringLiteral("12"), QStringLiteral("2003120001"),
               QStringLiteral("막걸리"), QStringLiteral("8000")});
    menus.add({QStringLiteral("2006"), QStringLiteral("31"), QStringLiteral("2006310001"),
               QStringLiteral("골프공(1더즌)"), QStringLiteral("60000")});
}

const QSet<int> &outOfOrderLockers()
{
    static const QSet<int> lockers{17, 58, 144, 233, 301, 415};
    return lockers;
}

void seedLockers(db::Database &db)
{
    Inserter lockers(db, QStringLiteral("HA200MS"),
                     {QStringLiteral("LOCKER_NO"), QStringLiteral("DIVIDE_CODE"),
                      QStringLiteral("LOCKER_STAT"), QStringLiteral("BU_GUBUN"),
                      QStringLiteral("DISPLAY_SEQ"), QStringLiteral("U_DATE"),
                      QStringLiteral("U_EMP_NO"), QStringLiteral("U_IP")});
    const QSet<int> &outOfOrder = outOfOrderLockers();
    auto add = [&](int n, const QString &divide, const QString &bu) {
        lockers.add({pad(n, 3), divide,
                     outOfOrder.contains(n) ? QStringLiteral("O") : QStringLiteral("V"), bu,
                     num(n), QString(), kSeedEmp, kSeedIp});
    };
    for (int n = 1; n <= 100; ++n)    // women
        add(n, n <= 50 ? QStringLiteral("A") : QStringLiteral("B"), QStringLiteral("0"));
    for (int n = 101; n <= 352; ++n)  // men
        add(n, QString(QChar(u'C' + (n - 101) / 64)), QStringLiteral("0"));
    for (int n = 400; n <= 430; ++n)  // spare keys, first part of the day only
        add(n, QStringLiteral("V"), QStringLiteral("1"));
    for (int n = 431; n <= 450; ++n)  // spare keys, second part
        add(n, QStringLiteral("V"), QStringLiteral("2"));
}

struct DemoMember
{
    QString no, name, charge;
    bool female = false;
};

QList<DemoMember> seedMembers(db::Database &db, Rng &rng, const QDate &today)
{
    Inserter members(db, QStringLiteral("BB010MS"),
                     {QStringLiteral("MEMBER_NO"), QStringLiteral("MAIN_MEMBER_NO"),
                      QStringLiteral("MEMBER_NAME"), QStringLiteral("GOLF_CODE"),
                      QStringLiteral("GOLF_RATE_CODE"), QStringLiteral("ID_NO"),
                      QStringLiteral("USE_DATE_TO"), QStringLiteral("CANCEL_DATE"),
                      QStringLiteral("BUYING_CODE"), QStringLiteral("HAVE_NAME_CHECK"),
                      QStringLiteral("USE_DATE_FROM"), QStringLiteral("MEMBER_INFO"),
                      QStringLiteral("OFFICE_FAX"), QStringLiteral("MEMBER_GROUP_CODE"),
                      QStringLiteral("SEX_CODE"), QStringLiteral("HOME_TEL_NO"),
                      QStringLiteral("HOME_ZIP_CODE"), QStringLiteral("HOME_ADDR1"),
                      QStringLiteral("HOME_ADDR2"), QStringLiteral("OFFICE_TEL_NO"),
                      QStringLiteral("OFFICE_ZIP_CODE"), QStringLiteral("OFFICE_ADDR1"),
                      QStringLiteral("OFFICE_ADDR2"), QStringLiteral("MOBILE_NO")});
    Inserter lots(db, QStringLiteral("AA010MS"),
                  {QStringLiteral("MEMBER_NO"), QStringLiteral("SALEINLOT_CNT")});
    Inserter restrictions(db, QStringLiteral("CC060MS"),
                          {QStringLiteral("MEMBER_NO"), QStringLiteral("SEQ_NO"),
                           QStringLiteral("CANCEL_YN"),
                           QStringLiteral("LIMIT_BGN_DATE"), QStringLiteral("LIMIT_END_DATE")});
    Inserter credit(db, QStringLiteral("KB010MS"),
                    {QStringLiteral("MEMBER_NO"), QStringLiteral("DATE_TO"),
                     QStringLiteral("TRUST_YN")});

    const QString todayText = ymd(today);
    const QString farFuture = QStringLiteral("20991231");
    QList<DemoMember> active;

    // prefix, memberships, main charge kind, family charge kind
    const struct {
        const char *prefix;
        int count;
        const char *charge;
        const char *family;
    } kinds[] = {
        {"00", 1500, "00", "01"},   // full members with family
        {"10", 700, "03", "02"},    // weekday members
        {"20", 60, "05", "05"},     // honorary numbers: never active by name
    };
    for (const auto &k : kinds) {
        const QString prefix = QString::fromLatin1(k.prefix);
        for (int i = 1; i <= k.count; ++i) {
            const QString membership = prefix + pad(i, 6);
            const bool corporate = rng.chance(8);
            const bool anonymous = corporate && rng.chance(40);
            const int lot = rng.range(1, 5);
            lots.add({membership, num(lot)});
            const int familySize = corporate ? 1 : (rng.chance(35) ? 2 : 1);
            QString useTo = farFuture;
            QString cancel;
            const int fate = rng.range(0, 999);
            if (fate < 25)
                useTo = ymd(today.addDays(-rng.range(1, 900)));
            else if (fate < 45)
                cancel = ymd(today.addDays(-rng.range(30, 2000)));
            else if (fate < 80)
                useTo = ymd(today.addYears(rng.range(1, 3)).addDays(rng.range(0, 200)));
            if (prefix == QLatin1String("00") && i == 77)
                useTo = todayText;          // expires today: no longer active
            const QString company = rng.pick(companies());
            const QString useFrom = ymd(today.addDays(-rng.range(200, 7000)));
            QString mainName;
            for (int f = 0; f < familySize; ++f) {
                const QString no = membership + pad(f, 2);
                const bool female = f == 1 ? true : rng.chance(15);
                QString name = personName(rng, female);
                if (anonymous)
                    name = company;
                if (f == 0)
                    mainName = name;
                const QString charge = QString::fromLatin1(f == 0 ? k.charge : k.family);
                const QString homeAddr = address(rng);
                members.add({no, membership + QStringLiteral("00"), name, charge, QString(),
                             idNo(rng, female), useTo, cancel,
                             corporate ? QStringLiteral("C") : QStringLiteral("P"),
                             anonymous ? QStringLiteral("U") : QString(),
                             useFrom, QStringLiteral("%1차 분양 / %2").arg(lot).arg(
                                 corporate ? company : mainName),
                             corporate ? QStringLiteral("02-%1-%2").arg(rng.digits(3),
                                                                         rng.digits(4))
                                       : QString(),
                             pad(rng.range(1, 3), 2),
                             female ? QStringLiteral("2") : QStringLiteral("1"),
                             QStringLiteral("02-%1-%2").arg(rng.digits(3), rng.digits(4)),
                             rng.digits(5), homeAddr, QStringLiteral("%1동 %2호")
                                 .arg(rng.range(101, 120)).arg(rng.range(101, 2504)),
                             corporate ? QStringLiteral("02-%1-%2").arg(rng.digits(3),
                                                                         rng.digits(4))
                                       : QString(),
                             corporate ? rng.digits(5) : QString(),
                             corporate ? address(rng) : QString(), QString(), mobile(rng)});
                const bool isActive = (prefix == QLatin1String("00")
                                       || prefix == QLatin1String("10"))
                                      && cancel.isEmpty() && useTo > todayText && !anonymous;
                if (isActive)
                    active.append({no, name, charge, female});
            }
            if (i % 97 == 0)
                restrictions.add({membership + QStringLiteral("00"), QStringLiteral("1"),
                                  i % 2 ? QStringLiteral("N") : QStringLiteral("Y"),
                                  ymd(today.addDays(-10)), ymd(today.addDays(20))});
            if (i % 150 == 0)
                credit.add({membership + QStringLiteral("00"), ymd(today.addYears(1)),
                            QStringLiteral("Y")});
        }
    }
    return active;
}

struct DemoEvent
{
    QString no, name, groupNo;
    int firstDay = 0;        // days after the seeding day
    bool cancelled = false;
};

QList<DemoEvent> seedEvents(db::Database &db, const QDate &today)
{
    Inserter groups(db, QStringLiteral("BA040MS"),
                    {QStringLiteral("MEMBER_NO"), QStringLiteral("MEMBER_NAME")});
    Inserter sales(db, QStringLiteral("AD010MS"),
                   {QStringLiteral("SALES_EMP_NO"), QStringLiteral("SALES_EMP_NAME")});
    Inserter events(db, QStringLiteral("FA010MS"),
                    {QStringLiteral("EVENT_NO"), QStringLiteral("EVENT_NAME"),
                     QStringLiteral("DATE_FROM"), QStringLiteral("DATE_TO"),
                     QStringLiteral("MEMBER_NO"), QStringLiteral("EMP_CONTRACT_NO"),
                     QStringLiteral("EMP_FACING_NO"), QStringLiteral("CANCEL_DATE"),
                     QStringLiteral("CONFIRM_DATE")});
    Inserter remarks(db, QStringLiteral("FA010HH"),
                     {QStringLiteral("EVENT_NO"), QStringLiteral("GOLF_REMARKS")});

    // Salespeople and groups are the same every time; the events belong to the day.
    const bool mastersThere = !db.scalar(QStringLiteral("SELECT COUNT(*) FROM AD010MS "
                                                        "WHERE SALES_EMP_NO = 'S001'"))
                                   .startsWith(QLatin1Char('0'));
    if (!mastersThere) {
        sales.add({QStringLiteral("S001"), QStringLiteral("박영업")});
        sales.add({QStringLiteral("S002"), QStringLiteral("최지원")});
        sales.add({QStringLiteral("S003"), QStringLiteral("정수민")});
    }

    const QString day = today.toString(QStringLiteral("yyMMdd"));
    const struct {
        const char16_t *name; const char16_t *group; int from; int to;
        bool cancelled; bool confirmed; const char16_t *golf;
    } table[] = {
        {u"한빛전자 임직원 친선골프", u"(주)한빛전자 골프회", 0, 0, false, true,
         u"IN 코스 08:00부터 6팀. 시상식 라운지 18시. 단체 사진 촬영 예정."},
        {u"대성건설 협력사 초청 골프", u"(주)대성건설", 2, 2, false, true, nullptr},
        {u"서해화학 동호회 월례회", u"서해화학 골프동호회", 0, 3, false, false,
         u"미확정: 인원 변동 가능"},
        {u"누리통신 VIP 고객 초청", u"(주)누리통신", 1, 1, true, true, u"취소됨"},
        {u"가람식품 창립기념 골프대회", u"(주)가람식품", 5, 5, false, true,
         u"OUT 코스 샷건 방식 검토. 기념품 증정."},
    };
    QList<DemoEvent> out;
    int seq = 0;
    for (const auto &e : table) {
        ++seq;
        const QString eventNo = QStringLiteral("41") + day + pad(seq, 2);
        const QString groupNo = QStringLiteral("41") + pad(seq, 6) + QStringLiteral("00");
        if (!mastersThere)
            groups.add({groupNo, QString::fromUtf16(e.group)});
        events.add({eventNo, QString::fromUtf16(e.name), ymd(today.addDays(e.from)),
                    ymd(today.addDays(e.to)), groupNo, QStringLiteral("S001"),
                    seq % 2 ? QStringLiteral("S002") : QStringLiteral("S003"),
                    e.cancelled ? ymd(today.addDays(-1)) : QString(),
                    e.confirmed ? ymd(today.addDays(-14)) : QString()});
        if (e.golf)
            remarks.add({eventNo, QString::fromUtf16(e.golf)});
        out.append({eventNo, QString::fromUtf16(e.name), groupNo, e.from, e.cancelled});
    }
    return out;
}

void seedHotel(db::Database &db, Rng &rng, const QDate &today)
{
    const QString hotel = QStringLiteral("3001");
    Inserter buildings(db, QStringLiteral("DZ021MS"),
                       {QStringLiteral("UPJANG_CODE"), QStringLiteral("EXIST_ROOM"),
                        QStringLiteral("DONG_GUBUN"), QStringLiteral("DONG_NAME")});
    buildings.add({hotel, QStringLiteral("Y"), QStringLiteral("A"), QStringLiteral("본관")});
    buildings.add({hotel, QStringLiteral("Y"), QStringLiteral("B"), QStringLiteral("별관")});
    buildings.add({hotel, QStringLiteral("N"), QStringLiteral("C"), QStringLiteral("부대시설")});

    Inserter guests(db, QStringLiteral("DA010MS"),
                    {QStringLiteral("UPJANG_CODE"), QStringLiteral("ROOM_NO"),
                     QStringLiteral("OUT_YN"), QStringLiteral("RSV_NO"),
                     QStringLiteral("MANAGE_NO"), QStringLiteral("MEMBER_NO"),
                     QStringLiteral("MEMBER_NAME"), QStringLiteral("GUEST_NAME"),
                     QStringLiteral("CHECKIN_DATE"), QStringLiteral("CHECKOUT_DATE"),
                     QStringLiteral("MOBILE_TEL")});
    Inserter transfers(db, QStringLiteral("DA050DT"),
                       {QStringLiteral("UPJANG_CODE"), QStringLiteral("RSV_NO"),
                        QStringLiteral("MANAGE_NO"), QStringLiteral("MENU_CODE"),
                        QStringLiteral("TO_UPJANG_CODE"), QStringLiteral("TO_RSV_NO"),
                        QStringLiteral("TO_MANAGE_NO")});
    const QStringList rooms{QStringLiteral("A0301"), QStringLiteral("A0302"),
                            QStringLiteral("A0515"), QStringLiteral("B0101"),
                            QStringLiteral("B0207"), QStringLiteral("A0710")};
    int n = 0;
    for (const QString &room : rooms) {
        ++n;
        const QString rsv = QStringLiteral("H") + ymd(today.addDays(-1)) + pad(n, 3);
        const QString manage = pad(n, 2);
        const bool out = n == 6;   // left this morning: not in house
        const QString name = personName(rng, n % 3 == 0);
        guests.add({hotel, room, out ? QStringLiteral("Y") : QStringLiteral("N"), rsv, manage,
                    QString(), QString(), name, ymd(today.addDays(-1)),
                    ymd(today.addDays(out ? 0 : 1 + n % 2)), mobile(rng)});
        // Rooms 1-3 are set up to transfer golf charges (room 2 to room 1's folio);
        // rooms 4-5 are in house without a transfer.
        if (n <= 3) {
            const QString toRsv = n == 2 ? QStringLiteral("H") + ymd(today.addDays(-1))
                                               + QStringLiteral("001")
                                         : rsv;
            transfers.add({hotel, rsv, manage, kFront, hotel, toRsv,
                           n == 2 ? QStringLiteral("01") : manage});
        }
    }
}

void seedCommonCodes(db::Database &db)
{
    seedCardCodes(db);
    if (!codesWhere(db, QStringLiteral("K0006")).isEmpty())
        return;
    // Gift-certificate kinds: usable, own/other company, face amount, certificate number.
    const struct { const char *kind; const char16_t *name; const char *usable; const char *own;
                   int amount; } tickets[] = {
        {"GC1", u"자사 골프상품권 10만원", "Y", "Y", 100000},
        {"GC2", u"자사 골프상품권 20만원", "Y", "Y", 200000},
        {"GC3", u"자사 그린피 이용권", "Y", "Y", 190000},
        {"GT1", u"타사 골프상품권 10만원", "Y", "N", 100000},
        {"GX1", u"구 골프상품권(사용중지)", "N", "Y", 50000},
    };
    int seq = 0;
    for (const auto &t : tickets) {
        const QString kind = QString::fromLatin1(t.kind);
        ensureCode(db, QStringLiteral("K0006"), kind, QString::fromUtf16(t.name),
                   {QString::fromLatin1(t.usable), QString::fromLatin1(t.own), QString(),
                    QString(), QString(), num(t.amount), kind + pad(++seq, 7)});
    }
}

void seedCourse(db::Database &db, Rng &rng)
{
    Inserter holes(db, QStringLiteral("HF010MS"),
                   {QStringLiteral("COURSE_GUBUN"), QStringLiteral("HOLE"),
                    QStringLiteral("PAR"), QStringLiteral("YDS")});
    const int pars[2][9] = {{4, 4, 3, 5, 4, 4, 3, 4, 5}, {4, 5, 4, 3, 4, 4, 5, 3, 4}};
    for (int c = 0; c < 2; ++c) {
        for (int h = 0; h < 9; ++h) {
            const int par = pars[c][h];
            const int yards = par == 3 ? rng.range(150, 210)
                                       : par == 4 ? rng.range(340, 430) : rng.range(480, 560);
            holes.add({c == 0 ? QStringLiteral("IC") : QStringLiteral("OC"), num(h + 1),
                       num(par), num(yards)});
        }
    }
    Inserter carts(db, QStringLiteral("HG010MS"),
                   {QStringLiteral("CART_NO"), QStringLiteral("CART_NAME"),
                    QStringLiteral("RUN_YN"), QStringLiteral("REMARK")});
    for (int n = 1; n <= 40; ++n)
        carts.add({pad(n, 3), QStringLiteral("%1호 카트").arg(n),
                   n == 13 ? QStringLiteral("N") : QStringLiteral("Y"),
                   n == 13 ? QStringLiteral("배터리 교체") : QString()});
    Inserter caddies(db, QStringLiteral("HE010MS"),
                     {QStringLiteral("CADY_NO"), QStringLiteral("CADY_NAME"),
                      QStringLiteral("JAEJIK_GUBUN"), QStringLiteral("IPSA_DATE"),
                      QStringLiteral("TEAM"), QStringLiteral("MOBILE_NO")});
    for (int n = 1; n <= 36; ++n)
        caddies.add({pad(n, 4), personName(rng, n % 7 != 0),
                     n > 33 ? QStringLiteral("H") : QStringLiteral("C"),
                     QStringLiteral("20%1%2").arg(pad(rng.range(10, 23), 2))
                         .arg(QStringLiteral("0301")),
                     num(1 + (n - 1) / 6), mobile(rng)});
}

// ---------------------------------------------------------------------------------------------
// Demo: the days

QString rsvNumber(const QDate &date, int seq)
{
    return ymd(date) + pad(seq, 4);
}

void seedDemoDay(Writers &w, Rng &rng, const QDate &day, int offset,
                 const QList<MemberRef> &members, const QList<DemoEvent> &events,
                 const TeeCodes &codes, Inserter &deposits)
{
    const QString date = ymd(day);
    const bool weekend = day.dayOfWeek() >= 6;
    const QString stamp = ymd(day.addDays(-std::min(offset + 3, 20))) + QStringLiteral("100000");
    // Fill rate falls with the distance from today.
    const int fill = qMax(25, (weekend ? 85 : 70) - offset * 8);
    const QList<int> tees = teeTimes();
    int rsvSeq = 0;
    bool walkInDone = false;

    // Event teams on the first day of each event that is not cancelled: the first event of
    // the day from 08:00 on the IN course (six teams), a second one from 12:00 on OUT (three
    // teams), events of the other days from 07:00 on OUT.
    QHash<QString, QString> eventAt;   // course+tee -> event index
    int eventsToday = 0;
    for (int e = 0; e < events.size(); ++e) {
        if (events.at(e).firstDay != offset || events.at(e).cancelled)
            continue;
        const bool first = eventsToday++ == 0;
        const QString course = first && offset == 0 ? QStringLiteral("IC") : QStringLiteral("OC");
        const int start = !first ? 12 * 60 : offset == 0 ? 8 * 60 : 7 * 60;
        const int teams = first ? 6 : 3;
        for (int i = 0; i < teams; ++i) {
            int t = kFirstTee;
            while (t < start)
                t += kTeeStep;
            eventAt.insert(course + hhmm(t + i * kTeeStep), num(e));
        }
    }

    for (const QString &course : {QStringLiteral("IC"), QStringLiteral("OC")}) {
        for (int tee : tees) {
            const QString key = course + hhmm(tee);
            Team team;
            team.course = course;
            team.tee = tee;
            const bool isEvent = eventAt.contains(key);
            const bool booked = isEvent || rng.chance(fill);
            // Today a walk-in team takes the first open time of the OUT course.
            const bool walkIn = !booked && offset == 0 && !walkInDone
                                && course == QLatin1String("OC");
            w.teeSheet.add({date, course, hhmm(tee),
                            walkIn ? codes.walkIn : booked ? codes.booked : codes.open,
                            buCode(tee)});
            if (walkIn) {
                walkInDone = true;
                team.rsvNo = rsvNumber(day, ++rsvSeq);
                team.rsvGubun = QStringLiteral("10");
                const QString name = personName(rng, false);
                w.addReservation(date, team, codes.walkIn, name, QString(),
                                 QStringLiteral("99"), 3, QString(),
                                 QStringLiteral("0000000000"), QStringLiteral("W/I 내장"),
                                 date + QStringLiteral("055000"));
                continue;
            }
            if (!booked)
                continue;
            team.rsvNo = rsvNumber(day, ++rsvSeq);
            QString guest, memberNo, charge = QStringLiteral("99"), remarks;
            const QString tel = mobile(rng);
            if (isEvent) {
                const DemoEvent &ev = events.at(eventAt.value(key).toInt());
                team.rsvGubun = QStringLiteral("03");
                team.eventNo = ev.no;
                guest = ev.name;
                memberNo = ev.no;
                remarks = QStringLiteral("단체");
            } else if (!members.isEmpty() && rng.chance(40)) {
                const MemberRef &m = rng.pick(members);
                guest = m.name;
                memberNo = m.no;
                charge = m.charge;
            } else {
                guest = personName(rng, rng.chance(20));
                charge = tee < 7 * 60 ? QStringLiteral("88") : QStringLiteral("99");
                if (rng.chance(3))
                    charge = QStringLiteral("40");   // protocol guests
            }
            if (rng.chance(8))
                remarks = QStringLiteral("카트 2대 요청");
            w.addReservation(date, team, codes.booked, guest, memberNo, charge, 4, guest, tel,
                             remarks, stamp);
            if (!isEvent && rsvSeq % 9 == 0)
                deposits.add({team.rsvNo, QStringLiteral("1"), QStringLiteral("100000"),
                              ymd(day.addDays(-7)), QStringLiteral("110"), guest});
        }
    }

}

// Today's players already in: four teams on the IN course from 06:00, the first settled.
void seedTodayVisits(db::Database &db, Writers &w, Rng &rng, const QDate &today,
                     const QList<MemberRef> &members, const QList<CardPick> &picks)
{
    const QString date = ymd(today);
    const bool weekend = today.dayOfWeek() >= 6;
    // The reservations of the first four IN tee times (made by seedDemoDay).
    db::Query q(db);
    q.setSql(QStringLiteral("SELECT RSV_NO, COURSE_CODE, COME_TIME, RSV_GUBUN, MEMBER_NO, "
                            "GUEST_NAME, CHARGE_GUBUN, PERSON_CNT FROM CA020MS "
                            "WHERE COME_DATE = :D ORDER BY COME_TIME, COURSE_CODE"));
    q.bind(QStringLiteral("D"), date);
    q.open();
    QList<Team> teams;
    QList<MemberRef> leads;
    QList<int> sizes;
    int inTeams = 0;
    while (q.next()) {
        Team t;
        t.course = q.value(1);
        const bool isWalkIn = q.value(3) == QLatin1String("10");
        if (!isWalkIn && (t.course != QLatin1String("IC") || inTeams >= 4))
            continue;
        if (!isWalkIn)
            ++inTeams;
        const QString time = q.value(2);
        t.tee = time.left(2).toInt() * 60 + time.mid(2, 2).toInt();
        t.rsvNo = q.value(0);
        t.rsvGubun = q.value(3);
        MemberRef lead{q.value(4), q.value(5), q.value(6), looksFemale(q.value(5))};
        if (t.rsvGubun == QLatin1String("03")) {
            t.eventNo = q.value(4);
            lead.no.clear();
            lead.name = personName(rng, false);
            lead.charge = QStringLiteral("30");
        }
        if (lead.charge.isEmpty())
            lead.charge = QStringLiteral("99");
        teams.append(t);
        leads.append(lead);
        sizes.append(qBound(2, q.value(7).toInt(), 4));
    }
    q.close();

    // A fresh pool for the day; the lockers that are out of order are passed over.
    Rng lockerRng(4242);
    LockerPool pool(lockerRng);
    int rentalCount = 0;
    int billSeq = 0;
    int payNo = 0;
    const QString stamp = date + QStringLiteral("060000");
    for (int i = 0; i < teams.size(); ++i) {
        Team &team = teams[i];
        fillTeam(team, rng, members, sizes.at(i), weekend, rentalCount, &leads.at(i));
        const bool paid = i == 0;
        for (Visit &v : team.visits) {
            do {
                v.locker = pool.take(v.female, team.tee - 50, 24 * 60, &v.seq);
            } while (outOfOrderLockers().contains(v.locker.toInt()));
            v.checkin = team.tee - rng.range(25, 50);
            v.checkout = paid ? team.tee + 290 : 0;
        }
        // The team pays on its first player's locker.
        for (Visit &v : team.visits) {
            v.jibulLocker = team.visits.first().locker;
            v.jibulSeq = team.visits.first().seq;
        }
        if (paid)
            team.visits[1].lounge = 48000;
        for (const Visit &v : team.visits) {
            w.addVisit(date, team, v, paid, stamp);
            w.addCharges(date, team, v, paid);
            w.addPostPaid(date, v, billSeq);
        }
        if (paid) {
            ++payNo;
            qint64 total = 0;
            for (const Visit &v : team.visits) {
                w.addBillLine(date, team, v, QStringLiteral("A"), payNo);
                total += v.total();
            }
            payBill(w, rng, picks, date, team.visits.first(), total, payNo, QStringLiteral("A"),
                    date + QStringLiteral("120500"));
        } else {
            for (const Visit &v : team.visits) {
                db.exec(QStringLiteral("UPDATE HA200MS SET LOCKER_STAT = 'I', U_EMP_NO = 'SYS', "
                                       "U_IP = :IP, U_DATE = :D WHERE LOCKER_NO = :L"),
                        {{QStringLiteral("IP"), kSeedIp}, {QStringLiteral("D"), stamp},
                         {QStringLiteral("L"), v.locker}});
            }
        }
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------

void seedDemo(db::Database &db, const QDate &today)
{
    Rng rng(20240601);
    db::Transaction tx(db);

    const bool mastersDone = !db.scalar(QStringLiteral("SELECT COUNT(*) FROM ZA010MS WHERE "
                                                       "EMP_NO = :E"),
                                        {{QStringLiteral("E"), kDemoEmpNo}})
                                  .startsWith(QLatin1Char('0'));
    if (!mastersDone) {
        seedSite(db);
        seedCommonCodes(db);
        seedEmployeesAndMenus(db);
        seedBusinessPlaces(db);
        seedLockers(db);
        seedMembers(db, rng, today);
        seedHotel(db, rng, today);
        seedCourse(db, rng);
    }

    // The days: today and the six after it, each only once.
    const TeeCodes codes = teeCodes(db);
    const QList<MemberRef> members = loadMembers(db);
    auto missing = [&db](const QString &sql, const QDate &day) {
        return db.scalar(sql, {{QStringLiteral("D"), ymd(day)}}).startsWith(QLatin1Char('0'));
    };
    // The events come with a new first day (their numbers carry that day).
    QList<DemoEvent> events;
    if (missing(QStringLiteral("SELECT COUNT(*) FROM CX032MS WHERE USE_DATE = :D"), today))
        events = seedEvents(db, today);
    Writers w(db);
    Inserter deposits(db, QStringLiteral("CA030MS"),
                      {QStringLiteral("RSV_NO"), QStringLiteral("SEQ_NO"),
                       QStringLiteral("DEPOSIT_AMT"), QStringLiteral("DEPOSIT_DATE"),
                       QStringLiteral("PAY_CODE"), QStringLiteral("DEPOSITOR_NAME")});
    const QList<CardPick> picks = cardPicks(db);
    for (int offset = 0; offset < 7; ++offset) {
        const QDate day = today.addDays(offset);
        Rng dayRng(quint32(day.toJulianDay()));
        if (missing(QStringLiteral("SELECT COUNT(*) FROM CX032MS WHERE USE_DATE = :D"), day))
            seedDemoDay(w, dayRng, day, offset, members, events, codes, deposits);
        // Players already in today, also on a day that was booked by an earlier run.
        if (offset == 0
            && missing(QStringLiteral("SELECT COUNT(*) FROM HA010MS WHERE SALE_DATE = :D"), day))
            seedTodayVisits(db, w, dayRng, day, members, picks);
    }
    seedCommonDemo(db, today);
    tx.commit();
}

qint64 seedVolume(db::Database &db, int days, const QDate &until,
                  const std::function<void(int, int)> &progress)
{
    if (days <= 0)
        return 0;
    const QList<MemberRef> members = loadMembers(db);
    const TeeCodes codes = teeCodes(db);
    const QList<CardPick> picks = cardPicks(db);
    const QList<int> tees = teeTimes();
    qint64 written = 0;

    db::Query exists(db);
    exists.setSql(QStringLiteral("SELECT COUNT(*) FROM HA010MS WHERE SALE_DATE = :D"));

    for (int done = 0; done < days; ++done) {
        const QDate day = until.addDays(-days + done);
        const QString date = ymd(day);
        exists.bind(QStringLiteral("D"), date);
        if (!exists.scalar().startsWith(QLatin1Char('0'))) {
            if (progress)
                progress(done + 1, days);
            continue;
        }
        Rng rng(quint32(day.toJulianDay()) * 2654435761u);
        const bool weekend = day.dayOfWeek() >= 6;
        db::Transaction tx(db);
        Writers w(db);
        LockerPool pool(rng);
        const QString stamp = ymd(day.addDays(-3)) + QStringLiteral("100000");
        const QString payStamp = date + QStringLiteral("150000");

        // About 400 players: choose the booked tee times, then the team sizes.
        int target = rng.range(weekend ? 400 : 360, weekend ? 440 : 410);
        int rsvSeq = 0, rentalCount = 0, postBill = 0, payNo = 0;
        for (int tee : tees) {
            for (const QString &course : {QStringLiteral("IC"), QStringLiteral("OC")}) {
                // Fill the sheet evenly so that the target is met by the last tee time.
                const int slotsLeft = int(tees.size()) * 2
                                      - (int(tees.indexOf(tee)) * 2
                                         + (course == QLatin1String("OC") ? 1 : 0));
                const int wantTeams = (target + 3) / 4;
                const bool booked = target > 0 && rng.range(1, slotsLeft) <= wantTeams + 1;
                w.teeSheet.add({date, course, hhmm(tee), booked ? codes.booked : codes.open,
                                buCode(tee)});
                if (!booked)
                    continue;
                Team team;
                team.course = course;
                team.tee = tee;
                team.rsvNo = rsvNumber(day, ++rsvSeq);
                const int r = rng.range(0, 99);
                const int players = qMin(target, r < 72 ? 4 : (r < 92 ? 3 : 2));
                if (players <= 0)
                    continue;
                target -= players;
                fillTeam(team, rng, members, players, weekend, rentalCount);
                for (Visit &v : team.visits) {
                    v.checkin = tee - rng.range(20, 60);
                    v.checkout = tee + rng.range(270, 320);
                    v.locker = pool.take(v.female, v.checkin, v.checkout, &v.seq);
                    if (rng.chance(18))
                        v.lounge = 1000 * rng.range(12, 90);
                    if (rng.chance(12))
                        v.shade = 1000 * rng.range(5, 30);
                }
                const Visit &first = team.visits.first();
                w.addReservation(date, team, codes.booked, first.name, first.memberNo,
                                 first.charge, players, first.name, mobile(rng), QString(),
                                 stamp);
                const bool teamBill = rng.chance(65);
                for (Visit &v : team.visits) {
                    v.jibulLocker = teamBill ? first.locker : v.locker;
                    v.jibulSeq = teamBill ? first.seq : v.seq;
                }
                for (const Visit &v : team.visits) {
                    w.addVisit(date, team, v, true, stamp);
                    w.addCharges(date, team, v, true);
                    w.addPostPaid(date, v, postBill);
                }
                if (teamBill) {
                    ++payNo;
                    qint64 total = 0;
                    for (const Visit &v : team.visits) {
                        w.addBillLine(date, team, v, QStringLiteral("A"), payNo);
                        total += v.total();
                    }
                    payBill(w, rng, picks, date, first, total, payNo, QStringLiteral("A"),
                            payStamp);
                } else {
                    for (const Visit &v : team.visits) {
                        w.addBillLine(date, team, v, QStringLiteral("B"), ++payNo);
                        payBill(w, rng, picks, date, v, v.total(), payNo, QStringLiteral("B"),
                                payStamp);
                    }
                }
            }
        }
        w.dayStatus.add({date, QStringLiteral("Y"), kDemoEmpNo, date + QStringLiteral("213000")});
        tx.commit();
        written += w.rows();
        if (progress)
            progress(done + 1, days);
    }
    return written;
}

} // namespace server
