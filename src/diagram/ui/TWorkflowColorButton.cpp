/*
 * A tool button that holds one colour, draws it as a swatch icon with a tool tip, and asks for a
 * new colour when clicked. Every setter goes through SetColor, which forces opacity when alpha is
 * off and then redraws the icon. ChooseColor uses the process-wide chooser when one has been set
 * and the Qt colour dialog otherwise.
 */
#include "TWorkflowColorButton.h"

#include "WorkflowBrushes.h"

#include <QColorDialog>
#include <QPainter>

namespace {
TWorkflowColorButton::Chooser &chooser()
{
    // One chooser serves every button and is set through SetChooser; while it is empty, the Qt
    // dialog is used.
    static TWorkflowColorButton::Chooser c;
    return c;
}
} // namespace

TWorkflowColorButton::TWorkflowColorButton(QWidget *parent) : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(36, 14));
    connect(this, &QToolButton::clicked, this, [this] { ChooseColor(); });
    updateIcon();
}

void TWorkflowColorButton::SetChooser(Chooser c)
{
    chooser() = std::move(c);
}

void TWorkflowColorButton::SetColor(const QColor &color)
{
    m_color = color;
    // With alpha off, the colour is forced opaque, so Argb then always reports an alpha of 255.
    if (!m_alpha)
        m_color.setAlpha(255);
    updateIcon();
}

TArgb TWorkflowColorButton::Argb() const
{
    return m_color.rgba();
}

void TWorkflowColorButton::SetArgb(TArgb argb)
{
    SetColor(WorkflowBrushes::ArgbToColor(argb));
}

TColor TWorkflowColorButton::PlainColor() const
{
    // Red goes in the low byte: pure red (255, 0, 0) gives 0x0000FF, and pure blue gives 0xFF0000.
    return TColor(m_color.red()) | TColor(m_color.green()) << 8 | TColor(m_color.blue()) << 16;
}

void TWorkflowColorButton::SetPlainColor(TColor color)
{
    SetColor(WorkflowBrushes::TColorToColor(color));
}

QPixmap TWorkflowColorButton::Swatch(const QColor &color, QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    // A checkerboard shows how much shows through.
    const int cell = 4;
    for (int y = 0; y < size.height(); y += cell)
        for (int x = 0; x < size.width(); x += cell)
            if ((x / cell + y / cell) % 2)
                p.fillRect(QRect(x, y, cell, cell), QColor(0xCC, 0xCC, 0xCC));
    p.fillRect(pixmap.rect(), color);
    p.setPen(QColor(0x70, 0x70, 0x70));
    p.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return pixmap;
}

void TWorkflowColorButton::SetCaption(const QString &caption)
{
    m_caption = caption;
    setAccessibleName(caption);
    updateIcon();
}

void TWorkflowColorButton::updateIcon()
{
    setIcon(QIcon(Swatch(m_color, iconSize())));
    // Opacity is named only for translucent colours: an alpha of 128 gives "#ff0000, 50 % opaque".
    const QString value = m_alpha && m_color.alpha() != 255
                              ? tr("%1, %2 % opaque").arg(m_color.name()).arg(qRound(m_color.alphaF() * 100))
                              : m_color.name();
    setToolTip(m_caption.isEmpty() ? value : m_caption + QStringLiteral(": ") + value);
}

bool TWorkflowColorButton::ChooseColor()
{
    std::optional<QColor> chosen;
    if (chooser()) {
        chosen = chooser()(m_color, m_alpha, this);
    } else {
        const QColor c = QColorDialog::getColor(m_color, window(), tr("Colour"),
                                                m_alpha ? QColorDialog::ShowAlphaChannel : QColorDialog::ColorDialogOptions());
        if (c.isValid())
            chosen = c;
    }
    // A cancel or an invalid answer leaves the colour unchanged and emits nothing.
    if (!chosen || !chosen->isValid())
        return false;
    SetColor(*chosen);
    emit colorChosen(m_color);
    return true;
}
