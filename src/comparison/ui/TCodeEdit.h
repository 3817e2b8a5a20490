#pragma once

#include "TLines.h"
#include "TLinesOwner.h"
#include "TUndo.h"
#include "TUndoTarget.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QPoint>
#include <QTimer>

#include <memory>

class QPainter;

// A fixed-pitch text control with a gutter, per-line background colours and
// tags, and its own line store and undo store. It paints only the rows in view,
// so a store of a million lines scrolls as freely as a short one.
//
// Positions are QPoint(column, line), 0-based, columns in characters. Offsets
// count every line break as two characters. "Screen columns" expand each tab to
// TabWidth columns.
class TCodeEdit : public QAbstractScrollArea, private TLinesOwner, private TUndoTarget
{
    Q_OBJECT
public:
    static constexpr int LeftMargin = 4;
    static constexpr int TopMargin = 4;
    static constexpr int TabWidth = 4;
    // Characters a double click treats as one word.
    static bool IsWordChar(QChar c);

    explicit TCodeEdit(QWidget *parent = nullptr);
    ~TCodeEdit() override;

    TLines &Lines() { return *m_lines; }
    const TLines &Lines() const { return *m_lines; }
    TUndo &UndoStore() { return m_undo; }

    // Background; lines still on the old colour take the new one.
    QColor Color() const { return m_color; }
    void SetColor(const QColor &color);
    QColor ModifiedLineColor() const { return m_modifiedLineColor; }
    void SetModifiedLineColor(const QColor &color);
    bool AutoLineNum() const { return m_autoLineNum; }
    void SetAutoLineNum(bool value);
    int GutterWidth() const { return m_gutterWidth; }
    void SetGutterWidth(int value);
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool value);
    bool WantTabs() const { return m_wantTabs; }
    void SetWantTabs(bool value) { m_wantTabs = value; }
    // Factor (as for QColor::darker) for the character highlight ranges of a line.
    int HighlightDarkness() const { return m_highlightDarkness; }
    void SetHighlightDarkness(int factor);

    // Geometry.
    int CharWidth() const { return m_charWidth; }
    int LineHeight() const { return m_lineHeight; }
    int TopLine() const { return m_topLine; }
    int LeftCol() const { return m_leftCol; }
    int VisibleLines() const { return m_visibleLines; }
    int VisibleCols() const { return m_visibleCols; }
    int LongestLine() const { return m_longestLine; }
    // Highest TopLine the vertical scrolling allows.
    int MaxTopLine() const;
    int MaxLeftCol() const;

    // Caret and selection.
    QPoint CaretPos() const { return m_caretPos; }
    int CaretOffset() const { return m_caretOffset; }
    int PreferredCol() const { return m_preferredCol; }
    int SelAnchor() const { return m_selAnchor; }
    int SelStart() const { return qMin(m_selAnchor, m_caretOffset); }
    int SelLength() const { return qAbs(m_selAnchor - m_caretOffset); }
    void SetSelStart(int offset);
    void SetSelLength(int length);
    // Selects from anchor to caretOffset (both offsets); the caret ends at caretOffset.
    void Select(int anchor, int caretOffset);
    void SelectAll();
    void MoveCaret(QPoint point);
    void ScrollToLine(int line);
    void ScrollCaretIntoView();

    // Editing.
    virtual void InsertChar(int key);
    void InsertText(const QString &text);
    void DeleteSelection();
    QString GetSelText() const;
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    void Undo();
    void Redo();
    bool CanUndo() const { return m_undo.CanUndo(); }
    bool CanRedo() const { return m_undo.CanRedo(); }

    // Viewport pixel position of a text position, clamped to the viewport.
    QPoint TextPosToClient(QPoint point) const;
    // Text position under a viewport pixel position.
    QPoint ClientToTextPos(QPoint pixel) const;
    // Screen column of a character index on a line (tabs expanded) and back.
    int ScreenCol(int line, int column) const;
    int CharIndexOfScreenCol(int line, int screenCol) const;

    // Rows first..last framed as one band across the pane (the current block of a
    // comparison); first < 0 marks nothing.
    void SetMarkedRows(int first, int last);
    int MarkedFirst() const { return m_markFirst; }
    int MarkedLast() const { return m_markLast; }

    // Gutter colour as painted now (depends on the focus).
    QColor GutterColor() const;

    QSize sizeHint() const override { return QSize(200, 80); }

signals:
    void OnScroll();
    void OnSelectionChange();
    void OnCaretPtChange();
    // A file was dropped; set dropAccepted to take it. Files are accepted only
    // while something is connected.
    void OnDropFiles(const QString &fileName, bool &dropAccepted);
    // Paints one gutter cell while AutoLineNum is off. The painter's brush holds
    // the gutter colour; lineNo is 1-based.
    void OnPaintLeftMargin(QPainter *painter, const QRect &marginRect, int lineNo, int tag);
    void OnEnter();
    void OnExit();
    void OnDblClick();
    void OnMouseDown(QMouseEvent *event);
    // Raised before the control handles a key; set handled to stop it.
    void OnKeyDown(QKeyEvent *event, bool &handled);

protected:
    virtual void DoSelectionChange();
    virtual void DoCaretPtChange();

    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    enum MouseState { msIdle, msSelecting, msDragging };

    // TLinesOwner
    QColor LinesDefaultColor() const override { return m_color; }
    void LinesLengthSeen(int length) override;
    void LinesCleared() override;
    void LinesAssigned() override;
    void LinesChanged(bool bulk) override;
    void LinesRepaint() override;
    bool LinesOwnerDestroying() const override { return m_destroying; }

    // TUndoTarget
    void UndoMoveCaret(QPoint point) override;
    void UndoSelect(int anchor, int caretOffset) override;
    void UndoInsertChar(int key) override { InsertChar(key); }
    void UndoInsertText(const QString &text) override { InsertText(text); }
    void UndoDeleteSelection() override { DeleteSelection(); }
    void UndoReplayed() override;

    void updateMetrics();
    void updateLayout(bool pageMayHaveGrown);
    void updateScrollBars();
    void refreshAfterChange();
    void updateAutoGutter();
    void setTopLine(int line);
    void setLeftCol(int col);
    // Clamps the caret to the store and recomputes its offset.
    void placeCaret(QPoint point);
    void collapseSelection() { m_selAnchor = m_caretOffset; }
    // Caret move from the keyboard or the mouse; extend keeps the anchor.
    void moveCaretTo(QPoint point, bool extend);
    void notifyChanges();
    void handleNavigation(QKeyEvent *event, bool ctrl, bool shift);
    QPoint wordLeft(QPoint p) const;
    QPoint wordRight(QPoint p) const;
    void autoScrollStep();
    void finishDrag(QPoint dropPos);
    void recordTyped(int key, QPoint pointBefore, int offsetBefore);
    void recordDeleted(int key, QPoint pointAfter, int offsetAfter, const QString &removed);
    void restartCaretBlink();
    void updateDropAcceptance();
    QRect caretRect() const;
    QString expandTabs(const QString &text) const;

    std::unique_ptr<TLines> m_lines;
    TUndo m_undo;

    QColor m_color;
    QColor m_modifiedLineColor{224, 224, 224};
    bool m_autoLineNum = true;
    int m_gutterWidth = 0;
    bool m_readOnly = false;
    bool m_wantTabs = false;
    int m_highlightDarkness = 125;
    int m_markFirst = -1;
    int m_markLast = -1;

    QFont m_paintFont;
    int m_charWidth = 8;
    int m_lineHeight = 16;
    int m_ascent = 12;
    int m_visibleLines = 0;
    int m_visibleCols = 0;

    int m_topLine = 0;
    int m_leftCol = 0;
    int m_longestLine = 60;
    bool m_settingScrollBars = false;
    bool m_refreshPending = false;

    QPoint m_caretPos{0, 0};
    int m_caretOffset = 0;
    int m_preferredCol = 0;
    int m_selAnchor = 0;
    QPoint m_lastCaretPt{0, 0};
    int m_lastSelAnchor = 0;
    int m_lastSelCaret = 0;

    bool m_caretCreated = false;
    bool m_caretBlinkOn = true;
    QTimer m_caretTimer;

    MouseState m_mouseState = msIdle;
    QPoint m_pressPixel;
    QPoint m_lastMousePixel;
    QPoint m_dragPos{0, 0};
    bool m_dragMoved = false;
    QTimer m_autoScrollTimer;

    bool m_dropFilesConnected = false;
    int m_dropFilesConnections = 0;
    bool m_destroying = false;
};
