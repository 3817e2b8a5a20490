#include "RichFormats.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>

namespace RichFormats {

static bool sameContainer(const QTextBlock &a, const QTextBlock &b)
{
    const QTextDocument *doc = a.document();
    QTextFrame *fa = doc->frameAt(a.position());
    if (fa != doc->frameAt(b.position()))
        return false;
    if (auto *t = qobject_cast<QTextTable *>(fa))
        return t->cellAt(a.position()) == t->cellAt(b.position());
    return true;
}

bool joinsPreviousBox(const QTextBlock &block)
{
    const QTextBlock prev = block.previous();
    if (!prev.isValid())
        return false;
    const QTextBlockFormat bf = block.blockFormat(), pf = prev.blockFormat();
    if (bf.boolProperty(FillerBlock) || pf.boolProperty(FillerBlock))
        return false;
    if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        return false;
    if (bf.intProperty(ParaStyleNo) != pf.intProperty(ParaStyleNo))
        return false;
    return sameContainer(prev, block);
}

bool joinsNextBox(const QTextBlock &block)
{
    const QTextBlock next = block.next();
    return next.isValid() && joinsPreviousBox(next);
}

} // namespace RichFormats
