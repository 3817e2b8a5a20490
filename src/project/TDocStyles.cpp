/*
 * Keeps named document styles, each an ordered list of key and value pairs, and loads them from an
 * ini file and writes them back to it. Lookups by key ignore case; lookups of a style by name do
 * not.
 */
#include "TDocStyles.h"

#include "AppError.h"
#include "IniFile.h"
#include "XmlDocument.h"

#include <QCoreApplication>
#include <QFileInfo>

// Linear search; the first key that matches without regard to case wins.
QString TDocStyle::Value(const QString &key, const QString &defaultValue) const
{
    for (const auto &kv : Values)
        if (kv.first.compare(key, Qt::CaseInsensitive) == 0)
            return kv.second;
    return defaultValue;
}

void TDocStyle::SetValue(const QString &key, const QString &value)
{
    for (auto &kv : Values)
        if (kv.first.compare(key, Qt::CaseInsensitive) == 0) {
            // An existing entry keeps its key's spelling and its place in the list; a new key is
            // appended at the end.
            kv.second = value;
            return;
        }
    Values.append({key, value});
}

TDocStyle &TDocStyles::Add(const QString &name)
{
    m_items.append(TDocStyle{name, {}});
    return m_items.last();
}

// Exact, case-sensitive match on the name; -1 when no style has it.
int TDocStyles::IndexOf(const QString &name) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i).Name == name)
            return i;
    return -1;
}

void TDocStyles::LoadFromIni(const QString &fileName)
{
    // Cleared first, so a missing file leaves no styles.
    m_items.clear();
    if (!QFileInfo::exists(fileName))
        return;
    const IniFile ini(fileName);
    for (const QString &section : ini.sections()) {
        // One style per section, with keys in the order the ini file gives them.
        TDocStyle &style = Add(section);
        for (const QString &key : ini.keys(section))
            style.Values.append({key, ini.readString(section, key)});
    }
}

void TDocStyles::SaveToIni(const QString &fileName) const
{
    // Written directly so that a style without values keeps its section.
    QString text;
    for (const TDocStyle &style : m_items) {
        text += QLatin1Char('[') + style.Name + QLatin1String("]\n");
        for (const auto &kv : style.Values) {
            // One entry per line: a line break inside a value would split it.
            QString value = kv.second;
            // A "\r\n" pair becomes two spaces.
            value.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
            text += kv.first + QLatin1Char('=') + value + QLatin1Char('\n');
        }
    }
    WriteFileAtomically(fileName, text.toUtf8());
}

void TDocStyles::ListStyles(QStringList &list) const
{
    list.clear();
    for (const TDocStyle &style : m_items)
        list.append(style.Name);
}
