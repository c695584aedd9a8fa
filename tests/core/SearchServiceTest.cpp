#include "services/SearchService.h"

#include <gtest/gtest.h>

namespace {
DiaryEntry entry(qint64 id, QDate date, const QString &title, const QString &content) {
    const QDateTime dt(date, QTime(0, 0));
    return DiaryEntry(id, dt, title, content, dt, dt);
}

QString ids(const QList<DiaryEntry> &list) {
    QStringList out;
    for (const auto &e : list)
        out << (e.id() ? QString::number(*e.id()) : QString("new"));
    return out.join(',');
}
} // namespace

TEST(SearchService, queryTable) {
    const QList<DiaryEntry> entries = {
        entry(1, QDate(2024, 3, 5), "Market day", R"([{"insert":"Bought <i>figs</i> ❤\n"}])"),
        entry(2, QDate(2024, 3, 20), "",
              R"([{"insert":{"image":"data:image/png;base64,SGVsbG8="}},{"insert":"\n"}])"),
        entry(3, QDate(2023, 12, 1), "ÉTÉ", "plain text, not a document"),
        entry(4, QDate(2024, 11, 9), "", "[not json] insert"),
    };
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
    for (const QString needle :
         {QString::fromUtf8("다라Āā"), QString("abcabd"), QString::fromUtf8("Ā가āĀ"),
          QString::fromUtf8("āĀ e"), QString("abcabe"), QString::fromUtf8("ȀȁȀȁ"), QString("end"),
          QString("xx가나")}) {
        SearchService::Finder finder(needle);
        EXPECT_EQ(finder.in(hay), hay.contains(needle)) << needle.toStdString();
    }
}

TEST(SearchIndex, followsChangedEntries) {
    SearchIndex index;
    QList<DiaryEntry> entries = {entry(1, QDate(2024, 1, 1), "", R"([{"insert":"apple\n"}])")};
    EXPECT_EQ(ids(index.search(entries, "apple")), "1");
    entries[0] = entries[0].copyWith({.content = QVariant(R"([{"insert":"pear\n"}])")});
    EXPECT_EQ(ids(index.search(entries, "apple")), "");
    EXPECT_EQ(ids(index.search(entries, "pear")), "1");
    entries[0] = entries[0].copyWith({.title = QString("Fruit")});
    EXPECT_EQ(ids(index.search(entries, "fruit")), "1");
}

TEST(SearchIndex, largeListsAgreeWithThePlainSearch) {
    // Enough entries that the scan is split over threads, some of them not yet stored.
    QList<DiaryEntry> entries;
    const QStringList words = {"river", "비가", "桜", "market", "晚饭"};
    for (int i = 0; i < 3000; ++i) {
        const QDate date = QDate(2015, 1, 1).addDays(i);
        const QString text =
            QString(R"([{"insert":"%1 day %2\n"}])").arg(words[i % words.size()]).arg(i);
        DiaryEntry e = entry(i + 1, date, i % 7 == 0 ? "Title " + QString::number(i) : "", text);
        if (i % 500 == 0)
            e = DiaryEntry(std::nullopt, e.date(), e.title(), e.content(), e.createdAt(),
                           e.updatedAt());
        entries.append(e);
    }
    SearchIndex index;
    for (int round = 0; round < 2; ++round) {
        for (const QString q :
             {"river", "비가", "2016", "2016-02", "2017-3-4", "title 7", "day 29", "zzz"})
            EXPECT_EQ(ids(index.search(entries, q)), ids(SearchService::searchEntries(entries, q)))
                << q.toStdString();
        for (int i = 1; i < entries.size(); i += 97)
            entries[i] =
                entries[i].copyWith({.content = QVariant(QString(R"([{"insert":"changed\n"}])"))});
    }
}
