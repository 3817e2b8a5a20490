// Fills a code editor with a text file, colours a few lines the way the
// comparison view does, selects a range and saves the control as a PNG.
#include "TCodeEdit.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The optional third argument must be exactly "focus" to paint the left pane with keyboard
    // focus; any other value, or none, leaves both panes unfocused.
    if (argc < 3) {
        std::fprintf(stderr, "usage: codeedit_snapshot <text file> <out.png> [focus|nofocus]\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    // Text mode turns CRLF into LF, so splitting on LF alone gives one entry per line; a trailing
    // newline leaves a final empty entry.
    const QStringList text = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));

    QWidget window;
    window.resize(1130, 430);
    TCodeEdit left(&window);
    TCodeEdit right(&window);
    const QColor add(0xC0, 0xFF, 0xC0);
    const QColor mod(0xFF, 0xFF, 0xA0);
    const QColor del(0xFF, 0xC0, 0xC0);
    for (TCodeEdit *edit : {&left, &right}) {
        edit->resize(560, 420);
        edit->Lines().Assign(text);
        // Only the left pane numbers its own lines; the right pane draws tag numbers through the
        // handler below.
        edit->SetAutoLineNum(edit == &left);
    }
    // The right pane shows file line numbers from the tags, as after a comparison.
    right.SetGutterWidth(5 * right.CharWidth());
    QObject::connect(&right, &TCodeEdit::OnPaintLeftMargin,
                     [&right](QPainter *p, const QRect &r, int, int tag) {
                         if (tag == 0)
                             return;
                         const QString s = QString::number(tag);
                         // Right-aligns the number against the gutter's right edge, sizing it with
                         // the editor's fixed character width rather than measuring the string.
                         p->drawText(r.right() + 3 - 4 - s.size() * right.CharWidth(),
                                     r.top() + p->fontMetrics().ascent(), s);
                     });
    TLines &rl = right.Lines();
    for (int i = 0; i < rl.Count(); ++i)
        rl.SetLineTag(i, i + 1 < 12 ? i + 1 : i > 14 ? i - 2 : 0);

    for (TCodeEdit *edit : {&left, &right}) {
        TLines &lines = edit->Lines();
        for (int i = 4; i <= 6 && i < lines.Count(); ++i)
            lines.SetLineColor(i, mod);
        if (lines.Count() > 6) {
            lines.SetHighlights(5, {{3, 6}});
            lines.SetHighlights(6, {{0, 2}, {10, 4}});
        }
        for (int i = 12; i <= 14 && i < lines.Count(); ++i)
            lines.SetLineColor(i, edit == &left ? del : add);
    }
    if (left.Lines().Count() > 20) {
        left.Lines().Put(19, left.Lines()[19] + QStringLiteral("\t/* edited */"));
        left.Select(left.Lines().GetLineObj(16).Offset + 2, left.Lines().GetLineObj(18).Offset + 5);
    }
    const bool focus = argc > 3 && QByteArray(argv[3]) == "focus";
    left.move(5, 5);
    right.move(565, 5);
    window.show();
    // The first pass lays out and paints the shown window before the focus change; the second
    // applies the focus repaint before the grab.
    QApplication::processEvents();
    if (focus) {
        left.setFocus();
    } else {
        left.clearFocus();
        right.clearFocus();
    }
    QApplication::processEvents();
    if (!window.grab().save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
