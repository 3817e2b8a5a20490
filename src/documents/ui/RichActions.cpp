/*
 * Holds the action set of a rich-text page editor. It creates one QAction per Id, builds menus,
 * toolbars and the context menu from them, and sends every triggered action through trigger() to a
 * handler for its group (file, edit, font, paragraph, format, insert, table). setEditor binds all
 * actions to one RichEdit. updateStates keeps their enabled and checked states in step with that
 * editor's cursor, current text and paragraph styles, and table. Formatting changes go through the
 * editor's changeTextStyle and changeParaStyle, and every dialog runs through the runDialog hook.
 */
#include "RichActions.h"

#include "AppError.h"
#include "RichBorderDialog.h"
#include "RichChoiceDialog.h"
#include "RichEdit.h"
#include "RichFindDialog.h"
#include "RichBackgroundDialog.h"
#include "RichFontDialog.h"
#include "RichFormats.h"
#include "RichHyperlinkDialog.h"
#include "RichIcons.h"
#include "RichPage.h"
#include "RichPageFile.h"
#include "RichPageRenderer.h"
#include "RichParagraphDialog.h"
#include "RichPageSetupDialog.h"
#include "RichSymbolDialog.h"
#include "RichTableDialog.h"
#include "RichHtmlWriter.h"
#include "RichRtfWriter.h"
#include "RichTextWriter.h"
#include "UserInteraction.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFileInfo>
#include <QFontDialog>
#include <QImageReader>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSet>
#include <QTextBlock>
#include <QTextList>
#include <QTextTable>
#include <QToolBar>

using namespace RichFormats;

namespace {

// These sizes feed the Grow and Shrink commands and the size box. They must stay in ascending
// order, because nextSize scans them in order.
const int FontSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// When growing, returns the first preset above size, for example 11 becomes 12 and 30 becomes 36.
// Above 72 it adds 12, capped at 1638. When shrinking, returns the largest preset below size, for
// example 13 becomes 12. At 8 or less it steps down by one, never below 1.
int nextSize(int size, bool grow)
{
    if (grow) {
        for (int s : FontSizes)
            if (s > size)
                return s;
        return std::min(1638, size + 12);
    }
    for (int i = int(std::size(FontSizes)) - 1; i >= 0; --i)
        if (FontSizes[i] < size)
            return FontSizes[i];
    return std::max(1, size - 1);
}

// Modes 0 to 4 follow the order of the choices in the Change Case dialog.
QString changeCase(const QString &s, int mode)
{
    QString t = s;
    switch (mode) {
    case 0: {       // Sentence case.
        // start is true at the beginning and after ".", "!", "?" or a paragraph break. The next
        // letter is raised and every other letter is lowered. For example, "hello. WORLD" becomes
        // "Hello. World".
        bool start = true;
        for (QChar &ch : t) {
            if (ch.isLetter()) {
                ch = start ? ch.toUpper() : ch.toLower();
                start = false;
            } else if (ch == QLatin1Char('.') || ch == QLatin1Char('!') || ch == QLatin1Char('?') || ch == QChar::ParagraphSeparator) {
                start = true;
            }
        }
        break;
    }
    case 1: t = t.toLower(); break;
    case 2: t = t.toUpper(); break;
    case 3: {       // Title Case
        bool start = true;
        for (QChar &ch : t) {
            if (ch.isLetter()) {
                ch = start ? ch.toUpper() : ch.toLower();
                start = false;
            } else {
                // Any character that is neither a letter, a digit nor an apostrophe starts a new
                // word. For example, "it's o'neil 3rd" becomes "It's O'neil 3rd".
                start = !ch.isLetterOrNumber() && ch != QLatin1Char('\'');
            }
        }
        break;
    }
    default:        // tOGGLE cASE
        // Characters without case come back unchanged from toUpper.
        for (QChar &ch : t)
            ch = ch.isUpper() ? ch.toLower() : ch.toUpper();
        break;
    }
    // Changes that alter the length (German sharp s) are left out character by character.
    if (t.size() != s.size())
        return s;
    return t;
}

QTextTable *tableAt(const QTextCursor &c)
{
    return c.currentTable();
}

// The selected cells: rows and columns as a rectangle.
struct CellRange
{
    QTextTable *table = nullptr;
    int row = 0, col = 0, rows = 1, cols = 1;
};

// A selection of a cell rectangle comes straight from selectedTableCells. Otherwise the current
// cell with its spans is used, widened to cover both ends of a selection that crosses cells. For
// example, a selection from cell (1,0) to cell (2,2) without spans gives row 1, col 0, rows 2,
// cols 3. Outside a table, table stays null and the rest stays 0, 0, 1, 1.
CellRange cellRange(const QTextCursor &c)
{
    CellRange r;
    r.table = tableAt(c);
    if (!r.table)
        return r;
    int fr = -1, nr = -1, fc = -1, nc = -1;
    c.selectedTableCells(&fr, &nr, &fc, &nc);
    // selectedTableCells reports a negative row or a zero count when the selection is not a
    // rectangle of cells.
    if (fr >= 0 && nr > 0) {
        r.row = fr;
        r.rows = nr;
        r.col = fc;
        r.cols = nc;
    } else {
        const QTextTableCell cell = r.table->cellAt(c);
        r.row = cell.row();
        r.col = cell.column();
        r.rows = cell.rowSpan();
        r.cols = cell.columnSpan();
        // A selection inside one table that spans cells.
        if (c.hasSelection()) {
            const QTextTableCell a = r.table->cellAt(c.selectionStart()), b = r.table->cellAt(c.selectionEnd());
            if (a.isValid() && b.isValid()) {
                r.row = std::min(a.row(), b.row());
                r.col = std::min(a.column(), b.column());
                r.rows = std::max(a.row() + a.rowSpan(), b.row() + b.rowSpan()) - r.row;
                r.cols = std::max(a.column() + a.columnSpan(), b.column() + b.columnSpan()) - r.col;
            }
        }
    }
    return r;
}

// Reads a table's format as the dialog's values. A table with no border style gets width 0, and
// only percentage lengths are kept as integer percents (other lengths give 0). The column widths
// are kept only when there is one constraint per column and at least one of them is non-zero;
// otherwise the list is left empty.
RichTableFormat richTableFormat(const QTextTable *t)
{
    const QTextTableFormat f = t->format();
    RichTableFormat tf;
    tf.borderWidth = f.borderStyle() == QTextFrameFormat::BorderStyle_None ? 0 : int(f.border());
    tf.borderColor = f.borderBrush().color();
    tf.cellPadding = int(f.cellPadding());
    tf.cellSpacing = int(f.cellSpacing());
    tf.widthPercent = f.width().type() == QTextLength::PercentageLength ? int(f.width().rawValue()) : 0;
    tf.background = f.background().style() == Qt::NoBrush ? QColor() : f.background().color();
    const QList<QTextLength> widths = f.columnWidthConstraints();
    if (widths.size() == t->columns())
        for (const QTextLength &w : widths)
            tf.columnWidths << (w.type() == QTextLength::PercentageLength ? qRound(w.rawValue()) : 0);
    if (std::all_of(tf.columnWidths.begin(), tf.columnWidths.end(), [](int w) { return w == 0; }))
        tf.columnWidths.clear();
    return tf;
}

// Reverse of richTableFormat. A width of 0 becomes a default QTextLength. Column constraints are
// set only when the list has one entry per column; otherwise they are cleared. A border width of 0
// also switches the border style to none.
void applyTableFormat(QTextTable *t, const RichTableFormat &tf)
{
    QTextTableFormat f = t->format();
    f.setBorder(tf.borderWidth);
    f.setBorderBrush(tf.borderColor);
    f.setBorderStyle(tf.borderWidth > 0 ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None);
    f.setCellPadding(tf.cellPadding);
    f.setCellSpacing(tf.cellSpacing);
    f.setWidth(tf.widthPercent > 0 ? QTextLength(QTextLength::PercentageLength, tf.widthPercent) : QTextLength());
    if (tf.background.isValid())
        f.setBackground(tf.background);
    else
        f.clearBackground();
    QList<QTextLength> widths;
    if (tf.columnWidths.size() == t->columns())
        for (int w : tf.columnWidths)
            widths << (w > 0 ? QTextLength(QTextLength::PercentageLength, w) : QTextLength());
    f.setColumnWidthConstraints(widths);
    t->setFormat(f);
}

} // namespace

// The default page layout is A4 portrait with 20 mm margins. createActions must run before
// updateStates, which indexes m_actions.
RichActions::RichActions(QWidget *dialogParent)
    : QObject(dialogParent), m_dialogParent(dialogParent),
      m_pageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter)
{
    // By default each dialog runs modally, and its exec() result decides acceptance.
    runDialog = [](QDialog &d) { return d.exec(); };
    createActions();
    updateStates();
}

RichActions::~RichActions() = default;

// Creates an action, registers it in m_actions under its id, and routes its triggered signal to
// trigger(id). The object name carries the number of the id. The tooltip is the text without "&"
// and "...", plus the shortcut. For example, "Save &As..." with Ctrl+Shift+S gives "Save As
// (Ctrl+Shift+S)", with the key text in the platform's own spelling.
QAction *RichActions::make(Id id, const QString &text, const QKeySequence &shortcut, bool checkable)
{
    auto *a = new QAction(RichIcons::icon(id), text, this);
    a->setShortcut(shortcut);
    a->setCheckable(checkable);
    a->setObjectName(QStringLiteral("richAction%1").arg(int(id)));
    QString tip = text;
    tip.remove(QLatin1Char('&'));
    tip.remove(QStringLiteral("..."));
    if (!shortcut.isEmpty())
        tip += QStringLiteral(" (%1)").arg(shortcut.toString(QKeySequence::NativeText));
    a->setToolTip(tip);
    connect(a, &QAction::triggered, this, [this, id] { trigger(id); });
    m_actions[id] = a;
    return a;
}

void RichActions::createActions()
{
    make(FileNew, tr("&New"), QKeySequence::New);
    make(FileOpen, tr("&Open..."), QKeySequence::Open);
    make(FileSave, tr("&Save"), QKeySequence::Save);
    make(FileSaveAs, tr("Save &As..."), QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    make(FileExport, tr("&Export..."));
    make(FilePageSetup, tr("Page Set&up..."));
    make(FilePrintPreview, tr("Print Pre&view..."));
    make(FilePrint, tr("&Print..."), QKeySequence::Print);

    make(EditUndo, tr("&Undo"), QKeySequence::Undo);
    make(EditRedo, tr("&Redo"), QKeySequence(QStringLiteral("Ctrl+Y")));
    make(EditCut, tr("Cu&t"), QKeySequence::Cut);
    make(EditCopy, tr("&Copy"), QKeySequence::Copy);
    make(EditPaste, tr("&Paste"), QKeySequence::Paste);
    make(EditPasteSpecial, tr("Paste &Special..."), QKeySequence(QStringLiteral("Ctrl+Shift+V")));
    make(EditFind, tr("&Find..."), QKeySequence::Find);
    make(EditFindNext, tr("Find &Next"), QKeySequence(QStringLiteral("F3")));
    make(EditReplace, tr("R&eplace..."), QKeySequence(QStringLiteral("Ctrl+H")));
    make(EditCharCase, tr("C&hange Case..."), QKeySequence(QStringLiteral("Shift+F3")));
    make(EditInsertPageBreak, tr("Insert Page &Break"), QKeySequence(QStringLiteral("Ctrl+Return")));
    make(EditRemovePageBreak, tr("Re&move Page Break"));
    make(EditSelectAll, tr("Select &All"), QKeySequence::SelectAll);

    // "Fonts..." is the platform's standard font dialog (family, style, size, effects);
    // "Font..." the kit's own, with every value a text style holds.
    make(FontFonts, tr("Fo&nts..."));
    make(FontFont, tr("&Font..."), QKeySequence(QStringLiteral("Ctrl+D")));
    make(FontBold, tr("&Bold"), QKeySequence::Bold, true);
    make(FontItalic, tr("&Italic"), QKeySequence::Italic, true);
    make(FontUnderline, tr("&Underline"), QKeySequence::Underline, true);
    make(FontStrikeOut, tr("&Strikeout"), QKeySequence(), true);
    make(FontAllCaps, tr("&All Capitals"), QKeySequence(QStringLiteral("Ctrl+Shift+A")), true);
    make(FontOverline, tr("&Overline"), QKeySequence(), true);
    make(FontShrink, tr("S&hrink Font"), QKeySequence(QStringLiteral("Ctrl+Shift+<")));
    make(FontGrow, tr("&Grow Font"), QKeySequence(QStringLiteral("Ctrl+Shift+>")));
    make(FontShrinkOnePoint, tr("Shrink Font by &One Point"), QKeySequence(QStringLiteral("Ctrl+[")));
    make(FontGrowOnePoint, tr("Grow Font by O&ne Point"), QKeySequence(QStringLiteral("Ctrl+]")));
    make(FontColor, tr("Text &Color..."));
    make(FontBackColor, tr("Text Bac&kground Color..."));

    make(ParaParagraph, tr("&Paragraph..."));
    make(ParaBorders, tr("Paragraph &Borders and Background..."));
    make(ParaAlignLeft, tr("Align &Left"), QKeySequence(QStringLiteral("Ctrl+L")), true);
    make(ParaAlignCenter, tr("&Center"), QKeySequence(QStringLiteral("Ctrl+E")), true);
    make(ParaAlignRight, tr("Align &Right"), QKeySequence(QStringLiteral("Ctrl+R")), true);
    make(ParaJustify, tr("&Justify"), QKeySequence(QStringLiteral("Ctrl+J")), true);
    // The group makes the four alignment actions exclusive, so checking one unchecks the others.
    auto *align = new QActionGroup(this);
    for (Id id : {ParaAlignLeft, ParaAlignCenter, ParaAlignRight, ParaJustify})
        align->addAction(m_actions[id]);
    make(ParaBulletsNumbering, tr("Bullets and &Numbering..."));
    make(ParaBullets, tr("&Bullets"), QKeySequence(), true);
    make(ParaNumbering, tr("N&umbering"), QKeySequence(), true);
    make(ParaWordWrap, tr("&Word Wrap"), QKeySequence(), true);
    make(ParaIndentDec, tr("&Decrease Indent"), QKeySequence(QStringLiteral("Ctrl+Shift+M")));
    make(ParaIndentInc, tr("&Increase Indent"), QKeySequence(QStringLiteral("Ctrl+M")));
    make(ParaLineSpacing100, tr("Line Spacing &100%"), QKeySequence(QStringLiteral("Ctrl+1")), true);
    make(ParaLineSpacing150, tr("Line Spacing 15&0%"), QKeySequence(QStringLiteral("Ctrl+5")), true);
    make(ParaLineSpacing200, tr("Line Spacing &200%"), QKeySequence(QStringLiteral("Ctrl+2")), true);
    auto *spacing = new QActionGroup(this);
    for (Id id : {ParaLineSpacing100, ParaLineSpacing150, ParaLineSpacing200})
        spacing->addAction(m_actions[id]);
    make(ParaBackColor, tr("Paragraph Back&ground Color..."));

    make(FormatBackground, tr("&Background..."));
    make(FormatBackColor, tr("Background &Color..."));
    make(FormatFillColor, tr("&Fill Color..."));
    make(FormatItemProperties, tr("Object &Properties..."));

    make(InsertFile, tr("&File..."));
    make(InsertPicture, tr("&Picture..."));
    make(InsertHLine, tr("&Horizontal Line"));
    make(InsertHyperlink, tr("Hyper&link..."), QKeySequence(QStringLiteral("Ctrl+K")));
    make(InsertSymbol, tr("&Symbol..."));

    make(TableInsert, tr("&Insert Table..."));
    make(TableInsertColLeft, tr("Insert Column &Left"));
    make(TableInsertColRight, tr("Insert Column &Right"));
    make(TableInsertRowAbove, tr("Insert Row &Above"));
    make(TableInsertRowBelow, tr("Insert Row &Below"));
    make(TableDeleteRows, tr("Delete R&ows"));
    make(TableDeleteCols, tr("Delete Col&umns"));
    make(TableDelete, tr("&Delete Table"));
    make(TableSelectTable, tr("Select &Table"));
    make(TableSelectCols, tr("Select Colu&mns"));
    make(TableSelectRows, tr("Select Ro&ws"));
    make(TableSelectCell, tr("Select C&ell"));
    make(CellVAlignTop, tr("Align &Top"), QKeySequence(), true);
    make(CellVAlignMiddle, tr("Align &Middle"), QKeySequence(), true);
    make(CellVAlignBottom, tr("Align &Bottom"), QKeySequence(), true);
    make(CellVAlignDefault, tr("&Default Alignment"), QKeySequence(), true);
    auto *valign = new QActionGroup(this);
    for (Id id : {CellVAlignTop, CellVAlignMiddle, CellVAlignBottom, CellVAlignDefault})
        valign->addAction(m_actions[id]);
    make(CellBorderLeft, tr("&Left Border"), QKeySequence(), true);
    make(CellBorderTop, tr("&Top Border"), QKeySequence(), true);
    make(CellBorderRight, tr("&Right Border"), QKeySequence(), true);
    make(CellBorderBottom, tr("&Bottom Border"), QKeySequence(), true);
    make(CellBorderAll, tr("&All Borders"));
    make(CellBorderNone, tr("&No Borders"));
    make(TableSplitCells, tr("S&plit Cells"));
    make(TableMergeCells, tr("&Merge Cells"));
    make(TableShowGrid, tr("Show &Grid Lines"), QKeySequence(), true);
    make(TableProperties, tr("Table &Properties..."));

    // The context menu is built once and handed to every editor passed to setEditor.
    m_contextMenu = new QMenu(m_dialogParent);
    for (Id id : {EditCut, EditCopy, EditPaste, EditPasteSpecial})
        m_contextMenu->addAction(m_actions[id]);
    m_contextMenu->addSeparator();
    for (Id id : {FontFont, ParaParagraph, ParaBulletsNumbering, InsertHyperlink})
        m_contextMenu->addAction(m_actions[id]);
    m_contextMenu->addSeparator();
    QMenu *tableMenu = m_contextMenu->addMenu(RichIcons::icon(TableInsert), tr("&Table"));
    for (Id id : {TableInsertRowAbove, TableInsertRowBelow, TableInsertColLeft, TableInsertColRight, TableDeleteRows,
                  TableDeleteCols, TableMergeCells, TableSplitCells, TableProperties})
        tableMenu->addAction(m_actions[id]);
    m_contextMenu->addAction(m_actions[FormatItemProperties]);
}

// The titles are indexed by the Menu value, so their order must match the enum from FileMenu to
// TableMenu. A -1 in an id list adds a separator. The menu is parented to parent.
QMenu *RichActions::createMenu(Menu menu, QWidget *parent) const
{
    static const char *const titles[] = {"&File", "&Edit", "&Font", "&Paragraph", "F&ormat", "&Insert", "&Table"};
    auto *m = new QMenu(tr(titles[menu]), parent);
    auto add = [&](std::initializer_list<int> ids) {
        for (int id : ids) {
            if (id < 0)
                m->addSeparator();
            else
                m->addAction(m_actions[id]);
        }
    };
    switch (menu) {
    case FileMenu:
        add({FileNew, FileOpen, FileSave, FileSaveAs, FileExport, -1, FilePageSetup, FilePrintPreview, FilePrint});
        break;
    case EditMenu:
        add({EditUndo, EditRedo, -1, EditCut, EditCopy, EditPaste, EditPasteSpecial, -1, EditFind, EditFindNext,
             EditReplace, -1, EditCharCase, -1, EditInsertPageBreak, EditRemovePageBreak, -1, EditSelectAll});
        break;
    case FontMenu:
        add({FontFonts, FontFont, -1, FontBold, FontItalic, FontUnderline, FontStrikeOut, FontAllCaps, FontOverline, -1,
             FontShrink, FontGrow, FontShrinkOnePoint, FontGrowOnePoint, -1, FontColor, FontBackColor});
        break;
    case ParagraphMenu:
        add({ParaParagraph, ParaBorders, -1, ParaAlignLeft, ParaAlignCenter, ParaAlignRight, ParaJustify, -1,
             ParaBulletsNumbering, ParaBullets, ParaNumbering, -1, ParaWordWrap, ParaIndentDec, ParaIndentInc, -1,
             ParaLineSpacing100, ParaLineSpacing150, ParaLineSpacing200, -1, ParaBackColor});
        break;
    case FormatMenu:
        add({FormatBackground, FormatBackColor, FormatFillColor, -1, FormatItemProperties});
        break;
    case InsertMenu:
        add({InsertFile, InsertPicture, InsertHLine, InsertHyperlink, InsertSymbol});
        break;
    case TableMenu: {
        add({TableInsert, -1});
        QMenu *ins = m->addMenu(tr("I&nsert"));
        for (Id id : {TableInsertColLeft, TableInsertColRight, TableInsertRowAbove, TableInsertRowBelow})
            ins->addAction(m_actions[id]);
        QMenu *del = m->addMenu(tr("&Delete"));
        for (Id id : {TableDeleteRows, TableDeleteCols, TableDelete})
            del->addAction(m_actions[id]);
        QMenu *sel = m->addMenu(tr("&Select"));
        for (Id id : {TableSelectTable, TableSelectCols, TableSelectRows, TableSelectCell})
            sel->addAction(m_actions[id]);
        QMenu *va = m->addMenu(tr("Cell &Vertical Alignment"));
        for (Id id : {CellVAlignTop, CellVAlignMiddle, CellVAlignBottom, CellVAlignDefault})
            va->addAction(m_actions[id]);
        QMenu *br = m->addMenu(tr("Cell &Borders"));
        for (Id id : {CellBorderLeft, CellBorderTop, CellBorderRight, CellBorderBottom, CellBorderAll, CellBorderNone})
            br->addAction(m_actions[id]);
        add({-1, TableSplitCells, TableMergeCells, -1, TableShowGrid, -1, TableProperties});
        break;
    }
    default:
        break;
    }
    return m;
}

void RichActions::fillMenuBar(QMenuBar *bar) const
{
    // Adds one menu for each Menu value from 0 to MenuCount - 1.
    for (int m = 0; m < MenuCount; ++m)
        bar->addMenu(createMenu(Menu(m), bar));
}

QToolBar *RichActions::createFormatToolBar(QWidget *parent) const
{
    auto *bar = new QToolBar(tr("Formatting"), parent);
    bar->setIconSize(QSize(20, 20));
    // The ids are cast to int so they can sit in one list with the -1 separator marks.
    for (int id : {int(FileSave), int(FilePrint), -1, int(EditUndo), int(EditRedo), -1, int(FontColor), int(FontBold),
                   int(FontItalic), int(FontUnderline), -1, int(ParaAlignLeft), int(ParaAlignCenter), int(ParaAlignRight),
                   int(ParaJustify), -1, int(ParaNumbering), int(ParaBullets), int(ParaIndentDec), int(ParaIndentInc), -1,
                   int(InsertPicture), int(InsertHyperlink), int(TableInsert)}) {
        if (id < 0)
            bar->addSeparator();
        else
            bar->addAction(m_actions[id]);
    }
    return bar;
}

// Keeps the family and size boxes in m_fontName and m_fontSize, so updateFontBoxes can refresh
// them from the editor.
QToolBar *RichActions::createFontToolBar(QWidget *parent)
{
    auto *bar = new QToolBar(tr("Font"), parent);
    m_fontName = new QComboBox(bar);
    m_fontName->setObjectName(QStringLiteral("fontNameBox"));
    m_fontName->setEditable(true);
    m_fontName->addItems(QFontDatabase::families());
    m_fontName->setMinimumWidth(180);
    m_fontName->setInsertPolicy(QComboBox::NoInsert);
    m_fontSize = new QComboBox(bar);
    m_fontSize->setObjectName(QStringLiteral("fontSizeBox"));
    m_fontSize->setEditable(true);
    m_fontSize->setInsertPolicy(QComboBox::NoInsert);
    for (int s : FontSizes)
        m_fontSize->addItem(QString::number(s));
    m_fontSize->setMinimumWidth(64);
    bar->addWidget(m_fontName);
    bar->addWidget(m_fontSize);
    // Does nothing while updateFontBoxes is filling the boxes, so a refresh never restyles text. A
    // typed name must match a listed family, ignoring case, or the app beeps. The list's own
    // spelling of the family is the one applied.
    auto applyName = [this] {
        if (m_updatingBoxes || !m_editor)
            return;
        const QString name = m_fontName->currentText().trimmed();
        const int found = m_fontName->findText(name, Qt::MatchFixedString);
        if (found < 0) {
            QApplication::beep();
            return;
        }
        const QString family = m_fontName->itemText(found);
        m_editor->changeTextStyle([&](TextStyle &s) { s.fontName = family; });
        m_editor->setFocus();
    };
    auto applySize = [this] {
        if (m_updatingBoxes || !m_editor)
            return;
        bool ok = false;
        const int size = m_fontSize->currentText().trimmed().toInt(&ok);
        // Sizes outside 1 to 1638 are refused with a beep, the same range that loadFromIni and the
        // grow commands keep.
        if (!ok || size < 1 || size > 1638) {
            QApplication::beep();
            return;
        }
        m_editor->changeTextStyle([size](TextStyle &s) { s.size = size; });
        m_editor->setFocus();
    };
    // Both picking an entry and pressing Return in the edit field apply the value.
    connect(m_fontName, &QComboBox::activated, this, applyName);
    connect(m_fontName->lineEdit(), &QLineEdit::returnPressed, this, applyName);
    connect(m_fontSize, &QComboBox::activated, this, applySize);
    connect(m_fontSize->lineEdit(), &QLineEdit::returnPressed, this, applySize);
    updateFontBoxes();
    return bar;
}

void RichActions::updateFontBoxes()
{
    if (!m_fontName || !m_fontSize)
        return;
    // m_updatingBoxes stops the boxes' own signals from applying the values written here.
    m_updatingBoxes = true;
    const bool on = m_editor && m_editor->isEnabled();
    m_fontName->setEnabled(on);
    m_fontSize->setEnabled(on);
    if (on) {
        const TextStyle &s = m_editor->page().styles().textStyle(m_editor->currentTextStyle());
        const int i = m_fontName->findText(s.fontName, Qt::MatchFixedString);
        if (i >= 0)
            m_fontName->setCurrentIndex(i);
        // The stored name is shown even when it is not an installed family, so the box still shows
        // the style's font.
        m_fontName->setEditText(s.fontName);
        m_fontSize->setEditText(QString::number(s.size));
    }
    m_updatingBoxes = false;
}

void RichActions::setEditor(RichEdit *editor)
{
    // Connections to the previous editor are dropped first, so its signals no longer update these
    // actions.
    for (const auto &c : std::as_const(m_editorConnections))
        disconnect(c);
    m_editorConnections.clear();
    m_editor = editor;
    if (m_editor) {
        m_editorConnections << connect(m_editor, &RichEdit::stateChanged, this, &RichActions::updateStates);
        // If the editor is destroyed, m_editor becomes null, and trigger() then returns at once.
        m_editorConnections << connect(m_editor, &QObject::destroyed, this, [this] {
            m_editor = nullptr;
            updateStates();
        });
        m_editor->setContextMenu(m_contextMenu);
    }
    updateStates();
}

// First every action is enabled only if the editor is editable. Actions that are safe in a
// read-only editor are then switched back on whenever the editor is enabled. After that, each
// action's enabled and checked state is refined from the cursor, the current styles and the table.
// The font boxes are refreshed on every path.
void RichActions::updateStates()
{
    const bool on = m_editor && m_editor->isEnabled();
    const bool editable = on && !m_editor->isReadOnly();
    for (QAction *a : m_actions)
        a->setEnabled(editable);
    if (!on) {
        updateFontBoxes();
        return;
    }
    const QTextCursor c = m_editor->textCursor();
    const bool sel = c.hasSelection();
    const QTextDocument *doc = m_editor->document();
    // File, copy, find and select-all work in a read-only editor. Copy is narrowed to an existing
    // selection on the next line.
    for (Id id : {FileNew, FileOpen, FileSave, FileSaveAs, FileExport, FilePageSetup, FilePrintPreview, FilePrint, EditCopy,
                  EditFind, EditFindNext, EditSelectAll})
        m_actions[id]->setEnabled(true);
    m_actions[EditCopy]->setEnabled(sel);
    m_actions[EditUndo]->setEnabled(editable && doc->isUndoAvailable());
    m_actions[EditRedo]->setEnabled(editable && doc->isRedoAvailable());
    m_actions[EditCut]->setEnabled(editable && sel);
    m_actions[EditPaste]->setEnabled(editable && m_editor->canPaste());
    m_actions[EditPasteSpecial]->setEnabled(editable && m_editor->canPaste());
    m_actions[EditCharCase]->setEnabled(editable && sel);
    m_actions[EditRemovePageBreak]->setEnabled(editable && m_editor->canRemovePageBreak());

    const TextStyle &ts = m_editor->page().styles().textStyle(m_editor->currentTextStyle());
    m_actions[FontBold]->setChecked(ts.bold);
    m_actions[FontItalic]->setChecked(ts.italic);
    m_actions[FontUnderline]->setChecked(ts.underline);
    m_actions[FontStrikeOut]->setChecked(ts.strikeOut);
    m_actions[FontAllCaps]->setChecked(ts.allCaps);
    m_actions[FontOverline]->setChecked(ts.overline);
    const ParaStyle &ps = m_editor->page().styles().paraStyle(m_editor->currentParaStyle());
    m_actions[ParaAlignLeft]->setChecked(ps.alignment == ParaAlignment::Left);
    m_actions[ParaAlignCenter]->setChecked(ps.alignment == ParaAlignment::Center);
    m_actions[ParaAlignRight]->setChecked(ps.alignment == ParaAlignment::Right);
    m_actions[ParaJustify]->setChecked(ps.alignment == ParaAlignment::Justify);
    m_actions[ParaWordWrap]->setChecked(!ps.noWrap);
    m_actions[ParaLineSpacing100]->setChecked(ps.lineSpacing == 100);
    m_actions[ParaLineSpacing150]->setChecked(ps.lineSpacing == 150);
    m_actions[ParaLineSpacing200]->setChecked(ps.lineSpacing == 200);
    // An exclusive group keeps one action checked. For a spacing none of the three covers, such as
    // 120, exclusivity is lifted while each action is unchecked.
    if (ps.lineSpacing != 100 && ps.lineSpacing != 150 && ps.lineSpacing != 200)
        for (Id id : {ParaLineSpacing100, ParaLineSpacing150, ParaLineSpacing200}) {
            m_actions[id]->actionGroup()->setExclusive(false);
            m_actions[id]->setChecked(false);
            m_actions[id]->actionGroup()->setExclusive(true);
        }
    // The list kind comes from the current block's list style at the block's level. A bulleted
    // level checks Bullets, and any other kind checks Numbering. Outside a list both stay
    // unchecked.
    const QTextList *list = c.block().textList();
    const ListKind kind = list ? m_editor->page().styles().listStyle(list->format().intProperty(ListStyleNo))
                                     .level(list->format().intProperty(ListLevelNo)).kind
                               : ListKind::Bullet;
    m_actions[ParaBullets]->setChecked(list && kind == ListKind::Bullet);
    m_actions[ParaNumbering]->setChecked(list && kind != ListKind::Bullet);

    // With no selection, the character after the cursor is tested. A picture is one
    // object-replacement character whose format has the PictureObject type.
    const bool pictureHere = [&] {
        QTextCursor p = c;
        if (!p.hasSelection())
            p.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        return p.selectedText() == QString(QChar::ObjectReplacementCharacter) && p.charFormat().objectType() == PictureObject;
    }();
    QTextTable *table = tableAt(c);
    m_actions[FormatItemProperties]->setEnabled(editable && (pictureHere || table));
    for (Id id : {TableInsertColLeft, TableInsertColRight, TableInsertRowAbove, TableInsertRowBelow, TableDeleteRows,
                  TableDeleteCols, TableDelete, TableSelectTable, TableSelectCols, TableSelectRows, TableSelectCell,
                  CellVAlignTop, CellVAlignMiddle, CellVAlignBottom, CellVAlignDefault, CellBorderLeft, CellBorderTop,
                  CellBorderRight, CellBorderBottom, CellBorderAll, CellBorderNone, TableSplitCells, TableMergeCells,
                  TableProperties})
        m_actions[id]->setEnabled(editable && table);
    m_actions[TableShowGrid]->setEnabled(true);
    m_actions[TableShowGrid]->setChecked(m_editor->showGridLines());
    if (table) {
        const QTextTableCell cell = table->cellAt(c);
        const QTextTableCellFormat cf = cell.format().toTableCellFormat();
        const auto va = cf.verticalAlignment();
        m_actions[CellVAlignTop]->setChecked(va == QTextCharFormat::AlignTop);
        m_actions[CellVAlignMiddle]->setChecked(va == QTextCharFormat::AlignMiddle);
        m_actions[CellVAlignBottom]->setChecked(va == QTextCharFormat::AlignBottom);
        m_actions[CellVAlignDefault]->setChecked(va == QTextCharFormat::AlignNormal);
        // A cell's sides come from its own CellBorders property. Without one, all sides count when
        // the table has a border, and none otherwise. setBorders in tableAction uses the same
        // rule.
        const int sides = cf.hasProperty(CellBorders) ? cf.intProperty(CellBorders)
                          : table->format().border() > 0 ? int(CellAllSides) : 0;
        m_actions[CellBorderLeft]->setChecked(sides & CellLeft);
        m_actions[CellBorderTop]->setChecked(sides & CellTop);
        m_actions[CellBorderRight]->setChecked(sides & CellRight);
        m_actions[CellBorderBottom]->setChecked(sides & CellBottom);
        const CellRange r = cellRange(c);
        // Merge needs a range of more than one cell. Split needs the cursor's cell to span more
        // than one row or column.
        m_actions[TableMergeCells]->setEnabled(editable && (r.rows > 1 || r.cols > 1));
        m_actions[TableSplitCells]->setEnabled(editable && (cell.rowSpan() > 1 || cell.columnSpan() > 1));
    }
    updateFontBoxes();
}

// Every dialog here goes through runDialog, so replacing that hook changes how all of them are
// shown.
bool RichActions::run(QDialog &dialog)
{
    return runDialog(dialog) == QDialog::Accepted;
}

// Adds a "No Color" button to the colour dialog. Pressing it accepts the dialog and returns true
// with an invalid colour, which callers store as "no fill". Cancel returns false and leaves out
// unchanged. If no button box is found, the dialog simply lacks the extra button.
bool RichActions::chooseFill(const QColor &initial, const QString &title, QColor &out)
{
    QColorDialog d(initial, m_dialogParent);
    d.setWindowTitle(title);
    d.setOption(QColorDialog::DontUseNativeDialog);
    bool none = false;
    if (auto *box = d.findChild<QDialogButtonBox *>()) {
        QPushButton *noColor = box->addButton(tr("&No Color"), QDialogButtonBox::ResetRole);
        noColor->setObjectName(QStringLiteral("noColor"));
        connect(noColor, &QPushButton::clicked, &d, [&none, &d] {
            none = true;
            d.accept();
        });
    }
    if (!run(d))
        return false;
    out = none ? QColor() : d.currentColor();
    return true;
}

QString RichActions::chooseFile(const QString &caption, const QString &filter, bool save)
{
    QFileDialog d(m_dialogParent, caption, QString(), filter);
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    d.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Cancelling, or accepting with no file selected, gives an empty name, which callers treat as
    // "do nothing".
    if (!run(d) || d.selectedFiles().isEmpty())
        return {};
    QString name = d.selectedFiles().first();
    // A saved file without extension takes the chosen filter's first one.
    if (save && QFileInfo(name).suffix().isEmpty()) {
        const QString f = d.selectedNameFilter();
        const qsizetype star = f.indexOf(QLatin1String("*."));
        if (star >= 0)
            name += f.mid(star + 1).section(QLatin1Char(' '), 0, 0).remove(QLatin1Char(')'));
    }
    return name;
}

QString RichActions::pictureFilter()
{
    return tr("Pictures (*.png *.jpg *.jpeg *.bmp *.gif);;All files (*)");
}

QImage RichActions::readPicture(const QString &name)
{
    if (name.isEmpty())
        return {};
    QImageReader reader(name);
    // Pictures far beyond any screen are refused rather than exhausting memory.
    if (reader.size().isValid() && qint64(reader.size().width()) * reader.size().height() > 100'000'000) {
        ShowProblem(tr("The picture \"%1\" is too large.").arg(name));
        return {};
    }
    const QImage img = reader.read();
    // The problem is reported here and the null image is still returned, so callers only test
    // isNull.
    if (img.isNull())
        ShowProblem(tr("The picture \"%1\" cannot be read: %2").arg(name, reader.errorString()));
    return img;
}

void RichActions::trigger(Id id)
{
    if (!m_editor)
        return;
    try {
        // The dispatch depends on the Id enum being grouped in order, each group ending at the id
        // named here. An id placed out of its group would reach the wrong handler.
        if (id <= FilePrint)
            fileAction(id);
        else if (id <= EditSelectAll)
            editAction(id);
        else if (id <= FontBackColor)
            fontAction(id);
        else if (id <= ParaBackColor)
            paragraphAction(id);
        else if (id <= FormatItemProperties)
            formatAction(id);
        else if (id <= InsertSymbol)
            insertAction(id);
        else
            tableAction(id);
    } catch (const AppError &e) {
        // An AppError from any handler is shown as a message instead of leaving the slot.
        ShowProblem(e.message());
    }
    // m_editor is tested again because the editor's destroyed signal clears it.
    if (m_editor) {
        m_editor->viewport()->update();
        updateStates();
    }
}

// ---- File ---------------------------------------------------------------------

void RichActions::fileAction(Id id)
{
    // The filter is built and translated once, on the first call.
    static const QString pageFilter = tr("Pages (*.twpage);;Rich Text Format (*.rtf);;HTML files (*.htm *.html);;Text files (*.txt);;All files (*)");
    RichPage &page = m_editor->page();
    switch (id) {
    case FileNew:
        // The user is asked only when there are unsaved changes. Any answer other than Yes keeps
        // the page.
        if (m_editor->document()->isModified()
            && UserInteraction::current().confirm(tr("New"), tr("Discard the changes to this page?"), UserInteraction::YesNo)
                   != UserInteraction::Yes)
            return;
        page.clear();
        // After the page is cleared or loaded, the editor is told to reset to the new content.
        m_editor->pageReset();
        m_fileName.clear();
        emit fileNameChanged(m_fileName);
        break;
    case FileOpen: {
        const QString name = chooseFile(tr("Open"), pageFilter, false);
        if (name.isEmpty())
            return;
        RichPageFile::load(page, name);
        m_editor->pageReset();
        m_fileName = name;
        emit fileNameChanged(m_fileName);
        break;
    }
    case FileSave:
    case FileSaveAs: {
        QString name = m_fileName;
        // Save reuses the remembered name and asks for one only on Save As or when the page was
        // never saved.
        if (id == FileSaveAs || name.isEmpty())
            name = chooseFile(tr("Save As"), pageFilter, true);
        if (name.isEmpty())
            return;
        if (!RichPageFile::save(page, name)) {
            ShowProblem(tr("The file \"%1\" could not be written.").arg(name));
            return;
        }
        // The page is marked unmodified only after a successful write, and only then does the new
        // name become the page's file.
        m_editor->document()->setModified(false);
        m_fileName = name;
        emit fileNameChanged(m_fileName);
        break;
    }
    case FileExport: {
        const QString name = chooseFile(tr("Export"), tr("HTML files (*.htm *.html);;Rich Text Format (*.rtf);;Text files (*.txt)"), true);
        if (name.isEmpty())
            return;
        // Export writes a copy: the modified flag and the remembered file name stay as they were.
        if (!RichPageFile::save(page, name))
            ShowProblem(tr("The file \"%1\" could not be written.").arg(name));
        break;
    }
    case FilePageSetup: {
        RichPageSetupDialog d(m_dialogParent);
        d.setPageLayout(m_pageLayout);
        if (run(d))
            m_pageLayout = d.pageLayout();
        break;
    }
    case FilePrintPreview: {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(m_pageLayout);
        QPrintPreviewDialog d(&printer, m_dialogParent);
        // The preview renders again on each request, using the page layout that Page Setup keeps
        // in m_pageLayout.
        connect(&d, &QPrintPreviewDialog::paintRequested, this, [this, &page](QPrinter *p) {
            RichPageRenderer::print(page, *p, m_pageLayout.margins(QPageLayout::Millimeter));
        });
        // The result is not needed, so runDialog is called directly.
        runDialog(d);
        break;
    }
    case FilePrint: {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(m_pageLayout);
        QPrintDialog d(&printer, m_dialogParent);
        if (run(d))
            RichPageRenderer::print(page, printer, m_pageLayout.margins(QPageLayout::Millimeter));
        break;
    }
    default:
        break;
    }
}

// ---- Edit -----------------------------------------------------------------------

bool RichActions::findNext(const QString &text, int flags)
{
    // Remembers the text and flags for Find Next, then searches from the cursor. If nothing is
    // found, it wraps once to the start of the page, or to the end when searching backward. A
    // match becomes the selection. Empty text returns false and leaves the remembered search
    // untouched.
    if (!m_editor || text.isEmpty())
        return false;
    m_lastFind = text;
    m_lastFindFlags = flags;
    QTextDocument *doc = m_editor->document();
    const auto f = QTextDocument::FindFlags(flags);
    QTextCursor found = doc->find(text, m_editor->textCursor(), f);
    if (found.isNull()) {
        // Once more from the other end of the page.
        QTextCursor from(doc);
        from.movePosition(f & QTextDocument::FindBackward ? QTextCursor::End : QTextCursor::Start);
        found = doc->find(text, from, f);
    }
    if (found.isNull())
        return false;
    m_editor->setTextCursor(found);
    m_editor->ensureCursorVisible();
    return true;
}

// Always searches forward from the start of the page, whatever the backward flag says. Each search
// continues after the text just inserted, so a replacement that contains the search text is not
// matched again: "a" replaced by "aa" in "aaa" gives 3 replacements. The edit block makes all
// replacements one undo step.
int RichActions::replaceAll(const QString &text, const QString &replacement, int flags)
{
    if (!m_editor || text.isEmpty())
        return 0;
    QTextDocument *doc = m_editor->document();
    QTextDocument::FindFlags f(flags);
    f.setFlag(QTextDocument::FindBackward, false);
    QTextCursor edit(doc);
    edit.beginEditBlock();
    int count = 0;
    QTextCursor at(doc);
    while (true) {
        QTextCursor found = doc->find(text, at, f);
        if (found.isNull())
            break;
        found.insertText(replacement);
        at = found;
        ++count;
    }
    edit.endEditBlock();
    return count;
}

void RichActions::editAction(Id id)
{
    RichEdit *e = m_editor;
    switch (id) {
    case EditUndo: e->undo(); break;
    case EditRedo: e->redo(); break;
    case EditCut: e->cut(); break;
    case EditCopy: e->copy(); break;
    case EditPaste: e->paste(); break;
    case EditPasteSpecial: {
        // Only the formats the editor reports are offered. With none, nothing happens.
        const QList<RichEdit::PasteFormat> formats = e->pasteFormats();
        if (formats.isEmpty())
            return;
        QStringList names;
        for (RichEdit::PasteFormat f : formats)
            names << RichEdit::pasteFormatName(f);
        RichChoiceDialog d(tr("Paste Special"), tr("&As:"), names, m_dialogParent);
        if (run(d) && d.choice() >= 0)
            e->pasteAs(formats[d.choice()]);
        break;
    }
    case EditFind:
    case EditReplace:
        // The find dialog is created once and stays open without blocking; it is shown rather than
        // run. Its signals are connected only at creation, and every later Find or Replace reuses
        // it.
        if (!m_findDialog) {
            m_findDialog = new RichFindDialog(m_dialogParent);
            connect(m_findDialog, &RichFindDialog::findNext, this, [this] {
                if (!findNext(m_findDialog->findText(), m_findDialog->flags()))
                    m_findDialog->setMessage(tr("\"%1\" was not found.").arg(m_findDialog->findText()));
            });
            connect(m_findDialog, &RichFindDialog::replaceOne, this, [this] {
                if (!m_editor)
                    return;
                QTextCursor c = m_editor->textCursor();
                const Qt::CaseSensitivity cs = m_findDialog->flags() & QTextDocument::FindCaseSensitively ? Qt::CaseSensitive
                                                                                                          : Qt::CaseInsensitive;
                // The selection is replaced only when it equals the search text, with case
                // compared as the flags say. A first press therefore only finds the next match.
                if (c.hasSelection() && c.selectedText().compare(m_findDialog->findText(), cs) == 0) {
                    c.insertText(m_findDialog->replaceText());
                    m_editor->setTextCursor(c);
                }
                if (!findNext(m_findDialog->findText(), m_findDialog->flags()))
                    m_findDialog->setMessage(tr("\"%1\" was not found.").arg(m_findDialog->findText()));
            });
            connect(m_findDialog, &RichFindDialog::replaceAll, this, [this] {
                const int n = replaceAll(m_findDialog->findText(), m_findDialog->replaceText(), m_findDialog->flags());
                m_findDialog->setMessage(tr("%n replacement(s) made.", nullptr, n));
            });
        }
        m_findDialog->setReplaceMode(id == EditReplace);
        // A selection within one paragraph fills in the search text.
        if (e->textCursor().hasSelection() && !e->textCursor().selectedText().contains(QChar::ParagraphSeparator))
            m_findDialog->setFindText(e->textCursor().selectedText());
        m_findDialog->show();
        m_findDialog->raise();
        m_findDialog->activateWindow();
        break;
    case EditFindNext:
        // Find Next with no earlier search opens the Find dialog instead.
        if (m_lastFind.isEmpty())
            editAction(EditFind);
        else
            findNext(m_lastFind, m_lastFindFlags);
        break;
    case EditCharCase: {
        RichChoiceDialog d(tr("Change Case"), tr("&Change the selected text to:"),
                           {tr("Sentence case."), tr("lowercase"), tr("UPPERCASE"), tr("Title Case"), tr("tOGGLE cASE")},
                           m_dialogParent);
        if (!run(d) || d.choice() < 0)
            return;
        QTextCursor c = e->textCursor();
        const int from = c.selectionStart();
        const QString before = c.selectedText();
        // changeCase keeps the length, so the two strings can be compared index by index.
        const QString after = changeCase(before, d.choice());
        QTextCursor w(e->document());
        w.beginEditBlock();
        // Changed runs are rewritten in their own formats, so styles and links stay.
        for (qsizetype i = 0; i < before.size();) {
            if (before[i] == after[i]) {
                ++i;
                continue;
            }
            qsizetype j = i;
            w.setPosition(from + int(i) + 1);
            const QTextCharFormat fmt = w.charFormat();
            while (j < before.size() && before[j] != after[j]) {
                w.setPosition(from + int(j) + 1);
                if (w.charFormat() != fmt)
                    break;
                ++j;
            }
            w.setPosition(from + int(i));
            w.setPosition(from + int(j), QTextCursor::KeepAnchor);
            w.insertText(after.mid(i, j - i), fmt);
            i = j;
        }
        w.endEditBlock();
        // The changed text is selected again afterwards.
        c.setPosition(from);
        c.setPosition(from + int(before.size()), QTextCursor::KeepAnchor);
        e->setTextCursor(c);
        break;
    }
    case EditInsertPageBreak: e->insertPageBreak(); break;
    case EditRemovePageBreak: e->removePageBreak(); break;
    case EditSelectAll: e->selectAll(); break;
    default: break;
    }
}

// ---- Font -----------------------------------------------------------------------

void RichActions::fontAction(Id id)
{
    RichEdit *e = m_editor;
    // Collects the text style of every style number in the selection, so the Font dialog can show
    // values that differ as mixed.
    auto styles = [e] {
        QList<TextStyle> out;
        for (int no : e->selectedTextStyles())
            out << e->page().styles().textStyle(no);
        return out;
    };
    auto chooseColor = [this](const QColor &initial, const QString &title, QColor &out) {
        QColorDialog d(initial.isValid() ? initial : QColor(Qt::black), m_dialogParent);
        d.setWindowTitle(title);
        d.setOption(QColorDialog::DontUseNativeDialog);
        if (!run(d))
            return false;
        out = d.currentColor();
        return true;
    };
    // The toggles flip the value at the cursor and apply the result to the whole selection. For
    // example, if the cursor sits in bold text, Bold turns bold off everywhere.
    const TextStyle current = e->page().styles().textStyle(e->currentTextStyle());
    switch (id) {
    case FontFont: {
        RichFontDialog d(m_dialogParent);
        d.setValues(TextStyleValues::of(styles()));
        if (run(d)) {
            const TextStyleValues v = d.values();
            e->changeTextStyle([&v](TextStyle &s) { v.applyTo(s); });
        }
        break;
    }
    case FontFonts: {
        // The platform dialog covers only what a QFont holds. Fields it does not set, such as
        // colour, spacing and scale, keep their values.
        QFont f(current.fontName, current.size);
        f.setBold(current.bold);
        f.setItalic(current.italic);
        f.setUnderline(current.underline);
        f.setStrikeOut(current.strikeOut);
        QFontDialog d(f, m_dialogParent);
        d.setOption(QFontDialog::DontUseNativeDialog);
        if (run(d)) {
            const QFont chosen = d.currentFont();
            e->changeTextStyle([&chosen](TextStyle &s) {
                s.fontName = chosen.family();
                // pointSize() is -1 for a font sized in pixels, in which case the old size is
                // kept.
                if (chosen.pointSize() > 0)
                    s.size = chosen.pointSize();
                s.bold = chosen.bold();
                s.italic = chosen.italic();
                s.underline = chosen.underline();
                s.strikeOut = chosen.strikeOut();
            });
        }
        break;
    }
    case FontBold: { const bool v = !current.bold; e->changeTextStyle([v](TextStyle &s) { s.bold = v; }); break; }
    case FontItalic: { const bool v = !current.italic; e->changeTextStyle([v](TextStyle &s) { s.italic = v; }); break; }
    case FontUnderline: { const bool v = !current.underline; e->changeTextStyle([v](TextStyle &s) { s.underline = v; }); break; }
    case FontStrikeOut: { const bool v = !current.strikeOut; e->changeTextStyle([v](TextStyle &s) { s.strikeOut = v; }); break; }
    case FontAllCaps: { const bool v = !current.allCaps; e->changeTextStyle([v](TextStyle &s) { s.allCaps = v; }); break; }
    case FontOverline: { const bool v = !current.overline; e->changeTextStyle([v](TextStyle &s) { s.overline = v; }); break; }
    case FontShrink: e->changeTextStyle([](TextStyle &s) { s.size = nextSize(s.size, false); }); break;
    case FontGrow: e->changeTextStyle([](TextStyle &s) { s.size = nextSize(s.size, true); }); break;
    case FontShrinkOnePoint: e->changeTextStyle([](TextStyle &s) { s.size = std::max(1, s.size - 1); }); break;
    case FontGrowOnePoint: e->changeTextStyle([](TextStyle &s) { s.size = std::min(1638, s.size + 1); }); break;
    case FontColor: {
        QColor c;
        if (chooseColor(current.color, tr("Text Color"), c))
            e->changeTextStyle([c](TextStyle &s) { s.color = c; });
        break;
    }
    case FontBackColor: {
        QColor c;
        // The dialog starts at yellow when the text has no background. No Color clears the
        // background.
        if (chooseFill(current.backColor.isValid() ? current.backColor : QColor(Qt::yellow), tr("Text Background Color"), c))
            e->changeTextStyle([c](TextStyle &s) { s.backColor = c; });
        break;
    }
    default: break;
    }
}

// ---- Paragraph ------------------------------------------------------------------

void RichActions::toggleList(bool numbered)
{
    QTextCursor c = m_editor->textCursor();
    RichPage &page = m_editor->page();
    const bool checked = m_actions[numbered ? ParaNumbering : ParaBullets]->isChecked();
    // The action's check state has already flipped: checked means "make it a list".
    if (!checked) {
        page.removeList(c);
    } else {
        // findOrAddListStyle reuses an equal list style, so repeated toggles do not add new
        // styles. The list is set at level 0.
        const int listNo = page.styles().findOrAddListStyle(numbered ? ListStyle::numbering() : ListStyle::bullets());
        page.setList(c, listNo, 0);
    }
    m_editor->viewport()->update();
}

void RichActions::paragraphAction(Id id)
{
    RichEdit *e = m_editor;
    auto styles = [e] {
        QList<ParaStyle> out;
        for (int no : e->selectedParaStyles())
            out << e->page().styles().paraStyle(no);
        return out;
    };
    switch (id) {
    case ParaParagraph: {
        RichParagraphDialog d(m_dialogParent);
        d.setValues(ParaStyleValues::of(styles()));
        if (run(d)) {
            const ParaStyleValues v = d.values();
            e->changeParaStyle([&v](ParaStyle &s) { v.applyTo(s); });
        }
        break;
    }
    case ParaBorders: {
        RichBorderDialog d(m_dialogParent);
        d.setValues(BorderValues::of(styles()));
        if (run(d)) {
            const BorderValues v = d.values();
            e->changeParaStyle([&v](ParaStyle &s) { v.applyTo(s); });
        }
        break;
    }
    case ParaAlignLeft: e->changeParaStyle([](ParaStyle &s) { s.alignment = ParaAlignment::Left; }); break;
    case ParaAlignCenter: e->changeParaStyle([](ParaStyle &s) { s.alignment = ParaAlignment::Center; }); break;
    case ParaAlignRight: e->changeParaStyle([](ParaStyle &s) { s.alignment = ParaAlignment::Right; }); break;
    case ParaJustify: e->changeParaStyle([](ParaStyle &s) { s.alignment = ParaAlignment::Justify; }); break;
    case ParaBulletsNumbering: {
        struct Choice
        {
            const char *name;
            ListKind kind;
            const char *bullet;
            const char *suffix;
        };
        // Entry 0 removes the list. Bulleted entries set the bullet character on every level, and
        // numbered ones set the kind and suffix. The displayed name, with its spacing collapsed,
        // also becomes the style name: "1.  2.  3." becomes "1. 2. 3.".
        static const Choice choices[] = {
            {"None", ListKind::Bullet, "", ""},
            {"\u2022  Bullets", ListKind::Bullet, "\u2022", ""},
            {"\u25E6  Circles", ListKind::Bullet, "\u25E6", ""},
            {"\u25AA  Squares", ListKind::Bullet, "\u25AA", ""},
            {"\u2013  Dashes", ListKind::Bullet, "\u2013", ""},
            {"\u2192  Arrows", ListKind::Bullet, "\u2192", ""},
            {"1.  2.  3.", ListKind::Decimal, "", "."},
            {"1)  2)  3)", ListKind::Decimal, "", ")"},
            {"a)  b)  c)", ListKind::LowerAlpha, "", ")"},
            {"A.  B.  C.", ListKind::UpperAlpha, "", "."},
            {"i.  ii.  iii.", ListKind::LowerRoman, "", "."},
            {"I.  II.  III.", ListKind::UpperRoman, "", "."},
        };
        QStringList names;
        for (const Choice &ch : choices)
            names << QString::fromUtf8(ch.name);
        RichChoiceDialog d(tr("Bullets and Numbering"), tr("&List type:"), names, m_dialogParent);
        // A start of 0 is passed on as -1, which continues the numbering. Any other value starts
        // the list at that number.
        d.addNumberField(tr("&Start at (0: continue):"), 0, 0, 9999);
        if (!run(d) || d.choice() < 0)
            return;
        QTextCursor c = e->textCursor();
        RichPage &page = e->page();
        if (d.choice() == 0) {
            page.removeList(c);
            break;
        }
        const Choice &ch = choices[d.choice()];
        ListStyle style = ch.kind == ListKind::Bullet ? ListStyle::bullets() : ListStyle::numbering();
        for (ListLevel &l : style.levels) {
            l.kind = ch.kind;
            if (ch.kind == ListKind::Bullet)
                l.bullet = QString::fromUtf8(ch.bullet);
            else
                l.suffix = QString::fromUtf8(ch.suffix);
        }
        style.name = names[d.choice()].simplified();
        const int listNo = page.styles().findOrAddListStyle(style);
        page.setList(c, listNo, 0, d.number() > 0 ? d.number() : -1);
        break;
    }
    case ParaBullets: toggleList(false); break;
    case ParaNumbering: toggleList(true); break;
    case ParaWordWrap: {
        // The action's check state has already flipped, so unchecked means the paragraph should
        // not wrap.
        const bool noWrap = !m_actions[ParaWordWrap]->isChecked();
        e->changeParaStyle([noWrap](ParaStyle &s) { s.noWrap = noWrap; });
        break;
    }
    case ParaIndentDec:
    case ParaIndentInc: {
        QTextCursor c = e->textCursor();
        const int delta = id == ParaIndentInc ? 1 : -1;
        // List paragraphs change their level first. Only when changeListLevel returns false does
        // the left indent move by 48, and never below 0.
        if (!e->page().changeListLevel(c, delta))
            e->changeParaStyle([delta](ParaStyle &s) { s.leftIndent = std::max(0, s.leftIndent + delta * 48); });
        break;
    }
    case ParaLineSpacing100: e->changeParaStyle([](ParaStyle &s) { s.lineSpacing = 100; }); break;
    case ParaLineSpacing150: e->changeParaStyle([](ParaStyle &s) { s.lineSpacing = 150; }); break;
    case ParaLineSpacing200: e->changeParaStyle([](ParaStyle &s) { s.lineSpacing = 200; }); break;
    case ParaBackColor: {
        const ParaStyle &ps = e->page().styles().paraStyle(e->currentParaStyle());
        QColor color;
        // The dialog starts at a pale blue when the paragraph has no background.
        if (chooseFill(ps.background.color.isValid() ? ps.background.color : QColor(0xdd, 0xea, 0xf7),
                       tr("Paragraph Background Color"), color))
            e->changeParaStyle([color](ParaStyle &s) { s.background.color = color; });
        break;
    }
    default: break;
    }
}

// ---- Format ---------------------------------------------------------------------

void RichActions::formatAction(Id id)
{
    RichEdit *e = m_editor;
    switch (id) {
    case FormatBackground: {
        RichBackgroundDialog d(m_dialogParent);
        d.setBackground(e->page().background());
        connect(&d, &RichBackgroundDialog::pictureRequested, &d, [this, &d] {
            const QImage img = readPicture(chooseFile(tr("Background Picture"), pictureFilter(), false));
            if (!img.isNull())
                d.setPicture(img);
        });
        if (run(d))
            e->setPageBackground(d.background());
        break;
    }
    case FormatBackColor: {
        // White is a colour of its own here; "Background..." offers "None".
        QColorDialog d(e->pageColor().isValid() ? e->pageColor() : QColor(Qt::white), m_dialogParent);
        d.setWindowTitle(tr("Background Color"));
        d.setOption(QColorDialog::DontUseNativeDialog);
        if (run(d)) {
            // Only the colour changes; the rest of the page background is kept.
            RichBackground b = e->page().background();
            b.color = d.currentColor();
            e->setPageBackground(b);
        }
        break;
    }
    case FormatFillColor: {
        QStringList targets{tr("Selected text"), tr("Paragraph")};
        QTextTable *table = tableAt(e->textCursor());
        // The Cell and Table choices exist only inside a table, so choices 2 and 3 always have a
        // non-null table.
        if (table)
            targets << tr("Cell") << tr("Table");
        RichChoiceDialog which(tr("Fill Color"), tr("&Apply to:"), targets, m_dialogParent);
        if (!run(which) || which.choice() < 0)
            return;
        QColor c;
        // The target is chosen before the colour. An invalid colour from No Color clears the fill
        // on every target.
        if (!chooseFill(QColor(0xdd, 0xea, 0xf7), tr("Fill Color"), c))
            return;
        switch (which.choice()) {
        case 0: e->changeTextStyle([c](TextStyle &s) { s.backColor = c; }); break;
        case 1: e->changeParaStyle([c](ParaStyle &s) { s.background.color = c; }); break;
        case 2: {
            const CellRange r = cellRange(e->textCursor());
            // Every position in the range is visited, so a merged cell is written once for each
            // position it covers.
            for (int row = r.row; row < r.row + r.rows; ++row)
                for (int col = r.col; col < r.col + r.cols; ++col) {
                    QTextTableCell cell = r.table->cellAt(row, col);
                    QTextCharFormat f = cell.format();
                    if (c.isValid())
                        f.setBackground(c);
                    else
                        f.clearBackground();
                    cell.setFormat(f);
                }
            break;
        }
        default: {
            RichTableFormat tf = richTableFormat(table);
            tf.background = c;
            applyTableFormat(table, tf);
            break;
        }
        }
        break;
    }
    case FormatItemProperties: {
        QTextCursor c = e->textCursor();
        QTextCursor p = c;
        if (!p.hasSelection())
            p.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        // Original size stores width and height 0. Any other choice stores a width and a height
        // scaled to the same proportions. For example, Half size on an 800 x 600 picture gives 400
        // x 300. Fit to page width uses the page width minus both margins.
        if (p.selectedText() == QString(QChar::ObjectReplacementCharacter) && p.charFormat().objectType() == PictureObject) {
            QTextCharFormat f = p.charFormat();
            const QImage img = f.property(PictureImage).value<QImage>();
            RichChoiceDialog d(tr("Picture Properties"), tr("&Size:"),
                               {tr("Original size (%1 x %2)").arg(img.width()).arg(img.height()), tr("Half size"),
                                tr("Fit to page width"), tr("Custom width (pixels):")},
                               m_dialogParent);
            d.addNumberField(tr("&Width:"), f.intProperty(PictureWidth) > 0 ? f.intProperty(PictureWidth) : img.width(), 1, 5000);
            // A picture whose image cannot be read is left unchanged even after the dialog is
            // accepted.
            if (!run(d) || d.choice() < 0 || img.isNull())
                return;
            int w = img.width();
            if (d.choice() == 1)
                w = std::max(1, img.width() / 2);
            else if (d.choice() == 2)
                w = RichEdit::PageWidth - 2 * RichEdit::PageMargin;
            else if (d.choice() == 3)
                w = d.number();
            f.setProperty(PictureWidth, w == img.width() ? 0 : w);
            f.setProperty(PictureHeight, w == img.width() ? 0 : std::max(1, img.height() * w / std::max(1, img.width())));
            p.setCharFormat(f);
        } else if (tableAt(c)) {
            tableAction(TableProperties);
        }
        break;
    }
    default: break;
    }
}

// ---- Insert ---------------------------------------------------------------------

void RichActions::insertAction(Id id)
{
    RichEdit *e = m_editor;
    switch (id) {
    case InsertFile: {
        const QString name = chooseFile(tr("Insert File"), tr("Pages (*.twpage);;Rich Text Format (*.rtf);;HTML files (*.htm *.html);;Text files (*.txt);;All files (*)"), false);
        if (name.isEmpty())
            return;
        e->insertItems(RichPageFile::readItems(e->page(), name, e->currentTextStyle(), e->currentParaStyle()));
        break;
    }
    case InsertPicture: {
        const QString name = chooseFile(tr("Insert Picture"), pictureFilter(), false);
        const QImage img = readPicture(name);
        if (img.isNull())
            return;
        e->insertPicture(img, QFileInfo(name).fileName());
        break;
    }
    case InsertHLine: e->insertHorizontalLine(); break;
    case InsertHyperlink: {
        RichHyperlinkDialog d(m_dialogParent);
        QTextCursor c = e->textCursor();
        const QString selected = c.selectedText();
        // Only a selection within one paragraph and with no objects lets the link text be edited
        // in the dialog.
        const bool plainSelection = c.hasSelection() && !selected.contains(QChar::ParagraphSeparator)
                                    && !selected.contains(QChar::ObjectReplacementCharacter);
        d.setText(selected, !c.hasSelection() || plainSelection);
        d.setTarget(e->hyperlinkAt());
        if (!run(d))
            return;
        // If the text is unchanged or cannot be edited, the link formatting is merged onto the
        // selection. Otherwise insertHyperlink is called with the dialog's text.
        if (c.hasSelection() && (!plainSelection || d.text() == selected)) {
            // The selection becomes the link, keeping its styles.
            QTextCharFormat f;
            f.setAnchor(true);
            f.setAnchorHref(d.target());
            c.mergeCharFormat(f);
        } else {
            e->insertHyperlink(d.text(), d.target());
        }
        break;
    }
    case InsertSymbol: {
        RichSymbolDialog d(m_dialogParent);
        if (run(d) && !d.symbol().isEmpty()) {
            QTextCursor c = e->textCursor();
            c.insertText(d.symbol());
            e->setTextCursor(c);
        }
        break;
    }
    default: break;
    }
}

// ---- Table ------------------------------------------------------------------------

void RichActions::tableAction(Id id)
{
    RichEdit *e = m_editor;
    QTextCursor c = e->textCursor();
    // Inserting a table and toggling the grid lines need no current table, so both are handled
    // first.
    if (id == TableInsert) {
        RichTableDialog d(RichTableDialog::Insert, m_dialogParent);
        if (run(d))
            e->insertTable(d.rows(), d.columns(), d.format());
        return;
    }
    if (id == TableShowGrid) {
        e->setShowGridLines(m_actions[TableShowGrid]->isChecked());
        return;
    }
    const CellRange r = cellRange(c);
    QTextTable *t = r.table;
    if (!t)
        return;
    // All table changes below form one undo step. Every case must break, not return, so that
    // endEditBlock closes the block.
    QTextCursor edit(e->document());
    edit.beginEditBlock();
    // Visits each cell of the range once: a merged cell answers cellAt for every position it
    // covers, and its first position removes the repeats.
    auto forCells = [&](const std::function<void(QTextTableCell &)> &fn) {
        QSet<int> done;
        for (int row = r.row; row < r.row + r.rows; ++row)
            for (int col = r.col; col < r.col + r.cols; ++col) {
                QTextTableCell cell = t->cellAt(row, col);
                if (!cell.isValid() || done.contains(cell.firstPosition()))
                    continue;
                done.insert(cell.firstPosition());
                fn(cell);
            }
    };
    auto setVAlign = [&](QTextCharFormat::VerticalAlignment a) {
        forCells([a](QTextTableCell &cell) {
            QTextCharFormat f = cell.format();
            f.setVerticalAlignment(a);
            cell.setFormat(f);
        });
    };
    // A toggle flips the given sides; otherwise the set sides are added and the clear sides
    // removed. The starting sides follow the same rule as updateStates. For example, toggling Left
    // on a cell with all sides leaves Top, Right and Bottom.
    auto setBorders = [&](int set, int clear, bool toggle) {
        const RichTableFormat tf = richTableFormat(t);
        const bool tableBorder = tf.borderWidth > 0;
        forCells([&](QTextTableCell &cell) {
            QTextTableCellFormat f = cell.format().toTableCellFormat();
            int sides = f.hasProperty(CellBorders) ? f.intProperty(CellBorders) : tableBorder ? int(CellAllSides) : 0;
            if (toggle)
                sides ^= set;
            else
                sides = (sides | set) & ~clear;
            SetCellBorders(f, sides, tf);
            cell.setFormat(f);
        });
    };
    switch (id) {
    case TableInsertColLeft: t->insertColumns(r.col, 1); break;
    case TableInsertColRight: t->insertColumns(r.col + r.cols, 1); break;
    case TableInsertRowAbove: t->insertRows(r.row, 1); break;
    case TableInsertRowBelow: t->insertRows(r.row + r.rows, 1); break;
    case TableDeleteRows:
        // When every row is selected, all rows are removed, which takes the whole table out.
        if (r.rows >= t->rows())
            t->removeRows(0, t->rows());
        else
            t->removeRows(r.row, r.rows);
        break;
    case TableDeleteCols:
        // When every column is selected, all rows are removed, so the whole table goes rather than
        // leaving a table with no columns.
        if (r.cols >= t->columns())
            t->removeRows(0, t->rows());
        else
            t->removeColumns(r.col, r.cols);
        break;
    case TableDelete: t->removeRows(0, t->rows()); break;
    case TableSelectTable: {
        QTextCursor s(e->document());
        s.setPosition(t->cellAt(0, 0).firstPosition());
        s.setPosition(t->cellAt(t->rows() - 1, t->columns() - 1).lastPosition(), QTextCursor::KeepAnchor);
        e->setTextCursor(s);
        break;
    }
    case TableSelectCols:
    case TableSelectRows:
    case TableSelectCell: {
        // Select Columns covers all rows of the range's columns. Select Rows covers all columns of
        // its rows. Select Cell covers the range itself.
        const int r0 = id == TableSelectCols ? 0 : r.row, r1 = id == TableSelectCols ? t->rows() - 1 : r.row + r.rows - 1;
        const int c0 = id == TableSelectRows ? 0 : r.col, c1 = id == TableSelectRows ? t->columns() - 1 : r.col + r.cols - 1;
        QTextCursor s(e->document());
        s.setPosition(t->cellAt(r0, c0).firstPosition());
        if (id == TableSelectCell && r.rows == 1 && r.cols == 1)
            s.setPosition(t->cellAt(r1, c1).lastPosition(), QTextCursor::KeepAnchor);
        else
            s.setPosition(t->cellAt(r1, c1).lastPosition(), QTextCursor::KeepAnchor);
        e->setTextCursor(s);
        break;
    }
    case CellVAlignTop: setVAlign(QTextCharFormat::AlignTop); break;
    case CellVAlignMiddle: setVAlign(QTextCharFormat::AlignMiddle); break;
    case CellVAlignBottom: setVAlign(QTextCharFormat::AlignBottom); break;
    case CellVAlignDefault: setVAlign(QTextCharFormat::AlignNormal); break;
    case CellBorderLeft: setBorders(CellLeft, 0, true); break;
    case CellBorderTop: setBorders(CellTop, 0, true); break;
    case CellBorderRight: setBorders(CellRight, 0, true); break;
    case CellBorderBottom: setBorders(CellBottom, 0, true); break;
    case CellBorderAll: setBorders(CellAllSides, 0, false); break;
    case CellBorderNone: setBorders(0, CellAllSides, false); break;
    case TableSplitCells: {
        const QTextTableCell cell = t->cellAt(c);
        // The cell at the cursor is split back into cells of one row and one column.
        t->splitCell(cell.row(), cell.column(), 1, 1);
        break;
    }
    case TableMergeCells: t->mergeCells(r.row, r.col, r.rows, r.cols); break;
    case TableProperties: {
        RichTableDialog d(RichTableDialog::Properties, m_dialogParent);
        d.setSize(t->rows(), t->columns());
        d.setFormat(richTableFormat(t));
        std::optional<QColor> bg;
        std::optional<CellVAlign> va;
        // The background and vertical alignment are passed to the dialog only when every cell in
        // the range agrees; a mixed value is passed as nullopt. The first cell sets the values and
        // each later cell is compared with them.
        bool first = true, bgMixed = false, vaMixed = false;
        forCells([&](QTextTableCell &cell) {
            const QTextCharFormat f = cell.format();
            const QColor b = f.background().style() == Qt::NoBrush ? QColor() : f.background().color();
            const auto a = f.verticalAlignment();
            const CellVAlign v = a == QTextCharFormat::AlignMiddle   ? CellVAlign::Middle
                                 : a == QTextCharFormat::AlignBottom ? CellVAlign::Bottom
                                 : a == QTextCharFormat::AlignTop    ? CellVAlign::Top
                                                                     : CellVAlign::Default;
            if (first) {
                bg = b;
                va = v;
                first = false;
            } else {
                bgMixed = bgMixed || *bg != b;
                vaMixed = vaMixed || *va != v;
            }
        });
        d.setCellValues(bgMixed ? std::nullopt : bg, vaMixed ? std::nullopt : va);
        if (!run(d))
            break;
        // The table format is always applied. The cell values are written only when the dialog
        // returns one, so values left mixed stay as each cell had them.
        applyTableFormat(t, d.format());
        const std::optional<QColor> nb = d.cellBackground();
        const std::optional<CellVAlign> nv = d.cellVAlign();
        forCells([&](QTextTableCell &cell) {
            QTextCharFormat f = cell.format();
            if (nb) {
                // An invalid colour in the returned value means the cells should have no
                // background.
                if (nb->isValid())
                    f.setBackground(*nb);
                else
                    f.clearBackground();
            }
            if (nv)
                f.setVerticalAlignment(*nv == CellVAlign::Middle   ? QTextCharFormat::AlignMiddle
                                       : *nv == CellVAlign::Bottom ? QTextCharFormat::AlignBottom
                                       : *nv == CellVAlign::Top    ? QTextCharFormat::AlignTop
                                                                   : QTextCharFormat::AlignNormal);
            cell.setFormat(f);
        });
        break;
    }
    default: break;
    }
    edit.endEditBlock();
}
