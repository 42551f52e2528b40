#pragma once
// The common part of the two payment dialogs (TfrmHZH120 settlement, TfrmHZH090 prepaid), both
// "입금처리": the payment frame `famIpgum`, the visit the payment is for, Close refused while the
// frame holds approved cards, OK only when the tenders balance, and the one-transaction save
// with the posting of the tenders.
//
// Host API (the calling screen):
//   1. create the dialog and set the inputs below (business date, locker, sequence, member,
//      player name, pay unit) and the frame totals (famIpgum->setPayTotAmt / setRsvAmt);
//   2. exec(); nothing is written by the dialog itself;
//   3. after Accepted call Save(rows, current) with the rows of its own list (see the dialog's
//      header for the columns), `current` being the settlement paid. Save returns true once
//      committed and then has set the paid flag of the current row and the settlement number of
//      every row in `rows`, for the host to copy back into its list. On failure everything is
//      rolled back, the save error box has been shown, `rows` is unchanged and Save returns
//      false: the host does not refresh as after a success;
//   4. free the dialog.
// Cards approved in the frame were written when approved (PR_HZI010_03) and stay whatever
// becomes of the save.

#include "framework/TfrmZZH000.h"
#include "payments/TfamHZF000.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class QLabel;
class TRealGrid;

class TPaymentDialog : public TfrmZZH000
{
    Q_OBJECT
public:
    using Params = QHash<QString, QString>;
    using Rows = QList<QStringList>;

    TPaymentDialog(const QString &name, const QString &billSuffix, QWidget *parent = nullptr);

    TfamHZF000 *const famIpgum;

    // Inputs, set before the dialog is shown.
    QString SaleDate;     // yyyymmdd
    QString LockerNo;
    QString LockerSeq;
    QString MemberNo;
    QString ComeName;
    QString PayUnit;

    // The rows of a host's list as the save reads them (every cell's text).
    static Rows RowsOfGrid(const TRealGrid *grid);
    // Copies what a save changed (the given columns) back into the host's list.
    static void WriteBack(TRealGrid *grid, const Rows &rows, const QList<int> &columns);

    void bbtOKClick() override;
    void bbtCloseClick() override;

protected:
    void showEvent(QShowEvent *event) override;

    // Runs `save` in one transaction of the shared connection under the hourglass; after the
    // commit `afterCommit`. A database error rolls back, shows the save error box and gives
    // false.
    bool runSave(const std::function<void()> &save, const std::function<void()> &afterCommit);
    // One procedure call with the caller's employee and workstation; an error output becomes a
    // db::DbError with its text. A procedure the server does not have refuses the save.
    virtual void callProc(const QString &name, Params params);
    // One tender line through `proc` (PR_HAI030_03 / PR_HAI020_03).
    void postTender(const QString &proc, const QString &payCode, qint64 amount,
                    const QString &remarks = {}, const Params &extra = {});
    // The cash tender lines (110): with a prepaid-card amount, that amount under the card's
    // number, then the cash part; otherwise the whole cash.
    void postCash(const QString &proc);
    // The card tender lines (120): the approved cards, then those approved elsewhere.
    void postCardTenders(const QString &proc);
    // Every tender the frame holds has been posted: the lines posted by this save, less
    // `besidesTenders` (the deposit), add up to the frame's total; a db::DbError otherwise.
    void checkAllPosted(qint64 besidesTenders = 0) const;
    // The rows of the cards approved elsewhere (PR_HZI010_04); `withTrack`: valid-thru and
    // track two are sent.
    void postEasyChecks(bool withTrack);
    // The OK checks shared by both: a ticked prepaid card has its sixteen-digit number; the
    // tenders add up exactly; no amount stands on a tender the dialog does not post.
    void checkSunbulCard();
    void checkBalanced();
    void checkOffered();

    static QString cell(const QStringList &row, int col) { return row.value(col).trimmed(); }

private:
    QString m_billSuffix;
    qint64 m_posted = 0;   // tender lines posted by the running save
};
