// Searching the diary and the calendar's per-day lookups over 10,000 entries.
//
// BM_FirstQueryAfterUnlock   a freshly unlocked diary's first query, keystroke to results
// BM_SetSearchQuery          the same for later queries (warm), median of many
// BM_ScanProduct             the scan alone (the summaries' texts), on one thread and on all
// BM_RawScanBaseline         memmem over the same lower-case texts and nothing else, on one
//                            thread and on all, split the same way

#include "BenchDiary.h"

#include "state/AppState.h"
#include "crypto/PasswordVault.h"
#include "services/SearchService.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <benchmark/benchmark.h>
#include <string.h>

namespace {

// Members are destroyed in reverse order, so the state goes before the temporary directory that
// holds its files. Keep home declared first.
struct Fixture {
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<AppState> state;
};

Fixture &fixture() {
    // Built once, on the first call, and shared by every benchmark here that calls it. The
    // environment has to be isolated before the diary is opened, because the paths follow from it.
    static Fixture f = [] {
        Fixture f;
        f.home = bench::isolateEnvironment();
        f.state = bench::openDiary(bench::Scale{});
        return f;
    }();
    return f;
}

// A benchmark's first argument is an index into this list. DenseRange(0, 4) and the loop in
// queryAndThreads both count on five queries, so a change in length must be made there too.
const QStringList kQueries = {QStringLiteral("river"), QStringLiteral("비가"),
                              QStringLiteral("2010"), QStringLiteral("2012-05-17"),
                              QStringLiteral("zzqqxx")};

// Keystroke to results: the query is handed over and the event loop runs until the results
// are in the state.
double searchSeconds(AppState &state, const QString &query) {
    QElapsedTimer t;
    t.start();
    state.setSearchQuery(query);
    // The search finishes through the event loop, so waiting without processing events would never
    // end. Yielding instead of sleeping keeps a sleep's length out of the measured time.
    while (state.isSearchRunning()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::yieldCurrentThread();
    }
    return t.nsecsElapsed() / 1e9;
}

void BM_FirstQueryAfterUnlock(benchmark::State &state) {
    // Called for its effect alone: it sets up the environment and the diary that the fresh state
    // below unlocks.
    fixture();
    const QString query = kQueries[state.range(0)];
    for (auto _ : state) {
        state.PauseTiming();
        closeRawDiary();
        auto fresh = std::make_unique<AppState>();
        fresh->loadSettingsEarly();
        QFuture<bool> opened = fresh->verifyPassword(QStringLiteral("benchmark"));
        while (!opened.isFinished())
            QCoreApplication::processEvents();
        // One more pass handles what was still queued when the future finished, so that less of
        // the unlock's work falls into the timed search.
        QCoreApplication::processEvents();
        state.ResumeTiming();
        state.SetIterationTime(searchSeconds(*fresh, query));
    }
    state.SetLabel(query.toStdString());
}
BENCHMARK(BM_FirstQueryAfterUnlock)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_SetSearchQuery(benchmark::State &state) {
    Fixture &f = fixture();
    const QString query = kQueries[state.range(0)];
    std::vector<double> times;
    for (auto _ : state) {
        // Without this, every iteration after the first would set the query that is already set.
        f.state->clearSearch();
        const double s = searchSeconds(*f.state, query);
        times.push_back(s);
        state.SetIterationTime(s);
    }
    std::sort(times.begin(), times.end());
    state.SetLabel(query.toStdString());
    // The sort above makes the middle element the median: with 15 iterations that is index 7, the
    // eighth smallest. Times are in seconds, hence the factor of 1000.
    state.counters["median_ms"] = times[times.size() / 2] * 1000;
    state.counters["results"] = double(f.state->searchResults().size());
}
BENCHMARK(BM_SetSearchQuery)
    ->DenseRange(0, 4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

int threadsOf(const benchmark::State &state) {
    // A second argument of 0 stands for all threads, and the "threads" counter then shows the
    // number it came to.
    return state.range(1) > 0 ? int(state.range(1)) : QThread::idealThreadCount();
}

void BM_ScanProduct(benchmark::State &state) {
    Fixture &f = fixture();
    const QString query = kQueries[state.range(0)];
    const int threads = threadsOf(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(SummarySearch::search(f.state->entries(), query, threads).size());
    state.SetLabel(query.toStdString());
    state.counters["threads"] = threads;
}

void BM_RawScanBaseline(benchmark::State &state) {
    Fixture &f = fixture();
    // memmem compares bytes, so the query gets the same lower case and UTF-8 form as the stored
    // texts. This happens once, outside the timed loop.
    const QByteArray needle = kQueries[state.range(0)].toLower().toUtf8();
    const int threads = threadsOf(state);
    const QList<EntrySummary> &entries = f.state->entries();
    // Counts an entry once even if both texts match, and skips the body when the title already
    // does. It captures by reference, so each iteration collects all its parts before going on.
    const auto scan = [&](qsizetype begin, qsizetype end) {
        int hits = 0;
        for (qsizetype i = begin; i < end; ++i) {
            const QByteArray &title = entries[i].searchTitle();
            const QByteArray &text = entries[i].searchText();
            hits += (memmem(title.constData(), size_t(title.size()), needle.constData(),
                            size_t(needle.size())) ||
                     memmem(text.constData(), size_t(text.size()), needle.constData(),
                            size_t(needle.size())))
                        ? 1
                        : 0;
        }
        return hits;
    };
    const qsizetype n = entries.size();
    for (auto _ : state) {
        QList<QFuture<int>> parts;
        // Each part ends where the next begins, so uneven splits lose nothing: 10,000 entries on 3
        // threads give 0-3333, 3333-6666 and 6666-10000. The calling thread takes the first part
        // itself, and with one thread nothing is handed out.
        for (int p = 1; p < threads; ++p)
            parts.append(QtConcurrent::run(scan, n * p / threads, n * (p + 1) / threads));
        int hits = scan(0, n / threads);
        for (QFuture<int> &part : parts)
            hits += part.result();
        benchmark::DoNotOptimize(hits);
    }
    state.SetLabel(kQueries[state.range(0)].toStdString());
    state.counters["threads"] = threads;
}

void queryAndThreads(benchmark::internal::Benchmark *b) {
    for (int q = 0; q < 5; ++q)
        for (int threads : {1, 0})
            b->Args({q, threads});
}
BENCHMARK(BM_ScanProduct)->Apply(queryAndThreads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawScanBaseline)->Apply(queryAndThreads)->Unit(benchmark::kMillisecond);

void BM_HasEntryForDate42Days(benchmark::State &state) {
    Fixture &f = fixture();
    // The 42 days run from 1 March to 11 April 2005. The reported time covers all 42 calls, not
    // one.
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

// Passes the QDate straight on, so no date-time is made and the baseline above is not part of this
// figure.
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
