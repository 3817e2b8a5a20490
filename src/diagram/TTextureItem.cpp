#include "TTextureItem.h"

#include "TWorkflowStyleManager.h"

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
    const QString path = ExpandedFilename();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    QImageReader reader(path);
    m_image = reader.read(); // a picture that cannot be read leaves no image
}
