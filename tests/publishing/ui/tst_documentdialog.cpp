/*
 * Drives the document editor dialog and its sub-dialogs through their widgets, and checks what
 * they load from and store to a document and its publish setup. Most tests add a document to a
 * Fixture project, register a WhenModal script for the dialog type and call Execute. The script
 * then runs while the modal dialog is open, and Execute's result tells OK from Cancel. Other tests
 * build a dialog directly and call LoadItem and StoreItem themselves. The rules covered include
 * title and margin checks, fall-backs for unknown authors and page sizes, default index templates,
 * and which edits outlive a cancelled dialog.
 */
#include "DialogTestSupport.h"
#include "ItemStatus.h"
#include "ScriptedUserInteraction.h"
#include "TformEditor_Document.h"
#include "TformEditor_Document_PDFSecurity.h"
#include "TformEditor_Document_PDFView.h"
#include "TformTextEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

using namespace DialogTest;

class TestDocumentDialog : public QObject
{
    Q_OBJECT

private slots:
    void blankTitleDisablesOk_data();
    void blankTitleDisablesOk();
    void fillsAndStoresDocumentAndSetup();
    void marginsThatAreNotNumbersAreRefused_data();
    void marginsThatAreNotNumbersAreRefused();
    void missingAuthorStoresNullGuid();
    void viewSettingsSurviveCancel();
    void securityPasswordsHiddenAndKept();
    void blankIndexTemplateGetsDefault();
    void editIndexTemplate();
    void textEditorInsertsParameters();
    void unknownPageSizeShowsAndStoresDefault_data();
    void unknownPageSizeShowsAndStoresDefault();

private:
    // Adds a document to the fixture project with the title "Manual" and bob as author, so each
    // test starts from a known title and author.
    TDocument *addDocument(Fixture &f)
    {
        auto *doc = static_cast<TDocument *>(f.project.Documents->Add());
        doc->Title = QStringLiteral("Manual");
        doc->SetAuthor(f.bob->Uid());
        return doc;
    }
};

void TestDocumentDialog::blankTitleDisablesOk_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("enabled");
    // OK is enabled only while the title holds a non-space character, so a title of spaces
    // disables it just as an empty one does.
    QTest::newRow("empty") << "" << false;
    QTest::newRow("spaces") << "   " << false;
    QTest::newRow("text") << " x" << true;
}

void TestDocumentDialog::blankTitleDisablesOk()
{
    QFETCH(QString, title);
    QFETCH(bool, enabled);
    Fixture f;
    TDocument *doc = addDocument(f);
    TformEditor_Document d;
    d.LoadItem(doc);
    // The loaded "Manual" title enables OK before the edit under test.
    QVERIFY(d.okButton()->isEnabled());
    d.titleEdit()->setText(title);
    QCOMPARE(d.okButton()->isEnabled(), enabled);
}

void TestDocumentDialog::fillsAndStoresDocumentAndSetup()
{
    Fixture f;
    TDocument *doc = addDocument(f);
    // Non-default values are set first, so the widgets shown on load prove that LoadItem read them
    // rather than defaults.
    doc->Status = 2;
    doc->Comment = QStringLiteral("c");
    TDocumentPublishSetup &s = *doc->PublishSetup;
    s.PdfPageSize = 3;
    s.PdfOrientation = 1;
    s.PdfMargins[0] = 11;
    s.TextLineWidth = 80;
    s.WordCreateIndex = false;
    // The structure tree is built before the dialog opens, so the document's node caption and
    // status text can be checked after OK.
    f.buildTree();

    QStringList seen;
    WhenModal<TformEditor_Document> script([&](TformEditor_Document *d) {
        // Records what the dialog shows on load. Page size 3 appears as Legal, orientation 1
        // checks Landscape, and the Word index box is both unchecked and disabled, giving "0" and
        // "0".
        seen << d->authorCombo()->currentText() << d->statusCombo()->currentText()
             << d->pageSizeCombo()->currentText() << QString::number(d->landscapeRadio()->isChecked())
             << d->marginEdit(0)->text() << QString::number(d->lineWidthSpin()->value())
             << QString::number(d->wordIndexCheck()->isChecked()) << QString::number(d->wordIndexCheck()->isEnabled());
        QStringList authors;
        for (int i = 0; i < d->authorCombo()->count(); ++i)
            authors << d->authorCombo()->itemText(i);
        // The author list holds the fixture's people in this order; the counts fix 8 status names
        // and 19 page sizes.
        QCOMPARE(authors, (QStringList{"Alice Archer", "Bob Baker"}));
        QCOMPARE(d->statusCombo()->count(), 8);
        QCOMPARE(d->pageSizeCombo()->count(), 19);
        QCOMPARE(d->settingsTabs()->tabPosition(), QTabWidget::West);

        // Screenshots of several tabs are saved to the build folder; nothing is compared against
        // them.
        d->grab().save(QStringLiteral(TW_BINARY_DIR "/document-dialog.png"));
        d->tabs()->setCurrentIndex(1);
        d->settingsTabs()->setCurrentIndex(3);
        d->grab().save(QStringLiteral(TW_BINARY_DIR "/document-dialog-pdf.png"));
        d->settingsTabs()->setCurrentIndex(0);
        d->grab().save(QStringLiteral(TW_BINARY_DIR "/document-dialog-general.png"));
        d->settingsTabs()->setCurrentIndex(4);
        d->grab().save(QStringLiteral(TW_BINARY_DIR "/document-dialog-text.png"));
        d->titleEdit()->setText(QStringLiteral("Guide"));
        d->authorCombo()->setCurrentIndex(0);
        d->statusCombo()->setCurrentIndex(6);
        d->commentMemo()->setPlainText(QStringLiteral("notes"));
        d->pageBreakCheck()->setChecked(true);
        d->pdfJpegSlider()->setValue(55);
        d->webJpegSlider()->setValue(66);
        d->pageSizeCombo()->setCurrentIndex(0);
        d->portraitRadio()->setChecked(true);
        d->marginEdit(0)->setText(QStringLiteral("5"));
        // A leading space is accepted, so " 6" is stored as 6.
        d->marginEdit(1)->setText(QStringLiteral(" 6"));
        d->marginEdit(2)->setText(QStringLiteral("7"));
        d->marginEdit(3)->setText(QStringLiteral("8"));
        d->autoUrlCheck()->setChecked(false);
        d->compressCheck()->setChecked(false);
        d->embedFontsCheck()->setChecked(true);
        d->textIndexCheck()->setChecked(false);
        d->lineWidthSpin()->setValue(100);
        d->beginTextMemo()->setPlainText(QStringLiteral("Hello"));
        click(d, "ok");
    });
    QVERIFY(TformEditor_Document::Execute(nullptr, doc));
    QCOMPARE(seen, (QStringList{"Bob Baker", StatusNameOf(2), "Legal", "1", "11", "80", "0", "0"}));
    QCOMPARE(doc->Title, QStringLiteral("Guide"));
    QCOMPARE(doc->AuthorUid, f.alice->Uid());
    QCOMPARE(doc->AuthorName, QStringLiteral("Alice Archer"));
    QCOMPARE(doc->Status, 6);
    QCOMPARE(doc->Comment, QStringLiteral("notes"));
    QVERIFY(s.PageBreak);
    QCOMPARE(s.PdfJpegQuality, 55);
    QCOMPARE(s.WebJpegQuality, 66);
    // The Word index box was never touched and was disabled, so the stored false stays false.
    QVERIFY(!s.WordCreateIndex);
    QCOMPARE(s.PdfPageSize, 0);
    QCOMPARE(s.PdfOrientation, 0);
    QCOMPARE(QList<int>(std::begin(s.PdfMargins), std::end(s.PdfMargins)), (QList<int>{5, 6, 7, 8}));
    QVERIFY(!s.PdfAutoUrl);
    QVERIFY(!s.PdfCompress);
    QVERIFY(s.PdfEmbedFonts);
    QVERIFY(!s.TextCreateIndex);
    QCOMPARE(s.TextLineWidth, 100);
    QCOMPARE(s.TextBeginText, QStringLiteral("Hello"));
    // OK also refreshes the document's tree node: the caption takes the new title and the text
    // takes the name of status 6.
    const TStructNode *n = f.node(doc);
    QVERIFY(n);
    QCOMPARE(n->Caption, QStringLiteral("Guide"));
    QCOMPARE(n->Text, StatusNameOf(6));
}

void TestDocumentDialog::marginsThatAreNotNumbersAreRefused_data()
{
    QTest::addColumn<QString>("left");
    // Each row is a left margin that is not a whole number of zero or more; a decimal, a minus
    // sign and an empty field are all refused.
    QTest::newRow("letters") << "abc";
    QTest::newRow("decimal") << "1.5";
    QTest::newRow("negative") << "-3";
    QTest::newRow("empty") << "";
}

void TestDocumentDialog::marginsThatAreNotNumbersAreRefused()
{
    QFETCH(QString, left);
    Fixture f;
    TDocument *doc = addDocument(f);
    // Messages raised while ui exists are recorded in ui.messages, so the refusal can be counted
    // and read.
    ScriptedUserInteraction ui;
    bool stayedOpen = false;
    int tab = -1;
    WhenModal<TformEditor_Document> script([&](TformEditor_Document *d) {
        d->marginEdit(0)->setText(left);
        d->marginEdit(1)->setText(QStringLiteral("15"));
        // The first OK is refused. The dialog stays open, switches to tab 1, and raises one
        // message that names the left margin.
        d->okButton()->click();
        stayedOpen = d->isVisible();
        tab = d->tabs()->currentIndex();
        // With a valid value in place, the second OK closes the dialog and both margins are
        // stored.
        d->marginEdit(0)->setText(QStringLiteral("12"));
        d->okButton()->click();
    });
    QVERIFY(TformEditor_Document::Execute(nullptr, doc));
    QVERIFY(!script.failed());
    QVERIFY(stayedOpen);
    QCOMPARE(tab, 1);
    QCOMPARE(ui.messages.size(), 1);
    QVERIFY(ui.messages.at(0).text.contains(QLatin1String("left margin")));
    QCOMPARE(doc->PublishSetup->PdfMargins[0], 12);
    QCOMPARE(doc->PublishSetup->PdfMargins[1], 15);

    // A direct store with an invalid text keeps that margin's previous value.
    TformEditor_Document d;
    d.LoadItem(doc);
    d.marginEdit(0)->setText(QStringLiteral("abc"));
    d.marginEdit(1)->setText(QStringLiteral("16"));
    // InvalidMargin reports the index of the bad margin, here 0 for the left one.
    QCOMPARE(d.InvalidMargin(), 0);
    // StoreItem does not refuse the bad text. That margin keeps its stored 12, while the valid one
    // takes 16.
    d.StoreItem(doc);
    QCOMPARE(doc->PublishSetup->PdfMargins[0], 12);
    QCOMPARE(doc->PublishSetup->PdfMargins[1], 16);
}

void TestDocumentDialog::missingAuthorStoresNullGuid()
{
    Fixture f;
    TDocument *doc = addDocument(f);
    // A fresh uuid belongs to nobody in the project, so no author entry can match it.
    doc->AuthorUid = QUuid::createUuid();
    int shown = 0;
    WhenModal<TformEditor_Document> script([&](TformEditor_Document *d) {
        shown = d->authorCombo()->currentIndex();
        click(d, "ok");
    });
    QVERIFY(TformEditor_Document::Execute(nullptr, doc));
    // With no match the combo selects nothing (-1), and storing writes a null uuid and an empty
    // name instead of keeping the unknown author.
    QCOMPARE(shown, -1);
    QVERIFY(doc->AuthorUid.isNull());
    QCOMPARE(doc->AuthorName, QString());
}

void TestDocumentDialog::viewSettingsSurviveCancel()
{
    Fixture f;
    TDocument *doc = addDocument(f);
    QStringList modes;
    WhenModal<TformEditor_Document> script([&](TformEditor_Document *d) {
        d->titleEdit()->setText(QStringLiteral("Discarded"));
        // The nested script has the document dialog as parent and runs when the view-settings
        // dialog opens from inside the outer script.
        WhenModal<TformEditor_Document_PDFView> view(
            [&](TformEditor_Document_PDFView *v) {
                for (int i = 0; i < v->viewModeCombo()->count(); ++i)
                    modes << v->viewModeCombo()->itemText(i);
                // The view mode loads as 1. Choosing 3 and checking items 0 and 4 gives the mask 1
                // + 16 = 0x11.
                QCOMPARE(v->viewModeCombo()->currentIndex(), 1);
                v->viewModeCombo()->setCurrentIndex(3);
                v->prefList()->item(0)->setCheckState(Qt::Checked);
                v->prefList()->item(4)->setCheckState(Qt::Checked);
                v->accept();
            },
            d);
        // After the view dialog is accepted, the outer dialog is cancelled. The title edit is
        // dropped, but the view settings are already in the setup.
        click(d, "viewSettings");
        QVERIFY(view.ran());
        click(d, "cancel");
    });
    QVERIFY(!TformEditor_Document::Execute(nullptr, doc));
    // The combo lists the setup's view mode names exactly and in order.
    QCOMPARE(modes, TDocumentPublishSetup::ViewModeNames());
    QCOMPARE(doc->Title, QStringLiteral("Manual"));
    QCOMPARE(doc->PublishSetup->PdfViewMode, 3);
    QCOMPARE(doc->PublishSetup->PdfViewPrefs, 0x11);
}

void TestDocumentDialog::securityPasswordsHiddenAndKept()
{
    TDocumentPublishSetup s;
    s.PdfProtect = true;
    s.OwnerPassword = QStringLiteral("owner-secret");
    s.UserPassword = QStringLiteral("user-secret");
    // Permission bits 0 and 2 are set (0x5), so list items 0 and 2 load checked and item 1 loads
    // unchecked.
    s.PdfPermissions = 0x5;
    {
        TformEditor_Document_PDFSecurity d;
        d.LoadSetup(s);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // Both password fields use password echo, so none of the stored text is displayed. They
        // are enabled while protection is on.
        for (QLineEdit *e : {d.ownerEdit(), d.userEdit()}) {
            QCOMPARE(e->echoMode(), QLineEdit::Password);
            QVERIFY(!e->displayText().contains(QLatin1String("secret")));
            QVERIFY(e->isEnabled());
        }
        QCOMPARE(d.permissionList()->item(0)->checkState(), Qt::Checked);
        QCOMPARE(d.permissionList()->item(1)->checkState(), Qt::Unchecked);
        QCOMPARE(d.permissionList()->item(2)->checkState(), Qt::Checked);
        // The window never shows the passwords as text.
        d.grab().save(QStringLiteral(TW_BINARY_DIR "/pdf-security.png"));
        // The click lands 8 pixels from the box's left edge at mid-height. Turning protection off
        // disables the passwords and the permission list.
        QTest::mouseClick(d.protectCheck(), Qt::LeftButton, {}, QPoint(8, d.protectCheck()->height() / 2));
        QVERIFY(!d.protectCheck()->isChecked());
        QVERIFY(!d.ownerEdit()->isEnabled());
        QVERIFY(!d.userEdit()->isEnabled());
        QVERIFY(!d.permissionList()->isEnabled());
        // Storing with protection off clears only the flag. The checks after the dialog is gone
        // show the passwords and permissions kept.
        d.StoreSetup(s);
    }
    QVERIFY(!s.PdfProtect);
    QCOMPARE(s.OwnerPassword, QStringLiteral("owner-secret"));
    QCOMPARE(s.UserPassword, QStringLiteral("user-secret"));
    QCOMPARE(s.PdfPermissions, 0x5);
}

void TestDocumentDialog::blankIndexTemplateGetsDefault()
{
    Fixture f;
    TDocument *doc = addDocument(f);
    // A new document already carries a non-empty default index template; this copy serves as the
    // reference.
    const QStringList defaults = doc->PublishSetup->IndexTemplate.Lines;
    QVERIFY(!defaults.isEmpty());
    // Lines holding only blanks count as empty, and LoadItem itself writes the defaults back into
    // the document.
    doc->PublishSetup->IndexTemplate.Lines = QStringList{QStringLiteral("  "), QString()};
    TformEditor_Document d;
    d.LoadItem(doc);
    QCOMPARE(doc->PublishSetup->IndexTemplate.Lines, defaults);

    doc->PublishSetup->IndexTemplate.Lines = QStringList{QStringLiteral("mine")};
    // A template with real text is left alone on load, and the default button replaces it on the
    // document at once.
    d.LoadItem(doc);
    QCOMPARE(doc->PublishSetup->IndexTemplate.Lines, QStringList{QStringLiteral("mine")});
    click(&d, "defaultIndexTemplate");
    QCOMPARE(doc->PublishSetup->IndexTemplate.Lines, defaults);
}

void TestDocumentDialog::editIndexTemplate()
{
    Fixture f;
    TDocument *doc = addDocument(f);
    doc->PublishSetup->IndexTemplate.Lines = QStringList{QStringLiteral("<h1>$TITLE</h1>")};
    QString shown;
    QStringList params;
    WhenModal<TformEditor_Document> script([&](TformEditor_Document *d) {
        // Opens the text editor from the document dialog, records its text and parameter list, and
        // replaces the text. It then leaves through the named toolbar action: saveAndClose stores
        // the text, close discards it.
        auto edit = [&](bool save) {
            WhenModal<TformTextEditor> editor(
                [&](TformTextEditor *e) {
                    shown = e->text();
                    params.clear();
                    for (int i = 0; i < e->paramList()->topLevelItemCount(); ++i)
                        params << e->paramList()->topLevelItem(i)->text(0);
                    e->setText(QStringLiteral("edited\n"));
                    for (QAction *a : e->toolBar()->actions())
                        if (a->objectName() == QLatin1String(save ? "saveAndClose" : "close"))
                            a->trigger();
                },
                d);
            click(d, "editIndexTemplate");
            QVERIFY(editor.ran());
        };
        // Closing without saving leaves the document's lines untouched.
        edit(false);
        QCOMPARE(doc->PublishSetup->IndexTemplate.Lines, QStringList{QStringLiteral("<h1>$TITLE</h1>")});
        edit(true);
        click(d, "cancel");
    });
    QVERIFY(!TformEditor_Document::Execute(nullptr, doc));
    // The editor shows the lines joined with a trailing LF and offers the index parameters TITLE,
    // ITEM, HREF and TARGET. The saved "edited\n" becomes the single line "edited".
    QCOMPARE(shown, QStringLiteral("<h1>$TITLE</h1>\n"));
    QCOMPARE(params, (QStringList{"TITLE", "ITEM", "HREF", "TARGET"}));
    // Kept although the dialog was cancelled.
    QCOMPARE(doc->PublishSetup->IndexTemplate.Lines, QStringList{QStringLiteral("edited")});
}

void TestDocumentDialog::textEditorInsertsParameters()
{
    TformTextEditor e;
    QCOMPARE(e.windowTitle(), QStringLiteral("Text Editor"));
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    // The parameter list stays hidden until SetParams gives it entries; column 1 shows each
    // description.
    QVERIFY(!e.paramList()->isVisible());
    TTemplateParams params;
    params.append({QStringLiteral("NAME"), QString(), QStringLiteral("The name")});
    params.append({QStringLiteral("DATE"), QString(), QStringLiteral("The date")});
    e.SetParams(params);
    QVERIFY(e.paramList()->isVisible());
    QCOMPARE(e.paramList()->topLevelItem(1)->text(1), QStringLiteral("The date"));
    e.setText(QStringLiteral("Hello WORLD!"));
    QTextCursor c = e.editor()->textCursor();
    // Selects "WORLD", characters 6 to 11, so the inserted parameter replaces it.
    c.setPosition(6);
    c.setPosition(11, QTextCursor::KeepAnchor);
    e.editor()->setTextCursor(c);
    QTreeWidget *list = e.paramList();
    // Pending events are processed so the list is laid out before its item rectangle is read.
    QApplication::processEvents();
    const QRect r = list->visualItemRect(list->topLevelItem(0));
    // QTest's double-click needs the press that comes before it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
    // Double-clicking NAME puts $NAME in place of the selection and hands focus back to the
    // editor.
    QCOMPARE(e.text(), QStringLiteral("Hello $NAME!"));
    QVERIFY(e.editor()->hasFocus());
    // Tab goes into the text.
    QTest::keyClick(e.editor(), Qt::Key_Tab);
    QCOMPARE(e.text(), QStringLiteral("Hello $NAME\t!"));
    e.grab().save(QStringLiteral(TW_BINARY_DIR "/text-editor.png"));
}

void TestDocumentDialog::unknownPageSizeShowsAndStoresDefault_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("saved");
    // The list has 19 sizes, indexes 0 to 18. Any index outside that range shows A4 and is stored
    // as A4's index 1, while a known index such as 3 is kept as it is.
    QTest::newRow("negative") << -1 << "A4" << 1;
    QTest::newRow("past the list") << 19 << "A4" << 1;
    QTest::newRow("far off") << 4000 << "A4" << 1;
    QTest::newRow("known") << 3 << "Legal" << 3;
}

void TestDocumentDialog::unknownPageSizeShowsAndStoresDefault()
{
    QFETCH(int, stored);
    QFETCH(QString, shown);
    QFETCH(int, saved);
    Fixture f;
    TDocument *doc = addDocument(f);
    doc->PublishSetup->PdfPageSize = stored;
    TformEditor_Document d;
    d.LoadItem(doc);
    QCOMPARE(d.pageSizeCombo()->currentText(), shown);
    d.StoreItem(doc);
    QCOMPARE(doc->PublishSetup->PdfPageSize, saved);
}

QTEST_MAIN(TestDocumentDialog)
#include "tst_documentdialog.moc"
