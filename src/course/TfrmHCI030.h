#pragma once
// "골프기록 등록": the notable golf records of a day (HD020MS): hole-in-ones, eagles and the
// like, with the hole, time and distance, the weather, the player and his personal data, the
// caddies and companions, ball and club, what is commemorated and whether a certificate was
// issued. The list holds the records of the date searched ("기록일자"); the entry fields at
// the right edit the current one. A new record is numbered by the server (SEQ_NO per date).
// The identification number is listed in its masked display form; PR_HCI030_01 keeps the
// stored number when the masked form comes back unchanged.

#include "course/TRecordListScreen.h"

#include <QHash>

class QLabel;
class TMaskEdit;

class TfrmHCI030 : public TRecordListScreen
{
    Q_OBJECT
public:
    explicit TfrmHCI030(QWidget *parent = nullptr);

    QLabel *const lblWorkDate;
    TMaskEdit *const mdtWorkDate;
    QLabel *const wlbYoil;

    // The entry field of a column of HD020MS ("ID_NO" -> edtIdNo).
    QWidget *field(const QString &column) const { return m_fields.value(column); }

    static QString querySql();
    QString searchedDate() const { return m_date; }

    void bbtSearchClick() override;
    bool SaveChanges() override;
    void BeforeSaveRow(const TChangeEntry &entry) override;

private:
    void buildGrid();
    void buildBody();

    QHash<QString, QWidget *> m_fields;
    QString m_date;            // the date of the list shown
};
