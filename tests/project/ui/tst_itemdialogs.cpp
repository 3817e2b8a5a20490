/*
 * Qt Test suite for the item property dialogs, driven mostly through ItemPropertyDialogs::edit. A
 * typical test builds a Fixture project, builds its tree if node checks follow, and arms a
 * WhenModal script before calling edit. The script must exist first because edit blocks in the
 * dialog's exec() until it closes, and the script runs from inside that loop. Afterwards the test
 * checks edit's accepted result, whether the script ran, and the item fields and tree node text.
 * Nested dialogs get their own WhenModal, with the outer dialog passed as notThis so the outer
 * form is not matched again. A few tests drive forms directly with LoadItem and StoreItem and
 * never call exec().
 */
#include "DateTimeUtils.h"
#include "DialogTestSupport.h"
#include "ItemPropertyDialogs.h"
#include "ItemStatus.h"
#include "TMilestoneChoice.h"
#include "TformEditor_CodeReview.h"
#include "TformEditor_CodeReview_File.h"
#include "TformEditor_IssueList.h"
#include "TformEditor_Milestone.h"
#include "TformEditor_Package.h"
#include "TformEditor_Participant.h"
#include "TformEditor_Procedure.h"
#include "TformEditor_Roadmap.h"
#include "TformEditor_TaskList.h"
#include "WidgetUserInteraction.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace DialogTest;

namespace {

// The item of a kind named in a data table, added to the fixture's project.
TBaseStructItem *addItem(Fixture &f, const QString &kind)
{
    // Any kind not listed below yields nullptr, so every data row must name one of these
    // spellings.
    TProject &p = f.project;
    if (kind == QLatin1String("participant"))
        return p.Participants->Add();
    if (kind == QLatin1String("milestone"))
        return p.Milestones->Add();
    if (kind == QLatin1String("roadmap"))
        return p.Roadmaps->Add();
    if (kind == QLatin1String("package"))
        return p.Packages->Add();
    if (kind == QLatin1String("tasklist"))
        return p.TaskLists->Add();
    if (kind == QLatin1String("issuelist"))
        return p.IssueLists->Add();
    if (kind == QLatin1String("procedure"))
        return p.Procedures->Add();
    if (kind == QLatin1String("codereview"))
        return p.CodeReviews->Add();
    return nullptr;
}

} // namespace

// Each private slot runs as one test case, and a slot named with _data supplies the rows that the
// slot of the same base name reads with QFETCH.
class TestItemDialogs : public QObject
{
    Q_OBJECT

private slots:
    void requiredTextEnablesOk_data();
    void requiredTextEnablesOk();
    void milestoneItemsWriteBack_data();
    void milestoneItemsWriteBack();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void taskListPreselectsSubMilestoneAndNoneEmptiesColumn();
    void deletedMilestoneReferenceShowsNoSelection();
    void participantWriteBackWithColour();
    void participantSystemColourKeptWhenUntouched();
    void milestonePlanDateMovesEffectiveDate();
    void milestoneWriteBackMovesNode();
    void subMilestoneFormDisablesTopLevelControls();
    void subMilestoneAddKeptWhenOuterCancelled();
    void subMilestoneAddCancelledIsDeleted();
    void subMilestoneEditAndRemove();
    void fileChooserSearch_data();
    void fileChooserSearch();
    void fileChooserOkFollowsUserPick();
    void codeReviewNewChoosesFile();
    void codeReviewExistingFileIsFixed();
    void addThroughTheSeam_data();
    void addThroughTheSeam();
};

// Each row pairs an item kind with the object name of the line edit whose text gates the "ok"
// button.
void TestItemDialogs::requiredTextEnablesOk_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("required");
    QTest::newRow("participant") << "participant" << "fullname";
    QTest::newRow("milestone") << "milestone" << "version";
    QTest::newRow("roadmap") << "roadmap" << "title";
    QTest::newRow("package") << "package" << "title";
    QTest::newRow("tasklist") << "tasklist" << "title";
    QTest::newRow("issuelist") << "issuelist" << "title";
    QTest::newRow("procedure") << "procedure" << "title";
}

// Records the OK state three times: on a fresh item, after whitespace only, and after " x ". The
// expected "0","0","1" shows the check ignores surrounding blanks but accepts any other character.
void TestItemDialogs::requiredTextEnablesOk()
{
    QFETCH(QString, kind);
    QFETCH(QString, required);
    Fixture f;
    TBaseStructItem *item = addItem(f, kind);
    QStringList states;
    QString caption;
    // QDialog as the type matches whichever dialog edit opens, because qobject_cast succeeds for
    // every QDialog subclass.
    WhenModal<QDialog> script([&](QDialog *d) {
        caption = d->windowTitle();
        auto *ok = d->findChild<QPushButton *>(QStringLiteral("ok"));
        auto *edit = d->findChild<QLineEdit *>(required);
        QVERIFY(ok && edit);
        states << QString::number(ok->isEnabled());
        edit->setText(QStringLiteral("   "));
        states << QString::number(ok->isEnabled());
        edit->setText(QStringLiteral(" x "));
        states << QString::number(ok->isEnabled());
        d->reject();
    });
    // The script rejects the dialog, so edit must report false.
    QVERIFY(!ItemPropertyDialogs::edit(nullptr, item));
    QVERIFY(script.ran());
    QCOMPARE(states, (QStringList{"0", "0", "1"}));
    QVERIFY(caption.endsWith(QLatin1String(" Editor")));
}

void TestItemDialogs::milestoneItemsWriteBack_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("hasStatus");
    QTest::addColumn<bool>("hasComment");
    QTest::addColumn<QString>("column"); // expected second column of the node
    // The expected column is the node's second text: the status name for kinds with a status
    // (index 5 is set, shown as "Review"), otherwise the milestone's full version "2.1".
    QTest::newRow("roadmap") << "roadmap" << true << true << "Review";
    QTest::newRow("package") << "package" << true << true << "Review";
    QTest::newRow("tasklist") << "tasklist" << false << true << "2.1";
    QTest::newRow("issuelist") << "issuelist" << false << true << "2.1";
    QTest::newRow("procedure") << "procedure" << false << false << "2.1";
}

void TestItemDialogs::milestoneItemsWriteBack()
{
    QFETCH(QString, kind);
    QFETCH(bool, hasStatus);
    QFETCH(bool, hasComment);
    QFETCH(QString, column);
    Fixture f;
    auto *item = static_cast<TMilestoneRefItem *>(addItem(f, kind));
    // The reference is set before buildTree so the dialog can preselect "1" and the node starts
    // out under that milestone.
    item->SetMilestone(f.m1->Uid());
    f.buildTree();

    WhenModal<TMilestoneItemDialog> script([&](TMilestoneItemDialog *d) {
        // A screenshot per kind is written to the build folder for visual inspection; the check
        // does not depend on it.
        d->grab().save(QStringLiteral(TW_BINARY_DIR "/") + kind + QStringLiteral("-dialog.png"));
        QCOMPARE(d->milestoneChoice()->combo()->currentText(), QStringLiteral("1"));
        QCOMPARE(d->statusCombo() != nullptr, hasStatus);
        QCOMPARE(d->commentMemo() != nullptr, hasComment);
        // The choices: every milestone's full version, sub-milestones after theirs.
        QStringList entries;
        for (int i = 0; i < d->milestoneChoice()->combo()->count(); ++i)
            entries << d->milestoneChoice()->combo()->itemText(i);
        // This order fixes the index used below: index 2 is sub-milestone "2.1".
        QCOMPARE(entries, (QStringList{"1", "2", "2.1"}));
        d->titleEdit()->setText(QStringLiteral(" New title"));
        // Status and comment widgets exist only for some kinds, as the hasStatus and hasComment
        // columns just confirmed, so each is touched only when present.
        if (d->statusCombo())
            d->statusCombo()->setCurrentIndex(5);
        if (d->commentMemo())
            d->commentMemo()->setPlainText(QStringLiteral("line 1\nline 2"));
        d->milestoneChoice()->combo()->setCurrentIndex(2);
        // click() fails the script if "ok" is missing or disabled, which would leave the dialog
        // open and make WhenModal reject it and mark failed.
        click(d, "ok");
    });
    QVERIFY(ItemPropertyDialogs::edit(nullptr, item));
    QVERIFY(script.ran());
    // Index 2 chose m21, so both its Uid and its full version "2.1" must be written back.
    QCOMPARE(item->MilestoneUid, f.m21->Uid());
    QCOMPARE(item->MilestoneName, QStringLiteral("2.1"));
    QCOMPARE(item->GetCaption(), QStringLiteral(" New title")); // as typed, not trimmed
    // Each cast checks only the fields that type owns; a procedure has no status or comment to
    // check.
    if (auto *r = dynamic_cast<TRoadmap *>(item)) {
        QCOMPARE(r->Status, 5);
        QCOMPARE(r->Comment, QStringLiteral("line 1\nline 2"));
    }
    if (auto *t = dynamic_cast<TTaskList *>(item))
        QCOMPARE(t->Comment, QStringLiteral("line 1\nline 2"));
    if (auto *k = dynamic_cast<TPackage *>(item))
        QCOMPARE(k->Status, 5);
    // The node is looked up after edit returns, so caption and column prove the tree was refreshed
    // by the write-back, not only the item.
    const TStructNode *n = f.node(item);
    QVERIFY(n);
    QCOMPARE(n->Caption, QStringLiteral(" New title"));
    QCOMPARE(n->Text, column);
}

void TestItemDialogs::cancelChangesNothing_data()
{
    QTest::addColumn<QString>("kind");
    // Unlike the required-text rows, these include "codereview" and leave out package and
    // issuelist.
    for (const char *k : {"participant", "milestone", "roadmap", "tasklist", "procedure", "codereview"})
        QTest::newRow(k) << QString::fromLatin1(k);
}

void TestItemDialogs::cancelChangesNothing()
{
    QFETCH(QString, kind);
    Fixture f;
    TBaseStructItem *item = addItem(f, kind);
    f.buildTree();
    const QString before = item->GetCaption();
    WhenModal<QDialog> script([&](QDialog *d) {
        // Only editable fields are changed, matching what a user could type before pressing
        // cancel.
        for (QLineEdit *e : d->findChildren<QLineEdit *>())
            if (!e->isReadOnly())
                e->setText(QStringLiteral("changed"));
        click(d, "cancel");
    });
    QVERIFY(!ItemPropertyDialogs::edit(nullptr, item));
    QVERIFY(script.ran());
    // Cancel must leave the item untouched even though every editable field held "changed".
    QCOMPARE(item->GetCaption(), before);
}

void TestItemDialogs::taskListPreselectsSubMilestoneAndNoneEmptiesColumn()
{
    Fixture f;
    auto *list = static_cast<TTaskList *>(f.project.TaskLists->Add());
    list->Title = QStringLiteral("Jobs");
    list->SetMilestone(f.m21->Uid());
    f.buildTree();
    // The tree shows the sub-milestone's full version before the dialog opens, so the later empty
    // column is the dialog's doing.
    QCOMPARE(f.node(list)->Text, QStringLiteral("2.1"));

    QString preselected;
    WhenModal<TformEditor_TaskList> script([&](TformEditor_TaskList *d) {
        preselected = d->milestoneChoice()->combo()->currentText();
        // The "milestoneNone" button sits on the choice widget, not on the dialog, so it is looked
        // up there; it clears the combo to index -1.
        click(d->milestoneChoice(), "milestoneNone");
        QCOMPARE(d->milestoneChoice()->combo()->currentIndex(), -1);
        click(d, "ok");
    });
    QVERIFY(ItemPropertyDialogs::edit(nullptr, list));
    QVERIFY(script.ran());
    QCOMPARE(preselected, QStringLiteral("2.1"));
    // A cleared choice is written back as a null Uid, which empties the node's second column while
    // its caption stays.
    QVERIFY(list->MilestoneUid.isNull());
    QCOMPARE(f.node(list)->Text, QString());
    QCOMPARE(f.node(list)->Caption, QStringLiteral("Jobs"));
}

void TestItemDialogs::deletedMilestoneReferenceShowsNoSelection()
{
    Fixture f;
    auto *roadmap = static_cast<TRoadmap *>(f.project.Roadmaps->Add());
    roadmap->Title = QStringLiteral("Plan");
    // A fresh random Uid matches no milestone in the project, standing for a reference to a
    // deleted one.
    roadmap->MilestoneUid = QUuid::createUuid();
    int shown = 0;
    WhenModal<TformEditor_Roadmap> script([&](TformEditor_Roadmap *d) {
        shown = d->milestoneChoice()->combo()->currentIndex();
        click(d, "ok");
    });
    QVERIFY(ItemPropertyDialogs::edit(nullptr, roadmap));
    // No entry can match, so the combo shows no selection, and pressing OK writes that empty
    // choice back as a null Uid.
    QCOMPARE(shown, -1);
    QVERIFY(roadmap->MilestoneUid.isNull());
}

void TestItemDialogs::participantWriteBackWithColour()
{
    Fixture f;
    f.alice->Nick = QStringLiteral("al");
    // With red in the low byte, 0x0000FF loads as QColor(255, 0, 0).
    f.alice->Color = 0x0000FF; // red as $00BBGGRR
    f.buildTree();
    QColor preset;
    WhenModal<TformEditor_Participant> script([&](TformEditor_Participant *d) {
        d->grab().save(QStringLiteral(TW_BINARY_DIR "/participant-dialog.png"));
        QCOMPARE(d->nickEdit()->text(), QStringLiteral("al"));
        QCOMPARE(d->color(), QColor(255, 0, 0));
        d->fullnameEdit()->setText(QStringLiteral("Alice Smith"));
        d->companyCombo()->setEditText(QStringLiteral("Acme"));
        d->emailEdit()->setText(QStringLiteral("a@example.org"));
        d->commentMemo()->setPlainText(QStringLiteral("note"));
        // Armed inside the outer script before the colour panel is clicked, because that click
        // blocks in the colour dialog's own exec().
        WhenModal<QColorDialog> colors([&](QColorDialog *c) {
            preset = c->currentColor();
            c->setCurrentColor(QColor(0, 128, 255));
            c->accept();
        });
        d->colorPanel()->click();
        QVERIFY(colors.ran());
        QCOMPARE(d->color(), QColor(0, 128, 255));
        click(d, "ok");
    });
    QVERIFY(ItemPropertyDialogs::edit(nullptr, f.alice));
    QVERIFY(script.ran());
    QCOMPARE(preset, QColor(255, 0, 0));
    QCOMPARE(f.alice->Fullname, QStringLiteral("Alice Smith"));
    QCOMPARE(f.alice->Company, QStringLiteral("Acme"));
    QCOMPARE(f.alice->Email, QStringLiteral("a@example.org"));
    QCOMPARE(f.alice->Comment, QStringLiteral("note"));
    // QColor(0, 128, 255) stored as $00BBGGRR: blue FF, green 80, red 00 give 0xFF8000.
    QCOMPARE(f.alice->Color, qint32(0xFF8000));
    QCOMPARE(f.node(f.alice)->Caption, QStringLiteral("Alice Smith"));
}

void TestItemDialogs::participantSystemColourKeptWhenUntouched()
{
    Fixture f;
    // Only the high bit marks this as not an RGB value, so loading and storing unchanged must
    // round-trip it exactly.
    f.alice->Color = qint32(0x80000005); // a system colour, not an RGB value
    TformEditor_Participant d;
    d.LoadItem(f.alice);
    d.StoreItem(f.alice);
    QCOMPARE(f.alice->Color, qint32(0x80000005));
    d.setColor(QColor(1, 2, 3));
    d.StoreItem(f.alice);
    // Once a real colour is set, it is packed as $00BBGGRR: QColor(1, 2, 3) becomes 0x030201.
    QCOMPARE(f.alice->Color, qint32(0x030201));
}

void TestItemDialogs::milestonePlanDateMovesEffectiveDate()
{
    Fixture f;
    auto *m = static_cast<TMilestone *>(f.project.Milestones->Add());
    // Dates are day counts as doubles, so adding 0.5 puts the time at noon.
    m->PlanDate = DateTimeUtils::fromDate(QDate(2026, 2, 10)) + 0.5; // noon survives when untouched
    m->EffectDate = DateTimeUtils::fromDate(QDate(2026, 2, 20));
    {
        TformEditor_Milestone d;
        d.LoadItem(m);
        // Loading the plan date leaves the effective date alone.
        QCOMPARE(d.effectDateEdit()->date(), QDate(2026, 2, 20));
        d.planDateEdit()->setDate(QDate(2026, 3, 1));
        // Moving the plan date drags the effective date to the same day, while moving the
        // effective date below leaves the plan date alone.
        QCOMPARE(d.effectDateEdit()->date(), QDate(2026, 3, 1));
        d.effectDateEdit()->setDate(QDate(2026, 3, 15));
        QCOMPARE(d.planDateEdit()->date(), QDate(2026, 3, 1));
        d.versionEdit()->setText(QStringLiteral("3"));
        d.StoreItem(m);
    }
    // Touched pickers store whole days, so the noon fraction is gone here.
    QCOMPARE(m->PlanDate, DateTimeUtils::fromDate(QDate(2026, 3, 1)));
    QCOMPARE(m->EffectDate, DateTimeUtils::fromDate(QDate(2026, 3, 15)));

    // Untouched pickers keep the stored values, time of day and missing dates (0) included.
    m->PlanDate = DateTimeUtils::fromDate(QDate(2026, 2, 10)) + 0.5;
    // Zero stands for a missing date; an untouched picker must not turn it into a real date.
    m->EffectDate = 0;
    TformEditor_Milestone d;
    d.LoadItem(m);
    d.StoreItem(m);
    QCOMPARE(m->PlanDate, DateTimeUtils::fromDate(QDate(2026, 2, 10)) + 0.5);
    QCOMPARE(m->EffectDate, 0.0);
}

void TestItemDialogs::milestoneWriteBackMovesNode()
{
    Fixture f;
    f.buildTree();
    // m1 is internal and m2 public, so after buildTree they sit under different folder nodes.
    QVERIFY(f.node(f.m1)->Parent->Folder());
    const TStructNode *internalFolder = f.node(f.m1)->Parent;
    const TStructNode *publicFolder = f.node(f.m2)->Parent;
    QVERIFY(internalFolder != publicFolder);
    WhenModal<TformEditor_Milestone> script([&](TformEditor_Milestone *d) {
        d->grab().save(QStringLiteral(TW_BINARY_DIR "/milestone-dialog.png"));
        QCOMPARE(d->typeCombo()->currentText(), QStringLiteral("Internal"));
        QCOMPARE(d->dividerEdit()->text(), QStringLiteral("."));
        d->versionEdit()->setText(QStringLiteral("1.0"));
        // Index 1 switches the milestone to public, which on write-back must move its node under
        // the public folder captured above.
        d->typeCombo()->setCurrentIndex(1);
        d->statusCombo()->setCurrentIndex(2);
        d->codeEdit()->setText(QStringLiteral("Otter"));
        d->dividerEdit()->setText(QStringLiteral("-"));
        // Clearing the divider must keep OK enabled, then a real divider is typed so the stored
        // value can be checked.
        d->dividerEdit()->clear(); // the divider is not required
        QVERIFY(d->okButton()->isEnabled());
        d->dividerEdit()->setText(QStringLiteral("-"));
        click(d, "ok");
    });
    QVERIFY(ItemPropertyDialogs::edit(nullptr, f.m1));
    QVERIFY(f.m1->IsPublic);
    QCOMPARE(f.m1->Status, 2);
    QCOMPARE(f.m1->Codename, QStringLiteral("Otter"));
    QCOMPARE(f.m1->Divider, QStringLiteral("-"));
    const TStructNode *n = f.node(f.m1);
    QCOMPARE(n->Parent, publicFolder);
    QCOMPARE(n->Caption, QStringLiteral("1.0"));
    // The node's second column shows the status name for the index chosen in the dialog.
    QCOMPARE(n->Text, StatusNameOf(2));
}

void TestItemDialogs::subMilestoneFormDisablesTopLevelControls()
{
    Fixture f;
    f.buildTree();
    WhenModal<TformEditor_Milestone> script([&](TformEditor_Milestone *d) {
        // For a sub-milestone the type, sub-list, add button and divider are disabled, while the
        // version stays editable.
        QVERIFY(!d->typeCombo()->isEnabled());
        QVERIFY(!d->subList()->isEnabled());
        QVERIFY(!d->addButton()->isEnabled());
        QVERIFY(!d->dividerEdit()->isEnabled());
        QVERIFY(d->versionEdit()->isEnabled());
        d->versionEdit()->setText(QStringLiteral("9"));
        click(d, "ok");
    });
    QVERIFY(ItemPropertyDialogs::edit(nullptr, f.m21));
    // The full version joins the parent's "2" with the new "9", giving "2.9".
    QCOMPARE(f.m21->FullVersion(), QStringLiteral("2.9"));
    // Still below its milestone, not moved into a system folder.
    QCOMPARE(f.node(f.m21)->Parent, f.node(f.m2));
    QCOMPARE(f.node(f.m21)->Caption, QStringLiteral("9"));
}

void TestItemDialogs::subMilestoneAddKeptWhenOuterCancelled()
{
    Fixture f;
    f.buildTree();
    QStringList listed;
    QString selected;
    WhenModal<TformEditor_Milestone> outer([&](TformEditor_Milestone *d) {
        // The outer editor is passed as notThis, since it is still the active modal widget until
        // the sub-editor opens and would otherwise match at once.
        WhenModal<TformEditor_Milestone> inner(
            [&](TformEditor_Milestone *sub) {
                QVERIFY(!sub->typeCombo()->isEnabled());
                sub->versionEdit()->setText(QStringLiteral("2"));
                click(sub, "ok");
            },
            d);
        click(d, "addSub");
        QVERIFY(inner.ran());
        for (int i = 0; i < d->subList()->count(); ++i)
            listed << d->subList()->item(i)->text();
        selected = d->subList()->currentItem() ? d->subList()->currentItem()->text() : QString();
        QVERIFY(d->editButton()->isEnabled());
        click(d, "cancel");
    });
    QVERIFY(!ItemPropertyDialogs::edit(nullptr, f.m2));
    QVERIFY(outer.ran());
    // The list shows the existing sub-milestone "1" and the new "2", with the new one selected,
    // which enables the edit button.
    QCOMPARE(listed, (QStringList{"1", "2"}));
    QCOMPARE(selected, QStringLiteral("2"));
    // Adding a sub-milestone acts at once, so cancelling the outer dialog keeps it in the
    // collection and in the tree.
    QCOMPARE(f.m2->SubMilestones->Count(), 2);
    QCOMPARE(f.m2->SubMilestones->Milestone(1)->FullVersion(), QStringLiteral("2.2"));
    // The tree shows it at once.
    QCOMPARE(int(f.node(f.m2)->Children.size()), 2);
    QCOMPARE(f.node(f.m2)->Children.at(1)->Caption, QStringLiteral("2"));
}

void TestItemDialogs::subMilestoneAddCancelledIsDeleted()
{
    Fixture f;
    f.buildTree();
    int listed = -1;
    WhenModal<TformEditor_Milestone> outer([&](TformEditor_Milestone *d) {
        // Cancelling the sub-editor must discard the sub-milestone created for it.
        WhenModal<TformEditor_Milestone> inner([&](TformEditor_Milestone *sub) { click(sub, "cancel"); }, d);
        click(d, "addSub");
        QVERIFY(inner.ran());
        listed = d->subList()->count();
        click(d, "ok");
    });
    QVERIFY(ItemPropertyDialogs::edit(nullptr, f.m2));
    // Only the fixture's single sub-milestone 2.1 is left, in the list, the collection and the
    // tree.
    QCOMPARE(listed, 1);
    QCOMPARE(f.m2->SubMilestones->Count(), 1);
    QCOMPARE(int(f.node(f.m2)->Children.size()), 1);
}

void TestItemDialogs::subMilestoneEditAndRemove()
{
    Fixture f;
    auto *m22 = static_cast<TMilestone *>(f.m2->SubMilestones->Add());
    m22->Version = QStringLiteral("2");
    f.buildTree();
    QList<bool> states;
    QStringList afterEdit;
    WhenModal<TformEditor_Milestone> outer([&](TformEditor_Milestone *d) {
        // Without a selection both edit and remove are disabled; selecting row 0 enables both.
        states << d->editButton()->isEnabled() << d->removeButton()->isEnabled();
        d->subList()->setCurrentRow(0);
        states << d->editButton()->isEnabled() << d->removeButton()->isEnabled();
        WhenModal<TformEditor_Milestone> inner(
            [&](TformEditor_Milestone *sub) {
                QCOMPARE(sub->versionEdit()->text(), QStringLiteral("1"));
                sub->versionEdit()->setText(QStringLiteral("1b"));
                click(sub, "ok");
            },
            d);
        click(d, "editSub");
        QVERIFY(inner.ran());
        afterEdit << d->subList()->item(0)->text();
        click(d, "removeSub");
        // After removal nothing is selected, so both buttons go disabled until row 0 is selected
        // again.
        states << d->editButton()->isEnabled() << d->removeButton()->isEnabled();
        afterEdit << QString::number(d->subList()->count()) << d->subList()->item(0)->text();
        d->subList()->setCurrentRow(0);
        states << d->editButton()->isEnabled();
        click(d, "cancel");
    });
    QVERIFY(!ItemPropertyDialogs::edit(nullptr, f.m2));
    QVERIFY(outer.ran());
    // The seven values follow the order appended above: none selected, row 0 selected, after
    // removal, then edit after reselecting.
    QCOMPARE(states, (QList<bool>{false, false, true, true, false, false, true}));
    // "1b" is the edited row 0; after removal one row is left, holding m22's version "2".
    QCOMPARE(afterEdit, (QStringList{"1b", "1", "2"}));
    // Removal acted at once, on the collection and the tree.
    QCOMPARE(f.m2->SubMilestones->Count(), 1);
    QCOMPARE(f.m2->SubMilestones->Milestone(0), m22);
    QCOMPARE(int(f.node(f.m2)->Children.size()), 1);
    QCOMPARE(f.node(f.m2)->Children.at(0)->Data, static_cast<TStructObject *>(m22));
}

void TestItemDialogs::fileChooserSearch_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("selected");
    // Patterns are matched against whole paths, ignoring case, and the first matching entry in
    // list order is selected; an empty expected value means no selection.
    QTest::newRow("star txt: first .txt entry") << "*.txt" << "src/a.txt";
    QTest::newRow("upper case pattern") << "*.TXT" << "src/a.txt";
    QTest::newRow("exact name") << "main" << "main";
    QTest::newRow("exact name with extension") << "main.c" << "main.c";
    QTest::newRow("prefix alone matches nothing") << "mai" << "";
    QTest::newRow("question mark") << "src/?.txt" << "src/a.txt";
    QTest::newRow("star in the middle") << "z*t" << "zeta.txt";
}

void TestItemDialogs::fileChooserSearch()
{
    QFETCH(QString, pattern);
    QFETCH(QString, selected);
    TformEditor_CodeReview_File d;
    d.SetFiles({"main", "main.c", "src/a.txt", "src/b.txt", "zeta.txt"});
    d.show();
    // The chooser is shown modeless here, so no WhenModal is needed and keys can be sent straight
    // to its search field.
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QVERIFY(d.searchEdit()->hasFocus());
    QTest::keyClicks(d.searchEdit(), pattern);
    // A bare prefix such as "mai" selects nothing, because the whole path must match the pattern.
    QCOMPARE(d.SelectedFile(), selected);
    // Selection by search alone does not enable "OK".
    QVERIFY(!d.okButton()->isEnabled());
}

void TestItemDialogs::fileChooserOkFollowsUserPick()
{
    TformEditor_CodeReview_File d;
    d.SetFiles({"main", "main.c", "src/a.txt"});
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QVERIFY(!d.okButton()->isEnabled());
    QListWidget *list = d.fileList();
    const QRect r = list->visualItemRect(list->item(1));
    // Row 1 is "main.c"; only a user's click, not a search, enables OK.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    QVERIFY(d.okButton()->isEnabled());
    QCOMPARE(d.SelectedFile(), QStringLiteral("main.c"));
    // Once the user picked, a search moves the selection that "OK" returns.
    QTest::keyClicks(d.searchEdit(), QStringLiteral("*.txt"));
    QVERIFY(d.okButton()->isEnabled());
    QCOMPARE(d.SelectedFile(), QStringLiteral("src/a.txt"));
    // A single click reselects "main.c" before the double-click, which then accepts the dialog
    // with that file.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(d.SelectedFile(), QStringLiteral("main.c"));
}

void TestItemDialogs::codeReviewNewChoosesFile()
{
    Fixture f;
    f.buildTree();
    auto *review = static_cast<TDevCodeReview *>(f.project.CodeReviews->Add());
    QStringList offered;
    WhenModal<TformEditor_CodeReview> script([&](TformEditor_CodeReview *d) {
        // A new review has no file yet, so browsing is allowed and OK stays disabled until one is
        // chosen.
        QVERIFY(d->browseButton()->isEnabled());
        QVERIFY(!d->okButton()->isEnabled());
        // The outer code review editor is passed as notThis so only the file chooser opened by
        // "browse" is matched.
        WhenModal<TformEditor_CodeReview_File> chooser(
            [&](TformEditor_CodeReview_File *c) {
                c->grab().save(QStringLiteral(TW_BINARY_DIR "/file-chooser.png"));
                for (int i = 0; i < c->fileList()->count(); ++i)
                    offered << c->fileList()->item(i)->text();
                QListWidget *list = c->fileList();
                // The row is found by searching the offered list, so the test holds whatever order
                // the chooser lists files in.
                const QRect r = list->visualItemRect(list->item(offered.indexOf(QStringLiteral("src/b.txt"))));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
                click(c, "ok");
            },
            d);
        click(d, "browse");
        QVERIFY(chooser.ran());
        QCOMPARE(d->fileEdit()->text(), QStringLiteral("src/b.txt"));
        QVERIFY(d->okButton()->isEnabled());
        d->statusCombo()->setCurrentIndex(4);
        click(d, "ok");
    });
    QVERIFY(ItemPropertyDialogs::edit(nullptr, review));
    QVERIFY(offered.contains(QStringLiteral("main")));
    QVERIFY(offered.contains(QStringLiteral("src/a.txt")));
    // Five entries match the five files the fixture writes into its source folder.
    QCOMPARE(offered.size(), 5);
    QCOMPARE(review->File, QStringLiteral("src/b.txt"));
    QCOMPARE(review->Status, 4);
}

void TestItemDialogs::codeReviewExistingFileIsFixed()
{
    Fixture f;
    auto *review = static_cast<TDevCodeReview *>(f.project.CodeReviews->Add());
    // A review that already names a file is set up before buildTree so the node starts with that
    // caption.
    review->File = QStringLiteral("main.c");
    review->Status = 1;
    f.buildTree();
    WhenModal<TformEditor_CodeReview> script([&](TformEditor_CodeReview *d) {
        // An existing file cannot be changed: browse is disabled and the field is read-only, while
        // OK is enabled at once.
        QVERIFY(!d->browseButton()->isEnabled());
        QVERIFY(d->fileEdit()->isReadOnly());
        QVERIFY(d->okButton()->isEnabled());
        d->statusCombo()->setCurrentIndex(7);
        d->commentMemo()->setPlainText(QStringLiteral("done"));
        click(d, "ok");
    });
    QVERIFY(ItemPropertyDialogs::edit(nullptr, review));
    QCOMPARE(review->File, QStringLiteral("main.c"));
    QCOMPARE(review->Comment, QStringLiteral("done"));
    // The node's second column shows the status name for index 7, and its caption stays the file
    // name.
    QCOMPARE(f.node(review)->Text, StatusNameOf(7));
    QCOMPARE(f.node(review)->Caption, QStringLiteral("main.c"));
}

void TestItemDialogs::addThroughTheSeam_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("ok") << true;
    QTest::newRow("cancel") << false;
}

// "Add..." on the milestones collection as the main window wires it: the item's
// EditProperties reaches the dialog through WidgetUserInteraction.
void TestItemDialogs::addThroughTheSeam()
{
    QFETCH(bool, confirm);
    Fixture f;
    f.buildTree();
    WidgetUserInteraction ui;
    // Routes each item's property editing through the same function the dialogs use, as the main
    // window does.
    ui.setPropertyEditor(&ItemPropertyDialogs::edit);
    // install returns the handler it replaces, kept so it can be put back.
    UserInteraction *previous = UserInteraction::install(&ui);
    const TStructNode *internalFolder = f.node(f.m1)->Parent;
    const int before = int(internalFolder->Children.size());
    WhenModal<TformEditor_Milestone> script([&](TformEditor_Milestone *d) {
        d->versionEdit()->setText(QStringLiteral("3"));
        click(d, confirm ? "ok" : "cancel");
    });
    // AddNewItem returns whether the new milestone was kept: true after "ok", false after
    // "cancel".
    const bool added = f.project.Milestones->AddNewItem(nullptr);
    // The previous handler is restored before any check, so a failing check below, which returns
    // early, cannot leave this local object installed.
    UserInteraction::install(previous);
    QVERIFY(script.ran());
    QCOMPARE(added, confirm);
    // The fixture starts with two top-level milestones, so a confirmed add makes three and a
    // cancelled one leaves two.
    QCOMPARE(f.project.Milestones->Count(), confirm ? 3 : 2);
    // The new milestone lands in the same folder as internal milestone m1, appended as the last
    // child.
    QCOMPARE(int(internalFolder->Children.size()), before + (confirm ? 1 : 0));
    if (confirm)
        QCOMPARE(internalFolder->Children.back()->Caption, QStringLiteral("3"));
}

// QTEST_MAIN supplies main() with a QApplication, which the widgets need; the moc include follows
// because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestItemDialogs)
#include "tst_itemdialogs.moc"
