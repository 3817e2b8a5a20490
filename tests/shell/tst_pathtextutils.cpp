/*
 * Data-driven Qt Test checks for the path and text helpers. Each "_data" slot builds a table of
 * named rows, and its partner slot fetches the columns by name and compares the helper's result.
 * The rows pin down edge cases: empty input, case sensitivity, word boundaries, and the count and
 * position conventions. The file-system slot runs against a temporary tree: it deletes files by
 * extension first, then clears the folder.
 */
#include "PathUtils.h"
#include "TextUtils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Qt Test runs each private slot as a test function, and runs a slot once per row when a matching
// "_data" slot exists.
class TestPathTextUtils : public QObject
{
    Q_OBJECT
private slots:
    void joinPath_data();
    void joinPath();
    void lastPathElement_data();
    void lastPathElement();
    void validFileName_data();
    void validFileName();
    void matchWildcard_data();
    void matchWildcard();
    void findWholeWord_data();
    void findWholeWord();
    void replaceWholeWord_data();
    void replaceWholeWord();
    void replicate();
    void deleteFilesByExtAndClearFolder();
    void escapeControlCharacters_data();
    void escapeControlCharacters();
};

void TestPathTextUtils::joinPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "/p" << "a.xml" << "/p/a.xml";
    QTest::newRow("trailing separator") << "/p/" << "a.xml" << "/p/a.xml";
    // An empty path gives the bare name, with no separator added in front of it.
    QTest::newRow("empty path") << "" << "a.xml" << "a.xml";
}

void TestPathTextUtils::joinPath()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(JoinPath(path, name), expected);
}

void TestPathTextUtils::lastPathElement_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("folder") << "/Work/Alpha" << "Alpha";
    // The result is whatever follows the final separator, so "/" yields an empty string, and text
    // without a separator is returned whole.
    QTest::newRow("one char") << "/" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("no separator") << "Alpha" << "Alpha";
}

void TestPathTextUtils::lastPathElement()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(LastPathElement(path), expected);
}

void TestPathTextUtils::validFileName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("forbidden chars") << "a/b:c?" << "abc";
    // The nine forbidden characters are backslash, slash, colon, star, question mark, double
    // quote, less-than, greater-than and pipe, and all are dropped.
    QTest::newRow("all nine") << "\\/:*?\"<>|x" << "x";
    // Only the ends are trimmed, of both blanks and control characters; the next row shows inner
    // runs of blanks survive.
    QTest::newRow("trim blanks and controls") << " \t Release 1.0 \n" << "Release 1.0";
    QTest::newRow("inner blanks kept") << "My  Doc" << "My  Doc";
}

void TestPathTextUtils::validFileName()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(ValidFileName(text), expected);
}

void TestPathTextUtils::matchWildcard_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    // In these rows "*" matches any run, including an empty one, "?" matches exactly one
    // character, and the pattern must cover the whole text.
    QTest::newRow("*.txt accepts") << "*.txt" << "alpha.txt" << true;
    QTest::newRow("*.txt rejects") << "*.txt" << "alpha.tx" << false;
    QTest::newRow("?b") << "?b" << "ab" << true;
    QTest::newRow("*bc") << "*bc" << "bc" << true;
    QTest::newRow("case-sensitive") << "*.TXT" << "a.txt" << false;
    QTest::newRow("star alone") << "*" << "" << true;
    QTest::newRow("question needs a char") << "a?" << "a" << false;
    // A repeated run must be matched at its last fitting place, not its first.
    QTest::newRow("run occurs twice") << "*.txt" << "a.txt.txt" << true;
    // "a*a" needs two distinct "a" characters, so a single "a" cannot satisfy both ends of the
    // pattern.
    QTest::newRow("same char around star") << "a*a" << "a" << false;
    QTest::newRow("middle star") << "un*.c" << "unit_main.c" << true;
    QTest::newRow("text left over") << "ab" << "abc" << false;
}

void TestPathTextUtils::matchWildcard()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(MatchWildcard(pattern, text), expected);
}

void TestPathTextUtils::findWholeWord_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("expected");
    // Positions are 1-based and 0 means not found, so "cat" at the very start of the text gives 1.
    QTest::newRow("at start") << "cat" << "cat food" << 1 << 1;
    QTest::newRow("inside a word") << "cat" << "concat" << 1 << 0;
    QTest::newRow("after blank") << "cat" << "the cat" << 1 << 5;
    // Starting at 2 skips the match at 1, and the fragment "at" at 2 is not the whole word, so the
    // next hit is at 5.
    QTest::newRow("start skips first") << "cat" << "cat cat" << 2 << 5;
    QTest::newRow("empty text") << "cat" << "" << 1 << 0;
    // An empty word matches at once, so the start position itself comes back.
    QTest::newRow("empty word") << "" << "abc" << 1 << 1;
    QTest::newRow("case-sensitive") << "Cat" << "cat" << 1 << 0;
    // "cats" is rejected because a word character follows the match, so the search goes on to
    // position 6.
    QTest::newRow("later whole word") << "cat" << "cats cat" << 1 << 6;
}

void TestPathTextUtils::findWholeWord()
{
    QFETCH(QString, word);
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, expected);
    QCOMPARE(FindWholeWord(word, text, start), expected);
}

void TestPathTextUtils::replaceWholeWord_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first only") << "cat" << "dog" << "a cat sat cat" << false << "a dog sat cat";
    QTest::newRow("all, partial word kept") << "cat" << "dog" << "car cat" << true << "car dog";
    // Unlike FindWholeWord, the replacement ignores case, so both "CAT" and "Cat" are replaced.
    QTest::newRow("case-insensitive") << "cat" << "dog" << "CAT Cat" << true << "dog dog";
    // The underscore counts as a word character, so "cat" inside "cat_x" is not a whole word.
    QTest::newRow("underscore is a word char") << "cat" << "dog" << "cat_x cat" << true << "cat_x dog";
    QTest::newRow("whole text") << "cat" << "dog" << "cat" << true << "dog";
}

void TestPathTextUtils::replaceWholeWord()
{
    QFETCH(QString, word);
    QFETCH(QString, replacement);
    QFETCH(QString, text);
    QFETCH(bool, all);
    QFETCH(QString, expected);
    QCOMPARE(ReplaceWholeWord(word, replacement, text, all), expected);
}

void TestPathTextUtils::replicate()
{
    // The count is the number of extra copies: two spaces with a count of 2 give three copies, six
    // spaces in all; 0 returns the input unchanged and -1 returns an empty string.
    QCOMPARE(Replicate(QStringLiteral("  "), 2), QStringLiteral("      "));
    QCOMPARE(Replicate(QStringLiteral("ab"), 0), QStringLiteral("ab"));
    QCOMPARE(Replicate(QStringLiteral("ab"), -1), QString());
}

void TestPathTextUtils::deleteFilesByExtAndClearFolder()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString root = tmp.path();
    // Opening a file for writing creates it empty, which is enough for the deletion checks below.
    auto touch = [](const QString &p) {
        QFile f(p);
        QVERIFY(f.open(QIODevice::WriteOnly));
    };
    touch(root + "/a.HTM");
    touch(root + "/b.htm");
    touch(root + "/c.txt");
    QDir().mkpath(root + "/sub/deeper");
    touch(root + "/sub/x.htm");
    touch(root + "/sub/deeper/y.htm");

    // Removal matches the extension regardless of case, since "a.HTM" goes too, but it works only
    // on files directly inside root.
    DeleteFilesByExt(root, QStringLiteral(".htm"));
    QCOMPARE(QDir(root).entryList(QDir::Files), QStringList{"c.txt"});
    QVERIFY(QFile::exists(root + "/sub/x.htm")); // sub-folders untouched

    // ClearFolder removes every entry, subfolders included, while leaving root itself in place.
    ClearFolder(root);
    QVERIFY(QDir(root).exists());
    // Hidden must be included, or hidden leftovers would pass unnoticed.
    QVERIFY(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

void TestPathTextUtils::escapeControlCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "milestone" << "milestone";
    // The explicit length of 10 keeps the embedded NUL, which would otherwise end the literal.
    QTest::newRow("NUL") << QString::fromLatin1("mile\0stone", 10) << "mile\\0stone";
    QTest::newRow("breaks and tab") << "a\r\nb\tc" << "a\\r\\nb\\tc";
    // ESC and DEL become "\x" followed by two uppercase hex digits; printable text such as "[31m"
    // is left alone.
    QTest::newRow("escape and DEL") << "\x1B[31m\x7F" << "\\x1B[31m\\x7F";
    // C1 controls above 0x7F are escaped as well, not just the ASCII ones.
    QTest::newRow("C1 control") << QString(QChar(0x85)) << "\\x85";
    QTest::newRow("letters stay") << QString::fromUtf8("Größe 尺寸") << QString::fromUtf8("Größe 尺寸");
}

void TestPathTextUtils::escapeControlCharacters()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(EscapeControlCharacters(text), expected);
}

// This macro supplies a main that starts a QCoreApplication with no GUI and runs every test slot.
QTEST_GUILESS_MAIN(TestPathTextUtils)
#include "tst_pathtextutils.moc"
