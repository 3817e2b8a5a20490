#pragma once

#include "MergeConflicts.h"
#include "XmlNode.h"

#include <QList>
#include <memory>

// Three-way merge of an XML tree in the project's conventions, element by element:
// attributes and single child elements are fields (one side's change is taken,
// different changes on both sides are a conflict that keeps ours); CDATA values are
// merged as text, line by line; repeated child elements are items, known by their
// identity (items by "uid", folders by "guid", diagram layers and objects by "id",
// named diagram styles, profiles and parameters by "name", profile settings by
// "collection", issues by their "id"), the others by their content. Items added on
// either side are kept, deleted ones go unless the other side changed them (a
// conflict), changed ones are merged the same way inside.
class XmlMerge
{
public:
    explicit XmlMerge(QList<MergeConflict> &conflicts) : m_conflicts(conflicts) {}

    // base may be null: the file has no common version. The roots must have the
    // same name. Raises AppError when a comparison cannot finish.
    std::unique_ptr<XmlNode> merge(const XmlNode *base, const XmlNode &ours, const XmlNode &theirs);

    static std::unique_ptr<XmlNode> clone(const XmlNode &node);
    static bool same(const XmlNode *a, const XmlNode *b);

private:
    struct Where
    {
        QString item; // the nearest element with an identity of its own
        QString path; // the way from it to the element at hand
    };

    std::unique_ptr<XmlNode> mergeElement(const XmlNode *b, const XmlNode &o, const XmlNode &t, const Where &where);
    void mergeAttributes(const XmlNode *b, const XmlNode &o, const XmlNode &t, XmlNode &out, const Where &where);
    void mergeCharData(const XmlNode *b, const XmlNode &o, const XmlNode &t, XmlNode &out, const Where &where);
    void mergeChildren(const XmlNode *b, const XmlNode &o, const XmlNode &t, XmlNode &out, const Where &where);
    void conflict(const Where &where, const QString &field, const QString &base, const QString &ours, const QString &theirs);

    QList<MergeConflict> &m_conflicts;
};
