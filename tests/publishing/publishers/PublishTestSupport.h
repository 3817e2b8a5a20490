/*
 * Builds, inside a temporary folder, an in-memory project that the publisher tests share: a public
 * milestone 1 with a public sub-milestone 2, an internal milestone 2.0, and one profile with three
 * areas. Tests add content with addParticipant and addRoadmap, which write each item's record
 * table to its content file. They then run a publish and inspect the output with files() and
 * read(). root() reads the project's RootFolder, and site() mirrors the PublishPath that the
 * constructor sets, so the published files land beside the project folder.
 */
#pragma once

#include "AppFolders.h"
#include "DateTimeUtils.h"
#include "RecordTable.h"
#include "TMilestonesPublishSettings.h"
#include "TParticipantsPublishSettings.h"
#include "TProject.h"
#include "TRoadmapsPublishSettings.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

// A small project in a temporary folder, built in memory: milestone 1 (public) with
// sub-milestone 2, milestone 2.0 (internal), and whatever a test adds.
struct PublishFixture
{
    // Owns the temporary folder, which is removed together with the fixture, so every path below
    // it is valid only for the fixture's lifetime.
    QTemporaryDir dir;
    TProject project;
    // These point at items the constructor creates through the lists' Add(); they stay null only
    // until the constructor body runs.
    TMilestone *m1 = nullptr;
    TMilestone *m12 = nullptr;
    TMilestone *m2 = nullptr;
    TPublishProfile *profile = nullptr;

    PublishFixture()
    {
        project.InitProject(JoinPathRoot());
        project.Title = QStringLiteral("Fixture");
        // Relative to the project folder; site() builds the same path by hand, so the two must
        // change together.
        project.PublishPath = QStringLiteral("../site");
        m1 = addMilestone(project.Milestones.get(), QStringLiteral("1"), true);
        m1->Codename = QStringLiteral("Dawn");
        m1->Comment = QStringLiteral("First release");
        // Added to m1's SubMilestones list, so this is a child of milestone 1 rather than a second
        // top-level milestone.
        m12 = addMilestone(m1->SubMilestones.get(), QStringLiteral("2"), true);
        m2 = addMilestone(project.Milestones.get(), QStringLiteral("2.0"), false);
        profile = project.Profiles->Add();
        profile->Name = QStringLiteral("Site");
        // Each number is the key that participants(), milestones() and roadmaps() pass to
        // SettingsAs.
        profile->Areas = {100, 101, 102};
    }

    // The project lives in a subfolder of the temporary folder so that the site folder can sit
    // beside it.
    QString JoinPathRoot() const { return dir.path() + QStringLiteral("/project"); }
    QString root() const { return project.RootFolder; }
    // cleanPath folds away the "/..": a root of /tmp/x/project gives /tmp/x/site.
    QString site() const { return QDir::cleanPath(root() + QStringLiteral("/../site")); }

    static TMilestone *addMilestone(TMilestones *list, const QString &version, bool isPublic)
    {
        auto *m = static_cast<TMilestone *>(list->Add());
        m->Version = version;
        m->IsPublic = isPublic;
        m->Status = 2;
        // Fixed dates, so any output that shows them does not depend on the day the test runs.
        m->PlanDate = DateTimeUtils::fromDate(QDate(2026, 3, 1));
        m->EffectDate = DateTimeUtils::fromDate(QDate(2026, 4, 1));
        return m;
    }

    struct Work
    {
        QDate date;
        double hours;
        QString subject;
        QString milestone; // uid text
    };

    TParticipant *addParticipant(const QString &name, const QList<Work> &records)
    {
        auto *p = static_cast<TParticipant *>(project.Participants->Add());
        p->Fullname = name;
        // With no records, no content file is written and the participant exists only in the
        // project.
        if (!records.isEmpty()) {
            // Sort_Date is the only column with the last flag false, and no row here ever fills
            // it.
            RecordTable table({{QStringLiteral("Hours"), RecordTable::Float, 0, true},
                               {QStringLiteral("Date"), RecordTable::Date, 0, true},
                               {QStringLiteral("Subject"), RecordTable::String, 255, true},
                               {QStringLiteral("Sort_Date"), RecordTable::DateTime, 0, false},
                               {QStringLiteral("Milestone"), RecordTable::String, 255, true}});
            for (const Work &w : records) {
                const int r = table.append();
                table.setValue(r, QStringLiteral("Hours"), w.hours);
                table.setValue(r, QStringLiteral("Date"), w.date);
                table.setValue(r, QStringLiteral("Subject"), w.subject);
                table.setValue(r, QStringLiteral("Milestone"), w.milestone);
            }
            // Saved once, after all rows are appended, to this participant's own content file.
            table.save(p->ContentFile());
        }
        return p;
    }

    struct Entry
    {
        QString category;
        QVariant type;
        QString title;
        QString description;
    };

    TRoadmap *addRoadmap(const QString &title, const QString &comment, const QList<Entry> &entries)
    {
        // Unlike addParticipant, the table is saved even when entries is empty, so every roadmap
        // added here has a content file.
        auto *r = static_cast<TRoadmap *>(project.Roadmaps->Add());
        r->Title = title;
        r->Comment = comment;
        r->Status = 1;
        RecordTable table({{QStringLiteral("Category"), RecordTable::String, 255, true},
                           {QStringLiteral("Type"), RecordTable::Integer, 0, false},
                           {QStringLiteral("Title"), RecordTable::String, 255, true},
                           {QStringLiteral("Description"), RecordTable::Memo, 0, false}});
        for (const Entry &e : entries) {
            const int row = table.append();
            table.setValue(row, QStringLiteral("Category"), e.category);
            table.setValue(row, QStringLiteral("Type"), e.type);
            table.setValue(row, QStringLiteral("Title"), e.title);
            table.setValue(row, QStringLiteral("Description"), e.description);
        }
        table.save(r->ContentFile());
        return r;
    }

    // Each of these returns the profile's settings for one area number, read as that area's type;
    // the numbers must be among those in profile->Areas.
    TParticipantsPublishSettings *participants() const { return profile->SettingsAs<TParticipantsPublishSettings>(100); }
    TMilestonesPublishSettings *milestones() const { return profile->SettingsAs<TMilestonesPublishSettings>(101); }
    TRoadmapsPublishSettings *roadmaps() const { return profile->SettingsAs<TRoadmapsPublishSettings>(102); }

    // Relative paths of every file below folder, sorted.
    static QStringList files(const QString &folder)
    {
        QStringList list;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        // Paths come back prefixed by folder; mid drops the prefix and its separator, so
        // /a/b/c.txt under /a becomes b/c.txt.
        while (it.hasNext())
            list.append(it.next().mid(folder.size() + 1));
        // Sorting makes the list comparable whatever order the file system yields.
        list.sort();
        return list;
    }

    static QString read(const QString &path)
    {
        QFile f(path);
        // A missing or unreadable file gives an empty string rather than an error, so a missing
        // output shows up as a failed content check.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

inline QString uidText(const TBaseStructItem *item)
{
    // Braced, upper-case form; this is the text the tests store in a topic's milestone field and
    // in Work.milestone.
    return item->Uid().toString(QUuid::WithBraces).toUpper();
}
