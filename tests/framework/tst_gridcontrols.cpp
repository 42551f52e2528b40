// The input controls: masked edits, numeric edits and labels, the code combo, number formats.

#include "framework/controls/CodeCombo.h"
#include "framework/controls/MaskEdit.h"
#include "framework/controls/NumEdit.h"
#include "framework/controls/NumberFormat.h"

#include <QSignalSpy>
#include <QtTest>

// Drives the input controls through QtTest data-driven slots: each *_data slot fills a table of
// rows, and its partner slot fetches one row per run and checks the control against it. Mask rows
// either type keys into a TMaskEdit or set its text, then compare the stored text with the
// displayed text. Number rows check FormatNumber, FormatNumberText and ParseNumberText against
// each other. TNumEdit, TNumLabel and TCodeCombo are checked for value, shown text, clamping and
// valueChanged emissions, counted with QSignalSpy. Tests that type show and focus the widget first
// so the key clicks reach it.
class TestGridControls : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void maskTyped_data();
    void maskTyped();
    void maskSetText_data();
    void maskSetText();
    void formatWithMask_data();
    void formatWithMask();
    void numberFormat_data();
    void numberFormat();
    void numEditTyping_data();
    void numEditTyping();
    void numEditValue();
    void numLabel();
    void codeCombo();
};

void TestGridControls::maskTyped_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    // The mask's second field decides what text() stores: 0 keeps only the entered characters, so
    // this date stores 20240105 while editText() shows 2024-01-05.
    QTest::newRow("date") << "9999-99-99;0; " << "20240105" << "20240105" << "2024-01-05";
    // Non-digits typed into a 9 position are dropped, so the letters leave the same result as the
    // clean input.
    QTest::newRow("date, letters refused") << "9999-99-99;0; " << "2024ab0105" << "20240105"
                                           << "2024-01-05";
    // A partly filled mask shows literals up to the last filled position and drops the unfilled
    // ones, so 202401 shows as 2024-01-.
    QTest::newRow("date, part") << "9999-99-99;0; " << "202401" << "202401" << "2024-01-";
    QTest::newRow("time") << "99:99;0; " << "0930" << "0930" << "09:30";
    QTest::newRow("month-day") << "99-99;0; " << "1231" << "1231" << "12-31";
    QTest::newRow("year-month") << "!9999-99;0;" << "202412" << "202412" << "2024-12";
    QTest::newRow("nothing typed") << "9999-99-99;0; " << "" << "" << "--";
    // With 1 in the second field the literals are stored too, so text() equals the shown 09:30.
    QTest::newRow("literals kept") << "99:99;1; " << "0930" << "09:30" << "09:30";
}

void TestGridControls::maskTyped()
{
    QFETCH(QString, mask);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    TMaskEdit edit(mask);
    edit.show();
    edit.setFocus();
    // Typing starts at the first position so keys fill the mask from the left.
    edit.home(false);
    QTest::keyClicks(&edit, typed);
    QCOMPARE(edit.text(), text);
    QCOMPARE(edit.editText(), shown);
    QCOMPARE(edit.property("text").toString(), text);
}

void TestGridControls::maskSetText_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("entered characters") << "9999-99-99;0; " << "20240105" << "20240105"
                                        << "2024-01-05";
    // setText accepts either the bare characters or the already shown form, and both store
    // 20240105.
    QTest::newRow("shown form") << "9999-99-99;0; " << "2024-01-05" << "20240105"
                                << "2024-01-05";
    QTest::newRow("time") << "99:99;0; " << "1405" << "1405" << "14:05";
    QTest::newRow("empty") << "99:99;0; " << "" << "" << ":";
}

void TestGridControls::maskSetText()
{
    QFETCH(QString, mask);
    QFETCH(QString, in);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    TMaskEdit edit(mask);
    edit.setText(in);
    QCOMPARE(edit.text(), text);
    QCOMPARE(edit.editText(), shown);
    // Through the generic property, as the bases bind fields.
    TMaskEdit other(mask);
    other.setProperty("text", in);
    QCOMPARE(other.text(), text);
}

void TestGridControls::formatWithMask_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("tee time") << "99:99;0; " << "0730" << "07:30";
    QTest::newRow("date") << "9999-99-99;0; " << "20241231" << "2024-12-31";
    QTest::newRow("already formatted") << "99:99;0; " << "07:30" << "07:30";
    // A value shorter than the mask's character count comes back as it was rather than padded, as
    // does one already holding the literals.
    QTest::newRow("short") << "99:99;0; " << "07" << "07";
    QTest::newRow("empty") << "99:99;0; " << "" << "";
}

void TestGridControls::formatWithMask()
{
    QFETCH(QString, mask);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    QCOMPARE(TMaskEdit::formatWithMask(mask, value), shown);
}

void TestGridControls::numberFormat_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    QTest::newRow("thousands") << 1234567.0 << "#,##0" << "1,234,567";
    // A bare 0 followed by a comma groups thousands the same way as #,##0.
    QTest::newRow("0,") << 1234567.0 << "0," << "1,234,567";
    QTest::newRow("small") << 999.0 << "#,##0" << "999";
    QTest::newRow("negative") << -1234.0 << "#,##0" << "-1,234";
    // Halves round away from zero, so 2.5 gives 3; a negative value that rounds to zero prints as
    // 0 with no sign.
    QTest::newRow("rounded half away") << 2.5 << "#,##0" << "3";
    QTest::newRow("negative rounds to zero") << -0.4 << "#,##0" << "0";
    QTest::newRow("decimals") << 1234.5 << "#,##0.00" << "1,234.50";
    QTest::newRow("plain") << 1234.0 << "0" << "1234";
}

void TestGridControls::numberFormat()
{
    QFETCH(double, value);
    QFETCH(QString, format);
    QFETCH(QString, text);
    QCOMPARE(FormatNumber(value, format), text);
    // The same through number text, and back.
    QCOMPARE(FormatNumberText(QString::number(value, 'f', 2), format), text);
    bool ok = false;
    ParseNumberText(text, &ok);
    QVERIFY(ok);
    // Text that isn't a number is passed through unchanged.
    QCOMPARE(FormatNumberText("abc", format), QStringLiteral("abc"));
}

void TestGridControls::numEditTyping_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("thousands") << "1234567" << qint64(1234567) << "1,234,567";
    QTest::newRow("letters refused") << "12a3b" << qint64(123) << "123";
    QTest::newRow("negative") << "-5000" << qint64(-5000) << "-5,000";
    // A minus is accepted only as the first character, so the one inside 50-0 is dropped, leaving
    // 500.
    QTest::newRow("minus only inside is refused") << "50-0" << qint64(500) << "500";
}

void TestGridControls::numEditTyping()
{
    QFETCH(QString, typed);
    QFETCH(qint64, value);
    QFETCH(QString, shown);
    TNumEdit edit;
    edit.show();
    edit.setFocus();
    // Selecting everything first makes the typed keys replace whatever the edit starts with.
    edit.selectAll();
    QSignalSpy changed(&edit, &TNumEdit::valueChanged);
    QTest::keyClicks(&edit, typed);
    QCOMPARE(edit.value(), value);
    QCOMPARE(edit.displayText(), shown);
    // valueText() is the plain number without grouping, e.g. -5000 for a display of -5,000.
    QCOMPARE(edit.valueText(), QString::number(value));
    // Each accepted key may emit, so only the last emission's argument is compared with the final
    // value.
    QVERIFY(changed.count() >= 1);
    QCOMPARE(changed.last().first().toLongLong(), value);
}

void TestGridControls::numEditValue()
{
    TNumEdit edit;
    QSignalSpy changed(&edit, &TNumEdit::valueChanged);
    // Grouped text is parsed, and the display is regrouped from the value.
    edit.setValueText("1,234");
    QCOMPARE(edit.value(), qint64(1234));
    QCOMPARE(edit.text(), QStringLiteral("1,234"));
    QCOMPARE(changed.count(), 1);
    edit.setValue(1234);
    QCOMPARE(changed.count(), 1);   // no change, no signal
    // Unparseable text resets the value to 0 and the display to "0".
    edit.setValueText("abc");
    QCOMPARE(edit.value(), qint64(0));
    QCOMPARE(edit.text(), QStringLiteral("0"));
    // Setting a range clamps the current value into it, here 0 up to 10; later values are clamped
    // too, so 1000 becomes 360.
    edit.setRange(10, 360);
    QCOMPARE(edit.value(), qint64(10));
    edit.setValue(1000);
    QCOMPARE(edit.value(), qint64(360));
    QCOMPARE(edit.property("value").toLongLong(), qint64(360));
}

void TestGridControls::numLabel()
{
    TNumLabel label;
    QCOMPARE(label.text(), QStringLiteral("0"));
    QSignalSpy changed(&label, &TNumLabel::valueChanged);
    label.setValue(35000);
    QCOMPARE(label.text(), QStringLiteral("35,000"));
    label.setValueText("-1,200");
    QCOMPARE(label.value(), qint64(-1200));
    QCOMPARE(label.valueText(), QStringLiteral("-1200"));
    // One emission each for setValue and setValueText, since both change the value.
    QCOMPARE(changed.count(), 2);
    QVERIFY(label.alignment() & Qt::AlignRight);
}

void TestGridControls::codeCombo()
{
    TCodeCombo combo;
    combo.addItem("남", "M");
    combo.addItem("여", "F");
    combo.addItem("기타", "");
    QCOMPARE(combo.displayList(), (QStringList{"남", "여", "기타"}));
    QCOMPARE(combo.valueList(), (QStringList{"M", "F", ""}));
    // The first added item becomes current, so value() is its code.
    QCOMPARE(combo.value(), QStringLiteral("M"));
    QSignalSpy changed(&combo, &TCodeCombo::valueChanged);
    QVERIFY(combo.setValue("F"));
    QCOMPARE(combo.currentIndex(), 1);
    QCOMPARE(combo.currentText(), QStringLiteral("여"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.last().first().toString(), QStringLiteral("F"));
    // An unknown code returns false and clears the selection, leaving index -1 and an empty value.
    QVERIFY(!combo.setValue("Z"));
    QCOMPARE(combo.currentIndex(), -1);
    QCOMPARE(combo.value(), QString());
    // Replacing the items leaves nothing selected, whereas addItem made the first item current.
    combo.setItems({"a", "b"}, {"1", "2"});
    QCOMPARE(combo.count(), 2);
    QCOMPARE(combo.currentIndex(), -1);
    QCOMPARE(combo.indexOfValue("2"), 1);
    QCOMPARE(combo.property("value").toString(), QString());
}

QTEST_MAIN(TestGridControls)
#include "tst_gridcontrols.moc"
