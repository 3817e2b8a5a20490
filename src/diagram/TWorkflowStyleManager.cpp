/*
 * Manages a diagram's named styles and textures and their document form. Named styles live in a
 * TWorkflowStyleCollection made with the manager, and deleting one first detaches every heir so
 * they keep their look. Textures are an owned vector addressed by index; a fill, shadow or line
 * part using a removed texture is reset to a solid kind. Loading reads textures, then styles,
 * under a TStyleMerge mode: smKeepExisting leaves present entries alone, and smExact makes the
 * diagram match the document, order included. Chosen texture paths are stored relative to the
 * document when it exists on disk.
 */
#include "TWorkflowStyleManager.h"

#include "AppError.h"
#include "TWorkflowEngineCore.h"
#include "TWorkflowStyle.h"
#include "UserInteraction.h"
#include "WmlDom.h"
#include "WmlWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

// Pairs of a description and semicolon-separated patterns, all joined with '|'; QtFileFilter turns
// this form into Qt's.
QString TWorkflowStyleManager::TextureFileFilter()
{
    return QStringLiteral("All(*.jpg;*.jpeg;*.png;*.bmp)|*.jpg;*.jpeg;*.png;*.bmp|Jpeg (*.jpg;*.jpeg)|*.jpg;*.jpeg|"
                          "Png (*.png)|*.png|Bitmap (*.bmp)|*.bmp");
}

// Reads the text in pairs, and a trailing description with no patterns is dropped. Example: 'Png
// (*.png)|*.png' gives 'Png (*.png)', and the first pair gives 'All (*.jpg *.jpeg *.png *.bmp)';
// groups are joined with ';;'.
QString TWorkflowStyleManager::QtFileFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList groups;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // The description may carry its own copy of the patterns in parentheses;
        // Qt reads the patterns from there, space-separated.
        QString description = parts[i];
        if (const qsizetype open = description.indexOf(QLatin1Char('(')); open >= 0)
            description.truncate(open);
        description = description.trimmed();
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &p : patterns)
            p = p.trimmed();
        patterns.removeAll(QString());
        // A pair whose pattern list is empty or blank is left out rather than written as an empty
        // group.
        if (patterns.isEmpty())
            continue;
        groups.append(QStringLiteral("%1 (%2)").arg(description, patterns.join(QLatin1Char(' '))));
    }
    return groups.join(QStringLiteral(";;"));
}

// The collection is created with a pointer back to this manager.
TWorkflowStyleManager::TWorkflowStyleManager(TWorkflowEngineCore *engine)
    : m_engine(engine), m_styles(std::make_unique<TWorkflowStyleCollection>(this))
{
}

TWorkflowStyleManager::~TWorkflowStyleManager() = default;

TWorkflowStyle *TWorkflowStyleManager::AddStyle(const QString &name)
{
    // A name FindStyle already knows raises AppError before anything is added.
    if (FindStyle(name))
        throw AppError(QCoreApplication::translate("Workflow", "The Style-Name is already existing!"));
    return m_styles->Add(name);
}

TWorkflowStyle *TWorkflowStyleManager::AddStyleInteractive()
{
    QString name = QStringLiteral("New Style");
    if (!UserInteraction::current().inputBox(QStringLiteral("Add New Style"),
                                             QStringLiteral("Name for new style (must be unique):"), name))
        return nullptr;
    // A cancelled box or a blank answer adds nothing and returns nullptr.
    if (name.trimmed().isEmpty())
        return nullptr;
    return AddStyle(name);
}

void TWorkflowStyleManager::DeleteStyle(TWorkflowStyle *style)
{
    // A null pointer or a style that is not in the collection is ignored.
    if (!style || m_styles->IndexOf(style) < 0)
        return;
    // Heirs are detached while the style still exists, so each can still take the values it
    // inherits from it before Delete frees it.
    detachHeirs(style);
    m_styles->Delete(style);
    repaint();
}

void TWorkflowStyleManager::detachHeirs(TWorkflowStyle *style)
{
    // Every style that inherits from it keeps its look: object styles at any depth,
    // groups' styles and named styles alike (they all live in the collection). A
    // style left naming a freed parent would make its document unreadable.
    const QString name = style->Name();
    // Heirs are collected first and detached afterwards, so the scan sees every link before any is
    // cleared. A style with no link but naming this one counts too; when this style has no name,
    // only a link counts.
    std::vector<TWorkflowStyle *> heirs;
    for (TWorkflowStyle *s : m_styles->Items())
        if (s != style
            && (s->ParentStyle() == style
                || (!s->ParentStyle() && !name.isEmpty() && s->InheritName().compare(name, Qt::CaseInsensitive) == 0)))
            heirs.push_back(s);
    for (TWorkflowStyle *heir : heirs)
        heir->DetachFromParent();
}

TTextureItem *TWorkflowStyleManager::Texture(int index) const
{
    // Indices out of range, negative ones included, give nullptr.
    return index >= 0 && index < TextureCount() ? m_textures[size_t(index)].get() : nullptr;
}

int TWorkflowStyleManager::IndexOfTexture(const TTextureItem *texture) const
{
    for (size_t i = 0; i < m_textures.size(); ++i)
        if (m_textures[i].get() == texture)
            return int(i);
    return -1;
}

TTextureItem *TWorkflowStyleManager::AddTexture(const QString &chosenFile)
{
    // The texture is appended, so its index is the TextureCount from before the call.
    m_textures.push_back(std::make_unique<TTextureItem>(this));
    m_textures.back()->SetFilename(MakeRelative(chosenFile));
    return m_textures.back().get();
}

void TWorkflowStyleManager::DeleteTexture(TTextureItem *texture)
{
    if (IndexOfTexture(texture) < 0)
        return;
    removeTexture(texture);
    repaint();
}

void TWorkflowStyleManager::removeTexture(TTextureItem *texture)
{
    // Erasing this texture moves every later texture down by one index.
    const int index = IndexOfTexture(texture);
    if (index < 0)
        return;
    // Every fill, shadow and line part whose own kind is texture with this item becomes solid
    // first, so no part keeps pointing at the freed item.
    for (TWorkflowStyle *style : m_styles->Items())
        for (TWFillStyleBase *part : {static_cast<TWFillStyleBase *>(style->Fill()),
                                      static_cast<TWFillStyleBase *>(style->Shadow()),
                                      static_cast<TWFillStyleBase *>(style->Line())})
            if (part->OwnKind() == fkTexture && part->Texture()->Texture == texture)
                part->SetKind(fkSolid);
    m_textures.erase(m_textures.begin() + index);
}

void TWorkflowStyleManager::ChangeTextureFile(TTextureItem *texture, const QString &chosenFile)
{
    if (IndexOfTexture(texture) < 0)
        return;
    texture->SetFilename(MakeRelative(chosenFile));
    repaint();
}

QString TWorkflowStyleManager::DocumentFileName() const
{
    return m_engine ? m_engine->DocumentFileName() : QString();
}

QString TWorkflowStyleManager::MakeRelative(const QString &chosenFile) const
{
    const QString document = DocumentFileName();
    // With no document name, or one not on disk, the chosen path is kept as given. Example:
    // document /a/b/doc.x and file /a/img/t.png give ../img/t.png.
    if (document.isEmpty() || !QFileInfo::exists(document))
        return chosenFile;
    return QFileInfo(document).absoluteDir().relativeFilePath(chosenFile);
}

void TWorkflowStyleManager::SaveToXml(WmlWriter &w) const
{
    // Textures are written in index order with only their file names, so reading them back by
    // position gives the same indices.
    if (!m_textures.empty()) {
        w.StartElement("textures");
        for (const auto &texture : m_textures) {
            w.StartElement("texture");
            w.Attribute("filename", texture->Filename());
            w.EndElement();
        }
        w.EndElement();
    }
    // Only named styles without an owner are written here, in collection order; object styles are
    // left out.
    QList<const TWorkflowStyle *> named;
    for (const TWorkflowStyle *style : m_styles->Items())
        if (!style->Owner() && !style->Name().isEmpty())
            named.append(style);
    if (named.isEmpty())
        return;
    w.StartElement("styles");
    for (const TWorkflowStyle *style : std::as_const(named))
        style->SaveToXml(w);
    w.EndElement();
}

void TWorkflowStyleManager::LoadFromXml(const WmlElement &root, TStyleMerge merge)
{
    // Both passes use the same merge mode; smKeepExisting keeps what the diagram has, while
    // smExact also removes what the document lacks.
    LoadTexturesFromXml(root, merge);
    LoadStylesFromXml(root, merge);
}

TTextureItem *TWorkflowStyleManager::TextureForReading(int index) const
{
    // While m_mapping is set, an index from the document goes through m_readingMap; otherwise it
    // is a diagram index. Either way an index out of range gives nullptr.
    if (m_mapping)
        return index >= 0 && index < int(m_readingMap.size()) ? m_readingMap[size_t(index)] : nullptr;
    return Texture(index);
}

std::vector<TTextureItem *> TWorkflowStyleManager::MergeTexturesFromXml(const WmlElement &root)
{
    // Matches by exact file name rather than position: map[i] is the texture for the document's
    // i-th entry. Example: diagram [a.png] and document [b.png, a.png] append b.png at index 1 and
    // give map [b.png, a.png]. A missing filename attribute reads as an empty string.
    std::vector<TTextureItem *> map;
    const WmlElement textures = root.firstChild("textures");
    if (!textures)
        return map;
    for (const WmlElement &e : textures.children("texture")) {
        const QString fileName = e.attribute("filename").value_or(QString());
        const auto same = std::find_if(m_textures.begin(), m_textures.end(),
                                       [&](const auto &t) { return t->Filename() == fileName; });
        if (same != m_textures.end()) {
            map.push_back(same->get());
            continue;
        }
        m_textures.push_back(std::make_unique<TTextureItem>(this));
        m_textures.back()->SetFilename(fileName);
        map.push_back(m_textures.back().get());
    }
    return map;
}

void TWorkflowStyleManager::LoadTexturesFromXml(const WmlElement &root, TStyleMerge merge)
{
    const WmlElement textures = root.firstChild("textures");
    const QList<WmlElement> items = textures ? textures.children("texture") : QList<WmlElement>();
    // Matches by position: the document's i-th texture updates the diagram's i-th, and any further
    // ones are appended.
    for (int i = 0; i < items.size(); ++i) {
        const QString fileName = items[i].attribute("filename").value_or(QString());
        if (i < TextureCount()) {
            // A texture already there keeps its image when the document names the same file.
            if (merge != smKeepExisting && m_textures[size_t(i)]->Filename() != fileName)
                m_textures[size_t(i)]->SetFilename(fileName);
            continue;
        }
        m_textures.push_back(std::make_unique<TTextureItem>(this));
        m_textures.back()->SetFilename(fileName);
    }
    // The document's textures are all the diagram has.
    if (merge == smExact)
        while (TextureCount() > items.size())
            removeTexture(m_textures.back().get());
}

void TWorkflowStyleManager::LoadStylesFromXml(const WmlElement &root, TStyleMerge merge)
{
    const WmlElement styles = root.firstChild("styles");
    const QList<WmlElement> elements = styles ? styles.children("style") : QList<WmlElement>();
    // Names are compared case-folded, so a diagram style whose name differs only in case from a
    // document style is kept.
    if (merge == smExact) {
        // The document's named styles are all the diagram has; one it lacks goes,
        // and what inherited from it keeps its look.
        QSet<QString> names;
        for (const WmlElement &e : elements)
            names.insert(e.attribute("name").value_or(QString()).toCaseFolded());
        std::vector<TWorkflowStyle *> stale;
        for (TWorkflowStyle *style : m_styles->Items())
            if (!style->Owner() && !style->Name().isEmpty() && !names.contains(style->Name().toCaseFolded()))
                stale.push_back(style);
        // Each stale style's heirs are detached before it is deleted, for the same reason as in
        // DeleteStyle.
        for (TWorkflowStyle *style : stale) {
            detachHeirs(style);
            m_styles->Delete(style);
        }
    }
    // All names exist before any style is read, so a style may inherit from one
    // listed after it.
    QList<std::pair<TWorkflowStyle *, WmlElement>> toRead;
    for (const WmlElement &e : elements) {
        const QString name = e.attribute("name").value_or(QString());
        // Elements with a blank name are skipped entirely.
        if (name.trimmed().isEmpty())
            continue;
        // An existing style is read again unless the mode is smKeepExisting. A name listed twice
        // finds the style its first element made, so both elements are read and the later one
        // wins, except under smKeepExisting.
        if (TWorkflowStyle *existing = FindStyle(name)) {
            if (merge != smKeepExisting)
                toRead.append({existing, e});
            continue;
        }
        toRead.append({m_styles->Add(name), e});
    }
    for (const auto &[style, e] : std::as_const(toRead)) {
        // The name keeps the spelling the manager knows it by.
        const QString name = style->Name();
        // A replaced style starts from no inheritance: a part the document does
        // not mark as inherited must not stay so.
        style->SetInheritName(QString());
        for (int p = spFill; p <= spParagraph; ++p)
            style->Part(TWStylePart(p))->SetInherit(false);
        style->LoadFromXml(e);
        style->SetName(name);
    }
    // The diagram lists its named styles as the document does, so it writes the
    // same bytes again (a style undo brings back would otherwise come last).
    if (merge == smExact) {
        // toRead may list one style twice, and Reorder changes nothing when a style is listed
        // twice, so repeats are dropped and each style keeps its first place.
        std::vector<TWorkflowStyle *> order;
        for (const auto &[style, e] : std::as_const(toRead))
            if (std::find(order.begin(), order.end(), style) == order.end())
                order.push_back(style);
        m_styles->Reorder(order);
    }
}

void TWorkflowStyleManager::repaint() const
{
    // Without an engine nothing is repainted.
    if (m_engine)
        m_engine->RepaintAll();
}
