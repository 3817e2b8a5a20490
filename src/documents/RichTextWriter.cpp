/*
 * Turns a page into plain text. writeList walks the items paragraph by paragraph, descends into
 * table cells, and joins each paragraph's text with its list markers. wrap() breaks the result
 * into lines, toText joins them with CR LF, and save writes them as UTF-8 through QSaveFile. One
 * RichListNumbering is shared by the whole walk, so list numbers continue through table cells in
 * document order.
 */
#include "RichTextWriter.h"

#include "RichListNumbering.h"
#include "RichPage.h"

#include <QSaveFile>

namespace RichTextWriter {

QStringList wrap(const QString &paragraph, int lineWidth)
{
    QStringList out;
    for (const QString &hardLine : paragraph.split(QLatin1Char('\n'))) {
        // A hard line that already fits, or a width of 0 or less, is kept as it is.
        if (lineWidth <= 0 || hardLine.size() <= lineWidth) {
            out << hardLine;
            continue;
        }
        QString line;
        for (QString word : hardLine.split(QLatin1Char(' '))) {
            if (!line.isEmpty() && line.size() + 1 + word.size() > lineWidth) {
                out << line;
                line.clear();
            }
            // An overlong word is cut only at the start of a line. With width 4, "abcdefghij"
            // gives "abcd" and "efgh", and "ij" starts the next line.
            while (line.isEmpty() && word.size() > lineWidth) {
                out << word.left(lineWidth);
                word = word.mid(lineWidth);
            }
            line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
        }
        out << line;
    }
    return out;
}

static void writeList(QStringList &lines, const RichItemList &items, RichListNumbering &numbering, int lineWidth)
{
    for (const auto &[first, last] : SplitParagraphs(items)) {
        if (items[first].isTable()) {
            for (const RichCell &c : items[first].cells)
                writeList(lines, c.items, numbering, lineWidth);
            continue;
        }
        if (items[first].kind == RichItemKind::HorizontalLine) {
            // Without a width, the rule is 40 dashes long.
            lines << QString(lineWidth > 0 ? lineWidth : 40, QLatin1Char('-'));
            continue;
        }
        QString text;
        for (size_t i = first; i < last; ++i) {
            const RichItem &it = items[i];
            if (it.kind == RichItemKind::Text)
                text += it.text;
            else if (it.kind == RichItemKind::ListMarker)
                text += numbering.next(it) + QLatin1Char(' ');
        }
        text.replace(QLatin1Char('\t'), QLatin1Char(' '));
        lines << wrap(text, lineWidth);
    }
}

QString toText(const RichPage &page, int lineWidth)
{
    QStringList lines;
    RichListNumbering numbering(page.styles());
    writeList(lines, page.items(), numbering, lineWidth);
    // The last line also ends with CR LF.
    return lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n");
}

bool save(const RichPage &page, const QString &fileName, int lineWidth)
{
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(toText(page, lineWidth).toUtf8());
    // The target file is replaced only when commit succeeds after the whole text was written.
    return f.commit();
}

} // namespace RichTextWriter
