#pragma once

#include "RichItem.h"

#include <QByteArray>
#include <QString>

class QTextDocument;
class RichStyleSheet;

// Foreign rich text (HTML from a browser, RTF, plain text, a QTextDocument) as items of
// a page's style sheet: every run and paragraph gets the first style of the sheet with
// its formatting (standard styles first) or a new non-standard style derived from the
// base styles, so only what the page format can hold comes in. A heading paragraph
// takes the sheet's standard styles named "Heading N" when there are such.
namespace RichImport {
RichItemList fromDocument(const QTextDocument &document, RichStyleSheet &sheet, int baseText, int basePara);
RichItemList fromHtml(const QString &html, RichStyleSheet &sheet, int baseText, int basePara);
// Throws AppError when the data is not RTF.
RichItemList fromRtf(const QByteArray &rtf, RichStyleSheet &sheet, int baseText, int basePara);
// One paragraph per line (CR LF, LF or CR), all in the given styles.
RichItemList fromPlainText(const QString &text, int textStyle, int paraStyle);
} // namespace RichImport
