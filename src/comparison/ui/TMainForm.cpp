/*
 * The main window stacks a file comparison frame and a folder comparison frame, and both act
 * through one shared TDuoscanCommands. mnuFolderClick switches between the frames. It deactivates
 * one frame before activating the other, so only one frame's bindings are connected to the shared
 * actions at a time. Paths from the command line, from drops and from the recent menu all go
 * through ComparePaths, which picks the frame by whether the first path is a folder. The
 * constructor loads settings and LoadSettings applies them; SaveSettings writes them back when the
 * window closes. A comparison still running defers the close.
 */
#include "TMainForm.h"

#include "DuoscanIcons.h"
#include "IniFile.h"
#include "TAboutForm.h"
#include "TDuoscanCommands.h"
#include "TFilesFrame.h"
#include "TFoldersFrame.h"
#include "UserInteraction.h"

#include <QAction>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

namespace {

// The colour legend of the status bar: a small panel filled with one colour.
void paintLegend(QLabel *label, const QColor &color)
{
    // The label fills its background from the Window role because buildStatusBar turns on
    // autoFillBackground.
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, color);
    pal.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(pal);
    label->update();
}

QStringList localFiles(const QMimeData *mime)
{
    // Only local files are kept, and a null or URL-less mime gives an empty list, which rejects
    // the drag.
    QStringList out;
    if (mime && mime->hasUrls())
        for (const QUrl &url : mime->urls())
            if (url.isLocalFile())
                out.append(url.toLocalFile());
    return out;
}

} // namespace

TMainForm::TMainForm(const QString &settingsFile, QWidget *parent)
    : QMainWindow(parent), m_settingsFile(settingsFile)
{
    setWindowTitle(QStringLiteral("Duoscan"));
    setWindowIcon(DuoscanAppIcon());
    resize(780, 572);
    setAcceptDrops(true);

    // The commands exist before either frame, since both frames keep a pointer to them.
    m_commands = new TDuoscanCommands(this);
    m_stack = new QStackedWidget(this);
    m_files = new TFilesFrame(m_commands, this);
    m_folders = new TFoldersFrame(m_commands, this);
    m_stack->addWidget(m_files);
    m_stack->addWidget(m_folders);
    setCentralWidget(m_stack);

    // The menus store their Edit, Search and Options menus in the commands, where the folder frame
    // enables or disables them.
    buildMenus();
    buildToolBar();
    buildStatusBar();

    TDuoscanCommands &c = *m_commands;
    connect(c.FolderView, &QAction::triggered, this, [this](bool checked) {
        // The click has already flipped the action. Putting it back lets mnuFolderClick flip it
        // once more and switch the view with it.
        m_commands->FolderView->setChecked(!checked);
        mnuFolderClick();
        if (FolderViewShown())
            offerFoldersOfFiles();
    });
    connect(c.ShowDiffsOnly, &QAction::triggered, this, [this] { m_files->RefreshDisplay(); });
    connect(c.AddColorCmd, &QAction::triggered, this,
            [this] { chooseColor(m_commands->AddColor, QStringLiteral("Line Added Color")); });
    connect(c.ModColorCmd, &QAction::triggered, this,
            [this] { chooseColor(m_commands->ModColor, QStringLiteral("Line Modified Color")); });
    connect(c.DelColorCmd, &QAction::triggered, this,
            [this] { chooseColor(m_commands->DelColor, QStringLiteral("Line Deleted Color")); });
    connect(c.About, &QAction::triggered, this, &TMainForm::ShowAbout);
    connect(c.BackToFolders, &QAction::triggered, this, [this] {
        if (!FolderViewShown() && m_folders->Compared())
            mnuFolderClick();
    });
    connect(c.Exit, &QAction::triggered, this, &QWidget::close);
    connect(m_commands, &TDuoscanCommands::StatusChanged, this, [this](const QString &text) {
        m_status->setText(text);
        // Shown at once, also while a comparison keeps the event loop busy.
        m_status->repaint();
    });
    connect(m_files, &TFilesFrame::ComparisonShown, this, &TMainForm::rememberComparison);
    connect(m_files, &TFilesFrame::FilesChanged, this, &TMainForm::updateTitle);
    connect(m_folders, &TFoldersFrame::FoldersChanged, this, &TMainForm::updateTitle);
    m_folders->OnOpenFilePair = [this](const QString &a, const QString &b) { openFilePair(a, b); };

    // The colour dialog is kept behind this function, so chooseColor can be given other colour
    // choosers.
    AskColor = [this](const QColor &initial, const QString &title) {
        return QColorDialog::getColor(initial, this, title);
    };

    // Loaded last: it needs the frames, the legend labels and the recent menu created above.
    LoadSettings();
}

TMainForm::~TMainForm()
{
    // Drops each frame's action bindings before the shared actions go away.
    m_files->DeactivateFileView();
    m_folders->DeactivateFolderView();
}

void TMainForm::buildMenus()
{
    TDuoscanCommands &c = *m_commands;
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addActions({c.Open1, c.Open2});
    file->addSeparator();
    file->addActions({c.Save, c.SaveAs, c.Save1, c.Save2});
    file->addSeparator();
    file->addActions({c.FolderView, c.BackToFolders});
    file->addSeparator();
    file->addAction(c.SaveReport);
    // Filled by rebuildRecentMenu from the saved pairs.
    m_recentMenu = file->addMenu(QStringLiteral("Recent &Comparisons"));
    file->addSeparator();
    file->addAction(c.Exit);

    c.EditMenu = menuBar()->addMenu(QStringLiteral("&Edit"));
    c.EditMenu->addActions({c.Undo, c.Redo});
    c.EditMenu->addSeparator();
    c.EditMenu->addActions({c.Cut, c.Copy, c.Paste});

    c.SearchMenu = menuBar()->addMenu(QStringLiteral("&Search"));
    c.SearchMenu->addActions({c.Find, c.FindNext, c.FindPrevious, c.Replace});
    c.SearchMenu->addSeparator();
    c.SearchMenu->addAction(c.GoToLineCmd);

    c.OptionsMenu = menuBar()->addMenu(QStringLiteral("&Options"));
    c.OptionsMenu->addActions({c.IgnoreBlanks, c.IgnoreCase, c.ShowDiffsOnly, c.HorzSplit});
    c.OptionsMenu->addSeparator();
    QMenu *colors = c.OptionsMenu->addMenu(QStringLiteral("Highlight C&olors"));
    colors->addActions({c.AddColorCmd, c.ModColorCmd, c.DelColorCmd});
    c.OptionsMenu->addAction(c.FontCmd);

    QMenu *actions = menuBar()->addMenu(QStringLiteral("&Actions"));
    actions->addActions({c.Compare, c.Cancel, c.CompareFiles, c.OnlyDifferences, c.ExpandDifferences});
    actions->addSeparator();
    actions->addActions({c.Next, c.Prev, c.CopyBlockSeparator, c.CopyBlockRight, c.CopyBlockLeft});

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->addAction(c.About);
}

void TMainForm::buildToolBar()
{
    TDuoscanCommands &c = *m_commands;
    m_toolBar = addToolBar(QStringLiteral("ToolBar1"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setMovable(false);
    m_toolBar->setIconSize(QSize(22, 22));
    const QList<QPair<QAction *, int>> glyphs = {
        {c.Open1, 0}, {c.Open2, 1}, {c.Save1, 2},   {c.Save2, 3},   {c.HorzSplit, 4}, {c.Compare, 5},
        {c.Cancel, 6}, {c.Next, 7}, {c.Prev, 8},  {c.FindNext, 10}, {c.Replace, 11}, {c.FolderView, 12}};
    for (const auto &[action, glyph] : glyphs)
        action->setIcon(DuoscanGlyph(glyph));
    m_toolBar->addAction(c.FolderView);
    m_toolBar->addSeparator();
    m_toolBar->addActions({c.Open1, c.Open2});
    m_toolBar->addSeparator();
    m_toolBar->addActions({c.Save1, c.Save2});
    m_toolBar->addSeparator();
    m_toolBar->addAction(c.HorzSplit);
    m_toolBar->addSeparator();
    m_toolBar->addActions({c.Compare, c.Cancel});
    m_toolBar->addSeparator();
    // The tool bar keeps its own Next and Prev buttons visible in both views.
    m_toolBar->addActions({c.Next, c.Prev});
    m_toolBar->addSeparator();
    m_toolBar->addActions({c.FindNext, c.Replace});
    m_toolBar->addSeparator();
    // Shown in the folder view only.
    m_toolBar->addActions({c.OnlyDifferences, c.ExpandDifferences});
}

void TMainForm::buildStatusBar()
{
    // The three marks are plus, tilde and an en dash, one for each line kind shown by the legend.
    const QStringList texts{QStringLiteral("+"), QStringLiteral("~"), QString(QChar(0x2013))};
    for (int i = 0; i < 3; ++i) {
        auto *label = new QLabel(texts.at(i), this);
        label->setFixedWidth(18);
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        statusBar()->addWidget(label);
        m_legend[i] = label;
    }
    m_legend[0]->setToolTip(QStringLiteral("Added lines"));
    m_legend[1]->setToolTip(QStringLiteral("Modified lines"));
    m_legend[2]->setToolTip(QStringLiteral("Deleted lines"));
    m_status = new QLabel(this);
    m_status->setMinimumWidth(50);
    statusBar()->addWidget(m_status, 1);
    updateLegend();
}

void TMainForm::updateLegend()
{
    // The legend always shows the colours currently in the commands, so it is repainted after each
    // change.
    paintLegend(m_legend[0], m_commands->AddColor);
    paintLegend(m_legend[1], m_commands->ModColor);
    paintLegend(m_legend[2], m_commands->DelColor);
}

QString TMainForm::StatusText() const
{
    return m_status->text();
}

bool TMainForm::FolderViewShown() const
{
    return m_stack->currentWidget() == m_folders;
}

void TMainForm::mnuFolderClick()
{
    TDuoscanCommands &c = *m_commands;
    // FolderView's checked state decides the view: checked means the folder view is shown.
    c.FolderView->setChecked(!c.FolderView->isChecked());
    if (c.FolderView->isChecked()) {
        // The frame that is leaving drops its bindings before the other frame binds the same
        // actions.
        m_files->DeactivateFileView();
        m_stack->setCurrentWidget(m_folders);
        c.FolderView->setIcon(DuoscanGlyph(13));
        m_folders->ActivateFolderView();
    } else {
        m_folders->DeactivateFolderView();
        m_stack->setCurrentWidget(m_files);
        c.FolderView->setIcon(DuoscanGlyph(12));
        m_files->ActivateFileView();
        // The tree stays as it was, expanded as it was: one key goes back to it.
        c.BackToFolders->setVisible(m_folders->Compared());
    }
    updateTitle();
}

QString TMainForm::TitleFor(const QString &path1, const QString &path2)
{
    const QString program = QStringLiteral("Duoscan");
    const QFileInfo a(path1), b(path2);
    QString name1 = path1.isEmpty() ? QString() : a.fileName();
    QString name2 = path2.isEmpty() ? QString() : b.fileName();
    // Two files of one name: their folders tell them apart.
    if (!name1.isEmpty() && name1 == name2) {
        name1 = a.dir().dirName() + QLatin1Char('/') + name1;
        name2 = b.dir().dirName() + QLatin1Char('/') + name2;
    }
    if (name1.isEmpty() && name2.isEmpty())
        return program;
    // With one side set, the title is that name and the program name. With none, it is the program
    // name alone.
    if (name1.isEmpty() || name2.isEmpty())
        return (name1.isEmpty() ? name2 : name1) + QStringLiteral(" - ") + program;
    return name1 + QStringLiteral(" \u2194 ") + name2 + QStringLiteral(" - ") + program;
}

void TMainForm::updateTitle()
{
    if (FolderViewShown())
        setWindowTitle(TitleFor(m_folders->FolderPath(true), m_folders->FolderPath(false)));
    else
        setWindowTitle(TitleFor(m_files->FileName(1), m_files->FileName(2)));
}

// F6 from two compared files, with no folders chosen yet: offer their folders.
void TMainForm::offerFoldersOfFiles()
{
    const QString file1 = m_files->FileName(1), file2 = m_files->FileName(2);
    // Offered only when two files are loaded and no folder is chosen on either side.
    if (file1.isEmpty() || file2.isEmpty() || !m_folders->FolderPath(true).isEmpty()
        || !m_folders->FolderPath(false).isEmpty())
        return;
    const QString dir1 = QFileInfo(file1).absolutePath(), dir2 = QFileInfo(file2).absolutePath();
    // Nothing is offered when both files share a folder or either folder is gone.
    if (dir1 == dir2 || !QFileInfo(dir1).isDir() || !QFileInfo(dir2).isDir())
        return;
    const auto answer = UserInteraction::current().confirm(
        QStringLiteral("Duoscan"),
        QStringLiteral("Compare the folders of the two files?\n\n%1\n%2").arg(dir1, dir2), UserInteraction::YesNo);
    if (answer != UserInteraction::Yes)
        return;
    // The folders are compared as soon as both are chosen.
    m_folders->SetFolders(dir1, dir2);
}

void TMainForm::Start(const QStringList &parameters)
{
    // Exactly two parameters compare those paths. Any other count opens the view that was saved
    // last.
    if (parameters.size() == 2) {
        ComparePaths(parameters.at(0), parameters.at(1));
        return;
    }
    if (m_settings.FolderView) {
        // The state is set to the opposite of the wanted view, because mnuFolderClick flips it
        // before switching.
        m_commands->FolderView->setChecked(false);
        mnuFolderClick();
    } else {
        m_commands->FolderView->setChecked(true);
        mnuFolderClick();
    }
}

void TMainForm::ComparePaths(const QString &path1, const QString &path2)
{
    if (QFileInfo(path1).isDir()) {
        if (!FolderViewShown()) {
            m_commands->FolderView->setChecked(false);
            mnuFolderClick();
        }
        // A folder paired with a non-folder sets only the left side and reports the second path,
        // shown with a trailing slash.
        if (!QFileInfo(path2).isDir()) {
            m_folders->SetFolder(path1, true);
            const QString shown = path2.endsWith(QLatin1Char('/')) ? path2 : path2 + QLatin1Char('/');
            UserInteraction::current().message(mkProblem, QStringLiteral("Invalid Directory: ") + shown);
            return;
        }
        // Both folders chosen: the view compares them at once.
        m_folders->SetFolders(path1, path2);
        // Only a comparison that actually started is added to the recent list.
        if (m_folders->Compared())
            rememberComparison(m_folders->FolderPath(true), m_folders->FolderPath(false));
        return;
    }
    // Switching to the file view resets the checked state first, so the flip inside mnuFolderClick
    // lands on the file view.
    if (FolderViewShown() || !m_files->IsActive()) {
        m_commands->FolderView->setChecked(true);
        mnuFolderClick();
    }
    // Side 0 covers both panes, as in dropEvent. Declining to give up unsaved edits ends the
    // comparison here.
    if (!m_files->MayReplace(0))
        return;
    m_files->LoadFiles(path1, path2);
    // Compare runs only when the file frame enabled it after loading.
    if (m_commands->Compare->isEnabled())
        m_commands->Compare->trigger();
}

void TMainForm::openFilePair(const QString &file1, const QString &file2)
{
    if (FolderViewShown())
        mnuFolderClick();
    // The file view asks about unsaved edits in either pane before both files are replaced.
    if (!m_files->MayReplace(0))
        return;
    m_files->LoadFile(file2, false);
    m_files->LoadFile(file1, true);
    m_files->CompareFiles();
}

void TMainForm::rememberComparison(const QString &path1, const QString &path2)
{
    // Incomplete pairs are not remembered.
    if (path1.isEmpty() || path2.isEmpty())
        return;
    m_settings.addRecent({path1, path2});
    rebuildRecentMenu();
}

void TMainForm::rebuildRecentMenu()
{
    // The old entries are removed and the list is rebuilt from the settings, so the menu always
    // matches them.
    m_recentMenu->clear();
    for (const TRecentComparison &pair : std::as_const(m_settings.Recent)) {
        QAction *a = m_recentMenu->addAction(pair.Path1 + QStringLiteral("  \u2194  ") + pair.Path2);
        // The pair is captured by value, so each entry keeps its own paths after the list changes.
        connect(a, &QAction::triggered, this, [this, pair] { ComparePaths(pair.Path1, pair.Path2); });
    }
    m_recentMenu->setEnabled(!m_settings.Recent.isEmpty());
}

void TMainForm::chooseColor(QColor &color, const QString &title)
{
    const QColor chosen = AskColor(color, title);
    // An invalid colour means the dialog was cancelled, and the current colour stays.
    if (!chosen.isValid())
        return;
    // The colour is a reference into the commands, so the panes and the legend read the new value.
    color = chosen;
    updateLegend();
}

void TMainForm::ShowAbout()
{
    TAboutForm about(this);
    about.exec();
}

void TMainForm::LoadSettings()
{
    IniFile ini(m_settingsFile);
    m_settings.load(ini);
    TDuoscanCommands &c = *m_commands;
    c.AddColor = m_settings.AddColor;
    c.ModColor = m_settings.ModColor;
    c.DelColor = m_settings.DelColor;
    c.Folder1 = m_settings.Folder1;
    c.Folder2 = m_settings.Folder2;
    QFont font(m_settings.FontName);
    font.setPointSize(m_settings.FontSize);
    font.setStyleHint(QFont::TypeWriter);
    // The pane font is asked to be monospaced, whichever family the settings name.
    font.setFixedPitch(true);
    m_files->SetPaneFont(font);
    c.HorzSplit->setChecked(m_settings.Horizontal);
    m_files->SetSplitHorizontal(m_settings.Horizontal);
    updateLegend();
    rebuildRecentMenu();

    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const TDuoscanSettings &s = m_settings;
    // The saved geometry is used only when it has a size and overlaps the available screen area.
    if (s.Width > 0 && s.Height > 0 && s.Left < area.right() && s.Top < area.bottom() && s.Left + s.Width > 0
        && s.Top + s.Height > 0) {
        setGeometry(s.Left, s.Top, s.Width, s.Height);
    } else {
        // Otherwise the current size, shrunk to fit the area, is centred. For example, 780×572 on
        // a 1920×1080 area at 0,0 lands at 569,253.
        const QSize size = this->size().boundedTo(area.size());
        setGeometry(QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size));
    }
}

bool TMainForm::SaveSettings()
{
    TDuoscanSettings &s = m_settings;
    // Geometry is stored only from a normal window, so a maximized or minimized size does not
    // replace it.
    const bool normal = !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    if (normal) {
        const QRect g = geometry();
        s.Left = g.left();
        s.Top = g.top();
        s.Width = g.width();
        s.Height = g.height();
    }
    const TDuoscanCommands &c = *m_commands;
    s.AddColor = c.AddColor;
    s.ModColor = c.ModColor;
    s.DelColor = c.DelColor;
    s.FontName = c.PaneFont.family();
    // A font sized in pixels has no point size, and the earlier size is kept.
    s.FontSize = c.PaneFont.pointSize() > 0 ? c.PaneFont.pointSize() : s.FontSize;
    s.Horizontal = c.HorzSplit->isChecked();
    s.Folder1 = c.Folder1;
    s.Folder2 = c.Folder2;
    s.FolderView = FolderViewShown();

    // The settings folder is created first, so writing the file can succeed on first use.
    QDir().mkpath(QFileInfo(m_settingsFile).absolutePath());
    IniFile ini(m_settingsFile);
    s.save(ini, normal);
    return ini.save();
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    if (m_files->IsComparing()) {
        // The comparison is still on the stack below us: stop it, close afterwards.
        m_files->CancelCompare();
        event->ignore();
        // The close is tried again from the event loop once the comparison's stack has unwound.
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    // Unsaved edits are saved, dropped or keep the window open, as the user says.
    if (!m_files->MayReplace(0)) {
        event->ignore();
        return;
    }
    SaveSettings();
    event->accept();
}

void TMainForm::dragEnterEvent(QDragEnterEvent *event)
{
    // Only drags that carry at least one local file are accepted.
    if (!localFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent *event)
{
    const QStringList files = localFiles(event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    // Two or more files make a pair unless the first is a folder, which ComparePaths handles as a
    // folder comparison.
    const bool twoFiles = files.size() >= 2 && !QFileInfo(files.at(0)).isDir();
    // A single drop goes to the left side while it is empty, and to the right side otherwise. Side
    // 0 stands for both panes.
    const int side = twoFiles ? 0 : m_files->FileName(1).isEmpty() ? 1 : 2;
    // The question is only needed when a file drop would replace a pane that has unsaved edits.
    const bool mayAsk = (twoFiles || (files.size() == 1 && !FolderViewShown()))
                        && (side == 0 ? m_files->SideEdited(1) || m_files->SideEdited(2) : m_files->SideEdited(side));
    auto act = [this, files, side] {
        if (files.size() >= 2) {
            ComparePaths(files.at(0), files.at(1));
        } else if (FolderViewShown()) {
            // In the folder view, one dropped folder fills the left side while it is empty, and
            // the right side after that.
            m_folders->SetFolder(files.at(0), m_folders->FolderPath(true).isEmpty());
        } else if (m_files->MayReplace(side)) {
            m_files->LoadFile(files.at(0), side == 1);
        }
    };
    // A question about unsaved edits is not asked inside the drop itself.
    if (mayAsk)
        QTimer::singleShot(0, this, act);
    else
        act();
}
