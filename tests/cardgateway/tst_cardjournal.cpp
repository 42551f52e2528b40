// The card journal (no approval forgotten), its report at start-up and the signature insert.

#include "cardgateway/CardGateway.h"
#include "cardgateway/CardJournal.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/Globals.h"
#include "shell/MessageBoxes.h"
#include "core/Procedures.h"
#include "server/Server.h"
#include "support/TestDb.h"

#include <QtTest>

namespace {

// Builds a journal request for business day 20260303, locker 101, sequence 2, terminal "ABC". The
// VAT is the amount divided by 11 in integer arithmetic, so the fraction is dropped: 12000 gives
// 1090, because 12000 / 11 is 1090.9.
CardJournal::Entry request(int kind, bool approve, qint64 amount, const QString &number)
{
    CardJournal::Entry e;
    e.kind = kind;
    e.approve = approve;
    e.businessDate = QStringLiteral("20260303");
    e.lockerNo = 101;
    e.lockerSeq = 2;
    e.amount = amount;
    e.vat = amount / 11;
    e.maskedNo = number;
    e.terminalId = QStringLiteral("ABC");
    return e;
}

// A file that cannot be opened reads as an empty array. That is why numbersAreMasked checks the
// bytes are non-empty before testing what they lack.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates only the columns these tests touch. SIGN_IMAGE takes the dialect's blob type, so the
// same script serves both backends. IF NOT EXISTS lets a test call it on a database that already
// has the tables.
void createCardTables(db::Database &db)
{
    const QString blob = db.dialect().blobType();
    db.execScript(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS IA030DT (SALE_DATE VARCHAR(8), UPJANG_CODE VARCHAR(4), "
        "POS_NO VARCHAR(2), BILL_NO VARCHAR(20), SALE_YN VARCHAR(1), PAY_SEQ VARCHAR(10), "
        "SALE_AMT VARCHAR(20), CARD_NO VARCHAR(40), AGREE_NO VARCHAR(20), SIGN_IMAGE %1, "
        "U_EMP_NO VARCHAR(20), U_DATE VARCHAR(20), U_IP VARCHAR(40));\n"
        "CREATE TABLE IF NOT EXISTS IA030MS (SALE_DATE VARCHAR(8), BILL_NO VARCHAR(20), "
        "AGREE_NO VARCHAR(20), SALE_AMT BIGINT);\n"
        "CREATE TABLE IF NOT EXISTS IA035MS (SALE_DATE VARCHAR(8), BILL_NO VARCHAR(20), "
        "AGREE_NO VARCHAR(20), AGREE_DATE VARCHAR(8))").arg(blob));
}

} // namespace

// QtTest runs each private slot as a test, calling init before it and cleanup after it, so every
// test starts with an empty folder and the same fixed time.
class TestCardJournal : public QObject
{
    Q_OBJECT

private:
    // Recreated in init for each test. Replacing the pointer destroys the previous QTemporaryDir,
    // which deletes that folder and whatever journal it held.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;

private Q_SLOTS:
    void initTestCase()
    {
        // Runs once for the whole suite. From then on, tests read what was shown through
        // MessageSeam::shown() and supply question answers with queueAnswer().
        MessageSeam::script();
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_folder = m_dir->path() + QLatin1Char('/');
        // Drops messages and answers left over from the previous test, so shown() indexes start at
        // zero.
        MessageSeam::clear();
        // Pins the clock so any time written during the test repeats from run to run. cleanup puts
        // the real clock back.
        Clock::setFixed(QDateTime(QDate(2026, 3, 3), QTime(14, 5, 9)));
    }

    void cleanup()
    {
        Clock::reset();
    }

    // Each row sets up one journal state for a 12,000 transaction numbered "222" and says whether
    // unfinished() still lists it. Outcome "unknown" stays open even when a row with its number is
    // recorded, while "refused" closes with no mark at all.
    void whatNeedsTheCashier_data()
    {
        QTest::addColumn<QString>("outcome");   // "" = no end written
        QTest::addColumn<QString>("mark");      // "", "recorded", "recordedId", "resolved"
        QTest::addColumn<QString>("entryBill"); // bill the request carried ("" = none)
        QTest::addColumn<QString>("rowBill");   // bill of the row recorded
        QTest::addColumn<bool>("open");
        const QString bill = QStringLiteral("1012D");
        QTest::newRow("no answer") << ""
                                   << "" << bill << bill << true;
        QTest::newRow("no answer, resolved") << ""
                                             << "resolved" << bill << bill << false;
        QTest::newRow("time-out") << "unknown"
                                  << "" << bill << bill << true;
        QTest::newRow("time-out, same number recorded") << "unknown"
                                                        << "recorded" << bill << bill << true;
        QTest::newRow("approved, not recorded") << "approved"
                                                << "" << bill << bill << true;
        QTest::newRow("approved and recorded") << "approved"
                                               << "recorded" << bill << bill << false;
        QTest::newRow("same number recorded for another bill")
            << "approved"
            << "recorded" << bill << "1013D" << true;
        // With no bill on the request, row bill "1012P" counts as locker 101-2. The next row's
        // "10122D" does not count, even though it also begins with "1012".
        QTest::newRow("no bill, recorded under its locker") << "approved"
                                                            << "recorded"
                                                            << ""
                                                            << "1012P" << false;
        QTest::newRow("no bill, another locker's bill") << "approved"
                                                        << "recorded"
                                                        << ""
                                                        << "10122D" << true;
        QTest::newRow("approved, recorded by id") << "approved"
                                                  << "recordedId" << bill << bill << false;
        QTest::newRow("approved, resolved by hand") << "approved"
                                                    << "resolved" << bill << bill << false;
        QTest::newRow("refused") << "refused"
                                 << "" << bill << bill << false;
    }
    // Besides the transaction under test, writes a second one, approved as "111", which must never
    // show up in the pending list.
    void whatNeedsTheCashier()
    {
        QFETCH(QString, outcome);
        QFETCH(QString, mark);
        QFETCH(QString, entryBill);
        QFETCH(QString, rowBill);
        QFETCH(bool, open);
        CardJournal journal(m_folder);
        // The request has an empty card number, so nothing here depends on masking.
        CardJournal::Entry e = request(0, true, 12000, QString());
        e.billNo = entryBill;
        const QString id = journal.begin(e);
        QVERIFY(!id.isEmpty());
        // An earlier, finished and recorded transaction never shows.
        const QString other = journal.begin(request(0, true, 5000, QString()));
        QVERIFY(journal.finish(other, QStringLiteral("approved"), {}, {}, QStringLiteral("111"),
                               QStringLiteral("20260303"), {}, {}));
        // Recorded under bill "1012D", the same bill most rows use. A mark on that bill therefore
        // closes only the entry whose number also matches: "111" here, not "222".
        QVERIFY(journal.markRecordedBill(QStringLiteral("1012D"), QStringLiteral("111")));

        // An empty outcome skips finish, so the entry has only its begin record, as when no answer
        // ever arrived.
        if (!outcome.isEmpty())
            QVERIFY(journal.finish(id, outcome, QString(), QString(), QStringLiteral("222"),
                                   QStringLiteral("20260303"), QStringLiteral("140510"),
                                   QStringLiteral("9410123456781234")));
        if (mark == QLatin1String("recorded"))
            QVERIFY(journal.markRecordedBill(rowBill, QStringLiteral("222")));
        else if (mark == QLatin1String("recordedId"))
            QVERIFY(journal.markRecordedId(id));
        else if (mark == QLatin1String("resolved"))
            QVERIFY(journal.markResolved(id, QStringLiteral("checked")));

        // Reads through a fresh CardJournal on the same folder. What counts is what reached the
        // file on disk, not the state of the journal object above.
        const QList<CardJournal::Entry> pending = CardJournal(m_folder).unfinished();
        QCOMPARE(pending.size(), open ? 1 : 0);
        if (open) {
            QCOMPARE(pending[0].id, id);
            QCOMPARE(pending[0].amount, qint64(12000));
            QCOMPARE(pending[0].lockerNo, 101);
            QCOMPARE(pending[0].billNo, entryBill);
        }
        // Marks and resolutions never remove entries: both transactions are still in entries()
        // whatever the row did.
        QCOMPARE(CardJournal(m_folder).entries().size(), 2);
        if (mark == QLatin1String("resolved"))
            QCOMPARE(CardJournal(m_folder).entry(id).resolution, QStringLiteral("checked"));
    }

    // Marks by number and date (callers without the bill, journals from before bills were
    // kept): the date must agree when it is given.
    void recordedByNumberAndDate_data()
    {
        // An empty date means no date was given. In that case only the number has to match.
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("open");
        QTest::newRow("same date") << "20260303" << false;
        QTest::newRow("other date") << "20260304" << true;
        QTest::newRow("no date") << "" << false;
    }
    void recordedByNumberAndDate()
    {
        QFETCH(QString, date);
        QFETCH(bool, open);
        CardJournal journal(m_folder);
        const QString id = journal.begin(request(0, true, 12000, QString()));
        QVERIFY(journal.finish(id, QStringLiteral("approved"), {}, {}, QStringLiteral("333"),
                               QStringLiteral("20260303"), {}, {}));
        // The entry was finished with date 20260303, so "20260304" leaves it open, while
        // "20260303" or no date closes it.
        QVERIFY(journal.markRecorded(QStringLiteral("333"), date));
        QCOMPARE(journal.unfinished().size(), open ? 1 : 0);
    }

    // The outcome's details (acquirer, issuer, merchant) come back as written.
    void outcomeDetailsRoundTrip()
    {
        // Uses the finish overload that takes a whole Entry carrying the outcome fields, rather
        // than separate arguments.
        CardJournal journal(m_folder);
        const QString id = journal.begin(request(0, true, 12000, QString()));
        CardJournal::Entry r;
        r.outcome = QStringLiteral("approved");
        r.agreeNo = QStringLiteral("30001234");
        r.agreeDate = QStringLiteral("20260304");
        r.replyCardNo = QStringLiteral("9410123456781234");
        r.companyCode = QStringLiteral("04");
        r.companyName = QStringLiteral("신한카드");
        r.issueCode = QStringLiteral("01");
        r.issueName = QStringLiteral("KB국민카드");
        r.joinNo = QStringLiteral("00912345678");
        QVERIFY(journal.finish(id, r));
        const CardJournal::Entry e = journal.entry(id);
        QCOMPARE(e.companyName, r.companyName);
        QCOMPARE(e.issueName, r.issueName);
        QCOMPARE(e.companyCode, r.companyCode);
        QCOMPARE(e.issueCode, r.issueCode);
        QCOMPARE(e.joinNo, r.joinNo);
        // The reply number is stored masked, keeping the first six and last four of its sixteen
        // digits: 941012, then six stars, then 1234.
        QCOMPARE(e.replyCardNo, QStringLiteral("941012******1234"));
        // Checks the raw file, so the full number must not appear in any record, not just in the
        // parsed entry.
        QVERIFY(!readAll(journal.path()).contains("9410123456781234"));
    }

    // A begin record followed by a half-written end record must still read back as an entry with
    // no answer.
    void entriesSurviveATornLastLine()
    {
        CardJournal journal(m_folder);
        const QString id = journal.begin(request(1, false, 11000, QStringLiteral("01012345678")));
        QVERIFY(!id.isEmpty());
        {
            // The program died while writing the outcome.
            QFile f(journal.path());
            QVERIFY(f.open(QIODevice::Append));
            // Appends a fragment with no closing brace and no newline. The QFile closes at the end
            // of this block, so the bytes are flushed before unfinished() reads the file.
            f.write("{\"t\":\"end\",\"id\":\"" + id.toLatin1() + "\",\"outc");
        }
        const QList<CardJournal::Entry> pending = journal.unfinished();
        QCOMPARE(pending.size(), 1);
        QVERIFY(pending[0].outcome.isEmpty());
        // The begin record's number keeps only its last four digits: eleven digits become seven
        // stars followed by 5678.
        QCOMPARE(pending[0].maskedNo, QStringLiteral("*******5678"));
        // approve is still false here, so the begin record's fields survived the torn line after
        // it.
        QVERIFY(!pending[0].approve);
    }

    void numbersAreMasked()
    {
        CardJournal journal(m_folder);
        // The thirteen-digit number is given both at begin and as the reply number at finish.
        // Neither may appear unmasked in the file.
        const QString id = journal.begin(request(1, true, 11000, QStringLiteral("8001011234567")));
        QVERIFY(journal.finish(id, QStringLiteral("approved"), {}, {}, QStringLiteral("333"),
                               QStringLiteral("20260303"), {}, QStringLiteral("8001011234567")));
        const QByteArray bytes = readAll(journal.path());
        QVERIFY(!bytes.isEmpty());
        QVERIFY(!bytes.contains("8001011234567"));
        // Nine stars followed by 4567: the thirteen digits with only the last four kept.
        QVERIFY(bytes.contains("*********4567"));
    }

    // A plain file named "CardJournal" sits where the journal's folder would go, so the journal
    // has nowhere to write.
    void unwritableJournalRefusesToBegin()
    {
        // A file where the journal folder should be.
        QFile blocker(m_folder + QStringLiteral("CardJournal"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        CardJournal journal(m_folder);
        // begin reports failure with an empty id rather than an error. Callers must test the id
        // before going ahead.
        QVERIFY(journal.begin(request(0, true, 1000, QString())).isEmpty());
    }

    void reportAtStartUp()
    {
        CardJournal journal(m_folder);
        // Produces the approved, unrecorded 12,000 entry. Its card number is passed already
        // masked.
        const QString a = journal.begin(request(0, true, 12000, QString()));
        QVERIFY(journal.finish(a, QStringLiteral("approved"), {}, QStringLiteral("정상승인"),
                               QStringLiteral("30001234"), QStringLiteral("20260303"),
                               QStringLiteral("140510"), QStringLiteral("943012******1234")));
        // A cancellation request with no answer. Its id is not needed, because it only has to be
        // listed.
        journal.begin(request(0, false, 7000, QString()));

        // The cashier says "not yet": reported again next time.
        MessageSeam::queueAnswer(false);
        // The return value is the number of entries reported: here the approved one and the open
        // cancellation.
        QCOMPARE(ReportUnfinishedCardTransactions(m_folder, nullptr), 2);
        const QList<MessageSeam::Shown> shown = MessageSeam::shown();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].kind, QStringLiteral("info"));
        // The approval number is shown followed by its date in parentheses.
        QVERIFY(shown[0].message.contains(QStringLiteral("승인번호 30001234(20260303)")));
        QVERIFY(shown[0].message.contains(QStringLiteral("12,000원")));
        // The locker is shown as number-sequence, built from lockerNo 101 and lockerSeq 2.
        QVERIFY(shown[0].message.contains(QStringLiteral("락카 101-2")));
        QVERIFY(shown[0].message.contains(QStringLiteral("943012******1234")));
        QVERIFY(shown[0].message.contains(QStringLiteral("신용카드 취소 7,000원")));
        // The listing comes first as an info box; the question follows as a separate box.
        QCOMPARE(shown[1].kind, QStringLiteral("question"));

        MessageSeam::clear();
        MessageSeam::queueAnswer(true);
        // With the answer "yes", this run still reports 2, but afterwards the entries count as
        // settled. The run that follows therefore reports 0 and shows nothing.
        QCOMPARE(ReportUnfinishedCardTransactions(m_folder, nullptr), 2);
        MessageSeam::clear();
        QCOMPARE(ReportUnfinishedCardTransactions(m_folder, nullptr), 0);
        QVERIFY(MessageSeam::shown().isEmpty());
    }

    // One approval of each kind already has its row in the database, so the report must leave
    // those two out and list only the others.
    void reportSkipsWhatTheDatabaseHolds()
    {
        db::Database db(QStringLiteral("journal"));
        QString error;
        QVERIFY2(TestDb::open(db, &error), qPrintable(error));
        createCardTables(db);
        // "30001234" is placed in IA030MS and "40000001" in IA035MS. In the loop below these are
        // the kind 0 and kind 1 numbers that must not be reported.
        db.exec(QStringLiteral("INSERT INTO IA030MS (SALE_DATE, BILL_NO, AGREE_NO, SALE_AMT) "
                               "VALUES (:D, :B, :N, :A)"),
                {{QStringLiteral("D"), QStringLiteral("20260303")},
                 {QStringLiteral("B"), QStringLiteral("1012D")},
                 {QStringLiteral("N"), QStringLiteral("30001234")},
                 {QStringLiteral("A"), QStringLiteral("12000")}});
        db.exec(QStringLiteral("INSERT INTO IA035MS (SALE_DATE, BILL_NO, AGREE_NO, AGREE_DATE) "
                               "VALUES (:D, :B, :N, :AD)"),
                {{QStringLiteral("D"), QStringLiteral("20260303")},
                 {QStringLiteral("B"), QStringLiteral("1012")},
                 {QStringLiteral("N"), QStringLiteral("40000001")},
                 {QStringLiteral("AD"), QStringLiteral("20260303")}});

        CardJournal journal(m_folder);
        struct Done { int kind; QString no; };
        const QList<Done> done{{0, QStringLiteral("30001234")}, {0, QStringLiteral("30009999")},
                               {1, QStringLiteral("40000001")}, {1, QStringLiteral("40000002")}};
        for (const Done &d : done) {
            const QString id = journal.begin(request(d.kind, true, 12000, QString()));
            QVERIFY(journal.finish(id, QStringLiteral("approved"), {}, {}, d.no,
                                   QStringLiteral("20260303"), {}, {}));
        }
        MessageSeam::queueAnswer(false);
        // Only "30009999" and "40000002" are counted. Passing a database lets the report look up
        // rows that a null database never could.
        QCOMPARE(ReportUnfinishedCardTransactions(m_folder, &db), 2);
        const QString text = MessageSeam::shown().at(0).message;
        QVERIFY(text.contains(QStringLiteral("30009999")));
        QVERIFY(text.contains(QStringLiteral("40000002")));
        QVERIFY(!text.contains(QStringLiteral("30001234")));
        QVERIFY(!text.contains(QStringLiteral("40000001")));
        // Found rows are marked in the journal itself.
        QCOMPARE(CardJournal(m_folder).unfinished().size(), 2);
    }

    void saveSignImage()
    {
        db::Database db(QStringLiteral("sign"));
        QString error;
        QVERIFY2(TestDb::open(db, &error), qPrintable(error));
        createCardTables(db);
        EmpNo = QStringLiteral("E001");
        LocalIp = QStringLiteral("10.0.0.7");

        // Every byte value, as a bitmap holds them.
        QByteArray image("BM");
        // Cycles through every byte value 0 to 255, giving 3,002 bytes after "BM". Zero bytes and
        // high bytes would not survive being handled as text, so the comparison below checks a
        // true binary round trip.
        for (int i = 0; i < 3000; ++i)
            image.append(char(i % 256));
        const QString file = m_folder + QStringLiteral("sign.bmp");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(image);
        }
        // Arguments in order are sale date, branch code, POS, image file, approval number, card
        // number, amount, pay sequence, sale flag and bill.
        QVERIFY(SaveSignImage(db, QStringLiteral("20260303"), QStringLiteral("2001"),
                              QStringLiteral("01"), file, QStringLiteral("30001234"),
                              QStringLiteral("943012******1234"), 55000, QStringLiteral("3"),
                              QStringLiteral("Y"), QStringLiteral("1012D")));
        db::Query q(db);
        q.setSql(QStringLiteral("SELECT * FROM IA030DT WHERE AGREE_NO = :AGREE_NO"));
        q.bind(QStringLiteral("AGREE_NO"), QStringLiteral("30001234"));
        q.open();
        QVERIFY(q.next());
        QCOMPARE(q.bytes(QStringLiteral("SIGN_IMAGE")), image);
        QCOMPARE(q.value(QStringLiteral("SALE_DATE")), QStringLiteral("20260303"));
        QCOMPARE(q.value(QStringLiteral("UPJANG_CODE")), QStringLiteral("2001"));
        QCOMPARE(q.value(QStringLiteral("POS_NO")), QStringLiteral("01"));
        QCOMPARE(q.value(QStringLiteral("BILL_NO")), QStringLiteral("1012D"));
        QCOMPARE(q.value(QStringLiteral("SALE_YN")), QStringLiteral("Y"));
        QCOMPARE(q.value(QStringLiteral("PAY_SEQ")), QStringLiteral("3"));
        // The amount 55000 is passed as a number but read back as text, because SALE_AMT is a
        // VARCHAR column.
        QCOMPARE(q.value(QStringLiteral("SALE_AMT")), QStringLiteral("55000"));
        QCOMPARE(q.value(QStringLiteral("CARD_NO")), QStringLiteral("943012******1234"));
        QCOMPARE(q.value(QStringLiteral("U_EMP_NO")), QStringLiteral("E001"));
        QCOMPARE(q.value(QStringLiteral("U_IP")), QStringLiteral("10.0.0.7"));
        // Only the length of the stamp is checked: fourteen characters.
        QCOMPARE(q.value(QStringLiteral("U_DATE")).size(), 14);
        QVERIFY(!q.next());
        q.close();

        // Failures answer false.
        QVERIFY(!SaveSignImage(db, QStringLiteral("20260303"), QStringLiteral("2001"),
                               QStringLiteral("01"), m_folder + QStringLiteral("missing.bmp"),
                               QStringLiteral("1"), {}, 1, QStringLiteral("1"),
                               QStringLiteral("Y"), QStringLiteral("1D")));
        // Drops the table so that the insert itself fails. SaveSignImage must then answer false
        // rather than throw.
        db.exec(QStringLiteral("DROP TABLE IA030DT"));
        QVERIFY(!SaveSignImage(db, QStringLiteral("20260303"), QStringLiteral("2001"),
                               QStringLiteral("01"), file, QStringLiteral("1"), {}, 1,
                               QStringLiteral("1"), QStringLiteral("Y"), QStringLiteral("1D")));
    }

    // The card row of an approval is committed at once, and only then is the journal entry
    // marked recorded: a failed write leaves the approval listed for the cashier.
    void recordCardRowThenJournal()
    {
        // Opens a database with the full schema, not just the three tables createCardTables makes,
        // since RecordCardRow writes a complete card row.
        server::registerServer();
        db::Database db(QStringLiteral("cardrow"));
        QString error;
        QVERIFY2(TestDb::openWithSchema(db, &error), qPrintable(error));
        // U_EMP_NO and U_IP of the written row come from this call context, as the check after the
        // first write shows.
        db.setCallContext({QStringLiteral("1001"), QStringLiteral("10.0.0.7"), {}});
        CardJournal journal(m_folder);
        // Leaves an approved journal entry with the given number, still waiting for its row.
        auto approve = [&](const QString &agreeNo) {
            const QString id = journal.begin(request(0, true, 55000, QStringLiteral("9430******")));
            journal.finish(id, QStringLiteral("approved"), QStringLiteral("0000"), {}, agreeNo,
                           QStringLiteral("20260303"), QStringLiteral("140509"), {});
        };
        // Input names carry an "A" prefix. ASALE_AMT is passed as text, so a value like "55,000"
        // reaches the database unconverted.
        auto inputs = [](const QString &agreeNo, const QString &amount) {
            return QHash<QString, QString>{
                {QStringLiteral("ASALE_DATE"), QStringLiteral("20260303")},
                {QStringLiteral("AUPJANG_CODE"), QStringLiteral("2001")},
                {QStringLiteral("APOS_NO"), QStringLiteral("01")},
                {QStringLiteral("ABILL_NO"), QStringLiteral("1012D")},
                {QStringLiteral("ASALE_YN"), QStringLiteral("Y")},
                {QStringLiteral("AAGREE_YN"), QStringLiteral("Y")},
                {QStringLiteral("ASALE_AMT"), amount},
                {QStringLiteral("ACARD_NO"), QStringLiteral("943012******1234")},
                {QStringLiteral("AAGREE_NO"), agreeNo},
                {QStringLiteral("AAGREE_DATE"), QStringLiteral("20260303")},
                {QStringLiteral("AEDITSTATUS"), QStringLiteral("1")}};
        };
        // Lists the approval numbers the journal still holds open.
        auto open = [&] {
            QStringList nos;
            for (const CardJournal::Entry &e : journal.unfinished())
                nos << e.agreeNo;
            return nos;
        };
        auto rows = [&] {
            return db.scalar(QStringLiteral("SELECT COUNT(*) FROM IA030MS"));
        };

        approve(QStringLiteral("30000001"));
        // The first row written answers "1". In the PostgreSQL branch below, the next row written
        // answers "2".
        QCOMPARE(RecordCardRow(db, m_folder, inputs(QStringLiteral("30000001"),
                                                     QStringLiteral("55000"))),
                 QStringLiteral("1"));
        // The journal entry closes only because the row above was written first.
        QVERIFY(open().isEmpty());
        QCOMPARE(db.scalar(QStringLiteral("SELECT U_EMP_NO || '@' || U_IP FROM IA030MS")),
                 QStringLiteral("1001@10.0.0.7"));

        // A row that cannot be written: the approval stays listed.
        approve(QStringLiteral("30000002"));
        // The comma in "55,000" makes the insert throw db::DbError. The journal entry for
        // "30000002" must then stay open, and the table must keep its single row.
        QVERIFY_THROWS_EXCEPTION(db::DbError,
                                 RecordCardRow(db, m_folder, inputs(QStringLiteral("30000002"),
                                                                    QStringLiteral("55,000"))));
        QCOMPARE(open(), QStringList{QStringLiteral("30000002")});
        QCOMPARE(rows(), QStringLiteral("1"));

        approve(QStringLiteral("30000003"));
        // Opens a transaction on the same Database, standing for a payment save still in progress.
        db::Transaction save(db);
        if (TestDb::isPostgres()) {
            // Written beside the open save, and kept when the save is rolled back.
            QCOMPARE(RecordCardRow(db, m_folder, inputs(QStringLiteral("30000003"),
                                                         QStringLiteral("20000"))),
                     QStringLiteral("2"));
            // The rollback leaves the row in place and "30000003" closed, so RecordCardRow
            // committed apart from this transaction.
            save.rollback();
            QCOMPARE(rows(), QStringLiteral("2"));
            QCOMPARE(open(), QStringList{QStringLiteral("30000002")});
        } else {
            // SQLite has one writer: refused at once while this process holds its save.
            QVERIFY_THROWS_EXCEPTION(db::DbError,
                                     RecordCardRow(db, m_folder,
                                                   inputs(QStringLiteral("30000003"),
                                                          QStringLiteral("20000"))));
            // The write was refused, so after the rollback there is still one row and both
            // approvals stay listed.
            save.rollback();
            QCOMPARE(rows(), QStringLiteral("1"));
            QCOMPARE(open(), (QStringList{QStringLiteral("30000002"), QStringLiteral("30000003")}));
        }
    }

    // The signature of an approval is kept when the payment save that follows is rolled back.
    void signatureOutlivesTheSave()
    {
        if (!TestDb::isPostgres())
            QSKIP("on SQLite the signature is written before the save starts");
        db::Database db(QStringLiteral("sign2"));
        QString error;
        QVERIFY2(TestDb::open(db, &error), qPrintable(error));
        createCardTables(db);
        const QString file = m_folder + QStringLiteral("sign.bmp");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("BM1234");
        }
        // The signature is written while the save is open. After the rollback the row is still
        // there, so SaveSignImage's write does not belong to that save.
        db::Transaction save(db);
        QVERIFY(SaveSignImage(db, QStringLiteral("20260303"), QStringLiteral("2001"),
                              QStringLiteral("01"), file, QStringLiteral("30001234"), {}, 1000,
                              QStringLiteral("1"), QStringLiteral("Y"), QStringLiteral("1012D")));
        save.rollback();
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM IA030DT")), QStringLiteral("1"));
    }
};

// Creates the application object and runs every private slot. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestCardJournal)
#include "tst_cardjournal.moc"
