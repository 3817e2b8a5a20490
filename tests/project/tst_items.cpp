#include "AppError.h"
#include "DateTimeUtils.h"
#include "ItemStatus.h"
#include "ProjectTestSupport.h"
#include "ScriptedUserInteraction.h"
#include "XmlDocument.h"

#include <QTest>

using namespace ProjectTest;

class TestItems : public QObject
{
    Q_OBJECT

private:
    static QByteArray collectionBytes(const TBaseStructItems &c)
    {
        XmlDocument doc = NewXmlDocument(c.GetRootElement());
        c.SaveToElement(doc.root());
        return doc.toBytes();
    }

private slots:
    void initTestCase() { initFolders(); }

    void statusKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("index");
        QTest::newRow("none") << "none" << 0;
        QTest::newRow("complete") << "complete" << 4;
        QTest::newRow("accept") << "accept" << 7;
        QTest::newRow("no key") << "done" << 0;
        QTest::newRow("case matters") << "Complete" << 0;
        QTest::newRow("missing") << QString() << 0;
    }

    void statusKeys()
    {
        QFETCH(QString, key);
        QFETCH(int, index);
        QCOMPARE(StatusFromKey(key), index);
    }

    void statusNames()
    {
        QStringList names{QStringLiteral("stale")};
        FillStatusNames(names);
        QCOMPARE(names.size(), 8);
        QCOMPARE(names.at(2), QStringLiteral("In Progress"));
        QCOMPARE(StatusKeyOf(6), QStringLiteral("release"));
    }

    void milestoneVersionsAndChoices()
    {
        TProject p;
        auto *m1 = static_cast<TMilestone *>(p.Milestones->Add());
        m1->Version = QStringLiteral("1");
        auto *m2 = static_cast<TMilestone *>(p.Milestones->Add());
        m2->Version = QStringLiteral("2");
        m2->Divider = QStringLiteral("-");
        auto *sub = static_cast<TMilestone *>(m2->SubMilestones->Add());
        sub->Version = QStringLiteral("1");
        QCOMPARE(sub->FullVersion(), QStringLiteral("2-1"));
        QCOMPARE(sub->ImageIndex(), 6);
        QCOMPARE(m2->ImageIndex(), 5);
        QCOMPARE(p.Milestones->TotalCount(), 3);

        TStringItems list;
        p.Milestones->FillStrings(list, true);
        QCOMPARE(list.size(), 3);
        QCOMPARE(list.at(1).Text, QStringLiteral("2"));
        QCOMPARE(list.at(2).Text, QStringLiteral("2-1"));
        QCOMPARE(list.at(2).Object, static_cast<TStructObject *>(sub));
        QCOMPARE(p.Milestones->FindByUid(sub->Uid()), sub);

        // A sub-milestone added later is found too.
        auto *late = static_cast<TMilestone *>(m1->SubMilestones->Add());
        QCOMPARE(p.Milestones->FindByUid(late->Uid()), late);

        // A new milestone: today, status 0, divider ".", internal until placed.
        QCOMPARE(m1->PlanDate, DateTimeUtils::today());
        QCOMPARE(m1->Divider, QStringLiteral("."));
        m1->SetPublic(true);
        QCOMPARE(m1->FolderId(), 100);
        m1->SetPublic(false);
        QCOMPARE(m1->FolderId(), 101);
    }

    void daysLeft_data()
    {
        QTest::addColumn<double>("plan");
        QTest::addColumn<double>("effect");
        QTest::addColumn<QString>("expected");
        const double now = 45000.25;
        QTest::newRow("3 days and some hours") << now + 3.4 << now + 10 << "4 Days";
        QTest::newRow("hours only") << now + 0.5 << now + 1 << "1 Day";
        QTest::newRow("plan passed") << now - 1 << now + 10 << "";
        QTest::newRow("plan is now") << now << now + 10 << "";
        QTest::newRow("effect passed") << now + 5 << now - 0.1 << "";
    }

    void daysLeft()
    {
        QFETCH(double, plan);
        QFETCH(double, effect);
        QFETCH(QString, expected);
        TProject p;
        auto *m = static_cast<TMilestone *>(p.Milestones->Add());
        m->PlanDate = plan;
        m->EffectDate = effect;
        QCOMPARE(m->DaysLeftTextAt(45000.25), expected);
    }

    void milestoneXmlRoundTrip()
    {
        TProject p;
        auto *m = static_cast<TMilestone *>(p.Milestones->Add());
        m->Version = QStringLiteral("3");
        m->PlanDate = DateTimeUtils::fromDateTime(QDateTime(DateTimeUtils::toDate(38913), QTime(11, 37, 1)));
        m->EffectDate = 38913;
        m->Status = 6;
        m->SetPublic(true);
        auto *sub = static_cast<TMilestone *>(m->SubMilestones->Add());
        sub->Version = QStringLiteral("1");
        const QByteArray bytes = collectionBytes(*p.Milestones);
        QVERIFY(bytes.contains("plan-date=\"38913.484375\""));
        QVERIFY(bytes.contains("effect-date=\"38913\""));
        QVERIFY(bytes.contains("status=\"release\""));
        QVERIFY(bytes.contains("public=\"yes\""));

        TProject q;
        q.Milestones->LoadFromElement(XmlDocument::parse(bytes, QStringLiteral("m")).root());
        const TMilestone *r = q.Milestones->Milestone(0);
        QCOMPARE(r->PlanDate, 38913.484375);
        QCOMPARE(r->Uid(), m->Uid());
        QCOMPARE(r->SubMilestones->Count(), 1);
        QCOMPARE(r->SubMilestones->Item(0)->Uid(), sub->Uid());
        // Reading places every milestone through SetPublic, so a sub-milestone made in
        // memory gains its folder id once; from then on the bytes stay the same.
        const QByteArray normalised = collectionBytes(*q.Milestones);
        TProject again;
        again.Milestones->LoadFromElement(XmlDocument::parse(normalised, QStringLiteral("m")).root());
        QCOMPARE(collectionBytes(*again.Milestones), normalised);

        // Assigning keeps the identity of sub-milestones, which other items refer to.
        TMilestone copy(q.Milestones.get());
        copy.Assign(*r);
        QCOMPARE(copy.SubMilestones->Item(0)->Uid(), sub->Uid());
        QCOMPARE(copy.Version, QStringLiteral("3"));
    }

    void milestoneReferences()
    {
        TProject p;
        auto *m = static_cast<TMilestone *>(p.Milestones->Add());
        m->Version = QStringLiteral("2");
        auto *tasks = static_cast<TTaskList *>(p.TaskLists->Add());
        tasks->SetMilestone(m->Uid());
        QCOMPARE(tasks->MilestoneName, QStringLiteral("2"));
        QCOMPARE(tasks->GetColumnText(), QStringLiteral("2"));

        // Deleted milestone: the attribute stays, the column is empty after a reload.
        const QUuid gone = m->Uid();
        p.Milestones->Remove(m);
        const QByteArray bytes = collectionBytes(*p.TaskLists);
        TProject q;
        q.TaskLists->LoadFromElement(XmlDocument::parse(bytes, QStringLiteral("t")).root());
        auto *loaded = static_cast<TTaskList *>(q.TaskLists->Item(0));
        QCOMPARE(loaded->MilestoneUid, gone);
        QCOMPARE(loaded->GetColumnText(), QString());
        QCOMPARE(collectionBytes(*q.TaskLists), bytes);
        // A null uid empties the name.
        tasks->SetMilestone(QUuid());
        QCOMPARE(tasks->MilestoneName, QString());
    }

    void titleIsAttributeOrChild()
    {
        TProject p;
        auto *proc = static_cast<TDevProcedure *>(p.Procedures->Add());
        proc->Title = QStringLiteral("Flow");
        auto *list = static_cast<TTaskList *>(p.TaskLists->Add());
        list->Title = QStringLiteral("Flow");
        const QByteArray procBytes = collectionBytes(*p.Procedures);
        QVERIFY(procBytes.contains(" title=\"Flow\"/>"));
        QVERIFY(!procBytes.contains("milestone="));
        const QByteArray listBytes = collectionBytes(*p.TaskLists);
        QVERIFY(listBytes.contains("<title>Flow</title>"));
        QVERIFY(listBytes.contains("milestone=\"{00000000-0000-0000-0000-000000000000}\""));
        QCOMPARE(proc->GetHint(), QStringLiteral("Flow\nMilestone: "));
    }

    void documentAuthorAndDefaults()
    {
        TProject p;
        auto *ada = static_cast<TParticipant *>(p.Participants->Add());
        ada->Fullname = QStringLiteral("Ada");
        auto *doc = static_cast<TDocument *>(p.Documents->Add());
        doc->Title = QStringLiteral("Spec");
        doc->SetAuthor(ada->Uid());
        QCOMPARE(doc->GetHint(), QStringLiteral("Spec\nAuthor: Ada\nComment:\n"));
        QVERIFY(!doc->PublishSetup->IndexTemplate.GetSection(QStringLiteral("REPEAT")).isEmpty());

        // Without its author and without "publish-settings".
        const QByteArray bytes("<documentation><document uid=\"{10000000-0000-4000-8000-000000000009}\" author=\"{A0000000-0000-4000-8000-0000000000FF}\" status=\"plan\"><title>T</title></document></documentation>");
        TProject q;
        q.Documents->LoadFromElement(XmlDocument::parse(bytes, QStringLiteral("d")).root());
        const TDocument *d = q.Documents->Document(0);
        QCOMPARE(d->AuthorName, QString());
        QCOMPARE(d->GetHint(), QStringLiteral("T\nAuthor: \nComment:\n"));
        QCOMPARE(d->PublishSetup->WebJpegQuality, 100);
        QCOMPARE(d->PublishSetup->PdfPageSize, 1);
        QCOMPARE(d->PublishSetup->TextLineWidth, 72);
    }

    void collectionFiles()
    {
        QTemporaryDir dir;
        TProject p;
        const QString file = dir.filePath(QStringLiteral("roadmaps.xml"));
        p.Roadmaps->SaveToFile(file);
        QCOMPARE(readFile(file), QByteArray("<?xml version=\"1.0\"?>\n\n<roadmaps/>\n"));
        p.Roadmaps->LoadFromFile(file);
        QCOMPARE(p.Roadmaps->Count(), 0);

        // Unknown attributes and elements are dropped on the next save; others load.
        writeFile(file, "<roadmaps><roadmap uid=\"{C0000000-0000-4000-8000-000000000001}\" colour=\"red\" folder-id=\"x\" folder-guid=\"nonsense\"><title>A</title></roadmap><note/></roadmaps>");
        p.Roadmaps->LoadFromFile(file);
        QCOMPARE(p.Roadmaps->Count(), 1);
        QCOMPARE(p.Roadmaps->Item(0)->FolderId(), 0);
        QCOMPARE(p.Roadmaps->Item(0)->FolderUid(), QUuid());
        p.Roadmaps->SaveToFile(file);
        QVERIFY(!readFile(file).contains("colour"));

        // Another root element is refused: read as empty, the next save would write it away.
        writeFile(file, "<tasks><roadmap uid=\"{C0000000-0000-4000-8000-000000000001}\"/></tasks>");
        QVERIFY_THROWS_EXCEPTION(AppError, p.Roadmaps->LoadFromFile(file));
        QCOMPARE(p.Roadmaps->Count(), 0);
        // A missing file too.
        p.Roadmaps->LoadFromFile(dir.filePath(QStringLiteral("none.xml")));
        QCOMPARE(p.Roadmaps->Count(), 0);
    }

    void fillStringsWithFolderPath()
    {
        TProject p;
        TFolder *design = p.Folders->AddTopFolder(QStringLiteral("Design"), p.Documents.get());
        TFolder *drafts = p.Folders->AddFolder(QStringLiteral("Drafts"), design->Uid, p.Documents.get());
        auto *doc = static_cast<TDocument *>(p.Documents->Add());
        doc->Title = QStringLiteral("Spec A");
        doc->SetFolderUid(drafts->Uid);
        auto *top = static_cast<TDocument *>(p.Documents->Add());
        top->Title = QStringLiteral("Spec B");
        TStringItems list;
        p.Documents->FillStrings(list, true);
        QCOMPARE(list.at(0).Text, QStringLiteral("Design/Drafts/Spec A"));
        QCOMPARE(list.at(1).Text, QStringLiteral("Spec B"));
        p.Documents->FillStrings(list, false);
        QCOMPARE(list.at(0).Text, QStringLiteral("Spec A"));
        // A folder chain that loops back (a bad merge) ends instead of hanging.
        design->ParentUid = drafts->Uid;
        QVERIFY(!p.Documents->FolderPath(doc, QStringLiteral("/")).isEmpty());
    }

    void foldersFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("folders.xml"));
        TProject p;
        TFolder *top = p.Folders->AddTopFolder(QStringLiteral("A & B"), p.Roadmaps.get());
        p.Folders->AddFolder(QStringLiteral("Sub"), top->Uid, p.Roadmaps.get());
        p.Folders->AddSystemFolder(100, QStringLiteral("Public"), p.Milestones.get());
        p.Folders->SaveToFile(file);
        const QByteArray bytes = readFile(file);
        QVERIFY(!bytes.contains("Public"));
        QVERIFY(bytes.contains("<name>A &amp; B</name>"));
        TProject q;
        q.Folders->LoadFromFile(file);
        QCOMPARE(q.Folders->Count(), 2);
        QCOMPARE(q.Folders->Item(1)->ParentUid, top->Uid);
        QCOMPARE(q.Folders->Item(1)->Collection, q.Roadmaps.get());
        QCOMPARE(q.Folders->Item(1)->SystemId, -1);
        QVERIFY(!q.Folders->Item(1)->IsSystem);
        q.Folders->SaveToFile(file);
        QCOMPARE(readFile(file), bytes);

        writeFile(file, "<folders><folder guid=\"{F0000000-0000-4000-8000-000000000001}\" collection=\"999\"><name>X</name></folder></folders>");
        q.Folders->LoadFromFile(file);
        QCOMPARE(q.Folders->Count(), 1);
        QVERIFY(!q.Folders->Item(0)->Collection);
    }

    void renameFolder()
    {
        ScriptedUserInteraction ui;
        TProject p;
        TFolder *f = p.Folders->AddTopFolder(QStringLiteral("Old"), p.Roadmaps.get());
        TFolder *system = p.Folders->AddSystemFolder(100, QStringLiteral("Public"), p.Milestones.get());
        QVERIFY(!p.Folders->RenameFolder(system));
        ui.inputs.enqueue(QStringLiteral("   "));
        QVERIFY(!p.Folders->RenameFolder(f));
        QCOMPARE(f->Name, QStringLiteral("Old"));
        ui.inputs.enqueue(QStringLiteral(" New "));
        QVERIFY(p.Folders->RenameFolder(f));
        QCOMPARE(f->Name, QStringLiteral(" New "));
        QCOMPARE(ui.prompts.value(0), QStringLiteral("New name for folder:"));
    }

    void codeReviewSource()
    {
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath(QStringLiteral("src/lib")));
        writeFile(dir.filePath(QStringLiteral("src/lib/a.c")), "one\r\ntwo\nthree\n");
        TProject p;
        auto *review = static_cast<TDevCodeReview *>(p.CodeReviews->Add());
        review->File = QStringLiteral("lib/a.c");
        QCOMPARE(review->SourceFile(dir.filePath(QStringLiteral("src"))), dir.filePath(QStringLiteral("src/lib/a.c")));
        QStringList lines{QStringLiteral("stale")};
        review->LoadSource(dir.filePath(QStringLiteral("src")), lines);
        QCOMPARE(lines, QStringList({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}));
        review->File = QStringLiteral("lib/missing.c");
        review->LoadSource(dir.filePath(QStringLiteral("src")), lines);
        QVERIFY(lines.isEmpty());
    }

    void participantXml()
    {
        TProject p;
        auto *a = static_cast<TParticipant *>(p.Participants->Add());
        a->Nick = QStringLiteral("ada");
        a->Fullname = QStringLiteral("Ada");
        a->Color = -16777211; // a system colour
        a->Comment = QStringLiteral("x]]>y");
        const QByteArray bytes = collectionBytes(*p.Participants);
        TProject q;
        q.Participants->LoadFromElement(XmlDocument::parse(bytes, QStringLiteral("p")).root());
        const TParticipant *b = q.Participants->Participant(0);
        QCOMPARE(b->Color, -16777211);
        QCOMPARE(b->Comment, QStringLiteral("x]]>y"));
        QCOMPARE(b->GetHint(), QStringLiteral("Nick: ada\nFullname: Ada\nCompany: \nE-Mail: \nComment:\nx]]>y"));
        QCOMPARE(collectionBytes(*q.Participants), bytes);
    }

    void addNewItem()
    {
        ScriptedUserInteraction ui;
        TProject p;
        p.Structure->BuildTree();
        const int nodes = p.Structure->NodeCount();
        ui.propertyEditor = [](TBaseStructItem *) { return false; };
        QVERIFY(!p.Roadmaps->AddNewItem(nullptr));
        QCOMPARE(p.Roadmaps->Count(), 0);
        QCOMPARE(p.Structure->NodeCount(), nodes);

        TFolder *folder = p.Folders->AddTopFolder(QStringLiteral("Plans"), p.Roadmaps.get());
        TStructNode *folderNode = p.Structure->AddNode(nkFolder, folder->Name, p.Structure->FindNode(p.Roadmaps.get()), folder, -1, QString());
        ui.propertyEditor = [](TBaseStructItem *item) {
            static_cast<TRoadmap *>(item)->Title = QStringLiteral("R");
            return true;
        };
        QVERIFY(p.Roadmaps->AddNewItem(folder));
        TBaseStructItem *item = p.Roadmaps->Item(0);
        QCOMPARE(item->FolderUid(), folder->Uid);
        QCOMPARE(p.Structure->FindNode(item)->Parent, folderNode);
        QCOMPARE(p.Structure->FindNode(item)->Caption, QStringLiteral("R"));
        QCOMPARE(p.Structure->FocusedNode(), p.Structure->FindNode(item));
    }
};

QTEST_GUILESS_MAIN(TestItems)
#include "tst_items.moc"
