/*
 * Tests the difference report built from two in-memory texts: the row layout with its line tags,
 * the summary and option texts, the kind colours and the exact report text. Compared runs the
 * whole chain each test needs, from bytes through line hashes and TDiff to TDiffRows. Its report()
 * formats the result with a fixed header in the C locale, so the expected text does not depend on
 * the machine.
 */
#include "TDiff.h"
#include "TDiffReport.h"
#include "TDiffRows.h"
#include "TTextFile.h"

#include <QTest>

namespace {

struct Compared
{
    TTextFile file1, file2;
    TDiff diff;
    TDiffRows rows;

    Compared(const QByteArray &a, const QByteArray &b, bool diffsOnly = false, bool ignoreCase = false)
    {
        file1.setBytes(a);
        file2.setBytes(b);
        const auto h1 = file1.hashLines(ignoreCase, false), h2 = file2.hashLines(ignoreCase, false);
        // qFatal ends the whole test run, since a failed compare leaves nothing to check.
        if (!diff.Compare(h1.data(), h2.data(), qint32(h1.size()), qint32(h2.size())))
            qFatal("compare failed");
        // diffsOnly drops the equal rows from the built list.
        rows.build(diff.Changes(), qint32(h1.size()), qint32(h2.size()), diffsOnly);
    }

    QByteArray report() const
    {
        TDiffReportHeader header;
        header.Path1 = QStringLiteral("/data/old/list.txt");
        header.Path2 = QStringLiteral("/data/new/list.txt");
        header.Modified1 = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
        header.Modified2 = QDateTime(QDate(2024, 11, 20), QTime(9, 30, 0));
        header.Created = QDateTime(QDate(2024, 12, 1), QTime(18, 45, 30));
        header.Locale = QLocale::c();
        return TDiffReport::text(header, rows, TDiffReport::fileText(rows, file1, file2));
    }

    // Kind letters and tags of every row: "=1:1 ~2:2 +0:3 -4:0".
    QString layout() const
    {
        QStringList parts;
        for (const TDiffRow &r : rows.rows())
            parts << QStringLiteral("%1%2:%3").arg(QLatin1Char("=+~-"[r.Kind])).arg(r.Tag1()).arg(r.Tag2());
        return parts.join(u' ');
    }
};

// The 80-character rule that frames every heading in the report.
const QByteArray Rule(80, '=');

} // namespace

class tst_DiffReport : public QObject
{
    Q_OBJECT

private slots:
    void rows_data()
    {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<bool>("diffsOnly");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("summary");
        QTest::newRow("identical") << QByteArray("a\nb\n") << QByteArray("a\nb\n") << false << "=1:1 =2:2"
                                   << "  No differences.  ";
        // With common lines hidden, identical files give no rows at all, yet the summary still
        // reports no differences.
        QTest::newRow("identical, diffs only") << QByteArray("a\nb\n") << QByteArray("a\nb\n") << true << ""
                                               << "  No differences.  ";
        QTest::newRow("one modified") << QByteArray("a\nb\nc\n") << QByteArray("a\nx\nc\n") << false
                                      << "=1:1 ~2:2 =3:3"
                                      << "  0 lines added, 1 lines modified, 0 lines deleted.  ";
        QTest::newRow("added at the end") << QByteArray("a\n") << QByteArray("a\nb\nc\n") << false
                                          << "=1:1 +0:2 +0:3"
                                          << "  2 lines added, 0 lines modified, 0 lines deleted.  ";
        QTest::newRow("mixed") << QByteArray("a\nb\nc\nd\ne\n") << QByteArray("a\nB\nc\ne\nf\ng\n") << false
                               << "=1:1 ~2:2 =3:3 -4:0 =5:4 +0:5 +0:6"
                               << "  2 lines added, 1 lines modified, 1 lines deleted.  ";
        QTest::newRow("mixed, diffs only") << QByteArray("a\nb\nc\nd\ne\n") << QByteArray("a\nB\nc\ne\nf\ng\n")
                                           << true << "~2:2 -4:0 +0:5 +0:6"
                                           << "  2 lines added, 1 lines modified, 1 lines deleted.  ";
    }

    void rows()
    {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(bool, diffsOnly);
        QFETCH(QString, layout);
        QFETCH(QString, summary);
        Compared c(a, b, diffsOnly);
        QCOMPARE(c.layout(), layout);
        QCOMPARE(c.rows.summaryText(false, false), summary);
    }

    void optionText()
    {
        QCOMPARE(TDiffRows::optionText(false, false), QString());
        QCOMPARE(TDiffRows::optionText(true, false), QStringLiteral("  (Case Ignored)"));
        QCOMPARE(TDiffRows::optionText(false, true), QStringLiteral("  (Blanks Ignored)"));
        QCOMPARE(TDiffRows::optionText(true, true), QStringLiteral("  (Case Ignored, Blanks Ignored)"));
        // The static form takes the three counts directly and appends the option text after the
        // summary's trailing spaces.
        QCOMPARE(TDiffRows::summaryText(0, 0, 0, true, true),
                 QStringLiteral("  No differences.    (Case Ignored, Blanks Ignored)"));
    }

    void colours()
    {
        const TDiffColors colours;
        QCOMPARE(colours.forKind(rkAdd), 0xA8CCF0u);
        QCOMPARE(colours.forKind(rkModify), 0x8AFB6Fu);
        QCOMPARE(colours.forKind(rkDelete), 0xFF77BBu);
        // Equal rows take the window colour instead of a kind colour of their own.
        QCOMPARE(colours.forKind(rkEqual), colours.Window);
    }

    void reportText()
    {
        Compared c("a\nb\nc\nd\ne\n", "a\nB\nc\ne\nf\ng\n");
        const QByteArray expected = "Difference Report - 1 Dec 2024, 18:45:30\r\n" + Rule + "\r\n"
                                    "\r\n"
                                    "File 1: \"/data/old/list.txt\"\r\n"
                                    "        Last modified on 5 Mar 2024, 14:07:09\r\n"
                                    "File 2: \"/data/new/list.txt\"\r\n"
                                    "        Last modified on 20 Nov 2024, 09:30:00\r\n"
                                    "\r\n"
            + Rule + "\r\nLines modified at 2\r\n" + Rule + "\r\n- b\r\n+ B\r\n"
            + Rule + "\r\nLines deleted at 4\r\n" + Rule + "\r\n- d\r\n"
            + Rule + "\r\nLines added at 6\r\n" + Rule + "\r\n+ f\r\n+ g\r\n";
        QCOMPARE(c.report(), expected);
        // Hiding the common lines changes nothing in the report.
        QCOMPARE(Compared("a\nb\nc\nd\ne\n", "a\nB\nc\ne\nf\ng\n", true).report(), expected);
    }

    // Two blocks of one kind with common lines between them stay two runs even when
    // the common lines are hidden, and each names its own line.
    void separatedRunsKeepTheirOwnHeadings()
    {
        const QByteArray a = "1\nx\n2\n3\ny\n4\n";
        const QByteArray b = "1\n2\n3\n4\n";
        for (bool diffsOnly : {false, true}) {
            const QByteArray report = Compared(a, b, diffsOnly).report();
            // The rule after "- x" shows that the first run ends there, before the heading of the
            // second.
            QVERIFY(report.contains(Rule + "\r\nLines deleted at 2\r\n" + Rule + "\r\n- x\r\n" + Rule));
            QVERIFY(report.contains(Rule + "\r\nLines deleted at 5\r\n" + Rule + "\r\n- y\r\n"));
        }
        const QByteArray added = Compared("1\n2\n3\n", "1\nx\n2\n3\ny\n", true).report();
        QVERIFY(added.contains("Lines added at 2\r\n" + Rule + "\r\n+ x\r\n" + Rule + "\r\nLines added at 4\r\n"));
    }

    void equalFilesGiveHeaderOnly()
    {
        // Case is ignored, so A and a compare equal and no block is written.
        const QByteArray report = Compared("A\nb\n", "a\nb\n", false, true).report();
        // Eight line ends: title, rule, blank, two lines per file and a closing blank.
        QCOMPARE(report.count("\r\n"), 8);
        QVERIFY(report.endsWith("09:30:00\r\n\r\n"));
    }

    void latin1LinesAreReportedAsUtf8()
    {
        // The first file is not valid UTF-8 and is read as Latin-1; its non-ASCII byte must come
        // out as the two UTF-8 bytes shown.
        const QByteArray report = Compared("caf\xE9\n", "cafe\n").report();
        QVERIFY(report.contains("- caf\xC3\xA9\r\n+ cafe\r\n"));
    }
};

QTEST_GUILESS_MAIN(tst_DiffReport)
#include "tst_DiffReport.moc"
