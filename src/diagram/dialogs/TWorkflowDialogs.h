#pragma once

#include "TWorkflowDialogProvider.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QDialog;
class TWorkflowDialog;
class TWorkflowOptions;
class TWorkflowStyle;
class TWorkflowStyleManager;
class TformWorkflowFindMetadata;
class TformWorkflowFindText;
class TformWorkflowReplaceText;
class TformWorkflowSelectByName;

// The diagram dialogs of one diagram control. Modal dialogs are filled from the
// primary object (those that need one do nothing without it) and change every
// selected object as one undo step when confirmed; the search dialogs and
// "Select shape by name" are modeless and open once each.
class TWorkflowDialogs : public QObject, public TWorkflowDialogProvider
{
    Q_OBJECT
public:
    enum Kind {
        dkProtection = 0,
        dkPosition = 1,
        dkMetadata = 2,
        dkShapeInformation = 3,
        dkOffsetShapes = 4,
        dkScaleShapes = 5,
        dkCustomProperties = 6,
        dkHyperlink = 8,
        dkPageSetup = 9,
        dkFindText = 10,
        dkReplaceText = 11,
        dkFindMetadata = 12,
        dkSelectByName = 13,
        dkEditText = 14
    };

    explicit TWorkflowDialogs(QObject *parent = nullptr);
    // Closes the modeless dialogs still open (they keep their histories).
    ~TWorkflowDialogs() override;

    bool ShowDialog(TWorkflowEngineCore &core, int kind, QWidget *parent) override;
    // "Fill...", "Line...", "Shadow...", "Text...", "Paragraph...": the part of the
    // primary object's style in its dialog; confirmed, every selected object (the
    // members of selected groups) takes it as one undo step.
    bool EditObjectStyle(TWorkflowEngineCore &core, TWStylePart part, QWidget *parent) override;

    // The control's PaintPage, which "Page Setup" shows as "Show Border".
    void SetPaintPageAccess(std::function<bool()> get, std::function<void(bool)> set);

    // "Edit Style" for a style of the manager; true when confirmed.
    bool EditStyle(TWorkflowStyleManager &manager, TWorkflowStyle *style, QWidget *parent);
    // "Preferences" for the options; true when confirmed.
    bool EditPreferences(TWorkflowOptions &options, QWidget *parent);

    // The open modeless dialogs (none when closed).
    TformWorkflowFindText *FindDialog() const;
    TformWorkflowReplaceText *ReplaceDialog() const;
    TformWorkflowFindMetadata *FindMetadataDialog() const;
    TformWorkflowSelectByName *SelectByNameDialog() const;
    void CloseModeless();

    // Runs a modal dialog and answers QDialog::Accepted or Rejected; tests fill
    // the dialog here instead of showing it.
    using ModalRunner = std::function<int(QDialog &)>;
    static void SetModalRunner(ModalRunner runner);
    static int RunModal(QDialog &dialog);

private:
    bool runObjectDialog(TWorkflowEngineCore &core, TWorkflowDialog &dialog);
    template<typename Dialog>
    void showModeless(QPointer<Dialog> &slot, TWorkflowEngineCore &core, QWidget *parent);

    std::function<bool()> m_getPaintPage;
    std::function<void(bool)> m_setPaintPage;
    QPointer<TformWorkflowFindText> m_find;
    QPointer<TformWorkflowReplaceText> m_replace;
    QPointer<TformWorkflowFindMetadata> m_findMetadata;
    QPointer<TformWorkflowSelectByName> m_selectByName;
};
