/*
 * Whole-number edit and label built on the money helpers. The value is the state, and showValue
 * always rewrites the text from it in the display format. TNumEdit filters keys in keyPressEvent
 * and reformats on each edit in onTextEdited. It clamps to its range only in setValue, which
 * focusOutEvent calls. TNumLabel only stores and shows its value.
 */
#include "framework/controls/NumEdit.h"

#include "core/Money.h"

#include <QKeyEvent>

namespace {

// "1,234", "1234", " -1,234 "; a fraction is rounded half away from zero ("1234.5" -> 1235);
// any other text reads 0.
qint64 parseWhole(const QString &text)
{
    QString t = text;
    t.remove(QLatin1Char(','));
    return money::parseRounded(t).value_or(0);
}

} // namespace

// --- TNumEdit

TNumEdit::TNumEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::textEdited, this, &TNumEdit::onTextEdited);
    showValue();
}

void TNumEdit::setValue(qint64 value)
{
    // The text is rewritten even when the clamped value is unchanged; valueChanged fires only on a
    // change.
    const qint64 v = qBound(m_min, value, m_max);
    const bool changed = v != m_value;
    m_value = v;
    showValue();
    if (changed)
        emit valueChanged(m_value);
}

QString TNumEdit::valueText() const
{
    return money::plain(m_value);
}

void TNumEdit::setValueText(const QString &text)
{
    setValue(parseWhole(text));
}

void TNumEdit::setDisplayFormat(const QString &format)
{
    m_format = format;
    showValue();
}

void TNumEdit::setRange(qint64 minimum, qint64 maximum)
{
    m_min = minimum;
    // A maximum below the minimum is raised to the minimum. The current value is then clamped
    // again and may emit valueChanged.
    m_max = qMax(minimum, maximum);
    setValue(m_value);
}

void TNumEdit::showValue()
{
    QLineEdit::setText(money::format(m_value, m_format));
}

void TNumEdit::onTextEdited(const QString &text)
{
    // Keep digits (and a leading minus); show them formatted at once, the cursor staying
    // before the same digit counted from the right.
    const int cursor = cursorPosition();
    // Example with the default format: typing 9 between the 1 and the comma of "1,234" gives
    // "19,234" with the cursor at 2. Three digits lie to its right, so the cursor ends at 3, just
    // before the 2.
    int digitsRight = 0;
    for (int i = cursor; i < text.size(); ++i) {
        if (text.at(i).isDigit())
            ++digitsRight;
    }
    QString digits;
    bool negative = false;
    // A minus counts only before the first digit and only when negatives are allowed. Range limits
    // are not applied while typing.
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isDigit())
            digits.append(c);
        else if (c == QLatin1Char('-') && digits.isEmpty() && m_allowNegative)
            negative = true;
    }
    qint64 v = 0;
    if (!digits.isEmpty())
        v = money::parseDigits(digits.left(18)).value_or(0);   // 18 digits always fit
    if (negative)
        v = -v;
    const bool changed = v != m_value;
    m_value = v;
    QString shown = digits.isEmpty() ? QString() : money::format(v, m_format);
    // A lone minus stays on screen so a negative number can be typed digit by digit.
    if (negative && v == 0)
        shown = QStringLiteral("-");
    QLineEdit::setText(shown);
    int pos = int(shown.size());
    for (int seen = 0; pos > 0 && seen < digitsRight; --pos) {
        if (shown.at(pos - 1).isDigit())
            ++seen;
    }
    setCursorPosition(pos);
    if (changed)
        emit valueChanged(m_value);
}

void TNumEdit::keyPressEvent(QKeyEvent *event)
{
    const QString t = event->text();
    // Printable keys other than digits and an allowed minus are swallowed. Ctrl combinations and
    // non-printing keys such as Backspace pass on, and pasted text is filtered by onTextEdited.
    if (!t.isEmpty() && t.at(0).isPrint() && !(event->modifiers() & Qt::ControlModifier)) {
        const QChar c = t.at(0);
        if (!c.isDigit() && !(c == QLatin1Char('-') && m_allowNegative)) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TNumEdit::focusOutEvent(QFocusEvent *event)
{
    setValue(m_value);   // clamps to the range and shows the full format
    QLineEdit::focusOutEvent(event);
}

// --- TNumLabel

TNumLabel::TNumLabel(QWidget *parent)
    : QLabel(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    showValue();
}

void TNumLabel::setValue(qint64 value)
{
    const bool changed = value != m_value;
    m_value = value;
    showValue();
    if (changed)
        emit valueChanged(m_value);
}

QString TNumLabel::valueText() const
{
    return money::plain(m_value);
}

void TNumLabel::setValueText(const QString &text)
{
    setValue(parseWhole(text));
}

void TNumLabel::setDisplayFormat(const QString &format)
{
    m_format = format;
    showValue();
}

void TNumLabel::showValue()
{
    QLabel::setText(money::format(m_value, m_format));
}
