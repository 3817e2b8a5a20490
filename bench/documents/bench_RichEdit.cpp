// Times the editor control on a long page (2,000 paragraphs, 50 tables, 100 pictures):
// opening it, typing and moving the caret, and select-all + bold. Each figure is also
// given as a ratio to the same work in a plain QTextEdit measured in this run.
// Usage: bench_richedit [paragraphs]
#include "RichEdit.h"
#include "RichHtmlWriter.h"
#include "RichPage.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextEdit>

#include <cstdio>

// Builds the page one paragraph at a time. Each paragraph adds a wrapping text item (its last
// argument cycles 0, 1, 2 through i % 3), a link item with its own href, and a closing text item.
// A picture is added when i % 20 == 10 and a table when i % 40 == 20. For 2,000 paragraphs that
// gives pictures at i = 10, 30, …, 1990 (100 of them) and tables at i = 20, 60, …, 1980 (50 of
// them).
static RichItemList longPage(int paragraphs)
{
    // One image, filled with a flat colour, is shared by every picture item on the page.
    QImage img(160, 100, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    RichItemList l;
    for (int i = 0; i < paragraphs; ++i) {
        l.push_back(RichItem::textItem(QStringLiteral("Paragraph %1: ordinary text of a specification, long enough to wrap "
                                                      "over two or three lines at the width of a printed page, with ")
                                           .arg(i),
                                       0, true, i % 3));
        RichItem link = RichItem::textItem(QStringLiteral("a link"), 1);
        link.href = QStringLiteral("https://example.org/%1").arg(i);
        l.push_back(link);
        l.push_back(RichItem::textItem(QStringLiteral(" and some more words at the end."), 0));
        if (i % 20 == 10)
            l.push_back(RichItem::picture(img, QStringLiteral("pic%1.png").arg(i)));
        if (i % 40 == 20) {
            RichItem t = RichItem::table(4, 3);
            // Each cell gets a single text item naming its own row and column, so no two cells
            // hold the same text.
            for (RichCell &c : t.cells)
                c.items = {RichItem::textItem(QStringLiteral("cell %1,%2").arg(c.row).arg(c.col), 0, true)};
            l.push_back(t);
        }
    }
    return l;
}

// Reads the timer without restarting it, so two reads from the same start are cumulative.
static double ms(QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

// Sends the press and the release synchronously, then drains the event queue. Work queued by the
// key, such as layout and caret updates, therefore lands inside the caller's timing.
static void key(QWidget *w, int k, const QString &text = QString())
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
    QApplication::processEvents();
}

// Average milliseconds per keystroke of count strokes (and a repaint each).
static double strokes(QWidget *w, int count, int k, const QString &text = QString())
{
    // The total includes a forced repaint after every stroke and is divided by count, so count
    // must be above zero; every call here passes a positive constant.
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < count; ++i) {
        key(w, k, text);
        w->repaint();
    }
    return ms(t) / count;
}

int main(int argc, char **argv)
{
    // Set before QApplication is built, because the platform plugin is chosen at construction;
    // this replaces any value already in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A missing or non-numeric argument makes atoi return 0, which std::max raises to one
    // paragraph.
    const int n = argc > 1 ? std::max(1, atoi(argv[1])) : 2000;
    RichPage source;
    RichStyleSheet styles;
    TextStyle link;
    link.name = QStringLiteral("Link");
    link.underline = true;
    link.color = Qt::blue;
    styles.textStyles << link;
    ParaStyle boxed;
    boxed.name = QStringLiteral("Boxed");
    boxed.border.style = BorderStyle::Single;
    boxed.background.color = QColor(0xee, 0xf4, 0xff);
    ParaStyle spaced;
    spaced.name = QStringLiteral("Spaced");
    spaced.spaceAfter = 8;
    // The paragraph styles are stored in the order boxed, then spaced.
    styles.paraStyles << boxed << spaced;
    source.setStyles(styles);
    source.setItems(longPage(n));
    // The stored form and the HTML both come from the same source page, so the editor and
    // QTextEdit load the same content.
    const QByteArray content = source.content();
    const QString styleText = source.styleText();
    const QString html = RichHtmlWriter::toHtml(source);

    RichEdit edit;
    edit.resize(1000, 800);
    // The window is shown and pending events run before the timer starts, so creating the window
    // is not counted in the open time.
    edit.show();
    QApplication::processEvents();
    QElapsedTimer t;
    t.start();
    edit.loadPage(content, styleText);
    edit.repaint();
    QApplication::processEvents();
    const double open = ms(t);
    // Both controls lay a new page out from the top in steps; this is the rest of it.
    edit.document()->documentLayout()->documentSize();
    // Read from the same running timer as open, so it includes the open time; the difference is
    // the layout still pending after the first paint.
    const double openFull = ms(t);

    QTextEdit plain;
    plain.resize(1000, 800);
    plain.show();
    QApplication::processEvents();
    t.restart();
    plain.setHtml(html);
    plain.repaint();
    QApplication::processEvents();
    const double openRef = ms(t);
    plain.document()->documentLayout()->documentSize();
    const double openFullRef = ms(t);

    // Typing in the middle of the page.
    auto middle = [](QTextEdit &e) {
        // Picks the block halfway down (blockCount / 2) and places the caret at its end;
        // ensureCursorVisible scrolls there, so the following repaints paint that region.
        QTextCursor c(e.document()->findBlockByNumber(e.document()->blockCount() / 2));
        c.movePosition(QTextCursor::EndOfBlock);
        e.setTextCursor(c);
        e.ensureCursorVisible();
        QApplication::processEvents();
    };
    middle(edit);
    // The three series run back to back on one document, each starting where the last left the
    // caret. The 20 Enter strokes add blocks before the caret moves down.
    const double typing = strokes(&edit, 100, Qt::Key_A, QStringLiteral("a"));
    const double enter = strokes(&edit, 20, Qt::Key_Return, QStringLiteral("\r"));
    const double caret = strokes(&edit, 200, Qt::Key_Down);
    middle(plain);
    // Only typing and caret movement get a reference; Enter is not measured in the plain control.
    const double typingRef = strokes(&plain, 100, Qt::Key_A, QStringLiteral("a"));
    const double caretRef = strokes(&plain, 200, Qt::Key_Down);

    t.restart();
    edit.selectAll();
    // The style change applies to the whole selection made by selectAll just before it.
    edit.changeTextStyle([](TextStyle &s) { s.bold = true; });
    edit.repaint();
    QApplication::processEvents();
    const double bold = ms(t);
    t.restart();
    plain.selectAll();
    QTextCharFormat f;
    f.setFontWeight(QFont::Bold);
    // textCursor() returns a copy that still holds the selection, and merging through it changes
    // the document itself.
    plain.textCursor().mergeCharFormat(f);
    plain.repaint();
    QApplication::processEvents();
    const double boldRef = ms(t);

    // The block count is read after the typing runs, so it includes the blocks added by the Enter
    // strokes.
    std::printf("page: %d paragraphs, %d blocks, %lld bytes stored\n", n, edit.document()->blockCount(),
                static_cast<long long>(content.size()));
    std::printf("open in the editor      %8.1f ms  (goal < 500)   plain QTextEdit setHtml %8.1f ms  ratio %.2f\n", open,
                openRef, open / openRef);
    std::printf("open, laid out to end   %8.1f ms                 plain %8.1f ms  ratio %.2f\n", openFull,
                openFullRef, openFull / openFullRef);
    std::printf("keystroke (typing)      %8.2f ms  (goal < 16)    plain %8.2f ms  ratio %.2f\n", typing, typingRef,
                typing / typingRef);
    std::printf("keystroke (Enter)       %8.2f ms  (goal < 16)\n", enter);
    std::printf("caret down              %8.2f ms  (goal < 16)    plain %8.2f ms  ratio %.2f\n", caret, caretRef,
                caret / caretRef);
    std::printf("select all + bold       %8.1f ms  (goal < 200)   plain merge %8.1f ms  ratio %.2f\n", bold, boldRef,
                bold / boldRef);
    // The goals are only printed; the exit status is 0 whatever the figures are.
    return 0;
}
