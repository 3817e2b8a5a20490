/*
 * Runs a modal dialog that lists the project's document styles and edits them in place. New,
 * rename and delete change project->Styles directly; the text, paragraph and border buttons run
 * the rich-text dialogs through runDialog and write the accepted values back into the selected
 * style. The list is filled by StyleListDelegate from the same collection, and SelectedStyle maps
 * the current, selected item back to its TDocStyle; UpdateButtons enables the style buttons only
 * while one is selected. Nothing is written to disk until Close, which saves the styles, asks the
 * project host to refresh its document editors and then accepts; a failed save keeps the dialog
 * open.
 */
#include "TformProject_GlobalStyles.h"

#include "AppError.h"
#include "RichBorderDialog.h"
#include "RichFontDialog.h"
#include "RichParagraphDialog.h"
#include "StyleListDelegate.h"
#include "TDocStyles.h"
#include "TProject.h"
#include "TProjectHost.h"
#include "UserInteraction.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TformProject_GlobalStyles::TformProject_GlobalStyles(TProject *project, QWidget *parent)
    : QDialog(parent)
    , runDialog([](QDialog &dialog) { return dialog.exec(); })
    , m_project(project)
{
    setWindowTitle(tr("Global Styles"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    Pages = new QTabWidget(this);
    auto *tab = new QWidget;
    StyleList = new QListWidget(tab);
    StyleList->setObjectName(QStringLiteral("StyleList"));
    NewBtn = new QPushButton(tr("New..."), tab);
    RenameBtn = new QPushButton(tr("Rename..."), tab);
    DeleteBtn = new QPushButton(tr("Delete"), tab);
    TextStyleBtn = new QPushButton(tr("Text Style..."), tab);
    ParagraphBtn = new QPushButton(tr("Paragraph..."), tab);
    BorderBtn = new QPushButton(tr("Border..."), tab);
    // With auto-default off, Enter goes to the default Close button rather than to whichever of
    // these buttons has focus.
    for (QPushButton *b : {NewBtn, RenameBtn, DeleteBtn, TextStyleBtn, ParagraphBtn, BorderBtn})
        b->setAutoDefault(false);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(NewBtn);
    buttons->addWidget(RenameBtn);
    buttons->addWidget(DeleteBtn);
    buttons->addStretch(1);
    buttons->addWidget(TextStyleBtn);
    buttons->addWidget(ParagraphBtn);
    buttons->addWidget(BorderBtn);
    auto *tabLayout = new QHBoxLayout(tab);
    tabLayout->addWidget(StyleList, 1);
    tabLayout->addLayout(buttons);
    Pages->addTab(tab, tr("Edit Global Styles"));

    CloseBtn = new QPushButton(tr("Close"), this);
    CloseBtn->setDefault(true);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(CloseBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Pages, 1);
    layout->addLayout(bottom);
    resize(424, 386);

    connect(NewBtn, &QPushButton::clicked, this, &TformProject_GlobalStyles::NewStyle);
    connect(RenameBtn, &QPushButton::clicked, this, &TformProject_GlobalStyles::RenameStyle);
    connect(DeleteBtn, &QPushButton::clicked, this, &TformProject_GlobalStyles::DeleteStyle);
    connect(TextStyleBtn, &QPushButton::clicked, this, &TformProject_GlobalStyles::EditTextStyle);
    connect(ParagraphBtn, &QPushButton::clicked, this, &TformProject_GlobalStyles::EditParagraph);
    connect(BorderBtn, &QPushButton::clicked, this, &TformProject_GlobalStyles::EditBorder);
    connect(CloseBtn, &QPushButton::clicked, this, &TformProject_GlobalStyles::CloseAndSave);
    // Both signals refresh the buttons, because SelectedStyle depends on the current item and on
    // whether it is also selected.
    connect(StyleList, &QListWidget::itemSelectionChanged, this, &TformProject_GlobalStyles::UpdateButtons);
    connect(StyleList, &QListWidget::itemClicked, this, &TformProject_GlobalStyles::UpdateButtons);
    connect(StyleList, &QListWidget::itemDoubleClicked, this, [this] {
        // A double click edits the text style only while the style buttons are enabled, i.e. while
        // a style is selected.
        if (TextStyleBtn->isEnabled())
            EditTextStyle();
    });
    FillList();
}

void TformProject_GlobalStyles::Execute(QWidget *parent, TProject *project)
{
    // Without a project or its style collection no dialog is shown, since the dialog's methods
    // dereference m_project->Styles.
    if (!project || !project->Styles)
        return;
    TformProject_GlobalStyles dialog(project, parent);
    dialog.exec();
}

void TformProject_GlobalStyles::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    UpdateButtons();
}

void TformProject_GlobalStyles::FillList()
{
    StyleListDelegate::Fill(StyleList, m_project->Styles.get());
    // The first row is made current so the buttons start enabled whenever there is at least one
    // style.
    if (StyleList->count() > 0)
        StyleList->setCurrentRow(0);
    UpdateButtons();
}

void TformProject_GlobalStyles::UpdateButtons()
{
    const bool selected = SelectedStyle() != nullptr;
    for (QPushButton *b : {TextStyleBtn, ParagraphBtn, BorderBtn, DeleteBtn, RenameBtn})
        b->setEnabled(selected);
}

TDocStyle *TformProject_GlobalStyles::SelectedStyle() const
{
    QListWidgetItem *item = StyleList->currentItem();
    // A current item that is not selected, as after DeleteStyle clears the selection, counts as no
    // style.
    return item && item->isSelected() ? StyleListDelegate::StyleOf(item) : nullptr;
}

bool TformProject_GlobalStyles::NameTaken(const QString &name) const
{
    for (int i = 0; i < StyleList->count(); ++i)
        if (StyleList->item(i)->text().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void TformProject_GlobalStyles::NewStyle()
{
    QString name = tr("New Style");
    // Cancel or a blank name ends without change; the box starts with "New Style" filled in.
    if (!UserInteraction::current().inputBox(tr("New Style"), tr("Name for new style:"), name) || name.trimmed().isEmpty())
        return;
    if (NameTaken(name)) {
        UserInteraction::current().message(mkWarning, tr("Duplicated Stylename, plase choose another one!"));
        return;
    }
    TDocStyle *style = m_project->Styles->add(name);
    // If the collection returns no style, the list is left as it was.
    if (!style)
        return;
    StyleListDelegate::Fill(StyleList, m_project->Styles.get());
    // The list is refilled from the collection, its last row made current, and the text-style
    // dialog opened on it, so a new style is formatted straight away.
    StyleList->setCurrentRow(StyleList->count() - 1);
    UpdateButtons();
    EditTextStyle();
}

void TformProject_GlobalStyles::RenameStyle()
{
    TDocStyle *style = SelectedStyle();
    if (!style)
        return;
    QString name = style->Name;
    if (!UserInteraction::current().inputBox(tr("Rename Style"), tr("New name for style:"), name) || name.trimmed().isEmpty())
        return;
    if (NameTaken(name)) {
        UserInteraction::current().message(mkWarning, tr("Duplicated Stylename, plase choose another one!"));
        return;
    }
    // Only the style's name and its item text change; the list is not refilled.
    style->Name = name;
    StyleList->currentItem()->setText(name);
}

void TformProject_GlobalStyles::DeleteStyle()
{
    TDocStyle *style = SelectedStyle();
    if (!style)
        return;
    // The last remaining style cannot be deleted.
    if (StyleList->count() == 1) {
        UserInteraction::current().message(mkWarning, tr("There needs to be at least one standard style!"));
        return;
    }
    const QString question = tr("Do you really want to delete the style \"%1\"? This cannot be made undo!").arg(style->Name);
    if (UserInteraction::current().confirmDiscard(tr("Confirm"), question, UserInteraction::YesNo) != UserInteraction::Yes)
        return;
    // The style is found in the collection by pointer, so its index there need not match its list
    // row.
    for (int i = 0; i < m_project->Styles->count(); ++i)
        if (m_project->Styles->at(i) == style) {
            m_project->Styles->remove(i);
            break;
        }
    delete StyleList->takeItem(StyleList->currentRow());
    // Current row and selection are cleared, so the style buttons disable until the user picks
    // another style.
    StyleList->setCurrentRow(-1);
    StyleList->clearSelection();
    UpdateButtons();
}

void TformProject_GlobalStyles::EditTextStyle()
{
    TDocStyle *style = SelectedStyle();
    if (!style)
        return;
    RichFontDialog dialog(this);
    dialog.setValues(TextStyleValues::of({style->TextStyle}));
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    dialog.values().applyTo(style->TextStyle);
    // After the dialog's values are applied, the text style is flagged standard; TfrmDocument's
    // FollowTextStyle highlights a list entry only for standard text styles.
    style->TextStyle.standard = true;
    // Repaints the list so the delegate's preview shows the new formatting.
    StyleList->viewport()->update();
}

void TformProject_GlobalStyles::EditParagraph()
{
    TDocStyle *style = SelectedStyle();
    if (!style)
        return;
    RichParagraphDialog dialog(this);
    dialog.setValues(ParaStyleValues::of({style->ParaStyle}));
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    dialog.values().applyTo(style->ParaStyle);
    StyleList->viewport()->update();
}

void TformProject_GlobalStyles::EditBorder()
{
    TDocStyle *style = SelectedStyle();
    if (!style)
        return;
    RichBorderDialog dialog(this);
    // Border values are read from and written to ParaStyle, the same part the paragraph dialog
    // edits.
    dialog.setValues(BorderValues::of({style->ParaStyle}));
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    dialog.values().applyTo(style->ParaStyle);
    StyleList->viewport()->update();
}

void TformProject_GlobalStyles::CloseAndSave()
{
    try {
        // On failure the styles stay in memory and the dialog stays open; on success the open
        // document pages are refreshed before the dialog closes.
        m_project->SaveStyles();
    } catch (const AppError &e) {
        // The styles stay in the project; the user can close again once the file is writable.
        ShowProblem(e.message());
        return;
    }
    // Without a host only the save and the accept happen.
    if (TProjectHost *host = m_project->Host())
        host->RefreshDocumentEditors();
    accept();
}
