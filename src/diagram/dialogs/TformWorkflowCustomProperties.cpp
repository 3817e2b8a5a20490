/*
 * Edits a list of custom property definitions held in m_rows, with one tree row per entry at the
 * same index. Selecting a row copies its entry into the fields through showRow. Each later field
 * edit writes every field back into the selected entry and its tree row through fieldChanged.
 * m_copying keeps showRow's own copying from counting as an edit. ApplyTo only records and
 * finishes an undo step and reads none of the rows.
 */
#include "TformWorkflowCustomProperties.h"

#include "TUndoRedoClass.h"
#include "TWorkflowEngineCore.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TformWorkflowCustomProperties::TformWorkflowCustomProperties(QWidget *parent)
    : TWorkflowDialog(tr("Define Custom Properties"), parent)
{
    auto *grid = new QGridLayout;
    body()->addLayout(grid);
    // Puts a caption in column 0 of the row with the field as its buddy, and adds both to
    // m_fieldWidgets so updateEnabled switches them together. The caller places the field itself
    // because the spans differ: Format shares its row with the button.
    auto label = [this, grid](const QString &text, int row, QWidget *field) {
        auto *l = new QLabel(text, this);
        l->setBuddy(field);
        grid->addWidget(l, row, 0);
        m_fieldWidgets << l << field;
    };
    LabelEdit = new QLineEdit(this);
    LabelEdit->setObjectName(QStringLiteral("label"));
    TypeCombo = new QComboBox(this);
    TypeCombo->setObjectName(QStringLiteral("type"));
    // The combo's index stands for the TCustomKind value: showRow sets the index from Kind, and
    // fieldChanged casts the index back.
    TypeCombo->addItems(CustomKindNames());
    FormatEdit = new QLineEdit(this);
    FormatEdit->setObjectName(QStringLiteral("format"));
    // The format has no chooser yet; the button stays for the layout only.
    FormatButton = new QToolButton(this);
    FormatButton->setText(QStringLiteral("..."));
    FormatButton->setEnabled(false);
    ValueEdit = new QLineEdit(this);
    ValueEdit->setObjectName(QStringLiteral("value"));
    PromptMemo = new QPlainTextEdit(this);
    PromptMemo->setObjectName(QStringLiteral("prompt"));
    PromptMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    PromptMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PromptMemo->setTabChangesFocus(true);
    PromptMemo->setFixedHeight(54);

    label(tr("Label:"), 0, LabelEdit);
    grid->addWidget(LabelEdit, 0, 1, 1, 2);
    label(tr("Type:"), 1, TypeCombo);
    grid->addWidget(TypeCombo, 1, 1, 1, 2);
    label(tr("Format:"), 2, FormatEdit);
    grid->addWidget(FormatEdit, 2, 1);
    grid->addWidget(FormatButton, 2, 2);
    label(tr("Value:"), 3, ValueEdit);
    grid->addWidget(ValueEdit, 3, 1, 1, 2);
    label(tr("Prompt:"), 4, PromptMemo);
    grid->addWidget(PromptMemo, 4, 1, 1, 2);

    body()->addWidget(new QLabel(tr("Properties:"), this));
    PropertyList = new QTreeWidget(this);
    PropertyList->setObjectName(QStringLiteral("properties"));
    PropertyList->setHeaderLabels({tr("Label"), tr("Type"), tr("Format")});
    PropertyList->setRootIsDecorated(false);
    PropertyList->setSelectionBehavior(QAbstractItemView::SelectRows);
    PropertyList->setSelectionMode(QAbstractItemView::SingleSelection);
    PropertyList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PropertyList->header()->setStretchLastSection(false);
    PropertyList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    PropertyList->setColumnWidth(1, 80);
    PropertyList->setColumnWidth(2, 90);
    PropertyList->setMinimumSize(360, 140);
    body()->addWidget(PropertyList);

    NewButton = new QPushButton(tr("&New"), this);
    DeleteButton = new QPushButton(tr("&Delete"), this);
    NewButton->setObjectName(QStringLiteral("new"));
    DeleteButton->setObjectName(QStringLiteral("delete"));
    buttonRow()->insertWidget(0, NewButton);
    buttonRow()->insertWidget(1, DeleteButton);
    // Delete is enabled only while a row is selected; New is not in the list, so a first property
    // can always be added.
    m_fieldWidgets << DeleteButton;

    connect(NewButton, &QPushButton::clicked, this, &TformWorkflowCustomProperties::NewProperty);
    connect(DeleteButton, &QPushButton::clicked, this, &TformWorkflowCustomProperties::DeleteProperty);
    connect(PropertyList, &QTreeWidget::itemSelectionChanged, this, &TformWorkflowCustomProperties::selectionChanged);
    connect(LabelEdit, &QLineEdit::textEdited, this, &TformWorkflowCustomProperties::fieldChanged);
    // This signal and PromptMemo's textChanged also fire when showRow sets the values, unlike
    // textEdited, which the line edits emit only for typing; m_copying makes fieldChanged ignore
    // those.
    connect(TypeCombo, &QComboBox::currentIndexChanged, this, &TformWorkflowCustomProperties::fieldChanged);
    connect(FormatEdit, &QLineEdit::textEdited, this, &TformWorkflowCustomProperties::fieldChanged);
    connect(ValueEdit, &QLineEdit::textEdited, this, &TformWorkflowCustomProperties::fieldChanged);
    connect(PromptMemo, &QPlainTextEdit::textChanged, this, &TformWorkflowCustomProperties::fieldChanged);
    // There are no rows yet, so every field and Delete start disabled.
    updateEnabled();
}

// Because m_rows and the tree are kept in step, the tree index returned here is also the index
// into m_rows; -1 means nothing is selected.
int TformWorkflowCustomProperties::SelectedRow() const
{
    const QList<QTreeWidgetItem *> items = PropertyList->selectedItems();
    return items.isEmpty() ? -1 : PropertyList->indexOfTopLevelItem(items.first());
}

void TformWorkflowCustomProperties::NewProperty()
{
    TCustomPropertyItem row;
    // The counter never goes down, so after adding three and deleting Property2 the next one is
    // Property4. Names need not stay unique, since fieldChanged sets Name to whatever label is
    // typed.
    row.Name = QStringLiteral("Property%1").arg(++m_counter);
    row.Caption = row.Name;
    m_rows.push_back(row);
    auto *item = new QTreeWidgetItem(PropertyList, {row.Caption, CustomKindNames().value(0), QString()});
    // Selecting the new item runs selectionChanged, which loads it into the fields and enables
    // them.
    PropertyList->setCurrentItem(item);
    item->setSelected(true);
}

void TformWorkflowCustomProperties::DeleteProperty()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    // The entry and the tree item are removed at the same index so the two lists stay aligned.
    // updateEnabled runs afterwards because the removal may leave nothing selected.
    m_rows.erase(m_rows.begin() + row);
    delete PropertyList->takeTopLevelItem(row);
    updateEnabled();
}

void TformWorkflowCustomProperties::selectionChanged()
{
    const int row = SelectedRow();
    // With nothing selected, the fields keep their last values but are disabled.
    if (row >= 0)
        showRow(row);
    updateEnabled();
}

void TformWorkflowCustomProperties::showRow(int row)
{
    const TCustomPropertyItem &p = m_rows.at(size_t(row));
    m_copying = true;
    LabelEdit->setText(p.Caption);
    const int kind = int(p.Kind);
    // A Kind outside the combo's range shows as the first kind.
    TypeCombo->setCurrentIndex(kind >= 0 && kind < TypeCombo->count() ? kind : 0);
    FormatEdit->setText(p.Format);
    ValueEdit->setText(p.Value);
    PromptMemo->setPlainText(p.Prompt);
    m_copying = false;
}

void TformWorkflowCustomProperties::fieldChanged()
{
    const int row = SelectedRow();
    // Skips the changes that showRow's copying causes, and edits made with no row selected.
    if (m_copying || row < 0)
        return;
    TCustomPropertyItem &p = m_rows.at(size_t(row));
    p.Caption = LabelEdit->text();
    p.Name = p.Caption;
    // An index of -1 (no current item) is stored as kind 0.
    p.Kind = TCustomKind(qMax(0, TypeCombo->currentIndex()));
    p.Format = FormatEdit->text();
    p.Value = ValueEdit->text();
    p.Prompt = PromptMemo->toPlainText();
    QTreeWidgetItem *item = PropertyList->topLevelItem(row);
    item->setText(0, p.Caption);
    // The Type column shows the combo's own text, so it matches what the user sees in the combo.
    item->setText(1, TypeCombo->currentText());
    item->setText(2, p.Format);
}

void TformWorkflowCustomProperties::updateEnabled()
{
    const bool selected = SelectedRow() >= 0;
    for (QWidget *w : std::as_const(m_fieldWidgets))
        w->setEnabled(selected);
}

void TformWorkflowCustomProperties::ApplyTo(TWorkflowEngineCore &core)
{
    // The definitions have no place in the document yet; the step marks the edit.
    core.UndoRedo()->RecordStep(TUndoRedoClass::ukDefineCustomProperties);
    core.UndoRedo()->FinishStep();
}
