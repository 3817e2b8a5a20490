#pragma once

#include "MergeConflicts.h"

#include <QByteArray>
#include <QList>

// Three-way merge of record table files (worklists, roadmaps, document topic
// tables), on the values as stored, so a large table is read by the project's fast
// record scanner and written by XmlRecordWriter without converting every date.
// Records are known by their auto-increment key ("id_topic") where the table has
// one, otherwise by their content (the comparison engine's diff of the record
// sequences pairs changed records). A record both sides added with the same key is
// renumbered on theirs' side, and what refers to it there follows: "parent_book" and
// the "page://ID" links of theirs' pages. Fields changed on one side take that side;
// memo fields changed on both are merged line by line; "modify_date" takes the later
// one. A topic table comes out in tree order with "position" counted again, as the
// document page saves it. "next-id" stays above every id any version handed out.
// base may be empty (no common version). Raises AppError when a version is no
// record table or not well-formed, or a comparison cannot finish.
QByteArray MergeRecordTables(const QByteArray &base, const QByteArray &ours, const QByteArray &theirs,
                             QList<MergeConflict> &conflicts);
