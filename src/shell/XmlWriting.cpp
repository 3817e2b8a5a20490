/*
 * Turns XmlNode trees into the project's XML text: three blanks per level, one element per line,
 * LF endings. Every string passes through appendEscaped, which drops characters XML 1.0 cannot
 * carry and lets a lambda escape the rest for text, attribute values or CDATA. writeElementImpl
 * recurses over the children, keeping text-only content on the tag's line and giving each element
 * and CDATA child its own line. The public functions write a whole element, or only a start tag
 * and an end tag, so a caller can write children in between.
 */
#include "XmlWriting.h"

namespace {

bool isXmlChar(char32_t c)
{
    // The Char rule of XML 1.0: tab, LF, CR and the listed ranges, which leave out the surrogates
    // and U+FFFE/U+FFFF.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

// Characters XML 1.0 cannot carry at all are dropped; writing them would leave a
// file that no reader accepts.
template<typename Escape>
void appendEscaped(QString &out, const QString &text, Escape escape)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        char32_t code = c.unicode();
        // A well-formed surrogate pair is copied unchanged; it encodes a character from U+10000
        // up, which is allowed and needs no escape.
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            out.append(c);
            out.append(text.at(++i));
            continue;
        }
        // A lone surrogate or a control character such as U+0001 is dropped without a trace.
        if (c.isSurrogate() || !isXmlChar(code))
            continue;
        // The lambda returns true when it has already written an escape in place of the character.
        if (!escape(out, text, i))
            out.append(c);
    }
}

void appendText(QString &out, const QString &text)
{
    appendEscaped(out, text, [](QString &o, const QString &t, qsizetype i) {
        switch (t.at(i).unicode()) {
        case '&': o += QLatin1String("&amp;"); return true;
        case '<': o += QLatin1String("&lt;"); return true;
        // CR goes out as a reference because a reader turns a literal CR or CRLF into LF.
        case '\r': o += QLatin1String("&#13;"); return true;
        case '>':
            // Only "]]>" is forbidden in character data.
            if (i >= 2 && t.at(i - 1) == QLatin1Char(']') && t.at(i - 2) == QLatin1Char(']')) {
                o += QLatin1String("&gt;");
                return true;
            }
            // Any other ">" is written as it is, e.g. "a > b" stays unescaped.
            return false;
        default: return false;
        }
    });
}

void appendAttribute(QString &out, const QString &text)
{
    appendEscaped(out, text, [](QString &o, const QString &t, qsizetype i) {
        switch (t.at(i).unicode()) {
        case '&': o += QLatin1String("&amp;"); return true;
        case '<': o += QLatin1String("&lt;"); return true;
        // Values are always written between double quotes, so only that quote needs escaping.
        case '"': o += QLatin1String("&quot;"); return true;
        // Readers normalise these to blanks inside attributes; references keep them.
        case '\t': o += QLatin1String("&#9;"); return true;
        case '\n': o += QLatin1String("&#10;"); return true;
        case '\r': o += QLatin1String("&#13;"); return true;
        default: return false;
        }
    });
}

void appendCData(QString &out, const QString &text)
{
    QString clean;
    // The lambda escapes nothing; it only lets appendEscaped remove the characters XML cannot
    // carry, since CDATA has no references.
    appendEscaped(clean, text, [](QString &, const QString &, qsizetype) { return false; });
    // Splits each "]]>" across two sections: "a]]>b" becomes <![CDATA[a]]]]><![CDATA[>b]]>, which
    // a reader joins back into the same text.
    clean.replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"));
    out += QLatin1String("<![CDATA[");
    out += clean;
    out += QLatin1String("]]>");
}

void indent(QString &out, int level)
{
    static const QLatin1String blanks("                                                                ");
    // Three blanks per level, taken from the static string in chunks no longer than it, so any
    // depth works.
    for (int n = level * 3; n > 0; n -= int(blanks.size()))
        out += blanks.left(qMin(n, int(blanks.size())));
}

// "<name" and the attributes, indented.
void openTag(QString &out, const XmlNode &node, int level)
{
    indent(out, level);
    out += QLatin1Char('<');
    out += node.name();
    for (const XmlNode::Attribute &a : node.attributes()) {
        out += QLatin1Char(' ');
        out += a.name;
        out += QLatin1String("=\"");
        appendAttribute(out, a.value);
        out += QLatin1Char('"');
    }
}

void writeElementImpl(QString &out, const XmlNode &node, int level)
{
    openTag(out, node, level);
    const auto &children = node.children();
    // An element with no children at all is self-closed.
    if (children.empty()) {
        out += QLatin1String("/>\n");
        return;
    }
    out += QLatin1Char('>');
    bool textOnly = true;
    for (const auto &c : children)
        if (c->kind() != XmlNode::Text)
            textOnly = false;
    // Text-only content stays on the tag's line, so "<a>x</a>" gets no whitespace added to its
    // text.
    if (textOnly) {
        for (const auto &c : children)
            appendText(out, c->value());
    } else {
        // lineOpen tells whether the output ends mid-line: text right after the start tag follows
        // it directly, while text after a child element starts on a new indented line.
        bool lineOpen = true; // text may follow on the current line
        for (const auto &c : children) {
            switch (c->kind()) {
            case XmlNode::Text:
                if (!lineOpen)
                    indent(out, level + 1);
                appendText(out, c->value());
                lineOpen = true;
                break;
            case XmlNode::CData:
                if (lineOpen)
                    out += QLatin1Char('\n');
                indent(out, level + 1);
                appendCData(out, c->value());
                out += QLatin1Char('\n');
                lineOpen = false;
                break;
            case XmlNode::Element:
                if (lineOpen)
                    out += QLatin1Char('\n');
                writeElementImpl(out, *c, level + 1);
                lineOpen = false;
                break;
            }
        }
        // Ends a trailing text line so that the end tag gets its own indented line.
        if (lineOpen)
            out += QLatin1Char('\n');
        indent(out, level);
    }
    out += QLatin1String("</");
    out += node.name();
    out += QLatin1String(">\n");
}

} // namespace

namespace XmlWriting {

QString declaration(const QString &encoding)
{
    if (encoding.isEmpty())
        return QStringLiteral("<?xml version=\"1.0\"?>\n\n");
    return QLatin1String("<?xml version=\"1.0\" encoding=\"") + encoding + QLatin1String("\"?>\n\n");
}

void appendElement(QString &out, const XmlNode &node, int level)
{
    writeElementImpl(out, node, level);
}

void appendStartTag(QString &out, const XmlNode &node, int level, bool empty)
{
    openTag(out, node, level);
    // With empty false the caller writes the children and then calls appendEndTag with the same
    // level.
    out += empty ? QLatin1String("/>\n") : QLatin1String(">\n");
}

void appendEndTag(QString &out, const XmlNode &node, int level)
{
    indent(out, level);
    out += QLatin1String("</");
    out += node.name();
    out += QLatin1String(">\n");
}

} // namespace XmlWriting
