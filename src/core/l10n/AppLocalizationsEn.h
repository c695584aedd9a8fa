#pragma once

#include "l10n/AppLocalizations.h"

// English texts.
class AppLocalizationsEn final : public AppLocalizations {
public:
    AppLocalizationsEn();

    // Shared by several screens
    QString appTitle() const override;
    QString errorDialogTitle() const override;
    QString okButton() const override;
    QString cancelButton() const override;
    QString passwordLabel() const override;
    QString passwordTooShort() const override;
    QString passwordsDoNotMatch() const override;
    QString securitySection() const override;
    QString dataDirectoryLabel() const override;
    QString darkThemeTitle() const override;
    QString darkThemeSubtitle() const override;
    QString appLockTitle() const override;
    QString settingsTitle() const override;
    QString errorSelectingDirectoryPrefix() const override;
    QString lockTimeoutTitle() const override;
    QString lockTimeoutNever() const override;
    QString lockTimeoutNeverShort() const override;
    QString lockTimeoutMinutes(int minutes) const override;
    QString lockTimeoutMinutesShort(int minutes) const override;
    QString lockTimeoutRangeStart() const override;
    QString lockTimeoutRangeEnd() const override;

    // Password screen
    QString passwordScreenPrompt() const override;
    QString passwordScreenHint() const override;
    QString unlockButton() const override;
    QString passwordScreenEmptyPassword() const override;
    QString incorrectPassword() const override;
    QString errorVerifyingPasswordPrefix() const override;

    // Setup screen
    QString setupHeading() const override;
    QString setupIntroduction() const override;
    QString setupPasswordHint() const override;
    QString confirmPasswordLabel() const override;
    QString setupConfirmPasswordHint() const override;
    QString dataStorageSection() const override;
    QString dataDirectoryHint() const override;
    QString browseButton() const override;
    QString preferencesSection() const override;
    QString setupAppLockSubtitle() const override;
    QString completeSetupButton() const override;
    QString setupEmptyPassword() const override;
    QString setupEmptyConfirmation() const override;
    QString setupFailedPrefix() const override;

    // Main screen
    QString searchResultsTitle() const override;
    QString closeSearchTooltip() const override;
    QString searchEntriesTooltip() const override;
    QString editorTooltip() const override;
    QString jumpToTodayTooltip() const override;
    QString saveEntryTooltip() const override;
    QString lockAppTooltip() const override;
    QString entrySavedMessage() const override;
    QString searchFieldHint() const override;

    // Settings screen
    QString backTooltip() const override;
    QString supportBannerTitle() const override;
    QString supportBannerText() const override;
    QString supportLinkFailed() const override;
    QString changePasswordTitle() const override;
    QString changePasswordSubtitle() const override;
    QString settingsAppLockSubtitle() const override;
    QString dataSection() const override;
    QString defaultLocation() const override;
    QString clearAllData() const override;
    QString clearAllDataSubtitle() const override;
    QString clearAllDataWarning() const override;
    QString allDataCleared() const override;
    QString errorClearingDataPrefix() const override;
    QString appearanceSection() const override;
    QString languageTitle() const override;
    QString languageSubtitle() const override;
    QString languageSystemDefault() const override;
    QString languageEnglish() const override;
    QString languageKorean() const override;
    QString languageJapanese() const override;
    QString languageChinese() const override;
    QString newPasswordLabel() const override;
    QString newPasswordHint() const override;
    QString confirmNewPasswordLabel() const override;
    QString confirmNewPasswordHint() const override;
    QString changeButton() const override;
    QString emptyNewPassword() const override;
    QString passwordChanged() const override;
    QString errorChangingPasswordPrefix() const override;

    // About dialog and licence text
    QString aboutSection() const override;
    QString releaseDateTitle() const override;
    QString eraPrefix() const override;
    QString createdByTitle() const override;
    QString licensesSection() const override;
    QString licenseNotAvailable() const override;
    QString featuresHeading() const override;
    QString featureSecureEntries() const override;
    QString featureRichText() const override;
    QString featureCalendar() const override;
    QString featureSearch() const override;
    QString featureAttachments() const override;
    QString featureThemes() const override;
    QString featureAutoLock() const override;
    QString featureCrossPlatform() const override;
    QString madeWithLove() const override;
    QString closeButton() const override;

    // Calendar
    QString selectYearTitle() const override;
    QString selectMonthTitle() const override;

    // Entry editor
    QString deleteEntryTooltip() const override;
    QString titleLabel() const override;
    QString titleHint() const override;
    QString editorPlaceholder() const override;
    QString deleteEntryDialogTitle() const override;
    QString deleteEntryConfirmation() const override;
    QString deleteButton() const override;

    // Image embeds
    QString resizeImageTitle() const override;
    QString imageWidth(int width) const override;
    QString imageHeightAuto(int height) const override;
    QString resetButton() const override;
    QString applyButton() const override;

    // Entry list
    QString noEntriesFound() const override;
    QString startWritingFirstEntry() const override;
    QString noContent() const override;
};
