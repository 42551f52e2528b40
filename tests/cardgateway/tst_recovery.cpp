// Unfinished card transactions: the program killed between an approval and its card row, the
// next start offering that approval, and the cashier recording it (exactly one row) or
// cancelling it at the terminal (no row); the recovery dialog and its buttons.

#include "cardgateway/CardGateway.h"
#include "cardgateway/CardJournal.h"
#include "cardgateway/TfrmCardRecovery.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/Globals.h"
#include "server/Server.h"
#include "shell/MessageBoxes.h"
#include "StandInFixture.h"
#include "support/TestDb.h"

#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <csignal>

#ifndef APPROVE_THEN_WAIT_PATH
#error "APPROVE_THEN_WAIT_PATH must name the helper process"
#endif

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

CardJournal::Entry request(bool approve, qint64 amount, const QString &bill)
{
    CardJournal::Entry e;
    e.kind = cat::CreditCard;
    e.approve = approve;
    e.businessDate = QStringLiteral("20260303");
    e.lockerNo = 101;
    e.lockerSeq = 2;
    e.amount = amount;
    e.billNo = bill;
    e.terminalId = QStringLiteral("ABC");
    return e;
}

} // namespace

class TestRecovery : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_terminalDir;
    QString m_ini;
    QString m_state;
    std::unique_ptr<standin::Terminal> m_terminal;
    std::unique_ptr<QTemporaryDir> m_program;
    QString m_folder;
    std::unique_ptr<db::Database> m_db;
    int m_dbCount = 0;

    // Writes the terminal's ini with the fixed approval time and state-file path, then any extra
    // pairs after them. init calls it with no extras, so a Fault set by one test does not carry
    // into the next.
    void settings(const QList<QPair<QString, QVariant>> &extra = {})
    {
        // Approvals come after midnight: the network's date is a day past the business date.
        QList<QPair<QString, QVariant>> values{
            {QStringLiteral("ApprovalDateTime"), QStringLiteral("20260304001510")},
            {QStringLiteral("StateFile"), m_state},
        };
        standin::writeSettings(m_ini, values + extra);
    }

    // Returns the row count as text, because that is what scalar gives back. The where clause is
    // pasted into the SQL as written.
    QString rows(const QString &where = QStringLiteral("1 = 1"))
    {
        return m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM IA030MS WHERE ") + where);
    }

    // The helper approves and is killed where the row would be written.
    bool approveAndKill(qint64 amount, QString *agreeNo, QString *agreeDate)
    {
        // Runs the helper with the program folder, the amount, locker 101, sequence 2 and bill
        // 1012D. It then reads standard output until a newline arrives or 20 seconds pass with no
        // data.
        QProcess helper;
        helper.start(QStringLiteral(APPROVE_THEN_WAIT_PATH),
                     {m_folder, QString::number(amount), QStringLiteral("101"), QStringLiteral("2"),
                      QStringLiteral("1012D")});
        if (!helper.waitForStarted(10000))
            return false;
        QByteArray out;
        while (!out.contains('\n') && helper.waitForReadyRead(20000))
            out += helper.readAllStandardOutput();
        const QList<QByteArray> words = out.trimmed().split(' ');
        // Taken before the kill, since afterwards the process is never running. Still running here
        // means the helper printed its approval and was still waiting, with no row written yet.
        const bool waiting = helper.state() == QProcess::Running;
        ::kill(pid_t(helper.processId()), SIGKILL);
        // SIGKILL gives the helper no chance to clean up. Only a CrashExit, together with the
        // three-word "APPROVED <number> <date>" line, counts as success.
        helper.waitForFinished(10000);
        if (words.size() != 3 || words[0] != "APPROVED" || !waiting
            || helper.exitStatus() != QProcess::CrashExit)
            return false;
        *agreeNo = QString::fromLatin1(words[1]);
        *agreeDate = QString::fromLatin1(words[2]);
        return true;
    }

    // Looks the button up by object name and returns null if there is none. Callers use the result
    // without checking it.
    QPushButton *button(QWidget *dialog, const char *name)
    {
        return dialog->findChild<QPushButton *>(QString::fromLatin1(name));
    }

private Q_SLOTS:
    // One terminal serves the whole run. settings() runs first, so the ini already exists when the
    // terminal is given its path.
    void initTestCase()
    {
        QVERIFY(m_terminalDir.isValid());
        m_ini = m_terminalDir.filePath(QStringLiteral("KSCAT.ini"));
        m_state = m_terminalDir.filePath(QStringLiteral("state"));
        settings();
        m_terminal = std::make_unique<standin::Terminal>(m_ini);
        QVERIFY2(m_terminal->start(), "the terminal stand-in did not start");
        server::registerServer();
        MessageSeam::script();
    }

    void cleanupTestCase()
    {
        m_terminal.reset();
        MessageSeam::stop();
    }

    // Each test gets a new program folder holding a copy of the client module under
    // CardGateway::clientModule(), so the card journal starts empty.
    void init()
    {
        m_program = std::make_unique<QTemporaryDir>();
        m_folder = m_program->path() + QLatin1Char('/');
        QVERIFY(standin::copyFile(standin::modulePath(), m_folder + CardGateway::clientModule()));
        // The working folder and AppFolder both point at the new folder, so every lookup relative
        // to the program resolves there.
        QVERIFY(QDir::setCurrent(m_folder));
        AppFolder = m_folder;
        CardTerminalId = QStringLiteral("ABC");
        EmpNo = QStringLiteral("1001");
        LocalIp = QStringLiteral("10.0.0.7");
        // Removing the state file means the cancellation checks see only what this test sent to
        // the terminal.
        QFile::remove(m_state);
        settings();
        MessageSeam::clear();
        // The counter gives each test its own database name, so no two tests share a connection
        // name.
        m_db = std::make_unique<db::Database>(QStringLiteral("recovery%1").arg(++m_dbCount));
        QString error;
        QVERIFY2(TestDb::openWithSchema(*m_db, &error), qPrintable(error));
        // The call context uses the EmpNo and LocalIp values assigned just above.
        m_db->setCallContext({EmpNo, LocalIp, {}});
    }

    // Runs after every test. The final check fails the test if the terminal stopped running during
    // it.
    void cleanup()
    {
        m_db.reset();
        Clock::reset();
        qunsetenv("GOLF_KSNETCOMM_TIMEOUT_MS");
        // Moves the working folder out of the program folder before the next init replaces that
        // folder.
        QDir::setCurrent(QDir::tempPath());
        QVERIFY(m_terminal->running());
    }

    // Covers both resolutions (record or cancel), each done through a direct call and through the
    // dialog.
    void killedBetweenApprovalAndRow_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("inDialog");
        QTest::newRow("recorded") << false << false;
        QTest::newRow("cancelled at the terminal") << true << false;
        QTest::newRow("recorded in the dialog") << false << true;
        QTest::newRow("cancelled in the dialog") << true << true;
    }
    void killedBetweenApprovalAndRow()
    {
        QFETCH(bool, cancel);
        QFETCH(bool, inDialog);
        QString agreeNo;
        QString agreeDate;
        // The 12000 passed here is checked again later as SALE_AMT on the recorded row.
        QVERIFY(approveAndKill(12000, &agreeNo, &agreeDate));
        // The settings approve at 20260304 00:15:10, so the approval date is 20260304, one day
        // after the business date 20260303 the request carried.
        QCOMPARE(agreeDate, QStringLiteral("20260304"));
        QCOMPARE(rows(), QStringLiteral("0"));

        // The next start offers it.
        MessageSeam::queueAnswer(false);
        // The offer is declined, so the entry stays open. The return value is the count of
        // unfinished transactions found, here 1, and the message names the approval number.
        QCOMPARE(RecoverUnfinishedCardTransactions(m_folder, m_db.get()), 1);
        QVERIFY(MessageSeam::shown().value(0).message.contains(agreeNo));
        MessageSeam::clear();

        const QList<CardJournal::Entry> open = UnfinishedCardTransactions(m_folder, m_db.get());
        QCOMPARE(open.size(), 1);
        const CardJournal::Entry e = open.first();
        QCOMPARE(e.outcome, QStringLiteral("approved"));
        QCOMPARE(e.agreeNo, agreeNo);
        QCOMPARE(e.agreeDate, agreeDate);
        QCOMPARE(e.billNo, QStringLiteral("1012D"));
        QCOMPARE(e.companyName, QStringLiteral("신한카드"));
        // The bill filter matches exactly: 1013D finds nothing, while 1012D, the bill given to the
        // helper, finds the entry.
        QVERIFY(
            UnfinishedCardTransactions(m_folder, m_db.get(), QStringLiteral("1013D")).isEmpty());
        QCOMPARE(UnfinishedCardTransactions(m_folder, m_db.get(), QStringLiteral("1012D")).size(),
                 1);

        if (inDialog) {
            TfrmCardRecovery dialog(m_folder, m_db.get());
            dialog.show();
            auto *grid = dialog.findChild<QTableWidget *>(QStringLiteral("grdEntries"));
            QVERIFY(grid);
            QCOMPARE(grid->rowCount(), 1);
            // Column 6 of the grid shows the approval number.
            QCOMPARE(grid->item(0, 6)->text(), agreeNo);
            // Only the cancel button asks for confirmation, so a "yes" is queued for that path
            // only. Recording is not given an answer.
            if (cancel)
                MessageSeam::queueAnswer(true);
            QTest::mouseClick(button(&dialog, cancel ? "bbtCancelApproval" : "bbtRecord"),
                              Qt::LeftButton);
            // After the only entry is resolved, the dialog closes as Accepted and its last message
            // is an info message.
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(MessageSeam::shown().constLast().kind, QStringLiteral("info"));
        } else if (cancel) {
            QVERIFY(CancelUnfinishedCard(m_folder, e.id));
        } else {
            QCOMPARE(RecordUnfinishedCard(*m_db, m_folder, e.id), QStringLiteral("1"));
        }

        // Matches only the row written for this approval under bill 1012D.
        const QString mine = QStringLiteral("BILL_NO = '1012D' AND AGREE_NO = '%1'").arg(agreeNo);
        const QByteArray record = readAll(m_state);
        if (cancel) {
            QCOMPARE(rows(), QStringLiteral("0"));
            // The terminal has the cancellation, under the approval's own date.
            QVERIFY(record.contains(QByteArray("C|IC|" + agreeNo.toLatin1() + "|260304")));
        } else {
            QCOMPARE(rows(), QStringLiteral("1"));
            QCOMPARE(rows(mine), QStringLiteral("1"));
            QCOMPARE(m_db->scalar(QStringLiteral("SELECT SALE_AMT FROM IA030MS")),
                     QStringLiteral("12000"));
            QCOMPARE(m_db->scalar(QStringLiteral("SELECT AGREE_DATE FROM IA030MS")), agreeDate);
            // A cancellation record would start the file or follow a newline, so neither may
            // appear.
            QVERIFY(!record.startsWith("C|") && !record.contains("\nC|")); // no cancellation
        }
        QVERIFY(UnfinishedCardTransactions(m_folder, m_db.get()).isEmpty());
        // Once the entry is resolved, the report count drops to 0 along with the list.
        QCOMPARE(ReportUnfinishedCardTransactions(m_folder, m_db.get()), 0);
        const CardJournal::Entry after = CardJournal(m_folder).entry(e.id);
        QCOMPARE(after.resolution,
                 cancel ? QStringLiteral("cancelled") : QStringLiteral("recorded"));

        // A second try finds nothing to do and changes nothing.
        MessageSeam::clear();
        // A repeat cancel returns false, and a repeat record throws db::DbError. Either way the
        // row count stays where the first resolution left it.
        if (cancel)
            QVERIFY(!CancelUnfinishedCard(m_folder, e.id));
        else
            QVERIFY_THROWS_EXCEPTION(db::DbError, RecordUnfinishedCard(*m_db, m_folder, e.id));
        QCOMPARE(rows(), cancel ? QStringLiteral("0") : QStringLiteral("1"));
    }

    // A reply cut short left the outcome unknown, but carried the approval number: the
    // approval can be cancelled from the list.
    void unknownOutcomeCancelledFromTheList()
    {
        // With this fault the terminal closes the connection partway through its reply.
        // CardApprove then returns false with result code eCUT, and the journal entry ends with an
        // unknown outcome.
        settings({{QStringLiteral("Fault"), QStringLiteral("close-mid-reply")}});
        TCardInfo c;
        c.SaleAmt = 22000;
        QVERIFY(!CardApprove(QStringLiteral("101"), QStringLiteral("2"), QStringLiteral("20260303"),
                             c, QStringLiteral("1012D")));
        QCOMPARE(c.ResultCode, QStringLiteral("eCUT"));
        // The fault is cleared before cancelling, so the cancellation itself gets a full reply.
        settings();
        const QList<CardJournal::Entry> open = UnfinishedCardTransactions(m_folder, m_db.get());
        QCOMPARE(open.size(), 1);
        QCOMPARE(open[0].outcome, QStringLiteral("unknown"));
        QVERIFY(!open[0].agreeNo.isEmpty());
        QVERIFY(CancelUnfinishedCard(m_folder, open[0].id));
        QVERIFY(readAll(m_state).contains(
            QByteArray("C|IC|" + open[0].agreeNo.toLatin1() + "|260304")));
        QVERIFY(UnfinishedCardTransactions(m_folder, m_db.get()).isEmpty());
    }

    // kind 0 is the credit-card kind set by request() and 1 is a cash receipt. Record needs a
    // database, an approval number and kind 0. Cancel needs an approving request, a number and
    // kind 0, but no database. "Checked" is always enabled.
    void dialogOffersWhatFits_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<bool>("approve");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("agreeNo");
        QTest::addColumn<bool>("withDb");
        QTest::addColumn<bool>("record");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("approval without row")
            << "approved" << true << 0 << "30000001" << true << true << true;
        QTest::newRow("cancellation without row")
            << "approved" << false << 0 << "30000002" << true << true << false;
        QTest::newRow("unknown, number arrived")
            << "unknown" << true << 0 << "30000003" << true << true << true;
        QTest::newRow("unknown, no number")
            << "unknown" << true << 0 << "" << true << false << false;
        QTest::newRow("no answer") << "" << true << 0 << "" << true << false << false;
        QTest::newRow("cash receipt")
            << "approved" << true << 1 << "40000001" << true << false << false;
        QTest::newRow("no database")
            << "approved" << true << 0 << "30000004" << false << false << true;
    }
    void dialogOffersWhatFits()
    {
        QFETCH(QString, outcome);
        QFETCH(bool, approve);
        QFETCH(int, kind);
        QFETCH(QString, agreeNo);
        QFETCH(bool, withDb);
        QFETCH(bool, record);
        QFETCH(bool, cancel);
        CardJournal journal(m_folder);
        CardJournal::Entry e = request(approve, 15000, QStringLiteral("1012D"));
        e.kind = kind;
        // With an empty outcome, finish is skipped and the entry stays begun with no answer.
        const QString id = journal.begin(e);
        if (!outcome.isEmpty())
            QVERIFY(
                journal.finish(id, outcome, {}, {}, agreeNo, QStringLiteral("20260303"), {}, {}));

        // A null database is passed in the "no database" row, which must still allow the cancel.
        TfrmCardRecovery dialog(m_folder, withDb ? m_db.get() : nullptr);
        QCOMPARE(dialog.objectName(), QStringLiteral("frmCardRecovery"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("마치지 못한 카드 거래"));
        QCOMPARE(button(&dialog, "bbtRecord")->text(), QStringLiteral("기록"));
        QCOMPARE(button(&dialog, "bbtCancelApproval")->text(), QStringLiteral("승인취소"));
        QCOMPARE(button(&dialog, "bbtChecked")->text(), QStringLiteral("확인완료"));
        QCOMPARE(button(&dialog, "bbtClose")->text(), QStringLiteral("닫기"));
        // Each row begins exactly one journal entry, so the dialog always lists one.
        QCOMPARE(dialog.entries().size(), 1);
        QCOMPARE(button(&dialog, "bbtRecord")->isEnabled(), record);
        QCOMPARE(button(&dialog, "bbtCancelApproval")->isEnabled(), cancel);
        QVERIFY(button(&dialog, "bbtChecked")->isEnabled());
    }

    void checkedByHand()
    {
        CardJournal journal(m_folder);
        // Both entries are begun but never finished, so neither has an approval number and only
        // "Checked" can resolve them.
        const QString first = journal.begin(request(true, 15000, QStringLiteral("1012D")));
        const QString second = journal.begin(request(true, 16000, QStringLiteral("1012D")));
        TfrmCardRecovery dialog(m_folder, m_db.get());
        dialog.show();
        QCOMPARE(dialog.entries().size(), 2);
        // Selects the second-listed entry. Afterwards only the first remains, so the selection
        // applies to the entry begun second.
        dialog.selectRow(1);
        // "No": nothing changes.
        MessageSeam::queueAnswer(false);
        QTest::mouseClick(button(&dialog, "bbtChecked"), Qt::LeftButton);
        QCOMPARE(dialog.entries().size(), 2);
        MessageSeam::queueAnswer(true);
        QTest::mouseClick(button(&dialog, "bbtChecked"), Qt::LeftButton);
        QCOMPARE(dialog.entries().size(), 1);
        QCOMPARE(dialog.entries().first().id, first);
        // Marking one of two entries leaves the dialog open with the rest.
        QVERIFY(dialog.isVisible());
        QCOMPARE(CardJournal(m_folder).entry(second).resolution, QStringLiteral("checked"));
        MessageSeam::queueAnswer(true);
        // Marking the last entry closes the dialog as Accepted and empties the journal's
        // unfinished list.
        QTest::mouseClick(button(&dialog, "bbtChecked"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(CardJournal(m_folder).unfinished().isEmpty());
    }

    // A row that cannot be written leaves the entry listed, with the reason shown.
    void recordRefusedKeepsTheEntry()
    {
        CardJournal journal(m_folder);
        // An empty bill gives the record nothing to file the row under, so it is refused.
        CardJournal::Entry e = request(true, 15000, QString()); // no bill known
        const QString id = journal.begin(e);
        QVERIFY(journal.finish(id, QStringLiteral("approved"), {}, {}, QStringLiteral("30000009"),
                               QStringLiteral("20260303"), {}, {}));
        TfrmCardRecovery dialog(m_folder, m_db.get());
        dialog.show();
        QTest::mouseClick(button(&dialog, "bbtRecord"), Qt::LeftButton);
        // Only the first 20 characters are compared, which leaves out the reason text that follows
        // the opening line.
        QCOMPARE(MessageSeam::lastMessage().left(20),
                 QStringLiteral("카드 거래를 자료에 등록하지 못했습니다.\r").left(20));
        QCOMPARE(MessageSeam::shown().constLast().kind, QStringLiteral("error"));
        QCOMPARE(dialog.entries().size(), 1);
        QCOMPARE(rows(), QStringLiteral("0"));
        // The payment frame knows its bill: recorded under it.
        TfrmCardRecovery forBill(m_folder, m_db.get(), QStringLiteral("1012D"));
        forBill.show();
        QCOMPARE(forBill.entries().size(), 1);
        QTest::mouseClick(button(&forBill, "bbtRecord"), Qt::LeftButton);
        QCOMPARE(rows(QStringLiteral("BILL_NO = '1012D' AND AGREE_NO = '30000009'")),
                 QStringLiteral("1"));
        QVERIFY(CardJournal(m_folder).unfinished().isEmpty());
    }
};

// Runs every private slot of TestRecovery under a Qt application, with init and cleanup around
// each test function.
QTEST_MAIN(TestRecovery)
#include "tst_recovery.moc"
