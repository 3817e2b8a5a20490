// Times `tarnwell --check` (ProjectChecker) on a project of many large worklists
// against reading the same files raw and against parsing them with the XML reader
// alone. Usage: bench_checker [PARTICIPANTS [RECORDS]] (default 200 1000).
#include "AppFolders.h"
#include "InputFile.h"
#include "PathUtils.h"
#include "ProjectChecker.h"
#include "RecordTable.h"
#include "TParticipant.h"
#include "TProject.h"
#include "XmlDocument.h"

#include <QCoreApplication>
#include <QDate>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// A project of `participants` participants with `records` worklist records each,
// laid out like the worklists the participant page writes.
void generate(const QString &root, int participants, int records)
{
    // The project is saved with its participants before any content file is written.
    TProject p;
    p.InitProject(root);
    for (int i = 0; i < participants; ++i)
        static_cast<TParticipant *>(p.Participants->Add())->Fullname = QStringLiteral("Participant %1").arg(i);
    p.SaveProject(true);
    // The files folder is created first so that table.save has a folder to write into.
    QDir().mkpath(p.FilesFolder());
    // These fields match the worklist layout used elsewhere: hours, date, subject, sort date-time
    // and milestone, with strings sized at 255.
    const QList<RecordTable::Field> fields{{QStringLiteral("Hours"), RecordTable::Float, 0, true},
                                           {QStringLiteral("Date"), RecordTable::Date, 0, true},
                                           {QStringLiteral("Subject"), RecordTable::String, 255, true},
                                           {QStringLiteral("Sort_Date"), RecordTable::DateTime, 0, false},
                                           {QStringLiteral("Milestone"), RecordTable::String, 255, true}};
    // Every record refers to the same milestone string.
    const QString milestone = QStringLiteral("{22270167-6312-498D-A0E0-8AB8BCECF5A0}");
    for (int i = 0; i < participants; ++i) {
        RecordTable table(fields);
        for (int r = 0; r < records; ++r) {
            const int row = table.append();
            // Each record gets its own day from 2020-01-01. Hours cycle through 32 quarter steps,
            // so r = 0 gets 0.25, r = 31 gets 8.0 and r = 32 wraps back to 0.25.
            const QDate day = QDate(2020, 1, 1).addDays(r);
            table.setValue(row, 0, 0.25 * (1 + r % 32));
            table.setValue(row, 1, day);
            table.setValue(row, 2, QStringLiteral("Work item %1 of an ordinary length").arg(r));
            table.setValue(row, 3, QDateTime(day, QTime(0, 0)));
            table.setValue(row, 4, milestone);
        }
        table.save(p.Participants->Item(i)->ContentFile());
    }
}

QStringList storeFiles(const QString &root)
{
    QStringList files;
    // The walk collects every file below .tws, hidden ones included, through all subfolders.
    QDirIterator it(JoinPath(root, QStringLiteral(".tws")), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    // Sorting gives a stable order, and main relies on files.at(i) naming the bytes in
    // contents.at(i).
    files.sort();
    return files;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Application folders are set relative to the executable's directory, so the checker can find
    // what it needs from a build tree.
    AppFolders::initialize(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"), QStringLiteral("tarnwell"));
    // toInt returns 0 for text that is not a number, which gives an empty project rather than an
    // error.
    const int participants = argc > 1 ? QByteArray(argv[1]).toInt() : 200;
    const int records = argc > 2 ? QByteArray(argv[2]).toInt() : 1000;
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("bench"));
    generate(root, participants, records);
    const QStringList files = storeFiles(root);

    // The starting values exceed any real timing in milliseconds, so each measurement keeps the
    // best of the three rounds.
    double check = 1e18, raw = 1e18, parse = 1e18;
    qint64 bytes = 0;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer t;
        t.start();
        // Building the checker is inside the timed region, so its setup counts toward the check
        // time.
        ProjectChecker checker(root);
        // Any result other than Sound ends the benchmark with the checker's problems listed. A
        // generated project that fails the check would make the timings meaningless.
        if (checker.Run() != ProjectChecker::Sound) {
            std::fprintf(stderr, "the generated project is not sound:\n%s\n", qPrintable(checker.Problems().join('\n')));
            return 1;
        }
        check = std::min(check, t.nsecsElapsed() / 1e6);

        // The same files read raw, then parsed by the XML reader without a model.
        bytes = 0;
        t.restart();
        QList<QByteArray> contents;
        for (const QString &file : files) {
            QByteArray b;
            ReadInputFile(file, b);
            bytes += b.size();
            // Moving the buffer keeps this loop from copying each file's bytes.
            contents.append(std::move(b));
        }
        raw = std::min(raw, t.nsecsElapsed() / 1e6);
        t.restart();
        for (int i = 0; i < contents.size(); ++i)
            if (contents.at(i).startsWith("<?xml"))
                XmlDocument::parseRecords(contents.at(i), files.at(i), [](const XmlNode &) {});
        // The parse figure adds this round's raw read time, so it stands for reading plus parsing.
        // It is never below that round's raw time.
        parse = std::min(parse, raw + t.nsecsElapsed() / 1e6);
    }
    std::printf("%12s %8s %6s %11s %9s %9s %9s %10s %11s\n", "participants", "records", "files", "bytes", "check ms",
                "raw ms", "parse ms", "check/raw", "check/parse");
    // files.size() is cast to long long so that it matches the %lld format.
    std::printf("%12d %8d %6lld %11lld %9.1f %9.1f %9.1f %10.2f %11.2f\n", participants, records,
                static_cast<long long>(files.size()), static_cast<long long>(bytes), check, raw, parse, check / raw,
                check / parse);
    std::printf("best of 3; raw = reading every store file (ReadInputFile), parse = raw plus the XML reader's\n"
                "record-by-record parse of every XML file, without building values or a model.\n");
    return 0;
}
