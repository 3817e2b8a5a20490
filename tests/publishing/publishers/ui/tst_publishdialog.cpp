#include "PublishCommands.h"
#include "PublishHooks.h"
#include "PublishMenu.h"
#include "PublishTestSupport.h"
#include "ScriptedUserInteraction.h"
#include "TformMain.h"
#include "TformPublishProgress.h"
#include "TOptionPages.h"
#include "TformPublishSetup.h"
#include "TmoduleMain.h"
#include "TshtDocument.h"
#include "TshtMilestones.h"
#include "TshtParticipants.h"
#include "TshtRoadmap.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace {

void shot(QWidget *w, const QString &name)
{
    const QString folder = QStringLiteral(TW_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    QTest::qWait(20); // let pending layouts run
    QVERIFY(w->grab().save(folder + "/" + name));
}

// Two profiles, "Site" and the active "Docs".
struct DialogFixture : PublishFixture
{
    TPublishProfile *docs;
    DialogFixture()
    {
        docs = project.Profiles->Add();
        docs->Name = QStringLiteral("Docs");
        docs->Areas = {101, 104};
        docs->Milestone = m12->Uid();
        docs->PublishTo = QStringLiteral("../docs");
        docs->Parameters = {{"Company", "Acme"}, {"Year", "2026"}};
        project.Profiles->Active = QStringLiteral("Docs");
        addParticipant(QStringLiteral("Ann"), {});
        addParticipant(QStringLiteral("Bob"), {});
    }
};

int sheetTab(TformPublishSetup &d, const char *objectName)
{
    for (int i = 0; i < d.OptionPages()->count(); ++i)
        if (d.OptionPages()->widget(i)->objectName() == QLatin1String(objectName))
            return i;
    return -1;
}

} // namespace

class TestPublishDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { AppFolders::initialize(QStringLiteral(TW_RUNTIME_DIR), QStringLiteral("tarnwell-tests")); }
    void showsActiveProfile();
    void commitRules();
    void deletedMilestoneIsKept();
    void optionTabsFollowAreas();
    void parameters();
    void addRemoveAndClose();
    void publishButtonCommitsAndRuns();
    void sheetsLoadAndSave();
    void progressWindowCannotBeClosed();
    void runPublishReportsAndRestores();
    void mainWindowPublishMenu();
    void screenshotsOfSample();
};

void TestPublishDialog::showsActiveProfile()
{
    ScriptedUserInteraction ui;
    DialogFixture f;
    TformPublishSetup d(&f.project);
    QAbstractItemModelTester tester(d.MilestoneList()->model());
    QCOMPARE(d.windowTitle(), QStringLiteral("Publish Project"));
    QCOMPARE(d.ProfileList()->count(), 2);
    QCOMPARE(d.ProfileList()->currentRow(), 1);
    QCOMPARE(d.ShownProfile(), f.docs);
    QCOMPARE(d.MilestoneList()->count(), 4);
    QCOMPARE(d.MilestoneList()->itemText(0), QStringLiteral("<Publish all Milestones>"));
    QCOMPARE(d.MilestoneList()->itemText(2), QStringLiteral("1.2"));
    QCOMPARE(d.MilestoneList()->currentIndex(), 2);
    // 2.0 is internal (grey); 1.2 follows its public parent.
    QVERIFY(d.MilestoneList()->itemData(3, Qt::UserRole + 1).toBool());
    QVERIFY(!d.MilestoneList()->itemData(2, Qt::UserRole + 1).toBool());
    QCOMPARE(d.PathEdit()->text(), QStringLiteral("../docs"));
    QCOMPARE(d.AreaList()->count(), 5);
    QCOMPARE(d.AreaList()->item(1)->checkState(), Qt::Checked);  // Milestones
    QCOMPARE(d.AreaList()->item(0)->checkState(), Qt::Unchecked);
    QCOMPARE(d.ParameterGrid()->rowCount(), 2);
    QCOMPARE(d.ParameterGrid()->item(1, 1)->text(), QStringLiteral("2026"));
    QCOMPARE(d.OptionPages()->count(), 5);
    QVERIFY(d.RemoveButton()->isEnabled());
    QVERIFY(d.CloseButton()->isDefault());
}

void TestPublishDialog::commitRules()
{
    ScriptedUserInteraction ui;
    DialogFixture f;
    TformPublishSetup d(&f.project);
    d.MilestoneList()->setCurrentIndex(0);
    d.PathEdit()->setText(f.project.PublishPath); // the project's own path stores nothing
    d.AreaList()->item(2)->setCheckState(Qt::Checked);
    d.CommitProfile(f.docs);
    QVERIFY(f.docs->Milestone.isNull());
    QCOMPARE(f.docs->PublishTo, QString());
    QCOMPARE(f.docs->Areas, (QList<int>{101, 102, 104}));
    QCOMPARE(f.docs->Parameters.size(), 2);

    d.MilestoneList()->setCurrentIndex(3);
    d.PathEdit()->setText("out");
    // Choosing the other profile commits the shown one first.
    d.ProfileList()->setCurrentRow(0);
    QCOMPARE(d.ShownProfile(), f.profile);
    QCOMPARE(f.docs->Milestone, f.m2->Uid());
    QCOMPARE(f.docs->PublishTo, QStringLiteral("out"));
    QCOMPARE(d.PathEdit()->text(), f.project.PublishPath);
    // A profile without parameters shows one empty row, which commits as one parameter.
    QCOMPARE(d.ParameterGrid()->rowCount(), 1);
    d.CommitProfile(f.profile);
    QCOMPARE(f.profile->Parameters.size(), 1);
    QCOMPARE(f.profile->Parameters.at(0).Name, QString());
}

void TestPublishDialog::deletedMilestoneIsKept()
{
    ScriptedUserInteraction ui;
    DialogFixture f;
    const QUuid gone = QUuid::createUuid();
    f.docs->Milestone = gone;
    TformPublishSetup d(&f.project);
    QCOMPARE(d.MilestoneList()->currentIndex(), -1);
    d.CommitProfile(f.docs);
    QCOMPARE(f.docs->Milestone, gone);
}

void TestPublishDialog::optionTabsFollowAreas()
{
    ScriptedUserInteraction ui;
    DialogFixture f;
    TformPublishSetup d(&f.project);
    d.show();
    const int roadmapTab = sheetTab(d, "shtRoadmap");
    const int milestoneTab = sheetTab(d, "shtMilestones");
    QVERIFY(roadmapTab >= 0 && milestoneTab >= 0);
    QVERIFY(!d.OptionPages()->isTabVisible(roadmapTab));
    QVERIFY(d.OptionPages()->isTabVisible(milestoneTab));
    QVERIFY(d.OptionPages()->isTabVisible(d.OptionPages()->currentIndex()));
    d.AreaList()->item(2)->setCheckState(Qt::Checked);
    d.AreaList()->item(1)->setCheckState(Qt::Unchecked);
    QVERIFY(!d.OptionPages()->isTabVisible(roadmapTab)); // only when "Options" is chosen
    d.Pages()->setCurrentIndex(2);
    QVERIFY(d.OptionPages()->isTabVisible(roadmapTab));
    QVERIFY(!d.OptionPages()->isTabVisible(milestoneTab));
    QVERIFY(d.OptionPages()->isTabVisible(d.OptionPages()->currentIndex()));
    // A hidden area's options are still committed, not reset.
    d.findChild<TshtMilestones *>()->Options()->item(0)->setCheckState(Qt::Unchecked);
    d.CommitProfile(f.docs);
    QCOMPARE(f.docs->Areas, (QList<int>{102, 104}));
    QVERIFY(!f.docs->SettingsAs<TMilestonesPublishSettings>(101)->GenerateIndex);
}

void TestPublishDialog::parameters()
{
    ScriptedUserInteraction ui;
    DialogFixture f;
    TformPublishSetup d(&f.project);
    QTableWidget *grid = d.ParameterGrid();
    grid->item(1, 0)->setText("company"); // the same name in other letters
    QCOMPARE(ui.messages.size(), 1);
    QVERIFY(ui.messages.at(0).text.contains("exists already"));
    QCOMPARE(grid->item(1, 0)->text(), QStringLiteral("Year"));
    grid->item(1, 0)->setText("Region");
    QCOMPARE(ui.messages.size(), 1);
    d.findChild<QPushButton *>("AddParameter")->click();
    QCOMPARE(grid->rowCount(), 3);
    grid->item(2, 0)->setText("Owner");
    grid->item(2, 1)->setText("Ada");
    grid->setCurrentCell(0, 0);
    d.findChild<QPushButton *>("DeleteParameter")->click();
    d.CommitProfile(f.docs);
    QCOMPARE(f.docs->Parameters.size(), 2);
    QCOMPARE(f.docs->Parameters.at(0).Name, QStringLiteral("Region"));
    QCOMPARE(f.docs->Parameters.at(1).Value, QStringLiteral("Ada"));
}

void TestPublishDialog::addRemoveAndClose()
{
    ScriptedUserInteraction ui;
    DialogFixture f;
    {
        TformPublishSetup d(&f.project);
        ui.inputs.enqueue(QStringLiteral("   "));
        d.AddProfile();
        QCOMPARE(f.project.Profiles->Count(), 2);
        ui.inputs.enqueue(QStringLiteral("Nightly "));
        d.AddProfile();
        QCOMPARE(ui.prompts.last(), QStringLiteral("Name for new profile:"));
        QCOMPARE(f.project.Profiles->Count(), 3);
        QCOMPARE(f.project.Profiles->Item(2)->Name, QStringLiteral("Nightly "));
        QCOMPARE(d.ShownProfile(), f.project.Profiles->Item(2));

        ui.confirmations.enqueue(UserInteraction::Cancel);
        d.RemoveProfile();
        QCOMPARE(f.project.Profiles->Count(), 3);
        for (int i = 0; i < 3; ++i) {
            d.ProfileList()->setCurrentRow(0);
            ui.confirmations.enqueue(UserInteraction::Yes);
            d.RemoveProfile();
        }
        QVERIFY(ui.confirmTexts.last().startsWith("Do you really want to remove the selected Profile?"));
        QCOMPARE(f.project.Profiles->Count(), 0);
        QCOMPARE(d.ShownProfile(), nullptr);
        QVERIFY(d.Pages()->isHidden());
        QVERIFY(!d.RemoveButton()->isEnabled());
        QVERIFY(!d.PublishButton()->isEnabled());

        ui.inputs.enqueue(QStringLiteral("Fresh"));
        d.AddProfile();
        d.PathEdit()->setText("fresh-out");
        d.CloseButton()->click();
    }
    // Closing committed the shown profile and wrote "publish.xml".
    const QString xml = PublishFixture::read(f.project.StoreFolder + "/publish.xml");
    QVERIFY2(xml.contains("name=\"Fresh\""), qPrintable(xml));
    QVERIFY(xml.contains("publish-to=\"fresh-out\""));
    QVERIFY(!xml.contains("name=\"Docs\""));
}

void TestPublishDialog::publishButtonCommitsAndRuns()
{
    ScriptedUserInteraction ui;
    DialogFixture f;
    TformPublishSetup d(&f.project);
    TPublishProfile *ran = nullptr;
    QString pathAtRun;
    d.SetRunner([&](QWidget *, TProject *, TPublishProfile *p) {
        ran = p;
        pathAtRun = p->PublishTo;
    });
    d.PathEdit()->setText("elsewhere");
    d.PublishButton()->click();
    QCOMPARE(ran, f.docs);
    QCOMPARE(pathAtRun, QStringLiteral("elsewhere"));
}

void TestPublishDialog::sheetsLoadAndSave()
{
    ScriptedUserInteraction ui;
    DialogFixture f;
    auto *ps = f.profile->SettingsAs<TParticipantsPublishSettings>(100);
    ps->LimitParticipants = {f.project.Participants->Item(1)->Uid()};
    ps->LimitBetween = true;
    f.profile->SettingsAs<TRoadmapsPublishSettings>(102)->GroupBy = TRoadmapsPublishSettings::gbType;
    f.profile->SettingsAs<TMilestonesPublishSettings>(101)->TemplateText = "%HEADER\nmine\n%END\n";
    TformPublishSetup d(&f.project);
    d.ProfileList()->setCurrentRow(0);

    auto *participants = d.findChild<TshtParticipants *>();
    QCOMPARE(participants->Participants()->count(), 2);
    QCOMPARE(participants->Participants()->item(1)->checkState(), Qt::Checked);
    QCOMPARE(participants->Participants()->item(0)->checkState(), Qt::Unchecked);
    QVERIFY(participants->LimitFrom()->isEnabled());
    // A blank template text shows the default template.
    QVERIFY(participants->TemplateText().contains("%REPEAT"));
    auto *milestones = d.findChild<TshtMilestones *>();
    QCOMPARE(milestones->TemplateText(), QStringLiteral("%HEADER\nmine\n%END\n"));
    auto *roadmap = d.findChild<TshtRoadmap *>();
    QCOMPARE(roadmap->GroupBy()->currentIndex(), 1);
    QCOMPARE(d.findChildren<TshtDocument *>().size(), 2);
    QVERIFY(!d.findChildren<TshtDocument *>().at(0)->PageTemplateButton()->isEnabled());

    participants->Participants()->item(0)->setCheckState(Qt::Checked);
    participants->LimitBetween()->setChecked(false);
    QVERIFY(!participants->LimitFrom()->isEnabled());
    roadmap->GroupBy()->setCurrentIndex(0);
    milestones->Options()->item(1)->setCheckState(Qt::Unchecked);
    d.CommitProfile(f.profile);
    QCOMPARE(ps->LimitParticipants.size(), 2);
    QVERIFY(!ps->LimitBetween);
    QVERIFY(ps->TemplateText.contains("%REPEAT"));
    QCOMPARE(f.profile->SettingsAs<TRoadmapsPublishSettings>(102)->GroupBy, int(TRoadmapsPublishSettings::gbCategory));
    QVERIFY(!f.profile->SettingsAs<TMilestonesPublishSettings>(101)->IncludeLinks);
    QVERIFY(f.profile->SettingsAs<TMilestonesPublishSettings>(101)->GenerateIndex);
}

void TestPublishDialog::progressWindowCannotBeClosed()
{
    TformPublishProgress progress;
    progress.show();
    QVERIFY(QTest::qWaitForWindowExposed(&progress));
    QCOMPARE(progress.windowTitle(), QStringLiteral("Publishing..."));
    QVERIFY(!(progress.windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(progress.size(), QSize(323, 124));
    progress.SetMaximum(4);
    progress.SetMilestone("1.2");
    progress.SetSection("Participants");
    progress.SetItem("Ada Lovelace", true);
    QCOMPARE(progress.Bar()->value(), 1);
    QCOMPARE(progress.MilestoneLabel()->text(), QStringLiteral("1.2"));
    progress.close();
    QTest::keyClick(&progress, Qt::Key_Escape);
    QVERIFY(progress.isVisible());
    shot(&progress, "publish-progress.png");
    progress.MayClose = true;
    progress.close();
    QVERIFY(!progress.isVisible());
}

void TestPublishDialog::runPublishReportsAndRestores()
{
    ScriptedUserInteraction ui;
    DialogFixture f;
    QWidget window;
    window.setWindowTitle("Tarnwell - Fixture");
    window.show();
    f.addRoadmap("Plan", {}, {});
    PublishCommands::RunPublish(&window, &f.project, f.profile);
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.messages.at(0).text, QStringLiteral("Project has been published."));
    QCOMPARE(window.windowTitle(), QStringLiteral("Tarnwell - Fixture"));
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(QFileInfo::exists(f.site() + "/1/Roadmaps/Plan.html"));

    f.profile->Milestone = QUuid::createUuid();
    PublishCommands::RunPublish(&window, &f.project, f.profile);
    QVERIFY(ui.messages.last().text.contains("has not been found"));

    f.profile->Milestone = QUuid();
    f.profile->PublishTo = ".";
    PublishCommands::RunPublish(&window, &f.project, f.profile);
    QCOMPARE(ui.messages.last().kind, mkProblem);
    QVERIFY(ui.messages.last().text.contains("would delete the project"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Tarnwell - Fixture"));
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(QFileInfo::exists(f.project.StoreFolder));
}

void TestPublishDialog::mainWindowPublishMenu()
{
    ScriptedUserInteraction ui;
    DialogFixture f;
    f.project.SaveProject(true);
    PublishCommands::RegisterPublishCommands();
    TmoduleMain module;
    TformMain window(&module);
    window.show();
    QVERIFY(window.Project()->OpenProject(f.root()));
    auto *menu = window.findChild<PublishMenu *>("PublishMenu");
    QVERIFY(menu);
    QMenu *active = menu->ActiveProfileMenu();
    QCOMPARE(active->actions().size(), 2);
    QVERIFY(active->actions().at(1)->isChecked()); // Docs
    active->actions().at(0)->trigger();
    QCOMPARE(window.Project()->Profiles->Active, QStringLiteral("Site"));
    QList<QAction *> publishNow;
    for (QAction *a : menu->actions())
        if (a->objectName() == "PublishProfile")
            publishNow.append(a);
    QCOMPARE(publishNow.size(), 2);
    QCOMPARE(publishNow.at(0)->text(), QStringLiteral("Site"));
    module.updateActions();
    QVERIFY(module.Act_Project_Publish->isEnabled());
    menu->popup(window.mapToGlobal(QPoint(40, 40)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    shot(menu, "publish-menu.png");
    menu->hide();
    const QString caption = window.windowTitle();
    publishNow.at(0)->trigger();
    QCOMPARE(window.windowTitle(), caption);
    QCOMPARE(ui.messages.last().text, QStringLiteral("Project has been published."));
    QVERIFY(QFileInfo::exists(f.site() + "/1/index.html"));
}

void TestPublishDialog::screenshotsOfSample()
{
    ScriptedUserInteraction ui;
    QTemporaryDir dir;
    QProcess::execute("cp", {"-a", QStringLiteral(TW_SOURCE_DIR "/examples/sample"), dir.path()});
    TProject project;
    QVERIFY(project.OpenProject(dir.path() + "/sample"));
    TformPublishSetup d(&project);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    shot(&d, "publish-dialog.png");
    d.Pages()->setCurrentIndex(1);
    shot(&d, "publish-dialog-parameters.png");
    d.Pages()->setCurrentIndex(2);
    for (const char *name : {"shtParticipants", "shtMilestones", "shtRoadmap", "shtDocument"}) {
        d.OptionPages()->setCurrentIndex(sheetTab(d, name));
        shot(&d, QStringLiteral("publish-dialog-%1.png").arg(QLatin1String(name)));
    }
    d.MilestoneList()->showPopup();
    shot(d.MilestoneList()->view()->window(), "publish-dialog-milestones.png");
    d.MilestoneList()->hidePopup();
    d.CloseButton()->click();
}

QTEST_MAIN(TestPublishDialog)
#include "tst_publishdialog.moc"
