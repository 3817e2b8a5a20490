/*
 * Turns user text into HTML fragments for published pages. EscapeWithBreaks and LinkSegment both
 * build on Escape, and SafeFileName builds on ValidFileName. FormatHours is the one numeric
 * helper: it renders an hour figure in a short fixed form.
 */
#include "HtmlText.h"

#include "PathUtils.h"

#include <QLocale>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace HtmlText {

QString Escape(const QString &text)
{
    // Most texts need nothing escaped: hand them back shared, without a copy.
    const auto special = [](QChar c) {
        const char16_t u = c.unicode();
        return u == '&' || u == '<' || u == '>' || u == '"' || u == '\'' || u == '$';
    };
    if (std::none_of(text.cbegin(), text.cend(), special))
        return text;
    QString result;
    // Leaves room for some references without regrowing; for example, 80 characters reserve 90.
    result.reserve(text.size() + text.size() / 8);
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&': result += QLatin1String("&amp;"); break;
        case '<': result += QLatin1String("&lt;"); break;
        case '>': result += QLatin1String("&gt;"); break;
        case '"': result += QLatin1String("&quot;"); break;
        case '\'': result += QLatin1String("&#39;"); break;
        case '$': result += QLatin1String("&#36;"); break;
        default: result += c;
        }
    }
    return result;
}

QString EscapeWithBreaks(const QString &text)
{
    const QString escaped = Escape(text);
    QString result;
    result.reserve(escaped.size());
    const qsizetype n = escaped.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = escaped.at(i);
        if (c == QLatin1Char('\r')) {
            result += QLatin1String("<br/>");
            // A CR directly followed by LF counts as one break, so the LF is skipped; a lone CR or
            // a lone LF each give one "<br/>".
            if (i + 1 < n && escaped.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            result += QLatin1String("<br/>");
        } else {
            result += c;
        }
    }
    return result;
}

QString LinkSegment(const QString &name)
{
    // The listed characters stay unencoded, so "&", "'" and "$" can survive percent-encoding;
    // Escape then turns them into references for use inside an attribute.
    return Escape(QString::fromLatin1(QUrl::toPercentEncoding(name, "!$&'()*+,;=@~")));
}

QString SafeFileName(const QString &name)
{
    const QString cleaned = ValidFileName(name);
    bool onlyDots = true;
    for (QChar c : cleaned)
        if (c != QLatin1Char('.')) {
            onlyDots = false;
            break;
        }
    // An empty name also counts as all dots, so "" becomes "_", "." becomes "_." and ".." becomes
    // "_.."; "..." is left as it is.
    if (onlyDots && cleaned.size() <= 2)
        return QLatin1Char('_') + cleaned;
    return cleaned;
}

QString FormatHours(double hours)
{
    // Rounds to one decimal: 7.46 becomes 74.6, rounds to 75, and gives 7.5.
    const double rounded = std::round(hours * 10.0) / 10.0;
    // Small negatives such as -0.04 round to -0.0, which compares equal to 0, so they read "0" and
    // not "-0".
    if (rounded == 0)
        return QStringLiteral("0");
    QString s = QLocale::c().toString(rounded, 'f', 1);
    if (s.endsWith(QLatin1String(".0")))
        s.chop(2);
    // "0.5" becomes ".5" and "-0.5" becomes "-.5"; "8.0" was already cut to "8" above.
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0.")))
        s.remove(1, 1);
    return s;
}

} // namespace HtmlText
