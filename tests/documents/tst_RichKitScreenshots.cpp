/*
 * Saves PNG screenshots of the rich-text editor, its menus and its dialogs into a screenshots
 * folder under the build directory, for people to look at; the checks only make sure each grab and
 * each save succeed. writeSample builds a styled page with headings, lists, a table, a picture, a
 * link, a bordered note and a milestone section. editor and background load that page into a
 * RichEdit, and dialogs fills each dialog with typical values. save() shows a widget, lets pending
 * events run and grabs it; initTestCase must create the folder first, because QImage::save does
 * not create folders.
 */
#include "RichActions.h"
#include "RichBackgroundDialog.h"
#include "RichBorderDialog.h"
#include "RichChoiceDialog.h"
#include "RichEdit.h"
#include "RichFindDialog.h"
#include "RichFontDialog.h"
#include "RichHyperlinkDialog.h"
#include "RichPage.h"
#include "RichPageLayout.h"
#include "RichPageSetupDialog.h"
#include "RichParagraphDialog.h"
#include "RichRuler.h"
#include "RichSymbolDialog.h"
#include "RichTableDialog.h"
#include "SamplePage.h"

#include <QDir>
#include <QMainWindow>
#include <QPainter>
#include <QMenuBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtTest>

// Pictures of the editor with a rich page and of each dialog, for looking at.
class TestRichKitScreenshots : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void editor();
    void dialogs();
    void background();

private:
    // Shows the widget, lets the event loop lay it out and paint it, then grabs it and writes it
    // as m_dir/name.
    void save(QWidget &w, const QString &name);
    // The screenshots folder; set by initTestCase before any other test runs.
    QString m_dir;
};

void TestRichKitScreenshots::initTestCase()
{
    // TW_BINARY_DIR comes from the build, so the pictures land in the build tree and not in the
    // sources.
    m_dir = QStringLiteral(TW_BINARY_DIR) + QStringLiteral("/screenshots");
    QDir().mkpath(m_dir);
}

void TestRichKitScreenshots::save(QWidget &w, const QString &name)
{
    w.show();
    // Processing events once lets pending layout and paint events run, so the grab shows the
    // finished widget.
    QApplication::processEvents();
    const QImage img = w.grab().toImage();
    QVERIFY(!img.isNull());
    QVERIFY(img.save(m_dir + QLatin1Char('/') + name));
}

// A page as a person would write it: headings in styles, lists, a table, pictures,
// links, a bordered note and a milestone section.
static void writeSample(RichPage &page)
{
    // Text style 0 and paragraph style 0 stay the defaults; the styles appended below take the
    // next indices, which the enums N to C and PBody to PCenter mirror.
    RichStyleSheet s;
    s.textStyles[0].fontName = "DejaVu Sans";
    s.textStyles[0].size = 11;
    s.textStyles[0].standard = true;
    TextStyle h1;
    h1.name = "Heading 1";
    h1.fontName = "DejaVu Sans";
    h1.size = 20;
    h1.bold = true;
    h1.color = QColor(0x1f, 0x3b, 0x64);
    h1.standard = true;
    // Heading 2 copies Heading 1, so it keeps the font, bold and standard flag and changes only
    // name, size and colour.
    TextStyle h2 = h1;
    h2.name = "Heading 2";
    h2.size = 14;
    h2.color = QColor(0x2f, 0x5c, 0x96);
    TextStyle link;
    link.name = "Link";
    link.fontName = "DejaVu Sans";
    link.size = 11;
    link.color = QColor(0x1a, 0x5f, 0xb4);
    link.underline = true;
    // Strong and Code start from the normal style, so they keep its font and size unless they set
    // their own.
    TextStyle strong = s.textStyles[0];
    strong.name = "Strong";
    strong.bold = true;
    strong.standard = true;
    TextStyle code = s.textStyles[0];
    code.name = "Code";
    code.fontName = "DejaVu Sans Mono";
    code.size = 10;
    code.backColor = QColor(0xf0, 0xf0, 0xf0);
    s.textStyles << h1 << h2 << link << strong << code;
    ParaStyle body;
    body.name = "Body";
    body.spaceAfter = 8;
    body.lineSpacing = 115;
    body.alignment = ParaAlignment::Justify;
    body.standard = true;
    ParaStyle ph1;
    ph1.name = "Heading 1";
    ph1.spaceBefore = 6;
    ph1.spaceAfter = 10;
    ph1.keepWithNext = true;
    ph1.border.style = BorderStyle::Single;
    ph1.border.color = QColor(0x9f, 0xb6, 0xd4);
    // Of the four sides only the bottom stays on, so Heading 1 is underlined by a rule.
    ph1.border.left = ph1.border.top = ph1.border.right = false;
    ph1.border.offsets = {0, 0, 0, 4};
    ph1.standard = true;
    ParaStyle ph2;
    ph2.name = "Heading 2";
    ph2.spaceBefore = 12;
    ph2.spaceAfter = 6;
    ph2.keepWithNext = true;
    ph2.standard = true;
    ParaStyle note;
    note.name = "Note";
    note.leftIndent = 12;
    note.rightIndent = 12;
    note.spaceAfter = 10;
    note.border.style = BorderStyle::Single;
    note.border.color = QColor(0xe0, 0xa8, 0x30);
    note.border.width = 1;
    // Border and background use the same offsets, so the fill reaches exactly to the border line.
    note.border.offsets = {8, 6, 8, 6};
    note.background.color = QColor(0xff, 0xf6, 0xdc);
    note.background.offsets = {8, 6, 8, 6};
    // List and Centered copy Body's spacing and line height and change only name, spacing or
    // alignment.
    ParaStyle list = body;
    list.name = "List";
    list.spaceAfter = 2;
    list.alignment = ParaAlignment::Left;
    ParaStyle centered = body;
    centered.name = "Centered";
    centered.alignment = ParaAlignment::Center;
    s.paraStyles << body << ph1 << ph2 << note << list << centered;
    // Bullets get list index 0 and numbering index 1; the Goals markers pass 0 and the Steps
    // markers pass 1.
    s.listStyles << ListStyle::bullets() << ListStyle::numbering();
    page.setStyles(s);
    // The order must match the order of the appends above: Code is text style 5 and Centered is
    // paragraph style 6.
    enum { N = 0, H1, H2, L, B, C };
    enum { PBody = 1, PH1, PH2, PNote, PList, PCenter };
    RichItemList it;
    // Items that pass true and a paragraph number head each paragraph here; the items after them
    // omit both.
    it.push_back(RichItem::textItem("Release Plan 2.4", H1, true, PH1));
    it.push_back(RichItem::textItem("This document describes how the ", N, true, PBody));
    it.push_back(RichItem::textItem("2.4 release", B));
    it.push_back(RichItem::textItem(" is planned, built and shipped. It collects the decisions of the team, the open "
                                    "risks and the dates everybody works towards. See the ", N));
    RichItem site = RichItem::textItem("project site", L);
    site.href = "https://example.org/project";
    it.push_back(site);
    it.push_back(RichItem::textItem(" for the full history.", N));
    it.push_back(RichItem::textItem("Goals", H2, true, PH2));
    for (const char *g : {"Faster start-up on large projects", "Printing with the same layout as the screen",
                          "Documents that keep their styles when copied between pages"}) {
        it.push_back(RichItem::listMarker(0, 0));
        // listMarker takes no paragraph style, so the marker just pushed gets the list style
        // through back().
        it.back().paraNo = PList;
        it.push_back(RichItem::textItem(g, N));
    }
    it.push_back(RichItem::textItem("Steps", H2, true, PH2));
    for (const char *g : {"Freeze the feature list", "Run the full test suite on every platform", "Publish the release notes"}) {
        it.push_back(RichItem::listMarker(1, 0));
        it.back().paraNo = PList;
        it.push_back(RichItem::textItem(g, N));
    }
    it.push_back(RichItem::textItem("Note: ", B, true, PNote));
    it.push_back(RichItem::textItem("the release branch is created one week before the freeze; fixes go to "
                                    "the branch first and are merged back afterwards.", N));
    it.push_back(RichItem::textItem("Schedule", H2, true, PH2));
    // A table of 4 rows and 3 columns; each cell carries its own row and col, which index the text
    // array below.
    RichItem table = RichItem::table(4, 3);
    table.tableFormat.borderColor = QColor(0xa0, 0xa8, 0xb4);
    table.tableFormat.cellPadding = 5;
    const char *cells[4][3] = {{"Milestone", "Date", "Owner"},
                               {"Feature freeze", "12 March", "Anna"},
                               {"Release candidate", "26 March", "Ben"},
                               {"Release", "9 April", "Chris"}};
    for (RichCell &cell : table.cells) {
        // Header cells in row 0 use the Strong style and a blue ground; every cell uses the List
        // paragraph style for its small spacing.
        cell.items = {RichItem::textItem(cells[cell.row][cell.col], cell.row == 0 ? B : N, true, PList)};
        if (cell.row == 0)
            cell.background = QColor(0xdd, 0xe6, 0xf2);
    }
    it.push_back(table);
    // The trailing spaces keep the picture apart from the text in the centred paragraph.
    it.push_back(RichItem::textItem("The build status of the last night:  ", N, true, PCenter));
    it.push_back(RichItem::picture(SamplePage::picture(120, 60, QColor(0x7f, 0xc9, 0x7f)), "status.png"));
    // An opening and a closing marker enclose the text that belongs only to the milestone.
    it.push_back(RichItem::markerItem(TMilestoneDiv::opening("{6F9619FF-8B86-D011-B42D-00C04FC964FF}", "2.4")));
    it.push_back(RichItem::textItem(" Only in 2.4: the new print preview. ", N));
    it.push_back(RichItem::markerItem(TMilestoneDiv::closing()));
    page.setItems(it);
}

void TestRichKitScreenshots::editor()
{
    QMainWindow w;
    w.resize(1100, 860);
    w.setWindowTitle("Document Editor");
    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The ruler is given the editor and is placed above it in the same column.
    auto *edit = new RichEdit;
    auto *ruler = new RichRuler(edit);
    layout->addWidget(ruler);
    layout->addWidget(edit);
    w.setCentralWidget(central);
    RichActions actions(&w);
    actions.fillMenuBar(w.menuBar());
    w.addToolBar(actions.createFormatToolBar(&w));
    w.addToolBar(actions.createFontToolBar(&w));
    // The page is filled before pageReset, so the editor shows the sample; the actions get the
    // editor afterwards.
    writeSample(edit->page());
    edit->pageReset();
    actions.setEditor(edit);
    // The caret in the note, so the ruler shows its indents.
    QTextCursor c(edit->document()->findBlockByNumber(10));
    // One step right puts the caret inside the note's text.
    c.movePosition(QTextCursor::Right);
    edit->setTextCursor(c);
    w.show();
    // Waits until the window is on screen, so the grab does not capture an unpainted window.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    save(w, "richkit_editor.png");
    // The same page as printed (A4, 20 mm margins) for comparison.
    QTextCursor sel = edit->textCursor();
    // The anchor stays at the start and the cursor moves two blocks down, so the selection covers
    // blocks 0 and 1 whole.
    sel.movePosition(QTextCursor::Start);
    sel.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, 2);
    edit->setTextCursor(sel);
    save(w, "richkit_editor_selection.png");
    // Each menu is popped up and events are processed once so it is laid out before save grabs it.
    QMenu *table = actions.createMenu(RichActions::TableMenu, &w);
    table->popup(w.mapToGlobal(QPoint(300, 30)));
    QApplication::processEvents();
    save(*table, "richkit_menu_table.png");
    QMenu *para = actions.createMenu(RichActions::ParagraphMenu, &w);
    para->popup(w.mapToGlobal(QPoint(200, 30)));
    QApplication::processEvents();
    save(*para, "richkit_menu_paragraph.png");
}

void TestRichKitScreenshots::dialogs()
{
    TextStyle a, b;
    a.fontName = "DejaVu Sans";
    a.size = 12;
    a.bold = true;
    // b starts as a copy of a and differs only in size and underline, so the mixed dialog shows
    // those fields as undecided.
    b = a;
    b.size = 14;
    b.underline = true;
    RichFontDialog font;
    font.setValues(TextStyleValues::of({a}));
    save(font, "richkit_dialog_font.png");
    RichFontDialog mixed;
    mixed.setValues(TextStyleValues::of({a, b}));
    save(mixed, "richkit_dialog_font_mixed.png");
    ParaStyle p;
    p.leftIndent = 48;
    // A negative first-line indent against a 48 left indent gives a hanging indent of 24.
    p.firstIndent = -24;
    p.spaceAfter = 8;
    p.lineSpacing = 150;
    p.keepWithNext = true;
    // Two tab stops: a left one at 96 and a right one at 300 with a dot leader.
    p.tabs = {TabStop{96, TabAlignment::Left, {}}, TabStop{300, TabAlignment::Right, "."}};
    RichParagraphDialog para;
    para.setValues(ParaStyleValues::of({p}));
    save(para, "richkit_dialog_paragraph.png");
    p.border.style = BorderStyle::Double;
    p.border.color = QColor(0x30, 0x60, 0xa0);
    p.border.offsets = {6, 4, 6, 4};
    p.background.color = QColor(0xe8, 0xf0, 0xfa);
    RichBorderDialog border;
    border.setValues(BorderValues::of({p}));
    save(border, "richkit_dialog_border.png");
    RichTableDialog insert(RichTableDialog::Insert);
    save(insert, "richkit_dialog_insert_table.png");
    RichTableDialog props(RichTableDialog::Properties);
    // Two rows and four columns, matching the four column widths; the 0 entry gives one column
    // with no set width.
    props.setSize(2, 4);
    RichTableFormat widths;
    widths.columnWidths = {30, 0, 25, 15};
    props.setFormat(widths);
    props.setCellValues(QColor(0xdd, 0xe6, 0xf2), CellVAlign::Middle);
    save(props, "richkit_dialog_table_properties.png");
    RichHyperlinkDialog link;
    link.setText("project site", true);
    link.setTarget("https://example.org/project");
    save(link, "richkit_dialog_hyperlink.png");
    RichSymbolDialog symbol;
    save(symbol, "richkit_dialog_symbol.png");
    RichFindDialog find;
    find.setReplaceMode(true);
    find.setFindText("release");
    find.setReplaceText("Release");
    save(find, "richkit_dialog_replace.png");
    RichPageSetupDialog setup;
    save(setup, "richkit_dialog_page_setup.png");
    RichChoiceDialog paste("Paste Special", "&As:", {"Rich text with its styles", "Formatted text (HTML)", "Unformatted text"});
    save(paste, "richkit_dialog_paste_special.png");

    // The fill colour chooser with its "No Color" button, as the action shows it.
    QMainWindow w;
    // The fill colour dialog is reached only through the action, so a real window with an editor
    // is set up for it.
    auto *edit = new RichEdit;
    w.setCentralWidget(edit);
    RichActions actions(&w);
    actions.setEditor(edit);
    bool shown = false;
    // Replaces the modal run with a grab; returning Rejected means the action applies nothing to
    // the editor.
    actions.runDialog = [&](QDialog &d) {
        save(d, "richkit_dialog_fill_color.png");
        shown = true;
        return int(QDialog::Rejected);
    };
    actions.action(RichActions::FontBackColor)->trigger();
    QVERIFY(shown);
}

// A light paper texture: a soft speckle on warm white, seamless when tiled.
static QImage paperTile()
{
    QImage img(64, 64, QImage::Format_RGB32);
    // A fixed seed makes the tile the same on every run, so the screenshots do not change between
    // runs.
    quint32 seed = 7;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // A linear congruential step; its top four bits give 0 to 15, so n runs from -8 to 7.
            seed = seed * 1664525u + 1013904223u;
            const int n = int(seed >> 28) - 8;
            // n divided by 3 or 2 shifts each channel by at most 4, so red stays in 248 to 252,
            // green in 242 to 249 and blue in 232 to 239.
            img.setPixel(x, y, qRgb(250 + n / 3, 246 + n / 2, 236 + n / 2));
        }
    return img;
}

void TestRichKitScreenshots::background()
{
    RichEdit edit;
    edit.resize(1000, 700);
    writeSample(edit.page());
    // pageReset runs after the page is filled, as in editor, so the background is shown behind the
    // sample.
    edit.pageReset();
    RichBackground bg;
    bg.color = QColor(0xf4, 0xf1, 0xe8);
    bg.image = paperTile();
    edit.setPageBackground(bg);
    save(edit, "richkit_editor_background.png");

    // The first printed page (A4 at 96 dpi, 20 mm margins) on the same background.
    const qreal mm = 96.0 / 25.4;
    const QSizeF paper(210 * mm, 297 * mm);
    // The layout area is the paper minus 20 mm on each side, about 642 by 971 pixels.
    const RichPageLayout layout(edit.page(), QSizeF(paper.width() - 40 * mm, paper.height() - 40 * mm));
    QImage sheet(paper.toSize(), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    {
        // The painter lives only inside this block, so it has ended painting before the sheet is
        // saved.
        QPainter p(&sheet);
        // The background covers the whole sheet; only then does the translation move the page
        // content inside the margins.
        layout.drawBackground(p, QRectF(QPointF(0, 0), paper));
        p.translate(20 * mm, 20 * mm);
        layout.drawPage(p, 0);
    }
    QVERIFY(sheet.save(m_dir + "/richkit_print_background.png"));

    RichBackgroundDialog dialog;
    // The dialog is shown with the tiled paper texture first and with a centred logo afterwards.
    bg.style = RichBackground::Tiled;
    dialog.setBackground(bg);
    save(dialog, "richkit_dialog_background.png");
    // An alpha of 60 makes the logo translucent over the page.
    QImage logo(120, 60, QImage::Format_ARGB32);
    logo.fill(QColor(0x2f, 0x5c, 0x96, 60));
    bg.image = logo;
    bg.style = RichBackground::Centered;
    // A default QColor is invalid, which leaves the background with no colour, only the centred
    // image.
    bg.color = QColor();
    dialog.setBackground(bg);
    save(dialog, "richkit_dialog_background_centered.png");
}

QTEST_MAIN(TestRichKitScreenshots)
#include "tst_RichKitScreenshots.moc"
