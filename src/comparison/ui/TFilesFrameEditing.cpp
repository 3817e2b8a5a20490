// TFilesFrame: copying blocks across, saving, and the edited texts (compared again
// after typing, kept when a pane leaves the comparison).
#include "TFilesFrame.h"

#include "HashUnit.h"
#include "TDiffReport.h"
#include "TCodeEdit.h"
#include "TDuoscanCommands.h"
#include "TLinePairing.h"
#include "TMergeGutter.h"
#include "TOverviewStrip.h"
#include "TSideLines.h"
#include "UserInteraction.h"

#include <QAction>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

void TFilesFrame::CopyBlockRight()
{
    // The command is switched off before anything else, so a copy that is refused (the active pane
    // is not the left one, or the caret is not on a block) still leaves Copy Block Right disabled.
    if (m_active)
        m_commands->CopyBlockRight->setEnabled(false);
    // Copying right only ever starts from the left pane; with the right pane active nothing is
    // copied.
    if (ActivePane() == m_pane[0])
        copyBlock(m_pane[0], m_pane[1]);
}

void TFilesFrame::CopyBlockLeft()
{
    // Copy Block Left mirrors Copy Block Right: disabled first, then copied only when the right
    // pane is the active one.
    if (m_active)
        m_commands->CopyBlockLeft->setEnabled(false);
    if (ActivePane() == m_pane[1])
        copyBlock(m_pane[1], m_pane[0]);
}

bool TFilesFrame::MergeBlock(int row, bool toRight)
{
    // The merge buttons name a row, not a pane, so the source pane is chosen by direction: toRight
    // copies left to right, otherwise right to left.
    TCodeEdit *from = m_pane[toRight ? 0 : 1];
    TCodeEdit *to = m_pane[toRight ? 1 : 0];
    // The row is checked against the source pane's row count; a row outside it, or no comparison
    // on screen, refuses the merge without touching focus or caret.
    if (!m_compared || row < 0 || row >= from->Lines().Count())
        return false;
    // copyBlock works from the source pane's caret and ActivePane, so focus, the last-active pane
    // and the caret (column 0 of row) are set before it runs.
    from->setFocus();
    m_lastActive = from;
    from->MoveCaret(QPoint(0, row));
    return copyBlock(from, to);
}

bool TFilesFrame::copyBlock(TCodeEdit *from, TCodeEdit *to)
{
    // The caret has to stand on a difference; an empty pane, or a caret on an unchanged row,
    // copies nothing.
    if (from->Lines().Count() == 0 || !IsOnDiff(from))
        return false;
    TLines &src = from->Lines();
    TLines &dst = to->Lines();
    const int caret = from->CaretPos().y();
    const QColor color = src.GetLineObj(caret).Color;
    // The block is the run of rows around the caret that share its colour. Example: caret on row 4
    // and rows 3 to 5 coloured alike gives b = 3, e = 5.
    int b = caret, e = caret;
    while (b > 0 && src.GetLineObj(b - 1).Color == color)
        --b;
    while (e + 1 < src.Count() && src.GetLineObj(e + 1).Color == color)
        ++e;
    // The target pane must have rows b to e, and its first and last rows must carry the same
    // colour; otherwise the rows no longer line up and nothing is changed.
    if (dst.Count() < e + 1 || dst.GetLineObj(b).Color != color || dst.GetLineObj(e).Color != color)
        return false;

    // Filler rows copied across make the other side's rows fillers too: the lines
    // they stood for are gone from that file, rather than turned into blank lines.
    bool sourceFiller = true;
    // The block counts as filler only when every row in it has Tag 0 and empty text; one real or
    // non-empty row makes it ordinary text.
    for (int r = b; r <= e; ++r)
        sourceFiller = sourceFiller && src.GetLineObj(r).Tag == 0 && src.Get(r).isEmpty();
    // The rows keep their colours and numbers (the editing moves line objects about).
    struct Attr
    {
        QColor Color;
        int Tag;
        bool Modified;
    };
    // The saved attributes run one row past the block (when the target has one), since the
    // replacement can shift the following row's line object; the min keeps the index inside the
    // target.
    const int lastKept = std::min(e + 1, dst.Count() - 1);
    std::vector<Attr> attrs;
    for (int r = b; r <= lastKept; ++r)
        attrs.push_back({dst.GetLineObj(r).Color, dst.GetLineObj(r).Tag, dst.GetLineObj(r).Modified});
    // Selects whole rows by character offset: from the first row's start to two characters past
    // the last row's text, clamped to the end of the text.
    auto select = [](TCodeEdit *pane, int first, int last) {
        const TLines &lines = pane->Lines();
        const int start = lines.GetLineObj(first).Offset;
        const int end = std::min(lines.GetLineObj(last).Offset + lines.GetLineObj(last).Len + 2,
                                 lines.EndOffset());
        pane->SetSelStart(start);
        pane->SetSelLength(end - start);
    };
    // The source text is read before the target is selected, so the copied text is exactly the
    // source block's rows.
    select(from, b, e);
    const QString text = from->GetSelText();
    select(to, b, e);
    // Delete and insert record one undo step for the user (a replacement).
    if (text.isEmpty())
        to->DeleteSelection();
    else
        to->InsertText(text);
    // Attributes are put back only when both panes still have the same number of rows; otherwise
    // the saved list would no longer match the rows it was taken from.
    if (dst.Count() == src.Count()) {
        dst.BeginUpdate();
        for (int r = b; r <= lastKept; ++r) {
            TLineObj &obj = dst.GetLineObj(r);
            const Attr &attr = attrs[size_t(r - b)];
            obj.Color = attr.Color;
            obj.Tag = attr.Tag;
            // The row after the block only gets its own Modified flag back; rows inside the block
            // keep their colour and tag, and filler blocks are also made filler again (Tag 0, not
            // modified).
            if (r > e)
                obj.Modified = attr.Modified;
            else if (sourceFiller) {
                obj.Tag = 0;
                obj.Modified = false;
            }
        }
        dst.EndUpdate();
    }
    // Both carets go to the block's first row so the two panes stay aligned on the copied block.
    to->MoveCaret(QPoint(0, b));
    from->MoveCaret(QPoint(0, b));
    to->viewport()->update();
    if (MergeGutter())
        MergeGutter()->update();
    return true;
}

// ---------------------------------------------------------------- saving

bool TFilesFrame::SaveFile(int sideNo)
{
    // An unedited side is not written at all; the call returns false.
    if (!SideEdited(sideNo))
        return false;
    // A file that exists is written in place; a side without one asks for a name.
    const QString &path = m_path[sideNo - 1];
    // No path, or a path that is no longer a regular file, goes through Save As so the user picks
    // a name.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return SaveFileAs(sideNo);
    return SaveFileAs(sideNo, path);
}

bool TFilesFrame::SaveFileAs(int sideNo)
{
    // The side's current path is offered as the suggested name; an empty answer means the dialog
    // was cancelled and nothing is saved.
    const QString name = AskSaveFileName(m_path[sideNo - 1]);
    return !name.isEmpty() && SaveFileAs(sideNo, name);
}

bool TFilesFrame::SaveActive()
{
    // The focused pane (or the one focused last) decides which side is saved.
    return SaveFile(side(ActivePane()));
}

bool TFilesFrame::SaveActiveAs()
{
    return SaveFileAs(side(ActivePane()));
}

bool TFilesFrame::SaveFileAs(int sideNo, const QString &path)
{
    return writeSide(sideNo, path, true);
}

bool TFilesFrame::writeSide(int sideNo, const QString &path, bool compareAgain)
{
    const int i = sideNo - 1;
    // Where the caret stands, as a line of its text, to come back to afterwards.
    TCodeEdit *active = ActivePane();
    // The caret is remembered in the active pane, which need not be the side being saved, because
    // both panes are rebuilt by the load and compare that follow.
    const int ai = side(active) - 1;
    const QPoint caret = active->CaretPos();
    // above is the caret's distance from the top row, used afterwards to put the caret back at the
    // same height in the pane.
    const int above = caret.y() - active->TopLine();
    std::vector<int> rowLine;
    fileLines(ai, nullptr, &rowLine);
    const int caretLine = caret.y() >= 0 && size_t(caret.y()) < rowLine.size() ? rowLine[size_t(caret.y())] : 0;

    // The whole file, lines hidden by Show Diffs Only included and filler rows left
    // out. Lines still as loaded are written byte for byte; every line from the file
    // keeps its own line break.
    const std::vector<TTextFileLine> out = fileLines(i, nullptr, nullptr);
    QString error;
    bool ok;
    // A side with a loaded file (lines or a name) is saved through that file, which writes
    // untouched lines byte for byte; a side with nothing loaded is written from scratch as UTF-8
    // with LF breaks.
    if (m_file[i].lineCount() > 0 || !m_file[i].fileName().isEmpty()) {
        ok = m_file[i].save(path, out, &error);
    } else {
        QStringList texts;
        for (const TTextFileLine &line : out)
            texts.append(recordText(i, line));
        ok = TTextFile::save(path, texts, TTextEncoding::Utf8, TLineBreak::LF, true, &error);
    }
    if (!ok) {
        UserInteraction::current().message(mkProblem, QStringLiteral("The file was not saved: %1").arg(error));
        return false;
    }
    // Whether a comparison was on screen is captured before LoadFile, which reloads the saved side
    // from the new path.
    const bool wasCompared = m_compared;
    // The other pane keeps its text and its edits.
    LoadFile(path, i == 0);
    // saveInPlace passes false: its texts are about to be replaced, so no reload-driven comparison
    // or caret restore follows.
    if (!compareAgain)
        return true;
    // 2 - i is the other side's number (i = 0 gives 2, i = 1 gives 1); an edited other side is
    // compared as it stands so its edits survive, otherwise the files are compared.
    if (wasCompared) {
        // The comparison stays on screen, made anew with what was saved.
        if (SideEdited(2 - i) ? !CompareEdited() : !CompareFiles())
            return true;
        int row = -1;
        for (qsizetype r = 0; r < m_rows.rowCount() && row < 0; ++r) {
            const TDiffRow &d = m_rows.row(r);
            if ((ai == 0 ? d.hasLeft() && d.Line1 >= caretLine : d.hasRight() && d.Line2 >= caretLine))
                row = int(r);
        }
        // When no row reaches that line, the caret goes to the last row, or row 0 for an empty
        // result.
        if (row < 0)
            row = std::max(0, int(m_rows.rowCount()) - 1);
        active->setFocus();
        m_lastActive = active;
        active->MoveCaret(QPoint(caret.x(), row));
        active->ScrollToLine(std::max(0, row - above));
        syncScroll(active);
        markCurrentDiff();
        updateCopyBlockEnabled();
    } else if (ai == i) {
        active->MoveCaret(QPoint(caret.x(), caretLine));
        active->ScrollToLine(std::max(0, caretLine - above));
    }
    return true;
}

bool TFilesFrame::SaveReport()
{
    if (!m_compared)
        return false;
    // The report dialog starts in the folder of the left file.
    const QString name = AskReportFileName(QFileInfo(m_path[0]).absolutePath());
    if (name.isEmpty())
        return false;
    return WriteReport(name);
}

bool TFilesFrame::WriteReport(const QString &path)
{
    if (!m_compared)
        return false;
    TDiffReportHeader header;
    header.Path1 = m_path[0];
    header.Path2 = m_path[1];
    header.Modified1 = m_stamp[0];
    header.Modified2 = m_stamp[1];
    header.Created = QDateTime::currentDateTime();
    header.Locale = QLocale();
    const TLines &left = m_pane[0]->Lines();
    const TLines &right = m_pane[1]->Lines();
    TDiffReport::RowText text;
    // When both panes hold exactly the rows of the comparison, the report takes each row's text
    // from the panes, edits included.
    if (left.Count() == m_rows.rowCount() && right.Count() == m_rows.rowCount())
        text = [&](qsizetype row, int sideNo) {
            return (sideNo == 1 ? left : right).Get(int(row)).toUtf8();
        };
    else if (m_editedCompare)
        text = [&](qsizetype row, int sideNo) {
            // With edited texts compared, a row's line is read from those texts; a line number
            // past the side's count yields an empty line.
            const TDiffRow &d = m_rows.row(row);
            const qsizetype line = sideNo == 1 ? d.Line1 : d.Line2;
            return line < sourceCount(sideNo - 1) ? sourceLine(sideNo - 1, line).toUtf8() : QByteArray();
        };
    else
        text = TDiffReport::fileText(m_rows, m_file[0], m_file[1]);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an existing report untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !TDiffReport::write(file, header, m_rows, text) || !file.commit()) {
        UserInteraction::current().message(
            mkProblem, QStringLiteral("The report was not saved: %1").arg(file.errorString()));
        return false;
    }
    return true;
}
// ---------------------------------------------------------------- edited texts

const TSideLines &TFilesFrame::sideText(int i) const
{
    // Each of these readers follows m_editedCompare: the edited texts when the last comparison was
    // made on them, otherwise the loaded files.
    return *(m_editedCompare ? m_editedText[i] : m_source[i]);
}

qsizetype TFilesFrame::sourceCount(int i) const
{
    return m_editedCompare ? m_editedText[i]->Count() : m_file[i].lineCount();
}

QString TFilesFrame::sourceLine(int i, qsizetype line) const
{
    return m_editedCompare ? m_editedText[i]->SourceText(qint32(line)) : m_file[i].lineText(line);
}

const std::vector<TDiffChange> &TFilesFrame::shownChanges() const
{
    return m_editedCompare ? m_editedChanges : m_changes;
}

QString TFilesFrame::recordText(int i, const TTextFileLine &record) const
{
    // A record marked Keep stands for the loaded file's line at record.Source; any other record
    // carries its own text.
    return record.Keep ? m_file[i].lineText(record.Source) : record.Text;
}

// How a row of a pane is written back: as its source says while it is untouched, as
// its own text (with the line break of the line it came from) once edited or typed.
TTextFileLine TFilesFrame::rowRecord(const TLines &lines, int row) const
{
    TTextFileLine record;
    // A negative source line means the row has no line in the pane's source, so a fresh record is
    // built from the row's text.
    const qint32 source = lines.SourceLine(row);
    const auto *side = dynamic_cast<const TSideLines *>(lines.Source().get());
    if (source >= 0 && side) {
        record = side->Record(source);
        // Untouched rows return the source record as it is (so they are written as loaded); edited
        // rows keep the record's other fields but take the pane's text.
        if (lines.SourceUnchanged(row))
            return record;
    }
    record.Keep = false;
    record.Text = lines.LineText(row);
    return record;
}

bool TFilesFrame::SideEdited(int side) const
{
    // Emptying a pane clears its store without marking it modified; the caption
    // follows every change.
    return m_captionModified[side - 1] || m_pane[side - 1]->Lines().Modified();
}

QStringList TFilesFrame::FileLines(int side) const
{
    QStringList out;
    for (const TTextFileLine &record : fileLines(side - 1, nullptr, nullptr))
        out.append(recordText(side - 1, record));
    return out;
}

// A row holds a line of the file when it carries a file line number or was typed
// by the user; the rest are filler rows. Lines Show Diffs Only left out of view go
// back in before the first row that follows them in the file.
std::vector<TTextFileLine> TFilesFrame::fileLines(int i, std::vector<char> *modified,
                                                  std::vector<int> *rowLine) const
{
    // The output holds one record per line of the file, in file order; modified and rowLine are
    // filled only when asked for.
    const TLines &lines = m_pane[i]->Lines();
    const int count = lines.Count();
    std::vector<TTextFileLine> out;
    out.reserve(size_t(count));
    if (modified)
        modified->clear();
    if (rowLine)
        rowLine->assign(size_t(count), 0);
    // Without a comparison every pane row is a file line, so rows map to records one to one and
    // rowLine[r] is r.
    if (!m_compared) {
        for (int r = 0; r < count; ++r) {
            out.push_back(rowRecord(lines, r));
            if (modified)
                modified->push_back(lines.GetLineObj(r).Modified ? 1 : 0);
            if (rowLine)
                (*rowLine)[size_t(r)] = r;
        }
        return out;
    }
    const TSideLines &hidden = sideText(i);
    const qsizetype n = hidden.Count();
    // shown marks the lines that appear on this side in some row of the comparison; the unmarked
    // ones are those Show Diffs Only hides and must be written back.
    std::vector<char> shown(size_t(n), 0);
    for (const TDiffRow &row : m_rows.rows()) {
        const bool has = i == 0 ? row.hasLeft() : row.hasRight();
        const qint32 line = i == 0 ? row.Line1 : row.Line2;
        if (has && line >= 0 && line < n)
            shown[size_t(line)] = 1;
    }
    qsizetype next = 0;
    auto hiddenBefore = [&](qsizetype limit) {
        // next moves forward only, so each hidden line is emitted once, before the first shown
        // line that follows it.
        for (; next < limit && next < n; ++next) {
            if (shown[size_t(next)])
                continue;
            out.push_back(hidden.Record(qint32(next)));
            if (modified)
                modified->push_back(0);
        }
    };
    for (int r = 0; r < count; ++r) {
        const TLineObj &obj = lines.GetLineObj(r);
        if (obj.Tag > 0)
            hiddenBefore(obj.Tag - 1);
        if (rowLine)
            (*rowLine)[size_t(r)] = int(out.size());
        // Filler rows (Tag 0 and not modified) are left out; rows typed by the user are written
        // even though they carry no line number.
        if (obj.Tag != 0 || obj.Modified) {
            out.push_back(rowRecord(lines, r));
            if (modified)
                modified->push_back(obj.Modified ? 1 : 0);
        }
    }
    // Hidden lines after the last shown line are appended at the end.
    hiddenBefore(n);
    return out;
}

// Turns a pane of the comparison back into the plain text of its file, edits kept.
void TFilesFrame::plainPane(int i)
{
    TCodeEdit *pane = m_pane[i];
    // Whether the side is edited is read before the store is replaced, since the replacement would
    // reset what SideEdited reports.
    const bool edited = SideEdited(i + 1);
    std::vector<char> modified;
    std::vector<int> rowLine;
    std::vector<TTextFileLine> text = fileLines(i, &modified, &rowLine);
    const QPoint caret = pane->CaretPos();
    const int above = caret.y() - pane->TopLine();
    const int caretLine = caret.y() >= 0 && size_t(caret.y()) < rowLine.size() ? rowLine[size_t(caret.y())] : 0;
    TLines &lines = pane->Lines();
    {
        // m_rebuilding is set only while the store is replaced and is restored when the block
        // ends.
        QScopedValueRollback rebuilding(m_rebuilding, true);
        // The pane goes on reading untouched lines from the file.
        bool asLoaded = qsizetype(text.size()) == m_file[i].lineCount() && m_source[i];
        for (size_t k = 0; asLoaded && k < text.size(); ++k)
            asLoaded = text[k].Keep && text[k].Source == qint32(k);
        std::shared_ptr<const TSideLines> source = m_source[i];
        if (!asLoaded)
            source = std::make_shared<TEditedLines>(m_file[i], std::move(text));
        lines.AssignSource(source, source->Count());
        // The per-row Modified flags are restored from fileLines' list, which has one entry per
        // record and so per row of the new store.
        if (edited) {
            lines.SetModified(true);
            for (int r = 0; r < lines.Count(); ++r)
                lines.GetLineObj(r).Modified = modified[size_t(r)] != 0;
        }
    }
    pane->SetMarkedRows(-1, -1);
    pane->SetAutoLineNum(true);
    pane->MoveCaret(QPoint(caret.x(), caretLine));
    pane->ScrollToLine(std::max(0, caretLine - above));
    SetCaptionModified(i + 1, edited);
}

bool TFilesFrame::saveInPlace(int side)
{
    QString path = m_path[side - 1];
    // As in SaveFile, a side without an existing file asks for a name; an empty answer is a
    // cancel.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        path = AskSaveFileName(path);
    // The texts are about to be replaced: no comparison afterwards.
    return !path.isEmpty() && writeSide(side, path, false);
}

bool TFilesFrame::MayReplace(int side)
{
    for (int s = 1; s <= 2; ++s) {
        // Side 0 asks about both sides, otherwise only the given one; unedited sides are skipped.
        if ((side != 0 && s != side) || !SideEdited(s))
            continue;
        const QString name = m_path[s - 1].isEmpty() ? QStringLiteral("File %1").arg(s) : m_path[s - 1];
        const auto answer = UserInteraction::current().confirmDiscard(
            QStringLiteral("Duoscan"), QStringLiteral("Save changes to\n") + name + QStringLiteral(" ?  "),
            UserInteraction::SaveDiscardCancel);
        // Cancel stops at once; Discard goes on to the next side; Save that fails also returns
        // false so the text is not replaced.
        if (answer == UserInteraction::Cancel)
            return false;
        if (answer == UserInteraction::Yes && !saveInPlace(s))
            return false;
    }
    return true;
}

void TFilesFrame::scheduleRecompare()
{
    // Nothing is scheduled without a comparison or while one is running.
    if (!m_compared || m_comparing)
        return;
    // Large sides are left out of the typing-driven recompare; the pane limit is twice the line
    // limit because the rows of a comparison can hold lines of both sides.
    for (int i = 0; i < 2; ++i)
        if (sourceCount(i) > AutoRecompareMaxLines || m_pane[i]->Lines().Count() > 2 * AutoRecompareMaxLines)
            return;
    // Restarting the timer on each edit delays the recompare until typing pauses.
    m_recompareTimer->start();
}

bool TFilesFrame::compareEditedTexts(std::vector<TTextFileLine> (&records)[2])
{
    std::shared_ptr<const TSideLines> text[2];
    for (int i = 0; i < 2; ++i)
        text[i] = std::make_shared<TEditedLines>(m_file[i], std::move(records[i]));
    const bool ignoreCase = m_commands->IgnoreCase->isChecked();
    const bool ignoreBlanks = m_commands->IgnoreBlanks->isChecked();
    std::vector<quint32> hashes[2];
    for (int i = 0; i < 2; ++i) {
        const qint32 n = text[i]->Count();
        hashes[i].reserve(size_t(n));
        for (qint32 line = 0; line < n; ++line)
            hashes[i].push_back(HashLine(text[i]->SourceText(line), ignoreCase, ignoreBlanks));
    }
    // The edit count is taken before the compare; if typing changes it during the run, the result
    // describes stale texts.
    const int changes = m_changeCount;
    m_comparing = true;
    m_compareInvalidated = false;
    const bool ok = m_editDiff.Compare(hashes[0].data(), hashes[1].data(), qint32(hashes[0].size()),
                                       qint32(hashes[1].size()));
    m_comparing = false;
    // A stale or cancelled run stores nothing. A run that only went stale still returns true, and
    // callers detect that by comparing m_changeCount themselves.
    if (!ok || m_compareInvalidated || changes != m_changeCount)
        return ok && !m_compareInvalidated;
    // Only a current result replaces the edited changes and texts and switches the view to reading
    // from the edited texts.
    m_editedChanges = m_editDiff.Changes();
    PairSimilarLines(
        m_editedChanges, [&](qint32 line) { return text[0]->SourceText(line); },
        [&](qint32 line) { return text[1]->SourceText(line); });
    m_editedText[0] = std::move(text[0]);
    m_editedText[1] = std::move(text[1]);
    m_editedCompare = true;
    return true;
}

bool TFilesFrame::CompareEdited()
{
    // Each side needs a loaded file or edits of its own; otherwise there is nothing to compare on
    // that side.
    if (m_comparing || (!m_loaded[0] && !SideEdited(1)) || (!m_loaded[1] && !SideEdited(2)))
        return false;
    // A pending typing-driven recompare is dropped, since this comparison supersedes it.
    m_recompareTimer->stop();
    std::vector<TTextFileLine> records[2];
    for (int i = 0; i < 2; ++i)
        records[i] = fileLines(i, nullptr, nullptr);
    const int changes = m_changeCount;
    if (!compareEditedTexts(records) || changes != m_changeCount)
        return false;
    showComparison();
    return true;
}

bool TFilesFrame::RecompareEdited(bool anySize)
{
    m_recompareTimer->stop();
    if (!m_compared || m_comparing)
        return false;
    TCodeEdit *active = ActivePane();
    const int ai = active == m_pane[0] ? 0 : 1;
    std::vector<int> rowLine;
    std::vector<TTextFileLine> records[2];
    for (int i = 0; i < 2; ++i) {
        // Only the active pane's row-to-line map is needed, to put its caret back afterwards.
        records[i] = fileLines(i, nullptr, i == ai ? &rowLine : nullptr);
        // Without anySize, a side over the line limit refuses the recompare.
        if (!anySize && records[i].size() > size_t(AutoRecompareMaxLines))
            return false;
    }
    const QPoint caret = active->CaretPos();
    const bool caretInside = caret.y() >= 0 && size_t(caret.y()) < rowLine.size();
    const int caretLine = caretInside ? rowLine[size_t(caret.y())] : 0;
    const int above = caret.y() - active->TopLine();
    const int leftCol = active->LeftCol();
    const int changes = m_changeCount;
    if (!compareEditedTexts(records))
        return false;
    // Typing while it ran changed the texts: compare again once the typing stops.
    if (changes != m_changeCount) {
        scheduleRecompare();
        return false;
    }
    // If the view is no longer compared after the run, nothing is rebuilt.
    if (!m_compared)
        return false;
    TDiffRows fresh;
    fresh.build(m_editedChanges, m_editedText[0]->Count(), m_editedText[1]->Count(),
                m_commands->ShowDiffsOnly->isChecked());
    // Rows that stay where they are only change colour: the panes keep their text,
    // caret and undo steps.
    if (recolourInPlace(fresh))
        return true;
    ShowDiffs();
    // Back to the same line of the text, at the same height in the pane.
    int row = -1;
    // The caret search matches writeSide's: the first row at or after the remembered file line on
    // the active side, else the last row.
    for (qsizetype r = 0; r < m_rows.rowCount(); ++r) {
        const TDiffRow &d = m_rows.row(r);
        const bool has = ai == 0 ? d.hasLeft() : d.hasRight();
        const qint32 line = ai == 0 ? d.Line1 : d.Line2;
        if (has && line >= caretLine) {
            row = int(r);
            break;
        }
    }
    if (row < 0)
        row = std::max(0, int(m_rows.rowCount()) - 1);
    active->MoveCaret(QPoint(caret.x(), row));
    active->ScrollToLine(std::max(0, row - above));
    // The horizontal scroll is restored too, since the rebuild resets the panes.
    active->horizontalScrollBar()->setValue(leftCol);
    syncScroll(active);
    markCurrentDiff();
    updateCopyBlockEnabled();
    return true;
}

bool TFilesFrame::recolourInPlace(const TDiffRows &fresh)
{
    const int count = int(fresh.rowCount());
    TLines *lines[2] = {&m_pane[0]->Lines(), &m_pane[1]->Lines()};
    // Recolouring is possible only when both panes already have exactly the new row count.
    if (lines[0]->Count() != count || lines[1]->Count() != count)
        return false;
    for (int r = 0; r < count; ++r) {
        const TDiffRow &row = fresh.row(r);
        for (int i = 0; i < 2; ++i) {
            const TLineObj &obj = lines[i]->GetLineObj(r);
            // Every row must agree with the new rows: a row holding a line may not be filler, a
            // row without one must be filler, and its text must equal the compared line.
            const bool filler = obj.Tag == 0 && !obj.Modified;
            const bool has = i == 0 ? row.hasLeft() : row.hasRight();
            if (filler == has)
                return false;
            if (has && lines[i]->LineText(r) != m_editedText[i]->SourceText(i == 0 ? row.Line1 : row.Line2))
                return false;
        }
    }
    const TDuoscanCommands &c = *m_commands;
    const QColor window = m_pane[0]->Color();
    for (int r = 0; r < count; ++r) {
        const TDiffRow &row = fresh.row(r);
        // Rows of no change kind keep the pane's background colour.
        QColor color = window;
        if (row.Kind == rkAdd)
            color = c.AddColor;
        else if (row.Kind == rkModify)
            color = c.ModColor;
        else if (row.Kind == rkDelete)
            color = c.DelColor;
        for (int i = 0; i < 2; ++i) {
            TLineObj &obj = lines[i]->GetLineObj(r);
            obj.Color = color;
            // Tags and Modified flags are taken from the new rows, so the rows count as the
            // compared text rather than as edits.
            obj.Tag = i == 0 ? row.Tag1() : row.Tag2();
            obj.Modified = false;
            obj.Highlights.clear();
        }
    }
    m_rows = fresh;
    // Character highlights are cleared and marked not yet done for every row, so
    // scheduleHighlights works them out again for the new rows.
    m_highlightDone.assign(size_t(count), 0);
    BuildDiffMarker();
    m_strip->update();
    m_summary = SummaryText(m_rows.added(), m_rows.modified(), m_rows.deleted(), c.IgnoreCase->isChecked(),
                            c.IgnoreBlanks->isChecked());
    if (m_active)
        m_commands->SetStatus(m_summary);
    for (TCodeEdit *pane : m_pane)
        pane->viewport()->update();
    scheduleHighlights();
    markCurrentDiff();
    updateCopyBlockEnabled();
    return true;
}

void TFilesFrame::RefreshDisplay()
{
    if (!m_compared)
        return;
    // Edited sides are recompared as they stand, with no size limit, so a refresh never throws
    // their edits away.
    if (SideEdited(1) || SideEdited(2))
        RecompareEdited(true);
    else
        ShowDiffs();
}
