// Saves and loads a worklist-shaped record table of 100,000 records, and measures
// the memory a load takes: read record by record, against a whole XML tree held
// together with the table (how the table was read before).
#include "RecordTable.h"
#include "XmlDocument.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <malloc.h>

namespace {
// A "Vm..." line of /proc/self/status in kB; -1 when unknown.
long statusKb(const char *key)
{
    // Reads the whole file and returns the first number after the key; "VmRSS:   51234 kB" yields
    // 51234.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Starts a new peak (Linux: "5" in clear_refs resets VmHWM) from what is resident now.
long startPeak()
{
    // `malloc_trim(0)` first returns freed heap memory to the system, so the baseline reflects
    // only memory still in use.
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
    return statusKb("VmRSS:");
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // An optional first argument replaces the default record count.
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    RecordTable t({{"Hours", RecordTable::Float, 0, true},
                   {"Date", RecordTable::Date, 0, true},
                   {"Subject", RecordTable::String, 255, true},
                   {"Sort_Date", RecordTable::DateTime},
                   {"Milestone", RecordTable::String, 255, true}});
    QElapsedTimer timer;
    timer.start();
    // Hours cycle from 0.5 to 8.0, dates cycle over 2000 days, subjects over 97 values, and every
    // record gets the same milestone string.
    for (int i = 0; i < count; ++i) {
        const int r = t.append();
        const QDate d = QDate(2020, 1, 1).addDays(i % 2000);
        t.setValue(r, 0, 0.5 + (i % 16) * 0.5);
        t.setValue(r, 1, d);
        t.setValue(r, 2, QStringLiteral("Worked on component %1 and reviewed changes").arg(i % 97));
        t.setValue(r, 3, d.startOfDay());
        t.setValue(r, 4, QStringLiteral("{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}"));
    }
    // `restart` returns the milliseconds since the last start, so each phase is timed separately.
    const qint64 fill = timer.restart();
    QTemporaryDir tmp;
    const QString file = tmp.filePath("worklist");
    t.save(file);
    const qint64 save = timer.restart();
    // The filled table is cleared before the baseline so its memory is not held while the load is
    // measured.
    t.clear();
    long base = startPeak();
    timer.restart();
    const RecordTable back = RecordTable::load(file);
    const qint64 load = timer.restart();
    // The peak minus the baseline is the most memory the load needed; `tableKb` is what stays
    // resident once it is done.
    const long recordsPeak = statusKb("VmHWM:") - base;
    const long tableKb = statusKb("VmRSS:") - base;
    std::printf("records %d: fill %lld ms, save %lld ms, load %lld ms, file %.1f MB, loaded %d\n", count,
                fill, save, load, QFileInfo(file).size() / 1e6, back.recordCount());
    long treePeak = -1;
    {
        base = startPeak();
        QFile in(file);
        if (in.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = in.readAll();
            const XmlDocument tree = XmlDocument::parse(bytes, file);
            const RecordTable table = RecordTable::fromBytes(bytes, file);
            treePeak = statusKb("VmHWM:") - base;
        }
    }
    // A zero or negative record peak prints a ratio of 0 instead of dividing by it.
    std::printf("memory of a load: record by record %.1f MB at peak (the table keeps %.1f MB); "
                "with the whole XML tree %.1f MB at peak; ratio %.2f\n",
                recordsPeak / 1024.0, tableKb / 1024.0, treePeak / 1024.0,
                recordsPeak > 0 ? double(treePeak) / double(recordsPeak) : 0.0);
    // The exit code is 1 when the loaded record count differs from the count written.
    return back.recordCount() == count ? 0 : 1;
}
