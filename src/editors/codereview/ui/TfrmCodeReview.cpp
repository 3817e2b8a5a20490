/*
 * Drives the code review editor page: a toolbar and context menu of review commands, a list of the
 * reviews held in m_content, a detail panel for the focused review's dates, author, comment and
 * notes, and a TReviewView showing the snapshot with the reviewed ranges. The list's current row
 * is the single source of focus: its currentChanged signal runs focusedChanged, which shows or
 * hides the panel, scrolls the view and refreshes the details and action states. Clicks on a
 * block, or a checkpoint coming into sight in the view, return through checkpointReached, which
 * moves the list's focus with m_fromView set so the view is not scrolled a second time. Commands
 * that change reviews edit m_content through the list model, rebuild the view and mark the page
 * modified, and every review dialog runs through runDialog.
 */
#include "TfrmCodeReview.h"

#include "AppError.h"
#include "DateTimeUtils.h"
#include "EditorPageRegistry.h"
#include "TNotesDelegate.h"
#include "TProject.h"
#include "TReviewCompare.h"
#include "TReviewListModel.h"
#include "TReviewView.h"
#include "TarnwellIcons.h"
#include "TformEditor_CodeReview_ReviewEditor.h"
#include "UserInteraction.h"

#include <QAction>
#include <algorithm>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStringListModel>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// A function-local static shared by every page. It is empty until SetDialogRunner stores a runner,
// and while empty runDialog falls back to exec.
TfrmCodeReview::DialogRunner &dialogRunner()
{
    static TfrmCodeReview::DialogRunner runner;
    return runner;
}

// Glyphs of the commands the shared icon set has none for.
enum Glyph { GlyphUp, GlyphDown, GlyphCompare };

// Paints a 16x16 icon on a transparent pixmap. The compare glyph is two page outlines with short
// coloured strokes; up and down are the same closed arrow outline, mirrored top to bottom.
QIcon glyphIcon(Glyph glyph)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blue(40, 90, 170);
    if (glyph == GlyphCompare) {
        p.setPen(QColor(90, 90, 90));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 2.5, 6, 11));
        p.drawRect(QRectF(8.5, 2.5, 6, 11));
        p.setPen(QPen(QColor(0, 0, 220), 1));
        p.drawLine(QPointF(3, 6), QPointF(6, 6));
        p.drawLine(QPointF(10, 6), QPointF(13, 6));
        p.setPen(QPen(QColor(220, 0, 0), 1));
        p.drawLine(QPointF(3, 9), QPointF(6, 9));
        p.setPen(QPen(QColor(0, 150, 0), 1));
        p.drawLine(QPointF(10, 10), QPointF(13, 10));
    } else {
        QPainterPath path;
        if (glyph == GlyphUp) {
            path.moveTo(8, 2); path.lineTo(14, 9); path.lineTo(10.5, 9); path.lineTo(10.5, 14);
            path.lineTo(5.5, 14); path.lineTo(5.5, 9); path.lineTo(2, 9);
        } else {
            path.moveTo(8, 14); path.lineTo(14, 7); path.lineTo(10.5, 7); path.lineTo(10.5, 2);
            path.lineTo(5.5, 2); path.lineTo(5.5, 7); path.lineTo(2, 7);
        }
        path.closeSubpath();
        p.setPen(blue.darker(130));
        p.setBrush(blue.lighter(140));
        p.drawPath(path);
    }
    return QIcon(pm);
}

// Returns a label in the bold version of its default font, parented to parent.
QLabel *captionLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

} // namespace

void TfrmCodeReview::SetDialogRunner(DialogRunner runner)
{
    dialogRunner() = std::move(runner);
}

TfrmCodeReview::TfrmCodeReview(QWidget *parent)
    : TBaseFrame(parent)
{
    setObjectName(QStringLiteral("TfrmCodeReview"));

    // Each action is owned by the page and gets an object name, so it can be looked up by name.
    auto makeAction = [this](const QString &name, const QString &caption, const QIcon &icon) {
        auto *a = new QAction(icon, caption, this);
        a->setObjectName(name);
        return a;
    };
    Act_AddReview = makeAction(QStringLiteral("Act_AddReview"), QStringLiteral("Add Review"),
                               TarnwellIcons::actionIcon(TarnwellIcons::ActAdd));
    Act_EditReview = makeAction(QStringLiteral("Act_EditReview"), QStringLiteral("Edit"),
                                TarnwellIcons::actionIcon(TarnwellIcons::ActItemProperties));
    Act_DeleteReview = makeAction(QStringLiteral("Act_DeleteReview"), QStringLiteral("Delete"),
                                  TarnwellIcons::actionIcon(TarnwellIcons::ActDelete));
    Act_PreviousReview = makeAction(QStringLiteral("Act_PreviousReview"), QStringLiteral("Previous Review"),
                                    glyphIcon(GlyphUp));
    Act_NextReview = makeAction(QStringLiteral("Act_NextReview"), QStringLiteral("Next Review"),
                                glyphIcon(GlyphDown));
    Act_Compare = makeAction(QStringLiteral("Act_Compare"), QStringLiteral("Compare..."), glyphIcon(GlyphCompare));
    // The icon text is set from the full text so that toolbar buttons show "Compare..." with its
    // dots.
    Act_Compare->setIconText(Act_Compare->text()); // tool buttons would drop the dots
    connect(Act_AddReview, &QAction::triggered, this, &TfrmCodeReview::AddReview);
    connect(Act_EditReview, &QAction::triggered, this, &TfrmCodeReview::EditReview);
    connect(Act_DeleteReview, &QAction::triggered, this, &TfrmCodeReview::DeleteReview);
    connect(Act_PreviousReview, &QAction::triggered, this, &TfrmCodeReview::PreviousReview);
    connect(Act_NextReview, &QAction::triggered, this, &TfrmCodeReview::NextReview);
    connect(Act_Compare, &QAction::triggered, this, &TfrmCodeReview::Compare);

    ReviewTb = new QToolBar(this);
    ReviewTb->setObjectName(QStringLiteral("ReviewTb"));
    ReviewTb->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ReviewTb->setIconSize(QSize(16, 16));
    ReviewContext = new QMenu(this);
    ReviewContext->setObjectName(QStringLiteral("ReviewContext"));
    // Toolbar and context menu are built from one list so both show the same order. A nullptr
    // entry stands for a separator in both.
    const QList<QAction *> order = {Act_AddReview, Act_EditReview, Act_DeleteReview, nullptr,
                                    Act_PreviousReview, Act_NextReview, nullptr, Act_Compare};
    for (QAction *a : order) {
        if (a) {
            ReviewTb->addAction(a);
            ReviewContext->addAction(a);
        } else {
            ReviewTb->addSeparator();
            ReviewContext->addSeparator();
        }
    }

    // The review list.
    m_model = new TReviewListModel(&m_content, this);
    // The model works on m_content directly, so every change to the reviews must go through the
    // model or be followed by its change notifications.
    m_model->setReviewIcon(TarnwellIcons::structureIcon(TarnwellIcons::CodeReview));
    ReviewList = new QTreeView(this);
    ReviewList->setObjectName(QStringLiteral("ReviewList"));
    ReviewList->setModel(m_model);
    ReviewList->setRootIsDecorated(false);
    ReviewList->setUniformRowHeights(true);
    ReviewList->setAllColumnsShowFocus(true);
    ReviewList->setSelectionBehavior(QAbstractItemView::SelectRows);
    ReviewList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ReviewList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ReviewList->setContextMenuPolicy(Qt::CustomContextMenu);
    ReviewList->header()->setStretchLastSection(true);
    ReviewList->header()->setSectionsMovable(false);
    ReviewList->setColumnWidth(TReviewListModel::ReviewColumn, 70);
    ReviewList->setColumnWidth(TReviewListModel::StatusColumn, 129);
    // Focus changes go through focusedChanged; a lost current index is passed as -1.
    connect(ReviewList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { focusedChanged(current.isValid() ? current.row() : -1); });
    connect(ReviewList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TfrmCodeReview::UpdateActions);
    // UpdateActions runs first so the enabled state reflects the row just clicked before Edit is
    // tried.
    connect(ReviewList, &QTreeView::doubleClicked, this, [this] {
        UpdateActions();
        if (Act_EditReview->isEnabled())
            EditReview();
    });
    // The menu opens at the click point, mapped from viewport coordinates to the screen.
    connect(ReviewList, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // A right click selects the row under the mouse first.
        const QModelIndex index = ReviewList->indexAt(pos);
        if (index.isValid())
            FocusReview(index.row());
        UpdateActions();
        ReviewContext->popup(ReviewList->viewport()->mapToGlobal(pos));
    });

    // The detail panel.
    ReviewPanel = new QFrame(this);
    ReviewPanel->setObjectName(QStringLiteral("ReviewPanel"));
    ReviewPanel->setFrameShape(QFrame::StyledPanel);
    auto *title = captionLabel(QStringLiteral("Review Editor"), ReviewPanel);
    title->setAutoFillBackground(true);
    title->setBackgroundRole(QPalette::Mid);
    title->setForegroundRole(QPalette::BrightText);
    title->setContentsMargins(4, 2, 4, 2);
    CreatedValue = new QLabel(ReviewPanel);
    CreatedValue->setObjectName(QStringLiteral("CreatedValue"));
    ModifiedValue = new QLabel(ReviewPanel);
    ModifiedValue->setObjectName(QStringLiteral("ModifiedValue"));
    AuthorLabel = captionLabel(QString(), ReviewPanel);
    AuthorLabel->setObjectName(QStringLiteral("AuthorLabel"));
    CommentMemo = new QPlainTextEdit(ReviewPanel);
    CommentMemo->setObjectName(QStringLiteral("CommentMemo"));
    CommentMemo->setReadOnly(true);
    AddNoteBtn = new QPushButton(QStringLiteral("Add Note"), ReviewPanel);
    AddNoteBtn->setObjectName(QStringLiteral("AddNoteBtn"));
    RemoveNoteBtn = new QPushButton(QStringLiteral("Remove Note"), ReviewPanel);
    RemoveNoteBtn->setObjectName(QStringLiteral("RemoveNoteBtn"));
    connect(AddNoteBtn, &QPushButton::clicked, this, &TfrmCodeReview::AddNote);
    connect(RemoveNoteBtn, &QPushButton::clicked, this, &TfrmCodeReview::RemoveNote);
    m_notesModel = new QStringListModel(this);
    NotesList = new QListView(ReviewPanel);
    NotesList->setObjectName(QStringLiteral("NotesList"));
    NotesList->setModel(m_notesModel);
    NotesList->setItemDelegate(new TNotesDelegate(NotesList));
    NotesList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    NotesList->setResizeMode(QListView::Adjust);
    NotesList->setWordWrap(true);
    NotesList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    NotesList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(NotesList->selectionModel(), &QItemSelectionModel::currentChanged, this, &TfrmCodeReview::UpdateActions);

    auto *dates = new QGridLayout;
    dates->addWidget(new QLabel(QStringLiteral("Created:"), ReviewPanel), 0, 0);
    dates->addWidget(CreatedValue, 0, 1);
    dates->addWidget(new QLabel(QStringLiteral("Modified:"), ReviewPanel), 1, 0);
    dates->addWidget(ModifiedValue, 1, 1);
    dates->setColumnStretch(1, 1);
    auto *noteButtons = new QHBoxLayout;
    noteButtons->addWidget(AddNoteBtn);
    noteButtons->addWidget(RemoveNoteBtn);
    noteButtons->addStretch();
    auto *panelLayout = new QVBoxLayout(ReviewPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(4);
    panelLayout->addWidget(title);
    auto *inner = new QVBoxLayout;
    inner->setContentsMargins(4, 0, 4, 4);
    inner->addLayout(dates);
    inner->addWidget(AuthorLabel);
    inner->addWidget(CommentMemo, 2);
    inner->addWidget(captionLabel(QStringLiteral("Notes"), ReviewPanel));
    inner->addLayout(noteButtons);
    inner->addWidget(NotesList, 3);
    panelLayout->addLayout(inner, 1);

    // The list sits above the detail panel; the panel gets twice the list's share of extra height.
    TaskSplitter = new QSplitter(Qt::Vertical, this);
    TaskSplitter->setObjectName(QStringLiteral("TaskSplitter"));
    TaskSplitter->addWidget(ReviewList);
    TaskSplitter->addWidget(ReviewPanel);
    TaskSplitter->setChildrenCollapsible(false);
    TaskSplitter->setStretchFactor(0, 1);
    TaskSplitter->setStretchFactor(1, 2);

    // The review view has its own context menu request, but it shows the same ReviewContext menu.
    ReviewEditor = new TReviewView(this);
    ReviewEditor->setObjectName(QStringLiteral("ReviewEditor"));
    ReviewEditor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ReviewEditor, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        UpdateActions();
        ReviewContext->popup(ReviewEditor->mapToGlobal(pos));
    });
    // Both a checkpoint scrolling into sight and a click on a block move the list's focus to the
    // review at that paragraph.
    connect(ReviewEditor, &TReviewView::checkpointVisible, this, &TfrmCodeReview::checkpointReached);
    connect(ReviewEditor, &TReviewView::blockClicked, this, &TfrmCodeReview::checkpointReached);

    ReviewSplitter = new QSplitter(Qt::Horizontal, this);
    ReviewSplitter->setObjectName(QStringLiteral("ReviewSplitter"));
    ReviewSplitter->addWidget(TaskSplitter);
    ReviewSplitter->addWidget(ReviewEditor);
    ReviewSplitter->setStretchFactor(1, 1);
    // The left pane starts at 201 pixels and the view takes any extra width.
    ReviewSplitter->setSizes({201, 600});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ReviewTb);
    layout->addWidget(ReviewSplitter, 1);

    // The panel starts hidden because no review is focused yet, and the actions get their initial
    // state.
    ReviewPanel->hide();
    UpdateActions();
}

TfrmCodeReview::~TfrmCodeReview() = default;

TDevCodeReview *TfrmCodeReview::review() const
{
    // Null when no item is set or the item is not a code review.
    return dynamic_cast<TDevCodeReview *>(Item);
}

QString TfrmCodeReview::reviewedFile() const
{
    // Empty when there is no review item or it has no project; otherwise the item's source file
    // resolved against the project's source folder.
    TDevCodeReview *r = review();
    if (!r || !r->Project())
        return QString();
    return r->SourceFile(r->Project()->SourceFolder());
}

// Loads the content file when it exists. For a new item it takes the snapshot from the project's
// source instead. The loaded content is then moved into m_content inside the model's reset, so
// views never see a half-replaced list.
void TfrmCodeReview::LoadContent(const QString &file)
{
    TBaseFrame::LoadContent(file);
    TCodeReviewContent loaded;
    if (QFileInfo::exists(file)) {
        loaded.LoadFromFile(file);
    } else if (TDevCodeReview *r = review(); r && r->Project()) {
        // First edit of the item: the reviews refer to this snapshot from now on.
        r->LoadSource(r->Project()->SourceFolder(), loaded.Snapshot);
    }
    m_model->resetWith([&] { m_content = std::move(loaded); });
    // Nothing is focused after a load: this hides the panel and clears the details before the view
    // is rebuilt.
    focusedChanged(-1);
    RebuildReviewView();
}

void TfrmCodeReview::SaveContent()
{
    m_content.SaveToFile(ContentFileName);
}

void TfrmCodeReview::ApplyProperties()
{
    // The second argument tells the two splitters apart in the stored properties: 0 for the outer
    // one, 1 for the inner one.
    LoadSplitter(ReviewSplitter, 0);
    LoadSplitter(TaskSplitter, 1);
    LoadColumns(ReviewList, QStringLiteral("ReviewList"));
}

void TfrmCodeReview::RecordProperties()
{
    SaveSplitter(ReviewSplitter, 0);
    SaveColumns(ReviewList, QStringLiteral("ReviewList"));
    // A hidden detail panel has no height worth keeping.
    if (!ReviewPanel->isHidden())
        SaveSplitter(TaskSplitter, 1);
}

int TfrmCodeReview::FocusedReview() const
{
    const QModelIndex current = ReviewList->selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// An index outside the reviews clears the selection model. That clears the current index too, so
// focusedChanged(-1) runs and hides the panel.
void TfrmCodeReview::FocusReview(int index)
{
    if (index < 0 || index >= m_content.Reviews.size()) {
        ReviewList->selectionModel()->clear();
        return;
    }
    const QModelIndex i = m_model->index(index, 0);
    // Setting the current index emits currentChanged, which runs focusedChanged through the
    // connection made in the constructor.
    ReviewList->selectionModel()->setCurrentIndex(
        i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ReviewList->scrollTo(i);
}

void TfrmCodeReview::RebuildReviewView()
{
    // Keep the place the user was reading; the rebuild must not select another review.
    const int top = ReviewEditor->verticalScrollBar()->value();
    // The earlier blocked state is saved and restored, so a caller that had already blocked the
    // view's signals keeps them blocked.
    const bool blocked = ReviewEditor->blockSignals(true);
    ReviewEditor->SetContent(m_content.Snapshot, m_content.BuildParagraphs());
    ReviewEditor->verticalScrollBar()->setValue(top);
    ReviewEditor->blockSignals(blocked);
    const int focused = FocusedReview();
    // Highlighting is set again after the rebuild because SetContent replaces the paragraphs; -1
    // marks none.
    ReviewEditor->SetCurrentParagraph(focused < 0 ? -1 : m_content.Reviews.at(focused).Checkpoint);
    UpdateActions();
}

void TfrmCodeReview::UpdateActions()
{
    const int focused = FocusedReview();
    const int count = int(m_content.Reviews.size());
    // A review needs a line: without a snapshot there is nothing to review.
    Act_AddReview->setEnabled(!m_content.Snapshot.isEmpty());
    // Next is enabled only below the last row. For example, with 3 reviews and row 2 focused, 2 <
    // 2 is false, so Next is disabled.
    Act_EditReview->setEnabled(focused >= 0);
    Act_DeleteReview->setEnabled(focused >= 0);
    Act_PreviousReview->setEnabled(focused > 0);
    Act_NextReview->setEnabled(focused >= 0 && focused < count - 1);
    Act_Compare->setEnabled(!m_content.Snapshot.isEmpty());
    AddNoteBtn->setEnabled(focused >= 0);
    RemoveNoteBtn->setEnabled(focused >= 0 && NotesList->currentIndex().isValid());
}

// Runs on every change of the list's current row, with -1 when no row is current.
void TfrmCodeReview::focusedChanged(int index)
{
    if (index < 0) {
        ReviewPanel->hide();
    } else {
        if (ReviewPanel->isHidden()) {
            ReviewPanel->show();
            // The splitter gave a hidden panel no room; share the height again.
            const QList<int> sizes = TaskSplitter->sizes();
            // value() gives 0 for a missing entry, so a splitter without two sizes counts as empty
            // and is left alone.
            const int total = sizes.value(0) + sizes.value(1);
            // Example: a total of 500 pixels with a collapsed panel gives the list 500*2/5 = 200
            // and the panel 300.
            if (sizes.value(1) == 0 && total > 0)
                TaskSplitter->setSizes({total * 2 / 5, total - total * 2 / 5});
        }
        // When the focus came from the view, the block is already on screen, so the view is not
        // scrolled.
        if (!m_fromView)
            ReviewEditor->ScrollToCheckpoint(m_content.Reviews.at(index).Checkpoint);
    }
    ReviewEditor->SetCurrentParagraph(index < 0 ? -1 : m_content.Reviews.at(index).Checkpoint);
    showDetails(index);
    UpdateActions();
}

// Fills the detail panel from the review at index, or clears every field when index is out of
// range.
void TfrmCodeReview::showDetails(int index)
{
    if (index < 0 || index >= m_content.Reviews.size()) {
        CreatedValue->clear();
        ModifiedValue->clear();
        AuthorLabel->clear();
        CommentMemo->clear();
        m_notesModel->setStringList({});
        return;
    }
    const TReviewData &r = m_content.Reviews.at(index);
    const QLocale locale;
    // Both dates are shown in the current locale's short date and time format.
    CreatedValue->setText(locale.toString(DateTimeUtils::toDateTime(r.Created), QLocale::ShortFormat));
    ModifiedValue->setText(locale.toString(DateTimeUtils::toDateTime(r.Modified), QLocale::ShortFormat));
    QString author;
    // The author shows as the matching participant's caption followed by a colon. With no project
    // or no match, the label is empty.
    if (TDevCodeReview *item = review(); item && item->Project()) {
        const TParticipants *people = item->Project()->Participants.get();
        for (int i = 0; i < people->Count(); ++i)
            if (people->Item(i)->Uid() == r.Author)
                author = people->Item(i)->GetCaption() + QLatin1Char(':');
    }
    AuthorLabel->setText(author);
    CommentMemo->setPlainText(r.Comment);
    m_notesModel->setStringList(r.Notes);
}

// Focuses the review whose checkpoint is paragraph. When no review has that checkpoint, nothing
// happens.
void TfrmCodeReview::checkpointReached(int paragraph)
{
    for (int i = 0; i < m_content.Reviews.size(); ++i) {
        if (m_content.Reviews.at(i).Checkpoint == paragraph) {
            // The flag is only raised around FocusReview, so focusedChanged skips scrolling just
            // for focus changes that start in the view.
            m_fromView = true;
            FocusReview(i);
            m_fromView = false;
            return;
        }
    }
}

// The line limit is set before either path, so the test runner and exec both see the snapshot's
// line count as the maximum.
int TfrmCodeReview::runDialog(TformEditor_CodeReview_ReviewEditor &dialog)
{
    dialog.SetMaxLine(int(m_content.Snapshot.size()));
    if (dialogRunner())
        return dialogRunner()(dialog);
    return dialog.exec();
}

// Only checks the dialog's range and stores nothing. index is the review being edited, or -1 for a
// new one. If the content reports the range as covered, the message is shown and false tells the
// caller to drop the dialog's values.
bool TfrmCodeReview::storeFromDialog(TformEditor_CodeReview_ReviewEditor &dialog, int index)
{
    const int from = dialog.FromEdit->value();
    const int to = dialog.ToEdit->value();
    if (m_content.CoversRange(from, to, index)) {
        ShowProblem(TCodeReviewContent::CoversRangeMessage(from, to));
        return false;
    }
    return true;
}

void TfrmCodeReview::AddReview()
{
    // Checked here as well because the method can be called directly, not only through the action,
    // and a review needs a snapshot.
    if (!Act_AddReview->isEnabled())
        return;
    TformEditor_CodeReview_ReviewEditor dialog(Item ? Item->Project() : nullptr, this);
    if (runDialog(dialog) != QDialog::Accepted || !storeFromDialog(dialog, -1))
        return;
    TReviewData r;
    // Created is set before StoreTo, which fills the rest and sets Modified.
    r.Created = DateTimeUtils::now();
    dialog.StoreTo(r);
    const int row = m_model->appendReview(r);
    // The view is rebuilt before focusing, so focusedChanged can scroll to the new review's
    // checkpoint.
    RebuildReviewView();
    FocusReview(row);
    setModified(true);
}

void TfrmCodeReview::EditReview()
{
    const int index = FocusedReview();
    if (index < 0)
        return;
    TformEditor_CodeReview_ReviewEditor dialog(Item ? Item->Project() : nullptr, this);
    dialog.LoadFrom(m_content.Reviews.at(index));
    if (runDialog(dialog) != QDialog::Accepted || !storeFromDialog(dialog, index))
        return;
    // The stored review is changed in place, so the model is told about the change for that row.
    dialog.StoreTo(m_content.Reviews[index]);
    m_model->reviewChanged(index);
    RebuildReviewView();
    // The focus does not change here, so focusedChanged does not run. Scrolling and the details
    // are therefore refreshed by hand.
    ReviewEditor->ScrollToCheckpoint(m_content.Reviews.at(index).Checkpoint);
    showDetails(index);
    setModified(true);
}

void TfrmCodeReview::DeleteReview()
{
    if (FocusedReview() < 0)
        return;
    if (UserInteraction::current().confirm(QStringLiteral("Please Confirm"),
                                           QStringLiteral("Do you really want to remove the selected review?"),
                                           UserInteraction::YesNo)
        != UserInteraction::Yes)
        return;
    // Every selected row is removed. If nothing is selected, the focused row is removed instead.
    QList<int> rows;
    for (const QModelIndex &i : ReviewList->selectionModel()->selectedRows())
        rows.append(i.row());
    if (rows.isEmpty())
        rows.append(FocusedReview());
    // Rows are removed from the highest down, so each removal leaves the lower row numbers still
    // to be removed valid.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows)
        m_model->removeReview(row);
    RebuildReviewView();
    // The current row may now be another review or none, so the panel and highlight are refreshed
    // for whatever is current.
    focusedChanged(FocusedReview());
    setModified(true);
}

void TfrmCodeReview::PreviousReview()
{
    const int index = FocusedReview();
    if (index > 0)
        FocusReview(index - 1);
}

void TfrmCodeReview::NextReview()
{
    const int index = FocusedReview();
    if (index >= 0 && index < m_content.Reviews.size() - 1)
        FocusReview(index + 1);
}

// Compares the snapshot with the reviewed file as it is now. Any result other than Started is
// shown as a warning, and an AppError thrown by the comparison is reported as a problem.
void TfrmCodeReview::Compare()
{
    if (m_content.Snapshot.isEmpty())
        return;
    try {
        const TReviewCompare::Result result = TReviewCompare::Compare(m_content.Snapshot, reviewedFile());
        if (result != TReviewCompare::Started)
            UserInteraction::current().message(mkWarning, TReviewCompare::ResultMessage(result));
    } catch (const AppError &e) {
        ShowProblem(e.message());
    }
}

void TfrmCodeReview::AddNote()
{
    const int index = FocusedReview();
    if (index < 0)
        return;
    QString note;
    // A cancelled input box or a note of only whitespace adds nothing.
    if (!UserInteraction::current().inputBox(QStringLiteral("Add Note"), QStringLiteral("Your note:"), note))
        return;
    if (note.trimmed().isEmpty())
        return;
    // The note goes both into the review and onto the end of the notes model, so model rows match
    // indices in Notes. RemoveNote relies on that match.
    m_content.Reviews[index].Notes.append(note);
    const int row = m_notesModel->rowCount();
    m_notesModel->insertRows(row, 1);
    m_notesModel->setData(m_notesModel->index(row), note);
    NotesList->setCurrentIndex(m_notesModel->index(row));
    setModified(true);
    UpdateActions();
}

void TfrmCodeReview::RemoveNote()
{
    const int index = FocusedReview();
    const QModelIndex note = NotesList->currentIndex();
    if (index < 0 || !note.isValid())
        return;
    // The same row is removed from the review's Notes and from the model, keeping the two aligned.
    m_content.Reviews[index].Notes.removeAt(note.row());
    m_notesModel->removeRows(note.row(), 1);
    setModified(true);
    UpdateActions();
}

void RegisterCodeReviewEditorPages()
{
    // The page is registered under its class name, with a factory that creates a new page for the
    // given parent.
    EditorPageRegistry::add(QStringLiteral("TfrmCodeReview"), [](QWidget *parent) { return new TfrmCodeReview(parent); });
}
