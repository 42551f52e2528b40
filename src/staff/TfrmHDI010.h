#pragma once
// "캐디신상 등록": the caddy master HE010MS. The list at the left holds every caddy whose number
// contains the search text; the entry fields at the right, grouped as on the paper record,
// edit the current caddy. Personal data (identification number, account number, addresses,
// phones) is listed in its masked display form; PR_HDI010_01 keeps the stored value when the
// masked form comes back unchanged. A new caddy gets its number from the server.

#include "staff/CaddyInputScreen.h"

#include <QHash>

class QLabel;
class QLineEdit;
class QToolButton;
class QPushButton;

class TfrmHDI010 : public TCaddyInputScreen
{
    Q_OBJECT
public:
    explicit TfrmHDI010(QWidget *parent = nullptr);

    QLineEdit *const edtCadyNo;        // search: part of the caddy number
    QToolButton *const bbtCadyNo;      // no action
    QLabel *const wlbCadyNo;
    QPushButton *const bbtPhoto;       // "사진등록", no action

    // The entry field of a column of HE010MS ("ID_NO" -> its edit).
    QWidget *field(const QString &column) const { return m_fields.value(column); }

    static QString querySql();
    void bbtSearchClick() override;

private:
    void buildGrid();
    void buildBody();
    QHash<QString, QWidget *> m_fields;
};
