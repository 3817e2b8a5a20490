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

void TWorkflowStyleManager::repaint() const
{
    if (m_engine)
        m_engine->RepaintAll();
}
