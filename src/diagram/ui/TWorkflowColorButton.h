#pragma once

#include "WorkflowTypes.h"

#include <QColor>
#include <QToolButton>
#include <functional>
#include <optional>

// A button that shows a colour as a swatch (translucent colours over a
// checkerboard) and asks for a new one when clicked. Diagram colours carry alpha
// (fills, lines, shadows); text colours do not (SetAlphaEnabled(false)).
class TWorkflowColorButton : public QToolButton
{
    Q_OBJECT
public:
    explicit TWorkflowColorButton(QWidget *parent = nullptr);

    QColor Color() const { return m_color; }
    // Shows a colour without telling anyone.
    void SetColor(const QColor &color);
    TArgb Argb() const;
    void SetArgb(TArgb argb);
    // $00BBGGRR.
    TColor PlainColor() const;
    void SetPlainColor(TColor color);
    // What the colour is for, shown before it in the tool tip ("Fill colour").
    void SetCaption(const QString &caption);
    bool AlphaEnabled() const { return m_alpha; }
    void SetAlphaEnabled(bool on) { m_alpha = on; }
    // A swatch picture of a colour.
    static QPixmap Swatch(const QColor &color, QSize size);

    // Asks for a colour; nothing when cancelled. Tests answer here.
    using Chooser = std::function<std::optional<QColor>(const QColor &initial, bool alpha, QWidget *parent)>;
    static void SetChooser(Chooser chooser);
    // Runs the chooser; a chosen colour is shown and reported with colorChosen.
    bool ChooseColor();

signals:
    // The user chose a colour.
    void colorChosen(const QColor &color);

private:
    void updateIcon();
    QColor m_color = Qt::white;
    QString m_caption;
    bool m_alpha = true;
};
