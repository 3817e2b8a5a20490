/*
 * Edits one paint (none, solid colour, hatch, gradient or texture) in a combo box that switches a
 * stack of five pages. Load copies a TWFillStyleBase into the widgets and Store writes them back,
 * choosing the kind first and then filling only the sub-properties the part has. The gradient
 * stops live in m_stops, sorted by offset, and StopList is always rebuilt from it by fillStopList.
 * The m_loading flag is set while code, rather than the user, moves widgets, so that changed() is
 * emitted only for real edits.
 */
#include "TWorkflowPaintEditor.h"

#include "TTextureItem.h"
#include "TWorkflowColorButton.h"
#include "TWorkflowPartEditor.h"
#include "TWorkflowStyleManager.h"
#include "WorkflowBrushes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A name's position is the hatch style number: it is passed to hatchIcon and stored as the item's
// data. Reordering the names therefore changes which style each entry means.
const char *const kHatchNames[] = {
    "Horizontal", "Vertical", "Forward diagonal", "Backward diagonal", "Cross", "Diagonal cross", "5 percent",
    "10 percent", "20 percent", "25 percent", "30 percent", "40 percent", "50 percent", "60 percent", "70 percent",
    "75 percent", "80 percent", "90 percent", "Light downward diagonal", "Light upward diagonal",
    "Dark downward diagonal", "Dark upward diagonal", "Wide downward diagonal", "Wide upward diagonal",
    "Light vertical", "Light horizontal", "Narrow vertical", "Narrow horizontal", "Dark vertical", "Dark horizontal",
    "Dashed downward diagonal", "Dashed upward diagonal", "Dashed horizontal", "Dashed vertical", "Small confetti",
    "Large confetti", "Zig zag", "Wave", "Diagonal brick", "Horizontal brick", "Weave", "Plaid", "Divot",
    "Dotted grid", "Dotted diamond", "Shingle", "Trellis", "Sphere", "Small grid", "Small checker board",
    "Large checker board", "Outlined diamond", "Solid diamond"};

// Builds a 24x16 icon, the same size as HatchBox's icon size, by tiling the style's hatch tile
// drawn with opaque black and opaque white.
QIcon hatchIcon(int style)
{
    const QImage tile = WorkflowBrushes::HatchImage(style, 0xFF000000, 0xFFFFFFFF);
    QPixmap pixmap(24, 16);
    QPainter p(&pixmap);
    p.fillRect(pixmap.rect(), QBrush(tile));
    p.setPen(Qt::gray);
    // The rectangle is shrunk by one pixel on the right and bottom so that the gray frame lies
    // inside the pixmap.
    p.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

// Wrap modes 0 to 4, shared by the gradient and texture wrap boxes.
QList<QPair<QString, int>> wrapChoices()
{
    return {{QObject::tr("Tile"), 0},
            {QObject::tr("Tile, flipped across"), 1},
            {QObject::tr("Tile, flipped up and down"), 2},
            {QObject::tr("Tile, flipped both ways"), 3},
            {QObject::tr("Stretch the ends (clamp)"), 4}};
}

TWorkflowColorButton *colorButton(const QString &name, const QString &caption)
{
    auto *button = new TWorkflowColorButton;
    button->setObjectName(name);
    button->SetCaption(caption);
    return button;
}

} // namespace

// The pages are added in the same order as KindBox's items, because kindChanged uses the combo box
// index, not the item data, as the page index.
TWorkflowPaintEditor::TWorkflowPaintEditor(const TWorkflowStyleManager *textures, QWidget *parent)
    : QWidget(parent), m_textures(textures)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *kindForm = new QFormLayout;
    KindBox = TWorkflowPartEditor::NewChoice(
        {{tr("None"), fkNone}, {tr("Solid colour"), fkSolid}, {tr("Hatch"), fkHatch}, {tr("Gradient"), fkGradient},
         {tr("Texture"), fkTexture}},
        QStringLiteral("kind"));
    kindForm->addRow(tr("Paint:"), KindBox);
    outer->addLayout(kindForm);
    Pages = new QStackedWidget(this);
    outer->addWidget(Pages);

    // None.
    auto *none = new QLabel(tr("Nothing is painted."));
    none->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Pages->addWidget(none);

    // Solid.
    auto *solid = new QWidget;
    auto *solidForm = new QFormLayout(solid);
    ColorButton = colorButton(QStringLiteral("color"), tr("Colour"));
    solidForm->addRow(tr("Colour:"), ColorButton);
    Pages->addWidget(solid);

    // Hatch.
    auto *hatch = new QWidget;
    auto *hatchForm = new QFormLayout(hatch);
    HatchBox = new QComboBox;
    HatchBox->setObjectName(QStringLiteral("hatch"));
    HatchBox->setIconSize(QSize(24, 16));
    for (int i = 0; i < int(std::size(kHatchNames)); ++i)
        HatchBox->addItem(hatchIcon(i), tr(kHatchNames[i]), i);
    ForeColorButton = colorButton(QStringLiteral("forecolor"), tr("Pattern colour"));
    // Default hatch colours: a white pattern on a black background, shown until Load finds a
    // hatch.
    ForeColorButton->SetArgb(0xFFFFFFFF);
    BackColorButton = colorButton(QStringLiteral("backcolor"), tr("Background colour"));
    BackColorButton->SetArgb(0xFF000000);
    hatchForm->addRow(tr("Pattern:"), HatchBox);
    hatchForm->addRow(tr("Pattern colour:"), ForeColorButton);
    hatchForm->addRow(tr("Background:"), BackColorButton);
    Pages->addWidget(hatch);

    // Gradient.
    auto *gradient = new QWidget;
    auto *gradientForm = new QFormLayout(gradient);
    GradientTypeBox = TWorkflowPartEditor::NewChoice(
        {{tr("Linear"), wgsLinear}, {tr("Ellipse"), wgsEllipse}, {tr("Rectangle"), wgsRectangle}, {tr("Diamond"), wgsDiamond}},
        QStringLiteral("gradienttype"));
    DirectionBox = TWorkflowPartEditor::NewChoice(
        {{tr("Left to right"), 0}, {tr("Top to bottom"), 1}, {tr("Top left to bottom right"), 2},
         {tr("Top right to bottom left"), 3}},
        QStringLiteral("direction"));
    GradientWrapBox = TWorkflowPartEditor::NewChoice(wrapChoices(), QStringLiteral("gradientwrap"));
    FocusXEdit = new QDoubleSpinBox;
    FocusXEdit->setObjectName(QStringLiteral("focusx"));
    FocusYEdit = new QDoubleSpinBox;
    FocusYEdit->setObjectName(QStringLiteral("focusy"));
    for (QDoubleSpinBox *focus : {FocusXEdit, FocusYEdit}) {
        focus->setRange(0, 1);
        focus->setSingleStep(0.05);
        focus->setDecimals(2);
    }
    auto *focusRow = new QHBoxLayout;
    focusRow->addWidget(FocusXEdit);
    focusRow->addWidget(FocusYEdit);
    GammaBox = new QCheckBox(tr("Gamma correction"));
    GammaBox->setObjectName(QStringLiteral("gamma"));
    StopList = new QListWidget;
    StopList->setObjectName(QStringLiteral("stops"));
    StopList->setIconSize(QSize(28, 12));
    StopList->setMaximumHeight(96);
    StopOffsetEdit = new QDoubleSpinBox;
    StopOffsetEdit->setObjectName(QStringLiteral("stopoffset"));
    StopOffsetEdit->setRange(0, 1);
    StopOffsetEdit->setSingleStep(0.05);
    StopOffsetEdit->setDecimals(2);
    StopColorButton = colorButton(QStringLiteral("stopcolor"), tr("Stop colour"));
    AddStopButton = new QPushButton(tr("&Add Stop"));
    AddStopButton->setObjectName(QStringLiteral("addstop"));
    RemoveStopButton = new QPushButton(tr("&Remove Stop"));
    RemoveStopButton->setObjectName(QStringLiteral("removestop"));
    auto *stopRow = new QHBoxLayout;
    stopRow->addWidget(StopOffsetEdit);
    stopRow->addWidget(StopColorButton);
    stopRow->addWidget(AddStopButton);
    stopRow->addWidget(RemoveStopButton);
    gradientForm->addRow(tr("Type:"), GradientTypeBox);
    gradientForm->addRow(tr("Direction:"), DirectionBox);
    gradientForm->addRow(tr("Wrap:"), GradientWrapBox);
    gradientForm->addRow(tr("Focus (x, y):"), focusRow);
    gradientForm->addRow(QString(), GammaBox);
    gradientForm->addRow(tr("Stops:"), StopList);
    gradientForm->addRow(tr("Offset, colour:"), stopRow);
    Pages->addWidget(gradient);

    // Texture.
    auto *texture = new QWidget;
    auto *textureForm = new QFormLayout(texture);
    TextureBox = new QComboBox;
    TextureBox->setObjectName(QStringLiteral("texture"));
    // Data -1 marks the "no picture" entry. Every other entry holds the texture's index in the
    // style manager, which Load and Store use to match items.
    TextureBox->addItem(tr("(no picture)"), -1);
    if (m_textures)
        for (int i = 0; i < m_textures->TextureCount(); ++i) {
            const TTextureItem *item = m_textures->Texture(i);
            // A texture without a file name is numbered from 1, so index 0 reads "Texture 1".
            const QString name = item->Filename().isEmpty() ? tr("Texture %1").arg(i + 1) : QFileInfo(item->Filename()).fileName();
            if (item->HasImage())
                TextureBox->addItem(QIcon(QPixmap::fromImage(item->Image().scaled(16, 16))), name, i);
            else
                TextureBox->addItem(name + tr(" (missing)"), i);
        }
    TextureWrapBox = TWorkflowPartEditor::NewChoice(wrapChoices(), QStringLiteral("texturewrap"));
    TextureNote = new QLabel(tr("Add pictures under \"Textures\" in the drawing explorer."));
    TextureNote->setWordWrap(true);
    textureForm->addRow(tr("Picture:"), TextureBox);
    textureForm->addRow(tr("Wrap:"), TextureWrapBox);
    textureForm->addRow(TextureNote);
    Pages->addWidget(texture);

    // Sets a two-stop black-to-white gradient before any signal is connected, so this default
    // emits nothing.
    SetStops({{0.0f, 0xFF000000}, {1.0f, 0xFFFFFFFF}});

    // Every field edit goes through this, so a Load or a list refill, which set m_loading, does
    // not report a change.
    auto notify = [this] {
        if (!m_loading)
            emit changed();
    };
    connect(KindBox, &QComboBox::currentIndexChanged, this, [this, notify] {
        kindChanged();
        notify();
    });
    for (QComboBox *box : {HatchBox, GradientTypeBox, DirectionBox, GradientWrapBox, TextureBox, TextureWrapBox})
        connect(box, &QComboBox::currentIndexChanged, this, notify);
    // Connected after the notify connection, so a type change both reports and updates which
    // gradient fields are enabled.
    connect(GradientTypeBox, &QComboBox::currentIndexChanged, this, &TWorkflowPaintEditor::updateGradientFields);
    for (QDoubleSpinBox *focus : {FocusXEdit, FocusYEdit})
        connect(focus, &QDoubleSpinBox::valueChanged, this, notify);
    connect(GammaBox, &QCheckBox::toggled, this, notify);
    for (TWorkflowColorButton *button : {ColorButton, ForeColorButton, BackColorButton})
        connect(button, &TWorkflowColorButton::colorChosen, this, notify);

    connect(StopList, &QListWidget::currentRowChanged, this, &TWorkflowPaintEditor::stopSelected);
    // Moving a stop's offset re-sorts it. For stops at 0, 0.5 and 1, changing row 1 to 0.8 removes
    // it, giving 0 and 1, and upper_bound returns index 1, so it goes back between them. Changing
    // it to 1.0 instead places it at index 2, after the existing stop at 1.
    connect(StopOffsetEdit, &QDoubleSpinBox::valueChanged, this, [this, notify](double offset) {
        const int row = StopList->currentRow();
        if (m_loading || row < 0 || row >= m_stops.size())
            return;
        QPair<float, TArgb> stop = m_stops[row];
        stop.first = float(offset);
        m_stops.removeAt(row);
        // The stop keeps its place among stops of equal offset.
        const auto at = std::upper_bound(m_stops.begin(), m_stops.end(), stop,
                                         [](const auto &a, const auto &b) { return a.first < b.first; });
        const int index = int(at - m_stops.begin());
        m_stops.insert(index, stop);
        fillStopList(index);
        notify();
    });
    // Recolouring changes only the selected stop. Its offset and position stay the same.
    connect(StopColorButton, &TWorkflowColorButton::colorChosen, this, [this, notify](const QColor &c) {
        const int row = StopList->currentRow();
        if (row < 0 || row >= m_stops.size())
            return;
        m_stops[row].second = c.rgba();
        fillStopList(row);
        notify();
    });
    // The new stop sits halfway to the next stop and takes the colour of the current one. With
    // stops 0 black and 1 white and row 0 selected, it inserts 0.5 black at row 1. With the last
    // row selected, next is 1.0, so the new stop lands between that offset and 1.0. When no row is
    // selected, row 0 is used.
    connect(AddStopButton, &QPushButton::clicked, this, [this, notify] {
        const int row = qMax(0, StopList->currentRow());
        const QPair<float, TArgb> here = m_stops.value(row, {0.0f, 0xFF000000});
        const float next = row + 1 < m_stops.size() ? m_stops[row + 1].first : 1.0f;
        m_stops.insert(row + 1, {(here.first + next) / 2, here.second});
        fillStopList(row + 1);
        notify();
    });
    connect(RemoveStopButton, &QPushButton::clicked, this, [this, notify] {
        const int row = StopList->currentRow();
        // A gradient needs two colours.
        if (row < 0 || m_stops.size() <= 2)
            return;
        m_stops.removeAt(row);
        // After the last row is removed, the new last row is selected.
        fillStopList(qMin(row, int(m_stops.size()) - 1));
        notify();
    });
    kindChanged();
    updateGradientFields();
}

// Shows the page for the kind. The index is clamped, so an unknown kind that SetChoice added as
// "Value n" at index 5 shows the texture page.
void TWorkflowPaintEditor::kindChanged()
{
    const int current = qBound(0, KindBox->currentIndex(), Pages->count() - 1);
    // Only the page shown takes room: a solid colour needs one line, a gradient many.
    for (int i = 0; i < Pages->count(); ++i)
        Pages->widget(i)->setSizePolicy(i == current ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                                        i == current ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    Pages->setCurrentIndex(current);
    // Resizing the stack and the geometry lets the surrounding dialog shrink or grow to the new
    // page.
    Pages->adjustSize();
    updateGeometry();
}

// Direction only applies to a linear gradient, and the focus point only to the path types
// (ellipse, rectangle, diamond).
void TWorkflowPaintEditor::updateGradientFields()
{
    const bool linear = TWorkflowPartEditor::Choice(GradientTypeBox) == wgsLinear;
    DirectionBox->setEnabled(linear);
    FocusXEdit->setEnabled(!linear);
    FocusYEdit->setEnabled(!linear);
}

// stable_sort keeps stops with equal offsets in their given order. The first stop is then
// selected.
void TWorkflowPaintEditor::SetStops(const QList<QPair<float, TArgb>> &stops)
{
    m_stops = stops;
    std::stable_sort(m_stops.begin(), m_stops.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    fillStopList(0);
}

// Rebuilds the list from m_stops and selects row select, clamped to the list: -1 when empty, the
// last row when select is too large. m_loading is saved and restored, not cleared, so a call
// during Load keeps suppressing changed().
void TWorkflowPaintEditor::fillStopList(int select)
{
    const bool loading = m_loading;
    m_loading = true;
    StopList->clear();
    for (const auto &[offset, color] : std::as_const(m_stops))
        StopList->addItem(new QListWidgetItem(QIcon(TWorkflowColorButton::Swatch(WorkflowBrushes::ArgbToColor(color), QSize(28, 12))),
                                              QString::number(offset, 'f', 2)));
    StopList->setCurrentRow(qBound(-1, select, StopList->count() - 1));
    // The remove button stays disabled at two stops, matching the check in its handler.
    RemoveStopButton->setEnabled(m_stops.size() > 2);
    m_loading = loading;
    // Called directly so that the offset and colour fields follow the selection even when
    // setCurrentRow emits no currentRowChanged.
    stopSelected();
}

// Enables the stop fields only for a valid selection and copies that stop into them. m_loading
// keeps the offset field's handler from treating this as an edit.
void TWorkflowPaintEditor::stopSelected()
{
    const int row = StopList->currentRow();
    const bool has = row >= 0 && row < m_stops.size();
    StopOffsetEdit->setEnabled(has);
    StopColorButton->setEnabled(has);
    if (!has)
        return;
    const bool loading = m_loading;
    m_loading = true;
    StopOffsetEdit->setValue(m_stops[row].first);
    StopColorButton->SetArgb(m_stops[row].second);
    m_loading = loading;
}

// m_loading is held for the whole load, so no widget change emits changed(). Sub-properties the
// part lacks leave their widgets as they were. The flag is cleared at the end, not restored.
void TWorkflowPaintEditor::Load(const TWFillStyleBase &part)
{
    m_loading = true;
    const TFillKind kind = part.OwnKind();
    TWorkflowPartEditor::SetChoice(KindBox, kind);
    ColorButton->SetArgb(part.OwnColor());
    if (const TWHatchProperty *h = part.Hatch()) {
        TWorkflowPartEditor::SetChoice(HatchBox, h->HatchStyle);
        ForeColorButton->SetArgb(h->ForeColor);
        BackColorButton->SetArgb(h->BackColor);
    }
    if (const TWGradientProperty *g = part.Gradient()) {
        TWorkflowPartEditor::SetChoice(GradientTypeBox, g->GradientStyle);
        TWorkflowPartEditor::SetChoice(DirectionBox, g->GradientMode);
        TWorkflowPartEditor::SetChoice(GradientWrapBox, g->WrapMode);
        FocusXEdit->setValue(g->FocusX);
        FocusYEdit->setValue(g->FocusY);
        GammaBox->setChecked(g->GammaCorrect);
        QList<QPair<float, TArgb>> stops;
        // Offsets and colours are paired up to the shorter of the two lists, so extra entries in
        // either are dropped.
        for (size_t i = 0; i < qMin(g->Stops.size(), g->Colors.size()); ++i)
            stops.append({g->Stops[i], g->Colors[i]});
        SetStops(stops);
    }
    if (const TWTextureProperty *t = part.Texture()) {
        const int index = m_textures && t->Texture ? m_textures->IndexOfTexture(t->Texture) : -1;
        // A texture not found among the items, or a part without one, selects index 0, "(no
        // picture)".
        TextureBox->setCurrentIndex(qMax(0, TextureBox->findData(index)));
        TWorkflowPartEditor::SetChoice(TextureWrapBox, t->WrapMode);
    }
    // Called directly because SetChoice does not emit when the kind's index is already current,
    // and the page must still match.
    kindChanged();
    updateGradientFields();
    m_loading = false;
}

void TWorkflowPaintEditor::Store(TWFillStyleBase &part) const
{
    const TFillKind kind = TFillKind(TWorkflowPartEditor::Choice(KindBox));
    // A part keeps its sub-property (and its transformation steps) while its kind stays.
    part.SetKind(kind);
    // The solid colour is written whatever the kind, so it survives switching to another kind and
    // back.
    part.SetColor(ColorButton->Argb());
    if (TWHatchProperty *h = part.Hatch()) {
        h->HatchStyle = TWorkflowPartEditor::Choice(HatchBox);
        h->ForeColor = ForeColorButton->Argb();
        h->BackColor = BackColorButton->Argb();
    }
    if (TWGradientProperty *g = part.Gradient()) {
        g->GradientStyle = TWGradientStyle(TWorkflowPartEditor::Choice(GradientTypeBox));
        g->GradientMode = TWorkflowPartEditor::Choice(DirectionBox);
        g->WrapMode = TWorkflowPartEditor::Choice(GradientWrapBox);
        g->FocusX = float(FocusXEdit->value());
        g->FocusY = float(FocusYEdit->value());
        g->GammaCorrect = GammaBox->isChecked();
        // The stops are rebuilt from m_stops and sorted once after all are added.
        g->Colors.clear();
        g->Stops.clear();
        for (const auto &[offset, color] : m_stops)
            g->AddStop(color, offset, false);
        g->SortStops();
    }
    if (TWTextureProperty *t = part.Texture()) {
        const int index = TextureBox->currentData().toInt();
        t->Texture = m_textures ? m_textures->Texture(index) : nullptr;
        t->WrapMode = TWorkflowPartEditor::Choice(TextureWrapBox);
    }
}
