/*
 * Builds a page setup form with a paper-size list, a portrait/landscape pair and four margin spin
 * boxes, and converts between those widgets and a QPageLayout in millimetres. setPageLayout fills
 * the widgets and pageLayout reads them back. The constructor ends by loading A4 portrait with 20
 * mm margins, so the form never starts with nothing selected.
 */
#include "RichPageSetupDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

RichPageSetupDialog::RichPageSetupDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Page Setup"));
    auto *main = new QVBoxLayout(this);
    auto *paper = new QGroupBox(tr("Paper"));
    auto *pf = new QFormLayout(paper);
    m_paper = new QComboBox;
    m_paper->setObjectName(QStringLiteral("paper"));
    // Each item stores its QPageSize id as data, which setPageLayout searches with findData and
    // pageLayout turns back into a QPageSize.
    for (QPageSize::PageSizeId id : {QPageSize::A4, QPageSize::A5, QPageSize::A3, QPageSize::Letter, QPageSize::Legal,
                                     QPageSize::Executive, QPageSize::B5})
        m_paper->addItem(QPageSize::name(id), int(id));
    pf->addRow(tr("Si&ze:"), m_paper);
    main->addWidget(paper);
    auto *orientation = new QGroupBox(tr("Orientation"));
    auto *ol = new QHBoxLayout(orientation);
    m_portrait = new QRadioButton(tr("&Portrait"));
    m_landscape = new QRadioButton(tr("&Landscape"));
    ol->addWidget(m_portrait);
    ol->addWidget(m_landscape);
    main->addWidget(orientation);
    auto *margins = new QGroupBox(tr("Margins (millimetres)"));
    auto *mg = new QGridLayout(margins);
    const QString labels[] = {tr("&Left:"), tr("&Top:"), tr("&Right:"), tr("&Bottom:")};
    // Margins are laid out two per row in left, top, right, bottom order: index i goes to row i/2
    // and column pair (i%2)*2, so Right (2) lands on row 1, column 0.
    for (int i = 0; i < 4; ++i) {
        m_margins[i] = new QDoubleSpinBox;
        m_margins[i]->setRange(0, 100);
        m_margins[i]->setDecimals(1);
        m_margins[i]->setObjectName(QStringLiteral("margin%1").arg(i));
        auto *l = new QLabel(labels[i]);
        l->setBuddy(m_margins[i]);
        mg->addWidget(l, i / 2, (i % 2) * 2);
        mg->addWidget(m_margins[i], i / 2, (i % 2) * 2 + 1);
    }
    main->addWidget(margins);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    main->addWidget(buttons);
    setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                              QPageLayout::Millimeter));
}

void RichPageSetupDialog::setPageLayout(const QPageLayout &layout)
{
    // A size that is not in the list is appended and selected, so pageLayout can still return it.
    const int i = m_paper->findData(int(layout.pageSize().id()));
    if (i >= 0) {
        m_paper->setCurrentIndex(i);
    } else {
        m_paper->addItem(layout.pageSize().name(), int(layout.pageSize().id()));
        m_paper->setCurrentIndex(m_paper->count() - 1);
    }
    (layout.orientation() == QPageLayout::Landscape ? m_landscape : m_portrait)->setChecked(true);
    // Margins are always read in millimetres, whatever unit the layout was built with; values
    // above 100 are clamped by the spin boxes.
    const QMarginsF m = layout.margins(QPageLayout::Millimeter);
    m_margins[0]->setValue(m.left());
    m_margins[1]->setValue(m.top());
    m_margins[2]->setValue(m.right());
    m_margins[3]->setValue(m.bottom());
}

QPageLayout RichPageSetupDialog::pageLayout() const
{
    return QPageLayout(QPageSize(QPageSize::PageSizeId(m_paper->currentData().toInt())),
                       m_landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(m_margins[0]->value(), m_margins[1]->value(), m_margins[2]->value(), m_margins[3]->value()),
                       QPageLayout::Millimeter);
}
