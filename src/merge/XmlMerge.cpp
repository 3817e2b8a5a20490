/*
 * Merges three versions of an XML tree, recursing element by element. merge starts at the root.
 * mergeElement takes a whole side when the other is unchanged; otherwise it splits the work into
 * attributes plus either character data or child elements. mergeChildren pairs children across
 * base, ours and theirs by a key (identity, element name, or a content-matched number for list
 * entries), merges each matched triple through mergeElement, and lets SequenceMerge decide the
 * output order. Every disagreement is appended to the shared conflict list through conflict,
 * tagged with the nearest identified item and the path from it, and ours' value is kept.
 */
#include "XmlMerge.h"

#include "SequenceMerge.h"
#include "TextMerge.h"
#include "TextUtils.h"
#include "XmlValues.h"
#include "XmlWriting.h"

#include <QHash>
#include <QSet>
#include <array>
#include <optional>

namespace {

// Repeated elements that are list entries even where a version holds only one.
const QSet<QString> &listElements()
{
    // Built once, on first use. mergeChildren copies this set and adds more names when it finds
    // unidentified repeats.
    static const QSet<QString> names{QStringLiteral("category"), QStringLiteral("task"), QStringLiteral("issue"),
                                     QStringLiteral("review"), QStringLiteral("note"), QStringLiteral("participant"),
                                     QStringLiteral("document"), QStringLiteral("stop"), QStringLiteral("transform"),
                                     QStringLiteral("record"), QStringLiteral("field")};
    return names;
}

// The attribute that names an element for good, when it has one.
QString identityAttribute(const XmlNode &e, const XmlNode &parent)
{
    // Checks run in order, and uid wins for any element name. A <layer> with both uid and id is
    // keyed by uid; the other attributes count only for the element names listed with them.
    const auto has = [&](const char *name) { return e.hasAttribute(QLatin1String(name)); };
    const QString &n = e.name();
    if (has("uid"))
        return QStringLiteral("uid");
    if (n == QLatin1String("folder") && has("guid"))
        return QStringLiteral("guid");
    if ((n == QLatin1String("layer") || n == QLatin1String("object") || n == QLatin1String("area")) && has("id"))
        return QStringLiteral("id");
    if ((n == QLatin1String("profile") || n == QLatin1String("param")) && has("name"))
        return QStringLiteral("name");
    if (n == QLatin1String("setting") && has("collection"))
        return QStringLiteral("collection");
    // A style has an identity only inside a <styles> parent; elsewhere it is a field or list
    // entry.
    if (n == QLatin1String("style") && parent.name() == QLatin1String("styles") && has("name"))
        return QStringLiteral("name");
    return QString();
}

// The element's identity among its siblings; empty when it has none.
QString identity(const XmlNode &e, const XmlNode &parent)
{
    // The '@' and '#' prefixes keep an attribute identity apart from an issue's <id> text of the
    // same value. An issue with uid="7" gives "@7", while one with only <id>7</id> gives "#7".
    const QString attr = identityAttribute(e, parent);
    if (!attr.isEmpty())
        return QLatin1Char('@') + e.attribute(attr);
    if (e.name() == QLatin1String("issue")) {
        const QString id = Xml::readText(&e, QStringLiteral("id"));
        if (!id.isEmpty())
            return QLatin1Char('#') + id;
    }
    return QString();
}

// A null node counts as having no children, so a missing base adds nothing to the element/text
// decision.
bool hasElements(const XmlNode *n)
{
    if (n)
        for (const auto &c : n->children())
            if (c->isElement())
                return true;
    return false;
}

bool hasCharData(const XmlNode *n)
{
    if (n)
        for (const auto &c : n->children())
            if (!c->isElement())
                return true;
    return false;
}

// The defaulted comparison checks presence, the CDATA flag and text together. Absent differs from
// present-but-empty, and plain text differs from CDATA holding the same characters.
struct CharData
{
    bool present = false;
    bool cdata = false;
    QString text;
    bool operator==(const CharData &) const = default;
};

// Concatenates every non-element child. The CDATA flag is set if any piece is CDATA: text "a"
// followed by CDATA "b" gives "ab" with cdata true.
CharData charData(const XmlNode *n)
{
    CharData d;
    if (n)
        for (const auto &c : n->children())
            if (!c->isElement()) {
                d.present = true;
                d.cdata = d.cdata || c->kind() == XmlNode::CData;
                d.text += c->value();
            }
    return d;
}

// "(none)" marks an absent value, so it reads differently from an empty one in a conflict.
QString shown(const CharData &d)
{
    return d.present ? ConflictValue(d.text) : QStringLiteral("(none)");
}

QString shown(const std::optional<QString> &v)
{
    return v ? ConflictValue(*v) : QStringLiteral("(none)");
}

// Used both to show a whole element in a conflict and as the content key of list entries. Entries
// that serialize identically count as equal.
QString serialize(const XmlNode &n)
{
    QString out;
    XmlWriting::appendElement(out, n, 0);
    return out;
}

QString joinPath(const QString &path, const QString &name)
{
    // joinPath("", "x") is "x", joinPath("a", "") is "a", and joinPath("a", "b") is "a/b".
    return path.isEmpty() ? name : name.isEmpty() ? path : path + QLatin1Char('/') + name;
}

// Takes the first non-empty of the listed attributes, then the listed child texts, then the
// element's own text if it has no child elements. The result is simplified, control characters are
// escaped, and text over 60 characters is cut: 75 characters become the first 60 plus "...".
QString caption(const XmlNode &e)
{
    QString text;
    for (const char *a : {"name", "title", "version", "nick", "file"})
        if (text.isEmpty())
            text = e.attribute(QLatin1String(a));
    for (const char *c : {"title", "name", "fullname", "subject", "id", "version", "file", "text"})
        if (text.isEmpty())
            text = Xml::readText(&e, QLatin1String(c));
    if (text.isEmpty() && !hasElements(&e))
        text = charData(&e).text;
    text = EscapeControlCharacters(text.simplified());
    if (text.size() > 60)
        text = text.left(60) + QStringLiteral("...");
    return text;
}

// Builds a label such as <layer id="3"> "Main", giving the identity attribute and caption when
// present.
QString describeItem(const XmlNode &e, const XmlNode &parent)
{
    QString d = QLatin1Char('<') + e.name();
    const QString attr = identityAttribute(e, parent);
    if (!attr.isEmpty())
        d += QStringLiteral(" %1=\"%2\"").arg(attr, EscapeControlCharacters(e.attribute(attr)));
    d += QLatin1Char('>');
    const QString text = caption(e);
    if (!text.isEmpty())
        d += QStringLiteral(" \"%1\"").arg(text);
    return d;
}

// Keeps a missing attribute (nullopt) apart from an empty one. A null node gives nullopt, so with
// no base every attribute counts as absent there.
std::optional<QString> attributeOf(const XmlNode *n, const QString &name)
{
    if (!n || !n->hasAttribute(name))
        return std::nullopt;
    return n->attribute(name);
}

QList<const XmlNode *> elementsOf(const XmlNode *n)
{
    QList<const XmlNode *> out;
    if (n)
        for (const auto &c : n->children())
            if (c->isElement())
                out.append(c.get());
    return out;
}

} // namespace

// Elements keep their name, and other nodes keep their value. Attributes are copied in order and
// children recursively.
std::unique_ptr<XmlNode> XmlMerge::clone(const XmlNode &node)
{
    auto copy = std::make_unique<XmlNode>(node.kind(), node.isElement() ? node.name() : node.value());
    for (const XmlNode::Attribute &a : node.attributes())
        copy->setAttribute(a.name, a.value);
    for (const auto &c : node.children())
        copy->appendChild(clone(*c));
    return copy;
}

// Two nulls, or the same pointer, are equal; one null is not. Attribute order matters here:
// identical attributes in a different order make the nodes differ.
bool XmlMerge::same(const XmlNode *a, const XmlNode *b)
{
    if (a == b)
        return true;
    if (!a || !b || a->kind() != b->kind() || a->name() != b->name() || a->value() != b->value()
        || a->children().size() != b->children().size() || a->attributes().size() != b->attributes().size())
        return false;
    for (qsizetype i = 0; i < a->attributes().size(); ++i)
        if (a->attributes().at(i).name != b->attributes().at(i).name || a->attributes().at(i).value != b->attributes().at(i).value)
            return false;
    for (size_t i = 0; i < a->children().size(); ++i)
        if (!same(a->children()[i].get(), b->children()[i].get()))
            return false;
    return true;
}

std::unique_ptr<XmlNode> XmlMerge::merge(const XmlNode *base, const XmlNode &ours, const XmlNode &theirs)
{
    // A base whose root name differs is treated as no base, so every difference between ours and
    // theirs becomes a conflict rather than a one-sided change.
    if (base && base->name() != ours.name())
        base = nullptr;
    return mergeElement(base, ours, theirs, {QLatin1Char('<') + ours.name() + QLatin1Char('>'), QString()});
}

void XmlMerge::conflict(const Where &where, const QString &field, const QString &base, const QString &ours,
                        const QString &theirs)
{
    // The field is joined onto the path: path "settings" with field "@color" is stored as
    // "settings/@color".
    m_conflicts.append({where.item, joinPath(where.path, field), base, ours, theirs});
}

std::unique_ptr<XmlNode> XmlMerge::mergeElement(const XmlNode *b, const XmlNode &o, const XmlNode &t, const Where &where)
{
    // Equal sides, or theirs unchanged from base, give ours; ours unchanged gives theirs. With a
    // null base only the first test can hold.
    if (same(&o, &t) || (b && same(b, &t)))
        return clone(o);
    if (b && same(b, &o))
        return clone(t);
    // The two flags are computed across all three versions. An element that gains children on one
    // side while holding text on another is therefore treated as mixed.
    const bool elements = hasElements(b) || hasElements(&o) || hasElements(&t);
    const bool text = hasCharData(b) || hasCharData(&o) || hasCharData(&t);
    // Names can differ at the root, and for list entries paired by content alone.
    if (o.name() != t.name() || (elements && text)) {
        // Mixed content has no fields to merge: the element is one value.
        conflict(where, QString(), b ? ConflictValue(serialize(*b)) : QStringLiteral("(none)"), ConflictValue(serialize(o)),
                 ConflictValue(serialize(t)));
        return clone(o);
    }
    auto out = std::make_unique<XmlNode>(XmlNode::Element, o.name());
    mergeAttributes(b, o, t, *out, where);
    // An element with neither children nor text goes to mergeCharData, which appends nothing when
    // all three versions lack text.
    if (elements)
        mergeChildren(b, o, t, *out, where);
    else
        mergeCharData(b, o, t, *out, where);
    return out;
}

void XmlMerge::mergeAttributes(const XmlNode *b, const XmlNode &o, const XmlNode &t, XmlNode &out, const Where &where)
{
    // Ours' order, with theirs' new attributes after their predecessor.
    QStringList names;
    // Names are ordered so that each new attribute from theirs follows its predecessor there. Ours
    // a,b,c and theirs a,x,c,y give a,x,b,c,y.
    for (const XmlNode::Attribute &a : o.attributes())
        names.append(a.name);
    qsizetype anchor = -1;
    for (const XmlNode::Attribute &a : t.attributes()) {
        const qsizetype at = names.indexOf(a.name);
        if (at >= 0)
            anchor = at;
        else
            names.insert(++anchor, a.name);
    }
    for (const QString &name : names) {
        const std::optional<QString> vb = attributeOf(b, name), vo = attributeOf(&o, name), vt = attributeOf(&t, name);
        std::optional<QString> v;
        // A nullopt result means the attribute was deleted and is left unset. If base has it, ours
        // removed it and theirs kept it, then vb equals vt and v becomes ours' nullopt.
        if (vo == vt || vb == vt)
            v = vo;
        else if (vb == vo)
            v = vt;
        else if (name == QLatin1String("modified") && vo && vt)
            v = Xml::parseReal(*vt) > Xml::parseReal(*vo) ? vt : vo; // the later change
        else {
            conflict(where, QLatin1Char('@') + name, shown(vb), shown(vo), shown(vt));
            v = vo;
        }
        if (v)
            out.setAttribute(name, *v);
    }
}

void XmlMerge::mergeCharData(const XmlNode *b, const XmlNode &o, const XmlNode &t, XmlNode &out, const Where &where)
{
    const CharData cb = charData(b), co = charData(&o), ct = charData(&t);
    CharData r;
    if (co == ct || cb == ct)
        r = co;
    else if (cb == co)
        r = ct;
    else if (co.cdata && ct.cdata && (!cb.present || cb.cdata)) {
        // Memo text: merged line by line.
        const TextMergeResult m = MergeText(cb.text, co.text, ct.text);
        r = co;
        if (m.clean)
            r.text = m.text;
        for (const TextMergeResult::Hunk &h : m.hunks)
            conflict(where, QStringLiteral("line %1").arg(h.baseLine), ConflictValue(h.base), ConflictValue(h.ours),
                     ConflictValue(h.theirs));
    } else {
        conflict(where, QString(), shown(cb), shown(co), shown(ct));
        r = co;
    }
    // An absent result appends no node, which is how a one-sided deletion of the text takes
    // effect.
    if (!r.present)
        return;
    if (r.cdata)
        out.appendCData(r.text);
    else
        out.appendText(r.text);
}

void XmlMerge::mergeChildren(const XmlNode *b, const XmlNode &o, const XmlNode &t, XmlNode &out, const Where &where)
{
    // Index 0 is base, 1 ours, 2 theirs throughout. A null base yields an empty element list.
    const XmlNode *parents[3] = {b, &o, &t};
    QList<const XmlNode *> elems[3];
    for (int s = 0; s < 3; ++s)
        elems[s] = elementsOf(parents[s]);

    // Names that stand for lists of entries without an identity.
    QSet<QString> lists = listElements();
    // A name repeated without identity on any one side becomes a list name for all three sides.
    // The set is a per-call copy, so the addition does not carry over to sibling elements.
    for (int s = 0; s < 3; ++s) {
        QHash<QString, int> counts;
        for (const XmlNode *e : elems[s])
            if (identity(*e, *parents[s]).isEmpty() && ++counts[e->name()] > 1)
                lists.insert(e->name());
    }

    // Each child's key: its identity, its name (a field), or for list entries an
    // identity found from the contents.
    QStringList keys[3];
    QList<int> listed[3]; // indexes of list entries
    for (int s = 0; s < 3; ++s) {
        QHash<QString, int> seen;
        for (const XmlNode *e : elems[s]) {
            const QString id = identity(*e, *parents[s]);
            QString key;
            if (!id.isEmpty()) {
                key = e->name() + QChar(1) + id;
                // A duplicated identity on the same side gets a counter, so a second "@5" task
                // gets a distinct key and both are kept.
                if (const int n = seen[key]++; n > 0)
                    key += QChar(1) + QString::number(n);
            } else if (lists.contains(e->name())) {
                // The key is left empty here and filled in from the content numbering below.
                listed[s].append(int(keys[s].size()));
            } else {
                // A field is keyed by name alone; it occurs at most once per side, or it would
                // have become a list.
                key = e->name();
            }
            keys[s].append(key);
        }
    }
    // Each distinct serialized text gets a small number shared by all sides, so equal entries
    // carry equal numbers. IdentifyByContent turns these into per-side identifiers, and entries
    // with the same identifier are merged as one.
    if (!listed[1].isEmpty() || !listed[2].isEmpty() || !listed[0].isEmpty()) {
        QHash<QString, quint32> contents;
        std::vector<quint32> hashes[3];
        for (int s = 0; s < 3; ++s)
            for (int i : listed[s]) {
                const QString text = serialize(*elems[s].at(i));
                auto it = contents.constFind(text);
                if (it == contents.constEnd())
                    it = contents.insert(text, quint32(contents.size()));
                hashes[s].push_back(*it);
            }
        const SequenceMerge::Identities ids = SequenceMerge::IdentifyByContent(hashes[0], hashes[1], hashes[2]);
        const std::vector<int> *sideIds[3] = {&ids.base, &ids.ours, &ids.theirs};
        for (int s = 0; s < 3; ++s)
            for (qsizetype n = 0; n < listed[s].size(); ++n)
                keys[s][listed[s].at(n)] = QChar(2) + QString::number((*sideIds[s])[size_t(n)]);
    }

    // Keys as numbers, and where each is found.
    QHash<QString, int> numbers;
    std::vector<int> sequences[3];
    std::vector<std::array<const XmlNode *, 3>> found;
    // Keys are numbered in the order first seen: base, then ours, then theirs. found[k] holds key
    // k's element on each side, and sequences[s] is side s's child order as key numbers.
    for (int s = 0; s < 3; ++s)
        for (qsizetype i = 0; i < keys[s].size(); ++i) {
            auto it = numbers.constFind(keys[s].at(i));
            if (it == numbers.constEnd()) {
                it = numbers.insert(keys[s].at(i), int(found.size()));
                found.push_back({nullptr, nullptr, nullptr});
            }
            found[size_t(*it)][size_t(s)] = elems[s].at(i);
            sequences[s].push_back(*it);
        }

    std::vector<std::unique_ptr<XmlNode>> merged(found.size());
    for (size_t k = 0; k < found.size(); ++k) {
        const XmlNode *eb = found[k][0], *eo = found[k][1], *et = found[k][2];
        // Named as the base has it, where it has it.
        const XmlNode &any = eb ? *eb : eo ? *eo : *et;
        const XmlNode &parent = eb ? *b : eo ? o : t;
        // An item starts a fresh Where labelled with its own description. A field extends the
        // parent's path with its name.
        const bool item = !identity(any, parent).isEmpty() || lists.contains(any.name());
        const Where at = item ? Where{describeItem(any, parent), QString()} : Where{where.item, joinPath(where.path, any.name())};
        // Present on both sides means merge; eb may be null when both added it.
        if (eo && et)
            merged[k] = mergeElement(eb, *eo, *et, at);
        else if (eo) {
            // Theirs deleted the element. If ours changed it, that is a conflict and ours is kept;
            // if ours left it unchanged, the deletion stands and merged stays null. If there is no
            // base, ours added it.
            if (eb && !same(eb, eo)) {
                conflict(at, QString(), QStringLiteral("(as it was)"), QStringLiteral("(changed)"),
                         QStringLiteral("(deleted)"));
                merged[k] = clone(*eo);
            } else if (!eb)
                merged[k] = clone(*eo);
        } else if (et) {
            // Ours deleted the element. If theirs changed it, that is a conflict, but ours'
            // deletion stays, so nothing is kept. A key found only in base stays null and is
            // dropped.
            if (eb && !same(eb, et))
                conflict(at, QString(), QStringLiteral("(as it was)"), QStringLiteral("(deleted)"), QStringLiteral("(changed)"));
            else if (!eb)
                merged[k] = clone(*et);
        }
    }
    // The predicate tells MergeOrder which keys have a merged element to place. An order conflict
    // is reported on the parent, not on an entry.
    const SequenceMerge::Order order = SequenceMerge::MergeOrder(sequences[0], sequences[1], sequences[2], int(found.size()),
                                                                 [&](int k) { return merged[size_t(k)] != nullptr; });
    if (order.conflict)
        conflict(where, QStringLiteral("(order of the entries)"), QStringLiteral("(as it was)"), QStringLiteral("(reordered)"),
                 QStringLiteral("(reordered otherwise)"));
    for (int k : order.keys)
        out.appendChild(std::move(merged[size_t(k)]));
}
