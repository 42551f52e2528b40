/*
 * Combo box whose entries keep a value string in their item data. The constructor turns every
 * index change into valueChanged with the new value. The lookups walk the items one by one and
 * match the first entry with the value.
 */
#include "framework/controls/CodeCombo.h"

TCodeCombo::TCodeCombo(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(false);
    connect(this, &QComboBox::currentIndexChanged, this, [this] { emit valueChanged(value()); });
}

void TCodeCombo::addItem(const QString &display, const QString &value)
{
    QComboBox::addItem(display, QVariant(value));
}

void TCodeCombo::setItems(const QStringList &display, const QStringList &values)
{
    // Signals stay blocked while the list is rebuilt and deselected, so setItems emits no
    // valueChanged. A value missing from the values list reads as empty.
    const QSignalBlocker block(this);
    QComboBox::clear();
    for (int i = 0; i < display.size(); ++i)
        addItem(display.at(i), values.value(i));
    setCurrentIndex(-1);
}

void TCodeCombo::clearItems()
{
    // Signals are not blocked here: if an entry was chosen, clearing emits valueChanged with an
    // empty value.
    QComboBox::clear();
}

QString TCodeCombo::value() const
{
    return valueAt(currentIndex());
}

bool TCodeCombo::setValue(const QString &value)
{
    const int i = indexOfValue(value);
    setCurrentIndex(i);
    return i >= 0;
}

int TCodeCombo::indexOfValue(const QString &value) const
{
    for (int i = 0; i < count(); ++i) {
        if (itemData(i).toString() == value)
            return i;
    }
    return -1;
}

QString TCodeCombo::valueAt(int index) const
{
    if (index < 0 || index >= count())
        return {};
    return itemData(index).toString();
}

QStringList TCodeCombo::displayList() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out.append(itemText(i));
    return out;
}

QStringList TCodeCombo::valueList() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out.append(itemData(i).toString());
    return out;
}
