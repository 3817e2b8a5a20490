#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

class WmlDom;

// A read-only handle on an element of a parsed WmlDom.
class WmlElement
{
public:
    WmlElement() = default;
    bool isNull() const { return m_dom == nullptr; }
    explicit operator bool() const { return m_dom != nullptr; }

    QString name() const;
    bool nameIs(const char *name) const;
    // The first child element of that name, or a null element.
    WmlElement firstChild(const char *name) const;
    // All child elements of that name in document order.
    QList<WmlElement> children(const char *name) const;
    bool hasAttribute(const char *name) const;
    std::optional<QString> attribute(const char *name) const;
    // The character data directly inside the element.
    QString text() const;
    // The text of the first child element of that name; none when the child is
    // missing or its text is empty (empty values are never written).
    std::optional<QString> childText(const char *name) const;
    // The same as UTF-8; without entities or line ends to normalise the bytes are
    // not copied (they stay valid while the WmlDom lives).
    QByteArray textBytes() const;
    std::optional<QByteArray> attributeBytes(const char *name) const;
    std::optional<QByteArray> childBytes(const char *name) const;

private:
    friend class WmlDom;
    WmlElement(const WmlDom *dom, int index) : m_dom(dom), m_index(index) {}
    const WmlDom *m_dom = nullptr;
    int m_index = -1;
};

// A compact parsed XML document: element names, attributes and texts stay ranges of
// the source bytes and are decoded on demand, so a large diagram is read with
// little memory. Nesting deeper than MaxDepth, document type declarations (no
// entity expansion) and malformed markup raise AppError with line and column.
class WmlDom
{
public:
    static constexpr int MaxDepth = 1024;

    static WmlDom Parse(const QByteArray &bytes, const QString &sourceName);
    WmlElement Root() const { return WmlElement(this, 0); }

private:
    friend class WmlElement;
    struct Node
    {
        int nameBegin = 0, nameLen = 0;
        int firstAttr = 0, attrCount = 0;
        int firstChild = -1, lastChild = -1, nextSibling = -1;
        int textBegin = -1, textLen = 0;
        int extraText = -1; // index into m_extraTexts when the text came in pieces
        bool textIsCData = false;
    };
    struct Attr
    {
        int nameBegin, nameLen, valueBegin, valueLen;
    };

    QString decode(int begin, int len, bool attribute) const;
    QByteArray bytes(int begin, int len, bool attribute) const;
    bool rangeIs(int begin, int len, const char *name) const;

    QByteArray m_bytes;
    std::vector<Node> m_nodes;
    std::vector<Attr> m_attrs;
    std::vector<QString> m_extraTexts;
};
