#pragma once
// TMaskEdit (mdt...): an edit with an edit mask written the classic way, "mask;save;blank":
//   "9999-99-99;0; "  date,  "99:99;0; "  time,  "99-99;0; ",  "!9999-99;0;"
// Mask characters: 0 digit required, 9 digit optional, # digit or sign, L/l letter,
// A/a letter or digit, C/c any character, ! (leading) trims leading blanks, \ quotes the next,
// anything else is a literal. With save = 0 the text read back holds only the entered
// characters (no literals, no blanks): "2024-01-05" reads "20240105". setText() takes either
// form ("20240105" or "2024-01-05").

#include <QLineEdit>

class TMaskEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText USER true)
    Q_PROPERTY(QString editMask READ editMask WRITE setEditMask)
public:
    explicit TMaskEdit(QWidget *parent = nullptr);
    TMaskEdit(const QString &editMask, QWidget *parent = nullptr);

    void setEditMask(const QString &editMask);
    QString editMask() const { return m_editMask; }
    bool saveLiterals() const { return m_saveLiterals; }

    // The value: entered characters only (or with literals when the mask saves them).
    QString text() const;
    void setText(const QString &text);
    // What the field shows, literals included ("2024-01-05").
    QString editText() const { return QLineEdit::text(); }
    void clear();
    // The mask with the literals put in: "9999-99-99" + "20240105" -> "2024-01-05".
    static QString formatWithMask(const QString &editMask, const QString &value);

private:
    struct Slot
    {
        bool literal;
        QChar ch;       // the literal, or the mask character
    };
    static QList<Slot> parseMask(const QString &mask, bool *trimLeading);
    static QString toQtMask(const QString &editMask, bool *saveLiterals);

    QString m_editMask;
    QList<Slot> m_slots;
    bool m_saveLiterals = false;
    QChar m_blank = QLatin1Char(' ');
    bool m_trimLeading = false;
};
