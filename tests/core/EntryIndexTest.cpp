#include "state/EntryIndex.h"

#include <gtest/gtest.h>

namespace {

DiaryEntry entryOf(std::optional<qint64> id, const QDate &day, const QString &title,
                   const QTime &created = QTime(9, 0)) {
    const QDateTime at(day, created);
    return DiaryEntry(id, day.startOfDay(), title, QStringLiteral(R"([{"insert":"x\n"}])"), at, at);
}

} // namespace

// The index follows every save and delete: a day counts as written exactly while an entry of
// it is stored, the row that stands for a day is its newest, and a read-ahead copy is given
// once and never after its row was stored again.
TEST(EntryIndex, followsSavesAndDeletesAndGivesAReadAheadOnce) {
    const QDate may1(2024, 5, 1), may2(2024, 5, 2);
    DiaryLoader::Result loaded;
    loaded.entries = {EntrySummary::fromEntry(entryOf(1, may1, "one"))};
    loaded.rowsByDay[may1] = {{1, "2024-05-01T09:00:00.000", true}};
    loaded.openDayEntries.insert(1, entryOf(1, may1, "one"));
    EntryIndex index;
    EXPECT_FALSE(index.isLoaded());
    index.set(std::move(loaded));
    ASSERT_TRUE(index.isLoaded());
    EXPECT_TRUE(index.hasEntryForDay(may1));

    ASSERT_TRUE(index.takeReadAhead(1));
    EXPECT_FALSE(index.takeReadAhead(1)) << "given once";

    // A newer row of the same day, stored in place of one that was not in this file.
    const DiaryEntry newer = entryOf(5, may1, "newer", QTime(10, 0));
    index.put(newer, 9, EntrySummary::fromEntry(newer));
    ASSERT_NE(index.newestRowOf(may1), nullptr);
    EXPECT_EQ(index.newestRowOf(may1)->id, 5);
    EXPECT_EQ(index.entries().size(), 2);
    EXPECT_EQ(index.entries().first().title(), "newer") << "what was stored last comes first";

    // Stored again under its own id: replaced, not added.
    const DiaryEntry edited = entryOf(5, may1, "edited", QTime(10, 0));
    index.put(edited, std::nullopt, EntrySummary::fromEntry(edited));
    EXPECT_EQ(index.entries().size(), 2);
    EXPECT_EQ(index.entries().first().title(), "edited");

    index.remove(5, may1);
    EXPECT_TRUE(index.hasEntryForDay(may1)) << "row 1 is still there";
    EXPECT_EQ(index.newestRowOf(may1)->id, 1);
    index.remove(1, may1);
    EXPECT_FALSE(index.hasEntryForDay(may1));
    EXPECT_EQ(index.newestRowOf(may1), nullptr);
    EXPECT_FALSE(index.hasEntryForDay(may2));

    index.clear();
    EXPECT_FALSE(index.isLoaded());
    EXPECT_TRUE(index.entries().isEmpty());
}

// A read-ahead copy never outlives a save of its row.
TEST(EntryIndex, aSaveDropsTheReadAheadOfItsRow) {
    const QDate day(2024, 5, 1);
    DiaryLoader::Result loaded;
    loaded.entries = {EntrySummary::fromEntry(entryOf(1, day, "old"))};
    loaded.rowsByDay[day] = {{1, "2024-05-01T09:00:00.000", true}};
    loaded.openDayEntries.insert(1, entryOf(1, day, "old"));
    EntryIndex index;
    index.set(std::move(loaded));
    const DiaryEntry saved = entryOf(1, day, "new");
    index.put(saved, std::nullopt, EntrySummary::fromEntry(saved));
    EXPECT_FALSE(index.takeReadAhead(1));
}
