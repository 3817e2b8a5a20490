/*
 * Edits a participant. The constructor builds the form, LoadItem fills it and keeps the stored
 * colour value, and StoreItem writes the fields back. The colour is held in m_color and shown as
 * the background of the flat button; clicking it opens a colour dialog whose choice replaces the
 * colour only when accepted. Execute stores only after an accepted exec.
 */
#include "TformEditor_Participant.h"

#include "Painting.h"
#include "TParticipant.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

TformEditor_Participant::TformEditor_Participant(QWidget *parent)
    : TItemDialog(QStringLiteral("Participant Editor"), QSize(306, 261), parent)
{
    m_nick = AddEdit(QStringLiteral("Nick:"), QStringLiteral("nick"));
    m_fullname = AddEdit(QStringLiteral("Fullname:"), QStringLiteral("fullname"));
    m_company = new QComboBox(this);
    m_company->setObjectName(QStringLiteral("company"));
    m_company->setEditable(true);
    // The company combo is editable, but NoInsert keeps typed text out of its item list; StoreItem
    // reads the text with currentText.
    m_company->setInsertPolicy(QComboBox::NoInsert);
    form()->addRow(QStringLiteral("Company:"), m_company);
    m_email = AddEdit(QStringLiteral("E-Mail:"), QStringLiteral("email"));
    m_comment = AddMemo(QStringLiteral("Comment:"), QStringLiteral("comment"));
    m_colorPanel = new QPushButton(this);
    m_colorPanel->setObjectName(QStringLiteral("color"));
    m_colorPanel->setAutoDefault(false);
    m_colorPanel->setFlat(true);
    m_colorPanel->setMinimumHeight(22);
    m_colorPanel->setCursor(Qt::PointingHandCursor);
    m_colorPanel->setToolTip(QStringLiteral("Click to choose the colour"));
    form()->addRow(QStringLiteral("Color:"), m_colorPanel);
    connect(m_colorPanel, &QPushButton::clicked, this, &TformEditor_Participant::ChooseColor);
    AddRequired(m_fullname);
    // The panel shows the default black until an item is loaded.
    setColor(m_color);
    m_fullname->setFocus();
}

void TformEditor_Participant::setColor(const QColor &color)
{
    m_color = color;
    // color.name() gives #rrggbb, so the panel shows no alpha.
    m_colorPanel->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid palette(dark); }")
                                    .arg(color.name()));
}

void TformEditor_Participant::ChooseColor()
{
    QColorDialog dialog(m_color, this);
    // Qt's own colour dialog is used instead of the platform's.
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() == QDialog::Accepted)
        setColor(dialog.selectedColor());
}

void TformEditor_Participant::LoadItem(const TParticipant *item)
{
    m_nick->setText(item->Nick);
    m_fullname->setText(item->Fullname);
    m_company->setEditText(item->Company);
    m_email->setText(item->Email);
    m_comment->setPlainText(item->Comment);
    m_loadedValue = item->Color;
    setColor(ColorFromBgr(quint32(item->Color)));
    UpdateOk();
}

void TformEditor_Participant::StoreItem(TParticipant *item) const
{
    item->Nick = m_nick->text();
    item->Fullname = m_fullname->text();
    item->Company = m_company->currentText();
    item->Email = m_email->text();
    item->Comment = m_comment->toPlainText();
    // An untouched panel still equals the decoded loaded value, so the original raw value is
    // written back even where encoding again would give a different number; only a changed colour
    // is encoded as BGR.
    if (m_color != ColorFromBgr(quint32(m_loadedValue)))
        item->Color = qint32(ColorToBgr(m_color));
    else
        item->Color = m_loadedValue;
    // Only the caption is refreshed here; no column text is set.
    item->SetNodeCaption(item->Fullname);
}

bool TformEditor_Participant::Execute(QWidget *parent, TParticipant *item)
{
    TformEditor_Participant dialog(parent);
    dialog.LoadItem(item);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.StoreItem(item);
    return true;
}
