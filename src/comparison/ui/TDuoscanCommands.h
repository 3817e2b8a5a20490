#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>

class QAction;
class QMenu;

// The commands of Duoscan's main window and the program-wide state its two views
// share. The window owns the menus and the tool bar built on these actions; the
// visible view binds the actions to itself when it is activated.
class TDuoscanCommands : public QObject
{
    Q_OBJECT
public:
    explicit TDuoscanCommands(QObject *parent = nullptr);

    // File
    QAction *Open1, *Open2, *Save, *SaveAs, *Save1, *Save2, *FolderView, *SaveReport, *Exit;
    // Edit
    QAction *Undo, *Redo, *Cut, *Copy, *Paste;
    // Search
    QAction *Find, *FindNext, *FindPrevious, *Replace, *GoToLineCmd;
    // Options
    QAction *IgnoreBlanks, *IgnoreCase, *ShowDiffsOnly, *HorzSplit, *AddColorCmd, *ModColorCmd,
        *DelColorCmd, *FontCmd;
    // Actions
    QAction *Compare, *Cancel, *CompareFiles, *OnlyDifferences, *ExpandDifferences, *BackToFolders, *Next, *Prev,
        *CopyBlockSeparator, *CopyBlockRight, *CopyBlockLeft;
    // Help
    QAction *About;

    // Menus the views enable as a whole (set by the window; may stay null).
    QMenu *EditMenu = nullptr;
    QMenu *SearchMenu = nullptr;
    QMenu *OptionsMenu = nullptr;

    // Program-wide state read by the views.
    QColor AddColor, ModColor, DelColor;
    QString Folder1, Folder2;
    QFont PaneFont;

    QString &Folder(bool left) { return left ? Folder1 : Folder2; }

    // The text panel of the status bar.
    QString StatusText() const { return m_status; }
    void SetStatus(const QString &text);

signals:
    // The status text changed; the window shows it at once (also during a compare).
    void StatusChanged(const QString &text);

private:
    QAction *make(const QString &text, const QString &hint = QString());
    QString m_status;
};
