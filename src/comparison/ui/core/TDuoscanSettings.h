#pragma once

#include <QColor>
#include <QList>
#include <QString>

class IniFile;

// One remembered comparison: two files or two folders.
struct TRecentComparison
{
    QString Path1;
    QString Path2;
    bool operator==(const TRecentComparison &) const = default;
};

// Duoscan's options, kept in section "Options" of "Duoscan.ini" (the recent
// comparisons in section "Recent"). Missing or unreadable values give the defaults.
struct TDuoscanSettings
{
    static constexpr quint32 DefaultAddColor = 0xF0CCA8; // $00BBGGRR
    static constexpr quint32 DefaultModColor = 0x6FFB8A;
    static constexpr quint32 DefaultDelColor = 0xBB77FF;
    static constexpr int MaxRecent = 8;

    int Left = 0;
    int Top = 0;
    int Width = -1;
    int Height = -1;
    QColor AddColor;
    QColor ModColor;
    QColor DelColor;
    QString FontName = QStringLiteral("Courier New");
    int FontSize = 10;
    bool Horizontal = false;
    QString Folder1;
    QString Folder2;
    bool FolderView = false;
    QList<TRecentComparison> Recent;

    TDuoscanSettings();

    void load(const IniFile &ini);
    // Writes every key; the window rectangle only when withPlacement is set (the
    // window was in its normal state).
    void save(IniFile &ini, bool withPlacement) const;

    // Puts a comparison first in the recent list (moving it when present).
    void addRecent(const TRecentComparison &pair);

    // "$00F0CCA8" for a colour; decimal or "$"/"0x" hexadecimal text back, with
    // defaultValue for an empty or invalid text.
    static QString formatColor(const QColor &color);
    static QColor parseColor(const QString &text, quint32 defaultBgr);
};
