// "tarnwell --export-diagram ROOT ITEM OUT" run as a CI job runs it: the program,
// no display, the sample project; the pictures checked by real readers.

#include "DiagramExport.h"
#include "TWorkflow.h"
#include "TWorkflowEngineCore.h"
#include "TWorkflowLayer.h"
#include "TWorkflowLayerCollection.h"
#include "TWorkflowRectangle.h"
#include "TWorkflowStyle.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// The built program runs as a separate process, so these tests see its exit code and stderr as a
// command-line user would.
const QString program = QStringLiteral(TW_RUNTIME_DIR "/tarnwell");
// The sample's procedure and package (ids as the project keeps them).
const QString releaseTitle = QStringLiteral("Release procedure");

// code stays -1 when the process timed out or crashed. err holds all of its standard error,
// decoded as UTF-8.
struct Run
{
    int code = -1;
    QString err;
};

// Without any display: no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM.
Run run(const QStringList &arguments)
{
    // The export gets 120 seconds. If it takes longer, the default Run is returned, with code -1
    // and no stderr.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.start(program, QStringList{QStringLiteral("--export-diagram")} + arguments);
    if (!p.waitForFinished(120000))
        return {};
    // A crash reports -1 instead of the exit code, which has no meaning after an abnormal exit.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError())};
}

// Every file of a tree with a digest of its bytes.
QMap<QString, QByteArray> snapshot(const QString &root)
{
    // Keys are paths with the root prefix cut off, and values are SHA-1 digests. Hidden entries
    // are included so the .tws store is covered, and files that cannot be opened are left out.
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            files.insert(path.mid(root.size()), QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1));
    }
    return files;
}

// The uid of the sample's first item in a collection file.
QString firstUid(const QString &root, const QString &collection)
{
    // Reads the collection file in the project's .tws store and takes the 38 characters after the
    // first uid=", the length of a UUID written with braces. An unreadable file or a missing uid
    // gives an empty string.
    QFile f(root + QStringLiteral("/.tws/") + collection);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QString text = QString::fromUtf8(f.readAll());
    const qsizetype at = text.indexOf(QStringLiteral("uid=\""));
    return at < 0 ? QString() : text.mid(at + 5, 38);
}

} // namespace

class TestExportDiagram : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void exitCodes_data();
    void exitCodes();
    void picturesReadersAccept();
    void pageAreaHoldsThePageAndWhatLiesOutside();
    void svgKeepsPictureFills_data();
    void svgKeepsPictureFills();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
};

void TestExportDiagram::init()
{
    // Each test copies the sample into a fresh temporary folder, under the name sample; the copy
    // must succeed.
    m_dir = std::make_unique<QTemporaryDir>();
    m_root = m_dir->filePath(QStringLiteral("sample"));
    QCOMPARE(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), QStringLiteral(TW_SOURCE_DIR "/examples/sample"), m_root}),
             0);
}

// Each row gives the item, the output path, a setup step, the expected exit code and text that
// stderr must contain, where empty text means nothing is checked. The item is a title, a
// case-changed title, or uid: plus the collection file whose first uid is used. The rows expect 0
// for success, 2 for refused arguments and 1 for read or write failures.
void TestExportDiagram::exitCodes_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("svg by title") << releaseTitle << "release.svg" << "" << 0 << "";
    QTest::newRow("title in another case") << releaseTitle.toUpper() << "release.png" << "" << 0 << "";
    QTest::newRow("png by uid") << "uid:procedures.xml" << "release.png" << "" << 0 << "";
    QTest::newRow("package as PDF") << "uid:packages.xml" << "package.PDF" << "" << 0 << "";
    QTest::newRow("package never saved: its sample") << "uid:packages.xml" << "package.png" << "no package file" << 0 << "";
    QTest::newRow("unknown extension") << releaseTitle << "release.gif" << "" << 2 << ".png, .svg or .pdf";
    QTest::newRow("no such item") << "Nothing like it" << "x.png" << "" << 2 << "no procedure or package \"Nothing like it\"";
    QTest::newRow("no project") << releaseTitle << "x.png" << "no project" << 2 << "";
    QTest::newRow("into the store") << releaseTitle << ".tws/x.png" << "" << 2 << "store";
    QTest::newRow("unreadable diagram") << releaseTitle << "x.png" << "broken procedure" << 1 << "cannot be read";
    QTest::newRow("folder cannot be written") << releaseTitle << "missing/folder/x.png" << "" << 1 << "could not be written";
}

void TestExportDiagram::exitCodes()
{
    QFETCH(QString, item);
    QFETCH(QString, out);
    QFETCH(QString, setup);
    QFETCH(int, code);
    QFETCH(QString, message);
    // uid: rows are resolved against this test's copy, so the id is whatever that copy holds.
    if (item.startsWith(QStringLiteral("uid:")))
        item = firstUid(m_root, item.mid(4));
    QVERIFY(!item.isEmpty());
    QString root = m_root;
    // no project points at an empty folder. no package file deletes the first package's content,
    // so its built-in sample is exported. broken procedure overwrites the procedure's content with
    // a diagram that inherits a missing style.
    if (setup == QLatin1String("no project")) {
        root = m_dir->filePath(QStringLiteral("empty"));
        QDir().mkpath(root);
    } else if (setup == QLatin1String("no package file")) {
        QVERIFY(QFile::remove(m_root + QStringLiteral("/.tws/Files/") + firstUid(m_root, QStringLiteral("packages.xml"))));
    } else if (setup == QLatin1String("broken procedure")) {
        QFile f(m_root + QStringLiteral("/.tws/Files/") + firstUid(m_root, QStringLiteral("procedures.xml")));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("<wml><workflow><layers><layer><object class=\"TWorkflowRectangle\"><style inherit=\"Gone\"/>"
                "</object></layer></layers></workflow></wml>");
    }
    // The snapshot is taken after setup, so the later comparison covers only what the export does.
    const QMap<QString, QByteArray> before = snapshot(root);
    // Only .tws targets land inside the project; all others go in the temporary folder beside it,
    // outside the snapshot.
    const QString target = out.startsWith(QLatin1String(".tws")) ? root + QLatin1Char('/') + out : m_dir->filePath(out);
    const Run r = run({root, item, target});
    QVERIFY2(r.code == code, qPrintable(QStringLiteral("exit %1: %2").arg(r.code).arg(r.err)));
    if (!message.isEmpty())
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // The project is only read.
    QCOMPARE(snapshot(root), before);
    // The output exists exactly when the exit code is 0, so refusals and failures leave no file
    // behind.
    QCOMPARE(QFileInfo::exists(target), code == 0);
    // Success says nothing of its own (Qt may still note a missing runtime folder).
    if (code == 0)
        QVERIFY2(!r.err.contains(QStringLiteral("tarnwell:")), qPrintable(r.err));
    // For an unreadable diagram, the message must also name the procedure by its title.
    if (setup == QLatin1String("broken procedure"))
        QVERIFY2(r.err.contains(QStringLiteral("procedure \"%1\"").arg(releaseTitle)), qPrintable(r.err));
}

// The PNG goes to the build tree's screenshots folder so it stays after the run; the SVG and PDF
// go to the temporary folder. A second export, by the title Installer, must succeed as well.
void TestExportDiagram::picturesReadersAccept()
{
    const QString shots = QStringLiteral(TW_BINARY_DIR "/screenshots");
    QDir().mkpath(shots);
    const QString png = shots + QStringLiteral("/export-release.png");
    const QString svg = m_dir->filePath(QStringLiteral("release.svg"));
    const QString pdf = m_dir->filePath(QStringLiteral("release.pdf"));
    for (const QString &out : {png, svg, pdf}) {
        const Run r = run({m_root, releaseTitle, out});
        QVERIFY2(r.code == 0, qPrintable(r.err));
    }
    QCOMPARE(run({m_root, QStringLiteral("Installer"), shots + QStringLiteral("/export-package.png")}).code, 0);

    // The PNG: the page at 100 %, its background white, the title's text dark.
    const QImage image(png);
    QVERIFY(!image.isNull());
    QVERIFY(image.width() >= 800 && image.height() >= 500);
    // A pixel two in from the bottom-right corner must be pure white.
    QCOMPARE(image.pixelColor(image.width() - 2, image.height() - 2), QColor(Qt::white));

    // The PDF through qpdf.
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
    // A missing checker skips the rest of the test, the browser comparison included.
    if (!qpdf.waitForStarted())
        QSKIP("qpdf is not installed");
    QVERIFY(qpdf.waitForFinished(60000));
    const QString checked = QString::fromUtf8(qpdf.readAllStandardOutput() + qpdf.readAllStandardError());
    QVERIFY2(qpdf.exitCode() == 0, qPrintable(checked));
    QVERIFY2(checked.contains(QStringLiteral("No syntax or stream encoding errors")), qPrintable(checked));

    // The SVG as a browser shows it: the same drawing as the PNG.
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty())
        QSKIP("chromium is not installed: the browser check is skipped");
    QTemporaryDir profile;
    const QString shot = shots + QStringLiteral("/export-release-svg-in-chromium.png");
    QFile::remove(shot);
    QProcess browser;
    // The browser window is sized to the PNG, so both images share one pixel grid for the
    // comparison below. The temporary profile folder keeps the browser away from any existing user
    // profile.
    browser.start(chromium, {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                             QStringLiteral("--no-first-run"), QStringLiteral("--hide-scrollbars"),
                             QStringLiteral("--user-data-dir=") + profile.path(),
                             QStringLiteral("--window-size=%1,%2").arg(image.width()).arg(image.height()),
                             QStringLiteral("--screenshot=") + shot, QUrl::fromLocalFile(svg).toString()});
    QVERIFY(browser.waitForFinished(120000));
    const QImage seen(shot);
    QVERIFY2(!seen.isNull(), qPrintable(QString::fromUtf8(browser.readAllStandardError())));
    // Pixels inside shapes (their fill) match the PNG's closely.
    int compared = 0, close = 0;
    // Samples every 29th column and every 23rd row from (10, 10) within both images. A point
    // counts as close when the red, green and blue differences add up to less than 40. For a 900
    // by 600 image that gives 31 columns by 26 rows, 806 points, of which at least 726 must be
    // close to meet 90 %.
    for (int y = 10; y < qMin(seen.height(), image.height()); y += 23)
        for (int x = 10; x < qMin(seen.width(), image.width()); x += 29) {
            const QColor a = image.pixelColor(x, y), b = seen.pixelColor(x, y);
            ++compared;
            if (qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) < 40)
                ++close;
        }
    QVERIFY2(close * 100 >= compared * 90, qPrintable(QStringLiteral("%1 of %2 close").arg(close).arg(compared)));
}

void TestExportDiagram::pageAreaHoldsThePageAndWhatLiesOutside()
{
    TWorkflowEngineCore core;
    TWorkflow &w = *core.RootWorkflow();
    w.PageInfo().PageWidth = 300;
    w.PageInfo().PageHeight = 200;
    // Without objects, the area is just the page. The rectangle spans x -20 to 30 and y 150 to
    // 250, so its union with the 300 by 200 page runs from x -20 to 300 and y 0 to 250, which is
    // QRect(-20, 0, 320, 250).
    QCOMPARE(DiagramExport::PageArea(w), QRect(0, 0, 300, 200));
    TWorkflowLayer *layer = w.Layers()->Item(0);
    auto *shape = static_cast<TWorkflowRectangle *>(layer->AddObject(std::make_unique<TWorkflowRectangle>(layer)));
    shape->SetBounds(-20, 150, 50, 100);
    shape->Style()->Fill()->SetColor(0xFFFF0000);
    QCOMPARE(DiagramExport::PageArea(w), QRect(-20, 0, 320, 250));
    const QImage image = DiagramExport::RenderPage(core, w);
    QCOMPARE(image.size(), QSize(320, 250));
    // The image starts at the area's left edge, so image pixel (5, 200) is page point (-15, 200),
    // inside the red rectangle.
    QCOMPARE(image.pixelColor(5, 200), QColor(Qt::red));
    // A hidden layer's objects neither show nor widen the page.
    layer->SetVisible(false);
    QCOMPARE(DiagramExport::PageArea(w), QRect(0, 0, 300, 200));
    // FormatOf ignores case but needs the exact extension, so .svgz is not taken as SVG.
    QCOMPARE(DiagramExport::FormatOf(QStringLiteral("a.SVG")), DiagramExport::Format::Svg);
    QCOMPARE(DiagramExport::FormatOf(QStringLiteral("a.svgz")), DiagramExport::Format::Unknown);
}

void TestExportDiagram::svgKeepsPictureFills_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("hatch") << int(fkHatch);
    QTest::newRow("path gradient") << int(fkGradient);
}

void TestExportDiagram::svgKeepsPictureFills()
{
    // SVG knows no pattern brushes: a hatch or a path gradient must not come out
    // as a flat colour, so it goes in as a picture of the filled area.
    QFETCH(int, kind);
    // Both rows give a non-solid fill, and the gradient row also sets the ellipse style. The SVG
    // must then hold an image element, and once the fill is switched back to solid it must hold
    // none.
    TWorkflowEngineCore core;
    TWorkflowLayer *layer = core.RootWorkflow()->Layers()->Item(0);
    auto *shape = static_cast<TWorkflowRectangle *>(layer->AddObject(std::make_unique<TWorkflowRectangle>(layer)));
    shape->SetBounds(20, 20, 120, 60);
    shape->Style()->Fill()->SetKind(TFillKind(kind));
    if (kind == fkGradient)
        shape->Style()->Fill()->Gradient()->GradientStyle = wgsEllipse;
    const QByteArray svg = DiagramExport::PageBytes(core, *core.RootWorkflow(), DiagramExport::Format::Svg, QString());
    QVERIFY(svg.contains("<image"));
    // A plain solid fill stays vector.
    shape->Style()->Fill()->SetKind(fkSolid);
    QVERIFY(!DiagramExport::PageBytes(core, *core.RootWorkflow(), DiagramExport::Format::Svg, QString()).contains("<image"));
}

QTEST_MAIN(TestExportDiagram)
#include "tst_exportdiagram.moc"
