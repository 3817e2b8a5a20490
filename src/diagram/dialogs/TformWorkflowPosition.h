#pragma once

#include "TWorkflowDialog.h"

#include <array>

// "Position and Size": one position and size for every selected object.
class TformWorkflowPosition : public TWorkflowDialog
{
    Q_OBJECT
public:
    explicit TformWorkflowPosition(QWidget *parent = nullptr);

    QSpinBox *LeftEdit;
    QSpinBox *TopEdit;
    QSpinBox *WidthEdit;
    QSpinBox *HeightEdit;

    void LoadFrom(TWorkflowEngineCore &core) override;
    void ApplyTo(TWorkflowEngineCore &core) override;

private:
    std::array<int, 4> m_loaded{};
    bool m_hasLoaded = false;
};
