/*
 * Builds the printed rows of the settlement, summary, prepaid and cash receipts, and lays out the
 * card vouchers. Each form's constructor first fills code-parameter defaults that are still empty,
 * then builds the header, detail and footer bands. loadRows reads the visit through readRows,
 * which binds the form's params() to the statement and hands each result row to a callback. The
 * callback writes table rows through a Lines writer and adds the totals as the rows arrive.
 * Because rows are appended as they come, a loadRows that fails after its first read returns false
 * with the table already partly filled.
 */
#include "receipts/ReceiptForms.h"

#include "core/BusinessCodes.h"
#include "common/CodeTables.h"

#include <cmath>

namespace {

using common::Params;

// Every failed read in this file reports this one text, which says the receipt data could not be
// read, whatever statement failed.
const char kItemAmountError[] = "영수증 자료를 읽지 못했습니다.";

qint64 amountOf(const QString &text)
{
    return qint64(std::llround(text.trimmed().toDouble()));
}

// The rows of a receipt as printed texts.
class Lines
{
public:
    // Keeps a reference to the table, so the table must outlive the writer. Every row gets four
    // cells: name, count, unit price and amount.
    explicit Lines(ReportTable &table) : m_table(table) {}

    void item(const QString &name, qint64 count, qint64 unit, qint64 amount)
    {
        // A zero count or unit leaves that cell blank, so item("x", 0, 0, 5000) prints only the
        // name and the amount. The amount cell is filled even when the amount is 0.
        m_table.rows.append({name, count != 0 ? QString::number(count) : QString(),
                             unit != 0 ? receiptAmount(unit) : QString(), receiptAmount(amount)});
    }
    void total(const QString &name, qint64 amount)
    {
        // Total-style row: the count and unit cells stay blank, and an amount of 0 is still
        // printed.
        m_table.rows.append({name, QString(), QString(), receiptAmount(amount)});
    }
    void section(const QString &name) { m_table.rows.append({name, QString(), QString(), QString()}); }
    // Two-column receipts: caption and value text.
    void text(const QString &caption, const QString &value)
    {
        // The value goes unformatted into the amount column, so callers format amounts and append
        // units themselves.
        m_table.rows.append({caption, QString(), QString(), value});
    }

private:
    ReportTable &m_table;
};

// Runs a statement on the shared query; false (with the error text) when it fails.
bool readRows(const QString &sql, const Params &params,
              const std::function<void(db::Query &)> &row, QString *error)
{
    // Each row is passed to the callback, and the lambda returns true for every row, so the
    // callback cannot end the read early.
    const bool ok = common::forEachRow(sql, params, [&](db::Query &q) {
        row(q);
        return true;
    });
    // On failure, any text already in *error is replaced with kItemAmountError. A null error
    // pointer only drops the text; the false result still comes back.
    if (!ok && error)
        *error = QString::fromUtf8(kItemAmountError);
    return ok;
}

// One payment line: the pay-code name, or the raw code when the name is blank, with the amount
// summed over that code.
struct PayLine
{
    QString name;
    qint64 amount = 0;
};

// Payments of the visit per pay code (HA050MS settlement, HA040MS prepaid).
bool readPayments(const QString &table, const Params &params, QList<PayLine> &lines,
                  qint64 &total, QString *error)
{
    // total is reset here but lines is not, so lines gains new entries while total covers only the
    // rows added by this call.
    total = 0;
    // The table name is spliced in as text rather than bound. Payments come back grouped by pay
    // code, in code order, one line per code.
    return readRows(QStringLiteral("SELECT P.PAY_CODE, FN_GET_CODE_NAME(:CCH_PAY_CODE, P.PAY_CODE), "
                                   "SUM(P.PAY_AMT) FROM %1 P WHERE P.SALE_DATE = :SALE_DATE "
                                   "AND P.LOCKER_NO = :LOCKER_NO AND P.LOCKER_SEQ = :LOCKER_SEQ "
                                   "GROUP BY P.PAY_CODE ORDER BY P.PAY_CODE")
                        .arg(table),
                    params,
                    [&](db::Query &q) {
                        const QString name = q.value(1).trimmed();
                        const qint64 amount = amountOf(q.value(2));
                        // A code whose name lookup returns blank still prints, under its raw pay
                        // code.
                        lines.append({name.isEmpty() ? q.value(0).trimmed() : name, amount});
                        total += amount;
                    },
                    error);
}

void setDefault(ReceiptForm &form, const char *name, const char *value)
{
    // The value is set only while the parameter is empty, so a value already present is kept. A
    // caller's setParam after construction still replaces the default.
    if (form.param(QString::fromLatin1(name)).isEmpty())
        form.setParam(QString::fromLatin1(name), QString::fromLatin1(value));
}

void setCodeDefaults(ReceiptForm &form)
{
    // Code parameters that the receipt statements bind by name; each one is only a default.
    setDefault(form, "CCH_PAY_CODE", "Z0016");
    setDefault(form, "CCH_CHARGE_GUBUN", "B0003");
    setDefault(form, "CCD_MENU_GUBUN_GREEN_FEE", biz::kMenuGreenFee.data());
    setDefault(form, "CCD_MENU_GUBUN_CART_FEE", biz::kMenuCartFee.data());
    setDefault(form, "CCD_MENU_GUBUN_RENT_FEE", biz::kMenuRentFee.data());
    setDefault(form, "CCD_PREPAY_GUBUN_PREPAID", biz::kBillPrepaid.data());
    setDefault(form, "TCC_GOLF", biz::kFrontUpjang.data());
    setDefault(form, "TCC_GOLF_LOUNGE", "2002");
    setDefault(form, "TCC_SHADE_HOUSE_1T", "2003");
    setDefault(form, "TCC_SHADE_HOUSE_5T", "2004");
    setDefault(form, "TCC_SHADE_HOUSE_15T", "2005");
    setDefault(form, "TCC_GOLF_ETCSALE", "1901");
    setDefault(form, "TCC_GOLF_VIRTUALENTR", "7901");
}

} // namespace

// --- settlement receipt -------------------------------------------------------------------

TfrmHAP030::TfrmHAP030(QObject *parent)
    : ReceiptForm(QStringLiteral("frmHAP030"), QStringLiteral("영수증(요금정산)"), parent)
{
    // The defaults go in before any band is built and before the caller sets the visit parameters.
    setCodeDefaults(*this);
    buildHeader(caption());
    buildDetail(QStringLiteral("항목"));
    // The result of buildCardBlock is passed to buildFooter, and the result of buildFooter becomes
    // the summary height. TfrmHAP020 uses the same chain, and TfrmHAP031 passes 0 instead of 0.6.
    setSummaryHeight(buildFooter(buildCardBlock(0.6)));
}

QStringList TfrmHAP030::shadedItems() const
{
    // Three of these names are the exact texts that loadRows gives its total rows, so renaming one
    // of those rows there means changing it here too.
    return {QStringLiteral("공급가액"), QStringLiteral("합계"), QStringLiteral("청구금액"),
            QStringLiteral("결제금액")};
}

bool TfrmHAP030::loadRows(ReportTable &table, QString *error)
{
    // One grouped item. printed marks an item that is already on the receipt, so later passes skip
    // it.
    struct Item
    {
        QString name;
        qint64 unit = 0;
        qint64 count = 0;
        qint64 amount = 0;
        bool printed = false;
    };
    QList<Item> items;
    // Rows are grouped by name and unit price, ordered by the first ITEM_SEQ, so one name at two
    // prices gives two Items.
    if (!readRows(QStringLiteral("SELECT ITEM_NAME, UNIT_AMT, SUM(ITEM_QTY), SUM(ITEM_AMT) "
                                 "FROM HA100MS WHERE SALE_DATE = :SALE_DATE "
                                 "AND LOCKER_NO = :LOCKER_NO AND LOCKER_SEQ = :LOCKER_SEQ "
                                 "GROUP BY ITEM_NAME, UNIT_AMT ORDER BY MIN(ITEM_SEQ), ITEM_NAME"),
                  params(),
                  [&](db::Query &q) {
                      items.append({q.value(0).trimmed(), amountOf(q.value(1)),
                                    amountOf(q.value(2)), amountOf(q.value(3))});
                  },
                  error))
        return false;

    Lines lines(table);
    qint64 usage = 0;
    // billed is summed over every item before any printing, so the 청구금액 line holds all items
    // whatever section each one lands in.
    qint64 billed = 0;
    for (const Item &i : std::as_const(items))
        billed += i.amount;
    // Lines of items matching `match`, in item order.
    auto print = [&](const std::function<bool(const QString &)> &match) {
        // Each call prints the remaining matching items in query order and marks them, so an item
        // matched by an earlier pass is never printed twice.
        for (Item &i : items) {
            if (i.printed || !match(i.name))
                continue;
            lines.item(i.name, i.count, i.unit, i.amount);
            usage += i.amount;
            i.printed = true;
        }
    };
    // One line for every item of that name, summed.
    auto printSum = [&](const QString &name, const QString &printedName) {
        // Returns the summed amount, which is 0 when nothing matched. The line is written only if
        // some unprinted item had that name, so an absent name prints no row. Unlike print, it
        // does not add to usage.
        qint64 amount = 0;
        bool found = false;
        for (Item &i : items) {
            if (i.printed || i.name != name)
                continue;
            amount += i.amount;
            i.printed = true;
            found = true;
        }
        if (found)
            lines.total(printedName, amount);
        return amount;
    };

    const QStringList greenFee{QStringLiteral("그린피"), QStringLiteral("특소세"),
                               QStringLiteral("교육세"), QStringLiteral("농특세"),
                               QStringLiteral("체육기금")};
    const QStringList others{QStringLiteral("기타이용료"), QStringLiteral("입국료"),
                             QStringLiteral("골프라운지"), QStringLiteral("그늘집1T"),
                             QStringLiteral("그늘집5T"), QStringLiteral("그늘집15T"),
                             QStringLiteral("기타")};
    const QString cartVat = QStringLiteral("카트료부가세");
    const QString usageVat = QStringLiteral("이용료부가세");
    // The order of the passes sets the layout: green-fee and tax items, usage VAT, cart items
    // other than cart VAT, cart VAT, then any item that is not in others. Example: items 그린피
    // 100000, 카트료 20000, 카트료부가세 2000 and 그늘집1T 15000 give 합계 122000 and 청구금액 137000, with 그늘집1T
    // listed under the transfer section.
    print([&](const QString &n) { return greenFee.contains(n); });
    // printSum leaves usage alone, so its result is added here to keep the VAT lines inside 합계.
    usage += printSum(usageVat, usageVat);
    print([&](const QString &n) { return n.startsWith(QStringLiteral("카트")) && n != cartVat; });
    usage += printSum(cartVat, cartVat);
    // Items the receipt has no place for are part of the usage.
    print([&](const QString &n) { return !others.contains(n); });
    lines.total(QStringLiteral("합계"), usage);

    lines.section(QStringLiteral("[타업장대체(부가세포함)]"));
    // Each name in others prints under the transfer section, with 기타이용료 under the caption
    // 객실Coupon. These amounts count in billed but not in usage.
    for (const QString &name : others)
        printSum(name, name == QStringLiteral("기타이용료") ? QStringLiteral("객실Coupon") : name);
    lines.total(QStringLiteral("청구금액"), billed);

    QList<PayLine> payments;
    qint64 paid = 0;
    // Settlement payments come from HA050MS. A failed read ends the load with the rows written so
    // far still in the table.
    if (!readPayments(QStringLiteral("HA050MS"), params(), payments, paid, error))
        return false;
    // The paid total prints before its per-code lines.
    lines.total(QStringLiteral("결제금액"), paid);
    for (const PayLine &p : std::as_const(payments))
        lines.total(p.name, p.amount);

    // The whole team (same course and tee time) of the visit.
    lines.section(QStringLiteral("[팀이용내역(제세금포함)]"));
    // V is the visit named by the parameters. T is every visit that day with the same course and
    // tee time, V included.
    const QString team = QStringLiteral(
        "FROM HA010MS V JOIN HA010MS T ON T.SALE_DATE = V.SALE_DATE "
        "AND T.COME_COURSE = V.COME_COURSE AND T.COME_TIME = V.COME_TIME "
        "WHERE V.SALE_DATE = :SALE_DATE AND V.LOCKER_NO = :LOCKER_NO "
        "AND V.LOCKER_SEQ = :LOCKER_SEQ");
    // One line per charge class of the team: the number of team visits in the class and the sum of
    // their green-fee sales. The COALESCE turns a visit with no green-fee rows into 0, so that
    // visit is still counted.
    if (!readRows(QStringLiteral("SELECT T.CHARGE_GUBUN, "
                                 "FN_GET_CODE_NAME(:CCH_CHARGE_GUBUN, T.CHARGE_GUBUN), COUNT(*), "
                                 "SUM(COALESCE((SELECT SUM(G.SALE_AMT) FROM HA020MS G "
                                 "WHERE G.SALE_DATE = T.SALE_DATE AND G.LOCKER_NO = T.LOCKER_NO "
                                 "AND G.LOCKER_SEQ = T.LOCKER_SEQ "
                                 "AND G.MENU_GUBUN = :CCD_MENU_GUBUN_GREEN_FEE), 0)) ")
                      + team + QStringLiteral(" GROUP BY T.CHARGE_GUBUN ORDER BY T.CHARGE_GUBUN"),
                  params(),
                  [&](db::Query &q) {
                      const QString name = q.value(1).trimmed();
                      // A unit of 0 leaves the unit cell blank on every team line.
                      lines.item(name.isEmpty() ? q.value(0).trimmed() : name,
                                 amountOf(q.value(2)), 0, amountOf(q.value(3)));
                  },
                  error))
        return false;
    qint64 cart = 0;
    qint64 lounge = 0;
    // A one-row query with two scalar subqueries over the same team: cart-fee sales, and the sales
    // of the four lounge and shade-house upjang codes settled to team visits through
    // DECI_LOCKER_NO and DECI_LOCKER_SEQ. If there is no visit row, the callback never runs and
    // both amounts stay 0.
    if (!readRows(QStringLiteral("SELECT "
                                 "(SELECT COALESCE(SUM(G.SALE_AMT), 0) FROM HA020MS G "
                                 "JOIN HA010MS T ON G.SALE_DATE = T.SALE_DATE "
                                 "AND G.LOCKER_NO = T.LOCKER_NO AND G.LOCKER_SEQ = T.LOCKER_SEQ "
                                 "WHERE G.MENU_GUBUN = :CCD_MENU_GUBUN_CART_FEE "
                                 "AND T.SALE_DATE = V.SALE_DATE AND T.COME_COURSE = V.COME_COURSE "
                                 "AND T.COME_TIME = V.COME_TIME), "
                                 "(SELECT COALESCE(SUM(S.SALE_AMT), 0) FROM HA030MS S "
                                 "JOIN HA010MS T ON S.SALE_DATE = T.SALE_DATE "
                                 "AND S.DECI_LOCKER_NO = T.LOCKER_NO "
                                 "AND S.DECI_LOCKER_SEQ = T.LOCKER_SEQ "
                                 "WHERE S.UPJANG_CODE IN (:TCC_GOLF_LOUNGE, :TCC_SHADE_HOUSE_1T, "
                                 ":TCC_SHADE_HOUSE_5T, :TCC_SHADE_HOUSE_15T) "
                                 "AND T.SALE_DATE = V.SALE_DATE AND T.COME_COURSE = V.COME_COURSE "
                                 "AND T.COME_TIME = V.COME_TIME) "
                                 "FROM HA010MS V WHERE V.SALE_DATE = :SALE_DATE "
                                 "AND V.LOCKER_NO = :LOCKER_NO AND V.LOCKER_SEQ = :LOCKER_SEQ"),
                  params(),
                  [&](db::Query &q) {
                      cart = amountOf(q.value(0));
                      lounge = amountOf(q.value(1));
                  },
                  error))
        return false;
    // Both team totals print even when they are 0.
    lines.total(QStringLiteral("카트료"), cart);
    lines.total(QStringLiteral("라운지") + QLatin1Char('&') + QStringLiteral("그늘집"), lounge);
    return true;
}

// --- card voucher of further cards --------------------------------------------------------

TfrmHAP031::TfrmHAP031(QObject *parent)
    : ReceiptForm(QStringLiteral("frmHAP031"), QStringLiteral("영수증(요금정산)"), parent)
{
    // This form has no code defaults, no detail band and no loadRows. It prints only the header, a
    // card block at offset 0 and the footer.
    buildHeader(QStringLiteral("신용카드 매출전표"));
    setSummaryHeight(buildFooter(buildCardBlock(0)));
}

// --- approval and cancellation vouchers ---------------------------------------------------

CardVoucherForm::CardVoucherForm(const QString &name, const QString &heading, QObject *parent)
    : ReceiptForm(name, QStringLiteral("영수증(요금정산)"), parent)
{
    buildHeader(heading, false);
    const qreal w = width();
    const qreal lh = lineHeight();
    // Captions take the left 24% of the width, and every value starts at cap.
    const qreal cap = w * 0.24;
    qreal y = 0;
    // addField returns the next y, so the rows print from top to bottom in the order of these
    // calls.
    auto row = [&](const QString &captionText, const QString &name) {
        y = addField(y, cap, captionText, name, 8.5, 9);
    };
    row(QStringLiteral("카드종류 :"), QStringLiteral("qrlCardCompanyName"));
    row(QStringLiteral("가맹번호 :"), QStringLiteral("qrlCardJoinNo"));
    row(QStringLiteral("카드번호 :"), QStringLiteral("qrlCardNo"));
    row(QStringLiteral("유효기간 :"), QStringLiteral("qrlValidThru"));
    row(QStringLiteral("할부기간 :"), QStringLiteral("qrlHalbu"));
    row(QStringLiteral("승인일자 :"), QStringLiteral("qrlComeDate"));
    row(QStringLiteral("승인번호 :"), QStringLiteral("qrlAgreeNo"));
    // The approved-amount row is built by hand: the caption, a right-aligned value that ends at
    // half width, and the currency label just past the half line.
    addText(ReportBand::Summary, QString(), QRectF(0, y, cap, lh), QStringLiteral("승인금액 :"),
            8.5);
    addText(ReportBand::Summary, QStringLiteral("qrlAgreeAmt"),
            QRectF(cap, y, w * 0.5 - cap, lh), QString(), 9.5, true,
            Qt::AlignRight | Qt::AlignVCenter);
    addText(ReportBand::Summary, QString(), QRectF(w * 0.5 + 1, y, w * 0.1, lh),
            QStringLiteral("원"), 8.5);
    // addText does not move y, so the hand-built amount row advances it by one line height here.
    y += lh;
    y = addField(y, cap, QStringLiteral("품      목 :"), QStringLiteral("qrlItem"), 8.5, 8.5);
    // The item text is fixed at construction; a caller may still overwrite qrlItem later.
    setLabelText(QStringLiteral("qrlItem"), QStringLiteral("골프장 이용료 (VAT포함)"));
    y = addSignature(y, cap, QStringLiteral("서      명 :"), 8.5);
    // The caption is named so that PrintCardCancelVoucher can blank it.
    addText(ReportBand::Summary, QStringLiteral("qrlCustomerCaption"), QRectF(0, y, cap, lh),
            QStringLiteral("고객정보 :"), 8.5);
    // The width left after the caption splits into four equal cells. For example, width 200 gives
    // cap 48 and cells 38 wide.
    const qreal part = (w - cap) / 4;
    const char *const customer[] = {"qrlComeName", "qrlComeCourse", "qrlComeTime", "qrlLockerNo"};
    for (int i = 0; i < 4; ++i)
        addText(ReportBand::Summary, QString::fromLatin1(customer[i]),
                QRectF(cap + i * part, y, part, lh), QString(), 8.5);
    // The end of the customer line, plus 0.6, is where the footer starts.
    y += lh + 0.6;
    setSummaryHeight(buildFooter(y));
}

TfrmHAR033::TfrmHAR033(QObject *parent)
    : CardVoucherForm(QStringLiteral("frmHAR033"), QStringLiteral("신용카드 승인전표"), parent)
{
}

TfrmHAR110::TfrmHAR110(QObject *parent)
    : CardVoucherForm(QStringLiteral("frmHAR110"), QStringLiteral("신용카드 취소전표"), parent)
{
}

// --- summary receipt ----------------------------------------------------------------------

TfrmHAR032::TfrmHAR032(QObject *parent)
    : ReceiptForm(QStringLiteral("frmHAR032"), QStringLiteral("영수증(요금정산)"), parent)
{
    // A text-detail receipt: two-column rows through Lines::text and no card block.
    setCodeDefaults(*this);
    buildHeader(caption());
    buildTextDetail();
    setSummaryHeight(buildFooter(0.6));
}

bool TfrmHAR032::loadRows(ReportTable &table, QString *error)
{
    Lines lines(table);
    qint64 heads = 0;
    // SUM always returns one row, and COALESCE turns a visit with no HA070MS rows into 0, so the
    // head count always prints, as 0명 in that case.
    if (!readRows(QStringLiteral("SELECT COALESCE(SUM(SALE_QTY), 0) FROM HA070MS "
                                 "WHERE SALE_DATE = :SALE_DATE AND LOCKER_NO = :LOCKER_NO "
                                 "AND LOCKER_SEQ = :LOCKER_SEQ"),
                  params(), [&](db::Query &q) { heads = amountOf(q.value(0)); }, error))
        return false;
    lines.text(QStringLiteral("인       원 :"), QString::number(heads) + QStringLiteral("명"));
    // The summary lines of this visit (a locker number serves several visits a day), every
    // one that is not 0: a negative rental (the card discount) is part of what was paid.
    if (!readRows(QStringLiteral("SELECT ITEM_NAME, ITEM_AMT FROM HA101MS "
                                 "WHERE SALE_DATE = :SALE_DATE AND LOCKER_NO = :LOCKER_NO "
                                 "AND LOCKER_SEQ = :LOCKER_SEQ AND LOCKER_NO_PLUS = :LOCKER_NO "
                                 "AND ITEM_AMT <> 0 ORDER BY ITEM_SEQ"),
                  params(),
                  [&](db::Query &q) {
                      // Text rows carry values unformatted, so receiptAmount formats the amount
                      // and 원 is appended here.
                      lines.text(q.value(0).trimmed() + QStringLiteral(" :"),
                                 receiptAmount(amountOf(q.value(1))) + QStringLiteral("원"));
                  },
                  error))
        return false;
    QList<PayLine> payments;
    qint64 paid = 0;
    // Uses the same HA050MS payments as the settlement receipt.
    if (!readPayments(QStringLiteral("HA050MS"), params(), payments, paid, error))
        return false;
    lines.text(QStringLiteral("결제금액 :"), receiptAmount(paid) + QStringLiteral("원"));
    for (const PayLine &p : std::as_const(payments))
        lines.text(p.name + QStringLiteral(" :"), receiptAmount(p.amount) + QStringLiteral("원"));
    return true;
}

// --- prepaid receipt ----------------------------------------------------------------------

TfrmHAP020::TfrmHAP020(QObject *parent)
    : ReceiptForm(QStringLiteral("frmHAP020"), QStringLiteral("영수증(선불정산)"), parent)
{
    // Built the same way as TfrmHAP030, with the detail caption 품목.
    setCodeDefaults(*this);
    buildHeader(caption());
    buildDetail(QStringLiteral("품목"));
    setSummaryHeight(buildFooter(buildCardBlock(0.6)));
}

QStringList TfrmHAP020::shadedItems() const
{
    // Three of these names are the exact total texts that loadRows writes.
    return {QStringLiteral("이용료계"), QStringLiteral("기타이용료계"), QStringLiteral("총합계"),
            QStringLiteral("결제금액")};
}

bool TfrmHAP020::loadRows(ReportTable &table, QString *error)
{
    // Joins G (HA020MS) to the lockers of the PAY_NO bill in HA060MS and keeps only prepaid sales.
    // The trailing space lets callers append AND conditions, and every statement that uses this
    // fragment must alias its sales table as G.
    const QString bill = QStringLiteral(
        "JOIN HA060MS L ON L.SALE_DATE = G.SALE_DATE AND L.LOCKER_NO = G.LOCKER_NO "
        "AND L.LOCKER_SEQ = G.LOCKER_SEQ "
        "WHERE L.SALE_DATE = :SALE_DATE AND L.PAY_NO = :PAY_NO AND G.PREPAY_GUBUN = :CCD_PREPAY_GUBUN_PREPAID ");
    // visits collects distinct LOCKER_NO-LOCKER_SEQ keys, so the size of visits is the class's
    // player count.
    struct ChargeClass
    {
        QString code;
        QString name;
        QStringList visits;
        qint64 net = 0;
    };
    QList<ChargeClass> classes;
    // Each tax is summed over all classes and printed as its own row after the class lines.
    qint64 excise = 0, village = 0, edu = 0, sports = 0, vat = 0;
    if (!readRows(QStringLiteral("SELECT H.CHARGE_GUBUN, "
                                 "FN_GET_CODE_NAME(:CCH_CHARGE_GUBUN, H.CHARGE_GUBUN), "
                                 "G.LOCKER_NO, G.LOCKER_SEQ, G.NET_AMT, G.EXCISE_AMT, "
                                 "G.VILLAGE_AMT, G.EDU_AMT, G.SPORTS_AMT, G.VAT_AMT "
                                 "FROM HA020MS G JOIN HA010MS H ON H.SALE_DATE = G.SALE_DATE "
                                 "AND H.LOCKER_NO = G.LOCKER_NO AND H.LOCKER_SEQ = G.LOCKER_SEQ ")
                      + bill
                      + QStringLiteral("AND G.MENU_GUBUN = :CCD_MENU_GUBUN_GREEN_FEE "
                                       "ORDER BY H.CHARGE_GUBUN, G.LOCKER_NO, G.LOCKER_SEQ"),
                  params(),
                  [&](db::Query &q) {
                      const QString code = q.value(0).trimmed();
                      // Rows are ordered by charge class, so a new entry starts only when the code
                      // changes from the row before.
                      if (classes.isEmpty() || classes.last().code != code) {
                          const QString name = q.value(1).trimmed();
                          classes.append({code, name.isEmpty() ? code : name, {}, 0});
                      }
                      ChargeClass &c = classes.last();
                      // The key for locker 12, sequence 1 is "12-1". A visit with several
                      // green-fee rows still counts once.
                      const QString visit = q.value(2) + QLatin1Char('-') + q.value(3);
                      if (!c.visits.contains(visit))
                          c.visits.append(visit);
                      c.net += amountOf(q.value(4));
                      excise += amountOf(q.value(5));
                      village += amountOf(q.value(6));
                      edu += amountOf(q.value(7));
                      sports += amountOf(q.value(8));
                      vat += amountOf(q.value(9));
                  },
                  error))
        return false;

    Lines lines(table);
    qint64 usage = 0;
    for (const ChargeClass &c : std::as_const(classes)) {
        const qint64 players = c.visits.size();
        // The unit is net / players with integer division: net 250000 over 3 players prints 83333,
        // and the remainder appears only in the amount.
        lines.item(c.name, players, players > 0 ? c.net / players : 0, c.net);
        usage += c.net;
    }
    const QPair<QString, qint64> taxes[] = {{QStringLiteral("특소세"), excise},
                                            {QStringLiteral("농특세"), village},
                                            {QStringLiteral("교육세"), edu},
                                            {QStringLiteral("체육진흥기금"), sports},
                                            {QStringLiteral("부가세"), vat}};
    // Every tax prints, even when it is 0, and adds to usage, so 이용료계 equals the class nets plus
    // the taxes.
    for (const auto &t : taxes) {
        lines.total(t.first, t.second);
        usage += t.second;
    }
    lines.total(QStringLiteral("이용료계"), usage);

    qint64 other = 0;
    // Cart and rental sales of the prepaid bill, one line per menu code. A code with no JB010MS
    // name under TCC_GOLF prints as the code.
    if (!readRows(QStringLiteral("SELECT G.MENU_GUBUN, G.MENU_CODE, MAX(M.MENU_NAME), "
                                 "SUM(G.SALE_QTY), SUM(G.SALE_AMT) FROM HA020MS G "
                                 "LEFT JOIN JB010MS M ON M.UPJANG_CODE = :TCC_GOLF "
                                 "AND M.MENU_CODE = G.MENU_CODE ")
                      + bill
                      + QStringLiteral("AND G.MENU_GUBUN IN (:CCD_MENU_GUBUN_CART_FEE, "
                                       ":CCD_MENU_GUBUN_RENT_FEE) "
                                       "GROUP BY G.MENU_GUBUN, G.MENU_CODE "
                                       "ORDER BY G.MENU_GUBUN, G.MENU_CODE"),
                  params(),
                  [&](db::Query &q) {
                      const QString name = q.value(2).trimmed();
                      const qint64 count = amountOf(q.value(3));
                      const qint64 amount = amountOf(q.value(4));
                      lines.item(name.isEmpty() ? q.value(1).trimmed() : name, count,
                                 count > 0 ? amount / count : 0, amount);
                      other += amount;
                  },
                  error))
        return false;
    // Other sales of the two upjang codes settled to lockers of the bill, one total line per
    // upjang.
    if (!readRows(QStringLiteral("SELECT S.UPJANG_CODE, MAX(J.UPJANG_NAME), SUM(S.SALE_AMT) "
                                 "FROM HA030MS S JOIN HA060MS L ON L.SALE_DATE = S.SALE_DATE "
                                 "AND L.LOCKER_NO = S.DECI_LOCKER_NO "
                                 "AND L.LOCKER_SEQ = S.DECI_LOCKER_SEQ "
                                 "LEFT JOIN JA010MS J ON J.UPJANG_CODE = S.UPJANG_CODE "
                                 "WHERE L.SALE_DATE = :SALE_DATE AND L.PAY_NO = :PAY_NO "
                                 "AND S.UPJANG_CODE IN (:TCC_GOLF_ETCSALE, :TCC_GOLF_VIRTUALENTR) "
                                 // part of a prepaid entry fee only: a visit whose green fee
                                 // is prepaid
                                 "AND EXISTS (SELECT 1 FROM HA020MS E "
                                 "WHERE E.SALE_DATE = L.SALE_DATE AND E.LOCKER_NO = L.LOCKER_NO "
                                 "AND E.LOCKER_SEQ = L.LOCKER_SEQ "
                                 "AND E.MENU_GUBUN = :CCD_MENU_GUBUN_GREEN_FEE "
                                 "AND E.PREPAY_GUBUN = :CCD_PREPAY_GUBUN_PREPAID "
                                 "AND E.SALE_AMT <> 0) "
                                 "GROUP BY S.UPJANG_CODE ORDER BY S.UPJANG_CODE"),
                  params(),
                  [&](db::Query &q) {
                      const QString name = q.value(1).trimmed();
                      const qint64 amount = amountOf(q.value(2));
                      lines.total(name.isEmpty() ? q.value(0).trimmed() : name, amount);
                      other += amount;
                  },
                  error))
        return false;
    // other holds both the cart/rental lines and the other sales. For example, usage 300000 and
    // other 50000 give 총합계 350000.
    lines.total(QStringLiteral("기타이용료계"), other);
    lines.total(QStringLiteral("총합계"), usage + other);

    QList<PayLine> payments;
    qint64 paid = 0;
    // Prepaid payments come from HA040MS, not from the settlement table.
    if (!readPayments(QStringLiteral("HA040MS"), params(), payments, paid, error))
        return false;
    lines.total(QStringLiteral("결제금액"), paid);
    for (const PayLine &p : std::as_const(payments))
        lines.total(p.name, p.amount);
    return true;
}

// --- cash receipt -------------------------------------------------------------------------

TfrmHAP032::TfrmHAP032(QObject *parent)
    : ReceiptForm(QStringLiteral("frmHAP032"), QStringLiteral("현금영수증(요금정산)"), parent)
{
    buildHeader(QStringLiteral("현금 승인 영수증"));
    buildTextDetail();
    setSummaryHeight(buildFooter(0.6));
}

QStringList TfrmHAP032::taxOfficeLines()
{
    return {QStringLiteral("현금영수증 관련 국세청 문의안내"),
            QStringLiteral("국세청 상담센터 : 국번없이 126"),
            QStringLiteral("홈페이지 : http://www.hometax.go.kr")};
}

bool TfrmHAP032::loadRows(ReportTable &table, QString *error)
{
    // A missing optional is treated as a failed read. An empty list means the statement found no
    // cash-receipt row and gets its own message.
    std::optional<QStringList> row = common::firstRow(
        QStringLiteral("SELECT C.AGREE_YN, "
                       "(SELECT MAX(Z.ITEM2) FROM ZX010MS Z WHERE Z.HEAD = 'Z0017' "
                       "AND Z.DETAIL = C.INDIVIDUAL_YN), "
                       "FN_ZA010MS_04(C.CARD_NO), C.AGREE_AMT, C.AGREE_NO "
                       "FROM IA035MS C WHERE C.SALE_DATE = :ASALE_DATE "
                       "AND C.UPJANG_CODE = :AUPJANG_CODE AND C.POS_NO = :APOS_NO "
                       "AND C.BILL_NO = :ABILL_NO AND C.SALE_YN = :ASALE_YN "
                       "AND C.PAY_SEQ = :APAY_SEQ"),
        params());
    if (!row) {
        *error = QString::fromUtf8(kItemAmountError);
        return false;
    }
    if (row->isEmpty()) {
        *error = tr("현금영수증 승인내역이 없습니다.");
        return false;
    }
    const QStringList &r = *row;
    // AGREE_YN "N" switches the title to the cancellation receipt. Any other value, blank
    // included, keeps the approval title.
    setLabelText(QStringLiteral("qrlTitle"), r.value(0).trimmed() == QLatin1String("N")
                                                 ? QStringLiteral("현금 승인 취소 영수증")
                                                 : QStringLiteral("현금 승인 영수증"));
    Lines lines(table);
    lines.text(QStringLiteral("발 급 구 분 :"), r.value(1).trimmed());
    lines.text(QStringLiteral("식 별 번 호 :"), receiptIdNo(r.value(2)));
    lines.text(QStringLiteral("승 인 금 액 :"),
               receiptAmount(amountOf(r.value(3))) + QStringLiteral("원"));
    lines.text(QStringLiteral("승 인 번 호 :"), r.value(4).trimmed());
    // Each tax-office line goes in as a section row, with the text in the first cell only.
    for (const QString &line : taxOfficeLines())
        lines.section(line);
    return true;
}
