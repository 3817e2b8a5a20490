#pragma once

#include "TWorkflowDialog.h"

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class TWorkflowStyle;
class TWorkflowStyleManager;
class TWorkflowStylePreview;

// "Edit Style": which named style a style inherits from and, through the five
// part buttons, the values of its parts, with a preview of the whole style.
// Confirming is one undo step "Edit Style".
class TformWorkflowEditStyle : public TWorkflowDialog
{
    Q_OBJECT
public:
    TformWorkflowEditStyle(TWorkflowStyleManager &manager, TWorkflowStyle *style, QWidget *parent = nullptr);
    ~TformWorkflowEditStyle() override;

    QCheckBox *InheritBox;
    QComboBox *InheritCombo;
    // Fill, line, shadow, text, paragraph.
    QList<QPushButton *> PartButtons;
    TWorkflowStylePreview *Preview;

    // Opens the editor of a part (the button's action).
    void EditPart(int part);
    // The parent chosen now (none when "Inherit from:" is off or nothing is chosen).
    TWorkflowStyle *ChosenParent() const;
    bool PartInherits(int part) const;
    // Every part as the style would show it after OK.
    const TWorkflowStyle &Look() const { return *m_look; }

    // Stores the choices as one undo step; raises AppError when the parent would
    // make a cycle (nothing changes then).
    void Apply();

private:
    void parentChanged();
    void refresh();

    TWorkflowStyleManager &m_manager;
    TWorkflowStyle *m_style;
    TWorkflowStyle *m_parent = nullptr;
    // Own values of the parts that do not inherit, and which do.
    std::unique_ptr<TWorkflowStyle> m_values;
    std::array<bool, 5> m_inherit{};
    std::unique_ptr<TWorkflowStyle> m_look;
};
