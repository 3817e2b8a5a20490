/*
 * Checks the publishing template engine and the base-64 helpers through what they return. A
 * template is text split into lines. A named section runs from a %NAME line to the next %END line.
 * Writing a section appends it to an output buffer after each $NAME has been replaced with its
 * parameter value. The tests fix how sections are found, the order in which parameters expand, how
 * output is joined and saved, how files are read, and that each shipped default template holds its
 * sections and parameters; the base-64 cases cover encoding, decoding with its numeric results,
 * and the stream wrappers that raise AppError.
 */
#include "AppError.h"
#include "AppFolders.h"
#include "PathUtils.h"
#include "TBase64.h"
#include "TPublishTemplate.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestPublishTemplate : public QObject
{
    Q_OBJECT

private:
    // Builds a template whose lines come from the given text, so each test row starts from a fresh
    // template.
    static TPublishTemplate withText(const QString &text)
    {
        TPublishTemplate t;
        t.SetText(text);
        return t;
    }

private slots:
    void sections_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("expected");
        // Each row gives template text, a section name and the expected body. Body lines come back
        // joined by CRLF with no trailing break, and markers may be indented by spaces or tabs.
        // Only a %END line closes a section, so in the unclosed row %FOOTER is body text. Leading
        // blank lines are dropped but inner ones stay, a lone CR also ends a line, and a missing
        // or empty section yields an empty string.
        QTest::newRow("indented marker") << "%HEADER\nh\n%END\n \t%REPEAT\nrow\n  %END" << "REPEAT" << "row";
        QTest::newRow("case-sensitive marker") << "%repeat\nrow\n%END" << "REPEAT" << "";
        QTest::newRow("unclosed runs to the end") << "%BODY\na\n%FOOTER\nb" << "BODY" << "a\r\n%FOOTER\r\nb";
        QTest::newRow("leading empty lines dropped") << "%REPEAT\n\n\nrow\n\nx\n%END" << "REPEAT" << "row\r\n\r\nx";
        QTest::newRow("lines kept untrimmed") << "%A\r\n  x  \r\n%END" << "A" << "  x  ";
        QTest::newRow("marker is the last line") << "text\n%A" << "A" << "";
        QTest::newRow("missing section") << "%A\nx\n%END" << "B" << "";
        QTest::newRow("first of two wins") << "%A\none\n%END\n%A\ntwo\n%END" << "A" << "one";
        QTest::newRow("lone CR ends a line") << "%A\rx\r%END" << "A" << "x";
    }

    void sections()
    {
        QFETCH(QString, text);
        QFETCH(QString, section);
        QFETCH(QString, expected);
        QCOMPARE(withText(text).GetSection(section), expected);
    }

    void expansionOrder()
    {
        TPublishTemplate t;
        // Expansion follows list order, and MONTHTOTAL is described before MONTH, so "$MONTHTOTAL"
        // is replaced whole before "$MONTH" could match its prefix.
        t.DescribeParam(QStringLiteral("MONTHTOTAL"), QStringLiteral("total"));
        t.DescribeParam(QStringLiteral("MONTH"), QStringLiteral("month"));
        // The lower-case name updates the described MONTH entry instead of adding one, as the size
        // of 2 below confirms.
        t.SetParam(QStringLiteral("month"), QStringLiteral("May"));
        t.SetParam(QStringLiteral("MONTHTOTAL"), QStringLiteral("12"));
        QCOMPARE(t.Params.size(), 2);
        QCOMPARE(t.ExpandText(QStringLiteral("$MONTH/$MONTHTOTAL")), QStringLiteral("May/12"));
        // Names in the text are matched case-sensitively and unknown names stay, so "$month" and
        // "$UNKNOWN" pass through unchanged.
        QCOMPARE(t.ExpandText(QStringLiteral("$month $UNKNOWN")), QStringLiteral("$month $UNKNOWN"));

        // A value that holds a later name is expanded again, an earlier one is not.
        TPublishTemplate u;
        u.SetParam(QStringLiteral("A"), QStringLiteral("[$B]"));
        u.SetParam(QStringLiteral("B"), QStringLiteral("[$A]"));
        // Trace: A's pass turns $A into [$B], then B's pass turns that into [[$A]]; A's pass is
        // already over, so the inner $A remains.
        QCOMPARE(u.ExpandText(QStringLiteral("$A")), QStringLiteral("[[$A]]"));
        // A described parameter never set is replaced by nothing.
        TPublishTemplate v;
        v.DescribeParam(QStringLiteral("TITLE"), QStringLiteral("t"));
        QCOMPARE(v.ExpandText(QStringLiteral("<$TITLE>")), QStringLiteral("<>"));
    }

    void params()
    {
        TPublishTemplate t;
        t.SetParam(QStringLiteral("FULLNAME"), QStringLiteral("x"));
        // A stored upper-case name is found from a lower-case query, but a name stored in lower
        // case is not found even by itself, and it sits at index 1 exactly as given.
        QCOMPARE(t.IndexOfParam(QStringLiteral("fullname")), 0);
        t.SetParam(QStringLiteral("lower"), QStringLiteral("y"));
        QCOMPARE(t.IndexOfParam(QStringLiteral("lower")), -1);
        QCOMPARE(t.Params.at(1).Name, QStringLiteral("lower"));
        // With the third argument set, each CRLF becomes <br/> while a lone LF is kept, so
        // "a\r\nb\nc" becomes "a<br/>b\nc".
        t.SetParam(QStringLiteral("C"), QStringLiteral("a\r\nb\nc"), true);
        QCOMPARE(t.Params.last().Value, QStringLiteral("a<br/>b\nc"));
        // Describing an existing name only sets its description; the value "x" survives.
        t.DescribeParam(QStringLiteral("fullname"), QStringLiteral("Full name"));
        QCOMPARE(t.Params.at(0).Description, QStringLiteral("Full name"));
        QCOMPARE(t.Params.at(0).Value, QStringLiteral("x"));
    }

    void outputAndSave()
    {
        TPublishTemplate t = withText(QStringLiteral("%HEADER\n<h1>$T</h1>\n%END\n%REPEAT\n<p>$T</p>\n%END"));
        t.SetParam(QStringLiteral("T"), QStringLiteral("x"));
        // Each write appends one expanded section as a chunk, and chunks are joined by CRLF with
        // none after the last, so the header alone gives "<h1>x</h1>".
        t.WriteHeader();
        QCOMPARE(t.GetOutput(), QStringLiteral("<h1>x</h1>"));
        t.WriteRepeat();
        t.WriteFooter(); // missing: an empty line
        QCOMPARE(t.GetOutput(), QStringLiteral("<h1>x</h1>\r\n<p>x</p>\r\n"));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("out.html"));
        // SaveOutput writes exactly the joined output bytes, CRLFs included, with nothing added at
        // the end.
        t.SaveOutput(file);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("<h1>x</h1>\r\n<p>x</p>\r\n"));
        t.ClearOutput();
        // After ClearOutput, an empty footer chunk leaves the output empty rather than holding a
        // lone line break.
        t.WriteFooter();
        QCOMPARE(t.GetOutput(), QString());
        // A missing file raises AppError.
        QVERIFY_THROWS_EXCEPTION(AppError, t.LoadFromFile(dir.filePath(QStringLiteral("missing.xml"))));
    }

    void legacyBytesKept()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("t.xml"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file holds a byte that is not valid UTF-8; reading keeps it as the matching one-byte
        // character instead of dropping or replacing it.
        f.write("%A\r\nCaf\xe9\r\n%END\r\n");
        f.close();
        TPublishTemplate t;
        t.LoadFromFile(file);
        QCOMPARE(t.GetSection(QStringLiteral("A")), QStringLiteral("Caf\u00e9"));
    }

    void textRoundTrip()
    {
        TPublishTemplate t = withText(QStringLiteral("a\r\nb\n\nc\n"));
        // CRLF and LF both split lines, and a final break adds no empty line. Text() rejoins the
        // lines with LF and ends with one, so loading it again gives the same lines.
        QCOMPARE(t.Lines, QStringList({"a", "b", "", "c"}));
        QCOMPARE(t.Text(), QStringLiteral("a\nb\n\nc\n"));
        TPublishTemplate u = withText(t.Text());
        QCOMPARE(u.Lines, t.Lines);
    }

    void defaultTemplates_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("sections");
        QTest::addColumn<QStringList>("params");
        QTest::newRow("participants") << "participants_template.xml"
                                      << QStringList{"HEADER", "GROUP-HEADER", "REPEAT", "GROUP-FOOTER", "FOOTER"}
                                      << QStringList{"MONTHTOTAL", "FULLNAME", "MONTH", "YEAR", "HOURS", "DATE", "SUBJECT"};
        QTest::newRow("milestones") << "milestones_template.xml" << QStringList{"HEADER", "BODY", "SUBMILESTONE", "FOOTER"}
                                    << QStringList{"VERSION", "STATUS", "CODE", "PLANNED", "EFFECTIVE", "COMMENT", "SUBMILESTONES", "REFERENCES"};
        QTest::newRow("roadmaps") << "roadmaps_template.xml"
                                  << QStringList{"HEADER", "GROUP-HEADER", "REPEAT", "GROUP-FOOTER", "FOOTER"}
                                  << QStringList{"TITLE", "STATUS", "COMMENT", "CATEGORY", "TYPE", "ITEM", "DESCRIPTION"};
        QTest::newRow("web index") << "webindex_template.xml"
                                   << QStringList{"HEADER", "ROOT-HEADER", "GROUP-HEADER", "REPEAT", "GROUP-FOOTER", "ROOT-FOOTER", "FOOTER"}
                                   << QStringList{"TITLE", "ITEM", "HREF", "TARGET"};
        QTest::newRow("frameset") << "webindex_frameset.xml" << QStringList{"FRAMESET"} << QStringList{"TITLE", "TOPICFILE", "MAINFILE"};
    }

    void defaultTemplates()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, sections);
        QFETCH(QStringList, params);
        TPublishTemplate t;
        // The shipped defaults are read from the source tree through the compile-time
        // TW_SOURCE_DIR path.
        t.LoadFromFile(QStringLiteral(TW_SOURCE_DIR "/data/runtime/Data/defaults/") + file);
        QString all;
        // Every listed section must be non-empty. A parameter may appear in any section, so all
        // section text is gathered first and then searched for each $NAME.
        for (const QString &s : sections) {
            const QString text = t.GetSection(s);
            QVERIFY2(!text.isEmpty(), qPrintable(s));
            all += text;
        }
        for (const QString &p : params)
            QVERIFY2(all.contains(QLatin1Char('$') + p), qPrintable(p));
    }

    void base64Encode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QByteArray() << "";
        // Three bytes fill one four-character group; one or two bytes leave two or one '=' pads.
        QTest::newRow("abc") << QByteArray("abc") << "YWJj";
        QTest::newRow("one byte") << QByteArray("a") << "YQ==";
        QTest::newRow("two bytes") << QByteArray("ab") << "YWI=";
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe\x10", 4) << "AP/+EA==";
    }

    void base64Encode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(TBase64::Encode(bytes), text);
        QByteArray back;
        // Decode is an instance call; it returns 0 on success and fills the array, here undoing
        // Encode exactly.
        QCOMPARE(TBase64().Decode(text, back), 0);
        QCOMPARE(back, bytes);
    }

    void base64Decode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("result");
        QTest::addColumn<QByteArray>("bytes");
        // Blanks and line breaks are skipped and groups are concatenated, so "YWJj\r\nYQ==\n"
        // gives "abca". Each malformed row expects its own nonzero result, and its output is not
        // checked. Empty input counts as success.
        QTest::newRow("blank inside") << "YW Jj" << 0 << QByteArray("abc");
        QTest::newRow("line breaks") << "YWJj\r\nYQ==\n" << 0 << QByteArray("abca");
        QTest::newRow("length") << "YWJ" << 3 << QByteArray();
        QTest::newRow("third pad without fourth") << "YQ=x" << 5 << QByteArray();
        QTest::newRow("pad not last") << "YQ==YWJj" << 4 << QByteArray();
        QTest::newRow("fourth pad not last") << "YWI=YWJj" << 4 << QByteArray();
        QTest::newRow("pad in data position") << "=WJj" << 2 << QByteArray();
        QTest::newRow("empty") << "" << 0 << QByteArray();
    }

    void base64Decode()
    {
        QFETCH(QString, text);
        QFETCH(int, result);
        QFETCH(QByteArray, bytes);
        QByteArray out;
        QCOMPARE(TBase64().Decode(text, out), result);
        if (result == 0)
            QCOMPARE(out, bytes);
    }

    void base64Streams()
    {
        QByteArray data("page bytes");
        QBuffer in(&data);
        QVERIFY(in.open(QIODevice::ReadOnly));
        // Reading is left at offset 4, yet the decoded bytes equal the whole buffer, so
        // StreamToBase64 encodes the device from its start.
        in.seek(4);
        const QString text = StreamToBase64(in);
        QByteArray target;
        QBuffer out(&target);
        QVERIFY(out.open(QIODevice::ReadWrite));
        Base64ToStream(text, out);
        QCOMPARE(target, data);
        try {
            // The input that Decode rejects with 5 makes Base64ToStream throw AppError carrying
            // this message.
            Base64ToStream(QStringLiteral("YQ=x"), out);
            QFAIL("no error raised");
        } catch (const AppError &e) {
            QCOMPARE(e.message(), QStringLiteral("Base 64 Decoding Error"));
        }
    }
};

QTEST_GUILESS_MAIN(TestPublishTemplate)
#include "tst_publishtemplate.moc"
