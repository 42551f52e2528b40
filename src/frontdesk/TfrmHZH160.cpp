/*
 * Shows the post-paid business-place bills of one settlement unit and their payments. The sales
 * statement is built from nested pieces: unitCondition picks which visits share the unit,
 * unitBills lists their bills once each, linesFrom joins the POS lines, and saleSql adds the
 * columns and the per-unit grouping, ordering or extra rows. The first show fills rgrSale through
 * fillGrid, and each row entered refills rgrIpgum with the payments of that row's bill. Printing
 * runs the same sales statement again in TfrmHZP160 and takes the total from rgrSale's footer.
 */
#include "frontdesk/TfrmHZH160.h"

#include "common/PostPayDetail.h"
#include "framework/FormHelpers.h"
#include "framework/TfrmZZI000.h"
#include "framework/grid/RealGrid.h"
#include "framework/report/ReportData.h"
#include "receipts/ListReports.h"
#include "shell/MessageBoxes.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Business places whose sales count into the entry fee, never post-paid lines.
const QString kGolfEtcSale = QStringLiteral("1901");
const QString kGolfVirtualEntr = QStringLiteral("7901");
// The code group whose names label the payment kinds, bound as :CCH_PAY_CODE in ipgumSql.
const QString kPayCodeHead = QStringLiteral("Z0016");

// The visits of the unit (V) beside the visit looked at (S).
QString unitCondition(const QString &payUnit)
{
    // "B" joins visits with the same paying locker and sequence, and "C" visits of the same group.
    // Any other code, "A" and empty included, falls through to the same course and tee time.
    if (payUnit == QLatin1String("B"))
        return QStringLiteral("V.JIBUL_LOCKER_NO = S.JIBUL_LOCKER_NO "
                              "AND V.JIBUL_LOCKER_SEQ = S.JIBUL_LOCKER_SEQ");
    if (payUnit == QLatin1String("C"))
        return QStringLiteral("V.EVENT_NO = S.EVENT_NO");
    return QStringLiteral("V.COME_COURSE = S.COME_COURSE AND V.COME_TIME = S.COME_TIME");
}

// The post-paid bills the unit's visits carry, once each, with the locker carrying them.
QString unitBills(const QString &payUnit)
{
    // V ranges over S itself as well, so the looked-at visit's own bills count too. A bill carried
    // by two visits of the unit comes once, under the lower locker number: a bill on lockers 105
    // and 108 gives one row with 105. For "A", places whose code begins with 1 are left out here
    // because saleSql adds them back as one line per bill.
    return QStringLiteral(
               "SELECT H.SALE_DATE, H.UPJANG_CODE, H.POS_NO, H.BILL_NO, "
               "MIN(H.DECI_LOCKER_NO) AS DECI_LOCKER_NO "
               "FROM HA010MS S "
               "JOIN HA010MS V ON V.SALE_DATE = S.SALE_DATE AND %1 "
               "JOIN HA030MS H ON H.SALE_DATE = V.SALE_DATE AND H.DECI_LOCKER_NO = V.LOCKER_NO "
               "AND H.DECI_LOCKER_SEQ = V.LOCKER_SEQ "
               "WHERE S.SALE_DATE = :SALE_DATE AND S.LOCKER_NO = :LOCKER_NO "
               "AND S.LOCKER_SEQ = :LOCKER_SEQ "
               "AND H.UPJANG_CODE NOT IN (:TCC_GOLF_ETCSALE, :TCC_GOLF_VIRTUALENTR)%2 "
               "GROUP BY H.SALE_DATE, H.UPJANG_CODE, H.POS_NO, H.BILL_NO")
        .arg(unitCondition(payUnit),
             payUnit == QLatin1String("A") ? QStringLiteral(" AND H.UPJANG_CODE NOT LIKE '1%'")
                                           : QString());
}

// The POS lines of those bills: a bill's lines are kept under the business place and POS that
// JA020MS names for it (the bill's own when it names none).
QString linesFrom(const QString &payUnit)
{
    // When JA020MS gives a place and POS a MULTI_UPJANG_CODE and MULTI_POS_NO, the bill's lines
    // are looked up there. With no JA020MS row, or null columns, they are looked up under the
    // bill's own place and POS. Menu names are taken one per place and menu code, so repeated
    // JB010MS rows cannot repeat a line.
    return QStringLiteral(
               "FROM (%1) BL "
               "LEFT JOIN JA020MS P ON P.UPJANG_CODE = BL.UPJANG_CODE AND P.POS_NO = BL.POS_NO "
               "JOIN IA010MS I ON I.SALE_DATE = BL.SALE_DATE "
               "AND I.UPJANG_CODE = COALESCE(P.MULTI_UPJANG_CODE, BL.UPJANG_CODE) "
               "AND I.POS_NO = COALESCE(P.MULTI_POS_NO, BL.POS_NO) AND I.BILL_NO = BL.BILL_NO "
               "LEFT JOIN JA010MS J ON J.UPJANG_CODE = I.UPJANG_CODE "
               "LEFT JOIN (SELECT UPJANG_CODE, MENU_CODE, MAX(MENU_NAME) AS MENU_NAME "
               "FROM JB010MS GROUP BY UPJANG_CODE, MENU_CODE) MN "
               "ON MN.UPJANG_CODE = I.UPJANG_CODE AND MN.MENU_CODE = I.MENU_CODE ")
        .arg(unitBills(payUnit));
}

// %1 is the sale flag column: 'N' shows as 'Void', and any other value, NULL included, as 정상.
const char kSaleYnName[] = "CASE WHEN %1 = 'N' THEN 'Void' ELSE '정상' END";

} // namespace

TfrmHZH160::TfrmHZH160(QWidget *parent)
    : TfrmZZH000(QStringLiteral("frmHZH160"), parent)
    , rgrSale(new TRealGrid(panMain))
    , rgrIpgum(new TRealGrid(panMain))
    , bbtPrint(MakeButton(panButtons, QStringLiteral("bbtPrint"), QStringLiteral("출력")))
{
    setWindowTitle(QStringLiteral("업장후불 상세내역"));
    resize(1000, 600);
    buildForm();
    // The dialog only shows data, so OK is hidden and Close becomes the default button.
    bbtOK->hide();
    bbtClose->setDefault(true);
    addButton(bbtPrint, bbtClose);
    ConnectClick(bbtPrint, [this] { bbtPrintClick(); });
    connect(rgrSale, &TRealGrid::rowEnter, this,
            [this](int row) { RunHandler([&] { rgrSaleRowChange(row); }); });
}

void TfrmHZH160::buildForm()
{
    auto layout = new QVBoxLayout(panMain);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    const auto caption = [this](const QString &text, const QString &name) {
        auto label = new QLabel(text, panMain);
        label->setObjectName(name);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Raised);
        label->setMinimumHeight(22);
        return label;
    };

    rgrSale->setObjectName(QStringLiteral("rgrSale"));
    rgrSale->setReadOnly(true);
    rgrSale->setColors(TRealColors::golf());
    const QString amount = QStringLiteral("#,##0");
    // Field names match the aliases of saleSql. UPJANG_CODE is hidden but is read, with POS_NO and
    // BILL_NO, by rgrSaleRowChange to find the bill's payments.
    rgrSale->setColumns({
        TRealColumn(QStringLiteral("LOCKER_NO"), QStringLiteral("락카번호"), 60).center()
            .textFooter(),
        TRealColumn(QStringLiteral("UPJANG_NAME"), QStringLiteral("업장명"), 100),
        TRealColumn(QStringLiteral("POS_NO"), QStringLiteral("POS번호"), 55).center(),
        TRealColumn(QStringLiteral("BILL_NO"), QStringLiteral("전표번호"), 90).center(),
        TRealColumn(QStringLiteral("SEQ_NO"), QStringLiteral("순번"), 40).right(),
        TRealColumn(QStringLiteral("SALE_YN_NAME"), QStringLiteral("판매여부"), 60).center(),
        TRealColumn(QStringLiteral("MENU_NAME"), QStringLiteral("메뉴명"), 150),
        TRealColumn(QStringLiteral("UNIT_AMT"), QStringLiteral("단가"), 70).right()
            .numberFormat(amount),
        TRealColumn(QStringLiteral("SALE_QTY"), QStringLiteral("판매수량"), 60).right()
            .numberFormat(amount),
        TRealColumn(QStringLiteral("DC_RATE"), QStringLiteral("할인율"), 50).right(),
        TRealColumn(QStringLiteral("DC_AMT"), QStringLiteral("할인금액"), 70).right()
            .numberFormat(amount),
        TRealColumn(QStringLiteral("SALE_AMT"), QStringLiteral("판매금액"), 80).right()
            .numberFormat(amount).sumFooter(amount),
        TRealColumn(QStringLiteral("CADDY_YN"), QStringLiteral("캐디이용여부"), 80).center(),
        TRealColumn(QStringLiteral("UPJANG_CODE"), QStringLiteral("업장코드"), 60).hide(),
    });
    rgrSale->setFooterVisible(true);
    rgrSale->setFooterText(QStringLiteral("LOCKER_NO"), QStringLiteral("SUM"));

    rgrIpgum->setObjectName(QStringLiteral("rgrIpgum"));
    rgrIpgum->setReadOnly(true);
    rgrIpgum->setColors(TRealColors::golf());
    rgrIpgum->setColumns({
        TRealColumn(QStringLiteral("PAY_NAME"), QStringLiteral("결제구분"), 120),
        TRealColumn(QStringLiteral("SALE_AMT"), QStringLiteral("결제액"), 100).right()
            .numberFormat(amount).sumFooter(amount),
    });
    rgrIpgum->setFooterVisible(true);
    rgrIpgum->setFixedHeight(150);

    layout->addWidget(caption(QStringLiteral(" 판매내역"), QStringLiteral("lblSale")));
    layout->addWidget(rgrSale, 1);
    layout->addWidget(caption(QStringLiteral(" 입금내역"), QStringLiteral("lblIpgum")));
    layout->addWidget(rgrIpgum);
}

QString TfrmHZH160::saleSql(const QString &payUnit)
{
    const QString lineSaleYn = QString::fromUtf8(kSaleYnName).arg(QStringLiteral("I.SALE_YN"));
    // For "B", lines of one bill with the same menu and sale flag become one: quantities and
    // amounts are summed, the first sequence is shown, and the highest unit price and rate are
    // kept. Keeping SALE_YN in the grouping holds voided lines apart from normal ones.
    if (payUnit == QLatin1String("B")) {
        // Lines of one bill and menu summed.
        return QStringLiteral(
                   "SELECT MIN(BL.DECI_LOCKER_NO) AS LOCKER_NO, MAX(J.UPJANG_NAME) AS UPJANG_NAME, "
                   "I.POS_NO, I.BILL_NO, MIN(I.BILL_SEQ) AS SEQ_NO, I.SALE_YN, "
                   "%1 AS SALE_YN_NAME, MAX(MN.MENU_NAME) AS MENU_NAME, "
                   "MAX(I.UNIT_AMT) AS UNIT_AMT, SUM(I.SALE_QTY) AS SALE_QTY, "
                   "MAX(I.DC_RATE) AS DC_RATE, SUM(I.DC_AMT) AS DC_AMT, "
                   "SUM(I.SALE_AMT) AS SALE_AMT, "
                   "MAX(CASE WHEN I.COOK_METHOD = 'Y' THEN '캐디이용' END) AS CADDY_YN, "
                   "I.UPJANG_CODE %2"
                   "GROUP BY I.UPJANG_CODE, I.POS_NO, I.BILL_NO, I.SALE_YN, I.MENU_CODE")
            .arg(lineSaleYn, linesFrom(payUnit));
    }
    // Every other unit lists each POS line as it is.
    const QString lines =
        QStringLiteral("SELECT BL.DECI_LOCKER_NO AS LOCKER_NO, J.UPJANG_NAME, I.POS_NO, I.BILL_NO, "
                       "I.BILL_SEQ AS SEQ_NO, I.SALE_YN, %1 AS SALE_YN_NAME, MN.MENU_NAME, "
                       "I.UNIT_AMT, I.SALE_QTY, I.DC_RATE, I.DC_AMT, I.SALE_AMT, "
                       "CASE WHEN I.COOK_METHOD = 'Y' THEN '캐디이용' END AS CADDY_YN, "
                       "I.UPJANG_CODE %2")
            .arg(lineSaleYn, linesFrom(payUnit));
    // "C" sorts by locker and bill. Every other code, "A" included, gets the union below instead,
    // whose columns line up one for one with the select above.
    if (payUnit == QLatin1String("C"))
        return lines
               + QStringLiteral("ORDER BY BL.DECI_LOCKER_NO, I.UPJANG_CODE, I.POS_NO, I.BILL_NO, "
                                "I.BILL_SEQ, I.SALE_YN");
    // The team: the visit's own bills of business places "1..." as one line each.
    return lines
           + QStringLiteral(
                 "UNION ALL "
                 "SELECT H.DECI_LOCKER_NO, J.UPJANG_NAME, H.POS_NO, H.BILL_NO, 1, H.SALE_YN, "
                 "%1, '락카후불', NULL, NULL, NULL, NULL, H.SALE_AMT, NULL, H.UPJANG_CODE "
                 "FROM HA030MS H LEFT JOIN JA010MS J ON J.UPJANG_CODE = H.UPJANG_CODE "
                 "WHERE H.SALE_DATE = :SALE_DATE AND H.DECI_LOCKER_NO = :LOCKER_NO "
                 "AND H.DECI_LOCKER_SEQ = :LOCKER_SEQ AND H.UPJANG_CODE LIKE '1%' "
                 "AND H.UPJANG_CODE NOT IN (:TCC_GOLF_ETCSALE, :TCC_GOLF_VIRTUALENTR)")
                 .arg(QString::fromUtf8(kSaleYnName).arg(QStringLiteral("H.SALE_YN")));
}

// Payments of one bill, summed per payment kind. rgrSaleRowChange binds the row's UPJANG_CODE,
// which for POS lines is the place the lines were found under after the JA020MS redirect, so
// payments are read from that same place.
QString TfrmHZH160::ipgumSql()
{
    return QStringLiteral("SELECT P.PAY_CODE, "
                          "FN_GET_CODE_NAME(:CCH_PAY_CODE, P.PAY_CODE) AS PAY_NAME, "
                          "SUM(P.SALE_AMT) AS SALE_AMT FROM IA020MS P "
                          "WHERE P.SALE_DATE = :SALE_DATE AND P.UPJANG_CODE = :UPJANG_CODE "
                          "AND P.POS_NO = :POS_NO AND P.BILL_NO = :BILL_NO "
                          "GROUP BY P.PAY_CODE ORDER BY P.PAY_CODE");
}

common::Params TfrmHZH160::saleParams() const
{
    // Every variant of saleSql names all five placeholders, through unitBills and, for the team,
    // the union rows.
    return {{QStringLiteral("SALE_DATE"), SaleDate},
            {QStringLiteral("LOCKER_NO"), LockerNo},
            {QStringLiteral("LOCKER_SEQ"), LockerSeq},
            {QStringLiteral("TCC_GOLF_ETCSALE"), kGolfEtcSale},
            {QStringLiteral("TCC_GOLF_VIRTUALENTR"), kGolfVirtualEntr}};
}

bool TfrmHZH160::fillGrid(TRealGrid *grid, const QString &sql, const common::Params &params)
{
    // Cleared first, so a closed database or a failed query leaves an empty list whose footers are
    // recomputed to match.
    grid->clearRows();
    if (!screenDb().isOpen()) {
        grid->calcFooters();
        return false;
    }
    db::Query q(screenDb());
    try {
        q.setSql(sql);
        common::bindParams(q, params);
        q.open();
        grid->fillAll(q);
    } catch (const db::DbError &) {
        // Shown empty, without a message.
        q.close();
        // Cleared again in case fillAll had added rows before the error.
        grid->clearRows();
        grid->calcFooters();
        return false;
    }
    grid->calcFooters();
    return true;
}

void TfrmHZH160::showEvent(QShowEvent *event)
{
    TfrmZZH000::showEvent(event);
    // Loads once, at the first show, which comes after the opener has set the inputs; later shows
    // keep what is already listed.
    if (m_shown)
        return;
    m_shown = true;
    ShowDetail();
}

void TfrmHZH160::ShowDetail()
{
    fillGrid(rgrSale, saleSql(PayUnit), saleParams());
    rgrSale->setFocus();
    if (rgrSale->rowCount() > 0)
        rgrSale->setCurrentRow(0);
    // Called directly so the payments follow the first row, or are cleared when there is no valid
    // current row.
    rgrSaleRowChange(rgrSale->currentRow());
}

void TfrmHZH160::rgrSaleRowChange(int row)
{
    // Any row outside the list, such as -1 for none, empties the payments and recomputes their
    // footer.
    if (row < 0 || row >= rgrSale->rowCount()) {
        rgrIpgum->clearRows();
        rgrIpgum->calcFooters();
        return;
    }
    fillGrid(rgrIpgum, ipgumSql(),
             {{QStringLiteral("CCH_PAY_CODE"), kPayCodeHead},
              {QStringLiteral("SALE_DATE"), SaleDate},
              {QStringLiteral("UPJANG_CODE"), rgrSale->cell(row, QStringLiteral("UPJANG_CODE"))},
              {QStringLiteral("POS_NO"), rgrSale->cell(row, QStringLiteral("POS_NO"))},
              {QStringLiteral("BILL_NO"), rgrSale->cell(row, QStringLiteral("BILL_NO"))}});
}

void TfrmHZH160::bbtPrintClick()
{
    beginHandler(bbtPrint);
    // Cleared first so a failed print leaves no earlier file name.
    m_lastPrintFile.clear();
    TfrmHZP160 report;
    // The report queries the database itself with the same statement and parameters rather than
    // reading the grid.
    report.setQuery(saleSql(PayUnit), saleParams());
    report.open();
    const int sumCol = rgrSale->columnIndex(QStringLiteral("SALE_AMT"));
    // The printed total is the SALE_AMT footer of rgrSale, or 0 when the footer holds no amount.
    const auto total = rgrSale->footerAmount(sumCol);
    report.setLabelText(QStringLiteral("qrlSaleAmtTot"),
                        formatReportNumber(double(total.value_or(0)), QStringLiteral("#,###")));
    report.setLabelText(QStringLiteral("qrlCondition1"), QString());
    report.setLabelText(QStringLiteral("qrlCondition2"), QString());
    report.prepare();
    // On failure the report's last error is appended to the message, and lastPrintFile stays
    // empty.
    if (!report.print()) {
        ShowError(QStringLiteral("출력하지 못했습니다.\r\r") + report.qrpReport->lastError());
        return;
    }
    m_lastPrintFile = report.lastOutputFile();
}

void RegisterPostPayDetail()
{
    // The dialog lives on the stack for the modal run. Its inputs are set before exec, so the
    // first-show load in showEvent sees them.
    SetPostPayDetailOpener([](const TPostPayDetailKey &key) {
        TfrmHZH160 dialog(QApplication::activeWindow());
        dialog.PayUnit = key.PayUnit;
        dialog.SaleDate = key.SaleDate;
        dialog.LockerNo = key.LockerNo;
        dialog.LockerSeq = key.LockerSeq;
        dialog.exec();
    });
}
