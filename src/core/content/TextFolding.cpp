#include "content/TextFolding.h"

#include "content/DocumentText.h"
#include "crypto/SecureBytes.h"

#include <QStringDecoder>
#include <unicode/casemap.h>

#include <cstring>

namespace TextFolding {

namespace {

// The length of the character at p when it is one lowered without ICU: 1 for ASCII, 3 for a
// character of U+3000..U+9FFF (CJK, kana and their punctuation) or a Hangul syllable, none of
// which has a lower case; 0 for any other. Told by its bytes, without decoding it: the lead
// bytes E3..E9, EB and EC hold nothing but those; EA and ED only from U+AC00 and up to U+D7A3.
qsizetype ownLowering(const char *p, const char *end) {
    const auto lead = uchar(*p);
    if (lead < 0x80)
        return 1;
    if (lead < 0xE3 || lead > 0xED || end - p < 3)
        return 0;
    const auto second = uchar(p[1]), third = uchar(p[2]);
    if ((second & 0xC0) != 0x80 || (third & 0xC0) != 0x80)
        return 0;
    if (lead == 0xEA)
        return second >= 0xB0 ? 3 : 0;
    if (lead == 0xED)
        return second < 0x9E || (second == 0x9E && third <= 0xA3) ? 3 : 0;
    return 3;
}

// Lowers eight ASCII bytes at once; false, writing nothing, when any of them is not ASCII.
bool lowerAsciiWord(const char *in, char *out) {
    constexpr quint64 kHighBits = 0x8080808080808080ULL;
    quint64 word;
    std::memcpy(&word, in, sizeof word);
    if (word & kHighBits)
        return false;
    // Each byte is below 0x80, so no sum carries into its neighbour: the high bit of a byte
    // of the first sum says it is 'A' or above, of the second that it is above 'Z'.
    const quint64 fromA = word + 0x3F3F3F3F3F3F3F3FULL;
    const quint64 pastZ = word + 0x2525252525252525ULL;
    word |= ((fromA & ~pastZ) & kHighBits) >> 2;
    std::memcpy(out, &word, sizeof word);
    return true;
}

// Where the next capital sigma (CE A3) starts in the text, or -1. Its lead byte is rare
// outside Greek, so memchr finds the places to look at memory speed.
qsizetype capitalSigmaIn(QByteArrayView text) {
    const char *p = text.data();
    const char *const end = p + text.size();
    while (p < end) {
        const auto *lead = static_cast<const char *>(std::memchr(p, 0xCE, size_t(end - p)));
        if (!lead)
            return -1;
        if (end - lead > 1 && uchar(lead[1]) == 0xA3)
            return lead - text.data();
        p = lead + 1;
    }
    return -1;
}

// The regular-expression class \s over Unicode: white space in the Unicode sense. The scripts
// of most diaries lie above the last white space character, U+3000, and need no lookup.
bool isPreviewSpace(char16_t c) {
    return c <= 0x3000 && QChar::isSpace(c);
}

// Writes UTF-16 units into the preview with runs of white space made one space, until the
// preview holds kPreviewLimit characters. `pendingSpace` is a run of white space not yet
// written: it carries from one slice of a piece to the next, and a piece starts with one when
// the preview is not empty, which is the space that joins the pieces.
class Collapser {
public:
    Collapser(QString &preview, bool &pendingSpace)
        : _preview(preview), _size(preview.size()), _pendingSpace(pendingSpace) {
        preview.resize(DocumentText::kPreviewLimit);
        _out = reinterpret_cast<char16_t *>(preview.data());
    }
    ~Collapser() { _preview.truncate(_size); }
    Collapser(const Collapser &) = delete;
    Collapser &operator=(const Collapser &) = delete;

    // False once the preview is full.
    bool put(char16_t c) {
        constexpr qsizetype limit = DocumentText::kPreviewLimit;
        if (isPreviewSpace(c)) {
            _pendingSpace = _size > 0;
            return true;
        }
        if (_pendingSpace) {
            _out[_size++] = u' ';
            _pendingSpace = false;
            if (_size == limit)
                return false;
        }
        _out[_size++] = c;
        return _size < limit;
    }

    bool full() const { return _size >= DocumentText::kPreviewLimit; }

private:
    QString &_preview;
    char16_t *_out = nullptr;
    qsizetype _size;
    bool &_pendingSpace;
};

void appendCollapsed(QString &preview, const char16_t *text, const char16_t *textEnd,
                     bool &pendingSpace) {
    Collapser collapser(preview, pendingSpace);
    if (collapser.full())
        return;
    while (text < textEnd && collapser.put(*text++)) {
    }
}

// Whether a decoded code point is one the fast reading below leaves to Qt's decoder: U+FEFF,
// which the decoder drops at the start of a slice, and the noncharacters.
bool leftToTheDecoder(char32_t c) {
    return c == 0xFEFF || (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

// The preview's share of a piece of well-formed UTF-8, decoded as it is collapsed and only as
// far as the preview needs. False, with the preview as it was, at the first byte that is not
// well-formed or a character left to the decoder: the piece is read the general way then.
bool appendWellFormed(QString &preview, QByteArrayView utf8) {
    const qsizetype before = preview.size();
    bool pendingSpace = before > 0;
    bool wellFormed = true;
    {
        Collapser collapser(preview, pendingSpace);
        const auto *p = reinterpret_cast<const uchar *>(utf8.data());
        const uchar *const end = p + utf8.size();
        const auto continuation = [&](qsizetype i) { return (p[i] & 0xC0) == 0x80; };
        bool room = true;
        while (room && p < end) {
            const uchar lead = *p;
            char32_t c;
            if (lead < 0x80) {
                room = collapser.put(char16_t(lead));
                ++p;
                continue;
            }
            if (lead >= 0xC2 && lead <= 0xDF && end - p >= 2 && continuation(1)) {
                c = char32_t(lead & 0x1F) << 6 | (p[1] & 0x3F);
                p += 2;
            } else if (lead >= 0xE0 && lead <= 0xEF && end - p >= 3 && continuation(1) &&
                       continuation(2) && (lead != 0xE0 || p[1] >= 0xA0) &&
                       (lead != 0xED || p[1] <= 0x9F)) {
                c = char32_t(lead & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
                p += 3;
            } else if (lead >= 0xF0 && lead <= 0xF4 && end - p >= 4 && continuation(1) &&
                       continuation(2) && continuation(3) && (lead != 0xF0 || p[1] >= 0x90) &&
                       (lead != 0xF4 || p[1] <= 0x8F)) {
                c = char32_t(lead & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 |
                    char32_t(p[2] & 0x3F) << 6 | (p[3] & 0x3F);
                p += 4;
            } else {
                wellFormed = false;
                break;
            }
            if (leftToTheDecoder(c)) {
                wellFormed = false;
                break;
            }
            if (c < 0x10000) {
                room = collapser.put(char16_t(c));
            } else {
                room = collapser.put(char16_t(0xD7C0 + (c >> 10))) &&
                       collapser.put(char16_t(0xDC00 | (c & 0x3FF)));
            }
        }
    }
    if (!wellFormed)
        preview.truncate(before);
    return wellFormed;
}

} // namespace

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
            int32_t n = icu::CaseMap::utf8ToLower("", 0, segment.data(), int32_t(segment.size()),
                                                  result.data() + used,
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
            while (n > 0) {
                if (n == 1) {
                    // A run of ASCII: eight bytes at a time, then byte by byte to its end.
                    while (end - p >= 8 && lowerAsciiWord(p, out)) {
                        p += 8;
                        out += 8;
                    }
                    for (; p < end && uchar(*p) < 0x80; ++p)
                        *out++ = (*p >= 'A' && *p <= 'Z') ? char(*p + ('a' - 'A')) : *p;
                } else {
                    std::memcpy(out, p, 3);
                    out += 3;
                    p += 3;
                }
                n = p < end ? ownLowering(p, end) : 0;
            }
            used = out - result.data();
            pending = p;
        }
        lowerInto(QByteArrayView(pending, end));
    };
    for (;;) {
        const qsizetype sigma = capitalSigmaIn(text);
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

QByteArray searchText(QByteArrayView text) {
    if (!text.contains('<'))
        return lowered(text);
    QByteArray stripped(text.size(), Qt::Uninitialized);
    stripped.truncate(withoutTags(stripped.data(), text));
    return lowered(stripped);
}

void appendPreview(QString &preview, QByteArrayView utf8) {
    constexpr qsizetype limit = DocumentText::kPreviewLimit;
    if (preview.size() >= limit)
        return;
    preview.reserve(limit);
    // Nearly every piece: no buffer, and nothing decoded past what the preview shows.
    if (appendWellFormed(preview, utf8))
        return;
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

} // namespace TextFolding
