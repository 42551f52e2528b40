/*
 * Generates the membership master data. seedMembers builds memberships under prefixes 00, 10 and
 * 20 with one or two members each, plus their lots, some restrictions and some credit rows, and
 * returns the members who can play now. seedMemberFamilies works on what is already stored: it
 * enlarges some two-person families, adds one anonymous corporate membership if none exists and
 * attaches photos, and it does nothing once BX010MS has any row. loadMembers reads back the
 * non-cancelled 00 and 10 members. A member number is the membership number plus a two-digit
 * family position, with 00 as the main member.
 */
#include "server/DemoDataParts.h"

#include "server/DemoPhotos.h"

// Members: memberships with their family members, lots, restrictions and credit, and the
// active members the days draw their players from.

namespace server::demo {

namespace {

const QList<QString> &companies()
{
    // Built once on first call and shared by every later caller; the returned reference stays
    // valid for the program's life.
    static const QList<QString> names = splitNames(
        u"(주)한빛전자 (주)대성건설 (주)미래물산 (주)동방해운 (주)서해화학 (주)태양금속 "
        u"(주)청솔제약 (주)가람식품 (주)누리통신 (주)백두기계 (주)아라상사 (주)호반산업");
    return names;
}

const QList<QString> &addresses()
{
    // Underscores join the words of one address so each stays a single entry; address() turns them
    // back into spaces.
    static const QList<QString> names = splitNames(
        u"서울특별시_강남구_테헤란로 서울특별시_서초구_반포대로 서울특별시_송파구_올림픽로 "
        u"경기도_성남시_분당구_판교역로 경기도_용인시_수지구_포은대로 경기도_수원시_영통구_광교로 "
        u"인천광역시_연수구_센트럴로 서울특별시_마포구_월드컵북로 경기도_고양시_일산동구_중앙로");
    return names;
}

QString address(Rng &rng)
{
    // Copies the picked entry before replace, so the shared list is untouched; the result ends
    // with a house number from 1 to 480.
    return QString(rng.pick(addresses())).replace(QLatin1Char('_'), QLatin1Char(' '))
           + QLatin1Char(' ') + num(rng.range(1, 480));
}

QString idNo(Rng &rng, bool female)
{
    // Years 45 to 99 give births in 1945-1999, and days stop at 28 so every month yields a valid
    // QDate. Example: 15 March 1972 for a woman gives "720315", then "2", then six random digits.
    const int year = rng.range(45, 99);
    const QDate birth(1900 + year, rng.range(1, 12), rng.range(1, 28));
    return birth.toString(QStringLiteral("yyMMdd"))
           + (female ? QLatin1Char('2') : QLatin1Char('1')) + rng.digits(6);
}

} // namespace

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
    // Each kind runs its own 1..count loop, so the same i and its every-97th and every-150th rows
    // recur under each prefix. Prefix 20, with 60 memberships, never reaches either.
    for (const auto &k : kinds) {
        const QString prefix = QString::fromLatin1(k.prefix);
        for (int i = 1; i <= k.count; ++i) {
            const QString membership = prefix + pad(i, 6);
            const bool corporate = rng.chance(8);
            // Only corporate memberships can be anonymous; they get one member whose name becomes
            // the company.
            const bool anonymous = corporate && rng.chance(40);
            const int lot = rng.range(1, 5);
            lots.add({membership, num(lot)});
            // Corporate memberships always have one member; private ones sometimes have two.
            const int familySize = corporate ? 1 : (rng.chance(35) ? 2 : 1);
            QString useTo = farFuture;
            QString cancel;
            // fate picks one of 1000 outcomes: 0-24 expired 1 to 900 days ago, 25-44 cancelled 30
            // to 2000 days ago, 45-79 end one to three years ahead plus up to 200 days, and 80-999
            // keep farFuture.
            const int fate = rng.range(0, 999);
            if (fate < 25)
                useTo = ymd(today.addDays(-rng.range(1, 900)));
            else if (fate < 45)
                cancel = ymd(today.addDays(-rng.range(30, 2000)));
            else if (fate < 80)
                useTo = ymd(today.addYears(rng.range(1, 3)).addDays(rng.range(0, 200)));
            // Membership 00 number 77 is forced to end today, which fails the strict useTo >
            // todayText test below.
            if (prefix == QLatin1String("00") && i == 77)
                useTo = todayText;          // expires today: no longer active
            const QString company = rng.pick(companies());
            const QString useFrom = ymd(today.addDays(-rng.range(200, 7000)));
            QString mainName;
            // All members of one membership share useTo, cancel, company and useFrom, so they are
            // active or inactive together apart from the prefix and anonymous rules.
            for (int f = 0; f < familySize; ++f) {
                const QString no = membership + pad(f, 2);
                // Family position 01 is always female; the main member is female only by chance.
                const bool female = f == 1 ? true : rng.chance(15);
                QString name = personName(rng, female);
                if (anonymous)
                    name = company;
                if (f == 0)
                    mainName = name;
                // The main member takes the kind's main charge kind and family members take its
                // family charge kind, e.g. "10" memberships give "03" and "02".
                const QString charge = QString::fromLatin1(f == 0 ? k.charge : k.family);
                const QString homeAddr = address(rng);
                // MAIN_MEMBER_NO is always the membership plus "00", so the main member's row
                // points at itself. MEMBER_INFO records the lot and either the company or the main
                // member's name.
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
                // Dates are compared as text against todayText. Only 00 and 10 members that are
                // not cancelled, end after today and are not anonymous become players.
                const bool isActive = (prefix == QLatin1String("00")
                                       || prefix == QLatin1String("10"))
                                      && cancel.isEmpty() && useTo > todayText && !anonymous;
                if (isActive)
                    active.append({no, name, charge, female});
            }
            // Restrictions and credit go to the main member only. Every 97th membership gets a
            // restriction from 10 days ago to 20 days ahead, with CANCEL_YN "N" for odd i (97) and
            // "Y" for even i (194).
            if (i % 97 == 0)
                restrictions.add({membership + QStringLiteral("00"), QStringLiteral("1"),
                                  i % 2 ? QStringLiteral("N") : QStringLiteral("Y"),
                                  ymd(today.addDays(-10)), ymd(today.addDays(20))});
            // Every 150th main member gets a credit row valid for one year: 10 under prefix 00 and
            // 4 under 10.
            if (i % 150 == 0)
                credit.add({membership + QStringLiteral("00"), ymd(today.addYears(1)),
                            QStringLiteral("Y")});
        }
    }
    return active;
}

void seedMemberFamilies(db::Database &db, const QDate &today)
{
    // Gates the whole routine on an empty photo table, the last table it fills, so a database it
    // has already seeded is left alone.
    if (!db.scalar(QStringLiteral("SELECT COUNT(*) FROM BX010MS")).startsWith(QLatin1Char('0')))
        return;
    // A fixed seed, separate from seedMembers' rng, so the extra families don't depend on how many
    // values were drawn earlier.
    Rng rng(20240615);
    const QString todayText = ymd(today);
    const QString stamp = todayText + QStringLiteral("090000");

    // Every 40th family of two (full and weekday memberships) grows to three to five.
    struct Main
    {
        QString membership, mainNo, charge, useFrom, useTo, info, tel, zip, addr1, addr2, group;
    };
    QList<Main> mains;
    {
        db::Query q(db);
        // Picks family position 01 of private, non-cancelled, still-running 00 and 10 memberships
        // that have no position 02 yet. These are families of exactly two that can grow without
        // number clashes.
        q.setSql(QStringLiteral(
            "SELECT B.MAIN_MEMBER_NO, B.GOLF_CODE, B.USE_DATE_FROM, B.USE_DATE_TO, "
            "B.MEMBER_INFO, B.HOME_TEL_NO, B.HOME_ZIP_CODE, B.HOME_ADDR1, B.HOME_ADDR2, "
            "B.MEMBER_GROUP_CODE FROM BB010MS B WHERE (B.MEMBER_NO LIKE '00%' "
            "OR B.MEMBER_NO LIKE '10%') AND SUBSTR(B.MEMBER_NO, 9, 2) = '01' "
            "AND B.BUYING_CODE = 'P' AND B.CANCEL_DATE IS NULL AND B.USE_DATE_TO > :D "
            "AND NOT EXISTS (SELECT 1 FROM BB010MS F WHERE F.MAIN_MEMBER_NO = B.MAIN_MEMBER_NO "
            "AND SUBSTR(F.MEMBER_NO, 9, 2) = '02') ORDER BY B.MEMBER_NO"));
        q.bind(QStringLiteral("D"), todayText);
        q.open();
        int n = 0;
        while (q.next()) {
            // Keeps rows 0, 40, 80 and so on of the ordered result.
            if (n++ % 40 != 0)
                continue;
            // SUBSTR(MEMBER_NO, 9, 2) is the family position, so the first eight characters form
            // the membership number.
            mains.append({q.value(0).left(8), q.value(0), q.value(1), q.value(2), q.value(3),
                          q.value(4), q.value(5), q.value(6), q.value(7), q.value(8),
                          q.value(9)});
        }
    }
    Inserter members(db, QStringLiteral("BB010MS"),
                     {QStringLiteral("MEMBER_NO"), QStringLiteral("MAIN_MEMBER_NO"),
                      QStringLiteral("MEMBER_NAME"), QStringLiteral("GOLF_CODE"),
                      QStringLiteral("ID_NO"), QStringLiteral("USE_DATE_FROM"),
                      QStringLiteral("USE_DATE_TO"), QStringLiteral("BUYING_CODE"),
                      QStringLiteral("MEMBER_INFO"), QStringLiteral("MEMBER_GROUP_CODE"),
                      QStringLiteral("SEX_CODE"), QStringLiteral("HOME_TEL_NO"),
                      QStringLiteral("HOME_ZIP_CODE"), QStringLiteral("HOME_ADDR1"),
                      QStringLiteral("HOME_ADDR2"), QStringLiteral("MOBILE_NO"),
                      QStringLiteral("U_EMP_NO"), QStringLiteral("U_IP"),
                      QStringLiteral("U_DATE")});
    Inserter restrictions(db, QStringLiteral("CC060MS"),
                          {QStringLiteral("MEMBER_NO"), QStringLiteral("SEQ_NO"),
                           QStringLiteral("CANCEL_YN"), QStringLiteral("LIMIT_BGN_DATE"),
                           QStringLiteral("LIMIT_END_DATE"), QStringLiteral("LIMIT_REMARK"),
                           QStringLiteral("U_EMP_NO"), QStringLiteral("U_IP"),
                           QStringLiteral("U_DATE")});
    const QStringList reasons{QStringLiteral("예약 후 무단 불참"), QStringLiteral("경기 지연 경고 3회"),
                              QStringLiteral("연회비 미납")};
    int f = 0;
    for (const Main &m : mains) {
        // As f runs 0, 1, 2, the family gains position 02, then 02-03, then 02-04, and the cycle
        // repeats.
        const int extra = 1 + f % 3;   // two to four family members beside the main member
        // Mirrors seedMembers' family charge kinds: 02 for weekday (10) memberships, 01 otherwise.
        const QString familyCharge = m.membership.startsWith(QLatin1String("10"))
                                         ? QStringLiteral("02") : QStringLiteral("01");
        for (int k = 0; k < extra; ++k) {
            const QString no = m.membership + pad(2 + k, 2);
            const bool female = rng.chance(50);
            // New members copy the main row's dates, info, group, phone and address, so they
            // follow the rest of the family's activity rules.
            members.add({no, m.mainNo, personName(rng, female), familyCharge,
                         idNo(rng, female), m.useFrom, m.useTo, QStringLiteral("P"), m.info,
                         m.group, female ? QStringLiteral("2") : QStringLiteral("1"), m.tel,
                         m.zip, m.addr1, m.addr2, mobile(rng), kSeedEmp, kSeedIp, stamp});
            // A child of every third family may not book for a while.
            if (f % 3 == 0 && k == 0)
                restrictions.add({no, QStringLiteral("1"), QStringLiteral("N"),
                                  ymd(today.addDays(-5)), ymd(today.addDays(10 + f)),
                                  reasons.at(f % reasons.size()), kSeedEmp, kSeedIp, stamp});
        }
        ++f;
    }

    // One anonymous corporate membership that nobody books by name.
    const QString anonymousNo = QStringLiteral("0099990000");
    // Adds the anonymous membership only when no corporate anonymous 00 or 10 member exists, since
    // seedMembers creates those only by chance.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM BB010MS WHERE (MEMBER_NO LIKE '00%' "
                                 "OR MEMBER_NO LIKE '10%') AND BUYING_CODE = 'C' "
                                 "AND HAVE_NAME_CHECK = 'U'"))
            .startsWith(QLatin1Char('0'))) {
        // :NO fills both MEMBER_NO and MAIN_MEMBER_NO, so the membership is its own main member;
        // its end date matches the far-future value seedMembers uses.
        db.exec(QStringLiteral("INSERT INTO BB010MS (MEMBER_NO, MAIN_MEMBER_NO, MEMBER_NAME, "
                               "GOLF_CODE, USE_DATE_FROM, USE_DATE_TO, BUYING_CODE, "
                               "HAVE_NAME_CHECK, MEMBER_INFO, MEMBER_GROUP_CODE, SEX_CODE, "
                               "U_EMP_NO, U_IP, U_DATE) VALUES (:NO, :NO, '(주)한빛전자', '00', "
                               ":FROM, '20991231', 'C', 'U', '무기명 법인회원', '03', '1', "
                               ":E, :IP, :S)"),
                {{QStringLiteral("NO"), anonymousNo},
                 {QStringLiteral("FROM"), ymd(today.addYears(-3))},
                 {QStringLiteral("E"), kSeedEmp}, {QStringLiteral("IP"), kSeedIp},
                 {QStringLiteral("S"), stamp}});
    }

    // Photos: most members of a family have one; every ninth has none, and one photo was
    // scanned into something that is no picture at all.
    QStringList withFamily;
    {
        db::Query q(db);
        // Lists every non-cancelled 00 or 10 member who shares a main member number with someone
        // else. The ordering keeps positions in withFamily stable between runs on the same data.
        q.setSql(QStringLiteral(
            "SELECT B.MEMBER_NO FROM BB010MS B WHERE (B.MEMBER_NO LIKE '00%' "
            "OR B.MEMBER_NO LIKE '10%') AND B.CANCEL_DATE IS NULL AND EXISTS (SELECT 1 "
            "FROM BB010MS F WHERE F.MAIN_MEMBER_NO = B.MAIN_MEMBER_NO "
            "AND F.MEMBER_NO <> B.MEMBER_NO) ORDER BY B.MEMBER_NO"));
        q.open();
        while (q.next())
            withFamily.append(q.value(0));
    }
    const QList<QByteArray> photos = demoPhotos();
    db::Query photo(db);
    photo.setSql(QStringLiteral("INSERT INTO BX010MS (MEMBER_NO, MEMBER_PHOTO, U_EMP_NO, U_IP, "
                                "U_DATE) VALUES (:NO, :PHOTO, :E, :IP, :S)"));
    for (int i = 0; i < withFamily.size(); ++i) {
        // Skips positions 4, 13, 22 and so on, leaving those members without a photo.
        if (i % 9 == 4)
            continue;
        // Position 1 gets a short text instead of image bytes; all other positions cycle through
        // demoPhotos() by index.
        const QByteArray bytes = i == 1 ? QByteArrayLiteral("scan failed: no image\r\n")
                                        : photos.at(i % photos.size());
        // One prepared insert is rebound and executed per member.
        photo.bind(QStringLiteral("NO"), withFamily.at(i))
            .bindBytes(QStringLiteral("PHOTO"), bytes)
            .bind(QStringLiteral("E"), kSeedEmp)
            .bind(QStringLiteral("IP"), kSeedIp)
            .bind(QStringLiteral("S"), stamp);
        photo.exec();
    }
}

QList<MemberRef> loadMembers(db::Database &db)
{
    QList<MemberRef> out;
    db::Query q(db);
    q.setSql(QStringLiteral("SELECT MEMBER_NO, MEMBER_NAME, GOLF_CODE, SEX_CODE FROM BB010MS "
                            "WHERE (MEMBER_NO LIKE '00%' OR MEMBER_NO LIKE '10%') "
                            "AND CANCEL_DATE IS NULL ORDER BY MEMBER_NO"));
    q.open();
    while (q.next()) {
        // Unlike seedMembers' active list, this includes expired and anonymous members; only
        // cancelled ones are left out. An empty GOLF_CODE reads as "00", and SEX_CODE "2" marks
        // female.
        out.append({q.value(0), q.value(1),
                    q.value(2).isEmpty() ? QStringLiteral("00") : q.value(2),
                    q.value(3) == QLatin1String("2")});
    }
    return out;
}

} // namespace server::demo
