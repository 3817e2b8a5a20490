#pragma once

#include "TStructObject.h"

#include <QString>
#include <QUuid>

class TBaseStructItems;

// A user folder of a collection, or one of the system folders of milestones.
class TFolder : public TStructObject
{
public:
    bool IsSystem = false;
    QString Name;
    int SystemId = -1;
    TBaseStructItems *Collection = nullptr;
    QUuid Uid = QUuid::createUuid();
    QUuid ParentUid;
};
