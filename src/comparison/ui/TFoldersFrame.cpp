#include "TFoldersFrame.h"

#include "AppError.h"
#include "TDirectoryWatch.h"
#include "TDuoscanCommands.h"
#include "TFolderListModel.h"
#include "UserInteraction.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScopedValueRollback>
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
        if (selected) {
            // The kind's colour stays readable under the selection's.
            const QColor mark = opt.palette.color(QPalette::Active, QPalette::Highlight);
            const qreal m = (opt.state & QStyle::State_HasFocus) || (opt.state & QStyle::State_Active) ? 0.45 : 0.3;
            back = QColor::fromRgbF(back.redF() * (1 - m) + mark.redF() * m, back.greenF() * (1 - m) + mark.greenF() * m,
                                    back.blueF() * (1 - m) + mark.blueF() * m);
        }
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
        const QVariant fore = index.data(Qt::ForegroundRole);
        opt.palette.setColor(QPalette::Text, fore.isValid() ? fore.value<QColor>() : QColor(Qt::black));
        // Drawn with this option as it is: the base class would fetch the row's
        // background again and paint it over the selection.
        const QWidget *widget = opt.widget;
        (widget ? widget->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    }
};

QString withSlash(const QString &path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

// A grid that says how to choose a folder while it has none.
class TFolderGrid : public QTableView
{
public:
    TFolderGrid(bool left, QWidget *parent) : QTableView(parent), m_left(left) {}
    std::function<bool()> ShowHint;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QTableView::paintEvent(event);
        if (!model() || model()->rowCount() > 0 || !ShowHint || !ShowHint())
            return;
        QPainter p(viewport());
        p.setPen(palette().color(QPalette::PlaceholderText));
        p.drawText(viewport()->rect().adjusted(16, 24, -16, -16), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                   TFoldersFrame::HintText(m_left));
    }

private:
    bool m_left;
};

} // namespace

QString TFoldersFrame::HintText(bool left)
{
    if (!left)
        return QStringLiteral("No folder chosen.\n\nOpen Folder 2 (Ctrl+2) chooses the folder to compare with "
                              "folder 1.");
    return QStringLiteral("No folder chosen.\n\nOpen Folder 1 (Ctrl+1) and Open Folder 2 (Ctrl+2) choose the two "
                          "folders, Compare (F9) compares them. Or drop two folders on the window.\n\nWhile two "
                          "files are compared, F6 offers to compare the folders they are in.");
}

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
        auto *grid = new TFolderGrid(left, panel);
        grid->ShowHint = [this, i] { return m_folder[i].isEmpty(); };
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
            const int k = left ? 0 : 1;
            // Reading a file (the content check does) changes its access time, which
            // the watch reports too: only a changed listing reloads the side.
            TFolderList fresh;
            if (fresh.load(m_folder[k]) && fresh.sameEntries(m_list[k]))
                return;
            SetFolder(m_folder[k], left);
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
    m_check = new TContentCheck(this);
    connect(m_check, &TContentCheck::checked, this, &TFoldersFrame::contentChecked);
    connect(m_check, &TContentCheck::finished, this, [this] { showSummary(); });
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

TFoldersFrame::~TFoldersFrame()
{
    m_check->cancel();
}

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
        if (!chosen.isEmpty()) {
            m_descent.clear();
            SetFolder(chosen, left);
        }
    };
    bind(c.Open1, [open] { open(true); });
    bind(c.Open2, [open] { open(false); });
    bind(c.Compare, [this] { CompareFolders(); });
    bind(c.CompareFiles, [this] { OpenModifiedPair(); });
    bind(c.ParentFolder, [this] { ParentFolder(); });
    c.ParentFolder->setVisible(true);
    for (QAction *a : {c.Save1, c.Save2, c.SaveReport, c.HorzSplit, c.Find, c.FindNext, c.FindPrevious,
                       c.Replace, c.Undo, c.Redo, c.Cut, c.Copy, c.Paste, c.Next, c.Prev, c.Cancel,
                       c.FontCmd, c.GoToLineCmd})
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
    m_commands->CompareFiles->setEnabled(
        isFolderPair(row)
        || (m_compared && row >= 0 && row < m_list[0].count() && !m_list[0].at(row).IsDir
            && m_list[0].at(row).EntryKind == ekModified));
    m_commands->ParentFolder->setEnabled(CanGoUp());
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
    m_nameWidth = 0;
    fitColumns();
    if (!ok && m_active)
        m_commands->SetStatus(QStringLiteral("Folder no longer exists: %1").arg(path));
    updateCommands();
}

bool TFoldersFrame::SetFolder(const QString &path, bool left)
{
    const int i = left ? 0 : 1;
    const bool exists = QFileInfo(path).isDir();
    if (!exists && path != m_folder[i])
        return false;
    // Another folder chosen from outside starts a new descent.
    if (!m_descending && QDir::cleanPath(path) != m_folder[i])
        m_descent.clear();
    m_check->cancel();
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
    if (m_active)
        m_commands->SetStatus(QString());
    LoadFolder(m_folder[i], left);
    // The other side loses its placeholder rows.
    if (wasCompared && !m_folder[1 - i].isEmpty())
        LoadFolder(m_folder[1 - i], !left);
    updateCommands();
    emit FoldersChanged();
    return exists;
}

void TFoldersFrame::CompareFolders()
{
    if (m_list[0].count() == 0 && m_list[1].count() == 0)
        return;
    m_check->cancel();
    if (m_compared) {
        // Start again from the plain listings.
        LoadFolder(m_folder[0], true);
        LoadFolder(m_folder[1], false);
    }
    m_model[0]->beginRefresh();
    m_model[1]->beginRefresh();
    m_counts = TFolderList::merge(m_list[0], m_list[1]);
    m_model[0]->endRefresh();
    m_model[1]->endRefresh();
    m_compared = true;
    m_nameWidth = 0;
    fitColumns();
    showSummary();
    startContentCheck();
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

bool TFoldersFrame::isFolderPair(int row) const
{
    if (!m_compared || row < 0 || row >= m_list[0].count() || row >= m_list[1].count())
        return false;
    const TFolderRec &a = m_list[0].at(row);
    const TFolderRec &b = m_list[1].at(row);
    return a.IsDir && b.IsDir && !a.isPlaceholder() && !b.isPlaceholder();
}

void TFoldersFrame::OpenModifiedPair()
{
    const int row = SelectedRow();
    if (isFolderPair(row)) {
        DescendInto(row);
        return;
    }
    if (!m_compared || row < 0 || row >= m_list[0].count() || m_list[0].at(row).EntryKind != ekModified)
        return;
    if (OnOpenFilePair)
        OnOpenFilePair(withSlash(m_folder[0]) + m_list[0].at(row).Name,
                       withSlash(m_folder[1]) + m_list[1].at(row).Name);
}

bool TFoldersFrame::DescendInto(int row)
{
    if (!isFolderPair(row))
        return false;
    const QString folder1 = withSlash(m_folder[0]) + m_list[0].at(row).Name;
    const QString folder2 = withSlash(m_folder[1]) + m_list[1].at(row).Name;
    m_descent.append({m_folder[0], m_folder[1], row});
    {
        QScopedValueRollback descending(m_descending, true);
        SetFolder(folder1, true);
        SetFolder(folder2, false);
    }
    CompareFolders();
    SelectRow(0);
    return true;
}

bool TFoldersFrame::ParentFolder()
{
    if (m_descent.isEmpty())
        return false;
    const Descent back = m_descent.takeLast();
    {
        QScopedValueRollback descending(m_descending, true);
        SetFolder(back.Folder1, true);
        SetFolder(back.Folder2, false);
    }
    CompareFolders();
    SelectRow(back.Row);
    m_grid[0]->scrollTo(m_model[0]->index(std::max(0, back.Row), 0));
    return true;
}

void TFoldersFrame::startContentCheck()
{
    std::vector<TContentCheck::Job> jobs;
    // Files first: they are quick and say the most.
    for (bool dirs : {false, true})
        for (int r = 0; r < m_list[0].count(); ++r) {
            const TFolderRec &a = m_list[0].at(r);
            if (a.Checking && a.IsDir == dirs)
                jobs.push_back({r, withSlash(m_folder[0]) + a.Name, withSlash(m_folder[1]) + m_list[1].at(r).Name,
                                a.IsDir});
        }
    m_check->start(std::move(jobs));
}

void TFoldersFrame::contentChecked(int row, bool differs)
{
    if (!m_compared || row < 0 || row >= m_list[0].count() || row >= m_list[1].count())
        return;
    TFolderRec &a = m_list[0].at(row);
    TFolderRec &b = m_list[1].at(row);
    if (!a.Checking)
        return;
    a.Checking = b.Checking = false;
    --m_counts.Checking;
    if (differs) {
        a.EntryKind = b.EntryKind = ekModified;
        --m_counts.Equal;
        ++(a.IsDir ? m_counts.DirsModified : m_counts.FilesModified);
    }
    m_model[0]->rowChanged(row);
    m_model[1]->rowChanged(row);
    showSummary();
    updateCommands();
}

void TFoldersFrame::showSummary()
{
    if (!m_compared)
        return;
    m_summary = m_counts.summary();
    if (m_active)
        m_commands->SetStatus(m_summary);
}

void TFoldersFrame::fitColumns()
{
    if (m_nameWidth == 0) {
        // Size and time fit what they show; the names take the rest (a longer name
        // is shortened with "...", its tooltip shows it whole).
        const QFontMetrics fm(m_grid[0]->font());
        int widest = fm.horizontalAdvance(QStringLiteral("Name"));
        qint64 largest = 0;
        for (const TFolderList &list : m_list)
            for (const TFolderRec &rec : list.records()) {
                widest = std::max(widest, fm.horizontalAdvance(rec.Name));
                if (!rec.IsDir)
                    largest = std::max(largest, rec.Size);
            }
        m_nameWidth = widest + m_grid[0]->iconSize().width() + 24;
        const int sizeWidth = std::max(fm.horizontalAdvance(QStringLiteral("Size")),
                                       fm.horizontalAdvance(TFolderListModel::formatSize(largest)))
                              + 24;
        const int timeWidth = std::max(fm.horizontalAdvance(QStringLiteral("Modified")),
                                       fm.horizontalAdvance(TFolderListModel::formatTime(
                                           QDateTime(QDate(2000, 12, 28), QTime(23, 59)))))
                              + 24;
        for (QTableView *grid : m_grid) {
            grid->setColumnWidth(TFolderListModel::colSize, sizeWidth);
            grid->setColumnWidth(TFolderListModel::colModified, timeWidth);
        }
    }
    for (QTableView *grid : m_grid) {
        const int width = grid->viewport()->width();
        const int rest = width - grid->columnWidth(TFolderListModel::colSize)
                         - grid->columnWidth(TFolderListModel::colModified);
        // The rest of the width; in a narrow grid a third at least stays with the names.
        grid->setColumnWidth(TFolderListModel::colName, std::max({80, rest, std::min(m_nameWidth, width / 3)}));
    }
}

void TFoldersFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int total = m_splitter->width();
    m_splitter->setSizes({total / 2, total - total / 2});
    fitColumns();
}
