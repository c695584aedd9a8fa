#include "storage/DiaryLoader.h"
#include "content/ContentDocument.h"
#include "content/DocumentText.h"
#include "crypto/Base64.h"
#include "crypto/DataEncryption.h"
#include "state/AppState.h"
#include "storage/DiaryStore.h"
#include "storage/Sqlite.h"
#include "support/DeepDocuments.h"
#include "support/DiaryFixture.h"
#include "support/LogCapture.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using DiaryLoaderTest = DiaryFixture;

const QString kImageDoc = QStringLiteral(
    R"([{"insert":"Picnic by the lake"},{"insert":"\n","attributes":{"header":1}},)"
    R"({"insert":{"image":"data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==|w=300|h=200"}},)"
    R"({"insert":"Tabs\tand  spaces, 😀 and é\n"}])");

QByteArray fileDigest(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QStringList titlesOf(const QList<EntrySummary> &entries) {
    QStringList titles;
    for (const EntrySummary &e : entries)
        titles << e.title();
    return titles;
}

} // namespace

// Split over any number of threads, the load gives the same list, newest day first, and keeps
// unreadable rows out of it while still knowing about them.
TEST_F(DiaryLoaderTest, anyNumberOfThreadsReadsTheSameDiary) {
    auto s = setUpDiary();
    for (int i = 0; i < 40; ++i) {
        write(*s, day(2024, 1, 1).addDays(i * 3 % 40), QStringLiteral("day %1").arg(i));
        s->saveCurrentEntry();
    }
    const QString unreadable = Base64::encode(QByteArray(16, 'i')) + QStringLiteral(":") +
                               Base64::encode(QByteArray(17, 'c'));
    auto insert = rawDiary().prepare(
        "INSERT INTO diary_entries (date, title, content, created_at, updated_at) "
        "VALUES ('2024-01-05T00:00:00.000', ?, '', '2030-01-01T00:00:00.000', "
        "'2030-01-01T00:00:00.000')");
    insert.bind(1, unreadable);
    insert.step();
    const SecureBytes key = storedMasterKey();
    const QString path = diaryFile();

    const LogCapture warnings(LogCapture::Lines::WarningsOnly);
    const DiaryLoader::Result one =
        DiaryLoader::load(path, key, QDate(2024, 1, 5), DiaryLoader::Tags::Required, 1);
    // A person who never turned the debug lines on still finds the skipped row in the log.
    EXPECT_TRUE(warnings.all().contains(QStringLiteral("Entry 41 has no integrity tag")))
        << warnings.all().toStdString();
    EXPECT_EQ(one.entries.size(), 40);
    EXPECT_EQ(one.unreadable, 1);
    EXPECT_TRUE(one.weakRows.isEmpty());
    for (qsizetype i = 1; i < one.entries.size(); ++i)
        EXPECT_GE(one.entries[i - 1].day(), one.entries[i].day());
    const DiaryLoader::Row *newest = DiaryLoader::newestOf(one.rowsByDay.value(QDate(2024, 1, 5)));
    ASSERT_NE(newest, nullptr);
    EXPECT_FALSE(newest->readable) << "the newest row of that day is the unreadable one";
    for (const int threads : {2, 3, 7, 64}) {
        const DiaryLoader::Result many =
            DiaryLoader::load(path, key, QDate(2024, 1, 5), DiaryLoader::Tags::Required, threads);
        EXPECT_EQ(titlesOf(many.entries), titlesOf(one.entries)) << threads;
        EXPECT_EQ(many.unreadable, 1);
    }
}

// Only the day that opens first is read whole at unlock; any other day is read when opened, and
// must then show exactly what was stored.
TEST_F(DiaryLoaderTest, aDayOpenedLaterShowsExactlyItsStoredDocument) {
    auto s = setUpDiary();
    write(*s, day(2024, 6, 1), "Lake", kImageDoc);
    s->saveCurrentEntry();
    write(*s, day(2025, 1, 6), "today", kDoc);
    s->saveCurrentEntry();

    // One process holds the diary at a time: the first state lets go of it as at exit.
    s->shutdown(std::nullopt);
    AppState again{environment()};
    again.loadSettingsEarly();
    ASSERT_TRUE(await(again.verifyPassword("secret1")));
    EXPECT_EQ(again.currentEntry()->title(), "today");
    const EntrySummary &lake = again.entries().last();
    EXPECT_EQ(lake.title(), "Lake");
    EXPECT_EQ(lake.preview(), "Picnic by the lake Tabs and spaces, 😀 and é");
    again.loadEntryForDate(lake.date());
    EXPECT_EQ(again.currentEntry()->contentText(), kImageDoc);
    EXPECT_EQ(again.currentEntry()->title(), "Lake");
    EXPECT_EQ(again.currentEntry()->id(), lake.id());
}

// Quitting, switching days or leaving the screen without a change used to rewrite the open
// entry with a new IV and update time, so the file changed on every run.
TEST_F(DiaryLoaderTest, nothingIsWrittenWhenNothingChanged) {
    auto s = setUpDiary();
    write(*s, day(2025, 1, 6), "written once");
    s->saveCurrentEntry();
    write(*s, day(2025, 1, 5), "the day before");
    s->saveCurrentEntry();
    s->shutdown(std::nullopt);
    const QString path = TestEnv::root() + "/diary/diary.db";
    const QByteArray before = fileDigest(path);
    now = now.addDays(1).addSecs(3600);

    closeRawDiary();
    AppState again{environment()};
    again.loadSettingsEarly();
    ASSERT_TRUE(await(again.verifyPassword("secret1")));
    again.loadEntryForDate(day(2025, 1, 6));
    again.updateCurrentEntryTitle("written once"); // the same text: not a change
    EXPECT_EQ(again.saveBeforeDateSwitch(), AppState::SaveResult::Nothing);
    again.loadEntryForDate(day(2025, 1, 5));
    EXPECT_EQ(again.saveBeforeNavigation(), AppState::SaveResult::Nothing);
    EXPECT_EQ(again.saveCurrentEntry(), AppState::SaveResult::Nothing);
    again.shutdown(std::nullopt);
    EXPECT_EQ(fileDigest(path), before);

    // A real change is written, once.
    closeRawDiary();
    AppState third{environment()};
    third.loadSettingsEarly();
    ASSERT_TRUE(await(third.verifyPassword("secret1")));
    third.loadEntryForDate(day(2025, 1, 5));
    third.updateCurrentEntryTitle("the day before, edited");
    third.shutdown(std::nullopt);
    EXPECT_NE(fileDigest(path), before);
}

// Bodies nested far deeper than any document (about 200 KB of brackets) are damaged bodies: the
// unlock lists them with their text as it is, opens the one of today exactly as stored, and
// leaves the file as it was. A blank line formatted that deep is kept as content, not dropped.
TEST_F(DiaryLoaderTest, bodiesNestedBeyondTheLimitAreListedAsTextAndNeverRewritten) {
    using namespace DeepDocuments;
    const QString bodies[] = {brackets(kBracketLevels), deepAttributes(kObjectLevels),
                              deepEmbed(kObjectLevels), blankLineNested(Content::kMaxDepth + 1)};
    auto s = setUpDiary();
    for (int i = 0; i < 4; ++i) {
        write(*s, day(2025, 1, 3 + i), QString(), bodies[i]);
        ASSERT_EQ(s->saveCurrentEntry(), AppState::SaveResult::Stored) << i;
    }
    s->shutdown(std::nullopt);
    const QString path = dataDir + "/diary.db";
    const QByteArray before = fileDigest(path);

    closeRawDiary();
    AppState again{environment()};
    again.loadSettingsEarly();
    ASSERT_TRUE(await(again.verifyPassword("secret1")));
    ASSERT_EQ(again.entries().size(), 4);
    for (const EntrySummary &e : again.entries())
        EXPECT_EQ(e.preview(), bodies[e.day().day() - 3].left(DocumentText::kPreviewLimit))
            << e.day().day();
    const DiaryLoader::Result loaded = DiaryLoader::load(
        diaryFile(), storedMasterKey(), QDate(2025, 1, 6), DiaryLoader::Tags::Required);
    EXPECT_EQ(loaded.unreadable, 0) << "the rows decipher; only their bodies are damaged";
    for (const QList<DiaryLoader::Row> &rows : loaded.rowsByDay)
        EXPECT_TRUE(DiaryLoader::newestOf(rows)->readable);
    ASSERT_EQ(again.currentEntry()->day(), QDate(2025, 1, 6));
    EXPECT_EQ(again.currentEntry()->contentText(), bodies[3]) << "today opens as stored";
    EXPECT_EQ(again.saveBeforeDateSwitch(), AppState::SaveResult::Nothing);
    again.loadEntryForDate(day(2025, 1, 3));
    EXPECT_EQ(again.currentEntry()->contentText(), bodies[0]);
    EXPECT_EQ(again.saveBeforeNavigation(), AppState::SaveResult::Nothing);
    again.shutdown(std::nullopt);
    EXPECT_EQ(fileDigest(path), before);
}

// A query typed while another is being scanned replaces it: whatever the timing, the results
// shown belong to the query that was typed last.
TEST_F(DiaryLoaderTest, aNewerQueryReplacesARunningOneAndOlderResultsAreNeverShown) {
    auto s = setUpDiary();
    for (const auto &[d, title] : {std::pair{day(2024, 1, 1), "apple"},
                                   {day(2024, 1, 2), "banana"},
                                   {day(2024, 1, 3), "cherry"}}) {
        write(*s, d, title);
        s->saveCurrentEntry();
    }
    QStringList seen;
    QObject::connect(s.get(), &AppState::changed, [&] {
        if (!s->searchResults().isEmpty())
            seen << titlesOf(s->searchResults()).join(',');
    });
    s->setSearchQuery("apple");
    s->setSearchQuery("banan");
    s->setSearchQuery("banana");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s->isSearchRunning(); }, 5000));
    QCoreApplication::processEvents(); // searches run one at a time: nothing else is on its way
    EXPECT_EQ(titlesOf(s->searchResults()), QStringList{"banana"});
    for (const QString &shown : seen)
        EXPECT_EQ(shown, "banana");

    s->setSearchQuery("cherry");
    s->clearSearch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s->isSearchRunning(); }, 5000));
    EXPECT_TRUE(s->searchResults().isEmpty()) << "a cleared search shows nothing it found late";
    EXPECT_FALSE(s->isSearching());
}

// A bit flipped in a stored row: the unlock leaves the row out and counts it, the day opens
// empty, and what is typed there becomes a row of its own; the damaged row stays as it was.
TEST_F(DiaryLoaderTest, aFlippedBitHidesTheRowAndTheDaysNextSaveIsANewRow) {
    auto s = setUpDiary();
    write(*s, day(2025, 1, 5), "yesterday");
    s->saveCurrentEntry();
    write(*s, day(2025, 1, 6), "today");
    s->saveCurrentEntry();
    s->loadEntryForDate(day(2025, 1, 5));
    const qint64 id = s->currentEntry()->id().value();
    s.reset();
    QString title;
    {
        auto read = rawDiary().prepare("SELECT title FROM diary_entries WHERE id = ?");
        read.bind(1, id);
        ASSERT_TRUE(read.step());
        title = read.value(0).toString();
        title[30] = title[30] == u'A' ? u'B' : u'A'; // a ciphertext character: still Base64
        auto flip = rawDiary().prepare("UPDATE diary_entries SET title = ? WHERE id = ?");
        flip.bind(1, title).bind(2, id);
        flip.step();
    }
    closeRawDiary();

    AppState again{environment()};
    again.loadSettingsEarly();
    ASSERT_TRUE(await(again.verifyPassword("secret1")));
    ASSERT_EQ(again.entries().size(), 1);
    EXPECT_EQ(again.entries().first().title(), "today");
    EXPECT_EQ(DiaryLoader::load(diaryFile(), storedMasterKey(), QDate(2025, 1, 5),
                                DiaryLoader::Tags::Required)
                  .unreadable,
              1);
    again.loadEntryForDate(day(2025, 1, 5));
    EXPECT_FALSE(again.currentEntry()->id());
    again.updateCurrentEntryTitle("written again");
    ASSERT_EQ(again.saveCurrentEntry(), AppState::SaveResult::Stored);
    EXPECT_NE(again.currentEntry()->id(), id);
    EXPECT_EQ(rowCount(), 3);
    auto after = rawDiary().prepare("SELECT title FROM diary_entries WHERE id = ?");
    after.bind(1, id);
    ASSERT_TRUE(after.step());
    EXPECT_EQ(after.value(0).toString(), title);
}
