#include "TCodeEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaMethod>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyleHints>
#include <QUrl>

#include <algorithm>

namespace {
const QColor GutterFocused(238, 238, 170);
const QColor GutterUnfocused(208, 208, 208);
const QColor Gray(128, 128, 128);
const QColor Silver(192, 192, 192);

// Keeps the line store's update bracket open for a scope, also when an edit throws.
class UpdateBracket
{
public:
    explicit UpdateBracket(TLines &lines) : m_lines(lines) { m_lines.BeginUpdate(); }
    ~UpdateBracket() { m_lines.EndUpdate(); }

private:
    TLines &m_lines;
};

bool isBlank(QChar c)
{
    return c.unicode() <= 32;
}

QStringList splitLines(const QString &text)
{
    QStringList pieces;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            pieces.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    // A trailing line break ends the last piece; it does not start an empty one.
    if (start < n)
        pieces.append(text.mid(start));
    return pieces;
}
} // namespace

bool TCodeEdit::IsWordChar(QChar c)
{
    const ushort u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

TCodeEdit::TCodeEdit(QWidget *parent)
    : QAbstractScrollArea(parent), m_lines(std::make_unique<TLines>(static_cast<TLinesOwner *>(this))), m_undo(this)
{
    m_color = palette().color(QPalette::Base);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(1);

    QFont f(QStringLiteral("Courier New"));
    f.setPointSize(10);
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    setFont(f);

    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    m_caretTimer.setInterval(flash > 0 ? flash / 2 : 500);
    connect(&m_caretTimer, &QTimer::timeout, this, [this] {
        m_caretBlinkOn = !m_caretBlinkOn;
        viewport()->update(caretRect().adjusted(-1, -1, 1, 1));
    });
    m_autoScrollTimer.setInterval(50);
    connect(&m_autoScrollTimer, &QTimer::timeout, this, &TCodeEdit::autoScrollStep);

    resize(200, 80);
    updateMetrics();
    updateAutoGutter();
    updateLayout(false);
    updateScrollBars();
}

TCodeEdit::~TCodeEdit()
{
    m_destroying = true;
    m_caretTimer.stop();
    m_autoScrollTimer.stop();
}

// ---------------------------------------------------------------- properties

void TCodeEdit::SetColor(const QColor &color)
{
    const QColor old = m_color;
    m_color = color;
    for (int i = 0; i < m_lines->Count(); ++i) {
        TLineObj &obj = m_lines->GetLineObj(i);
        if (obj.Color == old)
            obj.Color = color;
    }
    viewport()->update();
}

void TCodeEdit::SetModifiedLineColor(const QColor &color)
{
    m_modifiedLineColor = color;
    viewport()->update();
}

void TCodeEdit::SetAutoLineNum(bool value)
{
    m_autoLineNum = value;
    if (value)
        updateAutoGutter();
    viewport()->update();
}

void TCodeEdit::SetGutterWidth(int value)
{
    m_gutterWidth = std::max(0, value);
    updateLayout(true);
    updateScrollBars();
    viewport()->update();
}

void TCodeEdit::SetReadOnly(bool value)
{
    m_readOnly = value;
    m_caretCreated = hasFocus() && !m_readOnly;
    restartCaretBlink();
    viewport()->update();
}

void TCodeEdit::SetHighlightDarkness(int factor)
{
    m_highlightDarkness = std::max(100, factor);
    viewport()->update();
}

QColor TCodeEdit::GutterColor() const
{
    return hasFocus() ? GutterFocused : GutterUnfocused;
}

// ---------------------------------------------------------------- geometry

void TCodeEdit::updateMetrics()
{
    QFont f = font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    const QFontMetricsF fmf(f);
    const qreal advance = fmf.horizontalAdvance(QLatin1Char('M'));
    m_charWidth = std::max(1, qRound(advance));
    m_paintFont = f;
    // Every glyph advances exactly CharWidth pixels, so a run of text drawn at once
    // lines up with the caret, the selection and the mouse mapping.
    if (!qFuzzyCompare(advance, qreal(m_charWidth)))
        m_paintFont.setLetterSpacing(QFont::AbsoluteSpacing, m_charWidth - advance);
    const QFontMetrics fm(f);
    m_lineHeight = std::max(1, std::max(fm.height() + fm.leading(), fm.height()));
    m_ascent = fm.ascent();
}

int TCodeEdit::MaxTopLine() const
{
    return std::max(0, m_lines->Count() - m_visibleLines + 1);
}

int TCodeEdit::MaxLeftCol() const
{
    const int page = (viewport()->width() - m_gutterWidth) / m_charWidth;
    return std::max(0, m_longestLine - page + 3);
}

void TCodeEdit::updateLayout(bool pageMayHaveGrown)
{
    const QSize size = viewport()->size();
    const int count = m_lines->Count();
    const int oldLines = m_visibleLines;
    const int oldCols = m_visibleCols;
    m_visibleLines = std::max(0, (size.height() - TopMargin) / m_lineHeight - 1);
    m_visibleCols = std::max(0, (size.width() - m_gutterWidth - LeftMargin) / m_charWidth - 1);
    if (pageMayHaveGrown && m_visibleLines > oldLines && m_topLine > 0 && m_topLine + m_visibleLines > count)
        setTopLine(std::max(0, count - m_visibleLines));
    if (pageMayHaveGrown && m_visibleCols > oldCols && m_leftCol > 0 && m_leftCol + m_visibleCols > m_longestLine)
        setLeftCol(std::max(0, m_longestLine - m_visibleCols));
}

void TCodeEdit::updateScrollBars()
{
    QScopedValueRollback<bool> guard(m_settingScrollBars, true);
    QScrollBar *v = verticalScrollBar();
    v->setRange(0, MaxTopLine());
    v->setPageStep(std::max(1, (viewport()->height() - TopMargin) / m_lineHeight));
    v->setValue(m_topLine);
    QScrollBar *h = horizontalScrollBar();
    h->setRange(0, MaxLeftCol());
    h->setPageStep(std::max(1, (viewport()->width() - m_gutterWidth) / m_charWidth));
    h->setValue(m_leftCol);
}

void TCodeEdit::updateAutoGutter()
{
    if (!m_autoLineNum)
        return;
    const int digits = int(QString::number(m_lines->Count()).size());
    const int width = (digits + 1) * m_charWidth;
    if (width != m_gutterWidth) {
        m_gutterWidth = width;
        updateLayout(false);
    }
}

void TCodeEdit::setTopLine(int line)
{
    line = std::clamp(line, 0, MaxTopLine());
    if (line == m_topLine)
        return;
    m_topLine = line;
    {
        QScopedValueRollback<bool> guard(m_settingScrollBars, true);
        verticalScrollBar()->setValue(line);
    }
    viewport()->update();
    emit OnScroll();
}

void TCodeEdit::setLeftCol(int col)
{
    col = std::clamp(col, 0, MaxLeftCol());
    if (col == m_leftCol)
        return;
    m_leftCol = col;
    {
        QScopedValueRollback<bool> guard(m_settingScrollBars, true);
        horizontalScrollBar()->setValue(col);
    }
    viewport()->update();
    emit OnScroll();
}

void TCodeEdit::scrollContentsBy(int, int)
{
    if (m_settingScrollBars)
        return;
    setTopLine(verticalScrollBar()->value());
    setLeftCol(horizontalScrollBar()->value());
}

void TCodeEdit::ScrollToLine(int line)
{
    setTopLine(line);
}

void TCodeEdit::ScrollCaretIntoView()
{
    const int col = ScreenCol(m_caretPos.y(), m_caretPos.x());
    if (col < m_leftCol)
        setLeftCol(std::max(0, col));
    else if (col > m_leftCol + m_visibleCols)
        setLeftCol(std::max(0, col - m_visibleCols));
    const int line = m_caretPos.y();
    if (line < m_topLine)
        setTopLine(std::max(0, line));
    else if (line > m_topLine + m_visibleLines)
        setTopLine(std::max(0, line - m_visibleLines));
}

int TCodeEdit::ScreenCol(int line, int column) const
{
    if (line < 0 || line >= m_lines->Count())
        return column;
    const QString &s = m_lines->Get(line);
    const int n = std::min<int>(column, int(s.size()));
    int tabs = 0;
    for (int i = 0; i < n; ++i)
        if (s.at(i) == QLatin1Char('\t'))
            ++tabs;
    return column + tabs * (TabWidth - 1);
}

int TCodeEdit::CharIndexOfScreenCol(int line, int screenCol) const
{
    if (line < 0 || line >= m_lines->Count())
        return std::max(0, screenCol);
    const QString &s = m_lines->Get(line);
    const int len = int(s.size());
    if (screenCol <= 0)
        return 0;
    if (!s.contains(QLatin1Char('\t')))
        return std::min(screenCol, len);
    int col = 0;
    for (int i = 0; i < len; ++i) {
        const int w = s.at(i) == QLatin1Char('\t') ? TabWidth : 1;
        if (screenCol <= col)
            return i;
        if (screenCol < col + w)
            return (screenCol - col) * 2 >= w ? i + 1 : i;
        col += w;
    }
    return len;
}

QPoint TCodeEdit::TextPosToClient(QPoint point) const
{
    const int x = m_gutterWidth + LeftMargin + (ScreenCol(point.y(), point.x()) - m_leftCol) * m_charWidth;
    const int y = (point.y() - m_topLine) * m_lineHeight + TopMargin;
    const QRect r = viewport()->rect();
    return QPoint(std::clamp(x, r.left(), r.right()), std::clamp(y, r.top(), r.bottom()));
}

QPoint TCodeEdit::ClientToTextPos(QPoint pixel) const
{
    const int count = m_lines->Count();
    if (count == 0)
        return QPoint(0, 0);
    const int line = std::max(0, (pixel.y() - TopMargin) / m_lineHeight + m_topLine);
    if (line >= count)
        return QPoint(m_lines->GetLineObj(count - 1).Len, count - 1);
    // Round to the nearest character boundary, as a click between two letters expects.
    const int screenCol = std::max(0, (pixel.x() - m_gutterWidth - LeftMargin + m_charWidth / 2) / m_charWidth) + m_leftCol;
    return QPoint(std::min(CharIndexOfScreenCol(line, screenCol), m_lines->GetLineObj(line).Len), line);
}

// ---------------------------------------------------------------- caret and selection

void TCodeEdit::placeCaret(QPoint point)
{
    const int count = m_lines->Count();
    if (count == 0) {
        m_caretPos = QPoint(0, 0);
        m_caretOffset = 0;
        return;
    }
    const int line = std::clamp(point.y(), 0, count - 1);
    const int col = std::clamp(point.x(), 0, m_lines->GetLineObj(line).Len);
    m_caretPos = QPoint(col, line);
    m_caretOffset = m_lines->OffsetOf(m_caretPos);
}

void TCodeEdit::moveCaretTo(QPoint point, bool extend)
{
    placeCaret(point);
    if (!extend)
        collapseSelection();
    restartCaretBlink();
}

void TCodeEdit::SetSelStart(int offset)
{
    placeCaret(m_lines->PointOf(offset));
    collapseSelection();
    viewport()->update();
    notifyChanges();
}

void TCodeEdit::SetSelLength(int length)
{
    placeCaret(m_lines->PointOf(SelStart() + length));
    viewport()->update();
    notifyChanges();
}

void TCodeEdit::Select(int anchor, int caretOffset)
{
    placeCaret(m_lines->PointOf(caretOffset));
    m_selAnchor = std::clamp(anchor, 0, m_lines->EndOffset());
    viewport()->update();
    notifyChanges();
}

void TCodeEdit::SelectAll()
{
    const int count = m_lines->Count();
    if (count == 0)
        return;
    placeCaret(QPoint(m_lines->GetLineObj(count - 1).Len, count - 1));
    m_selAnchor = 0;
    viewport()->update();
    notifyChanges();
}

void TCodeEdit::MoveCaret(QPoint point)
{
    moveCaretTo(point, false);
    m_preferredCol = m_caretPos.x();
    ScrollCaretIntoView();
    viewport()->update();
    notifyChanges();
}

void TCodeEdit::notifyChanges()
{
    DoCaretPtChange();
    DoSelectionChange();
}

void TCodeEdit::DoSelectionChange()
{
    const bool emptyNow = m_selAnchor == m_caretOffset;
    const bool emptyBefore = m_lastSelAnchor == m_lastSelCaret;
    const bool differs = m_selAnchor != m_lastSelAnchor || m_caretOffset != m_lastSelCaret;
    if ((!emptyNow || !emptyBefore) && differs)
        emit OnSelectionChange();
    m_lastSelAnchor = m_selAnchor;
    m_lastSelCaret = m_caretOffset;
}

void TCodeEdit::DoCaretPtChange()
{
    if (m_caretPos != m_lastCaretPt) {
        m_lastCaretPt = m_caretPos;
        emit OnCaretPtChange();
    }
}

QRect TCodeEdit::caretRect() const
{
    const QPoint pos = m_mouseState == msDragging ? m_dragPos : m_caretPos;
    const int col = ScreenCol(pos.y(), pos.x());
    const int x = m_gutterWidth + LeftMargin + (col - m_leftCol) * m_charWidth;
    const int y = m_lineHeight * (pos.y() - m_topLine) + TopMargin + 1;
    return QRect(x, y, 2, std::max(1, m_lineHeight - 2));
}

void TCodeEdit::restartCaretBlink()
{
    m_caretBlinkOn = true;
    if (m_caretCreated)
        m_caretTimer.start();
    else
        m_caretTimer.stop();
}

// ---------------------------------------------------------------- line store notifications

void TCodeEdit::LinesLengthSeen(int length)
{
    m_longestLine = std::max(m_longestLine, length);
}

void TCodeEdit::LinesCleared()
{
    m_longestLine = 60;
    if (m_autoLineNum)
        m_gutterWidth = 20;
    setTopLine(0);
    setLeftCol(0);
    m_caretPos = QPoint(0, 0);
    m_selAnchor = 0;
    m_caretOffset = 0;
}

void TCodeEdit::LinesAssigned()
{
    m_undo.Clear();
}

void TCodeEdit::LinesChanged(bool bulk)
{
    updateAutoGutter();
    placeCaret(m_caretPos);
    m_selAnchor = std::clamp(m_selAnchor, 0, m_lines->EndOffset());
    setTopLine(m_topLine);
    setLeftCol(m_leftCol);
    if (bulk) {
        refreshAfterChange();
    } else if (!m_refreshPending) {
        // Single changes outside a bracket (a loop of Add calls) share one refresh
        // of the scroll bars: resizing a scroll bar relays out the whole area.
        m_refreshPending = true;
        QMetaObject::invokeMethod(this, &TCodeEdit::refreshAfterChange, Qt::QueuedConnection);
    }
}

void TCodeEdit::refreshAfterChange()
{
    m_refreshPending = false;
    updateScrollBars();
    viewport()->update();
}

void TCodeEdit::LinesRepaint()
{
    viewport()->update();
}

// ---------------------------------------------------------------- editing

void TCodeEdit::recordTyped(int key, QPoint pointBefore, int offsetBefore)
{
    TUndoItem item;
    item.Kind = ukTyped;
    item.PointBefore = pointBefore;
    item.OffsetBefore = offsetBefore;
    item.AnchorBefore = offsetBefore;
    item.PointAfter = m_caretPos;
    item.EndOffset = m_caretOffset;
    item.AddedText = QString(QChar(key));
    m_undo.Add(item);
}

void TCodeEdit::recordDeleted(int key, QPoint pointAfter, int offsetAfter, const QString &removed)
{
    TUndoItem item;
    item.Kind = ukDeleted;
    item.PointBefore = pointAfter;
    item.OffsetBefore = offsetAfter;
    item.AnchorBefore = offsetAfter;
    item.PointAfter = pointAfter;
    item.EndOffset = offsetAfter;
    item.RemovedText = removed;
    item.AddedText = QString(QChar(key));
    m_undo.Add(item);
}

void TCodeEdit::InsertChar(int key)
{
    if (m_readOnly)
        return;
    const bool isChar = key >= 32 && key != 127 && key <= 0xFFFF;
    if (!(key == 7 || key == 8 || key == 9 || key == 13 || isChar))
        return;
    TLines &lines = *m_lines;
    {
        UpdateBracket bracket(lines);
        if (lines.Count() == 0) {
            if (key == 7 || key == 8)
                return;
            lines.Add(QString());
            placeCaret(QPoint(0, 0));
            collapseSelection();
            if (key == 13) {
                m_preferredCol = 0;
                restartCaretBlink();
                ScrollCaretIntoView();
                notifyChanges();
                return;
            }
        }

        QPoint newPos = m_caretPos;
        // Replacing the whole text leaves an empty store; typing starts a line again.
        auto deleteSelectionKeepLine = [&] {
            DeleteSelection();
            if (lines.Count() == 0) {
                lines.Add(QString());
                placeCaret(QPoint(0, 0));
                collapseSelection();
            }
        };
        if (key == 13) {
            deleteSelectionKeepLine();
            const QPoint before = m_caretPos;
            const int offsetBefore = m_caretOffset;
            const QString s = lines.Get(before.y());
            if (before.x() == 0)
                lines.Insert(before.y(), QString());
            else if (before.x() >= s.size())
                lines.Insert(before.y() + 1, QString());
            else {
                lines.Put(before.y(), s.left(before.x()));
                lines.Insert(before.y() + 1, s.mid(before.x()));
            }
            newPos = QPoint(0, before.y() + 1);
            placeCaret(newPos);
            recordTyped(key, before, offsetBefore);
        } else if (key == 9 || isChar) {
            deleteSelectionKeepLine();
            const QPoint before = m_caretPos;
            const int offsetBefore = m_caretOffset;
            QString s = lines.Get(before.y());
            s.insert(before.x(), QChar(key));
            lines.Put(before.y(), s);
            newPos = QPoint(before.x() + 1, before.y());
            placeCaret(newPos);
            recordTyped(key, before, offsetBefore);
        } else if (key == 8) {
            if (SelLength() > 0) {
                DeleteSelection();
                newPos = m_caretPos;
            } else if (m_caretPos.x() > 0) {
                QString s = lines.Get(m_caretPos.y());
                const QString removed = s.mid(m_caretPos.x() - 1, 1);
                s.remove(m_caretPos.x() - 1, 1);
                lines.Put(m_caretPos.y(), s);
                newPos = QPoint(m_caretPos.x() - 1, m_caretPos.y());
                placeCaret(newPos);
                recordDeleted(key, newPos, m_caretOffset, removed);
            } else if (m_caretPos.y() > 0) {
                const int line = m_caretPos.y();
                const QString prev = lines.Get(line - 1);
                if (prev.isEmpty()) {
                    lines.Delete(line - 1);
                } else {
                    lines.Put(line - 1, prev + lines.Get(line));
                    lines.Delete(line);
                }
                newPos = QPoint(int(prev.size()), line - 1);
                placeCaret(newPos);
                recordDeleted(key, newPos, m_caretOffset, QStringLiteral("\r"));
            }
        } else if (key == 7) {
            const int count = lines.Count();
            const int len = lines.GetLineObj(m_caretPos.y()).Len;
            if (SelLength() > 0) {
                DeleteSelection();
                newPos = m_caretPos;
            } else if (m_caretPos.x() >= len && m_caretPos.y() < count - 1) {
                const int line = m_caretPos.y();
                lines.Put(line, lines.Get(line) + lines.Get(line + 1));
                lines.Delete(line + 1);
                placeCaret(newPos);
                recordDeleted(key, newPos, m_caretOffset, QStringLiteral("\r"));
            } else if (m_caretPos.x() < len) {
                QString s = lines.Get(m_caretPos.y());
                const QString removed = s.mid(m_caretPos.x(), 1);
                s.remove(m_caretPos.x(), 1);
                lines.Put(m_caretPos.y(), s);
                placeCaret(newPos);
                recordDeleted(key, newPos, m_caretOffset, removed);
            }
        }
        placeCaret(newPos);
        m_preferredCol = m_caretPos.x();
        collapseSelection();
        restartCaretBlink();
        ScrollCaretIntoView();
    }
    viewport()->update();
    notifyChanges();
}

void TCodeEdit::DeleteSelection()
{
    if (SelLength() == 0 || m_readOnly)
        return;
    TLines &lines = *m_lines;
    const int start = SelStart();
    const int end = start + SelLength();
    const QPoint ps = lines.PointOf(start);
    const QPoint pe = lines.PointOf(end);

    TUndoItem item;
    item.Kind = ukSelDeleted;
    item.PointBefore = m_caretPos;
    item.OffsetBefore = m_caretOffset;
    item.AnchorBefore = m_selAnchor;
    item.PointAfter = ps;
    item.OffsetAfter = start;
    item.EndOffset = start;
    item.RemovedText = GetSelText();
    m_undo.Add(item);

    const int last = lines.Count() - 1;
    if (ps == QPoint(0, 0) && pe == QPoint(lines.GetLineObj(last).Len, last)) {
        lines.Clear();
    } else {
        UpdateBracket bracket(lines);
        lines.Put(ps.y(), lines.Get(ps.y()).left(ps.x()) + lines.Get(pe.y()).mid(pe.x()));
        lines.DeleteLines(ps.y() + 1, pe.y() - ps.y());
        placeCaret(ps);
        collapseSelection();
    }
    placeCaret(ps);
    collapseSelection();
    viewport()->update();
}

QString TCodeEdit::GetSelText() const
{
    if (SelLength() == 0)
        return QString();
    const TLines &lines = *m_lines;
    const QPoint ps = lines.PointOf(SelStart());
    const QPoint pe = lines.PointOf(SelStart() + SelLength());
    if (ps.y() == pe.y())
        return lines.Get(ps.y()).mid(ps.x(), pe.x() - ps.x());
    QString out;
    out.reserve(SelLength());
    out += QStringView(lines.Get(ps.y())).mid(ps.x());
    for (int y = ps.y() + 1; y < pe.y(); ++y) {
        out += QLatin1String("\r\n");
        out += lines.Get(y);
    }
    out += QLatin1String("\r\n");
    out += QStringView(lines.Get(pe.y())).left(pe.x());
    return out;
}

void TCodeEdit::InsertText(const QString &text)
{
    if (m_readOnly)
        return;
    TLines &lines = *m_lines;
    {
        UpdateBracket bracket(lines);
        DeleteSelection();
        if (text.isEmpty())
            return;
        if (lines.Count() == 0) {
            lines.Add(QString());
            placeCaret(QPoint(0, 0));
            collapseSelection();
        }
        const QPoint before = m_caretPos;
        const int offsetBefore = m_caretOffset;
        const QString line = lines.Get(before.y());
        const QString head = line.left(before.x());
        const QString tail = line.mid(before.x());
        QStringList pieces = splitLines(text);
        const bool endsWithBreak = text.endsWith(QLatin1Char('\r')) || text.endsWith(QLatin1Char('\n'));

        QPoint caret;
        if (before.x() > 0) {
            if (endsWithBreak)
                pieces.append(QString());
            const int lastLine = before.y() + int(pieces.size()) - 1;
            const int lastCol = pieces.size() == 1 ? before.x() + int(pieces.first().size()) : int(pieces.last().size());
            QString lastText = pieces.size() == 1 ? head + pieces.first() : pieces.last();
            lastText += tail;
            if (pieces.size() == 1) {
                lines.Put(before.y(), lastText);
            } else {
                lines.Put(before.y(), head + pieces.first());
                QStringList rest = pieces.mid(1);
                rest.last() = lastText;
                lines.InsertLines(before.y() + 1, rest);
            }
            caret = QPoint(lastCol, lastLine);
        } else if (endsWithBreak) {
            lines.InsertLines(before.y(), pieces);
            caret = QPoint(0, before.y() + int(pieces.size()));
        } else {
            const QString lastPiece = pieces.takeLast();
            lines.InsertLines(before.y(), pieces);
            const int lastLine = before.y() + int(pieces.size());
            lines.Put(lastLine, lastPiece + lines.Get(lastLine));
            caret = QPoint(int(lastPiece.size()), lastLine);
        }
        placeCaret(caret);
        collapseSelection();
        m_preferredCol = m_caretPos.x();

        TUndoItem item;
        item.Kind = ukInserted;
        item.PointBefore = before;
        item.OffsetBefore = offsetBefore;
        item.AnchorBefore = offsetBefore;
        item.PointAfter = m_caretPos;
        item.EndOffset = m_caretOffset;
        item.AddedText = text;
        m_undo.Add(item);
        restartCaretBlink();
        ScrollCaretIntoView();
    }
    viewport()->update();
    notifyChanges();
}

void TCodeEdit::CopyToClipboard()
{
    QString text = GetSelText();
    if (text.isEmpty())
        return;
    // Other programs on this desktop expect LF line ends on the clipboard.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QGuiApplication::clipboard()->setText(text);
}

void TCodeEdit::CutToClipboard()
{
    CopyToClipboard();
    DeleteSelection();
    ScrollCaretIntoView();
    notifyChanges();
}

void TCodeEdit::PasteFromClipboard()
{
    if (m_readOnly)
        return;
    InsertText(QGuiApplication::clipboard()->text());
    notifyChanges();
}

void TCodeEdit::Undo()
{
    m_undo.Undo();
}

void TCodeEdit::Redo()
{
    m_undo.Redo();
}

void TCodeEdit::UndoMoveCaret(QPoint point)
{
    placeCaret(point);
    collapseSelection();
}

void TCodeEdit::UndoSelect(int anchor, int caretOffset)
{
    placeCaret(m_lines->PointOf(caretOffset));
    m_selAnchor = std::clamp(anchor, 0, m_lines->EndOffset());
}

void TCodeEdit::UndoReplayed()
{
    m_preferredCol = m_caretPos.x();
    restartCaretBlink();
    ScrollCaretIntoView();
    viewport()->update();
    notifyChanges();
}

// ---------------------------------------------------------------- painting

QString TCodeEdit::expandTabs(const QString &text) const
{
    QString out = text;
    out.replace(QLatin1Char('\t'), QString(TabWidth, QLatin1Char(' ')));
    return out;
}

void TCodeEdit::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    p.setFont(m_paintFont);
    const int w = viewport()->width();
    const int h = viewport()->height();
    const QColor gutterColor = GutterColor();
    const QColor textColor = palette().color(QPalette::Text);
    const bool focused = hasFocus();
    const QColor selBack = focused ? palette().color(QPalette::Active, QPalette::Highlight) : Silver;
    const QColor selText = palette().color(QPalette::Active, QPalette::HighlightedText);

    p.fillRect(QRect(m_gutterWidth, 0, w - m_gutterWidth, h), m_color);
    if (m_gutterWidth > 0) {
        p.fillRect(QRect(0, 0, m_gutterWidth, h), gutterColor);
        p.setPen(Gray);
        p.drawLine(m_gutterWidth - 1, 0, m_gutterWidth - 1, h);
        p.setPen(Silver);
        p.drawLine(m_gutterWidth - 2, 0, m_gutterWidth - 2, h);
    }

    const TLines &lines = *m_lines;
    const int count = lines.Count();
    const int textLeft = m_gutterWidth + LeftMargin;
    const int selStart = SelStart();
    const int selEnd = selStart + SelLength();
    const int firstCol = m_leftCol;
    const int colsShown = std::max(0, (w - textLeft) / m_charWidth + 2);
    const bool customMargin = !m_autoLineNum && m_gutterWidth > 0
                              && isSignalConnected(QMetaMethod::fromSignal(&TCodeEdit::OnPaintLeftMargin));
    auto colX = [&](int screenCol) { return textLeft + (screenCol - m_leftCol) * m_charWidth; };
    auto background = [&](const TLineObj &obj) { return obj.Modified ? m_modifiedLineColor : obj.Color; };

    for (int i = 0;; ++i) {
        const int line = m_topLine + i;
        const int top = i * m_lineHeight + TopMargin;
        if (line >= count || top >= h)
            break;
        if (i == 0) {
            const QColor strip = m_topLine > 0 ? background(lines.GetLineObj(m_topLine - 1)) : m_color;
            p.fillRect(QRect(m_gutterWidth, 0, w - m_gutterWidth, TopMargin), strip);
        }
        const TLineObj &obj = lines.GetLineObj(line);
        const QColor bg = background(obj);
        const QRect rowRect(textLeft, top, w - textLeft, m_lineHeight);
        p.fillRect(rowRect, bg);

        if (m_gutterWidth > 0) {
            if (m_autoLineNum) {
                const QString number = QString::number(line + 1);
                const int tw = number.size() * m_charWidth;
                p.setPen(textColor);
                p.drawText(m_gutterWidth - 4 - tw, top + m_ascent, number);
            } else if (customMargin) {
                p.save();
                p.setBrush(gutterColor);
                p.setPen(textColor);
                emit OnPaintLeftMargin(&p, QRect(0, top, m_gutterWidth - 3, m_lineHeight), line + 1, obj.Tag);
                p.restore();
                p.setFont(m_paintFont);
            }
        }

        const QString &raw = lines.Get(line);
        const bool hasTabs = raw.contains(QLatin1Char('\t'));
        const QString shown = hasTabs ? expandTabs(raw).mid(firstCol, colsShown) : raw.mid(firstCol, colsShown);
        auto screenCol = [&](int charIndex) {
            if (!hasTabs)
                return charIndex;
            return ScreenCol(line, charIndex);
        };

        p.save();
        p.setClipRect(rowRect);
        if (!obj.Highlights.isEmpty()) {
            const QColor dark = bg.darker(m_highlightDarkness);
            for (const TCharRange &r : obj.Highlights) {
                const int a = std::clamp(r.Start, 0, obj.Len);
                const int b = std::clamp(r.Start + r.Length, a, obj.Len);
                if (b > a) {
                    const int c0 = screenCol(a);
                    const int c1 = screenCol(b);
                    p.fillRect(QRect(colX(c0), top, (c1 - c0) * m_charWidth, m_lineHeight), dark);
                }
            }
        }
        p.setPen(textColor);
        if (!shown.isEmpty())
            p.drawText(colX(firstCol), top + m_ascent, shown);

        // The selected part again, in the highlight colours. A selected line break
        // shows as one highlighted cell after the line's last character.
        const int lineStart = obj.Offset;
        const int lineEnd = obj.Offset + obj.Len;
        if (selEnd > selStart && selStart <= lineEnd && selEnd >= lineStart) {
            const int a = std::max(selStart - lineStart, 0);
            const int b = std::min(selEnd - lineStart, obj.Len);
            const bool breakSelected = selEnd > lineEnd && line < count - 1;
            const int c0 = screenCol(a);
            const int c1 = screenCol(std::max(a, b)) + (breakSelected ? 1 : 0);
            if (c1 > c0) {
                const QRect selRect = QRect(colX(c0), top, (c1 - c0) * m_charWidth, m_lineHeight) & rowRect;
                p.setClipRect(selRect);
                p.fillRect(selRect, selBack);
                p.setPen(selText);
                if (!shown.isEmpty())
                    p.drawText(colX(firstCol), top + m_ascent, shown);
            }
        }
        p.restore();
    }

    // The marked band: a frame over the rows and a bar in the gutter.
    if (m_markFirst >= 0 && m_markLast >= m_markFirst && m_markFirst < count) {
        const int last = std::min(m_markLast, count - 1);
        const int top = (m_markFirst - m_topLine) * m_lineHeight + TopMargin;
        const int bottom = (last - m_topLine + 1) * m_lineHeight + TopMargin;
        if (bottom > 0 && top < h) {
            const QColor frame = palette().color(QPalette::Active, QPalette::Highlight).darker(130);
            p.setPen(QPen(frame, 2));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRect(1, top, w - 2, bottom - top).adjusted(0, 0, -1, -1));
            p.fillRect(QRect(0, top, 5, bottom - top), frame);
        }
    }

    // The caret.
    const QPoint caretPt = m_mouseState == msDragging ? m_dragPos : m_caretPos;
    if ((m_caretCreated || m_mouseState == msDragging) && m_caretBlinkOn && caretPt.y() >= m_topLine
        && ScreenCol(caretPt.y(), caretPt.x()) >= m_leftCol) {
        const QRect r = caretRect();
        if (r.left() >= m_gutterWidth)
            p.fillRect(r, textColor);
    }
}

void TCodeEdit::SetMarkedRows(int first, int last)
{
    if (first < 0)
        first = last = -1;
    if (first == m_markFirst && last == m_markLast)
        return;
    m_markFirst = first;
    m_markLast = last;
    viewport()->update();
}

// ---------------------------------------------------------------- events

bool TCodeEdit::event(QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(e);
        if (m_wantTabs && ke->key() == Qt::Key_Tab && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            keyPressEvent(ke);
            return true;
        }
    } else if (e->type() == QEvent::ShortcutOverride) {
        // Plain editing keys belong to the text, not to a window shortcut.
        auto *ke = static_cast<QKeyEvent *>(e);
        const auto mods = ke->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        if (mods == Qt::NoModifier) {
            switch (ke->key()) {
            case Qt::Key_Delete: case Qt::Key_Backspace: case Qt::Key_Home: case Qt::Key_End:
            case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
            case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Return: case Qt::Key_Enter:
                e->accept();
                return true;
            default:
                if (!ke->text().isEmpty() && ke->text().at(0).unicode() >= 32) {
                    e->accept();
                    return true;
                }
            }
        }
    }
    return QAbstractScrollArea::event(e);
}

void TCodeEdit::handleNavigation(QKeyEvent *event, bool ctrl, bool shift)
{
    const TLines &lines = *m_lines;
    const int count = lines.Count();
    QPoint p = m_caretPos;
    bool horizontal = false;
    auto lineLen = [&](int y) { return count == 0 ? 0 : lines.GetLineObj(std::clamp(y, 0, count - 1)).Len; };

    switch (event->key()) {
    case Qt::Key_PageUp:
        setTopLine(m_topLine - m_visibleLines);
        p.ry() -= m_visibleLines;
        break;
    case Qt::Key_PageDown:
        setTopLine(m_topLine + m_visibleLines);
        p.ry() += m_visibleLines;
        break;
    case Qt::Key_Home:
        p = ctrl ? QPoint(0, 0) : QPoint(0, p.y());
        horizontal = true;
        break;
    case Qt::Key_End:
        p = ctrl ? QPoint(lineLen(count - 1), count - 1) : QPoint(lineLen(p.y()), p.y());
        horizontal = true;
        break;
    case Qt::Key_Left:
        if (ctrl)
            p = wordLeft(p);
        else if (p.x() > 0)
            p.rx() -= 1;
        else if (p.y() > 0)
            p = QPoint(lineLen(p.y() - 1), p.y() - 1);
        horizontal = true;
        break;
    case Qt::Key_Right:
        if (ctrl)
            p = wordRight(p);
        else if (p.x() < lineLen(p.y()))
            p.rx() += 1;
        else if (p.y() < count - 1)
            p = QPoint(0, p.y() + 1);
        horizontal = true;
        break;
    case Qt::Key_Up:
        p.ry() -= 1;
        break;
    case Qt::Key_Down:
        p.ry() += 1;
        break;
    default:
        return;
    }
    if (!horizontal)
        p.setX(std::max(m_preferredCol, p.x()));
    moveCaretTo(p, shift);
    if (horizontal)
        m_preferredCol = m_caretPos.x();
}

QPoint TCodeEdit::wordLeft(QPoint p) const
{
    if (m_lines->Count() == 0)
        return p;
    const QString &s = m_lines->Get(p.y());
    int c = std::min<int>(p.x(), int(s.size()));
    while (c > 0 && isBlank(s.at(c - 1)))
        --c;
    if (c == 0)
        return p.y() > 0 ? QPoint(m_lines->GetLineObj(p.y() - 1).Len, p.y() - 1) : QPoint(0, 0);
    while (c > 0 && !isBlank(s.at(c - 1)))
        --c;
    return QPoint(c, p.y());
}

QPoint TCodeEdit::wordRight(QPoint p) const
{
    const int count = m_lines->Count();
    if (count == 0)
        return p;
    const QString &s = m_lines->Get(p.y());
    const int len = int(s.size());
    if (p.x() >= len)
        return p.y() < count - 1 ? QPoint(0, p.y() + 1) : QPoint(len, p.y());
    int c = p.x();
    while (c < len && !isBlank(s.at(c)))
        ++c;
    while (c < len && isBlank(s.at(c)))
        ++c;
    return QPoint(c, p.y());
}

void TCodeEdit::keyPressEvent(QKeyEvent *event)
{
    bool handled = false;
    emit OnKeyDown(event, handled);
    if (handled) {
        event->accept();
        return;
    }
    const auto mods = event->modifiers();
    if (mods & Qt::AltModifier) {
        event->ignore();
        return;
    }
    const bool ctrl = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    const int key = event->key();
    event->accept();

    if (ctrl && key == Qt::Key_A) {
        SelectAll();
    } else if (ctrl && (key == Qt::Key_C || key == Qt::Key_Insert)) {
        CopyToClipboard();
    } else if ((ctrl && key == Qt::Key_V) || (shift && !ctrl && key == Qt::Key_Insert)) {
        PasteFromClipboard();
    } else if ((ctrl && key == Qt::Key_X) || (shift && !ctrl && key == Qt::Key_Delete)) {
        if (m_readOnly)
            CopyToClipboard();
        else
            CutToClipboard();
    } else if (ctrl && key == Qt::Key_Z) {
        if (shift)
            Redo();
        else
            Undo();
    } else if (ctrl && key == Qt::Key_Y) {
        Redo();
    } else {
        switch (key) {
        case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Home: case Qt::Key_End:
        case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
            handleNavigation(event, ctrl, shift);
            ScrollCaretIntoView();
            break;
        case Qt::Key_Delete:
            if (!ctrl)
                InsertChar(7);
            break;
        case Qt::Key_Backspace:
            if (!ctrl)
                InsertChar(8);
            break;
        case Qt::Key_Return: case Qt::Key_Enter:
            if (!ctrl)
                InsertChar(13);
            break;
        case Qt::Key_Tab:
            if (!ctrl && m_wantTabs)
                InsertChar(9);
            break;
        default: {
            const QString text = event->text();
            bool used = false;
            if (!ctrl) {
                for (QChar c : text) {
                    if (c.unicode() >= 32 && c.unicode() != 127) {
                        InsertChar(c.unicode());
                        used = true;
                    }
                }
            }
            if (!used)
                event->ignore();
            break;
        }
        }
    }
    viewport()->update();
    notifyChanges();
}

void TCodeEdit::inputMethodEvent(QInputMethodEvent *event)
{
    for (QChar c : event->commitString())
        if (c.unicode() >= 32 && c.unicode() != 127)
            InsertChar(c.unicode());
    event->accept();
}

QVariant TCodeEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return !m_readOnly;
    case Qt::ImCursorRectangle:
        return caretRect().translated(viewport()->pos());
    case Qt::ImFont:
        return font();
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void TCodeEdit::mousePressEvent(QMouseEvent *event)
{
    emit OnMouseDown(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pixel = event->position().toPoint();
    if (pixel.x() < m_gutterWidth)
        return;
    setFocus(Qt::MouseFocusReason);
    const QPoint tp = ClientToTextPos(pixel);
    const int offset = m_lines->OffsetOf(tp);
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    m_pressPixel = pixel;
    m_lastMousePixel = pixel;
    if (!shift && SelLength() > 0 && offset >= SelStart() && offset < SelStart() + SelLength()) {
        m_mouseState = msDragging;
        m_dragPos = tp;
        m_dragMoved = false;
        viewport()->setCursor(Qt::DragMoveCursor);
    } else {
        m_mouseState = msSelecting;
        // Shift+click extends the selection from its anchor.
        moveCaretTo(tp, shift);
        m_preferredCol = m_caretPos.x();
    }
    viewport()->update();
    notifyChanges();
}

void TCodeEdit::autoScrollStep()
{
    if (m_mouseState == msIdle) {
        m_autoScrollTimer.stop();
        return;
    }
    const QPoint pixel = m_lastMousePixel;
    const int w = viewport()->width();
    const int h = viewport()->height();
    bool nearEdge = false;
    if (pixel.y() < m_lineHeight) {
        setTopLine(m_topLine - 1);
        nearEdge = true;
    } else if (pixel.y() > h - m_lineHeight) {
        setTopLine(m_topLine + 1);
        nearEdge = true;
    }
    if (pixel.x() < m_gutterWidth + LeftMargin + m_charWidth) {
        setLeftCol(m_leftCol - 1);
        nearEdge = true;
    } else if (pixel.x() > w - m_charWidth) {
        setLeftCol(m_leftCol + 1);
        nearEdge = true;
    }
    const QPoint tp = ClientToTextPos(pixel);
    if (m_mouseState == msDragging) {
        m_dragPos = tp;
    } else {
        moveCaretTo(tp, true);
        m_preferredCol = m_caretPos.x();
    }
    if (nearEdge && !m_autoScrollTimer.isActive())
        m_autoScrollTimer.start();
    else if (!nearEdge)
        m_autoScrollTimer.stop();
    viewport()->update();
    notifyChanges();
}

void TCodeEdit::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton) || m_mouseState == msIdle)
        return;
    m_lastMousePixel = event->position().toPoint();
    if (m_mouseState == msDragging
        && (m_lastMousePixel - m_pressPixel).manhattanLength() >= QApplication::startDragDistance())
        m_dragMoved = true;
    // One step per move; the timer keeps scrolling while the pointer rests at an edge.
    const QPoint pixel = m_lastMousePixel;
    const int w = viewport()->width();
    const int h = viewport()->height();
    const bool nearEdge = pixel.y() < m_lineHeight || pixel.y() > h - m_lineHeight
                          || pixel.x() < m_gutterWidth + LeftMargin + m_charWidth || pixel.x() > w - m_charWidth;
    if (nearEdge) {
        autoScrollStep();
    } else {
        m_autoScrollTimer.stop();
        const QPoint tp = ClientToTextPos(pixel);
        if (m_mouseState == msDragging) {
            m_dragPos = tp;
        } else {
            moveCaretTo(tp, true);
            m_preferredCol = m_caretPos.x();
        }
        viewport()->update();
        notifyChanges();
    }
}

void TCodeEdit::finishDrag(QPoint dropPos)
{
    int drop = m_lines->OffsetOf(dropPos);
    const int start = SelStart();
    const int end = start + SelLength();
    if (m_readOnly || (drop >= start && drop <= end))
        return;
    const QString text = GetSelText();
    const int length = int(text.size());
    {
        UpdateBracket bracket(*m_lines);
        DeleteSelection();
        if (drop > end)
            drop -= length;
        placeCaret(m_lines->PointOf(drop));
        collapseSelection();
        InsertText(text);
        placeCaret(m_lines->PointOf(drop + length));
        m_selAnchor = drop;
    }
    ScrollCaretIntoView();
}

void TCodeEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_autoScrollTimer.stop();
    if (m_mouseState == msDragging) {
        const QPoint drop = m_dragPos;
        m_mouseState = msIdle;
        if (m_dragMoved) {
            finishDrag(drop);
        } else {
            // A click inside the selection without moving just places the caret.
            moveCaretTo(drop, false);
            m_preferredCol = m_caretPos.x();
        }
        viewport()->setCursor(Qt::IBeamCursor);
    }
    m_mouseState = msIdle;
    viewport()->update();
    notifyChanges();
}

void TCodeEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    emit OnDblClick();
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pixel = event->position().toPoint();
    if (pixel.x() < m_gutterWidth || m_lines->Count() == 0)
        return;
    m_mouseState = msIdle;
    // Use the character under the pointer, not the nearest boundary.
    const QPoint tp = ClientToTextPos(pixel - QPoint(m_charWidth / 2, 0));
    const QString &s = m_lines->Get(tp.y());
    int a = tp.x();
    int b = tp.x();
    if (b < s.size() && IsWordChar(s.at(b))) {
        while (a > 0 && IsWordChar(s.at(a - 1)))
            --a;
        while (b < s.size() && IsWordChar(s.at(b)))
            ++b;
    }
    const int lineOffset = m_lines->GetLineObj(tp.y()).Offset;
    Select(lineOffset + a, lineOffset + b);
    m_preferredCol = m_caretPos.x();
}

void TCodeEdit::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    m_caretCreated = !m_readOnly;
    restartCaretBlink();
    viewport()->update();
    emit OnEnter();
}

void TCodeEdit::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    m_caretCreated = false;
    restartCaretBlink();
    viewport()->update();
    emit OnExit();
}

void TCodeEdit::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateLayout(true);
    updateScrollBars();
}

void TCodeEdit::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateMetrics();
        updateAutoGutter();
        updateLayout(true);
        updateScrollBars();
        restartCaretBlink();
        viewport()->update();
    }
}

// ---------------------------------------------------------------- dropped files

void TCodeEdit::connectNotify(const QMetaMethod &signal)
{
    if (signal == QMetaMethod::fromSignal(&TCodeEdit::OnDropFiles)) {
        ++m_dropFilesConnections;
        updateDropAcceptance();
    }
}

void TCodeEdit::disconnectNotify(const QMetaMethod &signal)
{
    // Called with the connection lock held: count instead of asking isSignalConnected().
    if (signal == QMetaMethod::fromSignal(&TCodeEdit::OnDropFiles)) {
        m_dropFilesConnections = std::max(0, m_dropFilesConnections - 1);
        updateDropAcceptance();
    } else if (!signal.isValid()) {
        // A disconnect of everything: look again once the lock is released.
        QMetaObject::invokeMethod(this, [this] {
            m_dropFilesConnections = isSignalConnected(QMetaMethod::fromSignal(&TCodeEdit::OnDropFiles)) ? 1 : 0;
            updateDropAcceptance();
        }, Qt::QueuedConnection);
    }
}

void TCodeEdit::updateDropAcceptance()
{
    m_dropFilesConnected = m_dropFilesConnections > 0;
    setAcceptDrops(m_dropFilesConnected);
    viewport()->setAcceptDrops(m_dropFilesConnected);
}

namespace {
QString firstLocalFile(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls())
        return QString();
    for (const QUrl &url : mime->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return QString();
}
} // namespace

void TCodeEdit::dragEnterEvent(QDragEnterEvent *event)
{
    if (m_dropFilesConnected && !firstLocalFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TCodeEdit::dragMoveEvent(QDragMoveEvent *event)
{
    if (m_dropFilesConnected && !firstLocalFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TCodeEdit::dropEvent(QDropEvent *event)
{
    const QString name = firstLocalFile(event->mimeData());
    if (!m_dropFilesConnected || name.isEmpty()) {
        event->ignore();
        return;
    }
    bool accepted = false;
    emit OnDropFiles(name, accepted);
    if (accepted)
        event->acceptProposedAction();
    else
        event->ignore();
}

// ---------------------------------------------------------------- context menu

void TCodeEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    const bool hasSel = SelLength() > 0;
    menu.addAction(tr("&Undo"), this, &TCodeEdit::Undo)->setEnabled(CanUndo() && !m_readOnly);
    menu.addAction(tr("&Redo"), this, &TCodeEdit::Redo)->setEnabled(CanRedo() && !m_readOnly);
    menu.addSeparator();
    menu.addAction(tr("Cu&t"), this, &TCodeEdit::CutToClipboard)->setEnabled(hasSel && !m_readOnly);
    menu.addAction(tr("&Copy"), this, &TCodeEdit::CopyToClipboard)->setEnabled(hasSel);
    menu.addAction(tr("&Paste"), this, &TCodeEdit::PasteFromClipboard)
        ->setEnabled(!m_readOnly && !QGuiApplication::clipboard()->text().isEmpty());
    menu.addSeparator();
    menu.addAction(tr("Select &All"), this, &TCodeEdit::SelectAll)->setEnabled(m_lines->Count() > 0);
    menu.exec(event->globalPos());
}
