/*
 * Reads and writes the program's few persistent values through the one shared PreferencesStore.
 * Nothing is cached here, so each call sees what is stored at that moment. A missing value gets a
 * meaning of its own in each getter: default settings, a first run, no password record, rows not
 * yet tagged.
 */
#include "services/SettingsService.h"

#include "Error.h"
#include "Log.h"
#include "platform/PreferencesStore.h"
#include "utils/VersionUtil.h"

#include <nlohmann/json.hpp>

using json = nlohmann::ordered_json;

namespace {
// Six significant digits at most, which is enough for a log line: 1234.5678 shows as "1234.57".
QString numberText(const std::optional<double> &v) {
    return v ? QString::number(*v) : QStringLiteral("null");
}

// A missing key and a JSON null both read "null". Other values appear as JSON writes them, so
// 1280.0 shows as "1280.0" here and as "1280" in numberText.
QString jsonNumberText(const json &o, const char *key) {
    const auto it = o.find(key);
    if (it == o.end() || it->is_null())
        return QStringLiteral("null");
    return QString::fromStdString(it->dump());
}
} // namespace

AppSettings SettingsService::getSettings() {
    // Read outside the try block, so that a value of the wrong type reaches the caller instead of
    // passing for defaults.
    const std::optional<QString> stored = PreferencesStore::instance().getString(kSettingsKey);
    const QString version = VersionUtil::getVersion();
    AppSettings settings;
    if (stored) {
        try {
            settings = AppSettings::fromJsonKeepingWhatReads(json::parse(stored->toStdString()));
        } catch (const std::exception &) {
            // Unreadable settings are never reported: the defaults serve and the stored text
            // stays until the next save replaces it.
            settings = AppSettings::defaultSettings();
        }
    }
    // Set after parsing, so a version in the stored text is overridden.
    settings.version = version;
    return settings;
}

void SettingsService::saveSettings(const AppSettings &settings) {
    PLOG() << "Settings to save - windowWidth: " << numberText(settings.windowWidth)
           << ", windowHeight: " << numberText(settings.windowHeight);
    const QString text = settings.toJsonText();
    PLOG() << "Settings JSON: " << text;
    auto &store = PreferencesStore::instance();
    // A failed write leaves the function here; only errors of the read-back below are swallowed.
    store.setString(kSettingsKey, text);
    try {
        if (const auto saved = store.getString(kSettingsKey)) {
            const json o = json::parse(saved->toStdString());
            PLOG() << "Verification - saved windowWidth: " << jsonNumberText(o, "windowWidth")
                   << ", windowHeight: " << jsonNumberText(o, "windowHeight");
        }
    } catch (const std::exception &) {
        // The read-back only feeds the diagnostic line.
    }
}

bool SettingsService::isFirstRun() {
    // The flag is stored as false once the first run is over, so its absence means true.
    return PreferencesStore::instance().getBool(kFirstRunKey).value_or(true);
}

void SettingsService::setFirstRunComplete() {
    PreferencesStore::instance().setBool(kFirstRunKey, false);
}

std::optional<QString> SettingsService::getPasswordRecord() {
    auto record = PreferencesStore::instance().getString(kPasswordKey);
    // An empty record counts as none, so hasPasswordRecord() is false for it as well.
    if (!record || record->isEmpty())
        return std::nullopt;
    return record;
}

// Afterwards the getters answer as on a fresh store, with isFirstRun() true and rowsTagged()
// false. A key added to this class has to be added here too, or it outlives the reset.
void SettingsService::clearAll() {
    PreferencesStore::instance().write(PreferencesStore::Batch()
                                           .remove(kSettingsKey)
                                           .remove(kPasswordKey)
                                           .remove(kFirstRunKey)
                                           .remove(kMasterKeyKey)
                                           .remove(kPreviousMasterKeyKey)
                                           .remove(kRowsTaggedKey));
}

bool SettingsService::rowsTagged() {
    try {
        return PreferencesStore::instance().getBool(kRowsTaggedKey).value_or(false);
    } catch (const FormatError &) {
        // Something other than a bool under the key: it was set by hand, not by us, and
        // taking it as unset would let untagged rows through, so it counts as set.
        return true;
    }
}

// To be called only once the rows really carry their tags, as AppLock does after sealRows has
// succeeded: from then on a row without one counts as damaged.
void SettingsService::setRowsTagged() {
    PreferencesStore::instance().write(PreferencesStore::Batch().setBool(kRowsTaggedKey, true));
}
