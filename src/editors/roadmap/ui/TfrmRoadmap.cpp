/*
 * The roadmap editor page: a RecordTableModel of roadmap entries shown in a RecordGrid grouped by
 * Category, with Type edited through a lookup of glyphs and Category offered suggestions from the
 * project. LoadContent empties and locks the grid, then installs the read table and unlocks the
 * grid only when reading succeeds. m_loading stays true while the page replaces the table itself,
 * so those changes never mark the page edited. SaveContent commits any open cell editor before
 * writing the table.
 */
#include "TfrmRoadmap.h"

#include "EditorPageRegistry.h"
#include "RecordGrid.h"
#include "RecordGridDelegate.h"
#include "RecordGridView.h"
#include "RoadmapEntries.h"
#include "TBaseStructItem.h"
#include "TProject.h"

#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

TfrmRoadmap::TfrmRoadmap(QWidget *parent)
    : TBaseFrame(parent)
    , m_map(new RecordTableModel(this))
    , m_grid(nullptr)
{
    // fieldIndex below looks names up in this field list, so the model needs it before the lookups
    // run.
    m_map->setTable(RecordTable(RoadmapEntries::MapDataFields()));
    m_grid = new RecordGrid(m_map, this);
    m_grid->setObjectName(QStringLiteral("MapGrid"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);

    const int category = m_map->fieldIndex(QStringLiteral("Category"));
    const int type = m_map->fieldIndex(QStringLiteral("Type"));
    RecordGroupModel *groups = m_grid->groups();
    groups->setGrouping(category);
    // The numeric argument of the group text callback is not used here.
    groups->setGroupText([](const QVariant &first, double, int count) { return RoadmapEntries::groupText(first, count); });

    QList<RecordTableModel::Choice> types;
    const QStringList names = RoadmapEntries::TypeNames();
    for (int i = 0; i < names.size(); ++i)
        types.append({i == 0 ? QVariant() : QVariant(i), names.at(i), TypeGlyph(i)});
    m_grid->setLookup(type, types);
    // Suggestions are read each time an editor opens, so the categories that LoadContent fills in
    // later are seen.
    m_grid->setSuggestions(category, [this] { return m_categories; });
    m_grid->setColumns({{QStringLiteral("Category"), 150, false},
                        {QStringLiteral("Type"), 100, false},
                        {QStringLiteral("Title"), 0, true},
                        {QStringLiteral("Description"), 200, false}});
    m_grid->setFooterText({});
    // Entries keep their own order until a column header is clicked.
    m_grid->view()->header()->setSortIndicator(-1, Qt::AscendingOrder);

    // Content edits made while m_loading is set come from replacing the table and are not user
    // edits.
    connect(m_map, &RecordTableModel::contentEdited, this, [this] {
        if (!m_loading)
            MarkEdited();
    });
}

TfrmRoadmap::~TfrmRoadmap() = default;

QIcon TfrmRoadmap::TypeGlyph(int type)
{
    // Each glyph is drawn on a transparent 16 by 16 pixmap.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (type) {
    case 1: { // new: a yellow star
        QPainterPath star;
        // The ten points alternate between an outer radius of 7.2 and an inner radius of 3.0, 36
        // degrees apart, starting straight up. The y values are subtracted because screen y grows
        // downward. For example, point 0 is (8, 1.4).
        for (int i = 0; i < 10; ++i) {
            const double r = i % 2 ? 3.0 : 7.2;
            const double a = M_PI / 2 + i * M_PI / 5;
            const QPointF pt(8 + r * std::cos(a), 8.6 - r * std::sin(a));
            i ? star.lineTo(pt) : star.moveTo(pt);
        }
        star.closeSubpath();
        p.setPen(QPen(QColor(170, 120, 0), 1));
        p.setBrush(QColor(255, 204, 40));
        p.drawPath(star);
        break;
    }
    case 2: { // improve: a green arrow up
        QPainterPath arrow;
        arrow.moveTo(8, 1.5);
        arrow.lineTo(14, 8);
        arrow.lineTo(10.5, 8);
        arrow.lineTo(10.5, 14.5);
        arrow.lineTo(5.5, 14.5);
        arrow.lineTo(5.5, 8);
        arrow.lineTo(2, 8);
        arrow.closeSubpath();
        p.setPen(QPen(QColor(20, 110, 40), 1));
        p.setBrush(QColor(60, 175, 80));
        p.drawPath(arrow);
        break;
    }
    case 3: { // fix: a check mark on a blue disc
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 100, 190));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath check;
        check.moveTo(4.5, 8.2);
        check.lineTo(7, 10.8);
        check.lineTo(11.5, 5.2);
        p.setBrush(Qt::NoBrush);
        p.drawPath(check);
        break;
    }
    case 4: { // change: two opposed arrows on an orange disc
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(225, 120, 30));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setPen(QPen(Qt::white, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(4, 6), QPointF(12, 6));
        p.drawLine(QPointF(12, 6), QPointF(9.8, 3.9));
        p.drawLine(QPointF(4, 10), QPointF(12, 10));
        p.drawLine(QPointF(4, 10), QPointF(6.2, 12.1));
        break;
    }
    // Any type other than 1 to 4, including 0, gets the ring.
    default: // none: a faint ring
        p.setPen(QPen(QColor(160, 160, 160), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(3.5, 3.5, 9, 9));
        break;
    }
    return QIcon(pm);
}

void TfrmRoadmap::LoadContent(const QString &file)
{
    TBaseFrame::LoadContent(file);
    // Without an item or project, the category column offers no suggestions.
    const TProject *project = Item ? Item->Project() : nullptr;
    m_categories = project ? project->Categories : QStringList();
    // Empty and locked until the entries are in; a file that cannot be read leaves
    // it so, and the page never saves over that file.
    m_loading = true;
    m_map->setTable(RecordTable(RoadmapEntries::MapDataFields()));
    m_loading = false;
    m_grid->setEditable(false);
    ReadContentValue<RecordTable>(
        file, [file] { return RoadmapEntries::load(file); },
        [this](RecordTable table) {
            m_loading = true;
            m_map->setTable(std::move(table));
            m_loading = false;
            m_grid->setEditable(true);
            m_grid->expandAll();
        },
        tr("The roadmap could not be read."));
}

void TfrmRoadmap::SaveContent()
{
    // Nothing is written without a file name, or when MayWriteContent returns false for the
    // question about replacing the unread file.
    if (ContentFileName.isEmpty()
        || !MayWriteContent(tr("The file %1 could not be read when the page was opened. Replace it with the entries shown here?")
                                .arg(ContentFileName)))
        return;
    // Committing the open editor puts the value being typed into the table that is saved.
    m_grid->view()->finishEditing(true);
    m_map->table().save(ContentFileName);
}

void TfrmRoadmap::ApplyProperties()
{
    // Column layout is stored under the grid's object name, and RecordProperties uses the same
    // key.
    LoadColumns(m_grid->view(), QStringLiteral("MapGrid"));
}

void TfrmRoadmap::RecordProperties()
{
    SaveColumns(m_grid->view(), QStringLiteral("MapGrid"));
}

void RegisterRoadmapEditorPages()
{
    // The factory is registered under the page's class name.
    EditorPageRegistry::add(QStringLiteral("TfrmRoadmap"), [](QWidget *parent) { return new TfrmRoadmap(parent); });
}
