/*
 * Makes the number field able to be blank by lowering the spin box's minimum one step below the
 * real minimum and showing that value as a blank.
 */
#include "RichValueSpin.h"

#include <cmath>

RichValueSpin::RichValueSpin(double minimum, double maximum, int decimals, const QString &suffix, QWidget *parent)
    : QDoubleSpinBox(parent), m_min(minimum)
{
    setDecimals(decimals);
    // One unit of the last decimal, or ten such units with two or more decimals: 2 decimals give
    // 0.1, 1 gives 0.1, 0 gives 1.
    const double step = decimals > 0 ? std::pow(10.0, -decimals) * (decimals > 1 ? 10 : 1) : 1;
    setSingleStep(step);
    // One step below the real minimum is the blank value.
    setMinimum(minimum - step);
    setMaximum(maximum);
    setSpecialValueText(QStringLiteral(" "));
    setSuffix(suffix);
    setValue(minimum);
    setAccelerated(true);
}

void RichValueSpin::setIndeterminate()
{
    setValue(minimum());
}
