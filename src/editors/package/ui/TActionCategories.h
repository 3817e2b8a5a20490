#pragma once

#include <QIcon>
#include <QWidget>

// A vertical list of categories drawn as gradient buttons, each opening to show
// its entries (buttons 26 pixels high, plus/minus signs on the categories).
class TActionCategories : public QWidget
{
    Q_OBJECT
public:
    struct Entry
    {
        QString Caption;
        QIcon Icon;
    };
    struct Category
    {
        QString Caption;
        QList<Entry> Entries;
        bool Expanded = true;
        QColor Color;
    };

    explicit TActionCategories(QWidget *parent = nullptr);

    static constexpr int ButtonHeight = 26;

    void AddCategory(const Category &category);
    int CategoryCount() const { return int(m_categories.size()); }
    const Category &CategoryAt(int index) const { return m_categories.at(index); }
    void SetExpanded(int category, bool expanded);
    // The chosen entry (category, entry), or (-1, -1).
    QPair<int, int> SelectedEntry() const { return m_selected; }

    QColor ButtonColor = QColor(253, 252, 252);
    QColor SelectedColor = QColor(226, 224, 228);

    QSize sizeHint() const override;

signals:
    void entryChosen(int category, int entry);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    // What lies at a y position: (category, -1) a category button, (category, entry) an entry.
    QPair<int, int> hit(int y) const;
    void paintButton(QPainter &p, const QRect &r, const QColor &color) const;

    QList<Category> m_categories;
    QPair<int, int> m_selected{-1, -1};
};
