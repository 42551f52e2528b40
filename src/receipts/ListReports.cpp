/*
 * Lays out two list reports and reads their rows. TfrmHAP038 builds ten columns with a totals row
 * and reads from a fixed self-join on HA070MS, using parameters the caller sets. TfrmHZP160 builds
 * thirteen columns and runs whatever query the caller stored with setQuery. In both, the summary
 * labels the layout creates for summed columns are renamed and lose their sum field, so the caller
 * writes those totals. Both open() methods hand the table to setData whether or not reading
 * succeeded.
 */
#include "receipts/ListReports.h"

#include "receipts/ReportQuery.h"

namespace {
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCenter = Qt::AlignHCenter | Qt::AlignVCenter;
const QString kAmount = QStringLiteral("#,##0");
} // namespace

TfrmHAP038::TfrmHAP038(QObject *parent)
    : TfrmHZP000(QStringLiteral("frmHAP038"), parent)
{
    setLabelText(QStringLiteral("qrlTitle"), QStringLiteral("팀 정산금액내역"));
    const QString settled = QStringLiteral("정산금액");
    const QStringList sums{QStringLiteral("PAY_ENTR_AMT"), QStringLiteral("PAY_CART_AMT"),
                           QStringLiteral("PAY_RENT_AMT"), QStringLiteral("PAY_HUBL_AMT"),
                           QStringLiteral("PAY_TOT_AMT")};
    // Each entry gives caption, field, width, alignment, group caption, format and a sum flag. The
    // five entries flagged true get the sum labels that the loop below finds as qrlSum + field
    // name.
    setColumns({{QStringLiteral("락카번호"), QStringLiteral("LOCKER_NO"), 9, kCenter},
                {QStringLiteral("내장객명"), QStringLiteral("COME_NAME"), 14, kLeft},
                {QStringLiteral("매출총액"), QStringLiteral("SALE_TOT_AMT"), 12, kRight, {}, kAmount},
                {QStringLiteral("선불합계"), QStringLiteral("PREPAY_TOT_AMT"), 12, kRight, {}, kAmount},
                {QStringLiteral("입장금액"), sums[0], 12, kRight, settled, kAmount, true},
                {QStringLiteral("카트금액"), sums[1], 11, kRight, settled, kAmount, true},
                {QStringLiteral("대여금액"), sums[2], 11, kRight, settled, kAmount, true},
                {QStringLiteral("업장후불"), sums[3], 11, kRight, settled, kAmount, true},
                {QStringLiteral("합계"), sums[4], 12, kRight, settled, kAmount, true},
                {QStringLiteral("입금\n여부"), QStringLiteral("PAY_YN"), 6, kCenter}},
               QStringLiteral("합  계"));
    // The caller writes the sums: the labels become plain qrlSum1..qrlSum5.
    for (int i = 0; i < sums.size(); ++i) {
        // A sum label that the layout did not create is skipped, so the renaming never
        // dereferences null.
        if (ReportLabel *l = label(QStringLiteral("qrlSum") + sums.at(i))) {
            l->name = QStringLiteral("qrlSum%1").arg(i + 1);
            l->sumField.clear();
        }
    }
}

QString TfrmHAP038::sql()
{
    // V finds the searched visit by date, locker number and sequence. B then returns every row
    // with that visit's SALE_DATE and PAY_NO, which is the whole settlement including the searched
    // visit itself.
    return QStringLiteral(
        "SELECT B.LOCKER_NO, B.COME_NAME, B.SALE_TOT_AMT, B.PREPAY_TOT_AMT, B.PAY_ENTR_AMT, "
        "B.PAY_CART_AMT, B.PAY_RENT_AMT, B.PAY_HUBL_AMT, B.PAY_TOT_AMT, B.PAY_YN "
        "FROM HA070MS B JOIN HA070MS V ON V.SALE_DATE = B.SALE_DATE AND V.PAY_NO = B.PAY_NO "
        "WHERE V.SALE_DATE = :sale_date AND V.LOCKER_NO = :Locker_No "
        "AND V.LOCKER_SEQ = :locker_seq ORDER BY B.IO_GUBUN, B.COME_TIME, B.LOCKER_NO");
}

bool TfrmHAP038::open()
{
    ReportTable table;
    // setData runs on failure too, with the table as readReportTable left it. The returned flag
    // only tells the caller whether the read succeeded.
    const bool ok = readReportTable(sql(), m_params, table);
    setData(table);
    return ok;
}

TfrmHZP160::TfrmHZP160(QObject *parent)
    : TfrmHZP010(QStringLiteral("frmHZP160"), parent)
{
    setLabelText(QStringLiteral("qrlTitle"), QStringLiteral("업장후불 상세내역"));
    setColumns({{QStringLiteral("락카번호"), QStringLiteral("LOCKER_NO"), 8, kCenter},
                {QStringLiteral("업장명"), QStringLiteral("UPJANG_NAME"), 14, kLeft},
                {QStringLiteral("POS번호"), QStringLiteral("POS_NO"), 7, kCenter},
                {QStringLiteral("전표번호"), QStringLiteral("BILL_NO"), 11, kCenter},
                {QStringLiteral("순번"), QStringLiteral("SEQ_NO"), 5, kRight},
                {QStringLiteral("판매여부"), QStringLiteral("SALE_YN_NAME"), 7, kCenter},
                {QStringLiteral("메뉴명"), QStringLiteral("MENU_NAME"), 20, kLeft},
                {QStringLiteral("단가"), QStringLiteral("UNIT_AMT"), 10, kRight, {}, kAmount},
                {QStringLiteral("판매수량"), QStringLiteral("SALE_QTY"), 7, kRight, {}, kAmount},
                {QStringLiteral("할인율"), QStringLiteral("DC_RATE"), 6, kRight},
                {QStringLiteral("할인금액"), QStringLiteral("DC_AMT"), 10, kRight, {}, kAmount},
                {QStringLiteral("판매금액"), QStringLiteral("SALE_AMT"), 11, kRight, {}, kAmount,
                 true},
                {QStringLiteral("캐디이용\n여부"), QStringLiteral("CADDY_YN"), 7, kCenter}},
               QStringLiteral("SUM"));
    // Only the SALE_AMT column is summed, and its label becomes the caller-filled qrlSaleAmtTot.
    if (ReportLabel *l = label(QStringLiteral("qrlSumSALE_AMT"))) {
        l->name = QStringLiteral("qrlSaleAmtTot");
        l->sumField.clear();
    }
}

void TfrmHZP160::setQuery(const QString &sql, const common::Params &params)
{
    // Nothing is run here; the query and parameters wait for open().
    m_sql = sql;
    m_params = params;
}

bool TfrmHZP160::open()
{
    ReportTable table;
    // An empty query short-circuits before readReportTable, so an empty table is set and open()
    // returns false.
    const bool ok = !m_sql.isEmpty() && readReportTable(m_sql, m_params, table);
    setData(table);
    return ok;
}
