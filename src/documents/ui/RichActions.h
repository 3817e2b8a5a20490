#pragma once

#include <QImage>
#include <QKeySequence>
#include <QObject>
#include <QPageLayout>

#include <functional>

class QAction;
class QComboBox;
class QDialog;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;
class RichEdit;
class RichFindDialog;

// The editing actions of a rich-text editor: file, edit, font, paragraph, format,
// insert and table commands as QActions with shortcuts and icons, for menus, tool
// bars and the editor's context menu. They act on the bound editor (setEditor);
// checked states follow the caret, enabling follows the editor's state, and without
// an editor (or with a disabled one) every action is disabled.
//
// Dialogs run through runDialog (tests script them there); file actions work on a
// file of their own (RichPageFile) until a host takes over an action's triggered().
class RichActions : public QObject
{
    Q_OBJECT

public:
    enum Id {
        // File
        FileNew, FileOpen, FileSave, FileSaveAs, FileExport, FilePageSetup, FilePrintPreview, FilePrint,
        // Edit
        EditUndo, EditRedo, EditCut, EditCopy, EditPaste, EditPasteSpecial, EditFind, EditFindNext, EditReplace,
        EditCharCase, EditInsertPageBreak, EditRemovePageBreak, EditSelectAll,
        // Font
        FontFonts, FontFont, FontBold, FontItalic, FontUnderline, FontStrikeOut, FontAllCaps, FontOverline,
        FontShrink, FontGrow, FontShrinkOnePoint, FontGrowOnePoint, FontColor, FontBackColor,
        // Paragraph
        ParaParagraph, ParaBorders, ParaAlignLeft, ParaAlignCenter, ParaAlignRight, ParaJustify,
        ParaBulletsNumbering, ParaBullets, ParaNumbering, ParaWordWrap, ParaIndentDec, ParaIndentInc,
        ParaLineSpacing100, ParaLineSpacing150, ParaLineSpacing200, ParaBackColor,
        // Format
        FormatBackground, FormatBackColor, FormatFillColor, FormatItemProperties,
        // Insert
        InsertFile, InsertPicture, InsertHLine, InsertHyperlink, InsertSymbol,
        // Table
        TableInsert, TableInsertColLeft, TableInsertColRight, TableInsertRowAbove, TableInsertRowBelow,
        TableDeleteRows, TableDeleteCols, TableDelete, TableSelectTable, TableSelectCols, TableSelectRows,
        TableSelectCell, CellVAlignTop, CellVAlignMiddle, CellVAlignBottom, CellVAlignDefault,
        CellBorderLeft, CellBorderTop, CellBorderRight, CellBorderBottom, CellBorderAll, CellBorderNone,
        TableSplitCells, TableMergeCells, TableShowGrid, TableProperties,
        ActionCount
    };
    enum Menu { FileMenu, EditMenu, FontMenu, ParagraphMenu, FormatMenu, InsertMenu, TableMenu, MenuCount };

    // dialogParent: the window dialogs are centred on.
    explicit RichActions(QWidget *dialogParent);
    ~RichActions() override;

    QAction *action(Id id) const { return m_actions[id]; }
    void setEditor(RichEdit *editor);
    RichEdit *editor() const { return m_editor; }

    // Menus ("&File", "&Edit", "&Font", "&Paragraph", "F&ormat", "&Insert", "&Table").
    QMenu *createMenu(Menu menu, QWidget *parent) const;
    void fillMenuBar(QMenuBar *bar) const;
    // The formatting bar: save, print, text colour, bold, italic, underline, the
    // alignments, numbering, bullets, indents, picture and hyperlink.
    QToolBar *createFormatToolBar(QWidget *parent) const;
    // The font name and size boxes; they follow the current text style and apply to
    // the selection (a name not in the font list or a size that is not a number beeps).
    QToolBar *createFontToolBar(QWidget *parent);
    // The editor's context menu.
    QMenu *contextMenu() const { return m_contextMenu; }

    // Runs a modal dialog; replaceable (tests answer dialogs here). Default: exec().
    std::function<int(QDialog &)> runDialog;

    QString fileName() const { return m_fileName; }
    void setFileName(const QString &name) { m_fileName = name; }
    QPageLayout pageLayout() const { return m_pageLayout; }
    void setPageLayout(const QPageLayout &layout) { m_pageLayout = layout; }

    // Updates enabled and checked states (also done on every editor change).
    void updateStates();
    // Repeats the last search from the caret; false when nothing more is found.
    bool findNext(const QString &text, int flags);
    int replaceAll(const QString &text, const QString &replacement, int flags);

signals:
    void fileNameChanged(const QString &fileName);

private:
    QAction *make(Id id, const QString &text, const QKeySequence &shortcut = QKeySequence(), bool checkable = false);
    void createActions();
    void trigger(Id id);
    bool run(QDialog &dialog);
    // A fill colour: the dialog has "No Color" besides the colours, so white stays a
    // colour of its own. False when cancelled; out is invalid for "No Color".
    bool chooseFill(const QColor &initial, const QString &title, QColor &out);
    QString chooseFile(const QString &caption, const QString &filter, bool save);
    static QString pictureFilter();
    // The picture in a file (null, after a message, when it cannot or should not be read).
    QImage readPicture(const QString &name);
    void updateFontBoxes();

    // The action bodies, by group.
    void fileAction(Id id);
    void editAction(Id id);
    void fontAction(Id id);
    void paragraphAction(Id id);
    void formatAction(Id id);
    void insertAction(Id id);
    void tableAction(Id id);
    void toggleList(bool numbered);

    QWidget *m_dialogParent;
    RichEdit *m_editor = nullptr;
    QAction *m_actions[ActionCount] = {};
    QMenu *m_contextMenu = nullptr;
    QComboBox *m_fontName = nullptr, *m_fontSize = nullptr;
    bool m_updatingBoxes = false;
    RichFindDialog *m_findDialog = nullptr;
    QString m_lastFind;
    int m_lastFindFlags = 0;
    QString m_fileName;
    QPageLayout m_pageLayout;
    QList<QMetaObject::Connection> m_editorConnections;
};
