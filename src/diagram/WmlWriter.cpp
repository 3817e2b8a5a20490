#include "WmlWriter.h"

namespace {

bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

void appendUtf8(QByteArray &out, char32_t c)
{
    if (c < 0x80) {
        out.append(char(c));
    } else if (c < 0x800) {
        out.append(char(0xC0 | (c >> 6)));
        out.append(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.append(char(0xE0 | (c >> 12)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    } else {
        out.append(char(0xF0 | (c >> 18)));
        out.append(char(0x80 | ((c >> 12) & 0x3F)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    }
}

} // namespace

WmlWriter::WmlWriter()
{
    m_out.reserve(4096);
    m_out.append("<?xml version=\"1.0\"?>\n\n");
}

void WmlWriter::indent()
{
    const qsizetype n = qsizetype(m_open.size()) * 3;
    m_out.append(n, ' ');
}

void WmlWriter::closeStartTag()
{
    if (m_startTagOpen) {
        m_out.append(">\n");
        m_startTagOpen = false;
    }
}

void WmlWriter::StartElement(const char *name)
{
    closeStartTag();
    indent();
    m_out.append('<');
    m_out.append(name);
    m_open.push_back(name);
    m_startTagOpen = true;
}

void WmlWriter::Attribute(const char *name, const QString &value)
{
    if (value.trimmed().isEmpty())
        return;
    AttributeRaw(name, value);
}

void WmlWriter::AttributeRaw(const char *name, const QString &value)
{
    m_out.append(' ');
    m_out.append(name);
    m_out.append("=\"");
    appendEscaped(value, true);
    m_out.append('"');
}

void WmlWriter::TextElement(const char *name, const QString &value)
{
    if (value.isEmpty())
        return;
    closeStartTag();
    indent();
    m_out.append('<');
    m_out.append(name);
    m_out.append('>');
    appendEscaped(value, false);
    m_out.append("</");
    m_out.append(name);
    m_out.append(">\n");
}

void WmlWriter::EndElement()
{
    const char *name = m_open.back();
    m_open.pop_back();
    if (m_startTagOpen) {
        m_out.append("/>\n");
        m_startTagOpen = false;
        return;
    }
    indent();
    m_out.append("</");
    m_out.append(name);
    m_out.append(">\n");
}

QByteArray WmlWriter::Take()
{
    while (!m_open.empty())
        EndElement();
    return std::move(m_out);
}

// The same escaping as every project file: "&" always as "&amp;", "<" always,
// quotes and CR/LF/TAB in attributes, CR and the ">" of "]]>" in text; characters
// XML 1.0 cannot carry are dropped.
void WmlWriter::appendEscaped(const QString &text, bool attribute)
{
    const QChar *data = text.constData();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = data[i].unicode();
        if (c < 0x80) {
            switch (c) {
            case '&': m_out.append("&amp;"); continue;
            case '<': m_out.append("&lt;"); continue;
            case '\r': m_out.append("&#13;"); continue;
            case '"':
                if (attribute) {
                    m_out.append("&quot;");
                    continue;
                }
                break;
            case '\t':
                if (attribute) {
                    m_out.append("&#9;");
                    continue;
                }
                break;
            case '\n':
                if (attribute) {
                    m_out.append("&#10;");
                    continue;
                }
                break;
            case '>':
                if (!attribute && i >= 2 && data[i - 1] == QLatin1Char(']') && data[i - 2] == QLatin1Char(']')) {
                    m_out.append("&gt;");
                    continue;
                }
                break;
            default: break;
            }
            if (!isXmlChar(c))
                continue;
            m_out.append(char(c));
            continue;
        }
        if (data[i].isHighSurrogate() && i + 1 < n && data[i + 1].isLowSurrogate()) {
            appendUtf8(m_out, QChar::surrogateToUcs4(data[i], data[i + 1]));
            ++i;
            continue;
        }
        if (data[i].isSurrogate() || !isXmlChar(c))
            continue;
        appendUtf8(m_out, c);
    }
}
