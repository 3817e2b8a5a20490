#include "PageLinks.h"

namespace {

// The end of the quoted string that starts at from (the index after its closing
// quote), or -1 when it is not closed on this line.
qsizetype quotedEnd(const QString &text, qsizetype from, qsizetype lineEnd)
{
    // from is the opening quote. A backslash skips the character after it, so an escaped quote
    // does not end the string. Example: for "a\"b" at from 0, the scan finds the closing quote at
    // index 5 and returns 6.
    for (qsizetype i = from + 1; i < lineEnd; ++i) {
        if (text.at(i) == QLatin1Char('\\'))
            ++i;
        else if (text.at(i) == QLatin1Char('"'))
            return i + 1;
    }
    return -1;
}

} // namespace

QString RewritePageLinks(const QString &pageText, const QHash<int, int> &ids)
{
    if (ids.isEmpty() || !pageText.contains(QLatin1String("page://"), Qt::CaseInsensitive))
        return pageText;
    QString out;
    out.reserve(pageText.size());
    // copied is the index up to which pageText has already been appended to out; each rewrite
    // moves it forward.
    qsizetype copied = 0;
    qsizetype lineStart = 0;
    while (lineStart < pageText.size()) {
        qsizetype lineEnd = pageText.indexOf(QLatin1Char('\n'), lineStart);
        if (lineEnd < 0)
            lineEnd = pageText.size();
        // Tokens of the line: words and quoted strings; a link target is the quoted
        // string after the word "link".
        bool afterLink = false;
        for (qsizetype i = lineStart; i < lineEnd;) {
            const QChar c = pageText.at(i);
            if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r')) {
                ++i;
                continue;
            }
            if (c == QLatin1Char('"')) {
                const qsizetype end = quotedEnd(pageText, i, lineEnd);
                // An unclosed quote ends the scan of this line; the rest of the line is copied
                // unchanged by a later slice.
                if (end < 0)
                    break;
                if (afterLink) {
                    const QString href = pageText.mid(i + 1, end - i - 2);
                    if (href.startsWith(QLatin1String("page://"), Qt::CaseInsensitive)) {
                        bool ok = false;
                        const int id = href.mid(7).trimmed().toInt(&ok);
                        if (ok && ids.contains(id)) {
                            out += QStringView(pageText).mid(copied, i + 1 + 7 - copied);
                            out += QString::number(ids.value(id));
                            copied = end - 1;
                        }
                    }
                }
                // Any quoted string, whether a link target or not, ends what the word link
                // announced.
                afterLink = false;
                i = end;
                continue;
            }
            qsizetype end = i;
            while (end < lineEnd && pageText.at(end) != QLatin1Char(' ') && pageText.at(end) != QLatin1Char('"')
                   && pageText.at(end) != QLatin1Char('\t') && pageText.at(end) != QLatin1Char('\r'))
                ++end;
            // The match is exact and case-sensitive, so words such as Link or links do not mark a
            // target.
            afterLink = QStringView(pageText).mid(i, end - i) == QLatin1String("link");
            i = end;
        }
        lineStart = lineEnd + 1;
    }
    out += QStringView(pageText).mid(copied);
    return out;
}
