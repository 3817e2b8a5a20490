#pragma once

#include <QWidget>

class TFilesFrame;

// The narrow strip right of the panes: the scroll position on the left, the map of
// the changed rows on the right. A click scrolls the panes to that place.
class TOverviewStrip : public QWidget
{
public:
    static constexpr int PositionWidth = 6;

    explicit TOverviewStrip(TFilesFrame *frame);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void jump(qreal y);

    TFilesFrame *m_frame;
};
