/*
 * Builds and runs the modal editor for one document. Execute creates the dialog, LoadItem copies
 * the document's fields and publish setup into the controls, exec runs it, and StoreItem copies
 * the controls back only when the dialog was accepted. LoadItem also sets m_setup, a pointer into
 * the document's own publish setup. The template and PDF sub-dialog buttons write through that
 * pointer at once, and they do nothing while it is still null. OK stays disabled while the title
 * is blank, and accept refuses to close while any margin edit does not hold a whole number of 0 or
 * more.
 */
#include "TformEditor_Document.h"

#include "ItemStatus.h"
#include "TDocument.h"
#include "TDocumentPublishSetup.h"
#include "TParticipant.h"
#include "TProject.h"
#include "TformEditor_Document_PDFSecurity.h"
#include "TformEditor_Document_PDFView.h"
#include "TformTextEditor.h"
#include "UserInteraction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Indexed like m_margins and PdfMargins (0 left, 1 top, 2 right, 3 bottom). The names feed the
// edits' object names (index 2 gives "margin-right") and the margin error message in accept.
const char *const MarginNames[4] = {"left", "top", "right", "bottom"};

// Both JPEG quality sliders share these settings: values 1 to 100, a tick every 10, and Page
// Up/Down moving by 10.
QSlider *newQualitySlider(QWidget *parent, const QString &name)
{
    auto *slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(name);
    slider->setRange(1, 100);
    slider->setTickInterval(10);
    slider->setTickPosition(QSlider::TicksBothSides);
    slider->setPageStep(10);
    return slider;
}

// A slider with its value shown beside it.
QWidget *withValue(QWidget *parent, QSlider *slider)
{
    // Wraps the slider in a margin-free row with a right-aligned number label, so the caller adds
    // this box to its layout instead of the slider.
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto *value = new QLabel(box);
    // The label is kept as wide as "100" plus 4 px, so the slider does not shift as the number
    // changes between one, two and three digits.
    value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("100")) + 4);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The label follows every later value change; the setNum call below shows the value the slider
    // already has, because the connection fires only on changes.
    QObject::connect(slider, &QSlider::valueChanged, value, [value](int v) { value->setNum(v); });
    value->setNum(slider->value());
    // Moves the slider from the tab page into this box, so it sits inside the row next to its
    // number.
    slider->setParent(box);
    row->addWidget(slider, 1);
    row->addWidget(value);
    return box;
}

QPushButton *newButton(const QString &text, QWidget *parent, const QString &name)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    // With auto-default off, pressing Enter inside the dialog still triggers the default OK button
    // instead of whichever of these buttons last had focus.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Builds both top-level tabs first, because m_title exists only once CreateDocumentTab has run.
// Only then is the title wired to UpdateOk.
TformEditor_Document::TformEditor_Document(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Document Editor"));
    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabs"));
    m_tabs->addTab(CreateDocumentTab(), QStringLiteral("Document"));
    m_tabs->addTab(CreateSettingsTab(), QStringLiteral("Publishing Settings"));
    layout->addWidget(m_tabs, 1);
    auto *buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    m_ok->setObjectName(QStringLiteral("ok"));
    cancel->setObjectName(QStringLiteral("cancel"));
    m_ok->setDefault(true);
    // Accepting goes through the overridden accept, which checks the margins first; rejecting
    // closes at once.
    connect(buttons, &QDialogButtonBox::accepted, this, &TformEditor_Document::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(m_title, &QLineEdit::textChanged, this, &TformEditor_Document::UpdateOk);
    resize(387, 265);
    // The title gets the initial focus, and the UpdateOk call below leaves OK disabled because the
    // title is still empty.
    m_title->setFocus();
    UpdateOk();
}

QWidget *TformEditor_Document::CreateDocumentTab()
{
    // The page is created without a parent; addTab in the constructor takes it over.
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_title = new QLineEdit(page);
    m_title->setObjectName(QStringLiteral("title"));
    m_author = new QComboBox(page);
    m_author->setObjectName(QStringLiteral("author"));
    m_status = new QComboBox(page);
    m_status->setObjectName(QStringLiteral("status"));
    QStringList names;
    // The status combo's order is the order of FillStatusNames. LoadItem and StoreItem treat the
    // combo index as the document's Status value.
    FillStatusNames(names);
    m_status->addItems(names);
    m_status->setCurrentIndex(0);
    m_comment = new QPlainTextEdit(page);
    m_comment->setObjectName(QStringLiteral("comment"));
    // Tab moves focus to the next control instead of typing a tab character into the comment.
    m_comment->setTabChangesFocus(true);
    form->addRow(QStringLiteral("Title:"), m_title);
    form->addRow(QStringLiteral("Author:"), m_author);
    form->addRow(QStringLiteral("Status:"), m_status);
    form->addRow(QStringLiteral("Comment:"), m_comment);
    return page;
}

QWidget *TformEditor_Document::CreateSettingsTab()
{
    // Builds the five vertical settings tabs: General, Website, Word, PDF and Text. Each control
    // is stored in a member so LoadItem and StoreItem can reach it.
    auto *page = new QWidget;
    auto *pageLayout = new QVBoxLayout(page);
    m_settingsTabs = new QTabWidget(page);
    m_settingsTabs->setObjectName(QStringLiteral("settingsTabs"));
    m_settingsTabs->setTabPosition(QTabWidget::West);
    // All five tabs stay in view; the dialog grows to fit them.
    m_settingsTabs->setUsesScrollButtons(false);
    pageLayout->addWidget(m_settingsTabs);

    // General
    auto *general = new QWidget;
    auto *gl = new QVBoxLayout(general);
    m_pdfJpeg = newQualitySlider(general, QStringLiteral("pdfJpeg"));
    m_webJpeg = newQualitySlider(general, QStringLiteral("webJpeg"));
    gl->addWidget(new QLabel(QStringLiteral("JPEG Quality for PDF:"), general));
    gl->addWidget(withValue(general, m_pdfJpeg));
    gl->addWidget(new QLabel(QStringLiteral("JPEG Quality for Website:"), general));
    gl->addWidget(withValue(general, m_webJpeg));
    m_pageBreak = new QCheckBox(QStringLiteral("Use Page Breaks (affects PDF- and Word-Documents)"), general);
    m_pageBreak->setObjectName(QStringLiteral("pageBreak"));
    gl->addWidget(m_pageBreak);
    gl->addStretch(1);
    m_settingsTabs->addTab(general, QStringLiteral("General"));

    // Website
    auto *web = new QWidget;
    auto *wl = new QVBoxLayout(web);
    // These two buttons act on the document's index template through m_setup, not on any control,
    // so their effect does not wait for OK.
    QPushButton *editIndex = newButton(QStringLiteral("Edit Index Template..."), web, QStringLiteral("editIndexTemplate"));
    QPushButton *defaultIndex =
        newButton(QStringLiteral("Set Index Template default"), web, QStringLiteral("defaultIndexTemplate"));
    wl->addWidget(editIndex);
    wl->addWidget(defaultIndex);
    wl->addStretch(1);
    connect(editIndex, &QPushButton::clicked, this, &TformEditor_Document::EditIndexTemplate);
    connect(defaultIndex, &QPushButton::clicked, this, &TformEditor_Document::SetIndexTemplateDefault);
    m_settingsTabs->addTab(web, QStringLiteral("Website"));

    // Word
    auto *word = new QWidget;
    auto *wol = new QVBoxLayout(word);
    m_wordIndex = new QCheckBox(QStringLiteral("Create Index Page"), word);
    m_wordIndex->setObjectName(QStringLiteral("wordCreateIndex"));
    // The checkbox stays disabled. LoadItem still shows the stored value and StoreItem writes it
    // back unchanged, because the user cannot toggle it.
    m_wordIndex->setEnabled(false);
    wol->addWidget(m_wordIndex);
    wol->addStretch(1);
    m_settingsTabs->addTab(word, QStringLiteral("Word®"));

    // PDF
    m_pdfTab = new QWidget;
    auto *pl = new QGridLayout(m_pdfTab);
    auto *sizeLabel = new QLabel(QStringLiteral("Page &size:"), m_pdfTab);
    m_pageSize = new QComboBox(m_pdfTab);
    m_pageSize->setObjectName(QStringLiteral("pageSize"));
    // The order of PageSizeNames defines the numbers stored in PdfPageSize, since the combo index
    // is saved directly.
    m_pageSize->addItems(TDocumentPublishSetup::PageSizeNames());
    m_pageSize->setMaxVisibleItems(19);
    sizeLabel->setBuddy(m_pageSize);
    auto *sizeRow = new QHBoxLayout;
    sizeRow->addWidget(sizeLabel);
    sizeRow->addWidget(m_pageSize, 1);
    pl->addLayout(sizeRow, 0, 0, 1, 2);

    auto *orientation = new QGroupBox(QStringLiteral("Page orientation"), m_pdfTab);
    auto *ol = new QVBoxLayout(orientation);
    m_portrait = new QRadioButton(QStringLiteral("&Portrait"), orientation);
    m_landscape = new QRadioButton(QStringLiteral("L&andscape"), orientation);
    m_portrait->setObjectName(QStringLiteral("portrait"));
    m_landscape->setObjectName(QStringLiteral("landscape"));
    // Portrait is the starting choice; LoadItem then checks whichever button the setup asks for.
    m_portrait->setChecked(true);
    ol->addWidget(m_portrait);
    ol->addWidget(m_landscape);
    ol->addStretch(1);
    pl->addWidget(orientation, 1, 0);

    auto *margins = new QGroupBox(QStringLiteral("Margins, mm"), m_pdfTab);
    auto *ml = new QGridLayout(margins);
    const QString marginLabels[4] = {QStringLiteral("&Left:"), QStringLiteral("&Top:"), QStringLiteral("&Right:"),
                                     QStringLiteral("&Bottom:")};
    // Lays the four margins out as two label/edit pairs per row: row i/2, label column (i%2)*2,
    // edit in the next column. For example, i=3 (bottom) lands in row 1, with its label in column
    // 2 and its edit in column 3.
    for (int i = 0; i < 4; ++i) {
        m_margins[i] = new QLineEdit(margins);
        m_margins[i]->setObjectName(QStringLiteral("margin-%1").arg(QLatin1String(MarginNames[i])));
        m_margins[i]->setMaximumWidth(50);
        auto *label = new QLabel(marginLabels[i], margins);
        label->setBuddy(m_margins[i]);
        ml->addWidget(label, i / 2, (i % 2) * 2);
        ml->addWidget(m_margins[i], i / 2, (i % 2) * 2 + 1);
    }
    pl->addWidget(margins, 1, 1);

    m_autoUrl = new QCheckBox(QStringLiteral("Auto Create URLs"), m_pdfTab);
    m_compress = new QCheckBox(QStringLiteral("Compressed PDF"), m_pdfTab);
    m_embedFonts = new QCheckBox(QStringLiteral("Embed Fonts"), m_pdfTab);
    m_autoUrl->setObjectName(QStringLiteral("autoUrl"));
    m_compress->setObjectName(QStringLiteral("compress"));
    m_embedFonts->setObjectName(QStringLiteral("embedFonts"));
    auto *checks = new QVBoxLayout;
    checks->addWidget(m_autoUrl);
    checks->addWidget(m_compress);
    checks->addWidget(m_embedFonts);
    pl->addLayout(checks, 2, 0);
    QPushButton *view = newButton(QStringLiteral("View Settings..."), m_pdfTab, QStringLiteral("viewSettings"));
    QPushButton *security =
        newButton(QStringLiteral("Security Settings..."), m_pdfTab, QStringLiteral("securitySettings"));
    auto *pdfButtons = new QVBoxLayout;
    pdfButtons->addWidget(view);
    pdfButtons->addWidget(security);
    pdfButtons->addStretch(1);
    pl->addLayout(pdfButtons, 2, 1);
    // An empty fourth row takes any extra height, so the PDF controls stay packed at the top.
    pl->setRowStretch(3, 1);
    connect(view, &QPushButton::clicked, this, &TformEditor_Document::EditViewSettings);
    connect(security, &QPushButton::clicked, this, &TformEditor_Document::EditSecuritySettings);
    m_settingsTabs->addTab(m_pdfTab, QStringLiteral("PDF®"));

    // Text
    auto *text = new QWidget;
    auto *tl = new QVBoxLayout(text);
    m_textIndex = new QCheckBox(QStringLiteral("Create Index"), text);
    m_textIndex->setObjectName(QStringLiteral("textCreateIndex"));
    tl->addWidget(m_textIndex);
    auto *widthRow = new QHBoxLayout;
    auto *widthLabel = new QLabel(QStringLiteral("Line Width before wrap:"), text);
    m_lineWidth = new QSpinBox(text);
    m_lineWidth->setObjectName(QStringLiteral("lineWidth"));
    // QSpinBox clamps to this range, so a stored TextLineWidth below 10 loads as 10 and is then
    // saved as 10.
    m_lineWidth->setRange(10, 10000);
    widthLabel->setBuddy(m_lineWidth);
    widthRow->addWidget(widthLabel);
    widthRow->addWidget(m_lineWidth);
    widthRow->addStretch(1);
    tl->addLayout(widthRow);
    tl->addWidget(new QLabel(QStringLiteral("Text at beginning:"), text));
    m_beginText = new QPlainTextEdit(text);
    m_beginText->setObjectName(QStringLiteral("beginText"));
    // The begin text is shown unwrapped, with both scroll bars always visible, so long lines keep
    // their layout.
    m_beginText->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_beginText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_beginText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tl->addWidget(m_beginText, 1);
    m_settingsTabs->addTab(text, QStringLiteral("Text"));
    return page;
}

void TformEditor_Document::showEvent(QShowEvent *event)
{
    // The dialog only grows here, never shrinks, to at least its minimum size hint. This is what
    // lets the non-scrolling settings tab bar fit.
    const QSize least = minimumSizeHint();
    resize(qMax(width(), least.width()), qMax(height(), least.height()));
    // Rechecks OK in case the title was set after construction without a text change being seen.
    UpdateOk();
    QDialog::showEvent(event);
}

void TformEditor_Document::UpdateOk()
{
    // A title made only of spaces counts as empty.
    m_ok->setEnabled(!m_title->text().trimmed().isEmpty());
}

void TformEditor_Document::LoadItem(TDocument *item)
{
    // Later edits through m_setup, by the template buttons and the PDF sub-dialogs, change the
    // document's setup directly, whether or not the dialog is later accepted.
    m_setup = item->PublishSetup.get();
    m_title->setText(item->Title);
    // Out-of-range statuses are pinned into the combo. For example, with ItemStatus::Count = 5, a
    // Status of 9 shows index 4 and -2 shows index 0.
    m_status->setCurrentIndex(qBound(0, item->Status, ItemStatus::Count - 1));
    m_comment->setPlainText(item->Comment);
    // The author combo and m_authorUids are rebuilt in step, so combo index i always maps to
    // m_authorUids[i].
    m_author->clear();
    m_authorUids.clear();
    int authorIndex = -1;
    if (const TProject *project = item->Project()) {
        for (int i = 0; i < project->Participants->Count(); ++i) {
            const TParticipant *p = project->Participants->Participant(i);
            // The first participant whose uid matches the document's author is selected. A null
            // author uid, no match or no project leaves authorIndex at -1.
            if (authorIndex < 0 && !item->AuthorUid.isNull() && p->Uid() == item->AuthorUid)
                authorIndex = i;
            m_author->addItem(p->Fullname);
            m_authorUids.append(p->Uid());
        }
    }
    // An index of -1 leaves no author selected, and StoreItem then stores a null uid.
    m_author->setCurrentIndex(authorIndex);

    const TDocumentPublishSetup &s = *m_setup;
    m_pageBreak->setChecked(s.PageBreak);
    m_pdfJpeg->setValue(s.PdfJpegQuality);
    m_webJpeg->setValue(s.WebJpegQuality);
    m_wordIndex->setChecked(s.WordCreateIndex);
    // A size this program does not know shows the default, A4, which "OK" then stores.
    const int pageSizeA4 = int(TDocumentPublishSetup::PageSizeNames().indexOf(QStringLiteral("A4")));
    m_pageSize->setCurrentIndex(s.PdfPageSize >= 0 && s.PdfPageSize < m_pageSize->count() ? s.PdfPageSize : pageSizeA4);
    (s.PdfOrientation == 1 ? m_landscape : m_portrait)->setChecked(true);
    m_autoUrl->setChecked(s.PdfAutoUrl);
    m_compress->setChecked(s.PdfCompress);
    m_embedFonts->setChecked(s.PdfEmbedFonts);
    for (int i = 0; i < 4; ++i)
        m_margins[i]->setText(QString::number(s.PdfMargins[i]));
    m_textIndex->setChecked(s.TextCreateIndex);
    m_lineWidth->setValue(s.TextLineWidth);
    m_beginText->setPlainText(s.TextBeginText);
    // An empty or whitespace-only index template is replaced from the default file at load time.
    // That change sits in the setup even if the dialog is cancelled.
    if (m_setup->IndexTemplate.Lines.join(QString()).trimmed().isEmpty())
        SetIndexTemplateDefault();
    UpdateOk();
}

// Checks the edits in order and reports the first failure. For example, "12" and " 7 " pass, while
// "-3", "" and "4.5" fail, so edits of "5", "", "-1", "x" return 1.
int TformEditor_Document::InvalidMargin() const
{
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const int value = m_margins[i]->text().trimmed().toInt(&ok);
        if (!ok || value < 0)
            return i;
    }
    return -1;
}

void TformEditor_Document::accept()
{
    // A margin that is not a number would silently fall back to its old value: say
    // so and let the user fix it instead.
    const int bad = InvalidMargin();
    if (bad >= 0) {
        // Index 1 is the "Publishing Settings" tab added in the constructor. Switching to it and
        // to the PDF subtab puts the bad edit in view before it takes focus.
        m_tabs->setCurrentIndex(1);
        m_settingsTabs->setCurrentWidget(m_pdfTab);
        ShowProblem(QStringLiteral("The %1 margin must be a whole number of millimetres (0 or more).")
                        .arg(QLatin1String(MarginNames[bad])));
        m_margins[bad]->setFocus();
        // Selecting the whole text lets the user type a replacement straight away.
        m_margins[bad]->selectAll();
        return;
    }
    // Only a dialog whose margins all parse gets closed as accepted, so Execute's StoreItem sees
    // valid margins.
    QDialog::accept();
}

// Writes the controls into the item, with the status as its combo index and the author as a uid.
// It also updates the node's column text, to the status's display name, and the node's caption, to
// the title.
void TformEditor_Document::StoreItem(TDocument *item) const
{
    item->Title = m_title->text();
    item->Status = m_status->currentIndex();
    item->Comment = m_comment->toPlainText();
    const int a = m_author->currentIndex();
    // The bounds check also covers the no-selection index -1, which becomes a null QUuid.
    item->SetAuthor(a >= 0 && a < m_authorUids.size() ? m_authorUids.at(a) : QUuid());
    item->SetNodeColumnText(m_status->currentText());
    item->SetNodeCaption(item->Title);

    // This is the same setup m_setup points to when the item is the one passed to LoadItem.
    // Changes made there by the sub-dialogs stay unless a field below overwrites them.
    TDocumentPublishSetup &s = *item->PublishSetup;
    s.PageBreak = m_pageBreak->isChecked();
    s.WebJpegQuality = m_webJpeg->value();
    s.WordCreateIndex = m_wordIndex->isChecked();
    s.PdfPageSize = m_pageSize->currentIndex();
    s.PdfOrientation = m_landscape->isChecked() ? 1 : 0;
    s.PdfAutoUrl = m_autoUrl->isChecked();
    s.PdfCompress = m_compress->isChecked();
    s.PdfEmbedFonts = m_embedFonts->isChecked();
    s.PdfJpegQuality = m_pdfJpeg->value();
    s.TextCreateIndex = m_textIndex->isChecked();
    s.TextLineWidth = m_lineWidth->value();
    s.TextBeginText = m_beginText->toPlainText();
    // The dialog closes only with valid margins; a direct call with an invalid one
    // keeps that margin's previous value.
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const int value = m_margins[i]->text().trimmed().toInt(&ok);
        if (ok && value >= 0)
            s.PdfMargins[i] = value;
    }
}

void TformEditor_Document::SetIndexTemplateDefault()
{
    // Does nothing until LoadItem has set m_setup.
    if (m_setup)
        m_setup->IndexTemplate.LoadFromFile(TDocumentPublishSetup::DefaultTemplateFile());
}

void TformEditor_Document::EditIndexTemplate()
{
    if (!m_setup)
        return;
    // Edits a copy of the template text, with the template's parameters listed for insertion. The
    // setup changes only when the text editor is closed with "Save and Close".
    QString text = m_setup->IndexTemplate.Text();
    if (TformTextEditor::EditText(this, text, &m_setup->IndexTemplate.Params))
        m_setup->IndexTemplate.SetText(text);
}

void TformEditor_Document::EditViewSettings()
{
    if (m_setup)
        TformEditor_Document_PDFView::Execute(this, *m_setup);
}

void TformEditor_Document::EditSecuritySettings()
{
    if (m_setup)
        TformEditor_Document_PDFSecurity::Execute(this, *m_setup);
}

bool TformEditor_Document::Execute(QWidget *parent, TDocument *item)
{
    // The dialog lives only for this call. The return value says whether the user accepted;
    // changes already written through m_setup remain in either case.
    TformEditor_Document dialog(parent);
    dialog.LoadItem(item);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.StoreItem(item);
    return true;
}
