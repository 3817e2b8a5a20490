/*
 * Maps status numbers to stored keys and display names through two parallel lists. The converters
 * clamp out-of-range input: to the first key, to an empty name, or to 0 for an unknown key.
 */
#include "ItemStatus.h"

namespace ItemStatus {

const QStringList &StatusKeys()
{
    // Parallel to StatusNames: the same index gives a status's stored key and its shown name, so
    // an entry added to one list needs its counterpart at the same position.
    static const QStringList keys = {QStringLiteral("none"), QStringLiteral("plan"), QStringLiteral("progress"),
                                     QStringLiteral("pending"), QStringLiteral("complete"), QStringLiteral("review"),
                                     QStringLiteral("release"), QStringLiteral("accept")};
    return keys;
}

const QStringList &StatusNames()
{
    static const QStringList names = {QStringLiteral("None"), QStringLiteral("Planning"), QStringLiteral("In Progress"),
                                      QStringLiteral("Pending"), QStringLiteral("Completed"), QStringLiteral("Review"),
                                      QStringLiteral("Released"), QStringLiteral("Accepted")};
    return names;
}

} // namespace ItemStatus

QString StatusKeyOf(int index)
{
    // An out-of-range index, such as -1, gives "none" here, while StatusNameOf gives an empty
    // string.
    return index >= 0 && index < ItemStatus::Count ? ItemStatus::StatusKeys().at(index) : ItemStatus::StatusKeys().at(0);
}

QString StatusNameOf(int index)
{
    return index >= 0 && index < ItemStatus::Count ? ItemStatus::StatusNames().at(index) : QString();
}

int StatusFromKey(const QString &key)
{
    // Matching is exact and case-sensitive; an unknown key gives 0.
    const int i = int(ItemStatus::StatusKeys().indexOf(key));
    return i < 0 ? 0 : i;
}

void FillStatusNames(QStringList &list)
{
    // Replaces the list's whole contents.
    list = ItemStatus::StatusNames();
}
