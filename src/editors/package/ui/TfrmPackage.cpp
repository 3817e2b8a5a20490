/*
 * Builds the package editor page: a tool bar on top, then a row with the fixed-width action
 * palette and the diagram splitter inherited from TDiagramFrame. glyph draws the 16 x 16 icons
 * used by the palette entries and the tool buttons. The sample shapes reach the diagram in two
 * ways. FillNewDiagram adds them to a new diagram without an undo step, while AddSample, bound to
 * Button1, records them as a single undo step. Both paths refresh the engine afterwards, and so
 * does showEvent. RegisterPackageEditorPages makes the page constructible from its class name.
 */
#include "TfrmPackage.h"

#include "EditorPageRegistry.h"
#include "PackageSample.h"
#include "TActionCategories.h"
#include "TUndoRedoClass.h"
#include "TWorkflowEngine.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Small glyphs drawn in code: an envelope, a folder, and the four tool buttons'.
QIcon glyph(int kind)
{
    // A new QPixmap has undefined contents. Filling it transparent keeps everything outside the
    // drawn shape see-through.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // Coordinates ending in .5 put one-pixel strokes on pixel centres, so those lines stay sharp
    // under antialiasing.
    p.setRenderHint(QPainter::Antialiasing);
    // Kinds 0 and 1 are used by the palette entries and kinds 2 to 5 by the tool buttons. Any kind
    // not listed, including 5, falls through to the link drawing.
    switch (kind) {
    case 0: // envelope
        p.setPen(QPen(QColor(60, 90, 150), 1));
        p.setBrush(QColor(235, 242, 255));
        p.drawRect(QRectF(1.5, 3.5, 13, 9));
        p.drawLine(QPointF(1.5, 3.5), QPointF(8, 9));
        p.drawLine(QPointF(14.5, 3.5), QPointF(8, 9));
        break;
    case 1: { // folder
        QPainterPath path;
        path.moveTo(1.5, 4);
        path.lineTo(6, 4);
        path.lineTo(7.5, 5.5);
        path.lineTo(14.5, 5.5);
        path.lineTo(14.5, 13.5);
        path.lineTo(1.5, 13.5);
        path.closeSubpath();
        p.setPen(QPen(QColor(170, 120, 20), 1));
        p.setBrush(QColor(250, 205, 90));
        p.drawPath(path);
        break;
    }
    case 2: // a box
        p.setPen(QPen(QColor(150, 90, 30), 1));
        p.setBrush(QColor(230, 170, 100));
        p.drawRect(QRectF(2.5, 5.5, 11, 8));
        p.drawLine(QPointF(2.5, 5.5), QPointF(5, 2.5));
        p.drawLine(QPointF(13.5, 5.5), QPointF(11, 2.5));
        p.drawLine(QPointF(5, 2.5), QPointF(11, 2.5));
        break;
    case 3: // a gear-like disc
        p.setPen(QPen(QColor(80, 80, 80), 1));
        p.setBrush(QColor(190, 190, 200));
        p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(6, 6, 4, 4));
        break;
    case 4: // a page
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3.5, 1.5, 9, 13));
        p.drawLine(QPointF(5.5, 5), QPointF(10.5, 5));
        p.drawLine(QPointF(5.5, 8), QPointF(10.5, 8));
        p.drawLine(QPointF(5.5, 11), QPointF(10.5, 11));
        break;
    default: // a link
        p.setPen(QPen(QColor(40, 120, 60), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(2, 5, 7, 6));
        p.drawEllipse(QRectF(7, 5, 7, 6));
        break;
    }
    return QIcon(pm);
}
} // namespace

TfrmPackage::TfrmPackage(QWidget *parent)
    : TDiagramFrame(parent)
{
    MainToolBar = new QToolBar(this);
    MainToolBar->setObjectName(QStringLiteral("MainToolBar"));
    MainToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    MainToolBar->setStyleSheet(QStringLiteral("QToolBar#MainToolBar { border-bottom: 1px solid palette(mid); }"));
    // Four buttons take glyph(2) to glyph(5) and are named ToolButton1 to ToolButton4; the last
    // one gets the default link glyph.
    for (int i = 0; i < 4; ++i) {
        auto *button = new QToolButton(MainToolBar);
        button->setObjectName(QStringLiteral("ToolButton%1").arg(i + 1));
        button->setIcon(glyph(i + 2));
        button->setAutoRaise(true);
        // They carry no command yet; disabled, so they do not look broken.
        button->setEnabled(false);
        MainToolBar->addWidget(button);
        ToolButtons.append(button);
    }
    Button1 = new QToolButton(MainToolBar);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setText(QStringLiteral("Button1"));
    Button1->setToolTip(tr("Add a layer with the three sample shapes"));
    Button1->setMinimumSize(75, 22);
    MainToolBar->addWidget(Button1);
    MainToolBar->addSeparator();
    // Diagram actions inherited from TDiagramFrame go after the separator, to the right of
    // Button1.
    AddDiagramActions(MainToolBar);
    // The clicked signal's bool argument is dropped, because Qt allows a slot to take fewer
    // arguments than the signal sends.
    connect(Button1, &QToolButton::clicked, this, &TfrmPackage::AddSample);

    ActionPanel = new QFrame(this);
    ActionPanel->setObjectName(QStringLiteral("ActionPanel"));
    ActionPanel->setFrameShape(QFrame::NoFrame);
    // Matches the 161-pixel width that TActionCategories::sizeHint asks for.
    ActionPanel->setFixedWidth(161);
    auto *panelLayout = new QVBoxLayout(ActionPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    ActionCategories = new TActionCategories(ActionPanel);
    ActionCategories->setObjectName(QStringLiteral("ActionCategories"));
    TActionCategories::Category category;
    category.Caption = tr("Actions");
    category.Color = QColor(234, 234, 255);
    // The third entry has an empty caption and a null icon, so it draws as a blank button that can
    // still be clicked and selected.
    category.Entries = {{tr("Send EMail"), glyph(0)}, {tr("Open File"), glyph(1)}, {QString(), QIcon()}};
    ActionCategories->AddCategory(category);
    // Stretch 1 makes the category list fill the whole height of the panel.
    panelLayout->addWidget(ActionCategories, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(MainToolBar);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(ActionPanel);
    // Stretch 1 gives the splitter all the width the fixed panel does not use.
    row->addWidget(DiagramSplitter(), 1);
    layout->addLayout(row, 1);

    Engine()->SetToolMode(tmSelect);
    Engine()->SetAntialias(false);
    Engine()->SetPaintPage(true);
}

void TfrmPackage::FillNewDiagram()
{
    // No undo step is recorded, so this sample becomes part of the new diagram's starting content.
    AddPackageSample(Engine()->Core());
    Engine()->Refresh();
}

void TfrmPackage::AddSample()
{
    TWorkflowEngineCore &core = Engine()->Core();
    // RecordStep before the additions and FinishStep after them group the whole sample layer into
    // one undo step of kind ukAddShape.
    core.UndoRedo()->RecordStep(TUndoRedoClass::ukAddShape);
    AddPackageSample(core);
    core.UndoRedo()->FinishStep();
    Engine()->Refresh();
}

void TfrmPackage::showEvent(QShowEvent *event)
{
    // The base class handles the show first; the engine is then refreshed.
    TDiagramFrame::showEvent(event);
    Engine()->Refresh();
}

void RegisterPackageEditorPages()
{
    // The registry key is the class name as a string, and the lambda builds the page under the
    // parent it is given.
    EditorPageRegistry::add(QStringLiteral("TfrmPackage"), [](QWidget *parent) { return new TfrmPackage(parent); });
}
