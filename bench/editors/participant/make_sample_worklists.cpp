// Writes the content files of the sample project's participants (worklists) and
// roadmaps (entries), so both editor pages open on something to look at.
// Usage: make_sample_worklists [project root]   (default: examples/sample of the source tree)
#include "../../support/SampleProjectTool.h"
#include "AppFolders.h"
#include "UserInteraction.h"
#include "RoadmapEntries.h"
#include "TProject.h"
#include "WorkListModel.h"
#include "XmlValues.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char **argv)
{
    // Only a core application is created here, because nothing in this tool draws a window.
    QCoreApplication app(argc, argv);
    TProject project;
    // OpenSampleProject gets its default folders from build-time macros. When it fails, the tool
    // exits with status 1 before writing anything.
    if (!OpenSampleProject(argc, argv, QStringLiteral(TW_SAMPLE_DIR), QStringLiteral(TW_RUNTIME_DIR), project))
        return 1;

    QStringList milestones;
    // Column 0 of the milestones table is used as the value that work records store in their
    // Milestone field.
    const RecordTable list = WorkListModel::MilestonesData(&project);
    for (int r = 0; r < list.recordCount(); ++r)
        milestones.append(list.value(r, 0).toString());
    const QStringList subjects = {"Planning and estimates", "Store format review", "Structure tree fixes",
                                  "Publishing templates", "Code review of the diff engine", "Release notes",
                                  "Installer tests", "User documentation"};
    for (int p = 0; p < project.Participants->Count(); ++p) {
        RecordTable work(WorkListModel::WorkDataFields());
        // i starts at p, so each participant's cycle of hours, subjects, milestones and day steps
        // is offset. For p = 1 the list starts on 2024-01-09, and the next record comes 4 days
        // later, on 2024-01-13.
        int i = p;
        // The step is 3 to 6 days, following i % 4. Records stop before April 2024.
        for (QDate d(2024, 1, 8 + p); d < QDate(2024, 4, 1); d = d.addDays(3 + (i % 4))) {
            const int r = work.append();
            // Hours cycle through six values, from 1.5 to 7.75 in steps of 1.25.
            work.setValue(r, QStringLiteral("Hours"), 1.5 + (i % 6) * 1.25);
            work.setValue(r, QStringLiteral("Date"), d);
            work.setValue(r, QStringLiteral("Subject"), subjects.at(i % subjects.size()));
            work.setValue(r, QStringLiteral("Sort_Date"), d.startOfDay());
            // A project without milestones leaves the Milestone field unset, which avoids a modulo
            // by zero.
            if (!milestones.isEmpty())
                work.setValue(r, QStringLiteral("Milestone"), milestones.at(i % milestones.size()));
            ++i;
        }
        // Each participant's content file is overwritten with the new list.
        work.save(project.Participants->Item(p)->ContentFile());
    }

    // category indexes the project's categories. A type of 0 and an empty description mean those
    // fields are left unset.
    struct Entry { int category; int type; const char *title; const char *description; };
    const Entry entries[] = {
        {0, 1, "Project store in one folder", "All files of a project below .tws.\nShared through version control."},
        {0, 3, "Content files survive a failed read", ""},
        {1, 2, "Worklist grouped by month", "Monthly totals and a grand total."},
        {1, 1, "Roadmap type glyphs", ""},
        {1, 4, "Page tabs show unsaved changes", "A star after the caption."},
        {2, 0, "Tutorial for new participants", ""},
        {2, 2, "Published pages link the milestones", ""},
    };
    // A project with no categories falls back to a single "General" category.
    const QStringList categories = project.Categories.isEmpty() ? QStringList{"General"} : project.Categories;
    for (int m = 0; m < project.Roadmaps->Count(); ++m) {
        RecordTable map(RoadmapEntries::MapDataFields());
        for (const Entry &e : entries) {
            // The first roadmap gets all seven entries. For m = 1 the three category-1 entries are
            // dropped, since 1 + 1 = 2. For m = 2 the two category-0 entries are dropped.
            if ((e.category + m) % 3 == 2 && m > 0)
                continue; // a little variety between the roadmaps
            const int r = map.append();
            // The modulo wraps the index when the project has fewer than three categories. With
            // only "General", every entry lands in it.
            map.setValue(r, QStringLiteral("Category"), categories.at(e.category % categories.size()));
            if (e.type)
                map.setValue(r, QStringLiteral("Type"), e.type);
            map.setValue(r, QStringLiteral("Title"), QString::fromUtf8(e.title));
            if (*e.description)
                map.setValue(r, QStringLiteral("Description"), QString::fromUtf8(e.description));
        }
        map.save(project.Roadmaps->Item(m)->ContentFile());
    }
    std::printf("%d worklists, %d roadmaps written to %s\n", project.Participants->Count(), project.Roadmaps->Count(),
                qPrintable(project.FilesFolder()));
    return 0;
}
