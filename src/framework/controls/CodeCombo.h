#pragma once
// TCodeCombo (cbo...): a drop-down list that shows display texts and keeps a value per entry
// (a code combo: display list plus value list). Not editable.

#include <QComboBox>

class TCodeCombo : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(QString value READ value WRITE setValue NOTIFY valueChanged USER true)
public:
    explicit TCodeCombo(QWidget *parent = nullptr);

    void addItem(const QString &display, const QString &value);
    void setItems(const QStringList &display, const QStringList &values);
    void clearItems();

    // The value of the chosen entry, "" when none is chosen.
    QString value() const;
    // Chooses the first entry with this value; none (index -1) when no entry has it.
    // Returns whether an entry was found.
    bool setValue(const QString &value);
    int indexOfValue(const QString &value) const;
    QString valueAt(int index) const;
    QString displayAt(int index) const { return itemText(index); }
    QStringList displayList() const;
    QStringList valueList() const;

signals:
    void valueChanged(const QString &value);
};
