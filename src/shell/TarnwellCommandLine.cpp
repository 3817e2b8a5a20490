/*
 * Turns the program's argument list into one TarnwellCommandLine that holds a mode and that mode's
 * inputs, or mode Invalid with a message. parse() checks, in order, for a help request, then a
 * version request, then the git forms --merge and --setup-git, which own the whole line. Only
 * after those does it hand the line to QCommandLineParser for --check, --publish, --profile,
 * --export-diagram, --verbose and one optional project root. Option combinations are checked after
 * parsing, and folder values are screened by checkPath. helpText(), versionText() and
 * applyApplicationNames() supply the texts and the application names that go with the parsed line.
 */
#include "TarnwellCommandLine.h"

#include "TAppInfoReader.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <optional>

#ifndef TW_VERSION
// This is the fallback when the build defines no version. It is pasted into string literals below,
// so it must stay a string literal.
#define TW_VERSION "0"
#endif

namespace {

// One-letter names are matched with a single dash and longer ones with two, so these stand for -h,
// --help, -?, -v and --version.
const QStringList HelpNames{QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")};
const QStringList VersionNames{QStringLiteral("v"), QStringLiteral("version")};

// "--help" anywhere before "--" wins, also where an option would take it as its
// value ("--check --help").
bool asks(const QStringList &arguments, const QStringList &names)
{
    // Index 0 is the program and is skipped. Only whole arguments count, so "--help=x" is not a
    // help request, and nothing after "--" is looked at.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a == QLatin1String("--"))
            return false;
        for (const QString &n : names)
            if (a == (n.size() == 1 ? QLatin1String("-") : QLatin1String("--")) + n)
                return true;
    }
    return false;
}

TarnwellCommandLine invalid(const QString &error)
{
    // Builds the refused result; every other field keeps its default.
    TarnwellCommandLine c;
    c.mode = TarnwellCommandLine::Invalid;
    c.error = error;
    return c;
}

// A folder argument: empty and option-like values are refused, so that a missing
// value never means the current folder or swallows the next option.
QString checkPath(const QString &value, const QString &what)
{
    // Returns the message to show, or an empty string when the value is acceptable; callers stop
    // at the first non-empty result.
    if (value.isEmpty())
        return QStringLiteral("%1 needs a folder; an empty path is not one").arg(what);
    // A lone "-" passes as an ordinary value. Anything else that starts with a dash is refused:
    // "--check --publish" hands --check the value "--publish", and that is caught here.
    if (value.startsWith(QLatin1Char('-')) && value != QLatin1String("-"))
        return QStringLiteral("%1 needs a folder, not the option \"%2\" (write ./%2 for a folder of that name)")
            .arg(what, value);
    return QString();
}

// "--export-diagram ROOT ITEM OUT": the option's value and two more arguments.
TarnwellCommandLine parseExportDiagram(const QStringList &roots, const QStringList &rest, bool otherForm)
{
    // otherForm is true when --check, --publish or --profile came with it, or a --verbose from
    // anywhere on the line.
    if (otherForm)
        return invalid(QStringLiteral("--export-diagram goes alone, without --check, --publish, --profile or --verbose"));
    // roots holds every value given to --export-diagram, so repeating the option gives two roots
    // and is refused.
    if (roots.size() != 1)
        return invalid(QStringLiteral("--export-diagram takes one project root"));
    if (const QString problem = checkPath(roots.first(), QStringLiteral("--export-diagram")); !problem.isEmpty())
        return invalid(problem);
    // ITEM and OUT are the parser's positional arguments, so exactly two must be there.
    if (rest.size() != 2)
        return invalid(QStringLiteral("--export-diagram takes a project root, a procedure or package (title or uid) and "
                                      "the picture file: --export-diagram ROOT ITEM OUT"));
    // An item made only of blanks is refused, but the item is stored as given, untrimmed.
    if (rest.at(0).trimmed().isEmpty())
        return invalid(QStringLiteral("--export-diagram needs a procedure or package title or uid"));
    if (rest.at(1).isEmpty())
        return invalid(QStringLiteral("--export-diagram needs a picture file; an empty path is not one"));
    // Only this path sets diagramItem and pictureFile; projectRoot holds ROOT.
    TarnwellCommandLine c;
    c.mode = TarnwellCommandLine::ExportDiagram;
    c.projectRoot = roots.first();
    c.diagramItem = rest.at(0);
    c.pictureFile = rest.at(1);
    return c;
}

// "--merge BASE OURS THEIRS [PATH]" and "--setup-git ROOT" take the whole command
// line: git starts the first with file names that may look like anything.
std::optional<TarnwellCommandLine> parseGitForm(const QStringList &arguments)
{
    if (arguments.size() < 2)
        return std::nullopt;
    // From the second argument up to "--", any --merge or --setup-git, bare or with "=", is
    // refused. For example, "tarnwell --check R --merge" fails with "--merge comes first on the
    // command line" and never reaches the parser.
    for (qsizetype i = 2; i < arguments.size() && arguments.at(i) != QLatin1String("--"); ++i)
        for (const char *form : {"--merge", "--setup-git"})
            if (arguments.at(i) == QLatin1String(form) || arguments.at(i).startsWith(QLatin1String(form) + QLatin1Char('=')))
                return invalid(QStringLiteral("%1 comes first on the command line").arg(QLatin1String(form)));
    const QString &first = arguments.at(1);
    // Yields the form's values when the first argument is the form, either bare or as
    // "--form=VALUE". ["tarnwell", "--merge=b", "o", "t"] gives ["b", "o", "t"]; any other first
    // argument gives nullopt.
    const auto formValues = [&](const QString &form) -> std::optional<QStringList> {
        if (first == form)
            return arguments.mid(2);
        if (first.startsWith(form + QLatin1Char('=')))
            return QStringList{first.mid(form.size() + 1)} + arguments.mid(2);
        return std::nullopt;
    };
    TarnwellCommandLine result;
    if (const std::optional<QStringList> files = formValues(QStringLiteral("--merge"))) {
        // Three or four files are accepted (git's %O %A %B and the optional %P). Only empty names
        // are refused, so names that start with a dash are taken as they are.
        if (files->size() < 3 || files->size() > 4)
            return invalid(QStringLiteral("--merge takes BASE OURS THEIRS and optionally PATH"));
        for (const QString &f : *files)
            if (f.isEmpty())
                return invalid(QStringLiteral("--merge: an empty path is not a file"));
        result.mode = TarnwellCommandLine::Merge;
        result.mergeFiles = *files;
        return result;
    }
    if (const std::optional<QStringList> roots = formValues(QStringLiteral("--setup-git"))) {
        // Unlike the --merge files, the one root goes through checkPath, so an empty or
        // option-like root is refused.
        if (roots->size() != 1)
            return invalid(QStringLiteral("--setup-git takes one project root"));
        if (const QString problem = checkPath(roots->first(), QStringLiteral("--setup-git")); !problem.isEmpty())
            return invalid(problem);
        result.mode = TarnwellCommandLine::SetupGit;
        result.projectRoot = roots->first();
        return result;
    }
    // With neither form present, parse() goes on to the regular options.
    return std::nullopt;
}

} // namespace

TarnwellCommandLine TarnwellCommandLine::parse(const QStringList &arguments)
{
    TarnwellCommandLine result;
    // Help is tested before version, so a line asking for both shows the help. Both tests run
    // before anything else is checked, so they win even on an otherwise wrong line.
    if (asks(arguments, HelpNames)) {
        result.mode = ShowHelp;
        return result;
    }
    if (asks(arguments, VersionNames)) {
        result.mode = ShowVersion;
        return result;
    }
    // A git form ends parsing here whether it is valid or not; only nullopt falls through.
    if (std::optional<TarnwellCommandLine> git = parseGitForm(arguments))
        return *git;

    QCommandLineParser parser;
    // Lets "-check ROOT" be read like "--check ROOT" instead of as a run of one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // The options carry no descriptions because helpText() holds its own text; the value names
    // only mark that these options take a value.
    const QCommandLineOption checkOption(QStringLiteral("check"), QString(), QStringLiteral("ROOT"));
    parser.addOption(checkOption);
    const QCommandLineOption publishOption(QStringLiteral("publish"), QString(), QStringLiteral("ROOT"));
    parser.addOption(publishOption);
    const QCommandLineOption profileOption(QStringLiteral("profile"), QString(), QStringLiteral("NAME"));
    parser.addOption(profileOption);
    const QCommandLineOption exportOption(QStringLiteral("export-diagram"), QString(), QStringLiteral("ROOT"));
    parser.addOption(exportOption);
    const QCommandLineOption verboseOption(QStringLiteral("verbose"));
    parser.addOption(verboseOption);
    parser.addPositionalArgument(QStringLiteral("PROJECT_ROOT"), QString());
    // "--verbose" is a flag, also right after an option that takes a value
    // ("--check --verbose ROOT"), where the parser would take it as the value.
    QStringList rest = arguments.isEmpty() ? QStringList{QStringLiteral("tarnwell")} : arguments;
    bool verbose = false;
    // Each --verbose before "--" is removed without advancing i. "--check --verbose R" therefore
    // reaches the parser as "--check R", and R becomes the check root.
    for (qsizetype i = 1; i < rest.size() && rest.at(i) != QLatin1String("--");) {
        if (rest.at(i) == QLatin1String("--verbose")) {
            verbose = true;
            rest.removeAt(i);
        } else {
            ++i;
        }
    }
    // Unknown options and options missing their value end here with the parser's own message.
    if (!parser.parse(rest))
        return invalid(parser.errorText());
    // The loop leaves "-verbose" in place, and the parser reads it as a long option, so both
    // sources are combined. A --verbose after "--" stays a positional argument.
    verbose = verbose || parser.isSet(verboseOption);

    const QStringList positional = parser.positionalArguments();
    // This is tested before --export-diagram, so with all three options this message is the one
    // shown.
    if (parser.isSet(checkOption) && parser.isSet(publishOption))
        return invalid(QStringLiteral("--check and --publish cannot be given together"));
    // With --export-diagram, every other option is refused inside parseExportDiagram, and the
    // positional arguments serve as ITEM and OUT.
    if (parser.isSet(exportOption))
        return parseExportDiagram(parser.values(exportOption), positional,
                                  parser.isSet(checkOption) || parser.isSet(publishOption) || parser.isSet(profileOption)
                                      || verbose);
    // These pairings are checked before the per-mode branches, so the branches below only see
    // --profile together with --publish and --verbose together with --check.
    if (parser.isSet(profileOption) && !parser.isSet(publishOption))
        return invalid(QStringLiteral("--profile goes with --publish"));
    if (verbose && !parser.isSet(checkOption))
        return invalid(QStringLiteral("--verbose goes with --check"));
    if (parser.isSet(publishOption)) {
        // values() returns one entry per occurrence, so "--publish A --publish B" gives two roots
        // and is refused.
        const QStringList roots = parser.values(publishOption);
        if (roots.size() != 1)
            return invalid(QStringLiteral("--publish takes one project root"));
        // A positional argument beside --publish would be a second root: "--publish A B" is
        // refused, naming B.
        if (!positional.isEmpty())
            return invalid(QStringLiteral("--publish takes one project root; \"%1\" is one too many").arg(positional.first()));
        if (const QString problem = checkPath(roots.first(), QStringLiteral("--publish")); !problem.isEmpty())
            return invalid(problem);
        const QStringList profiles = parser.values(profileOption);
        if (profiles.size() > 1)
            return invalid(QStringLiteral("--profile takes one profile name"));
        // A profile name made only of blanks is refused; the name itself is stored untrimmed.
        if (profiles.size() == 1 && profiles.first().trimmed().isEmpty())
            return invalid(QStringLiteral("--profile needs a profile name"));
        result.mode = Publish;
        result.projectRoot = roots.first();
        // value(0) is an empty string when no --profile was given, which stands for the active
        // profile.
        result.profile = profiles.value(0);
        return result;
    }
    if (parser.isSet(checkOption)) {
        const QStringList roots = parser.values(checkOption);
        if (roots.size() != 1)
            return invalid(QStringLiteral("--check takes one project root"));
        if (!positional.isEmpty())
            return invalid(QStringLiteral("--check takes one project root; \"%1\" is one too many").arg(positional.first()));
        if (const QString problem = checkPath(roots.first(), QStringLiteral("--check")); !problem.isEmpty())
            return invalid(problem);
        result.mode = Check;
        result.projectRoot = roots.first();
        result.verbose = verbose;
        return result;
    }
    // No mode option was given, so zero or one positional argument is allowed as the root to open.
    // With none, projectRoot stays empty, meaning the most recent project.
    if (positional.size() > 1)
        return invalid(QStringLiteral("one project root at most; \"%1\" is one too many").arg(positional.at(1)));
    if (positional.size() == 1) {
        if (positional.first().isEmpty())
            return invalid(QStringLiteral("the project root is an empty path"));
        result.projectRoot = positional.first();
    }
    result.mode = OpenWindow;
    return result;
}

QString TarnwellCommandLine::helpText()
{
    return QStringLiteral(
        "Tarnwell, a workbench that documents and steers a software project.\n"
        "\n"
        "Usage:\n"
        "  tarnwell [PROJECT_ROOT]   Open the project in PROJECT_ROOT (without it, the most\n"
        "                            recent project) in the main window.\n"
        "  tarnwell --check ROOT [--verbose]\n"
        "                            Check the project in ROOT without a window and change\n"
        "                            nothing. Exit status 0: sound; 1: problems, one line\n"
        "                            each on standard output; 2: no project there or a\n"
        "                            wrong command line (message on standard error).\n"
        "                            --verbose first prints one line per content file read:\n"
        "                            documentation.xml: \"User Guide\": 3 books, 12 topics\n"
        "  tarnwell --publish ROOT [--profile NAME]\n"
        "                            Publish the project in ROOT under the profile NAME\n"
        "                            (default: the active one) without a window; progress\n"
        "                            on standard error. Exit status 0: published; 1:\n"
        "                            publishing failed (files written so far stay); 2: no\n"
        "                            project there, no such profile or a wrong command line.\n"
        "  tarnwell --export-diagram ROOT ITEM OUT\n"
        "                            Draw the diagram of the procedure or package ITEM\n"
        "                            (its title or uid) of the project in ROOT to OUT, as\n"
        "                            PNG, SVG or PDF by OUT's extension, as the diagram\n"
        "                            page shows it at 100 %: the whole page, visible layers\n"
        "                            only, no grid or selection. Writes nothing else. Exit\n"
        "                            status 0: written; 1: the diagram cannot be read or\n"
        "                            OUT cannot be written; 2: no project there, no such\n"
        "                            item, an unknown extension, OUT in the project's .tws\n"
        "                            folder or a wrong command line.\n"
        "  tarnwell --merge BASE OURS THEIRS [PATH]\n"
        "                            Merge three versions of one project file (git's merge\n"
        "                            driver: %O %A %B %P) item by item and record by record\n"
        "                            into OURS. Exit status 0: merged; 1: conflicts, ours\n"
        "                            kept for them, one line each on standard error and\n"
        "                            listed by --check; 2: a version cannot be read (OURS\n"
        "                            untouched).\n"
        "  tarnwell --setup-git ROOT Make git merge the project in ROOT with Tarnwell: the\n"
        "                            repository's merge driver and .tws/.gitattributes.\n"
        "                            Running it again changes nothing.\n"
        "  tarnwell --help           Show this help (also -h).\n"
        "  tarnwell --version        Show the program's name and version (also -v).\n"
        "\n"
        "Options take their value as \"--option VALUE\" or \"--option=VALUE\". Every form but\n"
        "the first works without a display.\n");
}

QString TarnwellCommandLine::versionText()
{
    // simplified() removes the leading and doubled spaces that GetTitle leaves for empty parts: "
    // App 2" becomes "App 2".
    const QString title = AppInfo().GetTitle(true).simplified();
    // Unless both AppName and Version are set, for instance when no metainf was read, the built-in
    // name and TW_VERSION are used instead.
    if (!AppInfo().Meta.AppName.isEmpty() && !AppInfo().Meta.Version.isEmpty())
        return title;
    return QStringLiteral("Tarnwell " TW_VERSION);
}

void TarnwellCommandLine::applyApplicationNames()
{
    // The name and version come from the build, not from metainf, so they are set even when no
    // information was read.
    QCoreApplication::setApplicationName(QStringLiteral("Tarnwell"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TW_VERSION));
    // The display name is a QGuiApplication setting. Under a QCoreApplication, or with no
    // application object, qobject_cast gives null and this step is skipped.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setApplicationDisplayName(versionText());
}
