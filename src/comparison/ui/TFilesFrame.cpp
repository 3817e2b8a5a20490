/*
 * Runs the two-pane file comparison: each side is a caption label over a TCodeEdit inside a
 * splitter, with an overview strip beside them. Files are read and line-hashed (both at once on
 * two threads when two are given), m_diff compares the hashes, and m_rows turns the changes into
 * aligned rows that both panes paint in per-kind colours; character highlights for modified rows
 * are worked out lazily, only for rows in view. While compared, scrolling is mirrored between the
 * panes, and edits mark the caption and schedule a recompare. The shared TDuoscanCommands actions
 * are connected only between ActivateFileView and DeactivateFileView, and most enabling updates
 * return early while m_active is false.
 */
#include "TFilesFrame.h"

#include "TCodeEdit.h"
#include "TMergeGutter.h"
#include "TOverviewStrip.h"
#include "TSideLines.h"
#include "TDiffReport.h"
#include "TDuoscanCommands.h"
#include "HashUnit.h"
#include "TFindForm.h"
#include "TLinePairing.h"
#include "TReplaceForm.h"
#include "UserInteraction.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QScreen>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstring>
#include <new>
#include <thread>
namespace {

// CaptionChanged backs the caption of a side with unsaved edits; CaptionPlain is used otherwise.
const QColor CaptionPlain = QColor(240, 240, 240);
const QColor CaptionChanged = QColor(224, 224, 204); // $CCE0E0

// Files with NUL bytes near their start are treated as binary and not shown.
bool looksBinary(const TTextFile &file)
{
    // UTF-16 and UTF-32 text is full of NUL bytes.
    if (TTextFile::unitSize(file.encoding()) > 1)
        return false;
    // Whole lines are scanned until at least 65536 bytes have been seen, counting one byte for
    // each line break. Because the check works per line, the last line read may reach past that
    // limit.
    qsizetype seen = 0;
    for (qsizetype i = 0; i < file.lineCount() && seen < 65536; ++i) {
        const QByteArrayView bytes = file.lineBytes(i);
        if (std::memchr(bytes.data(), 0, size_t(bytes.size())))
            return true;
        seen += bytes.size() + 1;
    }
    return false;
}

// Pumps paint and timer events (no user input) now and then during a long load, so
// the window shows its progress.
class ProgressPump
{
public:
    // The clock starts at construction, so the first report comes at least 50 ms after the pump is
    // made.
    explicit ProgressPump(std::function<void(int percent)> show) : m_show(std::move(show)) { m_clock.start(); }
    // Calls that come within 50 ms of the last report do nothing, and every call returns true. A
    // total of 0 or less reports -1, which the caller shows as text without a percentage. User
    // input is excluded, so clicks and keys wait until the load ends.
    bool operator()(qint64 done, qint64 total)
    {
        if (m_clock.elapsed() < 50)
            return true;
        m_clock.restart();
        m_show(total > 0 ? int(done * 100 / total) : -1);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return true;
    }

private:
    std::function<void(int)> m_show;
    QElapsedTimer m_clock;
};

} // namespace

TFilesFrame::TFilesFrame(TDuoscanCommands *commands, QWidget *parent)
    : QWidget(parent), m_commands(commands)
{
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The splitter handle is as wide as TMergeGutter::Thickness; MergeGutter() later takes the
    // gutter from this splitter.
    m_splitter = new TPaneSplitter(Qt::Horizontal, this, this);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(TMergeGutter::Thickness);
    outer->addWidget(m_splitter, 1);
    m_strip = new TOverviewStrip(this);
    m_strip->hide();
    outer->addWidget(m_strip);

    // i is 0 for the left side and 1 for the right; methods taking a side number are 1-based,
    // hence the i + 1 passed to them.
    for (int i = 0; i < 2; ++i) {
        auto *panel = new QWidget(m_splitter);
        panel->setObjectName(i == 0 ? QStringLiteral("pnlLeft") : QStringLiteral("pnlRight"));
        auto *v = new QVBoxLayout(panel);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(0);
        auto *caption = new QLabel(panel);
        caption->setObjectName(i == 0 ? QStringLiteral("pnlCaptionLeft") : QStringLiteral("pnlCaptionRight"));
        caption->setFixedHeight(20);
        caption->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        caption->setAutoFillBackground(true);
        caption->setTextInteractionFlags(Qt::TextSelectableByMouse);
        if (parent)
            caption->setFont(parent->font());
        auto *pane = new TCodeEdit(panel);
        pane->setFont(m_commands->PaneFont);
        v->addWidget(caption);
        v->addWidget(pane, 1);
        m_sidePanel[i] = panel;
        m_caption[i] = caption;
        m_pane[i] = pane;
        m_splitter->addWidget(panel);
        // Called only after m_caption[i] is set, because it recolours that label.
        SetCaptionModified(i + 1, false);

        // Text changes are ignored while ShowDiffs rebuilds the rows (m_rebuilding). Otherwise the
        // edit is counted and the caption marked; when a comparison is shown, every row's
        // highlight flag is reset and a highlight pass and a delayed recompare are scheduled.
        connect(&pane->Lines(), &TLines::OnChange, this, [this, i] {
            if (m_rebuilding)
                return;
            ++m_changeCount;
            SetCaptionModified(i + 1, true);
            if (m_compared) {
                std::fill(m_highlightDone.begin(), m_highlightDone.end(), 0);
                scheduleHighlights();
                scheduleRecompare();
            }
        });
        connect(pane, &TCodeEdit::OnCaretPtChange, this, [this] {
            updateCopyBlockEnabled();
            markCurrentDiff();
        });
        // Draws each row's tag in the gutter; the pane emits this only when auto numbering is off,
        // which applyGutter sets.
        connect(pane, &TCodeEdit::OnPaintLeftMargin, this,
                [this](QPainter *p, const QRect &r, int, int tag) { paintMargin(p, r, tag); });
        // Missing paths and folders are left unaccepted. A side without edits loads at once, and
        // an edited side loads later, after MayReplace.
        connect(pane, &TCodeEdit::OnDropFiles, this, [this, i](const QString &name, bool &accepted) {
            const QFileInfo info(name);
            if (!info.exists() || info.isDir())
                return;
            accepted = true;
            if (window()) {
                window()->raise();
                window()->activateWindow();
            }
            if (!SideEdited(i + 1)) {
                LoadFile(name, i == 0);
                return;
            }
            // The edits need a question first, which is not asked inside the drop.
            QTimer::singleShot(0, this, [this, i, name] {
                // The name is captured by value, so it is still valid when the timer fires after
                // the drop handler has returned.
                if (MayReplace(i + 1))
                    LoadFile(name, i == 0);
            });
        });
        connect(pane, &TCodeEdit::OnEnter, this, [this, pane] { paneEntered(pane); });
        connect(pane, &TCodeEdit::OnExit, this, [this, pane] { paneExited(pane); });
        connect(pane, &TCodeEdit::OnScroll, this, [this, pane] { syncScroll(pane); });
        // Ctrl+Alt+Right (or Left), with Shift not held, copies a block across only while compared
        // and only when the source pane's caret is on a difference. Focus moves to the source pane
        // first, so that pane is the one ActivePane() returns.
        connect(pane, &TCodeEdit::OnKeyDown, this, [this](QKeyEvent *e, bool &handled) {
            const auto mods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
            if (!m_compared || mods != (Qt::ControlModifier | Qt::AltModifier))
                return;
            if (e->key() == Qt::Key_Right && IsOnDiff(m_pane[0])) {
                m_pane[0]->setFocus();
                CopyBlockRight();
                handled = true;
            } else if (e->key() == Qt::Key_Left && IsOnDiff(m_pane[1])) {
                m_pane[1]->setFocus();
                CopyBlockLeft();
                handled = true;
            }
        });
        // A resize of either viewport changes the rows in view; eventFilter then repaints the
        // strip and queues highlights.
        pane->viewport()->installEventFilter(this);
    }
    // The left pane is the fallback for ActivePane() until some pane has been entered.
    m_lastActive = m_pane[0];

    // Compare progress reaches the status bar only while this view is active.
    m_diff.OnProgress = [this](TDiff *, int percent) {
        if (m_active)
            m_commands->SetStatus(QStringLiteral("Approx. %1% complete").arg(percent));
    };
    // Runs once, AutoRecompareDelay after it is started, and then calls RecompareEdited.
    m_recompareTimer = new QTimer(this);
    m_recompareTimer->setSingleShot(true);
    m_recompareTimer->setInterval(AutoRecompareDelay);
    connect(m_recompareTimer, &QTimer::timeout, this, [this] { RecompareEdited(); });

    // Coming back to the application re-checks the files on disk, but only while this view is
    // active.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (m_active && state == Qt::ApplicationActive)
            CheckFilesChanged();
    });

    // The file and search dialogs are called through these function members, never directly by the
    // rest of this class.
    AskOpenFileName = [this](const QString &title, const QString &folder) {
        return QFileDialog::getOpenFileName(this, title, folder, QString(), nullptr,
                                            QFileDialog::ReadOnly);
    };
    AskSaveFileName = [this](const QString &suggested) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Save File"), suggested);
    };
    AskReportFileName = [this](const QString &folder) {
        // Filters .txt and has a default suffix, so a name typed without an extension gets ".txt";
        // Cancel returns an empty string.
        QFileDialog dialog(this, QStringLiteral("Save Report as"), folder,
                           QStringLiteral("Text Files (*.txt)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("txt"));
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    AskFind = [this](TFindInfo &info) { return ShowFindDialog(window(), info); };
    AskReplace = [this](TFindInfo &info) { return ShowReplaceDialog(window(), info); };
    AskReplacePrompt = [](QWidget *control, QPoint point) { return ::AskReplace(control, point); };
}

TFilesFrame::~TFilesFrame()
{
    // Any running compare is stopped before the members go away.
    m_diff.Cancel();
    // The panes lose focus while QWidget's destructor hides the frame; their
    // signals must not reach this half-destroyed object.
    for (TCodeEdit *pane : m_pane)
        if (pane)
            pane->disconnect(this);
}

QWidget *TFilesFrame::OverviewStrip() const
{
    return m_strip;
}

TCodeEdit *TFilesFrame::ActivePane() const
{
    // A focused pane wins, with the right pane checked first. Otherwise the last entered pane is
    // returned, and the left one if m_lastActive is null.
    if (m_pane[1]->hasFocus())
        return m_pane[1];
    if (m_pane[0]->hasFocus())
        return m_pane[0];
    return m_lastActive ? m_lastActive.data() : m_pane[0];
}

QString TFilesFrame::CaptionText(int side) const
{
    // side is 1-based: 1 is the left caption, 2 the right.
    return m_caption[side - 1]->text();
}

// ---------------------------------------------------------------- activation

void TFilesFrame::bind(QAction *action, std::function<void()> handler)
{
    // Each connection is kept in m_bindings, so DeactivateFileView can remove exactly these and
    // leave other receivers of the shared actions alone.
    m_bindings.append(connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); }));
}

void TFilesFrame::ActivateFileView()
{
    // Clearing first means a second activation never connects the handlers twice. m_active is set
    // before the update helpers run, because each of them returns early while inactive.
    DeactivateFileView();
    m_active = true;
    TDuoscanCommands &c = *m_commands;
    c.Open1->setText(QStringLiteral("Op&en File 1"));
    c.Open2->setText(QStringLiteral("Ope&n File 2"));
    c.Open1->setToolTip(QStringLiteral("Open File 1"));
    c.Open2->setToolTip(QStringLiteral("Open File 2"));
    c.FolderView->setToolTip(QStringLiteral("Toggle to Folder View"));
    // The dialog starts in the side's last folder. Cancelling, or refusing in MayReplace, leaves
    // the side untouched.
    auto open = [this](bool left) {
        const QString title = left ? QStringLiteral("Open File 1") : QStringLiteral("Open File 2");
        const QString name = AskOpenFileName(title, m_commands->Folder(left));
        if (!name.isEmpty() && MayReplace(left ? 1 : 2))
            LoadFile(name, left);
    };
    bind(c.Open1, [open] { open(true); });
    bind(c.Open2, [open] { open(false); });
    bind(c.Compare, [this] { CompareFiles(); });
    bind(c.Cancel, [this] { CancelCompare(); });
    bind(c.HorzSplit, [this] { SetSplitHorizontal(m_commands->HorzSplit->isChecked()); });
    bind(c.Save1, [this] { SaveFile(1); });
    bind(c.Save2, [this] { SaveFile(2); });
    bind(c.Save, [this] { SaveActive(); });
    bind(c.SaveAs, [this] { SaveActiveAs(); });
    bind(c.SaveReport, [this] { SaveReport(); });
    bind(c.Undo, [this] { ActivePane()->Undo(); });
    bind(c.Redo, [this] { ActivePane()->Redo(); });
    bind(c.Cut, [this] { ActivePane()->CutToClipboard(); });
    bind(c.Copy, [this] { ActivePane()->CopyToClipboard(); });
    bind(c.Paste, [this] { ActivePane()->PasteFromClipboard(); });
    bind(c.Find, [this] { Find(); });
    bind(c.FindNext, [this] { RepeatFind(); });
    bind(c.FindPrevious, [this] { RepeatFind(false); });
    bind(c.Replace, [this] { Replace(); });
    bind(c.FontCmd, [this] { ChooseFont(); });
    bind(c.Next, [this] { NextDiff(); });
    bind(c.Prev, [this] { PrevDiff(); });
    bind(c.GoToLineCmd, [this] { GoToLine(); });
    bind(c.CopyBlockRight, [this] { CopyBlockRight(); });
    bind(c.CopyBlockLeft, [this] { CopyBlockLeft(); });
    // The menu refresh is stored in m_bindings too, so it is removed on deactivation like the
    // action handlers.
    if (c.EditMenu)
        m_bindings.append(connect(c.EditMenu, &QMenu::aboutToShow, this, &TFilesFrame::updateEditMenu));
    for (QMenu *menu : {c.EditMenu, c.SearchMenu, c.OptionsMenu})
        if (menu)
            menu->setEnabled(true);
    for (QAction *a : {c.Undo, c.Redo, c.Cut, c.Copy, c.Paste, c.Find, c.FindNext, c.FindPrevious,
                       c.Replace, c.HorzSplit, c.FontCmd, c.GoToLineCmd})
        a->setEnabled(true);
    updateEditMenu();
    c.CompareFiles->setVisible(false);
    c.CopyBlockSeparator->setVisible(true);
    c.CopyBlockRight->setVisible(true);
    c.CopyBlockLeft->setVisible(true);
    c.Next->setVisible(true);
    c.Prev->setVisible(true);
    c.Next->setEnabled(m_compared);
    c.Prev->setEnabled(m_compared);
    c.SaveReport->setEnabled(m_compared);
    c.Cancel->setEnabled(m_comparing);
    // The caption flags kept while inactive are replayed, so Save1 and Save2 match the current
    // edits.
    SetCaptionModified(1, m_captionModified[0]);
    SetCaptionModified(2, m_captionModified[1]);
    updateCompareEnabled();
    // Applying the current split again makes the copy-block texts and shortcuts match the layout.
    SetSplitHorizontal(c.HorzSplit->isChecked());
    updateCopyBlockEnabled();
    c.SetStatus(m_compared ? m_summary : QString());
    m_pane[0]->setFocus();
}

void TFilesFrame::DeactivateFileView()
{
    if (m_comparing) {
        // The other view takes the window: its result would land on a hidden view
        // and its status in the other view's status bar.
        m_compareInvalidated = true;
        m_diff.Cancel();
        m_editDiff.Cancel();
    }
    // A pending automatic recompare is dropped while the view is not shown.
    m_recompareTimer->stop();
    for (const QMetaObject::Connection &c : std::as_const(m_bindings))
        disconnect(c);
    m_bindings.clear();
    m_active = false;
}

void TFilesFrame::updateEditMenu()
{
    if (!m_active)
        return;
    TDuoscanCommands &c = *m_commands;
    const TCodeEdit *pane = ActivePane();
    c.Undo->setEnabled(pane->CanUndo());
    c.Redo->setEnabled(pane->CanRedo());
    c.Cut->setEnabled(pane->SelLength() > 0);
    c.Copy->setEnabled(pane->SelLength() > 0);
    // Paste is enabled only when the clipboard holds text.
    c.Paste->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
}

void TFilesFrame::updateCompareEnabled()
{
    if (!m_active)
        return;
    const bool ready = m_loaded[0] && m_loaded[1];
    m_commands->Compare->setEnabled(ready && !m_comparing);
}

// ---------------------------------------------------------------- captions

void TFilesFrame::SetCaptionModified(int side, bool modified)
{
    // The flag is kept even when inactive; only the Save1 and Save2 actions wait for activation,
    // which replays the flags.
    m_captionModified[side - 1] = modified;
    QLabel *caption = m_caption[side - 1];
    QPalette pal = caption->palette();
    pal.setColor(QPalette::Window, modified ? CaptionChanged : CaptionPlain);
    caption->setPalette(pal);
    if (m_active)
        (side == 1 ? m_commands->Save1 : m_commands->Save2)->setEnabled(modified);
    updateSaveEnabled();
}

void TFilesFrame::updateSaveEnabled()
{
    if (!m_active)
        return;
    const int s = side(ActivePane());
    // Save needs unsaved edits; SaveAs also accepts a side that is loaded but unedited.
    m_commands->Save->setEnabled(m_captionModified[s - 1]);
    m_commands->SaveAs->setEnabled(m_loaded[s - 1] || m_captionModified[s - 1]);
}

void TFilesFrame::setCaption(int side, const QString &note)
{
    m_captionNote[side - 1] = note;
    // The caption shows two spaces, the full path and an optional note in brackets, e.g. "
    // /data/a.txt   (binary file - not shown)". Each call emits FilesChanged.
    QString text = QStringLiteral("  ") + m_path[side - 1];
    if (!note.isEmpty())
        text += QStringLiteral("   (") + note + QLatin1Char(')');
    m_caption[side - 1]->setText(text);
    emit FilesChanged();
}

// ---------------------------------------------------------------- loading

bool TFilesFrame::LoadFile(const QString &fileName, bool left)
{
    // The other name is left empty, so LoadFiles leaves that side as it is.
    return left ? LoadFiles(fileName, QString()) : LoadFiles(QString(), fileName);
}

bool TFilesFrame::LoadFiles(const QString &file1, const QString &file2)
{
    const QString names[2] = {file1, file2};
    bool wanted[2];
    for (int i = 0; i < 2; ++i) {
        const QFileInfo info(names[i]);
        // Empty names, missing files and folders are skipped; the call returns false only when
        // neither side is usable or a load is already running.
        wanted[i] = !names[i].isEmpty() && info.exists() && !info.isDir();
    }
    if (!wanted[0] && !wanted[1])
        return false;
    // A running comparison is cancelled and invalidated before the load check, so this happens
    // even when the load is then refused.
    if (m_comparing) {
        // The running comparison works on the old text: its result is of no use now.
        m_compareInvalidated = true;
        m_diff.Cancel();
        m_editDiff.Cancel();
    }
    // Events pumped during a load can call this again; such calls return false and change nothing.
    if (m_loading)
        return false;
    // A pane not reloaded keeps its text and its edits, without the comparison's filler rows.
    if (m_compared)
        for (int i = 0; i < 2; ++i)
            if (!wanted[i])
                plainPane(i);
    // Clears the rows, marks and highlights of the old comparison before any text is replaced.
    SetCompared(false);
    // Read, split and hash in one pass, with the options the comparison will use.
    TTextLoadOptions options;
    options.Hash = true;
    options.IgnoreCase = m_commands->IgnoreCase->isChecked();
    options.IgnoreBlanks = m_commands->IgnoreBlanks->isChecked();
    TTextLoadOptions shown = options;
    // The progress text names the first wanted file, and only that file's load reports progress;
    // the second thread gets options without a Progress callback.
    const QString shownName = QFileInfo(names[wanted[0] ? 0 : 1]).fileName();
    shown.Progress = ProgressPump([this, shownName](int percent) {
        m_commands->SetStatus(percent >= 0 ? QStringLiteral("Reading %1 ... %2%").arg(shownName).arg(percent)
                                           : QStringLiteral("Reading %1 ...").arg(shownName));
    });
    TTextFile files[2];
    QString errors[2];
    bool loaded[2] = {false, false};
    m_loading = true;
    // Clears m_loading if an exception escapes a load; on the normal path it is dismissed and the
    // flag is cleared by hand.
    auto loadingDone = qScopeGuard([this] { m_loading = false; });
    if (wanted[0] && wanted[1]) {
        // Two files are read at once, the second on a thread of its own; this thread
        // reads the first and shows the progress.
        std::atomic<bool> secondDone{false};
        std::thread second([&] {
            try {
                loaded[1] = files[1].load(names[1], &errors[1], options);
            } catch (const std::bad_alloc &) {
                files[1].clear();
                errors[1] = QStringLiteral("not enough memory to read \"%1\"").arg(names[1]);
            }
            secondDone = true;
        });
        try {
            loaded[0] = files[0].load(names[0], &errors[0], shown);
        } catch (...) {
            // The second thread is joined before the exception is rethrown, because destroying a
            // joinable std::thread calls std::terminate.
            second.join();
            throw;
        }
        // Polls every 5 ms while pumping non-input events, so the window keeps painting while the
        // second file finishes.
        while (!secondDone) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        second.join();
    } else {
        const int i = wanted[0] ? 0 : 1;
        loaded[i] = files[i].load(names[i], &errors[i], shown);
    }
    loadingDone.dismiss();
    m_loading = false;
    // Files are handed to the panes only after both reads have ended. The left side is taken
    // first, so after a two-file load the right pane holds the focus and m_lastActive.
    for (int i = 0; i < 2; ++i)
        if (wanted[i])
            takeFile(i, QFileInfo(names[i]), std::move(files[i]), loaded[i], errors[i]);
    return true;
}

void TFilesFrame::takeFile(int i, const QFileInfo &info, TTextFile file, bool loaded, const QString &error)
{
    // A failed or binary load keeps an empty file and puts the reason in the caption; m_loaded
    // becomes true only for a readable text file.
    QString note;
    m_loaded[i] = false;
    if (!loaded) {
        file.clear();
        note = error;
    } else if (looksBinary(file)) {
        file.clear();
        note = QStringLiteral("binary file - not shown");
    } else {
        m_loaded[i] = true;
    }
    const bool left = i == 0;
    m_file[i] = std::move(file);
    m_path[i] = info.absoluteFilePath();
    m_stamp[i] = info.lastModified();
    m_source[i] = std::make_shared<TLoadedLines>(m_file[i]);
    m_pane[i]->Lines().AssignSource(m_source[i], m_source[i]->Count());
    setCaption(i + 1, note);
    // The file's folder becomes the start folder for this side's next open dialog.
    m_commands->Folder(left) = info.absolutePath();

    m_pane[i]->SetAutoLineNum(true);
    SetCaptionModified(i + 1, false);
    m_pane[i]->setFocus();
    m_lastActive = m_pane[i];
    updateCompareEnabled();
    m_commands->SetStatus(QString());
    if (m_active) {
        m_commands->Next->setEnabled(false);
        m_commands->Prev->setEnabled(false);
        m_commands->SaveReport->setEnabled(false);
    }
}

void TFilesFrame::CheckFilesChanged()
{
    // Sides without a path are skipped. A vanished file gets its note once, and a side whose time
    // stamp is unchanged and that has no note is left alone; all others are reloaded. Because of
    // that, a side showing an error, a binary note or "no longer exists" is retried each time.
    for (int i = 0; i < 2; ++i) {
        if (m_path[i].isEmpty())
            continue;
        const QFileInfo info(m_path[i]);
        if (!info.exists()) {
            // Keep the text on show, but say that it has no file behind it any more.
            if (m_captionNote[i].isEmpty())
                setCaption(i + 1, QStringLiteral("file no longer exists"));
            continue;
        }
        if (info.lastModified() == m_stamp[i] && m_captionNote[i].isEmpty())
            continue;
        // Edits in the pane would be lost by the reload: ask first.
        if (SideEdited(i + 1)) {
            const auto answer = UserInteraction::current().confirmDiscard(
                QStringLiteral("Duoscan"),
                QStringLiteral("%1\nhas been changed by another program.\nReload it and lose your changes?")
                    .arg(m_path[i]),
                UserInteraction::YesNo);
            if (answer != UserInteraction::Yes) {
                // On a No, the new time stamp is stored, so the same change is not asked about
                // again.
                m_stamp[i] = info.lastModified();
                continue;
            }
        }
        LoadFile(m_path[i], i == 0);
    }
}

// ---------------------------------------------------------------- comparing

bool TFilesFrame::CompareFiles()
{
    // An empty file compares like any other; a side without a readable text does not.
    if (m_comparing || !m_loaded[0] || !m_loaded[1])
        return false;
    // The comparison always starts from the loaded files, not from the pane text, so unsaved edits
    // are dropped once it shows.
    if (SideEdited(1) || SideEdited(2)) {
        const auto answer = UserInteraction::current().confirmDiscard(
            QStringLiteral("Duoscan"),
            QStringLiteral("Changes will be lost if you proceed with this compare.\nContinue? ..."),
            UserInteraction::YesNo);
        if (answer != UserInteraction::Yes)
            return false;
    }
    m_recompareTimer->stop();
    // Both panes go back to the palette's base colour; ShowDiffs paints equal rows in this colour,
    // and IsOnDiff, NextDiff and PrevDiff tell differences apart by comparing against it.
    m_pane[0]->SetColor(palette().color(QPalette::Base));
    m_pane[1]->SetColor(palette().color(QPalette::Base));
    const bool ignoreCase = m_commands->IgnoreCase->isChecked();
    const bool ignoreBlanks = m_commands->IgnoreBlanks->isChecked();
    // Copies: a file dropped during the comparison replaces the loaded ones.
    const std::vector<quint32> h1 = m_file[0].hashLines(ignoreCase, ignoreBlanks);
    const std::vector<quint32> h2 = m_file[1].hashLines(ignoreCase, ignoreBlanks);

    // While m_comparing is set, DeactivateFileView, LoadFiles and CancelCompare can cancel m_diff.
    // The result is used only if Compare succeeds and m_compareInvalidated is still false.
    m_comparing = true;
    m_compareInvalidated = false;
    m_commands->Compare->setEnabled(false);
    m_commands->Cancel->setEnabled(true);
    const bool ok = m_diff.Compare(h1.data(), h2.data(), qint32(h1.size()), qint32(h2.size()))
                    && !m_compareInvalidated;
    m_comparing = false;
    m_commands->Cancel->setEnabled(false);
    updateCompareEnabled();
    if (!ok)
        return false;

    m_changes = m_diff.Changes();
    // Similar deleted and added lines are paired before the rows are built.
    PairSimilarLines(m_changes, m_file[0], m_file[1]);
    m_compared = true;
    m_editedCompare = false;
    m_editedText[0].reset();
    m_editedText[1].reset();
    SetCaptionModified(1, false);
    SetCaptionModified(2, false);
    m_pane[0]->setFocus();
    m_lastActive = m_pane[0];
    showComparison();
    return true;
}

void TFilesFrame::showComparison()
{
    m_compared = true;
    ShowDiffs();
    // Called after ShowDiffs, so the scroll sync and the copy-block state in SetCompared see the
    // new rows.
    SetCompared(true);
    if (m_active) {
        m_commands->Next->setEnabled(true);
        m_commands->Prev->setEnabled(true);
        m_commands->SaveReport->setEnabled(true);
    }
    GoToFirstDifference();
    emit ComparisonShown(m_path[0], m_path[1]);
}

void TFilesFrame::CancelCompare()
{
    m_diff.Cancel();
    m_editDiff.Cancel();
    m_commands->SetStatus(QStringLiteral("Compare cancelled."));
}

void TFilesFrame::applyGutter(TCodeEdit *pane, qsizetype lineCount)
{
    // The gutter is one character wider than the digits of the line count: 1234 lines at char
    // width 8 give (4 + 1) * 8 = 40 pixels. Auto numbering is turned off, so the pane asks
    // paintMargin for each row's tag.
    pane->SetAutoLineNum(false);
    pane->SetGutterWidth(int(QString::number(lineCount).size() + 1) * pane->CharWidth());
}

void TFilesFrame::ShowDiffs()
{
    const TDuoscanCommands &c = *m_commands;
    // m_rebuilding stays set for the whole call and is restored on exit; the OnChange handler
    // skips while it is set, so assigning rows is not counted as editing.
    QScopedValueRollback rebuilding(m_rebuilding, true);
    // The ShowDiffsOnly option decides whether equal lines get rows at all.
    m_rows.build(shownChanges(), qint32(sourceCount(0)), qint32(sourceCount(1)),
                 c.ShowDiffsOnly->isChecked());
    // Texts compared after editing stay edited (unsaved) while they are shown.
    const bool edited[2] = {m_editedCompare && m_captionModified[0], m_editedCompare && m_captionModified[1]};
    const QColor window = m_pane[0]->Color();
    // Indexed by row Kind, with the static_assert pinning that order; equal rows take the pane
    // colour, and .rgb() drops any alpha from the chosen colours.
    const QColor kindColor[] = {window, c.AddColor.rgb(), c.ModColor.rgb(), c.DelColor.rgb()};
    static_assert(rkEqual == 0 && rkAdd == 1 && rkModify == 2 && rkDelete == 3);

    TLines &left = m_pane[0]->Lines();
    TLines &right = m_pane[1]->Lines();
    const int count = int(m_rows.rowCount());
    applyGutter(m_pane[0], sourceCount(0));
    applyGutter(m_pane[1], sourceCount(1));
    // The rows read their text from the files (or the edited texts) when they are painted.
    left.AssignRows(m_editedCompare ? m_editedText[0] : m_source[0], count, [&](qint32 r) {
        const TDiffRow &row = m_rows.row(r);
        return TSourceRow{row.hasLeft() ? row.Line1 : -1, kindColor[row.Kind], row.Tag1()};
    });
    right.AssignRows(m_editedCompare ? m_editedText[1] : m_source[1], count, [&](qint32 r) {
        const TDiffRow &row = m_rows.row(r);
        return TSourceRow{row.hasRight() ? row.Line2 : -1, kindColor[row.Kind], row.Tag2()};
    });
    // Freshly assigned rows are not modified, so no row shows the modified-line colour.
    left.SetModified(false);
    right.SetModified(false);
    // Undo steps point into the rows they were made on.
    m_pane[0]->UndoStore().Clear();
    m_pane[1]->UndoStore().Clear();
    // Marks from the old rows are dropped; markCurrentDiff sets new ones when the caret lands on a
    // difference.
    m_pane[0]->SetMarkedRows(-1, -1);
    m_pane[1]->SetMarkedRows(-1, -1);
    SetCaptionModified(1, edited[0]);
    SetCaptionModified(2, edited[1]);
    // One flag per row, all clear; updateVisibleHighlights sets them as rows come into view.
    m_highlightDone.assign(size_t(count), 0);
    BuildDiffMarker();
    m_strip->update();
    m_summary = SummaryText(m_rows.added(), m_rows.modified(), m_rows.deleted(), c.IgnoreCase->isChecked(),
                            c.IgnoreBlanks->isChecked());
    m_commands->SetStatus(m_summary);
    scheduleHighlights();
}

void TFilesFrame::SetCompared(bool value)
{
    // Turning a comparison off resets everything tied to it, and each non-empty pane returns to
    // automatic line numbers. Turning it on lines the right pane up with the left and refreshes
    // copy-block enabling.
    m_compared = value;
    m_strip->setVisible(value);
    if (MergeGutter())
        MergeGutter()->update();
    if (!value) {
        m_recompareTimer->stop();
        m_editedCompare = false;
        m_editedText[0].reset();
        m_editedText[1].reset();
        for (TCodeEdit *pane : m_pane)
            pane->SetMarkedRows(-1, -1);
        m_rows.clear();
        m_highlightDone.clear();
        m_diffMarker = QImage();
        for (TCodeEdit *pane : m_pane)
            if (!pane->AutoLineNum() && pane->Lines().Count() > 0)
                pane->SetAutoLineNum(true);
        if (m_active) {
            m_commands->CopyBlockRight->setEnabled(false);
            m_commands->CopyBlockLeft->setEnabled(false);
        }
    } else {
        syncScroll(m_pane[0]);
        updateCopyBlockEnabled();
    }
}

// ---------------------------------------------------------------- painting helpers

void TFilesFrame::paintMargin(QPainter *painter, const QRect &rect, int tag)
{
    // Tag 0 draws nothing.
    if (tag == 0)
        return;
    const QString text = QString::number(tag);
    // paintEvent passes the gutter width minus 3, so this adds the 3 back; the text box then ends
    // 4 pixels short of the gutter edge. Gutter 40: rect width 37, box width 36.
    const int gutter = rect.width() + 3;
    painter->drawText(QRect(rect.left(), rect.top(), gutter - 4, rect.height()),
                      Qt::AlignRight | Qt::AlignTop, text);
}

void TFilesFrame::BuildDiffMarker()
{
    // The marker is 13 pixels wide and as tall as the primary screen (1024 without a screen, at
    // least 200), with one band for each non-equal row of the left pane.
    const TLines &left = m_pane[0]->Lines();
    const int rows = left.Count();
    if (rows == 0 || m_pane[1]->Lines().Count() == 0) {
        m_diffMarker = QImage();
        return;
    }
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int height = std::max(200, screen ? screen->geometry().height() : 1024);
    m_diffMarker = QImage(13, height, QImage::Format_RGB32);
    const QColor window = m_pane[0]->Color();
    m_diffMarker.fill(window);
    // Rows are scaled to the image height, and each band is at least 2 pixels tall. At height 1080
    // with 5400 rows, step is 0.2: row i starts at y = int(i * 0.2), and int(0.2 + 0.99) = 1 is
    // raised to 2.
    const float step = float(height) / float(rows);
    QPainter p(&m_diffMarker);
    for (int i = 0; i < rows; ++i) {
        const QColor &color = left.GetLineObj(i).Color;
        if (color == window)
            continue;
        const int y = int(float(i) * step);
        p.fillRect(QRect(0, y, m_diffMarker.width(), std::max(2, int(step + 0.99f))), color);
    }
}

void TFilesFrame::scheduleHighlights()
{
    // Requests coalesce: any number of calls before the event loop runs lead to one
    // updateVisibleHighlights.
    if (m_highlightPending)
        return;
    m_highlightPending = true;
    QTimer::singleShot(0, this, [this] {
        m_highlightPending = false;
        updateVisibleHighlights();
    });
}

void TFilesFrame::updateVisibleHighlights()
{
    if (!m_compared)
        return;
    TLines &left = m_pane[0]->Lines();
    TLines &right = m_pane[1]->Lines();
    const int rows = int(m_rows.rowCount());
    // Rows no longer line up with the comparison once lines were added or removed.
    if (left.Count() != rows || right.Count() != rows || m_highlightDone.size() != size_t(rows))
        return;
    // The range spans both panes' views: from the higher top line to the lower bottom plus one
    // row, clamped to the rows.
    const int first = std::max(0, std::min(m_pane[0]->TopLine(), m_pane[1]->TopLine()));
    const int last = std::min(rows - 1, std::max(m_pane[0]->TopLine() + m_pane[0]->VisibleLines(),
                                                 m_pane[1]->TopLine() + m_pane[1]->VisibleLines()) + 1);
    for (int r = first; r <= last; ++r) {
        if (m_highlightDone[size_t(r)])
            continue;
        // A row is marked done even when it is not modified, so each row is visited once until an
        // edit resets the flags.
        m_highlightDone[size_t(r)] = 1;
        // Only modified rows get a character diff; added, deleted and equal rows keep no
        // highlights.
        if (m_rows.row(r).Kind != rkModify)
            continue;
        QList<TCharRange> a, b;
        CharDiff(left.Get(r), right.Get(r), a, b);
        left.SetHighlights(r, a);
        right.SetHighlights(r, b);
    }
}

void TFilesFrame::CharDiff(const QString &a, const QString &b, QList<TCharRange> &rangesA,
                           QList<TCharRange> &rangesB)
{
    std::vector<TCharRun> runsA, runsB;
    ::CharDiff(a, b, &runsA, &runsB);
    // The outputs are cleared first, so earlier contents never mix with the new ranges.
    rangesA.clear();
    rangesB.clear();
    for (const TCharRun &r : runsA)
        rangesA.append({r.Start, r.Length});
    for (const TCharRun &r : runsB)
        rangesB.append({r.Start, r.Length});
}

// ---------------------------------------------------------------- panes

void TFilesFrame::syncScroll(TCodeEdit *source)
{
    if (m_compared && !m_syncing) {
        // Moving the other pane makes it emit OnScroll, which calls back here; m_syncing stops
        // that echo.
        m_syncing = true;
        TCodeEdit *other = source == m_pane[0] ? m_pane[1] : m_pane[0];
        other->ScrollToLine(source->TopLine());
        other->horizontalScrollBar()->setValue(source->LeftCol());
        m_syncing = false;
    }
    // The strip, gutter and highlights follow every scroll while compared, including the echoed
    // ones.
    if (m_compared) {
        m_strip->update();
        if (MergeGutter())
            MergeGutter()->update();
        scheduleHighlights();
    }
}

void TFilesFrame::paneEntered(TCodeEdit *pane)
{
    m_lastActive = pane;
    // While compared the rows of both panes line up, so entering a pane puts the caret on the row
    // remembered when the other pane was left.
    if (m_compared && m_rememberedLine >= 0 && m_rememberedLine < pane->Lines().Count())
        pane->MoveCaret(QPoint(0, m_rememberedLine));
    updateCopyBlockEnabled();
    if (m_active)
        updateEditMenu();
    updateSaveEnabled();
}

void TFilesFrame::paneExited(TCodeEdit *pane)
{
    const int line = pane->CaretPos().y();
    // A row is remembered only if the caret was on screen; otherwise -1, and entering the other
    // pane leaves its caret alone.
    m_rememberedLine = line >= pane->TopLine() && line <= pane->TopLine() + pane->VisibleLines() ? line : -1;
}

bool TFilesFrame::IsOnDiff(const TCodeEdit *pane) const
{
    if (!m_compared)
        return false;
    const int line = pane->CaretPos().y();
    // The caret is on a difference when its row's colour differs from the pane colour that
    // ShowDiffs gives equal rows.
    return line >= 0 && line < pane->Lines().Count() && pane->Lines().GetLineObj(line).Color != pane->Color();
}

void TFilesFrame::updateCopyBlockEnabled()
{
    if (!m_active)
        return;
    const TCodeEdit *pane = ActivePane();
    // Copying right is offered only from the left pane, and copying left only from the right pane.
    m_commands->CopyBlockRight->setEnabled(pane == m_pane[0] && IsOnDiff(pane));
    m_commands->CopyBlockLeft->setEnabled(pane == m_pane[1] && IsOnDiff(pane));
}

void TFilesFrame::beep()
{
    ++m_beeps;
    QApplication::beep();
}

void TFilesFrame::NextDiff()
{
    TCodeEdit *pane = ActivePane();
    const TLines &lines = pane->Lines();
    const int n = lines.Count();
    if (n == 0)
        return;
    const QColor window = pane->Color();
    auto color = [&](int i) { return lines.GetLineObj(i).Color; };
    int line = std::clamp(pane->CaretPos().y(), 0, n - 1);
    const QColor start = color(line);
    // Skips the rest of the caret's colour run, then the equal rows, and stops on the first row of
    // the next block. Colours W W A A W M with the caret at 2: run end 3, then 4, then the W is
    // skipped to reach 5.
    while (line + 1 < n && color(line + 1) == start)
        ++line;
    ++line;
    // Adjacent blocks of different colours count as separate differences.
    while (line < n && color(line) == window)
        ++line;
    if (line >= n) {
        beep();
        return;
    }
    pane->MoveCaret(QPoint(0, line));
    const QColor block = color(line);
    int end = line;
    while (end + 1 < n && color(end + 1) == block)
        ++end;
    scrollBlockIntoView(pane, line, end);
    updateCopyBlockEnabled();
    markCurrentDiff();
}

void TFilesFrame::PrevDiff()
{
    TCodeEdit *pane = ActivePane();
    const TLines &lines = pane->Lines();
    const int n = lines.Count();
    if (n == 0)
        return;
    const QColor window = pane->Color();
    auto color = [&](int i) { return lines.GetLineObj(i).Color; };
    int line = std::clamp(pane->CaretPos().y(), 0, n - 1);
    const QColor start = color(line);
    // Walks back past the caret's own block and the equal rows, then to the start of the block
    // found. Colours W A A W M M with the caret at 5: stops at 3, skips to 2, then moves back to
    // 1. From the middle of a block, this goes to the block before, not the start of the current
    // one.
    while (line >= 0 && color(line) == start)
        --line;
    while (line >= 0 && color(line) == window)
        --line;
    if (line < 0) {
        beep();
        return;
    }
    const QColor block = color(line);
    const int end = line;
    while (line > 0 && color(line - 1) == block)
        --line;
    pane->MoveCaret(QPoint(0, line));
    scrollBlockIntoView(pane, line, end);
    updateCopyBlockEnabled();
    markCurrentDiff();
}
// ---------------------------------------------------------------- layout and font

void TFilesFrame::SetSplitHorizontal(bool horizontal)
{
    // Here horizontal means the panes are stacked, one above the other, which is the splitter's
    // vertical orientation.
    m_horizontal = horizontal;
    // setChecked does not emit triggered, so the handler bound to HorzSplit does not run again.
    if (m_commands->HorzSplit->isChecked() != horizontal)
        m_commands->HorzSplit->setChecked(horizontal);
    m_splitter->setOrientation(horizontal ? Qt::Vertical : Qt::Horizontal);
    const int total = horizontal ? m_splitter->height() : m_splitter->width();
    // The pane sizes are halved; with an odd total the extra pixel goes to the second pane: 801
    // gives 400 and 401.
    m_splitter->setSizes({total / 2, total - total / 2});
    TDuoscanCommands &c = *m_commands;
    if (horizontal) {
        c.CopyBlockRight->setText(QStringLiteral("Copy Block &Down"));
        c.CopyBlockRight->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D));
        c.CopyBlockLeft->setText(QStringLiteral("Copy Block &Up"));
        c.CopyBlockLeft->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_U));
    } else {
        c.CopyBlockRight->setText(QStringLiteral("Copy Block &Right"));
        c.CopyBlockRight->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R));
        c.CopyBlockLeft->setText(QStringLiteral("Copy Block &Left"));
        c.CopyBlockLeft->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_L));
    }
    ActivePane()->ScrollCaretIntoView();
}

void TFilesFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Keep the two panes at half each.
    const int total = m_horizontal ? m_splitter->height() : m_splitter->width();
    // A zero size is skipped, so the pane sizes are not set to zero.
    if (total > 0)
        m_splitter->setSizes({total / 2, total - total / 2});
    scheduleHighlights();
}

bool TFilesFrame::eventFilter(QObject *watched, QEvent *event)
{
    // A viewport resize changes how many rows are visible; the event is still passed on.
    if (event->type() == QEvent::Resize && m_compared) {
        m_strip->update();
        scheduleHighlights();
    }
    return QWidget::eventFilter(watched, event);
}

void TFilesFrame::SetPaneFont(const QFont &font)
{
    m_commands->PaneFont = font;
    for (int i = 0; i < 2; ++i) {
        m_pane[i]->setFont(font);
        // A new font changes CharWidth, so the gutter width is worked out again while compared.
        if (m_compared)
            applyGutter(m_pane[i], m_file[i].lineCount());
    }
}

void TFilesFrame::ChooseFont()
{
    bool ok = false;
    // Only monospaced fonts are offered; Cancel keeps the current font.
    const QFont font = QFontDialog::getFont(&ok, m_commands->PaneFont, this, QStringLiteral("Font"),
                                            QFontDialog::MonospacedFonts);
    if (ok)
        SetPaneFont(font);
}
// ---------------------------------------------------------------- current difference

TMergeGutter *TFilesFrame::MergeGutter() const
{
    return m_splitter->Gutter();
}

std::vector<TFilesFrame::Block> TFilesFrame::VisibleBlocks() const
{
    // Returns nothing when not compared.
    std::vector<Block> out;
    if (!m_compared)
        return out;
    const TLines &lines = m_pane[0]->Lines();
    const int n = lines.Count();
    const QColor window = m_pane[0]->Color();
    const int top = std::max(0, m_pane[0]->TopLine());
    const int bottom = std::min(n - 1, top + m_pane[0]->VisibleLines() + 1);
    const int marked = m_pane[0]->MarkedFirst();
    // Scans the left pane's visible rows plus one. Each block that touches them is extended to its
    // full extent, even beyond the view, and is flagged current when its first row is the marked
    // first row.
    for (int r = top; r <= bottom; ++r) {
        const QColor color = lines.GetLineObj(r).Color;
        if (color == window)
            continue;
        int first = r, last = r;
        while (first > 0 && lines.GetLineObj(first - 1).Color == color)
            --first;
        while (last + 1 < n && lines.GetLineObj(last + 1).Color == color)
            ++last;
        out.push_back({first, last, first == marked});
        // Jumping to the block's last row keeps one block from being listed twice.
        r = last;
    }
    return out;
}

int TFilesFrame::CurrentDiffFirst() const
{
    return m_pane[0]->MarkedFirst();
}

int TFilesFrame::CurrentDiffLast() const
{
    return m_pane[0]->MarkedLast();
}

void TFilesFrame::markCurrentDiff()
{
    // Off a difference both stay -1, which clears the marks.
    int first = -1, last = -1;
    const TCodeEdit *pane = ActivePane();
    if (IsOnDiff(pane)) {
        const TLines &lines = pane->Lines();
        const int caret = pane->CaretPos().y();
        const QColor color = lines.GetLineObj(caret).Color;
        first = last = caret;
        while (first > 0 && lines.GetLineObj(first - 1).Color == color)
            --first;
        while (last + 1 < lines.Count() && lines.GetLineObj(last + 1).Color == color)
            ++last;
    }
    // The same row range is marked in both panes, since compared rows line up.
    for (TCodeEdit *p : m_pane)
        p->SetMarkedRows(first, last);
    if (MergeGutter())
        MergeGutter()->update();
}

void TFilesFrame::scrollBlockIntoView(TCodeEdit *pane, int first, int last)
{
    // A block that is already fully visible causes no scroll.
    const int page = std::max(1, pane->VisibleLines());
    const int top = pane->TopLine();
    if (first >= top && last < top + page)
        return;
    const int height = last - first + 1;
    // A little of what comes before, so the block is seen in its place.
    const int context = height >= page ? 0 : std::min(3, (page - height) / 2);
    // Up to 3 rows before the block stay in view, and none when the block fills the page. Page 30
    // with a 4-row block at row 100 gives top 97; page 6 with a 3-row block gives 1 row of
    // context.
    pane->ScrollToLine(std::max(0, first - context));
}

void TFilesFrame::GoToFirstDifference()
{
    // Does nothing when the rows hold no differences.
    if (!m_compared || m_rows.added() + m_rows.modified() + m_rows.deleted() == 0)
        return;
    TCodeEdit *pane = ActivePane();
    pane->MoveCaret(QPoint(0, 0));
    // If row 0 is not a difference, NextDiff finds the first one and does the marking and
    // scrolling.
    if (!IsOnDiff(pane)) {
        NextDiff();
        return;
    }
    markCurrentDiff();
    scrollBlockIntoView(pane, CurrentDiffFirst(), CurrentDiffLast());
}
// ---------------------------------------------------------------- summary

QString TFilesFrame::SummaryText(qint32 added, qint32 modified, qint32 deleted, bool ignoreCase, bool ignoreBlanks)
{
    // Counts are always listed in full: (1, 2, 0) gives "  1 line added, 2 lines modified, 0 lines
    // deleted.  " followed by the option text.
    const QString options = TDiffRows::optionText(ignoreCase, ignoreBlanks);
    if (added == 0 && modified == 0 && deleted == 0)
        return QStringLiteral("  No differences.  %1").arg(options);
    auto count = [](qint32 n, const QString &what) {
        return QStringLiteral("%1 %2 %3").arg(n).arg(n == 1 ? QStringLiteral("line") : QStringLiteral("lines"), what);
    };
    return QStringLiteral("  %1, %2, %3.  %4")
        .arg(count(added, QStringLiteral("added")), count(modified, QStringLiteral("modified")),
             count(deleted, QStringLiteral("deleted")), options);
}
