// Loads two files of a million lines into the file comparison view, compares them
// and shows the result; times the load, the comparison, ShowDiffs and the first
// paint. Run with QT_QPA_PLATFORM=offscreen; prints one line per measurement.
#include "TCodeEdit.h"
#include "TDuoscanCommands.h"
#include "TFilesFrame.h"
#include "TTextFile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {
constexpr int LineCount = 1000000;

double timed(const char *what, const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    std::printf("%-52s %10.1f ms\n", what, ms);
    std::fflush(stdout);
    return ms;
}

// File 2 is file 1 with about one line in 500 changed, added or removed.
void writePair(const QString &path1, const QString &path2)
{
    QByteArray a, b;
    a.reserve(LineCount * 64);
    b.reserve(LineCount * 64);
    QRandomGenerator random(42);
    for (int i = 0; i < LineCount; ++i) {
        const QByteArray line = "    result = compute_value(table[" + QByteArray::number(i) + "], offset + "
                                + QByteArray::number(i % 97) + ");\t/* step */\n";
        a += line;
        switch (random.bounded(1500)) {
        case 0:
            b += "    changed(" + QByteArray::number(i) + ");\n";
            break;
        case 1:
            break;
        case 2:
            b += line;
            b += "    inserted();\n";
            break;
        default:
            b += line;
        }
    }
    QFile f1(path1), f2(path2);
    if (!f1.open(QIODevice::WriteOnly) || f1.write(a) != a.size() || !f2.open(QIODevice::WriteOnly)
        || f2.write(b) != b.size())
        qFatal("cannot write the sample files");
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString p1 = dir.filePath(QStringLiteral("one.txt"));
    const QString p2 = dir.filePath(QStringLiteral("two.txt"));
    writePair(p1, p2);

    TDuoscanCommands commands;
    TFilesFrame frame(&commands);
    frame.resize(1200, 800);
    frame.show();
    frame.ActivateFileView();
    QApplication::processEvents();

    timed("LoadFile, 2 x 1,000,000 lines", [&] {
        frame.LoadFile(p1, true);
        frame.LoadFile(p2, false);
    });
    timed("LoadFile again (memory already in use once)", [&] {
        frame.LoadFile(p1, true);
        frame.LoadFile(p2, false);
    });
    TTextFile probe;
    timed("TTextFile::load + lines(), 1 file", [&] {
        probe.load(p1);
        const QStringList lines = probe.lines();
        Q_UNUSED(lines);
    });
    bool ok = false;
    timed("CompareFiles (hash, diff, ShowDiffs)", [&] { ok = frame.CompareFiles(); });
    if (!ok)
        qFatal("the comparison failed");
    std::printf("%-52s %10s\n", "summary", qPrintable(frame.SummaryText()));
    timed("ShowDiffs again", [&] { frame.ShowDiffs(); });
    timed("first paint of the view", [&] {
        QPixmap pm = frame.grab();
        Q_UNUSED(pm);
    });
    timed("scroll to the middle and paint", [&] {
        frame.LeftPane()->ScrollToLine(LineCount / 2);
        QApplication::processEvents();
        QPixmap pm = frame.grab();
        Q_UNUSED(pm);
    });
    timed("NextDiff x 100", [&] {
        for (int i = 0; i < 100; ++i)
            frame.NextDiff();
    });
    commands.ShowDiffsOnly->setChecked(true);
    timed("ShowDiffs, differences only", [&] { frame.ShowDiffs(); });
    return 0;
}
