/*
 * Registers one handler, parented to the document so it lives as long as the document does, for
 * the picture, marker and checkpoint object types. Qt's layout then asks it for each object's size
 * and calls it to paint. Each object's data travels as properties of its char format: pictures
 * size from an explicit width and height or else from the image, markers rebuild a TMilestoneDiv
 * that sizes and paints itself, and checkpoints take a thin, empty box.
 */
#include "RichObjectHandler.h"

#include "RichFormats.h"
#include "TMilestoneDiv.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

using namespace RichFormats;

static TMilestoneDiv markerFromFormat(const QTextFormat &f)
{
    TMilestoneDiv d;
    d.DivType = f.intProperty(MarkerType) == dtClose ? dtClose : dtOpen;
    d.Milestone = f.stringProperty(MarkerMilestone);
    d.Caption = f.stringProperty(MarkerCaption);
    d.Height = f.hasProperty(MarkerHeight) ? f.intProperty(MarkerHeight) : 16;
    return d;
}

void RichObjectHandler::install(QTextDocument *document)
{
    auto *handler = new RichObjectHandler(document);
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    layout->registerHandler(PictureObject, handler);
    layout->registerHandler(MarkerObject, handler);
    layout->registerHandler(CheckpointObject, handler);
}

QSizeF RichObjectHandler::intrinsicSize(QTextDocument *, int, const QTextFormat &f)
{
    switch (f.objectType()) {
    case PictureObject: {
        const QImage img = f.property(PictureImage).value<QImage>();
        const int w = f.intProperty(PictureWidth) > 0 ? f.intProperty(PictureWidth) : img.width();
        const int h = f.intProperty(PictureHeight) > 0 ? f.intProperty(PictureHeight) : img.height();
        // A stored width or height of zero or less falls back to the image's; a null image still
        // yields a 1×1 box.
        return QSizeF(std::max(w, 1), std::max(h, 1));
    }
    case MarkerObject:
        return markerFromFormat(f).size();
    default:
        return QSizeF(0, 1);
    }
}

void RichObjectHandler::drawObject(QPainter *painter, const QRectF &rect, QTextDocument *, int, const QTextFormat &f)
{
    switch (f.objectType()) {
    case PictureObject: {
        const QImage img = f.property(PictureImage).value<QImage>();
        if (!img.isNull())
            painter->drawImage(rect, img);
        break;
    }
    case MarkerObject:
        markerFromFormat(f).paint(*painter, rect.toRect());
        break;
    default:
        break;
    }
}
