#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// One named document style as stored in "styles.ini": the text style's keys carry
// the prefix "TS", the paragraph style's "PS". The document editor turns the values
// into its rich-text styles; the project only keeps and stores them.
struct TDocStyle
{
    QString Name;
    QList<QPair<QString, QString>> Values; // key, value in file order

    QString Value(const QString &key, const QString &defaultValue = QString()) const;
    void SetValue(const QString &key, const QString &value);
};

// The project's document styles ("styles.ini").
class TDocStyles
{
public:
    int Count() const { return int(m_items.size()); }
    TDocStyle &Item(int index) { return m_items[index]; }
    const TDocStyle &Item(int index) const { return m_items.at(index); }
    TDocStyle &Add(const QString &name);
    void Delete(int index) { m_items.removeAt(index); }
    void Clear() { m_items.clear(); }
    int IndexOf(const QString &name) const;

    // A missing file leaves no styles.
    void LoadFromIni(const QString &fileName);
    // Replaces the file with every style in order; raises AppError when it cannot be written.
    void SaveToIni(const QString &fileName) const;
    void ListStyles(QStringList &list) const;

private:
    QList<TDocStyle> m_items;
};
