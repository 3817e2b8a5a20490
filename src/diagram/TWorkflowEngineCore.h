#pragma once

#include "WorkflowTypes.h"

#include <QPoint>
#include <QString>
#include <memory>

class TWorkflow;
class TWorkflowLayer;
class TSelection;
class TUndoRedoClass;
class TWorkflowOptions;
class TWorkflowStyleManager;
class TWorkflowEngineHost;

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
};
