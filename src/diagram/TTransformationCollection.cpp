/*
 * Keeps an ordered list of translate, scale and rotate steps, turns it into one QTransform, and
 * writes and reads it as a "transformation" element with one "transform" child per step.
 */
#include "TTransformationCollection.h"

#include "WmlDom.h"
#include "WmlValues.h"
#include "WmlWriter.h"

namespace {
// Indexed by TTransformKind, so the names must stay in the enum's order; saving and loading both
// use this table.
const char *const kKindNames[] = {"translate", "scale", "rotate"};
}

TTransformationItem &TTransformationCollection::Add(TTransformKind kind, float x, float y)
{
    Items.push_back(TTransformationItem{kind, x, y});
    return Items.back();
}

std::optional<QTransform> TTransformationCollection::BuildMatrix() const
{
    if (Items.empty())
        return std::nullopt;
    // QTransform's translate/scale/rotate put the new step before the existing ones.
    QTransform m;
    for (const TTransformationItem &item : Items) {
        switch (item.Kind) {
        case ttTranslate: m.translate(item.X, item.Y); break;
        case ttScale: m.scale(item.X, item.Y); break;
        // Rotation reads only X, in degrees; Y is kept but not used.
        case ttRotate: m.rotate(item.X); break;
        }
    }
    return m;
}

void TTransformationCollection::SaveToXml(WmlWriter &w) const
{
    w.StartElement("transformation");
    for (const TTransformationItem &item : Items) {
        w.StartElement("transform");
        w.AttributeAscii("type", kKindNames[item.Kind]);
        w.AttributeAscii("x", Wml::FloatText(item.X).view());
        w.AttributeAscii("y", Wml::FloatText(item.Y).view());
        w.EndElement();
    }
    w.EndElement();
}

void TTransformationCollection::LoadFromXml(const WmlElement &parent)
{
    const WmlElement e = parent.firstChild("transformation");
    if (!e)
        return;
    for (const WmlElement &t : e.children("transform")) {
        // Each element appends a fresh translate step at 0, 0, so an unknown or absent type stays
        // translate and steps already in the list are kept.
        TTransformationItem &item = Add();
        if (const auto type = t.attributeBytes("type")) {
            for (int k = 0; k < 3; ++k)
                if (*type == kKindNames[k])
                    item.Kind = TTransformKind(k);
        }
        Wml::ReadAttrFloat(t, "x", item.X);
        Wml::ReadAttrFloat(t, "y", item.Y);
    }
}
