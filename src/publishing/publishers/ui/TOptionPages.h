#pragma once

#include <QWidget>

class QListWidget;
class QStackedWidget;

// A page control whose tabs stand on the left as a list of icons and captions (so
// the captions read horizontally); a tab can be hidden, and a hidden tab cannot be
// chosen.
class TOptionPages : public QWidget
{
    Q_OBJECT
public:
    explicit TOptionPages(QWidget *parent = nullptr);

    int addTab(QWidget *page, const QIcon &icon, const QString &caption);
    int count() const;
    QWidget *widget(int index) const;
    int indexOf(QWidget *page) const;
    int currentIndex() const;
    void setCurrentIndex(int index);
    bool isTabVisible(int index) const;
    void setTabVisible(int index, bool visible);
    QListWidget *tabList() const { return m_tabs; }

private:
    QListWidget *m_tabs;
    QStackedWidget *m_stack;
};
