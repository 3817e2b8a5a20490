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
