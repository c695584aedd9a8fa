// Searching the diary and the calendar's per-day lookups over 10,000 entries, next to a raw
// case-folded substring scan over the same texts measured in the same run.

#include "BenchDiary.h"

#include "content/ContentDocument.h"
#include "services/AppState.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {

struct Fixture {
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<AppState> state;
    std::vector<QString> lowerTexts; // what the raw scan searches: title and text, lower case
};

Fixture &fixture() {
    static Fixture f = [] {
        Fixture f;
        f.home = bench::isolateEnvironment();
        f.state = bench::openDiary(bench::Scale{});
        for (const EntrySummary &e : f.state->entries())
            f.lowerTexts.push_back(QString::fromUtf8(e.searchTitle() + '\n' + e.searchText()));
        return f;
    }();
    return f;
}

const QStringList kQueries = {QStringLiteral("river"), QStringLiteral("비가"),
                              QStringLiteral("2010"), QStringLiteral("2012-05-17"),
                              QStringLiteral("zzqqxx")};

double rawScanSeconds(const QString &query) {
    const QString q = query.toLower();
    QElapsedTimer t;
    t.start();
    int hits = 0;
    for (const QString &text : fixture().lowerTexts)
        hits += text.contains(q) ? 1 : 0;
    benchmark::DoNotOptimize(hits);
    return t.nsecsElapsed() / 1e9;
}

void BM_SetSearchQuery(benchmark::State &state) {
    Fixture &f = fixture();
    const QString query = kQueries[state.range(0)];
    f.state->setSearchQuery(QStringLiteral("warm up")); // fills the per-entry text cache
    std::vector<double> raw;
    for (int i = 0; i < 5; ++i)
        raw.push_back(rawScanSeconds(query));
    std::sort(raw.begin(), raw.end());
    std::vector<double> times;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        f.state->setSearchQuery(query);
        const double s = t.nsecsElapsed() / 1e9;
        times.push_back(s);
        state.SetIterationTime(s);
    }
    std::sort(times.begin(), times.end());
    state.SetLabel(query.toStdString());
    state.counters["median_ms"] = times[times.size() / 2] * 1000;
    state.counters["results"] = double(f.state->searchResults().size());
    state.counters["raw_scan_ms"] = raw[2] * 1000;
    state.counters["ratio_to_raw"] = times[times.size() / 2] / raw[2];
}
BENCHMARK(BM_SetSearchQuery)
    ->DenseRange(0, 4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

void BM_HasEntryForDate42Days(benchmark::State &state) {
    Fixture &f = fixture();
    const QDate first(2005, 3, 1);
    for (auto _ : state) {
        int marked = 0;
        for (int i = 0; i < 42; ++i)
            marked += f.state->hasEntryForDate(QDateTime(first.addDays(i), QTime(0, 0))) ? 1 : 0;
        benchmark::DoNotOptimize(marked);
    }
}
BENCHMARK(BM_HasEntryForDate42Days)->Unit(benchmark::kMicrosecond);

// What the 42 calls cost without the lookup: making the 42 local date-times and their days.
void BM_Make42DateTimesBaseline(benchmark::State &state) {
    const QDate first(2005, 3, 1);
    for (auto _ : state) {
        int sum = 0;
        for (int i = 0; i < 42; ++i)
            sum += QDateTime(first.addDays(i), QTime(0, 0)).date().day();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_Make42DateTimesBaseline)->Unit(benchmark::kMicrosecond);

void BM_HasEntryForDay42Days(benchmark::State &state) {
    Fixture &f = fixture();
    const QDate first(2005, 3, 1);
    for (auto _ : state) {
        int marked = 0;
        for (int i = 0; i < 42; ++i)
            marked += f.state->hasEntryForDay(first.addDays(i)) ? 1 : 0;
        benchmark::DoNotOptimize(marked);
    }
}
BENCHMARK(BM_HasEntryForDay42Days)->Unit(benchmark::kMicrosecond);

} // namespace

PENNORY_BENCHMARK_MAIN()
