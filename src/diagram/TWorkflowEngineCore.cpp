#include "TWorkflowEngineCore.h"

#include "TSelection.h"
#include "TUndoRedoClass.h"
#include "TWorkflow.h"
#include "TWorkflowEngineHost.h"
#include "TWorkflowLayer.h"
#include "TWorkflowOptions.h"
#include "TWorkflowStyleManager.h"

#include <cmath>

TWorkflowEngineCore::TWorkflowEngineCore(TWorkflowEngineHost *host)
    : m_host(host), m_options(std::make_unique<TWorkflowOptions>()),
      m_styles(std::make_unique<TWorkflowStyleManager>(this)), m_selection(std::make_unique<TSelection>(this)),
      m_undo(std::make_unique<TUndoRedoClass>(this))
{
    m_root = std::make_unique<TWorkflow>(this, nullptr);
    m_current = m_root.get();
}

TWorkflowEngineCore::~TWorkflowEngineCore()
{
    m_host = nullptr;
    m_selection->Clear();
    m_current = m_root.get();
    m_root.reset();
    m_current = nullptr;
}

void TWorkflowEngineCore::SetCurrentWorkflow(TWorkflow *workflow)
{
    if (!workflow || workflow == m_current)
        return;
    m_current = workflow;
    m_selection->Clear();
    m_undo->ClearHistory();
    if (m_host) {
        m_host->WorkflowSwitched();
        m_host->FollowSelection();
    }
}

double TWorkflowEngineCore::Zoom() const
{
    const double zoom = m_current ? double(m_current->PageInfo().Zoom) : 1.0;
    return zoom > 0 && std::isfinite(zoom) ? zoom : 1.0;
}

QPoint TWorkflowEngineCore::ModelToScreen(QPoint p) const
{
    const double z = Zoom();
    return QPoint(Workflow::ClampScreen(Workflow::RoundEven(z * (double(p.x()) - m_hpos))),
                  Workflow::ClampScreen(Workflow::RoundEven(z * (double(p.y()) - m_vpos))));
}

Workflow::Rect TWorkflowEngineCore::ModelToScreen(const Workflow::Rect &r) const
{
    const QPoint tl = ModelToScreen(QPoint(r.left, r.top));
    const QPoint br = ModelToScreen(QPoint(r.right, r.bottom));
    return {tl.x(), tl.y(), br.x(), br.y()};
}

QPoint TWorkflowEngineCore::ScreenToModel(QPoint p) const
{
    const double z = Zoom();
    return QPoint(Workflow::ClampCoordinate(qint64(Workflow::RoundEven(p.x() / z)) + m_hpos),
                  Workflow::ClampCoordinate(qint64(Workflow::RoundEven(p.y() / z)) + m_vpos));
}

Workflow::Rect TWorkflowEngineCore::ScreenToModel(const Workflow::Rect &r) const
{
    const QPoint tl = ScreenToModel(QPoint(r.left, r.top));
    const QPoint br = ScreenToModel(QPoint(r.right, r.bottom));
    return {tl.x(), tl.y(), br.x(), br.y()};
}

int TWorkflowEngineCore::ScaleLength(double length) const
{
    return Workflow::RoundEven(length * Zoom());
}

void TWorkflowEngineCore::LayerChanged(TLayerChange kind, TWorkflowLayer *layer)
{
    if (!m_host || !layer || layer->Workflow() != m_current)
        return;
    m_host->LayerChanged(kind, layer);
}

void TWorkflowEngineCore::FollowSelection()
{
    if (m_host)
        m_host->FollowSelection();
}

void TWorkflowEngineCore::StepFinished()
{
    if (m_host) {
        m_host->StepFinished();
        m_host->FollowSelection();
    }
}

void TWorkflowEngineCore::RepaintAll()
{
    if (m_host)
        m_host->RepaintAll();
}
