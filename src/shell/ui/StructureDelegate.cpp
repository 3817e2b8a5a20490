/*
 * Draws the rows of the structure view. Column 0 gets the item's icon, a bold font and an optional
 * blue static text after the caption; other columns are right-aligned, and column 1 shows a colour
 * swatch when the item has a participant colour. initStyleOption applies the data roles, paint
 * chooses between the swatch, the plain cell and the cell with static text, and sizeHint widens
 * the cell so the static text fits.
 */
#include "StructureDelegate.h"

#include "TStructure.h"
#include "TarnwellIcons.h"

#include <QApplication>
#include <QPainter>

static QFont staticTextFont(const QFont &base)
{
    QFont f(QStringLiteral("Arial"));
    // A font set in pixels has no point size, so 8.5 points is used then; e.g. a 9 point base
    // gives 8.55.
    f.setPointSizeF(base.pointSizeF() > 0 ? base.pointSizeF() * 0.95 : 8.5);
    return f;
}

void StructureDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.column() == 0) {
        const int image = index.data(TStructure::ImageIndexRole).toInt();
        // A negative image index means no icon.
        if (image >= 0) {
            option->icon = TarnwellIcons::structureIcon(image);
            option->features |= QStyleOptionViewItem::HasDecoration;
        }
        if (index.data(TStructure::BoldRole).toBool())
            option->font.setBold(true);
    } else {
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
    // Column 1 and rows flagged grey take the disabled text colour.
    if (index.column() == 1 || index.data(TStructure::GreyTextRole).toBool())
        option->palette.setColor(QPalette::Text, option->palette.color(QPalette::Disabled, QPalette::Text));
}

void StructureDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QVariant swatch = index.data(TStructure::ParticipantColorRole);
    if (index.column() == 1 && swatch.isValid()) {
        // The participant's colour instead of a text.
        QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
        opt.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        // The swatch is 30 pixels wide at the right edge, 6 pixels from it and 3 from the top and
        // bottom; e.g. in a cell 100 wide it spans x 64 to 94 from the cell's left.
        const QRect r = opt.rect.adjusted(opt.rect.width() - 36, 3, -6, -3);
        painter->save();
        painter->setPen(opt.palette.color(QPalette::Text));
        painter->setBrush(swatch.value<QColor>());
        // Shrunk by one so the one-pixel outline stays inside r.
        painter->drawRect(r.adjusted(0, 0, -1, -1));
        painter->restore();
        return;
    }
    const QString staticText = index.column() == 0 ? index.data(TStructure::StaticTextRole).toString() : QString();
    if (staticText.isEmpty()) {
        QStyledItemDelegate::paint(painter, opt, index);
        return;
    }
    // Draw the cell as usual, then the static text right after the caption.
    QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
    // The caption is measured with the cell's own font, so a bold caption pushes the static text
    // further right.
    const int captionWidth = QFontMetrics(opt.font).horizontalAdvance(opt.text);
    const QRect staticRect = textRect.adjusted(captionWidth + 8, 0, 0, 0);
    // Nothing more is drawn when the caption already fills the text area.
    if (staticRect.width() <= 0)
        return;
    painter->save();
    const QFont f = staticTextFont(opt.font);
    painter->setFont(f);
    const bool selected = opt.state & QStyle::State_Selected;
    // Blue normally, but the highlighted text colour on a selected row so it stays readable.
    painter->setPen(selected ? opt.palette.color(QPalette::HighlightedText) : QColor(0, 0, 255));
    painter->drawText(staticRect, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(f).elidedText(staticText, Qt::ElideRight, staticRect.width()));
    painter->restore();
}

QSize StructureDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QString staticText = index.column() == 0 ? index.data(TStructure::StaticTextRole).toString() : QString();
    // Adds the same 8-pixel gap and static text width that paint uses.
    if (!staticText.isEmpty())
        size.rwidth() += QFontMetrics(staticTextFont(option.font)).horizontalAdvance(staticText) + 8;
    // Every row is at least 20 pixels high.
    size.setHeight(qMax(size.height(), 20));
    return size;
}
