/*
 * Drives the bill-posting stored procedures through db::StoredProc, calling them in the order the
 * payment dialogs use, against a test database opened with its schema. Free helpers build
 * parameter hashes from Row and Tender values. They also wrap whole saves, cancellations and
 * screen cancellations in one db::Transaction each, returning the refusal text or an empty string.
 * init() clears every table the postings touch and reseeds four visits with three charges each, so
 * no test sees another's rows. snapshot() proves a refusal wrote nothing, while booksFault()
 * checks the cross-table balances after committed sequences. The race tests run saves on separate
 * connections through race::Desk and compare what remains.
 */
#include "core/Procedures.h"
#include "server/Numbers.h"
#include "core/Utils.h"
#include "support/Desks.h"
#include "support/TestDb.h"

#include <QtTest>

#include <functional>

// The posting of a bill as the payment dialogs save it: the bill lines and who marks a visit
// paid, tender lines with their POS mirrors and the deposit limit, the prepaid bill and its
// charge marks, refusals that leave nothing behind, the books after sequences of saves and
// cancellations, and two cashiers posting one visit at once.

using race::Desk;

namespace {

using Params = QHash<QString, QString>;

// Business day used by every visit, charge, bill and closed-day row here; refused_data,
// teamRemarks and cardDiscount close exactly this day by inserting it into HC010MS.
const QString kDate = QStringLiteral("20250611");
// Employee of m_db's call context and of every mark takeMarks writes by default; marksGuard_data
// spells the same employee out as 1001 in its "own" mark, so the two must change together.
const QString kEmp = QStringLiteral("1001");
const QString kIp = QStringLiteral("10.0.0.7");
// Reservation seeded on visits 101 to 103 only; deposit tests store CA030MS rows under it and send
// it as the remarks of code 440 tenders.
const QString kRsv = QStringLiteral("R20250611007");

// A grid row of the settlement dialog.
struct Row
{
    // Locker of the visit; with seq it names the HA010MS row, and the mirror bill key is locker +
    // seq + 'D', so "101" and "1" give "1011D".
    QString locker;
    QString seq;
    // Sent as sale total, entry amount and pay total of the line alike, so a paid line claims
    // exactly this much; row lists such as {"101", "1"} in cancellations leave it 0.
    qint64 total = 0;
    // "N" writes the line open, which keeps the visit's PAY_YN at 'N' (see stampIsNotPaid and
    // booksBalance's empty-tender saves).
    QString payYn = QStringLiteral("Y");
};

// One tender of a save, mapped field for field onto APAY_CODE, APAY_AMT and AREMARKS of the tender
// procedure.
struct Tender
{
    QString code;
    qint64 amount = 0;
    // Free text sent as AREMARKS; billPostedWithMirrors puts a card number here and reads it back
    // from HA050MS, and the deposit tests put the reservation number here.
    QString remarks;
};

// Key of a visit (date, locker, seq) plus the audit employee and workstation; every procedure call
// on a visit starts from this and callers add AEDITSTATUS and the rest.
Params visitParams(const QString &locker, const QString &seq)
{
    return {{"ASALE_DATE", kDate}, {"ALOCKER_NO", locker}, {"ALOCKER_SEQ", seq},
            {"AU_EMP_NO", kEmp}, {"AU_IP", kIp}};
}

// Builds a PR_HAI030_02 bill line from a Row: the single total fills the sale, entry and pay
// totals, ANET_AMT stays 80000 whatever the total, and status defaults to "1", a write.
Params lineParams(const Row &row, qint64 payNo, const QString &status = QStringLiteral("1"))
{
    Params p = visitParams(row.locker, row.seq);
    p.insert("AMEMBER_NO", "");
    // Same guest name addVisit stored for the locker.
    p.insert("ACOME_NAME", QStringLiteral("손님") + row.locker);
    p.insert("APAY_UNIT", "01");
    p.insert("ASALE_TOT_AMT", QString::number(row.total));
    p.insert("APAY_ENTR_AMT", QString::number(row.total));
    p.insert("APAY_TOT_AMT", QString::number(row.total));
    p.insert("APAY_YN", row.payYn);
    p.insert("APAY_NO", QString::number(payNo));
    p.insert("ASALE_QTY", "1");
    p.insert("ANET_AMT", "80000");
    p.insert("AEDITSTATUS", status);
    return p;
}

// Builds a tender under the given visit; status is always "1", so cancellations send visit
// parameters with "2" instead of calling this.
Params tenderParams(const Row &row, const Tender &t)
{
    Params p = visitParams(row.locker, row.seq);
    p.insert("APAY_CODE", t.code);
    p.insert("APAY_AMT", QString::number(t.amount));
    p.insert("AMEMBER_NAME", QStringLiteral("손님"));
    p.insert("AREMARKS", t.remarks);
    p.insert("AEDITSTATUS", "1");
    return p;
}

// Executes one procedure with every key of the hash and returns its error output text, empty when
// nothing was reported; exceptions from exec() are not caught here, so they reach the caller's try
// block and its Transaction.
QString run(db::Database &db, const QString &name, const Params &params)
{
    db::StoredProc proc(db);
    proc.setName(name);
    for (auto it = params.begin(); it != params.end(); ++it)
        proc.setParam(it.key(), it.value());
    proc.exec();
    // Returned rather than thrown; callers that need an output refusal to abort the transaction go
    // through call().
    return proc.errorText();
}

// The fee settlement takes its in-settlement marks of the visits (PR_HAI030_06 "1"), as the
// screen does when it shows them; in the caller's transaction.
void takeMarks(db::Database &db, const QList<Row> &rows, const QString &ip = kIp,
               const QString &emp = kEmp)
{
    // One PR_HAI030_06 call per row with status "1"; the text run() returns is dropped, so a mark
    // that was not taken shows up only when a later line write is refused by the marks guard.
    for (const Row &r : rows) {
        Params p = visitParams(r.locker, r.seq);
        // ip and emp override visitParams' defaults so marks can be taken as another workstation,
        // which saveBill does with its own ip argument.
        p.insert("AU_IP", ip);
        p.insert("AU_EMP_NO", emp);
        p.insert("AEDITSTATUS", "1");
        run(db, QStringLiteral("PR_HAI030_06"), p);
    }
}

// The settlement dialog's save: charges stamped, lines written, tenders posted, one transaction.
QString saveBill(db::Database &db, const QList<Row> &rows, qint64 payNo,
                 const QList<Tender> &tenders, const QString &ip = kIp)
{
    const auto from = [&](Params p) {
        p.insert("AU_IP", ip);
        return p;
    };
    // A DbError anywhere leaves tx uncommitted, so it rolls back as it leaves scope; the error
    // text is the refusal, and refused() and booksBalance then expect the snapshot unchanged.
    try {
        db::Transaction tx(db);
        // Marks come first: the line writes below are refused unless this workstation holds each
        // visit on this screen (see marksGuard).
        takeMarks(db, rows, ip);
        // Stamps each visit's charges with status "1" before any line; billPostedWithMirrors then
        // finds all six charges of 101 and 102 marked 'D'.
        for (const Row &r : rows) {
            Params p = visitParams(r.locker, r.seq);
            p.insert("AEDITSTATUS", "1");
            run(db, QStringLiteral("PR_HAI030_01"), from(p));
        }
        // Every row goes on the caller's payNo; nothing is drawn here, so two saves can
        // deliberately collide on one number.
        for (const Row &r : rows)
            run(db, QStringLiteral("PR_HAI030_02"), from(lineParams(r, payNo)));
        // Every tender is posted under the first row's visit, the payer: with rows 101 and 102 all
        // tenders land under 101 and mirror under "1011D". Only a thrown DbError ends the save
        // early; run()'s returned text is not looked at.
        for (const Tender &t : tenders)
            run(db, QStringLiteral("PR_HAI030_03"), from(tenderParams(rows.first(), t)));
        tx.commit();
    } catch (const db::DbError &e) {
        return e.text();
    }
    return {};
}

// The settlement's cancellation of a whole bill.
QString cancelBill(db::Database &db, const QList<Row> &rows, qint64 payNo)
{
    // Mirrors saveBill with status "2": per row the stamp, the line of payNo and the tenders are
    // cancelled, all in one transaction after the marks.
    try {
        db::Transaction tx(db);
        // Cancellation needs the marks too, taken with the default workstation and employee.
        takeMarks(db, rows);
        for (const Row &r : rows) {
            Params p = visitParams(r.locker, r.seq);
            p.insert("AEDITSTATUS", "2");
            run(db, QStringLiteral("PR_HAI030_01"), p);
            Params line = p;
            line.insert("APAY_NO", QString::number(payNo));
            run(db, QStringLiteral("PR_HAI030_02"), line);
            // The tender cancel reuses the visit parameters with status "2" and carries no APAY_NO
            // or amount.
            run(db, QStringLiteral("PR_HAI030_03"), p);
        }
        tx.commit();
    } catch (const db::DbError &e) {
        return e.text();
    }
    return {};
}

// Runs `work` in a transaction of its own: its refusal, "" when it committed.
QString refusalOf(db::Database &db, const std::function<void()> &work)
{
    // Commits only when work() returns normally; any thrown DbError, including those call() raises
    // from output refusals, rolls everything back.
    try {
        db::Transaction tx(db);
        work();
        tx.commit();
    } catch (const db::DbError &e) {
        return e.text();
    }
    return {};
}

// Calls a procedure and turns a refusal through its error output into a throw, as the
// payment dialogs do.
void call(db::Database &db, const QString &name, const Params &params)
{
    // Output-parameter refusals become exceptions here, so inside refusalOf a refused step undoes
    // every earlier step of the same transaction.
    const QString refusal = run(db, name, params);
    if (!refusal.isEmpty())
        throw db::DbError(refusal);
}

// The settlement screen's cancellation of `rows` ("2" the bill, "3" each row's line): per row,
// every procedure it calls, in its order, all in one transaction after its marks.
QString screenCancel(db::Database &db, const QString &status, qint64 payNo,
                     const QList<Row> &rows, const QList<Row> &marked,
                     const QHash<QString, QString> &eventOf = {})
{
    // Marks are taken for `marked`, not `rows`, so a test can hold more visits than it cancels:
    // the merged-row case marks 101 to 103 but cancels only 102.
    return refusalOf(db, [&] {
        takeMarks(db, marked);
        for (const Row &r : rows) {
            // Every call for this row carries the same employee, workstation and status; `with`
            // adds them to each procedure's own keys.
            const Params audit{{"AU_EMP_NO", kEmp}, {"AU_IP", kIp}, {"AEDITSTATUS", status}};
            const auto with = [&](Params p) {
                for (auto it = audit.begin(); it != audit.end(); ++it)
                    p.insert(it.key(), it.value());
                return p;
            };
            // Visit key shared by the stamp and the tender cancel.
            const Params visit{{"ASALE_DATE", kDate}, {"ALOCKER_NO", r.locker},
                               {"ALOCKER_SEQ", r.seq}};
            call(db, "PR_HAI030_01", with(visit));
            // With status "2" the line cancel names only the bill, so the whole bill goes; with
            // "3" the locker is added and only that row's line is cancelled.
            Params line{{"ASALE_DATE", kDate}, {"APAY_NO", QString::number(payNo)}};
            if (status == QLatin1String("3")) {
                line.insert("ALOCKER_NO", r.locker);
                line.insert("ALOCKER_SEQ", r.seq);
            }
            call(db, "PR_HAI030_02", with(line));
            // Card and certificate records are keyed by the bill key locker + seq + 'D', the same
            // key the tender mirrors use.
            const Params bill{{"ASALE_DATE", kDate}, {"AUPJANG_CODE", "2001"}, {"APOS_NO", "01"},
                              {"ABILL_NO", r.locker + r.seq + "D"}};
            call(db, "PR_HZI010_04", with(bill));
            // Cancel of the visit's records keyed by task date and raising site rather than by
            // bill.
            call(db, "PR_HZI010_07",
                 with({{"ATASK_DATE", kDate}, {"ARAISE_UPJANG_CODE", "2001"},
                       {"ALOCKER_NO", r.locker}, {"ALOCKER_SEQ", r.seq}}));
            // eventOf gives a locker its group event; lockers without an entry send an empty
            // AEVENT_NO.
            call(db, "PR_HZI010_06",
                 with({{"ASALE_DATE", kDate}, {"AEVENT_NO", eventOf.value(r.locker)}}));
            call(db, "PR_HZI010_05", with(bill));
            // Tenders are cancelled last, after every side record of the row.
            call(db, "PR_HAI030_03", with(visit));
        }
    });
}

} // namespace

// Fixture: m_db is the main-thread connection whose call context is kEmp at kIp on screen HAI030;
// the race tests open their own connections to the same target through race::Desk.
class TestPostingProcedures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_db.close(); }
    void init();

    // Each _data slot feeds rows to its test through QtTest; init() runs again before every row,
    // so each row starts from the seeded four visits.
    void declaredParameters_data();
    void declaredParameters();
    void billPostedWithMirrors();
    void stampIsNotPaid();
    void numberFromAllocator();
    void refused_data();
    void refused();
    void deposit_data();
    void deposit();
    void booksBalance_data();
    void booksBalance();
    void prepaid_data();
    void prepaid();
    void prepaidCancelReturnsEverything();
    void receiptItems_data();
    void receiptItems();
    void lineAmounts_data();
    void lineAmounts();
    void marksGuard_data();
    void marksGuard();
    void screenCancellation_data();
    void screenCancellation();
    void teamRemarks_data();
    void teamRemarks();
    void cardDiscount_data();
    void cardDiscount();
    void twoCashiersOneVisit_data();
    void twoCashiersOneVisit();
    void twoWorkstationsPrepayOneVisit();
    void twoCashiersDiscountOneVisit();
    void twoCashiersOneDeposit();

private:
    // Seeds a visit unpaid on course IC at 08:00; all seeded visits share that course and time, so
    // teamRemarks treats 101 to 104 as one team.
    void addVisit(const QString &locker, const QString &seq, const QString &rsv = {});
    // Seeds one charge of the given menu kind; seq becomes SEQ_NO, not LOCKER_SEQ.
    void addCharge(const QString &locker, int seq, const QString &menu, qint64 amount);
    // Reads one value; the checks below treat an empty result as none found, e.g. MIN over no
    // rows.
    QString one(const QString &sql, const Params &p = {}) { return m_db.scalar(sql, p); }
    QString snapshot();
    QString booksFault();

    // Closed in cleanupTestCase.
    db::Database m_db{QStringLiteral("posting_procs")};
};

void TestPostingProcedures::initTestCase()
{
    QString error;
    QVERIFY2(TestDb::openWithSchema(m_db, &error), qPrintable(error));
    // Set once: every procedure run on m_db reports kEmp at kIp from screen HAI030, which the
    // marks guard compares with HA090MS rows.
    m_db.setCallContext({kEmp, kIp, QStringLiteral("HAI030")});
}

void TestPostingProcedures::init()
{
    // Race tests call init() again at the start of every round, so each round also starts from
    // these tables emptied and reseeded.
    for (const char *table : {"NUMBER_COUNTER", "HA010MS", "HA020MS", "HA040MS", "HA050MS",
                              "HA060MS", "HA070MS", "HA071MS", "HA100MS", "HA101MS", "IA020MS",
                              "HC010MS", "CA030MS", "HA090MS", "IA030MS", "HA080MS", "HA081MS",
                              "HA082MS"})
        m_db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    // 101 to 103 share reservation kRsv; 104 is seeded without one and is used for the prepaid and
    // unbilled cases.
    for (const char *locker : {"101", "102", "103"})
        addVisit(QLatin1String(locker), QStringLiteral("1"), kRsv);
    addVisit(QStringLiteral("104"), QStringLiteral("1"));
    // Each visit gets charges 1 to 3 of 90,000, 10,000 and 5,000 (kinds 21, 22, 23), 105,000 in
    // all; prepaid() sums ticked boxes from the same figures, e.g. cart and rental give 10,000 +
    // 5,000 = 15,000.
    for (const char *locker : {"101", "102", "103", "104"}) {
        addCharge(QLatin1String(locker), 1, QStringLiteral("21"), 90000);
        addCharge(QLatin1String(locker), 2, QStringLiteral("22"), 10000);
        addCharge(QLatin1String(locker), 3, QStringLiteral("23"), 5000);
    }
}

void TestPostingProcedures::addVisit(const QString &locker, const QString &seq, const QString &rsv)
{
    // PAY_YN 'N' and an empty PREPAY_TIME are the unpaid state the postings start from.
    m_db.exec(QStringLiteral("INSERT INTO HA010MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, COME_COURSE, "
                             "COME_TIME, COME_NAME, PAY_YN, RSV_NO) VALUES (:D, :L, :Q, 'IC', "
                             "'0800', :N, 'N', :R)"),
              {{"D", kDate}, {"L", locker}, {"Q", seq}, {"N", QStringLiteral("손님") + locker},
               {"R", rsv}});
}

void TestPostingProcedures::addCharge(const QString &locker, int seq, const QString &menu,
                                      qint64 amount)
{
    // LOCKER_SEQ is always 1, matching the single seq every seeded visit has.
    m_db.exec(QStringLiteral("INSERT INTO HA020MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, SEQ_NO, "
                             "MENU_GUBUN, SALE_AMT, SALE_QTY) VALUES (:D, :L, 1, :S, :M, :A, 1)"),
              {{"D", kDate}, {"L", locker}, {"S", QString::number(seq)}, {"M", menu},
               {"A", QString::number(amount)}});
}

// Everything the postings write, in a stable order.
QString TestPostingProcedures::snapshot()
{
    QStringList out;
    // Each table with the columns the postings write; the column list is also the ORDER BY, so
    // equal data always gives equal text regardless of insert order.
    const std::pair<const char *, const char *> queries[] = {
        {"HA010MS", "LOCKER_NO, LOCKER_SEQ, PAY_YN, PREPAY_TIME"},
        {"HA020MS", "LOCKER_NO, SEQ_NO, PREPAY_GUBUN, PAY_YN"},
        {"HA040MS", "LOCKER_NO, SEQ_NO, PAY_CODE, PAY_AMT, PAY_NO"},
        {"HA050MS", "LOCKER_NO, SEQ_NO, PAY_CODE, PAY_AMT, PAY_NO"},
        {"HA060MS", "LOCKER_NO, PAY_NO, PAY_YN, PREPAY_TOT_AMT"},
        {"HA070MS", "LOCKER_NO, PAY_NO, PAY_YN, PAY_TOT_AMT"},
        {"HA071MS", "PAY_GUBUN, PAY_NO, LOCKER_NO"},
        {"IA020MS", "BILL_NO, PAY_SEQ, PAY_CODE, SALE_AMT"},
        {"HA100MS", "LOCKER_NO, ITEM_SEQ, ITEM_NAME, ITEM_AMT"},
        {"HA101MS", "LOCKER_NO, ITEM_SEQ, ITEM_NAME, ITEM_AMT"},
    };
    for (const auto &[table, columns] : queries) {
        db::Query q(m_db);
        q.setSql(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1")
                     .arg(QLatin1String(columns), QLatin1String(table)));
        q.open();
        while (q.next()) {
            QStringList row{QLatin1String(table)};
            for (int i = 0; i < q.fieldCount(); ++i)
                row << (QLatin1String(table) == QLatin1String("HA010MS") && i == 3
                            ? (q.value(i).isEmpty() ? "-" : "T")
                            : q.value(i));
            // One line per row, e.g. "HA070MS|101|5|Y|70000" for locker 101 on bill 5, paid
            // 70,000.
            out << row.join(u'|');
        }
    }
    return out.join(u'\n');
}

// The books as they must stand after any committed sequence: "" when they do.
QString TestPostingProcedures::booksFault()
{
    // First rule, per PAY_NO: the paid lines' PAY_TOT_AMT must equal the tenders' PAY_AMT. For
    // billPostedWithMirrors that is 70,000 + 35,000 = 105,000 against 50,000 + 5,000 + 50,000 =
    // 105,000. MIN picks the lowest failing bill so the message is stable.
    const QString unbalanced = one(QStringLiteral(
        "SELECT MIN(B.PAY_NO) FROM (SELECT PAY_NO, SUM(CASE WHEN PAY_YN = 'Y' THEN PAY_TOT_AMT "
        "ELSE 0 END) AS BILLED FROM HA070MS GROUP BY PAY_NO) B WHERE B.BILLED <> (SELECT "
        "COALESCE(SUM(P.PAY_AMT), 0) FROM HA050MS P WHERE P.PAY_NO = B.PAY_NO)"));
    if (!unbalanced.isEmpty())
        return QStringLiteral("bill %1: tenders differ from its paid lines").arg(unbalanced);
    // Second: every tender belongs to a bill with at least one paid line on the same date.
    const QString orphanTender = one(QStringLiteral(
        "SELECT MIN(LOCKER_NO) FROM HA050MS P WHERE NOT EXISTS (SELECT 1 FROM HA070MS L WHERE "
        "L.SALE_DATE = P.SALE_DATE AND L.PAY_NO = P.PAY_NO AND L.PAY_YN = 'Y')"));
    if (!orphanTender.isEmpty())
        return QStringLiteral("tender of %1 outside a paid bill").arg(orphanTender);
    // Third: each tender has an IA020MS mirror at site 2001, POS 01, bill locker + seq + 'D', with
    // the same sequence, amount and code; COUNT(*) yields "0" when all match, so the comparison is
    // to "0" rather than empty.
    const QString unmirrored = one(QStringLiteral(
        "SELECT COUNT(*) FROM HA050MS P WHERE NOT EXISTS (SELECT 1 FROM IA020MS M WHERE "
        "M.SALE_DATE = P.SALE_DATE AND M.UPJANG_CODE = '2001' AND M.POS_NO = '01' AND "
        "M.BILL_NO = P.LOCKER_NO || CAST(P.LOCKER_SEQ AS TEXT) || 'D' AND M.PAY_SEQ = P.SEQ_NO "
        "AND M.SALE_AMT = P.PAY_AMT AND M.PAY_CODE = P.PAY_CODE)"));
    if (unmirrored != QLatin1String("0"))
        return QStringLiteral("%1 tender lines without their mirror").arg(unmirrored);
    // Fourth, the reverse: no mirror may outlive its tender, matched on date, bill key and
    // sequence only.
    const QString strayMirror = one(QStringLiteral(
        "SELECT COUNT(*) FROM IA020MS M WHERE NOT EXISTS (SELECT 1 FROM HA050MS P WHERE "
        "M.SALE_DATE = P.SALE_DATE AND M.BILL_NO = P.LOCKER_NO || CAST(P.LOCKER_SEQ AS TEXT) || "
        "'D' AND M.PAY_SEQ = P.SEQ_NO)"));
    if (strayMirror != QLatin1String("0"))
        return QStringLiteral("%1 mirrors of removed tender lines").arg(strayMirror);
    // Fifth: a visit is PAY_YN 'Y' exactly when a paid bill line of it exists; the boolean
    // comparison catches a paid visit without a line and a paid line on an open visit alike.
    const QString wrongMark = one(QStringLiteral(
        "SELECT MIN(V.LOCKER_NO) FROM HA010MS V WHERE (V.PAY_YN = 'Y') <> EXISTS (SELECT 1 FROM "
        "HA070MS L WHERE L.SALE_DATE = V.SALE_DATE AND L.LOCKER_NO = V.LOCKER_NO AND "
        "L.LOCKER_SEQ = V.LOCKER_SEQ AND L.PAY_YN = 'Y')"));
    if (!wrongMark.isEmpty())
        return QStringLiteral("visit %1: PAY_YN disagrees with its bill line").arg(wrongMark);
    return {};
}

void TestPostingProcedures::declaredParameters_data()
{
    // Each row: a procedure and the space-separated names the dialogs send it.
    QTest::addColumn<QString>("proc");
    QTest::addColumn<QString>("params");
    // Same list for the fee tender and the prepaid tender rows.
    const QString tender = QStringLiteral(
        "ASALE_DATE ALOCKER_NO ALOCKER_SEQ APAY_CODE APAY_AMT AMEMBER_NO AMEMBER_NAME "
        "AHOTEL_UPJANG_CODE AHOTEL_RSV_NO AHOTEL_MANAGE_NO AHOTEL_SEQ_NO AHOTEL_ROOM_NO AREMARKS "
        "AU_EMP_NO AU_IP AEDITSTATUS");
    QTest::newRow("stamp") << "PR_HAI030_01"
                           << "ASALE_DATE ALOCKER_NO ALOCKER_SEQ AU_EMP_NO AU_IP AEDITSTATUS";
    QTest::newRow("tender") << "PR_HAI030_03" << tender;
    QTest::newRow("receipt items")
        << "PR_HAI030_05"
        << "ASALE_DATE ALOCKER_NO ALOCKER_SEQ ASALE_QTY AEXCISE_AMT AEDU_AMT AVILLAGE_AMT "
           "ASPORTS_AMT ACART_AMT AVAT_AMT AETCSALE_FEE AVIRTUALENTR_FEE AGOLF_LOUNGE_AMT "
           "ASHADE_HOUSE1T_AMT ASHADE_HOUSE5T_AMT ASHADE_HOUSE15T_AMT AGOLFETC_AMT AU_EMP_NO AU_IP";
    QTest::newRow("prepaid tender") << "PR_HAI020_03" << tender;
    QTest::newRow("prepaid marks")
        << "PR_HAI020_01"
        << "ASALE_DATE ALOCKER_NO ALOCKER_SEQ APREPAY_ENTR_YN APREPAY_CART_YN APREPAY_RENT_YN "
           "AU_EMP_NO AU_IP AEDITSTATUS";
    QTest::newRow("prepaid line")
        << "PR_HAI020_02"
        << "ASALE_DATE ALOCKER_NO ALOCKER_SEQ AMEMBER_NO ACOME_NAME APAY_UNIT ASALE_TOT_AMT "
           "APREPAY_TOT_AMT APREPAY_ENTR APREPAY_ENTR_AMT APREPAY_CART APREPAY_CART_AMT "
           "APREPAY_RENT APREPAY_RENT_AMT APAY_YN APAY_NO AU_EMP_NO AU_IP AEDITSTATUS";
    QTest::newRow("bill line")
        << "PR_HAI030_02"
        << "ASALE_DATE ALOCKER_NO ALOCKER_SEQ AMEMBER_NO ACOME_NAME APAY_UNIT ASALE_TOT_AMT "
           "APREPAY_ENTR_AMT APREPAY_CART_AMT APREPAY_RENT_AMT APREPAY_TOT_AMT APAY_ENTR_AMT "
           "APAY_CART_AMT APAY_RENT_AMT APAY_HUBL_AMT APAY_TOT_AMT APAY_YN APAY_NO ALOUNGE_AMT "
           "ASHADE_HOUSE1T_AMT ASHADE_HOUSE5T_AMT ASHADE_HOUSE15T_AMT AETC_AMT ASALE_QTY "
           "ANET_AMT AVAT_AMT AEXCISE_AMT AEDU_AMT AVILLAGE_AMT ASPORTS_AMT AETCSALE_FEE "
           "AVIRTUALENTR_FEE ALOCKER_NO_PLUS AGOLFSHOP_AMT AREMARKS AGUBUN ACOME_TIME AU_EMP_NO "
           "AU_IP AEDITSTATUS";
}

void TestPostingProcedures::declaredParameters()
{
    QFETCH(QString, proc);
    QFETCH(QString, params);
    QStringList names;
    // Fails on any declared output parameter; refusals come back through errorText() instead.
    for (const db::ProcParam &p : db::ProcRegistry::instance().params(proc)) {
        QVERIFY(!p.output);
        names << p.name;
    }
    // Every parameter the dialogs send is declared; the order is the registry's own.
    QStringList expected = params.split(u' ');
    QStringList got = names;
    // Both lists are sorted before comparing, so the registry may declare the names in any order
    // but must declare exactly these, none missing and none extra.
    expected.sort();
    got.sort();
    QCOMPARE(got, expected);
    // Each of these procedures must also be registered as a write.
    QCOMPARE(db::ProcRegistry::instance().kind(proc), db::ProcKind::Write);
}

void TestPostingProcedures::billPostedWithMirrors()
{
    // 101 owes 70,000 and 102 owes 35,000 on bill 5, 105,000 in all, matched by tenders 50,000 +
    // 5,000 + 50,000.
    const QList<Row> rows{{"101", "1", 70000}, {"102", "1", 35000}};
    QCOMPARE(saveBill(m_db, rows, 5,
                      {{"110", 50000, "1642750000000001"}, {"110", 5000, ""}, {"120", 50000, ""}}),
             QString());
    QCOMPARE(one("SELECT COUNT(*) FROM HA070MS WHERE PAY_NO = 5 AND PAY_YN = 'Y'"),
             QStringLiteral("2"));
    QCOMPARE(one("SELECT COUNT(*) FROM HA010MS WHERE PAY_YN = 'Y'"), QStringLiteral("2"));
    // The register row of bill 5 names 101, the first row of the save.
    QCOMPARE(one("SELECT LOCKER_NO FROM HA071MS WHERE PAY_GUBUN = 'D' AND PAY_NO = 5"),
             QStringLiteral("101"));
    // Tender lines under the payer's visit, numbered 1.., mirrored one to one under "1011D".
    QCOMPARE(one("SELECT COUNT(*) FROM HA050MS WHERE LOCKER_NO = '101' AND PAY_NO = 5"),
             QStringLiteral("3"));
    // SEQ_NO runs 1 to 3 in tender order, so the card-number remarks land on sequence 1.
    QCOMPARE(one("SELECT MAX(SEQ_NO) FROM HA050MS"), QStringLiteral("3"));
    QCOMPARE(one("SELECT COUNT(*) FROM IA020MS WHERE BILL_NO = '1011D' AND UPJANG_CODE = '2001' "
                 "AND POS_NO = '01'"),
             QStringLiteral("3"));
    QCOMPARE(one("SELECT REMARKS FROM HA050MS WHERE SEQ_NO = 1"),
             QStringLiteral("1642750000000001"));
    QCOMPARE(booksFault(), QString());
    // Both visits' open charges are taken into the settlement.
    QCOMPARE(one("SELECT COUNT(*) FROM HA020MS WHERE PREPAY_GUBUN = 'D'"), QStringLiteral("6"));
}

void TestPostingProcedures::stampIsNotPaid()
{
    Params p = visitParams("103", "1");
    p.insert("AEDITSTATUS", "1");
    // Stamp alone, outside saveBill: charges are marked but the visit stays 'N'.
    QCOMPARE(run(m_db, "PR_HAI030_01", p), QString());
    QCOMPARE(one("SELECT PAY_YN FROM HA010MS WHERE LOCKER_NO = '103'"), QStringLiteral("N"));
    QCOMPARE(one("SELECT COUNT(*) FROM HA020MS WHERE LOCKER_NO = '103' AND PREPAY_GUBUN = 'D'"),
             QStringLiteral("3"));
    // A line written unpaid leaves the visit open as well.
    takeMarks(m_db, {{"103", "1"}});
    // Marks are taken first because the line write is behind the marks guard; the line is unpaid
    // on bill 3.
    QCOMPARE(run(m_db, "PR_HAI030_02", lineParams({"103", "1", 50000, "N"}, 3)), QString());
    QCOMPARE(one("SELECT PAY_YN FROM HA010MS WHERE LOCKER_NO = '103'"), QStringLiteral("N"));
    // Cancelled, the charges stay deferred: open again on the unpaid visit.
    p.insert("AEDITSTATUS", "2");
    // Cancelling the stamp leaves all 3 charges marked 'D', as the comment above says.
    QCOMPARE(run(m_db, "PR_HAI030_01", p), QString());
    QCOMPARE(one("SELECT COUNT(*) FROM HA020MS WHERE LOCKER_NO = '103' AND PREPAY_GUBUN = 'D'"),
             QStringLiteral("3"));
}

void TestPostingProcedures::numberFromAllocator()
{
    qint64 payNo = 0;
    {
        db::Transaction tx(m_db);
        // The draw and the save run while one outer transaction is open; after commit the register
        // holds exactly one row, the drawn number's.
        payNo = server::nextBillNo(m_db, kDate, QStringLiteral("D"));
        QCOMPARE(saveBill(m_db, {{"101", "1", 10000}}, payNo, {{"110", 10000, ""}}), QString());
        tx.commit();
    }
    QCOMPARE(one("SELECT COUNT(*) FROM HA071MS"), QStringLiteral("1"));
    // The drawn number is this workstation's: another one cannot put a visit of its own on it.
    const QString refusal =
        saveBill(m_db, {{"102", "1", 10000}}, payNo, {{"110", 10000, ""}}, "10.0.0.99");
    QVERIFY2(refusal.contains(QStringLiteral("다른 정산에서 사용중")), qPrintable(refusal));
    // Cancelled, the bill gives its number back, and the allocator still goes on past it.
    QCOMPARE(cancelBill(m_db, {{"101", "1"}}, payNo), QString());
    QCOMPARE(one("SELECT COUNT(*) FROM HA071MS"), QStringLiteral("0"));
    {
        // Left uncommitted: the draw of payNo + 1 is rolled back at scope end and leaves no
        // register row.
        db::Transaction tx(m_db);
        QCOMPARE(server::nextBillNo(m_db, kDate, QStringLiteral("D")), payNo + 1);
    }

    // An open line (a merge not paid yet) moved to a new bill gives its old number back; a
    // number another line still holds stays.
    const auto writeOpen = [&](const QList<Row> &rows, qint64 no) {
        db::Transaction tx(m_db);
        takeMarks(m_db, rows);
        for (const Row &r : rows)
            run(m_db, QStringLiteral("PR_HAI030_02"), lineParams(r, no));
        tx.commit();
    };
    // 101 and 102 open on payNo + 2; moving only 101 to payNo + 3 leaves 102 holding payNo + 2, so
    // its register row stays.
    writeOpen({{"101", "1", 10000, "N"}, {"102", "1", 10000, "N"}}, payNo + 2);
    writeOpen({{"101", "1", 10000, "N"}}, payNo + 3);
    QCOMPARE(one("SELECT COUNT(*) FROM HA071MS WHERE PAY_NO = " + QString::number(payNo + 2)),
             QStringLiteral("1"));
    // Moving 102 as well empties payNo + 2; the register then holds payNo + 3 alone, which both
    // the lowest PAY_NO and the count confirm.
    writeOpen({{"102", "1", 10000, "N"}}, payNo + 3);
    QCOMPARE(one("SELECT PAY_NO FROM HA071MS ORDER BY PAY_NO"), QString::number(payNo + 3));
    QCOMPARE(one("SELECT COUNT(*) FROM HA071MS"), QStringLiteral("1"));
}

void TestPostingProcedures::refused_data()
{
    QTest::addColumn<QString>("proc");
    QTest::addColumn<Params>("change");   // changes to the call of 103's visit
    QTest::addColumn<bool>("closeDay");
    QTest::addColumn<QString>("message");

    // Closed-day rows change nothing in the call; the day is closed through HC010MS before it.
    const Params none;
    QTest::newRow("stamp on a closed day") << "PR_HAI030_01" << none << true << "마감된 영업일자";
    QTest::newRow("line on a closed day") << "PR_HAI030_02" << none << true << "마감된 영업일자";
    QTest::newRow("tender on a closed day") << "PR_HAI030_03" << none << true << "마감된 영업일자";
    QTest::newRow("prepaid marks on a closed day")
        << "PR_HAI020_01" << none << true << "마감된 영업일자";
    QTest::newRow("prepaid line on a closed day")
        << "PR_HAI020_02" << none << true << "마감된 영업일자";
    QTest::newRow("prepaid tender on a closed day")
        << "PR_HAI020_03" << none << true << "마감된 영업일자";
    QTest::newRow("tender amount not a number")
        << "PR_HAI030_03" << Params{{"APAY_AMT", "1,000"}} << false << "숫자가 아닙니다";
    QTest::newRow("tender amount negative")
        << "PR_HAI030_03" << Params{{"APAY_AMT", "-1000"}} << false << "0보다 커야";
    QTest::newRow("tender amount zero")
        << "PR_HAI030_03" << Params{{"APAY_AMT", "0"}} << false << "0보다 커야";
    // 40,001 is one won more than the whole 40,000 bill of 103.
    QTest::newRow("tender larger than the bill")
        << "PR_HAI030_03" << Params{{"APAY_AMT", "40001"}} << false << "청구금액을 초과";
    QTest::newRow("tender without a code")
        << "PR_HAI030_03" << Params{{"APAY_CODE", ""}} << false << "입금구분";
    // 104 has a visit but no bill line; sequence 9 names no visit at all.
    QTest::newRow("tender of a visit without a bill")
        << "PR_HAI030_03" << Params{{"ALOCKER_NO", "104"}} << false << "정산 내역이 없어";
    QTest::newRow("tender of an unknown visit")
        << "PR_HAI030_03" << Params{{"ALOCKER_SEQ", "9"}} << false << "내장객 정보가 없습니다";
    QTest::newRow("line amount not a number")
        << "PR_HAI030_02" << Params{{"APAY_TOT_AMT", "12a"}} << false << "숫자가 아닙니다";
    QTest::newRow("line amount negative")
        << "PR_HAI030_02" << Params{{"APAY_CART_AMT", "-1"}} << false << "0보다 작을 수 없습니다";
    // 103's line is already paid on bill 7, so sending it as bill 8 is refused with a message
    // naming 7.
    QTest::newRow("paid line moved to another bill")
        << "PR_HAI030_02" << Params{{"APAY_NO", "8"}} << false << "이미 정산번호 7";
    QTest::newRow("line without a bill number")
        << "PR_HAI030_02" << Params{{"APAY_NO", ""}} << false << "정산번호가 올바르지";
    QTest::newRow("bill number of another workstation")
        << "PR_HAI030_02" << Params{{"ALOCKER_NO", "104"}, {"AU_IP", "10.0.0.99"}} << false
        << "다른 정산에서 사용중";
    // Bill 7 has 30,000 tendered: the line may neither become unpaid nor drop to 29,999, one won
    // below the tenders.
    QTest::newRow("paid line made unpaid under its tenders")
        << "PR_HAI030_02" << Params{{"APAY_YN", "N"}} << false << "미정산으로 바꿀 수 없습니다";
    QTest::newRow("paid line lowered under its tenders")
        << "PR_HAI030_02" << Params{{"APAY_TOT_AMT", "29999"}} << false
        << "이미 입금된 금액보다 적게";
    QTest::newRow("receipt on a closed day") << "PR_HAI030_05" << none << true << "마감된 영업일자";
    QTest::newRow("receipt figure not a number")
        << "PR_HAI030_05" << Params{{"ACART_AMT", "1.5"}} << false << "숫자가 아닙니다";
    QTest::newRow("receipt figure negative")
        << "PR_HAI030_05" << Params{{"AVAT_AMT", "-3"}} << false << "0보다 작을 수 없습니다";
    // 104 has no line, so no receipt can be built.
    QTest::newRow("receipt of a visit without a bill")
        << "PR_HAI030_05" << Params{{"ALOCKER_NO", "104"}} << false << "영수증을 만들 수 없습니다";
    QTest::newRow("unknown edit status")
        << "PR_HAI030_03" << Params{{"AEDITSTATUS", "9"}} << false << "처리구분";
    // 103 was settled by saveBill on bill 7, so this row keeps 103 and is refused for that reason.
    QTest::newRow("prepaid change of a settled visit")
        << "PR_HAI020_01" << none << false << "이미 정산되어";
    // Prepaid rows with a change name 104, the visit without a bill, so only the refusal under
    // test can apply.
    QTest::newRow("prepaid tender amount negative")
        << "PR_HAI020_03" << Params{{"ALOCKER_NO", "104"}, {"APAY_AMT", "-5"}} << false
        << "0보다 커야";
    QTest::newRow("prepaid amount not a number")
        << "PR_HAI020_02" << Params{{"ALOCKER_NO", "104"}, {"APREPAY_TOT_AMT", "x"}} << false
        << "숫자가 아닙니다";
}

void TestPostingProcedures::refused()
{
    QFETCH(QString, proc);
    QFETCH(Params, change);
    QFETCH(bool, closeDay);
    QFETCH(QString, message);

    // 103 paid 40,000 on bill 7: 30,000 tendered, 10,000 still open on the bill.
    QCOMPARE(saveBill(m_db, {{"103", "1", 40000}}, 7, {{"110", 30000, ""}}), QString());
    if (closeDay)
        m_db.exec("INSERT INTO HC010MS (SALE_DATE, CLOSE_YN) VALUES (:D, 'Y')", {{"D", kDate}});
    // Taken after setup; whatever the procedure does, it must leave this unchanged.
    const QString before = snapshot();

    // Default valid call per procedure on 103; the row's change is applied after, overriding these
    // values.
    Params p;
    if (proc == QLatin1String("PR_HAI030_01") || proc == QLatin1String("PR_HAI020_01")) {
        p = visitParams("103", "1");
        p.insert("AEDITSTATUS", "1");
        if (proc == QLatin1String("PR_HAI020_01"))
            p.insert("APREPAY_ENTR_YN", "Y");
    } else if (proc == QLatin1String("PR_HAI030_02")) {
        // The line as saved: bill 7, 40,000, paid.
        p = lineParams({"103", "1", 40000}, 7);
    } else if (proc == QLatin1String("PR_HAI020_02")) {
        p = visitParams("103", "1");
        // A prepaid line of 90,000 on a 105,000 sale, bill 1, paid.
        p.insert("ASALE_TOT_AMT", "105000");
        p.insert("APREPAY_TOT_AMT", "90000");
        p.insert("APREPAY_ENTR", "Y");
        p.insert("APREPAY_ENTR_AMT", "90000");
        p.insert("APAY_YN", "Y");
        p.insert("APAY_NO", "1");
        p.insert("AEDITSTATUS", "1");
    } else if (proc == QLatin1String("PR_HAI030_05")) {
        p = visitParams("103", "1");
        p.insert("ACART_AMT", "0");
    } else {
        // Anything else is a 5,000 tender, code 110, which fits the 10,000 still open on bill 7.
        p = tenderParams({"103", "1"}, {"110", 5000, ""});
    }
    // Prepaid line and tender calls move to 104 unless the day is closed or the row names a locker
    // itself, so settled 103 cannot refuse for the wrong reason.
    if (proc == QLatin1String("PR_HAI020_02") || proc == QLatin1String("PR_HAI020_03")) {
        if (!closeDay && !change.contains("ALOCKER_NO"))
            p.insert("ALOCKER_NO", "104");
    }
    for (auto it = change.begin(); it != change.end(); ++it)
        p.insert(it.key(), it.value());

    QString refusal;
    try {
        db::Transaction tx(m_db);
        // The line's refusals behind the marks guard: the caller holds the visit.
        if (proc == QLatin1String("PR_HAI030_02"))
            takeMarks(m_db, {{p.value("ALOCKER_NO"), p.value("ALOCKER_SEQ")}}, p.value("AU_IP"));
        // A refusal may come back as output text or as a thrown DbError caught below; either way
        // its message must match.
        refusal = run(m_db, proc, p);
        // A call reporting no refusal fails here, leaving tx uncommitted.
        QVERIFY2(!refusal.isEmpty(), "went through");
        // Committed despite the reported refusal, so the snapshot check proves the procedure wrote
        // nothing before refusing.
        tx.commit();
    } catch (const db::DbError &e) {
        refusal = e.text();
    }
    QVERIFY2(refusal.contains(message), qPrintable(refusal));
    QCOMPARE(snapshot(), before);
}

void TestPostingProcedures::deposit_data()
{
    QTest::addColumn<qint64>("paidIn");
    QTest::addColumn<qint64>("usedByOthers");
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<bool>("accepted");

    // paidIn is the CA030MS deposit, usedByOthers what 101 already spent of it on bill 1, amount
    // what 102 uses now. The limit is paidIn - usedByOthers, e.g. 50,000 - 30,000 = 20,000, so
    // 20,001 is refused.
    QTest::newRow("within the deposit") << qint64(50000) << qint64(0) << qint64(50000) << true;
    QTest::newRow("one won over") << qint64(50000) << qint64(0) << qint64(50001) << false;
    QTest::newRow("rest after another visit")
        << qint64(50000) << qint64(30000) << qint64(20000) << true;
    QTest::newRow("over after another visit")
        << qint64(50000) << qint64(30000) << qint64(20001) << false;
    // With no deposit row at all even 1 won from it is refused.
    QTest::newRow("no deposit at all") << qint64(0) << qint64(0) << qint64(1) << false;
}

void TestPostingProcedures::deposit()
{
    QFETCH(qint64, paidIn);
    QFETCH(qint64, usedByOthers);
    QFETCH(qint64, amount);
    QFETCH(bool, accepted);

    if (paidIn > 0) {
        m_db.exec("INSERT INTO CA030MS (RSV_NO, SEQ_NO, PAY_CODE, DEPOSIT_AMT) VALUES (:R, 1, "
                  "'110', :A)",
                  {{"R", kRsv}, {"A", QString::number(paidIn)}});
    }
    if (usedByOthers > 0) {
        // Code 440 tenders draw on the deposit named in their remarks.
        QCOMPARE(saveBill(m_db, {{"101", "1", usedByOthers}}, 1,
                          {{"440", usedByOthers, kRsv}}),
                 QString());
    }
    const QString before = snapshot();
    // 102 owes 60,000: amount from the deposit and the rest under code 110, so the tenders always
    // cover the bill and only the deposit limit can refuse.
    const QString refusal =
        saveBill(m_db, {{"102", "1", 60000}}, 2, {{"440", amount, kRsv}, {"110", 60000 - amount, ""}});
    if (accepted) {
        QCOMPARE(refusal, QString());
        QCOMPARE(booksFault(), QString());
    } else {
        QVERIFY2(refusal.contains(QStringLiteral("예약금 사용액이 입금액을 초과")),
                 qPrintable(refusal));
        QCOMPARE(snapshot(), before);
    }
}

void TestPostingProcedures::booksBalance_data()
{
    // Steps: "s<lockers>:<bill>:<tenders>" saves the lockers (each 10,000 x its locker's last
    // digit) as a bill paid with the given tenders ("110=30000,120=10000"), "c<lockers>:<bill>"
    // cancels the whole bill, "x<locker>:<bill>" cancels one locker's line; "S" saves as "s"
    // from another workstation. A trailing "!" means the step must be refused.
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("save, cancel, save again")
        << QStringList{"s1:1:110=10000", "c1:1", "s1:2:120=10000"};
    QTest::newRow("two lockers on one bill, cancelled and resettled apart")
        << QStringList{"s12:1:110=25000,120=5000", "c12:1", "s1:2:110=10000",
                       "s2:3:160=20000"};
    // Locker 3 owes 30,000, so 30,001 is one won over and the exact tender then goes through on
    // the same bill.
    QTest::newRow("overpaid save refused, exact one accepted")
        << QStringList{"s3:1:110=30001!", "s3:1:110=30000"};
    // 101 is paid on bill 1 and cannot move to bill 2. Resaving bill 1 with 101 and 102 adds
    // 20,000 to the 10,000 already tendered, 30,000 against lines of 10,000 + 20,000.
    QTest::newRow("paid line cannot move, bill stays whole")
        << QStringList{"s1:1:110=10000", "s1:2:110=10000!", "s12:1:110=20000"};
    // An empty tender part writes locker 3's line unpaid; it is dropped alone and bill 5 pays it
    // later.
    QTest::newRow("unpaid line dropped alone")
        << QStringList{"s3:4:", "x3:4", "s3:5:170=30000"};
    // Dropping a paid line alone takes its own tenders with it, so 102 can be paid again on bill
    // 2.
    QTest::newRow("paid line dropped alone with its own tenders")
        << QStringList{"s2:1:110=20000", "x2:1", "s2:2:110=20000"};
    // Tenders of 30,000 on lines of 10,000 + 20,000: dropping 102 would leave 10,000 of lines
    // under 30,000 of tenders, so it is refused; cancelling the whole bill then succeeds.
    QTest::newRow("line not dropped alone when the rest would not cover the tenders")
        << QStringList{"s12:1:110=30000", "x2:1!", "c12:1"};
    QTest::newRow("cancel of a line already gone changes nothing")
        << QStringList{"s3:1:110=30000", "x3:1", "x3:1", "s3:1:120=30000"};
    QTest::newRow("number of a cancelled bill free for another workstation")
        << QStringList{"s1:1:110=10000", "S2:1:110=20000!", "c1:1", "S2:1:110=20000"};
    QTest::newRow("number of an emptied bill free again")
        << QStringList{"s3:1:", "x3:1", "S2:1:120=20000"};
    QTest::newRow("cancel of a cancelled bill changes nothing")
        << QStringList{"s1:1:110=10000", "c1:1", "c1:1"};
}

void TestPostingProcedures::booksBalance()
{
    QFETCH(QStringList, steps);
    for (const QString &stepText : steps) {
        QString step = stepText;
        const bool refusedStep = step.endsWith(u'!');
        if (refusedStep)
            step.chop(1);
        // Parts are lockers, bill and, for saves, tenders: "s12:1:110=25000,120=5000" gives 101
        // and 102 owing 10,000 and 20,000 on bill 1.
        const QStringList parts = step.mid(1).split(u':');
        QList<Row> rows;
        for (QChar c : parts.at(0)) {
            // digitValue of '3' is 3, so locker 103 owes 30,000.
            const qint64 unit = c.digitValue();
            rows.append({QStringLiteral("10%1").arg(c), QStringLiteral("1"), unit * 10000,
                         parts.size() > 2 && parts.at(2).isEmpty() ? "N" : "Y"});
        }
        const qint64 payNo = parts.at(1).toLongLong();
        const QString before = snapshot();
        QString refusal;
        if (step.startsWith(u's') || step.startsWith(u'S')) {
            QList<Tender> tenders;
            // SkipEmptyParts turns "s3:4:" into a save with no tenders.
            for (const QString &t : parts.at(2).split(u',', Qt::SkipEmptyParts))
                tenders.append({t.section(u'=', 0, 0), t.section(u'=', 1).toLongLong(), {}});
            refusal = saveBill(m_db, rows, payNo, tenders,
                               step.startsWith(u'S') ? QStringLiteral("10.0.0.99") : kIp);
        } else if (step.startsWith(u'c')) {
            refusal = cancelBill(m_db, rows, payNo);
        } else {
            // "x" cancels the first listed locker's line on payNo with status "3", behind its
            // marks.
            Params p = visitParams(rows.first().locker, rows.first().seq);
            p.insert("APAY_NO", QString::number(payNo));
            p.insert("AEDITSTATUS", "3");
            try {
                db::Transaction tx(m_db);
                takeMarks(m_db, rows);
                // Only a thrown DbError marks this step refused; run()'s returned text is not
                // looked at.
                run(m_db, "PR_HAI030_02", p);
                tx.commit();
            } catch (const db::DbError &e) {
                refusal = e.text();
            }
        }
        // The outcome must match the trailing '!': refused exactly when marked so.
        QVERIFY2(refusal.isEmpty() != refusedStep,
                 qPrintable(QStringLiteral("%1: '%2'").arg(stepText, refusal)));
        if (refusedStep)
            QCOMPARE(snapshot(), before);
        // The books must hold after every step, refused or not.
        const QString fault = booksFault();
        QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("after %1: %2").arg(stepText, fault)));
    }
}

void TestPostingProcedures::prepaid_data()
{
    QTest::addColumn<QString>("flags");      // entry, cart, rental ticked
    QTest::addColumn<QString>("payYn");      // the line as written
    QTest::addColumn<QString>("marked");     // HA020MS SEQ_NO of 104 marked 'P'
    QTest::addColumn<bool>("timeSet");

    QTest::newRow("entry only, paid") << "YNN" << "Y" << "1" << true;
    QTest::newRow("cart and rental, paid") << "NYY" << "Y" << "2,3" << true;
    QTest::newRow("all, written unpaid") << "YYY" << "N" << "" << false;
}

void TestPostingProcedures::prepaid()
{
    QFETCH(QString, flags);
    QFETCH(QString, payYn);
    QFETCH(QString, marked);
    QFETCH(bool, timeSet);

    const auto yn = [&](int i) { return QString(flags.at(i)); };
    // Prepaid total from the ticked boxes and the seeded charges: entry 90,000, cart 10,000,
    // rental 5,000, so "NYY" gives 15,000.
    const qint64 total = (yn(0) == "Y" ? 90000 : 0) + (yn(1) == "Y" ? 10000 : 0)
                         + (yn(2) == "Y" ? 5000 : 0);
    QString refusal;
    try {
        db::Transaction tx(m_db);
        Params p = visitParams("104", "1");
        p.insert("APREPAY_ENTR_YN", yn(0));
        p.insert("APREPAY_CART_YN", yn(1));
        p.insert("APREPAY_RENT_YN", yn(2));
        p.insert("AEDITSTATUS", "1");
        run(m_db, "PR_HAI020_01", p);
        Params line = visitParams("104", "1");
        line.insert("ASALE_TOT_AMT", "105000");
        line.insert("APREPAY_TOT_AMT", QString::number(total));
        line.insert("APREPAY_ENTR", yn(0));
        line.insert("APREPAY_CART", yn(1));
        line.insert("APREPAY_RENT", yn(2));
        line.insert("APAY_YN", payYn);
        line.insert("APAY_NO", "1");
        line.insert("AEDITSTATUS", "1");
        run(m_db, "PR_HAI020_02", line);
        // Only a paid line gets a tender; the unpaid row expects no marked charges and no prepay
        // time.
        if (payYn == "Y")
            run(m_db, "PR_HAI020_03", tenderParams({"104", "1"}, {"110", total, ""}));
        tx.commit();
    } catch (const db::DbError &e) {
        refusal = e.text();
    }
    QCOMPARE(refusal, QString());
    QStringList seqs;
    db::Query q(m_db);
    q.setSql("SELECT SEQ_NO FROM HA020MS WHERE LOCKER_NO = '104' AND PREPAY_GUBUN = 'P' "
             "ORDER BY SEQ_NO");
    q.open();
    while (q.next())
        seqs << q.value(0);
    // Marked SEQ_NOs follow the boxes: entry is charge 1, cart 2, rental 3.
    QCOMPARE(seqs.join(u','), marked);
    QCOMPARE(!one("SELECT PREPAY_TIME FROM HA010MS WHERE LOCKER_NO = '104'").isEmpty(), timeSet);
    if (payYn == "Y") {
        // Prepaid mirrors use the bill key locker + seq + 'P'.
        QCOMPARE(one("SELECT SALE_AMT FROM IA020MS WHERE BILL_NO = '1041P'"),
                 QString::number(total));
        QCOMPARE(one("SELECT PAY_NO FROM HA040MS WHERE LOCKER_NO = '104'"), QStringLiteral("1"));
        // The prepaid bill is full: one won more is refused.
        try {
            db::Transaction tx(m_db);
            run(m_db, "PR_HAI020_03", tenderParams({"104", "1"}, {"110", 1, ""}));
            QFAIL("went through");
        } catch (const db::DbError &e) {
            QVERIFY2(e.text().contains(QStringLiteral("청구금액을 초과")), qPrintable(e.text()));
        }
    }
}

void TestPostingProcedures::prepaidCancelReturnsEverything()
{
    // Prepaid with entry and cart, then cancelled with only the rental box ticked.
    {
        // Only the line and its tender are written, no marks call, yet 2 charges end up marked
        // 'P', entry and cart.
        db::Transaction tx(m_db);
        Params line = visitParams("104", "1");
        line.insert("ASALE_TOT_AMT", "105000");
        // 100,000 = entry 90,000 + cart 10,000.
        line.insert("APREPAY_TOT_AMT", "100000");
        line.insert("APREPAY_ENTR", "Y");
        line.insert("APREPAY_CART", "Y");
        line.insert("APAY_YN", "Y");
        line.insert("APAY_NO", "3");
        line.insert("AEDITSTATUS", "1");
        run(m_db, "PR_HAI020_02", line);
        run(m_db, "PR_HAI020_03", tenderParams({"104", "1"}, {"120", 100000, ""}));
        tx.commit();
    }
    QCOMPARE(one("SELECT COUNT(*) FROM HA020MS WHERE PREPAY_GUBUN = 'P'"), QStringLiteral("2"));
    {
        db::Transaction tx(m_db);
        Params p = visitParams("104", "1");
        // Cancel sends only the rental box, yet every mark goes (count 0 below): the cancellation
        // does not follow the boxes.
        p.insert("APREPAY_RENT_YN", "Y");
        p.insert("AEDITSTATUS", "2");
        run(m_db, "PR_HAI020_01", p);
        // The flag is dropped before p is reused for the line and tender cancels.
        p.remove("APREPAY_RENT_YN");
        Params bill = p;
        bill.insert("APAY_NO", "3");
        run(m_db, "PR_HAI020_02", bill);
        // Tender cancel carries no code, amount or bill number.
        run(m_db, "PR_HAI020_03", p);
        tx.commit();
    }
    QCOMPARE(one("SELECT COUNT(*) FROM HA020MS WHERE PREPAY_GUBUN = 'P'"), QStringLiteral("0"));
    QCOMPARE(one("SELECT PREPAY_TIME FROM HA010MS WHERE LOCKER_NO = '104'"), QString());
    QCOMPARE(one("SELECT COUNT(*) FROM HA060MS"), QStringLiteral("0"));
    QCOMPARE(one("SELECT COUNT(*) FROM HA040MS"), QStringLiteral("0"));
    QCOMPARE(one("SELECT COUNT(*) FROM IA020MS"), QStringLiteral("0"));
}

void TestPostingProcedures::receiptItems_data()
{
    // Every green-fee row is 90,000 = net 63,000 + VAT 6,300 + excise 12,000 + education 3,600
    // + rural 3,600 + sports 1,500. Locker 101 pays `entr` of the green fee of the lockers it
    // stands for; the others stay on the bill at 0.
    QTest::addColumn<QString>("lockerNoPlus");
    QTest::addColumn<qint64>("entr");
    QTest::addColumn<QString>("items");

    QTest::newRow("no merged lockers") << "" << qint64(90000)
                                       << "그린피=63000 특소세=12000 교육세=3600 농특세=3600 "
                                          "체육기금=1500 이용료부가세=6300";
    QTest::newRow("own fee") << "101" << qint64(90000)
                             << "그린피=63000 특소세=12000 교육세=3600 농특세=3600 체육기금=1500 "
                                "이용료부가세=6300";
    // Three merged lockers triple every item, e.g. 63,000 × 3 = 189,000.
    QTest::newRow("three merged") << "101,102,103" << qint64(270000)
                                  << "그린피=189000 특소세=36000 교육세=10800 농특세=10800 "
                                     "체육기금=4500 이용료부가세=18900";
    // 30,000 is a third of 90,000, so each item is a third of its per-fee figure.
    QTest::newRow("a third of one fee") << "101" << qint64(30000)
                                        << "그린피=21000 특소세=4000 교육세=1200 농특세=1200 "
                                           "체육기금=500 이용료부가세=2100";
    // Exact shares 7000.7, 1333.47, 400.04, 400.04, 166.68, 700.07: the two won left over go
    // to the net and the fund.
    QTest::newRow("odd share to the won") << "101" << qint64(10001)
                                          << "그린피=7001 특소세=1333 교육세=400 농특세=400 "
                                             "체육기금=167 이용료부가세=700";
    // 104 is not on bill 1, so it is skipped and the items are 101's alone.
    QTest::newRow("merged locker of another bill ignored")
        << "101,104" << qint64(90000)
        << "그린피=63000 특소세=12000 교육세=3600 농특세=3600 체육기금=1500 이용료부가세=6300";
}

void TestPostingProcedures::receiptItems()
{
    QFETCH(QString, lockerNoPlus);
    QFETCH(qint64, entr);
    QFETCH(QString, items);

    // Only kind 21 charges get the breakdown, which sums to 90,000 per row.
    m_db.exec("UPDATE HA020MS SET NET_AMT = 63000, VAT_AMT = 6300, EXCISE_AMT = 12000, "
              "EDU_AMT = 3600, VILLAGE_AMT = 3600, SPORTS_AMT = 1500 WHERE MENU_GUBUN = '21'");
    // 101 pays entr; 102 and 103 ride on bill 1 at 0.
    QCOMPARE(saveBill(m_db, {{"101", "1", entr}, {"102", "1", 0}, {"103", "1", 0}}, 1,
                      {{"110", entr, ""}}),
             QString());
    // Set directly on the stored line after the save; the receipt reads it from there.
    m_db.exec("UPDATE HA070MS SET LOCKER_NO_PLUS = :P WHERE LOCKER_NO = '101'",
              {{"P", lockerNoPlus}});
    Params p = visitParams("101", "1");
    // The only receipt figure sent beyond the visit key and audit fields.
    p.insert("ACART_AMT", "0");
    // Built twice: the second build replaces the first.
    for (int build = 0; build < 2; ++build) {
        db::Transaction tx(m_db);
        QCOMPARE(run(m_db, "PR_HAI030_05", p), QString());
        tx.commit();
    }
    QStringList got;
    db::Query q(m_db);
    q.setSql("SELECT ITEM_NAME, ITEM_AMT FROM HA100MS WHERE LOCKER_NO = '101' ORDER BY ITEM_SEQ");
    q.open();
    qint64 sum = 0;
    while (q.next()) {
        got << q.value(0) + u'=' + q.value(1);
        sum += q.value(1).toLongLong();
    }
    QCOMPARE(got.join(u' '), items);
    // Items must add up to entr exactly, so the rounding never leaves a won over or short.
    QCOMPARE(sum, entr);
    // HA101MS holds one total row for 101, equal to entr.
    QCOMPARE(one("SELECT ITEM_NAME || '=' || ITEM_AMT FROM HA101MS WHERE LOCKER_NO = '101'"),
             QStringLiteral("그  린  피=%1").arg(entr));
    // Cancelling the bill takes the items with it.
    QCOMPARE(cancelBill(m_db, {{"101", "1"}, {"102", "1"}, {"103", "1"}}, 1), QString());
    QCOMPARE(one("SELECT COUNT(*) FROM HA100MS"), QStringLiteral("0"));
    QCOMPARE(one("SELECT COUNT(*) FROM HA101MS"), QStringLiteral("0"));
}

void TestPostingProcedures::lineAmounts_data()
{
    QTest::addColumn<QString>("param");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("refusal");   // "" stored as sent

    // Negative rental and prepaid rental are stored as sent, negative cart is refused, and
    // "-8,000" is refused as not a number.
    QTest::newRow("rental below zero by the card discount") << "APAY_RENT_AMT" << "-8000" << "";
    QTest::newRow("prepaid rental below zero") << "APREPAY_RENT_AMT" << "-3000" << "";
    // 315,000 is three times the 105,000 each of the three lockers in ALOCKER_NO_PLUS owes.
    QTest::newRow("merge target paying more than its own sales")
        << "APAY_TOT_AMT" << "315000" << "";
    QTest::newRow("cart below zero") << "APAY_CART_AMT" << "-1" << "0보다 작을 수 없습니다";
    QTest::newRow("rental not a number") << "APAY_RENT_AMT" << "-8,000" << "숫자가 아닙니다";
}

void TestPostingProcedures::lineAmounts()
{
    QFETCH(QString, param);
    QFETCH(QString, value);
    QFETCH(QString, refusal);

    // 104's line on bill 9, unpaid, standing for 101 and 102 as well.
    Params p = lineParams({"104", "1", 105000, "N"}, 9);
    p.insert("ALOCKER_NO_PLUS", "104,101,102");
    p.insert(param, value);
    const QString got = refusalOf(m_db, [&] {
        takeMarks(m_db, {{"104", "1"}});
        call(m_db, "PR_HAI030_02", p);
    });
    if (!refusal.isEmpty()) {
        QVERIFY2(got.contains(refusal), qPrintable(got));
        // A refused line leaves HA070MS with no row at all.
        QCOMPARE(one("SELECT COUNT(*) FROM HA070MS"), QStringLiteral("0"));
        return;
    }
    QCOMPARE(got, QString());
    // param.mid(1) drops the leading 'A', so APAY_RENT_AMT is read back from column PAY_RENT_AMT.
    QCOMPARE(one(QStringLiteral("SELECT %1 FROM HA070MS WHERE LOCKER_NO = '104'").arg(param.mid(1))),
             value);
}

void TestPostingProcedures::marksGuard_data()
{
    // Bill 7 holds 101 and 102 (paid), bill 8 holds 103 (paid); 104 has no line. The marks are
    // then set as listed ("locker:employee:workstation:screen", screen "-" for NULL) and the
    // call made by employee 1001 at 10.0.0.7.
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("marks");
    QTest::addColumn<bool>("accepted");

    // The mark an accepted call needs: this employee, this workstation, screen HAI030.
    const QString own = QStringLiteral("1001:10.0.0.7:HAI030");
    QTest::newRow("write, no mark") << "1" << QStringList{} << false;
    QTest::newRow("write, another workstation's mark")
        << "1" << QStringList{"104:1001:10.0.0.99:HAI030"} << false;
    QTest::newRow("write, another employee's mark at this workstation")
        << "1" << QStringList{"104:1002:10.0.0.7:HAI030"} << false;
    QTest::newRow("write, only the inquiry's mark")
        << "1" << QStringList{"104:1001:10.0.0.7:HAS030"} << false;
    QTest::newRow("write, own mark on another visit") << "1" << QStringList{"103:" + own} << false;
    QTest::newRow("write, own mark") << "1" << QStringList{"104:" + own} << true;
    // A NULL or an empty screen is accepted like HAI030.
    QTest::newRow("write, own mark from before the screen was kept")
        << "1" << QStringList{"104:1001:10.0.0.7:-"} << true;
    QTest::newRow("write, own mark without a screen")
        << "1" << QStringList{"104:1001:10.0.0.7:"} << true;
    QTest::newRow("line cancel, no mark") << "3" << QStringList{} << false;
    QTest::newRow("line cancel, another workstation's mark")
        << "3" << QStringList{"103:1001:10.0.0.99:HAI030"} << false;
    QTest::newRow("line cancel, only the inquiry's mark")
        << "3" << QStringList{"103:1001:10.0.0.7:HAS030"} << false;
    QTest::newRow("line cancel, own mark") << "3" << QStringList{"103:" + own} << true;
    // Cancelling bill 7 needs marks on both 101 and 102.
    QTest::newRow("bill cancel, one visit unmarked") << "2" << QStringList{"101:" + own} << false;
    QTest::newRow("bill cancel, one visit the inquiry's")
        << "2" << QStringList{"101:" + own, "102:1001:10.0.0.7:HAS030"} << false;
    QTest::newRow("bill cancel, one visit another workstation's")
        << "2" << QStringList{"101:" + own, "102:1001:10.0.0.99:HAI030"} << false;
    QTest::newRow("bill cancel, every visit marked")
        << "2" << QStringList{"101:" + own, "102:" + own} << true;
}

void TestPostingProcedures::marksGuard()
{
    QFETCH(QString, status);
    QFETCH(QStringList, marks);
    QFETCH(bool, accepted);

    // Bill 7 holds 101 and 102 (10,000 + 20,000), bill 8 holds 103 (30,000); their save marks are
    // cleared next so only the listed marks count.
    QCOMPARE(saveBill(m_db, {{"101", "1", 10000}, {"102", "1", 20000}}, 7, {{"110", 30000, ""}}),
             QString());
    QCOMPARE(saveBill(m_db, {{"103", "1", 30000}}, 8, {{"120", 30000, ""}}), QString());
    m_db.exec("DELETE FROM HA090MS");
    for (const QString &mark : marks) {
        const QStringList f = mark.split(u':');
        // The fourth field is the screen; "-" is stored as text, then turned into NULL by the next
        // statement.
        m_db.exec(QStringLiteral("INSERT INTO HA090MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, U_EMP_NO, "
                                 "U_IP, PROGRAM_ID) VALUES (:D, :L, 1, :E, :I, :P)"),
                  {{"D", kDate}, {"L", f.at(0)}, {"E", f.at(1)}, {"I", f.at(2)}, {"P", f.at(3)}});
        if (f.at(3) == QLatin1String("-"))
            m_db.exec("UPDATE HA090MS SET PROGRAM_ID = NULL WHERE PROGRAM_ID = '-'");
    }
    const QString before = snapshot();

    Params p;
    if (status == QLatin1String("1")) {
        // Write: a new unpaid line for 104 on bill 9.
        p = lineParams({"104", "1", 0, "N"}, 9);
    } else {
        // Cancel: 103's line on bill 8 ("3") or bill 7 from 101 ("2").
        p = visitParams(status == QLatin1String("3") ? "103" : "101", "1");
        p.insert("APAY_NO", status == QLatin1String("3") ? "8" : "7");
        p.insert("AEDITSTATUS", status);
    }
    // No takeMarks here: the call stands on the marks seeded above alone.
    const QString refusal = refusalOf(m_db, [&] { call(m_db, "PR_HAI030_02", p); });
    if (accepted) {
        QCOMPARE(refusal, QString());
        // An accepted call must change something the postings write.
        QVERIFY(snapshot() != before);
        QCOMPARE(booksFault(), QString());
    } else {
        QVERIFY2(refusal.contains(QStringLiteral("이 화면에서 정산중으로 등록되어 있지 않습니다")),
                 qPrintable(refusal));
        QCOMPARE(snapshot(), before);
    }
}

void TestPostingProcedures::screenCancellation_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("mergedRowFirst");   // "3": the row merged into 101 tried alone first
    QTest::newRow("whole bill of four visits with mixed tenders") << "2" << false;
    QTest::newRow("merge target alone") << "3" << false;
    QTest::newRow("merged row alone refused, then its target") << "3" << true;
}

void TestPostingProcedures::screenCancellation()
{
    QFETCH(QString, status);
    QFETCH(bool, mergedRowFirst);

    // A group and another company's gift certificate the tenders may use.
    m_db.exec("DELETE FROM FA010MS WHERE EVENT_NO = 'E901'");
    // Group E901 with no cancel date; code 150 tenders name it as member and record its use.
    m_db.exec("INSERT INTO FA010MS (EVENT_NO, EVENT_NAME, CANCEL_DATE, CONFIRM_DATE) VALUES "
              "('E901', '목요회', '', '20250601')");
    m_db.exec("DELETE FROM ZX010MS WHERE HEAD = 'K0006' AND DETAIL = '901'");
    // DETAIL '901' matches the first three digits of certificate 901000001, which the code 160
    // tender sends as APUB_KIND.
    m_db.exec("INSERT INTO ZX010MS (HEAD, DETAIL, DETAIL_NAME, ITEM1, ITEM2, SORT_SEQ) VALUES "
              "('K0006', '901', '타사상품권', 'Y', 'N', 1)");

    // A line, its tenders (code=amount=remarks) and the records beside them.
    struct Paid
    {
        QString locker;
        qint64 total;
        QString lockerNoPlus;
        // Each tender is "code=amount" or "code=amount=remarks".
        QStringList tenders;
    };
    // Posts one bill as the settlement dialog does, with call() so any refusal rolls back the
    // whole bill: marks, stamps, lines, then each tender and its side record.
    const auto pay = [&](qint64 payNo, const QList<Paid> &lines) {
        return refusalOf(m_db, [&] {
            QList<Row> rows;
            for (const Paid &l : lines)
                rows.append({l.locker, "1", l.total});
            takeMarks(m_db, rows);
            for (const Row &r : rows) {
                Params p = visitParams(r.locker, r.seq);
                p.insert("AEDITSTATUS", "1");
                call(m_db, "PR_HAI030_01", p);
            }
            for (const Paid &l : lines) {
                Params p = lineParams({l.locker, "1", l.total}, payNo);
                // Every line claims a 105,000 sale, the whole seeded charge total, whatever it
                // pays.
                p.insert("ASALE_TOT_AMT", "105000");
                p.insert("ALOCKER_NO_PLUS", l.lockerNoPlus);
                call(m_db, "PR_HAI030_02", p);
            }
            for (const Paid &l : lines) {
                for (const QString &t : l.tenders) {
                    const QStringList f = t.split(u'=');
                    Params p = tenderParams({l.locker, "1"}, {f.at(0), f.at(1).toLongLong(),
                                                               f.value(2)});
                    // Bill key locker + "1D", the key the mirrors and side records share.
                    const QString key = l.locker + "1D";
                    const Params bill{{"ASALE_DATE", kDate}, {"AUPJANG_CODE", "2001"},
                                      {"APOS_NO", "01"}, {"ABILL_NO", key},
                                      {"AU_EMP_NO", kEmp}, {"AU_IP", kIp}, {"AEDITSTATUS", "1"}};
                    if (f.at(0) == QLatin1String("150")) {
                        p.insert("AMEMBER_NO", "E901");
                        p.insert("AMEMBER_NAME", QStringLiteral("목요회"));
                    }
                    call(m_db, "PR_HAI030_03", p);
                    // A tender with this remark also writes a card row keyed by the bill, approval
                    // "E" + locker.
                    if (f.value(2) == QStringLiteral("이지체크")) {
                        Params e = bill;
                        e.insert("ASALE_AMT", f.at(1));
                        e.insert("AAGREE_NO", "E" + l.locker);
                        e.insert("AHALBU_MONTH", "0");
                        e.insert("ANORMAL_AGREE_YN", "N");
                        call(m_db, "PR_HZI010_04", e);
                    } else if (f.at(0) == QLatin1String("150")) {
                        // Code 150 records the group event's use.
                        call(m_db, "PR_HZI010_06",
                             {{"ASALE_DATE", kDate}, {"AEVENT_NO", "E901"}, {"AU_EMP_NO", kEmp},
                              {"AU_IP", kIp}, {"AEDITSTATUS", "1"}});
                    } else if (f.at(0) == QLatin1String("160")) {
                        // Code 160 records the certificate: number from the remarks, kind its
                        // first three digits, use amount the tender's.
                        Params c = bill;
                        c.insert("APUB_NO", f.at(2));
                        c.insert("APUB_KIND", f.at(2).left(3));
                        c.insert("AUSE_AMT", f.at(1));
                        call(m_db, "PR_HZI010_05", c);
                    }
                }
            }
        });
    };

    if (status == QLatin1String("2")) {
        // Bill 5 on four visits: 100,000 tendered under codes 110, 120, 150 and 160, leaving one
        // row in each of the three side tables checked next.
        QCOMPARE(pay(5, {{"101", 40000, "", {"110=20000", "120=20000"}},
                         {"102", 30000, "", {QStringLiteral("120=30000=이지체크")}},
                         {"103", 20000, "", {"150=20000"}},
                         {"104", 10000, "", {"160=10000=901000001"}}}),
                 QString());
        QCOMPARE(booksFault(), QString());
        QCOMPARE(one("SELECT COUNT(*) FROM HA081MS"), QStringLiteral("1"));
        QCOMPARE(one("SELECT COUNT(*) FROM HA080MS"), QStringLiteral("1"));
        QCOMPARE(one("SELECT COUNT(*) FROM IA030MS"), QStringLiteral("1"));
        const QList<Row> rows{{"101", "1"}, {"102", "1"}, {"103", "1"}, {"104", "1"}};
        // Every row after the first finds the bill gone.
        QCOMPARE(screenCancel(m_db, "2", 5, rows, rows, {{"103", "E901"}}), QString());
        for (const char *table : {"HA070MS", "HA071MS", "HA050MS", "IA020MS", "IA030MS",
                                  "HA080MS", "HA081MS", "HA100MS"})
            QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))),
                     QStringLiteral("0"));
        QCOMPARE(one("SELECT COUNT(*) FROM HA010MS WHERE PAY_YN = 'Y'"), QStringLiteral("0"));
        // The charges stay deferred, open again on the unpaid visits.
        QCOMPARE(one("SELECT COUNT(*) FROM HA020MS WHERE PREPAY_GUBUN IS NULL OR "
                     "PREPAY_GUBUN <> 'D'"),
                 QStringLiteral("0"));
        QCOMPARE(booksFault(), QString());
        // Paid again, in one go.
        QCOMPARE(saveBill(m_db, {{"101", "1", 40000}, {"102", "1", 30000}, {"103", "1", 20000},
                                 {"104", "1", 10000}},
                          6, {{"110", 100000, ""}}),
                 QString());
        QCOMPARE(booksFault(), QString());
        return;
    }

    // 101 stands for itself and 102 (merged in at 0), 103 paid its own share on the same bill;
    // 104, named in the merge too, is on a bill of its own and stays.
    QCOMPARE(pay(7, {{"104", 10000, "", {"110=10000"}}}), QString());
    // 101 pays 60,000 for itself and 102 (102's line is 0), 103 pays 20,000; tenders 30,000 +
    // 30,000 and 20,000.
    QCOMPARE(pay(6, {{"101", 60000, "101,102,104", {"110=30000", QStringLiteral("120=30000=이지체크")}},
                     {"102", 0, "", {}},
                     {"103", 20000, "", {"110=20000"}}}),
             QString());
    QCOMPARE(booksFault(), QString());
    if (mergedRowFirst) {
        // 102 is paid by 101's line: alone it would be open again while 101 keeps its money.
        // Refused before anything is written, naming the line that carries it.
        const QString before = snapshot();
        const QString refusal = screenCancel(m_db, "3", 6, {{"102", "1"}},
                                             {{"101", "1"}, {"102", "1"}, {"103", "1"}});
        QVERIFY2(refusal.contains(QStringLiteral("102번 락카는 101번 락카에 합산되어")),
                 qPrintable(refusal));
        QCOMPARE(snapshot(), before);
    }
    // Cancelling 101's line takes 102's with it (both counts 0 below) but leaves 103 and 104.
    QCOMPARE(screenCancel(m_db, "3", 6, {{"101", "1"}},
                          {{"101", "1"}, {"102", "1"}, {"103", "1"}}),
             QString());
    QCOMPARE(one("SELECT COUNT(*) FROM HA070MS WHERE LOCKER_NO IN ('101', '102')"),
             QStringLiteral("0"));
    QCOMPARE(one("SELECT COUNT(*) FROM HA050MS WHERE LOCKER_NO IN ('101', '102')"),
             QStringLiteral("0"));
    QCOMPARE(one("SELECT COUNT(*) FROM IA030MS"), QStringLiteral("0"));
    QCOMPARE(one("SELECT COUNT(*) FROM HA010MS WHERE PAY_YN = 'Y' AND LOCKER_NO IN ('101', "
                 "'102')"),
             QStringLiteral("0"));
    QCOMPARE(one("SELECT COUNT(*) FROM HA020MS WHERE (PREPAY_GUBUN IS NULL OR PREPAY_GUBUN <> "
                 "'D') AND LOCKER_NO IN ('101', '102')"),
             QStringLiteral("0"));
    // The rest of bill 6 and bill 7 as they were.
    QCOMPARE(one("SELECT COUNT(*) FROM HA070MS WHERE PAY_YN = 'Y'"), QStringLiteral("2"));
    QCOMPARE(one("SELECT SUM(PAY_AMT) FROM HA050MS"), QStringLiteral("30000"));
    QCOMPARE(one("SELECT COUNT(*) FROM HA071MS"), QStringLiteral("2"));
    QCOMPARE(booksFault(), QString());
    // The two visits settle again, on a new bill.
    QCOMPARE(saveBill(m_db, {{"101", "1", 60000}, {"102", "1", 0}}, 8, {{"120", 60000, ""}}),
             QString());
    QCOMPARE(booksFault(), QString());
}

void TestPostingProcedures::teamRemarks_data()
{
    QTest::addColumn<Params>("change");
    QTest::addColumn<bool>("closeDay");
    QTest::addColumn<QString>("refusal");   // "" accepted

    QTest::newRow("stored on the team") << Params{} << false << "";
    QTest::newRow("course in lower case") << Params{{"AIO_GUBUN", "ic"}} << false << "";
    QTest::newRow("cleared") << Params{{"AREMARKS", ""}} << false << "";
    // 200 characters accepted, 201 refused; 0xAC00 is a single Hangul syllable, so the limit
    // counts characters, not bytes.
    QTest::newRow("as long as allowed")
        << Params{{"AREMARKS", QString(200, QChar(0xAC00))}} << false << "";
    QTest::newRow("one character too long")
        << Params{{"AREMARKS", QString(201, QChar(0xAC00))}} << false << "200자까지";
    // The team key is course plus time: 08:01 or course OC at 08:00 matches none of 101 to 104.
    QTest::newRow("unknown team") << Params{{"ACOME_TIME", "0801"}} << false << "팀 정보가 없습니다";
    QTest::newRow("other course") << Params{{"AIO_GUBUN", "OC"}} << false << "팀 정보가 없습니다";
    QTest::newRow("no time") << Params{{"ACOME_TIME", ""}} << false << "코스와 시간";
    QTest::newRow("closed day") << Params{} << true << "마감된 영업일자";
}

void TestPostingProcedures::teamRemarks()
{
    QFETCH(Params, change);
    QFETCH(bool, closeDay);
    QFETCH(QString, refusal);

    // 101 to 104 are the team IC 08:00; 105 plays OC 09:00 the same day.
    m_db.exec("INSERT INTO HA010MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, COME_COURSE, COME_TIME, "
              "PAY_YN, REMARKS) VALUES (:D, '105', 1, 'OC', '0900', 'N', '다른 팀')",
              {{"D", kDate}});
    // Before state of the four team visits; a refusal must leave all four with it.
    m_db.exec("UPDATE HA010MS SET REMARKS = '전' WHERE LOCKER_NO <> '105'");
    if (closeDay)
        m_db.exec("INSERT INTO HC010MS (SALE_DATE, CLOSE_YN) VALUES (:D, 'Y')", {{"D", kDate}});
    Params p{{"ASALE_DATE", kDate}, {"AIO_GUBUN", "IC"}, {"ACOME_TIME", "0800"},
             {"AREMARKS", QStringLiteral("단체 카트 2대")}, {"AU_EMP_NO", kEmp}, {"AU_IP", kIp}};
    for (auto it = change.begin(); it != change.end(); ++it)
        p.insert(it.key(), it.value());

    const QString got = refusalOf(m_db, [&] { call(m_db, "PR_HAI030_07", p); });
    // 105 of the other team keeps its remarks in every case.
    QCOMPARE(one("SELECT REMARKS FROM HA010MS WHERE LOCKER_NO = '105'"), QStringLiteral("다른 팀"));
    if (refusal.isEmpty()) {
        QCOMPARE(got, QString());
        const QString expected = p.value("AREMARKS");
        // COALESCE lets the cleared case compare an empty value with NULL.
        QCOMPARE(one("SELECT COUNT(*) FROM HA010MS WHERE LOCKER_NO <> '105' AND "
                     "COALESCE(REMARKS, '') = COALESCE(:R, '')",
                     {{"R", expected}}),
                 QStringLiteral("4"));
        // The update stamps the caller's workstation on the team's rows.
        QCOMPARE(one("SELECT MIN(U_IP) FROM HA010MS WHERE LOCKER_NO = '101'"), kIp);
    } else {
        QVERIFY2(got.contains(refusal), qPrintable(got));
        QCOMPARE(one("SELECT COUNT(*) FROM HA010MS WHERE REMARKS = '전'"), QStringLiteral("4"));
    }
}

void TestPostingProcedures::cardDiscount_data()
{
    // The state of 104 before the call: "has" the discount already, "paid" on a bill,
    // "other" held by another cashier, "own" held by this one, "closed" day.
    QTest::addColumn<QStringList>("state");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("refusal");   // "" accepted
    QTest::addColumn<qint64>("discount");   // the item's sum afterwards
    QTest::addColumn<int>("rows");          // the item's rows afterwards

    const QStringList open;
    // Applied, the discount is one row of -8,000 on 104.
    QTest::newRow("apply") << open << "Y" << "" << qint64(-8000) << 1;
    QTest::newRow("apply, held by this cashier")
        << QStringList{"own"} << "Y" << "" << qint64(-8000) << 1;
    QTest::newRow("apply twice") << QStringList{"has"} << "Y" << "이미 카드할인이 적용"
                                 << qint64(-8000) << 1;
    QTest::newRow("apply to a paid visit")
        << QStringList{"paid"} << "Y" << "이미 정산되어" << qint64(0) << 0;
    QTest::newRow("apply while another cashier holds the visit")
        << QStringList{"other"} << "Y" << "정산중이어서" << qint64(0) << 0;
    QTest::newRow("apply on a closed day")
        << QStringList{"closed"} << "Y" << "마감된 영업일자" << qint64(0) << 0;
    QTest::newRow("remove") << QStringList{"has"} << "N" << "" << qint64(0) << 0;
    QTest::newRow("remove without one") << open << "N" << "해제할 카드할인이 없습니다"
                                        << qint64(0) << 0;
    QTest::newRow("remove from a paid visit")
        << QStringList{"has", "paid"} << "N" << "이미 정산되어" << qint64(-8000) << 1;
    QTest::newRow("remove while another cashier holds the visit")
        << QStringList{"has", "other"} << "N" << "정산중이어서" << qint64(-8000) << 1;
    // "E" records the discount on a paid visit; with one already present it still leaves a single
    // row.
    QTest::newRow("record on a paid visit") << QStringList{"paid"} << "E" << "" << qint64(-8000)
                                            << 1;
    QTest::newRow("record once only")
        << QStringList{"has", "paid"} << "E" << "" << qint64(-8000) << 1;
    QTest::newRow("record on an unpaid visit")
        << open << "E" << "정산되지 않아" << qint64(0) << 0;
    QTest::newRow("unknown mode") << open << "X" << "카드할인 구분" << qint64(0) << 0;
}

void TestPostingProcedures::cardDiscount()
{
    QFETCH(QStringList, state);
    QFETCH(QString, mode);
    QFETCH(QString, refusal);
    QFETCH(qint64, discount);
    QFETCH(int, rows);

    Params p = visitParams("104", "1");
    // "has" applies the discount first, committed in its own transaction.
    if (state.contains("has")) {
        p.insert("ACARD_DC", "Y");
        QCOMPARE(refusalOf(m_db, [&] { call(m_db, "PR_HAI030_08", p); }), QString());
    }
    // "paid" settles 104 on bill 9, which takes marks for 104 that the next line clears.
    if (state.contains("paid"))
        QCOMPARE(saveBill(m_db, {{"104", "1", 40000}}, 9, {{"110", 40000, ""}}), QString());
    m_db.exec("DELETE FROM HA090MS");
    if (state.contains("other") || state.contains("own"))
        m_db.exec("INSERT INTO HA090MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, U_EMP_NO, U_IP, "
                  "PROGRAM_ID) VALUES (:D, '104', 1, :E, :I, 'HAI030')",
                  {{"D", kDate}, {"E", kEmp},
                   {"I", state.contains("own") ? kIp : QStringLiteral("10.0.0.99")}});
    if (state.contains("closed"))
        m_db.exec("INSERT INTO HC010MS (SALE_DATE, CLOSE_YN) VALUES (:D, 'Y')", {{"D", kDate}});

    p.insert("ACARD_DC", mode);
    const QString got = refusalOf(m_db, [&] { call(m_db, "PR_HAI030_08", p); });
    if (refusal.isEmpty())
        QCOMPARE(got, QString());
    else
        QVERIFY2(got.contains(refusal), qPrintable(got));
    // What the charge query reads as the visit's card discount.
    QCOMPARE(one("SELECT COALESCE(SUM(SALE_AMT), 0) FROM HA020MS WHERE LOCKER_NO = '104' AND "
                 "MENU_CODE = '2001210001'")
                 .toLongLong(),
             discount);
    QCOMPARE(one("SELECT COUNT(*) FROM HA020MS WHERE LOCKER_NO = '104' AND MENU_CODE = "
                 "'2001210001'")
                 .toInt(),
             rows);
    // The item never is an open charge of a visit already taken into a settlement.
    if (rows > 0)
        QCOMPARE(one("SELECT MIN(PREPAY_GUBUN) FROM HA020MS WHERE MENU_CODE = '2001210001'"),
                 QStringLiteral("D"));
    // The other visits keep what they had.
    QCOMPARE(one("SELECT COUNT(*) FROM HA020MS WHERE MENU_CODE = '2001210001' AND LOCKER_NO <> "
                 "'104'"),
             QStringLiteral("0"));
}

void TestPostingProcedures::twoCashiersOneVisit_data()
{
    QTest::addColumn<qint64>("otherBill");   // the second cashier's bill number
    QTest::newRow("same next number drawn") << qint64(1);
    QTest::newRow("different numbers") << qint64(2);
}

void TestPostingProcedures::twoCashiersOneVisit()
{
    QFETCH(qint64, otherBill);
    const db::ConnectTarget target = TestDb::targetOf(m_db);
    // Repeated race::rounds() times; init() reseeds each round because a round commits one bill.
    for (int round = 0; round < race::rounds(); ++round) {
        init();
        QSemaphore ready, go;
        // Both cashiers pay 101's 10,000 under codes 110 and 120; saveBill gets no ip, so both
        // send AU_IP kIp while their desks' call contexts differ.
        const auto cashier = [](qint64 bill, const QString &code) {
            return [=](db::Database &db) {
                return saveBill(db, {{"101", "1", 10000}}, bill, {{code, 10000, ""}});
            };
        };
        Desk a(target, 1, ready, go, cashier(1, "110"),
               db::CallContext{kEmp, QStringLiteral("10.0.0.1"), QStringLiteral("HAI030")});
        Desk b(target, 2, ready, go, cashier(otherBill, "120"),
               db::CallContext{kEmp, QStringLiteral("10.0.0.2"), QStringLiteral("HAI030")});
        // Both desks wait on ready and go so their saves overlap.
        QVERIFY(race::runTogether(ready, go, {&a, &b}));
        // At most one desk may end in a failure rather than a refusal.
        QVERIFY2(a.failure.isEmpty() || b.failure.isEmpty(),
                 qPrintable(a.failure + u'/' + b.failure));
        // Exactly one save commits, leaving one tender and one line and balanced books.
        const int won = int(a.refusal.isEmpty() && a.failure.isEmpty())
                        + int(b.refusal.isEmpty() && b.failure.isEmpty());
        QVERIFY2(won == 1, qPrintable(QStringLiteral("round %1: '%2%3' / '%4%5'")
                                          .arg(round)
                                          .arg(a.refusal, a.failure, b.refusal, b.failure)));
        QCOMPARE(one("SELECT COUNT(*) FROM HA050MS"), QStringLiteral("1"));
        QCOMPARE(one("SELECT COUNT(*) FROM HA070MS"), QStringLiteral("1"));
        QCOMPARE(booksFault(), QString());
    }
}

// Two workstations prepay the same visit at once, each on a prepaid bill of its own: one bill
// holds the visit, the other workstation is told, nothing is prepaid twice.
void TestPostingProcedures::twoWorkstationsPrepayOneVisit()
{
    const db::ConnectTarget target = TestDb::targetOf(m_db);
    for (int round = 0; round < race::rounds(); ++round) {
        init();
        QSemaphore ready, go;
        // Desk 1 writes 103 unpaid before 104 paid on bill 1, desk 2 writes only 104 on bill 2, so
        // the two write in different orders.
        const auto cashier = [](qint64 bill, const QString &unpaidFirst) {
            return [=](db::Database &db) {
                try {
                    db::Transaction tx(db);
                    // Rows of the list written first (unpaid), then the visit paid.
                    QStringList lockers{QStringLiteral("104")};
                    if (!unpaidFirst.isEmpty())
                        lockers.prepend(unpaidFirst);
                    for (const QString &locker : lockers) {
                        const bool paid = locker == QLatin1String("104");
                        Params line = visitParams(locker, "1");
                        line.insert("ASALE_TOT_AMT", "105000");
                        line.insert("APREPAY_TOT_AMT", "90000");
                        line.insert("APREPAY_ENTR", "Y");
                        line.insert("APREPAY_ENTR_AMT", "90000");
                        line.insert("APAY_YN", paid ? "Y" : "N");
                        line.insert("APAY_NO", QString::number(bill));
                        line.insert("AEDITSTATUS", "1");
                        run(db, "PR_HAI020_02", line);
                    }
                    // One tender of 90,000 for 104, the prepaid entry amount.
                    run(db, "PR_HAI020_03", tenderParams({"104", "1"}, {"110", 90000, ""}));
                    tx.commit();
                } catch (const db::DbError &e) {
                    return e.text();
                }
                return QString();
            };
        };
        Desk a(target, 1, ready, go, cashier(1, QStringLiteral("103")),
               db::CallContext{kEmp, QStringLiteral("10.0.0.1"), QStringLiteral("HAI020")});
        Desk b(target, 2, ready, go, cashier(2, QString()),
               db::CallContext{kEmp, QStringLiteral("10.0.0.2"), QStringLiteral("HAI020")});
        QVERIFY(race::runTogether(ready, go, {&a, &b}));
        QVERIFY2(a.failure.isEmpty() && b.failure.isEmpty(),
                 qPrintable(a.failure + u'/' + b.failure));
        // Exactly one desk is refused.
        QVERIFY2(a.refusal.isEmpty() != b.refusal.isEmpty(),
                 qPrintable(QStringLiteral("round %1: '%2' / '%3'")
                                .arg(round)
                                .arg(a.refusal, b.refusal)));
        // One prepaid line for 104, one tender, and every prepaid line on a single bill, so desk
        // 1's unpaid 103 line can only remain when desk 1 won.
        QCOMPARE(one("SELECT COUNT(*) FROM HA060MS WHERE LOCKER_NO = '104'"), QStringLiteral("1"));
        QCOMPARE(one("SELECT COUNT(*) FROM HA040MS"), QStringLiteral("1"));
        QCOMPARE(one("SELECT COUNT(DISTINCT PAY_NO) FROM HA060MS"), QStringLiteral("1"));
        // Paid prepaid totals equal the tenders.
        QCOMPARE(one("SELECT SUM(PREPAY_TOT_AMT) FROM HA060MS WHERE PAY_YN = 'Y'"),
                 one("SELECT SUM(PAY_AMT) FROM HA040MS"));
    }
}

// Two cashiers press "할인적용" on one visit at the same moment: one discount is written, the
// other cashier is told it is there already.
void TestPostingProcedures::twoCashiersDiscountOneVisit()
{
    const db::ConnectTarget target = TestDb::targetOf(m_db);
    for (int round = 0; round < race::rounds(); ++round) {
        init();
        QSemaphore ready, go;
        // No marks are taken, as in cardDiscount's open case.
        const auto cashier = [](db::Database &db) {
            try {
                db::Transaction tx(db);
                Params p = visitParams("104", "1");
                p.insert("ACARD_DC", "Y");
                run(db, "PR_HAI030_08", p);
                tx.commit();
            } catch (const db::DbError &e) {
                return e.text();
            }
            return QString();
        };
        Desk a(target, 1, ready, go, cashier,
               db::CallContext{kEmp, QStringLiteral("10.0.0.1"), QStringLiteral("HAI030")});
        Desk b(target, 2, ready, go, cashier,
               db::CallContext{kEmp, QStringLiteral("10.0.0.2"), QStringLiteral("HAI030")});
        QVERIFY(race::runTogether(ready, go, {&a, &b}));
        QVERIFY2(a.failure.isEmpty() && b.failure.isEmpty(),
                 qPrintable(a.failure + u'/' + b.failure));
        QVERIFY2(a.refusal.isEmpty() != b.refusal.isEmpty(),
                 qPrintable(QStringLiteral("round %1: '%2' / '%3'")
                                .arg(round)
                                .arg(a.refusal, b.refusal)));
        // The loser's message says the discount is applied already.
        QVERIFY(QString(a.refusal + b.refusal).contains(QStringLiteral("이미 카드할인이 적용")));
        // Exactly one row of -8,000.
        QCOMPARE(one("SELECT COUNT(*) || '/' || SUM(SALE_AMT) FROM HA020MS WHERE LOCKER_NO = "
                     "'104' AND MENU_CODE = '2001210001'"),
                 QStringLiteral("1/-8000"));
    }
}

void TestPostingProcedures::twoCashiersOneDeposit()
{
    // Two visits of one reservation settled at once, each using 30,000 of a 50,000 deposit.
    const db::ConnectTarget target = TestDb::targetOf(m_db);
    for (int round = 0; round < race::rounds(); ++round) {
        init();
        // Deposit of 50,000 under kRsv, seeded after init() each round.
        m_db.exec("INSERT INTO CA030MS (RSV_NO, SEQ_NO, PAY_CODE, DEPOSIT_AMT) VALUES (:R, 1, "
                  "'110', 50000)",
                  {{"R", kRsv}});
        QSemaphore ready, go;
        const auto cashier = [](const QString &locker, qint64 bill) {
            return [=](db::Database &db) {
                // Each save passes its desk's own workstation, read from the call context.
                return saveBill(db, {{locker, "1", 30000}}, bill, {{"440", 30000, kRsv}},
                                db.callContext().ip);
            };
        };
        Desk a(target, 1, ready, go, cashier("101", 1),
               db::CallContext{kEmp, QStringLiteral("10.0.0.1"), QStringLiteral("HAI030")});
        Desk b(target, 2, ready, go, cashier("102", 2),
               db::CallContext{kEmp, QStringLiteral("10.0.0.2"), QStringLiteral("HAI030")});
        QVERIFY(race::runTogether(ready, go, {&a, &b}));
        QVERIFY2(a.failure.isEmpty() && b.failure.isEmpty(),
                 qPrintable(a.failure + u'/' + b.failure));
        // 30,000 + 30,000 exceeds 50,000, so exactly one is refused with the deposit message.
        QVERIFY2(a.refusal.isEmpty() != b.refusal.isEmpty(),
                 qPrintable(QStringLiteral("round %1: '%2' / '%3'")
                                .arg(round)
                                .arg(a.refusal, b.refusal)));
        QVERIFY(QString(a.refusal + b.refusal).contains(QStringLiteral("예약금 사용액이 입금액을 초과")));
        // Only the winner's 30,000 of code 440 is posted.
        QCOMPARE(one("SELECT SUM(PAY_AMT) FROM HA050MS WHERE PAY_CODE = '440'"),
                 QStringLiteral("30000"));
        QCOMPARE(booksFault(), QString());
    }
}

// Runs the tests without creating a GUI application object.
QTEST_GUILESS_MAIN(TestPostingProcedures)
#include "tst_postingprocedures.moc"
