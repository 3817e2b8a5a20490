/*
 * Produces the saved form of merged files by reading them with the program's own readers and
 * writing them again. Diagram documents go through an in-memory TWorkflowEngineCore. Styles and
 * reviews, whose classes read and write named files, go through throughFiles. It writes the bytes
 * into a temporary folder, lets a callback rewrite that file into a second one and returns what
 * was written. IsStylesIni decides whether an INI text is treated as styles, and failures surface
 * as AppError.
 */
#include "Canonical.h"

#include "AppError.h"
#include "IniFile.h"
#include "TCodeReviewContent.h"
#include "TDocStyles.h"
#include "TWorkflowEngineCore.h"
#include "WmlDocument.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>

namespace {

// For readers and writers that work on files: the bytes written to a scratch file,
// rewrite called with it and the file to write, what that wrote.
QByteArray throughFiles(const QByteArray &bytes, const std::function<void(const QString &in, const QString &out)> &rewrite)
{
    // QTemporaryDir removes the folder and both files when it goes out of scope.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        throw AppError(QStringLiteral("No scratch folder for the merged file: %1").arg(scratch.errorString()));
    const QString in = scratch.filePath(QStringLiteral("merged")), out = scratch.filePath(QStringLiteral("saved"));
    QFile file(in);
    // A short write or failed flush throws, so rewrite never reads a partial file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        throw AppError(QStringLiteral("No scratch file for the merged file: %1").arg(file.errorString()));
    // Closed before rewrite so the reader sees the complete file.
    file.close();
    rewrite(in, out);
    QFile result(out);
    // If rewrite produced no output file, opening it fails and throws.
    if (!result.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("No scratch file for the merged file: %1").arg(result.errorString()));
    return result.readAll();
}

} // namespace

QByteArray CanonicalDiagram(const QByteArray &document, const QString &documentPath)
{
    TWorkflowEngineCore scratch;
    // An empty path leaves the scratch diagram's document file name unset.
    if (!documentPath.isEmpty())
        scratch.SetDocumentFileName(documentPath);
    WmlDocument::LoadDocument(*scratch.RootWorkflow(), document, documentPath);
    return WmlDocument::SaveDocument(*scratch.RootWorkflow());
}

bool IsStylesIni(const QString &text)
{
    IniFile ini;
    ini.loadFromText(text);
    const QStringList sections = ini.sections();
    // A text with no sections is not styles, even if it parses.
    if (sections.isEmpty())
        return false;
    // Every key in every section must start with TS or PS in any case, so "tsFont" passes, while a
    // single "Width" makes the whole text not styles.
    for (const QString &section : sections)
        for (const QString &key : ini.keys(section))
            if (!key.startsWith(QLatin1String("TS"), Qt::CaseInsensitive) && !key.startsWith(QLatin1String("PS"), Qt::CaseInsensitive))
                return false;
    return true;
}

QByteArray CanonicalStyles(const QString &text)
{
    return throughFiles(text.toUtf8(), [](const QString &in, const QString &out) {
        TDocStyles styles;
        styles.LoadFromIni(in);
        // SaveToIni reporting failure becomes an AppError; LoadFromIni's result is not checked
        // here.
        if (!styles.SaveToIni(out))
            throw AppError(QStringLiteral("No scratch file for the merged styles."));
    });
}

QByteArray CanonicalReviews(const QByteArray &document)
{
    return throughFiles(document, [](const QString &in, const QString &out) {
        TCodeReviewContent reviews;
        reviews.LoadFromFile(in);
        reviews.SaveToFile(out);
    });
}
