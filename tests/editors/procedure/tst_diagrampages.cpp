/*
 * Drives the main window end to end on a copied sample project. It opens procedure and package
 * pages, edits them through the same tree, toolbar, menu, explorer and style-bar entry points a
 * user reaches, and checks marking, undo, saving, reopening, reloading, export and the refusal of
 * unreadable files. initTestCase prepares lock markers, an application folder and page
 * registration once for the whole run. init gives every test a fresh project copy and a shown main
 * window, and cleanup tears both down again. Dialogs, the save-file chooser and the colour chooser
 * are replaced through static hooks that each test sets and clears itself, and m_ui collects the
 * messages the code would otherwise show.
 */
#include "AppFolders.h"
#include "ProjectLock.h"
#include "RegisterEditorPages.h"
#include "ScriptedUserInteraction.h"
#include "TDevProcedure.h"
#include "TPackage.h"
#include "TProject.h"
#include "TSelection.h"
#include "TStructure.h"
#include "TWorkflow.h"
#include "TWorkflowEngine.h"
#include "TWorkflowLayer.h"
#include "TWorkflowLayerCollection.h"
#include "TWorkflowShape.h"
#include "TWorkflowDialogs.h"
#include "TWorkflowDrawingExplorer.h"
#include "TWorkflowStyle.h"
#include "TWorkflowStyleManager.h"
#include "TfrmPackage.h"
#include "TformWorkflowEditStyle.h"
#include "TformWorkflowPartStyle.h"
#include "TUndoRedoClass.h"
#include "TWorkflowActions.h"
#include "TWorkflowColorButton.h"
#include "TWorkflowFillEditor.h"
#include "TWorkflowPaintEditor.h"
#include "TWorkflowStyleBar.h"
#include "WmlDocument.h"
#include "TfrmProcedure.h"
#include "TformMain.h"
#include "TmoduleMain.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

namespace {
// Counts objects over every layer of the workflow, whatever their visibility, so a test can
// compare totals before and after an edit without caring which layer received the object.
int objectCount(const TWorkflow &workflow)
{
    int n = 0;
    for (int i = 0; i < workflow.Layers()->Count(); ++i)
        n += int(workflow.Layers()->Item(i)->Objects().size());
    return n;
}

// Returns the whole file, or an empty array when the file cannot be opened, so to callers a
// missing file and an empty file look the same.
QByteArray readFile(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Saves a grab of the widget as a PNG under the build tree's screenshots folder, creating the
// folder first. A failed save marks the running test as failed, but QVERIFY here returns only from
// this helper, so the caller carries on.
void shot(QWidget &w, const QString &name)
{
    QDir().mkpath(QStringLiteral(TW_BINARY_DIR "/screenshots"));
    QVERIFY(w.grab().save(QStringLiteral(TW_BINARY_DIR "/screenshots/%1.png").arg(name)));
}
} // namespace

class TestDiagramPages : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before all tests. Lock markers go to a throwaway folder, and a temporary
    // application folder gets an empty Config folder plus a copy of the runtime Data, so
    // AppFolders points at nothing outside the run. Editor pages are registered here because every
    // test opens one.
    void initTestCase()
    {
        m_markers = std::make_unique<QTemporaryDir>();
        ProjectLock::setMarkerFolder(m_markers->path());
        m_appDir = std::make_unique<QTemporaryDir>();
        QDir().mkpath(m_appDir->filePath(QStringLiteral("Config")));
        QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), QStringLiteral(TW_RUNTIME_DIR "/Data"), m_appDir->path()});
        AppFolders::initialize(m_appDir->path(), QStringLiteral("tarnwell"));
        RegisterEditorPages();
    }

    // m_ui is created first so that any message raised while opening is collected. The trailing
    // "/." makes cp copy the sample's contents into the temporary folder instead of nesting the
    // folder inside it. The window is exposed before the project opens, so key clicks and grabs
    // reach a mapped window.
    void init()
    {
        m_ui = std::make_unique<ScriptedUserInteraction>();
        m_project = std::make_unique<QTemporaryDir>();
        QCOMPARE(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), QStringLiteral(TW_SOURCE_DIR "/examples/sample/."),
                                                         m_project->path()}),
                 0);
        m_module = std::make_unique<TmoduleMain>();
        m_window = std::make_unique<TformMain>(m_module.get());
        m_window->resize(1280, 760);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QVERIFY(m_window->Project()->OpenProject(m_project->path()));
    }

    // Destroys the window before the module it was built with, and removes the project copy last,
    // after the pages that hold its files are gone.
    void cleanup()
    {
        m_window.reset();
        m_module.reset();
        m_ui.reset();
        m_project.reset();
    }

    void procedureOpensEditsSavesAndReopens()
    {
        TProject *project = m_window->Project();
        TBaseStructItem *item = project->Procedures->Item(0);
        // The tree shows the procedure; Enter opens its page.
        TStructure *s = project->Structure.get();
        TStructNode *node = s->FindNode(item);
        QVERIFY(node);
        // Selecting the procedure's node and pressing Return in the tree is the path under test.
        // FindEditorPage then gives the tab index, or -1 when no page shows the item.
        m_window->StructureTree()->setCurrentIndex(s->IndexOfNode(node));
        QTest::keyClick(m_window->StructureTree(), Qt::Key_Return);
        const int index = m_window->FindEditorPage(item);
        QVERIFY(index >= 0);
        auto *page = qobject_cast<TfrmProcedure *>(m_window->EditorOfPage(index));
        QVERIFY(page);
        QCOMPARE(page->EditorCaption(), QStringLiteral("Procedure Editor"));
        QVERIFY(page->Engine()->isEnabled());
        QVERIFY(!page->isModified());
        // before is the sample's object count, the base for the +1 checks after placing a shape
        // and again after reopening.
        const int before = objectCount(*page->Engine()->RootWorkflow());
        QTest::qWait(50);
        shot(*m_window, QStringLiteral("procedure-page"));

        // Placing a shape marks the page and its tab.
        page->PlaceShape();
        // PlaceShape only arms the add-shape tool; the object appears when the viewport centre is
        // clicked.
        QCOMPARE(page->Engine()->ToolMode(), tmAddShape);
        const QPoint at = page->Engine()->viewport()->rect().center();
        QTest::mouseClick(page->Engine()->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(objectCount(*page->Engine()->RootWorkflow()), before + 1);
        QVERIFY(page->isModified());
        QVERIFY(m_window->ContentPages()->tabText(index).contains(QLatin1Char('*')));
        // The new shape is expected as the primary selection. If the selection holds no shape, the
        // last object of the active layer is taken instead.
        auto *placed = dynamic_cast<TWorkflowShape *>(page->Engine()->Core().Selection()->Primary());
        if (!placed) {
            TWorkflowLayer *layer = page->Engine()->RootWorkflow()->ActiveLayer();
            placed = dynamic_cast<TWorkflowShape *>(layer->Objects().back().get());
        }
        QVERIFY(placed);
        // The text gives the saved bytes and the SVG export something distinctive to look for.
        placed->SetText(QStringLiteral("Kept across closing"));

        // Saving clears both the page's modified flag and the asterisk on its tab, and the text
        // must be in the content file itself.
        QVERIFY(m_window->SaveAllEditors());
        QVERIFY(!page->isModified());
        QVERIFY(!m_window->ContentPages()->tabText(m_window->FindEditorPage(item)).contains(QLatin1Char('*')));
        QVERIFY(readFile(item->ContentFile()).contains("Kept across closing"));

        // After closing, no page shows the item (-1). Reopening from the file must give the same
        // count and an unmodified page.
        m_window->CloseEditorPage(m_window->FindEditorPage(item));
        QCOMPARE(m_window->FindEditorPage(item), -1);
        auto *again = qobject_cast<TfrmProcedure *>(m_window->OpenEditorPage(item, item->ContentFile()));
        QVERIFY(again);
        QCOMPARE(objectCount(*again->Engine()->RootWorkflow()), before + 1);
        QVERIFY(!again->isModified());

        // Export of the shown workflow.
        QTemporaryDir out;
        // ExportPicture picks the format from the extension. The PNG must decode to more than 50
        // by 50 pixels, and the SVG must hold the text or at least a path or rect element.
        QVERIFY(again->ExportPicture(out.filePath(QStringLiteral("p.png"))));
        QImage png(out.filePath(QStringLiteral("p.png")));
        QVERIFY(!png.isNull() && png.width() > 50 && png.height() > 50);
        QVERIFY(again->ExportPicture(out.filePath(QStringLiteral("p.svg"))));
        const QByteArray svg = readFile(out.filePath(QStringLiteral("p.svg")));
        QVERIFY(svg.contains("<svg"));
        QVERIFY(svg.contains("Kept across closing") || svg.contains("<path") || svg.contains("<rect"));
        // The chooser gets a name made of the item's title.
        QString suggested;
        // The hook receives the suggested name and returns a path without extension; ExportPng
        // adds .png, hence chosen.png. The hook is cleared before the checks, because a failing
        // QCOMPARE returns at once and would leave it set for later tests.
        TDiagramFrame::SetSaveFileChooser([&](QWidget *, const QString &, const QString &, const QString &name) {
            suggested = name;
            return out.filePath(QStringLiteral("chosen"));
        });
        again->ExportPng();
        TDiagramFrame::SetSaveFileChooser({});
        QCOMPARE(suggested, item->GetCaption() + QStringLiteral(".png"));
        QVERIFY(QFile::exists(out.filePath(QStringLiteral("chosen.png"))));
        // No message was collected anywhere in the open, edit, save, reopen and export sequence.
        QVERIFY(m_ui->messages.isEmpty());
    }

    void explorerStyleOpensEditStyle()
    {
        TBaseStructItem *item = m_window->Project()->Procedures->Item(0);
        auto *page = qobject_cast<TfrmProcedure *>(m_window->OpenEditorPage(item, item->ContentFile()));
        TWorkflowStyleManager *styles = page->Engine()->Core().Styles();
        // Styles added straight through the manager do not mark the page, as checked before the
        // dialog runs.
        TWorkflowStyle *base = styles->AddStyle(QStringLiteral("Plain"));
        TWorkflowStyle *step = styles->AddStyle(QStringLiteral("Stage"));
        QString caption;
        // The runner stands in for showing the dialog. It records the title, ticks the inherit
        // box, picks Plain as the parent and reports Accepted, all while the signal below is being
        // handled.
        TWorkflowDialogs::SetModalRunner([&](QDialog &d) {
            caption = d.windowTitle();
            auto &e = dynamic_cast<TformWorkflowEditStyle &>(d);
            e.InheritBox->click();
            e.InheritCombo->setCurrentIndex(e.InheritCombo->findText(QStringLiteral("Plain")));
            return int(QDialog::Accepted);
        });
        QVERIFY(!page->isModified());
        // The request is expected to run the whole edit before emit returns; otherwise caption
        // would still be empty at the checks.
        emit page->Explorer->editStyleRequested(QStringLiteral("Stage"));
        // Cleared before the checks for the same reason as the save-file chooser.
        TWorkflowDialogs::SetModalRunner({});
        QCOMPARE(caption, QStringLiteral("Edit Style"));
        QCOMPARE(step->ParentStyle(), base);
        // The edit is the document's: the page is marked, the step can be undone.
        QVERIFY(page->isModified());
        QCOMPARE(page->Engine()->Core().UndoRedo()->UndoName(), QStringLiteral("Edit Style"));
    }

    void addShapeButtonSaysWhatItDoes()
    {
        TBaseStructItem *item = m_window->Project()->Procedures->Item(0);
        auto *page = qobject_cast<TfrmProcedure *>(m_window->OpenEditorPage(item, item->ContentFile()));
        // widgetForAction gives the button the toolbar made for the action. Its label must show
        // beside the icon, and a click must arm the same add-shape tool as PlaceShape.
        auto *button = qobject_cast<QToolButton *>(page->ProcedureTb->widgetForAction(page->Act_PlaceShape));
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("Add Shape"));
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        QVERIFY(!button->icon().isNull());
        button->click();
        QCOMPARE(page->Engine()->ToolMode(), tmAddShape);
    }

    void styleEditsThroughTheObjectMenuAreKept()
    {
        // "Fill..." from the page's Object menu on two selected shapes: the page is
        // marked, undo and redo work, and saving and reopening gives the same document.
        TBaseStructItem *item = m_window->Project()->Procedures->Item(0);
        auto *page = qobject_cast<TfrmProcedure *>(m_window->OpenEditorPage(item, item->ContentFile()));
        TWorkflowEngine *engine = page->Engine();
        TWorkflowLayer *layer = engine->CurrentWorkflow()->ActiveLayer();
        // The sample's active layer must hold at least two objects. The first object's id is kept
        // so that the object can be found again after undo and redo.
        QVERIFY(layer->Objects().size() >= 2);
        TWorkflowObject *first = layer->Objects().at(0).get();
        TWorkflowObject *second = layer->Objects().at(1).get();
        const QUuid firstId = first->Id();
        engine->Core().Selection()->Add(first);
        engine->Core().Selection()->Add(second);
        // Selection changes made directly on the core are announced by hand so the page updates
        // its actions, which is what enables Fill.
        emit engine->selectionChanged();
        QAction *fill = nullptr;
        // The action is found by its visible text, mnemonic ampersand included.
        for (QAction *a : page->ObjectMenu->actions())
            if (a->text() == QStringLiteral("&Fill..."))
                fill = a;
        QVERIFY(fill);
        QVERIFY(fill->isEnabled());
        // The runner turns inheritance off so the fill becomes the objects' own, then sets the
        // hatch kind and hatch style 5 through the fill editor's paint controls.
        TWorkflowDialogs::SetModalRunner([](QDialog &d) {
            auto &dialog = dynamic_cast<TformWorkflowPartStyle &>(d);
            if (dialog.InheritBox->isChecked())
                dialog.InheritBox->setChecked(false);
            auto *paint = static_cast<TWorkflowFillEditor *>(dialog.Editor)->Paint;
            TWorkflowPartEditor::SetChoice(paint->KindBox, fkHatch);
            TWorkflowPartEditor::SetChoice(paint->HatchBox, 5);
            return int(QDialog::Accepted);
        });
        fill->trigger();
        TWorkflowDialogs::SetModalRunner({});
        // One dialog changes both selected objects, checked through the first one's kind and the
        // second one's hatch style, and the whole change is a single undo step named Set Fill.
        QCOMPARE(first->Style()->Fill()->Kind(), fkHatch);
        QCOMPARE(second->Style()->Fill()->Hatch()->HatchStyle, 5);
        QVERIFY(page->isModified());
        QCOMPARE(engine->Core().UndoRedo()->UndoName(), QStringLiteral("Set Fill"));
        page->Actions()->action(TWorkflowActions::Undo)->trigger();
        // After undo, the object is looked up again by id instead of through first, so the check
        // does not depend on that pointer staying valid.
        QVERIFY(engine->CurrentWorkflow()->FindObjectById(firstId)->Style()->Fill()->Kind() != fkHatch);
        page->Actions()->action(TWorkflowActions::Redo)->trigger();
        QCOMPARE(engine->CurrentWorkflow()->FindObjectById(firstId)->Style()->Fill()->Kind(), fkHatch);
        // The quick box: a fill colour for the selection, one more step.
        TWorkflowColorButton::SetChooser([](const QColor &, bool, QWidget *) { return std::optional<QColor>(QColor(0xFF, 0xEE, 0x99)); });
        // The chooser hook returns a fixed colour. The click applies it to the selection as one
        // more step.
        page->StyleBar->FillColorBox->click();
        TWorkflowColorButton::SetChooser({});
        QCOMPARE(engine->CurrentWorkflow()->FindObjectById(firstId)->Style()->Fill()->Color(), 0xFFFFEE99u);
        // Save, close and reopen. The reopened page serialises to exactly the saved bytes, so the
        // round trip neither adds nor drops anything, and the colour survives it.
        QVERIFY(m_window->SaveAllEditors());
        const QByteArray saved = readFile(item->ContentFile());
        m_window->CloseEditorPage(m_window->FindEditorPage(item));
        auto *again = qobject_cast<TfrmProcedure *>(m_window->OpenEditorPage(item, item->ContentFile()));
        QCOMPARE(again->Engine()->SaveToBytes(), saved);
        QCOMPARE(again->Engine()->CurrentWorkflow()->FindObjectById(firstId)->Style()->Fill()->Color(), 0xFFFFEE99u);
    }

    void reloadReplacesNamedStylesAndTextures()
    {
        // The file changes on disk (a pull): the styles and textures it no longer
        // holds are gone from the page and are not written back.
        TBaseStructItem *item = m_window->Project()->Procedures->Item(0);
        {
            // A standalone core writes the content file, and the block ends once the file is
            // written. The style Dropped and the texture exist only in this first version.
            TWorkflowEngineCore core;
            core.Styles()->AddStyle(QStringLiteral("Kept"));
            core.Styles()->AddStyle(QStringLiteral("Dropped"));
            core.Styles()->AddTexture(QStringLiteral("stone.png"));
            WmlDocument::SaveDocumentToFile(*core.RootWorkflow(), item->ContentFile());
        }
        auto *page = qobject_cast<TfrmProcedure *>(m_window->OpenEditorPage(item, item->ContentFile()));
        TWorkflowStyleManager *styles = page->Engine()->Core().Styles();
        // The styles pointer is taken before the reload and used after it, so the page is expected
        // to keep the same manager and only replace its content.
        QVERIFY(styles->FindStyle(QStringLiteral("Dropped")));
        QCOMPARE(styles->TextureCount(), 1);
        {
            TWorkflowEngineCore core;
            core.Styles()->AddStyle(QStringLiteral("Kept"));
            WmlDocument::SaveDocumentToFile(*core.RootWorkflow(), item->ContentFile());
        }
        // The bytes are read before the reload so the page's own serialisation can be compared
        // with exactly what was pulled.
        const QByteArray onDisk = readFile(item->ContentFile());
        page->LoadContent(item->ContentFile());
        // QTRY_VERIFY keeps processing events until the engine is enabled again or its timeout
        // passes, so the checks run only after the reload has finished.
        QTRY_VERIFY(page->Engine()->isEnabled());
        QVERIFY(styles->FindStyle(QStringLiteral("Kept")));
        QVERIFY(!styles->FindStyle(QStringLiteral("Dropped")));
        QCOMPARE(styles->TextureCount(), 0);
        QCOMPARE(page->Engine()->SaveToBytes(), onDisk);
    }

    void packageShowsSampleOnlyBeforeItsFirstSave()
    {
        TProject *project = m_window->Project();
        TBaseStructItem *item = project->Packages->Item(0);
        // With the content file removed, the package page shows a built-in sample: a page 2500
        // wide, a Background layer and a second, active layer, three objects in all, and a
        // selected shape.
        QFile::remove(item->ContentFile());
        auto *page = qobject_cast<TfrmPackage *>(m_window->OpenEditorPage(item, item->ContentFile()));
        QVERIFY(page);
        QCOMPARE(page->EditorCaption(), QStringLiteral("Package Editor"));
        TWorkflow *root = page->Engine()->RootWorkflow();
        QCOMPARE(root->PageInfo().PageWidth, 2500);
        QCOMPARE(root->Layers()->Count(), 2);
        QCOMPARE(root->Layers()->Item(0)->Name(), QStringLiteral("Background"));
        QCOMPARE(root->ActiveLayer(), root->Layers()->Item(1));
        QCOMPARE(objectCount(*root), 3);
        auto *c = dynamic_cast<TWorkflowShape *>(page->Engine()->Core().Selection()->Primary());
        QVERIFY(c);
        QCOMPARE(c->Text(), QStringLiteral("Texture!!"));
        // Showing the sample is not an edit, so the page starts unmodified.
        QVERIFY(!page->isModified());
        QTest::qWait(50);
        shot(*m_window, QStringLiteral("package-page"));

        // Two clicks together take the sample from 2 layers and 3 objects to 4 layers and 9
        // objects, an edit that marks the page.
        page->Button1->click();
        page->Button1->click();
        QCOMPARE(root->Layers()->Count(), 4);
        QCOMPARE(objectCount(*root), 9);
        QVERIFY(page->isModified());
        QVERIFY(m_window->SaveAllEditors());
        QVERIFY(QFile::exists(item->ContentFile()));

        // Now that the file exists, the reopened page reads it, so it shows the 4 layers and 9
        // objects rather than the sample again.
        m_window->CloseEditorPage(m_window->FindEditorPage(item));
        auto *again = qobject_cast<TfrmPackage *>(m_window->OpenEditorPage(item, item->ContentFile()));
        QCOMPARE(again->Engine()->RootWorkflow()->Layers()->Count(), 4);
        QCOMPARE(objectCount(*again->Engine()->RootWorkflow()), 9);
    }

    // Four contents that must be refused: bytes that are not XML, an empty file, a document with
    // another root element, and a well-formed diagram whose object inherits from a style named
    // Gone that the file never defines.
    void brokenContentFileIsRefusedAndKept_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not xml") << QByteArray("\x01\x02 not a diagram");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("another root") << QByteArray("<?xml version=\"1.0\"?>\n<tasks/>\n");
        QTest::newRow("missing parent style")
            << QByteArray("<?xml version=\"1.0\"?>\n<wml wmlversion=\"1.0\"><workflow><layers><layer id=\"{00000000-0000-4000-8000-"
                          "000000000001}\" name=\"Background\"><object id=\"{00000000-0000-4000-8000-000000000002}\" "
                          "class=\"TWorkflowRectangle\" x=\"1\" y=\"1\" width=\"10\" height=\"10\"><style inherit=\"Gone\">"
                          "<fill inherited=\"yes\"/></style></object></layer></layers></workflow></wml>\n");
    }
    void brokenContentFileIsRefusedAndKept()
    {
        QFETCH(QByteArray, bytes);
        TProject *project = m_window->Project();
        TBaseStructItem *item = project->Procedures->Item(0);
        // The row's bytes replace the procedure's content file before the page opens.
        QFile f(item->ContentFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        auto *page = qobject_cast<TfrmProcedure *>(m_window->OpenEditorPage(item, item->ContentFile()));
        QVERIFY(page);
        // Opening still yields a page. Exactly one message saying the file could not be read is
        // collected, the page reports the failure, and its engine stays disabled.
        QCOMPARE(m_ui->messages.size(), 1);
        QVERIFY(m_ui->messages.first().text.contains(QStringLiteral("could not be read")));
        QVERIFY(page->loadFailed());
        QVERIFY(!page->Engine()->isEnabled());
        // Saving all editors must leave the refused file byte for byte as written, whatever
        // SaveAllEditors returns.
        m_window->SaveAllEditors();
        QCOMPARE(readFile(item->ContentFile()), bytes);
    }

private:
    // m_markers and m_appDir live for the whole run. m_project is replaced by init for each test
    // and removed by cleanup.
    std::unique_ptr<QTemporaryDir> m_markers, m_appDir, m_project;
    std::unique_ptr<ScriptedUserInteraction> m_ui;
    std::unique_ptr<TmoduleMain> m_module;
    std::unique_ptr<TformMain> m_window;
};

QTEST_MAIN(TestDiagramPages)
#include "tst_diagrampages.moc"
