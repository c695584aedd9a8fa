/*
 * Checks how settings are written as JSON, read back and copied with changes. Two readers are
 * compared: fromJson throws FormatError on a value of the wrong type, while
 * fromJsonKeepingWhatReads gives that one key its default and keeps the rest. Numbers outside
 * their range are clamped rather than refused. The tests share no state, so their order does not
 * matter.
 */
#include "models/AppSettings.h"
#include "Error.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using json = nlohmann::ordered_json;

TEST(AppSettings, defaultsToJson_allKeysInOrder) {
    // The whole text is compared, so a key that is added, dropped, renamed or moved fails here, as
    // does a changed default. Absent optional values are still written, as null.
    EXPECT_EQ(
        AppSettings::defaultSettings().toJsonText(),
        R"({"dataDirectory":"","isDarkTheme":false,"lockTimeoutMinutes":15,)"
        R"("isAppLockEnabled":true,"lastSelectedDate":null,"version":"1.0.0",)"
        R"("createdBy":"Korvent.app","languageCode":null,"windowWidth":null,"windowHeight":null,)"
        R"("loadRemotePictures":false,"backupFolder":null,"backupKeepDaily":7,)"
        R"("backupKeepWeekly":4,"backupKeepMonthly":12,"lastBackupDate":null})");
}

TEST(AppSettings, backupKeys_readWithDefaultsAndBounds) {
    struct Case {
        const char *text;
        std::optional<QString> folder;
        int daily, weekly, monthly;
        std::optional<QString> lastDay;
    };
    // In the second row 24.7 is cut to 24, and a stored 0 stays 0 instead of turning into the
    // default of 4. In the third, -5 becomes 0, while 1e15 and 18446744073709551615, which fits no
    // signed 64-bit integer, both become kMaxKeepCount.
    const Case cases[] = {
        // Settings from before backups existed.
        {R"({"dataDirectory":"/d"})", std::nullopt, 7, 4, 12, std::nullopt},
        {R"({"dataDirectory":"/d","backupFolder":"/b","backupKeepDaily":3,"backupKeepWeekly":0,)"
         R"("backupKeepMonthly":24.7,"lastBackupDate":"2025-03-01"})",
         QString("/b"), 3, 0, 24, QString("2025-03-01")},
        // Out of range counts are brought into range, never wrapped.
        {R"({"dataDirectory":"/d","backupKeepDaily":-5,"backupKeepWeekly":1e15,)"
         R"("backupKeepMonthly":18446744073709551615})",
         std::nullopt, 0, AppSettings::kMaxKeepCount, AppSettings::kMaxKeepCount, std::nullopt},
    };
    for (const Case &c : cases) {
        const AppSettings s = AppSettings::fromJson(json::parse(c.text));
        EXPECT_EQ(s.backupFolder, c.folder) << c.text;
        EXPECT_EQ(s.backupKeepDaily, c.daily) << c.text;
        EXPECT_EQ(s.backupKeepWeekly, c.weekly) << c.text;
        EXPECT_EQ(s.backupKeepMonthly, c.monthly) << c.text;
        EXPECT_EQ(s.lastBackupDate, c.lastDay) << c.text;
        // Values that were cut or clamped on the first read must come through a second write and
        // read unchanged.
        EXPECT_EQ(AppSettings::fromJson(s.toJson()), s) << c.text;
    }
    // A mistyped count costs only that key when the store reads what it can.
    const AppSettings kept = AppSettings::fromJsonKeepingWhatReads(json::parse(
        R"({"dataDirectory":"/d","backupKeepDaily":"9","backupFolder":"/b","isDarkTheme":true})"));
    // The string "9" is not converted to a number: the count falls back to 7, and the keys after
    // it are still read.
    EXPECT_EQ(kept.backupKeepDaily, 7);
    EXPECT_EQ(kept.backupFolder, "/b");
    EXPECT_TRUE(kept.isDarkTheme);
}

TEST(AppSettings, copyWith_backupFolderClearsOnlyWhenGivenAsAbsent) {
    // A field left out of the braces keeps its old value, while an empty std::optional<QString>
    // clears it.
    const AppSettings s = AppSettings().copyWith({.backupFolder = QString("/b")});
    EXPECT_EQ(s.copyWith({.isDarkTheme = true}).backupFolder, "/b");
    EXPECT_FALSE(s.copyWith({.backupFolder = std::optional<QString>()}).backupFolder);
}

TEST(AppSettings, windowSizeWrittenWithDecimalPoint) {
    // The width is given as the integer 1200 but has to be written as 1200.0, so a whole size
    // still reads as a floating-point number.
    const AppSettings s = AppSettings().copyWith({.windowWidth = 1200, .windowHeight = 800.5});
    const QString text = s.toJsonText();
    EXPECT_TRUE(text.contains("\"windowWidth\":1200.0")) << text.toStdString();
    EXPECT_TRUE(text.contains("\"windowHeight\":800.5"));
}

TEST(AppSettings, fromJson_defaultsAndConversions) {
    AppSettings s = AppSettings::fromJson(json::parse(R"({"dataDirectory":"/d"})"));
    AppSettings expected;
    expected.dataDirectory = "/d";
    EXPECT_EQ(s, expected);

    // One text covers several rules: 7.9 is cut to 7, the integer 1024 is read as a double, "xx"
    // is kept without being refused, null for a bool gives the default, and an unknown key is
    // ignored.
    s = AppSettings::fromJson(json::parse(
        R"({"dataDirectory":"/d","lockTimeoutMinutes":7.9,"windowWidth":1024,"languageCode":"xx",)"
        R"("lastSelectedDate":"2024-01-01","isDarkTheme":null,"unknown":[1]})"));
    EXPECT_EQ(s.lockTimeoutMinutes, 7);
    EXPECT_EQ(s.windowWidth, 1024.0);
    EXPECT_EQ(s.languageCode, "xx");
    EXPECT_EQ(s.lastSelectedDate, "2024-01-01");
    EXPECT_FALSE(s.isDarkTheme);
}

// Past the 32-bit range the timeout used to wrap: 4294967296 became 0 (never lock) and
// 2147483648 a negative number (lock at every check).
TEST(AppSettings, fromJson_lockTimeoutIsBroughtIntoRange) {
    // The limits are 0 and 60. The clamp has to come before the narrowing to int: -2147483649
    // narrowed first would wrap to 2147483647 and end as 60, where 0 is expected.
    const std::pair<const char *, int> rows[] = {
        {"7.9", 7},         {"-7.9", 0},        {"60", 60},         {"61", 60},
        {"-1", 0},          {"2147483648", 60}, {"4294967296", 60}, {"18446744073709551615", 60},
        {"-2147483649", 0}, {"1e300", 60},      {"-1e300", 0},      {"0", 0},
    };
    for (const auto &[number, expected] : rows) {
        // The number is spliced in without quotes, so the parser sees it exactly as written; in
        // quotes it would be a string, which fromJson refuses.
        const json o = json::parse(std::string(R"({"dataDirectory":"/d","lockTimeoutMinutes":)") +
                                   number + "}");
        EXPECT_EQ(AppSettings::fromJson(o).lockTimeoutMinutes, expected) << number;
    }
}

TEST(AppSettings, fromJson_typeFailures) {
    // The first three rows show that dataDirectory must be present and a string. The next rows set
    // it to an empty string, which is accepted, so that the other key alone causes the failure.
    // The last row is an array where an object is needed.
    for (const char *text :
         {R"({})", R"({"dataDirectory":null})", R"({"dataDirectory":5})",
          R"({"dataDirectory":"","isDarkTheme":"true"})",
          R"({"dataDirectory":"","lockTimeoutMinutes":"15"})",
          R"({"dataDirectory":"","isAppLockEnabled":1})",
          R"({"dataDirectory":"","lastSelectedDate":3})", R"({"dataDirectory":"","version":1.0})",
          R"({"dataDirectory":"","createdBy":false})",
          R"({"dataDirectory":"","languageCode":["en"]})",
          R"({"dataDirectory":"","windowWidth":"800"})",
          R"({"dataDirectory":"","windowHeight":true})",
          R"({"dataDirectory":"","loadRemotePictures":"true"})", R"([])"}) {
        // The type matters: an exception of the JSON library's own would fail this check.
        EXPECT_THROW(AppSettings::fromJson(json::parse(text)), FormatError) << text;
    }
}

// Remote pictures load only when the person turned them on; settings written before the key
// existed, or with a damaged value, keep them off and keep everything else.
TEST(AppSettings, loadRemotePictures_offUnlessStoredAsTrue) {
    // The number 1 does not count as true, so the last row reads as off.
    const std::pair<const char *, bool> rows[] = {
        {R"({"dataDirectory":"/d"})", false},
        {R"({"dataDirectory":"/d","loadRemotePictures":null})", false},
        {R"({"dataDirectory":"/d","loadRemotePictures":false})", false},
        {R"({"dataDirectory":"/d","loadRemotePictures":true})", true},
        {R"({"dataDirectory":"/d","loadRemotePictures":1,"isDarkTheme":true})", false},
    };
    for (const auto &[text, expected] : rows) {
        const AppSettings s = AppSettings::fromJsonKeepingWhatReads(json::parse(text));
        EXPECT_EQ(s.loadRemotePictures, expected) << text;
        EXPECT_EQ(s.dataDirectory, "/d") << text;
    }
    // The index 4 picks the damaged row, so a row inserted before it means changing this line too.
    EXPECT_TRUE(AppSettings::fromJsonKeepingWhatReads(json::parse(rows[4].first)).isDarkTheme);

    const AppSettings on = AppSettings().copyWith({.loadRemotePictures = true});
    EXPECT_TRUE(AppSettings::fromJson(on.toJson()).loadRemotePictures);
    EXPECT_TRUE(on.copyWith({.isDarkTheme = true}).loadRemotePictures);
    // A given false is a real change and must not be mistaken for a field that was not given.
    EXPECT_FALSE(on.copyWith({.loadRemotePictures = false}).loadRemotePictures);
}

TEST(AppSettings, copyWith_languageCodeTellsNotGivenFromAbsent) {
    const AppSettings ko =
        AppSettings().copyWith({.languageCode = std::optional<QString>("ko"), .windowWidth = 900});
    EXPECT_EQ(ko.copyWith({.isDarkTheme = true}).languageCode, "ko");
    EXPECT_EQ(ko.copyWith({.languageCode = std::optional<QString>()}).languageCode, std::nullopt);
    // For the window width an empty optional means "not given", so unlike the language code it
    // keeps its 900.
    EXPECT_EQ(ko.copyWith({.windowWidth = std::nullopt}).windowWidth, 900.0);
}

TEST(AppSettings, roundTripKeepsLastSelectedDate) {
    // The text "kept" is no date, which shows that this field is carried as plain text and not
    // parsed on the way.
    AppSettings s = AppSettings::fromJson(
        json::parse(R"({"dataDirectory":"/x","lastSelectedDate":"kept","createdBy":"me"})"));
    s = s.copyWith({.isDarkTheme = true});
    EXPECT_EQ(AppSettings::fromJson(s.toJson()), s);
    EXPECT_EQ(s.lastSelectedDate, "kept");
    EXPECT_EQ(s.createdBy, "me");
}
