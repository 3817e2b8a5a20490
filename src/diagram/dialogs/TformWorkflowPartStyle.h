#pragma once

#include "TWorkflowDialog.h"
#include "WorkflowStyleParts.h"

#include <memory>

class QCheckBox;
class TWorkflowPartEditor;
class TWorkflowStyle;
class TWorkflowStyleManager;
class TWorkflowStylePreview;

// The dialog of one style part ("Fill", "Line", "Shadow", "Text", "Paragraph"):
// its editor beside a live preview of a shape with the whole style. When the
// style has a parent, "Inherit from ..." shows the parent's values read-only;
// unchecked, the part's own values are edited (starting from what it showed).
class TformWorkflowPartStyle : public TWorkflowDialog
{
    Q_OBJECT
public:
    // look: what every part of the style shows now (own values, inheritance
    // resolved); parentStyle: the style the part may inherit from (none: it cannot).
    TformWorkflowPartStyle(TWStylePart part, const TWorkflowStyle &look, const TWorkflowStyle *parentStyle,
                           bool inherits, const TWorkflowStyleManager *textures, QWidget *parent = nullptr);
    ~TformWorkflowPartStyle() override;

    static QString Caption(TWStylePart part);

    TWStylePart Part() const { return m_part; }
    QCheckBox *InheritBox;
    TWorkflowPartEditor *Editor;
    TWorkflowStylePreview *Preview;

    bool Inherits() const;
    // The part's values as edited (with Inherits, the parent's).
    const TWStyle &Values() const;

private:
    void refresh();

    TWStylePart m_part;
    const TWorkflowStyle *m_parentStyle;
    // Every part as the preview shows it; the edited part follows the editor.
    std::unique_ptr<TWorkflowStyle> m_look;
    // The part's own values while it does not inherit.
    std::unique_ptr<TWorkflowStyle> m_own;
};
