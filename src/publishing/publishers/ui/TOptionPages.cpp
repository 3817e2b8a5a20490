/*
 * Shows option pages behind a vertical list of icon-and-caption tabs. addTab appends a list item
 * and a stacked page together, so row i of the list always matches page i of the stack. Selecting
 * a row switches the page, and the visibility methods hide list rows without removing pages.
 */
#include "TOptionPages.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QStackedWidget>

TOptionPages::TOptionPages(QWidget *parent)
    : QWidget(parent)
{
    m_tabs = new QListWidget(this);
    m_tabs->setObjectName(QStringLiteral("OptionTabs"));
    m_tabs->setIconSize(QSize(16, 16));
    m_tabs->setFixedWidth(126);
    m_tabs->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tabs->setTextElideMode(Qt::ElideRight);
    m_tabs->setSpacing(1);
    m_stack = new QStackedWidget(this);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_tabs);
    layout->addWidget(m_stack, 1);
    // currentRowChanged reports -1 when no row is selected; the stack then keeps its page.
    connect(m_tabs, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            m_stack->setCurrentIndex(row);
    });
}

int TOptionPages::addTab(QWidget *page, const QIcon &icon, const QString &caption)
{
    new QListWidgetItem(icon, caption, m_tabs);
    const int index = m_stack->addWidget(page);
    // The first tab added becomes current, and later additions leave the choice alone.
    if (m_tabs->currentRow() < 0)
        m_tabs->setCurrentRow(index);
    return index;
}

int TOptionPages::count() const
{
    return m_stack->count();
}

QWidget *TOptionPages::widget(int index) const
{
    return m_stack->widget(index);
}

int TOptionPages::indexOf(QWidget *page) const
{
    return m_stack->indexOf(page);
}

int TOptionPages::currentIndex() const
{
    // The row can belong to a hidden tab (see setTabVisible).
    return m_tabs->currentRow();
}

void TOptionPages::setCurrentIndex(int index)
{
    // Out-of-range or hidden tabs are ignored silently.
    if (index >= 0 && index < count() && isTabVisible(index))
        m_tabs->setCurrentRow(index);
}

bool TOptionPages::isTabVisible(int index) const
{
    // Checks the range before item(), which would return null for an invalid row.
    return index >= 0 && index < count() && !m_tabs->item(index)->isHidden();
}

void TOptionPages::setTabVisible(int index, bool visible)
{
    if (index < 0 || index >= count())
        return;
    // A hidden current tab stays current until the owner chooses another.
    m_tabs->item(index)->setHidden(!visible);
}
