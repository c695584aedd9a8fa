#include "review/YearGlance.h"
#include "support/DiaryFixture.h"

#include <gtest/gtest.h>

using YearGlance::Streaks;

// Runs of calendar days: the current one still counts while today is unwritten, and breaks
// once a whole day is missed. The days in the table include the one in September that has no
// midnight in Santiago, and the turns of a month, a leap day and a year.
TEST(YearGlance, streaksCountCalendarDays) {
    const QDate today(2024, 9, 9);
    const auto d = [](int y, int m, int day) { return QDate(y, m, day); };
    const struct {
        const char *name;
        QList<QDate> days;
        QDate today;
        int current;
        int longest;
    } cases[] = {
        {"nothing written", {}, today, 0, 0},
        {"today only", {today}, today, 1, 1},
        {"up to yesterday: still running", {d(2024, 9, 7), d(2024, 9, 8)}, today, 2, 2},
        {"a day missed breaks it", {d(2024, 9, 6), d(2024, 9, 7)}, today, 0, 2},
        {"across the day without a midnight",
         {d(2024, 9, 9), d(2024, 9, 8), d(2024, 9, 7), d(2024, 9, 7)},
         today,
         3,
         3},
        {"the longest lies in the past",
         {d(2024, 2, 28), d(2024, 2, 29), d(2024, 3, 1), d(2024, 3, 2), d(2024, 9, 9)},
         today,
         1,
         4},
        {"across the turn of a year",
         {d(2023, 12, 30), d(2023, 12, 31), d(2024, 1, 1)},
         d(2024, 1, 1),
         3,
         3},
        {"days after today do not count",
         {d(2024, 9, 9), d(2024, 9, 10), d(2024, 9, 11), d(2024, 9, 12)},
         today,
         1,
         1},
    };
    for (const auto &c : cases) {
        const Streaks s = YearGlance::streaksOf(c.days, c.today);
        EXPECT_EQ(s.current, c.current) << c.name;
        EXPECT_EQ(s.longest, c.longest) << c.name;
    }
}

TEST(YearGlance, charactersLeaveWhiteSpaceOut) {
    EXPECT_EQ(YearGlance::charactersIn("a b\tc"), 3);
    EXPECT_EQ(YearGlance::charactersIn(QStringLiteral("東京\u3000大阪 \u00A0ok").toUtf8()), 6);
    EXPECT_EQ(YearGlance::charactersIn(QStringLiteral("\U0001F600!").toUtf8()), 2);
}

namespace {
using YearGlanceState = DiaryFixture;
} // namespace

// What the year view is drawn from: each day's characters (-1 without an entry, so that a
// picture alone still shades its square), entries per month and the streaks, following saves.
TEST_F(YearGlanceState, aYearFromTheIndex) {
    now = QDateTime(QDate(2024, 9, 9), QTime(12, 0));
    auto s = setUpDiary();
    write(*s, day(2024, 9, 7), "", R"([{"insert":"seven words are written on this day\n"}])");
    s->saveCurrentEntry();
    write(*s, day(2024, 9, 8), "",
          R"([{"insert":{"image":"data:image/png;base64,iVBORw0KGgo="}},{"insert":"\n"}])");
    s->saveCurrentEntry();
    write(*s, day(2024, 9, 9), "today", R"([{"insert":"東京\n"}])");
    s->saveCurrentEntry();
    write(*s, day(2024, 1, 31), "January");
    s->saveCurrentEntry();
    write(*s, day(2023, 9, 9), "a year before");
    s->saveCurrentEntry();

    const YearGlance::Year year = s->yearAtAGlance(2024);
    EXPECT_EQ(year.written.size(), 366);
    EXPECT_EQ(year.amountOn(QDate(2024, 9, 7)), 29);
    EXPECT_EQ(year.amountOn(QDate(2024, 9, 8)), 0);
    EXPECT_EQ(year.amountOn(QDate(2024, 9, 9)), 2);
    EXPECT_EQ(year.amountOn(QDate(2024, 9, 10)), -1);
    EXPECT_EQ(year.amountOn(QDate(2023, 9, 9)), -1) << "another year";
    EXPECT_EQ(YearGlance::levelOf(year.hasEntry(QDate(2024, 9, 8)), 0), 1);
    EXPECT_EQ(YearGlance::levelOf(year.hasEntry(QDate(2024, 9, 10)), -1), 0);
    const std::array<int, 12> perMonth{1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0};
    EXPECT_EQ(year.entriesPerMonth, perMonth);
    EXPECT_EQ(year.streaks.current, 3);
    EXPECT_EQ(year.streaks.longest, 3);

    s->loadEntryForDate(day(2024, 9, 8));
    ASSERT_TRUE(s->deleteCurrentEntry());
    const YearGlance::Year after = s->yearAtAGlance(2024);
    EXPECT_FALSE(after.hasEntry(QDate(2024, 9, 8)));
    EXPECT_EQ(after.entriesPerMonth[8], 2);
    EXPECT_EQ(after.streaks.current, 1);
    EXPECT_EQ(after.streaks.longest, 1);
}
