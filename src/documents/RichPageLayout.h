#pragma once

#include "RichBackground.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

class QPainter;
class QTextDocument;
class RichPage;
class RichStyleSheet;

// A page broken into pages of a fixed size for printing and PDF output, with the
// places PDF writing needs: where each named checkpoint and each hyperlink landed.
// Works on a copy of the page, laid out in pixels at 96 per inch.
class RichPageLayout
{
public:
    RichPageLayout(const RichPage &page, const QSizeF &pageSize);
    ~RichPageLayout();

    int pageCount() const;
    QSizeF pageSize() const { return m_pageSize; }
    // Draws one page (from 0) with its top left corner at the painter's origin:
    // paragraph boxes first, then the text.
    void drawPage(QPainter &painter, int index) const;
    // The page's background over a whole sheet of paper (painter coordinates, pixels
    // at 96 per inch): before drawPage, which leaves it showing.
    void drawBackground(QPainter &painter, const QRectF &paper) const;

    struct Checkpoint
    {
        QString name;
        int page = 0;
        qreal y = 0;            // from the top of its page
    };
    struct Link
    {
        QString href;
        int page = 0;
        QRectF rect;            // on its page
        int textStyleNo = -1;   // the text style of a text link; -1 for a picture
    };
    QList<Checkpoint> checkpoints() const;
    QList<Link> links() const;

private:
    int pageOf(qreal y) const;
    void applyKeepRules();

    std::unique_ptr<QTextDocument> m_doc;
    std::unique_ptr<RichStyleSheet> m_styles;
    QSizeF m_pageSize;
    RichBackground m_background;
};
