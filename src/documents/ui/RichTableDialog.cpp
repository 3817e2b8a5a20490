#include "RichTableDialog.h"

#include "RichColorButton.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QSpinBox>
#include <QVBoxLayout>

RichTableDialog::RichTableDialog(Mode mode, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(mode == Insert ? tr("Insert Table") : tr("Table Properties"));
    auto *main = new QVBoxLayout(this);
    if (mode == Insert) {
        auto *size = new QGroupBox(tr("Table size"));
        auto *f = new QFormLayout(size);
        m_cols = new QSpinBox;
        m_cols->setObjectName(QStringLiteral("columns"));
        m_cols->setRange(1, 63);
        m_cols->setValue(3);
        m_rows = new QSpinBox;
        m_rows->setObjectName(QStringLiteral("rows"));
        m_rows->setRange(1, 500);
        m_rows->setValue(2);
        f->addRow(tr("Number of &columns:"), m_cols);
        f->addRow(tr("Number of &rows:"), m_rows);
        main->addWidget(size);
    }
    auto *table = new QGroupBox(tr("Table"));
    auto *tf = new QFormLayout(table);
    m_width = new QSpinBox;
    m_width->setObjectName(QStringLiteral("width"));
    m_width->setRange(0, 100);
    m_width->setSuffix(tr(" %"));
    m_width->setSpecialValueText(tr("Fit to contents"));
    m_border = new QSpinBox;
    m_border->setObjectName(QStringLiteral("border"));
    m_border->setRange(0, 10);
    m_border->setSuffix(tr(" px"));
    m_border->setSpecialValueText(tr("No border"));
    m_borderColor = new RichColorButton;
    m_padding = new QSpinBox;
    m_padding->setRange(0, 50);
    m_padding->setSuffix(tr(" px"));
    m_spacing = new QSpinBox;
    m_spacing->setRange(0, 50);
    m_spacing->setSuffix(tr(" px"));
    m_background = new RichColorButton;
    m_background->setNoColorText(tr("None"));
    tf->addRow(tr("&Width:"), m_width);
    tf->addRow(tr("&Border width:"), m_border);
    tf->addRow(tr("Border co&lor:"), m_borderColor);
    tf->addRow(tr("Cell &padding:"), m_padding);
    tf->addRow(tr("Cell &spacing:"), m_spacing);
    tf->addRow(tr("Back&ground:"), m_background);
    main->addWidget(table);
    if (mode == Properties) {
        auto *cells = new QGroupBox(tr("Selected cells"));
        auto *cf = new QFormLayout(cells);
        m_cellBackground = new RichColorButton;
        m_cellBackground->setNoColorText(tr("None"));
        m_cellVAlign = new QComboBox;
        m_cellVAlign->addItems({tr("Default"), tr("Top"), tr("Middle"), tr("Bottom")});
        cf->addRow(tr("Cell b&ackground:"), m_cellBackground);
        cf->addRow(tr("&Vertical alignment:"), m_cellVAlign);
        main->addWidget(cells);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    main->addWidget(buttons);
    setFormat(RichTableFormat());
}

void RichTableDialog::setFormat(const RichTableFormat &f)
{
    m_width->setValue(f.widthPercent);
    m_border->setValue(f.borderWidth);
    m_borderColor->setColor(f.borderColor);
    m_padding->setValue(f.cellPadding);
    m_spacing->setValue(f.cellSpacing);
    m_background->setColor(f.background);
}

RichTableFormat RichTableDialog::format() const
{
    RichTableFormat f;
    f.widthPercent = m_width->value();
    f.borderWidth = m_border->value();
    f.borderColor = m_borderColor->color().isValid() ? m_borderColor->color() : QColor(Qt::black);
    f.cellPadding = m_padding->value();
    f.cellSpacing = m_spacing->value();
    f.background = m_background->color();
    return f;
}

int RichTableDialog::rows() const { return m_rows ? m_rows->value() : 0; }
int RichTableDialog::columns() const { return m_cols ? m_cols->value() : 0; }

void RichTableDialog::setSize(int rows, int cols)
{
    if (m_rows)
        m_rows->setValue(rows);
    if (m_cols)
        m_cols->setValue(cols);
}

void RichTableDialog::setCellValues(const std::optional<QColor> &background, const std::optional<CellVAlign> &vAlign)
{
    if (!m_cellBackground)
        return;
    if (background)
        m_cellBackground->setColor(*background);
    else
        m_cellBackground->setIndeterminate();
    m_cellVAlign->setCurrentIndex(vAlign ? int(*vAlign) : -1);
}

std::optional<QColor> RichTableDialog::cellBackground() const
{
    if (!m_cellBackground || m_cellBackground->isIndeterminate())
        return std::nullopt;
    return m_cellBackground->color();
}

std::optional<CellVAlign> RichTableDialog::cellVAlign() const
{
    if (!m_cellVAlign || m_cellVAlign->currentIndex() < 0)
        return std::nullopt;
    return CellVAlign(m_cellVAlign->currentIndex());
}
