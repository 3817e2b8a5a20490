#include "ProjectChecker.h"
#include "ProjectTestSupport.h"
#include "RecordTable.h"
#include "RichContentCodec.h"
#include "ScriptedUserInteraction.h"
#include "TDevCodeReview.h"
#include "TDevProcedure.h"
#include "TDocTopicTable.h"
#include "TDocument.h"
#include "TIssueList.h"
#include "TMilestone.h"
#include "TPackage.h"
#include "TParticipant.h"
#include "TRoadmap.h"
#include "TTaskList.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

using namespace ProjectTest;

namespace {

// A small project of one item per content kind, written by the model itself, so
// that no fixture depends on the sample's content.
struct Fixture
{
    QTemporaryDir dir;
    QString root;
    QString milestone;   // braced GUIDs the project knows
    QString participant;
    QHash<QString, QString> files; // content file by kind: "document", "procedure", ...

    Fixture()
    {
        root = dir.filePath(QStringLiteral("project"));
        ScriptedUserInteraction ui;
        TProject p;
        p.InitProject(root);
        auto *ada = static_cast<TParticipant *>(p.Participants->Add());
        ada->Fullname = QStringLiteral("Ada");
        auto *m = static_cast<TMilestone *>(p.Milestones->Add());
        m->Version = QStringLiteral("1.0");
        auto *roadmap = static_cast<TRoadmap *>(p.Roadmaps->Add());
        roadmap->Title = QStringLiteral("Plan");
        auto *tasks = static_cast<TTaskList *>(p.TaskLists->Add());
        tasks->Title = QStringLiteral("Sprint");
        auto *issues = static_cast<TIssueList *>(p.IssueLists->Add());
        issues->Title = QStringLiteral("Bugs");
        auto *review = static_cast<TDevCodeReview *>(p.CodeReviews->Add());
        review->File = QStringLiteral("main.c");
        auto *guide = static_cast<TDocument *>(p.Documentation->Add());
        guide->Title = QStringLiteral("User Guide");
        auto *procedure = static_cast<TDevProcedure *>(p.Procedures->Add());
        procedure->Title = QStringLiteral("Release procedure");
        auto *package = static_cast<TPackage *>(p.Packages->Add());
        package->Title = QStringLiteral("Installer");
        if (!p.SaveProject(true))
            qFatal("the fixture project cannot be saved");
        milestone = Xml::formatGuid(m->Uid());
        participant = Xml::formatGuid(ada->Uid());
        files = {{QStringLiteral("participant"), ada->ContentFile()}, {QStringLiteral("roadmap"), roadmap->ContentFile()},
                 {QStringLiteral("tasks"), tasks->ContentFile()},     {QStringLiteral("issues"), issues->ContentFile()},
                 {QStringLiteral("review"), review->ContentFile()},   {QStringLiteral("document"), guide->ContentFile()},
                 {QStringLiteral("procedure"), procedure->ContentFile()}, {QStringLiteral("package"), package->ContentFile()}};
        QDir().mkpath(p.FilesFolder());
    }

    void write(const QString &kind, const QByteArray &bytes) const { writeFile(files.value(kind), bytes); }
};

// Topic records as "id|parent|book|title|milestone|author|content"; an empty id
// leaves the field out, "M" and "P" stand for the fixture's milestone and
// participant, "PAGE" for a page of one paragraph.
QByteArray topicTable(const QStringList &records, const Fixture &f)
{
    RecordTable table(TDocTopicTable::TopicFields());
    int position = 0;
    for (const QString &spec : records) {
        const QStringList v = spec.split(QLatin1Char('|'));
        const int row = table.append();
        auto ref = [&](const QString &text) {
            return text == QLatin1String("M") ? f.milestone : text == QLatin1String("P") ? f.participant : text;
        };
        table.setValue(row, QStringLiteral("id_topic"), v.at(0).isEmpty() ? QVariant() : QVariant(v.at(0).toInt()));
        table.setValue(row, QStringLiteral("parent_book"), v.at(1).toInt());
        table.setValue(row, QStringLiteral("isbook"), v.at(2) == QLatin1String("book"));
        table.setValue(row, QStringLiteral("title"), v.at(3));
        if (!v.value(4).isEmpty())
            table.setValue(row, QStringLiteral("milestone"), ref(v.at(4)));
        if (!v.value(5).isEmpty())
            table.setValue(row, QStringLiteral("author"), ref(v.at(5)));
        if (!v.value(6).isEmpty())
            table.setValue(row, QStringLiteral("content"),
                           v.at(6) == QLatin1String("PAGE")
                               ? QString::fromUtf8(EncodeRichItems({RichItem::textItem(QStringLiteral("Hello"), 0, true)}))
                               : v.at(6));
        table.setValue(row, QStringLiteral("position"), position++);
    }
    return table.toBytes();
}

QByteArray wml(const QByteArray &layers)
{
    return "<?xml version=\"1.0\"?>\n\n<wml wmlversion=\"1.0\">\n<workflow>\n<layers>\n" + layers
           + "</layers>\n</workflow>\n</wml>\n";
}

QByteArray rect(const QByteArray &inner = QByteArray())
{
    return "<object class=\"TWorkflowRectangle\" x=\"1\" y=\"2\" width=\"30\" height=\"20\">" + inner + "</object>\n";
}

// Two layers; a group of two, a shape holding a workflow of one layer with two
// shapes, and a plain shape: 1 + 2 + 1 + 2 + 1 = 7 objects.
QByteArray richDiagram()
{
    const QByteArray group = "<object class=\"TWorkflowGroup\">" + rect() + rect() + "</object>\n";
    const QByteArray nested = "<object class=\"TWorkflowRectangle\" workflow=\"yes\"><workflow><layers><layer name=\"In\">"
                              + rect() + rect() + "</layer></layers></workflow></object>\n";
    return wml("<layer name=\"Background\" visible=\"yes\">" + group + nested + "</layer>\n<layer name=\"Notes\">"
               + rect() + "</layer>\n");
}

QByteArray nestedGroups(int depth)
{
    QByteArray open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<object class=\"TWorkflowGroup\">";
        close += "</object>";
    }
    return wml("<layer name=\"L\">" + open + rect() + close + "</layer>\n");
}

QByteArray randomBytes(int size)
{
    QByteArray bytes(size, '\0');
    QRandomGenerator rng(17);
    for (char &c : bytes)
        c = char(rng.bounded(256));
    return bytes;
}

// The problems that name the content file of the item with that title.
QStringList problemsOf(const ProjectChecker &checker, const QString &title)
{
    QStringList lines;
    for (const QString &line : checker.Problems())
        if (line.contains(QStringLiteral("\"%1\"").arg(title)))
            lines.append(line);
    return lines;
}

int runProgram(const QStringList &arguments, QString *output, QString *errors = nullptr)
{
    QProcess process;
    process.start(QStringLiteral(TW_RUNTIME_DIR "/tarnwell"), arguments);
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    *output = QString::fromUtf8(process.readAllStandardOutput());
    if (errors)
        *errors = QString::fromUtf8(process.readAllStandardError());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
}

} // namespace

class TestCheckerContent : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initFolders(); }

    void documentTopics_data()
    {
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<QByteArray>("bytes"); // instead of the records
        QTest::addColumn<QString>("problem");  // a part of the one problem line; empty: sound
        QTest::addColumn<QString>("summary");

        const QStringList sound{"1|-1|book|Start", "2|1|topic|Install|M|P|PAGE", "3|1|book|More", "4|3|topic|Deep",
                                "5|-1|topic|Last||"};
        QTest::newRow("sound") << sound << QByteArray() << QString() << "2 books, 3 topics";
        QTest::newRow("top level as 0") << QStringList{"1|0|topic|A"} << QByteArray() << QString() << "0 books, 1 topic";
        QTest::newRow("null milestone") << QStringList{"1|-1|topic|A|{00000000-0000-0000-0000-000000000000}"}
                                        << QByteArray() << QString() << "0 books, 1 topic";
        QTest::newRow("empty table") << QStringList{} << QByteArray() << QString() << "0 books, 0 topics";
        QTest::newRow("parent names nothing") << QStringList{"1|-1|book|A", "2|9|topic|B"} << QByteArray()
                                              << "has topic 2 \"B\" whose parent_book 9 names no book; it shows at the top level"
                                              << "1 book, 1 topic";
        QTest::newRow("parent is a topic") << QStringList{"1|-1|topic|A", "2|1|topic|B"} << QByteArray()
                                           << "has topic 2 \"B\" whose parent_book 1 names the topic \"A\", not a book"
                                           << "0 books, 2 topics";
        QTest::newRow("book inside itself") << QStringList{"1|1|book|A"} << QByteArray()
                                            << "has book 1 \"A\" whose parent_book is its own id" << "1 book, 0 topics";
        QTest::newRow("book after its topic") << QStringList{"2|1|topic|B", "1|-1|book|A"} << QByteArray()
                                              << "has topic 2 \"B\" before its book \"A\" in the stored order" << "1 book, 1 topic";
        QTest::newRow("duplicate ids") << QStringList{"1|-1|book|A", "1|-1|topic|B"} << QByteArray()
                                       << "has topic 1 \"B\" with the same id_topic as book 1 \"A\"" << "1 book, 1 topic";
        QTest::newRow("no id") << QStringList{"|-1|topic|A"} << QByteArray() << "has topic \"A\" without an id_topic"
                               << "0 books, 1 topic";
        QTest::newRow("milestone no GUID") << QStringList{"1|-1|topic|A|1.0"} << QByteArray()
                                           << "has topic 1 \"A\" whose milestone \"1.0\" is not a GUID" << "0 books, 1 topic";
        QTest::newRow("milestone unknown") << QStringList{"1|-1|topic|A|{99999999-9999-4999-8999-999999999999}"} << QByteArray()
                                           << "whose milestone {99999999-9999-4999-8999-999999999999} does not exist"
                                           << "0 books, 1 topic";
        QTest::newRow("author no GUID") << QStringList{"1|-1|topic|A||Ada"} << QByteArray()
                                        << "has topic 1 \"A\" whose author \"Ada\" is not a GUID" << "0 books, 1 topic";
        QTest::newRow("author unknown") << QStringList{"1|-1|topic|A||{99999999-9999-4999-8999-999999999999}"} << QByteArray()
                                        << "whose author {99999999-9999-4999-8999-999999999999} is no participant"
                                        << "0 books, 1 topic";
        QTest::newRow("author is a milestone") << QStringList{"1|-1|topic|A||M"} << QByteArray() << "is no participant"
                                               << "0 books, 1 topic";
        QTest::newRow("damaged page") << QStringList{"1|-1|topic|A|||no page at all"} << QByteArray()
                                      << "has topic 1 \"A\" whose page cannot be read: " << "0 books, 1 topic";
        QTest::newRow("not well-formed") << QStringList{} << QByteArray("<?xml version=\"1.0\"?>\n<records>\n<fields>\n")
                                         << "cannot be read" << QString();
        QTest::newRow("merge conflict") << QStringList{}
                                        << QByteArray("<<<<<<< HEAD\n<records/>\n=======\n<records/>\n>>>>>>> other\n")
                                        << "cannot be read" << QString();
        QTest::newRow("another kind") << QStringList{} << QByteArray("<?xml version=\"1.0\"?>\n<tasks/>\n")
                                      << "cannot be read: " << QString();
        QTest::newRow("field of another type")
            << QStringList{}
            << QByteArray("<?xml version=\"1.0\"?>\n<records>\n<fields>\n<field name=\"title\" type=\"integer\"/>\n</fields>\n</records>\n")
            << "field \"title\" is of type \"integer\"" << QString();
        QTest::newRow("binary") << QStringList{} << randomBytes(4096) << "cannot be read" << QString();
        QTest::newRow("empty file") << QStringList{} << QByteArray("") << QString() << "empty";
    }

    void documentTopics()
    {
        QFETCH(QStringList, records);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, problem);
        QFETCH(QString, summary);
        Fixture f;
        const bool raw = QTest::currentDataTag() == QByteArray("empty file") || !bytes.isEmpty();
        f.write(QStringLiteral("document"), raw ? bytes : topicTable(records, f));
        ProjectChecker checker(f.root);
        QCOMPARE(checker.Run(), problem.isEmpty() ? ProjectChecker::Sound : ProjectChecker::ProblemsFound);
        const QStringList lines = problemsOf(checker, QStringLiteral("User Guide"));
        QCOMPARE(lines.size(), checker.Problems().size());
        if (problem.isEmpty()) {
            QVERIFY2(lines.isEmpty(), qPrintable(lines.join('\n')));
        } else {
            QCOMPARE(lines.size(), 1);
            QVERIFY2(lines.first().startsWith(QStringLiteral("Files/%1: content of <document> \"User Guide\"")
                                                  .arg(QFileInfo(f.files.value(QStringLiteral("document"))).fileName())),
                     qPrintable(lines.first()));
            QVERIFY2(lines.first().contains(problem), qPrintable(lines.first()));
        }
        const QStringList expected = summary.isEmpty() ? QStringList()
                                                       : QStringList{QStringLiteral("documentation.xml: \"User Guide\": ") + summary};
        QCOMPARE(checker.Contents(), expected);
    }

    // References are checked against collections only when these could be read.
    void unreadableParticipantsLeaveAuthorsUnchecked()
    {
        Fixture f;
        f.write(QStringLiteral("document"), topicTable({"1|-1|topic|A||{99999999-9999-4999-8999-999999999999}", "2|-1|topic|B||x"}, f));
        writeFile(f.root + QStringLiteral("/.tws/participants.xml"), "<participants>");
        ProjectChecker checker(f.root);
        QCOMPARE(checker.Run(), ProjectChecker::ProblemsFound);
        const QStringList lines = problemsOf(checker, QStringLiteral("User Guide"));
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains(QStringLiteral("author \"x\" is not a GUID")), qPrintable(lines.first()));
    }

    void diagrams_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("problem"); // a part of the one problem line; empty: sound
        QTest::addColumn<QString>("summary");

        QTest::newRow("procedure") << "procedure" << richDiagram() << QString() << "2 layers, 7 objects";
        QTest::newRow("package") << "package" << richDiagram() << QString() << "2 layers, 7 objects";
        QTest::newRow("one object") << "procedure" << wml("<layer name=\"L\">" + rect() + "</layer>\n") << QString()
                                    << "1 layer, 1 object";
        QTest::newRow("no workflow element") << "package" << QByteArray("<wml wmlversion=\"1.0\"/>") << QString()
                                             << "1 layer, 0 objects";
        QTest::newRow("groups 60 deep") << "procedure" << nestedGroups(60) << QString() << "1 layer, 61 objects";
        QTest::newRow("empty file") << "procedure" << QByteArray("") << QString() << "empty";
        QTest::newRow("not well-formed") << "procedure" << QByteArray("<wml><workflow></wml>")
                                         << "cannot be read" << QString();
        QTest::newRow("another kind") << "package" << QByteArray("<?xml version=\"1.0\"?>\n<records/>\n")
                                      << "is not a diagram document" << QString();
        QTest::newRow("missing parent style")
            << "procedure" << wml("<layer name=\"L\">" + rect("<style name=\"Mine\" inherit=\"Gone\"/>") + "</layer>\n")
            << "cannot be read: Please assign a parent style for inheritance first." << QString();
        QTest::newRow("unknown classes") << "package"
                                         << wml("<layer name=\"L\"><object class=\"TCloud\"/><object class=\"TCloud\"/>"
                                                + rect() + "</layer>\n")
                                         << "is read with a loss: Unknown object class \"TCloud\" skipped. (2 times)" << "1 layer, 1 object";
        QTest::newRow("groups 100 deep") << "procedure" << nestedGroups(100) << "cannot be read" << QString();
        QTest::newRow("elements 5000 deep") << "procedure" << wml(QByteArray(5000 * 3, 'x').replace("xxx", "<a>"))
                                            << "cannot be read" << QString();
        QTest::newRow("doctype") << "procedure"
                                 << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE wml [<!ENTITY a \"aaaa\">]>\n<wml>&a;</wml>")
                                 << "cannot be read" << QString();
        QTest::newRow("binary") << "package" << randomBytes(65536) << "cannot be read" << QString();
    }

    void diagrams()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, problem);
        QFETCH(QString, summary);
        Fixture f;
        f.write(kind, bytes);
        const QString title = kind == QLatin1String("procedure") ? QStringLiteral("Release procedure") : QStringLiteral("Installer");
        ProjectChecker checker(f.root);
        QCOMPARE(checker.Run(), problem.isEmpty() ? ProjectChecker::Sound : ProjectChecker::ProblemsFound);
        const QStringList lines = problemsOf(checker, title);
        QCOMPARE(lines.size(), checker.Problems().size());
        if (problem.isEmpty()) {
            QVERIFY2(lines.isEmpty(), qPrintable(lines.join('\n')));
        } else {
            QCOMPARE(lines.size(), 1);
            QVERIFY2(lines.first().startsWith(QStringLiteral("Files/%1: content of <%2> \"%3\"")
                                                  .arg(QFileInfo(f.files.value(kind)).fileName(), kind, title)),
                     qPrintable(lines.first()));
            QVERIFY2(lines.first().contains(problem), qPrintable(lines.first()));
        }
        const QString file = kind == QLatin1String("procedure") ? QStringLiteral("procedures.xml") : QStringLiteral("packages.xml");
        QCOMPARE(checker.Contents(),
                 summary.isEmpty() ? QStringList() : QStringList{QStringLiteral("%1: \"%2\": %3").arg(file, title, summary)});
    }

    void summaries_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("line");

        const QByteArray records = "<?xml version=\"1.0\"?>\n<records next-id=\"1\">\n<fields>\n"
                                   "<field name=\"Subject\" type=\"string\" size=\"255\"/>\n</fields>\n"
                                   "<record><Subject>a</Subject></record>\n<record><Subject>b</Subject></record>\n</records>\n";
        QTest::newRow("worklist") << "participant" << records << "participants.xml: \"Ada\": 2 records";
        QTest::newRow("roadmap") << "roadmap" << records << "roadmaps.xml: \"Plan\": 2 records";
        QTest::newRow("tasks with sub-tasks")
            << "tasks"
            << QByteArray("<tasks>\n<task><subject>a</subject><task><task/></task></task>\n<task/>\n</tasks>\n")
            << "tasks.xml: \"Sprint\": 4 tasks";
        QTest::newRow("one task") << "tasks" << QByteArray("<tasks><task/></tasks>") << "tasks.xml: \"Sprint\": 1 task";
        QTest::newRow("issues") << "issues" << QByteArray("<issues><issue/><issue/><issue/></issues>")
                                << "issues.xml: \"Bugs\": 3 issues";
        QTest::newRow("reviews") << "review" << QByteArray("<reviews><file>x</file><review/></reviews>")
                                 << "code_reviews.xml: \"main.c\": 1 review";
        QTest::newRow("no issues") << "issues" << QByteArray("<issues/>") << "issues.xml: \"Bugs\": 0 issues";
    }

    void summaries()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, line);
        Fixture f;
        f.write(kind, bytes);
        ProjectChecker checker(f.root);
        QCOMPARE(checker.Run(), ProjectChecker::Sound);
        QCOMPARE(checker.Contents(), QStringList{line});
    }

    // The program: summaries in store order before the problems, exit codes.
    void verboseOutput()
    {
        Fixture f;
        f.write(QStringLiteral("tasks"), "<tasks><task/></tasks>");
        f.write(QStringLiteral("document"), topicTable({"1|-1|book|A", "2|1|topic|B", "3|7|topic|C"}, f));
        f.write(QStringLiteral("procedure"), richDiagram());
        f.write(QStringLiteral("package"), wml("<layer name=\"L\">" + rect() + "</layer>\n"));
        f.write(QStringLiteral("participant"), "");

        QString output, errors;
        QCOMPARE(runProgram({QStringLiteral("--check"), QStringLiteral("--verbose"), f.root}, &output, &errors), 1);
        QVERIFY2(errors.isEmpty(), qPrintable(errors));
        const QStringList lines = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QStringList contents{QStringLiteral("participants.xml: \"Ada\": empty"),
                                   QStringLiteral("procedures.xml: \"Release procedure\": 2 layers, 7 objects"),
                                   QStringLiteral("documentation.xml: \"User Guide\": 1 book, 2 topics"),
                                   QStringLiteral("packages.xml: \"Installer\": 1 layer, 1 object"),
                                   QStringLiteral("tasks.xml: \"Sprint\": 1 task")};
        const qsizetype first = lines.indexOf(contents.first());
        QVERIFY2(first > 0, qPrintable(output));
        QCOMPARE(lines.mid(first, contents.size()), contents);
        QVERIFY2(lines.at(first + contents.size()).startsWith(QStringLiteral("problem: Files/")), qPrintable(output));
        QVERIFY2(lines.at(first + contents.size()).contains(QStringLiteral("has topic 3 \"C\" whose parent_book 7 names no book")),
                 qPrintable(output));
        QCOMPARE(lines.last(), QStringLiteral("1 problem found."));

        // Without --verbose the same check prints no content lines; a second run prints the same.
        QString quiet;
        QCOMPARE(runProgram({QStringLiteral("--check"), f.root}, &quiet), 1);
        for (const QString &line : contents)
            QVERIFY(!quiet.contains(line));
        QString again;
        QCOMPARE(runProgram({QStringLiteral("--check=") + f.root, QStringLiteral("--verbose")}, &again), 1);
        QCOMPARE(again, output);
    }

    // Whatever the sample holds: it stays sound and every content file it has gets its line.
    void sampleStaysSoundAndSummed()
    {
        QTemporaryDir dir;
        const QString root = dir.filePath(QStringLiteral("sample"));
        copyTree(QStringLiteral(TW_SOURCE_DIR "/examples/sample"), root);
        QString output, errors;
        QCOMPARE(runProgram({QStringLiteral("--check"), QStringLiteral("--verbose"), root}, &output, &errors), 0);
        QVERIFY2(errors.isEmpty(), qPrintable(errors));
        const QRegularExpression files(QStringLiteral("^Files: (\\d+) content files? checked$"), QRegularExpression::MultilineOption);
        const QRegularExpressionMatch checked = files.match(output);
        QVERIFY2(checked.hasMatch(), qPrintable(output));
        const QRegularExpression shape(QStringLiteral("^[a-z_]+\\.xml: \".*\": (empty|\\d+ \\w+(, \\d+ \\w+)?)$"),
                                       QRegularExpression::MultilineOption);
        int contents = 0;
        for (auto it = shape.globalMatch(output); it.hasNext(); it.next())
            ++contents;
        QCOMPARE(contents, checked.captured(1).toInt());
    }

    void exitCodes_data()
    {
        QTest::addColumn<QStringList>("arguments"); // "ROOT" is the sound fixture, "EMPTY" a folder without a project
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("errorPart");
        QTest::newRow("sound") << QStringList{"--check", "ROOT"} << 0 << QString();
        QTest::newRow("sound, verbose") << QStringList{"--check", "--verbose", "ROOT"} << 0 << QString();
        QTest::newRow("no project, verbose") << QStringList{"--verbose", "--check", "EMPTY"} << 2 << "no project found";
        QTest::newRow("verbose alone") << QStringList{"--verbose", "ROOT"} << 2 << "--verbose goes with --check";
        QTest::newRow("verbose with publish") << QStringList{"--publish", "ROOT", "--verbose"} << 2 << "--verbose goes with --check";
        QTest::newRow("verbose with a value") << QStringList{"--check", "ROOT", "--verbose=yes"} << 2 << "verbose";
    }

    void exitCodes()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, errorPart);
        Fixture f;
        f.write(QStringLiteral("document"), topicTable({"1|-1|book|A", "2|1|topic|B|M|P"}, f));
        f.write(QStringLiteral("procedure"), richDiagram());
        QTemporaryDir empty;
        arguments.replaceInStrings(QStringLiteral("ROOT"), f.root);
        arguments.replaceInStrings(QStringLiteral("EMPTY"), empty.path());
        QString output, errors;
        QCOMPARE(runProgram(arguments, &output, &errors), code);
        if (code == 0)
            QVERIFY2(output.endsWith(QStringLiteral("The project is sound.\n")), qPrintable(output));
        if (!errorPart.isEmpty())
            QVERIFY2(errors.contains(errorPart), qPrintable(errors));
    }

    // Large and hostile content files: each is reported or summed up, nothing crashes or hangs.
    void largeAndHostileFiles()
    {
        Fixture f;
        QStringList records{"1|-1|book|Root"};
        // A chain of books 5,000 deep and a title of a megabyte.
        for (int i = 2; i <= 5000; ++i)
            records.append(QStringLiteral("%1|%2|book|B%1").arg(i).arg(i - 1));
        records.append(QStringLiteral("5001|5000|topic|") + QString(1 << 20, QLatin1Char('t')));
        f.write(QStringLiteral("document"), topicTable(records, f));
        QByteArray many;
        for (int i = 0; i < 20000; ++i)
            many += rect();
        f.write(QStringLiteral("procedure"), wml("<layer name=\"L\">" + many + "</layer>\n"));
        f.write(QStringLiteral("package"), QByteArray(3 << 20, '\0'));
        f.write(QStringLiteral("tasks"), "<tasks>" + QByteArray(100000 * 6, 'x').replace("xxxxxx", "<task>"));

        ProjectChecker checker(f.root);
        QCOMPARE(checker.Run(), ProjectChecker::ProblemsFound);
        QVERIFY(checker.Contents().contains(QStringLiteral("documentation.xml: \"User Guide\": 5000 books, 1 topic")));
        QVERIFY(checker.Contents().contains(QStringLiteral("procedures.xml: \"Release procedure\": 1 layer, 20000 objects")));
        QCOMPARE(problemsOf(checker, QStringLiteral("Installer")).size(), 1);
        QVERIFY(problemsOf(checker, QStringLiteral("Installer")).first().contains(QStringLiteral("cannot be read")));
        QCOMPARE(problemsOf(checker, QStringLiteral("Sprint")).size(), 1);
        QCOMPARE(checker.Problems().size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestCheckerContent)
#include "tst_checkercontent.moc"
