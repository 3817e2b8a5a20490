/*
 * Reads and writes a RichPage as a file of its own, with the format picked by formatOf from the
 * extension. The page format is style text followed by content that starts at a header line;
 * splitPageFile separates the two and load hands both to RichPage::load. Foreign formats are
 * imported into a fresh style sheet, which replaces the page's before the items are set. readItems
 * leaves the page in place, merging the file's styles into the page's sheet and renumbering the
 * items to match. save writes the compacted stored form through QSaveFile.
 */
#include "RichPageFile.h"

#include "AppError.h"
#include "RichContentCodec.h"
#include "RichHtmlWriter.h"
#include "RichImport.h"
#include "RichPage.h"
#include "RichRtfWriter.h"
#include "RichTextWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace RichPageFile {

static const char *const ContentHeader = "TarnwellPage 1";

Format formatOf(const QString &fileName)
{
    // The suffix is lowercased, so "Notes.HTML" is Html; a name without a suffix falls through to
    // PageFormat.
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext == QLatin1String("rtf"))
        return Rtf;
    if (ext == QLatin1String("htm") || ext == QLatin1String("html"))
        return Html;
    if (ext == QLatin1String("txt"))
        return PlainText;
    return PageFormat;
}

static QByteArray readFile(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("The file \"%1\" cannot be read: %2").arg(fileName, f.errorString()));
    // Pages are small; a file far beyond any page is not read into memory.
    if (f.size() > 512 * 1024 * 1024)
        throw AppError(QStringLiteral("The file \"%1\" is too large.").arg(fileName));
    return f.readAll();
}

// The page format: the style text, then the content from its header line on.
static void splitPageFile(const QByteArray &data, QByteArray &content, QString &styleText)
{
    // Only a header at the very start or right after a newline counts. For a later header, at is
    // the newline's index: the newline belongs to neither part.
    const qsizetype at = data.startsWith(ContentHeader) ? 0 : data.indexOf(QByteArray("\n") + ContentHeader);
    // Without a header the whole file is style text and the content is empty, which RichPage::load
    // takes as an empty page with those styles.
    if (at < 0) {
        styleText = QString::fromUtf8(data);
        content.clear();
        return;
    }
    styleText = QString::fromUtf8(data.left(at));
    content = data.mid(at == 0 ? 0 : at + 1);
}

void load(RichPage &page, const QString &fileName)
{
    const QByteArray data = readFile(fileName);
    const Format format = formatOf(fileName);
    if (format == PageFormat) {
        QByteArray content;
        QString styleText;
        splitPageFile(data, content, styleText);
        page.load(content, styleText);
        return;
    }
    RichStyleSheet sheet;
    RichItemList items;
    if (format == Rtf)
        items = RichImport::fromRtf(data, sheet, 0, 0);
    else if (format == Html)
        items = RichImport::fromHtml(QString::fromUtf8(data), sheet, 0, 0);
    else
        items = RichImport::fromPlainText(QString::fromUtf8(data), 0, 0);
    // The styles go in first because the imported items use the numbers of the sheet the import
    // just filled.
    page.setStyles(sheet);
    page.setItems(items);
}

RichItemList readItems(RichPage &page, const QString &fileName, int baseText, int basePara)
{
    const QByteArray data = readFile(fileName);
    switch (formatOf(fileName)) {
    case Rtf: return RichImport::fromRtf(data, page.styles(), baseText, basePara);
    case Html: return RichImport::fromHtml(QString::fromUtf8(data), page.styles(), baseText, basePara);
    case PlainText: return RichImport::fromPlainText(QString::fromUtf8(data), baseText, basePara);
    case PageFormat: break;
    }
    QByteArray content;
    QString styleText;
    splitPageFile(data, content, styleText);
    // An empty content returns no items before the style text is read, so the page's sheet gains
    // nothing.
    if (content.isEmpty())
        return {};
    RichStyleSheet theirs;
    theirs.fromStyleText(styleText);
    RichItemList items = DecodeRichItems(content);
    // merge adds the file's styles to the page's sheet and returns how their numbers map onto the
    // page's; remapStyles then rewrites every item, table cells included.
    RichPage::remapStyles(items, page.styles().merge(theirs));
    return items;
}

bool save(const RichPage &page, const QString &fileName)
{
    switch (formatOf(fileName)) {
    case Rtf: return RichRtfWriter::save(page, fileName);
    case Html: return RichHtmlWriter::save(page, fileName);
    case PlainText: return RichTextWriter::save(page, fileName, 0);
    case PageFormat: break;
    }
    QByteArray content;
    QString styleText;
    page.compactStoredForm(content, styleText);
    // compactStoredForm leaves both parts empty for an empty page without a background; the full
    // sheet is written then so the file still carries the styles.
    if (styleText.isEmpty())
        styleText = page.styles().toStyleText();
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray data = styleText.toUtf8();
    // Style text must end in a newline so the header begins a line, which splitPageFile requires
    // to find it.
    if (!data.endsWith('\n'))
        data += "\r\n";
    f.write(data + content);
    // The target file is replaced only when commit succeeds; otherwise it keeps its old contents.
    return f.commit();
}

} // namespace RichPageFile
