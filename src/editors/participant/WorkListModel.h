#pragma once

#include "RecordTableModel.h"

class TProject;

// The worklist of a participant ("WorkData"): hours per day with a subject and the
// milestone worked on. "Sort_Date" follows "Date" on every change; records are
// grouped by the month number of "Sort_Date" alone, so the same month of different
// years shares one group.
class WorkListModel : public RecordTableModel
{
    Q_OBJECT
public:
    explicit WorkListModel(QObject *parent = nullptr);

    // The stored fields, in their stored order.
    static QList<RecordTable::Field> WorkDataFields();
    // The milestone lookup list ("MilestonesData"): "Milestone" (uid text), "Title".
    static QList<RecordTable::Field> MilestonesDataFields();
    // One row per milestone and per sub-milestone (one level deep), in collection order.
    static RecordTable MilestonesData(const TProject *project);
    static QList<Choice> MilestoneChoices(const RecordTable &milestones);

    // Group order: month number of the first minus that of the second; the table's
    // own order when either value is empty.
    static int compareMonths(const QVariant &a, const QVariant &b);
    // "mmmm yyyy" of the group's first record and "Total hours in month: ##.#".
    static QString groupText(const QVariant &firstDate, double hours);
    // "Total: ##.#".
    static QString footerText(double hours);
    // A number in the "##.#" form: at most one decimal, none when it is zero.
    static QString formatHours(double hours);

    // Reads the worklist file (empty when it does not exist); raises AppError for a
    // damaged file. Records without "Sort_Date" get it from "Date".
    void loadFile(const QString &fileName);
    // What loadFile installs; touches no model, so it may run on a worker thread.
    static RecordTable readFile(const QString &fileName);
    void saveFile(const QString &fileName) const;

protected:
    void valueSet(int row, int field) override;
};
