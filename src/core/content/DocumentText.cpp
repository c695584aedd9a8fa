#include "content/DocumentText.h"

#include "content/ContentDocument.h"
#include "crypto/SecureBytes.h"

#include <QStringDecoder>
#include <QVarLengthArray>
#include <simdjson.h>
#include <unicode/casemap.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string.h>
#include <string_view>
#include <utility>

namespace {

namespace od = simdjson::ondemand;

static_assert(DocumentText::kPadding >= qsizetype(simdjson::SIMDJSON_PADDING));

constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF");

// A thread's parser keeps its buffers from one body to the next (a diary is read on a few
// threads, ten thousand bodies each); one grown for a body larger than this is let go after it.
constexpr size_t kKeptParserCapacity = 1 << 20;

od::parser &threadParser() {
    thread_local od::parser parser;
    return parser;
}

// What a body's bytes are to the document reader (Content::parseJson and Content::parse).
enum class Shape {
    Document,  // a document: its text is its text inserts joined
    Array,     // a JSON array that is not a document: previewed by its text inserts
    Text,      // not a JSON array, or nested deeper than a document may be
    NotUtf8,   // bytes that are not UTF-8, which the program decodes before it reads them
    Undecided, // refused by simdjson, which is stricter than the document reader in places
               // (numbers beyond its range); the document reader decides
};

// Reads a body as the document reader would, with simdjson's On-Demand parser, and keeps only
// where its text inserts are. Every value is read in full, so that a value the document reader
// refuses (a bad escape or literal inside an attribute, say) is refused here too, but nothing
// but the inserts is kept. Nesting is bounded as the document reader bounds it.
class DocumentReader {
public:
    DocumentReader() : _parser(threadParser()) {}
    ~DocumentReader() { forget(); }
    DocumentReader(const DocumentReader &) = delete;
    DocumentReader &operator=(const DocumentReader &) = delete;

    Shape read(simdjson::padded_string_view json) {
        _size = json.size();
        od::document doc;
        if (const simdjson::error_code e = _parser.iterate(json).get(doc))
            return e == simdjson::UTF8_ERROR ? Shape::NotUtf8 : Shape::Undecided;
        od::array root;
        if (doc.get_array().get(root))
            return Shape::Undecided;
        bool document = true;
        for (auto element : root) {
            od::value value;
            od::json_type type;
            if (element.get(value) || value.type().get(type))
                return Shape::Undecided;
            if (type == od::json_type::object) {
                if (!readOperation(value, document))
                    return _tooDeep ? Shape::Text : Shape::Undecided;
            } else {
                document = false;
                if (!skip(value, 1))
                    return _tooDeep ? Shape::Text : Shape::Undecided;
            }
        }
        // Anything after the array (another value, a stray bracket) makes it no JSON.
        if (doc.current_location().error() != simdjson::OUT_OF_BOUNDS)
            return Shape::Undecided;
        return document ? Shape::Document : Shape::Array;
    }

    // The text inserts in order, unescaped; they live in the parser until this reader ends.
    const QVarLengthArray<std::string_view, 16> &inserts() const { return _inserts; }

private:
    // The keys of an embed's object, told apart as the document reader tells them apart (after
    // unescaping): a key given twice is one key, the later value winning.
    struct EmbedKeys {
        int count = 0;
        std::string_view first;
    };

    // One element that is an object: its last "insert" string is kept, as the document
    // reader lets a later key win; anything else is read and let go.
    bool readOperation(od::value value, bool &document) {
        od::object object;
        if (value.get_object().get(object))
            return false;
        std::optional<std::string_view> insert;
        bool hasInsert = false, insertIsEmbed = false, attributesOk = true;
        for (auto result : object) {
            od::field field;
            std::string_view key;
            od::json_type type;
            if (std::move(result).get(field) || !unescaped(field.unescaped_key(), key) ||
                field.value().type().get(type))
                return false;
            od::value &v = field.value();
            if (key == "insert") {
                hasInsert = true;
                insertIsEmbed = false;
                insert.reset();
                if (type == od::json_type::string) {
                    std::string_view text;
                    if (!unescaped(v.get_string(), text))
                        return false;
                    insert = text;
                } else if (type == od::json_type::object) {
                    // An embed: an object of one key, its kind, which has a name.
                    EmbedKeys keys;
                    if (!skip(v, 2, &keys))
                        return false;
                    insertIsEmbed = keys.count == 1 && !keys.first.empty();
                } else if (!skip(v, 2)) {
                    return false;
                }
            } else {
                if (key == "attributes")
                    attributesOk = type == od::json_type::object || type == od::json_type::null;
                if (!skip(v, 2))
                    return false;
            }
        }
        if (insert)
            _inserts.append(*insert);
        if (!hasInsert || !(insert || insertIsEmbed) || !attributesOk)
            document = false;
        return true;
    }

    // Reads a value in full and keeps nothing of it. `depth` is the number of arrays and objects
    // around it; the document reader refuses an array or object opened at kMaxDepth or deeper.
    // With `keys`, the value is an object whose own keys are counted.
    bool skip(od::value value, int depth, EmbedKeys *keys = nullptr) {
        od::json_type type;
        if (value.type().get(type))
            return false;
        switch (type) {
        case od::json_type::array: {
            od::array array;
            if (depth >= Content::kMaxDepth)
                return tooDeep();
            if (value.get_array().get(array))
                return false;
            for (auto element : array) {
                od::value v;
                if (element.get(v) || !skip(v, depth + 1))
                    return false;
            }
            return true;
        }
        case od::json_type::object: {
            od::object object;
            if (depth >= Content::kMaxDepth)
                return tooDeep();
            if (value.get_object().get(object))
                return false;
            for (auto result : object) {
                od::field field;
                std::string_view key;
                if (std::move(result).get(field) || !unescaped(field.unescaped_key(), key))
                    return false;
                if (keys) {
                    if (keys->count == 0) {
                        keys->first = key;
                        keys->count = 1;
                    } else if (key != keys->first) {
                        keys->count = 2;
                    }
                }
                if (!skip(field.value(), depth + 1))
                    return false;
            }
            return true;
        }
        case od::json_type::string: {
            // Without a backslash the string is valid as it stands (the first stage checked its
            // bytes and control characters), and an embedded picture's megabytes are neither
            // copied into the parser's buffer nor wiped from it.
            std::string_view text;
            od::raw_json_string unread;
            if (value.raw_json_token().find('\\') == std::string_view::npos)
                return !value.get_raw_json_string().get(unread);
            return unescaped(value.get_string(), text);
        }
        case od::json_type::number: {
            od::number number;
            return !value.get_number().get(number);
        }
        case od::json_type::boolean: {
            bool b;
            return !value.get_bool().get(b);
        }
        case od::json_type::null: {
            bool isNull = false;
            return !value.is_null().get(isNull) && isNull;
        }
        }
        return false;
    }

    bool tooDeep() {
        _tooDeep = true;
        return false;
    }

    // A string unescaped into the parser's buffer; the span of that buffer in use is noted, to
    // be wiped when the reader ends.
    bool unescaped(simdjson::simdjson_result<std::string_view> result, std::string_view &text) {
        if (std::move(result).get(text)) {
            _unescapeFailed = true;
            return false;
        }
        if (!_strings)
            _strings = text.data();
        _stringsEnd = std::max(_stringsEnd, text.data() + text.size());
        return true;
    }

    // The parser's string buffer holds the body's text after the body is read: it is wiped, as
    // far as unescaping can have written (it writes whole vector registers past a string's end,
    // and a string refused halfway leaves its start behind).
    void forget() {
        const char *begin = _unescapeFailed ? stringBufferStart() : _strings;
        if (begin) {
            const char *end = begin + _size + simdjson::SIMDJSON_PADDING;
            if (!_unescapeFailed)
                end = std::min(end, _stringsEnd + simdjson::SIMDJSON_PADDING);
            secureWipe(const_cast<char *>(begin), size_t(end - begin));
        }
        if (_parser.capacity() > kKeptParserCapacity)
            _parser = od::parser();
    }

    // Where the parser puts a document's first unescaped string: the start of its buffer, which
    // holds at least a document's size and the padding.
    const char *stringBufferStart() {
        static const simdjson::padded_string probe(std::string_view(R"([""])"));
        od::document doc;
        std::string_view empty;
        if (_parser.iterate(probe).get(doc) || doc.at(0).get_string().get(empty))
            return nullptr;
        return empty.data();
    }

    od::parser &_parser;
    QVarLengthArray<std::string_view, 16> _inserts;
    size_t _size = 0;
    const char *_strings = nullptr;
    const char *_stringsEnd = nullptr;
    bool _tooDeep = false;
    bool _unescapeFailed = false;
};

// The length of the character at p when it is one lowered without ICU: 1 for ASCII, 3 for a
// character of U+3000..U+9FFF (CJK, kana and their punctuation) or a Hangul syllable, none of
// which has a lower case; 0 for any other.
qsizetype ownLowering(const char *p, const char *end) {
    const auto lead = uchar(*p);
    if (lead < 0x80)
        return 1;
    if (lead < 0xE3 || lead > 0xED || end - p < 3 || (uchar(p[1]) & 0xC0) != 0x80 ||
        (uchar(p[2]) & 0xC0) != 0x80)
        return 0;
    const char32_t c = char32_t(lead & 0x0F) << 12 | char32_t(uchar(p[1]) & 0x3F) << 6 |
                       char32_t(uchar(p[2]) & 0x3F);
    return (c >= 0x3000 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3) ? 3 : 0;
}

// Lower case as QString::toLower gives it, which is how the query is lowered: ICU's full
// lower-case mapping in the root locale is Qt's for every code point, but where ICU looks at
// the context (a capital sigma that ends a word becomes a final sigma) Qt does not. So the text
// is lowered between its capital sigmas, and each of those becomes a plain small sigma. The
// text is valid UTF-8.
QByteArray lowered(QByteArrayView text) {
    static constexpr QByteArrayView capitalSigma("\xCE\xA3"), smallSigma("\xCF\x83");
    // Text mostly keeps its length when lowered; where it grows (U+0130, U+023A) ICU says by
    // how much and the segment is lowered again into a buffer that fits.
    QByteArray result(text.size() + 16, Qt::Uninitialized);
    qsizetype used = 0;
    const auto lowerInto = [&](QByteArrayView segment) {
        if (segment.isEmpty())
            return;
        for (;;) {
            UErrorCode error = U_ZERO_ERROR;
            int32_t n = icu::CaseMap::utf8ToLower(
                "", 0, segment.data(), int32_t(segment.size()), result.data() + used,
                int32_t(result.size() - used), nullptr, error);
            if (error == U_BUFFER_OVERFLOW_ERROR) {
                result.resize(used + n + (text.size() - segment.size()) + 16);
                continue;
            }
            if (U_FAILURE(error)) // not seen: the text is UTF-8 and the buffer fits
                n = 0;
            used += n;
            return;
        }
    };
    // ASCII, and the caseless scripts most diaries are written in (CJK, kana, Hangul
    // syllables), are lowered here; ICU lowers what lies between them. Splitting there changes
    // nothing: in the root locale only the sigma looks at its neighbours.
    const auto lowerMixed = [&](QByteArrayView segment) {
        const char *p = segment.data();
        const char *const end = p + segment.size();
        const char *pending = p; // the start of what is left for ICU
        while (p < end) {
            qsizetype n = ownLowering(p, end);
            if (n == 0) {
                ++p; // a continuation byte is never taken for the start of a character
                continue;
            }
            lowerInto(QByteArrayView(pending, p));
            if (result.size() - used < end - p)
                result.resize(used + (end - p) + 16);
            char *out = result.data() + used;
            for (; n > 0; n = p < end ? ownLowering(p, end) : 0) {
                if (n == 1) {
                    *out++ = (*p >= 'A' && *p <= 'Z') ? char(*p + ('a' - 'A')) : *p;
                } else {
                    std::memcpy(out, p, 3);
                    out += 3;
                }
                p += n;
            }
            used = out - result.data();
            pending = p;
        }
        lowerInto(QByteArrayView(pending, end));
    };
    for (;;) {
        // glibc's memmem, not QByteArrayView::indexOf, which compares at every byte.
        const void *found = text.isEmpty() ? nullptr
                                           : ::memmem(text.data(), size_t(text.size()),
                                                      capitalSigma.data(), size_t(capitalSigma.size()));
        const qsizetype sigma = found ? static_cast<const char *>(found) - text.data() : -1;
        lowerMixed(sigma < 0 ? text : text.first(sigma));
        if (sigma < 0)
            break;
        if (result.size() - used < smallSigma.size())
            result.resize(used + text.size() + 16);
        std::memcpy(result.data() + used, smallSigma.data(), size_t(smallSigma.size()));
        used += smallSigma.size();
        text = text.sliced(sigma + capitalSigma.size());
    }
    result.truncate(used);
    // Kept for as long as the diary is open: what is well over the few spare bytes is given back.
    if (result.capacity() - result.size() > 64 + result.size() / 32)
        result.squeeze();
    return result;
}

// Each run that starts with "<" and goes to the next ">" made one space, as the search rule's
// pattern "<[^>]*>" replaces it; a "<" with no ">" after it stays. `out` may be text's own
// bytes: what is written never overtakes what is read.
qsizetype withoutTags(char *out, QByteArrayView text) {
    char *o = out;
    const char *p = text.data(), *end = p + text.size();
    while (p < end) {
        const char *open = static_cast<const char *>(std::memchr(p, '<', size_t(end - p)));
        const char *close =
            open ? static_cast<const char *>(std::memchr(open, '>', size_t(end - open))) : nullptr;
        const char *runEnd = close ? open : end;
        std::memmove(o, p, size_t(runEnd - p));
        o += runEnd - p;
        if (!close)
            break;
        *o++ = ' ';
        p = close + 1;
    }
    return o - out;
}

// What a query is matched against: the valid UTF-8 text without its tags, in lower case.
QByteArray searchText(QByteArrayView text) {
    if (!text.contains('<'))
        return lowered(text);
    QByteArray stripped(text.size(), Qt::Uninitialized);
    stripped.truncate(withoutTags(stripped.data(), text));
    return lowered(stripped);
}

// The program decodes a body's bytes before it reads them: what is not UTF-8 becomes the
// replacement character as Qt's decoder makes it, which is what the reading here must follow.
// The decoder drops a byte order mark at the start, which the search text keeps.
QByteArray decoded(QByteArrayView bytes) {
    QByteArray utf8 = QString::fromUtf8(bytes).toUtf8();
    if (bytes.startsWith(kByteOrderMark) && !utf8.startsWith(kByteOrderMark))
        utf8.prepend(kByteOrderMark);
    return utf8;
}

bool isUtf8(QByteArrayView bytes) {
    return simdjson::validate_utf8(bytes.data(), size_t(bytes.size()));
}

// The regular-expression class \s over Unicode: white space in the Unicode sense. The scripts
// of most diaries lie above the last white space character, U+3000, and need no lookup.
bool isPreviewSpace(char16_t c) {
    return c <= 0x3000 && QChar::isSpace(c);
}

// Appends `text` to the preview with runs of white space made one space, until the preview
// holds kPreviewLimit characters. `pendingSpace` is a run of white space not yet written: it
// carries from one slice of a piece to the next, and a piece starts with one when the preview
// is not empty, which is the space that joins the pieces.
void appendCollapsed(QString &preview, const char16_t *text, const char16_t *textEnd,
                     bool &pendingSpace) {
    constexpr qsizetype limit = DocumentText::kPreviewLimit;
    qsizetype size = preview.size();
    preview.resize(limit);
    char16_t *d = reinterpret_cast<char16_t *>(preview.data());
    for (; text < textEnd && size < limit; ++text) {
        const char16_t c = *text;
        if (isPreviewSpace(c)) {
            pendingSpace = size > 0;
            continue;
        }
        if (pendingSpace) {
            d[size++] = u' ';
            pendingSpace = false;
            if (size == limit)
                break;
        }
        d[size++] = c;
    }
    preview.truncate(size);
}

// The preview's share of one piece of text: enough of its start to fill the preview, never
// the whole of a long body. The piece is decoded a slice at a time into a buffer on the stack,
// each slice ending before a character's first byte, until the preview is full or the piece
// ends.
void appendPreview(QString &preview, QByteArrayView utf8) {
    constexpr qsizetype limit = DocumentText::kPreviewLimit;
    if (preview.size() >= limit)
        return;
    preview.reserve(limit);
    // One byte per character in the common case, and room for a few runs of white space. A
    // byte never decodes to more than one UTF-16 unit.
    constexpr qsizetype slice = limit + 64;
    char16_t buffer[slice];
    // As QString::fromUtf8 decodes: every slice on its own, an initial byte order mark dropped.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    bool pendingSpace = !preview.isEmpty();
    for (qsizetype from = 0; from < utf8.size() && preview.size() < limit;) {
        qsizetype to = qMin(utf8.size(), from + slice);
        while (to < utf8.size() && to > from + 1 && (uchar(utf8[to]) & 0xC0) == 0x80)
            --to;
        const QChar *decoded =
            decoder.appendToBuffer(reinterpret_cast<QChar *>(buffer), utf8.sliced(from, to - from));
        appendCollapsed(preview, buffer, reinterpret_cast<const char16_t *>(decoded), pendingSpace);
        from = to;
    }
    // A worker's stack outlives the diary it read: no entry's text is left there after a lock.
    secureWipe(buffer, sizeof buffer);
}


// JSON may have white space before its "[" (the has-content rule's white space reaches beyond
// ASCII, but the JSON reader refuses anything else there).
bool startsLikeArray(QByteArrayView text) {
    qsizetype b = 0;
    while (b < text.size() && (text[b] == ' ' || text[b] == '\t' || text[b] == '\n' ||
                               text[b] == '\r' || text[b] == '\f' || text[b] == '\v'))
        ++b;
    return b < text.size() && text[b] == '[';
}

// A body that is not a document: previewed and searched as the text it is.
DocumentText::Texts fromText(QByteArrayView content) {
    DocumentText::Texts texts;
    appendPreview(texts.preview, content);
    texts.search = isUtf8(content) ? searchText(content) : searchText(decoded(content));
    return texts;
}

// A body that simdjson refused, read by the document reader itself.
DocumentText::Texts fromDocumentReader(QByteArrayView content, QByteArrayView json) {
    const Content::Json doc = Content::parseJson(std::string_view(json.data(), size_t(json.size())));
    if (!doc.is_array())
        return fromText(content);
    DocumentText::Texts texts;
    for (const Content::Json &element : doc) {
        if (!element.is_object())
            continue;
        const auto insert = element.find("insert");
        if (insert != element.end() && insert->is_string()) {
            const std::string &text = insert->get_ref<const std::string &>();
            appendPreview(texts.preview, QByteArrayView(text.data(), qsizetype(text.size())));
        }
    }
    if (const std::optional<Content::Delta> delta = Content::parse(QString::fromUtf8(json))) {
        QString text;
        for (const Content::DeltaOp &op : *delta)
            text += op.text;
        texts.search = searchText(text.toUtf8());
    } else {
        texts.search = searchText(content);
    }
    return texts;
}

// The texts of a body the reader took for a JSON array.
DocumentText::Texts textsOf(const DocumentReader &reader, Shape shape, QByteArrayView content) {
    DocumentText::Texts texts;
    if (shape == Shape::Array) {
        // Previewed by its text inserts, searched as the text it is.
        for (std::string_view insert : reader.inserts())
            appendPreview(texts.preview, QByteArrayView(insert.data(), qsizetype(insert.size())));
        texts.search = searchText(content);
        return texts;
    }
    // A document's text is its inserts joined; the preview reads each insert where it lands in
    // the joined text. A diary's day is a few kilobytes of text, which the stack holds.
    QVarLengthArray<char, 8192> joined;
    qsizetype size = 0;
    for (std::string_view insert : reader.inserts())
        size += qsizetype(insert.size());
    joined.resize(size);
    qsizetype used = 0;
    for (std::string_view insert : reader.inserts()) {
        std::memcpy(joined.data() + used, insert.data(), insert.size());
        appendPreview(texts.preview, QByteArrayView(joined.data() + used, qsizetype(insert.size())));
        used += qsizetype(insert.size());
    }
    const QByteArrayView text(joined.data(), used);
    texts.search = lowered(text.contains('<') ? text.first(withoutTags(joined.data(), text)) : text);
    // A worker's stack outlives the diary it read: no entry's text is left there after a lock.
    secureWipe(joined.data(), size_t(used));
    return texts;
}

} // namespace

namespace DocumentText {

Texts fromUtf8(QByteArrayView content, qsizetype readable) {
    if (content.isEmpty())
        return {};
    // The document reader passes over one byte order mark at the very start.
    const qsizetype mark = content.startsWith(kByteOrderMark) ? kByteOrderMark.size() : 0;
    const QByteArrayView json = content.sliced(mark);
    if (!startsLikeArray(json))
        return fromText(content);

    QByteArray padded;
    simdjson::padded_string_view input(json.data(), size_t(json.size()),
                                       size_t(std::max(readable - mark, json.size())));
    if (input.padding() < simdjson::SIMDJSON_PADDING) {
        padded = QByteArray(json.size() + kPadding, Qt::Uninitialized);
        std::memcpy(padded.data(), json.data(), size_t(json.size()));
        input = simdjson::padded_string_view(padded.constData(), size_t(json.size()),
                                             size_t(padded.size()));
    }

    Shape shape;
    {
        DocumentReader reader;
        shape = reader.read(input);
        if (shape == Shape::Document || shape == Shape::Array)
            return textsOf(reader, shape, content);
    }
    switch (shape) {
    case Shape::NotUtf8:
        return fromUtf8(decoded(content));
    case Shape::Undecided:
        // simdjson may name another fault first; the document reader reads decoded text.
        if (!isUtf8(content))
            return fromUtf8(decoded(content));
        return fromDocumentReader(content, json);
    default:
        return fromText(content);
    }
}

Texts fromContent(const QString &content) {
    QByteArray utf8 = content.toUtf8();
    // The encoder allots room for three bytes a character, so the padding is usually there.
    if (utf8.capacity() - utf8.size() < kPadding)
        utf8.reserve(utf8.size() + kPadding);
    return fromUtf8(utf8, utf8.capacity());
}

QByteArray searchableTitle(const QString &title) {
    return lowered(title.toUtf8());
}

} // namespace DocumentText
