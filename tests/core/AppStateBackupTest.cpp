/*
 * Drives the daily copy, the copy on request and the restore through AppState, on real files in
 * the test home. An unlock starts the daily copy, so a test moves the time in now on by a day and
 * then locks and unlocks to get the next one. The copy runs in the background and notes its day in
 * the settings, so a test settles the state before it looks at files or settings. Restores are
 * judged by what the state shows, what the diary file holds and what was kept beside the copies.
 */
#include "Error.h"
#include "crypto/PasswordVault.h"
#include "state/AppState.h"
#include "storage/DiaryKeys.h"
#include "storage/DiaryBackup.h"
#include "storage/DiaryStore.h"
#include "support/DiaryFixture.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <openssl/rand.h>

namespace {

// The paths here are those used while the settings name no backup folder: a backups directory
// inside the data folder.
class AppStateBackupTest : public DiaryFixture {
protected:
    QString backupFolder() const { return dataDir + "/backups"; }
    QString backupOf(const QDate &d) const {
        return backupFolder() + "/" + DiaryBackup::fileNameFor(d);
    }

    // Waits for the daily copy and for its noting in the settings.
    static void settle(AppState &s) {
        s.waitForBackup();
        // The wait runs the event loop, so whatever the copy hands back to this thread can be
        // dealt with before the flag is read.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !s.isBackingUp(); }));
    }

    // Plays one more unlock on the day in now and waits for any copy it starts. unlockApp is
    // called even after a wrong password, so callers have to check the result.
    static bool relock(AppState &s, const QString &password = "secret1") {
        s.lockApp();
        const bool opened = await(s.verifyPassword(password));
        s.unlockApp();
        settle(s);
        return opened;
    }

    // The order is that of entries(), newest day first: an entry of the 4th comes before one of
    // the 3rd.
    static QStringList titles(const AppState &s) {
        QStringList t;
        for (const EntrySummary &e : s.entries())
            t.append(e.title());
        return t;
    }

    // Gives the message of the PennoryError the work ended with, or an empty string if it
    // succeeded. An exception of another type passes through and fails the test. The first wait
    // keeps events running, since blocking at once could hold up work that needs this thread.
    static QString failureOf(QFuture<void> f) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.isFinished(); }, 60000));
        try {
            f.waitForFinished();
            return {};
        } catch (const PennoryError &e) {
            return e.message();
        }
    }
};

TEST_F(AppStateBackupTest, firstUnlockOfADayWritesOneCopyAndNotesTheDay) {
    auto s = setUpDiary();
    settle(*s);
    EXPECT_TRUE(QFileInfo::exists(backupOf(now.date())));
    EXPECT_EQ(s->settings().lastBackupDate, now.date().toString(Qt::ISODate));
    // The stored settings are read as well: a day noted in memory only would be lost at exit, and
    // the next start would copy again.
    EXPECT_EQ(SettingsService::getSettings().lastBackupDate, now.date().toString(Qt::ISODate));

    // Later the same day: no second copy (the first one is not written again either).
    ASSERT_TRUE(QFile::remove(backupOf(now.date())));
    // With the file gone, a check for its existence would write it anew. It stays away because the
    // noted day decides.
    ASSERT_TRUE(relock(*s));
    EXPECT_FALSE(QFileInfo::exists(backupOf(now.date())));

    // The next day's first unlock; the folder the person named is used.
    now = now.addDays(1);
    const QString elsewhere = TestEnv::root() + "/elsewhere";
    // The folder must be set before the unlock, because the unlock starts the copy.
    s->updateSettings(s->settings().copyWith({.backupFolder = elsewhere}));
    ASSERT_TRUE(relock(*s));
    EXPECT_TRUE(QFileInfo::exists(elsewhere + "/" + DiaryBackup::fileNameFor(now.date())));
    ASSERT_EQ(s->backups().size(), 1);
    EXPECT_EQ(s->backups()[0].day, now.date());
}

TEST_F(AppStateBackupTest, aFailingCopyIsReportedOnceAndLosesNothing) {
    auto s = setUpDiary();
    settle(*s);
    write(*s, day(2025, 1, 5), "kept");
    ASSERT_EQ(s->saveCurrentEntry(), AppState::SaveResult::Stored);

    // The next day the folder cannot be made: a file stands where it would go.
    now = now.addDays(1);
    QFile blocker(TestEnv::root() + "/blocked");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    // No directory can be made below a plain file, whatever rights the test runs with; a
    // write-protected folder would not stop an administrator.
    s->updateSettings(s->settings().copyWith({.backupFolder = blocker.fileName() + "/b"}));
    // The spy starts after the first day's copy has settled, so it counts the errors of the second
    // day only.
    QSignalSpy errors(s.get(), &AppState::errorReported);
    // Both unlocks must succeed, as a failed copy may not keep the person out of the diary.
    ASSERT_TRUE(relock(*s));
    ASSERT_TRUE(relock(*s));
    ASSERT_EQ(errors.size(), 1) << "one report, no retry at each unlock";
    EXPECT_TRUE(errors[0][0].toString().contains("backup"))
        << errors[0][0].toString().toStdString();
    // The noted day is still that of the last copy that worked, so the missing retry does not come
    // from a day wrongly noted as done.
    EXPECT_EQ(s->settings().lastBackupDate, now.addDays(-1).date().toString(Qt::ISODate));
    EXPECT_TRUE(QFileInfo::exists(backupOf(now.addDays(-1).date())));
    EXPECT_EQ(titles(*s), QStringList{"kept"});
}

TEST_F(AppStateBackupTest, restoreBringsBackTheChosenDayAndDropsEverythingReadSince) {
    auto s = setUpDiary();
    settle(*s);
    write(*s, day(2025, 1, 3), "monday");
    ASSERT_EQ(s->saveCurrentEntry(), AppState::SaveResult::Stored);

    // Tuesday's copy holds "monday" only.
    now = now.addDays(1);
    ASSERT_TRUE(relock(*s));
    const QString tuesday = backupOf(now.date());
    ASSERT_TRUE(QFileInfo::exists(tuesday));

    // From here the diary moves away from the copy in four ways: a changed entry, an added one,
    // typed text that is not stored, and search results. The restore has to undo them all.
    write(*s, day(2025, 1, 3), "changed later");
    ASSERT_EQ(s->saveCurrentEntry(), AppState::SaveResult::Stored);
    write(*s, day(2025, 1, 4), "added later");
    ASSERT_EQ(s->saveCurrentEntry(), AppState::SaveResult::Stored);
    s->loadEntryForDate(day(2025, 1, 3));
    s->updateCurrentEntryContent(R"([{"insert":"typed, not yet stored\n"}])");
    s->setSearchQuery("later");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !s->isSearchRunning(); }));
    ASSERT_EQ(s->searchResults().size(), 2);
    // Kept for comparison, because the open day is the same before and after the restore and would
    // not by itself tell a view to reload.
    const quint64 generation = s->openGeneration();

    EXPECT_EQ(failureOf(s->restoreBackup(tuesday)), QString());

    EXPECT_EQ(titles(*s), QStringList{"monday"});
    EXPECT_FALSE(s->hasEntryForDay({2025, 1, 4}));
    ASSERT_TRUE(s->currentEntry());
    EXPECT_EQ(s->currentEntry()->title(), "monday");
    // The restore stays on the day that was open and shows that day's entry from the copy.
    EXPECT_EQ(s->currentEntry()->date(), day(2025, 1, 3));
    EXPECT_NE(s->openGeneration(), generation) << "a view of the open entry must reload";
    EXPECT_TRUE(s->searchResults().isEmpty());
    EXPECT_FALSE(s->isRestoringBackup());
    s->setSearchQuery("later");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !s->isSearchRunning(); }));
    EXPECT_TRUE(s->searchResults().isEmpty()) << "the search reads the restored entries only";
    closeRawDiary();
    EXPECT_EQ(storedEntries().size(), 1);

    // What the diary held before, the unstored text included, was kept beside the copies.
    const QStringList kept =
        QDir(backupFolder()).entryList({"diary-*-before-restore-*.db"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    // The two are the copies of the first day and of the next.
    EXPECT_EQ(DiaryBackup::list(backupFolder()).size(), 2) << "and is not a daily copy";
    {
        // Opened read-only so that counting cannot change the kept file; the block closes it
        // before the diary is written again.
        SqliteDatabase db(backupFolder() + "/" + kept[0], SqliteDatabase::Mode::ReadOnly);
        auto count = db.prepare("SELECT COUNT(*) FROM diary_entries");
        ASSERT_TRUE(count.step());
        // The rows are those of the 3rd and the 4th. The typed text belongs to the entry of the
        // 3rd, so it adds no row.
        EXPECT_EQ(count.int64(0), 2);
    }

    // The restored diary is the one written from now on.
    write(*s, day(2025, 1, 6), "after the restore");
    ASSERT_EQ(s->saveCurrentEntry(), AppState::SaveResult::Stored);
    closeRawDiary();
    // These are "monday" and the new entry. A write that still went to the replaced file would
    // leave one.
    EXPECT_EQ(storedEntries().size(), 2);
}

// A copy made before a change of password that replaced the key does not open with the key of
// now: restoring it asks for the password it was made with. A wrong one changes nothing; the
// right one restores it, and from then on that password opens the diary in both places that
// hold its key.
TEST_F(AppStateBackupTest, aCopyFromBeforeANewKeyRestoresWithThePasswordItWasMadeWith) {
    auto s = setUpDiary();
    settle(*s);
    write(*s, day(2025, 1, 3), "monday");
    ASSERT_EQ(s->saveCurrentEntry(), AppState::SaveResult::Stored);
    now = now.addDays(1);
    ASSERT_TRUE(relock(*s));
    const QString tuesday = backupOf(now.date());
    // From here the copy and the diary have different keys, and "secret1" fits the copy only.
    await(s->setPasswordWithNewKey("second2"));
    write(*s, day(2025, 1, 4), "under the new key");
    ASSERT_EQ(s->saveCurrentEntry(), AppState::SaveResult::Stored);
    const QStringList before{"under the new key", "monday"};

    // The first round gives no password. The second gives the one of now, which is right for the
    // diary but not for the copy. Both end in the same exception, so a caller can ask for the
    // password either way.
    for (const std::optional<QString> &wrong : {std::optional<QString>(), {"second2"}}) {
        QFuture<void> refused = s->restoreBackup(tuesday, wrong);
        ASSERT_TRUE(QTest::qWaitFor([&] { return refused.isFinished(); }, 60000));
        // failureOf would return the message only, and here the type of the exception is what
        // counts.
        EXPECT_THROW(refused.waitForFinished(), BackupNeedsItsPassword);
        EXPECT_EQ(titles(*s), before);
    }
    EXPECT_TRUE(await(s->checkCurrentPassword("second2")));

    EXPECT_EQ(failureOf(s->restoreBackup(tuesday, "secret1")), QString());
    EXPECT_EQ(titles(*s), QStringList{"monday"});
    // The preferences and the diary file must hold equal key material. Had the restore replaced
    // the file alone, the preferences would still carry the key that belongs to "second2".
    EXPECT_EQ(PasswordVault::readSecrets(), DiaryKeys::readFile(diaryFile()));
    s->lockApp();
    EXPECT_FALSE(await(s->verifyPassword("second2")));
    ASSERT_TRUE(await(s->verifyPassword("secret1")));
    EXPECT_EQ(titles(*s), QStringList{"monday"});
}

TEST_F(AppStateBackupTest, aCopyThatFailsItsCheckIsNeverRestored) {
    auto s = setUpDiary();
    settle(*s);
    write(*s, day(2025, 1, 3), "mine");
    ASSERT_EQ(s->saveCurrentEntry(), AppState::SaveResult::Stored);
    // The bytes are taken after the save, so the comparison below shows whether a refused restore
    // touched the file at all.
    const QByteArray before = [&] {
        QFile f(diaryFile());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    // A sound diary under another key (someone else's copy), and a torn copy of our own.
    const QString foreign = TestEnv::root() + "/foreign/diary-2025-01-01.db";
    {
        // A random key gives a well-formed diary that our key cannot open, so this case fails on
        // the key and not on the format.
        SecureBytes otherKey(32);
        ASSERT_EQ(RAND_bytes(otherKey.data(), 32), 1);
        DiaryStore other(TestEnv::root() + "/foreign/diary.db", otherKey,
                         DiaryLoader::Tags::Required);
        other.insertEntry(DiaryEntry(std::nullopt, day(2025, 1, 1), "theirs", kDoc, day(2025, 1, 1),
                                     day(2025, 1, 1)));
        ASSERT_TRUE(QFile::copy(TestEnv::root() + "/foreign/diary.db", foreign));
    }
    const QString torn = backupFolder() + "/diary-2025-01-02.db";
    ASSERT_TRUE(QFile::copy(backupOf(now.date()), torn));
    // Half the length keeps the start of the file, with its database header, but loses later
    // pages.
    ASSERT_TRUE(QFile::resize(torn, QFileInfo(torn).size() / 2));

    for (const QString &bad : {foreign, torn}) {
        EXPECT_TRUE(failureOf(s->restoreBackup(bad)).contains("did not pass its check"))
            << bad.toStdString();
        EXPECT_EQ(titles(*s), QStringList{"mine"});
        ASSERT_TRUE(s->currentEntry());
        // The open entry is checked besides the list, since a refused restore must leave what is
        // on screen in place.
        EXPECT_EQ(s->currentEntry()->title(), "mine");
    }
    // The file has to be read before the next save, which changes it.
    QFile f(diaryFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    // The diary is still written to.
    write(*s, day(2025, 1, 4), "still mine");
    EXPECT_EQ(s->saveCurrentEntry(), AppState::SaveResult::Stored);
}

TEST_F(AppStateBackupTest, aDamagedDiaryIsOfferedTheLatestGoodCopyAndRestoredWhileLocked) {
    {
        auto s = setUpDiary();
        settle(*s);
        write(*s, day(2025, 1, 3), "saved in the copy");
        ASSERT_EQ(s->saveCurrentEntry(), AppState::SaveResult::Stored);
        now = now.addDays(1);
        ASSERT_TRUE(relock(*s));
        // The first state is shut down and destroyed before the file is overwritten, so it cannot
        // write to the damaged diary.
        s->shutdown(std::nullopt);
    }
    closeRawDiary();
    // A newer copy that is damaged too is passed over.
    const QString newer = backupFolder() + "/diary-2025-01-09.db";
    {
        QFile junk(newer);
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'j'));
    }
    {
        QFile diary(diaryFile());
        ASSERT_TRUE(diary.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The size of 20000 bytes is how the kept file is recognised at the end.
        diary.write(QByteArray(20000, 'x'));
    }

    AppState s(environment());
    s.loadSettingsEarly();
    s.initialize();
    // Damage throws, while a wrong password returns false, so a caller can tell when to offer a
    // copy.
    EXPECT_THROW(await(s.verifyPassword("secret1")), PennoryError);
    const std::optional<DiaryBackup::Info> offer = await(s.latestGoodBackup());
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->day, now.date());
    EXPECT_EQ(offer->entries, 1);

    EXPECT_EQ(failureOf(s.restoreBackup(offer->path)), QString());
    EXPECT_FALSE(s.holdsKey()) << "nothing is read before the unlock";
    EXPECT_TRUE(await(s.verifyPassword("secret1")));
    EXPECT_EQ(titles(s), QStringList{"saved in the copy"});
    // The damaged file was kept as it was.
    const QStringList kept =
        QDir(backupFolder()).entryList({"diary-*-before-restore-*.db"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(QFileInfo(backupFolder() + "/" + kept[0]).size(), 20000);
}

TEST_F(AppStateBackupTest, backUpNowAndClearAllData) {
    auto s = setUpDiary();
    settle(*s);
    write(*s, day(2025, 1, 3), "one");
    ASSERT_EQ(s->saveCurrentEntry(), AppState::SaveResult::Stored);
    const QString chosen = TestEnv::root() + "/usb";
    const QString path = await(s->backUpNow(chosen));
    EXPECT_EQ(path, chosen + "/" + DiaryBackup::fileNameFor(now.date()));
    // value(0) gives a default Info when the list is empty, so a missing copy fails the comparison
    // instead of stopping the run.
    EXPECT_EQ(DiaryBackup::list(chosen).value(0).entries, 1);

    s->lockApp();
    EXPECT_THROW(await(s->backUpNow(chosen)), PennoryError) << "nothing is copied while locked";

    // The state is still locked here, so clearing works without an unlock.
    s->clearAllData();
    EXPECT_FALSE(QFileInfo::exists(backupFolder()));
    EXPECT_TRUE(QFileInfo::exists(path)) << "a copy the person put elsewhere is theirs to keep";
}

} // namespace
