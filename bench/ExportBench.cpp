// A Markdown export of the reference diary (10,000 entries of about 2 KB in four languages,
// every tenth with a 100 KB pasted picture), and the memory it takes.
//
// Figures:
//   BM_MarkdownExport      the whole export into a new folder: reading and deciphering each row,
//                          writing its Markdown file and its pictures, putting the folder in
//                          place
//   BM_CopyBaseline        the same rows read and deciphered the same way, each written as it
//                          is stored (the document's JSON) to the same file names in the same
//                          kind of folder: everything but the conversion
//   BM_MemoryDuringExport  resident memory of a fresh process after unlocking the diary, and
//                          the most it reaches while it then exports it (sampled after every
//                          entry): their ratio is export_to_unlock
//
// The memory is measured in a child process (this program with --export-and-report), so that
// building the diary and the other benchmarks do not count.

#include "BenchDiary.h"

#include "exchange/DiaryExport.h"
#include "exchange/MarkdownExport.h"
#include "models/DiaryEntry.h"

#include <QFile>
#include <QProcess>
#include <QThread>
#include <atomic>
#include <cstdio>

namespace {

const QString kPassword = QStringLiteral("benchmark");

struct Fixture {
    std::unique_ptr<QTemporaryDir> home;
    DiaryExport::Request request;
};

Fixture &fixture() {
    static Fixture f = [] {
        Fixture f;
        f.home = bench::isolateEnvironment();
        auto state = bench::openDiary(bench::Scale{});
        state.reset();
        f.request.diaryPath = diaryFile();
        f.request.key = storedMasterKey(kPassword);
        f.request.tags = DiaryLoader::Tags::Optional;
        closeRawDiary();
        return f;
    }();
    return f;
}

// Writes each entry's stored document to the file the Markdown export would write.
class CopyWriter : public ExportWriter {
public:
    void entry(const DiaryEntry &entry, ExportFolder &folder) override {
        const QDate day = entry.day();
        _nth = day == _day ? _nth + 1 : 1;
        _day = day;
        folder.write(MarkdownExport::filePath(day, _nth), entry.contentText().toUtf8());
    }
    void finish(ExportFolder &) override {}

private:
    QDate _day;
    int _nth = 0;
};

template <typename Writer> void exportRuns(benchmark::State &state) {
    Fixture &f = fixture();
    const std::atomic_bool cancel = false;
    int run = 0;
    int entries = 0;
    for (auto _ : state) {
        DiaryExport::Request request = f.request;
        request.target = f.home->path() + QStringLiteral("/out-%1").arg(++run);
        Writer writer;
        entries = DiaryExport::run(request, writer, {}, cancel).entries;
        state.PauseTiming();
        QDir(request.target).removeRecursively();
        state.ResumeTiming();
    }
    state.counters["entries"] = entries;
}

void BM_MarkdownExport(benchmark::State &state) {
    exportRuns<MarkdownWriter>(state);
}
BENCHMARK(BM_MarkdownExport)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CopyBaseline(benchmark::State &state) {
    exportRuns<CopyWriter>(state);
}
BENCHMARK(BM_CopyBaseline)->Unit(benchmark::kMillisecond)->Iterations(3);

qint64 residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

void BM_MemoryDuringExport(benchmark::State &state) {
    Fixture &f = fixture();
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--export-and-report"), f.home->path()});
        if (!child.waitForFinished(600000) || child.exitCode() != 0) {
            state.SkipWithError("the child process did not export the diary");
            return;
        }
        const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
        const double unlocked = words.value(0).toDouble() / 1024.0;
        const double during = words.value(1).toDouble() / 1024.0;
        state.counters["unlock_MB"] = unlocked;
        state.counters["export_MB"] = during;
        state.counters["export_to_unlock"] = during / unlocked;
    }
}
BENCHMARK(BM_MemoryDuringExport)->Unit(benchmark::kMillisecond)->Iterations(1);

// The child: unlock the diary in `home` through the state, as the password screen does, then
// export it; prints the resident memory after the unlock and the most during the export (KiB).
int exportAndReport(const QString &home) {
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home + "/.local/share").toUtf8());
    QCoreApplication::setApplicationName("pennory");
    auto state = std::make_unique<AppState>();
    state->loadSettingsEarly();
    auto opened = state->verifyPassword(kPassword);
    while (!opened.isFinished()) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    QCoreApplication::processEvents();
    if (!opened.result())
        return 1;
    const qint64 afterUnlock = residentKiB();

    DiaryExport::Request request;
    request.diaryPath = diaryFile();
    request.key = storedMasterKey(kPassword);
    request.target = home + QStringLiteral("/memory-run");
    qint64 most = afterUnlock;
    MarkdownWriter writer;
    const std::atomic_bool cancel = false;
    DiaryExport::run(
        request, writer, [&](int, int) { most = std::max(most, residentKiB()); }, cancel);
    QDir(request.target).removeRecursively();
    std::printf("%lld %lld\n", afterUnlock, most);
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--export-and-report") == 0)
        return exportAndReport(QString::fromLocal8Bit(argv[2]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
