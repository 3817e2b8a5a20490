/*
 * Implements the tree node. An element owns its children through unique pointers, and
 * appendChild(), which every append helper calls, sets each child's back pointer to its parent.
 * Attributes live in a list that is searched linearly. The text and CDATA lookups tell "none" (a
 * null string) apart from "empty" (a non-null empty string).
 */
#include "XmlNode.h"

XmlNode::XmlNode(Kind kind, QString nameOrValue)
    : m_kind(kind)
{
    if (kind == Element)
        m_name = std::move(nameOrValue);
    else
        m_value = std::move(nameOrValue);
}

XmlNode::~XmlNode()
{
    // Unique pointers would free the tree by recursion as deep as the tree; a
    // worklist of detached children keeps the stack flat.
    if (m_children.empty())
        return;
    // Moving the children out first empties this node. Each node taken from the worklist hands
    // over its children before its unique pointer frees it, so no destructor ever finds children
    // to free and none recurses.
    std::vector<std::unique_ptr<XmlNode>> pending = std::move(m_children);
    while (!pending.empty()) {
        std::unique_ptr<XmlNode> node = std::move(pending.back());
        pending.pop_back();
        for (auto &child : node->m_children)
            pending.push_back(std::move(child));
        node->m_children.clear();
    }
}

bool XmlNode::hasAttribute(const QString &name) const
{
    for (const Attribute &a : m_attributes)
        if (a.name == name)
            return true;
    return false;
}

QString XmlNode::attribute(const QString &name, const QString &defaultValue) const
{
    for (const Attribute &a : m_attributes)
        if (a.name == name)
            return a.value;
    return defaultValue;
}

void XmlNode::setAttribute(const QString &name, const QString &value)
{
    for (Attribute &a : m_attributes) {
        if (a.name == name) {
            a.value = value;
            return;
        }
    }
    // Only a new name goes to the end; setting an existing name keeps its position, so the
    // attribute order stays as it was first built.
    m_attributes.append({name, value});
}

void XmlNode::removeAttribute(const QString &name)
{
    m_attributes.removeIf([&](const Attribute &a) { return a.name == name; });
}

XmlNode *XmlNode::appendChild(std::unique_ptr<XmlNode> child)
{
    child->m_parent = this;
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

XmlNode *XmlNode::appendElement(const QString &name)
{
    return appendChild(std::make_unique<XmlNode>(Element, name));
}

XmlNode *XmlNode::appendText(const QString &text)
{
    return appendChild(std::make_unique<XmlNode>(Text, text));
}

XmlNode *XmlNode::appendCData(const QString &text)
{
    return appendChild(std::make_unique<XmlNode>(CData, text));
}

void XmlNode::removeChild(XmlNode *child)
{
    // From the back: the child removed is most often the one just appended.
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        if (it->get() == child) {
            // std::next(it).base() is the forward iterator for the same element. A pointer that is
            // not a child leaves the list unchanged.
            m_children.erase(std::next(it).base());
            return;
        }
    }
}

XmlNode *XmlNode::firstElement(const QString &name) const
{
    for (const auto &c : m_children)
        if (c->m_kind == Element && (name.isEmpty() || c->m_name == name))
            return c.get();
    return nullptr;
}

QList<XmlNode *> XmlNode::elements(const QString &name) const
{
    QList<XmlNode *> result;
    for (const auto &c : m_children)
        if (c->m_kind == Element && (name.isEmpty() || c->m_name == name))
            result.append(c.get());
    return result;
}

QString XmlNode::firstText() const
{
    for (const auto &c : m_children)
        if (c->m_kind == Text)
            return c->m_value.isNull() ? QString(QLatin1String("")) : c->m_value;
    return QString();
}

QString XmlNode::firstCData() const
{
    // A value holding "]]>" is written as adjacent sections; they read back as one.
    QString result;
    bool found = false;
    for (const auto &c : m_children) {
        if (c->m_kind == CData) {
            // The first CDATA child found turns the null result into an empty one. Later CDATA
            // children are appended, text in between is skipped, and the first element after a
            // section ends the run.
            if (!found)
                result = QLatin1String("");
            found = true;
            result += c->m_value;
        } else if (found && c->m_kind == Element) {
            break;
        }
    }
    return result;
}

QString XmlNode::textContent() const
{
    if (m_kind != Element)
        return m_value;
    QString result;
    for (const auto &c : m_children)
        result += c->textContent();
    return result;
}
