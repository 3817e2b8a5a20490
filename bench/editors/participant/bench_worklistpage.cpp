// Opens a worklist of 100,000 records in the worklist page: loading and grouping,
// the first paint, moving one record to another month, sorting by a column, saving.
#include "AppFolders.h"
#include "RecordGrid.h"
#include "RecordGridView.h"
#include "TProject.h"
#include "TfrmParticipant.h"
#include "WorkListModel.h"
#include "XmlValues.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv)
{
    // The offscreen platform is set only when the caller has not chosen one, so the benchmark runs
    // without a display but can still be pointed at a real platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // toInt gives 0 for text that is not a number, so a bad argument yields an empty worklist
    // rather than an error.
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    QTemporaryDir tmp;
    AppFolders::initialize(tmp.path(), QStringLiteral("tarnwell-bench"));
    TProject project;
    project.InitProject(tmp.path());
    QStringList milestones;
    // The records refer to these milestones by their formatted Uid. Record i takes milestone i %
    // 5, so record 17 gets the third one.
    for (int i = 0; i < 5; ++i) {
        auto *m = static_cast<TMilestone *>(project.Milestones->Add());
        m->Version = QString::number(i + 1);
        milestones.append(Xml::formatGuid(m->Uid()));
    }
    auto *participant = static_cast<TParticipant *>(project.Participants->Add());

    RecordTable t(WorkListModel::WorkDataFields());
    // The column indices follow the order the sample tool sets by name: hours, date, subject, sort
    // date-time and milestone. For i = 17 the record gets 1.0 hours, the date 2020-01-18 and
    // "component 17".
    for (int i = 0; i < count; ++i) {
        const int r = t.append();
        // The dates repeat every 2000 records, so they span 2020-01-01 to 1999 days later,
        // whatever the record count.
        const QDate d = QDate(2020, 1, 1).addDays(i % 2000);
        t.setValue(r, 0, 0.5 + (i % 16) * 0.5);
        t.setValue(r, 1, d);
        t.setValue(r, 2, QStringLiteral("Worked on component %1 and reviewed changes").arg(i % 97));
        t.setValue(r, 3, d.startOfDay());
        t.setValue(r, 4, milestones.at(i % milestones.size()));
    }
    const QString file = participant->ContentFile();
    t.save(file);

    QElapsedTimer timer;
    timer.start();
    // The same file is read without any page, as a baseline for the page's load time below.
    const int read = RecordTable::load(file).recordCount();
    const qint64 readOnly = timer.restart();
    TfrmParticipant frame;
    frame.Item = participant;
    frame.resize(900, 700);
    frame.LoadContent(file);
    frame.Activate();
    const qint64 load = timer.restart();
    frame.show();
    // Pending events from show() are handled first, so the forced repaint that follows is timed on
    // a laid-out window.
    QApplication::processEvents();
    frame.repaint();
    const qint64 paint = timer.restart();
    RecordGroupModel *groups = frame.WorkGrid()->groups();
    const int dateField = frame.WorkData()->fieldIndex(QStringLiteral("Date"));
    // The edit goes through the group model, not the record table, so the timing includes whatever
    // regrouping that one changed date causes.
    groups->setData(groups->indexOfSourceRow(count / 2, dateField), QDate(2021, 7, 4));
    QApplication::processEvents();
    const qint64 move = timer.restart();
    frame.WorkGrid()->view()->sortByColumn(0, Qt::DescendingOrder);
    QApplication::processEvents();
    const qint64 sort = timer.restart();
    frame.SaveContent();
    const qint64 save = timer.restart();
    std::printf("file read alone %lld ms (%d records)\n", readOnly, read);
    std::printf("records %d in %d groups: load+group %lld ms, first paint %lld ms, move one record %lld ms, "
                "sort %lld ms, save %lld ms\n",
                count, groups->groupCount(), load, paint, move, sort, save);
    // The exit status is 0 only when the group model reports exactly 12 groups after the edit and
    // the sort.
    return groups->groupCount() == 12 ? 0 : 1;
}
