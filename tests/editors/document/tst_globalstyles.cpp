/*
 * Exercises the project's global-styles dialog against a DocumentFixture project that starts with
 * the styles Heading 1, Body Text and Note. Each test builds its own fixture and dialog. A
 * ScriptedUserInteraction is created before every test and dropped after it; it supplies typed
 * names and yes/no answers and records prompts and messages. The dialog's runDialog hook stands in
 * for the modal text, paragraph and border editors, so a test can change their values and accept
 * or reject them without showing anything. The last two tests reach the dialog the way a user
 * does: through Close, which saves and refreshes open pages via the project host, and through the
 * project properties dialog.
 */
#include "AppFolders.h"
#include "DocumentFixture.h"
#include "IniFile.h"
#include "RegisterEditorPages.h"
#include "RichEdit.h"
#include "RichFontDialog.h"
#include "RichParagraphDialog.h"
#include "ScriptedUserInteraction.h"
#include "TProjectHost.h"
#include "TformProjectProperties.h"
#include "TformProject_GlobalStyles.h"
#include "TfrmDocument.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QApplication>
#include <QTimer>
#include <QtTest>
#include <optional>

namespace {

// The main window's side as far as the dialog needs it: the open document pages.
class PagesHost : public TProjectHost
{
public:
    // Pages whose styles are refreshed; the test appends the document page it opened.
    QList<TBaseFrame *> pages;
    // Counts RefreshDocumentEditors calls, so a test can check that Close triggers exactly one.
    int refreshed = 0;
    // The remaining host duties do nothing, and EditProjectProperties reports that nothing was
    // edited.
    void CloseAllEditors() override {}
    void CloseEditor(TBaseStructItem *) override {}
    void OpenEditor(TBaseStructItem *, const QString &) override {}
    QList<QUuid> OpenEditorUids() const override { return {}; }
    void AddRecentProject(const QString &) override {}
    void RefreshProfileMenus() override {}
    bool EditProjectProperties(TProject *) override { return false; }
    // Mirrors the main window: every registered page re-reads the project's styles through
    // SyncStyles.
    void RefreshDocumentEditors() override
    {
        ++refreshed;
        for (TBaseFrame *page : std::as_const(pages))
            page->SyncStyles();
    }
};

// Returns the list's item texts in row order, which is how the tests compare the styles shown.
QStringList names(const QListWidget *list)
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result << list->item(i)->text();
    return result;
}

} // namespace

class TestGlobalStyles : public QObject
{
    Q_OBJECT

    std::optional<ScriptedUserInteraction> m_ui; // installs itself while it lives

private slots:
    // Runs once for all tests: sets up the app folders under the test runtime directory and
    // registers the editor pages before any test opens one.
    void initTestCase()
    {
        AppFolders::initialize(QStringLiteral(TW_RUNTIME_DIR), QStringLiteral("tarnwell-tests"));
        RegisterEditorPages();
    }
    // A new scripted interaction for each test, so answers queued by one test are not consumed by
    // the next.
    void init()
    {
        m_ui.emplace();
    }
    void cleanup()
    {
        m_ui.reset();
    }

    // The first style is selected on opening, so the per-style buttons start enabled; with no
    // selection only New stays usable.
    void layoutAndButtons()
    {
        DocumentFixture f;
        TformProject_GlobalStyles dialog(&f.project);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Global Styles"));
        QCOMPARE(dialog.Pages->tabText(0), QStringLiteral("Edit Global Styles"));
        QCOMPARE(names(dialog.StyleList), QStringList({"Heading 1", "Body Text", "Note"}));
        QCOMPARE(dialog.StyleList->currentRow(), 0);
        QVERIFY(dialog.CloseBtn->isDefault());
        for (QPushButton *b : {dialog.TextStyleBtn, dialog.ParagraphBtn, dialog.BorderBtn, dialog.DeleteBtn, dialog.RenameBtn})
            QVERIFY(b->isEnabled());
        dialog.StyleList->clearSelection();
        for (QPushButton *b : {dialog.TextStyleBtn, dialog.ParagraphBtn, dialog.BorderBtn, dialog.DeleteBtn, dialog.RenameBtn})
            QVERIFY(!b->isEnabled());
        QVERIFY(dialog.NewBtn->isEnabled());

        // An empty project: nothing to select.
        f.project.Styles->clear();
        // With all styles cleared the list is empty and nothing is selected, so the per-style
        // buttons are disabled from the start.
        TformProject_GlobalStyles empty(&f.project);
        QCOMPARE(empty.StyleList->count(), 0);
        QVERIFY(!empty.TextStyleBtn->isEnabled());
    }

    // Each row types one name into a New or Rename prompt. Names are compared without regard to
    // case, and renaming a style to its own name still counts as a duplicate. A blank name is
    // dropped without a message, and only a name not yet used changes anything.
    void duplicateNames_data()
    {
        QTest::addColumn<bool>("rename");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("reported");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("new: other case of an existing name") << false << "body text" << true
                                                             << QStringList({"Heading 1", "Body Text", "Note"});
        QTest::newRow("new: blank is ignored") << false << "   " << false << QStringList({"Heading 1", "Body Text", "Note"});
        QTest::newRow("rename: to its own name") << true << "Heading 1" << true << QStringList({"Heading 1", "Body Text", "Note"});
        QTest::newRow("rename: to another's name") << true << "NOTE" << true << QStringList({"Heading 1", "Body Text", "Note"});
        QTest::newRow("rename: blank is ignored") << true << "" << false << QStringList({"Heading 1", "Body Text", "Note"});
        QTest::newRow("rename: a new name") << true << "Title" << false << QStringList({"Title", "Body Text", "Note"});
    }
    // runDialog counts style editors and stays at zero in every row, so neither a refused New nor
    // any Rename opens a style editor.
    void duplicateNames()
    {
        QFETCH(bool, rename);
        QFETCH(QString, name);
        QFETCH(bool, reported);
        QFETCH(QStringList, after);
        DocumentFixture f;
        TformProject_GlobalStyles dialog(&f.project);
        int dialogs = 0;
        dialog.runDialog = [&](QDialog &) { return ++dialogs, int(QDialog::Rejected); };
        m_ui->inputs.enqueue(name);
        rename ? dialog.RenameStyle() : dialog.NewStyle();
        QCOMPARE(m_ui->prompts.last(), rename ? QStringLiteral("New name for style:") : QStringLiteral("Name for new style:"));
        QCOMPARE(!m_ui->messages.isEmpty(), reported);
        if (reported)
            QCOMPARE(m_ui->messages.last().text, QStringLiteral("Duplicated Stylename, plase choose another one!"));
        QCOMPARE(names(dialog.StyleList), after);
        // The project's own list must match the dialog's list after every row.
        QStringList project;
        f.project.Styles->ListStyles(project);
        QCOMPARE(project, after);
        QCOMPARE(dialogs, 0);
    }

    // An accepted name appends the style, selects it and opens its text style editor. Values set
    // there (size 14, bold) land in the project's style, which is marked standard for both text
    // and paragraph.
    void newStyleOpensItsTextStyle()
    {
        DocumentFixture f;
        TformProject_GlobalStyles dialog(&f.project);
        QString sample;
        dialog.runDialog = [&](QDialog &d) {
            auto &font = dynamic_cast<RichFontDialog &>(d);
            TextStyleValues v = font.values();
            v.size = 14;
            v.bold = true;
            font.setValues(v);
            return int(QDialog::Accepted);
        };
        m_ui->inputs.enqueue(QStringLiteral("Quote"));
        dialog.NewStyle();
        QCOMPARE(names(dialog.StyleList), QStringList({"Heading 1", "Body Text", "Note", "Quote"}));
        QCOMPARE(dialog.StyleList->currentRow(), 3);
        const TDocStyle *quote = f.project.Styles->at(3);
        QCOMPARE(quote->TextStyle.size, 14);
        QVERIFY(quote->TextStyle.bold);
        QVERIFY(quote->TextStyle.standard);
        QVERIFY(quote->ParaStyle.standard);
    }

    // Deletion asks first: No keeps all three styles, and Yes removes Body Text and leaves nothing
    // selected. Once Heading 1 is gone too, deleting the last remaining style is refused with a
    // message, although no answer is queued for that call.
    void deleteKeepsTheLastStyle()
    {
        DocumentFixture f;
        TformProject_GlobalStyles dialog(&f.project);
        dialog.StyleList->setCurrentRow(1);
        m_ui->confirmations.enqueue(UserInteraction::No);
        dialog.DeleteStyle();
        QCOMPARE(m_ui->confirmTexts.last(),
                 QStringLiteral("Do you really want to delete the style \"Body Text\"? This cannot be made undo!"));
        QCOMPARE(f.project.Styles->count(), 3);
        m_ui->confirmations.enqueue(UserInteraction::Yes);
        dialog.DeleteStyle();
        QCOMPARE(names(dialog.StyleList), QStringList({"Heading 1", "Note"}));
        QCOMPARE(f.project.Styles->count(), 2);
        QVERIFY(!dialog.SelectedStyle());
        QVERIFY(!dialog.DeleteBtn->isEnabled());
        dialog.StyleList->setCurrentRow(0);
        m_ui->confirmations.enqueue(UserInteraction::Yes);
        dialog.DeleteStyle();
        dialog.StyleList->setCurrentRow(0);
        dialog.DeleteStyle();
        QCOMPARE(m_ui->messages.last().text, QStringLiteral("There needs to be at least one standard style!"));
        QCOMPARE(f.project.Styles->count(), 1);
    }

    // The page opens the saved user guide and shows node 2. The cursor at the document start sits
    // in a text style of size 16, which follows the project's first style.
    void closeSavesAndRefreshesOpenPages()
    {
        DocumentFixture f;
        f.userGuide().save(f.file());
        PagesHost host;
        // The host routes RefreshDocumentEditors to this page. It is cleared at the end because
        // host is destroyed before f, and the project must not keep pointing at it.
        f.project.SetHost(&host);
        TfrmDocument page;
        page.Item = f.document;
        page.LoadContent(f.file());
        page.SelectNode(2);
        page.OpenSelected();
        host.pages << &page;
        QTextCursor c(page.Editor()->document());
        const int headingStyle = page.Editor()->page().textStyleAt(c);
        QCOMPARE(page.Editor()->page().styles().textStyle(headingStyle).size, 16);

        TformProject_GlobalStyles dialog(&f.project);
        // Stands in for both editors: the paragraph dialog gets spaceAfter 12, the font dialog
        // size 20, and both are accepted.
        dialog.runDialog = [](QDialog &d) {
            if (auto *para = dynamic_cast<RichParagraphDialog *>(&d)) {
                ParaStyleValues v = para->values();
                v.spaceAfter = 12;
                para->setValues(v);
            } else if (auto *font = dynamic_cast<RichFontDialog *>(&d)) {
                TextStyleValues v = font->values();
                v.size = 20;
                font->setValues(v);
            }
            return int(QDialog::Accepted);
        };
        // Each edit is written into the project's first style at once, as the next two checks
        // show.
        dialog.EditTextStyle();
        dialog.EditParagraph();
        QCOMPARE(f.project.Styles->at(0)->TextStyle.size, 20);
        QCOMPARE(f.project.Styles->at(0)->ParaStyle.spaceAfter, 12);
        // The page follows only after "Close".
        QCOMPARE(page.Editor()->page().styles().textStyle(headingStyle).size, 16);
        // Close accepts the dialog, refreshes the host once and writes styles.ini. The page then
        // shows size 20 without being marked modified.
        dialog.CloseBtn->click();
        QCOMPARE(host.refreshed, 1);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(page.Editor()->page().styles().textStyle(page.Editor()->page().textStyleAt(c)).size, 20);
        QVERIFY(!page.isModified());
        // Reading styles.ini back into a separate TDocStyles shows that the change reached the
        // disk, not just memory.
        TDocStyles saved;
        saved.LoadFromIni(QDir(f.project.StoreFolder).filePath("styles.ini"));
        QCOMPARE(saved.count(), 3);
        QCOMPARE(saved.at(0)->TextStyle.size, 20);
        f.project.SetHost(nullptr);
    }

    // The properties dialog's button opens the global styles dialog modally, listing the project's
    // three styles.
    void projectPropertiesOpenTheDialog()
    {
        DocumentFixture f;
        TformProjectProperties properties(&f.project);
        QPushButton *button = properties.globalStylesButton();
        QCOMPARE(button->text(), QStringLiteral("Setup global styles..."));
        QVERIFY(button->isEnabled());
        // The dialog is modal; close it as soon as it shows and check what it showed.
        QString shown;
        // Queued with zero delay, this runs inside the modal dialog's own event loop once it is
        // shown. It records the list, saves a screenshot of the fixed-size dialog and clicks
        // Close, so button->click() returns.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<TformProject_GlobalStyles *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            shown = names(dialog->StyleList).join(',');
            dialog->setFixedSize(dialog->size());
            QDir().mkpath(QStringLiteral(TW_BINARY_DIR "/screenshots"));
            dialog->grab().save(QStringLiteral(TW_BINARY_DIR "/screenshots/global-styles.png"));
            dialog->CloseBtn->click();
        });
        button->click();
        QCOMPARE(shown, QStringLiteral("Heading 1,Body Text,Note"));
        // Closing through the properties path also saves styles.ini in the project's store folder.
        QVERIFY(QFile::exists(QDir(f.project.StoreFolder).filePath("styles.ini")));
    }
};

QTEST_MAIN(TestGlobalStyles)
#include "tst_globalstyles.moc"
