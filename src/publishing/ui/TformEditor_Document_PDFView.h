#pragma once

#include <QDialog>

class QComboBox;
class QListWidget;
class TDocumentPublishSetup;

// "PDF View Settings": how a viewer opens the published PDF.
class TformEditor_Document_PDFView : public QDialog
{
    Q_OBJECT
public:
    explicit TformEditor_Document_PDFView(QWidget *parent = nullptr);

    void LoadSetup(const TDocumentPublishSetup &setup);
    void StoreSetup(TDocumentPublishSetup &setup) const;
    // Runs the dialog; on "OK" the values go into setup at once.
    static bool Execute(QWidget *parent, TDocumentPublishSetup &setup);

    QComboBox *viewModeCombo() const { return m_viewMode; }
    QListWidget *prefList() const { return m_prefs; }

private:
    QComboBox *m_viewMode;
    QListWidget *m_prefs;
};
