// Times opening, tree building and saving a generated project against parsing and
// writing the same XML bytes with the DOM alone. Usage: bench_projectstore [items...]
#include "AppFolders.h"
#include "PathUtils.h"
#include "TProject.h"
#include "XmlDocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Builds and saves a project with about `items` items and items / 10 folders.
void generate(const QString &root, int items)
{
    // Only this function creates the project; `measure` reopens it from `root` each round, so
    // every timed round starts from what `SaveProject` writes at the end here.
    TProject p;
    p.Title = QStringLiteral("Bench");
    p.InitProject(root);
    // The fixed seed 42 makes the folder nesting the same on every run, so results for one size
    // can be compared between runs.
    QRandomGenerator rng(42);
    // With items = 1000 this gives 100 folders, spread round-robin over the eight collections
    // below, so each gets 12 or 13.
    const int folderCount = items / 10;
    QList<TBaseStructItems *> withFolders{p.Roadmaps.get(), p.Documents.get(), p.Documentation.get(), p.Procedures.get(),
                                          p.CodeReviews.get(), p.Packages.get(), p.TaskLists.get(), p.IssueLists.get()};
    QHash<TBaseStructItems *, QList<TFolder *>> folders;
    for (int i = 0; i < folderCount; ++i) {
        // Folder i goes to collection i % 8. `folders[c]` creates an empty list on first use, and
        // the reference lets the append below grow the list kept in the hash.
        TBaseStructItems *c = withFolders.at(i % withFolders.size());
        QList<TFolder *> &list = folders[c];
        // Every third folder nests in an earlier one of its collection.
        const QUuid parent = (i % 3 == 2 && !list.isEmpty()) ? list.at(int(rng.bounded(list.size())))->Uid : QUuid();
        // A null QUuid puts the folder at top level. For example, folder 5 goes to Packages, whose
        // list is still empty, so it stays on top. Folder 11 goes to Procedures, which already
        // holds folder 3, so it nests there.
        list.append(p.Folders->AddFolder(QStringLiteral("Folder %1").arg(i), parent, c));
    }
    struct Share { TBaseStructItems *c; int percent; };
    // The order matters: Participants and Milestones come first, so `people` and `milestones` are
    // filled before later collections take authors and milestones from them. The shares add up to
    // 100; items = 1000 gives 300 task lists.
    const QList<Share> shares{{p.Participants.get(), 5}, {p.Milestones.get(), 5}, {p.Roadmaps.get(), 10},
                              {p.Documents.get(), 8}, {p.Documentation.get(), 4}, {p.Procedures.get(), 5},
                              {p.CodeReviews.get(), 10}, {p.Packages.get(), 5}, {p.TaskLists.get(), 30},
                              {p.IssueLists.get(), 18}};
    QList<QUuid> milestones;
    QList<QUuid> people;
    for (const Share &s : shares) {
        // Integer division truncates, so items = 1050 gives 52 participants rather than 52.5.
        const int n = items * s.percent / 100;
        for (int i = 0; i < n; ++i) {
            TBaseStructItem *item = s.c->Add();
            const QString title = QStringLiteral("%1 %2 with a title of ordinary length").arg(s.c->GetCaption()).arg(i);
            // Milestones take their own path. Every fourth one (i = 0, 4, 8…) gets one
            // sub-milestone whose uid is also collected, so 50 milestones yield 13 subs and 63
            // uids. `continue` skips the milestone-reference and folder steps below.
            if (auto *m = dynamic_cast<TMilestone *>(item)) {
                m->Version = QString::number(i);
                m->Comment = title;
                // i % 2 alternates the milestones between public and not public.
                m->SetPublic(i % 2);
                if (i % 4 == 0) {
                    auto *sub = static_cast<TMilestone *>(m->SubMilestones->Add());
                    sub->Version = QStringLiteral("1");
                    milestones.append(sub->Uid());
                }
                milestones.append(m->Uid());
                continue;
            }
            if (auto *pt = dynamic_cast<TParticipant *>(item)) {
                pt->Fullname = title;
                pt->Nick = QStringLiteral("p%1").arg(i);
                people.append(pt->Uid());
            } else if (auto *r = dynamic_cast<TRoadmap *>(item)) {
                r->Title = title;
                r->Comment = QStringLiteral("A comment\nof two lines");
            } else if (auto *t = dynamic_cast<TTaskList *>(item)) {
                t->Title = title;
            } else if (auto *l = dynamic_cast<TIssueList *>(item)) {
                l->Title = title;
            } else if (auto *d = dynamic_cast<TDocument *>(item)) {
                d->Title = title;
                // Because participants are generated first, this list is empty only when items <
                // 20, since 5% of 19 truncates to 0.
                if (!people.isEmpty())
                    d->SetAuthor(people.at(i % people.size()));
            } else if (auto *pr = dynamic_cast<TDevProcedure *>(item)) {
                pr->Title = title;
            } else if (auto *cr = dynamic_cast<TDevCodeReview *>(item)) {
                cr->File = QStringLiteral("src/file%1.c").arg(i);
            } else if (auto *pk = dynamic_cast<TPackage *>(item)) {
                pk->Title = title;
            }
            // This applies to any item whose type derives from TMilestoneRefItem, cycling through
            // the collected milestone uids.
            if (auto *ref = dynamic_cast<TMilestoneRefItem *>(item); ref && !milestones.isEmpty())
                ref->SetMilestone(milestones.at(i % milestones.size()));
            // `value` returns an empty list for Participants and Milestones, which got no folders,
            // so their items stay at top level. Elsewhere every fourth item (i % 4 == 0) also
            // stays at top level.
            const QList<TFolder *> &fl = folders.value(s.c);
            if (!fl.isEmpty() && i % 4 != 0)
                item->SetFolderUid(fl.at(i % fl.size())->Uid);
        }
    }
    // The tree is built from the folder links set above before `SaveProject(true)` writes
    // everything out.
    p.Structure->BuildTree();
    p.SaveProject(true);
}

// Each timing holds the lowest milliseconds seen over the rounds, while items, nodes and bytes are
// overwritten by each round.
struct Figures
{
    double open = 0, build = 0, save = 0, domParse = 0, domWrite = 0, domFiles = 0;
    int items = 0, nodes = 0;
    qint64 bytes = 0;
};

Figures measure(int items, int rounds)
{
    Figures best;
    // The times start at 1e18, so the first round's std::min always replaces them.
    best.open = best.build = best.save = best.domParse = best.domWrite = best.domFiles = 1e18;
    // QTemporaryDir removes the generated project when `measure` returns, so each size starts from
    // an empty folder.
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("bench"));
    QDir().mkpath(root);
    generate(root, items);
    const QString store = JoinPath(root, QStringLiteral(".tws"));
    // The file list is taken once, after generate's save. Index i in `raw`, `docs` and `out` below
    // always refers to `xmlNames.at(i)`.
    const QStringList xmlNames = QDir(store).entryList({QStringLiteral("*.xml"), QStringLiteral(".project"), QStringLiteral(".tree")},
                                                        QDir::Files | QDir::Hidden);
    for (int r = 0; r < rounds; ++r) {
        // Each round uses a fresh TProject, so open has no state left from the previous round. It
        // reads back the files that the previous round's save rewrote.
        TProject p;
        QElapsedTimer t;
        t.start();
        if (!p.OpenProject(root)) {
            std::fprintf(stderr, "open failed\n");
            std::exit(1);
        }
        // nsecsElapsed / 1e6 gives fractional milliseconds; 12,345,678 ns becomes 12.35 ms.
        best.open = std::min(best.open, t.nsecsElapsed() / 1e6);
        t.restart();
        p.Structure->BuildTree();
        best.build = std::min(best.build, t.nsecsElapsed() / 1e6);
        t.restart();
        p.SaveProject(true);
        best.save = std::min(best.save, t.nsecsElapsed() / 1e6);
        // The count is reset every round rather than minimised. Milestones use `TotalCount`, while
        // the other collections use `Count`.
        best.items = 0;
        for (TBaseStructItems *c : p.FileCollections())
            best.items += c == p.Milestones.get() ? p.Milestones->TotalCount() : c->Count();
        best.nodes = p.Structure->NodeCount();

        // The same bytes through the DOM alone: read, parse, serialise, write.
        QList<QByteArray> raw;
        // Reset here so `bytes` covers one round's files instead of accumulating over rounds.
        best.bytes = 0;
        t.restart();
        for (const QString &name : xmlNames) {
            QFile f(JoinPath(store, name));
            f.open(QIODevice::ReadOnly);
            raw.append(f.readAll());
            best.bytes += raw.last().size();
        }
        // The read time is kept aside and added only to `domFiles`, so `domParse` measures parsing
        // alone.
        const double readMs = t.nsecsElapsed() / 1e6;
        t.restart();
        std::vector<XmlDocument> docs;
        for (int i = 0; i < raw.size(); ++i)
            docs.push_back(XmlDocument::parse(raw.at(i), xmlNames.at(i)));
        best.domParse = std::min(best.domParse, t.nsecsElapsed() / 1e6);
        t.restart();
        QList<QByteArray> out;
        for (const XmlDocument &d : docs)
            out.append(d.toBytes());
        best.domWrite = std::min(best.domWrite, t.nsecsElapsed() / 1e6);
        t.restart();
        for (int i = 0; i < out.size(); ++i)
            WriteFileAtomically(JoinPath(store, xmlNames.at(i)), out.at(i));
        // Read plus atomic write is minimised as one sum, so the best read and the best write from
        // different rounds are never combined.
        best.domFiles = std::min(best.domFiles, readMs + t.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The runtime folder is taken as `bin` beside the executable's parent folder.
    AppFolders::initialize(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"), QStringLiteral("tarnwell"));
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.append(QByteArray(argv[i]).toInt());
    if (sizes.isEmpty())
        sizes = {1000, 2000, 5000, 10000};
    std::printf("%8s %6s %9s %9s %9s %9s %10s %10s %10s %9s %9s\n", "items", "nodes", "bytes", "open ms", "build ms",
                "save ms", "dom parse", "dom write", "dom files", "ratio", "ratio+io");
    for (int items : sizes) {
        // Each size is measured over three rounds, and the best figure of each kind is kept.
        const Figures f = measure(items, 3);
        // For example, open 40 + build 5 + save 30 = 75 ms against parse 20 + write 10 = 30 ms
        // gives a ratio of 2.50. With domFiles = 20 ms, ratio+io is 75 / 50 = 1.50.
        const double ours = f.open + f.build + f.save;
        const double dom = f.domParse + f.domWrite;
        std::printf("%8d %6d %9lld %9.1f %9.1f %9.1f %10.1f %10.1f %10.1f %9.2f %9.2f\n", f.items, f.nodes,
                    static_cast<long long>(f.bytes), f.open, f.build, f.save, f.domParse, f.domWrite, f.domFiles,
                    ours / dom, ours / (dom + f.domFiles));
    }
    std::printf("open includes its tree build; ratio = (open + build + save) / (DOM parse + write),\n"
                "ratio+io adds the DOM's file reading and atomic writing to the denominator.\n");
    return 0;
}
