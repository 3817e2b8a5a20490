#pragma once

#include <QObject>
#include <QPointer>
#include <QVector>

class QAction;
class QMenu;
class QToolBar;
#include "TWorkflowEngine.h"

// The diagram control's commands as actions, so pages can put them in menus and
// tool bars. The actions work on the control they were made for; their shortcuts
// act while it (or its text editor) has the focus.
class TWorkflowActions : public QObject
{
    Q_OBJECT
public:
    enum Id {
        Undo, Redo, Cut, Copy, Paste, Delete, Duplicate, SelectAll, EditText,
        BringForward, BringToFront, SendBackward, SendToBack, Group, Ungroup,
        AlignLeft, AlignCenter, AlignRight, AlignTop, AlignMiddle, AlignBottom,
        SameWidth, SameHeight, AlignToGrid, SpaceHorizontally, SpaceVertically,
        AddLayer, DeleteLayer, LayerForward, LayerBackward, LayerToFront, LayerToBack,
        ZoomIn, ZoomOut, ZoomFit, ZoomActual, AddShape, LeaveSubworkflow, Antialias, ShowGrid, SnapToGrid,
        FillStyle, LineStyle, ShadowStyle, TextStyle, ParagraphStyle,
        IdCount
    };

    explicit TWorkflowActions(TWorkflowEngine *engine, QObject *parent = nullptr);

    QAction *action(Id id) const { return m_actions.at(id); }
    TWorkflowEngine *engine() const { return m_engine; }

    // Menus and a tool bar with the usual arrangement.
    QMenu *createEditMenu(QWidget *parent) const;
    QMenu *createArrangeMenu(QWidget *parent) const;
    QMenu *createLayerMenu(QWidget *parent) const;
    QMenu *createViewMenu(QWidget *parent) const;
    // "Fill...", "Line...", "Shadow...", "Text...", "Paragraph...": the selection's style.
    QMenu *createStyleMenu(QWidget *parent) const;
    QList<QAction *> styleActions() const;
    QToolBar *createToolBar(QWidget *parent) const;
    // The context menu the control shows on a right click.
    QMenu *createContextMenu(QWidget *parent) const;

public slots:
    // Enables and names the actions for the control's state.
    void updateActions();

private:
    void run(Id id);

    QPointer<TWorkflowEngine> m_engine;
    QVector<QAction *> m_actions;
    bool m_canPaste = false;
};
