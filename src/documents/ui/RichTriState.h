#pragma once

#include <QCheckBox>

#include <optional>

// A check box that shows "mixed" for a value the selection disagrees on: partly
// checked until the user decides, and read back as no value.
inline void setTri(QCheckBox *box, const std::optional<bool> &v)
{
    box->setTristate(!v.has_value());
    box->setCheckState(!v ? Qt::PartiallyChecked : *v ? Qt::Checked : Qt::Unchecked);
}

inline std::optional<bool> tri(const QCheckBox *box)
{
    if (box->checkState() == Qt::PartiallyChecked)
        return std::nullopt;
    return box->checkState() == Qt::Checked;
}
