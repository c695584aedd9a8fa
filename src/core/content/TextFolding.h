#pragma once

// How DocumentText folds a text for its two uses: lowered (and without tags) for the search,
// with its white space collapsed for the preview. For DocumentText's own files only.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace TextFolding {

// Lower case as QString::toLower gives it, which is how the query is lowered: ICU's full
// lower-case mapping in the root locale is Qt's for every code point, but where ICU looks at
// the context (a capital sigma that ends a word becomes a final sigma) Qt does not. So the text
// is lowered between its capital sigmas, and each of those becomes a plain small sigma. The
// text is valid UTF-8.
QByteArray lowered(QByteArrayView text);

// Each run that starts with "<" and goes to the next ">" made one space, as the search rule's
// pattern "<[^>]*>" replaces it; a "<" with no ">" after it stays. `out` may be text's own
// bytes: what is written never overtakes what is read.
qsizetype withoutTags(char *out, QByteArrayView text);

// What a query is matched against: the valid UTF-8 text without its tags, in lower case.
QByteArray searchText(QByteArrayView text);

// The preview's share of one piece of text: enough of its start to fill the preview, never
// the whole of a long body. The piece is decoded a slice at a time into a buffer on the stack,
// each slice ending before a character's first byte, until the preview is full or the piece
// ends.
void appendPreview(QString &preview, QByteArrayView utf8);

} // namespace TextFolding
