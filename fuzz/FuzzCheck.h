#pragma once

// What the fuzz targets share: a failed expectation aborts, so that libFuzzer keeps the input
// that broke it as a crash.

#include <QByteArray>
#include <QList>
#include <cstdio>
#include <cstdlib>

#define FUZZ_EXPECT(condition)                                                                     \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: expectation failed: %s\n", __FILE__, __LINE__,            \
                         #condition);                                                              \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

namespace fuzz {

// The input cut at NUL bytes into at most `count` fields (the last one takes the rest), so that
// seeds stay readable text.
inline QList<QByteArray> fields(const unsigned char *data, size_t size, int count) {
    QList<QByteArray> out;
    const QByteArray all(reinterpret_cast<const char *>(data), qsizetype(size));
    qsizetype start = 0;
    while (out.size() + 1 < count) {
        const qsizetype nul = all.indexOf('\0', start);
        if (nul < 0)
            break;
        out.append(all.mid(start, nul - start));
        start = nul + 1;
    }
    out.append(all.mid(start));
    while (out.size() < count)
        out.append(QByteArray());
    return out;
}

} // namespace fuzz
