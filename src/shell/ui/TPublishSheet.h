#pragma once

#include <QWidget>

class TBaseStructItems;

// The base of the publish settings sheets: the collection whose settings it edits.
class TPublishSheet : public QWidget
{
    Q_OBJECT
public:
    explicit TPublishSheet(QWidget *parent = nullptr) : QWidget(parent) {}

    virtual void LoadSettings() {}
    virtual void SaveSettings() {}
    virtual void SetCollection(TBaseStructItems *collection) { m_collection = collection; }
    TBaseStructItems *Collection() const { return m_collection; }

private:
    TBaseStructItems *m_collection = nullptr;
};
