/*
 * Tests the topic table of a documentation file and the topic tree built from it. Records are made
 * in memory or parsed from XML bytes, turned into a parent/child tree by buildTree, searched with
 * FindTopic and FirstTopic, and written back with toBytes or save. Helpers in the anonymous
 * namespace do four things: tableOf builds a table with chosen ids from a compact spec, shape and
 * pathOf render a tree as text, and pageRecord makes a record that carries a real rich page. The
 * cases cover odd parent links, position order on read, a very deep tree on a small stack,
 * byte-exact round trips, line-local diffs, missing and older files, and damaged files that must
 * raise an AppError naming the file.
 */
#include "AppError.h"
#include "RichPage.h"
#include "SamplePage.h"
#include "TDocTopic.h"
#include "TDocTopicTable.h"

#include <QTemporaryDir>
#include <QThread>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

// Each private slot is one QtTest case; a slot with a _data twin runs once per row that twin adds.
class TestDocTopics : public QObject
{
    Q_OBJECT

private slots:
    void buildTopicTree_data();
    void buildTopicTree();
    void tableIsReadInPositionOrder();
    void findTopicIsDepthFirst();
    void firstTopic_data();
    void firstTopic();
    void deepTreeNeedsNoRecursion();
    void roundTripKeepsBytesAndPages();
    void oneChangedTopicChangesOnlyItsLines();
    void missingFileIsEmpty();
    void olderFieldListsAreCompleted();
    void malformedFiles_data();
    void malformedFiles();
};

namespace {

// "id:parent[:b]" records in row order; positions follow the rows.
TDocTopicTable tableOf(const QString &spec)
{
    // First pass: records get parent, book flag and title from the spec, in spec order, with ids
    // handed out by append.
    TDocTopicTable table;
    int position = 0;
    for (const QString &item : spec.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(QLatin1Char(':'));
        TDocTopicRecord r;
        // A missing parent part reads as an empty string, which converts to 0, so "3" alone means
        // parent 0.
        r.parentBook = parts.value(1).toInt();
        r.isBook = parts.value(2) == QLatin1String("b");
        // The title is "T" plus the id text, so "3:1" becomes "T3".
        r.title = QStringLiteral("T") + parts.at(0);
        r.position = position++;
        table.append(r);
    }
    // The table numbers records 1, 2, ...; the cases need ids of their own, which
    // they get through the stored form, the way a file would carry them.
    int row = 0;
    // Second pass: the serialised text is edited so that row n's id tag carries the id from the
    // spec.
    QString text = QString::fromUtf8(table.toBytes());
    for (const QString &item : spec.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString from = QStringLiteral("<id_topic>%1</id_topic>").arg(row + 1);
        // The '#' marks a tag as already rewritten. For "2:1 1:-1:b", row 0 turns id 1 into "#2",
        // and row 1's search for "<id_topic>2</id_topic>" then cannot hit that tag.
        const QString to = QStringLiteral("<id_topic>#%1</id_topic>").arg(item.section(QLatin1Char(':'), 0, 0));
        text.replace(text.indexOf(from), from.size(), to);
        ++row;
    }
    // The markers are stripped before parsing, so the ids arrive the way a file would carry them.
    text.remove(QLatin1Char('#'));
    return TDocTopicTable::fromBytes(text.toUtf8(), QStringLiteral("test.xml"));
}

// "1(2,3),4": ids in tree order, children in parentheses.
QString shape(const TDocTopic *node)
{
    // Depth-first rendering. Each child is its id, followed by its own children in parentheses
    // only when it has any. A root with no children gives "".
    QStringList parts;
    for (const auto &child : node->Children) {
        QString s = QString::number(child->Id);
        if (!child->Children.empty())
            s += QLatin1Char('(') + shape(child.get()) + QLatin1Char(')');
        parts << s;
    }
    return parts.join(QLatin1Char(','));
}

QString pathOf(const TDocTopic *node)
{
    QStringList ids;
    // Walks up until the node whose Parent is null, so the root's id -1 never appears and the
    // root's own path is "".
    for (; node && node->Parent; node = node->Parent)
        ids.prepend(QString::number(node->Id));
    return ids.join(QLatin1Char('/'));
}

TDocTopicRecord pageRecord(const QString &title, const QString &text)
{
    RichPage page;
    SamplePage::fill(page);
    // A cursor on the document starts at position 0, so the text is put before the sample content;
    // the round-trip test relies on this with startsWith.
    QTextCursor cursor(page.document());
    cursor.insertText(text);
    TDocTopicRecord r;
    r.title = title;
    r.author = QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
    r.status = 3;
    r.createDate = QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC);
    r.modifyDate = r.createDate;
    // Content and style come from the page itself, so a later reload can be compared with what
    // RichPage produces.
    r.content = page.content();
    r.style = page.styleText();
    return r;
}

} // namespace

void TestDocTopics::buildTopicTree_data()
{
    QTest::addColumn<QString>("records");
    QTest::addColumn<QString>("tree");
    QTest::newRow("books and topics") << "1:-1:b 2:1 3:1:b 4:3 5:-1" << "1(2,3(4)),5";
    // Parent 99 does not exist, so record 2 goes to the top level, after book 1 in position order.
    QTest::newRow("unknown parent goes to the top") << "1:-1:b 2:99 3:1" << "1(3),2";
    // Any negative parent means top level, not only -1.
    QTest::newRow("negative parent") << "1:-1:b 2:-7 3:-1" << "1,2,3";
    // Id 0 is an ordinary id, not a marker for "no parent".
    QTest::newRow("id 0 is a parent") << "0:-1:b 1:0" << "0(1)";
    // Record 2 names parent 1, which comes later in position order, and 2 stays at the top level
    // instead of moving under 1.
    QTest::newRow("parent later in position order") << "2:1 1:-1:b 3:1" << "2,1(3)";
    QTest::newRow("own parent") << "1:1:b 2:1" << "1(2)";
    // In a two-record loop, 1 lands at the top and 2 under it.
    QTest::newRow("parent loop") << "1:2:b 2:1:b" << "1(2)";
    // A parent does not have to be a book for its children to nest under it.
    QTest::newRow("parent is a topic") << "1:-1 2:1" << "1(2)";
    // The first node of an id in depth-first order is the parent, not the first built.
    QTest::newRow("duplicate ids") << "5:-1:b 7:-1:b 7:5:b 9:7" << "5(7(9)),7";
    // An empty spec gives a root with no children.
    QTest::newRow("empty") << "" << "";
}

void TestDocTopics::buildTopicTree()
{
    QFETCH(QString, records);
    QFETCH(QString, tree);
    // The root is a synthetic node with id -1 and no parent, and it owns the whole tree.
    const auto root = tableOf(records).buildTree();
    QCOMPARE(root->Id, -1);
    QVERIFY(!root->Parent);
    QCOMPARE(shape(root.get()), tree);
    // Only the top level is checked for parent back-links.
    for (const auto &child : root->Children)
        QCOMPARE(child->Parent, root.get());
}

void TestDocTopics::tableIsReadInPositionOrder()
{
    TDocTopicTable table;
    // Record i gets position positions[i]; ids follow append order: 1, 2, 3.
    const int positions[] = {2, 0, 1};
    for (int i = 0; i < 3; ++i) {
        TDocTopicRecord r;
        r.isBook = i == 1;
        // Parent 2 is the id the second append, the book, receives.
        r.parentBook = i == 1 ? -1 : 2;
        r.title = QStringLiteral("T%1").arg(i + 1);
        r.expanded = i == 1;
        r.position = positions[i];
        table.append(r);
    }
    const TDocTopicTable read = TDocTopicTable::fromBytes(table.toBytes(), QStringLiteral("doc.xml"));
    // Rows are read back sorted by position: position 0 is id 2, position 1 is id 3, position 2 is
    // id 1.
    QCOMPARE(read.count(), 3);
    QCOMPARE(read.record(0).id, 2);
    QCOMPARE(read.record(1).id, 3);
    QCOMPARE(read.record(2).id, 1);
    const auto root = read.buildTree();
    // Children of book 2 follow position order, so 3 comes before 1.
    QCOMPARE(shape(root.get()), QStringLiteral("2(3,1)"));
    const TDocTopic *book = root->Children.front().get();
    QVERIFY(book->IsBook);
    QVERIFY(book->Expanded);
    QCOMPARE(book->Title, QStringLiteral("T2"));
    // Once read, id 1 sits in row 2; an unknown id gives -1.
    QCOMPARE(read.rowOf(1), 2);
    QCOMPARE(read.rowOf(42), -1);
}

void TestDocTopics::findTopicIsDepthFirst()
{
    // 3 occurs twice: under 1/2 and at the top level after 1.
    const auto root = tableOf(QStringLiteral("1:-1:b 2:1:b 3:2 3:-1 4:-1")).buildTree();
    // Depth-first means the nested 3 under 1/2 is found before the top-level 3, even though the
    // top-level one is closer to the root.
    QCOMPARE(pathOf(FindTopic(root.get(), 3)), QStringLiteral("1/2/3"));
    QCOMPARE(pathOf(FindTopic(root.get(), 4)), QStringLiteral("4"));
    // The search includes the start node, so -1 returns the root.
    QCOMPARE(FindTopic(root.get(), -1), root.get());
    QVERIFY(!FindTopic(root.get(), 99));
    TDocTopic *book = FindTopic(root.get(), 2);
    QCOMPARE(FindTopic(book, 2), book);
    // The search stays within the subtree, so top-level 4 is not found from book 2.
    QVERIFY(!FindTopic(book, 4));
    QVERIFY(!FindTopic(static_cast<TDocTopic *>(nullptr), 1));
}

void TestDocTopics::firstTopic_data()
{
    QTest::addColumn<QString>("records");
    QTest::addColumn<int>("book");
    QTest::addColumn<int>("first");
    // FirstTopic skips empty book 2 and returns topic 3.
    QTest::newRow("empty book then topic") << "1:-1:b 2:1:b 3:1" << 1 << 3;
    // Topic 4 inside book 2 comes before topic 3 in depth-first order.
    QTest::newRow("books on the way come first") << "1:-1:b 2:1:b 4:2 3:1" << 1 << 4;
    QTest::newRow("only empty books") << "1:-1:b 2:1:b 3:2:b 4:-1" << 1 << -1;
    // Book 1 is empty; topic 2 outside it does not count.
    QTest::newRow("empty book") << "1:-1:b 2:-1" << 1 << -1;
    // From the root the walk enters book 1 and finds 3 before reaching top-level topic 2.
    QTest::newRow("the root") << "1:-1:b 2:-1 3:1" << -1 << 3;
    QTest::newRow("no topic at all") << "1:-1:b" << -1 << -1;
}

void TestDocTopics::firstTopic()
{
    QFETCH(QString, records);
    QFETCH(int, book);
    QFETCH(int, first);
    const auto root = tableOf(records).buildTree();
    // For the root rows, book -1 makes FindTopic return the root itself.
    const TDocTopic *found = FirstTopic(FindTopic(root.get(), book));
    if (first < 0) {
        QVERIFY(!found);
    } else {
        QVERIFY(found);
        QCOMPARE(found->Id, first);
        QVERIFY(!found->IsBook);
    }
}

void TestDocTopics::deepTreeNeedsNoRecursion()
{
    // Each record the child of the one before, worked on in a thread with a small
    // stack: a walk or a destructor that recursed per level would overflow it.
    const int depth = 20000;
    // A minimal file with four fields; each record is a book.
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<records>\n<fields>"
                     "<field name=\"id_topic\" type=\"autoinc\"/><field name=\"parent_book\" type=\"integer\"/>"
                     "<field name=\"isbook\" type=\"boolean\"/><field name=\"position\" type=\"integer\"/></fields>\n";
    // Record i+1 names parent i, so record 1's parent 0 does not exist and it goes to the top, and
    // the chain runs 20000 levels down.
    for (int i = 0; i < depth; ++i)
        xml += QStringLiteral("<record><id_topic>%1</id_topic><parent_book>%2</parent_book><isbook>yes</isbook>"
                              "<position>%1</position></record>\n")
                   .arg(i + 1)
                   .arg(i)
                   .toUtf8();
    xml += "</records>\n";
    const TDocTopicTable table = TDocTopicTable::fromBytes(xml, QStringLiteral("deep.xml"));
    int lastParent = 0;
    bool topicFound = true;
    // Results go out through references and are read only after wait returns.
    std::unique_ptr<QThread> thread(QThread::create([&] {
        auto root = table.buildTree();
        const TDocTopic *last = FindTopic(root.get(), depth);
        lastParent = last ? last->Parent->Id : -1;
        topicFound = FirstTopic(root.get()) != nullptr;
        // The tree is released inside the thread, so its destruction also runs on the small stack.
        root.reset();
    }));
    thread->setStackSize(256 * 1024);
    thread->start();
    // A 60-second limit makes a stuck walk fail the test instead of hanging it.
    QVERIFY(thread->wait(60000));
    QCOMPARE(lastParent, depth - 1);
    QVERIFY(!topicFound);
}

void TestDocTopics::roundTripKeepsBytesAndPages()
{
    TDocTopicTable table;
    TDocTopicRecord book;
    // "&" and "<" must be escaped in the XML and come back unchanged.
    book.title = QStringLiteral("Guide & <Notes>");
    book.isBook = true;
    book.expanded = true;
    book.position = 0;
    // append returns the new row; the id the table gave it is read back from that row.
    const int bookId = table.record(table.append(book)).id;
    // A non-ASCII title and leading blanks and a tab check that text and whitespace survive
    // storage.
    TDocTopicRecord topic = pageRecord(QStringLiteral("Start\u00e9"), QStringLiteral("  leading blanks\tand a tab "));
    topic.parentBook = bookId;
    topic.milestone = QStringLiteral("{11111111-2222-3333-4444-555555555555}");
    // Milliseconds on the modify date check that sub-second time survives the round trip.
    topic.modifyDate = QDateTime(QDate(2024, 6, 2), QTime(8, 30, 15, 250), Qt::UTC);
    topic.position = 1;
    table.append(topic);
    // A record with no page and default fields; its parentBook is expected to read back as -1.
    TDocTopicRecord empty;
    empty.title = QStringLiteral("Empty");
    empty.position = 2;
    table.append(empty);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("documentation.xml"));
    table.save(file);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray saved = f.readAll();
    // Pages are stored as readable text, not as an encoded blob.
    QVERIFY(saved.contains("leading blanks"));

    const TDocTopicTable read = TDocTopicTable::load(file);
    // Reserialising the loaded table must reproduce the saved file byte for byte.
    QCOMPARE(read.toBytes(), saved);
    QCOMPARE(read.count(), 3);
    const TDocTopicRecord r = read.record(1);
    QCOMPARE(r.title, topic.title);
    QCOMPARE(r.author, topic.author);
    QCOMPARE(r.status, 3);
    QCOMPARE(r.milestone, topic.milestone);
    QCOMPARE(r.parentBook, bookId);
    QCOMPARE(r.createDate, topic.createDate);
    QCOMPARE(r.modifyDate, topic.modifyDate);
    QCOMPARE(r.content, topic.content);
    QCOMPARE(r.style, topic.style);
    QCOMPARE(r.position, 1);
    QCOMPARE(read.record(0).title, book.title);
    QVERIFY(read.record(0).expanded);

    RichPage page;
    // Loading the stored content and style back into a page must give back the same content and
    // style text.
    page.load(r.content, r.style);
    QCOMPARE(page.content(), topic.content);
    QCOMPARE(page.styleText(), topic.style);
    QVERIFY(page.document()->toPlainText().startsWith(QStringLiteral("  leading blanks\tand a tab ")));

    // An empty page stores nothing and reads back as an empty page.
    const TDocTopicRecord e = read.record(2);
    QVERIFY(e.content.isEmpty());
    QVERIFY(e.style.isEmpty());
    QCOMPARE(e.parentBook, -1);
    RichPage emptyPage;
    emptyPage.load(e.content, e.style);
    QVERIFY(emptyPage.isEmpty());
}

void TestDocTopics::oneChangedTopicChangesOnlyItsLines()
{
    TDocTopicTable table;
    for (int i = 0; i < 3; ++i) {
        // Three records, each with its own page.
        TDocTopicRecord r = pageRecord(QStringLiteral("Topic %1").arg(i + 1), QStringLiteral("Text of topic %1\n").arg(i + 1));
        r.position = i;
        table.append(r);
    }
    const QByteArray before = table.toBytes();
    TDocTopicRecord changed = table.record(1);
    RichPage page;
    page.load(changed.content, changed.style);
    QTextCursor cursor(page.document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("An added sentence."));
    changed.content = page.content();
    changed.style = page.styleText();
    // The modify date is moved too, so the date line changes along with the page text.
    changed.modifyDate = changed.modifyDate.addDays(1);
    table.setRecord(1, changed);
    const QByteArray after = table.toBytes();
    QVERIFY(before != after);

    const QList<QByteArray> a = before.split('\n'), b = after.split('\n');
    // head counts equal leading lines and tail counts equal trailing lines; tail is bounded so the
    // two never overlap.
    qsizetype head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head])
        ++head;
    qsizetype tail = 0;
    while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    // Everything before the changed lines ends inside record 2, everything after starts there.
    const QByteArray prefix = a.mid(0, head).join('\n');
    // Two "<record>" tags and record 2's id in the unchanged prefix mean the first changed line
    // lies inside record 2, after its id.
    QCOMPARE(prefix.count("<record>"), 2);
    QVERIFY(prefix.contains("<id_topic>2</id_topic>"));
    const QByteArray suffix = a.mid(a.size() - tail).join('\n');
    // The suffix holds record 3's opening and closing tags plus record 2's closing tag.
    QCOMPARE(suffix.count("<record>"), 1);
    QCOMPARE(suffix.count("</record>"), 2);
    // "record>" matches both opening and closing tags, so no changed line moves a record boundary.
    for (const QByteArray &line : a.mid(head, a.size() - head - tail) + b.mid(head, b.size() - head - tail))
        QVERIFY2(!line.contains("record>"), line.constData());
}

void TestDocTopics::missingFileIsEmpty()
{
    QTemporaryDir dir;
    const TDocTopicTable table = TDocTopicTable::load(dir.filePath(QStringLiteral("none.xml")));
    QCOMPARE(table.count(), 0);
    // A missing file gives an empty table that still has the full list of 13 fields.
    QCOMPARE(table.table().fieldCount(), 13);
    QVERIFY(table.buildTree()->Children.empty());
}

void TestDocTopics::olderFieldListsAreCompleted()
{
    // Fewer fields, in another order, plus one this program does not know.
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<records next-id=\"9\">\n<fields>"
                           "<field name=\"title\" type=\"string\" size=\"255\"/><field name=\"extra\" type=\"memo\"/>"
                           "<field name=\"id_topic\" type=\"autoinc\"/><field name=\"position\" type=\"integer\"/>"
                           "</fields>\n<record><title>B</title><extra>x</extra><id_topic>4</id_topic><position>1</position></record>\n"
                           "<record><title>A</title><id_topic>3</id_topic><position>0</position></record>\n</records>\n";
    TDocTopicTable table = TDocTopicTable::fromBytes(xml, QStringLiteral("old.xml"));
    // 13 known fields plus the unknown "extra" make 14.
    QCOMPARE(table.table().fieldCount(), 14);
    // The known fields are put in TopicFields order and the missing ones are added; the unknown
    // field is kept after them.
    for (int i = 0; i < 13; ++i)
        QCOMPARE(table.table().fields().at(i).name, TDocTopicTable::TopicFields().at(i).name);
    // Row 0 is "A" because it has position 0; its absent parent_book defaults to -1.
    QCOMPARE(table.record(0).title, QStringLiteral("A"));
    QCOMPARE(table.record(0).parentBook, -1);
    QCOMPARE(table.record(1).id, 4);
    // The unknown field's value is kept on its row.
    QCOMPARE(table.table().value(1, QStringLiteral("extra")).toString(), QStringLiteral("x"));
    // The check only requires the new id to be above 4, the highest id read.
    QVERIFY(table.record(table.append(TDocTopicRecord())).id >= 5);
}

void TestDocTopics::malformedFiles_data()
{
    // A valid file head with three fields, used by the cases that break the record body.
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<records>\n<fields>"
                            "<field name=\"id_topic\" type=\"autoinc\"/><field name=\"parent_book\" type=\"integer\"/>"
                            "<field name=\"position\" type=\"integer\"/></fields>\n";
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("not XML") << QByteArray("TPF0\x01\x02 binary table");
    QTest::newRow("other root") << QByteArray("<?xml version=\"1.0\"?><roadmap/>");
    QTest::newRow("no field list") << QByteArray("<?xml version=\"1.0\"?><records><record/></records>");
    QTest::newRow("cut short") << head + "<record><id_topic>1</id";
    QTest::newRow("text for a number") << head + "<record><parent_book>abc</parent_book></record></records>";
    QTest::newRow("huge number") << head + "<record><position>99999999999999999999</position></record></records>";
    // One more than 2^32, too large for a 32-bit id.
    QTest::newRow("huge id") << head + "<record><id_topic>4294967297</id_topic></record></records>";
    // parent_book is declared as a string, while the table expects an integer field.
    QTest::newRow("field of another type")
        << QByteArray("<?xml version=\"1.0\"?><records><fields><field name=\"parent_book\" type=\"string\"/></fields>"
                      "<record><parent_book>x</parent_book></record></records>");
}

void TestDocTopics::malformedFiles()
{
    QFETCH(QByteArray, bytes);
    try {
        TDocTopicTable::fromBytes(bytes, QStringLiteral("documentation.xml"));
        // Reaching this line means fromBytes accepted the bytes without throwing.
        QFAIL("a damaged file was read");
    } catch (const AppError &e) {
        // The error message must name the file passed to fromBytes.
        QVERIFY2(e.message().contains(QStringLiteral("documentation.xml")), qPrintable(e.message()));
    }
}

QTEST_MAIN(TestDocTopics)
#include "tst_DocTopics.moc"
