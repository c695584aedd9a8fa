/*
 * Turns message calls into text in one display language. A message member hands a context and an
 * English source to translate(), which asks the object's own translator, falls back to the source
 * and fills in a count; other values are put in afterwards, with arg() or by joining. Objects come
 * from forLanguage(), which shares one per language and answers unsupported codes with English, or
 * from lookupAppLocalizations(), which builds a new one and throws for such codes. Errors take the
 * same road through text() and describe(). The changing state shared between callers is
 * forLanguage()'s map, which a mutex guards; the message members are const and only read the
 * translator.
 */
#include "l10n/AppLocalizations.h"

#include "l10n/LocaleResolution.h"

#include <array>
#include <map>
#include <memory>
#include <mutex>

namespace {

// Being noreturn, it lets both lookup functions end on a call to it without a return statement
// behind it.
[[noreturn]] void throwUnsupported(const QString &locale) {
    // QT_TRANSLATE_NOOP only marks the literal for lupdate and translates nothing here. The lookup
    // happens when text() renders the error, so the context named here has to be the one text()
    // asks with, ErrorText::kContext, for a translation to be found.
    throw PennoryError(ErrorText(
        QT_TRANSLATE_NOOP("Errors",
                          "AppLocalizations.delegate failed to load unsupported locale \"%1\". "
                          "This is likely an issue with the localizations generation tool. Please "
                          "file an issue on GitHub with a reproducible sample app and the gen-l10n "
                          "configuration that was used."),
        {locale}));
}

// Answers an unsupported language with null instead of throwing, so that each lookup overload can
// report the code in the form its caller gave it. The argument must already be a bare language
// code.
std::unique_ptr<AppLocalizations> makeFor(const QString &language) {
    // The whole string is compared, so "zh_TW" would be refused here although "zh" is accepted;
    // cutting off the country part is the callers' task.
    if (!LocaleResolution::supportedLanguages().contains(language))
        return nullptr;
    // Each call builds a new object that belongs to the caller and loads its translations again;
    // the shared ones come from forLanguage().
    return std::make_unique<AppLocalizations>(language);
}

} // namespace

// The name goes into the resource path as it is: "ko" loads ":/i18n/pennory_ko.qm". Nothing here
// checks it against the supported languages or removes a country part, so callers in this file
// pass a bare, checked code.
AppLocalizations::AppLocalizations(const QString &localeName) : _localeName(localeName) {
    // English has a file too, for its plural forms; every other text of it is the source.
    // A missing file leaves the translator empty, and every text its English source.
    (void)_translator.load(QStringLiteral(":/i18n/pennory_") + localeName + QStringLiteral(".qm"));
}

// Makes the same reduction and the same membership test as the string overload of
// lookupAppLocalizations(), so a code that gets true here does not end in that function's
// unsupported-language error.
bool isSupportedLanguage(const QString &languageCode) {
    return LocaleResolution::supportedLanguages().contains(
        LocaleResolution::languageOf(languageCode));
}

// "zh_TW" is reduced to "zh" and gets the Chinese texts; "fr" finds no match, makeFor() returns
// null and the call throws. Use forLanguage() where English is an acceptable answer.
std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QString &languageCode) {
    if (auto l10n = makeFor(LocaleResolution::languageOf(languageCode)))
        return l10n;
    // The error names the code as it was passed in, country part included, not the reduced form
    // that was tested.
    throwUnsupported(languageCode);
}

// Takes the language from the QLocale itself, so no code string has to be parsed: a Taiwanese
// Chinese locale gives "zh".
std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QLocale &locale) {
    if (auto l10n = makeFor(QLocale::languageToCode(locale.language())))
        return l10n;
    // QLocale::name() carries the territory too, as in "fr_CA", which tells more in the error than
    // the language code that was tested.
    throwUnsupported(locale.name());
}

// Unlike the lookup functions, this neither throws for an unsupported code nor hands over
// ownership: the caller gets a reference to an object that the map keeps.
const AppLocalizations &AppLocalizations::forLanguage(const QString &languageCode) {
    // The texts never change while the program runs, so one instance per language serves all
    // screens. They are made on first use and kept until the process ends.
    // A node-based map: a reference handed out stays valid while other languages are added.
    static std::mutex mutex;
    // The keys are reduced codes, so "zh" and "zh_TW" lead to the same object.
    static std::map<QString, std::unique_ptr<const AppLocalizations>> languages;
    QString language = LocaleResolution::languageOf(languageCode);
    // The fallback is settled before the map is touched. "fr_CA" becomes "fr" and then "en", and
    // shares the English entry; without this step, each unknown code would add an object of its
    // own that shows nothing but source texts.
    if (!LocaleResolution::supportedLanguages().contains(language))
        language = QStringLiteral("en");
    // Held through both the search and the construction, so two threads that ask for a new
    // language at once cannot both insert or build it. The cost is that the first load of one
    // language makes requests for the others wait.
    const std::lock_guard lock(mutex);
    // For a new language, operator[] inserts a null pointer, and the reference lets the code below
    // fill that very slot. If the construction throws, the slot stays null and the next call tries
    // again.
    std::unique_ptr<const AppLocalizations> &l10n = languages[language];
    if (!l10n)
        l10n = std::make_unique<const AppLocalizations>(language);
    // The reference is used after the lock is released. That holds because entries are never
    // removed or replaced once they are made.
    return *l10n;
}

// The default n of -1 means "no count": the "%n" step is skipped and a "%n" in the text stays as
// it stands. Zero is a real count and gives "0 minutes" for "%n minutes".
QString AppLocalizations::translate(const char *context, const char *source,
                                    const char *disambiguation, int n) const {
    // The translator picks the plural form for n but leaves "%n" in it, so the number is put in
    // below.
    QString text = _translator.translate(context, source, disambiguation, n);
    // Null means that no translation was found; an empty text that is not null would be kept. The
    // fallback has one wording for every count: without the English plural forms, "%n minutes"
    // with 1 would read "1 minutes". The source is decoded as UTF-8 because some literals hold
    // characters outside ASCII, such as the bullets and the Korean in the title.
    if (text.isNull())
        text = QString::fromUtf8(source);
    // QCoreApplication::translate puts in the count the same way (as plain digits).
    if (n >= 0)
        text.replace(QStringLiteral("%n"), QString::number(n));
    return text;
}

// ErrorText does the assembling and calls back for each source it wants translated. The callback
// passes no count, so a "%n" in an error source would not be replaced.
QString AppLocalizations::text(const ErrorText &error) const {
    return error.render(
        [this](const char *source) { return translate(ErrorText::kContext, source); });
}

// Gives a finished, translated text, which suits the error parameter of methods such as
// setupFailed(): they append what they get and do not translate it.
QString AppLocalizations::describe(const std::exception &e) const {
    return text(errorTextOf(e));
}

// The code is reduced first, so "ko_KR" and "ko" give the same name. The names tested below are
// translated by this object: they are in its language, not in the language they name.
QString AppLocalizations::languageName(const QString &languageCode) const {
    const QString language = LocaleResolution::languageOf(languageCode);
    if (language == u"en")
        return languageEnglish();
    if (language == u"ko")
        return languageKorean();
    if (language == u"ja")
        return languageJapanese();
    if (language == u"zh")
        return languageChinese();
    // Reached by a language without a branch above: "fr" gives "français", whatever the display
    // language is. A newly supported language also ends up here until it gets a message and a
    // branch of its own.
    return QLocale(language).nativeLanguageName();
}

// One text per line, as a table: kept out of automatic formatting. The contexts group the
// texts by the screen that shows them, as translators see them in Qt Linguist.
// clang-format off
// Shared by several screens

QString AppLocalizations::appTitle() const { return translate("Shared", "Pennory - 일기"); }
// Context and source together form the lookup key. A change to either literal, even in
// punctuation, makes existing translations miss, and the text shows in English until the
// translation files follow.
QString AppLocalizations::errorDialogTitle() const { return translate("Shared", "Error"); }
QString AppLocalizations::okButton() const { return translate("Shared", "OK"); }
QString AppLocalizations::cancelButton() const { return translate("Shared", "Cancel"); }
QString AppLocalizations::passwordLabel() const { return translate("Shared", "Password"); }
// The 6 is a fixed part of the text and of its translations, so a change to the minimum length has
// to be made here as well.
QString AppLocalizations::passwordTooShort() const { return translate("Shared", "Password must be at least 6 characters"); }
QString AppLocalizations::passwordsDoNotMatch() const { return translate("Shared", "Passwords do not match"); }
QString AppLocalizations::securitySection() const { return translate("Shared", "Security"); }
QString AppLocalizations::dataDirectoryLabel() const { return translate("Shared", "Data Directory"); }
QString AppLocalizations::darkThemeTitle() const { return translate("Shared", "Dark Theme"); }
QString AppLocalizations::darkThemeSubtitle() const { return translate("Shared", "Use dark theme for the interface"); }
QString AppLocalizations::appLockTitle() const { return translate("Shared", "App Lock"); }
QString AppLocalizations::settingsTitle() const { return translate("Shared", "Settings"); }
// Ends in a colon and a space because errorSelectingDirectory() appends the error directly.
// Translations need their own separator at the end; the same holds for the other prefix texts.
QString AppLocalizations::errorSelectingDirectoryPrefix() const { return translate("Shared", "Error selecting directory: "); }
QString AppLocalizations::lockTimeoutTitle() const { return translate("Shared", "Lock Timeout"); }
QString AppLocalizations::lockTimeoutNever() const { return translate("Shared", "Never (manual lock only)"); }
QString AppLocalizations::lockTimeoutNeverShort() const { return translate("Shared", "Never"); }
// The null disambiguation is there only to reach the count parameter. With the English plural
// forms loaded, 1 gives "1 minute" and 5 gives "5 minutes".
QString AppLocalizations::lockTimeoutMinutes(int minutes) const {
    return translate("Shared", "%n minutes", nullptr, minutes);
}
QString AppLocalizations::lockTimeoutMinutesShort(int minutes) const {
    // Goes through "%1" rather than a count, so the wording is the same for 1 and 5. The number is
    // put in after the lookup, because a source that already held it would not match its key. A
    // plain "%1" takes the digits without locale grouping.
    return translate("Shared", "%1 min").arg(minutes);
}
// Both ends of the range are fixed texts, not taken from any limit in the code; a different range
// of minutes needs both of them changed.
QString AppLocalizations::lockTimeoutRangeStart() const { return translate("Shared", "0"); }
QString AppLocalizations::lockTimeoutRangeEnd() const { return translate("Shared", "60"); }

// Password screen

QString AppLocalizations::passwordScreenPrompt() const { return translate("PasswordScreen", "Enter your password to access your diary"); }
QString AppLocalizations::passwordScreenHint() const { return translate("PasswordScreen", "Enter your password"); }
QString AppLocalizations::unlockButton() const { return translate("PasswordScreen", "Unlock"); }
QString AppLocalizations::passwordScreenEmptyPassword() const { return translate("PasswordScreen", "Please enter your password"); }
QString AppLocalizations::incorrectPassword() const { return translate("PasswordScreen", "Incorrect password. Please try again."); }
QString AppLocalizations::errorVerifyingPasswordPrefix() const { return translate("PasswordScreen", "Error verifying password: "); }

// Setup screen

QString AppLocalizations::setupHeading() const { return translate("SetupScreen", "Diary Setup"); }
QString AppLocalizations::setupIntroduction() const { return translate("SetupScreen", "Let's set up your secure personal diary."); }
QString AppLocalizations::setupPasswordHint() const { return translate("SetupScreen", "Enter a secure password"); }
QString AppLocalizations::confirmPasswordLabel() const { return translate("SetupScreen", "Confirm Password"); }
QString AppLocalizations::setupConfirmPasswordHint() const { return translate("SetupScreen", "Confirm your password"); }
QString AppLocalizations::dataStorageSection() const { return translate("SetupScreen", "Data Storage"); }
QString AppLocalizations::dataDirectoryHint() const { return translate("SetupScreen", "Select where to store your diary data"); }
QString AppLocalizations::browseButton() const { return translate("SetupScreen", "Browse"); }
QString AppLocalizations::preferencesSection() const { return translate("SetupScreen", "Preferences"); }
QString AppLocalizations::setupAppLockSubtitle() const { return translate("SetupScreen", "Automatically lock the app after inactivity"); }
QString AppLocalizations::completeSetupButton() const { return translate("SetupScreen", "Complete Setup"); }
QString AppLocalizations::openDiaryNotice() const { return translate("SetupScreen", "This folder already holds a diary. Type its password to open it, or choose another folder for a new one."); }
QString AppLocalizations::openDiaryPasswordHint() const { return translate("SetupScreen", "The password of that diary"); }
QString AppLocalizations::openDiaryButton() const { return translate("SetupScreen", "Open This Diary"); }
QString AppLocalizations::setupEmptyPassword() const { return translate("SetupScreen", "Please enter a password"); }
QString AppLocalizations::setupEmptyConfirmation() const { return translate("SetupScreen", "Please confirm your password"); }
QString AppLocalizations::setupFailedPrefix() const { return translate("SetupScreen", "Setup failed: "); }
// Looked up under "MainScreen": the context argument decides which translation is found, while the
// position in this table has no effect.
QString AppLocalizations::saveFailedPrefix() const { return translate("MainScreen", "Could not save the entry: "); }

// Main screen

QString AppLocalizations::searchResultsTitle() const { return translate("MainScreen", "Search Results"); }
QString AppLocalizations::closeSearchTooltip() const { return translate("MainScreen", "Close search"); }
QString AppLocalizations::searchEntriesTooltip() const { return translate("MainScreen", "Search entries"); }
QString AppLocalizations::editorTooltip() const { return translate("MainScreen", "Editor"); }
QString AppLocalizations::jumpToTodayTooltip() const { return translate("MainScreen", "Jump to today"); }
QString AppLocalizations::saveEntryTooltip() const { return translate("MainScreen", "Save entry"); }
QString AppLocalizations::lockAppTooltip() const { return translate("MainScreen", "Lock app"); }
QString AppLocalizations::entrySavedMessage() const { return translate("MainScreen", "Entry saved!"); }
QString AppLocalizations::searchFieldHint() const { return translate("MainScreen", "Search entries..."); }

// Settings screen

QString AppLocalizations::backTooltip() const { return translate("SettingsScreen", "Back"); }
QString AppLocalizations::supportBannerTitle() const { return translate("SettingsScreen", "Support Pennory Shareware"); }
QString AppLocalizations::supportBannerText() const { return translate("SettingsScreen", "Help keep Pennory improving. Support it on Polar."); }
QString AppLocalizations::supportLinkFailed() const { return translate("SettingsScreen", "Could not open support link."); }
QString AppLocalizations::changePasswordTitle() const { return translate("SettingsScreen", "Change Password"); }
QString AppLocalizations::changePasswordSubtitle() const { return translate("SettingsScreen", "Update your app password"); }
QString AppLocalizations::settingsAppLockSubtitle() const { return translate("SettingsScreen", "Lock app after inactivity"); }
QString AppLocalizations::remotePicturesTitle() const { return translate("SettingsScreen", "Load Remote Pictures"); }
QString AppLocalizations::remotePicturesSubtitle() const { return translate("SettingsScreen", "Fetch the web pictures an entry links to whenever it opens"); }
QString AppLocalizations::dataSection() const { return translate("SettingsScreen", "Data"); }
QString AppLocalizations::defaultLocation() const { return translate("SettingsScreen", "Default location"); }
QString AppLocalizations::clearAllData() const { return translate("SettingsScreen", "Clear All Data"); }
QString AppLocalizations::clearAllDataSubtitle() const { return translate("SettingsScreen", "Delete all diary entries and settings"); }
QString AppLocalizations::clearAllDataWarning() const { return translate("SettingsScreen", "This will permanently delete all your diary entries and settings. This action cannot be undone. Are you sure you want to continue?"); }
QString AppLocalizations::allDataCleared() const { return translate("SettingsScreen", "All data cleared successfully"); }
QString AppLocalizations::errorClearingDataPrefix() const { return translate("SettingsScreen", "Error clearing data: "); }
QString AppLocalizations::appearanceSection() const { return translate("SettingsScreen", "Appearance"); }
QString AppLocalizations::languageTitle() const { return translate("SettingsScreen", "Language"); }
QString AppLocalizations::languageSubtitle() const { return translate("SettingsScreen", "Choose app language"); }
QString AppLocalizations::languageSystemDefault() const { return translate("SettingsScreen", "System default"); }
// The four language names from here on are the texts that languageName() chooses between.
QString AppLocalizations::languageEnglish() const { return translate("SettingsScreen", "English"); }
QString AppLocalizations::languageKorean() const { return translate("SettingsScreen", "Korean"); }
QString AppLocalizations::languageJapanese() const { return translate("SettingsScreen", "Japanese"); }
QString AppLocalizations::languageChinese() const { return translate("SettingsScreen", "Chinese"); }
QString AppLocalizations::newPasswordLabel() const { return translate("SettingsScreen", "New Password"); }
QString AppLocalizations::newPasswordHint() const { return translate("SettingsScreen", "Enter new password"); }
QString AppLocalizations::confirmNewPasswordLabel() const { return translate("SettingsScreen", "Confirm New Password"); }
QString AppLocalizations::confirmNewPasswordHint() const { return translate("SettingsScreen", "Confirm new password"); }
QString AppLocalizations::changeButton() const { return translate("SettingsScreen", "Change"); }
QString AppLocalizations::emptyNewPassword() const { return translate("SettingsScreen", "Please enter a new password"); }
QString AppLocalizations::passwordChanged() const { return translate("SettingsScreen", "Password changed successfully"); }
QString AppLocalizations::errorChangingPasswordPrefix() const { return translate("SettingsScreen", "Error changing password: "); }
QString AppLocalizations::currentPasswordLabel() const { return translate("SettingsScreen", "Current Password"); }
QString AppLocalizations::currentPasswordHint() const { return translate("SettingsScreen", "Enter current password"); }
QString AppLocalizations::currentPasswordIncorrect() const { return translate("SettingsScreen", "Current password is incorrect"); }
QString AppLocalizations::rekeyProgress(int done, int total) const {
    // The first arg() fills "%1" and the second "%2", so 3 and 40 give "3 of 40". Chaining works
    // here since digits cannot bring in a new marker, and the numbered markers let a translation
    // name the total first.
    return translate("SettingsScreen", "Re-enciphering entries: %1 of %2").arg(done).arg(total);
}
QString AppLocalizations::emptyCurrentPassword() const { return translate("SettingsScreen", "Please enter your current password"); }
QString AppLocalizations::rekeyOption() const { return translate("SettingsScreen", "Also re-encipher every entry under a new key"); }
QString AppLocalizations::folderNotADiary() const { return translate("SettingsScreen", "This folder's diary.db is not a Pennory diary. Choose another folder."); }

// About dialog and licence text

QString AppLocalizations::aboutSection() const { return translate("About", "About"); }
QString AppLocalizations::releaseDateTitle() const { return translate("About", "Release Date"); }
// The trailing space separates the era from the number that releaseYear() appends; a translation
// without it would run the two together.
QString AppLocalizations::eraPrefix() const { return translate("About", "AD "); }
QString AppLocalizations::createdByTitle() const { return translate("About", "Created by"); }
QString AppLocalizations::licensesSection() const { return translate("About", "Licenses"); }
QString AppLocalizations::licenseNotAvailable() const { return translate("About", "License information not available."); }
QString AppLocalizations::featuresHeading() const { return translate("About", "Features:"); }
// The bullet is part of the text, so whatever shows the lines of aboutFeatures() gets it with them
// and need not add one.
QString AppLocalizations::featureSecureEntries() const { return translate("About", "• Secure diary entries with password protection"); }
QString AppLocalizations::featureRichText() const { return translate("About", "• Rich text editor with formatting support"); }
QString AppLocalizations::featureCalendar() const { return translate("About", "• Monthly calendar view for easy navigation"); }
QString AppLocalizations::featureSearch() const { return translate("About", "• Search through all your entries"); }
QString AppLocalizations::featureAttachments() const { return translate("About", "• File attachments support"); }
QString AppLocalizations::featureThemes() const { return translate("About", "• Dark/Light theme support"); }
QString AppLocalizations::featureAutoLock() const { return translate("About", "• Auto-lock after inactivity"); }
QString AppLocalizations::featureCrossPlatform() const { return translate("About", "• Cross-platform (Linux, Windows, macOS)"); }
QString AppLocalizations::madeWithLove() const { return translate("About", "Made with ❤️ by Korvent.App"); }
QString AppLocalizations::closeButton() const { return translate("About", "Close"); }
QString AppLocalizations::thirdPartyHeading() const { return translate("About", "Third-party software"); }
QString AppLocalizations::thirdPartyIntro() const { return translate("About", "Pennory is built on the following free software. The full notices are in the Licenses section of the settings."); }
QString AppLocalizations::thirdPartyQt() const { return translate("About", "Qt 6 is used under the GNU Lesser General Public License version 3, as the unmodified shared libraries of your system. You may replace them with your own build of Qt. Its source code is available from your distribution's source packages or from https://download.qt.io, and the licence text is in /usr/share/common-licenses/LGPL-3 or at https://www.gnu.org/licenses/lgpl-3.0.html."); }
QString AppLocalizations::publicDomain() const { return translate("About", "public domain"); }
QString AppLocalizations::thirdPartyFonts() const { return translate("About", "Fonts: Noto CJK and the other fonts the editor uses are licensed under the SIL Open Font License 1.1."); }
QString AppLocalizations::aboutQtButton() const { return translate("About", "About Qt"); }

// Calendar

QString AppLocalizations::selectYearTitle() const { return translate("Calendar", "Select Year"); }
QString AppLocalizations::selectMonthTitle() const { return translate("Calendar", "Select Month"); }
QString AppLocalizations::previousYearTooltip() const { return translate("Calendar", "Previous year"); }
QString AppLocalizations::nextYearTooltip() const { return translate("Calendar", "Next year"); }
QString AppLocalizations::previousMonthTooltip() const { return translate("Calendar", "Previous month"); }
QString AppLocalizations::nextMonthTooltip() const { return translate("Calendar", "Next month"); }

// Entry editor

QString AppLocalizations::deleteEntryTooltip() const { return translate("Editor", "Delete entry"); }
QString AppLocalizations::titleLabel() const { return translate("Editor", "Title"); }
QString AppLocalizations::titleHint() const { return translate("Editor", "Enter diary entry title"); }
QString AppLocalizations::editorPlaceholder() const { return translate("Editor", "Start writing your diary entry..."); }
QString AppLocalizations::deleteEntryDialogTitle() const { return translate("Editor", "Delete Entry"); }
QString AppLocalizations::deleteEntryConfirmation() const { return translate("Editor", "Are you sure you want to delete this entry? This action cannot be undone."); }
QString AppLocalizations::deleteButton() const { return translate("Editor", "Delete"); }

// Image embeds

QString AppLocalizations::resizeImageTitle() const { return translate("ImageEmbeds", "Resize Image"); }
QString AppLocalizations::imageWidth(int width) const {
    return translate("ImageEmbeds", "Width: %1px").arg(width);
}
QString AppLocalizations::imageHeightAuto(int height) const {
    return translate("ImageEmbeds", "Height: %1px (auto)").arg(height);
}
QString AppLocalizations::resetButton() const { return translate("ImageEmbeds", "Reset"); }
QString AppLocalizations::applyButton() const { return translate("ImageEmbeds", "Apply"); }

// Entry list

QString AppLocalizations::noEntriesFound() const { return translate("EntryList", "No entries found"); }
QString AppLocalizations::startWritingFirstEntry() const { return translate("EntryList", "Start writing your first diary entry!"); }
QString AppLocalizations::noContent() const { return translate("EntryList", "(no content)"); }
// The ellipsis here is a single character, while searchFieldHint() has three dots. Both are part
// of their lookup keys, so making them alike means updating the translations too.
QString AppLocalizations::searching() const { return translate("EntryList", "Searching…"); }

// A store that cannot be used as it is

QString AppLocalizations::preferencesUnreadable(const QString &file, const QString &reason) const {
    // Both values go in with one arg() call, which replaces the markers in a single pass. With two
    // chained calls, a "%2" inside the file path would be taken for a marker and replaced by the
    // reason.
    return translate("Storage", "Pennory cannot read its settings file %1 (%2). Nothing was changed. Check the file's permissions, then start Pennory again.").arg(file, reason);
}
QString AppLocalizations::damagedPreferencesKept(const QString &keptFile) const {
    return translate("Storage", "The settings file could not be read. It was kept as %1.").arg(keptFile);
}
QString AppLocalizations::folderHoldsOtherDiary(const QString &keptFile) const {
    // An empty path means there is no kept settings file to name. The two cases are complete texts
    // of their own, so a translation is not tied to an English sentence with a piece added.
    if (keptFile.isEmpty())
        return translate("Storage", "This folder holds a diary locked with another key. Choose another folder.");
    return translate("Storage", "This folder holds a diary locked with another key. Choose another folder. Its key may be in the kept settings file %1.").arg(keptFile);
}
QString AppLocalizations::diaryDamaged(int unreadable, const QString &keptFile) const {
    // A negative number must not reach the plural text below: translate() takes it as "no count"
    // and would leave "%n" visible.
    if (unreadable < 0)
        return translate("Storage", "Some entries could not be read. A copy of the damaged file was kept as %1.").arg(keptFile);
    // Zero has its own text because this is the good outcome; the plural text would announce it as
    // "0 entries could not be read".
    if (unreadable == 0)
        return translate("Storage", "The diary file was damaged, but every entry could be read. A copy of the damaged file was kept as %1.").arg(keptFile);
    // translate() puts in the count before arg() adds the path: 3 gives "3 entries could not be
    // read" and then the file. In this order, a "%n" that happens to be in the path is left alone.
    return translate("Storage", "%n entries could not be read. A copy of the damaged file was kept as %1.", nullptr, unreadable).arg(keptFile);
}
QString AppLocalizations::entriesUnreadable(int count) const {
    // Has no separate case for zero, unlike diaryDamaged(): 0 would read "0 entries could not be
    // read", so it is meant for a count of at least 1.
    return translate("Storage", "%n entries could not be read: they may have been changed outside Pennory. They are kept in the file as they are, and their days open empty.", nullptr, count);
}
QString AppLocalizations::dayUnreadable() const {
    return translate("Storage", "This day's entry could not be read: it may have been changed outside Pennory. It is kept in the file as it is, and what you write here is stored beside it.");
}
QString AppLocalizations::closeUnsavedTitle() const {
    return translate("Storage", "The entry is not saved");
}
QString AppLocalizations::closeUnsavedText() const {
    return translate("Storage", "The open entry could not be saved. If you close Pennory now, what you wrote since the last save is lost.");
}
QString AppLocalizations::keepOpenButton() const {
    return translate("Storage", "Keep open");
}
QString AppLocalizations::closeWithoutSavingButton() const {
    return translate("Storage", "Close without saving");
}
// clang-format on

QString AppLocalizations::errorSelectingDirectory(const QString &error) const {
    // Plain joining, not arg(), so a "%1" inside the error text comes out unchanged. It also fixes
    // the order: in every language the error stands last.
    return errorSelectingDirectoryPrefix() + error;
}

// Only exactly 0 means "never"; other values, negative ones included, go on to the plural text,
// which expects a count of 0 or more.
QString AppLocalizations::lockTimeoutText(int minutes) const {
    return minutes == 0 ? lockTimeoutNever() : lockTimeoutMinutes(minutes);
}

// Treats 0 as lockTimeoutText() does, but with the short wordings: 0 gives "Never" and 5 gives "5
// min". A change to what 0 means has to be made in both.
QString AppLocalizations::lockTimeoutSliderLabel(int minutes) const {
    return minutes == 0 ? lockTimeoutNeverShort() : lockTimeoutMinutesShort(minutes);
}

QString AppLocalizations::errorVerifyingPassword(const QString &error) const {
    return errorVerifyingPasswordPrefix() + error;
}

// The error is appended as it comes, so it should already be in this language, for example from
// describe(); otherwise a translated prefix is followed by an English reason.
QString AppLocalizations::setupFailed(const QString &error) const {
    return setupFailedPrefix() + error;
}

QString AppLocalizations::saveFailed(const QString &error) const {
    return saveFailedPrefix() + error;
}

QString AppLocalizations::errorClearingData(const QString &error) const {
    return errorClearingDataPrefix() + error;
}

QString AppLocalizations::errorChangingPassword(const QString &error) const {
    return errorChangingPasswordPrefix() + error;
}

// QString::number() writes bare digits, so 2025 gives "AD 2025" and never a grouped "2,025".
QString AppLocalizations::releaseYear(int year) const {
    return eraPrefix() + QString::number(year);
}

// There are no file attachments: the line that promised them gives way to the pictures, which
// entries do hold. featureAttachments() stays for the translations that have it.
QStringList AppLocalizations::aboutFeatures() const {
    // The order here is the order of the returned list. The line about pictures has no member of
    // its own and is looked up in place, with literals, so that lupdate still finds it.
    return {featureSecureEntries(),
            featureRichText(),
            featureCalendar(),
            featureSearch(),
            translate("About", "• Pictures in your entries"),
            featureThemes(),
            featureAutoLock(),
            featureCrossPlatform()};
}

// Static and without translate(): the name is English whichever language's object is at hand.
QString AppLocalizations::englishWeekdayName(int dayOfWeek) {
    // Sunday first, so that Qt's Sunday (7) and Monday (1) both land by dayOfWeek % 7.
    static const std::array<const char *, 7> names = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                      "Thursday", "Friday", "Saturday"};
    // Must come before the array access. QDate::dayOfWeek() gives 0 for an invalid date, which the
    // remainder would turn into "Sunday", 8 would pass for "Monday", and a negative number would
    // index outside the array. All of these give an empty string instead.
    if (dayOfWeek < 1 || dayOfWeek > 7)
        return {};
    // 7 % 7 is 0 and gives "Sunday"; 1 stays 1 and gives "Monday"; 6 gives "Saturday".
    return QString::fromLatin1(names[dayOfWeek % 7]);
}

QString AppLocalizations::englishMonthName(int month) {
    // The size is written out, so a name too many does not compile, but a missing one would leave
    // a null pointer at the end without any error.
    static const std::array<const char *, 12> names = {
        "January", "February", "March",     "April",   "May",      "June",
        "July",    "August",   "September", "October", "November", "December"};
    // QDate::month() is 0 for an invalid date, which would become index -1 below; that and
    // anything above 12 give an empty string.
    if (month < 1 || month > 12)
        return {};
    // Months count from 1 and the array from 0: 1 reads index 0, "January", and 12 reads index 11,
    // "December".
    return QString::fromLatin1(names[month - 1]);
}

// Needs no object, as nothing in it is translated: 420 gives "420px". The wordings with "Width"
// and "Height" around the number are imageWidth() and imageHeightAuto().
QString AppLocalizations::imageWidthSliderLabel(int width) {
    return QString::number(width) + QStringLiteral("px");
}
