// What one unlock costs in key work, against a single raw Argon2id derivation at the same
// parameters. Unlocking verifies the password record and unwraps the master key: two Argon2id
// runs. They run side by side, so on a machine with two cores or more the ratio is about 1;
// BM_UnlockKeyWorkOneAfterTheOther shows what they cost in sequence.
// The legacy SHA-256 chain is shown for scale: it is what an attacker pays per guess on an
// old store.

#include "crypto/PasswordVault.h"
#include "crypto/MasterKeyManager.h"

#include <benchmark/benchmark.h>
#include <sodium.h>
#include <thread>

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

namespace {

const QString kPassword = QStringLiteral("correct horse battery staple");

void BM_RawArgon2id(benchmark::State &state) {
    if (sodium_init() < 0) {
        state.SkipWithError("libsodium did not start");
        return;
    }
    const KdfParams params;
    const QByteArray password = kPassword.toUtf8();
    unsigned char salt[crypto_pwhash_SALTBYTES] = {};
    unsigned char out[48];
    for (auto _ : state) {
        if (crypto_pwhash(out, sizeof out, password.constData(),
                          static_cast<unsigned long long>(password.size()), salt, params.opsLimit,
                          params.memLimitKiB * 1024, crypto_pwhash_ALG_ARGON2ID13) != 0)
            state.SkipWithError("crypto_pwhash failed");
        benchmark::DoNotOptimize(out);
    }
}

// The floor of running the two derivations side by side: two raw runs on two threads, with
// nothing of this program around them. Above one raw run only as far as the cores share what
// Argon2id leans on (memory bandwidth and cache).
void BM_TwoRawArgon2idSideBySide(benchmark::State &state) {
    const KdfParams params;
    const QByteArray password = kPassword.toUtf8();
    const auto derive = [&] {
        unsigned char salt[crypto_pwhash_SALTBYTES] = {};
        unsigned char out[48];
        return crypto_pwhash(
            out, sizeof out, password.constData(), static_cast<unsigned long long>(password.size()),
            salt, params.opsLimit, params.memLimitKiB * 1024, crypto_pwhash_ALG_ARGON2ID13);
    };
    for (auto _ : state) {
        int other = 0;
        std::thread second([&] { other = derive(); });
        const int first = derive();
        second.join();
        if (first != 0 || other != 0)
            state.SkipWithError("crypto_pwhash failed");
    }
}

void BM_UnlockKeyWork(benchmark::State &state) {
    const PasswordVault::Secrets secrets{
        MasterKeyManager::hashPassword(kPassword),
        MasterKeyManager::wrapMasterKey(MasterKeyManager::_generateMasterKey(), kPassword),
        std::nullopt};
    for (auto _ : state) {
        auto unlocked = PasswordVault::unlock(secrets, kPassword);
        if (!unlocked)
            state.SkipWithError("the password did not open the key");
        benchmark::DoNotOptimize(unlocked->masterKey.data());
    }
}

void BM_UnlockKeyWorkOneAfterTheOther(benchmark::State &state) {
    const QString record = MasterKeyManager::hashPassword(kPassword);
    const QString wrapped =
        MasterKeyManager::wrapMasterKey(MasterKeyManager::_generateMasterKey(), kPassword);
    for (auto _ : state) {
        const PasswordCheck check = MasterKeyManager::checkPasswordRecord(record, kPassword);
        SecureBytes key = MasterKeyManager::unwrapMasterKey(wrapped, kPassword);
        benchmark::DoNotOptimize(check);
        benchmark::DoNotOptimize(key.data());
    }
}

void BM_LegacyDerivation(benchmark::State &state) {
    for (auto _ : state) {
        SecureBytes key = MasterKeyManager::_deriveKeyFromPassword(kPassword);
        QByteArray iv = MasterKeyManager::_getIVFromPassword(kPassword);
        benchmark::DoNotOptimize(key.data());
        benchmark::DoNotOptimize(iv.data());
    }
}

} // namespace

BENCHMARK(BM_RawArgon2id)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TwoRawArgon2idSideBySide)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_UnlockKeyWork)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_UnlockKeyWorkOneAfterTheOther)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LegacyDerivation)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv) {
    // The side-by-side derivation uses Qt's thread pool.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
