// Opens a pair of million-line files the way `duoscan A B` does - a fresh process
// that creates the window, reads, compares and paints - and sets its time and peak
// memory beside those of `duoscan --report - A B` on the same pair. Then times the
// steps of the file comparison view one by one.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_filesframe [LINES]
//
// Each process is timed from its start to its exit; peak memory is its largest
// resident set. The window process exits as soon as the compared view is painted.
#include "TCodeEdit.h"
#include "TDuoscanCommands.h"
#include "TFilesFrame.h"
#include "TMainForm.h"
#include "TTextFile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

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

// File 2 is file 1 with about one line in 500 changed, added or removed. Written in
// pieces, so that this process stays small.
void writePair(const QString &path1, const QString &path2, int lineCount)
{
    QFile f1(path1), f2(path2);
    if (!f1.open(QIODevice::WriteOnly) || !f2.open(QIODevice::WriteOnly))
        qFatal("cannot write the sample files");
    QByteArray a, b;
    QRandomGenerator random(42);
    for (int i = 0; i < lineCount; ++i) {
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
        if (a.size() > (1 << 20) || i + 1 == lineCount) {
            if (f1.write(a) != a.size() || f2.write(b) != b.size())
                qFatal("cannot write the sample files");
            a.clear();
            b.clear();
        }
    }
}

struct ProcessFigures
{
    double ms = 0;
    double peakMB = 0;
    int status = -1;
};

// Runs a program with standard output thrown away; best time and largest peak of runs.
ProcessFigures runProcess(const QStringList &arguments, int runs)
{
    ProcessFigures best;
    best.ms = 1e300;
    for (int run = 0; run < runs; ++run) {
        std::vector<QByteArray> args;
        for (const QString &a : arguments)
            args.push_back(QFile::encodeName(a));
        std::vector<char *> argv;
        for (QByteArray &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        QElapsedTimer clock;
        clock.start();
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            qFatal("cannot start %s", argv[0]);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) != pid)
            qFatal("lost the child process");
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        best.ms = std::min(best.ms, ms);
        best.peakMB = std::max(best.peakMB, double(usage.ru_maxrss) / 1024.0);
        best.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return best;
}

// The window process: what `duoscan A B` does, then exit once the compared view is
// painted. Exit status 0 when it was.
int windowMain(int argc, char **argv, const QString &path1, const QString &path2)
{
    QApplication app(argc, argv);
    QTemporaryDir config;
    TMainForm window(config.filePath(QStringLiteral("Duoscan.ini")));
    window.resize(1200, 800);
    window.show();
    window.Start({path1, path2});
    if (!window.FilesFrame()->Compared())
        return 3;
    const QPixmap painted = window.grab();
    // The clock stops at the painted view: leave without tearing the window down.
    std::_Exit(painted.isNull() ? 4 : 0);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--window") == 0)
        return windowMain(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    const int lineCount = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000000;

    QTemporaryDir dir;
    const QString p1 = dir.filePath(QStringLiteral("one.txt"));
    const QString p2 = dir.filePath(QStringLiteral("two.txt"));
    writePair(p1, p2, lineCount);
    const double filesMB = double(QFileInfo(p1).size() + QFileInfo(p2).size()) / (1024.0 * 1024.0);
    std::printf("pair: %d lines, %.1f MB together\n", lineCount, filesMB);

    const QString self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    const ProcessFigures report = runProcess({QStringLiteral(TW_RUNTIME_DIR "/duoscan"), QStringLiteral("--report"),
                                              QStringLiteral("-"), p1, p2},
                                             3);
    const ProcessFigures window = runProcess({self, QStringLiteral("--window"), p1, p2}, 3);
    std::printf("%-40s %10.1f ms %8.1f MB  (exit %d)\n", "duoscan --report - A B", report.ms, report.peakMB,
                report.status);
    std::printf("%-40s %10.1f ms %8.1f MB  (exit %d)\n", "window: start to compared, painted view", window.ms,
                window.peakMB, window.status);
    std::printf("%-40s %10.2f x time %6.2f x the files' size in memory\n", "window against report",
                window.ms / report.ms, window.peakMB / filesMB);
    std::printf("\nSteps of the file view, in one process:\n");
    std::fflush(stdout);

    QApplication app(argc, argv);
    TDuoscanCommands commands;
    TFilesFrame frame(&commands);
    frame.resize(1200, 800);
    frame.show();
    frame.ActivateFileView();
    QApplication::processEvents();

    timed("LoadFile, both files", [&] {
        frame.LoadFile(p1, true);
        frame.LoadFile(p2, false);
    });
    TTextFile probe;
    timed("TTextFile::load, hashed, 1 file", [&] {
        TTextLoadOptions options;
        options.Hash = true;
        probe.load(p1, nullptr, options);
    });
    bool ok = false;
    timed("CompareFiles (diff, pairing, ShowDiffs)", [&] { ok = frame.CompareFiles(); });
    if (!ok)
        qFatal("the comparison failed");
    std::printf("%-52s %10s\n", "summary", qPrintable(frame.SummaryText()));
    timed("ShowDiffs again", [&] { frame.ShowDiffs(); });
    timed("first paint of the view", [&] {
        QPixmap pm = frame.grab();
        Q_UNUSED(pm);
    });
    timed("scroll to the middle and paint", [&] {
        frame.LeftPane()->ScrollToLine(lineCount / 2);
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
