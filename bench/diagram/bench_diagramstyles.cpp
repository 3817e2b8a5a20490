// Styling a large diagram: 10,000 shapes inheriting a named style on the diagram
// control with its drawing explorer. Measures opening each part editor ("Fill...",
// "Line...", "Shadow...", "Text...", "Paragraph...") filled from the primary, and
// applying a fill to 1,000 selected shapes as one undo step (the step recorded,
// the styles changed, the step finished, the explorer rebuilt, the view
// repainted). The reference, measured in the same run, is recording one undo step
// of the same diagram (one snapshot of the whole document).
// Usage: QT_QPA_PLATFORM=offscreen bench_diagramstyles [shapes] [selected]

#include "TSelection.h"
#include "TUndoRedoClass.h"
#include "TWorkflow.h"
#include "TWorkflowDialogs.h"
#include "TWorkflowDrawingExplorer.h"
#include "TWorkflowEngine.h"
#include "TWorkflowLayer.h"
#include "TWorkflowOptions.h"
#include "TWorkflowRectangle.h"
#include "TWorkflowStyle.h"
#include "TWorkflowStyleCommands.h"
#include "TWorkflowStyleManager.h"
#include "TformWorkflowPartStyle.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The median of a few runs: the machine is shared and noisy.
double ms(const std::function<void()> &f, int repeat = 7)
{
    std::vector<double> runs;
    for (int i = 0; i < repeat; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        runs.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int count = argc > 1 ? qMax(100, atoi(argv[1])) : 10000;
    const int selected = argc > 2 ? qBound(1, atoi(argv[2]), count) : qMin(1000, count);
    const int columns = 100;

    QWidget window;
    auto *row = new QHBoxLayout(&window);
    auto *explorer = new TWorkflowDrawingExplorer;
    auto *engine = new TWorkflowEngine;
    row->addWidget(explorer);
    row->addWidget(engine, 1);
    engine->SetExplorer(explorer);
    TWorkflowDialogs dialogs;
    engine->SetDialogProvider(&dialogs);
    window.resize(1400, 820);
    window.show();
    TWorkflowEngineCore &core = engine->Core();
    core.Options()->Grid.Snap = false;
    core.Options()->UndoSteps = 10;
    TWorkflowStyle *style = core.Styles()->AddStyle(QStringLiteral("Step"));
    style->Fill()->SetKind(fkGradient);
    style->Line()->SetColor(0xFF2B6CC4);
    style->Shadow()->SetColor(0x40000000);
    style->Paragraph()->SetHAlign(wphMiddle);
    TWorkflowLayer *layer = engine->CurrentWorkflow()->ActiveLayer();
    QList<TWorkflowObject *> shapes;
    for (int i = 0; i < count; ++i) {
        auto *shape = static_cast<TWorkflowRectangle *>(layer->AddObject(std::make_unique<TWorkflowRectangle>(layer)));
        shape->SetBounds(20 + (i % columns) * 90, 20 + (i / columns) * 60, 70, 36);
        shape->SetText(QStringLiteral("Step %1").arg(i));
        shape->Style()->SetInheritName(QStringLiteral("Step"));
        shapes.append(shape);
    }
    for (int i = 0; i < selected; ++i)
        core.Selection()->Add(shapes[i * (count / selected)]);
    explorer->RebuildTree(false);
    engine->Refresh();
    QApplication::processEvents();

    // Reference: recording one undo step of this diagram.
    const double reference = ms([&] { core.UndoRedo()->RecordStep(TUndoRedoClass::ukSetFill); });
    core.UndoRedo()->ClearHistory();

    std::printf("%d shapes, %d selected\n", count, selected);
    std::printf("reference: recording one undo step            %8.2f ms\n", reference);

    // Opening each part editor, filled from the primary (and closed again).
    const TWStylePart parts[] = {spFill, spLine, spShadow, spFont, spParagraph};
    double openWorst = 0;
    for (TWStylePart part : parts) {
        const TWorkflowStyle *primary = core.Selection()->Primary()->Style();
        const double t = ms([&] {
            TformWorkflowPartStyle dialog(part, *primary, primary->ParentStyle(), primary->Part(part)->Inherit(),
                                          core.Styles(), &window);
            dialog.show();
            QApplication::processEvents();
        });
        openWorst = qMax(openWorst, t);
        std::printf("opening \"%s\"%*s %8.2f ms  (%.2f x reference)\n",
                    qPrintable(TformWorkflowPartStyle::Caption(part) + QStringLiteral("...")),
                    int(34 - TformWorkflowPartStyle::Caption(part).size()), "", t, t / reference);
    }

    // A fill for every selected shape: one step, the explorer rebuilt, the view painted.
    TWorkflowStyle values(nullptr, nullptr);
    values.Fill()->SetKind(fkSolid);
    int steps = 0;
    const double apply = ms([&] {
        values.Fill()->SetColor(0xFF000000u | quint32(steps * 977 % 0xFFFFFF));
        TWorkflowStyleCommands::ApplyPart(core, spFill, *values.Fill());
        engine->viewport()->repaint();
        ++steps;
    });
    const bool oneStep = core.UndoRedo()->UndoList().size() == qMin(steps, core.Options()->UndoSteps + 1)
                         && core.UndoRedo()->UndoName() == QStringLiteral("Set Fill");
    std::printf("fill on %d selected shapes, one step           %8.2f ms  (%.2f x reference)%s\n", selected, apply,
                apply / reference, oneStep ? "" : "  NOT ONE STEP EACH");
    const double undo = ms([&] { core.UndoRedo()->Undo(); engine->viewport()->repaint(); }, 3);
    std::printf("undoing it                                     %8.2f ms  (%.2f x reference)\n", undo, undo / reference);
    std::printf("worst part editor opening %.2f ms, fill %.2f ms: %s 100 ms\n", openWorst, apply,
                openWorst < 100 && apply < 100 ? "under" : "NOT under");
    return oneStep ? 0 : 1;
}
