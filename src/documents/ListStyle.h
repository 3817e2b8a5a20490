#pragma once

#include <QList>
#include <QString>

class IniFile;

enum class ListKind { Bullet, Decimal, LowerAlpha, UpperAlpha, LowerRoman, UpperRoman };

struct ListLevel
{
    ListKind kind = ListKind::Bullet;
    QString bullet = QString(QChar(0x2022));    // for bullets: the marker character
    QString prefix;                             // for numbers: text before and after the number
    QString suffix = QStringLiteral(".");
    int startFrom = 1;
    int indent = 24;                            // pixels per level
    bool operator==(const ListLevel &) const = default;
    // The marker shown for the n-th paragraph (counting from 0) of this level.
    QString markerText(int index) const;
};

// A bullets-and-numbering style: one entry per nesting level.
struct ListStyle
{
    QString name = QStringLiteral("List");
    QList<ListLevel> levels{ListLevel{}};
    bool standard = false;
    bool operator==(const ListStyle &) const = default;
    const ListLevel &level(int n) const;

    void saveToIni(IniFile &ini, const QString &section, const QString &prefix) const;
    void loadFromIni(const IniFile &ini, const QString &section, const QString &prefix);

    static ListStyle bullets();
    static ListStyle numbering();
};
