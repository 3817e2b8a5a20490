/*
 * Builds a fixed-size message dialog from hand-placed widgets. The setters only store the kind,
 * message and details; prepare copies them into the widgets once, on the first show. The detail
 * list sits below the collapsed height and is revealed by making the window taller, not by showing
 * or hiding it.
 */
#include "TFormSharedDialog.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

TFormSharedDialog::TFormSharedDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    m_icon = new QLabel(this);
    m_icon->setGeometry(8, 16, 49, 49);
    m_icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_label = new QLabel(this);
    m_label->setGeometry(64, 16, 361, 73);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_ok = new QPushButton(tr("OK"), this);
    m_ok->setGeometry(272, 104, 75, 25);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    m_detailsButton = new QPushButton(tr("Details >>"), this);
    m_detailsButton->setGeometry(352, 104, 75, 25);
    connect(m_detailsButton, &QPushButton::clicked, this, &TFormSharedDialog::toggleDetails);
    m_list = new QListWidget(this);
    // Placed at y 144, just past the collapsed height of 143, so it is clipped from view until
    // toggleDetails makes the dialog 275 high (144 + 121 + 10).
    m_list->setGeometry(8, 144, 417, 121);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFixedSize(438, CollapsedHeight);
}

void TFormSharedDialog::addDetails(const QStringList &details)
{
    for (const QString &d : details) {
        // Appends to any earlier details. An element "a\r\n\r\nb" becomes the two lines "a" and
        // "b".
        if (!d.contains(QLatin1Char('\n'))) {
            m_details.append(d);
            continue;
        }
        QString s = d;
        s.remove(QLatin1Char('\r'));
        const QStringList parts = s.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        m_details.append(parts);
    }
}

void TFormSharedDialog::prepare()
{
    // Runs once per dialog, so setters called after the first show do not reach the widgets.
    if (m_prepared)
        return;
    m_prepared = true;
    QStyle::StandardPixmap icon = QStyle::SP_CustomBase;
    switch (m_kind) {
    case mkWarning: icon = QStyle::SP_MessageBoxWarning; break;
    case mkProblem: icon = QStyle::SP_MessageBoxCritical; break;
    case mkInformation: icon = QStyle::SP_MessageBoxInformation; break;
    case mkConfirm: icon = QStyle::SP_MessageBoxQuestion; break;
    // mkMessage keeps SP_CustomBase, so the icon label stays empty.
    case mkMessage: break;
    }
    if (icon != QStyle::SP_CustomBase)
        m_icon->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(32, 32));
    m_detailsButton->setText(tr("Details >>"));
    setWindowTitle(MessageKindCaption(m_kind));
    m_label->setText(m_message);
    m_list->clear();
    m_list->addItems(m_details);
    if (m_details.isEmpty()) {
        // With no details, OK takes the details button's place at x 352.
        m_ok->move(m_detailsButton->x(), m_ok->y());
        m_detailsButton->hide();
    }
}

void TFormSharedDialog::showEvent(QShowEvent *event)
{
    prepare();
    // Before the base class shows the dialog, each show centres it on its screen's available area.
    if (QScreen *screen = this->screen()) {
        const QRect avail = screen->availableGeometry();
        move(avail.center() - rect().center());
    }
    QDialog::showEvent(event);
}

void TFormSharedDialog::toggleDetails()
{
    m_expanded = !m_expanded;
    // Only the height changes; the width stays fixed.
    setFixedSize(width(), m_expanded ? ExpandedHeight : RecollapsedHeight);
    m_detailsButton->setText(m_expanded ? tr("<< Details") : tr("Details >>"));
}

void ShowMessageDialog(TMessageKind kind, const QString &message, const QStringList &details, QWidget *parent)
{
    TFormSharedDialog dialog(parent ? parent : QApplication::activeWindow());
    dialog.setKind(kind);
    dialog.setMessage(message);
    dialog.addDetails(details);
    dialog.exec();
}

void ShowErrorMessage(const QString &message, QWidget *parent)
{
    ShowMessageDialog(mkProblem, message, {}, parent);
}
