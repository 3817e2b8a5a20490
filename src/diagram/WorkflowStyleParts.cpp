/*
 * Implements the five style parts: resolving inheritance through parent styles, fill kinds and
 * their sub-properties, reading and writing each part as an element, copying values between parts,
 * and turning font and paragraph settings into Qt objects. Each getter resolves first: a part with
 * Inherit set and a parent style hands over to the same part of the parent style, following at
 * most MaxInheritDepth hops. Loading reads the inherited mark before anything else and stops at a
 * set mark, so an inheriting part keeps its own values untouched. Saving writes only that mark for
 * an inheriting part.
 */
#include "WorkflowStyleParts.h"

#include "AppError.h"
#include "TWorkflowStyle.h"
#include "TWorkflowStyleManager.h"
#include "WmlDom.h"
#include "WmlValues.h"
#include "WmlWriter.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace {

// Indexed by TFillKind, so the order must match that enumeration. These names are what documents
// store in the type attribute.
const char *const kFillKindNames[] = {"none", "solid", "hatch", "gradient", "texture"};
// Indexed by TWGradientStyle, in the same order as that enumeration.
const char *const kGradientNames[] = {"linear", "ellipse", "rectangle", "diamond"};

// Writes the inheritance mark of a part; true when the part is written as
// inherited only. A part whose flag is set without a parent style paints with its
// own values, so it is written with them (reading the mark would fail without a
// parent). A part that does not inherit in a style with a parent is marked "no":
// reading the style's "inherit" switches every part on first.
bool writeInherited(WmlWriter &w, const TWStyle *part)
{
    if (part->Inherit() && part->Owner()->ParentStyle()) {
        w.AttributeAscii("inherited", "yes");
        return true;
    }
    if (part->Owner()->ParentStyle())
        w.AttributeAscii("inherited", "no");
    return false;
}

// Returns the manager of the collection holding the owning style, or null when the style is in no
// collection. Texture indices are resolved through this manager.
TWorkflowStyleManager *managerOf(const TWStyle *part)
{
    auto *collection = part->Owner()->Collection();
    return collection ? collection->Manager() : nullptr;
}

} // namespace

// TWStyle

void TWStyle::SetInherit(bool value)
{
    // Switching off is always allowed; only switching on requires a parent style.
    if (value && !m_owner->ParentStyle())
        throw AppError(QCoreApplication::translate("Workflow", "Please assign a parent style for inheritance first."));
    m_inherit = value;
}

const TWStyle *TWStyle::ResolveBase() const
{
    const TWStyle *current = this;
    // The hop limit ends the walk even if parent styles lead back to one another. After
    // MaxInheritDepth hops, the part reached is used whether or not it inherits further.
    for (int hops = 0; hops < TWorkflowStyle::MaxInheritDepth; ++hops) {
        const TWStyle *next = current->InheritedFrom();
        if (!next)
            break;
        current = next;
    }
    return current;
}

const TWStyle *TWStyle::InheritedFrom() const
{
    if (!m_inherit || !m_owner->ParentStyle())
        return nullptr;
    // Part(m_part) selects the same kind of part, so a fill inherits only from a fill and a font
    // only from a font.
    return m_owner->ParentStyle()->Part(m_part);
}

// TWFillStyleBase

TWFillStyleBase::TWFillStyleBase(TWorkflowStyle *owner, TWStylePart part, TArgb color)
    : TWStyle(owner, part), m_color(color)
{
}

void TWFillStyleBase::SetKind(TFillKind kind)
{
    // An unchanged kind leaves the existing sub-property and its settings alone. A real change
    // discards all three sub-properties and builds a fresh default one, so earlier hatch, gradient
    // or texture settings are lost.
    if (kind == m_kind)
        return;
    m_hatch.reset();
    m_gradient.reset();
    m_texture.reset();
    m_kind = kind;
    // Kinds none and solid need no sub-property, so all three pointers stay null for them.
    switch (kind) {
    case fkHatch: m_hatch = std::make_unique<TWHatchProperty>(this); break;
    case fkGradient: m_gradient = std::make_unique<TWGradientProperty>(this); break;
    case fkTexture: m_texture = std::make_unique<TWTextureProperty>(this); break;
    default: break;
    }
}

void TWFillStyleBase::assignFill(const TWFillStyleBase &source)
{
    if (&source == this)
        return;
    // SetKind runs first so that the target holds exactly the sub-property the source has, and the
    // AssignFrom calls below always have an object to write into.
    SetKind(source.m_kind);
    m_color = source.m_color;
    if (source.m_hatch)
        m_hatch->AssignFrom(*source.m_hatch);
    if (source.m_gradient)
        m_gradient->AssignFrom(*source.m_gradient);
    if (source.m_texture)
        m_texture->AssignFrom(*source.m_texture);
}

void TWFillStyleBase::saveFill(WmlWriter &w) const
{
    // The kind name goes into an attribute of the part's element, and the kind's details follow as
    // children. Only a solid fill writes the colour; the other kinds leave it out.
    w.AttributeAscii("type", kFillKindNames[m_kind]);
    switch (m_kind) {
    case fkSolid: w.TextAscii("color", Wml::ArgbText(m_color).view()); break;
    case fkHatch:
        w.StartElement("hatch");
        w.TextAscii("style", Wml::IntText(m_hatch->HatchStyle).view());
        w.TextAscii("forecolor", Wml::ArgbText(m_hatch->ForeColor).view());
        w.TextAscii("backcolor", Wml::ArgbText(m_hatch->BackColor).view());
        w.EndElement();
        break;
    case fkGradient: {
        const TWGradientProperty &g = *m_gradient;
        w.StartElement("gradient");
        w.TextAscii("type", kGradientNames[g.GradientStyle]);
        w.TextAscii("linearmode", Wml::IntText(g.GradientMode).view());
        w.TextAscii("wrap", Wml::IntText(g.WrapMode).view());
        w.TextAscii("gammacorrect", Wml::BoolText(g.GammaCorrect));
        w.TextAscii("FocusX", Wml::FloatText(g.FocusX).view());
        w.TextAscii("FocusY", Wml::FloatText(g.FocusY).view());
        w.TextAscii("transform", Wml::BoolText(g.HasTransform()));
        if (g.HasTransform())
            g.Transformation()->SaveToXml(w);
        w.StartElement("stops");
        // Each stop becomes one element with offset and colour attributes, read by index from both
        // parallel vectors.
        for (size_t i = 0; i < g.Stops.size(); ++i) {
            w.StartElement("stop");
            w.AttributeAscii("offset", Wml::FloatText(g.Stops[i]).view());
            w.AttributeAscii("color", Wml::ArgbText(g.Colors[i]).view());
            w.EndElement();
        }
        w.EndElement();
        w.EndElement();
        break;
    }
    case fkTexture: {
        const TWTextureProperty &t = *m_texture;
        TWorkflowStyleManager *manager = managerOf(this);
        w.StartElement("texture");
        // A texture is stored as its index in the manager's list, or -1 when there is no manager
        // or no picture.
        w.AttributeAscii("index", Wml::IntText(manager && t.Texture ? manager->IndexOfTexture(t.Texture) : -1).view());
        w.AttributeAscii("wrap", Wml::IntText(t.WrapMode).view());
        w.AttributeAscii("transform", Wml::BoolText(t.HasTransform()));
        if (t.HasTransform())
            t.Transformation()->SaveToXml(w);
        w.EndElement();
        break;
    }
    case fkNone: break;
    }
}

void TWFillStyleBase::loadFill(const WmlElement &e)
{
    // The inherited mark is applied first. SetInherit throws when the mark says yes but the owning
    // style has no parent, and the exception leaves this function before anything else is read.
    if (const auto inherited = e.attributeBytes("inherited"))
        SetInherit(Wml::ParseBool(*inherited));
    // An inheriting part keeps its own values exactly as they are, and nothing more is read.
    if (Inherit())
        return;
    // A missing or unrecognised type attribute leaves the kind at none; for example,
    // type="pattern" gives fkNone.
    TFillKind kind = fkNone;
    if (const auto type = e.attributeBytes("type"))
        for (int k = 0; k < 5; ++k)
            if (*type == kFillKindNames[k])
                kind = TFillKind(k);
    // SetKind keeps the current sub-property when the kind is unchanged, so reading starts from
    // the part's existing settings rather than from a fresh object.
    SetKind(kind);
    switch (kind) {
    case fkSolid: Wml::ReadArgb(e, "color", m_color); break;
    case fkHatch:
        // Without a hatch child element, the hatch keeps the values it already had.
        if (const WmlElement h = e.firstChild("hatch")) {
            Wml::ReadInt(h, "style", m_hatch->HatchStyle);
            Wml::ReadArgb(h, "forecolor", m_hatch->ForeColor);
            Wml::ReadArgb(h, "backcolor", m_hatch->BackColor);
        }
        break;
    case fkGradient:
        if (const WmlElement g = e.firstChild("gradient")) {
            TWGradientProperty &p = *m_gradient;
            if (const auto type = g.childText("type"))
                for (int k = 0; k < 4; ++k)
                    if (*type == QLatin1String(kGradientNames[k]))
                        p.GradientStyle = TWGradientStyle(k);
            Wml::ReadInt(g, "linearmode", p.GradientMode);
            Wml::ReadInt(g, "wrap", p.WrapMode);
            Wml::ReadBool(g, "gammacorrect", p.GammaCorrect);
            Wml::ReadFloat(g, "FocusX", p.FocusX);
            Wml::ReadFloat(g, "FocusY", p.FocusY);
            // The transform switch decides whether a collection exists before its steps are read
            // from the same gradient element.
            bool hasTransform = p.HasTransform();
            Wml::ReadBool(g, "transform", hasTransform);
            p.SetHasTransform(hasTransform);
            if (p.HasTransform())
                p.Transformation()->LoadFromXml(g);
            // A stops child replaces all existing stops; without one, the current stops remain.
            if (const WmlElement stops = g.firstChild("stops")) {
                p.Colors.clear();
                p.Stops.clear();
                for (const WmlElement &s : stops.children("stop")) {
                    // A stop with no offset sits at 0, and a stop with no colour attribute is
                    // opaque black.
                    float offset = 0;
                    Wml::ReadAttrFloat(s, "offset", offset);
                    TArgb color = 0xFF000000;
                    if (const auto c = s.attributeBytes("color"))
                        color = Wml::ParseArgb(*c, color);
                    // Stops are appended unsorted and sorted once after the loop. For example,
                    // offsets 1, 0, 0.5 in the document come out as 0, 0.5, 1, each still paired
                    // with its own colour.
                    p.AddStop(color, offset, false);
                }
                p.SortStops();
            }
        }
        break;
    case fkTexture:
        if (const WmlElement t = e.firstChild("texture")) {
            TWTextureProperty &p = *m_texture;
            int index = -1;
            Wml::ReadAttrInt(t, "index", index);
            TWorkflowStyleManager *manager = managerOf(this);
            // The manager turns the stored index back into a picture; with no manager, the texture
            // stays null.
            p.Texture = manager ? manager->TextureForReading(index) : nullptr;
            Wml::ReadAttrInt(t, "wrap", p.WrapMode);
            bool hasTransform = p.HasTransform();
            Wml::ReadAttrBool(t, "transform", hasTransform);
            p.SetHasTransform(hasTransform);
            if (p.HasTransform())
                p.Transformation()->LoadFromXml(t);
        }
        break;
    case fkNone: break;
    }
}

// TWFillStyle

void TWFillStyle::SaveToXml(WmlWriter &w) const
{
    w.StartElement("fill");
    // writeInherited decides what follows. A part written as inherited gets no values, while a
    // part marked "no", or one in a style without a parent, is written in full.
    if (!writeInherited(w, this))
        saveFill(w);
    w.EndElement();
}

void TWFillStyle::LoadFromXml(const WmlElement &parent)
{
    if (const WmlElement e = parent.firstChild("fill"))
        loadFill(e);
}

void TWFillStyle::AssignValues(const TWStyle &source)
{
    // A part of another class is ignored, so assigning a line or shadow to a fill changes nothing,
    // even though they share the fill base.
    if (const auto *fill = dynamic_cast<const TWFillStyle *>(&source))
        assignFill(*fill);
}

// TWLineStyle

int TWLineStyle::HalfWidth(double zoom) const
{
    // Checks the part's own kind rather than the resolved one.
    if (OwnKind() == fkNone)
        return 0;
    // Uses the resolved width with 0.49 added before RoundEven, then halves positive results with
    // integer division. For example, width 3 at zoom 1 gives 3.49, which rounds to 3 and halves to
    // 1. Width 2 at zoom 2 gives 4.49, which rounds to 4 and halves to 2.
    const int a = Workflow::RoundEven(Width() * zoom + 0.49);
    return a > 0 ? a / 2 : a;
}

void TWLineStyle::SaveToXml(WmlWriter &w) const
{
    w.StartElement("line");
    if (!writeInherited(w, this)) {
        saveFill(w);
        w.TextAscii("startcap", Wml::IntText(m_startCap).view());
        w.TextAscii("endcap", Wml::IntText(m_endCap).view());
        w.TextAscii("dashcap", Wml::IntText(m_dashCap).view());
        w.TextAscii("linejoin", Wml::IntText(m_lineJoin).view());
        w.TextAscii("alignment", Wml::IntText(m_alignment).view());
        w.TextAscii("dashstyle", Wml::IntText(m_dashStyle).view());
        w.TextAscii("width", Wml::FloatText(m_width).view());
    }
    w.EndElement();
}

void TWLineStyle::LoadFromXml(const WmlElement &parent)
{
    const WmlElement e = parent.firstChild("line");
    if (!e)
        return;
    // loadFill applies the inherited mark, but the line entries below are read in either case. An
    // element saved as inherited contains none of them.
    loadFill(e);
    Wml::ReadInt(e, "startcap", m_startCap);
    Wml::ReadInt(e, "endcap", m_endCap);
    Wml::ReadInt(e, "dashcap", m_dashCap);
    Wml::ReadInt(e, "linejoin", m_lineJoin);
    Wml::ReadInt(e, "alignment", m_alignment);
    Wml::ReadInt(e, "dashstyle", m_dashStyle);
    Wml::ReadFloat(e, "width", m_width); // kept as stored, below 0.5 too
}

void TWLineStyle::AssignValues(const TWStyle &source)
{
    const auto *line = dynamic_cast<const TWLineStyle *>(&source);
    if (!line || line == this)
        return;
    assignFill(*line);
    m_startCap = line->m_startCap;
    m_endCap = line->m_endCap;
    m_dashCap = line->m_dashCap;
    m_lineJoin = line->m_lineJoin;
    m_alignment = line->m_alignment;
    m_dashStyle = line->m_dashStyle;
    m_width = line->m_width;
}

// TWShadowStyle

void TWShadowStyle::SaveToXml(WmlWriter &w) const
{
    w.StartElement("shadow");
    if (!writeInherited(w, this)) {
        saveFill(w);
        w.TextAscii("xoffset", Wml::IntText(m_offsetX).view());
        w.TextAscii("yoffset", Wml::IntText(m_offsetY).view());
        w.TextAscii("visible", Wml::BoolText(m_visible));
    }
    w.EndElement();
}

void TWShadowStyle::LoadFromXml(const WmlElement &parent)
{
    const WmlElement e = parent.firstChild("shadow");
    if (!e)
        return;
    loadFill(e);
    // As with lines, the shadow entries are read after loadFill whether or not the part inherits.
    Wml::ReadInt(e, "xoffset", m_offsetX);
    Wml::ReadInt(e, "yoffset", m_offsetY);
    Wml::ReadBool(e, "visible", m_visible);
}

void TWShadowStyle::AssignValues(const TWStyle &source)
{
    const auto *shadow = dynamic_cast<const TWShadowStyle *>(&source);
    if (!shadow || shadow == this)
        return;
    assignFill(*shadow);
    m_offsetX = shadow->m_offsetX;
    m_offsetY = shadow->m_offsetY;
    m_visible = shadow->m_visible;
}

// TWFontStyle

namespace {

struct MenuFont
{
    QString name;
    int size;
    TFontStyles style;
};

// Built once, on first use. When a GUI application exists, it is taken from the application font;
// otherwise it is a fixed plain Sans Serif at 9 pt.
const MenuFont &menuFont()
{
    static const MenuFont font = [] {
        MenuFont f{QStringLiteral("Sans Serif"), 9, {}};
        // qobject_cast yields null unless the running application is a QGuiApplication, and the
        // fixed fallback is kept in that case.
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            const QFont app = QGuiApplication::font();
            f.name = app.family();
            // A font sized in pixels reports a pointSize of -1, so the 9 pt default stays.
            if (app.pointSize() > 0)
                f.size = app.pointSize();
            f.style = {app.bold(), app.italic(), app.underline(), app.strikeOut()};
        }
        return f;
    }();
    return font;
}

} // namespace

TWFontStyle::TWFontStyle(TWorkflowStyle *owner) : TWStyle(owner, spFont)
{
    // Each new font part starts from the menu font rather than from fixed values.
    const MenuFont &f = menuFont();
    m_fontName = f.name;
    m_size = f.size;
    m_style = f.style;
}

QFont TWFontStyle::CreateFont(double zoom) const
{
    // All values come from the resolved part, so an inheriting font draws with its parent's
    // settings.
    const TWFontStyle *r = Resolve();
    QFont font(r->m_fontName);
    // Point size at 96 dpi, scaled like every other length.
    const double pixels = r->m_size * 96.0 / 72.0;
    // Points become pixels at 96 per inch and are then scaled by the zoom. For example, 9 pt is 12
    // px, and at zoom 1.5 it becomes 18 px. qMax keeps the size at least 1 px at tiny zooms.
    font.setPixelSize(qMax(1, Workflow::RoundEven(pixels * zoom)));
    font.setBold(r->m_style.Bold);
    font.setItalic(r->m_style.Italic);
    font.setUnderline(r->m_style.Underline);
    font.setStrikeOut(r->m_style.StrikeOut);
    // Zero spacing leaves Qt's default letter spacing untouched.
    if (r->m_charSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, r->m_charSpacing);
    return font;
}

void TWFontStyle::SaveToXml(WmlWriter &w) const
{
    w.StartElement("font");
    if (!writeInherited(w, this)) {
        w.TextElement("font", m_fontName);
        w.TextAscii("size", Wml::IntText(m_size).view());
        w.StartElement("style");
        w.TextAscii("bold", Wml::BoolText(m_style.Bold));
        w.TextAscii("italic", Wml::BoolText(m_style.Italic));
        w.TextAscii("underline", Wml::BoolText(m_style.Underline));
        w.TextAscii("strikeout", Wml::BoolText(m_style.StrikeOut));
        w.EndElement();
        // Font and background colours are written as RGB, unlike fill colours, which carry alpha.
        w.TextAscii("color", Wml::RgbText(m_color).view());
        w.TextAscii("orientation", Wml::IntText(m_orientation).view());
        w.TextAscii("charspacing", Wml::IntText(m_charSpacing).view());
        w.TextAscii("bgcolor", Wml::RgbText(m_background).view());
        w.TextAscii("showbg", Wml::BoolText(m_hasBackground));
    }
    w.EndElement();
}

void TWFontStyle::LoadFromXml(const WmlElement &parent)
{
    const WmlElement e = parent.firstChild("font");
    if (!e)
        return;
    if (const auto inherited = e.attributeBytes("inherited"))
        SetInherit(Wml::ParseBool(*inherited));
    if (Inherit())
        return;
    Wml::ReadString(e, "font", m_fontName);
    Wml::ReadInt(e, "size", m_size);
    // The flags are reset before reading, so any flag absent from the document ends up false
    // rather than keeping its old value.
    m_style = TFontStyles();
    if (const WmlElement s = e.firstChild("style")) {
        Wml::ReadBool(s, "bold", m_style.Bold);
        Wml::ReadBool(s, "italic", m_style.Italic);
        Wml::ReadBool(s, "underline", m_style.Underline);
        Wml::ReadBool(s, "strikeout", m_style.StrikeOut);
    }
    Wml::ReadRgb(e, "color", m_color);
    Wml::ReadInt(e, "orientation", m_orientation);
    Wml::ReadInt(e, "charspacing", m_charSpacing);
    Wml::ReadRgb(e, "bgcolor", m_background);
    Wml::ReadBool(e, "showbg", m_hasBackground);
}

void TWFontStyle::AssignValues(const TWStyle &source)
{
    const auto *font = dynamic_cast<const TWFontStyle *>(&source);
    if (!font || font == this)
        return;
    m_fontName = font->m_fontName;
    m_size = font->m_size;
    m_style = font->m_style;
    m_color = font->m_color;
    m_orientation = font->m_orientation;
    m_charSpacing = font->m_charSpacing;
    m_background = font->m_background;
    m_hasBackground = font->m_hasBackground;
}

// TWParagraphStyle

int TWParagraphStyle::TextFlags() const
{
    // Built from the resolved part, so an inheriting paragraph lays out text like its parent.
    const TWParagraphStyle *r = Resolve();
    int flags = 0;
    // Single line takes precedence over wrap: word wrap is added only when single-line is off.
    if (r->m_wrap && !r->m_singleLine)
        flags |= Qt::TextWordWrap;
    if (r->m_singleLine)
        flags |= Qt::TextSingleLine;
    switch (r->m_halign) {
    case wphLeft: flags |= Qt::AlignLeft; break;
    case wphMiddle: flags |= Qt::AlignHCenter; break;
    case wphRight: flags |= Qt::AlignRight; break;
    }
    // As with the platform's text layout, vertical alignment acts on single lines only.
    if (r->m_singleLine && r->m_valign == wpvCenter)
        flags |= Qt::AlignVCenter;
    else if (r->m_singleLine && r->m_valign == wpvBottom)
        flags |= Qt::AlignBottom;
    else
        flags |= Qt::AlignTop;
    return flags;
}

void TWParagraphStyle::SaveToXml(WmlWriter &w) const
{
    w.StartElement("paragraph");
    if (!writeInherited(w, this)) {
        w.TextAscii("margin-left", Wml::IntText(m_margins.Left).view());
        w.TextAscii("margin-top", Wml::IntText(m_margins.Top).view());
        w.TextAscii("margin-right", Wml::IntText(m_margins.Right).view());
        w.TextAscii("margin-bottom", Wml::IntText(m_margins.Bottom).view());
        w.TextAscii("wrap", Wml::BoolText(m_wrap));
        w.TextAscii("forceline", Wml::BoolText(m_singleLine));
        w.TextAscii("valign", Wml::IntText(m_valign).view());
        w.TextAscii("halign", Wml::IntText(m_halign).view());
        w.StartElement("ellipsis");
        w.TextAscii("word", Wml::BoolText(m_ellipsis.Word));
        w.TextAscii("path", Wml::BoolText(m_ellipsis.Path));
        w.TextAscii("end", Wml::BoolText(m_ellipsis.End));
        w.EndElement();
    }
    w.EndElement();
}

void TWParagraphStyle::LoadFromXml(const WmlElement &parent)
{
    const WmlElement e = parent.firstChild("paragraph");
    if (!e)
        return;
    if (const auto inherited = e.attributeBytes("inherited"))
        SetInherit(Wml::ParseBool(*inherited));
    if (Inherit())
        return;
    Wml::ReadInt(e, "margin-left", m_margins.Left);
    Wml::ReadInt(e, "margin-top", m_margins.Top);
    Wml::ReadInt(e, "margin-right", m_margins.Right);
    Wml::ReadInt(e, "margin-bottom", m_margins.Bottom);
    Wml::ReadBool(e, "wrap", m_wrap);
    Wml::ReadBool(e, "forceline", m_singleLine);
    int v = m_valign;
    Wml::ReadInt(e, "valign", v);
    // Out-of-range numbers keep the enumeration valid.
    m_valign = TWParagraphVAlign(qBound(0, v, 2));
    int h = m_halign;
    Wml::ReadInt(e, "halign", h);
    // Out-of-range values are clamped; for example, halign 5 becomes 2 (right) and -1 becomes 0
    // (left).
    m_halign = TWParagraphHAlign(qBound(0, h, 2));
    // The ellipsis flags are reset like the font style flags, so flags missing from the document
    // read as false.
    m_ellipsis = TWParagraphEllipsis();
    if (const WmlElement s = e.firstChild("ellipsis")) {
        Wml::ReadBool(s, "word", m_ellipsis.Word);
        Wml::ReadBool(s, "path", m_ellipsis.Path);
        Wml::ReadBool(s, "end", m_ellipsis.End);
    }
}

void TWParagraphStyle::AssignValues(const TWStyle &source)
{
    const auto *paragraph = dynamic_cast<const TWParagraphStyle *>(&source);
    if (!paragraph || paragraph == this)
        return;
    m_margins = paragraph->m_margins;
    m_wrap = paragraph->m_wrap;
    m_singleLine = paragraph->m_singleLine;
    m_valign = paragraph->m_valign;
    m_halign = paragraph->m_halign;
    m_ellipsis = paragraph->m_ellipsis;
}
