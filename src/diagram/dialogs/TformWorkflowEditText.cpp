/*
 * Shows the primary selected shape's text in a memo, using the shape's font and text colour, and
 * writes the memo back to the shape as one undo step followed by a repaint. Both methods do
 * nothing unless the primary selection is a TWorkflowShape.
 */
#include "TformWorkflowEditText.h"

#include "TSelection.h"
#include "TUndoRedoClass.h"
#include "TWorkflowEngineCore.h"
#include "TWorkflowShape.h"
#include "TWorkflowStyle.h"
#include "WorkflowBrushes.h"

#include <QPlainTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

TformWorkflowEditText::TformWorkflowEditText(QWidget *parent)
    : TWorkflowDialog(tr("Edit Text Content"), parent, true)
{
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("toolbar"));
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("memo"));
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    body()->setContentsMargins(0, 0, 0, 0);
    body()->addWidget(ToolBar);
    body()->addWidget(Memo, 1);
    resize(420, 300);
}

void TformWorkflowEditText::LoadFrom(TWorkflowEngineCore &core)
{
    const auto *shape = dynamic_cast<const TWorkflowShape *>(core.Selection()->Primary());
    if (!shape)
        return;
    Memo->setPlainText(shape->Text());
    const TWFontStyle *font = shape->Style()->Font();
    QFont memoFont = font->CreateFont(1.0);
    // A shape may carry any size; the memo stays readable and workable.
    memoFont.setPixelSize(qBound(8, memoFont.pixelSize(), 96));
    // For example, a 200-pixel font shows at 96 pixels and a 4-pixel font at 8.
    Memo->setFont(memoFont);
    QPalette palette = Memo->palette();
    palette.setColor(QPalette::Text, WorkflowBrushes::TColorToColor(font->Color()));
    Memo->setPalette(palette);
}

void TformWorkflowEditText::ApplyTo(TWorkflowEngineCore &core)
{
    auto *shape = dynamic_cast<TWorkflowShape *>(core.Selection()->Primary());
    if (!shape)
        return;
    // Setting the text between RecordStep and FinishStep makes it one "edit text" undo step; the
    // repaint comes after the step is finished.
    core.UndoRedo()->RecordStep(TUndoRedoClass::ukEditText);
    shape->SetText(Memo->toPlainText());
    core.UndoRedo()->FinishStep();
    core.RepaintAll();
}
