#pragma once

#include "ParaStyle.h"

#include <QWidget>

class RichEdit;

// The ruler above a RichEdit: centimetres from the left page margin (margins
// 2.54 cm, default tab stops every 1.27 cm), the current paragraph's first-line,
// left and right indents and its tab stops. Dragging a marker changes the indents of
// the selected paragraphs; clicking the lower half sets a left tab stop; dragging a
// tab stop moves it, dragging it off the ruler removes it.
class RichRuler : public QWidget
{
    Q_OBJECT

public:
    explicit RichRuler(RichEdit *editor, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    static constexpr int DefaultTab = 48;       // 1.27 cm

    // Ruler x of a distance from the text area's left edge (pixels).
    int xOf(int fromTextLeft) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    enum Drag { None, First, Left, Right, Tab };
    ParaStyle current() const;
    int textLeft() const;
    int textWidth() const;

    RichEdit *m_editor;
    Drag m_drag = None;
    int m_dragTab = -1;
    int m_dragX = 0;
    int m_dragStart = 0;
    bool m_dragOff = false;
};
