/*
 * Widget tests of the main window TformMain and its action module TmoduleMain. They are driven
 * through a ScriptedUserInteraction that takes questions, inputs and property dialogs from queues
 * the tests fill beforehand, and records the texts it was asked. init builds a fresh application
 * folder, lock marker folder, project folder, module and shown window for every test, and cleanup
 * destroys window, module and interaction in that order. Two recording editor pages are registered
 * under the task list and issue list editor names: one counts loads and saves, the other always
 * throws on load. The tests cover action enabling, structure edits, pages, recent projects,
 * saving, reloading after changes on disk, the project lock and screenshots.
 */
#include "AppError.h"
#include "AppFolders.h"
#include "EditorPageRegistry.h"
#include "IniFile.h"
#include "RegisterEditorPages.h"
#include "ItemPropertyDialogs.h"
#include "WidgetUserInteraction.h"
#include "RecentProjects.h"
#include "ScriptedUserInteraction.h"
#include "TBaseFrame.h"
#include "TProject.h"
#include "TformMain.h"
#include "ProjectLock.h"
#include "TformProjectProperties.h"
#include "TmoduleMain.h"

#include <QApplication>
#include <QDirIterator>
#include <QStatusBar>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QProcess>
#include <QTimer>
#include <QTreeView>
#include <QHeaderView>
#include <QSysInfo>
#include <QWindow>

// A page that records what the window asks of it.
class RecordingFrame : public TBaseFrame
{
public:
    using TBaseFrame::TBaseFrame;
    // The caption the window is expected to show on the content panel and as the property dialog's
    // title.
    QString EditorCaption() const override { return QStringLiteral("Task List Editor"); }
    void LoadContent(const QString &file) override
    {
        // The base runs first, so its handling of the file still happens; the counter then tells
        // tests how often the window asked for a load.
        TBaseFrame::LoadContent(file);
        ++loads;
    }
    // saves counts only writes that went ahead; a declined write returns before counting.
    void SaveContent() override
    {
        // A page that cannot write declines, as a page still loading does.
        if (declineWrites && !MayWriteContent(QStringLiteral("Replace it?")))
            return;
        ++saves;
    }
    // Makes the next save decline (the content "failed to load" and was edited).
    void simulateFailedLoadAndEdit()
    {
        // With declineWrites set, every following save asks through MayWriteContent, which is
        // answered from the scripted confirmations.
        declineWrites = true;
        SetLoadFailed(true);
        MarkEdited();
    }
    int loads = 0;
    int saves = 0;
    bool declineWrites = false;
};

// A page whose content file cannot be read.
class FailingFrame : public TBaseFrame
{
public:
    using TBaseFrame::TBaseFrame;
    QString EditorCaption() const override { return QStringLiteral("Issue List Editor"); }
    void LoadContent(const QString &file) override
    {
        // The base records the file, then AppError leaves OpenEditorPage, and the window must not
        // keep this page.
        TBaseFrame::LoadContent(file);
        throw AppError(QStringLiteral("Unable to read <%1>").arg(file));
    }
    // Any call here fails the test, so a save-all afterwards proves the failed page was removed.
    void SaveContent() override { QFAIL("a page that failed to load must never save"); }
};

// Each private slot is one test. initTestCase runs once first, and init and cleanup run around
// every test.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void enablingRulesWithoutProject();
    void enablingRulesWithProject();
    void addOnPublicCreatesMilestone();
    void createRenameAndDeleteFolder();
    void doubleClickActivatesOpenPage();
    void unsavedPageAsksBeforeClosing();
    void pageThatFailsToLoadIsClosed();
    void reopeningRestoresPages();
    void eleventhRecentProjectPushesOutOldest();
    void projectPropertiesDialog();
    void screenshot();
    void propertiesDialogFromTree();
    void structureChangesMarkWindowAndAsk_data();
    void structureChangesMarkWindowAndAsk();
    void deleteAsksNamingTheItem();
    void doubleClickTogglesNodeWithChildren();
    void insertKeyBelongsToTheTree();
    void saveThatDeclinesKeepsPageModified();
    void firstProfileOfDuplicateNameIsChecked();
    void helpWithoutDocumentationSaysSo();
    void collectionChangedOnDiskWithoutEdits();
    void collectionChangedOnDiskWithEdits_data();
    void collectionChangedOnDiskWithEdits();
    void pageContentChangedOnDisk();
    void secondWindowOnProjectWarns();
    void untouchedSaveOfSampleIsByteIdentical();
    void listColumnsKeptPerItem();
    void screenshotOfUnsavedWindowAndQuestions();

private:
    // Depth-first search for the first node with this caption, either in the whole tree or below
    // under.
    TStructNode *findNode(const QString &caption, TStructNode *under = nullptr);
    TTaskList *addTaskList(const QString &title);
    void copySample(QTemporaryDir &copy);
    QModelIndex indexOf(TStructNode *node);
    void select(TStructNode *node);

    // Each folder is a QTemporaryDir deleted with its owner; init replaces them all for every
    // test.
    std::unique_ptr<QTemporaryDir> m_appDir;
    std::unique_ptr<QTemporaryDir> m_markers;
    std::unique_ptr<QTemporaryDir> m_projectDir;
    // Answers what the window asks. Tests queue inputs, confirmations and a property editor before
    // they trigger actions.
    std::unique_ptr<ScriptedUserInteraction> m_ui;
    std::unique_ptr<TmoduleMain> m_module;
    // Built with a pointer to m_module, so cleanup destroys the window first.
    std::unique_ptr<TformMain> m_window;
};

void TestMainWindow::initTestCase()
{
    // Registry keys are editor class names; these factories create the recording pages for those
    // classes.
    EditorPageRegistry::add(QStringLiteral("TfrmTaskList"), [](QWidget *parent) { return new RecordingFrame(parent); });
    EditorPageRegistry::add(QStringLiteral("TfrmIssueList"), [](QWidget *parent) { return new FailingFrame(parent); });
}

void TestMainWindow::init()
{
    // Pages as these tests script them (a test may have installed the real ones).
    initTestCase();
    // A marker folder per test keeps one test's lock markers from making another test see its
    // project as already open.
    m_markers = std::make_unique<QTemporaryDir>();
    ProjectLock::setMarkerFolder(m_markers->path());
    m_appDir = std::make_unique<QTemporaryDir>();
    QDir().mkpath(m_appDir->filePath("Config"));
    // The default templates beside the program, as an installed copy has them.
    QProcess::execute("cp", {"-a", QStringLiteral(TW_RUNTIME_DIR "/Data"), m_appDir->path()});
    AppFolders::initialize(m_appDir->path(), "tarnwell");
    m_projectDir = std::make_unique<QTemporaryDir>();
    m_ui = std::make_unique<ScriptedUserInteraction>();
    m_module = std::make_unique<TmoduleMain>();
    m_window = std::make_unique<TformMain>(m_module.get());
    m_window->show();
    // Mouse and key events reach the window only once it is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestMainWindow::cleanup()
{
    // The window goes before the module it points to.
    m_window.reset();
    m_module.reset();
    m_ui.reset();
}

TStructNode *TestMainWindow::findNode(const QString &caption, TStructNode *under)
{
    TStructure *s = m_window->Project()->Structure.get();
    std::function<TStructNode *(TStructNode *)> walk = [&](TStructNode *n) -> TStructNode * {
        // Pre-order search: a node is checked before its children, and earlier roots before later
        // ones, so duplicate captions yield the first in that order.
        if (n->Caption == caption)
            return n;
        for (auto &c : n->Children)
            if (TStructNode *f = walk(c.get()))
                return f;
        return nullptr;
    };
    if (under)
        return walk(under);
    for (int i = 0; i < s->RootCount(); ++i)
        if (TStructNode *f = walk(s->RootNode(i)))
            return f;
    return nullptr;
}

QModelIndex TestMainWindow::indexOf(TStructNode *node)
{
    return m_window->Project()->Structure->IndexOfNode(node);
}

void TestMainWindow::select(TStructNode *node)
{
    QVERIFY(node);
    // UpdateActions runs right after the selection changes, so the action states checked next
    // reflect it.
    m_window->StructureTree()->setCurrentIndex(indexOf(node));
    m_window->UpdateActions();
}

void TestMainWindow::enablingRulesWithoutProject()
{
    TmoduleMain *m = m_module.get();
    m_window->UpdateActions();
    // Without a project exactly these five actions are enabled. The loop checks every action of
    // the module both ways and names the failing action.
    const QList<QAction *> enabled{m->Act_Project_New, m->Act_Project_Open, m->Act_App_Help, m->Act_App_About, m->Act_App_Quit};
    for (QAction *a : m->actions())
        QVERIFY2(a->isEnabled() == enabled.contains(a), qPrintable(a->objectName()));
}

void TestMainWindow::enablingRulesWithProject()
{
    TProject *p = m_window->Project();
    // InitProject gives the empty folder a new project with its default tree; the tests look up
    // its "Tasks & Jobs", "Internal", "Public" and "Milestones" nodes.
    p->InitProject(m_projectDir->path());
    TmoduleMain *m = m_module.get();
    select(findNode("Tasks & Jobs"));
    QVERIFY(m->Act_Project_SaveAll->isEnabled());
    QVERIFY(m->Act_Project_Properties->isEnabled());
    QVERIFY(m->Act_Struct_Add->isEnabled());
    QVERIFY(m->Act_Struct_CreateFolder->isEnabled());
    // Saving a file needs an open page, and none is open.
    QVERIFY(!m->Act_File_Save->isEnabled());
    // Ctrl+S with no page open does nothing.
    QTest::keyClick(m_window.get(), Qt::Key_S, Qt::ControlModifier);
}

void TestMainWindow::addOnPublicCreatesMilestone()
{
    TProject *p = m_window->Project();
    p->InitProject(m_projectDir->path());
    TStructNode *internal = findNode("Internal");
    TStructNode *pub = findNode("Public");
    QVERIFY(internal && pub);
    select(pub);
    QVERIFY(m_module->Act_Struct_Add->isEnabled());
    // The scripted editor plays the property dialog; returning false for anything but a milestone
    // cancels the add.
    m_ui->propertyEditor = [](TBaseStructItem *item) {
        auto *m = dynamic_cast<TMilestone *>(item);
        if (!m)
            return false;
        m->Version = QStringLiteral("2.0");
        m->SetPublic(false); // the dialog's choice moves the node
        m->SetNodeCaption(m->Version);
        return true;
    };
    m_module->Act_Struct_Add->trigger();
    QCOMPARE(p->Milestones->Count(), 1);
    // The new milestone ends under Internal although it was added on Public, because the dialog's
    // SetPublic(false) decides where it goes.
    QVERIFY(findNode("2.0", findNode("Internal")));
    QVERIFY(!findNode("2.0", findNode("Public")));
}

void TestMainWindow::createRenameAndDeleteFolder()
{
    TProject *p = m_window->Project();
    p->InitProject(m_projectDir->path());
    select(findNode("Tasks & Jobs"));
    // Queued text answers the next input question, here the name of the new folder.
    m_ui->inputs.enqueue(QStringLiteral("Sprint 1"));
    m_module->Act_Struct_CreateFolder->trigger();
    TStructNode *folder = findNode("Sprint 1");
    QVERIFY(folder);
    // A task list inside the folder, with its page open.
    select(folder);
    m_ui->propertyEditor = [](TBaseStructItem *item) {
        auto *t = dynamic_cast<TTaskList *>(item);
        t->Title = QStringLiteral("Backlog");
        t->SetNodeCaption(t->Title);
        return true;
    };
    m_module->Act_Struct_Add->trigger();
    TStructNode *list = findNode("Backlog");
    QVERIFY(list);
    m_window->OpenEditorPage(list->Item(), list->Item()->ContentFile());
    QCOMPARE(m_window->ContentPages()->count(), 1);
    // F2 renames the folder.
    select(findNode("Sprint 1"));
    m_ui->inputs.enqueue(QStringLiteral("Sprint 2"));
    // F2 goes to the tree view, which asks for a new name and gets the queued "Sprint 2".
    QTest::keyClick(m_window->StructureTree(), Qt::Key_F2);
    QVERIFY(findNode("Sprint 2"));
    // Deleting the folder closes the pages of what it holds.
    select(findNode("Sprint 2"));
    // Two Yes answers are queued for the questions the delete may ask.
    m_ui->confirmations.enqueue(UserInteraction::Yes);
    m_ui->confirmations.enqueue(UserInteraction::Yes);
    QTest::keyClick(m_window->StructureTree(), Qt::Key_Delete);
    QVERIFY(!findNode("Sprint 2"));
    QCOMPARE(m_window->ContentPages()->count(), 0);
    QVERIFY(!m_window->ActiveEditor());
    // With no page left, the panel's title is empty.
    QCOMPARE(m_window->ContentPanel()->windowTitle(), QString());
}

void TestMainWindow::doubleClickActivatesOpenPage()
{
    TProject *p = m_window->Project();
    p->InitProject(m_projectDir->path());
    TTaskList *a = static_cast<TTaskList *>(p->TaskLists->Add());
    a->Title = "A";
    a->AddToTree(findNode("Tasks & Jobs"), *p->Structure);
    TTaskList *b = static_cast<TTaskList *>(p->TaskLists->Add());
    b->Title = "B";
    b->AddToTree(findNode("Tasks & Jobs"), *p->Structure);
    QTreeView *tree = m_window->StructureTree();
    // Visiting A, then B, then A again: the second visit to A must activate its page, neither
    // opening a second one nor loading it again.
    for (const char *name : {"A", "B", "A"}) {
        const QModelIndex i = indexOf(findNode(name));
        tree->scrollTo(i);
        const QPoint pos = tree->visualRect(i).center();
        // A single click first makes the node current, as a user's click would, before the double
        // click.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, pos);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, pos);
    }
    QCOMPARE(m_window->ContentPages()->count(), 2);
    QCOMPARE(m_window->ContentPages()->currentIndex(), 0);
    QCOMPARE(m_window->ActiveEditor()->Item, static_cast<TBaseStructItem *>(a));
    QCOMPARE(static_cast<RecordingFrame *>(m_window->ActiveEditor())->loads, 1);
    QCOMPARE(m_window->ContentPanel()->windowTitle(), QStringLiteral("Task List Editor"));
    QVERIFY(m_module->Act_File_Save->isEnabled());
}

void TestMainWindow::unsavedPageAsksBeforeClosing()
{
    TProject *p = m_window->Project();
    p->InitProject(m_projectDir->path());
    TTaskList *a = static_cast<TTaskList *>(p->TaskLists->Add());
    a->Title = "A";
    a->AddToTree(findNode("Tasks & Jobs"), *p->Structure);
    auto *frame = static_cast<RecordingFrame *>(m_window->OpenEditorPage(a, a->ContentFile()));
    // Marks the page dirty, shown by the "*" after its tab text.
    frame->setModified(true);
    QCOMPARE(m_window->ContentPages()->tabText(0), QStringLiteral("A*"));
    // Cancel keeps the page; Yes saves it first.
    m_ui->confirmations.enqueue(UserInteraction::Cancel);
    // Emitted directly, as the tab's close button would do; the first answer queued is Cancel.
    emit m_window->ContentPages()->tabCloseRequested(0);
    QCOMPARE(m_window->ContentPages()->count(), 1);
    // Closing the window is expected to fail while the page is still unsaved.
    QVERIFY(!m_window->close());
    m_ui->confirmations.enqueue(UserInteraction::Yes);
    emit m_window->ContentPages()->tabCloseRequested(0);
    QCOMPARE(m_window->ContentPages()->count(), 0);
    // Three questions in all: the cancelled tab close, the window close and the accepted tab
    // close.
    QCOMPARE(m_ui->confirmTexts.size(), 3);
}

void TestMainWindow::pageThatFailsToLoadIsClosed()
{
    TProject *p = m_window->Project();
    p->InitProject(m_projectDir->path());
    TTaskList *a = static_cast<TTaskList *>(p->TaskLists->Add());
    a->Title = "A";
    a->AddToTree(findNode("Tasks & Jobs"), *p->Structure);
    m_window->OpenEditorPage(a, a->ContentFile());
    TIssueList *broken = static_cast<TIssueList *>(p->IssueLists->Add());
    broken->Title = "Broken";
    // The exception from the failing page's load reaches the caller; the macro fails the test if
    // none arrives.
    QVERIFY_THROWS_EXCEPTION(AppError, m_window->OpenEditorPage(broken, broken->ContentFile()));
    // The failed page leaves no tab behind, and A stays the active page.
    QCOMPARE(m_window->ContentPages()->count(), 1);
    QCOMPARE(m_window->ActiveEditor()->Item, static_cast<TBaseStructItem *>(a));
    // This would reach FailingFrame::SaveContent and fail the test if the broken page were still
    // open.
    m_window->SaveAllEditors();
}

void TestMainWindow::reopeningRestoresPages()
{
    const QString root = m_projectDir->path();
    {
        TProject *p = m_window->Project();
        p->InitProject(root);
        for (const char *name : {"One", "Two", "Three"}) {
            TTaskList *t = static_cast<TTaskList *>(p->TaskLists->Add());
            t->Title = name;
            t->AddToTree(findNode("Tasks & Jobs"), *p->Structure);
            m_window->OpenEditorPage(t, t->ContentFile());
        }
        // Index 1 is "Two"; the active page is what the next start must restore.
        m_window->ContentPages()->setCurrentIndex(1);
        // Save all writes the project and the list of open pages that the next start reads.
        m_module->Act_Project_SaveAll->trigger();
        QVERIFY(m_window->close());
    }
    // A new start with the same configuration: the recent list's first entry
    // opens with its pages.
    m_window.reset();
    // The new window gets the same module and AppFolders configuration, as on a restart of the
    // program.
    m_window = std::make_unique<TformMain>(m_module.get());
    m_window->show();
    // Polls, because the pages may appear only after the event loop has run.
    QTRY_COMPARE(m_window->ContentPages()->count(), 3);
    QCOMPARE(m_window->ActiveEditor()->Item->GetCaption(), QStringLiteral("Two"));
    // The recent list stores the path after QDir::cleanPath.
    QCOMPARE(m_window->LastProjects().entries().first(), QDir::cleanPath(root));
}

void TestMainWindow::eleventhRecentProjectPushesOutOldest()
{
    // Eleven entries, p0 to p10, against a menu of ten: p0 drops out, and p10, the newest, comes
    // first.
    for (int i = 0; i < 11; ++i)
        m_window->AddRecentProject(QStringLiteral("/projects/p%1").arg(i));
    QCOMPARE(m_window->LastProjectsMenu()->actions().size(), 10);
    QCOMPARE(m_window->LastProjectsMenu()->actions().first()->data().toString(), QStringLiteral("/projects/p10"));
    // A folder that no longer exists leaves the list when chosen.
    m_window->LastProjectsMenu()->actions().first()->trigger();
    QCOMPARE(m_window->LastProjectsMenu()->actions().size(), 9);
    QVERIFY(!m_window->Project()->IsOpen());
    // Closing writes the list to MRU.ini in the config folder, where a fresh RecentProjects reads
    // it back.
    QVERIFY(m_window->close());
    RecentProjects saved;
    saved.load(AppFolders::current().ConfigFolder + "MRU.ini");
    QCOMPARE(saved.entries().size(), 9);
}

void TestMainWindow::projectPropertiesDialog()
{
    TProject *p = m_window->Project();
    p->InitProject(m_projectDir->path());
    p->Title = "Alpha";
    p->Categories = QStringList{"Bug"};
    TformProjectProperties dialog(p, m_window.get());
    QVERIFY(dialog.okButton()->isEnabled());
    // A title of blanks only disables OK; a real title enables it again.
    dialog.titleEdit()->setText("   ");
    QVERIFY(!dialog.okButton()->isEnabled());
    dialog.titleEdit()->setText("Beta");
    QVERIFY(dialog.okButton()->isEnabled());
    // Rename needs a selected category.
    QVERIFY(!dialog.renameButton()->isEnabled());
    dialog.categoryList()->setCurrentRow(0);
    QVERIFY(dialog.renameButton()->isEnabled());
    m_ui->inputs.enqueue(QStringLiteral("   ")); // renaming to blanks keeps the name
    dialog.renameButton()->click();
    QCOMPARE(dialog.categoryList()->item(0)->text(), QStringLiteral("Bug"));
    m_ui->inputs.enqueue(QStringLiteral("Feature"));
    // Adding selects the new entry, so the Remove click below takes out "Feature" and leaves
    // "Bug".
    dialog.addButton()->click();
    QCOMPARE(dialog.categoryList()->currentItem()->text(), QStringLiteral("Feature"));
    dialog.removeButton()->click();
    QCOMPARE(dialog.categoryList()->count(), 1);
    dialog.sourcePathEdit()->setText("src");
    // apply copies the dialog's values into the project. The test then expects the tree to show
    // the new title and the .project file in StoreFolder to hold the source path.
    dialog.apply();
    QCOMPARE(p->Title, QStringLiteral("Beta"));
    QCOMPARE(p->SourcePath, QStringLiteral("src"));
    QCOMPARE(p->Categories, QStringList{"Bug"});
    QVERIFY(findNode("Beta"));
    const QByteArray saved = [&] {
        QFile f(p->StoreFolder + "/.project");
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    QVERIFY(saved.contains("src"));
}

void TestMainWindow::screenshot()
{
    const QString sample = QStringLiteral(TW_SOURCE_DIR "/examples/sample");
    // Skips rather than fails when the sample project is absent.
    if (!QFileInfo::exists(sample + "/.tws/.project"))
        QSKIP("the sample project is not there");
    // Work on a copy: opening must not be able to touch the sample.
    QTemporaryDir copy;
    // The trailing "/." copies the folder's contents, hidden files included, into the temporary
    // folder.
    QVERIFY(QProcess::execute("cp", {"-a", sample + "/.", copy.path()}) == 0);
    m_window->resize(1200, 760);
    m_window->OpenRecent(copy.path());
    // If opening fails, the first scripted message is shown as the reason.
    QVERIFY2(m_window->Project()->IsOpen(), m_ui->messages.isEmpty() ? "" : qPrintable(m_ui->messages.first().text));
    m_window->StructureTree()->expandAll();
    // The real pages, as the program has them: a worklist and the code review.
    RegisterEditorPages();
    for (const char *name : {"Ada Lovelace", "strings.c"}) {
        TStructNode *node = findNode(QString::fromLatin1(name));
        // Names absent from the sample, or nodes without an item, are passed over.
        if (!node || !node->Item())
            continue;
        m_window->OpenEditorPage(node->Item(), node->Item()->ContentFile());
    }
    m_window->ContentPages()->setCurrentIndex(0);
    // A short wait lets the window lay itself out and paint before the grab.
    QTest::qWait(50);
    const QString out = QStringLiteral(TW_BINARY_DIR "/screenshots/mainwindow.png");
    QDir().mkpath(QFileInfo(out).path());
    QVERIFY(m_window->grab().save(out));
}

void TestMainWindow::propertiesDialogFromTree()
{
    TProject *p = m_window->Project();
    p->InitProject(m_projectDir->path());
    TTaskList *t = static_cast<TTaskList *>(p->TaskLists->Add());
    t->Title = "Backlog";
    t->AddToTree(findNode("Tasks & Jobs"), *p->Structure);
    // The real dialogs, as the program wires them.
    WidgetUserInteraction widgets(m_window.get());
    widgets.setPropertyEditor(&ItemPropertyDialogs::edit);
    // install returns the interaction that was in force, and it is put back after the action.
    UserInteraction *previous = UserInteraction::install(&widgets);
    select(findNode("Backlog"));
    QString caption;
    // The timer is set before trigger because the property dialog runs modally and trigger blocks.
    // The timer fires inside the dialog's event loop, types the new title and accepts.
    QTimer::singleShot(100, this, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        caption = dialog->windowTitle();
        dialog->grab().save(QStringLiteral(TW_BINARY_DIR "/screenshots/tasklist-properties.png"));
        auto *title = dialog->findChild<QLineEdit *>();
        QVERIFY(title);
        title->setText("Sprint backlog");
        QMetaObject::invokeMethod(dialog, "accept");
    });
    m_module->Act_Struct_Properties->trigger();
    UserInteraction::install(previous);
    // The dialog's title is the task list editor's caption.
    QCOMPARE(caption, QStringLiteral("Task List Editor"));
    QCOMPARE(t->Title, QStringLiteral("Sprint backlog"));
    QVERIFY(findNode("Sprint backlog"));
}

// ---- helpers of the cases below ------------------------------------------------------

TTaskList *TestMainWindow::addTaskList(const QString &title)
{
    // Needs an open project: the list is added to the collection and hung below "Tasks & Jobs".
    TProject *p = m_window->Project();
    auto *t = static_cast<TTaskList *>(p->TaskLists->Add());
    t->Title = title;
    t->AddToTree(findNode("Tasks & Jobs"), *p->Structure);
    return t;
}

void TestMainWindow::copySample(QTemporaryDir &copy)
{
    // Tests that need the sample fail here when it is absent, unlike screenshot, which skips.
    const QString sample = QStringLiteral(TW_SOURCE_DIR "/examples/sample");
    QVERIFY(QFileInfo::exists(sample + "/.tws/.project"));
    QVERIFY(QProcess::execute("cp", {"-a", sample + "/.", copy.path()}) == 0);
}

namespace {
// Every file below folder by relative path, with its bytes.
QMap<QString, QByteArray> filesBelow(const QString &folder)
{
    // Keys are paths relative to folder, so snapshots of one folder taken at different times
    // compare key by key; files that fail to open are left out.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            files.insert(QDir(folder).relativeFilePath(path), f.readAll());
    }
    return files;
}

// A colleague's Tarnwell (or a version-control update) adding a task list.
void colleagueAddsTaskList(const QString &root, const QString &title)
{
    TProject colleague;
    // A second TProject on the same root, as another instance would open it, writes the new list
    // to disk behind the window.
    QVERIFY(colleague.OpenProject(root));
    auto *t = static_cast<TTaskList *>(colleague.TaskLists->Add());
    t->Title = title;
    QVERIFY(colleague.SaveProject(true));
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // Truncate replaces the whole file, and a failure to open fails the test.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}
} // namespace

// ---- structure changes are saved or asked for ------------------------------------------

void TestMainWindow::structureChangesMarkWindowAndAsk_data()
{
    // Each row names one kind of structure change, made after a clean save.
    QTest::addColumn<QString>("change");
    QTest::newRow("add item") << "add";
    QTest::newRow("create folder") << "folder";
    QTest::newRow("rename folder") << "rename";
    QTest::newRow("item properties") << "properties";
    QTest::newRow("delete item") << "delete";
    QTest::newRow("active profile") << "profile";
}

void TestMainWindow::structureChangesMarkWindowAndAsk()
{
    QFETCH(QString, change);
    TProject *p = m_window->Project();
    const QString root = m_projectDir->path();
    p->InitProject(root);
    addTaskList("Backlog");
    p->Folders->AddTopFolder(QStringLiteral("Sprint"), p->TaskLists.get());
    p->Structure->BuildTree();
    p->Profiles->Add()->Name = QStringLiteral("Web");
    // The save sets the baseline: right after it, the window must not be marked modified.
    QVERIFY(p->SaveProject(true));
    // Fills the SetActiveProfile menu with the new "Web" profile, which the "profile" row
    // triggers.
    m_window->RefreshProfileMenus();
    m_window->UpdateModifiedMark();
    QVERIFY(!m_window->isWindowModified());

    // Used by the "add" and "properties" rows; it retitles the task list as "Changed".
    m_ui->propertyEditor = [](TBaseStructItem *item) {
        auto *t = dynamic_cast<TTaskList *>(item);
        t->Title = QStringLiteral("Changed");
        t->SetNodeCaption(t->Title);
        return true;
    };
    if (change == "add") {
        select(findNode("Tasks & Jobs"));
        m_module->Act_Struct_Add->trigger();
    } else if (change == "folder") {
        select(findNode("Tasks & Jobs"));
        m_ui->inputs.enqueue(QStringLiteral("Sprint 2"));
        m_module->Act_Struct_CreateFolder->trigger();
    } else if (change == "rename") {
        select(findNode("Sprint"));
        m_ui->inputs.enqueue(QStringLiteral("Sprint 1"));
        // For a folder, the properties action asks for a new name, which the queued input answers.
        m_module->Act_Struct_Properties->trigger();
    } else if (change == "properties") {
        select(findNode("Backlog"));
        m_module->Act_Struct_Properties->trigger();
    } else if (change == "delete") {
        select(findNode("Backlog"));
        m_ui->confirmations.enqueue(UserInteraction::Yes);
        m_module->Act_Struct_Delete->trigger();
    } else if (change == "profile") {
        m_window->findChild<QMenu *>("SetActiveProfile")->actions().first()->trigger();
    }
    QVERIFY(m_window->isWindowModified());
    // "[*]" is the Qt placeholder where the window shows its modified mark.
    QVERIFY(m_window->windowTitle().contains("[*]"));
    // The project files' bytes as they must be on disk after the Yes below.
    const QMap<QString, QByteArray> edited = p->StoreFileBytes();

    // Cancel keeps the window; Yes saves the project files and closes.
    m_ui->confirmations.enqueue(UserInteraction::Cancel);
    QVERIFY(!m_window->close());
    QVERIFY2(m_ui->confirmTexts.last().contains("unsaved changes"), qPrintable(m_ui->confirmTexts.last()));
    m_ui->confirmations.enqueue(UserInteraction::Yes);
    // Yes on the unsaved-changes question saves and lets the window close.
    QVERIFY(m_window->close());
    TProject reread;
    QVERIFY(reread.OpenProject(root));
    // Reopening the folder must give the same file bytes as the edited project held in memory.
    QCOMPARE(reread.StoreFileBytes(), edited);
    QCOMPARE(m_ui->unexpected, 0);
}

void TestMainWindow::deleteAsksNamingTheItem()
{
    TProject *p = m_window->Project();
    p->InitProject(m_projectDir->path());
    addTaskList("Backlog");
    select(findNode("Backlog"));
    // No keeps the item; the question quotes its title.
    m_ui->confirmations.enqueue(UserInteraction::No);
    m_module->Act_Struct_Delete->trigger();
    QVERIFY(m_ui->confirmTexts.last().contains("\"Backlog\""));
    QVERIFY(findNode("Backlog"));
    QCOMPARE(p->TaskLists->Count(), 1);
    m_ui->confirmations.enqueue(UserInteraction::Yes);
    m_module->Act_Struct_Delete->trigger();
    QVERIFY(!findNode("Backlog"));
    QCOMPARE(p->TaskLists->Count(), 0);
}

void TestMainWindow::doubleClickTogglesNodeWithChildren()
{
    TProject *p = m_window->Project();
    p->InitProject(m_projectDir->path());
    addTaskList("A");
    // Milestone 1.0 with its sub-milestone 1.0.1 gives a third node with children.
    auto *m = static_cast<TMilestone *>(p->Milestones->Add());
    m->Version = QStringLiteral("1.0");
    static_cast<TMilestone *>(m->SubMilestones->Add())->Version = QStringLiteral("1.0.1");
    m->AddToTree(findNode("Milestones"), *p->Structure);
    int dialogs = 0;
    // Counts property dialogs: a double click on a node with children must toggle it and open no
    // dialog.
    m_ui->propertyEditor = [&](TBaseStructItem *) { ++dialogs; return false; };
    QTreeView *tree = m_window->StructureTree();
    for (const char *name : {"Tasks & Jobs", "1.0", "Milestones"}) {
        TStructNode *node = findNode(QString::fromLatin1(name));
        QVERIFY2(node && !node->Children.empty(), name);
        const QModelIndex i = indexOf(node);
        tree->scrollTo(i);
        const bool before = tree->isExpanded(i);
        // Two double clicks per node: the first flips the expanded state and the second restores
        // it, and node->Expanded must follow the view each time.
        for (bool expected : {!before, before}) {
            const QPoint pos = tree->visualRect(i).center();
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, pos);
            QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, pos);
            QCOMPARE(tree->isExpanded(i), expected);
            QCOMPARE(node->Expanded, expected);
        }
    }
    QCOMPARE(dialogs, 0);
    QCOMPARE(m_window->ContentPages()->count(), 0);
}

void TestMainWindow::insertKeyBelongsToTheTree()
{
    TProject *p = m_window->Project();
    p->InitProject(m_projectDir->path());
    TTaskList *a = addTaskList("A");
    int dialogs = 0;
    m_ui->propertyEditor = [&](TBaseStructItem *item) {
        ++dialogs;
        static_cast<TTaskList *>(item)->Title = QStringLiteral("Added");
        return true;
    };
    select(findNode("Tasks & Jobs"));
    TBaseFrame *frame = m_window->OpenEditorPage(a, a->ContentFile());
    // Keyboard focus needs an active window, and the frame needs a focus policy before it can take
    // focus.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    frame->setFocusPolicy(Qt::StrongFocus);
    frame->setFocus();
    QTRY_VERIFY(frame->hasFocus());
    // Insert in a page is the page's own key.
    QTest::keyClick(frame, Qt::Key_Insert);
    QCOMPARE(dialogs, 0);
    QCOMPARE(p->TaskLists->Count(), 1);
    // In the tree it adds.
    m_window->StructureTree()->setFocus();
    // The same key with the tree focused runs the add action, which opens the scripted dialog
    // once.
    QTest::keyClick(m_window->StructureTree(), Qt::Key_Insert);
    QCOMPARE(dialogs, 1);
    QCOMPARE(p->TaskLists->Count(), 2);
}

void TestMainWindow::saveThatDeclinesKeepsPageModified()
{
    TProject *p = m_window->Project();
    p->InitProject(m_projectDir->path());
    TTaskList *a = addTaskList("A");
    // Saved so that the task list's file exists on disk before its page opens.
    QVERIFY(p->SaveProject(true));
    auto *frame = static_cast<RecordingFrame *>(m_window->OpenEditorPage(a, a->ContentFile()));
    frame->simulateFailedLoadAndEdit();
    QVERIFY(frame->isModified());
    // The user does not want the unreadable file replaced: nothing is written.
    m_ui->confirmations.enqueue(UserInteraction::No);
    // The page asks whether to replace its file; No makes SaveContent return before counting.
    m_module->Act_File_Save->trigger();
    QCOMPARE(frame->saves, 0);
    QVERIFY(frame->isModified());
    QCOMPARE(m_window->ContentPages()->tabText(0), QStringLiteral("A*"));
    // A write that did not happen must not report "Saved" in the status bar.
    QVERIFY(!m_window->statusBar()->currentMessage().startsWith("Saved"));
    // Closing still asks; a save that does not happen keeps the window open.
    m_ui->confirmations.enqueue(UserInteraction::Yes); // save?
    m_ui->confirmations.enqueue(UserInteraction::No);  // replace the file?
    // Closing asks to save, then the page asks to replace its file; No there keeps the window
    // open.
    QVERIFY(!m_window->close());
    QVERIFY(frame->isModified());
    m_ui->confirmations.enqueue(UserInteraction::No); // discard
    // Discarding the edits lets the window close.
    QVERIFY(m_window->close());
    QCOMPARE(m_ui->unexpected, 0);
}

void TestMainWindow::firstProfileOfDuplicateNameIsChecked()
{
    TProject *p = m_window->Project();
    p->InitProject(m_projectDir->path());
    // Two profiles share the name "Web", at positions 0 and 2.
    for (const char *name : {"Web", "Print", "Web"})
        p->Profiles->Add()->Name = QString::fromLatin1(name);
    p->Profiles->Active = QStringLiteral("Web");
    m_window->RefreshProfileMenus();
    const QList<QAction *> entries = m_window->findChild<QMenu *>("SetActiveProfile")->actions();
    QCOMPARE(entries.size(), 3);
    // Only the first "Web" entry is checked, although both match the active name.
    QVERIFY(entries.at(0)->isChecked());
    QVERIFY(!entries.at(1)->isChecked());
    QVERIFY(!entries.at(2)->isChecked());
}

void TestMainWindow::helpWithoutDocumentationSaysSo()
{
    // Precondition: the temporary application folder has no Documentation.pdf.
    QVERIFY(!QFileInfo::exists(AppFolders::current().AppFolder + "Documentation.pdf"));
    m_module->Act_App_Help->trigger();
    QCOMPARE(m_ui->messages.size(), 1);
    QVERIFY(m_ui->messages.first().text.contains("\"Documentation.pdf\""));
}

// ---- someone else changes the project ----------------------------------------------------

void TestMainWindow::collectionChangedOnDiskWithoutEdits()
{
    const QString root = m_projectDir->path();
    m_window->Project()->InitProject(root);
    addTaskList("Mine");
    // The collection files must be on disk before the other instance's change, so there is a saved
    // state to differ from.
    m_module->Act_Project_SaveAll->trigger();
    select(findNode("Mine"));
    colleagueAddsTaskList(root, QStringLiteral("From a colleague"));
    // Nothing unsaved here: the window reads the files again by itself.
    QTRY_VERIFY_WITH_TIMEOUT(findNode("From a colleague"), 5000);
    QVERIFY(findNode("Mine"));
    QVERIFY(m_window->statusBar()->currentMessage().contains("Reloaded the project"));
    QVERIFY(!m_window->isWindowModified());
    QVERIFY(m_ui->confirmTexts.isEmpty());
    QVERIFY(m_ui->messages.isEmpty());
}

void TestMainWindow::collectionChangedOnDiskWithEdits_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("overwrite") << int(UserInteraction::Yes);
    QTest::newRow("reload") << int(UserInteraction::No);
    QTest::newRow("cancel") << int(UserInteraction::Cancel);
}

void TestMainWindow::collectionChangedOnDiskWithEdits()
{
    QFETCH(int, answer);
    const QString root = m_projectDir->path();
    TProject *p = m_window->Project();
    p->InitProject(root);
    addTaskList("Mine");
    m_module->Act_Project_SaveAll->trigger();
    // "Local" exists only in memory, so the reload is withheld and the status bar says so.
    addTaskList("Local"); // not saved
    colleagueAddsTaskList(root, QStringLiteral("Remote"));
    QTRY_VERIFY_WITH_TIMEOUT(m_window->statusBar()->currentMessage().contains("not reloaded"), 5000);
    QVERIFY(findNode("Local"));
    QVERIFY(!findNode("Remote"));

    // Answers the conflict question that Save all asks. Yes overwrites with the window's lists,
    // and No reloads from disk, dropping Local. Cancel writes nothing and leaves the window
    // modified.
    m_ui->confirmations.enqueue(UserInteraction::Answer(answer));
    m_module->Act_Project_SaveAll->trigger();
    QCOMPARE(m_ui->confirmTexts.size(), 1);
    // The question names the changed collection file, tasks.xml.
    QVERIFY2(m_ui->confirmTexts.last().contains("tasks.xml"), qPrintable(m_ui->confirmTexts.last()));
    TProject onDisk;
    QVERIFY(onDisk.OpenProject(root));
    // Task list captions in collection order, used to compare disk and memory.
    auto titles = [](const TProject &project) {
        QStringList t;
        for (int i = 0; i < project.TaskLists->Count(); ++i)
            t.append(project.TaskLists->Item(i)->GetCaption());
        return t;
    };
    switch (answer) {
    case UserInteraction::Yes:
        QCOMPARE(titles(onDisk), (QStringList{"Mine", "Local"}));
        QVERIFY(!m_window->isWindowModified());
        break;
    case UserInteraction::No:
        QCOMPARE(titles(onDisk), (QStringList{"Mine", "Remote"}));
        QCOMPARE(titles(*p), (QStringList{"Mine", "Remote"}));
        QVERIFY(findNode("Remote"));
        QVERIFY(!m_window->isWindowModified());
        break;
    default:
        QCOMPARE(titles(onDisk), (QStringList{"Mine", "Remote"}));
        QCOMPARE(titles(*p), (QStringList{"Mine", "Local"}));
        QVERIFY(m_window->isWindowModified());
        break;
    }
}

void TestMainWindow::pageContentChangedOnDisk()
{
    const QString root = m_projectDir->path();
    m_window->Project()->InitProject(root);
    TTaskList *a = addTaskList("A");
    m_module->Act_Project_SaveAll->trigger();
    auto *frame = static_cast<RecordingFrame *>(m_window->OpenEditorPage(a, a->ContentFile()));
    QCOMPARE(frame->loads, 1);
    // Without edits the page reads the new content.
    writeFile(a->ContentFile(), "from a colleague");
    // Without edits the page reloads on its own, so loads goes from 1 to 2.
    QTRY_COMPARE_WITH_TIMEOUT(frame->loads, 2, 5000);
    QVERIFY(m_window->statusBar()->currentMessage().contains("Reloaded \"A\""));
    // With edits it waits, and the save asks.
    frame->setModified(true);
    writeFile(a->ContentFile(), "changed again");
    QTRY_VERIFY_WITH_TIMEOUT(m_window->statusBar()->currentMessage().contains("not reloaded"), 5000);
    // With edits the reload is withheld, and loads stays at 2.
    QCOMPARE(frame->loads, 2);
    // Cancel on the save's conflict question writes nothing and keeps the edits.
    m_ui->confirmations.enqueue(UserInteraction::Cancel);
    m_module->Act_File_Save->trigger();
    QCOMPARE(frame->saves, 0);
    QVERIFY(frame->isModified());
    m_ui->confirmations.enqueue(UserInteraction::No); // reload: the page's edits go
    m_module->Act_File_Save->trigger();
    QCOMPARE(frame->saves, 0);
    // No reloads the page (loads becomes 3), drops the edits and saves nothing.
    QCOMPARE(frame->loads, 3);
    QVERIFY(!frame->isModified());
    frame->setModified(true);
    writeFile(a->ContentFile(), "third");
    QTRY_VERIFY_WITH_TIMEOUT(m_window->statusBar()->currentMessage().contains("not reloaded"), 5000);
    m_ui->confirmations.enqueue(UserInteraction::Yes); // overwrite
    m_module->Act_File_Save->trigger();
    // Yes writes the page over the changed file, once.
    QCOMPARE(frame->saves, 1);
    QVERIFY(!frame->isModified());
    // One conflict question for each of the three saves.
    QCOMPARE(m_ui->confirmTexts.size(), 3);
    QCOMPARE(m_ui->unexpected, 0);
}

void TestMainWindow::secondWindowOnProjectWarns()
{
    const QString root = m_projectDir->path();
    TProject *p = m_window->Project();
    p->InitProject(root);
    QVERIFY(p->SaveProject(true));
    // The first window now holds the project, and opening it there asks nothing.
    m_window->OpenRecent(root);
    QVERIFY(p->IsOpen());
    QCOMPARE(m_ui->confirmTexts.size(), 0);
    {
        // A second module and window in the same process act as another instance on the same
        // project.
        TmoduleMain module2;
        TformMain second(&module2);
        m_ui->confirmations.enqueue(UserInteraction::No);
        // The lock question is answered No, so the project stays closed in the second window.
        second.OpenRecent(root);
        QVERIFY(!second.Project()->IsOpen());
        QCOMPARE(m_ui->confirmTexts.size(), 1);
        QVERIFY2(m_ui->confirmTexts.last().contains("open in another Tarnwell"), qPrintable(m_ui->confirmTexts.last()));
        m_ui->confirmations.enqueue(UserInteraction::Yes);
        // Yes opens the project anyway; this second question raises the count to 2.
        second.OpenRecent(root);
        QVERIFY(second.Project()->IsOpen());
        QVERIFY(second.close());
    }
    // The marker lives outside the project folder.
    QCOMPARE(QDir(root).entryList(QDir::Files | QDir::Hidden).size(), 0);
    // Once the first window closes, the project is free.
    QVERIFY(m_window->close());
    {
        TmoduleMain module3;
        TformMain third(&module3);
        // No question once the first window has closed: the count stays at 2.
        third.OpenRecent(root);
        QVERIFY(third.Project()->IsOpen());
        QCOMPARE(m_ui->confirmTexts.size(), 2);
        QVERIFY(third.close());
    }
    // A marker left by a process that ended does not count.
    QProcess dead;
    // "true" exits at once, leaving a process id that no longer runs.
    dead.start("true", {});
    QVERIFY(dead.waitForStarted());
    const qint64 pid = dead.processId();
    QVERIFY(dead.waitForFinished());
    QDir().mkpath(ProjectLock::markerFolder());
    // Writes a marker at the path ProjectLock gives for this root: process id, application name
    // and host name, one per line.
    writeFile(ProjectLock::markerFile(root),
              QByteArray::number(pid) + "\n" + QCoreApplication::applicationName().toUtf8() + "\n"
                  + QSysInfo::machineHostName().toUtf8() + "\n");
    TmoduleMain module4;
    TformMain fourth(&module4);
    fourth.OpenRecent(root);
    QVERIFY(fourth.Project()->IsOpen());
    // The marker of the ended process is ignored, and no new question is asked.
    QCOMPARE(m_ui->confirmTexts.size(), 2);
}

void TestMainWindow::untouchedSaveOfSampleIsByteIdentical()
{
    QTemporaryDir copy;
    copySample(copy);
    // Real pages here, so their own writers take part in the save.
    RegisterEditorPages();
    m_window->OpenRecent(copy.path());
    QVERIFY(m_window->Project()->IsOpen());
    // Open every page this build has, so the pages' own writers take part.
    TStructure *s = m_window->Project()->Structure.get();
    std::function<void(TStructNode *)> open = [&](TStructNode *n) {
        // Only items whose editor class is registered get a page.
        if (TBaseStructItem *item = n->Item(); item && EditorPageRegistry::contains(item->EditorClass()))
            m_window->OpenEditorPage(item, item->ContentFile());
        for (auto &c : n->Children)
            open(c.get());
    };
    for (int i = 0; i < s->RootCount(); ++i)
        open(s->RootNode(i));
    // The sample is expected to yield at least four pages.
    QVERIFY(m_window->ContentPages()->count() >= 4);
    for (int i = 0; i < m_window->ContentPages()->count(); ++i)
        m_window->EditorOfPage(i)->waitForContent();
    // Bytes of the untouched copy, taken before any save.
    const QMap<QString, QByteArray> sample = filesBelow(copy.path());
    m_module->Act_Project_SaveAll->trigger();
    QMap<QString, QByteArray> first = filesBelow(copy.path());
    // Only the list of open pages is new.
    // Only view state is new: the list of open pages, and the nodes the window
    // expanded on its way to the focused node.
    QStringList differ;
    for (auto it = sample.begin(); it != sample.end(); ++it)
        if (first.value(it.key()) != it.value())
            differ.append(it.key());
    // These two files hold view state and may change. Every other file must come back byte for
    // byte, and no file may appear or vanish.
    differ.removeOne(".tws/.editors");
    differ.removeOne(".tws/.tree");
    QCOMPARE(differ, QStringList());
    QCOMPARE(first.keys(), sample.keys());
    QVERIFY(m_window->close());

    // A new start reopens the pages; saving again changes no byte.
    m_window.reset();
    m_window = std::make_unique<TformMain>(m_module.get());
    m_window->show();
    // .editors holds one line per open page, then a last line naming the active page again. For
    // example, four pages give five newline-ended lines, so pages = 4.
    const int pages = int(first.value(".tws/.editors").count('\n')) - 1; // then the active one again
    QTRY_COMPARE(m_window->ContentPages()->count(), pages);
    for (int i = 0; i < m_window->ContentPages()->count(); ++i)
        m_window->EditorOfPage(i)->waitForContent();
    first = filesBelow(copy.path()); // with the pages' ".properties"
    m_module->Act_Project_SaveAll->trigger();
    // A save with nothing changed leaves the window unmarked and must change no byte of any file.
    QVERIFY(!m_window->isWindowModified());
    const QMap<QString, QByteArray> second = filesBelow(copy.path());
    QCOMPARE(second.keys(), first.keys());
    for (auto it = first.begin(); it != first.end(); ++it)
        QVERIFY2(second.value(it.key()) == it.value(), qPrintable(it.key()));
    QCOMPARE(m_ui->confirmTexts.size(), 0);
}

void TestMainWindow::listColumnsKeptPerItem()
{
    RegisterEditorPages();
    TProject *p = m_window->Project();
    p->InitProject(m_projectDir->path());
    QList<TBaseStructItem *> items;
    items.append(addTaskList("Tasks"));
    auto *issues = static_cast<TIssueList *>(p->IssueLists->Add());
    issues->Title = QStringLiteral("Issues");
    auto *person = static_cast<TParticipant *>(p->Participants->Add());
    person->Fullname = QStringLiteral("Ada");
    auto *map = static_cast<TRoadmap *>(p->Roadmaps->Add());
    map->Title = QStringLiteral("Map");
    items << issues << person << map;
    QVERIFY(p->SaveProject(true));
    // The page's list is its first tree view with sorting enabled.
    auto listOf = [](TBaseFrame *frame) -> QTreeView * {
        for (QTreeView *v : frame->findChildren<QTreeView *>())
            if (v->isSortingEnabled())
                return v;
        return nullptr;
    };
    // One item of each kind: task list, issue list, participant and roadmap.
    for (TBaseStructItem *item : std::as_const(items)) {
        TBaseFrame *frame = m_window->OpenEditorPage(item, item->ContentFile());
        QTreeView *list = listOf(frame);
        QVERIFY2(list, qPrintable(frame->EditorCaption()));
        QHeaderView *h = list->header();
        int resizable = -1, other = -1;
        for (int c = 0; c < h->count(); ++c) {
            if (h->isSectionHidden(c))
                continue;
            // resizable is the first visible column the user can resize. other is the first other
            // visible column that is not the current sort column.
            if (resizable < 0 && h->sectionResizeMode(c) == QHeaderView::Interactive)
                resizable = c;
            else if (other < 0 && c != h->sortIndicatorSection())
                other = c;
        }
        QVERIFY2(resizable >= 0 && other >= 0, qPrintable(frame->EditorCaption()));
        // Widening by 37 pixels, for example from 100 to 137, gives a width that differs from the
        // current one.
        const int width = h->sectionSize(resizable) + 37;
        h->resizeSection(resizable, width);
        list->sortByColumn(other, Qt::DescendingOrder);
        // The page is closed and opened again; the new page must show the same width, sort column
        // and descending order.
        m_window->CloseEditorPage(m_window->FindEditorPage(item));

        frame = m_window->OpenEditorPage(item, item->ContentFile());
        h = listOf(frame)->header();
        QCOMPARE(h->sectionSize(resizable), width);
        QCOMPARE(h->sortIndicatorSection(), other);
        QCOMPARE(h->sortIndicatorOrder(), Qt::DescendingOrder);
        m_window->CloseEditorPage(m_window->FindEditorPage(item));
    }
}

void TestMainWindow::screenshotOfUnsavedWindowAndQuestions()
{
    QTemporaryDir copy;
    copySample(copy);
    RegisterEditorPages();
    m_window->resize(1200, 760);
    m_window->OpenRecent(copy.path());
    QVERIFY(m_window->Project()->IsOpen());
    TStructNode *node = findNode("Backlog");
    QVERIFY(node && node->Item());
    m_window->OpenEditorPage(node->Item(), node->Item()->ContentFile());
    m_ui->propertyEditor = [](TBaseStructItem *item) {
        auto *t = static_cast<TTaskList *>(item);
        t->Title = QStringLiteral("Backlog (renamed)");
        t->SetNodeCaption(t->Title);
        return true;
    };
    select(findNode("Backlog"));
    m_module->Act_Struct_Properties->trigger();
    QVERIFY(m_window->isWindowModified());
    // The native window title shows the project title followed by "*" while there are unsaved
    // changes.
    QVERIFY2(m_window->windowHandle()->title().startsWith("Sample Project*"), qPrintable(m_window->windowHandle()->title()));
    QTest::qWait(50);
    QVERIFY(m_window->grab().save(QStringLiteral(TW_BINARY_DIR "/screenshots/mainwindow-unsaved.png")));

    // The real questions, grabbed and cancelled.
    colleagueAddsTaskList(copy.path(), QStringLiteral("Remote"));
    WidgetUserInteraction widgets(m_window.get());
    UserInteraction *previous = UserInteraction::install(&widgets);
    QStringList shots;
    // Each grab is scheduled before the call that opens a modal box; it saves a picture of the box
    // and rejects it, which counts as cancel. If no modal box is up, nothing is recorded and the
    // final comparison fails.
    auto grabAndCancel = [&](const QString &name) {
        QTimer::singleShot(150, this, [&, name] {
            QWidget *box = QApplication::activeModalWidget();
            if (!box)
                return;
            box->grab().save(QStringLiteral(TW_BINARY_DIR "/screenshots/") + name);
            shots.append(name);
            QMetaObject::invokeMethod(box, "reject");
        });
    };
    grabAndCancel(QStringLiteral("question-changed-on-disk.png"));
    m_module->Act_Project_SaveAll->trigger();
    grabAndCancel(QStringLiteral("question-unsaved-project.png"));
    // The rejected unsaved-changes question keeps the window open.
    QVERIFY(!m_window->close());
    UserInteraction::install(previous);
    QCOMPARE(shots, (QStringList{"question-changed-on-disk.png", "question-unsaved-project.png"}));
    // Cancelling both questions keeps the rename in memory.
    QVERIFY(findNode("Backlog (renamed)"));
}

// Creates the QApplication that these widget tests need.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
