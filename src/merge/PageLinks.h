#pragma once

#include <QHash>
#include <QString>

// Links between topics of a document are stored in the page text as
// link "page://ID". Gives the page text with the links to the topics in ids (old id
// to new id) pointing at their new ids; everything else stays byte for byte.
QString RewritePageLinks(const QString &pageText, const QHash<int, int> &ids);
