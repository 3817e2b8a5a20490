#pragma once

#include <QString>

struct TAppInfoMeta
{
    QString Manufacturer;
    QString Publisher;
    QString Website;
    QString AppName;
    QString Version;
    QString Copyright;
};

struct TAppInfoFetch
{
    QString News;
    QString Update;
};

// The application information read from "metainf" beside the program.
class TAppInfoReader
{
public:
    TAppInfoReader() = default;
    // Reads metainfPath when it exists; otherwise every field stays empty.
    explicit TAppInfoReader(const QString &metainfPath);

    TAppInfoMeta Meta;
    TAppInfoFetch Fetch;

    // "Publisher AppName Version", or "AppName Version" without the publisher.
    QString GetTitle(bool withPublisher) const;
    // "prefix [tag] - title"; parts that are empty are left out with their punctuation.
    QString FormatCaption(const QString &prefix, const QString &tag) const;

    // The process-wide instance, read once at start-up.
    static void initialize(const QString &metainfPath);
    static const TAppInfoReader &instance();
};

// Shorthand for the process-wide application information.
inline const TAppInfoReader &AppInfo()
{
    return TAppInfoReader::instance();
}
