#include "TWorkflowStyleManager.h"

#include "AppError.h"
#include "TWorkflow.h"
#include "TWorkflowEngineCore.h"
#include "TWorkflowGroup.h"
#include "TWorkflowLayer.h"
#include "TWorkflowLayerCollection.h"
#include "TWorkflowShape.h"
#include "TWorkflowStyle.h"
#include "UserInteraction.h"
#include "WmlDom.h"
#include "WmlWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <functional>

QString TWorkflowStyleManager::TextureFileFilter()
{
    return QStringLiteral("All(*.jpg;*.jpeg;*.png;*.bmp)|*.jpg;*.jpeg;*.png;*.bmp|Jpeg (*.jpg;*.jpeg)|*.jpg;*.jpeg|"
                          "Png (*.png)|*.png|Bitmap (*.bmp)|*.bmp");
}

TWorkflowStyleManager::TWorkflowStyleManager(TWorkflowEngineCore *engine)
    : m_engine(engine), m_styles(std::make_unique<TWorkflowStyleCollection>(this))
{
}

TWorkflowStyleManager::~TWorkflowStyleManager() = default;

TWorkflowStyle *TWorkflowStyleManager::AddStyle(const QString &name)
{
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
    if (name.trimmed().isEmpty())
        return nullptr;
    return AddStyle(name);
}

void TWorkflowStyleManager::DeleteStyle(TWorkflowStyle *style)
{
    if (!style || m_styles->IndexOf(style) < 0)
        return;
    // Nested workflows are visited too: a style left naming a freed parent would
    // make its document unreadable.
    if (m_engine && m_engine->RootWorkflow()) {
        std::function<void(const TWorkflow *)> visitWorkflow;
        std::function<void(TWorkflowObject *)> visit = [&](TWorkflowObject *object) {
            if (auto *group = dynamic_cast<TWorkflowGroup *>(object)) {
                for (const auto &child : group->Children())
                    visit(child.get());
                return;
            }
            if (object->Style()->ParentStyle() == style)
                object->Style()->SetInheritName(QString());
            if (auto *shape = dynamic_cast<TWorkflowShape *>(object); shape && shape->Subworkflow())
                visitWorkflow(shape->Subworkflow());
        };
        visitWorkflow = [&](const TWorkflow *workflow) {
            const TWorkflowLayerCollection *layers = workflow->Layers();
            for (int i = 0; i < layers->Count(); ++i)
                for (const auto &object : layers->Item(i)->Objects())
                    visit(object.get());
        };
        visitWorkflow(m_engine->RootWorkflow());
    }
    m_styles->Delete(style);
    repaint();
}

TTextureItem *TWorkflowStyleManager::Texture(int index) const
{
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
    m_textures.push_back(std::make_unique<TTextureItem>(this));
    m_textures.back()->SetFilename(MakeRelative(chosenFile));
    return m_textures.back().get();
}

void TWorkflowStyleManager::DeleteTexture(TTextureItem *texture)
{
    const int index = IndexOfTexture(texture);
    if (index < 0)
        return;
    for (TWorkflowStyle *style : m_styles->Items())
        for (TWFillStyleBase *part : {static_cast<TWFillStyleBase *>(style->Fill()),
                                      static_cast<TWFillStyleBase *>(style->Shadow()),
                                      static_cast<TWFillStyleBase *>(style->Line())})
            if (part->OwnKind() == fkTexture && part->Texture()->Texture == texture)
                part->SetKind(fkSolid);
    m_textures.erase(m_textures.begin() + index);
    repaint();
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
    if (document.isEmpty() || !QFileInfo::exists(document))
        return chosenFile;
    return QFileInfo(document).absoluteDir().relativeFilePath(chosenFile);
}

void TWorkflowStyleManager::SaveToXml(WmlWriter &w) const
{
    if (!m_textures.empty()) {
        w.StartElement("textures");
        for (const auto &texture : m_textures) {
            w.StartElement("texture");
            w.Attribute("filename", texture->Filename());
            w.EndElement();
        }
        w.EndElement();
    }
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
    LoadTexturesFromXml(root, merge);
    LoadStylesFromXml(root, merge);
}

TTextureItem *TWorkflowStyleManager::TextureForReading(int index) const
{
    if (m_mapping)
        return index >= 0 && index < int(m_readingMap.size()) ? m_readingMap[size_t(index)] : nullptr;
    return Texture(index);
}

std::vector<TTextureItem *> TWorkflowStyleManager::MergeTexturesFromXml(const WmlElement &root)
{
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
    if (const WmlElement textures = root.firstChild("textures")) {
        const QList<WmlElement> items = textures.children("texture");
        for (int i = 0; i < items.size(); ++i) {
            const QString fileName = items[i].attribute("filename").value_or(QString());
            if (i < TextureCount()) {
                // A texture already there keeps its image when the document names the same file.
                if (merge == smReplace)
                    m_textures[size_t(i)]->SetFilename(fileName);
                continue;
            }
            m_textures.push_back(std::make_unique<TTextureItem>(this));
            m_textures.back()->SetFilename(fileName);
        }
    }
}

void TWorkflowStyleManager::LoadStylesFromXml(const WmlElement &root, TStyleMerge merge)
{
    const WmlElement styles = root.firstChild("styles");
    if (!styles)
        return;
    // All names exist before any style is read, so a style may inherit from one
    // listed after it.
    QList<std::pair<TWorkflowStyle *, WmlElement>> toRead;
    for (const WmlElement &e : styles.children("style")) {
        const QString name = e.attribute("name").value_or(QString());
        if (name.trimmed().isEmpty())
            continue;
        if (TWorkflowStyle *existing = FindStyle(name)) {
            if (merge == smReplace)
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
}

void TWorkflowStyleManager::repaint() const
{
    if (m_engine)
        m_engine->RepaintAll();
}
