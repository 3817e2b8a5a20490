#pragma once

#include "WorkflowTypes.h"

#include <QPoint>
#include <QList>
#include <QString>
#include <QUuid>
#include <memory>

class TWorkflow;
class TWorkflowLayer;
class TSelection;
class TUndoRedoClass;
class TWorkflowOptions;
class TWorkflowStyleManager;
class TWorkflowEngineHost;
class TWorkflowObject;
class TWorkflowShape;

// The widget-free half of the diagram engine: the root workflow, the shown one,
// the selection, the undo history, options and styles, and the mapping between
// model and screen coordinates. The control owns one and implements its host.
class TWorkflowEngineCore
{
public:
    explicit TWorkflowEngineCore(TWorkflowEngineHost *host = nullptr);
    ~TWorkflowEngineCore();
    TWorkflowEngineCore(const TWorkflowEngineCore &) = delete;
    TWorkflowEngineCore &operator=(const TWorkflowEngineCore &) = delete;

    TWorkflowEngineHost *Host() const { return m_host; }
    void SetHost(TWorkflowEngineHost *host) { m_host = host; }

    TWorkflowOptions *Options() const { return m_options.get(); }
    TWorkflowStyleManager *Styles() const { return m_styles.get(); }
    TSelection *Selection() const { return m_selection.get(); }
    TUndoRedoClass *UndoRedo() const { return m_undo.get(); }

    TWorkflow *RootWorkflow() const { return m_root.get(); }
    TWorkflow *CurrentWorkflow() const { return m_current; }
    // Shows another workflow: clears the selection and the history, tells the host.
    void SetCurrentWorkflow(TWorkflow *workflow);
    // Makes a workflow current without the other effects (selecting a found object).
    void ShowWorkflowOnly(TWorkflow *workflow) { m_current = workflow; }

    // The file the diagram belongs to; texture file names are relative to its folder.
    const QString &DocumentFileName() const { return m_documentFileName; }
    void SetDocumentFileName(const QString &fileName) { m_documentFileName = fileName; }

    // Scroll positions in model units (the control keeps them in step with its bars).
    int HPos() const { return m_hpos; }
    int VPos() const { return m_vpos; }
    void SetScrollPos(int hpos, int vpos) { m_hpos = hpos; m_vpos = vpos; }

    // The shown workflow's zoom; a zoom that cannot map (zero, negative) maps as 1.
    double Zoom() const;
    QPoint ModelToScreen(QPoint p) const;
    Workflow::Rect ModelToScreen(const Workflow::Rect &r) const;
    QPoint ScreenToModel(QPoint p) const;
    Workflow::Rect ScreenToModel(const Workflow::Rect &r) const;
    int ScaleLength(double length) const;

    // Repainting through the host: an object's paint bounds, the selection's, all marked.
    void InvalidateObject(const TWorkflowObject *object);
    void InvalidateSelection();
    void Repaint();
    // Clears the selection; with repaint the objects it held are painted again.
    void DeselectAll(bool repaint);
    // Selects an object a search or a dialog found. Scope 0: it becomes primary
    // of the selection; 1: it alone is selected; 2: as 1, its layer made active
    // first; 3: its workflow is shown, its layer made active, it alone selected.
    // The primary is then scrolled into view.
    void SelectFound(int scope, TWorkflowObject *object);
    // The first top-level object of the active layer with that name (case-sensitive).
    void SelectByName(const QString &name);

    // Search options.
    enum TSearchOption { soMatchCase = 1, soWholeWords = 2, soPrompt = 4, soReplaceAll = 8 };
    // Scopes: 0 the selected shapes, 1 the top-level shapes of the active layer,
    // 2 those of every layer of the shown workflow. A search starts after the
    // shape found last; without a match it says so and starts over next time.
    bool FindText(const QString &pattern, int scope, int options);
    // Field 0 title, 1 keywords (each comma-separated item), 2 comment.
    bool FindMetadata(const QString &pattern, int field, int options, int scope);
    // Replaces in the shape found next (all following ones with soReplaceAll); one
    // undo step "Replace Text" for the pass. True when a shape was replaced.
    bool ReplaceText(const QString &pattern, const QString &replacement, int options, int scope);
    // The shape the last search found (none after a search that found nothing).
    TWorkflowShape *LastFound() const;
    // The next search starts at the first shape (the search dialogs do this when
    // shown and when their text changes).
    void ClearLastFound() { m_lastFound = QUuid(); }
    // The shapes a search of that scope walks, in search order.
    QList<TWorkflowShape *> SearchScope(int scope) const;

    // From the model: forwarded to the host for layers of the shown workflow only.
    void LayerChanged(TLayerChange kind, TWorkflowLayer *layer);
    void FollowSelection();
    void StepFinished();
    void RepaintAll();

private:
    TWorkflowEngineHost *m_host = nullptr;
    std::unique_ptr<TWorkflowOptions> m_options;
    std::unique_ptr<TWorkflowStyleManager> m_styles;
    std::unique_ptr<TSelection> m_selection;
    std::unique_ptr<TUndoRedoClass> m_undo;
    std::unique_ptr<TWorkflow> m_root;
    TWorkflow *m_current = nullptr;
    QString m_documentFileName;
    int m_hpos = 0;
    int m_vpos = 0;
    QUuid m_lastFound;
};
