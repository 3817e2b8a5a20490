/*
 * Edits how a published PDF opens: a view mode chosen from ViewModeNames and a set of view
 * preferences stored as a bit mask. List item i stands for bit i of PdfViewPrefs. Execute loads
 * the setup into the dialog, runs it, and writes the values back only when it is accepted.
 */
#include "TformEditor_Document_PDFView.h"

#include "TDocumentPublishSetup.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TformEditor_Document_PDFView::TformEditor_Document_PDFView(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("PDF View Settings"));
    auto *layout = new QVBoxLayout(this);
    auto *modeLabel = new QLabel(QStringLiteral("View Mode when opening:"), this);
    m_viewMode = new QComboBox(this);
    m_viewMode->setObjectName(QStringLiteral("viewMode"));
    // The combo index is the stored PdfViewMode value, so the order of ViewModeNames defines the
    // numbers.
    m_viewMode->addItems(TDocumentPublishSetup::ViewModeNames());
    modeLabel->setBuddy(m_viewMode);
    auto *prefLabel = new QLabel(QStringLiteral("View Preferences:"), this);
    m_prefs = new QListWidget(this);
    m_prefs->setObjectName(QStringLiteral("viewPrefs"));
    for (const QString &name : TDocumentPublishSetup::ViewPrefNames()) {
        auto *item = new QListWidgetItem(name, m_prefs);
        // Each preference is a checkbox item whose check state is what gets stored.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    prefLabel->setBuddy(m_prefs);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(modeLabel);
    layout->addWidget(m_viewMode);
    layout->addWidget(prefLabel);
    layout->addWidget(m_prefs, 1);
    layout->addWidget(buttons);
    resize(253, 235);
}

void TformEditor_Document_PDFView::LoadSetup(const TDocumentPublishSetup &setup)
{
    // Uses the stored number directly as the combo index.
    m_viewMode->setCurrentIndex(setup.PdfViewMode);
    for (int i = 0; i < m_prefs->count(); ++i)
        m_prefs->item(i)->setCheckState(setup.PdfViewPrefs & (1 << i) ? Qt::Checked : Qt::Unchecked);
}

void TformEditor_Document_PDFView::StoreSetup(TDocumentPublishSetup &setup) const
{
    setup.PdfViewMode = m_viewMode->currentIndex();
    // The mask is rebuilt from zero, so only the bits of checked items are set; items 0 and 2
    // checked give 5.
    int prefs = 0;
    for (int i = 0; i < m_prefs->count(); ++i)
        if (m_prefs->item(i)->checkState() == Qt::Checked)
            prefs |= 1 << i;
    setup.PdfViewPrefs = prefs;
}

bool TformEditor_Document_PDFView::Execute(QWidget *parent, TDocumentPublishSetup &setup)
{
    // The dialog lives only for this call. On cancel the setup is left untouched and false is
    // returned.
    TformEditor_Document_PDFView dialog(parent);
    dialog.LoadSetup(setup);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.StoreSetup(setup);
    return true;
}
