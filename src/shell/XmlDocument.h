#pragma once

#include "XmlNode.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

// An XML file in the project's layout: declaration, empty line, root at column 0,
// three blanks of indentation per level, text on the element's line, CDATA on a
// line of its own, short empty elements, lines ending with LF. Every project file
// is written and read through this class.
class XmlDocument
{
public:
    explicit XmlDocument(const QString &rootName);
    XmlDocument(XmlDocument &&) noexcept = default;
    XmlDocument &operator=(XmlDocument &&) noexcept = default;

    XmlNode *root() const { return m_root.get(); }
    // The encoding named in the declaration; empty (the default) names none.
    const QString &declaredEncoding() const { return m_encoding; }
    void setDeclaredEncoding(const QString &encoding) { m_encoding = encoding; }

    // Parses bytes; errors raise AppError naming sourceName, line and column.
    // Refused as well: a document type declaration (and with it every entity
    // declaration), elements nested deeper than 256 levels and names holding
    // control characters. Whitespace between elements is layout; an element whose
    // whole content is blanks keeps them as its text.
    static XmlDocument parse(const QByteArray &bytes, const QString &sourceName);
    // Reads a file (ReadXmlFile()); "Unable to open <file>[: reason]" when it is
    // missing, unreadable or no regular file.
    static XmlDocument load(const QString &fileName);
    // Like parse() and load(), but each child element of the root goes to
    // onRecord as soon as its end tag is read and is then dropped: a file of many
    // records is read without holding them all as a tree. The document keeps the
    // root with its attributes and any text. Errors are the same as parse()'s,
    // raised once the error is reached (records before it were handed over).
    static XmlDocument parseRecords(const QByteArray &bytes, const QString &sourceName,
                                    const std::function<void(const XmlNode &)> &onRecord);
    static XmlDocument loadRecords(const QString &fileName, const std::function<void(const XmlNode &)> &onRecord);

    QByteArray toBytes() const;
    // Writes atomically (QSaveFile): the old file stays intact when anything fails.
    // Raises AppError on failure.
    void save(const QString &fileName) const;

private:
    XmlDocument() = default;
    static XmlDocument parseImpl(const QByteArray &bytes, const QString &sourceName,
                                 const std::function<void(const XmlNode &)> *onRecord);
    std::unique_ptr<XmlNode> m_root;
    QString m_encoding;
};

// An empty document whose root element has the given name.
XmlDocument NewXmlDocument(const QString &rootName);
// The parsed file; raises AppError with "Unable to open <%s>" for a missing file,
// "No Root Element found!" for a file without root, or the parser's message.
XmlDocument LoadXmlDocument(const QString &fileName);
// The bytes of a file read as ReadInputFile() does; raises AppError with
// "Unable to open <%s>" for a missing file and "Unable to open <%s>: reason" when
// it is no regular file, unreadable or too large.
QByteArray ReadXmlFile(const QString &fileName);
// Writes bytes to fileName through QSaveFile; raises AppError on failure.
void WriteFileAtomically(const QString &fileName, const QByteArray &bytes);
