#include "crypto/Base64.h"

#include "Error.h"

#include <array>
#include <type_traits>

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

template <typename Char> inline unsigned sextet(Char c) {
    const auto u = static_cast<std::make_unsigned_t<Char>>(c);
    return u < 128 ? kTable[u] : kInvalid;
}

// Decodes into out (which must have room for 3/4 of the text) when out is not null; returns the
// number of bytes, or -1 when the text is invalid. One routine for checking and decoding keeps
// isValid() and decode() from ever disagreeing. The groups before the last carry no padding,
// so they take the short path: the whole diary's ciphertext passes through here at unlock.
template <typename Char> qsizetype decodeInto(const Char *in, qsizetype n, char *out) {
    if (n % 4 != 0)
        return -1;
    if (n == 0)
        return 0;
    qsizetype written = 0;
    const qsizetype body = n - 4;
    for (qsizetype i = 0; i < body; i += 4) {
        const unsigned a = sextet(in[i]), b = sextet(in[i + 1]), c = sextet(in[i + 2]),
                       d = sextet(in[i + 3]);
        // A sextet is below 64; the invalid mark has its top bit set.
        if ((a | b | c | d) & 0x80)
            return -1;
        if (out) {
            const unsigned group = (a << 18) | (b << 12) | (c << 6) | d;
            out[written] = static_cast<char>(group >> 16);
            out[written + 1] = static_cast<char>((group >> 8) & 0xff);
            out[written + 2] = static_cast<char>(group & 0xff);
        }
        written += 3;
    }
    const qsizetype i = body;
    int padding = 0;
    if (in[i + 3] == Char('='))
        padding = in[i + 2] == Char('=') ? 2 : 1;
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
    return written + 3 - padding;
}

qsizetype decodeInto(QStringView text, char *out) {
    return decodeInto(text.utf16(), text.size(), out);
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
        throw FormatError(ErrorText(QT_TRANSLATE_NOOP("Errors", "The text is not valid Base64.")));
    return out;
}

bool isValid(QStringView text) {
    return decodeInto(text, nullptr) >= 0;
}

qsizetype decodeTo(QByteArrayView text, char *out) {
    return decodeInto(text.data(), text.size(), out);
}

} // namespace Base64
