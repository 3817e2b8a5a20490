/*
 * Prints a RichPage through RichPageRenderer with margins of 20 on each side, either directly,
 * after the print dialog, or from a preview window.
 */
#include "RichPagePrinting.h"

#include "RichPage.h"
#include "RichPageRenderer.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace RichPagePrinting {

int printTo(const RichPage &page, QPrinter &printer)
{
    return RichPageRenderer::print(page, printer, QMarginsF(20, 20, 20, 20));
}

bool print(const RichPage &page, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    printTo(page, printer);
    return true;
}

void preview(const RichPage &page, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, parent);
    // The preview asks for a repaint whenever its settings change, and each repaint renders the
    // page again; page stays valid because exec() returns before this function does.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&page](QPrinter *target) { printTo(page, *target); });
    dialog.exec();
}

} // namespace RichPagePrinting
