#pragma once

#include <QAction>
#include <QObject>
#include <functional>

// The command module: Tarnwell's commands as actions with their categories,
// captions, glyphs, shortcuts and enabling rules. It exists before the main window,
// whose menus, tool bar and tree context menu show these actions.
class TmoduleMain : public QObject
{
    Q_OBJECT
public:
    // What the enabling rules ask of the window.
    struct State
    {
        std::function<bool()> projectIsOpen;
        std::function<bool()> canAdd;
        std::function<bool()> canEdit;
        std::function<bool()> canCreateFolder;
        std::function<bool()> hasActiveEditor;
    };

    explicit TmoduleMain(QObject *parent = nullptr);

    void setState(State state) { m_state = std::move(state); }
    // Re-evaluates every enabling rule.
    void updateActions();

    QAction *Act_Project_New;
    QAction *Act_Project_Open;
    QAction *Act_Project_SaveAll;
    QAction *Act_Project_Properties;
    QAction *Act_Struct_Add;
    QAction *Act_Struct_Properties;
    QAction *Act_File_Save;
    QAction *Act_Struct_CreateFolder;
    QAction *Act_App_About;
    QAction *Act_App_Quit;
    QAction *Act_Project_Publish;
    QAction *Act_Struct_Delete;
    QAction *Act_App_Help;

    // In the order of the action list.
    QList<QAction *> actions() const;

private:
    QAction *make(const QString &objectName, const QString &category, const QString &caption, int image,
                  const QKeySequence &shortcut = {});
    State m_state;
};
