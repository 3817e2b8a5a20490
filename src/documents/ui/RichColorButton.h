#pragma once

#include <QColor>
#include <QToolButton>

// A colour choice: a button showing the colour with a drop-down of common colours,
// "Automatic"/"None" (an invalid colour, when allowed) and "More Colors...". It can
// show no choice at all (indeterminate, for a mixed selection) until the user picks.
class RichColorButton : public QToolButton
{
    Q_OBJECT

public:
    explicit RichColorButton(QWidget *parent = nullptr);

    // The text of the "no colour" entry; empty: there is none.
    void setNoColorText(const QString &text);
    void setColor(const QColor &color);
    QColor color() const { return m_color; }
    void setIndeterminate();
    bool isIndeterminate() const { return m_indeterminate; }

signals:
    void colorChanged(const QColor &color);

private:
    void choose(const QColor &color);
    void rebuildMenu();
    void updateIcon();

    QColor m_color;
    bool m_indeterminate = false;
    QString m_noColorText;
};
