/*
 * Builds the "Project Properties" dialog from the project's current values, on three tabs: title,
 * author and description; source and publish paths with the global styles button; and the category
 * list. OK stays disabled while the title is blank, and Rename and Remove work only while a
 * category is both current and selected. The dialog never calls apply() itself, so edits reach the
 * project only when apply() runs. The global styles button calls one callback that all dialogs
 * share and that SetGlobalStylesEditor replaces.
 */
#include "TformProjectProperties.h"

#include "TProject.h"
#include "UserInteraction.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// A function-local static is created on first use, so the callback can be installed before any
// dialog exists. Every dialog reads this one instance.
TformProjectProperties::GlobalStylesEditor &globalStylesEditor()
{
    static TformProjectProperties::GlobalStylesEditor editor;
    return editor;
}
} // namespace

// A replacement affects only dialogs built afterwards, because the button's enabled state is read
// once in the constructor. An empty function disables the button in later dialogs.
void TformProjectProperties::SetGlobalStylesEditor(GlobalStylesEditor editor)
{
    globalStylesEditor() = std::move(editor);
}

TformProjectProperties::TformProjectProperties(TProject *project, QWidget *parent)
    : QDialog(parent)
    , m_project(project)
{
    setWindowTitle(tr("Project Properties"));
    resize(382, 284);
    m_tabs = new QTabWidget(this);

    auto *projectTab = new QWidget;
    m_title = new QLineEdit(project->Title);
    m_author = new QLineEdit(project->Author);
    m_comment = new QPlainTextEdit(project->Comment);
    auto *projectForm = new QVBoxLayout(projectTab);
    projectForm->addWidget(new QLabel(tr("Project Title:")));
    projectForm->addWidget(m_title);
    projectForm->addWidget(new QLabel(tr("Author:")));
    projectForm->addWidget(m_author);
    projectForm->addWidget(new QLabel(tr("Description:")));
    projectForm->addWidget(m_comment, 1);
    m_tabs->addTab(projectTab, tr("Project"));

    auto *configTab = new QWidget;
    m_sourcePath = new QLineEdit(project->SourcePath);
    m_publishPath = new QLineEdit(project->PublishPath);
    auto *configForm = new QVBoxLayout(configTab);
    configForm->addWidget(new QLabel(tr("Source Path (relative to root directory, for example \"src\"):")));
    configForm->addWidget(m_sourcePath);
    configForm->addWidget(new QLabel(tr("Publish Path (relative to root directory, for example \"..\\doc\"):")));
    configForm->addWidget(m_publishPath);
    configForm->addWidget(new QLabel(tr("Global Document Styles:")));
    m_globalStyles = new QPushButton(tr("Setup global styles..."));
    m_globalStyles->setObjectName(QStringLiteral("GlobalStyles"));
    // With auto-default off, the button cannot become the default button when it gets focus.
    // Pressing Enter therefore still triggers OK rather than opening the styles dialog.
    m_globalStyles->setAutoDefault(false);
    m_globalStyles->setEnabled(bool(globalStylesEditor()));
    connect(m_globalStyles, &QPushButton::clicked, this, [this] {
        // The callback is checked again on click because it may have been replaced by an empty one
        // after this dialog was built.
        if (globalStylesEditor())
            globalStylesEditor()(this, m_project);
    });
    auto *stylesRow = new QHBoxLayout;
    stylesRow->addWidget(m_globalStyles);
    stylesRow->addStretch(1);
    configForm->addLayout(stylesRow);
    configForm->addStretch();
    m_tabs->addTab(configTab, tr("Configuration"));

    auto *catTab = new QWidget;
    m_categories = new QListWidget;
    // Categories keep the project's order. apply() writes them back in the list's row order.
    m_categories->addItems(project->Categories);
    m_add = new QPushButton(tr("Add..."));
    m_rename = new QPushButton(tr("Rename..."));
    m_remove = new QPushButton(tr("Remove"));
    auto *catButtons = new QVBoxLayout;
    catButtons->addWidget(m_add);
    catButtons->addWidget(m_rename);
    catButtons->addWidget(m_remove);
    catButtons->addStretch();
    auto *catLayout = new QHBoxLayout(catTab);
    catLayout->addWidget(m_categories, 1);
    catLayout->addLayout(catButtons);
    m_tabs->addTab(catTab, tr("Categories"));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addWidget(buttons);

    connect(m_title, &QLineEdit::textChanged, this, &TformProjectProperties::updateOk);
    // Both signals are needed because the selection can clear while the current row stays, and
    // updateCategoryButtons needs both a current item and a selected one.
    connect(m_categories, &QListWidget::currentRowChanged, this, &TformProjectProperties::updateCategoryButtons);
    connect(m_categories, &QListWidget::itemSelectionChanged, this, &TformProjectProperties::updateCategoryButtons);
    connect(m_add, &QPushButton::clicked, this, &TformProjectProperties::addCategory);
    connect(m_rename, &QPushButton::clicked, this, &TformProjectProperties::renameCategory);
    connect(m_remove, &QPushButton::clicked, this, [this] {
        // takeItem removes the item and hands ownership to the caller, so it is deleted here.
        delete m_categories->takeItem(m_categories->currentRow());
        updateCategoryButtons();
    });
    connect(m_categories, &QListWidget::itemDoubleClicked, this, [this] {
        // A double-click renames only under the same condition as the Rename button.
        if (m_rename->isEnabled())
            renameCategory();
    });
    m_title->setFocus();
    // These calls set the initial enabled states, because the connected signals do not fire for
    // the prefilled values.
    updateOk();
    updateCategoryButtons();
}

void TformProjectProperties::updateOk()
{
    // A title of only spaces, such as "   ", trims to empty and keeps OK disabled.
    m_ok->setEnabled(!m_title->text().trimmed().isEmpty());
}

void TformProjectProperties::updateCategoryButtons()
{
    const bool selected = m_categories->currentItem() && m_categories->currentItem()->isSelected();
    m_rename->setEnabled(selected);
    m_remove->setEnabled(selected);
}

void TformProjectProperties::addCategory()
{
    QString name;
    // Cancel or a blank name adds nothing. The name is stored untrimmed, and it is not compared
    // with existing entries, so a duplicate is accepted.
    if (!UserInteraction::current().inputBox(tr("New Category"), tr("Name for the new category:"), name)
        || name.trimmed().isEmpty())
        return;
    m_categories->addItem(name);
    // Making the new row current enables Rename and Remove for it at once.
    m_categories->setCurrentRow(m_categories->count() - 1);
}

void TformProjectProperties::renameCategory()
{
    QListWidgetItem *item = m_categories->currentItem();
    if (!item)
        return;
    QString name = item->text();
    // The input starts from the current text. Cancel or a blank result leaves the item unchanged.
    if (!UserInteraction::current().inputBox(tr("New Category"), tr("Name for the new category:"), name)
        || name.trimmed().isEmpty())
        return;
    item->setText(name);
}

void TformProjectProperties::apply()
{
    // Title and source path go through setters. The other values are assigned to the fields
    // directly before the single SaveProject call.
    m_project->SetTitle(m_title->text());
    m_project->Author = m_author->text();
    m_project->Comment = m_comment->toPlainText();
    m_project->SetSourcePath(m_sourcePath->text());
    m_project->PublishPath = m_publishPath->text();
    QStringList categories;
    for (int i = 0; i < m_categories->count(); ++i)
        categories.append(m_categories->item(i)->text());
    m_project->Categories = categories;
    m_project->SaveProject(false);
}
