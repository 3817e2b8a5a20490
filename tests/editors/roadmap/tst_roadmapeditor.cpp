/*
 * Exercises the roadmap editor frame against a project built in a temporary folder: the field
 * layout, grouping of entries by category, the cell editors, saving and reopening, a damaged
 * content file and a screenshot. Each test builds a Fixture. Entries go in through the frame's
 * record table model, and the checks read them back through the group model the grid shows, so
 * each test covers the path from table rows to grouped, captioned view rows. Tests call
 * LoadContent on the fixture's file before adding or reading entries.
 */
#include "AppError.h"
#include "AppFolders.h"
#include "RecordGrid.h"
#include "RecordGridView.h"
#include "RoadmapEntries.h"
#include "ScriptedUserInteraction.h"
#include "TProject.h"
#include "TfrmRoadmap.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

class TestRoadmapEditor : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        // Members are constructed top to bottom, so the folder exists before the project is
        // initialised in it, and the frame exists before the two testers take its models.
        QTemporaryDir dir;
        TProject project;
        TRoadmap *roadmap = nullptr;
        TfrmRoadmap frame;
        // The tester checks the model's structure and signals on every change; with QtTest
        // reporting, a broken model rule fails the running test.
        QAbstractItemModelTester tableTester{frame.MapData(), QAbstractItemModelTester::FailureReportingMode::QtTest};
        // Same check for the group model that the grid displays, which is rebuilt as entries are
        // added or change category.
        QAbstractItemModelTester groupTester{frame.MapGrid()->groups(), QAbstractItemModelTester::FailureReportingMode::QtTest};

        Fixture()
        {
            project.InitProject(dir.path());
            // Three known categories give the frame's category list and combo box fixed contents
            // to compare against.
            project.Categories = QStringList{"Editor", "Publishing", "Setup"};
            // Add creates the roadmap item whose ContentFile every test loads and saves.
            roadmap = static_cast<TRoadmap *>(project.Roadmaps->Add());
            frame.Item = roadmap;
            frame.resize(820, 420);
        }
        QString file() const { return roadmap->ContentFile(); }
        // Appends one record through the table model, keyed by field index, and returns
        // appendRecord's result; a null QVariant type leaves the entry untyped, which the grid
        // shows as None.
        int add(const QString &category, QVariant type, const QString &title, const QString &description = {})
        {
            RecordTableModel *m = frame.MapData();
            return m->appendRecord({{m->fieldIndex("Category"), category},
                                    {m->fieldIndex("Type"), type},
                                    {m->fieldIndex("Title"), title},
                                    {m->fieldIndex("Description"), description}});
        }
        // Collects each group's caption in group order, such as "Category: Editor (1 entry)", so a
        // test can compare the whole grouping in one step.
        QStringList captions() const
        {
            QStringList result;
            for (int g = 0; g < frame.MapGrid()->groups()->groupCount(); ++g)
                result.append(frame.MapGrid()->groups()->groupCaption(g));
            return result;
        }
    };

private slots:
    // Sets the application folders once for the run, before any project is created.
    void initTestCase() { AppFolders::initialize(QStringLiteral(TW_RUNTIME_DIR), QStringLiteral("tarnwell-tests")); }

    void fieldsAndCaption()
    {
        QStringList described;
        // Each field becomes name:type:size:required, so one comparison checks the whole schema;
        // the integer and memo fields have size 0.
        for (const RecordTable::Field &x : RoadmapEntries::MapDataFields())
            described.append(QStringLiteral("%1:%2:%3:%4").arg(x.name, RecordTable::typeName(x.type)).arg(x.size).arg(x.required));
        QCOMPARE(described, QStringList({"Category:string:255:1", "Type:integer:0:0", "Title:string:255:1",
                                         "Description:memo:0:0"}));
        // A bare frame with no Item already reports its caption.
        TfrmRoadmap frame;
        QCOMPARE(frame.EditorCaption(), QStringLiteral("Roadmap Editor"));
    }

    void groupsByCategoryAndReopens()
    {
        Fixture f;
        f.frame.LoadContent(f.file());
        QCOMPARE(f.frame.Categories(), f.project.Categories);
        f.add("Publishing", 1, "PDF output", "Pages, outlines\nand links");
        f.add("Editor", 3, "Undo after paste");
        f.add("Publishing", QVariant(), "Faster HTML");
        // Editor is listed before Publishing although a Publishing entry was added first; the noun
        // follows the count, entry for 1 and entries for 2.
        QCOMPARE(f.captions(), QStringList({"Category: Editor (1 entry)", "Category: Publishing (2 entries)"}));
        QVERIFY(f.frame.isModified());
        // Entries keep their order within a category.
        RecordGroupModel *groups = f.frame.MapGrid()->groups();
        // Groups are top-level rows of the group model; entries are children of their group index,
        // with table field indexes as column numbers.
        const QModelIndex publishing = groups->index(1, 0);
        const int title = f.frame.MapData()->fieldIndex("Title");
        // Within Publishing, PDF output (added first) stays above Faster HTML (added third).
        QCOMPARE(groups->index(0, title, publishing).data().toString(), QStringLiteral("PDF output"));
        QCOMPARE(groups->index(1, title, publishing).data().toString(), QStringLiteral("Faster HTML"));
        // The type column shows the entry type's name and glyph; no type reads "None".
        const int type = f.frame.MapData()->fieldIndex("Type");
        QCOMPARE(groups->index(0, type, publishing).data().toString(), QStringLiteral("NEW"));
        QVERIFY(groups->index(0, type, publishing).data(Qt::DecorationRole).canConvert<QIcon>());
        QCOMPARE(groups->index(1, type, publishing).data().toString(), QStringLiteral("None"));
        // The description cell shows the text on one line.
        const int description = f.frame.MapData()->fieldIndex("Description");
        // The cell joins the lines with a space, while the stored value keeps the newline, as the
        // reopened table shows below.
        QCOMPARE(groups->index(0, description, publishing).data().toString(), QStringLiteral("Pages, outlines and links"));

        // A second frame on the same item reads the saved file: its table must serialise to the
        // same bytes, each group must open expanded, and the fresh load must not count as a
        // change.
        f.frame.SaveContent();
        TfrmRoadmap reopened;
        reopened.Item = f.roadmap;
        reopened.LoadContent(f.file());
        QCOMPARE(reopened.MapData()->table().toBytes(), f.frame.MapData()->table().toBytes());
        QCOMPARE(reopened.MapData()->table().value(0, "Description").toString(), QStringLiteral("Pages, outlines\nand links"));
        QCOMPARE(reopened.MapGrid()->groups()->groupCount(), 2);
        for (int g = 0; g < 2; ++g)
            QVERIFY(reopened.MapGrid()->view()->isExpanded(reopened.MapGrid()->groups()->index(g, 0)));
        QVERIFY(!reopened.isModified());
    }

    void changingTheCategoryMovesTheEntry()
    {
        Fixture f;
        f.frame.LoadContent(f.file());
        f.add("Editor", 1, "a");
        f.add("Setup", 2, "b");
        RecordGroupModel *groups = f.frame.MapGrid()->groups();
        const int category = f.frame.MapData()->fieldIndex("Category");
        // indexOfSourceRow maps table row 1 (entry b) to its cell in the grid; setting Editor
        // moves it there, and the emptied Setup group disappears, leaving one group of two.
        QVERIFY(groups->setData(groups->indexOfSourceRow(1, category), QStringLiteral("Editor")));
        QCOMPARE(f.captions(), QStringList({"Category: Editor (2 entries)"}));
        // A category outside the project's list is accepted and creates a group of its own.
        QVERIFY(groups->setData(groups->indexOfSourceRow(0, category), QStringLiteral("Wholly new")));
        QCOMPARE(f.captions(), QStringList({"Category: Editor (1 entry)", "Category: Wholly new (1 entry)"}));
    }

    void cellEditors()
    {
        Fixture f;
        f.frame.LoadContent(f.file());
        f.add("Editor", 4, "a", "line one\nline two");
        // The editors are found through the focus widget, so the frame must be shown and active
        // first.
        f.frame.show();
        QApplication::setActiveWindow(&f.frame);
        QVERIFY(QTest::qWaitForWindowActive(&f.frame));
        RecordGrid *grid = f.frame.MapGrid();
        RecordTableModel *m = f.frame.MapData();

        // Category: an editable combo box with the project's categories.
        QTableView *newRow = grid->newItemView();
        newRow->setFocus();
        const QModelIndex cell = grid->newItem()->index(0, m->fieldIndex("Category"));
        newRow->setCurrentIndex(cell); // the new-item row opens its editor on the current cell
        QComboBox *combo = nullptr;
        // Focus may land on the combo's line edit or on the combo itself, so both are tried;
        // QTRY_VERIFY retries while the editor is being created.
        QTRY_VERIFY((combo = qobject_cast<QComboBox *>(QApplication::focusWidget()->parentWidget()))
                    || (combo = qobject_cast<QComboBox *>(QApplication::focusWidget())));
        QVERIFY(combo->isEditable());
        // The three items are the project's categories in fixture order.
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->itemText(1), QStringLiteral("Publishing"));
        combo->setEditText(QStringLiteral("Documentation"));
        // Tab commits the typed text to the new-item row and moves to the Type cell, whose editor
        // the next block waits for.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(grid->newItem()->table().value(0, "Category").toString(), QStringLiteral("Documentation"));

        // Type: the five entries with their glyphs.
        QComboBox *types = nullptr;
        QTRY_VERIFY((types = qobject_cast<QComboBox *>(QApplication::focusWidget())));
        QCOMPARE(types->count(), 5);
        QCOMPARE(types->itemText(3), QStringLiteral("FIX"));
        QVERIFY(!types->itemIcon(3).isNull());
        types->setCurrentIndex(3);
        QTest::keyClick(types, Qt::Key_Tab);
        // The stored type is the chosen combo index, 3.
        QCOMPARE(grid->newItem()->table().value(0, "Type").toInt(), 3);

        // Description of an existing entry: a larger plain-text editor without wrapping.
        RecordGridView *view = grid->view();
        view->setFocus();
        // The description of table row 0 is reached through the group model and its editor is
        // opened directly.
        const QModelIndex description = grid->groups()->indexOfSourceRow(0, m->fieldIndex("Description"));
        view->setCurrentIndex(description);
        view->edit(description);
        QPlainTextEdit *memo = nullptr;
        QTRY_VERIFY((memo = qobject_cast<QPlainTextEdit *>(QApplication::focusWidget()))
                    || (memo = qobject_cast<QPlainTextEdit *>(QApplication::focusWidget()->parentWidget())));
        QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
        QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        // The memo must be more than three times the cell's height, so several lines are visible
        // while editing.
        QVERIFY(memo->height() > view->visualRect(description).height() * 3);
        QCOMPARE(memo->toPlainText(), QStringLiteral("line one\nline two"));
        memo->appendPlainText(QStringLiteral("line three"));
        // post commits the open editor into the table, which then holds the appended third line.
        QVERIFY(grid->post());
        QCOMPARE(m->table().value(0, "Description").toString(), QStringLiteral("line one\nline two\nline three"));
    }

    void damagedFileIsReportedAndLeftAlone()
    {
        Fixture f;
        // The folder is created here because the file is written before the frame ever saves.
        QDir().mkpath(QFileInfo(f.file()).path());
        const QByteArray junk("not a record table");
        QFile out(f.file());
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(junk);
        out.close();
        // Collects the message the failed load reports; exactly one is expected.
        ScriptedUserInteraction ui;
        f.frame.LoadContent(f.file());
        QVERIFY(f.frame.loadFailed());
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(f.frame.MapData()->rowCount(), 0);
        // Saving is refused after a failed load, and the junk bytes stay on disk unchanged.
        QVERIFY(!f.frame.SavePage());
        QFile in(f.file());
        QVERIFY(in.open(QIODevice::ReadOnly));
        QCOMPARE(in.readAll(), junk);
    }

    void screenshot()
    {
        Fixture f;
        f.frame.LoadContent(f.file());
        // Eight entries over three categories, including an untyped one and both short and
        // multi-line descriptions, fill the picture.
        f.add("Editor", 1, "Split view for long documents", "Two panes on one document.\nEach keeps its own position.");
        f.add("Editor", 2, "Faster syntax colouring", "Only the visible lines are coloured.");
        f.add("Editor", 3, "Undo after paste of a whole topic");
        f.add("Publishing", 1, "PDF outlines from the topic tree", "Books become outline entries.");
        f.add("Publishing", 4, "Template placeholders renamed");
        f.add("Publishing", QVariant(), "Smaller HTML pages");
        f.add("Setup", 3, "Installer keeps the user's settings", "Config is left in place.");
        f.add("Setup", 2, "Fewer questions on first start");
        f.frame.resize(820, 440);
        f.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
        // Record 1 is made current so the image shows a highlighted row.
        f.frame.MapGrid()->setCurrentRecord(1);
        QDir().mkpath(QStringLiteral(TW_BINARY_DIR "/screenshots"));
        // The image goes to the build tree's screenshots folder; a failed save fails the test.
        QVERIFY(f.frame.grab().save(QStringLiteral(TW_BINARY_DIR "/screenshots/roadmap-editor.png")));
    }
};

QTEST_MAIN(TestRoadmapEditor)
#include "tst_roadmapeditor.moc"
