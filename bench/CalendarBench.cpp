// One repaint of the calendar (rendered offscreen into an image) with 10,000 entries in the
// diary, next to the same repaint of the same month with an empty diary, measured in the same
// run. Drawing asks the state about each shown day only, so the two should cost about the
// same; a month in which every day has an entry also draws 31 markers.

#include "BenchDiary.h"

#include "l10n/DateFormats.h"
#include "widgets/calendar/CalendarWidget.h"
#include "widgets/calendar/MonthView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <map>
#include <vector>

namespace {

constexpr int kEntries = 10000; // one a day from 1 January 2000 to May 2027
const QSize kPaneSize(360, 520);

struct Diaries {
    std::vector<std::unique_ptr<QTemporaryDir>> homes;
    std::map<int, std::unique_ptr<AppState>> byEntries;
};

// Both diaries are real: stored, then opened through the state (not timed).
AppState &diary(int entries) {
    static Diaries d;
    auto &state = d.byEntries[entries];
    if (!state) {
        d.homes.push_back(bench::isolateEnvironment());
        state = bench::openDiary(
            bench::Scale{.entries = entries, .textBytes = 200, .imageEvery = 0, .imageBytes = 0});
    }
    return *state;
}

// A shown calendar on the month of `day`, its first paint done.
std::unique_ptr<CalendarWidget> calendarOn(AppState &state, const QDate &day) {
    state.loadEntryForDate(day.startOfDay());
    auto calendar = std::make_unique<CalendarWidget>(state);
    calendar->resize(kPaneSize);
    calendar->show();
    QCoreApplication::processEvents();
    return calendar;
}

double repaintSeconds(QWidget &widget, QImage &image) {
    QElapsedTimer t;
    t.start();
    widget.render(&image);
    return t.nsecsElapsed() / 1e9;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// range(0): entries in the diary; range(1): the shown year (2005 is all marked, 1995 has
// none); range(2): 1 for the day grid alone, 0 for the whole calendar with its two rows.
void BM_CalendarRepaint(benchmark::State &state) {
    const int entries = int(state.range(0));
    const QDate shown(int(state.range(1)), 3, 15);
    const bool gridOnly = state.range(2) == 1;

    auto baseline = calendarOn(diary(0), shown);
    auto measured = calendarOn(diary(entries), shown);
    auto target = [gridOnly](CalendarWidget &c) -> QWidget & {
        return gridOnly ? *c.findChild<MonthView *>() : static_cast<QWidget &>(c);
    };
    QImage image(kPaneSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);

    // The baseline is drawn next to each measured repaint, outside the timed part, so that
    // both see the same machine load.
    std::vector<double> empty;
    std::vector<double> times;
    for (auto _ : state) {
        state.PauseTiming();
        empty.push_back(repaintSeconds(target(*baseline), image));
        state.ResumeTiming();
        const double s = repaintSeconds(target(*measured), image);
        times.push_back(s);
        state.SetIterationTime(s);
    }
    state.SetLabel(QStringLiteral("%1 entries, March %2, %3")
                       .arg(entries)
                       .arg(shown.year())
                       .arg(gridOnly ? "grid" : "whole calendar")
                       .toStdString());
    state.counters["first_us"] = times.front() * 1e6;
    state.counters["median_us"] = median(times) * 1e6;
    state.counters["empty_diary_us"] = median(empty) * 1e6;
    state.counters["ratio_to_empty"] = median(times) / median(empty);
}
BENCHMARK(BM_CalendarRepaint)
    ->Args({0, 2005, 0})
    ->Args({kEntries, 2005, 0})
    ->Args({kEntries, 1995, 0})
    ->Args({0, 2005, 1})
    ->Args({kEntries, 2005, 1})
    ->Args({kEntries, 1995, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(300);

} // namespace

// Widgets need a QApplication; the calendar is drawn offscreen whatever the session.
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
