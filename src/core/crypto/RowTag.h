#pragma once

#include "crypto/SecureBytes.h"

#include <QByteArray>
#include <QByteArrayView>
#include <memory>

// The integrity tag of one stored entry row. AES-CTR alone lets anyone who can write diary.db
// flip bits of a known ciphertext, or slip in a row of their own; the tag makes both show.
//
// Tag = HMAC-SHA-256 under a 32-byte key derived from the master key (HKDF-SHA-256, no salt,
// info "pennory row tag v1"), over:
//     id as 8 bytes big-endian, then for each of date, created_at, title and content as stored
//     (a NULL column counts as empty): its length as 8 bytes big-endian, then its bytes.
// The lengths keep the fields apart, so no two different rows share an input.
//
// Thread-safe as long as each thread has its own RowTag.
class RowTag {
public:
    static constexpr qsizetype kSize = 32;

    // What a tag vouches for. Each has its own key (its own HKDF info), so that a tag made for
    // one can never pass as the other's.
    enum class Purpose {
        Row,     // info "pennory row tag v1"
        Summary, // info "pennory summary tag v1": a row's stored summary (see SummaryRecord)
    };

    // The tag key of a master key.
    static SecureBytes deriveKey(const SecureBytes &masterKey, Purpose purpose = Purpose::Row);

    struct Fields {
        qint64 id = 0;
        QByteArrayView date;
        QByteArrayView createdAt;
        QByteArrayView title;
        QByteArrayView content;
    };

    // Throws CryptoError when the tag key is not 32 bytes or the MAC cannot be set up.
    explicit RowTag(const SecureBytes &tagKey);
    ~RowTag();
    RowTag(const RowTag &) = delete;
    RowTag &operator=(const RowTag &) = delete;

    QByteArray compute(const Fields &row);
    // In constant time; a tag of the wrong size never matches.
    bool matches(const Fields &row, QByteArrayView tag);

private:
    struct Mac;
    std::unique_ptr<Mac> _mac;
};
