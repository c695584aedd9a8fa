/*
 * Each test drives the preference store against a real file in the test environment's folders,
 * then checks both what lies on disk and what the store answers. Loading happens when the shared
 * instance is first asked for, so a test that prepares a damaged or unreadable file must do so
 * before its first call to instance(). Dropping the instance with resetInstance() makes the next
 * one load from disk, which is how a stored value is told apart from one merely held in memory.
 */
#include "platform/PreferencesStore.h"
#include "Error.h"
#include "support/LogCapture.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {
// A file that cannot be opened gives the same empty bytes as an empty file, so callers compare
// against content that is not empty.
QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// The ASSERT inside needs a void function and leaves only this helper: the calling test runs on
// after a failure here. The bytes are flushed when f goes out of scope, so the file is complete
// once the call returns.
void writeFile(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

TEST(PreferencesStore, writesFlatJsonAndReadsItBack) {
    auto &store = PreferencesStore::instance();
    EXPECT_EQ(store.filePath(), TestEnv::preferencesPath());
    store.setString("app_settings", "{\"a\":1}");
    store.setBool("is_first_run", false);

    // The settings value is compared as a string: its JSON is kept as escaped text inside the
    // outer object, not as a nested object.
    const auto doc = nlohmann::json::parse(readFile(TestEnv::preferencesPath()).toStdString());
    EXPECT_EQ(doc["app_settings"], "{\"a\":1}");
    EXPECT_EQ(doc["is_first_run"], false);

    // Without this the reads below could be answered from memory and would prove nothing about the
    // file.
    PreferencesStore::resetInstance();
    auto &reread = PreferencesStore::instance();
    EXPECT_EQ(reread.getString("app_settings"), "{\"a\":1}");
    EXPECT_EQ(reread.getBool("is_first_run"), false);
    EXPECT_EQ(reread.getString("missing"), std::nullopt);
}

TEST(PreferencesStore, ownerOnlyPermissionsAndNoTemporaryLeftBehind) {
    PreferencesStore::instance().setString("k", "v");
    const QFileInfo file(TestEnv::preferencesPath());
    // Qt gives each class of user one hex digit, and 0x0777 keeps those for user, group and others
    // while dropping the separate owner digit. Equality therefore also demands that group and
    // others have no rights: 0x0600 for the file, 0x0700 for the folder.
    EXPECT_EQ(file.permissions() & 0x0777, QFileDevice::ReadUser | QFileDevice::WriteUser);
    const QFileInfo dir(TestEnv::configDir());
    EXPECT_EQ(dir.permissions() & 0x0777,
              QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    EXPECT_EQ(QDir(TestEnv::configDir()).entryList(QDir::Files), QStringList{"preferences.json"});
}

TEST(PreferencesStore, aWriteCutOffByACrashIsRemovedAndNothingElse) {
    PreferencesStore::instance().setString("k", "v");
    const QString folder = TestEnv::configDir();
    // Near misses that must survive: longer or shorter endings, seven characters instead of six,
    // and a six-character ending on another file's name. Only preferences.json.AbC123 has both the
    // right base name and the right length.
    const QStringList others{"preferences.json.damaged-20250101-090000", "preferences.json.bak",
                             "preferences.json.AbC1234", "other.json.AbC123"};
    for (const QString &name : others + QStringList{"preferences.json.AbC123"})
        writeFile(folder + "/" + name, "{\"k\":\"secret\"}");
    PreferencesStore::instance().removeUnfinishedWrites();
    QStringList expected = others + QStringList{"preferences.json"};
    // The folder listing comes back sorted by name, so the expected list has to be in the same
    // order.
    expected.sort();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), expected);
    EXPECT_EQ(PreferencesStore::instance().getString("k"), "v");
}

// Asking for the wrong type throws instead of converting or reporting the key as missing: the
// string "true" is not a bool. The failed read leaves the value as it was.
TEST(PreferencesStore, typesAreNotConfused) {
    auto &store = PreferencesStore::instance();
    store.write(PreferencesStore::Batch().setString("s", "true").setBool("b", true));
    EXPECT_THROW(store.getBool("s"), FormatError);
    EXPECT_THROW(store.getString("b"), FormatError);
    EXPECT_EQ(store.getString("s"), "true");
}

TEST(PreferencesStore, batchWritesAndRemovesTogether) {
    auto &store = PreferencesStore::instance();
    store.write(
        PreferencesStore::Batch().setString("a", "1").setString("b", "2").setBool("c", true));
    // The second batch does not mention c, which must survive: a batch changes the keys it names
    // and leaves the rest.
    store.write(PreferencesStore::Batch().remove("a").setString("b", "3"));
    PreferencesStore::resetInstance();
    auto &reread = PreferencesStore::instance();
    EXPECT_FALSE(reread.contains("a"));
    EXPECT_EQ(reread.getString("b"), "3");
    EXPECT_EQ(reread.getBool("c"), true);
}

TEST(PreferencesStore, damagedFileIsKeptAsideAndStoreStartsEmpty) {
    // Four kinds of damage: text that is no JSON, JSON that is no object, an object whose value is
    // neither string nor bool, and a string cut off before its closing quote.
    for (const QByteArray &damaged :
         {QByteArray("{not json"), QByteArray("[1,2]"), QByteArray("{\"k\":5}"),
          QByteArray("{\"app_password\":\"$argon2id$v=19$m=65536,t=2,p=1$c2VjcmV0cmVjb3Jk")}) {
        // Each round needs a clean folder, since a copy kept from the round before would make the
        // count below 2 instead of 1.
        TestEnv::resetForTest();
        writeFile(TestEnv::preferencesPath(), damaged);
        // The capture must exist before instance() is called, because the file is parsed, and its
        // damage logged, in that call.
        LogCapture log;
        auto &store = PreferencesStore::instance();
        EXPECT_FALSE(store.contains("k"));
        const QStringList aside =
            QDir(TestEnv::configDir()).entryList({"preferences.json.damaged-*"}, QDir::Files);
        ASSERT_EQ(aside.size(), 1) << damaged.toStdString();
        EXPECT_EQ(store.damagedFileKeptAs(), TestEnv::configDir() + "/" + aside.first());
        // The parser's message quotes what it read last: none of it may reach the log.
        EXPECT_FALSE(log.all().contains("c2VjcmV0cmVjb3Jk")) << log.all().toStdString();
        EXPECT_EQ(readFile(TestEnv::configDir() + "/" + aside.first()), damaged);
        // The next write makes a fresh file without touching the kept copy.
        store.setString("k", "v");
        EXPECT_EQ(readFile(TestEnv::configDir() + "/" + aside.first()), damaged);
    }
}

// Reading may fail for reasons that say nothing about the file (permissions, a folder in its
// place): it used to be moved aside like a damaged one, and setup then made a new key beside
// the old diary.
TEST(PreferencesStore, fileThatCannotBeReadIsAnErrorAndStaysWhereItIs) {
    QDir().mkpath(TestEnv::preferencesPath()); // a folder where the file should be
    EXPECT_THROW(PreferencesStore::instance(), StorageError);
    EXPECT_TRUE(QFileInfo(TestEnv::preferencesPath()).isDir());
    // AllEntries matters here: what might have been moved aside is a folder, and QDir::Files would
    // not list it.
    EXPECT_TRUE(QDir(TestEnv::configDir()).entryList({"*.damaged-*"}, QDir::AllEntries).isEmpty());
}

TEST(PreferencesStore, failedWriteReachesCallerAndKeepsMemoryInLine) {
    // A regular file where the folder should be: the write cannot succeed, even as root.
    const QString blocker = TestEnv::root() + "/blocker";
    writeFile(blocker, "x");
    // A separate store, not the shared instance, so that its path can lie below the blocker.
    // Constructing it must succeed; only the write fails.
    PreferencesStore store(blocker + "/preferences.json");
    EXPECT_THROW(store.setString("k", "v"), StorageError);
    // The value that failed to reach the disk must not stay in memory either, or callers would see
    // a setting that is gone at the next start.
    EXPECT_FALSE(store.contains("k"));
}
