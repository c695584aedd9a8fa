// From the password's Return to a ready main screen, and the memory that costs, on the
// reference diary: 10,000 entries of about 2 KB in four languages, every tenth with a 100 KB
// pasted picture, under the program's real key-derivation cost.
//
// Figures:
//   BM_UnlockToReady       the whole unlock: key work, reading the diary, today's entry open
//   BM_UnlockByPictureWeight
//                          the same on a pair of diaries of 2,000 entries that differ only in
//                          what their pictures weigh: every tenth holds a 1 KB picture, or a
//                          5 MB one (a 1.8 GB file). Second argument 1: the rows' summaries
//                          are stored, as after any unlock; 0: they are dropped before each
//                          run, as in a file from before them (the run then stores them again)
//   BM_MemoryAfterUnlock   resident and peak memory of a fresh process that unlocked the
//                          diary, against the diary's size on disk
//
// The memory is measured in a child process (this program with --unlock-and-report), so that
// building the diary and the other benchmarks do not count.

#include "BenchDiary.h"

#include "state/AppState.h"
#include "crypto/PasswordVault.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <map>
#include <benchmark/benchmark.h>

namespace {

const QString kPassword = QStringLiteral("benchmark");

// Points the program's paths at another HOME made by isolateEnvironment().
void enter(const QTemporaryDir &home) {
    closeRawDiary();
    const QString path = home.path();
    qputenv("HOME", path.toUtf8());
    qputenv("XDG_CONFIG_HOME", (path + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (path + "/.local/share").toUtf8());
    PreferencesStore::resetInstance();
}

struct Fixture {
    std::unique_ptr<QTemporaryDir> home;
    qint64 storeBytes = 0;
};

std::unique_ptr<AppState> unlock(int entries = bench::Scale{}.entries);

// The reference diary, unlocked once: a person's diary has its rows' summaries stored.
Fixture &fixture() {
    static Fixture f = [] {
        Fixture f;
        f.home = bench::isolateEnvironment();
        // The program's own cost for both the record and the wrapped key.
        auto created = PasswordVault::create(kPassword, std::nullopt, KdfParams{});
        PasswordVault::commit(created.passwordRecord, created.wrappedKey, true);
        bench::fillDatabase(created.masterKey, bench::Scale{});
        closeRawDiary();
        unlock().reset();
        f.storeBytes = QFileInfo(diaryFile()).size();
        return f;
    }();
    enter(*f.home);
    return f;
}

// Unlocks as the password screen does and runs the event loop until the diary is open.
std::unique_ptr<AppState> unlock(int entries) {
    closeRawDiary();
    auto state = std::make_unique<AppState>();
    state->loadSettingsEarly();
    QFuture<bool> opened = state->verifyPassword(kPassword);
    while (!opened.isFinished()) {
        QCoreApplication::processEvents();
        QThread::usleep(200);
    }
    QCoreApplication::processEvents();
    if (!opened.result() || state->entries().size() != entries || !state->currentEntry())
        qFatal("the reference diary did not open");
    return state;
}

void BM_UnlockToReady(benchmark::State &state) {
    fixture();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        auto opened = unlock();
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        state.PauseTiming();
        opened.reset();
        state.ResumeTiming();
    }
    state.counters["store_MB"] = fixture().storeBytes / 1e6;
    state.counters["cores"] = QThread::idealThreadCount();
}
BENCHMARK(BM_UnlockToReady)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

constexpr int kWeightedEntries = 2000;

struct WeightedDiary {
    std::unique_ptr<QTemporaryDir> home;
    qint64 storeBytes = 0;
};

// The diary whose every tenth entry holds a picture of `pictureKB`, unlocked once (which
// stores the summaries). Made on first use.
WeightedDiary &weighted(int pictureKB) {
    static std::map<int, WeightedDiary> diaries;
    WeightedDiary &d = diaries[pictureKB];
    if (!d.home) {
        d.home = bench::isolateEnvironment();
        auto created = PasswordVault::create(kPassword, std::nullopt, KdfParams{});
        PasswordVault::commit(created.passwordRecord, created.wrappedKey, true);
        bench::fillDatabase(created.masterKey,
                            bench::Scale{kWeightedEntries, 2000, 10, pictureKB * 1024});
        closeRawDiary();
        unlock(kWeightedEntries).reset();
        d.storeBytes = QFileInfo(diaryFile()).size();
    }
    enter(*d.home);
    return d;
}

void BM_UnlockByPictureWeight(benchmark::State &state) {
    WeightedDiary &d = weighted(int(state.range(0)));
    const bool summaries = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!summaries)
            rawDiary().exec(QStringLiteral("DELETE FROM entry_summaries"));
        closeRawDiary();
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        auto opened = unlock(kWeightedEntries);
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        state.PauseTiming();
        opened.reset();
        state.ResumeTiming();
    }
    state.counters["store_MB"] = d.storeBytes / 1e6;
}
BENCHMARK(BM_UnlockByPictureWeight)
    ->Args({1, 1})
    ->Args({5 * 1024, 1})
    ->Args({1, 0})
    ->Args({5 * 1024, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

qint64 statusKiB(const QByteArray &status, const char *field) {
    for (const QByteArray &line : status.split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
    return -1;
}

void BM_MemoryAfterUnlock(benchmark::State &state) {
    Fixture &f = fixture();
    // The diary is locked while a process has it open: this one lets go for the child.
    closeRawDiary();
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--unlock-and-report"), f.home->path()});
        if (!child.waitForFinished(120000) || child.exitCode() != 0) {
            state.SkipWithError("the child process did not unlock the diary");
            return;
        }
        const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
        const double residentMB = words.value(0).toDouble() / 1024.0;
        const double peakMB = words.value(1).toDouble() / 1024.0;
        state.counters["resident_MB"] = residentMB;
        state.counters["peak_MB"] = peakMB;
        state.counters["store_MB"] = f.storeBytes / 1e6;
        state.counters["resident_to_store"] = residentMB * 1.048576 / (f.storeBytes / 1e6);
        state.counters["peak_to_store"] = peakMB * 1.048576 / (f.storeBytes / 1e6);
    }
}
BENCHMARK(BM_MemoryAfterUnlock)->Unit(benchmark::kMillisecond)->Iterations(1);

// The child: unlock the diary in `home`, then print resident and peak memory in KiB.
int unlockAndReport(const QString &home) {
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home + "/.local/share").toUtf8());
    QCoreApplication::setApplicationName("pennory");
    auto state = unlock();
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray text = status.readAll();
    std::printf("%lld %lld\n", statusKiB(text, "VmRSS:"), statusKiB(text, "VmHWM:"));
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--unlock-and-report") == 0)
        return unlockAndReport(QString::fromLocal8Bit(argv[2]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
