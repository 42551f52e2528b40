/*
 * Tests the front desk's look-up dialogs against a database seeded once in initTestCase: the
 * member, visitor-member, locker-visit, tournament and reservation searches, the member photo view
 * and the photo helpers. Some tests drive a dialog directly by setting fields, clicking search and
 * reading grid columns. Others go through an opener function, using withDialog to install a shown
 * hook that acts on the live dialog while the opener waits on it. MessageSeam is scripted for the
 * whole run and cleared before each test, so tests can count and read the message boxes and queue
 * answers. initTestCase seeds through a temporary connection, closes it, and gives its target to a
 * TfrmZZD000 that lives until cleanupTestCase.
 */
#include "core/Utils.h"
#include "frontdesk/CheckinDialogs.h"
#include "frontdesk/TfrmHZH010.h"
#include "frontdesk/TfrmHZH011.h"
#include "frontdesk/TfrmHZH020.h"
#include "frontdesk/TfrmHZH040.h"
#include "frontdesk/TfrmHZH060.h"
#include "frontdesk/TfrmHZH170.h"
#include "framework/controls/MaskEdit.h"
#include "framework/grid/RealGrid.h"
#include "receipts/ViewerReports.h"
#include "shell/MessageBoxes.h"
#include "shell/TfrmZZD000.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QWindow>
#include <QtTest>

#include <memory>

// The member, visitor-member, locker-visit and tournament searches, the reservation check and
// the member photo view: their searches, the empty result, choosing through the openers by
// Enter and by double-click, the anonymous corporate member, and the photo pictures.

namespace {

// The work date of the visit searches; the visit seeded on 20250612 is there only to show that
// another day is left out.
const QString kDate = QStringLiteral("20250611");

// Encodes a 40x40 image filled with one colour as JPEG bytes in memory; photoPictures shows these
// pass IsJfifPhoto and decode.
QByteArray jpegBytes(const QColor &color)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// The same 40x40 picture as PNG: a valid image that IsJfifPhoto rejects, so the photo helpers show
// NoPhotoPixmap for it.
QByteArray pngBytes()
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Converts to RGB32 so a label's pixmap compares on the same format as the NoPhotoPixmap
// reference, which is converted the same way.
QImage imageOf(const QLabel *label)
{
    return label->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

// Reads one field from every row in row order, so a comparison checks both the values and their
// order.
QStringList column(TRealGrid *grid, const QString &field)
{
    QStringList values;
    for (int r = 0; r < grid->rowCount(); ++r)
        values << grid->cell(r, field);
    return values;
}

// Inserts a BB010MS member. `more` overrides the defaults: group 01, buying code P, use-until
// 20991231, golf and rate code 00, with empty ID, name check, cancel date, fax and phone. Sex,
// info, zip and address are fixed, and memberSearchSidePanel reads them back as "1차분양" and "12345
// 서울시 중구 1".
void member(db::Database &db, const QString &no, const QString &name, const QString &main,
            const QHash<QString, QString> &more = {})
{
    QHash<QString, QString> p{{"NO", no},
                              {"NAME", name},
                              {"MAIN", main},
                              {"GROUP", more.value("GROUP", "01")},
                              {"ID", more.value("ID")},
                              {"BUY", more.value("BUY", "P")},
                              {"CHECK", more.value("CHECK")},
                              {"TO", more.value("TO", "20991231")},
                              {"CANCEL", more.value("CANCEL")},
                              {"FAX", more.value("FAX")},
                              {"GOLF", more.value("GOLF", "00")},
                              {"RATE", more.value("RATE", "00")},
                              {"TEL", more.value("TEL")}};
    db.exec(QStringLiteral(
                "INSERT INTO BB010MS (MEMBER_NO, MEMBER_NAME, MAIN_MEMBER_NO, MEMBER_GROUP_CODE, "
                "ID_NO, BUYING_CODE, HAVE_NAME_CHECK, USE_DATE_TO, CANCEL_DATE, OFFICE_FAX, "
                "GOLF_CODE, GOLF_RATE_CODE, HOME_TEL_NO, SEX_CODE, MEMBER_INFO, HOME_ZIP_CODE, "
                "HOME_ADDR1, HOME_ADDR2) VALUES (:NO, :NAME, :MAIN, :GROUP, :ID, :BUY, :CHECK, "
                ":TO, :CANCEL, :FAX, :GOLF, :RATE, :TEL, '1', '1차분양', '12345', '서울시', "
                "'중구 1')"),
            p);
}

// Goes through db::Query so the picture can be bound with bindBytes instead of the string map
// db.exec takes.
void photo(db::Database &db, const QString &no, const QByteArray &bytes)
{
    db::Query q(db);
    q.setSql(QStringLiteral("INSERT INTO BX010MS (MEMBER_NO, MEMBER_PHOTO) VALUES (:NO, :P)"));
    q.bind(QStringLiteral("NO"), no);
    q.bindBytes(QStringLiteral("P"), bytes);
    q.exec();
}

// Inserts a visit on course IC at 07:12, prepaid at 06:50, unpaid, charge 99. The payer locker is
// the visit's own locker with sequence 1; lockerVisitFillsRecord reads these values back.
void visit(db::Database &db, const QString &date, const QString &locker, const QString &name,
           const QString &memberNo, const QString &eventNo = {}, const QString &rsvNo = {})
{
    db.exec(QStringLiteral(
                "INSERT INTO HA010MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, COME_COURSE, COME_TIME, "
                "COME_NAME, MEMBER_NO, CHARGE_GUBUN, EVENT_NO, RSV_NO, JIBUL_LOCKER_NO, "
                "JIBUL_LOCKER_SEQ, PREPAY_TIME, PAY_YN) VALUES (:D, :L, 1, 'IC', '0712', :N, :M, "
                "'99', :E, :R, :L, 1, '0650', 'N')"),
            {{"D", date}, {"L", locker}, {"N", name}, {"M", memberNo}, {"E", eventNo},
             {"R", rsvNo}});
}

// Runs `act` on the dialog an opener shows; the opener's result comes back.
template<typename Open>
bool withDialog(const std::function<void(QDialog *)> &act, Open open)
{
    // The hook runs while the opener's dialog is shown, so `act` works on the live dialog. It is
    // reset once open() returns, so a later dialog never runs a lambda that still refers to this
    // test's locals.
    CheckinDialogs::setShownHook(act);
    const bool ok = open();
    CheckinDialogs::setShownHook({});
    return ok;
}

// Picks a row of the dialog's "rgrGrid" the way the desk does. A failing QVERIFY here records the
// failure and leaves only this helper; the caller goes on.
void chooseRow(QDialog *dialog, int row, const QString &way)
{
    auto grid = dialog->findChild<TRealGrid *>(QStringLiteral("rgrGrid"));
    QVERIFY(grid);
    // The row must exist before it is made current.
    QVERIFY(grid->rowCount() > row);
    grid->setCurrentRow(row);
    // "enter" presses Return in the focused grid. Any other way double-clicks the centre of the
    // row's first cell on the viewport, which is the widget that gets the grid's mouse events.
    if (way == QLatin1String("enter")) {
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Return);
    } else {
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
}

} // namespace

// Each *_data slot supplies the rows for the slot of the same name. init runs before every test,
// and the two case slots run once around the whole run.
class TestLookups : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void memberSearch_data();
    void memberSearch();
    void memberSearchSidePanel();
    void emptyResult_data();
    void emptyResult();
    void seededSearchRunsOnActivation();
    void enterWalksSearchFields();
    void chooseMember_data();
    void chooseMember();
    void anonymousCorporateMemberNeedsName();
    void chooseVisitorMember_data();
    void chooseVisitorMember();
    void okOnEmptyListStaysOpen_data();
    void okOnEmptyListStaysOpen();
    void lockerVisitSearch_data();
    void lockerVisitSearch();
    void lockerVisitFillsRecord();
    void chooseTournament_data();
    void chooseTournament();
    void reservationCheck();
    void reservationPrintOpensViewer();
    void photoView_data();
    void photoView();
    void photoViewShowsAtMost21();
    void photoPictures();

private:
    // The data module on the seeded database. It is created in initTestCase and reset in
    // cleanupTestCase before the seam stops.
    std::unique_ptr<TfrmZZD000> m_dm;
};

void TestLookups::initTestCase()
{
    // Scripted before any dialog exists, so message boxes from every later test go through the
    // seam, which records them and answers from its queue.
    MessageSeam::script();
    db::Database db(QStringLiteral("lookups_setup"));
    QString error;
    // On failure, the error text from the schema setup is reported with the failed check.
    QVERIFY2(TestDb::openWithSchema(db, &error), qPrintable(error));

    // Membership 00123456: the main member (group 03), two more (01, 02) and a restriction
    // recorded on another number of the membership.
    member(db, "0012345600", "홍대표", "0012345600", {{"GROUP", "03"}});
    // Member 01 carries the ID and phone number that the side panel and the masking checks read.
    member(db, "0012345601", "홍길동", "0012345600",
           {{"GROUP", "01"}, {"ID", "8001011234567"}, {"TEL", "02-123-4567"}});
    // A 10-digit ID, which the grid shows as stored.
    member(db, "0012345602", "홍길순", "0012345600", {{"GROUP", "02"}, {"ID", "1234567890"}});
    // Buying code C with name check U makes the anonymous corporate member, which cannot be chosen
    // until a real name is typed.
    member(db, "1099999901", "무기명법인", "1099999901",
           {{"GROUP", "02"}, {"BUY", "C"}, {"CHECK", "U"}});
    // A corporate member with a name, chosen at once by chooseMember.
    member(db, "1088888801", "실명법인", "1088888801", {{"GROUP", "02"}, {"BUY", "C"}});
    // Not offered: another kind of number, cancelled, expired.
    member(db, "2000000001", "홍외부", "2000000001");
    // A cancel date and a past use-until date each keep a member out of the search.
    member(db, "0055555501", "홍해약", "0055555501", {{"CANCEL", "20200101"}});
    member(db, "0066666601", "홍만료", "0066666601", {{"TO", "20000101"}});
    // 0012345699 has no member row but belongs to membership 00123456, and its restriction runs to
    // 20991130. 0012345601's restriction ended in 2000. All three rows of the membership therefore
    // show 20991130.
    db.exec("INSERT INTO CC060MS (MEMBER_NO, SEQ_NO, LIMIT_BGN_DATE, LIMIT_END_DATE) VALUES "
            "('0012345699', 1, '20250101', '20991130'), ('0012345601', 2, '19990101', "
            "'20000101')");
    // Only member 01 of this membership has a photo, so the side panel shows a picture on row 1
    // and the no-photo picture on row 2.
    photo(db, "0012345601", jpegBytes(Qt::blue));

    // Family 00888888: photos of each kind and a cancelled member.
    member(db, "0088888800", "김대표", "0088888800");
    // Golf code 05 and rate 20 come out in the photo memo as "가족회원" and "20%할인".
    member(db, "0088888801", "김하나", "0088888800",
           {{"ID", "8001011234567"}, {"GOLF", "05"}, {"RATE", "20"}});
    member(db, "0088888802", "김둘", "0088888800", {{"ID", "1234567890"}});
    member(db, "0088888803", "김셋", "0088888800");
    member(db, "0088888804", "김해약", "0088888800", {{"CANCEL", "20240101"}});
    photo(db, "0088888801", jpegBytes(Qt::blue));
    // A PNG photo, which the photo view shows as no photo because it is not JFIF.
    photo(db, "0088888802", pngBytes());
    // Family 00777777: 25 further members.
    member(db, "0077777700", "박대표", "0077777700");
    // 25 members numbered 0077777701 to 0077777725 under main member 0077777700. This is more than
    // the 21 the photo view shows.
    for (int i = 1; i <= 25; ++i)
        member(db, QStringLiteral("00777777%1").arg(i, 2, 10, QLatin1Char('0')),
               QStringLiteral("박%1").arg(i), "0077777700");

    // Visits.
    db.exec("INSERT INTO FA010MS (EVENT_NO, EVENT_NAME) VALUES ('E001', '봄모임')");
    // The deposit of R001, shown as RSV_AMT "50,000" and returned as RsvDeposit.
    db.exec("INSERT INTO CA030MS (RSV_NO, SEQ_NO, DEPOSIT_AMT) VALUES ('R001', 1, 50000)");
    // Locker 101 has an event and a reservation. 102 has no member number, 103 is the anonymous
    // corporate member, and 104 is on the next day.
    visit(db, kDate, "101", "김철수", "0012345601", "E001", "R001");
    visit(db, kDate, "102", "이영희", "");
    visit(db, kDate, "103", "김민수", "1099999901");
    visit(db, "20250612", "104", "김철수", "0012345601");

    // Tournaments.
    db.exec("INSERT INTO HD030MS (GAME_NAME, GAME_DATE) VALUES ('클럽챔피언십', '20250501'), "
            "('시니어대회', '20250601')");

    // Reservations: counted statuses only.
    db.exec("INSERT INTO ZA010MS (EMP_NO, EMP_NAME) VALUES ('E01', '직원하나'), ('E02', '직원둘')");
    // R003 has status RC, which the reservation search does not count. R004 is the only
    // reservation for "이영희".
    db.exec("INSERT INTO CA020MS (RSV_NO, COME_DATE, COURSE_CODE, COME_TIME, STATUS_CODE, "
            "GUEST_NAME, MEMBER_NO, CHARGE_GUBUN, RATE_GUBUN, VIP_YN, PERSON_CNT, I_EMP_NO, "
            "U_EMP_NO) VALUES "
            "('R001', '20250611', 'IC', '0712', 'RS', '김철수', '0012345601', '00', '20', 'Y', 4, "
            "'E01', 'E02'), "
            "('R002', '20250620', 'OC', '1304', 'RS', '김철수', '', '99', '00', 'N', 3, 'E01', "
            "'E01'), "
            "('R003', '20250612', 'IC', '0800', 'RC', '김철수', '', '99', '00', 'N', 4, '', ''), "
            "('R004', '20250701', 'IC', '0800', 'RS', '이영희', '', '99', '00', 'N', 2, '', '')");

    // The target is taken before close, so TfrmZZD000 opens its own connection to the same seeded
    // database.
    const db::ConnectTarget target = TestDb::targetOf(db);
    db.close();
    m_dm = std::make_unique<TfrmZZD000>(target);
    QVERIFY(m_dm->ok());
}

void TestLookups::cleanupTestCase()
{
    // The hook is reset before the module is released, so no dialog shown later runs a test's
    // lambda.
    CheckinDialogs::setShownHook({});
    m_dm.reset();
    MessageSeam::stop();
}

void TestLookups::init()
{
    // Cleared before every test, so shown().size() counts only that test's message boxes.
    MessageSeam::clear();
}

// --- Member search

void TestLookups::memberSearch_data()
{
    // `numbers` is the expected MEMBER_NO column in order.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("numbers");
    // Group 03 first, then 01, then 02.
    QTest::newRow("name contains") << "홍" << QStringList{"0012345600", "0012345601", "0012345602"};
    // 0012345699 has no member row of its own, yet its membership's three offered members are
    // listed.
    QTest::newRow("member number lists the whole membership")
        << "0012345699" << QStringList{"0012345600", "0012345601", "0012345602"};
    QTest::newRow("one member by name") << "길순" << QStringList{"0012345602"};
    // Both corporate members are in group 02; the expected order puts 1099999901 first.
    QTest::newRow("corporate") << "법인" << QStringList{"1099999901", "1088888801"};
}

void TestLookups::memberSearch()
{
    QFETCH(QString, text);
    QFETCH(QStringList, numbers);
    TfrmHZH010 dialog;
    dialog.edtMemberName->setText(text);
    dialog.show();
    dialog.bbtSearch->click();
    // A result opens no message box.
    QCOMPARE(MessageSeam::shown().size(), 0);
    QCOMPARE(column(dialog.rgrGrid, "MEMBER_NO"), numbers);
    // After a search, the first row is current and the list has the focus.
    QCOMPARE(dialog.rgrGrid->currentRow(), 0);
    QCOMPARE(dialog.focusWidget(), static_cast<QWidget *>(dialog.rgrGrid));
}

void TestLookups::memberSearchSidePanel()
{
    TfrmHZH010 dialog;
    dialog.edtMemberName->setText(QStringLiteral("0012345601"));
    dialog.show();
    dialog.bbtSearch->click();
    TRealGrid *grid = dialog.rgrGrid;
    QCOMPARE(grid->rowCount(), 3);
    // Captions of the list.
    QStringList titles;
    // Only visible columns are read, so hidden fields such as MEMBER_NO's helpers do not change
    // the caption list.
    for (int c : grid->visibleColumns())
        titles << grid->columnTitle(c);
    QCOMPARE(titles, (QStringList{"회원번호", "회원명", "주민/사업번호", "회원구분", "성별",
                                  "해약일자", "예약제한 만료일자"}));
    // The identification number is shown masked, never as stored.
    grid->setCurrentRow(1);
    // The 13-digit ID 8001011234567 keeps its first 7 characters, and the other 6 become
    // asterisks.
    QCOMPARE(grid->cell(1, "ID_NO"), QStringLiteral("8001011******"));
    QCOMPARE(grid->cell(1, "MEMBER_GROUP_NAME"), QStringLiteral("개인회원"));
    // The restriction of any number of the membership that has not ended.
    QCOMPARE(column(grid, "RESERVE_YN"), QStringList(3, QStringLiteral("20991130")));
    QCOMPARE(grid->displayText(1, "RESERVE_YN"), QStringLiteral("2099-11-30"));
    // Side panel of the current row, with its photo.
    QCOMPARE(dialog.wlbMainMemberName->text(), QStringLiteral("홍대표"));
    QCOMPARE(dialog.wlbMemberInfo->text(), QStringLiteral("1차분양"));
    QCOMPARE(dialog.wlbHomeTelNo->text(), QStringLiteral("02-123-4567"));
    QCOMPARE(dialog.wlbHomeAddr->text(), QStringLiteral("12345 서울시 중구 1"));
    // The reference no-photo image, converted as imageOf converts labels.
    const QImage none = NoPhotoPixmap().toImage().convertToFormat(QImage::Format_RGB32);
    // Row 1 (0012345601) has the blue JPEG, so its panel picture differs from the reference.
    QVERIFY(imageOf(dialog.imgPhoto) != none);
    grid->setCurrentRow(2);
    QCOMPARE(imageOf(dialog.imgPhoto), none);
    // The 10-digit ID is shown unmasked in the grid.
    QCOMPARE(grid->cell(2, "ID_NO"), QStringLiteral("1234567890"));
}

// --- Empty result, for every look-up dialog

void TestLookups::emptyResult_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("firstField");
    QTest::newRow("member") << "HZH010" << "edtMemberName";
    QTest::newRow("visitor member") << "HZH011" << "edtMemberName";
    QTest::newRow("reservation") << "HZH040" << "edtRsvName";
    QTest::newRow("locker visit") << "HZH060" << "edtComeName";
    QTest::newRow("tournament") << "HZH170" << "edtGameName";
}

void TestLookups::emptyResult()
{
    QFETCH(QString, dialog);
    QFETCH(QString, firstField);
    // All five dialogs share TCheckinLookup, which gives rgrGrid and bbtSearch. Only the first
    // field's name differs per row.
    std::unique_ptr<TCheckinLookup> d;
    if (dialog == "HZH010")
        d = std::make_unique<TfrmHZH010>();
    else if (dialog == "HZH011")
        d = std::make_unique<TfrmHZH011>();
    else if (dialog == "HZH040")
        d = std::make_unique<TfrmHZH040>();
    else if (dialog == "HZH060")
        d = std::make_unique<TfrmHZH060>();
    else
        d = std::make_unique<TfrmHZH170>();
    d->show();
    // The dialog has to be active so that the focus checks below see real focus changes.
    QVERIFY(QTest::qWaitForWindowActive(d.get()));
    // Every dialog's first field takes the text that matches nothing.
    auto first = d->findChild<QLineEdit *>(firstField);
    QVERIFY(first);
    first->setText(QStringLiteral("없는이름"));
    // Focus is moved to the list first, so the check shows that the empty result sends focus back
    // to the first field.
    d->rgrGrid->setFocus();
    d->bbtSearch->click();
    QCOMPARE(MessageSeam::shown().size(), 1);
    QCOMPARE(MessageSeam::shown().first().kind, QStringLiteral("info"));
    QCOMPARE(MessageSeam::lastMessage(), QStringLiteral("조회할 내용이 없습니다."));
    QCOMPARE(d->rgrGrid->rowCount(), 0);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(first));
    // Enter in the list chooses nothing.
    QTest::keyClick(d->rgrGrid, Qt::Key_Return);
    QVERIFY(d->isVisible());
}

void TestLookups::seededSearchRunsOnActivation()
{
    // Shown with a filled field, the dialog has searched before anyone pressed a key.
    TfrmHZH170 dialog;
    dialog.edtGameName->setText(QStringLiteral("대회"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // Lets the activation handling run before the search results are read.
    QCoreApplication::processEvents();
    QVERIFY(dialog.activated());
    // Of the two tournaments, only "시니어대회" contains "대회" as a substring; "클럽챔피언십" does not.
    QCOMPARE(column(dialog.rgrGrid, "GAME_NAME"), QStringList{"시니어대회"});
    // Shown empty, it waits.
    TfrmHZH170 empty;
    empty.show();
    QVERIFY(QTest::qWaitForWindowActive(&empty));
    QCoreApplication::processEvents();
    // With every field empty, activation starts no query and shows no "nothing found" box.
    QVERIFY(!empty.isQueryActive());
    QCOMPARE(MessageSeam::shown().size(), 0);
}

void TestLookups::enterWalksSearchFields()
{
    // Enter goes from field to field and, from the last one, runs the search.
    TfrmHZH040 dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.edtRsvName->setFocus();
    dialog.edtRsvName->setText(QStringLiteral("영희"));
    // Return in a field that is not the last moves focus to the next field without searching.
    QTest::keyClick(dialog.edtRsvName, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog.mdtRsvDateFrom));
    QTest::keyClick(dialog.mdtRsvDateFrom, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog.mdtRsvDateTo));
    QVERIFY(!dialog.isQueryActive());
    QTest::keyClick(dialog.mdtRsvDateTo, Qt::Key_Return);
    // Return in the last date field runs the search. "영희" matches only R004, and the empty dates
    // set no bounds.
    QCOMPARE(column(dialog.rgrGrid, "RSV_NO"), QStringList{"R004"});
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog.rgrGrid));
}

// --- Choosing through the openers

void TestLookups::chooseMember_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("seed");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("memberNo");
    QTest::addColumn<QString>("memberName");
    QTest::newRow("Enter") << "enter" << "홍" << 1 << "0012345601" << "홍길동";
    QTest::newRow("double-click") << "dblclick" << "0012345602" << 2 << "0012345602" << "홍길순";
    QTest::newRow("corporate with its name") << "enter" << "실명법인" << 0 << "1088888801"
                                             << "실명법인";
}

void TestLookups::chooseMember()
{
    QFETCH(QString, way);
    QFETCH(QString, seed);
    QFETCH(int, row);
    QFETCH(QString, memberNo);
    QFETCH(QString, memberName);
    // The outputs start as "old" so the test shows the opener overwrites them. `name` carries the
    // seed text the dialog searches on.
    QString no = QStringLiteral("old");
    QString name = seed;
    QString personal = QStringLiteral("old");
    bool seen = false;
    const bool ok = withDialog(
        [&](QDialog *d) {
            // Checks that this opener shows TfrmHZH010.
            seen = qobject_cast<TfrmHZH010 *>(d) != nullptr;
            QCOMPARE(d->windowTitle(), QStringLiteral("회원검색"));
            // For the seed "홍", row 1 is 0012345601 because group 03 sorts before 01 and 02. For
            // the seed 0012345602, the whole membership is listed, so that member is row 2.
            chooseRow(d, row, way);
        },
        [&] { return SearchMember(no, name, personal); });
    QVERIFY(seen);
    QVERIFY(ok);
    QCOMPARE(no, memberNo);
    QCOMPARE(name, memberName);
    // A member chosen without an anonymous real name clears `personal`.
    QCOMPARE(personal, QString());
}

void TestLookups::anonymousCorporateMemberNeedsName()
{
    // "무기명" matches only 1099999901, so the list has a single row.
    QString no, name = QStringLiteral("무기명"), personal;
    bool stayedOpen = false;
    QString focus;
    const bool ok = withDialog(
        [&](QDialog *d) {
            auto dialog = qobject_cast<TfrmHZH010 *>(d);
            QVERIFY(dialog);
            QCOMPARE(dialog->rgrGrid->rowCount(), 1);
            dialog->rgrGrid->setFocus();
            // Return before a real name is typed keeps the dialog open. It shows one message and
            // moves focus to edtBuyingRealName, which is recorded below.
            QTest::keyClick(dialog->rgrGrid, Qt::Key_Return);
            stayedOpen = dialog->isVisible();
            focus = dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString();
            // Enter in the name field presses OK.
            dialog->edtBuyingRealName->setText(QStringLiteral("김사원"));
            dialog->edtBuyingRealName->setFocus();
            // Return in the name field presses OK. The dialog closes, and the typed name comes
            // back in `personal` while `name` gets the member's name.
            QTest::keyClick(dialog->edtBuyingRealName, Qt::Key_Return);
        },
        [&] { return SearchMember(no, name, personal); });
    QVERIFY(stayedOpen);
    QCOMPARE(MessageSeam::shown().size(), 1);
    QCOMPARE(MessageSeam::lastMessage(),
             QStringLiteral("무기명법인회원의 실명을(를) 먼저 입력하십시오."));
    QCOMPARE(focus, QStringLiteral("edtBuyingRealName"));
    QVERIFY(ok);
    QCOMPARE(no, QStringLiteral("1099999901"));
    QCOMPARE(name, QStringLiteral("무기명법인"));
    QCOMPARE(personal, QStringLiteral("김사원"));
}

void TestLookups::chooseVisitorMember_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("seed");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("memberNo");
    QTest::addColumn<QString>("memberName");
    // Visits without a member number are not offered.
    QTest::newRow("by name, Enter") << "enter" << kDate << "김"
                                    << QStringList{"0012345601", "1099999901"} << "0012345601"
                                    << "김철수";
    QTest::newRow("other date, double-click")
        << "dblclick" << "20250612" << "철수" << QStringList{"0012345601"} << "0012345601"
        << "김철수";
}

void TestLookups::chooseVisitorMember()
{
    QFETCH(QString, way);
    QFETCH(QString, date);
    QFETCH(QString, seed);
    QFETCH(QStringList, listed);
    QFETCH(QString, memberNo);
    QFETCH(QString, memberName);
    QString no, name = seed;
    QStringList shown;
    const bool ok = withDialog(
        [&](QDialog *d) {
            auto dialog = qobject_cast<TfrmHZH011 *>(d);
            QVERIFY(dialog);
            // The opener puts its date into the dialog's work date.
            QCOMPARE(dialog->mdtWorkDate->text(), date);
            shown = column(dialog->rgrGrid, "MEMBER_NO");
            // The list has no order of its own.
            chooseRow(d, int(shown.indexOf(memberNo)), way);
            shown.sort();
        },
        [&] { return SearchVisitorMember(date, no, name); });
    QCOMPARE(shown, listed);
    QVERIFY(ok);
    QCOMPARE(no, memberNo);
    QCOMPARE(name, memberName);
}

void TestLookups::okOnEmptyListStaysOpen_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("member") << "HZH010";
    QTest::newRow("visitor member") << "HZH011";
    QTest::newRow("locker visit") << "HZH060";
    QTest::newRow("tournament") << "HZH170";
}

void TestLookups::okOnEmptyListStaysOpen()
{
    QFETCH(QString, dialog);
    bool open = false;
    bool ok = true;
    // Clicks OK on the empty list and records whether the dialog is still visible afterwards.
    const auto pressOk = [&](QDialog *d) {
        d->findChild<QPushButton *>(QStringLiteral("bbtOK"))->click();
        open = d->isVisible();
    };
    // `a` is a search text that matches nothing. `b`, `c` and the locker info start as "old" to
    // show that they are left alone.
    QString a = QStringLiteral("없는이름"), b = QStringLiteral("old"), c = QStringLiteral("old");
    TLockerInfo info;
    info.LockerNo = QStringLiteral("old");
    if (dialog == "HZH010")
        ok = withDialog(pressOk, [&] { return SearchMember(b, a, c); });
    else if (dialog == "HZH011")
        ok = withDialog(pressOk, [&] { return SearchVisitorMember(kDate, b, a); });
    else if (dialog == "HZH060")
        ok = withDialog(pressOk, [&] { return SearchLockerVisit(kDate, "999", info); });
    else
        ok = withDialog(pressOk, [&] { return SearchTournament(a, b); });
    QVERIFY(open);
    QVERIFY(!ok);   // closed by the seam with Cancel: the caller's values stay
    QCOMPARE(b, QStringLiteral("old"));
    QCOMPARE(info.LockerNo, QStringLiteral("old"));
    QCOMPARE(MessageSeam::lastMessage(), QStringLiteral("조회할 내용이 없습니다."));
}

// --- Locker-visit search

void TestLookups::lockerVisitSearch_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("locker");
    QTest::addColumn<QStringList>("lockers");
    QTest::newRow("name only") << "김" << "" << QStringList{"101", "103"};
    QTest::newRow("number only") << "" << "102" << QStringList{"102"};
    // With both fields filled, a row matching either one is listed: 103 by name and 102 by number.
    QTest::newRow("both: either matches") << "민수" << "102" << QStringList{"102", "103"};
    QTest::newRow("neither: the whole day") << "" << "" << QStringList{"101", "102", "103"};
    // Locker 104's visit is on 20250612, so nothing is found, and the empty result shows the one
    // message checked below.
    QTest::newRow("another day's locker") << "" << "104" << QStringList{};
}

void TestLookups::lockerVisitSearch()
{
    QFETCH(QString, name);
    QFETCH(QString, locker);
    QFETCH(QStringList, lockers);
    TfrmHZH060 dialog;
    dialog.SaleDate = kDate;
    dialog.edtComeName->setText(name);
    dialog.edtLockerNo->setText(locker);
    dialog.show();
    dialog.bbtSearch->click();
    QStringList found = column(dialog.rgrGrid, "LOCKER_NO");
    found.sort();
    QCOMPARE(found, lockers);
    // The "nothing found" box appears only for the empty result.
    QCOMPARE(MessageSeam::shown().size(), lockers.isEmpty() ? 1 : 0);
}

void TestLookups::lockerVisitFillsRecord()
{
    TLockerInfo info;
    const bool ok = withDialog(
        [&](QDialog *d) {
            auto dialog = qobject_cast<TfrmHZH060 *>(d);
            QVERIFY(dialog);
            QCOMPARE(dialog->edtComeName->text(), QString());
            QCOMPARE(dialog->rgrGrid->rowCount(), 1);   // searched by the locker number
            // The stored time 0712 is displayed as 07:12.
            QCOMPARE(dialog->rgrGrid->displayText(0, "DSP_COME_TIME"), QStringLiteral("07:12"));
            chooseRow(d, 0, QStringLiteral("enter"));
        },
        [&] { return SearchLockerVisit(kDate, QStringLiteral("101"), info); });
    QVERIFY(ok);
    // Every field of the chosen visit, compared in one list, so one failure shows all the values.
    const QStringList got{info.LockerNo,   info.LockerSeq,     info.ComeCourse,
                          info.ComeCourseName, info.ComeTime,  info.ComeTimeText,
                          info.ComeName,   info.MemberNo,      info.EventNo,
                          info.EventName,  info.ChargeGubun,   info.ChargeName,
                          info.RsvNo,      info.JibulLockerNo, info.JibulLockerSeq,
                          info.PrepayTime, info.PayYN};
    // The course code IC comes back with its name "IN", and charge 99 comes back as "일반".
    // EventName comes from FA010MS and the payer fields from the visit row.
    QCOMPARE(got, (QStringList{"101", "1", "IC", "IN", "0712", "07:12", "김철수", "0012345601",
                               "E001", "봄모임", "99", "일반", "R001", "101", "1", "0650", "N"}));
    // The deposit is read from CA030MS through the visit's reservation R001.
    QCOMPARE(info.RsvDeposit, qint64(50000));
}

// --- Tournament search

void TestLookups::chooseTournament_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("seed");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("gameName");
    QTest::addColumn<QString>("gameDate");
    QTest::newRow("Enter") << "enter" << "챔피언" << 0 << "클럽챔피언십" << "20250501";
    // Empty: every tournament, latest first.
    QTest::newRow("double-click") << "dblclick" << "" << 0 << "시니어대회" << "20250601";
}

void TestLookups::chooseTournament()
{
    QFETCH(QString, way);
    QFETCH(QString, seed);
    QFETCH(int, row);
    QFETCH(QString, gameName);
    QFETCH(QString, gameDate);
    QString name = seed, date;
    QString shownDate;
    const bool ok = withDialog(
        [&](QDialog *d) {
            auto dialog = qobject_cast<TfrmHZH170 *>(d);
            QVERIFY(dialog);
            // With an empty seed, activation starts no search (see seededSearchRunsOnActivation),
            // so search is clicked here. The list then has both tournaments with the latest first.
            if (seed.isEmpty())
                dialog->bbtSearch->click();
            // The shown date is read before choosing, because choosing closes the dialog.
            shownDate = dialog->rgrGrid->displayText(row, "DSP_GAME_DATE");
            chooseRow(d, row, way);
        },
        [&] { return SearchTournament(name, date); });
    QVERIFY(ok);
    QCOMPARE(name, gameName);
    QCOMPARE(date, gameDate);
    // The list displays the stored date formatted by FormatYmd, while the opener returns it
    // unformatted.
    QCOMPARE(shownDate, FormatYmd(gameDate));
}

// --- Reservation check

void TestLookups::reservationCheck()
{
    TfrmHZH040 dialog;
    dialog.show();
    dialog.edtRsvName->setText(QStringLiteral("철수"));
    dialog.bbtSearch->click();
    TRealGrid *grid = dialog.rgrGrid;
    // Counted statuses only, latest first.
    QCOMPARE(column(grid, "RSV_NO"), (QStringList{"R002", "R001"}));
    QCOMPARE(grid->displayText(1, "COME_DATE"), QStringLiteral("2025-06-11"));
    QCOMPARE(grid->displayText(1, "COME_TIME"), QStringLiteral("07:12"));
    QCOMPARE(grid->cell(1, "COURSE_NAME"), QStringLiteral("IN"));
    // R001's charge 00, rate 20 and VIP Y come back as names. The two employee numbers are looked
    // up in ZA010MS.
    QCOMPARE(grid->cell(1, "CHARGE_NAME"), QStringLiteral("정회원"));
    QCOMPARE(grid->cell(1, "RATE_NAME"), QStringLiteral("20%할인"));
    QCOMPARE(grid->cell(1, "VIP_NAME"), QStringLiteral("VIP"));
    QCOMPARE(grid->displayText(1, "RSV_AMT"), QStringLiteral("50,000"));
    QCOMPARE(grid->cell(1, "I_EMP_NAME"), QStringLiteral("직원하나"));
    QCOMPARE(grid->cell(1, "U_EMP_NAME"), QStringLiteral("직원둘"));
    // Date bounds.
    dialog.mdtRsvDateFrom->setText(QStringLiteral("20250601"));
    dialog.mdtRsvDateTo->setText(QStringLiteral("20250615"));
    dialog.bbtSearch->click();
    QCOMPARE(column(grid, "RSV_NO"), QStringList{"R001"});
    // With no name and no from date, the to date of 20250630 drops only R004 (20250701). R003
    // stays out for its status.
    dialog.edtRsvName->clear();
    dialog.mdtRsvDateFrom->clear();
    dialog.mdtRsvDateTo->setText(QStringLiteral("20250630"));
    dialog.bbtSearch->click();
    QCOMPARE(column(grid, "RSV_NO"), (QStringList{"R002", "R001"}));
    // OK only closes.
    dialog.bbtOK->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TestLookups::reservationPrintOpensViewer()
{
    QString params;
    bool viewerShown = false;
    bool dialogOpen = false;
    bool usable = false;
    withDialog(
        [&](QDialog *d) {
            auto dialog = qobject_cast<TfrmHZH040 *>(d);
            QVERIFY(dialog);
            dialog->edtRsvName->setText(QStringLiteral("철수"));
            dialog->mdtRsvDateFrom->setText(QStringLiteral("20250601"));
            // The print button opens the TfrmHZR040 viewer while the dialog stays open.
            dialog->sbtviewprint->click();
            TfrmHZR040 *viewer = viewerInstance<TfrmHZR040>();
            QVERIFY(viewer);
            params = viewer->ParamText;
            viewerShown = viewer->isVisible();
            dialogOpen = dialog->isVisible();
            // The viewer's window must have the dialog's window as its transient parent.
            usable = viewer->windowHandle()
                     && viewer->windowHandle()->transientParent() == dialog->windowHandle();
        },
        [&] { return ShowReservationCheck(); });
    // The name is wrapped in % and passed with the from date; the empty to date goes as [].
    QCOMPARE(params, QStringLiteral("/rp [%철수%] [20250601] []"));
    QVERIFY(viewerShown);
    QVERIFY(dialogOpen);
    QVERIFY(usable);
    TfrmHZR040 *viewer = viewerInstance<TfrmHZR040>();
    QVERIFY(viewer->Rdviewer401->report());
    QCOMPARE(viewer->Rdviewer401->paramText(), params);
    // The viewer is still alive after the opener returns, so the test deletes it.
    delete viewer;
}

// --- Photo view

void TestLookups::photoView_data()
{
    QTest::addColumn<QString>("memberNo");
    // Any member of the family opens the same list.
    QTest::newRow("main member") << "0088888800";
    QTest::newRow("a family member") << "0088888803";
}

void TestLookups::photoView()
{
    QFETCH(QString, memberNo);
    int count = -1;
    QStringList memos;
    QList<QRect> geometry;
    QList<QImage> pictures;
    withDialog(
        [&](QDialog *d) {
            auto dialog = qobject_cast<TfrmHZH020 *>(d);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("화상조회"));
            QVERIFY(dialog->findChild<QScrollArea *>(QStringLiteral("scbMain")));
            // Counts, memos, geometry and pictures are gathered inside the hook, because the
            // widgets exist only while the dialog is shown.
            count = dialog->memberCount();
            for (int i = 0; i < count; ++i) {
                memos << dialog->memo(i)->toPlainText();
                geometry << dialog->photo(i)->geometry() << dialog->memo(i)->geometry();
                pictures << imageOf(dialog->photo(i));
                QCOMPARE(dialog->memo(i)->frameShape(), QFrame::NoFrame);
            }
        },
        [&] { return ShowMemberPhotos(memberNo); });
    // Not the main member, not the cancelled one.
    QCOMPARE(count, 3);
    // The 13-digit ID is shown as 800101-1******, with a dash after six digits and the last six
    // masked.
    QCOMPARE(memos.at(0), QStringLiteral("회원번호: 0088888801\n회원명  : 김하나\n요금구분: 가족회원\n"
                                         "제약할인: 20%할인\n주민번호: 800101-1******"));
    // A 10-digit ID is split 3-2-5 and not masked. A member without an ID shows the label with
    // nothing after it.
    QVERIFY(memos.at(1).endsWith(QStringLiteral("주민번호: 123-45-67890")));
    QVERIFY(memos.at(2).endsWith(QStringLiteral("주민번호: ")));
    // Photo and memo rows are 128 high and start 136 apart (8, 144, 280). The memo starts at 134,
    // which is the photo's x of 8 plus its width of 120 plus 6.
    QCOMPARE(geometry, (QList<QRect>{QRect(8, 8, 120, 128), QRect(134, 8, 180, 128),
                                     QRect(8, 144, 120, 128), QRect(134, 144, 180, 128),
                                     QRect(8, 280, 120, 128), QRect(134, 280, 180, 128)}));
    const QImage none = NoPhotoPixmap().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(pictures.at(0) != none);   // a JFIF photo
    QCOMPARE(pictures.at(1), none);    // a picture, but not JFIF
    QCOMPARE(pictures.at(2), none);    // no photo
}

void TestLookups::photoViewShowsAtMost21()
{
    int count = -1;
    int lastTop = -1;
    withDialog(
        [&](QDialog *d) {
            auto dialog = qobject_cast<TfrmHZH020 *>(d);
            count = dialog->memberCount();
            // The top of the last photo gives the layout step for the final row.
            lastTop = dialog->photo(count - 1)->y();
            // Only 21 memo editors exist even though the family has 25 members besides the main
            // member.
            QCOMPARE(dialog->findChildren<QPlainTextEdit *>().size(), 21);
        },
        [&] { return ShowMemberPhotos(QStringLiteral("0077777700")); });
    QCOMPARE(count, 21);
    // The 21st row has index 20, so its top is 8 + 136 × 20 = 2728.
    QCOMPARE(lastTop, 8 + 136 * 20);
}

void TestLookups::photoPictures()
{
    const QImage none = NoPhotoPixmap().toImage();
    // The no-photo picture is 120x128, the same size as the photo slots in the view's layout.
    QCOMPARE(none.size(), QSize(120, 128));
    const QByteArray jpeg = jpegBytes(Qt::green);
    QVERIFY(IsJfifPhoto(jpeg));
    // A decoded JPEG keeps its own 40x40 size rather than being scaled to the slot.
    QCOMPARE(MemberPhotoPixmap(jpeg).size(), QSize(40, 40));
    QVERIFY(!IsJfifPhoto(pngBytes()));
    QCOMPARE(MemberPhotoPixmap(pngBytes()).toImage(), none);
    QCOMPARE(MemberPhotoPixmap({}).toImage(), none);
    // JFIF in its place but no picture behind it.
    QByteArray broken = jpeg.left(12);
    broken.append(QByteArray(40, 'x'));
    QVERIFY(IsJfifPhoto(broken));
    QCOMPARE(MemberPhotoPixmap(broken).toImage(), none);
}

// QTEST_MAIN creates the application object the widgets need and runs the slots of TestLookups.
QTEST_MAIN(TestLookups)
#include "tst_lookups.moc"
