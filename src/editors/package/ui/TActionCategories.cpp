/*
 * Paints and hit-tests a vertical stack of fixed-height rows. Each category is one row, and an
 * expanded category adds one row per entry. sizeHint, hit and paintEvent all walk these rows in
 * the same order, starting at y = 2 and stepping by ButtonHeight, so any change to the row layout
 * must be made in all three. Clicking a category row toggles it open or shut. Clicking an entry
 * selects it, repaints and emits entryChosen.
 */
#include "TActionCategories.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

TActionCategories::TActionCategories(QWidget *parent)
    : QWidget(parent)
{
    setMinimumWidth(120);
}

void TActionCategories::AddCategory(const Category &category)
{
    m_categories.append(category);
    // sizeHint depends on the row count, so layouts have to be told to ask for it again.
    updateGeometry();
    update();
}

void TActionCategories::SetExpanded(int category, bool expanded)
{
    // An out-of-range index is ignored without any message.
    if (category < 0 || category >= m_categories.size())
        return;
    m_categories[category].Expanded = expanded;
    updateGeometry();
    update();
}

QSize TActionCategories::sizeHint() const
{
    int rows = 0;
    for (const Category &c : m_categories)
        rows += 1 + (c.Expanded ? int(c.Entries.size()) : 0);
    // For example, one expanded category with three entries gives 4 rows, so the height is 4 * 26
    // + 4 = 108. With no categories, qMax still reserves one row, giving 30. The width of 161
    // matches the fixed width of the package page's panel.
    return QSize(161, qMax(1, rows) * ButtonHeight + 4);
}

QPair<int, int> TActionCategories::hit(int y) const
{
    // Starts at 2 to match the paint margin. A y value in [0, 2) or below the last row gives (-1,
    // -1). Example: with one expanded category, y = 30 lies in [28, 54) and gives (0, 0).
    int top = 2;
    for (int c = 0; c < m_categories.size(); ++c) {
        if (y >= top && y < top + ButtonHeight)
            return {c, -1};
        top += ButtonHeight;
        // The entries of a collapsed category take up no rows, so they are skipped here just as
        // they are in painting.
        if (!m_categories.at(c).Expanded)
            continue;
        for (int e = 0; e < m_categories.at(c).Entries.size(); ++e) {
            if (y >= top && y < top + ButtonHeight)
                return {c, e};
            top += ButtonHeight;
        }
    }
    return {-1, -1};
}

void TActionCategories::paintButton(QPainter &p, const QRect &r, const QColor &color) const
{
    // Vertical gradient, slightly lighter at the top and darker at the bottom. The outline is
    // drawn one pixel in from the right and bottom so it stays inside r.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, color.lighter(104));
    g.setColorAt(1, color.darker(106));
    p.fillRect(r, g);
    p.setPen(color.darker(125));
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

void TActionCategories::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // White background fading into the panel colour at the bottom.
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, Qt::white);
    background.setColorAt(1, palette().color(QPalette::Window));
    p.fillRect(rect(), background);
    int top = 2;
    const int w = width() - 4;
    for (int c = 0; c < m_categories.size(); ++c) {
        const Category &category = m_categories.at(c);
        // The row is one pixel shorter than ButtonHeight, which leaves a one-pixel gap between
        // buttons.
        const QRect r(2, top, w, ButtonHeight - 1);
        // A category without a valid colour is drawn in ButtonColor.
        paintButton(p, r, category.Color.isValid() ? category.Color : ButtonColor);
        // The plus/minus sign of the category.
        const QRect sign(r.left() + 6, r.center().y() - 4, 9, 9);
        p.setPen(QColor(90, 90, 110));
        p.setBrush(Qt::white);
        p.drawRect(sign);
        p.drawLine(sign.left() + 2, sign.center().y(), sign.right() - 2, sign.center().y());
        if (!category.Expanded)
            p.drawLine(sign.center().x(), sign.top() + 2, sign.center().x(), sign.bottom() - 2);
        QFont bold = font();
        bold.setBold(true);
        p.setFont(bold);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r.adjusted(22, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, category.Caption);
        // Restores the normal font so that entry captions are not drawn in bold.
        p.setFont(font());
        top += ButtonHeight;
        if (!category.Expanded)
            continue;
        for (int e = 0; e < category.Entries.size(); ++e) {
            const Entry &entry = category.Entries.at(e);
            const QRect er(2, top, w, ButtonHeight - 1);
            const bool selected = m_selected == qMakePair(c, e);
            paintButton(p, er, selected ? SelectedColor : ButtonColor);
            // An entry with no icon leaves the icon space blank. Its caption still starts 30
            // pixels in.
            if (!entry.Icon.isNull())
                entry.Icon.paint(&p, QRect(er.left() + 8, er.center().y() - 8, 16, 16));
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(er.adjusted(30, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, entry.Caption);
            top += ButtonHeight;
        }
    }
}

void TActionCategories::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPair<int, int> at = hit(event->position().toPoint().y());
    if (at.first < 0)
        return;
    // A category click changes only its expansion. m_selected is kept, even when the selected
    // entry becomes hidden.
    if (at.second < 0) {
        SetExpanded(at.first, !m_categories.at(at.first).Expanded);
        return;
    }
    // Clicking the entry that is already selected emits entryChosen again.
    m_selected = at;
    update();
    emit entryChosen(at.first, at.second);
}
