#pragma once

#include <QSplitter>
#include <QSplitterHandle>

class TFilesFrame;

// The gutter between the two panes of the file view: beside every changed block in
// view, a button that copies the block to the right (or down) and one that copies
// it to the left (or up); the current block's buttons stand out. Each copy is one
// undo step. Dragging the gutter elsewhere moves it, as any splitter.
class TMergeGutter : public QSplitterHandle
{
    Q_OBJECT
public:
    static constexpr int Thickness = 30;

    TMergeGutter(Qt::Orientation orientation, QSplitter *parent, TFilesFrame *frame);

    // A button of the gutter: the block it copies and where it is drawn.
    struct Button
    {
        int First = 0, Last = 0;
        bool ToRight = true;
        bool Current = false;
        QRect Rect;
    };
    QList<Button> Buttons() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    int buttonAt(const QPoint &pos) const;

    TFilesFrame *m_frame;
    int m_hover = -1;
};

// The splitter of the file view, whose handle is the merge gutter.
class TPaneSplitter : public QSplitter
{
public:
    TPaneSplitter(Qt::Orientation orientation, TFilesFrame *frame, QWidget *parent);
    TMergeGutter *Gutter() const;

protected:
    QSplitterHandle *createHandle() override;

private:
    TFilesFrame *m_frame;
};
