/*
 * Presents one side of a folder listing as a flat table. Each row is the TFolderList entry at the
 * same index, read through a pointer the model does not own. The background comes from the colours
 * in TDuoscanCommands, chosen by the entry's kind. Entries still being checked are shown italic
 * and grey. The owner brackets a whole-list change with beginRefresh/endRefresh and reports a
 * single entry whose kind became known through rowChanged.
 */
#include "TFolderListModel.h"

#include "TDuoscanCommands.h"
#include "TFolderList.h"

#include <QApplication>
#include <QFont>
#include <QLocale>
#include <QPalette>
#include <QStyle>

TFolderListModel::TFolderListModel(const TFolderList *list, const TDuoscanCommands *commands, QObject *parent)
    : QAbstractTableModel(parent), m_list(list), m_commands(commands)
{
}

int TFolderListModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: only the invisible root has rows.
    return parent.isValid() ? 0 : m_list->count();
}

int TFolderListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString TFolderListModel::formatSize(qint64 size)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    // Half a kilobyte is added before the division. For example, 100 bytes gives 0.6 and shows "1
    // KB", and 2100 bytes gives 2.55 and shows "3 KB". The default number options keep the
    // locale's group separators.
    return locale.toString(double(size + 512) / 1024.0, 'f', 0) + QStringLiteral(" KB");
}

QString TFolderListModel::formatTime(const QDateTime &time)
{
    const QLocale locale;
    return locale.toString(time.date(), QLocale::ShortFormat) + QStringLiteral("  ")
        + locale.toString(time.time(), QLocale::ShortFormat);
}

QColor TFolderListModel::rowColor(int row) const
{
    // Added, deleted and modified entries take the configured colours, and alike entries the
    // palette's base colour.
    switch (m_list->at(row).EntryKind) {
    case ekAdded:
        return m_commands->AddColor;
    case ekDeleted:
        return m_commands->DelColor;
    case ekModified:
        return m_commands->ModColor;
    case ekSame:
        break;
    }
    return QApplication::palette().color(QPalette::Base);
}

void TFolderListModel::rowChanged(int row)
{
    // A row outside the current list emits nothing, so a stale row number is harmless.
    if (row >= 0 && row < rowCount())
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

QVariant TFolderListModel::data(const QModelIndex &index, int role) const
{
    // A row past the end of the list gives no data rather than reading out of range.
    if (!index.isValid() || index.row() >= m_list->count())
        return QVariant();
    const TFolderRec &rec = m_list->at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case colName:
            return rec.Name;
        case colSize:
            // Folders and placeholder entries leave the size and time cells blank.
            return rec.IsDir || rec.isPlaceholder() ? QString() : formatSize(rec.Size);
        case colModified:
            return rec.IsDir || rec.isPlaceholder() ? QString() : formatTime(rec.Modified);
        }
        break;
    case Qt::DecorationRole:
        if (index.column() == colName && !rec.isPlaceholder())
            return QApplication::style()->standardIcon(rec.IsDir ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
        break;
    case Qt::BackgroundRole:
        return rowColor(index.row());
    case Qt::FontRole:
        if (rec.Checking) {
            // Its contents are being compared: shown as alike until that is known.
            QFont font;
            font.setItalic(true);
            return font;
        }
        break;
    case Qt::ForegroundRole:
        if (rec.Checking)
            return QColor(Qt::darkGray);
        break;
    case Qt::TextAlignmentRole:
        return int(index.column() == colName ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
    case Qt::ToolTipRole:
        // Tooltips are chosen in this order: checking state, changed folder, name cell, then the
        // exact byte count in the size cell.
        if (rec.Checking)
            return QStringLiteral("Comparing the contents ...");
        if (rec.IsDir && rec.EntryKind == ekModified)
            return QStringLiteral("The contents of this folder differ");
        if (index.column() == colName && !rec.isPlaceholder())
            return rec.Name;
        if (index.column() == colSize && !rec.IsDir && !rec.isPlaceholder())
            return QStringLiteral("%1 bytes").arg(QLocale().toString(rec.Size));
        break;
    default:
        break;
    }
    return QVariant();
}

QVariant TFolderListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case colName:
        return QStringLiteral("Name");
    case colSize:
        return QStringLiteral("Size");
    case colModified:
        return QStringLiteral("Modified");
    }
    return QVariant();
}

