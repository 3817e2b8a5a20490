/*
 * Writes an object's head element with its name, seven protection flags, metadata and hyperlink,
 * and reads the same element back. Strings that are empty or only whitespace are left out when
 * writing, while the flags are always written as boolean text. Reading returns early when there is
 * no head and skips each group whose element is absent. Custom property definitions are neither
 * written nor read.
 */
#include "TObjectInfo.h"

#include "WmlDom.h"
#include "WmlValues.h"
#include "WmlWriter.h"

QStringList CustomKindNames()
{
    // The names follow TCustomKind's order, so an enum value indexes its name; ckDouble shows as
    // "Float".
    return {QStringLiteral("String"),        QStringLiteral("Number"),  QStringLiteral("Float"),
            QStringLiteral("Fixed list"),    QStringLiteral("Variable list"), QStringLiteral("Boolean"),
            QStringLiteral("Currency"),      QStringLiteral("Date")};
}

namespace {

// A text element that is left out when blank, as attributes are.
void nonBlank(WmlWriter &w, const char *name, const QString &value)
{
    // trimmed() makes a value of only whitespace count as blank, so no element is written for it.
    if (!value.trimmed().isEmpty())
        w.TextElement(name, value);
}

} // namespace

void TObjectInfo::SaveToXml(WmlWriter &w) const
{
    w.StartElement("head");
    nonBlank(w, "name", Name);
    w.StartElement("protection");
    w.TextAscii("width", Wml::BoolText(ProtectWidth));
    w.TextAscii("height", Wml::BoolText(ProtectHeight));
    w.TextAscii("ratio", Wml::BoolText(ProtectRatio));
    w.TextAscii("xposition", Wml::BoolText(ProtectXPosition));
    w.TextAscii("yposition", Wml::BoolText(ProtectYPosition));
    w.TextAscii("selection", Wml::BoolText(ProtectSelection));
    w.TextAscii("deletion", Wml::BoolText(ProtectDeletion));
    w.EndElement();
    w.StartElement("metadata");
    nonBlank(w, "title", Metadata.Title);
    nonBlank(w, "keywords", Metadata.Keywords);
    nonBlank(w, "comment", Metadata.Comment);
    w.EndElement();
    w.StartElement("hyperlink");
    nonBlank(w, "href", Hyperlink.Href);
    nonBlank(w, "target", Hyperlink.Target);
    w.TextAscii("hyperlink", Wml::BoolText(Hyperlink.HasHyperlink));
    w.EndElement();
    w.StartElement("properties");
    // The properties element is always written empty; CustomProperties does not go into it.
    w.EndElement();
    w.EndElement();
}

void TObjectInfo::LoadFromXml(const WmlElement &objectElement)
{
    const WmlElement head = objectElement.firstChild("head");
    if (!head)
        return;
    Wml::ReadString(head, "name", Name);
    if (const WmlElement p = head.firstChild("protection")) {
        Wml::ReadBool(p, "width", ProtectWidth);
        Wml::ReadBool(p, "height", ProtectHeight);
        Wml::ReadBool(p, "ratio", ProtectRatio);
        Wml::ReadBool(p, "xposition", ProtectXPosition);
        Wml::ReadBool(p, "yposition", ProtectYPosition);
        Wml::ReadBool(p, "selection", ProtectSelection);
        Wml::ReadBool(p, "deletion", ProtectDeletion);
    }
    if (const WmlElement m = head.firstChild("metadata")) {
        Wml::ReadString(m, "title", Metadata.Title);
        Wml::ReadString(m, "keywords", Metadata.Keywords);
        Wml::ReadString(m, "comment", Metadata.Comment);
    }
    if (const WmlElement h = head.firstChild("hyperlink")) {
        Wml::ReadString(h, "href", Hyperlink.Href);
        Wml::ReadString(h, "target", Hyperlink.Target);
        Wml::ReadBool(h, "hyperlink", Hyperlink.HasHyperlink);
    }
}
