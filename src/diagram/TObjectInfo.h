#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class WmlWriter;
class WmlElement;

enum TCustomKind { ckString, ckNumber, ckDouble, ckFixedList, ckVariableList, ckBoolean, ckCurrency, ckDate };

// Display names of TCustomKind in enumeration order.
QStringList CustomKindNames();

struct TCustomPropertyItem
{
    QString Caption, Name;
    TCustomKind Kind = ckString;
    QString Format, Value, Prompt;
    bool AskDrop = false;
    bool Hidden = false;
};

struct TMetadataRecord
{
    QString Title, Keywords, Comment;
};

struct THyperlinkInfo
{
    QString Href, Target;
    bool HasHyperlink = false;
};

// An object's name, protection flags, metadata, custom properties and hyperlink.
class TObjectInfo
{
public:
    QString Name;
    bool ProtectWidth = false;
    bool ProtectHeight = false;
    bool ProtectRatio = false;
    bool ProtectXPosition = false;
    bool ProtectYPosition = false;
    bool ProtectSelection = false;
    bool ProtectDeletion = false;
    TMetadataRecord Metadata;
    // Definitions only; the document keeps an empty "properties" element.
    std::vector<TCustomPropertyItem> CustomProperties;
    THyperlinkInfo Hyperlink;

    // "head" inside the object's element; reading leaves everything when it is missing.
    void SaveToXml(WmlWriter &w) const;
    void LoadFromXml(const WmlElement &objectElement);
};
