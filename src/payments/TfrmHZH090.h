#pragma once
// "입금처리" of the prepaid settlement screen: takes the prepayment of one visit in the payment
// frame (bill suffix "P") and posts it.
//
// Host API, besides TPaymentDialog's: the three kinds ticked on the prepaid screen ("Y"/"N")
// and the frame totals (due = the row's prepaid total, deposit 0).
//
// It offers the tenders its save posts, and no other: cash (a prepaid card's part under the
// card's number, as the settlement dialog posts it), card and card approved elsewhere. Room,
// group, certificate and credit rows are hidden in the frame; an amount on one of them is
// refused at OK, and a save whose posted lines do not add up to what the frame took is rolled
// back.
//
// Save(rows, current): `rows` are the prepaid screen's list, one QStringList per row indexed by
// PrepayColumn. Every row is written as a prepaid bill line under one number (the current
// row's, else a newly drawn one; the current row paid, which marks its ticked kinds prepaid),
// then cash, card and approved-elsewhere tenders (HA040MS, each with its sales-tender copy) and
// the rows of the cards approved elsewhere, all in one transaction. After a true return the
// host copies pcPayYN and pcPayNo back: WriteBack(grid, rows, {pcPayYN, pcPayNo}).

#include "payments/PaymentDialog.h"

class TfrmHZH090 : public TPaymentDialog
{
    Q_OBJECT
public:
    enum PrepayColumn {
        pcLockerNo = 0, pcComeName = 1, pcSaleTot = 2, pcPrepayTot = 3, pcEntr = 4, pcCart = 5,
        pcRent = 6, pcPayYN = 7, pcLockerSeq = 8, pcMemberNo = 9, pcPayNo = 10,
        PrepayColumnCount
    };

    explicit TfrmHZH090(QWidget *parent = nullptr);

    QString EntrYN = QStringLiteral("N");
    QString CartYN = QStringLiteral("N");
    QString RentYN = QStringLiteral("N");

    bool Save(Rows &rows, int current);

private:
    void postPrepaid(Rows &rows, int current);
};
