/*
 * Paints each note as word-wrapped text with a separator line under it. The row height is measured
 * with the same flags and inset, so each row fits its wrapped text. textRect is the shared inset
 * that keeps painting and measuring in agreement.
 */
#include "TNotesDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>

namespace {
constexpr int Flags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;
}

QRect TNotesDelegate::textRect(const QRect &itemRect)
{
    // Insets 4 px left, 5 px right and 1 px top and bottom.
    return itemRect.adjusted(4, 1, -5, -1);
}

void TNotesDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QPalette &pal = option.palette;
    const bool selected = option.state & QStyle::State_Selected;
    // save/restore keeps the pen and font changes from leaking into later items.
    painter->save();
    if (selected)
        painter->fillRect(option.rect, pal.color(QPalette::Highlight));
    painter->setFont(option.font);
    painter->setPen(pal.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(textRect(option.rect), Flags, index.data().toString());
    // The separator uses the palette's Dark colour along the item's bottom edge, inset like the
    // text.
    painter->setPen(pal.color(QPalette::Dark));
    const int y = option.rect.bottom();
    painter->drawLine(option.rect.left() + 4, y, option.rect.right() - 5, y);
    painter->restore();
}

QSize TNotesDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Measured with the width the note is drawn in, so wrapping matches painting.
    int width = option.rect.width();
    // Inside a view, the viewport width is used, so each note is measured across the full visible
    // width.
    if (auto *view = qobject_cast<const QAbstractItemView *>(option.widget))
        width = view->viewport()->width();
    // Falls back to 150 px when no positive width is known yet.
    if (width <= 0)
        width = 150;
    const QFontMetrics fm(option.font);
    // The 10000 px height only leaves vertical room, so the bounds cover every wrapped line.
    const QRect bounds = fm.boundingRect(textRect(QRect(0, 0, width, 10000)), Flags, index.data().toString());
    // At least one line tall even for an empty note, plus 2 px for the text rectangle's top and
    // bottom inset.
    return QSize(width, qMax(bounds.height(), fm.height()) + 2);
}
