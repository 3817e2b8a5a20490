/*
 * Dialog that lists the placeholders, one per row with its description, and returns the chosen
 * name. Names and descriptions are paired by position. OK is enabled only while a row is selected,
 * and double-clicking a row accepts the dialog under the same condition. After the dialog closes,
 * SelectedName gives the first column of the selected row.
 */
#include "TformEditor_Doc_PlaceHolder.h"

#include "RichPageRoutines.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TformEditor_Doc_PlaceHolder::TformEditor_Doc_PlaceHolder(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Insert Placeholder"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    List = new QTreeWidget(this);
    List->setObjectName(QStringLiteral("PlaceHolders"));
    List->setRootIsDecorated(false);
    List->setColumnCount(2);
    List->setHeaderLabels({tr("Placeholder"), tr("Description")});
    List->setColumnWidth(0, 150);
    List->setSelectionMode(QAbstractItemView::SingleSelection);
    List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Grid lines, as in a report list. A style sheet for items drops the style's
    // selection look, so the selected row names its colours or its text is lost.
    List->setStyleSheet(QStringLiteral("QTreeWidget::item { border-right: 1px solid #d8d8d8; border-bottom: 1px solid #d8d8d8; }"
                                       "QTreeWidget::item:selected { background: palette(highlight); color: palette(highlighted-text); }"));
    // value(i) gives an empty description when the descriptions list is shorter than the names, so
    // each name still gets a row.
    const QStringList names = PlaceHolderNames();
    const QStringList descriptions = PlaceHolderDescriptions();
    for (int i = 0; i < names.size(); ++i)
        new QTreeWidgetItem(List, {names.at(i), descriptions.value(i)});
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    OKBtn = buttons->button(QDialogButtonBox::Ok);
    OKBtn->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(List, &QTreeWidget::itemSelectionChanged, this, &TformEditor_Doc_PlaceHolder::UpdateOk);
    // A double click accepts only while OK is enabled, so it follows the same rule as the button.
    connect(List, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (OKBtn->isEnabled())
            accept();
    });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(List, 1);
    layout->addWidget(buttons);
    resize(482, 249);
    UpdateOk();
}

QString TformEditor_Doc_PlaceHolder::SelectedName() const
{
    const QList<QTreeWidgetItem *> selected = List->selectedItems();
    // Empty when no row is selected; with single selection, at most one row can be selected.
    return selected.isEmpty() ? QString() : selected.first()->text(0);
}

void TformEditor_Doc_PlaceHolder::UpdateOk()
{
    // Runs on every selection change and once in the constructor, so OK starts disabled.
    OKBtn->setEnabled(!List->selectedItems().isEmpty());
}
