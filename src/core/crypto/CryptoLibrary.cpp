#include "crypto/CryptoLibrary.h"

#include "Log.h"

#include <openssl/crypto.h>

namespace CryptoLibrary {

void initialiseWithoutExitCleanup() {
    // Only the first initialisation decides whether the clean-up is registered.
    if (OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr) != 1)
        PWARN() << "The cryptography library could not be initialised";
}

} // namespace CryptoLibrary
