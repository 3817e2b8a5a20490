/*
 * Drives the RichEdit widget through simulated keys, cursor moves and clipboard data, and checks
 * the page model behind it: its item list, style sheet and stored form. Most tests start from
 * twoStylePage, which installs a heading text style, a title paragraph style and two items, then
 * resets the editor from the page. Each step is checked by reading page().items() or the sheet
 * afterwards. Undo, storing and reloading are compared against copies taken before the edits.
 */
#include "RichContentCodec.h"
#include "RichEdit.h"
#include "RichFormats.h"
#include "RichPage.h"
#include "RichPageRenderer.h"
#include "RichTextWriter.h"
#include "SamplePage.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextList>
#include <QtTest>

// The editor control through its widget: typing, undo, styles, clipboard, lists.
class TestRichEdit : public QObject
{
    Q_OBJECT

private slots:
    void typingAndUndoAcrossStyles();
    void currentStyleSignalsFollowTheCaret();
    void formattingDerivesStylesAndUndoes();
    void copyPasteKeepsStyles();
    void pasteBetweenPagesMergesStyles();
    void pasteForeign_data();
    void pasteForeign();
    void pasteSpecialPlainText();
    void listsRestartAndStaySeparate();
    void storingKeepsCaretAndUndo();
    void typedAddressBecomesLink_data();
    void typedAddressBecomesLink();
    void insertions();
};

// Adds a heading text style and a title paragraph style, both standard; the tests treat them as
// text style 1 and paragraph style 1, with 0 the sheet's base style. The first item is the heading
// in those styles, the second body text in style 0.
static void twoStylePage(RichEdit &e)
{
    RichStyleSheet s;
    TextStyle heading;
    heading.name = "Heading";
    heading.size = 18;
    heading.bold = true;
    heading.standard = true;
    s.textStyles << heading;
    ParaStyle title;
    title.name = "Title";
    title.spaceAfter = 10;
    title.standard = true;
    s.paraStyles << title;
    e.page().setStyles(s);
    e.page().setItems({RichItem::textItem("Title here", 1, true, 1), RichItem::textItem("Body text.", 0, true, 0)});
    // Called after the page is changed directly and before the widget is used.
    e.pageReset();
}

void TestRichEdit::typingAndUndoAcrossStyles()
{
    RichEdit e;
    e.resize(900, 600);
    twoStylePage(e);
    const RichItemList before = e.page().items();
    QTextCursor c = e.textCursor();
    c.movePosition(QTextCursor::EndOfBlock);    // end of the heading
    e.setTextCursor(c);
    // keyClicks sends one key event per character, as if typed.
    QTest::keyClicks(&e, " and more");
    QTest::keyClick(&e, Qt::Key_Return);
    QTest::keyClicks(&e, "Next");
    RichItemList items = e.page().items();
    QCOMPARE(items[0].text, QString("Title here and more"));
    QCOMPARE(items[0].styleNo, 1);
    // The new paragraph goes on in the heading's styles.
    QCOMPARE(items[1].text, QString("Next"));
    // Return splits the heading block, and the new block takes text style 1 and paragraph style 1
    // from where the caret was.
    QCOMPARE(items[1].styleNo, 1);
    QCOMPARE(items[1].paraNo, 1);
    QCOMPARE(items[2].text, QString("Body text."));
    QCOMPARE(items[2].paraNo, 0);
    // Undoing every step must restore the exact item list, split paragraph included; a single redo
    // then changes it again.
    while (e.document()->isUndoAvailable())
        e.undo();
    QCOMPARE(e.page().items(), before);
    e.redo();
    QVERIFY(e.page().items() != before);
}

void TestRichEdit::currentStyleSignalsFollowTheCaret()
{
    RichEdit e;
    twoStylePage(e);
    // The spies record each emitted text or paragraph style number.
    QSignalSpy text(&e, &RichEdit::currentTextStyleChanged), para(&e, &RichEdit::currentParaStyleChanged);
    QTextCursor c = e.textCursor();
    c.movePosition(QTextCursor::NextBlock);
    // One step right puts the caret inside the body text, so style 0 is reported for both.
    c.movePosition(QTextCursor::Right);
    e.setTextCursor(c);
    QCOMPARE(text.count(), 1);
    QCOMPARE(text.last().at(0).toInt(), 0);
    QCOMPARE(para.last().at(0).toInt(), 0);
    c.movePosition(QTextCursor::Right);
    e.setTextCursor(c);
    // Another step within the same run must not emit, so only a change of style is signalled.
    QCOMPARE(text.count(), 1);      // same style: no signal
    c.movePosition(QTextCursor::Start);
    c.movePosition(QTextCursor::Right);
    e.setTextCursor(c);
    QCOMPARE(text.last().at(0).toInt(), 1);
    QCOMPARE(para.last().at(0).toInt(), 1);
    QCOMPARE(e.currentTextStyle(), 1);
}

void TestRichEdit::formattingDerivesStylesAndUndoes()
{
    RichEdit e;
    twoStylePage(e);
    const RichStyleSheet before = e.page().styles();
    QTextCursor c = e.textCursor();
    c.movePosition(QTextCursor::NextBlock);
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    e.setTextCursor(c);
    // No existing style matches the selection's style with italic set, so a new style is appended
    // that keeps the original name but is not standard, as checked below.
    e.changeTextStyle([](TextStyle &s) { s.italic = true; });
    const RichItemList items = e.page().items();
    const TextStyle &derived = e.page().styles().textStyle(items[1].styleNo);
    QVERIFY(items[1].styleNo >= before.textStyles.size());
    QVERIFY(derived.italic);
    QVERIFY(!derived.standard);
    QCOMPARE(derived.name, before.textStyles[0].name);
    // The same change again finds the derived style instead of adding another.
    e.changeTextStyle([](TextStyle &s) { s.italic = true; });
    QCOMPARE(e.page().styles().textStyles.size(), before.textStyles.size() + 1);
    // Taking it back returns to the original standard style.
    e.changeTextStyle([](TextStyle &s) { s.italic = false; });
    QCOMPARE(e.page().items()[1].styleNo, 0);
    // One undo brings back only the last change, the derived style number.
    e.undo();
    QCOMPARE(e.page().items()[1].styleNo, items[1].styleNo);
}

void TestRichEdit::copyPasteKeepsStyles()
{
    RichEdit e;
    twoStylePage(e);
    QTextCursor c = e.textCursor();
    // Selects the heading text from the start of the document to the end of its block.
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    e.setTextCursor(c);
    e.copy();
    // The copy carries the editor's own format along with a plain-text version.
    QVERIFY(QApplication::clipboard()->mimeData()->hasFormat(RichEdit::MimeType));
    QVERIFY(QApplication::clipboard()->mimeData()->text().contains("Title here"));
    c.movePosition(QTextCursor::End);
    e.setTextCursor(c);
    const int styles = int(e.page().styles().textStyles.size());
    e.paste();
    const RichItemList items = e.page().items();
    QCOMPARE(items.back().text, QString("Title here"));
    QCOMPARE(items.back().styleNo, 1);
    // Pasting within the same page reuses style 1 as it is, so the sheet does not grow.
    QCOMPARE(int(e.page().styles().textStyles.size()), styles);
}

void TestRichEdit::pasteBetweenPagesMergesStyles()
{
    RichEdit a, b;
    twoStylePage(a);
    // The target starts from a default style sheet without the heading style, so that style must
    // come along with the pasted data.
    b.page().setStyles(RichStyleSheet());
    b.page().setItems({RichItem::textItem("Target: ", 0, true, 0)});
    b.pageReset();
    QTextCursor c = a.textCursor();
    // Selects the whole of page a, both paragraphs.
    c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    a.setTextCursor(c);
    a.copy();
    QTextCursor bc = b.textCursor();
    bc.movePosition(QTextCursor::End);
    b.setTextCursor(bc);
    b.paste();
    const RichItemList items = b.page().items();
    // The first pasted paragraph joins the target paragraph; the heading style came along.
    QCOMPARE(items[0].text, QString("Target: "));
    QCOMPARE(items[1].text, QString("Title here"));
    const TextStyle &pasted = b.page().styles().textStyle(items[1].styleNo);
    QCOMPARE(pasted.name, QString("Heading"));
    QCOMPARE(pasted.size, 18);
    QCOMPARE(items[2].text, QString("Body text."));
    // The second pasted paragraph still starts a paragraph of its own.
    QVERIFY(items[2].paraStart);
}

void TestRichEdit::pasteForeign_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("text");          // the text run to look at
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<int>("size");              // 0: the base style's
    QTest::addColumn<int>("alignment");         // ParaAlignment, -1: any

    // Each row gives a mime type, the raw data, the run to look for and the style values that run
    // must end with.
    QTest::newRow("html bold") << "text/html" << QByteArray("<p>plain <b>strong</b> text</p>") << "strong" << true << false << 0 << -1;
    QTest::newRow("html plain run keeps base") << "text/html" << QByteArray("<p>plain <b>strong</b></p>") << "plain " << false
                                               << false << 0 << -1;
    QTest::newRow("html centred big") << "text/html"
                                      << QByteArray("<p>first</p><p align=\"center\"><span style=\"font-size:20pt; font-style:italic\">big</span></p>")
                                      << "big" << false << true << 20 << int(ParaAlignment::Center);
    // In RTF \fs counts half points, so \fs24 gives size 12 and \fs32 size 16.
    QTest::newRow("rtf bold italic") << "text/rtf" << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 one {\\b\\i two}\\par}")
                                     << "two" << true << true << 12 << -1;
    QTest::newRow("rtf right aligned") << "text/rtf" << QByteArray("{\\rtf1\\ansi first\\par\\pard\\qr\\fs32 right\\par}") << "right" << false
                                       << false << 16 << int(ParaAlignment::Right);
    QTest::newRow("rtf unicode") << "text/rtf" << QByteArray("{\\rtf1\\ansi\\uc1 gr\\u252?n\\par}") << QString::fromUtf8("gr\u00fcn")
                                 << false << false << 12 << -1;
}

void TestRichEdit::pasteForeign()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, data);
    QFETCH(QString, text);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(int, size);
    QFETCH(int, alignment);
    RichEdit e;
    twoStylePage(e);
    QTextCursor c = e.textCursor();
    c.movePosition(QTextCursor::End);
    e.setTextCursor(c);
    // The clipboard takes ownership of the mime data set on it.
    auto *mime = new QMimeData;
    mime->setData(format, data);
    QApplication::clipboard()->setMimeData(mime);
    e.paste();
    const RichItemList items = e.page().items();
    const RichItem *found = nullptr;
    const RichItem *para = nullptr;
    for (const RichItem &i : items) {
        // para follows the latest paragraph start, so when the run is found it holds the paragraph
        // containing that run.
        if (i.paraStart)
            para = &i;
        // A run in the caret's style joins the text before it.
        if (i.kind == RichItemKind::Text && i.text.endsWith(text)) {
            found = &i;
            break;
        }
    }
    // On failure the page's text is printed to show what was pasted.
    QVERIFY2(found, qPrintable(RichTextWriter::toText(e.page(), 0)));
    const TextStyle &ts = e.page().styles().textStyle(found->styleNo);
    QCOMPARE(ts.bold, bold);
    QCOMPARE(ts.italic, italic);
    // 10 is the base style's size, which rows with size 0 expect.
    QCOMPARE(ts.size, size ? size : 10);
    if (alignment >= 0)
        QCOMPARE(int(e.page().styles().paraStyle(para->paraNo).alignment), alignment);
    // A run that looks like an existing style takes that style instead of a copy.
    if (!bold && !italic && !size)
        QCOMPARE(found->styleNo, 0);
    // Everything pasted refers to styles of the sheet.
    for (const RichItem &i : items)
        QVERIFY(i.styleNo < e.page().styles().textStyles.size() && i.paraNo < e.page().styles().paraStyles.size());
}

void TestRichEdit::pasteSpecialPlainText()
{
    RichEdit e;
    twoStylePage(e);
    auto *mime = new QMimeData;
    mime->setHtml("<p><b>bold</b> words</p>");
    mime->setText("bold words");
    QApplication::clipboard()->setMimeData(mime);
    // With both HTML and plain text on the clipboard, both paste formats are offered.
    QVERIFY(e.pasteFormats().contains(RichEdit::PasteHtml));
    QVERIFY(e.pasteFormats().contains(RichEdit::PastePlainText));
    QTextCursor c = e.textCursor();
    c.movePosition(QTextCursor::End);
    e.setTextCursor(c);
    // Plain text drops the bold and joins the run at the caret, so the body item stays in style 0.
    e.pasteAs(RichEdit::PastePlainText);
    const RichItemList items = e.page().items();
    QCOMPARE(items.back().text, QString("Body text.bold words"));
    QCOMPARE(items.back().styleNo, 0);
}

void TestRichEdit::listsRestartAndStaySeparate()
{
    RichEdit e;
    RichStyleSheet s;
    s.listStyles << ListStyle::numbering();
    e.page().setStyles(s);
    e.page().setItems({RichItem::textItem("A", 0, true), RichItem::textItem("B", 0, true), RichItem::textItem("between", 0, true),
                       RichItem::textItem("C", 0, true), RichItem::textItem("D", 0, true)});
    e.pageReset();
    // Anchors at the start of block from and moves to the start of block to, so the selection
    // touches both blocks and everything between them.
    auto select = [&](int from, int to) {
        QTextCursor c(e.document()->findBlockByNumber(from));
        c.setPosition(e.document()->findBlockByNumber(to).position(), QTextCursor::KeepAnchor);
        e.setTextCursor(c);
    };
    select(0, 1);
    QTextCursor c = e.textCursor();
    // Turns paragraphs A and B into the first list.
    e.page().setList(c, 0, 0);
    select(3, 4);
    c = e.textCursor();
    e.page().setList(c, 0, 0, 1);     // a new list that restarts at 1
    auto markers = [](const RichPage &p) {
        QStringList out;
        for (QTextBlock b = p.document()->begin(); b.isValid(); b = b.next())
            out << RichPageRenderer::listMarkerText(b, p.styles());
        return out;
    };
    const QStringList expected{"1.", "2.", "", "1.", "2."};
    QCOMPARE(markers(e.page()), expected);
    // The same after saving and reopening, and in the text export.
    QByteArray content;
    QString style;
    // storePage fills content and style; load must rebuild the same items and the same restart.
    e.storePage(content, style);
    RichPage reopened;
    reopened.load(content, style);
    QCOMPARE(markers(reopened), expected);
    QCOMPARE(reopened.items(), e.page().items());
    const QString text = RichTextWriter::toText(reopened, 0);
    QVERIFY2(text.contains("1. C"), qPrintable(text));
    // Without a restart the second list numbers on.
    select(3, 4);
    c = e.textCursor();
    // Removing the list and setting it again without the restart value lets C and D number on from
    // B.
    e.page().removeList(c);
    e.page().setList(c, 0, 0);
    QCOMPARE(markers(e.page()), (QStringList{"1.", "2.", "", "3.", "4."}));
    e.storePage(content, style);
    reopened.load(content, style);
    QCOMPARE(markers(reopened), (QStringList{"1.", "2.", "", "3.", "4."}));
    // Backspace at the start of "D" takes it out of the list without leaving an
    // indent behind that saving would drop; undo puts it back.
    QTextCursor d(e.document()->findBlockByNumber(4));
    e.setTextCursor(d);
    QTest::keyClick(&e, Qt::Key_Backspace);
    QCOMPARE(markers(e.page()), (QStringList{"1.", "2.", "", "3.", ""}));
    QCOMPARE(e.document()->findBlockByNumber(4).blockFormat().indent(), 0);
    QCOMPARE(e.document()->findBlockByNumber(4).text(), QString("D"));
    e.undo();
    QCOMPARE(markers(e.page()), (QStringList{"1.", "2.", "", "3.", "4."}));
}

void TestRichEdit::storingKeepsCaretAndUndo()
{
    RichEdit e;
    twoStylePage(e);
    QTextCursor c = e.textCursor();
    c.movePosition(QTextCursor::End);
    e.setTextCursor(c);
    QTest::keyClicks(&e, " typed");
    // An unused derived style appears and is dropped from the stored form only.
    e.page().styles().textStyles.append(TextStyle{});
    e.page().styles().textStyles.last().name = "unused";
    const int caret = e.textCursor().position();
    QByteArray content;
    QString style;
    e.storePage(content, style);
    // Storing must not move the caret or clear the undo stack, so editing can go on.
    QCOMPARE(e.textCursor().position(), caret);
    QVERIFY(e.document()->isUndoAvailable());
    QVERIFY(!style.contains("unused"));
    // The unused style stays in the editor's own sheet; only the stored style text leaves it out.
    QVERIFY(e.page().styles().findTextStyle("unused") >= 0);
    // A single undo takes back the whole typed run, while the stored content still holds it, as
    // reloading shows.
    e.undo();
    QCOMPARE(e.page().items().back().text, QString("Body text."));
    RichEdit other;
    other.loadPage(content, style);
    QCOMPARE(other.page().items().back().text, QString("Body text. typed"));
    // A freshly loaded page has no undo history.
    QVERIFY(!other.document()->isUndoAvailable());
}

void TestRichEdit::typedAddressBecomesLink_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("href");
    QTest::addColumn<QString>("linkText");
    // href is the link target and linkText the text it covers; empty strings mean no link is
    // expected.
    QTest::newRow("www") << "see www.example.com " << "http://www.example.com" << "www.example.com";
    // The trailing dot ends the sentence and is left out of the link.
    QTest::newRow("https with dot") << "go to https://example.org/a. " << "https://example.org/a" << "https://example.org/a";
    QTest::newRow("mail") << "mail me@example.org\n" << "mailto:me@example.org" << "me@example.org";
    QTest::newRow("no address") << "just words " << "" << "";
}

void TestRichEdit::typedAddressBecomesLink()
{
    QFETCH(QString, typed);
    QFETCH(QString, href);
    QFETCH(QString, linkText);
    RichEdit e;
    e.pageReset();
    // Each character goes through the editor as a separate key; a newline is sent as the Return
    // key.
    for (const QChar ch : typed) {
        if (ch == '\n')
            QTest::keyClick(&e, Qt::Key_Return);
        else
            QTest::keyClicks(&e, QString(ch));
    }
    QString foundHref, foundText;
    // Keeps the last item that has a link; with none, both strings stay empty, as the "no address"
    // row expects.
    for (const RichItem &i : e.page().items())
        if (!i.href.isEmpty()) {
            foundHref = i.href;
            foundText = i.text;
        }
    QCOMPARE(foundHref, href);
    QCOMPARE(foundText, linkText);
    // The text typed after the address is not part of the link.
    QTest::keyClicks(&e, "x");
    QVERIFY(e.page().items().back().href.isEmpty());
}

void TestRichEdit::insertions()
{
    RichEdit e;
    twoStylePage(e);
    QTextCursor c = e.textCursor();
    c.movePosition(QTextCursor::End);
    e.setTextCursor(c);
    e.insertHorizontalLine();
    // The caret ends in the table's first cell, where the typed text and then the picture land, as
    // the checks on cells[0] show.
    e.insertTable(2, 3);
    QTest::keyClicks(&e, "cell");
    e.insertPicture(SamplePage::picture(40, 30, Qt::red), "red.png");
    QByteArray content;
    QString style;
    e.storePage(content, style);
    RichPage p;
    p.load(content, style);
    const RichItemList items = p.items();
    int lines = 0, tables = 0;
    for (const RichItem &i : items) {
        // The comparison adds 0 or 1.
        lines += i.kind == RichItemKind::HorizontalLine;
        if (i.isTable()) {
            ++tables;
            QCOMPARE(i.rows, 2);
            QCOMPARE(i.cols, 3);
            QCOMPARE(i.cells[0].items[0].text, QString("cell"));
            QCOMPARE(i.cells[0].items[1].kind, RichItemKind::Picture);
        }
    }
    QCOMPARE(lines, 1);
    QCOMPARE(tables, 1);
    // The stored content writes the horizontal line as a line of its own, hline.
    QVERIFY(content.contains("\nhline\n"));
    // Page break: added and removed at the caret.
    c.movePosition(QTextCursor::End);
    e.setTextCursor(c);
    e.insertPageBreak();
    // canRemovePageBreak reports a break at the caret: true right after insertion, false after
    // removal.
    QVERIFY(e.canRemovePageBreak());
    e.removePageBreak();
    QVERIFY(!e.canRemovePageBreak());
}

// Each file has its own QTEST_MAIN and so builds its own test program; the moc include supplies
// the Q_OBJECT code for the class declared in this .cpp file.
QTEST_MAIN(TestRichEdit)
#include "tst_RichEdit.moc"
