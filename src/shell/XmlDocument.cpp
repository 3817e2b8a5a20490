#include "XmlDocument.h"

#include "AppError.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>

XmlDocument::XmlDocument(const QString &rootName)
    : m_root(std::make_unique<XmlNode>(XmlNode::Element, rootName))
{
}

XmlDocument XmlDocument::parse(const QByteArray &bytes, const QString &sourceName)
{
    QXmlStreamReader reader(bytes);
    XmlDocument doc;
    XmlNode *current = nullptr;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            auto node = std::make_unique<XmlNode>(XmlNode::Element, reader.qualifiedName().toString());
            const QXmlStreamAttributes attrs = reader.attributes();
            for (const QXmlStreamAttribute &a : attrs)
                node->setAttribute(a.qualifiedName().toString(), a.value().toString());
            if (current)
                current = current->appendChild(std::move(node));
            else if (!doc.m_root) {
                doc.m_root = std::move(node);
                current = doc.m_root.get();
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            current = current ? current->parent() : nullptr;
            break;
        case QXmlStreamReader::Characters:
            if (!current)
                break;
            if (reader.isCDATA()) {
                // A text holding "]]>" is written as adjacent sections; read it back whole.
                const auto &kids = current->children();
                if (!kids.empty() && kids.back()->kind() == XmlNode::CData)
                    kids.back()->setValue(kids.back()->value() + reader.text().toString());
                else
                    current->appendCData(reader.text().toString());
            }
            else if (!reader.isWhitespace())
                current->appendText(reader.text().toString());
            break;
        default:
            break;
        }
    }
    if (reader.hasError()) {
        if (reader.error() == QXmlStreamReader::PrematureEndOfDocumentError && !doc.m_root)
            throw AppError(QCoreApplication::translate("Xml", "No Root Element found!"));
        throw AppError(QCoreApplication::translate("Xml", "%1 (line %2, column %3): %4")
                           .arg(sourceName)
                           .arg(reader.lineNumber())
                           .arg(reader.columnNumber())
                           .arg(reader.errorString()));
    }
    if (!doc.m_root)
        throw AppError(QCoreApplication::translate("Xml", "No Root Element found!"));
    return doc;
}

XmlDocument XmlDocument::load(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QCoreApplication::translate("Xml", "Unable to open <%1>").arg(fileName));
    return parse(file.readAll(), fileName);
}

namespace {

bool isXmlChar(char32_t c)
{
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
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            out.append(c);
            out.append(text.at(++i));
            continue;
        }
        if (c.isSurrogate() || !isXmlChar(code))
            continue;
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
        case '\r': o += QLatin1String("&#13;"); return true;
        case '>':
            // Only "]]>" is forbidden in character data.
            if (i >= 2 && t.at(i - 1) == QLatin1Char(']') && t.at(i - 2) == QLatin1Char(']')) {
                o += QLatin1String("&gt;");
                return true;
            }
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
    appendEscaped(clean, text, [](QString &, const QString &, qsizetype) { return false; });
    clean.replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"));
    out += QLatin1String("<![CDATA[");
    out += clean;
    out += QLatin1String("]]>");
}

void indent(QString &out, int level)
{
    out.append(QString(level * 3, QLatin1Char(' ')));
}

void writeElement(QString &out, const XmlNode &node, int level)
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
    const auto &children = node.children();
    if (children.empty()) {
        out += QLatin1String("/>\n");
        return;
    }
    out += QLatin1Char('>');
    bool textOnly = true;
    for (const auto &c : children)
        if (c->kind() != XmlNode::Text)
            textOnly = false;
    if (textOnly) {
        for (const auto &c : children)
            appendText(out, c->value());
    } else {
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
                writeElement(out, *c, level + 1);
                lineOpen = false;
                break;
            }
        }
        if (lineOpen)
            out += QLatin1Char('\n');
        indent(out, level);
    }
    out += QLatin1String("</");
    out += node.name();
    out += QLatin1String(">\n");
}

} // namespace

QByteArray XmlDocument::toBytes() const
{
    QString out;
    out.reserve(4096);
    if (m_encoding.isEmpty())
        out += QLatin1String("<?xml version=\"1.0\"?>\n\n");
    else
        out += QLatin1String("<?xml version=\"1.0\" encoding=\"") + m_encoding + QLatin1String("\"?>\n\n");
    writeElement(out, *m_root, 0);
    return out.toUtf8();
}

void XmlDocument::save(const QString &fileName) const
{
    WriteFileAtomically(fileName, toBytes());
}

void WriteFileAtomically(const QString &fileName, const QByteArray &bytes)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw AppError(QCoreApplication::translate("Xml", "Unable to write <%1>: %2").arg(fileName, file.errorString()));
}

XmlDocument NewXmlDocument(const QString &rootName)
{
    return XmlDocument(rootName);
}

XmlDocument LoadXmlDocument(const QString &fileName)
{
    return XmlDocument::load(fileName);
}
