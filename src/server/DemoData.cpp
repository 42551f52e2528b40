#include "server/DemoData.h"

#include "server/CommonDemoData.h"
#include "server/DemoDataParts.h"

// Demo and volume data. Everything here is made up: names, numbers, cards and amounts are
// generated from a fixed seed, so two runs on the same day give the same club. The areas
// (codes and menus, course, members, hotel, bookings, visits and bills) have files of their
// own; these are the entry points that call them in order.

namespace server {

using namespace demo;

namespace {

// The masters in their order (the random draws follow it); `hotel`: with the hotel's rooms and
// guests.
void seedMasters(db::Database &db, Rng &rng, const QDate &today, bool hotel)
{
    seedSite(db);
    seedCommonCodes(db);
    seedEmployeesAndMenus(db);
    seedBusinessPlaces(db);
    seedLockers(db);
    seedMembers(db, rng, today);
    if (hotel)
        seedHotel(db, rng, today);
    seedCourse(db, rng);
}

} // namespace

void seedDemoMasters(db::Database &db, const QDate &today)
{
    Rng rng(20240601);
    db::Transaction tx(db);
    seedMasters(db, rng, today, false);
    tx.commit();
}

void seedDemo(db::Database &db, const QDate &today)
{
    Rng rng(20240601);
    db::Transaction tx(db);

    const bool mastersDone = !db.scalar(QStringLiteral("SELECT COUNT(*) FROM ZA010MS WHERE "
                                                       "EMP_NO = :E"),
                                        {{QStringLiteral("E"), kDemoEmpNo}})
                                  .startsWith(QLatin1Char('0'));
    if (!mastersDone)
        seedMasters(db, rng, today, true);
    // Added to the masters later: each checks for itself whether it is there.
    seedShopMenus(db);
    seedMemberFamilies(db, today);
    seedTournaments(db, today);
    seedCourseNotes(db, today);
    seedScores(db, today);
    seedGiftCertificates(db, today);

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
        if (offset == 0)
            seedTodayPostPaid(db, day);
    }
    seedTodaySettlement(db, today);
    seedPackages(db, today);
    seedCommonDemo(db, today);
    seedClosingDays(db, today);
    tx.commit();
}

qint64 seedVolume(db::Database &db, int days, const QDate &until,
                  const std::function<void(int, int)> &progress)
{
    if (days <= 0)
        return 0;
    VolumeContext context;
    context.members = loadMembers(db);
    context.codes = teeCodes(db);
    context.picks = cardPicks(db);
    context.tees = teeTimes();
    qint64 written = 0;

    db::Query exists(db);
    exists.setSql(QStringLiteral("SELECT COUNT(*) FROM HA010MS WHERE SALE_DATE = :D"));

    for (int done = 0; done < days; ++done) {
        const QDate day = until.addDays(-days + done);
        exists.bind(QStringLiteral("D"), ymd(day));
        if (exists.scalar().startsWith(QLatin1Char('0')))
            written += seedVolumeDay(db, day, context);
        if (progress)
            progress(done + 1, days);
    }
    return written;
}

} // namespace server
