/*
 * These tests drive the shell's startup. They cover refusing a wrong parameter count, reading the
 * database password from TKUpdate.ini, comparing the database's schema version with the program's,
 * finding the card terminal row, preparing the sign-pad ini, registering the signature control,
 * building the splash shape and writing the version text. AppFolder points at one temporary
 * directory for the whole run, so every ini file and control file the code looks for is created
 * there. Before each row, init() resets MessageSeam and removes both ini files. The tests then
 * read the recorded messages through MessageSeam::shown() and lastMessage().
 */
#include "core/Globals.h"
#include "shell/MessageBoxes.h"
#include "core/Scramble.h"
#include "shell/Startup.h"
#include "support/TestDb.h"
#include "shell/TfrmZZC010.h"
#include "server/Schema.h"
#include "shell/TfrmZZD000.h"

#include <QtTest>

class TestStartup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void wrongParameterCount_data();
    void wrongParameterCount();
    void passwordSource_data();
    void passwordSource();
    void startsWithFourParameters_data();
    void startsWithFourParameters();
    void cardTerminalRow_data();
    void cardTerminalRow();
    void signPadIni_data();
    void signPadIni();
    void signatureControlRegistration();
    void splashShape_data();
    void splashShape();
    void versionText_data();
    void versionText();

private:
    // Every file name the startup code uses is resolved inside m_dir, which lives as long as the
    // test object.
    QString iniPath(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

// AppFolder ends with a slash because callers join it straight to a file name, as AppFolder +
// "KiccDSC.ocx" does below.
void TestStartup::initTestCase()
{
    QVERIFY(m_dir.isValid());
    AppFolder = m_dir.path() + QLatin1Char('/');
}

// Both ini files are removed before each row, so a file written by one row cannot change what the
// next row reads.
void TestStartup::init()
{
    MessageSeam::script();
    QFile::remove(iniPath("TKUpdate.ini"));
    QFile::remove(iniPath("Tavo_H.ini"));
}

void TestStartup::cleanup()
{
    MessageSeam::stop();
}

void TestStartup::wrongParameterCount_data()
{
    QTest::addColumn<QStringList>("params");
    QTest::newRow("three") << QStringList{"db", "GOLF", "1001"};
    QTest::newRow("five") << QStringList{"db", "GOLF", "1001", "홍길동", "extra"};
    QTest::newRow("none") << QStringList{};
}

// The rows pass three, five and zero parameters. The one-message checks show that any count other
// than four gives a single error message and leaves ok() false.
void TestStartup::wrongParameterCount()
{
    QFETCH(QStringList, params);
    // The database named here does not exist: the check must come before any connection.
    const QString path = m_dir.filePath("never.db");
    // An empty list has no first element to replace, so the path is substituted only when there is
    // one.
    if (!params.isEmpty())
        params.replace(0, path);
    TfrmZZD000 dm(params);
    QVERIFY(!dm.ok());
    QVERIFY(!dm.dbsDB.isOpen());
    QCOMPARE(MessageSeam::shown().size(), 1);
    QCOMPARE(MessageSeam::shown().first().kind, QStringLiteral("error"));
    QCOMPARE(MessageSeam::lastMessage(),
             QStringLiteral("이 프로그램은 단독으로 실행되지 않습니다.\r"
                            "메인 프로그램(Tavo.exe)으로 실행하십시오."));
    // The file's absence shows that the parameter check stopped startup before anything opened or
    // created the database file.
    QVERIFY(!QFile::exists(path));
}

// With no file or an empty PASS, ReadDbPassword returns the user name it was given. A scrambled
// PASS is returned descrambled. A [SCRAMBLE] section replaces the default constants, and MULT=257
// equals 0x0101, so the reader must accept decimal as well as hex values.
void TestStartup::passwordSource_data()
{
    QTest::addColumn<QString>("iniText");
    QTest::addColumn<QString>("expected");
    const QString stored = ScramblePass(QStringLiteral("s3cret"), ScrambleParams::defaults());
    QTest::newRow("no ini") << QString() << "GOLF";
    QTest::newRow("PASS empty") << "[PROGRAM]\nPASS=\n" << "GOLF";
    QTest::newRow("PASS scrambled") << "[PROGRAM]\nPASS=" + stored + "\n" << "s3cret";
    // Constants from the settings replace the defaults.
    ScrambleParams other = ScrambleParams::defaults();
    other.key = 0x1234;
    other.mult = 0x0101;
    other.add = 0x0707;
    const QString stored2 = ScramblePass(QStringLiteral("other"), other);
    QTest::newRow("constants from settings")
        << "[PROGRAM]\nPASS=" + stored2 + "\n[SCRAMBLE]\nKEY=0x1234\nMULT=257\nADD=0x0707\n"
        << "other";
}

// A null iniText means no file at all. Any other string, even an empty one, is written as the
// ini's content.
void TestStartup::passwordSource()
{
    QFETCH(QString, iniText);
    QFETCH(QString, expected);
    if (!iniText.isNull()) {
        QFile f(iniPath("TKUpdate.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(iniText.toUtf8());
    }
    QCOMPARE(ReadDbPassword(QStringLiteral("GOLF")), expected);
}

// A shift of -1000 marks the row that opens the database without any schema, rather than a real
// version difference.
void TestStartup::startsWithFourParameters_data()
{
    QTest::addColumn<int>("versionShift");  // the database's version against this program's
    QTest::addColumn<QString>("refusal");   // what the refusal says ("" = starts)
    QTest::newRow("same version") << 0 << "";
    QTest::newRow("older database") << -1 << "golf-admin init --db";
    QTest::newRow("newer database") << 1 << "프로그램";
    QTest::newRow("no schema") << -1000 << "golf-admin init --db";
}

void TestStartup::startsWithFourParameters()
{
    QFETCH(int, versionShift);
    QFETCH(QString, refusal);
    db::Database seed(QStringLiteral("seed"));
    QString error;
    if (versionShift == -1000) {
        QVERIFY2(TestDb::open(seed, &error), qPrintable(error));
    } else {
        QVERIFY2(TestDb::openWithSchema(seed, &error), qPrintable(error));
        if (versionShift != 0) {
            // The stored version is set to the program's latest version plus the shift, so -1
            // reads as older and 1 as newer.
            seed.exec(QStringLiteral("UPDATE SCHEMA_VERSION SET VERSION = :V"),
                      {{QStringLiteral("V"),
                        QString::number(server::latestSchemaVersion() + versionShift)}});
        }
    }
    const db::ConnectTarget dbTarget = seed.dbTarget();
    QString target = dbTarget.database;
    if (dbTarget.backend == db::Backend::PostgreSQL) {
        target = QStringLiteral("pg://%1:%2/%3").arg(dbTarget.host).arg(dbTarget.port).arg(dbTarget.database);
        // The password comes from TKUpdate.ini in its scrambled form.
        QFile f(iniPath("TKUpdate.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[PROGRAM]\nPASS="
                + ScramblePass(dbTarget.password, ScrambleParams::defaults()).toLatin1() + "\n");
    }
    seed.close();
    TfrmZZD000 dm(QStringList{target, dbTarget.userName.isEmpty() ? "GOLF" : dbTarget.userName, "1001",
                              "홍 길동"});
    if (!refusal.isEmpty()) {
        QVERIFY(!dm.ok());
        QVERIFY(!dm.dbsDB.isOpen());
        QCOMPARE(MessageSeam::shown().size(), 1);
        QVERIFY2(MessageSeam::lastMessage().contains(refusal),
                 qPrintable(MessageSeam::lastMessage()));
        return;
    }
    QVERIFY2(dm.ok(), qPrintable(MessageSeam::lastMessage()));
    // On success, startup copies the third and fourth parameters into the EmpNo and EmpName
    // globals, and shows no messages.
    QCOMPARE(EmpNo, QStringLiteral("1001"));
    QCOMPARE(EmpName, QStringLiteral("홍 길동"));
    QVERIFY(MessageSeam::shown().isEmpty());
}

void TestStartup::cardTerminalRow_data()
{
    QTest::addColumn<QString>("tid");
    QTest::addColumn<bool>("ok");
    QTest::newRow("row") << "DEMO000001" << true;
    QTest::newRow("no row") << QString() << false;
    QTest::newRow("blank id") << "   " << false;
}

// The row for code 2002 with terminal 'OTHER' exists in every case. So when the 2001 row is
// missing, or its terminal id is blank, that other row must not make the check pass. On success,
// the terminal id and receipt remark land in globals.
void TestStartup::cardTerminalRow()
{
    QFETCH(QString, tid);
    QFETCH(bool, ok);
    db::Database d(QStringLiteral("card"));
    QString error;
    QVERIFY2(TestDb::open(d, &error), qPrintable(error));
    d.exec(QStringLiteral("CREATE TABLE JA010DT (UPJANG_CODE TEXT, POS_NO TEXT, CARD_TID TEXT, "
                          "RECEIPT_REMARK1 TEXT)"));
    if (!tid.isNull())
        d.exec(QStringLiteral("INSERT INTO JA010DT VALUES ('2001', '01', :T, '감사합니다')"),
               {{"T", tid}});
    d.exec(QStringLiteral("INSERT INTO JA010DT VALUES ('2002', '01', 'OTHER', '')"));
    QCOMPARE(Startup::checkCardTerminal(d), ok);
    if (ok) {
        QCOMPARE(CardTerminalId, tid);
        QCOMPARE(ReceiptRemark, QStringLiteral("감사합니다"));
        QVERIFY(MessageSeam::shown().isEmpty());
    } else {
        QCOMPARE(MessageSeam::shown().size(), 1);
        QCOMPARE(MessageSeam::shown().first().kind, QStringLiteral("info"));
        QCOMPARE(MessageSeam::lastMessage(),
                 QStringLiteral("신용카드 정보가 설정되지 않았습니다. 전산실에 문의하십시요"));
    }
}

void TestStartup::signPadIni_data()
{
    QTest::addColumn<QString>("before");  // null: no file
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("otherSectionKept");
    QTest::newRow("missing file") << QString() << 0 << false;
    QTest::newRow("port 3") << "[PAD]\nSIGNPADPORT=3\n[OTHER]\nX=1\n" << 3 << true;
    QTest::newRow("empty value recreates") << "[PAD]\nSIGNPADPORT=\n[OTHER]\nX=1\n" << 0 << false;
    QTest::newRow("not a number") << "[PAD]\nSIGNPADPORT=abc\n" << 0 << false;
    QTest::newRow("no key") << "[OTHER]\nX=1\n" << 0 << true;
}

// readSignPadPort returns the port it read, and the file must exist afterwards in every row. A
// missing file or an empty value leaves a file with SIGNPADPORT=0 and no [OTHER] section. A value
// that is not a number, or a missing key, gives 0, and when there is no key, [OTHER] is kept.
void TestStartup::signPadIni()
{
    QFETCH(QString, before);
    QFETCH(int, port);
    QFETCH(bool, otherSectionKept);
    const QString path = iniPath("Tavo_H.ini");
    if (!before.isNull()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(before.toUtf8());
    }
    QCOMPARE(Startup::readSignPadPort(path), port);
    QVERIFY(QFile::exists(path));
    QSettings ini(path, QSettings::IniFormat);
    QCOMPARE(ini.contains(QStringLiteral("OTHER/X")), otherSectionKept);
    if (before.isNull() || before.contains(QLatin1String("SIGNPADPORT=\n")))
        QCOMPARE(ini.value(QStringLiteral("PAD/SIGNPADPORT")).toString(), QStringLiteral("0"));
}

// Registration needs the control file in AppFolder, so it returns false before that file exists.
// It returns true the first time after the file is created, and false on every later call.
void TestStartup::signatureControlRegistration()
{
    QDir().mkpath(Startup::kiccFolder());
    QVERIFY(!Startup::registerSignatureControl(AppFolder));  // no control file: nothing
    QFile control(AppFolder + QStringLiteral("KiccDSC.ocx"));
    QVERIFY(control.open(QIODevice::WriteOnly));
    control.close();
    QVERIFY(Startup::registerSignatureControl(AppFolder));
    QVERIFY(!Startup::registerSignatureControl(AppFolder));  // once only
}

// The expected rectangles cover the runs of '0' pixels, one row high. In "1001101111111111", for
// example, x 1..2 and x 5 are zero. Only rows above the given height are read.
void TestStartup::splashShape_data()
{
    QTest::addColumn<QStringList>("rows");   // '0' and '1' per pixel
    QTest::addColumn<int>("height");
    QTest::addColumn<QList<QRect>>("rects");
    QTest::newRow("runs in a row") << QStringList{"1001101111111111"} << 10
                                   << QList<QRect>{QRect(1, 0, 2, 1), QRect(5, 0, 1, 1)};
    // A last run reaching the row's end counts, up to the padded width.
    QTest::newRow("run to the end") << QStringList{"111111111111100"} << 10
                                    << QList<QRect>{QRect(13, 0, 3, 1)};
    QTest::newRow("rows beyond the height") << QStringList{"1111111111111110", "0000000000000000"}
                                            << 1 << QList<QRect>{QRect(15, 0, 1, 1)};
}

void TestStartup::splashShape()
{
    QFETCH(QStringList, rows);
    QFETCH(int, height);
    QFETCH(QList<QRect>, rects);
    // In Format_Mono, setPixel takes a color-table index, so the table maps index 0 to black and
    // index 1 to white, matching the '0' and '1' characters.
    QImage mask(int(rows.first().size()), int(rows.size()), QImage::Format_Mono);
    mask.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int y = 0; y < rows.size(); ++y) {
        for (int x = 0; x < rows.at(y).size(); ++x)
            mask.setPixel(x, y, rows.at(y).at(x) == QLatin1Char('1') ? 1 : 0);
    }
    QRegion expected;
    for (const QRect &r : rects)
        expected += r;
    QCOMPARE(TfrmZZC010::regionFromMask(mask, height), expected);
}

void TestStartup::versionText_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("text");
    QTest::newRow("four") << "2026.12.14.0" << "2026.12.14.0";
    QTest::newRow("three") << "2026.12.14" << "2026.12.14.0";
    QTest::newRow("none") << "" << "";
}

// A three-part version gets ".0" added to make four parts, and an empty version stays empty.
void TestStartup::versionText()
{
    QFETCH(QString, version);
    QFETCH(QString, text);
    QCOMPARE(TfrmZZC010::versionText(version), text);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
