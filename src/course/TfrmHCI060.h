#pragma once
// "골프사고기록 등록": the accidents of one day (HD050MS). The list at the left holds the day's
// accidents by number; the entry fields at the right edit the current one: what happened, when
// and where, the caddy, the victim and the offender (name, job, telephone, registration number,
// address), summary, injury, measures and companions. The registration numbers are listed in
// their masked form (FN_ZA010MS_04); PR_HCI060_01 keeps the stored number when the masked one
// comes back. A new accident gets its number from the server. The post-code buttons have no
// search behind them, so address line 1 is shown but not typed.

#include "course/TRecordListScreen.h"

#include <QHash>

class QLabel;
class TMaskEdit;

class TfrmHCI060 : public TRecordListScreen
{
    Q_OBJECT
public:
    explicit TfrmHCI060(QWidget *parent = nullptr);

    TMaskEdit *const mdtWorkDate;
    QLabel *const wlbYoil;

    // The entry field of a column of HD050MS ("LOSS_ID_NO" -> mdtLossIdNo).
    QWidget *field(const QString &column) const { return m_fields.value(column); }
    static QString querySql();
    QString searchedDate() const { return m_searchedDate; }

    void bbtSearchClick() override;
    bool SaveChanges() override;
    void BeforeSaveRow(const TChangeEntry &entry) override;
    void ShowCurrentRow() override;

private:
    void buildGrid();
    void buildBody();

    QHash<QString, QWidget *> m_fields;
    QString m_searchedDate;    // the day of the list shown
};
