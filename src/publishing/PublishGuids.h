#pragma once

#include <QList>
#include <QUuid>

class XmlNode;

namespace PublishGuids {
// Texts of the children named itemName of listElement as GUIDs, in order. A child
// without text is skipped; a text that is no braced GUID raises AppError.
QList<QUuid> read(const XmlNode *listElement, const QString &itemName);
// The list element, always written, with one child per GUID.
void write(XmlNode *parent, const QString &listName, const QString &itemName, const QList<QUuid> &uids);
// A braced GUID text, or AppError naming the text.
QUuid parseStrict(const QString &text);
// Empty selection means everything is included.
inline bool includes(const QList<QUuid> &selection, const QUuid &uid)
{
    return selection.isEmpty() || selection.contains(uid);
}
} // namespace PublishGuids
