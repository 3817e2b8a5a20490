/*
 * Shows the diagram page of a procedure or package: a TWorkflowEngine beside a side panel holding
 * the explorer and the layer list, wired to one TWorkflowDialogs and one TWorkflowActions, plus
 * toolbar actions and the Object and Export menus. LoadContent clears the engine and fills it from
 * the content file through ReadContentValue, with m_filling keeping those changes from marking the
 * page edited. The engine stays disabled until a load succeeds, and SaveContent writes nothing
 * while it is disabled, so a failed read never overwrites the file. Exports write DiagramExport's
 * page picture, and printing paints its fitted content picture. The save-file chooser is one
 * static hook for all frames that falls back to QFileDialog.
 */
#include "TDiagramFrame.h"

#include "AppError.h"
#include "AppFolders.h"
#include "DiagramContent.h"
#include "DiagramExport.h"
#include "PathUtils.h"
#include "TBaseStructItem.h"
#include "TUndoRedoClass.h"
#include "TWorkflow.h"
#include "TWorkflowActions.h"
#include "TWorkflowDialogs.h"
#include "TWorkflowDrawingExplorer.h"
#include "TWorkflowLayerListbox.h"
#include "TWorkflowEngine.h"
#include "TWorkflowOptions.h"
#include "TWorkflowStyleBar.h"
#include "TWorkflowStyleManager.h"
#include "WorkflowIcons.h"
#include "UserInteraction.h"
#include "XmlDocument.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
TDiagramFrame::SaveFileChooser &saveFileChooser()
{
    // Shared by every frame and empty until SetSaveFileChooser sets it.
    static TDiagramFrame::SaveFileChooser chooser;
    return chooser;
}

// A file name made of an item's caption: no separators or characters file
// systems refuse.
QString cleanFileName(const QString &text)
{
    QString name;
    for (const QChar c : text)
        name.append(QStringLiteral("\\/:*?\"<>|").contains(c) || c.unicode() < 32 ? QLatin1Char('_') : c);
    name = name.trimmed();
    // Leading dots are stripped: "..a/b" becomes "..a_b" and then "a_b". A caption that is empty,
    // all dots or only spaces gives "Diagram".
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    return name.isEmpty() ? QStringLiteral("Diagram") : name;
}
} // namespace

TDiagramFrame::TDiagramFrame(QWidget *parent)
    : TBaseFrame(parent)
{
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("DiagramSplitter"));
    m_engine = new TWorkflowEngine(m_splitter);
    m_engine->setObjectName(QStringLiteral("WorkflowEngine"));
    m_sidePanel = new QWidget(m_splitter);
    m_sidePanel->setObjectName(QStringLiteral("SidePanel"));
    auto *side = new QVBoxLayout(m_sidePanel);
    side->setContentsMargins(0, 0, 0, 0);
    // Beside the drawing, not over it: the explorer above the layer list.
    auto *sideSplitter = new QSplitter(Qt::Vertical, m_sidePanel);
    sideSplitter->setObjectName(QStringLiteral("SideSplitter"));
    Explorer = new TWorkflowDrawingExplorer(sideSplitter);
    Explorer->setObjectName(QStringLiteral("WorkflowDrawingExplorer"));
    LayerList = new TWorkflowLayerListbox(sideSplitter);
    LayerList->setObjectName(QStringLiteral("WorkflowLayerListbox"));
    sideSplitter->addWidget(Explorer);
    sideSplitter->addWidget(LayerList);
    // Within the side panel, the explorer gets three parts of extra height for every one the layer
    // list gets.
    sideSplitter->setStretchFactor(0, 3);
    sideSplitter->setStretchFactor(1, 1);
    side->addWidget(sideSplitter);
    m_splitter->addWidget(m_engine);
    m_splitter->addWidget(m_sidePanel);
    // On resize only the drawing grows or shrinks. The side panel keeps its width, which starts at
    // 200 of 900.
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    m_splitter->setSizes({700, 200});

    Explorer->SetWorkflowEngine(m_engine);
    LayerList->SetWorkflowEngine(m_engine);
    m_dialogs = new TWorkflowDialogs(this);
    m_engine->SetDialogProvider(m_dialogs);
    // The explorer's styles open "Edit Style".
    connect(Explorer, &TWorkflowDrawingExplorer::editStyleRequested, this, [this](const QString &name) {
        TWorkflowStyleManager *styles = m_engine->Core().Styles();
        // A name with no matching style opens nothing.
        if (TWorkflowStyle *style = styles->FindStyle(name))
            m_dialogs->EditStyle(*styles, style, this);
    });
    // The page setup dialog reads and toggles the engine's page painting, which ExportPicture
    // later uses as its PageFrame.
    m_dialogs->SetPaintPageAccess([this] { return m_engine->PaintPage(); },
                                  [this](bool on) { m_engine->SetPaintPage(on); });
    m_engine->SetShapeClass(QStringLiteral("TWorkflowRectangle"));

    TWorkflowOptions &options = *m_engine->Core().Options();
    options.SetKeySmallSpace(1);
    options.SetKeyLargeSpace(10);
    options.DuplicateOffset = 10;
    options.PasteOffset = 0;
    options.UndoSteps = 10;
    // The search histories outlive the dialogs, in the user's configuration.
    if (!AppFolders::current().ConfigFolder.isEmpty())
        options.DlgOptionsFile = JoinPath(AppFolders::current().ConfigFolder, QStringLiteral("Diagram.ini"));

    m_actions = new TWorkflowActions(m_engine, this);
    // Every engine change reaches diagramChanged, which marks the page edited unless m_filling is
    // set.
    connect(m_engine, &TWorkflowEngine::changed, this, &TDiagramFrame::diagramChanged);

    auto action = [this](const QString &text, const QString &name, auto slot, const QKeySequence &key = {}) {
        auto *a = new QAction(text, this);
        a->setObjectName(name);
        // Only actions with a key are added to the frame, with WidgetWithChildrenShortcut, so the
        // shortcut works only while focus is inside this frame. Actions without a key are reached
        // through menus and toolbars only.
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(a);
        }
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    Act_PlaceShape = action(tr("Add Shape"), QStringLiteral("Act_PlaceShape"), &TDiagramFrame::PlaceShape);
    Act_PlaceShape->setToolTip(tr("Place a rectangle with the next click in the diagram"));
    Act_PlaceShape->setIcon(WorkflowIcons::actionIcon(TWorkflowActions::AddShape));
    StyleBar = new TWorkflowStyleBar(m_engine, this);
    StyleBar->setObjectName(QStringLiteral("StyleBar"));
    Act_FindText = action(tr("Find..."), QStringLiteral("Act_FindText"),
                          [this] { m_engine->ShowDialog(TWorkflowDialogs::dkFindText); }, QKeySequence::Find);
    Act_ReplaceText = action(tr("Replace..."), QStringLiteral("Act_ReplaceText"),
                             [this] { m_engine->ShowDialog(TWorkflowDialogs::dkReplaceText); }, QKeySequence::Replace);
    Act_FindMetadata = action(tr("Find Metadata..."), QStringLiteral("Act_FindMetadata"),
                              [this] { m_engine->ShowDialog(TWorkflowDialogs::dkFindMetadata); });
    Act_SelectByName = action(tr("Select by Name..."), QStringLiteral("Act_SelectByName"),
                              [this] { m_engine->ShowDialog(TWorkflowDialogs::dkSelectByName); });
    Act_PageSetup = action(tr("Page Setup..."), QStringLiteral("Act_PageSetup"),
                           [this] { m_engine->ShowDialog(TWorkflowDialogs::dkPageSetup); });
    Act_Preferences = action(tr("Preferences..."), QStringLiteral("Act_Preferences"), &TDiagramFrame::EditPreferences);
    Act_ExportPng = action(tr("Export as PNG..."), QStringLiteral("Act_ExportPng"), &TDiagramFrame::ExportPng);
    Act_ExportSvg = action(tr("Export as SVG..."), QStringLiteral("Act_ExportSvg"), &TDiagramFrame::ExportSvg);
    Act_ExportPdf = action(tr("Export as PDF..."), QStringLiteral("Act_ExportPdf"), &TDiagramFrame::ExportPdf);
    Act_Print = action(tr("Print..."), QStringLiteral("Act_Print"), &TDiagramFrame::Print, QKeySequence::Print);

    ObjectMenu = new QMenu(tr("Object"), this);
    ObjectMenu->setObjectName(QStringLiteral("ObjectMenu"));
    const QList<QPair<QString, int>> objectDialogs = {
        {tr("Edit Text..."), TWorkflowDialogs::dkEditText},
        {tr("Protection..."), TWorkflowDialogs::dkProtection},
        {tr("Position and Size..."), TWorkflowDialogs::dkPosition},
        {tr("Offset Shapes..."), TWorkflowDialogs::dkOffsetShapes},
        {tr("Scale Shapes..."), TWorkflowDialogs::dkScaleShapes},
        {tr("Shape Information..."), TWorkflowDialogs::dkShapeInformation},
        {tr("Metadata..."), TWorkflowDialogs::dkMetadata},
        {tr("Hyperlink..."), TWorkflowDialogs::dkHyperlink},
        {tr("Define Custom Properties..."), TWorkflowDialogs::dkCustomProperties}};
    for (const auto &[text, kind] : objectDialogs) {
        QAction *a = ObjectMenu->addAction(text);
        a->setData(kind);
        // kind is copied into its own capture because C++17 lambdas cannot capture a structured
        // binding.
        connect(a, &QAction::triggered, this, [this, kind = kind] { m_engine->ShowDialog(kind); });
        // Separators follow Edit Text and Shape Information, splitting the menu into three groups.
        if (kind == TWorkflowDialogs::dkEditText || kind == TWorkflowDialogs::dkShapeInformation)
            ObjectMenu->addSeparator();
    }
    // The selection's own style, part by part.
    ObjectMenu->addSeparator();
    ObjectMenu->addActions(m_actions->styleActions());
    ExportMenu = new QMenu(tr("Export"), this);
    ExportMenu->setObjectName(QStringLiteral("ExportMenu"));
    ExportMenu->addAction(Act_ExportPng);
    ExportMenu->addAction(Act_ExportSvg);
    ExportMenu->addAction(Act_ExportPdf);
    ExportMenu->addSeparator();
    ExportMenu->addAction(Act_Print);
}

TDiagramFrame::~TDiagramFrame()
{
    // The search dialogs keep their histories before the control goes.
    m_dialogs->CloseModeless();
}

void TDiagramFrame::AddDiagramActions(QToolBar *bar)
{
    using A = TWorkflowActions;
    bar->setIconSize(QSize(16, 16));
    bar->addAction(Act_PlaceShape);
    bar->addSeparator();
    bar->addActions({m_actions->action(A::Undo), m_actions->action(A::Redo)});
    bar->addSeparator();
    bar->addActions({m_actions->action(A::Cut), m_actions->action(A::Copy), m_actions->action(A::Paste),
                     m_actions->action(A::Delete)});
    bar->addSeparator();
    // Each menu gets an InstantPopup button, so one click opens the menu. The button is named
    // after the menu, for example "ObjectMenuButton".
    auto menuButton = [bar](QMenu *menu) {
        auto *button = new QToolButton(bar);
        button->setText(menu->title());
        button->setObjectName(menu->objectName() + QStringLiteral("Button"));
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
        bar->addWidget(button);
    };
    menuButton(ObjectMenu);
    // A new arrange menu, and below a new layer menu, is created on each call to
    // AddDiagramActions.
    menuButton(m_actions->createArrangeMenu(this));
    bar->addSeparator();
    bar->addWidget(StyleBar);
    bar->addSeparator();
    menuButton(m_actions->createLayerMenu(this));
    bar->addSeparator();
    bar->addAction(Act_FindText);
    bar->addAction(Act_ReplaceText);
    bar->addAction(Act_FindMetadata);
    bar->addAction(Act_SelectByName);
    bar->addSeparator();
    bar->addAction(Act_PageSetup);
    bar->addAction(Act_Preferences);
    bar->addSeparator();
    bar->addActions({m_actions->action(A::ZoomIn), m_actions->action(A::ZoomOut), m_actions->action(A::ZoomFit)});
    bar->addSeparator();
    menuButton(ExportMenu);
}

void TDiagramFrame::diagramChanged()
{
    // Clearing and loading set m_filling, so they do not mark the page edited.
    if (!m_filling)
        MarkEdited();
}

void TDiagramFrame::LoadContent(const QString &file)
{
    TBaseFrame::LoadContent(file);
    m_engine->Core().SetDocumentFileName(file);
    m_filling = true;
    // m_filling is set around Clear so the change it signals does not mark the page edited.
    m_engine->Clear();
    m_filling = false;
    // Nothing may be drawn before the diagram is in: it would be replaced.
    m_engine->setEnabled(false);
    // The reader lambda only reads the file. The second lambda gets its result and fills the
    // engine, and the last argument is the message shown if the read fails.
    ReadContentValue<DiagramContent::ReadResult>(
        file, [file] { return DiagramContent::Read(file); },
        [this, file](DiagramContent::ReadResult content) {
            m_filling = true;
            try {
                if (content.exists)
                    m_engine->LoadFromBytes(content.bytes, file);
                else
                    FillNewDiagram();
            } catch (const AppError &e) {
                m_filling = false;
                // Read once on the worker; a second failure still must not let
                // the page save over the file.
                m_engine->Clear();
                // The engine stays disabled, because setEnabled(true) below is reached only on
                // success, and SaveContent checks that.
                SetLoadFailed(true);
                ShowProblem(tr("The diagram could not be read.") + QLatin1Char('\n') + e.message());
                return;
            }
            m_filling = false;
            m_engine->setEnabled(true);
            // Runs after enabling so action states match the loaded diagram.
            m_actions->updateActions();
        },
        tr("The diagram could not be read."));
}

void TDiagramFrame::SaveContent()
{
    // A page that could not read its file shows nothing of it and is locked, so
    // it never replaces the file.
    if (ContentFileName.isEmpty() || !m_engine->isEnabledTo(this)
        || !MayWriteContent(tr("The file %1 could not be read when the page was opened. Replace it with the diagram "
                               "shown here?")
                                .arg(ContentFileName)))
        return;
    // The engine's bytes replace the file atomically.
    WriteFileAtomically(ContentFileName, m_engine->SaveToBytes());
}

void TDiagramFrame::ApplyProperties()
{
    LoadSplitter(m_splitter, 1);
}

void TDiagramFrame::RecordProperties()
{
    SaveSplitter(m_splitter, 1);
}

void TDiagramFrame::PlaceShape()
{
    // The rectangle class is set again before entering add-shape mode. Focus moves to the engine
    // so the next click or key goes to the drawing.
    m_engine->SetShapeClass(QStringLiteral("TWorkflowRectangle"));
    m_engine->SetToolMode(tmAddShape);
    m_engine->setFocus();
}

void TDiagramFrame::EditPreferences()
{
    // Redraws only when the dialog reports a change was accepted.
    if (m_dialogs->EditPreferences(*m_engine->Core().Options(), this))
        m_engine->Refresh();
}

void TDiagramFrame::SetSaveFileChooser(SaveFileChooser chooser)
{
    // Replaces the hook for every frame, not only this one.
    saveFileChooser() = std::move(chooser);
}

QString TDiagramFrame::suggestedName(const QString &suffix) const
{
    // Without an Item the caption is empty, so the name becomes "Diagram.png".
    const QString caption = Item ? Item->GetCaption() : QString();
    return cleanFileName(caption) + QLatin1Char('.') + suffix;
}

QString TDiagramFrame::chooseSaveFile(const QString &caption, const QString &filter, const QString &suffix)
{
    const QString suggested = suggestedName(suffix);
    QString file = saveFileChooser() ? saveFileChooser()(this, caption, filter, suggested)
                                     : QFileDialog::getSaveFileName(this, caption, suggested, filter);
    // The suffix is added only when the chosen name has none: "plan" becomes "plan.png". A name
    // "plan.svg" picked in the PNG dialog keeps .svg, and SavePage then writes SVG by that
    // extension.
    if (!file.isEmpty() && QFileInfo(file).suffix().isEmpty())
        file += QLatin1Char('.') + suffix;
    return file;
}

bool TDiagramFrame::ExportPicture(const QString &fileName)
{
    TWorkflow *workflow = m_engine->CurrentWorkflow();
    // The page as it shows at 100 %, the same drawing "--export-diagram" writes.
    DiagramExport::PageLook look;
    // The page frame follows what the engine shows now, so the file matches the page on screen.
    look.PageFrame = m_engine->PaintPage();
    try {
        DiagramExport::SavePage(m_engine->Core(), *workflow, fileName, Item ? Item->GetCaption() : QString(), look);
    } catch (const AppError &e) {
        // Failures are shown to the user and reported as false, and the file keeps its previous
        // content.
        ShowProblem(e.message());
        return false;
    }
    m_engine->Refresh();
    return true;
}

void TDiagramFrame::ExportPng()
{
    const QString file = chooseSaveFile(tr("Export as PNG"), tr("PNG picture (*.png)"), QStringLiteral("png"));
    if (!file.isEmpty())
        ExportPicture(file);
}

void TDiagramFrame::ExportSvg()
{
    const QString file = chooseSaveFile(tr("Export as SVG"), tr("SVG drawing (*.svg)"), QStringLiteral("svg"));
    if (!file.isEmpty())
        ExportPicture(file);
}

void TDiagramFrame::ExportPdf()
{
    const QString file = chooseSaveFile(tr("Export as PDF"), tr("PDF document (*.pdf)"), QStringLiteral("pdf"));
    if (!file.isEmpty())
        ExportPicture(file);
}

void TDiagramFrame::Print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(Item ? Item->GetCaption() : EditorCaption());
    QPrintDialog dialog(&printer, this);
    if (TWorkflowDialogs::RunModal(dialog) != QDialog::Accepted)
        return;
    QPainter painter;
    if (!painter.begin(&printer)) {
        ShowProblem(tr("The printer could not be started."));
        return;
    }
    // The diagram's units are screen pixels at 96 dpi.
    const double unit = printer.resolution() / 96.0;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    painter.scale(unit, unit);
    const QRect target(0, 0, int(page.width() / unit), int(page.height() / unit));
    DiagramExport::PaintFitted(painter, target, m_engine->Core(), *m_engine->CurrentWorkflow());
    painter.end();
    // The engine is redrawn once printing ends.
    m_engine->Refresh();
}
