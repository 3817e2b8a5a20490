/*
 * A modal picker over a list of file names with a search field that jumps to the first matching
 * name. OK is enabled only once the user has picked an entry themselves, by click, double-click or
 * keyboard movement inside the list, and an entry is selected; moves made by Search do not set
 * that flag by themselves.
 */
#include "TformEditor_CodeReview_File.h"

#include "TextUtils.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TformEditor_CodeReview_File::TformEditor_CodeReview_File(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Choose Source File"));
    auto *grid = new QGridLayout(this);
    auto *label = new QLabel(QStringLiteral("Choose a file (wildcards allowed in search field):"), this);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("search"));
    m_search->setClearButtonEnabled(true);
    label->setBuddy(m_search);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("files"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_ok->setObjectName(QStringLiteral("ok"));
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_ok->setDefault(true);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_search, 1, 0);
    grid->addWidget(m_list, 2, 0);
    // The button column spans all three rows, and row 2 stretches so the list takes extra height.
    grid->addLayout(buttons, 0, 1, 3, 1);
    grid->setRowStretch(2, 1);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_search, &QLineEdit::textChanged, this, &TformEditor_CodeReview_File::Search);
    connect(m_list, &QListWidget::itemClicked, this, [this] {
        m_userPicked = true;
        UpdateOk();
    });
    // Keyboard moves in the list are the user's choice as much as clicks.
    connect(m_list, &QListWidget::currentRowChanged, this, [this] {
        // Search also moves the current row, but then the search field has focus, so only moves
        // made in the list set the flag.
        if (m_list->hasFocus()) {
            m_userPicked = true;
            UpdateOk();
        }
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] {
        m_userPicked = true;
        UpdateOk();
        // A double-click confirms at once only when it leaves a valid selection.
        if (m_ok->isEnabled())
            accept();
    });
    resize(407, 367);
    m_search->setFocus();
    UpdateOk();
}

void TformEditor_CodeReview_File::SetFiles(const QStringList &files)
{
    m_list->clear();
    m_list->addItems(files);
    // A new list resets the pick, so a fresh list starts with OK disabled.
    m_userPicked = false;
    UpdateOk();
}

QString TformEditor_CodeReview_File::SelectedFile() const
{
    const QListWidgetItem *item = m_list->currentItem();
    // A current item that is not also selected does not count as a choice.
    return item && item->isSelected() ? item->text() : QString();
}

void TformEditor_CodeReview_File::showEvent(QShowEvent *event)
{
    UpdateOk();
    QDialog::showEvent(event);
}

void TformEditor_CodeReview_File::UpdateOk()
{
    m_ok->setEnabled(m_userPicked && !SelectedFile().isEmpty());
}

void TformEditor_CodeReview_File::Search(const QString &text)
{
    // Clearing the search keeps the current position.
    if (text.isEmpty())
        return;
    // Both sides are lowered, so matching ignores case.
    const QString pattern = text.toLower();
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem *item = m_list->item(i);
        if (MatchWildcard(pattern, item->text().toLower())) {
            m_list->setCurrentItem(item);
            m_list->scrollToItem(item);
            return;
        }
    }
}
