/*
 * Checks that TTextFile loads bytes into the expected lines, encoding, dominant break and
 * final-break flag, and saves them back byte for byte. It also checks that TStreamedText, read in
 * pieces of many sizes, finds the same lines, hashes and texts as the in-memory loader. Every case
 * writes its input into the one temporary directory m_dir through writeFile and reads the results
 * back with readFile. load_data feeds both load and saveWritesBackTheSameBytes, so each byte
 * pattern is checked for reading and for writing back. The other slots cover single-line edits,
 * new lines, chunk edges, FIFOs, Latin-1 limits, random bytes and load errors.
 */
#include "HashUnit.h"
#include "TStreamedText.h"
#include "TTextFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <iterator>
#include <random>
#include <sys/stat.h>
#include <thread>

// Declared as metatypes so QTest::addColumn and QFETCH can carry these enum values in data rows.
Q_DECLARE_METATYPE(TTextEncoding)
Q_DECLARE_METATYPE(TLineBreak)

class tst_TextLoading : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Writes the fixture under the temporary directory and returns its path, replacing any earlier
    // file of that name. A failed open or a short write aborts the whole run through qFatal rather
    // than failing one row.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // A file that cannot be opened yields an empty array, so it compares equal to an empty
    // expected result.
    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The streaming scanner, with pieces so small that lines, CR LF pairs and UTF-8
    // characters straddle its reads and long lines are hashed piece by piece, finds
    // the lines, sizes, hashes and texts the loader finds.
    static void compareStreamed(const QString &path, const TTextFile &loaded, const TTextLoadOptions &options)
    {
        // {1, 1} makes every read a single byte, so every multi-byte sequence is split. {4096, 1
        // << 20} gives reads large enough to hold these small files whole.
        for (const auto &[chunk, carry] : {std::pair<int, int>{1, 1}, {3, 4}, {7, 2}, {4096, 1 << 20}}) {
            TStreamedText streamed(chunk, carry);
            QVERIFY(streamed.scan(path, options));
            // What looks like UTF-16 or UTF-32 is left to the loader.
            const bool wide = TTextFile::unitSize(TTextFile::detectEncoding(readFile(path).left(TTextFile::SniffSize))) > 1;
            QCOMPARE(streamed.needsWholeFile(), wide);
            if (wide)
                continue;
            QCOMPARE(streamed.encoding(), loaded.encoding());
            QCOMPARE(streamed.lineCount(), loaded.lineCount());
            QCOMPARE(streamed.hashes(), loaded.hashes());
            // Two readers over one scan, one asked only for text and one only for UTF-8. Each
            // walks the lines in order with its own state.
            TStreamedText::Reader texts(streamed), bytes(streamed);
            for (qsizetype i = 0; i < loaded.lineCount(); ++i) {
                QCOMPARE(qsizetype(streamed.lineSize(i)), loaded.lineBytes(i).size());
                QCOMPARE(texts.text(i), loaded.lineText(i));
                QByteArray utf8;
                // UTF-8 arrives through the callback in pieces, so a long line may come in several
                // calls. The pieces are joined before the comparison.
                QVERIFY(bytes.utf8(i, [&](QByteArrayView piece) { utf8 += piece; }));
                QCOMPARE(utf8, loaded.lineUtf8(i));
            }
            // Reader failures are checked once after the loop, and the two error strings are
            // joined into the message.
            QVERIFY2(texts.ok() && bytes.ok(), qPrintable(texts.error() + bytes.error()));
        }
    }

private slots:
    // Columns: the file's bytes, the expected line texts, the detected encoding, the dominant line
    // break and whether the last line ends with a break. An empty file expects LF and no final
    // break.
    void load_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<TTextEncoding>("encoding");
        QTest::addColumn<TLineBreak>("lineBreak");
        QTest::addColumn<bool>("finalBreak");
        const auto U = TTextEncoding::Utf8;
        QTest::newRow("empty") << QByteArray() << QStringList() << U << TLineBreak::LF << false;
        QTest::newRow("LF") << QByteArray("a\nb\n") << QStringList{"a", "b"} << U << TLineBreak::LF << true;
        QTest::newRow("CR LF, no final break") << QByteArray("a\r\nb") << QStringList{"a", "b"} << U
                                               << TLineBreak::CRLF << false;
        QTest::newRow("CR") << QByteArray("a\rb\r") << QStringList{"a", "b"} << U << TLineBreak::CR << true;
        QTest::newRow("empty lines") << QByteArray("a\n\nb") << QStringList{"a", "", "b"} << U
                                     << TLineBreak::LF << false;
        QTest::newRow("one empty line") << QByteArray("\n") << QStringList{""} << U << TLineBreak::LF << true;
        QTest::newRow("CR LF empty lines") << QByteArray("\r\n\r\n") << QStringList{"", ""} << U
                                           << TLineBreak::CRLF << true;
        // The breaks are CRLF twice, LF once and CR once, so CRLF is the dominant break.
        QTest::newRow("mixed") << QByteArray("a\r\nb\nc\rd\r\n") << QStringList{"a", "b", "c", "d"} << U
                               << TLineBreak::CRLF << true;
        // The lone CR ends "a", and the following CR LF ends an empty line. With one CR and one
        // CRLF, CRLF is expected.
        QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << QStringList{"a", "", "b"} << U
                                  << TLineBreak::CRLF << false;
        QTest::newRow("UTF-8") << QByteArray("h\xC3\xA9\n\xE2\x82\xAC") << QStringList{"h\u00E9", "\u20AC"}
                               << U << TLineBreak::LF << false;
        QTest::newRow("UTF-8 BOM") << QByteArray("\xEF\xBB\xBFh\xC3\xA9\r\n") << QStringList{"h\u00E9"}
                                   << TTextEncoding::Utf8Bom << TLineBreak::CRLF << true;
        // A BOM with nothing after it gives no lines, but the encoding is still Utf8Bom.
        QTest::newRow("BOM only") << QByteArray("\xEF\xBB\xBF") << QStringList() << TTextEncoding::Utf8Bom
                                  << TLineBreak::LF << false;
        QTest::newRow("Latin-1") << QByteArray("h\xE9\nx\n") << QStringList{"h\u00E9", "x"}
                                 << TTextEncoding::Latin1 << TLineBreak::LF << true;
        // The byte after the BOM is not valid UTF-8, so the whole file falls back to Latin-1. The
        // three BOM bytes then become three characters of the text.
        QTest::newRow("BOM then Latin-1") << QByteArray("\xEF\xBB\xBF\xE9") << QStringList{"\u00EF\u00BB\u00BF\u00E9"}
                                          << TTextEncoding::Latin1 << TLineBreak::LF << false;
        // An overlong two-byte form is not accepted as UTF-8.
        QTest::newRow("overlong UTF-8 is Latin-1") << QByteArray("\xC0\xAF") << QStringList{"\u00C0\u00AF"}
                                                   << TTextEncoding::Latin1 << TLineBreak::LF << false;
        // The explicit length of 6 keeps the embedded NULs, which a plain C string literal would
        // cut off. The NULs stay in the line texts.
        QTest::newRow("NUL bytes") << QByteArray("a\0b\nc\0", 6) << QStringList{QString::fromLatin1("a\0b", 3), QString::fromLatin1("c\0", 2)}
                                   << U << TLineBreak::LF << false;
        // 14 bytes: 2 of BOM, then 2 each for h, é, CR and LF, then 4 for one surrogate pair that
        // makes the second line.
        QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFEh\0\xE9\0\r\0\n\0=\xD8\0\xDE", 14)
                                   << QStringList{"h\u00E9", QString::fromUtf8("\xF0\x9F\x98\x80")}
                                   << TTextEncoding::Utf16LE << TLineBreak::CRLF << false;
        QTest::newRow("UTF-16 BE") << QByteArray("\xFE\xFF\0a\0\n\0\n\x20\xAC\0\n", 12)
                                   << QStringList{"a", "", "\u20AC"} << TTextEncoding::Utf16BE << TLineBreak::LF << true;
        // No BOM here, so the encoding is found from the NUL pattern alone.
        QTest::newRow("UTF-16 LE, no BOM") << QByteArray("a\0b\0\n\0c\0", 8) << QStringList{"ab", "c"}
                                           << TTextEncoding::Utf16LENoBom << TLineBreak::LF << false;
        QTest::newRow("UTF-16 BE, no BOM") << QByteArray("\0a\0\r\0b\0\r", 8) << QStringList{"a", "b"}
                                           << TTextEncoding::Utf16BENoBom << TLineBreak::CR << true;
        // 16 bytes: a 4-byte BOM, then one 4-byte unit each for x, LF and the single code point of
        // the second line.
        QTest::newRow("UTF-32 LE") << QByteArray("\xFF\xFE\0\0x\0\0\0\n\0\0\0\0\xF6\x01\0", 16)
                                   << QStringList{"x", QString::fromUtf8("\xF0\x9F\x98\x80")}
                                   << TTextEncoding::Utf32LE << TLineBreak::LF << false;
        // CR and LF arrive as separate 4-byte units but still form one CR LF break.
        QTest::newRow("UTF-32 BE") << QByteArray("\0\0\xFE\xFF\0\0\0y\0\0\0\r\0\0\0\n", 16)
                                   << QStringList{"y"} << TTextEncoding::Utf32BE << TLineBreak::CRLF << true;
        // What the first bytes promise but the rest does not keep is read as 8-bit text.
        QTest::newRow("UTF-16 BOM, odd length") << QByteArray("\xFF\xFE" "a\0b", 5)
                                                << QStringList{QString::fromLatin1("\xFF\xFE" "a\0b", 5)}
                                                << TTextEncoding::Latin1 << TLineBreak::LF << false;
        // The second unit, read little-endian, is 0x110000, which is above U+10FFFF. The file
        // therefore falls back to Latin-1 and keeps all 8 bytes as text.
        QTest::newRow("UTF-32 BOM, bad code point") << QByteArray("\xFF\xFE\0\0\0\0\x11\0", 8)
                                                    << QStringList{QString::fromLatin1("\xFF\xFE\0\0\0\0\x11\0", 8)}
                                                    << TTextEncoding::Latin1 << TLineBreak::LF << false;
        // Unlike the no-BOM UTF-16 rows above, these bytes stay UTF-8. The LF byte ends the first
        // line, and the trailing NUL alone forms the second line.
        QTest::newRow("binary with NULs is not UTF-16") << QByteArray("\x01\0\x02\0\n\0", 6)
                                                        << QStringList{QString::fromLatin1("\x01\0\x02\0", 4), QString::fromLatin1("\0", 1)}
                                                        << U << TLineBreak::LF << false;
    }

    // The in-memory loader and the streaming scanner (with a tiny buffer, so lines
    // and CR LF pairs straddle its refills) split and decode alike.
    void load()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QFETCH(TTextEncoding, encoding);
        QFETCH(TLineBreak, lineBreak);
        QFETCH(bool, finalBreak);

        const QString path = writeFile(QStringLiteral("load.txt"), bytes);
        TTextFile file;
        QVERIFY(file.load(path));
        QCOMPARE(file.lines(), lines);
        QCOMPARE(file.encoding(), encoding);
        QCOMPARE(file.lineBreak(), lineBreak);
        QCOMPARE(file.endsWithLineBreak(), finalBreak);

        QCOMPARE(file.lineCount(), lines.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // lineLength counts UTF-16 units of the decoded text, so the surrogate-pair rows
            // expect 2 for one code point.
            QCOMPARE(file.lineLength(i), qint32(lines.at(i).size()));
            QCOMPARE(file.lineUtf8(i), lines.at(i).toUtf8());
        }

        // Hashing while loading gives what hashing afterwards gives, and the same text
        // hashes alike in every encoding.
        for (bool ignore : {false, true}) {
            // Both ignore flags move together: one pass hashes exactly, the other with case and
            // blanks ignored.
            TTextLoadOptions options;
            options.Hash = true;
            options.IgnoreCase = options.IgnoreBlanks = ignore;
            TTextFile hashed;
            QVERIFY(hashed.load(path, nullptr, options));
            // The file records which flags its hashes were built with.
            QVERIFY(hashed.hashedWith(ignore, ignore));
            // Hashing during the load must equal hashing an unhashed load afterwards.
            QCOMPARE(hashed.hashes(), file.hashLines(ignore, ignore));
            TTextFile fromBytes;
            // setBytes takes the same options and must agree with loading from disk.
            QVERIFY(fromBytes.setBytes(bytes, nullptr, options));
            QCOMPARE(fromBytes.hashes(), hashed.hashes());
            for (qsizetype i = 0; i < lines.size(); ++i)
                QCOMPARE(hashed.hashes()[size_t(i)], HashLine(lines.at(i), ignore, ignore));
            // The streamed scan is compared with the hashed load, so it is checked under both
            // option sets.
            compareStreamed(path, hashed, options);
        }
    }

    // Reuses every load row as save input.
    void saveWritesBackTheSameBytes_data() { load_data(); }

    void saveWritesBackTheSameBytes()
    {
        QFETCH(QByteArray, bytes);
        TTextFile file;
        QVERIFY(file.setBytes(bytes));
        const QString path = m_dir.filePath(QStringLiteral("saved.txt"));
        QString error;
        // A save from a plain list is only expected to reproduce the bytes when the file uses a
        // single break style.
        if (!file.mixedLineBreaks()) {
            QVERIFY2(file.save(path, file.lines(), &error), qPrintable(error));
            QCOMPARE(readFile(path), bytes);
        }
        // Line by line, as the editor saves: every line keeps its own break, whether
        // written from its text or kept byte for byte.
        for (bool keep : {false, true}) {
            std::vector<TTextFileLine> out;
            for (qsizetype i = 0; i < file.lineCount(); ++i)
                out.push_back({file.lineText(i), qint32(i), keep});
            QVERIFY2(file.save(path, out, &error), qPrintable(error));
            QCOMPARE(readFile(path), bytes);
        }
    }

    // Load, edit one line, save: only that line's bytes change, in the file's own
    // encoding; the other lines keep their bytes and their own line breaks.
    void editOneLineRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<TTextEncoding>("encoding");
        // Copies QString's UTF-16 code units as raw bytes, low byte first on the hosts this runs
        // on. u16be then swaps each pair.
        auto u16le = [](const QString &s) {
            return QByteArray(reinterpret_cast<const char *>(s.utf16()), s.size() * 2);
        };
        auto u16be = [&](const QString &s) {
            QByteArray b = u16le(s);
            for (qsizetype i = 0; i + 1 < b.size(); i += 2)
                std::swap(b[i], b[i + 1]);
            return b;
        };
        // Writes each code point as four bytes, lowest first.
        auto u32le = [](const QString &s) {
            QByteArray out;
            for (char32_t c : s.toUcs4())
                for (int k = 0; k < 4; ++k)
                    out.append(char((c >> (8 * k)) & 0xFF));
            return out;
        };
        const QString before = QStringLiteral("one\r\nzwei \u00FC\ndrei\rvier\r\n");
        const QString after = QStringLiteral("one\r\nEDITED \u20AC\ndrei\rvier\r\n");
        QTest::newRow("UTF-8, mixed breaks") << before.toUtf8() << after.toUtf8() << TTextEncoding::Utf8;
        QTest::newRow("UTF-8 BOM") << "\xEF\xBB\xBF" + before.toUtf8() << "\xEF\xBB\xBF" + after.toUtf8()
                                   << TTextEncoding::Utf8Bom;
        QTest::newRow("UTF-16 LE") << "\xFF\xFE" + u16le(before) << "\xFF\xFE" + u16le(after)
                                   << TTextEncoding::Utf16LE;
        QTest::newRow("UTF-16 BE") << "\xFE\xFF" + u16be(before) << "\xFE\xFF" + u16be(after)
                                   << TTextEncoding::Utf16BE;
        QTest::newRow("UTF-16 LE, no BOM") << u16le(before) << u16le(after) << TTextEncoding::Utf16LENoBom;
        QTest::newRow("UTF-32 LE") << QByteArray("\xFF\xFE\0\0", 4) + u32le(before)
                                   << QByteArray("\xFF\xFE\0\0", 4) + u32le(after) << TTextEncoding::Utf32LE;
    }

    void editOneLineRoundTrip()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, expected);
        QFETCH(TTextEncoding, encoding);
        const QString path = writeFile(QStringLiteral("roundtrip.txt"), bytes);
        TTextFile file;
        QVERIFY(file.load(path));
        QCOMPARE(file.encoding(), encoding);
        QCOMPARE(file.lineCount(), 4);
        QVERIFY(file.mixedLineBreaks());
        std::vector<TTextFileLine> out;
        // Every line is kept from its source bytes, so no text is needed.
        for (qint32 i = 0; i < 4; ++i)
            out.push_back({QString(), i, true});
        out[1] = {QStringLiteral("EDITED \u20AC"), 1, false};
        QString error;
        QVERIFY2(file.save(path, out, &error), qPrintable(error));
        QCOMPARE(readFile(path), expected);
    }

    // New lines take the dominant break; the last line ends as the file did.
    void newLinesTakeTheDominantBreak()
    {
        TTextFile file;
        // Two CRLF, one LF and no final break, so CRLF is dominant and endsWithLineBreak is false.
        QVERIFY(file.setBytes(QByteArray("a\r\nb\r\nc\nd")));
        QCOMPARE(file.lineBreak(), TLineBreak::CRLF);
        QVERIFY(!file.endsWithLineBreak());
        const QString path = m_dir.filePath(QStringLiteral("new-lines.txt"));
        // d is no longer last: it gets a break; the new last line gets none.
        QVERIFY(file.save(path, {{QString(), 0, true}, {QStringLiteral("new"), -1, false}, {QString(), 2, true},
                                 {QString(), 3, true}, {QStringLiteral("end"), -1, false}}));
        QCOMPARE(readFile(path), QByteArray("a\r\nnew\r\nc\nd\r\nend"));
    }

    // Pieces of a file arrive in chunks: a CR LF split across two, and a line longer
    // than one, are read as if the file came in one piece.
    void chunkBoundaries()
    {
        // The CR lands on the last byte of the first 256 KiB and the LF on the first byte after
        // it. The 'y' line then runs 600 KiB.
        QByteArray bytes(256 * 1024 - 1, 'x');
        bytes += "\r\nsecond\r";
        bytes += QByteArray(600 * 1024, 'y');
        bytes += "\n";
        const QString path = writeFile(QStringLiteral("chunks.txt"), bytes);
        TTextFile file;
        QVERIFY(file.load(path));
        QCOMPARE(file.lineCount(), 3);
        QCOMPARE(file.lineBytes(0).size(), 256 * 1024 - 1);
        QCOMPARE(file.lineText(1), QStringLiteral("second"));
        QCOMPARE(file.lineBreakOf(0), TLineBreak::CRLF);
        // "second" is followed by 'y', not LF, so its CR stands alone as a CR break.
        QCOMPARE(file.lineBreakOf(1), TLineBreak::CR);
        QCOMPARE(file.lineBytes(2).size(), 600 * 1024);
        QVERIFY(file.mixedLineBreaks());
    }

    // A FIFO is read once, as a stream, while its writer supplies the data.
    void fifoIsReadAsAStream()
    {
        const QString path = m_dir.filePath(QStringLiteral("fifo"));
        // mkfifo returns 0 on success and creates a named pipe readable only by its owner.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        QByteArray bytes;
        for (int i = 0; i < 100000; ++i)
            bytes += "line " + QByteArray::number(i) + "\n";
        // Opening a FIFO for writing blocks until a reader opens it, so the writer must run on its
        // own thread while load reads.
        std::thread writer([&] {
            QFile f(path);
            if (f.open(QIODevice::WriteOnly))
                f.write(bytes);
        });
        TTextLoadOptions options;
        options.Hash = true;
        TTextFile file;
        QString error;
        // The result is kept and the thread joined before any QVERIFY. A failed QVERIFY returns at
        // once, and destroying a joinable std::thread terminates the program.
        const bool ok = file.load(path, &error, options);
        writer.join();
        QVERIFY2(ok, qPrintable(error));
        QCOMPARE(file.lineCount(), 100000);
        QCOMPARE(file.lineText(99999), QStringLiteral("line 99999"));
        // Hashes are also produced for input that arrives as a stream.
        QCOMPARE(file.hashes().size(), size_t(100000));
    }

    void saveKeepsStyleForEditedText()
    {
        TTextFile file;
        QVERIFY(file.setBytes(QByteArray("\xEF\xBB\xBF" "one\r\ntwo\r\n")));
        const QString path = m_dir.filePath(QStringLiteral("edited.txt"));
        // A plain list of strings keeps the file's BOM, CR LF breaks and final break. ü is written
        // in UTF-8 as C3 BC, and the added third line gets the same style.
        QVERIFY(file.save(path, {QStringLiteral("one"), QStringLiteral("\u00FCber"), QStringLiteral("three")}));
        QCOMPARE(readFile(path), QByteArray("\xEF\xBB\xBF" "one\r\n\xC3\xBC" "ber\r\nthree\r\n"));
    }

    void latin1SaveRefusesWhatItCannotStore()
    {
        TTextFile file;
        QVERIFY(file.setBytes(QByteArray("caf\xE9\n")));
        QCOMPARE(file.encoding(), TTextEncoding::Latin1);
        const QString path = writeFile(QStringLiteral("latin1.txt"), QByteArray("caf\xE9\n"));
        QString error;
        // € has no Latin-1 byte, so the save fails with an error naming Latin-1 and leaves the
        // file as it was.
        QVERIFY(!file.save(path, {QStringLiteral("caf\u00E9 \u20AC")}, &error));
        QVERIFY(error.contains(QStringLiteral("Latin-1")));
        QCOMPARE(readFile(path), QByteArray("caf\xE9\n"));
        // à fits Latin-1 and is written as the single byte E0, followed by the file's LF final
        // break.
        QVERIFY(file.save(path, {QStringLiteral("\u00E0 la carte")}));
        QCOMPARE(readFile(path), QByteArray("\xE0 la carte\n"));
    }

    // The same text hashes alike whether its file is Latin-1 or UTF-8.
    void encodingsHashAlike()
    {
        TTextFile latin1, utf8;
        // é is E9 in Latin-1 and C3 A9 in UTF-8; both decode to the same text, so the hashes match
        // for both flag settings.
        QVERIFY(latin1.setBytes(QByteArray("caf\xE9\nplain\n")));
        QVERIFY(utf8.setBytes(QByteArray("caf\xC3\xA9\nplain\n")));
        QCOMPARE(latin1.hashLines(false, false), utf8.hashLines(false, false));
        QCOMPARE(latin1.hashLines(true, true), utf8.hashLines(true, true));
    }

    // Any bytes at all load, and save back to the same bytes, line by line, whether
    // each line is kept or written from its text.
    void anyBytesRoundTrip()
    {
        // A fixed seed makes every failure reproducible. The pieces mix BOMs of each width,
        // breaks, NULs, half units and stray bytes, up to 11 per round.
        std::mt19937 rng(2024);
        const QByteArray pieces[] = {"\xFF\xFE", "\xFE\xFF", QByteArray("\xFF\xFE\0\0", 4), QByteArray("\0\0\xFE\xFF", 4),
                                     "\xEF\xBB\xBF", "\r", "\n", "\r\n", QByteArray(1, '\0'), "a", "\xC3\xA9", "\xE9",
                                     QByteArray("a\0", 2), QByteArray("\0a", 2), QByteArray("\r\0\n\0", 4), "\xD8\x3D"};
        for (int round = 0; round < 5000; ++round) {
            QByteArray bytes;
            const int n = int(rng() % 12);
            for (int k = 0; k < n; ++k)
                bytes += pieces[rng() % std::size(pieces)];
            TTextFile file;
            QVERIFY(file.setBytes(bytes));
            for (bool keep : {true, false}) {
                std::vector<TTextFileLine> out;
                for (qsizetype i = 0; i < file.lineCount(); ++i) {
                    // On failure the message shows the input in hex and the detected encoding
                    // name.
                    QVERIFY2(file.lineLength(i) == qint32(file.lineText(i).size()),
                             qPrintable(QString::fromLatin1(bytes.toHex(' ')) + QLatin1Char(' ') + TTextFile::encodingName(file.encoding())));
                    // A kept line passes no text, so its bytes must come from the source. An
                    // unkept line is re-encoded from its decoded text, and both ways must rebuild
                    // the input exactly.
                    out.push_back({keep ? QString() : file.lineText(i), qint32(i), keep});
                }
                QString error;
                // encode builds the output in memory without writing a file.
                const QByteArray saved = file.encode(out, &error);
                QVERIFY2(error.isEmpty(), qPrintable(error));
                QVERIFY2(saved == bytes, qPrintable(QStringLiteral("%1 as %2")
                                                        .arg(QString::fromLatin1(bytes.toHex(' ')))
                                                        .arg(TTextFile::encodingName(file.encoding()))));
            }
        }
    }

    // Random texts (long lines beyond ASCII among them) stream to the hashes the
    // loader computes, with and without the options.
    void streamedHashesMatchTheLoader()
    {
        std::mt19937 rng(77);
        // Includes multi-byte characters, a BOM in mid-text, and malformed or truncated UTF-8
        // sequences among the plain pieces.
        const QByteArray pieces[] = {"\r", "\n", "\r\n", QByteArray(1, '\0'), "a", "B", " ", "\t", "\xC3\xA9",
                                     "\xC3\x89", "\xE9", "\xEF\xBB\xBF", "\xE2\x82\xAC", "Z z", "\xF0\x9F\x98\x80",
                                     "\xEF\xBF\xBE", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE0\x80\x80", "\xC3"};
        for (int round = 0; round < 400; ++round) {
            QByteArray bytes;
            const int n = int(rng() % 40);
            for (int k = 0; k < n; ++k)
                bytes += pieces[rng() % std::size(pieces)];
            const QString path = writeFile(QStringLiteral("random.txt"), bytes);
            // The two bits of opt cover all four combinations of IgnoreCase and IgnoreBlanks.
            for (int opt = 0; opt < 4; ++opt) {
                TTextLoadOptions options;
                options.Hash = true;
                options.IgnoreCase = opt & 1;
                options.IgnoreBlanks = opt & 2;
                TTextFile loaded;
                QVERIFY(loaded.load(path, nullptr, options));
                // Both constructor values are drawn from 1–5 and 1–6, so reads stay tiny and vary
                // each round.
                TStreamedText streamed(1 + int(rng() % 5), 1 + int(rng() % 6));
                QVERIFY(streamed.scan(path, options));
                // Files the scanner leaves to the loader are not compared.
                if (streamed.needsWholeFile())
                    continue;
                QVERIFY2(streamed.hashes() == loaded.hashes(), bytes.toHex(' ').constData());
                QCOMPARE(streamed.encoding(), loaded.encoding());
            }
        }
    }

    // Readers jump ahead to the lines asked for, whatever breaks end the lines before.
    void streamedReaderJumpsAhead()
    {
        QByteArray bytes;
        const char *const breaks[] = {"\n", "\r\n", "\r"};
        // 3000 lines: every seventh is empty, and the breaks cycle LF, CR LF, CR, so the lines
        // before any target end in mixed breaks.
        for (int i = 0; i < 3000; ++i)
            bytes += (i % 7 == 0 ? QByteArray() : "line \xC3\xA9 " + QByteArray::number(i)) + breaks[i % 3];
        const QString path = writeFile(QStringLiteral("jumps.txt"), bytes);
        TTextFile loaded;
        QVERIFY(loaded.load(path));
        for (int chunk : {5, 64, 1 << 16}) {
            TStreamedText streamed(chunk, 8);
            QVERIFY(streamed.scan(path, TTextLoadOptions()));
            QCOMPARE(streamed.lineCount(), loaded.lineCount());
            TStreamedText::Reader reader(streamed);
            // One reader visits these lines in rising order, skipping runs in between. The targets
            // include neighbouring pairs and the last line, 2999.
            for (int line : {0, 1, 255, 256, 257, 700, 701, 1400, 2303, 2304, int(loaded.lineCount()) - 1}) {
                QByteArray utf8;
                QVERIFY2(reader.utf8(line, [&](QByteArrayView piece) { utf8 += piece; }),
                         qPrintable(QStringLiteral("%1 %2: ").arg(chunk).arg(line) + reader.error()));
                QCOMPARE(utf8, loaded.lineUtf8(line));
            }
            QVERIFY(reader.ok());
        }
    }

    void errors()
    {
        QString error;
        TTextFile file;
        // A missing file fails with an error that names it.
        QVERIFY(!file.load(m_dir.filePath(QStringLiteral("missing.txt")), &error));
        QVERIFY(error.contains(QStringLiteral("missing.txt")));
        // A directory fails with an error mentioning a folder, and the earlier failure left no
        // lines.
        QVERIFY(!file.load(m_dir.path(), &error));
        QVERIFY(error.contains(QStringLiteral("folder")));
        QCOMPARE(file.lineCount(), 0);

        const QString path = writeFile(QStringLiteral("cancelled.txt"), QByteArray(1024 * 1024, 'z'));
        TTextLoadOptions options;
        // A progress callback that returns false cancels the 1 MiB load. The error mentions
        // cancellation and the file is left without lines.
        options.Progress = [](qint64, qint64) { return false; };
        QVERIFY(!file.load(path, &error, options));
        QVERIFY(error.contains(QStringLiteral("cancelled")));
        QCOMPARE(file.lineCount(), 0);
    }
};

// Runs the tests without a GUI application. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp.
QTEST_GUILESS_MAIN(tst_TextLoading)
#include "tst_TextLoading.moc"
