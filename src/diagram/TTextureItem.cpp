#include "TTextureItem.h"

#include "InputFile.h"
#include "TWorkflowStyleManager.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>

QString TTextureItem::ExpandedFilename() const
{
    const QString document = m_manager ? m_manager->DocumentFileName() : QString();
    if (!document.isEmpty() && QFileInfo::exists(document) && QFileInfo(m_filename).isRelative())
        return QFileInfo(document).absoluteDir().filePath(m_filename);
    return m_filename;
}

void TTextureItem::SetFilename(const QString &fileName)
{
    if (fileName == m_filename && !m_image.isNull())
        return;
    m_filename = fileName;
    m_image = QImage();
    m_image = LoadPicture(ExpandedFilename());
}

QImage TTextureItem::LoadPicture(const QString &path)
{
    // The name comes from a document, so anything may stand there: only a regular
    // file of modest size is read, and a picture that would unpack to a huge
    // image is refused before it is decoded.
    if (path.isEmpty())
        return QImage();
    QByteArray bytes;
    if (ReadInputFile(path, bytes, nullptr, MaxFileSize) != InputFileStatus::Ok)
        return QImage();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > MaxSide || size.height() > MaxSide)
        return QImage();
    QImage image = reader.read(); // a broken picture leaves no image
    return image.width() > MaxSide || image.height() > MaxSide ? QImage() : image;
}
