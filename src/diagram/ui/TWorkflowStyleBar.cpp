/*
 * Builds a row of four style boxes and links them both ways to the engine's selection.
 * FollowSelection copies the primary object's shown style into the boxes. A user change in a box
 * goes to TWorkflowStyleCommands together with the engine's core. While FollowSelection writes the
 * font box and the size box, m_following is set, so their change signals do not send the shown
 * values back as a new font change. The bar refreshes on every selection change and workflow
 * switch, and it is disabled while no style can be shown.
 */
#include "TWorkflowStyleBar.h"

#include "AppError.h"
#include "TSelection.h"
#include "TWorkflowColorButton.h"
#include "TWorkflowEngine.h"
#include "TWorkflowObject.h"
#include "TWorkflowStyle.h"
#include "TWorkflowStyleCommands.h"
#include "UserInteraction.h"

#include <QFontComboBox>
#include <QHBoxLayout>
#include <QSpinBox>

namespace {
// The style that shows for an object: a group shows its first painted member's.
const TWorkflowStyle *shownStyle(TWorkflowObject *object)
{
    // For a group, PaintedObjects yields its painted members and the first one's style is shown;
    // when it yields none, the result is null and the bar is disabled.
    const QList<TWorkflowObject *> painted = TWorkflowStyleCommands::PaintedObjects({object});
    return painted.isEmpty() ? nullptr : painted.first()->Style();
}
} // namespace

TWorkflowStyleBar::TWorkflowStyleBar(TWorkflowEngine *engine, QWidget *parent) : QWidget(parent), m_engine(engine)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(3);
    FillColorBox = new TWorkflowColorButton(this);
    FillColorBox->setObjectName(QStringLiteral("FillColorBox"));
    FillColorBox->setIconSize(QSize(22, 14));
    FillColorBox->SetCaption(tr("Fill colour"));
    LineColorBox = new TWorkflowColorButton(this);
    LineColorBox->setObjectName(QStringLiteral("LineColorBox"));
    LineColorBox->setIconSize(QSize(22, 14));
    LineColorBox->SetCaption(tr("Line colour"));
    FontBox = new QFontComboBox(this);
    FontBox->setObjectName(QStringLiteral("FontBox"));
    FontBox->setToolTip(tr("Font of the selected shapes"));
    FontBox->setMaximumWidth(170);
    FontSizeBox = new QSpinBox(this);
    FontSizeBox->setObjectName(QStringLiteral("FontSizeBox"));
    FontSizeBox->setRange(1, 400);
    FontSizeBox->setToolTip(tr("Font size of the selected shapes (points)"));
    // Without keyboard tracking, typed digits emit valueChanged only once the entry is finished
    // (Enter or loss of focus), so typing 12 applies one change instead of 1 and then 12.
    FontSizeBox->setKeyboardTracking(false);
    row->addWidget(FillColorBox);
    row->addWidget(LineColorBox);
    row->addWidget(FontBox);
    row->addWidget(FontSizeBox);

    connect(FillColorBox, &TWorkflowColorButton::colorChosen, this, [this](const QColor &c) {
        if (m_engine)
            TWorkflowStyleCommands::ApplyFillColor(m_engine->Core(), c.rgba());
    });
    connect(LineColorBox, &TWorkflowColorButton::colorChosen, this, [this](const QColor &c) {
        if (m_engine)
            TWorkflowStyleCommands::ApplyLineColor(m_engine->Core(), c.rgba());
    });
    connect(FontBox, &QFontComboBox::currentFontChanged, this, [this](const QFont &font) {
        // A font change passes the family with size 0, and a size change passes an empty family,
        // so each change sends only the value that changed.
        if (!m_following)
            applyFont(font.family(), 0);
    });
    connect(FontSizeBox, &QSpinBox::valueChanged, this, [this](int size) {
        if (!m_following)
            applyFont(QString(), size);
    });
    // Without an engine nothing is connected, and the FollowSelection call below disables the bar.
    if (engine) {
        connect(engine, &TWorkflowEngine::selectionChanged, this, &TWorkflowStyleBar::FollowSelection);
        connect(engine, &TWorkflowEngine::switchFlow, this, &TWorkflowStyleBar::FollowSelection);
    }
    FollowSelection();
}

void TWorkflowStyleBar::applyFont(const QString &family, int size)
{
    if (!m_engine)
        return;
    // An AppError thrown by the command is shown to the user and does not leave the slot.
    try {
        TWorkflowStyleCommands::ApplyFont(m_engine->Core(), family, size);
    } catch (const AppError &error) {
        ShowProblem(error.message());
    }
}

void TWorkflowStyleBar::FollowSelection()
{
    TWorkflowObject *primary = m_engine ? m_engine->Core().Selection()->Primary() : nullptr;
    const TWorkflowStyle *style = primary ? shownStyle(primary) : nullptr;
    setEnabled(style != nullptr);
    // A disabled bar keeps the values it showed last.
    if (!style)
        return;
    m_following = true;
    // A style with no fill or no line shows the fixed value 0x00FFFFFF or 0x00000000 instead of
    // its stored colour.
    FillColorBox->SetArgb(style->Fill()->Kind() == fkNone ? 0x00FFFFFF : style->Fill()->Color());
    LineColorBox->SetArgb(style->Line()->Kind() == fkNone ? 0x00000000 : style->Line()->Color());
    FontBox->setCurrentFont(QFont(style->Font()->FontName()));
    FontSizeBox->setValue(style->Font()->Size());
    m_following = false;
}
