#pragma once

#include <QDoubleSpinBox>

#include <algorithm>

// A number field that can be blank: blank means "no common value" (a mixed
// selection) until the user enters one. Values are held in the unit shown.
class RichValueSpin : public QDoubleSpinBox
{
    Q_OBJECT

public:
    RichValueSpin(double minimum, double maximum, int decimals, const QString &suffix, QWidget *parent = nullptr);

    void setIndeterminate();
    bool isIndeterminate() const { return value() < m_min; }
    void setRealValue(double v) { setValue(std::clamp(v, m_min, maximum())); }
    double realValue() const { return std::max(value(), m_min); }

private:
    double m_min;
};
