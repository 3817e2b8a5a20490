/*
 * Holds the state every editor page shares: its content file and the stamp taken when it was read
 * or written, its modified and failed-load flags, and its properties as name/value pairs kept in
 * one INI section. ReadContent runs a read either inline or on a QThread. ContentRead carries the
 * result back, and FinishContentRead installs it, or reports the failure, on the page's thread. A
 * generation counter lets the late finished signal of a dropped read be ignored. SavePage checks
 * loading, the disk stamp and, through SaveContent, MayWriteContent before it clears the modified
 * mark.
 */
#include "TBaseFrame.h"

#include "IniFile.h"
#include "PathUtils.h"
#include "TBaseStructItem.h"
#include "UserInteraction.h"

#include "AppError.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QTreeView>
#include <QLabel>
#include <QSplitter>
#include <QThread>
#include <exception>

namespace {
// Shared by all frames. A file smaller than this is read inline, and one of this size or more is
// read on a worker. QFileInfo reports size 0 for a file it cannot find, so such a file is always
// read inline.
qint64 s_backgroundReadThreshold = 1024 * 1024;
}

// One read's state, shared by the page and the worker lambda through shared_ptr, so it outlives a
// page that has already dropped it. The worker writes install, error and ok. The page reads them
// only after the thread has finished or been waited on.
struct TBaseFrame::ContentRead
{
    std::function<ContentInstaller()> read;
    QString failureText;
    ContentInstaller install;
    QString error;
    bool ok = false;

    // Runs on the worker for a large file and inline for a small one. ok stays false when either
    // exception is caught, and FinishContentRead treats that as a failed load.
    void run()
    {
        try {
            install = read();
            ok = true;
        } catch (const AppError &e) {
            error = e.message();
        } catch (const std::exception &e) {
            // Out of memory on a huge file, say: a message, not a crash.
            error = QString::fromLocal8Bit(e.what());
        }
    }
};

TBaseFrame::TBaseFrame(QWidget *parent)
    : QWidget(parent)
{
}

TBaseFrame::~TBaseFrame()
{
    // Waits for a running read before the thread object is destroyed; its result is not installed.
    DropContentRead();
}

void TBaseFrame::setBackgroundReadThreshold(qint64 bytes)
{
    s_backgroundReadThreshold = bytes;
}

qint64 TBaseFrame::backgroundReadThreshold()
{
    return s_backgroundReadThreshold;
}

void TBaseFrame::ReadContent(const QString &file, std::function<ContentInstaller()> read, const QString &failureText)
{
    // Drops any earlier read first, so at most one read is pending and a stale result never
    // reaches this page.
    DropContentRead();
    auto job = std::make_shared<ContentRead>();
    job->read = std::move(read);
    job->failureText = failureText;
    // Inline path: no thread is created, so FinishContentRead sees wasLoading false and emits no
    // loadingChanged.
    if (QFileInfo(file).size() < s_backgroundReadThreshold) {
        job->run();
        m_read = job;
        FinishContentRead();
        return;
    }
    m_read = job;
    m_readThread.reset(QThread::create([job] { job->run(); }));
    // Each background read gets a new generation. The thread is started only after connect, so
    // finished cannot fire before its handler exists.
    const quint64 generation = ++m_readGeneration;
    // finished is emitted on the worker and handled on this page's thread. The handler does
    // nothing when DropContentRead has since raised the generation, or when waitForContent has
    // already finished the read and cleared m_readThread. Example: read A takes generation 1; a
    // new ReadContent drops it (2) and takes 3, so A's late finished, carrying 1, is ignored.
    connect(m_readThread.get(), &QThread::finished, this, [this, generation] {
        if (generation == m_readGeneration && m_readThread)
            FinishContentRead();
    });
    // Created on the first background read and reused after that; resizeEvent keeps it covering
    // the whole frame.
    if (!m_loadingLabel) {
        m_loadingLabel = new QLabel(this);
        m_loadingLabel->setObjectName(QStringLiteral("loadingLabel"));
        m_loadingLabel->setAlignment(Qt::AlignCenter);
    }
    // Content files are named by GUID; the item's caption is what the user knows.
    const QString what = Item ? Item->GetCaption() : QFileInfo(file).fileName();
    // Size in MiB with one decimal: 3,670,016 bytes / 1,048,576 gives 3.5 MB.
    m_loadingLabel->setText(tr("Loading \u201c%1\u201d (%2 MB)...")
                                .arg(what)
                                .arg(double(QFileInfo(file).size()) / (1024 * 1024), 0, 'f', 1));
    m_loadingLabel->setGeometry(rect());
    m_loadingLabel->raise();
    m_loadingLabel->show();
    // Nothing may be edited before the content is in: it would be replaced.
    setEnabled(false);
    m_readThread->start();
    emit loadingChanged(true);
}

void TBaseFrame::StopReadThread()
{
    if (!m_readThread)
        return;
    // A read cannot be interrupted; waiting is all there is.
    m_readThread->wait();
    // Reset only after the wait, because a QThread must not be destroyed while it runs.
    m_readThread.reset();
    if (m_loadingLabel)
        m_loadingLabel->hide();
    // Undoes the setEnabled(false) of ReadContent.
    setEnabled(true);
}

void TBaseFrame::FinishContentRead()
{
    // Must be read before StopReadThread clears m_readThread. It decides whether
    // loadingChanged(false) is emitted to pair with ReadContent's loadingChanged(true).
    const bool wasLoading = m_readThread != nullptr;
    StopReadThread();
    // m_read is emptied before install runs, so one result is installed at most once.
    const std::shared_ptr<ContentRead> job = std::move(m_read);
    if (job) {
        if (job->ok) {
            if (job->install)
                job->install();
        } else {
            // The page stays empty and will not overwrite the file unless the
            // user edits it and confirms.
            SetLoadFailed(true);
            UserInteraction::current().message(mkProblem, job->failureText + QLatin1Char('\n') + job->error);
        }
    }
    if (wasLoading)
        emit loadingChanged(false);
}

void TBaseFrame::DropContentRead()
{
    // Its result is dropped.
    ++m_readGeneration;
    StopReadThread();
    m_read.reset();
}

void TBaseFrame::waitForContent()
{
    // Finishing here clears m_readThread, so the queued finished handler that arrives later does
    // nothing.
    if (m_readThread)
        FinishContentRead();
}

void TBaseFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_loadingLabel)
        m_loadingLabel->setGeometry(rect());
}

void TBaseFrame::LoadContent(const QString &file)
{
    ContentFileName = file;
    SetLoadFailed(false);
    // An empty name gets a default stamp. ContentChangedOnDisk never compares it, because it
    // checks the name first.
    m_contentStamp = file.isEmpty() ? FileStamp() : FileStamp::of(file);
}

bool TBaseFrame::ContentChangedOnDisk() const
{
    return !ContentFileName.isEmpty() && m_contentStamp.changedOnDisk(ContentFileName);
}

void TBaseFrame::ReloadContent()
{
    // Virtual call: the concrete page's override reads the file again and, through this base,
    // clears any failure and takes a new stamp.
    LoadContent(ContentFileName);
    setModified(false);
}

bool TBaseFrame::SavePage()
{
    if (isLoading())
        return false;
    // A file that was changed and then deleted skips the question and is written anew.
    if (ContentChangedOnDisk() && QFileInfo::exists(ContentFileName)) {
        if (!isModified()) {
            // Nothing here to keep: the file on disk is the newer truth.
            ReloadContent();
            return true;
        }
        const QString name = Item ? Item->GetCaption() : ContentFileName;
        switch (UserInteraction::current().confirm(
            tr("Changed on Disk"),
            tr("\"%1\" was changed on disk since it was read (by a version-control update, for example).\n\n"
               "Overwrite it with this page, reload it from disk (the changes made here are lost), or cancel?")
                .arg(name),
            UserInteraction::OverwriteReloadCancel)) {
        // Yes means Overwrite, so the method falls through to SaveContent.
        case UserInteraction::Yes: break;
        case UserInteraction::No: ReloadContent(); return false;
        case UserInteraction::Cancel: return false;
        }
    }
    // Reset before each save. MayWriteContent sets it when SaveContent declines, and that is how
    // this method learns of it.
    m_declinedWrite = false;
    SaveContent();
    if (m_declinedWrite)
        return false;
    if (!ContentFileName.isEmpty())
        m_contentStamp = FileStamp::of(ContentFileName);
    setModified(false);
    return true;
}

void TBaseFrame::SetProperty(const QString &name, const QString &value)
{
    // Linear search: it replaces the value of the first pair with this name or else appends, so
    // names stay unique and keep their first insertion order.
    for (TFrameProperty &p : FrameProperties) {
        if (p.first == name) {
            p.second = value;
            return;
        }
    }
    FrameProperties.append({name, value});
}

QString TBaseFrame::GetProperty(const QString &name, const QString &defaultValue) const
{
    for (const TFrameProperty &p : FrameProperties)
        if (p.first == name)
            return p.second;
    return defaultValue;
}

void TBaseFrame::SaveSplitter(QSplitter *splitter, int control)
{
    const QList<int> sizes = splitter->sizes();
    if (control < 0 || control >= sizes.size())
        return;
    const int size = sizes.at(control);
    // A closed pane writes only its state and leaves the last open size in place, so reopening
    // restores it. Open at 240 saves Size 240 and State 0; closing later saves only State 1, and
    // Size stays 240.
    const bool closed = size == 0;
    if (!closed)
        SetProperty(splitter->objectName() + QLatin1String("_Size"), QString::number(size));
    SetProperty(splitter->objectName() + QLatin1String("_State"), closed ? QStringLiteral("1") : QStringLiteral("0"));
}

void TBaseFrame::LoadSplitter(QSplitter *splitter, int control)
{
    QList<int> sizes = splitter->sizes();
    if (control < 0 || control >= sizes.size())
        return;
    int total = 0;
    for (int s : sizes)
        total += s;
    bool ok = false;
    const int size = GetProperty(splitter->objectName() + QLatin1String("_Size")).toInt(&ok);
    if (ok && size > 0) {
        // The neighbour is pane 1 when control is 0 and pane 0 otherwise; any further panes keep
        // their sizes.
        const int other = control == 0 ? 1 : 0;
        // A splitter not laid out yet reports zero sizes, so the kept pane gets a third of an
        // assumed total: size 200 gives 200 and 400.
        if (total <= 0)
            total = size * 3;
        sizes[control] = size;
        // Otherwise the neighbour takes the rest, at least 1: total 600 and size 250 give 250 and
        // 350.
        sizes[other] = qMax(1, total - size);
        splitter->setSizes(sizes);
    }
    if (GetProperty(splitter->objectName() + QLatin1String("_State")) == QLatin1String("1")) {
        // Sizes are read again after setSizes because the splitter may adjust what it was given;
        // the closed pane's room then goes to its neighbour.
        sizes = splitter->sizes();
        const int other = control == 0 ? 1 : 0;
        sizes[other] += sizes[control];
        sizes[control] = 0;
        splitter->setSizes(sizes);
    }
}

void TBaseFrame::SaveColumns(QTreeView *view, const QString &name)
{
    const QHeaderView *h = view->header();
    QStringList widths;
    // Every section is recorded, hidden ones included, so a width's position in the list matches
    // its column index.
    for (int c = 0; c < h->count(); ++c)
        widths.append(QString::number(h->sectionSize(c)));
    SetProperty(name + QLatin1String("_Widths"), widths.join(QLatin1Char(',')));
    if (view->isSortingEnabled()) {
        SetProperty(name + QLatin1String("_SortColumn"), QString::number(h->sortIndicatorSection()));
        SetProperty(name + QLatin1String("_SortOrder"), h->sortIndicatorOrder() == Qt::DescendingOrder ? QStringLiteral("1")
                                                                                                      : QStringLiteral("0"));
    }
}

void TBaseFrame::LoadColumns(QTreeView *view, const QString &name)
{
    QHeaderView *h = view->header();
    // If fewer widths were saved than there are columns, the later columns keep their size; widths
    // beyond the header's count are ignored.
    const QStringList widths = GetProperty(name + QLatin1String("_Widths")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (int c = 0; c < widths.size() && c < h->count(); ++c) {
        bool ok = false;
        const int width = widths.at(c).trimmed().toInt(&ok);
        // Widths outside 1..9999, columns that are not interactive and hidden columns keep their
        // current size.
        if (ok && width > 0 && width < 10000 && h->sectionResizeMode(c) == QHeaderView::Interactive && !h->isSectionHidden(c))
            h->resizeSection(c, width);
    }
    if (!view->isSortingEnabled())
        return;
    bool ok = false;
    const int column = GetProperty(name + QLatin1String("_SortColumn")).toInt(&ok);
    // -1 is accepted as the list's own order. An unreadable, out-of-range or hidden column leaves
    // the sort as it is.
    if (!ok || column < -1 || column >= h->count() || (column >= 0 && h->isSectionHidden(column)))
        return;
    const Qt::SortOrder order = GetProperty(name + QLatin1String("_SortOrder")) == QLatin1String("1") ? Qt::DescendingOrder
                                                                                                     : Qt::AscendingOrder;
    // Skips sortByColumn when nothing would change, so the list is not sorted again for no reason.
    if (column == h->sortIndicatorSection() && order == h->sortIndicatorOrder())
        return;
    view->sortByColumn(column, order);
}

void TBaseFrame::setPropertiesLocation(const QString &file, const QString &section)
{
    m_propertiesFile = file;
    m_section = section;
}

void TBaseFrame::readFrameProperties()
{
    // Cleared first so the properties of a previous item never carry over. ApplyProperties runs
    // even without a file, and then it gets an empty list.
    FrameProperties.clear();
    if (!m_propertiesFile.isEmpty() && QFileInfo::exists(m_propertiesFile)) {
        const IniFile ini(m_propertiesFile);
        for (const QString &key : ini.keys(m_section))
            SetProperty(key, ini.readString(m_section, key));
    }
    ApplyProperties();
}

void TBaseFrame::writeFrameProperties()
{
    // Runs even when no location is set, so FrameProperties is always brought up to date in
    // memory.
    RecordProperties();
    if (m_propertiesFile.isEmpty() || m_section.isEmpty())
        return;
    SetHidden(m_propertiesFile, false);
    IniFile ini(m_propertiesFile);
    for (const TFrameProperty &p : std::as_const(FrameProperties))
        ini.writeString(m_section, p.first, p.second);
    ini.save();
    SetHidden(m_propertiesFile, true);
}

void TBaseFrame::setModified(bool modified)
{
    // Emits modifiedChanged only when the value really changes.
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit modifiedChanged(modified);
}

void TBaseFrame::SetLoadFailed(bool failed)
{
    m_loadFailed = failed;
    // Every new load outcome forgets earlier edits, so a page whose load failed must be edited
    // again before a write is offered.
    m_editedAfterFailure = false;
}

void TBaseFrame::MarkEdited()
{
    if (m_loadFailed)
        m_editedAfterFailure = true;
    setModified(true);
}

bool TBaseFrame::MayWriteContent(const QString &replaceQuestion)
{
    // The page shows nothing yet; the file holds the truth.
    if (isLoading()) {
        m_declinedWrite = true;
        return false;
    }
    if (!m_loadFailed)
        return true;
    // A failed page the user has not edited declines without asking. An edited one asks, and any
    // answer but Yes declines.
    if (!m_editedAfterFailure
        || UserInteraction::current().confirm(EditorCaption(), replaceQuestion, UserInteraction::YesNo)
               != UserInteraction::Yes) {
        m_declinedWrite = true;
        return false;
    }
    // Once the user confirms, the failure is cleared, so later saves of this page write without
    // asking again.
    SetLoadFailed(false);
    return true;
}
