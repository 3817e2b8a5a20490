#pragma once

#include "TBaseFrame.h"

#include <QIcon>

class RecordGrid;
class RecordTableModel;

// The roadmap editor page: the roadmap's entries grouped by category.
class TfrmRoadmap : public TBaseFrame
{
    Q_OBJECT
public:
    explicit TfrmRoadmap(QWidget *parent = nullptr);
    ~TfrmRoadmap() override;

    QString EditorCaption() const override { return tr("Roadmap Editor"); }
    void LoadContent(const QString &file) override;
    void SaveContent() override;

    RecordTableModel *MapData() const { return m_map; }
    RecordGrid *MapGrid() const { return m_grid; }
    // The categories offered in the category column.
    QStringList Categories() const { return m_categories; }

    // The glyph of an entry type (0 none, 1 new, 2 improve, 3 fix, 4 change).
    static QIcon TypeGlyph(int type);

protected:
    void ApplyProperties() override;
    void RecordProperties() override;

private:
    RecordTableModel *m_map;
    RecordGrid *m_grid;
    QStringList m_categories;
    bool m_loading = false;
};

void RegisterRoadmapEditorPages();
