/*
 * Shows one workflow of a diagram in a scroll area and turns mouse, wheel, keyboard and drop input
 * into edits of it. The diagram, selection, current workflow, zoom and scroll position live in
 * m_core, which calls back through the host methods here. Painting is two-staged: edits mark
 * rectangles with invalidateRect or the whole view with Refresh, and paintEvent first renders the
 * marked region into the back buffer m_back, then copies it to the screen and draws move ghosts
 * and the rubber band on top. A gesture starts in mousePressEvent, which sets m_dragMode,
 * m_rubberBand and m_startRect; mouseMoveEvent only updates feedback; mouseReleaseEvent applies
 * the edit. Each edit is wrapped in UndoRedo()->RecordStep before the change and FinishStep after
 * it.
 */
#include "TWorkflowEngine.h"

#include "AppError.h"
#include "InputFile.h"
#include "TSelection.h"
#include "TUndoRedoClass.h"
#include "TWorkflow.h"
#include "TWorkflowCommands.h"
#include "TWorkflowDialogProvider.h"
#include "TWorkflowDrawingExplorer.h"
#include "TWorkflowLayerListbox.h"
#include "TWorkflowGroup.h"
#include "TWorkflowLayer.h"
#include "TWorkflowLayerCollection.h"
#include "TWorkflowOptions.h"
#include "TWorkflowShape.h"
#include "TWorkflowStyle.h"
#include "TWorkflowStyleManager.h"
#include "TWorkflowStyleCommands.h"
#include "UserInteraction.h"
#include "WmlDocument.h"
#include "WorkflowBrushes.h"
#include "WorkflowClasses.h"
#include "XmlDocument.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

using Workflow::Rect;
using Workflow::RoundEven;

namespace {

// Zoom levels the zoom commands step through.
const double kZoomLevels[] = {0.05, 0.1, 0.15, 0.25, 0.33, 0.5, 0.67, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0, 6.0, 8.0, 16.0};

// The colour of the selection feedback.
const QColor kFeedback(0x1E, 0x6F, 0xD9);

// Converts a model-side Rect to a QRect; the screen-space arithmetic below (invalidation, ghosts,
// snapping) works on QRect.
QRect toQ(const Rect &r)
{
    return r.toQRect();
}

Rect fromQ(const QRect &r)
{
    return Rect::fromQRect(r);
}

// Only the key code is tested, so an arrow with any modifier still counts, which is how
// Shift+arrow gets the large step in keyPressEvent.
bool isArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

// The mime type the drawing explorer drags a named style with.
const char *const kStyleMime = "application/x-tarnwell-wml-style";

} // namespace

// The core is created with this widget as its host, so model changes call back into LayerChanged,
// StepFinished, Invalidate and the other host methods below.
TWorkflowEngine::TWorkflowEngine(QWidget *parent)
    : QAbstractScrollArea(parent), m_core(std::make_unique<TWorkflowEngineCore>(this))
{
    // Arrow keys, Alt, Escape and Ctrl+plus/minus are all handled in keyPressEvent, which needs
    // keyboard focus.
    setFocusPolicy(Qt::StrongFocus);
    // Tracking on both the widget and its viewport lets hover() update the cursor while no button
    // is held.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    // paintEvent covers every pixel of its rectangle, from the back buffer or from the palette
    // base, so Qt need not clear the background first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    // Drops arrive at the viewport, so both it and the widget must accept them for named styles
    // dragged from the explorer.
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Slot 500 is the plain arrow cursor.
    setCursorSlot(500);
    // Returns at once while there is no current workflow.
    updateScrollBars();
}

TWorkflowEngine::~TWorkflowEngine()
{
    // The model must not call back into a half-destroyed control.
    m_core->SetHost(nullptr);
}

// ---- documents -------------------------------------------------------------

QStringList TWorkflowEngine::LoadFromBytes(const QByteArray &bytes, const QString &sourceName)
{
    // A trial read first: a document that fails part-way must not leave half a diagram.
    {
        // The scratch core takes the same document file name so relative texture names resolve
        // exactly as in the real load below; if this read throws, the exception leaves before the
        // visible diagram is touched.
        TWorkflowEngineCore scratch;
        scratch.SetDocumentFileName(m_core->DocumentFileName());
        WmlDocument::LoadDocument(*scratch.RootWorkflow(), bytes, sourceName);
    }
    // The in-place editor refers to a shape by id, which the new document may not have.
    CancelTextEdit();
    // The view returns to the root workflow so it is not left inside a subworkflow of the document
    // being replaced.
    m_core->Selection()->Clear();
    if (m_core->CurrentWorkflow() != m_core->RootWorkflow())
        m_core->SetCurrentWorkflow(m_core->RootWorkflow());
    // The document's named styles and textures are all the diagram keeps: a
    // reloaded file that dropped one must not get it back on the next save.
    const QStringList notes =
        WmlDocument::LoadDocument(*m_core->RootWorkflow(), bytes, sourceName, WmlDocument::ExactNamedStyles);
    // Undo steps recorded against the old document no longer apply to the loaded one.
    m_core->UndoRedo()->ClearHistory();
    m_core->SetScrollPos(0, 0);
    // switchFlow and stepFinished tell listeners such as the explorer and layer list to rebuild
    // from the new document; Refresh marks the whole view for repainting.
    emit switchFlow();
    emit stepFinished();
    emitZoom();
    Refresh();
    return notes;
}

QStringList TWorkflowEngine::LoadFromFile(const QString &fileName)
{
    // ReadInputFile reports the failure cause into reason, which becomes part of the AppError
    // message.
    QByteArray bytes;
    QString reason;
    if (ReadInputFile(fileName, bytes, &reason) != InputFileStatus::Ok)
        throw AppError(tr("Unable to open <%1>: %2").arg(fileName, reason));
    // Texture file names are relative to the document being read.
    const QString previous = m_core->DocumentFileName();
    // Set before the load so LoadFromBytes, which reads the name back for its trial read, resolves
    // textures next to the new file.
    m_core->SetDocumentFileName(fileName);
    try {
        return LoadFromBytes(bytes, fileName);
    } catch (...) {
        // A failed open leaves later relative names resolving against the previous document, as
        // before the call.
        m_core->SetDocumentFileName(previous);
        throw;
    }
}

// Serialises from the root workflow, so subworkflows are saved even while one of them is shown.
QByteArray TWorkflowEngine::SaveToBytes() const
{
    return WmlDocument::SaveDocument(*m_core->RootWorkflow());
}

void TWorkflowEngine::SaveToFile(const QString &fileName) const
{
    WmlDocument::SaveDocumentToFile(*m_core->RootWorkflow(), fileName);
}

// Clearing goes through the same path as loading: a freshly created empty core is serialised and
// loaded, so history, scroll position and signals are reset exactly as for a file.
void TWorkflowEngine::Clear()
{
    TWorkflowEngineCore empty;
    LoadFromBytes(WmlDocument::SaveDocument(*empty.RootWorkflow()), QStringLiteral("WML"));
}

void TWorkflowEngine::SetExplorer(TWorkflowDrawingExplorer *explorer)
{
    // A null explorer is stored too, which unlinks it.
    m_explorer = explorer;
    if (explorer)
        explorer->SetWorkflowEngine(this);
}

TWorkflowDrawingExplorer *TWorkflowEngine::Explorer() const
{
    return static_cast<TWorkflowDrawingExplorer *>(m_explorer.data());
}

// The list is linked both ways and filled at once from the current layers.
void TWorkflowEngine::SetLayerList(TWorkflowLayerListbox *list)
{
    m_layerList = list;
    if (list) {
        list->SetWorkflowEngine(this);
        list->FillLayers();
    }
}

TWorkflowLayerListbox *TWorkflowEngine::LayerList() const
{
    return static_cast<TWorkflowLayerListbox *>(m_layerList.data());
}

bool TWorkflowEngine::ShowDialog(int kind)
{
    // Without a dialog provider nothing is shown and false is returned.
    if (!m_dialogs)
        return false;
    // Pending in-place text is written to the shape first so the dialog sees it.
    CommitTextEdit();
    return m_dialogs->ShowDialog(*m_core, kind, this);
}

bool TWorkflowEngine::EditSelectionStyle(TWStylePart part)
{
    // False when there is no provider or nothing is selected.
    if (!m_dialogs || m_core->Selection()->Count() == 0)
        return false;
    CommitTextEdit();
    return m_dialogs->EditObjectStyle(*m_core, part, this);
}

// ---- properties ------------------------------------------------------------

void TWorkflowEngine::SetAntialias(bool value)
{
    // An unchanged value causes no repaint; a changed one repaints the whole view.
    if (value == m_paint.Antialias)
        return;
    m_paint.Antialias = value;
    Refresh();
}

void TWorkflowEngine::SetPaintPage(bool value)
{
    if (value == m_paint.PaintPage)
        return;
    m_paint.PaintPage = value;
    Refresh();
}

// Add-shape mode gets the cross cursor (slot 504), every other mode the arrow (500).
void TWorkflowEngine::SetToolMode(TToolMode mode)
{
    m_toolMode = mode;
    setCursorSlot(mode == tmAddShape ? 504 : 500);
    emit toolModeChanged(mode);
}

// ---- zoom ------------------------------------------------------------------

void TWorkflowEngine::SetZoom(double zoom, QPoint anchor)
{
    TWorkflow *workflow = m_core->CurrentWorkflow();
    // NaN and infinite zoom values are ignored, as is any call without a current workflow.
    if (!workflow || !std::isfinite(zoom))
        return;
    zoom = qBound(MinZoom, zoom, MaxZoom);
    // The in-place editor's font and geometry were set for the old zoom.
    CommitTextEdit();
    const double old = m_core->Zoom();
    // The zoom is stored as float, so differences below float precision count as no change and
    // return before anything is redrawn.
    if (qFuzzyCompare(float(zoom), float(old)))
        return;
    // A negative coordinate selects the viewport centre as the fixed point.
    if (anchor.x() < 0 || anchor.y() < 0)
        anchor = viewport()->rect().center();
    // The model point under the anchor stays where it is.
    const double mx = anchor.x() / old + m_core->HPos();
    const double my = anchor.y() / old + m_core->VPos();
    // The zoom is kept in the current workflow's page info, which m_core->Zoom() reads back.
    workflow->PageInfo().Zoom = float(zoom);
    m_core->SetScrollPos(RoundEven(mx - anchor.x() / zoom), RoundEven(my - anchor.y() / zoom));
    updateScrollBars();
    Refresh();
    emitZoom();
}

void TWorkflowEngine::ZoomIn()
{
    const double z = Zoom();
    // Steps to the first level above the current zoom; the 0.1% margin keeps a level stored as
    // float, such as 0.33, from being found above itself. Example: 1.0 goes to 1.25, 0.4 to 0.5;
    // from 16 or above nothing happens.
    for (double level : kZoomLevels)
        if (level > z * 1.001) {
            SetZoom(level);
            return;
        }
}

void TWorkflowEngine::ZoomOut()
{
    const double z = Zoom();
    // Walks the levels from the top down to the first one below the current zoom, with the same
    // 0.1% margin; from 0.05 or below nothing happens.
    for (auto it = std::rbegin(kZoomLevels); it != std::rend(kZoomLevels); ++it)
        if (*it < z / 1.001) {
            SetZoom(*it);
            return;
        }
}

void TWorkflowEngine::ZoomToFit()
{
    TWorkflow *workflow = m_core->CurrentWorkflow();
    if (!workflow)
        return;
    CommitTextEdit();
    // When the bounds taken with the flag cleared are empty, those taken with the flag set are
    // fitted instead.
    Rect content = TWorkflowRenderer::ContentBounds(*workflow, false);
    if (content.isEmpty())
        content = TWorkflowRenderer::ContentBounds(*workflow, true);
    const int margin = 20;
    // A 20-pixel margin on each side; a viewport too small for it leaves the zoom unchanged.
    const QSize view = viewport()->size() - QSize(2 * margin, 2 * margin);
    if (content.isEmpty() || view.width() <= 0 || view.height() <= 0)
        return;
    // Example: a 1600x600 content in an 800x600 free area gives min(0.5, 1.0) = 0.5, clamped to
    // the allowed range. The result is not snapped to a zoom level, so ZoomIn afterwards moves to
    // the next level above it.
    const double zoom = qBound(MinZoom,
                               qMin(double(view.width()) / content.width(), double(view.height()) / content.height()),
                               MaxZoom);
    workflow->PageInfo().Zoom = float(zoom);
    const double z = m_core->Zoom();
    // Scrolls so the content's top-left corner sits margin pixels in: at zoom 0.5 the position is
    // left - 40 model units, which is 20 screen pixels.
    m_core->SetScrollPos(RoundEven(content.left - margin / z), RoundEven(content.top - margin / z));
    updateScrollBars();
    Refresh();
    emitZoom();
}

void TWorkflowEngine::emitZoom()
{
    emit zoomChanged(Zoom());
}

// ---- host ------------------------------------------------------------------

void TWorkflowEngine::LayerChanged(TLayerChange kind, TWorkflowLayer *layer)
{
    // Objects are hit-tested and selected on the active layer only, so only that layer's changes
    // affect the selection.
    TWorkflow *workflow = m_core->CurrentWorkflow();
    switch (kind) {
    case lcVisibility:
    case lcDeleting:
        // Hiding or deleting the active layer would leave a selection of objects that can no
        // longer be seen or hit, so it is cleared.
        if (workflow && workflow->ActiveLayer() == layer && m_core->Selection()->Count() > 0) {
            m_core->Selection()->Clear();
            emit selectionChanged();
        }
        // Every object's paint area is marked so the layer's old pixels are redrawn.
        for (const auto &object : layer->Objects())
            Invalidate(object->GetPaintBounds());
        if (kind == lcDeleting)
            layer->SetRemoving(true);
        Repaint();
        break;
    case lcActiveLayer:
        m_core->DeselectAll(true);
        break;
    case lcMoved:
        for (const auto &object : layer->Objects())
            Invalidate(object->GetPaintBounds());
        Repaint();
        break;
    default:
        break;
    }
    // Listeners hear of every kind, also those without a case above; only visibility and lock
    // changes count as a document change.
    emit layerChanged(kind, layer);
    if (kind == lcVisibility || kind == lcLock)
        emit changed();
}

void TWorkflowEngine::FollowSelection()
{
    emit selectionChanged();
}

void TWorkflowEngine::StepFinished()
{
    // A restored step may have taken the shape being edited away.
    if (m_textEditor && (!m_core->CurrentWorkflow() || !m_core->CurrentWorkflow()->FindObjectById(m_editedId)))
        CancelTextEdit();
    emit stepFinished();
    emit changed();
    emit selectionChanged();
}

// The editor belongs to a shape of the workflow being left.
void TWorkflowEngine::WorkflowSwitched()
{
    CancelTextEdit();
    emit switchFlow();
    emitZoom();
}

void TWorkflowEngine::RepaintAll()
{
    Refresh();
}

void TWorkflowEngine::ScrollBy(int dx, int dy)
{
    // The sum is formed in 64 bits and clamped, so a large scroll delta cannot overflow int.
    m_core->SetScrollPos(Workflow::ClampCoordinate(qint64(m_core->HPos()) + dx),
                         Workflow::ClampCoordinate(qint64(m_core->VPos()) + dy));
    updateScrollBars();
    Refresh();
}

Rect TWorkflowEngine::VisibleArea() const
{
    // In screen pixels of the viewport, not in model units.
    return fromQ(viewport()->rect());
}

void TWorkflowEngine::Invalidate(const Rect &rect)
{
    invalidateRect(toQ(rect));
}

void TWorkflowEngine::invalidateRect(const QRect &r)
{
    // Marks outside the viewport are dropped; after a Refresh the whole view is already marked, so
    // single rectangles are not collected.
    const QRect clipped = r & viewport()->rect();
    if (clipped.isEmpty() || m_invalidAll)
        return;
    m_invalid.append(clipped);
    // Many small rectangles cost more to clip against than their bounding box.
    if (m_invalid.size() > 48) {
        QRect all;
        for (const QRect &q : std::as_const(m_invalid))
            all |= q;
        m_invalid = {all};
    }
    // Qt is asked to repaint only the clipped part; paintInvalid renders the collected list on
    // that paint event.
    viewport()->update(clipped);
}

// Nothing to do here because invalidateRect already asked the viewport for an update.
void TWorkflowEngine::Repaint()
{
    // Marked parts are painted with the next paint event; nothing else to do.
}

// Marks the whole view, drops the partial marks that this covers, and refreshes scroll ranges
// because content or viewport may have changed.
void TWorkflowEngine::Refresh()
{
    m_invalidAll = true;
    m_invalid.clear();
    updateScrollBars();
    viewport()->update();
}

// ---- painting --------------------------------------------------------------

void TWorkflowEngine::paintInvalid()
{
    const QSize size = viewport()->size();
    if (size.isEmpty())
        return;
    // The buffer is sized in device pixels; a resize or a change of the device pixel ratio creates
    // a new one, whose content is all stale.
    if (m_back.size() != size * devicePixelRatioF()) {
        m_back = QImage(size * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
        m_back.setDevicePixelRatio(devicePixelRatioF());
        m_invalidAll = true;
    }
    // With no marks the buffer already holds the current picture and is reused as it is.
    if (!m_invalidAll && m_invalid.isEmpty())
        return;
    QRegion region;
    if (m_invalidAll)
        region = QRegion(QRect(QPoint(0, 0), size));
    else
        for (const QRect &r : std::as_const(m_invalid))
            region += r;
    // Marks are cleared before the workflow check, so with no current workflow the buffer keeps
    // its last picture.
    m_invalid.clear();
    m_invalidAll = false;
    TWorkflow *workflow = m_core->CurrentWorkflow();
    if (!workflow)
        return;
    QPainter painter(&m_back);
    // The renderer gets the marked region so it can confine drawing to it; pixels outside keep
    // their earlier content.
    TWorkflowRenderer::Paint(painter, *m_core, *workflow, QRect(QPoint(0, 0), size), region, m_paint);
    // Counts the renders into the back buffer.
    ++m_paintPasses;
}

void TWorkflowEngine::paintEvent(QPaintEvent *event)
{
    // The buffer is brought up to date before copying, so updates requested by invalidateRect show
    // their changes.
    paintInvalid();
    QPainter painter(viewport());
    // A null buffer means the viewport has been empty-sized so far.
    if (m_back.isNull()) {
        painter.fillRect(event->rect(), palette().base());
        return;
    }
    // The source rectangle is in buffer pixels: with a ratio of 2, the event rectangle
    // (10,10,100x50) reads (20,20,200x100) from the buffer.
    painter.drawImage(event->rect(), m_back,
                      QRectF(QPointF(event->rect().topLeft()) * m_back.devicePixelRatio(),
                             QSizeF(event->rect().size()) * m_back.devicePixelRatio()));
    // Ghosts and the band are drawn on the screen only, never into the buffer, so removing them
    // needs just a viewport update and no re-render.
    if (!m_ghosts.isEmpty()) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        QColor fill = kFeedback;
        fill.setAlpha(40);
        QPen pen(kFeedback, 1, Qt::DashLine);
        painter.setPen(pen);
        painter.setBrush(fill);
        for (const QRect &r : std::as_const(m_ghosts))
            painter.drawRect(r.normalized().adjusted(0, 0, -1, -1));
    }
    if (!m_band.isNull()) {
        QColor fill = kFeedback;
        fill.setAlpha(28);
        painter.setPen(QPen(kFeedback, 1, Qt::DashLine));
        painter.setBrush(fill);
        painter.drawRect(m_band.normalized().adjusted(0, 0, -1, -1));
    }
}

// A new viewport size changes both the buffer size and the scroll ranges.
void TWorkflowEngine::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    Refresh();
}

// Scroll bars count in model units. Their range covers the page and every object
// with room to spare, and always the current position.
void TWorkflowEngine::updateScrollBars()
{
    // m_updatingBars stops re-entry: setRange and setValue below can make Qt call
    // scrollContentsBy, which would otherwise write the bar values back into the core mid-update.
    TWorkflow *workflow = m_core->CurrentWorkflow();
    if (!workflow || m_updatingBars)
        return;
    m_updatingBars = true;
    const double z = m_core->Zoom();
    Rect content = TWorkflowRenderer::ContentBounds(*workflow, true);
    // Viewport size and a 100-pixel spare border are converted to model units. Example: zoom 0.5,
    // an 800-pixel-wide viewport, content from 0 to 3000 and HPos 0 give vw 1600, extra 200, range
    // -200 to 1600.
    const int vw = int(std::ceil(viewport()->width() / z));
    const int vh = int(std::ceil(viewport()->height() / z));
    const int extra = int(std::ceil(100 / z));
    // The current position is always inside the range, so setValue below never moves the view.
    const int hmin = qMin(m_core->HPos(), qMin(0, content.left - extra));
    const int vmin = qMin(m_core->VPos(), qMin(0, content.top - extra));
    const int hmax = qMax(m_core->HPos(), qMax(hmin, content.right + extra - vw));
    const int vmax = qMax(m_core->VPos(), qMax(vmin, content.bottom + extra - vh));
    const TPageGrid &grid = m_core->Options()->Grid;
    // A single step is at least 20 screen pixels, or one visible grid spacing when that is larger.
    const int minStep = qMax(1, int(std::ceil(20 / z)));
    horizontalScrollBar()->setRange(hmin, hmax);
    verticalScrollBar()->setRange(vmin, vmax);
    horizontalScrollBar()->setPageStep(qMax(1, vw));
    verticalScrollBar()->setPageStep(qMax(1, vh));
    horizontalScrollBar()->setSingleStep(qMax(minStep, grid.Visible ? grid.SpaceX() : 1));
    verticalScrollBar()->setSingleStep(qMax(minStep, grid.Visible ? grid.SpaceY() : 1));
    horizontalScrollBar()->setValue(m_core->HPos());
    verticalScrollBar()->setValue(m_core->VPos());
    m_updatingBars = false;
}

// Qt calls this when the user moves a bar; the pixel deltas are not used because the whole view is
// re-rendered from the new position.
void TWorkflowEngine::scrollContentsBy(int, int)
{
    if (m_updatingBars)
        return;
    syncScrollPos();
}

void TWorkflowEngine::syncScrollPos()
{
    // Bar values are model units, so they become the scroll position directly.
    m_core->SetScrollPos(horizontalScrollBar()->value(), verticalScrollBar()->value());
    m_invalidAll = true;
    viewport()->update();
}

// ---- cursors and hit testing ------------------------------------------------

void TWorkflowEngine::setCursorSlot(int slot)
{
    // Slots 500 to 510 pick a cursor shape; any other value gives the arrow. 502 and 504 share the
    // cross.
    m_cursorSlot = slot;
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (slot) {
    case 501: shape = Qt::PointingHandCursor; break;
    case 502: shape = Qt::CrossCursor; break;
    case 503: shape = Qt::SizeAllCursor; break;
    case 504: shape = Qt::CrossCursor; break;
    case 505: shape = Qt::SizeFDiagCursor; break;
    case 506: shape = Qt::SizeBDiagCursor; break;
    case 507: shape = Qt::SizeVerCursor; break;
    case 508: shape = Qt::SizeHorCursor; break;
    case 509: shape = Qt::OpenHandCursor; break;
    case 510: shape = Qt::ClosedHandCursor; break;
    default: break;
    }
    viewport()->setCursor(shape);
}

// Opposite corner and edge handles share a cursor; non-handle kinds fall back to the cursor of the
// current tool mode.
int TWorkflowEngine::handleCursor(THitKind kind) const
{
    switch (kind) {
    case hkBody: return 503;
    case hkTopLeft:
    case hkBottomRight: return 505;
    case hkTopRight:
    case hkBottomLeft: return 506;
    case hkTop:
    case hkBottom: return 507;
    case hkLeft:
    case hkRight: return 508;
    default: return m_toolMode == tmAddShape ? 504 : 500;
    }
}

TWorkflowObject *TWorkflowEngine::HitTest(QPoint p, bool selectionFirst, THitKind *kind) const
{
    // hkNone is reported whenever nothing is hit.
    if (kind)
        *kind = hkNone;
    // Selected objects are tried first so their handles win over objects lying beneath or on top
    // of them.
    if (selectionFirst)
        for (TWorkflowObject *object : m_core->Selection()->Items()) {
            const THitKind k = object->HitTest(p.x(), p.y());
            if (k != hkNone) {
                if (kind)
                    *kind = k;
                return object;
            }
        }
    TWorkflow *workflow = m_core->CurrentWorkflow();
    TWorkflowLayer *layer = workflow ? workflow->ActiveLayer() : nullptr;
    // Only the active layer is hit-tested; objects on other layers can never be clicked.
    return layer ? layer->HitTest(p.x(), p.y(), kind) : nullptr;
}

bool TWorkflowEngine::movedAtLeast(int n, bool both) const
{
    // Example: with n 3, a move of (5,1) passes with both false and fails with both true.
    const bool x = qAbs(m_downPoint.x() - m_lastPoint.x()) >= n;
    const bool y = qAbs(m_downPoint.y() - m_lastPoint.y()) >= n;
    return both ? (x && y) : (x || y);
}

void TWorkflowEngine::hover(QPoint p)
{
    // The checks run in order: add-shape mode, armed panning, then the object under the pointer.
    if (m_toolMode == tmAddShape) {
        setCursorSlot(504);
        return;
    }
    if (m_panArmed) {
        setCursorSlot(509);
        return;
    }
    THitKind kind = hkNone;
    TWorkflowObject *hit = HitTest(p, true, &kind);
    // The handle found here is kept; mousePressEvent sets it again when a resize starts.
    m_resizeHandle = kind;
    if (!hit)
        setCursorSlot(500);
    else if (hit->SelectState() != 0)
        setCursorSlot(handleCursor(kind));
    else
        setCursorSlot(501);
}

// ---- resize and snap arithmetic ------------------------------------------------

namespace {

int half(int v)
{
    // Integer division truncates toward zero, so half(-3) is -1 and half(3) is 1.
    return v / 2;
}

// Returns the rectangle after dragging handle by offset. In keepRatio mode a corner moves along a
// diagonal and an edge drag also moves the two adjacent sides by half as much each; a move that
// would make the rectangle empty or inverted returns it unchanged.
QRect resizeRect(const QRect &rect, QPoint offset, bool keepRatio, THitKind handle)
{
    // Edges as left, top, right (exclusive), bottom (exclusive).
    int L = rect.left(), T = rect.top(), R = rect.left() + rect.width(), B = rect.top() + rect.height();
    const int dx = offset.x(), dy = offset.y();
    // Builds a QRect from exclusive right and bottom edges, so width is r - l.
    auto make = [](int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r - 1, b - 1)); };
    if (!keepRatio) {
        switch (handle) {
        case hkTopLeft: L += dx; T += dy; break;
        case hkTop: T += dy; break;
        case hkTopRight: R += dx; T += dy; break;
        case hkLeft: L += dx; break;
        case hkRight: R += dx; break;
        case hkBottomLeft: L += dx; B += dy; break;
        case hkBottom: B += dy; break;
        case hkBottomRight: R += dx; B += dy; break;
        default: break;
        }
        return make(L, T, R, B);
    }
    // Example: a 100x100 rect at the origin, bottom-right handle, offset (10,30): s = 20, giving
    // 120x120.
    const int s = (dx + dy) / 2;
    // Used by the anti-diagonal corners: top-right with offset (10,-30) gives d = 20, so the top
    // rises 20 and the right grows 20.
    const int d = (dx - dy) / 2;
    switch (handle) {
    case hkTopLeft:
        if (!(T + s >= B || L + s >= R))
            return make(L + s, T + s, R, B);
        break;
    case hkTop:
        if (!(T + dy >= B))
            return make(L + half(dy), T + dy, R - half(dy), B);
        break;
    case hkTopRight:
        if (!(T - d >= B || L >= R + d))
            return make(L, T - d, R + d, B);
        break;
    case hkLeft:
        if (!(L + dx >= R))
            return make(L + dx, T + half(dx), R, B - half(dx));
        break;
    case hkRight:
        if (!(L >= R + dx))
            return make(L, T - half(dx), R + dx, B + half(dx));
        break;
    case hkBottomLeft:
        if (!(T >= B - d || L + d >= R))
            return make(L + d, T, R, B - d);
        break;
    case hkBottom:
        if (!(T >= B + dy))
            return make(L - half(dy), T, R + half(dy), B + dy);
        break;
    case hkBottomRight:
        if (!(T >= B + s || L >= R + s))
            return make(L, T, R + s, B + s);
        break;
    default: break;
    }
    return rect;
}

} // namespace

// Screen-space snapping to the grid; with keepSize the rectangle moves as a whole.
static QRect snapRect(const TWorkflowEngineCore &core, const QRect &rect, THitKind handle, bool keepRatio, bool keepSize)
{
    // With snapping off the rectangle comes back unchanged.
    const TPageGrid &grid = core.Options()->Grid;
    if (!grid.Snap)
        return rect;
    // Grid spacing is converted to screen pixels because the rectangle is in screen space.
    const int sx = core.ScaleLength(grid.SpaceX());
    const int sy = core.ScaleLength(grid.SpaceY());
    // Snapping is skipped when the grid is 3 pixels or finer. Division truncates toward zero: with
    // 10-pixel spacing 27 snaps to 20 and -27 to -20.
    auto snapX = [sx](int v) { return sx > 3 ? (v / sx) * sx : v; };
    auto snapY = [sy](int v) { return sy > 3 ? (v / sy) * sy : v; };
    int L = rect.left(), T = rect.top(), R = rect.left() + rect.width(), B = rect.top() + rect.height();
    const bool edge = handle == hkTop || handle == hkLeft || handle == hkRight || handle == hkBottom;
    // An edge in keepRatio mode: the snapped edge moves by delta and its two neighbouring sides
    // shift by half of delta to follow it.
    if (keepRatio && edge) {
        int delta = 0;
        switch (handle) {
        case hkTop: delta = qAbs(T - snapY(T)); T = snapY(T); L -= delta / 2; R += delta / 2; break;
        case hkLeft: delta = qAbs(L - snapX(L)); L = snapX(L); T -= delta / 2; B += delta / 2; break;
        case hkRight: delta = qAbs(R - snapX(R)); R = snapX(R); T += delta / 2; B -= delta / 2; break;
        case hkBottom: delta = qAbs(B - snapY(B)); B = snapY(B); L += delta / 2; R -= delta / 2; break;
        default: break;
        }
    } else {
        // The pre-snap top-left is remembered so keepSize can shift the opposite edges by the same
        // amount.
        const int l0 = L, t0 = T;
        switch (handle) {
        case hkTopLeft: L = snapX(L); T = snapY(T); break;
        case hkTop: T = snapY(T); break;
        case hkTopRight: R = snapX(R); T = snapY(T); break;
        case hkLeft: L = snapX(L); break;
        case hkRight: R = snapX(R); break;
        case hkBottomLeft: L = snapX(L); B = snapY(B); break;
        case hkBottom: B = snapY(B); break;
        case hkBottomRight: R = snapX(R); B = snapY(B); break;
        default: break;
        }
        // With keepSize the far edges follow the snapped ones so the size stays. Example: L 27, T
        // 13, R 127, B 63 with 10-pixel spacing becomes L 20, T 10, R 120, B 60.
        if (keepSize) {
            switch (handle) {
            case hkTopLeft: R += L - l0; B += T - t0; break;
            case hkTop:
            case hkTopRight: B += T - t0; break;
            case hkLeft:
            case hkBottomLeft: R += L - l0; break;
            default: break;
            }
        }
    }
    return QRect(QPoint(L, T), QPoint(R - 1, B - 1));
}

// Takes the selection bounds from the press, moves them by offset and snaps their top-left corner;
// the size stays.
QRect TWorkflowEngine::snappedMoveRect(QPoint offset) const
{
    return snapRect(*m_core, m_startRect.translated(offset), hkTopLeft, false, true);
}

// Resizes first without snapping, then snaps the edges that the handle moves.
QRect TWorkflowEngine::resizedRect(QPoint offset) const
{
    return snapRect(*m_core, resizeRect(m_startRect, offset, m_keepRatio, m_resizeHandle), m_resizeHandle, m_keepRatio,
                    false);
}

// ---- mouse -----------------------------------------------------------------

void TWorkflowEngine::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The flag changes what mousePressEvent does with an already selected object; that method
    // clears it again.
    m_doubleClick = true;
    mousePressEvent(event);
}

void TWorkflowEngine::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    // The right button starts no gesture and does not change the selection.
    if (event->button() == Qt::RightButton) {
        m_doubleClick = false;
        return;
    }
    // Clicking anywhere in the view ends in-place text editing, keeping the typed text.
    CommitTextEdit();
    setFocus(Qt::MouseFocusReason);
    m_downPoint = m_lastPoint = p;
    m_leftDown = event->button() == Qt::LeftButton;
    // In add-shape mode the press only records the start corner; mouseReleaseEvent creates the
    // shape.
    if (m_toolMode == tmAddShape) {
        m_doubleClick = false;
        return;
    }
    m_rubberBand = false;
    TSelection *selection = m_core->Selection();
    // Panning starts with the middle button or with the left button while Alt is held.
    const bool pan = m_panArmed || event->button() == Qt::MiddleButton;
    if (event->button() == Qt::LeftButton && !pan) {
        THitKind kind = hkNone;
        TWorkflowObject *hit = HitTest(p, true, &kind);
        const bool shift = event->modifiers() & Qt::ShiftModifier;
        if (hit || selection->Count() > 0) {
            if (!hit || (hit->SelectState() == 0 && !shift)) {
                m_core->DeselectAll(true);
            } else if (shift && hit->SelectState() != 0) {
                m_core->InvalidateObject(hit);
                selection->Remove(hit);
                m_core->InvalidateObject(selection->Primary());
                m_core->Repaint();
                emit selectionChanged();
                hit = nullptr;
            } else if (hit->SelectState() != 0 && m_doubleClick) {
                if (auto *group = dynamic_cast<TWorkflowGroup *>(hit)) {
                    m_core->InvalidateSelection();
                    selection->Clear();
                    if (TWorkflowObject *member = group->ChildAt(p.x(), p.y())) {
                        selection->SetPrimary(member);
                        m_core->InvalidateObject(member);
                    }
                    m_core->Repaint();
                    emit selectionChanged();
                } else if (auto *shape = dynamic_cast<TWorkflowShape *>(hit)) {
                    if (shape->HasSubworkflow()) {
                        m_doubleClick = false;
                        ShowWorkflow(shape->Subworkflow());
                        return;
                    }
                    m_doubleClick = false;
                    EditTextInPlace(shape);
                    return;
                }
            }
            // Makes the hit object primary, redrawing both the old and new primary since their
            // marks differ.
            if (hit && !m_doubleClick && selection->Primary() != hit) {
                m_core->InvalidateObject(selection->Primary());
                selection->SetPrimary(hit);
                m_core->InvalidateObject(hit);
                m_core->Repaint();
            }
        }
        if (hit) {
            if (m_doubleClick) {
                m_rubberBand = true;
            } else {
                // Ctrl or the object's ProtectRatio option gives keepRatio resizing.
                m_keepRatio = (event->modifiers() & Qt::ControlModifier) || hit->Info().ProtectRatio;
                m_dragMode = dmNone;
                TWorkflowLayer *active = m_core->CurrentWorkflow()->ActiveLayer();
                // On a locked active layer a click selects but never starts a move or resize.
                const bool locked = active && active->Locked();
                // A body hit moves the whole selection from its bounds; handle kinds, which come
                // at or after hkTopLeft in the enum, resize the primary object only.
                if (kind == hkBody && !locked) {
                    m_dragMode = dmMove;
                    m_startRect = toQ(selection->GetSelectionBounds(true));
                } else if (kind >= hkTopLeft && !locked && selection->Primary()) {
                    m_dragMode = dmResize;
                    m_resizeHandle = kind;
                    m_startRect = toQ(selection->Primary()->GetBounds(true));
                }
            }
        } else {
            m_rubberBand = true;
        }
    } else if (pan) {
        // Panning remembers where the view was scrolled at the press; mouseMoveEvent offsets from
        // that start.
        m_startRect = viewport()->rect();
        m_panStartPos = QPoint(m_core->HPos(), m_core->VPos());
        m_dragMode = dmPan;
        setCursorSlot(510);
    }
    // Reached on every path that does not return earlier, so the double-click flag never outlives
    // one press.
    m_doubleClick = false;
}

void TWorkflowEngine::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    // Moves with the right button held change nothing.
    if (event->buttons() & Qt::RightButton)
        return;
    if (m_toolMode == tmAddShape) {
        // In add-shape mode only the band following the pointer is drawn; nothing is hit-tested.
        if (m_leftDown && (event->buttons() & Qt::LeftButton)) {
            m_band = QRect(m_downPoint, p).normalized();
            viewport()->update();
        }
        m_lastPoint = p;
        return;
    }
    const bool button = event->buttons() & (Qt::LeftButton | Qt::MiddleButton);
    // The band follows the pointer; the cursor turns into a cross once it has grown at least 3
    // pixels on both axes.
    if (m_rubberBand && (event->buttons() & Qt::LeftButton)) {
        m_lastPoint = p;
        m_band = QRect(m_downPoint, p).normalized();
        if (movedAtLeast(3, true))
            setCursorSlot(502);
        viewport()->update();
        return;
    }
    if (button && m_dragMode != dmNone) {
        m_lastPoint = p;
        const QPoint offset = p - m_downPoint;
        switch (m_dragMode) {
        case dmMove: {
            setCursorSlot(503);
            const QRect moved = snappedMoveRect(offset);
            // The snapped screen delta of the whole selection; each ghost moves by it except along
            // axes its object protects.
            const QPoint d = moved.topLeft() - m_startRect.topLeft();
            m_ghosts.clear();
            if (offset != QPoint(0, 0))
                for (TWorkflowObject *object : m_core->Selection()->Items())
                    m_ghosts.append(toQ(object->GetBounds(true))
                                        .translated(object->Info().ProtectXPosition ? 0 : d.x(),
                                                    object->Info().ProtectYPosition ? 0 : d.y()));
            break;
        }
        case dmResize:
            setCursorSlot(handleCursor(m_resizeHandle));
            // A resize shows one ghost, the primary object's future bounds.
            m_ghosts = {resizedRect(offset)};
            break;
        case dmPan: {
            setCursorSlot(510);
            const double z = m_core->Zoom();
            // Example: at zoom 2 a 100-pixel drag to the right scrolls 50 model units to the left
            // of the start.
            m_core->SetScrollPos(m_panStartPos.x() - RoundEven(offset.x() / z),
                                 m_panStartPos.y() - RoundEven(offset.y() / z));
            updateScrollBars();
            m_invalidAll = true;
            break;
        }
        default: break;
        }
        viewport()->update();
        return;
    }
    // Hover feedback only runs when no button is held.
    if (!button)
        hover(p);
    m_lastPoint = p;
}

void TWorkflowEngine::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        return;
    const QPoint p = event->position().toPoint();
    m_lastPoint = p;
    m_leftDown = false;
    // The band is removed whether or not a shape can be created.
    if (m_toolMode == tmAddShape) {
        m_band = QRect();
        viewport()->update();
        if (m_shapeClass.isEmpty()) {
            ShowProblem(tr("Unable to create new shape - the shape class is empty!"));
            return;
        }
        // A plain click gives a 0x0 rectangle, for which AddShape uses the shape's default size.
        const QRect rect(qMin(m_downPoint.x(), p.x()), qMin(m_downPoint.y(), p.y()), qAbs(p.x() - m_downPoint.x()),
                         qAbs(p.y() - m_downPoint.y()));
        TWorkflowShape *shape = nullptr;
        try {
            // An AppError for an unknown or non-shape class is shown to the user instead of
            // leaving the handler.
            shape = AddShape(m_shapeClass, rect, true);
        } catch (const AppError &error) {
            ShowProblem(error.message());
        }
        if (shape) {
            bool modified = false;
            // The OnAddedShape hook may change the new shape; it sets modified so the shape is
            // redrawn.
            if (OnAddedShape)
                OnAddedShape(shape, modified);
            if (modified) {
                m_core->InvalidateObject(shape);
                m_core->Repaint();
            }
            emit shapeAdded(shape);
        }
        // The tool returns to select mode after every attempt, successful or not.
        SetToolMode(tmSelect);
        return;
    }
    if (m_rubberBand) {
        finishRubberBand(p);
    } else if (m_dragMode != dmNone && m_dragMode != dmPan && movedAtLeast(1, false)) {
        finishDrag(p);
    }
    m_rubberBand = false;
    m_band = QRect();
    m_ghosts.clear();
    // While Alt stays down, the next press pans again.
    m_dragMode = m_panArmed ? dmPan : dmNone;
    viewport()->update();
    hover(p);
}

void TWorkflowEngine::finishRubberBand(QPoint p)
{
    m_lastPoint = p;
    // A band smaller than 2 pixels on either axis is treated as a click and leaves the selection
    // as it is.
    if (!movedAtLeast(2, true))
        return;
    // The band is in screen pixels, as left, top, right and bottom.
    const Rect band{qMin(m_downPoint.x(), p.x()), qMin(m_downPoint.y(), p.y()), qMax(m_downPoint.x(), p.x()),
                    qMax(m_downPoint.y(), p.y())};
    TSelection *selection = m_core->Selection();
    m_core->InvalidateSelection();
    selection->Clear();
    TWorkflowLayer *layer = m_core->CurrentWorkflow()->ActiveLayer();
    // The selection is cleared even when the active layer is hidden or being removed; then nothing
    // is selected.
    if (layer && layer->Visible() && !layer->Removing()) {
        TWorkflowObject *last = nullptr;
        for (const auto &object : layer->Objects())
            if (object->IsInsideRect(band)) {
                selection->Add(object.get());
                last = object.get();
            }
        // The last object found in layer order becomes primary.
        if (last)
            selection->SetPrimary(last);
    }
    m_core->InvalidateSelection();
    m_core->Repaint();
    emit selectionChanged();
}

void TWorkflowEngine::finishDrag(QPoint p)
{
    const QPoint offset = p - m_downPoint;
    TSelection *selection = m_core->Selection();
    const double z = m_core->Zoom();
    if (m_dragMode == dmMove) {
        const QRect moved = snappedMoveRect(offset);
        const QPoint d = moved.topLeft() - m_startRect.topLeft();
        // The screen delta is converted to model units. Example: at zoom 0.5 a 15-pixel move is 30
        // units; at zoom 4 a 1-pixel move rounds to 0 and records no step.
        const int mdx = RoundEven(d.x() / z);
        const int mdy = RoundEven(d.y() / z);
        if (mdx == 0 && mdy == 0)
            return;
        m_core->UndoRedo()->RecordStep(TUndoRedoClass::ukMoving);
        for (TWorkflowObject *object : selection->Items()) {
            // Each object is redrawn at its old and its new place.
            m_core->InvalidateObject(object);
            object->OffsetBy(object->Info().ProtectXPosition ? 0 : mdx, object->Info().ProtectYPosition ? 0 : mdy);
            m_core->InvalidateObject(object);
        }
        m_core->Repaint();
        updateScrollBars();
        m_core->UndoRedo()->FinishStep();
    } else if (m_dragMode == dmResize) {
        TWorkflowObject *primary = selection->Primary();
        if (!primary)
            return;
        // The target rectangle is converted from screen to model coordinates before it is applied.
        const Rect target = m_core->ScreenToModel(fromQ(resizedRect(offset).normalized()));
        m_core->UndoRedo()->RecordStep(TUndoRedoClass::ukScaling);
        m_core->InvalidateObject(primary);
        primary->SetBoundsRect(target);
        m_core->InvalidateObject(primary);
        m_core->Repaint();
        updateScrollBars();
        m_core->UndoRedo()->FinishStep();
    }
}

void TWorkflowEngine::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // Each event with Ctrl held changes the zoom by a factor of 1.25, whatever the wheel
        // delta, keeping the point under the pointer fixed.
        const int steps = event->angleDelta().y();
        if (steps > 0)
            SetZoom(Zoom() * 1.25, event->position().toPoint());
        else if (steps < 0)
            SetZoom(Zoom() / 1.25, event->position().toPoint());
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void TWorkflowEngine::leaveEvent(QEvent *event)
{
    // During a drag or band the cursor that belongs to the gesture stays.
    if (m_dragMode == dmNone && !m_rubberBand)
        setCursorSlot(m_toolMode == tmAddShape ? 504 : 500);
    QAbstractScrollArea::leaveEvent(event);
}

// ---- keyboard --------------------------------------------------------------

void TWorkflowEngine::keyPressEvent(QKeyEvent *event)
{
    // While adding a shape or during a move, resize or band, only Escape is handled here; other
    // keys go to the scroll area.
    if (m_toolMode != tmSelect || (m_dragMode != dmNone && m_dragMode != dmPan) || m_rubberBand) {
        if (event->key() == Qt::Key_Escape) {
            // Escape drops the gesture in progress; the release then changes nothing.
            if (m_toolMode == tmAddShape)
                SetToolMode(tmSelect);
            m_dragMode = dmNone;
            m_rubberBand = false;
            m_leftDown = false;
            m_band = QRect();
            m_ghosts.clear();
            viewport()->update();
            return;
        }
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const int key = event->key();
    if (key == Qt::Key_Alt) {
        // Holding Alt arms panning: the cursor becomes an open hand and the next left press pans.
        m_panArmed = true;
        m_dragMode = dmPan;
        setCursorSlot(509);
        return;
    }
    if (isArrow(key) && m_dragMode == dmNone) {
        TSelection *selection = m_core->Selection();
        // With nothing selected, arrows scroll the view through the scroll area.
        if (selection->Count() == 0) {
            QAbstractScrollArea::keyPressEvent(event);
            return;
        }
        const TWorkflowOptions *options = m_core->Options();
        const int stepSize = (event->modifiers() & Qt::ShiftModifier) ? options->KeyLargeSpace() : options->KeySmallSpace();
        const int dx = key == Qt::Key_Left ? -stepSize : key == Qt::Key_Right ? stepSize : 0;
        const int dy = key == Qt::Key_Up ? -stepSize : key == Qt::Key_Down ? stepSize : 0;
        m_core->InvalidateSelection();
        // Repeated presses form one burst that shares a single undo step, closed by endKeyBurst on
        // release or focus loss.
        if (!m_keyBurst) {
            m_core->UndoRedo()->RecordStep(TUndoRedoClass::ukKeyMovement);
            m_keyBurst = true;
        }
        selection->MoveSelection(dx, dy);
        m_core->InvalidateSelection();
        m_core->Repaint();
        return;
    }
    if (event->modifiers() & Qt::ControlModifier) {
        // Keyboard layouts differ in where plus and minus sit; these reach here
        // when no action's shortcut took them.
        if (key == Qt::Key_Plus || key == Qt::Key_Equal) {
            ZoomIn();
            return;
        }
        if (key == Qt::Key_Minus || key == Qt::Key_Underscore) {
            ZoomOut();
            return;
        }
    }
    if (key == Qt::Key_Escape) {
        // Escape first drops the selection; with nothing selected it leaves the current
        // subworkflow.
        if (m_core->Selection()->Count() > 0)
            m_core->DeselectAll(true);
        else
            LeaveSubworkflow();
        emit selectionChanged();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void TWorkflowEngine::keyReleaseEvent(QKeyEvent *event)
{
    // Auto-repeat sends release events between presses; ending the burst on them would split it
    // into many undo steps.
    if (event->isAutoRepeat()) {
        QAbstractScrollArea::keyReleaseEvent(event);
        return;
    }
    if (isArrow(event->key()) && m_keyBurst) {
        endKeyBurst();
        return;
    }
    if (event->key() == Qt::Key_Alt && m_panArmed) {
        m_panArmed = false;
        if (m_dragMode == dmPan)
            m_dragMode = dmNone;
        // The cursor is recomputed at the pointer's current place once panning is disarmed.
        hover(viewport()->mapFromGlobal(QCursor::pos()));
        return;
    }
    QAbstractScrollArea::keyReleaseEvent(event);
}

void TWorkflowEngine::endKeyBurst()
{
    // Safe to call with no burst open; it then does nothing.
    if (!m_keyBurst)
        return;
    m_keyBurst = false;
    m_core->InvalidateSelection();
    m_core->Repaint();
    updateScrollBars();
    // Closes the step opened by the first arrow press; scroll ranges are updated once for the
    // whole burst.
    m_core->UndoRedo()->FinishStep();
}

void TWorkflowEngine::focusOutEvent(QFocusEvent *event)
{
    // A burst whose key release goes elsewhere still ends its step.
    endKeyBurst();
    // An Alt release that goes to another widget never reaches keyReleaseEvent.
    if (m_panArmed) {
        m_panArmed = false;
        if (m_dragMode == dmPan)
            m_dragMode = dmNone;
    }
    QAbstractScrollArea::focusOutEvent(event);
}

// ---- shapes and workflows ----------------------------------------------------

TWorkflowShape *TWorkflowEngine::AddShape(const QString &className, const QRect &screenRect, bool select)
{
    TWorkflow *workflow = m_core->CurrentWorkflow();
    TWorkflowLayer *layer = workflow ? workflow->ActiveLayer() : nullptr;
    // An empty class name throws even when there is no active layer.
    if (className.isEmpty())
        throw AppError(tr("Unable to create new shape - the shape class is empty!"));
    // Without an active layer nothing is created and no undo step is opened.
    if (!layer)
        return nullptr;
    std::unique_ptr<TWorkflowObject> object = WorkflowClasses::Create(className, layer, nullptr);
    // A class that is not a shape throws before any step is recorded; the unique_ptr frees the
    // object.
    if (!dynamic_cast<TWorkflowShape *>(object.get()))
        throw AppError(tr("Unable to create new shape - \"%1\" is no shape class!").arg(className));
    auto *shape = static_cast<TWorkflowShape *>(object.get());
    m_core->UndoRedo()->RecordStep(TUndoRedoClass::ukAddShape);
    Rect model;
    // A rectangle larger than 3 pixels on both sides is taken as drawn; otherwise the shape gets
    // its default model size at the clicked point.
    if (screenRect.width() > 3 && screenRect.height() > 3) {
        model = m_core->ScreenToModel(fromQ(screenRect));
    } else {
        // The default size is a size on the page, whatever the zoom.
        const QPoint tl = m_core->ScreenToModel(screenRect.topLeft());
        const QPoint size = shape->GetDefaultSize();
        model = Rect{tl.x(), tl.y(), tl.x() + size.x(), tl.y() + size.y()};
    }
    shape->SetBoundsRect(model);
    // The layer takes ownership; shape still points at the object it now holds.
    layer->AddObject(std::move(object));
    if (select) {
        m_core->DeselectAll(true);
        m_core->Selection()->SetPrimary(shape);
    }
    m_core->InvalidateObject(shape);
    m_core->Repaint();
    updateScrollBars();
    m_core->UndoRedo()->FinishStep();
    return shape;
}

void TWorkflowEngine::ShowWorkflow(TWorkflow *workflow)
{
    if (!workflow || workflow == m_core->CurrentWorkflow())
        return;
    CancelTextEdit();
    // A keyboard move burst must close its step in the workflow it started in.
    endKeyBurst();
    m_core->SetScrollPos(0, 0);
    m_core->SetCurrentWorkflow(workflow);
    Refresh();
}

bool TWorkflowEngine::LeaveSubworkflow()
{
    TWorkflow *current = m_core->CurrentWorkflow();
    // At the root there is nothing to leave and false is returned.
    if (!current || !current->Parent())
        return false;
    TWorkflowShape *owner = current->OwnerShape();
    ShowWorkflow(current->Parent());
    // The shape that held the workflow is selected, so the way back in is obvious.
    if (owner && owner->Workflow() == m_core->CurrentWorkflow() && owner->Layer() == owner->Workflow()->ActiveLayer()) {
        m_core->Selection()->SetPrimary(owner);
        m_core->Selection()->EnsurePrimaryVisible();
        Refresh();
    }
    return true;
}

// ---- clipboard ---------------------------------------------------------------

void TWorkflowEngine::CopyToClipboard()
{
    const QByteArray bytes = TWorkflowCommands::CopySelection(*m_core);
    // With nothing copied the clipboard is left as it was.
    if (bytes.isEmpty())
        return;
    // The clipboard takes ownership of the mime data passed to setMimeData.
    auto *data = new QMimeData;
    WmlDocument::SetPayload(*data, bytes);
    QStringList texts;
    // Shape texts are added as plain text, one per line, for applications that cannot read the
    // diagram format.
    for (TWorkflowObject *object : m_core->Selection()->Items())
        if (auto *shape = dynamic_cast<TWorkflowShape *>(object); shape && !shape->Text().isEmpty())
            texts.append(shape->Text());
    if (!texts.isEmpty())
        data->setText(texts.join(QLatin1Char('\n')));
    QGuiApplication::clipboard()->setMimeData(data);
}

void TWorkflowEngine::CutToClipboard()
{
    // The selection is deleted after the copy is on the clipboard.
    CopyToClipboard();
    TWorkflowCommands::DeleteSelection(*m_core);
}

bool TWorkflowEngine::CanPaste() const
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // Either diagram data or non-empty text can be pasted.
    return data && (WmlDocument::HasDocument(data) || (data->hasText() && !data->text().isEmpty()));
}

void TWorkflowEngine::PasteFromClipboard()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return;
    CommitTextEdit();
    try {
        if (WmlDocument::HasDocument(data)) {
            // Pasted diagram data is offset by the configured PasteOffset.
            TWorkflowCommands::Paste(*m_core, WmlDocument::DocumentBytes(data), m_core->Options()->PasteOffset);
        } else if (data->hasText()) {
            // Text is placed at the model point under screen pixel (20,20), the top-left of the
            // visible area.
            const QPoint at = m_core->ScreenToModel(QPoint(20, 20));
            TWorkflowCommands::PasteText(*m_core, data->text(), at.x(), at.y());
        }
    } catch (const AppError &error) {
        ShowProblem(error.message());
    }
    // Pasted objects may lie outside the old scroll range.
    updateScrollBars();
}

// ---- text editing in place -----------------------------------------------------

void TWorkflowEngine::EditTextInPlace(TWorkflowShape *shape)
{
    // An editor already open for another shape is committed first.
    CommitTextEdit();
    if (!shape)
        return;
    // The shape is remembered by id rather than by pointer, so StepFinished and CommitTextEdit can
    // check that it still exists.
    m_editedId = shape->Id();
    m_editedOriginal = shape->Text();
    auto *editor = new QPlainTextEdit(viewport());
    editor->setObjectName(QStringLiteral("WorkflowTextEditor"));
    editor->setFrameShape(QFrame::Box);
    // The font is scaled to the current zoom so the text matches its drawn size.
    editor->setFont(shape->Style()->Font()->CreateFont(m_core->Zoom()));
    editor->setPlainText(shape->Text());
    editor->selectAll();
    // The editor covers the shape's screen bounds inset by one pixel, but is at least two lines
    // plus 8 pixels tall and 80 pixels wide.
    QRect r = toQ(shape->GetBounds(true)).adjusted(1, 1, -1, -1);
    r.setHeight(qMax(r.height(), editor->fontMetrics().height() * 2 + 8));
    r.setWidth(qMax(r.width(), 80));
    editor->setGeometry(r);
    // The filter gives Escape, Ctrl+Enter and focus loss their meaning.
    editor->installEventFilter(this);
    m_textEditor = editor;
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
}

void TWorkflowEngine::CommitTextEdit()
{
    if (!m_textEditor)
        return;
    // The member is cleared first, so a queued or nested call returns at once.
    QPlainTextEdit *editor = std::exchange(m_textEditor, nullptr);
    const QString text = editor->toPlainText();
    editor->removeEventFilter(this);
    editor->hide();
    // The editor may be inside one of its own events, so it is deleted later rather than now.
    editor->deleteLater();
    TWorkflow *workflow = m_core->CurrentWorkflow();
    auto *shape = workflow ? dynamic_cast<TWorkflowShape *>(workflow->FindObjectById(m_editedId)) : nullptr;
    // No undo step is recorded when the shape is gone or its text is unchanged.
    if (!shape || text == shape->Text())
        return;
    m_core->UndoRedo()->RecordStep(TUndoRedoClass::ukEditText);
    shape->SetText(text);
    m_core->InvalidateObject(shape);
    m_core->Repaint();
    m_core->UndoRedo()->FinishStep();
    setFocus(Qt::OtherFocusReason);
}

void TWorkflowEngine::CancelTextEdit()
{
    if (!m_textEditor)
        return;
    // The editor is removed without writing its text back.
    QPlainTextEdit *editor = std::exchange(m_textEditor, nullptr);
    editor->removeEventFilter(this);
    editor->hide();
    editor->deleteLater();
    setFocus(Qt::OtherFocusReason);
}

bool TWorkflowEngine::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_textEditor) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Escape drops the edit; Ctrl+Enter commits it; plain Enter inserts a line break as
            // usual.
            if (key->key() == Qt::Key_Escape) {
                CancelTextEdit();
                return true;
            }
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                && (key->modifiers() & Qt::ControlModifier)) {
                CommitTextEdit();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Committing deletes the editor; not while Qt still delivers this event.
            QMetaObject::invokeMethod(this, &TWorkflowEngine::CommitTextEdit, Qt::QueuedConnection);
        }
    }
    // Events of other objects, and those not consumed above, go on to the base filter.
    return QAbstractScrollArea::eventFilter(watched, event);
}

// ---- named styles dropped from the explorer ------------------------------------

void TWorkflowEngine::dragEnterEvent(QDragEnterEvent *event)
{
    // Only named styles dragged from the explorer can be dropped.
    if (event->mimeData()->hasFormat(QString::fromLatin1(kStyleMime)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TWorkflowEngine::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasFormat(QString::fromLatin1(kStyleMime)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TWorkflowEngine::dropEvent(QDropEvent *event)
{
    // The payload is the style name in UTF-8.
    const QString name = QString::fromUtf8(event->mimeData()->data(QString::fromLatin1(kStyleMime)));
    // Drops arrive through the viewport, in its coordinates.
    const QPoint at = event->position().toPoint();
    // The selection gets no priority here; the topmost object on the active layer under the point
    // takes the style.
    TWorkflowObject *hit = HitTest(at, false, nullptr);
    // A drop on empty space or of an unknown style is ignored and not accepted.
    if (!hit || !m_core->Styles()->FindStyle(name))
        return;
    // A group paints nothing itself: the style goes to the member under the
    // pointer, or to every member when the point is on none.
    while (auto *group = dynamic_cast<TWorkflowGroup *>(hit)) {
        // The loop descends through nested groups until the point is on no deeper member.
        TWorkflowObject *child = group->ChildAt(at.x(), at.y());
        if (!child)
            break;
        hit = child;
    }
    event->acceptProposedAction();
    try {
        // Failures from applying the style are shown to the user rather than leaving the drop
        // handler.
        TWorkflowStyleCommands::ApplyNamedStyle(*m_core, hit, name);
    } catch (const AppError &error) {
        ShowProblem(error.message());
    }
}
