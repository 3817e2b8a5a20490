/*
 * Paints each cell of the task list from the model's custom roles, and turns a left press on the
 * done column into a toggleDoneRequested signal without changing the model. Each cell gets a
 * gradient background for top-level tasks, a translucent selection tint and grid lines on its
 * right and bottom edges. Done and priority cells show a centered 16-pixel glyph from
 * TaskListGlyphs, and the progress cell a bevelled bar with its percentage. The other columns show
 * elided display text, struck out when done and red when overdue.
 */
#include "TaskItemDelegate.h"

#include "Painting.h"
#include "TaskListGlyphs.h"
#include "TaskListModel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

TaskItemDelegate::TaskItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QSize TaskItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The width is fixed at 20; the height is the font height plus 6, at least 20, so a 13-pixel
    // font gives 20 and a 16-pixel font 22.
    return QSize(20, qMax(20, option.fontMetrics.height() + 6));
}

void TaskItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QPalette &pal = option.palette;
    const QRect r = option.rect;
    const QColor window = pal.color(QPalette::Base);
    const QColor face = pal.color(QPalette::Button);
    // Paired with restore() at the end, so the pen and font changes below do not leak into other
    // cells.
    painter->save();

    if (index.data(TaskListModel::TopLevelRole).toBool())
        GradientFill(*painter, r, BlendColor(window, face, 100), 0, BlendColor(window, face, 35));
    else
        painter->fillRect(r, window);
    if (option.state & QStyle::State_Selected) {
        QColor sel = pal.color(QPalette::Highlight);
        // An alpha of 90 out of 255 lets the gradient show through the selection tint.
        sel.setAlpha(90);
        painter->fillRect(r, sel);
    }
    painter->setPen(face.darker(108));
    // Drawing only the right and bottom edges of every cell builds the grid without doubled lines.
    painter->drawLine(r.topRight(), r.bottomRight());
    painter->drawLine(r.bottomLeft(), r.bottomRight());

    const int column = index.column();
    const bool done = index.data(TaskListModel::DoneRole).toBool();
    if (column == TaskListModel::ColDone || column == TaskListModel::ColPriority) {
        const QIcon icon = column == TaskListModel::ColDone
                               ? TaskListGlyphs::doneIcon(done)
                               : TaskListGlyphs::priorityIcon(index.data(TaskListModel::PriorityRole).toInt());
        // Centers the 16x16 glyph; in a 40x20 cell it starts 12 pixels in and 2 down.
        const QRect iconRect(r.x() + (r.width() - 16) / 2, r.y() + (r.height() - 16) / 2, 16, 16);
        icon.paint(painter, iconRect);
    } else if (column == TaskListModel::ColProgress) {
        // Clamped to 0..100; a value of 0 draws neither a bar nor a percentage.
        const int completeness = qBound(0, index.data(TaskListModel::CompletenessRole).toInt(), 100);
        if (completeness > 0) {
            // With a 101-pixel cell and 50%, the bar is 50 * 100 / 100 = 50 pixels wide.
            const int width = completeness * (r.width() - 1) / 100;
            const QRect bar(r.x(), r.y() + 1, width, r.height() - 2);
            GradientFillSplit(*painter, bar, pal.color(QPalette::Dark), pal.color(QPalette::Button));
            // Raised inner edge.
            painter->setPen(pal.color(QPalette::Light));
            painter->drawLine(bar.topLeft(), bar.topRight());
            painter->drawLine(bar.topLeft(), bar.bottomLeft());
            painter->setPen(pal.color(QPalette::Mid));
            painter->drawLine(bar.bottomLeft(), bar.bottomRight());
            painter->drawLine(bar.topRight(), bar.bottomRight());
            painter->setPen(pal.color(QPalette::Text));
            painter->drawText(r, Qt::AlignCenter, QStringLiteral("%1%").arg(completeness));
        }
    } else {
        QFont font = option.font;
        QColor color = pal.color(QPalette::Text);
        // Done takes precedence, so a done task is struck out and never drawn red.
        if (done)
            font.setStrikeOut(true);
        else if (index.data(TaskListModel::OverdueRole).toBool())
            color = QColor(Qt::red);
        painter->setFont(font);
        painter->setPen(color);
        // Leaves 4 pixels of padding on each side, and the text is elided to the width that
        // remains.
        const QRect textRect = r.adjusted(4, 0, -4, 0);
        const QString text = QFontMetrics(font).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                           textRect.width());
        painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
    }
    painter->restore();
}

bool TaskItemDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                   const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonPress && index.column() == TaskListModel::ColDone) {
        const auto *me = static_cast<QMouseEvent *>(event);
        // Returning true consumes the press so the base class does not handle it; whoever receives
        // the signal does the actual toggle.
        if (me->button() == Qt::LeftButton && option.rect.contains(me->position().toPoint())) {
            emit toggleDoneRequested(index);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
