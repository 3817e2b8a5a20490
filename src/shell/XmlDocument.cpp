#include "XmlDocument.h"

#include "AppError.h"
#include "InputFile.h"
#include "TextUtils.h"
#include "XmlWriting.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>

XmlDocument::XmlDocument(const QString &rootName)
    : m_root(std::make_unique<XmlNode>(XmlNode::Element, rootName))
{
}

namespace {

// Element and attribute names repeat on every record; sharing one QString per
// name saves an allocation per element and attribute.
class NameCache
{
public:
    QString get(QStringView name)
    {
        for (qsizetype i = m_names.size() - 1; i >= 0; --i)
            if (m_names.at(i) == name)
                return m_names.at(i);
        QString s = name.toString();
        if (m_names.size() < 64) // a file of ever new names gains nothing from a longer search
            m_names.append(s);
        return s;
    }

private:
    QList<QString> m_names;
};

} // namespace

namespace {

// Deeper than any project file needs; a limit keeps every walk over a tree safe.
constexpr int MaxDepth = 256;

bool isXmlBlank(QStringView text)
{
    for (const QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            return false;
    return true;
}

bool hasControlCharacter(QStringView name)
{
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    return false;
}

// The offset of the first byte that does not belong to a valid UTF-8 sequence,
// or -1 when all of it is valid.
qsizetype firstInvalidUtf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const uchar b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int len = 0;
        uint min = 0;
        uint cp = 0;
        if ((b & 0xE0) == 0xC0) {
            len = 2, min = 0x80, cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3, min = 0x800, cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4, min = 0x10000, cp = b & 0x07;
        } else {
            return i;
        }
        if (i + len > n)
            return i;
        for (int k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return i;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return i;
        i += len;
    }
    return -1;
}

// Whether the reader decodes the bytes as UTF-8: no other byte-order mark and no
// other encoding named in the declaration.
bool readAsUtf8(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFE\xFF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith(QByteArray("\0\0", 2)))
        return false;
    qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    if (!bytes.mid(start, 5).startsWith("<?xml"))
        return true;
    const qsizetype end = bytes.indexOf("?>", start);
    const QByteArray decl = bytes.mid(start, end < 0 ? 200 : end - start);
    const qsizetype at = decl.indexOf("encoding");
    if (at < 0)
        return true;
    qsizetype q = at + 8;
    while (q < decl.size() && (decl.at(q) == ' ' || decl.at(q) == '=' || decl.at(q) == '\t'))
        ++q;
    if (q >= decl.size())
        return true;
    const char quote = decl.at(q);
    const qsizetype close = decl.indexOf(quote, q + 1);
    const QByteArray name = decl.mid(q + 1, close < 0 ? -1 : close - q - 1).toLower();
    return name == "utf-8" || name == "utf8";
}

// Line and column (both from 1) of a byte offset; CR, LF and CR LF end a line.
QPair<qint64, qint64> linePosition(const QByteArray &bytes, qsizetype offset)
{
    qint64 line = 1;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < offset; ++i) {
        const char c = bytes.at(i);
        if (c == '\n' || (c == '\r' && (i + 1 >= bytes.size() || bytes.at(i + 1) != '\n'))) {
            ++line;
            lineStart = i + 1;
        }
    }
    // Columns count characters, as the reader's do.
    qint64 column = 1;
    for (qsizetype i = lineStart; i < offset; ++i)
        if ((uchar(bytes.at(i)) & 0xC0) != 0x80)
            ++column;
    return {line, column};
}

} // namespace

XmlDocument XmlDocument::parseImpl(const QByteArray &bytes, const QString &sourceName,
                                   const std::function<void(const XmlNode &)> *onRecord)
{
    QXmlStreamReader reader(bytes);
    // Names are taken as written: namespace declarations stay attributes, so a
    // file that has them is written back whole and stays readable.
    reader.setNamespaceProcessing(false);
    NameCache names;
    XmlDocument doc;
    XmlNode *current = nullptr;
    const auto fail = [&](const QString &what, qint64 line, qint64 column) {
        throw AppError(QCoreApplication::translate("Xml", "%1 (line %2, column %3): %4")
                           .arg(EscapeControlCharacters(sourceName))
                           .arg(line)
                           .arg(column)
                           .arg(what));
    };
    const auto failHere = [&](const QString &what) { fail(what, reader.lineNumber(), reader.columnNumber()); };
    const auto checkName = [&](QStringView name, const char *what) {
        if (hasControlCharacter(name))
            failHere(QCoreApplication::translate("Xml", "control character in the %1 name \"%2\"")
                         .arg(QLatin1String(what), EscapeControlCharacters(name.toString())));
    };

    // Character data waiting for the next tag: whitespace between elements is
    // layout, but an element whose whole content is blanks keeps them as its value.
    QString pending;
    // Per open element: whether a child element or CDATA section was seen.
    std::vector<bool> hasContent;
    const auto flushText = [&](bool atEndTag) {
        if (pending.isEmpty())
            return;
        if (current && (!isXmlBlank(pending) || (atEndTag && !hasContent.back())))
            current->appendText(pending);
        pending.clear();
    };

    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            // Project files never need one; refusing it also rules out entity
            // expansion, which can blow a small file up without bound.
            failHere(QCoreApplication::translate("Xml", "a document type declaration (DOCTYPE) is not allowed in this file"));
            break;
        case QXmlStreamReader::EntityReference:
            failHere(QCoreApplication::translate("Xml", "the entity reference &%1; is not allowed in this file")
                         .arg(EscapeControlCharacters(reader.name().toString())));
            break;
        case QXmlStreamReader::StartElement: {
            if (hasContent.size() >= size_t(MaxDepth))
                failHere(QCoreApplication::translate("Xml", "elements are nested deeper than %1 levels").arg(MaxDepth));
            flushText(false);
            checkName(reader.qualifiedName(), "element");
            auto node = std::make_unique<XmlNode>(XmlNode::Element, names.get(reader.qualifiedName()));
            const QXmlStreamAttributes attrs = reader.attributes();
            for (const QXmlStreamAttribute &a : attrs) {
                checkName(a.qualifiedName(), "attribute");
                node->setAttribute(names.get(a.qualifiedName()), a.value().toString());
            }
            if (!hasContent.empty())
                hasContent.back() = true;
            hasContent.push_back(false);
            if (current)
                current = current->appendChild(std::move(node));
            else if (!doc.m_root) {
                doc.m_root = std::move(node);
                current = doc.m_root.get();
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            flushText(true);
            if (!hasContent.empty())
                hasContent.pop_back();
            if (current && onRecord && current->parent() == doc.m_root.get()) {
                // A complete record: hand it over and drop it.
                XmlNode *record = current;
                current = current->parent();
                (*onRecord)(*record);
                current->removeChild(record);
                break;
            }
            current = current ? current->parent() : nullptr;
            break;
        case QXmlStreamReader::Characters:
            if (!current)
                break;
            if (reader.isCDATA()) {
                flushText(false);
                hasContent.back() = true;
                // A text holding "]]>" is written as adjacent sections; read it back whole.
                const auto &kids = current->children();
                if (!kids.empty() && kids.back()->kind() == XmlNode::CData)
                    kids.back()->setValue(kids.back()->value() + reader.text().toString());
                else
                    current->appendCData(reader.text().toString());
            } else {
                pending += reader.text();
            }
            break;
        default:
            break;
        }
    }
    if (reader.hasError()) {
        if (reader.error() == QXmlStreamReader::PrematureEndOfDocumentError && !doc.m_root)
            throw AppError(QCoreApplication::translate("Xml", "No Root Element found!"));
        // The reader decodes ahead of what it parses and so places a bad byte
        // lines too late; name the byte's own place.
        if (reader.error() == QXmlStreamReader::NotWellFormedError && readAsUtf8(bytes)) {
            const qsizetype bad = firstInvalidUtf8(bytes);
            if (bad >= 0) {
                const auto [line, column] = linePosition(bytes, bad);
                fail(QCoreApplication::translate("Xml", "the byte 0x%1 is not valid UTF-8")
                         .arg(QString::number(uchar(bytes.at(bad)), 16).toUpper()),
                     line, column);
            }
        }
        fail(EscapeControlCharacters(reader.errorString()), reader.lineNumber(), reader.columnNumber());
    }
    if (!doc.m_root)
        throw AppError(QCoreApplication::translate("Xml", "No Root Element found!"));
    return doc;
}

XmlDocument XmlDocument::parse(const QByteArray &bytes, const QString &sourceName)
{
    return parseImpl(bytes, sourceName, nullptr);
}

XmlDocument XmlDocument::parseRecords(const QByteArray &bytes, const QString &sourceName,
                                      const std::function<void(const XmlNode &)> &onRecord)
{
    return parseImpl(bytes, sourceName, &onRecord);
}

QByteArray ReadXmlFile(const QString &fileName)
{
    QByteArray bytes;
    QString reason;
    switch (ReadInputFile(fileName, bytes, &reason)) {
    case InputFileStatus::Ok:
        return bytes;
    case InputFileStatus::Missing:
        throw AppError(QCoreApplication::translate("Xml", "Unable to open <%1>").arg(EscapeControlCharacters(fileName)));
    case InputFileStatus::Failed:
        break;
    }
    throw AppError(QCoreApplication::translate("Xml", "Unable to open <%1>: %2").arg(EscapeControlCharacters(fileName), reason));
}

XmlDocument XmlDocument::loadRecords(const QString &fileName, const std::function<void(const XmlNode &)> &onRecord)
{
    return parseRecords(ReadXmlFile(fileName), fileName, onRecord);
}

XmlDocument XmlDocument::load(const QString &fileName)
{
    return parse(ReadXmlFile(fileName), fileName);
}

QByteArray XmlDocument::toBytes() const
{
    QString out = XmlWriting::declaration(m_encoding);
    XmlWriting::appendElement(out, *m_root, 0);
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
