/*
 * Reads record tables by trying a hand-written byte scanner first and falling back to
 * QXmlStreamReader. plainUtf8 screens the whole input; FastScanner then walks it with one pointer,
 * handing each record's fields to the callback, and returns false at the first construct it does
 * not take. scan then tells the caller that records already given will come again, and generalRead
 * reads everything from the start, so errors are reported with the general reader's messages and
 * positions.
 */
#include "RecordScanner.h"

#include <QCoreApplication>
#include <QXmlStreamReader>
#include <cstring>

namespace {

// Every byte is valid UTF-8 of an XML character, and no CR (the general reader
// turns line ends into LF, which the scanner leaves to it).
bool plainUtf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const uchar b = p[i];
        if (b < 0x80) {
            // Among ASCII control characters only tab and LF pass; CR fails too, which sends CR LF
            // files to the general reader.
            if (b < 0x20 && b != '\t' && b != '\n')
                return false;
            ++i;
            continue;
        }
        // The lead byte gives the sequence length, the smallest code point that length may encode
        // and its payload bits; a continuation byte as lead, or F8 and above, fails.
        int len = 0;
        uint min = 0;
        uint cp = 0;
        if ((b & 0xE0) == 0xC0)
            len = 2, min = 0x80, cp = b & 0x1F;
        else if ((b & 0xF0) == 0xE0)
            len = 3, min = 0x800, cp = b & 0x0F;
        else if ((b & 0xF8) == 0xF0)
            len = 4, min = 0x10000, cp = b & 0x07;
        else
            return false;
        // A sequence cut off by the end of the data fails.
        if (i + len > n)
            return false;
        for (int k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Refuses overlong forms (C0 80 decodes to 0, below the minimum 0x80 for two bytes),
        // surrogates, values past U+10FFFF and U+FFFE and U+FFFF, none of which XML allows. C3 A9
        // gives (0x03 << 6) | 0x29 = 0xE9 and passes.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF)
            return false;
        i += len;
    }
    return true;
}

// The XML 1.0 character ranges, used to check numeric character references.
bool isXmlChar(uint c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// Encodes a code point already checked by isXmlChar as one to four bytes; 0xE9 gives C3 A9.
void appendUtf8(QByteArray &out, uint c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Deepest nesting skipElement follows before giving up.
constexpr int MaxDepth = 256;

// The scanner of files in this program's own layout. Any construct it does not
// take (or any fault) makes it give up; the general reader then reads the file
// from the start and reports faults with its own messages.
class FastScanner
{
public:
    // Holds only pointers into bytes, so bytes must outlive the scanner.
    explicit FastScanner(const QByteArray &bytes)
        : m_p(bytes.constData())
        , m_end(bytes.constData() + bytes.size())
    {
    }

    // False: give up. Records handed over so far were right.
    bool run(const RecordScanner::RecordFn &onRecord, bool &notATable)
    {
        notATable = false;
        if (!declaration())
            return false;
        skipSpace();
        QByteArrayView name;
        bool empty = false;
        if (!startTag(name, empty))
            return false;
        if (name != "records") {
            notATable = true;
            return false;
        }
        int record = 0;
        QList<RecordScanner::Field> fields;
        if (!empty) {
            for (;;) {
                // Text between children of the root is checked and dropped, as the general reader
                // ignores it; text() stops on a '<' with at least one byte after it, so m_p[1] can
                // be read.
                if (!text(nullptr))
                    return false;
                if (m_p + 1 < m_end && m_p[1] == '/') {
                    if (!endTag("records"))
                        return false;
                    break;
                }
                if (!startTag(name, empty))
                    return false;
                if (name == "record") {
                    fields.clear();
                    if (!empty && !recordFields(fields))
                        return false;
                    // The list is reused for each record; onRecord gets it by reference and must
                    // copy what it keeps.
                    onRecord(++record, fields);
                } else if (!empty && !skipElement(name)) {
                    return false;
                }
            }
        }
        // Only blanks may follow the root; a trailing comment or element gives up.
        skipSpace();
        return m_p == m_end;
    }

private:
    // No CR here: plainUtf8 has refused it before the scanner runs.
    static bool space(char c) { return c == ' ' || c == '\t' || c == '\n'; }
    // Plain ASCII names with no colon, so prefixed names give up.
    static bool nameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
    static bool nameChar(char c) { return nameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

    void skipSpace()
    {
        while (m_p < m_end && space(*m_p))
            ++m_p;
    }

    // Consumes s only when all of it is at m_p.
    bool literal(const char *s)
    {
        const size_t n = std::strlen(s);
        if (size_t(m_end - m_p) < n || std::memcmp(m_p, s, n) != 0)
            return false;
        m_p += n;
        return true;
    }

    // The two declarations this program writes, or none.
    bool declaration()
    {
        // No "<?" at all means no declaration, which is allowed.
        if (!literal("<?"))
            return true;
        // Only these two exact spellings are taken; any other gives up.
        return literal("xml version=\"1.0\"?>") || literal("xml version=\"1.0\" encoding=\"UTF-8\"?>");
    }

    // ASCII names without prefix only.
    bool name(QByteArrayView &out)
    {
        const char *start = m_p;
        if (m_p >= m_end || !nameStart(*m_p))
            return false;
        while (++m_p < m_end && nameChar(*m_p)) {
        }
        out = QByteArrayView(start, m_p - start);
        return true;
    }

    // "&...;" at m_p, decoded into out (when given).
    bool reference(QByteArray *out)
    {
        // Looks for the ';' within 12 bytes, enough for "&#x", eight digits and ';'.
        const char *semi = static_cast<const char *>(std::memchr(m_p, ';', qMin<qsizetype>(m_end - m_p, 12)));
        if (!semi)
            return false;
        const QByteArrayView ref(m_p + 1, semi - m_p - 1);
        char c = 0;
        if (ref == "amp")
            c = '&';
        else if (ref == "lt")
            c = '<';
        else if (ref == "gt")
            c = '>';
        else if (ref == "quot")
            c = '"';
        else if (ref == "apos")
            c = '\'';
        if (c) {
            if (out)
                *out += c;
            m_p = semi + 1;
            return true;
        }
        // Unknown entity names give up; only the five predefined ones and numeric references are
        // decoded.
        if (ref.size() < 2 || ref.at(0) != '#')
            return false;
        const bool hex = ref.at(1) == 'x';
        const QByteArrayView digits = ref.sliced(hex ? 2 : 1);
        if (digits.isEmpty() || digits.size() > 8)
            return false;
        uint value = 0;
        for (const char d : digits) {
            uint v;
            if (d >= '0' && d <= '9')
                v = uint(d - '0');
            else if (hex && d >= 'a' && d <= 'f')
                v = uint(d - 'a' + 10);
            else if (hex && d >= 'A' && d <= 'F')
                v = uint(d - 'A' + 10);
            else
                return false;
            // At most eight digits keep value inside uint: at most 0xFFFFFFFF in hex, 99999999 in
            // decimal. "&#x41;" gives 0x41 and "&#65;" gives 65, both 'A'.
            value = value * (hex ? 16 : 10) + v;
        }
        // Forbidden or out-of-range characters such as "&#0;" give up, so the general reader
        // reports them.
        if (!isXmlChar(value))
            return false;
        if (out)
            appendUtf8(*out, value);
        m_p = semi + 1;
        return true;
    }

    // Character data up to the next "<" (which must follow), decoded into out
    // when given.
    bool text(QByteArray *out)
    {
        for (;;) {
            const char *start = m_p;
            while (m_p < m_end && *m_p != '<' && *m_p != '&' && *m_p != ']')
                ++m_p;
            if (out)
                out->append(start, m_p - start);
            if (m_p >= m_end)
                return false;
            // A '<' as the last byte gives up, so callers may read m_p[1].
            if (*m_p == '<')
                return m_p + 1 < m_end;
            if (*m_p == ']') {
                // "]]>" may not appear in character data; a lone ']' is ordinary text.
                if (m_end - m_p >= 3 && m_p[1] == ']' && m_p[2] == '>')
                    return false;
                if (out)
                    *out += ']';
                ++m_p;
                continue;
            }
            if (!reference(out))
                return false;
        }
    }

    // "<name attributes>" or "<name attributes/>"; attribute values are checked, not kept.
    bool startTag(QByteArrayView &tag, bool &empty)
    {
        if (m_p >= m_end || *m_p != '<')
            return false;
        ++m_p;
        if (!name(tag))
            return false;
        // Up to eight attribute names are kept to spot duplicates; a ninth attribute gives up.
        QByteArrayView seen[8];
        int count = 0;
        for (;;) {
            const char *before = m_p;
            skipSpace();
            if (m_p >= m_end)
                return false;
            if (*m_p == '>') {
                ++m_p;
                empty = false;
                return true;
            }
            if (*m_p == '/') {
                if (m_p + 1 >= m_end || m_p[1] != '>')
                    return false;
                m_p += 2;
                empty = true;
                return true;
            }
            if (m_p == before) // attributes are separated by blanks
                return false;
            QByteArrayView attribute;
            // Namespace declarations give up, as do duplicate attributes, which XML forbids.
            if (!name(attribute) || attribute.startsWith("xmlns") || count == 8)
                return false;
            for (int i = 0; i < count; ++i)
                if (seen[i] == attribute)
                    return false;
            seen[count++] = attribute;
            skipSpace();
            if (m_p >= m_end || *m_p != '=')
                return false;
            ++m_p;
            skipSpace();
            if (m_p >= m_end || (*m_p != '"' && *m_p != '\''))
                return false;
            const char quote = *m_p++;
            for (;;) {
                if (m_p >= m_end)
                    return false;
                const char c = *m_p;
                if (c == quote) {
                    ++m_p;
                    break;
                }
                // The general reader turns blanks in values into spaces: leave those to it.
                if (c == '<' || c == '\t' || c == '\n')
                    return false;
                // References in values are checked only; their decoded text is not needed.
                if (c == '&') {
                    if (!reference(nullptr))
                        return false;
                } else {
                    ++m_p;
                }
            }
        }
    }

    // "</name>" at m_p.
    bool endTag(QByteArrayView expected)
    {
        // Blanks are allowed before '>' but not between "</" and the name.
        if (!literal("</"))
            return false;
        QByteArrayView tag;
        if (!name(tag) || tag != expected)
            return false;
        skipSpace();
        if (m_p >= m_end || *m_p != '>')
            return false;
        ++m_p;
        return true;
    }

    // Field names repeat in every record; the cached QString is shared instead of converted each
    // time. At most 64 names are kept; others are converted on every use.
    QString cachedName(QByteArrayView tag)
    {
        for (const auto &[bytes, string] : m_names)
            if (bytes == tag)
                return string;
        QString s = QString::fromLatin1(tag);
        if (m_names.size() < 64)
            m_names.append({tag.toByteArray(), s});
        return s;
    }

    // The fields of a record whose start tag was read, through its end tag.
    bool recordFields(QList<RecordScanner::Field> &fields)
    {
        for (;;) {
            if (!text(nullptr))
                return false;
            // text() left m_p on a '<' with a byte after it.
            if (m_p[1] == '/')
                return endTag("record");
            QByteArrayView tag;
            bool empty = false;
            if (!startTag(tag, empty))
                return false;
            RecordScanner::Field field{cachedName(tag), QString()};
            if (!empty) {
                // Most values hold no reference: decode them straight from the file.
                const char *start = m_p;
                while (m_p < m_end && *m_p != '<' && *m_p != '&' && *m_p != ']')
                    ++m_p;
                // Stopped at a '<' with a byte after it, so there was no reference or ']' and the
                // raw bytes are the value; otherwise go back and decode with text(), so "a&amp;b"
                // becomes "a&b".
                if (m_p + 1 < m_end && *m_p == '<') {
                    field.text = QString::fromUtf8(start, m_p - start);
                } else {
                    m_p = start;
                    // m_buffer is reused for every field to keep its capacity.
                    m_buffer.truncate(0);
                    if (!text(&m_buffer))
                        return false;
                    field.text = QString::fromUtf8(m_buffer);
                }
                // A child element inside a field gives up; the general reader joins its text into
                // the value.
                if (m_p[1] != '/' || !endTag(tag))
                    return false;
            }
            fields.append(std::move(field));
        }
    }

    // Through the end tag of an element (below the root) whose start tag was read.
    bool skipElement(QByteArrayView tag)
    {
        // Stack of open tag names; each end tag must match the innermost one.
        QList<QByteArrayView> open{tag};
        while (!open.isEmpty()) {
            if (!text(nullptr))
                return false;
            if (m_p[1] == '/') {
                if (!endTag(open.takeLast()))
                    return false;
                continue;
            }
            QByteArrayView inner;
            bool empty = false;
            if (!startTag(inner, empty))
                return false;
            if (!empty) {
                // Nesting past MaxDepth gives up and is left to the general reader.
                if (open.size() + 2 >= MaxDepth)
                    return false;
                open.append(inner);
            }
        }
        return true;
    }

    const char *m_p;
    const char *m_end;
    QByteArray m_buffer;
    QList<QPair<QByteArray, QString>> m_names;
};

// Reads the same records with QXmlStreamReader: it checks the root, skips other children, and
// gives each record's child names with their full text. It also turns any reader error into an
// XmlError result with its position.
RecordScanner::Result generalRead(const QByteArray &bytes, const RecordScanner::RecordFn &onRecord)
{
    RecordScanner::Result result;
    QXmlStreamReader xml(bytes);
    // Like readNextStartElement(), but a document type declaration is refused:
    // record tables never need one, and its entities could blow a small file up.
    const auto nextStart = [&xml]() {
        // readNext also returns Invalid on an error, which ends the loop.
        while (xml.readNext() != QXmlStreamReader::Invalid) {
            if (xml.tokenType() == QXmlStreamReader::DTD) {
                xml.raiseError(QCoreApplication::translate(
                    "Xml", "a document type declaration (DOCTYPE) is not allowed in this file"));
                return false;
            }
            // Stopping at an end element lets the field loop end at its record's end tag and the
            // record loop at the root's end.
            if (xml.isEndElement() || xml.isEndDocument())
                return false;
            if (xml.isStartElement())
                return true;
        }
        return false;
    };
    // No start element or another root: an error the reader raised, else NotATable.
    if (!nextStart() || xml.name() != QLatin1String("records")) {
        if (xml.hasError()) {
            result.status = RecordScanner::Result::XmlError;
            result.error = xml.errorString();
            result.line = xml.lineNumber();
            result.column = xml.columnNumber();
        } else {
            result.status = RecordScanner::Result::NotATable;
        }
        return result;
    }
    int record = 0;
    QList<RecordScanner::Field> fields;
    while (nextStart()) {
        if (xml.name() != QLatin1String("record")) {
            // Elements under the root other than record are skipped with all their content.
            xml.skipCurrentElement();
            continue;
        }
        fields.clear();
        while (nextStart()) {
            QString name = xml.name().toString();
            // readElementText consumes through the field's end tag, joining the text of nested
            // elements.
            fields.append({std::move(name), xml.readElementText(QXmlStreamReader::IncludeChildElements)});
        }
        // A record whose reading hit an error is not given.
        if (xml.hasError())
            break;
        onRecord(++record, fields);
    }
    if (xml.hasError()) {
        result.status = RecordScanner::Result::XmlError;
        result.error = xml.errorString();
        result.line = xml.lineNumber();
        result.column = xml.columnNumber();
    }
    return result;
}

} // namespace

RecordScanner::Result RecordScanner::scan(const QByteArray &bytes, const RecordFn &onRecord,
                                          const std::function<void()> &onRestart, Mode mode)
{
    // GeneralReaderOnly, or bytes with a CR, another control character or invalid UTF-8, go
    // straight to the general reader.
    if (mode == Auto && plainUtf8(bytes)) {
        FastScanner scanner(bytes);
        bool notATable = false;
        int given = 0;
        // Wraps onRecord to learn how many records the scanner gave before giving up.
        const RecordFn count = [&](int record, const QList<Field> &fields) {
            given = record;
            onRecord(record, fields);
        };
        // A default Result has status Ok.
        if (scanner.run(count, notATable))
            return {};
        // The general reader gives every record again from 1; onRestart lets the caller drop those
        // it already has.
        if (given > 0 && onRestart)
            onRestart();
    }
    return generalRead(bytes, onRecord);
}
