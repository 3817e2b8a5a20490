#pragma once

#include <QPointer>
#include <QWidget>

class QFontComboBox;
class QSpinBox;
class TWorkflowColorButton;
class TWorkflowEngine;

// The quick style boxes of a diagram page's tool bar: fill colour, line colour,
// font and font size. They show the primary object's values and apply a change
// to every selected object as one undo step ("Set Fill", "Set Line", "Set Font").
class TWorkflowStyleBar : public QWidget
{
    Q_OBJECT
public:
    explicit TWorkflowStyleBar(TWorkflowEngine *engine, QWidget *parent = nullptr);

    TWorkflowColorButton *FillColorBox;
    TWorkflowColorButton *LineColorBox;
    QFontComboBox *FontBox;
    QSpinBox *FontSizeBox;

public slots:
    // Shows the primary's values; disabled without a selection.
    void FollowSelection();

private:
    void applyFont(const QString &family, int size);
    QPointer<TWorkflowEngine> m_engine;
    bool m_following = false;
};
