/*
 * Tests the issue-list editor: reading and writing its XML file, the list model with its sort
 * proxy, the page's add, edit and remove commands, and the single-issue dialog. Helpers build the
 * file text by hand, one IssueXml per issue wrapped by issuesFile, so saved output can be compared
 * byte for byte. init creates a fresh project in a temporary folder with categories, two
 * participants, a milestone and one issue list. openPage writes the given content to that list's
 * file and loads it into a new page whose clock is fixed at kNow. The page's DialogRunner hook
 * replaces the modal issue editor, and ScriptedUserInteraction answers confirmations and records
 * messages.
 */
#include "DateTimeUtils.h"
#include "IssueListContent.h"
#include "IssueListModel.h"
#include "IssueSortProxy.h"
#include "ScriptedUserInteraction.h"
#include "TProject.h"
#include "TfrmIssueList.h"
#include "TformEditor_IssueList_Issue.h"
#include "XmlValues.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

namespace {

// The exact text written for a null GUID reference; dialogWritesBackEveryField checks that
// formatting a null QUuid yields these bytes.
const QByteArray kZero = "{00000000-0000-0000-0000-000000000000}";
const qint64 kDay = 86400;
// Fixed clock for new issue ids: its last six digits give the id C225600.
const qint64 kNow = 1767225600; // 2026-01-01 00:00

// Returns an empty array when the file cannot be opened, so a missing file compares as empty.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// Field texts of one issue element as they appear in the file; the defaults form a complete issue
// with id C304000.
struct IssueXml
{
    QByteArray id = "C304000", type = "0", area = "Core", request = "", submittedby = kZero, priority = "2",
               completeby = "0", assignedto = kZero, status = "0", completed = "0", verified = "0",
               inversion = kZero, closurecat = "0", implementation = "", newideas = "", resolution = "";

    // Writes the elements in a fixed order with three-space indentation. The id and area elements
    // are left out when empty, and the free-text fields go into CDATA sections on lines of their
    // own.
    QByteArray xml() const
    {
        auto cdata = [](const char *name, const QByteArray &v) {
            return QByteArray("      <") + name + ">\n         <![CDATA[" + v + "]]>\n      </" + name + ">\n";
        };
        QByteArray x = "   <issue>\n";
        if (!id.isEmpty())
            x += "      <id>" + id + "</id>\n";
        x += "      <type>" + type + "</type>\n";
        if (!area.isEmpty())
            x += "      <area>" + area + "</area>\n";
        x += cdata("request", request);
        x += "      <submittedby>" + submittedby + "</submittedby>\n";
        x += "      <priority>" + priority + "</priority>\n";
        x += "      <completeby>" + completeby + "</completeby>\n";
        x += "      <assignedto>" + assignedto + "</assignedto>\n";
        x += "      <status>" + status + "</status>\n";
        x += "      <completed>" + completed + "</completed>\n";
        x += "      <verified>" + verified + "</verified>\n";
        x += "      <inversion>" + inversion + "</inversion>\n";
        x += "      <closurecat>" + closurecat + "</closurecat>\n";
        x += cdata("notes-implementation", implementation);
        x += cdata("notes-newideas", newideas);
        x += cdata("notes-resolution", resolution);
        x += "   </issue>\n";
        return x;
    }
};

// An empty list is written as the self-closing <issues/> element, which the empty round-trip row
// expects a save to reproduce.
QByteArray issuesFile(const QByteArray &issues)
{
    if (issues.isEmpty())
        return "<?xml version=\"1.0\"?>\n\n<issues/>\n";
    return "<?xml version=\"1.0\"?>\n\n<issues>\n" + issues + "</issues>\n";
}

// Builds in-memory issue data for the model tests; priority is narrowed to quint8, the type the
// model stores.
TIssueData issue(const QString &id, const QString &area = QString(), qint64 completeby = 0, int priority = 0)
{
    TIssueData d;
    d.id = id;
    d.area = area;
    d.completeby = completeby;
    d.priority = quint8(priority);
    return d;
}

} // namespace

class TestIssueList : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void contentRoundTripsByteForByte_data();
    void contentRoundTripsByteForByte();
    void readingDefaults();
    void modelsPassTheTester();
    void sorting_data();
    void sorting();
    void columnTexts();
    void newIdsAreUnique();
    void addEditRemoveCommands();
    void removeSeveralAsksFirst();
    void removingScatteredIssues_data();
    void removingScatteredIssues();
    void keyboardCommands();
    void dialogTabsAndEnabling();
    void dialogWritesBackEveryField();
    void malformedFileLeavesPageEmptyAndFileUntouched_data();
    void malformedFileLeavesPageEmptyAndFileUntouched();
    void largeFileIsReadOnAWorkerThread();
    void screenshot();

private:
    TfrmIssueList *openPage(const QByteArray &content);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TProject> m_project;
    std::unique_ptr<ScriptedUserInteraction> m_ui;
    std::unique_ptr<TfrmIssueList> m_page;
    // Owned by the project; these raw pointers are valid from init until cleanup resets the
    // project.
    TIssueList *m_item = nullptr;
    TParticipant *m_ann = nullptr;
    TParticipant *m_bob = nullptr;
    TMilestone *m_milestone = nullptr;
};

// Each test gets its own temporary project. The issue list's folder is created so openPage can
// write the content file before loading it.
void TestIssueList::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_ui = std::make_unique<ScriptedUserInteraction>();
    m_project = std::make_unique<TProject>();
    m_project->InitProject(m_dir->path());
    m_project->Categories = {QStringLiteral("Core"), QStringLiteral("Docs"), QStringLiteral("UI")};
    m_ann = static_cast<TParticipant *>(m_project->Participants->Add());
    m_ann->Fullname = QStringLiteral("Ann Archer");
    m_bob = static_cast<TParticipant *>(m_project->Participants->Add());
    m_bob->Fullname = QStringLiteral("Bob Baker");
    m_milestone = static_cast<TMilestone *>(m_project->Milestones->Add());
    m_milestone->Version = QStringLiteral("2.4");
    m_item = static_cast<TIssueList *>(m_project->IssueLists->Add());
    m_item->Title = QStringLiteral("Defects");
    QDir().mkpath(QFileInfo(m_item->ContentFile()).path());
}

// Released in dependency order: the page refers to the issue list owned by the project, and the
// project's files live in the temporary folder.
void TestIssueList::cleanup()
{
    m_page.reset();
    m_project.reset();
    m_ui.reset();
    m_dir.reset();
}

// A null array writes nothing and leaves whatever file is there, or none. issuesFile output is
// never null, even for an empty list.
TfrmIssueList *TestIssueList::openPage(const QByteArray &content)
{
    if (!content.isNull())
        writeAll(m_item->ContentFile(), content);
    m_page = std::make_unique<TfrmIssueList>();
    m_page->Item = m_item;
    m_page->resize(800, 400);
    // Pinning the clock makes new ids predictable: 1767225600 ends in 225600, so the first new
    // issue is C225600.
    m_page->Clock = [] { return kNow; };
    m_page->LoadContent(m_item->ContentFile());
    return m_page.get();
}

// Rows cover an empty list, every field filled with escaped, multi-line and non-ASCII text,
// omitted id and area, and several issues whose order must survive.
void TestIssueList::contentRoundTripsByteForByte_data()
{
    QTest::addColumn<QByteArray>("content");
    IssueXml full;
    full.id = "C123456";
    full.type = "8";
    full.area = "Docs &amp; help";
    full.request = "Steps:\n1. open <file>\n2. \"crash\"";
    full.submittedby = "{6F1C2B3A-4D5E-4F60-8172-93A4B5C6D7E8}";
    full.priority = "4";
    full.completeby = "1767312007";
    full.assignedto = "{11111111-2222-3333-4444-555555555555}";
    full.status = "5";
    full.completed = "1767398400";
    full.verified = "1767484800";
    full.inversion = "{ABCDEF01-2345-6789-ABCD-EF0123456789}";
    full.closurecat = "10";
    full.implementation = "impl";
    full.newideas = "ideas ✓";
    full.resolution = "fixed in 2.4";
    IssueXml bare;
    bare.id = "";
    bare.area = "";
    QTest::newRow("empty") << issuesFile("");
    QTest::newRow("every field") << issuesFile(full.xml());
    QTest::newRow("zero guids, no id or area") << issuesFile(bare.xml());
    QTest::newRow("order kept") << issuesFile(full.xml() + bare.xml() + IssueXml().xml());
}

// The file is deleted before saving, so the comparison shows that SaveContent rewrote it rather
// than leaving the original in place. No messages means the file parsed.
void TestIssueList::contentRoundTripsByteForByte()
{
    QFETCH(QByteArray, content);
    TfrmIssueList *page = openPage(content);
    QVERIFY(m_ui->messages.isEmpty());
    QFile::remove(m_item->ContentFile());
    page->SaveContent();
    QCOMPARE(readAll(m_item->ContentFile()), content);
}

// Unreadable or missing values fall back to defaults instead of failing the load. The priority
// text high gives 0, an unparsable submitter gives a null uuid, an absent request and completeby
// give empty text and 0, and the unknown <other/> element adds no row.
void TestIssueList::readingDefaults()
{
    TfrmIssueList *page = openPage(issuesFile("   <issue>\n      <id>C1</id>\n      <priority>high</priority>\n"
                                              "      <submittedby>nobody</submittedby>\n   </issue>\n   <other/>\n"));
    QCOMPARE(page->model()->rowCount(), 1);
    const TIssueData &d = page->model()->issue(0);
    QCOMPARE(d.id, QStringLiteral("C1"));
    QCOMPARE(d.priority, quint8(0));
    QVERIFY(d.submittedby.isNull());
    QCOMPARE(d.request, QString());
    QCOMPARE(d.completeby, qint64(0));
}

// QAbstractItemModelTester checks the signals of both model and proxy through adds, a replace,
// re-sorting and removal. Removing rows 0, 1, 4 and 4 from six leaves three, so a repeated index
// counts once. A save-and-parse round trip keeps all three.
void TestIssueList::modelsPassTheTester()
{
    IssueListModel model;
    IssueSortProxy proxy;
    proxy.setSourceModel(&model);
    QAbstractItemModelTester t1(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester t2(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    proxy.sort(IssueListModel::ColId);
    for (int i = 0; i < 6; ++i)
        model.addIssue(issue(QStringLiteral("C%1").arg(9 - i)));
    model.setIssue(2, issue(QStringLiteral("C0")));
    proxy.sort(IssueListModel::ColCompleteBy, Qt::DescendingOrder);
    model.removeIssues({0, 1, 4, 4});
    QCOMPARE(model.rowCount(), 3);
    model.setIssues(IssueListContent::parse(IssueListContent::toBytes(model.issues()), QStringLiteral("issues")));
    QCOMPARE(model.rowCount(), 3);
    model.clear();
}

// Four issues chosen so that each column orders them differently. Ids and areas compare by
// character code, so upper case sorts before lower and C100 before C20. Issues without a date (0)
// come first, then the rest by due date. Priority is numeric.
void TestIssueList::sorting_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("id case-sensitive") << int(IssueListModel::ColId) << int(Qt::AscendingOrder)
                                       << QStringList{"C100", "C20", "c050", "c3"};
    QTest::newRow("id descending") << int(IssueListModel::ColId) << int(Qt::DescendingOrder)
                                   << QStringList{"c3", "c050", "C20", "C100"};
    QTest::newRow("area case-sensitive") << int(IssueListModel::ColArea) << int(Qt::AscendingOrder)
                                         << QStringList{"C20", "c050", "C100", "c3"};
    QTest::newRow("undated first") << int(IssueListModel::ColCompleteBy) << int(Qt::AscendingOrder)
                                   << QStringList{"C100", "c3", "c050", "C20"};
    QTest::newRow("priority") << int(IssueListModel::ColPriority) << int(Qt::AscendingOrder)
                              << QStringList{"c050", "C20", "c3", "C100"};
}

void TestIssueList::sorting()
{
    QFETCH(int, column);
    QFETCH(int, order);
    QFETCH(QStringList, expected);
    IssueListModel model;
    IssueSortProxy proxy;
    proxy.setSourceModel(&model);
    model.addIssue(issue(QStringLiteral("C100"), QStringLiteral("core"), 0, 4));
    model.addIssue(issue(QStringLiteral("c3"), QStringLiteral("docs"), 0, 2));
    model.addIssue(issue(QStringLiteral("c050"), QStringLiteral("Zeta"), kNow + kDay, 0));
    model.addIssue(issue(QStringLiteral("C20"), QStringLiteral("Core"), kNow + 2 * kDay, 1));
    proxy.sort(column, Qt::SortOrder(order));
    QStringList got;
    for (int r = 0; r < proxy.rowCount(); ++r)
        got << proxy.index(r, IssueListModel::ColId).data().toString();
    QCOMPARE(got, expected);
}

// Coded values are shown as text: type 5, status 3 and closure 9 have names, and closure 10 shows
// nothing. A zero due date shows a dash, while kNow shows in the locale's short date format.
void TestIssueList::columnTexts()
{
    IssueListModel model;
    TIssueData d = issue(QStringLiteral("C1"), QStringLiteral("UI"));
    d.type = 5;
    d.status = 3;
    d.closurecat = 10;
    model.addIssue(d);
    d.completeby = kNow;
    d.closurecat = 9;
    model.addIssue(d);
    QCOMPARE(model.index(0, IssueListModel::ColType).data().toString(), QStringLiteral("Information request"));
    QCOMPARE(model.index(0, IssueListModel::ColStatus).data().toString(), QStringLiteral("QA"));
    QCOMPARE(model.index(0, IssueListModel::ColClosure).data().toString(), QString());
    QCOMPARE(model.index(0, IssueListModel::ColCompleteBy).data().toString(), QStringLiteral("-"));
    QCOMPARE(model.index(1, IssueListModel::ColClosure).data().toString(), QStringLiteral("Will not be fixed"));
    QCOMPARE(model.index(1, IssueListModel::ColCompleteBy).data().toString(),
             QLocale().toString(QDate(2026, 1, 1), QLocale::ShortFormat));
    QCOMPARE(model.headerData(6, Qt::Horizontal).toString(), QStringLiteral("Complete by"));
}

// An id is C plus the last six digits of the seconds, stepped past ids already in use. 1767304000
// gives C304000, and with C304000 and C304001 taken the next is C304002. Past C999999 the counter
// wraps, so 1767999999 gives C000000.
void TestIssueList::newIdsAreUnique()
{
    IssueListModel model;
    QCOMPARE(model.NewIssueId(1767304000), QStringLiteral("C304000"));
    model.addIssue(issue(QStringLiteral("C304000")));
    model.addIssue(issue(QStringLiteral("C304001")));
    QCOMPARE(model.NewIssueId(1767304000), QStringLiteral("C304002"));
    model.addIssue(issue(QStringLiteral("C999999")));
    QCOMPARE(model.NewIssueId(1767999999), QStringLiteral("C000000"));

    // Two issues added within the same second get different ids.
    TfrmIssueList *page = openPage(QByteArray());
    // Every dialog is accepted unchanged, so the two adds in the same fixed second get C225600 and
    // then C225601.
    page->DialogRunner = [](QDialog &) { return true; };
    page->AddIssue();
    page->AddIssue();
    QCOMPARE(page->model()->issue(0).id, QStringLiteral("C225600"));
    QCOMPARE(page->model()->issue(1).id, QStringLiteral("C225601"));
}

// Add shows the next id in the dialog and stores the chosen type and request. An edit whose runner
// returns false leaves the issue and the modified flag untouched, while one that returns true
// applies the status. Removing a single selected issue asks no confirmation.
void TestIssueList::addEditRemoveCommands()
{
    TfrmIssueList *page = openPage(QByteArray());
    QVERIFY(!page->editBtn->isEnabled());
    QVERIFY(!page->filterBtn->isVisible());
    QString shownId;
    page->DialogRunner = [&](QDialog &d) {
        auto &dlg = static_cast<TformEditor_IssueList_Issue &>(d);
        shownId = dlg.IdLbl->text();
        dlg.TypeBox->setCurrentIndex(2);
        dlg.RequestMemo->setPlainText(QStringLiteral("please"));
        return true;
    };
    page->addBtn->trigger();
    QCOMPARE(shownId, QStringLiteral("C225600"));
    QCOMPARE(page->model()->rowCount(), 1);
    QVERIFY(page->isModified());
    QVERIFY(page->editBtn->isEnabled());
    const TIssueData &added = page->model()->issue(0);
    QCOMPARE(added.id, QStringLiteral("C225600"));
    QCOMPARE(added.type, quint8(2));
    QCOMPARE(added.request, QStringLiteral("please"));
    QVERIFY(added.submittedby.isNull());

    // Cleared so that the cancelled edit below can be seen not to set it again.
    page->setModified(false);
    page->DialogRunner = [](QDialog &d) {
        static_cast<TformEditor_IssueList_Issue &>(d).StatusBox->setCurrentIndex(4);
        return false;
    };
    page->item_EditIssue->trigger();
    QVERIFY(!page->isModified());
    page->DialogRunner = [](QDialog &d) {
        static_cast<TformEditor_IssueList_Issue &>(d).StatusBox->setCurrentIndex(4);
        return true;
    };
    page->editBtn->trigger();
    QVERIFY(page->isModified());
    QCOMPARE(page->model()->issue(0).status, quint8(4));
    QCOMPARE(page->model()->issue(0).type, quint8(2));

    page->removeBtn->trigger();
    QCOMPARE(page->model()->rowCount(), 0);
    QVERIFY(m_ui->confirmTexts.isEmpty());
    QVERIFY(!page->removeBtn->isEnabled());
}

// With more than one issue selected, removal asks first. No keeps both issues, Yes removes both,
// and each attempt records one question.
void TestIssueList::removeSeveralAsksFirst()
{
    TfrmIssueList *page = openPage(issuesFile(IssueXml().xml() + IssueXml().xml()));
    page->tree()->selectAll();
    m_ui->confirmations.enqueue(UserInteraction::No);
    page->RemoveIssues();
    QCOMPARE(page->model()->rowCount(), 2);
    m_ui->confirmations.enqueue(UserInteraction::Yes);
    page->RemoveIssues();
    QCOMPARE(page->model()->rowCount(), 0);
    QCOMPARE(m_ui->confirmTexts.size(), 2);
}

// Rows vary how scattered the removed rows are: every fifth of 20, every second of 300 (150 single
// rows), and every third of 300, which leaves kept runs of two.
void TestIssueList::removingScatteredIssues_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("step"); // every step-th issue is removed
    QTest::newRow("a few runs, removed one by one") << 20 << 5;
    QTest::newRow("many runs, one reset") << 300 << 2;
    QTest::newRow("many runs of two") << 300 << 3;
}

// The descending proxy and both testers must stay consistent however scattered the removed rows
// are. The source keeps the survivors in their original order, and the proxy ends with the same
// count.
void TestIssueList::removingScatteredIssues()
{
    QFETCH(int, count);
    QFETCH(int, step);
    IssueListModel model;
    IssueSortProxy proxy;
    proxy.setSourceModel(&model);
    proxy.sort(IssueListModel::ColId, Qt::DescendingOrder);
    QAbstractItemModelTester t1(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester t2(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QList<int> doomed{-1, count}; // out of range: ignored
    QStringList expected;
    for (int i = 0; i < count; ++i) {
        model.addIssue(issue(QStringLiteral("C%1").arg(1000 + i)));
        if (i % step == 0)
            doomed << i << i; // listed twice: removed once
        else
            expected << QStringLiteral("C%1").arg(1000 + i);
    }
    model.removeIssues(doomed);
    QStringList remaining;
    for (const TIssueData &d : model.issues())
        remaining << d.id;
    QCOMPARE(remaining, expected);
    QCOMPARE(proxy.rowCount(), int(expected.size()));
}

// Insert adds an issue (first dialog run), F2 and Enter each edit (second and third runs), and
// Delete removes the current single issue with no confirmation queued.
void TestIssueList::keyboardCommands()
{
    TfrmIssueList *page = openPage(issuesFile(IssueXml().xml()));
    page->show();
    QTreeView *tree = page->tree();
    int runs = 0;
    page->DialogRunner = [&](QDialog &) {
        ++runs;
        return true;
    };
    QTest::keyClick(tree, Qt::Key_Insert);
    QCOMPARE(page->model()->rowCount(), 2);
    QTest::keyClick(tree, Qt::Key_F2);
    QTest::keyClick(tree, Qt::Key_Enter);
    QCOMPARE(runs, 3);
    QTest::keyClick(tree, Qt::Key_Delete);
    QCOMPARE(page->model()->rowCount(), 1);
    // Releasing over the empty area drops the focus.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(50, tree->viewport()->height() - 5));
    QVERIFY(!page->editBtn->isEnabled());
}

// Checks six tabs, 9 types, 6 statuses and 11 closure categories, with no closure chosen at first.
// Each date box is enabled only while its check box is ticked.
void TestIssueList::dialogTabsAndEnabling()
{
    TformEditor_IssueList_Issue dlg(m_project.get());
    QStringList tabs;
    for (int i = 0; i < dlg.Tabs->count(); ++i)
        tabs << dlg.Tabs->tabText(i);
    QCOMPARE(tabs, (QStringList{"Origination", "Request", "Implementation", "New Ideas", "Resolution", "Solution"}));
    QCOMPARE(dlg.TypeBox->count(), 9);
    QCOMPARE(dlg.StatusBox->count(), 6);
    QCOMPARE(dlg.ClosureBox->count(), 11);
    QCOMPARE(dlg.ClosureBox->currentIndex(), -1);
    QVERIFY(dlg.OKBtn->isEnabled());
    const QList<QPair<QCheckBox *, QDateEdit *>> pairs{{dlg.CompletedCheck, dlg.CompletedDateBox},
                                                        {dlg.VerifiedCheck, dlg.VerifiedBox},
                                                        {dlg.FinishedCheck, dlg.FinishedBox}};
    for (const auto &[check, box] : pairs) {
        QVERIFY(!box->isEnabled());
        check->setChecked(true);
        QVERIFY(box->isEnabled());
        check->setChecked(false);
        QVERIFY(!box->isEnabled());
    }
    dlg.setIssueId(QStringLiteral("C42"));
    // Queued on the dialog, this runs inside exec's event loop. It checks that the title now
    // carries the id, then rejects so that exec returns.
    QTimer::singleShot(0, &dlg, [&dlg] {
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Issue Editor - C42"));
        dlg.reject();
    });
    dlg.exec();
}

// fillFrom followed by storeInto must give back every field. The area docs is matched to the
// category Docs and comes back in that spelling. The extra 61 seconds on completeby survive, so
// the time given is kept.
void TestIssueList::dialogWritesBackEveryField()
{
    TformEditor_IssueList_Issue dlg(m_project.get());
    TIssueData in;
    in.id = QStringLiteral("C777777");
    in.type = 6;
    in.area = QStringLiteral("docs");
    in.request = QStringLiteral("request");
    in.submittedby = m_ann->Uid();
    in.priority = 3;
    in.completeby = kNow + kDay + 61;
    in.assignedto = m_bob->Uid();
    in.status = 2;
    in.completed = kNow + 2 * kDay;
    in.verified = kNow + 3 * kDay;
    in.inversion = m_milestone->Uid();
    in.closurecat = 10;
    in.implementation = QStringLiteral("impl");
    in.newideas = QStringLiteral("ideas");
    in.resolution = QStringLiteral("solution");
    dlg.fillFrom(in);
    QCOMPARE(dlg.CategoryBox->currentText(), QStringLiteral("Docs"));
    QCOMPARE(dlg.ReportedByBox->currentText(), QStringLiteral("Ann Archer"));
    QCOMPARE(dlg.MilestoneBox->currentText(), QStringLiteral("2.4"));
    QVERIFY(dlg.CompletedDateBox->isEnabled());
    TIssueData out;
    dlg.storeInto(out);
    TIssueData expected = in;
    expected.area = QStringLiteral("Docs");
    QCOMPARE(out, expected);

    // No reporter and no milestone store the all-zero GUID; unchecked dates store 0.
    dlg.ReportedByBox->setCurrentIndex(0);
    // Index 0 in both boxes means none chosen, as the null results below show.
    dlg.MilestoneBox->setCurrentIndex(0);
    dlg.VerifiedCheck->setChecked(false);
    // FinishedBox feeds the completed field, which is stored as the seconds of the chosen day at
    // 00:00.
    dlg.FinishedBox->setDate(QDate(2026, 3, 1));
    dlg.storeInto(out);
    QVERIFY(out.submittedby.isNull());
    QVERIFY(out.inversion.isNull());
    QCOMPARE(out.verified, qint64(0));
    QCOMPARE(out.completed, DateTimeUtils::toUnixSeconds(QDateTime(QDate(2026, 3, 1), QTime(0, 0))));
    QCOMPARE(Xml::formatGuid(out.submittedby).toLatin1(), kZero);

    // A reference to a participant that is gone survives an edit.
    in.assignedto = QUuid::createUuid();
    // The random uuid matches no participant in the box, yet storeInto writes it back unchanged.
    dlg.fillFrom(in);
    dlg.storeInto(out);
    QCOMPARE(out.assignedto, in.assignedto);
}

// Each row reads the broken file either directly or on a worker thread, chosen through the
// background-read threshold.
void TestIssueList::malformedFileLeavesPageEmptyAndFileUntouched_data()
{
    QTest::addColumn<bool>("onWorkerThread");
    QTest::newRow("read at once") << false;
    QTest::newRow("read on a worker thread") << true;
}

// A threshold of 0 sends every read to a worker thread, and the scope guard restores the shared
// threshold even when a check fails. While loading, the page is disabled and saving leaves the
// file exactly as it was, so the still-empty model cannot overwrite it. Once loaded, saving writes
// the same bytes.
void TestIssueList::largeFileIsReadOnAWorkerThread()
{
    const qint64 threshold = TBaseFrame::backgroundReadThreshold();
    auto restore = qScopeGuard([threshold] { TBaseFrame::setBackgroundReadThreshold(threshold); });
    TBaseFrame::setBackgroundReadThreshold(0);
    IssueListModel source;
    source.addIssue(issue(QStringLiteral("C1"), QStringLiteral("Core")));
    source.addIssue(issue(QStringLiteral("C2"), QStringLiteral("Docs")));
    IssueListContent::save(source.issues(), m_item->ContentFile());
    const QByteArray content = readAll(m_item->ContentFile());
    TfrmIssueList *page = openPage(QByteArray());
    QVERIFY(page->isLoading());
    QVERIFY(!page->isEnabled());
    page->SaveContent();
    QCOMPARE(readAll(m_item->ContentFile()), content);
    QTRY_VERIFY(!page->isLoading());
    QVERIFY(page->isEnabled());
    QCOMPARE(page->model()->rowCount(), 2);
    page->SaveContent();
    QCOMPARE(readAll(m_item->ContentFile()), content);
}

void TestIssueList::malformedFileLeavesPageEmptyAndFileUntouched()
{
    QFETCH(bool, onWorkerThread);
    const qint64 threshold = TBaseFrame::backgroundReadThreshold();
    auto restore = qScopeGuard([threshold] { TBaseFrame::setBackgroundReadThreshold(threshold); });
    TBaseFrame::setBackgroundReadThreshold(onWorkerThread ? 0 : threshold);
    const QByteArray broken = "<?xml version=\"1.0\"?>\n\n<issues>\n   <issue>\n      <id>C1</id>\n   </issu>\n</issues>\n";
    TfrmIssueList *page = openPage(broken);
    QCOMPARE(page->isLoading(), onWorkerThread);
    QTRY_VERIFY(!page->isLoading());
    QCOMPARE(m_ui->messages.size(), 1);
    QCOMPARE(m_ui->messages.first().kind, mkProblem);
    QVERIFY(m_ui->messages.first().text.contains(m_item->ContentFile()));
    QVERIFY(m_ui->messages.first().text.contains(QStringLiteral("line 6")));
    QCOMPARE(page->model()->rowCount(), 0);
    page->SaveContent();
    QCOMPARE(readAll(m_item->ContentFile()), broken);

    page->DialogRunner = [](QDialog &) { return true; };
    page->AddIssue();
    m_ui->confirmations.enqueue(UserInteraction::No);
    page->SaveContent();
    QCOMPARE(readAll(m_item->ContentFile()), broken);
    m_ui->confirmations.enqueue(UserInteraction::Yes);
    page->SaveContent();
    QVERIFY(readAll(m_item->ContentFile()).contains("<id>C225600</id>"));
}

// Due dates are counted from today's midnight, so the list shows overdue, near and undated issues
// whatever day the test runs. Eight issues are written and the fourth sorted row is selected. The
// page and an issue dialog filled from the first issue are then saved as screenshots.
void TestIssueList::screenshot()
{
    const qint64 day = DateTimeUtils::toUnixSeconds(QDateTime(QDate::currentDate(), QTime(0, 0)));
    auto n = [](qint64 v) { return QByteArray::number(v); };
    QByteArray issues;
    const struct
    {
        const char *id, *type, *area, *priority, *status, *closure;
        qint64 due;
    } rows[] = {{"C301220", "0", "Core", "4", "0", "0", day + 3 * kDay},
                {"C301907", "1", "UI", "2", "2", "4", day + 14 * kDay},
                {"C302118", "2", "Docs", "1", "1", "0", 0},
                {"C302560", "0", "Core", "3", "3", "4", day + 5 * kDay},
                {"C303004", "5", "Docs", "0", "5", "7", 0},
                {"C303391", "8", "UI", "2", "0", "0", day + 40 * kDay},
                {"C304000", "0", "Installer", "4", "4", "1", day - 2 * kDay},
                {"C304412", "6", "Core", "2", "1", "9", 0}};
    for (const auto &r : rows) {
        IssueXml x;
        x.id = r.id;
        x.type = r.type;
        x.area = r.area;
        x.priority = r.priority;
        x.status = r.status;
        x.closurecat = r.closure;
        x.completeby = n(r.due);
        issues += x.xml();
    }
    TfrmIssueList *page = openPage(issuesFile(issues));
    page->resize(760, 300);
    page->show();
    // The page must be exposed before grab so that the screenshot shows the painted list.
    QVERIFY(QTest::qWaitForWindowExposed(page));
    page->tree()->setCurrentIndex(page->proxy()->index(3, 0));
    QDir().mkpath(QStringLiteral(TW_BINARY_DIR "/screenshots"));
    QVERIFY(page->grab().save(QStringLiteral(TW_BINARY_DIR "/screenshots/issuelist.png")));

    TformEditor_IssueList_Issue dlg(m_project.get());
    dlg.fillFrom(page->model()->issue(0));
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QVERIFY(dlg.grab().save(QStringLiteral(TW_BINARY_DIR "/screenshots/issuelist-dialog.png")));
}

QTEST_MAIN(TestIssueList)
#include "tst_issuelist.moc"
