// Stored field values, whatever is in the database: deciphering gives text or a cipher failure
// and nothing else, the form checks agree with what deciphers, and what is enciphered now
// deciphers back.

#include "Error.h"
#include "FuzzCheck.h"
#include "crypto/DataEncryption.h"

namespace {

const SecureBytes &key() {
    // The seeds were enciphered under these bytes: 00 01 02 ... 1f.
    static const SecureBytes bytes = [] {
        QByteArray raw(32, Qt::Uninitialized);
        for (int i = 0; i < raw.size(); ++i)
            raw[i] = char(i);
        return SecureBytes(raw);
    }();
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size) {
    // The database hands its TEXT over as UTF-8.
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    const bool current = DataEncryption::isCurrentForm(text);
    const bool encrypted = DataEncryption::isEncrypted(text);
    FUZZ_EXPECT(!current || encrypted);

    try {
        const QString plain = DataEncryption::decryptData(text, key());
        // Only the current form carries a ":"; one that deciphered had that form.
        if (text.contains(QLatin1Char(':')))
            FUZZ_EXPECT(current);
        (void)plain;
    } catch (const CryptoError &) {
        // Only a value with a ":" is ever refused; without one it is legacy or plain text.
        FUZZ_EXPECT(text.contains(QLatin1Char(':')));
    }

    const QString stored = DataEncryption::encryptData(text, key());
    FUZZ_EXPECT(text.isEmpty() ? stored.isEmpty() : DataEncryption::isCurrentForm(stored));
    FUZZ_EXPECT(DataEncryption::decryptData(stored, key()) == text);
    return 0;
}
