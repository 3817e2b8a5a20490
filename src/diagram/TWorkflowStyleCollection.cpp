/*
 * Keeps a diagram's list of styles in attachment order. It owns the named styles made by Add and
 * only lists the others. Each attached style gets a rising serial. m_items holds every listed
 * style in list order, while m_withName holds just those with a name, sorted by serial, so name
 * lookups scan a short list. The private hooks attach, nameChanged and detach, reachable by the
 * friend TWorkflowStyle, keep both lists in step. Reorder rewrites serials so that both lists
 * agree on a new order.
 */
#include "TWorkflowStyleCollection.h"

#include "TWorkflowStyle.h"

#include <algorithm>

TWorkflowStyleCollection::TWorkflowStyleCollection(TWorkflowStyleManager *manager) : m_manager(manager) {}

TWorkflowStyleCollection::~TWorkflowStyleCollection()
{
    // Set first so that detach, if a style is freed during this teardown, only clears that style's
    // collection pointer instead of editing the vectors. Clearing m_named below destroys the named
    // styles.
    m_destroying = true;
    // Object styles outlive the collection only when objects outlive the manager;
    // they simply stop being listed.
    for (TWorkflowStyle *style : m_items)
        if (style->Owner())
            style->m_collection = nullptr;
    m_named.clear();
}

// The new style has no owner, so it counts as named and lives through m_named; the returned
// pointer stays valid until Delete or the collection's end.
TWorkflowStyle *TWorkflowStyleCollection::Add(const QString &name)
{
    auto style = std::make_unique<TWorkflowStyle>(this, nullptr);
    style->SetName(name);
    m_named.push_back(std::move(style));
    return m_named.back().get();
}

// Scans only m_withName, which is in serial order, so of two styles whose names differ only in
// case the one earlier in the collection is returned.
TWorkflowStyle *TWorkflowStyleCollection::FindByName(const QString &name) const
{
    if (name.isEmpty())
        return nullptr;
    for (TWorkflowStyle *style : m_withName)
        if (style->Name().compare(name, Qt::CaseInsensitive) == 0)
            return style;
    return nullptr;
}

int TWorkflowStyleCollection::IndexOf(const TWorkflowStyle *style) const
{
    const auto it = std::find(m_items.begin(), m_items.end(), style);
    return it == m_items.end() ? -1 : int(it - m_items.begin());
}

void TWorkflowStyleCollection::Delete(TWorkflowStyle *style)
{
    const auto it = std::find_if(m_named.begin(), m_named.end(), [style](const auto &p) { return p.get() == style; });
    if (it != m_named.end())
        m_named.erase(it);
}

// Serials start at 1 and only grow, so a later attach sorts after every earlier one; a style that
// already has a name enters m_withName at once.
void TWorkflowStyleCollection::attach(TWorkflowStyle *style)
{
    style->m_serial = m_nextSerial++;
    m_items.push_back(style);
    if (!style->Name().isEmpty())
        nameChanged(style);
}

// Keeps m_withName in step with the style's name: an emptied name removes it, an already listed
// style stays where it is, and a newly named one is inserted by serial, e.g. serial 7 among 2, 5,
// 9 lands between 5 and 9.
void TWorkflowStyleCollection::nameChanged(TWorkflowStyle *style)
{
    const auto it = std::find(m_withName.begin(), m_withName.end(), style);
    if (style->Name().isEmpty()) {
        if (it != m_withName.end())
            m_withName.erase(it);
        return;
    }
    if (it != m_withName.end())
        return;
    const auto at = std::lower_bound(m_withName.begin(), m_withName.end(), style,
                                     [](const TWorkflowStyle *a, const TWorkflowStyle *b) { return a->m_serial < b->m_serial; });
    m_withName.insert(at, style);
}

void TWorkflowStyleCollection::detach(TWorkflowStyle *style)
{
    if (m_destroying) {
        style->m_collection = nullptr;
        return;
    }
    const auto named = std::find(m_withName.begin(), m_withName.end(), style);
    if (named != m_withName.end())
        m_withName.erase(named);
    // Objects are mostly freed newest first, so the search starts at the end.
    const auto it = std::find(m_items.rbegin(), m_items.rend(), style);
    if (it != m_items.rend())
        m_items.erase(std::next(it).base());
}

// Example: items A, B, C, D with serials 1 to 4 and order {D, B} give places 1 and 3 and serials 2
// and 4; D takes place 1 with serial 2 and B takes place 3 with serial 4, so the list reads A, D,
// C, B. m_withName is then re-sorted so name lookups follow the new order.
void TWorkflowStyleCollection::Reorder(const std::vector<TWorkflowStyle *> &order)
{
    // The listed styles take the places they hold between them in the given order;
    // every other style stays where it is.
    std::vector<size_t> places;
    std::vector<quint64> serials;
    for (size_t i = 0; i < m_items.size(); ++i)
        if (std::find(order.begin(), order.end(), m_items[i]) != order.end()) {
            places.push_back(i);
            serials.push_back(m_items[i]->m_serial);
        }
    // A style outside the collection or one listed twice makes the counts differ, and then nothing
    // changes.
    if (places.size() != order.size())
        return;
    std::sort(serials.begin(), serials.end());
    for (size_t k = 0; k < order.size(); ++k) {
        m_items[places[k]] = order[k];
        order[k]->m_serial = serials[k];
    }
    std::sort(m_withName.begin(), m_withName.end(),
              [](const TWorkflowStyle *a, const TWorkflowStyle *b) { return a->m_serial < b->m_serial; });
}
