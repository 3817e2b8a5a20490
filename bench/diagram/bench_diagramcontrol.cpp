// The diagram control on a diagram of 10,000 shapes: a full repaint at zoom 1
// with antialiasing, dragging 100 selected shapes, selecting 5,000 by rectangle
// and zooming to fit. Each figure is set against a reference measured in the same
// run: the same visible rectangles and texts drawn with plain QPainter calls.
// Usage: QT_QPA_PLATFORM=offscreen bench_diagramcontrol [shapes]

#include "TSelection.h"
#include "TWorkflowDrawingExplorer.h"
#include "TWorkflow.h"
#include "TWorkflowEngine.h"
#include "TWorkflowLayer.h"
#include "TWorkflowOptions.h"
#include "TWorkflowRectangle.h"
#include "TWorkflowStyle.h"
#include "TWorkflowStyleManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <cstdio>
#include <functional>

namespace {

// Returns the average time per call over repeat calls, not a median, so a slow first call is
// spread over the rest.
double ms(const std::function<void()> &f, int repeat = 1)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < repeat; ++i)
        f();
    return double(t.nsecsElapsed()) / 1e6 / repeat;
}

// Sends the event straight to the widget with no modifiers, so it is handled before sendEvent
// returns.
void mouse(QWidget *w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(p), w->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // At least 100 shapes, because the first 100 are selected and dragged below.
    const int count = argc > 1 ? qMax(100, atoi(argv[1])) : 10000;
    // Shapes are 70 by 36 and spaced 90 across and 60 down. For i = 205 the top-left is (470,
    // 140).
    const int columns = 100;

    TWorkflowEngine engine;
    engine.resize(1280, 800);
    engine.show();
    TWorkflowEngineCore &core = engine.Core();
    core.Options()->Grid.Snap = false;
    // Every shape inherits this gradient, blue-edged, centred style by name.
    TWorkflowStyle *style = core.Styles()->AddStyle(QStringLiteral("Step"));
    style->Fill()->SetKind(fkGradient);
    style->Line()->SetColor(0xFF2B6CC4);
    style->Paragraph()->SetHAlign(wphMiddle);
    TWorkflowLayer *layer = engine.CurrentWorkflow()->ActiveLayer();
    QList<TWorkflowObject *> shapes;
    for (int i = 0; i < count; ++i) {
        auto *shape = static_cast<TWorkflowRectangle *>(layer->AddObject(std::make_unique<TWorkflowRectangle>(layer)));
        shape->SetBounds(20 + (i % columns) * 90, 20 + (i / columns) * 60, 70, 36);
        shape->SetText(QStringLiteral("Step %1").arg(i));
        shape->Style()->SetInheritName(QStringLiteral("Step"));
        shapes.append(shape);
    }
    QApplication::processEvents();

    // Reference: the visible rectangles and texts with plain QPainter calls.
    QImage target(engine.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    // Ten runs averaged. Shapes whose bounds miss the image are skipped, as a view would not draw
    // them.
    const double reference = ms(
        [&] {
            QPainter p(&target);
            p.setRenderHint(QPainter::Antialiasing);
            p.fillRect(target.rect(), Qt::white);
            for (TWorkflowObject *o : shapes) {
                const QRect r = o->GetBounds(true).toQRect();
                if (!r.intersects(target.rect()))
                    continue;
                p.setBrush(QColor(0xDD, 0xE9, 0xF8));
                p.setPen(QColor(0x2B, 0x6C, 0xC4));
                p.drawRect(r);
                p.setPen(Qt::black);
                p.drawText(r, Qt::AlignCenter, static_cast<TWorkflowShape *>(o)->Text());
            }
        },
        10);

    // Full repaint at zoom 1 with antialiasing.
    const double full = ms(
        [&] {
            engine.Refresh();
            engine.viewport()->repaint();
        },
        10);

    // Dragging 100 selected shapes: one frame per mouse move.
    for (int i = 0; i < 100; ++i)
        core.Selection()->Add(shapes[i]);
    // Pressing on a selected shape starts the drag of the whole selection.
    const QPoint start = shapes[0]->GetBounds(true).toQRect().center();
    mouse(engine.viewport(), QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    const int frames = 60;
    const double frame = ms(
        [&, n = 0]() mutable {
            ++n;
            // Each frame moves 3 right and 2 down, so frame 60 ends at (180, 120) from the start,
            // where the release below lands.
            mouse(engine.viewport(), QEvent::MouseMove, start + QPoint(n * 3, n * 2), Qt::NoButton, Qt::LeftButton);
            engine.viewport()->repaint();
        },
        frames);
    const double drop = ms([&] {
        mouse(engine.viewport(), QEvent::MouseButtonRelease, start + QPoint(frames * 3, frames * 2), Qt::LeftButton,
              Qt::NoButton);
        engine.viewport()->repaint();
    });

    // Zoom to fit, painted.
    const double fit = ms([&] {
        engine.ZoomToFit();
        engine.viewport()->repaint();
    });

    // Rectangle selection of the left half (5,000 shapes) at the fitted zoom.
    core.Selection()->Clear();
    engine.Refresh();
    engine.viewport()->repaint();
    const QRect all = core.Selection()->GetSelectionBounds(true).toQRect();
    Q_UNUSED(all);
    const QRect first = shapes[0]->GetBounds(true).toQRect();
    // Shape count/2 - 1 closes a full row. For 10,000 it is shape 4999, in column 99 of row 49, so
    // the band covers rows 0 to 49 across all 100 columns.
    const QRect half = shapes[count / 2 - 1]->GetBounds(true).toQRect();
    const QPoint from = first.topLeft() - QPoint(2, 2);
    const QPoint to(half.right() + 2, half.bottom() + 2);
    mouse(engine.viewport(), QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    mouse(engine.viewport(), QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    // Only the release is timed; the press and move before it are not.
    const double band = ms([&] { mouse(engine.viewport(), QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton); });
    const double bandPaint = ms([&] { engine.viewport()->repaint(); });
    const int selected = core.Selection()->Count();

    // The explorer rebuilding its tree after a step, all nodes open.
    TWorkflowDrawingExplorer explorer;
    engine.SetExplorer(&explorer);
    explorer.expandAll();
    // Five rebuilds averaged, with every node expanded first.
    const double rebuild = ms([&] { explorer.EngineChanged(0); }, 5);

    // The zoom is read after all steps, so it is the value set by the fit.
    std::printf("shapes: %d, view 1280 x 800, zoom after fit %.3f\n", count, engine.Zoom());
    std::printf("reference (plain QPainter, visible shapes): %8.2f ms\n", reference);
    std::printf("full repaint, zoom 1, antialiased:          %8.2f ms  (%.2f x reference; goal < 30 ms)\n", full,
                full / reference);
    std::printf("dragging 100 shapes, per frame:             %8.2f ms  (%.0f frames/s; goal >= 30)\n", frame,
                1000.0 / frame);
    std::printf("dropping them (one undo step, repaint):     %8.2f ms\n", drop);
    std::printf("zoom to fit (all shapes painted):           %8.2f ms  (%.2f x reference; goal < 100 ms)\n", fit,
                fit / reference);
    std::printf("rectangle selection of %d shapes:         %8.2f ms  (goal < 50 ms), then painting them "
                "selected %.2f ms\n",
                selected, band, bandPaint);
    std::printf("explorer rebuild after a step (tree open):  %8.2f ms\n", rebuild);
    return 0;
}
