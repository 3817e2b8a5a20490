#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <vector>

// A node of the small XML tree every project file is read into and written from.
// Unlike QDomElement it keeps attributes in insertion order, which makes saved
// files byte-stable under version control.
class XmlNode
{
public:
    enum Kind { Element, Text, CData };
    struct Attribute
    {
        QString name;
        QString value;
    };

    explicit XmlNode(Kind kind, QString nameOrValue = QString());
    // Frees the subtree without recursion, however deep it is.
    ~XmlNode();
    XmlNode(const XmlNode &) = delete;
    XmlNode &operator=(const XmlNode &) = delete;

    Kind kind() const { return m_kind; }
    bool isElement() const { return m_kind == Element; }
    // Element name; empty for text and CDATA nodes.
    const QString &name() const { return m_name; }
    // Character data of a text or CDATA node.
    const QString &value() const { return m_value; }
    void setValue(const QString &value) { m_value = value; }

    // Attributes (elements only).
    const QList<Attribute> &attributes() const { return m_attributes; }
    bool hasAttribute(const QString &name) const;
    QString attribute(const QString &name, const QString &defaultValue = QString()) const;
    void setAttribute(const QString &name, const QString &value);
    void removeAttribute(const QString &name);

    // Children in document order.
    const std::vector<std::unique_ptr<XmlNode>> &children() const { return m_children; }
    XmlNode *parent() const { return m_parent; }
    XmlNode *appendElement(const QString &name);
    XmlNode *appendText(const QString &text);
    XmlNode *appendCData(const QString &text);
    XmlNode *appendChild(std::unique_ptr<XmlNode> child);
    void removeChild(XmlNode *child);
    void clearChildren() { m_children.clear(); }

    // The first child element with that name (any name when empty), or nullptr.
    XmlNode *firstElement(const QString &name = QString()) const;
    // All child elements with that name (all when empty), in order.
    QList<XmlNode *> elements(const QString &name = QString()) const;
    // The value of the first text child; isNull() when there is none.
    QString firstText() const;
    // The value of the first CDATA child; isNull() when there is none.
    QString firstCData() const;
    // All character data of the element and its descendants.
    QString textContent() const;

private:
    Kind m_kind;
    QString m_name;
    QString m_value;
    QList<Attribute> m_attributes;
    std::vector<std::unique_ptr<XmlNode>> m_children;
    XmlNode *m_parent = nullptr;
};
