#pragma once
// The receipt and voucher forms printed at settlement. Each form's caller fills the labels by
// name (setLabelText) and sets the query parameters (setParam) before printing.

#include "receipts/ReceiptForm.h"

// Settlement receipt: the visit's items, payments and team usage, and the first card.
// Parameters SALE_DATE, LOCKER_NO, LOCKER_SEQ, CCH_PAY_CODE (pay-code head, "Z0016").
class TfrmHAP030 : public ReceiptForm
{
    Q_OBJECT
public:
    explicit TfrmHAP030(QObject *parent = nullptr);

protected:
    bool loadRows(ReportTable &rows, QString *error) override;
    QStringList shadedItems() const override;
};

// Card voucher of each further card of a settlement: visit fields and the card block.
class TfrmHAP031 : public ReceiptForm
{
    Q_OBJECT
public:
    explicit TfrmHAP031(QObject *parent = nullptr);
};

// The card approval and cancellation vouchers share one layout: the fixed captions beside
// the card values, the item line, the signature, the customer line and the representative.
class CardVoucherForm : public ReceiptForm
{
    Q_OBJECT
protected:
    CardVoucherForm(const QString &name, const QString &heading, QObject *parent);
};

// Card approval voucher, heading "신용카드 승인전표".
class TfrmHAR033 : public CardVoucherForm
{
    Q_OBJECT
public:
    explicit TfrmHAR033(QObject *parent = nullptr);
};

// Card cancellation voucher, heading "신용카드 취소전표".
class TfrmHAR110 : public CardVoucherForm
{
    Q_OBJECT
public:
    explicit TfrmHAR110(QObject *parent = nullptr);
};

// Short summary receipt: head count, the visit's summary items, payments.
// Parameters SALE_DATE, LOCKER_NO, LOCKER_SEQ, CCH_PAY_CODE.
class TfrmHAR032 : public ReceiptForm
{
    Q_OBJECT
public:
    explicit TfrmHAR032(QObject *parent = nullptr);

protected:
    bool loadRows(ReportTable &rows, QString *error) override;
};

// Prepaid settlement receipt: charge-class lines of the prepaid bill, taxes, cart, rental
// and other sales, payments; the first card. Parameters SALE_DATE, PAY_NO, LOCKER_NO,
// LOCKER_SEQ and the code heads CCH_PAY_CODE, CCH_CHARGE_GUBUN.
class TfrmHAP020 : public ReceiptForm
{
    Q_OBJECT
public:
    explicit TfrmHAP020(QObject *parent = nullptr);

protected:
    bool loadRows(ReportTable &rows, QString *error) override;
    QStringList shadedItems() const override;
};

// Cash receipt of one payment. Parameters ASALE_DATE, AUPJANG_CODE, APOS_NO, ABILL_NO,
// ASALE_YN, APAY_SEQ. A payment without a cash-receipt row cannot be printed.
class TfrmHAP032 : public ReceiptForm
{
    Q_OBJECT
public:
    explicit TfrmHAP032(QObject *parent = nullptr);

    // The tax authority's lines printed under every cash receipt.
    static QStringList taxOfficeLines();

protected:
    bool loadRows(ReportTable &rows, QString *error) override;
};
