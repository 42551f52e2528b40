#pragma once
// What a cashier's screen test stands on besides the database: the card terminal stand-in,
// receipts written to PDF files, and a program folder holding the card client module (the
// current folder while a test runs). One per test program: start() in initTestCase, enter() in
// init, leave() in cleanup, stop() in cleanupTestCase.

#include "../cardgateway/StandInFixture.h"

#include "cardgateway/CardGateway.h"
#include "core/Db.h"
#include "core/Globals.h"
#include "framework/controls/NumEdit.h"
#include "framework/report/ReportSettings.h"
#include "payments/TfamHZF000.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class CashierFixture
{
public:
    // The stand-in answers with `approvalTime` (yyyyMMddhhmmss) as its approval time.
    bool start(const QString &approvalTime)
    {
        CardTerminalId = QStringLiteral("ABC");
        SignPadPort = 0;
        if (!m_dir.isValid())
            return false;
        const QString ini = m_dir.filePath(QStringLiteral("KSCAT.ini"));
        standin::writeSettings(ini, {{QStringLiteral("ApprovalDateTime"), approvalTime},
                                     {QStringLiteral("StateFile"),
                                      m_dir.filePath(QStringLiteral("state"))}});
        m_terminal = std::make_unique<standin::Terminal>(ini);
        if (!m_terminal->start())
            return false;
        ReportSettings::setIniPath(m_dir.filePath(QStringLiteral("receipt.ini")));
        QSettings receipt(ReportSettings::iniPath(), QSettings::IniFormat);
        receipt.setValue(QStringLiteral("Receipt/Output"), QStringLiteral("pdf"));
        receipt.setValue(QStringLiteral("Receipt/PdfFolder"),
                         m_dir.filePath(QStringLiteral("print")));
        receipt.sync();
        return true;
    }

    // A fresh program folder with the client module, made current.
    bool enter()
    {
        m_program = std::make_unique<QTemporaryDir>();
        const QString folder = m_program->path() + QLatin1Char('/');
        if (!standin::copyFile(standin::modulePath(), folder + CardGateway::clientModule()))
            return false;
        AppFolder = folder;
        return QDir::setCurrent(folder);
    }

    void leave() { QDir::setCurrent(QDir::tempPath()); }

    // The cancellations (card and cash receipt) the stand-in has made so far: what reached the
    // network as a refund.
    int terminalCancellations() const
    {
        QFile state(m_dir.filePath(QStringLiteral("state")));
        if (!state.open(QIODevice::ReadOnly | QIODevice::Text))
            return 0;
        int n = 0;
        while (!state.atEnd())
            n += state.readLine().startsWith("C|") ? 1 : 0;
        return n;
    }

    // The approval numbers the card ledger holds for a bill key, in PAY_SEQ order.
    static QStringList approvalNumbers(db::Database &db, const QString &billNo)
    {
        QStringList numbers;
        db::Query q(db);
        q.setSql(QStringLiteral("SELECT AGREE_NO FROM IA030MS WHERE BILL_NO = :B ORDER BY "
                                "PAY_SEQ"));
        q.bind(QStringLiteral("B"), billNo);
        q.open();
        while (q.next())
            numbers << q.value(0).trimmed();
        q.close();
        return numbers;
    }

    // The daily log of the current program folder (every file of its log folder), as text.
    QString dailyLog() const
    {
        QString text;
        const QDir folder(AppFolder + QStringLiteral("log"));
        for (const QString &name : folder.entryList({QStringLiteral("*.log")}, QDir::Files)) {
            QFile f(folder.filePath(name));
            if (f.open(QIODevice::ReadOnly))
                text += QString::fromUtf8(f.readAll());
        }
        return text;
    }

    void stop()
    {
        m_terminal.reset();
        ReportSettings::setIniPath(QString());
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<standin::Terminal> m_terminal;
    std::unique_ptr<QTemporaryDir> m_program;
};

// A card of `amount` won approved in the payment frame as the cashier does it: the card tender,
// the amount, Enter, Enter on the instalment months.
inline void approveCardIn(TfamHZF000 *f, qint64 amount)
{
    f->selectTender(TfamHZF000::Card);
    f->wneCardAmt->setFocus();
    f->wneCardAmt->selectAll();
    QTest::keyClicks(f->wneCardAmt, QString::number(amount));
    QTest::keyClick(f->wneCardAmt, Qt::Key_Return);
    QTest::keyClick(f->wneCardHalbuMonth, Qt::Key_Return);
}
