#pragma once

#include <QString>

// Turning user text into HTML that goes into a published page.
namespace HtmlText {
// & < > " ' and $ as references: the text reads the same in a page and cannot
// open markup or a template placeholder ("$NAME") of its own.
QString Escape(const QString &text);
// Escape, then every line break (CR LF, LF or CR) as "<br/>".
QString EscapeWithBreaks(const QString &text);
// A path segment of a relative link: percent-encoded, then escaped for an attribute.
QString LinkSegment(const QString &name);
// ValidFileName, made safe as a single path element: empty, "." and ".." (which
// would name the folder itself or its parent) get a leading "_".
QString SafeFileName(const QString &name);
// The "##.#" form of an hour figure: at most one decimal, none
// when it is zero, no leading zero ("7.5", "8", ".5"); zero reads "0".
QString FormatHours(double hours);
} // namespace HtmlText
