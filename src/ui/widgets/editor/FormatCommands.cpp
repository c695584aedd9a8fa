/*
 * Applies formatting by changing raw attribute values kept as properties on character and block
 * formats. Inline commands go through mutateInline(), which works on the selected spans or,
 * without a selection, on the format for the next typed text; line commands for the selection go
 * through mutateLines(), which covers each block it touches. Both change the properties first and
 * then let DocumentStyle derive the look from them. An empty raw value stands for an absent
 * attribute throughout, which is how the same setters also remove.
 */
#include "widgets/editor/FormatCommands.h"

#include "widgets/editor/DocumentStyle.h"
#include "widgets/editor/EmbedFormat.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <functional>

namespace FormatCommands {

namespace {

using Mutator = std::function<void(QTextFormat &)>;

constexpr std::array kExclusive{Key::Header, Key::List, Key::CodeBlock, Key::Blockquote};

bool isExclusive(Key key) {
    return std::find(kExclusive.begin(), kExclusive.end(), key) != kExclusive.end();
}

// An empty value clears the property instead of storing it; stringProperty() reads an absent
// property as empty, so readers need no separate test.
void setRaw(QTextFormat &f, Key key, const QString &raw) {
    if (raw.isEmpty())
        f.clearProperty(DeltaAttr::property(key));
    else
        f.setProperty(DeltaAttr::property(key), raw);
}

// The format for text typed next: an embed's identity and a stand-in's memory do not carry
// over to new characters.
QTextCharFormat typingFormat(const QTextCursor &c) {
    QTextCharFormat f = c.charFormat();
    f.clearProperty(QTextFormat::ObjectType);
    f.clearProperty(EmbedFormat::kKindProperty);
    f.clearProperty(EmbedFormat::kValueProperty);
    f.clearProperty(DeltaAttr::kOriginalCharProperty);
    return f;
}

// A stretch of text with one character format, cut to the asked range, along with the style of the
// line it is in.
struct Span {
    int from, to;
    QTextCharFormat format;
    DocumentStyle::LineStyle line;
};

// The end is exclusive. For the range 5 to 12 over fragments 0 to 8 and 8 to 15, the spans are 5
// to 8 and 8 to 12. Empty lines have no fragments and give no span.
QList<Span> spansIn(const QTextDocument *doc, int from, int to) {
    QList<Span> spans;
    for (QTextBlock b = doc->findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
        const auto line = DocumentStyle::lineStyleOf(b.blockFormat());
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const int s = qMax(from, f.position());
            const int e = qMin(to, f.position() + f.length());
            if (s < e)
                spans.append({s, e, f.charFormat(), line});
        }
    }
    return spans;
}

void mutateInline(QTextEdit *edit, const Mutator &mutate) {
    QTextDocument *doc = edit->document();
    QTextCursor c = edit->textCursor();
    if (!c.hasSelection()) {
        QTextCharFormat f = typingFormat(c);
        mutate(f);
        // Nothing in the document changes here; the editor holds the format for the characters
        // typed next.
        edit->setCurrentCharFormat(DocumentStyle::visualChar(
            f, DocumentStyle::lineStyleOf(c.blockFormat()), doc->defaultFont()));
        return;
    }
    // The spans are collected before the first write, since setting a format can split or merge
    // the fragments being walked. Their positions stay valid because formats move no text.
    const QList<Span> spans = spansIn(doc, c.selectionStart(), c.selectionEnd());
    QTextCursor w(doc);
    w.beginEditBlock();
    for (const Span &s : spans) {
        QTextCharFormat f = s.format;
        mutate(f);
        w.setPosition(s.from);
        w.setPosition(s.to, QTextCursor::KeepAnchor);
        // The whole format is replaced, not merged: a merge would keep the properties that the
        // mutator cleared.
        w.setCharFormat(DocumentStyle::visualChar(f, s.line, doc->defaultFont()));
    }
    w.endEditBlock();
}

void mutateLines(QTextEdit *edit, const std::function<void(QTextBlockFormat &)> &mutate) {
    QTextDocument *doc = edit->document();
    const QTextCursor sel = edit->textCursor();
    const int first = doc->findBlock(sel.selectionStart()).blockNumber();
    // A selection that ends right at the start of a line counts that line too.
    const int last = doc->findBlock(sel.selectionEnd()).blockNumber();
    QTextCursor w(doc);
    w.beginEditBlock();
    for (QTextBlock b = doc->findBlockByNumber(first); b.isValid() && b.blockNumber() <= last;
         b = b.next()) {
        QTextBlockFormat f = b.blockFormat();
        mutate(f);
        w.setPosition(b.position());
        w.setBlockFormat(f);
    }
    // Restyling inside the edit block makes the attribute and its look undo together.
    DocumentStyle::restyle(doc, first, last);
    w.endEditBlock();
}

// Takes the same lines as mutateLines(), so what toggleLine() tests is what setLine() then
// changes.
QList<QTextBlock> selectedBlocks(const QTextEdit *edit) {
    const QTextDocument *doc = edit->document();
    const QTextCursor sel = edit->textCursor();
    QList<QTextBlock> blocks;
    const QTextBlock last = doc->findBlock(sel.selectionEnd());
    for (QTextBlock b = doc->findBlock(sel.selectionStart()); b.isValid(); b = b.next()) {
        blocks.append(b);
        if (b == last)
            break;
    }
    return blocks;
}

} // namespace

// Empty means either that the attribute is absent or that the spans differ. A selection without
// any span, such as a lone paragraph break, gives empty as well.
QString inlineValue(const QTextEdit *edit, Key key) {
    const QTextCursor c = edit->textCursor();
    if (!c.hasSelection())
        return c.charFormat().stringProperty(DeltaAttr::property(key));
    const QList<Span> spans = spansIn(edit->document(), c.selectionStart(), c.selectionEnd());
    QString common;
    for (qsizetype i = 0; i < spans.size(); ++i) {
        const QString v = spans[i].format.stringProperty(DeltaAttr::property(key));
        if (i == 0)
            common = v;
        else if (v != common)
            return QString();
    }
    return common;
}

void setInline(QTextEdit *edit, Key key, const QString &raw) {
    mutateInline(edit, [&](QTextFormat &f) { setRaw(f, key, raw); });
}

// A mixed selection reads as empty, so the first toggle sets the value on all of it and the second
// removes it.
void toggleInline(QTextEdit *edit, Key key, const QString &raw) {
    setInline(edit, key, inlineValue(edit, key) == raw ? QString() : raw);
}

QString lineValue(const QTextEdit *edit, Key key) {
    return edit->textCursor().blockFormat().stringProperty(DeltaAttr::property(key));
}

void setLine(QTextEdit *edit, Key key, const QString &raw) {
    mutateLines(edit, [&](QTextBlockFormat &f) {
        // The loop clears the given key as well, so the new value must be set after it. Removing
        // an attribute skips the loop: taking the list off a line leaves the other exclusive
        // attributes alone.
        if (!raw.isEmpty() && isExclusive(key))
            for (Key other : kExclusive)
                setRaw(f, other, QString());
        setRaw(f, key, raw);
    });
}

void toggleLine(QTextEdit *edit, Key key, const QString &raw) {
    const QList<QTextBlock> blocks = selectedBlocks(edit);
    // The value is removed only when each line has it; with two of three lines set, the toggle
    // sets all three.
    const bool all = std::all_of(blocks.begin(), blocks.end(), [&](const QTextBlock &b) {
        return b.blockFormat().stringProperty(DeltaAttr::property(key)) == raw;
    });
    setLine(edit, key, all ? QString() : raw);
}

void indent(QTextEdit *edit, int delta) {
    mutateLines(edit, [&](QTextBlockFormat &f) {
        const auto n = DeltaAttr::numberValue(f.stringProperty(DeltaAttr::property(Key::Indent)));
        // A value that yields no number counts as 0. Each line moves from its own level within the
        // bounds: 7 plus 3 gives 8, 0 minus 1 gives 0, and level 0 is stored as no attribute.
        const int level = qBound(0, (n ? int(*n) : 0) + delta, 8);
        setRaw(f, Key::Indent, level > 0 ? QString::number(level) : QString());
    });
}

void clearFormatting(QTextEdit *edit) {
    // The key's own kind decides where it is cleared, so a character format loses inline keys and
    // a block format loses line keys.
    const auto clearAll = [](QTextFormat &f, bool line) {
        for (int k = 0; k < DeltaAttr::KeyCount; ++k)
            if (DeltaAttr::isLine(Key(k)) == line)
                setRaw(f, Key(k), QString());
        f.clearProperty(DeltaAttr::kUnknownProperty);
    };
    // Edit blocks nest, so this outer one joins the inline and the line changes into a single undo
    // step.
    QTextCursor w(edit->document());
    w.beginEditBlock();
    mutateInline(edit, [&](QTextFormat &f) { clearAll(f, false); });
    if (edit->textCursor().hasSelection())
        mutateLines(edit, [&](QTextBlockFormat &f) { clearAll(f, true); });
    w.endEditBlock();
}

void setLink(QTextEdit *edit, const QString &address) {
    const QString raw = address.isEmpty() ? QString() : DeltaAttr::rawString(address);
    QTextCursor c = edit->textCursor();
    if (c.hasSelection()) {
        setInline(edit, Key::Link, raw);
        return;
    }
    // At a caret this is the format of the character before it, except at the start of a non-empty
    // line, where it is the one after.
    const QString current = c.charFormat().stringProperty(DeltaAttr::property(Key::Link));
    if (!current.isEmpty()) {
        // The whole run that carries the same link around the caret.
        const QTextBlock b = c.block();
        int from = c.position(), to = c.position();
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const bool same =
                f.charFormat().stringProperty(DeltaAttr::property(Key::Link)) == current;
            const int s = f.position(), e = f.position() + f.length();
            if (same && e >= from && s <= to) {
                from = qMin(from, s);
                to = qMax(to, e);
            }
        }
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        // setInline() works on the editor's own selection, so the link's range is selected first
        // and stays selected afterwards.
        edit->setTextCursor(c);
        setInline(edit, Key::Link, raw);
        return;
    }
    // With no selection and no link at the caret, an empty address has nothing to remove.
    if (address.isEmpty())
        return;
    QTextCharFormat f = typingFormat(c);
    setRaw(f, Key::Link, raw);
    c.insertText(address, DocumentStyle::visualChar(f, DocumentStyle::lineStyleOf(c.blockFormat()),
                                                    edit->document()->defaultFont()));
    edit->setTextCursor(c);
}

void toggleChecked(QTextEdit *edit, const QTextBlock &block) {
    const auto value =
        DeltaAttr::stringValue(block.blockFormat().stringProperty(DeltaAttr::property(Key::List)));
    // Lines with another list value, or with none, are left as they are.
    if (value != QStringLiteral("checked") && value != QStringLiteral("unchecked"))
        return;
    QTextBlockFormat f = block.blockFormat();
    setRaw(f, Key::List,
           DeltaAttr::rawString(value == QStringLiteral("checked") ? QStringLiteral("unchecked")
                                                                   : QStringLiteral("checked")));
    QTextCursor w(edit->document());
    w.beginEditBlock();
    // Works on the block passed in, through a separate cursor, so the editor's caret and selection
    // play no part.
    w.setPosition(block.position());
    w.setBlockFormat(DocumentStyle::visualBlock(f));
    w.endEditBlock();
}

} // namespace FormatCommands
