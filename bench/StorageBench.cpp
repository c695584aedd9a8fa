// Loading and saving the diary, next to what the same bytes cost without this program's layers:
// a raw SQLite SELECT of the same rows plus raw AES-256-CTR over the same number of bytes.

#include "BenchDiary.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <sqlite3.h>

namespace {

struct Fixture {
    std::unique_ptr<QTemporaryDir> home;
    SecureBytes key;
    QString path;
    qint64 cipherBytes = 0;
};

Fixture &fixture() {
    static Fixture f = [] {
        Fixture f;
        f.home = bench::isolateEnvironment();
        f.key = MasterKeyManager::_generateMasterKey();
        bench::fillDatabase(f.key, bench::Scale{});
        f.path = DatabaseService::_getDatabasePath();
        // Ciphertext bytes the load has to decipher (Base64 decoded size of both fields).
        sqlite3 *db = nullptr;
        sqlite3_open(f.path.toUtf8().constData(), &db);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "SELECT SUM(LENGTH(title) + LENGTH(content)) FROM diary_entries", -1,
                           &st, nullptr);
        sqlite3_step(st);
        f.cipherBytes = sqlite3_column_int64(st, 0) * 3 / 4;
        sqlite3_finalize(st);
        sqlite3_close(db);
        return f;
    }();
    return f;
}

// The floor: read the same rows with the C API and run AES-256-CTR over as many bytes.
double rawBaselineSeconds() {
    Fixture &f = fixture();
    QElapsedTimer timer;
    timer.start();
    sqlite3 *db = nullptr;
    sqlite3_open(f.path.toUtf8().constData(), &db);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT id, date, title, content, created_at, updated_at FROM diary_entries "
                       "ORDER BY created_at DESC",
                       -1, &st, nullptr);
    qint64 seen = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < 6; ++c)
            seen += sqlite3_column_bytes(st, c);
    sqlite3_finalize(st);
    sqlite3_close(db);
    benchmark::DoNotOptimize(seen);

    std::vector<unsigned char> in(size_t(f.cipherBytes)), out(size_t(f.cipherBytes));
    unsigned char iv[16] = {};
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    EVP_DecryptInit_ex(ctx, EVP_aes_256_ctr(), nullptr, f.key.constData(), iv);
    int len = 0;
    EVP_DecryptUpdate(ctx, out.data(), &len, in.data(), int(in.size()));
    EVP_CIPHER_CTX_free(ctx);
    benchmark::DoNotOptimize(out.data());
    return timer.nsecsElapsed() / 1e9;
}

void BM_RawSelectAndAesBaseline(benchmark::State &state) {
    fixture();
    for (auto _ : state) {
        const double s = rawBaselineSeconds();
        state.SetIterationTime(s);
    }
    state.SetBytesProcessed(state.iterations() * fixture().cipherBytes);
}
BENCHMARK(BM_RawSelectAndAesBaseline)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_GetAllEntries(benchmark::State &state) {
    fixture();
    std::vector<double> baseline;
    for (int i = 0; i < 3; ++i)
        baseline.push_back(rawBaselineSeconds());
    std::sort(baseline.begin(), baseline.end());
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const auto entries = DatabaseService::getAllEntries();
        benchmark::DoNotOptimize(entries.size());
        const double s = t.nsecsElapsed() / 1e9;
        total += s;
        state.SetIterationTime(s);
        if (entries.size() != bench::Scale{}.entries)
            state.SkipWithError("not every entry was read");
    }
    state.counters["baseline_ms"] = baseline[1] * 1000;
    state.counters["ratio_to_baseline"] = (total / double(state.iterations())) / baseline[1];
}
BENCHMARK(BM_GetAllEntries)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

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
        benchmark::DoNotOptimize(DatabaseService::insertEntry(fiveKilobyteEntry(day++)));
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
    entry = entry.copyWith({.id = DatabaseService::insertEntry(entry)});
    int n = 0;
    for (auto _ : state) {
        entry = entry.copyWith({.title = QStringLiteral("Title %1").arg(n++)});
        benchmark::DoNotOptimize(DatabaseService::updateEntry(entry));
    }
}
BENCHMARK(BM_UpdateEntry5KB)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

PENNORY_BENCHMARK_MAIN()
