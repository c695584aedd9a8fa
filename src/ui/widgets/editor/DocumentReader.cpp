#include "widgets/editor/DocumentReader.h"

#include "widgets/editor/DeltaAttributes.h"
#include "widgets/editor/DocumentStyle.h"
#include "widgets/editor/EmbedFormat.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace DocumentReader {

namespace {

using DeltaAttr::Attributes;
using DeltaAttr::Key;

struct Run {
    QString text;
    QString kind; // an embed when not empty
    QString valueJson;
    Attributes attributes;
};

struct Line {
    QList<Run> runs;
    Attributes attributes;
};

QString normalizedText(const QString &text) {
    if (!text.contains(QLatin1Char('\r')))
        return text;
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

QString dumpValue(const Content::Json &value) {
    return QString::fromStdString(
        value.dump(-1, ' ', false, Content::Json::error_handler_t::replace));
}

QList<Line> toLines(const Content::Delta &delta) {
    QList<Line> lines;
    Line current;
    bool open = false;
    for (const Content::DeltaOp &op : delta) {
        if (op.isEmbed()) {
            current.runs.append({QString(), op.embedKind, dumpValue(op.embedValue),
                                 DeltaAttr::fromJson(op.attributes, false)});
            open = true;
            continue;
        }
        const QString text = normalizedText(op.text);
        if (text.isEmpty())
            continue;
        const Attributes inlineAttrs = DeltaAttr::fromJson(op.attributes, false);
        qsizetype start = 0;
        while (start <= text.size()) {
            const qsizetype nl = text.indexOf(QLatin1Char('\n'), start);
            const qsizetype end = nl < 0 ? text.size() : nl;
            if (end > start) {
                current.runs.append({text.mid(start, end - start), QString(), QString(),
                                     inlineAttrs});
                open = true;
            }
            if (nl < 0)
                break;
            current.attributes = DeltaAttr::fromJson(op.attributes, true);
            lines.append(std::move(current));
            current = Line();
            open = false;
            start = nl + 1;
        }
    }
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

class FormatCache {
public:
    explicit FormatCache(const QFont &base) : _base(base) {}
    QTextCharFormat charFormat(const Attributes &a, const DocumentStyle::LineStyle &line) {
        const QString key = DeltaAttr::toJsonText(a) + QChar(u'\x01') +
                            QString::number(line.header) + (line.codeBlock ? u'c' : u'-');
        auto it = _chars.find(key);
        if (it == _chars.end()) {
            QTextCharFormat f;
            DeltaAttr::toFormat(a, f, false);
            it = _chars.insert(key, DocumentStyle::visualChar(f, line, _base));
        }
        return *it;
    }

private:
    QFont _base;
    QHash<QString, QTextCharFormat> _chars;
};

QTextBlockFormat blockFormatOf(const Attributes &a) {
    QTextBlockFormat f;
    DeltaAttr::toFormat(a, f, true);
    return DocumentStyle::visualBlock(f);
}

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
    document->clear();
    FormatCache cache(document->defaultFont());
    QTextCursor c(document);
    c.beginEditBlock();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line &line = lines[i];
        const QTextBlockFormat bf = blockFormatOf(line.attributes);
        const DocumentStyle::LineStyle style = DocumentStyle::lineStyleOf(bf);
        const QTextCharFormat plain = cache.charFormat(Attributes(), style);
        if (i == 0) {
            c.setBlockFormat(bf);
            c.setBlockCharFormat(plain);
        } else {
            c.insertBlock(bf, plain);
        }
        for (const Run &run : line.runs)
            insertRun(c, run, cache.charFormat(run.attributes, style));
    }
    c.endEditBlock();
    DocumentStyle::restyle(document, 0, document->blockCount() - 1);
}

void loadPlainText(QTextDocument *document, const QString &text) {
    Content::Delta delta{Content::DeltaOp::textRun(text)};
    load(document, delta);
}

void insert(QTextCursor &cursor, const Content::Delta &delta) {
    QTextDocument *doc = cursor.document();
    cursor.beginEditBlock();
    if (cursor.hasSelection())
        cursor.removeSelectedText();
    const int firstBlock = cursor.blockNumber();
    FormatCache cache(doc->defaultFont());
    const DocumentStyle::LineStyle style; // restyled below once the lines are final
    for (const Content::DeltaOp &op : delta) {
        if (op.isEmbed()) {
            insertRun(cursor,
                      {QString(), op.embedKind, dumpValue(op.embedValue),
                       DeltaAttr::fromJson(op.attributes, false)},
                      cache.charFormat(DeltaAttr::fromJson(op.attributes, false), style));
            continue;
        }
        const QString text = normalizedText(op.text);
        const QTextCharFormat format =
            cache.charFormat(DeltaAttr::fromJson(op.attributes, false), style);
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
                const bool kindGiven = !pasted[Key::Header].isEmpty() ||
                                       !pasted[Key::List].isEmpty() ||
                                       !pasted[Key::CodeBlock].isEmpty() ||
                                       !pasted[Key::Blockquote].isEmpty();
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
                cursor.setBlockFormat(DocumentStyle::visualBlock(first));
            }
            cursor.insertBlock(own, cursor.blockCharFormat());
        }
    }
    DocumentStyle::restyle(doc, firstBlock, cursor.blockNumber());
    cursor.endEditBlock();
}

} // namespace DocumentReader
