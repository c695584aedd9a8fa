// Opening the reference diary (10,000 entries of about 2 KB, every tenth with a 100 KB
// picture, the program's real key-derivation cost) from the key its diary.db carries, against
// the normal unlock of the same diary from the preferences, in the same run.
//
// Figures (each run of the measured path is paired with a run of the baseline, so that both
// see the same load on the machine; medians of the warm runs, the first run apart):
//   BM_OpenFromFileKey/1   adoptDiary() in an account without preferences, then the unlock
//                          in the same state, as the setup screen goes on to it: the path
//                          of a diary.db copied to a new account
//   BM_OpenFromFileKey/0   the unlock alone, of a diary whose preferences hold no key: the
//                          copy in the file opens it and the preferences are written anew
//   ratio_to_unlock        the measured median over the normal unlock's median

#include "BenchDiary.h"

#include "crypto/PasswordVault.h"
#include "state/AppState.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <vector>

namespace {

const QString kPassword = QStringLiteral("benchmark");

template <typename T> T wait(QFuture<T> future) {
    while (!future.isFinished()) {
        QCoreApplication::processEvents();
        QThread::usleep(200);
    }
    QCoreApplication::processEvents();
    return future.result();
}

void enter(const QTemporaryDir &home) {
    closeRawDiary();
    const QString path = home.path();
    qputenv("HOME", path.toUtf8());
    qputenv("XDG_CONFIG_HOME", (path + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (path + "/.local/share").toUtf8());
    PreferencesStore::resetInstance();
}

// Unlocks as the password screen does (after the setup screen's steps in the same state, when
// it is given); the state is let go outside the timed part.
std::unique_ptr<AppState> unlock(std::unique_ptr<AppState> state = nullptr) {
    closeRawDiary();
    if (!state) {
        state = std::make_unique<AppState>();
        state->loadSettingsEarly();
    }
    if (!wait(state->verifyPassword(kPassword)) ||
        state->entries().size() != bench::Scale{}.entries)
        qFatal("the reference diary did not open");
    return state;
}

struct Homes {
    std::unique_ptr<QTemporaryDir> normal;  // the diary with its preferences
    std::unique_ptr<QTemporaryDir> adopted; // another account, where a copy of it goes
    QString file;                           // the normal diary's diary.db
};

Homes &homes() {
    static Homes h = [] {
        Homes h;
        h.normal = bench::isolateEnvironment();
        auto created = PasswordVault::create(kPassword, std::nullopt, KdfParams{});
        PasswordVault::commit(created.passwordRecord, created.wrappedKey, true);
        bench::fillDatabase(created.masterKey, bench::Scale{});
        closeRawDiary();
        // The first unlock stores the summaries and gives the file its copy of the key.
        unlock().reset();
        h.file = diaryFile();
        h.adopted = std::make_unique<QTemporaryDir>();
        return h;
    }();
    return h;
}

// A new account holding only a copy of the diary file, in a folder of its own.
QString freshCopy(const Homes &h) {
    enter(*h.adopted);
    QFile::remove(h.adopted->path() + "/.config/pennory/preferences.json");
    const QString folder = h.adopted->path() + "/restored";
    QDir().mkpath(folder);
    QFile::remove(folder + "/diary.db");
    if (!QFile::copy(h.file, folder + "/diary.db"))
        qFatal("could not copy the diary");
    PreferencesStore::resetInstance();
    return folder;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_OpenFromFileKey(benchmark::State &state) {
    const bool adopt = state.range(0) == 1;
    Homes &h = homes();
    std::vector<double> measured;
    std::vector<double> baseline;
    for (auto _ : state) {
        state.PauseTiming();
        enter(*h.normal);
        QElapsedTimer b;
        b.start();
        auto normal = unlock();
        baseline.push_back(b.nsecsElapsed() / 1e9);
        normal.reset();
        const QString folder = freshCopy(h);
        if (!adopt) {
            // The preferences name the folder but hold no key.
            SettingsService::saveSettings(AppSettings().copyWith({.dataDirectory = folder}));
            SettingsService::setFirstRunComplete();
        }
        state.ResumeTiming();

        QElapsedTimer t;
        t.start();
        std::unique_ptr<AppState> setup;
        if (adopt) {
            setup = std::make_unique<AppState>();
            setup->loadSettingsEarly();
            if (!wait(setup->adoptDiary(folder, kPassword)))
                qFatal("the copy was not adopted");
        }
        auto opened = unlock(std::move(setup));
        const double s = t.nsecsElapsed() / 1e9;
        measured.push_back(s);
        state.SetIterationTime(s);
        state.PauseTiming();
        opened.reset();
        state.ResumeTiming();
    }
    state.SetLabel(adopt ? "adopt + unlock" : "unlock from the file's key");
    state.counters["first_ms"] = measured.front() * 1e3;
    state.counters["unlock_first_ms"] = baseline.front() * 1e3;
    measured.erase(measured.begin());
    baseline.erase(baseline.begin());
    state.counters["median_ms"] = median(measured) * 1e3;
    state.counters["unlock_median_ms"] = median(baseline) * 1e3;
    state.counters["ratio_to_unlock"] = median(measured) / median(baseline);
}
BENCHMARK(BM_OpenFromFileKey)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);

} // namespace

PENNORY_BENCHMARK_MAIN()
