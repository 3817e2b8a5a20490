/*
 * Checks that SelectedRows(selection, column) picks out the same rows as the stock query. Each
 * data row supplies a Step that builds a selection on a freshly filled model. The test then
 * compares the row count, the two index sets, and the column of every returned index. A separate
 * case covers a null selection model, a model-less one, and one with nothing selected.
 */
#include "SelectedRows.h"

#include <QItemSelectionModel>
#include <QStandardItemModel>
#include <QTest>

// SelectedRows must name the same rows as QItemSelectionModel::selectedRows()
// for full-row selections, however the ranges were built up.
class TestSelectedRows : public QObject
{
    Q_OBJECT
private slots:
    void sameRowsAsTheStockQuery_data();
    void sameRowsAsTheStockQuery();
    void noModelOrSelection();

private:
    static void fill(QStandardItemModel &model);
};

// Child rows hang under the first item of rows 2 and 5, so their indexes have those column-0 items
// as parent.
void TestSelectedRows::fill(QStandardItemModel &model)
{
    // Ten rows of three columns; rows 2 and 5 have four children each.
    model.setColumnCount(3);
    for (int r = 0; r < 10; ++r) {
        QList<QStandardItem *> row{new QStandardItem(QString::number(r)), new QStandardItem, new QStandardItem};
        if (r == 2 || r == 5)
            for (int c = 0; c < 4; ++c)
                row.first()->appendRow({new QStandardItem(QStringLiteral("%1.%2").arg(r).arg(c)), new QStandardItem, new QStandardItem});
        model.appendRow(row);
    }
}

using Step = std::function<void(QItemSelectionModel &, QStandardItemModel &)>;
// Registers the std::function type so a QTest data column can carry it.
Q_DECLARE_METATYPE(Step)

void TestSelectedRows::sameRowsAsTheStockQuery_data()
{
    QTest::addColumn<Step>("step");
    QTest::addColumn<int>("rows");
    const auto rows = QItemSelectionModel::Select | QItemSelectionModel::Rows;
    QTest::newRow("one row") << Step([=](QItemSelectionModel &s, QStandardItemModel &m) { s.select(m.index(3, 1), rows); }) << 1;
    QTest::newRow("overlapping ranges") << Step([=](QItemSelectionModel &s, QStandardItemModel &m) {
        // Rows 1 to 6 and rows 4 to 8 overlap on 4 to 6; each row counts once, which leaves rows 1
        // to 8, eight in all.
        s.select(QItemSelection(m.index(1, 0), m.index(6, 2)), QItemSelectionModel::Select);
        s.select(QItemSelection(m.index(4, 0), m.index(8, 2)), QItemSelectionModel::Select);
    }) << 8;
    QTest::newRow("a deselected middle") << Step([=](QItemSelectionModel &s, QStandardItemModel &m) {
        s.select(QItemSelection(m.index(0, 0), m.index(9, 2)), QItemSelectionModel::Select);
        // Deselecting row 4 from rows 0 to 9 leaves nine rows.
        s.select(m.index(4, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    }) << 9;
    QTest::newRow("toggled twice") << Step([=](QItemSelectionModel &s, QStandardItemModel &m) {
        s.select(QItemSelection(m.index(0, 0), m.index(3, 2)), QItemSelectionModel::Select);
        // Toggling row 1 removes it from rows 0 to 3 and toggling row 7 adds it, so 3 + 1 = 4.
        s.select(m.index(1, 0), QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
        s.select(m.index(7, 0), QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
    }) << 4;
    QTest::newRow("rows under several parents") << Step([=](QItemSelectionModel &s, QStandardItemModel &m) {
        const QModelIndex p2 = m.index(2, 0);
        const QModelIndex p5 = m.index(5, 0);
        // Four child rows under row 2, two under row 5 and top-level row 2 itself: 4 + 2 + 1 = 7,
        // because rows under different parents are different rows.
        QItemSelection sel(m.index(0, 0, p2), m.index(3, 2, p2));
        sel.select(m.index(1, 0, p5), m.index(2, 2, p5));
        sel.select(m.index(2, 0), m.index(2, 2));
        s.select(sel, QItemSelectionModel::Select);
    }) << 7;
}

void TestSelectedRows::sameRowsAsTheStockQuery()
{
    QFETCH(Step, step);
    QFETCH(int, rows);
    QStandardItemModel model;
    fill(model);
    QItemSelectionModel selection(&model);
    step(selection, model);
    const QModelIndexList ours = SelectedRows(&selection, 1);
    const QModelIndexList stock = selection.selectedRows(1);
    QCOMPARE(ours.size(), rows);
    // Compared as sets, so the order of the two lists is not checked.
    QCOMPARE(QSet<QModelIndex>(ours.begin(), ours.end()), QSet<QModelIndex>(stock.begin(), stock.end()));
    for (const QModelIndex &i : ours)
        QCOMPARE(i.column(), 1);
}

void TestSelectedRows::noModelOrSelection()
{
    QVERIFY(SelectedRows(nullptr).isEmpty());
    // A selection model with no model attached.
    QItemSelectionModel unbound;
    QVERIFY(SelectedRows(&unbound).isEmpty());
    QStandardItemModel model;
    fill(model);
    QItemSelectionModel selection(&model);
    // A model is attached but nothing is selected.
    QVERIFY(SelectedRows(&selection).isEmpty());
}

QTEST_GUILESS_MAIN(TestSelectedRows)
#include "tst_selectedrows.moc"
