/*
 * Builds the fixed-size replace confirmation dialog and the AskReplace helper that shows it.
 * AskReplace reuses a single dialog, fills it from the find dialog's current texts, places it near
 * the match and runs it modally; the button pressed is stored in m_answer and returned. If the
 * find dialog is not open or no control is given, the answer is Cancel without asking.
 */
#include "TReplaceForm.h"

#include "TFindForm.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

TReplaceForm::TReplaceForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Replace ..."));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(305, 100);
    auto *l1 = new QLabel(QStringLiteral("Replace:"), this);
    l1->setGeometry(10, 13, 56, 16);
    auto *l2 = new QLabel(QStringLiteral("with:"), this);
    l2->setGeometry(10, 37, 56, 16);
    m_find = new QLineEdit(this);
    m_replace = new QLineEdit(this);
    m_find->setGeometry(69, 10, 220, 21);
    m_replace->setGeometry(69, 34, 220, 21);
    // Both edits only display the texts: they are read-only, take no focus and use the button
    // colour so they do not look editable.
    for (QLineEdit *e : {m_find, m_replace}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        QPalette pal = e->palette();
        pal.setColor(QPalette::Base, pal.color(QPalette::Button));
        e->setPalette(pal);
    }
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_skip = new QPushButton(QStringLiteral("&Skip"), this);
    m_all = new QPushButton(QStringLiteral("&All"), this);
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    int x = 15;
    for (QPushButton *b : {m_ok, m_skip, m_all, m_cancel}) {
        b->setGeometry(x, 68, 64, 22);
        x += 70;
    }
    m_ok->setDefault(true);
    // Each button records its answer before closing; only Cancel rejects.
    auto answer = [this](TReplaceAnswer a) {
        m_answer = a;
        if (a == TReplaceAnswer::Cancel)
            reject();
        else
            accept();
    };
    connect(m_ok, &QPushButton::clicked, this, [answer] { answer(TReplaceAnswer::Replace); });
    connect(m_skip, &QPushButton::clicked, this, [answer] { answer(TReplaceAnswer::Skip); });
    connect(m_all, &QPushButton::clicked, this, [answer] { answer(TReplaceAnswer::All); });
    connect(m_cancel, &QPushButton::clicked, this, [answer] { answer(TReplaceAnswer::Cancel); });
}

void TReplaceForm::SetTexts(const QString &findText, const QString &replaceText)
{
    // Resetting here makes a dialog closed by its title bar or Escape report Cancel.
    m_answer = TReplaceAnswer::Cancel;
    m_find->setText(findText);
    m_replace->setText(replaceText);
}

void TReplaceForm::SetMultiple(bool multiple)
{
    m_skip->setEnabled(multiple);
    m_all->setEnabled(multiple);
}

TReplaceAnswer AskReplace(QWidget *control, QPoint point)
{
    TFindForm *findForm = TFindForm::Instance();
    if (!findForm || !control)
        return TReplaceAnswer::Cancel;
    // QPointer turns null if the dialog is destroyed together with its parent, and then a new one
    // is made.
    static QPointer<TReplaceForm> form;
    if (!form)
        form = new TReplaceForm(findForm->parentWidget());
    TFindInfo info;
    findForm->Store(info);
    form->SetTexts(info.FindText, findForm->ReplaceEdit()->text());
    form->SetMultiple(findForm->ClosedWithReplaceAll());
    const QPoint global = control->mapToGlobal(point);
    const QScreen *screen = control->screen();
    const int screenWidth = screen ? screen->geometry().width() : 1024;
    int left = global.x();
    // Keeps the dialog on screen horizontally, 4 pixels from the right edge; a width of 1024 is
    // assumed when the control has no screen.
    if (left + form->width() > screenWidth)
        left = screenWidth - form->width() - 4;
    // The dialog goes above the point with an 8-pixel gap when it fits below y = 0, else 30 pixels
    // below it: a point at y 60 with the 100-pixel dialog gives 60-108 < 0, so top is 90.
    const int top = global.y() - form->height() - 8 > 0 ? global.y() - form->height() - 8 : global.y() + 30;
    form->move(left, top);
    form->OkButton()->setFocus();
    // Blocks until a button is pressed or the dialog is closed.
    form->exec();
    return form->Answer();
}
