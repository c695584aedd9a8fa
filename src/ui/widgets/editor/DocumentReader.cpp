#include "widgets/editor/DocumentReader.h"

#include "widgets/editor/DeltaAttributes.h"
#include "widgets/editor/DeltaWriter.h"
#include "widgets/editor/DocumentStyle.h"
#include "widgets/editor/EmbedFormat.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <unordered_map>

namespace DocumentReader {

namespace {

using DeltaAttr::Attributes;
using DeltaAttr::Key;

using Json = Content::Json;

// Runs and lines point at the operations' attribute objects; the formats are made once per
// distinct attribute object text.
struct Run {
    QString text;
    QString kind; // an embed when not empty
    QString valueJson;
    const Json *attributes;
};

// The attributes stay null for a last line that had no break to carry them. The pointers here and
// in the runs lead into the Delta, which must outlive the lines.
struct Line {
    QList<Run> runs;
    const Json *attributes = nullptr;
};

QString normalizedText(const QString &text) {
    if (!text.contains(QLatin1Char('\r')))
        return text;
    QString t = text;
    // Pairs go first: replacing single carriage returns before them would turn one "\r\n" into two
    // line breaks.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// Invalid UTF-8 is replaced, because the default error handler of dump would throw on it.
QString dumpValue(const Content::Json &value) {
    return QString::fromStdString(
        value.dump(-1, ' ', false, Content::Json::error_handler_t::replace));
}

// Collects runs until a break closes the line. "a\nb", an embed and then "\n" give two lines: "a",
// and "b" with the embed. The second takes its line attributes from the last operation.
QList<Line> toLines(const Content::Delta &delta) {
    QList<Line> lines;
    Line current;
    bool open = false;
    for (const Content::DeltaOp &op : delta) {
        if (op.isEmbed()) {
            current.runs.append(
                {QString(), op.embedKind, dumpValue(op.embedValue), &op.attributes});
            open = true;
            continue;
        }
        const QString text = normalizedText(op.text);
        if (text.isEmpty())
            continue;
        qsizetype start = 0;
        // Start may equal the size after a closing break; the search then finds nothing, no run is
        // added and the loop ends.
        while (start <= text.size()) {
            const qsizetype nl = text.indexOf(QLatin1Char('\n'), start);
            const qsizetype end = nl < 0 ? text.size() : nl;
            if (end > start) {
                current.runs.append(
                    {start == 0 && end == text.size() ? text : text.mid(start, end - start),
                     QString(), QString(), &op.attributes});
                open = true;
            }
            if (nl < 0)
                break;
            current.attributes = &op.attributes;
            lines.append(std::move(current));
            current = Line();
            open = false;
            start = nl + 1;
        }
    }
    // Content after the last break still becomes a line, and an empty Delta gives one empty line.
    // "a\n" gives one line, not two, because nothing is open after its break.
    if (open || lines.isEmpty())
        lines.append(std::move(current));
    return lines;
}

// QTextCursor::insertText turns these into block breaks.
bool isBreaking(QChar c) {
    const char16_t u = c.unicode();
    return u == 0x2029 || u == 0xFDD0 || u == 0xFDD1;
}

QChar standIn(QChar c) {
    return c.unicode() == 0x2029 ? QChar(QChar::LineSeparator) : QChar(QChar::ReplacementCharacter);
}

// Null, a value that is not an object and an empty object share the empty key, as none of them
// brings attributes.
std::string keyOf(const Json *attributes) {
    return attributes && attributes->is_object() && !attributes->empty()
               ? attributes->dump(-1, ' ', false, Json::error_handler_t::replace)
               : std::string();
}

class FormatCache {
public:
    explicit FormatCache(const QFont &base) : _base(base) {}
    QTextCharFormat charFormat(const Json *attributes, const DocumentStyle::LineStyle &line) {
        std::string key = keyOf(attributes);
        // The look of a run also depends on its line, so the header level and code flag join the
        // key: {"bold":true} on a level 2 header becomes {"bold":true}2-. Levels stop at 6, so the
        // level stays one character.
        key += char('0' + line.header);
        key += line.codeBlock ? 'c' : '-';
        auto it = _chars.find(key);
        if (it == _chars.end()) {
            QTextCharFormat f;
            if (attributes)
                DeltaAttr::toFormat(DeltaAttr::fromJson(*attributes, false), f, false);
            it = _chars.emplace(std::move(key), DocumentStyle::visualChar(f, line, _base)).first;
        }
        return it->second;
    }
    // Needs no line style in its key, since a block's look follows from its own attributes alone.
    QTextBlockFormat blockFormat(const Json *attributes) {
        std::string key = keyOf(attributes);
        auto it = _blocks.find(key);
        if (it == _blocks.end()) {
            QTextBlockFormat f;
            if (attributes)
                DeltaAttr::toFormat(DeltaAttr::fromJson(*attributes, true), f, true);
            it = _blocks.emplace(std::move(key), DocumentStyle::visualBlock(f)).first;
        }
        return it->second;
    }

private:
    QFont _base;
    std::unordered_map<std::string, QTextCharFormat> _chars;
    std::unordered_map<std::string, QTextBlockFormat> _blocks;
};

void insertRun(QTextCursor &c, const Run &run, const QTextCharFormat &format) {
    if (run.kind.isEmpty())
        insertText(c, run.text, format);
    else
        c.insertText(QString(EmbedFormat::kCharacter),
                     EmbedFormat::make(run.kind, run.valueJson, format));
}

} // namespace

void insertText(QTextCursor &cursor, const QString &text, const QTextCharFormat &format) {
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isBreaking(text[i]))
            continue;
        if (i > start)
            cursor.insertText(text.mid(start, i - start), format);
        QTextCharFormat kept = format;
        kept.setProperty(DeltaAttr::kOriginalCharProperty, int(text[i].unicode()));
        cursor.insertText(QString(standIn(text[i])), kept);
        start = i + 1;
    }
    if (start < text.size())
        cursor.insertText(start == 0 ? text : text.mid(start), format);
}

void load(QTextDocument *document, const Content::Delta &delta) {
    const QList<Line> lines = toLines(delta);
    FormatCache cache(document->defaultFont());
    QTextCursor c(document);
    c.beginEditBlock();
    document->clear();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line &line = lines[i];
        const QTextBlockFormat bf = cache.blockFormat(line.attributes);
        const DocumentStyle::LineStyle style = DocumentStyle::lineStyleOf(bf);
        // Serves as the block's own character format, so text typed into an empty header line
        // looks like a header.
        const QTextCharFormat plain = cache.charFormat(nullptr, style);
        // A cleared document already has one block, which takes the first line; inserting a block
        // for it too would leave an empty line on top.
        if (i > 0)
            c.insertBlock(bf, plain);
        for (const Run &run : line.runs)
            insertRun(c, run, cache.charFormat(run.attributes, style));
        if (i == 0) {
            // After the text: a first change that only inserts lets the layout treat the load
            // as a whole new document and lay it out lazily, as it does for setPlainText.
            c.setBlockFormat(bf);
            c.setBlockCharFormat(plain);
        }
    }
    // Grouping looks at neighbouring lines, so it waits until all blocks exist. No restyle is
    // needed, as the cached formats already hold the visible properties.
    DocumentStyle::relist(document, 0, document->blockCount() - 1);
    c.endEditBlock();
    // Written on each load, also as false, so that the value from an earlier entry does not
    // linger.
    document->setProperty(DeltaWriter::kClosingEmbedProperty,
                          !delta.isEmpty() && delta.last().isEmbed());
}

// Takes the same route as a Delta, so line endings are normalized and block-breaking characters
// are kept.
void loadPlainText(QTextDocument *document, const QString &text) {
    Content::Delta delta{Content::DeltaOp::textRun(text)};
    load(document, delta);
}

void insert(QTextCursor &cursor, const Content::Delta &delta) {
    QTextDocument *doc = cursor.document();
    // Removing the selection, inserting and restyling form one undo step.
    cursor.beginEditBlock();
    if (cursor.hasSelection())
        cursor.removeSelectedText();
    // Read after the removal, which can join blocks and move the cursor to an earlier one.
    const int firstBlock = cursor.blockNumber();
    FormatCache cache(doc->defaultFont());
    const DocumentStyle::LineStyle style; // restyled below once the lines are final
    for (const Content::DeltaOp &op : delta) {
        if (op.isEmbed()) {
            insertRun(cursor, {QString(), op.embedKind, dumpValue(op.embedValue), &op.attributes},
                      cache.charFormat(&op.attributes, style));
            continue;
        }
        const QString text = normalizedText(op.text);
        const QTextCharFormat format = cache.charFormat(&op.attributes, style);
        // There is one break fewer than there are parts: "\n" splits into two empty parts and so
        // gives one break and no text.
        const QStringList parts = text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (!parts[i].isEmpty())
                insertText(cursor, parts[i], format);
            if (i + 1 == parts.size())
                break;
            // The split line keeps its own attributes; pasted ones are laid over them (a
            // pasted kind of line replaces the kind it had).
            const QTextBlockFormat own = cursor.blockFormat();
            const Attributes pasted = DeltaAttr::fromJson(op.attributes, true);
            if (!pasted.isEmpty()) {
                Attributes merged = DeltaAttr::fromFormat(own, true);
                // The four kinds of line replace one another. A pasted list on a header line also
                // copies the empty header value and so clears it, while a pasted indent alone
                // leaves the header in place.
                const bool kindGiven =
                    !pasted[Key::Header].isEmpty() || !pasted[Key::List].isEmpty() ||
                    !pasted[Key::CodeBlock].isEmpty() || !pasted[Key::Blockquote].isEmpty();
                for (int k = 0; k < DeltaAttr::KeyCount; ++k) {
                    const bool kindKey = k == Key::Header || k == Key::List ||
                                         k == Key::CodeBlock || k == Key::Blockquote;
                    if (!pasted.known[size_t(k)].isEmpty() || (kindGiven && kindKey))
                        merged.known[size_t(k)] = pasted.known[size_t(k)];
                }
                for (auto it = pasted.unknown.begin(); it != pasted.unknown.end(); ++it)
                    merged.unknown[it.key()] = it.value();
                QTextBlockFormat first = own;
                DeltaAttr::toFormat(merged, first, true);
                // Set before the split, while the cursor is still in the first half. The block
                // inserted next gets the line's former format, and later parts go into it.
                cursor.setBlockFormat(DocumentStyle::visualBlock(first));
            }
            cursor.insertBlock(own, cursor.blockCharFormat());
        }
    }
    // Runs were made with a default line style, so this gives text pasted into a header or code
    // line its proper look and regroups the lists.
    DocumentStyle::restyle(doc, firstBlock, cursor.blockNumber());
    cursor.endEditBlock();
}

} // namespace DocumentReader
