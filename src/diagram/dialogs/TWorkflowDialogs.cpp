/*
 * Runs the diagram dialogs of one control. Modal dialogs go through RunModal, which a process-wide
 * runner can replace; object dialogs are loaded from the engine before running and applied only
 * when accepted. The four modeless dialogs are kept in guarded pointers, created on first request
 * and brought to the front afterwards, and the destructor closes them. The style and preference
 * editors report whether the user confirmed.
 */
#include "TWorkflowDialogs.h"

#include "AppError.h"
#include "TSelection.h"
#include "TWorkflowEngineCore.h"
#include "TWorkflowShape.h"
#include "TWorkflowStyle.h"
#include "TWorkflowStyleCommands.h"
#include "TWorkflowStyleManager.h"
#include "TformWorkflowCustomProperties.h"
#include "TformWorkflowEditStyle.h"
#include "TformWorkflowEditText.h"
#include "TformWorkflowFindMetadata.h"
#include "TformWorkflowFindText.h"
#include "TformWorkflowHyperlink.h"
#include "TformWorkflowMetadata.h"
#include "TformWorkflowOffset.h"
#include "TformWorkflowPageSetup.h"
#include "TformWorkflowPartStyle.h"
#include "TWorkflowStylePreview.h"
#include "TformWorkflowPosition.h"
#include "TformWorkflowPreferences.h"
#include "TformWorkflowProtection.h"
#include "TformWorkflowReplaceText.h"
#include "TformWorkflowScale.h"
#include "TformWorkflowSelectByName.h"
#include "TformWorkflowShapeInfo.h"
#include "UserInteraction.h"

#include <QCheckBox>

namespace {
// One runner for the whole process, shared by every TWorkflowDialogs; it starts empty, so dialogs
// run with exec() until one is set.
TWorkflowDialogs::ModalRunner &modalRunner()
{
    static TWorkflowDialogs::ModalRunner runner;
    return runner;
}
} // namespace

TWorkflowDialogs::TWorkflowDialogs(QObject *parent)
    : QObject(parent)
{
}

TWorkflowDialogs::~TWorkflowDialogs()
{
    CloseModeless();
}

TformWorkflowFindText *TWorkflowDialogs::FindDialog() const
{
    return m_find;
}

TformWorkflowReplaceText *TWorkflowDialogs::ReplaceDialog() const
{
    return m_replace;
}

TformWorkflowFindMetadata *TWorkflowDialogs::FindMetadataDialog() const
{
    return m_findMetadata;
}

TformWorkflowSelectByName *TWorkflowDialogs::SelectByNameDialog() const
{
    return m_selectByName;
}

// The guarded pointers are null once a dialog has been deleted, so only dialogs still alive are
// closed.
void TWorkflowDialogs::CloseModeless()
{
    // close() saves the histories; the dialogs delete themselves.
    if (m_find)
        m_find->close();
    if (m_replace)
        m_replace->close();
    if (m_findMetadata)
        m_findMetadata->close();
    if (m_selectByName)
        m_selectByName->close();
}

void TWorkflowDialogs::SetModalRunner(ModalRunner runner)
{
    // An empty runner restores the plain exec().
    modalRunner() = std::move(runner);
}

int TWorkflowDialogs::RunModal(QDialog &dialog)
{
    return modalRunner() ? modalRunner()(dialog) : dialog.exec();
}

void TWorkflowDialogs::SetPaintPageAccess(std::function<bool()> get, std::function<void(bool)> set)
{
    m_getPaintPage = std::move(get);
    m_setPaintPage = std::move(set);
}

bool TWorkflowDialogs::runObjectDialog(TWorkflowEngineCore &core, TWorkflowDialog &dialog)
{
    dialog.LoadFrom(core);
    // ApplyTo runs only on acceptance, so a cancelled dialog applies nothing.
    if (RunModal(dialog) != QDialog::Accepted)
        return false;
    dialog.ApplyTo(core);
    return true;
}

template<typename Dialog>
void TWorkflowDialogs::showModeless(QPointer<Dialog> &slot, TWorkflowEngineCore &core, QWidget *parent)
{
    // The slot empties when its dialog is deleted, so a deleted dialog is built again, while one
    // still alive is only shown, raised and activated.
    if (!slot)
        slot = new Dialog(core, parent);
    slot->show();
    slot->raise();
    slot->activateWindow();
}

bool TWorkflowDialogs::ShowDialog(TWorkflowEngineCore &core, int kind, QWidget *parent)
{
    // Checks that a selection object exists before asking for its primary.
    const bool hasPrimary = core.Selection() && core.Selection()->Primary();
    // The dialog is a temporary bound by the lambda and destroyed when the case returns; the kind
    // counts as handled even when the lack of a primary means nothing is shown.
    auto objectDialog = [&](auto &&dialog) {
        if (hasPrimary)
            runObjectDialog(core, dialog);
        return true;
    };
    switch (kind) {
    case dkProtection: return objectDialog(TformWorkflowProtection(parent));
    case dkPosition: return objectDialog(TformWorkflowPosition(parent));
    case dkMetadata: return objectDialog(TformWorkflowMetadata(parent));
    case dkShapeInformation: return objectDialog(TformWorkflowShapeInfo(parent));
    case dkOffsetShapes: return objectDialog(TformWorkflowOffset(parent));
    case dkScaleShapes: return objectDialog(TformWorkflowScale(parent));
    case dkCustomProperties: return objectDialog(TformWorkflowCustomProperties(parent));
    case dkHyperlink: return objectDialog(TformWorkflowHyperlink(parent));
    case dkPageSetup: {
        TformWorkflowPageSetup dialog(parent);
        dialog.LoadFrom(core);
        // With no getter the border box starts checked.
        dialog.ShowBorderBox->setChecked(m_getPaintPage ? m_getPaintPage() : true);
        if (RunModal(dialog) == QDialog::Accepted) {
            dialog.ApplyTo(core);
            // The control's setting changes only when the dialog is accepted and a setter was
            // given.
            if (m_setPaintPage)
                m_setPaintPage(dialog.ShowBorderBox->isChecked());
        }
        return true;
    }
    case dkFindText: showModeless(m_find, core, parent); return true;
    case dkReplaceText: showModeless(m_replace, core, parent); return true;
    case dkFindMetadata: showModeless(m_findMetadata, core, parent); return true;
    case dkSelectByName: showModeless(m_selectByName, core, parent); return true;
    case dkEditText:
        // Only a shape primary gets the text dialog; anything else, or no primary, shows nothing
        // yet still reports the kind handled.
        if (dynamic_cast<TWorkflowShape *>(core.Selection()->Primary())) {
            TformWorkflowEditText dialog(parent);
            runObjectDialog(core, dialog);
        }
        return true;
    // Kinds without a case, such as 7, report false.
    default: return false;
    }
}

bool TWorkflowDialogs::EditObjectStyle(TWorkflowEngineCore &core, TWStylePart part, QWidget *parent)
{
    TWorkflowObject *primary = core.Selection()->Primary();
    // A group paints nothing itself: the dialog shows its first painted member.
    const QList<TWorkflowObject *> painted = TWorkflowStyleCommands::PaintedObjects(primary ? QList<TWorkflowObject *>{primary}
                                                                                              : QList<TWorkflowObject *>());
    // No primary or nothing painted: no dialog is shown, but the request counts as handled.
    if (painted.isEmpty())
        return true;
    const TWorkflowStyle *style = painted.first()->Style();
    const TWorkflowStyle *parentStyle = style->ParentStyle();
    // The inherit choice starts set only when there is a parent style and this part currently
    // inherits from it.
    TformWorkflowPartStyle dialog(part, *style, parentStyle, parentStyle && style->Part(part)->Inherit(), core.Styles(),
                                  parent);
    // The preview shows the shape's own text where it has one.
    if (const auto *shape = dynamic_cast<const TWorkflowShape *>(painted.first()); shape && !shape->Text().trimmed().isEmpty())
        dialog.Preview->SetText(shape->Text());
    if (RunModal(dialog) != QDialog::Accepted)
        return true;
    try {
        // A failed apply is reported to the user; the call still returns true, as it does on
        // cancel.
        TWorkflowStyleCommands::ApplyPart(core, part, dialog.Values(), dialog.Inherits());
    } catch (const AppError &e) {
        ShowProblem(e.message());
    }
    return true;
}

bool TWorkflowDialogs::EditStyle(TWorkflowStyleManager &manager, TWorkflowStyle *style, QWidget *parent)
{
    TformWorkflowEditStyle dialog(manager, style, parent);
    if (RunModal(dialog) != QDialog::Accepted)
        return false;
    try {
        dialog.Apply();
    } catch (const AppError &e) {
        ShowProblem(e.message());
        // Unlike EditObjectStyle, a failed apply returns false, the same as a cancel.
        return false;
    }
    return true;
}

bool TWorkflowDialogs::EditPreferences(TWorkflowOptions &options, QWidget *parent)
{
    TformWorkflowPreferences dialog(parent);
    dialog.LoadOptions(options);
    if (RunModal(dialog) != QDialog::Accepted)
        return false;
    // Options are written back only on acceptance.
    dialog.StoreOptions(options);
    return true;
}
