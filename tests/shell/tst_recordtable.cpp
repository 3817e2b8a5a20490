/*
 * Unit tests for RecordTable, a typed table kept as an XML file. Every field type must survive
 * save and load. The written bytes must be stable and change only on the lines of an edited
 * record. A file made with an older field list must merge with the current list, and a damaged
 * file must raise AppError without being rewritten. Auto-increment ids, locate, sorting, string
 * truncation and value conversion are also pinned down. Tables come from allFields() or sample(),
 * are serialised with toBytes or save, and are read back with fromBytes or load.
 */
#include "AppError.h"
#include "RecordTable.h"
#include "TestFiles.h"

#include <QTemporaryDir>
#include <QTest>

class TestRecordTable : public QObject
{
    Q_OBJECT
private slots:
    void roundTripEveryType_data();
    void roundTripEveryType();
    void stableBytes();
    void oneChangedRecordChangesOnlyItsLines();
    void olderFieldList();
    void damagedFiles_data();
    void damagedFiles();
    void autoIncrement();
    void locateAndSort();
    void stringSizeAndConversions();
};

// One field of each type; title is the only one with a size and the only required one, which
// roundTripEveryType checks as fields().at(1) after a reload.
static QList<RecordTable::Field> allFields()
{
    return {{"id", RecordTable::AutoInc},          {"title", RecordTable::String, 20, true},
            {"count", RecordTable::Integer},       {"hours", RecordTable::Float},
            {"day", RecordTable::Date},            {"stamp", RecordTable::DateTime},
            {"done", RecordTable::Boolean},        {"notes", RecordTable::Memo},
            {"data", RecordTable::Blob}};
}

void TestRecordTable::roundTripEveryType_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("string") << "title" << QVariant(QString::fromUtf8("Grüße & <tags>"));
    QTest::newRow("integer") << "count" << QVariant(-42);
    QTest::newRow("float") << "hours" << QVariant(7.1);
    // 0.1 + 0.2 is not exactly 0.3, so this row passes only if floats are written with all their
    // significant digits.
    QTest::newRow("float full precision") << "hours" << QVariant(0.1 + 0.2);
    QTest::newRow("date") << "day" << QVariant(QDate(2006, 3, 31));
    QTest::newRow("date-time") << "stamp" << QVariant(QDateTime(QDate(2026, 12, 16), QTime(8, 30, 15, 250)));
    QTest::newRow("boolean true") << "done" << QVariant(true);
    QTest::newRow("boolean false") << "done" << QVariant(false);
    QTest::newRow("memo") << "notes" << QVariant(QStringLiteral("line 1\r\nline 2\n\ttabbed ]]>"));
    // The length 11 is given explicitly so the leading NUL byte does not cut the array short.
    QTest::newRow("blob") << "data" << QVariant(QByteArray("\x00\x01\xff binary", 11));
    // An invalid QVariant must come back invalid, not as 0.
    QTest::newRow("null stays null") << "count" << QVariant();
}

void TestRecordTable::roundTripEveryType()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    RecordTable t(allFields());
    const int row = t.append();
    t.setValue(row, field, value);
    QTemporaryDir tmp;
    t.save(tmp.filePath("t.xml"));
    const RecordTable back = RecordTable::load(tmp.filePath("t.xml"));
    QCOMPARE(back.fieldCount(), t.fieldCount());
    QCOMPARE(back.fields().at(1).size, 20);
    QVERIFY(back.fields().at(1).required);
    QCOMPARE(back.recordCount(), 1);
    QCOMPARE(back.value(0, field), value);
    // Only one field was set, yet the first appended row still received id 1.
    QCOMPARE(back.value(0, "id"), QVariant(1));
}

// Builds rows 0 to rows-1 with title "Row i", hours i*0.5 and day 2026-01-01 plus i days; every
// other field stays null.
static RecordTable sample(int rows)
{
    RecordTable t(allFields());
    for (int i = 0; i < rows; ++i) {
        const int r = t.append();
        t.setValue(r, "title", QStringLiteral("Row %1").arg(i));
        t.setValue(r, "hours", i * 0.5);
        t.setValue(r, "day", QDate(2026, 1, 1).addDays(i));
    }
    return t;
}

void TestRecordTable::stableBytes()
{
    const RecordTable t = sample(5);
    const QByteArray bytes = t.toBytes();
    // Reading the bytes and writing them again must give the same bytes, so a load and save with
    // no edits leaves a file unchanged.
    QCOMPARE(RecordTable::fromBytes(bytes, "mem").toBytes(), bytes);
    // After five appends next-id is 6, one past the highest id handed out.
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\"?>\n\n<records next-id=\"6\">\n   <fields>\n"));
}

void TestRecordTable::oneChangedRecordChangesOnlyItsLines()
{
    RecordTable t = sample(50);
    const QList<QByteArray> before = t.toBytes().split('\n');
    t.setValue(25, "title", QStringLiteral("Changed"));
    const QList<QByteArray> after = t.toBytes().split('\n');
    QCOMPARE(after.size(), before.size());
    int changed = 0;
    for (int i = 0; i < before.size(); ++i)
        changed += before.at(i) != after.at(i);
    // Only the title line of row 25 differs; no other line moves, so the line count matches as
    // well.
    QCOMPARE(changed, 1);
}

void TestRecordTable::olderFieldList()
{
    // A file from an older field list: "extra" is gone from the program, "added" is new.
    const QByteArray old = "<?xml version=\"1.0\"?>\n\n<records next-id=\"3\">\n   <fields>\n"
                           "      <field name=\"id\" type=\"autoinc\"/>\n"
                           "      <field name=\"extra\" type=\"string\" size=\"10\"/>\n   </fields>\n"
                           "   <record>\n      <id>1</id>\n      <extra>kept</extra>\n   </record>\n"
                           "   <record>\n      <id>2</id>\n   </record>\n</records>\n";
    RecordTable t = RecordTable::fromBytes(old, "old.xml");
    // "extra" is in the file but not in this list and is kept; "added" is new; so there are three
    // fields: id, extra and added.
    t.ensureFields({{"id", RecordTable::AutoInc}, {"added", RecordTable::Integer}});
    QCOMPARE(t.fieldCount(), 3);
    QCOMPARE(t.value(0, "extra"), QVariant(QStringLiteral("kept")));
    QVERIFY(t.value(1, "added").isNull());
    t.setValue(1, "added", 5);
    const RecordTable back = RecordTable::fromBytes(t.toBytes(), "mem");
    QCOMPARE(back.value(1, "added"), QVariant(5));
    QCOMPARE(back.value(0, "extra"), QVariant(QStringLiteral("kept")));
}

void TestRecordTable::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("messagePart");
    // A truncated document must produce a message that names the file it came from.
    QTest::newRow("truncated") << QByteArray("<?xml version=\"1.0\"?>\n\n<records>\n   <fields>\n") << "t.xml";
    QTest::newRow("other root") << QByteArray("<other/>") << "not a record table";
    QTest::newRow("no fields") << QByteArray("<records/>") << "field list is missing";
    QTest::newRow("unknown type") << QByteArray("<records><fields><field name=\"a\" type=\"x\"/></fields></records>")
                                  << "unknown type";
    QTest::newRow("bad number") << QByteArray("<records><fields><field name=\"a\" type=\"integer\"/></fields>"
                                              "<record><a>12x</a></record></records>")
                                << "record 1 holds \"12x\" in field \"a\"";
    QTest::newRow("bad date") << QByteArray("<records><fields><field name=\"d\" type=\"date\"/></fields>"
                                            "<record><d>2026-13-01</d></record></records>")
                              << "field \"d\"";
}

void TestRecordTable::damagedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, messagePart);
    QTemporaryDir tmp;
    const QString file = tmp.filePath("t.xml");
    TestFiles::write(file, bytes);
    try {
        RecordTable::load(file);
        QFAIL("no error");
    } catch (const AppError &e) {
        QVERIFY2(e.message().contains(messagePart), qPrintable(e.message()));
    }
    QCOMPARE(TestFiles::read(file), bytes); // the reader never writes
}

void TestRecordTable::autoIncrement()
{
    RecordTable t(allFields());
    t.append();
    t.append();
    // Removing row 1 drops id 2; the next append lands at row 1 and gets id 3, not 2.
    t.remove(1);
    QCOMPARE(t.append(), 1);
    QCOMPARE(t.value(1, "id"), QVariant(3)); // ids are never reused
    // A file whose next-id lags behind its records still hands out fresh ids.
    QByteArray bytes = t.toBytes();
    // Three ids were handed out, so next-id is 4; forcing it to 1 checks that the next id still
    // comes after the highest stored id, 3.
    bytes.replace("next-id=\"4\"", "next-id=\"1\"");
    RecordTable back = RecordTable::fromBytes(bytes, "mem");
    QCOMPARE(back.value(back.append(), "id"), QVariant(4));
}

void TestRecordTable::locateAndSort()
{
    RecordTable t = sample(4);
    // A null hours value makes the sorts below decide where nulls go.
    t.setValue(2, "hours", QVariant());
    QCOMPARE(t.locate("title", "Row 3"), 3);
    QCOMPARE(t.locate("title", "Row 9"), -1);
    QCOMPARE(t.locate("day", QDate(2026, 1, 2)), 1);
    // Descending by hours puts Row 3 (1.5) first.
    t.sortBy("hours", false);
    QCOMPARE(t.value(0, "title").toString(), QStringLiteral("Row 3"));
    QVERIFY(t.value(3, "hours").isNull()); // null sorts last when descending
    t.sortBy("hours");
    // Ascending puts the null first, followed by Row 0 at 0.0.
    QVERIFY(t.value(0, "hours").isNull());
    QCOMPARE(t.value(1, "title").toString(), QStringLiteral("Row 0"));
}

void TestRecordTable::stringSizeAndConversions()
{
    RecordTable t(allFields());
    const int r = t.append();
    t.setValue(r, "title", QString(30, 'x'));
    // Title has size 20, so a 30-character value is cut to 20 characters rather than refused.
    QCOMPARE(t.value(r, "title").toString().size(), 20);
    t.setValue(r, "day", QDateTime(QDate(2026, 5, 4), QTime(13, 0)));
    // A date-time stored in a date field keeps only its date.
    QCOMPARE(t.value(r, "day"), QVariant(QDate(2026, 5, 4)));
    t.setValue(r, "count", QStringLiteral("17"));
    // The text "17" becomes the integer 17 in an integer field.
    QCOMPARE(t.value(r, "count"), QVariant(17));
    // A field name containing a blank is refused.
    QVERIFY_THROWS_EXCEPTION(AppError, t.setFields({{"bad name", RecordTable::String}}));
}

QTEST_GUILESS_MAIN(TestRecordTable)
#include "tst_recordtable.moc"
