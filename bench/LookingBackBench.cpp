// Looking back over a diary of 10,000 days (one a day from 1 January 2000 to May 2027):
//  - "On this day" for one day, from the state's index of days, next to the lookups of those
//    days alone (the least any answer costs) and to a scan of every summary (what an answer
//    without the index would cost);
//  - one paint of the year view of a year written every day, next to the paint of an empty
//    widget of the same size;
//  - the count of 20 KB of text in four languages (what the editor's count timer does after a
//    burst of typing), next to one pass of Qt's word boundaries over the same text.
// Every baseline is measured in the same run.

#include "BenchDiary.h"

#include "content/TextCounts.h"
#include "l10n/DateFormats.h"
#include "review/YearGlance.h"
#include "widgets/calendar/YearView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int kEntries = 10000;

AppState &diary() {
    static std::unique_ptr<QTemporaryDir> home;
    static std::unique_ptr<AppState> state;
    if (!state) {
        home = bench::isolateEnvironment();
        state = bench::openDiary(
            bench::Scale{.entries = kEntries, .textBytes = 300, .imageEvery = 0, .imageBytes = 0});
    }
    return *state;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename F> double seconds(F &&f) {
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e9;
}

void BM_OnThisDay(benchmark::State &bs) {
    AppState &state = diary();
    const QDate day(2027, 3, 15);
    std::vector<double> times, lookups, scans;
    qsizetype found = 0;
    for (auto _ : bs) {
        bs.PauseTiming();
        // The same days looked up, and nothing else.
        lookups.push_back(seconds([&] {
            int hits = 0;
            for (int year = day.year() - 1; year >= 2000; --year)
                hits += state.hasEntryForDay(QDate(year, day.month(), day.day())) ? 1 : 0;
            benchmark::DoNotOptimize(hits);
        }));
        scans.push_back(seconds([&] {
            QList<EntrySummary> same;
            for (const EntrySummary &e : state.entries())
                if (e.day().month() == day.month() && e.day().day() == day.day() &&
                    e.day().year() < day.year())
                    same.append(e);
            benchmark::DoNotOptimize(same);
        }));
        bs.ResumeTiming();
        const double s = seconds([&] { found = state.onThisDay(day).size(); });
        times.push_back(s);
        bs.SetIterationTime(s);
    }
    if (found != 27)
        bs.SkipWithError("expected one entry for each earlier year");
    bs.counters["first_us"] = times.front() * 1e6;
    bs.counters["median_us"] = median(times) * 1e6;
    bs.counters["lookups_us"] = median(lookups) * 1e6;
    bs.counters["scan_us"] = median(scans) * 1e6;
    bs.counters["ratio_to_lookups"] = median(times) / median(lookups);
    bs.counters["ratio_to_scan"] = median(times) / median(scans);
}
BENCHMARK(BM_OnThisDay)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(500);

void BM_YearViewPaint(benchmark::State &bs) {
    AppState &state = diary();
    YearView view;
    view.setLook(YearView::themedLook(false));
    QStringList months;
    for (int month = 1; month <= 12; ++month)
        months << DateFormats::monthName(month, QStringLiteral("en"));
    view.setMonthNames(months);
    view.setYear(state.yearAtAGlance(2005), QDate(2027, 5, 18));
    view.resize(view.sizeHint());
    view.show();
    QWidget empty;
    empty.resize(view.size());
    empty.show();
    QCoreApplication::processEvents();
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);

    std::vector<double> times, blank;
    for (auto _ : bs) {
        bs.PauseTiming();
        blank.push_back(seconds([&] { empty.render(&image); }));
        bs.ResumeTiming();
        const double s = seconds([&] { view.render(&image); });
        times.push_back(s);
        bs.SetIterationTime(s);
    }
    bs.counters["first_us"] = times.front() * 1e6;
    bs.counters["median_us"] = median(times) * 1e6;
    bs.counters["empty_widget_us"] = median(blank) * 1e6;
    bs.counters["ratio_to_empty"] = median(times) / median(blank);
}
BENCHMARK(BM_YearViewPaint)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

// Working the year out from the index, which the year view does when it opens and after a save.
void BM_YearGlance(benchmark::State &bs) {
    AppState &state = diary();
    for (auto _ : bs)
        benchmark::DoNotOptimize(state.yearAtAGlance(2005));
}
BENCHMARK(BM_YearGlance)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_Count20KB(benchmark::State &bs) {
    QString text;
    for (int i = 0; text.toUtf8().size() < 20 * 1024; ++i)
        text += bench::diaryText(i, 400) + QLatin1Char('\n');
    std::vector<double> times, words;
    TextCounts counts;
    for (auto _ : bs) {
        bs.PauseTiming();
        words.push_back(seconds([&] {
            QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
            int n = 0;
            while (finder.toNextBoundary() >= 0)
                ++n;
            benchmark::DoNotOptimize(n);
        }));
        bs.ResumeTiming();
        const double s = seconds([&] { counts = TextCounts::of(text); });
        times.push_back(s);
        bs.SetIterationTime(s);
    }
    bs.counters["words"] = double(counts.words);
    bs.counters["median_us"] = median(times) * 1e6;
    bs.counters["word_boundaries_us"] = median(words) * 1e6;
    bs.counters["ratio_to_word_boundaries"] = median(times) / median(words);
}
BENCHMARK(BM_Count20KB)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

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
