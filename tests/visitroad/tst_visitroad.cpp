// A day's visit road through the real screens, as the desk, the starter and the cashier walk
// it, checking what the database holds after each step:
//   1. the desk checks a four-player team in (a member and three guests, lockers from the
//      board, a rental, a fee change) and confirms the game progress (TfrmHAI010);
//   2. the starter assigns a caddy and a cart and the team sheet is printed (TfrmHCI010);
//   3. the cashier settles the team: a card at the terminal stand-in and cash with a cash
//      receipt issued in the real cash-receipt dialog, the receipts read back (TfrmHAI030);
//   4. a second team is checked in, prepaid (TfrmHAI020) and its rest settled;
//   5. the first team's settlement is cancelled whole (F6, with its card and cash receipt)
//      and paid again;
//   6. the day is checked clean and closed on the closing screen (TfrmHBI010).
// The steps are the test functions in order: each goes on from where the one before left the
// day, so they run together or not at all.

#include "../cardgateway/StandInFixture.h"
#include "../frontdesk/CheckinFixture.h"
#include "VisitRoadDay.h"

#include "cardgateway/CardGateway.h"
#include "closing/TfrmHBI010.h"
#include "common/CardServices.h"
#include "common/LockerServices.h"
#include "core/Globals.h"
#include "core/Utils.h"
#include "course/TfrmHCI010.h"
#include "course/TfrmHZH130.h"
#include "framework/controls/CodeCombo.h"
#include "framework/controls/MaskEdit.h"
#include "framework/controls/NumEdit.h"
#include "framework/controls/NumEdit.h"
#include "framework/grid/RealGrid.h"
#include "framework/report/ReportSettings.h"
#include "frontdesk/CheckinDialogs.h"
#include "frontdesk/TfrmHZH030.h"
#include "frontdesk/TfrmHZH050.h"
#include "payments/TfamHZF000.h"
#include "payments/TfrmHZH090.h"
#include "payments/TfrmHZH110.h"
#include "payments/TfrmHZH120.h"
#include "payments/TfrmHZH180.h"
#include "server/DayCheck.h"
#include "settlement/ChargeQuery.h"
#include "settlement/PrepaidQuery.h"
#include "settlement/TfrmHAI020.h"
#include "settlement/TfrmHAI030.h"
#include "shell/MessageBoxes.h"
#include "shell/TfrmZZD000.h"
#include "support/PdfText.h"
#include "support/TestDb.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace visitroad;
using checkintest::CheckinScreen;

namespace {

// The approvals that stand on a bill key (positive, not cancelled by a negative row of the same
// card naming them).
const char *kStandingApprovals =
    "SELECT COUNT(*) FROM IA030MS A WHERE A.SALE_DATE = :D AND A.BILL_NO = :B AND "
    "A.NORMAL_AGREE_YN = 'Y' AND A.SALE_AMT > 0 AND NOT EXISTS (SELECT 1 FROM IA030MS X WHERE "
    "X.SALE_DATE = A.SALE_DATE AND X.BILL_NO = A.BILL_NO AND X.SALE_AMT < 0 AND "
    "X.ORG_AGREE_NO = A.AGREE_NO AND X.CARD_NO = A.CARD_NO)";

const QString kPhone = QStringLiteral("01012345678");
const QString kClubs = QStringLiteral("2001230001");   // golf clubs, 30,000 won
const qint64 kCard = 100000;

QStringList messagesShown()
{
    QStringList out;
    for (const MessageSeam::Shown &s : MessageSeam::shown())
        out << s.kind + QLatin1Char(':') + s.message;
    return out;
}

// Messages of the kinds that report a fault.
QStringList faultsShown()
{
    QStringList out;
    for (const MessageSeam::Shown &s : MessageSeam::shown()) {
        if (s.kind == QLatin1String("error") || s.message.contains(QStringLiteral("못했"))
            || s.message.contains(QStringLiteral("에러")))
            out << s.kind + QLatin1Char(':') + s.message;
    }
    return out;
}

QString won(qint64 amount)
{
    return QLocale(QLocale::English).toString(amount);
}

// The cashier at the cash-receipt dialog that the payment dialog runs modally after a cash
// payment: while armed, a visible TfrmHZH180 is answered as the customer asks (the phone
// number typed and the receipt issued, or closed without a receipt when no number is given).
class CashReceiptDesk : public QObject
{
public:
    CashReceiptDesk()
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
    }
    void arm(const QString &phone)
    {
        m_phone = phone;
        seen = 0;
        shownAmount = -1;
        printouts.clear();
        m_timer.start();
    }
    void disarm() { m_timer.stop(); }

    int seen = 0;
    qint64 shownAmount = -1;   // the cash amount the dialog offered
    QList<ReceiptPrintout> printouts;

private:
    void poll()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto d = qobject_cast<TfrmHZH180 *>(w);
            if (!d || !d->isVisible() || d == m_busy)
                continue;
            m_busy = d;
            ++seen;
            shownAmount = d->AG_CASH_AMT->value();
            if (m_phone.isEmpty()) {
                d->reject();
            } else {
                d->AG_TwoTrack->setText(m_phone);
                QTest::mouseClick(d->bbt_Agree_OK, Qt::LeftButton);
                printouts = d->printouts();
                if (d->isVisible())
                    d->reject();   // refused: the messages say why
            }
            m_busy = nullptr;
            return;
        }
    }

    QTimer m_timer;
    QString m_phone;
    QPointer<TfrmHZH180> m_busy;
};

// The fee settlement with its dialogs driven by the test; the payment dialog is the real one,
// and so is the cash-receipt dialog it opens (answered by CashReceiptDesk).
class SettlementScreen : public TfrmHAI030
{
public:
    std::function<bool(TfrmHZH120 &)> onPayment;
    std::function<bool(TfrmHZH180 &)> onCashReceipt;
    std::function<bool(TfrmHZH110 &)> onCardCancel;
    QStringList opened;

protected:
    bool execDialog(QDialog &dialog) override
    {
        opened << dialog.objectName();
        if (auto d = qobject_cast<TfrmHZH120 *>(&dialog))
            return onPayment && onPayment(*d);
        if (auto d = qobject_cast<TfrmHZH180 *>(&dialog))
            return onCashReceipt && onCashReceipt(*d);
        if (auto d = qobject_cast<TfrmHZH110 *>(&dialog))
            return onCardCancel && onCardCancel(*d);
        return false;
    }
};

class PrepaidScreen : public TfrmHAI020
{
public:
    std::function<bool(TfrmHZH090 &)> onPayment;
    QStringList opened;

protected:
    bool execDialog(QDialog &dialog) override
    {
        opened << dialog.objectName();
        if (auto d = qobject_cast<TfrmHZH090 *>(&dialog))
            return onPayment && onPayment(*d);
        return false;
    }
};

// A card of `amount` at the terminal stand-in, as the cashier keys it into the tender frame.
void approveCard(TfamHZF000 *f, qint64 amount)
{
    f->selectTender(TfamHZF000::Card);
    f->wneCardAmt->setFocus();
    f->wneCardAmt->selectAll();
    QTest::keyClicks(f->wneCardAmt, QString::number(amount));
    QTest::keyClick(f->wneCardAmt, Qt::Key_Return);
    QTest::keyClick(f->wneCardHalbuMonth, Qt::Key_Return);
}

struct Member
{
    QString no;
    QString name;
};

} // namespace

class TestVisitRoad : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void checkInFirstTeam();
    void starterAssignsCaddyAndCart();
    void cashierSettlesWithCardAndCash();
    void secondTeamPrepaid();
    void settlementCancelledAndPaidAgain();
    void dayClosed();

private:
    QString one(const QString &sql, const QHash<QString, QString> &params = {});
    QStringList dayFindings();
    QString inList(const QStringList &lockers) const;
    void settleTeam(SettlementScreen &form, const QString &locker, qint64 card,
                    const QString &phone, qint64 *total);
    int rowOf(TRealGrid *grid, int column, const QString &value) const;
    // The day's cart charges, and the front desk's price of one cart.
    QString cartCharge() { return one(QStringLiteral("SELECT SUM(SALE_AMT) FROM HA020MS WHERE "
                                                     "SALE_DATE = :D AND MENU_GUBUN = '22'")); }
    QString cartPrice() { return one(QStringLiteral("SELECT MAX(UNIT_AMT) FROM JB010MS WHERE "
                                                    "UPJANG_CODE = '2001' AND "
                                                    "MENU_GUBUN_CODE = '22'")); }
    void checkIn(CheckinScreen *form, const QString &course, const QString &rsvNo,
                 const QList<QPair<QString, QString>> &players, const QString &memberNo);

    std::unique_ptr<TfrmZZD000> m_dm;
    QTemporaryDir m_dir;
    std::unique_ptr<standin::Terminal> m_terminal;
    std::unique_ptr<QTemporaryDir> m_program;
    CashReceiptDesk m_receiptDesk;
    Member m_member;
    QStringList m_lockers;   // team one: four, team two: two
    QStringList teamOne() const { return m_lockers.mid(0, 4); }
    QStringList teamTwo() const { return m_lockers.mid(4, 2); }
    bool m_broken = false;   // a step failed: the ones after it have no day to go on from
};

QString TestVisitRoad::one(const QString &sql, const QHash<QString, QString> &params)
{
    QHash<QString, QString> p = params;
    if (sql.contains(QStringLiteral(":D")))
        p.insert(QStringLiteral("D"), kDay);   // the road's day
    return dbsDB().scalar(sql, p).trimmed();
}

QStringList TestVisitRoad::dayFindings()
{
    QStringList out;
    for (const server::DayFinding &f : server::checkDay(dbsDB(), kDay))
        out << server::dayFindingKindName(f.kind) + QLatin1Char(' ') + f.key + QLatin1Char(' ')
                   + f.description;
    return out;
}

// "'101', '102'": locker numbers the road picked itself from the board, never typed text.
QString TestVisitRoad::inList(const QStringList &lockers) const
{
    QStringList quoted;
    for (const QString &l : lockers)
        quoted << QLatin1Char('\'') + l + QLatin1Char('\'');
    return quoted.join(QStringLiteral(", "));
}

int TestVisitRoad::rowOf(TRealGrid *grid, int column, const QString &value) const
{
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (grid->cell(r, column).trimmed() == value)
            return r;
    }
    return -1;
}

void TestVisitRoad::initTestCase()
{
    MessageSeam::script();
    server::registerServer();
    db::Database setup(QStringLiteral("visitroad_setup"));
    QString error;
    QVERIFY2(TestDb::openWithSchema(setup, &error), qPrintable(error));
    seedClub(setup);
    seedDay(setup);
    // A member whose name no other member has: the name alone finds him.
    {
        db::Query q(setup);
        q.setSql(QStringLiteral(
            "SELECT MIN(MEMBER_NO), MEMBER_NAME FROM BB010MS WHERE COALESCE(CANCEL_DATE, '') = '' "
            "AND USE_DATE_TO >= :D GROUP BY MEMBER_NAME HAVING COUNT(*) = 1 "
            "ORDER BY MIN(MEMBER_NO)"));
        q.bind(QStringLiteral("D"), kDay);
        q.open();
        QVERIFY(q.next());
        m_member = {q.value(0).trimmed(), q.value(1).trimmed()};
    }
    // Vacant lockers of the men's rooms, in board order.
    {
        db::Query q(setup);
        q.setSql(QStringLiteral("SELECT LOCKER_NO FROM HA200MS WHERE LOCKER_STAT = 'V' AND "
                                "DIVIDE_CODE = 'C' ORDER BY LOCKER_NO"));
        q.open();
        while (q.next() && m_lockers.size() < 6)
            m_lockers << q.value(0).trimmed();
        QCOMPARE(m_lockers.size(), 6);
    }
    const db::ConnectTarget target = TestDb::targetOf(setup);
    setup.close();
    m_dm = std::make_unique<TfrmZZD000>(target);
    QVERIFY(m_dm->ok());
    EmpNo = kEmp;
    LocalIp = QStringLiteral("10.0.0.31");
    CardTerminalId = QStringLiteral("ABC");
    SignPadPort = 0;
    dbsDB().setCallContext({kEmp, LocalIp, {}});

    QVERIFY(m_dir.isValid());
    const QString ini = m_dir.filePath(QStringLiteral("KSCAT.ini"));
    standin::writeSettings(ini, {{QStringLiteral("ApprovalDateTime"),
                                  QVariant(kDay + QStringLiteral("101510"))},
                                 {QStringLiteral("StateFile"),
                                  m_dir.filePath(QStringLiteral("state"))}});
    m_terminal = std::make_unique<standin::Terminal>(ini);
    QVERIFY2(m_terminal->start(), "the terminal stand-in did not start");
    m_program = std::make_unique<QTemporaryDir>();
    const QString folder = m_program->path() + QLatin1Char('/');
    QVERIFY(standin::copyFile(standin::modulePath(), folder + CardGateway::clientModule()));
    QVERIFY(QDir::setCurrent(folder));
    AppFolder = folder;

    // Receipts and the team sheet go to PDF files.
    ReportSettings::setIniPath(m_dir.filePath(QStringLiteral("print.ini")));
    QSettings print(ReportSettings::iniPath(), QSettings::IniFormat);
    print.setValue(QStringLiteral("Receipt/Output"), QStringLiteral("pdf"));
    print.setValue(QStringLiteral("Receipt/PdfFolder"), m_dir.filePath(QStringLiteral("receipts")));
    print.setValue(QStringLiteral("TeamSheet/Output"), QStringLiteral("pdf"));
    print.setValue(QStringLiteral("Report/PdfFolder"), m_dir.filePath(QStringLiteral("reports")));
    print.sync();
}

void TestVisitRoad::cleanupTestCase()
{
    m_receiptDesk.disarm();
    CheckinDialogs::setShownHook({});
    SetAssignDialogHook({});
    m_terminal.reset();
    ReportSettings::setIniPath(QString());
    QDir::setCurrent(QDir::tempPath());
    m_dm.reset();
    MessageSeam::stop();
}

void TestVisitRoad::init()
{
    if (m_broken)
        QSKIP("an earlier step of the road failed");
    // Marked broken until the step ends well (cleared at its end).
    m_broken = true;
    MessageSeam::clear();
}

// Types the team into the current tee time and saves it; the first player is the member.
void TestVisitRoad::checkIn(CheckinScreen *form, const QString &course, const QString &rsvNo,
                            const QList<QPair<QString, QString>> &players,
                            const QString &memberNo)
{
    checkintest::search(form, kDay);
    QVERIFY(!form->isSearchMode());
    QVERIFY(checkintest::chooseTeeTime(form, course, QStringLiteral("0800")));
    QCOMPARE(form->context().RsvNo, rsvNo);
    for (int i = 0; i < players.size(); ++i) {
        if (i > 0)
            form->bbtAdd->click();
        checkintest::typePlayer(form, players.at(i).first, players.at(i).second,
                                i == 0 ? memberNo : QString());
        QCOMPARE(form->edtLockerNo->text(), players.at(i).second);
    }
    // One cart for the team.
    form->wnePostCart->setValue(1);
    MessageSeam::clear();
    checkintest::save(form);
    QVERIFY2(faultsShown().isEmpty(), qPrintable(messagesShown().join(u'|')));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA010MS WHERE SALE_DATE = :D AND "
                                "RSV_NO = :R"),
                 {{"R", rsvNo}}),
             QString::number(players.size()));
}

// --- 1. The desk ---------------------------------------------------------------------------

void TestVisitRoad::checkInFirstTeam()
{
    std::unique_ptr<CheckinScreen> form(checkintest::showScreen());
    QVERIFY(form->isActiveWindow());
    const QStringList lockers = teamOne();
    const QList<QPair<QString, QString>> players{{m_member.name, lockers[0]},
                                                 {QStringLiteral("방문갑"), lockers[1]},
                                                 {QStringLiteral("방문을"), lockers[2]},
                                                 {QStringLiteral("방문병"), lockers[3]}};
    checkIn(form.get(), QStringLiteral("IC"), kTeamOneRsv, players, m_member.no);
    if (QTest::currentTestFailed())
        return;
    // The board handed each player his locker, and the lockers are in use now.
    QVERIFY(form->boardAnswers.isEmpty());
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA200MS WHERE LOCKER_STAT = 'I' AND "
                                "LOCKER_NO IN (%1)").arg(inList(lockers))),
             QStringLiteral("4"));
    QCOMPARE(one(QStringLiteral("SELECT MEMBER_NO FROM HA010MS WHERE SALE_DATE = :D AND "
                                "LOCKER_NO = :L"),
                 {{"L", lockers[0]}}),
             m_member.no);
    // Each player pays for himself; each has his green fee, and the team's one cart is
    // shared among the four payers.
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA010MS WHERE SALE_DATE = :D AND "
                                "JIBUL_LOCKER_NO = LOCKER_NO AND PAY_YN = 'N'")),
             QStringLiteral("4"));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(DISTINCT LOCKER_NO) FROM HA020MS WHERE "
                                "SALE_DATE = :D AND MENU_GUBUN = '21' AND SALE_AMT > 0")),
             QStringLiteral("4"));
    QCOMPARE(cartCharge(), cartPrice());

    // A rental for the first guest.
    form->rgrGrid->setFocus();
    form->rgrGrid->setCurrentRow(1);
    QCOMPARE(form->edtLockerNo->text(), lockers[1]);
    bool rentShown = false;
    CheckinDialogs::setShownHook([&](QDialog *dialog) {
        auto rent = qobject_cast<TfrmHZH030 *>(dialog);
        QVERIFY(rent);
        rentShown = true;
        int row = -1;
        for (int r = 0; r < rent->rgrGrid->rowCount(); ++r) {
            if (rent->rgrGrid->cell(r, QStringLiteral("MENU_CODE")) == kClubs)
                row = r;
        }
        QVERIFY(row >= 0);
        rent->rgrGrid->setCell(row, QStringLiteral("RENT_YN"), QStringLiteral("Y"));
        rent->bbtOK->click();
    });
    MessageSeam::clear();
    form->bbtRent->click();
    CheckinDialogs::setShownHook({});
    QVERIFY(rentShown);
    QVERIFY2(faultsShown().isEmpty(), qPrintable(messagesShown().join(u'|')));
    QCOMPARE(one(QStringLiteral("SELECT LOCKER_NO || '/' || MENU_CODE || '/' || SALE_AMT FROM "
                                "HA020MS WHERE SALE_DATE = :D AND MENU_GUBUN = '23'")),
             lockers[1] + QStringLiteral("/") + kClubs + QStringLiteral("/30000"));

    // A fee change for the second guest: another charge kind, on a manager's password.
    form->rgrGrid->setFocus();
    form->rgrGrid->setCurrentRow(2);
    QCOMPARE(form->edtLockerNo->text(), lockers[2]);
    const QString greenBefore = one(QStringLiteral(
        "SELECT SUM(SALE_AMT) FROM HA020MS WHERE SALE_DATE = :D AND LOCKER_NO = :L AND "
        "MENU_GUBUN = '21'"), {{"L", lockers[2]}});
    bool feeShown = false;
    CheckinDialogs::setShownHook([&](QDialog *dialog) {
        auto change = qobject_cast<TfrmHZH050 *>(dialog);
        QVERIFY(change);
        feeShown = true;
        QVERIFY(change->cboCharge->setValue(QStringLiteral("95")));
        change->edtEmpNo->setText(kEmp);
        change->edtPassWork->setText(kPassword);
        change->memRemark->setPlainText(QStringLiteral("동반 초청 요금"));
        change->bbtOK->click();
        QCOMPARE(change->result(), int(QDialog::Accepted));
    });
    MessageSeam::clear();
    form->sbtChargeChange->click();
    CheckinDialogs::setShownHook({});
    QVERIFY(feeShown);
    QCOMPARE(form->edtChargeCode->text(), QStringLiteral("95"));
    checkintest::save(form.get());
    QVERIFY2(faultsShown().isEmpty(), qPrintable(messagesShown().join(u'|')));
    QCOMPARE(one(QStringLiteral("SELECT CHARGE_GUBUN FROM HA010MS WHERE SALE_DATE = :D AND "
                                "LOCKER_NO = :L"),
                 {{"L", lockers[2]}}),
             QStringLiteral("95"));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA015HS WHERE LOCKER_NO = :L"),
                 {{"L", lockers[2]}}),
             QStringLiteral("1"));
    const QString greenAfter = one(QStringLiteral(
        "SELECT SUM(SALE_AMT) FROM HA020MS WHERE SALE_DATE = :D AND LOCKER_NO = :L AND "
        "MENU_GUBUN = '21'"), {{"L", lockers[2]}});
    // The green fee follows the new charge kind (the demo fee table prices "95" apart from a
    // guest's "99").
    const QString guestGreen = one(QStringLiteral(
        "SELECT SUM(SALE_AMT) FROM HA020MS WHERE SALE_DATE = :D AND LOCKER_NO = :L AND "
        "MENU_GUBUN = '21'"), {{"L", lockers[3]}});
    QCOMPARE(greenBefore, guestGreen);
    QVERIFY2(greenAfter != greenBefore && greenAfter.toLongLong() > 0,
             qPrintable(greenBefore + QStringLiteral(" -> ") + greenAfter));
    // Still four players, still one cart.
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA010MS WHERE SALE_DATE = :D")),
             QStringLiteral("4"));
    QCOMPARE(cartCharge(), cartPrice());

    // The game progress confirmed (F10): one caddy and one cart for the team.
    QVERIFY(form->sbtRoundSave->isEnabled());
    form->wnePostCady->setValue(1);
    form->wnePostCart->setValue(1);
    QAction *f10 = form->hotkey(QKeySequence(Qt::Key_F10));
    QVERIFY(f10);
    MessageSeam::clear();
    f10->trigger();
    QCOMPARE(checkintest::messages(),
             QStringList{QStringLiteral("경기진행정보가 정상적으로 확정처리 되었습니다")});
    QVERIFY(!form->sbtRoundSave->isEnabled());
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA011MS WHERE POST_DATE = :D AND "
                                "POST_COURSE = 'IC' AND POST_TIME = '0800'"))
                 + QLatin1Char('/')
                 + one(QStringLiteral("SELECT COUNT(*) FROM HA012MS WHERE POST_DATE = :D AND "
                                      "POST_COURSE = 'IC' AND POST_TIME = '0800'")),
             QStringLiteral("1/1"));
    m_broken = false;
}

// --- 2. The starter ------------------------------------------------------------------------

void TestVisitRoad::starterAssignsCaddyAndCart()
{
    const QString cady = one(QStringLiteral("SELECT MIN(CADY_NO) FROM HE010MS WHERE "
                                            "JAEJIK_GUBUN = 'C'"));
    const QString cadyName = one(QStringLiteral("SELECT CADY_NAME FROM HE010MS WHERE "
                                                "CADY_NO = :C"),
                                 {{"C", cady}});
    const QString cart = one(QStringLiteral("SELECT MIN(CART_NO) FROM HG010MS WHERE "
                                            "RUN_YN = 'Y'"));
    std::unique_ptr<TfrmHCI010> board(new TfrmHCI010);
    board->show();
    QVERIFY(QTest::qWaitForWindowExposed(board.get()));
    board->mdtWorkDate->setText(kDay);
    board->bbtSearch->click();
    const int row = rowOf(board->rgrInCourse, 0, QStringLiteral("0800"));
    QVERIFY(row >= 0);
    board->rgrInCourse->setFocus();
    board->rgrInCourse->setCurrentRow(row);
    board->rgrCourseEnter(board->rgrInCourse);

    bool shown = false;
    SetAssignDialogHook([&](TfrmHZH130 *dialog) {
        shown = true;
        QCOMPARE(dialog->Team, (TTeamKey{kDay, "IC", "0800"}));
        // The caddy and the cart found by their numbers and taken into the team's first slots.
        dialog->rgrCadyPost->setCurrentRow(0);
        dialog->edtCadyNo->setText(cady.right(5));
        dialog->edtCadyName->clear();
        dialog->bbtCadySearchClick();
        QCOMPARE(dialog->rgrCady->rowCount(), 1);
        dialog->SelectCady();
        dialog->rgrCartPost->setCurrentRow(0);
        dialog->edtCartNo->setText(cart.right(5));
        dialog->edtCartName->clear();
        dialog->bbtCartSearchClick();
        QCOMPARE(dialog->rgrCart->rowCount(), 1);
        dialog->SelectCart();
        QTest::mouseClick(dialog->bbtOK, Qt::LeftButton);
    });
    MessageSeam::clear();
    QTest::keyClick(board->rgrInCourse, Qt::Key_F10);
    SetAssignDialogHook({});
    QVERIFY(shown);
    QVERIFY2(faultsShown().isEmpty(), qPrintable(messagesShown().join(u'|')));
    QCOMPARE(one(QStringLiteral("SELECT CADY_NO || '/' || CADY_NAME FROM HA011MS WHERE "
                                "POST_DATE = :D AND POST_COURSE = 'IC' AND POST_TIME = '0800'")),
             cady + QLatin1Char('/') + cadyName);
    QCOMPARE(one(QStringLiteral("SELECT CART_NO FROM HA012MS WHERE POST_DATE = :D AND "
                                "POST_COURSE = 'IC' AND POST_TIME = '0800'")),
             cart);
    // The team sheet printed with the caddy and the players on it.
    QVERIFY(QFileInfo::exists(board->lastSheetFile()));
    const QString sheet = pdfText(board->lastSheetFile());
    QVERIFY2(sheet.contains(cadyName) && sheet.contains(m_member.name), qPrintable(sheet));
    m_broken = false;
}

// --- 3. The cashier ------------------------------------------------------------------------

// Searches the team of `locker`, merges it onto that locker and pays: a card of `card` won at
// the terminal stand-in, the rest in cash (the cash receipt answered with `phone`, none when
// empty). The merged total goes to *total.
void TestVisitRoad::settleTeam(SettlementScreen &form, const QString &locker, qint64 card,
                               const QString &phone, qint64 *total)
{
    namespace col = settlement::col;
    form.edtLockerNo->setText(locker);
    form.edtExit(form.edtLockerNo);
    if (form.isSearchMode()) {
        form.cboPayUnit->setValue(QStringLiteral("A"));
        form.bbtSearch->click();
    }
    QVERIFY2(!form.isSearchMode(), qPrintable(messagesShown().join(u'|')));
    const int row = rowOf(form.rgrGrid, col::LockerNo, locker);
    QVERIFY(row >= 0);
    form.rgrGrid->setCurrentRow(row);
    form.bbtHapsan->click();
    *total = TextToInt64(form.rgrGrid->cell(row, col::PayTot));
    QVERIFY(*total > 0);
    form.onPayment = [card](TfrmHZH120 &d) {
        d.show();
        TfamHZF000 *f = d.famIpgum;
        if (card > 0)
            approveCard(f, card);
        const qint64 rest = f->wnlPayTotAmt->value() - f->wnlRsvAmt->value()
                            - f->tenderAmount(TfamHZF000::Card);
        if (rest > 0) {
            f->selectTender(TfamHZF000::Cash);
            f->wneCashAmt->setValue(rest);
        }
        d.bbtOK->click();
        return d.result() == QDialog::Accepted;
    };
    m_receiptDesk.arm(phone);
    MessageSeam::clear();
    form.bbtIpgum->click();
    m_receiptDesk.disarm();
    QVERIFY2(faultsShown().isEmpty(), qPrintable(messagesShown().join(u'|')));
    for (int r = 0; r < form.rgrGrid->rowCount(); ++r)
        QCOMPARE(form.rgrGrid->cell(r, col::PayYn), QStringLiteral("Y"));
}

void TestVisitRoad::cashierSettlesWithCardAndCash()
{
    const QStringList lockers = teamOne();
    SettlementScreen form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.mdtWorkDate->setText(kDay);
    const qint64 charged = one(QStringLiteral("SELECT SUM(SALE_AMT) FROM HA020MS WHERE "
                                              "SALE_DATE = :D AND LOCKER_NO IN (%1)")
                                   .arg(inList(lockers)))
                               .toLongLong();
    qint64 total = 0;
    settleTeam(form, lockers[0], kCard, kPhone, &total);
    if (QTest::currentTestFailed())
        return;
    // The team's bill is what the desk charged: green fees, the cart and the rental.
    QCOMPARE(total, charged);
    const qint64 cash = total - kCard;
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA010MS WHERE SALE_DATE = :D AND "
                                "PAY_YN = 'Y' AND LOCKER_NO IN (%1)").arg(inList(lockers))),
             QStringLiteral("4"));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(DISTINCT PAY_NO) || '/' || SUM(PAY_TOT_AMT) FROM "
                                "HA070MS WHERE SALE_DATE = :D AND PAY_YN = 'Y'")),
             QStringLiteral("1/%1").arg(total));
    QCOMPARE(one(QStringLiteral("SELECT SUM(PAY_AMT) FROM HA050MS WHERE SALE_DATE = :D AND "
                                "PAY_CODE = '120'")),
             QString::number(kCard));
    QCOMPARE(one(QStringLiteral("SELECT SUM(PAY_AMT) FROM HA050MS WHERE SALE_DATE = :D")),
             QString::number(total));
    QCOMPARE(one(QLatin1String(kStandingApprovals), {{"B", lockers[0] + QStringLiteral("1D")}}),
             QStringLiteral("1"));

    // The cash receipt was issued in its dialog for the cash, to the customer's phone.
    QCOMPARE(m_receiptDesk.seen, 1);
    QCOMPARE(m_receiptDesk.shownAmount, cash);
    QCOMPARE(one(QStringLiteral("SELECT SUM(AGREE_AMT) || '/' || MAX(CARD_NO) FROM IA035MS WHERE "
                                "SALE_DATE = :D AND SALE_YN = 'Y'")),
             QStringLiteral("%1/%2").arg(cash).arg(kPhone));
    QCOMPARE(m_receiptDesk.printouts.size(), 1);
    const QString cashText = pdfText(m_receiptDesk.printouts.first().file);
    QVERIFY2(cashText.contains(won(cash)), qPrintable(cashText));

    // The settlement receipt read back: the bill and both tenders.
    QVERIFY2(form.lastReceipts().ok(), qPrintable(form.lastReceipts().error));
    QVERIFY(!form.lastReceipts().printouts.isEmpty());
    QString text;
    for (const ReceiptPrintout &p : form.lastReceipts().printouts)
        text += pdfText(p.file);
    QVERIFY2(text.contains(won(total)), qPrintable(text));
    QVERIFY2(text.contains(won(kCard)), qPrintable(text));
    QVERIFY2(text.contains(won(cash)), qPrintable(text));

    // The cashier clears the screen for the next team: the team's settlement marks go.
    form.bbtCancel->click();
    QVERIFY(form.isSearchMode());

    QVERIFY2(dayFindings().isEmpty(), qPrintable(dayFindings().join(u'\n')));
    m_broken = false;
}

// --- 4. The prepaid team -------------------------------------------------------------------

void TestVisitRoad::secondTeamPrepaid()
{
    namespace pcol = prepaid::col;
    const QStringList lockers = teamTwo();
    {
        std::unique_ptr<CheckinScreen> desk(checkintest::showScreen());
        checkIn(desk.get(), QStringLiteral("OC"), kTeamTwoRsv,
                {{QStringLiteral("선불갑"), lockers[0]}, {QStringLiteral("선불을"), lockers[1]}},
                QString());
        if (QTest::currentTestFailed())
            return;
    }
    const qint64 entries = one(QStringLiteral("SELECT SUM(SALE_AMT) FROM HA020MS WHERE "
                                              "SALE_DATE = :D AND MENU_GUBUN = '21' AND "
                                              "LOCKER_NO IN (%1)").arg(inList(lockers)))
                               .toLongLong();
    QVERIFY(entries > 0);

    // Entry fees prepaid at the desk, the cart left for the settlement after the round.
    PrepaidScreen form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.mdtWorkDate->setText(kDay);
    form.ckbCartAmt->setChecked(false);
    form.edtLockerNo->setText(lockers[0]);
    form.edtExit(form.edtLockerNo);
    form.cboPayUnit->setValue(QStringLiteral("A"));
    form.bbtSearch->click();
    QCOMPARE(form.rgrGrid->rowCount(), 2);
    // The first player by card, the second in cash.
    for (int r = 0; r < 2; ++r) {
        form.rgrGrid->setCurrentRow(r);
        form.onPayment = [r](TfrmHZH090 &d) {
            d.show();
            TfamHZF000 *f = d.famIpgum;
            if (r == 0) {
                approveCard(f, f->wnlPayTotAmt->value());
            } else {
                f->selectTender(TfamHZF000::Cash);
                f->wneCashAmt->setValue(f->wnlPayTotAmt->value());
            }
            d.bbtOK->click();
            return d.result() == QDialog::Accepted;
        };
        MessageSeam::clear();
        form.bbtIpgum->click();
        QVERIFY2(faultsShown().isEmpty(), qPrintable(messagesShown().join(u'|')));
        QCOMPARE(form.rgrGrid->cell(r, pcol::PayYn), QStringLiteral("Y"));
    }
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) || '/' || SUM(PREPAY_TOT_AMT) FROM HA060MS "
                                "WHERE SALE_DATE = :D AND PAY_YN = 'Y'")),
             QStringLiteral("2/%1").arg(entries));
    QCOMPARE(one(QStringLiteral("SELECT SUM(PAY_AMT) FROM HA040MS WHERE SALE_DATE = :D")),
             QString::number(entries));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA020MS WHERE SALE_DATE = :D AND "
                                "PREPAY_GUBUN = 'P'")),
             QStringLiteral("2"));
    QVERIFY2(form.lastReceipts().ok(), qPrintable(form.lastReceipts().error));
    QVERIFY(!form.lastReceipts().printouts.isEmpty());
    const QString prepaidText = pdfText(form.lastReceipts().printouts.first().file);
    QVERIFY2(prepaidText.contains(lockers[1]), qPrintable(prepaidText));
    form.bbtCancel->click();

    // After the round the cashier settles the rest: the cart, in cash, no cash receipt asked.
    SettlementScreen cashier;
    cashier.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cashier));
    cashier.mdtWorkDate->setText(kDay);
    qint64 rest = 0;
    settleTeam(cashier, lockers[0], 0, QString(), &rest);
    if (QTest::currentTestFailed())
        return;
    const qint64 cart = one(QStringLiteral("SELECT SUM(SALE_AMT) FROM HA020MS WHERE "
                                           "SALE_DATE = :D AND MENU_GUBUN = '22' AND "
                                           "LOCKER_NO IN (%1)").arg(inList(lockers)))
                            .toLongLong();
    QCOMPARE(rest, cart);
    cashier.bbtCancel->click();
    QVERIFY(cashier.isSearchMode());
    QCOMPARE(m_receiptDesk.seen, 1);   // offered, declined
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM IA035MS WHERE SALE_DATE = :D")),
             QStringLiteral("1"));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA010MS WHERE SALE_DATE = :D AND "
                                "PAY_YN = 'Y'")),
             QStringLiteral("6"));
    QVERIFY2(dayFindings().isEmpty(), qPrintable(dayFindings().join(u'\n')));
    m_broken = false;
}

// --- 5. A settlement cancelled whole and paid again ----------------------------------------

void TestVisitRoad::settlementCancelledAndPaidAgain()
{
    const QStringList lockers = teamOne();
    SettlementScreen form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    form.mdtWorkDate->setText(kDay);
    form.edtLockerNo->setText(lockers[0]);
    form.edtExit(form.edtLockerNo);
    if (form.isSearchMode()) {
        form.cboPayUnit->setValue(QStringLiteral("A"));
        form.bbtSearch->click();
    }
    QVERIFY(!form.isSearchMode());
    const qint64 total = form.rgrGrid->footerAmount(settlement::col::PayTot).value_or(-1);
    QCOMPARE(form.bbtPayCancel->text(), QStringLiteral("정산취소(F6)"));

    // The cash receipt is cancelled in its dialog (which opens on its cancellation page),
    // the card at the terminal in the card-cancel dialog; then the bill goes.
    bool receiptOnCancelPage = false;
    form.onCashReceipt = [&](TfrmHZH180 &d) {
        d.show();
        receiptOnCancelPage = d.PageControl->currentWidget() == d.tbs_Agree_Cancel;
        QTest::mouseClick(d.bbt_Agree_Cancel, Qt::LeftButton);
        return true;
    };
    form.onCardCancel = [](TfrmHZH110 &d) {
        d.show();
        d.activateWindow();
        if (!QTest::qWaitFor([&] { return d.runCount() > 0 && !d.isRunning(); }, 30000))
            return false;
        d.bbtOK->click();
        return true;
    };
    QAction *f6 = form.hotkey(QKeySequence(Qt::Key_F6));
    QVERIFY(f6);
    MessageSeam::clear();
    MessageSeam::queueAnswer(true);
    f6->trigger();
    QVERIFY2(faultsShown().isEmpty(), qPrintable(messagesShown().join(u'|')));
    QVERIFY2(form.opened.contains(QStringLiteral("frmHZH110")), qPrintable(form.opened.join(u',')));
    QVERIFY(receiptOnCancelPage);
    QVERIFY(form.isSearchMode());
    for (const char *table : {"HA070MS", "HA050MS", "HA090MS"})
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SALE_DATE = :D AND "
                                    "LOCKER_NO IN (%2)")
                         .arg(QLatin1String(table), inList(lockers))),
                 QStringLiteral("0"));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA010MS WHERE SALE_DATE = :D AND "
                                "PAY_YN = 'Y' AND LOCKER_NO IN (%1)").arg(inList(lockers))),
             QStringLiteral("0"));
    QCOMPARE(one(QLatin1String(kStandingApprovals), {{"B", lockers[0] + QStringLiteral("1D")}}),
             QStringLiteral("0"));
    // The cash receipt nets to nothing: issued and cancelled.
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) || '/' || SUM(AGREE_AMT) FROM IA035MS WHERE "
                                "SALE_DATE = :D AND BILL_NO = :B"),
                 {{"B", lockers[0] + QStringLiteral("1")}}),
             QStringLiteral("2/0"));
    // The second team's settlement is untouched.
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA010MS WHERE SALE_DATE = :D AND "
                                "PAY_YN = 'Y'")),
             QStringLiteral("2"));

    // Paid again, the whole bill by card this time.
    qint64 again = 0;
    settleTeam(form, lockers[0], total, QString(), &again);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(again, total);
    form.bbtCancel->click();
    QVERIFY(form.isSearchMode());
    QCOMPARE(m_receiptDesk.seen, 0);   // no cash, no cash receipt offered
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) || '/' || SUM(AGREE_AMT) FROM IA035MS WHERE "
                                "SALE_DATE = :D AND BILL_NO = :B"),
                 {{"B", lockers[0] + QStringLiteral("1")}}),
             QStringLiteral("2/0"));
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM HA010MS WHERE SALE_DATE = :D AND "
                                "PAY_YN = 'Y'")),
             QStringLiteral("6"));
    QCOMPARE(one(QStringLiteral("SELECT SUM(PAY_AMT) FROM HA050MS WHERE SALE_DATE = :D AND "
                                "LOCKER_NO IN (%1)").arg(inList(lockers))),
             QString::number(total));
    QCOMPARE(one(QLatin1String(kStandingApprovals), {{"B", lockers[0] + QStringLiteral("1D")}}),
             QStringLiteral("1"));
    QVERIFY2(dayFindings().isEmpty(), qPrintable(dayFindings().join(u'\n')));
    m_broken = false;
}

// --- 6. The day closed ---------------------------------------------------------------------

void TestVisitRoad::dayClosed()
{
    QVERIFY2(dayFindings().isEmpty(), qPrintable(dayFindings().join(u'\n')));
    TfrmHBI010 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.mdtWorkDate->setText(kDay);
    MessageSeam::clear();
    form.bbtSearch->click();
    QVERIFY2(faultsShown().isEmpty(), qPrintable(messagesShown().join(u'|')));
    QCOMPARE(qint64(form.wneComeCount->value()), qint64(6));
    QCOMPARE(qint64(form.wneComeTeamCount->value()), qint64(2));
    QCOMPARE(qint64(form.wnePayTeamCount->value()), qint64(2));
    QCOMPARE(qint64(form.wneNoPayTeamCount->value()), qint64(0));
    QVERIFY(form.bbtSaleClose->isEnabled());
    // The day's sales and payments agree, so the closing shows no warning before it closes.
    const qint64 sales = form.rgrSale->footerAmount(1).value_or(-1);
    const qint64 payments = form.rgrIpgum->footerAmount(1).value_or(-2);
    QCOMPARE(sales, payments);
    QCOMPARE(sales, one(QStringLiteral("SELECT SUM(SALE_AMT) FROM HA020MS WHERE "
                                       "SALE_DATE = :D")).toLongLong());
    MessageSeam::clear();
    form.bbtSaleClose->click();
    QCOMPARE(messagesShown(), QStringList{QStringLiteral("info:") + TfrmHBI010::kClosed});
    QVERIFY(!form.bbtSaleClose->isEnabled());
    QCOMPARE(one(QStringLiteral("SELECT CLOSE_YN FROM HC010MS WHERE SALE_DATE = :D")),
             QStringLiteral("Y"));
    QVERIFY(IsDayClosed(kDay));
    // Posted to the sales accounting: the front's lines (settlement and prepaid bills) add up
    // to the day's front sales, each sold item once.
    QCOMPARE(one(QStringLiteral("SELECT SUM(SALE_AMT) FROM IA010MS WHERE SALE_DATE = :D AND "
                                "UPJANG_CODE = '2001'")).toLongLong(),
             sales);
    QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM IA010MS WHERE SALE_DATE = :D AND "
                                "UPJANG_CODE = '2001' AND BILL_NO LIKE 'P%'")).toInt() > 0,
             true);
    m_broken = false;
}

QTEST_MAIN(TestVisitRoad)
#include "tst_visitroad.moc"
