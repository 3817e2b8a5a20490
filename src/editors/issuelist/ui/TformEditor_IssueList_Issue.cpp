/*
 * Builds the issue dialog and moves one TIssueData in and out of it. fillFrom copies an issue into
 * the controls and keeps that copy in m_filled. storeInto reads the controls back and falls back
 * on the kept copy wherever a control holds nothing usable. For a new issue, setIssueId is called
 * instead of fillFrom. Each date has a check box that turns it on, and updateControls enables the
 * matching date box.
 */
#include "TformEditor_IssueList_Issue.h"

#include "DateTimeUtils.h"
#include "PriorityNames.h"
#include "TProject.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QComboBox *listBox(const QString &name, const QStringList &items = {})
{
    // The box is created without a parent; the layout that receives it takes ownership.
    auto *box = new QComboBox;
    box->setObjectName(name);
    box->addItems(items);
    return box;
}

QDateEdit *dateBox(const QString &name)
{
    // Starts at today, so a date that is turned on without being changed means today.
    auto *box = new QDateEdit(QDate::currentDate());
    box->setObjectName(name);
    box->setCalendarPopup(true);
    return box;
}

QPlainTextEdit *memo(const QString &name)
{
    auto *m = new QPlainTextEdit;
    m->setObjectName(name);
    // Without wrapping, long lines scroll sideways.
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    return m;
}

QWidget *memoTab(QPlainTextEdit *m)
{
    auto *page = new QWidget;
    auto *l = new QVBoxLayout(page);
    l->addWidget(m);
    return page;
}

QLabel *buddyLabel(const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

// Selects the entry whose data is uid; an unknown reference gets an entry of its
// own so storing does not drop it.
void selectUid(QComboBox *box, const QUuid &uid)
{
    // A null uuid selects the first entry, which the constructor reserves for nobody.
    if (uid.isNull()) {
        box->setCurrentIndex(0);
        return;
    }
    int i = box->findData(uid);
    if (i < 0) {
        // For example, a participant missing from the project shows as "(unknown …)" and still
        // stores its uuid.
        box->addItem(QCoreApplication::translate("TformEditor_IssueList_Issue", "(unknown %1)").arg(uid.toString()), uid);
        i = box->count() - 1;
    }
    box->setCurrentIndex(i);
}

QUuid selectedUid(const QComboBox *box)
{
    // With no entry selected, the result is a null uuid.
    return box->currentIndex() >= 0 ? box->currentData().toUuid() : QUuid();
}

void fillDate(QCheckBox *check, QDateEdit *box, qint64 seconds)
{
    // Zero or a negative value leaves the box unchecked, and the date box keeps its current date.
    check->setChecked(seconds > 0);
    if (seconds > 0)
        box->setDate(DateTimeUtils::fromUnixSeconds(seconds).date());
}

qint64 storedDate(const QCheckBox *check, const QDateEdit *box, qint64 filled)
{
    if (!check->isChecked())
        return 0;
    // An unchanged date returns the original seconds and so keeps its time of day; for example, a
    // stored 15:30 survives OK. A changed date becomes midnight of the chosen day.
    if (filled > 0 && DateTimeUtils::fromUnixSeconds(filled).date() == box->date())
        return filled;
    return DateTimeUtils::toUnixSeconds(QDateTime(box->date(), QTime(0, 0)));
}

} // namespace

TformEditor_IssueList_Issue::TformEditor_IssueList_Issue(TProject *project, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TformEditor_IssueList_Issue"));
    setWindowTitle(tr("Issue Editor"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    IdLbl = new QLabel;
    IdLbl->setObjectName(QStringLiteral("IdLbl"));
    QFont bold = IdLbl->font();
    bold.setBold(true);
    // The id heading is bold and a fifth larger than the dialog font.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    IdLbl->setFont(bold);

    TypeBox = listBox(QStringLiteral("TypeBox"), IssueTypeNames());
    CategoryBox = listBox(QStringLiteral("CategoryBox"), project ? project->Categories : QStringList());
    // The box is editable but inserts nothing, so typed text stays only as currentText, which
    // storeInto saves as the area.
    CategoryBox->setEditable(true);
    CategoryBox->setInsertPolicy(QComboBox::NoInsert);
    // Starts with no category until fillFrom sets one.
    CategoryBox->setCurrentIndex(-1);
    PriorityBox = listBox(QStringLiteral("PriorityBox"), PriorityNames());
    ReportedByBox = listBox(QStringLiteral("ReportedByBox"));
    AssignedToBox = listBox(QStringLiteral("AssignedToBox"));
    MilestoneBox = listBox(QStringLiteral("MilestoneBox"));
    // The first entry of each reference box stands for nobody / no milestone.
    for (QComboBox *box : {ReportedByBox, AssignedToBox, MilestoneBox})
        box->addItem(QString(), QUuid());
    // Without a project, the reference boxes hold only their empty entry.
    if (project) {
        for (int i = 0; i < project->Participants->Count(); ++i) {
            const TParticipant *p = project->Participants->Participant(i);
            // Each participant goes into both person boxes, with its uuid as item data for
            // selectUid and selectedUid.
            for (QComboBox *box : {ReportedByBox, AssignedToBox})
                box->addItem(p->Fullname, p->Uid());
        }
        TStringItems milestones;
        project->Milestones->FillStrings(milestones, true);
        // Only entries whose object is a milestone are offered; other entries are skipped.
        for (const TStringItem &m : std::as_const(milestones))
            if (const auto *ms = dynamic_cast<const TMilestone *>(m.Object))
                MilestoneBox->addItem(m.Text, ms->Uid());
    }
    CompletedCheck = new QCheckBox(tr("Complete By:"));
    CompletedCheck->setObjectName(QStringLiteral("CompletedCheck"));
    CompletedDateBox = dateBox(QStringLiteral("CompletedDateBox"));
    StatusBox = listBox(QStringLiteral("StatusBox"), IssueStatusNames());
    ClosureBox = listBox(QStringLiteral("ClosureBox"), IssueClosureNames());
    // No closure is selected at first, so storeInto falls back on m_filled's closure, which is 0
    // for a new issue.
    ClosureBox->setCurrentIndex(-1);
    VerifiedCheck = new QCheckBox(tr("Verified:"));
    VerifiedCheck->setObjectName(QStringLiteral("VerifiedCheck"));
    VerifiedBox = dateBox(QStringLiteral("VerifiedBox"));
    FinishedCheck = new QCheckBox(tr("Finished:"));
    FinishedCheck->setObjectName(QStringLiteral("FinishedCheck"));
    FinishedBox = dateBox(QStringLiteral("FinishedBox"));
    RequestMemo = memo(QStringLiteral("RequestMemo"));
    ImplementationMemo = memo(QStringLiteral("ImplementationMemo"));
    NewIdeasMemo = memo(QStringLiteral("NewIdeasMemo"));
    SolutionMemo = memo(QStringLiteral("SolutionMemo"));

    auto *origination = new QWidget;
    auto *og = new QGridLayout(origination);
    og->addWidget(buddyLabel(tr("Issue Type:"), TypeBox), 0, 0);
    og->addWidget(TypeBox, 0, 1);
    og->addWidget(buddyLabel(tr("Category:"), CategoryBox), 1, 0);
    og->addWidget(CategoryBox, 1, 1);
    og->addWidget(buddyLabel(tr("Priority:"), PriorityBox), 2, 0);
    og->addWidget(PriorityBox, 2, 1);
    og->addWidget(buddyLabel(tr("Reported By:"), ReportedByBox), 3, 0);
    og->addWidget(ReportedByBox, 3, 1);
    og->addWidget(CompletedCheck, 4, 0);
    og->addWidget(CompletedDateBox, 4, 1);
    og->setColumnStretch(1, 1);
    og->setRowStretch(5, 1);

    auto *resolution = new QWidget;
    auto *rg = new QGridLayout(resolution);
    rg->addWidget(buddyLabel(tr("Assigned To:"), AssignedToBox), 0, 0);
    rg->addWidget(AssignedToBox, 0, 1);
    rg->addWidget(buddyLabel(tr("Status:"), StatusBox), 1, 0);
    rg->addWidget(StatusBox, 1, 1);
    rg->addWidget(buddyLabel(tr("Closure:"), ClosureBox), 2, 0);
    rg->addWidget(ClosureBox, 2, 1);
    rg->addWidget(VerifiedCheck, 3, 0);
    rg->addWidget(VerifiedBox, 3, 1);
    rg->addWidget(FinishedCheck, 4, 0);
    rg->addWidget(FinishedBox, 4, 1);
    rg->addWidget(buddyLabel(tr("Milestone:"), MilestoneBox), 5, 0);
    rg->addWidget(MilestoneBox, 5, 1);
    rg->setColumnStretch(1, 1);
    rg->setRowStretch(6, 1);

    Tabs = new QTabWidget;
    Tabs->setObjectName(QStringLiteral("Tabs"));
    Tabs->addTab(origination, tr("Origination"));
    Tabs->addTab(memoTab(RequestMemo), tr("Request"));
    Tabs->addTab(memoTab(ImplementationMemo), tr("Implementation"));
    Tabs->addTab(memoTab(NewIdeasMemo), tr("New Ideas"));
    Tabs->addTab(resolution, tr("Resolution"));
    Tabs->addTab(memoTab(SolutionMemo), tr("Solution"));

    auto *buttons = new QDialogButtonBox;
    OKBtn = buttons->addButton(QDialogButtonBox::Ok);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setText(tr("OK"));
    OKBtn->setDefault(true);
    CancelBtn = buttons->addButton(QDialogButtonBox::Cancel);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setText(tr("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(IdLbl);
    layout->addWidget(Tabs, 1);
    layout->addWidget(buttons);
    // Wide enough for all six tabs at the desktop's font.
    resize(qMax(403, Tabs->tabBar()->sizeHint().width() + 40), 338);

    // Turning a date on or off enables or disables its date box at once.
    for (QCheckBox *check : {CompletedCheck, VerifiedCheck, FinishedCheck})
        connect(check, &QCheckBox::toggled, this, &TformEditor_IssueList_Issue::updateControls);
    updateControls();
}

void TformEditor_IssueList_Issue::updateControls()
{
    CompletedDateBox->setEnabled(CompletedCheck->isChecked());
    VerifiedBox->setEnabled(VerifiedCheck->isChecked());
    FinishedBox->setEnabled(FinishedCheck->isChecked());
}

void TformEditor_IssueList_Issue::showEvent(QShowEvent *event)
{
    // The title is set at show time, after setIssueId or fillFrom have given the id.
    setWindowTitle(tr("Issue Editor") + QStringLiteral(" - ") + IdLbl->text());
    updateControls();
    QDialog::showEvent(event);
}

void TformEditor_IssueList_Issue::setIssueId(const QString &id)
{
    IdLbl->setText(id);
    // The id is also recorded in m_filled, the copy that storeInto falls back on.
    m_filled.id = id;
}

void TformEditor_IssueList_Issue::fillFrom(const TIssueData &issue)
{
    m_filled = issue;
    IdLbl->setText(issue.id);
    // A stored number past the end of the list leaves the box empty, so storeInto keeps that
    // number instead of losing it.
    TypeBox->setCurrentIndex(issue.type < TypeBox->count() ? issue.type : -1);
    // An area outside the project's categories stays as typed text, so saving keeps it.
    const int cat = CategoryBox->findText(issue.area, Qt::MatchFixedString);
    CategoryBox->setCurrentIndex(cat);
    if (cat < 0)
        CategoryBox->setEditText(issue.area);
    PriorityBox->setCurrentIndex(issue.priority < PriorityBox->count() ? issue.priority : -1);
    selectUid(ReportedByBox, issue.submittedby);
    fillDate(CompletedCheck, CompletedDateBox, issue.completeby);
    RequestMemo->setPlainText(issue.request);
    ImplementationMemo->setPlainText(issue.implementation);
    NewIdeasMemo->setPlainText(issue.newideas);
    SolutionMemo->setPlainText(issue.resolution);
    selectUid(AssignedToBox, issue.assignedto);
    StatusBox->setCurrentIndex(issue.status < StatusBox->count() ? issue.status : -1);
    ClosureBox->setCurrentIndex(issue.closurecat < ClosureBox->count() ? issue.closurecat : -1);
    fillDate(VerifiedCheck, VerifiedBox, issue.verified);
    fillDate(FinishedCheck, FinishedBox, issue.completed);
    selectUid(MilestoneBox, issue.inversion);
    // A check box set to the state it already has emits no toggled signal, so the date boxes are
    // synced explicitly.
    updateControls();
}

void TformEditor_IssueList_Issue::storeInto(TIssueData &issue) const
{
    // A box left without a selection keeps the value it was filled with.
    auto index = [](const QComboBox *box, quint8 filled) {
        return box->currentIndex() >= 0 ? quint8(box->currentIndex()) : filled;
    };
    issue.id = IdLbl->text();
    // For example, a type of 20 that was filled in leaves TypeBox empty and is stored as 20 again.
    issue.type = index(TypeBox, m_filled.type);
    // This is either the typed text or the selected category's text.
    issue.area = CategoryBox->currentText();
    issue.priority = index(PriorityBox, m_filled.priority);
    issue.submittedby = selectedUid(ReportedByBox);
    // m_filled supplies the original seconds, so an unchanged due date keeps its time of day.
    issue.completeby = storedDate(CompletedCheck, CompletedDateBox, m_filled.completeby);
    issue.request = RequestMemo->toPlainText();
    issue.implementation = ImplementationMemo->toPlainText();
    issue.newideas = NewIdeasMemo->toPlainText();
    issue.resolution = SolutionMemo->toPlainText();
    issue.assignedto = selectedUid(AssignedToBox);
    issue.status = index(StatusBox, m_filled.status);
    issue.closurecat = index(ClosureBox, m_filled.closurecat);
    issue.verified = storedDate(VerifiedCheck, VerifiedBox, m_filled.verified);
    issue.completed = storedDate(FinishedCheck, FinishedBox, m_filled.completed);
    issue.inversion = selectedUid(MilestoneBox);
}
