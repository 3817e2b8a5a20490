/*
 * A named style made of five parts (fill, shadow, line, font and paragraph) that can inherit from
 * another style of its collection by name. The constructor builds the parts and registers the
 * style with the collection. SetInheritName looks the parent up, refuses cycles and links both
 * ways through m_parent and the parent's m_heirs set, which setParent keeps in step.
 * DetachFromParent copies inherited values into the parts before cutting the link. Saving writes
 * the inherit name only while a parent is linked, and loading adds to any error a description of
 * the style.
 */
#include "TWorkflowStyle.h"

#include "AppError.h"
#include "TWorkflowObject.h"
#include "TWorkflowStyleCollection.h"
#include "WmlDom.h"
#include "WmlWriter.h"

#include <QCoreApplication>

TWorkflowStyle::TWorkflowStyle(TWorkflowStyleCollection *collection, TWorkflowObject *owner)
    : m_owner(owner), m_collection(collection)
{
    m_fill = std::make_unique<TWFillStyle>(this);
    m_shadow = std::make_unique<TWShadowStyle>(this);
    m_line = std::make_unique<TWLineStyle>(this);
    m_font = std::make_unique<TWFontStyle>(this);
    m_paragraph = std::make_unique<TWParagraphStyle>(this);
    if (m_collection)
        m_collection->attach(this);
}

TWorkflowStyle::~TWorkflowStyle()
{
    // Styles that inherit from this one keep their inherit name but lose the link,
    // so nothing can reach a freed style.
    for (TWorkflowStyle *heir : std::as_const(m_heirs))
        heir->m_parent = nullptr;
    m_heirs.clear();
    setParent(nullptr);
    if (m_collection)
        m_collection->detach(this);
}

void TWorkflowStyle::SetName(const QString &name)
{
    const bool had = !m_name.isEmpty();
    m_name = name;
    // The collection is told only when the name switches between empty and non-empty; renaming
    // from one non-empty name to another sends nothing.
    if (m_collection && had != !name.isEmpty())
        m_collection->nameChanged(this);
}

TWStyle *TWorkflowStyle::Part(TWStylePart part) const
{
    switch (part) {
    case spFill: return m_fill.get();
    case spShadow: return m_shadow.get();
    case spLine: return m_line.get();
    case spFont: return m_font.get();
    case spParagraph: return m_paragraph.get();
    }
    return nullptr;
}

void TWorkflowStyle::setParent(TWorkflowStyle *parent)
{
    if (parent == m_parent)
        return;
    // Leaving the old parent's heirs before joining the new one keeps each style in at most one
    // heirs set. The destructor relies on this when it clears the links.
    if (m_parent)
        m_parent->m_heirs.remove(this);
    m_parent = parent;
    if (m_parent)
        m_parent->m_heirs.insert(this);
}

void TWorkflowStyle::SetInheritName(const QString &name)
{
    if (name == m_inheritName)
        return;
    TWorkflowStyle *parent = nullptr;
    // Without a collection, or with an empty name, no parent is looked up. The walk up the parent
    // chain throws before anything changes if this style is an ancestor of the named one; for
    // example, if A inherits from B, then B cannot inherit from A.
    if (!name.isEmpty() && m_collection) {
        parent = m_collection->FindByName(name);
        for (const TWorkflowStyle *s = parent; s; s = s->m_parent)
            if (s == this)
                throw AppError(QCoreApplication::translate("Workflow", "A style cannot inherit from itself."));
    }
    m_inheritName = name;
    if (name.isEmpty()) {
        setParent(nullptr);
        return;
    }
    // A name the collection does not hold leaves the parent null, but the name is still kept and
    // every part still switches to inheriting.
    setParent(parent);
    for (int p = spFill; p <= spParagraph; ++p)
        Part(TWStylePart(p))->SetInherit(true);
}

void TWorkflowStyle::DetachFromParent()
{
    for (int p = spFill; p <= spParagraph; ++p) {
        TWStyle *part = Part(TWStylePart(p));
        if (!part->Inherit())
            continue;
        // A part that inherits from an ancestor first copies the resolved values, so the style
        // looks the same once the link is gone.
        if (const TWStyle *resolved = part->ResolvedPart(); resolved != part)
            part->AssignValues(*resolved);
        part->SetInherit(false);
    }
    m_inheritName.clear();
    setParent(nullptr);
}

void TWorkflowStyle::AssignStyle(const TWorkflowStyle &source)
{
    if (&source == this)
        return;
    SetInheritName(source.m_inheritName);
    for (int p = spFill; p <= spParagraph; ++p) {
        TWStyle *part = Part(TWStylePart(p));
        const TWStyle *from = source.Part(TWStylePart(p));
        part->AssignValues(*from);
        // A part inherits again only where the source's part did and a parent was found here;
        // otherwise it keeps the copied values.
        part->SetInherit(from->Inherit() && m_parent);
    }
}

QString TWorkflowStyle::Description() const
{
    if (!m_owner)
        return QCoreApplication::translate("Workflow", "the style \"%1\"").arg(m_name);
    const QString name = m_owner->Info().Name.trimmed();
    const QString id = m_owner->Id().toString(QUuid::WithBraces).toUpper();
    return name.isEmpty() ? QCoreApplication::translate("Workflow", "the style of the object %1").arg(id)
                          : QCoreApplication::translate("Workflow", "the style of \"%1\" %2").arg(name, id);
}

void TWorkflowStyle::SaveToXml(WmlWriter &w) const
{
    w.StartElement("style");
    w.Attribute("name", m_name);
    // A name whose style is gone would make the document unreadable; the parts
    // are then written with their own values.
    w.Attribute("inherit", m_parent ? m_inheritName : QString());
    m_fill->SaveToXml(w);
    m_shadow->SaveToXml(w);
    m_line->SaveToXml(w);
    m_font->SaveToXml(w);
    m_paragraph->SaveToXml(w);
    w.EndElement();
}

void TWorkflowStyle::LoadFromXml(const WmlElement &e)
{
    SetName(e.attribute("name").value_or(QString()));
    const QString inherit = e.attribute("inherit").value_or(QString());
    try {
        SetInheritName(inherit);
        m_fill->LoadFromXml(e);
        m_shadow->LoadFromXml(e);
        m_line->LoadFromXml(e);
        m_font->LoadFromXml(e);
        m_paragraph->LoadFromXml(e);
    } catch (const AppError &error) {
        // The message says what is wrong; the reader must also learn where.
        QString where = QCoreApplication::translate("Workflow", "It concerns %1.").arg(Description());
        // The second sentence is added only when an inherit name was given and the collection
        // cannot find it.
        if (!inherit.isEmpty() && !(m_collection && m_collection->FindByName(inherit)))
            where += QLatin1Char(' ')
                     + QCoreApplication::translate("Workflow", "It inherits from \"%1\", which the diagram does not hold.")
                           .arg(inherit);
        throw AppError(error.message() + QLatin1Char(' ') + where);
    }
}
