/*
 * Edits the title, keywords and comment of the selection through three line edits. LoadFrom copies
 * the primary selected object's metadata record into them. ApplyTo builds one record from the
 * edits and assigns it in each object that ApplyToSelection hands its lambda, recorded under
 * ukSetMetadata.
 */
#include "TformWorkflowMetadata.h"

#include "TSelection.h"
#include "TUndoRedoClass.h"
#include "TWorkflowEngineCore.h"
#include "TWorkflowObject.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>

TformWorkflowMetadata::TformWorkflowMetadata(QWidget *parent)
    : TWorkflowDialog(tr("Metadata"), parent)
{
    auto *form = new QFormLayout(AddGroup(tr("Metadata ")));
    TitleEdit = new QLineEdit;
    KeywordsEdit = new QLineEdit;
    CommentEdit = new QLineEdit;
    TitleEdit->setObjectName(QStringLiteral("title"));
    KeywordsEdit->setObjectName(QStringLiteral("keywords"));
    CommentEdit->setObjectName(QStringLiteral("comment"));
    for (QLineEdit *e : {TitleEdit, KeywordsEdit, CommentEdit})
        e->setMinimumWidth(260);
    form->addRow(tr("Title:"), TitleEdit);
    form->addRow(tr("Keywords:"), KeywordsEdit);
    form->addRow(tr("Comment:"), CommentEdit);
}

void TformWorkflowMetadata::LoadFrom(TWorkflowEngineCore &core)
{
    const TWorkflowObject *primary = core.Selection()->Primary();
    // With nothing selected, the edits keep whatever text they already held.
    if (!primary)
        return;
    const TMetadataRecord &m = primary->Info().Metadata;
    TitleEdit->setText(m.Title);
    KeywordsEdit->setText(m.Keywords);
    CommentEdit->setText(m.Comment);
}

void TformWorkflowMetadata::ApplyTo(TWorkflowEngineCore &core)
{
    // Built once, outside the lambda, so every visited object receives the same three strings.
    const TMetadataRecord m{TitleEdit->text(), KeywordsEdit->text(), CommentEdit->text()};
    ApplyToSelection(core, TUndoRedoClass::ukSetMetadata, [&](TWorkflowObject *object) { object->Info().Metadata = m; });
}
