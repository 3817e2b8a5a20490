/*
 * A tree view for a two-level model whose top-level rows are groups and whose children are
 * records. drawRow paints each group row itself as a full-width band with a bold caption and hands
 * record rows to QTreeView; drawBranches draws the group's expand triangle, or a record's
 * indicator cell with an arrow on the current row. moveCursor turns Tab and Shift+Tab into steps
 * through the visible columns in header order, and nextRecord carries the step into the
 * neighbouring record across group boundaries. finishEditing finds the open editor through the
 * focus widget, then commits or reverts it and closes it.
 */
#include "RecordGridView.h"

#include "Painting.h"
#include "RecordGroupModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>

RecordGridView::RecordGridView(QWidget *parent)
    : QTreeView(parent)
{
    setIndentation(14);
    setUniformRowHeights(true);
    setAlternatingRowColors(false);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    // AnyKeyPressed lets typing on a selected cell open its editor straight away.
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed | SelectedClicked);
    setAllColumnsShowFocus(false);
    setExpandsOnDoubleClick(true);
    // Without tab key navigation, Tab would leave the view and never reach the MoveNext and
    // MovePrevious cases of moveCursor.
    setTabKeyNavigation(true);
}

int RecordGridView::indicatorWidth() const
{
    // This is the two cells that drawBranches lays out for a record, each one indentation wide:
    // the group's indent, then the indicator cell. With the 14 set in the constructor, that is 28.
    return 2 * indentation();
}

QList<int> RecordGridView::visibleColumns() const
{
    QList<int> result;
    const QHeaderView *h = header();
    // Walking visual positions follows the user's column order after sections are dragged. For
    // example, with logical column 2 moved to the front and column 1 hidden, the result is [2, 0,
    // 3].
    for (int v = 0; v < h->count(); ++v) {
        const int logical = h->logicalIndex(v);
        if (!h->isSectionHidden(logical))
            result.append(logical);
    }
    return result;
}

QModelIndex RecordGridView::nextRecord(const QModelIndex &index, bool forward) const
{
    if (!model() || !index.isValid())
        return QModelIndex();
    const QModelIndex parent = index.parent();
    // Forward from group g, the scan starts at g itself, giving its first record. Backward, it
    // starts at g - 1, giving that group's last record. Empty groups are skipped either way.
    if (!parent.isValid()) {
        // A group row: the first record from it on, or the last record before it.
        const int step = forward ? 1 : -1;
        for (int g = forward ? index.row() : index.row() - 1; g >= 0 && g < model()->rowCount(); g += step) {
            const QModelIndex gi = model()->index(g, 0);
            if (const int n = model()->rowCount(gi))
                return model()->index(forward ? 0 : n - 1, index.column(), gi);
        }
        return QModelIndex();
    }
    const int step = forward ? 1 : -1;
    const int row = index.row() + step;
    if (row >= 0 && row < model()->rowCount(parent))
        return model()->index(row, index.column(), parent);
    // Past either end of the current group, the scan moves to neighbouring groups and skips empty
    // ones. For example, forward from the last of 3 records in group 1, with group 2 empty, it
    // lands on row 0 of group 3 in the same column.
    for (int g = parent.row() + step; g >= 0 && g < model()->rowCount(); g += step) {
        const QModelIndex gi = model()->index(g, 0);
        if (const int n = model()->rowCount(gi))
            return model()->index(forward ? 0 : n - 1, index.column(), gi);
    }
    return QModelIndex();
}

QModelIndex RecordGridView::firstRecord(bool fromEnd) const
{
    if (!model())
        return QModelIndex();
    const int groups = model()->rowCount();
    for (int i = 0; i < groups; ++i) {
        const QModelIndex gi = model()->index(fromEnd ? groups - 1 - i : i, 0);
        if (const int n = model()->rowCount(gi))
            return model()->index(fromEnd ? n - 1 : 0, visibleColumns().value(0), gi);
    }
    return QModelIndex();
}

QModelIndex RecordGridView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    if (cursorAction != MoveNext && cursorAction != MovePrevious)
        return QTreeView::moveCursor(cursorAction, modifiers);
    const QModelIndex current = currentIndex();
    const QList<int> columns = visibleColumns();
    // With no current record, no visible column, or a group row as current, Tab behaves like Down
    // and Shift+Tab like Up.
    if (!current.isValid() || columns.isEmpty() || !current.parent().isValid())
        return QTreeView::moveCursor(cursorAction == MoveNext ? MoveDown : MoveUp, modifiers);
    const bool forward = cursorAction == MoveNext;
    // A hidden current column gives -1. Forward, that lands on the first visible column; backward,
    // it moves on to the previous record's last column.
    const int at = columns.indexOf(current.column());
    const int next = at + (forward ? 1 : -1);
    if (next >= 0 && next < columns.size())
        return current.siblingAtColumn(columns.at(next));
    const QModelIndex row = nextRecord(current, forward);
    // At the first or last record, the cursor stays put instead of wrapping.
    if (!row.isValid())
        return current;
    // Crossing into another record lands on its first visible column going forward, or its last
    // going back.
    return row.siblingAtColumn(forward ? columns.first() : columns.last());
}

void RecordGridView::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.parent().isValid()) {
        QTreeView::drawRow(painter, option, index);
        return;
    }
    // A group row: a band across the row with the group's caption.
    const QRect r = option.rect;
    const QColor base = palette().color(QPalette::Base);
    // The band and the bottom line both take their colours from BlendColor, mixing Base with
    // Highlight and with Text respectively.
    const QColor band = BlendColor(base, palette().color(QPalette::Highlight), 40);
    GradientFill(*painter, r, base, 0, band);
    painter->save();
    painter->setPen(BlendColor(base, palette().color(QPalette::Text), 50));
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    // A translucent Highlight of alpha 60 keeps the band visible under the selection.
    if (selectionModel() && selectionModel()->isSelected(index)) {
        QColor sel = palette().color(QPalette::Highlight);
        sel.setAlpha(60);
        painter->fillRect(r, sel);
    }
    // Only the first indentation width goes to drawBranches, so the group gets its triangle but no
    // indicator cell.
    drawBranches(painter, QRect(r.left(), r.top(), indentation(), r.height()), index);
    QFont f = font();
    f.setBold(true);
    painter->setFont(f);
    painter->setPen(palette().color(QPalette::Text));
    // The caption starts after the triangle, with 4 px of padding on each side, and is elided to
    // fit.
    const QRect textRect = r.adjusted(indentation() + 4, 0, -4, 0);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, textRect.width()));
    // The dotted focus frame marks the group row as current whatever the current column is.
    if (hasFocus() && currentIndex().isValid() && currentIndex().parent() == index.parent()
        && currentIndex().row() == index.row()) {
        painter->setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter->drawRect(r.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

void RecordGridView::drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    if (!index.parent().isValid()) {
        // Expand glyph of a group: a small triangle.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette().color(QPalette::Text));
        const QPointF c = QRectF(rect).center();
        QPainterPath path;
        // Expanded groups get a triangle pointing down; collapsed groups get one pointing right.
        // Both are centred in rect.
        if (isExpanded(index)) {
            path.moveTo(c.x() - 4, c.y() - 2);
            path.lineTo(c.x() + 4, c.y() - 2);
            path.lineTo(c.x(), c.y() + 3);
        } else {
            path.moveTo(c.x() - 2, c.y() - 4);
            path.lineTo(c.x() + 3, c.y());
            path.lineTo(c.x() - 2, c.y() + 4);
        }
        path.closeSubpath();
        painter->drawPath(path);
        painter->restore();
        return;
    }
    // Row indicator of a record: the group's indent, then the indicator cell.
    painter->save();
    const QColor base = palette().color(QPalette::Base);
    const QColor button = palette().color(QPalette::Button);
    // The first indentation width is tinted as the group's indent, and the next one is the
    // indicator cell, which has lines on its right and bottom edges.
    painter->fillRect(QRect(rect.left(), rect.top(), indentation(), rect.height()), BlendColor(base, button, 64));
    const QRect cell(rect.left() + indentation(), rect.top(), indentation(), rect.height());
    painter->fillRect(cell, button);
    painter->setPen(BlendColor(button, palette().color(QPalette::Text), 40));
    painter->drawLine(cell.topRight(), cell.bottomRight());
    painter->drawLine(cell.bottomLeft(), cell.bottomRight());
    const QModelIndex current = currentIndex();
    // The arrow is drawn only on the row holding the current index; the column is ignored.
    if (current.isValid() && current.parent() == index.parent() && current.row() == index.row()) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette().color(QPalette::ButtonText));
        const QPointF c = QRectF(cell).center();
        QPainterPath path;
        path.moveTo(c.x() - 2, c.y() - 4);
        path.lineTo(c.x() + 3, c.y());
        path.lineTo(c.x() - 2, c.y() + 4);
        path.closeSubpath();
        painter->drawPath(path);
    }
    painter->restore();
}

QWidget *RecordGridView::openEditor() const
{
    if (state() != EditingState)
        return nullptr;
    // Editors are children of the viewport, while focus may sit in a widget nested inside an
    // editor. Walking up from the focus widget to the viewport's direct child finds the editor
    // itself.
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (w->parentWidget() == viewport())
            return w;
    return nullptr;
}

bool RecordGridView::finishEditing(bool commit)
{
    QWidget *editor = openEditor();
    if (!editor)
        return false;
    // closeEditor does not write the value, so commitData must come first when committing.
    if (commit)
        commitData(editor);
    // On cancel, RevertModelCache asks the model to drop values cached during the edit.
    closeEditor(editor, commit ? QAbstractItemDelegate::NoHint : QAbstractItemDelegate::RevertModelCache);
    return true;
}
