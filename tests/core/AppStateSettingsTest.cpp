/*
 * Checks how AppState compares a typed password with the stored one and how it switches to another
 * data folder, using real files and databases. The folder tests unlock a diary with setUpDiary,
 * store entries, and send the switch through changeFolder, which turns the asynchronous result
 * into a plain Outcome. The helpers prepare target folders or block the preferences, and these
 * conditions must be in place before the switch is asked for. What follows is compared on several
 * levels: the state held in memory, the stored settings and the files on disk.
 */
#include "Error.h"
#include "crypto/DataEncryption.h"
#include "crypto/MasterKeyManager.h"
#include "services/SettingsService.h"
#include "state/AppState.h"
#include "storage/DiaryKeys.h"
#include "storage/DiaryStore.h"
#include "storage/Sqlite.h"
#include "support/DiaryFixture.h"
#include "support/TestEnv.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using FolderChange = AppState::FolderChange;

class AppStateSettingsTest : public DiaryFixture {};

// The outcome of a folder change: its verdict, or the text of its failure.
struct Outcome {
    // Holds a value exactly when the future finished without throwing. A refusal such as NotADiary
    // is a verdict too, not a failure.
    std::optional<FolderChange> verdict;
    QString failure;
};

Outcome changeFolder(AppState &state, const QString &folder) {
    QFuture<FolderChange> future = state.changeDataDirectory(folder);
    // Waiting this way keeps the event loop running, so work queued to this thread can still
    // complete; blocking on the future at once would stop it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 60000));
    try {
        // Rethrows an exception stored in the future, which is how a failed change reaches the
        // catch below.
        future.waitForFinished();
        return {future.result(), {}};
    } catch (const std::exception &e) {
        return {std::nullopt, errorText(e)};
    }
}

QStringList titles(const AppState &state) {
    QStringList list;
    for (const EntrySummary &e : state.entries())
        list << e.title();
    // Sorted so that comparisons don't depend on the list's own order; expected lists must
    // therefore be alphabetical, "first home, eve" before "first home, today".
    list.sort();
    return list;
}

QByteArray digestOf(const QString &path) {
    QFile f(path);
    // An unreadable file gives an empty array, which differs from the digest of an empty file:
    // that one still has 32 bytes.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Every file under a folder with a digest of its bytes: what "nothing moved or deleted" means.
QMap<QString, QByteArray> filesUnder(const QString &folder) {
    // Keyed by file name, so comparing two maps shows an added or missing file as well as changed
    // bytes.
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files))
        files.insert(name, digestOf(dir.filePath(name)));
    return files;
}

// A diary file like the program writes, with one entry enciphered under a key of its own.
void writeForeignDiary(const QString &folder) {
    QDir().mkpath(folder);
    SqliteDatabase db(folder + "/diary.db");
    db.exec("CREATE TABLE diary_entries (id INTEGER PRIMARY KEY AUTOINCREMENT, date TEXT NOT "
            "NULL, title TEXT, content TEXT, created_at TEXT NOT NULL, updated_at TEXT NOT NULL)");
    db.setUserVersion(1);
    // The key lives only in this function and is stored nowhere, so the row below is properly
    // enciphered yet unreadable with the key of the diary under test.
    const SecureBytes other = MasterKeyManager::_generateMasterKey();
    auto insert = db.prepare("INSERT INTO diary_entries (date, title, content, created_at, "
                             "updated_at) VALUES (?, ?, ?, ?, ?)");
    const QString date = "2024-03-01T00:00:00.000";
    insert.bind(1, date)
        .bind(2, DataEncryption::encryptData("theirs", other))
        .bind(3, DataEncryption::encryptData(kDoc, other))
        .bind(4, date)
        .bind(5, date);
    insert.step();
}

// Puts a plain file where the configuration folder was, so no file can be created beneath that
// path. Call it after setUpDiary and the first saves, which need working preferences. A failed
// ASSERT here leaves only this helper, not the calling test.
void breakPreferencesWrites() {
    ASSERT_TRUE(QDir(TestEnv::configDir()).removeRecursively());
    QFile blocker(TestEnv::configDir());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
}

} // namespace

TEST_F(AppStateSettingsTest, checkCurrentPassword_acceptsOnlyTheStoredPassword) {
    auto state = setUpDiary("secret1");
    const struct {
        QString typed;
        // The near misses differ in one character, in case, or by a trailing space, so trimming or
        // folding the input would fail a row.
        bool expected;
    } rows[] = {{"secret1", true},
                {"secret2", false},
                {"Secret1", false},
                {"", false},
                {"secret1 ", false}};
    for (const auto &row : rows)
        EXPECT_EQ(await(state->checkCurrentPassword(row.typed)), row.expected)
            << row.typed.toStdString();
}

TEST_F(AppStateSettingsTest, emptyFolder_savesTheOpenEntryWhereItWasThenShowsTheEmptyDiary) {
    auto state = setUpDiary();
    write(*state, day(2025, 1, 2), "older");
    state->saveCurrentEntry();
    // Typed and not yet saved when the folder is changed.
    write(*state, day(2025, 1, 6), "typed just now");
    // Taken before the switch: afterwards rowCount() looks at the new folder's diary, and the old
    // file has to be opened by its path.
    const QString oldFile = diaryFile();
    const QString other = TestEnv::root() + "/elsewhere";
    QDir().mkpath(other);

    const Outcome outcome = changeFolder(*state, other);
    ASSERT_EQ(outcome.verdict, FolderChange::Switched) << outcome.failure.toStdString();
    EXPECT_EQ(state->settings().dataDirectory, other);
    EXPECT_EQ(SettingsService::getSettings().dataDirectory, other) << "stored, not only held";
    EXPECT_TRUE(state->entries().isEmpty());
    EXPECT_FALSE(state->hasEntryForDay(QDate(2025, 1, 2)));
    ASSERT_TRUE(state->currentEntry().has_value());
    EXPECT_EQ(state->currentEntry()->date(), day(2025, 1, 6));
    // The day stays selected, but its entry starts without an id, because an id from the old file
    // would name a row that the new file doesn't have.
    EXPECT_FALSE(state->currentEntry()->id().has_value());
    EXPECT_TRUE(state->currentEntry()->title().isEmpty());
    EXPECT_TRUE(QFile::exists(other + "/diary.db"));
    EXPECT_EQ(DiaryKeys::readFile(other + "/diary.db"), PasswordVault::readSecrets())
        << "the new file carries the key";

    // The typed entry went to the old file, which is where it stays.
    EXPECT_EQ(rowCount(), 0);
    // Read-only, so that the check itself cannot alter the old diary. It should hold two rows:
    // "older", saved explicitly, and "typed just now", saved by the switch.
    SqliteDatabase old(oldFile, SqliteDatabase::Mode::ReadOnly);
    auto count = old.prepare("SELECT COUNT(*) FROM diary_entries");
    count.step();
    EXPECT_EQ(count.value(0).toInt(), 2);

    // What is written now goes to the new folder.
    write(*state, day(2025, 1, 6), "new home");
    EXPECT_EQ(state->saveCurrentEntry(), AppState::SaveResult::Stored);
    EXPECT_EQ(rowCount(), 1);
}

TEST_F(AppStateSettingsTest, folderWithThisKeysDiary_switchesToItsEntriesAndDay) {
    auto state = setUpDiary();
    write(*state, day(2025, 1, 6), "first home, today");
    state->saveCurrentEntry();
    write(*state, day(2024, 12, 24), "first home, eve");
    state->saveCurrentEntry();
    // Writing the December entry left that day open. Going back to 6 January makes it the day
    // selected when the folder changes.
    state->loadEntryForDate(day(2025, 1, 6));
    const QString first = dataDir;
    const QString second = TestEnv::root() + "/second";
    QDir().mkpath(second);

    // The second folder is still empty, so this switch starts a diary there under the same key,
    // which the return to the first folder relies on.
    ASSERT_EQ(changeFolder(*state, second).verdict, FolderChange::Switched);
    write(*state, day(2025, 1, 3), "second home");
    state->saveCurrentEntry();
    // The second diary has nothing on this day, so the title expected after the return can only
    // come from the first diary's file.
    state->loadEntryForDate(day(2025, 1, 6));
    EXPECT_EQ(titles(*state), QStringList{"second home"});

    ASSERT_EQ(changeFolder(*state, first).verdict, FolderChange::Switched);
    EXPECT_EQ(state->settings().dataDirectory, first);
    EXPECT_EQ(titles(*state), (QStringList{"first home, eve", "first home, today"}));
    EXPECT_TRUE(state->hasEntryForDay(QDate(2024, 12, 24)));
    EXPECT_FALSE(state->hasEntryForDay(QDate(2025, 1, 3)));
    ASSERT_TRUE(state->currentEntry().has_value());
    EXPECT_EQ(state->currentEntry()->title(), "first home, today") << "the selected day reopened";
}

// A folder this key cannot read is refused as it stands: nothing is written there, the setting
// and the open diary stay.
TEST_F(AppStateSettingsTest, foldersThatCannotBeTaken_areRefusedAndLeftAsTheyAre) {
    const struct {
        const char *name;
        std::function<void(const QString &)> make;
        // The three folders fail at different depths: a sound diary under a foreign key, a file
        // that isn't SQLite, and a valid SQLite database without the diary table.
        FolderChange expected;
    } rows[] = {
        {"another key's diary", writeForeignDiary, FolderChange::LockedWithAnotherKey},
        {"not a database",
         [](const QString &folder) {
             QDir().mkpath(folder);
             QFile f(folder + "/diary.db");
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("these are my notes, not a database\n");
         },
         FolderChange::NotADiary},
        {"a database of something else",
         [](const QString &folder) {
             QDir().mkpath(folder);
             SqliteDatabase(folder + "/diary.db").exec("CREATE TABLE recipes (name TEXT)");
         },
         FolderChange::NotADiary},
    };
    // One state serves all the rows, so each refusal must also leave it fit for the next attempt.
    auto state = setUpDiary();
    write(*state, day(2025, 1, 6), "mine");
    state->saveCurrentEntry();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString folder = TestEnv::root() + "/" + QString::fromLatin1(row.name);
        row.make(folder);
        // Taken after the folder is made and before the switch, so any difference later comes from
        // the attempt, including a side file left next to diary.db.
        const auto before = filesUnder(folder);

        const Outcome outcome = changeFolder(*state, folder);
        // An exception leaves the verdict empty and fails here too: these folders must be refused
        // with a reason, not by throwing.
        EXPECT_EQ(outcome.verdict, row.expected) << outcome.failure.toStdString();
        EXPECT_EQ(state->settings().dataDirectory, dataDir);
        EXPECT_EQ(SettingsService::getSettings().dataDirectory, dataDir);
        EXPECT_EQ(titles(*state), QStringList{"mine"});
        EXPECT_EQ(state->currentEntry()->title(), "mine");
        EXPECT_EQ(filesUnder(folder), before);
        EXPECT_EQ(rowCount(), 1) << "the open diary is still the one in use";
    }
}

TEST_F(AppStateSettingsTest, aSettingThatCannotBeStored_leavesTheOldFolderInUse) {
    auto state = setUpDiary();
    write(*state, day(2025, 1, 6), "mine");
    state->saveCurrentEntry();
    const QString other = TestEnv::root() + "/elsewhere";
    QDir().mkpath(other);
    // Comes last in the preparation, so the diary is open and its entry stored before the setting
    // becomes impossible to write.
    breakPreferencesWrites();

    const Outcome outcome = changeFolder(*state, other);
    EXPECT_FALSE(outcome.verdict.has_value());
    EXPECT_FALSE(outcome.failure.isEmpty());
    EXPECT_EQ(state->settings().dataDirectory, dataDir) << "the held settings went back too";
    EXPECT_EQ(titles(*state), QStringList{"mine"});
    // The target folder must not be left with a new diary that no setting points to.
    EXPECT_FALSE(QFile::exists(other + "/diary.db"));
    // A day without a row makes this save an insert, so the count goes from 1 to 2 and proves that
    // the old file still takes writes.
    write(*state, day(2025, 1, 7), "still here");
    EXPECT_EQ(state->saveCurrentEntry(), AppState::SaveResult::Stored);
    EXPECT_EQ(rowCount(), 2);
}
