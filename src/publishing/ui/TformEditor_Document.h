#pragma once

#include <QDialog>
#include <QUuid>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class TDocument;
class TDocumentPublishSetup;

// "Document Editor": a document's title, author, status and comment, and the
// options with which it is published (website, Word, PDF, text). The settings tab
// works on the document's own publish setup: what its buttons change (index
// template, PDF view and security settings) is kept even when the dialog is
// cancelled; the plain controls are written only on "OK".
class TformEditor_Document : public QDialog
{
    Q_OBJECT
public:
    explicit TformEditor_Document(QWidget *parent = nullptr);

    void LoadItem(TDocument *item);
    // Writes the values back and refreshes the document's node.
    void StoreItem(TDocument *item) const;
    static bool Execute(QWidget *parent, TDocument *item);

    // Loads the index template from the default file (raises AppError when missing).
    void SetIndexTemplateDefault();
    void EditIndexTemplate();
    void EditViewSettings();
    void EditSecuritySettings();

    // Index (0 left, 1 top, 2 right, 3 bottom) of the first margin edit that does not
    // hold a whole number of 0 or more; -1 when all do.
    int InvalidMargin() const;

    QPushButton *okButton() const { return m_ok; }
    QTabWidget *tabs() const { return m_tabs; }
    QTabWidget *settingsTabs() const { return m_settingsTabs; }
    QLineEdit *titleEdit() const { return m_title; }
    QComboBox *authorCombo() const { return m_author; }
    QComboBox *statusCombo() const { return m_status; }
    QPlainTextEdit *commentMemo() const { return m_comment; }
    QSlider *pdfJpegSlider() const { return m_pdfJpeg; }
    QSlider *webJpegSlider() const { return m_webJpeg; }
    QCheckBox *pageBreakCheck() const { return m_pageBreak; }
    QCheckBox *wordIndexCheck() const { return m_wordIndex; }
    QComboBox *pageSizeCombo() const { return m_pageSize; }
    QRadioButton *portraitRadio() const { return m_portrait; }
    QRadioButton *landscapeRadio() const { return m_landscape; }
    QLineEdit *marginEdit(int index) const { return m_margins[index]; }
    QCheckBox *autoUrlCheck() const { return m_autoUrl; }
    QCheckBox *compressCheck() const { return m_compress; }
    QCheckBox *embedFontsCheck() const { return m_embedFonts; }
    QCheckBox *textIndexCheck() const { return m_textIndex; }
    QSpinBox *lineWidthSpin() const { return m_lineWidth; }
    QPlainTextEdit *beginTextMemo() const { return m_beginText; }

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *CreateDocumentTab();
    QWidget *CreateSettingsTab();
    void UpdateOk();

    TDocumentPublishSetup *m_setup = nullptr;
    QList<QUuid> m_authorUids;
    QPushButton *m_ok;
    QTabWidget *m_tabs;
    QTabWidget *m_settingsTabs;
    QWidget *m_pdfTab = nullptr;
    QLineEdit *m_title;
    QComboBox *m_author;
    QComboBox *m_status;
    QPlainTextEdit *m_comment;
    QSlider *m_pdfJpeg;
    QSlider *m_webJpeg;
    QCheckBox *m_pageBreak;
    QCheckBox *m_wordIndex;
    QComboBox *m_pageSize;
    QRadioButton *m_portrait;
    QRadioButton *m_landscape;
    QLineEdit *m_margins[4];
    QCheckBox *m_autoUrl;
    QCheckBox *m_compress;
    QCheckBox *m_embedFonts;
    QCheckBox *m_textIndex;
    QSpinBox *m_lineWidth;
    QPlainTextEdit *m_beginText;
};
