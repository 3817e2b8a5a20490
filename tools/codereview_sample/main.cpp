// Writes the content file of the sample project's first code review: the snapshot
// of the reviewed file and a few reviews of every type, with fixed dates so the
// output stays the same from run to run.

#include "AppError.h"
#include "AppFolders.h"
#include "DateTimeUtils.h"
#include "TCodeReviewContent.h"
#include "TProject.h"
#include "UserInteraction.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

namespace {
// Reports what opening the project complains about; asks nothing.
class PrintingInteraction : public UserInteraction
{
public:
    // Every question gets a cancelling answer, so opening the project never waits on a user; only
    // messages are printed, to stderr.
    bool inputBox(const QString &, const QString &, QString &) override { return false; }
    Answer confirm(const QString &, const QString &, Buttons) override { return Cancel; }
    void message(TMessageKind, const QString &text, const QStringList &details) override
    {
        QTextStream(stderr) << text << " " << details.join(QLatin1Char(' ')) << "\n";
    }
    QString chooseFolder(const QString &, const QString &) override { return QString(); }
    bool editItemProperties(TBaseStructItem *) override { return false; }
};

// Scans the participants in order and returns the first one whose nick matches; an unknown nick
// yields a null QUuid, which review() stores as the author unchecked.
QUuid participant(const TProject &project, const QString &nick)
{
    for (int i = 0; i < project.Participants->Count(); ++i) {
        auto *p = static_cast<TParticipant *>(project.Participants->Item(i));
        if (p->Nick == nick)
            return p->Uid();
    }
    return QUuid();
}

TReviewData review(const QUuid &author, const QDateTime &created, int status, int type, int from, int to,
                   const QString &comment, const QStringList &notes = {})
{
    TReviewData r;
    r.Author = author;
    // Modified is Created plus 3 h 17 min, so 09:40 becomes 12:57, and the output is the same on
    // every run.
    r.Created = DateTimeUtils::fromDateTime(created);
    r.Modified = DateTimeUtils::fromDateTime(created.addSecs(3 * 3600 + 17 * 60));
    r.Status = status;
    r.Type = type;
    // Callers pass 1-based line numbers, and LineStart and LineEnd are stored 0-based: from 6, to
    // 7 becomes 5 and 6.
    r.LineStart = from - 1;
    r.LineEnd = to - 1;
    r.Comment = comment;
    r.Notes = notes;
    return r;
}
} // namespace

int main(int argc, char **argv)
{
    // Exit codes are 2 for wrong usage, and 1 when the project does not open, has no code review,
    // has a too-short snapshot or throws an AppError; 0 means the content file was written.
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: tw_codereview_sample <project folder>\n";
        return 2;
    }
    // The default templates beside the program are read while the project opens.
    AppFolders::initialize(QCoreApplication::applicationDirPath(), QStringLiteral("tarnwell"));
    PrintingInteraction printing;
    // Installed before the project opens, so its messages go to stderr; printing lives until main
    // returns and outlasts the try block.
    UserInteraction::install(&printing);
    try {
        TProject project;
        if (!project.OpenProject(QDir(QString::fromLocal8Bit(argv[1])).absolutePath()))
            return 1;
        if (project.CodeReviews->Count() == 0) {
            err << "the project has no code review\n";
            return 1;
        }
        // Only the first code review is filled; its reviewed file is read from the project's
        // source folder into the snapshot.
        auto *item = static_cast<TDevCodeReview *>(project.CodeReviews->Item(0));
        TCodeReviewContent content;
        item->LoadSource(project.SourceFolder(), content.Snapshot);
        // The reviews below point at lines up to 7, so a snapshot with fewer than 8 entries is
        // taken as a different file.
        if (content.Snapshot.size() < 8) {
            err << "the reviewed file is not the sample's " << item->File << "\n";
            return 1;
        }
        const QUuid ada = participant(project, QStringLiteral("ada"));
        const QUuid grace = participant(project, QStringLiteral("grace"));
        const QUuid alan = participant(project, QStringLiteral("alan"));
        const QDate day(2026, 3, 9);
        // Status and type are bare integers; across the four reviews the statuses are 0 to 3 and
        // the types 0 to 2, and the day is fixed, so no date depends on when the tool runs.
        content.Reviews
            << review(grace, QDateTime(day, QTime(9, 40)), 2, 2, 2, 2,
                      QStringLiteral("<string.h> is only here for strncpy; it goes once copy_name copies by hand."),
                      {QStringLiteral("Ada: we keep strncpy for now, so the include stays.")})
            << review(alan, QDateTime(day, QTime(10, 5)), 0, 0, 3, 3,
                      QStringLiteral("Add a comment above copy_name: target always ends with a NUL, "
                                     "and a longer source is cut."))
            << review(ada, QDateTime(day, QTime(10, 30)), 1, 1, 4, 4,
                      QStringLiteral("A size of 0 makes size - 1 wrap around and writes far past target. "
                                     "Reject it or state the precondition."),
                      {QStringLiteral("Grace: every caller passes sizeof of an array, never 0."),
                       QStringLiteral("Ada: then an assert documents it and costs nothing in release builds.")})
            << review(grace, QDateTime(day.addDays(1), QTime(14, 12)), 3, 1, 6, 7,
                      QStringLiteral("strncpy pads the whole rest of target with zeros. For the 32-byte names "
                                     "this is harmless, but a plain loop is clearer about the NUL."),
                      {QStringLiteral("Alan: measured it, no difference for our sizes.")});
        // The files folder is created before saving because the content file goes there; the saved
        // path is then printed to stdout.
        QDir().mkpath(project.FilesFolder());
        content.SaveToFile(item->ContentFile());
        QTextStream(stdout) << item->ContentFile() << "\n";
    } catch (const AppError &e) {
        err << e.message() << "\n";
        return 1;
    }
    return 0;
}
