#pragma once

#include "MergeConflicts.h"

#include <QList>
#include <QString>

// Three-way merge of an INI file such as "styles.ini": sections (the document
// styles) by name, keys by name inside them, names compared without regard to
// case as the profile format does; a value changed on both sides differently is a
// conflict that keeps ours. Written as IniFile writes a new file, the way the
// project saves its styles.
QString MergeIni(const QString &base, const QString &ours, const QString &theirs, QList<MergeConflict> &conflicts);
