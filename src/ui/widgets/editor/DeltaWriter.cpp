/*
 * Turns document content into compact Delta JSON in two stages: a block becomes a list of pieces
 * holding already escaped text or embed JSON, and an assembler then joins pieces into insert
 * operations. Writing the whole document keeps the pieces as user data on their blocks and reuses
 * them until a contentsChange signal drops them, while writing a range builds them afresh. Since
 * merging happens in the second stage, one operation can span several blocks although the cache
 * works per block.
 */
#include "widgets/editor/DeltaWriter.h"

#include "widgets/editor/DeltaAttributes.h"
#include "widgets/editor/EmbedFormat.h"

#include <QTextBlock>
#include <QTextDocument>

namespace {

struct Piece {
    QString attributes; // compact JSON object text, or empty
    QString kind;       // an embed when not empty
    QString body;       // escaped text without quotes, or the embed's value JSON
};

// The text block owns its user data and deletes it when it is replaced or the block goes away, so
// nothing here frees it.
class BlockPieces : public QTextBlockUserData {
public:
    QList<Piece> pieces;
};

// Takes document positions, not offsets into the fragment: for a fragment at 10, the range 12 to
// 15 becomes mid(2, 3).
QString originalText(const QTextFragment &f, const QTextCharFormat &format, int from, int to) {
    QString text = f.text().mid(from - f.position(), to - from);
    if (format.hasProperty(DeltaAttr::kOriginalCharProperty)) {
        const QChar original(char16_t(format.intProperty(DeltaAttr::kOriginalCharProperty)));
        const QChar standIn = original.unicode() == 0x2029 ? QChar(QChar::LineSeparator)
                                                           : QChar(QChar::ReplacementCharacter);
        text.replace(standIn, original);
    }
    return text;
}

void appendPieces(QList<Piece> &out, const QTextBlock &block, int from, int to) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        const int start = qMax(from, f.position());
        const int end = qMin(to, f.position() + f.length());
        if (start >= end)
            continue;
        const QTextCharFormat format = f.charFormat();
        QString attributes = DeltaAttr::jsonTextOf(format, false);
        if (EmbedFormat::isEmbed(format)) {
            QString value = EmbedFormat::valueJson(format);
            // An empty value would leave nothing after the colon in the written object, which is
            // not valid JSON.
            if (value.isEmpty())
                value = QStringLiteral("null");
            // Neighbouring embeds with equal formats share one fragment, so each character in it
            // becomes an operation of its own.
            for (int i = start; i < end; ++i)
                out.append({attributes, EmbedFormat::kind(format), value});
            continue;
        }
        QString body;
        DeltaAttr::appendEscaped(body, originalText(f, format, start, end));
        out.append({std::move(attributes), QString(), std::move(body)});
    }
    // The block length counts its separator. "abc" at position 10 has length 4 and its line end at
    // 13, so a range ending at 13 leaves the break out and one ending at 14 includes it.
    const int lineEnd = block.position() + block.length() - 1;
    if (lineEnd >= from && lineEnd < to)
        out.append(
            {DeltaAttr::jsonTextOf(block.blockFormat(), true), QString(), QStringLiteral("\\n")});
}

// Joins pieces into operations, merging neighbouring text with equal attributes.
class Assembler {
public:
    explicit Assembler(qsizetype reserve) {
        _out.reserve(reserve);
        _out += QLatin1Char('[');
    }
    void add(const Piece &p) {
        if (p.kind.isEmpty()) {
            // Attributes are compared as text. Pieces "Hi", "\n" and "there" without attributes
            // end up in one insert, while a break with line attributes starts a new one.
            if (_pending && _pendingAttributes == p.attributes) {
                _pendingBody += p.body;
                return;
            }
            flush();
            _pending = true;
            _pendingAttributes = p.attributes;
            _pendingBody = p.body;
            return;
        }
        // Waiting text comes before the embed in the document, so it has to be written first.
        flush();
        open();
        _out += QLatin1String("{\"insert\":{\"");
        DeltaAttr::appendEscaped(_out, p.kind);
        _out += QLatin1String("\":");
        _out += p.body;
        _out += QLatin1Char('}');
        close(p.attributes);
    }
    QString finish() {
        flush();
        _out += QLatin1Char(']');
        // The buffer is moved out, so an assembler serves for one result.
        return std::move(_out);
    }

private:
    void open() {
        if (!_first)
            _out += QLatin1Char(',');
        _first = false;
    }
    void close(const QString &attributes) {
        if (!attributes.isEmpty()) {
            _out += QLatin1String(",\"attributes\":");
            _out += attributes;
        }
        _out += QLatin1Char('}');
    }
    void flush() {
        if (!_pending)
            return;
        open();
        _out += QLatin1String("{\"insert\":\"");
        _out += _pendingBody;
        _out += QLatin1Char('"');
        close(_pendingAttributes);
        _pending = false;
    }

    QString _out;
    bool _first = true;
    bool _pending = false;
    QString _pendingAttributes;
    QString _pendingBody;
};

} // namespace

DeltaWriter::DeltaWriter(QTextDocument *document) : QObject(document), _document(document) {
    connect(document, &QTextDocument::contentsChange, this, &DeltaWriter::invalidate);
}

// Removed blocks take their pieces with them, so the removed count is not needed. If the end
// position lies past the document, last is invalid and the loop runs on to the final block.
void DeltaWriter::invalidate(int from, int, int charsAdded) {
    QTextBlock b = _document->findBlock(from);
    const QTextBlock last = _document->findBlock(from + charsAdded);
    if (!b.isValid())
        b = _document->firstBlock();
    for (; b.isValid(); b = b.next()) {
        b.setUserData(nullptr);
        if (b == last)
            break;
    }
}

QString DeltaWriter::write() {
    Assembler out(_lastSize + 64);
    const bool closingEmbed = _document->property(kClosingEmbedProperty).toBool();
    for (QTextBlock b = _document->firstBlock(); b.isValid(); b = b.next()) {
        // The cast relies on BlockPieces being the one kind of user data set on this document's
        // blocks.
        auto *cached = static_cast<BlockPieces *>(b.userData());
        if (!cached) {
            cached = new BlockPieces;
            appendPieces(cached->pieces, b, b.position(), b.position() + b.length());
            b.setUserData(cached);
        }
        const QList<Piece> &pieces = cached->pieces;
        // The break is left out through the count, not by editing the cached pieces, because
        // whether this is the last block can change without the block itself changing.
        qsizetype count = pieces.size();
        // A last line that ends in an embed is written without its break when the document
        // was read that way.
        if (closingEmbed && !b.next().isValid() && count >= 2 &&
            !pieces[count - 2].kind.isEmpty() && pieces[count - 1].kind.isEmpty() &&
            pieces[count - 1].attributes.isEmpty())
            --count;
        for (qsizetype i = 0; i < count; ++i)
            out.add(pieces[i]);
    }
    QString text = out.finish();
    _lastSize = text.size();
    return text;
}

// Cached pieces cover whole blocks and cannot be cut, so they are not used here. An empty range
// gives "[]".
QString DeltaWriter::writeRange(const QTextDocument *document, int from, int to) {
    QList<Piece> pieces;
    for (QTextBlock b = document->findBlock(from); b.isValid() && b.position() < to; b = b.next())
        appendPieces(pieces, b, from, to);
    Assembler out(0);
    for (const Piece &p : pieces)
        out.add(p);
    return out.finish();
}
