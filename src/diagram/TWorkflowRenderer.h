#pragma once

#include "WorkflowTypes.h"

#include <QImage>
#include <QRect>
#include <QRegion>

class QPainter;
class QPainterPath;
class TWorkflow;
class TWorkflowEngineCore;
class TWorkflowObject;
class TWorkflowShape;

// What a paint pass draws besides the objects.
struct TWorkflowPaintOptions
{
    bool Antialias = true;
    bool PaintPage = true;      // the page frame
    bool Grid = true;           // the grid dots (when the options show a grid)
    bool Background = true;     // the target filled with the page colour
    bool SelectionMarks = true; // primary frame and handles
};

// Paints a workflow onto any QPainter in the screen coordinates of its engine
// (zoom and scroll position of the engine core), so the control, picture export
// and printing share one drawing.
class TWorkflowRenderer
{
public:
    // Paints the workflow into target (screen coordinates). Objects whose paint
    // bounds miss the clip are skipped; an empty clip means the whole target.
    static void Paint(QPainter &painter, const TWorkflowEngineCore &core, const TWorkflow &workflow,
                      const QRect &target, const QRegion &clip, const TWorkflowPaintOptions &options);
    // One object: geometry, text and, when asked, its selection marks.
    static void PaintObject(QPainter &painter, const TWorkflowObject &object, const TWorkflowPaintOptions &options);

    // The model rectangle that holds the page and every object of the workflow.
    static Workflow::Rect ContentBounds(const TWorkflow &workflow, bool withPage);
    // The workflow drawn at a zoom into a new picture of the given model area
    // (selection marks left out). The engine's view is restored afterwards.
    static QImage RenderImage(TWorkflowEngineCore &core, TWorkflow &workflow, const Workflow::Rect &modelArea,
                              double zoom, const TWorkflowPaintOptions &options);
    // The same onto a painter whose origin is the area's top-left corner (SVG, printer).
    static void RenderTo(QPainter &painter, TWorkflowEngineCore &core, TWorkflow &workflow,
                         const Workflow::Rect &modelArea, double zoom, const TWorkflowPaintOptions &options);

    // The small padlock drawn on a protected handle.
    static const QImage &LockImage();

private:
    static void paintShape(QPainter &painter, const TWorkflowShape &shape);
    static void paintRectangle(QPainter &painter, const TWorkflowShape &shape);
    static void paintShadow(QPainter &painter, const TWorkflowShape &shape, const QPainterPath &path);
    static void paintText(QPainter &painter, const TWorkflowShape &shape);
    static void paintMarks(QPainter &painter, const TWorkflowObject &object);
};

// Shows a workflow at a zoom and scroll position for the lifetime of the scope,
// then puts the engine's own view back.
class TWorkflowViewScope
{
public:
    TWorkflowViewScope(TWorkflowEngineCore &core, TWorkflow &workflow, double zoom, int hpos, int vpos);
    ~TWorkflowViewScope();
    TWorkflowViewScope(const TWorkflowViewScope &) = delete;
    TWorkflowViewScope &operator=(const TWorkflowViewScope &) = delete;

private:
    TWorkflowEngineCore &m_core;
    TWorkflow &m_workflow;
    TWorkflow *m_previous;
    float m_zoom;
    int m_hpos, m_vpos;
};
