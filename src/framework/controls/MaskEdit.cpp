/*
 * Line edit for classic "mask;save;blank" masks. setEditMask splits the mask, records one Slot per
 * shown character with parseMask, and turns it into a Qt input mask with toQtMask. text() reads
 * the shown text slot by slot; setText() rebuilds the whole shown string from either form. Slots
 * must line up one to one with the shown characters, which is why !, > and < get no slot.
 */
#include "framework/controls/MaskEdit.h"

namespace {

// Splits "mask;save;blank" at the unescaped semicolons.
QStringList splitFields(const QString &editMask)
{
    QStringList fields;
    QString current;
    for (int i = 0; i < editMask.size(); ++i) {
        const QChar c = editMask.at(i);
        // A backslash escapes only in the mask field; after the first semicolon it is plain text.
        // Only the first two semicolons split the string. Example: "99\;99;0; " gives "99\;99",
        // "0" and " ".
        if (c == QLatin1Char('\\') && i + 1 < editMask.size() && fields.isEmpty()) {
            current.append(c);
            current.append(editMask.at(++i));
            continue;
        }
        if (c == QLatin1Char(';') && fields.size() < 2) {
            fields.append(current);
            current.clear();
            continue;
        }
        current.append(c);
    }
    fields.append(current);
    return fields;
}

bool isInputChar(QChar c)
{
    return QStringLiteral("09#LlAaCc").contains(c);
}

QChar qtMaskChar(QChar c)
{
    // Maps classic codes to Qt input-mask codes; the two schemes swap the required and optional
    // meanings of 0 and 9.
    switch (c.unicode()) {
    case '0': return QLatin1Char('9');   // digit required
    case '9': return QLatin1Char('0');   // digit permitted
    case '#': return QLatin1Char('#');
    case 'L': return QLatin1Char('A');
    case 'l': return QLatin1Char('a');
    case 'A': return QLatin1Char('N');
    case 'a': return QLatin1Char('n');
    case 'C': return QLatin1Char('X');
    default: return QLatin1Char('x');
    }
}

} // namespace

TMaskEdit::TMaskEdit(QWidget *parent)
    : QLineEdit(parent)
{
}

TMaskEdit::TMaskEdit(const QString &editMask, QWidget *parent)
    : QLineEdit(parent)
{
    setEditMask(editMask);
}

QList<TMaskEdit::Slot> TMaskEdit::parseMask(const QString &mask, bool *trimLeading)
{
    QList<Slot> parts;
    bool trim = false;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (c == QLatin1Char('!')) {
            trim = true;
            continue;
        }
        // Case markers take no shown position, so they get no slot.
        if (c == QLatin1Char('>') || c == QLatin1Char('<'))
            continue;
        if (c == QLatin1Char('\\') && i + 1 < mask.size()) {
            parts.append({true, mask.at(++i)});
            continue;
        }
        if (c == QLatin1Char('_')) {
            parts.append({true, QLatin1Char(' ')});
            continue;
        }
        if (isInputChar(c))
            parts.append({false, c});
        else
            parts.append({true, c});
    }
    if (trimLeading)
        *trimLeading = trim;
    return parts;
}

QString TMaskEdit::toQtMask(const QString &editMask, bool *saveLiterals)
{
    const QStringList fields = splitFields(editMask);
    const QString mask = fields.value(0);
    // Literals are saved unless the save field is exactly 0 after trimming; a mask without that
    // field saves them.
    if (saveLiterals)
        *saveLiterals = fields.size() < 2 || fields.at(1).trimmed() != QLatin1String("0");
    QString blank = fields.value(2);
    const QChar blankChar = blank.isEmpty() ? QLatin1Char('_') : blank.at(0);
    static const QString special = QStringLiteral("AaNnXx90Dd#HhBb><!{}[]\\;");
    QString out;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (c == QLatin1Char('!'))
            continue;
        if (c == QLatin1Char('>') || c == QLatin1Char('<')) {
            out.append(c);
            continue;
        }
        QChar literal;
        if (c == QLatin1Char('\\') && i + 1 < mask.size())
            literal = mask.at(++i);
        else if (c == QLatin1Char('_'))
            literal = QLatin1Char(' ');
        else if (isInputChar(c)) {
            out.append(qtMaskChar(c));
            continue;
        } else
            literal = c;
        // Literals that Qt would read as mask codes are escaped, so a quoted A becomes \A.
        if (special.contains(literal))
            out.append(QLatin1Char('\\'));
        out.append(literal);
    }
    if (out.isEmpty())
        return {};
    // The blank character follows the last semicolon, where setEditMask reads it back. Example:
    // "9999-99-99;0; " gives "0000-00-00; ".
    return out + QLatin1Char(';') + blankChar;
}

void TMaskEdit::setEditMask(const QString &editMask)
{
    m_editMask = editMask;
    const QStringList fields = splitFields(editMask);
    m_slots = parseMask(fields.value(0), &m_trimLeading);
    const QString qtMask = toQtMask(editMask, &m_saveLiterals);
    m_blank = qtMask.isEmpty() ? QLatin1Char(' ') : qtMask.at(qtMask.size() - 1);
    setInputMask(qtMask);
}

QString TMaskEdit::text() const
{
    if (m_slots.isEmpty())
        return QLineEdit::text();
    const QString shown = QLineEdit::displayText();
    const QChar blank = m_blank;
    QString out;
    // Stops at the shorter of the slot list and the shown text. Example: with mask "9999-99-99;0;
    // " and shown text "2024-01-  ", the literals and the blanks drop out, leaving "202401".
    for (int i = 0; i < m_slots.size() && i < shown.size(); ++i) {
        const Slot &s = m_slots.at(i);
        const QChar c = shown.at(i);
        if (s.literal) {
            if (m_saveLiterals)
                out.append(c);
        } else if (c != blank) {
            out.append(c);
        }
    }
    // When literals are saved, returns empty only when both this result and the line edit's own
    // text are blank after trimming.
    if (m_saveLiterals)
        return out.trimmed().isEmpty() && QLineEdit::text().trimmed().isEmpty() ? QString() : out;
    return out;
}

void TMaskEdit::setText(const QString &text)
{
    if (m_slots.isEmpty()) {
        QLineEdit::setText(text);
        return;
    }
    // Either the shown form (literals in place) or the entered characters alone.
    bool shownForm = text.size() == m_slots.size();
    // Example: "2024-01-05" against "9999-99-99" has ten characters with '-' at both literal
    // slots, so it counts as the shown form. "20240105" has eight characters and fills the input
    // slots in order.
    for (int i = 0; shownForm && i < m_slots.size(); ++i) {
        if (m_slots.at(i).literal && text.at(i) != m_slots.at(i).ch)
            shownForm = false;
    }
    QString full;
    int next = 0;
    for (int i = 0; i < m_slots.size(); ++i) {
        const Slot &s = m_slots.at(i);
        if (s.literal) {
            full.append(s.ch);
            continue;
        }
        if (shownForm) {
            full.append(text.at(i));
        } else if (next < text.size()) {
            full.append(text.at(next++));
        } else {
            // Input slots left over after the entered characters are filled with spaces.
            full.append(QLatin1Char(' '));
        }
    }
    QLineEdit::setText(full);
}

void TMaskEdit::clear()
{
    QLineEdit::clear();
}

QString TMaskEdit::formatWithMask(const QString &editMask, const QString &value)
{
    const QList<Slot> parts = parseMask(splitFields(editMask).value(0), nullptr);
    // A value already as long as the slot list is taken as formatted and returned unchanged.
    if (parts.isEmpty() || value.size() >= parts.size())
        return value;
    QString out;
    int next = 0;
    for (const Slot &s : parts) {
        // Stops when the value runs out, so literals after the last entered character are left
        // off. Example: "202401" gives "2024-01".
        if (next >= value.size())
            break;
        if (s.literal)
            out.append(s.ch);
        else
            out.append(value.at(next++));
    }
    return out;
}
