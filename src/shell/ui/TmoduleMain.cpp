/*
 * Creates the thirteen application commands as actions owned by this module. Each action gets an
 * object name, a category, an icon index and an optional shortcut. updateActions enables the
 * commands from the State callbacks that setState installs. Until those callbacks are installed,
 * every rule reads as false. New, Open, About, Quit and Help are never touched by updateActions,
 * so they stay enabled.
 */
#include "TmoduleMain.h"

#include "TarnwellIcons.h"

using namespace TarnwellIcons;

TmoduleMain::TmoduleMain(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("moduleMain"));
    Act_Project_New = make(QStringLiteral("Act_Project_New"), QStringLiteral("Project"), tr("New"), ActNew, QKeySequence::New);
    Act_Project_Open = make(QStringLiteral("Act_Project_Open"), QStringLiteral("Project"), tr("Open"), ActOpen, QKeySequence::Open);
    Act_Project_SaveAll = make(QStringLiteral("Act_Project_SaveAll"), QStringLiteral("Project"), tr("Save All"), ActSaveAll,
                               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    Act_Project_Properties = make(QStringLiteral("Act_Project_Properties"), QStringLiteral("Project"), tr("Properties"), ActProperties);
    Act_Struct_Add = make(QStringLiteral("Act_Struct_Add"), QStringLiteral("Structure"), tr("Add..."), ActAdd, QKeySequence(Qt::Key_Insert));
    Act_Struct_Properties = make(QStringLiteral("Act_Struct_Properties"), QStringLiteral("Structure"), tr("Properties..."),
                                 ActItemProperties, QKeySequence(Qt::ALT | Qt::Key_Return));
    Act_File_Save = make(QStringLiteral("Act_File_Save"), QStringLiteral("File"), tr("Save"), ActSave, QKeySequence(Qt::CTRL | Qt::Key_S));
    Act_Struct_CreateFolder = make(QStringLiteral("Act_Struct_CreateFolder"), QStringLiteral("Structure"), tr("Create Folder..."),
                                   ActCreateFolder, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    Act_App_About = make(QStringLiteral("Act_App_About"), QStringLiteral("App"), tr("About"), ActAbout);
    Act_App_Quit = make(QStringLiteral("Act_App_Quit"), QStringLiteral("App"), tr("Quit"), ActQuit, QKeySequence(Qt::CTRL | Qt::Key_Q));
    Act_Project_Publish = make(QStringLiteral("Act_Project_Publish"), QStringLiteral("Project"), tr("Publish"), ActPublish);
    Act_Struct_Delete = make(QStringLiteral("Act_Struct_Delete"), QStringLiteral("Structure"), tr("Delete"), ActDelete);
    Act_App_Help = make(QStringLiteral("Act_App_Help"), QStringLiteral("App"), tr("Help"), ActHelp, QKeySequence::HelpContents);
    // Menu roles let Qt move Quit and About into the application menu on macOS.
    Act_App_Quit->setMenuRole(QAction::QuitRole);
    Act_App_About->setMenuRole(QAction::AboutRole);
    // Delete and rename keys belong to the structure tree; the window gives them a
    // widget-scoped shortcut there, so typing Delete in an editor page stays local.
    updateActions();
}

QAction *TmoduleMain::make(const QString &objectName, const QString &category, const QString &caption, int image,
                           const QKeySequence &shortcut)
{
    // Parenting the action to the module ties its lifetime to the module's.
    auto *action = new QAction(actionIcon(image), caption, this);
    action->setObjectName(objectName);
    action->setProperty("category", category);
    action->setProperty("imageIndex", image);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    QString tip = caption;
    // The tooltip drops "..." and appends the shortcut's native text. For example, "Create
    // Folder..." with Ctrl+Shift+N becomes "Create Folder (Ctrl+Shift+N)" on non-Apple platforms.
    // An action without a shortcut shows only its caption.
    tip.remove(QStringLiteral("..."));
    if (!shortcut.isEmpty())
        tip += QStringLiteral(" (%1)").arg(shortcut.toString(QKeySequence::NativeText));
    action->setToolTip(tip);
    return action;
}

QList<QAction *> TmoduleMain::actions() const
{
    // The list follows the order in which the members are declared.
    return {Act_Project_New, Act_Project_Open, Act_Project_SaveAll, Act_Project_Properties, Act_Struct_Add,
            Act_Struct_Properties, Act_File_Save, Act_Struct_CreateFolder, Act_App_About, Act_App_Quit,
            Act_Project_Publish, Act_Struct_Delete, Act_App_Help};
}

void TmoduleMain::updateActions()
{
    // A rule that was never set counts as false. This is why the constructor's updateActions call
    // disables every project-dependent command.
    auto ask = [](const std::function<bool()> &rule) { return rule && rule(); };
    const bool open = ask(m_state.projectIsOpen);
    // Save All, Properties and Publish share the one projectIsOpen rule.
    Act_Project_SaveAll->setEnabled(open);
    Act_Project_Properties->setEnabled(open);
    Act_Project_Publish->setEnabled(open);
    Act_Struct_Add->setEnabled(ask(m_state.canAdd));
    Act_Struct_Properties->setEnabled(ask(m_state.canEdit));
    // Delete uses the same canEdit rule as item Properties.
    Act_Struct_Delete->setEnabled(ask(m_state.canEdit));
    Act_Struct_CreateFolder->setEnabled(ask(m_state.canCreateFolder));
    // Save depends only on hasActiveEditor, not on projectIsOpen.
    Act_File_Save->setEnabled(ask(m_state.hasActiveEditor));
}
