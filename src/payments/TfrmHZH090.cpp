/*
 * Builds the prepaid payment dialog on TPaymentDialog with bill suffix "P" and posts one
 * prepayment for a whole list of visit rows. The constructor hides the room, event, ticket and
 * credit tenders in the payment frame. Save checks the current row and then works on a copy of the
 * rows inside runSave; the caller's rows change only through the second callback, which copies the
 * worked rows back. postPrepaid pads the rows, writes every row with PR_HAI020_01 and then with
 * PR_HAI020_02 under one bill number, and after that posts the frame's tenders with PR_HAI020_03.
 */
#include "payments/TfrmHZH090.h"

#include "framework/FormHelpers.h"
#include "server/Numbers.h"
#include "shell/TfrmZZD000.h"

#include <QVBoxLayout>

TfrmHZH090::TfrmHZH090(QWidget *parent)
    : TPaymentDialog(QStringLiteral("frmHZH090"), QStringLiteral("P"), parent)
{
    auto layout = new QVBoxLayout(panMain);
    layout->addWidget(famIpgum, 1);
    // A prepaid bill is paid in cash (a prepaid card's part under its number), by card or by
    // a card approved elsewhere: the tenders its save posts, and no other.
    for (auto t : {TfamHZF000::Room, TfamHZF000::Event, TfamHZF000::Tiket, TfamHZF000::Credit})
        famIpgum->setTenderOffered(t, false);
}

bool TfrmHZH090::Save(Rows &rows, int current)
{
    // A current index outside the list returns false before anything is posted; for example,
    // current 3 with three rows.
    if (current < 0 || current >= rows.size())
        return false;
    Rows work = rows;
    return runSave([&] { postPrepaid(work, current); }, [&] { rows = work; });
}

void TfrmHZH090::postPrepaid(Rows &rows, int current)
{
    for (QStringList &row : rows) {
        // Padding each row to PrepayColumnCount lets cell() and the later index writes to pcPayYN
        // and pcPayNo reach every column, even on a short row.
        while (row.size() < PrepayColumnCount)
            row << QString();
    }
    const Params base{{QStringLiteral("ASALE_DATE"), SaleDate},
                      {QStringLiteral("AEDITSTATUS"), QStringLiteral("1")}};
    // Every row gets its PR_HAI020_01 call with the three ticked kinds before any row gets
    // PR_HAI020_02.
    for (const QStringList &row : rows) {
        Params p = base;
        p.insert(QStringLiteral("ALOCKER_NO"), cell(row, pcLockerNo));
        p.insert(QStringLiteral("ALOCKER_SEQ"), cell(row, pcLockerSeq));
        p.insert(QStringLiteral("APREPAY_ENTR_YN"), EntrYN);
        p.insert(QStringLiteral("APREPAY_CART_YN"), CartYN);
        p.insert(QStringLiteral("APREPAY_RENT_YN"), RentYN);
        callProc(QStringLiteral("PR_HAI020_01"), p);
    }

    // Only the current row is set to "Y"; in the second pass the other rows send whatever pcPayYN
    // they already hold.
    rows[current][pcPayYN] = QStringLiteral("Y");
    QString payNo = cell(rows[current], pcPayNo);
    // The current row's existing number is reused, so that all rows share it. A new one is drawn
    // for the sale date with suffix "P" only when that cell is empty.
    if (payNo.isEmpty())
        payNo = QString::number(server::nextBillNo(dbsDB(), SaleDate, QStringLiteral("P")));
    for (const QStringList &row : rows) {
        Params p = base;
        p.insert(QStringLiteral("ALOCKER_NO"), cell(row, pcLockerNo));
        p.insert(QStringLiteral("ALOCKER_SEQ"), cell(row, pcLockerSeq));
        p.insert(QStringLiteral("AMEMBER_NO"), cell(row, pcMemberNo));
        p.insert(QStringLiteral("ACOME_NAME"), cell(row, pcComeName));
        p.insert(QStringLiteral("APAY_UNIT"), PayUnit);
        p.insert(QStringLiteral("ASALE_TOT_AMT"), cell(row, pcSaleTot));
        p.insert(QStringLiteral("APREPAY_TOT_AMT"), cell(row, pcPrepayTot));
        p.insert(QStringLiteral("APREPAY_ENTR"), EntrYN);
        p.insert(QStringLiteral("APREPAY_ENTR_AMT"), cell(row, pcEntr));
        p.insert(QStringLiteral("APREPAY_CART"), CartYN);
        p.insert(QStringLiteral("APREPAY_CART_AMT"), cell(row, pcCart));
        p.insert(QStringLiteral("APREPAY_RENT"), RentYN);
        p.insert(QStringLiteral("APREPAY_RENT_AMT"), cell(row, pcRent));
        p.insert(QStringLiteral("APAY_YN"), cell(row, pcPayYN));
        p.insert(QStringLiteral("APAY_NO"), payNo);
        callProc(QStringLiteral("PR_HAI020_02"), p);
    }
    // The number goes into every row, not just the current one, so the host's write-back of
    // pcPayNo shows it on all of them.
    for (QStringList &row : rows)
        row[pcPayNo] = payNo;

    // The same procedure name serves cash and card posting. checkAllPosted runs after both and
    // before postEasyChecks.
    const QString proc = QStringLiteral("PR_HAI020_03");
    postCash(proc);
    postCardTenders(proc);
    checkAllPosted();
    postEasyChecks(true);
}
