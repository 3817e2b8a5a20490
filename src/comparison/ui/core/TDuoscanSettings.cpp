/*
 * Reads and writes the options and the recent-comparison list through an IniFile, storing colours
 * as $00BBGGRR hexadecimal text. load takes each default from a freshly constructed instance and
 * rejects unusable colours, font names and font sizes. save writes the values back and rewrites
 * the recent list from scratch. addRecent keeps that list free of duplicates and at most MaxRecent
 * long.
 */
#include "TDuoscanSettings.h"

#include "IniFile.h"
#include "Painting.h"

namespace {
const QString Options = QStringLiteral("Options");
const QString RecentSection = QStringLiteral("Recent");
} // namespace

TDuoscanSettings::TDuoscanSettings()
    : AddColor(ColorFromBgr(DefaultAddColor)),
      ModColor(ColorFromBgr(DefaultModColor)),
      DelColor(ColorFromBgr(DefaultDelColor))
{
}

QString TDuoscanSettings::formatColor(const QColor &color)
{
    // Gives "$" followed by eight upper-case hexadecimal digits, so the default add colour
    // 0xF0CCA8 becomes "$00F0CCA8".
    return QStringLiteral("$%1").arg(ColorToBgr(color), 8, 16, QLatin1Char('0')).toUpper();
}

QColor TDuoscanSettings::parseColor(const QString &text, quint32 defaultBgr)
{
    const QString t = text.trimmed();
    bool ok = false;
    qint64 value = -1;
    // Only the prefix chooses the base. "$FF" and "0xff" both give 255, while "FF" fails as
    // decimal and yields the default.
    if (t.startsWith(QLatin1Char('$')))
        value = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = t.mid(2).toLongLong(&ok, 16);
    else
        value = t.toLongLong(&ok, 10);
    // Only plain $00BBGGRR values name a colour here; anything else keeps the default.
    if (!ok || value < 0 || value > 0xFFFFFF)
        return ColorFromBgr(defaultBgr);
    return ColorFromBgr(quint32(value));
}

void TDuoscanSettings::load(const IniFile &ini)
{
    // A default-constructed copy supplies the fallbacks, so they always match the member
    // initialisers.
    const TDuoscanSettings d;
    Left = ini.readInteger(Options, QStringLiteral("Left"), d.Left);
    Top = ini.readInteger(Options, QStringLiteral("Top"), d.Top);
    Width = ini.readInteger(Options, QStringLiteral("Width"), d.Width);
    Height = ini.readInteger(Options, QStringLiteral("Height"), d.Height);
    AddColor = parseColor(ini.readString(Options, QStringLiteral("AddColor")), DefaultAddColor);
    ModColor = parseColor(ini.readString(Options, QStringLiteral("ModColor")), DefaultModColor);
    DelColor = parseColor(ini.readString(Options, QStringLiteral("DelColor")), DefaultDelColor);
    FontName = ini.readString(Options, QStringLiteral("Font.Name"), d.FontName);
    if (FontName.trimmed().isEmpty())
        FontName = d.FontName;
    FontSize = ini.readInteger(Options, QStringLiteral("Font.size"), d.FontSize);
    // A size no one can read (or a broken value) falls back to the default.
    if (FontSize < 4 || FontSize > 200)
        FontSize = d.FontSize;
    Horizontal = ini.readBool(Options, QStringLiteral("Horizontal"), d.Horizontal);
    Folder1 = ini.readString(Options, QStringLiteral("Folder.1"));
    Folder2 = ini.readString(Options, QStringLiteral("Folder.2"));
    FolderView = ini.readBool(Options, QStringLiteral("FolderView"), d.FolderView);

    Recent.clear();
    // Pairs with an empty side are skipped and the rest close up, so a gap at Path1.3 moves entry
    // 4 to third place.
    for (int i = 1; i <= MaxRecent; ++i) {
        const QString p1 = ini.readString(RecentSection, QStringLiteral("Path1.%1").arg(i));
        const QString p2 = ini.readString(RecentSection, QStringLiteral("Path2.%1").arg(i));
        if (!p1.isEmpty() && !p2.isEmpty())
            Recent.append({p1, p2});
    }
}

void TDuoscanSettings::save(IniFile &ini, bool withPlacement) const
{
    // The rectangle keys are written only here; otherwise this call leaves them untouched.
    if (withPlacement) {
        ini.writeInteger(Options, QStringLiteral("Left"), Left);
        ini.writeInteger(Options, QStringLiteral("Top"), Top);
        ini.writeInteger(Options, QStringLiteral("Width"), Width);
        ini.writeInteger(Options, QStringLiteral("Height"), Height);
    }
    ini.writeString(Options, QStringLiteral("AddColor"), formatColor(AddColor));
    ini.writeString(Options, QStringLiteral("ModColor"), formatColor(ModColor));
    ini.writeString(Options, QStringLiteral("DelColor"), formatColor(DelColor));
    ini.writeString(Options, QStringLiteral("Font.Name"), FontName);
    ini.writeInteger(Options, QStringLiteral("Font.size"), FontSize);
    ini.writeBool(Options, QStringLiteral("Horizontal"), Horizontal);
    ini.writeString(Options, QStringLiteral("Folder.1"), Folder1);
    ini.writeString(Options, QStringLiteral("Folder.2"), Folder2);
    ini.writeBool(Options, QStringLiteral("FolderView"), FolderView);

    // Erasing first removes keys left over from a longer list, since only the current entries are
    // written back.
    ini.eraseSection(RecentSection);
    for (int i = 0; i < Recent.size() && i < MaxRecent; ++i) {
        ini.writeString(RecentSection, QStringLiteral("Path1.%1").arg(i + 1), Recent.at(i).Path1);
        ini.writeString(RecentSection, QStringLiteral("Path2.%1").arg(i + 1), Recent.at(i).Path2);
    }
}

void TDuoscanSettings::addRecent(const TRecentComparison &pair)
{
    // Removing equal pairs before prepending keeps each pair once. For example, adding the third
    // of eight entries moves it to the front and the list still holds eight.
    Recent.removeAll(pair);
    Recent.prepend(pair);
    while (Recent.size() > MaxRecent)
        Recent.removeLast();
}
