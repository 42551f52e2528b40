#pragma once
// The look-up and view dialogs of the check-in screen: their openers, the behaviour the five
// look-up dialogs share, and the member photo pictures.
//
// Openers (each creates its dialog, shows it modally, reads it and frees it; true when the
// dialog closed with OK):
//   SearchMember         member search TfrmHZH010 seeded with the name
//   SearchVisitorMember  visitor-member search TfrmHZH011 seeded with date and name
//   ShowMemberPhotos     photo view TfrmHZH020 of a member's family
//   ShowReservationCheck reservation check TfrmHZH040
//   SearchLockerVisit    locker-visit search TfrmHZH060 seeded with date and locker number
//   SearchTournament     tournament search TfrmHZH170 seeded with the name

#include "common/LockerServices.h"
#include "framework/TfrmHZH000.h"

#include <QByteArray>
#include <QPixmap>
#include <QString>

#include <functional>

class QDialog;
class QLineEdit;

bool SearchMember(QString &memberNo, QString &memberName, QString &personalName);
bool SearchVisitorMember(const QString &saleDate, QString &memberNo, QString &memberName);
bool ShowMemberPhotos(const QString &memberNo);
bool ShowReservationCheck();
bool SearchLockerVisit(const QString &saleDate, const QString &lockerNo, TLockerInfo &visit);
bool SearchTournament(QString &gameName, QString &gameDate);
// Shows another dialog of the check-in screen (fee change, rentals) the same way, test seam
// included; true when it closed with OK.
bool RunCheckinDialog(TfrmZZH000 &dialog);

namespace CheckinDialogs {

// Test seam: while set, an opener calls the hook with its dialog once the dialog runs modally
// and (for a look-up dialog) has done its opening search. The hook drives the dialog; a dialog
// the hook leaves open is then closed with Cancel, so that a test never waits on it.
using ShownHook = std::function<void(QDialog *dialog)>;
void setShownHook(ShownHook hook);

} // namespace CheckinDialogs

// "%" + text + "%".
QString ContainsPattern(const QString &text);

// --- Member photos (BX010MS.MEMBER_PHOTO)

// True when bytes 6 to 9 of the stored value read "JFIF".
bool IsJfifPhoto(const QByteArray &bytes);
// The picture of a stored photo: the decoded JFIF image, or the no-photo picture when the
// value is missing, not JFIF or does not decode.
QPixmap MemberPhotoPixmap(const QByteArray &bytes);
// The built-in no-photo picture: a grey silhouette with "사진 없음".
QPixmap NoPhotoPixmap();
// The stored photo of a member; empty when there is none.
QByteArray LoadMemberPhoto(db::Database &db, const QString &memberNo);

// The look-up dialogs of the check-in screen. Search fields are entered in order, Enter moving
// from one to the next and from the last to `bbtSearch`. A dialog whose seed fields arrive
// filled searches once when it is first activated. A search that finds nothing says
// "조회할 내용이 없습니다." and puts the focus back on the first search field; a search with
// results puts it on the list, on the first row.
class TCheckinLookup : public TfrmHZH000
{
    Q_OBJECT
public:
    explicit TCheckinLookup(const QString &name, QWidget *parent = nullptr);

    // The opening search: runs once, when a seed field holds text.
    void FormActivate();
    bool activated() const { return m_activated; }

    // True when the list holds rows.
    bool hasRows() const;
    // A field of the list's current row ("" when there is none).
    QString currentValue(const QString &field) const;

protected:
    // A caption and its field in the search panel.
    void addCaptionedField(const QString &caption, const QString &labelName, QWidget *field);
    // The search fields in the order Enter walks them; `seeds` are those whose text starts the
    // opening search.
    void setSearchFields(const QList<QWidget *> &fields, const QList<QLineEdit *> &seeds);
    QWidget *firstSearchField() const;
    // Opens qryQuery into the list, then focuses the list or says nothing was found.
    void openLookup();
    // After each search (rows or none); nothing here.
    virtual void afterLookup() {}

    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QList<QWidget *> m_fields;
    QList<QLineEdit *> m_seeds;
    bool m_activated = false;
    bool m_activationQueued = false;
};
