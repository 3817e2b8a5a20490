/*
 * Declares the detail objects owned by a fill-bearing style part: hatch, gradient and texture
 * settings, each pointing back to the part that owns it. The owner creates only the object its
 * fill kind needs, and each object offers AssignFrom for copying between parts. A gradient keeps
 * its colours and offsets in two parallel vectors. Gradients and textures may also hold a
 * transformation collection, and whether that collection exists is exactly what HasTransform
 * reports.
 */
#pragma once

#include "TTransformationCollection.h"
#include "WorkflowTypes.h"

#include <memory>
#include <vector>

class TWFillStyleBase;
class TTextureItem;

// The sub-properties of a fill-bearing style part; each exists only while the
// part's Kind asks for it.

class TWProperty
{
public:
    explicit TWProperty(TWFillStyleBase *owner) : m_owner(owner) {}
    virtual ~TWProperty() = default;
    TWFillStyleBase *Owner() const { return m_owner; }

private:
    // Not deleted here; it points to the style part that created this property.
    TWFillStyleBase *m_owner;
};

class TWHatchProperty : public TWProperty
{
public:
    using TWProperty::TWProperty;
    int HatchStyle = 0;
    TArgb ForeColor = 0xFFFFFFFF;
    TArgb BackColor = 0xFF000000;

    void AssignFrom(const TWHatchProperty &o)
    {
        HatchStyle = o.HatchStyle;
        ForeColor = o.ForeColor;
        BackColor = o.BackColor;
    }
};

enum TWGradientStyle { wgsLinear, wgsEllipse, wgsRectangle, wgsDiamond };

class TWGradientProperty : public TWProperty
{
public:
    using TWProperty::TWProperty;

    TWGradientStyle GradientStyle = wgsLinear;
    int WrapMode = 0;
    bool GammaCorrect = false;
    int GradientMode = 0;
    // Colors[i] belongs with Stops[i]. The default is a two-stop ramp from opaque black at 0 to
    // opaque white at 1.
    std::vector<TArgb> Colors{0xFF000000, 0xFFFFFFFF};
    std::vector<float> Stops{0.0f, 1.0f};
    float FocusX = 0;
    float FocusY = 0;

    bool HasTransform() const { return bool(m_transformation); }
    void SetHasTransform(bool value);
    TTransformationCollection *Transformation() const { return m_transformation.get(); }

    void AddStop(TArgb color, float offset, bool sort);
    void SortStops();
    // Every value of another gradient, its transformation steps copied.
    void AssignFrom(const TWGradientProperty &o);

private:
    std::unique_ptr<TTransformationCollection> m_transformation;
};

class TWTextureProperty : public TWProperty
{
public:
    using TWProperty::TWProperty;

    // Not deleted here. When the part is saved, the style manager turns this pointer into an
    // index, with -1 standing for none.
    TTextureItem *Texture = nullptr;
    int WrapMode = 0;

    bool HasTransform() const { return bool(m_transformation); }
    void SetHasTransform(bool value);
    TTransformationCollection *Transformation() const { return m_transformation.get(); }
    // Every value of another texture fill (the same picture), its steps copied.
    void AssignFrom(const TWTextureProperty &o);

private:
    std::unique_ptr<TTransformationCollection> m_transformation;
};
