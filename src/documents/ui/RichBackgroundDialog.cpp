/*
 * Edits a RichBackground: a colour button, a picture held in m_image with its size shown, and a
 * layout combo, next to a fixed-size preview. setBackground loads all three and background() reads
 * them back. The picture only enters through setPicture, which the host calls after answering
 * pictureRequested; Remove Picture passes a null image. Every change of colour, layout or picture
 * runs refresh, which enables the picture controls only while a picture is set and redraws the
 * preview from background().
 */
#include "RichBackgroundDialog.h"

#include "RichColorButton.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The preview shows a page at this fraction of its size on screen, so tiles look as they will.
constexpr qreal PreviewScale = 0.25;
// Preview size in screen pixels; at PreviewScale it stands for an 800 x 1040 page.
const QSize PreviewSize(200, 260);
} // namespace

RichBackgroundDialog::RichBackgroundDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Background"));
    auto *main = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *form = new QFormLayout;
    m_color = new RichColorButton;
    m_color->setObjectName(QStringLiteral("color"));
    m_color->setNoColorText(tr("None"));
    form->addRow(tr("&Color:"), m_color);

    auto *pictureRow = new QHBoxLayout;
    auto *choose = new QPushButton(tr("&Picture..."));
    choose->setObjectName(QStringLiteral("choosePicture"));
    m_remove = new QPushButton(tr("&Remove Picture"));
    m_remove->setObjectName(QStringLiteral("removePicture"));
    pictureRow->addWidget(choose);
    pictureRow->addWidget(m_remove);
    form->addRow(tr("Picture:"), pictureRow);
    m_pictureInfo = new QLabel;
    m_pictureInfo->setObjectName(QStringLiteral("pictureInfo"));
    form->addRow(QString(), m_pictureInfo);
    m_style = new QComboBox;
    m_style->setObjectName(QStringLiteral("style"));
    // In the order of RichBackground::Style.
    m_style->addItems({tr("Tiled"), tr("Stretched"), tr("Centered"), tr("Top left")});
    form->addRow(tr("&Layout:"), m_style);
    left->addLayout(form);
    left->addStretch();
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    left->addWidget(buttons);
    main->addLayout(left, 1);

    m_preview = new QLabel;
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setFixedSize(PreviewSize);
    m_preview->setFrameShape(QFrame::StyledPanel);
    main->addWidget(m_preview);

    connect(choose, &QPushButton::clicked, this, &RichBackgroundDialog::pictureRequested);
    connect(m_remove, &QPushButton::clicked, this, [this] { setPicture(QImage()); });
    connect(m_color, &RichColorButton::colorChanged, this, &RichBackgroundDialog::refresh);
    connect(m_style, &QComboBox::currentIndexChanged, this, &RichBackgroundDialog::refresh);
    // Starts from a default RichBackground, so the controls and preview agree before any
    // setBackground call.
    setBackground(RichBackground());
}

void RichBackgroundDialog::setBackground(const RichBackground &background)
{
    m_color->setColor(background.color);
    m_style->setCurrentIndex(int(background.style));
    // The picture goes last: setPicture runs refresh after colour and layout are in place, so the
    // final preview shows all three.
    setPicture(background.image);
}

RichBackground RichBackgroundDialog::background() const
{
    RichBackground b;
    b.color = m_color->color();
    b.image = m_image;
    // A -1 index (no current item) is read as 0, the first layout, Tiled.
    b.style = RichBackground::Style(std::max(0, m_style->currentIndex()));
    return b;
}

void RichBackgroundDialog::setPicture(const QImage &image)
{
    m_image = image;
    refresh();
}

void RichBackgroundDialog::refresh()
{
    const bool picture = !m_image.isNull();
    m_remove->setEnabled(picture);
    // Without a picture the layout has nothing to apply to, so its combo is disabled; its index is
    // kept and still returned by background().
    m_style->setEnabled(picture);
    m_pictureInfo->setText(picture ? tr("%1 x %2 pixels").arg(m_image.width()).arg(m_image.height()) : tr("None"));

    // A miniature page: the background, then a few grey lines of text.
    QImage img(PreviewSize, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        // Painting happens in page units at quarter scale. The page rectangle is 200/0.25 x
        // 260/0.25 = 800 x 1040, so tiles and centring come out as on a page of that size.
        p.scale(PreviewScale, PreviewScale);
        const QRectF page(0, 0, PreviewSize.width() / PreviewScale, PreviewSize.height() / PreviewScale);
        background().paint(p, page, QPointF(0, 0));
        // Drawing returns to preview pixels for the text lines. They start at y = 24 and step 12
        // while y < 236. A line whose (y / 12) % 4 is 3 (y = 36, 84, ...) is cut to 90 pixels; the
        // rest are 152 wide, 200 minus 24 on each side.
        p.resetTransform();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x50, 0x50, 0x50));
        for (int y = 24; y < PreviewSize.height() - 24; y += 12)
            p.drawRect(QRectF(24, y, (y / 12) % 4 == 3 ? 90 : PreviewSize.width() - 48, 4));
    }
    m_preview->setPixmap(QPixmap::fromImage(img));
}
