// The daily backup of the 10,000-day diary, next to copying the same file's bytes.
//
// BM_DailyBackup is the whole daily step as the state runs it on its worker: a consistent copy
// through SQLite into a temporary file, flushed, PRAGMA integrity_check and the key check on
// the copy, then the rename. In each iteration std::filesystem::copy_file of the same file is
// timed too (outside the benchmark's own timing), so that `vs_copy_file` is a ratio of two
// figures taken in the same minutes, with the same page cache. The steps are timed alone below
// it: the copy by each method (with its flush), the flush a durable byte copy needs as well,
// and the check.
//
// BM_UiGapDuringBackup runs the event loop of an unlocked state with a 1 ms timer while a
// backup is written on its worker, and reports the longest gap between two ticks: the longest
// task the backup puts on the UI thread (plus the timer's own jitter).

#include "BenchDiary.h"

#include "storage/DiaryBackup.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace {

struct Fixture {
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<AppState> state;
    SecureBytes key;
    QString path;
    QString folder;
};

Fixture &fixture() {
    static Fixture f = [] {
        Fixture f;
        f.home = bench::isolateEnvironment();
        f.state = bench::openDiary(bench::Scale{});
        // The unlock's own daily copy is not timed.
        // Its end is taken in on this thread: nothing of it may be left for the exit.
        f.state->waitForBackup();
        while (f.state->isBackingUp())
            QCoreApplication::processEvents();
        f.key = storedMasterKey(QStringLiteral("benchmark"));
        f.path = diaryFile();
        closeRawDiary();
        f.folder = f.home->path() + "/bench-backups";
        QDir().mkpath(f.folder);
        return f;
    }();
    return f;
}

QString target() {
    return fixture().folder + "/copy.db";
}

void removeTarget() {
    QFile::remove(target());
}

void syncFile(const QString &path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    ::fsync(fd);
    ::close(fd);
}

double copyFileSeconds() {
    removeTarget();
    const auto start = std::chrono::steady_clock::now();
    std::filesystem::copy_file(fixture().path.toStdString(), target().toStdString());
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    removeTarget();
    return took.count();
}

void BM_CopyFileBaseline(benchmark::State &state) {
    fixture();
    for (auto _ : state) {
        state.PauseTiming();
        removeTarget();
        state.ResumeTiming();
        std::filesystem::copy_file(fixture().path.toStdString(), target().toStdString());
    }
    state.counters["MB"] = double(QFileInfo(fixture().path).size()) / 1e6;
}
BENCHMARK(BM_CopyFileBaseline)->Unit(benchmark::kMillisecond)->Iterations(5);

// What a byte copy that survives a power cut costs: the same, flushed.
void BM_CopyFileSynced(benchmark::State &state) {
    fixture();
    for (auto _ : state) {
        state.PauseTiming();
        removeTarget();
        state.ResumeTiming();
        std::filesystem::copy_file(fixture().path.toStdString(), target().toStdString());
        syncFile(target());
    }
}
BENCHMARK(BM_CopyFileSynced)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BackupCopy(benchmark::State &state) {
    fixture();
    const auto method = DiaryBackup::CopyMethod(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        removeTarget();
        state.ResumeTiming();
        DiaryBackup::copyDatabase(fixture().path, target(), method);
    }
    state.SetLabel(method == DiaryBackup::CopyMethod::OnlineBackup ? "online backup, step(-1)"
                                                                   : "VACUUM INTO");
}
BENCHMARK(BM_BackupCopy)
    ->Arg(int(DiaryBackup::CopyMethod::OnlineBackup))
    ->Arg(int(DiaryBackup::CopyMethod::VacuumInto))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_BackupCheck(benchmark::State &state) {
    fixture();
    removeTarget();
    DiaryBackup::copyDatabase(fixture().path, target());
    for (auto _ : state)
        DiaryBackup::check(target(), fixture().key);
}
BENCHMARK(BM_BackupCheck)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DailyBackup(benchmark::State &state) {
    fixture();
    double baseline = 0;
    double product = 0;
    for (auto _ : state) {
        state.PauseTiming();
        baseline += copyFileSeconds();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        DiaryBackup::write(fixture().path, fixture().folder, "diary-2030-01-01.db", fixture().key);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        product += took.count();
    }
    state.counters["vs_copy_file"] = product / baseline;
}
BENCHMARK(BM_DailyBackup)->Unit(benchmark::kMillisecond)->Iterations(5);

// The longest gap between ticks of a 1 ms timer on this thread's event loop, from `start` until
// `done` answers true (asked at every tick).
qint64 worstGapNs(const std::function<void()> &start, const std::function<bool()> &done,
                  qint64 &ticks) {
    qint64 worstNs = 0;
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(1);
    QElapsedTimer clock;
    qint64 last = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const qint64 at = clock.nsecsElapsed();
        worstNs = std::max(worstNs, at - last);
        last = at;
        ++ticks;
        if (done())
            loop.quit();
    });
    start();
    clock.start();
    timer.start();
    loop.exec();
    timer.stop();
    return worstNs;
}

// The same loop for as long as a backup takes, with no backup: what the machine's scheduling
// alone gives.
void BM_UiGapIdle(benchmark::State &state) {
    fixture();
    qint64 worstNs = 0;
    qint64 ticks = 0;
    for (auto _ : state) {
        QElapsedTimer since;
        worstNs = std::max(worstNs, worstGapNs([&] { since.start(); },
                                               [&] { return since.elapsed() >= 1500; }, ticks));
    }
    state.counters["max_gap_ms"] = double(worstNs) / 1e6;
    state.counters["ticks"] = double(ticks);
}
BENCHMARK(BM_UiGapIdle)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UiGapDuringBackup(benchmark::State &state) {
    Fixture &f = fixture();
    qint64 worstNs = 0;
    qint64 ticks = 0;
    for (auto _ : state) {
        QFuture<QString> copy;
        worstNs = std::max(
            worstNs, worstGapNs([&] { copy = f.state->backUpNow(f.home->path() + "/ui-gap"); },
                                [&] { return copy.isFinished(); }, ticks));
        copy.waitForFinished();
    }
    state.counters["max_gap_ms"] = double(worstNs) / 1e6;
    state.counters["ticks"] = double(ticks);
}
BENCHMARK(BM_UiGapDuringBackup)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same copy on a bare thread-pool thread, with no state and no continuation on this thread:
// what the worker's disk and CPU use alone does to the loop on a machine of this size.
void BM_UiGapDuringBareCopy(benchmark::State &state) {
    Fixture &f = fixture();
    qint64 worstNs = 0;
    qint64 ticks = 0;
    for (auto _ : state) {
        QFuture<QString> copy;
        worstNs = std::max(worstNs,
                           worstGapNs(
                               [&] {
                                   copy = QtConcurrent::run([&f] {
                                       return DiaryBackup::write(f.path, f.home->path() + "/bare",
                                                                 "diary-2030-01-01.db", f.key);
                                   });
                               },
                               [&] { return copy.isFinished(); }, ticks));
        copy.waitForFinished();
    }
    state.counters["max_gap_ms"] = double(worstNs) / 1e6;
    state.counters["ticks"] = double(ticks);
}
BENCHMARK(BM_UiGapDuringBareCopy)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

PENNORY_BENCHMARK_MAIN()
