/*
 * Provides a document editor frame with a book and topic tree on the left and a rich-text page
 * editor on the right. Topics come from a TDocTopicTable: LoadContent installs it, BuildTree
 * mirrors its rows into a QStandardItemModel whose items carry the record id, book flag and
 * expansion flag in custom roles, and NodeOf and IdOf map between items and table rows. Opening a
 * topic loads its stored page into the RichEdit and syncs the page's style sheet with the
 * project's styles; SavePage writes an edited page back into its record before another is opened,
 * and SaveContent stores tree order and expansion and writes the table to the file. The same frame
 * also serves as a standalone page-template editor, where there are no topics, the editor stays
 * enabled and the frame's page save is suppressed.
 */
#include "TfrmDocument.h"

#include "AppError.h"
#include "EditorPageRegistry.h"
#include "RichActions.h"
#include "RichEdit.h"
#include "RichItem.h"
#include "RichPage.h"
#include "RichRuler.h"
#include "StyleListDelegate.h"
#include "TBaseStructItem.h"
#include "TDocStyles.h"
#include "TMilestone.h"
#include "TProject.h"
#include "TPublishSheet.h"
#include "TBaseStructItems.h"
#include "TformEditor_Doc_Milestone.h"
#include "TformEditor_Doc_PlaceHolder.h"
#include "TformEditor_Doc_Topic.h"
#include "TformProjectProperties.h"
#include "TformProject_GlobalStyles.h"
#include "TopicTreeView.h"
#include "TshtDocument.h"
#include "UserInteraction.h"
#include "XmlValues.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSplitter>
#include <QStandardItemModel>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Item data roles: the table's topic id, whether the node is a book, and the stored expansion flag
// that BuildTree applies once all children exist.
constexpr int IdRole = Qt::UserRole + 1;
constexpr int BookRole = Qt::UserRole + 2;
constexpr int ExpandedRole = Qt::UserRole + 3;

// Image 0: a closed book; image 1: a page of text.
QIcon nodeIcon(bool book)
{
    // Both icons are painted once, on the first call, and shared by every later call.
    static const QIcon icons[2] = {
        [] {
            QPixmap pm(16, 16);
            pm.fill(Qt::transparent);
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor(30, 60, 120), 1));
            p.setBrush(QColor(60, 110, 190));
            p.drawRoundedRect(QRectF(3.5, 1.5, 10, 13), 1, 1);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(245, 240, 225));
            p.drawRect(QRectF(4, 12.5, 9.5, 1.6));
            p.setBrush(QColor(30, 60, 120));
            p.drawRect(QRectF(3.5, 1.5, 2, 13));
            p.setBrush(QColor(255, 210, 80));
            p.drawRect(QRectF(7.5, 4, 4.5, 2));
            return QIcon(pm);
        }(),
        [] {
            QPixmap pm(16, 16);
            pm.fill(Qt::transparent);
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor(110, 110, 110), 1));
            p.setBrush(Qt::white);
            QPolygonF sheet({QPointF(3.5, 1.5), QPointF(10, 1.5), QPointF(12.5, 4), QPointF(12.5, 14.5), QPointF(3.5, 14.5)});
            p.drawPolygon(sheet);
            p.setPen(QPen(QColor(90, 130, 200), 1));
            for (int y = 6; y <= 12; y += 2)
                p.drawLine(QPointF(5.5, y + 0.5), QPointF(10.5, y + 0.5));
            return QIcon(pm);
        }(),
    };
    return icons[book ? 0 : 1];
}

QLabel *titleBar(const QString &text, QWidget *parent)
{
    // A grey bar with bold white text heads the Topics and Styles panels; the Window colour shows
    // only because auto-fill is on.
    auto *label = new QLabel(text, parent);
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, QColor(128, 128, 128));
    pal.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(pal);
    QFont font(QStringLiteral("Verdana"));
    font.setBold(true);
    label->setFont(font);
    label->setContentsMargins(6, 3, 6, 3);
    return label;
}

QIcon paintedIcon(const std::function<void(QPainter &)> &draw)
{
    // Each icon is a 16x16 transparent pixmap with antialiasing on, and the caller draws on it.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return QIcon(pm);
}
} // namespace

TfrmDocument::TfrmDocument(QWidget *parent)
    : TBaseFrame(parent)
    , runDialog([](QDialog &dialog) { return dialog.exec(); })
    , m_model(new QStandardItemModel(this))
{
    m_editor = new RichEdit(this);
    m_editor->setObjectName(QStringLiteral("Editor"));
    m_ruler = new RichRuler(m_editor, this);
    m_actions = new RichActions(this);
    m_actions->setEditor(m_editor);

    // The host saves the page with the document; the kit's own file actions stay.
    QAction *save = m_actions->action(RichActions::FileSave);
    // The string-based disconnect removes every slot on triggered, the kit's own save handler
    // included; the new connection saves through the frame, and does nothing in template mode.
    QObject::disconnect(save, SIGNAL(triggered(bool)), nullptr, nullptr);
    connect(save, &QAction::triggered, this, [this] {
        if (!m_templateMode)
            TBaseFrame::SavePage();
    });

    // The main window owns these keys (its New, Open, Save and Save All); two actions
    // on one key in one window would leave both dead.
    for (RichActions::Id id : {RichActions::FileNew, RichActions::FileOpen, RichActions::FileSave, RichActions::FileSaveAs})
        m_actions->action(id)->setShortcut(QKeySequence());

    // The icon is optional and each action is owned by the frame.
    auto makeAction = [this](const QString &text, const QString &name, const QIcon &icon = QIcon()) {
        auto *a = new QAction(icon, text, this);
        a->setObjectName(name);
        return a;
    };
    Act_Topics_AddBook = makeAction(tr("Add Book..."), QStringLiteral("Act_Topics_AddBook"), nodeIcon(true));
    Act_Topics_AddTopic = makeAction(tr("Add Topic..."), QStringLiteral("Act_Topics_AddTopic"), nodeIcon(false));
    Act_Topics_Properties = makeAction(tr("Properties..."), QStringLiteral("Act_Topics_Properties"));
    Act_Topics_Delete = makeAction(tr("Delete Topic"), QStringLiteral("Act_Topics_Delete"));
    Act_Topics_InsertMilestone = makeAction(tr("Insert Milestone Section..."), QStringLiteral("Act_Topics_InsertMilestone"),
                                            paintedIcon([](QPainter &p) {
                                                p.setPen(QPen(Qt::black, 1));
                                                p.setBrush(Qt::yellow);
                                                p.drawPolygon(QPolygonF({QPointF(1.5, 4.5), QPointF(10.5, 4.5), QPointF(14.5, 8),
                                                                         QPointF(10.5, 11.5), QPointF(1.5, 11.5)}));
                                            }));
    Act_Topics_InsertPlaceholder = makeAction(tr("Insert Placeholder..."), QStringLiteral("Act_Topics_InsertPlaceholder"),
                                              paintedIcon([](QPainter &p) {
                                                  QFont f(QStringLiteral("Courier New"));
                                                  f.setPixelSize(11);
                                                  f.setBold(true);
                                                  p.setFont(f);
                                                  p.setPen(QColor(140, 60, 20));
                                                  p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("${}"));
                                              }));
    Act_Topics_Delete->setIcon(paintedIcon([](QPainter &p) {
        p.setPen(QPen(QColor(190, 30, 30), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
    }));
    // Books and topics share one dialog flow; the flag only decides record.isBook.
    connect(Act_Topics_AddBook, &QAction::triggered, this, [this] { AddNode(true); });
    connect(Act_Topics_AddTopic, &QAction::triggered, this, [this] { AddNode(false); });
    connect(Act_Topics_Properties, &QAction::triggered, this, &TfrmDocument::EditProperties);
    connect(Act_Topics_Delete, &QAction::triggered, this, &TfrmDocument::DeleteNode);
    connect(Act_Topics_InsertMilestone, &QAction::triggered, this, &TfrmDocument::InsertMilestoneSection);
    connect(Act_Topics_InsertPlaceholder, &QAction::triggered, this, &TfrmDocument::InsertPlaceholder);

    // Menus: "&File", "Topics", then the kit's editing menus.
    m_menuBar = new QMenuBar(this);
    // A non-native bar stays inside the frame instead of moving to a platform's global menu.
    m_menuBar->setNativeMenuBar(false);
    m_menuBar->addMenu(m_actions->createMenu(RichActions::FileMenu, m_menuBar));
    m_topicsMenu = m_menuBar->addMenu(tr("Topics"));
    m_topicsMenu->addAction(Act_Topics_AddBook);
    m_topicsMenu->addAction(Act_Topics_AddTopic);
    m_topicsMenu->addSeparator();
    m_topicsMenu->addAction(Act_Topics_Properties);
    m_topicsMenu->addAction(Act_Topics_Delete);
    m_topicsMenu->addSeparator();
    m_topicsMenu->addAction(Act_Topics_InsertMilestone);
    m_topicsMenu->addAction(Act_Topics_InsertPlaceholder);
    for (RichActions::Menu menu : {RichActions::EditMenu, RichActions::FontMenu, RichActions::ParagraphMenu,
                                   RichActions::FormatMenu, RichActions::InsertMenu, RichActions::TableMenu})
        m_menuBar->addMenu(m_actions->createMenu(menu, m_menuBar));
    m_treeMenu = new QMenu(this);
    m_treeMenu->addActions({Act_Topics_AddBook, Act_Topics_AddTopic, Act_Topics_Properties, Act_Topics_Delete,
                            Act_Topics_InsertMilestone, Act_Topics_InsertPlaceholder});
    m_editor->setContextMenu(m_actions->contextMenu());

    m_formatBar = m_actions->createFormatToolBar(this);
    m_fontBar = m_actions->createFontToolBar(this);
    m_bars = new QGridLayout;
    m_bars->setContentsMargins(0, 0, 0, 0);
    m_bars->setSpacing(0);
    m_bars->addWidget(m_formatBar, 0, 0);
    m_bars->addWidget(m_fontBar, 0, 1);
    // The stretch in column 2 keeps both bars packed to the left; resizeEvent moves the font bar
    // between cell (0,1) and cell (1,0).
    m_bars->setColumnStretch(2, 1);

    // The topic panel: tree and style list.
    m_topicPanel = new QWidget(this);
    auto *topicBar = new QToolBar(m_topicPanel);
    topicBar->setIconSize(QSize(16, 16));
    topicBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    topicBar->addAction(Act_Topics_AddBook);
    topicBar->addAction(Act_Topics_AddTopic);
    topicBar->addSeparator();
    topicBar->addAction(Act_Topics_InsertMilestone);
    topicBar->addAction(Act_Topics_InsertPlaceholder);
    m_tree = new TopicTreeView(m_topicPanel);
    m_tree->setObjectName(QStringLiteral("TopicTree"));
    m_tree->setModel(m_model);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *stylePanel = new QWidget(m_topicPanel);
    m_styleList = new QListWidget(stylePanel);
    m_styleList->setObjectName(QStringLiteral("StyleList"));
    // Starts with no project styles; InstallTable, OpenPage and SyncStyles refill the list.
    StyleListDelegate::Fill(m_styleList, nullptr);
    auto *styleLayout = new QVBoxLayout(stylePanel);
    styleLayout->setContentsMargins(0, 0, 0, 0);
    styleLayout->setSpacing(0);
    styleLayout->addWidget(titleBar(tr("Styles"), stylePanel));
    styleLayout->addWidget(m_styleList, 1);
    m_styleSplitter = new QSplitter(Qt::Vertical, m_topicPanel);
    m_styleSplitter->setObjectName(QStringLiteral("StyleSplitter"));
    m_styleSplitter->addWidget(m_tree);
    m_styleSplitter->addWidget(stylePanel);
    // The tree gets three parts of the panel's height for every two parts of the style list.
    m_styleSplitter->setStretchFactor(0, 3);
    m_styleSplitter->setStretchFactor(1, 2);
    auto *topicLayout = new QVBoxLayout(m_topicPanel);
    topicLayout->setContentsMargins(0, 0, 0, 0);
    topicLayout->setSpacing(0);
    topicLayout->addWidget(titleBar(tr("Topics"), m_topicPanel));
    topicLayout->addWidget(topicBar);
    topicLayout->addWidget(m_styleSplitter, 1);

    auto *content = new QWidget(this);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    contentLayout->addWidget(m_ruler);
    contentLayout->addWidget(m_editor, 1);

    m_topicSplitter = new QSplitter(Qt::Horizontal, this);
    m_topicSplitter->setObjectName(QStringLiteral("TopicSplitter"));
    m_topicSplitter->addWidget(m_topicPanel);
    m_topicSplitter->addWidget(content);
    m_topicSplitter->setStretchFactor(1, 1);
    // Initial widths only; ApplyProperties can replace them with stored splitter sizes.
    m_topicSplitter->setSizes({209, 600});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(m_menuBar);
    layout->addLayout(m_bars);
    layout->addWidget(m_topicSplitter, 1);

    connect(m_tree, &QTreeView::doubleClicked, this, [this] { OpenSelected(); });
    connect(m_tree, &TopicTreeView::nodeDropped, this, [this](const QModelIndex &dragged, const QModelIndex &target) {
        // Both indexes become items; MoveNode ignores a null on either side.
        MoveNode(m_model->itemFromIndex(dragged), m_model->itemFromIndex(target));
    });
    connect(m_tree, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // A right click on an item makes it current first, so the menu's commands act on the
        // clicked node; on empty space the current node stays.
        const QModelIndex at = m_tree->indexAt(pos);
        if (at.isValid())
            m_tree->setCurrentIndex(at);
        UpdateActions();
        m_treeMenu->popup(m_tree->viewport()->mapToGlobal(pos));
    });
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, &TfrmDocument::UpdateActions);
    // A click applies the style whose name is on the clicked row.
    connect(m_styleList, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { ApplyStyle(m_styleList->row(item)); });
    connect(m_editor, &QTextEdit::textChanged, this, &TfrmDocument::PageEdited);
    connect(m_editor, &RichEdit::currentTextStyleChanged, this, &TfrmDocument::FollowTextStyle);
    // The viewport filter catches double clicks on milestone markers.
    m_editor->viewport()->installEventFilter(this);

    // A new page starts from the project's page style sheet when there is one.
    SetCurrentTopic(nullptr);
}

TfrmDocument::~TfrmDocument()
{
    // Detaches the shared action set from the editor before the frame's child widgets are
    // destroyed.
    m_actions->setEditor(nullptr);
}

TProject *TfrmDocument::Project() const
{
    // The item's project wins; otherwise the one set by SetProject (template editor) or kept by
    // LoadContent is used.
    if (Item)
        return Item->Project();
    return m_project;
}

// ---- loading and saving --------------------------------------------------------

void TfrmDocument::LoadContent(const QString &file)
{
    TBaseFrame::LoadContent(file);
    if (Item)
        m_project = Item->Project();
    // Empty until the table is in; a file that cannot be read leaves the page so,
    // and it is never written back over that file.
    InstallTable(TDocTopicTable());
    // On success the table is installed and the topic remembered in the "topic" property is
    // reopened; an empty property fails toInt, so no topic opens.
    ReadContentValue<TDocTopicTable>(
        file, [file] { return TDocTopicTable::load(file); },
        [this](TDocTopicTable table) {
            InstallTable(std::move(table));
            bool ok = false;
            const int topic = GetProperty(QStringLiteral("topic")).toInt(&ok);
            if (ok && SelectNode(topic))
                OpenSelected();
        },
        tr("The document could not be read."));
}

void TfrmDocument::InstallTable(TDocTopicTable table)
{
    // The current topic is dropped first, because BuildTree clears the model and would leave
    // m_current pointing at a deleted item.
    SetCurrentTopic(nullptr);
    m_table = std::move(table);
    BuildTree();
    StyleListDelegate::Fill(m_styleList, Project() ? Project()->Styles.get() : nullptr);
    UpdateActions();
}

void TfrmDocument::SaveContent()
{
    // No file name means nothing to write; otherwise MayWriteContent decides, and its prompt asks
    // whether to replace a file that could not be read when the page was opened.
    if (ContentFileName.isEmpty()
        || !MayWriteContent(tr("The file %1 could not be read when the page was opened. Replace it with the document shown here?")
                                .arg(ContentFileName)))
        return;
    // A document without topics that never had a file stays without one.
    if (m_table.count() == 0 && !QFileInfo::exists(ContentFileName))
        return;
    // Positions in pre-order; "expanded" only where a node has children.
    int position = 0;
    // The counter rises before recursion, so a book precedes its children: Book A holding T1, then
    // Topic B, get positions 0, 1 and 2.
    std::function<void(QStandardItem *)> walk = [&](QStandardItem *parent) {
        for (int r = 0; r < parent->rowCount(); ++r) {
            QStandardItem *node = parent->child(r);
            const int row = m_table.rowOf(IdOf(node));
            if (row >= 0) {
                TDocTopicRecord record = m_table.record(row);
                record.position = position;
                // A leaf keeps its stored expanded flag, since a node without children has no
                // expansion to record.
                if (node->hasChildren())
                    record.expanded = m_tree->isExpanded(node->index());
                m_table.setRecord(row, record);
            }
            ++position;
            walk(node);
        }
    };
    walk(m_model->invisibleRootItem());
    // The open page is written into its record before the table is sorted and saved, so unsaved
    // page edits reach the file.
    SavePage();
    // Stored in tree order, so an unchanged tree keeps the file's record order.
    m_table.sortByPosition();
    m_table.save(ContentFileName);
}

void TfrmDocument::BuildTree()
{
    m_tree->setUpdatesEnabled(false);
    m_model->clear();
    QHash<int, QStandardItem *> nodes;
    QList<QStandardItem *> withExpanded;
    // Only id, parent, title, book flag and expansion are read per row; the rest of each record
    // stays in the table.
    const RecordTable &t = m_table.table();
    for (int row = 0; row < m_table.count(); ++row) {
        TDocTopicRecord record;
        record.id = t.value(row, QStringLiteral("id_topic")).toInt();
        record.parentBook = t.value(row, QStringLiteral("parent_book")).toInt();
        record.title = t.value(row, QStringLiteral("title")).toString();
        record.isBook = t.value(row, QStringLiteral("isbook")).toBool();
        record.expanded = t.value(row, QStringLiteral("expanded")).toBool();
        // A parent is found only if its row came earlier: a row with parent_book 5 goes to the top
        // level when id 5 has not been seen yet, as it does when parent_book is 0 or less.
        QStandardItem *parent = record.parentBook > 0 ? nodes.value(record.parentBook) : nullptr;
        QStandardItem *node = AppendNode(parent ? parent : m_model->invisibleRootItem(), record);
        // If two rows share an id, the first one's node is the one later rows attach to.
        if (!nodes.contains(record.id))
            nodes.insert(record.id, node);
    }
    // Expansion once the children are in.
    std::function<void(QStandardItem *)> expand = [&](QStandardItem *parent) {
        for (int r = 0; r < parent->rowCount(); ++r) {
            QStandardItem *node = parent->child(r);
            if (node->hasChildren()) {
                // Only nodes with children get an expansion state, matching SaveContent, which
                // stores the flag only for them.
                m_tree->setExpanded(node->index(), node->data(ExpandedRole).toBool());
                expand(node);
            }
        }
    };
    expand(m_model->invisibleRootItem());
    m_tree->setUpdatesEnabled(true);
}

QStandardItem *TfrmDocument::AppendNode(QStandardItem *parent, const TDocTopicRecord &record)
{
    // Items are not editable, so a double click opens the topic instead of starting a rename.
    auto *node = new QStandardItem(nodeIcon(record.isBook), record.title);
    node->setEditable(false);
    node->setData(record.id, IdRole);
    node->setData(record.isBook, BookRole);
    node->setData(record.expanded, ExpandedRole);
    parent->appendRow(node);
    return node;
}

// ---- nodes ------------------------------------------------------------------------

int TfrmDocument::IdOf(const QStandardItem *node)
{
    // A null node gives -1; callers check rowOf's result for a negative row.
    return node ? node->data(IdRole).toInt() : -1;
}

bool TfrmDocument::IsBook(const QStandardItem *node) const
{
    return node && node->data(BookRole).toBool();
}

QStandardItem *TfrmDocument::NodeOf(int id) const
{
    // match needs a valid start index, so an empty model returns null at once.
    if (m_model->rowCount() == 0)
        return nullptr;
    // Recursive exact search on IdRole, stopping at the first hit.
    const QModelIndexList found = m_model->match(m_model->index(0, 0), IdRole, id, 1, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : m_model->itemFromIndex(found.first());
}

QStandardItem *TfrmDocument::SelectNode(int id)
{
    QStandardItem *node = NodeOf(id);
    if (node) {
        m_tree->setCurrentIndex(node->index());
        m_tree->scrollTo(node->index());
    }
    return node;
}

QStandardItem *TfrmDocument::SelectedNode() const
{
    const QModelIndex current = m_tree->currentIndex();
    // A current index that is not selected counts as no node, so commands stay disabled after a
    // selection is cleared.
    return current.isValid() && m_tree->selectionModel()->isSelected(current) ? m_model->itemFromIndex(current) : nullptr;
}

void TfrmDocument::CollectIds(QStandardItem *node, QList<int> &ids) const
{
    // Pre-order: the node's own id first, then each subtree's.
    ids.append(IdOf(node));
    for (int r = 0; r < node->rowCount(); ++r)
        CollectIds(node->child(r), ids);
}

void TfrmDocument::TreeEdited()
{
    // Structural changes mark the frame edited and refresh which commands are enabled.
    MarkEdited();
    UpdateActions();
}

void TfrmDocument::PageEdited()
{
    // Text changes made while a page is being loaded, with no topic open, or in template mode do
    // not mark the frame edited.
    if (!m_settingPage && m_current && !m_templateMode)
        MarkEdited();
}

// ---- pages --------------------------------------------------------------------------

void TfrmDocument::SetEditorEnabled(bool enabled)
{
    m_editor->setEnabled(enabled);
    m_ruler->setEnabled(enabled);
    m_styleList->setEnabled(enabled);
    m_fontBar->setEnabled(enabled);
    m_actions->updateStates();
    UpdateActions();
}

void TfrmDocument::SetCurrentTopic(QStandardItem *node)
{
    m_current = node;
    if (!node) {
        // The flag keeps PageEdited from reacting while the empty page is loaded and its styles
        // set up.
        m_settingPage = true;
        m_editor->loadPage({}, {});
        EnsureStyles();
        m_editor->stylesChanged();
        m_settingPage = false;
    }
    // The editor is enabled when a topic is open or in template mode.
    SetEditorEnabled(node != nullptr || m_templateMode);
}

void TfrmDocument::EnsureStyles()
{
    // A page always has a text and a paragraph style to type in, even in a project
    // without styles.
    RichStyleSheet &sheet = m_editor->page().styles();
    // A default style sheet supplies the first text and paragraph style when the page has none.
    const RichStyleSheet fresh;
    if (sheet.textStyles.isEmpty())
        sheet.textStyles.append(fresh.textStyles.first());
    if (sheet.paraStyles.isEmpty())
        sheet.paraStyles.append(fresh.paraStyles.first());
}

void TfrmDocument::OpenSelected()
{
    QStandardItem *selected = SelectedNode();
    // Reselecting the open topic does nothing; any other selection saves the open page first.
    if (m_current) {
        if (m_current == selected)
            return;
        SavePage();
    }
    // A book has no page, so selecting a book or nothing leaves the previous page open in the
    // editor.
    if (!selected || IsBook(selected))
        return;
    const int row = m_table.rowOf(IdOf(selected));
    if (row < 0)
        return;
    const TDocTopicRecord record = m_table.record(row);
    m_current = selected;
    SetEditorEnabled(true);
    try {
        // If the page cannot be read, the frame drops back to no topic, so that page's record is
        // never overwritten from the editor.
        OpenPage(record.content, record.style);
    } catch (const AppError &e) {
        // The stored page stays as it is: the editor holds nothing that could replace it.
        SetCurrentTopic(nullptr);
        ShowProblem(tr("The page \"%1\" could not be read.\n%2").arg(record.title, e.message()));
        return;
    }
    m_editor->setFocus();
}

void TfrmDocument::OpenPage(const QByteArray &content, const QString &style)
{
    m_settingPage = true;
    // Reset clears m_settingPage on every exit, including an AppError thrown while loading, which
    // OpenSelected catches.
    struct Reset
    {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_settingPage};
    m_editor->loadPage(content, style);
    const TProject *project = Project();
    // Styles are synced with undo off, so the sync is not an undoable step; undo is then restored
    // and the modified flag cleared, so only user edits make SavePage write.
    const bool undo = m_editor->document()->isUndoRedoEnabled();
    m_editor->document()->setUndoRedoEnabled(false);
    if (project && project->Styles)
        ::SyncStyles(m_editor->page().styles(), *project->Styles);
    EnsureStyles();
    m_editor->stylesChanged();
    m_editor->document()->setUndoRedoEnabled(undo);
    m_editor->document()->setModified(false);
    StyleListDelegate::Fill(m_styleList, project ? project->Styles.get() : nullptr);
    // The style list highlights the style at the cursor of the freshly loaded page.
    FollowTextStyle(m_editor->currentTextStyle());
    m_actions->updateStates();
}

void TfrmDocument::SyncStyles()
{
    const TProject *project = Project();
    // The page's sheet is synced only while a page is being edited; the list is refilled in any
    // case.
    if (m_editor->isEnabled() && project && project->Styles) {
        m_settingPage = true;
        ::SyncStyles(m_editor->page().styles(), *project->Styles);
        EnsureStyles();
        m_editor->stylesChanged();
        m_settingPage = false;
    }
    StyleListDelegate::Fill(m_styleList, project ? project->Styles.get() : nullptr);
    FollowTextStyle(m_editor->currentTextStyle());
}

void TfrmDocument::SavePage()
{
    // A page that was only looked at keeps its record, "modify_date" included.
    if (!m_current || !m_editor->document()->isModified())
        return;
    const int row = m_table.rowOf(IdOf(m_current));
    if (row < 0)
        return;
    TDocTopicRecord record = m_table.record(row);
    QByteArray content;
    QString style;
    // An empty page stores empty content and style.
    if (!m_editor->page().isEmpty())
        m_editor->storePage(content, style);
    // Unchanged content returns without touching the record or its modify date.
    if (content == record.content && style == record.style)
        return;
    record.content = content;
    record.style = style;
    // A page emptied of all content keeps its previous modify date.
    if (!content.isEmpty())
        record.modifyDate = QDateTime::currentDateTime();
    m_table.setRecord(row, record);
}

// ---- commands -------------------------------------------------------------------------

void TfrmDocument::UpdateActions()
{
    const bool selected = SelectedNode() != nullptr;
    // Milestones and placeholders need an enabled editor; properties and delete need a selected
    // node.
    const bool editing = m_editor->isEnabled();
    Act_Topics_Properties->setEnabled(selected);
    Act_Topics_Delete->setEnabled(selected);
    Act_Topics_InsertMilestone->setEnabled(editing);
    Act_Topics_InsertPlaceholder->setEnabled(editing);
}

void TfrmDocument::AddNode(bool book)
{
    TformEditor_Doc_Topic dialog(Project(), this);
    dialog.SetCreateView();
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    QStandardItem *selected = SelectedNode();
    // The new node goes inside the selection only if "Add to selection" is chosen and a book is
    // selected; with a topic selected, or "Add at top level", it goes to the root with parentBook
    // -1.
    QStandardItem *parent = dialog.AddToSelection() && IsBook(selected) ? selected : nullptr;
    TDocTopicRecord record;
    dialog.StoreRecord(record);
    record.parentBook = parent ? IdOf(parent) : -1;
    record.isBook = book;
    record.expanded = false;
    record.createDate = record.modifyDate = QDateTime::currentDateTime();
    const int row = m_table.append(record);
    // The table assigns the id on append; it is read back so the tree item carries it.
    record.id = m_table.record(row).id;
    QStandardItem *node = AppendNode(parent ? parent : m_model->invisibleRootItem(), record);
    if (parent)
        m_tree->expand(parent->index());
    m_tree->setCurrentIndex(node->index());
    TreeEdited();
    // The new node is made current and opened; a new book opens nothing, while a new topic opens
    // its empty page.
    OpenSelected();
}

void TfrmDocument::EditProperties()
{
    QStandardItem *selected = SelectedNode();
    const int row = selected ? m_table.rowOf(IdOf(selected)) : -1;
    if (row < 0)
        return;
    TDocTopicRecord record = m_table.record(row);
    TformEditor_Doc_Topic dialog(Project(), this);
    dialog.LoadRecord(record);
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    dialog.StoreRecord(record);
    // The modify date is renewed on every accept, even when nothing was changed.
    record.modifyDate = QDateTime::currentDateTime();
    m_table.setRecord(row, record);
    // Only the title shows on the node, so only the text is updated.
    selected->setText(record.title);
    TreeEdited();
}

void TfrmDocument::DeleteNode()
{
    QStandardItem *selected = SelectedNode();
    if (!selected)
        return;
    if (UserInteraction::current().confirmDiscard(
            tr("Delete Topic"),
            tr("Are you sure you want to delete the selected topic/book? This will delete all sub topics as well."),
            UserInteraction::YesNo)
        != UserInteraction::Yes)
        return;
    if (m_table.rowOf(IdOf(selected)) < 0)
        return;
    // If the open topic is the deleted node or lies inside it, it is closed without saving, so
    // SavePage never targets a removed record.
    for (QStandardItem *p = m_current; p; p = p->parent())
        if (p == selected) {
            SetCurrentTopic(nullptr);
            break;
        }
    QList<int> ids;
    CollectIds(selected, ids);
    // Each id is removed until rowOf finds no row, which also clears rows that share an id.
    for (int id : std::as_const(ids))
        for (int row = m_table.rowOf(id); row >= 0; row = m_table.rowOf(id))
            m_table.remove(row);
    QStandardItem *parent = selected->parent() ? selected->parent() : m_model->invisibleRootItem();
    parent->removeRow(selected->row());
    TreeEdited();
}

void TfrmDocument::MoveNode(QStandardItem *dragged, QStandardItem *target)
{
    if (!dragged || !target || dragged == target)
        return;
    // Walks up from the target; finding dragged among its ancestors means a drop into its own
    // subtree.
    for (QStandardItem *p = target; p; p = p->parent())
        if (p == dragged)
            return; // a book does not go into its own subtree
    QStandardItem *root = m_model->invisibleRootItem();
    QStandardItem *oldParent = dragged->parent() ? dragged->parent() : root;
    // Taking and reinserting the row loses the view's expansion state, so it is read first and
    // restored after the move.
    const bool wasExpanded = m_tree->isExpanded(dragged->index());
    const QList<QStandardItem *> taken = oldParent->takeRow(dragged->row());
    QStandardItem *newParent = nullptr;
    int at = 0;
    // A drop on a book appends inside it, or puts the node first when it already sits in that
    // book: a topic at row 2 of book A dropped on A goes to row 0. A drop on a topic inserts
    // before it, at its level.
    if (IsBook(target)) {
        newParent = target;
        at = oldParent == target ? 0 : target->rowCount();
    } else {
        newParent = target->parent() ? target->parent() : root;
        at = target->row();
    }
    newParent->insertRow(at, taken);
    if (newParent != root)
        m_tree->expand(newParent->index());
    m_tree->setExpanded(dragged->index(), wasExpanded);
    const int row = m_table.rowOf(IdOf(dragged));
    if (row >= 0) {
        TDocTopicRecord record = m_table.record(row);
        // Only the parent changes in the record; the new order reaches the file through the
        // positions SaveContent assigns.
        record.parentBook = newParent == root ? -1 : IdOf(newParent);
        m_table.setRecord(row, record);
    }
    m_tree->setCurrentIndex(dragged->index());
    TreeEdited();
}

void TfrmDocument::InsertMilestoneSection()
{
    if (!m_editor->isEnabled())
        return;
    TformEditor_Doc_Milestone dialog(Project(), this);
    if (runDialog(dialog) != QDialog::Accepted || !dialog.SelectedMilestone())
        return;
    const TMilestone *milestone = dialog.SelectedMilestone();
    const int style = m_editor->currentTextStyle();
    // The opening marker holds the milestone's GUID and version caption. Both markers take the
    // cursor's text style and have paraStart false, so they stay inside the current paragraph.
    RichItem open = RichItem::markerItem(TMilestoneDiv::opening(Xml::formatGuid(milestone->Uid()), milestone->FullVersion()));
    RichItem close = RichItem::markerItem(TMilestoneDiv::closing());
    open.styleNo = close.styleNo = style;
    open.paraStart = close.paraStart = false;
    // Inserts opening marker, placeholder text and closing marker as one run.
    m_editor->insertItems({open, RichItem::textItem(tr("{Milestone Section}"), style), close});
    m_editor->setFocus();
}

bool TfrmDocument::EditMilestoneMarker(int position)
{
    const std::optional<TMilestoneDiv> marker = m_editor->page().markerAt(position);
    // Returns false when the position holds no opening marker or the editor is disabled; true once
    // the dialog has been shown, even if it was cancelled.
    if (!marker || marker->DivType != dtOpen || !m_editor->isEnabled())
        return false;
    TformEditor_Doc_Milestone dialog(Project(), this);
    dialog.SelectMilestone(marker->Milestone);
    if (runDialog(dialog) != QDialog::Accepted || !dialog.SelectedMilestone())
        return true;
    const TMilestone *milestone = dialog.SelectedMilestone();
    TMilestoneDiv changed = *marker;
    changed.Milestone = Xml::formatGuid(milestone->Uid());
    changed.Caption = milestone->FullVersion();
    // The marker is rewritten only if the milestone or caption changed, so choosing the same
    // milestone makes no edit.
    if (changed != *marker)
        m_editor->page().setMarker(position, changed);
    return true;
}

void TfrmDocument::InsertPlaceholder()
{
    if (!m_editor->isEnabled())
        return;
    TformEditor_Doc_PlaceHolder dialog(this);
    if (runDialog(dialog) != QDialog::Accepted || dialog.SelectedName().isEmpty())
        return;
    // The chosen name goes in braces: "TITLE" is inserted as "${TITLE}".
    m_editor->insertPlainText(QStringLiteral("${") + dialog.SelectedName() + QStringLiteral("}"));
    m_editor->setFocus();
}

void TfrmDocument::ApplyStyle(int row)
{
    QListWidgetItem *item = m_styleList->item(row);
    if (!item || !m_editor->isEnabled())
        return;
    const RichStyleSheet &sheet = m_editor->page().styles();
    // The clicked name is looked up among text and paragraph styles; each one found is applied.
    const int text = sheet.findTextStyle(item->text());
    const int para = sheet.findParaStyle(item->text());
    if (text >= 0)
        m_editor->applyTextStyle(text);
    if (para >= 0)
        m_editor->applyParaStyle(para);
    m_editor->setFocus();
}

void TfrmDocument::FollowTextStyle(int styleNo)
{
    const RichStyleSheet &sheet = m_editor->page().styles();
    // Only a standard text style selects a list entry; any other style, or an index outside the
    // sheet, clears the list's selection.
    const bool standard = styleNo >= 0 && styleNo < sheet.textStyles.size() && sheet.textStyles.at(styleNo).standard;
    const QString name = standard ? sheet.textStyles.at(styleNo).name : QString();
    const QList<QListWidgetItem *> found = standard ? m_styleList->findItems(name, Qt::MatchFixedString | Qt::MatchCaseSensitive)
                                                    : QList<QListWidgetItem *>();
    // Signals are blocked, so following the cursor emits none of the list's selection signals.
    const QSignalBlocker block(m_styleList);
    if (found.isEmpty()) {
        m_styleList->clearSelection();
        m_styleList->setCurrentRow(-1);
    } else {
        m_styleList->setCurrentItem(found.first());
    }
}

// ---- events and remembered state --------------------------------------------------------

void TfrmDocument::resizeEvent(QResizeEvent *event)
{
    TBaseFrame::resizeEvent(event);
    // The font boxes move below the formatting bar when both do not fit on one row.
    const bool oneRow = m_formatBar->sizeHint().width() + m_fontBar->sizeHint().width() <= width();
    const int row = oneRow ? 0 : 1, column = oneRow ? 1 : 0;
    int at = m_bars->indexOf(m_fontBar), r = 0, c = 0, rs = 0, cs = 0;
    m_bars->getItemPosition(at, &r, &c, &rs, &cs);
    // The bar is moved only when its cell changes, not on every resize.
    if (r != row || c != column) {
        m_bars->removeWidget(m_fontBar);
        m_bars->addWidget(m_fontBar, row, column);
    }
}

bool TfrmDocument::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        const int at = m_editor->cursorForPosition(pos).position();
        // Both the position under the click and the one before it are checked, since a click may
        // land just after a marker.
        for (int candidate : {at, at - 1})
            if (candidate >= 0) {
                const std::optional<TMilestoneDiv> marker = m_editor->page().markerAt(candidate);
                if (marker && marker->DivType == dtOpen) {
                    EditMilestoneMarker(candidate);
                    // The event is consumed, so the editor does not also handle the double click.
                    return true;
                }
            }
    }
    return TBaseFrame::eventFilter(watched, event);
}

void TfrmDocument::Activate()
{
    // The action set is shared, so it is pointed at this frame's editor and refreshed each time
    // the frame is activated.
    m_actions->setEditor(m_editor);
    m_actions->updateStates();
    if (m_editor->isEnabled())
        m_editor->setFocus();
}

void TfrmDocument::ApplyProperties()
{
    LoadSplitter(m_topicSplitter, 0);
    LoadSplitter(m_styleSplitter, 1);
}

void TfrmDocument::RecordProperties()
{
    // The open topic's id is remembered so LoadContent can reopen it; empty when no topic is open.
    SetProperty(QStringLiteral("topic"), m_current ? QString::number(IdOf(m_current)) : QString());
    SaveSplitter(m_topicSplitter, 0);
    // The style splitter's sizes are saved only while it is visible.
    if (m_styleSplitter->isVisible())
        SaveSplitter(m_styleSplitter, 1);
}

// ---- page-template mode ------------------------------------------------------------------

void TfrmDocument::SetPageTemplateMode()
{
    m_templateMode = true;
    // Hides the Save action; its handler also checks m_templateMode.
    m_actions->action(RichActions::FileSave)->setVisible(false);
    SetCurrentTopic(nullptr);
}

void TfrmDocument::LoadPageTemplate(const QByteArray &content, const QString &style)
{
    OpenPage(content, style);
    SetEditorEnabled(true);
}

void TfrmDocument::SavePageTemplate(QByteArray &content, QString &style) const
{
    // An empty page yields empty content and an empty style.
    content.clear();
    style.clear();
    if (!m_editor->page().isEmpty())
        m_editor->storePage(content, style);
}

void TfrmDocument::EditPageTemplate(QWidget *parent, TProject *project, QByteArray &content, QString &style)
{
    QDialog window(parent);
    window.setWindowTitle(tr("Page Template Editor"));
    window.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                          | Qt::WindowCloseButtonHint);
    window.setSizeGripEnabled(true);
    // The frame is a child of the window and is destroyed with it.
    auto *frame = new TfrmDocument(&window);
    frame->SetProject(project);
    frame->SetPageTemplateMode();
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    // Fits at most 1000x700 inside the screen less a 40-pixel margin and centres it: a 1280x720
    // screen gives 1000x680.
    const QRect screen = (parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    window.resize(qMin(1000, screen.width() - 40), qMin(700, screen.height() - 40));
    window.move(screen.center() - window.rect().center());
    try {
        frame->LoadPageTemplate(content, style);
    } catch (const AppError &e) {
        // A template that cannot be read is left as it is.
        ShowProblem(tr("The page template could not be read.\n%1").arg(e.message()));
        // On a read error the template's content and style are left unchanged.
        return;
    }
    window.exec();
    // The result of exec is not checked; the template is written back however the window closes.
    frame->SavePageTemplate(content, style);
}

void RegisterDocumentEditorPages()
{
    EditorPageRegistry::add(QStringLiteral("TfrmDocument"), [](QWidget *parent) { return new TfrmDocument(parent); });
    TshtDocument::SetPageTemplateEditor([](QWidget *parent, QByteArray &pageTemplate, QString &pageStyle) {
        TProject *project = nullptr;
        // Walks up the parent chain to the first publish sheet with a collection; if none is
        // found, the editor runs without a project.
        for (QWidget *w = parent; w && !project; w = w->parentWidget())
            if (auto *sheet = qobject_cast<TPublishSheet *>(w); sheet && sheet->Collection())
                project = sheet->Collection()->Project();
        TfrmDocument::EditPageTemplate(parent, project, pageTemplate, pageStyle);
    });
    // The project properties dialog opens the Global Styles dialog through Execute.
    TformProjectProperties::SetGlobalStylesEditor(&TformProject_GlobalStyles::Execute);
}
