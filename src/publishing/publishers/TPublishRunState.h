#pragma once

#include "RecordScanner.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <memory>

// One day of a participant's worklist, as the worklist page needs it.
struct TWorkRecord
{
    QDate Date;
    double Hours = 0;
    QString Subject;
};

// A worklist read once: its records sorted by date (stable), split by milestone.
struct TWorklistData
{
    QHash<QUuid, QList<TWorkRecord>> ByMilestone;

    // Reads the worklist file; raises AppError naming the file for a damaged file,
    // one that cannot be read (no regular file, too large) or a record whose
    // "Milestone" is not a braced GUID.
    static std::shared_ptr<const TWorklistData> Load(const QString &fileName);
    // The same from the file's bytes.
    static std::shared_ptr<const TWorklistData> FromBytes(const QByteArray &bytes, const QString &fileName,
                                                          RecordScanner::Mode mode = RecordScanner::Auto);
};

// What one publish run shares between milestones: each worklist is read once, and
// the file names already written into a folder, so two items whose cleaned names
// are equal both keep their page.
class TPublishRunState
{
public:
    std::shared_ptr<const TWorklistData> Worklist(const QString &fileName);
    // name + ".html" in folder, or name + " (2).html" and so on when that file
    // was already written in this run (compared without letter case).
    QString ClaimFile(const QString &folder, const QString &name);
    // The lines of a template file, read once per run; raises AppError as
    // TPublishTemplate::LoadFromFile() does.
    const QStringList &TemplateLines(const QString &fileName);
    // The date in the locale's short format, formatted once per run.
    const QString &ShortDate(const QDate &date);

private:
    QHash<QString, std::shared_ptr<const TWorklistData>> m_worklists;
    QHash<QString, QSet<QString>> m_claimed;
    QHash<QDate, QString> m_shortDates;
    QHash<QString, QStringList> m_templates;
};
