/*
 * Three searches are checked here, each against something simpler. The rules over complete entries
 * are held to a table written by hand, the substring finder to QString::contains, and the threaded
 * search over summaries to the rules over complete entries. Results are reduced to comma-joined
 * ids before comparing, so the order of the hits counts as much as which entries are found.
 */
#include "services/SearchService.h"

#include <gtest/gtest.h>

namespace {
DiaryEntry entry(qint64 id, QDate date, const QString &title, const QString &content) {
    const QDateTime dt = date.startOfDay();
    return DiaryEntry(id, dt, title, content, dt, dt);
}

QString ids(const QList<DiaryEntry> &list) {
    QStringList out;
    for (const auto &e : list)
        out << (e.id() ? QString::number(*e.id()) : QString("new"));
    // An entry without an id shows up as "new" instead of being dropped, so an unexpected hit
    // still breaks the comparison.
    return out.join(',');
}
} // namespace

TEST(SearchService, queryTable) {
    // The four entries cover a document with markup, one holding only an image, plain text that is
    // no document, and text that starts like JSON but does not parse.
    const QList<DiaryEntry> entries = {
        entry(1, QDate(2024, 3, 5), "Market day", R"([{"insert":"Bought <i>figs</i> ❤\n"}])"),
        entry(2, QDate(2024, 3, 20), "",
              R"([{"insert":{"image":"data:image/png;base64,SGVsbG8="}},{"insert":"\n"}])"),
        entry(3, QDate(2023, 12, 1), "ÉTÉ", "plain text, not a document"),
        entry(4, QDate(2024, 11, 9), "", "[not json] insert"),
    };
    // Each pair is a query and the ids it must find. "insert" finds only entry 4, whose unparsable
    // content is searched as it stands; in entries 1 and 2 it is a key of the document, not text.
    // Dates match with or without leading zeros and with mixed separators, so "2024/03-5" finds
    // March 5, while the impossible "2024-02-30" finds nothing. "0", ":" and "/" find all four
    // although no title or visible text holds them.
    const std::vector<std::pair<QString, QString>> cases = {
        {"market", "1"},     {"MARKET DAY", "1"},     {"  figs  ", "1"},      {"été", "3"},
        {"❤", "1"},          {"bought  figs", "1"}, // each tag becomes a space
        {"bought figs", ""}, {"insert", "4"},         {"attributes", ""},     {"SGVsbG8", ""},
        {"image", ""},       {"not a document", "3"}, {"2024", "1,2,4"},      {"2023", "3"},
        {"2024-3", "1,2"},   {"2024/03", "1,2"},      {"3-2024", "1,2"},      {"03/2024", "1,2"},
        {"2024-13", ""},     {"2024-3-05", "1"},      {"2024/03-5", "1"},     {"2024-02-30", ""},
        {"2024-03-05", "1"}, {"2024/3/5", "1"},       {"2024-11-9", "4"},     {"0", "1,2,3,4"},
        {"00", "1,2,3,4"},   {":", "1,2,3,4"},        {".", "1,2,3,4"},       {"-", "1,2,3,4"},
        {"/", "1,2,3,4"},    {"12-01", "3"},          {"nothing at all", ""},
    };
    for (const auto &[query, expected] : cases)
        EXPECT_EQ(ids(SearchService::searchEntries(entries, query)), expected)
            << query.toStdString();
    // A blank query gives the list itself.
    EXPECT_EQ(ids(SearchService::searchEntries(entries, " \t")), "1,2,3,4");
}

TEST(SearchService, finderAgreesWithPlainContains) {
    // The skip table is keyed by the low byte only: units that share it must not be skipped.
    const QString hay = QString::fromUtf8("xx가나다라ĀāȀȁ마바 abcabcabd Ā가āĀ end");
    // Ā (U+0100), Ȁ (U+0200) and 가 (U+AC00) share the low byte 00, ā and ȁ the low byte 01. So
    // "ȀȁȀȁ", which is absent, has the same low bytes as "ĀāȀȁ", which is present: only a
    // comparison of whole units tells them apart. "abcabd" lies in "abcabcabd" after a partial
    // match that must not be skipped too far, and "xx가나" and "end" sit at the two edges of the
    // text.
    for (const QString &needle :
         {QString::fromUtf8("다라Āā"), QString("abcabd"), QString::fromUtf8("Ā가āĀ"),
          QString::fromUtf8("āĀ e"), QString("abcabe"), QString::fromUtf8("ȀȁȀȁ"), QString("end"),
          QString("xx가나")}) {
        SearchService::Finder finder(needle);
        EXPECT_EQ(finder.in(hay), hay.contains(needle)) << needle.toStdString();
    }
}

QList<EntrySummary> summaries(const QList<DiaryEntry> &entries) {
    QList<EntrySummary> out;
    for (const DiaryEntry &e : entries)
        out.append(EntrySummary::fromEntry(e));
    return out;
}

// Unlike ids(), this dereferences the id unchecked, so every entry given to these tests must have
// one.
QString summaryIds(const QList<EntrySummary> &list) {
    QStringList out;
    for (const auto &e : list)
        out << QString::number(*e.id());
    return out.join(',');
}

// The search over the summaries held in memory answers every query as the rules do over the
// complete entries: the same table, and a list long enough to be split over the cores.
TEST(SummarySearch, agreesWithTheRulesOverCompleteEntries) {
    QList<DiaryEntry> entries = {
        entry(1, QDate(2024, 3, 5), "Market day", R"([{"insert":"Bought <i>figs</i> ❤\n"}])"),
        entry(2, QDate(2024, 3, 20), "",
              R"([{"insert":{"image":"data:image/png;base64,SGVsbG8="}},{"insert":"\n"}])"),
        entry(3, QDate(2023, 12, 1), "ÉTÉ", "plain text, not a document"),
        entry(4, QDate(2024, 11, 9), "", "[not json] insert"),
    };
    const QStringList words = {"river", "비가", "桜", "market", "晚饭"};
    // Ids start at 10 to stay clear of the four above. For i = 7 the entry has id 17, date
    // 2015-01-08, title "Title 7" and text "桜 day 7". The dates run to March 2023, so queries for
    // 2024 can match only the handwritten entries by date, while those for 2016 and 2017 match
    // only generated ones.
    for (int i = 0; i < 3000; ++i) {
        const QDate date = QDate(2015, 1, 1).addDays(i);
        const QString text =
            QString(R"([{"insert":"%1 day %2\n"}])").arg(words[i % words.size()]).arg(i);
        entries.append(entry(i + 10, date, i % 7 == 0 ? "Title " + QString::number(i) : "", text));
    }
    const QList<EntrySummary> list = summaries(entries);
    for (const QString q : {"market",      "MARKET DAY",
                            "  figs  ",    "été",
                            "❤",           "bought  figs",
                            "bought figs", "insert",
                            "SGVsbG8",     "not a document",
                            "2024",        "2024-3",
                            "03/2024",     "2024-3-05",
                            "2024/03-5",   "2024-02-30",
                            "2024/3/5",    "0",
                            ":",           ".",
                            "/",           "12-01",
                            "river",       "비가",
                            "2016",        "2016-02",
                            "2017-3-4",    "title 7",
                            "day 29",      "zzz"}) {
        // The number of threads must not show in the result: hits from separate parts of the list
        // have to come back joined in list order, as a single thread would give them.
        for (const int threads : {1, 2, 4})
            EXPECT_EQ(summaryIds(SummarySearch::search(list, q, threads)),
                      ids(SearchService::searchEntries(entries, q)))
                << q.toStdString() << " on " << threads << " threads";
    }
    EXPECT_EQ(SummarySearch::search(list, " \t").size(), list.size());
}
