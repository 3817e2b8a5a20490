#pragma once

#include "XmlNode.h"

#include <QStringList>
#include <QUuid>

// The value conventions of every project file: how strings, integers, booleans,
// reals and GUIDs are written as attributes, text children, CDATA children and lists.
namespace Xml {

// Integers in decimal; a text that is not an integer reads as 0.
QString formatInt(qint64 value);
qint64 parseInt(const QString &text);
// "yes"/"no"; only exactly "yes" reads as true.
QString formatBool(bool value);
bool parseBool(const QString &text);
// Reals pass through single precision and are written with "." in the general
// format (up to 15 significant digits, no trailing zeros); a non-number reads as 0.
QString formatReal(double value);
double parseReal(const QString &text);
double toSingle(double value);
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case; anything else reads as null.
QString formatGuid(const QUuid &uid);
QUuid parseGuid(const QString &text);

// Attribute: not written when the value is blank after trimming.
void writeAttr(XmlNode *node, const QString &name, const QString &value);
QString readAttr(const XmlNode *node, const QString &name, const QString &defaultValue = QString());
void writeAttrInt(XmlNode *node, const QString &name, qint64 value);
qint64 readAttrInt(const XmlNode *node, const QString &name, qint64 defaultValue = 0);
void writeAttrBool(XmlNode *node, const QString &name, bool value);
bool readAttrBool(const XmlNode *node, const QString &name, bool defaultValue = false);
void writeAttrReal(XmlNode *node, const QString &name, double value);
double readAttrReal(const XmlNode *node, const QString &name, double defaultValue = 0);
void writeAttrGuid(XmlNode *node, const QString &name, const QUuid &value);
QUuid readAttrGuid(const XmlNode *node, const QString &name);

// Text child: an element holding the value as text; not written when empty.
// Reading takes the first text node; a missing element or text gives the default.
XmlNode *writeText(XmlNode *node, const QString &name, const QString &value);
QString readText(const XmlNode *node, const QString &name, const QString &defaultValue = QString());

// CDATA child: always written, even when empty; reading takes the first CDATA section.
XmlNode *writeCData(XmlNode *node, const QString &name, const QString &value);
QString readCData(const XmlNode *node, const QString &name);

// List: an element listName with one text child element itemName per string.
XmlNode *writeList(XmlNode *node, const QString &listName, const QString &itemName, const QStringList &values);
QStringList readList(const XmlNode *node, const QString &listName, const QString &itemName);

} // namespace Xml
