#pragma once

#include <QObject>
#include <QTextObjectInterface>

class QTextDocument;

// Lays out and paints the page's inline objects: pictures, milestone markers and
// (invisible) checkpoints. Every page document gets one through install().
class RichObjectHandler : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    explicit RichObjectHandler(QObject *parent = nullptr) : QObject(parent) {}

    static void install(QTextDocument *document);

    QSizeF intrinsicSize(QTextDocument *doc, int posInDocument, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *doc, int posInDocument,
                    const QTextFormat &format) override;
};
