#pragma once

#include "content/ContentDocument.h"
#include "exchange/ImportTypes.h"
#include "exchange/MarkdownImport.h"

#include <QString>

// RedNotebook's entry markup (txt2tags) read into an entry document: **bold**, //italic//,
// __underline__, --strike--, ``code``, = title = headings (== and === for the next levels),
// "- " and "+ " list items (nested by their indentation), [label address] links, pictures
// as [""name"".png], ``` lines around verbatim text, and a line of 20 or more "-" as a divider.
// Lines starting with "%" are comments. Anything else is kept as text.
namespace Txt2tags {

Content::Delta toDelta(const QString &markup, const MarkdownImport::PictureResolver &pictures,
                       Exchange::ImportSource &notes);

} // namespace Txt2tags
