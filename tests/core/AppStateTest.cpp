#include "state/AppState.h"
#include "Error.h"
#include "crypto/Base64.h"
#include "crypto/DataEncryption.h"
#include "crypto/MasterKeyManager.h"
#include "crypto/PasswordEncryption.h"
#include "crypto/PasswordVault.h"
#include "models/Day.h"
#include "platform/DelayClock.h"
#include "platform/PreferencesStore.h"
#include "services/SettingsService.h"
#include "storage/DiaryStore.h"
#include "storage/Sqlite.h"
#include "support/Await.h"
#include "support/DiaryFixture.h"
#include "support/FailingWrites.h"
#include "support/TestEnv.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
using AppStateTest = DiaryFixture;
} // namespace

TEST_F(AppStateTest, saveOutcomes) {
    ManualDelayClock clock;
    auto s = setUpDiary();
    EXPECT_EQ(s->currentEntry()->date(), day(2025, 1, 6)); // unlocking opened today

    // New entry without content: nothing stored, nothing notified.
    QSignalSpy changed(s.get(), &AppState::changed);
    EXPECT_EQ(s->saveCurrentEntry(), AppState::SaveResult::Nothing);
    clock.advance(1000);
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(rowCount(), 0);

    // Content, no element of the day: insert, take the id, front of the list.
    s->updateCurrentEntryContent(kDoc);
    EXPECT_EQ(s->saveCurrentEntry(), AppState::SaveResult::Stored);
    const auto id = s->currentEntry()->id();
    ASSERT_TRUE(id);
    ASSERT_EQ(s->entries().size(), 1);
    EXPECT_EQ(s->entries().first().id(), id);

    // Opened again, the entry carries its row's id: that row is updated.
    s->loadEntryForDate(day(2025, 1, 7));
    s->loadEntryForDate(day(2025, 1, 6));
    s->updateCurrentEntryTitle("titled");
    EXPECT_EQ(s->saveCurrentEntry(), AppState::SaveResult::Stored);
    EXPECT_EQ(s->currentEntry()->id(), id);
    EXPECT_EQ(s->entries().first().title(), "titled");
    EXPECT_EQ(rowCount(), 1);

    // Emptied (blank title, a document of only a line break): deleted, a new empty entry.
    s->updateCurrentEntryTitle(" ");
    s->updateCurrentEntryContent(R"([{"insert":"\n"}])");
    EXPECT_EQ(s->saveCurrentEntry(), AppState::SaveResult::Deleted);
    EXPECT_FALSE(s->currentEntry()->id());
    EXPECT_EQ(s->currentEntry()->date(), day(2025, 1, 6));
    EXPECT_TRUE(s->entries().isEmpty());
    EXPECT_FALSE(s->hasEntryForDate(day(2025, 1, 6)));
    EXPECT_EQ(rowCount(), 0);
}

TEST_F(AppStateTest, firstSaveOfAnOlderDayGoesToTheFront) {
    auto s = setUpDiary();
    write(*s, day(2025, 1, 5), "newer day");
    s->saveCurrentEntry();
    write(*s, day(2024, 2, 1), "older day");
    s->saveCurrentEntry();
    EXPECT_EQ(s->entries().first().title(), "older day");
    EXPECT_TRUE(s->hasEntryForDate(QDateTime(QDate(2024, 2, 1), QTime(23, 59))));
    EXPECT_FALSE(s->hasEntryForDate(day(2024, 2, 2)));

    // A fresh unlock sorts newest day first.
    s->shutdown(std::nullopt);
    auto again = std::make_unique<AppState>(environment());
    again->loadSettingsEarly();
    EXPECT_TRUE(await(again->verifyPassword("secret1")));
    ASSERT_EQ(again->entries().size(), 2);
    EXPECT_EQ(again->entries().first().title(), "newer day");
}

TEST_F(AppStateTest, saveBeforeNavigationWithEmptyEntryDoesNothing) {
    auto s = setUpDiary();
    write(*s, day(2025, 1, 6), "t");
    s->saveCurrentEntry();
    s->updateCurrentEntryTitle("");
    s->updateCurrentEntryContent("");
    EXPECT_EQ(s->saveBeforeNavigation(), AppState::SaveResult::Nothing);
    EXPECT_EQ(rowCount(), 1); // even with an id, nothing is deleted
}

TEST_F(AppStateTest, imageOnlyEntryIsStoredAndKept) {
    auto s = setUpDiary();
    write(*s, day(2025, 1, 6), "",
          R"([{"insert":{"image":"data:image/png;base64,iVBORw0KGgo="}},{"insert":"\n"}])");
    EXPECT_EQ(s->saveBeforeDateSwitch(), AppState::SaveResult::Stored);
    EXPECT_EQ(s->saveCurrentEntry(), AppState::SaveResult::Nothing) << "stored and unchanged";
    EXPECT_EQ(rowCount(), 1);
}

TEST_F(AppStateTest, repeatedSavesOfANewDayInsertOneRow) {
    auto s = setUpDiary();
    write(*s, day(2025, 1, 6), "once");
    // The editor's delayed save and the save before a day switch, back to back.
    s->saveCurrentEntry();
    s->saveBeforeDateSwitch();
    s->saveCurrentEntry();
    EXPECT_EQ(rowCount(), 1);
    EXPECT_EQ(s->entries().size(), 1);
}

TEST_F(AppStateTest, theIdOfASaveStaysWithTheEntryThatWasStored) {
    ManualDelayClock clock;
    auto s = setUpDiary();
    write(*s, day(2025, 1, 6), "monday");
    s->saveCurrentEntry();
    const auto mondayId = s->currentEntry()->id();
    // Another day is opened while the save's notification is still pending.
    s->loadEntryForDate(day(2025, 1, 8));
    clock.advance(1000);
    QCoreApplication::processEvents();
    EXPECT_FALSE(s->currentEntry()->id());
    EXPECT_EQ(s->currentEntry()->date(), day(2025, 1, 8));
    EXPECT_EQ(s->entries().first().id(), mondayId);
}

TEST_F(AppStateTest, overlappingDayLoadsEndOnTheSelectedDay) {
    auto s = setUpDiary();
    write(*s, day(2025, 1, 3), "friday");
    s->saveCurrentEntry();
    s->loadEntryForDate(day(2025, 1, 3));
    s->loadEntryForDate(QDateTime(QDate(2025, 1, 4), QTime(15, 30)));
    EXPECT_EQ(s->selectedDate(), day(2025, 1, 4));
    EXPECT_EQ(s->currentEntry()->date(), day(2025, 1, 4));
    EXPECT_FALSE(s->isLoading());
    // The open day is kept with its unsaved edits, without reading the database.
    s->updateCurrentEntryTitle("unsaved");
    s->loadEntryForDate(day(2025, 1, 4));
    EXPECT_EQ(s->currentEntry()->title(), "unsaved");
    // A UTC value opens its own calendar day.
    s->loadEntryForDate(QDateTime(QDate(2025, 1, 3), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(s->currentEntry()->title(), "friday");
}

TEST_F(AppStateTest, failedSaveKeepsEditsAndSaysSo) {
    auto s = setUpDiary();
    write(*s, day(2025, 1, 6), "precious");
    setWritesFail(diaryFile(), true);
    QSignalSpy failed(s.get(), &AppState::saveFailed);
    EXPECT_EQ(s->saveCurrentEntry(), AppState::SaveResult::Failed);
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(s->currentEntry()->title(), "precious");
    EXPECT_EQ(rowCount(), 0);
}

TEST_F(AppStateTest, updateOfARowMissingFromTheFileInsertsIt) {
    auto s = setUpDiary();
    write(*s, day(2025, 1, 6), "first");
    s->saveCurrentEntry();
    // The row goes from the file behind the loaded list: the open entry's id is in it no more.
    rawDiary().exec("DELETE FROM diary_entries");
    s->updateCurrentEntryTitle("second");
    EXPECT_EQ(s->saveCurrentEntry(), AppState::SaveResult::Stored);
    EXPECT_EQ(rowCount(), 1);
    EXPECT_EQ(storedEntryOf(day(2025, 1, 6))->title(), "second");
    EXPECT_EQ(s->entries().size(), 1);
    EXPECT_EQ(s->entries().first().id(), s->currentEntry()->id());
}

TEST_F(AppStateTest, lockTimeoutBoundaries) {
    auto s = setUpDiary();
    s->updateSettings(s->settings().copyWith({.lockTimeoutMinutes = 15}));
    s->updateActivity();
    const QDateTime last = now;
    now = last.addSecs(15 * 60);
    s->checkAppLock();
    EXPECT_FALSE(s->isLocked());
    now = last.addMSecs(15 * 60 * 1000 + 1);
    s->checkAppLock();
    EXPECT_TRUE(s->isLocked());

    s->updateActivity(); // activity never lifts the lock
    EXPECT_TRUE(s->isLocked());
    s->unlockApp();
    EXPECT_FALSE(s->isLocked());

    for (const AppSettings &settings : {s->settings().copyWith({.lockTimeoutMinutes = 0}),
                                        s->settings().copyWith({.isAppLockEnabled = false})}) {
        s->updateSettings(settings);
        now = now.addDays(1);
        s->checkAppLock();
        EXPECT_FALSE(s->isLocked());
    }
    s->lockApp();
    EXPECT_TRUE(s->isLocked());
}

TEST_F(AppStateTest, verifyPasswordRightWrongAndNoRecord) {
    {
        AppState fresh{environment()};
        QSignalSpy changed(&fresh, &AppState::changed);
        EXPECT_FALSE(await(fresh.verifyPassword("anything")));
        EXPECT_EQ(changed.count(), 0);
    }
    auto s = setUpDiary();
    write(*s, day(2025, 1, 6), "kept");
    s->saveCurrentEntry();

    // One process holds the diary at a time: the first state lets go of it as at exit.
    s->shutdown(std::nullopt);
    AppState other{environment()};
    other.loadSettingsEarly();
    QSignalSpy changed(&other, &AppState::changed);
    EXPECT_FALSE(await(other.verifyPassword("secret2")));
    EXPECT_FALSE(await(other.verifyPassword("secret1 ")));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(other.isAuthenticated());
    EXPECT_TRUE(other.entries().isEmpty());

    EXPECT_TRUE(await(other.verifyPassword("secret1")));
    EXPECT_TRUE(other.isAuthenticated());
    EXPECT_EQ(other.currentEntry()->title(), "kept");
}

TEST_F(AppStateTest, passwordChangeRewrapsTheSameKey) {
    auto s = setUpDiary();
    write(*s, day(2025, 1, 6), "survives");
    s->saveCurrentEntry();
    const QString oldRecord = *SettingsService::getPasswordRecord();

    await(s->setPassword("changed!"));
    EXPECT_NE(*SettingsService::getPasswordRecord(), oldRecord);
    write(*s, day(2025, 1, 7), "after change");
    s->saveCurrentEntry();

    // One process holds the diary at a time: the first state lets go of it as at exit.
    s->shutdown(std::nullopt);
    AppState later{environment()};
    later.loadSettingsEarly();
    EXPECT_FALSE(await(later.verifyPassword("secret1")));
    EXPECT_TRUE(await(later.verifyPassword("changed!")));
    EXPECT_EQ(later.entries().size(), 2);
}

TEST_F(AppStateTest, failedPasswordWriteChangesNothing) {
    auto s = setUpDiary();
    const auto before = PasswordVault::readSecrets();
    // Make the preferences file unwritable: a folder where its temporary file would go is not
    // enough for root, so replace the store by one whose folder cannot exist.
    const QString blocker = TestEnv::root() + "/blocked";
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    qputenv("XDG_CONFIG_HOME", blocker.toUtf8());
    PreferencesStore::resetInstance();
    EXPECT_THROW(await(s->setPassword("another1")), StorageError);
    qputenv("XDG_CONFIG_HOME", (TestEnv::root() + "/.config").toUtf8());
    PreferencesStore::resetInstance();
    const auto after = PasswordVault::readSecrets();
    EXPECT_EQ(after.passwordRecord, before.passwordRecord);
    EXPECT_EQ(after.wrappedKey, before.wrappedKey);
}

TEST_F(AppStateTest, legacyStoreOpensAndIsMigrated) {
    // A store as an older version left it: the password enciphered under the built-in key,
    // the master key in the 64-character wrapping, entries enciphered with the master key.
    const SecureBytes key = MasterKeyManager::_generateMasterKey();
    SettingsService::saveSettings(AppSettings().copyWith({.dataDirectory = dataDir}));
    PreferencesStore::instance().write(
        PreferencesStore::Batch()
            .setString(SettingsService::kPasswordKey,
                       PasswordEncryption::encryptPassword("oldpass"))
            .setString(SettingsService::kMasterKeyKey, MasterKeyManager::wrapLegacy(key, "oldpass"))
            .setBool(SettingsService::kFirstRunKey, false));
    DiaryStore(diaryFile(), key, DiaryLoader::Tags::Optional)
        .insertEntry(DiaryEntry(std::nullopt, day(2024, 5, 1), "from before", kDoc, day(2024, 5, 1),
                                day(2024, 5, 1)));
    closeRawDiary();

    AppState s{environment()};
    s.initialize();
    EXPECT_TRUE(s.entries().isEmpty()); // nothing is read before the password is typed
    EXPECT_FALSE(await(s.verifyPassword("wrong-pass")));
    EXPECT_FALSE(
        MasterKeyManager::checkPasswordRecord(*SettingsService::getPasswordRecord(), "oldpass") ==
        PasswordCheck::Match); // untouched by the failed attempt
    EXPECT_TRUE(await(s.verifyPassword("oldpass")));
    ASSERT_EQ(s.entries().size(), 1);
    EXPECT_EQ(s.entries().first().title(), "from before");

    const auto secrets = PasswordVault::readSecrets();
    EXPECT_TRUE(secrets.passwordRecord->startsWith("$argon2id$"));
    EXPECT_TRUE(secrets.wrappedKey->startsWith("argon2id$"));
    EXPECT_EQ(MasterKeyManager::unwrapMasterKey(*secrets.wrappedKey, "oldpass"), key);
}

TEST_F(AppStateTest, searchFollowsTheDocumentTextAndDates) {
    auto s = setUpDiary();
    write(*s, day(2024, 3, 5), "Lunch",
          R"([{"insert":"Ate <b>noodles</b> "},)"
          R"({"insert":{"image":"data:image/png;base64,QUJDREVGR0g="}},)"
          R"({"insert":"\n","attributes":{"header":1}}])");
    s->saveCurrentEntry();
    write(*s, day(2024, 3, 20), "", R"([{"insert":"Rainy day\n"}])");
    s->saveCurrentEntry();
    write(*s, day(2023, 12, 1), "winter", "plain old text");
    s->saveCurrentEntry();

    const auto titles = [&](const QString &q) {
        s->setSearchQuery(q);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !s->isSearchRunning(); }, 5000));
        QStringList t;
        for (const auto &e : s->searchResults())
            t << (e.title().isEmpty() ? "(untitled)" : e.title());
        return t;
    };
    EXPECT_EQ(titles("LUNCH"), QStringList{"Lunch"});
    EXPECT_EQ(titles("NOODLES"), QStringList{"Lunch"});
    EXPECT_EQ(titles("rainy"), QStringList{"(untitled)"});
    EXPECT_EQ(titles("old TEXT"), QStringList{"winter"});
    // The JSON's own words and an image's data are not the diary's text.
    EXPECT_TRUE(titles("insert").isEmpty());
    EXPECT_TRUE(titles("attributes").isEmpty());
    EXPECT_TRUE(titles("QUJDREVG").isEmpty());
    EXPECT_EQ(titles("2024"), (QStringList{"(untitled)", "Lunch"}));
    EXPECT_EQ(titles("2024/3/5"), QStringList{"Lunch"});
    EXPECT_EQ(titles("12-2023"), QStringList{"winter"});

    s->setSearchQuery("   ");
    EXPECT_FALSE(s->isSearching());
    EXPECT_EQ(s->searchQuery(), "   ");
    EXPECT_TRUE(s->searchResults().isEmpty());
    s->setSearchQuery("lunch");
    s->clearSearch();
    EXPECT_EQ(s->searchQuery(), "");
    EXPECT_FALSE(s->isSearching());
}

// The results shown for a query are copies of summaries: they never outlive a save or a
// delete of what they show. An edited entry shows its new text at once, and leaves the results
// when the scan over the new text ends; a deleted one leaves them at once.
TEST_F(AppStateTest, searchResultsFollowEverySaveAndDelete) {
    auto s = setUpDiary();
    write(*s, day(2024, 3, 5), "river walk");
    s->saveCurrentEntry();
    write(*s, day(2024, 3, 6), "river swim");
    s->saveCurrentEntry();
    const auto titles = [&] {
        QStringList t;
        for (const auto &e : s->searchResults())
            t << e.title();
        return t;
    };
    s->setSearchQuery("river");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s->isSearchRunning(); }, 5000));
    ASSERT_EQ(titles(), (QStringList{"river swim", "river walk"}));

    s->loadEntryForDate(day(2024, 3, 5));
    s->updateCurrentEntryTitle("lake walk");
    s->saveCurrentEntry();
    EXPECT_EQ(titles(), (QStringList{"river swim", "lake walk"})) << "no old title in the list";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s->isSearchRunning(); }, 5000));
    EXPECT_EQ(titles(), QStringList{"river swim"});

    s->loadEntryForDate(day(2024, 3, 6));
    ASSERT_TRUE(s->deleteCurrentEntry());
    EXPECT_TRUE(titles().isEmpty()) << "a deleted entry is not offered";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s->isSearchRunning(); }, 5000));
    EXPECT_TRUE(titles().isEmpty());
}

TEST_F(AppStateTest, clearAllDataReturnsToFirstRun) {
    auto s = setUpDiary();
    write(*s, day(2025, 1, 6), "gone");
    s->saveCurrentEntry();
    s->clearAllData();
    EXPECT_FALSE(s->hasPassword());
    EXPECT_TRUE(s->entries().isEmpty());
    EXPECT_FALSE(s->holdsKey());
    EXPECT_TRUE(SettingsService::isFirstRun());
    EXPECT_FALSE(SettingsService::hasPasswordRecord());
}

TEST(AppStateMask, masksWithoutTellingTheLength) {
    EXPECT_EQ(AppLock::maskPassword(QString("abc")), "********");
    EXPECT_EQ(AppLock::maskPassword(QString("a much longer password")), "********");
    EXPECT_EQ(AppLock::maskPassword(QString("")), "(empty)");
    EXPECT_EQ(AppLock::maskPassword(std::nullopt), "(empty)");
}

// Two rows of one day where the newest cannot be read: the day opens empty, and what is typed
// there used to be written over the older, readable row (matched by day).
TEST_F(AppStateTest, aDayThatOpensEmptyNeverOverwritesAnotherRowOfIt) {
    auto s = setUpDiary();
    write(*s, day(2025, 1, 4), "older and readable");
    s->saveCurrentEntry();
    const qint64 olderId = *s->currentEntry()->id();
    // A newer row of the same day that no key reads (its ciphertext is not whole blocks).
    const QString unreadable = Base64::encode(QByteArray(16, 'i')) + QStringLiteral(":") +
                               Base64::encode(QByteArray(17, 'c'));
    auto insert = rawDiary().prepare(
        "INSERT INTO diary_entries (date, title, content, created_at, updated_at) "
        "VALUES ('2025-01-04T00:00:00.000', ?, ?, '2025-01-07T10:00:00.000', "
        "'2025-01-07T10:00:00.000')");
    insert.bind(1, unreadable).bind(2, unreadable);
    insert.step();

    // One process holds the diary at a time: the first state lets go of it as at exit.
    s->shutdown(std::nullopt);
    AppState again{environment()};
    again.loadSettingsEarly();
    ASSERT_TRUE(await(again.verifyPassword("secret1")));
    again.loadEntryForDate(day(2025, 1, 4));
    ASSERT_FALSE(again.currentEntry()->id()) << "the newest row of the day is unreadable";
    again.updateCurrentEntryTitle("typed into the empty day");
    again.updateCurrentEntryContent(kDoc);
    EXPECT_EQ(again.saveCurrentEntry(), AppState::SaveResult::Stored);

    EXPECT_EQ(rowCount(), 3);
    EXPECT_NE(again.currentEntry()->id(), olderId);
    auto older = rawDiary().prepare("SELECT title FROM diary_entries WHERE id = ?");
    older.bind(1, olderId);
    ASSERT_TRUE(older.step());
    EXPECT_EQ(DataEncryption::decryptData(older.value(0).toString(), storedMasterKey()),
              "older and readable");
}

// In zones whose clock jumps over midnight (Santiago on 2024-09-08) the day has no 00:00: its
// entry used to vanish on reload, and opening it left the day before open, so typing went
// there. The suite runs once more under TZ=America/Santiago for this.
TEST_F(AppStateTest, aDayWithoutLocalMidnightKeepsItsEntry) {
    auto s = setUpDiary();
    write(*s, day(2024, 9, 7), "saturday");
    s->saveCurrentEntry();
    write(*s, day(2024, 9, 8), "sunday");
    s->saveCurrentEntry();
    // A row as older versions wrote it: a constructed midnight, whatever the zone made of it.
    const SecureBytes key = storedMasterKey();
    auto insert = rawDiary().prepare(
        "INSERT INTO diary_entries (date, title, content, created_at, updated_at) "
        "VALUES ('2023-09-03T00:00:00.000', ?, ?, '2023-09-03T09:00:00.000', "
        "'2023-09-03T09:00:00.000')");
    insert.bind(1, DataEncryption::encryptData("old sunday", key))
        .bind(2, DataEncryption::encryptData(kDoc, key));
    insert.step();
    // Older versions wrote no tags either: the row is in a diary not yet tagged.
    PreferencesStore::instance().remove(SettingsService::kRowsTaggedKey);

    // One process holds the diary at a time: the first state lets go of it as at exit.
    s->shutdown(std::nullopt);
    AppState again{environment()};
    again.loadSettingsEarly();
    ASSERT_TRUE(await(again.verifyPassword("secret1")));
    EXPECT_EQ(again.entries().size(), 3);
    EXPECT_TRUE(again.hasEntryForDay(QDate(2024, 9, 8)));
    EXPECT_TRUE(again.hasEntryForDay(QDate(2023, 9, 3)));

    again.loadEntryForDate(day(2024, 9, 7));
    again.loadEntryForDate(day(2024, 9, 8));
    ASSERT_EQ(again.currentEntry()->title(), "sunday");
    EXPECT_EQ(again.selectedDate().date(), QDate(2024, 9, 8));
    again.updateCurrentEntryTitle("sunday, edited");
    again.saveCurrentEntry();
    again.loadEntryForDate(day(2024, 9, 7));
    EXPECT_EQ(again.currentEntry()->title(), "saturday");
    again.loadEntryForDate(day(2023, 9, 3));
    EXPECT_EQ(again.currentEntry()->title(), "old sunday");
}

// Locking used to save nothing: typing, then walking away, then a crash or power cut while
// locked lost the last seconds of writing.
TEST_F(AppStateTest, theAutomaticLockStoresTheOpenEntryFirst) {
    auto s = setUpDiary();
    s->updateSettings(s->settings().copyWith({.lockTimeoutMinutes = 1}));
    write(*s, day(2025, 1, 6), "typed just before leaving");
    s->updateActivity();
    now = now.addSecs(61);
    s->checkAppLock();
    EXPECT_TRUE(s->isLocked());
    EXPECT_EQ(rowCount(), 1);
    EXPECT_FALSE(s->isCurrentEntryChanged());
}
