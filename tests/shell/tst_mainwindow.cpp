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
#include "TformProjectProperties.h"
#include "TmoduleMain.h"

#include <QApplication>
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

// A page that records what the window asks of it.
class RecordingFrame : public TBaseFrame
{
public:
    using TBaseFrame::TBaseFrame;
    QString EditorCaption() const override { return QStringLiteral("Task List Editor"); }
    void LoadContent(const QString &file) override
    {
        TBaseFrame::LoadContent(file);
        ++loads;
    }
    void SaveContent() override { ++saves; }
    int loads = 0;
    int saves = 0;
};

// A page whose content file cannot be read.
class FailingFrame : public TBaseFrame
{
public:
    using TBaseFrame::TBaseFrame;
    QString EditorCaption() const override { return QStringLiteral("Issue List Editor"); }
    void LoadContent(const QString &file) override
    {
        TBaseFrame::LoadContent(file);
        throw AppError(QStringLiteral("Unable to read <%1>").arg(file));
    }
    void SaveContent() override { QFAIL("a page that failed to load must never save"); }
};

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

private:
    TStructNode *findNode(const QString &caption, TStructNode *under = nullptr);
    QModelIndex indexOf(TStructNode *node);
    void select(TStructNode *node);

    std::unique_ptr<QTemporaryDir> m_appDir;
    std::unique_ptr<QTemporaryDir> m_projectDir;
    std::unique_ptr<ScriptedUserInteraction> m_ui;
    std::unique_ptr<TmoduleMain> m_module;
    std::unique_ptr<TformMain> m_window;
};

void TestMainWindow::initTestCase()
{
    EditorPageRegistry::add(QStringLiteral("TfrmTaskList"), [](QWidget *parent) { return new RecordingFrame(parent); });
    EditorPageRegistry::add(QStringLiteral("TfrmIssueList"), [](QWidget *parent) { return new FailingFrame(parent); });
}

void TestMainWindow::init()
{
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
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestMainWindow::cleanup()
{
    m_window.reset();
    m_module.reset();
    m_ui.reset();
}

TStructNode *TestMainWindow::findNode(const QString &caption, TStructNode *under)
{
    TStructure *s = m_window->Project()->Structure.get();
    std::function<TStructNode *(TStructNode *)> walk = [&](TStructNode *n) -> TStructNode * {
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
    m_window->StructureTree()->setCurrentIndex(indexOf(node));
    m_window->UpdateActions();
}

void TestMainWindow::enablingRulesWithoutProject()
{
    TmoduleMain *m = m_module.get();
    m_window->UpdateActions();
    const QList<QAction *> enabled{m->Act_Project_New, m->Act_Project_Open, m->Act_App_Help, m->Act_App_About, m->Act_App_Quit};
    for (QAction *a : m->actions())
        QVERIFY2(a->isEnabled() == enabled.contains(a), qPrintable(a->objectName()));
}

void TestMainWindow::enablingRulesWithProject()
{
    TProject *p = m_window->Project();
    p->InitProject(m_projectDir->path());
    TmoduleMain *m = m_module.get();
    select(findNode("Tasks & Jobs"));
    QVERIFY(m->Act_Project_SaveAll->isEnabled());
    QVERIFY(m->Act_Project_Properties->isEnabled());
    QVERIFY(m->Act_Struct_Add->isEnabled());
    QVERIFY(m->Act_Struct_CreateFolder->isEnabled());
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
    QVERIFY(findNode("2.0", findNode("Internal")));
    QVERIFY(!findNode("2.0", findNode("Public")));
}

void TestMainWindow::createRenameAndDeleteFolder()
{
    TProject *p = m_window->Project();
    p->InitProject(m_projectDir->path());
    select(findNode("Tasks & Jobs"));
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
    QTest::keyClick(m_window->StructureTree(), Qt::Key_F2);
    QVERIFY(findNode("Sprint 2"));
    // Deleting the folder closes the pages of what it holds.
    select(findNode("Sprint 2"));
    m_ui->confirmations.enqueue(UserInteraction::Yes);
    m_ui->confirmations.enqueue(UserInteraction::Yes);
    QTest::keyClick(m_window->StructureTree(), Qt::Key_Delete);
    QVERIFY(!findNode("Sprint 2"));
    QCOMPARE(m_window->ContentPages()->count(), 0);
    QVERIFY(!m_window->ActiveEditor());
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
    for (const char *name : {"A", "B", "A"}) {
        const QModelIndex i = indexOf(findNode(name));
        tree->scrollTo(i);
        const QPoint pos = tree->visualRect(i).center();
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
    frame->setModified(true);
    QCOMPARE(m_window->ContentPages()->tabText(0), QStringLiteral("A*"));
    // Cancel keeps the page; Yes saves it first.
    m_ui->confirmations.enqueue(UserInteraction::Cancel);
    emit m_window->ContentPages()->tabCloseRequested(0);
    QCOMPARE(m_window->ContentPages()->count(), 1);
    QVERIFY(!m_window->close());
    m_ui->confirmations.enqueue(UserInteraction::Yes);
    emit m_window->ContentPages()->tabCloseRequested(0);
    QCOMPARE(m_window->ContentPages()->count(), 0);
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
    QVERIFY_THROWS_EXCEPTION(AppError, m_window->OpenEditorPage(broken, broken->ContentFile()));
    QCOMPARE(m_window->ContentPages()->count(), 1);
    QCOMPARE(m_window->ActiveEditor()->Item, static_cast<TBaseStructItem *>(a));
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
        m_window->ContentPages()->setCurrentIndex(1);
        m_module->Act_Project_SaveAll->trigger();
        QVERIFY(m_window->close());
    }
    // A new start with the same configuration: the recent list's first entry
    // opens with its pages.
    m_window.reset();
    m_window = std::make_unique<TformMain>(m_module.get());
    m_window->show();
    QTRY_COMPARE(m_window->ContentPages()->count(), 3);
    QCOMPARE(m_window->ActiveEditor()->Item->GetCaption(), QStringLiteral("Two"));
    QCOMPARE(m_window->LastProjects().entries().first(), QDir::cleanPath(root));
}

void TestMainWindow::eleventhRecentProjectPushesOutOldest()
{
    for (int i = 0; i < 11; ++i)
        m_window->AddRecentProject(QStringLiteral("/projects/p%1").arg(i));
    QCOMPARE(m_window->LastProjectsMenu()->actions().size(), 10);
    QCOMPARE(m_window->LastProjectsMenu()->actions().first()->data().toString(), QStringLiteral("/projects/p10"));
    // A folder that no longer exists leaves the list when chosen.
    m_window->LastProjectsMenu()->actions().first()->trigger();
    QCOMPARE(m_window->LastProjectsMenu()->actions().size(), 9);
    QVERIFY(!m_window->Project()->IsOpen());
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
    dialog.titleEdit()->setText("   ");
    QVERIFY(!dialog.okButton()->isEnabled());
    dialog.titleEdit()->setText("Beta");
    QVERIFY(dialog.okButton()->isEnabled());
    QVERIFY(!dialog.renameButton()->isEnabled());
    dialog.categoryList()->setCurrentRow(0);
    QVERIFY(dialog.renameButton()->isEnabled());
    m_ui->inputs.enqueue(QStringLiteral("   ")); // renaming to blanks keeps the name
    dialog.renameButton()->click();
    QCOMPARE(dialog.categoryList()->item(0)->text(), QStringLiteral("Bug"));
    m_ui->inputs.enqueue(QStringLiteral("Feature"));
    dialog.addButton()->click();
    QCOMPARE(dialog.categoryList()->currentItem()->text(), QStringLiteral("Feature"));
    dialog.removeButton()->click();
    QCOMPARE(dialog.categoryList()->count(), 1);
    dialog.sourcePathEdit()->setText("src");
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
    if (!QFileInfo::exists(sample + "/.tws/.project"))
        QSKIP("the sample project is not there");
    // Work on a copy: opening must not be able to touch the sample.
    QTemporaryDir copy;
    QVERIFY(QProcess::execute("cp", {"-a", sample + "/.", copy.path()}) == 0);
    m_window->resize(1200, 760);
    m_window->OpenRecent(copy.path());
    QVERIFY2(m_window->Project()->IsOpen(), m_ui->messages.isEmpty() ? "" : qPrintable(m_ui->messages.first().text));
    m_window->StructureTree()->expandAll();
    // The real pages, as the program has them: a worklist and the code review.
    RegisterEditorPages();
    for (const char *name : {"Ada Lovelace", "strings.c"}) {
        TStructNode *node = findNode(QString::fromLatin1(name));
        if (!node || !node->Item())
            continue;
        m_window->OpenEditorPage(node->Item(), node->Item()->ContentFile());
    }
    m_window->ContentPages()->setCurrentIndex(0);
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
    UserInteraction *previous = UserInteraction::install(&widgets);
    select(findNode("Backlog"));
    QString caption;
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
    QCOMPARE(caption, QStringLiteral("Task List Editor"));
    QCOMPARE(t->Title, QStringLiteral("Sprint backlog"));
    QVERIFY(findNode("Sprint backlog"));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
