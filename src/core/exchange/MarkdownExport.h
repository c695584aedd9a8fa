#pragma once

#include "content/ContentDocument.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class DiaryEntry;

// An entry as a Markdown file: CommonMark with GitHub's strikethrough and task lists, and the
// few inline HTML tags below for what Markdown has no mark for. The form is canonical: one
// document always gives the same bytes, and reading those bytes back (with md4c, without its
// permissive autolinks, LaTeX spans or wiki links) gives a document that writes the same bytes
// again.
//
// Files and folders
//   YYYY/YYYY-MM-DD.md            the first entry of a day; YYYY/YYYY-MM-DD-2.md, -3 ... the
//                                 next ones (by creation time, then row order)
//   YYYY/assets/<sha256>.<ext>    a picture stored in an entry: the lower-case hex SHA-256 of
//                                 its bytes; ext from its type (png, jpg, gif, webp, bmp, svg,
//                                 tiff, ico, else bin)
// Only dates name files: nothing an entry holds ever becomes part of a path.
//
// A file
//   ---
//   date: 2024-03-05T00:00:00-03:00          the day's first instant, with its offset
//   title: "any text"                        always present; YAML double-quoted, \" \\ \n \t
//                                            \r and \uXXXX escapes only
//   created: 2024-03-05T09:12:44.120-03:00   when known; milliseconds only when not zero
//   updated: 2024-03-05T21:40:02-03:00       when known; same form
//   ---
//   <empty line, then the body, when it is not empty>
// The file ends with one "\n". Lines end with "\n" only.
//
// The body, block by block (each line of the document is one block):
//   - Blocks are separated by one empty line, except successive list items (a tight list) and
//     successive code lines (one fence). Empty lines of the document are not written, except
//     inside code blocks.
//   - Headings 1 to 6: "# " to "###### ". A header value outside 1..6 is a paragraph.
//   - List items: "- " bullet, "N. " ordered (numbered 1, 2, 3 ... within each list),
//     "- [ ] " unchecked, "- [x] " checked; an empty item is the bare marker ("-", "1.",
//     "- [ ]", "- [x]"). Nesting ("indent" n) indents the marker to the content column of the
//     item above; a level deeper than the item above allows is written one level below it, so
//     the level a reader sees is the depth of nesting (indent = depth - 1).
//   - Code blocks: a fence of backticks (at least three, one more than the longest run inside),
//     with the "code-block" value as info string when it is a string of [A-Za-z0-9+#_.-];
//     lines verbatim, their inline formatting and pictures dropped.
//   - Quotes: "> " before each line of the block, ">" on the empty lines between quoted
//     blocks; a quoted line keeps its heading, list or code form inside the quote.
// Inline, from the outside in:
//   link       [text](destination), the destination in <...> when it holds a space, a
//              parenthesis, "<", ">" or a control character
//   styles     <span style="P:V;P:V"> with, in this order, font-family:<font name>,
//              font-size:0.75em (small) | 1.5em (large) | 2.5em (huge), color:#RRGGBB[AA],
//              background-color:#RRGGBB[AA] (the stored #AARRGGBB with the alpha moved last,
//              left out when FF)
//   underline  <u>...</u>
//   script     <sub>...</sub>, <sup>...</sup>
//   strike     ~~...~~, or <del>...</del>
//   bold       **...**, or <strong>...</strong>
//   italic     *...*, or <em>...</em>
//   code       `...`: a backtick run one longer than any inside, padded with one space on
//              both sides when the text starts or ends with a backtick, or starts and ends
//              with a space
// The delimiter form of strike, bold and italic is used only where it can be read one way: a
// letter or digit of the text just inside each end, a space, punctuation or another mark just
// outside, and no other asterisks touching (bold and italic over the very same text share
// "***"); everywhere else (inside a word, next to code, ...) the HTML form is used. Spaces at the
// edges of a bold, italic or struck run are written outside it, unformatted.
// Pictures: ![](assets/<sha256>.<ext>) for a stored picture, ![](<address>) for a link; with a
// size, <img src="..." width="W" height="H"> instead (whole logical pixels; a line holding only
// that tag reads as an HTML block of its own, not a paragraph). Other embeds and
// pictures whose data does not decode are not written.
// Text is escaped with backslashes wherever a character could start markup: always
// \ ` * _ [ ] < ~, "&" when it would start an entity, ":" in "://", "." in "www." and "@"
// between address characters (so no autolink forms); at the start of a block's text also
// # > + - = | and the "." or ")" after leading digits; a trailing "#" of a heading. A space or
// tab at either end of a block's text is written &#32; / &#9;, a carriage return &#13;.
// Content that is not a document (older plain text) is written as paragraphs, one per line.
namespace MarkdownExport {

// A picture an entry holds, to be written under YYYY/assets/.
struct Picture {
    QString fileName; // "<sha256>.<ext>"
    QByteArray bytes;
};

struct Body {
    QString text; // no trailing line break
    QList<Picture> pictures;
};

Body body(const Content::Delta &delta);
// A stored content text: a document, or older plain text.
Body body(const QString &content);

// The front matter block, from "---\n" to "---\n".
QString frontMatter(const QDate &day, const QString &title, const QDateTime &created,
                    const QDateTime &updated);

// "YYYY/YYYY-MM-DD.md" for the first entry of a day (nth 1), "-N" before ".md" after.
QString filePath(const QDate &day, int nth);
// The folder of a year's pictures, relative to the export's root: "YYYY/assets".
QString assetFolder(const QDate &day);

struct File {
    QString text;
    QList<Picture> pictures;
};
File entryFile(const DiaryEntry &entry);

} // namespace MarkdownExport
