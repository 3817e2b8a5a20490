#pragma once

#include <QFrame>
#include <memory>

class TWorkflowEngineCore;
class TWorkflowRectangle;
class TWorkflowStyle;

// A sample shape painted the way the diagram paints it, with the values of a
// style (each part's own values; inheritance is resolved by whoever fills it).
class TWorkflowStylePreview : public QFrame
{
    Q_OBJECT
public:
    explicit TWorkflowStylePreview(QWidget *parent = nullptr);
    ~TWorkflowStylePreview() override;

    void SetStyle(const TWorkflowStyle &values);
    void SetText(const QString &text);
    // The picture as painted now (for tests and screenshots).
    QImage Picture() const;
    QSize sizeHint() const override { return QSize(220, 150); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<TWorkflowEngineCore> m_core;
    TWorkflowRectangle *m_shape;
};
