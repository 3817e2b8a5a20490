#pragma once

#include "FileStamp.h"

#include <QList>
#include <QPair>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QSplitter;
class QTreeView;
class QThread;
class TBaseStructItem;

using TFrameProperty = QPair<QString, QString>;
using TFrameProperties = QList<TFrameProperty>;

// The base of every editor page: the item it edits, its content file, its
// properties kept per item in the project's ".properties" file, and whether its
// content has unsaved changes.
class TBaseFrame : public QWidget
{
    Q_OBJECT
public:
    explicit TBaseFrame(QWidget *parent = nullptr);
    ~TBaseFrame() override;

    QString ContentFileName;
    TBaseStructItem *Item = nullptr;
    TFrameProperties FrameProperties;

    // The editor kind's caption ("Task List Editor").
    virtual QString EditorCaption() const = 0;
    // Loads the content from file; overrides call the base first, which
    // clears a failure of the previous load.
    virtual void LoadContent(const QString &file);
    // Writes the content back to ContentFileName. A page that declines to write
    // (MayWriteContent false) leaves the file alone; SavePage then reports it.
    virtual void SaveContent() = 0;
    // Called when the page becomes the active one.
    virtual void Activate() {}
    // The project's document styles changed; pages that show rich text merge them.
    virtual void SyncStyles() {}

    // Saves the content and tells whether the page is now clean: false when the
    // page declined to write (still loading, or the user refused to replace a file
    // that failed to load) or the user cancelled. When the file was changed on disk
    // since it was read, an unmodified page just reads it again and a modified one
    // asks Overwrite / Reload / Cancel. Only a clean page loses its modified mark.
    bool SavePage();
    // Whether the content file now holds other bytes than the page read or wrote.
    bool ContentChangedOnDisk() const;
    // Reads the content file again, dropping the page's edits.
    void ReloadContent();

    void SetProperty(const QString &name, const QString &value);
    QString GetProperty(const QString &name, const QString &defaultValue = QString()) const;
    // Splitter position under "<name>_Size" and "<name>_State" (0 open, 1 closed);
    // control is the index of the pane whose size is kept.
    void SaveSplitter(QSplitter *splitter, int control = 1);
    void LoadSplitter(QSplitter *splitter, int control = 1);
    // A list's column widths under "<name>_Widths" (by column, comma-separated) and
    // its sort column under "<name>_SortColumn" (-1: the list's own order) and
    // "<name>_SortOrder" (0 ascending, 1 descending). Loading sets only the widths
    // of columns the user can resize, and sorts only a list that sorts.
    void SaveColumns(QTreeView *view, const QString &name);
    void LoadColumns(QTreeView *view, const QString &name);

    // Where the frame properties live: the ".properties" file and the item's section.
    void setPropertiesLocation(const QString &file, const QString &section);
    // Reads the item's section into FrameProperties, then ApplyProperties().
    void readFrameProperties();
    // RecordProperties(), then writes FrameProperties into the item's section.
    void writeFrameProperties();

    bool isModified() const { return m_modified; }
    // Whether the content file could not be read when the page was loaded.
    bool loadFailed() const { return m_loadFailed; }
    void setModified(bool modified);

    // Whether the content file is still being read on a worker thread; the page
    // is disabled meanwhile and SaveContent writes nothing.
    bool isLoading() const { return m_readThread != nullptr; }
    // Blocks until a read in progress has ended and its result is installed.
    void waitForContent();
    // Files at least this large are read on a worker thread (default 1 MiB).
    static void setBackgroundReadThreshold(qint64 bytes);
    static qint64 backgroundReadThreshold();

signals:
    void modifiedChanged(bool modified);
    void loadingChanged(bool loading);

protected:
    // Concrete frames restore (LoadSplitter) and record (SaveSplitter) their properties here.
    virtual void ApplyProperties() {}
    virtual void RecordProperties() {}

    // A page whose content file could not be read stays empty; writing it back
    // would replace the user's file with an empty one. SetLoadFailed records the
    // failure (false when a load succeeds), MarkEdited marks a user edit, and
    // MayWriteContent says whether SaveContent may write: always after a good
    // load, after a failed one only once the user edited the page and confirmed.
    void SetLoadFailed(bool failed);
    void MarkEdited();
    bool MayWriteContent(const QString &replaceQuestion);

    // Reads the content file: small files at once, large ones on a worker
    // thread so the window stays responsive. read runs on the worker (it must
    // touch no widget or model of the page) and returns a function that installs
    // what it read; install then runs on the page's thread. When read throws
    // (AppError or any other exception), the page stays empty, is marked as
    // failed to load (SetLoadFailed) and shows "<failureText>\n<error>". A new
    // read, or the page's end, drops a read still in progress.
    using ContentInstaller = std::function<void()>;
    void ReadContent(const QString &file, std::function<ContentInstaller()> read, const QString &failureText);

    // ReadContent for content that is one value: read() builds it on the worker,
    // install(value) takes it on the page's thread.
    template<typename Value, typename Read, typename Install>
    void ReadContentValue(const QString &file, Read read, Install install, const QString &failureText)
    {
        ReadContent(
            file,
            [read, install]() -> ContentInstaller {
                auto value = std::make_shared<Value>(read());
                return [install, value] { install(std::move(*value)); };
            },
            failureText);
    }

    void resizeEvent(QResizeEvent *event) override;

private:
    struct ContentRead;
    void FinishContentRead();
    void DropContentRead();
    void StopReadThread();

    FileStamp m_contentStamp;
    bool m_declinedWrite = false;
    std::unique_ptr<QThread> m_readThread;
    std::shared_ptr<ContentRead> m_read;
    quint64 m_readGeneration = 0;
    QLabel *m_loadingLabel = nullptr;
    QString m_propertiesFile;
    QString m_section;
    bool m_modified = false;
    bool m_loadFailed = false;
    bool m_editedAfterFailure = false;
};
