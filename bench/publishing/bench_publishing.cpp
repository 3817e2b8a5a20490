// Publishing speed: the sample project (all milestones, every page) and a generated
// project of 200 participants with 10,000 worklist records each and 50 milestones,
// published with the progress window repainting. References in the same run: reading
// the inputs (opening the project; reading every worklist once; the raw bytes of every
// worklist). "--participants N" makes the large case smaller, for profiling.
#include "AppFolders.h"
#include "DateTimeUtils.h"
#include "RecordTable.h"
#include "TProject.h"
#include "TPublishRun.h"
#include "TPublishRunState.h"
#include "TformPublishProgress.h"

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// nsecsElapsed counts nanoseconds, and dividing by 1e6 gives fractional milliseconds.
double ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// CPU time of the process: on a shared machine it varies far less than the wall clock.
double cpuMs()
{
    // CLOCK_PROCESS_CPUTIME_ID sums CPU time over all threads of the process.
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// The list is taken by value so sorting leaves the caller's untouched. With 5 runs this returns
// index 2, the middle; for an even count it returns the upper middle.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

// Counts regular files in the folder and all its subfolders.
int countFiles(const QString &folder)
{
    int n = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++n;
    }
    return n;
}

// The time covers constructing the run as well as executing it. Any result other than rsPublished
// is reported on stderr, but the time is still returned.
double publish(TProject &project, TPublishProfile &profile, TPublishProgress *progress)
{
    QElapsedTimer t;
    t.start();
    TPublishRun run(project, profile);
    if (run.Execute(progress) != TPublishRun::rsPublished)
        std::fprintf(stderr, "milestone not found\n");
    return ms(t);
}

void benchSample(const QString &work)
{
    // `cp -a` copies the sample out of the source tree, so opening and publishing never write into
    // it.
    const QString root = work + "/sample";
    QProcess::execute("cp", {"-a", QStringLiteral(TW_SOURCE_DIR "/examples/sample"), root});
    QList<double> opens, runs;
    QString site;
    // Five rounds, each opening a fresh TProject, so every open is timed from the files.
    for (int i = 0; i < 5; ++i) {
        TProject project;
        QElapsedTimer t;
        t.start();
        project.OpenProject(root);
        opens.append(ms(t));
        TPublishProfile *profile = project.Profiles->FindByName("Everything");
        // The areas are replaced before the output folder is computed; `site` keeps the last
        // round's folder for the file count.
        profile->Areas = {100, 101, 102};
        site = TPublishRun::OutputFolder(project, *profile);
        runs.append(publish(project, *profile, nullptr));
    }
    // The ratio divides the publish median by the open median.
    std::printf("sample project, all milestones: publish %.1f ms (median of 5, %d files); open project %.1f ms; "
                "ratio %.2f\n",
                median(runs), countFiles(site), median(opens), median(runs) / median(opens));
}

void benchLarge(const QString &work, int participants)
{
    const QString root = work + "/large";
    TProject project;
    project.InitProject(root);
    project.Title = "Large";
    project.PublishPath = "../large-site";
    QList<QString> milestoneUids;
    // Versions run 1.0–1.9, 2.0–2.9 and so on up to 5.9; i = 37 gives "4.7". The uids are kept as
    // upper-case braced strings, the form written into each worklist's Milestone column.
    for (int i = 0; i < 50; ++i) {
        auto *m = static_cast<TMilestone *>(project.Milestones->Add());
        m->Version = QStringLiteral("%1.%2").arg(1 + i / 10).arg(i % 10);
        m->IsPublic = true;
        milestoneUids.append(m->Uid().toString(QUuid::WithBraces).toUpper());
    }
    QElapsedTimer gen;
    gen.start();
    // Seed 42 makes the generated worklists identical between runs.
    QRandomGenerator rng(42);
    const QStringList subjects = {"Design review", "Parser work", "Fixing the build", "Customer call",
                                  "Writing tests", "Release notes", "Refactoring the store", "Planning"};
    const QList<RecordTable::Field> fields = {{"Hours", RecordTable::Float, 0, true},
                                              {"Date", RecordTable::Date, 0, true},
                                              {"Subject", RecordTable::String, 255, true},
                                              {"Sort_Date", RecordTable::DateTime, 0, false},
                                              {"Milestone", RecordTable::String, 255, true}};
    QStringList files;
    for (int p = 0; p < participants; ++p) {
        auto *participant = static_cast<TParticipant *>(project.Participants->Add());
        participant->Fullname = QStringLiteral("Participant %1").arg(p + 1);
        RecordTable table(fields);
        // Hours are 0 to 8 in half steps, since `bounded(17)` yields 0–16. Dates fall within 3000
        // days from 1 January 2020, Sort_Date is built from the same date, and subjects get " #n"
        // with n = r % 97.
        for (int r = 0; r < 10000; ++r) {
            const int row = table.append();
            const QDate date = QDate(2020, 1, 1).addDays(int(rng.bounded(3000)));
            table.setValue(row, 0, double(rng.bounded(17)) / 2.0);
            table.setValue(row, 1, date);
            table.setValue(row, 2, subjects.at(int(rng.bounded(qint64(subjects.size())))) + QStringLiteral(" #%1").arg(r % 97));
            table.setValue(row, 3, QDateTime(date, QTime()));
            table.setValue(row, 4, milestoneUids.at(int(rng.bounded(50))));
        }
        // Each table is saved to its participant's content file before the project save, and
        // `files` keeps the paths for the reads below.
        table.save(participant->ContentFile());
        files.append(participant->ContentFile());
    }
    project.SaveProject(true);
    std::printf("generated %d x 10,000 worklist records and 50 milestones in %.1f s\n", participants, ms(gen) / 1000);

    // The floor: the bytes of every worklist, read without parsing.
    QElapsedTimer raw;
    raw.start();
    qint64 bytes = 0;
    for (const QString &f : files) {
        QFile file(f);
        if (file.open(QIODevice::ReadOnly))
            bytes += file.readAll().size();
    }
    const double rawMs = ms(raw);

    QElapsedTimer read;
    read.start();
    const double readCpu0 = cpuMs();
    // The loaded data is discarded; only the time to load each worklist once counts.
    for (const QString &f : files)
        TWorklistData::Load(f);
    const double readMs = ms(read);
    const double readCpu = cpuMs() - readCpu0;

    TPublishProfile *profile = project.Profiles->Add();
    profile->Name = "All";
    profile->Areas = {100, 101, 102};
    // The window is shown, so publishing pays for repainting the progress display.
    TformPublishProgress progress;
    progress.show();
    const double runCpu0 = cpuMs();
    const double runMs = publish(project, *profile, &progress);
    const double runCpu = cpuMs() - runCpu0;
    progress.MayClose = true;
    progress.close();
    std::printf("%d participants x 10,000 records, 50 milestones: publish %.2f s (%d files, %d progress steps); "
                "reading every worklist once %.2f s (ratio %.2f); raw read of the %.0f MB of worklists %.2f s "
                "(ratio %.1f)\n",
                participants, runMs / 1000, countFiles(TPublishRun::OutputFolder(project, *profile)), progress.Bar()->value(),
                readMs / 1000, runMs / readMs, double(bytes) / 1e6, rawMs / 1000, runMs / rawMs);
    std::printf("  CPU time: publish %.2f s, reading every worklist once %.2f s\n", runCpu / 1000, readCpu / 1000);
}

} // namespace

int main(int argc, char **argv)
{
    // Line buffering makes each result line appear as it is printed, even when stdout is a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Offscreen is used only when neither an X11 nor a Wayland display is available; otherwise the
    // progress window really appears.
    if (!qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppFolders::initialize(QStringLiteral(TW_RUNTIME_DIR), QStringLiteral("tarnwell-bench"));
    QTemporaryDir work;
    benchSample(work.path());
    // --participants N: a smaller large case, for profiling.
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--participants"));
    // N must follow the flag. Without the flag the default is 200; a non-numeric N gives 0, which
    // qMax raises to 1.
    const int participants = at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : 200;
    // "--sample-only" runs just the sample project.
    if (!args.contains("--sample-only"))
        benchLarge(work.path(), qMax(participants, 1));
    return 0;
}
