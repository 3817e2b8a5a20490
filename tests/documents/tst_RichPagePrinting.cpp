/*
 * Prints a 120-paragraph page to a PDF through QPrinter and checks the result with the external
 * pdftotext tool. It checks that text from the first and last paragraphs is present, that the
 * number of form feeds equals the page count printTo returns, and that text on page 1 starts right
 * of a 20 mm margin. The pdftotext checks are skipped when the tool is not found, after the
 * page-count check has already run. A second case opens the print preview and closes it from a
 * timer.
 */
#include "RichItem.h"
#include "RichPage.h"
#include "RichPagePrinting.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QApplication>

// Printing goes through the same layout as PDF output.
class TestRichPagePrinting : public QObject
{
    Q_OBJECT
private slots:
    void printsEveryPageWithMargins();
    void previewPaintsThePages();
};

static void fill(RichPage &page, int paragraphs)
{
    RichItemList items;
    // One paragraph-start item per paragraph, numbered from 0, so with 120 paragraphs the last is
    // number 119.
    for (int i = 0; i < paragraphs; ++i)
        items.push_back(RichItem::textItem(QStringLiteral("Paragraph number %1 of the printed page.").arg(i), 0, true));
    page.setItems(items);
}

void TestRichPagePrinting::printsEveryPageWithMargins()
{
    RichPage page;
    fill(page, 120);
    QTemporaryDir tmp;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(tmp.filePath("out.pdf"));
    printer.setPageSize(QPageSize(QPageSize::A4));
    // printTo returns the number of pages printed; 120 paragraphs must take more than one A4 page.
    const int pages = RichPagePrinting::printTo(page, printer);
    QVERIFY(pages >= 2);
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        QSKIP("pdftotext is not installed");
    QProcess p;
    // "-" sends the text to stdout; pdftotext ends every page with a form feed, which is why
    // counting '\f' must give the page count.
    p.start("pdftotext", {"-layout", tmp.filePath("out.pdf"), "-"});
    QVERIFY(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    QVERIFY(text.contains("Paragraph number 0 of the printed page."));
    QVERIFY(text.contains("Paragraph number 119 of the printed page."));
    QCOMPARE(text.count(QChar('\f')), pages);
    // 20 mm margins: no text starts in the leftmost 20 mm of the page.
    QProcess bbox;
    // -bbox with -f 1 -l 1 writes HTML with a box for each word on page 1 only.
    bbox.start("pdftotext", {"-bbox", "-f", "1", "-l", "1", tmp.filePath("out.pdf"), "-"});
    QVERIFY(bbox.waitForFinished(30000));
    const QString html = QString::fromUtf8(bbox.readAllStandardOutput());
    // The first xMin attribute belongs to the first word box; it cannot be at index 0 because the
    // HTML preamble comes before it.
    const qsizetype at = html.indexOf("xMin=\"");
    QVERIFY(at > 0);
    // Takes up to ten characters after xMin=" and cuts them at the closing quote before
    // converting.
    const double xMin = html.mid(at + 6, 10).section('"', 0, 0).toDouble();
    // 20 mm is 20 / 25.4 * 72 ≈ 56.7 points; with 1 point of tolerance, xMin must exceed about
    // 55.7.
    QVERIFY2(xMin > 20 / 25.4 * 72 - 1, qPrintable(QString::number(xMin)));
}

void TestRichPagePrinting::previewPaintsThePages()
{
    RichPage page;
    fill(page, 10);
    bool shown = false;
    // preview blocks in a modal dialog, so this timer fires inside the dialog's event loop, finds
    // the dialog as the active modal widget and rejects it so that preview returns; if no dialog
    // is up, shown stays false.
    QTimer::singleShot(200, this, [&] {
        if (auto *d = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget())) {
            shown = true;
            d->reject();
        }
    });
    RichPagePrinting::preview(page, nullptr);
    QVERIFY(shown);
}

QTEST_MAIN(TestRichPagePrinting)
#include "tst_RichPagePrinting.moc"
