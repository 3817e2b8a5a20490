#include "TFoldersFrame.h"

#include "AppError.h"
#include "TDirectoryWatch.h"
#include "TDuoscanCommands.h"
#include "TFolderListModel.h"
#include "UserInteraction.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Selected rows keep their colour, lightened, so the kind stays readable.
class TFolderRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        QColor back = index.data(Qt::BackgroundRole).value<QColor>();
        const bool selected = opt.state & QStyle::State_Selected;
        if (selected)
            back = QColor(128 + back.red() / 2, 128 + back.green() / 2, 128 + back.blue() / 2);
        painter->fillRect(opt.rect, back);
        if (selected) {
            painter->save();
            painter->setPen(opt.palette.color(QPalette::Dark));
            painter->drawLine(opt.rect.topLeft(), opt.rect.topRight());
            painter->drawLine(opt.rect.bottomLeft(), opt.rect.bottomRight());
            if (index.column() == 0)
                painter->drawLine(opt.rect.topLeft(), opt.rect.bottomLeft());
            if (index.column() == TFolderListModel::ColumnCount - 1)
                painter->drawLine(opt.rect.topRight(), opt.rect.bottomRight());
            painter->restore();
        }
        opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        opt.backgroundBrush = Qt::NoBrush;
        opt.palette.setColor(QPalette::Text, Qt::black);
        QStyledItemDelegate::paint(painter, opt, index);
    }
};

QString withSlash(const QString &path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

} // namespace

TFoldersFrame::TFoldersFrame(TDuoscanCommands *commands, QWidget *parent)
    : QWidget(parent), m_commands(commands)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(4);
    outer->addWidget(m_splitter);

    for (int i = 0; i < 2; ++i) {
        const bool left = i == 0;
        auto *panel = new QWidget(m_splitter);
        panel->setObjectName(left ? QStringLiteral("pnlLeft") : QStringLiteral("pnlRight"));
        auto *v = new QVBoxLayout(panel);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(0);
        auto *caption = new QLabel(panel);
        caption->setObjectName(left ? QStringLiteral("pnlCaptionLeft") : QStringLiteral("pnlCaptionRight"));
        caption->setFixedHeight(20);
        caption->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        auto *grid = new QTableView(panel);
        grid->setObjectName(left ? QStringLiteral("sgFolder1") : QStringLiteral("sgFolder2"));
        m_model[i] = new TFolderListModel(&m_list[i], m_commands, this);
        grid->setModel(m_model[i]);
        grid->setItemDelegate(new TFolderRowDelegate(grid));
        grid->setShowGrid(false);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setWordWrap(false);
        grid->verticalHeader()->hide();
        grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        grid->verticalHeader()->setDefaultSectionSize(18);
        grid->horizontalHeader()->setHighlightSections(false);
        grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        grid->setIconSize(QSize(16, 16));
        v->addWidget(caption);
        v->addWidget(grid, 1);
        m_caption[i] = caption;
        m_grid[i] = grid;
        m_splitter->addWidget(panel);

        m_watch[i] = new TDirectoryWatch(this);
        connect(m_watch[i], &TDirectoryWatch::OnChange, this, [this, left] {
            SetFolder(m_folder[left ? 0 : 1], left);
        });
        connect(grid, &QTableView::doubleClicked, this, [this] { OpenModifiedPair(); });
        connect(grid, &QTableView::clicked, this, [this, left] { gridClicked(left); });
        connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, i](int value) {
            if (!m_compared || m_syncing)
                return;
            m_syncing = true;
            m_grid[1 - i]->verticalScrollBar()->setValue(value);
            m_syncing = false;
        });
    }
    const QFontMetrics fm(font());
    const int sizeWidth = fm.horizontalAdvance(QStringLiteral("    ") + TFolderListModel::formatSize(101376000LL * 1024)) + 8;
    const int timeWidth = fm.horizontalAdvance(TFolderListModel::formatTime(QDateTime(QDate(1999, 12, 30), QTime(23, 59)))
                                               + QStringLiteral("        "));
    for (QTableView *grid : m_grid) {
        grid->setColumnWidth(TFolderListModel::colSize, sizeWidth);
        grid->setColumnWidth(TFolderListModel::colModified, timeWidth);
        connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this, grid] {
            gridClicked(grid == m_grid[0]);
        });
    }
}

TFoldersFrame::~TFoldersFrame() = default;

QString TFoldersFrame::CaptionText(bool left) const
{
    return m_caption[left ? 0 : 1]->text();
}

void TFoldersFrame::bind(QAction *action, std::function<void()> handler)
{
    m_bindings.append(connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); }));
}

void TFoldersFrame::ActivateFolderView()
{
    DeactivateFolderView();
    m_active = true;
    TDuoscanCommands &c = *m_commands;
    c.FolderView->setToolTip(QStringLiteral("Toggle to File View"));
    c.Open1->setText(QStringLiteral("Op&en Folder 1"));
    c.Open2->setText(QStringLiteral("Ope&n Folder 2"));
    c.Open1->setToolTip(QStringLiteral("Open Folder 1"));
    c.Open2->setToolTip(QStringLiteral("Open Folder 2"));
    auto open = [this](bool left) {
        const QString title = left ? QStringLiteral("Open Folder 1") : QStringLiteral("Open Folder 2");
        QString start = m_folder[left ? 0 : 1];
        if (start.isEmpty())
            start = m_commands->Folder(left);
        const QString chosen = UserInteraction::current().chooseFolder(title, start);
        if (!chosen.isEmpty())
            SetFolder(chosen, left);
    };
    bind(c.Open1, [open] { open(true); });
    bind(c.Open2, [open] { open(false); });
    bind(c.Compare, [this] { CompareFolders(); });
    bind(c.CompareFiles, [this] { OpenModifiedPair(); });
    for (QAction *a : {c.Save1, c.Save2, c.SaveReport, c.HorzSplit, c.Find, c.FindNext, c.FindPrevious,
                       c.Replace, c.Undo, c.Redo, c.Cut, c.Copy, c.Paste, c.Next, c.Prev, c.Cancel,
                       c.FontCmd})
        a->setEnabled(false);
    for (QMenu *menu : {c.EditMenu, c.SearchMenu, c.OptionsMenu})
        if (menu)
            menu->setEnabled(false);
    for (QAction *a : {c.CopyBlockSeparator, c.CopyBlockRight, c.CopyBlockLeft, c.Next, c.Prev})
        a->setVisible(false);
    c.CompareFiles->setVisible(true);
    updateCommands();
    c.SetStatus(m_compared ? m_summary : QString());
    m_grid[0]->setFocus();
}

void TFoldersFrame::DeactivateFolderView()
{
    for (const QMetaObject::Connection &c : std::as_const(m_bindings))
        disconnect(c);
    m_bindings.clear();
    m_active = false;
}

void TFoldersFrame::updateCommands()
{
    if (!m_active)
        return;
    m_commands->Compare->setEnabled(!m_compared && m_list[0].count() > 0 && m_list[1].count() > 0);
    const int row = SelectedRow();
    m_commands->CompareFiles->setEnabled(m_compared && row >= 0 && row < m_list[0].count()
                                         && m_list[0].at(row).EntryKind == ekModified);
}

void TFoldersFrame::LoadFolder(const QString &path, bool left)
{
    const int i = left ? 0 : 1;
    m_model[i]->beginRefresh();
    const bool ok = m_list[i].load(path);
    if (!ok)
        m_list[i].clear();
    m_model[i]->endRefresh();
    m_caption[i]->setText(QStringLiteral("  ") + path + (ok ? QString() : QStringLiteral("   (folder not found)")));
    fitColumns();
    if (!ok)
        m_commands->SetStatus(QStringLiteral("Folder no longer exists: %1").arg(path));
    updateCommands();
}

bool TFoldersFrame::SetFolder(const QString &path, bool left)
{
    const int i = left ? 0 : 1;
    const bool exists = QFileInfo(path).isDir();
    if (!exists && path != m_folder[i])
        return false;
    m_folder[i] = QDir::cleanPath(path);
    m_commands->Folder(left) = m_folder[i];
    if (exists) {
        try {
            m_watch[i]->SetDirectory(m_folder[i]);
            m_watch[i]->SetActive(true);
        } catch (const AppError &) {
            // It vanished in between: shown as missing below.
        }
    } else {
        m_watch[i]->SetActive(false);
    }
    const bool wasCompared = m_compared;
    m_compared = false;
    m_commands->SetStatus(QString());
    LoadFolder(m_folder[i], left);
    // The other side loses its placeholder rows.
    if (wasCompared && !m_folder[1 - i].isEmpty())
        LoadFolder(m_folder[1 - i], !left);
    updateCommands();
    return exists;
}

void TFoldersFrame::CompareFolders()
{
    if (m_list[0].count() == 0 && m_list[1].count() == 0)
        return;
    if (m_compared) {
        // Start again from the plain listings.
        LoadFolder(m_folder[0], true);
        LoadFolder(m_folder[1], false);
    }
    m_model[0]->beginRefresh();
    m_model[1]->beginRefresh();
    const TFolderCounts counts = TFolderList::merge(m_list[0], m_list[1]);
    m_model[0]->endRefresh();
    m_model[1]->endRefresh();
    m_compared = true;
    m_summary = counts.summary();
    m_commands->SetStatus(m_summary);
    const int row = std::max(0, SelectedRow());
    SelectRow(row);
    updateCommands();
    if (m_active)
        m_commands->Compare->setEnabled(false);
}

int TFoldersFrame::SelectedRow() const
{
    const QTableView *grid = m_grid[1]->hasFocus() ? m_grid[1] : m_grid[0];
    const QModelIndex index = grid->currentIndex();
    return index.isValid() ? index.row() : -1;
}

void TFoldersFrame::SelectRow(int row)
{
    for (QTableView *grid : m_grid)
        if (row >= 0 && row < grid->model()->rowCount())
            grid->setCurrentIndex(grid->model()->index(row, 0));
    updateCommands();
}

void TFoldersFrame::gridClicked(bool left)
{
    if (m_syncing)
        return;
    QTableView *grid = m_grid[left ? 0 : 1];
    if (m_compared && grid->currentIndex().isValid()) {
        m_syncing = true;
        QTableView *other = m_grid[left ? 1 : 0];
        const int row = grid->currentIndex().row();
        if (row < other->model()->rowCount())
            other->setCurrentIndex(other->model()->index(row, 0));
        m_syncing = false;
    }
    updateCommands();
}

void TFoldersFrame::OpenModifiedPair()
{
    const int row = SelectedRow();
    if (!m_compared || row < 0 || row >= m_list[0].count() || m_list[0].at(row).EntryKind != ekModified)
        return;
    if (OnOpenFilePair)
        OnOpenFilePair(withSlash(m_folder[0]) + m_list[0].at(row).Name,
                       withSlash(m_folder[1]) + m_list[1].at(row).Name);
}

void TFoldersFrame::fitColumns()
{
    for (QTableView *grid : m_grid) {
        const int rest = grid->viewport()->width() - grid->columnWidth(TFolderListModel::colSize)
                         - grid->columnWidth(TFolderListModel::colModified);
        grid->setColumnWidth(TFolderListModel::colName, std::max(80, rest));
    }
}

void TFoldersFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int total = m_splitter->width();
    m_splitter->setSizes({total / 2, total - total / 2});
    fitColumns();
}
