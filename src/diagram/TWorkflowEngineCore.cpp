/*
 * Carries out the engine's work that needs no widget: switching the shown workflow, mapping points
 * between model and screen through the shown workflow's zoom and the scroll position, passing
 * repaint and change notices on to the host, and finding, selecting and replacing text in shapes.
 * Every host call is guarded by a null check, so the core runs without a host. The three searches
 * share m_lastFound: each resumes after that shape's Id in the list SearchScope builds, sets it on
 * a match, and clears it when the walk ends without one, so the next search starts at the first
 * shape.
 */
#include "TWorkflowEngineCore.h"

#include "TSelection.h"
#include "TUndoRedoClass.h"
#include "TWorkflow.h"
#include "TWorkflowEngineHost.h"
#include "TWorkflowLayer.h"
#include "TWorkflowOptions.h"
#include "TWorkflowStyleManager.h"
#include "TWorkflowLayerCollection.h"
#include "TWorkflowShape.h"
#include "TextUtils.h"
#include "UserInteraction.h"

#include <QCoreApplication>

#include <cmath>

// Members are built in declaration order (options, styles, selection, undo). The root workflow is
// built in the body, after all of them, and becomes the shown workflow.
TWorkflowEngineCore::TWorkflowEngineCore(TWorkflowEngineHost *host)
    : m_host(host), m_options(std::make_unique<TWorkflowOptions>()),
      m_styles(std::make_unique<TWorkflowStyleManager>(this)), m_selection(std::make_unique<TSelection>(this)),
      m_undo(std::make_unique<TUndoRedoClass>(this))
{
    m_root = std::make_unique<TWorkflow>(this, nullptr);
    m_current = m_root.get();
}

// The selection is cleared while the objects it points to still exist. The host is dropped first,
// so host calls made through the core during teardown go nowhere.
TWorkflowEngineCore::~TWorkflowEngineCore()
{
    m_host = nullptr;
    m_selection->Clear();
    m_current = m_root.get();
    m_root.reset();
    m_current = nullptr;
}

// A null workflow, or the one already shown, is ignored, so showing the same workflow again keeps
// its selection and history.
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

// A missing workflow, a zoom of zero or below, NaN and infinity all map as 1, so the divisions in
// ScreenToModel never divide by zero.
double TWorkflowEngineCore::Zoom() const
{
    const double zoom = m_current ? double(m_current->PageInfo().Zoom) : 1.0;
    return zoom > 0 && std::isfinite(zoom) ? zoom : 1.0;
}

// The scroll offset is subtracted before scaling. Example: zoom 2, hpos 100, model x 150 gives 2 *
// (150 - 100) = 100 on screen.
QPoint TWorkflowEngineCore::ModelToScreen(QPoint p) const
{
    const double z = Zoom();
    return QPoint(Workflow::ClampScreen(Workflow::RoundEven(z * (double(p.x()) - m_hpos))),
                  Workflow::ClampScreen(Workflow::RoundEven(z * (double(p.y()) - m_vpos))));
}

// Each corner is mapped separately and the rectangle is not normalised, so left stays left even if
// a corner is clamped.
Workflow::Rect TWorkflowEngineCore::ModelToScreen(const Workflow::Rect &r) const
{
    const QPoint tl = ModelToScreen(QPoint(r.left, r.top));
    const QPoint br = ModelToScreen(QPoint(r.right, r.bottom));
    return {tl.x(), tl.y(), br.x(), br.y()};
}

// This is the inverse of ModelToScreen. Screen x 100 at zoom 2 with hpos 100 gives 50 + 100 = 150.
// The sum is taken in 64 bits and clamped, so a large scroll position cannot overflow int.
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

// Only the zoom applies, with no scroll offset, so this is for lengths such as widths, not
// positions.
int TWorkflowEngineCore::ScaleLength(double length) const
{
    return Workflow::RoundEven(length * Zoom());
}

// Changes to layers of workflows that are not shown are dropped, as are changes to a null layer.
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

// The host is told the step finished before it is asked to follow the selection, so it sees the
// state the step left.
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

void TWorkflowEngineCore::InvalidateObject(const TWorkflowObject *object)
{
    if (m_host && object)
        m_host->Invalidate(object->GetPaintBounds());
}

void TWorkflowEngineCore::InvalidateSelection()
{
    for (const TWorkflowObject *object : m_selection->Items())
        InvalidateObject(object);
}

void TWorkflowEngineCore::Repaint()
{
    if (m_host)
        m_host->Repaint();
}

// The selection is invalidated before it is cleared, because its paint bounds come from the
// objects it still holds. Repaint runs only if something was selected.
void TWorkflowEngineCore::DeselectAll(bool repaint)
{
    const bool had = m_selection->Count() > 0;
    if (repaint)
        InvalidateSelection();
    m_selection->Clear();
    if (repaint && had)
        Repaint();
}

// An invalid area is marked around the old and the new primary before and after the change, so the
// old selection marks are erased.
void TWorkflowEngineCore::SelectFound(int scope, TWorkflowObject *object)
{
    if (!object)
        return;
    switch (scope) {
    case 0:
        InvalidateObject(m_selection->Primary());
        m_selection->SetPrimary(object);
        InvalidateObject(object);
        Repaint();
        break;
    case 1:
    case 2:
        InvalidateSelection();
        m_selection->Clear();
        // The layer is made active only when the object has a layer that belongs to a workflow.
        // Otherwise scope 2 acts like scope 1.
        if (scope == 2 && object->Layer() && object->Layer()->Workflow())
            object->Layer()->Workflow()->SetActiveLayer(object->Layer());
        m_selection->SetPrimary(object);
        InvalidateObject(object);
        Repaint();
        break;
    default: {
        TWorkflow *workflow = object->Workflow();
        if (!workflow)
            return;
        const bool switched = workflow != m_current;
        // History and selection are cleared here directly, not through SetCurrentWorkflow. That
        // call would make the host follow a selection that is still empty.
        if (switched) {
            // The history describes the workflow it was recorded in; restoring it
            // into another one would overwrite that one.
            m_selection->Clear();
            m_undo->ClearHistory();
            m_current = workflow;
        } else {
            InvalidateSelection();
            m_selection->Clear();
        }
        workflow->SetActiveLayer(object->Layer());
        m_selection->SetPrimary(object);
        if (switched) {
            // After a switch the whole view is repainted, because invalidating one object would
            // leave the old workflow's drawing in place.
            if (m_host) {
                m_host->WorkflowSwitched();
                m_host->RepaintAll();
            }
        } else {
            InvalidateObject(object);
            Repaint();
        }
        break;
    }
    }
    // Every case that reaches here scrolls to the primary. Only an object without a workflow
    // returns early, after nothing has changed.
    m_selection->EnsurePrimaryVisible();
}

void TWorkflowEngineCore::SelectByName(const QString &name)
{
    if (name.isEmpty() || !m_current || !m_current->ActiveLayer())
        return;
    // The selection is cleared even when no object has the name, so an unknown name leaves nothing
    // selected.
    DeselectAll(true);
    for (const auto &object : m_current->ActiveLayer()->Objects())
        if (object->Info().Name == name) {
            SelectFound(1, object.get());
            return;
        }
}

// The list is in selection order for scope 0 and in layer object order for scope 1. Any other
// scope walks the layers by index. Objects that are not shapes are skipped.
QList<TWorkflowShape *> TWorkflowEngineCore::SearchScope(int scope) const
{
    QList<TWorkflowShape *> shapes;
    if (!m_current)
        return shapes;
    auto addLayer = [&shapes](const TWorkflowLayer *layer) {
        if (!layer)
            return;
        for (const auto &object : layer->Objects())
            if (auto *shape = dynamic_cast<TWorkflowShape *>(object.get()))
                shapes.append(shape);
    };
    switch (scope) {
    case 0:
        for (TWorkflowObject *object : m_selection->Items())
            if (auto *shape = dynamic_cast<TWorkflowShape *>(object))
                shapes.append(shape);
        break;
    case 1:
        addLayer(m_current->ActiveLayer());
        break;
    default:
        for (int i = 0; i < m_current->Layers()->Count(); ++i)
            addLayer(m_current->Layers()->Item(i));
        break;
    }
    return shapes;
}

// The shape is looked up by Id in the shown workflow, so a deleted shape or a workflow switch
// yields null.
TWorkflowShape *TWorkflowEngineCore::LastFound() const
{
    if (m_lastFound.isNull() || !m_current)
        return nullptr;
    return dynamic_cast<TWorkflowShape *>(m_current->FindObjectById(m_lastFound));
}

namespace {

// Ignoring case works by lowering both strings. With substring matching, an empty pattern matches
// every text, because QString::contains of an empty string is true.
bool textMatches(const QString &pattern, const QString &text, int options)
{
    const bool matchCase = options & TWorkflowEngineCore::soMatchCase;
    const QString p = matchCase ? pattern : pattern.toLower();
    const QString t = matchCase ? text : text.toLower();
    if (options & TWorkflowEngineCore::soWholeWords)
        return FindWholeWord(p, t, 1) > 0;
    return t.contains(p);
}

// Keyword items are not trimmed, so "a, b" yields " b" with its leading space. A field outside 0
// to 2 never matches.
bool metadataMatches(const QString &pattern, const TWorkflowShape *shape, int field, int options)
{
    const TMetadataRecord &m = shape->Info().Metadata;
    switch (field) {
    case 0: return textMatches(pattern, m.Title, options);
    case 1: {
        for (const QString &word : m.Keywords.split(QLatin1Char(',')))
            if (textMatches(pattern, word, options))
                return true;
        return false;
    }
    case 2: return textMatches(pattern, m.Comment, options);
    default: return false;
    }
}

// Where a search of these shapes starts: after the last found shape when it is
// among them, else at the first.
qsizetype startIndex(const QList<TWorkflowShape *> &shapes, const QUuid &lastFound)
{
    if (lastFound.isNull())
        return 0;
    for (qsizetype i = 0; i < shapes.size(); ++i)
        if (shapes[i]->Id() == lastFound)
            return i + 1;
    return 0;
}

} // namespace

// The walk runs once from the start index to the end and does not wrap around. The message and the
// reset send the next call back to the first shape.
bool TWorkflowEngineCore::FindText(const QString &pattern, int scope, int options)
{
    const QList<TWorkflowShape *> shapes = SearchScope(scope);
    for (qsizetype i = startIndex(shapes, m_lastFound); i < shapes.size(); ++i) {
        if (textMatches(pattern, shapes[i]->Text(), options)) {
            m_lastFound = shapes[i]->Id();
            SelectFound(scope, shapes[i]);
            return true;
        }
    }
    UserInteraction::current().message(
        mkInformation, QCoreApplication::translate("Workflow", "Finished searching - no more search results found."));
    m_lastFound = QUuid();
    return false;
}

bool TWorkflowEngineCore::FindMetadata(const QString &pattern, int field, int options, int scope)
{
    const QList<TWorkflowShape *> shapes = SearchScope(scope);
    for (qsizetype i = startIndex(shapes, m_lastFound); i < shapes.size(); ++i) {
        if (metadataMatches(pattern, shapes[i], field, options)) {
            m_lastFound = shapes[i]->Id();
            SelectFound(scope, shapes[i]);
            return true;
        }
    }
    UserInteraction::current().message(
        mkInformation, QCoreApplication::translate("Workflow", "Finished searching - no more search results found."));
    m_lastFound = QUuid();
    return false;
}

// lastMatched holds the result for the last shape checked. It stays false when the walk had
// nothing left, which triggers the finished message below.
bool TWorkflowEngineCore::ReplaceText(const QString &pattern, const QString &replacement, int options, int scope)
{
    const QList<TWorkflowShape *> shapes = SearchScope(scope);
    bool recorded = false;
    bool replaced = false;
    bool lastMatched = false;
    for (qsizetype i = startIndex(shapes, m_lastFound); i < shapes.size(); ++i) {
        TWorkflowShape *shape = shapes[i];
        lastMatched = textMatches(pattern, shape->Text(), options);
        if (!lastMatched)
            continue;
        m_lastFound = shape->Id();
        SelectFound(scope, shape);
        bool replace = true;
        // Cancel stops the pass with lastMatched still true, so the shape stays the last found and
        // no finished message appears. No skips this shape.
        if (options & soPrompt) {
            const auto answer = UserInteraction::current().confirm(
                QCoreApplication::translate("Workflow", "Replace Text"),
                QCoreApplication::translate("Workflow", "Replace the text of this shape?"), UserInteraction::YesNoCancel);
            if (answer == UserInteraction::Cancel)
                break;
            replace = answer == UserInteraction::Yes;
        }
        if (replace) {
            // The undo step is recorded just before the first text change, so a pass that only
            // declines or finds nothing leaves no step behind.
            if (!recorded) {
                m_undo->RecordStep(TUndoRedoClass::ukReplaceText);
                recorded = true;
            }
            if (options & soWholeWords)
                shape->SetText(ReplaceWholeWord(pattern, replacement, shape->Text(), true));
            else
                shape->SetText(QString(shape->Text())
                                   .replace(pattern, replacement,
                                            (options & soMatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive));
            replaced = true;
            InvalidateObject(shape);
            Repaint();
        }
        // Without soReplaceAll, the pass stops at the first match, whether it was replaced or
        // declined. The next call then resumes after that shape.
        if (!(options & soReplaceAll))
            break;
    }
    // A pass that changed something always ends its step, so the change is announced.
    if (recorded)
        m_undo->FinishStep();
    // With soReplaceAll, this depends on the last shape in scope. If it matched, no message
    // appears and the next call starts past the end, so the message appears then.
    if (!lastMatched) {
        UserInteraction::current().message(
            mkInformation, QCoreApplication::translate("Workflow", "Finished replacing - no more search results found."));
        m_lastFound = QUuid();
    }
    return replaced;
}
