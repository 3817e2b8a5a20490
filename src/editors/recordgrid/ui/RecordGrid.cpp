/*
 * Builds a data-entry grid from a tree view over a grouping proxy of the records, a one-row table
 * view for typing a new record, a footer that paints one column's total, and a navigator toolbar
 * whose actions call the grid's own navigation and edit methods. The new-item row is its own
 * RecordTableModel holding one blank record with the record model's fields; posting copies its
 * non-empty values into the record model through appendRecord and then replaces it with a fresh
 * blank. The two views must keep matching columns: setColumns hides and orders both, and
 * syncColumnWidths copies the tree header's widths to the new-item row whenever a section is
 * resized or the header geometry changes. Lookups and suggestions are set on both models or both
 * delegates, because each view has its own. Navigator buttons are re-enabled from the current
 * index and the record count after every current-cell or row change.
 */
#include "RecordGrid.h"

#include "Painting.h"
#include "RecordGridDelegate.h"
#include "RecordGridView.h"
#include "RecordTableModel.h"
#include "UserInteraction.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

// The record of the new-item row; its indicator reads "*".
class RecordGridNewItemModel : public RecordTableModel
{
public:
    using RecordTableModel::RecordTableModel;
    // Only the vertical header's display text is replaced with "*"; every other role and
    // orientation falls through to RecordTableModel.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Vertical && role == Qt::DisplayRole)
            return QStringLiteral("*");
        return RecordTableModel::headerData(section, orientation, role);
    }
};

// The new-item row: one record that becomes a real one when posted.
class RecordGridNewItemView : public QTableView
{
public:
    // Keeps the grid so key presses and closing editors can post or cancel the new record; the
    // grid creates this view as its own child.
    RecordGridNewItemView(RecordGrid *grid, QWidget *parent)
        : QTableView(parent)
        , m_grid(grid)
    {
    }
    // add() and post() use this to decide whether to open an editor or to take the value from the
    // one already open.
    bool isEditing() const { return state() == EditingState; }

protected:
    // Other hints, such as Escape or moving on with Tab, only close the editor and leave the typed
    // values in the row.
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        QTableView::closeEditor(editor, hint);
        // Enter in a cell editor posts the record; queued, so the editor is gone
        // before any message about a missing value appears.
        if (hint == QAbstractItemDelegate::SubmitModelCache)
            QTimer::singleShot(0, m_grid, [grid = m_grid] { grid->postNewItem(); });
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // Enter and Escape are handled here only when no editor is open; while editing, the editor
        // gets them and an Enter then posts through closeEditor.
        if (state() != EditingState) {
            if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
                m_grid->postNewItem();
                return;
            }
            if (event->key() == Qt::Key_Escape) {
                m_grid->cancel();
                return;
            }
        }
        QTableView::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent *event) override
    {
        QTableView::paintEvent(event);
        // The hint covers the row only while it is idle: not focused, not editing and with every
        // cell empty; otherwise the cells are painted normally.
        if (hasFocus() || state() == EditingState || !m_grid->newItemIsEmpty())
            return;
        QPainter p(viewport());
        // Filling with the base colour hides the empty cells and grid lines under the hint text.
        p.fillRect(viewport()->rect(), palette().color(QPalette::Base));
        p.setPen(BlendColor(palette().color(QPalette::Text), palette().color(QPalette::Base), 90));
        p.drawText(viewport()->rect().adjusted(6, 0, -6, 0), Qt::AlignCenter, RecordGrid::tr("Click here to add a new row"));
    }

private:
    RecordGrid *m_grid;
};

// The footer: the total under the summed column.
class RecordGridFooter : public QWidget
{
public:
    explicit RecordGridFooter(RecordGrid *grid)
        : QWidget(grid)
        , m_grid(grid)
    {
        // One text line plus 10 pixels, so the layout gives the footer a single fixed strip.
        setFixedHeight(fontMetrics().height() + 10);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QColor base = palette().color(QPalette::Window);
        GradientFill(p, rect(), BlendColor(base, palette().color(QPalette::Base), 64), 0, BlendColor(base, palette().color(QPalette::Dark), 24));
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(rect().topLeft(), rect().topRight());
        // footerBox is empty when the group model has no sum field, so then only the background
        // strip and top line are drawn.
        const QRect cell = m_grid->footerBox();
        if (cell.isEmpty())
            return;
        const QString text = m_grid->footerText();
        QFont f = font();
        f.setBold(true);
        p.setPen(palette().color(QPalette::Mid));
        p.setBrush(palette().color(QPalette::Base));
        // Shrunk by one pixel so the one-pixel outline stays inside the measured rectangle.
        p.drawRect(cell.adjusted(0, 0, -1, -1));
        p.setFont(f);
        p.setPen(palette().color(QPalette::Text));
        // Right-aligned with 4 pixels of padding on each side; footerBox adds 12 to the text
        // width, so the total fits even in a narrow column.
        p.drawText(cell.adjusted(4, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, text);
    }

private:
    RecordGrid *m_grid;
};

namespace {

// Navigator glyphs, drawn in code.
QIcon navigatorIcon(RecordGrid::NavigatorButton button)
{
    // Each glyph is drawn into a transparent 16x16 pixmap, the icon size the toolbar is given in
    // the constructor.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor dark(40, 60, 110);
    p.setPen(Qt::NoPen);
    p.setBrush(dark);
    // Draws a triangle 6 pixels wide starting at x, pointing right or left, from y 3.5 to 12.5;
    // First and Last add a 2-pixel bar on their outer side.
    auto triangle = [&](qreal x, bool right) {
        QPainterPath path;
        if (right) {
            path.moveTo(x, 3.5);
            path.lineTo(x + 6, 8);
            path.lineTo(x, 12.5);
        } else {
            path.moveTo(x + 6, 3.5);
            path.lineTo(x, 8);
            path.lineTo(x + 6, 12.5);
        }
        path.closeSubpath();
        p.drawPath(path);
    };
    switch (button) {
    case RecordGrid::NavFirst:
        p.drawRect(QRectF(3, 3.5, 2, 9));
        triangle(6, false);
        break;
    case RecordGrid::NavPrior: triangle(5, false); break;
    case RecordGrid::NavNext: triangle(5, true); break;
    case RecordGrid::NavLast:
        triangle(4, true);
        p.drawRect(QRectF(11, 3.5, 2, 9));
        break;
    case RecordGrid::NavAdd:
        p.setBrush(QColor(30, 120, 40));
        p.drawRect(QRectF(7, 3, 2.5, 10));
        p.drawRect(QRectF(3, 6.75, 10, 2.5));
        break;
    case RecordGrid::NavDelete:
        p.setBrush(QColor(170, 40, 30));
        p.drawRect(QRectF(3, 6.75, 10, 2.5));
        break;
    case RecordGrid::NavPost: {
        p.setPen(QPen(QColor(30, 120, 40), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        QPainterPath path;
        path.moveTo(3, 8.5);
        path.lineTo(6.5, 12);
        path.lineTo(13, 4);
        p.drawPath(path);
        break;
    }
    case RecordGrid::NavCancel:
        p.setPen(QPen(QColor(170, 40, 30), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    // Any other value, including NavCount, gives a blank transparent icon.
    default: break;
    }
    return QIcon(pm);
}

} // namespace

// Every widget and model created here is parented to the grid, so Qt deletes them with it; the
// record model passed in is only pointed to.
RecordGrid::RecordGrid(RecordTableModel *records, QWidget *parent)
    : QWidget(parent)
    , m_records(records)
    , m_groups(new RecordGroupModel(this))
    , m_newItem(new RecordGridNewItemModel(this))
    , m_view(new RecordGridView(this))
    , m_newItemView(new RecordGridNewItemView(this, this))
    , m_delegate(new RecordGridDelegate(records, this))
    , m_newItemDelegate(new RecordGridDelegate(records, this))
    , m_footer(new RecordGridFooter(this))
    , m_navigator(new QToolBar(this))
{
    // The tree view shows the grouping model, not the records, so record rows are always mapped
    // through sourceRow and indexOfSourceRow.
    m_groups->setSourceModel(records);
    m_footer->hide(); // until a footer text is set
    // Required fields are not checked while the new row is being typed; postNewItem checks them
    // all at once before appending.
    m_newItem->setCheckRequired(false);
    // Gives the new-item model its single blank record with the record model's fields before any
    // view is attached.
    resetNewItem();

    m_view->setModel(m_groups);
    m_view->setItemDelegate(m_delegate);
    m_view->setSortingEnabled(true);
    m_view->header()->setSectionsMovable(false);
    m_view->header()->setStretchLastSection(false);
    m_view->header()->setHighlightSections(false);

    m_newItemView->setModel(m_newItem);
    m_newItemView->setItemDelegate(m_newItemDelegate);
    m_newItemView->horizontalHeader()->hide();
    m_newItemView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Same width as the tree's indicator, so the new-item cells line up under the record cells.
    m_newItemView->verticalHeader()->setFixedWidth(m_view->indicatorWidth());
    m_newItemView->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_newItemView->setModel(m_newItem);
    m_newItemView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_newItemView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Any trigger opens an editor, so clicking or typing in a new-item cell starts editing at
    // once.
    m_newItemView->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_newItemView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_newItemView->setTabKeyNavigation(true);
    m_newItemView->setToolTip(tr("New record: fill in the cells and press Enter"));
    // At least one text line plus 8, the same minimum RecordGridDelegate::sizeHint uses; the fixed
    // view height then shows exactly this one row plus its frame.
    const int rowHeight = qMax(m_newItemView->verticalHeader()->defaultSectionSize(), fontMetrics().height() + 8);
    m_newItemView->verticalHeader()->setDefaultSectionSize(rowHeight);
    m_newItemView->setFixedHeight(rowHeight + 2 * m_newItemView->frameWidth());

    // The names must stay in NavigatorButton order, since the loop below indexes them by the enum
    // value.
    const QString names[NavCount] = {tr("First"), tr("Prior"), tr("Next"), tr("Last"),
                                     tr("Add"),   tr("Delete"), tr("Post"), tr("Cancel")};
    m_navigator->setIconSize(QSize(16, 16));
    m_navigator->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (int i = 0; i < NavCount; ++i) {
        m_nav[i] = m_navigator->addAction(navigatorIcon(NavigatorButton(i)), names[i]);
        m_nav[i]->setToolTip(names[i]);
        // Separators after Last and Delete split the bar into moving, adding/deleting and
        // posting/cancelling groups.
        if (i == NavLast || i == NavDelete)
            m_navigator->addSeparator();
    }
    // Insert adds, Ctrl+Delete deletes, anywhere in the grid.
    m_nav[NavAdd]->setShortcut(QKeySequence(Qt::Key_Insert));
    m_nav[NavDelete]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // Adding both actions to the grid with WidgetWithChildrenShortcut makes Insert and Ctrl+Delete
    // work while focus is in any child of the grid, not only on the toolbar.
    for (QAction *a : {m_nav[NavAdd], m_nav[NavDelete]}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // The tooltip is the action name followed by the shortcut's native text in parentheses.
        a->setToolTip(a->text() + QStringLiteral(" (") + a->shortcut().toString(QKeySequence::NativeText) + QLatin1Char(')'));
        addAction(a);
    }
    connect(m_nav[NavFirst], &QAction::triggered, this, &RecordGrid::first);
    connect(m_nav[NavPrior], &QAction::triggered, this, &RecordGrid::prior);
    connect(m_nav[NavNext], &QAction::triggered, this, &RecordGrid::next);
    connect(m_nav[NavLast], &QAction::triggered, this, &RecordGrid::last);
    connect(m_nav[NavAdd], &QAction::triggered, this, &RecordGrid::add);
    connect(m_nav[NavDelete], &QAction::triggered, this, &RecordGrid::deleteRecord);
    connect(m_nav[NavPost], &QAction::triggered, this, &RecordGrid::post);
    connect(m_nav[NavCancel], &QAction::triggered, this, &RecordGrid::cancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_newItemView);
    layout->addWidget(m_footer);
    layout->addWidget(m_navigator);

    QHeaderView *h = m_view->header();
    // Any column resize or header geometry change copies the widths to the new-item row and
    // repaints the footer.
    connect(h, &QHeaderView::sectionResized, this, &RecordGrid::syncColumnWidths);
    connect(h, &QHeaderView::geometriesChanged, this, &RecordGrid::syncColumnWidths);
    // footerBox uses the section's viewport position, which moves with horizontal scrolling, so
    // the footer repaints on every scroll.
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, m_footer, qOverload<>(&QWidget::update));
    connect(m_groups, &RecordGroupModel::totalsChanged, m_footer, qOverload<>(&QWidget::update));
    // New groups open expanded, like the ones there at load time.
    connect(m_groups, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &parent, int first, int last) {
        // Rows inserted under a group open that group; rows inserted at the top level are new
        // groups, each opened.
        if (parent.isValid()) {
            m_view->expand(parent);
            return;
        }
        for (int g = first; g <= last; ++g)
            m_view->expand(m_groups->index(g, 0));
    });
    connect(m_groups, &QAbstractItemModel::modelReset, this, &RecordGrid::expandAll);
    // A reset of the record model rebuilds the new-item row from the record model's current
    // fields.
    connect(records, &QAbstractItemModel::modelReset, this, &RecordGrid::resetNewItem);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, &RecordGrid::updateNavigator);
    connect(m_groups, &QAbstractItemModel::rowsRemoved, this, &RecordGrid::updateNavigator);
    connect(m_groups, &QAbstractItemModel::modelReset, this, &RecordGrid::updateNavigator);
    connect(m_groups, &QAbstractItemModel::rowsInserted, this, &RecordGrid::updateNavigator);
    // Repainting on every edit makes the hint in paintEvent appear or vanish as newItemIsEmpty
    // changes.
    connect(m_newItem, &QAbstractItemModel::dataChanged, m_newItemView->viewport(), qOverload<>(&QWidget::update));
    // Sets the buttons for the initial state, before any signal has fired.
    updateNavigator();
}

RecordGrid::~RecordGrid() = default;

// Hides every field in both views, then for each listed column that names a known field shows it
// and moves it to the next visual position in both headers, so the views keep the same order.
// Unknown names are skipped and take no position: columns "a", "missing", "b" put a at 0 and b at
// 1.
void RecordGrid::setColumns(const QList<Column> &columns)
{
    QHeaderView *h = m_view->header();
    const int count = m_records->columnCount();
    for (int f = 0; f < count; ++f) {
        h->setSectionHidden(f, true);
        m_newItemView->setColumnHidden(f, true);
    }
    int visual = 0;
    for (const Column &c : columns) {
        const int f = m_records->fieldIndex(c.field);
        if (f < 0)
            continue;
        h->setSectionHidden(f, false);
        m_newItemView->setColumnHidden(f, false);
        h->moveSection(h->visualIndex(f), visual);
        m_newItemView->horizontalHeader()->moveSection(m_newItemView->horizontalHeader()->visualIndex(f), visual);
        // The tree's expand branches are drawn in the first visible column.
        if (visual == 0)
            m_view->setTreePosition(f);
        // A stretch column ignores width; e.g. width 120 in first place with an indicator width of
        // 20 gives a 140-pixel section.
        if (c.stretch) {
            h->setSectionResizeMode(f, QHeaderView::Stretch);
        } else {
            h->setSectionResizeMode(f, QHeaderView::Interactive);
            // The first column also holds the group indent and the row indicator.
            h->resizeSection(f, c.width + (visual == 0 ? m_view->indicatorWidth() : 0));
        }
        ++visual;
    }
    // Run once after all moves and resizes, so the new-item row gets the final widths.
    syncColumnWidths();
}

// The new-item model formats its own cells, so it needs the same choices; both delegates build
// their combo boxes from the record model's lookup.
void RecordGrid::setLookup(int field, const QList<RecordTableModel::Choice> &choices)
{
    m_records->setLookup(field, choices);
    m_newItem->setLookup(field, choices);
}

// Each view has its own delegate, so both get the callback: copied into the first, moved into the
// second.
void RecordGrid::setSuggestions(int field, std::function<QStringList()> suggestions)
{
    m_delegate->setSuggestions(field, suggestions);
    m_newItemDelegate->setSuggestions(field, std::move(suggestions));
}

void RecordGrid::setFooterText(std::function<QString(double)> text)
{
    m_footerText = std::move(text);
    // An empty function hides the footer; any set function shows it.
    m_footer->setVisible(bool(m_footerText));
    m_footer->update();
}

QRect RecordGrid::footerBox() const
{
    // The box follows the sum field's header section, shifted from viewport into footer
    // coordinates: a viewport at x=2 in the grid, the footer at x=0 and a section at position 150,
    // 80 wide, give a box from x=152, 80 wide, inset 2 pixels at top and bottom.
    const int field = m_groups->sumField();
    if (field < 0)
        return {};
    const QHeaderView *h = m_view->header();
    const int offset = m_view->viewport()->mapTo(this, QPoint(0, 0)).x() - m_footer->x();
    QRect cell(offset + h->sectionViewportPosition(field), 2, h->sectionSize(field), m_footer->height() - 4);
    // When the summed column comes first, the indicator part is cut off the left so the box sits
    // under the values.
    if (h->visualIndex(field) == 0)
        cell.setLeft(cell.left() + m_view->indicatorWidth());
    // Measured in the bold font the total is drawn in: a total wider than its
    // column widens the box to the right instead of losing its first letters.
    QFont bold = m_footer->font();
    bold.setBold(true);
    cell.setWidth(qMax(cell.width(), QFontMetrics(bold).horizontalAdvance(footerText()) + 12));
    return cell;
}

QString RecordGrid::footerText() const
{
    // No text without a callback; otherwise the callback formats the grouping model's current
    // total.
    return m_footerText ? m_footerText(m_groups->total()) : QString();
}

// Each new-item column gets its tree section's width minus the indicator width for the visually
// first and the tree-position column, clamped at 0; e.g. a 140-pixel first section with a 20-pixel
// indicator gives 120. Widths are set only when they differ.
void RecordGrid::syncColumnWidths()
{
    const QHeaderView *h = m_view->header();
    for (int f = 0; f < h->count(); ++f) {
        int w = h->sectionSize(f);
        if (h->visualIndex(f) == 0 || f == m_view->treePosition())
            w -= m_view->indicatorWidth();
        if (m_newItemView->columnWidth(f) != qMax(0, w))
            m_newItemView->setColumnWidth(f, qMax(0, w));
    }
    m_footer->update();
}

// The row is rebuilt rather than cleared cell by cell, so it also takes up a changed field list.
void RecordGrid::resetNewItem()
{
    RecordTable blank(m_records->table().fields());
    blank.append();
    m_newItem->setTable(std::move(blank));
    m_newItemView->viewport()->update();
}

bool RecordGrid::newItemIsEmpty() const
{
    // Empty means every field passes isEmptyValue; this decides both the hint and whether posting
    // has anything to do.
    for (int f = 0; f < m_newItem->columnCount(); ++f)
        if (!RecordTableModel::isEmptyValue(m_newItem->table().value(0, f)))
            return false;
    return true;
}

void RecordGrid::expandAll()
{
    m_view->expandAll();
}

int RecordGrid::currentRecord() const
{
    // The current index belongs to the grouping model, so it is mapped back to a row of the record
    // model.
    return m_groups->sourceRow(m_view->currentIndex());
}

void RecordGrid::setCurrentRecord(int row, int field)
{
    // Without a field, the column at visual position 0 is used; a row with no matching index
    // leaves the current cell unchanged.
    const int column = field >= 0 ? field : m_view->header()->logicalIndex(0);
    const QModelIndex index = m_groups->indexOfSourceRow(row, column);
    if (!index.isValid())
        return;
    m_view->setCurrentIndex(index);
    m_view->scrollTo(index);
}

QModelIndex RecordGrid::firstNewItemCell() const
{
    const QHeaderView *h = m_newItemView->horizontalHeader();
    for (int v = 0; v < h->count(); ++v)
        if (!h->isSectionHidden(h->logicalIndex(v)))
            return m_newItem->index(0, h->logicalIndex(v));
    return QModelIndex();
}

void RecordGrid::first()
{
    // Focus moves to the tree first; the current cell's column is kept, or column 0 when there is
    // no current cell (column -1).
    m_view->setFocus();
    const QModelIndex i = m_view->firstRecord(false);
    if (i.isValid())
        m_view->setCurrentIndex(i.siblingAtColumn(qMax(0, m_view->currentIndex().column())));
}

void RecordGrid::last()
{
    m_view->setFocus();
    const QModelIndex i = m_view->firstRecord(true);
    if (i.isValid())
        m_view->setCurrentIndex(i.siblingAtColumn(qMax(0, m_view->currentIndex().column())));
}

void RecordGrid::prior()
{
    m_view->setFocus();
    const QModelIndex c = m_view->currentIndex();
    // With no current cell, prior goes to the first record, as next does.
    const QModelIndex i = c.isValid() ? m_view->nextRecord(c, false) : m_view->firstRecord(false);
    if (i.isValid())
        m_view->setCurrentIndex(i);
}

void RecordGrid::next()
{
    m_view->setFocus();
    const QModelIndex c = m_view->currentIndex();
    const QModelIndex i = c.isValid() ? m_view->nextRecord(c, true) : m_view->firstRecord(false);
    if (i.isValid())
        m_view->setCurrentIndex(i);
}

void RecordGrid::add()
{
    if (!m_editable)
        return;
    // Ends any tree edit before focus moves to the new-item row.
    m_view->finishEditing(true);
    const QModelIndex cell = firstNewItemCell();
    m_newItemView->setFocus();
    // Setting the same cell again opens nothing, so edit() is called when no editor is open
    // afterwards.
    m_newItemView->setCurrentIndex(cell); // opens the editor when the cell changes
    if (!static_cast<RecordGridNewItemView *>(m_newItemView)->isEditing())
        m_newItemView->edit(cell);
}

bool RecordGrid::deleteRecord()
{
    if (!m_editable)
        return false;
    // Ends a tree edit with false, as cancel does, and only then reads the current record to
    // remove.
    m_view->finishEditing(false);
    const int row = currentRecord();
    if (row < 0)
        return false;
    // Removed without asking; the grouping model and the navigator follow through the model's row
    // signals.
    return m_records->removeRows(row, 1);
}

bool RecordGrid::post()
{
    // A true result here ends post and leaves the new-item row as it is.
    if (m_view->finishEditing(true))
        return true;
    if (static_cast<RecordGridNewItemView *>(m_newItemView)->isEditing()) {
        // Take the cell being edited in the new-item row, then post the row.
        for (QWidget *w = focusWidget(); w; w = w->parentWidget())
            if (w->parentWidget() == m_newItemView->viewport()) {
                // The editor is found by walking up from the focus widget to the child of the
                // new-item viewport, and its value is written into the row before the row is
                // checked.
                m_newItemDelegate->setModelData(w, m_newItem, m_newItemView->currentIndex());
                break;
            }
    }
    // An empty row counts as success with nothing to post; otherwise the result is that of
    // postNewItem.
    return newItemIsEmpty() || postNewItem();
}

void RecordGrid::cancel()
{
    m_view->finishEditing(false);
    // Resetting the row also drops an editor open in it, uncommitted.
    resetNewItem();
}

bool RecordGrid::postNewItem()
{
    if (!m_editable || newItemIsEmpty())
        return false;
    // Checked here because the new-item model was told not to check required fields while typing.
    const int missing = m_newItem->missingRequiredField(0);
    if (missing >= 0) {
        ShowProblem(RecordTableModel::requiredMessage(m_records->table().fields().at(missing).name));
        m_newItemView->setFocus();
        m_newItemView->setCurrentIndex(m_newItem->index(0, missing));
        return false;
    }
    // Only non-empty values are passed: with fields name, qty, note and "Bolt", 4 typed, the list
    // is (0, "Bolt"), (1, 4).
    QList<QPair<int, QVariant>> values;
    for (int f = 0; f < m_newItem->columnCount(); ++f) {
        const QVariant v = m_newItem->table().value(0, f);
        if (!RecordTableModel::isEmptyValue(v))
            values.append({f, v});
    }
    const int row = m_records->appendRecord(values);
    // The row is blanked first, then the new record is made current in the tree on its first
    // visible column.
    resetNewItem();
    const QModelIndex added = m_groups->indexOfSourceRow(row, m_view->header()->logicalIndex(0));
    m_view->setCurrentIndex(added);
    m_view->scrollTo(added);
    // Ready for the next record.
    m_newItemView->setCurrentIndex(firstNewItemCell());
    return true;
}

void RecordGrid::setEditable(bool editable)
{
    m_editable = editable;
    // Read-only removes all edit triggers from the tree and disables the whole new-item row; add,
    // deleteRecord and postNewItem also return early on m_editable.
    const auto triggers = editable ? (QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                      | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked)
                                   : QAbstractItemView::NoEditTriggers;
    m_view->setEditTriggers(triggers);
    m_newItemView->setEnabled(editable);
    updateNavigator();
}

void RecordGrid::updateNavigator()
{
    // Delete needs a current record, Add, Post and Cancel only editability, and the move buttons
    // at least one record, current or not.
    const bool hasRecord = currentRecord() >= 0;
    m_nav[NavAdd]->setEnabled(m_editable);
    m_nav[NavDelete]->setEnabled(m_editable && hasRecord);
    m_nav[NavPost]->setEnabled(m_editable);
    m_nav[NavCancel]->setEnabled(m_editable);
    const bool any = m_records->rowCount() > 0;
    for (int b : {NavFirst, NavPrior, NavNext, NavLast})
        m_nav[b]->setEnabled(any);
}
