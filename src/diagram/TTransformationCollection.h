#pragma once

#include <QTransform>
#include <optional>
#include <vector>

class WmlWriter;
class WmlElement;

enum TTransformKind { ttTranslate, ttScale, ttRotate };

struct TTransformationItem
{
    TTransformKind Kind = ttTranslate;
    float X = 0;
    float Y = 0;
    bool operator==(const TTransformationItem &) const = default;
};

// An ordered list of transformation steps, each applied before the ones already in
// the matrix (prepend order).
class TTransformationCollection
{
public:
    std::vector<TTransformationItem> Items;

    int Count() const { return int(Items.size()); }
    TTransformationItem &Add(TTransformKind kind = ttTranslate, float x = 0, float y = 0);
    // None for an empty list.
    std::optional<QTransform> BuildMatrix() const;

    // "transformation" with one "transform" per step; reading appends the steps.
    void SaveToXml(WmlWriter &w) const;
    void LoadFromXml(const WmlElement &parent);
};
