/*
 * Tests RichActions, the set of editor commands a RichActions object attaches to a RichEdit. The
 * tests cover its menus, toolbars and context menu, the checked and enabled states that follow the
 * caret and the editor, and what each action leaves in the page's item list and style tables. A
 * Fixture builds a window holding an editor with two plain paragraphs and the first word selected;
 * each test triggers actions and reads the results back through page().items() and the style
 * lookups. Actions that open a dialog are driven by replacing runDialog with a lambda that sets
 * the dialog's widgets and returns an accept or reject code, so no dialog is shown. textValueOf
 * and paraValueOf map a field name from a data row to a style member.
 */
#include "RichActions.h"
#include "RichBackgroundDialog.h"
#include "RichChoiceDialog.h"
#include "RichEdit.h"
#include "RichFontDialog.h"
#include "RichFormats.h"
#include "RichPage.h"
#include "RichParagraphDialog.h"
#include "RichTableDialog.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QColorDialog>
#include <QFileDialog>
#include <QImageWriter>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextList>
#include <QTextTable>
#include <QToolBar>
#include <QtTest>

// Registers Id with the meta-type system so it can be a QTest column type and be read with QFETCH.
Q_DECLARE_METATYPE(RichActions::Id)

// Every action on a small page: which styles, items and states it leaves.
class TestRichActions : public QObject
{
    Q_OBJECT

private slots:
    void everyActionHasTextIconAndMenu();
    void styleActions_data();
    void styleActions();
    void checkedStatesFollowTheCaret();
    void enablingFollowsTheEditor();
    void listActions();
    void tableActions_data();
    void tableActions();
    void dialogActionsWriteBack();
    void pageBackgroundActions_data();
    void pageBackgroundActions();
    void fillColors_data();
    void fillColors();
    void tableColumnWidths_data();
    void tableColumnWidths();
    void findAndReplace();
    void changeCase_data();
    void changeCase();
    void fontBoxes();
};

namespace {

// A page of two paragraphs: "Hello world" (styles 0/0) and "Second line".
struct Fixture
{
    // Members are built in order: window, then editor, then actions parented to the window. The
    // actions are destroyed first, then the window, which deletes the editor.
    QMainWindow window;
    // Owned by the window once setCentralWidget takes it.
    RichEdit *edit = new RichEdit;
    RichActions actions{&window};
    Fixture()
    {
        window.setCentralWidget(edit);
        edit->page().setItems({RichItem::textItem("Hello world", 0, true), RichItem::textItem("Second line", 0, true)});
        edit->pageReset();
        // The editor is attached after the page is in place, so the first action states reflect
        // this text.
        actions.setEditor(edit);
        // Every test starts with "Hello" selected in the first paragraph.
        selectFirstWord();
    }
    void selectFirstWord()
    {
        QTextCursor c = edit->textCursor();
        c.movePosition(QTextCursor::Start);
        c.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
        edit->setTextCursor(c);
    }
    // Item indices count runs, not paragraphs. After bold on "Hello", item 0 is "Hello" and item 1
    // is " world".
    const TextStyle &textOf(size_t item) const { return edit->page().styles().textStyle(edit->page().items()[item].styleNo); }
    const ParaStyle &paraOf(size_t item) const { return edit->page().styles().paraStyle(edit->page().items()[item].paraNo); }
};

QVariant textValueOf(const TextStyle &s, const QString &f)
{
    // Field names match the data-row strings; an unknown name gives an invalid QVariant.
    if (f == "bold") return s.bold;
    if (f == "italic") return s.italic;
    if (f == "underline") return s.underline;
    if (f == "strikeOut") return s.strikeOut;
    if (f == "allCaps") return s.allCaps;
    if (f == "overline") return s.overline;
    if (f == "size") return s.size;
    return {};
}

QVariant paraValueOf(const ParaStyle &s, const QString &f)
{
    if (f == "alignment") return int(s.alignment);
    if (f == "lineSpacing") return s.lineSpacing;
    if (f == "leftIndent") return s.leftIndent;
    if (f == "noWrap") return s.noWrap;
    return {};
}

} // namespace

void TestRichActions::everyActionHasTextIconAndMenu()
{
    Fixture f;
    QMenuBar bar;
    f.actions.fillMenuBar(&bar);
    QStringList titles;
    for (QAction *m : bar.actions())
        titles << m->text();
    // Top-level menu titles in order, with their "&" mnemonic markers.
    QCOMPARE(titles, (QStringList{"&File", "&Edit", "&Font", "&Paragraph", "F&ormat", "&Insert", "&Table"}));
    QSet<QAction *> inMenus;
    // A std::function so the lambda can call itself for submenus.
    std::function<void(QMenu *)> collect = [&](QMenu *m) {
        for (QAction *a : m->actions()) {
            inMenus.insert(a);
            if (a->menu())
                collect(a->menu());
        }
    };
    for (QAction *m : bar.actions())
        collect(m->menu());
    QSet<QString> shortcuts;
    // Each Id from 0 to ActionCount-1 must have text and an icon and appear in some menu.
    // Shortcuts must be unique among the actions that have one.
    for (int i = 0; i < RichActions::ActionCount; ++i) {
        QAction *a = f.actions.action(RichActions::Id(i));
        QVERIFY(a);
        QVERIFY2(!a->text().isEmpty(), qPrintable(QString::number(i)));
        QVERIFY2(!a->icon().isNull(), qPrintable(a->text()));
        QVERIFY2(inMenus.contains(a), qPrintable(a->text()));
        if (!a->shortcut().isEmpty()) {
            QVERIFY2(!shortcuts.contains(a->shortcut().toString()), qPrintable(a->shortcut().toString()));
            shortcuts.insert(a->shortcut().toString());
        }
    }
    // The format toolbar carries bold and the context menu carries paste.
    QToolBar *tb = f.actions.createFormatToolBar(&f.window);
    QVERIFY(tb->actions().contains(f.actions.action(RichActions::FontBold)));
    QVERIFY(f.actions.contextMenu()->actions().contains(f.actions.action(RichActions::EditPaste)));
}

void TestRichActions::styleActions_data()
{
    QTest::addColumn<RichActions::Id>("action");
    QTest::addColumn<QString>("textField");
    QTest::addColumn<QVariant>("textValue");
    QTest::addColumn<QString>("paraField");
    QTest::addColumn<QVariant>("paraValue");

    // Each row fills either the text column or the paragraph column; the empty one is skipped.
    QTest::newRow("bold") << RichActions::FontBold << "bold" << QVariant(true) << "" << QVariant();
    QTest::newRow("italic") << RichActions::FontItalic << "italic" << QVariant(true) << "" << QVariant();
    QTest::newRow("underline") << RichActions::FontUnderline << "underline" << QVariant(true) << "" << QVariant();
    QTest::newRow("strikeout") << RichActions::FontStrikeOut << "strikeOut" << QVariant(true) << "" << QVariant();
    QTest::newRow("all caps") << RichActions::FontAllCaps << "allCaps" << QVariant(true) << "" << QVariant();
    QTest::newRow("overline") << RichActions::FontOverline << "overline" << QVariant(true) << "" << QVariant();
    // The base size is 10, so grow and grow-one-point both give 11, and both shrinks give 9.
    QTest::newRow("grow") << RichActions::FontGrow << "size" << QVariant(11) << "" << QVariant();
    QTest::newRow("shrink") << RichActions::FontShrink << "size" << QVariant(9) << "" << QVariant();
    QTest::newRow("grow one point") << RichActions::FontGrowOnePoint << "size" << QVariant(11) << "" << QVariant();
    QTest::newRow("shrink one point") << RichActions::FontShrinkOnePoint << "size" << QVariant(9) << "" << QVariant();
    QTest::newRow("centre") << RichActions::ParaAlignCenter << "" << QVariant() << "alignment" << QVariant(int(ParaAlignment::Center));
    QTest::newRow("right") << RichActions::ParaAlignRight << "" << QVariant() << "alignment" << QVariant(int(ParaAlignment::Right));
    QTest::newRow("justify") << RichActions::ParaJustify << "" << QVariant() << "alignment" << QVariant(int(ParaAlignment::Justify));
    QTest::newRow("spacing 150") << RichActions::ParaLineSpacing150 << "" << QVariant() << "lineSpacing" << QVariant(150);
    QTest::newRow("spacing 200") << RichActions::ParaLineSpacing200 << "" << QVariant() << "lineSpacing" << QVariant(200);
    // One indent step takes the left indent from 0 to 48.
    QTest::newRow("indent") << RichActions::ParaIndentInc << "" << QVariant() << "leftIndent" << QVariant(48);
    // Wrapping is on at first, so the word-wrap action turns noWrap on.
    QTest::newRow("word wrap off") << RichActions::ParaWordWrap << "" << QVariant() << "noWrap" << QVariant(true);
}

void TestRichActions::styleActions()
{
    QFETCH(RichActions::Id, action);
    QFETCH(QString, textField);
    QFETCH(QVariant, textValue);
    QFETCH(QString, paraField);
    QFETCH(QVariant, paraValue);
    Fixture f;
    f.actions.action(action)->trigger();
    const RichItemList items = f.edit->page().items();
    // The selected word changed, the rest of its paragraph kept its style.
    if (!textField.isEmpty()) {
        // A text style change splits the paragraph: "Hello" gets the new style and " world" keeps
        // style 0.
        QCOMPARE(items[0].text, QString("Hello"));
        QCOMPARE(textValueOf(f.textOf(0), textField), textValue);
        QCOMPARE(items[1].text, QString(" world"));
        QCOMPARE(items[1].styleNo, 0);
    }
    // A paragraph style applies to the whole paragraph without splitting it.
    if (!paraField.isEmpty())
        QCOMPARE(paraValueOf(f.paraOf(0), paraField), paraValue);
    // The second paragraph is untouched.
    QCOMPARE(items.back().styleNo, 0);
    QCOMPARE(items.back().paraNo, 0);
    // One undo step takes it back.
    f.edit->undo();
    QCOMPARE(f.edit->page().items()[0].text, QString("Hello world"));
    QCOMPARE(f.edit->page().items()[0].styleNo, 0);
    QCOMPARE(f.edit->page().items()[0].paraNo, 0);
}

void TestRichActions::checkedStatesFollowTheCaret()
{
    Fixture f;
    f.actions.action(RichActions::FontBold)->trigger();
    f.actions.action(RichActions::ParaAlignCenter)->trigger();
    QTextCursor c = f.edit->textCursor();
    // Caret inside bold, centred "Hello", with no selection.
    c.setPosition(2);
    f.edit->setTextCursor(c);
    QVERIFY(f.actions.action(RichActions::FontBold)->isChecked());
    QVERIFY(f.actions.action(RichActions::ParaAlignCenter)->isChecked());
    // Into "Second line", which has default left alignment, 100 % spacing and wrapping.
    c.movePosition(QTextCursor::NextBlock);
    c.movePosition(QTextCursor::Right);
    f.edit->setTextCursor(c);
    QVERIFY(!f.actions.action(RichActions::FontBold)->isChecked());
    QVERIFY(f.actions.action(RichActions::ParaAlignLeft)->isChecked());
    QVERIFY(f.actions.action(RichActions::ParaLineSpacing100)->isChecked());
    QVERIFY(f.actions.action(RichActions::ParaWordWrap)->isChecked());
    // Toggling bold on bold text takes it off again.
    f.selectFirstWord();
    f.actions.action(RichActions::FontBold)->trigger();
    // Bold taken off brings the run back to style 0, not to a new equal style.
    QCOMPARE(f.edit->page().items()[0].styleNo, 0);
}

void TestRichActions::enablingFollowsTheEditor()
{
    Fixture f;
    // Cut is enabled because a word is selected; undo is off on a fresh page, and table actions
    // are off outside a table.
    QVERIFY(f.actions.action(RichActions::EditCut)->isEnabled());
    QVERIFY(!f.actions.action(RichActions::EditUndo)->isEnabled());
    QVERIFY(!f.actions.action(RichActions::TableInsertRowBelow)->isEnabled());
    f.actions.action(RichActions::FontBold)->trigger();
    QVERIFY(f.actions.action(RichActions::EditUndo)->isEnabled());
    QTextCursor c = f.edit->textCursor();
    c.clearSelection();
    f.edit->setTextCursor(c);
    QVERIFY(!f.actions.action(RichActions::EditCut)->isEnabled());
    QVERIFY(!f.actions.action(RichActions::EditCopy)->isEnabled());
    f.edit->setEnabled(false);
    // updateStates is called explicitly after disabling the editor; after it every action is
    // disabled.
    f.actions.updateStates();
    for (int i = 0; i < RichActions::ActionCount; ++i)
        QVERIFY(!f.actions.action(RichActions::Id(i))->isEnabled());
    f.edit->setEnabled(true);
    // The editor is re-enabled first, so the disabled bold action is due only to detaching the
    // editor.
    f.actions.setEditor(nullptr);
    QVERIFY(!f.actions.action(RichActions::FontBold)->isEnabled());
}

void TestRichActions::listActions()
{
    Fixture f;
    QTextCursor c = f.edit->textCursor();
    // Selection from the start to the end of the document, covering both paragraphs.
    c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    f.edit->setTextCursor(c);
    f.actions.action(RichActions::ParaNumbering)->trigger();
    RichItemList items = f.edit->page().items();
    // Numbering puts a ListMarker item at the front of each paragraph; its list level 0 is
    // decimal.
    QCOMPARE(items[0].kind, RichItemKind::ListMarker);
    QCOMPARE(f.edit->page().styles().listStyle(items[0].listNo).level(0).kind, ListKind::Decimal);
    QVERIFY(f.actions.action(RichActions::ParaNumbering)->isChecked());
    QVERIFY(!f.actions.action(RichActions::ParaBullets)->isChecked());
    // Indenting a list paragraph moves it a level down.
    f.selectFirstWord();
    // Inside a list, indent raises listLevel to 1 and leaves leftIndent at 0, unlike the 48 step
    // outside lists.
    f.actions.action(RichActions::ParaIndentInc)->trigger();
    items = f.edit->page().items();
    QCOMPARE(items[0].listLevel, 1);
    QCOMPARE(f.paraOf(0).leftIndent, 0);
    f.actions.action(RichActions::ParaIndentDec)->trigger();
    QCOMPARE(f.edit->page().items()[0].listLevel, 0);
    // Numbering again removes the list.
    c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    f.edit->setTextCursor(c);
    f.actions.action(RichActions::ParaNumbering)->trigger();
    for (const RichItem &i : f.edit->page().items())
        QVERIFY(i.kind != RichItemKind::ListMarker);
    // Bullets and Numbering dialog: a restart number.
    f.actions.runDialog = [](QDialog &d) {
        auto *choice = qobject_cast<RichChoiceDialog *>(&d);
        choice->setChoice(6);   // 1. 2. 3.
        // The spin box named "number" sets the restart value read back as listStart.
        d.findChild<QSpinBox *>("number")->setValue(5);
        return int(QDialog::Accepted);
    };
    f.actions.action(RichActions::ParaBulletsNumbering)->trigger();
    items = f.edit->page().items();
    QCOMPARE(items[0].kind, RichItemKind::ListMarker);
    QCOMPARE(items[0].listStart, 5);
}

void TestRichActions::tableActions_data()
{
    QTest::addColumn<RichActions::Id>("action");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    // A 2 × 2 table has 4 cells; adding a row or column gives 6, and deleting the caret's row or
    // column leaves 2.
    QTest::addColumn<int>("cells");         // cells not covered by a span

    QTest::newRow("row above") << RichActions::TableInsertRowAbove << 3 << 2 << 6;
    QTest::newRow("row below") << RichActions::TableInsertRowBelow << 3 << 2 << 6;
    QTest::newRow("column left") << RichActions::TableInsertColLeft << 2 << 3 << 6;
    QTest::newRow("column right") << RichActions::TableInsertColRight << 2 << 3 << 6;
    QTest::newRow("delete rows") << RichActions::TableDeleteRows << 1 << 2 << 2;
    QTest::newRow("delete columns") << RichActions::TableDeleteCols << 2 << 1 << 2;
    QTest::newRow("delete table") << RichActions::TableDelete << 0 << 0 << 0;
    // The merge row's cell count is replaced by 3 in the test: merging the two cells of the
    // selected row leaves 4 − 1.
    QTest::newRow("merge row") << RichActions::TableSelectRows << 2 << 2 << 4;
}

void TestRichActions::tableActions()
{
    QFETCH(RichActions::Id, action);
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(int, cells);
    Fixture f;
    QTextCursor c = f.edit->textCursor();
    // The caret goes to the end of the document, so the table is inserted after "Second line".
    c.movePosition(QTextCursor::End);
    f.edit->setTextCursor(c);
    f.actions.runDialog = [](QDialog &d) {
        auto *t = qobject_cast<RichTableDialog *>(&d);
        t->setSize(2, 2);
        return int(QDialog::Accepted);
    };
    f.actions.action(RichActions::TableInsert)->trigger();
    // After insertion the caret is inside the new table, which enables the row actions.
    QVERIFY(f.edit->textCursor().currentTable());
    QVERIFY(f.actions.action(RichActions::TableInsertRowBelow)->isEnabled());
    f.actions.action(action)->trigger();
    if (action == RichActions::TableSelectRows) {
        QVERIFY(f.actions.action(RichActions::TableMergeCells)->isEnabled());
        f.actions.action(RichActions::TableMergeCells)->trigger();
        cells = 3;
    }
    const RichItem *table = nullptr;
    const RichItemList items = f.edit->page().items();
    // The last table item wins if there are several.
    for (const RichItem &i : items)
        if (i.isTable())
            table = &i;
    if (rows == 0) {
        QVERIFY(!table);
        return;
    }
    QVERIFY(table);
    QCOMPARE(table->rows, rows);
    QCOMPARE(table->cols, cols);
    QCOMPARE(int(table->cells.size()), cells);
}

void TestRichActions::dialogActionsWriteBack()
{
    Fixture f;
    // Font dialog: the user picks "Bold Italic"; nothing else changes.
    f.actions.runDialog = [](QDialog &d) {
        // Row 3 of the style list is the one the comment above names.
        d.findChild<QListWidget *>("fontStyle")->setCurrentRow(3);
        return int(QDialog::Accepted);
    };
    f.actions.action(RichActions::FontFont)->trigger();
    QVERIFY(f.textOf(0).bold);
    QVERIFY(f.textOf(0).italic);
    // Size and family keep the fixture's 10 and Arial, so the dialog writes back the values it was
    // opened with for controls left alone.
    QCOMPARE(f.textOf(0).size, 10);
    QCOMPARE(f.textOf(0).fontName, QString("Arial"));
    // Paragraph dialog: alignment only.
    f.actions.runDialog = [](QDialog &d) {
        // The combo box index equals the ParaAlignment value.
        d.findChild<QComboBox *>("alignment")->setCurrentIndex(int(ParaAlignment::Right));
        return int(QDialog::Accepted);
    };
    f.actions.action(RichActions::ParaParagraph)->trigger();
    QCOMPARE(f.paraOf(0).alignment, ParaAlignment::Right);
    QCOMPARE(f.paraOf(0).leftIndent, 0);
    // A cancelled dialog changes nothing.
    const RichItemList before = f.edit->page().items();
    f.actions.runDialog = [](QDialog &d) {
        d.findChild<QComboBox *>("alignment")->setCurrentIndex(int(ParaAlignment::Center));
        return int(QDialog::Rejected);
    };
    f.actions.action(RichActions::ParaParagraph)->trigger();
    QCOMPARE(f.edit->page().items(), before);
}

void TestRichActions::pageBackgroundActions_data()
{
    QTest::addColumn<QColor>("chosen");     // the colour "Background Color..." is given
    QTest::addColumn<bool>("pictureFile");  // "Background..." chooses a picture file
    QTest::addColumn<int>("style");
    QTest::newRow("white stays white") << QColor(Qt::white) << false << 0;
    QTest::newRow("a colour") << QColor(0xe0, 0xf0, 0xff) << false << 0;
    QTest::newRow("picture stretched over white") << QColor(Qt::white) << true << int(RichBackground::Stretched);
    QTest::newRow("picture tiled") << QColor(0x20, 0x20, 0x20) << true << int(RichBackground::Tiled);
}

void TestRichActions::pageBackgroundActions()
{
    QFETCH(QColor, chosen);
    QFETCH(bool, pictureFile);
    QFETCH(int, style);
    Fixture f;
    QTemporaryDir dir;
    const QString file = dir.filePath("paper.png");
    // An 8 × 8 picture of one colour, saved for the file chooser to pick.
    QImage paper(8, 8, QImage::Format_RGB32);
    paper.fill(QColor(0xcc, 0xbb, 0x99));
    QVERIFY(paper.save(file));

    // Only the colour dialog is given the chosen colour; any other dialog is simply accepted.
    f.actions.runDialog = [&](QDialog &d) {
        if (auto *c = qobject_cast<QColorDialog *>(&d))
            c->setCurrentColor(chosen);
        return int(QDialog::Accepted);
    };
    f.actions.action(RichActions::FormatBackColor)->trigger();
    QCOMPARE(f.edit->page().backgroundColor(), chosen);
    // The document counts as modified in every row, the white one included.
    QVERIFY(f.edit->document()->isModified());

    // "Background...": the picture comes through the file chooser, the colour stays.
    f.actions.runDialog = [&](QDialog &d) {
        if (auto *files = qobject_cast<QFileDialog *>(&d)) {
            files->selectFile(file);
            return int(QDialog::Accepted);
        }
        auto *b = qobject_cast<RichBackgroundDialog *>(&d);
        if (!b)
            return int(QDialog::Rejected);
        if (pictureFile)
            b->findChild<QPushButton *>("choosePicture")->click();
        // The style combo box index equals the RichBackground style value; rows without a picture
        // use 0.
        b->findChild<QComboBox *>("style")->setCurrentIndex(style);
        return int(QDialog::Accepted);
    };
    f.actions.action(RichActions::FormatBackground)->trigger();
    const RichBackground bg = f.edit->page().background();
    QCOMPARE(bg.color, chosen);
    // The image is null exactly when no picture was chosen.
    QCOMPARE(bg.image.isNull(), !pictureFile);
    if (pictureFile) {
        QCOMPARE(bg.image.pixel(3, 3), paper.pixel(3, 3));
        QCOMPARE(int(bg.style), style);
    }
    // Saved and reopened in another editor, with the picture on screen.
    QByteArray content;
    QString styleText;
    // Content and style text are all that pass to the second editor.
    f.edit->storePage(content, styleText);
    RichEdit other;
    // A real size gives the viewport something to grab.
    other.resize(900, 600);
    other.loadPage(content, styleText);
    QCOMPARE(other.page().background(), bg);
    QCOMPARE(other.pageColor(), chosen);
    const QImage shot = other.viewport()->grab().toImage();
    // A pixel near the bottom-left corner shows the picture's colour when a picture is used,
    // stretched or tiled, and the chosen colour otherwise.
    QCOMPARE(QColor(shot.pixel(2, shot.height() - 3)), pictureFile ? QColor(0xcc, 0xbb, 0x99) : chosen);

    // "Remove Picture" and "None" clear it again.
    f.actions.runDialog = [](QDialog &d) {
        if (auto *b = qobject_cast<RichBackgroundDialog *>(&d)) {
            // The colour is cleared to invalid and removePicture drops the image, leaving an empty
            // background.
            RichBackground none = b->background();
            none.color = QColor();
            b->setBackground(none);
            b->findChild<QPushButton *>("removePicture")->click();
        }
        return int(QDialog::Accepted);
    };
    f.actions.action(RichActions::FormatBackground)->trigger();
    QVERIFY(f.edit->page().background().isEmpty());
}

void TestRichActions::fillColors_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("applyTo"); // "Fill Color"'s choice: 0 selected text, 1 paragraph
    QTest::addColumn<QColor>("chosen"); // invalid: "No Color"
    QTest::addColumn<bool>("paragraph"); // the colour lands on the paragraph style, else the text style

    // Three actions times three colours. Only FormatFillColor first asks, through a choice dialog,
    // whether to colour the selected text (0) or the paragraph (1); the other rows carry -1.
    const int text = RichActions::FontBackColor, para = RichActions::ParaBackColor, fill = RichActions::FormatFillColor;
    for (const auto &[name, color] : {std::pair{"white", QColor(Qt::white)}, std::pair{"a colour", QColor(0xff, 0xee, 0x88)},
                                      std::pair{"no colour", QColor()}}) {
        QTest::addRow("text background, %s", name) << text << -1 << color << false;
        QTest::addRow("paragraph background, %s", name) << para << -1 << color << true;
        QTest::addRow("fill text, %s", name) << fill << 0 << color << false;
        QTest::addRow("fill paragraph, %s", name) << fill << 1 << color << true;
    }
}

void TestRichActions::fillColors()
{
    QFETCH(int, action);
    QFETCH(int, applyTo);
    QFETCH(QColor, chosen);
    QFETCH(bool, paragraph);
    Fixture f;
    // Start from another colour, so "No Color" and white both have something to change.
    const QColor start(0x30, 0x60, 0x90);
    // The start colour is set on both the text and paragraph styles of the selection, so every row
    // has a real change to make.
    f.edit->changeTextStyle([&](TextStyle &ts) { ts.backColor = start; });
    f.edit->changeParaStyle([&](ParaStyle &ps) { ps.background.color = start; });
    bool offered = false;
    f.actions.runDialog = [&](QDialog &d) {
        if (auto *which = qobject_cast<RichChoiceDialog *>(&d)) {
            which->setChoice(applyTo);
            return int(QDialog::Accepted);
        }
        auto *c = qobject_cast<QColorDialog *>(&d);
        if (!c)
            return int(QDialog::Rejected);
        // Every colour dialog these actions open must offer a "noColor" button.
        auto *none = c->findChild<QPushButton *>("noColor");
        offered = none != nullptr;
        // A valid colour is set and accepted; otherwise "No Color" is clicked and the dialog's own
        // result is returned.
        if (chosen.isValid()) {
            c->setCurrentColor(chosen);
            return int(QDialog::Accepted);
        }
        if (none)
            none->click();
        return c->result();
    };
    f.actions.action(RichActions::Id(action))->trigger();
    QVERIFY(offered);
    // After "No Color" the style must hold an invalid QColor, the same value the row carries.
    QCOMPARE(paragraph ? f.paraOf(0).background.color : f.textOf(0).backColor, chosen);
}

void TestRichActions::tableColumnWidths_data()
{
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<bool>("accepted");
    // Widths are percentages; 0 means the column shares what is left. 60 + 0 + 25 leaves 15 for
    // the middle column, while 60 + 30 + 20 = 110 disables OK.
    QTest::newRow("all set") << QList<int>{20, 30, 50} << true;
    QTest::newRow("one left to share") << QList<int>{60, 0, 25} << true;
    QTest::newRow("even again") << QList<int>{0, 0, 0} << true;
    QTest::newRow("over 100 %") << QList<int>{60, 30, 20} << false;
}

void TestRichActions::tableColumnWidths()
{
    QFETCH(QList<int>, widths);
    QFETCH(bool, accepted);
    Fixture f;
    RichTableFormat start;
    start.columnWidths = {10, 10, 10};
    // Two rows, three columns, each column at 10.
    f.edit->insertTable(2, 3, start);
    bool okEnabled = false;
    f.actions.runDialog = [&](QDialog &d) {
        auto *view = d.findChild<QTableView *>("columnWidths");
        // The tester checks the width model's consistency during the edits and reports through
        // QtTest.
        QAbstractItemModelTester tester(view->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The model has one row per column, each starting at 10; anything else rejects, which
        // makes the later checks fail.
        if (view->model()->rowCount() != 3)
            return int(QDialog::Rejected);
        for (int c = 0; c < 3; ++c)
            if (view->model()->index(c, 0).data().toInt() != 10)
                return int(QDialog::Rejected);
        for (int c = 0; c < 3; ++c)
            view->model()->setData(view->model()->index(c, 0), widths[c]);
        // The OK button's state after the edits decides whether the dialog is accepted.
        okEnabled = d.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->isEnabled();
        return int(okEnabled ? QDialog::Accepted : QDialog::Rejected);
    };
    f.actions.action(RichActions::TableProperties)->trigger();
    QCOMPARE(okEnabled, accepted);
    const RichItemList items = f.edit->page().items();
    const auto table = std::find_if(items.begin(), items.end(), [](const RichItem &i) { return i.isTable(); });
    QVERIFY(table != items.end());
    // Rejected keeps 10, 10, 10; all zeros store an empty list, meaning even widths; otherwise the
    // entered widths are stored.
    const QList<int> expected = !accepted ? QList<int>{10, 10, 10} : widths == QList<int>{0, 0, 0} ? QList<int>() : widths;
    QCOMPARE(table->tableFormat.columnWidths, expected);
    // Stored and read back; the layout gives the columns those shares.
    RichPage back;
    // Round trip through content and style text must keep the same widths.
    back.load(f.edit->page().content(), f.edit->page().styleText());
    const RichItemList again = back.items();
    const auto t2 = std::find_if(again.begin(), again.end(), [](const RichItem &i) { return i.isTable(); });
    QCOMPARE(t2->tableFormat.columnWidths, expected);
}

void TestRichActions::findAndReplace()
{
    Fixture f;
    // The search runs from the "Hello" selection and finds the "line" of "Second line".
    QVERIFY(f.actions.findNext("line", 0));
    QCOMPARE(f.edit->textCursor().selectedText(), QString("line"));
    QVERIFY(!f.actions.findNext("absent", 0));
    // Three "l" in "Hello world" plus one in "Second line" make 4; flag 0 makes the search
    // case-sensitive, so the new "L" is not matched again.
    QCOMPARE(f.actions.replaceAll("l", "L", 0), 4);
    QCOMPARE(f.edit->page().items()[0].text, QString("HeLLo worLd"));
    // One undo reverts every replacement made by replaceAll.
    f.edit->undo();
    QCOMPARE(f.edit->page().items()[0].text, QString("Hello world"));
}

void TestRichActions::changeCase_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("expected");
    // Choices 0 to 4 of the case dialog. Sentence case leaves "Hello world" as it is, and toggle
    // flips each letter.
    QTest::newRow("sentence") << 0 << "Hello world";
    QTest::newRow("lower") << 1 << "hello world";
    QTest::newRow("upper") << 2 << "HELLO WORLD";
    QTest::newRow("title") << 3 << "Hello World";
    QTest::newRow("toggle") << 4 << "hELLO WORLD";
}

void TestRichActions::changeCase()
{
    QFETCH(int, choice);
    QFETCH(QString, expected);
    Fixture f;
    // A bold first word: the case change keeps the runs' styles.
    f.actions.action(RichActions::FontBold)->trigger();
    QTextCursor c = f.edit->textCursor();
    c.movePosition(QTextCursor::Start);
    // The selection covers the whole first paragraph, so both runs are changed.
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    f.edit->setTextCursor(c);
    f.actions.runDialog = [choice](QDialog &d) {
        qobject_cast<RichChoiceDialog *>(&d)->setChoice(choice);
        return int(QDialog::Accepted);
    };
    f.actions.action(RichActions::EditCharCase)->trigger();
    const RichItemList items = f.edit->page().items();
    // The two runs together hold the changed text, and each keeps its own style.
    QCOMPARE(items[0].text + items[1].text, expected);
    QVERIFY(f.textOf(0).bold);
    QVERIFY(!f.textOf(1).bold);
}

void TestRichActions::fontBoxes()
{
    Fixture f;
    // The font toolbar's boxes are found by object name under the window.
    f.actions.createFontToolBar(&f.window);
    auto *size = f.window.findChild<QComboBox *>("fontSizeBox");
    auto *name = f.window.findChild<QComboBox *>("fontNameBox");
    QVERIFY(size && name);
    // The box shows the selected text's size, 10.
    QCOMPARE(size->currentText(), QString("10"));
    size->setEditText("14");
    // activated is emitted by hand to commit the edited text; the value comes from the edit text,
    // not from index 0.
    emit size->activated(0);
    QCOMPARE(f.textOf(0).size, 14);
    // Not a number: nothing changes.
    f.selectFirstWord();
    // A size that is not a number leaves 14 in place.
    size->setEditText("big");
    emit size->activated(0);
    QCOMPARE(f.textOf(0).size, 14);
    // The boxes follow the caret.
    QTextCursor c = f.edit->textCursor();
    // At the end of "Second line", still at size 10, the box updates to 10.
    c.movePosition(QTextCursor::End);
    f.edit->setTextCursor(c);
    QCOMPARE(size->currentText(), QString("10"));
    f.selectFirstWord();
    // An unknown family name leaves Arial in place.
    name->setEditText("No Such Font Family");
    emit name->activated(0);
    QCOMPARE(f.textOf(0).fontName, QString("Arial"));
}

QTEST_MAIN(TestRichActions)
#include "tst_RichActions.moc"
