#pragma once
// "일일영업 마감작업": closes one business day of the golf front. The search shows the day's
// players and teams (settled, unsettled), its sales by item (front sales and the business
// places' post-paid sales) and its payments by kind; the day's payment-code update
// (PR_HBI010_03) runs first, so that the payments are summed under their final codes.
//
// "마감" closes the day (PR_HBI010_01) unless it is already with the sales-accounting system or
// the last search counted unsettled teams. Unequal sales and payment totals, and the findings of
// the day's consistency check (server/DayCheck.h), are shown as warnings before it: the closing
// goes on, and the server still refuses what is open. "마감취소" re-opens a closed day on a
// manager's confirmation (TfrmHZH150, PR_HBI010_02). Each procedure runs in a transaction of
// the screen's connection; a refusal (AERR_MSG) is shown as it comes and rolled back.

#include "framework/TfrmZZI010.h"

class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;
class TMaskEdit;
class TNumLabel;
class TRealGrid;

class TfrmHBI010 : public TfrmZZI010
{
    Q_OBJECT
public:
    explicit TfrmHBI010(QWidget *parent = nullptr);

    // Search panel.
    QLabel *const lblWorkDate;
    TMaskEdit *const mdtWorkDate;
    QLabel *const wlbYoil;

    // Counters, lists, the gauge and the buttons.
    TNumLabel *const wneComeCount;
    TNumLabel *const wneComeTeamCount;
    TNumLabel *const wnePayTeamCount;
    TNumLabel *const wneNoPayTeamCount;
    TRealGrid *const rgrSale;
    TRealGrid *const rgrIpgum;
    QProgressBar *const gagPrcGauge;
    QPushButton *const bbtSaleClose;
    QPushButton *const bbtSaleCloseCancel;

    // The business date yyyymmdd: the date field's digits.
    QString workDate() const { return m_workDate; }

    void bbtSearchClick() override;
    void bbtCancelClick() override;
    void bbtSaleCloseClick();
    void bbtSaleCloseCancelClick();
    void mdtWorkDateChange();
    bool edtKeyDown(QWidget *field, QKeyEvent *event) override;

    // The texts of the operator's messages.
    static const QString kAlreadyClosed;
    static const QString kUnsettledTeams;
    static const QString kTotalsDiffer;
    static const QString kClosed;
    static const QString kReopened;
    static const QString kListsFailed;
    static const QString kCheckFindings;

protected:
    void afterSearchClick() override;
    // Runs the manager's confirmation modally; true when it closed with OK. Tests answer it here.
    virtual bool execDialog(QDialog &dialog);

private:
    void build();
    void fillCounters();
    bool fillLists();
    void clearAll();
    // One procedure in a transaction of the screen's connection: committed when it went
    // through, else rolled back; its refusal ("" when none). A database error rolls back, shows
    // the save error box and ends the handler.
    QString runProc(const QString &name, const QHash<QString, QString> &params);
    void stepGauge(int from, int to);

    QString m_workDate;
};
