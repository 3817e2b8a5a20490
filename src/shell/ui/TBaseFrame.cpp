#include "TBaseFrame.h"

#include "IniFile.h"
#include "PathUtils.h"
#include "UserInteraction.h"

#include <QFileInfo>
#include <QSplitter>

TBaseFrame::TBaseFrame(QWidget *parent)
    : QWidget(parent)
{
}

TBaseFrame::~TBaseFrame() = default;

void TBaseFrame::LoadContent(const QString &file)
{
    ContentFileName = file;
}

void TBaseFrame::SetProperty(const QString &name, const QString &value)
{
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
        const int other = control == 0 ? 1 : 0;
        if (total <= 0)
            total = size * 3;
        sizes[control] = size;
        sizes[other] = qMax(1, total - size);
        splitter->setSizes(sizes);
    }
    if (GetProperty(splitter->objectName() + QLatin1String("_State")) == QLatin1String("1")) {
        sizes = splitter->sizes();
        const int other = control == 0 ? 1 : 0;
        sizes[other] += sizes[control];
        sizes[control] = 0;
        splitter->setSizes(sizes);
    }
}

void TBaseFrame::setPropertiesLocation(const QString &file, const QString &section)
{
    m_propertiesFile = file;
    m_section = section;
}

void TBaseFrame::readFrameProperties()
{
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
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit modifiedChanged(modified);
}

void TBaseFrame::SetLoadFailed(bool failed)
{
    m_loadFailed = failed;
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
    if (!m_loadFailed)
        return true;
    if (!m_editedAfterFailure
        || UserInteraction::current().confirm(EditorCaption(), replaceQuestion, UserInteraction::YesNo)
               != UserInteraction::Yes)
        return false;
    SetLoadFailed(false);
    return true;
}
