#pragma once

#include "TWorkflowObject.h"

#include <QPainterPath>
#include <memory>

class TWorkflow;

// An object with a text and an optional nested workflow of its own.
class TWorkflowShape : public TWorkflowObject
{
public:
    explicit TWorkflowShape(TWorkflowLayer *layer);
    explicit TWorkflowShape(TWorkflowGroup *group);
    ~TWorkflowShape() override;

    QString ClassName() const override { return QStringLiteral("TWorkflowShape"); }

    const QString &Text() const { return m_text; }
    void SetText(const QString &text) { m_text = text; }
    bool HasSubworkflow() const { return bool(m_subworkflow); }
    // True creates a new workflow (with its "Background" layer), false frees it.
    void SetHasSubworkflow(bool value);
    TWorkflow *Subworkflow() const { return m_subworkflow.get(); }

    void LoadFromXml(const WmlElement &e, WmlReadContext &context) override;

    // The outline in screen coordinates; false when the shape draws no outline,
    // fill or shadow.
    virtual bool BuildPath(QPainterPath &path) const;
    virtual QPoint GetDefaultSize() const { return QPoint(100, 50); }

protected:
    void extraAttributes(WmlWriter &w) const override;
    void saveBody(WmlWriter &w) const override;

private:
    QString m_text;
    std::unique_ptr<TWorkflow> m_subworkflow;
};
