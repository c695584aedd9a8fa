/*
 * Supplies the English wording of the interface, built into the program as literals instead of
 * being looked up by a context and source text. Most methods return one fixed text; the others put
 * numbers, file names or reasons into a template, and a few choose between wordings by a count or
 * by whether a file name is given. The methods are const and share no changing state, so they can
 * be called in any order. The texts named as prefixes end in a space, so that the caller can
 * append the rest directly.
 */
#include "l10n/AppLocalizationsEn.h"

// The locale name goes to the base class, whose own texts use a locale name to write dates. It has
// to match the language of the literals below, or English sentences would be mixed with dates in
// another form.
AppLocalizationsEn::AppLocalizationsEn() : AppLocalizations(QStringLiteral("en")) {}

// One text per line, as a table: kept out of automatic formatting.
// clang-format off

// Shared by several screens

QString AppLocalizationsEn::appTitle() const { return QStringLiteral("Pennory - 일기"); }
QString AppLocalizationsEn::errorDialogTitle() const { return QStringLiteral("Error"); }
QString AppLocalizationsEn::okButton() const { return QStringLiteral("OK"); }
QString AppLocalizationsEn::cancelButton() const { return QStringLiteral("Cancel"); }
QString AppLocalizationsEn::passwordLabel() const { return QStringLiteral("Password"); }
// The 6 is part of the sentence and not taken from a constant. If the shortest permitted length
// changes where passwords are checked, this text has to change with it.
QString AppLocalizationsEn::passwordTooShort() const { return QStringLiteral("Password must be at least 6 characters"); }
QString AppLocalizationsEn::passwordsDoNotMatch() const { return QStringLiteral("Passwords do not match"); }
QString AppLocalizationsEn::securitySection() const { return QStringLiteral("Security"); }
QString AppLocalizationsEn::dataDirectoryLabel() const { return QStringLiteral("Data Directory"); }
QString AppLocalizationsEn::darkThemeTitle() const { return QStringLiteral("Dark Theme"); }
QString AppLocalizationsEn::darkThemeSubtitle() const { return QStringLiteral("Use dark theme for the interface"); }
QString AppLocalizationsEn::appLockTitle() const { return QStringLiteral("App Lock"); }
QString AppLocalizationsEn::settingsTitle() const { return QStringLiteral("Settings"); }
// The colon and the space at the end belong to the text: the reason is appended straight after
// them. Trimming the literal would run the two together. The other error and failure prefixes in
// this table are built the same way.
QString AppLocalizationsEn::errorSelectingDirectoryPrefix() const { return QStringLiteral("Error selecting directory: "); }
QString AppLocalizationsEn::lockTimeoutTitle() const { return QStringLiteral("Lock Timeout"); }
QString AppLocalizationsEn::lockTimeoutNever() const { return QStringLiteral("Never (manual lock only)"); }
// Short counterpart of the text above, without the remark about manual locking. The two have to
// keep the same meaning, as do the long and short forms for minutes.
QString AppLocalizationsEn::lockTimeoutNeverShort() const { return QStringLiteral("Never"); }
QString AppLocalizationsEn::lockTimeoutMinutes(int minutes) const {
    // Both wordings are filled in before plural chooses one by the count, so 1 gives "1 minute"
    // and 5 gives "5 minutes". The same number is passed three times: once to choose and once into
    // each wording.
    return plural(minutes, QStringLiteral("%1 minute").arg(minutes), QStringLiteral("%1 minutes").arg(minutes));
}
QString AppLocalizationsEn::lockTimeoutMinutesShort(int minutes) const {
    // The abbreviation is the same for one and for many, so no plural choice is needed: 1 gives "1
    // min" and 30 gives "30 min".
    return QStringLiteral("%1 min").arg(minutes);
}
// The two ends of the range are fixed texts, not worked out from any limit in the code. If the
// timeout control is given other limits, this text and the next one have to be changed by hand.
QString AppLocalizationsEn::lockTimeoutRangeStart() const { return QStringLiteral("0"); }
QString AppLocalizationsEn::lockTimeoutRangeEnd() const { return QStringLiteral("60"); }

// Password screen

QString AppLocalizationsEn::passwordScreenPrompt() const { return QStringLiteral("Enter your password to access your diary"); }
QString AppLocalizationsEn::passwordScreenHint() const { return QStringLiteral("Enter your password"); }
QString AppLocalizationsEn::unlockButton() const { return QStringLiteral("Unlock"); }
QString AppLocalizationsEn::passwordScreenEmptyPassword() const { return QStringLiteral("Please enter your password"); }
QString AppLocalizationsEn::incorrectPassword() const { return QStringLiteral("Incorrect password. Please try again."); }
QString AppLocalizationsEn::errorVerifyingPasswordPrefix() const { return QStringLiteral("Error verifying password: "); }

// Setup screen

QString AppLocalizationsEn::setupHeading() const { return QStringLiteral("Diary Setup"); }
QString AppLocalizationsEn::setupIntroduction() const { return QStringLiteral("Let's set up your secure personal diary."); }
QString AppLocalizationsEn::setupPasswordHint() const { return QStringLiteral("Enter a secure password"); }
QString AppLocalizationsEn::confirmPasswordLabel() const { return QStringLiteral("Confirm Password"); }
QString AppLocalizationsEn::setupConfirmPasswordHint() const { return QStringLiteral("Confirm your password"); }
QString AppLocalizationsEn::dataStorageSection() const { return QStringLiteral("Data Storage"); }
QString AppLocalizationsEn::dataDirectoryHint() const { return QStringLiteral("Select where to store your diary data"); }
QString AppLocalizationsEn::browseButton() const { return QStringLiteral("Browse"); }
QString AppLocalizationsEn::preferencesSection() const { return QStringLiteral("Preferences"); }
// The setup and settings screens each have their own wording for this option. Editing one does not
// change the other, so a change in what the lock does concerns both texts.
QString AppLocalizationsEn::setupAppLockSubtitle() const { return QStringLiteral("Automatically lock the app after inactivity"); }
QString AppLocalizationsEn::completeSetupButton() const { return QStringLiteral("Complete Setup"); }
QString AppLocalizationsEn::setupEmptyPassword() const { return QStringLiteral("Please enter a password"); }
QString AppLocalizationsEn::setupEmptyConfirmation() const { return QStringLiteral("Please confirm your password"); }
QString AppLocalizationsEn::setupFailedPrefix() const { return QStringLiteral("Setup failed: "); }
// Although it stands among the setup texts, this one is about saving an entry, so a change to it
// is not confined to setup.
QString AppLocalizationsEn::saveFailedPrefix() const { return QStringLiteral("Could not save the entry: "); }

// Main screen

QString AppLocalizationsEn::searchResultsTitle() const { return QStringLiteral("Search Results"); }
QString AppLocalizationsEn::closeSearchTooltip() const { return QStringLiteral("Close search"); }
QString AppLocalizationsEn::searchEntriesTooltip() const { return QStringLiteral("Search entries"); }
QString AppLocalizationsEn::editorTooltip() const { return QStringLiteral("Editor"); }
QString AppLocalizationsEn::jumpToTodayTooltip() const { return QStringLiteral("Jump to today"); }
QString AppLocalizationsEn::saveEntryTooltip() const { return QStringLiteral("Save entry"); }
QString AppLocalizationsEn::lockAppTooltip() const { return QStringLiteral("Lock app"); }
QString AppLocalizationsEn::entrySavedMessage() const { return QStringLiteral("Entry saved!"); }
// The three full stops are separate characters, while searching() further down uses the single
// ellipsis character. Code that compares or trims these texts cannot treat the two as equal.
QString AppLocalizationsEn::searchFieldHint() const { return QStringLiteral("Search entries..."); }

// Settings screen

QString AppLocalizationsEn::backTooltip() const { return QStringLiteral("Back"); }
QString AppLocalizationsEn::supportBannerTitle() const { return QStringLiteral("Support Pennory Shareware"); }
QString AppLocalizationsEn::supportBannerText() const { return QStringLiteral("Help keep Pennory improving. Tap to support on Polar."); }
QString AppLocalizationsEn::supportLinkFailed() const { return QStringLiteral("Could not open support link."); }
QString AppLocalizationsEn::changePasswordTitle() const { return QStringLiteral("Change Password"); }
QString AppLocalizationsEn::changePasswordSubtitle() const { return QStringLiteral("Update your app password"); }
QString AppLocalizationsEn::settingsAppLockSubtitle() const { return QStringLiteral("Lock app after inactivity"); }
QString AppLocalizationsEn::remotePicturesTitle() const { return QStringLiteral("Load Remote Pictures"); }
QString AppLocalizationsEn::remotePicturesSubtitle() const { return QStringLiteral("Fetch the web pictures an entry links to whenever it opens"); }
QString AppLocalizationsEn::dataSection() const { return QStringLiteral("Data"); }
QString AppLocalizationsEn::defaultLocation() const { return QStringLiteral("Default location"); }
QString AppLocalizationsEn::clearAllData() const { return QStringLiteral("Clear All Data"); }
QString AppLocalizationsEn::clearAllDataSubtitle() const { return QStringLiteral("Delete all diary entries and settings"); }
// The warning names both the entries and the settings, and says that the deletion is final. The
// subtitle above names the same two things, so if the scope of the clearing changes, both texts
// have to follow.
QString AppLocalizationsEn::clearAllDataWarning() const { return QStringLiteral("This will permanently delete all your diary entries and settings. This action cannot be undone. Are you sure you want to continue?"); }
QString AppLocalizationsEn::allDataCleared() const { return QStringLiteral("All data cleared successfully"); }
QString AppLocalizationsEn::errorClearingDataPrefix() const { return QStringLiteral("Error clearing data: "); }
QString AppLocalizationsEn::appearanceSection() const { return QStringLiteral("Appearance"); }
QString AppLocalizationsEn::languageTitle() const { return QStringLiteral("Language"); }
QString AppLocalizationsEn::languageSubtitle() const { return QStringLiteral("Choose app language"); }
// This choice stands for following the system, while the four after it name a fixed language.
// Those names are in English because they belong to the English table, so they do not help a
// reader who knows only the language being named.
QString AppLocalizationsEn::languageSystemDefault() const { return QStringLiteral("System default"); }
QString AppLocalizationsEn::languageEnglish() const { return QStringLiteral("English"); }
QString AppLocalizationsEn::languageKorean() const { return QStringLiteral("Korean"); }
QString AppLocalizationsEn::languageJapanese() const { return QStringLiteral("Japanese"); }
QString AppLocalizationsEn::languageChinese() const { return QStringLiteral("Chinese"); }
QString AppLocalizationsEn::newPasswordLabel() const { return QStringLiteral("New Password"); }
QString AppLocalizationsEn::newPasswordHint() const { return QStringLiteral("Enter new password"); }
QString AppLocalizationsEn::confirmNewPasswordLabel() const { return QStringLiteral("Confirm New Password"); }
QString AppLocalizationsEn::confirmNewPasswordHint() const { return QStringLiteral("Confirm new password"); }
QString AppLocalizationsEn::changeButton() const { return QStringLiteral("Change"); }
QString AppLocalizationsEn::emptyNewPassword() const { return QStringLiteral("Please enter a new password"); }
QString AppLocalizationsEn::passwordChanged() const { return QStringLiteral("Password changed successfully"); }
QString AppLocalizationsEn::errorChangingPasswordPrefix() const { return QStringLiteral("Error changing password: "); }
QString AppLocalizationsEn::currentPasswordLabel() const { return QStringLiteral("Current Password"); }
QString AppLocalizationsEn::currentPasswordHint() const { return QStringLiteral("Enter current password"); }
QString AppLocalizationsEn::currentPasswordIncorrect() const { return QStringLiteral("Current password is incorrect"); }
QString AppLocalizationsEn::emptyCurrentPassword() const { return QStringLiteral("Please enter your current password"); }
QString AppLocalizationsEn::rekeyOption() const { return QStringLiteral("Also re-encipher every entry under a new key"); }
// The first arg call fills %1 with the entries done and the second fills %2 with the total: 40 and
// 120 give "Re-enciphering entries: 40 of 120". Integers cannot bring in a marker of their own, so
// chaining the calls is enough here. A plain marker also writes digits without grouping, so 1200
// does not become 1,200.
QString AppLocalizationsEn::rekeyProgress(int done, int total) const { return QStringLiteral("Re-enciphering entries: %1 of %2").arg(done).arg(total); }
// The file name is written out in the sentence, so renaming the diary file elsewhere means
// changing it here as well.
QString AppLocalizationsEn::folderNotADiary() const { return QStringLiteral("This folder's diary.db is not a Pennory diary. Choose another folder."); }

// About dialog and licence text

QString AppLocalizationsEn::aboutSection() const { return QStringLiteral("About"); }
QString AppLocalizationsEn::releaseDateTitle() const { return QStringLiteral("Release Date"); }
// The space at the end separates the era from whatever is put after it. Unlike the error prefixes,
// it has no colon.
QString AppLocalizationsEn::eraPrefix() const { return QStringLiteral("AD "); }
QString AppLocalizationsEn::createdByTitle() const { return QStringLiteral("Created by"); }
QString AppLocalizationsEn::licensesSection() const { return QStringLiteral("Licenses"); }
QString AppLocalizationsEn::licenseNotAvailable() const { return QStringLiteral("License information not available."); }
QString AppLocalizationsEn::featuresHeading() const { return QStringLiteral("Features:"); }
// The bullet is part of each feature text, so a caller that adds its own list marks would show
// two. It is also not an ASCII character: the source has to be saved and compiled in an encoding
// that keeps it, as for the heart further down.
QString AppLocalizationsEn::featureSecureEntries() const { return QStringLiteral("• Secure diary entries with password protection"); }
QString AppLocalizationsEn::featureRichText() const { return QStringLiteral("• Rich text editor with formatting support"); }
QString AppLocalizationsEn::featureCalendar() const { return QStringLiteral("• Monthly calendar view for easy navigation"); }
QString AppLocalizationsEn::featureSearch() const { return QStringLiteral("• Search through all your entries"); }
QString AppLocalizationsEn::featureAttachments() const { return QStringLiteral("• File attachments support"); }
QString AppLocalizationsEn::featureThemes() const { return QStringLiteral("• Dark/Light theme support"); }
QString AppLocalizationsEn::featureAutoLock() const { return QStringLiteral("• Auto-lock after inactivity"); }
QString AppLocalizationsEn::featureCrossPlatform() const { return QStringLiteral("• Cross-platform (Linux, Windows, macOS)"); }
QString AppLocalizationsEn::madeWithLove() const { return QStringLiteral("Made with ❤️ by Korvent.App"); }
QString AppLocalizationsEn::closeButton() const { return QStringLiteral("Close"); }
QString AppLocalizationsEn::thirdPartyHeading() const { return QStringLiteral("Third-party software"); }
QString AppLocalizationsEn::thirdPartyIntro() const { return QStringLiteral("Pennory is built on the following free software. The full notices are in the Licenses section of the settings."); }
// This notice makes statements about the build: Qt is linked as shared libraries, is unmodified
// and comes from the system. They hold only while the program is packaged that way; a static or
// patched Qt would need another text. The licence path follows the layout of Debian-based systems,
// so it too depends on where the program is installed.
QString AppLocalizationsEn::thirdPartyQt() const { return QStringLiteral("Qt 6 is used under the GNU Lesser General Public License version 3, as the unmodified shared libraries of your system. You may replace them with your own build of Qt. Its source code is available from your distribution's source packages or from https://download.qt.io, and the licence text is in /usr/share/common-licenses/LGPL-3 or at https://www.gnu.org/licenses/lgpl-3.0.html."); }
QString AppLocalizationsEn::publicDomain() const { return QStringLiteral("public domain"); }
// The licence is stated for the other editor fonts as a group. Adding a font under different terms
// would make the sentence untrue, so this text has to be checked whenever the fonts change.
QString AppLocalizationsEn::thirdPartyFonts() const { return QStringLiteral("Fonts: Noto CJK and the other fonts the editor uses are licensed under the SIL Open Font License 1.1."); }
QString AppLocalizationsEn::aboutQtButton() const { return QStringLiteral("About Qt"); }

// Calendar

QString AppLocalizationsEn::selectYearTitle() const { return QStringLiteral("Select Year"); }
QString AppLocalizationsEn::selectMonthTitle() const { return QStringLiteral("Select Month"); }
QString AppLocalizationsEn::previousYearTooltip() const { return QStringLiteral("Previous year"); }
QString AppLocalizationsEn::nextYearTooltip() const { return QStringLiteral("Next year"); }
QString AppLocalizationsEn::previousMonthTooltip() const { return QStringLiteral("Previous month"); }
QString AppLocalizationsEn::nextMonthTooltip() const { return QStringLiteral("Next month"); }

// Entry editor

QString AppLocalizationsEn::deleteEntryTooltip() const { return QStringLiteral("Delete entry"); }
QString AppLocalizationsEn::titleLabel() const { return QStringLiteral("Title"); }
QString AppLocalizationsEn::titleHint() const { return QStringLiteral("Enter diary entry title"); }
QString AppLocalizationsEn::editorPlaceholder() const { return QStringLiteral("Start writing your diary entry..."); }
QString AppLocalizationsEn::deleteEntryDialogTitle() const { return QStringLiteral("Delete Entry"); }
QString AppLocalizationsEn::deleteEntryConfirmation() const { return QStringLiteral("Are you sure you want to delete this entry? This action cannot be undone."); }
QString AppLocalizationsEn::deleteButton() const { return QStringLiteral("Delete"); }

// Image embeds

QString AppLocalizationsEn::resizeImageTitle() const { return QStringLiteral("Resize Image"); }
QString AppLocalizationsEn::imageWidth(int width) const {
    // The unit follows the marker directly, which works because it starts with a letter: 640 gives
    // "Width: 640px". A digit in that place would be read as part of the marker number, since Qt
    // accepts markers of two digits.
    return QStringLiteral("Width: %1px").arg(width);
}
QString AppLocalizationsEn::imageHeightAuto(int height) const {
    // The unit joins the number as in the width text, so 480 gives "Height: 480px (auto)". The
    // word in brackets is fixed, so this text suits only a height that the user does not set
    // directly.
    return QStringLiteral("Height: %1px (auto)").arg(height);
}
QString AppLocalizationsEn::resetButton() const { return QStringLiteral("Reset"); }
QString AppLocalizationsEn::applyButton() const { return QStringLiteral("Apply"); }

// Entry list

QString AppLocalizationsEn::noEntriesFound() const { return QStringLiteral("No entries found"); }
QString AppLocalizationsEn::startWritingFirstEntry() const { return QStringLiteral("Start writing your first diary entry!"); }
QString AppLocalizationsEn::noContent() const { return QStringLiteral("(no content)"); }
QString AppLocalizationsEn::searching() const { return QStringLiteral("Searching…"); }

// A store that cannot be used as it is

QString AppLocalizationsEn::preferencesUnreadable(const QString &file, const QString &reason) const {
    // Both strings go in with one arg call, which fills the markers together. With chained calls,
    // a file name containing %2 would be searched again: the reason would appear inside the name
    // as well as in the brackets.
    return QStringLiteral("Pennory cannot read its settings file %1 (%2). Nothing was changed. Check the file's permissions, then start Pennory again.").arg(file, reason);
}
QString AppLocalizationsEn::damagedPreferencesKept(const QString &keptFile) const {
    return QStringLiteral("The settings file could not be read. It was kept as %1.").arg(keptFile);
}
// An empty keptFile means that there is no kept settings file to point to, and a null string
// counts as empty too. The user then gets only the advice to choose another folder.
QString AppLocalizationsEn::folderHoldsOtherDiary(const QString &keptFile) const {
    const QString text = QStringLiteral("This folder holds a diary locked with another key. Choose another folder.");
    // The second sentence starts with a space because it is joined directly to the first. The arg
    // call binds more tightly than the plus, so it fills only the added sentence and leaves the
    // first one alone.
    return keptFile.isEmpty() ? text : text + QStringLiteral(" Its key may be in the kept settings file %1.").arg(keptFile);
}
// The sign of unreadable selects the message: negative means that entries were lost but their
// number is not known, zero means that none were lost, and a positive value is the number lost.
// Each branch ends by naming keptFile, without a test for an empty name, so the caller has to have
// kept a copy before asking for this text.
QString AppLocalizationsEn::diaryDamaged(int unreadable, const QString &keptFile) const {
    // This test has to come before the plural wording: a count of -1 used there would put "-1" in
    // front of the user.
    if (unreadable < 0)
        return QStringLiteral("Some entries could not be read. A copy of the damaged file was kept as %1.").arg(keptFile);
    // Zero gets a sentence of its own, because the file was damaged even though no entry was lost.
    // Left to the last branch, it would report zero unreadable entries and not say that the rest
    // was read.
    if (unreadable == 0)
        return QStringLiteral("The diary file was damaged, but every entry could be read. A copy of the damaged file was kept as %1.").arg(keptFile);
    // Unlike the minutes above, the wording is chosen first and the number filled in afterwards.
    // Both halves use %1, so each is filled before they are joined; a single arg call on the
    // joined text would put the count in place of the file name too. With 3 and a copy named x,
    // the result is "3 entries could not be read. A copy of the damaged file was kept as x."
    return plural(unreadable, QStringLiteral("%1 entry could not be read."), QStringLiteral("%1 entries could not be read.")).arg(unreadable) +
           QStringLiteral(" A copy of the damaged file was kept as %1.").arg(keptFile);
}
QString AppLocalizationsEn::entriesUnreadable(int count) const {
    // The two wordings are whole sentences because the pronoun changes along with the noun. The
    // count goes into the chosen one, so 4 begins "4 entries could not be read: they may have been
    // changed". Zero has no branch of its own, so this is for callers that have found at least one
    // unreadable entry.
    return plural(count, QStringLiteral("%1 entry could not be read: it may have been changed outside Pennory."), QStringLiteral("%1 entries could not be read: they may have been changed outside Pennory.")).arg(count) +
           QStringLiteral(" They are kept in the file as they are, and their days open empty.");
}
QString AppLocalizationsEn::dayUnreadable() const {
    // The text promises that the unreadable entry stays in the file and that new writing is stored
    // beside it. The saving code has to keep to both: overwriting the old entry for that day would
    // make the message false.
    return QStringLiteral("This day's entry could not be read: it may have been changed outside Pennory. It is kept in the file as it is, and what you write here is stored beside it.");
}
QString AppLocalizationsEn::closeUnsavedTitle() const {
    return QStringLiteral("The entry is not saved");
}
QString AppLocalizationsEn::closeUnsavedText() const {
    // This is the body of the question that the title above opens, and the two button texts below
    // are its answers. The loss is limited to what was written since the last save, so earlier
    // saved text must not be affected by closing.
    return QStringLiteral("The open entry could not be saved. If you close Pennory now, what you wrote since the last save is lost.");
}
QString AppLocalizationsEn::keepOpenButton() const {
    // The button names its outcome instead of saying yes or no, so it can be understood without
    // the question. This is the answer that keeps the unsaved writing.
    return QStringLiteral("Keep open");
}
QString AppLocalizationsEn::closeWithoutSavingButton() const {
    // This answer gives up the unsaved writing, and its label says so. It must not be wired to a
    // path that tries to save again or that keeps the window open.
    return QStringLiteral("Close without saving");
}
// clang-format on
