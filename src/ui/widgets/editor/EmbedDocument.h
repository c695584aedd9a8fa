#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QTextCharFormat>
#include <optional>

class QTextCursor;
class QTextDocument;

// Finding and changing embed characters in an editor's document. A position is a document
// position (the index of the embed's U+FFFC character); rectangles are in document coordinates.
namespace EmbedDocument {

// The format of the embed character at a position; absent when there is none.
std::optional<QTextCharFormat> embedAt(const QTextDocument *document, int position);

// Where the object at a position was laid out, given the height it asked for.
QRectF objectRect(const QTextDocument *document, int position, qreal objectHeight);

// Every position holding an embed whose value is this very string (the same shared text, not
// merely equal text): the embeds that one view draws.
QList<int> positionsSharing(const QTextDocument *document, const QString &valueJson);

// Calls f(position, format) for every embed character, in document order.
template <typename F> void forEachEmbed(const QTextDocument *document, F f);

// Inserts one embed at the cursor, replacing its selection, as one undoable edit; the cursor
// ends just after the embed.
void insert(QTextCursor &cursor, const QString &kind, const QString &valueJson);

// Replaces the value of the embed at a position as one undoable edit, keeping its other
// format properties; with joinPrevious, as part of the last undoable edit instead. False (and
// nothing changed) when no embed is there.
bool replaceValue(QTextDocument *document, int position, const QString &valueJson,
                  bool joinPrevious = false);

} // namespace EmbedDocument

#include "widgets/editor/EmbedFormat.h"

#include <QTextBlock>
#include <QTextDocument>

template <typename F> void EmbedDocument::forEachEmbed(const QTextDocument *document, F f) {
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!EmbedFormat::isEmbed(format))
                continue;
            // Neighbouring embeds with one format share a fragment.
            for (int i = 0; i < fragment.length(); ++i)
                f(fragment.position() + i, format);
        }
    }
}
