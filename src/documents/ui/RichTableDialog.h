#pragma once

#include "RichItem.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QStandardItemModel;
class QTableView;
class RichColorButton;

// "Insert Table" (rows and columns with the table format) and "Table Properties"
// (the table format and the selected cells' background and vertical alignment).
// Column widths are percentages of the table width; a column left at "Even share"
// shares what the others leave. OK stays disabled while they add up to over 100 %.
class RichTableDialog : public QDialog
{
    Q_OBJECT

public:
    enum Mode { Insert, Properties };
    explicit RichTableDialog(Mode mode, QWidget *parent = nullptr);

    void setFormat(const RichTableFormat &format);
    RichTableFormat format() const;
    int rows() const;
    int columns() const;
    // Also the number of columns whose widths the dialog edits.
    void setSize(int rows, int cols);
    // Cells (Properties): a value not common to the selected cells starts unset.
    void setCellValues(const std::optional<QColor> &background, const std::optional<CellVAlign> &vAlign);
    std::optional<QColor> cellBackground() const;
    std::optional<CellVAlign> cellVAlign() const;

private:
    void setColumnCount(int cols);
    void checkWidths();

    QSpinBox *m_rows = nullptr, *m_cols = nullptr;
    QStandardItemModel *m_widths = nullptr;
    QTableView *m_widthView = nullptr;
    QLabel *m_widthProblem = nullptr;
    QPushButton *m_ok = nullptr;
    QSpinBox *m_width, *m_border, *m_padding, *m_spacing;
    RichColorButton *m_borderColor, *m_background;
    RichColorButton *m_cellBackground = nullptr;
    QComboBox *m_cellVAlign = nullptr;
};
