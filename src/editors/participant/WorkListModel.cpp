/*
 * Defines the worklist schema and the helpers its grid uses. It builds a milestone lookup table
 * from the project, compares records by month, produces the group and footer total texts, and
 * reads files while back-filling Sort_Date. valueSet copies Date into Sort_Date whenever Date is
 * edited, so grouping follows the shown date. readFile is static and only builds a table; loadFile
 * installs that table into the model.
 */
#include "WorkListModel.h"

#include "TProject.h"
#include "XmlValues.h"

#include <QLocale>
#include <cmath>

WorkListModel::WorkListModel(QObject *parent)
    : RecordTableModel(parent)
{
    setTable(RecordTable(WorkDataFields()));
}

QList<RecordTable::Field> WorkListModel::WorkDataFields()
{
    return {
        {QStringLiteral("Hours"), RecordTable::Float, 0, true},
        {QStringLiteral("Date"), RecordTable::Date, 0, true},
        {QStringLiteral("Subject"), RecordTable::String, 255, true},
        {QStringLiteral("Sort_Date"), RecordTable::DateTime, 0, false},
        {QStringLiteral("Milestone"), RecordTable::String, 255, true},
    };
}

QList<RecordTable::Field> WorkListModel::MilestonesDataFields()
{
    return {
        {QStringLiteral("Milestone"), RecordTable::String, 255, false},
        {QStringLiteral("Title"), RecordTable::String, 255, false},
    };
}

RecordTable WorkListModel::MilestonesData(const TProject *project)
{
    RecordTable table(MilestonesDataFields());
    // With no project or no milestone collection, the result is an empty table that still has both
    // columns, so the lookup offers no choices.
    if (!project || !project->Milestones)
        return table;
    auto add = [&table](const TMilestone *m) {
        const int row = table.append();
        // The uid is stored as formatted text, the same type as the worklist's "Milestone" String
        // field.
        table.setValue(row, 0, Xml::formatGuid(m->Uid()));
        table.setValue(row, 1, m->FullVersion());
    };
    for (int i = 0; i < project->Milestones->Count(); ++i) {
        const TMilestone *m = project->Milestones->Milestone(i);
        add(m);
        // Only one level of sub-milestones is read; deeper levels are not listed.
        for (int j = 0; j < m->SubMilestones->Count(); ++j)
            add(m->SubMilestones->Milestone(j));
    }
    return table;
}

QList<RecordTableModel::Choice> WorkListModel::MilestoneChoices(const RecordTable &milestones)
{
    QList<Choice> choices;
    for (int r = 0; r < milestones.recordCount(); ++r)
        choices.append({milestones.value(r, 0), milestones.value(r, 1).toString(), QIcon()});
    return choices;
}

int WorkListModel::compareMonths(const QVariant &a, const QVariant &b)
{
    // A value that is either invalid or null counts as empty.
    const bool an = !a.isValid() || a.isNull(), bn = !b.isValid() || b.isNull();
    if (!an && !bn)
        return a.toDateTime().date().month() - b.toDateTime().date().month();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    return 0;
}

QString WorkListModel::formatHours(double hours)
{
    // One decimal at most, and none for whole numbers. A value below one keeps its
    // leading zero, and zero reads "0", so a total is never blank.
    const double rounded = std::round(hours * 10.0) / 10.0;
    // QLocale::c() always uses '.' as the decimal point. Worked examples: 7.25 becomes 72.5,
    // rounds to 73, and gives "7.3". 8.04 gives 80, so "8.0", which is chopped to "8". -0.04
    // rounds to -0, gives "-0.0", is chopped to "-0" and then replaced by "0".
    QString s = QLocale::c().toString(rounded, 'f', 1);
    if (s.endsWith(QLatin1String(".0")))
        s.chop(2);
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

QString WorkListModel::groupText(const QVariant &firstDate, double hours)
{
    const QDate d = firstDate.toDateTime().date();
    // The month name comes from the current locale. An invalid date gives an empty month, and the
    // text then starts with a space.
    const QString month = d.isValid() ? QLocale().standaloneMonthName(d.month(), QLocale::LongFormat) + QLatin1Char(' ')
                                            + QString::number(d.year())
                                      : QString();
    return month + QLatin1Char(' ') + tr("Total hours in month: %1").arg(formatHours(hours));
}

QString WorkListModel::footerText(double hours)
{
    return tr("Total: %1").arg(formatHours(hours));
}

void WorkListModel::loadFile(const QString &fileName)
{
    setTable(readFile(fileName));
}

RecordTable WorkListModel::readFile(const QString &fileName)
{
    // loadContent reads the file against the stored field list.
    RecordTable table = loadContent(fileName, WorkDataFields());
    const int date = table.fieldIndex(QStringLiteral("Date")), sortDate = table.fieldIndex(QStringLiteral("Sort_Date"));
    for (int r = 0; r < table.recordCount(); ++r)
        if (table.value(r, sortDate).isNull() && !table.value(r, date).isNull())
            table.setValue(r, sortDate, table.value(r, date));
    return table;
}

void WorkListModel::saveFile(const QString &fileName) const
{
    table().save(fileName);
}

void WorkListModel::valueSet(int row, int field)
{
    const int date = fieldIndex(QStringLiteral("Date"));
    // Edits to any other field leave Sort_Date unchanged.
    if (field == date)
        mutableTable().setValue(row, fieldIndex(QStringLiteral("Sort_Date")), table().value(row, date));
}
