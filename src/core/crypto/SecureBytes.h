#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <utility>

// Owning buffer for key material. The bytes are wiped whenever the buffer lets go of them
// (destruction, reassignment, clear), so a key does not linger in freed heap memory. Copies are
// independent buffers and are wiped on their own.
class SecureBytes {
public:
    SecureBytes() noexcept = default;
    // size zero bytes.
    explicit SecureBytes(qsizetype size);
    explicit SecureBytes(QByteArrayView bytes);
    explicit SecureBytes(const QByteArray &bytes) : SecureBytes(QByteArrayView(bytes)) {}
    ~SecureBytes();

    SecureBytes(const SecureBytes &other);
    SecureBytes(SecureBytes &&other) noexcept;
    SecureBytes &operator=(const SecureBytes &other);
    SecureBytes &operator=(SecureBytes &&other) noexcept;

    qsizetype size() const noexcept { return _size; }
    bool isEmpty() const noexcept { return _size == 0; }
    unsigned char *data() noexcept { return _data; }
    const unsigned char *data() const noexcept { return _data; }
    const unsigned char *constData() const noexcept { return _data; }
    // A view for APIs that take bytes; valid while this buffer lives and is not reassigned.
    QByteArrayView view() const noexcept {
        return QByteArrayView(reinterpret_cast<const char *>(_data), _size);
    }
    // An ordinary, unwiped copy. Only for callers that must hand the bytes to Qt.
    QByteArray toByteArray() const;

    // Wipes and releases the bytes.
    void clear() noexcept;

    // Constant-time over the contents when the sizes agree.
    friend bool operator==(const SecureBytes &a, const SecureBytes &b) noexcept;
    friend bool operator!=(const SecureBytes &a, const SecureBytes &b) noexcept {
        return !(a == b);
    }

private:
    unsigned char *_data = nullptr;
    qsizetype _size = 0;
};

// Best-effort wiping of temporaries that held secrets. A shared (implicitly copied) value is
// detached first, so only this copy is wiped; callers keep such values unshared.
void secureWipe(QByteArray &bytes);
void secureWipe(QString &text);
// Bytes that are not the heap's, such as a buffer on the stack: the heap's are wiped when they
// are freed, a thread's stack only when it is written over.
void secureWipe(void *data, size_t size);

// Work that reads entries on a pool thread leaves stretches of them in the stack frames it
// used (a parser's vector registers are spilled there), and a pooled thread may never run deep
// enough again to write over them. One of these at the top of such work wipes, as it goes out
// of scope, the stack below it, where that work's frames were.
class StackWipe {
public:
    StackWipe() = default;
    ~StackWipe();
    StackWipe(const StackWipe &) = delete;
    StackWipe &operator=(const StackWipe &) = delete;
    StackWipe(StackWipe &&) = delete;
    StackWipe &operator=(StackWipe &&) = delete;

    // Deeper than any reading of the diary goes; far less than a thread's stack.
    static constexpr size_t kDepth = size_t(256) * 1024;
};

// Work for a pooled thread, wrapped so that the stack it used is wiped when it returns or
// throws.
template <typename Fn> auto wipingStackAfter(Fn &&work) {
    return [work = std::forward<Fn>(work)]() mutable {
        const StackWipe wipe;
        return work();
    };
}
