// The card gateway against the terminal stand-in over TCP on 127.0.0.1, with the client module
// loaded from the program folder: approvals, cancellations, refusals, signatures, the result
// file, the traces and the failures of the terminal program and the module.

#include "cardgateway/CardGateway.h"
#include "cardgateway/CardJournal.h"
#include "core/Clock.h"
#include "ExampleRequest.h"
#include "core/Globals.h"
#include "shell/MessageBoxes.h"
#include "StandInFixture.h"
#include "cardgateway/TPOSCard.h"

#include <QtTest>

#include <csignal>

namespace {

// Returns an empty array when the file cannot be opened, so "does not contain" checks also pass
// for absent files.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A value of the [Approval] section, read from the file as it is now. (QSettings keeps a
// parsed copy per file and may hand back the old values when the file was rewritten to the same
// size within its timestamp's resolution.)
QString iniValue(const QString &path, const QString &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    bool inSection = false;
    // Splitting on '\n' and trimming each line also handles '\r\n' endings.
    for (const QString &raw : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        // Every section header switches inSection, so only keys under [Approval] count, and the
        // first match wins.
        if (line.startsWith(QLatin1Char('['))) {
            inSection = line == QLatin1String("[Approval]");
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!inSection || eq < 0 || line.left(eq).trimmed() != key)
            continue;
        QString value = line.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"'))
            && value.endsWith(QLatin1Char('"'))) {
            value = value.mid(1, value.size() - 2);
            value.replace(QStringLiteral("\\\""), QStringLiteral("\""));
            value.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        }
        return value;
    }
    return {};
}

} // namespace

class TestGateway : public QObject
{
    Q_OBJECT

private:
    // Holds the standin terminal's settings, state file and last request for the whole run.
    QTemporaryDir m_terminalDir;
    std::unique_ptr<standin::Terminal> m_terminal;
    // A fresh program folder for each test, so each starts without CardDrv.ini, journal or logs.
    std::unique_ptr<QTemporaryDir> m_program;
    QString m_folder;   // program folder, with trailing '/'
    QString m_ini;      // terminal settings
    // The file where the terminal stores the request it last received. Tests read it to see
    // exactly what was sent, and its absence means nothing was sent.
    QString m_lastRequest;

    void settings(const QList<QPair<QString, QVariant>> &extra = {})
    {
        // ApprovalDateTime fixes the date and time the terminal puts in its replies.
        // TransactionUid, ApprovalDate and ApprovalTime in the tests depend on it.
        QList<QPair<QString, QVariant>> values{
            {QStringLiteral("ApprovalDateTime"), QStringLiteral("20260303140510")},
            {QStringLiteral("LastRequestFile"), m_lastRequest},
            {QStringLiteral("StateFile"), m_terminalDir.filePath(QStringLiteral("state"))},
        };
        // Extras follow the defaults, and each call rewrites the whole settings file, so an
        // earlier test's extras do not linger.
        values += extra;
        standin::writeSettings(m_ini, values);
    }

    TCardInfo card(qint64 amount, int months = 0)
    {
        TCardInfo c;
        // SaleYN and AgreeYN "Y" describe a sale approval. Cancellation tests overwrite the fields
        // they need.
        c.SaleYN = QStringLiteral("Y");
        c.AgreeYN = QStringLiteral("Y");
        c.SaleAmt = amount;
        c.HalbuMonth = months;
        return c;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_terminalDir.isValid());
        m_ini = m_terminalDir.filePath(QStringLiteral("KSCAT.ini"));
        m_lastRequest = m_terminalDir.filePath(QStringLiteral("last-request"));
        settings();
        // One terminal serves every test; cleanup puts its port back into the environment.
        m_terminal = std::make_unique<standin::Terminal>(m_ini);
        QVERIFY2(m_terminal->start(), "the terminal stand-in did not start");
        // Messages the gateway shows are read back through MessageSeam::shown() and lastMessage();
        // cleanupTestCase stops it.
        MessageSeam::script();
    }

    void cleanupTestCase()
    {
        m_terminal.reset();
        MessageSeam::stop();
    }

    void init()
    {
        m_program = std::make_unique<QTemporaryDir>();
        m_folder = m_program->path() + QLatin1Char('/');
        // Copies the client module under the name the gateway looks for. moduleProblems removes or
        // replaces this copy.
        QVERIFY(standin::copyFile(standin::modulePath(), m_folder + CardGateway::clientModule()));
        // The program folder becomes the current directory, which the relative "sign.bmp" paths in
        // signature rely on.
        QVERIFY(QDir::setCurrent(m_folder));
        AppFolder = m_folder;
        CardTerminalId = QStringLiteral("ABC");
        // SignPadPort 1 means a sign pad is present; signature sets 0 for none.
        SignPadPort = 1;
        TransactionUid.clear();
        // The injected clock supplies LastTime and the trace timestamps.
        Clock::setFixed(exampleMoment());
        CardGateway::setTerminalProgram(QString());
        // Removing the last request lets tests assert that nothing reached the terminal.
        QFile::remove(m_lastRequest);
        settings();
        // Cleared so that shown().size() counts only this test's messages.
        MessageSeam::clear();
    }

    void cleanup()
    {
        Clock::reset();
        // Leaves the program folder before the next init replaces the temporary directory, which
        // deletes it.
        QDir::setCurrent(QDir::tempPath());
        qunsetenv("GOLF_KSNETCOMM_TIMEOUT_MS");
        // Some tests point the port elsewhere, so the shared terminal's port is restored.
        qputenv("GOLF_KSCAT_PORT", QByteArray::number(m_terminal->port()));
        // A test that stopped the shared terminal fails here.
        QVERIFY(m_terminal->running());
    }

    void approvalAndCancellationOverTcp()
    {
        TCardInfo c = card(12000);
        QVERIFY(CardApprove(QStringLiteral("101"), QStringLiteral("1"), QStringLiteral("20260303"), c));
        // What reached the terminal, byte for byte.
        QCOMPARE(readAll(m_lastRequest), exampleRequest());
        QCOMPARE(c.AgreeDate, QStringLiteral("20260303"));
        QCOMPARE(c.AgreeNo.size(), 8);
        QCOMPARE(c.AgreeAmt, qint64(12000));
        QCOMPARE(c.CardCompanyCode, QStringLiteral("04"));
        QCOMPARE(c.CardCompanyName, QStringLiteral("신한카드"));
        QCOMPARE(c.IssueCompanyCode, QStringLiteral("01"));
        QCOMPARE(c.IssueCompanyName, QStringLiteral("KB국민카드"));
        QCOMPARE(c.CardJoinNo, QStringLiteral("00912345678"));
        QCOMPARE(c.ReplyCardNo, QStringLiteral("943012******1234"));
        QVERIFY(c.ResultCode.isEmpty());
        QCOMPARE(c.ResultMsg, QStringLiteral("정상승인"));
        QVERIFY(c.SignFileName.isEmpty());
        // TransactionUid is the reply's 12-digit date and time followed by the approval number, 20
        // characters in all.
        QCOMPARE(TransactionUid, QStringLiteral("260303140510") + c.AgreeNo);
        QVERIFY(MessageSeam::shown().isEmpty());

        const QString ini = m_folder + QStringLiteral("CardDrv.ini");
        // Approval is 1 after an approval and 0 after a cancellation.
        QCOMPARE(iniValue(ini, QStringLiteral("Approval")), QStringLiteral("1"));
        QCOMPARE(iniValue(ini, QStringLiteral("Type")), QStringLiteral("1"));
        QCOMPARE(iniValue(ini, QStringLiteral("Upjang")), QStringLiteral("2001"));
        QCOMPARE(iniValue(ini, QStringLiteral("PosNo")), QStringLiteral("01"));
        QCOMPARE(iniValue(ini, QStringLiteral("Amt")), QStringLiteral("12000"));
        QCOMPARE(iniValue(ini, QStringLiteral("ApprovalNo")), c.AgreeNo);
        QCOMPARE(iniValue(ini, QStringLiteral("ApprovalDate")), QStringLiteral("20260303"));
        QCOMPARE(iniValue(ini, QStringLiteral("ApprovalTime")), QStringLiteral("140510"));
        QCOMPARE(iniValue(ini, QStringLiteral("CompanyName")), QStringLiteral("신한카드"));
        QCOMPARE(iniValue(ini, QStringLiteral("IssueName")), QStringLiteral("KB국민카드"));
        // LastTime comes from the injected clock, one second before the terminal's ApprovalTime.
        QCOMPARE(iniValue(ini, QStringLiteral("LastTime")), QStringLiteral("20260303140509"));
        QCOMPARE(iniValue(ini, QStringLiteral("Card_UTID")), TransactionUid);

        // Cancel it: the original number and date travel at 273 to 290.
        TCardInfo cancel = card(12000);
        cancel.SaleYN = QStringLiteral("N");
        cancel.AgreeYN = QStringLiteral("N");
        cancel.OrgAgreeNo = c.AgreeNo;
        QVERIFY(CardCancel(QStringLiteral("101"), QStringLiteral("1"), QStringLiteral("20260303"),
                           cancel));
        const QByteArray sent = readAll(m_lastRequest);
        QCOMPARE(at(sent, 10, 4), QByteArray("0420"));
        // The original number is padded to 12 bytes, followed by the six-digit date.
        QCOMPARE(at(sent, 273, 18), c.AgreeNo.toLatin1().leftJustified(12, ' ') + "260303");
        // A cancellation gets its own approval number.
        QVERIFY(cancel.AgreeNo != c.AgreeNo);
        QCOMPARE(iniValue(ini, QStringLiteral("Approval")), QStringLiteral("0"));

        // The terminal knows it is cancelled now.
        QVERIFY(!CardCancel(QStringLiteral("101"), QStringLiteral("1"), QStringLiteral("20260303"),
                            cancel));
        QCOMPARE(cancel.ResultCode, QStringLiteral("7003"));
        QCOMPARE(MessageSeam::lastMessage(), QStringLiteral("7003\r기취소 거래\r취소불가"));

        // The journal holds both, approved and waiting to be recorded.
        const QList<CardJournal::Entry> open = CardJournal(m_folder).unfinished();
        // The journal holds two open entries, the approval and the cancellation; the refused
        // second cancellation is not among them.
        QCOMPARE(open.size(), 2);
        QCOMPARE(open[0].agreeNo, c.AgreeNo);
        QCOMPARE(open[0].lockerNo, 101);
        QVERIFY(!open[1].approve);
    }

    void cardDrvIniKeepsAwkwardNames()
    {
        // Commas, semicolons, quotes and '=' are characters INI syntax treats specially.
        const QString awkward = QStringLiteral("국민,카드; \"A=B\"");
        // IssuerName makes the terminal reply with this issuer name.
        settings({{QStringLiteral("IssuerName"), awkward}});
        TCardInfo c = card(12000);
        QVERIFY(CardApprove(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("20260303"), c));
        QCOMPARE(c.IssueCompanyName, awkward);
        QCOMPARE(iniValue(m_folder + QStringLiteral("CardDrv.ini"), QStringLiteral("IssueName")),
                 awkward);
    }

    // The file is rewritten in place: a shorter record leaves nothing of a longer one behind.
    void cardDrvIniShorterAfterLonger()
    {
        // A name long enough that the first record is clearly larger than the second.
        const QString longName =
            QStringLiteral("아주아주긴이름의카드발급사") + QString(60, QLatin1Char('X'));
        settings({{QStringLiteral("IssuerName"), longName}});
        TCardInfo c = card(12000);
        QVERIFY(
            CardApprove(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("20260303"), c));
        const QString ini = m_folder + QStringLiteral("CardDrv.ini");
        const qint64 longSize = QFileInfo(ini).size();
        settings();
        QVERIFY(
            CardApprove(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("20260303"), c));
        const QByteArray text = readAll(ini);
        QVERIFY(text.size() < longSize);
        // No tail of the longer record remains.
        QVERIFY(!text.contains("XXXX"));
        QVERIFY(text.endsWith("\r\n"));
        QCOMPARE(text.count("[Approval]"), 1);
        QCOMPARE(iniValue(ini, QStringLiteral("IssueName")), QStringLiteral("KB국민카드"));
    }

    void cancellationMustNameRealApproval()
    {
        TCardInfo cancel = card(12000);
        // The terminal has no approval under this number, so it refuses with 7001.
        cancel.OrgAgreeNo = QStringLiteral("99999999");
        QVERIFY(!CardCancel(QStringLiteral("101"), QStringLiteral("1"), QStringLiteral("20260303"),
                            cancel));
        QCOMPARE(cancel.ResultCode, QStringLiteral("7001"));
        QCOMPARE(cancel.ResultMsg, QStringLiteral("원거래 없음\r취소불가"));
    }

    void refusalLeavesCardDrvIni()
    {
        TCardInfo ok = card(15000);
        QVERIFY(CardApprove(QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("20260303"), ok));
        const QString ini = m_folder + QStringLiteral("CardDrv.ini");
        const QByteArray before = readAll(ini);
        QVERIFY(!before.isEmpty());
        settings({{QStringLiteral("RefuseAmounts"), QStringLiteral("13000,14000")}});
        // One minute later, so a rewrite would change LastTime and show up in the comparison.
        Clock::setFixed(exampleMoment().addSecs(60));
        TCardInfo refused = card(14000);
        QVERIFY(!CardApprove(QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("20260303"),
                             refused));
        // The refusal leaves the file byte-identical.
        QCOMPARE(readAll(ini), before);
    }

    void terminalOutcomes_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << "RefuseAmounts" << QVariant(QStringLiteral("13000"))
                                 << "8035" << QStringLiteral("한도초과\r거래거절");
        // Cancelled at the pad gives eCAN and the fixed message, not the terminal's code.
        QTest::newRow("cancelled at the pad")
            << "CancelAmounts" << QVariant(QStringLiteral("13000")) << "eCAN"
            << QStringLiteral("기타 오류(사용자 취소 또는 KSNET 거절 등)");
        // Fault "refuse" makes the terminal refuse every amount.
        QTest::newRow("terminal told to refuse everything")
            << "Fault" << QVariant(QStringLiteral("refuse")) << "8035"
            << QStringLiteral("한도초과\r거래거절");
    }
    void terminalOutcomes()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(QString, code);
        QFETCH(QString, message);
        settings({{key, value}});
        TCardInfo c = card(13000);
        // A marker that shows a refusal leaves AgreeNo alone.
        c.AgreeNo = QStringLiteral("untouched");
        QVERIFY(!CardApprove(QStringLiteral("5"), QStringLiteral("2"), QStringLiteral("20260303"), c));
        QCOMPARE(c.ResultCode, code);
        QCOMPARE(c.ResultMsg, message);
        QCOMPARE(c.AgreeNo, QStringLiteral("untouched"));
        // Exactly one error box, holding the code and message joined by '\r'.
        QCOMPARE(MessageSeam::shown().size(), 1);
        QCOMPARE(MessageSeam::shown().at(0).kind, QStringLiteral("error"));
        QCOMPARE(MessageSeam::lastMessage(), code + QLatin1Char('\r') + message);
        // A failed approval writes no CardDrv.ini in the fresh folder.
        QVERIFY(!QFile::exists(m_folder + QStringLiteral("CardDrv.ini")));
        // A refusal is final: nothing for the cashier to chase.
        QVERIFY(CardJournal(m_folder).unfinished().isEmpty());
        // The refusal is journaled but closed.
        QCOMPARE(CardJournal(m_folder).entries().size(), 1);
    }

    void signature_data()
    {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<int>("signPad");
        QTest::addColumn<qint64>("terminalSignsAbove");
        QTest::addColumn<bool>("named");
        // SignAbove is the amount above which the terminal writes sign.bmp. With 0 it writes one
        // even at 50000, yet the gateway names the file only above 50000, and without a sign pad
        // it leaves TCardInfo unnamed.
        QTest::newRow("50,000 without signature") << qint64(50000) << 1 << qint64(50000) << false;
        QTest::newRow("50,000 even with a sign.bmp") << qint64(50000) << 1 << qint64(0) << false;
        QTest::newRow("50,001 signed") << qint64(50001) << 1 << qint64(50000) << true;
        QTest::newRow("50,001 without sign pad") << qint64(50001) << 0 << qint64(50000) << false;
    }
    void signature()
    {
        QFETCH(qint64, amount);
        QFETCH(int, signPad);
        QFETCH(qint64, terminalSignsAbove);
        QFETCH(bool, named);
        settings({{QStringLiteral("SignAbove"), terminalSignsAbove}});
        SignPadPort = signPad;
        // A leftover from an earlier transaction is removed before the request.
        QFile leftover(QStringLiteral("sign.bmp"));
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.write("old");
        leftover.close();

        TCatResult r;
        // The lower-level call takes the folder, terminal id and sign pad values directly and
        // fills a TCatResult.
        QVERIFY(CardTransaction(true, QStringLiteral("20260303"), QStringLiteral("2001"),
                                QStringLiteral("01"), 3, 1, QString(), false, amount,
                                CardVat(amount), 0, 0, {}, {}, QStringLiteral("ABC"), m_folder,
                                3, r));
        // TCatResult names the file relatively, and only above 50000.
        QCOMPARE(r.SignFileName, amount > 50000 ? QStringLiteral("sign.bmp") : QString());
        // The old file is removed before the request, so afterwards it exists only if the terminal
        // wrote a new one.
        QCOMPARE(QFile::exists(QStringLiteral("sign.bmp")), amount > 50000 || terminalSignsAbove == 0);
        if (QFile::exists(QStringLiteral("sign.bmp")))
            QVERIFY(readAll(QStringLiteral("sign.bmp")).startsWith("BM"));

        TCardInfo c = card(amount);
        QVERIFY(CardApprove(QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("20260303"), c));
        // CardApprove gives the full path, and only when a sign pad is present.
        QCOMPARE(c.SignFileName, named ? m_folder + QStringLiteral("sign.bmp") : QString());
        // CardDrv.ini records the relative name above 50000 whether or not there is a pad.
        QCOMPARE(iniValue(m_folder + QStringLiteral("CardDrv.ini"), QStringLiteral("SignFileName")),
                 amount > 50000 ? QStringLiteral("sign.bmp") : QString());
    }

    void moduleProblems_data()
    {
        QTest::addColumn<QString>("moduleSource");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QString() << "eDL1"
                                 << QStringLiteral("ksnetcomm.dll 파일이 없습니다.");
        // 4096 bytes of 'x' cannot be loaded as a module, which gives eDL2.
        QTest::newRow("broken") << QStringLiteral("garbage") << "eDL2"
                                << QStringLiteral("신용카드 모듈(ksnetcomm.dll)을 열 수 없습니다.\r"
                                                  "파일이 깨졌거나 바이러스 감염 등일 수 있습니다.");
        // A module copied from NOEXPORT_PATH. The gateway must report eDL3, the code for a
        // function that cannot be loaded.
        QTest::newRow("without the export") << QStringLiteral(NOEXPORT_PATH) << "eDL3"
                                            << QStringLiteral("신용카드 모듈 함수를 불러올 수 없습니다.\r"
                                                              "오래된 파일(ksnetcomm.dll)이거나 "
                                                              "파일이 깨졌을 수 있습니다.");
    }
    void moduleProblems()
    {
        QFETCH(QString, moduleSource);
        QFETCH(QString, code);
        QFETCH(QString, message);
        const QString module = m_folder + CardGateway::clientModule();
        QFile::remove(module);
        if (moduleSource == QLatin1String("garbage")) {
            QFile f(module);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        } else if (!moduleSource.isEmpty()) {
            QVERIFY(standin::copyFile(moduleSource, module));
        }
        TCardInfo c = card(12000);
        QVERIFY(!CardApprove(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("20260303"), c));
        QCOMPARE(c.ResultCode, code);
        QCOMPARE(c.ResultMsg, message);
        QCOMPARE(MessageSeam::lastMessage(), code + QLatin1Char('\r') + message);
        // Nothing was sent.
        QVERIFY(!QFile::exists(m_lastRequest));
        QVERIFY(CardJournal(m_folder).entries().isEmpty());
    }

    void terminalProgramAbsent_data()
    {
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("absent and not running") << false << "eFIL"
                                                << QStringLiteral("KSCAT.exe 파일이 없습니다.");
        QTest::newRow("cannot start") << true << "eEXE"
                                      << QStringLiteral("KSNET CAT 프로그램을 실행할 수 없습니다.");
    }
    void terminalProgramAbsent()
    {
        QFETCH(bool, fileExists);
        QFETCH(QString, code);
        QFETCH(QString, message);
        // A name no process has, so other runs of the stand-in do not count.
        const QString name = QStringLiteral("KSCATabsent%1").arg(QCoreApplication::applicationPid());
        CardGateway::setTerminalProgram(name);
        QVERIFY(!TPOSCard::IsProcessRunning(name));
        if (fileExists) {
            // Plain data without execute permission, so starting it fails with eEXE.
            QFile f(m_folder + name);   // not executable
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a program");
        }
        // The result code is set by the constructor, before any request.
        TPOSCard posCard(m_folder, 3, QStringLiteral("ABC"));
        QCOMPARE(posCard.ResultCode(), code);
        // Card and cash requests both fail, and the message matches the code.
        QVERIFY(!posCard.RequestCard(true, {}, false, 1000, 90, 0, 0, {}, {}));
        QVERIFY(!posCard.RequestCash(true, QStringLiteral("01012345678"), 1000, 90, true, {}, {}));
        QCOMPARE(posCard.ResultMsg(), message);

        TCardInfo c = card(12000);
        QVERIFY(!CardApprove(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("20260303"), c));
        QCOMPARE(c.ResultCode, code);
        QCOMPARE(MessageSeam::lastMessage(), code + QLatin1Char('\r') + message);
        QVERIFY(!QFile::exists(m_lastRequest));
        QVERIFY(CardJournal(m_folder).entries().isEmpty());
        // StartCardTerminal returns the same code on its own.
        QCOMPARE(StartCardTerminal(m_folder), code);
    }

    void processLookup_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("running");
        QTest::newRow("exact") << "KSCAT" << true;
        QTest::newRow("case ignored") << "kscat" << true;
        QTest::newRow("full name") << standin::terminalPath() << true;
        QTest::newRow("other name") << "KSCAT-nobody" << false;
        QTest::newRow("prefix only") << "KSCA" << false;
        QTest::newRow("empty") << "" << false;
    }
    void processLookup()
    {
        QFETCH(QString, name);
        QFETCH(bool, running);
        QCOMPARE(TPOSCard::IsProcessRunning(name), running);
    }

    void startsTerminalWhenNotRunning()
    {
        const QString name = QStringLiteral("KSCATstart%1").arg(QCoreApplication::applicationPid());
        // A copy of the terminal binary under a unique name, made executable so it can be started.
        QVERIFY(standin::copyFile(standin::terminalPath(), m_folder + name));
        QVERIFY(QFile::setPermissions(m_folder + name, QFile::ReadOwner | QFile::WriteOwner
                                                           | QFile::ExeOwner));
        CardGateway::setTerminalProgram(name);
        QVERIFY(!TPOSCard::IsProcessRunning(name));
        // The started program serves on a port of its own with this test's settings.
        const quint16 port = standin::freePort();
        qputenv("GOLF_KSCAT_PORT", QByteArray::number(port));
        qputenv("GOLF_KSCAT_CONFIG", m_ini.toLocal8Bit());
        QCOMPARE(StartCardTerminal(m_folder), QString());
        // Unset once the program has started, so later starts do not pick it up.
        qunsetenv("GOLF_KSCAT_CONFIG");
        const qint64 pid = CardGateway::lastStartedPid();
        QVERIFY(pid > 0);
        QVERIFY(TPOSCard::IsProcessRunning(name));

        // The next transaction finds it running and goes through it.
        TCardInfo c = card(21000);
        const bool ok = CardApprove(QStringLiteral("9"), QStringLiteral("1"),
                                    QStringLiteral("20260303"), c);
        ::kill(pid_t(pid), SIGTERM);
        QVERIFY2(ok, qPrintable(c.ResultCode + QLatin1Char(' ') + c.ResultMsg));
        // CardApprove found the program running and did not start another.
        QCOMPARE(CardGateway::lastStartedPid(), pid);
        // Waits until the killed process has gone.
        QTRY_VERIFY(!TPOSCard::IsProcessRunning(name));
    }

    void cashReceiptApprovalAndCancellation()
    {
        TCashInfo cash;
        // CashKind 1 with Individual false is a business receipt, so the usage code is 01.
        cash.CashKind = 1;
        cash.Individual = false;
        cash.IdentNo = QStringLiteral("1234567890");
        cash.CashAmt = QStringLiteral("33000");
        cash.VatAmt = QStringLiteral("3000");
        QVERIFY(CashReceiptApprove(QStringLiteral("12"), QStringLiteral("1"),
                                   QStringLiteral("20260303"), cash));
        const QByteArray sent = readAll(m_lastRequest);
        QCOMPARE(at(sent, 6, 2), QByteArray("HK"));
        QCOMPARE(at(sent, 82, 1), QByteArray("9"));
        QCOMPARE(at(sent, 155, 37), QByteArray("1234567890").leftJustified(37, ' '));
        QCOMPARE(at(sent, 193, 2), QByteArray("01"));
        QCOMPARE(cash.AgreeDate, QStringLiteral("20260303"));
        QCOMPARE(cash.AgreeNo.size(), 8);
        // ReplyCardNo is the number as the terminal returned it, while CardDrv.ini stores
        // maskNumber's form, keeping the last four digits.
        QCOMPARE(cash.ReplyCardNo, QStringLiteral("123***7890"));
        const QString ini = m_folder + QStringLiteral("CardDrv.ini");
        // Type is 2 for cash receipts and 1 for cards.
        QCOMPARE(iniValue(ini, QStringLiteral("Type")), QStringLiteral("2"));
        QCOMPARE(iniValue(ini, QStringLiteral("CardNo")), QStringLiteral("******7890"));

        TCashInfo cancel = cash;
        QVERIFY(CashReceiptCancel(QStringLiteral("12"), QStringLiteral("1"),
                                  QStringLiteral("20260303"), cancel, cash.AgreeDate, cash.AgreeNo));
        QCOMPARE(at(readAll(m_lastRequest), 193, 2), QByteArray("11"));
        QVERIFY(cancel.AgreeNo != cash.AgreeNo);

        // A refusal leaves the record as it was.
        TCashInfo again = cancel;
        // The second cancellation is refused. Its message starts with the cash receipt cancel
        // failure line, followed by the terminal's lines.
        QVERIFY(!CashReceiptCancel(QStringLiteral("12"), QStringLiteral("1"),
                                   QStringLiteral("20260303"), again, cash.AgreeDate, cash.AgreeNo));
        QCOMPARE(MessageSeam::lastMessage(),
                 QStringLiteral("현금영수증 취소승인 실패 하였습니다.\r기취소 거래\r취소불가"));
        // The failed call leaves the fields copied from the cancellation as they were.
        QCOMPARE(again.AgreeNo, cancel.AgreeNo);
        QCOMPARE(again.ResultCode, cancel.ResultCode);
    }

    void cashReceiptRefused()
    {
        settings({{QStringLiteral("RefuseAmounts"), QStringLiteral("5000")}});
        TCashInfo cash;
        cash.IdentNo = QStringLiteral("01012345678");
        cash.CashAmt = QStringLiteral("5000");
        cash.VatAmt = QStringLiteral("454");
        QVERIFY(!CashReceiptApprove(QStringLiteral("12"), QStringLiteral("1"),
                                    QStringLiteral("20260303"), cash));
        QCOMPARE(MessageSeam::lastMessage(),
                 QStringLiteral("현금영수증 승인 실패 하였습니다.\r한도초과\r거래거절"));
        // After a refused cash receipt, ResultCode and AgreeNo stay empty; the refusal text
        // reaches the cashier only through the message.
        QVERIFY(cash.ResultCode.isEmpty());
        QVERIFY(cash.AgreeNo.isEmpty());
    }

    void moduleTimeOut()
    {
        // The terminal waits 3 s while the module gives up after 300 ms, which gives -4.
        settings({{QStringLiteral("DelayMs"), 3000}});
        qputenv("GOLF_KSNETCOMM_TIMEOUT_MS", "300");
        TCardInfo c = card(12000);
        QVERIFY(!CardApprove(QStringLiteral("4"), QStringLiteral("1"), QStringLiteral("20260303"), c));
        QCOMPARE(c.ResultCode, QStringLiteral("-4"));
        QCOMPARE(c.ResultMsg, cat::outcomeUnknownMessage());
        // The network may have approved it: the journal keeps it for the cashier.
        const QList<CardJournal::Entry> open = CardJournal(m_folder).unfinished();
        QCOMPARE(open.size(), 1);
        // The request had gone out, so the journal keeps it open with outcome "unknown".
        QCOMPARE(open[0].outcome, QStringLiteral("unknown"));
        QCOMPARE(open[0].amount, qint64(12000));
    }

    // The exchange breaks off after the request went out: the network may have approved it.
    // Never a refusal: the cashier is told to check first and the journal keeps it open.
    void outcomeUnknown_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("faultBytes");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("numberKnown"); // the approval number arrived before the cut
        // FaultBytes is how many reply bytes the terminal sends before closing. The approval
        // number lies at 95 to 106, so cuts at 200, 350 and 399 carry it and a cut at 30 does not.
        QTest::newRow("closed mid-reply")
            << "Fault" << QVariant(QStringLiteral("close-mid-reply")) << 200 << "eCUT" << true;
        QTest::newRow("closed inside the card number")
            << "Fault" << QVariant(QStringLiteral("close-mid-reply")) << 350 << "eCUT" << true;
        QTest::newRow("closed one byte short")
            << "Fault" << QVariant(QStringLiteral("close-mid-reply")) << 399 << "eCUT" << true;
        QTest::newRow("closed early")
            << "Fault" << QVariant(QStringLiteral("close-mid-reply")) << 30 << "eCUT" << false;
        // Garbage gives eBAD, a hang runs into the 300 ms timeout as -4, and closing without a
        // reply gives -5.
        QTest::newRow("garbage") << "Fault" << QVariant(QStringLiteral("garbage")) << 0 << "eBAD"
                                 << false;
        QTest::newRow("hang") << "Fault" << QVariant(QStringLiteral("hang")) << 0 << "-4" << false;
        QTest::newRow("closed without a reply")
            << "NoReader" << QVariant(true) << 0 << "-5" << false;
    }
    void outcomeUnknown()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(int, faultBytes);
        QFETCH(QString, code);
        QFETCH(bool, numberKnown);
        settings({{key, value},
                  {QStringLiteral("FaultBytes"), faultBytes},
                  {QStringLiteral("CardNo"), QStringLiteral("9410123456781234")}});
        qputenv("GOLF_KSNETCOMM_TIMEOUT_MS", "300");
        // Turns on the card log so the traces are written and can be searched.
        QSettings tavo(m_folder + QStringLiteral("Tavo_H.ini"), QSettings::IniFormat);
        tavo.setValue(QStringLiteral("CARD/CARDLOG"), 1);
        tavo.sync();

        TCardInfo c = card(13000);
        QVERIFY(!CardApprove(QStringLiteral("5"), QStringLiteral("2"), QStringLiteral("20260303"),
                             c, QStringLiteral("52D")));
        QCOMPARE(c.ResultCode, code);
        QCOMPARE(c.ResultMsg, cat::outcomeUnknownMessage());
        QVERIFY(c.AgreeNo.isEmpty());
        QCOMPARE(MessageSeam::shown().size(), 1);
        QCOMPARE(MessageSeam::shown().at(0).kind, QStringLiteral("error"));
        QCOMPARE(MessageSeam::lastMessage(),
                 code + QLatin1Char('\r') + cat::outcomeUnknownMessage());
        QVERIFY(!QFile::exists(m_folder + QStringLiteral("CardDrv.ini")));

        const QList<CardJournal::Entry> open = CardJournal(m_folder).unfinished();
        QCOMPARE(open.size(), 1);
        QCOMPARE(open[0].outcome, QStringLiteral("unknown"));
        QCOMPARE(open[0].billNo, QStringLiteral("52D"));
        QCOMPARE(open[0].amount, qint64(13000));
        // The approval number and date are journaled only when they arrived before the cut.
        QCOMPARE(open[0].agreeNo.isEmpty(), !numberKnown);
        if (numberKnown)
            QCOMPARE(open[0].agreeDate, QStringLiteral("20260303"));

        // Whatever arrived, the card number is nowhere outside the database.
        for (const QString &file : {QStringLiteral("CardLog/20260303.log"),
                                    QStringLiteral("CardJournal/card-journal.log")}) {
            const QByteArray bytes = readAll(m_folder + file);
            // Two substrings of the number, so even a partial run shows up.
            QVERIFY2(!bytes.contains("4101234567"), qPrintable(file));
            QVERIFY2(!bytes.contains("3456781"), qPrintable(file));
        }
    }

    // An approval after midnight carries the network's date; its cancellation must name that
    // date, not the business date the cashier is still working in.
    void cancelNamesTheApprovalsOwnDate_data()
    {
        QTest::addColumn<bool>("ownDate");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QString>("code");
        QTest::newRow("approval's date") << true << true << "";
        QTest::newRow("business date") << false << false << "7001";
    }
    void cancelNamesTheApprovalsOwnDate()
    {
        QFETCH(bool, ownDate);
        QFETCH(bool, cancelled);
        QFETCH(QString, code);
        // The terminal stamps the approval on the next calendar day, and the clock shows 00:15:09,
        // while the business date stays the earlier one.
        settings({{QStringLiteral("ApprovalDateTime"), QStringLiteral("20260304001510")}});
        Clock::setFixed(QDateTime(QDate(2026, 3, 4), QTime(0, 15, 9)));
        TCardInfo c = card(12000);
        QVERIFY(CardApprove(QStringLiteral("8"), QStringLiteral("1"), QStringLiteral("20260303"), c,
                            QStringLiteral("81D")));
        QCOMPARE(c.AgreeDate, QStringLiteral("20260304"));

        TCardInfo cancel = card(12000);
        cancel.OrgAgreeNo = c.AgreeNo;
        // With the approval's own date and bill number the cancellation succeeds. Without them the
        // business date is sent and the terminal refuses with 7001.
        const bool ok = ownDate ? CardCancel(QStringLiteral("8"), QStringLiteral("1"),
                                             QStringLiteral("20260303"), cancel, c.AgreeDate,
                                             QStringLiteral("81D"))
                                : CardCancel(QStringLiteral("8"), QStringLiteral("1"),
                                             QStringLiteral("20260303"), cancel);
        QCOMPARE(ok, cancelled);
        QCOMPARE(cancel.ResultCode, code);
        // 285 is the date half of the original field at 273 to 290.
        QCOMPARE(at(readAll(m_lastRequest), 285, 6),
                 ownDate ? QByteArray("260304") : QByteArray("260303"));
        const CardJournal::Entry last = CardJournal(m_folder).entries().constLast();
        QVERIFY(!last.approve);
        QCOMPARE(last.orgDate, ownDate ? QStringLiteral("20260304") : QStringLiteral("20260303"));
        // A bill number is journaled only when one is passed.
        QCOMPARE(last.billNo, ownDate ? QStringLiteral("81D") : QString());
    }

    void terminalNotReachable()
    {
        // A port where nothing listens, with a 200 ms connect limit.
        qputenv("GOLF_KSCAT_PORT", QByteArray::number(standin::freePort()));
        qputenv("GOLF_KSNETCOMM_CONNECT_MS", "200");
        TCardInfo c = card(12000);
        QVERIFY(!CardApprove(QStringLiteral("4"), QStringLiteral("1"), QStringLiteral("20260303"), c));
        qunsetenv("GOLF_KSNETCOMM_CONNECT_MS");
        QCOMPARE(c.ResultCode, QStringLiteral("-2"));
        QCOMPARE(c.ResultMsg, cat::terminalUnreachableMessage());
        // The request never left, so nothing is open in the journal.
        QVERIFY(CardJournal(m_folder).unfinished().isEmpty());
    }

    void cashReceiptOutcomeUnknown()
    {
        settings({{QStringLiteral("Fault"), QStringLiteral("garbage")}});
        TCashInfo cash;
        cash.IdentNo = QStringLiteral("01012345678");
        cash.CashAmt = QStringLiteral("5000");
        cash.VatAmt = QStringLiteral("454");
        QVERIFY(!CashReceiptApprove(QStringLiteral("12"), QStringLiteral("1"),
                                    QStringLiteral("20260303"), cash));
        QCOMPARE(MessageSeam::lastMessage(),
                 QStringLiteral("현금영수증 승인 결과를 알 수 없습니다.\r")
                     + cat::outcomeUnknownMessage());
        const QList<CardJournal::Entry> open = CardJournal(m_folder).unfinished();
        QCOMPARE(open.size(), 1);
        // The journal's kind marks the entry as a cash receipt.
        QCOMPARE(open[0].kind, int(cat::CashReceipt));
        QCOMPARE(open[0].outcome, QStringLiteral("unknown"));
    }

    void tracesMaskNumbers()
    {
        QSettings tavo(m_folder + QStringLiteral("Tavo_H.ini"), QSettings::IniFormat);
        tavo.setValue(QStringLiteral("CARD/CARDLOG"), 1);
        tavo.sync();
        TCashInfo cash;
        cash.IdentNo = QStringLiteral("8001011234567");
        cash.CashAmt = QStringLiteral("11000");
        cash.VatAmt = QStringLiteral("1000");
        QVERIFY(CashReceiptApprove(QStringLiteral("12"), QStringLiteral("1"),
                                   QStringLiteral("20260303"), cash));
        TCardInfo c = card(12000);
        QVERIFY(CardApprove(QStringLiteral("12"), QStringLiteral("1"), QStringLiteral("20260303"), c));

        const QString cardLog = QString::fromUtf8(
            readAll(m_folder + QStringLiteral("CardLog/20260303.log")));
        // The header timestamp is AmPmTime with milliseconds, taken from the fixed clock.
        QVERIFY(cardLog.contains(QStringLiteral(
            "[KSNET - 현금영수증 승인 요청 : 2026-03-03 오후 02:05:09.371]\r\n")));
        QVERIFY(cardLog.contains(QStringLiteral("[KSNET - 현금영수증 승인 응답 : ")));
        QVERIFY(cardLog.contains(QStringLiteral("[KSNET - 신용카드 승인 응답 : ")));
        QVERIFY(cardLog.contains(QStringLiteral("*********4567")));
        QVERIFY(cardLog.contains(QStringLiteral("943012******1234")));
        QVERIFY(cardLog.contains(QStringLiteral("정상승인")));

        const QString daily = QString::fromUtf8(readAll(m_folder + QStringLiteral("log/20260303.log")));
        // The daily log numbers each step and shows minutes only.
        QVERIFY(daily.startsWith(QStringLiteral("[2026-03-03 오후 02:05 카드 1]\r\n승인 요청 전\r\n\r\n")));
        QVERIFY(daily.contains(QStringLiteral("[2026-03-03 오후 02:05 카드 2]\r\n승인 성공\r\n\r\n")));

        // The identification number is nowhere outside the database.
        const QStringList files{QStringLiteral("CardLog/20260303.log"),
                                QStringLiteral("log/20260303.log"), QStringLiteral("CardDrv.ini"),
                                QStringLiteral("CardJournal/card-journal.log")};
        for (const QString &file : files) {
            const QByteArray bytes = readAll(m_folder + file);
            QVERIFY2(!bytes.contains("8001011234567"), qPrintable(file));
            // A substring of the identification, so a partial leak shows up too.
            QVERIFY2(!bytes.contains("1011234"), qPrintable(file));
        }

        // Hexadecimal form on request.
        tavo.setValue(QStringLiteral("CARD/CARDLOGHEX"), 1);
        tavo.sync();
        // One day later, so the approval writes to a separate log file.
        Clock::setFixed(exampleMoment().addDays(1));
        QVERIFY(CardApprove(QStringLiteral("12"), QStringLiteral("2"), QStringLiteral("20260304"), c));
        const QString hexLog = QString::fromUtf8(readAll(m_folder + QStringLiteral("CardLog/20260304.log")));
        QVERIFY(hexLog.contains(QStringLiteral("]\r\n30343532024943")));   // "0452" STX "IC"
    }

    void cardLogOffByDefault()
    {
        TCardInfo c = card(12000);
        QVERIFY(CardApprove(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("20260303"), c));
        // The fresh folder has no Tavo_H.ini, so no card log is written.
        QVERIFY(!QFile::exists(m_folder + QStringLiteral("CardLog/20260303.log")));
    }
};

QTEST_MAIN(TestGateway)
#include "tst_gateway.moc"
