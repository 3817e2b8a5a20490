#pragma once

#include "WorkflowStyleParts.h"

#include <QSet>
#include <QString>

class TWorkflowObject;
class TWorkflowStyleCollection;

// A style: five parts and an optional parent style the parts may inherit from.
// Named styles belong to the style manager; every object owns one unnamed style
// that is listed in the manager's collection while it lives.
class TWorkflowStyle
{
public:
    // Deepest chain of parent styles that is followed.
    static constexpr int MaxInheritDepth = 64;

    TWorkflowStyle(TWorkflowStyleCollection *collection, TWorkflowObject *owner);
    ~TWorkflowStyle();
    TWorkflowStyle(const TWorkflowStyle &) = delete;
    TWorkflowStyle &operator=(const TWorkflowStyle &) = delete;

    const QString &Name() const { return m_name; }
    void SetName(const QString &name);
    TWFillStyle *Fill() const { return m_fill.get(); }
    TWShadowStyle *Shadow() const { return m_shadow.get(); }
    TWLineStyle *Line() const { return m_line.get(); }
    TWFontStyle *Font() const { return m_font.get(); }
    TWParagraphStyle *Paragraph() const { return m_paragraph.get(); }
    TWStyle *Part(TWStylePart part) const;

    TWorkflowObject *Owner() const { return m_owner; }
    TWorkflowStyleCollection *Collection() const { return m_collection; }
    TWorkflowStyle *ParentStyle() const { return m_parent; }
    const QString &InheritName() const { return m_inheritName; }
    // Links to the style of that name and switches every part to inherit; an empty
    // name drops the parent and leaves the parts' flags alone. A name that would
    // make the style inherit from itself is refused.
    void SetInheritName(const QString &name);
    // The style stops inheriting and keeps its look: every part that inherits takes
    // the values it resolved to, the inherit name is cleared.
    void DetachFromParent();
    // Styles whose parent this style is.
    QList<TWorkflowStyle *> Heirs() const { return m_heirs.values(); }
    // The name, parent and every part (values and Inherit flags) of another style.
    // Raises AppError when the parent would make a cycle; nothing changes then.
    void AssignStyle(const TWorkflowStyle &source);
    // Who this style belongs to, for messages: the named style or the object.
    QString Description() const;

    void SaveToXml(WmlWriter &w) const;
    void LoadFromXml(const WmlElement &e);

private:
    friend class TWorkflowStyleCollection;
    void setParent(TWorkflowStyle *parent);

    QString m_name;
    quint64 m_serial = 0; // order of attachment to the collection
    QString m_inheritName;
    TWorkflowObject *m_owner;
    TWorkflowStyleCollection *m_collection;
    TWorkflowStyle *m_parent = nullptr;
    QSet<TWorkflowStyle *> m_heirs; // styles whose parent this is
    std::unique_ptr<TWFillStyle> m_fill;
    std::unique_ptr<TWShadowStyle> m_shadow;
    std::unique_ptr<TWLineStyle> m_line;
    std::unique_ptr<TWFontStyle> m_font;
    std::unique_ptr<TWParagraphStyle> m_paragraph;
};
