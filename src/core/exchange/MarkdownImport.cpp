/*
 * Turns Markdown into an entry document in two independent steps. A leading YAML block is cut off
 * and read into typed fields, and the body is run through md4c, whose callbacks feed a
 * DeltaBuilder in document order. Between callbacks the converter keeps stacks of open lists,
 * items and spans, from which it works out the style of the next piece of text or line. A line
 * gets its style when it ends, so block state has to stay set until the block's last line is
 * closed.
 */
#include "exchange/MarkdownImport.h"

#include "exchange/DeltaBuilder.h"
#include "exchange/InlineHtml.h"

#include <QRegularExpression>
#include <md4c.h>
#include <yaml-cpp/yaml.h>

#include <vector>

using Exchange::DeltaBuilder;
using Exchange::ImportError;
using Exchange::InlineStyle;
using Exchange::LineStyle;

namespace MarkdownImport {

namespace {

ImportError badFrontMatter(const QString &origin) {
    return ImportError(ErrorText(
        QT_TRANSLATE_NOOP("Errors", "The front matter of %1 is not valid YAML."), {origin}));
}

ImportError badDate(const QString &origin) {
    return ImportError(
        ErrorText(QT_TRANSLATE_NOOP("Errors", "A date in the front matter of %1 does not read."),
                  {origin}));
}

// "2024-03-05", "2024-03-05T08:30:00+01:00", "2024-03-05 08:30".
std::optional<QDateTime> readDateTime(QString text) {
    text = text.trimmed();
    // Index 10 is the character right after a "yyyy-MM-dd" date, so "2024-03-05 08:30" becomes
    // "2024-03-05T08:30". The size test also keeps the index in range.
    if (text.size() > 10 && text[10] == QLatin1Char(' '))
        text[10] = QLatin1Char('T');
    // Ten characters can only be a date alone. startOfDay() gives its first valid local moment,
    // which is not midnight where a clock change skips that hour.
    if (text.size() == 10) {
        const QDate day = QDate::fromString(text, Qt::ISODate);
        return day.isValid() ? std::optional(day.startOfDay()) : std::nullopt;
    }
    QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!at.isValid())
        return std::nullopt;
    return at;
}

} // namespace

// A block that opens but never closes is not front matter: the text comes back whole as the body,
// without an error. Errors are thrown only once both delimiter lines are found.
Split splitFrontMatter(const QString &text, const QString &origin) {
    Split out;
    QString rest = text;
    // A byte-order mark would keep the opening "---" from matching at the very start.
    if (rest.startsWith(QChar(0xFEFF)))
        rest.remove(0, 1);
    // Without the multiline option "^" matches only at the start of the text, so a "---" line
    // further down stays part of the body.
    static const QRegularExpression open(QStringLiteral("^---[ \\t]*\\r?\\n"));
    static const QRegularExpression close(QStringLiteral("^(---|\\.\\.\\.)[ \\t]*(\\r?\\n|$)"),
                                          QRegularExpression::MultilineOption);
    const auto opened = open.match(rest);
    if (!opened.hasMatch()) {
        out.body = rest;
        return out;
    }
    // For "---\ntitle: A\n---\nHi" the opening match is 4 characters long, the closing one spans 9
    // to 13 of the remainder, the YAML is "title: A\n" and the body "Hi".
    const QString inner = rest.mid(opened.capturedLength());
    const auto closed = close.match(inner);
    if (!closed.hasMatch()) {
        out.body = rest;
        return out;
    }
    const QString yaml = inner.left(closed.capturedStart());
    out.body = inner.mid(closed.capturedEnd());

    YAML::Node root;
    try {
        root = YAML::Load(yaml.toStdString());
    } catch (const YAML::Exception &) {
        throw badFrontMatter(origin);
    }
    // An empty block, or one holding only comments, loads as a null node. That is valid and leaves
    // the fields unset.
    if (root.IsNull())
        return out;
    if (!root.IsMap())
        throw badFrontMatter(origin);
    // Has three outcomes: absent for a missing or null key, an empty string for a list or map, and
    // otherwise the scalar's text as written. The empty string makes a nested value under a date
    // key fail as unreadable instead of passing as missing.
    const auto scalar = [&root](const char *key) -> std::optional<QString> {
        const YAML::Node node = root[key];
        if (!node || node.IsNull())
            return std::nullopt;
        if (!node.IsScalar())
            return QString();
        return QString::fromStdString(node.Scalar());
    };
    if (const auto date = scalar("date")) {
        const auto at = readDateTime(*date);
        if (!at)
            throw badDate(origin);
        // The parsed moment serves only to validate. The day comes from the first ten characters,
        // so "2024-03-05T00:30:00+09:00" stays 5 March even where local time is still 4 March.
        out.front.day = QDate::fromString(date->trimmed().left(10), Qt::ISODate);
    }
    if (const auto title = scalar("title"))
        out.front.title = *title;
    // Pairing each key with a pointer to its field lets one loop fill both. Unlike the day, these
    // are instants and are converted to local time.
    for (const auto &[key, slot] : {std::pair{"created", &out.front.created},
                                    std::pair{"updated", &out.front.updated}}) {
        if (const auto value = scalar(key)) {
            const auto at = readDateTime(*value);
            if (!at)
                throw badDate(origin);
            *slot = at->toLocalTime();
        }
    }
    return out;
}

namespace {

// Carries the state md4c's callbacks share during one parse. Block callbacks change list, quote,
// heading and code state, span callbacks change the style stack, and the text callback writes with
// whatever is current.
class Converter {
public:
    Converter(const PictureResolver &pictures, Exchange::ImportSource &notes)
        : _pictures(pictures), _notes(notes), _html(notes) {}

    Content::Delta run(const QByteArray &utf8) {
        MD_PARSER parser{};
        parser.abi_version = 0;
        // With HTML blocks turned off, raw tags arrive as inline HTML text inside paragraphs, so
        // html() is the one place that handles them.
        parser.flags = MD_FLAG_STRIKETHROUGH | MD_FLAG_TASKLISTS | MD_FLAG_NOHTMLBLOCKS;
        parser.enter_block = &Converter::enterBlock;
        parser.leave_block = &Converter::leaveBlock;
        parser.enter_span = &Converter::enterSpan;
        parser.leave_span = &Converter::leaveSpan;
        parser.text = &Converter::onText;
        // The parse is synchronous: the callbacks have run by the time finish() is called. They
        // return 0 throughout, since a non-zero value would stop md4c early.
        md_parse(utf8.constData(), MD_SIZE(utf8.size()), &parser, this);
        return _out.finish();
    }

private:
    struct Item {
        QString list;
        int indent = 0;
        int linesAtStart = 0;
    };

    // md4c is a C library and takes plain functions, so the callbacks are static and get the
    // converter back from the user pointer.
    static Converter &self(void *userdata) { return *static_cast<Converter *>(userdata); }

    // An attribute's text is not null-terminated; its size marks the end.
    static QString textOf(const MD_ATTRIBUTE &attr) {
        return QString::fromUtf8(attr.text, qsizetype(attr.size));
    }

    // The innermost open item decides list and indent. Inside a code block the list is left out,
    // so code within an item ends as code lines and not as bullets.
    LineStyle lineStyle() const {
        LineStyle s;
        s.header = _header;
        s.codeBlock = _codeBlock;
        if (_codeBlock)
            s.codeLanguage = _codeLanguage;
        s.blockquote = _quoteDepth > 0;
        if (!_items.empty() && !_codeBlock) {
            s.list = _items.back().list;
            s.indent = _items.back().indent;
        }
        return s;
    }

    // The top of the stack already includes the outer spans; styles from HTML tags are laid over
    // it.
    InlineStyle inlineStyle() const {
        InlineStyle s = _spans.empty() ? InlineStyle() : _spans.back();
        _html.applyTo(s);
        return s;
    }

    // Each entry copies the one below before changing it. In "**a *b* c**" the stack holds bold,
    // then bold with italic, and one pop restores bold for "c".
    void pushSpan(const std::function<void(InlineStyle &)> &change) {
        InlineStyle s = _spans.empty() ? InlineStyle() : _spans.back();
        change(s);
        _spans.push_back(s);
    }

    static int enterBlock(MD_BLOCKTYPE type, void *detail, void *userdata) {
        Converter &c = self(userdata);
        switch (type) {
        case MD_BLOCK_UL:
        case MD_BLOCK_OL:
            // Items of a tight list come without paragraph events, so the parent item's line can
            // still be open here. It must end with the parent's style before the nested list
            // changes the state.
            c._out.endLineIfOpen(c.lineStyle());
            c._lists.push_back(type == MD_BLOCK_OL);
            break;
        case MD_BLOCK_LI: {
            c._out.endLineIfOpen(c.lineStyle());
            const auto *li = static_cast<MD_BLOCK_LI_DETAIL *>(detail);
            Item item;
            if (li->is_task)
                item.list = li->task_mark == ' ' ? QStringLiteral("unchecked")
                                                 : QStringLiteral("checked");
            else
                item.list = !c._lists.empty() && c._lists.back() ? QStringLiteral("ordered")
                                                                 : QStringLiteral("bullet");
            // Zero-based depth: an item of an outer list has one list open and gets 0, an item one
            // list deeper gets 1.
            item.indent = int(c._lists.size()) - 1;
            // Taken after the previous line was ended, so a later difference means that this item
            // produced a line of its own.
            item.linesAtStart = c._out.lines();
            c._items.push_back(item);
            break;
        }
        case MD_BLOCK_QUOTE:
            c._out.endLineIfOpen(c.lineStyle());
            ++c._quoteDepth;
            break;
        case MD_BLOCK_H:
            c._out.endLineIfOpen(c.lineStyle());
            c._header = int(static_cast<MD_BLOCK_H_DETAIL *>(detail)->level);
            break;
        case MD_BLOCK_CODE:
            c._out.endLineIfOpen(c.lineStyle());
            c._codeBlock = true;
            // The whole info string after the fence is kept, not just its first word. It is
            // overwritten on each code block, which is why leaving one does not clear it.
            c._codeLanguage = textOf(static_cast<MD_BLOCK_CODE_DETAIL *>(detail)->info).trimmed();
            break;
        case MD_BLOCK_HR:
            c._out.endLineIfOpen(c.lineStyle());
            c._out.text(Exchange::dividerText());
            // A rule holds no text events, so its line is written and ended here and leaveBlock()
            // has nothing to do for it.
            c._out.endLine(c.lineStyle());
            break;
        case MD_BLOCK_P:
            c._out.endLineIfOpen(c.lineStyle());
            break;
        default:
            break;
        }
        return 0;
    }

    // Mirrors enterBlock(). Lines are ended before the state is undone, otherwise the last line of
    // a quote, heading or item would lose its style.
    static int leaveBlock(MD_BLOCKTYPE type, void *, void *userdata) {
        Converter &c = self(userdata);
        switch (type) {
        case MD_BLOCK_UL:
        case MD_BLOCK_OL:
            c._lists.pop_back();
            break;
        case MD_BLOCK_LI:
            // An item with nothing in it is still a line of the list.
            c._out.endLineIfOpen(c.lineStyle());
            // Must run before the pop, because lineStyle() still needs this item to give the empty
            // line its list and indent.
            if (c._out.lines() == c._items.back().linesAtStart)
                c._out.endLine(c.lineStyle());
            c._items.pop_back();
            break;
        case MD_BLOCK_QUOTE:
            c._out.endLineIfOpen(c.lineStyle());
            --c._quoteDepth;
            break;
        case MD_BLOCK_H:
            // Ends the line unconditionally, so a heading without text still yields a heading
            // line.
            c._out.endLine(c.lineStyle());
            c._header = 0;
            break;
        case MD_BLOCK_CODE:
            c._out.endLineIfOpen(c.lineStyle());
            c._codeBlock = false;
            break;
        case MD_BLOCK_P:
            c._out.endLineIfOpen(c.lineStyle());
            break;
        default:
            break;
        }
        return 0;
    }

    static int enterSpan(MD_SPANTYPE type, void *detail, void *userdata) {
        Converter &c = self(userdata);
        switch (type) {
        case MD_SPAN_EM:
            c.pushSpan([](InlineStyle &s) { s.italic = true; });
            break;
        case MD_SPAN_STRONG:
            c.pushSpan([](InlineStyle &s) { s.bold = true; });
            break;
        case MD_SPAN_DEL:
            c.pushSpan([](InlineStyle &s) { s.strike = true; });
            break;
        case MD_SPAN_CODE:
            c.pushSpan([](InlineStyle &s) { s.code = true; });
            break;
        case MD_SPAN_A: {
            const QString href = textOf(static_cast<MD_SPAN_A_DETAIL *>(detail)->href);
            c.pushSpan([&href](InlineStyle &s) { s.link = href; });
            break;
        }
        case MD_SPAN_IMG:
            // Images can nest inside alternative text. Only the outermost one is embedded; the
            // counter keeps the text silent until that one closes.
            if (c._inImage++ == 0)
                c.picture(textOf(static_cast<MD_SPAN_IMG_DETAIL *>(detail)->src));
            break;
        default:
            // Spans without a style of their own still push a copy, so that the pop in leaveSpan()
            // stays balanced.
            c._spans.push_back(c._spans.empty() ? InlineStyle() : c._spans.back());
            break;
        }
        return 0;
    }

    static int leaveSpan(MD_SPANTYPE type, void *, void *userdata) {
        Converter &c = self(userdata);
        // Images push no style on entry, so they must not pop one.
        if (type == MD_SPAN_IMG)
            --c._inImage;
        else if (!c._spans.empty())
            c._spans.pop_back();
        return 0;
    }

    static int onText(MD_TEXTTYPE type, const MD_CHAR *text, MD_SIZE size, void *userdata) {
        Converter &c = self(userdata);
        if (c._inImage > 0)
            return 0; // the alternative text of a picture
        const QString piece = QString::fromUtf8(text, qsizetype(size));
        switch (type) {
        case MD_TEXT_BR:
        case MD_TEXT_SOFTBR:
            c._out.endLine(c.lineStyle());
            break;
        case MD_TEXT_NULLCHAR:
            // CommonMark asks for U+FFFD in place of a null character.
            c.put(QString(QChar(0xFFFD)));
            break;
        case MD_TEXT_ENTITY:
            c.put(Exchange::decodeEntity(piece));
            break;
        case MD_TEXT_HTML:
            c.html(piece);
            break;
        default:
            c.put(piece);
            break;
        }
        return 0;
    }

    // Text that may hold line breaks (a code block's lines arrive with theirs).
    void put(const QString &text) {
        // "a\n\nb\n" writes "a", ends its line, ends an empty line, writes "b" and ends its line.
        // Text after the last break stays open for whatever follows.
        qsizetype start = 0;
        while (start < text.size()) {
            const qsizetype nl = text.indexOf(QLatin1Char('\n'), start);
            const QString piece = text.mid(start, nl < 0 ? -1 : nl - start);
            if (!piece.isEmpty())
                _out.text(piece, inlineStyle());
            if (nl < 0)
                break;
            _out.endLine(lineStyle());
            start = nl + 1;
        }
    }

    void html(const QString &tag) {
        const Exchange::InlineHtml::Tag read = _html.read(tag);
        switch (read.kind) {
        case Exchange::InlineHtml::Tag::Style:
            // Nothing is written for a style tag; inlineStyle() picks its effect up through _html
            // at the next text.
            break;
        case Exchange::InlineHtml::Tag::LineBreak:
            _out.endLine(lineStyle());
            break;
        case Exchange::InlineHtml::Tag::Picture:
            picture(read.source, read.sizeSuffix);
            break;
        case Exchange::InlineHtml::Tag::Unknown:
            put(tag);
            break;
        }
    }

    void picture(const QString &address, const QString &sizeSuffix = {}) {
        // Calling an empty std::function would throw, so without a resolver pictures are dropped.
        const std::optional<QString> reference = _pictures ? _pictures(address) : std::nullopt;
        if (!reference)
            return;
        _out.embed(QStringLiteral("image"), Content::Json((*reference + sizeSuffix).toStdString()),
                   inlineStyle());
    }

    // The resolver and the notes are only referenced and must outlive the converter, which
    // toDelta() keeps within its own call.
    const PictureResolver &_pictures;
    Exchange::ImportSource &_notes;
    Exchange::InlineHtml _html;
    DeltaBuilder _out;
    std::vector<InlineStyle> _spans;
    std::vector<bool> _lists; // ordered?
    std::vector<Item> _items;
    int _quoteDepth = 0;
    int _header = 0;
    bool _codeBlock = false;
    QString _codeLanguage;
    int _inImage = 0;
};

} // namespace

Content::Delta toDelta(const QString &markdown, const PictureResolver &pictures,
                       Exchange::ImportSource &notes) {
    Converter converter(pictures, notes);
    // The temporary UTF-8 bytes live until run() returns, as md4c's pointers into them require.
    return converter.run(markdown.toUtf8());
}

} // namespace MarkdownImport
