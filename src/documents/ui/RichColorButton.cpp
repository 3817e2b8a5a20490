/*
 * A tool button for picking a colour: its main part opens the colour dialog, and its arrow opens a
 * menu of swatches, an optional no-colour entry and a dialog entry. Every user pick goes through
 * choose, which stores the colour and emits colorChanged. setColor and setIndeterminate change the
 * state without a signal. updateIcon redraws the face after each state change, and rebuildMenu
 * replaces the whole menu whenever the no-colour text changes.
 */
#include "RichColorButton.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QWidgetAction>

RichColorButton::RichColorButton(QWidget *parent) : QToolButton(parent)
{
    setPopupMode(QToolButton::MenuButtonPopup);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(40, 14));
    setMinimumWidth(64);
    connect(this, &QToolButton::clicked, this, [this] {
        // The dialog starts from the current colour, or from black when there is none or the state
        // is mixed. A cancelled dialog gives an invalid colour, and nothing changes.
        const QColor c = QColorDialog::getColor(m_color.isValid() ? m_color : Qt::black, this);
        if (c.isValid())
            choose(c);
    });
    rebuildMenu();
    updateIcon();
}

void RichColorButton::setNoColorText(const QString &text)
{
    m_noColorText = text;
    rebuildMenu();
}

void RichColorButton::setColor(const QColor &color)
{
    m_color = color;
    m_indeterminate = false;
    updateIcon();
}

void RichColorButton::setIndeterminate()
{
    // The colour is cleared as well, so color() is invalid while the state is mixed.
    m_color = QColor();
    m_indeterminate = true;
    updateIcon();
}

void RichColorButton::choose(const QColor &color)
{
    setColor(color);
    emit colorChanged(color);
}

void RichColorButton::rebuildMenu()
{
    auto *menu = new QMenu(this);
    if (!m_noColorText.isEmpty())
        menu->addAction(m_noColorText, this, [this] { choose(QColor()); });
    auto *grid = new QWidget(menu);
    auto *layout = new QGridLayout(grid);
    layout->setSpacing(2);
    layout->setContentsMargins(4, 4, 4, 4);
    static const char *const colors[] = {"#000000", "#7f7f7f", "#880015", "#ed1c24", "#ff7f27", "#fff200", "#22b14c", "#00a2e8",
                                         "#3f48cc", "#a349a4", "#ffffff", "#c3c3c3", "#b97a57", "#ffaec9", "#ffc90e", "#efe4b0",
                                         "#b5e61d", "#99d9ea", "#7092be", "#c8bfe7", "#1f3864", "#c00000", "#00b050", "#0070c0"};
    int n = 0;
    // The 24 swatches fill a grid 10 wide: entry 13, for instance, lands in row 1, column 3, and
    // the last row holds 4.
    for (const char *name : colors) {
        auto *b = new QToolButton(grid);
        const QColor c = QColor::fromString(QLatin1String(name));
        QPixmap pm(14, 14);
        pm.fill(c);
        // The outline covers pixels 0 to 13, the swatch's full 14-pixel square.
        QPainter(&pm).drawRect(0, 0, 13, 13);
        b->setIcon(QIcon(pm));
        b->setAutoRaise(true);
        b->setToolTip(c.name());
        // A click inside a widget-based menu entry does not close the menu, so the swatch closes
        // it before choosing.
        connect(b, &QToolButton::clicked, this, [this, c, menu] {
            menu->close();
            choose(c);
        });
        layout->addWidget(b, n / 10, n % 10);
        ++n;
    }
    auto *wa = new QWidgetAction(menu);
    wa->setDefaultWidget(grid);
    menu->addAction(wa);
    menu->addAction(tr("More Colors..."), this, [this] {
        const QColor c = QColorDialog::getColor(m_color.isValid() ? m_color : Qt::black, this);
        if (c.isValid())
            choose(c);
    });
    // The old menu is dropped only after the new one is complete, and the new one then takes its
    // place.
    if (QMenu *old = this->menu())
        old->deleteLater();
    setMenu(menu);
}

void RichColorButton::updateIcon()
{
    QPixmap pm(iconSize());
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // Shrinking by one pixel keeps the outline inside the pixmap: a 40 by 14 icon gets a 39 by 13
    // rectangle, whose outline reaches the last pixel column and row.
    const QRect r = pm.rect().adjusted(0, 0, -1, -1);
    if (m_indeterminate) {
        p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
        p.drawRect(r);
    } else if (!m_color.isValid()) {
        p.setPen(Qt::gray);
        p.drawRect(r);
        p.drawText(r, Qt::AlignCenter, m_noColorText.isEmpty() ? QString() : m_noColorText.left(4));
    } else {
        p.fillRect(r, m_color);
        p.setPen(Qt::darkGray);
        p.drawRect(r);
    }
    p.end();
    setIcon(QIcon(pm));
    setToolTip(m_indeterminate ? tr("(mixed)") : m_color.isValid() ? m_color.name() : m_noColorText);
}
