#include "review/OnThisDay.h"
#include "models/Day.h"
#include "state/EntryIndex.h"
#include "support/DiaryFixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

struct Written {
    QDate day;
    QString title;
    QTime created = QTime(9, 0);
};

// An index as an unlock would give it: one summary and one row per entry.
EntryIndex indexOf(const QList<Written> &written) {
    DiaryLoader::Result loaded;
    qint64 id = 0;
    for (const Written &w : written) {
        ++id;
        // The day's first instant, as every entry the program writes has it: in a zone that
        // skips midnight that is not 00:00.
        const DiaryEntry entry(id, w.day.startOfDay(), w.title,
                               QStringLiteral(R"([{"insert":"x\n"}])"), QDateTime(w.day, w.created),
                               QDateTime(w.day, w.created));
        loaded.entries.append(EntrySummary(id, w.day, w.created, w.title, {}, {}));
        loaded.rowsByDay[w.day].append({id, Day::toIso(entry.createdAt()).toUtf8(), true});
    }
    EntryIndex index;
    index.set(std::move(loaded));
    return index;
}

QStringList titlesOf(const QList<EntrySummary> &entries) {
    QStringList titles;
    for (const EntrySummary &e : entries)
        titles << e.title();
    return titles;
}

QStringList onThisDay(const EntryIndex &index, const QDate &day) {
    return titlesOf(OnThisDay::entries(index, day));
}

} // namespace

// Earlier years only, newest first (two entries of one day by their time), and February 29
// on the 28th of years that have none.
TEST(OnThisDay, showsTheSameDayOfEarlierYearsNewestFirst) {
    const EntryIndex index = indexOf({
        {QDate(2019, 7, 14), "2019"},
        {QDate(2024, 7, 14), "2024 morning", QTime(8, 0)},
        {QDate(2024, 7, 14), "2024 evening", QTime(20, 0)},
        {QDate(2025, 7, 14), "2025"},
        {QDate(2026, 7, 14), "2026"},
        {QDate(2024, 7, 15), "the day after"},
        {QDate(2020, 2, 29), "leap 2020"},
        {QDate(2021, 2, 28), "28th 2021"},
        {QDate(2023, 2, 28), "28th 2023"},
        {QDate(2024, 2, 28), "28th 2024"},
        {QDate(2024, 2, 29), "leap 2024"},
        {QDate(2022, 3, 1), "March 2022"},
        // A day whose midnight Santiago's clock skips.
        {QDate(2023, 9, 3), "no midnight"},
    });
    const struct {
        QDate day;
        QStringList expected;
    } cases[] = {
        {QDate(2025, 7, 14), {"2024 evening", "2024 morning", "2019"}},
        {QDate(2019, 7, 14), {}},
        {QDate(2024, 7, 16), {}},
        {QDate(2025, 2, 28), {"leap 2024", "28th 2024", "28th 2023", "28th 2021", "leap 2020"}},
        // A year that has its own 29th shows the 29ths there.
        {QDate(2028, 2, 28), {"28th 2024", "28th 2023", "28th 2021"}},
        {QDate(2028, 2, 29), {"leap 2024", "leap 2020"}},
        {QDate(2025, 3, 1), {"March 2022"}},
        {QDate(2024, 9, 3), {"no midnight"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(onThisDay(index, c.day), c.expected) << c.day.toString(Qt::ISODate).toStdString();

    EXPECT_TRUE(onThisDay(EntryIndex(), QDate(2025, 7, 14)).isEmpty()) << "nothing loaded";
}

namespace {
using OnThisDayState = DiaryFixture;
} // namespace

// The list is read from the state's index each time it is asked for: it holds what the last
// save stored, loses a deleted entry at once, is empty while the diary is locked and shows the
// other diary after a change of folder.
TEST_F(OnThisDayState, followsSavesDeletesLocksAndFolders) {
    auto s = setUpDiary();
    const QDate today(2025, 3, 5);
    const auto titles = [&] { return titlesOf(s->onThisDay(today)); };
    write(*s, day(2024, 3, 5), "a year ago");
    s->saveCurrentEntry();
    const QString other = TestEnv::root() + "/copy";
    QDir().mkpath(other);
    ASSERT_TRUE(QFile::copy(diaryFile(), other + "/diary.db"));

    write(*s, day(2023, 3, 5), "two years ago");
    s->saveCurrentEntry();
    EXPECT_EQ(titles(), (QStringList{"a year ago", "two years ago"}));

    s->updateCurrentEntryTitle("two years ago, edited");
    s->saveCurrentEntry();
    EXPECT_EQ(titles(), (QStringList{"a year ago", "two years ago, edited"}));

    s->loadEntryForDate(day(2024, 3, 5));
    ASSERT_TRUE(s->deleteCurrentEntry());
    EXPECT_EQ(titles(), QStringList{"two years ago, edited"});

    s->lockApp();
    EXPECT_TRUE(titles().isEmpty());
    ASSERT_TRUE(await(s->verifyPassword("secret1")));
    s->unlockApp();
    EXPECT_EQ(titles(), QStringList{"two years ago, edited"});

    EXPECT_EQ(await(s->changeDataDirectory(other)), AppState::FolderChange::Switched);
    EXPECT_EQ(titles(), QStringList{"a year ago"});
}
