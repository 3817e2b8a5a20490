/*
 * Builds the sample content on the core's current workflow. It sets the page size, adds a new
 * layer, places three rectangles through the local helper and styles each one, then makes the
 * layer active, selects the last shape and repaints. Each call appends one more layer.
 * TfrmPackage::AddSample wraps the call in its own undo step.
 */
#include "PackageSample.h"

#include "TSelection.h"
#include "TWorkflow.h"
#include "TWorkflowEngineCore.h"
#include "TWorkflowLayer.h"
#include "TWorkflowLayerCollection.h"
#include "TWorkflowRectangle.h"
#include "TWorkflowStyle.h"

#include <memory>

namespace {
// The unique_ptr is moved into the layer, so the layer owns the shape. The static_cast relies on
// AddObject returning the rectangle it was given. The last four arguments are passed to SetBounds
// in order: x, y, width, height.
TWorkflowRectangle *addRectangle(TWorkflowLayer *layer, const QString &text, int x, int y, int w, int h)
{
    auto *shape = static_cast<TWorkflowRectangle *>(layer->AddObject(std::make_unique<TWorkflowRectangle>(layer)));
    shape->SetText(text);
    shape->SetBounds(x, y, w, h);
    return shape;
}
} // namespace

TWorkflowRectangle *AddPackageSample(TWorkflowEngineCore &core)
{
    TWorkflow *workflow = core.CurrentWorkflow();
    workflow->PageInfo().PageWidth = 2500;
    workflow->PageInfo().PageHeight = 2500;
    TWorkflowLayer *layer = workflow->Layers()->AddLayer();

    TWorkflowRectangle *a = addRectangle(layer, QStringLiteral("Welcome to the package diagram!"), 100, 100, 200, 200);
    a->Style()->Fill()->SetKind(fkSolid);
    a->Style()->Fill()->SetColor(0xFFFF0000);
    a->Style()->Font()->SetSize(20);
    a->Style()->Font()->SetFontName(QStringLiteral("Arial"));
    // Only the first shape's font is marked as not inherited. The other two change their font
    // settings without this call.
    a->Style()->Font()->SetInherit(false);

    TWorkflowRectangle *b = addRectangle(layer, QStringLiteral("Harhar"), 25, 25, 50, 50);
    b->Style()->Font()->SetFontName(QStringLiteral("Tahoma"));
    b->Style()->Fill()->SetColor(0xFF0000FF);

    TWorkflowRectangle *c = addRectangle(layer, QStringLiteral("Texture!!"), 50, 150, 100, 50);
    c->Style()->Font()->SetColor(0xFFFFFF);
    c->Style()->Fill()->SetKind(fkNone);

    workflow->SetActiveLayer(layer);
    // The shape made primary is also the one returned, so callers get the selected object.
    core.Selection()->SetPrimary(c);
    core.RepaintAll();
    return c;
}
