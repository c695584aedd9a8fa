#pragma once

#include "content/ContentDocument.h"
#include "exchange/ImportTypes.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

// Markdown (CommonMark with GitHub's strike-through and task lists) read into an entry
// document, the way this program's own Markdown export writes one: inline HTML carries what
// Markdown has no form for (underline, colours, fonts, sizes, sub- and superscript).
namespace MarkdownImport {

// The YAML block a file may start with, between two "---" lines.
struct FrontMatter {
    // The entry's day as its text names it (the date part, whatever the offset).
    std::optional<QDate> day;
    QString title;
    std::optional<QDateTime> created;
    std::optional<QDateTime> updated;
};

struct Split {
    FrontMatter front;
    QString body;
};

// Takes the front matter off the text. Throws ImportError, naming `origin`, when it is not a
// YAML map or a date in it does not read.
Split splitFrontMatter(const QString &text, const QString &origin);

// What a picture's address becomes: an image reference to embed (a data: URI, or the address
// itself for a remote picture), or nothing, the reason noted by the resolver.
using PictureResolver = std::function<std::optional<QString>(const QString &address)>;

// The document of a Markdown text. Soft line breaks are kept as line breaks: a diary's lines
// are the writer's own. Markup it does not know is kept as text and noted in `notes`.
Content::Delta toDelta(const QString &markdown, const PictureResolver &pictures,
                       Exchange::ImportSource &notes);

} // namespace MarkdownImport
