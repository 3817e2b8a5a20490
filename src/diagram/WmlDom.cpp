/*
 * Parses a diagram document in one forward pass into flat vectors of nodes and attributes that
 * hold only offsets into the kept source bytes; WmlElement handles then decode names, attribute
 * values and text on demand. Parse keeps a stack of the indexes of open elements and links each
 * new node to its parent through firstChild, lastChild and nextSibling. Entity references are
 * checked while parsing, so the later decoding only meets well-formed ones. Text split by comments
 * or CDATA is joined into m_extraTexts. Internal ParseError positions become AppError messages
 * with line and column.
 */
#include "WmlDom.h"

#include "AppError.h"

#include <QCoreApplication>
#include <cstring>
#include <limits>

namespace {

bool isSpace(char c)
{
    // Only these four bytes count as blanks; any other control byte is content.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isNameStart(unsigned char c)
{
    // Any byte of 0x80 or above may start a name, so UTF-8 names pass byte by byte without
    // decoding.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
}

bool isNameChar(unsigned char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Carries a byte offset that Parse turns into a line and column before raising AppError.
struct ParseError
{
    qsizetype pos;
    QString message;
};

[[noreturn]] void fail(qsizetype pos, const char *message)
{
    throw ParseError{pos, QCoreApplication::translate("Wml", message)};
}

// Decodes "&...;" at data[i] (i points at '&'); returns the code point and moves i
// past the ';', or returns 0 for a malformed reference.
char32_t entityAt(const char *data, qsizetype end, qsizetype &i)
{
    // The search for ';' stops 12 bytes after the '&', which is enough for the longest accepted
    // form "&#x10FFFF;" (10 bytes); a lone '&' or a longer name returns 0.
    qsizetype j = i + 1;
    const qsizetype limit = qMin(end, i + 12);
    while (j < limit && data[j] != ';')
        ++j;
    if (j >= limit || data[j] != ';')
        return 0;
    const char *s = data + i + 1;
    const qsizetype len = j - i - 1;
    char32_t c = 0;
    if (len >= 2 && s[0] == '#') {
        bool ok = false;
        const QByteArray digits(s + 1, len - 1);
        // Only a lowercase 'x' selects hex; a leading sign is refused explicitly, and values above
        // 0x10FFFF fail.
        qulonglong v = (digits.startsWith('x')) ? digits.mid(1).toULongLong(&ok, 16) : digits.toULongLong(&ok, 10);
        if (!ok || digits.startsWith('+') || digits.startsWith('-') || v > 0x10FFFF)
            return 0;
        c = char32_t(v);
        // Only code points allowed as XML characters pass; since 0 also means failure, "&#0;" can
        // never decode.
        const bool valid = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF)
                           || (c >= 0xE000 && c <= 0xFFFD) || c >= 0x10000;
        if (!valid)
            return 0;
    } else if (len == 2 && s[0] == 'l' && s[1] == 't') {
        c = '<';
    } else if (len == 2 && s[0] == 'g' && s[1] == 't') {
        c = '>';
    } else if (len == 3 && std::memcmp(s, "amp", 3) == 0) {
        c = '&';
    } else if (len == 4 && std::memcmp(s, "quot", 4) == 0) {
        c = '"';
    } else if (len == 4 && std::memcmp(s, "apos", 4) == 0) {
        c = '\'';
    } else {
        return 0;
    }
    // For "&lt;" starting at i = 10, ';' is at 13 and i becomes 14.
    i = j + 1;
    return c;
}

void checkEntities(const char *data, qsizetype begin, qsizetype end)
{
    // memchr jumps from one '&' to the next instead of testing every byte.
    const void *p = std::memchr(data + begin, '&', size_t(end - begin));
    while (p) {
        qsizetype i = static_cast<const char *>(p) - data;
        const qsizetype at = i;
        if (entityAt(data, end, i) == 0)
            fail(at, "Undefined or malformed entity reference");
        // Resumes just past the decoded reference; no search starts at or beyond end.
        p = i < end ? std::memchr(data + i, '&', size_t(end - i)) : nullptr;
    }
}

qsizetype find(const QByteArray &bytes, const char *what, qsizetype from)
{
    return bytes.indexOf(what, from);
}

} // namespace

WmlDom WmlDom::Parse(const QByteArray &bytes, const QString &sourceName)
{
    WmlDom dom;
    dom.m_bytes = bytes;
    const char *data = dom.m_bytes.constData();
    const qsizetype n = dom.m_bytes.size();
    try {
        // Nodes and attributes keep offsets as int, so a buffer this large could not be addressed.
        if (n >= std::numeric_limits<int>::max())
            fail(0, "The document is too large");
        // Diagram documents hold about one element per 25 bytes.
        dom.m_nodes.reserve(size_t(n / 24 + 16));
        // Attributes are estimated more sparsely than nodes; both vectors may still grow.
        dom.m_attrs.reserve(size_t(n / 64 + 16));
        std::vector<int> stack;
        bool rootSeen = false;
        qsizetype pos = 0;
        // A UTF-8 byte order mark is skipped, so offsets that follow still point into the same
        // m_bytes.
        if (n >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0)
            pos = 3;

        // The first piece of an element's text is kept as a range; a second piece copies the first
        // into m_extraTexts and appends. For "a<!--c-->b" the range "a" is stored, then the
        // comment is skipped, then m_extraTexts receives "ab".
        auto addText = [&](int nodeIndex, qsizetype begin, qsizetype len, bool cdata) {
            Node &node = dom.m_nodes[size_t(nodeIndex)];
            // Blank runs are dropped only after a child element exists, so blanks before the first
            // child stay, and CDATA is never dropped.
            if (!cdata && node.lastChild >= 0) {
                // Blanks between child elements carry no meaning.
                bool blank = true;
                for (qsizetype i = begin; i < begin + len && blank; ++i)
                    blank = isSpace(data[i]);
                if (blank)
                    return;
            }
            if (node.textBegin < 0 && node.extraText < 0) {
                node.textBegin = int(begin);
                node.textLen = int(len);
                node.textIsCData = cdata;
                return;
            }
            if (node.extraText < 0) {
                node.extraText = int(dom.m_extraTexts.size());
                dom.m_extraTexts.push_back(node.textIsCData ? QString::fromUtf8(data + node.textBegin, node.textLen)
                                                            : dom.decode(node.textBegin, node.textLen, false));
            }
            dom.m_extraTexts[size_t(node.extraText)] += cdata ? QString::fromUtf8(data + begin, len)
                                                             : dom.decode(int(begin), int(len), false);
        };
        // Returns where the name starts and leaves p just past it; the length is p minus that
        // start.
        auto parseName = [&](qsizetype &p) {
            if (p >= n || !isNameStart(uchar(data[p])))
                fail(p, "A name was expected");
            const qsizetype b = p;
            while (p < n && isNameChar(uchar(data[p])))
                ++p;
            return b;
        };
        auto skipSpace = [&](qsizetype &p) {
            while (p < n && isSpace(data[p]))
                ++p;
        };

        while (pos < n) {
            if (data[pos] != '<') {
                // Character data runs up to the next '<' or to the end of the bytes.
                const void *lt = std::memchr(data + pos, '<', size_t(n - pos));
                const qsizetype end = lt ? static_cast<const char *>(lt) - data : n;
                // Before the root opens or after it closes only blanks may appear.
                if (stack.empty()) {
                    for (qsizetype i = pos; i < end; ++i)
                        if (!isSpace(data[i]))
                            fail(i, "Text outside the root element");
                } else {
                    checkEntities(data, pos, end);
                    addText(stack.back(), pos, end - pos, false);
                }
                pos = end;
                continue;
            }
            // Processing instructions, the XML declaration among them, are skipped unread wherever
            // they appear.
            if (n - pos >= 2 && data[pos + 1] == '?') {
                const qsizetype e = find(dom.m_bytes, "?>", pos + 2);
                if (e < 0)
                    fail(pos, "Unterminated processing instruction");
                pos = e + 2;
                continue;
            }
            if (n - pos >= 4 && std::memcmp(data + pos, "<!--", 4) == 0) {
                const qsizetype e = find(dom.m_bytes, "-->", pos + 4);
                if (e < 0)
                    fail(pos, "Unterminated comment");
                pos = e + 3;
                continue;
            }
            // CDATA content goes to the open element as raw bytes, without entity or line end
            // handling.
            if (n - pos >= 9 && std::memcmp(data + pos, "<![CDATA[", 9) == 0) {
                if (stack.empty())
                    fail(pos, "Text outside the root element");
                const qsizetype e = find(dom.m_bytes, "]]>", pos + 9);
                if (e < 0)
                    fail(pos, "Unterminated CDATA section");
                addText(stack.back(), pos + 9, e - pos - 9, true);
                pos = e + 3;
                continue;
            }
            // Any other "<!" form, such as a document type declaration, is refused, so no entity
            // definitions can ever be read.
            if (n - pos >= 2 && data[pos + 1] == '!')
                fail(pos, "Document type declarations are not supported");
            // The end tag's name must match the innermost open element byte for byte.
            if (n - pos >= 2 && data[pos + 1] == '/') {
                qsizetype p = pos + 2;
                const qsizetype b = parseName(p);
                if (stack.empty())
                    fail(pos, "Unexpected end tag");
                const Node &open = dom.m_nodes[size_t(stack.back())];
                if (open.nameLen != p - b || std::memcmp(data + open.nameBegin, data + b, size_t(p - b)) != 0)
                    fail(pos, "Opening and ending tag mismatch");
                skipSpace(p);
                if (p >= n || data[p] != '>')
                    fail(p, "\">\" expected");
                stack.pop_back();
                pos = p + 1;
                continue;
            }
            // Start tag.
            if (stack.empty() && rootSeen)
                fail(pos, "Extra content at the end of the document");
            // With the check above refusing a second root, a start tag is refused once MaxDepth
            // elements are already open.
            if (int(stack.size()) >= MaxDepth)
                fail(pos, "The document is nested too deeply");
            qsizetype p = pos + 1;
            const qsizetype b = parseName(p);
            // The first start tag gets index 0, which Root() relies on.
            const int index = int(dom.m_nodes.size());
            Node node;
            node.nameBegin = int(b);
            node.nameLen = int(p - b);
            node.firstAttr = int(dom.m_attrs.size());
            bool empty = false;
            for (;;) {
                const qsizetype before = p;
                skipSpace(p);
                if (p >= n)
                    fail(p, "Unexpected end of document");
                if (data[p] == '/') {
                    if (p + 1 >= n || data[p + 1] != '>')
                        fail(p, "\">\" expected");
                    empty = true;
                    p += 2;
                    break;
                }
                if (data[p] == '>') {
                    ++p;
                    break;
                }
                // When skipSpace moved nothing, the attribute follows a name or a value directly;
                // "<a x='1'y='2'>" fails at y.
                if (p == before)
                    fail(p, "A blank was expected before the attribute");
                const qsizetype an = parseName(p);
                const int anLen = int(p - an);
                skipSpace(p);
                if (p >= n || data[p] != '=')
                    fail(p, "\"=\" expected");
                ++p;
                skipSpace(p);
                if (p >= n || (data[p] != '"' && data[p] != '\''))
                    fail(p, "A quoted value was expected");
                const char quote = data[p];
                // The value ends at the next byte equal to its opening quote, so the other quote
                // kind may appear inside it.
                const void *q = std::memchr(data + p + 1, quote, size_t(n - p - 1));
                if (!q)
                    fail(p, "Unterminated attribute value");
                const qsizetype ve = static_cast<const char *>(q) - data;
                if (std::memchr(data + p + 1, '<', size_t(ve - p - 1)))
                    fail(p, "\"<\" is not allowed in an attribute value");
                checkEntities(data, p + 1, ve);
                // Each new attribute is compared with the ones already read for this element, so
                // lookups later never meet two of one name.
                for (int a = node.firstAttr; a < int(dom.m_attrs.size()); ++a) {
                    const Attr &other = dom.m_attrs[size_t(a)];
                    if (other.nameLen == anLen && std::memcmp(data + other.nameBegin, data + an, size_t(anLen)) == 0)
                        fail(an, "Duplicate attribute");
                }
                // The value range excludes both quotes; it is decoded only when asked for.
                dom.m_attrs.push_back(Attr{int(an), anLen, int(p + 1), int(ve - p - 1)});
                p = ve + 1;
            }
            node.attrCount = int(dom.m_attrs.size()) - node.firstAttr;
            dom.m_nodes.push_back(node);
            // lastChild lets a new child be appended without walking the sibling chain.
            if (!stack.empty()) {
                Node &parent = dom.m_nodes[size_t(stack.back())];
                if (parent.lastChild >= 0)
                    dom.m_nodes[size_t(parent.lastChild)].nextSibling = index;
                else
                    parent.firstChild = index;
                parent.lastChild = index;
            }
            rootSeen = true;
            // A self-closing element is linked but never pushed, so it can hold no text or
            // children.
            if (!empty)
                stack.push_back(index);
            pos = p;
        }
        // A document that is empty or only blanks raises AppError directly, without line or
        // column.
        if (!rootSeen)
            throw AppError(QCoreApplication::translate("Xml", "No Root Element found!"));
        if (!stack.empty())
            fail(n, "Premature end of document");
    } catch (const ParseError &e) {
        // Lines start at 1; the column counts bytes from the line start plus one, so a multi-byte
        // UTF-8 character counts as several columns.
        int line = 1;
        qsizetype lineStart = 0;
        for (qsizetype i = 0; i < e.pos && i < n; ++i)
            if (data[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        throw AppError(QCoreApplication::translate("Xml", "%1 (line %2, column %3): %4")
                           .arg(sourceName)
                           .arg(line)
                           .arg(e.pos - lineStart + 1)
                           .arg(e.message));
    }
    return dom;
}

// Without '&', CR, or (for attributes) tab or LF, the range converts straight from UTF-8 with no
// second buffer.
QString WmlDom::decode(int begin, int len, bool attribute) const
{
    const char *data = m_bytes.constData();
    const qsizetype end = qsizetype(begin) + len;
    bool plain = true;
    for (qsizetype i = begin; i < end; ++i) {
        const char c = data[i];
        if (c == '&' || c == '\r' || (attribute && (c == '\t' || c == '\n'))) {
            plain = false;
            break;
        }
    }
    if (plain)
        return QString::fromUtf8(data + begin, len);
    QByteArray out;
    out.reserve(len);
    for (qsizetype i = begin; i < end;) {
        const char c = data[i];
        if (c == '&') {
            // entityAt moves i past the reference; parsing already refused malformed ones.
            char32_t code = entityAt(data, end, i);
            const QString s = QString::fromUcs4(&code, 1);
            out += s.toUtf8();
            continue;
        }
        if (c == '\r') {
            // Line ends are normalised to LF; an attribute turns them into a blank.
            out += attribute ? ' ' : '\n';
            ++i;
            if (i < end && data[i] == '\n')
                ++i;
            continue;
        }
        // Attribute values also turn tab and LF into a blank each, so "a\tb" reads as "a b".
        if (attribute && (c == '\t' || c == '\n')) {
            out += ' ';
            ++i;
            continue;
        }
        out += c;
        ++i;
    }
    return QString::fromUtf8(out);
}

// Both length and bytes must match exactly, with no case folding; "wml" does not match "WML".
bool WmlDom::rangeIs(int begin, int len, const char *name) const
{
    const size_t l = std::strlen(name);
    return size_t(len) == l && std::memcmp(m_bytes.constData() + begin, name, l) == 0;
}

QString WmlElement::name() const
{
    const auto &node = m_dom->m_nodes[size_t(m_index)];
    return QString::fromUtf8(m_dom->m_bytes.constData() + node.nameBegin, node.nameLen);
}

bool WmlElement::nameIs(const char *name) const
{
    const auto &node = m_dom->m_nodes[size_t(m_index)];
    return m_dom->rangeIs(node.nameBegin, node.nameLen, name);
}

// Walks the sibling chain from firstChild, so each lookup is linear in the number of children.
WmlElement WmlElement::firstChild(const char *name) const
{
    if (!m_dom)
        return {};
    for (int c = m_dom->m_nodes[size_t(m_index)].firstChild; c >= 0; c = m_dom->m_nodes[size_t(c)].nextSibling) {
        const auto &node = m_dom->m_nodes[size_t(c)];
        if (m_dom->rangeIs(node.nameBegin, node.nameLen, name))
            return WmlElement(m_dom, c);
    }
    return {};
}

QList<WmlElement> WmlElement::children(const char *name) const
{
    QList<WmlElement> result;
    if (!m_dom)
        return result;
    for (int c = m_dom->m_nodes[size_t(m_index)].firstChild; c >= 0; c = m_dom->m_nodes[size_t(c)].nextSibling) {
        const auto &node = m_dom->m_nodes[size_t(c)];
        if (m_dom->rangeIs(node.nameBegin, node.nameLen, name))
            result.append(WmlElement(m_dom, c));
    }
    return result;
}

bool WmlElement::hasAttribute(const char *name) const
{
    // The value is decoded in full just to learn whether it exists.
    return attribute(name).has_value();
}

// The first attribute of that name is the only one, since Parse refuses duplicates.
std::optional<QString> WmlElement::attribute(const char *name) const
{
    if (!m_dom)
        return std::nullopt;
    const auto &node = m_dom->m_nodes[size_t(m_index)];
    for (int a = node.firstAttr; a < node.firstAttr + node.attrCount; ++a) {
        const auto &attr = m_dom->m_attrs[size_t(a)];
        if (m_dom->rangeIs(attr.nameBegin, attr.nameLen, name))
            return m_dom->decode(attr.valueBegin, attr.valueLen, true);
    }
    return std::nullopt;
}

// Joined pieces take precedence; a single range is returned raw when it was CDATA and decoded
// otherwise.
QString WmlElement::text() const
{
    if (!m_dom)
        return QString();
    const auto &node = m_dom->m_nodes[size_t(m_index)];
    if (node.extraText >= 0)
        return m_dom->m_extraTexts[size_t(node.extraText)];
    if (node.textBegin < 0)
        return QString();
    if (node.textIsCData)
        return QString::fromUtf8(m_dom->m_bytes.constData() + node.textBegin, node.textLen);
    return m_dom->decode(node.textBegin, node.textLen, false);
}

// An empty text counts as absent, the same as a missing child.
std::optional<QString> WmlElement::childText(const char *name) const
{
    const WmlElement child = firstChild(name);
    if (!child)
        return std::nullopt;
    QString t = child.text();
    if (t.isEmpty())
        return std::nullopt;
    return t;
}

// Without anything to decode, fromRawData wraps the source range, so the result is only valid
// while this WmlDom lives.
QByteArray WmlDom::bytes(int begin, int len, bool attribute) const
{
    const char *data = m_bytes.constData() + begin;
    for (int i = 0; i < len; ++i) {
        const char c = data[i];
        if (c == '&' || c == '\r' || (attribute && (c == '\t' || c == '\n')))
            return decode(begin, len, attribute).toUtf8();
    }
    return QByteArray::fromRawData(data, len);
}

QByteArray WmlElement::textBytes() const
{
    if (!m_dom)
        return QByteArray();
    const auto &node = m_dom->m_nodes[size_t(m_index)];
    if (node.extraText >= 0)
        return m_dom->m_extraTexts[size_t(node.extraText)].toUtf8();
    if (node.textBegin < 0)
        return QByteArray();
    // A single CDATA range needs no decoding and is wrapped without a copy.
    if (node.textIsCData)
        return QByteArray::fromRawData(m_dom->m_bytes.constData() + node.textBegin, node.textLen);
    return m_dom->bytes(node.textBegin, node.textLen, false);
}

std::optional<QByteArray> WmlElement::attributeBytes(const char *name) const
{
    if (!m_dom)
        return std::nullopt;
    const auto &node = m_dom->m_nodes[size_t(m_index)];
    for (int a = node.firstAttr; a < node.firstAttr + node.attrCount; ++a) {
        const auto &attr = m_dom->m_attrs[size_t(a)];
        if (m_dom->rangeIs(attr.nameBegin, attr.nameLen, name))
            return m_dom->bytes(attr.valueBegin, attr.valueLen, true);
    }
    return std::nullopt;
}

// An empty value counts as absent, as in childText.
std::optional<QByteArray> WmlElement::childBytes(const char *name) const
{
    const WmlElement child = firstChild(name);
    if (!child)
        return std::nullopt;
    QByteArray t = child.textBytes();
    if (t.isEmpty())
        return std::nullopt;
    return t;
}
