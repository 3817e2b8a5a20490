#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

enum TDivType { dtOpen, dtClose };

// The marker that opens or closes a milestone section inside a page. It lives in
// the page as an inline object (see RichObjectHandler) and is stored with it.
class TMilestoneDiv
{
public:
    TDivType DivType = dtOpen;
    QString Milestone;      // braced GUID of the milestone; set on opening markers
    QString Caption;        // the milestone's full version, "END" on a closing marker
    int Height = 16;

    bool operator==(const TMilestoneDiv &) const = default;

    static TMilestoneDiv opening(const QString &milestone, const QString &caption);
    static TMilestoneDiv closing();

    // The font captions are drawn in.
    static QFont captionFont();
    // Client width: the caption's text width plus 14 pixels.
    int width() const;
    QSize size() const { return QSize(width(), Height); }
    // Paints the marker into rect (its client area).
    void paint(QPainter &painter, const QRect &rect, const QColor &windowColor = Qt::white) const;
    // The marker painted on white, for the exports.
    QImage image() const;
};
