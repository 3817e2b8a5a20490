/*
 * Qt Test cases for a workflow diagram model: layers and the notifications a host receives,
 * selection states, hit testing under protection flags, groups, paint bounds, nested workflows,
 * transformation order, option limits and screen mapping. Each slot builds its own
 * TWorkflowEngineCore, so no state carries between tests. Notification checks pass a
 * RecordingEngineHost and compare the kinds of change it recorded. Shapes and groups come from the
 * DiagramFixtures helpers and are placed by left, top, width and height. Workflow::Rect values are
 * compared as left, top, right, bottom: a 10-wide shape at x 40 ends at 50.
 */
#include "AppError.h"
#include "DiagramFixtures.h"
#include "RecordingEngineHost.h"
#include "TSelection.h"
#include "TTransformationCollection.h"
#include "TWorkflowOptions.h"
#include "TWorkflowShape.h"

#include <QtTest>

using namespace DiagramFixtures;

// Each private slot is one test that QtTest runs in declaration order; the slot ending in _data
// supplies rows to the slot of the same name without that suffix.
class tst_DiagramModel : public QObject
{
    Q_OBJECT

private slots:
    void newWorkflowHasActiveBackground();
    void deleteLayer();
    void layerNotifications();
    void notificationsOfOtherWorkflowsAreDropped();
    void selectionInvariants();
    void freedObjectLeavesSelection();
    void hitTestProtection_data();
    void hitTestProtection();
    void selectionProtectedObject();
    void layerHitTest();
    void positionProtection();
    void groupGeometry();
    void groupHitMissesGaps();
    void paintBoundsIncludeShadow();
    void subworkflow();
    void transformationOrder();
    void optionLimits();
    void screenMapping();
};

// A fresh engine's root workflow starts with one visible, active layer named Background, a 600 by
// 800 page, and is also the current workflow.
void tst_DiagramModel::newWorkflowHasActiveBackground()
{
    TWorkflowEngineCore engine;
    TWorkflow *root = engine.RootWorkflow();
    QCOMPARE(root->Layers()->Count(), 1);
    QCOMPARE(root->Layers()->Item(0)->Name(), QStringLiteral("Background"));
    QCOMPARE(root->ActiveLayer(), root->Layers()->Item(0));
    QVERIFY(root->Layers()->Item(0)->Visible());
    QCOMPARE(root->PageInfo().PageWidth, 600);
    QCOMPARE(root->PageInfo().PageHeight, 800);
    QCOMPARE(engine.CurrentWorkflow(), root);
}

void tst_DiagramModel::deleteLayer()
{
    TWorkflowEngineCore engine;
    TWorkflowLayerCollection *layers = engine.RootWorkflow()->Layers();
    for (int i = 0; i < 4; ++i)
        layers->AddLayer();
    addRect(layers->Item(3), 0, 0, 10, 10);
    // There are five layers at this point: the Background plus four added. Deleting index 3, which
    // holds a shape, makes the layer at the previous index active and leaves four.
    layers->DeleteLayer(3);
    QCOMPARE(layers->Count(), 4);
    QCOMPARE(engine.RootWorkflow()->ActiveLayer(), layers->Item(2));

    // Without force, index 0 is refused with an AppError and the count stays the same.
    try {
        layers->DeleteLayer(0);
        QFAIL("the first layer was deleted");
    } catch (const AppError &e) {
        QCOMPARE(e.message(), QStringLiteral("The Background Layer may not be deleted!"));
    }
    QCOMPARE(layers->Count(), 4);

    engine.RootWorkflow()->SetActiveLayer(layers->Item(0));
    TWorkflowLayer *second = layers->Item(1);
    // The second argument forces the delete, so the former index 1 moves down to index 0.
    layers->DeleteLayer(0, true);
    QCOMPARE(layers->Count(), 3);
    QCOMPARE(layers->Item(0), second);
    // The forced delete of the active layer leaves no dangling active layer.
    QVERIFY(!engine.RootWorkflow()->ActiveLayer());
}

void tst_DiagramModel::layerNotifications()
{
    RecordingEngineHost host;
    TWorkflowEngineCore engine(&host);
    TWorkflowLayerCollection *layers = engine.RootWorkflow()->Layers();
    TWorkflowLayer *layer = layers->AddLayer();
    layer->SetVisible(false);
    // Only a real change of visibility is reported, so the expected list has a single
    // lcVisibility.
    layer->SetVisible(false); // unchanged: nothing
    layer->SetLocked(true);
    layer->SetName(QStringLiteral("renamed")); // names send nothing
    engine.RootWorkflow()->SetActiveLayer(layer);
    // Moving index 1 to index 0 puts the added layer first and the Background second, so the
    // unforced delete below removes the Background without an error.
    layers->MoveLayer(1, 0);
    layers->DeleteLayer(1);
    // Deleting index 1 makes index 0 active first, which it already is.
    const QList<TLayerChange> expected{lcAdded, lcVisibility, lcLock, lcActiveLayer, lcMoved, lcDeleting};
    QCOMPARE(host.kinds(), expected);
    // Entry 4 is the lcMoved change, and it names the moved layer.
    QCOMPARE(host.layerChanges.at(4).second, layer);
}

void tst_DiagramModel::notificationsOfOtherWorkflowsAreDropped()
{
    RecordingEngineHost host;
    TWorkflowEngineCore engine(&host);
    auto *shape = addRect(firstLayer(engine), 0, 0, 10, 10);
    shape->SetHasSubworkflow(true);
    // Setup calls may already have recorded changes; clearing means only the next line is judged.
    host.layerChanges.clear();
    shape->Subworkflow()->Layers()->AddLayer()->SetVisible(false);
    QVERIFY(host.layerChanges.isEmpty());

    // Once the nested workflow is current, the host records one switch, and its layer changes are
    // forwarded.
    engine.SetCurrentWorkflow(shape->Subworkflow());
    QCOMPARE(host.switches, 1);
    shape->Subworkflow()->Layers()->Item(1)->SetVisible(true);
    QCOMPARE(host.kinds(), QList<TLayerChange>{lcVisibility});
}

void tst_DiagramModel::selectionInvariants()
{
    RecordingEngineHost host;
    TWorkflowEngineCore engine(&host);
    TWorkflowLayer *layer = firstLayer(engine);
    auto *a = addRect(layer, 0, 0, 10, 10);
    auto *b = addRect(layer, 20, 0, 10, 10);
    auto *c = addRect(layer, 40, 0, 10, 10);
    TSelection *selection = engine.Selection();

    selection->Add(a);
    selection->Add(b);
    selection->Add(c);
    // The first shape added becomes primary. SelectState is 2 for the primary, 1 for other
    // selected shapes and 0 for shapes that are not selected.
    QCOMPARE(selection->Primary(), a);
    QCOMPARE(a->SelectState(), 2);
    QCOMPARE(b->SelectState(), 1);
    QCOMPARE(c->SelectState(), 1);

    selection->Remove(a);
    QCOMPARE(a->SelectState(), 0);
    // Removing the primary promotes c, the last shape added, rather than b.
    QCOMPARE(selection->Primary(), c);
    QCOMPARE(c->SelectState(), 2);

    selection->SetPrimary(b);
    QCOMPARE(b->SelectState(), 2);
    QCOMPARE(c->SelectState(), 1);
    // Before this point, only this explicit SetPrimary has raised the host's follows counter to 1,
    // so the Add and Remove calls above did not raise it.
    QCOMPARE(host.follows, 1);
    selection->SetPrimary(b); // already primary
    QCOMPARE(host.follows, 1);

    selection->SetPrimary(a); // absent: added and made primary
    QCOMPARE(selection->Count(), 3);
    QCOMPARE(a->SelectState(), 2);
    QCOMPARE(b->SelectState(), 1);
    // false asks for model rather than screen coordinates, as screenMapping shows. The three
    // shapes span x 0..10, 20..30 and 40..50, so their union is {0, 0, 50, 10}.
    QCOMPARE(selection->GetSelectionBounds(false), (Workflow::Rect{0, 0, 50, 10}));

    // Every selected shape is offset; a goes from (0, 0) to (5, 5).
    selection->MoveSelection(5, 5);
    QCOMPARE(a->GetPosition(), QPoint(5, 5));

    selection->Clear();
    QCOMPARE(selection->Count(), 0);
    QVERIFY(!selection->Primary());
    QCOMPARE(a->SelectState() + b->SelectState() + c->SelectState(), 0);
}

void tst_DiagramModel::freedObjectLeavesSelection()
{
    TWorkflowEngineCore engine;
    TWorkflowLayer *layer = firstLayer(engine);
    auto *a = addRect(layer, 0, 0, 10, 10);
    auto *b = addRect(layer, 20, 0, 10, 10);
    engine.Selection()->Add(a);
    engine.Selection()->Add(b);
    // Deleting a shape that is selected and primary drops it from the selection and promotes the
    // remaining shape.
    layer->DeleteObject(a);
    QCOMPARE(engine.Selection()->Count(), 1);
    QCOMPARE(engine.Selection()->Primary(), b);
}

void tst_DiagramModel::hitTestProtection_data()
{
    // Hit kinds are stored as int columns and cast back with THitKind(handle) in the test.
    QTest::addColumn<bool>("protectWidth");
    QTest::addColumn<bool>("protectHeight");
    QTest::addColumn<int>("handle");
    QTest::addColumn<int>("expected");
    // A 100 x 50 shape at (100, 100) with a 1-pixel line: handle frame (95, 95)-(206, 156).
    QTest::newRow("right handle") << false << false << int(hkRight) << int(hkRight);
    // Width protection turns a side handle that would change the width into a plain body hit,
    // while the top handle still works.
    QTest::newRow("right, width protected") << true << false << int(hkRight) << int(hkBody);
    QTest::newRow("top, width protected") << true << false << int(hkTop) << int(hkTop);
    QTest::newRow("top, height protected") << false << true << int(hkTop) << int(hkBody);
    QTest::newRow("corner, height protected") << false << true << int(hkBottomRight) << int(hkBody);
    QTest::newRow("corner, both protected") << true << true << int(hkTopLeft) << int(hkBody);
    QTest::newRow("bottom, both protected") << true << true << int(hkBottom) << int(hkBody);
}

// Each row probes one pixel inside the top-left corner of one handle square. The shape is selected
// and sized 100 x 50 at (100, 100).
void tst_DiagramModel::hitTestProtection()
{
    QFETCH(bool, protectWidth);
    QFETCH(bool, protectHeight);
    QFETCH(int, handle);
    QFETCH(int, expected);
    TWorkflowEngineCore engine;
    auto *shape = addRect(firstLayer(engine), 100, 100, 100, 50);
    shape->Info().ProtectWidth = protectWidth;
    shape->Info().ProtectHeight = protectHeight;
    engine.Selection()->Add(shape);
    // The handle frame reaches 5 pixels left and above the 100..200 by 100..150 shape, and 6
    // pixels right and below it.
    QCOMPARE(shape->HandleFrame(), (Workflow::Rect{95, 95, 206, 156}));
    const Workflow::Rect square = shape->HandleRect(THitKind(handle));
    QCOMPARE(int(shape->HitTest(square.left + 1, square.top + 1)), expected);
    // Right and bottom edges of a square are outside it.
    QVERIFY(shape->HitTest(square.right, square.bottom) != THitKind(handle) || handle == hkNone);
}

void tst_DiagramModel::selectionProtectedObject()
{
    TWorkflowEngineCore engine;
    auto *shape = addRect(firstLayer(engine), 100, 100, 100, 50);
    shape->Info().ProtectSelection = true;
    // With ProtectSelection set, the body gives no hit, and a band rectangle that encloses the
    // shape does not count it as inside.
    QCOMPARE(shape->HitTest(150, 120), hkNone);
    QVERIFY(!shape->IsInsideRect({0, 0, 500, 500}));
    engine.Selection()->Add(shape);
    // Once the shape is added to the selection directly, (96, 96) lies in the top-left handle
    // square of the frame that starts at (95, 95), but the body still gives no hit.
    QCOMPARE(shape->HitTest(96, 96), hkTopLeft);
    QCOMPARE(shape->HitTest(150, 120), hkNone);
}

void tst_DiagramModel::layerHitTest()
{
    TWorkflowEngineCore engine;
    TWorkflowLayer *layer = firstLayer(engine);
    addRect(layer, 0, 0, 50, 50);
    auto *top = addRect(layer, 25, 25, 50, 50);
    THitKind kind = hkNone;
    // (30, 30) lies in both shapes; the one added later wins, and its hit kind is written through
    // the pointer.
    QCOMPARE(layer->HitTest(30, 30, &kind), top);
    QCOMPARE(kind, hkBody);
    QVERIFY(!layer->HitTest(100, 100, &kind));
    // The layer bounds are the union of 0..50 and 25..75 on both axes.
    QCOMPARE(layer->GetBounds(), (Workflow::Rect{0, 0, 75, 75}));
    layer->SetVisible(false);
    // A hidden layer, or one marked as being removed, hits nothing, even over a shape.
    QVERIFY(!layer->HitTest(30, 30));
    layer->SetVisible(true);
    layer->SetRemoving(true);
    QVERIFY(!layer->HitTest(30, 30));
}

void tst_DiagramModel::positionProtection()
{
    TWorkflowEngineCore engine;
    auto *shape = addRect(firstLayer(engine), 10, 10, 20, 20);
    shape->Info().ProtectXPosition = true;
    shape->Info().ProtectHeight = true;
    shape->SetPosition(QPoint(50, 60));
    // ProtectXPosition keeps x at 10 while y takes the new value 60. ProtectHeight below likewise
    // keeps the height at 20 when the size is set to (40, 40).
    QCOMPARE(shape->GetPosition(), QPoint(10, 60));
    shape->SetSize(QPoint(40, 40));
    QCOMPARE(shape->GetSize(), QPoint(40, 20));
    shape->OffsetBy(5, 5);
    // OffsetBy moves both axes here: (10, 60) becomes (15, 65).
    QCOMPARE(shape->GetPosition(), QPoint(15, 65));
    shape->ScaleByPercent(50, 300);
    // The width 40 at 50% gives 20; the protected height ignores 300% and stays 20.
    QCOMPARE(shape->GetSize(), QPoint(20, 20));
    shape->Info().ProtectHeight = false;
    shape->ScaleByFactor(1.5f, 0.25f);
    // With the height unprotected, 20 * 1.5 = 30 and 20 * 0.25 = 5.
    QCOMPARE(shape->GetSize(), QPoint(30, 5));
    // Halves round to even.
    shape->SetSize(QPoint(5, 5));
    shape->ScaleByPercent(50, 70);
    // 5 at 50% is 2.5, which rounds to 2, and 5 at 70% is 3.5, which rounds to 4.
    QCOMPARE(shape->GetSize(), QPoint(2, 4));
}

void tst_DiagramModel::groupGeometry()
{
    TWorkflowEngineCore engine;
    TWorkflowGroup *group = addGroup(firstLayer(engine));
    auto *a = addRect(group, 0, 0, 10, 10);
    auto *b = addRect(group, 10, 0, 10, 10);
    // The group's extent is the union of its members: x 0..20 and y 0..10.
    QCOMPARE(group->GetPosition(), QPoint(0, 0));
    QCOMPARE(group->GetSize(), QPoint(20, 10));
    QCOMPARE(a->Layer(), group->Layer());
    QCOMPARE(a->Group(), group);

    group->SetSize(QPoint(40, 20));
    // Resizing the group from 20 x 10 to 40 x 20 doubles each member's position and size relative
    // to the group.
    QCOMPARE(a->GetBounds(false), (Workflow::Rect{0, 0, 20, 20}));
    QCOMPARE(b->GetBounds(false), (Workflow::Rect{20, 0, 40, 20}));

    group->SetPosition(QPoint(100, 50));
    // Moving the group shifts every member by the same offset, so b keeps its 20-pixel lead over
    // a.
    QCOMPARE(a->GetPosition(), QPoint(100, 50));
    QCOMPARE(b->GetPosition(), QPoint(120, 50));

    group->OffsetBy(-100, -50);
    QCOMPARE(group->GetPosition(), QPoint(0, 0));

    // Scaling moves and sizes the members once.
    group->ScaleByPercent(50, 50);
    // From 40 x 20 at (0, 0), a 50% scale halves each member once: a ends at 10 and b spans
    // 10..20.
    QCOMPARE(a->GetBounds(false), (Workflow::Rect{0, 0, 10, 10}));
    QCOMPARE(b->GetBounds(false), (Workflow::Rect{10, 0, 20, 10}));

    // A protected axis keeps the members in place on it.
    group->Info().ProtectXPosition = true;
    group->SetPosition(QPoint(30, 30));
    // Only y follows the new position; a's x stays at 0.
    QCOMPARE(a->GetPosition(), QPoint(0, 30));

    // An empty group has an empty extent and does not divide by it.
    TWorkflowGroup *empty = addGroup(firstLayer(engine));
    empty->SetSize(QPoint(10, 10));
    QCOMPARE(empty->GetBounds(false), Workflow::Rect());
}

void tst_DiagramModel::groupHitMissesGaps()
{
    TWorkflowEngineCore engine;
    TWorkflowGroup *group = addGroup(firstLayer(engine));
    addRect(group, 0, 0, 10, 10);
    auto *right = addRect(group, 50, 0, 10, 10);
    // The extent spans x 0..60, but (30, 5) falls in the gap between the members and gives no hit.
    // ChildAt returns the member under the point.
    QCOMPARE(group->HitTest(55, 5), hkBody);
    QCOMPARE(group->ChildAt(55, 5), right);
    QCOMPARE(group->HitTest(30, 5), hkNone);
    QVERIFY(!group->ChildAt(30, 5));
    // A rectangle that encloses only the right member (50..60) is enough for the group to count as
    // inside.
    QVERIFY(group->IsInsideRect({45, -5, 65, 15}));
    QVERIFY(!group->IsInsideRect({20, 20, 30, 30}));
}

void tst_DiagramModel::paintBoundsIncludeShadow()
{
    TWorkflowEngineCore engine;
    auto *shape = addRect(firstLayer(engine), 100, 100, 100, 50);
    // Half pen width 0; shadow (4, 4) extends right and bottom.
    QCOMPARE(shape->GetPaintBounds(), (Workflow::Rect{93, 93, 212, 162}));
    shape->Style()->Shadow()->SetOffsetX(-6);
    shape->Style()->Shadow()->SetVisible(false);
    // The shadow offset may change while the shadow is hidden. Hiding it drops the 4-pixel shadow
    // extension: right goes from 212 to 208 and bottom from 162 to 158.
    QCOMPARE(shape->GetPaintBounds(), (Workflow::Rect{93, 93, 208, 158}));
    shape->Style()->Shadow()->SetVisible(true);
    // Shown again with x offset -6, the shadow widens the left side instead (93 - 6 = 87), while
    // its y offset of 4 still adds to the bottom.
    QCOMPARE(shape->GetPaintBounds(), (Workflow::Rect{87, 93, 208, 162}));
}

void tst_DiagramModel::subworkflow()
{
    TWorkflowEngineCore engine;
    auto *shape = addRect(firstLayer(engine), 0, 0, 10, 10);
    QVERIFY(!shape->Subworkflow());
    shape->SetHasSubworkflow(true);
    QVERIFY(shape->Subworkflow());
    // The nested workflow is created on demand, has the root as its parent, and starts with its
    // own Background layer.
    QCOMPARE(shape->Subworkflow()->Parent(), engine.RootWorkflow());
    QCOMPARE(shape->Subworkflow()->Layers()->Item(0)->Name(), QStringLiteral("Background"));
    // The default size stays 100 x 50 whatever the shape's current size is, while BuildPath traces
    // the current 10 x 10 rectangle in model coordinates.
    QCOMPARE(shape->GetDefaultSize(), QPoint(100, 50));
    QPainterPath path;
    QVERIFY(shape->BuildPath(path));
    QCOMPARE(path.boundingRect(), QRectF(0, 0, 10, 10));

    // Freeing the shown nested workflow hands the view back to the root.
    engine.SetCurrentWorkflow(shape->Subworkflow());
    shape->SetHasSubworkflow(false);
    QCOMPARE(engine.CurrentWorkflow(), engine.RootWorkflow());
}

void tst_DiagramModel::transformationOrder()
{
    TTransformationCollection list;
    // An empty list yields no matrix. After the two Add calls below, the matrix can be
    // dereferenced.
    QVERIFY(!list.BuildMatrix());
    list.Add(ttTranslate, 10, 0);
    list.Add(ttRotate, 90, 123);
    const QTransform m = *list.BuildMatrix();
    // The later step acts first: (1, 0) turns to (0, 1), then moves by (10, 0).
    const QPointF p = m.map(QPointF(1, 0));
    // Rotation goes through floating-point trigonometry, so the checks allow a tolerance instead
    // of exact equality.
    QVERIFY(qAbs(p.x() - 10) < 1e-9);
    QVERIFY(qAbs(p.y() - 1) < 1e-9);
}

void tst_DiagramModel::optionLimits()
{
    TWorkflowOptions options;
    // Grid spacing accepts 2 for X. A rejected value throws AppError and leaves the previous
    // spacing, 10, for Y and the previous step, 1, for KeySmallSpace.
    QCOMPARE(options.UndoSteps, 10);
    options.Grid.SetSpaceX(2);
    QCOMPARE(options.Grid.SpaceX(), 2);
    try {
        options.Grid.SetSpaceY(1);
        QFAIL("spacing 1 accepted");
    } catch (const AppError &e) {
        QCOMPARE(e.message(), QStringLiteral("Invalid value for this property - expected > 2!"));
    }
    QCOMPARE(options.Grid.SpaceY(), 10);
    try {
        options.SetKeySmallSpace(0);
        QFAIL("step 0 accepted");
    } catch (const AppError &e) {
        QCOMPARE(e.message(), QStringLiteral("Invalid value for this property - expected [1..n]!"));
    }
    QCOMPARE(options.KeySmallSpace(), 1);
}

void tst_DiagramModel::screenMapping()
{
    TWorkflowEngineCore engine;
    engine.RootWorkflow()->PageInfo().Zoom = 2.0f;
    engine.SetScrollPos(10, 20);
    auto *shape = addRect(firstLayer(engine), 10, 20, 5, 5);
    // With zoom 2 and scroll (10, 20), the shape at (10, 20) maps to screen (0, 0), and its size 5
    // doubles to 10.
    QCOMPARE(shape->GetBounds(true), (Workflow::Rect{0, 0, 10, 10}));
    // Screen (10, 10) divided by zoom 2 gives (5, 5); adding the scroll (10, 20) gives (15, 25).
    QCOMPARE(engine.ScreenToModel(QPoint(10, 10)), QPoint(15, 25));
    // A zoom that cannot map leaves coordinates unscaled instead of dividing by zero.
    engine.RootWorkflow()->PageInfo().Zoom = 0.0f;
    QCOMPARE(engine.ScreenToModel(QPoint(10, 10)), QPoint(20, 30));
}

// The macro runs the tests under a QCoreApplication without a GUI. The moc include is needed
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_DiagramModel)
#include "tst_diagrammodel.moc"
