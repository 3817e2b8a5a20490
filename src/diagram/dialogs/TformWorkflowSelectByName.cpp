/*
 * A tool window, deleted when closed, that lists the named objects of the current workflow's
 * active layer and selects one by name through the core. The list is rebuilt by Refresh List and
 * on each show the program triggers. Select Shape, or a double click while that button is enabled,
 * passes the chosen item's text to SelectByName. updateButtons enables Select only while the list
 * has a selected item.
 */
#include "TformWorkflowSelectByName.h"

#include "TWorkflow.h"
#include "TWorkflowEngineCore.h"
#include "TWorkflowLayer.h"
#include "TWorkflowObject.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

// m_core is a reference, so the core must outlive this dialog.
TformWorkflowSelectByName::TformWorkflowSelectByName(TWorkflowEngineCore &core, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                          | Qt::WindowStaysOnTopHint)
    , m_core(core)
{
    // The dialog frees itself on close, so no pointer to it may be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Select shape by name"));
    auto *outer = new QVBoxLayout(this);
    auto *group = new QGroupBox(tr("Select shape "), this);
    auto *groupLayout = new QVBoxLayout(group);
    ShapeList = new QListWidget(group);
    ShapeList->setObjectName(QStringLiteral("shapes"));
    groupLayout->addWidget(ShapeList);
    outer->addWidget(group, 1);
    auto *buttons = new QHBoxLayout;
    RefreshButton = new QPushButton(tr("Refresh List"), this);
    RefreshButton->setObjectName(QStringLiteral("refresh"));
    SelectButton = new QPushButton(tr("&Select Shape"), this);
    SelectButton->setObjectName(QStringLiteral("select"));
    SelectButton->setDefault(true);
    CloseButton = new QPushButton(tr("&Close"), this);
    CloseButton->setObjectName(QStringLiteral("close"));
    buttons->addWidget(RefreshButton);
    buttons->addStretch(1);
    buttons->addWidget(SelectButton);
    buttons->addWidget(CloseButton);
    outer->addLayout(buttons);
    resize(300, 320);

    connect(RefreshButton, &QPushButton::clicked, this, &TformWorkflowSelectByName::RefreshList);
    connect(SelectButton, &QPushButton::clicked, this, &TformWorkflowSelectByName::SelectShape);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
    connect(ShapeList, &QListWidget::itemSelectionChanged, this, &TformWorkflowSelectByName::updateButtons);
    // A double click passes the same enabled test as the Select button.
    connect(ShapeList, &QListWidget::itemDoubleClicked, this, [this] {
        if (SelectButton->isEnabled())
            SelectShape();
    });
    updateButtons();
}

void TformWorkflowSelectByName::showEvent(QShowEvent *event)
{
    // Spontaneous shows come from the window system, such as restoring a minimised window; those
    // keep the list and its selection as they were.
    if (!event->spontaneous())
        RefreshList();
    QDialog::showEvent(event);
}

void TformWorkflowSelectByName::RefreshList()
{
    QStringList names;
    const TWorkflow *workflow = m_core.CurrentWorkflow();
    // With no current workflow or no active layer, names stays empty and the list is cleared.
    if (const TWorkflowLayer *layer = workflow ? workflow->ActiveLayer() : nullptr)
        for (const auto &object : layer->Objects())
            if (!object->Info().Name.trimmed().isEmpty())
                names.append(object->Info().Name);
    // A sorted list box orders names as people read them: case aside first.
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        // Sorted case-insensitively first, with the exact comparison only breaking ties. For
        // example, "apple" comes before "Banana", and "Apple" before "apple" because 'A' is below
        // 'a'. Equal duplicates keep their layer order.
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    // Clearing drops the selection, so updateButtons runs afterwards to disable Select.
    ShapeList->clear();
    ShapeList->addItems(names);
    updateButtons();
}

void TformWorkflowSelectByName::SelectShape()
{
    const QListWidgetItem *item = ShapeList->currentItem();
    // A current item can exist without being selected, so both are checked before anything is
    // selected.
    if (!item || !item->isSelected())
        return;
    // Only the text is passed, so objects with the same name are not told apart here.
    m_core.SelectByName(item->text());
}

void TformWorkflowSelectByName::updateButtons()
{
    SelectButton->setEnabled(!ShapeList->selectedItems().isEmpty());
}
