/*
 * Qt Test cases drive the participant worklist editor frame through its work-data model, its
 * record grid, and the grid's month group model and tree view. Each test builds its own Fixture: a
 * project in a temporary directory with three milestones, one participant and a frame bound to it.
 * Model testers watch both models for the whole test. Most tests call load() before adding
 * records, so content is read and the milestone lookup is filled first. They then check table
 * values, group captions, footer totals, the modified flag and the saved file.
 * ScriptedUserInteraction records the messages and confirmations the frame raises, and tests count
 * or read them.
 */
#include "AppError.h"
#include "AppFolders.h"
#include "RecordGrid.h"
#include "RecordGridView.h"
#include "ScriptedUserInteraction.h"
#include "TProject.h"
#include "TfrmParticipant.h"
#include "WorkListModel.h"
#include "XmlValues.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

// QTest runs the private slots in the order they are declared, and every test except
// fieldsAndCaption builds a fresh Fixture.
class TestWorklistEditor : public QObject
{
    Q_OBJECT

    // A project with milestones 1 (with 1.1) and 2, and one participant.
    struct Fixture
    {
        // Members are destroyed in reverse order, so the temporary directory outlives the project
        // and frame that write into it.
        QTemporaryDir dir;
        TProject project;
        TParticipant *participant = nullptr;
        TMilestone *m1 = nullptr, *m11 = nullptr, *m2 = nullptr;
        TfrmParticipant frame;
        // This tester is declared after the frame, so the frame exists when it is built and is
        // still alive when the tester goes away. QtTest reporting turns any model-contract break
        // into a failure of the running test.
        QAbstractItemModelTester tableTester{frame.WorkData(), QAbstractItemModelTester::FailureReportingMode::QtTest};
        // This watches the grouped model the grid shows, where row moves between month groups
        // happen.
        QAbstractItemModelTester groupTester{frame.WorkGrid()->groups(),
                                             QAbstractItemModelTester::FailureReportingMode::QtTest};

        Fixture()
        {
            project.InitProject(dir.path());
            m1 = static_cast<TMilestone *>(project.Milestones->Add());
            m1->Version = QStringLiteral("1");
            // The nested milestone has its own version "1", but the tests expect it to show as
            // "1.1" in the lookup and the titles, so displayed names combine the parent and child
            // versions.
            m11 = static_cast<TMilestone *>(m1->SubMilestones->Add());
            m11->Version = QStringLiteral("1");
            m2 = static_cast<TMilestone *>(project.Milestones->Add());
            m2->Version = QStringLiteral("2");
            participant = static_cast<TParticipant *>(project.Participants->Add());
            // file() reads the content path from the participant, so the item must be set before
            // any LoadContent call.
            frame.Item = participant;
            frame.resize(760, 420);
        }
        QString file() const { return participant->ContentFile(); }
        // Activate is what refreshes the milestone lookup (see milestonesRefreshedOnActivation).
        // Tests that skip it only add records without a milestone.
        void load()
        {
            frame.LoadContent(file());
            frame.Activate();
        }
        // Fields are set by index. The milestone is stored as its formatted GUID, not its title.
        // The return value is used later as the record's source row.
        int add(double hours, QDate date, const QString &subject, TMilestone *m)
        {
            WorkListModel *w = frame.WorkData();
            return w->appendRecord({{w->fieldIndex("Hours"), hours},
                                    {w->fieldIndex("Date"), date},
                                    {w->fieldIndex("Subject"), subject},
                                    {w->fieldIndex("Milestone"), Xml::formatGuid(m->Uid())}});
        }
        RecordGroupModel *groups() const { return frame.WorkGrid()->groups(); }
        // Captions come back in display order, for example "March 2006 Total hours in month: 7.5".
        QStringList captions() const
        {
            QStringList result;
            for (int g = 0; g < groups()->groupCount(); ++g)
                result.append(groups()->groupCaption(g));
            return result;
        }
    };

    // Focus can sit on an inner child, such as the line edit inside a spin box, so this walks up
    // the parents to the first widget of type T. It returns null if none is found.
    template<class T> static T *focusedEditor()
    {
        QWidget *w = QApplication::focusWidget();
        while (w && !qobject_cast<T *>(w))
            w = w->parentWidget();
        return qobject_cast<T *>(w);
    }

private slots:
    // This runs once before any test. Both the runtime directory and the binary directory used
    // later are fixed at build time.
    void initTestCase() { AppFolders::initialize(QStringLiteral(TW_RUNTIME_DIR), QStringLiteral("tarnwell-tests")); }

    // Each field is described as name:type:size:required. Only Sort_Date is optional, and size is
    // nonzero only for the two strings.
    void fieldsAndCaption()
    {
        const QList<RecordTable::Field> f = WorkListModel::WorkDataFields();
        QStringList described;
        for (const RecordTable::Field &x : f)
            described.append(QStringLiteral("%1:%2:%3:%4").arg(x.name, RecordTable::typeName(x.type)).arg(x.size).arg(x.required));
        QCOMPARE(described, QStringList({"Hours:float:0:1", "Date:date:0:1", "Subject:string:255:1",
                                         "Sort_Date:datetime:0:0", "Milestone:string:255:1"}));
        TfrmParticipant frame;
        QCOMPARE(frame.EditorCaption(), QStringLiteral("Worklist Editor"));
    }

    void enteringARowByKeyboard()
    {
        Fixture f;
        f.load();
        QCOMPARE(f.frame.WorkData()->rowCount(), 0);
        QCOMPARE(f.frame.WorkGrid()->footerText(), QStringLiteral("Total: 0"));
        f.frame.show();
        QApplication::setActiveWindow(&f.frame);
        QVERIFY(QTest::qWaitForWindowActive(&f.frame));

        // add() opens the new-item row and puts focus in the Hours editor. Each Tab then moves
        // along the columns: Hours, Date, Milestone, Subject.
        f.frame.WorkGrid()->add();
        auto *hours = focusedEditor<QDoubleSpinBox>();
        QVERIFY(hours);
        QTest::keyClicks(hours, "7.5");
        QTest::keyClick(hours, Qt::Key_Tab);
        QDateEdit *date = nullptr;
        // Focus moves only after events are processed, so the lookup is retried until it succeeds.
        QTRY_VERIFY((date = focusedEditor<QDateEdit>()));
        date->setDate(QDate(2006, 3, 14));
        QTest::keyClick(date, Qt::Key_Tab);
        QComboBox *milestone = nullptr;
        QTRY_VERIFY((milestone = focusedEditor<QComboBox>()));
        // There are three entries, one per milestone, in the order 1, 1.1, 2, so index 1 selects
        // the nested milestone.
        QCOMPARE(milestone->count(), 3);
        QCOMPARE(milestone->itemText(1), QStringLiteral("1.1"));
        milestone->setCurrentIndex(1);
        QTest::keyClick(milestone, Qt::Key_Tab);
        QLineEdit *subject = nullptr;
        // A QDateEdit or spin box also has an inner line edit, so an editor whose parent is a
        // QAbstractSpinBox is skipped until the Subject editor has focus.
        QTRY_VERIFY((subject = focusedEditor<QLineEdit>()) && !qobject_cast<QAbstractSpinBox *>(subject->parentWidget()));
        QTest::keyClicks(subject, "Design review");
        // Return posts the new item into the table.
        QTest::keyClick(subject, Qt::Key_Return);

        QTRY_COMPARE(f.frame.WorkData()->rowCount(), 1);
        const RecordTable &t = f.frame.WorkData()->table();
        QCOMPARE(t.value(0, "Hours").toDouble(), 7.5);
        QCOMPARE(t.value(0, "Date").toDate(), QDate(2006, 3, 14));
        // Sort_Date is not typed in; it is derived as the start of the day of Date.
        QCOMPARE(t.value(0, "Sort_Date").toDateTime(), QDate(2006, 3, 14).startOfDay());
        QCOMPARE(t.value(0, "Subject").toString(), QStringLiteral("Design review"));
        QCOMPARE(t.value(0, "Milestone").toString(), Xml::formatGuid(f.m11->Uid()));
        QCOMPARE(f.captions(), QStringList({"March 2006 Total hours in month: 7.5"}));
        QCOMPARE(f.frame.WorkGrid()->footerText(), QStringLiteral("Total: 7.5"));
        QVERIFY(f.frame.isModified());
        // After a successful post, the new-item row is left empty for the next entry.
        QVERIFY(f.frame.WorkGrid()->newItemIsEmpty());
        // The lookup shows the milestone's full name.
        const QModelIndex row = f.groups()->indexOfSourceRow(0, t.fieldIndex("Milestone"));
        QCOMPARE(row.data().toString(), QStringLiteral("1.1"));
        QVERIFY(f.frame.WorkGrid()->view()->isExpanded(row.parent()));
    }

    void requiredFieldsOnPost()
    {
        ScriptedUserInteraction ui;
        Fixture f;
        f.load();
        RecordTableModel *item = f.frame.WorkGrid()->newItem();
        item->setData(item->index(0, item->fieldIndex("Hours")), 3.0);
        item->setData(item->index(0, item->fieldIndex("Subject")), QStringLiteral("Tests"));
        // Date and Milestone are both missing, but one message is shown, and it names Date, the
        // first missing field in field order.
        QVERIFY(!f.frame.WorkGrid()->postNewItem());
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages.first().text, QStringLiteral("Field \"Date\" must have a value."));
        QCOMPARE(f.frame.WorkData()->rowCount(), 0);
        // A failed post adds no row and does not mark the frame modified.
        QVERIFY(!f.frame.isModified());
        item->setData(item->index(0, item->fieldIndex("Date")), QDate(2020, 5, 1));
        item->setData(item->index(0, item->fieldIndex("Milestone")), Xml::formatGuid(f.m2->Uid()));
        QVERIFY(f.frame.WorkGrid()->postNewItem());
        QCOMPARE(f.frame.WorkData()->rowCount(), 1);
        // An existing record keeps its required values.
        QVERIFY(!f.groups()->setData(f.groups()->indexOfSourceRow(0, item->fieldIndex("Subject")), QString()));
        QCOMPARE(ui.messages.size(), 2);
        QCOMPARE(f.frame.WorkData()->table().value(0, "Subject").toString(), QStringLiteral("Tests"));
    }

    // Hours run 1, 2.5, ..., so two records always total 3.5, whatever their dates.
    void monthGroupsAndTotals_data()
    {
        QTest::addColumn<QList<QDate>>("dates");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("one month") << QList<QDate>{{2006, 3, 1}, {2006, 3, 31}}
                                   << QStringList{"March 2006 Total hours in month: 3.5"};
        // The month number alone decides: one group, named by its first record.
        QTest::newRow("same month, two years") << QList<QDate>{{2006, 3, 1}, {2007, 3, 20}}
                                               << QStringList{"March 2006 Total hours in month: 3.5"};
        // January is sorted ahead of December by month number even though it is the later year.
        // December holds the first record with 1 hour, and January the second with 2.5.
        QTest::newRow("ordered by month number") << QList<QDate>{{2006, 12, 24}, {2007, 1, 2}}
                                                 << QStringList{"January 2007 Total hours in month: 2.5",
                                                                "December 2006 Total hours in month: 1"};
    }
    void monthGroupsAndTotals()
    {
        QFETCH(QList<QDate>, dates);
        QFETCH(QStringList, captions);
        Fixture f;
        f.load();
        // Each added record gets 1.5 more hours than the one before.
        double hours = 1;
        for (const QDate &d : dates) {
            f.add(hours, d, QStringLiteral("work"), f.m1);
            hours += 1.5;
        }
        QCOMPARE(f.captions(), captions);
        QCOMPARE(f.frame.WorkGrid()->footerText(), QStringLiteral("Total: 3.5"));
    }

    // Hours are shown with at most one decimal. A whole number drops the ".0", 2.26 gives 2.3 and
    // 0.25 gives 0.3, and large values print without an exponent.
    void formatHours_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 8.0 << "8";
        QTest::newRow("one decimal") << 37.5 << "37.5";
        QTest::newRow("rounded") << 2.26 << "2.3";
        QTest::newRow("below one") << 0.25 << "0.3";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("large") << 800000.0 << "800000";
    }
    void formatHours()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(WorkListModel::formatHours(value), text);
    }

    // The starting state is March with a (2) and b (3), and April with c (4).
    void changingTheDateMovesTheRow()
    {
        Fixture f;
        f.load();
        f.add(2, {2006, 3, 1}, QStringLiteral("a"), f.m1);
        f.add(3, {2006, 3, 2}, QStringLiteral("b"), f.m1);
        f.add(4, {2006, 4, 2}, QStringLiteral("c"), f.m1);
        RecordGridView *view = f.frame.WorkGrid()->view();
        const int dateField = f.frame.WorkData()->fieldIndex("Date");
        view->setCurrentIndex(f.groups()->indexOfSourceRow(1, dateField));
        // Moving b to April leaves March at 2 and raises April to 3+4=7.
        QVERIFY(f.groups()->setData(view->currentIndex(), QDate(2006, 4, 20)));
        QCOMPARE(f.captions(), QStringList({"March 2006 Total hours in month: 2", "April 2006 Total hours in month: 7"}));
        QCOMPARE(f.frame.WorkData()->table().value(1, "Sort_Date").toDateTime(), QDate(2006, 4, 20).startOfDay());
        // The current row stays on the moved record.
        QCOMPARE(f.groups()->sourceRow(view->currentIndex()), 1);
        QVERIFY(view->isExpanded(view->currentIndex().parent()));
        // The last record of a month leaves: its group goes.
        QVERIFY(f.groups()->setData(f.groups()->indexOfSourceRow(0, dateField), QDate(2007, 5, 1)));
        QCOMPARE(f.captions(), QStringList({"April 2006 Total hours in month: 7", "May 2007 Total hours in month: 2"}));
        QCOMPARE(f.frame.WorkGrid()->footerText(), QStringLiteral("Total: 9"));
    }

    void navigatorAndTabKey()
    {
        ScriptedUserInteraction ui;
        Fixture f;
        f.load();
        f.add(1, {2006, 3, 1}, QStringLiteral("a"), f.m1);
        f.add(2, {2006, 3, 2}, QStringLiteral("b"), f.m1);
        f.add(3, {2006, 4, 2}, QStringLiteral("c"), f.m1);
        f.frame.show();
        QApplication::setActiveWindow(&f.frame);
        QVERIFY(QTest::qWaitForWindowActive(&f.frame));
        RecordGrid *grid = f.frame.WorkGrid();
        // The navigator moves by record and skips group rows, so two next() calls from record 0
        // reach record 2 in April.
        grid->first();
        QCOMPARE(grid->currentRecord(), 0);
        grid->next();
        grid->next();
        QCOMPARE(grid->currentRecord(), 2); // across the group row
        grid->prior();
        QCOMPARE(grid->currentRecord(), 1);
        grid->last();
        QCOMPARE(grid->currentRecord(), 2);

        // Tab walks the visible cells in their order, then on to the next record.
        RecordGridView *view = grid->view();
        const WorkListModel *w = f.frame.WorkData();
        // Milestone is followed by Subject, the last visible column. A Tab from there wraps to the
        // next record's Hours, and Backtab undoes that.
        grid->setCurrentRecord(0, w->fieldIndex("Milestone"));
        QTest::keyClick(view, Qt::Key_Tab);
        QCOMPARE(view->currentIndex().column(), w->fieldIndex("Subject"));
        QTest::keyClick(view, Qt::Key_Tab);
        QCOMPARE(grid->currentRecord(), 1);
        QCOMPARE(view->currentIndex().column(), w->fieldIndex("Hours"));
        QTest::keyClick(view, Qt::Key_Backtab);
        QCOMPARE(grid->currentRecord(), 0);
        QCOMPARE(view->currentIndex().column(), w->fieldIndex("Subject"));

        // Cancel drops what was typed into the new-item row.
        RecordTableModel *item = grid->newItem();
        item->setData(item->index(0, w->fieldIndex("Subject")), QStringLiteral("half done"));
        QVERIFY(!grid->newItemIsEmpty());
        // Cancel clears only the new-item row. The three stored records stay.
        grid->cancel();
        QVERIFY(grid->newItemIsEmpty());
        QCOMPARE(w->rowCount(), 3);

        // Deleting asks nothing.
        grid->setCurrentRecord(1);
        // Deleting record b (2 hours) leaves March at 1 and April at 3, and it asks for no
        // confirmation.
        QVERIFY(grid->deleteRecord());
        QCOMPARE(w->rowCount(), 2);
        QVERIFY(ui.confirmTexts.isEmpty());
        QCOMPARE(f.captions(), QStringList({"March 2006 Total hours in month: 1", "April 2006 Total hours in month: 3"}));
        QVERIFY(f.frame.isModified());
    }

    void sortingByColumnHeader()
    {
        Fixture f;
        f.load();
        f.add(1, {2006, 3, 1}, QStringLiteral("a"), f.m2);
        f.add(2, {2006, 3, 2}, QStringLiteral("b"), f.m1);
        f.add(3, {2006, 3, 3}, QStringLiteral("c"), f.m11);
        // All three records are in March, so they form the single group at row 0.
        const QModelIndex g = f.groups()->index(0, 0);
        auto order = [&] {
            QString s;
            for (int r = 0; r < f.groups()->rowCount(g); ++r)
                s += f.frame.WorkData()->table().value(f.groups()->sourceRow(f.groups()->index(r, 0, g)), "Subject").toString();
            return s;
        };
        // The default order follows the milestone display name, not the date: b has "1", c "1.1"
        // and a "2".
        QCOMPARE(order(), QStringLiteral("bca")); // by milestone name: 1, 1.1, 2
        QHeaderView *header = f.frame.WorkGrid()->view()->header();
        const int hours = f.frame.WorkData()->fieldIndex("Hours");
        // Changing the sort indicator re-sorts the rows inside the group. Descending by hours
        // gives c (3), b (2), a (1).
        header->setSortIndicator(hours, Qt::DescendingOrder);
        QCOMPARE(order(), QStringLiteral("cba"));
    }

    void milestonesRefreshedOnActivation()
    {
        Fixture f;
        f.load();
        // The lookup holds one row per milestone, pairing its formatted GUID with its title. Row 0
        // is the first top-level milestone.
        QCOMPARE(f.frame.MilestonesData().recordCount(), 3);
        QCOMPARE(f.frame.MilestonesData().value(0, "Milestone").toString(), Xml::formatGuid(f.m1->Uid()));
        QStringList titles;
        for (int r = 0; r < f.frame.MilestonesData().recordCount(); ++r)
            titles.append(f.frame.MilestonesData().value(r, "Title").toString());
        QCOMPARE(titles, QStringList({"1", "1.1", "2"}));
        const int row = f.add(1, {2006, 3, 1}, QStringLiteral("a"), f.m2);
        // Renaming the milestone changes nothing shown until the frame is activated again, which
        // reloads the lookup.
        f.m2->Version = QStringLiteral("2.0-beta");
        const int column = f.frame.WorkData()->fieldIndex("Milestone");
        f.frame.Activate();
        QCOMPARE(f.groups()->indexOfSourceRow(row, column).data().toString(), QStringLiteral("2.0-beta"));
    }

    void saveAndReopen()
    {
        Fixture f;
        f.load();
        f.add(7.5, {2006, 3, 14}, QStringLiteral("Design"), f.m1);
        f.add(2, {2006, 4, 2}, QStringLiteral("Build"), f.m11);
        // The saved file must carry the same five field names and types, in order, as the model
        // definition.
        f.frame.SaveContent();
        const RecordTable stored = RecordTable::load(f.file());
        QCOMPARE(stored.fields().size(), 5);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(stored.fields().at(i).name, WorkListModel::WorkDataFields().at(i).name);
            QCOMPARE(stored.fields().at(i).type, WorkListModel::WorkDataFields().at(i).type);
        }
        QCOMPARE(stored.recordCount(), 2);

        TfrmParticipant reopened;
        reopened.Item = f.participant;
        reopened.LoadContent(f.file());
        QVERIFY(!reopened.isModified());
        // Reloading the saved file reproduces the table byte for byte and leaves the frame
        // unmodified.
        QCOMPARE(reopened.WorkData()->table().toBytes(), f.frame.WorkData()->table().toBytes());
        RecordGroupModel *groups = reopened.WorkGrid()->groups();
        QCOMPARE(groups->groupCount(), 2);
        for (int g = 0; g < groups->groupCount(); ++g)
            QVERIFY(reopened.WorkGrid()->view()->isExpanded(groups->index(g, 0)));
        // Both month groups open expanded, and 7.5 + 2 = 9.5.
        QCOMPARE(reopened.WorkGrid()->footerText(), QStringLiteral("Total: 9.5"));

        // A file without the item's content reads as an empty list.
        QVERIFY(QFile::remove(f.file()));
        // A missing content file loads as an empty list, not as an error.
        reopened.LoadContent(f.file());
        QCOMPARE(reopened.WorkData()->rowCount(), 0);
    }

    void damagedFileIsReportedAndLeftAlone()
    {
        Fixture f;
        // Nothing has been loaded yet, so the folder for the content file is created by hand
        // before the damaged file is written.
        QDir().mkpath(QFileInfo(f.file()).path());
        // The Hours value is not a number, which makes the file unreadable as a float field.
        const QByteArray junk("<?xml version=\"1.0\"?>\n<records>\n<fields>\n<field name=\"Hours\" type=\"float\"/>\n"
                              "</fields>\n<record><Hours>lots</Hours></record>\n</records>\n");
        QFile out(f.file());
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(junk);
        out.close();
        ScriptedUserInteraction ui;
        f.frame.LoadContent(f.file());
        // After a failed load, the frame shows one message naming the file and reports it as
        // damaged.
        QVERIFY(f.frame.loadFailed());
        QCOMPARE(ui.messages.size(), 1);
        const QString message = ui.messages.first().text;
        QVERIFY2(message.contains(f.file()), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("damaged")), qPrintable(message));
        QCOMPARE(f.frame.WorkData()->rowCount(), 0);
        // With the load failed, posting a new row is refused and SavePage returns false, so the
        // damaged file's bytes stay as they were.
        f.frame.WorkGrid()->newItem()->setData(f.frame.WorkGrid()->newItem()->index(0, 0), 1.0);
        QVERIFY(!f.frame.WorkGrid()->postNewItem());
        QVERIFY(!f.frame.SavePage());
        QFile in(f.file());
        QVERIFY(in.open(QIODevice::ReadOnly));
        QCOMPARE(in.readAll(), junk);
    }

    // The rows give totals of growing width to check that the footer box grows with its text.
    void footerTotalIsWhole_data()
    {
        QTest::addColumn<double>("hours");
        QTest::newRow("short") << 7.5;
        QTest::newRow("two digits") << 84.8;
        QTest::newRow("four digits") << 1234.5;
    }

    void footerTotalIsWhole()
    {
        QFETCH(double, hours);
        Fixture f;
        // Activate is not called here, so the record below is added without a milestone.
        f.frame.LoadContent(f.file());
        f.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
        WorkListModel *m = f.frame.WorkData();
        m->appendRecord({{m->fieldIndex("Hours"), hours}, {m->fieldIndex("Date"), QDate(2024, 1, 8)},
                         {m->fieldIndex("Subject"), QStringLiteral("Work")}});
        const QString text = f.frame.WorkGrid()->footerText();
        QFont bold = f.frame.WorkGrid()->font();
        bold.setBold(true);
        // The box holds the bold total with its padding on both sides.
        const QRect box = f.frame.WorkGrid()->footerBox();
        QVERIFY(box.left() >= 0);
        // The footer's bold text must fit in the box width minus 8 pixels of padding; the failure
        // text prints the total and the width.
        QVERIFY2(box.width() - 8 >= QFontMetrics(bold).horizontalAdvance(text),
                 qPrintable(QStringLiteral("%1 in %2 pixels").arg(text).arg(box.width())));
    }

    void screenshot()
    {
        Fixture f;
        f.load();
        const QStringList subjects = {"Requirements workshop", "Grid layout of the worklist page", "Review of the store format",
                                      "Fixing the month totals", "Release notes", "Installer tests", "Planning meeting"};
        int i = 0;
        // Eight records span January to March 2006. Hours cycle through 2, 3.5, 5 and 6.5,
        // milestones cycle m1, m11, m2, and the seven subjects repeat from the eighth record.
        for (const QDate &d : {QDate(2006, 1, 9), QDate(2006, 1, 10), QDate(2006, 2, 3), QDate(2006, 2, 14),
                               QDate(2006, 2, 15), QDate(2006, 3, 1), QDate(2006, 3, 2), QDate(2006, 3, 20)}) {
            f.add(2 + (i % 4) * 1.5, d, subjects.at(i % subjects.size()), i % 3 == 0 ? f.m1 : (i % 3 == 1 ? f.m11 : f.m2));
            ++i;
        }
        f.frame.resize(760, 440);
        f.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
        f.frame.WorkGrid()->setCurrentRecord(2);
        QDir().mkpath(QStringLiteral(TW_BINARY_DIR "/screenshots"));
        // The image is written under the build directory and fails the test if the save does not
        // succeed.
        QVERIFY(f.frame.grab().save(QStringLiteral(TW_BINARY_DIR "/screenshots/worklist-editor.png")));
    }
};

// QTEST_MAIN supplies main() with a QApplication. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestWorklistEditor)
#include "tst_worklisteditor.moc"
