/*
 * Wires a WorkListModel into a RecordGrid grouped by the month of Sort_Date, with Hours summed per
 * group and in the footer. LoadContent first shows an empty read-only table, then reads the file
 * through ReadContentValue and installs the result, making the grid editable again. m_loading
 * keeps these table swaps from marking the page as edited. The milestone lookup is rebuilt on
 * every load and every Activate, so milestone changes made elsewhere in the project show up.
 * SaveContent writes only when a file name is set and MayWriteContent allows it.
 */
#include "TfrmParticipant.h"

#include "EditorPageRegistry.h"
#include "RecordGrid.h"
#include "RecordGridView.h"
#include "TBaseStructItem.h"
#include "TProject.h"
#include "WorkListModel.h"

#include <QHeaderView>
#include <QVBoxLayout>

// m_grid is built from m_work, so m_work must stay declared before m_grid in the class, because
// members are initialized in declaration order.
TfrmParticipant::TfrmParticipant(QWidget *parent)
    : TBaseFrame(parent)
    , m_work(new WorkListModel(this))
    , m_grid(new RecordGrid(m_work, this))
    , m_milestones(WorkListModel::MilestonesDataFields())
{
    m_grid->setObjectName(QStringLiteral("WorkGrid"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);

    RecordGroupModel *groups = m_grid->groups();
    groups->setGrouping(m_work->fieldIndex(QStringLiteral("Sort_Date")), &WorkListModel::compareMonths);
    // The third argument, an int, is not used.
    groups->setGroupText([](const QVariant &first, double sum, int) { return WorkListModel::groupText(first, sum); });
    groups->setSumField(m_work->fieldIndex(QStringLiteral("Hours")));
    m_grid->setFooterText(&WorkListModel::footerText);
    m_grid->setColumns({{QStringLiteral("Hours"), 70, false},
                        {QStringLiteral("Date"), 110, false},
                        {QStringLiteral("Milestone"), 90, false},
                        {QStringLiteral("Subject"), 0, true}});
    m_grid->view()->sortByColumn(m_work->fieldIndex(QStringLiteral("Milestone")), Qt::AscendingOrder);

    connect(m_work, &RecordTableModel::contentEdited, this, [this] {
        // Only changes made while no table is being installed count as user edits.
        if (!m_loading)
            MarkEdited();
    });
}

TfrmParticipant::~TfrmParticipant() = default;

void TfrmParticipant::refreshMilestones()
{
    // With no Item the lookup is built from a null project and therefore offers no choices.
    m_milestones = WorkListModel::MilestonesData(Item ? Item->Project() : nullptr);
    m_grid->setLookup(m_work->fieldIndex(QStringLiteral("Milestone")), WorkListModel::MilestoneChoices(m_milestones));
}

void TfrmParticipant::LoadContent(const QString &file)
{
    TBaseFrame::LoadContent(file);
    refreshMilestones();
    // Empty and locked until the records are in; a file that cannot be read leaves
    // it so, and the page never saves over that file.
    m_loading = true;
    m_work->setTable(RecordTable(WorkListModel::WorkDataFields()));
    m_loading = false;
    m_grid->setEditable(false);
    ReadContentValue<RecordTable>(
        file, [file] { return WorkListModel::readFile(file); },
        [this](RecordTable table) {
            m_loading = true;
            m_work->setTable(std::move(table));
            m_loading = false;
            m_grid->setEditable(true);
            // Opens every month group once the records are in.
            m_grid->expandAll();
        },
        tr("The worklist could not be read."));
}

void TfrmParticipant::SaveContent()
{
    if (ContentFileName.isEmpty()
        || !MayWriteContent(tr("The file %1 could not be read when the page was opened. Replace it with the hours shown here?")
                                .arg(ContentFileName)))
        return;
    // Commits any cell editor that is still open, so its value is included in what is saved.
    m_grid->view()->finishEditing(true);
    m_work->saveFile(ContentFileName);
}

void TfrmParticipant::Activate()
{
    refreshMilestones();
    m_grid->view()->setFocus();
}

void TfrmParticipant::ApplyProperties()
{
    // The column layout is stored under "WorkGrid", the same key that RecordProperties saves
    // under.
    LoadColumns(m_grid->view(), QStringLiteral("WorkGrid"));
}

void TfrmParticipant::RecordProperties()
{
    SaveColumns(m_grid->view(), QStringLiteral("WorkGrid"));
}

void RegisterParticipantEditorPages()
{
    EditorPageRegistry::add(QStringLiteral("TfrmParticipant"), [](QWidget *parent) { return new TfrmParticipant(parent); });
}
