/*
 * Seeds the demo database's code table ZX010MS (site entries, card acquirers, issuers and
 * prefixes, gift-certificate kinds), the employee, menu, level and grant tables, and the business
 * places with their sales items. It also reads tee-time states and card prefixes back from the
 * code table. Code rows go through ensureCode, which skips a HEAD/DETAIL pair that already exists,
 * so the code seeders can run on a database whose reference codes are already loaded. cardPicks
 * expects the layout seedCardCodes writes: prefix, acquirer, issuer and length in ITEM1 to ITEM4
 * of Z0023, and the merchant number in ITEM2 of the acquirer row.
 */
#include "server/DemoDataParts.h"

#include "core/BusinessCodes.h"
#include "core/Password.h"

#include <QHash>

#include <algorithm>

// Codes and menus: the site, card companies and prefixes, gift-certificate kinds, the
// employees with their menus and rights, the business places with their sales items.

namespace server::demo {

namespace {

// Project id written into every menu-group, program, level-program, employee-level and grant row,
// which ties those rows to one program set.
const QString kProject = QStringLiteral("TAVO_H");
// Every demo employee gets this plain password; seedEmployeesAndMenus hashes it separately for
// each employee.
const QString kDemoPassword = QStringLiteral("1234");

// ---------------------------------------------------------------------------------------------
// Code table look-ups (the codes themselves come from the reference seeding)

QStringList codesWhere(db::Database &db, const QString &head, const QString &item = {},
                       const QString &value = {})
{
    // Returns the DETAIL values of one code group, sorted by DETAIL, optionally only those whose
    // column item equals value. teeCodes depends on this order because it takes the first fitting
    // entry of each list.
    db::Query q(db);
    QString sql = QStringLiteral("SELECT DETAIL FROM ZX010MS WHERE HEAD = :HEAD");
    // The filter and its bind sit under the same test, so :VALUE is bound only when the SQL has
    // the placeholder for it.
    if (!item.isEmpty())
        sql += QStringLiteral(" AND %1 = :VALUE").arg(item);   // item is a program constant
    sql += QStringLiteral(" ORDER BY DETAIL");
    q.setSql(sql);
    q.bind(QStringLiteral("HEAD"), head);
    if (!item.isEmpty())
        q.bind(QStringLiteral("VALUE"), value);
    q.open();
    QStringList out;
    // Each detail is trimmed, so padded codes compare equal to their plain form; a detail that
    // trims to nothing is skipped rather than returned as an empty code.
    while (q.next()) {
        const QString d = q.value(0).trimmed();
        if (!d.isEmpty())
            out.append(d);
    }
    return out;
}

bool codeExists(db::Database &db, const QString &head, const QString &detail)
{
    // COUNT(*) comes back as text; any count not starting with '0' means the HEAD/DETAIL pair
    // already exists.
    return !db.scalar(QStringLiteral("SELECT COUNT(*) FROM ZX010MS WHERE HEAD = :HEAD "
                                     "AND DETAIL = :DETAIL"),
                      {{QStringLiteral("HEAD"), head}, {QStringLiteral("DETAIL"), detail}})
                .startsWith(QLatin1Char('0'));
}

// Adds a code row unless the group already has that code. items: ITEM1, ITEM2, ...
void ensureCode(db::Database &db, const QString &head, const QString &detail,
                const QString &name, const QStringList &items = {})
{
    // An existing code is left as it is, with its name and items not updated, so reference data
    // stays untouched and a second seed run adds no duplicates.
    if (codeExists(db, head, detail))
        return;
    QString cols = QStringLiteral("HEAD, DETAIL, DETAIL_NAME");
    QString vals = QStringLiteral(":HEAD, :DETAIL, :DETAIL_NAME");
    QHash<QString, QString> params{{QStringLiteral("HEAD"), head},
                                   {QStringLiteral("DETAIL"), detail},
                                   {QStringLiteral("DETAIL_NAME"), name}};
    // Columns and parameters are built together: items[0] goes to ITEM1, items[1] to ITEM2 and so
    // on, and anything past 15 items is dropped. An empty string still writes an empty value,
    // which is how a caller skips a slot, as the acquirer row does with ITEM1.
    for (int i = 0; i < items.size() && i < 15; ++i) {
        const QString col = QStringLiteral("ITEM%1").arg(i + 1);
        cols += QStringLiteral(", ") + col;
        vals += QStringLiteral(", :") + col;
        params.insert(col, items.at(i));
    }
    // With two items the statement reads INSERT INTO ZX010MS (HEAD, DETAIL, DETAIL_NAME, ITEM1,
    // ITEM2) VALUES (:HEAD, :DETAIL, :DETAIL_NAME, :ITEM1, :ITEM2).
    db.exec(QStringLiteral("INSERT INTO ZX010MS (%1) VALUES (%2)").arg(cols, vals), params);
}

// Used by teeCodes for its last-resort choices when a filtered list comes back empty.
QString firstOr(const QStringList &list, const QString &fallback)
{
    return list.isEmpty() ? fallback : list.first();
}

// ---------------------------------------------------------------------------------------------
// Card companies and prefixes

struct CardCompany
{
    const char16_t *code;
    const char16_t *name;
    const char16_t *joinNo;   // merchant number of the club at that acquirer
};

// seedCardCodes writes each company twice under the same code: once as an acquirer (Z0021,
// carrying joinNo) and once as an issuer (Z0022).
const CardCompany kCardCompanies[] = {
    {u"01", u"비씨카드", u"00951231001"},   {u"02", u"KB국민카드", u"00951231002"},
    {u"03", u"신한카드", u"00951231003"},   {u"04", u"삼성카드", u"00951231004"},
    {u"05", u"현대카드", u"00951231005"},   {u"06", u"롯데카드", u"00951231006"},
    {u"07", u"하나카드", u"00951231007"},   {u"08", u"NH농협카드", u"00951231008"},
    {u"09", u"우리카드", u"00951231009"},   {u"10", u"씨티카드", u"00951231010"},
};

// One Z0023 row. Acquirer and issuer are codes from kCardCompanies, and length is the full
// card-number length; cardPicks keeps a row only if length exceeds the prefix length.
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

// Card companies and prefixes, for a database whose reference codes have none.
void seedCardCodes(db::Database &db)
{
    // The whole card set is skipped once any prefix row exists. A database with its own prefixes
    // therefore keeps them and gets no demo companies either.
    if (!codesWhere(db, QStringLiteral("Z0023")).isEmpty())
        return;
    for (const CardCompany &c : kCardCompanies) {
        // The acquirer row leaves ITEM1 empty and puts the merchant number in ITEM2, the column
        // cardPicks reads as joinNo.
        ensureCode(db, QStringLiteral("Z0021"), QString::fromUtf16(c.code),
                   QString::fromUtf16(c.name), {QString(), QString::fromUtf16(c.joinNo)});
        ensureCode(db, QStringLiteral("Z0022"), QString::fromUtf16(c.code),
                   QString::fromUtf16(c.name));
    }
    // Prefix rows are keyed by a running number starting at 1 in table order. The key only fixes
    // the stored order, since cardPicks re-sorts by prefix length.
    int seq = 1;
    for (const CardPrefix &p : kCardPrefixes) {
        const QString prefix = QString::fromUtf16(p.prefix);
        // Items land as ITEM1 prefix, ITEM2 acquirer, ITEM3 issuer and ITEM4 length, matching the
        // P.ITEM columns that cardPicks selects.
        ensureCode(db, QStringLiteral("Z0023"), pad(seq++, 3), prefix + QStringLiteral(" 카드"),
                   {prefix, QString::fromUtf16(p.acquirer), QString::fromUtf16(p.issuer),
                    num(p.length)});
    }
}

// ---------------------------------------------------------------------------------------------
// Employees and menus

struct Program
{
    const char *id;
    const char16_t *name;
};

// A menu group's id and caption with its programs in display order. seedEmployeesAndMenus numbers
// both groups and programs by their position in this list.
struct MenuGroup
{
    const char *id;
    const char16_t *name;
    QList<Program> programs;
};

// Built on the first call and reused afterwards. The group ids and program ids here are the ones
// levelHas and the grants in seedEmployeesAndMenus refer to.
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

// level becomes the employee's project level in ZA130MS; levelHas maps only "1", "2" and "9" to
// programs.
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
    // HAS050 sits in group 70, so level "9" (not group 90), level "1" (group 70) and level "2"
    // (its named exception) all get it. HID010 in group 90 matches no level and reaches anyone
    // only by grant.
    if (level == QLatin1String("9"))
        return groupId != QLatin1String("90");
    if (level == QLatin1String("1"))
        return QStringList{"10", "20", "30", "70"}.contains(groupId);
    if (level == QLatin1String("2"))
        return QStringList{"40", "50", "60"}.contains(groupId) || programId == "HAS050";
    // Any other level, including an empty one, gets no programs.
    return false;
}

} // namespace

void seedSite(db::Database &db)
{
    // GOLF and TVUSER carry the same club name; ensureCode leaves either one alone if it is
    // already present.
    ensureCode(db, QStringLiteral("Z9999"), QStringLiteral("GOLF"),
               QStringLiteral("데모 컨트리클럽"));
    ensureCode(db, QStringLiteral("Z9999"), QStringLiteral("TVUSER"),
               QStringLiteral("데모 컨트리클럽"));
    // IC and OC are the two course codes that seedCourse writes as COURSE_GUBUN.
    ensureCode(db, QStringLiteral("C0101"), QStringLiteral("IC"), QStringLiteral("IN"));
    ensureCode(db, QStringLiteral("C0101"), QStringLiteral("OC"), QStringLiteral("OUT"));
}

void seedCommonCodes(db::Database &db)
{
    // Card codes are seeded first and on their own, so a database that already has gift kinds
    // still gets card codes.
    seedCardCodes(db);
    // Any existing K0006 row means all the demo kinds are skipped, just as with the card prefixes.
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
    // Items fill ITEM1 usable, ITEM2 own, ITEM3 to ITEM5 empty, ITEM6 the face amount, and ITEM7
    // the kind followed by pad(seq, 7), with seq counting 1 to 5 across the table.
    int seq = 0;
    for (const auto &t : tickets) {
        const QString kind = QString::fromLatin1(t.kind);
        ensureCode(db, QStringLiteral("K0006"), kind, QString::fromUtf16(t.name),
                   {QString::fromLatin1(t.usable), QString::fromLatin1(t.own), QString(),
                    QString(), QString(), num(t.amount), kind + pad(++seq, 7)});
    }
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
    // Groups get DISPLAY_SEQ 1 to 9 in table order, and program numbering restarts at 1 in each
    // group.
    int groupSeq = 0;
    for (const MenuGroup &g : menuGroups()) {
        const QString gid = QString::fromLatin1(g.id);
        groups.add({kProject, gid, QString::fromUtf16(g.name), num(++groupSeq)});
        int seq = 0;
        for (const Program &p : g.programs) {
            const QString pid = QString::fromLatin1(p.id);
            programs.add({kProject, gid, pid, QString::fromUtf16(p.name), num(++seq)});
            // Each program is tried against every known level and gets one ZA140MS row for each
            // level levelHas accepts. The level lists therefore follow from the group rules rather
            // than from a table of their own.
            for (const char *level : {"1", "2", "9"}) {
                if (levelHas(QString::fromLatin1(level), gid, pid))
                    levelPrograms.add({kProject, QString::fromLatin1(level), pid});
            }
        }
    }
    // A hidden group (DISPLAY_SEQ 0) is never shown.
    groups.add({kProject, QStringLiteral("99"), QStringLiteral("개발"), QStringLiteral("0")});

    // One level row per employee, linking them to the level program lists written above.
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
    // HBI010 and HAS030 sit in groups 30 and 20, which level "1" already receives through
    // levelHas, so these rows mark them N for employee 1003.
    grants.add({QStringLiteral("1003"), kProject, QStringLiteral("HAS030"), QStringLiteral("N")});
    // HID010 is in group 90, which no level receives, so this Y row is employee 1005's only route
    // to it.
    grants.add({QStringLiteral("1005"), kProject, QStringLiteral("HID010"), QStringLiteral("Y")});
}

void seedBusinessPlaces(db::Database &db)
{
    // Place codes mix constants from BusinessCodes with literal codes. The literals 2004, 2005 and
    // 2006 reappear in seedShopMenus and the menus below, so renaming one means changing them
    // there too.
    Inserter places(db, QStringLiteral("JA010MS"),
                    {QStringLiteral("UPJANG_CODE"), QStringLiteral("UPJANG_NAME")});
    const struct { QLatin1StringView code; const char16_t *name; } table[] = {
        {biz::kFrontUpjang, u"골프 프론트"}, {biz::kLoungeUpjang, u"골프 라운지"},
        {biz::kShadeHouse1TUpjang, u"그늘집 1T"}, {QLatin1StringView("2004"), u"그늘집 5T"},
        {QLatin1StringView("2005"), u"그늘집 15T"}, {QLatin1StringView("2006"), u"골프샵"},
        {QLatin1StringView("1901"), u"골프 기타매출"}, {QLatin1StringView("7901"), u"입장료"},
        {QLatin1StringView("3016"), u"소담한식당"}, {QLatin1StringView("3001"), u"데모 호텔"},
    };
    for (const auto &p : table)
        places.add({p.code, QString::fromUtf16(p.name)});

    Inserter pos(db, QStringLiteral("JA010DT"),
                 {QStringLiteral("UPJANG_CODE"), QStringLiteral("POS_NO"),
                  QStringLiteral("CARD_TID"), QStringLiteral("RECEIPT_REMARK1")});
    // Only the front place gets a POS row with a card terminal id.
    pos.add({biz::kFrontUpjang, biz::kFrontPos, QStringLiteral("DEMO000001"),
             QStringLiteral("홍 대 표")});

    Inserter menus(db, QStringLiteral("JB010MS"),
                   {QStringLiteral("UPJANG_CODE"), QStringLiteral("MENU_GUBUN_CODE"),
                    QStringLiteral("MENU_CODE"), QStringLiteral("MENU_NAME"),
                    QStringLiteral("UNIT_AMT")});
    // The front items are told apart by their menu-kind constants: green fee, cart fee, other rent
    // and rent fee.
    menus.add({biz::kFrontUpjang, biz::kMenuGreenFee, kGreenFeeMenu, QStringLiteral("그린피"),
               QStringLiteral("190000")});
    menus.add({biz::kFrontUpjang, biz::kMenuCartFee, kCartMenu, QStringLiteral("카트료"),
               num(kCartFeePerTeam)});
    // The card-discount item is not a rental: its own kind keeps it off the rental list.
    menus.add({biz::kFrontUpjang, biz::kMenuOtherRent, QStringLiteral("2001210001"),
               QStringLiteral("카드할인"), QStringLiteral("8000")});
    // One rent-fee item for each entry of kRentals, all at the front.
    for (const Rental &r : kRentals)
        menus.add({biz::kFrontUpjang, biz::kMenuRentFee, QString::fromUtf16(r.code),
                   QString::fromUtf16(r.name), num(r.amount)});
    // The lounge, the first shade house and the shop get one or two starter items here;
    // seedShopMenus adds the rest.
    menus.add({biz::kLoungeUpjang, QStringLiteral("11"), QStringLiteral("2002110001"),
               QStringLiteral("해장국"), QStringLiteral("15000")});
    menus.add({biz::kLoungeUpjang, QStringLiteral("11"), QStringLiteral("2002110002"),
               QStringLiteral("비빔밥"), QStringLiteral("14000")});
    menus.add({biz::kShadeHouse1TUpjang, QStringLiteral("12"), QStringLiteral("2003120001"),
               QStringLiteral("막걸리"), QStringLiteral("8000")});
    menus.add({QStringLiteral("2006"), QStringLiteral("31"), QStringLiteral("2006310001"),
               QStringLiteral("골프공(1더즌)"), QStringLiteral("60000")});
}

void seedShopMenus(db::Database &db)
{
    // Extra items for the front, the lounge and the shade houses. Each ends in an amount-0 item
    // with a code ending in 9999.
    const struct { QLatin1StringView upjang; const char *gubun; const char *code;
                   const char16_t *name; int amount; } items[] = {
        // Rentals at the front beyond the four charged with the green fee.
        {biz::kFrontUpjang, "23", "2001230005", u"카트 대여(1인)", 25000},
        {biz::kFrontUpjang, "23", "2001230006", u"거리측정기 대여", 10000},
        {biz::kFrontUpjang, "23", "2001230007", u"골프장갑 대여", 3000},
        {biz::kLoungeUpjang, "11", "2002110003", u"파전", 18000},
        {biz::kLoungeUpjang, "11", "2002110004", u"갈비탕", 16000},
        {biz::kLoungeUpjang, "11", "2002110005", u"생맥주", 7000},
        {biz::kLoungeUpjang, "11", "2002119999", u"기타(금액입력)", 0},
        {biz::kShadeHouse1TUpjang, "12", "2003120002", u"어묵", 6000},
        {biz::kShadeHouse1TUpjang, "12", "2003120003", u"캔맥주", 5000},
        {biz::kShadeHouse1TUpjang, "12", "2003129999", u"기타(금액입력)", 0},
        {QLatin1StringView("2004"), "12", "2004120001", u"김밥", 5000},
        {QLatin1StringView("2004"), "12", "2004120002", u"식혜", 4000},
        {QLatin1StringView("2004"), "12", "2004120003", u"캔맥주", 5000},
        {QLatin1StringView("2004"), "12", "2004129999", u"기타(금액입력)", 0},
        {QLatin1StringView("2005"), "12", "2005120001", u"잔치국수", 8000},
        {QLatin1StringView("2005"), "12", "2005120002", u"이온음료", 3000},
        {QLatin1StringView("2005"), "12", "2005120003", u"막걸리", 8000},
        {QLatin1StringView("2005"), "12", "2005129999", u"기타(금액입력)", 0},
    };
    for (const auto &m : items) {
        const QString code = QString::fromLatin1(m.code);
        // Existence is tested on UPJANG_CODE and MENU_CODE only. The function can therefore run
        // again without duplicates, and an existing row with that code keeps its kind, name and
        // price.
        const bool there = !db.scalar(QStringLiteral("SELECT COUNT(*) FROM JB010MS "
                                                     "WHERE UPJANG_CODE = :U AND MENU_CODE = :M"),
                                      {{QStringLiteral("U"), m.upjang},
                                       {QStringLiteral("M"), code}})
                                .startsWith(QLatin1Char('0'));
        if (there)
            continue;
        // These rows set USE_YN to 'Y' explicitly; the Inserter rows of seedBusinessPlaces name no
        // USE_YN column.
        db.exec(QStringLiteral("INSERT INTO JB010MS (UPJANG_CODE, MENU_GUBUN_CODE, MENU_CODE, "
                               "MENU_NAME, UNIT_AMT, USE_YN) VALUES (:U, :G, :M, :N, :A, 'Y')"),
                {{QStringLiteral("U"), m.upjang},
                 {QStringLiteral("G"), QString::fromLatin1(m.gubun)},
                 {QStringLiteral("M"), code}, {QStringLiteral("N"), QString::fromUtf16(m.name)},
                 {QStringLiteral("A"), num(m.amount)}});
    }
}

TeeCodes teeCodes(db::Database &db)
{
    // Picks four tee-time states from group C0103, where ITEM4 = 'Y' marks a state as shown and
    // ITEM7 = 'Y' marks it as counted. open and booked always end up set through their fallbacks;
    // blocked and cancelled stay empty when nothing fits.
    TeeCodes c;
    const QStringList shown = codesWhere(db, QStringLiteral("C0103"), QStringLiteral("ITEM4"),
                                         QStringLiteral("Y"));
    const QStringList counting = codesWhere(db, QStringLiteral("C0103"), QStringLiteral("ITEM7"),
                                            QStringLiteral("Y"));
    // A free time is "OP" where the table has it; otherwise the first shown state that is
    // not booked.
    if (shown.contains(QStringLiteral("OP")) && !counting.contains(QStringLiteral("OP")))
        c.open = QStringLiteral("OP");
    // Example: with shown OP, RR, WI, XX and counting RR, WI, open is OP. Without OP this loop
    // would take XX, the first shown state that is neither counted nor RC.
    for (const QString &s : shown) {
        if (!c.open.isEmpty())
            break;
        if (!counting.contains(s) && s != QLatin1String("RC"))
            c.open = s;
    }
    if (c.open.isEmpty())
        c.open = firstOr(shown, QStringLiteral("00"));
    // With the same lists booked is RR, the first counted state other than WI and RC. If every
    // counted state is WI or RC the first counted one is used, and with none counted the value is
    // RR.
    for (const QString &s : counting) {
        if (s != QLatin1String("WI") && s != QLatin1String("RC")) {
            c.booked = s;
            break;
        }
    }
    if (c.booked.isEmpty())
        c.booked = firstOr(counting, QStringLiteral("RR"));
    // A held-back time: shown, not counted, not the free state.
    for (const QString &s : shown) {
        // In the example blocked is XX. It stays empty when the only shown, uncounted states are
        // the open one or RC.
        if (!counting.contains(s) && s != c.open && s != QLatin1String("RC")) {
            c.blocked = s;
            break;
        }
    }
    // A cancelled reservation: neither shown nor counted ("RC" where the table has it).
    const QStringList all = codesWhere(db, QStringLiteral("C0103"));
    if (all.contains(QStringLiteral("RC")) && !counting.contains(QStringLiteral("RC")))
        c.cancelled = QStringLiteral("RC");
    // Without a usable RC, the first code in the group that is neither shown nor counted becomes
    // cancelled; if every code is shown or counted, cancelled stays empty.
    for (const QString &s : all) {
        if (!c.cancelled.isEmpty())
            break;
        if (!shown.contains(s) && !counting.contains(s))
            c.cancelled = s;
    }
    return c;
}

QList<CardPick> cardPicks(db::Database &db)
{
    // Reads each Z0023 prefix row with its acquirer (Z0021) and issuer (Z0022) rows through left
    // joins. A prefix whose company row is missing still appears, with an empty name, and an empty
    // acquirer name is replaced by fallback text.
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
        // Rows with no prefix are dropped, as are rows whose length is not longer than the prefix;
        // a non-numeric length becomes 0 through toInt and fails this test.
        if (!k.prefix.isEmpty() && k.length > k.prefix.size())
            out.append(k);
    }
    // Longest prefix first, so a caller walking the list meets the most specific match first:
    // 941012 (six digits) comes before 9410 (four), and 376293 before 3762. stable_sort keeps the
    // DETAIL order among prefixes of equal length.
    std::stable_sort(out.begin(), out.end(), [](const CardPick &a, const CardPick &b) {
        return a.prefix.size() > b.prefix.size();
    });
    return out;
}

} // namespace server::demo
