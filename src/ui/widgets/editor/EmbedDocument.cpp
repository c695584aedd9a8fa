/*
 * Finds embed characters in a QTextDocument and edits them through QTextCursor. An embed is one
 * character whose format carries its kind and value, so a lookup reads fragment formats and a
 * change writes a new format. replaceValue() relies on embedAt() both to reject a position without
 * an embed and to supply the format it starts from.
 */
#include "widgets/editor/EmbedDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QTextCursor>
#include <QTextLayout>

namespace EmbedDocument {

std::optional<QTextCharFormat> embedAt(const QTextDocument *document, int position) {
    // An ordinary Qt image uses the same U+FFFC character, so passing this test is not enough: the
    // format is checked below.
    if (position < 0 || position >= document->characterCount() ||
        document->characterAt(position) != EmbedFormat::kCharacter)
        return std::nullopt;
    const QTextBlock block = document->findBlock(position);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.contains(position))
            continue;
        const QTextCharFormat format = fragment.charFormat();
        if (EmbedFormat::isEmbed(format))
            return format;
        break;
    }
    return std::nullopt;
}

QRectF objectRect(const QTextDocument *document, int position, qreal objectHeight) {
    const QTextBlock block = document->findBlock(position);
    const QTextLayout *layout = block.layout();
    if (!block.isValid() || !layout)
        return {};
    const int inBlock = position - block.position();
    const QTextLine line = layout->lineForTextPosition(inBlock);
    if (!line.isValid())
        return {};
    const QRectF blockRect = document->documentLayout()->blockBoundingRect(block);
    const QPointF origin = blockRect.topLeft() - layout->boundingRect().topLeft();
    // In right-to-left text the position after the object lies to its left, hence qMin and qAbs:
    // 40 and 10 give x 10, width 30.
    const qreal left = line.cursorToX(inBlock);
    const qreal right = line.cursorToX(inBlock + 1);
    // An object sits on the baseline: its top is its height above it.
    const qreal baseline = line.y() + line.ascent();
    return QRectF(origin.x() + qMin(left, right), origin.y() + baseline - objectHeight,
                  qAbs(right - left), objectHeight);
}

QList<int> positionsSharing(const QTextDocument *document, const QString &valueJson) {
    QList<int> positions;
    forEachEmbed(document, [&](int position, const QTextCharFormat &format) {
        // Compares buffer addresses: copies of one QString share a buffer until one is modified.
        if (EmbedFormat::valueJson(format).constData() == valueJson.constData())
            positions.append(position);
    });
    return positions;
}

void insert(QTextCursor &cursor, const QString &kind, const QString &valueJson) {
    cursor.beginEditBlock();
    cursor.insertText(QString(EmbedFormat::kCharacter), EmbedFormat::make(kind, valueJson));
    cursor.endEditBlock();
}

bool replaceValue(QTextDocument *document, int position, const QString &valueJson,
                  bool joinPrevious) {
    std::optional<QTextCharFormat> format = embedAt(document, position);
    if (!format)
        return false;
    format->setProperty(EmbedFormat::kValueProperty, valueJson);
    QTextCursor cursor(document);
    cursor.setPosition(position);
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    // Both calls open an edit block, so the single endEditBlock() below closes either.
    if (joinPrevious)
        cursor.joinPreviousEditBlock();
    else
        cursor.beginEditBlock();
    // setCharFormat() replaces the whole format, which is why it was built from the existing one.
    cursor.setCharFormat(*format);
    cursor.endEditBlock();
    return true;
}

} // namespace EmbedDocument
