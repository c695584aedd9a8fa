// Keyboard behaviour of RichTextEdit: the shortcuts and the line rules of the reference editor.
#include "widgets/editor/DeltaAttributes.h"
#include "widgets/editor/DocumentStyle.h"
#include "widgets/editor/EmbedFormat.h"
#include "widgets/editor/FormatCommands.h"
#include "widgets/editor/RichTextEdit.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>

using DeltaAttr::Key;

namespace {

QString prop(const QTextFormat &f, Key key) {
    return f.stringProperty(DeltaAttr::property(key));
}

void setProp(QTextFormat &f, Key key, const QString &raw) {
    if (raw.isEmpty())
        f.clearProperty(DeltaAttr::property(key));
    else
        f.setProperty(DeltaAttr::property(key), raw);
}

} // namespace

void RichTextEdit::keyPressEvent(QKeyEvent *event) {
    _caretTouched = true;
    if (!handleKey(event))
        QTextEdit::keyPressEvent(event);
    settle();
}

void RichTextEdit::inputMethodEvent(QInputMethodEvent *event) {
    QTextEdit::inputMethodEvent(event);
    settle();
}

bool RichTextEdit::handleKey(QKeyEvent *event) {
    const Qt::KeyboardModifiers mods =
        event->modifiers() &
        (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    const int key = event->key();
    if (mods == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_Z:
            undo();
            return true;
        case Qt::Key_Y:
            redo();
            return true;
        case Qt::Key_B:
            FormatCommands::toggleInline(this, Key::Bold, QStringLiteral("true"));
            return true;
        case Qt::Key_I:
            FormatCommands::toggleInline(this, Key::Italic, QStringLiteral("true"));
            return true;
        case Qt::Key_U:
            FormatCommands::toggleInline(this, Key::Underline, QStringLiteral("true"));
            return true;
        case Qt::Key_K:
            emit linkRequested();
            return true;
        case Qt::Key_F:
            emit findRequested();
            return true;
        case Qt::Key_Tab:
            // NOLINTNEXTLINE(bugprone-parent-virtual-call): QTextEdit's own would type a tab
            QWidget::focusNextPrevChild(true);
            return true;
        default:
            break;
        }
    }
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        if (key == Qt::Key_Z) {
            redo();
            return true;
        }
        if (key == Qt::Key_Backtab || key == Qt::Key_Tab) {
            // NOLINTNEXTLINE(bugprone-parent-virtual-call): QTextEdit's own would type a tab
            QWidget::focusNextPrevChild(false);
            return true;
        }
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
        (mods == Qt::NoModifier || mods == Qt::ShiftModifier)) {
        enterLine();
        return true;
    }
    if (key == Qt::Key_Backspace && mods == Qt::NoModifier)
        return backspaceAtLineStart();
    const QTextCursor c = textCursor();
    const bool multiLine = c.hasSelection() && document()->findBlock(c.selectionStart()) !=
                                                   document()->findBlock(c.selectionEnd());
    const QTextBlockFormat bf = c.blockFormat();
    if (key == Qt::Key_Tab && mods == Qt::NoModifier) {
        const bool atListStart = !prop(bf, Key::List).isEmpty() && c.atBlockStart();
        if (multiLine || atListStart || (!prop(bf, Key::List).isEmpty() && c.hasSelection())) {
            FormatCommands::indent(this, 1);
            return true;
        }
        return false; // a tab character
    }
    if (key == Qt::Key_Backtab || (key == Qt::Key_Tab && mods == Qt::ShiftModifier)) {
        if (multiLine || !prop(bf, Key::List).isEmpty() || !prop(bf, Key::Indent).isEmpty())
            FormatCommands::indent(this, -1);
        else
            // NOLINTNEXTLINE(bugprone-parent-virtual-call): QTextEdit's own would type a tab
            QWidget::focusNextPrevChild(false);
        return true;
    }
    return false;
}

// Enter as in the reference editor: the new line keeps the line's attributes, except that a
// heading ends at its end, a checked item is followed by an unchecked one, and Enter on an
// empty list item leaves the list. Inline attributes other than code and link carry on.
void RichTextEdit::enterLine() {
    QTextCursor c = textCursor();
    c.beginEditBlock();
    if (c.hasSelection())
        c.removeSelectedText();
    QTextBlockFormat current = c.blockFormat();
    const QString list = prop(current, Key::List);
    if (!list.isEmpty() && c.block().length() == 1) {
        setProp(current, Key::List, QString());
        setProp(current, Key::Indent, QString());
        c.setBlockFormat(DocumentStyle::visualBlock(current));
        DocumentStyle::restyle(document(), c.blockNumber(), c.blockNumber());
        c.endEditBlock();
        setTextCursor(c);
        return;
    }
    QTextBlockFormat next = current;
    if (!prop(current, Key::Header).isEmpty() && c.atBlockEnd())
        setProp(next, Key::Header, QString());
    if (DeltaAttr::stringValue(list) == QStringLiteral("checked"))
        setProp(next, Key::List, DeltaAttr::rawString(QStringLiteral("unchecked")));
    next = DocumentStyle::visualBlock(next);

    QTextCharFormat typing = c.charFormat();
    for (const int p : {int(QTextFormat::ObjectType), EmbedFormat::kKindProperty,
                        EmbedFormat::kValueProperty, DeltaAttr::kOriginalCharProperty,
                        DeltaAttr::property(Key::Code), DeltaAttr::property(Key::Link)})
        typing.clearProperty(p);
    typing = DocumentStyle::visualChar(typing, DocumentStyle::lineStyleOf(next),
                                       document()->defaultFont());
    c.insertBlock(next, typing);
    DocumentStyle::restyle(document(), c.blockNumber() - 1, c.blockNumber());
    c.setCharFormat(typing);
    c.endEditBlock();
    setTextCursor(c);
    ensureCursorVisible();
}

// Backspace at the start of a line: an indent goes first, then a list; otherwise the line
// joins the one above and keeps its own attributes (its line end is the one that remains).
bool RichTextEdit::backspaceAtLineStart() {
    QTextCursor c = textCursor();
    if (c.hasSelection() || !c.atBlockStart())
        return false;
    const QTextBlockFormat own = c.blockFormat();
    if (!prop(own, Key::Indent).isEmpty()) {
        FormatCommands::indent(this, -1);
        return true;
    }
    if (!prop(own, Key::List).isEmpty()) {
        FormatCommands::setLine(this, Key::List, QString());
        return true;
    }
    if (c.blockNumber() == 0)
        return false;
    c.beginEditBlock();
    c.deletePreviousChar();
    c.setBlockFormat(DocumentStyle::visualBlock(own));
    DocumentStyle::restyle(document(), c.blockNumber(), c.blockNumber());
    c.endEditBlock();
    setTextCursor(c);
    return true;
}
