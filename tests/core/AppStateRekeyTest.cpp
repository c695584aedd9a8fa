#include "Error.h"
#include "crypto/DataEncryption.h"
#include "crypto/MasterKeyManager.h"
#include "crypto/PasswordVault.h"
#include "platform/PreferencesStore.h"
#include "services/SettingsService.h"
#include "state/AppState.h"
#include "storage/DiaryKeys.h"
#include "storage/DiaryLoader.h"
#include "storage/DiaryStore.h"
#include "storage/Sqlite.h"
#include "support/DiaryFixture.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using AppStateRekeyTest = DiaryFixture;

struct StoredRow {
    QString title, content;
    QByteArray mac;
    bool operator==(const StoredRow &) const = default;
};

QList<StoredRow> storedRows(const QString &path) {
    SqliteDatabase db(path, SqliteDatabase::Mode::ReadOnly);
    auto stmt = db.prepare("SELECT title, content, mac FROM diary_entries ORDER BY id");
    QList<StoredRow> rows;
    while (stmt.step())
        rows.append(
            {stmt.value(0).toString(), stmt.value(1).toString(), stmt.bytes(2).toByteArray()});
    return rows;
}

QByteArray fileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList titlesOf(const QList<EntrySummary> &entries) {
    QStringList titles;
    for (const EntrySummary &e : entries)
        titles << e.title();
    return titles;
}

// Waits for the future's end and gives the text of its failure, or nothing when it succeeded.
QString failureOf(QFuture<void> future) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 60000));
    try {
        future.waitForFinished();
    } catch (const std::exception &e) {
        return errorText(e);
    }
    return {};
}

} // namespace

// Re-wrapping alone leaves the master key as it was: an old copy of the preferences and the
// old password kept opening every entry, new ones included. After a re-key they open none,
// even from the file's free pages.
TEST_F(AppStateRekeyTest, afterARekeyTheOldKeyOpensNoRowAndTheNewPasswordOpensAll) {
    auto s = setUpDiary("oldpass1");
    for (int i = 1; i <= 3; ++i) {
        write(*s, day(2025, 1, i), QStringLiteral("day %1").arg(i));
        s->saveCurrentEntry();
    }
    write(*s, day(2025, 1, 6), "typed, not saved yet");
    const QString path = diaryFile();
    const QString oldWrapped = PasswordVault::readSecrets().wrappedKey.value();
    const QList<StoredRow> before = storedRows(path);

    QList<std::pair<int, int>> progress;
    ASSERT_EQ(failureOf(s->setPasswordWithNewKey("newpass1",
                                                 [&](int done, int total) {
                                                     progress.append({done, total});
                                                 })),
              QString());
    QCoreApplication::processEvents(); // the last progress report is queued
    EXPECT_EQ(progress.size(), 4);
    EXPECT_EQ(progress.value(3), (std::pair{4, 4})) << "the open entry was saved first";

    EXPECT_FALSE(PasswordVault::readSecrets().previousWrappedKey) << "dropped once committed";
    const SecureBytes oldKey = MasterKeyManager::unwrapMasterKey(oldWrapped, "oldpass1");
    const DiaryLoader::Result withOld =
        DiaryLoader::load(path, oldKey, QDate(2025, 1, 6), DiaryLoader::Tags::Required);
    EXPECT_TRUE(withOld.entries.isEmpty());
    EXPECT_EQ(withOld.unreadable, 4);
    const QStringList plainTitles{"day 1", "day 2", "day 3", "typed, not saved yet"};
    for (const StoredRow &row : storedRows(path)) {
        try {
            EXPECT_FALSE(plainTitles.contains(DataEncryption::decryptData(row.title, oldKey)));
        } catch (const CryptoError &) {
        }
    }
    const DiaryLoader::Result withNew = DiaryLoader::load(
        path, storedMasterKey("newpass1"), QDate(2025, 1, 6), DiaryLoader::Tags::Required);
    EXPECT_EQ(withNew.entries.size(), 4);
    EXPECT_TRUE(withNew.unsummarized.isEmpty()) << "each stored summary went over to the new key";
    closeRawDiary();
    const QByteArray file = fileBytes(path);
    for (const StoredRow &old : before) {
        EXPECT_FALSE(file.contains(old.title.toLatin1())) << "lingers in the file";
        EXPECT_FALSE(file.contains(old.content.toLatin1())) << "lingers in the file";
    }

    s.reset();
    closeRawDiary();
    AppState again{environment()};
    again.loadSettingsEarly();
    EXPECT_FALSE(await(again.verifyPassword("oldpass1")));
    ASSERT_TRUE(await(again.verifyPassword("newpass1")));
    EXPECT_EQ(titlesOf(again.entries()),
              (QStringList{"typed, not saved yet", "day 3", "day 2", "day 1"}));
    again.loadEntryForDate(day(2025, 1, 2));
    EXPECT_EQ(again.currentEntry()->contentText(), kDoc);
}

// A failure anywhere before the commit leaves the old key, the old password and every stored
// byte as they were: whether the file cannot be taken for writing, or the new key cannot be
// stored once every row has been rewritten.
TEST_F(AppStateRekeyTest, aFailureChangesNothing) {
    const struct {
        const char *what;
        std::function<std::function<void()>(const QString &)> inject; // gives the undo
    } failures[] = {
        {"another connection holds the write lock",
         [](const QString &path) -> std::function<void()> {
             auto other = std::make_shared<SqliteDatabase>(path);
             other->exec("BEGIN IMMEDIATE");
             return [other] { other->exec("ROLLBACK"); };
         }},
        {"the preferences cannot be written",
         [](const QString &) -> std::function<void()> {
             const QString config = TestEnv::configDir();
             const QByteArray stored = fileBytes(TestEnv::preferencesPath());
             EXPECT_TRUE(QDir(config).removeRecursively());
             QFile blocker(config);
             EXPECT_TRUE(blocker.open(QIODevice::WriteOnly));
             return [config, stored] {
                 // Back as it was on disk, and read from there again.
                 QFile::remove(config);
                 QDir().mkpath(config);
                 QFile file(TestEnv::preferencesPath());
                 EXPECT_TRUE(file.open(QIODevice::WriteOnly));
                 file.write(stored);
                 file.close();
                 PreferencesStore::resetInstance();
             };
         }},
    };
    for (const auto &failure : failures) {
        SCOPED_TRACE(failure.what);
        closeRawDiary();
        TestEnv::resetForTest();
        dataDir = TestEnv::root() + "/diary";
        auto s = setUpDiary("oldpass1");
        write(*s, day(2025, 1, 5), "kept");
        s->saveCurrentEntry();
        const QString path = diaryFile();
        const PasswordVault::Secrets secrets = PasswordVault::readSecrets();
        const SecureBytes key = storedMasterKey("oldpass1");
        const QList<StoredRow> before = storedRows(path);

        const std::function<void()> undo = failure.inject(path);
        const QString error = failureOf(s->setPasswordWithNewKey("newpass1"));
        undo();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(error.contains("newpass1"));
        EXPECT_EQ(storedRows(path), before);
        EXPECT_TRUE(storedMasterKey("oldpass1") == key);
        const PasswordVault::Secrets after = PasswordVault::readSecrets();
        EXPECT_EQ(after.passwordRecord, secrets.passwordRecord);
        EXPECT_EQ(after.wrappedKey, secrets.wrappedKey);

        s.reset();
        closeRawDiary();
        AppState again{environment()};
        again.loadSettingsEarly();
        ASSERT_TRUE(await(again.verifyPassword("oldpass1")));
        EXPECT_EQ(titlesOf(again.entries()), QStringList{"kept"});
    }
}

// The new key is stored just before the rows under it are committed. A crash between the two
// leaves the rows under the old key, and the file's copy of the key material with them (the
// state is made here as the re-key leaves it at that moment): the new password opens them
// through the preferences' previous key, and the old one through the file's copy. Whichever
// opens, both places hold its copy from then on, and the other password opens nothing.
TEST_F(AppStateRekeyTest, aCrashBeforeTheRowsCommitOpensWithEitherPassword) {
    for (const bool typedNew : {true, false}) {
        SCOPED_TRACE(typedNew ? "the new password" : "the old password");
        closeRawDiary();
        TestEnv::resetForTest();
        dataDir = TestEnv::root() + "/diary";
        auto s = setUpDiary("oldpass1");
        write(*s, day(2025, 1, 5), "written before");
        s->saveCurrentEntry();
        const SecureBytes oldKey = storedMasterKey("oldpass1");
        const PasswordVault::Secrets before = PasswordVault::readSecrets();
        s.reset();
        const KdfParams params = kCheapKdf;
        const auto created = PasswordVault::create("newpass1", std::nullopt, params);
        const QString previous = MasterKeyManager::wrapMasterKey(oldKey, "newpass1", params);
        PasswordVault::commitRekey(created.passwordRecord, created.wrappedKey, previous);

        const QString typed = typedNew ? "newpass1" : "oldpass1";
        const QString other = typedNew ? "oldpass1" : "newpass1";
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run);
            closeRawDiary();
            AppState again{environment()};
            again.loadSettingsEarly();
            ASSERT_TRUE(await(again.verifyPassword(typed)));
            EXPECT_EQ(titlesOf(again.entries()), QStringList{"written before"});
            EXPECT_TRUE(storedMasterKey(typed) == oldKey);
            const PasswordVault::Secrets secrets = PasswordVault::readSecrets();
            EXPECT_EQ(secrets.wrappedKey, typedNew ? previous : *before.wrappedKey);
            EXPECT_FALSE(secrets.previousWrappedKey);
            EXPECT_EQ(DiaryKeys::readFile(diaryFile()), secrets);
            EXPECT_FALSE(await(again.verifyPassword(other)));
        }
    }
}
