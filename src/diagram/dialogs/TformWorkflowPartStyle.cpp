/*
 * Edits one part of a workflow style beside a preview of the whole style. The constructor puts
 * every part's resolved values into m_look and the edited part into m_own. The editor shows m_own,
 * or, while inheriting, the parent's resolved part as read-only. Each editor change is stored in
 * m_own unless the part inherits. refresh then copies Values into m_look's part and hands m_look
 * to the preview. Toggling inheritance only reloads the editor, so own values return unchanged.
 */
#include "TformWorkflowPartStyle.h"

#include "TWorkflowPartEditor.h"
#include "TWorkflowStyle.h"
#include "TWorkflowStylePreview.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

QString TformWorkflowPartStyle::Caption(TWStylePart part)
{
    switch (part) {
    case spFill: return tr("Fill");
    case spLine: return tr("Line");
    case spShadow: return tr("Shadow");
    case spFont: return tr("Text");
    case spParagraph: return tr("Paragraph");
    }
    // A part value outside the five cases falls through to an empty caption.
    return QString();
}

TformWorkflowPartStyle::TformWorkflowPartStyle(TWStylePart part, const TWorkflowStyle &look,
                                               const TWorkflowStyle *parentStyle, bool inherits,
                                               const TWorkflowStyleManager *textures, QWidget *parent)
    : TWorkflowDialog(Caption(part), parent)
    , m_part(part)
    , m_parentStyle(parentStyle)
    , m_look(std::make_unique<TWorkflowStyle>(nullptr, nullptr))
    , m_own(std::make_unique<TWorkflowStyle>(nullptr, nullptr))
{
    // All five parts, spFill through spParagraph, are taken with inheritance resolved, so the
    // preview draws each part as it looks now.
    for (int p = spFill; p <= spParagraph; ++p)
        m_look->Part(TWStylePart(p))->AssignValues(*look.Part(TWStylePart(p))->ResolvedPart());
    m_own->Part(part)->AssignValues(*m_look->Part(part));

    // Without a parent the box is hidden and unchecked, and Inherits also tests m_parentStyle, so
    // the part can never inherit.
    InheritBox = new QCheckBox(parentStyle ? tr("Inherit from \"%1\"").arg(parentStyle->Name()) : tr("Inherit"), this);
    InheritBox->setObjectName(QStringLiteral("inherit"));
    InheritBox->setVisible(parentStyle != nullptr);
    InheritBox->setChecked(parentStyle && inherits);
    body()->addWidget(InheritBox);
    auto *row = new QHBoxLayout;
    Editor = TWorkflowPartEditor::Create(part, textures, this);
    Editor->setObjectName(QStringLiteral("editor"));
    row->addWidget(Editor, 1);
    auto *previewColumn = new QVBoxLayout;
    Preview = new TWorkflowStylePreview(this);
    previewColumn->addWidget(Preview);
    previewColumn->addStretch(1);
    row->addLayout(previewColumn);
    body()->addLayout(row, 1);

    Editor->Load(*m_own->Part(part));
    connect(Editor, &TWorkflowPartEditor::changed, this, [this] {
        // Edits made while inheriting are not stored, so m_own keeps the part's own values.
        if (!Inherits())
            Editor->Store(*m_own->Part(m_part));
        refresh();
    });
    connect(InheritBox, &QCheckBox::toggled, this, [this] {
        // Inheriting shows the parent's values; own values come back unchanged.
        Editor->Load(Inherits() ? *m_parentStyle->Part(m_part)->ResolvedPart() : *m_own->Part(m_part));
        refresh();
    });
    // Loaded after the connections and before the first refresh. An inheriting part shows the
    // parent's values, while m_own keeps its own values for when the box is cleared.
    if (Inherits())
        Editor->Load(*m_parentStyle->Part(m_part)->ResolvedPart());
    refresh();
}

TformWorkflowPartStyle::~TformWorkflowPartStyle() = default;

bool TformWorkflowPartStyle::Inherits() const
{
    return m_parentStyle && InheritBox->isChecked();
}

const TWStyle &TformWorkflowPartStyle::Values() const
{
    return Inherits() ? *m_parentStyle->Part(m_part)->ResolvedPart() : *m_own->Part(m_part);
}

void TformWorkflowPartStyle::refresh()
{
    Editor->SetReadOnly(Inherits());
    m_look->Part(m_part)->AssignValues(Values());
    Preview->SetStyle(*m_look);
}
