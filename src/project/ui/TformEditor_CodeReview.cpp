/*
 * Edits a code review: the file in a read-only edit set only through the "..." chooser, a status
 * and a comment. LoadItem copies the item into the controls and gathers the project's resource
 * names for the chooser, Execute runs the dialog modally and calls StoreItem only on OK, and the
 * file being required keeps OK disabled until a file is present.
 */
#include "TformEditor_CodeReview.h"

#include "ItemStatus.h"
#include "TDevCodeReview.h"
#include "TProject.h"
#include "TformEditor_CodeReview_File.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

TformEditor_CodeReview::TformEditor_CodeReview(QWidget *parent)
    : TItemDialog(QStringLiteral("Code Review Editor"), QSize(366, 179), parent)
{
    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("file"));
    m_file->setReadOnly(true);
    m_browse = new QPushButton(QStringLiteral("..."), this);
    m_browse->setObjectName(QStringLiteral("browse"));
    m_browse->setAutoDefault(false);
    m_browse->setMaximumWidth(32);
    auto *row = new QHBoxLayout;
    row->addWidget(m_file, 1);
    row->addWidget(m_browse);
    form()->addRow(QStringLiteral("File:"), row);
    m_status = AddStatusChoice(QStringLiteral("Status:"), QStringLiteral("status"));
    m_comment = AddMemo(QStringLiteral("Comment:"), QStringLiteral("comment"));
    AddRequired(m_file);
    connect(m_browse, &QPushButton::clicked, this, &TformEditor_CodeReview::ChooseFile);
}

void TformEditor_CodeReview::LoadItem(const TDevCodeReview *item)
{
    m_file->setText(item->File);
    // Status is kept as the combo index; values outside 0..Count-1 are clamped to the nearest end.
    m_status->setCurrentIndex(qBound(0, item->Status, ItemStatus::Count - 1));
    m_comment->setPlainText(item->Comment);
    // The file of an existing review stays what it was reviewed as.
    const bool fixed = !item->File.trimmed().isEmpty();
    m_browse->setEnabled(!fixed);
    if (fixed) {
        QPalette pal = m_file->palette();
        // Painting the base with the button colour makes the locked field look inactive.
        pal.setColor(QPalette::Base, pal.color(QPalette::Button));
        m_file->setPalette(pal);
    }
    m_sourceFiles.clear();
    // Without a project the chooser gets an empty list.
    if (const TProject *project = item->Project()) {
        TStringItems list;
        project->Resources->FillStrings(list, false);
        for (const TStringItem &entry : list)
            m_sourceFiles.append(entry.Text);
    }
    UpdateOk();
}

void TformEditor_CodeReview::ChooseFile()
{
    TformEditor_CodeReview_File chooser(this);
    chooser.SetFiles(m_sourceFiles);
    // A cancelled chooser or one with no selection leaves the current file as it was.
    if (chooser.exec() == QDialog::Accepted && !chooser.SelectedFile().isEmpty())
        m_file->setText(chooser.SelectedFile());
    UpdateOk();
}

void TformEditor_CodeReview::StoreItem(TDevCodeReview *item) const
{
    item->File = m_file->text();
    item->Status = m_status->currentIndex();
    item->Comment = m_comment->toPlainText();
    // The node shows the status name in column 1 and the file as its caption.
    item->SetNodeColumnText(m_status->currentText());
    item->SetNodeCaption(item->File);
}

bool TformEditor_CodeReview::Execute(QWidget *parent, TDevCodeReview *item)
{
    TformEditor_CodeReview dialog(parent);
    dialog.LoadItem(item);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.StoreItem(item);
    return true;
}
