#pragma once

#include <QList>
#include <QString>

// Anything a node of the structure tree can show: an item, a collection or a folder.
class TStructObject
{
public:
    virtual ~TStructObject() = default;
};

// An entry of a choice list: a text with the object it stands for.
struct TStringItem
{
    QString Text;
    TStructObject *Object = nullptr;
};
using TStringItems = QList<TStringItem>;
