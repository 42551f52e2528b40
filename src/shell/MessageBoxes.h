#pragma once
#include <QString>
#include <QStringList>

// The four message boxes through which every screen talks to the user. Boxes carry the
// application title "골프 관리"; a carriage return starts a new line.
void ShowInfo(const QString &message);
void ShowError(const QString &message);
bool AskYesNo(const QString &message);
// The platform's confirmation titled "확인", answered No unless the user says Yes (No is its
// default button).
bool ConfirmYesNo(const QString &message);

// Test seam: when scripted, no box is shown; each call is recorded and questions take the
// queued answers in order (No when the queue is empty).
namespace MessageSeam {
struct Shown
{
    QString kind;    // "info", "error", "question", "confirm"
    QString message;
};
void script();                 // start recording instead of showing boxes
void queueAnswer(bool yes);
QList<Shown> shown();
QString lastMessage();
void clear();                  // forget what was shown and queued, keep scripting
void stop();                   // show real boxes again
bool isScripted();
} // namespace MessageSeam
