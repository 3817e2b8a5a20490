/*
 * Tests how TProject loads and saves its store and how it behaves when opening fails. Each test
 * works in its own QTemporaryDir. Most copy the fixture project with copyGolden, open it with
 * OpenProject, and check fields, written bytes or messages. ScriptedUserInteraction supplies
 * queued answers for folder prompts, confirmations, inputs and property editors, and records
 * prompts and messages. FakeHost records reopened pages, the active page, recent entries and
 * profile refreshes; it is attached with SetHost before opening so it sees what the open restores.
 * initTestCase must call initFolders before any test runs.
 */
#include "ProjectTestSupport.h"
#include "ScriptedUserInteraction.h"
#include "TDocumentsPublishSettings.h"
#include "TParticipantsPublishSettings.h"

#include <QTest>

using namespace ProjectTest;

class TestProjectStore : public QObject
{
    Q_OBJECT

private:
    // Returns the "golden" subfolder of dir after copyTree fills it from goldenFixture(), so each
    // test edits and saves its own copy and the fixture stays intact for the byte comparisons in
    // goldenSavesBackByteForByte.
    QString copyGolden(QTemporaryDir &dir)
    {
        const QString root = dir.filePath(QStringLiteral("golden"));
        copyTree(goldenFixture(), root);
        return root;
    }

private slots:
    // Runs once before the first test slot, so every test sees the folders it sets up.
    void initTestCase() { initFolders(); }

    // Opens the fixture and checks one or more fields from every store file, including nested
    // items, publish settings and the pages restored into the host.
    void goldenLoadsWithFields()
    {
        QTemporaryDir dir;
        const QString root = copyGolden(dir);
        // ui is never passed to p; the checks on ui.messages rely on it recording what the project
        // reports while it is in scope.
        ScriptedUserInteraction ui;
        FakeHost host;
        TProject p;
        // The host must be set before OpenProject, because the open reopens pages, adds a recent
        // entry and refreshes profiles through it.
        p.SetHost(&host);
        QVERIFY(p.OpenProject(root));
        // A valid store opens without any message, not even a warning.
        QVERIFY(ui.messages.isEmpty());
        QVERIFY(p.IsOpen());
        // The store lives in the ".tws" subfolder of the project root.
        QCOMPARE(p.StoreFolder, root + QStringLiteral("/.tws"));
        QCOMPARE(p.Title, QStringLiteral("Golden & Co"));
        QCOMPARE(p.Comment, QStringLiteral("Line one\nLine two"));
        QCOMPARE(p.Categories, QStringList({QStringLiteral("Core"), QStringLiteral("UI")}));
        QCOMPARE(p.Resources->Folder, root + QStringLiteral("/src"));
        QCOMPARE(p.Styles->count(), 1);
        QCOMPARE(p.Styles->at(0)->TextStyle.fontName, QStringLiteral("Arial"));

        QCOMPARE(p.Participants->Count(), 2);
        const TParticipant *ada = p.Participants->Participant(0);
        QCOMPARE(ada->Nick, QStringLiteral("ada"));
        QCOMPARE(ada->Company, QStringLiteral("Analytical Engines"));
        QCOMPARE(ada->Color, 255);
        // An absent e-mail loads as a null QString rather than failing the open.
        QCOMPARE(p.Participants->Participant(1)->Email, QString());

        QCOMPARE(p.Milestones->Count(), 2);
        // Count covers only the top level, while TotalCount includes nested items: 2 top-level
        // milestones plus the one sub-milestone "1.1" of the first gives 3.
        QCOMPARE(p.Milestones->TotalCount(), 3);
        const TMilestone *m1 = p.Milestones->Milestone(0);
        QVERIFY(m1->IsPublic);
        QCOMPARE(m1->FolderId(), 100);
        QCOMPARE(m1->Status, 2);
        QCOMPARE(m1->Codename, QStringLiteral("Dawn"));
        QCOMPARE(m1->SubMilestones->Milestone(0)->FullVersion(), QStringLiteral("1.1"));
        const TMilestone *m2 = p.Milestones->Milestone(1);
        QCOMPARE(m2->PlanDate, 38913.484375);
        QCOMPARE(m2->Divider, QStringLiteral("-"));

        // Item returns the base item type, so each collection's item is cast to that collection's
        // own class.
        const auto *roadmap = static_cast<TRoadmap *>(p.Roadmaps->Item(0));
        QCOMPARE(roadmap->FolderUid(), uid("{F0000000-0000-4000-8000-000000000001}"));
        QCOMPARE(roadmap->MilestoneName, QStringLiteral("1"));
        QCOMPARE(roadmap->Status, 1);
        const auto *tasks = static_cast<TTaskList *>(p.TaskLists->Item(0));
        QCOMPARE(tasks->MilestoneName, QStringLiteral("1.1"));
        // The title "Golden & Co" and this comment contain &, < and >, which the XML reader must
        // hand back as plain characters.
        QCOMPARE(tasks->Comment, QStringLiteral("R&D <first>"));
        QCOMPARE(static_cast<TIssueList *>(p.IssueLists->Item(0))->Title, QStringLiteral("Bugs"));
        QCOMPARE(static_cast<TDevProcedure *>(p.Procedures->Item(0))->MilestoneName, QStringLiteral("2"));
        QCOMPARE(static_cast<TDevCodeReview *>(p.CodeReviews->Item(0))->File, QStringLiteral("src/main.c"));
        // A package with no milestone keeps a null QUuid.
        QCOMPARE(static_cast<TPackage *>(p.Packages->Item(0))->MilestoneUid, QUuid());
        // Collections with no items in the fixture still load, with a count of 0.
        QCOMPARE(p.Documentation->Count(), 0);
        QCOMPARE(p.Development->Count(), 0);

        const TDocument *doc = p.Documents->Document(0);
        QCOMPARE(doc->AuthorName, QStringLiteral("Ada Lovelace"));
        QCOMPARE(doc->Status, 5);
        QCOMPARE(doc->PublishSetup->WebJpegQuality, 90);
        QCOMPARE(doc->PublishSetup->PdfMargins[2], 15);
        QCOMPARE(doc->PublishSetup->PdfViewPrefs, 1 << 3);
        QCOMPARE(doc->PublishSetup->PdfPermissions, 1);
        QCOMPARE(doc->PublishSetup->OwnerPassword, QStringLiteral("owner"));
        QCOMPARE(doc->PublishSetup->IndexTemplate.Lines.size(), 3);

        QCOMPARE(p.Folders->Count(), 3); // "Plans" and the two system folders
        QCOMPARE(p.Profiles->Count(), 2);
        QCOMPARE(p.Profiles->Active, QStringLiteral("Web"));
        const TPublishProfile *web = p.Profiles->Item(0);
        QCOMPARE(web->PublishTo, QStringLiteral("../doc"));
        // Areas hold collection ids; collectionIds shows that ids run from 100 to 111.
        QCOMPARE(web->Areas, QList<int>({100, 101, 104}));
        QCOMPARE(web->Parameters.size(), 2);
        QCOMPARE(web->Parameters.at(1).Value, QString());
        // SettingsAs fetches the settings stored for area 104 as the documents settings type;
        // QVERIFY stops the test before the dereference below if none are found.
        const auto *docs = web->SettingsAs<TDocumentsPublishSettings>(104);
        QVERIFY(docs);
        QCOMPARE(docs->PageTemplate, QByteArray("Hello"));
        QCOMPARE(docs->PublishTypes, int(TDocumentsPublishSettings::ptHtml | TDocumentsPublishSettings::ptPdf));
        QCOMPARE(web->SettingsAs<TParticipantsPublishSettings>(100)->LimitParticipants.size(), 1);

        // ".editors" reopened the pages in order and the last line made T1 active again.
        QCOMPARE(host.pages.size(), 2);
        QCOMPARE(host.active, uid("{D0000000-0000-4000-8000-000000000001}"));
        // value(0) gives an empty string on an empty list, so a missing recent entry fails the
        // comparison instead of crashing.
        QCOMPARE(host.recent.value(0), root);
        // One open triggers exactly one profile refresh in the host.
        QCOMPARE(host.profileRefreshes, 1);
    }

    // Opens the fixture and saves it at once; every plain file in the fixture's ".tws" must come
    // back with identical bytes, which shows that load and save keep every field and the
    // formatting.
    void goldenSavesBackByteForByte()
    {
        QTemporaryDir dir;
        const QString root = copyGolden(dir);
        ScriptedUserInteraction ui;
        FakeHost host;
        TProject p;
        p.SetHost(&host);
        QVERIFY(p.OpenProject(root));
        // true asks for the full save; metaSaveWritesOnlyProjectAndProfiles shows that false
        // writes only the project and profile files.
        p.SaveProject(true);
        const QString golden = goldenFixture() + QStringLiteral("/.tws");
        // QDir::Hidden adds the dot files such as ".project", ".tree" and ".editors"; QDir::Files
        // leaves out directories, so "Files" itself is not compared.
        const QStringList names = QDir(golden).entryList(QDir::Files | QDir::Hidden);
        // A lower bound on the file count keeps an empty listing from passing the loop with no
        // comparisons.
        QVERIFY(names.size() >= 17);
        for (const QString &name : names) {
            const QByteArray expected = readFile(golden + QLatin1Char('/') + name);
            const QByteArray actual = readFile(p.StoreFolder + QLatin1Char('/') + name);
            // Prints the written text before QCOMPARE stops the test, so the differing file can be
            // read in the log.
            if (expected != actual)
                qWarning().noquote() << name << "differs:\n" << actual;
            QCOMPARE(actual, expected);
        }
        // The content file named by the item uid stays in "Files" after a full save.
        QVERIFY(QFileInfo::exists(p.StoreFolder + QStringLiteral("/Files/{D0000000-0000-4000-8000-000000000001}")));
        // Saving an unchanged project once more gives the same bytes again.
        const QByteArray before = readFile(p.StoreFolder + QStringLiteral("/milestones.xml"));
        p.SaveProject(true);
        QCOMPARE(readFile(p.StoreFolder + QStringLiteral("/milestones.xml")), before);
    }

    // NewProject on an empty folder must write every store file, the ignore and attribute files
    // for git, and a multi-line comment that reads back unchanged.
    void newProjectWritesTheStore()
    {
        QTemporaryDir dir;
        const QString root = dir.filePath(QStringLiteral("Alpha"));
        QDir().mkpath(root);
        ScriptedUserInteraction ui;
        // NewProject asks for the project folder first; the queued root answers that prompt.
        ui.folders.enqueue(root);
        FakeHost host;
        // Runs at the point where the host would show the project properties, so the comment with
        // an empty line is stored by the first save.
        host.onProperties = [](TProject *p) { p->Comment = QStringLiteral("first\nsecond\n\nfourth"); };
        TProject p;
        p.SetHost(&host);
        QVERIFY(p.NewProject());
        // With no title entered, the project takes the name of its folder.
        QCOMPARE(p.Title, QStringLiteral("Alpha"));
        QCOMPARE(p.Styles->count(), 1);
        QCOMPARE(p.Styles->at(0)->Name, QStringLiteral("Normal"));
        // The five fixed store files, plus one file for each collection returned by
        // FileCollections.
        QStringList expected{QStringLiteral(".project"), QStringLiteral("publish.xml"), QStringLiteral("folders.xml"),
                             QStringLiteral(".tree"), QStringLiteral(".editors")};
        for (TBaseStructItems *c : p.FileCollections())
            expected.append(c->FileName());
        // 5 fixed names plus the 11 collection files give 16.
        QCOMPARE(expected.size(), 16);
        for (const QString &name : expected)
            QVERIFY2(QFileInfo::exists(p.StoreFolder + QLatin1Char('/') + name), qPrintable(name));
        QVERIFY(QFileInfo(p.FilesFolder()).isDir());
        QVERIFY(QDir(p.FilesFolder()).isEmpty());
        // devdocu.xml and documentation.xml are both written with a <documentation> root;
        // collectionIds shows that Documents and Documentation share one root element.
        QCOMPARE(readFile(p.StoreFolder + QStringLiteral("/devdocu.xml")), QByteArray("<?xml version=\"1.0\"?>\n\n<documentation/>\n"));
        QCOMPARE(readFile(p.StoreFolder + QStringLiteral("/documentation.xml")), QByteArray("<?xml version=\"1.0\"?>\n\n<documentation/>\n"));
        // One person's view stays out of version control.
        const QList<QByteArray> ignored = readFile(p.StoreFolder + QStringLiteral("/.gitignore")).split('\n');
        // Files holding one user's tree, open pages and properties are ignored; the shared
        // ".project" is not.
        for (const char *name : {"/.tree", "/.editors", "/.properties"})
            QVERIFY2(ignored.contains(name), name);
        QVERIFY(!ignored.contains("/.project"));
        // So do the conflicts of the last merge; the shared files go to the merge driver.
        QVERIFY(ignored.contains("/.merge-conflicts"));
        // Each of these lines routes the shared files to the "tarnwell" merge driver.
        const QByteArray attributes = readFile(p.StoreFolder + QStringLiteral("/.gitattributes"));
        for (const char *line : {"/*.xml merge=tarnwell\n", "/.project merge=tarnwell\n", "/Files/* merge=tarnwell\n"})
            QVERIFY2(attributes.contains(line), line);

        // The comment of several lines survives a reopen.
        TProject q;
        // A second project with no host reads back what the first one wrote.
        QVERIFY(q.OpenProject(root));
        QCOMPARE(q.Comment, QStringLiteral("first\nsecond\n\nfourth"));
        QCOMPARE(q.Title, QStringLiteral("Alpha"));
    }

    // Choosing a folder that already holds a project asks for confirmation; "No" must leave the
    // store untouched, and "Yes" opens the project that is already there.
    void newProjectOverAnExistingOneAsksFirst()
    {
        QTemporaryDir dir;
        const QString root = copyGolden(dir);
        const QByteArray before = readFile(root + QStringLiteral("/.tws/tasks.xml"));
        ScriptedUserInteraction ui;
        ui.folders.enqueue(root);
        // The "No" answer makes NewProject return false after exactly one confirmation, without
        // opening anything or writing tasks.xml.
        ui.confirmations.enqueue(UserInteraction::No);
        TProject p;
        QVERIFY(!p.NewProject());
        QCOMPARE(ui.confirmTexts.size(), 1);
        QVERIFY(!p.IsOpen());
        QCOMPARE(readFile(root + QStringLiteral("/.tws/tasks.xml")), before);

        ui.folders.enqueue(root);
        ui.confirmations.enqueue(UserInteraction::Yes);
        // After "Yes" the title is still the fixture's own title, so the existing project was not
        // replaced by a new one.
        QVERIFY(p.NewProject());
        QCOMPARE(p.Title, QStringLiteral("Golden & Co"));
    }

    // An empty folder answer counts as a cancel for both NewProject and OpenProjectPrompt.
    void cancelledFolderPromptChangesNothing()
    {
        ScriptedUserInteraction ui;
        ui.folders.enqueue(QString());
        ui.folders.enqueue(QString());
        TProject p;
        QVERIFY(!p.NewProject());
        QVERIFY(!p.OpenProjectPrompt());
        QVERIFY(!p.IsOpen());
        // Index 1 is the second prompt, the one asked by OpenProjectPrompt; value() returns an
        // empty string if fewer prompts were recorded.
        QCOMPARE(ui.prompts.value(1), QStringLiteral("Select the base directory of your project where your Tarnwell Project is located:"));
    }

    // A folder with no store gives one problem message and leaves the tree empty.
    void folderWithoutProject()
    {
        QTemporaryDir dir;
        ScriptedUserInteraction ui;
        TProject p;
        QVERIFY(!p.OpenProject(dir.path()));
        QVERIFY(!p.IsOpen());
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages.at(0).kind, mkProblem);
        QCOMPARE(ui.messages.at(0).text, QStringLiteral("No valid project found, create a new one first!"));
        QCOMPARE(p.Structure->RootCount(), 0);
    }

    // Each row overwrites one store file with content that must make the open fail, and gives a
    // piece of text that the single problem message must contain.
    void failedOpenLeavesProjectClosed_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        const QByteArray broken("<?xml version=\"1.0\"?>\n\n<roadmaps>\n   <roadmap uid=\"{C0000000-0000-4000-8000-000000000001}\">\n</roadmaps>\n");
        QTest::newRow("collection in the middle") << "roadmaps.xml" << broken << "roadmaps.xml (line 5";
        QTest::newRow("last collection") << "issues.xml" << QByteArray("<issues><issue-list") << "issues.xml (line 1";
        QTest::newRow("folders") << "folders.xml" << QByteArray("<folders>&bad;</folders>") << "folders.xml";
        // A milestone attribute that does not parse as a GUID fails the whole open.
        QTest::newRow("profiles") << "publish.xml" << QByteArray("<profiles><profile milestone=\"nonsense\"/></profiles>") << "not a valid GUID";
        // Read as empty, the next save would have written these files away.
        QTest::newRow("collection of another kind")
            << "roadmaps.xml" << QByteArray("<?xml version=\"1.0\"?>\n<tasks/>\n") << "root element <tasks> instead of <roadmaps>";
        // A well-formed file with the wrong root element is also rejected.
        QTest::newRow("folders of another kind")
            << "folders.xml" << QByteArray("<?xml version=\"1.0\"?>\n<profiles/>\n") << "root element <profiles> instead of <folders>";
        QTest::newRow("profiles of another kind")
            << "publish.xml" << QByteArray("<?xml version=\"1.0\"?>\n<folders/>\n") << "root element <folders> instead of <profiles>";
        QTest::newRow("project file of another kind")
            << ".project" << QByteArray("<?xml version=\"1.0\"?>\n<project><meta><title>T</title></meta></project>\n")
            << "root element <project> instead of <twproject>";
        // Truncated ".project" content; only the file name must appear in the message.
        QTest::newRow("project file") << ".project" << QByteArray("<twproject><meta>") << ".project";
        // An item with no uid attribute is rejected, even though its other attribute is present.
        QTest::newRow("item without uid")
            << "tasks.xml" << QByteArray("<?xml version=\"1.0\"?>\n<tasks><tasklist milestone=\"\"/></tasks>") << "tasks.xml: <tasklist> element without a valid \"uid\"";
    }

    // After any failed open the project must be closed and empty, and a later full save must not
    // change any store file or content file.
    void failedOpenLeavesProjectClosed()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString root = copyGolden(dir);
        const QString store = root + QStringLiteral("/.tws");
        // Only this one store file is replaced; the rest of the fixture stays valid.
        writeFile(store + QLatin1Char('/') + file, content);
        const QString contentFile = store + QStringLiteral("/Files/{D0000000-0000-4000-8000-000000000001}");
        const QByteArray participantsBefore = readFile(store + QStringLiteral("/participants.xml"));

        ScriptedUserInteraction ui;
        TProject p;
        QVERIFY(!p.OpenProject(root));
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages.at(0).kind, mkProblem);
        QVERIFY2(ui.messages.at(0).text.contains(expected), qPrintable(ui.messages.at(0).text));
        QVERIFY(!p.IsOpen());
        // Collections read before the failing file are cleared again, not left half loaded.
        QCOMPARE(p.Participants->Count(), 0);
        QCOMPARE(p.Milestones->Count(), 0);
        QCOMPARE(p.Profiles->Count(), 0);
        QCOMPARE(p.Structure->RootCount(), 0);

        // Nothing half loaded can be written over the files, and no content file goes.
        p.SaveProject(true);
        // participants.xml is read before any of the broken files in the rows above, so its
        // unchanged bytes show that the save wrote nothing.
        QCOMPARE(readFile(store + QStringLiteral("/participants.xml")), participantsBefore);
        QVERIFY(QFileInfo::exists(contentFile));
    }

    void brokenTreeStateStillOpens()
    {
        QTemporaryDir dir;
        const QString root = copyGolden(dir);
        writeFile(root + QStringLiteral("/.tws/.tree"), "<tree>\n<<<<<<< HEAD\n   <item index=\"4\"/>\n=======\n</tree>\n");
        ScriptedUserInteraction ui;
        TProject p;
        QVERIFY(p.OpenProject(root));
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages.at(0).kind, mkWarning);
        QVERIFY(ui.messages.at(0).text.contains(QStringLiteral(".tree (line 2")));
        QVERIFY(p.Structure->RootNode(0)->Expanded);
        p.SaveProject(true);
        // Index 0 is the root in the pre-order numbering, so only the expanded root is written.
        QCOMPARE(readFile(p.StoreFolder + QStringLiteral("/.tree")), QByteArray("<?xml version=\"1.0\"?>\n\n<tree>\n   <item index=\"0\"/>\n</tree>\n"));
    }

    // A full save deletes content files whose GUID name matches no item, and keeps everything else
    // in "Files".
    void cleanContentFilesKeepsForeignFiles()
    {
        QTemporaryDir dir;
        const QString root = copyGolden(dir);
        const QString files = root + QStringLiteral("/.tws/Files/");
        const QString owned = files + QStringLiteral("{D0000000-0000-4000-8000-000000000001}");
        // GUID names are matched without regard to case.
        const QString ownedLower = files + QStringLiteral("{e0000000-0000-4000-8000-000000000001}"); // issue list, lower case
        const QString orphan = files + QStringLiteral("{99999999-0000-4000-8000-000000000001}");
        const QString deletedItem = files + QStringLiteral("{30000000-0000-4000-8000-000000000001}");
        writeFile(ownedLower, "issues");
        writeFile(orphan, "orphan");
        // This file belongs to the code review that is removed before saving, so after the save it
        // is an orphan too.
        writeFile(deletedItem, "review notes");
        writeFile(files + QStringLiteral("notes.txt"), "keep");
        writeFile(files + QStringLiteral("DocumentStyles.ini"), "[x]");
        // Names that do not parse as a GUID, a known ini file and a GUID-named directory must all
        // survive the cleanup.
        writeFile(files + QStringLiteral("{not-a-guid}"), "keep");
        QDir().mkpath(files + QStringLiteral("{88888888-0000-4000-8000-000000000001}"));

        ScriptedUserInteraction ui;
        TProject p;
        QVERIFY(p.OpenProject(root));
        // Removing the first code review before the save leaves its content file with no owner.
        p.CodeReviews->Remove(p.CodeReviews->Item(0));
        p.SaveProject(true);
        QVERIFY(QFileInfo::exists(owned));
        QVERIFY(QFileInfo::exists(ownedLower));
        QVERIFY(!QFileInfo::exists(orphan));
        QVERIFY(!QFileInfo::exists(deletedItem));
        QVERIFY(QFileInfo::exists(files + QStringLiteral("notes.txt")));
        QVERIFY(QFileInfo::exists(files + QStringLiteral("DocumentStyles.ini")));
        QVERIFY(QFileInfo::exists(files + QStringLiteral("{not-a-guid}")));
        QVERIFY(QFileInfo(files + QStringLiteral("{88888888-0000-4000-8000-000000000001}")).isDir());
    }

    // SaveProject(false) writes ".project" and the profile file "publish.xml" again; it does not
    // rewrite deleted collection or tree files, and it does not clean up orphan content files.
    void metaSaveWritesOnlyProjectAndProfiles()
    {
        QTemporaryDir dir;
        const QString root = copyGolden(dir);
        ScriptedUserInteraction ui;
        TProject p;
        QVERIFY(p.OpenProject(root));
        QFile::remove(p.StoreFolder + QStringLiteral("/tasks.xml"));
        QFile::remove(p.StoreFolder + QStringLiteral("/.tree"));
        const QString orphan = p.FilesFolder() + QStringLiteral("/{99999999-0000-4000-8000-000000000001}");
        writeFile(orphan, "x");
        QFile::remove(p.StoreFolder + QStringLiteral("/publish.xml"));
        p.Author = QStringLiteral("Grace");
        p.SaveProject(false);
        QVERIFY(readFile(p.StoreFolder + QStringLiteral("/.project")).contains("<author>Grace</author>"));
        QVERIFY(QFileInfo::exists(p.StoreFolder + QStringLiteral("/publish.xml")));
        QVERIFY(!QFileInfo::exists(p.StoreFolder + QStringLiteral("/tasks.xml")));
        QVERIFY(!QFileInfo::exists(p.StoreFolder + QStringLiteral("/.tree")));
        QVERIFY(QFileInfo::exists(orphan));
    }

    // In ".editors" every line but the last is a page to reopen, and the last line names the
    // active page. Unknown uids and lines that are not uids are skipped.
    void editorsList_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("pages");
        const QByteArray t1("{D0000000-0000-4000-8000-000000000001}");
        const QByteArray d1("{10000000-0000-4000-8000-000000000001}");
        // Lines T1, D1, T1: two pages, with T1 active again.
        QTest::newRow("CR LF") << QByteArray(t1 + "\r\n" + d1 + "\r\n" + t1 + "\r\n") << 2;
        // T1, an unknown uid, junk, T1: only the first T1 opens a page.
        QTest::newRow("unknown uid and junk skipped") << QByteArray(t1 + "\n{12345678-0000-4000-8000-000000000001}\njunk\n" + t1) << 1;
        // A single line is only the active entry, so no page opens.
        QTest::newRow("single line opens nothing") << QByteArray(t1 + "\n") << 0;
        QTest::newRow("empty") << QByteArray() << 0;
    }

    void editorsList()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, pages);
        QTemporaryDir dir;
        const QString root = copyGolden(dir);
        writeFile(root + QStringLiteral("/.tws/.editors"), content);
        ScriptedUserInteraction ui;
        FakeHost host;
        TProject p;
        p.SetHost(&host);
        QVERIFY(p.OpenProject(root));
        QCOMPARE(host.pages.size(), pages);
        p.SaveProject(true);
        const QByteArray written = readFile(p.StoreFolder + QStringLiteral("/.editors"));
        QVERIFY(!written.contains('\r'));
        // The rewritten file uses only LF line ends: one line per page plus the active line, e.g.
        // 2 pages give 3 newlines; with no pages the file is written empty.
        QCOMPARE(written.count('\n'), pages ? pages + 1 : 0);
    }

    // A project that was never opened writes nothing on a full save.
    void closedProjectSavesNothing()
    {
        QTemporaryDir dir;
        TProject p;
        p.SaveProject(true);
        // An empty StoreFolder would turn the store path into "/.tws", so that absolute path is
        // checked as well as the temporary folder.
        QVERIFY(!QFileInfo::exists(QStringLiteral("/.tws")));
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    // InitProject sets up a store without any prompts; the styles written to styles.ini read back
    // in the same order and with the same values.
    void stylesFile()
    {
        QTemporaryDir dir;
        ScriptedUserInteraction ui;
        TProject p;
        p.InitProject(dir.path());
        p.Styles->add(QStringLiteral("Heading"))->TextStyle.size = 14;
        p.SaveStyles();
        const QByteArray bytes = readFile(p.StoreFolder + QStringLiteral("/styles.ini"));
        // The default "Normal" style comes first, followed by the added "Heading".
        QVERIFY(bytes.startsWith("[Normal]\n"));
        QVERIFY(bytes.contains("[Heading]\n"));
        TDocStyles back;
        back.LoadFromIni(p.StoreFolder + QStringLiteral("/styles.ini"));
        QStringList names;
        back.ListStyles(names);
        QCOMPARE(names, QStringList({"Normal", "Heading"}));
        QCOMPARE(back.at(1)->TextStyle.size, 14);
        // The document styles file lives under "Files", not next to styles.ini.
        QCOMPARE(p.DocumentStylesFile(), p.StoreFolder + QStringLiteral("/Files/DocumentStyles.ini"));
    }

    // Collection ids 100 to 111 give 12 collections, each reporting its own id; the ids just
    // outside that range return null.
    void collectionIds()
    {
        TProject p;
        for (int id = 100; id <= 111; ++id) {
            QVERIFY(p.CollectionById(id));
            QCOMPARE(p.CollectionById(id)->CollectionId(), id);
        }
        QVERIFY(!p.CollectionById(99));
        QVERIFY(!p.CollectionById(112));
        // Five collections are publishable, and Documents is the fourth of them.
        QCOMPARE(p.PublishableCollections().size(), 5);
        QCOMPARE(p.PublishableCollections().at(3), p.Documents.get());
        QCOMPARE(p.Documents->GetRootElement(), p.Documentation->GetRootElement());
    }

    void newSubMilestoneSavesStableBytes()
    {
        // A milestone and a sub-milestone made as the property dialog makes them:
        // the first save already writes what a reload writes back.
        QTemporaryDir dir;
        {
            TProject p;
            p.InitProject(dir.path());
            auto *m = static_cast<TMilestone *>(p.Milestones->Add());
            m->Version = QStringLiteral("2.0");
            m->SetPublic(true);
            auto *sub = static_cast<TMilestone *>(m->SubMilestones->Add());
            sub->Version = QStringLiteral("1");
            QVERIFY(p.SaveProject(true));
            // A successful save clears the modified flag.
            QVERIFY(!p.IsModified());
        }
        const QString file = dir.filePath(QStringLiteral(".tws/milestones.xml"));
        const QByteArray first = readBytes(file);
        TProject reopened;
        QVERIFY(reopened.OpenProject(dir.path()));
        // Loading alone must not mark the project modified.
        QVERIFY(!reopened.IsModified());
        QVERIFY(reopened.SaveProject(true));
        QCOMPARE(readBytes(file), first);
    }

    // Before writing, a save compares the store files with what is on disk and asks the user when
    // another process has changed them.
    void changedFileOnDiskAsksBeforeSave()
    {
        QTemporaryDir dir;
        ScriptedUserInteraction ui;
        TProject p;
        p.InitProject(dir.path());
        // The first save gives the baseline that later changes on disk are compared against.
        QVERIFY(p.SaveProject(true));
        QVERIFY(p.StoreFilesChangedOnDisk().isEmpty());
        p.Author = QStringLiteral("Me");
        QVERIFY(p.IsModified());
        {
            TProject other;
            QVERIFY(other.OpenProject(dir.path()));
            other.Author = QStringLiteral("Colleague");
            // A second project writes only ".project", which is the single file then reported as
            // changed.
            QVERIFY(other.SaveProject(false));
        }
        QCOMPARE(p.StoreFilesChangedOnDisk(), QStringList{QStringLiteral(".project")});
        // Cancel writes nothing; Reload takes the colleague's version.
        ui.confirmations.enqueue(UserInteraction::Cancel);
        QVERIFY(!p.SaveProject(false));
        QVERIFY(readBytes(dir.filePath(QStringLiteral(".tws/.project"))).contains("Colleague"));
        // "No" takes the reload path: the save still returns false, but the colleague's author is
        // loaded and the project is clean again.
        ui.confirmations.enqueue(UserInteraction::No);
        QVERIFY(!p.SaveProject(false));
        QCOMPARE(p.Author, QStringLiteral("Colleague"));
        QVERIFY(!p.IsModified());
        QVERIFY(p.StoreFilesChangedOnDisk().isEmpty());
        // Each of the two saves asked exactly once.
        QCOMPARE(ui.confirmTexts.size(), 2);
    }

private:
    // Returns an empty array when the file cannot be opened, so a missing file compares as empty.
    static QByteArray readBytes(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Builds main() on a QCoreApplication, so these tests need no GUI.
QTEST_GUILESS_MAIN(TestProjectStore)
#include "tst_projectstore.moc"
