/*
 * Builds a fixed-width About dialog with the program icon, name, a one-line description and an OK
 * button that accepts it. It centres itself over its parent window each time it is shown.
 */
#include "TAboutForm.h"

#include "DuoscanIcons.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TAboutForm::TAboutForm(QWidget *mainForm) : QDialog(mainForm)
{
    setWindowTitle(QStringLiteral("Duoscan - About"));
    // Only a title and a close button; the fixed-size hint leaves out resizing on Windows.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    auto *v = new QVBoxLayout(this);
    auto *icon = new QLabel(this);
    icon->setPixmap(DuoscanAppIcon().pixmap(48, 48));
    icon->setAlignment(Qt::AlignCenter);
    auto *name = new QLabel(QStringLiteral("Duoscan"), this);
    QFont f = name->font();
    f.setPointSizeF(f.pointSizeF() * 1.8);
    f.setBold(true);
    name->setFont(f);
    name->setAlignment(Qt::AlignCenter);
    auto *line = new QLabel(QStringLiteral("Compares two files or two folders side by side."), this);
    line->setWordWrap(true);
    line->setAlignment(Qt::AlignCenter);
    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    v->addWidget(icon);
    v->addWidget(name);
    v->addWidget(line);
    v->addWidget(ok, 0, Qt::AlignHCenter);
    // Only the width is fixed, so the wrapped description sets the height.
    setFixedWidth(240);
}

void TAboutForm::showEvent(QShowEvent *event)
{
    // Runs after the base showEvent so width() and height() reflect the laid-out size. Without a
    // parent the window system's placement stays.
    QDialog::showEvent(event);
    if (QWidget *owner = parentWidget()) {
        const QRect r = owner->frameGeometry();
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
}
