/*
 * Shows the two folder trees of a comparison as one item model over a TFolderTree it does not own.
 * Each index carries a node number as its internal id, with node 0 standing for the invisible
 * root. The stored Parent and Row of each node let parent() rebuild indexes without searching.
 * follow hooks a TFolderCompareJob so that rows are inserted as folders are listed and touched
 * nodes are repainted. TFolderDiffFilter sits on top and reads NodeRole to hide rows whose state
 * does not differ.
 */
#include "TFolderTreeModel.h"

#include "TDuoscanCommands.h"
#include "TFolderCompareJob.h"
#include "TFolderReport.h"

#include <QApplication>
#include <QFont>
#include <QLocale>
#include <QPalette>
#include <QStyle>

TFolderTreeModel::TFolderTreeModel(TFolderTree *tree, const TDuoscanCommands *commands, QObject *parent)
    : QAbstractItemModel(parent), m_tree(tree), m_commands(commands)
{
}

void TFolderTreeModel::follow(TFolderCompareJob *job)
{
    // New children are appended after the parent's existing ones: with 4 children and a count of
    // 3, rows 4 to 6 are announced. Begin and end are both skipped for a zero count, so the insert
    // calls stay paired.
    connect(job, &TFolderCompareJob::aboutToList, this, [this](int parent, int count) {
        if (count > 0) {
            const int first = int(m_tree->node(parent).Children.size());
            beginInsertRows(parent == 0 ? QModelIndex() : indexOf(parent), first, first + count - 1);
        }
    });
    connect(job, &TFolderCompareJob::listed, this, [this](int parent, int count) {
        if (count > 0)
            endInsertRows();
    });
    connect(job, &TFolderCompareJob::changed, this, &TFolderTreeModel::refreshTouched);
}

void TFolderTreeModel::refreshTouched()
{
    // Node 0 is the root and has no index, so it is skipped.
    for (int node : m_tree->takeTouched())
        if (node > 0)
            emit dataChanged(indexOf(node, 0), indexOf(node, ColumnCount - 1));
}

QModelIndex TFolderTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    const int p = parent.isValid() ? nodeOf(parent) : 0;
    // A parent whose id no longer names a node yields no children.
    if (p < 0 || column < 0 || column >= ColumnCount)
        return QModelIndex();
    const auto &children = m_tree->node(p).Children;
    if (row < 0 || row >= int(children.size()))
        return QModelIndex();
    // The child's node number becomes the internal id, which nodeOf reads back.
    return createIndex(row, column, quintptr(children[size_t(row)]));
}

QModelIndex TFolderTreeModel::parent(const QModelIndex &child) const
{
    const int node = nodeOf(child);
    if (node <= 0)
        return QModelIndex();
    const int p = m_tree->node(node).Parent;
    // Top-level nodes, whose parent is the root, return an invalid parent as Qt requires.
    return p <= 0 ? QModelIndex() : createIndex(m_tree->node(p).Row, 0, quintptr(p));
}

int TFolderTreeModel::rowCount(const QModelIndex &parent) const
{
    // Only column 0 carries children, following Qt's tree convention.
    if (parent.isValid() && parent.column() != 0)
        return 0;
    const int p = parent.isValid() ? nodeOf(parent) : 0;
    return p < 0 || p >= m_tree->count() ? 0 : int(m_tree->node(p).Children.size());
}

int TFolderTreeModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

bool TFolderTreeModel::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

int TFolderTreeModel::nodeOf(const QModelIndex &index) const
{
    if (!index.isValid())
        return 0;
    const int node = int(index.internalId());
    // Ids outside the tree, for example after it has shrunk, give -1 rather than a node.
    return node > 0 && node < m_tree->count() ? node : -1;
}

QModelIndex TFolderTreeModel::indexOf(int node, int column) const
{
    if (node <= 0 || node >= m_tree->count())
        return QModelIndex();
    return createIndex(m_tree->node(node).Row, column, quintptr(node));
}

QString TFolderTreeModel::formatSize(qint64 size)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale.toString(double(size + 512) / 1024.0, 'f', 0) + QStringLiteral(" KB");
}

QString TFolderTreeModel::formatTime(const QDateTime &time)
{
    const QLocale locale;
    return locale.toString(time.date(), QLocale::ShortFormat) + QStringLiteral("  ")
        + locale.toString(time.time(), QLocale::ShortFormat);
}

// Zero counts are left out: 2 added, 1 changed and 3 deleted give "+2 ~1 –3" with an en dash. An
// all-zero tally gives an empty string.
QString TFolderTreeModel::tallyText(const TFolderTally &t)
{
    QStringList parts;
    if (t.Added > 0)
        parts.append(QStringLiteral("+%1").arg(t.Added));
    if (t.Changed > 0)
        parts.append(QStringLiteral("~%1").arg(t.Changed));
    if (t.Deleted > 0)
        parts.append(QStringLiteral("\u2013%1").arg(t.Deleted));
    if (t.Errors > 0)
        parts.append(QStringLiteral("!%1").arg(t.Errors));
    return parts.join(QLatin1Char(' '));
}

QColor TFolderTreeModel::rowColor(int node) const
{
    const TFolderNode &n = m_tree->node(node);
    const QColor base = QApplication::palette().color(QPalette::Base);
    switch (n.State) {
    case nsAdded:
        return m_commands->AddColor;
    case nsDeleted:
        return m_commands->DelColor;
    case nsChanged:
        if (m_tree->isFolder(node)) {
            // A folder takes the colour of what lies beneath it: only additions, only
            // deletions, or changes of any kind (lighter, so files stand out).
            const TFolderTally &t = n.Below;
            // A changed folder with only additions below it gets a lighter added colour.
            if (t.Added > 0 && t.Deleted == 0 && t.Changed == 0 && t.Errors == 0)
                return m_commands->AddColor.lighter(112);
            if (t.Deleted > 0 && t.Added == 0 && t.Changed == 0 && t.Errors == 0)
                return m_commands->DelColor.lighter(112);
            return m_commands->ModColor.lighter(125);
        }
        return m_commands->ModColor;
    case nsTypeChanged:
        return m_commands->ModColor;
    case nsError:
        // Unreadable entries get a fixed light grey whatever the configured colours are.
        return QColor(232, 232, 232);
    case nsSame:
    case nsPending:
        break;
    }
    return base;
}

QVariant TFolderTreeModel::data(const QModelIndex &index, int role) const
{
    const int node = nodeOf(index);
    if (node <= 0)
        return QVariant();
    const TFolderNode &n = m_tree->node(node);
    // Columns 3 to 5 show folder 2. Column 4, for example, maps to side 1 and field 4 % 3 = 1, the
    // size.
    const int side = index.column() >= colName2 ? 1 : 0;
    const int column = index.column() % 3;
    const TFolderSide &s = n.Side[side];
    const bool folder = m_tree->isFolder(node);
    switch (role) {
    case Qt::DisplayRole:
        // An entry present on one side only leaves the other side's cells empty.
        if (!s.exists())
            return QString();
        switch (column) {
        case 0:
            return s.Name;
        case 1:
            // A folder's size cell shows the tally of differences below it instead of a byte
            // count.
            if (s.Type == etFolder)
                return tallyText(n.Below);
            return s.Type == etFile ? formatSize(s.Size) : QString();
        case 2:
            return s.Type == etFolder || !s.Modified.isValid() ? QString() : formatTime(s.Modified);
        }
        break;
    case Qt::DecorationRole:
        if (column == 0 && s.exists())
            return QApplication::style()->standardIcon(s.Type == etFolder ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
        break;
    case Qt::BackgroundRole:
        // Both sides of a row share one background.
        return rowColor(node);
    case Qt::FontRole:
        if (n.State == nsPending) {
            // Its contents are being compared: shown as alike until that is known.
            QFont font;
            font.setItalic(true);
            return font;
        }
        break;
    case Qt::ForegroundRole:
        if (n.State == nsPending)
            return QColor(Qt::darkGray);
        if (n.State == nsError)
            return QColor(150, 0, 0);
        break;
    case Qt::TextAlignmentRole:
        return int(column == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
    case Qt::ToolTipRole: {
        // Tooltips are chosen in this order: error text, pending state, summary of a changed
        // folder, type change, byte count, then name.
        if (n.State == nsError)
            return n.Error;
        if (n.State == nsPending)
            return folder ? QStringLiteral("Comparing what this folder holds ...") : QStringLiteral("Comparing the contents ...");
        if (folder && n.State == nsChanged) {
            const TFolderTally &t = n.Below;
            QStringList parts;
            if (t.Added)
                parts.append(QStringLiteral("%1 added").arg(t.Added));
            if (t.Changed)
                parts.append(QStringLiteral("%1 changed").arg(t.Changed));
            if (t.Deleted)
                parts.append(QStringLiteral("%1 deleted").arg(t.Deleted));
            if (t.Errors)
                parts.append(QStringLiteral("%1 unreadable").arg(t.Errors));
            return QStringLiteral("Differences below this folder: %1").arg(parts.join(QStringLiteral(", ")));
        }
        if (n.State == nsTypeChanged)
            return QStringLiteral("A %1 in folder 1, a %2 in folder 2")
                .arg(TFolderReport::typeName(n.Side[0].Type), TFolderReport::typeName(n.Side[1].Type));
        if (column == 1 && s.exists() && s.Type == etFile)
            return QStringLiteral("%1 bytes").arg(QLocale().toString(s.Size));
        if (column == 0 && s.exists())
            return s.Name;
        break;
    }
    case NodeRole:
        // Returns the node number itself, which the filter uses to look up the node's state.
        return node;
    default:
        break;
    }
    return QVariant();
}

QVariant TFolderTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractItemModel::headerData(section, orientation, role);
    // Both sides share labels, so section 3 is "Name" like section 0.
    switch (section % 3) {
    case 0:
        return QStringLiteral("Name");
    case 1:
        return QStringLiteral("Size");
    case 2:
        return QStringLiteral("Modified");
    }
    return QVariant();
}

TFolderDiffFilter::TFolderDiffFilter(const TFolderTree *tree, QObject *parent)
    : QSortFilterProxyModel(parent), m_tree(tree)
{
    // With dynamic filtering on, rows are filtered again when the source model reports changes, so
    // a node that turns out to differ appears as soon as it does.
    setDynamicSortFilter(true);
}

void TFolderDiffFilter::setOnlyDifferences(bool on)
{
    // Setting the same value again skips a re-filter of the whole tree.
    if (on == m_only)
        return;
    m_only = on;
    invalidateFilter();
}

bool TFolderDiffFilter::filterAcceptsRow(int row, const QModelIndex &parent) const
{
    if (!m_only)
        return true;
    const QModelIndex index = sourceModel()->index(row, 0, parent);
    const int node = index.data(TFolderTreeModel::NodeRole).toInt();
    // Rows are tested by the state of their own node. Because QSortFilterProxyModel hides the
    // whole subtree of a rejected row, children of a folder that does not differ are hidden too.
    return node > 0 && TFolderTree::differs(m_tree->node(node).State);
}
