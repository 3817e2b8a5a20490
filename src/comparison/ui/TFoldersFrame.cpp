/*
 * Shows two folder trees side by side and compares them, with one shared TFolderTree filled by a
 * TFolderCompareJob. The model follows the job, and a filter sits over the model. Both tree views
 * show that one filter and share one selection model. The left view shows the columns before
 * colName2 and the right view shows the rest. Scrolling, expanding and collapsing are mirrored
 * between the views through an m_syncing guard. Relative paths in m_keepExpanded and
 * m_keepSelected carry the expansion and the selection across each rebuild, and restoreRows
 * reapplies them as rows arrive. Watches and a debounce timer start a new comparison when a side
 * changes on disk.
 */
#include "TFoldersFrame.h"

#include "AppError.h"
#include "TDirectoryWatch.h"
#include "TDuoscanCommands.h"
#include "TFolderCompareJob.h"
#include "TFolderTreeModel.h"
#include "UserInteraction.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Selected rows keep their colour, lightened, so the kind stays readable.
class TFolderRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // initStyleOption fills in the text, icon and colours that the model gives this index.
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        QColor back = index.data(Qt::BackgroundRole).value<QColor>();
        const bool selected = opt.state & QStyle::State_Selected;
        if (selected) {
            // The kind's colour stays readable under the selection's.
            const QColor mark = opt.palette.color(QPalette::Active, QPalette::Highlight);
            // The blend weight is stronger while the view is active. For example, with m = 0.45, a
            // red channel of 1.0 under a highlight red of 0.0 becomes 0.55.
            const qreal m = (opt.state & QStyle::State_HasFocus) || (opt.state & QStyle::State_Active) ? 0.45 : 0.3;
            back = QColor::fromRgbF(back.redF() * (1 - m) + mark.redF() * m, back.greenF() * (1 - m) + mark.greenF() * m,
                                    back.blueF() * (1 - m) + mark.blueF() * m);
        }
        // The blended colour is painted here once. The style call below is then kept from painting
        // any background of its own.
        painter->fillRect(opt.rect, back);
        if (selected) {
            painter->save();
            painter->setPen(opt.palette.color(QPalette::Dark));
            painter->drawLine(opt.rect.topLeft(), opt.rect.topRight());
            painter->drawLine(opt.rect.bottomLeft(), opt.rect.bottomRight());
            // The frame spans the three columns of one side.
            if (index.column() % 3 == 0)
                painter->drawLine(opt.rect.topLeft(), opt.rect.bottomLeft());
            // Only the left edge of a column whose index is a multiple of three, and the right
            // edge of the one two after it, are drawn, so one frame closes around a side's row.
            if (index.column() % 3 == 2)
                painter->drawLine(opt.rect.topRight(), opt.rect.bottomRight());
            painter->restore();
        }
        // Without these flags the style would paint its own highlight over the blended fill and
        // recolour the text.
        opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        opt.backgroundBrush = Qt::NoBrush;
        const QVariant fore = index.data(Qt::ForegroundRole);
        // Text takes the row's ForegroundRole colour, and black when the model gives none.
        opt.palette.setColor(QPalette::Text, fore.isValid() ? fore.value<QColor>() : QColor(Qt::black));
        // Drawn with this option as it is: the base class would fetch the row's
        // background again and paint it over the selection.
        const QWidget *widget = opt.widget;
        (widget ? widget->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    }
};

// A tree that says how to choose a folder while it has none.
class TFolderTreeView : public QTreeView
{
public:
    TFolderTreeView(bool left, QWidget *parent) : QTreeView(parent), m_left(left) {}
    std::function<bool()> ShowHint;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QTreeView::paintEvent(event);
        // The hint shows only when the tree has no rows at all and ShowHint reports that this side
        // has no folder. An empty comparison result with a folder chosen stays blank.
        if (!model() || model()->rowCount() > 0 || !ShowHint || !ShowHint())
            return;
        QPainter p(viewport());
        p.setPen(palette().color(QPalette::PlaceholderText));
        // The margins keep the wrapped text clear of the viewport edges, 24 pixels down from the
        // top.
        p.drawText(viewport()->rect().adjusted(16, 24, -16, -16), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                   TFoldersFrame::HintText(m_left));
    }

private:
    // Picks which HintText is drawn: the full instructions on the left, a short note on the right.
    bool m_left;
};

} // namespace

QString TFoldersFrame::HintText(bool left)
{
    // The right side only points at Ctrl+2, because the left side already explains both keys and
    // the drop.
    if (!left)
        return QStringLiteral("No folder chosen.\n\nOpen Folder 2 (Ctrl+2) chooses the folder to compare with "
                              "folder 1.");
    return QStringLiteral("No folder chosen.\n\nOpen Folder 1 (Ctrl+1) and Open Folder 2 (Ctrl+2) choose the two "
                          "folders; they are compared as soon as both are chosen. Or drop two folders on the "
                          "window.\n\nWhile two files are compared, F6 offers to compare the folders they are in.");
}

TFoldersFrame::TFoldersFrame(TDuoscanCommands *commands, QWidget *parent)
    : QWidget(parent), m_commands(commands)
{
    // The job is a child of this widget. Everything else here hangs off m_tree, which the job
    // fills and the model reads.
    m_job = new TFolderCompareJob(this);
    m_model = new TFolderTreeModel(&m_tree, m_commands, this);
    // The model must follow the job before any comparison starts, so rows appear as the job adds
    // nodes.
    m_model->follow(m_job);
    m_filter = new TFolderDiffFilter(&m_tree, this);
    m_filter->setSourceModel(m_model);
    connect(m_job, &TFolderCompareJob::finished, this, &TFoldersFrame::finished);
    // Each batch of rows that the model inserts is checked against the kept paths. This reapplies
    // expansion and selection while a comparison is still filling the tree.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &parent, int first, int last) {
        restoreRows(first, last - first + 1, m_model->nodeOf(parent));
    });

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
        auto *view = new TFolderTreeView(left, panel);
        // Captures the side index, so the hint follows m_folder[i] at each paint without being
        // told when it changes.
        view->ShowHint = [this, i] { return m_folder[i].isEmpty(); };
        view->setObjectName(left ? QStringLiteral("sgFolder1") : QStringLiteral("sgFolder2"));
        view->setModel(m_filter);
        view->setItemDelegate(new TFolderRowDelegate(view));
        view->setUniformRowHeights(true);
        view->setAllColumnsShowFocus(true);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setExpandsOnDoubleClick(false);
        view->setWordWrap(false);
        view->setIconSize(QSize(16, 16));
        view->header()->setStretchLastSection(false);
        view->header()->setHighlightSections(false);
        view->header()->setSectionsMovable(false);
        view->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Both views hold every column. The left view hides colName2 and all after it, and the
        // right view hides all before it.
        for (int c = 0; c < TFolderTreeModel::ColumnCount; ++c)
            view->setColumnHidden(c, left ? c >= TFolderTreeModel::colName2 : c < TFolderTreeModel::colName2);
        if (!left)
            view->setTreePosition(TFolderTreeModel::colName2);
        v->addWidget(caption);
        v->addWidget(view, 1);
        m_caption[i] = caption;
        m_view[i] = view;
        // Viewport resizes come back through eventFilter so the name columns can be refitted.
        view->viewport()->installEventFilter(this);
        m_splitter->addWidget(panel);

        // One watch per side. Any change schedules a debounced rescan, not an immediate one.
        m_watch[i] = new TDirectoryWatch(this);
        connect(m_watch[i], &TDirectoryWatch::OnChange, this, &TFoldersFrame::scheduleRescan);
        connect(view, &QTreeView::doubleClicked, this, [this] { OpenModifiedPair(); });
        connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, i](int value) {
            // Setting the other bar emits its own valueChanged. The guard stops that echo from
            // setting this bar back.
            if (m_syncing)
                return;
            m_syncing = true;
            m_view[1 - i]->verticalScrollBar()->setValue(value);
            m_syncing = false;
        });
        // A folder opens and closes on both sides at once.
        connect(view, &QTreeView::expanded, this, [this, i](const QModelIndex &index) {
            const int node = m_model->nodeOf(m_filter->mapToSource(index));
            // Node 0 is the root and has no relative path. The set ignores the duplicate insert
            // that the mirrored expand sends from the other view.
            if (node > 0)
                m_keepExpanded.insert(m_tree.relativePath(node));
            if (!m_syncing) {
                m_syncing = true;
                // The other view gets the same proxy index, because both views show the same
                // filter model.
                m_view[1 - i]->expand(index);
                m_syncing = false;
            }
        });
        connect(view, &QTreeView::collapsed, this, [this, i](const QModelIndex &index) {
            const int node = m_model->nodeOf(m_filter->mapToSource(index));
            if (node > 0)
                m_keepExpanded.remove(m_tree.relativePath(node));
            if (!m_syncing) {
                m_syncing = true;
                m_view[1 - i]->collapse(index);
                m_syncing = false;
            }
        });
    }
    // One selection for both sides: a row selected on one is selected on the other.
    QItemSelectionModel *own = m_view[1]->selectionModel();
    // The right view drops its own selection model for the left one. setSelectionModel does not
    // delete the one it replaces, hence the delete after it.
    m_view[1]->setSelectionModel(m_view[0]->selectionModel());
    delete own;
    // The current row is remembered by relative path, so it can be found again after the tree is
    // rebuilt. A cleared selection (node 0) keeps the last path.
    connect(m_view[0]->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        const int node = SelectedNode();
        if (node > 0)
            m_keepSelected = m_tree.relativePath(node);
        updateCommands();
    });

    m_progress = new QTimer(this);
    // Progress is polled every 250 ms while the job runs. showProgress stops the timer once the
    // job is done.
    m_progress->setInterval(250);
    connect(m_progress, &QTimer::timeout, this, &TFoldersFrame::showProgress);
    m_rescan = new QTimer(this);
    // Each change restarts this single-shot timer, so a burst of file events leads to one
    // comparison 500 ms after the last event.
    m_rescan->setSingleShot(true);
    m_rescan->setInterval(500);
    connect(m_rescan, &QTimer::timeout, this, [this] {
        // Changes seen before any comparison, or after the tree was cleared, are ignored.
        if (m_compared)
            CompareFolders();
    });
    fitColumns();
}

TFoldersFrame::~TFoldersFrame()
{
    // The job is deleted only by the QWidget base destructor, which runs after m_tree has been
    // destroyed. Cancelling here stops it while the tree still exists.
    m_job->cancel();
}

QString TFoldersFrame::CaptionText(bool left) const
{
    return m_caption[left ? 0 : 1]->text();
}

bool TFoldersFrame::Checking() const
{
    return m_job->running();
}

void TFoldersFrame::bind(QAction *action, std::function<void()> handler)
{
    // The connection is kept so DeactivateFolderView can cut it. The same actions are rebound by
    // the file view.
    m_bindings.append(connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); }));
}

void TFoldersFrame::ActivateFolderView()
{
    // Drops any earlier bindings first. Activating twice would otherwise run each handler twice.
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
        // The dialog opens at this side's folder, or at the folder remembered in the commands when
        // none is set yet. Cancelling the dialog yields an empty path and changes nothing.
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
    bind(c.Cancel, [this] { CancelCompare(); });
    bind(c.CompareFiles, [this] { OpenModifiedPair(); });
    bind(c.ExpandDifferences, [this] { ExpandAllDifferences(); });
    bind(c.OnlyDifferences, [this] {
        // Once the user toggles the filter, the automatic switch for large trees no longer
        // overrides the choice.
        m_filterChosen = true;
        SetOnlyDifferences(m_commands->OnlyDifferences->isChecked());
    });
    // The options of the comparison apply to the contents of the files too.
    for (QAction *option : {c.IgnoreBlanks, c.IgnoreCase})
        bind(option, [this] {
            // Only a tree already compared is compared again. Before that, the options are just
            // read by the next comparison.
            if (m_compared)
                CompareFolders();
        });
    // These actions belong to the file view and stay disabled while the folder view is shown.
    for (QAction *a : {c.Save, c.SaveAs, c.Save1, c.Save2, c.SaveReport, c.HorzSplit, c.Find, c.FindNext,
                       c.FindPrevious, c.Replace, c.Undo, c.Redo, c.Cut, c.Copy, c.Paste, c.Next, c.Prev, c.FontCmd,
                       c.GoToLineCmd, c.ShowDiffsOnly})
        a->setEnabled(false);
    for (QMenu *menu : {c.EditMenu, c.SearchMenu})
        if (menu)
            menu->setEnabled(false);
    if (c.OptionsMenu)
        c.OptionsMenu->setEnabled(true);
    c.IgnoreBlanks->setEnabled(true);
    c.IgnoreCase->setEnabled(true);
    for (QAction *a : {c.CopyBlockSeparator, c.CopyBlockRight, c.CopyBlockLeft, c.Next, c.Prev, c.BackToFolders})
        a->setVisible(false);
    for (QAction *a : {c.CompareFiles, c.OnlyDifferences, c.ExpandDifferences})
        a->setVisible(true);
    updateCommands();
    c.SetStatus(m_summary);
    // A comparison may have run while the file view was shown. Restarting the poll puts its
    // progress back in the status line.
    if (Checking())
        m_progress->start();
    m_view[0]->setFocus();
}

void TFoldersFrame::DeactivateFolderView()
{
    // Only connections made through bind are cut. Connections made in the constructor stay.
    for (const QMetaObject::Connection &c : std::as_const(m_bindings))
        disconnect(c);
    m_bindings.clear();
    m_active = false;
    for (QAction *a : {m_commands->OnlyDifferences, m_commands->ExpandDifferences})
        a->setVisible(false);
}

void TFoldersFrame::updateCommands()
{
    // The commands are shared with the file view, so they are left alone while that view is
    // active.
    if (!m_active)
        return;
    TDuoscanCommands &c = *m_commands;
    c.Compare->setEnabled(!m_folder[0].isEmpty() && !m_folder[1].isEmpty());
    c.Cancel->setEnabled(Checking());
    const int node = SelectedNode();
    bool pair = false;
    if (node > 0) {
        const TFolderNode &n = m_tree.node(node);
        // A selected folder counts as a pair because CompareFiles toggles its expansion. A file
        // counts only when both sides exist and are plain files.
        pair = m_tree.isFolder(node)
               || (n.Side[0].exists() && n.Side[1].exists() && n.Side[0].Type == etFile && n.Side[1].Type == etFile);
    }
    c.CompareFiles->setEnabled(m_compared && pair);
    c.ExpandDifferences->setEnabled(m_compared);
    c.OnlyDifferences->setEnabled(true);
    c.OnlyDifferences->setChecked(m_filter->onlyDifferences());
}

TFolderScanOptions TFoldersFrame::options() const
{
    TFolderScanOptions o;
    o.IgnoreCase = m_commands->IgnoreCase->isChecked();
    o.IgnoreBlanks = m_commands->IgnoreBlanks->isChecked();
    o.FoldCase = true;
    o.ListOneSided = true;
    return o;
}

bool TFoldersFrame::SetFolders(const QString &path1, const QString &path2)
{
    // The && stops at the first side that fails, so the right side is left unchanged when the left
    // one is rejected. CompareFolders still runs and returns at once if a side is empty.
    const bool ok = setSide(path1, true) && setSide(path2, false);
    CompareFolders();
    return ok;
}

bool TFoldersFrame::SetFolder(const QString &path, bool left)
{
    if (!setSide(path, left))
        return false;
    // A side left empty clears the tree, so both views show their hints again, and drops the old
    // summary.
    if (!m_folder[0].isEmpty() && !m_folder[1].isEmpty()) {
        CompareFolders();
    } else {
        m_job->cancel();
        m_model->beginRefresh();
        m_tree.reset(QString(), QString());
        m_model->endRefresh();
        m_compared = false;
        m_summary.clear();
        updateCommands();
    }
    // A missing folder that equals the one already shown is accepted by setSide but still reported
    // as false here.
    return QFileInfo(path).isDir();
}

bool TFoldersFrame::setSide(const QString &path, bool left)
{
    const int i = left ? 0 : 1;
    const bool exists = QFileInfo(path).isDir();
    // A missing path is accepted only when it is the folder already shown, so that side keeps its
    // path and is marked as not found.
    if (!exists && path != m_folder[i])
        return false;
    const QString clean = QDir::cleanPath(path);
    if (clean != m_folder[i]) {
        // Other folders: nothing to keep from what was expanded before.
        m_keepExpanded.clear();
        m_keepSelected.clear();
    }
    m_folder[i] = clean;
    // Folder returns a reference, so this writes the path back into the commands, where it is
    // saved with the settings.
    m_commands->Folder(left) = m_folder[i];
    if (exists) {
        try {
            m_watch[i]->SetDirectory(m_folder[i]);
            m_watch[i]->SetWatchSubDirs(true);
            m_watch[i]->SetActive(true);
        } catch (const AppError &) {
            // It vanished in between: shown as missing below.
        }
    } else {
        // A side that is not a folder is not watched.
        m_watch[i]->SetActive(false);
    }
    // The caption marks a missing folder, and CompareFolders later replaces that with its own
    // check.
    m_caption[i]->setText(QStringLiteral("  ") + m_folder[i] + (exists ? QString() : QStringLiteral("   (folder not found)")));
    emit FoldersChanged();
    return true;
}

void TFoldersFrame::CompareFolders()
{
    if (m_folder[0].isEmpty() || m_folder[1].isEmpty())
        return;
    // A pending rescan would only repeat the work started here.
    m_rescan->stop();
    m_job->cancel();
    for (int i = 0; i < 2; ++i) {
        const QFileInfo info(m_folder[i]);
        // The folder has to be listable, which needs read and execute access. Otherwise the tree
        // is cleared and the side's caption and the status line say why.
        if (info.isDir() && info.isReadable() && info.isExecutable())
            continue;
        m_model->beginRefresh();
        m_tree.reset(QString(), QString());
        m_model->endRefresh();
        m_compared = false;
        const bool exists = info.isDir();
        m_caption[i]->setText(QStringLiteral("  ") + m_folder[i]
                              + (exists ? QStringLiteral("   (cannot be read)") : QStringLiteral("   (folder not found)")));
        m_summary = (exists ? QStringLiteral("Folder cannot be read: %1") : QStringLiteral("Folder no longer exists: %1"))
                        .arg(m_folder[i]);
        if (m_active)
            m_commands->SetStatus(m_summary);
        updateCommands();
        return;
    }
    for (int i = 0; i < 2; ++i)
        m_caption[i]->setText(QStringLiteral("  ") + m_folder[i]);
    // The rows that come back are expanded and selected as they were.
    const QString selected = m_keepSelected;
    m_model->beginRefresh();
    m_job->start(&m_tree, m_folder[0], m_folder[1], options());
    m_model->endRefresh();
    m_keepSelected = selected;
    m_compared = true;
    m_cancelled = false;
    m_summary.clear();
    showProgress();
    m_progress->start();
    updateCommands();
}

void TFoldersFrame::CancelCompare()
{
    // Nothing is done when no job was running to cancel.
    if (!m_job->cancel())
        return;
    m_progress->stop();
    m_cancelled = true;
    // The empty refresh makes the views take up the partial tree as it stands, which collapses
    // every row. The loop below expands the kept rows again.
    m_model->beginRefresh();
    m_model->endRefresh();
    // Iterates over a copy, because each Expand emits expanded and inserts into m_keepExpanded
    // while the loop runs.
    for (const QString &path : QSet<QString>(m_keepExpanded))
        Expand(NodeAt(path));
    SelectNode(NodeAt(m_keepSelected));
    m_summary = QStringLiteral("  Compare cancelled.") + m_tree.counts().summary();
    if (m_active)
        m_commands->SetStatus(m_summary);
    updateCommands();
}

void TFoldersFrame::showProgress()
{
    if (!Checking()) {
        m_progress->stop();
        return;
    }
    // A large tree shows its differences only, unless the user chose otherwise.
    if (!m_filterChosen && !m_filter->onlyDifferences() && m_tree.count() > LargeTree)
        SetOnlyDifferences(true);
    const QLocale locale;
    m_summary = QStringLiteral("  Comparing ... %1 entries, %2 files to compare  (Esc cancels)")
                    .arg(locale.toString(m_tree.count() - 1), locale.toString(m_tree.pendingFiles()));
    if (m_active)
        m_commands->SetStatus(m_summary);
}

void TFoldersFrame::finished()
{
    m_progress->stop();
    // Repeats the large-tree check for a comparison that finished before the first progress tick.
    if (!m_filterChosen && !m_filter->onlyDifferences() && m_tree.count() > LargeTree)
        SetOnlyDifferences(true);
    m_summary = m_tree.counts().summary();
    if (m_active)
        m_commands->SetStatus(m_summary);
    updateCommands();
}

void TFoldersFrame::scheduleRescan()
{
    if (m_compared)
        m_rescan->start();
}

void TFoldersFrame::restoreRows(int first, int count, int parent)
{
    // Nothing is kept, which is the case right after a folder changes, so the rows are not walked.
    if (m_keepExpanded.isEmpty() && m_keepSelected.isEmpty())
        return;
    const auto &children = m_tree.node(parent).Children;
    // The inserted model rows are taken as positions in the parent's Children list. The bound
    // stops at the list's end if the two disagree.
    for (int r = first; r < first + count && r < int(children.size()); ++r) {
        const int node = children[size_t(r)];
        const QString path = m_tree.relativePath(node);
        if (m_keepExpanded.contains(path))
            Expand(node);
        if (path == m_keepSelected)
            SelectNode(node);
    }
}

QModelIndex TFoldersFrame::viewIndex(int node, int column) const
{
    // The result is invalid when the filter hides the node, and callers then do nothing.
    return m_filter->mapFromSource(m_model->indexOf(node, column));
}

int TFoldersFrame::SelectedNode() const
{
    const QModelIndex index = m_view[0]->selectionModel()->currentIndex();
    return index.isValid() ? m_model->nodeOf(m_filter->mapToSource(index)) : 0;
}

void TFoldersFrame::SelectNode(int node)
{
    const QModelIndex index = viewIndex(node);
    if (!index.isValid())
        return;
    // The selection model is shared, so this selects the row in both views. Scrolling the left
    // view moves the right one through the scroll sync.
    m_view[0]->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_view[0]->scrollTo(index);
    updateCommands();
}

int TFoldersFrame::NodeAt(const QString &relativePath) const
{
    // An empty path, or a tree with only its root, gives -1.
    if (relativePath.isEmpty() || m_tree.count() <= 1)
        return -1;
    int node = 0;
    // The path is walked one part at a time from the root. For example, "sub/a.txt" first finds
    // the child "sub", then its child "a.txt". A missing part ends the walk with -1.
    for (const QString &part : relativePath.split(QLatin1Char('/'))) {
        int found = -1;
        for (int child : m_tree.node(node).Children) {
            const TFolderNode &n = m_tree.node(child);
            // Names are matched on the left side, or on the right side for entries that exist only
            // there.
            if (n.Side[0].Name == part || (!n.Side[0].exists() && n.Side[1].Name == part)) {
                found = child;
                break;
            }
        }
        if (found < 0)
            return -1;
        node = found;
    }
    return node;
}

bool TFoldersFrame::IsExpanded(int node) const
{
    const QModelIndex index = viewIndex(node);
    // Counts as expanded only when both views show it expanded.
    return index.isValid() && m_view[0]->isExpanded(index) && m_view[1]->isExpanded(index);
}

void TFoldersFrame::Expand(int node, bool expanded)
{
    const QModelIndex index = viewIndex(node);
    if (!index.isValid())
        return;
    // Only the left view is changed. Its expanded or collapsed signal mirrors the change to the
    // right view and updates m_keepExpanded.
    if (expanded)
        m_view[0]->expand(index);
    else
        m_view[0]->collapse(index);
}

void TFoldersFrame::OpenModifiedPair()
{
    const int node = SelectedNode();
    if (!m_compared || node <= 0)
        return;
    if (m_tree.isFolder(node)) {
        // On a folder, the same command opens or closes it instead of comparing files.
        Expand(node, !IsExpanded(node));
        return;
    }
    const TFolderNode &n = m_tree.node(node);
    if (!n.Side[0].exists() || !n.Side[1].exists()) {
        if (m_active)
            m_commands->SetStatus(QStringLiteral("  Only in folder %1: %2")
                                      .arg(n.Side[0].exists() ? 1 : 2)
                                      .arg(m_tree.relativePath(node)));
        return;
    }
    if (n.Side[0].Type != etFile || n.Side[1].Type != etFile)
        return;
    // Without a handler set by the window, a file pair is left unopened.
    if (OnOpenFilePair)
        OnOpenFilePair(m_tree.path(node, 0), m_tree.path(node, 1));
}

void TFoldersFrame::ExpandAllDifferences()
{
    // Painting is held back while many folders open at once, and both views are repainted when it
    // is turned back on.
    for (QTreeView *view : m_view)
        view->setUpdatesEnabled(false);
    // Parents come before their children in the tree's order.
    for (int node = 1; node < m_tree.count(); ++node)
        if (m_tree.node(node).State == nsChanged && m_tree.isFolder(node))
            Expand(node);
    for (QTreeView *view : m_view)
        view->setUpdatesEnabled(true);
}

void TFoldersFrame::SetOnlyDifferences(bool on)
{
    m_filter->setOnlyDifferences(on);
    m_commands->OnlyDifferences->setChecked(on);
    // Rows the filter hid and shows again come back collapsed.
    for (const QString &path : QSet<QString>(m_keepExpanded))
        Expand(NodeAt(path));
    if (!m_keepSelected.isEmpty())
        SelectNode(NodeAt(m_keepSelected));
}

bool TFoldersFrame::OnlyDifferences() const
{
    return m_filter->onlyDifferences();
}

void TFoldersFrame::fitColumns()
{
    // Widths are measured from sample text in the view's font, not from the data. Size fits a size
    // of 99999999 or change counts up to three digits; time fits a late date and time.
    const QFontMetrics fm(m_view[0]->font());
    const int sizeWidth = std::max({fm.horizontalAdvance(QStringLiteral("Size")),
                                    fm.horizontalAdvance(TFolderTreeModel::formatSize(99999999)),
                                    fm.horizontalAdvance(QStringLiteral("+999 ~999 \u2013999"))})
                          + 16;
    const int timeWidth = std::max(fm.horizontalAdvance(QStringLiteral("Modified")),
                                   fm.horizontalAdvance(TFolderTreeModel::formatTime(
                                       QDateTime(QDate(2000, 12, 28), QTime(23, 59, 59)))))
                          + 24;
    for (int i = 0; i < 2; ++i) {
        QTreeView *view = m_view[i];
        // The size and time columns sit one and two columns after each side's name column.
        const int base = i == 0 ? TFolderTreeModel::colName1 : TFolderTreeModel::colName2;
        view->setColumnWidth(base + 1, sizeWidth);
        view->setColumnWidth(base + 2, timeWidth);
        // The name column takes what remains of the viewport, but no less than 120 pixels.
        view->setColumnWidth(base, std::max(120, view->viewport()->width() - sizeWidth - timeWidth - 2));
    }
}

bool TFoldersFrame::eventFilter(QObject *watched, QEvent *event)
{
    // The names take what the size and time columns leave of the width.
    if (event->type() == QEvent::Resize && (watched == m_view[0]->viewport() || watched == m_view[1]->viewport()))
        fitColumns();
    // The event is passed on, so the viewport still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void TFoldersFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int total = m_splitter->width();
    // The halves stay even on each resize. An odd width such as 801 gives 400 and 401.
    m_splitter->setSizes({total / 2, total - total / 2});
    fitColumns();
}
