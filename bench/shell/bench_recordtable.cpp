// Saves and loads a worklist-shaped record table of 100,000 records.
#include "RecordTable.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    RecordTable t({{"Hours", RecordTable::Float, 0, true},
                   {"Date", RecordTable::Date, 0, true},
                   {"Subject", RecordTable::String, 255, true},
                   {"Sort_Date", RecordTable::DateTime},
                   {"Milestone", RecordTable::String, 255, true}});
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        const int r = t.append();
        const QDate d = QDate(2020, 1, 1).addDays(i % 2000);
        t.setValue(r, 0, 0.5 + (i % 16) * 0.5);
        t.setValue(r, 1, d);
        t.setValue(r, 2, QStringLiteral("Worked on component %1 and reviewed changes").arg(i % 97));
        t.setValue(r, 3, d.startOfDay());
        t.setValue(r, 4, QStringLiteral("{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}"));
    }
    const qint64 fill = timer.restart();
    QTemporaryDir tmp;
    const QString file = tmp.filePath("worklist");
    t.save(file);
    const qint64 save = timer.restart();
    const RecordTable back = RecordTable::load(file);
    const qint64 load = timer.restart();
    std::printf("records %d: fill %lld ms, save %lld ms, load %lld ms, file %.1f MB, loaded %d\n", count,
                fill, save, load, QFileInfo(file).size() / 1e6, back.recordCount());
    return back.recordCount() == count ? 0 : 1;
}
