/*
 * Checks the texts that AppLocalizations returns in English, Japanese, Korean and Chinese against
 * table rows, matched by name. A list built on first use pairs each name with a function that asks
 * a localisation for that text. The first test walks the table and looks each name up in the list,
 * and the second walks the list and looks for each name in the table. Between them the two sets of
 * names must be equal, so a new message needs an entry in the list and a row of exactly the same
 * name.
 */
#include "l10n/AppLocalizations.h"
#include "l10n/LocaleResolution.h"

#include "core/AppTextsTable.h"

#include <QHash>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

// Every text of the program's own localisations, in every language, held against the table of
// what the program showed before its texts moved to translation files: no text may move between
// messages, lose a placeholder or change a word on the way.
namespace {

using Ask = std::function<QString(const AppLocalizations &)>;
using L = const AppLocalizations &;

// These arguments are fixed because the rows are compared as whole strings. Where a message shows
// one of them, its row has to contain the same characters, so a change here means a change in
// those rows too.
const QString kError = QStringLiteral("disk full");
const QString kPreferences = QStringLiteral("/home/u/.config/pennory/preferences.json");
const QString kKept = QStringLiteral("/home/u/.config/pennory/preferences.json.damaged-1");
const QString kDamaged = QStringLiteral("/home/u/Documents/diary/diary.db.damaged-1");

// How the table's names are asked for. The counts of texts with plural forms are 0, 1, 2, 5 and
// 21 (21 is singular in some languages' rules, never in these four).
const std::vector<std::pair<QString, Ask>> &asks() {
    // Built on the first call and kept until the program ends. findAsk hands out pointers into
    // this vector, which stay valid because it is const and never grows afterwards.
    static const std::vector<std::pair<QString, Ask>> list = [] {
        std::vector<std::pair<QString, Ask>> a;
        // Copies the name into a QString at once. The loops below pass constData() of a temporary
        // byte array, which lives just until the end of the call, so keeping the bare pointer
        // would leave it dangling.
        auto add = [&a](const char *name, Ask ask) {
            a.emplace_back(QString::fromLatin1(name), std::move(ask));
        };
// One word gives both the table name and the method called, so the two cannot drift apart:
// TEXT(okButton) adds "okButton" with a call of l.okButton(). It fits methods without arguments;
// the others are added by hand below, with their arguments in the name.
#define TEXT(name) add(#name, [](L l) { return l.name(); })
        TEXT(appTitle);
        TEXT(errorDialogTitle);
        TEXT(okButton);
        TEXT(cancelButton);
        TEXT(passwordLabel);
        TEXT(passwordTooShort);
        TEXT(passwordsDoNotMatch);
        TEXT(securitySection);
        TEXT(dataDirectoryLabel);
        TEXT(darkThemeTitle);
        TEXT(darkThemeSubtitle);
        TEXT(appLockTitle);
        TEXT(settingsTitle);
        TEXT(errorSelectingDirectoryPrefix);
        TEXT(lockTimeoutTitle);
        TEXT(lockTimeoutNever);
        TEXT(lockTimeoutNeverShort);
        TEXT(lockTimeoutRangeStart);
        TEXT(lockTimeoutRangeEnd);
        TEXT(passwordScreenPrompt);
        TEXT(passwordScreenHint);
        TEXT(unlockButton);
        TEXT(passwordScreenEmptyPassword);
        TEXT(incorrectPassword);
        TEXT(errorVerifyingPasswordPrefix);
        TEXT(setupHeading);
        TEXT(setupIntroduction);
        TEXT(setupPasswordHint);
        TEXT(confirmPasswordLabel);
        TEXT(setupConfirmPasswordHint);
        TEXT(dataStorageSection);
        TEXT(dataDirectoryHint);
        TEXT(browseButton);
        TEXT(preferencesSection);
        TEXT(setupAppLockSubtitle);
        TEXT(completeSetupButton);
        TEXT(setupEmptyPassword);
        TEXT(setupEmptyConfirmation);
        TEXT(setupFailedPrefix);
        TEXT(saveFailedPrefix);
        TEXT(searchResultsTitle);
        TEXT(closeSearchTooltip);
        TEXT(searchEntriesTooltip);
        TEXT(editorTooltip);
        TEXT(jumpToTodayTooltip);
        TEXT(saveEntryTooltip);
        TEXT(lockAppTooltip);
        TEXT(entrySavedMessage);
        TEXT(searchFieldHint);
        TEXT(backTooltip);
        TEXT(supportBannerTitle);
        TEXT(supportBannerText);
        TEXT(supportLinkFailed);
        TEXT(changePasswordTitle);
        TEXT(changePasswordSubtitle);
        TEXT(settingsAppLockSubtitle);
        TEXT(remotePicturesTitle);
        TEXT(remotePicturesSubtitle);
        TEXT(dataSection);
        TEXT(defaultLocation);
        TEXT(clearAllData);
        TEXT(clearAllDataSubtitle);
        TEXT(clearAllDataWarning);
        TEXT(allDataCleared);
        TEXT(errorClearingDataPrefix);
        TEXT(appearanceSection);
        TEXT(languageTitle);
        TEXT(languageSubtitle);
        TEXT(languageSystemDefault);
        TEXT(languageEnglish);
        TEXT(languageKorean);
        TEXT(languageJapanese);
        TEXT(languageChinese);
        TEXT(newPasswordLabel);
        TEXT(newPasswordHint);
        TEXT(confirmNewPasswordLabel);
        TEXT(confirmNewPasswordHint);
        TEXT(changeButton);
        TEXT(emptyNewPassword);
        TEXT(passwordChanged);
        TEXT(errorChangingPasswordPrefix);
        TEXT(currentPasswordLabel);
        TEXT(currentPasswordHint);
        TEXT(currentPasswordIncorrect);
        TEXT(emptyCurrentPassword);
        TEXT(rekeyOption);
        TEXT(folderNotADiary);
        TEXT(aboutSection);
        TEXT(releaseDateTitle);
        TEXT(eraPrefix);
        TEXT(createdByTitle);
        TEXT(licensesSection);
        TEXT(licenseNotAvailable);
        TEXT(featuresHeading);
        TEXT(featureSecureEntries);
        TEXT(featureRichText);
        TEXT(featureCalendar);
        TEXT(featureSearch);
        TEXT(featureAttachments);
        TEXT(featureThemes);
        TEXT(featureAutoLock);
        TEXT(featureCrossPlatform);
        TEXT(madeWithLove);
        TEXT(closeButton);
        TEXT(thirdPartyHeading);
        TEXT(thirdPartyIntro);
        TEXT(thirdPartyQt);
        TEXT(publicDomain);
        TEXT(thirdPartyFonts);
        TEXT(aboutQtButton);
        TEXT(selectYearTitle);
        TEXT(selectMonthTitle);
        TEXT(previousYearTooltip);
        TEXT(nextYearTooltip);
        TEXT(previousMonthTooltip);
        TEXT(nextMonthTooltip);
        TEXT(deleteEntryTooltip);
        TEXT(titleLabel);
        TEXT(titleHint);
        TEXT(editorPlaceholder);
        TEXT(deleteEntryDialogTitle);
        TEXT(deleteEntryConfirmation);
        TEXT(deleteButton);
        TEXT(resizeImageTitle);
        TEXT(resetButton);
        TEXT(applyButton);
        TEXT(noEntriesFound);
        TEXT(startWritingFirstEntry);
        TEXT(noContent);
        TEXT(searching);
        TEXT(dayUnreadable);
        TEXT(closeUnsavedTitle);
        TEXT(closeUnsavedText);
        TEXT(keepOpenButton);
        TEXT(closeWithoutSavingButton);
#undef TEXT
        // Each count is an entry of its own with the number in its name, such as
        // "lockTimeoutMinutes(5)", and needs its own row. Six counts for four messages make 24
        // entries. The lambdas capture n by value because they are called long after the loop has
        // ended.
        for (int n : {0, 1, 2, 5, 21, 60}) {
            const QByteArray s = QByteArray::number(n);
            add(("lockTimeoutMinutes(" + s + ")").constData(),
                [n](L l) { return l.lockTimeoutMinutes(n); });
            add(("lockTimeoutMinutesShort(" + s + ")").constData(),
                [n](L l) { return l.lockTimeoutMinutesShort(n); });
            add(("lockTimeoutText(" + s + ")").constData(),
                [n](L l) { return l.lockTimeoutText(n); });
            add(("lockTimeoutSliderLabel(" + s + ")").constData(),
                [n](L l) { return l.lockTimeoutSliderLabel(n); });
        }
        // Here -1 is asked as well, unlike in the other loops, so the table also fixes what this
        // message says for a negative count.
        for (int n : {-1, 0, 1, 2, 5, 21}) {
            const QByteArray s = QByteArray::number(n);
            add(("diaryDamaged(" + s + ")").constData(),
                [n](L l) { return l.diaryDamaged(n, kDamaged); });
        }
        for (int n : {0, 1, 2, 5, 21}) {
            add(("entriesUnreadable(" + QByteArray::number(n) + ")").constData(),
                [n](L l) { return l.entriesUnreadable(n); });
        }
        // Two different numbers reveal placeholders that were swapped in a translation: 3 and 40
        // would trade places in the text. The pair 1 and 1 could not show that.
        add("rekeyProgress(3, 40)", [](L l) { return l.rekeyProgress(3, 40); });
        add("rekeyProgress(1, 1)", [](L l) { return l.rekeyProgress(1, 1); });
        add("imageWidth(420)", [](L l) { return l.imageWidth(420); });
        add("imageHeightAuto(210)", [](L l) { return l.imageHeightAuto(210); });
        // A static function that is given no localisation, so the four comparisons of its row all
        // make the same call.
        add("imageWidthSliderLabel(420)",
            [](L) { return AppLocalizations::imageWidthSliderLabel(420); });
        add("releaseYear(2025)", [](L l) { return l.releaseYear(2025); });
        // The list is joined with line breaks to fit one row, which also checks the number of
        // features and their order.
        add("aboutFeatures", [](L l) { return l.aboutFeatures().join(u'\n'); });
        add("setupFailed", [](L l) { return l.setupFailed(kError); });
        add("saveFailed", [](L l) { return l.saveFailed(kError); });
        add("errorSelectingDirectory", [](L l) { return l.errorSelectingDirectory(kError); });
        add("errorVerifyingPassword", [](L l) { return l.errorVerifyingPassword(kError); });
        add("errorClearingData", [](L l) { return l.errorClearingData(kError); });
        add("errorChangingPassword", [](L l) { return l.errorChangingPassword(kError); });
        // Path and reason are different strings, so a translation that exchanges them does not
        // match its row.
        add("preferencesUnreadable", [](L l) {
            return l.preferencesUnreadable(kPreferences, QStringLiteral("Permission denied"));
        });
        add("damagedPreferencesKept", [](L l) { return l.damagedPreferencesKept(kKept); });
        // An empty path and a real one are asked under separate names, so each case is held to its
        // own row.
        add("folderHoldsOtherDiary()", [](L l) { return l.folderHoldsOtherDiary(QString()); });
        add("folderHoldsOtherDiary(kept)", [](L l) { return l.folderHoldsOtherDiary(kKept); });
        // This text comes from LocaleResolution and not from a method of the localisation, which
        // only supplies its locale name.
        add("windowTitle", [](L l) { return LocaleResolution::windowTitle(l.localeName()); });
        // Runs one step past both ends of the weekdays 1 to 7, so the table also fixes the answers
        // for 0 and 8. The months below do the same with 0 and 13.
        for (int d = 0; d <= 8; ++d) {
            add(("englishWeekdayName(" + QByteArray::number(d) + ")").constData(),
                [d](L) { return AppLocalizations::englishWeekdayName(d); });
        }
        for (int m = 0; m <= 13; ++m) {
            add(("englishMonthName(" + QByteArray::number(m) + ")").constData(),
                [m](L) { return AppLocalizations::englishMonthName(m); });
        }
        return a;
    }();
    return list;
}

// Returns the first entry with this name, or null when there is none. The result points into the
// shared list, so nobody has to free it.
const Ask *findAsk(const QString &name) {
    // Has to bind by reference: with a copy, the returned address would belong to a loop variable
    // that is gone after the return.
    for (const auto &[n, ask] : asks()) {
        if (n == name)
            return &ask;
    }
    return nullptr;
}

} // namespace

TEST(AppTextsTest, everyText_inEveryLanguage_isAsBefore) {
    for (const AppTextRow &row : kAppTextsTable) {
        const QString name = QString::fromLatin1(row.name);
        const Ask *ask = findAsk(name);
        // Ends the test at the first row whose name has no entry, since the pointer is
        // dereferenced below. Rows after it are not compared in that run.
        ASSERT_NE(ask, nullptr) << row.name;
        const std::pair<const char *, const char16_t *> expected[] = {
            {"en", row.en}, {"ja", row.ja}, {"ko", row.ko}, {"zh", row.zh}};
        for (const auto &[language, text] : expected) {
            // The whole string has to match, spaces and punctuation included. EXPECT lets the loop
            // go on, so one run reports every differing text with its name and language.
            EXPECT_EQ((*ask)(AppLocalizations::forLanguage(QString::fromLatin1(language))),
                      QString::fromUtf16(text))
                << row.name << " in " << language;
        }
    }
}

// A message that no row covers would slip past the comparison above.
TEST(AppTextsTest, table_coversEveryAskedText) {
    // Names are converted from Latin-1 here as they are in the list, so that equal names compare
    // equal.
    QSet<QString> rows;
    for (const AppTextRow &row : kAppTextsTable)
        rows.insert(QString::fromLatin1(row.name));
    for (const auto &[name, ask] : asks())
        EXPECT_TRUE(rows.contains(name)) << name.toStdString();
}
