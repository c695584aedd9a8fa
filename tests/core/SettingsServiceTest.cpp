/*
 * The settings are one JSON string under a single key of the preference store, beside separate
 * keys for the first-run flag, the password record and the master key. The tests often write those
 * keys directly and read them through the service, to see how it treats content it would not have
 * written itself. The version is the exception among the settings: whatever is stored, a read
 * reports the one of the running build, which is why expected values are built with copyWith.
 */
#include "services/SettingsService.h"
#include "Error.h"
#include "platform/PreferencesStore.h"
#include "support/TestEnv.h"
#include "utils/VersionUtil.h"

#include "BuildConfig.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(SettingsService, emptyStore) {
    EXPECT_EQ(SettingsService::getSettings(),
              AppSettings().copyWith({.version = VersionUtil::getVersion()}));
    // A missing flag counts as a first run; a flag of the wrong type is an error instead, as the
    // last test shows.
    EXPECT_TRUE(SettingsService::isFirstRun());
    EXPECT_EQ(SettingsService::getPasswordRecord(), std::nullopt);
}

TEST(SettingsService, versionComesFromTheBuild) {
    // The asset is written from the project version at build time.
    EXPECT_EQ(VersionUtil::getVersion(), QString::fromLatin1(pennory::build::kVersion));
}

TEST(VersionUtil, blankOrMissingAssetGivesFallback) {
    const QString blank = TestEnv::root() + "/VERSION.txt";
    QFile f(blank);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(" \n\t ");
    // Closing flushes the buffered bytes. Otherwise readVersion could open a file that is still
    // empty, and the whitespace would go untested.
    f.close();
    EXPECT_EQ(VersionUtil::readVersion(blank), "1.0.0");
    EXPECT_EQ(VersionUtil::readVersion(TestEnv::root() + "/missing.txt"), "1.0.0");
}

TEST(SettingsService, unreadableSettingsGiveDefaultsAndStayStored) {
    // The first two values are not JSON objects, and "{}" is one without any fields; all three
    // read as plain defaults.
    for (const QString &stored : {QString("not json"), QString("[1]"), QString("{}")}) {
        PreferencesStore::instance().setString(SettingsService::kSettingsKey, stored);
        EXPECT_EQ(SettingsService::getSettings(),
                  AppSettings().copyWith({.version = VersionUtil::getVersion()}));
        // Reading must not write the defaults back, or the stored text would be lost for good.
        EXPECT_EQ(PreferencesStore::instance().getString(SettingsService::kSettingsKey), stored);
    }
    // A bool under this key is a wrong type in the store itself, not unreadable settings text, so
    // the error passes through to the caller instead of turning into defaults.
    PreferencesStore::instance().setBool(SettingsService::kSettingsKey, true);
    EXPECT_THROW(SettingsService::getSettings(), FormatError);
}

// One odd value used to reset every setting, the data folder included, and send the person
// back to setup beside their own diary.
TEST(SettingsService, oneBadValueCostsOnlyThatValue) {
    struct Row {
        const char *stored;
        AppSettings::Changes expected;
    };
    // Each row lists only what should differ from the defaults. A value of the wrong type is left
    // out and so keeps its default, as with isDarkTheme in the first row, while its neighbours
    // still apply. The number 1e300 has the right type but is far out of range, and comes back as
    // 60.
    const Row rows[] = {
        {R"({"dataDirectory":"/d","isDarkTheme":"yes","languageCode":"ko"})",
         {.dataDirectory = "/d", .languageCode = std::optional<QString>("ko")}},
        {R"({"dataDirectory":"/d","isDarkTheme":true,"lockTimeoutMinutes":1e300})",
         {.dataDirectory = "/d", .isDarkTheme = true, .lockTimeoutMinutes = 60}},
        {R"({"dataDirectory":"/d","windowWidth":"wide","windowHeight":700})",
         {.dataDirectory = "/d", .windowHeight = 700}},
        {R"({"dataDirectory":7,"isDarkTheme":true})", {.isDarkTheme = true}},
    };
    for (const Row &row : rows) {
        PreferencesStore::instance().setString(SettingsService::kSettingsKey, row.stored);
        EXPECT_EQ(
            SettingsService::getSettings(),
            AppSettings().copyWith(row.expected).copyWith({.version = VersionUtil::getVersion()}))
            << row.stored;
    }
}

TEST(SettingsService, storedVersionIsReplacedOnRead) {
    AppSettings s;
    s.dataDirectory = "/data";
    // Saved on purpose with a version other than the build's, so that the read below shows the
    // replacement.
    s.version = "0.9";
    s.windowWidth = 1200;
    SettingsService::saveSettings(s);
    const AppSettings read = SettingsService::getSettings();
    EXPECT_EQ(read.version, VersionUtil::getVersion());
    EXPECT_EQ(read.dataDirectory, "/data");
    EXPECT_EQ(read.windowWidth, 1200.0);
}

TEST(SettingsService, firstRunFlagAndClearAll) {
    auto &store = PreferencesStore::instance();
    SettingsService::saveSettings(AppSettings().copyWith({.dataDirectory = QString("/d")}));
    SettingsService::setFirstRunComplete();
    store.write(PreferencesStore::Batch()
                    .setString(SettingsService::kPasswordKey, "$argon2id$...")
                    .setString(SettingsService::kMasterKeyKey, "wrapped")
                    .setString("unrelated", "stays"));
    // These two checks show that the flag and the record really were stored; without them the
    // opposite results after clearAll() could hold for the wrong reason.
    EXPECT_FALSE(SettingsService::isFirstRun());
    EXPECT_TRUE(SettingsService::hasPasswordRecord());

    SettingsService::clearAll();
    // A new instance reads the file, so the checks below prove that the keys are gone from disk
    // and not just from memory.
    PreferencesStore::resetInstance();
    EXPECT_TRUE(SettingsService::isFirstRun());
    EXPECT_FALSE(SettingsService::hasPasswordRecord());
    EXPECT_FALSE(PreferencesStore::instance().contains(SettingsService::kMasterKeyKey));
    EXPECT_EQ(SettingsService::getSettings().dataDirectory, "");
    // Clearing removes the service's own keys one by one and does not empty the store, which other
    // code may share.
    EXPECT_EQ(PreferencesStore::instance().getString("unrelated"), "stays");
}

// The text "false" is neither converted to a bool nor taken for a missing flag, which would report
// a first run to someone who already has a diary.
TEST(SettingsService, nonBoolFirstRunFlagIsAFailure) {
    PreferencesStore::instance().setString(SettingsService::kFirstRunKey, "false");
    EXPECT_THROW(SettingsService::isFirstRun(), FormatError);
}
