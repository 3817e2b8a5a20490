/*
 * Edits paragraph formatting as a ParaStyleValues in which fields are optional: an unset field
 * means the selection mixes values and is shown as an indeterminate spin box or a -1 combo index,
 * and values() leaves it unset unless the user picked something. Pixel values at 96 per inch
 * become centimetres for indents and points for spacing on the way in, and are converted back on
 * the way out. Tab stops are edited in a private list kept sorted by position, returned only when
 * Set, Clear or Clear All touched it.
 */
#include "RichParagraphDialog.h"

#include "RichTriState.h"
#include "RichValueSpin.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QLabel *buddy(const QString &text, QWidget *field)
{
    auto *l = new QLabel(text);
    l->setBuddy(field);
    return l;
}

QString tabText(const TabStop &t)
{
    static const char *const align[] = {"left", "right", "center"};
    return QStringLiteral("%1 cm  (%2%3)")
        .arg(RichParagraphDialog::pxToCm(t.position), 0, 'f', 2)
        .arg(QLatin1String(align[int(t.align)]))
        .arg(t.leader.isEmpty() ? QString() : QStringLiteral(", ") + t.leader);
}

} // namespace

RichParagraphDialog::RichParagraphDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Paragraph"));
    auto *tabs = new QTabWidget(this);

    auto *page = new QWidget;
    auto *pv = new QVBoxLayout(page);
    auto *general = new QGroupBox(tr("General"));
    auto *gf = new QFormLayout(general);
    m_alignment = new QComboBox;
    m_alignment->setObjectName(QStringLiteral("alignment"));
    m_alignment->addItems({tr("Left"), tr("Right"), tr("Centered"), tr("Justified")});
    gf->addRow(tr("Ali&gnment:"), m_alignment);
    pv->addWidget(general);

    auto *indents = new QGroupBox(tr("Indentation"));
    auto *ig = new QGridLayout(indents);
    m_left = new RichValueSpin(0, 50, 2, tr(" cm"));
    m_left->setObjectName(QStringLiteral("leftIndent"));
    m_right = new RichValueSpin(0, 50, 2, tr(" cm"));
    m_right->setObjectName(QStringLiteral("rightIndent"));
    m_firstKind = new QComboBox;
    m_firstKind->setObjectName(QStringLiteral("firstKind"));
    m_firstKind->addItems({tr("(none)"), tr("First line"), tr("Hanging")});
    m_firstBy = new RichValueSpin(0, 50, 2, tr(" cm"));
    m_firstBy->setObjectName(QStringLiteral("firstBy"));
    ig->addWidget(buddy(tr("&Left:"), m_left), 0, 0);
    ig->addWidget(m_left, 0, 1);
    ig->addWidget(buddy(tr("&Special:"), m_firstKind), 0, 2);
    ig->addWidget(m_firstKind, 0, 3);
    ig->addWidget(buddy(tr("&Right:"), m_right), 1, 0);
    ig->addWidget(m_right, 1, 1);
    ig->addWidget(buddy(tr("B&y:"), m_firstBy), 1, 2);
    ig->addWidget(m_firstBy, 1, 3);
    pv->addWidget(indents);

    auto *spacing = new QGroupBox(tr("Spacing"));
    auto *sg = new QGridLayout(spacing);
    m_before = new RichValueSpin(0, 500, 1, tr(" pt"));
    m_before->setObjectName(QStringLiteral("spaceBefore"));
    m_after = new RichValueSpin(0, 500, 1, tr(" pt"));
    m_after->setObjectName(QStringLiteral("spaceAfter"));
    m_lineSpacing = new QComboBox;
    m_lineSpacing->setObjectName(QStringLiteral("lineSpacing"));
    m_lineSpacing->addItems({tr("Single"), tr("1.5 lines"), tr("Double"), tr("Multiple")});
    m_lineAt = new RichValueSpin(0.25, 10, 2, QString());
    m_lineAt->setObjectName(QStringLiteral("lineAt"));
    sg->addWidget(buddy(tr("&Before:"), m_before), 0, 0);
    sg->addWidget(m_before, 0, 1);
    sg->addWidget(buddy(tr("Li&ne spacing:"), m_lineSpacing), 0, 2);
    sg->addWidget(m_lineSpacing, 0, 3);
    sg->addWidget(buddy(tr("&After:"), m_after), 1, 0);
    sg->addWidget(m_after, 1, 1);
    sg->addWidget(buddy(tr("A&t:"), m_lineAt), 1, 2);
    sg->addWidget(m_lineAt, 1, 3);
    pv->addWidget(spacing);

    auto *pagination = new QGroupBox(tr("Pagination"));
    auto *pg = new QVBoxLayout(pagination);
    m_keepLines = new QCheckBox(tr("&Keep lines together"));
    m_keepLines->setObjectName(QStringLiteral("keepLinesTogether"));
    m_keepNext = new QCheckBox(tr("Keep with ne&xt"));
    m_keepNext->setObjectName(QStringLiteral("keepWithNext"));
    m_noWrap = new QCheckBox(tr("&Do not wrap lines"));
    m_noWrap->setObjectName(QStringLiteral("noWrap"));
    pg->addWidget(m_keepLines);
    pg->addWidget(m_keepNext);
    pg->addWidget(m_noWrap);
    pv->addWidget(pagination);
    pv->addStretch();
    tabs->addTab(page, tr("Indents and Spacing"));

    auto *tabPage = new QWidget;
    auto *tg = new QGridLayout(tabPage);
    m_tabPos = new RichValueSpin(0, 50, 2, tr(" cm"));
    m_tabPos->setObjectName(QStringLiteral("tabPosition"));
    m_tabList = new QListWidget;
    m_tabList->setObjectName(QStringLiteral("tabList"));
    tg->addWidget(buddy(tr("Tab stop &position:"), m_tabPos), 0, 0);
    tg->addWidget(m_tabPos, 1, 0);
    tg->addWidget(m_tabList, 2, 0, 3, 1);
    auto *alignBox = new QGroupBox(tr("Alignment"));
    auto *ab = new QVBoxLayout(alignBox);
    m_tabAlign = new QButtonGroup(this);
    const char *const alignNames[] = {"&Left", "&Right", "&Center"};
    // Button ids 0–2 double as TabAlignment values: Set casts checkedId straight to TabAlignment,
    // and the row handler checks button(int(align)).
    for (int i = 0; i < 3; ++i) {
        auto *r = new QRadioButton(tr(alignNames[i]));
        m_tabAlign->addButton(r, i);
        ab->addWidget(r);
    }
    m_tabAlign->button(0)->setChecked(true);
    tg->addWidget(alignBox, 0, 1, 2, 1);
    m_tabLeader = new QComboBox;
    // Item data holds the leader character itself, with an empty string for none, so findData can
    // match a stop's stored leader.
    m_tabLeader->addItem(tr("None"), QString());
    m_tabLeader->addItem(QStringLiteral("......."), QStringLiteral("."));
    m_tabLeader->addItem(QStringLiteral("-------"), QStringLiteral("-"));
    m_tabLeader->addItem(QStringLiteral("_______"), QStringLiteral("_"));
    auto *leaderForm = new QFormLayout;
    leaderForm->addRow(tr("Lea&der:"), m_tabLeader);
    tg->addLayout(leaderForm, 2, 1);
    auto *set = new QPushButton(tr("&Set"));
    set->setObjectName(QStringLiteral("tabSet"));
    auto *clear = new QPushButton(tr("Cl&ear"));
    clear->setObjectName(QStringLiteral("tabClear"));
    auto *clearAll = new QPushButton(tr("Clear &All"));
    clearAll->setObjectName(QStringLiteral("tabClearAll"));
    auto *bl = new QHBoxLayout;
    bl->addWidget(set);
    bl->addWidget(clear);
    bl->addWidget(clearAll);
    tg->addLayout(bl, 3, 1);
    tg->setRowStretch(4, 1);
    tabs->addTab(tabPage, tr("Tabs"));

    // A stop is set only from a determinate position. An existing stop at the same pixel position
    // is replaced rather than duplicated, then the list is re-sorted so list rows match m_tabs
    // indexes, which Clear and the row handler rely on.
    connect(set, &QPushButton::clicked, this, [this] {
        if (m_tabPos->isIndeterminate())
            return;
        TabStop t;
        t.position = cmToPx(m_tabPos->realValue());
        // checkedId is -1 when no button is checked; max turns that into 0, the first alignment.
        t.align = TabAlignment(std::max(0, m_tabAlign->checkedId()));
        t.leader = m_tabLeader->currentData().toString();
        m_tabs.erase(std::remove_if(m_tabs.begin(), m_tabs.end(), [&](const TabStop &o) { return o.position == t.position; }),
                     m_tabs.end());
        m_tabs.append(t);
        std::sort(m_tabs.begin(), m_tabs.end(), [](const TabStop &a, const TabStop &b) { return a.position < b.position; });
        m_tabsChanged = m_tabsKnown = true;
        refreshTabs();
    });
    connect(clear, &QPushButton::clicked, this, [this] {
        // The row equals an index into m_tabs because refreshTabs rebuilds the list in m_tabs
        // order; -1 means no selection.
        const int row = m_tabList->currentRow();
        if (row < 0 || row >= m_tabs.size())
            return;
        m_tabs.removeAt(row);
        m_tabsChanged = true;
        refreshTabs();
    });
    connect(clearAll, &QPushButton::clicked, this, [this] {
        m_tabs.clear();
        m_tabsChanged = m_tabsKnown = true;
        refreshTabs();
    });
    // Selecting a row loads that stop into the editing fields so Set can modify it; an unknown
    // leader falls back to None through max(0, -1).
    connect(m_tabList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0 || row >= m_tabs.size())
            return;
        m_tabPos->setRealValue(pxToCm(m_tabs[row].position));
        m_tabAlign->button(int(m_tabs[row].align))->setChecked(true);
        m_tabLeader->setCurrentIndex(std::max(0, m_tabLeader->findData(m_tabs[row].leader)));
    });
    connect(m_lineSpacing, &QComboBox::currentIndexChanged, this, &RichParagraphDialog::updateLineSpacing);
    // Choosing (none) zeroes the amount; switching to First line or Hanging from a zero amount
    // proposes 1.27 cm, while an indeterminate amount is left alone.
    connect(m_firstKind, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i == 0)
            m_firstBy->setRealValue(0);
        else if (!m_firstBy->isIndeterminate() && m_firstBy->realValue() == 0)
            m_firstBy->setRealValue(1.27);
    });
    // Once the user moves a partially checked box to checked or unchecked, tristate is turned off
    // so the mixed state cannot be chosen again.
    for (QCheckBox *b : {m_keepLines, m_keepNext, m_noWrap})
        connect(b, &QCheckBox::stateChanged, this, [b] {
            if (b->checkState() != Qt::PartiallyChecked)
                b->setTristate(false);
        });

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *main = new QVBoxLayout(this);
    main->addWidget(tabs);
    main->addWidget(buttons);
}

void RichParagraphDialog::updateLineSpacing()
{
    // Single, 1.5 lines and Double fix the multiplier at 1.0 + 0.5 × index (1.0, 1.5, 2.0) and
    // disable At; Multiple (3) or no selection (-1) leaves it editable.
    const int i = m_lineSpacing->currentIndex();
    m_lineAt->setEnabled(i == 3 || i < 0);
    if (i >= 0 && i < 3)
        m_lineAt->setRealValue(1.0 + 0.5 * i);
}

void RichParagraphDialog::refreshTabs()
{
    m_tabList->clear();
    for (const TabStop &t : std::as_const(m_tabs))
        m_tabList->addItem(tabText(t));
}

void RichParagraphDialog::setValues(const ParaStyleValues &v)
{
    // A -1 index shows an empty combo for mixed alignment; values() then leaves alignment unset.
    m_alignment->setCurrentIndex(v.alignment ? int(*v.alignment) : -1);
    if (v.firstIndent) {
        // Signals are blocked so the firstKind handler does not overwrite By with 0 or 1.27 while
        // loading. The sign picks the kind: positive is First line, negative Hanging, zero (none);
        // the magnitude goes to By.
        QSignalBlocker b(m_firstKind);
        m_firstKind->setCurrentIndex(*v.firstIndent > 0 ? 1 : *v.firstIndent < 0 ? 2 : 0);
        m_firstBy->setRealValue(pxToCm(std::abs(*v.firstIndent)));
    } else {
        QSignalBlocker b(m_firstKind);
        m_firstKind->setCurrentIndex(-1);
        m_firstBy->setIndeterminate();
    }
    // Factor 2.54/96 turns pixels into cm (96 px → 2.54 cm), and 0.75 turns pixels into points (16
    // px → 12 pt).
    auto setSpin = [](RichValueSpin *s, const std::optional<int> &px, double factor) {
        if (px)
            s->setRealValue(*px * factor);
        else
            s->setIndeterminate();
    };
    setSpin(m_left, v.leftIndent, 2.54 / 96.0);
    setSpin(m_right, v.rightIndent, 2.54 / 96.0);
    setSpin(m_before, v.spaceBefore, 0.75);
    setSpin(m_after, v.spaceAfter, 0.75);
    {
        // Blocked so updateLineSpacing does not replace the loaded multiplier; At is then enabled
        // by hand with the same rule. Line spacing is a percentage: 100, 150 and 200 select the
        // presets, anything else (e.g. 115) selects Multiple with At 1.15.
        QSignalBlocker b(m_lineSpacing);
        if (!v.lineSpacing) {
            m_lineSpacing->setCurrentIndex(-1);
            m_lineAt->setIndeterminate();
        } else {
            const int ls = *v.lineSpacing;
            m_lineSpacing->setCurrentIndex(ls == 100 ? 0 : ls == 150 ? 1 : ls == 200 ? 2 : 3);
            m_lineAt->setRealValue(ls / 100.0);
        }
        m_lineAt->setEnabled(m_lineSpacing->currentIndex() == 3 || m_lineSpacing->currentIndex() < 0);
    }
    setTri(m_keepLines, v.keepLinesTogether);
    setTri(m_keepNext, v.keepWithNext);
    setTri(m_noWrap, v.noWrap);
    // Tab stops start unchanged, so values() omits them unless the Tabs page is used.
    m_tabsKnown = v.tabs.has_value();
    m_tabs = v.tabs.value_or(QList<TabStop>());
    m_tabsChanged = false;
    refreshTabs();
}

ParaStyleValues RichParagraphDialog::values() const
{
    ParaStyleValues v;
    if (m_alignment->currentIndex() >= 0)
        v.alignment = ParaAlignment(m_alignment->currentIndex());
    // Index 0 (none) yields 0 even if By is mixed; First line and Hanging need a determinate By,
    // and Hanging negates it: 1.27 cm hanging → -48 px.
    if (m_firstKind->currentIndex() == 0)
        v.firstIndent = 0;
    else if (m_firstKind->currentIndex() > 0 && !m_firstBy->isIndeterminate())
        v.firstIndent = cmToPx(m_firstBy->realValue()) * (m_firstKind->currentIndex() == 2 ? -1 : 1);
    if (!m_left->isIndeterminate())
        v.leftIndent = cmToPx(m_left->realValue());
    if (!m_right->isIndeterminate())
        v.rightIndent = cmToPx(m_right->realValue());
    // Points back to pixels: 12 pt / 0.75 = 16 px, rounded.
    if (!m_before->isIndeterminate())
        v.spaceBefore = qRound(m_before->realValue() / 0.75);
    if (!m_after->isIndeterminate())
        v.spaceAfter = qRound(m_after->realValue() / 0.75);
    // Multiple turns the multiplier into a percentage (1.15 → 115); an empty combo (-1) leaves
    // spacing unset.
    switch (m_lineSpacing->currentIndex()) {
    case 0: v.lineSpacing = 100; break;
    case 1: v.lineSpacing = 150; break;
    case 2: v.lineSpacing = 200; break;
    case 3:
        if (!m_lineAt->isIndeterminate())
            v.lineSpacing = qRound(m_lineAt->realValue() * 100);
        break;
    default: break;
    }
    v.keepLinesTogether = tri(m_keepLines);
    v.keepWithNext = tri(m_keepNext);
    v.noWrap = tri(m_noWrap);
    if (m_tabsChanged)
        v.tabs = m_tabs;
    return v;
}
