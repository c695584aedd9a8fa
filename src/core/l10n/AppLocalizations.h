#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <memory>

// Every text the user sees, in one of the four display languages. A screen asks the active
// implementation for a message; English is what any language other than ja/ko/zh gets.
//
// A message shared by several screens exists once only when all four languages word it the same
// way everywhere; where two screens word a thing differently (the app-lock subtitle, the empty
// password hints) each keeps its own message.
//
// Values are joined into texts as their plain text form: numbers are never formatted by locale.
class AppLocalizations {
public:
    explicit AppLocalizations(QString localeName) : _localeName(std::move(localeName)) {}
    virtual ~AppLocalizations() = default;
    AppLocalizations(const AppLocalizations &) = delete;
    AppLocalizations &operator=(const AppLocalizations &) = delete;

    // "en", "ja", "ko" or "zh"; the plural rule is chosen by it.
    const QString &localeName() const { return _localeName; }

    // The implementation for a language code ("ko", "zh_TW", "en-GB"; the country part is never
    // looked at), shared for the life of the process. Any unsupported code gets English, so a
    // stored language that the program has no texts for still shows a usable screen.
    static const AppLocalizations &forLanguage(const QString &languageCode);

    // --- Shared by several screens -------------------------------------------------------------
    virtual QString appTitle() const = 0;            // "Pennory - 일기"
    virtual QString errorDialogTitle() const = 0;    // "Error"
    virtual QString okButton() const = 0;            // "OK"
    virtual QString cancelButton() const = 0;        // "Cancel"
    virtual QString passwordLabel() const = 0;       // "Password"
    virtual QString passwordTooShort() const = 0;    // "Password must be at least 6 characters"
    virtual QString passwordsDoNotMatch() const = 0; // "Passwords do not match"
    virtual QString securitySection() const = 0;     // "Security"
    virtual QString dataDirectoryLabel() const = 0;  // "Data Directory"
    virtual QString darkThemeTitle() const = 0;      // "Dark Theme"
    virtual QString darkThemeSubtitle() const = 0;   // "Use dark theme for the interface"
    virtual QString appLockTitle() const = 0;        // "App Lock"
    virtual QString settingsTitle() const = 0;       // "Settings" (page title and tooltip)
    virtual QString errorSelectingDirectoryPrefix() const = 0; // "Error selecting directory: "
    QString errorSelectingDirectory(const QString &error) const;

    // Lock timeout, on the setup and the settings screen.
    virtual QString lockTimeoutTitle() const = 0;                   // "Lock Timeout"
    virtual QString lockTimeoutNever() const = 0;                   // "Never (manual lock only)"
    virtual QString lockTimeoutNeverShort() const = 0;              // "Never"
    virtual QString lockTimeoutMinutes(int minutes) const = 0;      // "1 minute", "5 minutes"
    virtual QString lockTimeoutMinutesShort(int minutes) const = 0; // "5 min"
    virtual QString lockTimeoutRangeStart() const = 0;              // "0"
    virtual QString lockTimeoutRangeEnd() const = 0;                // "60"
    // The row's text: never for 0, otherwise the plural form.
    QString lockTimeoutText(int minutes) const;
    // The slider's value label while dragging: "Never" for 0, otherwise the short form.
    QString lockTimeoutSliderLabel(int minutes) const;

    // --- Password screen -----------------------------------------------------------------------
    virtual QString passwordScreenPrompt() const = 0; // "Enter your password to access your diary"
    virtual QString passwordScreenHint() const = 0;   // "Enter your password"
    virtual QString unlockButton() const = 0;         // "Unlock"
    virtual QString passwordScreenEmptyPassword() const = 0; // "Please enter your password"
    virtual QString incorrectPassword() const = 0; // "Incorrect password. Please try again."
    virtual QString errorVerifyingPasswordPrefix() const = 0; // "Error verifying password: "
    QString errorVerifyingPassword(const QString &error) const;

    // --- Setup screen --------------------------------------------------------------------------
    virtual QString setupHeading() const = 0;         // "Diary Setup"
    virtual QString setupIntroduction() const = 0;    // "Let's set up your secure personal diary."
    virtual QString setupPasswordHint() const = 0;    // "Enter a secure password"
    virtual QString confirmPasswordLabel() const = 0; // "Confirm Password"
    virtual QString setupConfirmPasswordHint() const = 0; // "Confirm your password"
    virtual QString dataStorageSection() const = 0;       // "Data Storage"
    virtual QString dataDirectoryHint() const = 0;        // "Select where to store your diary data"
    virtual QString browseButton() const = 0;             // "Browse"
    virtual QString preferencesSection() const = 0;       // "Preferences"
    virtual QString
    setupAppLockSubtitle() const = 0; // "Automatically lock the app after inactivity"
    virtual QString completeSetupButton() const = 0;    // "Complete Setup"
    virtual QString setupEmptyPassword() const = 0;     // "Please enter a password"
    virtual QString setupEmptyConfirmation() const = 0; // "Please confirm your password"
    virtual QString setupFailedPrefix() const = 0;      // "Setup failed: "
    QString setupFailed(const QString &error) const;

    // --- Main screen ---------------------------------------------------------------------------
    virtual QString saveFailedPrefix() const = 0; // "Could not save the entry: "
    QString saveFailed(const QString &error) const;
    virtual QString searchResultsTitle() const = 0;   // "Search Results"
    virtual QString closeSearchTooltip() const = 0;   // "Close search"
    virtual QString searchEntriesTooltip() const = 0; // "Search entries"
    virtual QString editorTooltip() const = 0;        // "Editor"
    virtual QString jumpToTodayTooltip() const = 0;   // "Jump to today"
    virtual QString saveEntryTooltip() const = 0;     // "Save entry"
    virtual QString lockAppTooltip() const = 0;       // "Lock app"
    virtual QString entrySavedMessage() const = 0;    // "Entry saved!"
    virtual QString searchFieldHint() const = 0;      // "Search entries..."

    // --- Settings screen -----------------------------------------------------------------------
    virtual QString backTooltip() const = 0;        // "Back"
    virtual QString supportBannerTitle() const = 0; // "Support Pennory Shareware"
    virtual QString
    supportBannerText() const = 0; // "Help keep Pennory improving. Tap to support on Polar."
    virtual QString supportLinkFailed() const = 0;       // "Could not open support link."
    virtual QString changePasswordTitle() const = 0;     // "Change Password" (row and dialog title)
    virtual QString changePasswordSubtitle() const = 0;  // "Update your app password"
    virtual QString settingsAppLockSubtitle() const = 0; // "Lock app after inactivity"
    virtual QString remotePicturesTitle() const = 0;     // "Load Remote Pictures"
    // "Fetch the web pictures an entry links to whenever it opens"
    virtual QString remotePicturesSubtitle() const = 0;
    virtual QString dataSection() const = 0;             // "Data"
    virtual QString defaultLocation() const = 0;         // "Default location"
    virtual QString clearAllData() const = 0; // "Clear All Data" (row, dialog title, button)
    virtual QString clearAllDataSubtitle() const = 0; // "Delete all diary entries and settings"
    virtual QString clearAllDataWarning() const = 0; // "This will permanently delete ... continue?"
    virtual QString allDataCleared() const = 0;      // "All data cleared successfully"
    virtual QString errorClearingDataPrefix() const = 0; // "Error clearing data: "
    QString errorClearingData(const QString &error) const;
    virtual QString appearanceSection() const = 0;           // "Appearance"
    virtual QString languageTitle() const = 0;               // "Language"
    virtual QString languageSubtitle() const = 0;            // "Choose app language"
    virtual QString languageSystemDefault() const = 0;       // "System default"
    virtual QString languageEnglish() const = 0;             // "English"
    virtual QString languageKorean() const = 0;              // "Korean"
    virtual QString languageJapanese() const = 0;            // "Japanese"
    virtual QString languageChinese() const = 0;             // "Chinese"
    virtual QString newPasswordLabel() const = 0;            // "New Password"
    virtual QString newPasswordHint() const = 0;             // "Enter new password"
    virtual QString confirmNewPasswordLabel() const = 0;     // "Confirm New Password"
    virtual QString confirmNewPasswordHint() const = 0;      // "Confirm new password"
    virtual QString changeButton() const = 0;                // "Change"
    virtual QString emptyNewPassword() const = 0;            // "Please enter a new password"
    virtual QString passwordChanged() const = 0;             // "Password changed successfully"
    virtual QString errorChangingPasswordPrefix() const = 0; // "Error changing password: "
    QString errorChangingPassword(const QString &error) const;
    virtual QString currentPasswordLabel() const = 0;     // "Current Password"
    virtual QString currentPasswordHint() const = 0;      // "Enter current password"
    virtual QString currentPasswordIncorrect() const = 0; // "Current password is incorrect"
    virtual QString emptyCurrentPassword() const = 0;     // "Please enter your current password"
    // The change-password dialog's choice to replace the master key too, and its progress.
    virtual QString rekeyOption() const = 0; // "Also re-encipher every entry under a new key"
    virtual QString rekeyProgress(int done,
                                  int total) const = 0; // "Re-enciphering entries: 3 of 40"
    // A chosen data folder whose diary.db cannot be read as a diary.
    virtual QString folderNotADiary() const = 0; // "This folder's diary.db is not a Pennory diary."

    // --- About dialog and licence text ---------------------------------------------------------
    virtual QString aboutSection() const = 0;        // "About"
    virtual QString releaseDateTitle() const = 0;    // "Release Date"
    virtual QString eraPrefix() const = 0;           // "AD "
    QString releaseYear(int year) const;             // "AD 2025"
    virtual QString createdByTitle() const = 0;      // "Created by"
    virtual QString licensesSection() const = 0;     // "Licenses"
    virtual QString licenseNotAvailable() const = 0; // "License information not available."
    virtual QString featuresHeading() const = 0;     // "Features:"
    virtual QString
    featureSecureEntries() const = 0; // "• Secure diary entries with password protection"
    virtual QString featureRichText() const = 0; // "• Rich text editor with formatting support"
    virtual QString featureCalendar() const = 0; // "• Monthly calendar view for easy navigation"
    virtual QString featureSearch() const = 0;   // "• Search through all your entries"
    virtual QString featureAttachments() const = 0;   // "• File attachments support"
    virtual QString featureThemes() const = 0;        // "• Dark/Light theme support"
    virtual QString featureAutoLock() const = 0;      // "• Auto-lock after inactivity"
    virtual QString featureCrossPlatform() const = 0; // "• Cross-platform (Linux, Windows, macOS)"
    QStringList aboutFeatures() const;                // the eight lines above, in order
    virtual QString madeWithLove() const = 0;         // "Made with ❤️ by Korvent.App"
    virtual QString closeButton() const = 0;          // "Close"
    // The notices of the libraries the program is built on, in the about dialog.
    virtual QString thirdPartyHeading() const = 0; // "Third-party software"
    virtual QString thirdPartyIntro() const = 0;   // "Pennory is built on this free software..."
    virtual QString thirdPartyQt() const = 0;      // Qt under the LGPL v3, replaceable
    virtual QString publicDomain() const = 0;      // "public domain"
    virtual QString thirdPartyFonts() const = 0;   // the fonts under the SIL Open Font License
    virtual QString aboutQtButton() const = 0;     // "About Qt"

    // --- Calendar ------------------------------------------------------------------------------
    virtual QString selectYearTitle() const = 0;      // "Select Year"
    virtual QString selectMonthTitle() const = 0;     // "Select Month"
    virtual QString previousYearTooltip() const = 0;  // "Previous year"
    virtual QString nextYearTooltip() const = 0;      // "Next year"
    virtual QString previousMonthTooltip() const = 0; // "Previous month"
    virtual QString nextMonthTooltip() const = 0;     // "Next month"

    // --- Entry editor --------------------------------------------------------------------------
    virtual QString deleteEntryTooltip() const = 0;     // "Delete entry"
    virtual QString titleLabel() const = 0;             // "Title"
    virtual QString titleHint() const = 0;              // "Enter diary entry title"
    virtual QString editorPlaceholder() const = 0;      // "Start writing your diary entry..."
    virtual QString deleteEntryDialogTitle() const = 0; // "Delete Entry"
    virtual QString
    deleteEntryConfirmation() const = 0;      // "Are you sure you want to delete this entry? ..."
    virtual QString deleteButton() const = 0; // "Delete"

    // The date heading's fallback when the locale pattern cannot be used is English in every
    // language. dayOfWeek is Qt's 1 (Monday) to 7 (Sunday), month 1 to 12.
    static QString englishWeekdayName(int dayOfWeek); // "Monday"
    static QString englishMonthName(int month);       // "January"

    // --- Image embeds --------------------------------------------------------------------------
    virtual QString resizeImageTitle() const = 0;          // "Resize Image"
    virtual QString imageWidth(int width) const = 0;       // "Width: 420px"
    virtual QString imageHeightAuto(int height) const = 0; // "Height: 210px (auto)"
    virtual QString resetButton() const = 0;               // "Reset"
    virtual QString applyButton() const = 0;               // "Apply"
    static QString imageWidthSliderLabel(int width);       // "420px" in every language

    // --- Entry list ----------------------------------------------------------------------------
    virtual QString noEntriesFound() const = 0;         // "No entries found"
    virtual QString startWritingFirstEntry() const = 0; // "Start writing your first diary entry!"
    virtual QString noContent() const = 0;              // "(no content)"
    // In place of "No entries found" while a search has not given its first results.
    virtual QString searching() const = 0; // "Searching…"

    // --- A store that cannot be used as it is --------------------------------------------------
    // Start-up cannot read the preferences file (it is left where it is, and the program ends).
    virtual QString preferencesUnreadable(const QString &file, const QString &reason) const = 0;
    // The setup screen, after a damaged preferences file was moved aside.
    virtual QString damagedPreferencesKept(const QString &keptFile) const = 0;
    // Setup refuses a folder whose diary is enciphered under another key; when a damaged
    // preferences file was kept, the message names it (its key may be in there).
    virtual QString folderHoldsOtherDiary(const QString &keptFile) const = 0;
    // After an unlock that found the diary file damaged: how many entries could not be read
    // (0 when every entry could, -1 when how many cannot be told) and where the damaged file
    // was kept.
    virtual QString diaryDamaged(int unreadable, const QString &keptFile) const = 0;
    // After an unlock of a sound file with entries that cannot be read (a row changed outside
    // the program, or added to it): they stay in the file as they are.
    virtual QString entriesUnreadable(int count) const = 0;
    // A day whose entry is one of those: it opens empty, and what is written is kept beside it.
    virtual QString dayUnreadable() const = 0;
    // Closing the window while the open entry cannot be saved.
    virtual QString closeUnsavedTitle() const = 0;
    virtual QString closeUnsavedText() const = 0;
    virtual QString keepOpenButton() const = 0;
    virtual QString closeWithoutSavingButton() const = 0;

protected:
    // The singular text for a count the language's plural rule calls singular, else the other.
    QString plural(int count, const QString &singular, const QString &other) const;

private:
    QString _localeName;
};

// True for "en", "ja", "ko" and "zh", with or without a country part ("zh_TW", "en-GB").
bool isSupportedLanguage(const QString &languageCode);

// A new implementation for the language of the code; throws PennoryError for any other
// language. Callers that take a stored or system code check isSupportedLanguage first (or use
// AppLocalizations::forLanguage).
std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QString &languageCode);
std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QLocale &locale);

// The overrides every language declares: one list, so a new message is added in one place
// here and once in each language's source.
// clang-format off
#define PENNORY_APP_LOCALIZATIONS_OVERRIDES \
    QString appTitle() const override; \
    QString errorDialogTitle() const override; \
    QString okButton() const override; \
    QString cancelButton() const override; \
    QString passwordLabel() const override; \
    QString passwordTooShort() const override; \
    QString passwordsDoNotMatch() const override; \
    QString securitySection() const override; \
    QString dataDirectoryLabel() const override; \
    QString darkThemeTitle() const override; \
    QString darkThemeSubtitle() const override; \
    QString appLockTitle() const override; \
    QString settingsTitle() const override; \
    QString errorSelectingDirectoryPrefix() const override; \
    QString lockTimeoutTitle() const override; \
    QString lockTimeoutNever() const override; \
    QString lockTimeoutNeverShort() const override; \
    QString lockTimeoutMinutes(int minutes) const override; \
    QString lockTimeoutMinutesShort(int minutes) const override; \
    QString lockTimeoutRangeStart() const override; \
    QString lockTimeoutRangeEnd() const override; \
    QString passwordScreenPrompt() const override; \
    QString passwordScreenHint() const override; \
    QString unlockButton() const override; \
    QString passwordScreenEmptyPassword() const override; \
    QString incorrectPassword() const override; \
    QString errorVerifyingPasswordPrefix() const override; \
    QString setupHeading() const override; \
    QString setupIntroduction() const override; \
    QString setupPasswordHint() const override; \
    QString confirmPasswordLabel() const override; \
    QString setupConfirmPasswordHint() const override; \
    QString dataStorageSection() const override; \
    QString dataDirectoryHint() const override; \
    QString browseButton() const override; \
    QString preferencesSection() const override; \
    QString setupAppLockSubtitle() const override; \
    QString completeSetupButton() const override; \
    QString setupEmptyPassword() const override; \
    QString setupEmptyConfirmation() const override; \
    QString setupFailedPrefix() const override; \
    QString saveFailedPrefix() const override; \
    QString searchResultsTitle() const override; \
    QString closeSearchTooltip() const override; \
    QString searchEntriesTooltip() const override; \
    QString editorTooltip() const override; \
    QString jumpToTodayTooltip() const override; \
    QString saveEntryTooltip() const override; \
    QString lockAppTooltip() const override; \
    QString entrySavedMessage() const override; \
    QString searchFieldHint() const override; \
    QString backTooltip() const override; \
    QString supportBannerTitle() const override; \
    QString supportBannerText() const override; \
    QString supportLinkFailed() const override; \
    QString changePasswordTitle() const override; \
    QString changePasswordSubtitle() const override; \
    QString settingsAppLockSubtitle() const override; \
    QString remotePicturesTitle() const override; \
    QString remotePicturesSubtitle() const override; \
    QString dataSection() const override; \
    QString defaultLocation() const override; \
    QString clearAllData() const override; \
    QString clearAllDataSubtitle() const override; \
    QString clearAllDataWarning() const override; \
    QString allDataCleared() const override; \
    QString errorClearingDataPrefix() const override; \
    QString appearanceSection() const override; \
    QString languageTitle() const override; \
    QString languageSubtitle() const override; \
    QString languageSystemDefault() const override; \
    QString languageEnglish() const override; \
    QString languageKorean() const override; \
    QString languageJapanese() const override; \
    QString languageChinese() const override; \
    QString newPasswordLabel() const override; \
    QString newPasswordHint() const override; \
    QString confirmNewPasswordLabel() const override; \
    QString confirmNewPasswordHint() const override; \
    QString changeButton() const override; \
    QString emptyNewPassword() const override; \
    QString passwordChanged() const override; \
    QString errorChangingPasswordPrefix() const override; \
    QString currentPasswordLabel() const override; \
    QString currentPasswordHint() const override; \
    QString currentPasswordIncorrect() const override; \
    QString emptyCurrentPassword() const override; \
    QString rekeyOption() const override; \
    QString rekeyProgress(int done, int total) const override; \
    QString folderNotADiary() const override; \
    QString aboutSection() const override; \
    QString releaseDateTitle() const override; \
    QString eraPrefix() const override; \
    QString createdByTitle() const override; \
    QString licensesSection() const override; \
    QString licenseNotAvailable() const override; \
    QString featuresHeading() const override; \
    QString featureSecureEntries() const override; \
    QString featureRichText() const override; \
    QString featureCalendar() const override; \
    QString featureSearch() const override; \
    QString featureAttachments() const override; \
    QString featureThemes() const override; \
    QString featureAutoLock() const override; \
    QString featureCrossPlatform() const override; \
    QString madeWithLove() const override; \
    QString closeButton() const override; \
    QString thirdPartyHeading() const override; \
    QString thirdPartyIntro() const override; \
    QString thirdPartyQt() const override; \
    QString publicDomain() const override; \
    QString thirdPartyFonts() const override; \
    QString aboutQtButton() const override; \
    QString selectYearTitle() const override; \
    QString selectMonthTitle() const override; \
    QString previousYearTooltip() const override; \
    QString nextYearTooltip() const override; \
    QString previousMonthTooltip() const override; \
    QString nextMonthTooltip() const override; \
    QString deleteEntryTooltip() const override; \
    QString titleLabel() const override; \
    QString titleHint() const override; \
    QString editorPlaceholder() const override; \
    QString deleteEntryDialogTitle() const override; \
    QString deleteEntryConfirmation() const override; \
    QString deleteButton() const override; \
    QString resizeImageTitle() const override; \
    QString imageWidth(int width) const override; \
    QString imageHeightAuto(int height) const override; \
    QString resetButton() const override; \
    QString applyButton() const override; \
    QString noEntriesFound() const override; \
    QString startWritingFirstEntry() const override; \
    QString noContent() const override; \
    QString searching() const override; \
    QString preferencesUnreadable(const QString &file, const QString &reason) const override; \
    QString damagedPreferencesKept(const QString &keptFile) const override; \
    QString folderHoldsOtherDiary(const QString &keptFile) const override; \
    QString diaryDamaged(int unreadable, const QString &keptFile) const override; \
    QString entriesUnreadable(int count) const override; \
    QString dayUnreadable() const override; \
    QString closeUnsavedTitle() const override; \
    QString closeUnsavedText() const override; \
    QString keepOpenButton() const override; \
    QString closeWithoutSavingButton() const override;
// clang-format on
