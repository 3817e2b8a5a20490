/*
 * Streams a diagram document as UTF-8 into one growing QByteArray and tracks the used length in
 * m_size, apart from the allocated size. StartElement leaves the start tag open so attribute calls
 * can extend it. The next child, text element or EndElement closes that tag, and EndElement writes
 * a self-closing tag when nothing came in between. m_open keeps the names of open elements for
 * their end tags, and Take closes whatever is still open before handing over the bytes. The Wml
 * text functions build value texts in fixed buffers for TextAscii and AttributeAscii.
 */
#include "WmlWriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

} // namespace

WmlWriter::WmlWriter(qsizetype sizeHint)
{
    // At least 64 KiB (1 << 16 bytes) is allocated up front, and the array stays at full size
    // while writing; only Take cuts it to m_size.
    m_out.resize(qMax<qsizetype>(1 << 16, sizeHint));
    static const char declaration[] = "<?xml version=\"1.0\"?>\n\n";
    append(declaration, qsizetype(sizeof declaration - 1));
}

inline void WmlWriter::append(const char *s, qsizetype n)
{
    // Growth doubles, or jumps straight to the needed size when one append is larger than that, so
    // long documents cause few reallocations.
    if (m_size + n > m_out.size())
        m_out.resize(qMax(m_out.size() * 2, m_size + n));
    std::memcpy(m_out.data() + m_size, s, size_t(n));
    m_size += n;
}

inline void WmlWriter::append(char c)
{
    if (m_size + 1 > m_out.size())
        m_out.resize(m_out.size() * 2);
    m_out.data()[m_size++] = c;
}

inline void WmlWriter::appendName(const char *name)
{
    append(name, qsizetype(std::strlen(name)));
}

void WmlWriter::closeStartTag()
{
    // Only a pending start tag is closed, so repeated calls write nothing more.
    if (m_startTagOpen) {
        append(">\n", 2);
        m_startTagOpen = false;
    }
}

void WmlWriter::StartElement(const char *name)
{
    closeStartTag();
    append('<');
    appendName(name);
    // Only the pointer is kept, so name must stay valid until the matching EndElement, as string
    // literals do.
    m_open.push_back(name);
    // Until the next element or text, Attribute calls add to this tag; they don't look at this
    // flag, so they must come right after StartElement.
    m_startTagOpen = true;
}

void WmlWriter::Attribute(const char *name, const QString &value)
{
    // Whitespace-only values are dropped too, so an attribute of two spaces is not written, while
    // AttributeRaw writes it anyway.
    if (value.trimmed().isEmpty())
        return;
    AttributeRaw(name, value);
}

void WmlWriter::AttributeRaw(const char *name, const QString &value)
{
    append(' ');
    appendName(name);
    append("=\"", 2);
    // Attribute escaping also covers quotes, tab and line breaks, so the value keeps them when XML
    // attribute normalisation runs on reading.
    appendEscaped(value, true);
    append('"');
}

void WmlWriter::AttributeAscii(const char *name, std::string_view value)
{
    append(' ');
    appendName(name);
    append("=\"", 2);
    // The value is copied without escaping, so it must hold no quote, ampersand or less-than sign;
    // the Wml Ascii texts meet this.
    append(value.data(), qsizetype(value.size()));
    append('"');
}

void WmlWriter::TextElement(const char *name, const QString &value)
{
    if (value.isEmpty())
        return;
    closeStartTag();
    append('<');
    appendName(name);
    append('>');
    appendEscaped(value, false);
    append("</", 2);
    appendName(name);
    append(">\n", 2);
}

void WmlWriter::TextAscii(const char *name, std::string_view value)
{
    if (value.empty())
        return;
    closeStartTag();
    // The hottest path of a document: one capacity check, then plain copies.
    const size_t n = std::strlen(name);
    // The six fixed bytes are the two brackets of the start tag, the three of the end tag and the
    // newline; name X with value 12 takes 2 + 2 + 6 = 10 bytes.
    const qsizetype total = qsizetype(2 * n + value.size() + 6);
    if (m_size + total > m_out.size())
        m_out.resize(qMax(m_out.size() * 2, m_size + total));
    char *p = m_out.data() + m_size;
    *p++ = '<';
    std::memcpy(p, name, n);
    p += n;
    *p++ = '>';
    // The value is copied unescaped, so callers pass only ASCII value texts without ampersand or
    // less-than sign.
    std::memcpy(p, value.data(), value.size());
    p += value.size();
    *p++ = '<';
    *p++ = '/';
    std::memcpy(p, name, n);
    p += n;
    *p++ = '>';
    *p++ = '\n';
    m_size += total;
}

void WmlWriter::EndElement()
{
    // Each call must pair with an earlier StartElement, whose stored name supplies the end tag.
    const char *name = m_open.back();
    m_open.pop_back();
    // Nothing was written since the start tag, so the element closes itself, as in <Shape/>,
    // instead of getting an end tag.
    if (m_startTagOpen) {
        append("/>\n", 3);
        m_startTagOpen = false;
        return;
    }
    append("</", 2);
    appendName(name);
    append(">\n", 2);
}

QByteArray WmlWriter::Take()
{
    // Elements left open are closed innermost first, so the returned bytes close every element.
    while (!m_open.empty())
        EndElement();
    // Cutting to m_size drops the unused reserve before the bytes are moved out.
    m_out.truncate(m_size);
    m_size = 0;
    return std::move(m_out);
}

// "&" always as "&amp;", "<" always, quotes and CR/LF/TAB in attributes, CR and
// the ">" of "]]>" in text; characters XML 1.0 cannot carry are dropped.
void WmlWriter::appendEscaped(const QString &text, bool attribute)
{
    const QChar *data = text.constData();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        // UTF-16 code units are read one at a time; surrogate pairs are joined further down.
        const char32_t c = data[i].unicode();
        if (c < 0x80) {
            switch (c) {
            case '&': append("&amp;", 5); continue;
            case '<': append("&lt;", 4); continue;
            case '\r': append("&#13;", 5); continue;
            case '"':
                if (attribute) {
                    append("&quot;", 6);
                    continue;
                }
                break;
            case '\t':
                if (attribute) {
                    append("&#9;", 4);
                    continue;
                }
                break;
            case '\n':
                if (attribute) {
                    append("&#10;", 5);
                    continue;
                }
                break;
            case '>':
                // In text, > is escaped only after two closing brackets, because the sequence ]]>
                // may not appear in XML content; anywhere else it stays as it is.
                if (!attribute && i >= 2 && data[i - 1] == QLatin1Char(']') && data[i - 2] == QLatin1Char(']')) {
                    append("&gt;", 4);
                    continue;
                }
                break;
            default: break;
            }
            // Other control characters below 0x20 are dropped because XML 1.0 cannot carry them;
            // in text, tab, newline and quotes arrive here and are written as they are.
            if (c >= 0x20 || c == '\t' || c == '\n')
                append(char(c));
            continue;
        }
        char32_t code = c;
        // A high surrogate followed by a low one becomes a single code point above U+FFFF, and the
        // second unit is consumed.
        if (data[i].isHighSurrogate() && i + 1 < n && data[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(data[i], data[i + 1]);
            ++i;
        } else if (data[i].isSurrogate() || !isXmlChar(c)) {
            continue;
        }
        char buf[4];
        int len = 0;
        // Standard UTF-8 encoding; U+00E9, for example, gives 0xC0 | 3 = 0xC3 and then 0x80 | 0x29
        // = 0xA9.
        if (code < 0x800) {
            buf[len++] = char(0xC0 | (code >> 6));
            buf[len++] = char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            buf[len++] = char(0xE0 | (code >> 12));
            buf[len++] = char(0x80 | ((code >> 6) & 0x3F));
            buf[len++] = char(0x80 | (code & 0x3F));
        } else {
            buf[len++] = char(0xF0 | (code >> 18));
            buf[len++] = char(0x80 | ((code >> 12) & 0x3F));
            buf[len++] = char(0x80 | ((code >> 6) & 0x3F));
            buf[len++] = char(0x80 | (code & 0x3F));
        }
        append(buf, len);
    }
}

namespace Wml {

std::string_view BoolText(bool value)
{
    // These are the two words ParseBool checks; only yes reads back as true.
    return value ? std::string_view("yes") : std::string_view("no");
}

Ascii IntText(qint64 value)
{
    Ascii a;
    // to_chars writes at most 20 characters for a qint64, well within the 48-byte buffer.
    a.size = int(std::to_chars(a.data, a.data + sizeof a.data, value).ptr - a.data);
    return a;
}

// The single-precision value in the general format with up to 15 significant
// digits, "E" and no leading zeros or "+" in the exponent.
Ascii FloatText(double value)
{
    // Rounding through float first makes the text match what a float field holds.
    const double v = double(float(value));
    // Infinity, NaN and both signed zeros are all written as 0.
    if (!std::isfinite(v) || v == 0) {
        Ascii a;
        a.data[0] = '0';
        a.size = 1;
        return a;
    }
    // Whole numbers below 1e15 go through IntText, so 3.0 becomes 3 with no decimal point; 1e15
    // itself falls through to the general format.
    if (v == std::trunc(v) && std::fabs(v) < 1e15)
        return IntText(qint64(v));
    char buf[40];
    // For 0.1 this gives 0.100000001490116, the digits of its float value.
    const int n = std::snprintf(buf, sizeof buf, "%.15g", v);
    Ascii a;
    for (int i = 0; i < n; ++i) {
        // The exponent is rewritten: 1e+15 becomes 1E15 and 1.5e-07 becomes 1.5E-7.
        if (buf[i] == 'e') {
            a.data[a.size++] = 'E';
            int j = i + 1;
            if (buf[j] == '+')
                ++j;
            else if (buf[j] == '-')
                a.data[a.size++] = buf[j++];
            // Leading zeros of the exponent are skipped, but its last digit is always kept.
            while (j < n - 1 && buf[j] == '0')
                ++j;
            while (j < n)
                a.data[a.size++] = buf[j++];
            break;
        }
        a.data[a.size++] = buf[i];
    }
    return a;
}

Ascii GuidText(const QUuid &u)
{
    // Uppercase hex in braces with 8-4-4-4-12 digits makes 38 characters, within the buffer.
    static const char hex[] = "0123456789ABCDEF";
    Ascii a;
    auto put = [&a](quint64 v, int digits) {
        for (int i = digits - 1; i >= 0; --i)
            a.data[a.size++] = hex[(v >> (i * 4)) & 0xF];
    };
    a.data[a.size++] = '{';
    put(u.data1, 8);
    a.data[a.size++] = '-';
    put(u.data2, 4);
    a.data[a.size++] = '-';
    put(u.data3, 4);
    a.data[a.size++] = '-';
    put(u.data4[0], 2);
    put(u.data4[1], 2);
    a.data[a.size++] = '-';
    for (int i = 2; i < 8; ++i)
        put(u.data4[i], 2);
    a.data[a.size++] = '}';
    return a;
}

namespace {
void putByte(Ascii &a, unsigned v)
{
    // to_chars appends after the current text, and size is recomputed from the end pointer it
    // returns.
    a.size = int(std::to_chars(a.data + a.size, a.data + sizeof a.data, v).ptr - a.data);
}
} // namespace

Ascii RgbText(quint32 value)
{
    Ascii a;
    std::memcpy(a.data, "rgb(", 4);
    a.size = 4;
    // Red comes from the low byte first, the order ParseRgb reads back, so 0x0080FF gives
    // rgb(255,128,0).
    putByte(a, value & 0xFF);
    a.data[a.size++] = ',';
    putByte(a, (value >> 8) & 0xFF);
    a.data[a.size++] = ',';
    putByte(a, (value >> 16) & 0xFF);
    a.data[a.size++] = ')';
    return a;
}

Ascii ArgbText(quint32 value)
{
    Ascii a;
    std::memcpy(a.data, "argb(", 5);
    a.size = 5;
    // Alpha comes first, from the high byte, which matches ParseArgb.
    putByte(a, (value >> 24) & 0xFF);
    a.data[a.size++] = ',';
    putByte(a, (value >> 16) & 0xFF);
    a.data[a.size++] = ',';
    putByte(a, (value >> 8) & 0xFF);
    a.data[a.size++] = ',';
    putByte(a, value & 0xFF);
    a.data[a.size++] = ')';
    return a;
}

} // namespace Wml
