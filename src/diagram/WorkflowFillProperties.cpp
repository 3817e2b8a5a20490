/*
 * Sets the transformation switch, orders gradient stops, and copies gradient and texture fill
 * settings. A transformation collection exists only while HasTransform is true. AssignFrom
 * therefore first matches the target's switch to the source's, and only then copies the steps into
 * the collection that the switch guarantees.
 */
#include "WorkflowFillProperties.h"

#include <algorithm>
#include <numeric>

void TWGradientProperty::SetHasTransform(bool value)
{
    // Switching on keeps any existing collection together with its steps, while switching off
    // discards them.
    if (value && !m_transformation)
        m_transformation = std::make_unique<TTransformationCollection>();
    else if (!value)
        m_transformation.reset();
}

// Each call appends one entry to both vectors, so Colors and Stops stay the same length. Passing
// sort false lets a reader add many stops and sort only once.
void TWGradientProperty::AddStop(TArgb color, float offset, bool sort)
{
    Colors.push_back(color);
    Stops.push_back(offset);
    if (sort)
        SortStops();
}

void TWGradientProperty::SortStops()
{
    std::vector<size_t> order(Stops.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Indices are sorted instead of pairs so that both vectors are reordered together. The stable
    // sort keeps equal offsets in insertion order; for example, offsets 0.5, 0.2, 0.5 give the
    // order 1, 0, 2.
    std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) { return Stops[a] < Stops[b]; });
    std::vector<TArgb> colors;
    std::vector<float> stops;
    colors.reserve(order.size());
    stops.reserve(order.size());
    for (size_t i : order) {
        colors.push_back(Colors[i]);
        stops.push_back(Stops[i]);
    }
    Colors = std::move(colors);
    Stops = std::move(stops);
}

void TWTextureProperty::SetHasTransform(bool value)
{
    if (value && !m_transformation)
        m_transformation = std::make_unique<TTransformationCollection>();
    else if (!value)
        m_transformation.reset();
}

void TWGradientProperty::AssignFrom(const TWGradientProperty &o)
{
    GradientStyle = o.GradientStyle;
    WrapMode = o.WrapMode;
    GammaCorrect = o.GammaCorrect;
    GradientMode = o.GradientMode;
    Colors = o.Colors;
    Stops = o.Stops;
    FocusX = o.FocusX;
    FocusY = o.FocusY;
    SetHasTransform(o.HasTransform());
    if (o.HasTransform())
        m_transformation->Items = o.m_transformation->Items;
}

void TWTextureProperty::AssignFrom(const TWTextureProperty &o)
{
    Texture = o.Texture;
    WrapMode = o.WrapMode;
    SetHasTransform(o.HasTransform());
    if (o.HasTransform())
        m_transformation->Items = o.m_transformation->Items;
}
