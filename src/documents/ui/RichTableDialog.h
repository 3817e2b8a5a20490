#pragma once

#include "RichItem.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QSpinBox;
class RichColorButton;

// "Insert Table" (rows and columns with the table format) and "Table Properties"
// (the table format and the selected cells' background and vertical alignment).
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
    void setSize(int rows, int cols);
    // Cells (Properties): a value not common to the selected cells starts unset.
    void setCellValues(const std::optional<QColor> &background, const std::optional<CellVAlign> &vAlign);
    std::optional<QColor> cellBackground() const;
    std::optional<CellVAlign> cellVAlign() const;

private:
    QSpinBox *m_rows = nullptr, *m_cols = nullptr;
    QSpinBox *m_width, *m_border, *m_padding, *m_spacing;
    RichColorButton *m_borderColor, *m_background;
    RichColorButton *m_cellBackground = nullptr;
    QComboBox *m_cellVAlign = nullptr;
};
