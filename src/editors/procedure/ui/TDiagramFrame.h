#pragma once

#include "TBaseFrame.h"

#include <functional>

class QAction;
class QMenu;
class QSplitter;
class QToolBar;
class TWorkflowActions;
class TWorkflowDialogs;
class TWorkflowDrawingExplorer;
class TWorkflowLayerListbox;
class TWorkflowEngine;
class TWorkflowStyleBar;

// The editor page of an item whose content is a diagram: the diagram control with
// its dialogs, the drawing explorer and the layer list in a side panel, and the
// commands (placing shapes, the object dialogs, search, page setup, preferences,
// export and printing). The diagram is kept in the item's content file as a WML
// document; a file that cannot be read is reported and the page stays locked.
class TDiagramFrame : public TBaseFrame
{
    Q_OBJECT
public:
    explicit TDiagramFrame(QWidget *parent = nullptr);
    ~TDiagramFrame() override;

    void LoadContent(const QString &file) override;
    void SaveContent() override;

    TWorkflowEngine *Engine() const { return m_engine; }
    TWorkflowDialogs *Dialogs() const { return m_dialogs; }
    TWorkflowActions *Actions() const { return m_actions; }
    QSplitter *DiagramSplitter() const { return m_splitter; }
    QWidget *SidePanel() const { return m_sidePanel; }

    // Switches the control to placing a rectangle with the next click.
    void PlaceShape();
    void ExportPng();
    void ExportSvg();
    void ExportPdf();
    void Print();
    void EditPreferences();
    // Writes the shown workflow's page as a picture by the file's extension (png,
    // svg, pdf), as "--export-diagram" draws it; reports a failure and returns false.
    bool ExportPicture(const QString &fileName);

    // Asks for a file to write; tests answer here. Arguments: caption, filter,
    // suggested name. An empty answer cancels.
    using SaveFileChooser = std::function<QString(QWidget *, const QString &, const QString &, const QString &)>;
    static void SetSaveFileChooser(SaveFileChooser chooser);

    TWorkflowDrawingExplorer *Explorer;
    TWorkflowLayerListbox *LayerList;
    QAction *Act_PlaceShape;
    QAction *Act_FindText;
    QAction *Act_ReplaceText;
    QAction *Act_FindMetadata;
    QAction *Act_SelectByName;
    QAction *Act_PageSetup;
    QAction *Act_Preferences;
    QAction *Act_ExportPng;
    QAction *Act_ExportSvg;
    QAction *Act_ExportPdf;
    QAction *Act_Print;
    // The object dialogs (kind in the action's data) and the style part editors.
    QMenu *ObjectMenu;
    // Fill colour, line colour and font of the selection.
    TWorkflowStyleBar *StyleBar;
    QMenu *ExportMenu;

protected:
    // A content file that does not exist yet: the page starts with this diagram.
    virtual void FillNewDiagram() {}
    // The tool bar with the diagram commands, for the concrete page to place.
    void AddDiagramActions(QToolBar *bar);
    void ApplyProperties() override;
    void RecordProperties() override;
    // Changes made by the page itself (not the user) do not mark it modified.
    bool m_filling = false;

private:
    void diagramChanged();
    QString suggestedName(const QString &suffix) const;
    QString chooseSaveFile(const QString &caption, const QString &filter, const QString &suffix);

    TWorkflowEngine *m_engine;
    TWorkflowDialogs *m_dialogs;
    TWorkflowActions *m_actions;
    QSplitter *m_splitter;
    QWidget *m_sidePanel;
};
