/*
 * Runs the tarnwell program as a child process with "--publish" on fresh copies of the example
 * project and checks its exit code, its error output and that the project's own files are left
 * unchanged. exitCodes_data lists the cases, exitCodes builds each project in a temporary folder,
 * rewrites one publish.xml attribute through editPublishXml where needed, takes a file snapshot,
 * runs the program without a display and compares. sampleSiteIsBrowsable instead publishes the
 * sample in-process through RunPublishCommand and checks the resulting site: every relative link
 * resolves, xmllint reports only known HTML 5 tags, and, if chromium is found, the DOM and
 * screenshots. initTestCase must run before either test so AppFolders points at the runtime
 * folder.
 */
#include "PublishCommand.h"
#include "PublishTestSupport.h"

#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTextStream>

namespace {

// Adjacent string literals join at compile time, so the path is fixed by the TW_RUNTIME_DIR build
// macro.
const QString program = QStringLiteral(TW_RUNTIME_DIR "/tarnwell");

// The target root is created first, so an empty source still yields the folder.
void copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    // Hidden entries are included so the project's ".tws" store is copied too.
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Each path is rebuilt under the target by cutting off the source prefix, e.g. from
        // "/src/sample" and "/src/sample/.tws/publish.xml" give to + "/.tws/publish.xml".
        const QString target = to + path.mid(from.size());
        if (QFileInfo(path).isDir())
            QDir().mkpath(target);
        else
            QFile::copy(path, target);
    }
}

// Rewrites one attribute of the sample's "publish.xml" profiles.
void editPublishXml(const QString &root, const QString &from, const QString &to)
{
    const QString path = root + "/.tws/publish.xml";
    QString text = PublishFixture::read(path);
    // The text must be present, so a case whose attribute no longer matches the sample fails here
    // instead of running on an unchanged project; a failed check returns from this helper only.
    QVERIFY2(text.contains(from), qPrintable(from));
    // Every occurrence is replaced, not only the first.
    text.replace(from, to);
    QFile f(path);
    // Truncate keeps a shorter replacement from leaving the tail of the old file behind.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

} // namespace

class TestPublishCommand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { AppFolders::initialize(QStringLiteral(TW_RUNTIME_DIR), QStringLiteral("tarnwell-tests")); }
    void exitCodes_data();
    void exitCodes();
    void sampleSiteIsBrowsable();
};

// Columns are a setup keyword, extra command-line arguments, the expected exit code and a text
// that standard error must contain; an empty text matches any output. As the rows show, 0 means
// published, 1 a run that was refused or could not find its milestone, and 2 a missing project,
// unknown profile or bad usage.
void TestPublishCommand::exitCodes_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("extraArgs");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("published, active profile") << "" << QStringList() << 0 << "Project has been published.";
    QTest::newRow("published, named profile") << "" << QStringList{"--profile", "Everything"} << 0
                                              << "Project has been published.";
    QTest::newRow("no project") << "empty" << QStringList() << 2 << "";
    QTest::newRow("unknown profile") << "" << QStringList{"--profile", "Nope"} << 2 << "no publish profile \"Nope\"";
    QTest::newRow("no active profile") << "no-active" << QStringList() << 2 << "no active publish profile";
    QTest::newRow("milestone gone") << "milestone-gone" << QStringList() << 1 << "has not been found";
    QTest::newRow("output is the project") << "publish-to-root" << QStringList{"--profile", "Everything"} << 1
                                           << "would delete the project";
    // "--profile" without its value is a usage error that points to the help text.
    QTest::newRow("bad usage") << "" << QStringList{"--profile"} << 2 << "See \"tarnwell --help\"";
}

void TestPublishCommand::exitCodes()
{
    QFETCH(QString, setup);
    QFETCH(QStringList, extraArgs);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString root = dir.path() + "/sample";
    // "empty" gives a folder with no project in it; every other setup starts from the sample copy.
    if (setup == "empty")
        QDir().mkpath(root);
    else
        copyTree(QStringLiteral(TW_SOURCE_DIR "/examples/sample"), root);
    if (setup == "no-active")
        editPublishXml(root, "<profiles active=\"Website\">", "<profiles>");
    // The milestone the profile names is swapped for an id the project does not hold.
    if (setup == "milestone-gone")
        editPublishXml(root, "milestone=\"{22270167-6312-498D-A0E0-8AB8BCECF5A0}\"",
                       "milestone=\"{11111111-2222-3333-4444-555555555555}\"");
    // Publishing into "." would put the output folder on the project itself.
    if (setup == "publish-to-root")
        editPublishXml(root, "publish-to=\"../sample-publish-all\"", "publish-to=\".\"");
    // Snapshot taken after the setup edits, so only changes made by the program count.
    const QStringList before = PublishFixture::files(root);

    QProcess p;
    // The display variables are removed so the child runs as it would on a machine with no
    // display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    p.setProcessEnvironment(env);
    p.start(program, QStringList{"--publish", root} + extraArgs);
    // waitForFinished returns false after 60 seconds, which fails the case instead of hanging.
    QVERIFY(p.waitForFinished(60000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // The failure message carries the actual code and the whole error output.
    QVERIFY2(p.exitCode() == exitCode, qPrintable(QString::number(p.exitCode()) + "\n" + err));
    QVERIFY2(err.contains(message), qPrintable(err));
    QCOMPARE(PublishFixture::files(root), before); // the project is never written
    // A successful run reports its progress on standard error and writes its site next to the
    // project: the active profile to "sample-publish", the "Everything" profile to
    // "sample-publish-all".
    if (exitCode == 0) {
        QVERIFY(err.contains("milestone "));
        QVERIFY(err.contains("section Participants"));
        QVERIFY(QFileInfo::exists(dir.path() + (extraArgs.isEmpty() ? "/sample-publish" : "/sample-publish-all")));
    }
}

void TestPublishCommand::sampleSiteIsBrowsable()
{
    QTemporaryDir dir;
    const QString root = dir.path() + "/sample";
    copyTree(QStringLiteral(TW_SOURCE_DIR "/examples/sample"), root);
    QString log;
    QTextStream err(&log);
    // The run's messages go into log instead of the console.
    QCOMPARE(RunPublishCommand(root, "Everything", err), 0);
    const QString site = dir.path() + "/sample-publish-all";

    QStringList pages;
    QDirIterator it(site, {"*.html"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        pages.append(it.next());
    // Sorting gives a fixed page order for the checks and the failure text.
    pages.sort();
    QVERIFY2(pages.size() >= 10, qPrintable(pages.join('\n')));

    // Every relative link and picture of every page leads to something that exists.
    static const QRegularExpression ref(QStringLiteral("(?:href|src)=\"([^\"#?]+)[^\"]*\""));
    int links = 0;
    for (const QString &page : std::as_const(pages)) {
        const QString html = PublishFixture::read(page);
        // Template pages are HTML 5, document topic pages XHTML.
        QVERIFY2(html.startsWith("<!DOCTYPE html>") || html.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
                 qPrintable(page));
        for (auto m = ref.globalMatch(html); m.hasNext();) {
            // Percent-encoded names are decoded first, e.g. "Plan%20A.html" becomes "Plan A.html",
            // the name on disk.
            const QString target = QUrl::fromPercentEncoding(m.next().captured(1).toUtf8());
            if (target.contains(':'))
                continue; // not relative
            // Targets resolve against the page's own folder, and cleanPath folds away "../" steps.
            const QString resolved = QDir::cleanPath(QFileInfo(page).path() + '/' + target);
            QVERIFY2(QFileInfo::exists(resolved), qPrintable(page + " -> " + target));
            ++links;
        }
    }
    // Guards against a regular expression that silently matched nothing.
    QVERIFY(links > 0);

    // libxml2's HTML parser knows no HTML 5 elements; anything else it reports is a fault.
    const QString xmllint = QStandardPaths::findExecutable("xmllint");
    // Without xmllint this check is passed over and the test goes on.
    if (!xmllint.isEmpty()) {
        for (const QString &page : std::as_const(pages)) {
            QProcess p;
            p.start(xmllint, {"--html", "--noout", page});
            QVERIFY(p.waitForFinished(30000));
            QStringList problems;
            // Only parser errors count, minus those for the HTML 5 elements listed.
            for (const QString &line : QString::fromUtf8(p.readAllStandardError()).split('\n'))
                if (line.contains(": HTML parser error") && !line.contains("Tag footer invalid")
                    && !line.contains("Tag nav invalid") && !line.contains("Tag section invalid")
                    && !line.contains("Tag main invalid") && !line.contains("Tag header invalid")
                    && !line.contains("Tag details invalid") && !line.contains("Tag summary invalid"))
                    problems.append(line);
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        }
    }

    // The site as a browser shows it.
    QString chromium = QStandardPaths::findExecutable("chromium");
    // QSKIP ends the test here as skipped; the checks above have already run.
    if (chromium.isEmpty())
        QSKIP("chromium is not installed: the browser check is skipped");
    const QString index = site + "/1.0/index.html";
    QVERIFY(QFileInfo::exists(index));
    // A throwaway profile folder keeps chromium away from any user profile and leftover state.
    QTemporaryDir profileDir;
    // Screenshots go to the build folder and stay after the test for inspection.
    const QString shots = QStringLiteral(TW_BINARY_DIR "/screenshots");
    QDir().mkpath(shots);
    const QStringList common = {"--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                                "--no-first-run", "--user-data-dir=" + profileDir.path(), "--hide-scrollbars"};
    QProcess dom;
    // "--dump-dom" prints the page's DOM as chromium built it to standard output.
    dom.start(chromium, common + QStringList{"--dump-dom", QUrl::fromLocalFile(index).toString()});
    QVERIFY(dom.waitForFinished(120000));
    const QString rendered = QString::fromUtf8(dom.readAllStandardOutput());
    QVERIFY2(rendered.contains("Milestone 1.0"), qPrintable(rendered.left(2000)));
    QVERIFY(rendered.contains("Worklist/."));
    // value(0) yields an empty string when no page matches the filter, and such entries are passed
    // over below.
    for (const QString &page : {index, site + "/1.0.1/index.html", pages.filter("/1.0/Worklist/").value(0),
                                 pages.filter("/1.0/Roadmaps/").value(0)}) {
        if (page.isEmpty())
            continue;
        // The name is the page path below the site with separators and blanks turned into '_',
        // e.g. site + "/1.0/index.html" gives "published_1.0_index.html".
        const QString name = "published_" + QString(page).mid(site.size() + 1).replace('/', '_').replace(' ', '_') + ".png";
        QProcess shot;
        shot.start(chromium, common + QStringList{"--window-size=1100,900", "--screenshot=" + shots + "/" + name,
                                                  QUrl::fromLocalFile(page).toString()});
        QVERIFY(shot.waitForFinished(120000));
        QVERIFY2(QFileInfo::exists(shots + "/" + name), qPrintable(name));
    }
}

// Documents are laid out with fonts, which takes a GUI application.
QTEST_MAIN(TestPublishCommand)
#include "tst_publishcommand.moc"
