/*
 * Progress dialog through which the run reports its milestone, section and item as it publishes.
 * The run blocks the event loop, so each update repaints synchronously and then processes events
 * other than user input. Forced repaints happen on range and milestone changes, and item and
 * section updates are throttled to every 30 ms. The dialog refuses to close until MayClose is set.
 */
#include "TformPublishProgress.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>

TformPublishProgress::TformPublishProgress(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("formPublishProgress"));
    setWindowTitle(tr("Publishing..."));
    setFixedSize(323, 124);
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(12, 10, 12, 12);
    layout->setHorizontalSpacing(8);
    auto bold = [this](const QString &name) {
        auto *label = new QLabel(QStringLiteral("-"), this);
        label->setObjectName(name);
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
        label->setTextFormat(Qt::PlainText);
        // An Ignored horizontal policy keeps long names from widening the fixed-size dialog.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        return label;
    };
    m_milestone = bold(QStringLiteral("MilestoneLabel"));
    m_section = bold(QStringLiteral("SectionLabel"));
    m_item = bold(QStringLiteral("ItemLabel"));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("Progress"));
    m_bar->setTextVisible(false);
    // A 0–0 range shows a busy indicator until SetMaximum gives a real count.
    m_bar->setRange(0, 0);
    layout->addWidget(new QLabel(tr("Current Milestone:"), this), 0, 0);
    layout->addWidget(m_milestone, 0, 1);
    layout->addWidget(new QLabel(tr("Current Section:"), this), 1, 0);
    layout->addWidget(m_section, 1, 1);
    layout->addWidget(m_item, 2, 0, 1, 2);
    layout->addWidget(m_bar, 3, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    m_sincePaint.start();
}

void TformPublishProgress::SetMaximum(int steps)
{
    // Negative counts are clamped to 0, and 0 steps keeps the busy indicator.
    m_bar->setRange(0, qMax(steps, 0));
    m_bar->setValue(0);
    Repaint(true);
}

void TformPublishProgress::SetMilestone(const QString &fullVersion)
{
    m_milestone->setText(fullVersion);
    Repaint(true);
}

void TformPublishProgress::SetSection(const QString &caption)
{
    m_section->setText(caption);
    Repaint(false);
}

void TformPublishProgress::SetItem(const QString &name, bool advance)
{
    m_item->setText(name);
    // The bar stops at its maximum, so surplus steps do not push it past the end.
    if (advance && m_bar->value() < m_bar->maximum())
        m_bar->setValue(m_bar->value() + 1);
    Repaint(false);
}

void TformPublishProgress::Repaint(bool force)
{
    // A hidden dialog is not painted at all, and unforced calls within 30 ms of the last paint are
    // skipped.
    if (!isVisible() || (!force && m_sincePaint.elapsed() < 30))
        return;
    m_sincePaint.restart();
    repaint();
    // Let the window system show what was painted; user input waits for the run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TformPublishProgress::closeEvent(QCloseEvent *event)
{
    // Blocks closing from the window system until the run sets MayClose.
    if (MayClose)
        event->accept();
    else
        event->ignore();
}

void TformPublishProgress::reject()
{
    // Escape calls reject(), which is ignored for the same reason.
    if (MayClose)
        QDialog::reject();
}
