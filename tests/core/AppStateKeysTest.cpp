#include "Error.h"
#include "crypto/MasterKeyManager.h"
#include "crypto/PasswordVault.h"
#include "platform/PreferencesStore.h"
#include "services/SettingsService.h"
#include "state/AppState.h"
#include "storage/DiaryBackup.h"
#include "storage/DiaryKeys.h"
#include "storage/DiaryStore.h"
#include "storage/Sqlite.h"
#include "support/DiaryFixture.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Secrets = PasswordVault::Secrets;

class AppStateKeysTest : public DiaryFixture {
protected:
    // A diary of three entries under "secret1", its state gone as at exit.
    void makeDiary() {
        auto s = setUpDiary();
        for (int i = 1; i <= 3; ++i) {
            write(*s, day(2025, 1, i), QStringLiteral("day %1").arg(i));
            s->saveCurrentEntry();
        }
        s->shutdown(std::nullopt);
        s.reset();
        closeRawDiary();
    }

    // A state of a new process over the same home, with the preferences read anew.
    std::unique_ptr<AppState> restart() {
        closeRawDiary();
        PreferencesStore::resetInstance();
        auto s = std::make_unique<AppState>(environment());
        s->loadSettingsEarly();
        return s;
    }

    // Moves the data folder's diary.db to a folder of its own, out of this home, and starts
    // the home afresh: what a person copying only the file to another account has.
    QString copyOutAndStartAfresh() {
        closeRawDiary();
        PreferencesStore::resetInstance();
        const QString kept = QDir::tempPath() + "/pennory-keys-" +
                             QString::number(QCoreApplication::applicationPid());
        QDir(kept).removeRecursively();
        EXPECT_TRUE(QDir().mkpath(kept));
        EXPECT_TRUE(QFile::copy(dataDir + "/diary.db", kept + "/diary.db"));
        TestEnv::resetForTest();
        const QString folder = TestEnv::root() + "/restored";
        EXPECT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(QFile::copy(kept + "/diary.db", folder + "/diary.db"));
        QDir(kept).removeRecursively();
        return folder;
    }
};

Secrets fileSecrets(const QString &path = diaryFile()) {
    return DiaryKeys::readFile(path);
}

Secrets preferenceSecrets() {
    return PasswordVault::readSecrets();
}

// The same master key under another password, in the forms a password change writes.
Secrets underPassword(const QString &password, const QString &opening = "secret1") {
    const SecureBytes key = storedMasterKey(opening);
    return {MasterKeyManager::hashPassword(password, kCheapKdf),
            MasterKeyManager::wrapMasterKey(key, password, kCheapKdf), std::nullopt};
}

void storeInPreferences(const Secrets &s) {
    PreferencesStore::Batch batch;
    for (const auto &[key, value] :
         {std::pair{SettingsService::kPasswordKey, s.passwordRecord},
          {SettingsService::kMasterKeyKey, s.wrappedKey},
          {SettingsService::kPreviousMasterKeyKey, s.previousWrappedKey}}) {
        if (value)
            batch.setString(key, *value);
        else
            batch.remove(key);
    }
    PreferencesStore::instance().write(batch);
}

void storeInFile(const Secrets &s) {
    SqliteDatabase db(diaryFile());
    DiaryKeys::write(db, s);
}

QStringList titlesOf(const QList<EntrySummary> &entries) {
    QStringList titles;
    for (const EntrySummary &e : entries)
        titles << e.title();
    return titles;
}

const QStringList kTitles{"day 3", "day 2", "day 1"};

QByteArray fileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString failureOf(QFuture<bool> future) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 60000));
    try {
        future.waitForFinished();
    } catch (const PennoryError &e) {
        return e.message();
    }
    return {};
}

} // namespace

// Every step that writes the key material writes it to both places alike: setup, a change of
// password, and a re-key (whose file copy goes with its rows and keeps no previous key).
TEST_F(AppStateKeysTest, bothPlacesHoldTheSameKeyMaterialAfterEachStep) {
    auto s = setUpDiary();
    write(*s, day(2025, 1, 5), "kept");
    s->saveCurrentEntry();
    const Secrets afterSetup = preferenceSecrets();
    ASSERT_TRUE(afterSetup.passwordRecord && afterSetup.wrappedKey);
    EXPECT_EQ(fileSecrets(), afterSetup);

    const SecureBytes key = storedMasterKey();
    await(s->setPassword("changed1"));
    EXPECT_NE(preferenceSecrets().passwordRecord, afterSetup.passwordRecord);
    EXPECT_EQ(fileSecrets(), preferenceSecrets());
    EXPECT_TRUE(storedMasterKey("changed1") == key);

    await(s->setPasswordWithNewKey("rekeyed1"));
    const Secrets afterRekey = preferenceSecrets();
    EXPECT_FALSE(afterRekey.previousWrappedKey);
    EXPECT_EQ(fileSecrets(), afterRekey);
    s->shutdown(std::nullopt);
    s.reset();

    for (const QString &wrong : {QStringLiteral("secret1"), QStringLiteral("changed1")}) {
        auto later = restart();
        EXPECT_FALSE(await(later->verifyPassword(wrong))) << wrong.toStdString();
    }
    auto later = restart();
    ASSERT_TRUE(await(later->verifyPassword("rekeyed1")));
    EXPECT_EQ(titlesOf(later->entries()), QStringList{"kept"});
}

// Either copy opens the diary when the other is missing, stale or damaged; the one that opened
// with the typed password is then written over the other, so both agree again.
TEST_F(AppStateKeysTest, eitherCopyOpensAndTheOtherIsBroughtInLine) {
    const struct {
        const char *what;
        std::function<void()> spoil;
        const char *password;
    } cases[] = {
        {"a file from before it carried its key (version 3)",
         [] {
             SqliteDatabase db(diaryFile());
             db.exec("DROP TABLE diary_keys");
             db.setUserVersion(3);
         },
         "secret1"},
        {"the file's copy damaged",
         [] {
             Secrets s = fileSecrets();
             s.wrappedKey = "argon2id$m=8192,t=1,p=1$bm9wZQ==$bm9wZQ==";
             storeInFile(s);
         },
         "secret1"},
        {"the file's copy under the password before a change",
         [] { storeInFile(underPassword("before1")); }, "secret1"},
        {"no key material in the preferences", [] { storeInPreferences({}); }, "secret1"},
        {"the preferences' copy damaged",
         [] {
             Secrets s = preferenceSecrets();
             s.wrappedKey = "argon2id$m=8192,t=1,p=1$bm9wZQ==$bm9wZQ==";
             storeInPreferences(s);
         },
         "secret1"},
        {"the preferences restored from before a change, the password typed the file's",
         [] {
             const Secrets stale = underPassword("before1");
             const Secrets changed = underPassword("after1");
             storeInPreferences(stale);
             storeInFile(changed);
         },
         "after1"},
        {"the file restored from before a change, its password typed",
         [] {
             storeInFile(underPassword("before1"));
             storeInPreferences(underPassword("after1"));
         },
         "before1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        closeRawDiary();
        TestEnv::resetForTest();
        dataDir = TestEnv::root() + "/diary";
        makeDiary();
        c.spoil();
        PreferencesStore::resetInstance();

        auto s = restart();
        ASSERT_TRUE(await(s->verifyPassword(c.password)));
        EXPECT_EQ(titlesOf(s->entries()), kTitles);
        const Secrets prefs = preferenceSecrets();
        EXPECT_EQ(fileSecrets(), prefs);
        EXPECT_FALSE(prefs.previousWrappedKey);
        EXPECT_NO_THROW(storedMasterKey(c.password));
        EXPECT_EQ(rawDiary().userVersion(), 4);
        closeRawDiary();
        s->shutdown(std::nullopt);
        s.reset();

        // Each copy alone now opens it with that password.
        storeInPreferences({});
        auto fromFile = restart();
        ASSERT_TRUE(await(fromFile->verifyPassword(c.password)));
        EXPECT_EQ(titlesOf(fromFile->entries()), kTitles);
        fromFile->shutdown(std::nullopt);
        fromFile.reset();
        storeInFile({});
        auto fromPreferences = restart();
        ASSERT_TRUE(await(fromPreferences->verifyPassword(c.password)));
        EXPECT_EQ(titlesOf(fromPreferences->entries()), kTitles);
    }
}

// A wrong password writes nothing, even while the two copies disagree and both are tried.
TEST_F(AppStateKeysTest, aWrongPasswordWritesNothing) {
    makeDiary();
    storeInFile(underPassword("before1"));
    const QByteArray preferences = fileBytes(TestEnv::preferencesPath());
    const Secrets file = fileSecrets();

    auto s = restart();
    EXPECT_FALSE(await(s->verifyPassword("neither")));
    EXPECT_FALSE(s->isAuthenticated());
    EXPECT_EQ(fileBytes(TestEnv::preferencesPath()), preferences);
    EXPECT_EQ(fileSecrets(), file);
}

// A copy of diary.db alone, in a new account (or beside the preferences of another diary),
// opens with its password once adopted: setup is complete and every entry is there.
TEST_F(AppStateKeysTest, aCopiedDiaryIsAdoptedWithItsPassword) {
    for (const bool otherDiaryFirst : {false, true}) {
        SCOPED_TRACE(otherDiaryFirst ? "beside another diary's preferences" : "new account");
        closeRawDiary();
        TestEnv::resetForTest();
        dataDir = TestEnv::root() + "/diary";
        makeDiary();
        const QString folder = copyOutAndStartAfresh();
        if (otherDiaryFirst) {
            dataDir = TestEnv::root() + "/other";
            auto other = setUpDiary("another1");
            write(*other, day(2025, 2, 1), "the other diary");
            other->saveCurrentEntry();
            other->shutdown(std::nullopt);
        }
        const QByteArray before = fileBytes(TestEnv::preferencesPath());

        auto s = restart();
        EXPECT_FALSE(await(s->adoptDiary(folder, "another1")));
        EXPECT_EQ(fileBytes(TestEnv::preferencesPath()), before) << "a wrong password wrote";
        ASSERT_TRUE(await(s->adoptDiary(folder, "secret1")));
        EXPECT_TRUE(s->isSetUp());
        EXPECT_FALSE(SettingsService::isFirstRun());
        EXPECT_EQ(s->settings().dataDirectory, folder);
        EXPECT_EQ(preferenceSecrets(), fileSecrets(folder + "/diary.db"));
        // The state that adopted it opens it with that password only, as any unlock does.
        if (otherDiaryFirst) {
            EXPECT_FALSE(await(s->verifyPassword("another1")));
        }
        ASSERT_TRUE(await(s->verifyPassword("secret1")));
        EXPECT_EQ(titlesOf(s->entries()), kTitles);
        s->shutdown(std::nullopt);
        s.reset();

        auto later = restart();
        EXPECT_TRUE(later->isSetUp());
        EXPECT_FALSE(await(later->verifyPassword("another1")));
        ASSERT_TRUE(await(later->verifyPassword("secret1")));
        EXPECT_EQ(titlesOf(later->entries()), kTitles);
    }
}

// What a folder offered at setup holds, and the refusals of adopting one that cannot be: no
// diary.db at all, or one that keeps no key (it needs the preferences file it was set up with,
// and the message says where that goes).
TEST_F(AppStateKeysTest, foldersAreToldApartAndOnlyADiaryCarryingItsKeyIsAdopted) {
    makeDiary();
    const QString empty = TestEnv::root() + "/empty";
    ASSERT_TRUE(QDir().mkpath(empty));
    auto s = restart();
    using C = AppState::FolderContents;
    EXPECT_EQ(await(s->folderContents(empty)), C::NoDiary);
    EXPECT_EQ(await(s->folderContents(dataDir)), C::DiaryWithItsKey);
    EXPECT_TRUE(failureOf(s->adoptDiary(empty, "secret1")).contains("no diary"));

    storeInFile({});
    EXPECT_EQ(await(s->folderContents(dataDir)), C::LockedWithAnotherKey);
    const QByteArray before = fileBytes(TestEnv::preferencesPath());
    const QString refusal = failureOf(s->adoptDiary(dataDir, "secret1"));
    EXPECT_TRUE(refusal.contains("does not carry its key")) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QDir::toNativeSeparators(TestEnv::preferencesPath())))
        << refusal.toStdString();
    EXPECT_EQ(fileBytes(TestEnv::preferencesPath()), before);
}

// From the settings, a folder whose diary carries a key of its own takes the open diary's
// place with that diary's password: nothing read from the one before stays (entries, the
// open entry, the search), what was typed last is stored there, and that diary carries its
// own key so that it opens again from its folder with its own password.
TEST_F(AppStateKeysTest, anOpenDiaryGivesWayToAFolderWhoseDiaryCarriesItsKey) {
    dataDir = TestEnv::root() + "/other";
    {
        auto other = setUpDiary("another1");
        write(*other, day(2025, 2, 1), "the other diary");
        other->saveCurrentEntry();
        other->shutdown(std::nullopt);
    }
    const QString carried = copyOutAndStartAfresh();
    dataDir = TestEnv::root() + "/diary";
    const QString firstFolder = dataDir;
    auto s = setUpDiary("secret1");
    write(*s, day(2025, 1, 1), "day 1");
    s->saveCurrentEntry();
    write(*s, day(2025, 1, 2), "typed last"); // not stored yet
    s->setSearchQuery("day");
    ASSERT_EQ(await(s->folderContents(carried)), AppState::FolderContents::DiaryWithItsKey);
    // The day's copy notes itself in the preferences when it ends.
    s->waitForBackup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s->isBackingUp(); }));
    // This diary's copies go to a folder of its own choosing from now on.
    const QString chosenBackups = TestEnv::root() + "/usb";
    s->updateSettings(s->settings().copyWith({.backupFolder = chosenBackups}));

    const QByteArray before = fileBytes(TestEnv::preferencesPath());
    EXPECT_FALSE(await(s->openDiaryInFolder(carried, "secret1")));
    EXPECT_EQ(fileBytes(TestEnv::preferencesPath()), before) << "a wrong password wrote";
    EXPECT_TRUE(s->holdsKey());
    EXPECT_EQ(s->settings().dataDirectory, firstFolder);

    ASSERT_TRUE(await(s->openDiaryInFolder(carried, "another1")));
    EXPECT_FALSE(s->isLocked());
    EXPECT_EQ(s->settings().dataDirectory, carried);
    EXPECT_EQ(titlesOf(s->entries()), QStringList{"the other diary"});
    ASSERT_TRUE(s->currentEntry());
    EXPECT_TRUE(s->currentEntry()->title().isEmpty());
    EXPECT_TRUE(s->searchQuery().isEmpty());
    EXPECT_TRUE(s->searchResults().isEmpty());
    EXPECT_EQ(preferenceSecrets(), fileSecrets(carried + "/diary.db"));
    EXPECT_TRUE(DiaryKeys::opensWithPassword(fileSecrets(firstFolder + "/diary.db")));
    // The adopted diary gets its own copy of the day, beside itself: the first diary's copy of
    // the day is not one of it, and the first diary's chosen folder is not its folder.
    s->waitForBackup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s->isBackingUp(); }));
    EXPECT_EQ(s->backupFolder(), DiaryBackup::defaultFolderFor(carried + "/diary.db"));
    EXPECT_TRUE(QFileInfo::exists(s->backupFolder() + "/" + DiaryBackup::fileNameFor(now.date())));
    EXPECT_FALSE(QFileInfo::exists(chosenBackups));

    // And back: the first diary, with what was typed last, opens with its own password.
    ASSERT_TRUE(await(s->openDiaryInFolder(firstFolder, "secret1")));
    EXPECT_EQ(titlesOf(s->entries()), (QStringList{"typed last", "day 1"}));
    s->shutdown(std::nullopt);
    s.reset();
    auto later = restart();
    EXPECT_FALSE(await(later->verifyPassword("another1")));
    ASSERT_TRUE(await(later->verifyPassword("secret1")));
    EXPECT_EQ(later->settings().dataDirectory, firstFolder);
}
