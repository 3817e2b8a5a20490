#pragma once

#include "RecordTable.h"

#include <QStringList>

// The entries of a roadmap ("MapData"): category, type, title and description.
class RoadmapEntries
{
public:
    // The stored fields, in their stored order.
    static QList<RecordTable::Field> MapDataFields();
    // The entry types offered: "None" (no value), then 1 "NEW" to 4 "CHANGE".
    static QStringList TypeNames();
    // The caption of a category group.
    static QString groupText(const QVariant &category, int count);
    // Reads a roadmap file (empty when it does not exist); raises AppError for a damaged file.
    static RecordTable load(const QString &fileName);
};
