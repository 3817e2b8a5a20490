/*
 * Runs a dialog that edits a project's publish profiles and publishes one of them. FillLists loads
 * the profile names, the milestones and the publishable collections once. Each collection becomes
 * a checkable area, and a collection whose sheet class is known also gets an option sheet tab.
 * Choosing a profile goes through SelectProfile: CommitProfile first writes the widgets back into
 * the profile shown before, then ShowProfile fills them from the new one. m_shown is the profile
 * the widgets currently reflect, and publishing and closing both commit it first.
 */
#include "TformPublishSetup.h"

#include "AppError.h"
#include "PublishCommands.h"
#include "TProject.h"
#include "TProjectHost.h"
#include "TOptionPages.h"
#include "TPublishSheet.h"
#include "TarnwellIcons.h"
#include "TshtDocument.h"
#include "TshtMilestones.h"
#include "TshtParticipants.h"
#include "TshtRoadmap.h"
#include "UserInteraction.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Item data roles shared by the milestone combo, the area list and the parameter grid;
// PreviousNameRole holds the last accepted parameter name so a rejected edit can be undone.
enum { UidRole = Qt::UserRole, InternalRole, PreviousNameRole };

// Milestones that are not public read grey in the list, unless selected.
class MilestoneDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Row 0 is the "all milestones" entry and has no InternalRole data, so only real milestone
    // rows can be greyed.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.row() > 0 && index.data(InternalRole).toBool() && !(option->state & QStyle::State_Selected))
            option->palette.setColor(QPalette::Text, option->palette.color(QPalette::Disabled, QPalette::Text));
    }
};

// Maps a collection's sheet class name to a new sheet. Any other name returns nullptr, and that
// collection then gets an area checkbox but no options tab.
TPublishSheet *CreateSheet(const QString &sheetClass)
{
    if (sheetClass == QLatin1String("TshtParticipants"))
        return new TshtParticipants;
    if (sheetClass == QLatin1String("TshtMilestones"))
        return new TshtMilestones;
    if (sheetClass == QLatin1String("TshtRoadmap"))
        return new TshtRoadmap;
    if (sheetClass == QLatin1String("TshtDocument"))
        return new TshtDocument;
    return nullptr;
}

// Auto-default is turned off so focusing a button does not steal Enter from the dialog's default
// button.
QPushButton *button(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Builds the widgets, connects them and then fills them, so FillLists and its first ProfileClicked
// run with every signal already wired.
TformPublishSetup::TformPublishSetup(TProject *project, QWidget *parent)
    : QDialog(parent)
    , m_project(project)
    , m_runner(&PublishCommands::RunPublish)
{
    setObjectName(QStringLiteral("formPublishSetup"));
    setWindowTitle(tr("Publish Project"));
    resize(619, 363);

    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(tr("Available Profiles:"), this));
    m_profiles = new QListWidget(this);
    m_profiles->setObjectName(QStringLiteral("ProfileList"));
    m_profiles->setFixedWidth(150);
    left->addWidget(m_profiles, 1);
    auto *listButtons = new QHBoxLayout;
    m_add = button(tr("Add..."), QStringLiteral("AddProfile"), this);
    m_remove = button(tr("Remove"), QStringLiteral("RemoveProfile"), this);
    listButtons->addWidget(m_add);
    listButtons->addWidget(m_remove);
    left->addLayout(listButtons);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PublishPages"));

    auto *publishTab = new QWidget;
    auto *pl = new QVBoxLayout(publishTab);
    pl->addWidget(new QLabel(tr("Publish Milestone:"), publishTab));
    m_milestones = new QComboBox(publishTab);
    m_milestones->setObjectName(QStringLiteral("MilestoneList"));
    m_milestones->setItemDelegate(new MilestoneDelegate(m_milestones));
    pl->addWidget(m_milestones);
    pl->addWidget(new QLabel(tr("Publish Path (relative to root directory, for example \"..\\doc\"):"), publishTab));
    m_path = new QLineEdit(publishTab);
    m_path->setObjectName(QStringLiteral("PublishPath"));
    pl->addWidget(m_path);
    pl->addWidget(new QLabel(tr("Publish Areas:"), publishTab));
    m_areas = new QListWidget(publishTab);
    m_areas->setObjectName(QStringLiteral("AreaList"));
    m_areas->setFlow(QListView::LeftToRight);
    m_areas->setWrapping(true);
    m_areas->setResizeMode(QListView::Adjust);
    m_areas->setGridSize(QSize(170, 24));
    pl->addWidget(m_areas, 1);
    m_pages->addTab(publishTab, tr("Publish"));

    auto *paramTab = new QWidget;
    auto *gl = new QVBoxLayout(paramTab);
    m_params = new QTableWidget(0, 2, paramTab);
    m_params->setObjectName(QStringLiteral("ParameterGrid"));
    m_params->setHorizontalHeaderLabels({tr("Parameter"), tr("Default Value")});
    m_params->horizontalHeader()->setStretchLastSection(true);
    m_params->horizontalHeader()->resizeSection(0, 160);
    m_params->verticalHeader()->setVisible(false);
    m_params->setSelectionBehavior(QAbstractItemView::SelectRows);
    gl->addWidget(m_params, 1);
    auto *gridButtons = new QHBoxLayout;
    QPushButton *addRow = button(tr("Add Parameter"), QStringLiteral("AddParameter"), paramTab);
    QPushButton *deleteRow = button(tr("Delete Parameter"), QStringLiteral("DeleteParameter"), paramTab);
    gridButtons->addWidget(addRow);
    gridButtons->addWidget(deleteRow);
    gridButtons->addStretch(1);
    gl->addLayout(gridButtons);
    m_pages->addTab(paramTab, tr("Parameters"));

    m_options = new TOptionPages;
    m_options->setObjectName(QStringLiteral("OptionPages"));
    m_pages->addTab(m_options, tr("Options"));

    auto *top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(m_pages, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    m_publish = button(tr("Publish"), QStringLiteral("Publish"), this);
    m_close = button(tr("Close"), QStringLiteral("Close"), this);
    // Close is the default button, so Enter in the dialog closes it through reject and done.
    m_close->setDefault(true);
    bottom->addWidget(m_publish);
    bottom->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);

    // Any selection change in the profile list, including loss of selection, goes through
    // ProfileClicked and so commits the profile shown before.
    connect(m_profiles, &QListWidget::itemSelectionChanged, this, &TformPublishSetup::ProfileClicked);
    connect(m_add, &QPushButton::clicked, this, &TformPublishSetup::AddProfile);
    connect(m_remove, &QPushButton::clicked, this, &TformPublishSetup::RemoveProfile);
    connect(m_publish, &QPushButton::clicked, this, &TformPublishSetup::PublishProfile);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    // Area checkboxes only take effect on the option tabs when the Options tab is opened or a
    // profile is shown.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_pages->widget(index) == m_options)
            UpdateOptionPages();
    });
    // The new row is blank with an empty previous name, so if its first name is a duplicate it
    // reverts to empty.
    connect(addRow, &QPushButton::clicked, this, [this] {
        AddParameterRow(QString(), QString());
        m_params->setCurrentCell(m_params->rowCount() - 1, 0);
        m_params->editItem(m_params->item(m_params->rowCount() - 1, 0));
    });
    connect(deleteRow, &QPushButton::clicked, this, [this] {
        if (m_params->currentRow() >= 0)
            m_params->removeRow(m_params->currentRow());
    });
    // AddParameterRow and ShowProfile block this signal, so only user edits reach the
    // duplicate-name check.
    connect(m_params, &QTableWidget::itemChanged, this, &TformPublishSetup::ParameterChanged);

    FillLists();
}

// Keeps parallel lists by index: area row i belongs to m_areaIds[i], and sheet i to
// m_sheetAreas[i]. Profile list row i is assumed to be Profiles->Item(i), because both come from
// Profiles in the same order.
void TformPublishSetup::FillLists()
{
    QStringList names;
    m_project->Profiles->GetNames(names);
    m_profiles->addItems(names);

    m_milestones->addItem(tr("<Publish all Milestones>"));
    for (int i = 0; i < m_project->Milestones->Count(); ++i) {
        const TMilestone *m = m_project->Milestones->Milestone(i);
        m_milestones->addItem(m->FullVersion());
        // Stores the uid for finding a profile's milestone and a hidden flag that the delegate
        // reads to grey the entry.
        m_milestones->setItemData(m_milestones->count() - 1, m->Uid(), UidRole);
        m_milestones->setItemData(m_milestones->count() - 1, !m->IsPublic, InternalRole);
        for (int j = 0; j < m->SubMilestones->Count(); ++j) {
            const TMilestone *s = m->SubMilestones->Milestone(j);
            m_milestones->addItem(s->FullVersion());
            m_milestones->setItemData(m_milestones->count() - 1, s->Uid(), UidRole);
            m_milestones->setItemData(m_milestones->count() - 1, !m->IsPublic, InternalRole);
        }
    }

    // Every area starts checked; ShowProfile later sets each check from the profile's Areas.
    for (TBaseStructItems *c : m_project->PublishableCollections()) {
        auto *item = new QListWidgetItem(c->GetCaption(), m_areas);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Checked);
        item->setData(UidRole, c->CollectionId());
        m_areaIds.append(c->CollectionId());
        if (TPublishSheet *sheet = CreateSheet(c->PublishSheetClass())) {
            m_options->addTab(sheet, TarnwellIcons::structureIcon(c->ImageIndex()), c->GetCaption());
            sheet->SetCollection(c);
            m_sheets.append(sheet);
            m_sheetAreas.append(c->CollectionId());
        }
    }

    // Selects the active profile by name, else the first one; with no profiles the row stays -1.
    int row = -1;
    for (int i = 0; i < names.size() && row < 0; ++i)
        if (names.at(i) == m_project->Profiles->Active)
            row = i;
    if (row < 0 && !names.isEmpty())
        row = 0;
    m_profiles->setCurrentRow(row);
    // Called directly so the buttons and the pages match the selection even when there are no
    // profiles.
    ProfileClicked();
}

// Re-arms the one-time commit and save that done performs, so the dialog can be shown and closed
// again.
void TformPublishSetup::showEvent(QShowEvent *event)
{
    m_closing = false;
    QDialog::showEvent(event);
}

// Remove and Publish work only with a selected row. The row < Count check turns a row without a
// profile into nullptr instead of an out-of-range lookup.
void TformPublishSetup::ProfileClicked()
{
    const int row = m_profiles->currentRow();
    const bool selected = row >= 0 && m_profiles->item(row)->isSelected();
    m_remove->setEnabled(selected);
    m_publish->setEnabled(selected);
    SelectProfile(selected && row < m_project->Profiles->Count() ? m_project->Profiles->Item(row) : nullptr);
}

// Passing nullptr commits the shown profile and hides the pages. Passing the shown profile again
// skips the commit and just redisplays it.
void TformPublishSetup::SelectProfile(TPublishProfile *profile)
{
    if (m_shown && m_shown != profile)
        CommitProfile(m_shown);
    m_shown = profile;
    m_pages->setVisible(profile != nullptr);
    if (profile)
        ShowProfile(profile);
}

// Fills every widget from the profile. It is called only through SelectProfile, after the previous
// profile has been committed.
void TformPublishSetup::ShowProfile(TPublishProfile *profile)
{
    if (profile->Milestone.isNull()) {
        m_milestones->setCurrentIndex(0);
    } else {
        // A milestone that no longer exists selects nothing, and committing keeps
        // its uid, so publishing stops with the not-found message instead of
        // quietly publishing every milestone.
        int found = -1;
        for (int i = 1; i < m_milestones->count() && found < 0; ++i)
            if (m_milestones->itemData(i, UidRole).toUuid() == profile->Milestone)
                found = i;
        m_milestones->setCurrentIndex(found);
    }
    // An empty or blank PublishTo shows the project's path; CommitProfile turns that path back
    // into an empty string.
    m_path->setText(profile->PublishTo.trimmed().isEmpty() ? m_project->PublishPath : profile->PublishTo);
    for (int i = 0; i < m_areas->count(); ++i)
        m_areas->item(i)->setCheckState(profile->Areas.contains(m_areaIds.at(i)) ? Qt::Checked : Qt::Unchecked);

    // Blocks itemChanged while the grid is rebuilt, so loading names does not trigger the
    // duplicate check.
    const QSignalBlocker block(m_params);
    m_params->setRowCount(0);
    // The grid always keeps at least one row. A profile with parameters reuses it for the first
    // one, so a profile with none still shows one blank row.
    AddParameterRow(QString(), QString());
    for (int i = 0; i < profile->Parameters.size(); ++i) {
        const TPublishParam &p = profile->Parameters.at(i);
        if (i == 0) {
            m_params->item(0, 0)->setText(p.Name);
            m_params->item(0, 0)->setData(PreviousNameRole, p.Name);
            m_params->item(0, 1)->setText(p.Value);
        } else {
            AddParameterRow(p.Name, p.Value);
        }
    }

    // Tab visibility is set from the area checks just restored, before the sheets load their
    // settings.
    UpdateOptionPages();
    for (int i = 0; i < m_sheets.size(); ++i)
        if (TBasePublishSettings *settings = profile->SettingsFor(m_sheetAreas.at(i)))
            m_sheets.at(i)->LoadSettings(settings);
}

// Writes the widgets into the profile. Sheets whose area has no settings in the profile are
// skipped.
void TformPublishSetup::CommitProfile(TPublishProfile *profile)
{
    // Index 0 means all milestones and clears the uid. Index -1 (a missing milestone) leaves the
    // stored uid untouched.
    const int m = m_milestones->currentIndex();
    if (m == 0)
        profile->Milestone = QUuid();
    else if (m > 0)
        profile->Milestone = m_milestones->itemData(m, UidRole).toUuid();
    // Example: with project path "..\doc", an unchanged "..\doc" is stored as empty, so the
    // profile keeps following the project path.
    profile->PublishTo = m_path->text() != m_project->PublishPath ? m_path->text() : QString();
    profile->Areas.clear();
    for (int i = 0; i < m_areas->count(); ++i)
        if (m_areas->item(i)->checkState() == Qt::Checked)
            profile->Areas.append(m_areaIds.at(i));
    profile->Parameters.clear();
    // Every grid row is saved, blank ones included, and a missing cell reads as an empty string.
    for (int r = 0; r < m_params->rowCount(); ++r) {
        auto text = [this, r](int c) { return m_params->item(r, c) ? m_params->item(r, c)->text() : QString(); };
        profile->Parameters.append({text(0), text(1)});
    }
    for (int i = 0; i < m_sheets.size(); ++i)
        if (TBasePublishSettings *settings = profile->SettingsFor(m_sheetAreas.at(i)))
            m_sheets.at(i)->SaveSettings(settings);
}

// Shows an option tab only while its area is checked. If the current tab became hidden, it moves
// forward, wrapping, to the next visible one. Example: with 4 tabs and current 2 hidden, it tries
// 3, 0, 1 and then 2; with no current tab it tries 0 to 3. If none is visible, the current tab is
// left as it is.
void TformPublishSetup::UpdateOptionPages()
{
    for (int i = 0; i < m_sheets.size(); ++i) {
        const int area = m_areaIds.indexOf(m_sheetAreas.at(i));
        const bool checked = area >= 0 && m_areas->item(area)->checkState() == Qt::Checked;
        m_options->setTabVisible(m_options->indexOf(m_sheets.at(i)), checked);
    }
    const int current = m_options->currentIndex();
    if (current >= 0 && m_options->isTabVisible(current))
        return;
    const int n = m_options->count();
    for (int step = 1; step <= n; ++step) {
        const int i = current < 0 ? step - 1 : (current + step) % n;
        if (m_options->isTabVisible(i)) {
            m_options->setCurrentIndex(i);
            return;
        }
    }
}

// Cancel or a blank name adds nothing. A new profile is appended to both the project and the list,
// so their rows stay in step, and it is then selected.
void TformPublishSetup::AddProfile()
{
    QString name;
    if (!UserInteraction::current().inputBox(tr("New Publish Profile"), tr("Name for new profile:"), name))
        return;
    if (name.trimmed().isEmpty())
        return;
    TPublishProfile *profile = m_project->Profiles->Add();
    profile->Name = name;
    m_profiles->addItem(name);
    m_profiles->setCurrentRow(m_profiles->count() - 1);
    ProfileClicked();
}

void TformPublishSetup::RemoveProfile()
{
    const int row = m_profiles->currentRow();
    if (row < 0 || !m_profiles->item(row)->isSelected())
        return;
    if (UserInteraction::current().confirm(tr("Please Confirm"),
                                           tr("Do you really want to remove the selected Profile? This cannot be "
                                              "made undo!"),
                                           UserInteraction::OkCancel)
        != UserInteraction::Yes)
        return;
    // Cleared before deleting, so the following ProfileClicked does not commit into the removed
    // profile.
    m_shown = nullptr;
    m_project->Profiles->Delete(row);
    {
        // Blocks selection signals while the row is taken out, then calls ProfileClicked once with
        // no selection, which hides the pages and disables Remove and Publish.
        const QSignalBlocker block(m_profiles);
        delete m_profiles->takeItem(row);
        m_profiles->clearSelection();
        m_profiles->setCurrentRow(-1);
    }
    ProfileClicked();
}

// Commits first so the runner sees the edits still in the widgets; with no runner set, publishing
// only commits.
void TformPublishSetup::PublishProfile()
{
    if (!m_shown)
        return;
    CommitProfile(m_shown);
    if (m_runner)
        m_runner(this, m_project, m_shown);
}

// Blocked so that creating the items does not count as an edit to check. The name is also stored
// as the previous name, to be restored if the first edit is rejected.
void TformPublishSetup::AddParameterRow(const QString &name, const QString &value)
{
    const QSignalBlocker block(m_params);
    const int row = m_params->rowCount();
    m_params->insertRow(row);
    auto *nameItem = new QTableWidgetItem(name);
    nameItem->setData(PreviousNameRole, name);
    m_params->setItem(row, 0, nameItem);
    m_params->setItem(row, 1, new QTableWidgetItem(value));
}

// Only name cells are checked. Names are compared trimmed and case-insensitively: with "Author" in
// one row, typing "author " in another reports a problem and restores that row's previous name. An
// empty name is never checked for duplicates.
void TformPublishSetup::ParameterChanged(QTableWidgetItem *item)
{
    if (item->column() != 0)
        return;
    const QString name = item->text().trimmed();
    for (int r = 0; r < m_params->rowCount() && !name.isEmpty(); ++r) {
        QTableWidgetItem *other = m_params->item(r, 0);
        if (r == item->row() || !other || other->text().trimmed().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        ShowProblem(tr("A parameter named \"%1\" exists already.").arg(name));
        const QSignalBlocker block(m_params);
        // Blocked so that restoring the old text does not call this method again.
        item->setText(item->data(PreviousNameRole).toString());
        return;
    }
    item->setData(PreviousNameRole, item->text());
}

// Runs the commit, the project save and the menu refresh once per showing, however the dialog
// closes.
void TformPublishSetup::done(int result)
{
    if (!m_closing) {
        m_closing = true;
        // Commits the shown profile and clears m_shown, so no later call commits into it again.
        SelectProfile(nullptr);
        // A failed save is reported but the dialog still closes.
        try {
            m_project->SaveProject(false);
        } catch (const AppError &e) {
            ShowProblem(e.message());
        }
        if (TProjectHost *host = m_project->Host())
            host->RefreshProfileMenus();
    }
    QDialog::done(result);
}
