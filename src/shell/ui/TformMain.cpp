/*
 * Main window: a structure tree docked on the left, tabbed editor pages in the centre, and menus,
 * a toolbar and a tree context menu that all share the module's actions. It owns the TProject,
 * registers itself as the project's host, and provides the host methods that open, close and list
 * editor pages. Each page is a plain widget with one TBaseFrame as its direct child, and it
 * records its item's uid so it can find its item again after the store is reread. A per-project
 * lock keeps to one window per project. A file watcher with a settling timer notices outside
 * changes to the store and to open content files, and command states are refreshed on focus
 * changes, every 250 ms and after each command.
 */
#include "TformMain.h"

#include "AppError.h"
#include "AppFolders.h"
#include "EditorPageRegistry.h"
#include "PathUtils.h"
#include "ProjectLock.h"
#include "PublishHooks.h"
#include "PublishMenu.h"
#include "StructureDelegate.h"
#include "TAppInfoReader.h"
#include "TBaseFrame.h"
#include "TProject.h"
#include "TarnwellIcons.h"
#include "TformAbout.h"
#include "TformProjectProperties.h"
#include "TmoduleMain.h"
#include "UserInteraction.h"
#include "WindowPlacement.h"
#include "XmlValues.h"

#include <QActionGroup>
#include <algorithm>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QShortcut>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// The name is appended with no separator added, so the result lies inside the folder only when
// ConfigFolder already ends with one.
QString configFile(const char *name)
{
    return AppFolders::current().ConfigFolder + QLatin1String(name);
}
} // namespace

TformMain::TformMain(TmoduleMain *module, QWidget *parent)
    : QMainWindow(parent)
    , m_project(std::make_unique<TProject>())
    , m_module(module)
{
    setObjectName(QStringLiteral("formMain"));
    setWindowIcon(TarnwellIcons::applicationIcon());
    resize(1100, 720);
    // From here on the project reports to this window; the destructor detaches it again.
    m_project->SetHost(this);
    // Order matters: refreshCaption and updateEmptyHint need the widgets, and RefreshProfileMenus
    // needs the publish menu that createMenus builds.
    createWidgets();
    createMenus();
    connectActions();
    refreshCaption();
    updateEmptyHint();
    // The recent list must be loaded before the menu is built from it.
    m_recent.load(configFile("MRU.ini"));
    rebuildRecentMenu();
    RefreshProfileMenus();

    // The module's five enable rules, in this order: a project is open, the structure can add, it
    // can edit, it can create a folder, and a page is active. Each of the middle three checks
    // IsOpen before it asks the structure.
    m_module->setState({[this] { return m_project->IsOpen(); },
                        [this] { return m_project->IsOpen() && m_project->Structure->CanAdd(); },
                        [this] { return m_project->IsOpen() && m_project->Structure->CanEdit(); },
                        [this] { return m_project->IsOpen() && m_project->Structure->CanCreateFolder(); },
                        [this] { return !m_activeEditor.isNull(); }});
    // Commands follow the focus, the selection and the pages; the timer catches
    // whatever else changes their state (the framework's idle-time update).
    connect(qApp, &QApplication::focusChanged, this, &TformMain::UpdateActions);
    m_idleTimer = new QTimer(this);
    m_idleTimer->setInterval(250);
    connect(m_idleTimer, &QTimer::timeout, this, &TformMain::UpdateActions);
    m_idleTimer->start();
    // A version-control update (or another program) may change the store while
    // the project is open; changes settle for a moment before they are looked at.
    m_watcher = new QFileSystemWatcher(this);
    m_diskTimer = new QTimer(this);
    m_diskTimer->setSingleShot(true);
    m_diskTimer->setInterval(400);
    connect(m_diskTimer, &QTimer::timeout, this, &TformMain::CheckFilesOnDisk);
    // qOverload<> selects the argument-free start(), which drops the path the signals carry. Each
    // change restarts the single-shot timer, so a burst of changes at 0, 100 and 300 ms leads to
    // one check at 700 ms.
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, m_diskTimer, qOverload<>(&QTimer::start));
    connect(m_watcher, &QFileSystemWatcher::fileChanged, m_diskTimer, qOverload<>(&QTimer::start));
    UpdateActions();
}

TformMain::~TformMain()
{
    // Stopping the timers keeps UpdateActions and CheckFilesOnDisk from running while the window
    // is torn down.
    m_idleTimer->stop();
    m_diskTimer->stop();
    // The module outlives the window: its rules must not reach a dead project.
    disconnect(qApp, nullptr, this, nullptr);
    m_module->setState({});
    // Pages refer to items of the project: they go first.
    while (m_pages->count() > 0) {
        QWidget *page = m_pages->widget(m_pages->count() - 1);
        m_pages->removeTab(m_pages->count() - 1);
        delete page;
    }
    // m_project is destroyed as a member before the base class deletes the child widgets, so the
    // tree has to let go of the model first.
    m_tree->setModel(nullptr);
    m_project->SetHost(nullptr);
}

void TformMain::createWidgets()
{
    // The tree shows two columns: the first stretches and the second starts 80 px wide and can be
    // resized.
    m_tree = new QTreeView;
    m_tree->setObjectName(QStringLiteral("StructureTree"));
    m_tree->setModel(m_project->Structure.get());
    m_tree->setItemDelegate(new StructureDelegate(m_tree));
    m_tree->setUniformRowHeights(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setHeaderHidden(true);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setExpandsOnDoubleClick(false);
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_tree->header()->setSectionResizeMode(1, QHeaderView::Interactive);
    m_tree->header()->resizeSection(1, 80);
    auto *structure = m_project->Structure.get();
    // The view's current row becomes the model's focused node, and the module's rules then read
    // the new focus.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, structure](const QModelIndex &current) {
                structure->SetFocusedNode(structure->NodeFromIndex(current));
                UpdateActions();
            });
    // The reverse direction: when the model moves its focus, the view scrolls to that row and
    // selects it.
    connect(structure, &TStructure::focusedNodeChanged, this, [this](const QModelIndex &index) {
        if (index.isValid()) {
            m_tree->scrollTo(index);
            m_tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
    });
    connect(structure, &TStructure::expandedChanged, this,
            [this](const QModelIndex &index, bool expanded) { m_tree->setExpanded(index, expanded); });
    // Expanding or collapsing in the view is stored in the node's Expanded flag, which the reset
    // handler below reads.
    connect(m_tree, &QTreeView::expanded, this, [structure](const QModelIndex &i) { structure->SetExpanded(structure->NodeFromIndex(i), true); });
    connect(m_tree, &QTreeView::collapsed, this, [structure](const QModelIndex &i) { structure->SetExpanded(structure->NodeFromIndex(i), false); });
    connect(structure, &QAbstractItemModel::modelReset, this, [this, structure] {
        // Re-apply the expanded state the model keeps (".tree").
        std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
            for (int r = 0; r < structure->rowCount(parent); ++r) {
                const QModelIndex i = structure->index(r, 0, parent);
                if (TStructNode *n = structure->NodeFromIndex(i); n && n->Expanded)
                    m_tree->setExpanded(i, true);
                walk(i);
            }
        };
        walk(QModelIndex());
    });
    connect(m_tree, &QTreeView::doubleClicked, this, [this, structure](const QModelIndex &index) {
        TStructNode *node = structure->NodeFromIndex(index);
        if (!node)
            return;
        structure->SetFocusedNode(node);
        // Branches only toggle and skip afterCommand. Only leaves can open a page or a properties
        // dialog.
        if (!node->Children.empty()) {
            // Collections, folders and milestones with sub-milestones open and close.
            structure->OpenFocused();
            return;
        }
        // A kind whose editor page is not part of this build opens its properties.
        TBaseStructItem *item = node->Item();
        // An empty editor class falls through to OpenFocused, and so does a class the registry
        // knows.
        if (item && !item->EditorClass().isEmpty() && !EditorPageRegistry::contains(item->EditorClass()))
            item->EditProperties();
        else
            structure->OpenFocused();
        afterCommand();
    });
    connect(m_tree, &QTreeView::customContextMenuRequested, this, &TformMain::treeContextMenu);
    // Keys of the tree: Enter opens, Insert adds, F2 edits, Delete deletes. They act
    // only while the tree has the focus: pages use the same keys for their rows.
    auto treeKey = [this](const QKeySequence &key, auto slot) {
        auto *sc = new QShortcut(key, m_tree, nullptr, nullptr, Qt::WidgetShortcut);
        connect(sc, &QShortcut::activated, this, slot);
    };
    treeKey(QKeySequence(Qt::Key_Return), [this] { if (m_project->IsOpen()) m_project->Structure->OpenFocused(); afterCommand(); });
    treeKey(QKeySequence(Qt::Key_Enter), [this] { if (m_project->IsOpen()) m_project->Structure->OpenFocused(); afterCommand(); });
    // Each of these keys triggers its action only when it is enabled, so the keys follow the same
    // rules as the menus.
    treeKey(QKeySequence(Qt::Key_Insert), [this] { if (m_module->Act_Struct_Add->isEnabled()) m_module->Act_Struct_Add->trigger(); });
    treeKey(QKeySequence(Qt::Key_F2), [this] { if (m_module->Act_Struct_Properties->isEnabled()) m_module->Act_Struct_Properties->trigger(); });
    treeKey(QKeySequence(Qt::Key_Delete), [this] { if (m_module->Act_Struct_Delete->isEnabled()) m_module->Act_Struct_Delete->trigger(); });

    auto *dock = new QDockWidget(tr("Structure"), this);
    dock->setObjectName(QStringLiteral("StructureDock"));
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    dock->setWidget(m_tree);
    addDockWidget(Qt::LeftDockWidgetArea, dock);
    // Gives the dock an initial width of 353 px.
    resizeDocks({dock}, {353}, Qt::Horizontal);

    m_contentPanel = new QWidget;
    m_contentPanel->setObjectName(QStringLiteral("ContentPanel"));
    m_contentCaption = new QLabel(m_contentPanel);
    m_contentCaption->setObjectName(QStringLiteral("ContentCaption"));
    QFont captionFont = m_contentCaption->font();
    captionFont.setBold(true);
    m_contentCaption->setFont(captionFont);
    m_contentCaption->setContentsMargins(6, 3, 6, 3);
    m_pages = new QTabWidget(m_contentPanel);
    m_pages->setObjectName(QStringLiteral("ContentPages"));
    m_pages->setTabsClosable(true);
    m_pages->setMovable(true);
    m_pages->setDocumentMode(true);
    m_pages->setUsesScrollButtons(true);
    m_pages->setFocusPolicy(Qt::NoFocus);
    m_pageListButton = new QToolButton(m_pages);
    m_pageListButton->setToolTip(tr("All pages"));
    m_pageListButton->setArrowType(Qt::DownArrow);
    m_pageListButton->setAutoRaise(true);
    m_pageListButton->setPopupMode(QToolButton::InstantPopup);
    auto *pageList = new QMenu(m_pageListButton);
    // The list is rebuilt each time the menu opens. Each entry therefore captures a page index
    // that matches the tabs at that moment, and only the current page is checked.
    connect(pageList, &QMenu::aboutToShow, this, [this, pageList] {
        pageList->clear();
        for (int i = 0; i < m_pages->count(); ++i) {
            QAction *a = pageList->addAction(m_pages->tabIcon(i), m_pages->tabText(i));
            a->setCheckable(true);
            a->setChecked(i == m_pages->currentIndex());
            connect(a, &QAction::triggered, this, [this, i] { m_pages->setCurrentIndex(i); });
        }
    });
    m_pageListButton->setMenu(pageList);
    m_pages->setCornerWidget(m_pageListButton, Qt::TopRightCorner);
    connect(m_pages, &QTabWidget::currentChanged, this, &TformMain::pageChanged);
    connect(m_pages, &QTabWidget::tabCloseRequested, this, [this](int index) {
        // A page closes only if it was unmodified, or the user chose not to save, or the save
        // succeeded. A cancel or a failed save keeps the page open.
        if (MaybeSavePage(index))
            CloseEditorPage(index);
    });
    // Shown instead of the empty page control, so a new user knows where to start.
    m_emptyHint = new QLabel(m_contentPanel);
    m_emptyHint->setObjectName(QStringLiteral("EmptyHint"));
    m_emptyHint->setAlignment(Qt::AlignCenter);
    m_emptyHint->setWordWrap(true);
    m_emptyHint->setForegroundRole(QPalette::PlaceholderText);
    auto *layout = new QVBoxLayout(m_contentPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_contentCaption);
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_emptyHint, 1);
    setCentralWidget(m_contentPanel);
    statusBar()->showMessage(tr("Ready"));
}

// The same module actions go into the File and Structure menus, the toolbar and the tree's context
// menu, so enabling an action affects every place it appears.
void TformMain::createMenus()
{
    TmoduleMain *m = m_module;
    m_recentMenu = new QMenu(tr("Last Projects"), this);
    m_recentMenu->setObjectName(QStringLiteral("LastProjects"));
    m_publishMenu = new PublishMenu(m->Act_Project_Publish, m_project.get(), this);
    // Changing the active publish profile refreshes the caption and the modified mark.
    connect(m_publishMenu, &PublishMenu::activeProfileChanged, this, &TformMain::UpdateModifiedMark);

    QMenu *file = menuBar()->addMenu(tr("&File"));
    file->addAction(m->Act_Project_New);
    file->addAction(m->Act_Project_Open);
    file->addMenu(m_recentMenu);
    file->addSeparator();
    file->addAction(m->Act_File_Save);
    file->addAction(m->Act_Project_SaveAll);
    file->addAction(m->Act_Project_Properties);
    file->addMenu(m_publishMenu);
    file->addSeparator();
    file->addAction(m->Act_App_Help);
    file->addAction(m->Act_App_About);
    file->addSeparator();
    file->addAction(m->Act_App_Quit);
    // Command states are brought up to date just before a menu opens.
    connect(file, &QMenu::aboutToShow, this, &TformMain::UpdateActions);

    QMenu *structure = menuBar()->addMenu(tr("&Structure"));
    structure->addAction(m->Act_Struct_Add);
    structure->addAction(m->Act_Struct_Properties);
    structure->addSeparator();
    structure->addAction(m->Act_Struct_CreateFolder);
    structure->addSeparator();
    structure->addAction(m->Act_Struct_Delete);
    connect(structure, &QMenu::aboutToShow, this, &TformMain::UpdateActions);

    QToolBar *bar = addToolBar(tr("File"));
    bar->setObjectName(QStringLiteral("FileBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setIconSize(QSize(20, 20));
    bar->addAction(m->Act_Project_New);
    bar->addAction(m->Act_Project_Open);
    // qobject_cast yields null if the action has no tool button, and then the drop-down is
    // skipped. Otherwise the Open button gets the recent-projects list as its drop-down.
    if (auto *openButton = qobject_cast<QToolButton *>(bar->widgetForAction(m->Act_Project_Open))) {
        openButton->setMenu(m_recentMenu);
        openButton->setPopupMode(QToolButton::MenuButtonPopup);
    }
    bar->addSeparator();
    bar->addAction(m->Act_File_Save);
    bar->addAction(m->Act_Project_SaveAll);
    bar->addAction(m->Act_Project_Properties);
    bar->addAction(m->Act_Project_Publish);
    if (auto *publishButton = qobject_cast<QToolButton *>(bar->widgetForAction(m->Act_Project_Publish))) {
        publishButton->setMenu(m_publishMenu);
        publishButton->setPopupMode(QToolButton::MenuButtonPopup);
    }
    bar->addSeparator();
    bar->addAction(m->Act_App_Help);
    bar->addAction(m->Act_App_About);
    // The expanding spacer pushes Quit to the far end of the toolbar.
    QWidget *spacer = new QWidget(bar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer);
    bar->addAction(m->Act_App_Quit);

    m_treeMenu = new QMenu(this);
    m_treeMenu->addAction(m->Act_Struct_Add);
    m_treeMenu->addAction(m->Act_Struct_Properties);
    m_treeMenu->addSeparator();
    m_treeMenu->addAction(m->Act_Struct_CreateFolder);
    m_treeMenu->addSeparator();
    m_treeMenu->addAction(m->Act_Struct_Delete);
}

void TformMain::connectActions()
{
    TmoduleMain *m = m_module;
    connect(m->Act_Project_New, &QAction::triggered, this, &TformMain::newProject);
    connect(m->Act_Project_Open, &QAction::triggered, this, &TformMain::openProject);
    connect(m->Act_Project_SaveAll, &QAction::triggered, this, &TformMain::saveAll);
    connect(m->Act_Project_Properties, &QAction::triggered, this, [this] {
        if (m_project->IsOpen())
            EditProjectProperties(m_project.get());
        afterCommand();
    });
    connect(m->Act_Project_Publish, &QAction::triggered, this, [this] {
        if (m_project->IsOpen() && PublishHooks::current().ShowSetup)
            PublishHooks::current().ShowSetup(this, m_project.get());
    });
    connect(m->Act_Struct_Add, &QAction::triggered, this, [this] {
        if (m_project->IsOpen() && m_project->Structure->CanAdd())
            m_project->Structure->AddItem();
        afterCommand();
    });
    connect(m->Act_Struct_Properties, &QAction::triggered, this, [this] {
        if (m_project->IsOpen() && m_project->Structure->CanEdit())
            m_project->Structure->EditFocused();
        afterCommand();
    });
    connect(m->Act_Struct_CreateFolder, &QAction::triggered, this, [this] {
        if (m_project->IsOpen() && m_project->Structure->CanCreateFolder())
            m_project->Structure->CreateFolder();
        afterCommand();
    });
    connect(m->Act_Struct_Delete, &QAction::triggered, this, [this] {
        // The command does nothing unless a project is open and the focused node can be edited.
        if (!m_project->IsOpen() || !m_project->Structure->CanEdit())
            return;
        TStructNode *node = m_project->Structure->FocusedNode();
        // Folders get a wording that warns their contents are deleted too.
        const QString text = node->Folder()
            ? tr("Delete the folder \"%1\" with everything in it?").arg(node->Caption)
            : tr("Delete \"%1\"?").arg(node->Caption);
        if (UserInteraction::current().confirm(tr("Delete"),
                                               text + QLatin1Char('\n')
                                                   + tr("Open pages close; content files are removed at the next Save All."),
                                               UserInteraction::YesNo)
            != UserInteraction::Yes)
            return;
        m_project->Structure->DeleteFocused();
        afterCommand();
    });
    connect(m->Act_File_Save, &QAction::triggered, this, [this] {
        if (!m_activeEditor)
            return;
        // Tab text carries a "*" while the page is modified, so it is stripped for the message.
        // Success shows for 3 s and failure for 5 s.
        const QString name = m_pages->tabText(m_pages->currentIndex()).remove(QLatin1Char('*'));
        if (m_activeEditor->SavePage())
            statusBar()->showMessage(tr("Saved %1").arg(name), 3000);
        else
            statusBar()->showMessage(tr("%1 was not saved").arg(name), 5000);
        // Re-watching picks up a content file that the save may have created.
        watchStore();
    });
    connect(m->Act_App_About, &QAction::triggered, this, [this] {
        // Shown modally and destroyed when the call returns.
        TformAbout about(this);
        about.exec();
    });
    connect(m->Act_App_Quit, &QAction::triggered, this, &QWidget::close);
    connect(m->Act_App_Help, &QAction::triggered, this, &TformMain::showHelp);
    // Adding the module's actions to the window keeps their shortcuts working while the window is
    // active, even when the action is not in a visible menu.
    addActions(m->actions());
    // Insert is the tree's key (a widget shortcut there); pages add rows with it.
    m->Act_Struct_Add->setShortcutContext(Qt::WidgetShortcut);
}

void TformMain::UpdateActions()
{
    m_module->updateActions();
}

void TformMain::refreshCaption()
{
    // "[*]" shows the modified mark.
    const QString project = m_project->IsOpen()
        ? (m_project->Title.trimmed().isEmpty() ? LastPathElement(QDir::cleanPath(m_project->RootFolder)) : m_project->Title)
        : QString();
    setWindowTitle(AppInfo().FormatCaption(project.isEmpty() ? QString() : project + QStringLiteral("[*]"), QString()));
}

void TformMain::UpdateModifiedMark()
{
    // The project's own flag comes first, then the pages are checked until one is found modified.
    bool modified = m_project->IsModified();
    for (int i = 0; !modified && i < m_pages->count(); ++i)
        if (TBaseFrame *f = EditorOfPage(i))
            modified = f->isModified();
    refreshCaption();
    // The mark is never shown without an open project, and the caption has no "[*]" then anyway.
    setWindowModified(modified && m_project->IsOpen());
}

void TformMain::afterCommand()
{
    UpdateActions();
    UpdateModifiedMark();
    // A property dialog may have renamed an item whose page is open.
    for (int i = 0; i < m_pages->count(); ++i)
        updatePageCaption(i);
}

// The current row is updated before the menu opens so its commands act on the node under the
// mouse. UpdateActions runs first so the menu items reflect that node.
void TformMain::treeContextMenu(const QPoint &pos)
{
    // Right click selects the node under the mouse first.
    const QModelIndex index = m_tree->indexAt(pos);
    if (index.isValid())
        m_tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    UpdateActions();
    // pos is in viewport coordinates, so it is mapped from the viewport rather than from the tree.
    m_treeMenu->popup(m_tree->viewport()->mapToGlobal(pos));
}

// ---- editor pages ---------------------------------------------------------------

TBaseFrame *TformMain::OpenEditorPage(TBaseStructItem *item, const QString &file)
{
    // Returns null for a missing item, for an item with no editor class, and for a class the
    // registry does not know. An item that already has a page gets that page brought to the front
    // instead of a second one.
    if (!item || item->EditorClass().isEmpty())
        return nullptr;
    const int existing = FindEditorPage(item);
    if (existing >= 0) {
        m_pages->setCurrentIndex(existing);
        return EditorOfPage(existing);
    }
    if (!EditorPageRegistry::contains(item->EditorClass()))
        return nullptr;
    // While the page is built, addTab and setCurrentIndex may emit currentChanged. This flag keeps
    // pageChanged from activating a frame that has not loaded its content yet.
    m_pageChangeEnabled = false;
    TBaseFrame *frame = nullptr;
    QWidget *page = nullptr;
    try {
        page = new QWidget;
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        frame = EditorPageRegistry::create(item->EditorClass(), page);
        frame->Item = item;
        // Found again by it when the project's files are read anew.
        page->setProperty("itemUid", item->Uid().toString());
        // Page settings are kept in the store's ".properties" file, keyed by the item's formatted
        // uid.
        frame->setPropertiesLocation(JoinPath(m_project->StoreFolder, QStringLiteral(".properties")),
                                     Xml::formatGuid(item->Uid()));
        layout->addWidget(frame);
        const int index = m_pages->addTab(page, TarnwellIcons::structureIcon(item->ImageIndex()), item->GetCaption());
        m_pages->setTabToolTip(index, item->GetHint());
        connect(frame, &TBaseFrame::modifiedChanged, this, [this, frame] { pageModifiedChanged(frame); });
        frame->readFrameProperties();
        frame->LoadContent(file);
        // Loading may have raised the modified flag, so it is cleared here; a page that has just
        // opened does not count as edited.
        frame->setModified(false);
        m_pages->setCurrentIndex(index);
    } catch (...) {
        // A page whose content could not be loaded must not stay open: saving it
        // would write an empty page over the file.
        const int index = m_pages->indexOf(page);
        // If creating the page widget itself threw, page is null, indexOf returns -1, and deleting
        // null does nothing. The exception is rethrown after the flag is restored and the active
        // page is recomputed.
        if (index >= 0)
            m_pages->removeTab(index);
        delete page;
        m_pageChangeEnabled = true;
        pageChanged(m_pages->currentIndex());
        throw;
    }
    m_pageChangeEnabled = true;
    pageChanged(m_pages->currentIndex());
    // The new page's content file joins the watched paths.
    watchStore();
    return frame;
}

int TformMain::FindEditorPage(const TBaseStructItem *item) const
{
    // Matches by item pointer and returns -1 when no page shows the item.
    for (int i = 0; i < m_pages->count(); ++i)
        if (TBaseFrame *f = EditorOfPage(i); f && f->Item == item)
            return i;
    return -1;
}

void TformMain::RefreshDocumentEditors()
{
    for (int i = 0; i < m_pages->count(); ++i)
        if (TBaseFrame *f = EditorOfPage(i))
            f->SyncStyles();
}

TBaseFrame *TformMain::EditorOfPage(int index) const
{
    // A range check, so -1 (no current page) gives null. Only direct children count, so a
    // TBaseFrame nested deeper inside a page is not found.
    if (index < 0 || index >= m_pages->count())
        return nullptr;
    return m_pages->widget(index)->findChild<TBaseFrame *>(QString(), Qt::FindDirectChildrenOnly);
}

void TformMain::CloseEditorPage(int index)
{
    if (index < 0 || index >= m_pages->count())
        return;
    QWidget *page = m_pages->widget(index);
    if (TBaseFrame *frame = EditorOfPage(index)) {
        // The frame saves its page settings before it is deleted. Clearing the active editor here
        // also empties the caption.
        frame->writeFrameProperties();
        if (frame == m_activeEditor)
            SetActiveEditor(nullptr);
    }
    m_pages->removeTab(index);
    delete page;
    // Called again after removeTab's own signal, so the hint and the active editor match the page
    // that is current after the deletion.
    pageChanged(m_pages->currentIndex());
}

void TformMain::CloseEditorOf(TBaseStructItem *item)
{
    const int index = FindEditorPage(item);
    if (index >= 0)
        CloseEditorPage(index);
}

void TformMain::CloseAllEditors()
{
    // Closes from the end so the indexes still to be visited stay valid. Nothing is saved and no
    // one is asked.
    for (int i = m_pages->count() - 1; i >= 0; --i)
        CloseEditorPage(i);
}

bool TformMain::SaveAllEditors()
{
    bool clean = true;
    for (int i = m_pages->count() - 1; i >= 0; --i)
        if (TBaseFrame *frame = EditorOfPage(i))
            clean = frame->SavePage() && clean;
    return clean;
}

void TformMain::SetActiveEditor(TBaseFrame *frame)
{
    m_activeEditor = frame;
    const QString caption = frame ? frame->EditorCaption() : QString();
    m_contentPanel->setWindowTitle(caption);
    m_contentCaption->setText(caption);
    // The bold caption line disappears when there is no active page or when it has an empty
    // caption.
    m_contentCaption->setVisible(!caption.isEmpty());
}

void TformMain::CloseProjectEditors()
{
    // No save prompts here; callers ask with MaybeSaveEditors first.
    SetActiveEditor(nullptr);
    CloseAllEditors();
    RefreshProfileMenus();
}

bool TformMain::MaybeSavePage(int index)
{
    TBaseFrame *frame = EditorOfPage(index);
    if (!frame || !frame->isModified())
        return true;
    // The page is brought to the front so the user sees what the question is about.
    m_pages->setCurrentIndex(index);
    const QString name = frame->Item ? frame->Item->GetCaption() : m_pages->tabText(index);
    switch (UserInteraction::current().confirm(tr("Unsaved Changes"),
                                               tr("\"%1\" has unsaved changes. Save them?").arg(name),
                                               UserInteraction::YesNoCancel)) {
    case UserInteraction::Yes:
        // A page that did not write keeps its edits, and the window stays.
        return frame->SavePage();
    case UserInteraction::No:
        return true;
    case UserInteraction::Cancel:
        return false;
    }
    // Any answer other than the three handled ones is treated like Cancel.
    return false;
}

bool TformMain::MaybeSaveProject()
{
    if (!m_project->IsModified())
        return true;
    switch (UserInteraction::current().confirm(
        tr("Unsaved Changes"),
        tr("The project \"%1\" has unsaved changes to its structure (items, folders or properties). Save them?")
            .arg(m_project->Title),
        UserInteraction::YesNoCancel)) {
    case UserInteraction::Yes:
        // The result is judged by the project's flag after the save rather than by the return
        // value of SaveProject.
        m_project->SaveProject(true);
        UpdateModifiedMark();
        return !m_project->IsModified();
    case UserInteraction::No:
        return true;
    case UserInteraction::Cancel:
        return false;
    }
    return false;
}

bool TformMain::MaybeSaveEditors()
{
    // Pages are asked in tab order, and the first Cancel or failed save stops the whole sequence
    // before the project is asked.
    for (int i = 0; i < m_pages->count(); ++i)
        if (!MaybeSavePage(i))
            return false;
    return MaybeSaveProject();
}

void TformMain::updateEmptyHint()
{
    // Both the visibility and the hint text depend on whether a project is open, so callers run
    // this again after opening or closing one.
    const bool empty = m_pages->count() == 0;
    m_pages->setVisible(!empty);
    m_emptyHint->setVisible(empty);
    m_emptyHint->setText(m_project->IsOpen()
                             ? tr("Double-click an item in the structure tree to open it.")
                             : tr("Create a project with New, or open one with Open."));
}

void TformMain::pageChanged(int index)
{
    // The hint is updated even while page activation is suppressed.
    updateEmptyHint();
    if (!m_pageChangeEnabled)
        return;
    // An index of -1 gives no frame, which clears the active editor.
    TBaseFrame *frame = EditorOfPage(index);
    SetActiveEditor(frame);
    if (frame)
        frame->Activate();
    UpdateActions();
}

void TformMain::pageModifiedChanged(TBaseFrame *frame)
{
    for (int i = 0; i < m_pages->count(); ++i)
        if (EditorOfPage(i) == frame)
            updatePageCaption(i);
    UpdateModifiedMark();
}

void TformMain::updatePageCaption(int index)
{
    TBaseFrame *frame = EditorOfPage(index);
    if (!frame || !frame->Item)
        return;
    // For example, "Specification*" while the page has unsaved edits; the Save command strips the
    // "*" again.
    m_pages->setTabText(index, frame->Item->GetCaption() + (frame->isModified() ? QStringLiteral("*") : QString()));
}

// ---- the project's host -------------------------------------------------------------

void TformMain::CloseEditor(TBaseStructItem *item)
{
    CloseEditorOf(item);
}

void TformMain::OpenEditor(TBaseStructItem *item, const QString &contentFile)
{
    OpenEditorPage(item, contentFile);
}

QList<QUuid> TformMain::OpenEditorUids() const
{
    // Lists every page in tab order and then appends the current page's uid once more. With pages
    // A and B and B current, the result is A, B, B, so the last entry names the active page.
    QList<QUuid> uids;
    for (int i = 0; i < m_pages->count(); ++i)
        if (TBaseFrame *f = EditorOfPage(i); f && f->Item)
            uids.append(f->Item->Uid());
    if (TBaseFrame *active = EditorOfPage(m_pages->currentIndex()); active && active->Item)
        uids.append(active->Item->Uid());
    return uids;
}

void TformMain::AddRecentProject(const QString &folder)
{
    m_recent.add(folder);
    rebuildRecentMenu();
}

void TformMain::RefreshProfileMenus()
{
    m_publishMenu->Refresh();
}

bool TformMain::EditProjectProperties(TProject *project)
{
    TformProjectProperties dialog(project, this);
    // The dialog's values reach the project only when it is accepted.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.apply();
    return true;
}

// ---- commands -------------------------------------------------------------------

void TformMain::rebuildRecentMenu()
{
    m_recentMenu->clear();
    for (const QString &folder : m_recent.entries()) {
        // The menu shows the folder with native separators, but the data and the captured value
        // keep the stored form.
        QAction *a = m_recentMenu->addAction(QDir::toNativeSeparators(folder));
        a->setData(folder);
        connect(a, &QAction::triggered, this, [this, folder] { OpenRecent(folder); });
    }
    // With no entries the menu is disabled, and so is the Open button's drop-down that shares it.
    m_recentMenu->setEnabled(!m_recent.isEmpty());
}

void TformMain::OpenRecent(const QString &folder)
{
    // A folder that no longer exists is dropped from the list without a message.
    if (!QFileInfo(folder).isDir()) {
        m_recent.remove(folder);
        rebuildRecentMenu();
        return;
    }
    // Save prompts come first, then the lock. A refusal at either step leaves the current project
    // and its pages untouched.
    if (!MaybeSaveEditors())
        return;
    if (!MayOpenProject(folder))
        return;
    CloseProjectEditors();
    m_project->OpenProject(folder);
    RefreshProfileMenus();
    updateEmptyHint();
    watchStore();
    afterCommand();
}

void TformMain::newProject()
{
    if (!MaybeSaveEditors())
        return;
    m_project->NewProject();
    // The lock is taken only if NewProject left a project open, for example not when the user
    // cancelled it.
    if (m_project->IsOpen())
        MayOpenProject(m_project->RootFolder);
    updateEmptyHint();
    RefreshProfileMenus();
    watchStore();
    afterCommand();
}

void TformMain::openProject()
{
    if (!MaybeSaveEditors())
        return;
    m_project->OpenProjectPrompt();
    updateEmptyHint();
    RefreshProfileMenus();
    watchStore();
    afterCommand();
}

void TformMain::saveAll()
{
    if (!m_project->IsOpen())
        return;
    // Pages are saved before the project. The message reports the combined result for 3 s.
    const bool pages = SaveAllEditors();
    const bool project = m_project->SaveProject(true);
    statusBar()->showMessage(pages && project ? tr("Project saved") : tr("Not everything was saved"), 3000);
    watchStore();
    afterCommand();
}

void TformMain::showHelp()
{
    // The file is looked up beside the program. A missing file and a missing viewer produce
    // different messages.
    const QString file = AppFolders::current().AppFolder + QLatin1String("Documentation.pdf");
    if (!QFileInfo::exists(file)) {
        UserInteraction::current().message(
            mkInformation, tr("The documentation \"Documentation.pdf\" is not installed beside the program:\n%1")
                               .arg(QDir::toNativeSeparators(file)));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        UserInteraction::current().message(
            mkProblem, tr("No program to show \"%1\" was found.").arg(QDir::toNativeSeparators(file)));
}

// ---- one window per project, changes on disk ----------------------------------------

bool TformMain::MayOpenProject(const QString &folder)
{
    // Folders are compared by their marker file, so two spellings of the same folder count as the
    // project this window already has.
    if (!m_lockedRoot.isEmpty() && ProjectLock::markerFile(folder) == ProjectLock::markerFile(m_lockedRoot))
        return true; // this window has it already
    auto lock = std::make_unique<ProjectLock>();
    if (!lock->tryLock(folder)) {
        const QString holder = ProjectLock::holder(folder);
        if (UserInteraction::current().confirm(
                tr("Project Already Open"),
                tr("The project in \"%1\" is open in another Tarnwell window%2. Two windows on one project "
                   "overwrite each other's changes.\n\nOpen it here anyway?")
                    .arg(QDir::toNativeSeparators(folder), holder.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(holder)),
                UserInteraction::YesNo)
            != UserInteraction::Yes)
            return false;
        // After the user overrides the check, this window holds no lock of its own, but
        // m_lockedRoot still records the folder.
        lock.reset();
    }
    // Assigning replaces and destroys any lock object held for the previous project.
    m_lock = std::move(lock);
    m_lockedRoot = folder;
    return true;
}

QList<QUuid> TformMain::ModifiedEditorUids() const
{
    QList<QUuid> uids;
    for (int i = 0; i < m_pages->count(); ++i)
        if (TBaseFrame *f = EditorOfPage(i); f && f->Item && f->isModified())
            uids.append(f->Item->Uid());
    return uids;
}

void TformMain::ItemsReloaded()
{
    // Every item is a new object now: pages find theirs by uid.
    for (int i = m_pages->count() - 1; i >= 0; --i) {
        TBaseFrame *frame = EditorOfPage(i);
        if (!frame)
            continue;
        const QUuid uid(m_pages->widget(i)->property("itemUid").toString());
        TBaseStructItem *item = m_project->IsOpen() ? m_project->Structure->FindItemByUid(uid) : nullptr;
        frame->Item = item;
        // A page whose item is gone is closed without a save prompt. Its Item has already been
        // cleared, so writeFrameProperties runs with Item null.
        if (!item) {
            CloseEditorPage(i);
            continue;
        }
        m_pages->setTabIcon(i, TarnwellIcons::structureIcon(item->ImageIndex()));
        m_pages->setTabToolTip(i, item->GetHint());
        updatePageCaption(i);
    }
    // Re-activates the current page so it works with its new item.
    pageChanged(m_pages->currentIndex());
}

void TformMain::watchStore()
{
    if (!m_watcher)
        return;
    // Starts from an empty watch list each time, so paths that are no longer relevant are dropped.
    const QStringList old = m_watcher->files() + m_watcher->directories();
    if (!old.isEmpty())
        m_watcher->removePaths(old);
    if (!m_project->IsOpen())
        return;
    // The folders see files replaced by renaming (atomic saves, checkouts), the files
    // see changes written in place.
    QStringList paths{m_project->StoreFolder, m_project->FilesFolder()};
    // Hidden files are included, so store files whose names start with a dot are watched as well.
    for (const QString &name : QDir(m_project->StoreFolder).entryList(QDir::Files | QDir::Hidden))
        paths.append(JoinPath(m_project->StoreFolder, name));
    for (int i = 0; i < m_pages->count(); ++i)
        if (TBaseFrame *f = EditorOfPage(i); f && !f->ContentFileName.isEmpty())
            paths.append(f->ContentFileName);
    // Paths that do not exist are removed before they are added, and duplicates such as a content
    // file inside the store folder are added only once.
    paths.erase(std::remove_if(paths.begin(), paths.end(), [](const QString &p) { return !QFileInfo::exists(p); }),
                paths.end());
    paths.removeDuplicates();
    if (!paths.isEmpty())
        m_watcher->addPaths(paths);
}

void TformMain::CheckFilesOnDisk()
{
    if (!m_project->IsOpen())
        return;
    QStringList notes;
    // Store changes are reloaded only while the project has no unsaved changes. Otherwise only a
    // note is written.
    const QStringList changed = m_project->StoreFilesChangedOnDisk();
    if (!changed.isEmpty()) {
        const QString names = changed.join(QStringLiteral(", "));
        if (m_project->IsModified()) {
            notes.append(tr("%1 changed on disk; not reloaded because the project has unsaved changes (Save All will ask).")
                             .arg(names));
        } else {
            QString why;
            if (m_project->ReloadStore(&why))
                notes.append(tr("Reloaded the project: %1 changed on disk.").arg(names));
            else
                notes.append(tr("%1 changed on disk but was not reloaded: %2").arg(names, why));
        }
    }
    for (int i = 0; i < m_pages->count(); ++i) {
        TBaseFrame *frame = EditorOfPage(i);
        // A page is skipped while it is loading, when its content is unchanged, or when it has
        // unsaved edits; in the last case only a note is written.
        if (!frame || frame->isLoading() || !frame->ContentChangedOnDisk())
            continue;
        const QString name = frame->Item ? frame->Item->GetCaption() : m_pages->tabText(i);
        if (frame->isModified()) {
            notes.append(tr("\"%1\" changed on disk; not reloaded because the page has unsaved changes (Save will ask).")
                             .arg(name));
            continue;
        }
        try {
            frame->ReloadContent();
            notes.append(tr("Reloaded \"%1\": it changed on disk.").arg(name));
        } catch (const AppError &e) {
            notes.append(tr("\"%1\" changed on disk and could not be read: %2").arg(name, e.message()));
        }
    }
    // All notes share one status message for 15 s, separated by two spaces.
    if (!notes.isEmpty())
        statusBar()->showMessage(notes.join(QStringLiteral("  ")), 15000);
    // A file replaced by renaming is no longer watched under its path, so the whole set is rebuilt
    // after each check.
    watchStore();
    afterCommand();
}

// ---- window lifecycle -------------------------------------------------------------------

void TformMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The placement and the startup project are handled only on the first show.
    if (!m_firstShow)
        return;
    m_firstShow = false;
    LoadWindowPlacement(this, configFile("Desktop.ini"));
    // An explicit startup project wins; otherwise the first recent entry is used, and with neither
    // nothing is opened.
    const QString first = !m_startupProject.isEmpty() ? m_startupProject
                          : m_recent.isEmpty()        ? QString()
                                                      : m_recent.entries().first();
    if (!first.isEmpty()) {
        // After the window is up, so that a problem message has a parent.
        QTimer::singleShot(0, this, [this, first] { OpenRecent(first); });
    }
}

void TformMain::closeEvent(QCloseEvent *event)
{
    // A cancelled or failed save keeps the window open.
    if (!MaybeSaveEditors()) {
        event->ignore();
        return;
    }
    // Stops change notices so that no check runs during shutdown.
    if (const QStringList watched = m_watcher->files() + m_watcher->directories(); !watched.isEmpty())
        m_watcher->removePaths(watched);
    // Shut-down completes even when the config folder cannot be written.
    if (QDir().mkpath(AppFolders::current().ConfigFolder)) {
        SaveWindowPlacement(this, configFile("Desktop.ini"));
        m_recent.save(configFile("MRU.ini"));
    }
    // Closing the pages writes their frame settings. The lock is released only after that, and
    // then the close is accepted.
    CloseProjectEditors();
    m_lock.reset();
    m_lockedRoot.clear();
    event->accept();
}
