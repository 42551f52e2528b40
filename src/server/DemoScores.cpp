/*
 * Seeds three score tables once each, only while each is still empty: members' scorecards
 * (HD010MS), notable records (HD020MS) and per-player results of up to two past tournaments
 * (HD030DT). The course pars are read first and the same seeded Rng is used by the scorecards and
 * then the tournament results. Strokes come from playNine, which scores each hole from its par.
 * Each row is a positional list that must match the order of its Inserter's columns.
 */
#include "server/DemoDataParts.h"

// The course records of play: members' scorecards of the last two weeks, a few notable golf
// records, and the results of two tournaments already played. Strokes follow the pars of the
// demo course (HF010MS); each part is written once per database.

namespace server::demo {

namespace {

// The pars of a course's holes 1-9 (4 where a hole is missing).
QList<int> parsOf(db::Database &db, const QString &course)
{
    // Holes missing from HF010MS keep this par of 4. Rows with a hole outside 1-9 or a par of 0 or
    // less are skipped, so the list always has nine entries.
    QList<int> pars(9, 4);
    db::Query q(db);
    q.setSql(QStringLiteral("SELECT HOLE, PAR FROM HF010MS WHERE COURSE_GUBUN = :C"));
    q.bind(QStringLiteral("C"), course);
    q.open();
    while (q.next()) {
        const int hole = q.value(0).toInt();
        if (hole >= 1 && hole <= 9 && q.value(1).toInt() > 0)
            pars[hole - 1] = q.value(1).toInt();
    }
    q.close();
    return pars;
}

// Nine holes played: par, now and then a bogey or a birdie, a double bogey for some.
QList<int> playNine(Rng &rng, const QList<int> &pars, int skill)
{
    QList<int> strokes;
    for (int par : pars) {
        int s = par;
        // With skill 0, a roll of 0-9 is a birdie (10%), 96-99 a double bogey (4%) and 56-95 a
        // bogey (40%). With skill 15 the bounds move to below 25 for a birdie, above 88 for a
        // double bogey and above 40 for a bogey, so skill raises both birdies and bogeys.
        const int roll = rng.range(0, 99);
        if (roll < 10 + skill)
            s -= 1;
        else if (roll > 95 - skill / 2)
            s += 2;
        else if (roll > 55 - skill)
            s += 1;
        // Keeps every hole at one stroke or more.
        strokes.append(qMax(1, s));
    }
    return strokes;
}

// The scalar comes back as text, so a count that starts with '0' can only be "0". Counts such as
// "10" start with '1'.
bool isEmpty(db::Database &db, const QString &table)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table))
        .startsWith(QLatin1Char('0'));
}

QStringList numbers(const QList<int> &values)
{
    QStringList out;
    for (int v : values)
        out << num(v);
    return out;
}

int sum(const QList<int> &values)
{
    int total = 0;
    for (int v : values)
        total += v;
    return total;
}

} // namespace

void seedScores(db::Database &db, const QDate &today)
{
    // A fixed seed gives the same scores each run only while the same parts are written in the
    // same order. If the scorecards are skipped, their draws are skipped too and the tournament
    // scores change.
    Rng rng(20240917);
    const QList<int> inPars = parsOf(db, QStringLiteral("IC"));
    const QList<int> outPars = parsOf(db, QStringLiteral("OC"));
    const QString stamp = ymd(today) + QStringLiteral("080000");

    // The scorecards are written only while the table is empty, so a second run leaves existing
    // rows alone.
    if (isEmpty(db, QStringLiteral("HD010MS"))) {
        QStringList columns{QStringLiteral("GAME_DATE"), QStringLiteral("MEMBER_NO"),
                            QStringLiteral("MEMBER_NAME"), QStringLiteral("IN_COURSE_GUBUN")};
        for (int h = 1; h <= 9; ++h)
            columns << QStringLiteral("IN_HOLE_%1").arg(h);
        columns << QStringLiteral("OUT_COURSE_GUBUN");
        for (int h = 1; h <= 9; ++h)
            columns << QStringLiteral("OUT_HOLE_%1").arg(h);
        columns << QStringLiteral("SCORE_REMARK") << QStringLiteral("U_EMP_NO")
                << QStringLiteral("U_IP") << QStringLiteral("U_DATE");
        Inserter cards(db, QStringLiteral("HD010MS"), columns);
        const QList<MemberRef> members = loadMembers(db);
        const QStringList remarks{QString(), QStringLiteral("라운드 베스트"), QString(),
                                  QStringLiteral("우천으로 9홀 후 휴식"), QString()};
        // Up to eight members, two rounds each. With no members the bound is 0 and the modulo on
        // the next line is never reached.
        for (int i = 0; i < qMin(8, int(members.size())); ++i) {
            // Stepping by 3 spreads the picks over the list. With 10 members the indices are 0, 3,
            // 6, 9, 2, 5, 8, 1.
            const MemberRef &m = members.at(i * 3 % members.size());
            for (int round = 0; round < 2; ++round) {
                // The rounds fall one week apart: member 0 plays yesterday and eight days ago,
                // member 7 eight days ago and fifteen days ago.
                const QDate day = today.addDays(-1 - i - round * 7);
                const bool outFirst = rng.chance(30);
                // The skill steps 0, 5, 10, 15 repeat every four members. About 30% of rounds
                // start on the OC course, and the second nine always uses the other course.
                const QList<int> first = playNine(rng, outFirst ? outPars : inPars, i % 4 * 5);
                const QList<int> second = playNine(rng, outFirst ? inPars : outPars, i % 4 * 5);
                QStringList row{ymd(day), m.no, m.name,
                                outFirst ? QStringLiteral("OC") : QStringLiteral("IC")};
                row << numbers(first) << (outFirst ? QStringLiteral("IC") : QStringLiteral("OC"))
                    << numbers(second) << remarks.at((i + round) % remarks.size()) << kSeedEmp
                    << kSeedIp << stamp;
                cards.add(row);
            }
        }
    }

    if (isEmpty(db, QStringLiteral("HD020MS"))) {
        Inserter records(db, QStringLiteral("HD020MS"),
                         {QStringLiteral("GAME_DATE"), QStringLiteral("SEQ_NO"),
                          QStringLiteral("MEMBER_NAME"), QStringLiteral("MEMBER_NO"),
                          QStringLiteral("RECORD_GUBUN"), QStringLiteral("RECORD_COURSE"),
                          QStringLiteral("RECORD_HOLE"), QStringLiteral("RECORD_TIME"),
                          QStringLiteral("RECORD_ROAD"), QStringLiteral("RECORD_WEATHER"),
                          QStringLiteral("ID_NO"), QStringLiteral("TEL_NO"),
                          QStringLiteral("CADY_NAME1"), QStringLiteral("COME_NAME1"),
                          QStringLiteral("COME_NAME2"), QStringLiteral("COME_NAME3"),
                          QStringLiteral("USE_BALL"), QStringLiteral("USE_CLUB"),
                          QStringLiteral("RECORD_DETAIL"), QStringLiteral("ISSUE_YN"),
                          QStringLiteral("U_EMP_NO"), QStringLiteral("U_IP"),
                          QStringLiteral("U_DATE")});
        // Each entry gives day offsets from today and fixed text fields. The MEMBER_NO column is
        // written empty for every record.
        const struct
        {
            int days, seq;
            const char16_t *name, *kind, *course, *hole, *time, *road, *weather, *id, *tel,
                *caddy, *come1, *come2, *come3, *ball, *club, *detail, *issued;
        } table[] = {
            {-12, 1, u"김도윤", u"01", u"IC", u"3", u"0842", u"168", u"맑음", u"7203151000001",
             u"010-2345-6789", u"이수진", u"박정호", u"최민수", u"정우성", u"타이틀리스트 PRO V1",
             u"7번 아이언", u"생애 첫 홀인원", u"Y"},
            {-12, 2, u"오세훈", u"03", u"OC", u"2", u"1115", u"512", u"맑음", u"", u"",
             u"한미영", u"", u"", u"", u"캘러웨이", u"3번 우드", u"파5 투온 이글", u"N"},
            {-4, 1, u"장민호", u"05", u"IC", u"9", u"1350", u"", u"흐림", u"4811201000002",
             u"010-9876-5432", u"김하늘", u"윤재석", u"", u"", u"브리지스톤", u"", u"에이지슈트 72타",
             u"Y"},
        };
        for (const auto &r : table) {
            records.add({ymd(today.addDays(r.days)), num(r.seq), QString::fromUtf16(r.name),
                         QString(), QString::fromUtf16(r.kind), QString::fromUtf16(r.course),
                         QString::fromUtf16(r.hole), QString::fromUtf16(r.time),
                         QString::fromUtf16(r.road), QString::fromUtf16(r.weather),
                         QString::fromUtf16(r.id), QString::fromUtf16(r.tel),
                         QString::fromUtf16(r.caddy), QString::fromUtf16(r.come1),
                         QString::fromUtf16(r.come2), QString::fromUtf16(r.come3),
                         QString::fromUtf16(r.ball), QString::fromUtf16(r.club),
                         QString::fromUtf16(r.detail), QString::fromUtf16(r.issued), kSeedEmp,
                         kSeedIp, stamp});
        }
    }

    if (isEmpty(db, QStringLiteral("HD030DT"))) {
        QStringList columns{QStringLiteral("GAME_NAME"), QStringLiteral("GAME_DATE"),
                            QStringLiteral("SEQ_NO"), QStringLiteral("PLAY_NAME")};
        for (const QString &nine : {QStringLiteral("IN"), QStringLiteral("OUT")}) {
            for (int h = 1; h <= 9; ++h)
                columns << QStringLiteral("%1_HOLE_%2").arg(nine).arg(h);
            columns << nine + QStringLiteral("_HOLE_TOT");
        }
        columns << QStringLiteral("HOLE_TOT") << QStringLiteral("U_EMP_NO")
                << QStringLiteral("U_IP") << QStringLiteral("U_DATE");
        Inserter results(db, QStringLiteral("HD030DT"), columns);
        // Two tournaments already played, with the courses they were played on.
        db::Query q(db);
        q.setSql(QStringLiteral("SELECT GAME_NAME, GAME_DATE, IN_COURSE_GUBUN, OUT_COURSE_GUBUN "
                                "FROM HD030MS WHERE GAME_DATE < :D ORDER BY GAME_DATE DESC"));
        q.bind(QStringLiteral("D"), ymd(today));
        q.open();
        QList<QStringList> games;
        // Up to two tournaments before today, the latest first.
        while (q.next() && games.size() < 2)
            games.append({q.value(0), q.value(1), q.value(2), q.value(3)});
        q.close();
        const QList<QString> players = splitNames(
            u"김태현 이준호 박서연 최동훈 정하늘 강민지 조성민 윤지우");
        for (const QStringList &g : games) {
            // Any value other than OC starts on IN. The second nine uses IN only for an explicit
            // IC and otherwise OUT.
            const QList<int> firstPars = g.at(2) == QLatin1String("OC") ? outPars : inPars;
            const QList<int> secondPars = g.at(3) == QLatin1String("IC") ? inPars : outPars;
            // Tournaments whose name contains that word get eight entrants and the others six.
            const int entrants = g.at(0).contains(QStringLiteral("챔피언십")) ? 8 : 6;
            for (int i = 0; i < entrants; ++i) {
                // The skill falls by 2 per entrant, from 20 for the first to 6 for the eighth, so
                // earlier entrants tend to score lower.
                const QList<int> in = playNine(rng, firstPars, 20 - i * 2);
                const QList<int> out = playNine(rng, secondPars, 20 - i * 2);
                QStringList row{g.at(0), g.at(1), num(i + 1), players.at(i % players.size())};
                // Each nine's holes are followed by its total, then the round total, matching the
                // IN/OUT column blocks built above.
                row << numbers(in) << num(sum(in)) << numbers(out) << num(sum(out))
                    << num(sum(in) + sum(out)) << kSeedEmp << kSeedIp << stamp;
                results.add(row);
            }
        }
    }
}

} // namespace server::demo
