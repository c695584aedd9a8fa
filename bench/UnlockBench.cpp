// From the password's Return to a ready main screen, and the memory that costs, on the
// reference diary: 10,000 entries of about 2 KB in four languages, every tenth with a 100 KB
// pasted picture, under the program's real key-derivation cost.
//
// Figures:
//   BM_UnlockToReady       the whole unlock: key work, reading the diary, today's entry open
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
#include <benchmark/benchmark.h>

namespace {

const QString kPassword = QStringLiteral("benchmark");

struct Fixture {
    std::unique_ptr<QTemporaryDir> home;
    qint64 storeBytes = 0;
};

Fixture &fixture() {
    static Fixture f = [] {
        Fixture f;
        f.home = bench::isolateEnvironment();
        // The program's own cost for both the record and the wrapped key.
        auto created = PasswordVault::create(kPassword, std::nullopt, KdfParams{});
        PasswordVault::commit(created.passwordRecord, created.wrappedKey, true);
        bench::fillDatabase(created.masterKey, bench::Scale{});
        closeRawDiary();
        f.storeBytes = QFileInfo(diaryFile()).size();
        return f;
    }();
    return f;
}

// Unlocks as the password screen does and runs the event loop until the diary is open.
std::unique_ptr<AppState> unlock() {
    closeRawDiary();
    auto state = std::make_unique<AppState>();
    state->loadSettingsEarly();
    QFuture<bool> opened = state->verifyPassword(kPassword);
    while (!opened.isFinished()) {
        QCoreApplication::processEvents();
        QThread::usleep(200);
    }
    QCoreApplication::processEvents();
    if (!opened.result() || state->entries().size() != bench::Scale{}.entries ||
        !state->currentEntry())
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
