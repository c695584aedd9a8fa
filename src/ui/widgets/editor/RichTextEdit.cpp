/*
 * Loads an entry into the text document, watches its edits and handles the mouse and the painting
 * of quote bars. Document changes arrive in noteChange(), which widens a range of dirty blocks and
 * queues one settle() call; that restyles the range within the user's undo step. While _loading is
 * set, changes neither mark blocks nor signal an edit. Block properties written under the
 * DeltaAttr keys tell the mouse and paint code which lines are checklist items or quotes.
 */
#include "widgets/editor/RichTextEdit.h"

#include "content/ContentDocument.h"
#include "widgets/editor/DeltaAttributes.h"
#include "widgets/editor/DeltaWriter.h"
#include "widgets/editor/DocumentReader.h"
#include "widgets/editor/DocumentStyle.h"
#include "widgets/editor/EmbedFormat.h"
#include "widgets/editor/FormatCommands.h"

#include <QAbstractTextDocumentLayout>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QUrl>

using DeltaAttr::Key;

RichTextEdit::RichTextEdit(QWidget *parent) : QTextEdit(parent) {
    setObjectName(QStringLiteral("richTextEdit"));
    setTabChangesFocus(false);
    setAcceptRichText(true);
    document()->setDocumentMargin(12);
    _writer = new DeltaWriter(document());
    connect(document(), &QTextDocument::contentsChange, this, &RichTextEdit::noteChange);
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (!_loading)
            emit contentEdited();
    });
    // Runs whenever the format at the caret changes, so text typed beside an embed does not
    // inherit its properties.
    connect(this, &QTextEdit::currentCharFormatChanged, this, &RichTextEdit::cleanTypingFormat);
    DocumentReader::load(document(), {});
}

void RichTextEdit::loadContent(const QString &contentText) {
    emit contentAboutToLoad();
    _loading = true;
    QTextDocument *doc = document();
    // Switching undo off clears the history, so undo cannot bring back the previous entry.
    doc->setUndoRedoEnabled(false);
    if (contentText.isEmpty())
        DocumentReader::load(doc, {});
    else if (const auto delta = Content::parse(contentText))
        DocumentReader::load(doc, *delta);
    else
        DocumentReader::loadPlainText(doc, contentText);
    doc->setUndoRedoEnabled(true);
    _dirtyFirst = _dirtyLast = -1;
    _loading = false;
    // The caret goes to the end (where the loading cursor left it). Showing it there makes the
    // layout reach the end at once, so that waits for the next turn of the event loop: the
    // top of the text is drawn first and a long entry's layout is not added to the load. A
    // click or a key in between wins.
    _caretTouched = false;
    // The queued call compares this number, so an edit or another load in the meantime cancels the
    // caret move.
    const int revision = doc->revision();
    QMetaObject::invokeMethod(
        this,
        [this, revision] {
            if (document()->revision() == revision && !_caretTouched)
                moveCursor(QTextCursor::End);
        },
        Qt::QueuedConnection);
}

QString RichTextEdit::contentJson() {
    return _writer->write();
}

// The raw text keeps the placeholder character of an embed, so an entry holding just a picture
// counts as content.
bool RichTextEdit::documentHasContent() const {
    const QString raw = document()->toRawText();
    return std::any_of(raw.begin(), raw.end(), [](QChar c) { return !Content::isWhiteSpace(c); });
}

// Widens the dirty range to cover this change: with blocks 3 to 5 already marked, an edit in block
// 2 gives 2 to 5. A burst of changes queues a single settle().
void RichTextEdit::noteChange(int from, int, int charsAdded) {
    if (_loading)
        return;
    const int first = document()->findBlock(from).blockNumber();
    const int last = document()->findBlock(from + charsAdded).blockNumber();
    _dirtyFirst = _dirtyFirst < 0 ? first : qMin(_dirtyFirst, first);
    // A position past the end has no block and gives -1, which stands for the last block here.
    _dirtyLast = qMax(_dirtyLast, last < 0 ? document()->blockCount() - 1 : last);
    if (!_settleQueued) {
        _settleQueued = true;
        QMetaObject::invokeMethod(this, &RichTextEdit::settle, Qt::QueuedConnection);
    }
}

// Edits that merge or split lines (a deleted line break, a cut across lines, a drop) leave
// characters with the look of the line they came from; this re-derives it, as part of the
// same undo step.
void RichTextEdit::settle() {
    _settleQueued = false;
    // Key and input method handling settle at once, so the call queued earlier often finds nothing
    // left to do.
    if (_dirtyFirst < 0)
        return;
    const int first = _dirtyFirst, last = qMax(_dirtyFirst, _dirtyLast);
    _dirtyFirst = _dirtyLast = -1;
    QTextCursor c(document());
    // Joins the restyle to the edit that caused it, so one undo takes back both.
    c.joinPreviousEditBlock();
    DocumentStyle::restyle(document(), first, last);
    c.endEditBlock();
    // The restyle reports changes of its own through noteChange(). Forgetting them here makes the
    // call they queued return early; otherwise each restyle would lead to another.
    _dirtyFirst = _dirtyLast = -1;
}

void RichTextEdit::cleanTypingFormat(const QTextCharFormat &format) {
    // With a selection, setting the format would change the selected characters and not just the
    // typing format.
    if (textCursor().hasSelection())
        return;
    if (!format.hasProperty(EmbedFormat::kKindProperty) &&
        !format.hasProperty(DeltaAttr::kOriginalCharProperty) && format.objectType() == 0)
        return;
    QTextCharFormat clean = format;
    clean.clearProperty(QTextFormat::ObjectType);
    clean.clearProperty(EmbedFormat::kKindProperty);
    clean.clearProperty(EmbedFormat::kValueProperty);
    clean.clearProperty(DeltaAttr::kOriginalCharProperty);
    // This can signal another format change, but the cleaned format stops at the check above, so
    // the recursion ends.
    setCurrentCharFormat(clean);
}

// Added to a viewport position it gives a document position; paintEvent() subtracts it for the
// reverse.
QPoint RichTextEdit::contentOffset() const {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

// Tells whether a viewport position is on the checkbox of a checklist line. The block is written
// only when the result is true.
bool RichTextEdit::checkboxHit(const QPoint &viewportPos, QTextBlock *block) const {
    const QPoint pos = viewportPos + contentOffset();
    const QTextBlock b = cursorForPosition(viewportPos).block();
    const auto value =
        DeltaAttr::stringValue(b.blockFormat().stringProperty(DeltaAttr::property(Key::List)));
    if (value != QStringLiteral("checked") && value != QStringLiteral("unchecked"))
        return false;
    const QTextLayout *layout = b.layout();
    if (!layout || layout->lineCount() == 0)
        return false;
    const QTextLine line = layout->lineAt(0);
    const QPointF origin = layout->position();
    const qreal textLeft = origin.x() + line.x();
    const qreal top = origin.y() + line.y();
    // The hit area lies left of the first line's text and is 1.6 line heights wide. With a height
    // of 20 and text starting at x = 60 it runs from 28 to just below 60. Further wrapped lines of
    // the item have no box.
    const qreal box = line.height() * 1.6;
    if (pos.y() < top || pos.y() > top + line.height() || pos.x() >= textLeft ||
        pos.x() < textLeft - box)
        return false;
    *block = b;
    return true;
}

void RichTextEdit::mousePressEvent(QMouseEvent *event) {
    // Set before anything else, so a caret move still queued by loadContent() does not override
    // the click.
    _caretTouched = true;
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        QTextBlock block;
        if (checkboxHit(pos, &block)) {
            // The base class does not see this press, so ticking a box leaves the caret and
            // selection where they were.
            FormatCommands::toggleChecked(this, block);
            event->accept();
            return;
        }
        if (event->modifiers() & Qt::ControlModifier) {
            const QUrl url(anchorAt(pos));
            const QString scheme = url.scheme().toLower();
            // Other schemes are not opened; the press then acts as an ordinary click.
            if (url.isValid() &&
                (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                 scheme == QLatin1String("mailto"))) {
                QDesktopServices::openUrl(url);
                event->accept();
                return;
            }
        }
    }
    QTextEdit::mousePressEvent(event);
}

void RichTextEdit::mouseMoveEvent(QMouseEvent *event) {
    // The base class goes first because it may set a cursor shape itself, which the choice below
    // has to override.
    QTextEdit::mouseMoveEvent(event);
    const QPoint pos = event->position().toPoint();
    QTextBlock block;
    const bool pointing = checkboxHit(pos, &block) ||
                          ((event->modifiers() & Qt::ControlModifier) && !anchorAt(pos).isEmpty());
    viewport()->setCursor(pointing ? Qt::PointingHandCursor : Qt::IBeamCursor);
}

void RichTextEdit::paintEvent(QPaintEvent *event) {
    QTextEdit::paintEvent(event);
    // The quote bar: QTextDocument has no block borders.
    QPainter p(viewport());
    const QPoint offset = contentOffset();
    const QColor bar = palette().color(QPalette::Mid);
    const int height = viewport()->height();
    // Starts at the block under the top edge and stops below the bottom one, so the cost depends
    // on the visible lines and not on the length of the entry.
    for (QTextBlock b = cursorForPosition(QPoint(0, 0)).block(); b.isValid(); b = b.next()) {
        const QRectF r =
            document()->documentLayout()->blockBoundingRect(b).translated(-offset.x(), -offset.y());
        if (r.top() > height)
            break;
        // The bar spans the full block height, so consecutive quote lines can read as one quote.
        if (DeltaAttr::isOn(b.blockFormat().stringProperty(DeltaAttr::property(Key::Blockquote))))
            p.fillRect(QRectF(r.left() + 2, r.top(), 4, r.height()), bar);
    }
}
