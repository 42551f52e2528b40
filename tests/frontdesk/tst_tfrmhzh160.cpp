/*
 * Exercises the post-paid detail dialog only through the registered opener, the way other screens
 * reach it. open() schedules a zero-delay timer and then calls ShowPostPayDetail. The timer finds
 * the shown dialog, lets a lambda inspect it, and closes it. read() copies grid rows, footers,
 * payments and the print file into a Detail value, so comparisons run after the dialog is gone.
 * initTestCase points report output at a PDF folder inside a temporary directory and seeds one day
 * of visits, bills, lines and payments, which all slots share. Only one slot briefly renames the
 * payments table.
 */
#include "common/PostPayDetail.h"
#include "core/Db.h"
#include "framework/grid/RealGrid.h"
#include "framework/report/ReportSettings.h"
#include "frontdesk/TfrmHZH160.h"
#include "shell/MessageBoxes.h"
#include "shell/TfrmZZD000.h"
#include "support/PdfText.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

// The post-paid detail dialog, opened through ShowPostPayDetail as the settlement screens do:
// the sales lines of a team, a paying locker and a group, the footer sums, the payments of
// the current line's bill, a failing payment query, and the printout read back from its PDF.
//
// The day: team IC 07:00 = 201, 202, 203; paying locker 201-1 = 201, 202, 204; group E1 = 201,
// 202, 205. Bills: 201 has lounge bill L201 (two lines of one menu and one caddy line), a pro
// shop bill S201 (business place 1101) and an entry-fee bill G201 (1901, never listed); 202
// has the shade-house bill L202 whose lines the POS keeps under 2002/05 and a pro-shop bill
// S202; 203, 204 and 205 one lounge bill each.

namespace {

// Every seeded row is bound to this day through :D, and every ShowPostPayDetail call asks for it.
const QString kDay = QStringLiteral("20261214");

// Detail is a plain value, so what was read survives the dialog closing inside open().
struct Detail
{
    QStringList lines;     // "locker|bill|seq|menu|qty|amount|caddy", sorted unless grouped
    QStringList rawOrder;  // bill numbers in the order shown
    QString saleFooter;
    QString firstColumnFooter;
    QStringList payments;  // "name|amount" of the L201 line
    QString paymentFooter;
    // These are the payments read while the shade-house bill L202 is the current line, kept apart
    // from the L201 payments.
    QStringList l202Payments;
    // Filled only when read() is asked to print.
    QString printFile;
    bool opened = false;
};

} // namespace

class TestTfrmHZH160 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void registeredOpener();
    void unitDetail_data();
    void unitDetail();
    void failingPaymentQueryLeavesGridEmpty();
    void printsTotalToPdf();

private:
    // Opens the dialog through ShowPostPayDetail and runs `look` while it is shown.
    bool open(const QString &unit, const std::function<void(TfrmHZH160 *)> &look);
    static Detail read(TfrmHZH160 *dialog, bool print);

    std::unique_ptr<TfrmZZD000> m_dm;
    QTemporaryDir m_dir;
};

void TestTfrmHZH160::initTestCase()
{
    MessageSeam::script();
    QVERIFY(m_dir.isValid());
    // The ini path is set before it is written, and the braces close QSettings after sync. This
    // way the dialog's print step finds PDF output aimed at m_dir.
    ReportSettings::setIniPath(m_dir.filePath(QStringLiteral("report.ini")));
    {
        QSettings ini(ReportSettings::iniPath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Report/Output"), QStringLiteral("pdf"));
        ini.setValue(QStringLiteral("Report/PdfFolder"), m_dir.filePath(QStringLiteral("print")));
        ini.sync();
    }
    db::Database setup(QStringLiteral("hzh160_setup"));
    QString error;
    QVERIFY2(TestDb::openWithSchema(setup, &error), qPrintable(error));
    const QHash<QString, QString> day{{QStringLiteral("D"), kDay}};
    setup.exec(QStringLiteral("INSERT INTO JA010MS (UPJANG_CODE, UPJANG_NAME) VALUES "
                              "('2002', '골프라운지'), ('2003', '그늘집1T'), ('1101', '프로샵'), "
                              "('1901', '기타매출')"));
    // This maps business place 2003 POS 01 onto 2002 POS 05. That is why L202 shows the 7000 line
    // kept under 2002/05 and never the 99000 line under 2003/01, and why its payment is found
    // under 2002/05.
    setup.exec(QStringLiteral("INSERT INTO JA020MS (UPJANG_CODE, POS_NO, MULTI_UPJANG_CODE, "
                              "MULTI_POS_NO) VALUES ('2003', '01', '2002', '05')"));
    setup.exec(QStringLiteral("INSERT INTO JB010MS (UPJANG_CODE, MENU_CODE, MENU_NAME) VALUES "
                              "('2002', 'M1', '생맥주'), ('2002', 'M2', '김밥'), "
                              "('1101', 'M9', '골프공'), ('1901', 'M0', '기타')"));
    // Visit 204 belongs to another team and group but pays on locker 201, so it appears only in
    // the paying-locker case.
    setup.exec(QStringLiteral(
                   "INSERT INTO HA010MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, COME_COURSE, COME_TIME, "
                   "JIBUL_LOCKER_NO, JIBUL_LOCKER_SEQ, EVENT_NO, PAY_YN) VALUES "
                   "(:D, '201', 1, 'IC', '0700', '201', 1, 'E1', 'N'), "
                   "(:D, '202', 1, 'IC', '0700', '201', 1, 'E1', 'N'), "
                   "(:D, '203', 1, 'IC', '0700', '203', 1, 'E2', 'N'), "
                   "(:D, '204', 1, 'OC', '0800', '201', 1, 'E3', 'N'), "
                   "(:D, '205', 1, 'OC', '0800', '205', 1, 'E1', 'N')"),
               day);
    setup.exec(QStringLiteral(
                   "INSERT INTO HA030MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, SALE_YN, SEQ_NO, "
                   "SALE_AMT, TEMP_LOCKER_NO, DECI_LOCKER_NO, DECI_LOCKER_SEQ) VALUES "
                   "(:D, '2002', '01', 'L201', 'Y', '1', 25000, '999', '201', 1), "
                   "(:D, '1101', '01', 'S201', 'Y', '1', 30000, '999', '201', 1), "
                   "(:D, '1901', '01', 'G201', 'Y', '1', 50000, '201', '201', 1), "
                   "(:D, '2003', '01', 'L202', 'Y', '1', 7000, '999', '202', 1), "
                   "(:D, '1101', '01', 'S202', 'Y', '1', 6000, '999', '202', 1), "
                   "(:D, '2002', '01', 'L203', 'Y', '1', 4000, '999', '203', 1), "
                   "(:D, '2002', '01', 'L204', 'Y', '1', 3000, '999', '204', 1), "
                   "(:D, '2002', '01', 'L205', 'Y', '1', 2000, '999', '205', 1)"),
               day);
    setup.exec(QStringLiteral(
                   "INSERT INTO IA010MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, BILL_SEQ, "
                   "SALE_YN, MENU_CODE, UNIT_AMT, SALE_QTY, DC_RATE, DC_AMT, SALE_AMT, "
                   "COOK_METHOD) VALUES "
                   "(:D, '2002', '01', 'L201', 1, 'Y', 'M1', 10000, 1, 0, 0, 10000, 'N'), "
                   "(:D, '2002', '01', 'L201', 2, 'Y', 'M1', 10000, 1, 0, 0, 10000, 'N'), "
                   "(:D, '2002', '01', 'L201', 3, 'Y', 'M2', 5000, 1, 0, 0, 5000, 'Y'), "
                   "(:D, '1101', '01', 'S201', 1, 'Y', 'M9', 30000, 1, 0, 0, 30000, 'N'), "
                   "(:D, '1901', '01', 'G201', 1, 'Y', 'M0', 50000, 1, 0, 0, 50000, 'N'), "
                   "(:D, '2002', '05', 'L202', 1, 'Y', 'M1', 7000, 1, 0, 0, 7000, 'N'), "
                   "(:D, '2003', '01', 'L202', 1, 'Y', 'M1', 99000, 1, 0, 0, 99000, 'N'), "
                   "(:D, '1101', '01', 'S202', 1, 'Y', 'M9', 6000, 1, 0, 0, 6000, 'N'), "
                   "(:D, '2002', '01', 'L203', 1, 'Y', 'M2', 4000, 1, 0, 0, 4000, 'N'), "
                   "(:D, '2002', '01', 'L204', 1, 'Y', 'M2', 3000, 1, 0, 0, 3000, 'N'), "
                   "(:D, '2002', '01', 'L205', 1, 'Y', 'M2', 2000, 1, 0, 0, 2000, 'N')"),
               day);
    // L201 has one code-110 payment of 5000 and two code-120 payments that unitDetail expects
    // summed into one 20000 line, so the footer is 5000 + 20000 = 25,000.
    setup.exec(QStringLiteral(
                   "INSERT INTO IA020MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, PAY_SEQ, "
                   "PAY_CODE, SALE_AMT) VALUES "
                   "(:D, '2002', '01', 'L201', 1, '110', 5000), "
                   "(:D, '2002', '01', 'L201', 2, '120', 15000), "
                   "(:D, '2002', '01', 'L201', 3, '120', 5000), "
                   "(:D, '2002', '05', 'L202', 1, '110', 7000)"),
               day);
    const db::ConnectTarget dbTarget = TestDb::targetOf(setup);
    setup.close();
    m_dm = std::make_unique<TfrmZZD000>(dbTarget);
    QVERIFY(m_dm->ok());
    // Installs the opener that ShowPostPayDetail uses; cleanupTestCase removes it by setting an
    // empty opener.
    RegisterPostPayDetail();
}

void TestTfrmHZH160::cleanupTestCase()
{
    SetPostPayDetailOpener({});
    ReportSettings::setIniPath(QString());
    m_dm.reset();
    MessageSeam::stop();
}

void TestTfrmHZH160::init()
{
    MessageSeam::clear();
}

bool TestTfrmHZH160::open(const QString &unit, const std::function<void(TfrmHZH160 *)> &look)
{
    bool seen = false;
    // A zero-delay timer only fires once ShowPostPayDetail is processing events, which means while
    // the dialog is shown.
    QTimer::singleShot(0, this, [&] {
        // The active modal widget is tried first. If none is found, every visible top-level widget
        // is scanned for the dialog.
        TfrmHZH160 *dialog = qobject_cast<TfrmHZH160 *>(QApplication::activeModalWidget());
        if (!dialog) {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto d = qobject_cast<TfrmHZH160 *>(w); d && d->isVisible())
                    dialog = d;
            }
        }
        if (!dialog)
            return;
        seen = true;
        look(dialog);
        // Closing through the button ends the dialog so that ShowPostPayDetail can return to
        // open().
        dialog->bbtClose->click();
    });
    const bool opened = ShowPostPayDetail(unit, kDay, QStringLiteral("201"), QStringLiteral("1"));
    // Both conditions are required: the opener must report success, and the timer must actually
    // have found the dialog.
    return opened && seen;
}

Detail TestTfrmHZH160::read(TfrmHZH160 *dialog, bool print)
{
    Detail d;
    d.opened = true;
    TRealGrid *sale = dialog->findChild<TRealGrid *>(QStringLiteral("rgrSale"));
    TRealGrid *ipgum = dialog->findChild<TRealGrid *>(QStringLiteral("rgrIpgum"));
    // If either grid is missing, the returned Detail has no lines.
    if (!sale || !ipgum)
        return d;
    const auto field = [sale](int r, const char *name) {
        return sale->cell(r, QLatin1String(name));
    };
    for (int r = 0; r < sale->rowCount(); ++r) {
        d.lines << QStringList{field(r, "LOCKER_NO"), field(r, "BILL_NO"), field(r, "SEQ_NO"),
                               field(r, "MENU_NAME"), field(r, "SALE_QTY"), field(r, "SALE_AMT"),
                               field(r, "CADDY_YN")}
                       .join(QLatin1Char('|'));
        d.rawOrder << field(r, "BILL_NO");
    }
    d.saleFooter = sale->footerText(QStringLiteral("SALE_AMT"));
    d.firstColumnFooter = sale->footerText(0);
    const auto payments = [ipgum] {
        QStringList out;
        for (int r = 0; r < ipgum->rowCount(); ++r)
            out << ipgum->cell(r, QStringLiteral("PAY_NAME")) + QLatin1Char('|')
                       + ipgum->cell(r, QStringLiteral("SALE_AMT"));
        return out;
    };
    // Making a row current is expected to reload the payment grid for that row's bill, and
    // payments() reads it immediately afterwards. L201 is visited last, so the payment footer read
    // next belongs to L201.
    const auto goTo = [sale](const QString &bill) {
        for (int r = 0; r < sale->rowCount(); ++r) {
            if (sale->cell(r, QStringLiteral("BILL_NO")) == bill) {
                sale->setCurrentRow(r);
                return;
            }
        }
    };
    goTo(QStringLiteral("L202"));
    d.l202Payments = payments();
    goTo(QStringLiteral("L201"));
    d.payments = payments();
    d.paymentFooter = ipgum->footerText(QStringLiteral("SALE_AMT"));
    if (print) {
        dialog->bbtPrint->click();
        d.printFile = dialog->lastPrintFile();
    }
    return d;
}

void TestTfrmHZH160::registeredOpener()
{
    QVERIFY(HasPostPayDetailOpener());
    QString title;
    QStringList captions;
    QStringList buttons;
    QVERIFY(open(QStringLiteral("A"), [&](TfrmHZH160 *dialog) {
        title = dialog->windowTitle();
        for (const char *name : {"lblSale", "lblIpgum"}) {
            if (auto l = dialog->findChild<QLabel *>(QLatin1String(name)))
                captions << l->text();
        }
        TRealGrid *sale = dialog->rgrSale;
        // Column titles are collected in visible order, and the print button's text and object
        // name are appended after them.
        for (int c : sale->visibleColumns())
            buttons << sale->columnTitle(c);
        buttons << dialog->bbtPrint->text() << dialog->bbtPrint->objectName();
    }));
    QCOMPARE(title, QStringLiteral("업장후불 상세내역"));
    QCOMPARE(captions, (QStringList{QStringLiteral(" 판매내역"), QStringLiteral(" 입금내역")}));
    QCOMPARE(buttons, (QStringList{"락카번호", "업장명", "POS번호", "전표번호", "순번", "판매여부",
                                   "메뉴명", "단가", "판매수량", "할인율", "할인금액", "판매금액",
                                   "캐디이용여부", "출력", "bbtPrint"}));
    // Missing inputs open nothing.
    QVERIFY(!ShowPostPayDetail(QStringLiteral("A"), kDay, QString(), QStringLiteral("1")));
}

void TestTfrmHZH160::unitDetail_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("sum");
    QTest::addColumn<bool>("ordered");

    // Team: the visit's own pro-shop bill as one "락카후불" line; 202's pro-shop bill not at all.
    QTest::newRow("A team") << "A"
                            << QStringList{"201|L201|1|생맥주|1|10000|",
                                           "201|L201|2|생맥주|1|10000|",
                                           "201|L201|3|김밥|1|5000|캐디이용",
                                           "201|S201|1|락카후불||30000|",
                                           "202|L202|1|생맥주|1|7000|",
                                           "203|L203|1|김밥|1|4000|"}
                            << "66,000" << false;
    // Paying locker: one bill's lines of one menu summed.
    QTest::newRow("B paying locker") << "B"
                                     << QStringList{"201|L201|1|생맥주|2|20000|",
                                                    "201|L201|3|김밥|1|5000|캐디이용",
                                                    "201|S201|1|골프공|1|30000|",
                                                    "202|L202|1|생맥주|1|7000|",
                                                    "202|S202|1|골프공|1|6000|",
                                                    "204|L204|1|김밥|1|3000|"}
                                     << "71,000" << false;
    // Group: ordered by locker, business place, POS, bill and line.
    QTest::newRow("C group") << "C"
                             << QStringList{"201|S201|1|골프공|1|30000|",
                                            "201|L201|1|생맥주|1|10000|",
                                            "201|L201|2|생맥주|1|10000|",
                                            "201|L201|3|김밥|1|5000|캐디이용",
                                            "202|S202|1|골프공|1|6000|",
                                            "202|L202|1|생맥주|1|7000|",
                                            "205|L205|1|김밥|1|2000|"}
                             << "70,000" << true;
}

void TestTfrmHZH160::unitDetail()
{
    QFETCH(QString, unit);
    QFETCH(QStringList, lines);
    QFETCH(QString, sum);
    QFETCH(bool, ordered);
    Detail d;
    QVERIFY(open(unit, [&](TfrmHZH160 *dialog) { d = read(dialog, false); }));
    QStringList got = d.lines;
    // For the two unordered units, both sides are sorted so only content is compared; the group's
    // order is checked exactly as shown.
    if (!ordered) {
        got.sort();
        lines.sort();
    }
    QCOMPARE(got, lines);
    QCOMPARE(d.saleFooter, sum);
    QCOMPARE(d.firstColumnFooter, QStringLiteral("SUM"));
    // The payments of the current line's bill, per payment kind.
    QCOMPARE(d.payments,
             (QStringList{QStringLiteral("현금|5000"), QStringLiteral("신용카드|20000")}));
    QCOMPARE(d.paymentFooter, QStringLiteral("25,000"));
    QCOMPARE(d.l202Payments, QStringList{QStringLiteral("현금|7000")});
    QVERIFY(MessageSeam::shown().isEmpty());
}

void TestTfrmHZH160::failingPaymentQueryLeavesGridEmpty()
{
    // The table is renamed before opening, so the payment query fails when the dialog loads. It is
    // renamed back before any QVERIFY can return early, so printsTotalToPdf still finds it.
    dbsDB().exec(QStringLiteral("ALTER TABLE IA020MS RENAME TO IA020MS_AWAY"));
    Detail d;
    const bool opened =
        open(QStringLiteral("A"), [&](TfrmHZH160 *dialog) { d = read(dialog, false); });
    dbsDB().exec(QStringLiteral("ALTER TABLE IA020MS_AWAY RENAME TO IA020MS"));
    QVERIFY(opened);
    // All six sales lines of the team still load, and the failure shows no message.
    QCOMPARE(d.lines.size(), 6);
    QVERIFY(d.payments.isEmpty());
    QVERIFY(MessageSeam::shown().isEmpty());
}

void TestTfrmHZH160::printsTotalToPdf()
{
    Detail d;
    QVERIFY(open(QStringLiteral("A"), [&](TfrmHZH160 *dialog) { d = read(dialog, true); }));
    QVERIFY(MessageSeam::shown().isEmpty());
    QVERIFY2(!d.printFile.isEmpty() && QFile::exists(d.printFile), qPrintable(d.printFile));
    const QString text = pdfText(d.printFile);
    QVERIFY2(text.contains(QStringLiteral("업장후불 상세내역")), qPrintable(text));
    // The sum must appear after the SUM label, matching the team footer of 66,000.
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("SUM.*66,000"))), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("락카후불")), qPrintable(text));
    // The team's detail must fit on a single page.
    QCOMPARE(pdfInfo(d.printFile, QStringLiteral("Pages")), QStringLiteral("1"));
}

QTEST_MAIN(TestTfrmHZH160)
#include "tst_tfrmhzh160.moc"
