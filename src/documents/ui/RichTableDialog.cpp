/*
 * Builds one dialog for two uses. Insert mode adds row and column boxes; Properties mode adds a
 * group for the selected cells' background and vertical alignment. The members of the absent group
 * stay null, and the methods that use them check for that. Column widths live in a one-column item
 * model with one row per table column, 0 meaning an even share. setColumnCount resizes that model,
 * and checkWidths, which runs on every model change, shows the warning and disables OK while the
 * sum exceeds 100; setFormat fills the controls and format() reads them back.
 */
#include "RichTableDialog.h"

#include "RichColorButton.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Width cells: a percentage, 0 shown as "Even share", edited in a spin box.
class WidthDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Zero shows the even-share text; a positive value shows as a localised percentage, e.g. 25 as
    // "25 %".
    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        const int w = value.toInt();
        return w > 0 ? QStringLiteral("%1 %").arg(locale.toString(w)) : RichTableDialog::tr("Even share");
    }

    // The spin box's minimum, 0, shows the same special text, so the editor and the display agree
    // that 0 means an even share.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *spin = new QSpinBox(parent);
        spin->setRange(0, 100);
        spin->setSuffix(QStringLiteral(" %"));
        spin->setSpecialValueText(RichTableDialog::tr("Even share"));
        spin->setFrame(false);
        return spin;
    }
};

} // namespace

RichTableDialog::RichTableDialog(Mode mode, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(mode == Insert ? tr("Insert Table") : tr("Table Properties"));
    auto *main = new QVBoxLayout(this);
    if (mode == Insert) {
        auto *size = new QGroupBox(tr("Table size"));
        auto *f = new QFormLayout(size);
        m_cols = new QSpinBox;
        m_cols->setObjectName(QStringLiteral("columns"));
        // Each change of this value resizes the width rows through the valueChanged connection
        // made further down.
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
    auto *top = new QHBoxLayout;
    main->addLayout(top);
    auto *table = new QGroupBox(tr("Table"));
    auto *tf = new QFormLayout(table);
    m_width = new QSpinBox;
    m_width->setObjectName(QStringLiteral("width"));
    m_width->setRange(0, 100);
    m_width->setSuffix(tr(" %"));
    // A width of 0 stands for fitting to contents and shows as the special text instead of "0 %".
    m_width->setSpecialValueText(tr("Fit to contents"));
    m_border = new QSpinBox;
    m_border->setObjectName(QStringLiteral("border"));
    m_border->setRange(0, 10);
    m_border->setSuffix(tr(" px"));
    // As with the width, 0 shows as the special text.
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
    top->addWidget(table);

    auto *columns = new QGroupBox(tr("Column widths"));
    auto *cl = new QVBoxLayout(columns);
    // Starts with no rows; setColumnCount at the end of the constructor adds them.
    m_widths = new QStandardItemModel(0, 1, this);
    m_widths->setHorizontalHeaderLabels({tr("Width")});
    m_widthView = new QTableView;
    m_widthView->setObjectName(QStringLiteral("columnWidths"));
    m_widthView->setModel(m_widths);
    m_widthView->setItemDelegate(new WidthDelegate(m_widthView));
    m_widthView->horizontalHeader()->setStretchLastSection(true);
    m_widthView->verticalHeader()->setDefaultSectionSize(m_widthView->fontMetrics().height() + 8);
    // Any trigger opens the editor, so a single click or a typed digit starts editing a width.
    m_widthView->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_widthView->setMinimumWidth(170);
    cl->addWidget(m_widthView);
    auto *even = new QPushButton(tr("&Even Widths"));
    even->setObjectName(QStringLiteral("evenWidths"));
    cl->addWidget(even);
    m_widthProblem = new QLabel(tr("The widths add up to more than 100 %."));
    m_widthProblem->setObjectName(QStringLiteral("widthProblem"));
    m_widthProblem->setWordWrap(true);
    m_widthProblem->setStyleSheet(QStringLiteral("color: #b00020"));
    cl->addWidget(m_widthProblem);
    top->addWidget(columns);
    // Setting every width to 0 gives every column an even share; each setData emits dataChanged,
    // which runs checkWidths again.
    connect(even, &QPushButton::clicked, this, [this] {
        for (int r = 0; r < m_widths->rowCount(); ++r)
            m_widths->setData(m_widths->index(r, 0), 0);
    });
    // Every edit re-checks the sum, so OK and the warning stay in step with the widths.
    connect(m_widths, &QStandardItemModel::dataChanged, this, &RichTableDialog::checkWidths);
    // Only Insert mode has a column box; in Properties mode the count arrives through setSize.
    if (m_cols)
        connect(m_cols, &QSpinBox::valueChanged, this, &RichTableDialog::setColumnCount);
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
    // Fetched before setColumnCount below, so the first check can already enable or disable OK.
    m_ok = buttons->button(QDialogButtonBox::Ok);
    main->addWidget(buttons);
    // Properties mode starts with one width row until setSize supplies the real count.
    setColumnCount(m_cols ? m_cols->value() : 1);
    // A default format resets every control and width through the same path a real table's format
    // takes.
    setFormat(RichTableFormat());
}

void RichTableDialog::setColumnCount(int cols)
{
    // Growing keeps the existing widths and adds new empty items; shrinking drops the last rows
    // together with their widths.
    const int old = m_widths->rowCount();
    // A negative count is treated as zero.
    m_widths->setRowCount(std::max(0, cols));
    for (int r = old; r < cols; ++r)
        m_widths->setItem(r, 0, new QStandardItem);
    for (int r = 0; r < cols; ++r) {
        m_widths->setHeaderData(r, Qt::Vertical, tr("Column %1").arg(r + 1));
        // New items hold no data yet; setting 0 makes them an even share, and each such change
        // triggers a re-check.
        if (!m_widths->data(m_widths->index(r, 0)).isValid())
            m_widths->setData(m_widths->index(r, 0), 0);
    }
    // Removing rows emits no dataChanged, so the sum is checked here as well.
    checkWidths();
}

void RichTableDialog::checkWidths()
{
    int sum = 0;
    for (int r = 0; r < m_widths->rowCount(); ++r)
        sum += m_widths->data(m_widths->index(r, 0)).toInt();
    // Example: widths 40, 40 and 30 add up to 110, so the warning shows and OK is disabled; 40, 40
    // and 0 add up to 80 and pass.
    m_widthProblem->setVisible(sum > 100);
    if (m_ok)
        m_ok->setEnabled(sum <= 100);
}

void RichTableDialog::setFormat(const RichTableFormat &f)
{
    m_width->setValue(f.widthPercent);
    m_border->setValue(f.borderWidth);
    m_borderColor->setColor(f.borderColor);
    m_padding->setValue(f.cellPadding);
    m_spacing->setValue(f.cellSpacing);
    m_background->setColor(f.background);
    for (int r = 0; r < m_widths->rowCount(); ++r)
        m_widths->setData(m_widths->index(r, 0), r < f.columnWidths.size() ? std::clamp(f.columnWidths[r], 0, 100) : 0);
}

RichTableFormat RichTableDialog::format() const
{
    RichTableFormat f;
    f.widthPercent = m_width->value();
    f.borderWidth = m_border->value();
    // An unset border colour is read back as black.
    f.borderColor = m_borderColor->color().isValid() ? m_borderColor->color() : QColor(Qt::black);
    f.cellPadding = m_padding->value();
    f.cellSpacing = m_spacing->value();
    f.background = m_background->color();
    for (int r = 0; r < m_widths->rowCount(); ++r)
        f.columnWidths << m_widths->data(m_widths->index(r, 0)).toInt();
    // When every width is 0 the list is emptied, so a table of all even shares carries no width
    // list at all.
    if (std::all_of(f.columnWidths.begin(), f.columnWidths.end(), [](int w) { return w == 0; }))
        f.columnWidths.clear();
    return f;
}

// Both return 0 in Properties mode, which has no size boxes.
int RichTableDialog::rows() const { return m_rows ? m_rows->value() : 0; }
int RichTableDialog::columns() const { return m_cols ? m_cols->value() : 0; }

void RichTableDialog::setSize(int rows, int cols)
{
    if (m_rows)
        m_rows->setValue(rows);
    if (m_cols)
        m_cols->setValue(cols);
    // Called directly because Properties mode has no column box whose signal would do it; in
    // Insert mode the signal may already have run it, and a second call adds no rows.
    setColumnCount(cols);
}

void RichTableDialog::setCellValues(const std::optional<QColor> &background, const std::optional<CellVAlign> &vAlign)
{
    // Only Properties mode has the cell controls.
    if (!m_cellBackground)
        return;
    if (background)
        m_cellBackground->setColor(*background);
    else
        m_cellBackground->setIndeterminate();
    // Index -1 selects no entry when the alignments differ; otherwise the enum value is used
    // directly as the box index.
    m_cellVAlign->setCurrentIndex(vAlign ? int(*vAlign) : -1);
}

std::optional<QColor> RichTableDialog::cellBackground() const
{
    // An indeterminate button, or a dialog in Insert mode, yields no value.
    if (!m_cellBackground || m_cellBackground->isIndeterminate())
        return std::nullopt;
    return m_cellBackground->color();
}

std::optional<CellVAlign> RichTableDialog::cellVAlign() const
{
    if (!m_cellVAlign || m_cellVAlign->currentIndex() < 0)
        return std::nullopt;
    // Converts the box index straight back to the enum, the reverse of setCellValues.
    return CellVAlign(m_cellVAlign->currentIndex());
}
