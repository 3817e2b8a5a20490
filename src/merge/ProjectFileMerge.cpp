/*
 * Chooses how to merge one store file from its bytes alone. It first tries shortcuts for a side
 * that did not change, then judges the kind by the first non-blank character and, for XML, by the
 * root element name read without parsing. Record tables go to MergeRecordTables. Other XML goes to
 * XmlMerge and then the canonical writers for reviews and diagrams. INI text goes to MergeIni and
 * then, for style files, CanonicalStyles. Anything else becomes a single whole-file conflict that
 * keeps ours, and an AppError raised while parsing or merging becomes an Unreadable result.
 */
#include "ProjectFileMerge.h"

#include "AppError.h"
#include "Canonical.h"
#include "IniMerge.h"
#include "RecordTableMerge.h"
#include "XmlDocument.h"
#include "XmlMerge.h"

#include <QRegularExpression>
#include <optional>

namespace {

enum class Kind { Empty, Xml, Ini, Other };

qsizetype contentStart(const QByteArray &bytes)
{
    // Skips a UTF-8 byte order mark and then blanks, so the kind and root name come from the first
    // real character.
    qsizetype i = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < bytes.size() && (bytes.at(i) == ' ' || bytes.at(i) == '\t' || bytes.at(i) == '\r' || bytes.at(i) == '\n'))
        ++i;
    return i;
}

Kind kindOf(const QByteArray &bytes)
{
    const qsizetype i = contentStart(bytes);
    if (i >= bytes.size())
        return Kind::Empty;
    if (bytes.at(i) == '<')
        return Kind::Xml;
    // An INI file may begin with a section header or a comment line; any other first character
    // gives Other.
    if (bytes.at(i) == '[' || bytes.at(i) == ';')
        return Kind::Ini;
    return Kind::Other;
}

// The root element's name, read without parsing the document: the prolog
// (declaration, comments, processing instructions) is skipped.
QString rootName(const QByteArray &bytes)
{
    qsizetype i = contentStart(bytes);
    while (i < bytes.size()) {
        if (bytes.at(i) != '<')
            return QString();
        // Comments end at "-->", while declarations, processing instructions and <!...> constructs
        // end at the next '>'. Example: <?xml version="1.0"?> <!-- c --> <records next-id="5">
        // yields records.
        if (bytes.mid(i, 4) == "<!--") {
            const qsizetype end = bytes.indexOf("-->", i + 4);
            if (end < 0)
                return QString();
            i = end + 3;
        } else if (bytes.mid(i, 2) == "<?" || bytes.mid(i, 2) == "<!") {
            const qsizetype end = bytes.indexOf('>', i);
            if (end < 0)
                return QString();
            i = end + 1;
        } else {
            qsizetype end = i + 1;
            while (end < bytes.size() && !QByteArrayView(" \t\r\n/>").contains(bytes.at(end)))
                ++end;
            // The name runs to the first blank, '/' or '>', so <records/> and <records
            // next-id=...> both give records. Text that is not a tag, or an unclosed prolog item,
            // gives the empty name.
            return QString::fromUtf8(bytes.mid(i + 1, end - i - 1));
        }
        while (i < bytes.size() && QByteArrayView(" \t\r\n").contains(bytes.at(i)))
            ++i;
    }
    return QString();
}

// The encoding the declaration names ("publish.xml" names one), to keep it.
QString declaredEncoding(const QByteArray &bytes)
{
    static const QRegularExpression re(QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    // Only the first 200 bytes are examined. The result is empty when there is no declaration or
    // it names no encoding.
    const QRegularExpressionMatch m = re.match(QString::fromUtf8(bytes.left(200)));
    return m.hasMatch() ? m.captured(1) : QString();
}

// Ours is kept unchanged, and why (possibly empty) goes into the field slot of the single
// conflict.
FileMergeResult wholeFile(const QByteArray &ours, const QString &why)
{
    FileMergeResult r;
    r.status = FileMergeResult::Conflicts;
    r.bytes = ours;
    r.conflicts.append({QStringLiteral("(the whole file)"), why, QStringLiteral("(as it was)"), QStringLiteral("(changed)"),
                        QStringLiteral("(changed otherwise)")});
    return r;
}

FileMergeResult unreadable(const QString &error)
{
    FileMergeResult r;
    r.status = FileMergeResult::Unreadable;
    r.error = error;
    return r;
}

// The status follows from the conflicts alone: none means Clean.
FileMergeResult done(QByteArray bytes, QList<MergeConflict> conflicts)
{
    FileMergeResult r;
    r.status = conflicts.isEmpty() ? FileMergeResult::Clean : FileMergeResult::Conflicts;
    r.bytes = std::move(bytes);
    r.conflicts = std::move(conflicts);
    return r;
}

FileMergeResult mergeRecords(const QByteArray &base, const QByteArray &ours, const QByteArray &theirs)
{
    QList<MergeConflict> conflicts;
    QByteArray merged = MergeRecordTables(base, ours, theirs, conflicts);
    return done(std::move(merged), conflicts);
}

FileMergeResult mergeXml(const QByteArray &base, const QByteArray &ours, const QByteArray &theirs, const QString &path)
{
    std::optional<XmlDocument> b;
    // An empty base (no common ancestor, or a base of another kind or root) is passed to XmlMerge
    // as a null root.
    if (kindOf(base) != Kind::Empty)
        b = XmlDocument::parse(base, QStringLiteral("the base version"));
    const XmlDocument o = XmlDocument::parse(ours, QStringLiteral("our version"));
    const XmlDocument t = XmlDocument::parse(theirs, QStringLiteral("their version"));
    QList<MergeConflict> conflicts;
    // Ours and theirs must parse; a parse error is an AppError that MergeProjectFile turns into
    // Unreadable. The merged root is copied into a new document so its declaration can carry ours'
    // encoding.
    const std::unique_ptr<XmlNode> root = XmlMerge(conflicts).merge(b ? b->root() : nullptr, *o.root(), *t.root());
    XmlDocument merged(root->name());
    merged.setDeclaredEncoding(declaredEncoding(ours));
    for (const XmlNode::Attribute &a : root->attributes())
        merged.root()->setAttribute(a.name, a.value);
    for (const auto &c : root->children())
        merged.root()->appendChild(XmlMerge::clone(*c));
    QByteArray bytes = merged.toBytes();
    // Review lists and diagrams pass through their canonical writers. CanonicalDiagram also gets
    // path, for the diagram's texture files.
    if (root->name() == QLatin1String("reviews"))
        bytes = CanonicalReviews(bytes);
    if (root->name() == QLatin1String("wml")) {
        // Diagrams are written in their own layout; one that no longer reads as a
        // diagram (a style inheriting from one the other side deleted) stays ours.
        try {
            bytes = CanonicalDiagram(bytes, path);
        } catch (const AppError &e) {
            // The per-item conflicts of this merge are dropped; ours' bytes and the single
            // whole-file conflict replace them.
            return wholeFile(ours, QStringLiteral("the merged diagram does not read: %1").arg(e.message()));
        }
    }
    return done(bytes, conflicts);
}

} // namespace

FileMergeResult MergeProjectFile(const QByteArray &base, const QByteArray &ours, const QByteArray &theirs, const QString &path)
{
    // These shortcuts run before any parsing. Theirs equal to ours or to base means ours already
    // is the result; ours equal to base means theirs is.
    if (ours == theirs || base == theirs)
        return done(ours, {});
    if (base == ours)
        return done(theirs, {});
    const Kind ko = kindOf(ours), kt = kindOf(theirs), kb = kindOf(base);
    // Sides of different kinds, an unknown kind, or blank files that still differ in bytes cannot
    // be merged by content, so ours is kept.
    if (ko != kt || ko == Kind::Other || ko == Kind::Empty)
        return wholeFile(ours, QString());
    try {
        if (ko == Kind::Xml) {
            const QString root = rootName(ours);
            if (root != rootName(theirs))
                return wholeFile(ours, QStringLiteral("root elements <%1> and <%2>").arg(root, rootName(theirs)));
            // A base of another kind or root is treated as absent, so the merge runs as if the
            // versions had no common ancestor.
            const QByteArray &b = kb == Kind::Xml && rootName(base) == root ? base : QByteArray();
            if (root == QLatin1String("records"))
                return mergeRecords(b, ours, theirs);
            return mergeXml(b, ours, theirs, path);
        }
        QList<MergeConflict> conflicts;
        const QString oursText = QString::fromUtf8(ours);
        // The bytes are decoded from UTF-8 and the result encoded back to it. Style files, judged
        // by ours' text, go through CanonicalStyles; other INI files are written as MergeIni
        // returns them.
        const QString merged = MergeIni(kb == Kind::Ini ? QString::fromUtf8(base) : QString(), oursText,
                                        QString::fromUtf8(theirs), conflicts);
        return done(IsStylesIni(oursText) ? CanonicalStyles(merged) : merged.toUtf8(), conflicts);
    } catch (const AppError &e) {
        return unreadable(e.message());
    }
}
