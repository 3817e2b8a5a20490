// bench_merge [records [changes [keep-dir]]]: a worklist of 100,000 records (default) changed on
// two branches by a few hundred edits each (records changed, deleted and added at
// random places), merged three ways. References from the same run: reading the
// three files' bytes, scanning their records as publishing does (RecordScanner) and
// loading them into record tables as the worklist page does. Also times
// "tarnwell --merge", the command git runs, when the program is built.

#include "InputFile.h"
#include "ProjectFileMerge.h"
#include "RecordScanner.h"
#include "RecordTable.h"
#include "WorkListModel.h"
#include "XmlDocument.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

namespace {

// The record number n fixes the date, at 40 records a day, and the "Work item n" prefix. The
// random generator supplies the hours and the number after the colon. For example, n = 85 falls on
// 2020-01-03.
void setRecord(RecordTable &t, int row, int n, QRandomGenerator &random)
{
    const QDate date = QDate(2020, 1, 1).addDays(n / 40);
    // bounded(1, 33) yields 1 to 32, so the hours run from 0.25 to 8.0 in quarter steps.
    t.setValue(row, 0, double(random.bounded(1, 33)) / 4);
    t.setValue(row, 1, date);
    t.setValue(row, 2, QStringLiteral("Work item %1: %2").arg(n).arg(random.bounded(1000000)));
    t.setValue(row, 3, date.startOfDay());
    // The last character varies with n % 10, so the records share ten distinct milestone strings.
    t.setValue(row, 4, QStringLiteral("{22270167-6312-498D-A0E0-8AB8BCECF5A%1}").arg(n % 10));
}

// A branch: changes records, deletes some and adds others, about changes/3 each.
RecordTable branch(const RecordTable &base, int changes, quint32 seed, int firstNew)
{
    // A fixed seed per branch makes each branch's edits the same on every run, and the two seeds
    // give the branches different edits.
    QRandomGenerator random(seed);
    RecordTable t = base;
    // Only the subject column is changed. A row may be picked twice, so fewer distinct records
    // than changes/3 may end up changed.
    for (int i = 0; i < changes / 3; ++i)
        t.setValue(random.bounded(t.recordCount()), 2, QStringLiteral("Changed on branch %1, edit %2").arg(seed).arg(i));
    // Removals come after the edits and draw from the shrinking count, so an edited record may be
    // deleted.
    for (int i = 0; i < changes / 3; ++i)
        t.remove(random.bounded(t.recordCount()));
    for (int i = 0; i < changes / 3; ++i)
        setRecord(t, t.insert(random.bounded(t.recordCount() + 1)), firstNew + i, random);
    return t;
}

double seconds(const QElapsedTimer &timer)
{
    // The elapsed time is converted from nanoseconds to seconds.
    return double(timer.nsecsElapsed()) / 1e9;
}

// Processor time of this process: on a shared machine the wall clock also counts
// the time other processes had the processor.
double cpuSeconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int records = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const int changes = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 300;

    // The fixed seed gives the same base worklist, byte for byte, on every run with the same
    // arguments.
    QRandomGenerator random(1);
    RecordTable base(WorkListModel::WorkDataFields());
    for (int n = 0; n < records; ++n)
        setRecord(base, base.append(), n, random);
    QTemporaryDir dir;
    // Passing a keep-dir stops the temporary folder from being deleted, so it can be renamed at
    // the end.
    if (argc > 3)
        dir.setAutoRemove(false);
    const QString files[3] = {dir.filePath(QStringLiteral("base")), dir.filePath(QStringLiteral("ours")),
                              dir.filePath(QStringLiteral("theirs"))};
    base.save(files[0]);
    // Ours and theirs number their new records from records and from records * 2, so added records
    // on the two branches cannot share a subject prefix with each other or with base.
    branch(base, changes, 2, records).save(files[1]);
    branch(base, changes, 3, records * 2).save(files[2]);
    std::printf("worklist: %d records, %d changes on each branch, %.1f MB a file\n", records, changes,
                double(QFileInfo(files[0]).size()) / 1e6);

    // The starting values exceed any real timing, so each minimum takes the first round's value.
    // Wall and processor minimums are kept separately and may come from different rounds.
    double bytesBest = 1e9, scanBest = 1e9, loadBest = 1e9, mergeBest = 1e9;
    double scanCpu = 1e9, loadCpu = 1e9, mergeCpu = 1e9;
    int conflicts = 0;
    QByteArray merged;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer timer;
        timer.start();
        QByteArray bytes[3];
        for (int i = 0; i < 3; ++i)
            ReadInputFile(files[i], bytes[i]);
        bytesBest = qMin(bytesBest, seconds(timer));

        timer.restart();
        double cpu = cpuSeconds();
        // The scan reads each file again, so its timing includes the reading, just as the merge
        // timing below does.
        for (int i = 0; i < 3; ++i) {
            QByteArray b;
            ReadInputFile(files[i], b);
            int count = 0;
            RecordScanner::scan(b, [&](int, const QList<RecordScanner::Field> &) { ++count; }, [&] { count = 0; });
        }
        scanBest = qMin(scanBest, seconds(timer));
        scanCpu = qMin(scanCpu, cpuSeconds() - cpu);

        timer.restart();
        cpu = cpuSeconds();
        // The loaded tables are discarded. Only the time to build them counts.
        for (const QString &f : files)
            RecordTable::load(f);
        loadBest = qMin(loadBest, seconds(timer));
        loadCpu = qMin(loadCpu, cpuSeconds() - cpu);

        timer.restart();
        cpu = cpuSeconds();
        // The merge timing covers reading the three files, merging them and writing the result
        // atomically, the work of a whole merge run.
        for (int i = 0; i < 3; ++i)
            ReadInputFile(files[i], bytes[i]);
        const FileMergeResult r = MergeProjectFile(bytes[0], bytes[1], bytes[2]);
        WriteFileAtomically(dir.filePath(QStringLiteral("merged")), r.bytes);
        mergeBest = qMin(mergeBest, seconds(timer));
        mergeCpu = qMin(mergeCpu, cpuSeconds() - cpu);
        // Every round merges the same inputs, so keeping the last round's conflicts and bytes
        // loses nothing.
        conflicts = int(r.conflicts.size());
        merged = r.bytes;
    }
    // The merged bytes are parsed outside any timing, only to report how many records the merge
    // produced.
    const int mergedRecords = RecordTable::fromBytes(merged, QStringLiteral("merged")).recordCount();
    std::printf("reading the three files' bytes:           %.3f s\n", bytesBest);
    std::printf("scanning their records (RecordScanner):    %.3f s (processor %.3f s)\n", scanBest, scanCpu);
    std::printf("loading them as record tables (the page):  %.3f s (processor %.3f s)\n", loadBest, loadCpu);
    std::printf("merge (read, merge, write):                %.3f s (processor %.3f s) = %.2f x the scan, %.2f x the load; "
                "%d records, %d conflicts\n",
                mergeBest, mergeCpu, mergeBest / scanBest, mergeBest / loadBest, mergedRecords, conflicts);

    // The command's path comes from a build-time macro, and this part is skipped when no program
    // exists there.
    const QString tarnwell = QStringLiteral(TW_RUNTIME_DIR "/tarnwell");
    if (QFileInfo::exists(tarnwell)) {
        double commandBest = 1e9;
        for (int round = 0; round < 3; ++round) {
            // QFile::copy does not overwrite an existing file, so the old copy is removed first.
            // This gives each round a fresh ours, in case the previous run of the command changed
            // it.
            QFile::remove(dir.filePath(QStringLiteral("A")));
            QFile::copy(files[1], dir.filePath(QStringLiteral("A")));
            QElapsedTimer timer;
            timer.start();
            QProcess process;
            // The command's error output is discarded so that it does not mix with the report.
            process.setStandardErrorFile(QProcess::nullDevice());
            process.start(tarnwell, {QStringLiteral("--merge"), files[0], dir.filePath(QStringLiteral("A")), files[2]});
            // A timeout of -1 waits however long the merge takes.
            process.waitForFinished(-1);
            const int rc = process.exitCode();
            commandBest = qMin(commandBest, seconds(timer));
            // Exit codes 0 and 1 both pass without a message. Any other code is printed.
            if (rc != 0 && rc != 1)
                std::printf("tarnwell --merge failed: %d\n", rc);
        }
        std::printf("tarnwell --merge (the command):            %.3f s = %.2f x the scan, %.2f x the load\n", commandBest,
                    commandBest / scanBest, commandBest / loadBest);
    }
    // The 2 s goal is judged separately for wall-clock time and processor time.
    std::printf("goal: under 2 s: %s (processor time: %s)\n", mergeBest < 2.0 ? "met" : "NOT met", mergeCpu < 2.0 ? "met" : "NOT met");
    // The rename runs only when a keep-dir was given. If it fails, the folder stays where it is,
    // since auto-removal was already turned off.
    if (argc > 3 && !QDir().rename(dir.path(), QString::fromLocal8Bit(argv[3])))
        std::printf("the files stay in %s\n", qPrintable(dir.path()));
    return 0;
}
