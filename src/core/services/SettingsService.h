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
    // Set once every stored row carries its integrity tag. Kept here rather than in diary.db:
    // whoever can rewrite that file could clear a mark kept there and have a row of their own
    // tagged at the next unlock.
    static inline const QString kRowsTaggedKey = QStringLiteral("diary_rows_tagged");
    // While a re-key is being committed: the key the rows were under before, wrapped under the
    // new password, so that a crash before the rows' commit leaves a diary that still opens.
    static inline const QString kPreviousMasterKeyKey = QStringLiteral("app_master_key_previous");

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

    // From the first unlock that tagged every row on: a row without a tag is not the person's.
    static bool rowsTagged();
    // Throws StorageError when the store cannot be written.
    static void setRowsTagged();

    // Removes the settings, the password record, the first-run flag, the wrapped master keys
    // and the rows-tagged mark in one write.
    static void clearAll();
};
