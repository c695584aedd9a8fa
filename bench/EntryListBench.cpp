// The entry list with 10,000 entries, drawn offscreen.
//
// BM_ScrollRepaint: one repaint of the visible cards at successive scroll positions down the
// whole list (rendered into an image), next to a baseline that paints the same number of plain
// text lines (per row the card's shown date, title and preview as one line) with
// QPainter::drawText on the page colour into an image of the same size, in the same run.
// Target: 4 ms per repaint.
//
// BM_NewListToModel: from a new list of search results (or the diary's own list) to the model
// and the view's layout updated, next to Qt's plain QStringListModel taking the same number of
// rows in a plain QListView. Target: well within one 16 ms frame.
//
// The summaries are built directly; no diary file is involved.

#include "BenchDiary.h"

#include "app/Theme.h"
#include "l10n/DateFormats.h"
#include "widgets/entrylist/EntryCardDelegate.h"
#include "widgets/entrylist/EntryListModel.h"
#include "widgets/entrylist/EntryListView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStringListModel>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr int kEntries = 10000;
// The right-hand pane of a 1200 × 800 window.
const QSize kPaneSize(800, 700);

// One a day, newest first, as search results come; every seventh without a title and every
// eleventh without text.
QList<EntrySummary> summaries(int count, qint64 firstId = 1) {
    QList<EntrySummary> list;
    list.reserve(count);
    const QDate last = QDate(2000, 1, 1).addDays(count - 1);
    for (int i = 0; i < count; ++i) {
        const QString title = i % 7 == 0 ? QString() : QStringLiteral("Day %1").arg(i);
        const QString preview = i % 11 == 0 ? QString() : bench::diaryText(i, 400).left(300);
        list.append(EntrySummary(firstId + i, last.addDays(-i), QTime(0, 0), title,
                                 preview.simplified(), QByteArray()));
    }
    return list;
}

double seconds(const QElapsedTimer &t) {
    return t.nsecsElapsed() / 1e9;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void report(benchmark::State &state, const std::vector<double> &times,
            const std::vector<double> &baseline) {
    state.counters["first_us"] = times.front() * 1e6;
    state.counters["median_us"] = median(times) * 1e6;
    state.counters["baseline_us"] = median(baseline) * 1e6;
    state.counters["ratio"] = median(times) / median(baseline);
}

struct ShownList {
    EntryListModel model;
    EntryListView view;
    explicit ShownList(const QList<EntrySummary> &entries) {
        view.cardDelegate()->setLanguage(QStringLiteral("en"), QStringLiteral("(no content)"));
        view.setModel(&model);
        model.setSource(entries);
        view.resize(kPaneSize);
        view.show();
        QCoreApplication::processEvents();
    }
};

// The lines the baseline draws: what each card shows (its date, title and preview as cut for
// the card), as one plain line. Worked out by a delegate of its own, so the measured one starts
// with nothing cached.
QStringList plainLines(const QList<EntrySummary> &entries, int rowWidth) {
    EntryCardDelegate delegate;
    delegate.setLanguage(QStringLiteral("en"), QStringLiteral("(no content)"));
    QStringList lines;
    lines.reserve(entries.size());
    for (const EntrySummary &e : entries) {
        const EntryCardDelegate::Texts texts = delegate.textsFor(e, rowWidth);
        lines << texts.date + QStringLiteral("  ") + texts.title + QStringLiteral("  ") +
                     texts.preview;
    }
    return lines;
}

// range(0): rows scrolled between two repaints (3 is one wheel notch, 10 about a page, so
// every card is new).
void BM_ScrollRepaint(benchmark::State &state) {
    const int step = int(state.range(0));
    const QList<EntrySummary> entries = summaries(kEntries);
    ShownList shown(entries);
    QWidget *viewport = shown.view.viewport();
    QScrollBar *bar = shown.view.verticalScrollBar();
    const int rowHeight = shown.view.visualRect(shown.model.index(0)).height();
    const QFont font = Theme::pixelFont(QGuiApplication::font(), EntryCardDelegate::kTextPx);
    const QStringList lines = plainLines(entries, viewport->width());
    const QColor page = Theme::colors(false).pageBackground;
    const QColor text = Theme::colors(false).foreground;

    QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    QImage plain(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> times;
    std::vector<double> baseline;
    int top = 0;
    for (auto _ : state) {
        state.PauseTiming();
        top = top + step * rowHeight > bar->maximum() ? 0 : top + step * rowHeight;
        bar->setValue(top);
        QCoreApplication::processEvents();
        // The same rows as plain lines, at the same offsets.
        QElapsedTimer b;
        b.start();
        {
            QPainter p(&plain);
            p.fillRect(plain.rect(), page);
            p.setFont(font);
            p.setPen(text);
            for (int row = top / rowHeight;
                 row * rowHeight < top + plain.height() && row < kEntries; ++row)
                p.drawText(QRect(0, row * rowHeight - top, plain.width(), rowHeight),
                           Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, lines[row]);
        }
        baseline.push_back(seconds(b));
        state.ResumeTiming();

        QElapsedTimer t;
        t.start();
        viewport->render(&image);
        times.push_back(seconds(t));
        state.SetIterationTime(times.back());
    }
    state.SetLabel(QStringLiteral("%1 rows per step, %2 cards on screen")
                       .arg(step)
                       .arg(viewport->height() / rowHeight + 1)
                       .toStdString());
    report(state, times, baseline);
}
BENCHMARK(BM_ScrollRepaint)
    ->Arg(3)
    ->Arg(10)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000);

enum class Source { SortedResults, DiaryWithNewEntriesInFront, FewResults, SameList };

// range(0): a Source. Each step hands over a different list (two alternate), except for
// SameList, where the state notified without its list changing.
void BM_NewListToModel(benchmark::State &state) {
    const auto source = Source(state.range(0));
    QList<EntrySummary> lists[2] = {summaries(kEntries), summaries(kEntries, kEntries + 1)};
    if (source == Source::DiaryWithNewEntriesInFront) {
        // Entries stored in this run sit in front of the loaded ones whatever their day.
        for (auto &list : lists) {
            list.move(list.size() - 1, 0);
            list.move(list.size() - 1, 0);
        }
    } else if (source == Source::FewResults) {
        for (auto &list : lists)
            list.resize(200);
    } else if (source == Source::SameList) {
        lists[1] = lists[0];
    }
    QStringList strings[2];
    for (int i = 0; i < 2; ++i)
        for (const EntrySummary &e : std::as_const(lists[i]))
            strings[i] << e.preview();

    ShownList shown(summaries(3));
    QStringListModel plainModel;
    QListView plainView;
    plainView.setUniformItemSizes(true);
    plainView.setModel(&plainModel);
    plainView.resize(kPaneSize);
    plainView.show();
    QCoreApplication::processEvents();

    std::vector<double> times;
    std::vector<double> baseline;
    int which = 0;
    for (auto _ : state) {
        state.PauseTiming();
        which = 1 - which;
        QElapsedTimer b;
        b.start();
        plainModel.setStringList(strings[which]);
        plainView.doItemsLayout();
        baseline.push_back(seconds(b));
        state.ResumeTiming();

        QElapsedTimer t;
        t.start();
        if (shown.model.setSource(lists[which]))
            shown.view.doItemsLayout();
        times.push_back(seconds(t));
        state.SetIterationTime(times.back());
    }
    static const char *names[] = {"10,000 sorted results", "10,000 entries, 2 new in front",
                                  "200 results", "the same list again"};
    state.SetLabel(names[int(source)]);
    report(state, times, baseline);
}
BENCHMARK(BM_NewListToModel)
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200);

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "pennory.debug=false;qt.qpa.*=false");
    QApplication app(argc, argv);
    DateFormats::loadDateFormattingData();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
