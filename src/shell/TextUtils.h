#pragma once

#include <QString>

// Whether text matches pattern as a whole; "?" stands for any one character and
// "*" for any run of characters (also none). Case-sensitive.
bool MatchWildcard(const QString &pattern, const QString &text);
// 1-based position of the first whole-word, case-sensitive occurrence of word in
// text at or after start, else 0. An empty text gives 0, an empty word 1.
int FindWholeWord(const QString &word, const QString &text, int start = 1);
// text with whole-word occurrences of word (ASCII letters compared without case)
// replaced; only the first one unless all is set.
QString ReplaceWholeWord(const QString &word, const QString &replacement, const QString &text, bool all);
// text repeated count + 1 times; a negative count gives "".
QString Replicate(const QString &text, int count);
// text for a one-line message: control characters (NUL, tabs, line breaks, DEL
// and the other C0/C1 codes) become visible escapes such as "\0", "\t", "\x1B",
// so nothing of a hostile name vanishes or breaks the line.
QString EscapeControlCharacters(const QString &text);
