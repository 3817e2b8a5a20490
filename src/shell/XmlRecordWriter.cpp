/*
 * Produces the document in two buffers. On the first record, write() emits the declaration and the
 * open root tag, then appends each record at depth 1 to UTF-16 text that flush() moves into UTF-8
 * bytes. finish() closes the root, or writes the declaration and the root tag alone when no record
 * came, and then resets the writer.
 */
#include "XmlRecordWriter.h"

#include "XmlDocument.h"
#include "XmlWriting.h"

#include <utility>

XmlRecordWriter::XmlRecordWriter(const QString &rootName, const QString &encoding)
    : m_root(XmlNode::Element, rootName)
    , m_encoding(encoding)
{
}

void XmlRecordWriter::setRootAttribute(const QString &name, const QString &value)
{
    m_root.setAttribute(name, value);
}

void XmlRecordWriter::write(const XmlNode &record)
{
    if (!m_started) {
        m_text = XmlWriting::declaration(m_encoding);
        XmlWriting::appendStartTag(m_text, m_root, 0, false);
        m_started = true;
    }
    XmlWriting::appendElement(m_text, record, 1);
    // Converting in chunks keeps the UTF-16 copy of a large file small.
    if (m_text.size() > 256 * 1024)
        flush();
}

void XmlRecordWriter::flush()
{
    m_bytes += m_text.toUtf8();
    m_text.resize(0);
}

QByteArray XmlRecordWriter::finish()
{
    if (m_started) {
        XmlWriting::appendEndTag(m_text, m_root, 0);
    } else {
        m_text = XmlWriting::declaration(m_encoding);
        XmlWriting::appendStartTag(m_text, m_root, 0, true);
    }
    flush();
    m_started = false;
    // Hands over the bytes and leaves the buffer empty for any later document.
    return std::exchange(m_bytes, QByteArray());
}

void XmlRecordWriter::save(const QString &fileName)
{
    WriteFileAtomically(fileName, finish());
}
