#include "MergeConflicts.h"

#include "AppError.h"
#include "InputFile.h"
#include "PathUtils.h"
#include "TextUtils.h"
#include "XmlDocument.h"
#include "XmlValues.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace {

// This is the cut-off for ConflictValue, counted in characters after escaping, so a shown value is
// never longer than this plus the three dots and two quotes.
const int MaxValueLength = 300;

// The digest is stored as lower-case hex in the sha1 attribute, and Pending compares against the
// same form.
QString sha1(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

// Entries name files inside the store only: never an absolute path or a way up.
bool safeRelativePath(const QString &path)
{
    // Rejects the empty path, a leading slash, any backslash, any colon, and every empty, "." or
    // ".." segment. So "a//b", "a/" and "a/../b" all fail, while "tasks/a.xml" passes.
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\'))
        || path.contains(QLatin1Char(':')))
        return false;
    for (const QString &part : path.split(QLatin1Char('/')))
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    return true;
}

} // namespace

QString ConflictValue(const QString &value)
{
    // A null value reads (none), while an empty non-null value reads "", so absent and empty
    // values stay apart in messages.
    if (value.isNull())
        return QStringLiteral("(none)");
    QString shown = EscapeControlCharacters(value);
    if (shown.size() > MaxValueLength)
        shown = shown.left(MaxValueLength) + QStringLiteral("...");
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

QString MergeConflict::describe() const
{
    // The multi-argument arg fills all placeholders in one pass, so a "%1" inside a value is not
    // substituted again. When field is empty, it is left out together with its separator.
    return QStringLiteral("%1%2: base %3, ours %4, theirs %5; ours kept")
        .arg(item, field.isEmpty() ? QString() : QStringLiteral(": ") + field, base, ours, theirs);
}

namespace MergeConflicts {

QString FileName()
{
    return QStringLiteral(".merge-conflicts");
}

void Record(const QString &storeFolder, const QString &relativePath, const QByteArray &mergedBytes,
            const QList<MergeConflict> &conflicts)
{
    const QString fileName = JoinPath(storeFolder, FileName());
    XmlDocument doc = NewXmlDocument(QStringLiteral("merge-conflicts"));
    // What the file said about other files stays; a damaged file starts afresh.
    if (QFileInfo::exists(fileName)) {
        try {
            const XmlDocument old = XmlDocument::load(fileName);
            if (old.root()->name() == QLatin1String("merge-conflicts"))
                for (const XmlNode *entry : old.root()->elements(QStringLiteral("file"))) {
                    if (entry->attribute(QStringLiteral("path")) == relativePath)
                        continue;
                    XmlNode *copy = doc.root()->appendElement(QStringLiteral("file"));
                    for (const XmlNode::Attribute &a : entry->attributes())
                        copy->setAttribute(a.name, a.value);
                    for (const XmlNode *c : entry->elements(QStringLiteral("conflict"))) {
                        XmlNode *cc = copy->appendElement(QStringLiteral("conflict"));
                        for (const XmlNode::Attribute &a : c->attributes())
                            cc->setAttribute(a.name, a.value);
                        for (const char *side : {"base", "ours", "theirs"})
                            Xml::writeText(cc, QLatin1String(side), Xml::readText(c, QLatin1String(side)));
                    }
                }
        } catch (const AppError &) {
        }
    }
    // The new entry goes after the copied ones. Its sha1 is taken over mergedBytes, so any later
    // edit of the file hides these conflicts from Pending.
    if (!conflicts.isEmpty()) {
        XmlNode *entry = doc.root()->appendElement(QStringLiteral("file"));
        entry->setAttribute(QStringLiteral("path"), relativePath);
        entry->setAttribute(QStringLiteral("sha1"), sha1(mergedBytes));
        for (const MergeConflict &c : conflicts) {
            XmlNode *e = entry->appendElement(QStringLiteral("conflict"));
            Xml::writeAttr(e, QStringLiteral("item"), c.item);
            Xml::writeAttr(e, QStringLiteral("field"), c.field);
            Xml::writeText(e, QStringLiteral("base"), c.base);
            Xml::writeText(e, QStringLiteral("ours"), c.ours);
            Xml::writeText(e, QStringLiteral("theirs"), c.theirs);
        }
    }
    // When no entry is left (nothing copied and this merge was clean), the file is removed instead
    // of being saved with an empty root.
    if (doc.root()->children().empty()) {
        if (QFileInfo::exists(fileName) && !QFile::remove(fileName))
            throw AppError(QStringLiteral("Unable to remove <%1>").arg(fileName));
        return;
    }
    doc.save(fileName);
}

QStringList Pending(const QString &storeFolder)
{
    QStringList lines;
    const QString fileName = JoinPath(storeFolder, FileName());
    // A dangling symbolic link fails exists() but passes isSymLink(), so it goes on to the load
    // and is reported as unreadable rather than read as having no conflicts.
    if (!QFileInfo::exists(fileName) && !QFileInfo(fileName).isSymLink())
        return lines;
    // This initial document is only a placeholder: the load below replaces it, or an AppError
    // returns first.
    XmlDocument doc = NewXmlDocument(QStringLiteral("merge-conflicts"));
    try {
        doc = XmlDocument::load(fileName);
    } catch (const AppError &e) {
        lines.append(QStringLiteral("%1: cannot be read: %2").arg(FileName(), e.message()));
        return lines;
    }
    if (doc.root()->name() != QLatin1String("merge-conflicts")) {
        lines.append(QStringLiteral("%1: root element <%2> instead of <merge-conflicts>").arg(FileName(), doc.root()->name()));
        return lines;
    }
    for (const XmlNode *entry : doc.root()->elements(QStringLiteral("file"))) {
        const QString path = entry->attribute(QStringLiteral("path"));
        // An entry whose path has a leading slash, a colon, a backslash or a "." or ".." part is
        // reported and skipped, so such a path is never read.
        if (!safeRelativePath(path)) {
            lines.append(QStringLiteral("%1: names the file \"%2\", which is not inside the store").arg(FileName(), path));
            continue;
        }
        QByteArray bytes;
        if (ReadInputFile(JoinPath(storeFolder, path), bytes) != InputFileStatus::Ok
            || sha1(bytes) != entry->attribute(QStringLiteral("sha1")))
            continue; // changed since the merge: mended or merged again
        for (const XmlNode *c : entry->elements(QStringLiteral("conflict"))) {
            MergeConflict conflict;
            conflict.item = c->attribute(QStringLiteral("item"));
            conflict.field = c->attribute(QStringLiteral("field"));
            conflict.base = Xml::readText(c, QStringLiteral("base"));
            conflict.ours = Xml::readText(c, QStringLiteral("ours"));
            conflict.theirs = Xml::readText(c, QStringLiteral("theirs"));
            lines.append(QStringLiteral("%1: merge conflict, %2").arg(path, conflict.describe()));
        }
    }
    return lines;
}

} // namespace MergeConflicts
