// Writes, reads and records undo steps of a diagram of 10,000 shapes (groups,
// named styles with inheritance, gradients, hatches) and reports times and memory.
// Usage: bench_diagram [shapes] [keep.wml]

#include "TSelection.h"
#include "TUndoRedoClass.h"
#include "TWorkflow.h"
#include "TWorkflowEngineCore.h"
#include "TWorkflowGroup.h"
#include "TWorkflowLayer.h"
#include "TWorkflowLayerCollection.h"
#include "TWorkflowRectangle.h"
#include "TWorkflowStyle.h"
#include "TWorkflowStyleManager.h"
#include "WmlDocument.h"
#include "WmlDom.h"

#include <QCoreApplication>
#include <QFile>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <time.h>

namespace {

// Reads this process's status text and returns the first number after the line that starts with
// key, in the kB the file uses: "VmRSS:   12345 kB" gives 12345. It returns -1 when the file
// cannot be opened or no line matches.
long statusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toLong();
    return -1;
}

// CPU time of this thread: the machine may be shared, wall time would count waiting.
double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    // Seconds and nanoseconds are both brought to milliseconds before adding.
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Runs the work the given number of times and returns the middle of the sorted CPU times. For 7
// runs that is index 3. For an even count it is the upper of the two middle values. With 1 run it
// is that single time.
double medianMs(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double start = cpuMs();
        work();
        times.push_back(cpuMs() - start);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Picks one of four styles by n % 4. Case 0 names "Style 0" to "Style 9", which must already
// exist, so buildDiagram adds them before any shape.
void styleShape(TWorkflowShape *shape, int n)
{
    TWorkflowStyle *style = shape->Style();
    switch (n % 4) {
    case 0: // inherits everything from a named style, keeps its own font
        style->SetInheritName(QStringLiteral("Style %1").arg(n % 10));
        style->Font()->SetInherit(false);
        break;
    case 1: {
        style->Fill()->SetKind(fkGradient);
        TWGradientProperty *g = style->Fill()->Gradient();
        g->GradientStyle = TWGradientStyle(n % 3);
        g->AddStop(0xFF336699, 0.5f, true);
        break;
    }
    case 2:
        style->Fill()->SetKind(fkHatch);
        style->Fill()->Hatch()->HatchStyle = n % 53;
        style->Line()->SetWidth(2.0);
        break;
    default:
        // The unsigned multiply wraps, and the shift leaves 24 bits, so the OR only makes the
        // colour opaque. For n = 3 the product wraps to 3668339987, and the shift gives 14329453.
        style->Fill()->SetColor(0xFF000000 | TArgb(n * 2654435761u >> 8));
        break;
    }
}

// Places sit in rows of 100, 120 apart across and 80 down, and alternate between the first layer
// and the added "Notes" layer by n % 2.
void buildDiagram(TWorkflowEngineCore &engine, int shapes)
{
    for (int i = 0; i < 10; ++i)
        engine.Styles()->AddStyle(QStringLiteral("Style %1").arg(i))->Fill()->SetColor(0xFF102030 + TArgb(i));
    TWorkflowLayerCollection *layers = engine.RootWorkflow()->Layers();
    layers->AddLayer()->SetName(QStringLiteral("Notes"));
    int made = 0;
    int n = 0;
    while (made < shapes) {
        TWorkflowLayer *layer = layers->Item(n % 2);
        const int x = (n % 100) * 120;
        const int y = (n / 100) * 80;
        // A group needs four shapes left. With shapes = 10, place 0 is a group (4), places 1 to 4
        // are single (8), and place 5 falls back to a single shape because only 2 remain, so the
        // total is exactly shapes.
        if (n % 5 == 0 && shapes - made >= 4) {
            // Every fifth place holds a group of four shapes.
            auto *group = static_cast<TWorkflowGroup *>(layer->AddObject(std::make_unique<TWorkflowGroup>(layer)));
            for (int k = 0; k < 4; ++k) {
                auto *shape =
                    static_cast<TWorkflowRectangle *>(group->AddMember(std::make_unique<TWorkflowRectangle>(group)));
                shape->SetBounds(x + (k % 2) * 50, y + (k / 2) * 35, 45, 30);
                shape->SetText(QStringLiteral("Member %1.%2").arg(n).arg(k));
                styleShape(shape, made);
                ++made;
            }
        } else {
            auto *shape = static_cast<TWorkflowRectangle *>(layer->AddObject(std::make_unique<TWorkflowRectangle>(layer)));
            shape->SetBounds(x, y, 100, 60);
            shape->SetText(QStringLiteral("Shape %1").arg(n));
            // Only ungrouped shapes get a name.
            shape->Info().Name = QStringLiteral("S%1").arg(n);
            styleShape(shape, made);
            ++made;
        }
        ++n;
    }
}

// Gives the copy the same ten style names before loading, but without the fill colours
// buildDiagram sets.
void addNamedStyles(TWorkflowEngineCore &engine)
{
    for (int i = 0; i < 10; ++i)
        engine.Styles()->AddStyle(QStringLiteral("Style %1").arg(i));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A non-numeric argument gives 0 shapes.
    const int shapes = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;
    const long rssStart = statusKb("VmRSS:");

    // The build time includes constructing the engine.
    const double buildStart = cpuMs();
    auto engine = std::make_unique<TWorkflowEngineCore>();
    buildDiagram(*engine, shapes);
    const double buildMs = cpuMs() - buildStart;
    const long rssModel = statusKb("VmRSS:");

    // The previous document is dropped outside the timing: writing does not free it.
    QByteArray bytes;
    std::vector<double> writes;
    for (int i = 0; i < 7; ++i) {
        bytes = QByteArray();
        const double start = cpuMs();
        bytes = WmlDocument::SaveDocument(*engine->RootWorkflow());
        writes.push_back(cpuMs() - start);
    }
    std::sort(writes.begin(), writes.end());
    // The median of seven writes. The bytes of the last write are parsed and read below.
    const double writeMs = writes[writes.size() / 2];
    // Saving to a file happens outside every timing.
    if (argc > 2)
        WmlDocument::SaveDocumentToFile(*engine->RootWorkflow(), QString::fromLocal8Bit(argv[2]));

    // Reference: one pass of Qt's stream reader over the same bytes.
    const double referenceMs = medianMs(7, [&] {
        QXmlStreamReader reader(bytes);
        while (!reader.atEnd())
            reader.readNext();
    });

    const double parseMs = medianMs(7, [&] { WmlDom::Parse(bytes, QStringLiteral("bench")); });

    // Reading into a fresh engine; freeing the previous copy is not timed.
    std::unique_ptr<TWorkflowEngineCore> copy;
    std::vector<double> reads;
    for (int i = 0; i < 7; ++i) {
        copy.reset();
        const double start = cpuMs();
        // The read time includes the new engine and its named styles, not only LoadDocument.
        copy = std::make_unique<TWorkflowEngineCore>();
        addNamedStyles(*copy);
        WmlDocument::LoadDocument(*copy->RootWorkflow(), bytes);
        reads.push_back(cpuMs() - start);
    }
    std::sort(reads.begin(), reads.end());
    const double readMs = reads[reads.size() / 2];
    // The copy is saved again and compared with the first write. A difference gives exit status 1.
    const bool sameBytes = WmlDocument::SaveDocument(*copy->RootWorkflow()) == bytes;
    copy.reset();

    // Every edit records one step; the history fills up to its limit here.
    TSelection *selection = engine->Selection();
    // Takes up to the first 100 objects of the first layer; a group counts as one object.
    for (const auto &object : engine->RootWorkflow()->Layers()->Item(0)->Objects()) {
        selection->Add(object.get());
        if (selection->Count() == 100)
            break;
    }
    // Each step moves the selection a little, as dragging does.
    const double recordMs = medianMs(15, [&] {
        // Fifteen runs record fifteen steps, and the median is run 8 in sorted order. The step is
        // recorded before the move it is meant to cover.
        engine->UndoRedo()->RecordStep(TUndoRedoClass::ukMoving);
        selection->MoveSelection(1, 1);
    });
    const long rssHistory = statusKb("VmRSS:");
    // A single run, so this is one undo's time, not a median.
    const double undoMs = medianMs(1, [&] { engine->UndoRedo()->Undo(); });

    std::printf("shapes                  %d (document %.1f MB; times are CPU time, median)\n", shapes, bytes.size() / 1048576.0);
    std::printf("build model             %8.1f ms\n", buildMs);
    std::printf("write WML               %8.1f ms   (goal < 100)\n", writeMs);
    std::printf("read WML                %8.1f ms   (goal < 150), write-read-write %s\n", readMs,
                sameBytes ? "byte-stable" : "DIFFERS");
    std::printf("  of which parsing      %8.1f ms\n", parseMs);
    std::printf("reference stream pass   %8.1f ms   (read/reference %.2f, write/reference %.2f)\n", referenceMs,
                readMs / referenceMs, writeMs / referenceMs);
    std::printf("RecordStep              %8.1f ms   (goal < 100)\n", recordMs);
    std::printf("Undo (restore)          %8.1f ms\n", undoMs);
    std::printf("memory: model           %8.1f MB   (goal < 50)\n", (rssModel - rssStart) / 1024.0);
    std::printf("memory: with %2lld steps   %8.1f MB\n", (long long)engine->UndoRedo()->UndoList().size(),
                (rssHistory - rssStart) / 1024.0);
    // VmHWM is the peak resident size since the process started, not the growth above rssStart.
    std::printf("peak resident           %8.1f MB\n", statusKb("VmHWM:") / 1024.0);
    return sameBytes ? 0 : 1;
}
