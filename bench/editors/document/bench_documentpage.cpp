// A document of 1,000 records (100 books of 9 topics, each page a heading and a few
// paragraphs) in the document page: opening it, switching between topics, saving.
// The reference is reading the topic table alone, in the same run.
#include "AppFolders.h"
#include "RichItem.h"
#include "RichPage.h"
#include "TDocStyles.h"
#include "TDocTopicTable.h"
#include "TDocument.h"
#include "TProject.h"
#include "TfrmDocument.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardItem>
#include <QTemporaryDir>
#include <QTreeView>
#include <algorithm>
#include <cstdio>

int main(int argc, char **argv)
{
    // The offscreen platform is used only when none is set, so the benchmark can still run on a
    // real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The book count is taken as given from the first argument, with no lower bound applied.
    const int books = argc > 1 ? QByteArray(argv[1]).toInt() : 100;
    QTemporaryDir tmp;
    AppFolders::initialize(QStringLiteral(TW_RUNTIME_DIR), QStringLiteral("tarnwell-bench"));
    TProject project;
    project.InitProject(tmp.path());
    TDocStyle *heading = project.Styles->add(QStringLiteral("Heading"));
    heading->TextStyle.size = 16;
    heading->TextStyle.bold = true;
    project.Styles->add(QStringLiteral("Body"));
    // Add returns a base pointer, which is cast to the document type it creates here.
    auto *document = static_cast<TDocument *>(project.Documentation->Add());

    RichStyleSheet sheet;
    // Copies the project styles into the sheet that every topic page below is built with.
    SyncStyles(sheet, *project.Styles);
    TDocTopicTable table;
    QList<int> topics;
    for (int b = 0; b < books; ++b) {
        TDocTopicRecord book;
        book.title = QStringLiteral("Chapter %1").arg(b + 1);
        book.isBook = true;
        // Every third book starts expanded (b = 0, 3, 6, …).
        book.expanded = b % 3 == 0;
        // The value returned by append is passed to record() to get the stored record, whose id
        // becomes the parent of the book's nine topics.
        const int bookId = table.record(table.append(book)).id;
        for (int t = 0; t < 9; ++t) {
            TDocTopicRecord topic;
            topic.title = QStringLiteral("Section %1.%2").arg(b + 1).arg(t + 1);
            topic.parentBook = bookId;
            // The heading item comes first (arguments 1, true, 1), followed by six body paragraphs
            // (2, true, 2).
            RichItemList items{RichItem::textItem(topic.title, 1, true, 1)};
            for (int p = 0; p < 6; ++p)
                items.push_back(RichItem::textItem(
                    QStringLiteral("Paragraph %1 of %2 explains one part of the product in enough words to wrap "
                                   "over a couple of lines on the page, as real documentation does.")
                        .arg(p + 1)
                        .arg(topic.title),
                    2, true, 2));
            // A throwaway page turns each topic's items into the stored content and style text
            // kept in the record.
            RichPage page;
            page.setStyles(sheet);
            page.setItems(items);
            topic.content = page.content();
            topic.style = page.styleText();
            // Only topic ids are collected, not book ids: 100 books give 900 topics in 1,000
            // records.
            topics.append(table.record(table.append(topic)).id);
        }
    }
    const QString file = document->ContentFile();
    table.save(file);

    QElapsedTimer timer;
    timer.start();
    const int read = TDocTopicTable::load(file).count();
    // restart() returns the milliseconds elapsed and restarts the timer, so this is the
    // load-and-count time alone.
    const qint64 readOnly = timer.restart();

    TfrmDocument frame;
    frame.Item = document;
    frame.resize(1100, 700);
    frame.LoadContent(file);
    frame.waitForContent();
    frame.show();
    QApplication::processEvents();
    // The open figure spans loading, waiting for the content, showing the frame and one pass of
    // the event queue.
    const qint64 open = timer.restart();

    // Switching: 100 topics spread over the document, each a double-click's work
    // plus the repaint.
    QList<qint64> switches;
    for (int i = 0; i < 100; ++i) {
        // Steps through the topics 97 at a time, wrapping around. With 900 topics, i = 1 picks
        // index 97 and i = 10 picks 970 % 900 = 70; since 97 and 900 share no factor, the 100
        // picks are all different.
        const int id = topics.at((i * 97) % topics.size());
        QElapsedTimer one;
        one.start();
        frame.SelectNode(id);
        frame.OpenSelected();
        frame.repaint();
        // Recorded in microseconds.
        switches.append(one.nsecsElapsed() / 1000);
    }
    // Sorted so that the middle entry is the median and the last entry is the maximum.
    std::sort(switches.begin(), switches.end());
    qint64 total = 0;
    for (qint64 s : std::as_const(switches))
        total += s;
    timer.restart();
    frame.SaveContent();
    const qint64 save = timer.restart();

    std::printf("records %d (%d topics): table read alone %lld ms\n", read, int(topics.size()), readOnly);
    std::printf("open page %lld ms (%.1fx the table read), switch topic: mean %.1f ms, median %.1f ms, max %.1f ms; "
                "save %lld ms\n",
                open, readOnly ? double(open) / double(readOnly) : 0.0, total / 1000.0 / switches.size(),
                switches.at(switches.size() / 2) / 1000.0, switches.last() / 1000.0, save);
    // Exits with 0 only if a topic is current, opening took under 1,000 ms, and the slowest switch
    // stayed under 100,000 µs, that is 100 ms.
    return frame.CurrentTopic() && open < 1000 && switches.last() < 100000 ? 0 : 1;
}
