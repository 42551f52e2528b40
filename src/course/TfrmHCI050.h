#pragma once
// "회원특기사항 등록": one member's profile of habits and preferences (HD040MS): car, group,
// clubs, distances, ball, character, pace, how the member calls the caddy, the caddy care and
// language levels, and three memos. The member is chosen in the search panel by number (the
// member search dialog behind the button beside it); Search reads the profile and opens the
// fields for editing. Save and Delete share one handler: both run PR_HCI050_01 with every
// field, "1" to write the profile, "2" to delete it, without asking. The list of visit notes
// below is not bound to data (the inquiry of member notes shows them).

#include "core/Procedures.h"
#include "framework/TfrmZZI010.h"

#include <QHash>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class TCodeCombo;
class TNumEdit;
class TRealGrid;

class TfrmHCI050 : public TfrmZZI010
{
    Q_OBJECT
public:
    explicit TfrmHCI050(QWidget *parent = nullptr);

    QLineEdit *const edtMemberNo;
    QToolButton *const bbtMemberNo;
    QLabel *const wlbMemberName;
    QPushButton *const bbtDelete;
    TRealGrid *const rgrVisit;

    // The field of a profile column ("CAR_NO" -> edtCarNo).
    QWidget *field(const QString &column) const { return m_fields.value(column); }
    // The profile columns in the order of the table and of PR_HCI050_01.
    static QStringList profileColumns();
    static QString querySql();

    void bbtSearchClick() override;
    void bbtSaveClick() override;
    // Save and Delete: "1" writes the profile, "2" deletes it.
    void bbtSaveClick(QPushButton *sender);
    void bbtCancelClick() override;
    void bbtMemberNoClick();
    void edtExit(QWidget *field) override;

protected:
    void afterSearchClick() override;

private:
    void buildSearchPanel();
    void buildBody();
    void clearFields();
    QString fieldValue(const QString &column) const;
    void showValue(const QString &column, const QString &value);

    QHash<QString, QWidget *> m_fields;
    QString m_labelNo;   // the number whose name the label shows
    db::StoredProc prcSaveData;
};
