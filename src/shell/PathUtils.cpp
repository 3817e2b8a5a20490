/*
 * Small helpers for paths with "/" separators, file names, folder cleanup and version strings.
 * AddTrailingSeparator() and JoinPath() build on AddTrailingChar(). ClearFolder() uses
 * DeleteFilesByExt() for the files at each level and recurses into real subfolders.
 * GetFileVersion() parses the dotted version that FileVersionText() formats for the running
 * application.
 */
#include "PathUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString AddTrailingChar(const QString &text, QChar ch)
{
    // An empty text stays empty, so JoinPath("", "a") gives "a" rather than "/a".
    if (text.isEmpty() || text.endsWith(ch))
        return text;
    return text + ch;
}

QString AddTrailingSeparator(const QString &text)
{
    return AddTrailingChar(text, QLatin1Char('/'));
}

QString JoinPath(const QString &path, const QString &name)
{
    return AddTrailingSeparator(path) + name;
}

QString LastPathElement(const QString &path)
{
    // A path of at most one character, such as "/" or "a", gives an empty result. Otherwise the
    // text after the last "/" is returned: empty for "a/b/", and the whole text when there is no
    // "/".
    if (path.size() <= 1)
        return QString();
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString ValidFileName(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        // Only these nine characters are dropped; other control characters are kept unless they
        // stand at either end.
        case '\\': case '/': case ':': case '*': case '?':
        case '"': case '<': case '>': case '|':
            break;
        default:
            result.append(c);
        }
    }
    qsizetype start = 0, end = result.size();
    // Blanks and control characters up to U+0020 are stripped from both ends, so "  a b  " becomes
    // "a b".
    while (start < end && result.at(start).unicode() <= ' ')
        ++start;
    while (end > start && result.at(end - 1).unicode() <= ' ')
        --end;
    return result.mid(start, end - start);
}

void DeleteFilesByExt(const QString &folder, const QString &ext)
{
    QDir dir(folder);
    // Collect first: deleting while enumerating can skip entries.
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &fi : files) {
        if (!ext.isEmpty()) {
            const QString name = fi.fileName();
            // The extension is everything from the last dot on, so ext must include the dot.
            // "x.tar.gz" matches ".gz" but not ".tar.gz", and case is ignored.
            const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
            const QString fileExt = dot < 0 ? QString() : name.mid(dot);
            if (fileExt.compare(ext, Qt::CaseInsensitive) != 0)
                continue;
        }
        QFile::remove(fi.absoluteFilePath());
    }
}

void ClearFolder(const QString &folder)
{
    // An empty extension deletes every file, hidden and system files included.
    DeleteFilesByExt(folder, QString());
    QDir dir(folder);
    const QFileInfoList subs = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &fi : subs) {
        if (fi.isSymLink()) {
            // Never follow a link out of the folder being cleared.
            QFile::remove(fi.absoluteFilePath());
            continue;
        }
        ClearFolder(fi.absoluteFilePath());
        // rmdir() leaves a subfolder in place when something in it could not be deleted. The
        // folder passed in is emptied but never removed itself.
        dir.rmdir(fi.fileName());
    }
}

bool SetHidden(const QString &path, bool hidden)
{
    Q_UNUSED(hidden);
    return QFileInfo::exists(path);
}

bool GetFileVersion(const QString &versionText, int parts[4])
{
    const QStringList items = versionText.split(QLatin1Char('.'));
    // Accepts one to four numeric parts: "1.2" gives 1, 2, 0, 0, while "1..2" and "1.2.3.4.5"
    // fail.
    if (versionText.isEmpty() || items.size() > 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        parts[i] = 0;
        if (i < items.size()) {
            bool ok = false;
            parts[i] = items.at(i).toInt(&ok);
            // Each part must lie in 0..65535.
            if (!ok || parts[i] < 0 || parts[i] > 0xFFFF)
                return false;
        }
    }
    return true;
}

QString FileVersionText()
{
    int p[4];
    if (!GetFileVersion(QCoreApplication::applicationVersion(), p))
        return QString();
    return QStringLiteral("%1.%2.%3.%4").arg(p[0]).arg(p[1]).arg(p[2]).arg(p[3]);
}
