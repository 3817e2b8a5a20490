/*
 * Holds string helpers for glob matching, whole-word search and replacement, repetition and
 * escaping of control characters. The two whole-word routines draw word boundaries differently.
 * FindWholeWord uses Unicode letters and digits and matches case-sensitively. ReplaceWholeWord
 * counts only ASCII letters, digits and "_" as word characters and ignores ASCII case.
 */
#include "TextUtils.h"

#include <algorithm>

bool MatchWildcard(const QString &pattern, const QString &text)
{
    // Iterative glob match with single-star backtracking: linear in practice and
    // never recursive, so long names cannot exhaust the stack.
    qsizetype p = 0, t = 0;
    // starP is the last '*' seen, and starT is how far in the text that star has swallowed. On a
    // mismatch, matching resumes just after that star, which swallows one more character. For
    // "a*c" against "abc", 'c' fails on 'b', so the star takes 'b' and then 'c' matches.
    qsizetype starP = -1, starT = 0;
    const qsizetype pn = pattern.size(), tn = text.size();
    while (t < tn) {
        if (p < pn && (pattern.at(p) == QLatin1Char('?') || pattern.at(p) == text.at(t))) {
            ++p;
            ++t;
        } else if (p < pn && pattern.at(p) == QLatin1Char('*')) {
            starP = p++;
            starT = t;
        } else if (starP >= 0) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // Once the text is used up, only trailing stars may remain, each matching nothing.
    while (p < pn && pattern.at(p) == QLatin1Char('*'))
        ++p;
    return p == pn;
}

int FindWholeWord(const QString &word, const QString &text, int start)
{
    // Returns a 1-based position, or 0 for no match. Empty text gives 0 even for an empty word,
    // and an empty word in non-empty text gives 1.
    if (text.isEmpty())
        return 0;
    if (word.isEmpty())
        return 1;
    qsizetype from = qMax(0, start - 1);
    while (true) {
        const qsizetype pos = text.indexOf(word, from, Qt::CaseSensitive);
        if (pos < 0)
            return 0;
        const qsizetype end = pos + word.size();
        const bool startOk = pos == 0 || !text.at(pos - 1).isLetterOrNumber();
        const bool endOk = end >= text.size() || !text.at(end).isLetterOrNumber();
        if (startOk && endOk)
            return int(pos + 1);
        // A hit inside a longer word retries one character later. "cat" in "concat cat" is first
        // found at 0-based 3 after 'n', then at 7, so the result is 8.
        from = pos + 1;
    }
}

static bool isWordChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_';
}

static char16_t asciiUpper(char16_t u)
{
    return (u >= 'a' && u <= 'z') ? char16_t(u - 32) : u;
}

QString ReplaceWholeWord(const QString &word, const QString &replacement, const QString &text, bool all)
{
    if (word.isEmpty())
        return text;
    QString result;
    result.reserve(text.size());
    const qsizetype n = text.size(), w = word.size();
    qsizetype i = 0;
    while (i < n) {
        // Bounds are checked before the text is read. A match needs a non-word character or an end
        // of the text on each side.
        bool match = i + w <= n && (i == 0 || !isWordChar(text.at(i - 1)))
                     && (i + w == n || !isWordChar(text.at(i + w)));
        for (qsizetype k = 0; match && k < w; ++k)
            match = asciiUpper(text.at(i + k).unicode()) == asciiUpper(word.at(k).unicode());
        if (!match) {
            result.append(text.at(i++));
            continue;
        }
        result.append(replacement);
        // Scanning goes on after the replaced word in the text, so the replacement itself is never
        // matched again.
        i += w;
        if (!all) {
            result.append(QStringView(text).mid(i));
            break;
        }
    }
    return result;
}

QString Replicate(const QString &text, int count)
{
    if (count < 0)
        return QString();
    // repeated(count + 1) adds count extra copies: count 0 returns the text once, and count 2
    // returns it three times.
    return text.repeated(count + 1);
}

QString EscapeControlCharacters(const QString &text)
{
    // C0 controls, DEL and C1 controls count as control characters. When none occur, the string is
    // returned unchanged without a copy being built.
    auto isControl = [](char16_t u) { return u < 0x20 || (u >= 0x7F && u < 0xA0); };
    if (std::none_of(text.begin(), text.end(), [&](QChar c) { return isControl(c.unicode()); }))
        return text;
    QString result;
    result.reserve(text.size() + 16);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!isControl(u)) {
            result.append(c);
            continue;
        }
        switch (u) {
        case 0: result.append(QLatin1String("\\0")); break;
        case '\t': result.append(QLatin1String("\\t")); break;
        case '\n': result.append(QLatin1String("\\n")); break;
        case '\r': result.append(QLatin1String("\\r")); break;
        default:
            // Any other control becomes two upper-case hex digits: 0x1B gives "\x1B" and 0x7 gives
            // "\x07".
            result.append(QLatin1String("\\x") + QString::number(uint(u), 16).toUpper().rightJustified(2, QLatin1Char('0')));
        }
    }
    return result;
}
