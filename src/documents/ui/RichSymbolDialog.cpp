/*
 * Shows the characters of the chosen Unicode range, sixteen to a row and drawn in the chosen font,
 * and remembers the one the user picks. Changing the font or the range refills the whole grid.
 * Moving the current cell copies that cell's text into m_symbol and shows its code point below the
 * grid. Double-clicking a cell accepts the dialog, after which the caller reads symbol() and
 * fontFamily().
 */
#include "RichSymbolDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// An inclusive span of code points with the label shown in the Subset box.
struct Range
{
    const char *name;
    char32_t first, last;
};
// The order of this table is the Subset box's index order, which fill() relies on to look a span
// up.
const Range ranges[] = {
    {"Basic Latin", 0x20, 0x7E},     {"Latin-1 and Extended", 0xA0, 0x24F},          {"Greek", 0x370, 0x3FF},        {"Cyrillic", 0x400, 0x4FF},
    {"Punctuation", 0x2000, 0x206F}, {"Currency", 0x20A0, 0x20BF},   {"Letterlike", 0x2100, 0x214F},
    {"Arrows", 0x2190, 0x21FF},      {"Mathematical", 0x2200, 0x22FF}, {"Technical", 0x2300, 0x23FF},
    {"Box drawing", 0x2500, 0x257F}, {"Shapes", 0x25A0, 0x25FF},     {"Symbols", 0x2600, 0x26FF},
    {"Dingbats", 0x2700, 0x27BF},
};
// Cells per grid row; it also fixes the grid's minimum width at 16 × 30 px plus 24 px.
constexpr int Columns = 16;
} // namespace

RichSymbolDialog::RichSymbolDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Symbol"));
    m_font = new QFontComboBox;
    m_range = new QComboBox;
    m_range->setObjectName(QStringLiteral("range"));
    // Items are added in table order, so a combo index is also an index into ranges.
    for (const Range &r : ranges)
        m_range->addItem(tr(r.name));
    m_grid = new QTableWidget;
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setColumnCount(Columns);
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->horizontalHeader()->setDefaultSectionSize(30);
    m_grid->verticalHeader()->setDefaultSectionSize(30);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setMinimumWidth(Columns * 30 + 24);
    m_code = new QLabel;
    auto *form = new QFormLayout;
    form->addRow(tr("&Font:"), m_font);
    form->addRow(tr("&Subset:"), m_range);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addWidget(m_grid);
    main->addWidget(m_code);
    main->addWidget(buttons);
    connect(m_font, &QFontComboBox::currentFontChanged, this, &RichSymbolDialog::fill);
    connect(m_range, &QComboBox::currentIndexChanged, this, &RichSymbolDialog::fill);
    // The signal also arrives with a null item when fill() clears the grid, hence the check; the
    // code shown is the first code point of the cell text, padded to at least four hex digits,
    // e.g. 41 becomes 0041.
    connect(m_grid, &QTableWidget::currentItemChanged, this, [this](QTableWidgetItem *item) {
        if (!item)
            return;
        m_symbol = item->text();
        m_code->setText(tr("Character code: U+%1").arg(uint(m_symbol.toUcs4().value(0)), 4, 16, QLatin1Char('0')).toUpper());
    });
    connect(m_grid, &QTableWidget::itemDoubleClicked, this, &QDialog::accept);
    // Filled once by hand, because the two connections above only fire on later changes.
    fill();
    resize(560, 440);
}

void RichSymbolDialog::fill()
{
    // currentIndex() is -1 when the box has no current item; clamping to 0 keeps the lookup inside
    // the table.
    const Range &r = ranges[std::max(0, m_range->currentIndex())];
    QFont f = m_font->currentFont();
    f.setPointSize(13);
    // clear() deletes the old items, so no character of the previous range is left behind.
    m_grid->clear();
    // Both ends count: Basic Latin, 0x20..0x7E, gives 95 characters and (95 + 15) / 16 = 6 rows,
    // the last one a cell short.
    const int count = int(r.last - r.first + 1);
    m_grid->setRowCount((count + Columns - 1) / Columns);
    for (int i = 0; i < count; ++i) {
        const char32_t ch = r.first + char32_t(i);
        // Every span lies in the Basic Multilingual Plane and outside the surrogates, so each item
        // holds a single UTF-16 unit.
        auto *item = new QTableWidgetItem(QString::fromUcs4(&ch, 1));
        item->setTextAlignment(Qt::AlignCenter);
        item->setFont(f);
        // Row and column come from the offset: offset 17 lands in row 1, column 1.
        m_grid->setItem(i / Columns, i % Columns, item);
    }
}

void RichSymbolDialog::setSymbol(const QString &symbol)
{
    // Only sets what symbol() returns; no grid cell is selected by this.
    m_symbol = symbol;
}

QString RichSymbolDialog::fontFamily() const
{
    // The Font box's family, which is also the family the grid was last filled with, since every
    // font change refills it.
    return m_font->currentFont().family();
}
