#pragma once

#include <QRectF>
#include <QString>

// A link annotation: a rectangle on a page (canvas pixels) that opens a URI or goes
// to a position inside the document.
struct PdfLink
{
    enum Kind { lkUri, lkGoTo, lkRemove };

    Kind kind = lkUri;
    int page = 0;       // page the rectangle sits on
    QRectF rect;        // canvas pixels
    QString uri;        // lkUri
    int targetPage = 0; // lkGoTo
    qreal targetY = 0;  // lkGoTo, canvas pixels from the top of the target page

    static PdfLink uriLink(int page, const QRectF &rect, const QString &uri)
    {
        PdfLink l;
        l.kind = lkUri;
        l.page = page;
        l.rect = rect;
        l.uri = uri;
        return l;
    }
    static PdfLink goToLink(int page, const QRectF &rect, int targetPage, qreal targetY)
    {
        PdfLink l;
        l.kind = lkGoTo;
        l.page = page;
        l.rect = rect;
        l.targetPage = targetPage;
        l.targetY = targetY;
        return l;
    }
};
