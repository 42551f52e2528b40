/*
 * Seeds two note tables once per database: member profiles in HD040MS for the first few full
 * members, and a single accident record in HD050MS. Each step checks its own table and returns if
 * it already has rows, so a rerun adds nothing and one table can be filled while the other is
 * skipped. Both write the same update stamp, built by seedCourseNotes as ten days before today at
 * 09:00:00.
 */
#include "server/DemoDataParts.h"

// The course's notes for the demo: the profiles of a few members (HD040MS) and one accident on
// the course (HD050MS), each once per database.

namespace server::demo {

namespace {

void seedMemberProfiles(db::Database &db, const QString &stamp)
{
    // Returns as soon as HD040MS holds any row.
    if (!db.scalar(QStringLiteral("SELECT COUNT(*) FROM HD040MS")).startsWith(QLatin1Char('0')))
        return;
    QList<QStringList> members;   // number, name
    {
        db::Query q(db);
        // Takes up to four non-cancelled 00 members in number order; COALESCE lets an empty
        // CANCEL_DATE count as not cancelled.
        q.setSql(QStringLiteral("SELECT MEMBER_NO, MEMBER_NAME FROM BB010MS "
                                "WHERE MEMBER_NO LIKE '00%' AND COALESCE(CANCEL_DATE, '') = '' "
                                "ORDER BY MEMBER_NO LIMIT 4"));
        q.open();
        while (q.next())
            members.append({q.value(0), q.value(1)});
        q.close();
    }
    // Free-text fields are UTF-16 literals and the gubun codes are Latin-1 strings, so each kind
    // is converted with a different call below.
    const struct
    {
        const char16_t *car, *event, *driver, *iron, *putter;
        int drive1, drive2, ironRoad, approach;
        const char16_t *wedge, *bag, *ball;
        const char *character, *speed, *rounding;
        const char16_t *call;
        const char *care, *lang;
        const char16_t *atmo, *serv, *remark;
    } profiles[] = {
        {u"12가3456", u"수요회", u"타이틀리스트 TSR2", u"미즈노 JPX923", u"스카티카메론", 230, 250,
         150, 80, u"52, 56도", u"투어백(검정)", u"프로V1", "01", "01", "02", u"언니",
         "01", "01", u"대화를 즐기며 밝은 분위기", u"거리 안내를 자주 확인함",
         u"카트 이동 시 천천히 운행 요청"},
        {u"34나7890", u"", u"핑 G430", u"혼마 TW757", u"오디세이", 200, 215, 130, 60,
         u"58도", u"스탠드백", u"타이틀리스트 AVX", "03", "03", "03", u"캐디님", "02",
         "02", u"조용한 편", u"라이 설명을 원함", u"그린 주변 플레이가 느림"},
        {u"56다1234", u"금요 친선회", u"캘러웨이 패러다임", u"캘러웨이 APEX", u"핑 앤서", 250,
         270, 160, 90, u"50, 54, 58도", u"투어백(흰색)", u"캘러웨이 크롬소프트", "04", "01",
         "04", u"선생님", "01", "03", u"내기를 즐김", u"빠른 진행을 원함",
         u"오른쪽 무릎 수술 이력, 경사지 주의"},
    };
    Inserter rows(db, QStringLiteral("HD040MS"),
                  {QStringLiteral("MEMBER_NO"), QStringLiteral("MEMBER_NAME"),
                   QStringLiteral("CAR_NO"), QStringLiteral("EVENT_NAME"),
                   QStringLiteral("DRIVER_1"), QStringLiteral("IRON_1"),
                   QStringLiteral("PUTTER_1"), QStringLiteral("DRIVER_ROAD_1"),
                   QStringLiteral("DRIVER_ROAD_2"), QStringLiteral("IRON_ROAD"),
                   QStringLiteral("APPROACH_ROAD"), QStringLiteral("USE_WEDGE"),
                   QStringLiteral("USE_CADYBAG"), QStringLiteral("USE_BALL"),
                   QStringLiteral("CHARACTER_GUBUN"), QStringLiteral("SPEED_GUBUN"),
                   QStringLiteral("ROUNDING_GUBUN"), QStringLiteral("CALL_CADYNAME"),
                   QStringLiteral("CADY_CARE_GUBUN"), QStringLiteral("LANG_USE_GUBUN"),
                   QStringLiteral("ROUNDING_ATMO"), QStringLiteral("CADY_SERV_GUBUN"),
                   QStringLiteral("MEMBER_REMARK"), QStringLiteral("U_EMP_NO"),
                   QStringLiteral("U_IP"), QStringLiteral("U_DATE")});
    // Writes only as many rows as both lists allow. With four members and three profiles the
    // fourth member gets none; with fewer members, later profiles go unused.
    const int count = qMin(int(members.size()), int(std::size(profiles)));
    for (int i = 0; i < count; ++i) {
        const auto &p = profiles[i];
        // Turns the char16_t literals into QString.
        auto t = [](const char16_t *s) { return QString::fromUtf16(s); };
        // Profile i goes to the i-th member in number order; distances are stored as text through
        // num.
        rows.add({members.at(i).at(0), members.at(i).at(1), t(p.car), t(p.event), t(p.driver),
                  t(p.iron), t(p.putter), num(p.drive1), num(p.drive2), num(p.ironRoad),
                  num(p.approach), t(p.wedge), t(p.bag), t(p.ball),
                  QString::fromLatin1(p.character), QString::fromLatin1(p.speed),
                  QString::fromLatin1(p.rounding), t(p.call), QString::fromLatin1(p.care),
                  QString::fromLatin1(p.lang), t(p.atmo), t(p.serv), t(p.remark), kSeedEmp,
                  kSeedIp, stamp});
    }
}

void seedAccident(db::Database &db, const QDate &today, const QString &stamp)
{
    // The same once-only guard as the profiles, applied to HD050MS.
    if (!db.scalar(QStringLiteral("SELECT COUNT(*) FROM HD050MS")).startsWith(QLatin1Char('0')))
        return;
    Inserter rows(db, QStringLiteral("HD050MS"),
                  {QStringLiteral("TROB_DATE"), QStringLiteral("SEQ_NO"),
                   QStringLiteral("TROB_NAME"), QStringLiteral("TROB_TIME"),
                   QStringLiteral("TROB_COURSE"), QStringLiteral("TROB_HOLE"),
                   QStringLiteral("TROB_PLACE"), QStringLiteral("CADY_NAME"),
                   QStringLiteral("LOSS_NAME"), QStringLiteral("LOSS_JOB"),
                   QStringLiteral("LOSS_TEL_NO"), QStringLiteral("LOSS_ID_NO"),
                   QStringLiteral("LOSS_ZIP_CODE"), QStringLiteral("LOSS_ADDR1"),
                   QStringLiteral("LOSS_ADDR2"), QStringLiteral("OFFENSE_NAME"),
                   QStringLiteral("OFFENSE_JOB"), QStringLiteral("OFFENSE_TEL_NO"),
                   QStringLiteral("OFFENSE_ID_NO"), QStringLiteral("OFFENSE_ZIP_CODE"),
                   QStringLiteral("OFFENSE_ADDR1"), QStringLiteral("OFFENSE_ADDR2"),
                   QStringLiteral("TROB_REMARK"), QStringLiteral("TROB_INJURY"),
                   QStringLiteral("TROB_AFTER"), QStringLiteral("COME_NAME1"),
                   QStringLiteral("COME_NAME2"), QStringLiteral("COME_NAME3"),
                   QStringLiteral("U_EMP_NO"), QStringLiteral("U_IP"), QStringLiteral("U_DATE")});
    // One accident dated twelve days before today with sequence 1; the third companion name is
    // left empty.
    rows.add({ymd(today.addDays(-12)), QStringLiteral("1"), QStringLiteral("타구 사고"),
              QStringLiteral("1035"), QStringLiteral("OC"), QStringLiteral("4"),
              QStringLiteral("4번홀 세컨드샷 지점 우측 러프"), QStringLiteral("김수진"),
              QStringLiteral("박영호"), QStringLiteral("회사원"), QStringLiteral("010-2345-6789"),
              QStringLiteral("7203151234567"), QStringLiteral("135080"),
              QStringLiteral("서울특별시 강남구 역삼동"), QStringLiteral("101동 1203호"),
              QStringLiteral("이준석"), QStringLiteral("자영업"), QStringLiteral("010-8765-4321"),
              QStringLiteral("6811021234567"), QStringLiteral("463400"),
              QStringLiteral("경기도 성남시 분당구 정자동"), QStringLiteral("상가 2층"),
              QStringLiteral("뒷팀 세컨드샷이 앞팀 플레이어의 왼쪽 어깨에 맞음"),
              QStringLiteral("왼쪽 어깨 타박상"),
              QStringLiteral("응급처치 후 인근 병원 이송, 보험 접수"), QStringLiteral("최민수"),
              QStringLiteral("정다은"), QString(), kSeedEmp, kSeedIp, stamp});
}

} // namespace

void seedCourseNotes(db::Database &db, const QDate &today)
{
    // One stamp for both tables: the ymd date ten days ago with time 090000 appended.
    const QString stamp = ymd(today.addDays(-10)) + QStringLiteral("090000");
    seedMemberProfiles(db, stamp);
    // Runs whether or not the profiles were written; each step decides only from its own table.
    seedAccident(db, today, stamp);
}

} // namespace server::demo
