/*
 * Tests TStructure, the item model that shows the project as a tree. The tests cover the tree
 * built for a new project and for the fixture, the model roles, how milestones move between the
 * Public and Internal folders, which actions are enabled for the focused node, creating and
 * deleting folders, opening the focused node, and how expanded state is saved in ".tree". They
 * also cover items whose folder is gone and the Code Resources mirror of the source folder. Many
 * actions work on the focused node, so tests set the focus first. A QAbstractItemModelTester is
 * attached before loading, so every model change is checked as it happens.
 */
#include "ProjectTestSupport.h"
#include "ScriptedUserInteraction.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace ProjectTest;

class TestStructure : public QObject
{
    Q_OBJECT

private:
    // Returns the captions of node's direct children in order, which is the order shown in the
    // tree.
    static QStringList childCaptions(const TStructNode *node)
    {
        QStringList result;
        for (const auto &c : node->Children)
            result.append(c->Caption);
        return result;
    }

    // Finds the tree node of object and focuses it, because CanAdd, AddItem, CreateFolder,
    // DeleteFocused and OpenFocused all act on the focused node.
    static void focus(TProject &p, const TStructObject *object)
    {
        p.Structure->SetFocusedNode(p.Structure->FindNode(object));
    }

private slots:
    void initTestCase() { initFolders(); }

    // Checks the tree that NewProject builds, its roles and columns, and that a title change
    // reaches the root caption.
    void newProjectTree()
    {
        QTemporaryDir dir;
        const QString root = dir.filePath(QStringLiteral("Alpha"));
        QDir().mkpath(root);
        ScriptedUserInteraction ui;
        ui.folders.enqueue(root);
        TProject p;
        // The tester is attached before NewProject, so the model signals sent while the tree is
        // built are checked too.
        QAbstractItemModelTester tester(p.Structure.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(p.NewProject());
        TStructure &s = *p.Structure;
        QCOMPARE(s.RootCount(), 1);
        const TStructNode *rootNode = s.RootNode(0);
        QCOMPARE(rootNode->Caption, QStringLiteral("Alpha"));
        QCOMPARE(childCaptions(rootNode), QStringList({"Participants", "Milestones", "Roadmaps", "Tasks & Jobs", "Development", "Documentation",
                                                          "Procedures", "Packages"}));
        QCOMPARE(childCaptions(rootNode->Children[1].get()), QStringList({"Public", "Internal"}));
        QCOMPARE(childCaptions(rootNode->Children[4].get()), QStringList({"Specification", "Code Resources", "Code Reviews", "Issues"}));
        // With the root as source folder, Code Resources lists ".tws", its "Files", ".gitattributes" and ".gitignore".
        QCOMPARE(s.NodeCount(), 19);

        // The root is shown bold; ImageIndexRole gives 1 for the root, 4 for the Milestones node
        // at row 1 and 0 for its Public folder.
        const QModelIndex rootIndex = s.index(0, 0);
        QCOMPARE(s.data(rootIndex, TStructure::BoldRole).toBool(), true);
        QCOMPARE(s.data(rootIndex, TStructure::ImageIndexRole).toInt(), 1);
        QCOMPARE(s.data(s.index(1, 0, rootIndex), TStructure::ImageIndexRole).toInt(), 4);
        QCOMPARE(s.data(s.index(0, 0, s.index(1, 0, rootIndex)), TStructure::ImageIndexRole).toInt(), 0);
        QCOMPARE(s.columnCount(), 2);

        // SetTitle changes the caption of the root node, and data() returns the new caption.
        p.SetTitle(QStringLiteral("Beta"));
        QCOMPARE(s.data(rootIndex).toString(), QStringLiteral("Beta"));
    }

    // Opens the fixture and checks where nodes are placed, the lookups by uid, the data of each
    // column and role, and the expanded state read from ".tree".
    void goldenTreeAndRoles()
    {
        QTemporaryDir dir;
        const QString root = dir.filePath(QStringLiteral("g"));
        copyTree(goldenFixture(), root);
        ScriptedUserInteraction ui;
        TProject p;
        QAbstractItemModelTester tester(p.Structure.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(p.OpenProject(root));
        TStructure &s = *p.Structure;
        QCOMPARE(s.NodeCount(), 28);
        const TMilestone *m1 = p.Milestones->Milestone(0);
        const TStructNode *m1Node = s.FindNode(m1);
        QCOMPARE(m1Node->Parent->Caption, QStringLiteral("Public"));
        QCOMPARE(childCaptions(m1Node), QStringList({"1"}));
        QCOMPARE(s.FindNode(p.Milestones->Milestone(1))->Parent->Caption, QStringLiteral("Internal"));
        QCOMPARE(s.FindNode(p.Roadmaps->Item(0))->Parent->Caption, QStringLiteral("Plans"));
        // FindItemByUid also finds nested sub-milestones, not only top-level items.
        QCOMPARE(s.FindItemByUid(m1->SubMilestones->Item(0)->Uid()), m1->SubMilestones->Item(0));
        // Procedures and packages hang below their collections, which come last, so
        // the pre-order indexes ".tree" files keep for the other nodes stay valid.
        QCOMPARE(s.FindItemByUid(p.Procedures->Item(0)->Uid()), p.Procedures->Item(0));
        QCOMPARE(s.FindNode(p.Procedures->Item(0))->Parent->Caption, QStringLiteral("Procedures"));
        QCOMPARE(s.FindNode(p.Packages->Item(0))->Parent->Caption, QStringLiteral("Packages"));
        // Packages is the last child and Documentation is third from last, so Procedures sits
        // between them.
        QCOMPARE(s.RootNode(0)->Children.back()->Caption, QStringLiteral("Packages"));
        QCOMPARE(s.RootNode(0)->Children.at(s.RootNode(0)->Children.size() - 3)->Caption, QStringLiteral("Documentation"));

        const QModelIndex roadmap = s.IndexOfNode(s.FindNode(p.Roadmaps->Item(0)));
        QCOMPARE(s.data(roadmap, TStructure::StaticTextRole).toString(), QStringLiteral("1"));
        // Column 1 of a roadmap node shows the text "Planning" next to the caption.
        QCOMPARE(s.data(roadmap.siblingAtColumn(1)).toString(), QStringLiteral("Planning"));
        QCOMPARE(s.data(roadmap, Qt::ToolTipRole).toString(), QStringLiteral("Plan"));
        // The participant's node is read at column 1, which carries the colour and an empty
        // display text.
        const QModelIndex ada = s.IndexOfNode(s.FindNode(p.Participants->Item(0)), 1);
        // The fixture's Color value 255 comes out as QColor(255, 0, 0).
        QCOMPARE(s.data(ada, TStructure::ParticipantColorRole).value<QColor>(), QColor(255, 0, 0));
        QCOMPARE(s.data(ada).toString(), QString());
        // Milestones long past are greyed.
        QVERIFY(s.data(s.IndexOfNode(s.FindNode(p.Milestones->Milestone(1))), TStructure::GreyTextRole).toBool());
        QVERIFY(!s.data(s.IndexOfNode(s.FindNode(p.Roadmaps->Item(0))), TStructure::GreyTextRole).toBool());

        // Expanded state from ".tree": root, Milestones, Public, Roadmaps, Development.
        QVERIFY(s.FindNode(p.Milestones.get())->Expanded);
        QVERIFY(s.FindNode(p.Roadmaps.get())->Expanded);
        QVERIFY(!s.FindNode(p.Participants.get())->Expanded);
        // ExpandedRole returns the node's Expanded flag through the model.
        QVERIFY(s.data(s.IndexOfNode(s.FindNode(p.Roadmaps.get())), TStructure::ExpandedRole).toBool());
    }

    // A milestone added under Public but marked not public in its property editor lands under
    // Internal; toggling SetPublic moves its node. A removed item or sub-item takes its node with
    // it.
    void publicChoiceMovesNode()
    {
        ScriptedUserInteraction ui;
        TProject p;
        QAbstractItemModelTester tester(p.Structure.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // BuildTree alone gives the tree of an empty project, with no store on disk.
        p.Structure->BuildTree();
        TStructNode *publicNode = p.Structure->FindSystemFolderNode(p.Milestones.get(), 100);
        p.Structure->SetFocusedNode(publicNode);
        QVERIFY(p.Structure->CanAdd());
        // Stands in for the property dialog that AddItem opens; returning true accepts the new
        // item.
        ui.propertyEditor = [](TBaseStructItem *item) {
            auto *m = static_cast<TMilestone *>(item);
            m->Version = QStringLiteral("7");
            m->SetPublic(false);
            return true;
        };
        QVERIFY(p.Structure->AddItem());
        TMilestone *m = p.Milestones->Milestone(0);
        QCOMPARE(p.Structure->FindNode(m)->Parent->Caption, QStringLiteral("Internal"));
        // A milestone under a system folder keeps a null FolderUid.
        QVERIFY(m->FolderUid().isNull()); // no reference to a folder that is never saved
        m->SetPublic(true);
        QCOMPARE(p.Structure->FindNode(m)->Parent, publicNode);

        // Items that leave their collection take their nodes along.
        auto *sub = static_cast<TMilestone *>(m->SubMilestones->Add());
        // RebuildSubNodes is called so the milestone's node gets a child for the new
        // sub-milestone.
        m->RebuildSubNodes(*p.Structure);
        QCOMPARE(p.Structure->FindNode(m)->Children.size(), size_t(1));
        TMilestone copy(p.Milestones.get());
        // Assigning from an empty copy drops the sub-milestone, and its node goes with it.
        m->Assign(copy);
        QVERIFY(!p.Structure->FindNode(sub));
        QCOMPARE(p.Structure->FindNode(m)->Children.size(), size_t(0));
        p.Milestones->Remove(m);
        QCOMPARE(publicNode->Children.size(), size_t(0));
    }

    // Walks a table of focused nodes and checks CanAdd, CanCreateFolder and CanEdit for each: only
    // a user folder can be edited, only Roadmaps and the user folder allow new folders, and the
    // root allows nothing.
    void enablingRules()
    {
        TProject p;
        p.Structure->BuildTree();
        TFolder *user = p.Folders->AddTopFolder(QStringLiteral("F"), p.Roadmaps.get());
        // The folder is added to the model by hand, since AddTopFolder only creates the data item.
        p.Structure->AddNode(nkFolder, user->Name, p.Structure->FindNode(p.Roadmaps.get()), user, -1, QString());
        TStructure &s = *p.Structure;
        struct Case { TStructNode *node; bool add, folder, edit; };
        const QList<Case> cases{
            {s.RootNode(0), false, false, false},
            {s.FindNode(p.Participants.get()), true, false, false},
            {s.FindNode(p.Milestones.get()), true, false, false},
            {s.FindSystemFolderNode(p.Milestones.get(), 100), true, false, false},
            {s.FindNode(p.Roadmaps.get()), true, true, false},
            {s.FindNode(user), true, true, true},
            {s.FindNode(p.Development.get()), true, false, false},
        };
        for (const Case &c : cases) {
            s.SetFocusedNode(c.node);
            QCOMPARE(s.CanAdd(), c.add);
            QCOMPARE(s.CanCreateFolder(), c.folder);
            QCOMPARE(s.CanEdit(), c.edit);
        }
        // "Add..." on Development adds nothing.
        s.SetFocusedNode(s.FindNode(p.Development.get()));
        QVERIFY(!s.AddItem());
    }

    // Builds a folder tree with items under Task Lists, then deletes the top folder; its
    // sub-folder and all of its items must go, and the deletion must reach the saved files.
    void createAndDeleteFolders()
    {
        QTemporaryDir dir;
        const QString root = dir.filePath(QStringLiteral("g"));
        copyTree(goldenFixture(), root);
        ScriptedUserInteraction ui;
        FakeHost host;
        TProject p;
        p.SetHost(&host);
        QAbstractItemModelTester tester(p.Structure.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(p.OpenProject(root));
        TStructure &s = *p.Structure;

        // A folder with a sub-folder and three items in it.
        focus(p, p.TaskLists.get());
        ui.inputs.enqueue(QStringLiteral("Sprints"));
        // CreateFolder takes the name from the queued input.
        QVERIFY(s.CreateFolder());
        TFolder *sprints = p.Folders->Item(p.Folders->Count() - 1);
        QCOMPARE(sprints->Collection, p.TaskLists.get());
        ui.inputs.enqueue(QStringLiteral("Old"));
        // There is no refocus between the two calls, and "Old" still nests under "Sprints", so the
        // first CreateFolder left the new folder focused.
        QVERIFY(s.CreateFolder());
        TFolder *old = p.Folders->Item(p.Folders->Count() - 1);
        QCOMPARE(old->ParentUid, sprints->Uid);
        QCOMPARE(old->Collection, p.TaskLists.get());
        ui.inputs.enqueue(QString());
        // A blank name creates no folder.
        QVERIFY(!s.CreateFolder()); // blank name

        ui.propertyEditor = [](TBaseStructItem *) { return true; };
        // One item goes into Sprints and two into Old, so the 1 task list from the fixture becomes
        // 4.
        for (TFolder *f : {sprints, old, old}) {
            focus(p, f);
            QVERIFY(s.AddItem());
        }
        QCOMPARE(p.TaskLists->Count(), 4);
        TBaseStructItem *inOld = p.TaskLists->Item(2);
        // Opens an editor for an item inside Old, so the delete below has an open page to close.
        host.OpenEditor(inOld, inOld->ContentFile());

        focus(p, sprints);
        // Deleting Sprints takes Old and all three items: 4 task lists become 1, and the host
        // records three closes.
        QVERIFY(s.DeleteFocused());
        QCOMPARE(p.TaskLists->Count(), 1);
        QVERIFY(!p.Folders->FindByUid(sprints->Uid));
        QCOMPARE(host.closed.size(), 3);
        QVERIFY(host.pages.isEmpty() || !host.pages.contains(QUuid()));
        // After a delete, the focus moves to the collection node.
        QCOMPARE(s.FocusedNode(), s.FindNode(p.TaskLists.get()));

        // Deleting a milestone takes its sub-milestone nodes along.
        focus(p, p.Milestones->Milestone(0));
        QVERIFY(s.DeleteFocused());
        QCOMPARE(p.Milestones->Count(), 1);
        // The 28 fixture nodes gained 5 and lost them again; the milestone and its one
        // sub-milestone take 2 more, leaving 26.
        QCOMPARE(s.NodeCount(), 26);

        p.SaveProject(true);
        QVERIFY(!readFile(p.StoreFolder + QStringLiteral("/folders.xml")).contains("Sprints"));
        QCOMPARE(readFile(p.StoreFolder + QStringLiteral("/tasks.xml")).count("<tasklist "), 1);
    }

    // OpenFocused opens an item's content file, runs the property editor for a milestone with no
    // children, and toggles the expanded state of a milestone that has sub-milestones.
    void openFocused()
    {
        QTemporaryDir dir;
        const QString root = dir.filePath(QStringLiteral("g"));
        copyTree(goldenFixture(), root);
        ScriptedUserInteraction ui;
        FakeHost host;
        TProject p;
        p.SetHost(&host);
        QVERIFY(p.OpenProject(root));
        TStructure &s = *p.Structure;
        QSignalSpy expanded(&s, &TStructure::expandedChanged);

        TBaseStructItem *tasks = p.TaskLists->Item(0);
        focus(p, tasks);
        s.OpenFocused();
        QCOMPARE(host.openedFiles.last(), tasks->ContentFile());

        int edits = 0;
        // The editor returns false, so no change is accepted; the test only counts how often it is
        // called.
        ui.propertyEditor = [&](TBaseStructItem *) { ++edits; return false; };
        focus(p, p.Milestones->Milestone(1)); // no sub-milestones
        s.OpenFocused();
        QCOMPARE(edits, 1);
        focus(p, p.Milestones->Milestone(0)); // has one
        s.OpenFocused();
        // A milestone with children toggles its expanded state instead of running the editor, and
        // expandedChanged fires once.
        QCOMPARE(edits, 1);
        QVERIFY(s.FocusedNode()->Expanded);
        QCOMPARE(expanded.size(), 1);
        s.OpenFocused();
        QVERIFY(!s.FocusedNode()->Expanded);
    }

    // Expanded flags set through SetExpanded are written to ".tree" by a full save and read back
    // on reopen; bad indexes in ".tree" are skipped without breaking the tree.
    void expandedStateSurvivesReopen()
    {
        QTemporaryDir dir;
        const QString root = dir.filePath(QStringLiteral("g"));
        copyTree(goldenFixture(), root);
        ScriptedUserInteraction ui;
        {
            TProject p;
            QVERIFY(p.OpenProject(root));
            TStructure &s = *p.Structure;
            s.SetExpanded(s.FindNode(p.Milestones.get()), false);
            s.SetExpanded(s.FindNode(p.Roadmaps.get()), true);
            s.SetExpanded(s.FindFolderNode(p.Roadmaps->Item(0)->FolderUid()), true);
            p.SaveProject(true);
        }
        TProject q;
        QVERIFY(q.OpenProject(root));
        TStructure &s = *q.Structure;
        QVERIFY(!s.FindNode(q.Milestones.get())->Expanded);
        QVERIFY(s.FindNode(q.Roadmaps.get())->Expanded);
        QVERIFY(s.FindFolderNode(q.Roadmaps->Item(0)->FolderUid())->Expanded);

        // A non-numeric index and one past the end are both ignored; the tree keeps all 28 nodes,
        // the root stays expanded and Roadmaps stays collapsed.
        writeFile(q.StoreFolder + QStringLiteral("/.tree"), "<tree><item index=\"abc\"/><item index=\"9999\"/></tree>");
        TProject r;
        QVERIFY(r.OpenProject(root));
        QCOMPARE(r.Structure->NodeCount(), 28);
        QVERIFY(r.Structure->RootNode(0)->Expanded);
        QVERIFY(!r.Structure->FindNode(r.Roadmaps.get())->Expanded);
    }

    // With its folder gone from folders.xml, a roadmap hangs directly under the Roadmaps node, but
    // the save still writes its folder-guid unchanged.
    void itemOfAVanishedFolder()
    {
        QTemporaryDir dir;
        const QString root = dir.filePath(QStringLiteral("g"));
        copyTree(goldenFixture(), root);
        writeFile(root + QStringLiteral("/.tws/folders.xml"), "<?xml version=\"1.0\"?>\n\n<folders/>\n");
        ScriptedUserInteraction ui;
        TProject p;
        QVERIFY(p.OpenProject(root));
        const TBaseStructItem *roadmap = p.Roadmaps->Item(0);
        QCOMPARE(p.Structure->FindNode(roadmap)->Parent, p.Structure->FindNode(p.Roadmaps.get()));
        p.SaveProject(true);
        QVERIFY(readFile(p.StoreFolder + QStringLiteral("/roadmaps.xml")).contains("folder-guid=\"{F0000000-0000-4000-8000-000000000001}\""));
    }

    // Places nodes under Code Resources by hand. Folders are added after the existing folders, and
    // each file is inserted in front of the files already there.
    void sourceNodePlacement()
    {
        TProject p;
        QAbstractItemModelTester tester(p.Structure.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        p.Structure->BuildTree();
        TStructNode *res = p.Structure->FindNode(p.Resources.get());
        for (const auto &[kind, name] : QList<std::pair<TStructNodeKind, QString>>{
                 {nkSourceFolder, "b"}, {nkSourceFolder, "a"}, {nkSourceFile, "x"}, {nkSourceFile, "y"}})
            p.Structure->AddNode(kind, name, res, nullptr, -1, "/src/" + name);
        // Adding b, a, x, y gives [b], [b, a], [b, a, x], then y goes just after the last folder:
        // [b, a, y, x].
        QCOMPARE(childCaptions(res), QStringList({"b", "a", "y", "x"}));
        // Files first, then a folder: the folder goes in front.
        TStructNode *b = res->Children[0].get();
        p.Structure->AddNode(nkSourceFile, "f", b, nullptr, -1, "/src/b/f");
        // Added after the file f, folder c still goes in front of it.
        p.Structure->AddNode(nkSourceFolder, "c", b, nullptr, -1, "/src/b/c");
        QCOMPARE(childCaptions(b), QStringList({"c", "f"}));
        QCOMPARE(b->Children[0]->Path, QStringLiteral("/src/b/c"));
        QCOMPARE(b->Children[0]->Text, QString());
        // A source node keeps its path, has no text and has no image (-1).
        QCOMPARE(p.Structure->NodeImage(b), -1);
    }

    // Builds a small source tree on disk, points the project at it, and checks that Code Resources
    // mirrors it and is rebuilt when the source path changes.
    void codeResourcesMirror()
    {
        QTemporaryDir dir;
        const QString root = dir.filePath(QStringLiteral("proj"));
        for (const char *path : {"src/a/inner.c", "src/b/deep/d.c", "src/x.c", "src/y.c"}) {
            const QString full = root + QStringLiteral("/") + QLatin1String(path);
            QDir().mkpath(QFileInfo(full).path());
            writeFile(full, "x");
        }
        ScriptedUserInteraction ui;
        ui.folders.enqueue(root);
        FakeHost host;
        // The host's properties step sets the source path to "src", relative to the project root.
        host.onProperties = [](TProject *p) { p->SourcePath = QStringLiteral("src"); };
        TProject p;
        QAbstractItemModelTester tester(p.Structure.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        p.SetHost(&host);
        QVERIFY(p.NewProject());
        // Reopens the project so the mirror is built from the saved source path.
        QVERIFY(p.OpenProject(root));
        const TStructNode *res = p.Structure->FindNode(p.Resources.get());
        // The order follows the placement rule from sourceNodePlacement: folders first, then the
        // files in reverse of the order they were added.
        QCOMPARE(childCaptions(res), QStringList({"a", "b", "y.c", "x.c"}));
        QVERIFY(!res->Children[1]->Expanded);
        TStringItems files;
        p.Resources->FillStrings(files, false);
        QStringList paths;
        for (const TStringItem &f : files)
            paths.append(f.Text);
        // FillStrings lists the files relative to the source folder, walking the tree depth first
        // in node order.
        QCOMPARE(paths, QStringList({"a/inner.c", "b/deep/d.c", "y.c", "x.c"}));

        // A new source path rebuilds the mirror.
        p.SetSourcePath(QStringLiteral("src/b"));
        // The new path "src/b" has only the "deep" folder.
        QCOMPARE(childCaptions(p.Structure->FindNode(p.Resources.get())), QStringList({"deep"}));
        // A path that does not exist leaves Code Resources empty.
        p.SetSourcePath(QStringLiteral("nowhere"));
        QCOMPARE(p.Structure->FindNode(p.Resources.get())->Children.size(), size_t(0));
    }
};

QTEST_GUILESS_MAIN(TestStructure)
#include "tst_structure.moc"
