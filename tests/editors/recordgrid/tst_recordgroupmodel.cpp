/*
 * Checks RecordGroupModel as a tree over a RecordTableModel. The top rows are groups built from
 * one column's values, the children are each group's records, and the model keeps per-group and
 * overall sums of another column. Each test builds a Fixture whose table feeds the grouping model,
 * grouped on column 1 and summed over column 2, then changes the table or the grouping and reads
 * the tree back through layout(). Both models run under QAbstractItemModelTester, so any
 * inconsistent signal or index during these changes fails the test.
 */
#include "RecordGroupModel.h"
#include "RecordTableModel.h"
#include "ScriptedUserInteraction.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

// Records with a name, a group number and a value; grouped by "Grp", summed over "Value".
class TestRecordGroupModel : public QObject
{
    Q_OBJECT

    static QList<RecordTable::Field> fields()
    {
        // Name is a string cut to 20 characters and required, as requiredFieldRefusesEmptyValue
        // shows. Grp is an integer and Value a float.
        return {{QStringLiteral("Name"), RecordTable::String, 20, true},
                {QStringLiteral("Grp"), RecordTable::Integer, 0, false},
                {QStringLiteral("Value"), RecordTable::Float, 0, false}};
    }

    struct Fixture
    {
        // Members are built in declaration order, so both testers attach while the models are
        // still empty and then watch setTable and setSourceModel. They are destroyed before the
        // models they watch.
        RecordTableModel table;
        RecordGroupModel groups;
        QAbstractItemModelTester tableTester{&table, QAbstractItemModelTester::FailureReportingMode::QtTest};
        QAbstractItemModelTester groupTester{&groups, QAbstractItemModelTester::FailureReportingMode::QtTest};

        explicit Fixture(const QList<std::tuple<QString, QVariant, double>> &rows)
        {
            // A plain RecordTable is filled first and handed over in one setTable call. grp may be
            // an empty QVariant, which gives a record with no grouping value.
            RecordTable t(fields());
            for (const auto &[name, grp, value] : rows) {
                const int r = t.append();
                t.setValue(r, 0, name);
                t.setValue(r, 1, grp);
                t.setValue(r, 2, value);
            }
            table.setTable(t);
            groups.setSourceModel(&table);
            groups.setGrouping(1);
            groups.setSumField(2);
        }
        // "group caption: names" per group.
        QStringList layout() const
        {
            // Group captions come from column 0 of the group rows and record names from column 0
            // of their children, for example "2:a,c".
            QStringList result;
            for (int g = 0; g < groups.rowCount(); ++g) {
                const QModelIndex gi = groups.index(g, 0);
                QStringList names;
                for (int r = 0; r < groups.rowCount(gi); ++r)
                    names.append(groups.index(r, 0, gi).data().toString());
                result.append(gi.data().toString() + QLatin1Char(':') + names.join(QLatin1Char(',')));
            }
            return result;
        }
    };

private slots:
    void groupsAndSums()
    {
        // Group row 2 sums 1.5 + 3 = 4.5, and the whole table sums 1.5 + 2 + 3 + 4 = 10.5. Child 1
        // of group row 2 is c, source row 2, and indexOfSourceRow maps that row at column 1 to the
        // same child at column 1.
        Fixture f({{"a", 2, 1.5}, {"b", 1, 2}, {"c", 2, 3}, {"d", QVariant(), 4}});
        // Empty grouping values come first; groups in value order, records in table order.
        QCOMPARE(f.layout(), QStringList({":d", "1:b", "2:a,c"}));
        QCOMPARE(f.groups.groupSum(2), 4.5);
        QCOMPARE(f.groups.total(), 10.5);
        QVERIFY(f.groups.isGroup(f.groups.index(0, 0)));
        QCOMPARE(f.groups.sourceRow(f.groups.index(1, 0, f.groups.index(2, 0))), 2);
        QCOMPARE(f.groups.indexOfSourceRow(2, 1), f.groups.index(1, 1, f.groups.index(2, 0)));
        QVERIFY(!(f.groups.flags(f.groups.index(0, 0)) & Qt::ItemIsEditable));
    }

    void customCompareAndCaption()
    {
        // 12 and 15 share the tens digit 1, while 21 has 2. The first caption takes 12, with sum 1
        // + 3 = 4 over 2 records.
        Fixture f({{"a", 12, 1}, {"b", 21, 2}, {"c", 15, 3}});
        // Tens decide the group; the caption names the first record's value.
        f.groups.setGrouping(1, [](const QVariant &a, const QVariant &b) { return a.toInt() / 10 - b.toInt() / 10; });
        f.groups.setGroupText([](const QVariant &first, double sum, int count) {
            return QStringLiteral("%1 (%2/%3)").arg(first.toInt()).arg(sum).arg(count);
        });
        QCOMPARE(f.layout(), QStringList({"12 (4/2):a,c", "21 (2/1):b"}));
    }

    void insertAndRemoveRecords()
    {
        Fixture f({{"a", 1, 1}, {"b", 3, 2}});
        QSignalSpy totals(&f.groups, &RecordGroupModel::totalsChanged);
        // The appended c opens group 2 between groups 1 and 3, and the total becomes 1 + 2 + 5 =
        // 8.
        f.table.appendRecord({{0, QStringLiteral("c")}, {1, 2}, {2, 5.0}});
        QCOMPARE(f.layout(), QStringList({"1:a", "2:c", "3:b"}));
        QCOMPARE(f.groups.total(), 8.0);
        QVERIFY(!totals.isEmpty());
        // z is inserted at the top and then given group 3. The table now reads z, a, b, c, so b
        // moves from source row 1 to row 2.
        f.table.insertRows(0, 1);
        f.table.setData(f.table.index(0, 0), QStringLiteral("z"));
        f.table.setData(f.table.index(0, 1), 3);
        QCOMPARE(f.layout(), QStringList({"1:a", "2:c", "3:z,b"}));
        // The mapping follows the shifted record numbers.
        QCOMPARE(f.groups.sourceRow(f.groups.index(1, 0, f.groups.index(2, 0))), 2);
        // What remains is c and b, 5 + 2 = 7. Removing those two as well leaves no groups and a
        // total of 0.
        f.table.removeRows(0, 2); // z and a: group 1 disappears
        QCOMPARE(f.layout(), QStringList({"2:c", "3:b"}));
        QCOMPARE(f.groups.total(), 7.0);
        f.table.removeRows(0, 2);
        QCOMPARE(f.groups.rowCount(), 0);
        QCOMPARE(f.groups.total(), 0.0);
    }

    void changedGroupValueMovesTheRecord_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QStringList>("expected");
        // Rows start as a and b in group 1 and c in group 2. A moved record joins its new group in
        // table order, a group left empty disappears, a record alone in its group keeps its place
        // when only the value changes, and an empty value moves the record to the front.
        QTest::newRow("into another group") << 0 << QVariant(2) << QStringList({"1:b", "2:a,c"});
        QTest::newRow("into a new group") << 1 << QVariant(5) << QStringList({"1:a", "2:c", "5:b"});
        QTest::newRow("last of its group") << 2 << QVariant(1) << QStringList({"1:a,b,c"});
        QTest::newRow("alone, in place") << 2 << QVariant(3) << QStringList({"1:a,b", "3:c"});
        QTest::newRow("to empty") << 2 << QVariant() << QStringList({":c", "1:a,b"});
    }
    void changedGroupValueMovesTheRecord()
    {
        QFETCH(int, row);
        QFETCH(QVariant, value);
        QFETCH(QStringList, expected);
        Fixture f({{"a", 1, 1}, {"b", 1, 2}, {"c", 2, 3}});
        // The persistent index taken at column 2 must still point at the same record and column
        // after the move, and the group sums must still add up to 1 + 2 + 3 = 6.
        const QPersistentModelIndex tracked = f.groups.indexOfSourceRow(row, 2);
        QVERIFY(f.groups.setData(QModelIndex(tracked).siblingAtColumn(1), value));
        QCOMPARE(f.layout(), expected);
        // A view's current row would follow the record.
        QVERIFY(tracked.isValid());
        QCOMPARE(f.groups.sourceRow(tracked), row);
        QCOMPARE(tracked.column(), 2);
        double sum = 0;
        for (int g = 0; g < f.groups.groupCount(); ++g)
            sum += f.groups.groupSum(g);
        QCOMPARE(sum, 6.0);
    }

    void sortWithinGroups()
    {
        Fixture f({{"b", 1, 3}, {"a", 1, 1}, {"c", 1, 2}, {"d", 2, 9}});
        const QPersistentModelIndex b = f.groups.indexOfSourceRow(0, 0);
        // Sorting by name puts b, source row 0, second in group 1, and the persistent index
        // follows it there.
        f.groups.sort(0, Qt::AscendingOrder);
        QCOMPARE(f.layout(), QStringList({"1:a,b,c", "2:d"}));
        QCOMPARE(f.groups.sourceRow(b), 0);
        QCOMPARE(b.row(), 1);
        // Sorted by value descending, group 1 reads b 3, c 2, a 1. Giving a, source row 1, the
        // value 10 moves it first under the active sort, and sort(-1) restores table order b, a,
        // c.
        f.groups.sort(2, Qt::DescendingOrder);
        QCOMPARE(f.layout(), QStringList({"1:b,c,a", "2:d"}));
        // A changed value takes its sorted place.
        f.table.setData(f.table.index(1, 2), 10.0);
        QCOMPARE(f.layout(), QStringList({"1:a,b,c", "2:d"}));
        f.groups.sort(-1);
        QCOMPARE(f.layout(), QStringList({"1:b,a,c", "2:d"}));
    }

    void lookupColumnsShowAndSortByText()
    {
        Fixture f({{"x", 1, 1}, {"y", 1, 2}});
        // Lookup texts replace values for display, while EditRole keeps the stored value. A value
        // without a choice shows empty text, and sorting compares the texts, so "one" comes after
        // "none".
        f.table.setLookup(1, {{QVariant(), QStringLiteral("none"), {}}, {1, QStringLiteral("one"), {}}});
        QCOMPARE(f.table.index(0, 1).data().toString(), QStringLiteral("one"));
        QCOMPARE(f.table.index(0, 1).data(Qt::EditRole).toInt(), 1);
        f.table.setData(f.table.index(1, 1), QVariant());
        QCOMPARE(f.table.index(1, 1).data().toString(), QStringLiteral("none"));
        f.table.setData(f.table.index(1, 1), 7);
        QCOMPARE(f.table.index(1, 1).data().toString(), QString()); // no matching choice
        QVERIFY(f.table.compareForSort(1, 1, QVariant()) > 0);      // "one" after "none"
    }

    void newLookupTextsReorderManyRecords()
    {
        // Enough records that the model regroups in one pass.
        QList<std::tuple<QString, QVariant, double>> rows;
        // Grp alternates 0 and 1, and Value cycles 0, 1, 2. Of the 100 even records, 34 have value
        // 0 (records 0, 6, ..., 198). Renaming that value's text from a to z moves them after the
        // 66 others, so record 0 goes from row 0 to row 66 of its group. The total is 66 full
        // cycles of 3, plus 0 and 1 from records 198 and 199, which makes 199.
        for (int i = 0; i < 200; ++i)
            rows.append({QString::number(i), i % 2, double(i % 3)});
        Fixture f(rows);
        f.table.setLookup(2, {{0.0, QStringLiteral("a"), {}}, {1.0, QStringLiteral("b"), {}}, {2.0, QStringLiteral("c"), {}}});
        f.groups.sort(2, Qt::AscendingOrder);
        const QPersistentModelIndex tracked = f.groups.indexOfSourceRow(0, 0); // value 0: "a", first
        QCOMPARE(tracked.row(), 0);
        f.table.setLookup(2, {{0.0, QStringLiteral("z"), {}}, {1.0, QStringLiteral("b"), {}}, {2.0, QStringLiteral("c"), {}}});
        QCOMPARE(f.groups.sourceRow(tracked), 0);
        QCOMPARE(tracked.row(), 66); // first of the 34 even records with "z", after the 66 others
        QCOMPARE(f.groups.groupCount(), 2);
        QCOMPARE(f.groups.total(), 199.0);
    }

    void requiredFieldRefusesEmptyValue()
    {
        // Collects the message raised when the refused value is set.
        ScriptedUserInteraction ui;
        Fixture f({{"a", 1, 1}});
        QSignalSpy edited(&f.table, &RecordTableModel::contentEdited);
        // A value of only spaces counts as empty for the required Name field.
        QVERIFY(!f.table.setData(f.table.index(0, 0), QStringLiteral("  ")));
        QCOMPARE(f.table.table().value(0, 0).toString(), QStringLiteral("a"));
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages.first().text, QStringLiteral("Field \"Name\" must have a value."));
        QCOMPARE(edited.count(), 0);
        // Setting the same value again is no edit.
        QVERIFY(f.table.setData(f.table.index(0, 0), QStringLiteral("a")));
        QCOMPARE(edited.count(), 0);
        QVERIFY(f.table.setData(f.table.index(0, 0), QStringLiteral("a very long name, cut to twenty")));
        QCOMPARE(f.table.table().value(0, 0).toString().size(), 20);
        QCOMPARE(edited.count(), 1);
    }

    void loadContent()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("t"));
        // A missing file loads as a table with no records.
        QCOMPARE(RecordTableModel::loadContent(file, fields()).recordCount(), 0);
        // A file written with fewer fields gains the missing ones.
        RecordTable old({fields().at(0)});
        old.setValue(old.append(), 0, QStringLiteral("kept"));
        old.save(file);
        const RecordTable t = RecordTableModel::loadContent(file, fields());
        QCOMPARE(t.fieldCount(), 3);
        QCOMPARE(t.value(0, QStringLiteral("Name")).toString(), QStringLiteral("kept"));
        QVERIFY(t.value(0, QStringLiteral("Value")).isNull());
    }
};

QTEST_MAIN(TestRecordGroupModel)
#include "tst_recordgroupmodel.moc"
