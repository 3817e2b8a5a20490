#pragma once

#include "TBaseFrame.h"
#include "TDocTopicTable.h"

#include <functional>

class QAction;
class QDialog;
class QGridLayout;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QMenuBar;
class QSplitter;
class QStandardItem;
class QStandardItemModel;
class QToolBar;
class RichActions;
class RichEdit;
class RichRuler;
class TProject;
class TopicTreeView;

// The document editor page: the tree of books and topics with the project's styles
// on the left, the current topic's page in a rich-text editor on the right. Pages
// live in the topic table in memory; only SaveContent writes the content file.
// Without a document item the same page edits the page template of document
// publishing (LoadPageTemplate, SavePageTemplate).
class TfrmDocument : public TBaseFrame
{
    Q_OBJECT
public:
    explicit TfrmDocument(QWidget *parent = nullptr);
    ~TfrmDocument() override;

    QString EditorCaption() const override { return tr("Document Editor"); }
    void LoadContent(const QString &file) override;
    void SaveContent() override;
    void Activate() override;
    // Merges the project's styles into the page in the editor and refills the style list.
    void SyncStyles() override;

    // The project whose styles, participants and milestones the page offers
    // (the item's project; set directly in page-template mode).
    TProject *Project() const;
    void SetProject(TProject *project) { m_project = project; }

    // The topic whose page is in the editor; nullptr when there is none.
    QStandardItem *CurrentTopic() const { return m_current; }
    // Opens the selected node's page (what a double-click does).
    void OpenSelected();
    // Loads a stored page into the editor and merges the project styles.
    void OpenPage(const QByteArray &content, const QString &style);
    // Writes the page in the editor back into the record of CurrentTopic.
    void SavePage();

    // The commands of the "Topics" menu; the dialogs run through runDialog.
    void AddNode(bool book);
    void EditProperties();
    void DeleteNode();
    void InsertMilestoneSection();
    void InsertPlaceholder();
    // Edits the opening marker at a document position; false when there is none.
    bool EditMilestoneMarker(int position);
    // Applies the project style of the list's row to the selection.
    void ApplyStyle(int row);
    // Moves a node as a drop onto target does.
    void MoveNode(QStandardItem *dragged, QStandardItem *target);

    // Page-template mode: the topic panel stays, no topic is loaded and the editor
    // is enabled.
    void SetPageTemplateMode();
    bool PageTemplateMode() const { return m_templateMode; }
    void LoadPageTemplate(const QByteArray &content, const QString &style);
    void SavePageTemplate(QByteArray &content, QString &style) const;
    // The page template editor window of the publish dialog: edits content and style
    // in place; they are written back however the window is closed.
    static void EditPageTemplate(QWidget *parent, TProject *project, QByteArray &content, QString &style);

    // Selects the node of a topic id; nullptr when there is none.
    QStandardItem *SelectNode(int id);
    QStandardItem *NodeOf(int id) const;
    static int IdOf(const QStandardItem *node);
    bool IsBook(const QStandardItem *node) const;

    const TDocTopicTable &Table() const { return m_table; }
    QStandardItemModel *Model() const { return m_model; }
    TopicTreeView *Tree() const { return m_tree; }
    RichEdit *Editor() const { return m_editor; }
    RichActions *Actions() const { return m_actions; }
    QListWidget *StyleList() const { return m_styleList; }
    QSplitter *TopicSplitter() const { return m_topicSplitter; }
    QSplitter *StyleSplitter() const { return m_styleSplitter; }

    QAction *Act_Topics_AddBook;
    QAction *Act_Topics_AddTopic;
    QAction *Act_Topics_Properties;
    QAction *Act_Topics_Delete;
    QAction *Act_Topics_InsertMilestone;
    QAction *Act_Topics_InsertPlaceholder;

    // Runs the page's own dialogs; replaceable (tests answer them). Default: exec().
    std::function<int(QDialog &)> runDialog;

protected:
    void ApplyProperties() override;
    void RecordProperties() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void BuildTree();
    void InstallTable(TDocTopicTable table);
    QStandardItem *SelectedNode() const;
    QStandardItem *AppendNode(QStandardItem *parent, const TDocTopicRecord &record);
    void SetCurrentTopic(QStandardItem *node);
    void SetEditorEnabled(bool enabled);
    void UpdateActions();
    void EnsureStyles();
    void FollowTextStyle(int styleNo);
    void PageEdited();
    void TreeEdited();
    void CollectIds(QStandardItem *node, QList<int> &ids) const;

    TProject *m_project = nullptr;
    TDocTopicTable m_table;
    QStandardItemModel *m_model;
    TopicTreeView *m_tree;
    QStandardItem *m_current = nullptr;
    RichEdit *m_editor;
    RichRuler *m_ruler;
    RichActions *m_actions;
    QMenuBar *m_menuBar;
    QMenu *m_topicsMenu;
    QMenu *m_treeMenu;
    QToolBar *m_formatBar;
    QToolBar *m_fontBar;
    QGridLayout *m_bars;
    QWidget *m_topicPanel;
    QListWidget *m_styleList;
    QSplitter *m_topicSplitter;
    QSplitter *m_styleSplitter;
    bool m_templateMode = false;
    bool m_settingPage = false;
};

void RegisterDocumentEditorPages();
