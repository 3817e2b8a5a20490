#pragma once

#include "TTextureItem.h"
#include "TWorkflowStyleCollection.h"

#include <QString>
#include <memory>
#include <vector>

class TWorkflowEngineCore;
class TWorkflowStyle;
class WmlElement;
class WmlWriter;

// The diagram's named styles and textures with their operations.
class TWorkflowStyleManager
{
public:
    // The file-open filter of texture pictures, in the platform's "|" form
    // (description|patterns|description|patterns, patterns separated by ";").
    static QString TextureFileFilter();
    // A "|" filter in the form Qt's file dialogs read: the same groups, each
    // "Description (*.a *.b)", joined by ";;".
    static QString QtFileFilter(const QString &filter);

    explicit TWorkflowStyleManager(TWorkflowEngineCore *engine = nullptr);
    ~TWorkflowStyleManager();

    TWorkflowEngineCore *Engine() const { return m_engine; }
    void SetEngine(TWorkflowEngineCore *engine) { m_engine = engine; }
    TWorkflowStyleCollection *Styles() const { return m_styles.get(); }

    TWorkflowStyle *FindStyle(const QString &name) const { return m_styles->FindByName(name); }
    // Raises "The Style-Name is already existing!" for a name FindStyle finds.
    TWorkflowStyle *AddStyle(const QString &name);
    // Asks for a name through UserInteraction; none when cancelled or blank.
    TWorkflowStyle *AddStyleInteractive();
    // Every style inheriting from it (objects at any depth, groups, named styles)
    // keeps the values it resolved to and stops inheriting; then the style is freed.
    void DeleteStyle(TWorkflowStyle *style);

    int TextureCount() const { return int(m_textures.size()); }
    TTextureItem *Texture(int index) const;
    int IndexOfTexture(const TTextureItem *texture) const;
    // Appends a texture for a chosen file (stored relative to the document).
    TTextureItem *AddTexture(const QString &chosenFile);
    // Parts painting with it turn solid; then the texture is freed.
    void DeleteTexture(TTextureItem *texture);
    void ChangeTextureFile(TTextureItem *texture, const QString &chosenFile);

    // The document file the texture names are relative to ("" without engine).
    QString DocumentFileName() const;
    // A chosen file as it is stored: relative to the document's folder when the
    // document file exists.
    QString MakeRelative(const QString &chosenFile) const;

    // The named styles and textures as the "textures" and "styles" children of a
    // document's root, each written only when there is one (a diagram without
    // them keeps the bytes it always had). Textures go first: fills refer to them
    // by index, and objects read after them may inherit from the styles.
    void SaveToXml(WmlWriter &w) const;
    // How a read treats what the manager already has. smReplace: a named style the
    // manager has takes the document's definition, a texture at the same index the
    // document's file. smKeepExisting (pasting): styles the manager has stay as they
    // are. smExact (loading into the control, undo): as smReplace, and what the
    // document lacks goes: named styles (what inherited from one keeps its look)
    // and textures past the document's. Only smExact deletes anything.
    enum TStyleMerge { smReplace, smKeepExisting, smExact };
    // Reads what SaveToXml wrote from a root element. The document's textures take
    // the same indexes here; named styles it lacks are added. Raises AppError for
    // an inheritance cycle.
    void LoadFromXml(const WmlElement &root, TStyleMerge merge);
    void LoadTexturesFromXml(const WmlElement &root, TStyleMerge merge);
    void LoadStylesFromXml(const WmlElement &root, TStyleMerge merge);

    // Pasting objects from another diagram: each texture of the payload becomes
    // this manager's texture of the same file name, or a new one. While the
    // returned map is in force (SetReadingMap), texture indexes read from a
    // document mean the payload's textures.
    std::vector<TTextureItem *> MergeTexturesFromXml(const WmlElement &root);
    void SetReadingMap(std::vector<TTextureItem *> map) { m_readingMap = std::move(map); m_mapping = true; }
    void ClearReadingMap() { m_readingMap.clear(); m_mapping = false; }
    // The texture a fill read from a document means by its index; none outside the range.
    TTextureItem *TextureForReading(int index) const;

private:
    void repaint() const;
    void detachHeirs(TWorkflowStyle *style);
    void removeTexture(TTextureItem *texture);

    TWorkflowEngineCore *m_engine;
    std::unique_ptr<TWorkflowStyleCollection> m_styles;
    std::vector<std::unique_ptr<TTextureItem>> m_textures;
    std::vector<TTextureItem *> m_readingMap;
    bool m_mapping = false;
};
