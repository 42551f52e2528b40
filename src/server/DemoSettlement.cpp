#include "server/DemoDataParts.h"

// The demo day at the cashier's: besides the team already paid (seedTodayVisits), open teams
// to settle under each settlement unit:
//   "A" every open team by itself,
//   "B" the second open team paying on the first open team's first player, so that one payer
//       group spans two teams,
//   "C" the last two open teams in one group (an event of the demo, the first one on file),
//       when no open visit of the day belongs to a group yet.
// Run again it finds the same teams and writes the same values.

namespace server::demo {

namespace {

struct OpenTeam
{
    QString course, time, locker, seq;
};

// The teams of the day with a settled green fee and no paid player, first players' visits,
// by tee time.
QList<OpenTeam> openTeams(db::Database &db, const QString &date)
{
    db::Query q(db);
    q.setSql(QStringLiteral(
        "SELECT V.COME_COURSE, V.COME_TIME, V.LOCKER_NO, V.LOCKER_SEQ FROM HA010MS V "
        "WHERE V.SALE_DATE = :D AND V.COME_SEQ = 1 "
        "AND NOT EXISTS (SELECT 1 FROM HA010MS P WHERE P.SALE_DATE = V.SALE_DATE "
        "AND P.COME_COURSE = V.COME_COURSE AND P.COME_TIME = V.COME_TIME AND P.PAY_YN = 'Y') "
        "AND EXISTS (SELECT 1 FROM HA020MS S WHERE S.SALE_DATE = V.SALE_DATE "
        "AND S.LOCKER_NO = V.LOCKER_NO AND S.LOCKER_SEQ = V.LOCKER_SEQ "
        "AND S.MENU_GUBUN = '21' AND S.PREPAY_GUBUN = 'D') "
        "ORDER BY V.COME_TIME, V.COME_COURSE"));
    q.bind(QStringLiteral("D"), date);
    q.open();
    QList<OpenTeam> teams;
    while (q.next())
        teams.append({q.value(0), q.value(1), q.value(2), q.value(3)});
    q.close();
    return teams;
}

QHash<QString, QString> teamParams(const QString &date, const OpenTeam &team)
{
    return {{QStringLiteral("D"), date},
            {QStringLiteral("C"), team.course},
            {QStringLiteral("T"), team.time}};
}

} // namespace

void seedTodaySettlement(db::Database &db, const QDate &today)
{
    const QString date = ymd(today);
    const QList<OpenTeam> teams = openTeams(db, date);
    if (teams.size() < 2)
        return;

    // "B": the second open team pays on the first open team's first player.
    QHash<QString, QString> p = teamParams(date, teams.at(1));
    p.insert(QStringLiteral("L"), teams.at(0).locker);
    p.insert(QStringLiteral("S"), teams.at(0).seq);
    db.exec(QStringLiteral("UPDATE HA010MS SET JIBUL_LOCKER_NO = :L, JIBUL_LOCKER_SEQ = :S "
                           "WHERE SALE_DATE = :D AND COME_COURSE = :C AND COME_TIME = :T"),
            p);

    // "C": a group of the last two open teams, unless the day has an open group already.
    const bool hasGroup =
        !db.scalar(QStringLiteral("SELECT COUNT(*) FROM HA010MS WHERE SALE_DATE = :D "
                                  "AND EVENT_NO IS NOT NULL AND EVENT_NO <> '' "
                                  "AND COALESCE(PAY_YN, 'N') <> 'Y'"),
                   {{QStringLiteral("D"), date}})
             .startsWith(QLatin1Char('0'));
    if (hasGroup || teams.size() < 3)
        return;
    const QString event = db.scalar(QStringLiteral("SELECT MIN(EVENT_NO) FROM FA010MS"));
    if (event.isEmpty())
        return;
    for (int i = int(teams.size()) - 2; i < teams.size(); ++i) {
        QHash<QString, QString> g = teamParams(date, teams.at(i));
        g.insert(QStringLiteral("E"), event);
        db.exec(QStringLiteral("UPDATE HA010MS SET EVENT_NO = :E WHERE SALE_DATE = :D "
                               "AND COME_COURSE = :C AND COME_TIME = :T"),
                g);
    }
}

} // namespace server::demo
