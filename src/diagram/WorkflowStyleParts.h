#pragma once

#include "WorkflowFillProperties.h"
#include "WorkflowTypes.h"

#include <QBrush>
#include <QFont>
#include <QPen>
#include <QRectF>
#include <QString>
#include <memory>
#include <optional>

class TWorkflowStyle;
class WmlWriter;
class WmlElement;

enum TWStylePart { spFill, spShadow, spLine, spFont, spParagraph };

// One of the five parts of a style. With Inherit set (and a parent style present)
// every getter answers with the same part of the parent style.
class TWStyle
{
public:
    TWStyle(TWorkflowStyle *owner, TWStylePart part) : m_owner(owner), m_part(part) {}
    virtual ~TWStyle() = default;
    TWStyle(const TWStyle &) = delete;
    TWStyle &operator=(const TWStyle &) = delete;

    TWorkflowStyle *Owner() const { return m_owner; }
    TWStylePart PartKind() const { return m_part; }
    bool Inherit() const { return m_inherit; }
    // Raises "Please assign a parent style for inheritance first." when switching on
    // without a parent style.
    void SetInherit(bool value);

    virtual void SaveToXml(WmlWriter &w) const = 0;
    virtual void LoadFromXml(const WmlElement &parent) = 0;
    TWStyle *AsStyle() { return this; }
    // Takes the own values of a part of the same kind (the Inherit flag stays);
    // a part of another kind changes nothing. Pass a resolved part to copy what
    // takes effect.
    virtual void AssignValues(const TWStyle &source) = 0;
    // The part whose own values take effect (this one unless it inherits).
    const TWStyle *ResolvedPart() const { return ResolveBase(); }

protected:
    // The part whose own values take effect.
    const TWStyle *ResolveBase() const;
    // The same part of the parent style when this part inherits from one.
    const TWStyle *InheritedFrom() const;

private:
    TWorkflowStyle *m_owner;
    TWStylePart m_part;
    bool m_inherit = false;
};

enum TFillKind { fkNone, fkSolid, fkHatch, fkGradient, fkTexture };

class TWFillStyleBase : public TWStyle
{
public:
    TWFillStyleBase(TWorkflowStyle *owner, TWStylePart part, TArgb color);

    // Resolved values.
    TFillKind Kind() const { return Resolve()->m_kind; }
    TArgb Color() const { return Resolve()->m_color; }
    // Own values.
    TFillKind OwnKind() const { return m_kind; }
    TArgb OwnColor() const { return m_color; }
    void SetKind(TFillKind kind);
    void SetColor(TArgb color) { m_color = color; }
    TWHatchProperty *Hatch() const { return m_hatch.get(); }
    TWGradientProperty *Gradient() const { return m_gradient.get(); }
    TWTextureProperty *Texture() const { return m_texture.get(); }

    const TWFillStyleBase *Resolve() const { return static_cast<const TWFillStyleBase *>(ResolveBase()); }
    // The brush for a screen rectangle; none for kind none, a texture without
    // image, or an inheriting part without parent.
    std::optional<QBrush> CreateBrush(const QRectF &rect) const;
    // The brush of the own values, inheritance not consulted.
    std::optional<QBrush> CreateOwnBrush(const QRectF &rect) const;

protected:
    void saveFill(WmlWriter &w) const;
    void loadFill(const WmlElement &e);
    // Kind, colour and the kind's sub-property of another fill-bearing part.
    void assignFill(const TWFillStyleBase &source);

private:
    TFillKind m_kind = fkSolid;
    TArgb m_color;
    std::unique_ptr<TWHatchProperty> m_hatch;
    std::unique_ptr<TWGradientProperty> m_gradient;
    std::unique_ptr<TWTextureProperty> m_texture;
};

class TWFillStyle : public TWFillStyleBase
{
public:
    explicit TWFillStyle(TWorkflowStyle *owner) : TWFillStyleBase(owner, spFill, 0xFFFFFFFF) {}
    const TWFillStyle *Resolve() const { return static_cast<const TWFillStyle *>(ResolveBase()); }
    void SaveToXml(WmlWriter &w) const override;
    void LoadFromXml(const WmlElement &parent) override;
    void AssignValues(const TWStyle &source) override;
};

class TWLineStyle : public TWFillStyleBase
{
public:
    explicit TWLineStyle(TWorkflowStyle *owner) : TWFillStyleBase(owner, spLine, 0xFF000000) {}
    const TWLineStyle *Resolve() const { return static_cast<const TWLineStyle *>(ResolveBase()); }

    int StartCap() const { return Resolve()->m_startCap; }
    int EndCap() const { return Resolve()->m_endCap; }
    int DashCap() const { return Resolve()->m_dashCap; }
    int LineJoin() const { return Resolve()->m_lineJoin; }
    int Alignment() const { return Resolve()->m_alignment; }
    int DashStyle() const { return Resolve()->m_dashStyle; }
    double Width() const { return Resolve()->m_width; }
    void SetStartCap(int v) { m_startCap = v; }
    void SetEndCap(int v) { m_endCap = v; }
    void SetDashCap(int v) { m_dashCap = v; }
    void SetLineJoin(int v) { m_lineJoin = v; }
    void SetAlignment(int v) { m_alignment = v; }
    void SetDashStyle(int v) { m_dashStyle = v; }
    // Values below 0.5 are stored as 0.5.
    void SetWidth(double v) { m_width = v < 0.5 ? 0.5 : v; }

    // Half the pen width in pixels at a zoom; 0 for an own kind of none.
    int HalfWidth(double zoom) const;
    std::optional<QPen> CreatePen(const QRectF &rect, double zoom) const;

    void SaveToXml(WmlWriter &w) const override;
    void LoadFromXml(const WmlElement &parent) override;
    void AssignValues(const TWStyle &source) override;

private:
    int m_startCap = 0, m_endCap = 0, m_dashCap = 0, m_lineJoin = 0, m_alignment = 0, m_dashStyle = 0;
    double m_width = 1.0;
};

class TWShadowStyle : public TWFillStyleBase
{
public:
    explicit TWShadowStyle(TWorkflowStyle *owner) : TWFillStyleBase(owner, spShadow, 0xFFC0C0C0) {}
    const TWShadowStyle *Resolve() const { return static_cast<const TWShadowStyle *>(ResolveBase()); }

    int OffsetX() const { return Resolve()->m_offsetX; }
    int OffsetY() const { return Resolve()->m_offsetY; }
    bool Visible() const { return Resolve()->m_visible; }
    void SetOffsetX(int v) { m_offsetX = v; }
    void SetOffsetY(int v) { m_offsetY = v; }
    void SetVisible(bool v) { m_visible = v; }

    void SaveToXml(WmlWriter &w) const override;
    void LoadFromXml(const WmlElement &parent) override;
    void AssignValues(const TWStyle &source) override;

private:
    int m_offsetX = 4, m_offsetY = 4;
    bool m_visible = true;
};

struct TFontStyles
{
    bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
    bool operator==(const TFontStyles &) const = default;
};

class TWFontStyle : public TWStyle
{
public:
    explicit TWFontStyle(TWorkflowStyle *owner);
    const TWFontStyle *Resolve() const { return static_cast<const TWFontStyle *>(ResolveBase()); }

    QString FontName() const { return Resolve()->m_fontName; }
    int Size() const { return Resolve()->m_size; }
    TFontStyles Style() const { return Resolve()->m_style; }
    TColor Color() const { return Resolve()->m_color; }
    int Orientation() const { return Resolve()->m_orientation; }
    int CharSpacing() const { return Resolve()->m_charSpacing; }
    TColor Background() const { return Resolve()->m_background; }
    bool HasBackground() const { return Resolve()->m_hasBackground; }
    void SetFontName(const QString &v) { m_fontName = v; }
    void SetSize(int v) { m_size = v; }
    void SetStyle(TFontStyles v) { m_style = v; }
    void SetColor(TColor v) { m_color = v; }
    void SetOrientation(int v) { m_orientation = v; }
    void SetCharSpacing(int v) { m_charSpacing = v; }
    void SetBackground(TColor v) { m_background = v; }
    void SetHasBackground(bool v) { m_hasBackground = v; }

    // The resolved font with its pixel height scaled by zoom.
    QFont CreateFont(double zoom) const;

    void SaveToXml(WmlWriter &w) const override;
    void LoadFromXml(const WmlElement &parent) override;
    void AssignValues(const TWStyle &source) override;

private:
    QString m_fontName;
    int m_size = 9;
    TFontStyles m_style;
    TColor m_color = 0;
    int m_orientation = 0;
    int m_charSpacing = 0;
    TColor m_background = 0xFFFFFF;
    bool m_hasBackground = false;
};

enum TWParagraphVAlign { wpvTop, wpvCenter, wpvBottom };
enum TWParagraphHAlign { wphLeft, wphMiddle, wphRight };

struct TWParagraphEllipsis
{
    bool Word = false, Path = false, End = false;
    bool operator==(const TWParagraphEllipsis &) const = default;
};

struct TWMargins
{
    int Left = 4, Top = 4, Right = 4, Bottom = 4;
    bool operator==(const TWMargins &) const = default;
};

class TWParagraphStyle : public TWStyle
{
public:
    explicit TWParagraphStyle(TWorkflowStyle *owner) : TWStyle(owner, spParagraph) {}
    const TWParagraphStyle *Resolve() const { return static_cast<const TWParagraphStyle *>(ResolveBase()); }

    TWMargins Margins() const { return Resolve()->m_margins; }
    bool Wrap() const { return Resolve()->m_wrap; }
    bool SingleLine() const { return Resolve()->m_singleLine; }
    TWParagraphVAlign VAlign() const { return Resolve()->m_valign; }
    TWParagraphHAlign HAlign() const { return Resolve()->m_halign; }
    TWParagraphEllipsis Ellipsis() const { return Resolve()->m_ellipsis; }
    void SetMargins(TWMargins v) { m_margins = v; }
    void SetWrap(bool v) { m_wrap = v; }
    void SetSingleLine(bool v) { m_singleLine = v; }
    void SetVAlign(TWParagraphVAlign v) { m_valign = v; }
    void SetHAlign(TWParagraphHAlign v) { m_halign = v; }
    void SetEllipsis(TWParagraphEllipsis v) { m_ellipsis = v; }

    // Qt alignment and text flags with the same meaning as the layout flags.
    int TextFlags() const;

    void SaveToXml(WmlWriter &w) const override;
    void LoadFromXml(const WmlElement &parent) override;
    void AssignValues(const TWStyle &source) override;

private:
    TWMargins m_margins;
    bool m_wrap = true;
    bool m_singleLine = false;
    TWParagraphVAlign m_valign = wpvTop;
    TWParagraphHAlign m_halign = wphLeft;
    TWParagraphEllipsis m_ellipsis;
};
