/*
 * Describes roadmap entries: their four stored fields, the names of the entry types, the caption
 * text of a category group, and reading a roadmap file against those fields.
 */
#include "RoadmapEntries.h"

#include "RecordTableModel.h"

#include <QCoreApplication>

QList<RecordTable::Field> RoadmapEntries::MapDataFields()
{
    // The order here is the stored order, and field names are looked up by the editor page.
    return {
        {QStringLiteral("Category"), RecordTable::String, 255, true},
        {QStringLiteral("Type"), RecordTable::Integer, 0, false},
        {QStringLiteral("Title"), RecordTable::String, 255, true},
        {QStringLiteral("Description"), RecordTable::Memo, 0, false},
    };
}

QStringList RoadmapEntries::TypeNames()
{
    // The list position is the stored Type value. "None" at position 0 stands for an empty Type.
    return {QStringLiteral("None"), QStringLiteral("NEW"), QStringLiteral("IMPROVE"), QStringLiteral("FIX"),
            QStringLiteral("CHANGE")};
}

QString RoadmapEntries::groupText(const QVariant &category, int count)
{
    // Whitespace is trimmed, so a category of "  " counts as none. For example, " Web " with 3
    // entries gives "Category: Web (3 entries)", and an empty category with 1 entry gives "No
    // Category (1 entry)".
    const QString name = category.toString().trimmed();
    const QString entries = count == 1 ? QCoreApplication::translate("RoadmapEntries", "1 entry")
                                       : QCoreApplication::translate("RoadmapEntries", "%1 entries").arg(count);
    if (name.isEmpty())
        return QCoreApplication::translate("RoadmapEntries", "No Category (%1)").arg(entries);
    return QCoreApplication::translate("RoadmapEntries", "Category: %1 (%2)").arg(name, entries);
}

RecordTable RoadmapEntries::load(const QString &fileName)
{
    return RecordTableModel::loadContent(fileName, MapDataFields());
}
