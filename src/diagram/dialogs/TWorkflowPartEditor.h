#pragma once

#include "WorkflowStyleParts.h"

#include <QWidget>

class QBoxLayout;
class QComboBox;
class TWorkflowPaintEditor;
class TWorkflowStyleManager;

// An editor of one style part's own values, for the part dialogs ("Fill...",
// "Edit fill style ...") and for any dialog that edits a part of another kind of
// object (a connector's line). Load shows a part's values, Store writes the
// editor's values into a part of the same kind; changed() follows every edit.
class TWorkflowPartEditor : public QWidget
{
    Q_OBJECT
public:
    explicit TWorkflowPartEditor(QWidget *parent = nullptr) : QWidget(parent) {}

    virtual TWStylePart Part() const = 0;
    virtual void Load(const TWStyle &part) = 0;
    virtual void Store(TWStyle &part) const = 0;
    // Shows values that cannot be changed here (a part that inherits them).
    virtual void SetReadOnly(bool readOnly);
    bool IsReadOnly() const { return m_readOnly; }

    // The editor of a part; textures lists the pictures a fill may use (may be none).
    static TWorkflowPartEditor *Create(TWStylePart part, const TWorkflowStyleManager *textures, QWidget *parent = nullptr);

    // A drop-down list of named numeric values. A value it does not know (read
    // from a file) is added as "Value n", so showing and storing keeps it.
    static QComboBox *NewChoice(const QList<QPair<QString, int>> &choices, const QString &name);
    static void SetChoice(QComboBox *box, int value);
    static int Choice(const QComboBox *box);

signals:
    void changed();

protected:
    // Connects the usual change signals of a child field to changed().
    void watch(QWidget *field);
    // A "Paint" group with a paint editor whose changes are this editor's.
    TWorkflowPaintEditor *addPaintGroup(QBoxLayout *layout, const TWorkflowStyleManager *textures);

private:
    bool m_readOnly = false;
};
