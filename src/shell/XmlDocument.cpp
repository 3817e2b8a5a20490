#include "XmlDocument.h"

#include "AppError.h"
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

XmlDocument XmlDocument::parseImpl(const QByteArray &bytes, const QString &sourceName,
                                   const std::function<void(const XmlNode &)> *onRecord)
{
    QXmlStreamReader reader(bytes);
    NameCache names;
    XmlDocument doc;
    XmlNode *current = nullptr;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            auto node = std::make_unique<XmlNode>(XmlNode::Element, names.get(reader.qualifiedName()));
            const QXmlStreamAttributes attrs = reader.attributes();
            for (const QXmlStreamAttribute &a : attrs)
                node->setAttribute(names.get(a.qualifiedName()), a.value().toString());
            if (current)
                current = current->appendChild(std::move(node));
            else if (!doc.m_root) {
                doc.m_root = std::move(node);
                current = doc.m_root.get();
            }
            break;
        }
        case QXmlStreamReader::EndElement:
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

XmlDocument XmlDocument::parse(const QByteArray &bytes, const QString &sourceName)
{
    return parseImpl(bytes, sourceName, nullptr);
}

XmlDocument XmlDocument::parseRecords(const QByteArray &bytes, const QString &sourceName,
                                      const std::function<void(const XmlNode &)> &onRecord)
{
    return parseImpl(bytes, sourceName, &onRecord);
}

XmlDocument XmlDocument::loadRecords(const QString &fileName, const std::function<void(const XmlNode &)> &onRecord)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QCoreApplication::translate("Xml", "Unable to open <%1>").arg(fileName));
    return parseRecords(file.readAll(), fileName, onRecord);
}

XmlDocument XmlDocument::load(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QCoreApplication::translate("Xml", "Unable to open <%1>").arg(fileName));
    return parse(file.readAll(), fileName);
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
