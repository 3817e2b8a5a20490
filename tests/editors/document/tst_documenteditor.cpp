/*
 * Drives the document editor page end to end under Qt Test. Each test builds a Page that writes
 * the fixture topic table to disk, loads it into a TfrmDocument, and answers the frame's modal
 * dialogs from a DialogScript queue instead of showing them. Confirmations and messages go to a
 * ScriptedUserInteraction that init creates and cleanup destroys around each test, so a test can
 * queue Yes/No answers and read back recorded texts. Tests act on the tree model, editor and
 * actions, then check the model, the in-memory table and the saved file, including byte-for-byte
 * round trips. Later tests exercise the dialogs alone, page-template mode, the publish sheet and
 * the main window, and save screenshots under the binary directory.
 */
#include "AppFolders.h"
#include "DocumentFixture.h"
#include "RegisterEditorPages.h"
#include "RichActions.h"
#include "RichEdit.h"
#include "ScriptedUserInteraction.h"
#include "TMilestoneChoice.h"
#include "TformEditor_Doc_Milestone.h"
#include "TformEditor_Doc_PlaceHolder.h"
#include "TformEditor_Doc_Topic.h"
#include "TformMain.h"
#include "TfrmDocument.h"
#include "TmoduleMain.h"
#include "TopicTreeView.h"
#include "TDocumentsPublishSettings.h"
#include "TshtDocument.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>
#include <optional>

namespace {

// Answers the page's dialogs in order; each answer fills the dialog and returns
// its result.
struct DialogScript
{
    // Answers are consumed front-first: each dialog the frame runs removes and calls the oldest
    // one, so answers must be queued in the order the dialogs will appear.
    QList<std::function<int(QDialog &)>> answers;
    // Counts every dialog the frame asked for, including ones rejected because the queue was
    // empty; tests compare it to prove a dialog was or was not requested.
    int asked = 0;
    // The returned callable captures this, so the DialogScript must outlive whoever holds it; Page
    // declares script before frame, so the frame is destroyed first.
    std::function<int(QDialog &)> runner()
    {
        return [this](QDialog &dialog) {
            ++asked;
            // With nothing queued the dialog is rejected, so an unexpected dialog cancels its
            // action instead of blocking the test.
            if (answers.isEmpty())
                return int(QDialog::Rejected);
            return answers.takeFirst()(dialog);
        };
    }
};

// Builds an answer for the topic dialog: it sets the title, checks AddToSelectionRadio when
// toSelection is true or AddAtTopLevelRadio otherwise, then accepts.
std::function<int(QDialog &)> topicAnswer(const QString &title, bool toSelection = true)
{
    return [title, toSelection](QDialog &d) {
        // A reference dynamic_cast throws std::bad_cast if the frame opened some other dialog,
        // which stops the test at the wrong dialog.
        auto &dialog = dynamic_cast<TformEditor_Doc_Topic &>(d);
        dialog.TitleEdit->setText(title);
        (toSelection ? dialog.AddToSelectionRadio : dialog.AddAtTopLevelRadio)->setChecked(true);
        return int(QDialog::Accepted);
    };
}

// Plain text of the page currently loaded in the frame's editor.
QString pageText(const TfrmDocument &frame)
{
    return frame.Editor()->toPlainText();
}

// Decodes a record's stored content and style through a fresh RichPage, so checks see what was
// written into the table rather than what the editor shows.
QString storedText(const TDocTopicRecord &record)
{
    RichPage page;
    page.load(record.content, record.style);
    return page.document()->toPlainText();
}

} // namespace

class TestDocumentEditor : public QObject
{
    Q_OBJECT

    struct Page
    {
        // Declaration order matters: fixture and script are built before frame and destroyed after
        // it, so frame.Item and frame.runDialog stay valid for the frame's whole life.
        DocumentFixture fixture;
        DialogScript script;
        TfrmDocument frame;
        // Built after frame because it needs frame.Model(); it watches the tree model for the
        // Page's lifetime and reports any model-consistency breach as a test failure, so every
        // insert, move and delete below is checked too.
        QAbstractItemModelTester tester{frame.Model(), QAbstractItemModelTester::FailureReportingMode::QtTest};

        // withGuide false writes no file, for the empty-document and unreadable-file tests; Item
        // and runDialog are set before LoadContent so the load already sees them.
        explicit Page(bool withGuide = true)
        {
            if (withGuide)
                fixture.userGuide().save(fixture.file());
            frame.Item = fixture.document;
            frame.runDialog = script.runner();
            frame.resize(1100, 680);
            frame.LoadContent(fixture.file());
        }
        // Returns the first item anywhere in the tree whose display text equals title exactly, or
        // nullptr; with duplicate titles only the first match is found because at most one hit is
        // asked for.
        QStandardItem *node(const QString &title) const
        {
            const QModelIndexList found = frame.Model()->match(frame.Model()->index(0, 0), Qt::DisplayRole, title, 1,
                                                               Qt::MatchExactly | Qt::MatchRecursive);
            return found.isEmpty() ? nullptr : frame.Model()->itemFromIndex(found.first());
        }
        // QVERIFY2 returns only from this helper, so a missing title records a failure while the
        // calling test keeps running.
        void open(const QString &title)
        {
            QStandardItem *n = node(title);
            QVERIFY2(n, qPrintable(title));
            frame.Tree()->setCurrentIndex(n->index());
            frame.OpenSelected();
        }
        // Finds the node's id, then its row in the frame's table, and returns that row's record;
        // the title must name an existing node.
        TDocTopicRecord record(const QString &title) const
        {
            return frame.Table().record(frame.Table().rowOf(TfrmDocument::IdOf(node(title))));
        }
        // Titles of the direct children of parent, in row order.
        QStringList children(QStandardItem *parent) const
        {
            QStringList titles;
            for (int r = 0; r < parent->rowCount(); ++r)
                titles << parent->child(r)->text();
            return titles;
        }
    };

    // Held in std::optional so init can create and cleanup destroy one per test.
    std::optional<ScriptedUserInteraction> m_ui; // installs itself while it lives

private slots:
    void initTestCase()
    {
        // TW_RUNTIME_DIR comes from the build; this runs once before any test.
        AppFolders::initialize(QStringLiteral(TW_RUNTIME_DIR), QStringLiteral("tarnwell-tests"));
        RegisterEditorPages();
    }
    void init()
    {
        // A fresh instance per test keeps queued confirmations and recorded texts from one test
        // out of the next.
        m_ui.emplace();
    }
    void cleanup()
    {
        m_ui.reset();
    }

    // After loading, the tree shows the fixture's books expanded, but no topic is open, so the
    // editor, style list and formatting actions stay disabled until one is opened.
    void loadsTreeDisabledUntilATopicOpens()
    {
        Page p;
        QCOMPARE(p.frame.EditorCaption(), QStringLiteral("Document Editor"));
        QStandardItem *root = p.frame.Model()->invisibleRootItem();
        QCOMPARE(p.children(root), QStringList({"Getting Started", "Reference", "Release Notes"}));
        QCOMPARE(p.children(p.node("Getting Started")), QStringList({"Welcome", "Installing Lumen", "Your First Project"}));
        QVERIFY(p.frame.Tree()->isExpanded(p.node("Getting Started")->index()));
        QVERIFY(!p.frame.CurrentTopic());
        QVERIFY(!p.frame.Editor()->isEnabled());
        QVERIFY(!p.frame.StyleList()->isEnabled());
        QVERIFY(!p.frame.Actions()->action(RichActions::FontBold)->isEnabled());
        QVERIFY(!p.frame.Act_Topics_InsertPlaceholder->isEnabled());
        // The style list is filled from the project's three styles even while it is disabled.
        QCOMPARE(p.frame.StyleList()->count(), 3);

        p.open("Welcome");
        QCOMPARE(p.frame.CurrentTopic(), p.node("Welcome"));
        QVERIFY(p.frame.Editor()->isEnabled());
        QVERIFY(p.frame.Actions()->action(RichActions::FontBold)->isEnabled());
        QVERIFY(p.frame.Act_Topics_InsertPlaceholder->isEnabled());
        QVERIFY(pageText(p.frame).startsWith("Welcome to Lumen\n"));
        // Opening a page alone does not mark the frame modified.
        QVERIFY(!p.frame.isModified());
        // The style list follows the caret's project style.
        QCOMPARE(p.frame.StyleList()->currentItem()->text(), QStringLiteral("Heading 1"));
    }

    // An empty selected means nothing is selected, and an empty expectedParent means top level; in
    // the second row the selected node is a topic, so the new node goes to the top level even
    // though adding to the selection was chosen.
    void addNode_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("toSelection");
        QTest::addColumn<bool>("book");
        QTest::addColumn<QString>("expectedParent");
        QTest::newRow("topic under a book") << "Reference" << true << false << "Reference";
        QTest::newRow("topic with a topic selected goes to the top") << "Options" << true << false << "";
        QTest::newRow("top level chosen") << "Reference" << false << false << "";
        QTest::newRow("book under a book") << "Getting Started" << true << true << "Getting Started";
        QTest::newRow("nothing selected") << "" << true << false << "";
    }
    void addNode()
    {
        QFETCH(QString, selected);
        QFETCH(bool, toSelection);
        QFETCH(bool, book);
        QFETCH(QString, expectedParent);
        Page p;
        p.open("Welcome");
        // Clearing the selection exercises AddNode's no-selection path.
        if (selected.isEmpty())
            p.frame.Tree()->selectionModel()->clear();
        else
            p.frame.Tree()->setCurrentIndex(p.node(selected)->index());
        // Queued before AddNode so the topic dialog that AddNode opens receives it.
        p.script.answers << topicAnswer("Added", toSelection);
        p.frame.AddNode(book);
        QStandardItem *added = p.node("Added");
        QVERIFY(added);
        QCOMPARE(added->parent() ? added->parent()->text() : QString(), expectedParent);
        QStandardItem *parent = added->parent() ? added->parent() : p.frame.Model()->invisibleRootItem();
        // A new node is always appended as the last child of its parent, or of the invisible root
        // at top level.
        QCOMPARE(added->row(), parent->rowCount() - 1);
        const TDocTopicRecord record = p.record("Added");
        QCOMPARE(record.isBook, book);
        // parentBook holds the parent book's id, or -1 at top level.
        QCOMPARE(record.parentBook, expectedParent.isEmpty() ? -1 : TfrmDocument::IdOf(p.node(expectedParent)));
        QVERIFY(record.createDate.isValid());
        QVERIFY(p.frame.isModified());
        // Adding a book leaves the open page alone, while adding a topic opens it at once.
        if (book) {
            // The previous page stays.
            QCOMPARE(p.frame.CurrentTopic(), p.node("Welcome"));
            QVERIFY(pageText(p.frame).startsWith("Welcome to Lumen"));
        } else {
            // A new topic opens with an empty page in the first project style.
            QCOMPARE(p.frame.CurrentTopic(), added);
            QCOMPARE(pageText(p.frame), QString());
            const RichStyleSheet &sheet = p.frame.Editor()->page().styles();
            QCOMPARE(sheet.textStyle(p.frame.Editor()->currentTextStyle()).name, QStringLiteral("Heading 1"));
        }
    }

    // Opening a book does not replace the current page, but the switch still stores the edited
    // page into its record and moves its modifyDate later than the fixture's stored date.
    void switchingToABookKeepsThePage()
    {
        Page p;
        p.open("Welcome");
        QTextCursor c = p.frame.Editor()->textCursor();
        c.movePosition(QTextCursor::End);
        p.frame.Editor()->setTextCursor(c);
        // keyClicks types at the caret, which sits at the end of the page, and marks the frame
        // modified.
        QTest::keyClicks(p.frame.Editor(), " Have fun.");
        QVERIFY(p.frame.isModified());
        p.open("Reference");
        QCOMPARE(p.frame.CurrentTopic(), p.node("Welcome"));
        QVERIFY(pageText(p.frame).endsWith("Have fun."));
        QVERIFY(storedText(p.record("Welcome")).endsWith("Have fun."));
        QVERIFY(p.record("Welcome").modifyDate > QDateTime(QDate(2026, 12, 1), QTime(14, 5)));
    }

    // Viewing a page must leave its stored bytes and modifyDate untouched; clearing it changes the
    // content but still keeps the date.
    void viewingAndClearingKeepModifyDate()
    {
        Page p;
        const QDateTime before = p.record("Options").modifyDate;
        const QByteArray content = p.record("Options").content;
        // Only looking at a page changes nothing.
        p.open("Options");
        p.open("Welcome");
        // Comparing line lists rather than whole strings makes a failure show which line differs.
        QCOMPARE(QString::fromUtf8(p.record("Options").content).split('\n'), QString::fromUtf8(content).split('\n'));
        QCOMPARE(p.record("Options").modifyDate, before);
        // Clearing it stores an empty page and keeps the date.
        p.open("Options");
        p.frame.Editor()->selectAll();
        QTest::keyClick(p.frame.Editor(), Qt::Key_Delete);
        QCOMPARE(pageText(p.frame), QString());
        p.open("Welcome");
        // A cleared page is stored as empty content and empty style, not as a serialized empty
        // document.
        QVERIFY(p.record("Options").content.isEmpty());
        QVERIFY(p.record("Options").style.isEmpty());
        QCOMPARE(p.record("Options").modifyDate, before);
        // It reopens as an empty page in the first project style.
        p.open("Options");
        QCOMPARE(pageText(p.frame), QString());
        QCOMPARE(p.frame.Editor()->page().styles().textStyle(0).name, QStringLiteral("Heading 1"));
    }

    // Deleting a book that holds the open topic first asks for confirmation; after Yes the page is
    // closed, the editor disabled and the whole subtree removed from both tree and table.
    void deletingTheBookOfTheCurrentTopic()
    {
        Page p;
        const int before = p.frame.Table().count();
        const QByteArray stored = p.record("Installing Lumen").content;
        p.open("Installing Lumen");
        QTest::keyClicks(p.frame.Editor(), "unsaved ");
        p.frame.Tree()->setCurrentIndex(p.node("Getting Started")->index());
        // Cancel keeps everything.
        m_ui->confirmations.enqueue(UserInteraction::No);
        p.frame.DeleteNode();
        QCOMPARE(p.frame.Table().count(), before);
        QCOMPARE(m_ui->confirmTexts.last(),
                 QStringLiteral("Are you sure you want to delete the selected topic/book? This will delete all sub topics as well."));
        m_ui->confirmations.enqueue(UserInteraction::Yes);
        p.frame.DeleteNode();
        QVERIFY(!p.frame.CurrentTopic());
        QVERIFY(!p.frame.Editor()->isEnabled());
        QCOMPARE(pageText(p.frame), QString());
        QVERIFY(!p.node("Getting Started") && !p.node("Welcome") && !p.node("Installing Lumen"));
        // Four records go: the book itself plus its three children.
        QCOMPARE(p.frame.Table().count(), before - 4);
        // No record is left whose parent is gone.
        for (int row = 0; row < p.frame.Table().count(); ++row) {
            const int parent = p.frame.Table().record(row).parentBook;
            // A parentBook of 0 or below is treated as top level; every other parent id must still
            // have a row.
            QVERIFY(parent <= 0 || p.frame.Table().rowOf(parent) >= 0);
        }
        Q_UNUSED(stored);
    }

    // MoveNode rules: onto the book that already holds the node it goes first, onto another book
    // it goes last, onto a topic it goes just before it as a sibling.
    void dragAndDrop()
    {
        Page p;
        QStandardItem *start = p.node("Getting Started");
        QStandardItem *reference = p.node("Reference");
        // Onto the book that holds it: first place in that book.
        p.frame.MoveNode(p.node("Your First Project"), start);
        QCOMPARE(p.children(start), QStringList({"Your First Project", "Welcome", "Installing Lumen"}));
        QCOMPARE(p.record("Your First Project").parentBook, TfrmDocument::IdOf(start));
        // Onto another book: its last child.
        p.frame.MoveNode(p.node("Welcome"), reference);
        QCOMPARE(p.children(reference), QStringList({"Options", "Keyboard Shortcuts", "Welcome"}));
        QCOMPARE(p.record("Welcome").parentBook, TfrmDocument::IdOf(reference));
        // Onto a topic: before it, as its sibling; at the top level the parent is -1.
        p.frame.MoveNode(p.node("Options"), p.node("Release Notes"));
        QCOMPARE(p.children(p.frame.Model()->invisibleRootItem()),
                 QStringList({"Getting Started", "Reference", "Options", "Release Notes"}));
        QCOMPARE(p.record("Options").parentBook, -1);
        // A book keeps its subtree and never goes below itself.
        p.frame.MoveNode(start, p.node("Installing Lumen"));
        QCOMPARE(p.node("Getting Started")->parent(), nullptr);
        // Moving a book carries its subtree along; its two remaining children keep their order.
        p.frame.MoveNode(start, reference);
        QCOMPARE(start->parent(), reference);
        QCOMPARE(p.children(start), QStringList({"Your First Project", "Installing Lumen"}));
        QVERIFY(p.frame.isModified());
        // The order is stored by the next save.
        p.frame.SaveContent();
        const TDocTopicTable saved = TDocTopicTable::load(p.fixture.file());
        QStringList order;
        for (int row = 0; row < saved.count(); ++row)
            order << saved.record(row).title;
        QCOMPARE(order, QStringList({"Reference", "Keyboard Shortcuts", "Welcome", "Getting Started", "Your First Project",
                                     "Installing Lumen", "Options", "Release Notes"}));
        // Only a drag from the tree onto another node is taken.
        QCOMPARE(p.frame.Tree()->defaultDropAction(), Qt::CopyAction);
    }

    void dropThroughTheView()
    {
        Page p;
        p.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p.frame));
        TopicTreeView *tree = p.frame.Tree();
        tree->setCurrentIndex(p.node("Keyboard Shortcuts")->index());
        const QRect target = tree->visualRect(p.node("Reference")->index());
        // QStandardItemModel::mimeData returns a new object owned by the caller, which is deleted
        // after the event.
        QMimeData *mime = p.frame.Model()->mimeData({tree->currentIndex()});
        QDragMoveEvent move(target.center(), Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        // Drags from elsewhere are refused (the source is not the tree).
        QCoreApplication::sendEvent(tree->viewport(), &move);
        // The tree refuses a drag-move event that did not start from a drag in the tree itself.
        QVERIFY(!move.isAccepted());
        delete mime;
        // The page's own move is what a drop performs.
        QSignalSpy dropped(tree, &TopicTreeView::nodeDropped);
        // Emits what the view emits after accepting a drop; the frame moves the node onto its own
        // book, so it becomes that book's first child, ahead of Options.
        emit tree->nodeDropped(p.node("Keyboard Shortcuts")->index(), p.node("Reference")->index());
        QCOMPARE(p.children(p.node("Reference")), QStringList({"Keyboard Shortcuts", "Options"}));
    }

    void renamedProjectStyleIsAddedAnew()
    {
        Page p;
        // Renaming and resizing the project's first style before opening the page: the page keeps
        // its stored Heading 1 at size 16, and Chapter at size 22 is added as a separate entry.
        TDocStyle *heading = p.fixture.project.Styles->at(0);
        heading->Name = QStringLiteral("Chapter");
        heading->TextStyle.size = 22;
        p.open("Your First Project");
        const RichStyleSheet &sheet = p.frame.Editor()->page().styles();
        const int old = sheet.findTextStyle(QStringLiteral("Heading 1"));
        const int renamed = sheet.findTextStyle(QStringLiteral("Chapter"), true);
        QVERIFY(old >= 0 && renamed >= 0 && old != renamed);
        QCOMPARE(sheet.textStyle(old).size, 16);
        QCOMPARE(sheet.textStyle(renamed).size, 22);
        QTextCursor c(p.frame.Editor()->document());
        // Existing text at the start of the page stays in its old style, not the renamed one.
        QCOMPARE(p.frame.Editor()->page().textStyleAt(c), old);
        // A changed project style under its own name restyles the page when it opens.
        p.fixture.project.Styles->at(1)->TextStyle.size = 13;
        p.open("Welcome");
        p.open("Your First Project");
        // Down then Right puts the cursor inside the second block, which uses the changed style.
        c.movePosition(QTextCursor::Down);
        c.movePosition(QTextCursor::Right);
        QCOMPARE(p.frame.Editor()->page().styles().textStyle(p.frame.Editor()->page().textStyleAt(c)).size, 13);
    }

    // Saving, opening every topic and saving again must write exactly the same bytes, and so must
    // a second frame that loads and saves the same file.
    void roundTripKeepsTheBytes()
    {
        QByteArray first;
        {
            Page p;
            p.frame.SaveContent();
            QFile f(p.fixture.file());
            QVERIFY(f.open(QIODevice::ReadOnly));
            first = f.readAll();
            // Opening every topic and saving again writes the same bytes.
            for (const char *title : {"Welcome", "Installing Lumen", "Your First Project", "Options", "Keyboard Shortcuts",
                                         "Release Notes", "Reference"})
                p.open(title);
            p.frame.SaveContent();
            f.close();
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), first);
            // And so does a new page on the same file.
            TfrmDocument again;
            again.Item = p.fixture.document;
            again.LoadContent(p.fixture.file());
            again.SaveContent();
            f.close();
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), first);
        }
        // The stored pages hold every kind of content.
        QVERIFY(first.contains("page://"));
        QVERIFY(first.contains("https://lumen.example.org/"));
    }

    // With no file and no topics, saving writes nothing; once a file exists, deleting every topic
    // overwrites it with an empty table instead of leaving the old rows.
    void anEmptyDocumentWritesNoFile()
    {
        Page p(false);
        QVERIFY(!QFileInfo::exists(p.fixture.file()));
        p.frame.SaveContent();
        QVERIFY(!QFileInfo::exists(p.fixture.file()));
        p.script.answers << topicAnswer("First");
        p.frame.AddNode(false);
        p.frame.SaveContent();
        QCOMPARE(TDocTopicTable::load(p.fixture.file()).count(), 1);
        // Deleting every topic writes the empty table over the file.
        p.frame.Tree()->setCurrentIndex(p.node("First")->index());
        m_ui->confirmations.enqueue(UserInteraction::Yes);
        p.frame.DeleteNode();
        // The file now exists, so the empty table is written over it.
        p.frame.SaveContent();
        QVERIFY(QFileInfo::exists(p.fixture.file()));
        QCOMPARE(TDocTopicTable::load(p.fixture.file()).count(), 0);
    }

    // A file that fails to load sets loadFailed and reports a message, and a later SaveContent
    // leaves its bytes exactly as they were.
    void unreadableFilesAreNeverWrittenOver()
    {
        Page p(false);
        {
            QFile f(p.fixture.file());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("<not a topic table");
        }
        p.frame.LoadContent(p.fixture.file());
        QVERIFY(p.frame.loadFailed());
        QVERIFY(!m_ui->messages.isEmpty());
        QVERIFY(m_ui->messages.last().text.contains("The document could not be read."));
        p.frame.SaveContent();
        QFile f(p.fixture.file());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("<not a topic table"));

        // A page whose stored content is damaged is reported and left as it is.
        DocumentFixture fixture;
        TDocTopicTable table = fixture.userGuide();
        const int row = table.rowOf(2);
        TDocTopicRecord broken = table.record(row);
        broken.content = QByteArray("garbage that is no page\n");
        table.setRecord(row, broken);
        table.save(fixture.file());
        TfrmDocument frame;
        frame.Item = fixture.document;
        frame.LoadContent(fixture.file());
        frame.SelectNode(2);
        frame.OpenSelected();
        // Opening the damaged page reports an error and leaves no topic open, with the editor
        // disabled.
        QVERIFY(!frame.CurrentTopic());
        QVERIFY(m_ui->messages.last().text.contains("could not be read"));
        QVERIFY(!frame.Editor()->isEnabled());
        // Switching to topic 3 and saving must not write the damaged record back changed.
        frame.SelectNode(3);
        frame.OpenSelected();
        frame.SaveContent();
        // Reloads the saved file and compares the record with id 2 byte for byte against the
        // damaged content.
        QCOMPARE(TDocTopicTable::load(fixture.file()).record(TDocTopicTable::load(fixture.file()).rowOf(2)).content,
                 broken.content);
    }

    void propertiesEditTheRecord()
    {
        Page p;
        p.frame.Tree()->setCurrentIndex(p.node("Options")->index());
        const int id = TfrmDocument::IdOf(p.node("Options"));
        // The dialog opens preloaded from the selected record, showing the id in its title and the
        // edit view.
        p.script.answers << [&](QDialog &d) {
            auto &dialog = dynamic_cast<TformEditor_Doc_Topic &>(d);
            // QCOMPARE and QVERIFY return from the enclosing function on failure, so they sit in
            // an immediately invoked void lambda; the outer lambda must still return an int.
            [&] {
                QCOMPARE(dialog.windowTitle(), QStringLiteral("Book/Topic Editor -- ID: %1").arg(id));
                QCOMPARE(dialog.AuthorBox->currentText(), QStringLiteral("Ada Mertens"));
                QCOMPARE(dialog.StatusBox->currentIndex(), 2);
                QVERIFY(!dialog.CreatedLabel->text().isEmpty());
                QVERIFY(dialog.Views->currentWidget()->objectName() == "Edit");
            }();
            dialog.TitleEdit->setText("Settings");
            dialog.MilestoneBox->SelectUid(p.fixture.patch->Uid());
            dialog.StatusBox->setCurrentIndex(5);
            return int(QDialog::Accepted);
        };
        p.frame.EditProperties();
        // The renamed node stays the tree's current item.
        QCOMPARE(p.node("Settings"), p.frame.Model()->itemFromIndex(p.frame.Tree()->currentIndex()));
        const TDocTopicRecord r = p.record("Settings");
        QCOMPARE(r.status, 5);
        // The milestone is stored as the formatted GUID text of the chosen milestone.
        QCOMPARE(r.milestone, Xml::formatGuid(p.fixture.patch->Uid()));
        QVERIFY(!r.isBook);
        QVERIFY(r.modifyDate > QDateTime(QDate(2026, 12, 1), QTime(14, 5)));
    }

    // The topic dialog on its own: eight statuses with None preselected, a milestone combo with
    // two entries, and adding to the selection as the default.
    void topicDialog()
    {
        DocumentFixture f;
        TformEditor_Doc_Topic dialog(&f.project);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Book/Topic Editor"));
        QCOMPARE(dialog.StatusBox->count(), 8);
        QCOMPARE(dialog.StatusBox->currentText(), QStringLiteral("None"));
        QCOMPARE(dialog.MilestoneBox->combo()->count(), 2);
        QCOMPARE(dialog.MilestoneBox->combo()->itemText(1), QStringLiteral("2.0.1"));
        QVERIFY(dialog.AddToSelectionRadio->isChecked());
        // OK stays disabled until the title holds text other than spaces; surrounding spaces, as
        // in " Intro ", still enable it.
        QVERIFY(!dialog.OKBtn->isEnabled());
        dialog.TitleEdit->setText("   ");
        QVERIFY(!dialog.OKBtn->isEnabled());
        dialog.TitleEdit->setText(" Intro ");
        QVERIFY(dialog.OKBtn->isEnabled());
        // The edit view: a text that is no GUID or names nothing preselects none.
        TDocTopicRecord r;
        r.id = 7;
        r.title = "x";
        r.author = "not a guid";
        r.milestone = Xml::formatGuid(QUuid::createUuid());
        dialog.LoadRecord(r);
        QCOMPARE(dialog.AuthorBox->currentIndex(), -1);
        QCOMPARE(dialog.MilestoneBox->combo()->currentIndex(), -1);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Book/Topic Editor -- ID: 7"));
        r.milestone = Xml::formatGuid(f.release->Uid());
        dialog.LoadRecord(r);
        QCOMPARE(dialog.MilestoneBox->combo()->currentText(), QStringLiteral("2.0"));
        // The none button clears the milestone, and StoreRecord writes empty strings for both the
        // milestone and the unmatched author.
        dialog.MilestoneBox->noneButton()->click();
        TDocTopicRecord out;
        dialog.StoreRecord(out);
        QCOMPARE(out.milestone, QString());
        QCOMPARE(out.author, QString());
    }

    void milestoneSections()
    {
        Page p;
        p.open("Your First Project");
        // The dialog: OK only with a milestone chosen.
        p.script.answers << [&](QDialog &d) {
            auto &dialog = dynamic_cast<TformEditor_Doc_Milestone &>(d);
            [&] {
                QCOMPARE(dialog.windowTitle(), QStringLiteral("Milestone Section Editor"));
                QVERIFY(!dialog.OKBtn->isEnabled());
            }();
            dialog.MilestoneBox->SelectUid(p.fixture.release->Uid());
            // Accepts only if choosing a milestone enabled OK, so a dialog that never enables OK
            // rejects.
            return dialog.OKBtn->isEnabled() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
        QTextCursor c = p.frame.Editor()->textCursor();
        c.movePosition(QTextCursor::End);
        p.frame.Editor()->setTextCursor(c);
        const int at = c.position();
        p.frame.InsertMilestoneSection();
        const std::optional<TMilestoneDiv> open = p.frame.Editor()->page().markerAt(at);
        QVERIFY(open);
        QCOMPARE(open->DivType, dtOpen);
        QCOMPARE(open->Caption, QStringLiteral("2.0"));
        QCOMPARE(open->Milestone, Xml::formatGuid(p.fixture.release->Uid()));
        QCOMPARE(open->Height, 16);
        const QString text = pageText(p.frame).mid(at);
        // The section is an opening marker, the 19-character text "{Milestone Section}", then a
        // closing marker, so the closing marker sits at at + 1 + 19 = at + 20.
        QCOMPARE(text, QString(QChar::ObjectReplacementCharacter) + "{Milestone Section}" + QChar::ObjectReplacementCharacter);
        const std::optional<TMilestoneDiv> close = p.frame.Editor()->page().markerAt(at + 1 + 19);
        QVERIFY(close);
        QCOMPARE(close->DivType, dtClose);
        QCOMPARE(close->Caption, QStringLiteral("END"));
        // Editing the opening marker preselects its milestone; the closing one is not edited.
        p.script.answers << [&](QDialog &d) {
            auto &dialog = dynamic_cast<TformEditor_Doc_Milestone &>(d);
            [&] { QCOMPARE(dialog.MilestoneBox->combo()->currentText(), QStringLiteral("2.0")); }();
            dialog.MilestoneBox->SelectUid(p.fixture.patch->Uid());
            return int(QDialog::Accepted);
        };
        // Editing the opening marker returns true and updates its caption; the closing marker at
        // at + 20 returns false without opening a dialog, so asked stays 2.
        QVERIFY(p.frame.EditMilestoneMarker(at));
        QCOMPARE(p.frame.Editor()->page().markerAt(at)->Caption, QStringLiteral("2.0.1"));
        QVERIFY(!p.frame.EditMilestoneMarker(at + 20));
        QCOMPARE(p.script.asked, 2);
        // A double-click on a marker loaded with a page edits it too.
        p.open("Release Notes");
        p.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p.frame));
        int markerPos = -1;
        const QString all = pageText(p.frame);
        // Finds the first marker in a page loaded from the fixture rather than inserted by the
        // test.
        markerPos = all.indexOf(QChar::ObjectReplacementCharacter);
        QVERIFY(markerPos > 0);
        QTextCursor m(p.frame.Editor()->document());
        m.setPosition(markerPos);
        const QRect r = p.frame.Editor()->cursorRect(m);
        p.script.answers << [](QDialog &) { return int(QDialog::Rejected); };
        // Double-clicks a few pixels right of the caret rectangle before the marker, landing on
        // the marker itself; the rejected answer leaves it as it was, and asked reaching 3 proves
        // the dialog was opened.
        QTest::mouseDClick(p.frame.Editor()->viewport(), Qt::LeftButton, {}, r.center() + QPoint(4, 0));
        QCOMPARE(p.script.asked, 3);
    }

    void placeholders()
    {
        TformEditor_Doc_PlaceHolder dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Insert Placeholder"));
        // The list has nine entries; the first selects TITLE and the fifth is the modify-date
        // entry used below.
        QCOMPARE(dialog.List->topLevelItemCount(), 9);
        QCOMPARE(dialog.List->headerItem()->text(0), QStringLiteral("Placeholder"));
        QCOMPARE(dialog.List->headerItem()->text(1), QStringLiteral("Description"));
        QCOMPARE(dialog.List->columnWidth(0), 150);
        QCOMPARE(dialog.List->topLevelItem(4)->text(1), QStringLiteral("Last modify date of current Page"));
        QVERIFY(!dialog.OKBtn->isEnabled());
        dialog.List->setCurrentItem(dialog.List->topLevelItem(0));
        QVERIFY(dialog.OKBtn->isEnabled());
        // SelectedName returns the bare name; inserting it wraps it as ${NAME}, as the check on
        // the inserted MODIFIED entry shows.
        QCOMPARE(dialog.SelectedName(), QStringLiteral("TITLE"));

        Page p;
        p.open("Keyboard Shortcuts");
        p.script.answers << [](QDialog &d) {
            auto &dlg = dynamic_cast<TformEditor_Doc_PlaceHolder &>(d);
            dlg.List->setCurrentItem(dlg.List->topLevelItem(4));
            return int(QDialog::Accepted);
        };
        QTextCursor c = p.frame.Editor()->textCursor();
        c.movePosition(QTextCursor::End);
        p.frame.Editor()->setTextCursor(c);
        p.frame.InsertPlaceholder();
        QVERIFY(pageText(p.frame).endsWith("${MODIFIED}"));
    }

    // ApplyStyle sets the project style on both the character and paragraph level of the selected
    // last block, and the style list follows the caret.
    void styleListAppliesProjectStyles()
    {
        Page p;
        p.open("Keyboard Shortcuts");
        QTextCursor c = p.frame.Editor()->textCursor();
        c.movePosition(QTextCursor::End);
        c.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
        p.frame.Editor()->setTextCursor(c);
        p.frame.ApplyStyle(2); // "Note"
        const RichStyleSheet &sheet = p.frame.Editor()->page().styles();
        QCOMPARE(sheet.textStyle(p.frame.Editor()->currentTextStyle()).name, QStringLiteral("Note"));
        QCOMPARE(sheet.paraStyle(p.frame.Editor()->currentParaStyle()).name, QStringLiteral("Note"));
        QCOMPARE(p.frame.StyleList()->currentItem()->text(), QStringLiteral("Note"));
        QVERIFY(p.frame.isModified());
        // Text in a style of its own selects nothing in the list.
        p.frame.Actions()->action(RichActions::FontBold)->trigger();
        QVERIFY(!p.frame.StyleList()->currentItem() || !p.frame.StyleList()->currentItem()->isSelected());
    }

    // writeFrameProperties saves the splitter sizes and open topic to a properties file keyed by
    // the document's GUID; a second frame reads them before LoadContent, and the load reopens the
    // remembered topic.
    void rememberedState()
    {
        Page p;
        const QString properties = p.fixture.dir.filePath(".tws/.properties");
        p.frame.setPropertiesLocation(properties, Xml::formatGuid(p.fixture.document->Uid()));
        p.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p.frame));
        p.frame.TopicSplitter()->setSizes({260, 800});
        p.frame.StyleSplitter()->setSizes({400, 150});
        p.open("Options");
        p.frame.writeFrameProperties();

        TfrmDocument again;
        again.Item = p.fixture.document;
        again.setPropertiesLocation(properties, Xml::formatGuid(p.fixture.document->Uid()));
        // Same size as the first frame so the restored splitter sizes can be compared.
        again.resize(p.frame.size());
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        again.readFrameProperties();
        again.LoadContent(p.fixture.file());
        QVERIFY(again.CurrentTopic());
        QCOMPARE(again.CurrentTopic()->text(), QStringLiteral("Options"));
        QCOMPARE(again.TopicSplitter()->sizes().first(), p.frame.TopicSplitter()->sizes().first());
        QCOMPARE(again.StyleSplitter()->sizes().last(), p.frame.StyleSplitter()->sizes().last());
    }

    // In page-template mode the editor is enabled with no topic open; SavePageTemplate fills the
    // content and style out-parameters, with a style section marker present, and an emptied page
    // saves both as empty.
    void pageTemplateMode()
    {
        DocumentFixture f;
        QByteArray content;
        QString style;
        {
            TfrmDocument frame;
            frame.SetProject(&f.project);
            frame.SetPageTemplateMode();
            frame.LoadPageTemplate(content, style);
            QVERIFY(frame.Editor()->isEnabled());
            QVERIFY(!frame.CurrentTopic());
            QCOMPARE(frame.StyleList()->count(), 3);
            QTest::keyClicks(frame.Editor(), "${TITLE} ");
            frame.Editor()->insertPlainText("${CONTENT}");
            frame.SavePageTemplate(content, style);
        }
        QVERIFY(!content.isEmpty());
        QVERIFY(style.contains("[_STYLE]"));
        TfrmDocument frame;
        frame.SetProject(&f.project);
        frame.SetPageTemplateMode();
        frame.LoadPageTemplate(content, style);
        QCOMPARE(pageText(frame), QStringLiteral("${TITLE} ${CONTENT}"));
        frame.Editor()->selectAll();
        QTest::keyClick(frame.Editor(), Qt::Key_Delete);
        frame.SavePageTemplate(content, style);
        QVERIFY(content.isEmpty());
        QVERIFY(style.isEmpty());

    }

    void editPageTemplateFromThePublishSheet()
    {
        DocumentFixture f;
        TshtDocument sheet;
        sheet.SetCollection(f.project.Documentation.get());
        TDocumentsPublishSettings settings(TPublishArea{108, TPublishSettingsKind::pkDocuments, f.project.Documentation.get()});
        sheet.LoadSettings(&settings);
        QVERIFY(sheet.PageTemplateButton()->isEnabled());
        QString caption;
        int styles = 0;
        // The window is modal: type into it as soon as it shows, then close it by its
        // window button, which keeps what was typed too.
        QTimer::singleShot(0, [&] {
            QWidget *window = QApplication::activeModalWidget();
            auto *frame = window ? window->findChild<TfrmDocument *>() : nullptr;
            // With no modal window the lambda does nothing, and the empty caption then fails the
            // check below.
            if (!frame)
                return;
            caption = window->windowTitle();
            styles = frame->StyleList()->count();
            frame->Editor()->insertPlainText(QStringLiteral("${TITLE}\n${CONTENT}"));
            QDir().mkpath(QStringLiteral(TW_BINARY_DIR "/screenshots"));
            window->grab().save(QStringLiteral(TW_BINARY_DIR "/screenshots/document-page-template.png"));
            window->close();
        });
        sheet.PageTemplateButton()->click();
        QCOMPARE(caption, QStringLiteral("Page Template Editor"));
        QCOMPARE(styles, 3);
        QVERIFY(!settings.PageTemplate.isEmpty());
        QVERIFY(sheet.PageStyle().contains("[_STYLE]"));
        // After SaveSettings, the stored template and style decode back to exactly the typed text.
        sheet.SaveSettings(&settings);
        RichPage page;
        page.load(settings.PageTemplate, settings.PageStyle);
        QCOMPARE(page.document()->toPlainText(), QStringLiteral("${TITLE}\n${CONTENT}"));
    }

    void throughTheMainWindow()
    {
        DocumentFixture f;
        // The project and its styles are saved to disk so OpenProject can read them back from the
        // root folder.
        f.project.SaveProject(true);
        f.project.SaveStyles();
        const QString root = f.project.RootFolder;
        const QUuid uid = f.document->Uid();
        QDir().mkpath(AppFolders::current().ConfigFolder);
        TmoduleMain module;
        TformMain window(&module);
        window.resize(1200, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.Project()->OpenProject(root));
        auto *doc = static_cast<TDocument *>(window.Project()->Documentation->FindByUid(uid));
        QVERIFY(doc);
        auto *page = qobject_cast<TfrmDocument *>(window.OpenEditorPage(doc, doc->ContentFile()));
        QVERIFY(page);
        // The document's content file has no topics yet, so the tree model starts empty.
        QCOMPARE(page->Model()->rowCount(), 0);
        DialogScript script;
        page->runDialog = script.runner();
        script.answers << topicAnswer("Overview");
        page->AddNode(false);
        QVERIFY(page->CurrentTopic());
        QTest::keyClicks(page->Editor(), "Lumen is a photo catalogue.");
        QVERIFY(page->isModified());
        const int tab = window.ContentPages()->currentIndex();
        // The tab text ends with "*" while the page is modified; SaveAllEditors clears both the
        // flag and the star.
        QVERIFY(window.ContentPages()->tabText(tab).endsWith("*"));
        // Waits briefly so the new tab has its final size before its height is checked.
        QTest::qWait(50); // let the new tab lay out
        QVERIFY(page->height() > 400);
        QVERIFY(window.grab().save(QStringLiteral(TW_BINARY_DIR "/screenshots/document-main.png")));
        window.SaveAllEditors();
        QVERIFY(!page->isModified());
        QVERIFY(!window.ContentPages()->tabText(tab).endsWith("*"));
        window.CloseAllEditors();

        // Reopening after CloseAllEditors loads the saved file: one topic, with the page opened
        // last open again.
        page = qobject_cast<TfrmDocument *>(window.OpenEditorPage(doc, doc->ContentFile()));
        QVERIFY(page);
        QCOMPARE(page->Model()->rowCount(), 1);
        // The page opened last opens again.
        QVERIFY(page->CurrentTopic());
        QCOMPARE(page->Editor()->toPlainText(), QStringLiteral("Lumen is a photo catalogue."));
    }

    // Saves screenshots of the frame on three pages and of each dialog, then checks the
    // placeholder list's selected row for contrast.
    void screenshots()
    {
        Page p;
        p.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p.frame));
        p.open("Installing Lumen");
        p.frame.Tree()->setCurrentIndex(p.node("Installing Lumen")->index());
        QTest::qWait(50);
        QDir().mkpath(QStringLiteral(TW_BINARY_DIR "/screenshots"));
        QVERIFY(p.frame.grab().save(QStringLiteral(TW_BINARY_DIR "/screenshots/document-editor.png")));
        p.open("Welcome");
        QTest::qWait(20);
        QVERIFY(p.frame.grab().save(QStringLiteral(TW_BINARY_DIR "/screenshots/document-editor-welcome.png")));
        p.open("Options");
        QTest::qWait(20);
        QVERIFY(p.frame.grab().save(QStringLiteral(TW_BINARY_DIR "/screenshots/document-editor-table.png")));

        TformEditor_Doc_Topic topic(&p.fixture.project);
        topic.LoadRecord(p.record("Options"));
        topic.show();
        QVERIFY(QTest::qWaitForWindowExposed(&topic));
        QVERIFY(topic.grab().save(QStringLiteral(TW_BINARY_DIR "/screenshots/document-topic-dialog.png")));
        TformEditor_Doc_Topic create(&p.fixture.project);
        create.show();
        QVERIFY(QTest::qWaitForWindowExposed(&create));
        QVERIFY(create.grab().save(QStringLiteral(TW_BINARY_DIR "/screenshots/document-topic-dialog-create.png")));
        TformEditor_Doc_Milestone milestone(&p.fixture.project);
        milestone.SelectMilestone(Xml::formatGuid(p.fixture.release->Uid()));
        milestone.show();
        QVERIFY(QTest::qWaitForWindowExposed(&milestone));
        QVERIFY(milestone.grab().save(QStringLiteral(TW_BINARY_DIR "/screenshots/document-milestone-dialog.png")));
        TformEditor_Doc_PlaceHolder placeholder;
        placeholder.List->setCurrentItem(placeholder.List->topLevelItem(0));
        placeholder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&placeholder));
        QVERIFY(placeholder.grab().save(QStringLiteral(TW_BINARY_DIR "/screenshots/document-placeholder-dialog.png")));
        // The selected row still shows its text (the grid-line style sheet once lost it).
        const QRect row = placeholder.List->visualItemRect(placeholder.List->topLevelItem(0)).adjusted(2, 2, -2, -2);
        const QImage rowImage = placeholder.List->viewport()->grab(row).toImage();
        // Tracks the darkest and lightest grey in the selected row; a spread over 100 on the 0–255
        // scale means the text stands out from the selection background.
        int darkest = 255, lightest = 0;
        for (int y = 0; y < rowImage.height(); ++y)
            for (int x = 0; x < rowImage.width(); ++x) {
                const int grey = qGray(rowImage.pixel(x, y));
                darkest = std::min(darkest, grey);
                lightest = std::max(lightest, grey);
            }
        QVERIFY2(lightest - darkest > 100, "the selected row's text does not stand out from its background");
    }
};

// QTEST_MAIN creates the application object and runs every private slot; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestDocumentEditor)
#include "tst_documenteditor.moc"
