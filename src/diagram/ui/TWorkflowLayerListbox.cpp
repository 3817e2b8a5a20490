/*
 * Shows the layers of the engine's current workflow as a list whose delegate paints each row's
 * name and, in the row's last 40 pixels, a visibility switch and a lock switch. A press on a
 * switch flips that flag on the layer directly, while a press elsewhere selects the row and makes
 * its layer the workflow's active layer. Layer notifications from the engine go first to the
 * model, which updates its rows, and then to this view, which puts the selection back on the
 * active layer and emits layerClicked. A workflow switch or a finished step refills every row, and
 * a rename in the model is passed on as the engine's changed signal.
 */
#include "TWorkflowLayerListbox.h"

#include "TWorkflow.h"
#include "TWorkflowEngine.h"
#include "TWorkflowLayer.h"
#include "WorkflowIcons.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Places switch number icon (0 or 1) as a 16-pixel square inside the item's last 40 pixels: for an
// item with right edge 199, top 0 and height 24, icon 0 covers x 160 to 175 and icon 1 covers x
// 178 to 193, both starting at y 4.
QRect iconSquare(const QRect &item, int icon)
{
    return QRect(item.right() + 1 + 18 * icon - 40, item.top() + (item.height() - 16) / 2, 16, 16);
}

class LayerDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        // Every row has the fixed ItemHeight, which together with setUniformItemSizes lets the
        // view lay out rows without asking each one.
        return QSize(option.rect.width(), TWorkflowLayerListbox::ItemHeight);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QRect r = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        const bool focused = option.state & QStyle::State_HasFocus;
        const QPalette &pal = option.palette;
        painter->save();
        painter->fillRect(r, selected ? pal.highlight() : pal.base());
        painter->setPen(pal.color(QPalette::Mid));
        painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        QFont font = option.font;
        font.setBold(selected || focused);
        painter->setFont(font);
        painter->setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
        // The text area stops 48 pixels short of the right edge, so an elided name never runs
        // under the switches, which start 40 pixels from it.
        const QRect textRect(r.left() + 4, r.top(), r.width() - 48, r.height());
        painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                          QFontMetrics(font).elidedText(index.data().toString(), Qt::ElideRight, textRect.width()));
        const bool visible = index.data(TWorkflowLayerModel::VisibleRole).toBool();
        const bool locked = index.data(TWorkflowLayerModel::LockedRole).toBool();
        // Each switch shows its picture only when it is "on": the eye for a visible layer, the
        // pencil for an unlocked one, and the dotted circle otherwise.
        painter->drawPixmap(iconSquare(r, 0), WorkflowIcons::layerPixmap(visible ? WorkflowIcons::liVisible
                                                                                 : WorkflowIcons::liNone));
        painter->drawPixmap(iconSquare(r, 1), WorkflowIcons::layerPixmap(locked ? WorkflowIcons::liNone
                                                                                : WorkflowIcons::liEdit));
        painter->restore();
    }

    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        const QRect r = option.rect;
        // The rename editor covers only the name area, leaving the switches in view; in a 24-pixel
        // row it is 20 pixels high and starts 2 pixels below the top.
        editor->setGeometry(r.left() + 4, r.top() + 2, r.width() - 8 - 40, r.height() - 6 + 2);
    }
};

} // namespace

TWorkflowLayerListbox::TWorkflowLayerListbox(QWidget *parent)
    : QListView(parent), m_model(new TWorkflowLayerModel(this))
{
    setModel(m_model);
    setItemDelegate(new LayerDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Only the edit key opens the editor by itself; a double-click opens it through
    // mouseDoubleClickEvent.
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    connect(m_model, &TWorkflowLayerModel::renamed, this, [this] {
        if (m_engine)
            emit m_engine->changed();
    });
}

void TWorkflowLayerListbox::SetWorkflowEngine(TWorkflowEngine *engine)
{
    if (m_engine == engine)
        return;
    // Every connection from the old engine to this list is dropped first, so the old engine sends
    // no notifications that would overwrite the new engine's rows.
    if (m_engine)
        disconnect(m_engine, nullptr, this, nullptr);
    m_engine = engine;
    if (engine) {
        connect(engine, &TWorkflowEngine::layerChanged, this, &TWorkflowLayerListbox::LayerNotify);
        connect(engine, &TWorkflowEngine::switchFlow, this, &TWorkflowLayerListbox::FillLayers);
        // Undo and redo read whole layer lists back; the rows follow.
        connect(engine, &TWorkflowEngine::stepFinished, this, &TWorkflowLayerListbox::FillLayers);
        // When the engine is destroyed the rows are emptied at once, and the QPointer m_engine
        // reads null from then on.
        connect(engine, &QObject::destroyed, this, [this] { m_model->Fill(nullptr); });
    }
    FillLayers();
}

void TWorkflowLayerListbox::FillLayers()
{
    m_model->Fill(m_engine ? m_engine->CurrentWorkflow() : nullptr);
    selectActive();
}

void TWorkflowLayerListbox::selectActive()
{
    TWorkflow *workflow = m_model->Workflow();
    // m_lastIndex follows the active layer's row; it is -1 when there is no workflow or the active
    // layer is not among the rows, and then the selection is cleared.
    const int row = workflow ? m_model->RowOf(workflow->ActiveLayer()) : -1;
    m_lastIndex = row;
    if (row >= 0)
        setCurrentIndex(m_model->index(row));
    else
        clearSelection();
}

void TWorkflowLayerListbox::LayerNotify(TLayerChange kind, TWorkflowLayer *layer)
{
    // The model updates its rows first, so the reselection below finds a moved layer at its new
    // row.
    m_model->LayerNotify(kind, layer);
    switch (kind) {
    case lcActiveLayer:
    case lcMoved:
        selectActive();
        emit layerClicked();
        break;
    case lcAdded:
        emit layerClicked();
        break;
    case lcDeleting:
        m_lastIndex = -1;
        emit layerClicked();
        break;
    default:
        // Visibility, lock and cleared notices only need a repaint.
        viewport()->update();
        break;
    }
}

QRect TWorkflowLayerListbox::IconRect(int row, int icon) const
{
    return iconSquare(visualRect(m_model->index(row)), icon);
}

void TWorkflowLayerListbox::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    const QModelIndex index = indexAt(p);
    TWorkflowLayer *layer = m_model->Layer(index.row());
    // A press below the last row gives row -1, for which Layer returns null, so that press goes to
    // the base handler unchanged.
    if (event->button() != Qt::LeftButton || !index.isValid() || !layer || !m_engine) {
        QListView::mousePressEvent(event);
        return;
    }
    for (int icon = 0; icon < 2; ++icon) {
        // A press on a switch returns before the base handler runs, so it neither selects the row
        // nor changes the active layer; selectActive keeps the selection on the active layer.
        if (IconRect(index.row(), icon).contains(p)) {
            // A switch changes the layer only; the active layer stays.
            if (icon == 0)
                layer->SetVisible(!layer->Visible());
            else
                layer->SetLocked(!layer->Locked());
            // A double-click that follows this press then starts no rename.
            m_renameAllowed = false;
            selectActive();
            viewport()->update();
            return;
        }
    }
    m_renameAllowed = true;
    QListView::mousePressEvent(event);
    m_lastIndex = index.row();
    TWorkflow *workflow = m_model->Workflow();
    // SetActiveLayer runs only when the pressed layer differs from the active one.
    if (workflow && workflow->ActiveLayer() != layer)
        workflow->SetActiveLayer(layer);
}

void TWorkflowLayerListbox::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!m_renameAllowed || !index.isValid() || index.row() == 0) {
        // A press on a switch or the first layer starts no rename.
        if (index.isValid() && !m_renameAllowed)
            return;
        event->accept();
        return;
    }
    // The model's setData refuses row 0 and an unchanged name as well.
    edit(index);
}
