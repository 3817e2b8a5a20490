/*
 * Holds the application's settings from the "meta" and "fetch" sections of an ini file and builds
 * window titles and captions from them. One function-local static instance serves the whole
 * process: initialize() replaces it with a freshly read copy, and instance() hands out a reference
 * to it.
 */
#include "TAppInfoReader.h"

#include "IniFile.h"

#include <QFileInfo>

namespace {
TAppInfoReader &globalInfo()
{
    static TAppInfoReader info;
    return info;
}
} // namespace

TAppInfoReader::TAppInfoReader(const QString &metainfPath)
{
    if (!QFileInfo::exists(metainfPath))
        return;
    const IniFile ini(metainfPath);
    const QString meta = QStringLiteral("meta");
    Meta.Manufacturer = ini.readString(meta, QStringLiteral("manufacturer"));
    Meta.Publisher = ini.readString(meta, QStringLiteral("publisher"));
    Meta.Website = ini.readString(meta, QStringLiteral("website"));
    Meta.AppName = ini.readString(meta, QStringLiteral("app_name"));
    Meta.Version = ini.readString(meta, QStringLiteral("version"));
    Meta.Copyright = ini.readString(meta, QStringLiteral("copyright"));
    Fetch.News = ini.readString(QStringLiteral("fetch"), QStringLiteral("news"));
    Fetch.Update = ini.readString(QStringLiteral("fetch"), QStringLiteral("update"));
}

QString TAppInfoReader::GetTitle(bool withPublisher) const
{
    // When Publisher is empty the result has a leading space; versionText() collapses it with
    // simplified().
    if (withPublisher)
        return QStringLiteral("%1 %2 %3").arg(Meta.Publisher, Meta.AppName, Meta.Version);
    return QStringLiteral("%1 %2").arg(Meta.AppName, Meta.Version);
}

QString TAppInfoReader::FormatCaption(const QString &prefix, const QString &tag) const
{
    QString result = GetTitle(true);
    // The parts are prepended from right to left. Prefix "Edit" and tag "x" over the title "P A 1"
    // give " - P A 1", then " [x] - P A 1", then "Edit [x] - P A 1".
    if (!prefix.isEmpty() || !tag.isEmpty())
        result.prepend(QLatin1String(" - "));
    if (!tag.isEmpty())
        result.prepend(QStringLiteral(" [%1]").arg(tag));
    if (!prefix.isEmpty())
        result.prepend(prefix);
    return result;
}

void TAppInfoReader::initialize(const QString &metainfPath)
{
    // This assigns into the existing static, so references taken earlier from instance() see the
    // new values. Before it runs, instance() gives an instance whose strings are all empty.
    globalInfo() = TAppInfoReader(metainfPath);
}

const TAppInfoReader &TAppInfoReader::instance()
{
    return globalInfo();
}
