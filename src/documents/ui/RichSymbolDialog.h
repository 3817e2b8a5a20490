#pragma once

#include <QDialog>

class QComboBox;
class QFontComboBox;
class QLabel;
class QTableWidget;

// "Symbol": a character chosen from a grid of a Unicode range in a font.
class RichSymbolDialog : public QDialog
{
    Q_OBJECT

public:
    explicit RichSymbolDialog(QWidget *parent = nullptr);
    QString symbol() const { return m_symbol; }
    void setSymbol(const QString &symbol);
    QString fontFamily() const;

private:
    void fill();

    QFontComboBox *m_font;
    QComboBox *m_range;
    QTableWidget *m_grid;
    QLabel *m_code;
    QString m_symbol;
};
