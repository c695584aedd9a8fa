#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// What the entry list and the search need of an entry's body, worked out once from the body's
// UTF-8 bytes without building the document: the text inserts are picked out and every other
// value (an embedded image's megabytes of Base64 above all) is skipped over, not copied.
namespace DocumentText {

// The list card's one-line preview is never longer than this; a card shows less.
inline constexpr qsizetype kPreviewLimit = 300;

// How far past a body's end the reader may read (it never writes there, and what those bytes
// hold does not matter). A body whose buffer has this much room after it is read where it lies;
// any other is copied into one that has, which for a body with pictures is megabytes.
inline constexpr qsizetype kPadding = 64;

struct Texts {
    // The one-line preview: each text insert with its line breaks and runs of white space made
    // single spaces, trimmed, the pieces joined by one space. Text that is not a document (or
    // not JSON at all) is taken whole with its white space collapsed.
    QString preview;
    // What a query is matched against, in lower case UTF-8: the document's text (its text
    // inserts joined) or, for text that is not a document, the text itself; runs in the manner
    // of HTML tags ("<...>") become a space.
    QByteArray search;
};

// `readable` is how many bytes from content.data() on may be read: content.size() + kPadding or
// more lets the body be read in place.
Texts fromUtf8(QByteArrayView content, qsizetype readable = 0);
Texts fromContent(const QString &content);

// The search text of a title (lower case UTF-8).
QByteArray searchableTitle(const QString &title);

} // namespace DocumentText
