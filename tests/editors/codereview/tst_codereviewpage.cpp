/*
 * Tests the code review editor page end to end. Each test builds a fresh project with two
 * participants in a temporary folder and creates a review item whose source file holds numbered
 * lines. It then opens a TfrmCodeReview on that item and drives it through its actions. No dialog
 * is ever shown: TfrmCodeReview::SetDialogRunner installs a callback that fills in the review
 * dialog and returns its result, while ScriptedUserInteraction answers prompts and confirmations
 * from queues and records messages. init resets the dialog runner and the compare program path
 * before each test, and cleanup resets them again after checking that no interaction request went
 * unexpected.
 */
#include "AppError.h"
#include "AppFolders.h"
#include "EditorPageRegistry.h"
#include "ScriptedUserInteraction.h"
#include "TProject.h"
#include "TReviewCompare.h"
#include "TReviewListModel.h"
#include "TReviewView.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include "TestFiles.h"
#include "TformMain.h"
#include "TmoduleMain.h"
#include "TfrmCodeReview.h"
#include "TformEditor_CodeReview_ReviewEditor.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QSpinBox>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

namespace {
struct DialogInput
{
    int from = 1;
    int to = 1;
    int type = 1;
    int status = 0;
    QString comment = QStringLiteral("Looks wrong");
    // When false, or when the dialog's OK button is disabled, the runner returns Rejected, just as
    // a cancelled dialog would.
    bool accept = true;
};
} // namespace

class TestCodeReviewPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void registeredPage();
    void newReviewOnTenLines();
    void singleLineReview();
    void overlappingRangeIsRefused();
    void editReview();
    void saveAndReopen_data();
    void saveAndReopen();
    void missingReviewedFile();
    void malformedContentFile();
    void notes();
    void deleteReview();
    void previousAndNext();
    void checkpointFollowing();
    void reviewDialogEnabling();
    void compare_data();
    void compare();
    void compareWithoutDuoscan();
    void sampleScreenshot();
    void pageInMainWindow();
    void snapshotTextSelectionAndCopy();

private:
    TDevCodeReview *makeItem(const QString &file, int lines);
    std::unique_ptr<TfrmCodeReview> openPage(TDevCodeReview *item);
    // Adds a review through the page's dialog, answered with input.
    void addReview(TfrmCodeReview &page, const DialogInput &input);

    // Holds the application folders for the whole run; initTestCase creates it once and no test
    // resets it, so AppFolders keeps pointing at a live folder.
    std::unique_ptr<QTemporaryDir> m_appDir;
    // Per-test project folder, recreated by init and removed by cleanup.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TProject> m_project;
    std::unique_ptr<ScriptedUserInteraction> m_ui;
    // First participant; addReview selects it by uid as the author of every review it adds.
    TParticipant *m_author = nullptr;
    // Maximum of the dialog's To field seen by the most recent addReview runner, or -1 before any
    // run.
    int m_lastMaxLine = -1;
};

void TestCodeReviewPage::initTestCase()
{
    m_appDir = std::make_unique<QTemporaryDir>();
    // The default templates, which opening the sample project reads.
    QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), QStringLiteral(TW_RUNTIME_DIR "/Data"), m_appDir->path()});
    // Every later path lookup through AppFolders::current() resolves under the copied runtime
    // data.
    AppFolders::initialize(m_appDir->path(), QStringLiteral("tarnwell"));
    // Without this registration EditorPageRegistry::create cannot build the page by its class
    // name, which registeredPage checks.
    RegisterCodeReviewEditorPages();
}

void TestCodeReviewPage::init()
{
    // A new folder and project for each test, so content files and reviews never carry over
    // between tests.
    m_dir = std::make_unique<QTemporaryDir>();
    m_project = std::make_unique<TProject>();
    m_project->InitProject(m_dir->path());
    // Two participants: the dialog's author box lists both (reviewDialogEnabling expects a count
    // of 2), and the first becomes m_author.
    m_author = static_cast<TParticipant *>(m_project->Participants->Add());
    m_author->Fullname = QStringLiteral("Ada Lovelace");
    auto *other = static_cast<TParticipant *>(m_project->Participants->Add());
    other->Fullname = QStringLiteral("Grace Hopper");
    m_ui = std::make_unique<ScriptedUserInteraction>();
    // Clears a fake compare program or runner that a previous test may have left behind.
    TReviewCompare::SetProgramPath(QString());
    TfrmCodeReview::SetDialogRunner({});
}

void TestCodeReviewPage::cleanup()
{
    // The scripted interaction counts requests it had no queued answer for; any such request fails
    // the test.
    if (m_ui)
        QCOMPARE(m_ui->unexpected, 0);
    TfrmCodeReview::SetDialogRunner({});
    TReviewCompare::SetProgramPath(QString());
    // Interaction first, then the project, then its folder, so the project is destroyed before its
    // files are deleted.
    m_ui.reset();
    m_project.reset();
    m_dir.reset();
}

TDevCodeReview *TestCodeReviewPage::makeItem(const QString &file, int lines)
{
    // Adds a review item for file. A negative lines leaves the source file absent, which
    // missingReviewedFile relies on. Otherwise each line reads "source line N" with a trailing
    // newline, so lines = 10 gives a ten-entry snapshot.
    auto *item = static_cast<TDevCodeReview *>(m_project->CodeReviews->Add());
    item->File = file;
    if (lines >= 0) {
        QByteArray text;
        for (int i = 1; i <= lines; ++i)
            text += "source line " + QByteArray::number(i) + "\n";
        const QString path = item->SourceFile(m_project->SourceFolder());
        // File may carry folders such as src/, so the parent path is created before writing.
        QDir().mkpath(QFileInfo(path).absolutePath());
        TestFiles::write(path, text);
    }
    return item;
}

std::unique_ptr<TfrmCodeReview> TestCodeReviewPage::openPage(TDevCodeReview *item)
{
    // With no content file yet, the tests find the snapshot taken from the source file. Once a
    // content file is saved, the stored snapshot is used even if the source changed (see
    // saveAndReopen).
    auto page = std::make_unique<TfrmCodeReview>();
    page->Item = item;
    page->LoadContent(item->ContentFile());
    return page;
}

void TestCodeReviewPage::addReview(TfrmCodeReview &page, const DialogInput &input)
{
    // Replaces the modal dialog. The runner records the To maximum, fills every field, and accepts
    // only if asked and if OK is enabled, so input the dialog would refuse behaves like a cancel.
    TfrmCodeReview::SetDialogRunner([this, input](TformEditor_CodeReview_ReviewEditor &d) {
        m_lastMaxLine = d.ToEdit->maximum();
        d.TypeBox->setCurrentIndex(input.type);
        d.FromEdit->setValue(input.from);
        d.ToEdit->setValue(input.to);
        d.StatusBox->setCurrentIndex(input.status);
        // The author is chosen by uid, not by combo index.
        d.SelectAuthor(m_author->Uid());
        d.CommentMemo->setPlainText(input.comment);
        if (!input.accept || !d.OKBtn->isEnabled())
            return int(QDialog::Rejected);
        return int(QDialog::Accepted);
    });
    // The runner is called during trigger, so the page already holds the result when this returns.
    page.Act_AddReview->trigger();
}

void TestCodeReviewPage::registeredPage()
{
    // Built with no parent; the unique_ptr is the only owner.
    std::unique_ptr<TBaseFrame> page(EditorPageRegistry::create(QStringLiteral("TfrmCodeReview"), nullptr));
    QVERIFY(page);
    QCOMPARE(page->EditorCaption(), QStringLiteral("Code Review Editor"));
}

void TestCodeReviewPage::newReviewOnTenLines()
{
    TDevCodeReview *item = makeItem(QStringLiteral("src/main.c"), 10);
    auto page = openPage(item);
    // While the tester lives, it checks the review model's consistency on every change.
    QAbstractItemModelTester tester(page->ReviewModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(page->Content().Snapshot.size(), 10);
    QCOMPARE(page->Content().Snapshot.at(2), QStringLiteral("source line 3"));
    // Before any review, each source line is its own paragraph: 10 lines give 10 paragraphs.
    QCOMPARE(page->ReviewEditor->Paragraphs().size(), 10);
    QVERIFY(page->ReviewPanel->isHidden());
    QVERIFY(!page->isModified());
    QVERIFY(page->Act_AddReview->isEnabled());
    QVERIFY(!page->Act_EditReview->isEnabled());
    QVERIFY(page->Act_Compare->isEnabled());

    addReview(*page, {3, 5, 1});
    // The To field's maximum equals the number of snapshot lines.
    QCOMPARE(m_lastMaxLine, 10);
    QVERIFY(page->isModified());
    const QList<TReviewParagraph> &p = page->ReviewEditor->Paragraphs();
    QCOMPARE(p.size(), 8);
    QCOMPARE(p.at(0).Style, 0);
    QCOMPARE(p.at(1).Style, 0);
    QCOMPARE(p.at(2).Style, 2); // "Type Change"
    QCOMPARE(p.at(2).FirstLine, 2);
    QCOMPARE(p.at(2).LastLine, 4);
    QCOMPARE(p.at(3).FirstLine, 5);
    QCOMPARE(p.at(7).FirstLine, 9);
    // The list shows a range as "from-to", in 1-based lines.
    QCOMPARE(page->ReviewModel()->index(0, 0).data().toString(), QStringLiteral("3-5"));
    QCOMPARE(page->ReviewModel()->index(0, 1).data().toString(), QStringLiteral("Request"));
    // A newly added review becomes the focused one and opens the panel with its author and
    // comment.
    QCOMPARE(page->FocusedReview(), 0);
    QVERIFY(!page->ReviewPanel->isHidden());
    QCOMPARE(page->AuthorLabel->text(), QStringLiteral("Ada Lovelace:"));
    QCOMPARE(page->CommentMemo->toPlainText(), QStringLiteral("Looks wrong"));
    const TReviewData &r = page->Content().Reviews.at(0);
    QCOMPARE(r.Author, m_author->Uid());
    QVERIFY(r.Created > 40000);
    QVERIFY(r.Modified >= r.Created);
    QVERIFY(!page->CreatedValue->text().isEmpty());
    QCOMPARE(TReviewView::StyleBackground(2), QColor(0xE1, 0xF5, 0xFF));

    // A cancelled dialog changes nothing.
    addReview(*page, {7, 8, 0, 0, QStringLiteral("x"), false});
    // The rejected runner added nothing.
    QCOMPARE(page->Content().Reviews.size(), 1);
}

void TestCodeReviewPage::singleLineReview()
{
    auto page = openPage(makeItem(QStringLiteral("main.c"), 10));
    addReview(*page, {7, 7, 0});
    QCOMPARE(page->ReviewModel()->index(0, 0).data().toString(), QStringLiteral("Line 7"));
    QCOMPARE(page->ReviewEditor->Paragraphs().at(6).Style, 1);
}

void TestCodeReviewPage::overlappingRangeIsRefused()
{
    auto page = openPage(makeItem(QStringLiteral("main.c"), 10));
    addReview(*page, {3, 6});
    // 3-5 lies inside 3-6, so the add is refused with one problem message naming the requested
    // range.
    addReview(*page, {3, 5});
    QCOMPARE(page->Content().Reviews.size(), 1);
    QCOMPARE(m_ui->messages.size(), 1);
    QCOMPARE(m_ui->messages.at(0).kind, mkProblem);
    QCOMPARE(m_ui->messages.at(0).text, QStringLiteral("There already is a code review on line 3 to 5!"));
    // The same range again would be a second block nobody could see.
    addReview(*page, {3, 6});
    QCOMPARE(page->Content().Reviews.size(), 1);
    QCOMPARE(m_ui->messages.last().text, QStringLiteral("There already is a code review on line 3 to 6!"));
    addReview(*page, {7, 7});
    QCOMPARE(page->Content().Reviews.size(), 2);
}

void TestCodeReviewPage::editReview()
{
    auto page = openPage(makeItem(QStringLiteral("main.c"), 10));
    addReview(*page, {3, 6});
    addReview(*page, {8, 9});
    // The focused review is the one Act_EditReview opens; clearing the modified flag lets the test
    // see that the edit sets it again.
    page->FocusReview(0);
    page->setModified(false);

    // Re-storing with unchanged lines is accepted; growing into the next review is not.
    int shownFrom = 0, shownTo = 0;
    bool okEnabled = false;
    // Captures what the dialog was loaded with, then changes only status and type.
    TfrmCodeReview::SetDialogRunner([&](TformEditor_CodeReview_ReviewEditor &d) {
        shownFrom = d.FromEdit->value();
        shownTo = d.ToEdit->value();
        okEnabled = d.OKBtn->isEnabled();
        d.StatusBox->setCurrentIndex(4);
        d.TypeBox->setCurrentIndex(2);
        return int(QDialog::Accepted);
    });
    page->Act_EditReview->trigger();
    QCOMPARE(shownFrom, 3);
    QCOMPARE(shownTo, 6);
    QVERIFY(okEnabled);
    // Status index 4 reads "Completed"; type index 2 gives the block style 3 at paragraph 2.
    QCOMPARE(page->Content().Reviews.at(0).Status, 4);
    QCOMPARE(page->ReviewModel()->index(0, 1).data().toString(), QStringLiteral("Completed"));
    QCOMPARE(page->ReviewEditor->Paragraphs().at(2).Style, 3);
    QVERIFY(page->isModified());

    // Growing 3-6 to 3-8 reaches the review at 8-9, so the edit is refused.
    TfrmCodeReview::SetDialogRunner([](TformEditor_CodeReview_ReviewEditor &d) {
        d.ToEdit->setValue(8);
        return int(QDialog::Accepted);
    });
    page->Act_EditReview->trigger();
    // Stored lines are 0-based: range 3-6 keeps LineEnd 5, so the refused edit left the review as
    // it was.
    QCOMPARE(page->Content().Reviews.at(0).LineEnd, 5);
    QCOMPARE(m_ui->messages.last().text, QStringLiteral("There already is a code review on line 3 to 8!"));
}

void TestCodeReviewPage::saveAndReopen_data()
{
    QTest::addColumn<QString>("change");
    // Three runs: after saving, the source is left alone, rewritten with other text, or deleted.
    QTest::newRow("unchanged") << QString();
    QTest::newRow("file changed") << QStringLiteral("change");
    QTest::newRow("file deleted") << QStringLiteral("delete");
}

void TestCodeReviewPage::saveAndReopen()
{
    QFETCH(QString, change);
    TDevCodeReview *item = makeItem(QStringLiteral("lib/util.c"), 10);
    QStringList snapshot;
    {
        // This page is destroyed at the end of the block, so the second opening sees only what
        // SaveContent wrote.
        auto page = openPage(item);
        // Status index 2 reads "Declined"; the two-line comment checks that newlines survive the
        // content file.
        addReview(*page, {3, 5, 1, 2, QStringLiteral("Comment\nwith two lines")});
        addReview(*page, {9, 9, 0});
        // The queued text answers AddNote's prompt for review 0.
        m_ui->inputs.enqueue(QStringLiteral("note one"));
        page->FocusReview(0);
        page->AddNote();
        page->SaveContent();
        // Kept to compare with the reopened page, whose snapshot must not depend on the current
        // source.
        snapshot = page->Content().Snapshot;
    }
    const QString source = item->SourceFile(m_project->SourceFolder());
    if (change == QLatin1String("change"))
        TestFiles::write(source, "completely\nother\n");
    else if (change == QLatin1String("delete"))
        QVERIFY(QFile::remove(source));

    auto page = openPage(item);
    QAbstractItemModelTester tester(page->ReviewModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(page->Content().Snapshot, snapshot);
    QCOMPARE(page->Content().Reviews.size(), 2);
    QCOMPARE(page->ReviewModel()->index(0, 0).data().toString(), QStringLiteral("3-5"));
    QCOMPARE(page->ReviewModel()->index(0, 1).data().toString(), QStringLiteral("Declined"));
    QCOMPARE(page->ReviewModel()->index(1, 0).data().toString(), QStringLiteral("Line 9"));
    QCOMPARE(page->Content().Reviews.at(0).Comment, QStringLiteral("Comment\nwith two lines"));
    QCOMPARE(page->Content().Reviews.at(0).Notes, QStringList({"note one"}));
    // Lines 1 and 2, the block 3-5, lines 6 to 8, the block of line 9, line 10.
    QCOMPARE(page->ReviewEditor->Paragraphs().size(), 8);
    // A freshly loaded page is unmodified.
    QVERIFY(!page->isModified());
    page->FocusReview(0);
    // The notes list fills only once a review is focused.
    QCOMPARE(page->NotesModel()->stringList(), QStringList({"note one"}));
}

void TestCodeReviewPage::missingReviewedFile()
{
    auto page = openPage(makeItem(QStringLiteral("gone.c"), -1));
    // With neither a source file nor a content file, the snapshot is empty and both add and
    // compare are disabled.
    QVERIFY(page->Content().Snapshot.isEmpty());
    QVERIFY(page->ReviewEditor->Paragraphs().isEmpty());
    QVERIFY(!page->Act_Compare->isEnabled());
    QVERIFY(!page->Act_AddReview->isEnabled());
    // Calling AddReview directly, past the disabled action, still adds nothing.
    page->AddReview();
    QVERIFY(page->Content().Reviews.isEmpty());
}

void TestCodeReviewPage::malformedContentFile()
{
    TDevCodeReview *item = makeItem(QStringLiteral("main.c"), 10);
    auto page = openPage(item);
    addReview(*page, {2, 2});
    // An unclosed XML document makes LoadContent throw AppError.
    TestFiles::write(item->ContentFile(), "<reviews><review>");
    QVERIFY_THROWS_EXCEPTION(AppError, page->LoadContent(item->ContentFile()));
    // The page keeps what it showed; nothing half-read replaces it.
    QCOMPARE(page->Content().Reviews.size(), 1);
    QCOMPARE(page->ReviewModel()->rowCount(), 1);
    QCOMPARE(page->Content().Snapshot.size(), 10);
}

void TestCodeReviewPage::notes()
{
    auto page = openPage(makeItem(QStringLiteral("main.c"), 10));
    QAbstractItemModelTester tester(page->NotesModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // With no review focused, the Add Note button is disabled.
    QVERIFY(!page->AddNoteBtn->isEnabled());
    addReview(*page, {2, 2});
    addReview(*page, {4, 4});
    page->FocusReview(0);
    page->setModified(false);
    QVERIFY(page->AddNoteBtn->isEnabled());
    QVERIFY(!page->RemoveNoteBtn->isEnabled());

    // Four answers for four clicks. Text with surrounding blanks is kept exactly as typed, while a
    // blanks-only answer and an empty optional add nothing, so two notes result.
    m_ui->inputs.enqueue(QStringLiteral("  keep the blanks  "));
    m_ui->inputs.enqueue(QStringLiteral("   "));
    m_ui->inputs.enqueue(std::nullopt);
    m_ui->inputs.enqueue(QStringLiteral("second"));
    for (int i = 0; i < 4; ++i)
        page->AddNoteBtn->click();
    QCOMPARE(m_ui->prompts.value(0), QStringLiteral("Your note:"));
    const QStringList expected = {QStringLiteral("  keep the blanks  "), QStringLiteral("second")};
    QCOMPARE(page->Content().Reviews.at(0).Notes, expected);
    QCOMPARE(page->NotesModel()->stringList(), expected);
    // The last added note becomes the current row.
    QCOMPARE(page->NotesList->currentIndex().row(), 1);
    QVERIFY(page->isModified());
    QVERIFY(page->RemoveNoteBtn->isEnabled());

    // Another review shows its own notes.
    page->FocusReview(1);
    QVERIFY(page->NotesModel()->stringList().isEmpty());
    page->FocusReview(0);

    // Removal acts on the current note; removing row 0 leaves "second".
    page->NotesList->setCurrentIndex(page->NotesModel()->index(0));
    page->RemoveNoteBtn->click();
    QCOMPARE(page->Content().Reviews.at(0).Notes, QStringList({"second"}));
    QCOMPARE(page->NotesModel()->stringList(), QStringList({"second"}));
}

void TestCodeReviewPage::deleteReview()
{
    auto page = openPage(makeItem(QStringLiteral("main.c"), 10));
    addReview(*page, {2, 3});
    addReview(*page, {5, 5});
    page->FocusReview(1);
    page->setModified(false);

    // Answering No keeps both reviews and leaves the page unmodified.
    m_ui->confirmations.enqueue(UserInteraction::No);
    page->Act_DeleteReview->trigger();
    QCOMPARE(page->Content().Reviews.size(), 2);
    QCOMPARE(m_ui->confirmTexts.last(), QStringLiteral("Do you really want to remove the selected review?"));
    QVERIFY(!page->isModified());

    m_ui->confirmations.enqueue(UserInteraction::Yes);
    page->Act_DeleteReview->trigger();
    QCOMPARE(page->Content().Reviews.size(), 1);
    QCOMPARE(page->ReviewModel()->rowCount(), 1);
    // Deleting the line-5 review leaves only block 2-3: 10 lines minus 2 plus 1 gives 9
    // paragraphs.
    QCOMPARE(page->ReviewEditor->Paragraphs().size(), 9);
    QVERIFY(page->isModified());
}

void TestCodeReviewPage::previousAndNext()
{
    auto page = openPage(makeItem(QStringLiteral("main.c"), 10));
    for (int line : {2, 5, 8})
        addReview(*page, {line, line});
    page->FocusReview(0);
    // Previous is disabled on the first review and Next on the last; each move selects exactly one
    // list row.
    QVERIFY(!page->Act_PreviousReview->isEnabled());
    QVERIFY(page->Act_NextReview->isEnabled());
    page->Act_NextReview->trigger();
    page->Act_NextReview->trigger();
    QCOMPARE(page->FocusedReview(), 2);
    QVERIFY(!page->Act_NextReview->isEnabled());
    page->Act_PreviousReview->trigger();
    QCOMPARE(page->FocusedReview(), 1);
    QCOMPARE(page->ReviewList->selectionModel()->selectedRows().size(), 1);
    QVERIFY(page->Act_PreviousReview->isEnabled());
}

void TestCodeReviewPage::checkpointFollowing()
{
    // 300 lines in a 400-pixel-high window, so the view has room to scroll.
    auto page = openPage(makeItem(QStringLiteral("long.c"), 300));
    page->resize(900, 400);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    addReview(*page, {10, 12});
    addReview(*page, {150, 160, 2});
    addReview(*page, {280, 281, 0});
    QScrollBar *bar = page->ReviewEditor->verticalScrollBar();

    // Selecting a review scrolls its block to the top of the view.
    page->FocusReview(1);
    // Checkpoint is the paragraph index of the review's block.
    const int block = page->Content().Reviews.at(1).Checkpoint;
    // Focusing scrolls the block to 2 pixels below the viewport's top.
    QCOMPARE(page->ReviewEditor->ParagraphRect(block).top(), 2);
    QCOMPARE(page->FocusedReview(), 1);
    QCOMPARE(page->ReviewEditor->CurrentParagraph(), block);

    // Scrolling the view selects the review whose block came into view, without scrolling back.
    bar->setValue(0);
    QCOMPARE(page->FocusedReview(), 0);
    QCOMPARE(bar->value(), 0);
    QVERIFY(!page->ReviewPanel->isHidden());
    bar->setValue(bar->maximum());
    QCOMPARE(page->FocusedReview(), 2);
    QCOMPARE(bar->value(), bar->maximum());
    const int top = page->ReviewEditor->ParagraphRect(page->Content().Reviews.at(1).Checkpoint).top();
    // Scrolling by top - 40 puts review 1's block 40 pixels below the viewport's top, which
    // focuses review 1.
    bar->setValue(bar->value() + top - 40);
    QCOMPARE(page->FocusedReview(), 1);

    // Clicking a block selects its review without moving the view.
    const int value = bar->value();
    const QRect first = page->ReviewEditor->ParagraphRect(page->Content().Reviews.at(1).Checkpoint);
    page->FocusReview(0);
    // Signals are blocked so restoring the scroll value does not refocus by scrolling. Focus stays
    // on review 0 while review 1's block sits back at rect first.
    page->ReviewEditor->blockSignals(true);
    bar->setValue(value);
    page->ReviewEditor->blockSignals(false);
    QCOMPARE(page->FocusedReview(), 0);
    // Clicking inside the block selects review 1, and the scroll value stays the same.
    QTest::mouseClick(page->ReviewEditor->viewport(), Qt::LeftButton, {}, first.center());
    QCOMPARE(page->FocusedReview(), 1);
    QCOMPARE(bar->value(), value);
}

void TestCodeReviewPage::reviewDialogEnabling()
{
    TformEditor_CodeReview_ReviewEditor d(m_project.get());
    QCOMPARE(d.windowTitle(), QStringLiteral("Review Editor"));
    QCOMPARE(d.AuthorBox->count(), 2);
    // No author is preselected.
    QCOMPARE(d.AuthorBox->currentIndex(), -1);
    QCOMPARE(d.TypeBox->currentText(), QStringLiteral("Insert"));
    QCOMPARE(d.StatusBox->currentText(), QStringLiteral("Request"));
    QCOMPARE(d.StatusBox->count(), 5);
    d.SetMaxLine(10);
    QCOMPARE(d.FromEdit->maximum(), 10);
    // OK needs a non-blank comment, an author, and From not above To.
    QVERIFY(!d.OKBtn->isEnabled());
    // A comment of only spaces and newlines counts as blank.
    d.CommentMemo->setPlainText(QStringLiteral("  \n "));
    d.AuthorBox->setCurrentIndex(1);
    QVERIFY(!d.OKBtn->isEnabled());
    d.CommentMemo->setPlainText(QStringLiteral(" text "));
    QVERIFY(d.OKBtn->isEnabled());
    d.FromEdit->setValue(5);
    d.ToEdit->setValue(4);
    QVERIFY(!d.OKBtn->isEnabled());
    d.ToEdit->setValue(5);
    QVERIFY(d.OKBtn->isEnabled());
    d.AuthorBox->setCurrentIndex(-1);
    QVERIFY(!d.OKBtn->isEnabled());

    TReviewData r;
    d.AuthorBox->setCurrentIndex(1);
    d.StoreTo(r);
    // The dialog shows 1-based lines and stores them 0-based: 5 is stored as 4.
    QCOMPARE(r.LineStart, 4);
    QCOMPARE(r.LineEnd, 4);
    // The comment is stored as typed, blanks included.
    QCOMPARE(r.Comment, QStringLiteral(" text "));
    QCOMPARE(r.Author, m_project->Participants->Item(1)->Uid());
    QVERIFY(r.Modified > 40000);

    // A review by a participant no longer in the project leaves the author open.
    r.Author = QUuid::createUuid();
    TformEditor_CodeReview_ReviewEditor e(m_project.get());
    e.SetMaxLine(10);
    e.LoadFrom(r);
    // LoadFrom converts back: stored 4 shows as 5.
    QCOMPARE(e.FromEdit->value(), 5);
    QCOMPARE(e.AuthorBox->currentIndex(), -1);
    QVERIFY(!e.OKBtn->isEnabled());
}

void TestCodeReviewPage::compare_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("plain") << QStringLiteral("src/main.c");
    // This name holds spaces, quotes, a semicolon and a command substitution; compare checks that
    // each path still reaches the program as a single argument.
    QTest::newRow("spaces and quotes") << QStringLiteral("my src/it's a \"test\" file; $(touch x).c");
}

void TestCodeReviewPage::compare()
{
    QFETCH(QString, file);
    TDevCodeReview *item = makeItem(file, 4);
    auto page = openPage(item);
    // The reviewed file changes after the snapshot; the comparison shows both states.
    TestFiles::write(item->SourceFile(m_project->SourceFolder()), "new\n");

    const QString record = m_dir->filePath(QStringLiteral("args.txt"));
    // The fake program writes each argument on its own line to a temporary file, then moves it
    // onto args.txt, so the record only appears once complete.
    const QString program = m_dir->filePath(QStringLiteral("fake duoscan"));
    TestFiles::write(program, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.tmp\"\nmv \"$0.tmp\" \""
                                  + record.toUtf8() + "\"\n");
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Compare runs this program instead of the installed one.
    TReviewCompare::SetProgramPath(program);

    QVERIFY(page->Act_Compare->isEnabled());
    page->Act_Compare->trigger();
    QVERIFY(m_ui->messages.isEmpty());
    // Compare writes the snapshot, not the current source, to a fixed name in the temp folder.
    const QString compareFile = AppFolders::current().TempFolder + QStringLiteral("Current File.compare");
    QCOMPARE(TestFiles::read(compareFile), QByteArray("source line 1\nsource line 2\nsource line 3\nsource line 4\n"));
    // The program may finish after trigger returns, so the test polls for up to 10 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(record), 10000);
    const QStringList args = QString::fromUtf8(TestFiles::read(record)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Exactly two arguments: the snapshot copy first, the current source second.
    QCOMPARE(args, QStringList({compareFile, item->SourceFile(m_project->SourceFolder())}));
    // Had the name been run through a shell, its $(touch x) part would have created x in one of
    // these two places.
    QVERIFY(!QFileInfo::exists(QDir(m_dir->path()).filePath(QStringLiteral("my src/x"))));
    QVERIFY(!QFileInfo::exists(QStringLiteral("x")));
}

void TestCodeReviewPage::compareWithoutDuoscan()
{
    auto page = openPage(makeItem(QStringLiteral("main.c"), 3));
    // No program exists at this path, so compare reports one warning.
    TReviewCompare::SetProgramPath(m_dir->filePath(QStringLiteral("no such program")));
    page->Act_Compare->trigger();
    QCOMPARE(m_ui->messages.size(), 1);
    QCOMPARE(m_ui->messages.at(0).kind, mkWarning);
    QVERIFY(m_ui->messages.at(0).text.startsWith(QStringLiteral("Duoscan is not installed beside Tarnwell")));
    // The snapshot is written all the same.
    QVERIFY(QFileInfo::exists(TReviewCompare::CompareFileName()));
}

void TestCodeReviewPage::sampleScreenshot()
{
    // A copy, so that opening the page cannot touch the committed sample.
    const QString sample = QStringLiteral(TW_SOURCE_DIR "/examples/sample");
    QTemporaryDir copy;
    // cp -a copies the folder's contents; a non-zero exit fails the test.
    QVERIFY(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), sample + QStringLiteral("/."), copy.path()}) == 0);
    TProject project;
    const bool opened = project.OpenProject(copy.path());
    // On failure, the message shows the last reported message and its details.
    QVERIFY2(opened, qPrintable(m_ui->messages.isEmpty() ? QString() : m_ui->messages.last().text + m_ui->messages.last().details.join(' ')));
    QVERIFY(project.CodeReviews->Count() > 0);
    auto *item = static_cast<TDevCodeReview *>(project.CodeReviews->Item(0));
    QVERIFY(QFileInfo::exists(item->ContentFile()));

    TfrmCodeReview page;
    page.Item = item;
    page.LoadContent(item->ContentFile());
    QVERIFY(page.Content().Reviews.size() >= 2);
    QVERIFY(!page.Content().Snapshot.isEmpty());
    page.resize(980, 560);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.FocusReview(2);
    // Focusing a review opens the panel at a usable height.
    QVERIFY(page.ReviewPanel->height() > 150);
    QVERIFY(!page.AuthorLabel->text().isEmpty());
    QDir().mkpath(QStringLiteral(TW_BINARY_DIR "/screenshots"));
    QVERIFY(page.grab().save(QStringLiteral(TW_BINARY_DIR "/screenshots/codereview.png")));

    TformEditor_CodeReview_ReviewEditor dialog(&project);
    // The maximum is set before LoadFrom because QSpinBox clamps values to its range.
    dialog.SetMaxLine(int(page.Content().Snapshot.size()));
    dialog.LoadFrom(page.Content().Reviews.at(2));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.OKBtn->isEnabled());
    QVERIFY(dialog.grab().save(QStringLiteral(TW_BINARY_DIR "/screenshots/codereview-dialog.png")));
}

void TestCodeReviewPage::pageInMainWindow()
{
    QTemporaryDir copy;
    QVERIFY(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), QStringLiteral(TW_SOURCE_DIR "/examples/sample/."), copy.path()}) == 0);
    QDir().mkpath(AppFolders::current().ConfigFolder);
    TmoduleMain module;
    TformMain window(&module);
    window.resize(1200, 640);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.Project()->OpenProject(copy.path()));
    auto *item = static_cast<TDevCodeReview *>(window.Project()->CodeReviews->Item(0));
    // The window opens the item in a tab; qobject_cast yields null if the page is of another type.
    auto *page = qobject_cast<TfrmCodeReview *>(window.OpenEditorPage(item, item->ContentFile()));
    QVERIFY(page);
    // The copied sample holds four reviews, so index 3 is the last.
    QCOMPARE(page->Content().Reviews.size(), 4);
    page->FocusReview(3);
    QTest::qWait(50); // let the new tab lay out
    QVERIFY(page->height() > 400);
    QVERIFY(window.grab().save(QStringLiteral(TW_BINARY_DIR "/screenshots/codereview-main.png")));

    // An edit marks the page; saving writes the content file the next opening reads.
    m_ui->inputs.enqueue(QStringLiteral("Checked again."));
    page->AddNote();
    QVERIFY(page->isModified());
    // Saving through the window clears the page's modified flag.
    window.SaveAllEditors();
    QVERIFY(!page->isModified());
    // Reading the file independently of the page confirms that the new note and the snapshot were
    // written.
    TCodeReviewContent saved;
    saved.LoadFromFile(item->ContentFile());
    QCOMPARE(saved.Reviews.at(3).Notes.last(), QStringLiteral("Checked again."));
    QCOMPARE(saved.Snapshot, page->Content().Snapshot);
}

void TestCodeReviewPage::snapshotTextSelectionAndCopy()
{
    auto page = openPage(makeItem(QStringLiteral("copy.c"), 20));
    page->resize(900, 400);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    // Review block 3-4 lies inside the selections made below.
    addReview(*page, {3, 4});
    TReviewView *view = page->ReviewEditor;
    view->setFocus();
    // Keys: from the start, two lines down and six characters right.
    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
    // Two Shift+Down presses from the start, then six Shift+Right presses, select two full lines
    // and the first six characters of the third.
    QCOMPARE(view->SelectedText(), QStringLiteral("source line 1\nsource line 2\nsource"));
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("source line 1\nsource line 2\nsource"));
    // A plain arrow drops the selection.
    QTest::keyClick(view, Qt::Key_Right);
    QVERIFY(!view->HasSelection());
    // Ctrl+A takes everything, across the review block.
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    QStringList all;
    for (int i = 1; i <= 20; ++i)
        all << QStringLiteral("source line %1").arg(i);
    // Block paragraphs still yield their source lines: all 20 lines joined by newlines and nothing
    // else.
    QCOMPARE(view->SelectedText(), all.join(QLatin1Char('\n')));
    // The mouse: press on one line, drag to another.
    const QPoint from(view->GutterWidth() + 8, view->ParagraphRect(0).top() + 3);
    const TReviewView::TextPos start = view->PosAt(from);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
    // QTest::mouseMove sends no held buttons, so the drag move is built by hand with the left
    // button held.
    QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(60, 40)), view->viewport()->mapToGlobal(QPointF(from + QPoint(60, 40))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, from + QPoint(60, 40));
    QVERIFY(view->HasSelection());
    const TReviewView::TextPos end = view->PosAt(from + QPoint(60, 40));
    QVERIFY(start.line < end.line);
    // The selection starts at the pressed column; TextPos.line is 0-based, hence line + 1 in the
    // text.
    QVERIFY(view->SelectedText().startsWith(QStringLiteral("source line %1").arg(start.line + 1).mid(start.column)));
    // One newline for each line crossed: end.line - start.line.
    QCOMPARE(view->SelectedText().count(QLatin1Char('\n')), end.line - start.line);
    view->grab().save(QStringLiteral(TW_BINARY_DIR "/screenshots/codereview-selection.png"));
}

// QTEST_MAIN creates the QApplication that the widget tests need.
QTEST_MAIN(TestCodeReviewPage)
#include "tst_codereviewpage.moc"
