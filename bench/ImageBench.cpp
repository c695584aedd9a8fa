// Pictures in the editor: how long the UI thread is held up while a 5 MB clipboard picture is
// pasted (against a plain 5 MB copy measured in the same run), and what a repaint of a picture
// costs at the same display size for ever larger natural sizes (against one that needs no
// scaling at all). Runs on the offscreen platform.

#include "content/ImageReference.h"
#include "state/AppState.h"
#include "widgets/editor/EmbedDocument.h"
#include "widgets/editor/ImageEmbedObject.h"
#include "widgets/editor/ImageEmbeds.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMimeData>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace {

constexpr qint64 kPasteBytes = 5 * 1024 * 1024;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// What the UI thread spends its time on: every event it delivers (a timer, a posted call, a
// paint, a socket's data) and every stretch of work between two waits for events. A paste's
// own call is noted by hand.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override {
        if (_depth++ == 0) {
            _event.start();
            if (!_stretch.isValid())
                _stretch.start(); // the first work after a wait: timers and sockets
        }
        const bool result = QApplication::notify(receiver, event);
        if (--_depth == 0)
            longestEventNs = std::max(longestEventNs, _event.nsecsElapsed());
        return result;
    }
    void watchStretches() {
        auto *dispatcher = QAbstractEventDispatcher::instance();
        QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [this] {
            if (!_stretch.isValid())
                _stretch.start();
        });
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this] {
            if (_stretch.isValid())
                longestStretchNs = std::max(longestStretchNs, _stretch.nsecsElapsed());
            _stretch.invalidate();
        });
    }
    void note(qint64 ns) {
        longestEventNs = std::max(longestEventNs, ns);
        longestStretchNs = std::max(longestStretchNs, ns);
    }
    void reset() { longestEventNs = longestStretchNs = 0; }

    qint64 longestEventNs = 0;
    qint64 longestStretchNs = 0;

private:
    int _depth = 0;
    QElapsedTimer _event;
    QElapsedTimer _stretch;
};

TimedApplication *timedApp() {
    return static_cast<TimedApplication *>(QCoreApplication::instance());
}

// Runs the event loop the way the application does: each turn waits for events, so that the
// UI thread's stretches of work between waits can be told apart. A ticking timer bounds the
// waits.
template <typename Done> bool runEventsUntil(Done done, int timeoutMs = 60000) {
    QTimer tick;
    tick.start(10);
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

void runEventsFor(int ms) {
    QElapsedTimer t;
    t.start();
    runEventsUntil([&] { return t.elapsed() >= ms; });
}

// A picture of noise, whose PNG is about `bytes` long (noise hardly compresses).
const QByteArray &noisePng() {
    static const QByteArray png = [] {
        const int side = int(std::sqrt(double(kPasteBytes) / 3.0));
        QImage image(side, side, QImage::Format_RGB32);
        auto *rng = QRandomGenerator::global();
        for (int y = 0; y < side; ++y) {
            auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
            for (int x = 0; x < side; ++x)
                line[x] = 0xFF000000u | (rng->generate() & 0xFFFFFFu);
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }();
    return png;
}

struct Editor {
    Editor() {
        edit.resize(900, 700);
        embeds = new ImageEmbeds(&edit, state);
        edit.show();
        edit.setPlainText(QStringLiteral("A day with a picture.\n"));
        edit.moveCursor(QTextCursor::End);
        runEventsFor(50);
    }
    std::shared_ptr<ImageEmbedView> firstView() {
        std::shared_ptr<ImageEmbedView> view;
        EmbedDocument::forEachEmbed(edit.document(), [&](int position, const QTextCharFormat &) {
            if (!view)
                view = embeds->object()->viewAt(position);
        });
        return view;
    }
    AppState state;
    QTextEdit edit;
    ImageEmbeds *embeds;
};

// Range 0: PNG bytes on the clipboard (from another program); 1: a picture put there as an
// image, which the channel encodes to PNG itself.
void BM_PasteImage5MB(benchmark::State &state) {
    const QByteArray &png = noisePng();
    const QImage image = QImage::fromData(png);
    std::vector<double> longest, longestEvent, total, baseline;
    for (auto _ : state) {
        Editor editor;
        if (state.range(0) == 0) {
            auto *data = new QMimeData;
            data->setData(QStringLiteral("image/png"), png);
            QGuiApplication::clipboard()->setMimeData(data);
        } else {
            QGuiApplication::clipboard()->setImage(image);
        }
        bool pasted = false;
        QObject::connect(editor.embeds, &ImageEmbeds::pasted, [&] { pasted = true; });

        QElapsedTimer wall;
        wall.start();
        timedApp()->reset();
        QElapsedTimer call;
        call.start();
        editor.embeds->pasteFromClipboard();
        timedApp()->note(call.nsecsElapsed());
        const bool shown = runEventsUntil([&] {
            const auto view = editor.firstView();
            return pasted && view && view->state() == ImageEmbedView::State::Ready;
        });
        const double totalMs = wall.nsecsElapsed() / 1e6;
        runEventsFor(400); // the smooth scale and its repaint
        if (!shown)
            state.SkipWithError("the pasted picture did not appear");
        longest.push_back(timedApp()->longestStretchNs / 1e6);
        longestEvent.push_back(timedApp()->longestEventNs / 1e6);
        total.push_back(totalMs);
        state.SetIterationTime(timedApp()->longestStretchNs / 1e9);
    }
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        QByteArray copy(png.constData(), png.size());
        benchmark::DoNotOptimize(copy.data());
        baseline.push_back(t.nsecsElapsed() / 1e6);
    }
    state.SetLabel(state.range(0) == 0 ? "PNG bytes on the clipboard" : "image on the clipboard");
    state.counters["png_MB"] = png.size() / 1048576.0;
    state.counters["longest_ui_task_ms"] = *std::max_element(longest.begin(), longest.end());
    state.counters["median_longest_ui_task_ms"] = median(longest);
    state.counters["first_longest_ui_task_ms"] = longest.front();
    state.counters["longest_single_event_ms"] =
        *std::max_element(longestEvent.begin(), longestEvent.end());
    state.counters["median_paste_to_picture_ms"] = median(total);
    state.counters["copy_5MB_baseline_ms"] = median(baseline);
    state.counters["ratio_to_copy"] = median(longest) / median(baseline);
}
BENCHMARK(BM_PasteImage5MB)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// One picture drawn at 400 × 300 whatever its natural size; range: the natural width (the
// height is three quarters of it). 400 is the baseline: it is drawn without any scaling.
void BM_RepaintPicture(benchmark::State &state) {
    static QTemporaryDir dir;
    const int width = int(state.range(0));
    const QString path = dir.path() + QStringLiteral("/%1.bmp").arg(width);
    if (!QFileInfo::exists(path)) {
        QImage image(width, width * 3 / 4, QImage::Format_RGB32);
        image.fill(QColor(40, 120, 200));
        image.save(path, "BMP");
    }
    Editor editor;
    QTextCursor cursor(editor.edit.document());
    cursor.movePosition(QTextCursor::End);
    EmbedDocument::insert(cursor, QStringLiteral("image"),
                          ImageReference::toJsonString(path + QStringLiteral("|w=400|h=300")));
    editor.edit.viewport()->repaint();
    if (!runEventsUntil([&] {
            const auto view = editor.firstView();
            return view && view->state() == ImageEmbedView::State::Ready;
        }))
        state.SkipWithError("the picture did not load");
    QElapsedTimer first;
    first.start();
    editor.edit.viewport()->repaint();
    const double firstMs = first.nsecsElapsed() / 1e6;
    // The warm figures start once the smooth pixmap has arrived.
    if (!runEventsUntil([&] { return editor.firstView()->pendingSmoothSize.isEmpty(); }))
        state.SkipWithError("no smooth pixmap");
    runEventsFor(50);

    std::vector<double> times;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        editor.edit.viewport()->repaint();
        const double s = t.nsecsElapsed() / 1e9;
        times.push_back(s);
        state.SetIterationTime(s);
    }
    static double unscaledMs = 0; // the 400 run comes first
    const double medianMs = median(times) * 1000;
    if (width == 400)
        unscaledMs = medianMs;
    state.counters["natural_Mpx"] = width * (width * 3 / 4) / 1e6;
    state.counters["first_paint_ms"] = firstMs;
    state.counters["median_repaint_ms"] = medianMs;
    if (unscaledMs > 0)
        state.counters["ratio_to_unscaled"] = medianMs / unscaledMs;
}
BENCHMARK(BM_RepaintPicture)
    ->Arg(400)
    ->Arg(1600)
    ->Arg(4000)
    ->Arg(6000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_NO_GLIB", "1"); // the plain dispatcher reports every wake-up and wait
    qputenv("QT_LOGGING_RULES", "pennory.debug=false");
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    TimedApplication app(argc, argv);
    app.watchStretches();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
