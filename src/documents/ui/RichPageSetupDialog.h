#pragma once

#include <QDialog>
#include <QPageLayout>

class QComboBox;
class QDoubleSpinBox;
class QRadioButton;

// "Page Setup": paper size, orientation and margins (millimetres) for printing.
class RichPageSetupDialog : public QDialog
{
    Q_OBJECT

public:
    explicit RichPageSetupDialog(QWidget *parent = nullptr);
    void setPageLayout(const QPageLayout &layout);
    QPageLayout pageLayout() const;

private:
    QComboBox *m_paper;
    QRadioButton *m_portrait, *m_landscape;
    QDoubleSpinBox *m_margins[4];
};
