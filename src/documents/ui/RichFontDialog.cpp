/*
 * Edits a text style as a set of optional fields. setValues() fills the widgets and leaves every
 * field whose value is absent blank or indeterminate. values() reads back only the fields that are
 * determinate. The font and the size each pair a line edit with a list that is kept in step
 * through signal connections, and QSignalBlocker is used wherever one side is set from code so the
 * pair does not echo. Every visible change calls updateSample(), which rebuilds the preview from
 * values().
 */
#include "RichFontDialog.h"

#include "RichColorButton.h"
#include "RichTriState.h"
#include "RichValueSpin.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The character sets a style can name (Windows charset numbers).
const QList<QPair<int, const char *>> &charsets()
{
    // Built once on first use. Each number becomes its combo item's data, so setValues() and
    // values() match entries by number, not by row or translated name.
    static const QList<QPair<int, const char *>> list{
        {0, "Western"}, {1, "Default"}, {2, "Symbol"}, {77, "Mac"}, {128, "Japanese"}, {129, "Korean"},
        {134, "Chinese Simplified"}, {136, "Chinese Traditional"}, {161, "Greek"}, {162, "Turkish"},
        {163, "Vietnamese"}, {177, "Hebrew"}, {178, "Arabic"}, {186, "Baltic"}, {204, "Cyrillic"},
        {222, "Thai"}, {238, "Central European"}, {255, "OEM/DOS"}};
    return list;
}

QLabel *buddy(const QString &text, QWidget *field)
{
    auto *l = new QLabel(text);
    l->setBuddy(field);
    return l;
}


} // namespace

RichFontDialog::RichFontDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Font"));
    auto *tabs = new QTabWidget(this);

    // Font page.
    auto *fontPage = new QWidget;
    auto *grid = new QGridLayout(fontPage);
    m_fontEdit = new QLineEdit;
    m_fontEdit->setObjectName(QStringLiteral("fontName"));
    m_fontList = new QListWidget;
    // Every installed family; selectFont() searches this list for the typed name.
    m_fontList->addItems(QFontDatabase::families());
    m_styleList = new QListWidget;
    m_styleList->setObjectName(QStringLiteral("fontStyle"));
    // The row order encodes the style: row 2 or 3 means bold and an odd row means italic, so Bold
    // Italic is row 3. Both setValues() and values() rely on this order.
    m_styleList->addItems({tr("Regular"), tr("Italic"), tr("Bold"), tr("Bold Italic")});
    m_sizeEdit = new QLineEdit;
    m_sizeEdit->setObjectName(QStringLiteral("fontSize"));
    m_sizeList = new QListWidget;
    // These are only preset choices. The size edit accepts other numbers, which then leave the
    // list with no current row.
    for (int s : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        m_sizeList->addItem(QString::number(s));
    auto *fontLabel = new QLabel(tr("&Font:"));
    fontLabel->setBuddy(m_fontEdit);
    auto *styleLabel = new QLabel(tr("Font st&yle:"));
    styleLabel->setBuddy(m_styleList);
    auto *sizeLabel = new QLabel(tr("&Size:"));
    sizeLabel->setBuddy(m_sizeEdit);
    grid->addWidget(fontLabel, 0, 0);
    grid->addWidget(styleLabel, 0, 1);
    grid->addWidget(sizeLabel, 0, 2);
    grid->addWidget(m_fontEdit, 1, 0);
    // An empty filler, so the style list lines up under the font and size lists, which each have
    // an edit above them.
    auto *styleSpacer = new QLabel;
    grid->addWidget(styleSpacer, 1, 1);
    grid->addWidget(m_sizeEdit, 1, 2);
    grid->addWidget(m_fontList, 2, 0);
    grid->addWidget(m_styleList, 2, 1);
    grid->addWidget(m_sizeList, 2, 2);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 1);
    m_fontList->setMinimumHeight(120);

    auto *effects = new QGroupBox(tr("Effects"));
    auto *eg = new QGridLayout(effects);
    m_underline = new QCheckBox(tr("&Underline"));
    m_underline->setObjectName(QStringLiteral("underline"));
    m_strikeOut = new QCheckBox(tr("Stri&kethrough"));
    m_strikeOut->setObjectName(QStringLiteral("strikeOut"));
    m_overline = new QCheckBox(tr("&Overline"));
    m_overline->setObjectName(QStringLiteral("overline"));
    m_allCaps = new QCheckBox(tr("&All capitals"));
    m_allCaps->setObjectName(QStringLiteral("allCaps"));
    eg->addWidget(m_underline, 0, 0);
    eg->addWidget(m_strikeOut, 1, 0);
    eg->addWidget(m_overline, 0, 1);
    eg->addWidget(m_allCaps, 1, 1);
    auto *colors = new QGroupBox(tr("Colors"));
    auto *cf = new QFormLayout(colors);
    m_color = new RichColorButton;
    m_color->setObjectName(QStringLiteral("color"));
    m_backColor = new RichColorButton;
    m_backColor->setObjectName(QStringLiteral("backColor"));
    m_backColor->setNoColorText(tr("None"));
    m_charset = new QComboBox;
    m_charset->setObjectName(QStringLiteral("charset"));
    for (const auto &[n, name] : charsets())
        m_charset->addItem(tr(name), n);
    cf->addRow(tr("&Color:"), m_color);
    cf->addRow(tr("&Highlight:"), m_backColor);
    cf->addRow(tr("Scrip&t:"), m_charset);
    auto *row = new QHBoxLayout;
    row->addWidget(effects, 1);
    row->addWidget(colors, 1);
    grid->addLayout(row, 3, 0, 1, 3);
    tabs->addTab(fontPage, tr("Font"));

    // Layout page.
    auto *layoutPage = new QWidget;
    auto *lv = new QVBoxLayout(layoutPage);
    auto *spacingBox = new QGroupBox(tr("Character spacing"));
    auto *sg = new QGridLayout(spacingBox);
    // Holds only the size of the spacing. The sign comes from the Expanded/Condensed pair, and
    // Condensed makes values() negate it.
    m_spacing = new RichValueSpin(0, 100, 0, tr(" px"));
    m_spacing->setObjectName(QStringLiteral("spacing"));
    m_expanded = new QRadioButton(tr("&Expanded"));
    m_condensed = new QRadioButton(tr("&Condensed"));
    m_condensed->setObjectName(QStringLiteral("condensed"));
    // The button group keeps the radio pair mutually exclusive; checking Expanded below gives it a
    // defined starting choice.
    auto *spacingGroup = new QButtonGroup(this);
    spacingGroup->addButton(m_expanded);
    spacingGroup->addButton(m_condensed);
    m_expanded->setChecked(true);
    sg->addWidget(buddy(tr("&By:"), m_spacing), 0, 0);
    sg->addWidget(m_spacing, 0, 1);
    sg->addWidget(m_expanded, 0, 2);
    sg->addWidget(m_condensed, 0, 3);
    m_scale = new RichValueSpin(1, 1000, 0, tr(" %"));
    m_scale->setObjectName(QStringLiteral("scale"));
    sg->addWidget(buddy(tr("Sc&ale:"), m_scale), 1, 0);
    sg->addWidget(m_scale, 1, 1);
    lv->addWidget(spacingBox);
    auto *offsetBox = new QGroupBox(tr("Vertical offset"));
    auto *og = new QGridLayout(offsetBox);
    // Holds only the size of the offset. In values(), Up gives a positive vShift and Down a
    // negative one.
    m_offset = new RichValueSpin(0, 100, 0, tr(" %"));
    m_offset->setObjectName(QStringLiteral("offset"));
    m_up = new QRadioButton(tr("&Up"));
    m_up->setObjectName(QStringLiteral("up"));
    m_down = new QRadioButton(tr("&Down"));
    auto *offsetGroup = new QButtonGroup(this);
    offsetGroup->addButton(m_up);
    offsetGroup->addButton(m_down);
    m_up->setChecked(true);
    og->addWidget(buddy(tr("B&y:"), m_offset), 0, 0);
    og->addWidget(m_offset, 0, 1);
    og->addWidget(m_up, 0, 2);
    og->addWidget(m_down, 0, 3);
    lv->addWidget(offsetBox);
    lv->addStretch();
    tabs->addTab(layoutPage, tr("Layout"));

    auto *sampleBox = new QGroupBox(tr("Sample"));
    auto *sl = new QVBoxLayout(sampleBox);
    m_sample = new QLabel(QStringLiteral("AaBbCcDd"));
    m_sample->setObjectName(QStringLiteral("sample"));
    m_sample->setAlignment(Qt::AlignCenter);
    m_sample->setMinimumHeight(64);
    m_sample->setAutoFillBackground(true);
    // A white window colour with autofill gives the preview its background; updateSample()
    // repaints it with any highlight.
    QPalette pal = m_sample->palette();
    pal.setColor(QPalette::Window, Qt::white);
    m_sample->setPalette(pal);
    m_sample->setFrameShape(QFrame::StyledPanel);
    sl->addWidget(m_sample);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *main = new QVBoxLayout(this);
    main->addWidget(tabs);
    main->addWidget(sampleBox);
    main->addWidget(buttons);

    // Copies a picked family into the edit. It skips the empty text sent when the selection is
    // cleared, and it skips unchanged text, which would otherwise set the edit and refresh the
    // sample again for nothing.
    connect(m_fontList, &QListWidget::currentTextChanged, this, [this](const QString &t) {
        if (!t.isEmpty() && m_fontEdit->text() != t)
            m_fontEdit->setText(t);
    });
    // textEdited fires only for user typing, not for setText(), so filling the edit from the list
    // or from setValues() does not search the list again.
    connect(m_fontEdit, &QLineEdit::textEdited, this, [this](const QString &t) { selectFont(t); });
    connect(m_sizeList, &QListWidget::currentTextChanged, this, [this](const QString &t) {
        if (!t.isEmpty() && m_sizeEdit->text() != t)
            m_sizeEdit->setText(t);
    });
    // Any chosen row marks the style as set by the user; setValues() clears this flag while the
    // list's signals are blocked.
    connect(m_styleList, &QListWidget::currentRowChanged, this, [this] {
        m_styleSet = m_styleList->currentRow() >= 0;
        updateSample();
    });
    for (QCheckBox *b : {m_underline, m_strikeOut, m_overline, m_allCaps})
        connect(b, &QCheckBox::stateChanged, this, [this, b] {
            // Once clicked, a box no longer offers the mixed state.
            if (b->checkState() != Qt::PartiallyChecked)
                b->setTristate(false);
            updateSample();
        });
    // The font and size edits drive the preview, so clicks in their lists reach it through the
    // edit they rewrite.
    connect(m_fontEdit, &QLineEdit::textChanged, this, &RichFontDialog::updateSample);
    connect(m_sizeEdit, &QLineEdit::textChanged, this, &RichFontDialog::updateSample);
    connect(m_color, &RichColorButton::colorChanged, this, &RichFontDialog::updateSample);
    connect(m_backColor, &RichColorButton::colorChanged, this, &RichFontDialog::updateSample);
    resize(520, 520);
}

// Selects the list entry that matches name, compared case-insensitively as MatchFixedString does.
// For example, typing "arial" selects an entry "Arial" while the edit keeps "arial". With no match
// the list has no current row. The blocker stops currentTextChanged from writing the list's text
// back into the edit.
void RichFontDialog::selectFont(const QString &name)
{
    const QList<QListWidgetItem *> found = m_fontList->findItems(name, Qt::MatchFixedString);
    QSignalBlocker block(m_fontList);
    if (found.isEmpty()) {
        m_fontList->setCurrentRow(-1);
        return;
    }
    m_fontList->setCurrentItem(found.first());
    m_fontList->scrollToItem(found.first());
}

// Works like selectFont() but matches exactly: "13" or " 12" finds no entry and clears the current
// item.
void RichFontDialog::selectSize(const QString &size)
{
    const QList<QListWidgetItem *> found = m_sizeList->findItems(size, Qt::MatchExactly);
    QSignalBlocker block(m_sizeList);
    m_sizeList->setCurrentItem(found.isEmpty() ? nullptr : found.first());
}

// Loads every field. Setting the edits emits textChanged and redraws the sample midway with partly
// loaded state, so the final updateSample() call draws the finished one.
void RichFontDialog::setValues(const TextStyleValues &v)
{
    m_fontEdit->setText(v.fontName.value_or(QString()));
    selectFont(v.fontName.value_or(QString()));
    m_sizeEdit->setText(v.size ? QString::number(*v.size) : QString());
    selectSize(m_sizeEdit->text());
    {
        QSignalBlocker block(m_styleList);
        // A style row is chosen only when both bold and italic are known. Bold true with italic
        // false gives row 2. If either is absent, no row is current.
        if (v.bold && v.italic)
            m_styleList->setCurrentRow((*v.bold ? 2 : 0) + (*v.italic ? 1 : 0));
        else
            m_styleList->setCurrentRow(-1);
        // Values loaded here do not count as set by the user.
        m_styleSet = false;
    }
    setTri(m_underline, v.underline);
    setTri(m_strikeOut, v.strikeOut);
    setTri(m_overline, v.overline);
    setTri(m_allCaps, v.allCaps);
    if (v.color)
        m_color->setColor(*v.color);
    else
        m_color->setIndeterminate();
    if (v.backColor)
        m_backColor->setColor(*v.backColor);
    else
        m_backColor->setIndeterminate();
    // An absent charset gives index -1, and so does findData() for a number that is not in the
    // list; either way no entry is current.
    m_charset->setCurrentIndex(v.charset ? m_charset->findData(*v.charset) : -1);
    // A known number outside the table is added with its number as the label, e.g. 200 shows as
    // "200". A later call finds that item through findData() instead of adding it twice.
    if (v.charset && m_charset->currentIndex() < 0) {
        m_charset->addItem(QString::number(*v.charset), *v.charset);
        m_charset->setCurrentIndex(m_charset->count() - 1);
    }
    // Spacing is shown as a size plus a direction. For example, -3 shows 3 with Condensed checked,
    // and 0 or any positive value checks Expanded. When spacing is absent, the radio buttons keep
    // their previous state.
    if (v.spacing) {
        m_spacing->setRealValue(std::abs(*v.spacing));
        (*v.spacing < 0 ? m_condensed : m_expanded)->setChecked(true);
    } else {
        m_spacing->setIndeterminate();
    }
    if (v.scale)
        m_scale->setRealValue(*v.scale);
    else
        m_scale->setIndeterminate();
    // Only a positive shift checks Up, and 0 checks Down. values() then reads back 0 either way,
    // because 0 times -1 is 0.
    if (v.vShift) {
        m_offset->setRealValue(std::abs(*v.vShift));
        (*v.vShift > 0 ? m_up : m_down)->setChecked(true);
    } else {
        m_offset->setIndeterminate();
    }
    updateSample();
}

TextStyleValues RichFontDialog::values() const
{
    TextStyleValues v;
    if (!m_fontEdit->text().trimmed().isEmpty())
        v.fontName = m_fontEdit->text().trimmed();
    const QString size = m_sizeEdit->text().trimmed();
    if (!size.isEmpty()) {
        bool ok = false;
        const int s = size.toInt(&ok);
        // Text that is not a whole number, or that falls outside 1..1638, becomes 10: "abc", "0"
        // and "2000" all give 10. Blank text leaves the size absent.
        v.size = ok && s > 0 && s <= 1638 ? s : 10;
    }
    // Rows are decoded in the order set up in the constructor: row 3 gives bold and italic both
    // true, and row 0 gives both false.
    if (m_styleList->currentRow() >= 0) {
        v.bold = m_styleList->currentRow() >= 2;
        v.italic = m_styleList->currentRow() % 2 == 1;
    }
    v.underline = tri(m_underline);
    v.strikeOut = tri(m_strikeOut);
    v.overline = tri(m_overline);
    v.allCaps = tri(m_allCaps);
    // The text colour must also be a valid QColor, but the highlight is passed on even when
    // invalid; updateSample() shows an invalid highlight as white.
    if (!m_color->isIndeterminate() && m_color->color().isValid())
        v.color = m_color->color();
    if (!m_backColor->isIndeterminate())
        v.backColor = m_backColor->color();
    if (m_charset->currentIndex() >= 0)
        v.charset = m_charset->currentData().toInt();
    if (!m_spacing->isIndeterminate())
        v.spacing = int(m_spacing->realValue()) * (m_condensed->isChecked() ? -1 : 1);
    if (!m_scale->isIndeterminate())
        v.scale = int(m_scale->realValue());
    if (!m_offset->isIndeterminate())
        v.vShift = int(m_offset->realValue()) * (m_up->isChecked() ? 1 : -1);
    return v;
}

// Previews exactly what values() returns, so absent fields fall back: the dialog's own family,
// size 10, each effect off, black text and a white background.
void RichFontDialog::updateSample()
{
    const TextStyleValues v = values();
    QFont f(v.fontName.value_or(font().family()));
    // Clamped to 4..72 so extreme sizes still fit the label; e.g. a size of 1638 previews at 72.
    f.setPointSize(std::clamp(v.size.value_or(10), 4, 72));
    f.setBold(v.bold.value_or(false));
    f.setItalic(v.italic.value_or(false));
    f.setUnderline(v.underline.value_or(false));
    f.setStrikeOut(v.strikeOut.value_or(false));
    f.setOverline(v.overline.value_or(false));
    f.setCapitalization(v.allCaps.value_or(false) ? QFont::AllUppercase : QFont::MixedCase);
    m_sample->setFont(f);
    QPalette pal = m_sample->palette();
    pal.setColor(QPalette::WindowText, v.color.value_or(QColor(Qt::black)));
    pal.setColor(QPalette::Window, v.backColor && v.backColor->isValid() ? *v.backColor : QColor(Qt::white));
    m_sample->setPalette(pal);
}
