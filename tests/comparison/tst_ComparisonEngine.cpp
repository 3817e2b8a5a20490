/*
 * Tests the line-comparison engine: CRC-32 and line hashing, the edit scripts TDiff produces, the
 * pairing of similar lines inside changed blocks, cancellation and, where data and GNU diff are
 * present, agreement with GNU diff on real files. Scripts are checked in two ways. Small cases are
 * matched against exact expected records. Random and real inputs go through replay, which walks
 * the records and proves they turn the first list into the second, while lcsLength gives the edit
 * count of a shortest script. Several tests reuse one TDiff across rounds, so state left over from
 * one Compare would show up in the next.
 */
#include "HashUnit.h"
#include "TDiff.h"
#include "TDiffRows.h"
#include "TLinePairing.h"
#include "TTextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <random>
#include <zlib.h>

// Registers the change list as a metatype so that it can serve as a QTest data column.
Q_DECLARE_METATYPE(std::vector<TDiffChange>)

namespace {

// One hash per character: "abc" stands for three lines a, b and c.
std::vector<quint32> lines(const QByteArray &letters)
{
    std::vector<quint32> result;
    for (char c : letters)
        result.push_back(quint32(static_cast<unsigned char>(c)));
    return result;
}

// Computes the length of the longest common subsequence by dynamic programming over two rows, so
// memory grows only with b. For example, "abc" against "axyc" gives 2 (a and c).
qint32 lcsLength(const std::vector<quint32> &a, const std::vector<quint32> &b)
{
    std::vector<qint32> prev(b.size() + 1, 0), cur(b.size() + 1, 0);
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j)
            cur[j] = a[i - 1] == b[j - 1] ? prev[j - 1] + 1 : std::max(prev[j], cur[j - 1]);
        // After the swap, prev holds the row just finished, which is why the answer is read from
        // prev.
        std::swap(prev, cur);
    }
    return prev[b.size()];
}

// Replays the change list: records in position order, equal lines in lockstep between
// them. Returns false (with a reason) when the list does not turn a into b.
bool replay(const std::vector<TDiffChange> &changes, const std::vector<quint32> &a,
            const std::vector<quint32> &b, qint64 &deleted, qint64 &inserted, QString &why)
{
    qint64 p1 = 0, p2 = 0;
    deleted = inserted = 0;
    // Consumes lines that must be equal on both sides, up to position until1 in a, advancing both
    // cursors together.
    auto common = [&](qint64 until1) {
        if (until1 < p1) {
            why = QStringLiteral("record before the end of the previous one");
            return false;
        }
        for (; p1 < until1; ++p1, ++p2)
            if (p2 >= qint64(b.size()) || a[size_t(p1)] != b[size_t(p2)]) {
                why = QStringLiteral("unequal lines between records at %1/%2").arg(p1).arg(p2);
                return false;
            }
        return true;
    };
    for (const TDiffChange &c : changes) {
        if (c.Count < 1) {
            why = QStringLiteral("empty record");
            return false;
        }
        if (!common(c.Pos1))
            return false;
        // Additions and modifications must start exactly where the equal run left the b cursor.
        if (c.Kind != dkDelete && c.Pos2 != p2) {
            why = QStringLiteral("Pos2 %1 where %2 was expected").arg(c.Pos2).arg(p2);
            return false;
        }
        // Deletions carry no b position; the tests expect Pos2 to be 0 for them.
        if (c.Kind == dkDelete && c.Pos2 != 0) {
            why = QStringLiteral("deletion with Pos2 %1").arg(c.Pos2);
            return false;
        }
        // A modification consumes Count lines on both sides, so it counts as both deleted and
        // inserted; a deletion moves only p1 and an addition only p2.
        if (c.Kind != dkAdd) {
            p1 += c.Count;
            deleted += c.Count;
        }
        if (c.Kind != dkDelete) {
            p2 += c.Count;
            inserted += c.Count;
        }
    }
    // Trace for "abc" to "axyc" with {modify 1/1 x1, add 2/2 x1}: after the records p1=2 and p2=3,
    // leaving one line on each side, and the final c matches. deleted is 1 and inserted is 2,
    // which equal 3-2 and 4-2 for an LCS of 2.
    if (qint64(a.size()) - p1 != qint64(b.size()) - p2) {
        why = QStringLiteral("different numbers of lines left at the end");
        return false;
    }
    return common(qint64(a.size()));
}

} // namespace

class tst_ComparisonEngine : public QObject
{
    Q_OBJECT

private slots:
    void crc32()
    {
        QCOMPARE(Crc32("123456789", 9), 0xCBF43926u);
        // Zero and negative lengths are expected to give 0.
        QCOMPARE(Crc32("abc", 0), 0u);
        QCOMPARE(Crc32("abc", -1), 0u);
        // Short and long pieces take different paths; both give zlib's value.
        std::mt19937 rng(7);
        QByteArray bytes(3000, Qt::Uninitialized);
        for (char &c : bytes)
            c = char(rng());
        // The lengths sit on and around 8 and 512, and each is checked against zlib's crc32 over
        // the same bytes.
        for (int length : {1, 7, 8, 9, 63, 511, 512, 513, 3000}) {
            const auto expected = quint32(::crc32(0, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(length)));
            QCOMPARE(Crc32(bytes.constData(), length), expected);
        }
        // A long line hashed through the filtering buffer in pieces.
        const QString longLine = QString(QStringLiteral("Ab c\t")).repeated(3000);
        const QByteArray utf8 = longLine.toUtf8();
        // A third argument of false marks the bytes as UTF-8; the hashLine test passes true for
        // Latin-1.
        QCOMPARE(HashLineBytes(utf8.constData(), utf8.size(), false, true, true), HashLine(longLine, true, true));
        // With case and blanks ignored, each "Ab c\t" reduces to "abc", so the 15000-character
        // line must hash like the plain 9000-character one with no options.
        QCOMPARE(HashLine(longLine, true, true), HashLine(QStringLiteral("abc").repeated(3000), false, false));
    }

    void hashLine_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("ignoreCase");
        QTest::addColumn<bool>("ignoreBlanks");
        QTest::addColumn<bool>("equal");
        QTest::newRow("blanks differ") << "a b\tc" << "abc" << false << false << false;
        QTest::newRow("blanks ignored") << "a b\tc" << " abc\t" << false << true << true;
        QTest::newRow("only blanks vs empty") << " \t \t" << "" << false << true << true;
        // Only space and tab count as blanks here: the no-break space keeps the two strings apart.
        QTest::newRow("other white space stays") << "a\u00A0b" << "ab" << false << true << false;
        QTest::newRow("case differs") << "Hello" << "hello" << false << false << false;
        QTest::newRow("case ignored") << "Hello World" << "hELLO wORLD" << true << false << true;
        // Case folding must reach letters beyond ASCII.
        QTest::newRow("non-ASCII case ignored") << QString::fromUtf8("Ärger Öl") << QString::fromUtf8("ärger öl") << true << false << true;
        QTest::newRow("both") << "If (X == Y)" << "if(x==y)" << true << true << true;
    }

    void hashLine()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, ignoreCase);
        QFETCH(bool, ignoreBlanks);
        QFETCH(bool, equal);
        QCOMPARE(HashLine(a, ignoreCase, ignoreBlanks) == HashLine(b, ignoreCase, ignoreBlanks), equal);
        // The byte path agrees with the text path, for UTF-8 and Latin-1 bytes alike.
        for (const QString &s : {a, b}) {
            const QByteArray utf8 = s.toUtf8();
            QCOMPARE(HashLineBytes(utf8.constData(), utf8.size(), false, ignoreCase, ignoreBlanks),
                     HashLine(s, ignoreCase, ignoreBlanks));
            const QByteArray latin1 = s.toLatin1();
            // The Latin-1 comparison runs only for strings that survive a Latin-1 round trip.
            if (QString::fromLatin1(latin1) == s)
                QCOMPARE(HashLineBytes(latin1.constData(), latin1.size(), true, ignoreCase, ignoreBlanks),
                         HashLine(s, ignoreCase, ignoreBlanks));
        }
    }

    void emptyLineHashesToZero()
    {
        QCOMPARE(HashLine(QString(), false, false), 0u);
        // A line of blanks, with blanks ignored, hashes like an empty line.
        QCOMPARE(HashLine(QStringLiteral(" \t"), true, true), 0u);
        QCOMPARE(HashLineBytes("", 0, false, true, true), 0u);
    }

    void compare_data()
    {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<std::vector<TDiffChange>>("expected");
        using V = std::vector<TDiffChange>;
        // Records read {Kind, Pos1, Pos2, Count}, as replay uses them, and deletions carry Pos2 0.
        QTest::newRow("identical") << QByteArray("abc") << QByteArray("abc") << V{};
        QTest::newRow("both empty") << QByteArray() << QByteArray() << V{};
        QTest::newRow("delete first") << QByteArray("xb") << QByteArray("b") << V{{dkDelete, 0, 0, 1}};
        QTest::newRow("add last") << QByteArray("a") << QByteArray("ac") << V{{dkAdd, 1, 1, 1}};
        QTest::newRow("modify one") << QByteArray("a") << QByteArray("b") << V{{dkModify, 0, 0, 1}};
        QTest::newRow("modify two") << QByteArray("ab") << QByteArray("cd") << V{{dkModify, 0, 0, 2}};
        QTest::newRow("all added") << QByteArray() << QByteArray("ab") << V{{dkAdd, 0, 0, 2}};
        QTest::newRow("all deleted") << QByteArray("ab") << QByteArray() << V{{dkDelete, 0, 0, 2}};
        // When a changed block has more lines on one side, the first lines pair as modified and
        // the extra ones follow as an addition or deletion: here b pairs with x, and y is added.
        QTest::newRow("modify then add") << QByteArray("abc") << QByteArray("axyc")
                                         << V{{dkModify, 1, 1, 1}, {dkAdd, 2, 2, 1}};
        QTest::newRow("modify then delete") << QByteArray("axyzb") << QByteArray("aqb")
                                            << V{{dkModify, 1, 1, 1}, {dkDelete, 2, 0, 2}};
        // Changes separated by equal lines stay separate records: c becomes X at 2/2, and f, at
        // position 5 in a, is deleted.
        QTest::newRow("separate runs") << QByteArray("abcdefg") << QByteArray("abXdeg")
                                       << V{{dkModify, 2, 2, 1}, {dkDelete, 5, 0, 1}};
        QTest::newRow("add in the middle") << QByteArray("ad") << QByteArray("abcd") << V{{dkAdd, 1, 1, 2}};
    }

    void compare()
    {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(std::vector<TDiffChange>, expected);
        const auto h1 = lines(a), h2 = lines(b);
        TDiff diff;
        QVERIFY(diff.Compare(h1.data(), h2.data(), qint32(h1.size()), qint32(h2.size())));
        QCOMPARE(diff.ChangeCount(), qsizetype(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i) {
            const TDiffChange c = diff.GetChange(qsizetype(i));
            QVERIFY2(c == expected[i], qPrintable(QStringLiteral("record %1: kind %2 pos %3/%4 count %5")
                                                      .arg(i).arg(c.Kind).arg(c.Pos1).arg(c.Pos2).arg(c.Count)));
        }
        // Every row here expects MaxD to equal the length of the longer list.
        QCOMPARE(diff.MaxD(), qint32(std::max(a.size(), b.size())));
    }

    // Random lists over small alphabets against a dynamic-programming LCS: the edit
    // script must be valid and shortest.
    void shortestOnRandomLists()
    {
        std::mt19937 rng(12345);
        TDiff diff;
        for (int round = 0; round < 4000; ++round) {
            // Lengths of 0 to 39 and alphabets of 1 to 6 values give many repeats. About one b
            // line in eight is offset by 100, so it can match nothing in a.
            const int n1 = int(rng() % 40), n2 = int(rng() % 40), alphabet = 1 + int(rng() % 6);
            std::vector<quint32> a(static_cast<size_t>(n1)), b(static_cast<size_t>(n2));
            for (auto &x : a)
                x = rng() % quint32(alphabet);
            for (auto &x : b)
                x = rng() % quint32(alphabet) + (rng() % 8 == 0 ? 100 : 0);
            QVERIFY(diff.Compare(a.data(), b.data(), n1, n2));
            qint64 deleted, inserted;
            QString why;
            QVERIFY2(replay(diff.Changes(), a, b, deleted, inserted, why), qPrintable(why));
            // Deleted and inserted counts of n1 and n2 minus the LCS are the fewest any valid
            // script can have, so matching them proves the script is shortest.
            const qint32 common = lcsLength(a, b);
            QCOMPARE(deleted, qint64(n1 - common));
            QCOMPARE(inserted, qint64(n2 - common));
        }
    }

    // Lists made of a few values repeated all over make the search quadratic; past
    // its cost limit it settles for a near-shortest script. The script must still be
    // valid and close to the shortest. (The limit is lowered so that short lists
    // reach it; the benchmark runs the full-size case.)
    void costLimitKeepsTheScriptValidAndShort()
    {
        std::mt19937 rng(777);
        for (int round = 0; round < 3; ++round) {
            std::vector<quint32> a(3000), b(3000);
            for (auto &x : a)
                x = rng() % 50;
            for (auto &x : b)
                x = rng() % 50;
            TDiff diff;
            // A limit of 16 lets 3000-line lists reach it; the second engine's limit of 0 is
            // expected to give the exact shortest script.
            diff.SetMinCostLimit(16);
            QVERIFY(diff.Compare(a.data(), b.data(), qint32(a.size()), qint32(b.size())));
            qint64 deleted, inserted;
            QString why;
            QVERIFY2(replay(diff.Changes(), a, b, deleted, inserted, why), qPrintable(why));
            // Each edit is one deletion or one insertion, so the shortest script has n1 + n2 -
            // 2*LCS edits.
            const qint64 shortest = qint64(a.size() + b.size()) - 2 * lcsLength(a, b);
            // The allowance is 5% in integer arithmetic: a shortest script of 2000 edits allows up
            // to 2100.
            QVERIFY2(deleted + inserted <= shortest * 105 / 100,
                     qPrintable(QStringLiteral("%1 edits, the shortest script has %2").arg(deleted + inserted).arg(shortest)));

            TDiff exact;
            exact.SetMinCostLimit(0);
            QVERIFY(exact.Compare(a.data(), b.data(), qint32(a.size()), qint32(b.size())));
            QVERIFY(replay(exact.Changes(), a, b, deleted, inserted, why));
            QCOMPARE(deleted + inserted, shortest);
        }
    }

    // Inside a changed block the lines that resemble each other are paired as
    // modified; the rest are added or deleted. The script itself does not change.
    void pairSimilarLines_data()
    {
        QTest::addColumn<QStringList>("a");
        QTest::addColumn<QStringList>("b");
        QTest::addColumn<QString>("rows"); // = equal, + added, - deleted, ~ modified
        QTest::newRow("alike") << QStringList{"value = 1;"} << QStringList{"value = 2;"} << "~";
        QTest::newRow("unrelated") << QStringList{"alpha"} << QStringList{"zzzzzz"} << "-+";
        // The added comment line matches nothing, so it stays an addition, and the call lines pair
        // as a modification after it.
        QTest::newRow("new line before the edited one")
            << QStringList{"start", "    call(first, 1);", "end"}
            << QStringList{"start", "// a new comment, unlike anything", "    call(first, 2);", "end"} << "=+~=";
        QTest::newRow("block") << QStringList{"int x = 1;", "int y = 2;", "return x + y;"}
                               << QStringList{"// new comment here", "int x = 10;", "return x + y + 1;"} << "+~-~";
        QTest::newRow("more deleted than added")
            << QStringList{"a();", "totally different text", "    foo(bar, baz);", "z();"}
            << QStringList{"a();", "    foo(bar, qux);", "z();"} << "=-~=";
    }

    void pairSimilarLines()
    {
        QFETCH(QStringList, a);
        QFETCH(QStringList, b);
        QFETCH(QString, rows);
        std::vector<quint32> ha, hb;
        for (const QString &s : a)
            ha.push_back(HashLine(s, false, false));
        for (const QString &s : b)
            hb.push_back(HashLine(s, false, false));
        TDiff diff;
        QVERIFY(diff.Compare(ha.data(), hb.data(), qint32(ha.size()), qint32(hb.size())));
        std::vector<TDiffChange> changes = diff.Changes();
        qint64 deleted0, inserted0, deleted, inserted;
        QString why;
        // These totals are taken before pairing, to prove that pairing only regroups lines and
        // neither adds nor drops any.
        QVERIFY(replay(changes, ha, hb, deleted0, inserted0, why));
        // The callbacks return a line's text by its index in each list, which the hashes alone
        // cannot provide.
        PairSimilarLines(
            changes, [&](qint32 i) { return a.at(i); }, [&](qint32 i) { return b.at(i); });
        QVERIFY2(replay(changes, ha, hb, deleted, inserted, why), qPrintable(why));
        QCOMPARE(deleted, deleted0);
        QCOMPARE(inserted, inserted0);
        TDiffRows built;
        built.build(changes, qint32(a.size()), qint32(b.size()), false);
        QString kinds;
        for (const TDiffRow &row : built.rows())
            kinds += QStringLiteral("=+~-").at(row.Kind);
        QCOMPARE(kinds, rows);
    }

    void missingArrayAndBadIndex()
    {
        const auto h = lines("ab");
        TDiff diff;
        // b starts one element into the same array, giving "ab" against "b": one deletion.
        QVERIFY(diff.Compare(h.data(), h.data() + 1, 2, 1));
        QCOMPARE(diff.ChangeCount(), 1);
        // A null array with lines to compare fails, and the earlier result is cleared.
        QVERIFY(!diff.Compare(nullptr, h.data(), 2, 2));
        QCOMPARE(diff.ChangeCount(), 0);
        QVERIFY(diff.Compare(nullptr, h.data(), 0, 2)); // an empty list needs no array
        QCOMPARE(diff.ChangeCount(), 1);
        // Only index 0 exists, and indexes on either side of it throw.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, diff.GetChange(1));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, diff.GetChange(-1));
    }

    // Cancel (and a second Compare) arriving through the event pump.
    void cancelThroughEventPump()
    {
        std::vector<quint32> a, b;
        // Lines from a seven-value cycle make 4000 against 4000 slow enough that Compare pumps
        // events while it runs.
        for (int i = 0; i < 4000; ++i) {
            a.push_back(quint32(i % 7));
            b.push_back(quint32((i * 3) % 7));
        }
        TDiff diff;
        // A small first comparison leaves changes behind, so the zero count after Cancel shows the
        // old result was cleared as well.
        QVERIFY(diff.Compare(a.data(), b.data(), 20, 20));
        QVERIFY(diff.ChangeCount() > 0);

        bool nestedResult = true;
        // The zero-delay timer can only fire from the event processing inside the large Compare
        // below, since the test runs no event loop of its own. There, a second Compare is expected
        // to fail at once while the first is still running.
        QTimer::singleShot(0, &diff, [&] {
            nestedResult = diff.Compare(a.data(), a.data(), 10, 10);
            QVERIFY(diff.IsComparing());
            diff.Cancel();
        });
        QVERIFY(!diff.Compare(a.data(), b.data(), qint32(a.size()), qint32(b.size())));
        QCOMPARE(diff.ChangeCount(), 0);
        QVERIFY(!nestedResult);
        QVERIFY(!diff.IsComparing());

        // The next Compare starts afresh.
        QVERIFY(diff.Compare(a.data(), b.data(), 50, 50));
        QVERIFY(diff.ChangeCount() > 0);
    }

    // Real file pairs: the numbers of deleted and inserted lines equal GNU diff's.
    void realPairsAgainstGnuDiff()
    {
        // TW_SHARED_DIR in the environment overrides the folder beside the sources.
        const QString shared = qEnvironmentVariable("TW_SHARED_DIR", QStringLiteral(TW_SHARED_DIR));
        const QString root = shared + QStringLiteral("/testdata/text-pairs");
        if (!QFileInfo(root).isDir())
            QSKIP("shared text pairs not found");
        if (!QFileInfo(QStringLiteral("/usr/bin/diff")).isExecutable())
            QSKIP("GNU diff not installed");
        // Each subfolder holds one pair, as files a and b.
        const QStringList pairs = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        QVERIFY(!pairs.isEmpty());
        for (const QString &pair : pairs) {
            const QString pathA = root + u'/' + pair + QStringLiteral("/a");
            const QString pathB = root + u'/' + pair + QStringLiteral("/b");
            TTextFile fa, fb;
            QVERIFY(fa.load(pathA));
            QVERIFY(fb.load(pathB));
            const auto ha = fa.hashLines(false, false), hb = fb.hashLines(false, false);
            TDiff diff;
            QVERIFY(diff.Compare(ha.data(), hb.data(), qint32(ha.size()), qint32(hb.size())));
            qint64 deleted, inserted;
            QString why;
            QVERIFY2(replay(diff.Changes(), ha, hb, deleted, inserted, why), qPrintable(pair + u' ' + why));

            QProcess gnu;
            // --minimal makes GNU diff search for a shortest script too, so the counts are
            // comparable.
            gnu.start(QStringLiteral("/usr/bin/diff"), {QStringLiteral("--minimal"), pathA, pathB});
            QVERIFY(gnu.waitForFinished(60000));
            qint64 gnuDeleted = 0, gnuInserted = 0;
            // In GNU diff's normal output each removed line starts with "<" and each added line
            // with ">". A changed line appears on both sides, just as a modification counts on
            // both sides in replay.
            for (const QByteArray &line : gnu.readAllStandardOutput().split('\n')) {
                gnuDeleted += line.startsWith('<');
                gnuInserted += line.startsWith('>');
            }
            QVERIFY2(deleted == gnuDeleted && inserted == gnuInserted,
                     qPrintable(QStringLiteral("%1: %2/%3 lines deleted/inserted, GNU diff %4/%5")
                                    .arg(pair).arg(deleted).arg(inserted).arg(gnuDeleted).arg(gnuInserted)));
        }
    }
};

QTEST_GUILESS_MAIN(tst_ComparisonEngine)
#include "tst_ComparisonEngine.moc"
