#pragma once

#include "TPublishArea.h"

#include <memory>

class XmlNode;

// The options one profile keeps for one publishable collection.
class TBasePublishSettings
{
public:
    explicit TBasePublishSettings(const TPublishArea &area);
    virtual ~TBasePublishSettings() = default;

    TBaseStructItems *Collection() const { return m_area.Collection; }
    int AreaId() const { return m_area.AreaId; }

    virtual void Reset() {}
    virtual void LoadFromXml(const XmlNode *element) {}
    // Writes the attribute "collection"; subclasses add their options.
    virtual void SaveToXml(XmlNode *element) const;

    // A settings object of the kind the area asks for; nullptr for pkNone.
    static std::unique_ptr<TBasePublishSettings> Create(const TPublishArea &area);

private:
    TPublishArea m_area;
};
