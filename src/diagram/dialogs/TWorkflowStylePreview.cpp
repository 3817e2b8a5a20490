/*
 * Draws a sample rectangle with a given style. The preview owns its own engine core with the grid
 * hidden and a single rectangle on the first layer. SetStyle and SetText change that shape and
 * repaint, and paintEvent renders the whole workflow to an image each time. The image is sized to
 * the frame.
 */
#include "TWorkflowStylePreview.h"

#include "TWorkflow.h"
#include "TWorkflowEngineCore.h"
#include "TWorkflowLayer.h"
#include "TWorkflowLayerCollection.h"
#include "TWorkflowOptions.h"
#include "TWorkflowRectangle.h"
#include "TWorkflowRenderer.h"
#include "TWorkflowStyle.h"

#include <QPainter>

namespace {
// Space left around the shape on every side, room for the shadow's offset.
constexpr int kMargin = 24;
}

TWorkflowStylePreview::TWorkflowStylePreview(QWidget *parent)
    : QFrame(parent), m_core(std::make_unique<TWorkflowEngineCore>())
{
    setObjectName(QStringLiteral("preview"));
    setFrameShape(QFrame::StyledPanel);
    setMinimumSize(200, 130);
    m_core->Options()->Grid.Visible = false;
    TWorkflowLayer *layer = m_core->RootWorkflow()->Layers()->Item(0);
    // The layer takes ownership of the rectangle. m_shape keeps a plain pointer to it for later
    // styling.
    m_shape = static_cast<TWorkflowRectangle *>(layer->AddObject(std::make_unique<TWorkflowRectangle>(layer)));
    m_shape->SetText(tr("Sample text in a shape"));
}

TWorkflowStylePreview::~TWorkflowStylePreview() = default;

void TWorkflowStylePreview::SetStyle(const TWorkflowStyle &values)
{
    TWorkflowStyle *style = m_shape->Style();
    // Copies every part from spFill to spParagraph in the style's resolved form, so inherited
    // values are shown as well.
    for (int p = spFill; p <= spParagraph; ++p)
        style->Part(TWStylePart(p))->AssignValues(*values.Part(TWStylePart(p))->ResolvedPart());
    update();
}

void TWorkflowStylePreview::SetText(const QString &text)
{
    m_shape->SetText(text);
    update();
}

QImage TWorkflowStylePreview::Picture() const
{
    // Before the first layout the widget has no size of its own yet.
    const QSize area = contentsRect().size().expandedTo(minimumSize());
    // The shape fills the preview less a margin that leaves room for the shadow.
    m_shape->SetBounds(kMargin, kMargin, qMax(10, area.width() - 2 * kMargin), qMax(10, area.height() - 2 * kMargin));
    TWorkflowPaintOptions options;
    options.PaintPage = false;
    options.Grid = false;
    options.SelectionMarks = false;
    // Renders at scale 1.0 without the page, grid or selection marks, so only the shape and its
    // shadow appear.
    return TWorkflowRenderer::RenderImage(*m_core, *m_core->RootWorkflow(),
                                          Workflow::Rect{0, 0, qMax(1, area.width()), qMax(1, area.height())}, 1.0,
                                          options);
}

void TWorkflowStylePreview::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    // The image is drawn at the top left of the contents rectangle, inside the frame.
    painter.drawImage(contentsRect().topLeft(), Picture());
}
