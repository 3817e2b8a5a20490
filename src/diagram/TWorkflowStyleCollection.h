#pragma once

#include <QString>
#include <memory>
#include <vector>

class TWorkflowStyle;
class TWorkflowStyleManager;

// Every style of a diagram: the named ones (owned here) and the objects' own
// styles (owned by their objects, listed here while they live).
class TWorkflowStyleCollection
{
public:
    explicit TWorkflowStyleCollection(TWorkflowStyleManager *manager);
    ~TWorkflowStyleCollection();
    TWorkflowStyleCollection(const TWorkflowStyleCollection &) = delete;
    TWorkflowStyleCollection &operator=(const TWorkflowStyleCollection &) = delete;

    TWorkflowStyleManager *Manager() const { return m_manager; }
    int Count() const { return int(m_items.size()); }
    TWorkflowStyle *Item(int index) const { return m_items.at(size_t(index)); }
    const std::vector<TWorkflowStyle *> &Items() const { return m_items; }
    // A new named style owned by the collection.
    TWorkflowStyle *Add(const QString &name = QString());
    // The first style of that name, case-insensitive; an empty name finds nothing.
    TWorkflowStyle *FindByName(const QString &name) const;
    int IndexOf(const TWorkflowStyle *style) const;
    // Frees a named style (object styles go with their objects).
    void Delete(TWorkflowStyle *style);
    // Puts the given styles (each listed once, all in the collection) in this
    // order among the places they hold; the others keep theirs.
    void Reorder(const std::vector<TWorkflowStyle *> &order);

private:
    friend class TWorkflowStyle;
    void attach(TWorkflowStyle *style);
    void detach(TWorkflowStyle *style);
    void nameChanged(TWorkflowStyle *style);

    TWorkflowStyleManager *m_manager;
    std::vector<TWorkflowStyle *> m_items;
    std::vector<std::unique_ptr<TWorkflowStyle>> m_named;
    // Styles with a name, in collection order: object styles rarely have one, so
    // finding a style by name does not walk every object's style.
    std::vector<TWorkflowStyle *> m_withName;
    quint64 m_nextSerial = 1;
    bool m_destroying = false;
};
