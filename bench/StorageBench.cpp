// Loading and saving the diary, next to what the same bytes cost without this program's layers.
//
// BM_LoadDiary is the unlock's read of the whole diary (every row deciphered, each entry's
// summary made); what it loaded is let go outside the timed part, and BM_FreeDiary times that.
// BM_DecipherBaseline does the least that any reader must: select the same two columns, decode
// each field's Base64 and run AES-256-CTR over it into a fresh buffer. Both run on one thread
// and on all threads, split the same way by row id.
//
// Where BM_LoadDiary's time over the baseline goes: above all to checking every row's tag,
// HMAC-SHA-256 over the row's stored fields, which is all of its bytes once more (at the
// 1.6 GB/s of SHA-256 with the CPU's SHA instructions, about half the baseline's time); then
// to reading each body's document (simdjson over every byte, pictures too), lowering its text
// for the search and making its preview; then to the entries, rows and lists the unlock keeps.
// A loader that checks every tag cannot come much under 1.5 times the baseline.

#include "BenchDiary.h"

#include "storage/DiaryLoader.h"
#include "crypto/Base64.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <sqlite3.h>

namespace {

struct Fixture {
    std::unique_ptr<QTemporaryDir> home;
    SecureBytes key;
    QString path;
    qint64 maxId = 0;
};

Fixture &fixture() {
    static Fixture f = [] {
        Fixture f;
        f.home = bench::isolateEnvironment();
        f.key = MasterKeyManager::_generateMasterKey();
        bench::fillDatabase(f.key, bench::Scale{});
        f.path = diaryFile();
        closeRawDiary();
        f.maxId = bench::Scale{}.entries;
        return f;
    }();
    return f;
}

// The store the program writes through, open on the fixture's diary.
DiaryStore &store() {
    static DiaryStore s(fixture().path, fixture().key, DiaryLoader::Tags::Required);
    return s;
}

int threadsOf(const benchmark::State &state) {
    return state.range(0) > 0 ? int(state.range(0)) : QThread::idealThreadCount();
}

// One field: Base64 of the IV, ":", Base64 of the ciphertext, deciphered into a new buffer.
qint64 decipherField(const unsigned char *text, int size, const SecureBytes &key) {
    const char *begin = reinterpret_cast<const char *>(text);
    const char *colon = static_cast<const char *>(std::memchr(begin, ':', size_t(size)));
    if (!colon)
        return 0;
    char iv[24];
    Base64::decodeTo(QByteArrayView(begin, colon - begin), iv);
    const QByteArrayView cipherText(colon + 1, begin + size - colon - 1);
    QByteArray out(cipherText.size() / 4 * 3, Qt::Uninitialized);
    const qsizetype n = Base64::decodeTo(cipherText, out.data());
    // Looked up once, as the program does: EVP_aes_256_ctr() would search OpenSSL's providers
    // at every field and make the baseline slower than any reader needs to be.
    static EVP_CIPHER *const aes256 = EVP_CIPHER_fetch(nullptr, "AES-256-CTR", nullptr);
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    EVP_DecryptInit_ex(ctx, aes256, nullptr, key.constData(),
                       reinterpret_cast<const unsigned char *>(iv));
    int len = 0;
    auto *bytes = reinterpret_cast<unsigned char *>(out.data());
    EVP_DecryptUpdate(ctx, bytes, &len, bytes, int(n));
    EVP_CIPHER_CTX_free(ctx);
    benchmark::DoNotOptimize(out.data());
    return len;
}

qint64 decipherRange(qint64 first, qint64 last) {
    Fixture &f = fixture();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(f.path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT title, content FROM diary_entries WHERE id BETWEEN ? AND ?", -1,
                       &st, nullptr);
    sqlite3_bind_int64(st, 1, first);
    sqlite3_bind_int64(st, 2, last);
    qint64 bytes = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < 2; ++c)
            bytes += decipherField(sqlite3_column_text(st, c), sqlite3_column_bytes(st, c), f.key);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return bytes;
}

void BM_DecipherBaseline(benchmark::State &state) {
    Fixture &f = fixture();
    const int threads = threadsOf(state);
    qint64 bytes = 0;
    for (auto _ : state) {
        QList<QFuture<qint64>> parts;
        const qint64 span = (f.maxId + threads - 1) / threads;
        for (int t = 1; t < threads; ++t)
            parts.append(QtConcurrent::run(decipherRange, 1 + t * span, (t + 1) * span));
        bytes = decipherRange(1, span);
        for (QFuture<qint64> &p : parts)
            bytes += p.result();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["threads"] = threads;
}

void BM_LoadDiary(benchmark::State &state) {
    Fixture &f = fixture();
    const int threads = threadsOf(state);
    for (auto _ : state) {
        auto loaded = std::make_unique<DiaryLoader::Result>(DiaryLoader::load(
            f.path, f.key, QDate(2001, 1, 1), DiaryLoader::Tags::Required, threads));
        if (loaded->entries.size() != bench::Scale{}.entries)
            state.SkipWithError("not every entry was read");
        benchmark::DoNotOptimize(loaded->entries.constData());
        // The program keeps what it loaded until the diary is locked: letting it go is the
        // lock's work, measured on its own below.
        state.PauseTiming();
        loaded.reset();
        state.ResumeTiming();
    }
    state.counters["threads"] = threads;
}
// Each product run right after its baseline, so that both meet the heap in the same state.
BENCHMARK(BM_DecipherBaseline)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LoadDiary)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_DecipherBaseline)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LoadDiary)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(10);

// Letting a loaded diary go, as locking does.
void BM_FreeDiary(benchmark::State &state) {
    Fixture &f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        auto loaded = std::make_unique<DiaryLoader::Result>(
            DiaryLoader::load(f.path, f.key, QDate(2001, 1, 1), DiaryLoader::Tags::Required));
        state.ResumeTiming();
        loaded.reset();
    }
}
BENCHMARK(BM_FreeDiary)->Unit(benchmark::kMillisecond)->Iterations(5);

DiaryEntry fiveKilobyteEntry(int day) {
    const QDateTime date(QDate(2030, 1, 1).addDays(day), QTime(0, 0));
    return DiaryEntry(std::nullopt, date, QStringLiteral("A title"),
                      bench::documentFor(day, bench::Scale{.textBytes = 5000, .imageEvery = 0}, {}),
                      date, date);
}

void BM_InsertEntry5KB(benchmark::State &state) {
    fixture();
    int day = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(store().insertEntry(fiveKilobyteEntry(day++)));
}
BENCHMARK(BM_InsertEntry5KB)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("median", [](const std::vector<double> &v) {
        std::vector<double> s = v;
        std::sort(s.begin(), s.end());
        return s[s.size() / 2];
    });

void BM_UpdateEntry5KB(benchmark::State &state) {
    fixture();
    DiaryEntry entry = fiveKilobyteEntry(5000);
    entry = entry.copyWith({.id = store().insertEntry(entry)});
    int n = 0;
    for (auto _ : state) {
        entry = entry.copyWith({.title = QStringLiteral("Title %1").arg(n++)});
        benchmark::DoNotOptimize(store().updateEntry(entry));
    }
}
BENCHMARK(BM_UpdateEntry5KB)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

PENNORY_BENCHMARK_MAIN()
