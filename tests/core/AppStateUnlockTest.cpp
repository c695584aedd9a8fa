#include "Error.h"
#include "crypto/Base64.h"
#include "crypto/DataEncryption.h"
#include "crypto/MasterKeyManager.h"
#include "crypto/PasswordEncryption.h"
#include "crypto/PasswordVault.h"
#include "crypto/TextCipher.h"
#include "l10n/AppLocalizations.h"
#include "platform/PreferencesStore.h"
#include "services/SettingsService.h"
#include "state/AppState.h"
#include "storage/DiaryKeys.h"
#include "storage/DiaryStore.h"
#include "storage/Sqlite.h"
#include "support/DiaryFixture.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

class AppStateUnlockTest : public DiaryFixture {
public:
    // A new home with a diary set up and unlocked once, its state already gone.
    void freshDiary() {
        TestEnv::resetForTest();
        closeRawDiary();
        dataDir = TestEnv::root() + "/diary";
        setUpDiary();
    }
    using DiaryFixture::dataDir;
};

// The outcome of an unlock: true, false, or the text of its failure.
struct Outcome {
    std::optional<bool> result;
    QString failure;
};

Outcome unlock(AppState &state, const QString &password) {
    QFuture<bool> future = state.verifyPassword(password);
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 60000))
        return {std::nullopt, QStringLiteral("no answer within a minute")};
    try {
        future.waitForFinished();
        return {future.result(), {}};
    } catch (const PennoryError &e) {
        return {std::nullopt, e.message()};
    }
}

// Writes to the preferences file fail from now on, while what was read stays in memory: the
// config folder is replaced by a plain file, which stops even root.
void breakPreferencesWrites() {
    ASSERT_TRUE(QDir(TestEnv::configDir()).removeRecursively());
    QFile blocker(TestEnv::configDir());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
}

QString storedField(qint64 id, const char *column) {
    auto stmt = rawDiary().prepare(
        QStringLiteral("SELECT %1 FROM diary_entries WHERE id = ?").arg(QLatin1String(column)));
    stmt.bind(1, id);
    return stmt.step() ? stmt.value(0).toString() : QString();
}

qint64 insertRaw(const QString &date, const QString &title, const QString &content) {
    auto stmt = rawDiary().prepare(
        "INSERT INTO diary_entries (date, title, content, created_at, updated_at) "
        "VALUES (?, ?, ?, ?, ?)");
    stmt.bind(1, date).bind(2, title).bind(3, content).bind(4, date).bind(5, date);
    stmt.step();
    return rawDiary().lastInsertRowId();
}

QByteArray fileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// A store from before wrapped keys gets its key at the first unlock. If that key cannot be
// stored, unlocking used to go on with it: this run's entries went under a key lost at exit.
TEST_F(AppStateUnlockTest, aNewKeyThatCannotBeStoredDoesNotUnlock) {
    SettingsService::saveSettings(AppSettings().copyWith({.dataDirectory = dataDir}));
    PreferencesStore::instance().write(
        PreferencesStore::Batch()
            .setString(SettingsService::kPasswordKey,
                       PasswordEncryption::encryptPassword("oldpass"))
            .setBool(SettingsService::kFirstRunKey, false));
    const qint64 id = insertRaw("2024-05-01T00:00:00.000", "plain title", kDoc);
    closeRawDiary();
    breakPreferencesWrites();

    AppState s{environment()};
    s.loadSettingsEarly();
    const Outcome outcome = unlock(s, "oldpass");
    EXPECT_FALSE(outcome.result.has_value());
    EXPECT_TRUE(outcome.failure.startsWith("Could not open the diary: "))
        << outcome.failure.toStdString();
    EXPECT_FALSE(s.isAuthenticated());
    EXPECT_FALSE(s.holdsKey());
    EXPECT_EQ(storedField(id, "title"), "plain title"); // nothing written to the diary
}

// Only a wrong password may read as one: everything else used to say "Incorrect password",
// which pushes people into deleting files.
TEST_F(AppStateUnlockTest, failuresOtherThanAWrongPasswordAreReportedAsSuch) {
    struct Row {
        const char *name;
        std::function<void(AppStateUnlockTest &)> damage;
        QString expectedInFailure;
    };
    const Row rows[] = {
        {"damaged wrapped key",
         [](AppStateUnlockTest &) {
             PreferencesStore::instance().setString(SettingsService::kMasterKeyKey,
                                                    "argon2id$m=65536,t=2,p=1$bm9wZQ==$bm9wZQ==");
         },
         "damaged"},
        {"diary.db is not a database",
         [](AppStateUnlockTest &t) {
             closeRawDiary();
             QFile db(t.dataDir + "/diary.db");
             ASSERT_TRUE(db.open(QIODevice::WriteOnly | QIODevice::Truncate));
             db.write(QByteArray(4096, 'x'));
         },
         "not a database"},
        {"record asking for hours of work",
         [](AppStateUnlockTest &) {
             QString record = *SettingsService::getPasswordRecord();
             record.replace(QRegularExpression("t=\\d+"), "t=4294967295");
             PreferencesStore::instance().setString(SettingsService::kPasswordKey, record);
         },
         "unsupported cost"},
        {"wrapped key asking for 2 GiB",
         [](AppStateUnlockTest &) {
             QString wrapped =
                 *PreferencesStore::instance().getString(SettingsService::kMasterKeyKey);
             wrapped.replace(QRegularExpression("m=\\d+"), "m=2097152");
             PreferencesStore::instance().setString(SettingsService::kMasterKeyKey, wrapped);
         },
         "unsupported parameters"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        freshDiary();
        row.damage(*this);
        // The damage reaches the file's copy too: the other copy would open the diary.
        if (row.expectedInFailure != "not a database") {
            DiaryKeys::write(rawDiary(), PasswordVault::readSecrets());
            closeRawDiary();
        }

        AppState s{environment()};
        s.loadSettingsEarly();
        QSignalSpy changed(&s, &AppState::changed);
        const Outcome outcome = unlock(s, "secret1");
        EXPECT_FALSE(outcome.result.has_value());
        EXPECT_TRUE(outcome.failure.startsWith("Could not open the diary: "));
        EXPECT_TRUE(outcome.failure.contains(row.expectedInFailure))
            << outcome.failure.toStdString();
        EXPECT_FALSE(s.isAuthenticated());
        EXPECT_EQ(changed.count(), 0);
    }
    freshDiary();
    AppState s{environment()};
    s.loadSettingsEarly();
    const Outcome wrong = unlock(s, "not it!");
    EXPECT_EQ(wrong.result, false);
    EXPECT_TRUE(wrong.failure.isEmpty());
}

// A migrated store kept its old rows weak on disk: plain, or under the one fixed legacy IV
// where two rows XOR-ed show text without any key.
TEST_F(AppStateUnlockTest, migrationReenciphersOldRowsAndLeavesNoTraceOfThem) {
    const SecureBytes key = MasterKeyManager::_generateMasterKey();
    SettingsService::saveSettings(AppSettings().copyWith({.dataDirectory = dataDir}));
    PreferencesStore::instance().write(
        PreferencesStore::Batch()
            .setString(SettingsService::kPasswordKey,
                       PasswordEncryption::encryptPassword("oldpass"))
            .setString(SettingsService::kMasterKeyKey, MasterKeyManager::wrapLegacy(key, "oldpass"))
            .setBool(SettingsService::kFirstRunKey, false));
    const QString legacyTitle = Base64::encode(
        TextCipher::encrypt("legacy-form title", key.view(), DataEncryption::_getLegacyIV()));
    const QString plainText = R"([{"insert":"unmistakable plain words\n"}])";
    const qint64 a = insertRaw("2024-05-01T00:00:00.000", legacyTitle, plainText);
    const qint64 b = insertRaw("2024-05-02T00:00:00.000", "Todo:Done", "");
    closeRawDiary();

    AppState s{environment()};
    s.loadSettingsEarly();
    ASSERT_EQ(unlock(s, "oldpass").result, true);
    ASSERT_EQ(s.entries().size(), 2);

    for (const auto &[id, column] : {std::pair{a, "title"}, {a, "content"}, {b, "title"}})
        EXPECT_TRUE(DataEncryption::isCurrentForm(storedField(id, column))) << id << column;
    EXPECT_EQ(storedField(b, "content"), "");
    closeRawDiary();
    const QByteArray file = fileBytes(dataDir + "/diary.db");
    EXPECT_FALSE(file.contains("unmistakable plain words"));
    EXPECT_FALSE(file.contains(legacyTitle.toUtf8()));
    EXPECT_FALSE(file.contains("Todo:Done"));

    // One process holds the diary at a time: the first state lets go of it as at exit.
    s.shutdown(std::nullopt);
    AppState again{environment()};
    again.loadSettingsEarly();
    ASSERT_EQ(unlock(again, "oldpass").result, true);
    QStringList titles;
    for (const EntrySummary &e : again.entries())
        titles << e.title();
    titles.sort();
    EXPECT_EQ(titles, (QStringList{"Todo:Done", "legacy-form title"}));
}

// A close or a signal during setup's key work used to exit before the key was stored, leaving
// settings that name a folder and no password that could ever open it.
TEST_F(AppStateUnlockTest, shutdownWaitsForSetupsKeyWorkAndStoresIt) {
    AppState s{environment()};
    s.loadSettingsEarly();
    s.updateSettings(s.settings().copyWith({.dataDirectory = dataDir}));
    EXPECT_FALSE(s.isSetUp()) << "settings alone are not a diary anyone can open";
    QFuture<void> keyWork = s.setPassword("chosen1");
    s.shutdown(std::nullopt);

    const auto secrets = PasswordVault::readSecrets();
    ASSERT_TRUE(secrets.passwordRecord);
    ASSERT_TRUE(secrets.wrappedKey);
    EXPECT_FALSE(SettingsService::isFirstRun());
    // The continuation still runs later; it must not store a second, different key. Its
    // future is the continuation's own, so once it is finished the continuation has run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return keyWork.isFinished(); }, 60000));
    QCoreApplication::processEvents();
    EXPECT_EQ(PasswordVault::readSecrets().wrappedKey, secrets.wrappedKey);

    closeRawDiary();
    AppState next{environment()};
    next.loadSettingsEarly();
    EXPECT_TRUE(next.isSetUp());
    EXPECT_EQ(unlock(next, "chosen1").result, true);
}

// After a damaged preferences file was moved aside, setup must not make a new key beside the
// diary that the old key opens: its entries would be skipped without a word from then on.
TEST_F(AppStateUnlockTest, setupRefusesAFolderWhoseDiaryHasAnotherKey) {
    auto first = setUpDiary();
    write(*first, day(2025, 1, 6), "under the first key");
    first->saveCurrentEntry();
    first.reset();
    closeRawDiary();
    EXPECT_TRUE(DiaryStore::folderHoldsEncipheredDiary(dataDir));
    EXPECT_FALSE(DiaryStore::folderHoldsEncipheredDiary(TestEnv::root() + "/elsewhere"));

    ASSERT_TRUE(QFile::remove(TestEnv::preferencesPath()));
    PreferencesStore::resetInstance();
    AppState s{environment()};
    s.loadSettingsEarly();
    s.updateSettings(s.settings().copyWith({.dataDirectory = dataDir}));
    EXPECT_THROW(await(s.setPassword("another1")), StorageError);
    EXPECT_FALSE(PasswordVault::hasStoredSecrets());
}

// A diary from before tags is tagged at its first unlock and opens as before. From then on a
// row planted in the file (in plain text, or a tagged row copied to another day) is damaged:
// it used to be re-enciphered at the next unlock and become one of the person's own.
TEST_F(AppStateUnlockTest, anOlderDiaryIsTaggedAtUnlockAndRowsPlantedAfterStayDamaged) {
    SettingsService::saveSettings(AppSettings().copyWith({.dataDirectory = dataDir}));
    const auto created = PasswordVault::create("oldpass", std::nullopt, kCheapKdf);
    PasswordVault::commit(created.passwordRecord, created.wrappedKey, true);
    const SecureBytes &key = created.masterKey;
    const qint64 first =
        insertRaw("2024-05-01T00:00:00.000", DataEncryption::encryptData("first", key),
                  DataEncryption::encryptData(kDoc, key));
    const qint64 second =
        insertRaw("2024-05-02T00:00:00.000", DataEncryption::encryptData("second", key), "");
    closeRawDiary();
    ASSERT_FALSE(SettingsService::rowsTagged());

    AppState s{environment()};
    s.loadSettingsEarly();
    ASSERT_EQ(unlock(s, "oldpass").result, true);
    EXPECT_EQ(s.entries().size(), 2);
    EXPECT_TRUE(SettingsService::rowsTagged());
    for (const qint64 id : {first, second})
        EXPECT_FALSE(storedField(id, "mac").isEmpty()) << id;

    const qint64 planted = insertRaw("2024-05-03T00:00:00.000", "planted", kDoc);
    auto copy = rawDiary().prepare(
        "INSERT INTO diary_entries (date, title, content, created_at, updated_at, mac) SELECT "
        "'2024-05-04T00:00:00.000', title, content, created_at, updated_at, mac FROM "
        "diary_entries WHERE id = ?");
    copy.bind(1, first);
    copy.step();
    const qint64 copied = rawDiary().lastInsertRowId();
    closeRawDiary();

    // One process holds the diary at a time: the first state lets go of it as at exit.
    s.shutdown(std::nullopt);
    AppState again{environment()};
    again.loadSettingsEarly();
    QSignalSpy told(&again, &AppState::errorReported);
    ASSERT_EQ(unlock(again, "oldpass").result, true);
    ASSERT_EQ(told.count(), 1) << "the person is told at unlock";
    EXPECT_EQ(told.takeFirst().at(0).toString(),
              AppLocalizations::forLanguage("en").entriesUnreadable(2));
    QStringList titles;
    for (const EntrySummary &e : again.entries())
        titles << e.title();
    EXPECT_EQ(titles, (QStringList{"second", "first"}));
    EXPECT_EQ(storedField(planted, "title"), "planted") << "never re-enciphered";
    EXPECT_TRUE(storedField(planted, "mac").isEmpty()) << "never tagged";
    for (const QDateTime &d : {day(2024, 5, 3), day(2024, 5, 4)}) {
        again.loadEntryForDate(d);
        EXPECT_FALSE(again.currentEntry()->id()) << "the day opens empty";
        EXPECT_TRUE(again.currentEntry()->title().isEmpty());
        EXPECT_TRUE(again.openDayUnreadable()) << "and shows its entry as damaged";
        ASSERT_EQ(told.count(), 1);
        EXPECT_EQ(told.takeFirst().at(0).toString(),
                  AppLocalizations::forLanguage("en").dayUnreadable());
    }
    again.loadEntryForDate(day(2024, 5, 2));
    EXPECT_FALSE(again.openDayUnreadable());
    EXPECT_EQ(told.count(), 0);
    EXPECT_EQ(DiaryLoader::load(dataDir + "/diary.db", storedMasterKey("oldpass"),
                                QDate(2024, 5, 1), DiaryLoader::Tags::Required)
                  .unreadable,
              2);
    EXPECT_EQ(storedField(copied, "date"), "2024-05-04T00:00:00.000") << "left as it was";
}
