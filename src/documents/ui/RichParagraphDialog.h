#pragma once

#include "RichStyleValues.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class RichValueSpin;

// "Paragraph": alignment, indents, spacing, line spacing, pagination and the tab
// stops of a paragraph style or the selected paragraphs. Indents are shown in cm,
// spacing in points; the style keeps pixels at 96 per inch.
class RichParagraphDialog : public QDialog
{
    Q_OBJECT

public:
    explicit RichParagraphDialog(QWidget *parent = nullptr);

    void setValues(const ParaStyleValues &values);
    // Determinate values; the tab stops only when the tab page changed them.
    ParaStyleValues values() const;

    static double pxToCm(int px) { return px * 2.54 / 96.0; }
    static int cmToPx(double cm) { return qRound(cm * 96.0 / 2.54); }

private:
    void updateLineSpacing();
    void refreshTabs();

    QComboBox *m_alignment, *m_firstKind, *m_lineSpacing;
    RichValueSpin *m_firstBy, *m_left, *m_right, *m_before, *m_after, *m_lineAt;
    QCheckBox *m_keepLines, *m_keepNext, *m_noWrap;
    RichValueSpin *m_tabPos;
    QListWidget *m_tabList;
    QButtonGroup *m_tabAlign;
    QComboBox *m_tabLeader;
    QList<TabStop> m_tabs;
    bool m_tabsKnown = false, m_tabsChanged = false;
};
