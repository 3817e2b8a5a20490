/*
 * Merges three versions of INI text in two passes, first the sections and then the keys of each
 * section that survives. Each pass numbers names without regard to case, so the three versions can
 * be compared as integer sequences. For each name the merge decides whether the item survives and
 * which value it takes, and it records a MergeConflict where both sides changed it differently.
 * SequenceMerge::MergeOrder then sets the output order among the kept numbers, and the result is
 * written into a fresh IniFile and returned as its text.
 */
#include "IniMerge.h"

#include "IniFile.h"
#include "SequenceMerge.h"

#include <QHash>
#include <optional>

namespace {

// Names as numbers for the order merge; names compared without case.
class Names
{
public:
    // Numbers are handed out from 0 in order of first sight, keyed by the lower-cased name; a
    // later spelling of a known name gets the same number, and m_names keeps only the first
    // spelling.
    int number(const QString &name)
    {
        const QString key = name.toLower();
        auto it = m_numbers.constFind(key);
        if (it == m_numbers.constEnd()) {
            it = m_numbers.insert(key, int(m_names.size()));
            m_names.append(name);
        }
        return *it;
    }
    std::vector<int> numbers(const QStringList &names)
    {
        std::vector<int> out;
        for (const QString &n : names)
            out.push_back(number(n));
        return out;
    }
    int count() const { return int(m_names.size()); }

private:
    QHash<QString, int> m_numbers;
    QStringList m_names;
};

// A null optional means the key is absent, so an absent key and a key with an empty value stay
// distinct when the versions are compared.
std::optional<QString> valueOf(const IniFile &ini, const QString &section, const QString &key)
{
    if (!ini.valueExists(section, key))
        return std::nullopt;
    return ini.readString(section, key);
}

QString shown(const std::optional<QString> &v)
{
    return v ? ConflictValue(*v) : QStringLiteral("(none)");
}

} // namespace

QString MergeIni(const QString &base, const QString &ours, const QString &theirs, QList<MergeConflict> &conflicts)
{
    IniFile b, o, t;
    b.loadFromText(base);
    o.loadFromText(ours);
    t.loadFromText(theirs);
    IniFile out;

    Names sections;
    // Base's sections are numbered first, then those only ours has, then those only theirs has, so
    // each section of any version gets exactly one number.
    const std::vector<int> sb = sections.numbers(b.sections()), so = sections.numbers(o.sections()),
                           st = sections.numbers(t.sections());
    QStringList sectionNames(sections.count());
    for (const IniFile *ini : {&b, &t, &o})
        for (const QString &s : ini->sections())
            sectionNames[sections.number(s)] = s; // ours' spelling wins
    std::vector<char> sectionKept(size_t(sections.count()), 0);

    // Which sections stay: a section one side deleted goes unless the other changed it.
    const auto keysOf = [](const IniFile &ini, const QString &section) {
        return ini.sectionExists(section) ? ini.keys(section) : QStringList();
    };
    // Two versions hold the same section when both have it or both lack it and they have equally
    // many keys with equal values key by key; a missing section compares as one with no keys.
    const auto sameSection = [&](const IniFile &x, const IniFile &y, const QString &section) {
        if (x.sectionExists(section) != y.sectionExists(section))
            return false;
        const QStringList kx = keysOf(x, section), ky = keysOf(y, section);
        if (kx.size() != ky.size())
            return false;
        for (const QString &k : kx)
            if (valueOf(x, section, k) != valueOf(y, section, k))
                return false;
        return true;
    };
    // A section on both sides stays. A section only ours has stays when it is new or ours changed
    // it from base. A section only theirs has stays only when it is new, so a section ours deleted
    // goes even when theirs changed it, keeping ours as every conflict does. A section neither
    // side has is never kept.
    for (int s = 0; s < sections.count(); ++s) {
        const QString &name = sectionNames.at(s);
        const bool inB = b.sectionExists(name), inO = o.sectionExists(name), inT = t.sectionExists(name);
        const QString item = QStringLiteral("[%1]").arg(name);
        if (inO && inT)
            sectionKept[size_t(s)] = 1;
        else if (inO)
            sectionKept[size_t(s)] = !inB || !sameSection(b, o, name);
        else if (inT)
            sectionKept[size_t(s)] = !inB;
        // A delete on one side meets a change on the other. Example: base has [A] x=1, ours drops
        // [A], theirs has x=2; [A] goes, and the conflict shows ours (deleted), theirs (changed).
        if (inB && inO != inT && !sameSection(b, inO ? o : t, name))
            conflicts.append({item, QString(), QStringLiteral("(as it was)"), inO ? QStringLiteral("(changed)") : QStringLiteral("(deleted)"),
                              inO ? QStringLiteral("(deleted)") : QStringLiteral("(changed)")});
    }
    // MergeOrder gets the three number sequences and which numbers are kept. Its keys give the
    // order in which kept sections are written, and its conflict flag is reported once, after all
    // key conflicts.
    const SequenceMerge::Order sectionOrder =
        SequenceMerge::MergeOrder(sb, so, st, sections.count(), [&](int s) { return sectionKept[size_t(s)] != 0; });

    for (int s : sectionOrder.keys) {
        const QString &name = sectionNames.at(s);
        const QString item = QStringLiteral("[%1]").arg(name);
        Names keys;
        const std::vector<int> kb = keys.numbers(keysOf(b, name)), ko = keys.numbers(keysOf(o, name)),
                               kt = keys.numbers(keysOf(t, name));
        QStringList keyNames(keys.count());
        for (const IniFile *ini : {&b, &t, &o})
            for (const QString &k : keysOf(*ini, name))
                keyNames[keys.number(k)] = k;
        // A key takes ours when both sides agree or theirs left it as in base, takes theirs when
        // ours left it as in base, and otherwise is a conflict that keeps ours. Absence counts as
        // a value: base a=1, ours a=2, theirs without a gives a conflict, and a stays 2.
        std::vector<std::optional<QString>> values(size_t(keys.count()));
        for (int k = 0; k < keys.count(); ++k) {
            const QString &key = keyNames.at(k);
            const std::optional<QString> vb = valueOf(b, name, key), vo = valueOf(o, name, key), vt = valueOf(t, name, key);
            if (vo == vt || vb == vt)
                values[size_t(k)] = vo;
            else if (vb == vo)
                values[size_t(k)] = vt;
            else {
                conflicts.append({item, key, shown(vb), shown(vo), shown(vt)});
                values[size_t(k)] = vo;
            }
        }
        // Keys whose merged value is nullopt (deleted on both sides, or deleted by ours in a
        // conflict) are left out of the order and so are not written.
        const SequenceMerge::Order keyOrder =
            SequenceMerge::MergeOrder(kb, ko, kt, keys.count(), [&](int k) { return values[size_t(k)].has_value(); });
        for (int k : keyOrder.keys)
            out.writeString(name, keyNames.at(k), *values[size_t(k)]);
    }
    if (sectionOrder.conflict)
        conflicts.append({QStringLiteral("(the sections)"), QString(), QStringLiteral("(as they were)"), QStringLiteral("(reordered)"),
                          QStringLiteral("(reordered otherwise)")});
    return out.toText();
}
