/*
 * Builds the shared dialog frame: the constructor lays out a body area above a right-aligned
 * OK/Cancel row, subclasses fill the body through AddGroup and NewSpin, and showEvent fixes the
 * size once they have. ApplyToSelection wraps one change per selected object in a single undo step
 * followed by a repaint.
 */
#include "TWorkflowDialog.h"

#include "TSelection.h"
#include "TUndoRedoClass.h"
#include "TWorkflowEngineCore.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// A resizable dialog gets a maximize button; a fixed one gets the fixed-size hint instead.
TWorkflowDialog::TWorkflowDialog(const QString &caption, QWidget *parent, bool resizable)
    : QDialog(parent, resizable ? Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                                      | Qt::WindowMaximizeButtonHint
                                : Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                                      | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_resizable(resizable)
{
    setWindowTitle(caption);
    // Parented to the dialog, this becomes its layout(), which showEvent relies on being non-null.
    auto *outer = new QVBoxLayout(this);
    m_body = new QVBoxLayout;
    outer->addLayout(m_body, 1);
    m_buttonRow = new QHBoxLayout;
    // The stretch pushes both buttons to the right edge.
    m_buttonRow->addStretch(1);
    m_ok = new QPushButton(tr("&OK"), this);
    m_cancel = new QPushButton(tr("&Cancel"), this);
    m_ok->setObjectName(QStringLiteral("ok"));
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_ok->setDefault(true);
    m_buttonRow->addWidget(m_ok);
    m_buttonRow->addWidget(m_cancel);
    outer->addLayout(m_buttonRow);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TWorkflowDialog::showEvent(QShowEvent *event)
{
    // Set at show time, after subclass constructors have added their controls, so the fixed size
    // covers all of them.
    if (!m_resizable)
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    QDialog::showEvent(event);
}

QGroupBox *TWorkflowDialog::AddGroup(const QString &title)
{
    auto *group = new QGroupBox(title, this);
    m_body->addWidget(group);
    return group;
}

QSpinBox *TWorkflowDialog::NewSpin(int minimum, int maximum, const QString &name)
{
    auto *spin = new QSpinBox;
    spin->setObjectName(name);
    spin->setRange(minimum, maximum);
    spin->setGroupSeparatorShown(false);
    spin->setMinimumWidth(80);
    return spin;
}

void TWorkflowDialog::ApplyToSelection(TWorkflowEngineCore &core, int undoKind,
                                       const std::function<void(TWorkflowObject *)> &apply)
{
    // The list is copied: nothing here changes the selection, but an apply that
    // did must not invalidate the loop.
    const QList<TWorkflowObject *> items = core.Selection()->Items();
    // Recording before the loop and finishing after it makes every object's change one undo step;
    // an empty selection still records and finishes a step and repaints.
    core.UndoRedo()->RecordStep(undoKind);
    for (TWorkflowObject *object : items)
        apply(object);
    core.UndoRedo()->FinishStep();
    core.RepaintAll();
}
