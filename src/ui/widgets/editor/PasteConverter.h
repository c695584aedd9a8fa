#pragma once

#include "content/ContentDocument.h"

#include <QColor>
#include <QHash>

class QTextDocument;

// Pasted HTML and Markdown as entry-document operations. Qt's own importers read the source;
// what they produce (bold, italic, underline, strike, links, headings, lists, code, quotes,
// colours, pictures) is turned into attributes and image embeds. A picture becomes an "image"
// embed holding the source address; nothing is ever fetched or stored as a Qt resource here.
namespace PasteConverter {

Content::Delta fromHtml(const QString &html);
Content::Delta fromMarkdown(const QString &markdown);
Content::Delta fromPlainText(const QString &text);

// The operations of a document that Qt's importer filled. writtenColors maps a colour to the
// text the source used for it, so "#ff0000" or "red" come back as written; colours the source
// did not write (the importer's link blue, for example) are left out.
Content::Delta fromImportedDocument(const QTextDocument &document,
                                    const QHash<QRgb, QString> &writtenColors);

// The colour texts of an HTML source (style colours, color= and bgcolor= attributes).
QHash<QRgb, QString> writtenColors(const QString &html);

} // namespace PasteConverter
