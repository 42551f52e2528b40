#pragma once
// Golf inquiry screens: a grid inquiry (TfrmZZS020) in the golf colours with footers,
// `bbtCancel` "취소(F8)" (F8), `qryFooter`, and the from- and to-dates of the masked edits
// `mdtWorkDate` / `mdtWorkDateTo` (today at creation) with their weekday labels `wlbYoil` /
// `wlbYoilTo`.
//
// A screen sets qryQuery (and qryFooter) and calls the base Search first: it resets the
// footers, reopens the result and focuses the grid; the column chooser follows.

#include "framework/TfrmZZS020.h"

class TfrmHZS000 : public TfrmZZS020
{
    Q_OBJECT
public:
    explicit TfrmHZS000(const QString &name = QStringLiteral("frmHZS000"),
                        QWidget *parent = nullptr);

    QPushButton *const bbtCancel;
    db::Query qryFooter;

    QString fromDate() const { return m_fromDate; }
    QString toDate() const { return m_toDate; }

    void bbtSearchClick() override;
    virtual void bbtCancelClick();
    virtual void mdtWorkDateChange();
    virtual void mdtWorkDateToChange();
    // Every footer cell but the first column's shows "0".
    void resetFooters();

    bool edtKeyDown(QWidget *field, QKeyEvent *event) override;

protected:
    void showEvent(QShowEvent *event) override;
    // Sets the date fields to today and wires their change handlers (once).
    void prepareDates();

private:
    QString m_fromDate;
    QString m_toDate;
    bool m_prepared = false;
};
