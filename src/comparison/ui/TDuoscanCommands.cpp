/*
 * Builds each command action of the main window once, with its menu text, tool tip, shortcuts and
 * starting checked, enabled or visible state, and seeds the shared colours and pane font from a
 * default-constructed TDuoscanSettings. Every action made through make is a child of this object
 * and uses a window-wide shortcut context. The file view connects its own handlers to these
 * actions and switches their state when it is activated. SetStatus stores the status text and
 * announces it through StatusChanged.
 */
#include "TDuoscanCommands.h"

#include "Painting.h"
#include "TDuoscanSettings.h"

#include <QAction>

TDuoscanCommands::TDuoscanCommands(QObject *parent) : QObject(parent)
{
    // Open1 answers to both Ctrl+1 and Ctrl+O; with setShortcuts the first sequence is the primary
    // one that a menu shows.
    Open1 = make(QStringLiteral("Op&en File1 ..."), QStringLiteral("Open 1"));
    Open1->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_1), QKeySequence(Qt::CTRL | Qt::Key_O)});
    Open2 = make(QStringLiteral("Ope&n File2 ..."), QStringLiteral("Open 2"));
    Open2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_2));
    // Saving writes the file in place; only Save As asks for a name.
    Save = make(QStringLiteral("&Save"), QStringLiteral("Save the side being edited"));
    Save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // Save and SaveAs start disabled; TFilesFrame::updateSaveEnabled turns them on once the active
    // side is loaded or edited.
    Save->setEnabled(false);
    SaveAs = make(QStringLiteral("Save &As ..."));
    SaveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    SaveAs->setEnabled(false);
    Save1 = make(QStringLiteral("Save File&1 ..."), QStringLiteral("Save 1"));
    Save2 = make(QStringLiteral("Save File&2 ..."), QStringLiteral("Save 2"));
    Save1->setEnabled(false);
    Save2->setEnabled(false);
    // Checkable, so the action carries an on/off state; F6 triggers it from anywhere in the window
    // because of the shortcut context that make sets.
    FolderView = make(QStringLiteral("&Folder View"), QStringLiteral("Toggle to Folder View"));
    FolderView->setCheckable(true);
    FolderView->setShortcut(QKeySequence(Qt::Key_F6));
    SaveReport = make(QStringLiteral("Save &Report as .."));
    SaveReport->setEnabled(false);
    Exit = make(QStringLiteral("E&xit"));
    Exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    Undo = make(QStringLiteral("&Undo"));
    Undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    Redo = make(QStringLiteral("&Redo"));
    Redo->setShortcut(QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Z));
    Cut = make(QStringLiteral("C&ut"));
    Cut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    Copy = make(QStringLiteral("C&opy"));
    Copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    Paste = make(QStringLiteral("&Paste"));
    Paste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));

    Find = make(QStringLiteral("&Find ..."));
    Find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    FindNext = make(QStringLiteral("R&epeat Find"), QStringLiteral("Find"));
    FindNext->setShortcut(QKeySequence(Qt::Key_F3));
    FindPrevious = make(QStringLiteral("Repeat Find &Backwards"));
    FindPrevious->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
    Replace = make(QStringLiteral("&Replace"), QStringLiteral("Replace"));
    Replace->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    GoToLineCmd = make(QStringLiteral("&Go to Line ..."));
    GoToLineCmd->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));

    IgnoreBlanks = make(QStringLiteral("Ignore &Blanks"));
    IgnoreBlanks->setCheckable(true);
    IgnoreCase = make(QStringLiteral("Ignore &Case"));
    IgnoreCase->setCheckable(true);
    ShowDiffsOnly = make(QStringLiteral("Show Diffs Only"));
    ShowDiffsOnly->setCheckable(true);
    HorzSplit = make(QStringLiteral("Split &Horizontally"), QStringLiteral("Rotate"));
    HorzSplit->setCheckable(true);
    HorzSplit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    AddColorCmd = make(QStringLiteral("Line &Added Color ..."));
    ModColorCmd = make(QStringLiteral("Line &Modified Color ..."));
    DelColorCmd = make(QStringLiteral("Line &Deleted Color ..."));
    FontCmd = make(QStringLiteral("&Font ..."));

    Compare = make(QStringLiteral("&Compare"), QStringLiteral("Compare"));
    // F9 and F5 both run a compare. The action starts disabled; TFilesFrame::updateCompareEnabled
    // enables it only when both sides hold readable text and no compare is running.
    Compare->setShortcuts({QKeySequence(Qt::Key_F9), QKeySequence(Qt::Key_F5)});
    Compare->setEnabled(false);
    Cancel = make(QStringLiteral("Cancel  C&ompare"), QStringLiteral("Cancel Compare"));
    // Escape cancels a compare. The action starts disabled and TFilesFrame enables it only while a
    // compare is running, so the key does nothing the rest of the time.
    Cancel->setShortcut(QKeySequence(Qt::Key_Escape));
    Cancel->setEnabled(false);
    CompareFiles = make(QStringLiteral("Compare Modified &Files"));
    // Return and Enter are window-wide shortcuts here, so the action stays disabled until a view
    // enables it; the file view also hides it.
    CompareFiles->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    CompareFiles->setEnabled(false);
    OnlyDifferences = make(QStringLiteral("Only differences"), QStringLiteral("Only differences"));
    OnlyDifferences->setCheckable(true);
    OnlyDifferences->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    // OnlyDifferences, ExpandDifferences and BackToFolders start hidden, and each view chooses
    // whether to show them.
    OnlyDifferences->setVisible(false);
    ExpandDifferences = make(QStringLiteral("Expand all differences"), QStringLiteral("Expand all differences"));
    ExpandDifferences->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    ExpandDifferences->setVisible(false);
    ExpandDifferences->setEnabled(false);
    // Back from a file pair opened in the folder tree. Backspace reaches it only when
    // the focused pane does not take the key for editing.
    BackToFolders = make(QStringLiteral("&Back to Folder Tree"), QStringLiteral("Back to Folder Tree"));
    BackToFolders->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence(Qt::Key_Backspace)});
    BackToFolders->setVisible(false);
    Next = make(QStringLiteral("Goto &Next Difference"), QStringLiteral("Next Diff"));
    Next->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_N), QKeySequence(Qt::ALT | Qt::Key_Down)});
    Next->setEnabled(false);
    Prev = make(QStringLiteral("Goto &Prev Difference"), QStringLiteral("Prev Diff"));
    Prev->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_P), QKeySequence(Qt::ALT | Qt::Key_Up)});
    Prev->setEnabled(false);
    // A separator held as an action, so its visibility can be switched together with the two
    // copy-block commands; TFilesFrame::ActivateFileView shows all three.
    CopyBlockSeparator = new QAction(this);
    CopyBlockSeparator->setSeparator(true);
    CopyBlockRight = make(QStringLiteral("Copy Block &Right"));
    // TFilesFrame::SetSplitHorizontal renames these two commands and gives them Ctrl+Alt+D and
    // Ctrl+Alt+U when the panes are stacked, and restores R and L when they sit side by side.
    CopyBlockRight->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R));
    CopyBlockRight->setEnabled(false);
    CopyBlockLeft = make(QStringLiteral("Copy Block &Left"));
    CopyBlockLeft->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_L));
    CopyBlockLeft->setEnabled(false);

    About = make(QStringLiteral("&About"));

    // The colours and font start from a default settings object. The font is marked fixed pitch
    // with a typewriter style hint, so font matching falls back to a monospaced face if the named
    // font is missing.
    const TDuoscanSettings defaults;
    AddColor = defaults.AddColor;
    ModColor = defaults.ModColor;
    DelColor = defaults.DelColor;
    PaneFont = QFont(defaults.FontName);
    PaneFont.setPointSize(defaults.FontSize);
    PaneFont.setStyleHint(QFont::TypeWriter);
    PaneFont.setFixedPitch(true);
}

QAction *TDuoscanCommands::make(const QString &text, const QString &hint)
{
    // Parented to this object, so the action is destroyed with the command set.
    auto *action = new QAction(text, this);
    // An empty hint leaves the tool tip unset.
    if (!hint.isEmpty())
        action->setToolTip(hint);
    // The window's shortcuts work wherever the focus is inside it.
    action->setShortcutContext(Qt::WindowShortcut);
    return action;
}

void TDuoscanCommands::SetStatus(const QString &text)
{
    // The signal is emitted on every call, even when the text is unchanged.
    m_status = text;
    emit StatusChanged(text);
}
