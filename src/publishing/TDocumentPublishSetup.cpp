/*
 * Holds one document's web, Word, PDF and text export options and moves them to and from child
 * elements of an XML node. The constructor fills the web index template from the defaults folder
 * through a static cache. LoadFromXml and SaveToXml use the same element names, so a saved setup
 * reads back to the same values. Bit sets such as view preferences and permissions are stored as
 * one boolean element per bit.
 */
#include "TDocumentPublishSetup.h"

#include "AppFolders.h"
#include "PathUtils.h"
#include "XmlNode.h"
#include "XmlValues.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

// Element names for PdfMargins in the same left, top, right, bottom order as the array; both load
// and save index this table.
const char *const MarginKeys[4] = {"pdf-marge-left", "pdf-marge-top", "pdf-marge-right", "pdf-marge-bottom"};

void writeValue(XmlNode *e, const char *key, const QString &value)
{
    e->appendElement(QLatin1String(key))->appendText(value);
}

void writeBool(XmlNode *e, const QString &key, bool value)
{
    e->appendElement(key)->appendText(Xml::formatBool(value));
}

// The element's text, or a null string when the element or its text is missing.
QString valueOf(const XmlNode *e, const QString &key)
{
    const XmlNode *child = e->firstElement(key);
    return child ? child->firstText() : QString();
}

// A missing or empty element leaves the field at its current value, so absent options keep
// whatever the object held before loading.
void readBool(const XmlNode *e, const QString &key, bool &field)
{
    const QString t = valueOf(e, key);
    if (!t.isEmpty())
        field = Xml::parseBool(t);
}

void readInt(const XmlNode *e, const QString &key, int &field)
{
    const QString t = valueOf(e, key);
    if (!t.isEmpty())
        field = int(Xml::parseInt(t));
}

void readString(const XmlNode *e, const QString &key, QString &field)
{
    const QString t = valueOf(e, key);
    if (!t.isEmpty())
        field = t;
}

} // namespace

QString TDocumentPublishSetup::DefaultTemplateFile()
{
    return JoinPath(AppFolders::current().DefaultsFolder, QStringLiteral("webindex_template.xml"));
}

TDocumentPublishSetup::TDocumentPublishSetup()
{
    // Registers the placeholders with descriptions and empty values; DescribeParam keeps an
    // existing entry and only updates its description.
    IndexTemplate.DescribeParam(QStringLiteral("TITLE"), QStringLiteral("Website Title"));
    IndexTemplate.DescribeParam(QStringLiteral("ITEM"), QStringLiteral("Title of current book / topic"));
    IndexTemplate.DescribeParam(QStringLiteral("HREF"), QStringLiteral("Link to current topic"));
    IndexTemplate.DescribeParam(QStringLiteral("TARGET"), QStringLiteral("Link Target to current topic"));
    // Every document item starts from the default file: read it once per change of
    // the file rather than once per document when a large project opens.
    struct Cached
    {
        QString path;
        QDateTime modified;
        qint64 size = -1;
        QStringList lines;
    };
    // One cache shared by all instances; it starts with an empty path and size -1, so the first
    // construction reads the file.
    static Cached cache;
    const QString path = DefaultTemplateFile();
    const QFileInfo info(path);
    // A missing file is always reloaded, so LoadFromFile raises its error rather than reusing old
    // lines; any change of path, modification time or size also forces a reload.
    if (!info.exists() || path != cache.path || info.lastModified() != cache.modified || info.size() != cache.size) {
        IndexTemplate.LoadFromFile(path);
        // The cache is updated only after LoadFromFile returned, so a failed read leaves the
        // previous cache in place.
        cache = {path, info.lastModified(), info.size(), IndexTemplate.Lines};
    } else {
        // Only the lines come from the cache; the placeholder list was already filled above.
        IndexTemplate.Lines = cache.lines;
    }
}

// Copies every option and the template's lines field by field; the template's placeholder list
// stays as this object built it.
void TDocumentPublishSetup::Assign(const TDocumentPublishSetup &o)
{
    PageBreak = o.PageBreak;
    IndexTemplate.Lines = o.IndexTemplate.Lines;
    WebJpegQuality = o.WebJpegQuality;
    WordCreateIndex = o.WordCreateIndex;
    PdfPageSize = o.PdfPageSize;
    PdfOrientation = o.PdfOrientation;
    for (int i = 0; i < 4; ++i)
        PdfMargins[i] = o.PdfMargins[i];
    PdfAutoUrl = o.PdfAutoUrl;
    PdfCompress = o.PdfCompress;
    PdfEmbedFonts = o.PdfEmbedFonts;
    PdfViewMode = o.PdfViewMode;
    PdfViewPrefs = o.PdfViewPrefs;
    PdfProtect = o.PdfProtect;
    OwnerPassword = o.OwnerPassword;
    UserPassword = o.UserPassword;
    PdfPermissions = o.PdfPermissions;
    PdfJpegQuality = o.PdfJpegQuality;
    TextCreateIndex = o.TextCreateIndex;
    TextLineWidth = o.TextLineWidth;
    TextBeginText = o.TextBeginText;
}

void TDocumentPublishSetup::LoadFromXml(const XmlNode *e)
{
    readBool(e, QStringLiteral("page-break"), PageBreak);
    // The template text is set from whatever readCData returns, without the keep-if-missing check
    // the helpers below apply.
    IndexTemplate.SetText(Xml::readCData(e, QStringLiteral("webindextemplate")));
    // Unlike most options, the JPEG qualities fall back to 100 before reading, so a missing
    // element restores the default instead of keeping the previous value.
    WebJpegQuality = 100;
    readInt(e, QStringLiteral("webjpeg"), WebJpegQuality);
    readBool(e, QStringLiteral("wordcreateindex"), WordCreateIndex);
    readInt(e, QStringLiteral("pdfpagesize"), PdfPageSize);
    readInt(e, QStringLiteral("pdforientation"), PdfOrientation);
    for (int i = 0; i < 4; ++i)
        readInt(e, QLatin1String(MarginKeys[i]), PdfMargins[i]);
    readBool(e, QStringLiteral("pdfautourl"), PdfAutoUrl);
    readBool(e, QStringLiteral("pdfcompress"), PdfCompress);
    readBool(e, QStringLiteral("pdfembedfonts"), PdfEmbedFonts);
    readInt(e, QStringLiteral("pdfviewmode"), PdfViewMode);
    // The bit set is rebuilt from scratch, and element pdfviewpref_n sets bit n; with preferences
    // 0 and 3 true the result is 1 + 8 = 9.
    PdfViewPrefs = 0;
    for (int i = 0; i < ViewPrefCount; ++i)
        if (Xml::parseBool(valueOf(e, QStringLiteral("pdfviewpref_%1").arg(i))))
            PdfViewPrefs |= 1 << i;
    readBool(e, QStringLiteral("pdfprotect"), PdfProtect);
    readString(e, QStringLiteral("ownerpass"), OwnerPassword);
    readString(e, QStringLiteral("userpass"), UserPassword);
    PdfPermissions = 0;
    for (int i = 0; i < PermissionCount; ++i)
        if (Xml::parseBool(valueOf(e, QStringLiteral("pdfprotectoption_%1").arg(i))))
            PdfPermissions |= 1 << i;
    PdfJpegQuality = 100;
    readInt(e, QStringLiteral("pdfjpeg"), PdfJpegQuality);
    readBool(e, QStringLiteral("textcreateindex"), TextCreateIndex);
    readInt(e, QStringLiteral("textlinewidth"), TextLineWidth);
    TextBeginText = Xml::readCData(e, QStringLiteral("textbegintext"));
}

// Writes every option as a child element in the order LoadFromXml reads them; booleans go through
// Xml::formatBool so that Xml::parseBool can read them back.
void TDocumentPublishSetup::SaveToXml(XmlNode *e) const
{
    writeBool(e, QStringLiteral("page-break"), PageBreak);
    Xml::writeCData(e, QStringLiteral("webindextemplate"), IndexTemplate.Text());
    writeValue(e, "webjpeg", Xml::formatInt(WebJpegQuality));
    writeBool(e, QStringLiteral("wordcreateindex"), WordCreateIndex);
    writeValue(e, "pdfpagesize", Xml::formatInt(PdfPageSize));
    writeValue(e, "pdforientation", Xml::formatInt(PdfOrientation));
    for (int i = 0; i < 4; ++i)
        writeValue(e, MarginKeys[i], Xml::formatInt(PdfMargins[i]));
    writeBool(e, QStringLiteral("pdfautourl"), PdfAutoUrl);
    writeBool(e, QStringLiteral("pdfcompress"), PdfCompress);
    writeBool(e, QStringLiteral("pdfembedfonts"), PdfEmbedFonts);
    writeValue(e, "pdfviewmode", Xml::formatInt(PdfViewMode));
    for (int i = 0; i < ViewPrefCount; ++i)
        writeBool(e, QStringLiteral("pdfviewpref_%1").arg(i), PdfViewPrefs & (1 << i));
    writeBool(e, QStringLiteral("pdfprotect"), PdfProtect);
    Xml::writeText(e, QStringLiteral("ownerpass"), OwnerPassword);
    Xml::writeText(e, QStringLiteral("userpass"), UserPassword);
    for (int i = 0; i < PermissionCount; ++i)
        writeBool(e, QStringLiteral("pdfprotectoption_%1").arg(i), PdfPermissions & (1 << i));
    writeValue(e, "pdfjpeg", Xml::formatInt(PdfJpegQuality));
    writeBool(e, QStringLiteral("textcreateindex"), TextCreateIndex);
    writeValue(e, "textlinewidth", Xml::formatInt(TextLineWidth));
    Xml::writeCData(e, QStringLiteral("textbegintext"), TextBeginText);
}

QStringList TDocumentPublishSetup::PageSizeNames()
{
    return {QStringLiteral("Letter"), QStringLiteral("A4"), QStringLiteral("A3"), QStringLiteral("Legal"),
            QStringLiteral("B5"), QStringLiteral("C5"), QStringLiteral("8x11"), QStringLiteral("B4"),
            QStringLiteral("A5"), QStringLiteral("Folio"), QStringLiteral("Executive"), QStringLiteral("Envelope B4"),
            QStringLiteral("Envelope B5"), QStringLiteral("Envelope C6"), QStringLiteral("Envelope DL"),
            QStringLiteral("Envelope Monarch"), QStringLiteral("Envelope #9"), QStringLiteral("Envelope #10"),
            QStringLiteral("Envelope #11")};
}

QStringList TDocumentPublishSetup::ViewModeNames()
{
    return {QStringLiteral("None (Default)"), QStringLiteral("Outlines Visible"), QStringLiteral("Thumbnails Visible"),
            QStringLiteral("Full Screen Mode")};
}

// Five labels, as many as ViewPrefCount, the number of bits kept in PdfViewPrefs.
QStringList TDocumentPublishSetup::ViewPrefNames()
{
    return {QStringLiteral("Hide Toolbar"), QStringLiteral("Hide Menu Bar"), QStringLiteral("Show Document Only"),
            QStringLiteral("Fit into Window"), QStringLiteral("Center Screen")};
}

// Four labels, as many as PermissionCount, the number of bits kept in PdfPermissions.
QStringList TDocumentPublishSetup::PermissionNames()
{
    return {QStringLiteral("Allow Printing"), QStringLiteral("Allow Modify Structure"), QStringLiteral("Allow Copy Content"),
            QStringLiteral("Allow Modify Annotation")};
}
