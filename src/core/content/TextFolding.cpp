#include "content/TextFolding.h"

#include "content/DocumentText.h"
#include "crypto/SecureBytes.h"

#include <QStringDecoder>
#include <unicode/casemap.h>

#include <cstring>
#include <string.h>

namespace TextFolding {

namespace {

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
        const void *found = text.isEmpty()
                                ? nullptr
                                : ::memmem(text.data(), size_t(text.size()), capitalSigma.data(),
                                           size_t(capitalSigma.size()));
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
