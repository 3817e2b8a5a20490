// Fills the code editor with a million lines and times the fill, the first
// paint and a few edits that touch the whole store. Run with
// QT_QPA_PLATFORM=offscreen; prints one line per measurement.
#include "TCodeEdit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScrollBar>

#include <cstdio>
#include <functional>

namespace {
// Sizes the source list, the Reserve call and the look-up loop, and is the count checked after the
// undos.
constexpr int LineCount = 1000000;

// Each line carries its own index, so no two lines are equal; for i = 100 it gives table[100] and
// offset + 3, since 100 % 97 is 3.
QString sampleLine(int i)
{
    return QStringLiteral("    result = compute_value(table[%1], offset + %2);\t/* step */").arg(i).arg(i % 97);
}

// Runs the work once and prints the label in 48 columns beside the milliseconds, flushing so each
// figure shows as soon as it is measured.
double timed(const char *what, const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    std::printf("%-48s %10.1f ms\n", what, ms);
    std::fflush(stdout);
    return ms;
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStringList source;
    source.reserve(LineCount);
    for (int i = 0; i < LineCount; ++i)
        source.append(sampleLine(i));

    TCodeEdit edit;
    edit.resize(1000, 800);
    edit.show();
    QApplication::processEvents();

    // processEvents runs inside the timing, so updates queued by the many Add calls are counted.
    timed("Add 1,000,000 lines, no update bracket", [&] {
        for (const QString &s : source)
            edit.Lines().Add(s);
        QApplication::processEvents();
    });
    edit.Lines().Clear();
    timed("Add 1,000,000 lines inside one update bracket", [&] {
        edit.Lines().BeginUpdate();
        for (const QString &s : source)
            edit.Lines().Add(s);
        edit.Lines().EndUpdate();
    });
    edit.Lines().Clear();
    timed("Reserve, then Add 1,000,000 lines in a bracket", [&] {
        edit.Lines().BeginUpdate();
        edit.Lines().Reserve(LineCount);
        for (const QString &s : source)
            edit.Lines().Add(s);
        edit.Lines().EndUpdate();
    });
    // No Clear comes first, so Assign runs on a store still holding the last fill's million lines.
    timed("Assign 1,000,000 lines", [&] { edit.Lines().Assign(source); });
    timed("first paint (grab)", [&] { (void)edit.grab(); });
    timed("paint after ScrollToLine(500000)", [&] {
        edit.ScrollToLine(500000);
        (void)edit.grab();
    });
    // Values step by 9973, from 0 up to 987,327.
    timed("100 scroll-bar steps", [&] {
        for (int i = 0; i < 100; ++i)
            edit.verticalScrollBar()->setValue(i * 9973);
    });
    timed("100 paints (grab) at 100 places", [&] {
        for (int i = 0; i < 100; ++i) {
            edit.ScrollToLine(i * 9973);
            (void)edit.viewport()->grab();
        }
    });
    timed("type one character on line 0 (+ paint)", [&] {
        edit.MoveCaret(QPoint(0, 0));
        edit.InsertChar('x');
        (void)edit.viewport()->grab();
    });
    timed("undo it", [&] { edit.Undo(); });
    // The index is widened to 64 bits before multiplying, since at i = 999,999 the product is
    // about 2.65e15. The remainder by end scatters the look-ups over the text: i = 1 asks for
    // offset 2654435761 % end.
    timed("offset -> point, 1,000,000 look-ups", [&] {
        const int end = edit.Lines().EndOffset();
        qint64 sum = 0;
        for (int i = 0; i < LineCount; ++i)
            sum += edit.Lines().PointOf(int((qint64(i) * 2654435761u) % end)).y();
        // The sum only gives the look-up results a use, so it prints only if negative.
        if (sum < 0)
            std::printf("%lld\n", static_cast<long long>(sum));
    });
    timed("select 500,000 lines and delete them", [&] {
        edit.Select(edit.Lines().GetLineObj(100000).Offset, edit.Lines().GetLineObj(600000).Offset);
        edit.DeleteSelection();
    });
    timed("undo the deletion (re-insert 500,000 lines)", [&] { edit.Undo(); });
    // Both undos should restore the full count; a mismatch is only printed, and the exit status
    // stays 0.
    if (edit.Lines().Count() != LineCount)
        std::printf("unexpected line count %d\n", edit.Lines().Count());
    timed("select all and delete", [&] {
        edit.SelectAll();
        edit.DeleteSelection();
    });
    return 0;
}
