/*
 * Maps a stored paper index to its display name and its QPageSize through a table built on first
 * use. The table position is the stored index, so entries must not be reordered. A standard id
 * gives a Qt page size directly; a Custom entry is built from its inch size.
 */
#include "PdfPageSizes.h"

#include <QSizeF>

#include <array>

namespace {

struct NamedSize
{
    const char *name;
    // Width and height are read only when id is Custom; for the other entries they stay 0.
    QPageSize::PageSizeId id; // QPageSize::Custom: use the inch size below
    qreal widthInch;
    qreal heightInch;
};

// Envelope and ISO sizes follow QPageSize; "Executive" is the common 7.25 by 10.5
// inches (QPageSize's Executive is 7.5 by 10); "8x11" has no standard id and is 8
// by 11 inches.
const std::array<NamedSize, PdfPageSizeCount> &sizes()
{
    // The static table is built once, on the first call, and then shared; its length is fixed by
    // PdfPageSizeCount.
    static const std::array<NamedSize, PdfPageSizeCount> table{{
        {"Letter", QPageSize::Letter, 0, 0},
        {"A4", QPageSize::A4, 0, 0},
        {"A3", QPageSize::A3, 0, 0},
        {"Legal", QPageSize::Legal, 0, 0},
        {"B5", QPageSize::B5, 0, 0},
        {"C5", QPageSize::C5E, 0, 0},
        {"8x11", QPageSize::Custom, 8.0, 11.0},
        {"B4", QPageSize::B4, 0, 0},
        {"A5", QPageSize::A5, 0, 0},
        {"Folio", QPageSize::Folio, 0, 0},
        {"Executive", QPageSize::ExecutiveStandard, 0, 0},
        {"Envelope B4", QPageSize::EnvelopeB4, 0, 0},
        {"Envelope B5", QPageSize::EnvelopeB5, 0, 0},
        {"Envelope C6", QPageSize::EnvelopeC6, 0, 0},
        {"Envelope DL", QPageSize::EnvelopeDL, 0, 0},
        {"Envelope Monarch", QPageSize::EnvelopeMonarch, 0, 0},
        {"Envelope #9", QPageSize::Envelope9, 0, 0},
        {"Envelope #10", QPageSize::Envelope10, 0, 0},
        {"Envelope #11", QPageSize::Envelope11, 0, 0},
    }};
    return table;
}

} // namespace

QString PdfPageSizeName(int index)
{
    // Unlike PdfPageSize, an index out of range gives an empty name rather than the default.
    if (index < 0 || index >= PdfPageSizeCount)
        return QString();
    return QString::fromLatin1(sizes()[index].name);
}

QPageSize PdfPageSize(int index)
{
    if (index < 0 || index >= PdfPageSizeCount)
        index = PdfDefaultPageSize;
    const NamedSize &s = sizes()[index];
    // ExactMatch keeps the 8 by 11 inch size as it is, instead of letting it be matched to a
    // nearby standard size such as Letter.
    if (s.id == QPageSize::Custom)
        return QPageSize(QSizeF(s.widthInch, s.heightInch), QPageSize::Inch, QString::fromLatin1(s.name),
                         QPageSize::ExactMatch);
    return QPageSize(s.id);
}
