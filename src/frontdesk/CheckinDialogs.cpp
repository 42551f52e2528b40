/*
 * Opens the check-in screen's look-up and view dialogs modally, reads their results back into the
 * caller's variables and supplies the member photo helpers. Each opener builds its dialog on the
 * stack over the active window, seeds its fields and runs it through RunCheckinDialog. When a test
 * hook is set, RunCheckinDialog queues a call that runs the opening search, hands the dialog to
 * the hook and cancels the dialog if it is still visible. TCheckinLookup runs FormActivate once
 * after the dialog appears, from activation or from a call queued after the first show. openLookup
 * fills the grid, then moves the focus according to whether rows came back.
 */
#include "frontdesk/CheckinDialogs.h"

#include "framework/controls/MaskEdit.h"
#include "framework/grid/RealGrid.h"
#include "frontdesk/TfrmHZH010.h"
#include "frontdesk/TfrmHZH011.h"
#include "frontdesk/TfrmHZH020.h"
#include "frontdesk/TfrmHZH040.h"
#include "frontdesk/TfrmHZH060.h"
#include "frontdesk/TfrmHZH170.h"
#include "shell/MessageBoxes.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

CheckinDialogs::ShownHook &shownHook()
{
    // One static std::function for every opener; an empty function means no hook.
    static CheckinDialogs::ShownHook hook;
    return hook;
}

QWidget *owner()
{
    // This can be null when no window is active, and the dialog then has no parent.
    return QApplication::activeWindow();
}

} // namespace

// Shows the dialog modally over the active window; true when it closed with OK.
bool RunCheckinDialog(TfrmZZH000 &dialog)
{
    if (shownHook()) {
        // Copied, so a hook cleared while the dialog runs still reaches this dialog.
        const CheckinDialogs::ShownHook hook = shownHook();
        // The guard turns null if the dialog is destroyed before the queued call runs.
        QPointer<TfrmZZH000> guard(&dialog);
        // A zero-delay call fires from inside exec's event loop, after the dialog is shown; with
        // the dialog as context, the call is dropped if the dialog goes first.
        QTimer::singleShot(0, &dialog, [guard, hook] {
            // FormActivate returns at once when already activated, so calling it here and from the
            // show or activation path still searches only once.
            if (auto lookup = qobject_cast<TCheckinLookup *>(guard.data()))
                RunHandler([lookup] { lookup->FormActivate(); });
            if (guard)
                hook(guard.data());
            // Rejected ends exec, so the opener returns false and a test does not block.
            if (guard && guard->isVisible())
                guard->done(QDialog::Rejected);
        });
    }
    return dialog.exec() == QDialog::Accepted;
}

// --- Openers

bool SearchMember(QString &memberNo, QString &memberName, QString &personalName)
{
    TfrmHZH010 dialog(owner());
    dialog.edtMemberName->setText(memberName);
    // On Cancel the caller's variables keep their values.
    if (!RunCheckinDialog(dialog))
        return false;
    memberNo = dialog.MemberNo;
    memberName = dialog.MemberName;
    personalName = dialog.PersonalName;
    return true;
}

bool SearchVisitorMember(const QString &saleDate, QString &memberNo, QString &memberName)
{
    TfrmHZH011 dialog(owner());
    dialog.mdtWorkDate->setText(saleDate);
    dialog.edtMemberName->setText(memberName);
    if (!RunCheckinDialog(dialog))
        return false;
    memberNo = dialog.MemberNo;
    memberName = dialog.MemberName;
    return true;
}

bool ShowMemberPhotos(const QString &memberNo)
{
    TfrmHZH020 dialog(owner());
    dialog.MemberNo = memberNo;
    return RunCheckinDialog(dialog);
}

bool ShowReservationCheck()
{
    TfrmHZH040 dialog(owner());
    return RunCheckinDialog(dialog);
}

bool SearchLockerVisit(const QString &saleDate, const QString &lockerNo, TLockerInfo &visit)
{
    TfrmHZH060 dialog(owner());
    dialog.SaleDate = saleDate;
    dialog.edtComeName->clear();
    // The name is cleared so that only the locker number seeds the opening search.
    dialog.edtLockerNo->setText(lockerNo);
    if (!RunCheckinDialog(dialog))
        return false;
    visit = dialog.LockerInfo;
    return true;
}

bool SearchTournament(QString &gameName, QString &gameDate)
{
    TfrmHZH170 dialog(owner());
    dialog.edtGameName->setText(gameName);
    if (!RunCheckinDialog(dialog))
        return false;
    gameName = dialog.GameName;
    gameDate = dialog.GameDate;
    return true;
}

void CheckinDialogs::setShownHook(ShownHook hook)
{
    shownHook() = std::move(hook);
}

QString ContainsPattern(const QString &text)
{
    return QLatin1Char('%') + text + QLatin1Char('%');
}

// --- Member photos

bool IsJfifPhoto(const QByteArray &bytes)
{
    // Needs at least 10 bytes so that bytes 6 to 9 exist.
    return bytes.size() >= 10 && bytes.mid(6, 4) == QByteArrayLiteral("JFIF");
}

QPixmap MemberPhotoPixmap(const QByteArray &bytes)
{
    if (!IsJfifPhoto(bytes))
        return NoPhotoPixmap();
    QImage image;
    // Both a failed load and a null image fall back to the no-photo picture.
    if (!image.loadFromData(bytes, "JPG") || image.isNull())
        return NoPhotoPixmap();
    return QPixmap::fromImage(image);
}

QPixmap NoPhotoPixmap()
{
    // A fixed 120 by 128 picture; the silhouette and the caption are placed in these pixel
    // coordinates.
    QImage image(120, 128, QImage::Format_RGB32);
    image.fill(QColor(236, 236, 236));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(170, 170, 170));
    // Head and shoulders.
    p.drawEllipse(QRectF(42, 16, 36, 40));
    QPainterPath body;
    body.moveTo(18, 104);
    body.cubicTo(18, 70, 40, 60, 60, 60);
    body.cubicTo(80, 60, 102, 70, 102, 104);
    body.closeSubpath();
    p.drawPath(body);
    p.setPen(QColor(90, 90, 90));
    QFont font = p.font();
    font.setPixelSize(12);
    p.setFont(font);
    p.drawText(QRect(0, 106, 120, 20), Qt::AlignCenter, QStringLiteral("사진 없음"));
    p.end();
    return QPixmap::fromImage(image);
}

QByteArray LoadMemberPhoto(db::Database &db, const QString &memberNo)
{
    // No query runs without a member number or an open database; the empty result becomes the
    // no-photo picture.
    if (memberNo.isEmpty() || !db.isOpen())
        return {};
    db::Query q(db);
    q.setSql(QStringLiteral("SELECT MEMBER_PHOTO FROM BX010MS WHERE MEMBER_NO = :MEMBER_NO"));
    q.bind(QStringLiteral("MEMBER_NO"), memberNo);
    q.open();
    QByteArray bytes;
    // Only the first matching row is read; no row leaves the array empty.
    if (q.next())
        bytes = q.bytes(QStringLiteral("MEMBER_PHOTO"));
    q.close();
    return bytes;
}

// --- TCheckinLookup

TCheckinLookup::TCheckinLookup(const QString &name, QWidget *parent)
    : TfrmHZH000(name, parent)
{
}

void TCheckinLookup::addCaptionedField(const QString &caption, const QString &labelName,
                                       QWidget *field)
{
    auto label = new QLabel(caption, panSearch);
    label->setObjectName(labelName);
    // The buddy lets the caption's shortcut move the focus to its field.
    label->setBuddy(field);
    // The label goes in before its field, so each caption sits in front of what it names.
    addSearchField(label);
    addSearchField(field);
}

void TCheckinLookup::setSearchFields(const QList<QWidget *> &fields,
                                     const QList<QLineEdit *> &seeds)
{
    m_fields = fields;
    m_seeds = seeds;
    QWidget *prev = nullptr;
    // Tab order follows the list, and the last field leads to the search button and then to the
    // grid.
    for (QWidget *w : fields) {
        if (prev)
            setTabOrder(prev, w);
        prev = w;
    }
    if (prev) {
        setTabOrder(prev, bbtSearch);
        setTabOrder(bbtSearch, rgrGrid);
    }
}

QWidget *TCheckinLookup::firstSearchField() const
{
    return m_fields.isEmpty() ? nullptr : m_fields.first();
}

bool TCheckinLookup::hasRows() const
{
    return isQueryActive() && rgrGrid->rowCount() > 0;
}

QString TCheckinLookup::currentValue(const QString &field) const
{
    const int row = rgrGrid->currentRow();
    if (!hasRows() || row < 0 || row >= rgrGrid->rowCount())
        return {};
    return rgrGrid->cell(row, field);
}

void TCheckinLookup::FormActivate()
{
    // However many paths call it (the hook, the show, each activation), the body runs once per
    // dialog.
    if (m_activated)
        return;
    m_activated = true;
    for (QLineEdit *seed : m_seeds) {
        // Any one filled seed starts the search, and the field focus is then left to openLookup.
        if (!seed->text().isEmpty()) {
            runSearch();
            return;
        }
    }
    // With no seed filled, the user starts at the first search field.
    if (QWidget *first = firstSearchField())
        first->setFocus();
}

void TCheckinLookup::openLookup()
{
    OpenQuery();
    if (rgrGrid->rowCount() == 0) {
        // afterLookup runs before the message, so subclasses update their state even when nothing
        // was found.
        afterLookup();
        ShowInfo(QStringLiteral("조회할 내용이 없습니다."));
        if (QWidget *first = firstSearchField())
            first->setFocus();
        return;
    }
    // The first row becomes current before afterLookup, so currentValue already reads from it.
    rgrGrid->setCurrentRow(0);
    rgrGrid->setFocus();
    afterLookup();
}

void TCheckinLookup::showEvent(QShowEvent *event)
{
    TfrmHZH000::showEvent(event);
    // Activation normally follows the first show; where the window system does not activate
    // the dialog, the opening search still runs once the show has been handled.
    if (!m_activationQueued) {
        // Only the first show queues the call; later hide and show cycles do not.
        m_activationQueued = true;
        QPointer<TCheckinLookup> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self && self->isVisible())
                RunHandler([&] { self->FormActivate(); });
        });
    }
}

void TCheckinLookup::changeEvent(QEvent *event)
{
    TfrmHZH000::changeEvent(event);
    // Each activation before the first search queues a call; once m_activated is set, the extra
    // calls do nothing.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_activated) {
        QPointer<TCheckinLookup> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self && self->isVisible())
                RunHandler([&] { self->FormActivate(); });
        });
    }
}
