#pragma once

#include "TDocTopicTable.h"

#include <QString>
#include <QStringList>

class TProject;
class TDocStyles;

// A document written as plain text, turned into a topic table in project styles.
//
//   @collection Documentation          which collection holds the document
//   @document User Guide               the document's title
//   @book Getting started              a book at the top level ("@@book" inside it, ...)
//   @@topic Installing | milestone=1.0 | status=Accepted | author=ada
//   = Heading 1 / == Heading 2         headings
//   plain line                         a paragraph in "Normal"
//   * item / 1. item                   bullet and numbered list paragraphs
//   > text                             a note ("Note")
//   ` code                             a code line ("Code")
//   | a | b |                          a table row (the first row is the header)
//   ![name](diagram:A|B|C)             a picture: boxes joined by arrows
//   {milestone 1.0} ... {end}          a section that only milestone 1.0 publishes
//   # comment                          ignored; an empty line ends a table or list
//
// Inline: **strong**, `code`, [text](page:Topic title) and [text](https://...).
// Placeholders such as ${TITLE} are ordinary text.
struct DocSource
{
    QString collection;
    QString document;
    TDocTopicTable table;

    // Raises AppError naming the line when the text cannot be read.
    static DocSource parse(const QString &text, const QString &sourceName, const TProject &project);
};

// Adds the styles the sources use to the project's styles (or updates them).
void EnsureDocSourceStyles(TDocStyles &styles);
