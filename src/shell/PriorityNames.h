#pragma once

#include <QStringList>

// The five priority names; a priority is stored as its index 0 to 4.
inline const QStringList &PriorityNames()
{
    static const QStringList names{QStringLiteral("Lowest"), QStringLiteral("Low"), QStringLiteral("Medium"),
                                   QStringLiteral("High"), QStringLiteral("Highest")};
    return names;
}
