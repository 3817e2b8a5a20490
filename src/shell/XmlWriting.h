#pragma once

#include "XmlNode.h"

#include <QString>

// The text layout of the project's XML files, shared by XmlDocument and
// XmlRecordWriter so both write the same bytes.
namespace XmlWriting {

// The declaration and the empty line after it; encoding may be empty.
QString declaration(const QString &encoding);
// The element with everything below it, indented by level, ending with LF.
void appendElement(QString &out, const XmlNode &node, int level);
// The element's start tag with its attributes ("/>" when empty) and LF.
void appendStartTag(QString &out, const XmlNode &node, int level, bool empty);
// "</name>" indented by level, and LF.
void appendEndTag(QString &out, const XmlNode &node, int level);

} // namespace XmlWriting
