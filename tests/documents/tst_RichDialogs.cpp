/*
 * Checks that the font, paragraph and border dialogs show differing values as blank, partly
 * checked or indeterminate when loaded with the combined values of several styles, and that
 * values() then applies only what was shared or edited. Each data-driven test builds two styles
 * that differ in some fields and feeds them through the dialog's setValues and values. It applies
 * the result to each original and compares it with that original changed only in the one edited
 * field. The last test loads a single style into each dialog and checks that applying the unedited
 * values gives back an equal object.
 */
#include "RichBorderDialog.h"
#include "RichColorButton.h"
#include "RichFontDialog.h"
#include "RichParagraphDialog.h"
#include "RichValueSpin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

// The format dialogs write back the values that are determinate: the ones all
// edited styles shared and the ones the user set; mixed values stay per style.
class TestRichDialogs : public QObject
{
    Q_OBJECT

private slots:
    void fontWriteBack_data();
    void fontWriteBack();
    void paragraphWriteBack_data();
    void paragraphWriteBack();
    void borderWriteBack_data();
    void borderWriteBack();
    void unchangedStyleObjectStaysEqual();
};

// Both styles leave strikeOut, italic, spacing and vShift at their defaults but differ in font
// name, size, bold, underline and colour, so the dialog sees both determinate and mixed fields.
static QList<TextStyle> twoTextStyles()
{
    TextStyle a;
    a.fontName = "Arial";
    a.size = 10;
    a.bold = true;
    TextStyle b;
    b.fontName = "Times New Roman";
    b.size = 14;
    b.underline = true;
    b.color = Qt::red;
    return {a, b};
}

void TestRichDialogs::fontWriteBack_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("nothing") << "";
    QTest::newRow("underline") << "underline";
    QTest::newRow("size") << "size";
    QTest::newRow("size not a number") << "badsize";
    QTest::newRow("bold italic") << "style";
    QTest::newRow("condensed") << "condensed";
    QTest::newRow("offset down") << "down";
    QTest::newRow("font name") << "font";
}

void TestRichDialogs::fontWriteBack()
{
    QFETCH(QString, change);
    const QList<TextStyle> before = twoTextStyles();
    RichFontDialog d;
    // of() merges the list into one set of values; the fields that differ between the two styles
    // are the ones checked below as blank, partly checked or indeterminate.
    d.setValues(TextStyleValues::of(before));
    // Mixed values start blank or partly checked.
    QVERIFY(d.findChild<QLineEdit *>("fontName")->text().isEmpty());
    QVERIFY(d.findChild<QLineEdit *>("fontSize")->text().isEmpty());
    QCOMPARE(d.findChild<QCheckBox *>("underline")->checkState(), Qt::PartiallyChecked);
    QVERIFY(d.findChild<RichColorButton *>("color")->isIndeterminate());
    // Neither style sets strikeOut, so the shared value is determinate and shows plainly unchecked
    // rather than partly checked.
    QCOMPARE(d.findChild<QCheckBox *>("strikeOut")->checkState(), Qt::Unchecked);
    if (change == "underline")
        d.findChild<QCheckBox *>("underline")->setCheckState(Qt::Checked);
    else if (change == "size")
        d.findChild<QLineEdit *>("fontSize")->setText("16");
    else if (change == "badsize")
        d.findChild<QLineEdit *>("fontSize")->setText("big");
    else if (change == "style")
        d.findChild<QListWidget *>("fontStyle")->setCurrentRow(3);
    else if (change == "condensed") {
        // The spacing is entered as a positive number; the condensed radio button turns it
        // negative, as the expected spacing of -2 for an entry of 2 shows.
        d.findChild<RichValueSpin *>("spacing")->setRealValue(2);
        d.findChild<QRadioButton *>("condensed")->setChecked(true);
    } else if (change == "down") {
        d.findChild<RichValueSpin *>("offset")->setRealValue(5);
        d.findChild<QRadioButton *>("up")->setChecked(false);
        // The last radio button among the dialog's children is the one checked here; with "up"
        // cleared and it checked, an offset of 5 is expected as vShift -5.
        d.findChildren<QRadioButton *>().last()->setChecked(true);
    } else if (change == "font")
        d.findChild<QLineEdit *>("fontName")->setText("Courier New");
    // One values object is applied to both styles, so an edit reaches both while each mixed field
    // keeps its own per-style value.
    const TextStyleValues v = d.values();
    QList<TextStyle> after = before;
    for (TextStyle &s : after)
        v.applyTo(s);
    for (int i = 0; i < 2; ++i) {
        TextStyle expected = before[i];
        if (change == "underline")
            expected.underline = true;
        else if (change == "size")
            expected.size = 16;
        else if (change == "badsize")
            expected.size = 10;
        else if (change == "style")
            expected.bold = expected.italic = true;
        else if (change == "condensed")
            expected.spacing = -2;
        else if (change == "down")
            expected.vShift = -5;
        else if (change == "font")
            expected.fontName = "Courier New";
        // Whole style objects are compared, so any field written back besides the edited one fails
        // the row.
        QCOMPARE(after[i], expected);
    }
}

// The two paragraph styles differ in left indent, alignment, line spacing, tabs and
// keep-with-next, so every control checked below starts undetermined.
static QList<ParaStyle> twoParaStyles()
{
    ParaStyle a;
    a.leftIndent = 20;
    a.tabs = {TabStop{100, TabAlignment::Left, {}}};
    a.keepWithNext = true;
    ParaStyle b;
    b.leftIndent = 40;
    b.alignment = ParaAlignment::Center;
    b.lineSpacing = 150;
    return {a, b};
}

void TestRichDialogs::paragraphWriteBack_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("nothing") << "";
    QTest::newRow("alignment") << "alignment";
    QTest::newRow("left indent") << "left";
    QTest::newRow("1.5 lines") << "onehalf";
    QTest::newRow("multiple") << "multiple";
    QTest::newRow("hanging") << "hanging";
    QTest::newRow("clear all tabs") << "clearall";
    QTest::newRow("set a tab") << "settab";
    QTest::newRow("keep with next") << "keep";
}

void TestRichDialogs::paragraphWriteBack()
{
    QFETCH(QString, change);
    const QList<ParaStyle> before = twoParaStyles();
    RichParagraphDialog d;
    d.setValues(ParaStyleValues::of(before));
    // Index -1 means no entry is selected, which is how a mixed choice is shown in a combo box.
    QCOMPARE(d.findChild<QComboBox *>("alignment")->currentIndex(), -1);
    QVERIFY(d.findChild<RichValueSpin *>("leftIndent")->isIndeterminate());
    QCOMPARE(d.findChild<QComboBox *>("lineSpacing")->currentIndex(), -1);
    QCOMPARE(d.findChild<QCheckBox *>("keepWithNext")->checkState(), Qt::PartiallyChecked);
    if (change == "alignment")
        d.findChild<QComboBox *>("alignment")->setCurrentIndex(int(ParaAlignment::Right));
    else if (change == "left")
        d.findChild<RichValueSpin *>("leftIndent")->setRealValue(1.0);
    else if (change == "onehalf")
        d.findChild<QComboBox *>("lineSpacing")->setCurrentIndex(1);
    else if (change == "multiple") {
        // Index 3 takes its amount from the lineAt spin as a multiple, so 1.25 is expected as 125.
        d.findChild<QComboBox *>("lineSpacing")->setCurrentIndex(3);
        d.findChild<RichValueSpin *>("lineAt")->setRealValue(1.25);
    } else if (change == "hanging") {
        // Index 2 of firstKind makes the amount a hanging indent, which is why firstBy 0.5 is
        // expected as a negative first indent of -19.
        d.findChild<QComboBox *>("firstKind")->setCurrentIndex(2);
        d.findChild<RichValueSpin *>("firstBy")->setRealValue(0.5);
    } else if (change == "clearall")
        d.findChild<QPushButton *>("tabClearAll")->click();
    else if (change == "settab") {
        d.findChild<RichValueSpin *>("tabPosition")->setRealValue(2.54);
        // tabSet adds the position typed in tabPosition to the list the tab page shows.
        d.findChild<QPushButton *>("tabSet")->click();
    } else if (change == "keep")
        d.findChild<QCheckBox *>("keepWithNext")->setCheckState(Qt::Unchecked);
    const ParaStyleValues v = d.values();
    for (int i = 0; i < 2; ++i) {
        ParaStyle after = before[i];
        v.applyTo(after);
        ParaStyle expected = before[i];
        // The expectations trace the unit conversion: 1.0 in a spin gives 38, 0.5 gives 19 and
        // 2.54 gives 96, a factor near 37.8 rounded to whole numbers; line spacing choices are
        // percentages, 1.5 lines as 150.
        if (change == "alignment")
            expected.alignment = ParaAlignment::Right;
        else if (change == "left")
            expected.leftIndent = 38;
        else if (change == "onehalf")
            expected.lineSpacing = 150;
        else if (change == "multiple")
            expected.lineSpacing = 125;
        else if (change == "hanging")
            expected.firstIndent = -19;
        else if (change == "clearall")
            expected.tabs.clear();
        else if (change == "settab")
            // The tab page was used: the list shown (no common tabs, plus the new one) replaces both.
            expected.tabs = {TabStop{96, TabAlignment::Left, {}}};
        else if (change == "keep")
            expected.keepWithNext = false;
        QCOMPARE(after, expected);
    }
}

// Style a has a single blue border of width 2; b turns off its top, right and bottom sides and
// adds a grey background and offsets of 4, so style and top side are mixed while the left side is
// shared.
static QList<ParaStyle> twoBorderStyles()
{
    ParaStyle a;
    a.border.style = BorderStyle::Single;
    a.border.color = Qt::blue;
    a.border.width = 2;
    ParaStyle b;
    b.border.top = b.border.right = b.border.bottom = false;
    b.background.color = QColor(0xee, 0xee, 0xee);
    b.border.offsets = {4, 4, 4, 4};
    return {a, b};
}

void TestRichDialogs::borderWriteBack_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("nothing") << "";
    QTest::newRow("double") << "double";
    QTest::newRow("top side") << "top";
    QTest::newRow("width") << "width";
    QTest::newRow("offsets") << "offsets";
}

void TestRichDialogs::borderWriteBack()
{
    QFETCH(QString, change);
    const QList<ParaStyle> before = twoBorderStyles();
    RichBorderDialog d;
    // The border dialog takes the same ParaStyle list, through its own values type.
    d.setValues(BorderValues::of(before));
    QCOMPARE(d.findChild<QComboBox *>("borderStyle")->currentIndex(), -1);
    QCOMPARE(d.findChild<QCheckBox *>("sideTop")->checkState(), Qt::PartiallyChecked);
    QCOMPARE(d.findChild<QCheckBox *>("sideLeft")->checkState(), Qt::Checked);
    if (change == "double")
        d.findChild<QComboBox *>("borderStyle")->setCurrentIndex(int(BorderStyle::Double));
    else if (change == "top")
        d.findChild<QCheckBox *>("sideTop")->setCheckState(Qt::Checked);
    else if (change == "width")
        d.findChild<RichValueSpin *>("borderWidth")->setRealValue(3);
    else if (change == "offsets")
        for (int i = 0; i < 4; ++i)
            d.findChild<RichValueSpin *>(QStringLiteral("borderOffset%1").arg(i))->setRealValue(6);
    const BorderValues v = d.values();
    for (int i = 0; i < 2; ++i) {
        ParaStyle after = before[i];
        v.applyTo(after);
        ParaStyle expected = before[i];
        if (change == "double")
            expected.border.style = BorderStyle::Double;
        else if (change == "top")
            expected.border.top = true;
        else if (change == "width")
            expected.border.width = 3;
        else if (change == "offsets")
            expected.border.offsets = {6, 6, 6, 6};
        QCOMPARE(after, expected);
    }
}

void TestRichDialogs::unchangedStyleObjectStaysEqual()
{
    // Every value of one style object is determinate and survives the units shown.
    TextStyle t;
    t.fontName = "DejaVu Sans";
    t.size = 13;
    t.color = QColor(0x12, 0x34, 0x56);
    t.backColor = QColor(0xff, 0xee, 0xdd);
    t.italic = t.overline = true;
    t.charset = 204;
    t.spacing = -3;
    t.scale = 90;
    t.vShift = 7;
    RichFontDialog fd;
    // With one style nothing is mixed, so every field must be written back.
    fd.setValues(TextStyleValues::of({t}));
    TextStyle t2 = t;
    // The name and size are scrambled before applying, so the comparison proves these values come
    // from the dialog rather than being left untouched.
    t2.fontName = "x";
    t2.size = 1;
    fd.values().applyTo(t2);
    QCOMPARE(t2, t);

    ParaStyle p;
    p.alignment = ParaAlignment::Justify;
    // Uneven pixel values such as 37, 11 and -13 must come through the conversion to display units
    // and back without rounding drift.
    p.leftIndent = 37;
    p.rightIndent = 11;
    p.firstIndent = -13;
    p.spaceBefore = 5;
    p.spaceAfter = 7;
    p.lineSpacing = 115;
    p.keepLinesTogether = true;
    p.noWrap = true;
    p.tabs = {TabStop{57, TabAlignment::Right, "."}};
    p.border.style = BorderStyle::Dashed;
    p.border.width = 3;
    p.border.internalWidth = 2;
    p.border.offsets = {1, 2, 3, 4};
    p.border.left = false;
    p.background.color = Qt::yellow;
    p.background.offsets = {5, 6, 7, 8};
    RichParagraphDialog pd;
    pd.setValues(ParaStyleValues::of({p}));
    ParaStyle p2 = p;
    pd.values().applyTo(p2);
    QCOMPARE(p2, p);
    // The border dialog is checked on the same paragraph style, since border and background fields
    // go through their own values type.
    RichBorderDialog bd;
    bd.setValues(BorderValues::of({p}));
    ParaStyle p3 = p;
    bd.values().applyTo(p3);
    QCOMPARE(p3, p);
}

// QTEST_MAIN supplies main, which creates the application object and runs every private slot, each
// _data slot supplying rows to its test.
QTEST_MAIN(TestRichDialogs)
#include "tst_RichDialogs.moc"
