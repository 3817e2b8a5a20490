#pragma once

#include <QList>
#include <QPair>
#include <QWidget>

class QSplitter;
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
    // Loads the content from file; overrides call the base first.
    virtual void LoadContent(const QString &file);
    // Writes the content back to ContentFileName.
    virtual void SaveContent() = 0;
    // Called when the page becomes the active one.
    virtual void Activate() {}

    void SetProperty(const QString &name, const QString &value);
    QString GetProperty(const QString &name, const QString &defaultValue = QString()) const;
    // Splitter position under "<name>_Size" and "<name>_State" (0 open, 1 closed);
    // control is the index of the pane whose size is kept.
    void SaveSplitter(QSplitter *splitter, int control = 1);
    void LoadSplitter(QSplitter *splitter, int control = 1);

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

signals:
    void modifiedChanged(bool modified);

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

private:
    QString m_propertiesFile;
    QString m_section;
    bool m_modified = false;
    bool m_loadFailed = false;
    bool m_editedAfterFailure = false;
};
