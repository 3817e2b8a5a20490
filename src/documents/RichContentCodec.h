#pragma once

#include "RichBackground.h"
#include "RichItem.h"

#include <QByteArray>

// The stored form of a page's items: UTF-8 text, one record per line, pictures as
// Base64 PNG in lines of 76 characters. The same items always give the same bytes,
// so pages stay readable and mergeable under version control.
// The page's background (colour and picture) is stored with them.
QByteArray EncodeRichItems(const RichItemList &items, const RichBackground &background = RichBackground());
// Throws AppError when the text is not a page.
RichItemList DecodeRichItems(const QByteArray &content, RichBackground *background = nullptr);
