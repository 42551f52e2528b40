/*
 * Puts up the application's four message boxes through one QMessageBox helper, or, once
 * MessageSeam::script has been called, records each call instead. The module-level scripted flag,
 * answer queue and shown list are shared by the box functions and the MessageSeam functions.
 * Questions asked while scripted take answers from the queue in order.
 */
#include "shell/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QQueue>

namespace {
bool g_scripted = false;
QQueue<bool> g_answers;
QList<MessageSeam::Shown> g_shown;

const QString kTitle = QStringLiteral("골프 관리");

QString lines(const QString &message)
{
    QString text = message;
    // "\r\n" is replaced first so a Windows line end becomes one newline, not two; "a\r\nb\rc"
    // becomes "a\nb\nc".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

void record(const QString &kind, const QString &message)
{
    g_shown.append({kind, message});
}

bool answer(const QString &kind, const QString &message)
{
    // The question is recorded even when the queue is empty and the answer falls back to No.
    record(kind, message);
    return g_answers.isEmpty() ? false : g_answers.dequeue();
}

QString title()
{
    // A display name set on the application takes precedence over kTitle.
    const QString app = QApplication::applicationDisplayName();
    return app.isEmpty() ? kTitle : app;
}

int box(QMessageBox::Icon icon, const QString &caption, const QString &message,
        QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
{
    // The box is modal over the active window, or unparented when there is none.
    QMessageBox mb(icon, caption, lines(message), buttons, QApplication::activeWindow());
    if (defaultButton != QMessageBox::NoButton)
        mb.setDefaultButton(defaultButton);
    return mb.exec();
}
} // namespace

void ShowInfo(const QString &message)
{
    if (g_scripted) {
        record(QStringLiteral("info"), message);
        return;
    }
    box(QMessageBox::Information, title(), message, QMessageBox::Ok);
}

void ShowError(const QString &message)
{
    if (g_scripted) {
        record(QStringLiteral("error"), message);
        return;
    }
    box(QMessageBox::Critical, title(), message, QMessageBox::Ok);
}

bool AskYesNo(const QString &message)
{
    if (g_scripted)
        return answer(QStringLiteral("question"), message);
    return box(QMessageBox::Question, title(), message, QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

bool ConfirmYesNo(const QString &message)
{
    if (g_scripted)
        return answer(QStringLiteral("confirm"), message);
    // The platform's standard confirmation carries its own caption.
    return box(QMessageBox::Question, QStringLiteral("확인"), message,
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

namespace MessageSeam {
void script()
{
    g_scripted = true;
}
void queueAnswer(bool yes)
{
    g_answers.enqueue(yes);
}
QList<Shown> shown()
{
    return g_shown;
}
QString lastMessage()
{
    return g_shown.isEmpty() ? QString() : g_shown.last().message;
}
void clear()
{
    g_shown.clear();
    g_answers.clear();
}
void stop()
{
    g_scripted = false;
    // Stopping also drops anything recorded or queued, so a later script starts empty.
    clear();
}
bool isScripted()
{
    return g_scripted;
}
} // namespace MessageSeam
