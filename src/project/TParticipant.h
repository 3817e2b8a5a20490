/*
 * Declares a participant, shown by full name with a hint built from its fields and edited in a
 * participant form, and its collection, which stores participants in "participants.xml", takes
 * part in publishing with its own sheet and settings kind, and publishes into a "Worklist" folder.
 */
#pragma once

#include "TBaseStructItem.h"
#include "TBaseStructItems.h"

// A person of the project; its content file is the worklist.
class TParticipant : public TBaseStructItem
{
public:
    using TBaseStructItem::TBaseStructItem;

    QString Nick;
    QString Fullname;
    QString Company;
    QString Email;
    qint32 Color = 0; // $00BBGGRR or a system colour
    QString Comment;

    int ImageIndex() const override { return 3; }
    // The caption is the full name, not the nick, so a participant without a full name shows an
    // empty caption.
    QString GetCaption() const override { return Fullname; }
    QString GetHint() const override;
    QString EditorClass() const override { return QStringLiteral("TfrmParticipant"); }
    void SaveToXml(XmlNode *element) const override;
    void LoadFromXml(const XmlNode *element) override;
};

class TParticipants : public TBaseStructItems
{
public:
    using TBaseStructItems::TBaseStructItems;
    TParticipant *Participant(int index) const { return static_cast<TParticipant *>(Item(index)); }

    int ImageIndex() const override { return 2; }
    QString GetCaption() const override { return QStringLiteral("Participants"); }
    QString GetRootElement() const override { return QStringLiteral("participants"); }
    QString GetItemElement() const override { return QStringLiteral("participant"); }
    // 100 is the id TProject::CollectionById maps back to Participants.
    int CollectionId() const override { return 100; }
    QString PublishSheetClass() const override { return QStringLiteral("TshtParticipants"); }
    TPublishSettingsKind PublishSettingsClass() const override { return TPublishSettingsKind::pkParticipants; }
    // Publishing places participant output under this folder name.
    QString PublishFolder() const override { return QStringLiteral("Worklist"); }
    QString FileName() const override { return QStringLiteral("participants.xml"); }

protected:
    std::unique_ptr<TBaseStructItem> CreateItem() override { return std::make_unique<TParticipant>(this); }
};
