#pragma once

#include "TWorkflowEngineCore.h"
#include "TWorkflowEngineHost.h"
#include "TWorkflowRenderer.h"
#include "WorkflowStyleParts.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPointer>
#include <functional>
#include <memory>

class QPlainTextEdit;
class TWorkflowDialogProvider;
class TWorkflowDrawingExplorer;
class TWorkflowLayerListbox;
class TWorkflowShape;

enum TToolMode { tmSelect, tmAddShape };
enum TDragMode { dmNone, dmMove, dmResize, dmPan };

// The diagram control: shows one workflow of its engine core, paints it through
// the renderer into a cached picture (only invalidated parts are painted again)
// and turns mouse and keys into edits, each recorded as an undo step.
class TWorkflowEngine : public QAbstractScrollArea, public TWorkflowEngineHost
{
    Q_OBJECT
public:
    explicit TWorkflowEngine(QWidget *parent = nullptr);
    ~TWorkflowEngine() override;

    TWorkflowEngineCore &Core() { return *m_core; }
    const TWorkflowEngineCore &Core() const { return *m_core; }
    TWorkflow *CurrentWorkflow() const { return m_core->CurrentWorkflow(); }
    TWorkflow *RootWorkflow() const { return m_core->RootWorkflow(); }

    // Documents. Loading reads into a scratch diagram first, so a document that
    // cannot be read leaves the shown one as it was (AppError is raised). Loading
    // shows the root workflow and clears the history. Returns notes about skipped content.
    QStringList LoadFromBytes(const QByteArray &bytes, const QString &sourceName = QString());
    QStringList LoadFromFile(const QString &fileName);
    QByteArray SaveToBytes() const;
    // Written atomically.
    void SaveToFile(const QString &fileName) const;
    // An empty diagram (one "Background" layer), history cleared.
    void Clear();

    // The dialogs come from a provider; without one (or when it has no such dialog)
    // ShowDialog does nothing and returns false.
    void SetDialogProvider(TWorkflowDialogProvider *provider) { m_dialogs = provider; }
    TWorkflowDialogProvider *DialogProvider() const { return m_dialogs; }
    bool ShowDialog(int kind);
    // The part editor of the provider for the selection (nothing without a selection).
    bool EditSelectionStyle(TWStylePart part);

    bool Antialias() const { return m_paint.Antialias; }
    void SetAntialias(bool value);
    bool PaintPage() const { return m_paint.PaintPage; }
    void SetPaintPage(bool value);

    TToolMode ToolMode() const { return m_toolMode; }
    void SetToolMode(TToolMode mode);
    // The registered object class placed in tmAddShape mode.
    const QString &ShapeClass() const { return m_shapeClass; }
    void SetShapeClass(const QString &className) { m_shapeClass = className; }
    // Called after a shape was placed by the mouse; set modified to repaint it.
    std::function<void(TWorkflowShape *shape, bool &modified)> OnAddedShape;

    // Zoom of the shown workflow (kept in its page settings).
    double Zoom() const { return m_core->Zoom(); }
    // Keeps the model point under anchor (viewport coordinates) in place; without
    // an anchor the centre of the view stays.
    void SetZoom(double zoom, QPoint anchor = QPoint(-1, -1));
    void ZoomIn();
    void ZoomOut();
    // Everything the visible layers hold (or the page when they hold nothing) in view.
    void ZoomToFit();
    static constexpr double MinZoom = 0.05;
    static constexpr double MaxZoom = 16.0;

    // Places a shape of a class on the active layer (screen rectangle; a small one
    // gets the shape's default size at its top-left). One "Add Shape" step.
    TWorkflowShape *AddShape(const QString &className, const QRect &screenRect, bool select);
    // Shows another workflow (a shape's sub-workflow or a parent) and repaints.
    void ShowWorkflow(TWorkflow *workflow);
    // Back to the workflow holding the shown one; false at the root.
    bool LeaveSubworkflow();

    // Clipboard: the selection as a WML document, pasting one (or plain text as a shape).
    void CopyToClipboard();
    void CutToClipboard();
    bool CanPaste() const;
    void PasteFromClipboard();
    // Starts editing the text of a shape in place; Ctrl+Enter or leaving the field
    // keeps the text (one "Edit Text" step), Escape drops it.
    void EditTextInPlace(TWorkflowShape *shape);
    bool IsEditingText() const { return m_textEditor != nullptr; }
    void CommitTextEdit();
    void CancelTextEdit();

    // Repaints everything.
    void Refresh();
    // Companions, linked both ways.
    void SetExplorer(TWorkflowDrawingExplorer *explorer);
    TWorkflowDrawingExplorer *Explorer() const;
    void SetLayerList(TWorkflowLayerListbox *list);
    TWorkflowLayerListbox *LayerList() const;

    // The state machine, for tests and the status bar.
    TDragMode DragMode() const { return m_dragMode; }
    // The cursor slot in use (500 select ... 510 pan).
    int CursorSlot() const { return m_cursorSlot; }
    // How many paint passes repainted objects (for tests of the cache).
    int PaintPasses() const { return m_paintPasses; }

    // TWorkflowEngineHost
    void LayerChanged(TLayerChange kind, TWorkflowLayer *layer) override;
    void FollowSelection() override;
    void StepFinished() override;
    void WorkflowSwitched() override;
    void RepaintAll() override;
    void ScrollBy(int dx, int dy) override;
    Workflow::Rect VisibleArea() const override;
    void Invalidate(const Workflow::Rect &rect) override;
    void Repaint() override;

signals:
    // An edit step ended (also undo and redo, layer switches and renames): the
    // document differs from what was loaded or saved.
    void changed();
    // The selection or its primary changed.
    void selectionChanged();
    // Another workflow is shown (OnSwitchFlow).
    void switchFlow();
    // A layer of the shown workflow changed (after the control reacted).
    void layerChanged(TLayerChange kind, TWorkflowLayer *layer);
    // The explorer rebuilds its tree.
    void stepFinished();
    void zoomChanged(double zoom);
    void toolModeChanged(TToolMode mode);
    // A shape was placed by the mouse.
    void shapeAdded(TWorkflowShape *shape);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void paintInvalid();
    void updateScrollBars();
    void syncScrollPos();
    void setCursorSlot(int slot);
    int handleCursor(THitKind kind) const;
public:
    // The engine's hit test: the selection first (when asked), then the active layer.
    TWorkflowObject *HitTest(QPoint p, bool selectionFirst, THitKind *kind) const;

private:
    bool movedAtLeast(int n, bool both) const;
    void hover(QPoint p);
    // The offset rectangles shown while dragging.
    QRect snappedMoveRect(QPoint offset) const;
    QRect resizedRect(QPoint offset) const;
    void finishRubberBand(QPoint p);
    void finishDrag(QPoint p);
    void endKeyBurst();
    void invalidateRect(const QRect &r);
    void emitZoom();

    std::unique_ptr<TWorkflowEngineCore> m_core;
    TWorkflowDialogProvider *m_dialogs = nullptr;
    QPointer<QWidget> m_explorer;
    QPointer<QWidget> m_layerList;
    TWorkflowPaintOptions m_paint;

    // The cached picture of the view and what of it must be painted again.
    QImage m_back;
    QList<QRect> m_invalid;
    bool m_invalidAll = true;
    int m_paintPasses = 0;
    bool m_updatingBars = false;

    TToolMode m_toolMode = tmSelect;
    QString m_shapeClass;
    TDragMode m_dragMode = dmNone;
    bool m_rubberBand = false;
    bool m_keepRatio = false;
    bool m_doubleClick = false;
    bool m_panArmed = false;
    bool m_leftDown = false;
    THitKind m_resizeHandle = hkNone;
    QPoint m_downPoint, m_lastPoint;
    QRect m_startRect;
    QPoint m_panStartPos;
    // Arrow-key burst: one undo step from the first press to the release.
    bool m_keyBurst = false;
    int m_cursorSlot = 500;

    // Feedback drawn over the picture: the dashed selection rectangle, the moved
    // or resized outlines.
    QRect m_band;
    QList<QRect> m_ghosts;

    QPlainTextEdit *m_textEditor = nullptr;
    QUuid m_editedId;
    QString m_editedOriginal;
};
