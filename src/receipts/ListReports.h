#pragma once
// List layouts printed from the settlement and post-pay screens. The caller sets the condition
// lines, the query parameters (or the query itself) and the summary labels, opens the rows,
// prepares the report (its page count goes into `qrlPageTotal`) and prints or previews it.

#include "common/SharedQuery.h"
#include "framework/TfrmHZP000.h"
#include "framework/TfrmHZP010.h"

// "팀 정산금액내역": the bill rows of the searched visit's settlement (the visits sharing its
// settlement number). Parameters `sale_date`, `Locker_No`, `locker_seq`; the summary labels
// `qrlSum1`..`qrlSum5` under the five settlement amounts are filled by the caller.
class TfrmHAP038 : public TfrmHZP000
{
    Q_OBJECT
public:
    explicit TfrmHAP038(QObject *parent = nullptr);

    void setParam(const QString &name, const QString &value) { m_params.insert(name, value); }
    // Reads the rows; false when the query fails (the report then prints without rows).
    bool open();
    static QString sql();

private:
    common::Params m_params;
};

// "업장후불 상세내역": the post-paid sales lines of a settlement unit, with the caller's query
// (columns LOCKER_NO, UPJANG_NAME, POS_NO, BILL_NO, SEQ_NO, SALE_YN_NAME, MENU_NAME, UNIT_AMT,
// SALE_QTY, DC_RATE, DC_AMT, SALE_AMT, CADDY_YN; a missing column prints empty) and the total
// `qrlSaleAmtTot` set by the caller.
class TfrmHZP160 : public TfrmHZP010
{
    Q_OBJECT
public:
    explicit TfrmHZP160(QObject *parent = nullptr);

    void setQuery(const QString &sql, const common::Params &params);
    bool open();

private:
    QString m_sql;
    common::Params m_params;
};
