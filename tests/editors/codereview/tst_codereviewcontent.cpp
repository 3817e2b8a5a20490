#include "AppError.h"
#include "TCodeReviewContent.h"
#include "TReviewListModel.h"
#include "TestFiles.h"

#include <QAbstractItemModelTester>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Only lines and Type are set; Type defaults to 1, and every other field keeps TReviewData's
// default.
TReviewData review(int start, int end, int type = 1)
{
    TReviewData r;
    r.LineStart = start;
    r.LineEnd = end;
    r.Type = type;
    return r;
}

// Lines are numbered from 1, so index i holds "line i+1".
QStringList lines(int count)
{
    QStringList l;
    for (int i = 1; i <= count; ++i)
        l << QStringLiteral("line %1").arg(i);
    return l;
}
} // namespace

class TestCodeReviewContent : public QObject
{
    Q_OBJECT
private slots:
    void saveAndLoadRoundTrip();
    void readDefaults();
    void snapshotSplitting_data();
    void snapshotSplitting();
    void rangeText();
    void coversRange_data();
    void coversRange();
    void paragraphs();
    void paragraphsSkipUnshowableReviews();
    void listModel();
};

void TestCodeReviewContent::saveAndLoadRoundTrip()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("content");
    TCodeReviewContent c;
    // An empty line, markup characters and a tab check that snapshot text survives XML escaping.
    c.Snapshot = {"int main()", "", "{", "    return a[b[0]]>1;", "\tx = \"<&>\";", "}"};
    TReviewData r = review(2, 4, 2);
    r.Author = QUuid::createUuid();
    r.Created = 46000.5;
    r.Modified = 46001.25;
    r.Status = 3;
    // A newline, a CDATA terminator and markup in the comment check escaping of review text.
    r.Comment = "Two\nlines ]]> with <markup>";
    r.Notes = {"first", "", "third & last"};
    // The second review is all zeros and must load back with LineStart 0 and an empty comment.
    c.Reviews << r << review(0, 0, 0);
    c.SaveToFile(file);

    const QByteArray bytes = TestFiles::read(file);
    QVERIFY(bytes.startsWith("<?xml"));
    QVERIFY(bytes.contains("<reviews>"));
    QVERIFY(bytes.contains("line-start=\"2\" line-end=\"4\""));
    // Snapshot lines are written joined with CRLF.
    QVERIFY(bytes.contains("int main()\r\n\r\n{\r\n"));

    TCodeReviewContent back;
    back.LoadFromFile(file);
    QCOMPARE(back.Snapshot, c.Snapshot);
    QCOMPARE(back.Reviews.size(), 2);
    const TReviewData &b = back.Reviews.at(0);
    QCOMPARE(b.Author, r.Author);
    QCOMPARE(b.Created, 46000.5);
    QCOMPARE(b.Modified, 46001.25);
    QCOMPARE(b.Status, 3);
    QCOMPARE(b.Type, 2);
    QCOMPARE(b.LineStart, 2);
    QCOMPARE(b.LineEnd, 4);
    QCOMPARE(b.Comment, r.Comment);
    // An empty note is not written.
    QCOMPARE(b.Notes, QStringList({"first", "third & last"}));
    QCOMPARE(back.Reviews.at(1).LineStart, 0);
    QCOMPARE(back.Reviews.at(1).Comment, QString());

    // A file that cannot be written raises instead of losing the reviews silently.
    QVERIFY_THROWS_EXCEPTION(AppError, c.SaveToFile(dir.filePath("missing/folder/content")));
}

void TestCodeReviewContent::readDefaults()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("content");
    // An unknown element, a review with only status 9, and an empty note show which attributes
    // fall back to defaults and that the empty note is dropped.
    TestFiles::write(file, "<?xml version=\"1.0\"?>\n<reviews>\n<other/>\n<review status=\"9\"><notes><note/>"
                           "<note>kept</note></notes></review>\n</reviews>\n");
    TCodeReviewContent c;
    // A file without a snapshot must clear what was there before loading.
    c.Snapshot = {"stale"};
    c.LoadFromFile(file);
    QVERIFY(c.Snapshot.isEmpty());
    QCOMPARE(c.Reviews.size(), 1);
    const TReviewData &r = c.Reviews.at(0);
    QVERIFY(r.Author.isNull());
    QCOMPARE(r.LineStart, -1);
    QCOMPARE(r.LineEnd, 0);
    QCOMPARE(r.Type, 0);
    QCOMPARE(r.Status, 0); // out of range
    // A review without a creation attribute still gets a nonzero creation value.
    QVERIFY(r.Created > 40000);
    QCOMPARE(r.Notes, QStringList({"kept"}));

    // An unclosed review element is malformed XML and must raise AppError.
    TestFiles::write(file, "<reviews><review></reviews>");
    QVERIFY_THROWS_EXCEPTION(AppError, c.LoadFromFile(file));
}

void TestCodeReviewContent::snapshotSplitting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("empty") << QString() << QStringList();
    // Both CRLF and bare LF split lines; only the final break is dropped, so "a\r\n\r\n" keeps one
    // empty line.
    QTest::newRow("crlf") << "a\r\nb\r\n" << QStringList({"a", "b"});
    QTest::newRow("lf folded by the reader") << "a\nb\n" << QStringList({"a", "b"});
    QTest::newRow("trailing empty line") << "a\r\n\r\n" << QStringList({"a", ""});
    QTest::newRow("no final break") << "a\nb" << QStringList({"a", "b"});
}

void TestCodeReviewContent::snapshotSplitting()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QCOMPARE(TCodeReviewContent::SplitSnapshot(text), expected);
}

void TestCodeReviewContent::rangeText()
{
    // A single line shows as "Line N" and a range as "first-last", both 1-based: LineStart 2 to
    // LineEnd 4 shows "3-5".
    QCOMPARE(TCodeReviewContent::RangeText(review(6, 6)), QStringLiteral("Line 7"));
    QCOMPARE(TCodeReviewContent::RangeText(review(2, 4)), QStringLiteral("3-5"));
    QCOMPARE(TCodeReviewContent::CoversRangeMessage(3, 5),
             QStringLiteral("There already is a code review on line 3 to 5!"));
}

void TestCodeReviewContent::coversRange_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("except");
    QTest::addColumn<bool>("refused");
    // The content holds reviews on the 1-based lines 3-6 and 10.
    QTest::newRow("inside") << 3 << 5 << -1 << true;
    QTest::newRow("same range") << 3 << 6 << -1 << true;
    QTest::newRow("overlapping start") << 1 << 3 << -1 << true;
    QTest::newRow("overlapping end") << 6 << 8 << -1 << true;
    QTest::newRow("enclosing") << 2 << 11 << -1 << true;
    QTest::newRow("between") << 7 << 9 << -1 << false;
    QTest::newRow("before") << 1 << 2 << -1 << false;
    QTest::newRow("single line taken") << 10 << 10 << -1 << true;
    QTest::newRow("edited review keeps its lines") << 3 << 6 << 0 << false;
    QTest::newRow("edited review grows into another") << 3 << 10 << 0 << true;
}

void TestCodeReviewContent::coversRange()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, except);
    QFETCH(bool, refused);
    TCodeReviewContent c;
    c.Snapshot = lines(12);
    c.Reviews << review(2, 5) << review(9, 9);
    QCOMPARE(c.CoversRange(from, to, except), refused);
}

void TestCodeReviewContent::paragraphs()
{
    TCodeReviewContent c;
    c.Snapshot = lines(10);
    // Without reviews, every line is its own paragraph with style 0.
    QList<TReviewParagraph> p = c.BuildParagraphs();
    QCOMPARE(p.size(), 10);
    for (const TReviewParagraph &para : p)
        QCOMPARE(para.Style, 0);

    // In both cases Style is one more than Type: the Type 1 block gets style 2, and the Type 0
    // block gets style 1.
    c.Reviews << review(2, 4, 1) << review(9, 20, 0);
    p = c.BuildParagraphs();
    // Lines 1, 2, the block of 3-5, lines 6-9, the block of line 10.
    QCOMPARE(p.size(), 2 + 1 + 4 + 1);
    QCOMPARE(p.at(2).Style, 2);
    QCOMPARE(p.at(2).FirstLine, 2);
    QCOMPARE(p.at(2).LastLine, 4);
    QCOMPARE(p.at(2).Review, 0);
    QCOMPARE(p.at(3).FirstLine, 5);
    // Checkpoint is the paragraph index of the review's block: 2 here and 7 for the second review.
    QCOMPARE(c.Reviews.at(0).Checkpoint, 2);
    // A range running past the snapshot keeps the lines there are.
    QCOMPARE(p.at(7).Style, 1);
    // LastLine is clipped to 9, the last 0-based line of ten.
    QCOMPARE(p.at(7).LastLine, 9);
    QCOMPARE(c.Reviews.at(1).Checkpoint, 7);
}

void TestCodeReviewContent::paragraphsSkipUnshowableReviews()
{
    TCodeReviewContent c;
    c.Snapshot = lines(5);
    // Outside the snapshot, sharing a start, starting inside another block: no block.
    c.Reviews << review(7, 8) << review(1, 3) << review(1, 1) << review(2, 2) << review(-1, 0);
    const QList<TReviewParagraph> p = c.BuildParagraphs();
    QCOMPARE(p.size(), 3);
    // Review holds the index into Reviews, not the block's position.
    QCOMPARE(p.at(1).Review, 1);
    QCOMPARE(c.Reviews.at(0).Checkpoint, -1);
    QCOMPARE(c.Reviews.at(1).Checkpoint, 1);
    QCOMPARE(c.Reviews.at(2).Checkpoint, -1);
    QCOMPARE(c.Reviews.at(3).Checkpoint, -1);
    QCOMPARE(c.Reviews.at(4).Checkpoint, -1);
}

void TestCodeReviewContent::listModel()
{
    TCodeReviewContent c;
    c.Snapshot = lines(10);
    // The model works on c, so its edits land in c.Reviews, as the size check after removeReview
    // shows.
    TReviewListModel model(&c);
    // Checks model consistency on every change and reports problems as QtTest failures.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Review"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Status"));
    TReviewData r = review(2, 4);
    r.Status = 3;
    model.appendReview(r);
    model.appendReview(review(6, 6));
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("3-5"));
    // Status 3 shows as "In Progress"; a review with Status left at its default shows "Request".
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("In Progress"));
    QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("Line 7"));
    QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("Request"));
    // After editing c directly, reviewChanged lets the model report the row; LineStart 6 and
    // LineEnd 7 show as "7-8".
    c.Reviews[1].LineEnd = 7;
    model.reviewChanged(1);
    QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("7-8"));
    // Removing row 0 also removes the review from c, so the remaining review moves up to row 0.
    model.removeReview(0);
    QCOMPARE(c.Reviews.size(), 1);
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("7-8"));
    model.reload();
    QCOMPARE(model.rowCount(), 1);
}

QTEST_GUILESS_MAIN(TestCodeReviewContent)
#include "tst_codereviewcontent.moc"
