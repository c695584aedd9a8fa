// What the state does with typed text when something else happens to it: a lock and unlock, a
// save that fails, a change of folder. Nothing typed may be lost or shown under another day.

#include "state/AppState.h"
#include "support/DiaryFixture.h"
#include "support/FailingWrites.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

QString doc(const QString &text) {
    return QStringLiteral(R"([{"insert":"%1\n"}])").arg(text);
}

class AppStateWritePath : public DiaryFixture {
protected:
    QString diaryFile() const { return dataDir + "/diary.db"; }
    QString storedContent(const QDateTime &d) {
        const auto e = storedEntryOf(d);
        return e ? e->contentText() : QStringLiteral("(none)");
    }
    void relock(AppState &s) {
        s.lockApp();
        ASSERT_TRUE(await(s.verifyPassword("secret1")));
        s.unlockApp();
    }
};

} // namespace

// The read-ahead of the day that opens first at unlock must never come back over text stored
// after it was read.
TEST_F(AppStateWritePath, aReadAheadNeverComesBackOverANewerSave) {
    auto s = setUpDiary();
    const QDateTime today = day(2025, 1, 6);
    s->updateCurrentEntryContent(doc("Alpha"));
    ASSERT_EQ(s->saveCurrentEntry(), AppState::SaveResult::Stored);
    relock(*s);
    s->updateCurrentEntryContent(doc("Alpha Beta"));
    ASSERT_EQ(s->saveCurrentEntry(), AppState::SaveResult::Stored);
    s->loadEntryForDate(day(2025, 1, 2));
    s->loadEntryForDate(today);
    EXPECT_EQ(s->currentEntry()->contentText(), doc("Alpha Beta"));
    EXPECT_EQ(storedContent(today), doc("Alpha Beta"));
}

// A day never changes while its text is unsaved: the failed save keeps the day open with its
// text, and the next try, once the file takes writes again, stores it and moves on.
TEST_F(AppStateWritePath, aFailedSaveKeepsTheDayAndItsText) {
    auto s = setUpDiary();
    QSignalSpy failures(s.get(), &AppState::saveFailed);
    write(*s, day(2025, 1, 3), "kept", doc("a paragraph"));
    setWritesFail(diaryFile(), true);

    EXPECT_FALSE(s->loadEntryForDate(day(2025, 1, 4)));
    EXPECT_EQ(failures.count(), 1);
    EXPECT_EQ(s->selectedDate(), day(2025, 1, 3));
    EXPECT_EQ(s->currentEntry()->date(), day(2025, 1, 3));
    EXPECT_EQ(s->currentEntry()->contentText(), doc("a paragraph"));
    EXPECT_TRUE(s->isCurrentEntryChanged());

    setWritesFail(diaryFile(), false);
    EXPECT_TRUE(s->loadEntryForDate(day(2025, 1, 4)));
    EXPECT_EQ(s->selectedDate(), day(2025, 1, 4));
    EXPECT_EQ(storedContent(day(2025, 1, 3)), doc("a paragraph"));
}

// A lock lets go of the diary: the key, the list, the search and the open entry. The next
// unlock reads them again.
TEST_F(AppStateWritePath, aLockLetsGoOfTheKeyAndEveryText) {
    auto s = setUpDiary();
    write(*s, day(2025, 1, 6), "title", doc("body"));
    s->saveCurrentEntry();
    s->setSearchQuery("body");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s->isSearchRunning(); }));
    ASSERT_EQ(s->searchResults().size(), 1);
    const quint64 generation = s->openGeneration();

    s->lockApp();
    EXPECT_TRUE(s->isLocked());
    EXPECT_FALSE(s->currentEntry());
    EXPECT_NE(s->openGeneration(), generation);
    EXPECT_TRUE(s->entries().isEmpty());
    EXPECT_FALSE(s->hasEntryForDay(QDate(2025, 1, 6)));
    EXPECT_TRUE(s->searchQuery().isEmpty());
    EXPECT_TRUE(s->searchResults().isEmpty());
    EXPECT_FALSE(s->holdsKey());
    EXPECT_EQ(s->saveCurrentEntry(), AppState::SaveResult::Nothing);

    ASSERT_TRUE(await(s->verifyPassword("secret1")));
    s->unlockApp();
    ASSERT_TRUE(s->currentEntry());
    EXPECT_EQ(s->currentEntry()->title(), "title");
    EXPECT_EQ(s->entries().size(), 1);
}

// An edit that could not be stored at the lock is the one thing kept; the unlock keeps its day
// open until it is stored.
TEST_F(AppStateWritePath, anEditThatCouldNotBeStoredAtTheLockOutlivesIt) {
    auto s = setUpDiary();
    write(*s, day(2025, 1, 2), "", doc("unsaved words"));
    setWritesFail(diaryFile(), true);
    s->lockApp();
    ASSERT_TRUE(s->currentEntry());
    EXPECT_EQ(s->currentEntry()->contentText(), doc("unsaved words"));
    EXPECT_TRUE(s->entries().isEmpty());

    ASSERT_TRUE(await(s->verifyPassword("secret1")));
    s->unlockApp();
    EXPECT_EQ(s->selectedDate(), day(2025, 1, 2)) << "today did not replace the unsaved day";
    EXPECT_EQ(s->currentEntry()->contentText(), doc("unsaved words"));

    setWritesFail(diaryFile(), false);
    EXPECT_TRUE(s->loadEntryForDate(day(2025, 1, 6)));
    EXPECT_EQ(storedContent(day(2025, 1, 2)), doc("unsaved words"));
}

// Two folders with copies of one diary hold the same row under the same id and date. A switch
// replaces the open entry all the same (a new generation) and reads it from the new file, and an
// edit made while the switch ran is stored in the diary it was made in.
TEST_F(AppStateWritePath, aFolderSwitchBetweenCopiesReplacesTheOpenEntry) {
    auto s = setUpDiary();
    write(*s, day(2025, 1, 6), "same", doc("first copy"));
    s->saveCurrentEntry();
    const QString other = TestEnv::root() + "/copy";
    QDir().mkpath(other);
    ASSERT_TRUE(QFile::copy(diaryFile(), other + "/diary.db"));
    // The copy moves on without the first.
    {
        auto copy = DiaryLoader::load(other + "/diary.db", storedMasterKey(),
                                      QDate(2025, 1, 6), DiaryLoader::Tags::Required);
        ASSERT_EQ(copy.entries.size(), 1);
    }
    s->updateCurrentEntryContent(doc("first copy, edited"));
    s->saveCurrentEntry();
    const quint64 generation = s->openGeneration();

    // Held by another connection, the copy cannot be read until it is let go: the switch is
    // still running when the edit comes (it would otherwise be free to end at once).
    sqlite3 *holder = nullptr;
    ASSERT_EQ(sqlite3_open((other + "/diary.db").toUtf8().constData(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    auto change = s->changeDataDirectory(other);
    EXPECT_TRUE(s->isChangingFolder());
    s->updateCurrentEntryContent(doc("typed during the switch"));
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(await(change), AppState::FolderChange::Switched);
    EXPECT_FALSE(s->isChangingFolder());
    EXPECT_NE(s->openGeneration(), generation);
    EXPECT_EQ(s->currentEntry()->contentText(), doc("first copy"));

    // The edit went to the first diary, not into the copy's row of the same id.
    EXPECT_EQ(storedContent(day(2025, 1, 6)), doc("first copy"));
    auto first = DiaryLoader::load(diaryFile(), storedMasterKey(),
                                   QDate(2025, 1, 6), DiaryLoader::Tags::Required);
    ASSERT_EQ(first.openDayEntries.size(), 1);
    EXPECT_EQ(first.openDayEntries.begin()->contentText(), doc("typed during the switch"));
}
