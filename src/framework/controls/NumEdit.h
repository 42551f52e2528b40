#pragma once
// Numeric edit (wne...) and numeric label (wlb... for amounts). Both hold a whole number,
// show it in their display format (default "0,": thousands separators) right-aligned, and
// emit valueChanged() when the value changes.

#include <QLabel>
#include <QLineEdit>

#include <limits>

class TNumEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(qint64 value READ value WRITE setValue NOTIFY valueChanged USER true)
public:
    explicit TNumEdit(QWidget *parent = nullptr);

    qint64 value() const { return m_value; }
    void setValue(qint64 value);
    QString valueText() const;                  // "1234" (no separators)
    void setValueText(const QString &text);     // "1,234" or "1234"; other text reads 0

    void setDisplayFormat(const QString &format);
    QString displayFormat() const { return m_format; }
    void setRange(qint64 minimum, qint64 maximum);
    qint64 minimum() const { return m_min; }
    qint64 maximum() const { return m_max; }
    void setAllowNegative(bool allow) { m_allowNegative = allow; }

signals:
    void valueChanged(qint64 value);

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void onTextEdited(const QString &text);
    void showValue();

    qint64 m_value = 0;
    qint64 m_min = std::numeric_limits<qint64>::min();
    qint64 m_max = std::numeric_limits<qint64>::max();
    QString m_format = QStringLiteral("0,");
    bool m_allowNegative = true;
};

class TNumLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(qint64 value READ value WRITE setValue NOTIFY valueChanged)
public:
    explicit TNumLabel(QWidget *parent = nullptr);

    qint64 value() const { return m_value; }
    void setValue(qint64 value);
    QString valueText() const;
    void setValueText(const QString &text);
    void setDisplayFormat(const QString &format);
    QString displayFormat() const { return m_format; }

signals:
    void valueChanged(qint64 value);

private:
    void showValue();

    qint64 m_value = 0;
    QString m_format = QStringLiteral("0,");
};
