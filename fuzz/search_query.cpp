// The search: a query taken apart by the parser, matched against one entry by both matchers
// the program has (the one over a whole entry and the one over the summaries held in memory),
// which must always give the same answer, with the hand-written substring searches checked
// against a plain one.
//
// Input: query NUL title NUL body NUL date, the date being four bytes (year, month, day) and
// optionally four more (the time of day the row carries).

#include "FuzzCheck.h"
#include "content/ContentDocument.h"
#include "models/DiaryEntry.h"
#include "models/EntrySummary.h"
#include "services/SearchService.h"

#include <QDate>
#include <QDateTime>

namespace {

QDateTime dateFrom(const QByteArray &bytes) {
    const auto byte = [&](int i) { return i < bytes.size() ? quint8(bytes[i]) : quint8(0); };
    // Years the calendar can show; the day wraps into the month.
    const int year = 1 + ((byte(0) << 8) | byte(1)) % 9999;
    const int month = 1 + byte(2) % 12;
    const QDate first(year, month, 1);
    const QDate day = first.addDays(byte(3) % first.daysInMonth());
    const quint32 msecs =
        (quint32(byte(4)) << 24 | quint32(byte(5)) << 16 | byte(6) << 8 | byte(7));
    return day.startOfDay().addMSecs(bytes.size() > 4 ? msecs % 86'400'000 : 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size) {
    const QList<QByteArray> parts = fuzz::fields(data, size, 4);
    const QString query = QString::fromUtf8(parts[0]);
    const QString title = QString::fromUtf8(parts[1]);
    const QString body = QString::fromUtf8(parts[2]);
    const QDateTime date = dateFrom(parts[3]);

    const DiaryEntry entry(1, date, title, QVariant(body), date, date);
    const EntrySummary summary = EntrySummary::fromEntry(entry);
    const SearchService::Query q = SearchService::prepareQuery(query);
    const SearchService::Searchable searchable = SearchService::searchable(entry);

    const bool whole = SearchService::_matchesSearch(searchable, q);
    const bool held = SearchService::_matchesSearch(summary, q);
    FUZZ_EXPECT(whole == held);
    if (!Content::isBlank(query))
        FUZZ_EXPECT(SummarySearch::search({summary}, query).size() == (held ? 1 : 0));

    // The skip tables must never jump over a match.
    const SearchService::Finder finder(q.text);
    FUZZ_EXPECT(finder.in(searchable.lowerContent) == searchable.lowerContent.contains(q.text));
    FUZZ_EXPECT(finder.in(searchable.lowerTitle) == searchable.lowerTitle.contains(q.text));
    const QByteArray needle = q.text.toUtf8();
    const SearchService::ByteFinder bytes(needle);
    FUZZ_EXPECT(bytes.in(summary.searchText()) == summary.searchText().contains(needle));
    FUZZ_EXPECT(bytes.in(summary.searchTitle()) == summary.searchTitle().contains(needle));
    FUZZ_EXPECT(bytes.in(parts[2]) == parts[2].contains(needle));

    // Whatever a person types is found in a title that holds it as typed.
    if (!Content::isBlank(query)) {
        const DiaryEntry named(2, date, QStringLiteral("x ") + query, QVariant(), date, date);
        FUZZ_EXPECT(SearchService::_matchesSearch(EntrySummary::fromEntry(named), q));
    }

    // A date query names its own day.
    if (q.dateDay > 0) {
        const QDate named(q.dateYear, q.dateMonth, q.dateDay);
        if (named.isValid()) {
            const DiaryEntry onDay(3, named.startOfDay(), QString(), QVariant(), named.startOfDay(),
                                   named.startOfDay());
            FUZZ_EXPECT(SearchService::_matchesSearch(EntrySummary::fromEntry(onDay), q));
        }
    }
    return 0;
}
