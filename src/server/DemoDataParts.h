#pragma once
// The pieces the demo and volume seeding share across its areas (codes and menus, members,
// hotel, course, bookings, visits and bills). Internal to the server library: DemoData.h is
// the interface.

#include "core/Db.h"
#include "server/FeeTax.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <random>

namespace server::demo {

extern const QString kDemoEmpNo;
extern const QString kSeedIp;
extern const QString kSeedEmp;
extern const QString kReservationDesk;   // the employee who takes bookings

// First and last tee time of the sheet (minutes after midnight) and its interval.
constexpr int kFirstTee = 6 * 60;
constexpr int kLastTee = 15 * 60;
constexpr int kTeeStep = 7;

QString ymd(const QDate &d);
QString hhmm(int minutes);
QString num(qint64 v);
QString pad(qint64 v, int width);
QList<int> teeTimes();
// Day part of a tee time: "1" early morning, "2" late morning, "3" afternoon.
QString buCode(int minutes);
// A reservation number: the day and a sequence of that day.
QString rsvNumber(const QDate &date, int seq);

class Rng
{
public:
    explicit Rng(quint32 seed) : m_gen(seed) {}
    int range(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_gen); }
    bool chance(int percent) { return range(0, 99) < percent; }
    template<typename T>
    const T &pick(const QList<T> &list) { return list.at(range(0, int(list.size()) - 1)); }
    QString digits(int n);

private:
    std::mt19937 m_gen;
};

// One prepared INSERT per table, reused for every row.
class Inserter
{
public:
    Inserter(db::Database &db, const QString &table, const QStringList &columns);
    void add(const QStringList &values);
    qint64 rows() const { return m_rows; }

private:
    db::Query m_query;
    QStringList m_columns;
    qint64 m_rows = 0;
};

// ---------------------------------------------------------------------------------------------
// Names

QList<QString> splitNames(const char16_t *text);
bool looksFemale(const QString &name);
QString personName(Rng &rng, bool female);
QString mobile(Rng &rng);

// ---------------------------------------------------------------------------------------------
// Fees and sales items

qint64 greenFeeFor(const QString &charge, bool weekend);

constexpr qint64 kCartFeePerTeam = 100000;

struct Rental
{
    const char16_t *code;
    const char16_t *name;
    qint64 amount;
};

extern const Rental kRentals[4];

extern const QString kGreenFeeMenu;
extern const QString kCartMenu;

// Lockers out of order: never handed out.
const QSet<int> &outOfOrderLockers();
// Lockers a desk holds while it registers a player (state "M"): never handed out either.
const QSet<int> &heldLockers();
extern const QString kHoldingDeskIp;
extern const QString kHoldingDeskEmp;

// ---------------------------------------------------------------------------------------------
// Code tables and master rows that the days read

struct TeeCodes
{
    QString open;       // a tee-time state that is shown and not booked
    QString booked;     // a reservation state that counts (ITEM7 'Y')
    QString walkIn = QStringLiteral("WI");
    QString blocked;    // a tee time held back: shown, not booked (empty when there is none)
    QString cancelled;  // a cancelled reservation: neither shown nor counted
};

struct CardPick
{
    QString prefix;
    int length = 16;
    QString acquirer, acquirerName, issuer, issuerName, joinNo;
};

struct MemberRef
{
    QString no;
    QString name;
    QString charge;
    bool female = false;
};

struct DemoMember
{
    QString no, name, charge;
    bool female = false;
};

struct DemoEvent
{
    QString no, name, groupNo;
    int firstDay = 0;        // days after the seeding day
    bool cancelled = false;
};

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
    TaxBreakdown green;     // the green fee and its taxes, as the server splits it
    qint64 cart = 0;
    qint64 rent = 0;
    QString rentMenu;
    qint64 lounge = 0;      // post-paid at the golf lounge
    qint64 shade = 0;       // post-paid at shade house 1T
    QString jibulLocker;
    int jibulSeq = 1;
    qint64 total() const { return green.saleAmt + cart + rent + lounge + shade; }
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

class Writers
{
public:
    explicit Writers(db::Database &db);

    qint64 rows() const;

    void addVisit(const QString &date, const Team &team, const Visit &v, bool paid,
                  const QString &stamp);
    void addCharges(const QString &date, const Team &team, const Visit &v, bool paid);
    void addPostPaid(const QString &date, const Visit &v, int &billSeq);
    // One settlement-bill row for the visit, fully paid.
    void addBillLine(const QString &date, const Team &team, const Visit &v, const QString &unit,
                     int payNo);
    void addReservation(const QString &date, const Team &team, const QString &status,
                        const QString &guest, const QString &memberNo, const QString &charge,
                        int persons, const QString &acceptName, const QString &tel,
                        const QString &remarks, const QString &stamp);

    Inserter visits, charges, postPaid, bills, payments, cards, reservations, teeSheet, dayStatus,
        billNumbers;
};

// ---------------------------------------------------------------------------------------------
// The areas, in the order seedDemo calls them

// Codes and menus (DemoCodes.cpp).
void seedSite(db::Database &db);
void seedCommonCodes(db::Database &db);
void seedEmployeesAndMenus(db::Database &db);
void seedBusinessPlaces(db::Database &db);
TeeCodes teeCodes(db::Database &db);
// The card prefix table as the card analysis reads it (longest prefix first).
QList<CardPick> cardPicks(db::Database &db);

// Sales items of the shade houses and the lounge, and the rentals beyond the charged ones.
void seedShopMenus(db::Database &db);

// Course and staff: lockers, holes, carts, caddies (DemoCourse.cpp).
void seedLockers(db::Database &db);
void seedCourse(db::Database &db, Rng &rng);

// Members (DemoMembers.cpp).
QList<DemoMember> seedMembers(db::Database &db, Rng &rng, const QDate &today);
QList<MemberRef> loadMembers(db::Database &db);
// Larger families (a main member and two to four family members), their photos, a few
// restrictions on them and an anonymous corporate membership; once per database.
void seedMemberFamilies(db::Database &db, const QDate &today);

// Hotel rooms in house (DemoHotel.cpp).
void seedHotel(db::Database &db, Rng &rng, const QDate &today);

// Groups, events, the tee sheet and its reservations (DemoBookings.cpp).
QList<DemoEvent> seedEvents(db::Database &db, const QDate &today);
void seedDemoDay(Writers &w, Rng &rng, const QDate &day, int offset,
                 const QList<MemberRef> &members, const QList<DemoEvent> &events,
                 const TeeCodes &codes, Inserter &deposits);
// The club's tournaments (HD030MS), once per database.
void seedTournaments(db::Database &db, const QDate &today);
// Member profiles and an accident on the course (DemoNotes.cpp), each once per database.
void seedCourseNotes(db::Database &db, const QDate &today);
// Scorecards, notable golf records and the results of the tournaments already played
// (DemoScores.cpp), each once per database; after the course and the tournaments.
void seedScores(db::Database &db, const QDate &today);
// Two finished days before the demo day, one closed cleanly and one with a fault of each kind
// the day check finds (DemoClosing.cpp); each once.
void seedClosingDays(db::Database &db, const QDate &today);
// The registry of the club's own gift certificates (DemoTenders.cpp).
void seedGiftCertificates(db::Database &db, const QDate &today);
// Golf-and-stay packages with their meal-coupon rows, on the booked days from `today` on.
void seedPackages(db::Database &db, const QDate &today);

// Visits, charges, bills and payments (DemoVolume.cpp).
void seedTodayVisits(db::Database &db, Writers &w, Rng &rng, const QDate &today,
                     const QList<MemberRef> &members, const QList<CardPick> &picks);
// The day's business-place bills on the temporary locker "999" (some already given to a
// locker), with their POS lines and payments; the lines of the bills already on lockers.
void seedTodayPostPaid(db::Database &db, const QDate &today);
// Open teams of the day ready to settle by team, by payer group and by group, beside the one
// already paid (DemoSettlement.cpp); after the day's visits.
void seedTodaySettlement(db::Database &db, const QDate &today);

// --- The demo's cashier (DemoCashier.cpp): settlements through the posting procedures

// One player of a settlement: the charges the line pays.
struct CashierLine
{
    QString locker;
    int seq = 1;
    QString name;
    QString memberNo;
    TaxBreakdown green;          // the whole green fee with its taxes
    qint64 cart = 0;
    qint64 rent = 0;
    qint64 lounge = 0;           // post-paid at the golf lounge (HA030MS on the visit)
    qint64 shade = 0;            // post-paid at shade house 1T
    bool prepaysGreen = false;   // the green fee paid at the prepaid desk first
    qint64 prepaid() const;
    qint64 total() const;
};

// What the card terminal (or another terminal) answered for a card tender.
struct CashierCard
{
    QString cardNo = QStringLiteral("9410123412341234");
    QString validThru = QStringLiteral("2812");
    QString halbuMonth = QStringLiteral("0");
    QString agreeNo;             // empty: one made from the payment sequence
    QString companyCode = QStringLiteral("999");
    QString companyName = QStringLiteral("기타");
    QString issueCode;
    QString issueName;
    QString joinNo;
};

// A tender on the bill: "110" cash (remarks a prepaid card's number), "120" card (remarks
// "이지체크": approved on another terminal), "160" certificate (remarks its number), ...
struct CashierTender
{
    QString code;
    qint64 amount = 0;   // 0: what is left of the bill
    QString remarks;
    CashierCard card;
};

struct CashierTeam
{
    QString course;
    QString time;
    QString unit = QStringLiteral("A");
    QList<CashierLine> lines;      // the first one pays
    QList<CashierTender> tenders;
};

// A cashier at a workstation for one business date; the connection's call context is the
// cashier's (fee settlement HAI030) while it lives.
class DemoCashier
{
public:
    DemoCashier(db::Database &db, const QString &date, const QString &empNo, const QString &ip);
    ~DemoCashier();
    DemoCashier(const DemoCashier &) = delete;
    DemoCashier &operator=(const DemoCashier &) = delete;

    // One procedure as this cashier; a refusal throws db::DbError.
    void call(const QString &name, const QHash<QString, QString> &params);
    // The in-settlement mark of the player's visit taken ("1") or released ("2").
    void mark(const CashierLine &l, bool on);
    // The green fee of the player on a prepaid bill of its own, paid in cash. Returns its
    // number.
    qint64 prepayGreen(const CashierLine &l, const QString &unit);
    // The whole team on one settlement bill, every line paid, the tenders on the first player.
    // Returns the bill number.
    qint64 settle(const CashierTeam &team, bool releaseMarks = true);

private:
    QHash<QString, QString> visit(const CashierLine &l) const;
    void gatewayApproval(const QString &billKey, qint64 amount, const CashierCard &c);

    db::Database &m_db;
    QString m_date;
    QString m_empNo;
    QString m_ip;
    db::CallContext m_saved;
};

struct VolumeContext
{
    QList<MemberRef> members;
    TeeCodes codes;
    QList<CardPick> picks;
    QList<int> tees;
};

// One day of history, in a transaction of its own. Returns the rows written.
qint64 seedVolumeDay(db::Database &db, const QDate &day, const VolumeContext &context);

} // namespace server::demo
