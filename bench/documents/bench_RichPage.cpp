// Times the page operations publishing runs per topic on a large page: building the
// document from items, reading items back, the stored form both ways, the routines
// and the three exports. Usage: bench_richpage [paragraphs]
#include "RichHtmlWriter.h"
#include "RichPage.h"
#include "RichPageRoutines.h"
#include "RichRtfWriter.h"
#include "RichTextWriter.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdio>

// Every paragraph text contains the placeholder ${TITLE}, which the routines step later replaces.
// When i % 100 == 0 a picture is added, and when i % 50 == 0 a table is added, so i = 0 gets both.
// With 2,000 paragraphs this gives 20 pictures and 40 tables.
static RichItemList bigPage(int paragraphs)
{
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    RichItemList l;
    for (int i = 0; i < paragraphs; ++i) {
        l.push_back(RichItem::textItem(QStringLiteral("Paragraph %1 with ${TITLE} and some ordinary text that wraps "
                                                      "over the line at the usual widths of a page.").arg(i),
                                       0, true, i % 3));
        RichItem link = RichItem::textItem(QStringLiteral(" a link"), 1);
        link.href = QStringLiteral("page://%1").arg(i);
        l.push_back(link);
        if (i % 100 == 0)
            l.push_back(RichItem::picture(img, QStringLiteral("pic%1").arg(i)));
        if (i % 50 == 0) {
            RichItem t = RichItem::table(3, 4);
            for (RichCell &c : t.cells)
                c.items = {RichItem::textItem(QStringLiteral("cell %1,%2").arg(c.row).arg(c.col), 0, true)};
            l.push_back(t);
        }
    }
    return l;
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A QGuiApplication is enough here, because only QImage and QTextDocument are used and no
    // widgets are created.
    QGuiApplication app(argc, argv);
    const int n = argc > 1 ? std::max(1, atoi(argv[1])) : 2000;
    RichStyleSheet styles;
    TextStyle link;
    link.name = QStringLiteral("Link");
    link.underline = true;
    styles.textStyles << link;
    ParaStyle boxed;
    boxed.border.style = BorderStyle::Single;
    // A default ParaStyle is placed first, so the bordered style follows it in the list.
    styles.paraStyles << ParaStyle{} << boxed;
    const RichItemList items = bigPage(n);

    QElapsedTimer t;
    // Prints the time since the last start or restart, then restarts the timer, so each figure
    // covers only the step that ran just before it.
    auto lap = [&](const char *what) {
        std::printf("%-28s %8.1f ms\n", what, t.nsecsElapsed() / 1e6);
        t.restart();
    };
    RichPage page;
    page.setStyles(styles);
    t.start();
    page.setItems(items);
    lap("setItems");
    const RichItemList back = page.items();
    lap("items");
    const QByteArray content = page.content();
    lap("content (encode)");
    const QString style = page.styleText();
    RichPage loaded;
    // Reading the style text and constructing the second page happen before this restart, so they
    // are not counted in the load figure.
    t.restart();
    loaded.load(content, style);
    lap("load (decode + build)");
    // Setting a width and then asking for the size forces the whole document to be laid out at
    // that width.
    page.document()->setTextWidth(700);
    (void)page.document()->size();
    lap("layout at 700 px");
    page.applyStyles();
    lap("applyStyles");
    // The routines edit a copy, so back keeps the items as they were read; the copy is made before
    // the timer restarts.
    RichItemList work = back;
    t.restart();
    // One "x" is supplied per placeholder name, so every placeholder has a replacement value.
    ReplacePlaceHolders(work, PlaceHolderNames(), QStringList(PlaceHolderNames().size(), QStringLiteral("x")));
    FilterMilestoneSections(work, QStringLiteral("{X}"));
    NormalizePage(work);
    lap("placeholders+filter+normalize");
    (void)RichHtmlWriter::toHtml(page);
    lap("HTML");
    (void)RichRtfWriter::toRtf(page);
    lap("RTF");
    (void)RichTextWriter::toText(page, 80);
    lap("text");
    std::printf("%d paragraphs, %zu items, stored form %lld bytes\n", n, back.size(), qint64(content.size()));
    return 0;
}
