#include "TTextFile.h"
#include "TFileHashes.h"
#include "TSequentialLines.h"
#include "TTextScanner.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(TTextEncoding)
Q_DECLARE_METATYPE(TLineBreak)

class tst_TextLoading : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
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
        QTest::newRow("mixed") << QByteArray("a\r\nb\nc\rd\r\n") << QStringList{"a", "b", "c", "d"} << U
                               << TLineBreak::CRLF << true;
        QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << QStringList{"a", "", "b"} << U
                                  << TLineBreak::CRLF << false;
        QTest::newRow("UTF-8") << QByteArray("h\xC3\xA9\n\xE2\x82\xAC") << QStringList{"h\u00E9", "\u20AC"}
                               << U << TLineBreak::LF << false;
        QTest::newRow("UTF-8 BOM") << QByteArray("\xEF\xBB\xBFh\xC3\xA9\r\n") << QStringList{"h\u00E9"}
                                   << TTextEncoding::Utf8Bom << TLineBreak::CRLF << true;
        QTest::newRow("BOM only") << QByteArray("\xEF\xBB\xBF") << QStringList() << TTextEncoding::Utf8Bom
                                  << TLineBreak::LF << false;
        QTest::newRow("Latin-1") << QByteArray("h\xE9\nx\n") << QStringList{"h\u00E9", "x"}
                                 << TTextEncoding::Latin1 << TLineBreak::LF << true;
        QTest::newRow("BOM then Latin-1") << QByteArray("\xEF\xBB\xBF\xE9") << QStringList{"\u00EF\u00BB\u00BF\u00E9"}
                                          << TTextEncoding::Latin1 << TLineBreak::LF << false;
        QTest::newRow("overlong UTF-8 is Latin-1") << QByteArray("\xC0\xAF") << QStringList{"\u00C0\u00AF"}
                                                   << TTextEncoding::Latin1 << TLineBreak::LF << false;
        QTest::newRow("NUL bytes") << QByteArray("a\0b\nc\0", 6) << QStringList{QString::fromLatin1("a\0b", 3), QString::fromLatin1("c\0", 2)}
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

        for (qsizetype bufferSize : {qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(1 << 16)}) {
            TTextScanner scanner(bufferSize);
            QVERIFY(scanner.open(path));
            QByteArrayView line;
            qsizetype n = 0;
            while (scanner.nextLine(line)) {
                QVERIFY(n < file.lineCount());
                QByteArray expected = file.lineBytes(n).toByteArray();
                // The scanner always steps over a byte-order mark; whoever reads the
                // file as Latin-1 puts it back.
                if (n == 0 && scanner.startsWithBom() && encoding == TTextEncoding::Latin1)
                    expected = expected.mid(3);
                QCOMPARE(line.toByteArray(), expected);
                ++n;
            }
            QCOMPARE(n, file.lineCount());
            QVERIFY(!scanner.failed());
        }

        for (bool ignore : {false, true}) {
            TFileHashes hashes;
            QVERIFY(hashes.compute(path, ignore, ignore));
            QCOMPARE(hashes.Encoding, encoding);
            QCOMPARE(hashes.Hashes, file.hashLines(ignore, ignore));
        }

        TSequentialLines sequential;
        QVERIFY(sequential.open(path, encoding));
        for (qsizetype i = 0; i < file.lineCount(); i += 2)
            QCOMPARE(sequential.lineUtf8(i), lines.at(i).toUtf8());
    }

    void saveWritesBackTheSameBytes_data() { load_data(); }

    void saveWritesBackTheSameBytes()
    {
        QFETCH(QByteArray, bytes);
        TTextFile file;
        QVERIFY(file.setBytes(bytes));
        if (file.mixedLineBreaks())
            QSKIP("mixed line breaks are written in the dominant style");
        const QString path = m_dir.filePath(QStringLiteral("saved.txt"));
        QString error;
        QVERIFY2(file.save(path, file.lines(), &error), qPrintable(error));
        QCOMPARE(readFile(path), bytes);
    }

    void saveKeepsStyleForEditedText()
    {
        TTextFile file;
        QVERIFY(file.setBytes(QByteArray("\xEF\xBB\xBF" "one\r\ntwo\r\n")));
        const QString path = m_dir.filePath(QStringLiteral("edited.txt"));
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
        QVERIFY(!file.save(path, {QStringLiteral("caf\u00E9 \u20AC")}, &error));
        QVERIFY(error.contains(QStringLiteral("Latin-1")));
        QCOMPARE(readFile(path), QByteArray("caf\xE9\n"));
        QVERIFY(file.save(path, {QStringLiteral("\u00E0 la carte")}));
        QCOMPARE(readFile(path), QByteArray("\xE0 la carte\n"));
    }

    // The same text hashes alike whether its file is Latin-1 or UTF-8.
    void encodingsHashAlike()
    {
        TTextFile latin1, utf8;
        QVERIFY(latin1.setBytes(QByteArray("caf\xE9\nplain\n")));
        QVERIFY(utf8.setBytes(QByteArray("caf\xC3\xA9\nplain\n")));
        QCOMPARE(latin1.hashLines(false, false), utf8.hashLines(false, false));
        QCOMPARE(latin1.hashLines(true, true), utf8.hashLines(true, true));
    }

    void longLineAndErrors()
    {
        QByteArray longLine(3 * 1024 * 1024 + 7, 'x');
        const QString path = writeFile(QStringLiteral("long.txt"), longLine + "\r\nend");
        TTextScanner scanner(4096);
        QVERIFY(scanner.open(path));
        QByteArrayView line;
        QVERIFY(scanner.nextLine(line));
        QCOMPARE(line.size(), longLine.size());
        QVERIFY(scanner.nextLine(line));
        QCOMPARE(line.toByteArray(), QByteArray("end"));
        QVERIFY(!scanner.nextLine(line));

        QString error;
        TTextFile file;
        QVERIFY(!file.load(m_dir.filePath(QStringLiteral("missing.txt")), &error));
        QVERIFY(error.contains(QStringLiteral("missing.txt")));
        QVERIFY(!file.load(m_dir.path(), &error));
        QVERIFY(error.contains(QStringLiteral("folder")));
        TFileHashes hashes;
        QVERIFY(!hashes.compute(m_dir.filePath(QStringLiteral("missing.txt")), false, false, &error));
        QVERIFY(error.contains(QStringLiteral("missing.txt")));
    }
};

QTEST_GUILESS_MAIN(tst_TextLoading)
#include "tst_TextLoading.moc"
