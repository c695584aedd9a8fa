/*
 * Holds the settings in memory and keeps them in line with the stored ones. Reading happens once:
 * after load() or assumeStored() has succeeded, later loads return at once. Changes go through
 * update(), and a caller whose larger step fails afterwards passes the earlier settings to
 * restore(). The static methods keep nothing here and ask the store each time.
 */
#include "state/Preferences.h"

#include "Error.h"
#include "Log.h"
#include "l10n/AppLocalizations.h"
#include "l10n/LocaleResolution.h"
#include "platform/PreferencesStore.h"
#include "services/SettingsService.h"
#include "storage/DiaryStore.h"

namespace {
QString numberText(const std::optional<double> &v) {
    return v ? QString::number(*v) : QStringLiteral("null");
}
} // namespace

void Preferences::loadEarly() {
    if (_loaded)
        return;
    try {
        load();
    } catch (const std::exception &e) {
        PWARN() << "Could not read the settings: " << errorText(e);
        return;
    }
    emit changed();
}

void Preferences::load() {
    if (_loaded)
        return;
    PreferencesStore::instance().removeUnfinishedWrites();
    _settings = SettingsService::getSettings();
    // Set last, so a read that throws leaves it false and a later call tries again.
    _loaded = true;
}

void Preferences::eraseAll() {
    SettingsService::clearAll();
    PreferencesStore::instance().removeDamagedCopies();
    // Reached only when both removals succeeded; otherwise the settings held so far stay. No
    // changed() is sent from here.
    _settings = SettingsService::getSettings();
}

void Preferences::update(const AppSettings &settings) {
    PLOG() << "Old settings - windowWidth: " << numberText(_settings.windowWidth)
           << ", windowHeight: " << numberText(_settings.windowHeight);
    PLOG() << "New settings - windowWidth: " << numberText(settings.windowWidth)
           << ", windowHeight: " << numberText(settings.windowHeight);
    _settings = settings;
    SettingsService::saveSettings(settings);
    emit changed();
}

void Preferences::assumeStored(const AppSettings &settings) {
    _settings = settings;
    // Counts as loaded, so a later load() does not read over these settings.
    _loaded = true;
    emit changed();
}

void Preferences::restore(const AppSettings &before) {
    _settings = before;
    try {
        // A failure is logged, not thrown: the folder switch calls this while handling an error of
        // its own, which it then throws on to its caller.
        SettingsService::saveSettings(before);
    } catch (const std::exception &e) {
        PWARN() << "Could not go back to the previous folder: " << errorText(e);
    }
    emit changed();
}

void Preferences::completeSetup() {
    SettingsService::setFirstRunComplete();
}

bool Preferences::isFirstRun() {
    return SettingsService::isFirstRun();
}

QString Preferences::damagedPreferencesKeptAs() {
    try {
        return PreferencesStore::instance().damagedFileKeptAs();
    } catch (const std::exception &) {
        // Empty here means the answer could not be had, which callers cannot tell from no file
        // having been put aside.
        return {};
    }
}

QString Preferences::diaryPath() const {
    return DiaryStore::pathFor(_settings.dataDirectory);
}

DiaryLoader::Tags Preferences::storedTags() {
    return SettingsService::rowsTagged() ? DiaryLoader::Tags::Required
                                         : DiaryLoader::Tags::Optional;
}

const AppLocalizations &Preferences::l10n() const {
    return AppLocalizations::forLanguage(LocaleResolution::resolveLanguage(_settings.languageCode));
}
