#pragma once

#include "content/ContentDocument.h"

class QTextCharFormat;
class QTextCursor;
class QTextDocument;

// Delta -> QTextDocument. Every attribute goes into a format property as its JSON text, and
// the visible format is derived from it; embeds become one U+FFFC each (EmbedFormat).
namespace DocumentReader {

// Replaces the document's content and notes whether it closes with an embed and no break
// (DeltaWriter::kClosingEmbedProperty). Leaves the undo history alone; callers that load a new
// entry reset it themselves.
void load(QTextDocument *document, const Content::Delta &delta);

// Unformatted text, "\n" separating lines.
void loadPlainText(QTextDocument *document, const QString &text);

// Inserts pasted operations at the cursor (replacing its selection). A "\n" splits the line:
// the part before it takes the pasted line's attributes, the part after keeps the line's own,
// as in the reference editor. Blocks touched are restyled.
void insert(QTextCursor &cursor, const Content::Delta &delta);

// The text of a run as the document can hold it: characters that QTextDocument would take
// for a block break are replaced by a stand-in and remembered in the format.
void insertText(QTextCursor &cursor, const QString &text, const QTextCharFormat &format);

} // namespace DocumentReader
