#pragma once

#include "Error.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <exception>
#include <memory>

// Every text the user sees, in one of the display languages. The texts live in Qt's translation
// files (translations/pennory_<language>.ts, compiled into the program as .qm resources): the
// English text is the source, and each language's translator gives its own. This class is the
// program's one way to them: each message is a member, so that a screen asks for "okButton()"
// rather than repeating a source text, and every text of a language goes through that
// language's own translator.
//
// Why not tr() with translators installed in the application: the screens, the window title
// and the tests ask for a given language's texts side by side, and installed translators are
// global (the last one installed that knows a text wins). So each language holds a QTranslator
// of its own, and a message is looked up in it directly. QTranslator::translate does not put
// the count into a plural text, so translate() does that itself, as
// QCoreApplication::translate does.
//
// A message shared by several screens exists once only when all languages word it the same
// way everywhere; where two screens word a thing differently (the app-lock subtitle, the empty
// password hints) each keeps its own message.
//
// Values are joined into texts as their plain text form: numbers are never formatted by locale.
class AppLocalizations {
public:
    // Loads the language's compiled translations; a language without them shows the English
    // source texts.
    explicit AppLocalizations(const QString &localeName);
    AppLocalizations(const AppLocalizations &) = delete;
    AppLocalizations &operator=(const AppLocalizations &) = delete;

    // "en", "ja", "ko" or "zh" (or any other language the program has a translation for).
    const QString &localeName() const { return _localeName; }

    // The implementation for a language code ("ko", "zh_TW", "en-GB"; the country part is never
    // looked at), shared for the life of the process. Any unsupported code gets English, so a
    // stored language that the program has no texts for still shows a usable screen.
    static const AppLocalizations &forLanguage(const QString &languageCode);

    // The text of a source in this language, or the source itself when the language has no
    // translation of it. With a count n, the language's plural form for n is chosen and "%n"
    // in it becomes the count. lupdate reads the calls of this member as it reads
    // QCoreApplication::translate: the context and the source must be literals.
    QString translate(const char *context, const char *source, const char *disambiguation = nullptr,
                      int n = -1) const;

    // An error the core raised, in this language: its message with its values, each value in
    // this language too. The English form is ErrorText::english().
    QString text(const ErrorText &error) const;
    // The text of any exception in this language: a PennoryError's message translated, any
    // other exception's own (untranslated) text.
    QString describe(const std::exception &e) const;

    // The name of a display language in this language: "Korean" for "ko"; a language the
    // program has no message for is called by its own name.
    QString languageName(const QString &languageCode) const;

    // --- Shared by several screens -------------------------------------------------------------
    QString appTitle() const;                      // "Pennory - 일기"
    QString errorDialogTitle() const;              // "Error"
    QString okButton() const;                      // "OK"
    QString cancelButton() const;                  // "Cancel"
    QString passwordLabel() const;                 // "Password"
    QString passwordTooShort() const;              // "Password must be at least 6 characters"
    QString passwordsDoNotMatch() const;           // "Passwords do not match"
    QString securitySection() const;               // "Security"
    QString dataDirectoryLabel() const;            // "Data Directory"
    QString darkThemeTitle() const;                // "Dark Theme"
    QString darkThemeSubtitle() const;             // "Use dark theme for the interface"
    QString appLockTitle() const;                  // "App Lock"
    QString settingsTitle() const;                 // "Settings" (page title and tooltip)
    QString errorSelectingDirectoryPrefix() const; // "Error selecting directory: "
    QString errorSelectingDirectory(const QString &error) const;

    // Lock timeout, on the setup and the settings screen.
    QString lockTimeoutTitle() const;                   // "Lock Timeout"
    QString lockTimeoutNever() const;                   // "Never (manual lock only)"
    QString lockTimeoutNeverShort() const;              // "Never"
    QString lockTimeoutMinutes(int minutes) const;      // "1 minute", "5 minutes"
    QString lockTimeoutMinutesShort(int minutes) const; // "5 min"
    QString lockTimeoutRangeStart() const;              // "0"
    QString lockTimeoutRangeEnd() const;                // "60"
    // The row's text: never for 0, otherwise the plural form.
    QString lockTimeoutText(int minutes) const;
    // The slider's value label while dragging: "Never" for 0, otherwise the short form.
    QString lockTimeoutSliderLabel(int minutes) const;

    // --- Password screen -----------------------------------------------------------------------
    QString passwordScreenPrompt() const;         // "Enter your password to access your diary"
    QString passwordScreenHint() const;           // "Enter your password"
    QString unlockButton() const;                 // "Unlock"
    QString passwordScreenEmptyPassword() const;  // "Please enter your password"
    QString incorrectPassword() const;            // "Incorrect password. Please try again."
    QString errorVerifyingPasswordPrefix() const; // "Error verifying password: "
    QString errorVerifyingPassword(const QString &error) const;

    // --- Setup screen --------------------------------------------------------------------------
    QString setupHeading() const;             // "Diary Setup"
    QString setupIntroduction() const;        // "Let's set up your secure personal diary."
    QString setupPasswordHint() const;        // "Enter a secure password"
    QString confirmPasswordLabel() const;     // "Confirm Password"
    QString setupConfirmPasswordHint() const; // "Confirm your password"
    QString dataStorageSection() const;       // "Data Storage"
    QString dataDirectoryHint() const;        // "Select where to store your diary data"
    QString browseButton() const;             // "Browse"
    QString preferencesSection() const;       // "Preferences"
    QString setupAppLockSubtitle() const;     // "Automatically lock the app after inactivity"
    QString completeSetupButton() const;      // "Complete Setup"
    QString openDiaryNotice() const;          // "This folder already holds a diary. ..."
    QString openDiaryPasswordHint() const;    // "The password of that diary"
    QString openDiaryButton() const;          // "Open This Diary"
    QString setupEmptyPassword() const;       // "Please enter a password"
    QString setupEmptyConfirmation() const;   // "Please confirm your password"
    QString setupFailedPrefix() const;        // "Setup failed: "
    QString setupFailed(const QString &error) const;

    // --- Main screen ---------------------------------------------------------------------------
    QString saveFailedPrefix() const; // "Could not save the entry: "
    QString saveFailed(const QString &error) const;
    QString searchResultsTitle() const;   // "Search Results"
    QString closeSearchTooltip() const;   // "Close search"
    QString searchEntriesTooltip() const; // "Search entries"
    QString editorTooltip() const;        // "Editor"
    QString jumpToTodayTooltip() const;   // "Jump to today"
    QString saveEntryTooltip() const;     // "Save entry"
    QString lockAppTooltip() const;       // "Lock app"
    QString entrySavedMessage() const;    // "Entry saved!"
    QString searchFieldHint() const;      // "Search entries..."

    // --- Settings screen -----------------------------------------------------------------------
    QString backTooltip() const;         // "Back"
    QString supportBannerTitle() const;  // "Support Pennory Shareware"
    QString supportBannerText() const;   // "Help keep Pennory improving. Tap to support on Polar."
    QString supportLinkFailed() const;   // "Could not open support link."
    QString changePasswordTitle() const; // "Change Password" (row and dialog title)
    QString changePasswordSubtitle() const;  // "Update your app password"
    QString settingsAppLockSubtitle() const; // "Lock app after inactivity"
    QString remotePicturesTitle() const;     // "Load Remote Pictures"
    // "Fetch the web pictures an entry links to whenever it opens"
    QString remotePicturesSubtitle() const;
    QString dataSection() const;             // "Data"
    QString defaultLocation() const;         // "Default location"
    QString clearAllData() const;            // "Clear All Data" (row, dialog title, button)
    QString clearAllDataSubtitle() const;    // "Delete all diary entries and settings"
    QString clearAllDataWarning() const;     // "This will permanently delete ... continue?"
    QString allDataCleared() const;          // "All data cleared successfully"
    QString errorClearingDataPrefix() const; // "Error clearing data: "
    QString errorClearingData(const QString &error) const;
    QString appearanceSection() const;           // "Appearance"
    QString languageTitle() const;               // "Language"
    QString languageSubtitle() const;            // "Choose app language"
    QString languageSystemDefault() const;       // "System default"
    QString languageEnglish() const;             // "English"
    QString languageKorean() const;              // "Korean"
    QString languageJapanese() const;            // "Japanese"
    QString languageChinese() const;             // "Chinese"
    QString newPasswordLabel() const;            // "New Password"
    QString newPasswordHint() const;             // "Enter new password"
    QString confirmNewPasswordLabel() const;     // "Confirm New Password"
    QString confirmNewPasswordHint() const;      // "Confirm new password"
    QString changeButton() const;                // "Change"
    QString emptyNewPassword() const;            // "Please enter a new password"
    QString passwordChanged() const;             // "Password changed successfully"
    QString errorChangingPasswordPrefix() const; // "Error changing password: "
    QString errorChangingPassword(const QString &error) const;
    QString currentPasswordLabel() const;     // "Current Password"
    QString currentPasswordHint() const;      // "Enter current password"
    QString currentPasswordIncorrect() const; // "Current password is incorrect"
    QString emptyCurrentPassword() const;     // "Please enter your current password"
    // The change-password dialog's choice to replace the master key too, and its progress.
    QString rekeyOption() const; // "Also re-encipher every entry under a new key"
    QString rekeyProgress(int done,
                          int total) const; // "Re-enciphering entries: 3 of 40"
    // A chosen data folder whose diary.db cannot be read as a diary.
    QString folderNotADiary() const; // "This folder's diary.db is not a Pennory diary."

    // --- About dialog and licence text ---------------------------------------------------------
    QString aboutSection() const;         // "About"
    QString releaseDateTitle() const;     // "Release Date"
    QString eraPrefix() const;            // "AD "
    QString releaseYear(int year) const;  // "AD 2025"
    QString createdByTitle() const;       // "Created by"
    QString licensesSection() const;      // "Licenses"
    QString licenseNotAvailable() const;  // "License information not available."
    QString featuresHeading() const;      // "Features:"
    QString featureSecureEntries() const; // "• Secure diary entries with password protection"
    QString featureRichText() const;      // "• Rich text editor with formatting support"
    QString featureCalendar() const;      // "• Monthly calendar view for easy navigation"
    QString featureSearch() const;        // "• Search through all your entries"
    QString featureAttachments() const;   // "• File attachments support"
    QString featureThemes() const;        // "• Dark/Light theme support"
    QString featureAutoLock() const;      // "• Auto-lock after inactivity"
    QString featureCrossPlatform() const; // "• Cross-platform (Linux, Windows, macOS)"
    QStringList aboutFeatures() const;    // the eight lines above, in order
    QString madeWithLove() const;         // "Made with ❤️ by Korvent.App"
    QString closeButton() const;          // "Close"
    // The notices of the libraries the program is built on, in the about dialog.
    QString thirdPartyHeading() const; // "Third-party software"
    QString thirdPartyIntro() const;   // "Pennory is built on this free software..."
    QString thirdPartyQt() const;      // Qt under the LGPL v3, replaceable
    QString publicDomain() const;      // "public domain"
    QString thirdPartyFonts() const;   // the fonts under the SIL Open Font License
    QString aboutQtButton() const;     // "About Qt"

    // --- Calendar ------------------------------------------------------------------------------
    QString selectYearTitle() const;      // "Select Year"
    QString selectMonthTitle() const;     // "Select Month"
    QString previousYearTooltip() const;  // "Previous year"
    QString nextYearTooltip() const;      // "Next year"
    QString previousMonthTooltip() const; // "Previous month"
    QString nextMonthTooltip() const;     // "Next month"

    // --- Entry editor --------------------------------------------------------------------------
    QString deleteEntryTooltip() const;      // "Delete entry"
    QString titleLabel() const;              // "Title"
    QString titleHint() const;               // "Enter diary entry title"
    QString editorPlaceholder() const;       // "Start writing your diary entry..."
    QString deleteEntryDialogTitle() const;  // "Delete Entry"
    QString deleteEntryConfirmation() const; // "Are you sure you want to delete this entry? ..."
    QString deleteButton() const;            // "Delete"

    // The date heading's fallback when the locale pattern cannot be used is English in every
    // language. dayOfWeek is Qt's 1 (Monday) to 7 (Sunday), month 1 to 12.
    static QString englishWeekdayName(int dayOfWeek); // "Monday"
    static QString englishMonthName(int month);       // "January"

    // --- Image embeds --------------------------------------------------------------------------
    QString resizeImageTitle() const;                // "Resize Image"
    QString imageWidth(int width) const;             // "Width: 420px"
    QString imageHeightAuto(int height) const;       // "Height: 210px (auto)"
    QString resetButton() const;                     // "Reset"
    QString applyButton() const;                     // "Apply"
    static QString imageWidthSliderLabel(int width); // "420px" in every language

    // --- Entry list ----------------------------------------------------------------------------
    QString noEntriesFound() const;         // "No entries found"
    QString startWritingFirstEntry() const; // "Start writing your first diary entry!"
    QString noContent() const;              // "(no content)"
    // In place of "No entries found" while a search has not given its first results.
    QString searching() const; // "Searching…"

    // --- A store that cannot be used as it is --------------------------------------------------
    // Start-up cannot read the preferences file (it is left where it is, and the program ends).
    QString preferencesUnreadable(const QString &file, const QString &reason) const;
    // The setup screen, after a damaged preferences file was moved aside.
    QString damagedPreferencesKept(const QString &keptFile) const;
    // Setup refuses a folder whose diary is enciphered under another key; when a damaged
    // preferences file was kept, the message names it (its key may be in there).
    QString folderHoldsOtherDiary(const QString &keptFile) const;
    // After an unlock that found the diary file damaged: how many entries could not be read
    // (0 when every entry could, -1 when how many cannot be told) and where the damaged file
    // was kept.
    QString diaryDamaged(int unreadable, const QString &keptFile) const;
    // After an unlock of a sound file with entries that cannot be read (a row changed outside
    // the program, or added to it): they stay in the file as they are.
    QString entriesUnreadable(int count) const;
    // A day whose entry is one of those: it opens empty, and what is written is kept beside it.
    QString dayUnreadable() const;
    // Closing the window while the open entry cannot be saved.
    QString closeUnsavedTitle() const;
    QString closeUnsavedText() const;
    QString keepOpenButton() const;
    QString closeWithoutSavingButton() const;

    // --- Backups (AppLocalizationsBackups.cpp) -------------------------------------------------
    // A day as the backup list and its messages show it: "December 17, 2026".
    QString backupDay(const QDate &day) const;
    QString backupsTitle() const;
    QString lastBackupOn(const QDate &day) const;
    QString noBackupYet() const;
    QString backupsExplanation(int daily, int weekly, int monthly) const;
    QString backupFolderLabel() const;
    QString changeBackupFolderButton() const;
    QString defaultBackupFolderButton() const;
    QString keepCountsLabel() const;
    QString keepDailyLabel() const;
    QString keepWeeklyLabel() const;
    QString keepMonthlyLabel() const;
    QString backupDayColumn() const;
    QString backupEntriesColumn() const;
    QString backupSizeColumn() const;
    QString noBackupsInFolder() const;
    QString readingBackups() const;
    QString unreadableBackup() const;
    QString backUpNowButton() const;
    QString chooseBackupDestination() const;
    QString backedUpTo(const QString &path) const;
    QString restoreButton() const;
    QString restoreQuestionTitle() const;
    QString restoreQuestionText(const QDate &day) const;
    QString restoreConfirmButton() const;
    QString restoredBackup(const QDate &day) const;

    // --- Export (AppLocalizationsExport.cpp) ---------------------------------------------------
    QString exportDocumentTitle() const;          // "Diary"
    QString exportContents() const;               // "Contents"
    QString exportMonth(const QDate &day) const;  // "March 2024"
    QString exportDay(const QDate &day) const;    // "Tuesday, March 5, 2024"
    QString exportRowTitle() const;               // "Export…"
    QString exportRowSubtitle() const;
    QString exportDialogTitle() const;
    QString exportFormatLabel() const;
    QString exportFormatMarkdown() const;
    QString exportFormatHtml() const;
    QString exportFormatPdf() const;
    QString exportWholeDiary() const;
    QString exportDateRange() const;
    QString exportFromLabel() const;
    QString exportUntilLabel() const;
    QString exportTargetLabel() const;
    QString exportChooseTarget() const;
    QString exportWarning() const;
    QString exportButton() const;
    QString exportProgress(int done, int total) const;
    QString exportDone(int entries, const QString &path) const;
    QString exportCancelled() const;
    QString exportFailedPrefix() const;           // "Export failed: "
    QString exportWrongPassword() const;
    QString exportPasswordPrompt() const;
    QString exportNoTerminal() const;
    QString exportUnknownFormat(const QString &format) const;
    QString exportNotADate(const QString &text) const;
    QString exportNoTarget() const;
    QString exportRangeReversed() const;
    QString exportUnexpectedArgument(const QString &argument) const;
    QString errorBackingUp(const QString &error) const;
    QString errorRestoring(const QString &error) const;
    // The password screen, when the diary does not open and a sound backup is there.
    QString restoreOfferText(const QDate &day, qint64 entries) const;
    QString restoreOfferButton() const;
    QString restoredEnterPassword(const QDate &day) const;
    // A copy made under an earlier key: restoring it asks for the password it was made with.
    QString restoreNeedsItsPassword(const QDate &day) const;
    QString backupPasswordHint() const;
    // A copy kept of the diary just before a restore, in the backup list.
    QString beforeRestoreCopy(const QDate &day, const QTime &time) const;

    // --- Settings: a data folder whose diary carries a key of its own --------------------------
    QString openOtherDiaryTitle() const;
    QString openOtherDiaryNotice() const;
    QString otherDiaryOpened(const QString &folder) const;

    // --- Looking back and counting (AppLocalizationsReview.cpp) -------------------------------
    QString onThisDayTitle() const;                 // "On this day"
    // A row of the list, for screen readers: "2023: Title. Preview"
    QString onThisDayRow(int year, const QString &title, const QString &preview) const;
    QString wordCount(qsizetype words) const;           // "%n words"
    QString characterCount(qsizetype characters) const; // "%n characters"
    // The editor's counts: "120 words · 560 characters".
    QString textCounts(qsizetype words, qsizetype characters) const;
    QString yearAtAGlanceTitle() const;      // "Year at a glance" (dialog and calendar button)
    QString currentStreak(int days) const;   // "Current streak: %n days"
    QString longestStreak(int days) const;   // "Longest streak: %n days"
    // A square of the year view: "March 5, 2024: 560 characters", "...: nothing written";
    // characters is -1 for a day without an entry.
    QString yearDayDescription(const QDate &day, qsizetype characters) const;

    // --- What assistive technology reads (AppLocalizationsAccessibility.cpp) -------------------
    QString showPasswordAction() const; // "Show password"
    QString hidePasswordAction() const; // "Hide password"
    QString clearSearchAction() const;  // "Clear search"
    QString entryTextName() const;      // "Entry text"
    QString calendarDaysName() const;   // "Days"
    QString entriesListName() const;    // "Entries"
    QString dayHasEntry() const;        // "has an entry"
    QString dayIsToday() const;         // "today"
    // A day of the calendar as a reader says it: "Monday, January 6, 2025".
    QString calendarDayName(const QDate &day) const;

private:
    QString _localeName;
    QTranslator _translator;
};

// True for the languages the program has texts for ("en", "ja", "ko", "zh"), with or without a
// country part ("zh_TW", "en-GB").
bool isSupportedLanguage(const QString &languageCode);

// A new implementation for the language of the code; throws PennoryError for any other
// language. Callers that take a stored or system code check isSupportedLanguage first (or use
// AppLocalizations::forLanguage).
std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QString &languageCode);
std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QLocale &locale);
