#include "utils/Base64.h"

#include "Error.h"

#include <array>

namespace {

constexpr unsigned char kInvalid = 0xff;

constexpr std::array<unsigned char, 128> makeTable() {
    std::array<unsigned char, 128> table{};
    for (auto &v : table)
        v = kInvalid;
    for (int i = 0; i < 26; ++i) {
        table['A' + i] = static_cast<unsigned char>(i);
        table['a' + i] = static_cast<unsigned char>(26 + i);
    }
    for (int i = 0; i < 10; ++i)
        table['0' + i] = static_cast<unsigned char>(52 + i);
    table['+'] = table['-'] = 62;
    table['/'] = table['_'] = 63;
    return table;
}

constexpr std::array<unsigned char, 128> kTable = makeTable();

inline unsigned sextet(char16_t c) {
    return c < 128 ? kTable[c] : kInvalid;
}

// Decodes into out (which must have room for 3/4 of the text) when out is not null; returns the
// number of bytes, or -1 when the text is invalid. One routine for checking and decoding keeps
// isValid() and decode() from ever disagreeing.
qsizetype decodeInto(QStringView text, char *out) {
    const qsizetype n = text.size();
    if (n % 4 != 0)
        return -1;
    const char16_t *in = text.utf16();
    qsizetype written = 0;
    for (qsizetype i = 0; i < n; i += 4) {
        const bool lastGroup = i + 4 == n;
        int padding = 0;
        if (lastGroup && in[i + 3] == u'=')
            padding = in[i + 2] == u'=' ? 2 : 1;
        const unsigned a = sextet(in[i]);
        const unsigned b = sextet(in[i + 1]);
        const unsigned c = padding >= 2 ? 0 : sextet(in[i + 2]);
        const unsigned d = padding >= 1 ? 0 : sextet(in[i + 3]);
        if (a == kInvalid || b == kInvalid || c == kInvalid || d == kInvalid)
            return -1;
        // Only the canonical encoding is accepted: the bits that padding drops must be zero.
        if ((padding == 2 && (b & 0x0f)) || (padding == 1 && (c & 0x03)))
            return -1;
        const unsigned group = (a << 18) | (b << 12) | (c << 6) | d;
        if (out) {
            out[written] = static_cast<char>(group >> 16);
            if (padding < 2)
                out[written + 1] = static_cast<char>((group >> 8) & 0xff);
            if (padding < 1)
                out[written + 2] = static_cast<char>(group & 0xff);
        }
        written += 3 - padding;
    }
    return written;
}

} // namespace

namespace Base64 {

QString encode(QByteArrayView bytes) {
    return QString::fromLatin1(QByteArray::fromRawData(bytes.data(), bytes.size()).toBase64());
}

QByteArray decode(QStringView text, bool *ok) {
    QByteArray out(text.size() / 4 * 3, Qt::Uninitialized);
    const qsizetype written = decodeInto(text, out.data());
    if (ok)
        *ok = written >= 0;
    if (written < 0)
        return {};
    out.truncate(written);
    return out;
}

QByteArray decodeOrThrow(QStringView text) {
    bool ok = false;
    QByteArray out = decode(text, &ok);
    if (!ok)
        throw FormatError(QStringLiteral("The text is not valid Base64."));
    return out;
}

bool isValid(QStringView text) {
    return decodeInto(text, nullptr) >= 0;
}

} // namespace Base64
