// A headless stand-in for the main window's Save All, for the crash-safety test.
//   tw_save_helper generate ROOT ITEMS   write a project of about ITEMS items
//   tw_save_helper save ROOT [--as-nobody]
// "save" opens the project, prints "saving", writes every project file as Save All
// does and prints "saved MS". As root, --as-nobody drops to the user nobody first,
// so that folders owned by root are read-only to it. Exit status: 0 saved, 1 the
// save failed (message on stderr), 2 wrong use, 3 the project did not open.
#include "AppError.h"
#include "AppFolders.h"
#include "ScriptedUserInteraction.h"
#include "TProject.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <unistd.h>

namespace {

void generate(const QString &root, int items)
{
    TProject p;
    p.Title = QStringLiteral("Crash safety");
    p.InitProject(root);
    const QList<TBaseStructItems *> collections{p.Participants.get(), p.Milestones.get(), p.Roadmaps.get(),
                                                p.Documents.get(), p.CodeReviews.get(), p.TaskLists.get(),
                                                p.IssueLists.get()};
    QList<QUuid> milestones;
    for (int i = 0; i < items; ++i) {
        TBaseStructItem *item = collections.at(i % collections.size())->Add();
        const QString title = QStringLiteral("Item %1 with a title of ordinary length").arg(i);
        if (auto *m = dynamic_cast<TMilestone *>(item)) {
            m->Version = QString::number(i);
            m->Comment = title;
            milestones.append(m->Uid());
        } else if (auto *pt = dynamic_cast<TParticipant *>(item)) {
            pt->Fullname = title;
        } else if (auto *r = dynamic_cast<TRoadmap *>(item)) {
            r->Title = title;
        } else if (auto *t = dynamic_cast<TTaskList *>(item)) {
            t->Title = title;
        } else if (auto *l = dynamic_cast<TIssueList *>(item)) {
            l->Title = title;
        } else if (auto *d = dynamic_cast<TDocument *>(item)) {
            d->Title = title;
        } else if (auto *cr = dynamic_cast<TDevCodeReview *>(item)) {
            cr->File = QStringLiteral("src/file%1.c").arg(i);
        }
        if (auto *ref = dynamic_cast<TMilestoneRefItem *>(item); ref && !milestones.isEmpty())
            ref->SetMilestone(milestones.at(i % milestones.size()));
    }
    p.Structure->BuildTree();
    p.SaveProject(true);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    AppFolders::initialize(QStringLiteral(TW_RUNTIME_DIR), QStringLiteral("tarnwell-tests"));
    const QStringList args = app.arguments();
    ScriptedUserInteraction ui;
    if (args.size() == 4 && args.at(1) == QLatin1String("generate")) {
        generate(args.at(2), args.at(3).toInt());
        return 0;
    }
    if (args.size() < 3 || args.at(1) != QLatin1String("save")) {
        std::fprintf(stderr, "usage: tw_save_helper generate ROOT ITEMS | save ROOT [--as-nobody]\n");
        return 2;
    }
    if (args.size() == 4 && args.at(3) == QLatin1String("--as-nobody") && ::geteuid() == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
            std::perror("tw_save_helper: cannot become nobody");
            return 2;
        }
    }
    TProject p;
    if (!p.OpenProject(args.at(2))) {
        for (const ScriptedUserInteraction::Message &m : ui.messages)
            std::fprintf(stderr, "tw_save_helper: %s\n", qPrintable(m.text));
        return 3;
    }
    std::printf("saving\n");
    std::fflush(stdout);
    QElapsedTimer clock;
    clock.start();
    try {
        p.SaveProject(true);
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    std::printf("saved %lld\n", clock.elapsed());
    return 0;
}
