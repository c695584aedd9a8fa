// Copy and paste of RichTextEdit: a copy carries the selection's Delta next to text and
// HTML; a paste prefers that Delta, then HTML, then Markdown, then plain text. Image data is
// left to the clipboard image channel.
#include "widgets/editor/DeltaWriter.h"
#include "widgets/editor/DocumentReader.h"
#include "widgets/editor/PasteConverter.h"
#include "widgets/editor/RichTextEdit.h"

#include <QMimeData>
#include <QTextCursor>
#include <memory>

namespace {
const QString kMarkdownMime = QStringLiteral("text/markdown");
}

QMimeData *RichTextEdit::createMimeDataFromSelection() const {
    // Qt's own copy lists a fixed set of formats, so the forms are copied into a plain one.
    std::unique_ptr<QMimeData> base(QTextEdit::createMimeDataFromSelection());
    auto *data = new QMimeData;
    for (const QString &format :
         {QStringLiteral("text/plain"), QStringLiteral("text/html"), kMarkdownMime})
        if (base && base->hasFormat(format))
            data->setData(format, base->data(format));
    const QTextCursor c = textCursor();
    if (c.hasSelection())
        data->setData(
            QString::fromLatin1(kDeltaMimeType),
            DeltaWriter::writeRange(document(), c.selectionStart(), c.selectionEnd()).toUtf8());
    return data;
}

bool RichTextEdit::canInsertFromMimeData(const QMimeData *source) const {
    return source->hasFormat(QString::fromLatin1(kDeltaMimeType)) || source->hasHtml() ||
           source->hasFormat(kMarkdownMime) || source->hasText();
}

void RichTextEdit::insertFromMimeData(const QMimeData *source) {
    std::optional<Content::Delta> delta;
    bool fromHtml = false;
    if (source->hasFormat(QString::fromLatin1(kDeltaMimeType)))
        delta =
            Content::parse(QString::fromUtf8(source->data(QString::fromLatin1(kDeltaMimeType))));
    if (!delta && source->hasHtml()) {
        delta = PasteConverter::fromHtml(source->html());
        fromHtml = true;
    }
    if (!delta && source->hasFormat(kMarkdownMime))
        delta = PasteConverter::fromMarkdown(QString::fromUtf8(source->data(kMarkdownMime)));
    if (!delta && source->hasText())
        delta = PasteConverter::fromPlainText(source->text());
    if (!delta || delta->isEmpty())
        return;
    QTextCursor c = textCursor();
    const int from = c.selectionStart();
    if (fromHtml)
        emit htmlPasteStarting();
    DocumentReader::insert(c, *delta);
    setTextCursor(c);
    ensureCursorVisible();
    if (fromHtml)
        emit htmlPasted(from, c.position());
}
