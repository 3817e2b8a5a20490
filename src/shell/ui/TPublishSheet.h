#pragma once

#include <QWidget>

class TBaseStructItems;
class TBasePublishSettings;

// The base of the publish settings sheets: the collection whose settings it edits.
// LoadSettings copies a settings object into the controls, SaveSettings copies the
// controls back into one.
class TPublishSheet : public QWidget
{
    Q_OBJECT
public:
    explicit TPublishSheet(QWidget *parent = nullptr) : QWidget(parent) {}

    virtual void LoadSettings(TBasePublishSettings *settings) {}
    virtual void SaveSettings(TBasePublishSettings *settings) {}
    virtual void SetCollection(TBaseStructItems *collection) { m_collection = collection; }
    TBaseStructItems *Collection() const { return m_collection; }

private:
    TBaseStructItems *m_collection = nullptr;
};
