/*
 * Holds a code review item's snapshot of the file as a list of lines, together with its reviews,
 * and reads and writes both as XML. LoadFromFile clears both lists and fills them from a "file"
 * element and "review" elements, forcing status or type values out of range back to 0; SaveToFile
 * writes the same shapes back. BuildParagraphs walks the snapshot for the review view and stores
 * in each review the index of its block as Checkpoint, which stays current only until Reviews or
 * Snapshot change.
 */
#include "TCodeReviewContent.h"

#include "DateTimeUtils.h"
#include "XmlDocument.h"
#include "XmlValues.h"

#include <QHash>

const QStringList &ReviewStatusNames()
{
    static const QStringList names = {QStringLiteral("Request"), QStringLiteral("Accepted"),
                                      QStringLiteral("Declined"), QStringLiteral("In Progress"),
                                      QStringLiteral("Completed")};
    return names;
}

const QStringList &ReviewTypeNames()
{
    static const QStringList names = {QStringLiteral("Insert"), QStringLiteral("Change"), QStringLiteral("Delete")};
    return names;
}

QString ReviewStatusName(int status)
{
    // QStringList::value gives an empty string for an index out of range, e.g. for a status of 9.
    return ReviewStatusNames().value(status);
}

void TCodeReviewContent::Clear()
{
    Snapshot.clear();
    Reviews.clear();
}

QString TCodeReviewContent::SnapshotText(const QString &eol) const
{
    // Each line, the last included, is followed by eol; an empty snapshot gives an empty text.
    QString text;
    for (const QString &line : Snapshot) {
        text += line;
        text += eol;
    }
    return text;
}

QStringList TCodeReviewContent::SplitSnapshot(const QString &text)
{
    // CR LF as written; a reader may have folded it to LF. A final break opens no line.
    QString t = text;
    // CR LF must be folded first and a lone CR second: "a\r\nb\rc" then becomes three lines, while
    // the reverse order would give four.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (t.isEmpty())
        return {};
    // Only one trailing break is dropped: "a\n\n" gives "a" and one empty line.
    if (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    return t.split(QLatin1Char('\n'));
}

void TCodeReviewContent::LoadFromFile(const QString &fileName)
{
    Clear();
    const XmlDocument doc = LoadXmlDocument(fileName);
    const XmlNode *root = doc.root();
    // A CDATA section is preferred; without one the element's plain text is used, so either form
    // loads.
    if (const XmlNode *file = root->firstElement(QStringLiteral("file"))) {
        const QString cdata = file->firstCData();
        Snapshot = SplitSnapshot(cdata.isNull() ? file->textContent() : cdata);
    }
    for (const XmlNode *e : root->elements(QStringLiteral("review"))) {
        TReviewData r;
        r.Author = Xml::readAttrGuid(e, QStringLiteral("author"));
        // Missing times default to the moment of loading.
        const double now = DateTimeUtils::now();
        r.Created = Xml::readAttrReal(e, QStringLiteral("created"), now);
        r.Modified = Xml::readAttrReal(e, QStringLiteral("modified"), now);
        r.Status = int(Xml::readAttrInt(e, QStringLiteral("status"), 0));
        r.Type = int(Xml::readAttrInt(e, QStringLiteral("type"), 0));
        // A missing line-start gives -1, which CoversRange skips and which BuildParagraphs never
        // reaches as a line.
        r.LineStart = int(Xml::readAttrInt(e, QStringLiteral("line-start"), -1));
        r.LineEnd = int(Xml::readAttrInt(e, QStringLiteral("line-end"), 0));
        // Out-of-range indexes would break the list texts and the view colours.
        if (r.Status < 0 || r.Status >= ReviewStatusNames().size())
            r.Status = 0;
        if (r.Type < 0 || r.Type >= ReviewTypeNames().size())
            r.Type = 0;
        r.Comment = Xml::readCData(e, QStringLiteral("comment"));
        if (const XmlNode *notes = e->firstElement(QStringLiteral("notes"))) {
            for (const XmlNode *n : notes->elements(QStringLiteral("note"))) {
                // Notes with no text node are dropped.
                const QString text = n->firstText();
                if (!text.isNull())
                    r.Notes.append(text);
            }
        }
        Reviews.append(r);
    }
}

void TCodeReviewContent::SaveToFile(const QString &fileName) const
{
    XmlDocument doc = NewXmlDocument(QStringLiteral("reviews"));
    XmlNode *root = doc.root();
    // Written with CR LF; SplitSnapshot folds that back into lines when the file is loaded.
    Xml::writeCData(root, QStringLiteral("file"), SnapshotText(QStringLiteral("\r\n")));
    for (const TReviewData &r : Reviews) {
        XmlNode *e = root->appendElement(QStringLiteral("review"));
        Xml::writeAttr(e, QStringLiteral("author"), Xml::formatGuid(r.Author));
        Xml::writeAttrReal(e, QStringLiteral("created"), r.Created);
        Xml::writeAttrReal(e, QStringLiteral("modified"), r.Modified);
        Xml::writeAttrInt(e, QStringLiteral("status"), r.Status);
        Xml::writeAttrInt(e, QStringLiteral("type"), r.Type);
        Xml::writeAttrInt(e, QStringLiteral("line-start"), r.LineStart);
        Xml::writeAttrInt(e, QStringLiteral("line-end"), r.LineEnd);
        Xml::writeCData(e, QStringLiteral("comment"), r.Comment);
        // The notes element is written even when it stays empty; empty notes are skipped, so they
        // do not survive a save.
        XmlNode *notes = e->appendElement(QStringLiteral("notes"));
        for (const QString &note : r.Notes)
            if (!note.isEmpty())
                Xml::writeText(notes, QStringLiteral("note"), note);
    }
    doc.save(fileName);
}

bool TCodeReviewContent::CoversRange(int from, int to, int except) const
{
    // Overlapping blocks cannot both be shown: the later one would vanish from the view.
    for (int i = 0; i < Reviews.size(); ++i) {
        if (i == except)
            continue;
        const TReviewData &r = Reviews.at(i);
        if (r.LineStart < 0)
            continue;
        const int start = r.LineStart + 1;
        const int end = qMax(r.LineEnd, r.LineStart) + 1;
        if (start <= to && end >= from)
            return true;
    }
    return false;
}

QString TCodeReviewContent::CoversRangeMessage(int from, int to)
{
    return QStringLiteral("There already is a code review on line %1 to %2!").arg(from).arg(to);
}

QString TCodeReviewContent::RangeText(const TReviewData &review)
{
    if (review.LineStart == review.LineEnd)
        return QStringLiteral("Line %1").arg(review.LineStart + 1);
    return QStringLiteral("%1-%2").arg(review.LineStart + 1).arg(review.LineEnd + 1);
}

QList<TReviewParagraph> TCodeReviewContent::BuildParagraphs()
{
    QList<TReviewParagraph> paragraphs;
    QHash<int, int> firstByStart; // first review (in list order) starting on a line
    // Walking backwards lets each earlier review overwrite a later one with the same start,
    // leaving the first in list order; Checkpoint is reset on the way, so a review that gets no
    // block keeps -1.
    for (int r = Reviews.size() - 1; r >= 0; --r) {
        Reviews[r].Checkpoint = -1;
        firstByStart.insert(Reviews.at(r).LineStart, r);
    }
    const int count = Snapshot.size();
    int i = 0;
    while (i < count) {
        const auto found = firstByStart.constFind(i);
        TReviewParagraph p;
        p.FirstLine = i;
        if (found == firstByStart.constEnd()) {
            p.LastLine = i;
        } else {
            TReviewData &r = Reviews[found.value()];
            // A range running past the snapshot keeps the lines that exist.
            p.LastLine = qBound(i, r.LineEnd, count - 1);
            p.Style = r.Type + 1;
            p.Review = found.value();
            // The block's index in the list, taken before the block is appended.
            r.Checkpoint = int(paragraphs.size());
        }
        paragraphs.append(p);
        // Lines inside a block are skipped, so a review that starts within an earlier block is
        // never looked up.
        i = p.LastLine + 1;
    }
    return paragraphs;
}
