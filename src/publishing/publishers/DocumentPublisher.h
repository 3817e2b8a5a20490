#pragma once

#include "TPublishContext.h"

#include <QString>

#include <functional>

class TBaseStructItems;
class TDocument;
class TDocTopic;

// A document published for one milestone: a small website (a page per topic, the
// style sheet, the index and the frameset page), a plain text file, a PDF file with
// bookmarks and an RTF file, as the collection's settings select. Raises AppError
// (naming the document, and the topic where one is to blame) when a topic cannot
// be read or a file cannot be written.
namespace DocumentPublisher {

// PublishItems of the "Specification" and "Documentation" collections.
void PublishDocuments(TBaseStructItems *collection, const TPublishContext &context);
void PublishDocument(const TDocument *document, const TPublishContext &context);

// The document's output folder below the collection's: its folder path in the
// structure tree, each folder a cleaned file name.
QString DocumentFolder(const TDocument *document, const QString &targetFolder);

// The plain-text table of contents: a line per shown node, indented by two blanks
// per level (the root is level 0 with an empty title), lines ending with CR LF.
// shown: nullptr shows every node.
QString TextIndex(const TDocTopic &root, const std::function<bool(const TDocTopic &)> &shown = nullptr);

} // namespace DocumentPublisher
