/*
 * Edits paragraph border and background settings as a BorderValues, in which an unset optional
 * means the selected paragraphs disagree. setValues shows such mixed values as indeterminate
 * controls: no style selected, indeterminate colour and spin boxes, partly checked sides. values()
 * turns them back into unset fields, so only settings that were shared or that the user changed
 * come back set. BorderPreview reads values() on every paint and is repainted when the style, a
 * colour, the width or a side changes; the internal width and paddings are never drawn.
 */
#include "RichBorderDialog.h"

#include "RichColorButton.h"
#include "RichTriState.h"
#include "RichValueSpin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A sketch of a bordered paragraph that follows the dialog's choices.
class BorderPreview : public QWidget
{
public:
    explicit BorderPreview(const RichBorderDialog *dialog) : m_dialog(dialog) { setMinimumSize(160, 120); }

protected:
    // Draws a frame, grey text lines inset 30 px, the fill, then the border. Mixed values are
    // drawn as if set: a mixed side is drawn, a mixed colour is black, and a mixed or zero width
    // gives 1 px.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(Qt::lightGray);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        const BorderValues v = m_dialog->values();
        const QRect text = rect().adjusted(30, 30, -30, -30);
        // An invalid colour is the background's "None", so nothing is filled; otherwise the fill
        // reaches 8 px past the text.
        if (v.background && v.background->isValid())
            p.fillRect(text.adjusted(-8, -8, 8, 8), *v.background);
        p.setPen(QColor(0x9a, 0x9a, 0x9a));
        for (int y = text.top() + 4; y < text.bottom(); y += 9)
            p.drawLine(text.left(), y, y + 9 < text.bottom() ? text.right() : text.center().x(), y);
        // A mixed style draws no border, the same as None.
        if (!v.style || *v.style == BorderStyle::None)
            return;
        QPen pen(v.color.value_or(QColor(Qt::black)), std::max(1, v.width.value_or(1)));
        pen.setStyle(*v.style == BorderStyle::Dotted ? Qt::DotLine : *v.style == BorderStyle::Dashed ? Qt::DashLine : Qt::SolidLine);
        // Thick doubles the pen, so a width of 3 draws 6 px lines.
        if (*v.style == BorderStyle::Thick)
            pen.setWidth(2 * pen.width());
        p.setPen(pen);
        auto sides = [&](const QRect &b) {
            if (v.top.value_or(true))
                p.drawLine(b.topLeft(), b.topRight());
            if (v.bottom.value_or(true))
                p.drawLine(b.bottomLeft(), b.bottomRight());
            if (v.left.value_or(true))
                p.drawLine(b.topLeft(), b.bottomLeft());
            if (v.right.value_or(true))
                p.drawLine(b.topRight(), b.bottomRight());
        };
        // Outer frame 12 px around the text; Double adds an inner one at 8 px, on the fill's edge.
        sides(text.adjusted(-12, -12, 12, 12));
        if (*v.style == BorderStyle::Double)
            sides(text.adjusted(-8, -8, 8, 8));
    }

private:
    const RichBorderDialog *m_dialog;
};

} // namespace

RichBorderDialog::RichBorderDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Paragraph Border and Background"));
    auto *tabs = new QTabWidget(this);

    auto *borderPage = new QWidget;
    auto *bg = new QGridLayout(borderPage);
    auto *settings = new QGroupBox(tr("Border"));
    auto *sf = new QFormLayout(settings);
    m_style = new QComboBox;
    m_style->setObjectName(QStringLiteral("borderStyle"));
    // The item order is taken to be BorderStyle's, because setValues and values() convert between
    // index and style by plain casts.
    m_style->addItems({tr("None"), tr("Single"), tr("Double"), tr("Thick"), tr("Dotted"), tr("Dashed")});
    m_color = new RichColorButton;
    m_color->setObjectName(QStringLiteral("borderColor"));
    m_width = new RichValueSpin(0, 20, 0, tr(" px"));
    m_width->setObjectName(QStringLiteral("borderWidth"));
    m_internal = new RichValueSpin(0, 20, 0, tr(" px"));
    m_internal->setObjectName(QStringLiteral("internalWidth"));
    sf->addRow(tr("&Style:"), m_style);
    sf->addRow(tr("&Color:"), m_color);
    sf->addRow(tr("&Width:"), m_width);
    sf->addRow(tr("&Internal width:"), m_internal);
    bg->addWidget(settings, 0, 0);

    auto *sides = new QGroupBox(tr("Sides"));
    auto *sl = new QGridLayout(sides);
    m_left = new QCheckBox(tr("&Left"));
    m_left->setObjectName(QStringLiteral("sideLeft"));
    m_top = new QCheckBox(tr("&Top"));
    m_top->setObjectName(QStringLiteral("sideTop"));
    m_right = new QCheckBox(tr("&Right"));
    m_right->setObjectName(QStringLiteral("sideRight"));
    m_bottom = new QCheckBox(tr("&Bottom"));
    m_bottom->setObjectName(QStringLiteral("sideBottom"));
    m_preview = new BorderPreview(this);
    sl->addWidget(m_top, 0, 1, Qt::AlignHCenter);
    sl->addWidget(m_left, 1, 0);
    sl->addWidget(m_preview, 1, 1);
    sl->addWidget(m_right, 1, 2);
    sl->addWidget(m_bottom, 2, 1, Qt::AlignHCenter);
    bg->addWidget(sides, 0, 1, 2, 1);

    // Builds a padding group of four spins in the order left, top, right, bottom, named name plus
    // index (borderOffset0 to borderOffset3); values() reads them back in the same order into
    // SideValues. The lambda captures nothing, hence QObject::tr.
    auto offsetsBox = [](const QString &title, RichValueSpin **spins, const QString &name) {
        auto *box = new QGroupBox(title);
        auto *f = new QFormLayout(box);
        const QString labels[] = {QObject::tr("Left:"), QObject::tr("Top:"), QObject::tr("Right:"), QObject::tr("Bottom:")};
        for (int i = 0; i < 4; ++i) {
            spins[i] = new RichValueSpin(0, 100, 0, QObject::tr(" px"));
            spins[i]->setObjectName(name + QString::number(i));
            f->addRow(labels[i], spins[i]);
        }
        return box;
    };
    bg->addWidget(offsetsBox(tr("Padding (text to border)"), m_borderOffsets, QStringLiteral("borderOffset")), 1, 0);
    tabs->addTab(borderPage, tr("Border"));

    auto *backPage = new QWidget;
    auto *bl = new QGridLayout(backPage);
    auto *colorBox = new QGroupBox(tr("Fill"));
    auto *cf = new QFormLayout(colorBox);
    m_background = new RichColorButton;
    m_background->setObjectName(QStringLiteral("background"));
    m_background->setNoColorText(tr("None"));
    cf->addRow(tr("Background &color:"), m_background);
    bl->addWidget(colorBox, 0, 0);
    bl->addWidget(offsetsBox(tr("Padding (text to fill edge)"), m_backOffsets, QStringLiteral("backOffset")), 1, 0);
    bl->setRowStretch(2, 1);
    tabs->addTab(backPage, tr("Background"));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *main = new QVBoxLayout(this);
    main->addWidget(tabs);
    main->addWidget(buttons);

    // Only a repaint is scheduled; the preview reads the controls itself when it paints.
    auto refresh = [this] { m_preview->update(); };
    connect(m_style, &QComboBox::currentIndexChanged, this, refresh);
    connect(m_color, &RichColorButton::colorChanged, this, refresh);
    connect(m_background, &RichColorButton::colorChanged, this, refresh);
    connect(m_width, &QDoubleSpinBox::valueChanged, this, refresh);
    for (QCheckBox *b : {m_left, m_top, m_right, m_bottom})
        connect(b, &QCheckBox::stateChanged, this, [b, refresh] {
            if (b->checkState() != Qt::PartiallyChecked)
                b->setTristate(false);
            refresh();
        });
}

void RichBorderDialog::setValues(const BorderValues &v)
{
    {
        // Blocked so that setting the style does not repaint mid-load; the preview is updated once
        // at the end. An unset style gives index -1, so no item is shown.
        QSignalBlocker block(m_style);
        m_style->setCurrentIndex(v.style ? int(*v.style) : -1);
    }
    if (v.color)
        m_color->setColor(*v.color);
    else
        m_color->setIndeterminate();
    if (v.width)
        m_width->setRealValue(*v.width);
    else
        m_width->setIndeterminate();
    if (v.internalWidth)
        m_internal->setRealValue(*v.internalWidth);
    else
        m_internal->setIndeterminate();
    setTri(m_left, v.left);
    setTri(m_top, v.top);
    setTri(m_right, v.right);
    setTri(m_bottom, v.bottom);
    // Mixed paddings make all four spins indeterminate, so the zeros in values are never shown.
    auto setSides = [](RichValueSpin **spins, const std::optional<SideValues> &s) {
        const int values[] = {s ? s->left : 0, s ? s->top : 0, s ? s->right : 0, s ? s->bottom : 0};
        for (int i = 0; i < 4; ++i)
            if (s)
                spins[i]->setRealValue(values[i]);
            else
                spins[i]->setIndeterminate();
    };
    setSides(m_borderOffsets, v.borderOffsets);
    setSides(m_backOffsets, v.backgroundOffsets);
    if (v.background)
        m_background->setColor(*v.background);
    else
        m_background->setIndeterminate();
    m_preview->update();
}

BorderValues RichBorderDialog::values() const
{
    BorderValues v;
    if (m_style->currentIndex() >= 0)
        v.style = BorderStyle(m_style->currentIndex());
    // An indeterminate or invalid border colour leaves the colour unset.
    if (!m_color->isIndeterminate() && m_color->color().isValid())
        v.color = m_color->color();
    // The spin's value is truncated to whole pixels.
    if (!m_width->isIndeterminate())
        v.width = int(m_width->realValue());
    if (!m_internal->isIndeterminate())
        v.internalWidth = int(m_internal->realValue());
    v.left = tri(m_left);
    v.top = tri(m_top);
    v.right = tri(m_right);
    v.bottom = tri(m_bottom);
    // A group counts as mixed if any of its four spins is still indeterminate; otherwise all four
    // values are returned together.
    auto sides = [](RichValueSpin *const *spins) -> std::optional<SideValues> {
        for (int i = 0; i < 4; ++i)
            if (spins[i]->isIndeterminate())
                return std::nullopt;
        return SideValues{int(spins[0]->realValue()), int(spins[1]->realValue()), int(spins[2]->realValue()),
                          int(spins[3]->realValue())};
    };
    v.borderOffsets = sides(m_borderOffsets);
    v.backgroundOffsets = sides(m_backOffsets);
    // Unlike the border colour, an invalid fill colour is kept: it stands for "None", which
    // differs from leaving the background mixed.
    if (!m_background->isIndeterminate())
        v.background = m_background->color();
    return v;
}
