#include "storage/DiaryStore.h"
#include "Error.h"
#include "crypto/DataEncryption.h"
#include "models/Day.h"
#include "platform/PreferencesStore.h"
#include "services/SettingsService.h"
#include "state/AppState.h"
#include "storage/DiaryLock.h"
#include "storage/Sqlite.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

SecureBytes keyOf(char fill) {
    return SecureBytes(QByteArray(32, fill));
}

QDateTime at(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
}

DiaryEntry entry(const QDateTime &date, const QString &title, const QString &content,
                 const QDateTime &created = {}) {
    const QDateTime c = created.isValid() ? created : date.addSecs(3600);
    return DiaryEntry(std::nullopt, date, title, content, c, c);
}

class DiaryStoreTest : public ::testing::Test {
protected:
    void SetUp() override { dataDir = TestEnv::root() + "/data/diary-folder"; }

    // The store of the test's folder, opened at first use under the key 'k'.
    DiaryStore &open() {
        if (!store)
            openWith(keyOf('k'));
        return *store;
    }
    // The file opened again under another key (or with tags required), as a new unlock would.
    DiaryStore &openWith(const SecureBytes &key,
                         DiaryLoader::Tags tags = DiaryLoader::Tags::Optional) {
        store.reset();
        store = std::make_unique<DiaryStore>(dataDir + "/diary.db", key, tags);
        return *store;
    }
    // A raw row, as an older version or a damaged file would have left it.
    void insertRaw(const QString &date, const QVariant &title, const QVariant &content,
                   const QString &created = "2024-01-01T00:00:00.000") {
        auto stmt = open().database().prepare(
            "INSERT INTO diary_entries (date, title, content, created_at, updated_at) "
            "VALUES (?, ?, ?, ?, ?)");
        stmt.bind(1, date).bind(2, title).bind(3, content).bind(4, created).bind(5, created);
        stmt.step();
    }
    QVariantMap rawRow(qint64 id) {
        auto stmt = open().database().prepare(
            "SELECT title, content, date, mac FROM diary_entries WHERE id = ?");
        stmt.bind(1, id);
        EXPECT_TRUE(stmt.step());
        return {{"title", stmt.value(0)},
                {"content", stmt.value(1)},
                {"date", stmt.value(2)},
                {"mac", stmt.isNull(3) ? QVariant() : QVariant(stmt.bytes(3).toByteArray())}};
    }
    void setRaw(qint64 id, const QString &column, const QString &value) {
        auto stmt = open().database().prepare(
            QStringLiteral("UPDATE diary_entries SET %1 = ? WHERE id = ?").arg(column));
        stmt.bind(1, value).bind(2, id);
        stmt.step();
    }
    // The settings screen's clearing, run by a state that has not opened the diary: the rows
    // go even then, and so do the stored secrets and the copies of damaged files.
    void clearAllDataWhileLocked() {
        store.reset();
        SettingsService::saveSettings(AppSettings().copyWith({.dataDirectory = dataDir}));
        AppState state;
        state.loadSettingsEarly();
        state.clearAllData();
        EXPECT_FALSE(state.holdsKey());
    }

    QString dataDir;
    std::unique_ptr<DiaryStore> store;
};

} // namespace

TEST_F(DiaryStoreTest, freshDataDirectory_createsOwnerOnlyFileWithSchema) {
    EXPECT_TRUE(open().getAllEntries().isEmpty());
    const QString path = dataDir + "/diary.db";
    EXPECT_EQ(open().path(), path);
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(QFileInfo(path).permissions() & 0x0777,
              QFileDevice::ReadUser | QFileDevice::WriteUser);
    // Both folders made here are owner-only; the existing parent keeps its mode.
    EXPECT_EQ(QFileInfo(dataDir).permissions() & 0x0777,
              QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);

    auto &db = open().database();
    EXPECT_EQ(db.userVersion(), 3);
    auto stmt = db.prepare("SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name IN "
                           "('diary_entries', 'attachments') ORDER BY name");
    ASSERT_TRUE(stmt.step());
    EXPECT_EQ(stmt.value(0), "attachments");
    EXPECT_TRUE(
        stmt.value(1).toString().contains("FOREIGN KEY (entry_id) REFERENCES diary_entries (id)"));
    ASSERT_TRUE(stmt.step());
    EXPECT_EQ(
        stmt.value(1).toString(),
        "CREATE TABLE diary_entries (\n        id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
        "        date TEXT NOT NULL,\n        title TEXT,\n        content TEXT,\n"
        "        created_at TEXT NOT NULL,\n        updated_at TEXT NOT NULL\n      , mac BLOB)");
}

// A file written before tags keeps its rows and its columns, and gains only the nullable tag
// column, which a program of the first version reads and writes around.
TEST_F(DiaryStoreTest, aFileOfTheFirstVersionGainsTheTagColumnAndKeepsItsRows) {
    ASSERT_TRUE(QDir().mkpath(dataDir));
    {
        SqliteDatabase old(dataDir + "/diary.db");
        old.exec("CREATE TABLE diary_entries (id INTEGER PRIMARY KEY AUTOINCREMENT, date TEXT NOT "
                 "NULL, title TEXT, content TEXT, created_at TEXT NOT NULL, updated_at TEXT NOT "
                 "NULL)");
        old.exec("CREATE TABLE attachments (id INTEGER PRIMARY KEY AUTOINCREMENT, entry_id "
                 "INTEGER NOT NULL, file_path TEXT NOT NULL, file_type TEXT NOT NULL, file_size "
                 "INTEGER NOT NULL, created_at TEXT NOT NULL)");
        old.exec("INSERT INTO diary_entries (date, title, content, created_at, updated_at) VALUES "
                 "('2024-03-05T00:00:00.000', 'kept', '', '2024-03-05T00:00:00.000', "
                 "'2024-03-05T00:00:00.000')");
        old.setUserVersion(1);
    }
    const auto all = open().getAllEntries();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all.first().title(), "kept");
    auto &db = open().database();
    EXPECT_EQ(db.userVersion(), 3);
    auto columns =
        db.prepare("SELECT name, type, \"notnull\" FROM pragma_table_info('diary_entries')");
    QStringList names;
    while (columns.step())
        names << columns.value(0).toString();
    EXPECT_EQ(names,
              (QStringList{"id", "date", "title", "content", "created_at", "updated_at", "mac"}));
    EXPECT_FALSE(rawRow(all.first().id().value())["mac"].isValid());
}

// AES-CTR lets a bit flipped in the ciphertext flip the same bit of the text, and nothing in
// the cipher notices: before tags the changed text was shown as the person's own, and the
// next save wrote over the row.
TEST_F(DiaryStoreTest, aFlippedCiphertextBitMakesTheRowDamagedAndNothingWritesOverIt) {
    openWith(keyOf('k'));
    const qint64 id =
        open().insertEntry(entry(at(2024, 3, 5), "accounts", R"([{"insert":"pay Bob 10\n"}])"));
    ASSERT_EQ(rawRow(id)["mac"].toByteArray().size(), 32);
    const QString content = rawRow(id)["content"].toString();
    QByteArray cipher = QByteArray::fromBase64(content.mid(25).toLatin1());
    cipher[0] = char(cipher[0] ^ 0x01);
    const QString flipped = content.left(25) + QString::fromLatin1(cipher.toBase64());
    ASSERT_NE(DataEncryption::decryptData(flipped, keyOf('k')), R"([{"insert":"pay Bob 10\n"}])")
        << "the cipher alone deciphers the changed text without a word";
    setRaw(id, "content", flipped);

    EXPECT_FALSE(open().getEntryById(id));
    EXPECT_FALSE(open().getEntryByDate(at(2024, 3, 5)));
    EXPECT_TRUE(open().getAllEntries().isEmpty());
    const DiaryEntry edit = entry(at(2024, 3, 5), "accounts", "typed later").copyWith({.id = id});
    EXPECT_EQ(open().updateEntry(edit), 0) << "the caller stores the edit as a new row";
    EXPECT_EQ(rawRow(id)["content"], flipped);
}

// Before every row is tagged, rows of older versions read as they did; after, a row without a
// tag is not the person's, whatever its form, while the program's own rows read as before.
TEST_F(DiaryStoreTest, onceEveryRowIsTaggedAnUntaggedRowIsDamaged) {
    openWith(keyOf('k'));
    insertRaw("2024-03-05T00:00:00.000", "planted plain", "");
    insertRaw("2024-03-06T00:00:00.000", DataEncryption::encryptData("planted", keyOf('k')), "");
    const qint64 own = open().insertEntry(entry(at(2024, 3, 7), "own", "x"));
    EXPECT_EQ(open().getAllEntries().size(), 3);

    openWith(keyOf('k'), DiaryLoader::Tags::Required); // every row was tagged at this unlock
    DiaryEntry stored = open().getEntryById(own).value();
    EXPECT_EQ(open().updateEntry(stored.copyWith({.title = QString("own, edited")})), 1);
    const auto all = open().getAllEntries();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all.first().title(), "own, edited");
    EXPECT_FALSE(open().getEntryByDate(at(2024, 3, 5)));
    EXPECT_FALSE(open().getEntryByDate(at(2024, 3, 6)));
    EXPECT_EQ(open().getEntryByDate(at(2024, 3, 7))->title(), "own, edited");
}

TEST_F(DiaryStoreTest, emptyDataDirectoryUsesDocumentsDiaryFolder) {
    EXPECT_EQ(DiaryStore::pathFor(""), TestEnv::documentsDir() + "/diary/diary.db");
    EXPECT_EQ(DiaryStore::pathFor(dataDir), dataDir + "/diary.db");
}

TEST_F(DiaryStoreTest, enciphersFieldsAndReadsThemBack) {
    openWith(keyOf('k'));
    const QString hostile = "'); DROP TABLE diary_entries; --";
    const qint64 id =
        open().insertEntry(entry(at(2024, 3, 5), hostile, R"([{"insert":"한국어 text\n"}])"));
    const QVariantMap raw = rawRow(id);
    EXPECT_TRUE(DataEncryption::isEncrypted(raw["title"].toString()));
    EXPECT_EQ(DataEncryption::decryptData(raw["content"].toString(), keyOf('k')),
              R"([{"insert":"한국어 text\n"}])");
    EXPECT_EQ(raw["date"], "2024-03-05T00:00:00.000");

    const auto read = open().getEntryByDate(at(2024, 3, 5, 17, 30));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->id(), id);
    EXPECT_EQ(read->title(), hostile);
    EXPECT_EQ(open().getAllEntries().size(), 1);
}

TEST_F(DiaryStoreTest, sameDayRowsAndLookupByDay) {
    openWith(keyOf('k'));
    open().insertEntry(entry(at(2024, 3, 5), "older", "", at(2024, 3, 5, 8)));
    const qint64 newer = open().insertEntry(entry(at(2024, 3, 5), "newer", "", at(2024, 3, 5, 9)));
    insertRaw("2024-03-06T15:45:00.000", "afternoon", "", "2024-03-06T15:45:00.000");

    EXPECT_EQ(open().getAllEntries().size(), 3);
    EXPECT_EQ(open().getEntryByDate(at(2024, 3, 5))->id(), newer);
    EXPECT_EQ(open().getEntryByDate(at(2024, 3, 6))->title(), "afternoon");
    EXPECT_FALSE(open().getEntryByDate(at(2024, 3, 7)));
    const auto all = open().getAllEntries();
    EXPECT_EQ(all.first().title(), "afternoon"); // newest creation first
}

TEST_F(DiaryStoreTest, plainRowsStayReadableUnderAKey) {
    // Before the mend a plain value holding ":" (every JSON document does) failed to decipher
    // and the row vanished from the diary.
    openWith(keyOf('k'));
    insertRaw("2024-03-05T00:00:00.000", "Monday", "");
    insertRaw("2024-03-06T00:00:00.000", "Tuesday", R"([{"insert":"a: b, c: d\n"}])");
    const auto all = open().getAllEntries();
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(open().getEntryByDate(at(2024, 3, 6))->contentText(),
              R"([{"insert":"a: b, c: d\n"}])");
    EXPECT_EQ(open().getEntryByDate(at(2024, 3, 5))->title(), "Monday");
}

TEST_F(DiaryStoreTest, rowsOfAnotherKeyAreLeftOut) {
    openWith(keyOf('a'));
    open().insertEntry(entry(at(2024, 3, 5), "mine", "x"));
    openWith(keyOf('b'));
    open().insertEntry(entry(at(2024, 3, 6), "other", "y"));
    const auto all = open().getAllEntries();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all.first().title(), "other");
    EXPECT_FALSE(open().getEntryByDate(at(2024, 3, 5)));
}

// Nothing is ever written unenciphered: a store opens only under a whole master key, so there
// is no way to write through one without it (a missing key once stored the diary in plain).
TEST_F(DiaryStoreTest, withoutAWholeKeyNothingOpensAndNothingIsWritten) {
    for (const qsizetype size : {0, 16, 31, 33}) {
        SCOPED_TRACE(size);
        EXPECT_THROW(DiaryStore(dataDir + "/diary.db", SecureBytes(QByteArray(size, 'k')),
                                DiaryLoader::Tags::Optional),
                     CryptoError);
    }
    EXPECT_FALSE(QFileInfo::exists(dataDir + "/diary.db"));
}

// The store holds the diary's lock while it is open: a second holder (another process, as the
// lock sees it) is refused until the store is dropped.
TEST_F(DiaryStoreTest, holdsTheDiaryLockWhileOpen) {
    open();
    DiaryLock other(dataDir + "/diary.db");
    EXPECT_THROW(other.acquire(), StorageError);
    store.reset();
    EXPECT_NO_THROW(other.acquire());
    EXPECT_THROW(open(), StorageError);
}

TEST_F(DiaryStoreTest, oneUnreadableDateDoesNotHideTheDiary) {
    openWith(keyOf('k'));
    open().insertEntry(entry(at(2024, 3, 5), "good", "x"));
    insertRaw("garbage", "bad", "x");
    const auto all = open().getAllEntries();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all.first().title(), "good");
}

TEST_F(DiaryStoreTest, updateReportsRowsChanged) {
    openWith(keyOf('k'));
    const qint64 id = open().insertEntry(entry(at(2024, 3, 5), "a", "x"));
    const DiaryEntry stored = open().getEntryByDate(at(2024, 3, 5)).value();
    EXPECT_EQ(open().updateEntry(stored.copyWith({.title = QString("b")})), 1);
    EXPECT_EQ(open().getEntryByDate(at(2024, 3, 5))->title(), "b");
    // An id that is not in this file changes nothing and says so.
    EXPECT_EQ(open().updateEntry(stored.copyWith({.id = id + 100})), 0);
    open().deleteEntry(id + 100);
    open().deleteEntry(id);
    EXPECT_TRUE(open().getAllEntries().isEmpty());
}

TEST_F(DiaryStoreTest, anotherFolderIsAnotherFile) {
    open().insertEntry(entry(at(2024, 3, 5), "first folder", ""));
    const QString other = TestEnv::root() + "/elsewhere/deeper";
    DiaryStore elsewhere(DiaryStore::pathFor(other), keyOf('k'), DiaryLoader::Tags::Optional);
    EXPECT_TRUE(elsewhere.getAllEntries().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(other + "/diary.db"));
    EXPECT_EQ(open().getAllEntries().size(), 1);
    // Every folder made on the way is owner-only, not just the last one.
    for (const QString &made : {TestEnv::root() + "/elsewhere", other})
        EXPECT_EQ(QFileInfo(made).permissions() & 0x0777,
                  QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser)
            << made.toStdString();
}

TEST_F(DiaryStoreTest, clearAllDataRemovesRowsSecretsAndKey) {
    openWith(keyOf('k'));
    open().insertEntry(entry(at(2024, 3, 5), "a", "x"));
    PreferencesStore::instance().write(PreferencesStore::Batch()
                                           .setString(SettingsService::kPasswordKey, "rec")
                                           .setString(SettingsService::kMasterKeyKey, "wrapped")
                                           .setBool(SettingsService::kFirstRunKey, false));
    const QString path = open().path();
    clearAllDataWhileLocked();
    EXPECT_FALSE(SettingsService::hasPasswordRecord());
    EXPECT_TRUE(SettingsService::isFirstRun());
    EXPECT_FALSE(PreferencesStore::instance().contains(SettingsService::kMasterKeyKey));
    SqliteDatabase raw(path);
    auto stmt = raw.prepare("SELECT COUNT(*) FROM diary_entries");
    ASSERT_TRUE(stmt.step());
    EXPECT_EQ(stmt.value(0).toInt(), 0);
}

// The copies kept of damaged files hold the wrapped key and password record (preferences) or
// the entries (diary): clearing all data takes them too, and nothing else beside them.
TEST_F(DiaryStoreTest, clearAllDataRemovesTheCopiesKeptOfDamagedFiles) {
    const QString prefs = TestEnv::preferencesPath();
    const QString configDir = QFileInfo(prefs).absolutePath();
    QDir().mkpath(configDir);
    const auto put = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    put(prefs + ".damaged-20200101-000000", R"({"app_master_key_encrypted":"wrapped")");
    put(prefs, "{ not json");
    PreferencesStore::resetInstance();
    const QString keptNow = PreferencesStore::instance().damagedFileKeptAs();
    ASSERT_FALSE(keptNow.isEmpty());
    put(configDir + "/preferences.json.bak", "{}");

    openWith(keyOf('k'));
    open().insertEntry(entry(at(2024, 3, 5), "a", "x"));
    const QString path = open().path();
    put(path + ".damaged-20200101-000000", "entries");
    put(path + ".rebuilding", "half a file");

    clearAllDataWhileLocked();
    EXPECT_EQ(QDir(configDir).entryList({"preferences.json.damaged-*"}, QDir::Files),
              QStringList());
    EXPECT_FALSE(QFileInfo::exists(keptNow));
    EXPECT_TRUE(PreferencesStore::instance().damagedFileKeptAs().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(configDir + "/preferences.json.bak"));
    EXPECT_EQ(QDir(dataDir).entryList({"diary.db.*"}, QDir::Files), QStringList());
    EXPECT_TRUE(QFileInfo::exists(path));
}
