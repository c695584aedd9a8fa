#pragma once

#include "models/AppSettings.h"

#include <QString>
#include <optional>

// The program's small persistent state in the preferences store: the settings record, the
// password record, the wrapped master key and the first-run flag.
class SettingsService {
public:
    static inline const QString kSettingsKey = QStringLiteral("app_settings");
    static inline const QString kPasswordKey = QStringLiteral("app_password");
    static inline const QString kFirstRunKey = QStringLiteral("is_first_run");
    static inline const QString kMasterKeyKey = QStringLiteral("app_master_key_encrypted");

    // The stored settings carrying the running program's version; the defaults (with that
    // version) when nothing or something unreadable is stored. Throws FormatError only when
    // "app_settings" holds a non-string value.
    static AppSettings getSettings();
    // Throws StorageError when the store cannot be written.
    static void saveSettings(const AppSettings &settings);

    static bool isFirstRun();
    static void setFirstRunComplete();

    // The stored password record as it stands (an Argon2id string, or a legacy form from an
    // older store); absent when none or an empty one is stored. It is never turned back into
    // a password: only MasterKeyManager checks a typed password against it.
    static std::optional<QString> getPasswordRecord();
    static bool hasPasswordRecord() { return getPasswordRecord().has_value(); }

    // Removes the settings, the password record, the first-run flag and the wrapped master
    // key in one write.
    static void clearAll();
};
