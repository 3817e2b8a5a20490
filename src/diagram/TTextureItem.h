#pragma once

#include <QImage>
#include <QString>

class TWorkflowStyleManager;

// A picture a texture fill paints with. The file name is kept relative to the
// diagram's document when it was chosen so; the image is loaded when the file exists.
class TTextureItem
{
public:
    // Pictures beyond these are left without an image.
    static constexpr qint64 MaxFileSize = qint64(32) << 20;
    static constexpr int MaxSide = 8192;

    explicit TTextureItem(TWorkflowStyleManager *manager) : m_manager(manager) {}

    const QString &Filename() const { return m_filename; }
    // Drops the old image and loads the file (relative names against the folder of
    // the document file); a missing or unreadable file leaves no image.
    void SetFilename(const QString &fileName);
    const QImage &Image() const { return m_image; }
    bool HasImage() const { return !m_image.isNull(); }
    // The full path the stored name stands for.
    QString ExpandedFilename() const;
    // The picture of a file; none for a missing, unreadable, broken or oversized one.
    static QImage LoadPicture(const QString &path);

private:
    TWorkflowStyleManager *m_manager;
    QString m_filename;
    QImage m_image;
};
