#pragma once

#include "XmlNode.h"

#include <QByteArray>
#include <QString>

// Writes a document of many records (child elements of the root) one record at
// a time, in exactly the layout XmlDocument writes, without building the whole
// tree first. The text goes to UTF-8 record by record.
class XmlRecordWriter
{
public:
    // The root element's name and attributes; encoding as in the declaration
    // (empty names none).
    explicit XmlRecordWriter(const QString &rootName, const QString &encoding = QString());
    void setRootAttribute(const QString &name, const QString &value);

    // Appends one record: an element with everything below it.
    void write(const XmlNode &record);
    // The whole document; the writer is done afterwards.
    QByteArray finish();
    // finish(), written atomically; raises AppError on failure.
    void save(const QString &fileName);

private:
    void flush();

    XmlNode m_root;
    QString m_encoding;
    QByteArray m_bytes;
    QString m_text;
    bool m_started = false;
};
