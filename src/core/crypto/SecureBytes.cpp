/*
 * Keeps key bytes in a plain heap array and zeroes them through libsodium before the memory is
 * given back. Each allocation is made in the sized constructor and each release in clear(), so
 * pointer and size change together. The free functions do the same wiping for byte arrays, strings
 * and stack memory that held secrets outside such a buffer.
 */
#include "crypto/SecureBytes.h"

#include <sodium.h>

#include <cstring>
#include <utility>

SecureBytes::SecureBytes(qsizetype size) {
    if (size > 0) {
        // A size of zero or less allocates nothing, so _data is null exactly when _size is 0.
        _data = new unsigned char[static_cast<size_t>(size)]();
        _size = size;
    }
}

SecureBytes::SecureBytes(QByteArrayView bytes) : SecureBytes(bytes.size()) {
    if (_size > 0)
        std::memcpy(_data, bytes.data(), static_cast<size_t>(_size));
}

SecureBytes::~SecureBytes() {
    clear();
}

SecureBytes::SecureBytes(const SecureBytes &other) : SecureBytes(other.view()) {}

SecureBytes::SecureBytes(SecureBytes &&other) noexcept
    : _data(std::exchange(other._data, nullptr)), _size(std::exchange(other._size, 0)) {}

SecureBytes &SecureBytes::operator=(const SecureBytes &other) {
    if (this != &other) {
        // Copied first: if the allocation throws, the old bytes are still in place. The move then
        // wipes them.
        SecureBytes copy(other);
        *this = std::move(copy);
    }
    return *this;
}

SecureBytes &SecureBytes::operator=(SecureBytes &&other) noexcept {
    // Without this check a self-move would wipe the very bytes it is meant to keep.
    if (this != &other) {
        clear();
        _data = std::exchange(other._data, nullptr);
        _size = std::exchange(other._size, 0);
    }
    return *this;
}

QByteArray SecureBytes::toByteArray() const {
    return QByteArray(reinterpret_cast<const char *>(_data), _size);
}

void SecureBytes::clear() noexcept {
    if (_data) {
        sodium_memzero(_data, static_cast<size_t>(_size));
        delete[] _data;
    }
    _data = nullptr;
    _size = 0;
}

bool operator==(const SecureBytes &a, const SecureBytes &b) noexcept {
    if (a._size != b._size)
        return false;
    if (a._size == 0)
        return true;
    return sodium_memcmp(a._data, b._data, static_cast<size_t>(a._size)) == 0;
}

void secureWipe(QByteArray &bytes) {
    if (!bytes.isEmpty())
        sodium_memzero(bytes.data(), static_cast<size_t>(bytes.size()));
    bytes.clear();
}

void secureWipe(void *data, size_t size) {
    if (data && size > 0)
        sodium_memzero(data, size);
}

namespace {
// Not inlined, so that its frame starts where the wiping scope's callees' frames started.
[[gnu::noinline]] void wipeStackBelow() {
    char area[StackWipe::kDepth];
    sodium_memzero(area, sizeof area);
    // The array is never read: without this the compiler may drop the whole frame.
    asm volatile("" : : "r"(area) : "memory");
}
} // namespace

StackWipe::~StackWipe() {
    wipeStackBelow();
}

void secureWipe(QString &text) {
    // The size counts 16-bit units, so 10 of them mean 20 bytes to wipe.
    if (!text.isEmpty())
        sodium_memzero(text.data(), static_cast<size_t>(text.size()) * sizeof(QChar));
    text.clear();
}
