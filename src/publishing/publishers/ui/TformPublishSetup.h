#pragma once

#include <QDialog>
#include <QList>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;
class TProject;
class TPublishProfile;
class TPublishSheet;
class TOptionPages;

// "Publish Project": the project's publish profiles with their milestone, output
// path, areas, parameters and per-collection options; "Publish" runs one profile.
// Closing the dialog commits the shown profile and writes "publish.xml".
class TformPublishSetup : public QDialog
{
    Q_OBJECT
public:
    explicit TformPublishSetup(TProject *project, QWidget *parent = nullptr);

    void SelectProfile(TPublishProfile *profile);
    void ShowProfile(TPublishProfile *profile);
    void CommitProfile(TPublishProfile *profile);
    void UpdateOptionPages();
    TPublishProfile *ShownProfile() const { return m_shown; }

    // "Add...", "Remove" and "Publish".
    void AddProfile();
    void RemoveProfile();
    void PublishProfile();

    QListWidget *ProfileList() const { return m_profiles; }
    QTabWidget *Pages() const { return m_pages; }
    TOptionPages *OptionPages() const { return m_options; }
    QComboBox *MilestoneList() const { return m_milestones; }
    QLineEdit *PathEdit() const { return m_path; }
    QListWidget *AreaList() const { return m_areas; }
    QTableWidget *ParameterGrid() const { return m_params; }
    QPushButton *RemoveButton() const { return m_remove; }
    QPushButton *PublishButton() const { return m_publish; }
    QPushButton *CloseButton() const { return m_close; }
    // The sheet of each option tab, in tab order, with the area id of its collection.
    QList<TPublishSheet *> Sheets() const { return m_sheets; }

    // How "Publish" runs a profile; the default is PublishCommands::RunPublish.
    using Runner = std::function<void(QWidget *parent, TProject *project, TPublishProfile *profile)>;
    void SetRunner(Runner runner) { m_runner = std::move(runner); }

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FillLists();
    void ProfileClicked();
    void AddParameterRow(const QString &name, const QString &value);
    void ParameterChanged(QTableWidgetItem *item);

    TProject *m_project;
    TPublishProfile *m_shown = nullptr;
    bool m_filled = false;
    bool m_closing = false;
    QListWidget *m_profiles;
    QTabWidget *m_pages;
    QComboBox *m_milestones;
    QLineEdit *m_path;
    QListWidget *m_areas;
    QTableWidget *m_params;
    TOptionPages *m_options;
    QPushButton *m_add;
    QPushButton *m_remove;
    QPushButton *m_publish;
    QPushButton *m_close;
    QList<TPublishSheet *> m_sheets;
    QList<int> m_sheetAreas;
    QList<int> m_areaIds;
    QList<QWidget *> m_sheetTabs;
    Runner m_runner;
};
