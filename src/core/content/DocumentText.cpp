#include "content/DocumentText.h"

#include "content/ContentDocument.h"
#include "crypto/SecureBytes.h"

#include <QList>
#include <QStringDecoder>
#include <QVarLengthArray>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <cctype>
#include <cstring>
#include <memory>
#include <optional>

namespace {

// The first byte in [p, end) that ends a plain run inside a JSON string: a quotation mark, a
// backslash, or a control character (which JSON forbids there); end when there is none. Sixteen
// bytes at a time: an embedded picture's Base64 is megabytes long.
const char *nextSpecial(const char *p, const char *end) {
#ifdef __SSE2__
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i lastControl = _mm_set1_epi8(0x1F);
    const auto special = [&](const char *at) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
        // A control character is one that the unsigned minimum with 0x1F leaves as it is.
        const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(chunk, lastControl), chunk);
        return _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(chunk, quote), _mm_cmpeq_epi8(chunk, backslash)), control);
    };
    // Sixty-four bytes a step while nothing is found: the long runs are pictures.
    for (; end - p >= 64; p += 64) {
        const __m128i any = _mm_or_si128(_mm_or_si128(special(p), special(p + 16)),
                                         _mm_or_si128(special(p + 32), special(p + 48)));
        if (_mm_movemask_epi8(any))
            break;
    }
    for (; end - p >= 16; p += 16)
        if (const int mask = _mm_movemask_epi8(special(p)))
            return p + __builtin_ctz(unsigned(mask));
#endif
    for (; p < end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\' || c < 0x20)
            return p;
    }
    return end;
}

// The value of the four hex digits at p, or -1 when one of them is not a hex digit.
int hexDigits(const char *p) {
    int v = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = p[i];
        const int d = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
        if (d < 0)
            return -1;
        v = v * 16 + d;
    }
    return v;
}

void appendUnescaped(QByteArray &out, QByteArrayView raw, bool escaped);

// A strict JSON reader that only remembers where the text inserts are. It accepts exactly what
// the document reader accepts, JSON nested at most Content::kMaxDepth deep (so "is this a
// document" is answered as the editor and the has-content rule answer it), but copies nothing
// while it checks.
class Scanner {
public:
    struct Piece {
        qsizetype begin = 0, end = 0; // the string's bytes between its quotes
        bool escaped = false;
    };

    explicit Scanner(QByteArrayView text) : _p(text.data()), _end(text.data() + text.size()) {}

    // Reads the whole text as one JSON value. The document form: an array of objects, each
    // with "insert" (a string or an object of one key) and optional "attributes" (an object
    // or null).
    bool read() {
        const char *const start = _p;
        _base = start;
        skipSpace();
        if (_p < _end && *_p == '[') {
            _isArray = true;
            if (!readDocumentArray())
                return false;
        } else if (!skipValue(0)) {
            return false;
        }
        skipSpace();
        return _p == _end;
    }

    bool isArray() const { return _isArray; }
    bool isDocument() const { return _isArray && _strict; }
    const QVarLengthArray<Piece, 16> &inserts() const { return _inserts; }

private:
    void skipSpace() {
        while (_p < _end && (*_p == ' ' || *_p == '\t' || *_p == '\n' || *_p == '\r'))
            ++_p;
    }

    bool readDocumentArray() {
        ++_p; // '['
        skipSpace();
        if (_p < _end && *_p == ']') {
            ++_p;
            return true;
        }
        while (true) {
            skipSpace();
            if (_p < _end && *_p == '{') {
                if (!readOperation())
                    return false;
            } else {
                _strict = false;
                if (!skipValue(1))
                    return false;
            }
            skipSpace();
            if (_p >= _end)
                return false;
            if (*_p == ',') {
                ++_p;
                continue;
            }
            if (*_p == ']') {
                ++_p;
                return true;
            }
            return false;
        }
    }

    // One element that is an object: its "insert" string is kept (the last one, as a parser
    // that lets later keys win would), anything else is checked and skipped.
    bool readOperation() {
        ++_p; // '{'
        std::optional<Piece> insert;
        bool hasInsert = false, insertIsEmbed = false;
        bool attributesOk = true;
        skipSpace();
        if (_p < _end && *_p == '}') {
            ++_p;
            _strict = false;
            return true;
        }
        while (true) {
            skipSpace();
            Piece key;
            if (!readString(key))
                return false;
            skipSpace();
            if (_p >= _end || *_p != ':')
                return false;
            ++_p;
            skipSpace();
            const QByteArrayView name(_base + key.begin, key.end - key.begin);
            if (!key.escaped && name == "insert") {
                hasInsert = true;
                insertIsEmbed = false;
                insert.reset();
                if (_p < _end && *_p == '"') {
                    Piece value;
                    if (!readString(value))
                        return false;
                    insert = value;
                } else if (_p < _end && *_p == '{') {
                    // An embed: an object of one key, its kind, which has a name.
                    EmbedKeys keys;
                    if (!skipValue(2, &keys))
                        return false;
                    insertIsEmbed = keys.count == 1 && !keys.first.isEmpty();
                } else if (!skipValue(2)) {
                    return false;
                }
            } else if (!key.escaped && name == "attributes") {
                attributesOk = _p < _end && (*_p == '{' || *_p == 'n');
                if (!skipValue(2))
                    return false;
            } else if (!skipValue(2)) {
                return false;
            }
            skipSpace();
            if (_p >= _end)
                return false;
            if (*_p == ',') {
                ++_p;
                continue;
            }
            if (*_p == '}') {
                ++_p;
                break;
            }
            return false;
        }
        if (insert)
            _inserts.append(*insert);
        if (!hasInsert || !(insert || insertIsEmbed) || !attributesOk)
            _strict = false;
        return true;
    }

    // The keys of an embed's object, told apart as a parser tells them apart: a key given
    // twice is one key (the later value wins).
    struct EmbedKeys {
        int count = 0;
        QByteArray first;
    };

    // Any JSON value at _p, inside `enclosing` arrays and objects. A value that nests deeper
    // than a document may is refused, as the parser of the has-content rule refuses it; the
    // open arrays and objects are kept on a stack of their own, not the call stack. With
    // `keys`, the value is an object and its own keys are counted.
    bool skipValue(int enclosing, EmbedKeys *keys = nullptr) {
        // The closing bracket of each enclosing array or object; attributes rarely nest.
        QVarLengthArray<char, Content::kMaxDepth> open;
        while (true) {
            skipSpace();
            if (_p >= _end)
                return false;
            if (*_p == '[' || *_p == '{') {
                if (enclosing + open.size() >= Content::kMaxDepth)
                    return false;
                const char close = *_p == '[' ? ']' : '}';
                ++_p;
                skipSpace();
                if (_p < _end && *_p == close) {
                    ++_p;
                } else {
                    open.push_back(close);
                    if (close == '}' && !readKey(open.size() == 1 ? keys : nullptr))
                        return false;
                    continue;
                }
            } else if (!skipScalar()) {
                return false;
            }
            // A value ended: close what it ended, or go on to the next element.
            while (true) {
                if (open.empty())
                    return true;
                skipSpace();
                if (_p >= _end)
                    return false;
                if (*_p == open.back()) {
                    ++_p;
                    open.pop_back();
                    continue;
                }
                if (*_p != ',')
                    return false;
                ++_p;
                if (open.back() == '}' && !readKey(open.size() == 1 ? keys : nullptr))
                    return false;
                break;
            }
        }
    }

    // An object's key and its colon.
    bool readKey(EmbedKeys *keys) {
        skipSpace();
        Piece key;
        if (!readString(key))
            return false;
        if (keys) {
            QByteArray name;
            appendUnescaped(name, QByteArrayView(_base + key.begin, key.end - key.begin),
                            key.escaped);
            if (keys->count == 0) {
                keys->first = name;
                keys->count = 1;
            } else if (name != keys->first) {
                keys->count = 2;
            }
        }
        skipSpace();
        if (_p >= _end || *_p != ':')
            return false;
        ++_p;
        return true;
    }

    bool skipScalar() {
        switch (*_p) {
        case '"': {
            Piece ignored;
            return readString(ignored);
        }
        case 't':
            return literal("true");
        case 'f':
            return literal("false");
        case 'n':
            return literal("null");
        default:
            return skipNumber();
        }
    }

    bool literal(const char *word) {
        const size_t n = std::strlen(word);
        if (size_t(_end - _p) < n || std::memcmp(_p, word, n) != 0)
            return false;
        _p += n;
        return true;
    }

    bool skipNumber() {
        const char *p = _p;
        if (p < _end && *p == '-')
            ++p;
        if (p >= _end)
            return false;
        if (*p == '0') {
            ++p;
        } else if (*p >= '1' && *p <= '9') {
            while (p < _end && *p >= '0' && *p <= '9')
                ++p;
        } else {
            return false;
        }
        if (p < _end && *p == '.') {
            ++p;
            const char *digits = p;
            while (p < _end && *p >= '0' && *p <= '9')
                ++p;
            if (p == digits)
                return false;
        }
        if (p < _end && (*p == 'e' || *p == 'E')) {
            ++p;
            if (p < _end && (*p == '+' || *p == '-'))
                ++p;
            const char *digits = p;
            while (p < _end && *p >= '0' && *p <= '9')
                ++p;
            if (p == digits)
                return false;
        }
        _p = p;
        return true;
    }

    // A string at _p. Long runs without quote or backslash (an image's Base64) are crossed
    // with memchr; only escapes and control characters are looked at one by one.
    bool readString(Piece &piece) {
        if (_p >= _end || *_p != '"')
            return false;
        ++_p;
        piece.begin = _p - _base;
        piece.escaped = false;
        while (true) {
            const char *stop = nextSpecial(_p, _end);
            if (stop == _end || static_cast<unsigned char>(*stop) < 0x20)
                return false;
            if (*stop == '"') {
                piece.end = stop - _base;
                _p = stop + 1;
                return true;
            }
            const char *runEnd = stop; // a backslash
            piece.escaped = true;
            _p = runEnd + 1;
            if (_p >= _end)
                return false;
            switch (*_p) {
            case '"':
            case '\\':
            case '/':
            case 'b':
            case 'f':
            case 'n':
            case 'r':
            case 't':
                ++_p;
                break;
            case 'u': {
                // A JSON parser refuses a surrogate that is not half of a pair.
                const int unit = hexUnit(_p + 1);
                if (unit < 0)
                    return false;
                _p += 5;
                if (unit >= 0xDC00 && unit <= 0xDFFF)
                    return false;
                if (unit >= 0xD800 && unit <= 0xDBFF) {
                    if (_end - _p < 6 || _p[0] != '\\' || _p[1] != 'u')
                        return false;
                    const int low = hexUnit(_p + 2);
                    if (low < 0xDC00 || low > 0xDFFF)
                        return false;
                    _p += 6;
                }
                break;
            }
            default:
                return false;
            }
        }
    }

    int hexUnit(const char *p) const { return _end - p < 4 ? -1 : hexDigits(p); }

    const char *_p;
    const char *_end;
    const char *_base = nullptr;
    bool _isArray = false;
    bool _strict = true;
    QVarLengthArray<Piece, 16> _inserts;
};

// Writes the code point as UTF-8 at o; returns the number of bytes.
int writeUtf8(unsigned char *o, char32_t cp) {
    if (cp < 0x80) {
        o[0] = uchar(cp);
        return 1;
    }
    if (cp < 0x800) {
        o[0] = uchar(0xC0 | (cp >> 6));
        o[1] = uchar(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        o[0] = uchar(0xE0 | (cp >> 12));
        o[1] = uchar(0x80 | ((cp >> 6) & 0x3F));
        o[2] = uchar(0x80 | (cp & 0x3F));
        return 3;
    }
    o[0] = uchar(0xF0 | (cp >> 18));
    o[1] = uchar(0x80 | ((cp >> 12) & 0x3F));
    o[2] = uchar(0x80 | ((cp >> 6) & 0x3F));
    o[3] = uchar(0x80 | (cp & 0x3F));
    return 4;
}

// Writes the string's value as UTF-8 at `out`, which has room for raw.size() bytes (no escape
// is shorter than what it stands for); returns the number of bytes written. The string's bytes
// were checked by the scanner. Escaped UTF-16 surrogate pairs become one character; a lone
// surrogate becomes U+FFFD, as decoding the JSON into a string and that into UTF-8 gives.
qsizetype unescapeTo(char *out, QByteArrayView raw, bool escaped) {
    if (!escaped) {
        std::memcpy(out, raw.data(), size_t(raw.size()));
        return raw.size();
    }
    char *o = out;
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const void *backslash = std::memchr(raw.data() + i, '\\', size_t(raw.size() - i));
        if (!backslash)
            break;
        i = static_cast<const char *>(backslash) - raw.data();
        std::memcpy(o, raw.data() + runStart, size_t(i - runStart));
        o += i - runStart;
        const char c = raw[++i];
        switch (c) {
        case 'b':
            *o++ = '\b';
            break;
        case 'f':
            *o++ = '\f';
            break;
        case 'n':
            *o++ = '\n';
            break;
        case 'r':
            *o++ = '\r';
            break;
        case 't':
            *o++ = '\t';
            break;
        case 'u': {
            auto *bytes = reinterpret_cast<unsigned char *>(o);
            const auto unit = char32_t(hexDigits(raw.data() + i + 1));
            i += 4;
            if (QChar::isHighSurrogate(unit) && i + 6 < raw.size() && raw[i + 1] == '\\' &&
                raw[i + 2] == 'u') {
                const auto low = char32_t(hexDigits(raw.data() + i + 3));
                if (QChar::isLowSurrogate(low)) {
                    o += writeUtf8(bytes, QChar::surrogateToUcs4(char16_t(unit), char16_t(low)));
                    i += 6;
                    break;
                }
            }
            o += writeUtf8(bytes, QChar::isSurrogate(unit) ? char32_t(0xFFFD) : unit);
            break;
        }
        default: // '"', '\\', '/'
            *o++ = c;
        }
        runStart = i + 1;
    }
    std::memcpy(o, raw.data() + runStart, size_t(raw.size() - runStart));
    return o - out + (raw.size() - runStart);
}

void appendUnescaped(QByteArray &out, QByteArrayView raw, bool escaped) {
    const qsizetype from = out.size();
    out.resize(from + raw.size());
    out.truncate(from + unescapeTo(out.data() + from, raw, escaped));
}

// The next code point of UTF-8 text, or U+FFFD for a malformed byte (which is then skipped on
// its own, as a lenient decoder does).
char32_t nextCodePoint(const unsigned char *&p, const unsigned char *end) {
    const unsigned char b = *p++;
    if (b < 0x80)
        return b;
    int more = 0;
    char32_t cp = 0;
    if ((b & 0xE0) == 0xC0) {
        more = 1;
        cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        more = 2;
        cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        more = 3;
        cp = b & 0x07;
    } else {
        return 0xFFFD;
    }
    if (end - p < more)
        return 0xFFFD;
    for (int i = 0; i < more; ++i)
        if ((p[i] & 0xC0) != 0x80)
            return 0xFFFD;
    for (int i = 0; i < more; ++i)
        cp = (cp << 6) | (p[i] & 0x3F);
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0xFFFD;
    p += more;
    return cp;
}

// Lower case of every code point of the Basic Multilingual Plane, taken once from Qt's own
// mapping (the query is lowered by Qt too); 0 where the lower case lies beyond the plane, which
// is then asked of Qt. A body is almost all ASCII or scripts without case, so the common answer
// is "the same character" and its bytes are copied as they are; `caseless` marks the blocks of
// 256 code points (from U+0800, surrogates excepted) where that is the answer for all of them,
// so that a run of Korean, Japanese or Chinese needs no lookup in the large table.
struct LowerCase {
    std::unique_ptr<char16_t[]> table = std::make_unique<char16_t[]>(0x10000);
    bool caseless[256] = {};

    LowerCase() {
        for (char32_t c = 0; c < 0x10000; ++c) {
            const char32_t lower = QChar::toLower(c);
            table[c] = lower < 0x10000 ? char16_t(lower) : char16_t(0);
        }
        for (unsigned block = 0x08; block < 0x100; ++block) {
            if (block >= 0xD8 && block <= 0xDF)
                continue;
            bool same = true;
            for (char32_t c = block << 8; same && c < ((block + 1) << 8); ++c)
                same = table[c] == c;
            caseless[block] = same;
        }
    }
};

const LowerCase &lowerCase() {
    static const LowerCase tables;
    return tables;
}

// Lower case, with every run in the manner of an HTML tag ("<" up to the next ">") made one
// space: what a query is matched against. Done on the UTF-8 itself, so a body is not turned
// into a string and back; the case mapping is Qt's, as for the query.
QByteArray searchable(QByteArrayView text, bool withoutTags = true) {
    const LowerCase &tables = lowerCase();
    const char16_t *lower = tables.table.get();
    // Text mostly keeps its length when lowered; where it grows (U+0130, or a malformed byte
    // that becomes U+FFFD) the buffer grows with it. What is unused is handed back at the end.
    QByteArray result(text.size() + 32, Qt::Uninitialized);
    auto *out = reinterpret_cast<unsigned char *>(result.data());
    auto *o = out;
    auto *outEnd = out + result.size();
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    const auto *end = p + text.size();
    while (p < end) {
        // Room for a whole chunk below or one code point.
        if (outEnd - o < 20) {
            const qsizetype used = o - out;
            result.resize(result.size() + qMax<qsizetype>(result.size() / 2, end - p + 32));
            out = reinterpret_cast<unsigned char *>(result.data());
            o = out + used;
            outEnd = out + result.size();
        }
        if (*p < 0x80) {
#ifdef __SSE2__
            // Sixteen ASCII bytes at a time; the first byte that needs a closer look stops the
            // run, the bytes before it kept.
            if (end - p >= 16) {
                const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
                const __m128i upper = _mm_and_si128(_mm_cmpgt_epi8(chunk, _mm_set1_epi8('A' - 1)),
                                                    _mm_cmplt_epi8(chunk, _mm_set1_epi8('Z' + 1)));
                _mm_storeu_si128(reinterpret_cast<__m128i *>(o),
                                 _mm_add_epi8(chunk, _mm_and_si128(upper, _mm_set1_epi8(0x20))));
                int stop = _mm_movemask_epi8(chunk); // bytes of 0x80 and above
                if (withoutTags)
                    stop |= _mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('<')));
                const int plain = stop ? __builtin_ctz(unsigned(stop)) : 16;
                p += plain;
                o += plain;
                if (plain > 0)
                    continue;
            }
#endif
            if (*p == '<' && withoutTags) {
                const void *close = std::memchr(p, '>', size_t(end - p));
                if (close) {
                    *o++ = ' ';
                    p = static_cast<const unsigned char *>(close) + 1;
                    continue;
                }
            }
            const unsigned char c = *p++;
            *o++ = c >= 'A' && c <= 'Z' ? c + 32 : c;
            continue;
        }
        // Three bytes is the common case beyond ASCII (the scripts of Korean, Japanese and
        // Chinese), and most of those have no case: a run of them is copied as it stands.
#ifdef __SSE2__
        // Four such characters a step, where sixteen bytes can be read and written.
        while (end - p >= 16 && outEnd - o >= 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            const char l = char(0xF0), c = char(0xC0), lead = char(0xE0), cont = char(0x80);
            const __m128i bits = _mm_setr_epi8(l, c, c, l, c, c, l, c, c, l, c, c, 0, 0, 0, 0);
            const __m128i form = _mm_setr_epi8(lead, cont, cont, lead, cont, cont, lead, cont, cont,
                                               lead, cont, cont, 0, 0, 0, 0);
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(chunk, bits), form)) != 0xFFFF)
                break;
            const auto caseless = [&](int i) {
                return tables.caseless[((p[i] & 0x0F) << 4) | ((p[i + 1] >> 2) & 0x0F)];
            };
            if (!(caseless(0) && caseless(3) && caseless(6) && caseless(9)))
                break;
            _mm_storeu_si128(reinterpret_cast<__m128i *>(o), chunk);
            p += 12;
            o += 12;
        }
#endif
        while (end - p >= 3 && outEnd - o >= 3 && (*p & 0xF0) == 0xE0 && (p[1] & 0xC0) == 0x80 &&
               (p[2] & 0xC0) == 0x80) {
            if (!tables.caseless[((*p & 0x0F) << 4) | ((p[1] >> 2) & 0x0F)]) {
                const char32_t cp = (char32_t(*p & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) |
                                    char32_t(p[2] & 0x3F);
                if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF) || lower[cp] != cp)
                    break;
            }
            std::memcpy(o, p, 3);
            o += 3;
            p += 3;
        }
        if (p == end || *p < 0x80 || outEnd - o < 4)
            continue;
        const unsigned char *const start = p;
        const char32_t cp = nextCodePoint(p, end);
        if (cp == 0x0130) { // the one character whose lower case is two: i and a combining dot
            static constexpr unsigned char iWithDot[] = {'i', 0xCC, 0x87};
            std::memcpy(o, iWithDot, sizeof iWithDot);
            o += sizeof iWithDot;
            continue;
        }
        char32_t mapped;
        if (cp < 0x10000) {
            mapped = lower[cp];
            if (mapped == cp && cp != 0xFFFD) { // U+FFFD may stand for a malformed byte
                std::memcpy(o, start, size_t(p - start));
                o += p - start;
                continue;
            }
            if (mapped == 0)
                mapped = QChar::toLower(cp);
        } else {
            mapped = QChar::toLower(cp);
        }
        o += writeUtf8(o, mapped);
    }
    result.truncate(o - out);
    // Kept for as long as the diary is open: what is well over the few spare bytes is given back.
    if (result.capacity() - result.size() > 64 + result.size() / 32)
        result.squeeze();
    return result;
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

QByteArrayView trimmedView(QByteArrayView text) {
    // The has-content rule's white space reaches beyond ASCII, but a JSON document can only
    // start with ASCII white space before its "[".
    qsizetype b = 0;
    while (b < text.size() && (text[b] == ' ' || text[b] == '\t' || text[b] == '\n' ||
                               text[b] == '\r' || text[b] == '\f' || text[b] == '\v'))
        ++b;
    return text.sliced(b);
}

} // namespace

namespace DocumentText {

Texts fromUtf8(QByteArrayView content) {
    Texts texts;
    if (content.isEmpty())
        return texts;
    // The JSON reader of the has-content rule passes over one byte order mark at the very start.
    const QByteArrayView json = content.startsWith("\xEF\xBB\xBF") ? content.sliced(3) : content;
    Scanner scanner(json);
    if (trimmedView(json).startsWith('[') && scanner.read()) {
        // A document's text is its inserts unescaped and joined; the preview reads each insert
        // where it lands in the joined text. A diary's day is a few kilobytes of text, which
        // the stack holds.
        QVarLengthArray<char, 8192> joined;
        qsizetype used = 0;
        if (scanner.isDocument()) {
            qsizetype size = 0;
            for (const Scanner::Piece &p : scanner.inserts())
                size += p.end - p.begin;
            joined.resize(size);
        }
        QByteArray piece;
        for (const Scanner::Piece &p : scanner.inserts()) {
            const QByteArrayView raw = json.sliced(p.begin, p.end - p.begin);
            if (scanner.isDocument()) {
                const qsizetype n = unescapeTo(joined.data() + used, raw, p.escaped);
                appendPreview(texts.preview, QByteArrayView(joined.data() + used, n));
                used += n;
                continue;
            }
            QByteArrayView text = raw;
            if (p.escaped) {
                piece.clear();
                appendUnescaped(piece, raw, true);
                text = piece;
            }
            appendPreview(texts.preview, text);
        }
        texts.search =
            searchable(scanner.isDocument() ? QByteArrayView(joined.data(), used) : content);
        secureWipe(joined.data(), size_t(used));
        return texts;
    }
    appendPreview(texts.preview, content);
    texts.search = searchable(content);
    return texts;
}

Texts fromContent(const QString &content) {
    return fromUtf8(content.toUtf8());
}

QByteArray searchableTitle(const QString &title) {
    return searchable(title.toUtf8(), false);
}

} // namespace DocumentText
