/*
 * Drives the BillSplit arithmetic directly and the two split dialogs (TfrmHZH070, TfrmHZH140)
 * through their widgets, handlers and accessors, then reads results back through Amount, Cell,
 * FooterSum and the hold state. MessageSeam is set up once per run and cleared before each test,
 * so infos() lists only the messages the current test caused, in the order they were shown.
 * Dialogs run inside other dialogs are answered by a hook installed with SetSplitDialogHook.
 * Examples are the amount dialog TfrmHZH080 and the dialog shown by RunSplitDialog. The hook is
 * emptied before and after every test. Most tests fill a dialog with AddRow, optionally call
 * CalcFooters, act through dblClick or button clicks, and compare whole columns or row texts with
 * numbers worked out by hand.
 */
#include "framework/controls/NumEdit.h"
#include "framework/grid/RealGrid.h"
#include "payments/BillSplit.h"
#include "payments/TfrmHZH070.h"
#include "payments/TfrmHZH080.h"
#include "payments/TfrmHZH140.h"
#include "shell/MessageBoxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <cmath>

// Sharing out a party's charges: the arithmetic of 1/N (the rows always add up to the total,
// to the won), its refusals, and the three dialogs: 1/N in both dialogs, taking and putting
// down an amount (also a part asked for by "지정금액분할"), the held amount refusing OK, 1/N
// and a move into another column, paid rows kept out of everything, the merges, the row
// colours and the footer sums that follow 1/N but not the moves.

using Column = QList<qint64>;
using T070 = TfrmHZH070;
using T140 = TfrmHZH140;

namespace {

// Plain total of a column, used to check that shares, moves and merges keep the column total.
qint64 sum(const Column &c)
{
    qint64 s = 0;
    for (qint64 v : c)
        s += v;
    return s;
}

// The handler takes no position, so the current cell is set first; this stands in for a mouse
// double-click, which doubleClickWithTheMouse checks separately.
void dblClick(TBillSplitDialog &dialog, int row, int col)
{
    dialog.rgrGrid->setCurrentCell(row, col);
    dialog.rgrGridDblClick();
}

// Reads one column through Amount for every row, top to bottom, so it can be compared with a
// Column literal.
Column column(const TBillSplitDialog &dialog, int col)
{
    Column c;
    for (int r = 0; r < dialog.RowCount(); ++r)
        c << dialog.Amount(r, col);
    return c;
}

// Every cell's text, hidden columns included, so a comparison catches any change a refusal or a
// move should not have made, the tax texts among them.
QStringList rowValues(const TBillSplitDialog &dialog, int row)
{
    QStringList values;
    for (int c = 0; c < dialog.rgrGrid->columnCount(); ++c)
        values << dialog.Cell(row, c);
    return values;
}

// Each recorded message as "kind:message", in the order shown; an empty list means the step raised
// nothing.
QStringList infos()
{
    QStringList out;
    for (const MessageSeam::Shown &s : MessageSeam::shown())
        out << s.kind + QLatin1Char(':') + s.message;
    return out;
}

// Builds the expected entry for an information message in the same form infos() produces.
QString info(const QString &message)
{
    return QStringLiteral("info:") + message;
}

// Answers the next "지정금액분할" with `amount` and OK; records that it was asked.
void answerAssign(qint64 amount, int *asked = nullptr, qint64 *preset = nullptr)
{
    // The lambda copies amount and both pointers, so the counters must outlive the test's dialogs;
    // the hook stays installed until init or cleanup replaces it and answers every amount dialog
    // in the test.
    SetSplitDialogHook([=](TfrmZZH000 *d) {
        auto ask = qobject_cast<TfrmHZH080 *>(d);
        QVERIFY(ask);
        if (asked)
            ++*asked;
        if (preset)
            *preset = ask->wneAssignAmt->value();
        // OK must not be the default button, so a stray Enter cannot confirm the amount;
        // controls() checks the same on all three dialogs.
        QVERIFY(!ask->bbtOK->isDefault());
        ask->wneAssignAmt->setValue(amount);
        ask->bbtOK->click();
    });
}

// A settlement row: locker, name, the eight items, the hidden tax details, paid mark, golf
// shop, course, tee time.
QStringList settleRow(const QString &locker, const Column &items, const QString &paid,
                      qint64 shop = 0, const QString &course = QStringLiteral("IC"),
                      const QString &time = QStringLiteral("0800"))
{
    // Column 0 holds the locker and column 1 a name built from it.
    QStringList row{locker, QStringLiteral("고객") + locker};
    for (qint64 v : items)
        row << QString::number(v);
    // Pads short item lists with "0" so that the fixed texts start exactly at colSaleQty; a list
    // longer than the eight items would shift every later column.
    while (row.size() < T140::colSaleQty)
        row << QStringLiteral("0");
    // Nine fixed texts fill the hidden columns from colSaleQty through colVirtualEntrFee; 2 + 8 +
    // 9 + 4 gives the 23 columns controls() expects.
    row << QStringLiteral("1") << QStringLiteral("90909,4545") << QStringLiteral("9091")
        << QStringLiteral("1200") << QStringLiteral("360") << QStringLiteral("120")
        << QStringLiteral("3000") << QStringLiteral("500") << QStringLiteral("2000");
    // The paid mark lands in colPayYn and the shop amount in colGolfShop; course and tee time
    // decide the group colours in rowColours.
    row << paid << QString::number(shop) << course << time;
    return row;
}

} // namespace

// QtTest runs these slots in declaration order; each *_data slot feeds its same-named test one row
// at a time, and init and cleanup wrap every row.
class TestBillSplit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Arithmetic.
    void splitAddsUp_data();
    void splitAddsUp();
    void splitExamples_data();
    void splitExamples();
    void shareOutRefusals_data();
    void shareOutRefusals();
    void shareOutKeepsOtherRows();

    // The dialogs.
    void controls();
    void prepaidSplit_data();
    void prepaidSplit();
    void splitRefusals_data();
    void splitRefusals();
    void takeAndPutDown_data();
    void takeAndPutDown();
    void nothingToTake_data();
    void nothingToTake();
    void assignedAmount_data();
    void assignedAmount();
    void heldAmountRefusesOk();
    void doubleClickWithTheMouse();
    void settlementSplitSkipsPaidRows();
    void paidRowsRefused_data();
    void paidRowsRefused();
    void moveKeepsTaxTexts();
    void merge_data();
    void merge();
    void mergeRefusals();
    void shadeHouses();
    void rowColours();
};

void TestBillSplit::initTestCase()
{
    // Done once for the whole run, before any dialog can show a message.
    MessageSeam::script();
}

void TestBillSplit::init()
{
    // Each test reads infos() from an empty record and starts without a hook left over from the
    // test before.
    MessageSeam::clear();
    SetSplitDialogHook({});
}

void TestBillSplit::cleanup()
{
    // Emptied again after the test, so a hook that captured a dialog or a local by reference
    // cannot run after those are gone.
    SetSplitDialogHook({});
}

// --- Arithmetic

void TestBillSplit::splitAddsUp_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("parts");
    QTest::addColumn<qint64>("unit");
    // Round, odd, tiny, large and negative totals; with unit 1000 and several parts, many of them
    // come to less than one unit per share.
    const qint64 totals[] = {100000, 10000, 12345, 99999, 7, 1, 1234567891, -12345, -8000};
    // Every total meets 1 to 7 parts and four units, giving 9 × 7 × 4 = 252 rows.
    for (qint64 total : totals)
        for (int parts = 1; parts <= 7; ++parts)
            for (qint64 unit : {1, 10, 100, 1000})
                QTest::addRow("%lld/%d/%lld", total, parts, unit) << total << parts << unit;
}

// Every share but the last is the same whole number of units, the one the rule gives; the last
// takes the rest, which is less than one unit per row more; all of them add up to the total.
void TestBillSplit::splitAddsUp()
{
    QFETCH(qint64, total);
    QFETCH(int, parts);
    QFETCH(qint64, unit);
    const BillSplit::Shares shares = BillSplit::SplitEven(total, parts, unit);
    // ok() means no refusal was given.
    QVERIFY(shares.ok());
    QCOMPARE(shares.amounts.size(), parts);
    QCOMPARE(sum(shares.amounts), total);
    // Truncation goes toward zero: 12345 over 4 by 100 is 30.8625 units, so 3000; -12345 gives
    // -3000, not -3100.
    const qint64 share = qint64(std::trunc(double(total) / parts / unit)) * unit;
    for (int i = 0; i + 1 < parts; ++i)
        QCOMPARE(shares.amounts.at(i), share);
    // The sign is normalised so negative totals are checked the same way: 12345/4 by 100 leaves
    // 12345 - 9000 = 3345 last, a rest of 345, under 4 × 100; for -12345 the last is -3345 and the
    // rest is again 345.
    const qint64 rest = (shares.amounts.last() - share) * (total < 0 ? -1 : 1);
    // On failure the rest is printed, showing how far the bound was missed.
    QVERIFY2(rest >= 0 && rest < qint64(parts) * unit, qPrintable(QString::number(rest)));
}

void TestBillSplit::splitExamples_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("parts");
    QTest::addColumn<qint64>("unit");
    QTest::addColumn<Column>("expected");
    // 100000/3 is 333.33 hundreds, truncated to 333, so 33300 twice and 100000 - 66600 = 33400
    // last.
    QTest::newRow("100,000 / 3 by 100") << qint64(100000) << 3 << qint64(100)
                                        << Column{33300, 33300, 33400};
    QTest::newRow("10,000 / 3 by 1000") << qint64(10000) << 3 << qint64(1000)
                                        << Column{3000, 3000, 4000};
    QTest::newRow("10,000 / 3 by 1") << qint64(10000) << 3 << qint64(1)
                                     << Column{3333, 3333, 3334};
    // 2500/4 is 625, under one unit of 1000, so every share but the last is 0 and the last takes
    // the whole 2500.
    QTest::newRow("total below one unit each") << qint64(2500) << 4 << qint64(1000)
                                               << Column{0, 0, 0, 2500};
    // -10000/3 by 1000 truncates to -3000, and the last takes -4000, mirroring the positive case.
    QTest::newRow("negative") << qint64(-10000) << 3 << qint64(1000)
                              << Column{-3000, -3000, -4000};
    QTest::newRow("one part") << qint64(12345) << 1 << qint64(100) << Column{12345};
}

void TestBillSplit::splitExamples()
{
    QFETCH(qint64, total);
    QFETCH(int, parts);
    QFETCH(qint64, unit);
    QFETCH(Column, expected);
    QCOMPARE(BillSplit::SplitEven(total, parts, unit).amounts, expected);
}

void TestBillSplit::shareOutRefusals_data()
{
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<qint64>("unit");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("no rows") << QList<int>{} << qint64(100) << BillSplit::kNoParts;
    QTest::newRow("more rows than the list") << QList<int>{0, 1, 2, 3} << qint64(100)
                                             << BillSplit::kTooManyParts;
    // Row 3 lies outside a three-row column and is refused with the same text as too many rows.
    QTest::newRow("a row not in the list") << QList<int>{0, 3} << qint64(100)
                                           << BillSplit::kTooManyParts;
    // A row index given twice also counts as too many.
    QTest::newRow("a row twice") << QList<int>{1, 1} << qint64(100) << BillSplit::kTooManyParts;
    QTest::newRow("unit 0") << QList<int>{0, 1, 2} << qint64(0) << BillSplit::kNoUnit;
    QTest::newRow("negative unit") << QList<int>{0, 1} << qint64(-100) << BillSplit::kNoUnit;
}

void TestBillSplit::shareOutRefusals()
{
    QFETCH(QList<int>, rows);
    QFETCH(qint64, unit);
    QFETCH(QString, refusal);
    // The three-row column the refusals are tried on; it must come back unchanged after every
    // refusal.
    Column column{50000, 30000, 20000};
    QCOMPARE(BillSplit::ShareOut(column, rows, unit), refusal);
    QCOMPARE(column, (Column{50000, 30000, 20000}));
    // SplitEven's refusals are checked on every data row as well: zero or negative parts give
    // kNoParts, and unit 0 gives kNoUnit.
    QCOMPARE(BillSplit::SplitEven(100000, 0, 100).refusal, BillSplit::kNoParts);
    QCOMPARE(BillSplit::SplitEven(100000, -2, 100).refusal, BillSplit::kNoParts);
    QCOMPARE(BillSplit::SplitEven(100000, 3, 0).refusal, BillSplit::kNoUnit);
}

void TestBillSplit::shareOutKeepsOtherRows()
{
    // Rows 1 and 3 stay out; the last row taking part (2, though listed first) takes the rest.
    Column column{40000, 77777, 30000, 5000, 30001};
    // Rows 0, 2 and 4 hold 40000 + 30000 + 30001 = 100001: rows 0 and 2 get 33000 each, and row 4
    // gets 100001 - 66000 = 34001; an empty string means no refusal.
    QCOMPARE(BillSplit::ShareOut(column, {4, 0, 2}, 1000), QString());
    QCOMPARE(column, (Column{33000, 77777, 33000, 5000, 34001}));
    // Nothing to share: unchanged.
    Column zero{5000, -5000, 7};
    // The two rows add up to 0; they keep 5000 and -5000 rather than becoming 0 and 0, and this is
    // not a refusal.
    QCOMPARE(BillSplit::ShareOut(zero, {0, 1}, 100), QString());
    QCOMPARE(zero, (Column{5000, -5000, 7}));
}

// --- The dialogs

void TestBillSplit::controls()
{
    T070 prepaid;
    T140 settle;
    TfrmHZH080 ask;
    QCOMPARE(prepaid.windowTitle(), QStringLiteral("1/N"));
    QCOMPARE(settle.windowTitle(), QStringLiteral("1/N"));
    QCOMPARE(ask.windowTitle(), QStringLiteral("지정금액분할"));
    // OK is not the default button on any of the three dialogs.
    for (TfrmZZH000 *d : std::initializer_list<TfrmZZH000 *>{&prepaid, &settle, &ask})
        QVERIFY2(!d->bbtOK->isDefault(), qPrintable(d->objectName()));
    QCOMPARE(ask.lblAssignAmt->text(), QStringLiteral("분할금액"));
    QVERIFY(ask.findChild<TNumEdit *>(QStringLiteral("wneAssignAmt")));

    // Item boxes: name, caption, ticked at first.
    const QList<std::tuple<TBillSplitDialog *, QString, QString, bool>> boxes{
        {&prepaid, "chkCartAmt", "카트금액", true},
        {&prepaid, "chkRentAmt", "대여금액", true},
        {&prepaid, "chkAssignAmtDev", "지정금액분할", false},
        {&settle, "chkEntrAmt", "입장금액", false},
        {&settle, "chkCartAmt", "카트금액", true},
        {&settle, "chkRentAmt", "대여금액", false},
        {&settle, "chkGolfLounge", "골프라운지", true},
        {&settle, "chkShadeHouse1T", "그늘집1T", true},
        {&settle, "chkShadeHouse5T", "그늘집5T", true},
        {&settle, "chkShadeHouse15T", "그늘집15T", true},
        {&settle, "chkGolfEtc", "기타", true},
        {&settle, "chkGolfShop", "골프용품점", false},
        {&settle, "chkAssignAmtDev", "지정금액분할", false}};
    for (const auto &[dialog, name, caption, on] : boxes) {
        auto box = dialog->findChild<QCheckBox *>(name);
        QVERIFY2(box, qPrintable(name));
        QCOMPARE(box->text(), caption);
        QCOMPARE(box->isChecked(), on);
    }
    // Both split dialogs start on the 100 unit, and Unit() reports it as a number.
    for (TBillSplitDialog *d : std::initializer_list<TBillSplitDialog *>{&prepaid, &settle}) {
        QCOMPARE(d->findChild<QGroupBox *>(QStringLiteral("rdgUnit"))->title(),
                 QStringLiteral("1/N 단위"));
        QVERIFY(d->findChild<QRadioButton *>(QStringLiteral("rdgUnit100"))->isChecked());
        QCOMPARE(d->Unit(), qint64(100));
        QCOMPARE(d->findChild<QPushButton *>(QStringLiteral("bbt1aNExec"))->text(),
                 QStringLiteral("1/N 실행"));
    }
    // The prepaid grid has locker, name, entry, cart and rental; the settlement grid has the 23
    // columns settleRow fills.
    QCOMPARE(prepaid.rgrGrid->columnCount(), 5);
    QCOMPARE(settle.rgrGrid->columnCount(), 23);
    // The nine quantity and tax columns stay hidden in the settlement grid.
    for (int c = T140::colSaleQty; c <= T140::colVirtualEntrFee; ++c)
        QVERIFY(!settle.rgrGrid->isColumnVisible(c));
    // Each merge button adds into the selected row; all four share one tooltip.
    const QList<std::pair<QString, QString>> merges{{"btn_Entr", "입장금액 합산"},
                                                    {"btn_Cart", "카트금액 합산"},
                                                    {"btn_GolfLounge", "라운지 합산"},
                                                    {"btn_ShadeHouse", "그늘집1T로 합산"}};
    for (const auto &[name, caption] : merges) {
        auto button = settle.findChild<QPushButton *>(name);
        QVERIFY2(button, qPrintable(name));
        QCOMPARE(button->text(), caption);
        QCOMPARE(button->toolTip(), QStringLiteral("선택한 고객으로 합산"));
    }
}

void TestBillSplit::prepaidSplit_data()
{
    // unitIndex picks the radio button: 0 → 1, 1 → 10, 2 → 100 and 3 → 1000, as the expected
    // shares in the rows show.
    QTest::addColumn<int>("unitIndex");
    QTest::addColumn<bool>("cart");
    QTest::addColumn<bool>("rental");
    QTest::addColumn<Column>("expectedCart");
    QTest::addColumn<Column>("expectedRental");
    // Cart 100,000 and rental 10,000 over three players.
    const Column cart0{100000, 0, 0};
    const Column rent0{0, 10000, 0};
    QTest::newRow("both by 100") << 2 << true << true << Column{33300, 33300, 33400}
                                 << Column{3300, 3300, 3400};
    QTest::newRow("both by 1000") << 3 << true << true << Column{33000, 33000, 34000}
                                  << Column{3000, 3000, 4000};
    QTest::newRow("both by 1") << 0 << true << true << Column{33333, 33333, 33334}
                               << Column{3333, 3333, 3334};
    // By 10: 100000/3 is 3333.3 tens, giving 33330 twice and 33340 last; rental is left as it was.
    QTest::newRow("cart only") << 1 << true << false << Column{33330, 33330, 33340} << rent0;
    QTest::newRow("rental only") << 2 << false << true << cart0 << Column{3300, 3300, 3400};
}

// 1/N of the prepaid dialog: the ticked items shared among all rows, the entry amounts left
// alone, the footer sums recalculated once 1/N has run.
void TestBillSplit::prepaidSplit()
{
    QFETCH(int, unitIndex);
    QFETCH(bool, cart);
    QFETCH(bool, rental);
    QFETCH(Column, expectedCart);
    QFETCH(Column, expectedRental);
    T070 dialog;
    // The arguments after the name are entry, cart and rental, as the column checks below bear
    // out.
    dialog.AddRow(QStringLiteral("101"), QStringLiteral("가"), 150000, 100000, 0);
    dialog.AddRow(QStringLiteral("102"), QStringLiteral("나"), 120000, 0, 10000);
    dialog.AddRow(QStringLiteral("103"), QStringLiteral("다"), 0, 0, 0);
    // Gives the footers their first sums before 1/N runs.
    dialog.CalcFooters();
    dialog.SetUnitIndex(unitIndex);
    dialog.chkCartAmt->setChecked(cart);
    dialog.chkRentAmt->setChecked(rental);
    // The footer shows what the host calculated until 1/N: put the entry sum out of step.
    dialog.rgrGrid->setFooterText(T070::colEntrAmt, QStringLiteral("1"));
    // 1/N then recalculates every footer, the untouched entry column too, so its sum returns to
    // 270000 from the planted "1".
    dialog.bbt1aNExec->click();
    QCOMPARE(infos(), QStringList());
    QCOMPARE(column(dialog, T070::colCartAmt), expectedCart);
    QCOMPARE(column(dialog, T070::colRentAmt), expectedRental);
    QCOMPARE(column(dialog, T070::colEntrAmt), (Column{150000, 120000, 0}));
    // Sharing keeps each column's total, so the cart and rental footers equal the totals from
    // before.
    QCOMPARE(dialog.FooterSum(T070::colCartAmt), 100000);
    QCOMPARE(dialog.FooterSum(T070::colRentAmt), 10000);
    QCOMPARE(dialog.FooterSum(T070::colEntrAmt), 270000);
    // The footer of column 0 carries the label rather than a sum.
    QCOMPARE(dialog.rgrGrid->footerText(0), QStringLiteral("Sum"));
}

void TestBillSplit::splitRefusals_data()
{
    QTest::addColumn<bool>("settlement");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("allPaid");
    QTest::addColumn<int>("unitIndex");
    QTest::addColumn<QString>("message");
    QTest::newRow("prepaid, empty list") << false << 0 << false << 2 << BillSplit::kNoParts;
    // unitIndex -1 selects no radio button, which gives kNoUnit.
    QTest::newRow("prepaid, no unit") << false << 3 << false << -1 << BillSplit::kNoUnit;
    // Paid rows take no part, so three paid rows leave nobody to share among and give kNoParts,
    // just like an empty prepaid list.
    QTest::newRow("settlement, every row paid") << true << 3 << true << 2 << BillSplit::kNoParts;
    QTest::newRow("settlement, no unit") << true << 3 << false << -1 << BillSplit::kNoUnit;
}

// 1/N with nobody to share among or without a unit says so and changes nothing.
void TestBillSplit::splitRefusals()
{
    QFETCH(bool, settlement);
    QFETCH(int, rows);
    QFETCH(bool, allPaid);
    QFETCH(int, unitIndex);
    QFETCH(QString, message);
    // Held through the base class so the same steps run on either dialog.
    std::unique_ptr<TBillSplitDialog> dialog;
    if (settlement) {
        auto d = std::make_unique<T140>();
        for (int r = 0; r < rows; ++r)
            d->AddRow(settleRow(QString::number(200 + r), {0, 10000 * (r + 1), 0, 7000},
                                allPaid ? QStringLiteral("Y") : QStringLiteral("N")));
        dialog = std::move(d);
    } else {
        auto d = std::make_unique<T070>();
        for (int r = 0; r < rows; ++r)
            d->AddRow(QString::number(100 + r), QString(), 0, 10000 * (r + 1), 1000);
        dialog = std::move(d);
    }
    dialog->CalcFooters();
    // A snapshot of every row's texts, compared again after the click.
    QList<QStringList> before;
    for (int r = 0; r < dialog->RowCount(); ++r)
        before << rowValues(*dialog, r);
    dialog->SetUnitIndex(unitIndex);
    dialog->bbt1aNExec->click();
    // Exactly one information message, the refusal itself.
    QCOMPARE(infos(), QStringList{info(message)});
    for (int r = 0; r < dialog->RowCount(); ++r)
        QCOMPARE(rowValues(*dialog, r), before.at(r));
}

void TestBillSplit::takeAndPutDown_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("entry to another row") << int(T070::colEntrAmt) << 0 << 2;
    QTest::newRow("cart to another row") << int(T070::colCartAmt) << 1 << 0;
    // Putting the amount down in its own row restores the column exactly.
    QTest::newRow("rental back into its row") << int(T070::colRentAmt) << 2 << 2;
}

// Taking a whole amount holds it (drag cursor) and refuses OK-less things: 1/N and a put-down
// in another column; putting it down in the same column moves it. The footers stay put.
void TestBillSplit::takeAndPutDown()
{
    QFETCH(int, col);
    QFETCH(int, from);
    QFETCH(int, to);
    T070 dialog;
    dialog.AddRow(QStringLiteral("101"), QString(), 150000, 30000, 2000);
    dialog.AddRow(QStringLiteral("102"), QString(), 140000, 40000, 3000);
    dialog.AddRow(QStringLiteral("103"), QString(), 130000, 50000, 4000);
    dialog.CalcFooters();
    // The start values and the footer are kept to show that a take or put-down never recomputes
    // the footer.
    const Column start = column(dialog, col);
    const qint64 footer = dialog.FooterSum(col);

    dblClick(dialog, from, col);
    // With "지정금액분할" unticked, the whole cell is taken and the cell then shows 0.
    QVERIFY(dialog.IsHolding());
    QCOMPARE(dialog.HeldColumn(), col);
    QCOMPARE(dialog.HeldAmount(), start.at(from));
    // DragMoveCursor marks the hold; the cursor returns to ArrowCursor once the amount is put
    // down.
    QCOMPARE(dialog.rgrGrid->cursor().shape(), Qt::DragMoveCursor);
    QCOMPARE(dialog.Amount(from, col), 0);
    QCOMPARE(dialog.FooterSum(col), footer);

    // Another column, and 1/N, are refused while the amount is held.
    const int other = col == T070::colEntrAmt ? T070::colCartAmt : T070::colEntrAmt;
    const Column otherBefore = column(dialog, other);
    dblClick(dialog, to, other);
    dialog.bbt1aNExec->click();
    // The messages come in order: first the put-down into another column, then 1/N.
    QCOMPARE(infos(), (QStringList{info(TBillSplitDialog::kOtherColumn),
                                   info(TBillSplitDialog::kHeldAmount)}));
    QCOMPARE(column(dialog, other), otherBefore);
    QVERIFY(dialog.IsHolding());

    dblClick(dialog, to, col);
    QVERIFY(!dialog.IsHolding());
    QCOMPARE(dialog.rgrGrid->cursor().shape(), Qt::ArrowCursor);
    // For example, entry moving from row 0 to row 2 moves 150000, giving 0, 140000 and 280000, the
    // same 420000 total.
    Column expected = start;
    expected[from] = 0;
    expected[to] += start.at(from);
    QCOMPARE(column(dialog, col), expected);
    QCOMPARE(sum(column(dialog, col)), sum(start));
    QCOMPARE(dialog.FooterSum(col), footer);
}

void TestBillSplit::nothingToTake_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("assign");
    QTest::newRow("zero cell") << int(T070::colCartAmt) << false;
    // With assign ticked, a -8000 rental is still not taken, and the amount dialog is never
    // opened.
    QTest::newRow("negative cell, assigned amount") << int(T070::colRentAmt) << true;
    // Locker and name cells are not amounts; the name case also has assign ticked.
    QTest::newRow("locker number") << int(T070::colLockerNo) << false;
    QTest::newRow("name") << int(T070::colComeName) << true;
}

// Zero and negative amounts, and columns that are not amounts, give nothing to hold.
void TestBillSplit::nothingToTake()
{
    QFETCH(int, col);
    QFETCH(bool, assign);
    T070 dialog;
    dialog.AddRow(QStringLiteral("101"), QStringLiteral("가"), 150000, 0, -8000);
    dialog.chkAssignAmtDev->setChecked(assign);
    int asked = 0;
    // The hook counts its calls, so a count of zero proves the amount dialog never opened.
    answerAssign(1000, &asked);
    const QStringList before = rowValues(dialog, 0);
    dblClick(dialog, 0, col);
    QVERIFY(!dialog.IsHolding());
    QCOMPARE(asked, 0);
    QCOMPARE(rowValues(dialog, 0), before);
    QCOMPARE(infos(), QStringList());
}

void TestBillSplit::assignedAmount_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<qint64>("entered");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<qint64>("held");     // 0: nothing held
    QTest::addColumn<QString>("message");
    // The limit named in the message is row 0's cart amount of 30000.
    const QString tooMuch = QStringLiteral("분할금액은 30,000원을 넘을 수 없습니다.");
    const QString invalid = QStringLiteral("분할금액을(를) 정확히 입력하십시오.");
    // Taking 12300 leaves 30000 - 12300 = 17700 in the cell.
    QTest::newRow("part of the cart") << int(T070::colCartAmt) << qint64(12300) << true
                                      << qint64(12300) << QString();
    QTest::newRow("all of the cart") << int(T070::colCartAmt) << qint64(30000) << true
                                     << qint64(30000) << QString();
    // 30001 is more than the 30000 cell, so the amount dialog refuses it and nothing is taken.
    QTest::newRow("more than the cell") << int(T070::colCartAmt) << qint64(30001) << true
                                        << qint64(0) << tooMuch;
    // An amount of 0 is refused as not entered.
    QTest::newRow("nothing") << int(T070::colCartAmt) << qint64(0) << true << qint64(0)
                             << invalid;
    // The entry column is taken whole without the amount dialog even when assign is ticked, so the
    // 100 entered is never used.
    QTest::newRow("entry taken whole, not asked") << int(T070::colEntrAmt) << qint64(100)
                                                  << false << qint64(150000) << QString();
}

// "지정금액분할": the amount dialog, preset with the cell, decides the part taken; amounts of
// 0 or above the cell are refused there and nothing is taken.
void TestBillSplit::assignedAmount()
{
    QFETCH(int, col);
    QFETCH(qint64, entered);
    QFETCH(bool, asked);
    QFETCH(qint64, held);
    QFETCH(QString, message);
    T070 dialog;
    dialog.AddRow(QStringLiteral("101"), QString(), 150000, 30000, 2000);
    dialog.AddRow(QStringLiteral("102"), QString(), 140000, 40000, 3000);
    dialog.chkAssignAmtDev->setChecked(true);
    int times = 0;
    // A cell here can never hold -1, so a preset still at -1 would show the dialog was not preset.
    qint64 preset = -1;
    answerAssign(entered, &times, &preset);
    const qint64 cell = dialog.Amount(0, col);
    dblClick(dialog, 0, col);
    QCOMPARE(times, asked ? 1 : 0);
    if (asked)
        QCOMPARE(preset, cell);
    QCOMPARE(infos(), message.isEmpty() ? QStringList() : QStringList{info(message)});
    QCOMPARE(dialog.IsHolding(), held != 0);
    QCOMPARE(dialog.HeldAmount(), held);
    // The cell keeps whatever was not taken; when nothing is held, it is unchanged.
    QCOMPARE(dialog.Amount(0, col), cell - held);
    if (held) {
        dblClick(dialog, 1, col);
        // Row 1 holds 40000 cart and 140000 entry before the put-down.
        QCOMPARE(dialog.Amount(1, col), (col == T070::colCartAmt ? 40000 : 140000) + held);
    }
}

// OK while an amount is held keeps the dialog open; after the put-down it closes with OK and
// the host reads the moved amounts. Close while holding drops the hold with the dialog.
void TestBillSplit::heldAmountRefusesOk()
{
    T070 dialog;
    dialog.AddRow(QStringLiteral("101"), QString(), 150000, 30000, 2000);
    dialog.AddRow(QStringLiteral("102"), QString(), 140000, 40000, 3000);
    dialog.CalcFooters();
    bool ran = false;
    // The hook runs while RunSplitDialog shows the dialog and receives that dialog itself.
    SetSplitDialogHook([&](TfrmZZH000 *d) {
        ran = true;
        QCOMPARE(d, static_cast<TfrmZZH000 *>(&dialog));
        // Takes row 0's 30000 cart, so the next OK has to be refused.
        dblClick(dialog, 0, T070::colCartAmt);
        dialog.bbtOK->click();
        QVERIFY(dialog.isVisible());
        QCOMPARE(infos(), QStringList{info(TBillSplitDialog::kHeldAmount)});
        // Puts the amount down in row 1 for 40000 + 30000 = 70000; the second OK then closes the
        // dialog.
        dblClick(dialog, 1, T070::colCartAmt);
        dialog.bbtOK->click();
    });
    // RunSplitDialog returns true when the dialog closed with OK.
    QVERIFY(RunSplitDialog(dialog));
    QVERIFY(ran);
    QCOMPARE(column(dialog, T070::colCartAmt), (Column{0, 70000}));

    T070 cancelled;
    cancelled.AddRow(QStringLiteral("101"), QString(), 150000, 30000, 2000);
    SetSplitDialogHook([&](TfrmZZH000 *) {
        // Takes row 0's rental and closes with the amount still held; RunSplitDialog then returns
        // false.
        dblClick(cancelled, 0, T070::colRentAmt);
        cancelled.bbtClose->click();
    });
    QVERIFY(!RunSplitDialog(cancelled));
}

// The list's own double-click takes and puts down (the other tests call the handler).
void TestBillSplit::doubleClickWithTheMouse()
{
    T140 dialog;
    dialog.AddRow(settleRow(QStringLiteral("201"), {0, 20000}, QStringLiteral("N")));
    dialog.AddRow(settleRow(QStringLiteral("202"), {0, 10000}, QStringLiteral("N")));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // A single click makes the cell current, and the double-click then goes through the grid's own
    // signal to the handler.
    auto click = [&](int row) {
        const QRect r = dialog.rgrGrid->visualRect(
            dialog.rgrGrid->model()->index(row, T140::colCartAmt));
        QTest::mouseClick(dialog.rgrGrid->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(dialog.rgrGrid->viewport(), Qt::LeftButton, {}, r.center());
    };
    click(0);
    // The whole 20000 is taken, since assign starts unticked on the settlement dialog.
    QCOMPARE(dialog.HeldAmount(), 20000);
    click(1);
    QVERIFY(!dialog.IsHolding());
    // The 20000 lands on row 1's 10000.
    QCOMPARE(column(dialog, T140::colCartAmt), (Column{0, 30000}));
    // Closes the shown dialog so no window outlives the test.
    dialog.bbtClose->click();
}

// Paid rows keep their amounts; the unpaid rows share their own total.
void TestBillSplit::settlementSplitSkipsPaidRows()
{
    T140 dialog;
    //                                  entry   cart   rent  lounge  1T    5T  15T  etc
    dialog.AddRow(settleRow("201", {0, 80000, 0, 12000, 5000, 0, 0, 0}, "Y", 0));
    dialog.AddRow(settleRow("202", {150000, 40000, 5000, 0, 0, 7000, 0, 1000}, "N", 30000));
    dialog.AddRow(settleRow("203", {150000, 40000, 0, 9000, 0, 0, 0, 0}, "N", 0));
    dialog.AddRow(settleRow("204", {120000, 0, 0, 0, 3000, 0, 1500, 0}, "N", 0));
    dialog.CalcFooters();
    // Entry and golf shop start unticked; ticking them while rental stays unticked covers nine
    // columns, one of them left alone.
    dialog.chkEntrAmt->setChecked(true);
    dialog.chkGolfShop->setChecked(true);
    // Index 3 is the 1000 unit.
    dialog.SetUnitIndex(3);
    dialog.bbt1aNExec->click();
    QCOMPARE(infos(), QStringList());
    // The unpaid sums are divided by 3 by 1000: entry 420000 gives 140000 each; cart 80000 gives
    // 26000, 26000 and 28000; 5T 7000 gives 2000, 2000 and 3000; 15T 1500 and etc 1000 are under
    // one unit each, so the last unpaid row takes them whole.
    const QList<std::pair<int, Column>> expected{
        {T140::colEntrAmt, {0, 140000, 140000, 140000}},
        {T140::colCartAmt, {80000, 26000, 26000, 28000}},
        {T140::colRentAmt, {0, 5000, 0, 0}},           // not ticked
        {T140::colGolfLounge, {12000, 3000, 3000, 3000}},
        {T140::colShadeHouse1T, {5000, 1000, 1000, 1000}},
        {T140::colShadeHouse5T, {0, 2000, 2000, 3000}},
        {T140::colShadeHouse15T, {0, 0, 0, 1500}},
        {T140::colGolfEtc, {0, 0, 0, 1000}},
        {T140::colGolfShop, {0, 10000, 10000, 10000}}};
    for (const auto &[col, values] : expected) {
        QCOMPARE(column(dialog, col), values);
        // After 1/N, each column's footer matches its new values.
        QCOMPARE(dialog.FooterSum(col), sum(values));
    }
    // The split does not touch the paid mark.
    QCOMPARE(dialog.Cell(0, T140::colPayYn), QStringLiteral("Y"));
}

void TestBillSplit::paidRowsRefused_data()
{
    QTest::addColumn<int>("takeRow");
    QTest::addColumn<int>("putRow");
    // putRow -1 means nothing is put down.
    QTest::newRow("take from a paid row") << 0 << -1;
    QTest::newRow("put down into a paid row") << 1 << 0;
}

void TestBillSplit::paidRowsRefused()
{
    QFETCH(int, takeRow);
    QFETCH(int, putRow);
    T140 dialog;
    dialog.AddRow(settleRow("201", {150000, 20000}, "Y"));
    dialog.AddRow(settleRow("202", {150000, 20000}, "N"));
    // Assign is ticked so that a refused take shows clearly: the amount dialog must not even open
    // for a paid row.
    dialog.chkAssignAmtDev->setChecked(true);
    int asked = 0;
    // In the put-down case, 5000 of row 1's 20000 cart is what gets held.
    answerAssign(5000, &asked);
    const QStringList paid = rowValues(dialog, 0);
    dblClick(dialog, takeRow, T140::colCartAmt);
    if (putRow >= 0) {
        QCOMPARE(dialog.HeldAmount(), 5000);
        dblClick(dialog, putRow, T140::colCartAmt);
        // The refused put-down keeps the hold.
        QVERIFY(dialog.IsHolding());
    } else {
        QVERIFY(!dialog.IsHolding());
        QCOMPARE(asked, 0);
    }
    // In both cases there is exactly one kPaidRow message, and the paid row is unchanged.
    QCOMPARE(infos(), QStringList{info(T140::kPaidRow)});
    QCOMPARE(rowValues(dialog, 0), paid);
}

// An entry amount moved between rows moves alone: quantity, net amount, the taxes and funds
// of both rows stay as they were.
void TestBillSplit::moveKeepsTaxTexts()
{
    T140 dialog;
    QStringList first = settleRow("201", {150000, 20000}, "N");
    QStringList second = settleRow("202", {120000, 20000}, "N");
    // The second row's net, excise and edu texts differ from the first row's, one of them empty,
    // so any recalculation or swap would show in the comparison.
    second[T140::colNetAmt] = QStringLiteral("109091");
    second[T140::colExciseAmt] = QStringLiteral("12000");
    second[T140::colEduAmt] = QString();
    dialog.AddRow(first);
    dialog.AddRow(second);
    dialog.chkAssignAmtDev->setChecked(true);
    // Takes 50000 of row 0's 150000 entry and puts it into row 1, giving 100000 and 120000 + 50000
    // = 170000.
    answerAssign(50000);
    dblClick(dialog, 0, T140::colEntrAmt);
    dblClick(dialog, 1, T140::colEntrAmt);
    first[T140::colEntrAmt] = QStringLiteral("100000");
    second[T140::colEntrAmt] = QStringLiteral("170000");
    QCOMPARE(rowValues(dialog, 0), first);
    QCOMPARE(rowValues(dialog, 1), second);
}

void TestBillSplit::merge_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("col");
    QTest::addColumn<Column>("before");
    QTest::addColumn<Column>("after");
    // Row 0 is paid; row 2 is the selected player.
    QTest::newRow("entry") << "btn_Entr" << int(T140::colEntrAmt)
                           << Column{150000, 150000, 120000, 140000}
                           << Column{150000, 0, 410000, 0};
    QTest::newRow("cart") << "btn_Cart" << int(T140::colCartAmt)
                          << Column{20000, 20000, 0, 20000} << Column{20000, 0, 40000, 0};
    QTest::newRow("lounge") << "btn_GolfLounge" << int(T140::colGolfLounge)
                            << Column{9000, 3000, 4000, 5000} << Column{9000, 0, 12000, 0};
    // A card discount leaves a negative amount: the merged row carries it, the total holds.
    QTest::newRow("negative sum") << "btn_Cart" << int(T140::colCartAmt)
                                  << Column{20000, -8000, 0, 3000} << Column{20000, 0, -5000, 0};
}

// A merge adds the unpaid rows' column into the selected row, leaving paid rows alone; the
// footer sums are not recalculated (the column sum is the same).
void TestBillSplit::merge()
{
    QFETCH(QString, button);
    QFETCH(int, col);
    QFETCH(Column, before);
    QFETCH(Column, after);
    T140 dialog;
    for (int r = 0; r < before.size(); ++r) {
        // Every row is built with empty items, and only the tested column is then set.
        QStringList row = settleRow(QString::number(201 + r), {}, r == 0 ? "Y" : "N");
        row[col] = QString::number(before.at(r));
        dialog.AddRow(row);
    }
    dialog.CalcFooters();
    // Row 2 becomes the merge target.
    dialog.rgrGrid->setCurrentRow(2);
    dialog.findChild<QPushButton *>(button)->click();
    QCOMPARE(infos(), QStringList());
    QCOMPARE(column(dialog, col), after);
    QCOMPARE(sum(after), sum(before));
    // The footer from CalcFooters still matches because the total is unchanged.
    QCOMPARE(dialog.FooterSum(col), sum(before));
}

void TestBillSplit::mergeRefusals()
{
    T140 dialog;
    dialog.AddRow(settleRow("201", {150000, 20000}, "Y"));
    dialog.AddRow(settleRow("202", {150000, 20000}, "N"));
    dialog.AddRow(settleRow("203", {150000, 20000}, "N"));
    QList<QStringList> rows{rowValues(dialog, 0), rowValues(dialog, 1), rowValues(dialog, 2)};
    // With no current cell, the merge gives kNoCurrentRow.
    dialog.rgrGrid->setCurrentCell(-1, -1);
    dialog.btn_Entr->click();
    // A paid row as the target gives kPaidRow.
    dialog.rgrGrid->setCurrentRow(0);
    dialog.btn_Cart->click();
    // Both messages come in order, and all three rows are left as they were.
    QCOMPARE(infos(), (QStringList{info(T140::kNoCurrentRow), info(T140::kPaidRow)}));
    for (int r = 0; r < 3; ++r)
        QCOMPARE(rowValues(dialog, r), rows.at(r));
}

// 5T and 15T fold into 1T in every unpaid row.
void TestBillSplit::shadeHouses()
{
    T140 dialog;
    // Paid row 0 keeps its 1000, 2000 and 3000 apart.
    dialog.AddRow(settleRow("201", {0, 0, 0, 0, 1000, 2000, 3000}, "Y"));
    dialog.AddRow(settleRow("202", {0, 0, 0, 0, 1000, 2000, 3000}, "N"));
    dialog.AddRow(settleRow("203", {0, 0, 0, 0, 0, 0, 4000}, "N"));
    // Neither CalcFooters nor a current row is set before this merge.
    dialog.btn_ShadeHouse->click();
    // Row 1 gets 1000 + 2000 + 3000 = 6000, and row 2 gets 0 + 0 + 4000.
    QCOMPARE(column(dialog, T140::colShadeHouse1T), (Column{1000, 6000, 4000}));
    QCOMPARE(column(dialog, T140::colShadeHouse5T), (Column{2000, 0, 0}));
    QCOMPARE(column(dialog, T140::colShadeHouse15T), (Column{3000, 0, 0}));
}

// Groups by course and tee time in list order: every second group on the light colour (up to
// the 30th), paid rows grey, the first row included.
void TestBillSplit::rowColours()
{
    T140 dialog;
    // Paid rows are expected in the palette's Dark colour.
    const QColor grey = QApplication::palette().color(QPalette::Dark);
    dialog.AddRow(settleRow("201", {}, "Y", 0, "IC", "0800"));   // group 1, paid
    dialog.AddRow(settleRow("202", {}, "N", 0, "IC", "0800"));   // group 1
    dialog.AddRow(settleRow("203", {}, "N", 0, "OC", "0800"));   // group 2
    dialog.AddRow(settleRow("204", {}, "Y", 0, "OC", "0800"));   // group 2, paid
    dialog.AddRow(settleRow("205", {}, "N", 0, "OC", "0807"));   // group 3
    dialog.AddRow(settleRow("206", {}, "N", 0, "IC", "0800"));   // group 4: not merged back
    // Twenty-eight more rows, each with its own tee time, so each row is a group of its own.
    for (int g = 5; g <= 32; ++g)
        dialog.AddRow(settleRow(QString::number(300 + g), {}, "N", 0, "IC",
                                QString::number(900 + g)));   // groups 5 .. 32
    // The colour is read as the background of the name cell.
    auto colourOf = [&](int row) {
        return dialog.rgrGrid->model()
            ->index(row, T140::colComeName)
            .data(Qt::BackgroundRole)
            .value<QColor>();
    };
    // The odd-group colour is taken from an unpaid row of group 1 rather than from a fixed value.
    const QColor plain = colourOf(1);
    QVERIFY(plain != T140::kEvenGroup && plain != grey);
    QCOMPARE(colourOf(0), grey);
    QCOMPARE(colourOf(2), T140::kEvenGroup);
    QCOMPARE(colourOf(3), grey);
    QCOMPARE(colourOf(4), plain);
    QCOMPARE(colourOf(5), T140::kEvenGroup);
    QCOMPARE(colourOf(6), plain);                // group 5
    // Row 6 is group 5, so row 31 is group 30, the last even group that is coloured.
    QCOMPARE(colourOf(6 + 25), T140::kEvenGroup); // group 30
    // Group 32 is even but past the 30th, so it keeps the plain colour.
    QCOMPARE(colourOf(6 + 27), plain);           // group 32: past the coloured groups
}

// Builds the QApplication the widget dialogs need and runs every slot.
QTEST_MAIN(TestBillSplit)
#include "tst_billsplit.moc"
