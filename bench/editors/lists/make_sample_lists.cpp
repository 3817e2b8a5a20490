// Writes the content files of the sample project's task lists and issue lists, so
// both pages open on a believable team's work.
// Usage: make_sample_lists [project root]   (default: examples/sample of the source tree)
//
// Everything written is fixed: dates are literal days, ids follow from them, people
// and milestones are looked up in the project. Running it twice gives the same bytes.
// Past due dates lie in 2024/2025 so those open tasks stay overdue whenever the
// sample is opened; far ones lie in 2030 and later so they never become overdue.
#include "../../support/SampleProjectTool.h"
#include "AppFolders.h"
#include "DateTimeUtils.h"
#include "IssueListContent.h"
#include "TIssueList.h"
#include "TMilestone.h"
#include "TParticipant.h"
#include "TProject.h"
#include "TTaskList.h"
#include "TaskListContent.h"
#include "UserInteraction.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QSet>
#include <cstdio>

namespace {

// "2025-03-14" (midnight) or "2025-03-14 16:30"; "" is no date.
qint64 seconds(const char *when)
{
    // A null pointer or an empty string both give 0, meaning no date.
    if (!when || !*when)
        return 0;
    const QString text = QString::fromLatin1(when);
    // The first ten characters are read as an ISO date. When the text is longer, everything from
    // character 11 on is read as HH:mm, which skips the separator at character 10; a date alone
    // gets midnight.
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    const QTime time = text.size() > 10 ? QTime::fromString(text.mid(11), QStringLiteral("HH:mm")) : QTime(0, 0);
    // An unreadable entry stops the program with status 1, and files already saved for earlier
    // lists remain on disk.
    if (!date.isValid() || !time.isValid()) {
        std::fprintf(stderr, "bad date in the sample table: %s\n", when);
        std::exit(1);
    }
    return DateTimeUtils::toUnixSeconds(QDateTime(date, time));
}

// ---------------------------------------------------------------------------------
// Tasks. A row with sub = true becomes a sub-task of the last top-level row.

enum Cat { Core = 0, Ui = 1, Docs = 2, NoCat = -1 };

// One row of a task table. sub attaches the row under the last top-level row, category is a Cat
// index (NoCat for none), and due is text in the format seconds() reads.
struct TaskRow
{
    bool sub;
    bool expanded;
    bool done;
    int priority;
    const char *subject;
    int completeness;
    int status; // 0 not started, 1 started, 2 in progress, 3 completed, 4 bug report
    int category;
    const char *due;
    const char *comment;
};

// Sprint 1: the work towards 1.0, nearly all of it finished.
const TaskRow sprint1[] = {
    {false, true, false, 4, "Command line parser", 80, 2, Core, "2025-12-19", "Long options are in; response files are the last part."},
    {true, false, true, 3, "Short and long options", 100, 3, Core, "2025-11-28", ""},
    {true, false, true, 2, "Help text from the option table", 100, 3, Docs, "2025-12-05", ""},
    {true, false, false, 3, "Response files (@file)", 40, 2, Core, "2025-12-19", "Quoting rules still differ from the shell's."},
    {false, false, true, 4, "String utilities: trim, split, join", 100, 3, Core, "2025-11-14", "See src/util/strings.c."},
    {false, false, true, 2, "Unit tests for the string utilities", 100, 3, Core, "2025-11-21", ""},
    {false, false, true, 3, "Exit codes documented and tested", 100, 3, Docs, "2026-02-13", ""},
    {false, true, false, 3, "Error messages name the file and line", 60, 4, Core, "2025-12-12", "Reported by Grace: line numbers are off by one after a blank line."},
    {true, false, true, 3, "Carry the line number through the reader", 100, 3, Core, "2025-12-10", ""},
    {true, false, false, 2, "Test with CR LF input", 20, 1, Core, "2025-12-12", ""},
    {false, false, true, 1, "Set up the nightly build", 100, 3, NoCat, "2025-11-07", ""},
    {false, false, true, 2, "README: building from source", 100, 3, Docs, "2026-03-06", ""},
    {false, false, true, 0, "Tidy the source tree layout", 100, 3, NoCat, "", ""},
    {false, false, false, 1, "Man page", 30, 1, Docs, "2025-12-31", "Generated from the help text once the parser is done."},
    {false, false, true, 2, "Release checklist for 1.0", 100, 3, Docs, "2026-03-27", ""},
};

// Sprint 2: the fixes for 1.0.1.
const TaskRow sprint2[] = {
    {false, true, false, 4, "Crash on an empty input file", 90, 4, Core, "", "Null pointer in the line splitter when the file has no line at all."},
    {true, false, true, 4, "Reproduce with a zero-byte file", 100, 3, Core, "2026-04-08", ""},
    {true, false, true, 3, "Guard the splitter and add a test", 100, 3, Core, "2026-04-10", ""},
    {true, false, false, 2, "Check the other readers for the same fault", 50, 2, Core, "", ""},
    {false, false, true, 3, "Wrong column in the summary table", 100, 3, Ui, "2026-04-10", ""},
    {false, false, true, 2, "Colours off when the output is a pipe", 100, 3, Ui, "2026-04-13", "Colours only when stdout is a terminal."},
    {false, false, false, 3, "Windows line endings in the config file", 10, 4, Core, "2025-12-19", "Settings after the first line are ignored."},
    {false, false, true, 1, "Typos in the help text", 100, 3, Docs, "", ""},
    {false, false, true, 2, "Changelog for 1.0.1", 100, 3, Docs, "2026-05-08", ""},
    {false, false, false, 2, "Backport the locale fix", 0, 0, Core, "2030-01-31", "Waiting for the review of the change on the main line."},
    {false, false, true, 3, "Patch release build and upload", 100, 3, NoCat, "2026-05-15", ""},
    {false, false, false, 0, "Retire the old download page", 0, 0, Docs, "", ""},
};

// Sprint 3: the 2.0 beta, in full swing.
const TaskRow sprint3[] = {
    {false, true, false, 4, "New output view", 55, 2, Ui, "2030-03-31", "The table view replaces the plain listing; the listing stays behind --plain."},
    {true, false, true, 3, "Column layout and widths", 100, 3, Ui, "2030-01-31", ""},
    {true, false, false, 3, "Sorting by any column", 60, 2, Ui, "2030-02-28", ""},
    {true, false, false, 2, "Keyboard navigation", 15, 1, Ui, "2030-03-15", ""},
    {true, false, false, 1, "High-contrast colours", 0, 0, Ui, "", ""},
    {false, true, false, 4, "Plug-in interface", 35, 2, Core, "2030-06-30", "Draft reviewed by Alan; the loading order is still open."},
    {true, false, true, 3, "Write the interface draft", 100, 3, Docs, "2025-06-13", ""},
    {true, false, false, 3, "Loader with version check", 40, 2, Core, "2025-07-18", "Overdue: blocked on the build system change."},
    {true, false, false, 2, "Sample plug-in", 0, 0, Core, "2030-05-29", ""},
    {false, false, false, 3, "Move the build to CMake", 70, 2, Core, "2025-05-30", "Only the installer target is missing."},
    {false, false, true, 2, "Drop the deprecated --old-format option", 100, 3, Core, "2025-04-25", ""},
    {false, false, false, 2, "Settings dialog", 25, 1, Ui, "2030-04-30", ""},
    {false, false, false, 3, "Slow start with many files", 5, 4, Core, "2025-08-08", "Two seconds for 10,000 files; the file scan reads each one twice."},
    {false, false, true, 1, "Icons for the new view", 100, 3, Ui, "2025-05-16", ""},
    {false, false, false, 2, "User guide: the new output view", 10, 1, Docs, "2030-04-15", ""},
    {false, false, false, 1, "Screenshots for the website", 0, 0, Docs, "", ""},
    {false, false, false, 2, "Beta announcement", 0, 0, Docs, "2030-04-30", ""},
};

// Backlog: ideas and chores nobody has scheduled yet.
const TaskRow backlog[] = {
    {false, false, false, 2, "Export as CSV", 0, 0, Core, "", "Asked for twice in the issue list."},
    {false, true, false, 1, "Translations", 5, 1, Ui, "2031-01-31", ""},
    {true, false, false, 1, "Mark strings for translation", 20, 1, Ui, "", ""},
    {true, false, false, 0, "German and French catalogues", 0, 0, Ui, "", ""},
    {false, false, false, 3, "Memory use with very large inputs", 0, 4, Core, "2024-11-29", "Promised for the autumn; nobody has picked it up."},
    {false, false, false, 1, "Dark theme", 0, 0, Ui, "", ""},
    {false, false, false, 2, "Tutorial for new contributors", 0, 0, Docs, "2030-09-30", ""},
    {false, false, false, 0, "Replace the hand-written hash table", 0, 0, Core, "", "Only if profiling shows it matters."},
    {false, false, false, 1, "Package for Flatpak", 0, 0, NoCat, "2032-06-30", ""},
    {false, false, true, 1, "Collect the wish list from the forum", 100, 3, Docs, "2024-10-15", ""},
    {false, false, false, 2, "Fuzz the config reader", 0, 0, Core, "", ""},
    {false, false, false, 4, "Security review before 2.0", 0, 0, Core, "2030-12-15", ""},
};

// A table pointer with its row count, as produced by tasks() below.
struct TaskTable
{
    const TaskRow *rows;
    int count;
};

// Turns one table into a tree under a new root, with top always holding the latest top-level node.
// A sub row that comes before any top-level row becomes top-level itself and takes over as top.
std::unique_ptr<TTaskNode> buildTasks(const TaskTable &table, const QStringList &categories)
{
    auto root = std::make_unique<TTaskNode>();
    TTaskNode *top = nullptr;
    for (int i = 0; i < table.count; ++i) {
        const TaskRow &r = table.rows[i];
        auto node = std::make_unique<TTaskNode>();
        node->expanded = r.expanded;
        TTaskData &d = node->data;
        d.done = r.done;
        d.priority = quint8(r.priority);
        d.subject = QString::fromUtf8(r.subject);
        d.completeness = quint8(r.completeness);
        d.status = quint8(r.status);
        // NoCat is skipped, and so is an empty category list. Other indexes wrap around the
        // project's categories: with two categories, Docs (2) maps to the first.
        if (r.category >= 0 && !categories.isEmpty())
            d.category = categories.at(r.category % categories.size());
        d.finishdate = seconds(r.due);
        d.comment = QString::fromUtf8(r.comment);
        if (r.sub && top)
            top->addChild(std::move(node));
        else
            top = root->addChild(std::move(node));
    }
    return root;
}

// ---------------------------------------------------------------------------------
// Issues. People are participant indexes (-1: nobody), milestones full versions
// ("" none). The id is "C" and the submission time in seconds without its first
// four digits, as the page makes them.

struct IssueRow
{
    // Submission time in the seconds() format; it is also the source of the issue id.
    const char *submitted; // date and time the issue came in
    // The type, priority, status and closure numbers are stored unchanged as 8-bit values.
    int type;
    // A Cat index, mapped to project categories the same way as for tasks.
    int area;
    int priority;
    // Participant indexes; any value outside the participant list, including -1, gives a null
    // uuid.
    int submitter;
    int assignee;
    int status; // 0 new, 1 on hold, 2 implemented, 3 QA, 4 completed, 5 verified
    // Each of the three date texts goes through seconds(), so "" stores 0.
    const char *completeby;
    const char *completed;
    const char *verified;
    // A milestone's full version, looked up in the map built by collectMilestones; "" means no
    // milestone.
    const char *inversion;
    int closure;
    const char *request;
    const char *implementation;
    const char *newideas;
    const char *resolution;
};

// Bugs in 1.0: what users reported against the first release.
const IssueRow bugs10[] = {
    {"2026-04-02 09:14", 0, Core, 4, 1, 2, 5, "2026-04-20", "2026-04-09", "2026-04-14", "1.0.1", 4,
     "The program crashes when the input file is empty.\nSteps: touch empty.txt; run with empty.txt.",
     "The line splitter assumed at least one line.", "", "Guarded the splitter; added a test with a zero-byte file."},
    {"2026-04-03 14:40", 0, Ui, 3, 2, 1, 5, "2026-04-24", "2026-04-10", "2026-04-15", "1.0.1", 4,
     "The summary table shows the size under the \"Lines\" heading.", "Columns were swapped in the format table.", "",
     "Fixed the order of the format table."},
    {"2026-04-06 11:05", 0, Core, 3, 0, 2, 4, "2026-04-24", "2026-04-21", "", "1.0.1", 4,
     "Settings after the first line of a config file written on Windows are ignored.",
     "Strip CR before splitting key and value.", "Maybe warn about unknown keys.", "Config lines may end in CR LF."},
    {"2026-04-08 16:22", 0, Ui, 2, -1, 1, 5, "", "2026-04-13", "2026-04-16", "1.0.1", 4,
     "Escape codes end up in the log file when the output is redirected.", "", "",
     "Colours are used only when the output is a terminal."},
    {"2026-04-09 08:51", 0, Core, 1, 2, 0, 4, "", "2026-04-22", "", "1.0", 1,
     "Wrong totals with more than 2 GB of input.", "Tried with 3 GB and 5 GB files: totals are right.", "", ""},
    {"2026-04-13 10:37", 0, Docs, 1, 1, -1, 4, "", "2026-04-17", "", "", 2,
     "The README says --quiet, the program only knows -q.", "", "", "Both spellings are documented now."},
    {"2026-04-15 13:18", 0, Core, 3, 0, 2, 3, "2030-01-31", "", "", "2.0", 0,
     "Start takes two seconds with 10,000 files in the folder.", "The file scan reads every file twice.",
     "Cache the directory listing between runs?", ""},
    {"2026-04-20 17:02", 0, Ui, 2, 1, 1, 2, "2030-02-28", "", "", "2.0", 0,
     "Long file names push the size column off the screen.", "Middle-elide names longer than the column.", "", ""},
    {"2026-04-27 09:45", 0, Core, 4, 2, 0, 0, "", "", "", "", 0,
     "Wrong line numbers in error messages after a blank line.", "", "", ""},
    {"2026-05-04 15:10", 0, NoCat, 0, -1, -1, 1, "", "", "", "", 0,
     "The installer asks for the licence twice.", "", "", ""},
    {"2026-05-11 11:29", 0, Core, 2, 0, 2, 4, "", "2026-05-12", "", "", 6,
     "Timestamps differ by an hour in summer.", "The report shows local time, as intended.", "", ""},
    {"2026-05-18 14:55", 0, Docs, 1, 1, 0, 4, "", "2026-05-19", "", "", 9,
     "Man page is not installed on macOS.", "", "", "No packaging for macOS is planned."},
};

// Incoming: requests waiting to be triaged.
const IssueRow incoming[] = {
    {"2026-06-01 10:12", 1, Core, 2, 1, -1, 0, "", "", "", "", 0,
     "Export the summary as CSV for spreadsheets.", "", "A --format option could cover JSON too.", ""},
    {"2026-06-02 15:48", 2, Ui, 1, 2, 1, 0, "2030-06-30", "", "", "2.0", 0,
     "Remember the sort column between runs.", "", "", ""},
    {"2026-06-04 09:03", 8, Ui, 0, -1, -1, 1, "", "", "", "", 0,
     "A dark theme for the output view.", "", "Follow the terminal's colours instead of our own.", ""},
    {"2026-06-08 13:37", 5, Docs, 1, 0, 0, 4, "", "2026-06-09", "", "", 7,
     "Is the config file format stable between 1.x releases?", "", "", "Yes, within 1.x; 2.0 reads the old format too."},
    {"2026-06-11 16:20", 3, Core, 2, 0, 2, 2, "2030-03-31", "", "", "2.0", 0,
     "Move the build to CMake.", "All targets but the installer are done.", "", ""},
    {"2026-06-15 08:58", 6, Core, 3, 2, 0, 0, "2030-11-30", "", "", "2.0", 0,
     "Plug-ins must declare the interface version they were built for.", "", "", ""},
    {"2026-06-19 12:44", 7, Core, 4, 0, 2, 3, "2031-03-31", "", "", "2.0", 0,
     "2.0 reads every config file 1.x wrote.", "Compatibility tests against the 1.0 and 1.0.1 samples.", "", ""},
    {"2026-06-23 17:31", 4, NoCat, 1, 1, -1, 0, "", "", "", "", 0,
     "Set up a mirror for the downloads.", "", "", ""},
    {"2026-06-26 10:06", 1, Ui, 2, -1, 1, 5, "", "2026-07-01", "2026-07-03", "2.0", 4,
     "Show the number of selected files in the status line.", "", "", "Added to the status line of the output view."},
    {"2026-06-30 14:15", 2, Docs, 1, 2, -1, 4, "", "2026-07-02", "", "", 3,
     "Examples for every option in the help text.", "", "", "Most options have an example already; the rest will follow."},
};

// A table pointer with its row count, as produced by issues() below.
struct IssueTable
{
    const IssueRow *rows;
    int count;
};

// Walks the milestones depth-first, each before its sub-milestones. A repeated full version keeps
// the uid of the one visited last, because insert replaces the existing entry.
void collectMilestones(const TMilestones &milestones, QHash<QString, QUuid> &byVersion)
{
    for (int i = 0; i < milestones.Count(); ++i) {
        const TMilestone *m = milestones.Milestone(i);
        byVersion.insert(m->FullVersion(), m->Uid());
        if (m->SubMilestones)
            collectMilestones(*m->SubMilestones, byVersion);
    }
}

// ids is shared across calls so that duplicates are caught across lists, not only within one
// table.
std::vector<TIssueData> buildIssues(const IssueTable &table, const TProject &project,
                                    const QHash<QString, QUuid> &milestones, QSet<QString> &ids)
{
    auto person = [&project](int index) {
        return index >= 0 && index < project.Participants->Count() ? project.Participants->Item(index)->Uid() : QUuid();
    };
    std::vector<TIssueData> issues;
    for (int i = 0; i < table.count; ++i) {
        const IssueRow &r = table.rows[i];
        TIssueData d;
        // Takes the seconds as decimal text and drops the first four digits: a ten-digit value
        // such as 1234567890 gives "C567890".
        d.id = QStringLiteral("C") + QString::number(seconds(r.submitted)).mid(4);
        // Two submission times that agree in every digit after the fourth would give the same id,
        // which stops the program with status 1.
        if (ids.contains(d.id)) {
            std::fprintf(stderr, "two sample issues share the id %s\n", qPrintable(d.id));
            std::exit(1);
        }
        ids.insert(d.id);
        d.type = quint8(r.type);
        if (r.area >= 0 && !project.Categories.isEmpty())
            d.area = project.Categories.at(r.area % project.Categories.size());
        d.request = QString::fromUtf8(r.request);
        d.submittedby = person(r.submitter);
        d.priority = quint8(r.priority);
        d.completeby = seconds(r.completeby);
        d.assignedto = person(r.assignee);
        d.status = quint8(r.status);
        d.completed = seconds(r.completed);
        d.verified = seconds(r.verified);
        // An empty version string leaves the issue without a milestone.
        if (*r.inversion) {
            // value() returns a null uuid for an unknown version; this is only reported, and the
            // issue is still written.
            d.inversion = milestones.value(QString::fromUtf8(r.inversion));
            if (d.inversion.isNull())
                std::fprintf(stderr, "no milestone %s in the project; issue %s left without one\n", r.inversion,
                             qPrintable(d.id));
        }
        d.closurecat = quint8(r.closure);
        d.implementation = QString::fromUtf8(r.implementation);
        d.newideas = QString::fromUtf8(r.newideas);
        d.resolution = QString::fromUtf8(r.resolution);
        issues.push_back(d);
    }
    return issues;
}

// The count is deduced from the array type, so it always matches the number of rows in the table.
template<size_t N>
TaskTable tasks(const TaskRow (&rows)[N])
{
    return {rows, int(N)};
}

template<size_t N>
IssueTable issues(const IssueRow (&rows)[N])
{
    return {rows, int(N)};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TProject project;
    // Returns 1 when the sample project cannot be opened, before any file is written.
    if (!OpenSampleProject(argc, argv, QStringLiteral(TW_SAMPLE_DIR), QStringLiteral(TW_RUNTIME_DIR), project))
        return 1;

    // The lists take the tables in turn; a project with more lists than tables
    // starts over (same content, its own file).
    const TaskTable taskTables[] = {tasks(sprint1), tasks(sprint2), tasks(sprint3), tasks(backlog)};
    int taskCount = 0;
    for (int i = 0; i < project.TaskLists->Count(); ++i) {
        // List i takes table i % 4, so a fifth list gets the first sprint again.
        const auto tree = buildTasks(taskTables[i % std::size(taskTables)], project.Categories);
        // Each list saves to its own content file, even when it repeats a table.
        TaskListContent::save(*tree, project.TaskLists->Item(i)->ContentFile());
        taskCount += tree->count();
    }

    QHash<QString, QUuid> milestones;
    // Collected once, before any issue list is built.
    collectMilestones(*project.Milestones, milestones);
    const IssueTable issueTables[] = {issues(bugs10), issues(incoming)};
    QSet<QString> ids;
    int issueCount = 0;
    for (int i = 0; i < project.IssueLists->Count(); ++i) {
        const IssueTable &table = issueTables[i % std::size(issueTables)];
        // Clearing on every repeat means each list from index 2 on is checked only against its own
        // ids. For example, list 2 repeats the first table's ids without stopping the run.
        if (i >= int(std::size(issueTables)))
            ids.clear(); // a repeated table repeats its ids, in another list
        const auto list = buildIssues(table, project, milestones, ids);
        IssueListContent::save(list, project.IssueLists->Item(i)->ContentFile());
        issueCount += int(list.size());
    }

    std::printf("%d tasks in %d task lists, %d issues in %d issue lists written to %s\n", taskCount,
                project.TaskLists->Count(), issueCount, project.IssueLists->Count(), qPrintable(project.FilesFolder()));
    // Reaching here means every table was read and every file saved.
    return 0;
}
