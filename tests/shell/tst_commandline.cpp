/*
 * Data-driven tests of the command-line parser. Each row of parse_data gives the arguments after
 * the program name, the mode the parser must return, and a text. That text must equal the project
 * root, or for Merge the file names joined by "|", or appear inside the error message when the
 * mode is Invalid. parse also checks the verbose flag, the profile and the diagram fields.
 * helpListsEveryForm checks that the usage text names each invocation form, and
 * displayNameIsTheTitle checks that an application info file feeds the display name and version
 * text, with a fallback when the file is missing.
 */
#include "TAppInfoReader.h"
#include "TarnwellCommandLine.h"
#include "TestFiles.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

// Qt Test runs each private slot as a test; a slot named X_data supplies the rows that slot X runs
// once each.
class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void helpListsEveryForm();
    void displayNameIsTheTitle();
};

void TestCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("root");  // or a part of the error
    using C = TarnwellCommandLine;
    // In rows that are not Invalid or Merge, the third column is compared with projectRoot, so
    // ShowHelp and ShowVersion rows keep it empty, and so does a plain start.
    QTest::newRow("nothing") << QStringList{} << int(C::OpenWindow) << "";
    QTest::newRow("a project") << QStringList{"/p"} << int(C::OpenWindow) << "/p";
    QTest::newRow("check ROOT") << QStringList{"--check", "/p"} << int(C::Check) << "/p";
    QTest::newRow("check=ROOT") << QStringList{"--check=/p"} << int(C::Check) << "/p";
    QTest::newRow("check with blanks") << QStringList{"--check", "my project"} << int(C::Check) << "my project";
    // An empty path after the option is rejected rather than read as "no root", both as a separate
    // argument and after "=".
    QTest::newRow("check an empty path") << QStringList{"--check", ""} << int(C::Invalid) << "empty path";
    QTest::newRow("check= empty") << QStringList{"--check="} << int(C::Invalid) << "empty path";
    QTest::newRow("check without a value") << QStringList{"--check"} << int(C::Invalid) << "check";
    // "--help" wins even after an option that still needs its value, giving ShowHelp rather than
    // Invalid.
    QTest::newRow("check then help") << QStringList{"--check", "--help"} << int(C::ShowHelp) << "";
    // A value starting with "--" is not taken as the root; the error quotes the offending option.
    QTest::newRow("check an option") << QStringList{"--check", "--oops"} << int(C::Invalid) << "not the option \"--oops\"";
    QTest::newRow("check twice") << QStringList{"--check", "/a", "--check", "/b"} << int(C::Invalid) << "one project root";
    // Once a form has its root, another bare argument is reported as one too many, and the error
    // names it.
    QTest::newRow("check and a project") << QStringList{"--check", "/a", "/b"} << int(C::Invalid) << "\"/b\" is one too many";
    QTest::newRow("empty project path") << QStringList{""} << int(C::Invalid) << "empty path";
    QTest::newRow("two projects") << QStringList{"/a", "/b"} << int(C::Invalid) << "one too many";
    QTest::newRow("publish ROOT") << QStringList{"--publish", "/p"} << int(C::Publish) << "/p";
    QTest::newRow("publish=ROOT --profile=NAME") << QStringList{"--publish=/p", "--profile=Web site"} << int(C::Publish) << "/p";
    QTest::newRow("publish an empty path") << QStringList{"--publish", ""} << int(C::Invalid) << "empty path";
    QTest::newRow("publish an option") << QStringList{"--publish", "--profile"} << int(C::Invalid) << "not the option";
    QTest::newRow("publish a blank profile") << QStringList{"--publish", "/p", "--profile", " "} << int(C::Invalid) << "profile name";
    QTest::newRow("profile alone") << QStringList{"--profile", "Web"} << int(C::Invalid) << "goes with --publish";
    QTest::newRow("check and publish") << QStringList{"--check", "/a", "--publish", "/b"} << int(C::Invalid) << "together";
    // --verbose may come before or after the root of --check, or before --check itself, as the
    // next two rows show.
    QTest::newRow("check --verbose ROOT") << QStringList{"--check", "--verbose", "/p"} << int(C::Check) << "/p";
    QTest::newRow("check ROOT --verbose") << QStringList{"--check", "/p", "--verbose"} << int(C::Check) << "/p";
    QTest::newRow("verbose first") << QStringList{"--verbose", "--check=/p"} << int(C::Check) << "/p";
    QTest::newRow("verbose without check") << QStringList{"--verbose", "/p"} << int(C::Invalid) << "--verbose goes with --check";
    QTest::newRow("verbose with publish") << QStringList{"--publish", "/p", "--verbose"} << int(C::Invalid) << "goes with --check";
    QTest::newRow("verbose with a value") << QStringList{"--check", "/p", "--verbose=1"} << int(C::Invalid) << "verbose";
    // Here "--verbose" is the only candidate for the root, so the error is about --check lacking
    // its value.
    QTest::newRow("verbose as the root") << QStringList{"--check", "--verbose"} << int(C::Invalid) << "check";
    // A path starting with "./" is not an option, even when the rest spells one.
    QTest::newRow("a folder called --verbose") << QStringList{"--check", "./--verbose"} << int(C::Check) << "./--verbose";
    // "--" ends option parsing: what follows is a project path, even when it looks like an option.
    QTest::newRow("--verbose after --") << QStringList{"--", "--verbose"} << int(C::OpenWindow) << "--verbose";
    QTest::newRow("help") << QStringList{"--help"} << int(C::ShowHelp) << "";
    QTest::newRow("-h") << QStringList{"-h"} << int(C::ShowHelp) << "";
    QTest::newRow("version") << QStringList{"--version"} << int(C::ShowVersion) << "";
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << int(C::Invalid) << "frobnicate";
    QTest::newRow("a dash folder after --") << QStringList{"--", "--help"} << int(C::OpenWindow) << "--help";
    // Both valid export rows must keep "Release process" and "out.svg", because parse compares
    // those values for every ExportDiagram result.
    QTest::newRow("export-diagram ROOT ITEM OUT") << QStringList{"--export-diagram", "/p", "Release process", "out.svg"}
                                                  << int(C::ExportDiagram) << "/p";
    QTest::newRow("export-diagram=ROOT ITEM OUT") << QStringList{"--export-diagram=/p", "Release process", "out.svg"}
                                                  << int(C::ExportDiagram) << "/p";
    QTest::newRow("export-diagram without OUT") << QStringList{"--export-diagram", "/p", "Release"} << int(C::Invalid)
                                                << "ROOT ITEM OUT";
    QTest::newRow("export-diagram with one too many") << QStringList{"--export-diagram", "/p", "A", "a.png", "b.png"}
                                                      << int(C::Invalid) << "ROOT ITEM OUT";
    QTest::newRow("export-diagram a blank item") << QStringList{"--export-diagram", "/p", " ", "a.png"} << int(C::Invalid)
                                                 << "title or uid";
    QTest::newRow("export-diagram with check") << QStringList{"--export-diagram", "/p", "A", "a.png", "--check", "/p"}
                                               << int(C::Invalid) << "goes alone";
    // --merge: the files are git's; "root" holds them joined by "|".
    QTest::newRow("merge BASE OURS THEIRS") << QStringList{"--merge", "b", "o", "t"} << int(C::Merge) << "b|o|t";
    QTest::newRow("merge with PATH") << QStringList{"--merge", "b", "o", "t", ".tws/tasks.xml"} << int(C::Merge) << "b|o|t|.tws/tasks.xml";
    // After --merge, the following three or four arguments are file names whatever they look like;
    // "--check" here is the name of a file.
    QTest::newRow("merge files that look like options") << QStringList{"--merge", "-b", "--check", "t"} << int(C::Merge) << "-b|--check|t";
    QTest::newRow("merge=BASE") << QStringList{"--merge=b", "o", "t"} << int(C::Merge) << "b|o|t";
    QTest::newRow("merge two files") << QStringList{"--merge", "b", "o"} << int(C::Invalid) << "BASE OURS THEIRS";
    QTest::newRow("merge five files") << QStringList{"--merge", "b", "o", "t", "p", "x"} << int(C::Invalid) << "BASE OURS THEIRS";
    QTest::newRow("merge an empty file name") << QStringList{"--merge", "b", "", "t"} << int(C::Invalid) << "empty path";
    // --merge is accepted only as the first argument; after another form it is rejected.
    QTest::newRow("merge after another form") << QStringList{"--check", "/p", "--merge", "b", "o", "t"} << int(C::Invalid) << "comes first";
    QTest::newRow("setup-git ROOT") << QStringList{"--setup-git", "/p"} << int(C::SetupGit) << "/p";
    QTest::newRow("setup-git=ROOT") << QStringList{"--setup-git=/p"} << int(C::SetupGit) << "/p";
    QTest::newRow("setup-git without a root") << QStringList{"--setup-git"} << int(C::Invalid) << "one project root";
    QTest::newRow("setup-git two roots") << QStringList{"--setup-git", "/a", "/b"} << int(C::Invalid) << "one project root";
    QTest::newRow("setup-git an option") << QStringList{"--setup-git", "--verbose"} << int(C::Invalid) << "not the option";
}

void TestCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, mode);
    QFETCH(QString, root);
    // The parser expects the program name first, as in argv, so the rows list only the real
    // arguments.
    arguments.prepend(QStringLiteral("tarnwell"));
    const TarnwellCommandLine c = TarnwellCommandLine::parse(arguments);
    QCOMPARE(int(c.mode), mode);
    // For Invalid the column is only a fragment of the error, and the full error is printed when
    // it is missing.
    if (c.mode == TarnwellCommandLine::Invalid)
        QVERIFY2(c.error.contains(root), qPrintable(c.error));
    else if (c.mode == TarnwellCommandLine::Merge)
        QCOMPARE(c.mergeFiles.join(QLatin1Char('|')), root);
    else
        QCOMPARE(c.projectRoot, root);
    // verbose is expected only for Check with a literal "--verbose" argument. For example,
    // {"--check", "--verbose"} gives Invalid, so verbose must be false there, and "--verbose=1"
    // never matches the literal.
    QCOMPARE(c.verbose, c.mode == TarnwellCommandLine::Check && arguments.contains(QStringLiteral("--verbose")));
    // Only the "publish=ROOT --profile=NAME" row carries this exact argument, so only that row
    // checks the profile.
    if (arguments.contains(QStringLiteral("--profile=Web site")))
        QCOMPARE(c.profile, QStringLiteral("Web site"));
    if (c.mode == TarnwellCommandLine::ExportDiagram) {
        QCOMPARE(c.diagramItem, QStringLiteral("Release process"));
        QCOMPARE(c.pictureFile, QStringLiteral("out.svg"));
    }
}

void TestCommandLine::helpListsEveryForm()
{
    const QString help = TarnwellCommandLine::helpText();
    // Each form is matched as a literal substring of the help text, so spacing and brackets must
    // match exactly.
    for (const char *form : {"tarnwell [PROJECT_ROOT]", "tarnwell --check ROOT [--verbose]", "tarnwell --publish ROOT [--profile NAME]",
                             "tarnwell --export-diagram ROOT ITEM OUT", "tarnwell --help", "tarnwell --version",
                             "tarnwell --merge BASE OURS THEIRS [PATH]", "tarnwell --setup-git ROOT",
                             "tarnwell --help", "tarnwell --version",
                             "--option=VALUE"})
        QVERIFY2(help.contains(QLatin1String(form)), form);
}

void TestCommandLine::displayNameIsTheTitle()
{
    QTemporaryDir tmp;
    // The expected display name "P A 1.0" is publisher, application name and version joined by
    // single spaces.
    TestFiles::write(tmp.filePath("metainf"), "[meta]\npublisher=P\napp_name=A\nversion=1.0\n");
    TAppInfoReader::initialize(tmp.filePath("metainf"));
    // applyApplicationNames runs after initialize, so the names it applies come from the file just
    // written.
    TarnwellCommandLine::applyApplicationNames();
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("P A 1.0"));
    QCOMPARE(TarnwellCommandLine::versionText(), QStringLiteral("P A 1.0"));
    // With a path that does not exist, versionText is expected to fall back to a text beginning
    // "Tarnwell ".
    TAppInfoReader::initialize(tmp.filePath("missing"));
    QVERIFY(TarnwellCommandLine::versionText().startsWith(QStringLiteral("Tarnwell ")));
}

// Creates the GUI application object whose display name the last test reads.
QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
