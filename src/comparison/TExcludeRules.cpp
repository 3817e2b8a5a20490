/*
 * Gitignore-style exclusion. add() turns each written pattern into a rule with two flags: anchored
 * (match the whole relative path) and folders only. excludes() tries the rules in order against
 * either the path or its last name. match() does the glob itself: matchFrom() backtracks
 * recursively over "*" and "**", and matchClass() reads one bracket set.
 */
#include "TExcludeRules.h"

namespace {

// One bracket expression at pattern[p] ("[" already seen at p); sets matched and
// returns the position after it, or -1 when the bracket is not closed.
qsizetype matchClass(QStringView pattern, qsizetype p, QChar c, bool &matched)
{
    qsizetype i = p + 1;
    bool negate = false;
    // Either "!" or "^" right after "[" negates the set.
    if (i < pattern.size() && (pattern[i] == u'!' || pattern[i] == u'^')) {
        negate = true;
        ++i;
    }
    bool found = false;
    bool first = true;
    // The first character of the set is taken literally even when it is "]", so "[]a]" matches "]"
    // or "a".
    while (i < pattern.size() && (first || pattern[i] != u']')) {
        first = false;
        QChar lo = pattern[i];
        if (lo == u'\\' && i + 1 < pattern.size())
            lo = pattern[++i];
        QChar hi = lo;
        // A "-" followed by "]" is a literal dash rather than a range; "[a-c]" makes lo 'a' and hi
        // 'c', so 'b' is found.
        if (i + 2 < pattern.size() && pattern[i + 1] == u'-' && pattern[i + 2] != u']') {
            hi = pattern[i + 2];
            i += 2;
        }
        if (c >= lo && c <= hi)
            found = true;
        ++i;
    }
    // An unclosed set returns -1 and leaves matched untouched.
    if (i >= pattern.size())
        return -1;
    matched = found != negate;
    return i + 1;
}

bool matchFrom(QStringView pattern, qsizetype p, QStringView text, qsizetype t)
{
    while (p < pattern.size()) {
        const QChar pc = pattern[p];
        if (pc == u'*') {
            const bool crossSlash = p + 1 < pattern.size() && pattern[p + 1] == u'*';
            qsizetype next = p + (crossSlash ? 2 : 1);
            // "**/" also matches no folder at all.
            if (crossSlash && next < pattern.size() && pattern[next] == u'/' && matchFrom(pattern, next + 1, text, t))
                return true;
            // Lets the star absorb text[t..k) for k = t, t+1, and so on. A single "*" gives up at
            // a slash, so "*.o" cannot match "a/b.o", while "**" runs on to the end of the text.
            for (qsizetype k = t;; ++k) {
                if (matchFrom(pattern, next, text, k))
                    return true;
                if (k >= text.size() || (!crossSlash && text[k] == u'/'))
                    return false;
            }
        }
        if (t >= text.size())
            return false;
        if (pc == u'?') {
            if (text[t] == u'/')
                return false;
        } else if (pc == u'[') {
            bool matched = false;
            const qsizetype after = matchClass(pattern, p, text[t], matched);
            // An unclosed "[" is matched as a literal "[".
            if (after < 0) {
                if (text[t] != u'[')
                    return false;
            } else {
                // A set never matches a slash, even a negated one.
                if (!matched || text[t] == u'/')
                    return false;
                p = after;
                ++t;
                continue;
            }
        } else if (pc == u'\\' && p + 1 < pattern.size()) {
            ++p;
            if (text[t] != pattern[p])
                return false;
        } else if (text[t] != pc) {
            return false;
        }
        ++p;
        ++t;
    }
    // Matching must consume the whole text, not just a prefix.
    return t == text.size();
}

} // namespace

QStringList TExcludeRules::defaultPatterns()
{
    return {QStringLiteral(".git"), QStringLiteral(".svn"), QStringLiteral(".hg")};
}

TExcludeRules TExcludeRules::defaults()
{
    TExcludeRules rules;
    for (const QString &p : defaultPatterns())
        rules.add(p);
    return rules;
}

bool TExcludeRules::match(QStringView pattern, QStringView text)
{
    return matchFrom(pattern, 0, text, 0);
}

void TExcludeRules::add(const QString &pattern)
{
    Rule rule;
    rule.Written = pattern;
    QString p = pattern;
    // A trailing slash restricts the rule to folders and is removed before matching.
    if (p.endsWith(QLatin1Char('/'))) {
        rule.FoldersOnly = true;
        p.chop(1);
    }
    if (p.startsWith(QLatin1Char('/'))) {
        rule.Anchored = true;
        p.remove(0, 1);
    } else if (p.contains(QLatin1Char('/'))) {
        rule.Anchored = true;
    }
    // A pattern that is empty after stripping, such as "/", adds no rule, so patterns() does not
    // return it.
    if (p.isEmpty())
        return;
    rule.Pattern = p;
    m_rules.append(rule);
}

QStringList TExcludeRules::patterns() const
{
    QStringList out;
    for (const Rule &rule : m_rules)
        out.append(rule.Written);
    return out;
}

bool TExcludeRules::excludes(const QString &relativePath, bool isFolder) const
{
    if (m_rules.isEmpty())
        return false;
    // With no slash, lastIndexOf gives -1 and name becomes the whole path.
    const qsizetype slash = relativePath.lastIndexOf(QLatin1Char('/'));
    const QStringView name = QStringView(relativePath).mid(slash + 1);
    for (const Rule &rule : m_rules) {
        if (rule.FoldersOnly && !isFolder)
            continue;
        // The first rule that matches excludes the entry; later rules are not tried.
        if (match(rule.Pattern, rule.Anchored ? QStringView(relativePath) : name))
            return true;
    }
    return false;
}
