#include "TformAbout.h"

#include "PathUtils.h"
#include "TAppInfoReader.h"
#include "TarnwellIcons.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

TformAbout::TformAbout(QWidget *parent)
    : QDialog(parent)
{
    const TAppInfoReader &info = AppInfo();
    setWindowTitle(info.GetTitle(true));
    auto *icon = new QLabel(this);
    icon->setPixmap(TarnwellIcons::applicationIcon().pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);

    m_title = new QLabel(info.GetTitle(false), this);
    QFont big = m_title->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    m_title->setFont(big);
    m_version = new QLabel(QStringLiteral("%1 (%2)").arg(info.Meta.Version, FileVersionText()), this);
    auto *copyright = new QLabel(info.Meta.Copyright, this);
    m_website = new QLabel(this);
    // Shown as a link; opened with the desktop's handler, and only when it is a web address.
    m_website->setText(QStringLiteral("<a href=\"%1\" style=\"color:navy\">%1</a>").arg(info.Meta.Website.toHtmlEscaped()));
    m_website->setTextFormat(Qt::RichText);
    m_website->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // Links with any other scheme, such as file or mailto, are silently ignored.
    connect(m_website, &QLabel::linkActivated, this, [](const QString &link) {
        const QUrl url(link);
        if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
            QDesktopServices::openUrl(url);
    });

    auto *text = new QVBoxLayout;
    text->addWidget(m_title);
    text->addWidget(m_version);
    text->addSpacing(6);
    text->addWidget(copyright);
    text->addWidget(m_website);
    text->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(icon);
    top->addSpacing(12);
    top->addLayout(text, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    // SetFixedSize makes the dialog take exactly the size its layout needs, so the user cannot
    // resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
