#pragma once
// "업장후불 상세내역": the sales lines and payments of the post-paid business-place bills of
// one settlement unit. Opened modally through ShowPostPayDetail (common/PostPayDetail.h) with
// the unit code ("A" team: same course and tee time, "B" paying locker, "C" group), the
// business date, the locker number and the locker sequence of the visit looked at.
//
// `rgrSale` (" 판매내역") lists the POS lines of the unit's bills (footer "SUM" with the sum of
// "판매금액"); `rgrIpgum` (" 입금내역") the payments of the current line's bill per payment kind.
// `bbtPrint` ("출력") prints the lines with the layout TfrmHZP160, without a preview. A query
// that fails leaves its list empty without a message.

#include "common/SharedQuery.h"
#include "framework/TfrmZZH000.h"

class QPushButton;
class TRealGrid;

class TfrmHZH160 : public TfrmZZH000
{
    Q_OBJECT
public:
    explicit TfrmHZH160(QWidget *parent = nullptr);

    // Inputs, set before the dialog is shown.
    QString PayUnit;
    QString SaleDate;
    QString LockerNo;
    QString LockerSeq;

    TRealGrid *const rgrSale;
    TRealGrid *const rgrIpgum;
    QPushButton *const bbtPrint;

    // The sales statement of a unit and the payments statement, with their parameters.
    static QString saleSql(const QString &payUnit);
    static QString ipgumSql();
    common::Params saleParams() const;

    // Fills the sales lines (and the payments of the first line).
    void ShowDetail();
    void rgrSaleRowChange(int row);
    virtual void bbtPrintClick();

    // The PDF the last print wrote, when printouts go to PDF files.
    QString lastPrintFile() const { return m_lastPrintFile; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildForm();
    bool fillGrid(TRealGrid *grid, const QString &sql, const common::Params &params);

    bool m_shown = false;
    QString m_lastPrintFile;
};

// Registers the dialog as the opener of ShowPostPayDetail. Called once at start-up.
void RegisterPostPayDetail();
